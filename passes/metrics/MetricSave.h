#pragma once
// The metrics database writer: writes one .mtx file (tables/mtxfile/MtxFormat.h) from a fixed sequence
// of calls, and owns what surrounds the files: the folder they are saved in, generated file
// names, the folders the viewer searches (Tallyscope's settings, section "Databases") and the
// header editor the viewer uses to correct a database's texts and dates.
//
// Writing a database:
//   MetricSave writer;
//   if (!writer.SaveDatabase(path, title, projectFileName, codeDate)) return;  // it told the user
//   for each class: AddClass, AddMetricToClass per metric (at least one), ClassDone
//   SaveClasses();
//   SaveSeries(stats) per declared metric, class by class, each with one value per item
//   writer.Close();  // completes the file; False when it could not (the user was told)
//
// The file is written under a temporary name in the target folder and takes the target's name
// only when it is complete: until then an existing database of that name stays as it was, and a
// failed save leaves neither a partial file nor a lost old one. Only then does the old file go
// to the Trash. A call out of this order raises error 5 and abandons the file. Releasing the
// writer without Close completes a file that got all its series, and abandons any other.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSave.h"
#include "platform/VBError.h"
#include "tables/mtxfile/MtxFormat.h"
#include "vbruntime/StringList.h"

namespace codrovan {

class CStats;
class SettingsStore;

class MetricSave {
  public:
    // What the writer takes from its surroundings; tests replace any of it.
    struct Services {
        // The settings shared with the viewer; null: Tallyscope's settings store.
        SettingsStore* settings = nullptr;
        // The clock: now as a date serial (the save date); empty: the system clock.
        std::function<double()> now;
        // The generator field; empty: the program title, a blank and its version with revision.
        std::u16string generator;
        // The caption of the writer's messages; empty: the program title.
        std::u16string programTitle;
        // Where Configure proposes a save folder without a documents folder; empty: the user's
        // home folder (never the folder of the running program, which a user does not keep files in).
        std::u16string homeFolder;
        // Whether a saved database's folder joins the viewer's search folders in its settings. A
        // save from the command line writes the file it names and nothing else.
        bool rememberFolder = true;
    };

    MetricSave();
    explicit MetricSave(Services services);
    ~MetricSave();
    MetricSave(const MetricSave&) = delete;
    MetricSave& operator=(const MetricSave&) = delete;

    // Declares one more metric of the class being declared.
    void AddMetricToClass(int32_t metricNr);
    // Lets the user choose the save folder; True when a folder was chosen.
    bool Configure();
    // Starts a database at mtxFilename (empty: a generated name in the save folder). False when
    // the file cannot be replaced or created; the user has been told why.
    bool SaveDatabase(std::u16string_view mtxFilename, std::u16string_view title,
                      std::u16string_view dazavazFilename, double dazavazDate);
    // Rewrites the title, project file name and analysis date of a database's header, keeping
    // everything else, with a new digest. False after telling the user why it failed.
    bool EditHeader(std::u16string_view filename, std::u16string_view newTitle,
                    std::u16string_view newDazavazname, double newDazavazDate);
    // Declares a class (a MetricLevel) with the names of its items and their file numbers, one of
    // each per item; the items are stored in name order.
    void AddClass(int32_t classNr, int32_t itemCount, std::span<const std::u16string> itemName,
                  std::span<const int16_t> fileNr);
    // Writes the class records, the metric identifiers and the item names of all classes.
    void SaveClasses();
    // Ends the declaration of the current class.
    void ClassDone();
    // Writes the next series: its statistics and its values in the name order of the items.
    // The series is switched to its base order and its statistics computed.
    void SaveSeries(CStats& stats);
    // Adds a folder to the folders the viewer searches, unless one of them is it already
    // (compared without regard to case).
    void StoreInRegistry(std::u16string_view databasePath);
    // A free file name for a database: the project file name reduced to plain characters, a
    // blank and the date, with "a", "b"... appended while the name is taken, in `path` (empty:
    // the save folder). The name is created, empty and exclusively, so that no other save can
    // take it; SaveDatabase of this writer then fills it. Empty when there is no folder.
    std::u16string GenerateDatabasename(std::u16string_view dazavazFilename, double dazavazDate,
                                        std::u16string_view path, std::u16string_view ext);
    // The save folder, asking the user for one when none is set; may be empty.
    std::u16string GetDatabaseDirectory();
    // Completes the database: final header, the old file to the Trash, the new one in its place,
    // the folder registered. False when nothing was started, or after telling the user why the
    // file could not be completed (the old file then stays). Raises error 5 when series are
    // missing.
    bool Close();
    // Gives up the database after an error of the caller: the file being written is dropped,
    // an existing database of that name stays, and the user is told of the error.
    void Abort(const VBError& error);

  private:
    enum class State { Idle, Open, Closed, Failed };
    struct ClassEntry {
        TMTXMetricClass record;
        StringList<int32_t> names;     // item names with their item numbers, in name order
        std::vector<int32_t> order;    // the item numbers in name order
        std::vector<int16_t> fileNrs;  // kept with the class, never written
        std::vector<int32_t> metricIds;
    };
    struct Reservation {
        std::u16string path;
        std::string native;
        uint64_t device = 0, inode = 0;
    };

    [[noreturn]] void OutOfOrder(const char* operation);
    // Abandons the file and raises the error.
    [[noreturn]] void Refuse(int number, const char* operation, const char* description);
    void RequireOpen(const char* operation);
    void Warning(std::u16string_view text);
    void ReportSaveError(const VBError& error);
    // Writes bytes behind what was written; an error is kept and reported by Close.
    void Write(std::span<const uint8_t> bytes);
    // Room for n more bytes at the end of the buffer.
    uint8_t* Append(size_t n);
    void Flush();
    void WriteHeader();
    // Removes the temporary file and any name this writer reserved; the target stays as it was.
    void Abandon();
    void ReleaseReservation();
    bool IsReservation(std::u16string_view path) const;
    void WriteValues(const CStats& stats, const ClassEntry& entry, MtxValueKind kind);
    std::u16string ReadSaveFolder();
    void StoreSaveFolder(std::u16string_view folder);
    SettingsStore& Settings();
    double Now() const;

    Services services_;
    State state_ = State::Idle;
    std::u16string path_;             // the database as the caller named it
    std::string targetNative_;        // its native path
    std::optional<AtomicSave> save_;  // the file being written
    uint64_t length_ = 0;             // bytes in the file, the buffer included
    std::vector<uint8_t> buffer_;
    std::optional<VBError> writeError_;
    std::optional<Reservation> reservation_;
    bool targetIsReservation_ = false;
    MtxHeader header_;

    std::vector<ClassEntry> classes_;
    bool classOpen_ = false;  // AddClass called, ClassDone not yet
    bool classesSaved_ = false;
    // The position of the last series written (0-based class and metric), how many were written
    // and how many the classes declare.
    size_t seriesClass_ = 0, seriesMetric_ = 0;
    int64_t seriesWritten_ = 0, seriesTotal_ = 0;
};

}  // namespace codrovan
