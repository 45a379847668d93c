/*
 * Collects class and series data in buffer_ and streams it through an AtomicSave into a file that
 * takes its target's name at the end; it also picks save folders and free names, and edits headers
 * of existing databases. SaveDatabase moves state_ from Idle to Open, and from there it ends as
 * Closed or Failed with no way back, so one object writes one database at most. A failure while
 * streaming is kept in writeError_ and silences later output until Close reports it, whereas a
 * call in the wrong order throws at once. length_ includes buffered bytes, since the digest in the
 * final header depends on it.
 */
#include "passes/metrics/MetricSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "platform/CaseFold.h"
#include "platform/FileSave.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/SettingsStore.h"
#include "platform/UserDirs.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "startup/AppFunctions.h"
#include "tables/metricdata/CStats.h"
#include "tables/metricdata/MetricData.h"
#include "tables/mtxfile/MtxSearchFolders.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/Filename.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/WINDIR.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kSection = u"Databases";
constexpr std::u16string_view kSavePath = u"SavePath";
constexpr std::u16string_view kSettingsApplication = u"tallyscope";
constexpr std::u16string_view kSaveFolderName = u"Tallyscope";
constexpr std::u16string_view kFolderCaption = u"Choose directory for saving metrics files in";
// Values are collected in memory and written in pieces of this size.
constexpr size_t kFlushSize = size_t(1) << 20;

std::u16string Number(int64_t n) {
    return FromUtf8(std::to_string(n));
}

// Turns a serial without a calendar date into error 5, so the two formatting functions below get
// valid parts.
DateTimeParts DateOf(double serial, const char* operation) {
    auto date = DateFunc::SerialToDate(serial);
    if (!date) throw VBError(5, operation, "Invalid procedure call or argument");
    return *date;
}

// Gives 2024-03-05 for 5 March 2024. Generated file names and the header's date fields both use
// it, so a change here alters both.
std::u16string FormatDate(const DateTimeParts& d) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(d.Year), int(d.Month), int(d.Day));
    return FromUtf8(text);
}

// Gives 20240305140709 for 14:07:09 on 5 March 2024.
std::u16string FormatStamp(const DateTimeParts& d) {
    char text[24];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", int(d.Year), int(d.Month), int(d.Day),
                  int(d.Hour), int(d.Minute), int(d.Second));
    return FromUtf8(text);
}

// "/data/a.mtx" gives "/data", "/a.mtx" gives "/" and not an empty text, and a bare "a.mtx" gives
// ".".
std::string FolderOf(const std::string& native) {
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : native.substr(0, slash);
}

// A file this process created, told apart from anything put at its name later by its inode.
struct CreatedFile {
    // Open when creation succeeded, and then the caller's to close: the struct has no destructor
    // that would do it.
    int fd = -1;
    uint64_t device = 0, inode = 0;
};

// Creates a new file exclusively (never an existing file or a link); the mode is that of any new
// document of the user (0666 less the umask). fd -1 with errno set when it cannot.
CreatedFile CreateNew(const std::string& native) {
    CreatedFile file;
    // O_EXCL makes the test and the creation one step: of two processes trying the same name, one
    // gets the file and the other EEXIST.
    file.fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file.fd < 0) return file;
    struct stat st {};
    if (::fstat(file.fd, &st) == 0) {
        file.device = st.st_dev;
        file.inode = st.st_ino;
    }
    return file;
}

// lstat looks at the name itself, so a symbolic link put there fails the regular file test even
// when it points to the right file.
bool IsSameFile(const std::string& native, uint64_t device, uint64_t inode) {
    struct stat st {};
    return ::lstat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == device &&
           st.st_ino == inode;
}

// A name that by now belongs to another file fails the inode test and is left alone.
void RemoveIfSame(const std::string& native, uint64_t device, uint64_t inode) {
    if (!native.empty() && IsSameFile(native, device, inode)) ::unlink(native.c_str());
}

// write may accept less than it was given: if 60 of 100 bytes go out, the next round passes the
// remaining 40. A call interrupted by a signal is repeated.
void WriteAll(int fd, const uint8_t* data, size_t size, const char* operation) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw VBError::FromErrno(errno, operation, "");
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// Writes at a fixed offset without moving the descriptor's own position, which lets WriteHeader
// replace the start of a file that is otherwise written front to back.
void WriteAllAt(int fd, const uint8_t* data, size_t size, off_t offset, const char* operation) {
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw VBError::FromErrno(errno, operation, "");
        }
        data += n;
        size -= static_cast<size_t>(n);
        offset += n;
    }
}

// The suffix of the n-th name tried after the plain one: "a" to "z", then "aa", "ab"...
std::u16string Suffix(int64_t n) {
    std::u16string suffix;
    // Letters are found from the last to the first, with no digit for zero: 0 gives no suffix, 26
    // gives "z", and 27 gives "a" with n = 1 left over, which puts another "a" in front.
    for (; n > 0; n = (n - 1) / 26) suffix.insert(suffix.begin(), char16_t(u'a' + (n - 1) % 26));
    return suffix;
}

// The range from @ to Z takes in the at sign along with the capitals. Other characters are
// dropped, not replaced, so "Net/Calc*1" becomes "NetCalc1".
bool IsKeptInName(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'@' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'+' ||
           c == u'_' || c == u' ' || c == u'-' || c == u'.';
}

}  // namespace

MetricSave::MetricSave() : MetricSave(Services{}) {}

// Empty texts are filled in once here, so the other methods use them without a test. A null
// settings pointer and an empty clock stay as they are and are resolved at each use by Settings
// and Now.
MetricSave::MetricSave(Services services) : services_(std::move(services)) {
    if (services_.generator.empty())
        services_.generator = std::u16string(ProgramInfo::kTitle) + u" " + AppFunctions::GetVersionText(true);
    if (services_.programTitle.empty()) services_.programTitle = ProgramInfo::kTitle;
    if (services_.homeFolder.empty()) services_.homeFolder = FromUtf8(UserDirs::Home());
}

MetricSave::~MetricSave() {
    if (state_ == State::Open) {
        // Close is tried when every declared series is in, or when a kept write error still has to
        // reach the user. In both cases its order check passes, so it does not raise error 5 from
        // here.
        const bool complete = !classOpen_ && classesSaved_ && seriesWritten_ == seriesTotal_;
        if (complete || writeError_) {
            try {
                Close();
            } catch (...) {
                // A destructor cannot pass the failure on: it is logged, the file abandoned.
                InternalError::LogCurrent("MetricSave.Close");
                Abandon();
            }
        } else {
            Abandon();
        }
    }
    // Covers a name made by GenerateDatabasename that no SaveDatabase call ever used. After a
    // successful Close nothing is left to release.
    ReleaseReservation();
}

SettingsStore& MetricSave::Settings() {
    return services_.settings != nullptr ? *services_.settings
                                         : SettingsStore::ForApplication(ToUtf8(kSettingsApplication));
}

double MetricSave::Now() const {
    return services_.now ? services_.now() : DateFunc::NowSerial();
}

void MetricSave::Warning(std::u16string_view text) {
    TheHost().Prompts().MsgBox(std::u16string(text), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               services_.programTitle);
}

void MetricSave::ReportSaveError(const VBError& error) {
    Warning(u"Error #" + Number(error.Number()) + u" saving metrics to " + path_ + u": \r\n" +
            FromUtf8(error.Description()));
}

void MetricSave::OutOfOrder(const char* operation) {
    Refuse(5, operation, "Invalid procedure call or argument");
}

// The file is dropped before the throw, so a caller that catches the error finds an open writer
// already Failed.
void MetricSave::Refuse(int number, const char* operation, const char* description) {
    Abandon();
    throw VBError(number, std::string("MetricSave.") + operation, description);
}

void MetricSave::RequireOpen(const char* operation) {
    if (state_ != State::Open) OutOfOrder(operation);
}

// ---- Settings shared with the viewer ----

std::u16string MetricSave::ReadSaveFolder() {
    std::u16string folder;
    try {
        folder = Settings().Read(kSection, kSavePath).value_or(u"");
    } catch (const VBError&) {
        // Settings that cannot be read count as no folder set, which leads GetDatabaseDirectory to
        // ask the user.
        return {};
    }
    // A stored folder that does not exist now counts as unset, but the setting is kept, so a
    // folder on a drive that comes back is used again.
    if (!folder.empty() && !Filename::DirectoryExists(folder)) folder.clear();
    return folder;
}

// Stores only a folder that exists and otherwise deletes the value. A failing settings store is
// passed over without a message; the choice is then simply not remembered.
void MetricSave::StoreSaveFolder(std::u16string_view folder) {
    try {
        if (Filename::DirectoryExists(folder))
            Settings().Write(kSection, kSavePath, folder);
        else
            Settings().DeleteValue(kSection, kSavePath);
    } catch (const VBError&) {
    }
}

void MetricSave::StoreInRegistry(std::u16string_view databasePath) {
    try {
        MtxSearchFolders::StoreInRegistry(Settings(), databasePath);
    } catch (const VBError&) {
        // The list of search folders is a convenience of the viewer; a save does not fail on it.
    }
}

bool MetricSave::Configure() {
    std::u16string proposal = ReadSaveFolder();
    if (proposal.empty()) {
        const std::u16string documents = WINDIR::GetSpecialFolder(WINDIR::kCsidlPersonal);
        const bool haveDocuments = !documents.empty() && Filename::DirectoryExists(documents);
        // The subfolder is only a proposal for the dialog and is not created here.
        proposal = Filename::ResolvePath(haveDocuments ? documents : services_.homeFolder, kSaveFolderName);
    }
    FolderDialogRequest request;
    request.title = kFolderCaption;
    request.startFolder = proposal;
    request.requireWritable = true;
    request.suggestNewFolder = true;
    const std::u16string chosen = TheHost().Prompts().FolderDialog(request);
    if (chosen.empty()) return false;
    StoreSaveFolder(chosen);
    return true;
}

std::u16string MetricSave::GetDatabaseDirectory() {
    std::u16string folder = ReadSaveFolder();
    // The choice is read back from the settings, so it passes the same existence test as a stored
    // folder. The result is empty when the user cancels or the choice could not be stored.
    if (folder.empty() && Configure()) folder = ReadSaveFolder();
    return folder;
}

// ---- File names ----

std::u16string MetricSave::GenerateDatabasename(std::u16string_view dazavazFilename, double dazavazDate,
                                                std::u16string_view path, std::u16string_view ext) {
    std::u16string folder(path);
    if (folder.empty()) folder = GetDatabaseDirectory();
    if (folder.empty()) return {};
    std::u16string kept;
    int dots = 0;
    for (char16_t c : dazavazFilename) {
        if (!IsKeptInName(c)) continue;
        kept += c;
        if (c == u'.') ++dots;
    }
    // A single dot is taken for that of an extension, so "Project.vbp" becomes "Project". With two
    // or more, as in "My.Tool.vbp", the whole name stays.
    if (dots == 1) kept = Filename::GetBaseName(kept);
    // "Project" analysed on 5 March 2024 gives "Project 2024-03-05"; a name without any usable
    // character gives the date alone. A date that cannot be converted raises error 5 here, before
    // a file is created.
    const std::u16string base = (kept.empty() ? u"" : kept + u" ") +
                                FormatDate(DateOf(dazavazDate, "MetricSave.GenerateDatabasename"));
    // The writer holds one reserved name at a time. Without this, its own earlier placeholder
    // would count as taken and push the same request on to suffix "a".
    ReleaseReservation();
    // Checking for a free name and creating it later would let two saves pick the same name: the
    // name is taken by creating it, and a name someone else holds moves on to the next.
    constexpr int64_t kTries = 26 + 26 * 26 + 26 * 26 * 26 + 1;
    // n = 0 is the plain name, 1 to 26 are one letter, 27 to 702 two and 703 to 18278 three. When
    // all 18279 names are taken the result is empty.
    for (int64_t n = 0; n < kTries; ++n) {
        const std::u16string candidate =
            Filename::ResolvePath(folder, base + Suffix(n) + std::u16string(ext));
        if (Filename::FileExists(candidate)) continue;
        const std::string native = Filename::ToNativePath(candidate);
        if (native.empty()) return candidate;
        CreatedFile file = CreateNew(native);
        if (file.fd < 0) {
            // The name can be taken between the FileExists test and the creation; the next suffix
            // is tried then.
            if (errno == EEXIST) continue;
            return candidate;  // SaveDatabase reports why nothing can be created there
        }
        ::close(file.fd);
        // The empty file stays on disk as a placeholder after its descriptor is closed. Device and
        // inode are what later tells it from a file put in its place.
        reservation_ = Reservation{candidate, native, file.device, file.inode};
        return candidate;
    }
    return {};
}

bool MetricSave::IsReservation(std::u16string_view path) const {
    // The path must be spelled exactly as GenerateDatabasename returned it, and the placeholder
    // must still be the same file on disk.
    return reservation_ && reservation_->path == path &&
           IsSameFile(reservation_->native, reservation_->device, reservation_->inode);
}

void MetricSave::ReleaseReservation() {
    if (!reservation_) return;
    RemoveIfSame(reservation_->native, reservation_->device, reservation_->inode);
    reservation_.reset();
}

// ---- Writing ----

bool MetricSave::SaveDatabase(std::u16string_view mtxFilename, std::u16string_view title,
                              std::u16string_view dazavazFilename, double dazavazDate) {
    // A second call on an open writer costs the file in progress, because OutOfOrder abandons it
    // before throwing.
    if (state_ != State::Idle) OutOfOrder("SaveDatabase");
    seriesClass_ = seriesMetric_ = 0;
    std::u16string path(mtxFilename);
    if (!path.empty()) {
        // A name that GenerateDatabasename of this writer returned exists already as an empty
        // file. Recognising it here lets Close take it over without sending the placeholder to the
        // Trash.
        targetIsReservation_ = IsReservation(path);
        // What the Trash cannot take: a relative name, wildcards, a folder, a drive nothing maps.
        const bool replaceable = Filename::IsAbsolutePath(path) &&
                                 path.find_first_of(u"?*") == std::u16string::npos &&
                                 !Filename::ToNativePath(path).empty() && !Filename::DirectoryExists(path);
        if (!targetIsReservation_ && !replaceable) {
            state_ = State::Failed;
            Warning(u"Cannot overwrite file " + path);
            return false;
        }
    } else {
        path = GenerateDatabasename(dazavazFilename, dazavazDate, u"", u".mtx");
        if (path.empty()) {
            state_ = State::Failed;
            return false;
        }
        targetIsReservation_ = IsReservation(path);
    }
    // Set before the steps that can fail, because ReportSaveError names the file from path_.
    path_ = path;
    try {
        targetNative_ = Filename::ToNativePath(path_);
        const DateTimeParts analysed = DateOf(dazavazDate, "MetricSave.SaveDatabase");
        const DateTimeParts today = DateOf(Now(), "MetricSave.SaveDatabase");
        header_ = MtxHeader{};
        std::copy(MtxFormat::kMagic.begin(), MtxFormat::kMagic.end(), header_.Magic.begin());
        header_.Version = MtxFormat::kVersion;
        // The flags are promises about the content: AddClass sorts the item names, and the two
        // texts below are stored with Utf8TextField. A change to either must change its flag too.
        header_.Flags = MtxFormat::kFlagSortedItems | MtxFormat::kFlagUtf8Texts;
        header_.Title = MtxFormat::Utf8TextField(title);
        header_.DazavazName = MtxFormat::Utf8TextField(dazavazFilename);
        MtxFormat::SetCharacters(header_.Generator, services_.generator);
        MtxFormat::SetCharacters(header_.SaveDate, FormatDate(today));
        MtxFormat::SetCharacters(header_.AnalysisDate, FormatDate(analysed));
        MtxFormat::SetCharacters(header_.AnalysisDateTime, FormatStamp(analysed));

        // Hidden beside the target and without the database extension, so that neither a folder
        // listing nor the viewer's search takes it for a database.
        save_.emplace(targetNative_);
        if (const int err = save_->Open(); err != 0) {
            save_.reset();
            throw VBError::FromErrno(err, "MetricSave.SaveDatabase", "");
        }
        length_ = 0;
        // A provisional header with a digest for length 0. It fills the place at the start so that
        // the class records land behind it; WriteHeader overwrites it once the class count and the
        // length are final.
        header_.Digest = MtxFormat::ComputeDigest(header_, length_);
        const MtxFormat::HeaderBytes bytes = MtxFormat::PackHeader(header_);
        WriteAll(save_->Descriptor(), bytes.data(), bytes.size(), "MetricSave.SaveDatabase");
        length_ = bytes.size();
    } catch (const VBError& error) {
        Abandon();
        ReportSaveError(error);
        return false;
    }
    // Flush runs once the buffer has reached kFlushSize, so the last addition can overshoot it.
    // The extra room takes a series header or one value of up to 8 bytes without a reallocation; a
    // longer block of item names may still enlarge the buffer.
    buffer_.reserve(kFlushSize + MtxFormat::kSeriesHeaderSize + 8);
    state_ = State::Open;
    return true;
}

void MetricSave::AddClass(int32_t classNr, int32_t itemCount, std::span<const std::u16string> itemName,
                          std::span<const int16_t> fileNr) {
    RequireOpen("AddClass");
    // The negative count is ruled out before the casts to size_t, which would turn it into a huge
    // number.
    if (classOpen_ || classesSaved_ || itemCount < 0 || itemName.size() != size_t(itemCount) ||
        fileNr.size() != size_t(itemCount))
        OutOfOrder("AddClass");
    // The class count of the header is an Integer.
    if (classes_.size() >= size_t(std::numeric_limits<int16_t>::max())) Refuse(6, "AddClass", "Overflow");
    ClassEntry& entry = classes_.emplace_back();
    // The series count starts at 0 and is raised by AddMetricToClass.
    entry.record = TMTXMetricClass{classNr, 0, itemCount};
    // Items are numbered from 1 in the caller's order, and the sort carries the numbers along:
    // "Zeta", "Alpha", "Mid" gives the order 2, 3, 1. WriteValues follows it, so the n-th value of
    // a series belongs to the n-th stored name.
    for (int32_t i = 0; i < itemCount; ++i) entry.names.Add(itemName[size_t(i)], i + 1);
    entry.names.Sort(StringListSortMode::Text);
    entry.order = entry.names.ToDataArray();
    entry.fileNrs.assign(fileNr.begin(), fileNr.end());
    header_.ClassCount = static_cast<int16_t>(classes_.size());
    classOpen_ = true;
}

void MetricSave::AddMetricToClass(int32_t metricNr) {
    RequireOpen("AddMetricToClass");
    if (!classOpen_) OutOfOrder("AddMetricToClass");
    ClassEntry& entry = classes_.back();
    // Tested before the increment, as the count is 16 bits wide and 32767 is the last value it can
    // hold.
    if (entry.record.SeriesCount == std::numeric_limits<int16_t>::max())
        Refuse(6, "AddMetricToClass", "Overflow");
    // The count and the list must grow together: SaveClasses adds up the counts to get
    // seriesTotal_, while SaveSeries steps through the lists.
    ++entry.record.SeriesCount;
    entry.metricIds.push_back(metricNr);
}

void MetricSave::ClassDone() {
    RequireOpen("ClassDone");
    // A class without metrics would give the next class's series to this one's items.
    if (!classOpen_ || classes_.back().metricIds.empty()) OutOfOrder("ClassDone");
    classOpen_ = false;
}

void MetricSave::SaveClasses() {
    RequireOpen("SaveClasses");
    if (classOpen_ || classesSaved_) OutOfOrder("SaveClasses");
    // From here on AddClass is refused, so the classes cannot change once their records are
    // written. With no classes at all seriesTotal_ stays 0 and Close accepts a database without
    // series.
    classesSaved_ = true;
    seriesTotal_ = 0;
    // Three sections follow one another, each in the order of classes_: all class records, all
    // metric identifiers, then one name block per class. SaveSeries walks the classes in the same
    // order.
    for (const ClassEntry& entry : classes_) {
        Write(MtxFormat::PackClass(entry.record));
        seriesTotal_ += entry.record.SeriesCount;
    }
    std::vector<uint8_t> ids;
    for (const ClassEntry& entry : classes_)
        for (int32_t id : entry.metricIds) MtxFormat::AppendLong(ids, id);
    Write(ids);
    for (const ClassEntry& entry : classes_) {
        std::u16string joined;
        for (int32_t k = 1; k <= entry.names.Count(); ++k) {
            if (k > 1) joined += u'\0';
            joined += entry.names.Item(k);
        }
        // Reached by a class without items and also by one whose only item has an empty name; both
        // get a block header of length 0 and no text.
        if (joined.empty()) {
            Write(MtxFormat::PackNameBlockHeader(0, 0));
            continue;
        }
        // One character above "~" switches the whole block to UTF-8. "A" and "B" joined by a null
        // take 3 bytes in either form, "A" and "é" take 4 in UTF-8. The separating null itself
        // counts as plain.
        const bool plain = std::all_of(joined.begin(), joined.end(), [](char16_t c) { return c <= u'~'; });
        const std::vector<uint8_t> bytes =
            plain ? WideChar::StringToBytes(0, joined) : WideChar::StringToUTF8(joined);
        if (bytes.size() > size_t(std::numeric_limits<int32_t>::max())) {
            // Kept, not thrown, like a failed write: later SaveSeries calls still pass their order
            // checks, and Close reports the error.
            if (!writeError_) writeError_ = VBError(6, "MetricSave.SaveClasses", "Overflow");
            return;
        }
        Write(MtxFormat::PackNameBlockHeader(static_cast<int32_t>(bytes.size()),
                                             plain ? MtxFormat::kNamesAnsi : MtxFormat::kNamesUtf8));
        Write(bytes);
    }
}

void MetricSave::SaveSeries(CStats& stats) {
    RequireOpen("SaveSeries");
    if (!classesSaved_) OutOfOrder("SaveSeries");
    // Moves to the next declared metric, except before the first series, which belongs at 0, 0.
    // Two classes with 2 and 1 metrics give the positions 0,0 then 0,1 then 1,0; a fourth call
    // reaches class 2 and is refused below.
    if (seriesWritten_ > 0 && ++seriesMetric_ >= classes_[seriesClass_].metricIds.size()) {
        ++seriesClass_;
        seriesMetric_ = 0;
    }
    if (seriesClass_ >= classes_.size()) OutOfOrder("SaveSeries");  // more series than metrics
    const ClassEntry& entry = classes_[seriesClass_];
    // The order list holds the item numbers 1 to ItemCount, so a series of another length would
    // not match the names.
    if (stats.Count() != entry.record.ItemCount) OutOfOrder("SaveSeries");
    // Counted even when a write error is pending, so a caller can go on with its sequence and
    // hears of the failure once, from Close.
    ++seriesWritten_;
    if (writeError_) return;

    // The base order must be back before WriteValues, which asks for values by item number. A
    // series still sorted by value would be stored under the wrong names.
    stats.Sort(0);
    stats.CalcStatsQuick();
    MtxSeriesHeader header;
    header.Count = stats.Count();
    header.Mean = stats.Mean();
    header.StdDev = stats.StdDev();
    header.Min = stats.Min();
    header.Max = stats.Max();
    header.Median = stats.Median();
    header.Q5 = stats.Q5();
    header.Q95 = stats.Q95();
    // A series of one value throughout stores no values: a reader rebuilds them from the mean,
    // which a sum of equal values need not give back exactly (0.1 three times has the mean
    // 0.10000000000000002).
    if (header.Min == header.Max) header.Mean = header.Min;
    // Comes after the statistics, since the choice depends on the smallest and largest value along
    // with the metric's format.
    header.Kind = MtxFormat::ChooseValueKind(header.Min, header.Max,
                                             MetricData::GetMetricFormat(entry.metricIds[seriesMetric_]));
    header.BytesPerValue = MtxFormat::BytesPerValue(header.Kind);
    Write(MtxFormat::PackSeriesHeader(header));
    if (header.Kind == MtxValueKind::AllMinimum) return;
    try {
        WriteValues(stats, entry, header.Kind);
    } catch (const VBError& error) {
        if (!writeError_) writeError_ = error;
    }
}

void MetricSave::WriteValues(const CStats& stats, const ClassEntry& entry, MtxValueKind kind) {
    // Whole numbers to the nearest, halves to the even one.
    auto whole = [](double value, double low, double high) {
        const double r = std::nearbyint(value);
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused as well. The test applies to the rounded number: as an Integer 32767.4 passes as
        // 32767, while 32767.5 rounds to 32768 and overflows.
        if (!(r >= low && r <= high)) throw VBError(6, "MetricSave.SaveSeries", "Overflow");
        return static_cast<int64_t>(r);
    };
    for (int32_t item : entry.order) {
        // Flush at the end of the loop keeps its error instead of throwing, so it is looked for
        // here before more values are added.
        if (writeError_) return;
        const double value = stats.ValueAtIndex(item);
        switch (kind) {
            case MtxValueKind::Double: {
                // The bits are split by shifts, lowest byte first, so the file does not depend on
                // the byte order of the machine.
                const uint64_t bits = std::bit_cast<uint64_t>(value);
                uint8_t* at = Append(8);
                for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
                break;
            }
            case MtxValueKind::Long: {
                // The cast to unsigned keeps the two's complement pattern: -2 is stored as FE FF
                // FF FF.
                const auto v = static_cast<uint32_t>(whole(value, -2147483648.0, 2147483647.0));
                uint8_t* at = Append(4);
                for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
                break;
            }
            case MtxValueKind::Integer: {
                // Lowest byte first again: 300 is stored as 2C 01.
                const auto v = static_cast<uint16_t>(whole(value, -32768, 32767));
                uint8_t* at = Append(2);
                at[0] = static_cast<uint8_t>(v);
                at[1] = static_cast<uint8_t>(v >> 8);
                break;
            }
            case MtxValueKind::Byte:
                *Append(1) = static_cast<uint8_t>(whole(value, 0, 255));
                break;
            case MtxValueKind::AllMinimum:
                return;
        }
        // Only after the value is filled in, as a flush empties the buffer that the pointer from
        // Append refers to.
        if (buffer_.size() >= kFlushSize) Flush();
    }
}

// The pointer holds until the buffer changes again, so the caller fills the room before it appends
// or flushes. Append itself never flushes, for the same reason.
uint8_t* MetricSave::Append(size_t n) {
    const size_t at = buffer_.size();
    buffer_.resize(at + n);
    length_ += n;
    return buffer_.data() + at;
}

void MetricSave::Write(std::span<const uint8_t> bytes) {
    if (writeError_) return;
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    length_ += bytes.size();
    if (buffer_.size() >= kFlushSize) Flush();
}

void MetricSave::Flush() {
    // Only the first error is kept. The buffer is emptied on failure too, which keeps memory
    // bounded while the caller finishes its sequence.
    if (!writeError_ && !buffer_.empty()) {
        try {
            WriteAll(save_->Descriptor(), buffer_.data(), buffer_.size(), "MetricSave.SaveSeries");
        } catch (const VBError& error) {
            writeError_ = error;
        }
    }
    buffer_.clear();
}

// Needs length_ to be final and the buffer flushed, because the digest is computed from the full
// file length.
void MetricSave::WriteHeader() {
    header_.Digest = MtxFormat::ComputeDigest(header_, length_);
    const MtxFormat::HeaderBytes bytes = MtxFormat::PackHeader(header_);
    WriteAllAt(save_->Descriptor(), bytes.data(), bytes.size(), 0, "MetricSave.Close");
}

bool MetricSave::Close() {
    // On a writer that never started, this removes a name that was generated but not used.
    if (state_ != State::Open) {
        ReleaseReservation();
        return false;
    }
    // A pending write error takes precedence over missing series: the caller may have stopped
    // early because of it, and the user should see the real cause.
    if (!writeError_ && (classOpen_ || !classesSaved_ || seriesWritten_ != seriesTotal_)) OutOfOrder("Close");
    try {
        Flush();
        // Thrown only to reach the handler below, which drops the file and tells the user.
        if (writeError_) throw *writeError_;
        header_.ClassCount = static_cast<int16_t>(classes_.size());
        WriteHeader();
        // Flushed, and given the mode of the file it replaces before that goes to the Trash.
        if (const int err = save_->Finish(); err != 0) throw VBError::FromErrno(err, "MetricSave.Close", "");
    } catch (const VBError& error) {
        Abandon();
        ReportSaveError(error);
        return false;
    }
    // Only a complete file replaces the old one, which goes to the Trash, so that the user can
    // still get it back; a name this writer reserved for it is simply taken over.
    const bool ownTarget = targetIsReservation_ && IsReservation(path_);
    if (!ownTarget && !Filename::RecycleFile(path_)) {
        Abandon();
        Warning(u"Cannot overwrite file " + path_);
        return false;
    }
    if (const int err = save_->Commit(); err != 0) {
        const VBError error = VBError::FromErrno(err, "MetricSave.Close", "");
        Abandon();
        ReportSaveError(error);
        return false;
    }
    save_.reset();
    // Forgotten without removing anything, since the reserved name now belongs to the finished
    // database.
    reservation_.reset();
    const std::string folder = FolderOf(targetNative_);
    // Set before the folder is registered, so the destructor regards the database as finished
    // whatever happens there.
    state_ = State::Closed;
    // The folder in its real spelling: file names on Linux depend on letter case, so a folder
    // cannot be written down in lower case; the viewer's list still holds it only once.
    if (services_.rememberFolder) StoreInRegistry(FromUtf8(folder));
    return true;
}

void MetricSave::Abort(const VBError& error) {
    // Does nothing once the writer has failed or closed, so a caller may use it in a general error
    // handler without a second message for the same save.
    if (state_ != State::Open) return;
    Abandon();
    ReportSaveError(error);
}

void MetricSave::Abandon() {
    // Dropping the AtomicSave gives up the temporary file.
    save_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    ReleaseReservation();
    // A finished database stays Closed, even when a late call out of order leads here.
    if (state_ != State::Closed) state_ = State::Failed;
}

// ---- Header editor ----

bool MetricSave::EditHeader(std::u16string_view filename, std::u16string_view newTitle,
                            std::u16string_view newDazavazname, double newDazavazDate) {
    constexpr const char* kOperation = "MetricSave.EditHeader";
    // Declared outside the try block so that the handler can close it. The method uses none of the
    // state of a save in progress.
    int source = -1;
    try {
        const std::string native = Filename::ToNativePath(filename);
        if (native.empty()) throw VBError(76, kOperation, "Path not found");
        // O_NONBLOCK: a FIFO given as the database would otherwise block the open until some
        // writer came; it is then refused below as no database, as a folder is.
        source = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (source < 0) throw VBError::FromErrno(errno, kOperation, "");
        struct stat st {};
        if (::fstat(source, &st) != 0) throw VBError::FromErrno(errno, kOperation, "");
        // Only a metrics database gets a new header: 554 bytes over anything else would destroy it.
        MtxFormat::HeaderBytes bytes{};
        // A file shorter than a header is not read at all, and a short read counts as no database.
        const bool isDatabase = S_ISREG(st.st_mode) && uint64_t(st.st_size) >= MtxFormat::kHeaderSize &&
                                ::pread(source, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size());
        // Unpacked before the verdict, so the fields mean nothing until both isDatabase and known
        // have held.
        MtxHeader header = MtxFormat::UnpackHeader(bytes);
        const bool known = std::equal(header.Magic.begin(), header.Magic.end(), MtxFormat::kMagic.begin()) &&
                           header.Version >= MtxFormat::kOldestVersion &&
                           header.Version <= MtxFormat::kVersion;
        if (!isDatabase || !known) throw VBError(321, kOperation, "Invalid file format");

        // Flags and version stay as found, so the new texts must be stored in the encoding the
        // file already declares.
        if (header.Flags & MtxFormat::kFlagUtf8Texts) {
            header.Title = MtxFormat::Utf8TextField(newTitle);
            header.DazavazName = MtxFormat::Utf8TextField(newDazavazname);
        } else {
            header.Title = MtxFormat::AnsiTextField(newTitle);
            header.DazavazName = MtxFormat::AnsiTextField(newDazavazname);
        }
        const DateTimeParts date = DateOf(newDazavazDate, kOperation);
        MtxFormat::SetCharacters(header.AnalysisDate, FormatDate(date));
        MtxFormat::SetCharacters(header.AnalysisDateTime, FormatStamp(date));
        // The old size is still right for the digest, as the new header is exactly as long as the
        // one it replaces.
        header.Digest = MtxFormat::ComputeDigest(header, uint64_t(st.st_size));
        bytes = MtxFormat::PackHeader(header);

        // The new file is written beside the old one and takes its place whole, with its mode.
        AtomicSave save(native);
        // Turns the error numbers that AtomicSave returns into exceptions, so each step below ends
        // in the one handler.
        const auto check = [&](int err) {
            if (err != 0) throw VBError::FromErrno(err, kOperation, "");
        };
        check(save.Open());
        check(save.Write(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())));
        std::vector<uint8_t> chunk(kFlushSize);
        // Copying starts right behind the old header, whose place the new one has just taken, and
        // goes on to the end of the file.
        uint64_t copied = bytes.size();
        for (;;) {
            const ssize_t n = ::pread(source, chunk.data(), chunk.size(), off_t(copied));
            if (n < 0) {
                if (errno == EINTR) continue;
                throw VBError::FromErrno(errno, kOperation, "");
            }
            if (n == 0) break;
            check(save.Write(std::string_view(reinterpret_cast<const char*>(chunk.data()), size_t(n))));
            copied += uint64_t(n);
        }
        // The digest covers the length: a file that changed meanwhile is not rewritten.
        if (copied != uint64_t(st.st_size)) throw VBError(75, kOperation, "Path/File access error");
        // Unlike Close, this replaces the file directly and does not send the old one to the
        // Trash.
        check(save.Commit());
        ::close(source);
        // Marks the descriptor as closed, so the handler cannot close it a second time.
        source = -1;
        return true;
    } catch (const VBError& error) {
        if (source >= 0) ::close(source);
        Warning(u"Error #" + Number(error.Number()) + u" editing file\r\n" + std::u16string(filename) +
                u":\r\n" + FromUtf8(error.Description()));
        return false;
    }
}

}  // namespace codrovan
