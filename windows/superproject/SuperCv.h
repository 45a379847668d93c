#pragma once
// The combined super project: the contents of up to 100 super project data files (.sud), one per
// analysed project, merged into one table each of files, procedures, module-level identifiers and
// types with a flag per project on every entry; and its definition file (.sup), which lists the
// data files so that the same combination can be opened again. The super project window owns one
// SuperCv and implements SuperCvWindow, through which SuperCv drives the window while it loads.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/QuilGauge.h"
#include "vbruntime/DateFunc.h"
#include "windows/superproject/SudFile.h"
#include "windows/superproject/SuperList.h"

namespace codrovan {

// What SuperCv asks of the super project window.
class SuperCvWindow {
  public:
    virtual ~SuperCvWindow() = default;
    // The progress bar of loads; every step it takes lets the window process its messages.
    virtual QuilGauge& Gauge() = 0;
    // The stop button: enabled and shown while a load runs, disabled and hidden after.
    virtual void StopButton(bool shown) = 0;
    virtual void LoadingLabel(const std::u16string& text) = 0;
    // The list of loaded projects shows the current projects.
    virtual void RefreshProjectList() = 0;
    // The window shows the whole super project anew (projects, lists, counts).
    virtual void ShowDazavazs() = 0;
    virtual void Caption(const std::u16string& caption) = 0;
    // The hourglass pointer on or off (the normal pointer).
    virtual void BusyPointer(bool busy) = 0;
    // The recent definition files: a file goes to the top, or is taken out.
    virtual void RecentFileToTop(const std::u16string& path) = 0;
    virtual void RemoveRecentFile(const std::u16string& path) = 0;
};

class SuperCv {
  public:
    static constexpr int32_t kMaxDazavazs = 100;
    // The file table's numbers are 16-bit.
    static constexpr int32_t kMaxFiles = 32767;
    // A flag per project slot; slot 0 stays empty.
    using Flags = std::bitset<kMaxDazavazs + 1>;

    struct Dazavaz {
        std::u16string path;  // the data file as given to the loader
        DateTimeParts saved;
        float version = 0;
        std::u16string title;
    };
    struct File {
        std::u16string displayName;
        std::u16string fileName;  // the key: the name without folder
        Flags included;
        int32_t lines = 0, codeLines = 0, commentLines = 0, whitespaceLines = 0;
        int32_t projectCount = 0;  // set by CalculateSuperDazavazData
        int32_t firstIdent = 0;
    };
    struct Proc {
        std::u16string name;
        int32_t file = 0;
        Flags called, live;
    };
    struct Ident {
        std::u16string name;
        int32_t file = 0;
        bool isConst = false;
        Flags strictlyLive, live;
    };
    struct Type {
        std::u16string name;
        int32_t file = 0;
        int32_t kind = 0;
        Flags included, live;
    };

    explicit SuperCv(SuperCvWindow& window) : window_(window) {}

    // Processing state: StopNow is set by the window's stop button (or when the gauge's yield
    // answers that the user asked to stop) and read by every loading loop.
    bool StopNow = false;
    bool SuperCvProcessing = false;

    // ---- Tables (numbered from 1; index 0 is unused).
    int32_t DazavazCount() const { return static_cast<int32_t>(dazavazs_.size()) - 1; }
    int32_t FileCount() const { return static_cast<int32_t>(files_.size()) - 1; }
    int32_t ProcCount() const { return static_cast<int32_t>(procs_.size()) - 1; }
    int32_t IdentCount() const { return static_cast<int32_t>(idents_.size()) - 1; }
    int32_t TypeCount() const { return static_cast<int32_t>(types_.size()) - 1; }
    const Dazavaz& DazavazAt(int32_t nr) const { return dazavazs_.at(static_cast<size_t>(nr)); }
    const File& FileAt(int32_t nr) const { return files_.at(static_cast<size_t>(nr)); }
    const Proc& ProcAt(int32_t nr) const { return procs_.at(static_cast<size_t>(nr)); }
    const Ident& IdentAt(int32_t nr) const { return idents_.at(static_cast<size_t>(nr)); }
    const Type& TypeAt(int32_t nr) const { return types_.at(static_cast<size_t>(nr)); }

    // ---- Definition state.
    const std::u16string& DefinitionFilename() const { return definition_.filename; }
    bool Modified() const { return definition_.modified; }
    bool SuperDazavazHasData() const { return FileCount() > 0 && definition_.hasData; }

    // ---- Derived values, over projects 1 to the project count.
    int32_t IncludedIn(const File& file) const { return Count(file.included); }
    bool IsShared(const File& file) const { return file.projectCount >= 2; }
    int32_t LiveIn(const Proc& proc) const { return Count(proc.live); }
    int32_t UsedIn(const Proc& proc) const { return Count(proc.live & proc.called); }
    int32_t LiveIn(const Ident& ident) const { return Count(ident.live); }
    int32_t StrictlyLiveIn(const Ident& ident) const { return Count(ident.strictlyLive); }
    int32_t UsedIn(const Ident& ident) const { return Count(ident.live & ident.strictlyLive); }
    int32_t LiveIn(const Type& type) const { return Count(type.live); }
    int32_t IncludedIn(const Type& type) const { return Count(type.included); }
    int32_t UsedIn(const Type& type) const { return Count(type.live & type.included); }
    // The titles of the projects whose flag is set, in project order, joined by ", ".
    std::u16string NamesOfDazavazs(const Flags& flags) const;
    // The same of the live flags; "* DEAD *" when no project uses the item.
    std::u16string NamesOfUsers(const Flags& live) const;

    // ---- Loading (Part of the combined super project).
    // Adds the project of one data file; a data file loaded before is taken out and comes back as
    // the last project.
    void LoadDazavaz(const std::u16string& path);
    // Asks for a data file ("Add project") and adds it; the super project is then modified.
    void AddDazavaz();
    // Empties the tables and the definition state.
    void ClearSuperDazavazMemory();
    // Reloads every data file but project leaveOut (0: all); removing a project is this call.
    void RefreshSuperDazavaz(int32_t leaveOut);
    void CalculateSuperDazavazData();
    void StartProcessing();
    void EndProcessing();
    void ShowDazavazs();

    // ---- The definition file.
    // Opens a definition file: True when a data file was loaded and passed its header checks.
    bool LoadSuperDazavaz(const std::u16string& path);
    void OpenSuperDazavaz();
    bool SaveSuperCv();
    bool SaveSuperDazavazAs();
    // True when the caller may go on: nothing unsaved, saved now, or saving declined.
    bool CheckSuperDazavazSaved();

    // ---- The window's File commands and the entry points of the program's start.
    void FileNew();
    void FileOpen();
    void FileSave() {
        Busy busy(window_);
        SaveSuperCv();
    }
    void FileSaveAs() {
        Busy busy(window_);
        SaveSuperDazavazAs();
    }
    void FileRecent(const std::u16string& path);
    void LoadSUP(const std::u16string& path);
    void LoadSUD(const std::u16string& path);

    // ---- The window's lists and the reports.
    // The list of the window's option buttons, filtered by its check boxes (deadOnly leaves the
    // file list alone), rows in table order; the procedure and variable lists show the hourglass.
    SuperList ShowSuperList(SuperListType type, bool deadOnly, bool sharedOnly);
    // "Report what you see": the list as the window shows it, with the boxes that are shown and set.
    void DoReport(const SuperList& shown, bool deadOnly, bool sharedOnly);
    // The share of shared code per project and for the whole super project.
    void ReportReuse();
    // The matrices of every file, procedure, variable, constant, type and enum against every project.
    void SuperReport2();

    // Steps counted while finding entries, for tests that guard against scans over whole tables.
    int64_t LookupSteps() const { return lookupSteps_; }

  private:
    struct Definition {
        std::u16string filename;
        bool modified = false;
        bool hasData = false;
    };
    // The hourglass for the duration of a command.
    class Busy {
      public:
        explicit Busy(SuperCvWindow& window) : window_(window) { window_.BusyPointer(true); }
        ~Busy() { window_.BusyPointer(false); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        SuperCvWindow& window_;
    };
    // Section reader results.
    enum class LineResult { Stored = 0, SectionEnd = 1, Error = 2, Skipped = 3 };

    int32_t Count(const Flags& flags) const;
    void BeginBatch();
    void EndBatch();
    // One gauge step, letting the window process its messages (the stop button among them).
    void GaugeStep();
    void ReadDataFile(const std::u16string& path);
    LineResult ReadFileSection(SudReader& reader, int32_t p);
    LineResult ReadIdentLine(SudReader& reader, int32_t p);
    LineResult ReadTypeLine(SudReader& reader, int32_t p);
    // Files are the same file when their full paths are (ignoring case, as the projects' own
    // references do): two projects' frmMain.frm in two folders are two files.
    int32_t FindFile(std::u16string_view fileName);
    // The file of an identifier's or a type's path.
    int32_t FindFileOfPath(std::u16string_view path);
    bool WriteDefinition();
    void UpdateCaption();
    void PrintReportHeader(std::u16string_view heading) const;
    void PrintHeaderRow(std::u16string_view caption1, std::u16string_view caption2) const;

    SuperCvWindow& window_;
    std::vector<Dazavaz> dazavazs_ = std::vector<Dazavaz>(1);
    std::vector<File> files_ = std::vector<File>(1);
    std::vector<Proc> procs_ = std::vector<Proc>(1);
    std::vector<Ident> idents_ = std::vector<Ident>(1);
    std::vector<Type> types_ = std::vector<Type>(1);
    Definition definition_;
    int32_t batch_ = 0;  // nested processing spans
    bool errorOccurred_ = false;
    // The file found for the previous identifier line: identifier lines come grouped by file.
    int32_t lookupMemo_ = 0;

    // Lookups: the lower-case file name; per file and lower-case key the procedures in table
    // order; per file and exact key the identifiers; per file, kind and lower-case key the first
    // type.
    std::unordered_map<std::u16string, int32_t> fileByName_;
    std::unordered_map<std::u16string, std::vector<int32_t>> procsByKey_;
    std::unordered_map<std::u16string, std::vector<int32_t>> identsByKey_;
    std::unordered_map<std::u16string, int32_t> typeByKey_;
    // While one data file loads: how many entries of a key it has matched so far, so that the k-th
    // overload of a file section meets the k-th entry of its key.
    std::unordered_map<std::u16string, size_t> taken_;
    // While one data file loads: the counts its line 4 announced and the entries read.
    int32_t announced_[4] = {0, 0, 0, 0};
    int64_t read_[4] = {0, 0, 0, 0};
    // The slots of the projects loaded before the one loading.
    Flags earlierDazavazs_;
    int64_t lookupSteps_ = 0;
};

}  // namespace codrovan
