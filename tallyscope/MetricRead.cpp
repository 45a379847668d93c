/*
 * Keeps a catalogue of the metric database files found in the search folders and reads metric
 * values from one opened database or across many. A record's number is its 1-based place in the
 * catalogue. Data mode 0 draws on the reader that OpenDatabase2 sets; the other modes draw on the
 * readers that SelectRecords leaves in the records, so SetDataMode comes before sizes, values and
 * row headers are asked for. GetValues passes a series from ReadSeries through ChangeSeries where
 * the mode wants changes, and finishes with its statistics. Availability answers are cached and
 * dropped when the rows or the current database change.
 */
#include "tallyscope/MetricRead.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <tuple>

#include "platform/CaseFold.h"
#include "platform/CodePage.h"
#include "platform/Host.h"
#include "platform/ProgramPath.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/mtxfile/MtxSearchFolders.h"
#include "tallyscope/General.h"
#include "vbruntime/Filename.h"
#include "vbruntime/StringsUniq.h"
#include "vbruntime/WideChar.h"

namespace codrovan {

namespace {

constexpr int32_t kMaxRecords = 32767;  // rows and ordering count with 16-bit numbers
// Day number of 1 January 1970 when days are counted from 30 December 1899; it turns Unix seconds
// into date serials.
constexpr double kUnixEpochSerial = 25569.0;

// Copies by length, so a zero byte inside a header field does not cut the text short.
std::string HeaderText(std::span<const uint8_t> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Takes its argument by value and shortens that copy. Only spaces go; a trailing tab or zero
// character stays.
std::u16string TrimRight(std::u16string text) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

std::u16string Ascii(const std::string& text) {
    return FromUtf8(text);
}

// "*.mtx" without regard to case: Linux globbing would miss "A.MTX".
bool IsDatabaseName(const std::string& name) {
    if (name.size() < 4) return false;
    // The last four characters are compared, so the bare name ".mtx" passes too. The lambda takes
    // unsigned char because tolower is undefined for negative char values.
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mtx";
}

// Gives the modification time in days with the time of day as the fraction, in UTC: 129600 seconds
// after the epoch become 25570.5. A file that cannot be queried gives 0 and so ranks oldest where
// file times decide.
double FileTimeOf(const std::u16string& path) {
    struct stat info {};
    if (::stat(ToUtf8(path).c_str(), &info) != 0) return 0;
    return kUnixEpochSerial +
           (static_cast<double>(info.st_mtim.tv_sec) + info.st_mtim.tv_nsec / 1e9) / 86400.0;
}

// An empty result means that getcwd failed, which includes a path too long for the buffer.
std::u16string CurrentFolder() {
    char buffer[4096];
    return ::getcwd(buffer, sizeof buffer) != nullptr ? FromUtf8(buffer) : std::u16string();
}

[[noreturn]] void SubscriptOutOfRange() {
    throw VBError(9, "MetricRead", "Subscript out of range");
}

}  // namespace

MetricRead::MetricRead() : MetricRead(Services{}) {}

// The folders are filled in before the scan because ScanFolder resolves relative search folders
// against currentFolder. Marking may precede sorting here, since the Latest flag moves with its
// record. ready_ becomes true without a current reader: the modes across databases need only the
// catalogue.
MetricRead::MetricRead(Services services) : services_(std::move(services)) {
    if (services_.currentFolder.empty()) services_.currentFolder = CurrentFolder();
    if (services_.programFolder.empty()) services_.programFolder = FromUtf8(ProgramPath::Folder());
    dataMode_ = 0;
    for (const std::u16string& folder : MtxSearchFolders::List(Settings())) ScanFolder(folder, u"");
    MarkLatest();
    SortRecords();
    ready_ = true;
}

MetricRead::~MetricRead() {
    // Mode 8 releases the reader of each record and selects nothing.
    SelectRecords(8, 0);
    CloseCurrent();
}

SettingsStore& MetricRead::Settings() const {
    return services_.settings != nullptr ? *services_.settings : MtxSearchFolders::DefaultStore();
}

// Numbers run from 1 to RecordCount(). The 0 that FindRecord gives for an unknown path is
// therefore refused here with error 9 instead of reaching the vector.
const DatabaseRecord& MetricRead::Record(int32_t databaseNr) const {
    if (databaseNr < 1 || databaseNr > RecordCount()) SubscriptOutOfRange();
    return records_[static_cast<size_t>(databaseNr - 1)];
}

DatabaseRecord& MetricRead::At(int32_t databaseNr) {
    if (databaseNr < 1 || databaseNr > RecordCount()) SubscriptOutOfRange();
    return records_[static_cast<size_t>(databaseNr - 1)];
}

// Adds the databases of one folder to the end of the catalogue and returns how many were new;
// files already listed are not counted. A folder that cannot be opened gives 0. The new records
// are neither sorted nor marked as latest here.
int32_t MetricRead::ScanFolder(std::u16string_view folder, std::u16string_view target) {
    const std::u16string base = Filename::GetAbsolutePath(services_.currentFolder, folder);
    DIR* dir = ::opendir(ToUtf8(base).c_str());
    if (dir == nullptr) return 0;
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir))
        if (IsDatabaseName(entry->d_name)) names.emplace_back(entry->d_name);
    ::closedir(dir);
    // The directory's own order is arbitrary; a fixed one keeps the catalogue reproducible.
    std::sort(names.begin(), names.end());
    int32_t added = 0;
    MTXRead reader;
    for (const std::string& name : names) {
        const std::u16string path = Filename::ResolvePath(base, FromUtf8(name));
        if (FindRecord(path) != 0) continue;
        struct stat info {};
        // A directory can carry a matching name as well, so only regular files go on. stat follows
        // symbolic links, so a link to a regular file is accepted.
        if (::stat(ToUtf8(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        MtxHeader header;
        // True just for the file the caller asked for by name; its neighbours in the folder are
        // opened with false.
        const bool show =
            !target.empty() && path == Filename::GetAbsolutePath(services_.currentFolder, target);
        if (reader.OpenDatabase(path, header, show, true)) {
            // Must come before the reader moves on: the record takes its title and project file
            // name from the reader, which the next file reuses.
            AddRecord(path, header, reader);
            ++added;
        }
        reader.CloseFile();
    }
    return added;
}

void MetricRead::AddRecord(const std::u16string& path, const MtxHeader& header, MTXRead& reader) {
    DatabaseRecord record;
    record.Header = header;
    record.FilePath = path;
    record.TimeStamp = HeaderText(header.AnalysisDateTime);
    record.SaveDate = HeaderText(header.SaveDate);
    record.ProjectDate = HeaderText(header.AnalysisDate);
    record.DazavazTime = General::ParseTimestamp14(Ascii(record.TimeStamp));
    record.DazavazFilename = reader.DazavazFilename();
    record.Title = reader.Title();
    // Projects are grouped by this lower-case key, so "Main.PRJ" and "main.prj" count as one
    // project.
    record.ProjectKey = CaseFold::LowerText(record.DazavazFilename);
    record.FileTime = FileTimeOf(path);
    records_.push_back(std::move(record));
    // The record is already in the vector, so RecordCount() is its own 1-based number.
    byPath_.emplace(path, RecordCount());
    available_.clear();
}

int32_t MetricRead::FindRecord(std::u16string_view path) const {
    auto it = byPath_.find(std::u16string(path));
    return it == byPath_.end() ? 0 : it->second;
}

// Needed after each reordering, since byPath_ stores positions. Paths are unique because
// ScanFolder skips those it finds here.
void MetricRead::RebuildIndex() {
    byPath_.clear();
    for (size_t i = 0; i < records_.size(); ++i)
        byPath_.emplace(records_[i].FilePath, static_cast<int32_t>(i + 1));
}

// One pass: the newest record of each project by time stamp, save date, file time and, on full
// equality, the later catalogue position.
void MetricRead::MarkLatest() {
    std::unordered_map<std::u16string, size_t> best;
    auto newer = [](const DatabaseRecord& a, size_t ia, const DatabaseRecord& b, size_t ib) {
        return std::tie(a.TimeStamp, a.SaveDate, a.FileTime, ia) >
               std::tie(b.TimeStamp, b.SaveDate, b.FileTime, ib);
    };
    for (size_t i = 0; i < records_.size(); ++i) {
        records_[i].Latest = false;
        // emplace leaves an existing entry alone, so the first record of a project becomes the
        // provisional best and later ones must beat it. With records 2 and 5 equal in all three
        // times, 5 wins by its position.
        auto [it, inserted] = best.emplace(records_[i].ProjectKey, i);
        if (!inserted && newer(records_[i], i, records_[it->second], it->second)) it->second = i;
    }
    for (const auto& [key, i] : best) records_[i].Latest = true;
}

// Orders by project and, within it, from oldest to newest, which gives the rows of one project
// their time order. Record numbers obtained before the call may afterwards mean another record.
// Too large a catalogue raises error 6 before anything moves.
void MetricRead::SortRecords() {
    if (RecordCount() > kMaxRecords) throw VBError(6, "MetricRead", "Overflow");
    std::stable_sort(records_.begin(), records_.end(), [](const DatabaseRecord& a, const DatabaseRecord& b) {
        return std::tie(a.ProjectKey, a.TimeStamp, a.SaveDate, a.FileTime) <
               std::tie(b.ProjectKey, b.TimeStamp, b.SaveDate, b.FileTime);
    });
    RebuildIndex();
    available_.clear();
}

void MetricRead::StorePath(std::u16string_view folder) {
    MtxSearchFolders::StoreInRegistry(Settings(), folder);
}

// The program folder is tried only when the current folder adds nothing; the sample folder is
// tried either way. If they add 0, 2 and 3 databases, the answer is 5 and the last two folders are
// stored as search paths.
int32_t MetricRead::FindDefaultDatabases() {
    int32_t n = ScanFolder(services_.currentFolder, u"");
    if (n >= 1) {
        StorePath(services_.currentFolder);
    } else {
        n = ScanFolder(services_.programFolder, u"");
        if (n > 0) StorePath(services_.programFolder);
    }
    const std::u16string sample = Filename::GetAbsolutePath(services_.programFolder, u"sample");
    const int32_t m = ScanFolder(sample, u"");
    if (m != 0) StorePath(sample);
    return n + m;
}

// Answers with the record number of a file, or 0, and leaves the current database as it is. An
// unlisted file has its whole folder scanned, so its neighbours join the catalogue too.
int32_t MetricRead::LocateAndOpenDatabase(std::u16string_view mtxFilename, bool storePath) {
    const std::u16string path = Filename::GetAbsolutePath(services_.currentFolder, mtxFilename);
    int32_t r = FindRecord(path);
    if (r == 0) {
        const std::u16string folder = Filename::GetDirectory(path);
        if (Filename::DirectoryExists(folder)) {
            ScanFolder(folder, path);
            // The readers of the rows move with their records; the rows keep catalogue order.
            SortRecords();
            MarkLatest();
            // Looked up only now, because sorting may have moved the record from where the scan
            // appended it.
            r = FindRecord(path);
            if (storePath) StorePath(folder);
        }
    }
    return r;
}

bool MetricRead::OpenDatabase2(int32_t dbNumber) {
    return OpenRecordFile(Record(dbNumber).FilePath);
}

// Clearing ready_ makes GetClassSize answer 0 in every data mode until a database is opened again.
void MetricRead::CloseCurrent() {
    currentReader_.reset();
    ready_ = false;
    available_.clear();
}

// The previous database is given up first, so a failed open leaves none current rather than the
// old one. The new reader is installed only once Open has succeeded.
bool MetricRead::OpenRecordFile(const std::u16string& path) {
    CloseCurrent();
    auto reader = std::make_unique<MTXRead>();
    std::u16string error;
    if (!reader->Open(path, error)) {
        // The header's problems were shown by the reader; those of the structure are shown here.
        if (!error.empty() && error != u"Database header verification failed.")
            TheHost().Prompts().MsgBox(error, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
        CloseCurrent();
        return false;
    }
    currentReader_ = std::move(reader);
    ready_ = true;
    available_.clear();
    return true;
}

std::u16string MetricRead::GetDatabaseName(int32_t databaseNr) const {
    const DatabaseRecord& record = Record(databaseNr);
    return TrimRight(record.Title) + u" <" + Ascii(record.ProjectDate) + u">";
}

std::u16string MetricRead::GetDatabaseDetails(int32_t databaseNr) const {
    const DatabaseRecord& record = Record(databaseNr);
    // The bullet is used only if the system code page can express it as the single byte 0x95, as
    // Windows-1252 does; otherwise the parts are separated by asterisks.
    const bool bullet = CodePage::Encode(u"\u2022", CodePage::SystemAnsiCodePage()) == "\x95";
    const std::u16string separator = bullet ? u" \u2022 " : u" ** ";
    return u"Project: " + record.DazavazFilename + separator + u"File: " +
           Filename::GetName(record.FilePath) + separator + u"Analyzed: " + Ascii(record.SaveDate);
}

std::u16string MetricRead::GetDatabaseFilename(int32_t databaseNr) const {
    return Record(databaseNr).FilePath;
}

// Mode 7 lists all records, mode 6 the latest of each project, and modes 1 to 5 the records of the
// project of selectedDB; other modes list none. The item data is the record number, and the return
// value is that of the item selected at the end.
int32_t MetricRead::FillCombo(ListTarget& combo, int32_t fillMode, int32_t selectedDB) {
    std::u16string proj;
    if (fillMode >= 1 && fillMode <= 6 && selectedDB >= 1 && selectedDB <= RecordCount())
        proj = records_[static_cast<size_t>(selectedDB - 1)].ProjectKey;
    combo.Clear();
    int32_t toSelect = selectedDB;
    int32_t items = 0;
    for (int32_t nr = 1; nr <= RecordCount(); ++nr) {
        const DatabaseRecord& record = records_[static_cast<size_t>(nr - 1)];
        bool listed = false;
        if (fillMode == 7) {
            listed = true;
        } else if (fillMode == 6) {
            listed = record.Latest;
            // The chosen record may be an older one that this mode leaves out, so the selection
            // moves to the latest of its project. With records 3 and 5 in one project and 5 the
            // latest, asking for 3 selects 5.
            if (listed && !proj.empty() && record.ProjectKey == proj) toSelect = nr;
        } else if (fillMode >= 1 && fillMode <= 5) {
            listed = record.ProjectKey == proj;
        }
        if (!listed) continue;
        const std::u16string text = fillMode == 6
                                        ? TrimRight(record.DazavazFilename)
                                        : TrimRight(record.Title) + u"  <" + Ascii(record.ProjectDate) + u">";
        combo.AddItemWithData(text, nr);
        ++items;
    }
    // The tag stands only while the selection is made from code and is emptied right after, so
    // code that reads it during that time can tell this selection from others.
    combo.SetTag(u"Norefresh");
    if (items == 0) {
        combo.AddItem(u"<No data>");
        combo.Select(0);
    } else if (toSelect > 0) {
        combo.Select(combo.FindItemData(toSelect));
    } else {
        combo.Select(0);
    }
    combo.SetTag(u"");
    return combo.GetSelectedItemData();
}

void MetricRead::ListDatabaseSearchPaths(ListTarget& list) const {
    list.Clear();
    for (const std::u16string& folder : MtxSearchFolders::List(Settings())) list.AddItem(folder);
}

void MetricRead::ListDatabases(ListViewTarget& listView) const {
    listView.Clear();
    for (const DatabaseRecord& record : records_)
        listView.AddItem(Filename::GetName(record.FilePath),
                         Filename::GetDirectory(TrimRight(record.FilePath)),
                         TrimRight(record.DazavazFilename),
                         TrimRight(record.Title) + u" - Date: " + Ascii(record.ProjectDate));
}

// ---- values across databases

void MetricRead::SetDataMode(int32_t newDataMode, int32_t selectedDB, int32_t newDataClass) {
    // Stored before SelectRecords runs, which reads dataClass_ to decide whether the files must
    // stay open.
    dataClass_ = newDataClass;
    dataMode_ = newDataMode;
    SelectRecords(newDataMode, selectedDB);
}

// Decides which records become rows. Modes 1 to 5 take the project of the chosen record, 6 the
// latest of each project, 7 all, 0 none, and 8 also drops the readers. Readers survive a change of
// selection, so a record that comes back is not opened from scratch.
void MetricRead::SelectRecords(int32_t mode, int32_t chosen) {
    std::u16string proj;
    if (chosen >= 1 && chosen <= RecordCount()) proj = records_[static_cast<size_t>(chosen - 1)].ProjectKey;
    selectedCount_ = 0;
    available_.clear();
    // Declared outside the loop and false from the start, so a mode that matches no branch selects
    // nothing, like mode 0.
    bool include = false, summaryOnly = false;
    for (DatabaseRecord& record : records_) {
        // Tells that the record has a reader; the file behind that reader may be closed.
        bool open = record.Reader != nullptr;
        if (mode >= 1 && mode <= 5) {
            include = record.ProjectKey == proj;
            // Class 0 needs the series headers only. For any other class, values are looked up by
            // item name, so the file is kept open.
            summaryOnly = dataClass_ == 0;
        } else if (mode == 6) {
            include = record.Latest;
            summaryOnly = true;
        } else if (mode == 7) {
            include = true;
            summaryOnly = true;
        } else if (mode == 0) {
            include = false;
            summaryOnly = false;
        } else if (mode == 8) {
            record.Reader.reset();
            open = false;
            record.Selected = false;
            include = false;
        }
        if (open && include) {
            record.Selected = true;
            if (!summaryOnly) record.Reader->EnsureOpen();
        } else if (include) {
            record.Selected = false;
            auto reader = std::make_unique<MTXRead>();
            std::u16string error;
            // A file that no longer opens drops out of the rows without a message, and its record
            // stays in the catalogue.
            if (reader->Open(record.FilePath, error)) {
                record.Selected = true;
                if (summaryOnly) {
                    if (reader->ReadSeriesHeaders()) {
                        // The headers have been read by now, so the reader is kept with its file
                        // closed. That way a selection of all databases does not hold one
                        // descriptor per record.
                        reader->CloseFile();
                        record.Reader = std::move(reader);
                    } else {
                        record.Selected = false;
                    }
                } else {
                    record.Reader = std::move(reader);
                }
            }
        } else if (open) {
            record.Selected = false;
            // A leaving record keeps its reader but not its file: a large catalogue would run
            // out of descriptors. The reader reopens the file when the record joins again.
            record.Reader->CloseFile();
        }
        // The same condition as in Rows(), so selectedCount_ equals the number of rows.
        if (record.Reader != nullptr && record.Selected) ++selectedCount_;
    }
}

// Lists the record numbers of the rows in catalogue order. With records 2, 5 and 6 selected the
// result is 2, 5, 6, so row 2 is record 5.
std::vector<int32_t> MetricRead::Rows() const {
    std::vector<int32_t> rows;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].Reader != nullptr && records_[i].Selected)
            rows.push_back(static_cast<int32_t>(i + 1));
    return rows;
}

int32_t MetricRead::GetClassSize(int32_t metricClass) const {
    if (!ready_) return 0;
    // Across databases each row is one database, so the size is the same for every metric class.
    if (dataMode_ != 0) return selectedCount_;
    return currentReader_ != nullptr ? currentReader_->GetItemCount(metricClass) : 0;
}

// In mode 0 the series comes whole from the current database. In the other modes it is built with
// one value per row, the index being the row number. If nothing can be read, the result is a
// series of n zeros, so that it still fits the size of its class.
CStats MetricRead::ReadSeries(int32_t metricId) {
    const int32_t metricClass = MetricDefinitions::GetMetricClass(metricId);
    const int32_t n = GetClassSize(metricClass);
    bool failed = !ready_;
    CStats series;
    if (!failed && dataMode_ == 0) {
        std::optional<CStats> stored;
        if (currentReader_ != nullptr) stored = currentReader_->GetSeries(metricId, n);
        if (stored) return std::move(*stored);
        failed = true;
    } else if (!failed) {
        series.Init(n, true);
        int32_t k = 0;
        for (const int32_t nr : Rows()) {
            // Counts rows without a value too, so later values keep their row: 10, none, 14 fill
            // indices 1 and 3.
            ++k;
            MTXRead& reader = *records_[static_cast<size_t>(nr - 1)].Reader;
            std::optional<double> value;
            // Metric 1001 starts from the same dates as 1000; GetValues then turns them into the
            // differences between neighbouring rows.
            if (metricId == 1000 || metricId == 1001) {
                value = reader.GetAnalysisDate();
            } else if (metricId == 1207) {
                if (reader.HasMetric(1207)) value = reader.GetItemCount(4);
            } else if (dataMode_ >= 1 && dataMode_ <= 5 && dataClass_ != 0 && metricClass != 0) {
                value = reader.GetItemValue(metricId, compareItemName_);
            } else {
                value = reader.GetScalarValue(metricId);
            }
            if (value) series.AddValueIndex(*value, k);
        }
        return series;
    }
    CStats zeros;
    zeros.Init(n, false);
    for (int32_t i = 0; i < n; ++i) zeros.AddValueQuick(0);
    return zeros;
}

// Turns values into changes from the row before. For 200 followed by 260 after 15 days, style 2
// gives 60, style 3 gives 0.3, style 4 gives 4 per day and style 5 gives 120 per 30 days. The
// first row never has a change.
CStats MetricRead::ChangeSeries(const CStats& series, int32_t style) const {
    const int32_t n = GetClassSize(0);
    CStats result;
    result.Init(n, true);
    const std::vector<int32_t> rows = (style == 4 || style == 5) ? Rows() : std::vector<int32_t>();
    // The project date of a row, 0 past the rows.
    auto time = [&](int32_t row) {
        return row >= 1 && row <= static_cast<int32_t>(rows.size())
                   ? records_[static_cast<size_t>(rows[static_cast<size_t>(row - 1)] - 1)].DazavazTime
                   : 0.0;
    };
    bool prevDefined = false;
    double prev = 0;
    for (int32_t i = 1; i <= n; ++i) {
        double value = 0;
        const bool defined = series.ValueAtIndexDefined(i, value);
        if (defined && prevDefined) {
            std::optional<double> change;
            if (style == 2) {
                change = value - prev;
            } else if (style == 3) {
                // No ratio exists to a previous value of 0, so the row stays without a value.
                if (prev != 0) change = value / prev - 1;
            } else if (style == 4 || style == 5) {
                double days = time(i) - time(i - 1);
                if (style == 5) days /= 30;
                // Two analyses with the same time, or with times out of order, give no rate; this
                // also keeps the division from meeting zero.
                if (days > 0) change = (value - prev) / days;
            }
            if (change) result.AddValueIndex(*change, i);
        }
        // Only the directly preceding row counts, so a gap costs two changes: from 10, none, 14,
        // 15 only the fourth row gets one, which is 1.
        prevDefined = defined;
        prev = value;
    }
    return result;
}

CStats MetricRead::GetValues(int32_t metricNr) {
    CStats series = ReadSeries(metricNr);
    bool changed = false;
    if (metricNr == 1001) {
        series = ChangeSeries(series, 2);
        changed = true;
    } else if (dataMode_ >= 2 && dataMode_ <= 5 && metricNr != 1000) {
        series = ChangeSeries(series, dataMode_);
        changed = true;
    }
    const int32_t format = MetricDefinitions::GetMetricClass(metricNr) != 0 && dataMode_ != 0
                               ? MetricDefinitions::GetMetricUseFormat(metricNr, 1)
                               : MetricDefinitions::GetMetricFormat(metricNr);
    if (format == 1 || format == 2) series.SetDatatype(1);
    // The theoretical range belongs to the metric itself. A change can fall outside it, for
    // example below a minimum of 0, so changed series get no range.
    if (!changed) {
        int32_t theorMin = 0, theorMax = 0;
        double theorMinValue = 0, theorMaxValue = 0;
        MetricDefinitions::GetMetricRange(metricNr, theorMin, theorMinValue, theorMax, theorMaxValue);
        series.SetTheorMin(theorMin);
        series.SetTheorMinValue(theorMinValue);
        series.SetTheorMax(theorMax);
        series.SetTheorMaxValue(theorMaxValue);
    }
    // Comes last, when the values, the datatype and the bounds are in place.
    series.CalcStats();
    return series;
}

// Several values are reduced to their mean, and an empty series gives 0, which the caller cannot
// tell from a real 0.
double MetricRead::GetSingleValue(int32_t metricNr) {
    const CStats series = GetValues(metricNr);
    if (series.Count() == 1) return series.ValueAtIndex(1);
    return series.Count() == 0 ? 0 : series.Mean();
}

bool MetricRead::MetricAvailable(int32_t metricNr) {
    return Available(metricNr, 0);
}

// Formulas refer to other metrics; the depth bounds a definition that would refer to itself.
// A page asks for every metric it shows, and a formula for each of its operands over every row:
// each answer is kept until the rows or the database change, so that a metric is looked up once
// per row however many formulas name it. An answer cut short by the depth is not kept, since the
// same metric asked from nearer the top may go deeper.
bool MetricRead::Available(int32_t metricId, int depth) {
    // Depends on the mode alone, so it is answered before the ready check and is never cached.
    if (metricId == 1001) return dataMode_ >= 1 && dataMode_ <= 5;
    if (!ready_) return false;
    // Depths 0 to 16 are looked up; the 17th step down a chain of formulas is cut off and reported
    // as not available.
    if (depth > 16) {
        depthCut_ = true;
        return false;
    }
    if (const auto kept = available_.find(metricId); kept != available_.end()) return kept->second;
    const bool cutBefore = depthCut_;
    // Cleared so that the flag tells about this metric's own lookup; the earlier state is joined
    // back in below.
    depthCut_ = false;
    bool available = false;
    if (dataMode_ == 0) {
        ++availabilitySteps_;
        // With no database open, the answer is whether the definitions support the metric at all.
        available = currentReader_ == nullptr ? definitions_.MetricSupported(metricId)
                                              : MetricInDatabase(metricId, *currentReader_, depth);
    } else {
        // One row with the metric is enough, so the search stops at the first.
        for (const int32_t nr : Rows()) {
            ++availabilitySteps_;
            if (MetricInDatabase(metricId, *records_[static_cast<size_t>(nr - 1)].Reader, depth)) {
                available = true;
                break;
            }
        }
    }
    if (!depthCut_) available_.emplace(metricId, available);
    // Passing the cut upwards keeps the formulas that asked for this metric from caching an answer
    // that rests on it.
    depthCut_ = depthCut_ || cutBefore;
    return available;
}

// A stored metric counts at once; otherwise its formula decides. Operands are asked through
// Available, so across databases an operand may be found in a different row from this one.
bool MetricRead::MetricInDatabase(int32_t metricId, MTXRead& reader, int depth) {
    if (reader.HasMetric(metricId)) return true;
    if (metricId == 1000) return true;
    MetricFormula formula{};
    if (!MetricDefinitions::GetMetricFormula(metricId, formula)) return false;
    if (formula.AliasId != 0) return Available(formula.AliasId, depth + 1);
    // OpCount operators join one more operand than their number, with at most 10 looked at: 2
    // operators check 3 operands, 12 check 10. Operands of 0 or less name no metric and are passed
    // over.
    const int32_t last = std::min<int32_t>(formula.OpCount + 1, 10);
    for (int32_t position = 1; position <= last; ++position) {
        const int32_t operand = formula.Operands[static_cast<size_t>(position - 1)];
        if (operand > 0 && !Available(operand, depth + 1)) return false;
    }
    return true;
}

// Fills both vectors from index 1 and leaves slot 0 as a blank, so the size is one more than the
// number of rows. When nothing is ready they come back empty, without even that slot.
void MetricRead::GetRowHeaders(std::vector<std::u16string>& rowHeader, int32_t metricClass,
                               std::vector<int32_t>& rowSortIndex) {
    if (!ready_) {
        rowHeader.clear();
        rowSortIndex.clear();
        return;
    }
    const int32_t n = GetClassSize(metricClass);
    if (metricClass == 0) {
        rowHeader.assign(static_cast<size_t>(n) + 1, u"");
        rowSortIndex.assign(static_cast<size_t>(n) + 1, 0);
        if (currentReader_ != nullptr && dataMode_ == 0 && n == 1) {
            rowHeader[1] = currentReader_->Title();
            rowSortIndex[1] = 1;
        } else {
            int32_t k = 0;
            for (const DatabaseRecord& record : records_) {
                // The limit on k keeps the writes inside the vectors, which were sized from
                // GetClassSize.
                if (!record.Selected || k >= n) continue;
                ++k;
                rowHeader[static_cast<size_t>(k)] = record.Title;
                rowSortIndex[static_cast<size_t>(k)] = k;
            }
        }
        return;
    }
    if (currentReader_ != nullptr) {
        std::vector<std::u16string> names;
        std::vector<int32_t> order;
        currentReader_->GetItemNames(metricClass, names, order);
        // The reader's lists start at index 0; the blank put in front moves them to the 1-based
        // numbering of the rows.
        rowHeader.assign(1, u"");
        rowHeader.insert(rowHeader.end(), names.begin(), names.end());
        rowSortIndex.assign(1, 0);
        rowSortIndex.insert(rowSortIndex.end(), order.begin(), order.end());
        return;
    }
    const std::u16string name = MetricDefinitions::GetMetricClassName(metricClass, false);
    rowHeader.assign(static_cast<size_t>(n) + 1, u"");
    for (int32_t k = 1; k <= n; ++k)
        rowHeader[static_cast<size_t>(k)] = name + u" " + FromUtf8(std::to_string(k));
}

// The inverse of Rows(): with records 2, 5 and 6 selected, row 2 gives 5. Rows below 1 or past the
// last give 0, and a row beyond the record limit raises error 6.
int32_t MetricRead::GridRowToMTXDatabase(int32_t row) const {
    if (row < 1) return 0;
    if (row > kMaxRecords) throw VBError(6, "MetricRead", "Overflow");
    int32_t k = 0;
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].Reader != nullptr && records_[i].Selected && ++k == row)
            return static_cast<int32_t>(i + 1);
    return 0;
}

void MetricRead::FillComboRecords(ListTarget& combo) {
    combo.Clear();
    StringsUniq names;
    for (DatabaseRecord& record : records_) {
        if (record.Reader == nullptr || !record.Selected) continue;
        // A record selected for its summary has its file closed, and the item names are read from
        // the file.
        record.Reader->EnsureOpen();
        if (record.Reader->GetItemCount(dataClass_) <= 0) continue;
        std::vector<std::u16string> itemNames;
        std::vector<int32_t> order;
        record.Reader->GetItemNames(dataClass_, itemNames, order);
        for (const std::u16string& name : itemNames) {
            const int32_t before = names.Count();
            // A new name is stored at a position past the former count, a known one is not. With 4
            // names held, position 5 means new and is listed, while 2 means a repeat from another
            // database and is skipped.
            if (names.Store(name) > before) combo.AddItem(name);
        }
    }
}

// Asks the current database only, whatever the data mode; without one the name is empty.
std::u16string MetricRead::GetItemFilename(int32_t metricClass, int32_t itemNr) const {
    return currentReader_ != nullptr ? currentReader_->FindItemFile(metricClass, itemNr) : std::u16string();
}

}  // namespace codrovan
