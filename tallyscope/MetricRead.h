#pragma once
// The viewer's access layer to metrics databases: a catalogue of every database in the search
// folders (one record per file with its header, project, title and dates), the one database open
// for the single-database pages, and the rows of the pages that compare analyses, with the series
// of values over those rows.
//
// Record numbers are 1-based catalogue positions; a number outside 1 to RecordCount raises error 9.
// Paths compare exactly (two files may differ only in case); project file names compare without
// regard to case. Windows fill their lists through the targets below (Qt adapters in ui/).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/metricdata/CStats.h"
#include "tables/mtxfile/MtxFormat.h"
#include "tallyscope/MTXRead.h"
#include "tallyscope/MetricDefinitions.h"

namespace codrovan {

class SettingsStore;

// A list box or combo box as the catalogue fills it; item data are record numbers.
class ListTarget {
  public:
    virtual ~ListTarget() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::u16string& text) = 0;
    virtual void AddItemWithData(const std::u16string& text, int32_t data) = 0;
    // Index of the first item with that data; -1 when none.
    virtual int32_t FindItemData(int32_t data) const = 0;
    // Selects an item by index (-1: none).
    virtual void Select(int32_t index) = 0;
    // Data of the selected item; 0 when none is selected.
    virtual int32_t GetSelectedItemData() const = 0;
    virtual void SetTag(const std::u16string& tag) = 0;
};

// A list view of the catalogue: text, two sub-items and a tag per item.
class ListViewTarget {
  public:
    virtual ~ListViewTarget() = default;
    virtual void Clear() = 0;
    virtual void AddItem(const std::u16string& text, const std::u16string& subItem1,
                         const std::u16string& subItem2, const std::u16string& tag) = 0;
};

struct DatabaseRecord {
    MtxHeader Header;
    std::u16string FilePath;
    std::unique_ptr<MTXRead> Reader;  // while the record takes part in a multi-database page
    double DazavazTime = 0;           // the project time stamp as a date serial
    std::u16string DazavazFilename;
    std::u16string Title;
    bool Latest = false;
    bool Selected = false;
    double FileTime = 0;  // modification time as a date serial; 0 when unknown

    // Header texts as stored (ASCII) and the project key, kept for ordering.
    std::string TimeStamp, SaveDate, ProjectDate;
    std::u16string ProjectKey;  // DazavazFilename in lower case
};

class MetricRead {
  public:
    // What the catalogue takes from its surroundings; tests replace any of it.
    struct Services {
        SettingsStore* settings = nullptr;  // null: the viewer's settings store
        std::u16string currentFolder;       // empty: the process's current directory
        std::u16string programFolder;       // empty: the folder of the running program
    };

    // Data modes: 0 one database; 1 to 5 one project over time (as stored, change, relative
    // change, change per day, per 30 days); 6 latest analyses; 7 all; 8 release.
    MetricRead();
    explicit MetricRead(Services services);
    ~MetricRead();
    MetricRead(const MetricRead&) = delete;
    MetricRead& operator=(const MetricRead&) = delete;

    int32_t RecordCount() const { return static_cast<int32_t>(records_.size()); }
    const DatabaseRecord& Record(int32_t databaseNr) const;
    bool Ready() const { return ready_; }
    MTXRead* CurrentReader() const { return currentReader_.get(); }
    int32_t DataMode() const { return dataMode_; }
    int32_t SelectedCount() const { return selectedCount_; }

    // The catalogue.
    std::u16string GetDatabaseName(int32_t databaseNr) const;
    std::u16string GetDatabaseDetails(int32_t databaseNr) const;
    std::u16string GetDatabaseFilename(int32_t databaseNr) const;
    // Fills a combo with the records of a mode (7 all, 6 latest, 1 to 5 the project of
    // selectedDB); the record number of the selected item, 0 for none and for "<No data>".
    int32_t FillCombo(ListTarget& combo, int32_t fillMode, int32_t selectedDB);
    // The record of a file, scanning its folder when it is not listed (only this file's header
    // problems are shown); 0 when it is no readable database.
    int32_t LocateAndOpenDatabase(std::u16string_view mtxFilename, bool storePath);
    bool OpenDatabase2(int32_t dbNumber);
    void ListDatabaseSearchPaths(ListTarget& list) const;
    void ListDatabases(ListViewTarget& listView) const;
    // Scans the current folder (else the program's folder) and "sample" below the program's
    // folder, remembering those that held databases; the number of records added.
    int32_t FindDefaultDatabases();

    // The values.
    void SetDataMode(int32_t newDataMode, int32_t selectedDB, int32_t newDataClass);
    void SetCompareItem(std::u16string_view name) { compareItemName_ = name; }
    int32_t GetClassSize(int32_t metricClass) const;
    CStats GetValues(int32_t metricNr);
    double GetSingleValue(int32_t metricNr);
    bool MetricAvailable(int32_t metricNr);
    // The rows looked at for availability so far (one per metric and row), for tests of growth.
    int64_t AvailabilitySteps() const { return availabilitySteps_; }
    // 1-based arrays: element 0 is unused.
    void GetRowHeaders(std::vector<std::u16string>& rowHeader, int32_t metricClass,
                       std::vector<int32_t>& rowSortIndex);
    int32_t GridRowToMTXDatabase(int32_t row) const;
    void FillComboRecords(ListTarget& combo);
    std::u16string GetItemFilename(int32_t metricClass, int32_t itemNr) const;

  private:
    int32_t ScanFolder(std::u16string_view folder, std::u16string_view target);
    void AddRecord(const std::u16string& path, const MtxHeader& header, MTXRead& reader);
    int32_t FindRecord(std::u16string_view path) const;
    void MarkLatest();
    void SortRecords();
    void RebuildIndex();
    void StorePath(std::u16string_view folder);
    bool OpenRecordFile(const std::u16string& path);
    void CloseCurrent();
    void SelectRecords(int32_t mode, int32_t chosen);
    DatabaseRecord& At(int32_t databaseNr);
    CStats ReadSeries(int32_t metricId);
    CStats ChangeSeries(const CStats& series, int32_t style) const;
    bool MetricInDatabase(int32_t metricId, MTXRead& reader, int depth);
    bool Available(int32_t metricId, int depth);
    // The records of the rows, in row order.
    std::vector<int32_t> Rows() const;
    SettingsStore& Settings() const;

    Services services_;
    MetricDefinitions definitions_;
    bool ready_ = false;
    std::unique_ptr<MTXRead> currentReader_;
    std::vector<DatabaseRecord> records_;
    std::unordered_map<std::u16string, int32_t> byPath_;  // path -> record number
    int32_t dataMode_ = 0;
    int32_t dataClass_ = 0;
    std::u16string compareItemName_;
    int32_t selectedCount_ = 0;
    // Metric id -> available in the current rows; emptied whenever the rows or the database change.
    std::unordered_map<int32_t, bool> available_;
    bool depthCut_ = false;
    int64_t availabilitySteps_ = 0;
};

}  // namespace codrovan
