/*
 * Reads a metrics database: Open checks the header and then walks the whole file, noting for each
 * class its metric identifiers, where its names lie and where each series starts. Names, series
 * headers and values are read later from those positions, with EnsureOpen opening the file again
 * when it was closed in between. A metric that is not stored is calculated from its formula, as a
 * series of values by Series or as a single number by ScalarValue. The per-class lists run in
 * parallel: one index selects a metric's identifier, position, usable mark and cached header. Item
 * numbers count from 1, list indexes from 0.
 */
#include "tallyscope/MTXRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/FormulaCalculator.h"
#include "tallyscope/General.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/TextView.h"
#include "vbruntime/WideChar.h"

namespace codrovan {
namespace {

// LoadSeries answers this metric from the analysis date in the header when no series is stored for
// it.
constexpr int32_t kDateMetric = 1000;
// HasMetric answers this one by the presence of class kVariableClass, without looking for a
// series.
constexpr int32_t kGlobalVariablesMetric = 1207;
constexpr int32_t kVariableClass = 4;
// Definitions are acyclic; the bound only keeps a fault in them from recursing without end.
constexpr int kMaxDepth = 16;

std::u16string Num(int64_t value) {
    return TextView::Number(value);
}

// The shortest text that reads back as the stored float: 4, 3.5, 0.5.
std::u16string VersionNumberText(float version) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, version);
    return FromUtf8(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

std::u16string Path16(std::u16string_view path) {
    return std::u16string(path);
}

}  // namespace

MTXRead::MTXRead() = default;

MTXRead::~MTXRead() {
    CloseFile();
}

// These messages go to the prompts of the host directly; a caller cannot pass other prompts to the
// reader.
void MTXRead::Warn(const std::u16string& text) const {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

// Reads all of size or fails; a failed read may have filled part of the buffer. The length is
// compared with what is left after position rather than added to it, so a large size cannot
// overflow the sum. Position counts from 0, and a read of no bytes at the very end succeeds.
bool MTXRead::ReadAt(int64_t position, void* buffer, size_t size) const {
    if (fd_ < 0 || position < 0 || position > fileLength_ ||
        static_cast<int64_t>(size) > fileLength_ - position)
        return false;
    auto* out = static_cast<uint8_t*>(buffer);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd_, out + done, size - done, static_cast<off_t>(position + done));
        // A signal can interrupt the call before any byte arrives; that is no failure, so the same
        // piece is asked for again.
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 means the file ends earlier than fileLength_ says; going on would loop
        // without end.
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Does nothing when the file is already open, so every reading method can call it first. It relies
// on fileName_, which the opening methods set before.
bool MTXRead::EnsureOpen() {
    if (fd_ >= 0) return true;
    const int fd = ::open(ToUtf8(fileName_).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        // Opening a directory for reading succeeds, so errno may hold no reason here; OpenDatabase
        // builds its message from it.
        errno = EISDIR;
        return false;
    }
    // Other readers may share the file; a writer that asks for its lock is refused while the
    // file is open here (our own writers replace a database by rename, which the lock does not
    // stop, and this reader keeps reading the file it opened).
    struct flock lock {};
    // Start and length stay zero from the initialiser, which makes the lock cover the whole file.
    // F_SETLK does not wait, and its result does not decide whether the file is read.
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ::fcntl(fd, F_SETLK, &lock);
    fd_ = fd;
    fileLength_ = info.st_size;
    return true;
}

// Can be called repeatedly. The structure found at opening is kept, so names and series can still
// be read after EnsureOpen has opened the file again.
void MTXRead::CloseFile() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

// Takes the encoding from header_.Flags, so header_ must be set first. UTF-8 texts end at their
// first zero byte. ReadItemNames uses this for the names in old item records too.
std::u16string MTXRead::DecodeHeaderText(std::span<const uint8_t> bytes) const {
    std::u16string text;
    if (header_.Flags & MtxFormat::kFlagUtf8Texts) {
        const auto end = std::find(bytes.begin(), bytes.end(), uint8_t(0));
        text = FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                         static_cast<size_t>(end - bytes.begin())));
    } else {
        // Zero characters an ANSI text was padded with stay: only blanks are trimmed.
        text = WideChar::BytesToString(0, bytes);
    }
    TextView::RTrimInPlace(text);
    return text;
}

std::u16string MTXRead::Title() const {
    return DecodeHeaderText(header_.Title);
}

std::u16string MTXRead::DazavazFilename() const {
    return DecodeHeaderText(header_.DazavazName);
}

// Decoded in the same way whatever the flags say; kFlagUtf8Texts is not consulted for the
// generator, unlike the title and the project name.
std::u16string MTXRead::GetGenerator() const {
    std::u16string text = WideChar::BytesToString(0, header_.Generator);
    TextView::RTrimInPlace(text);
    return text;
}

std::u16string MTXRead::GetSaveDate() const {
    return WideChar::BytesToString(0, header_.SaveDate);
}

std::u16string MTXRead::GetVersionText() const {
    return FormatNum::FormatFixed(static_cast<double>(header_.Version), 1);
}

double MTXRead::GetAnalysisDate() const {
    return General::ParseTimestamp14(WideChar::BytesToString(0, header_.AnalysisDateTime));
}

// Each refusal but a failed header read sets error, and the end of the method turns that into one
// message and a closed file. On success the file stays open. The member header_ is set here just
// when the checksum was verified; otherwise the caller takes the header from the out parameter.
bool MTXRead::OpenDatabase(std::u16string_view path, MtxHeader& header, bool showMessages,
                           bool verifyChecksum) {
    std::u16string error;
    const std::u16string trimmed(TextView::Trim(path));
    struct stat info {};
    // EnsureOpen keeps a file that is already open, so without this a second database would be
    // read through the descriptor of the first.
    CloseFile();
    if (trimmed.empty() || ::stat(ToUtf8(trimmed).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        error = u"Metrics database file doesn't exist";
    } else {
        fileName_ = Path16(path);
        if (!EnsureOpen()) {
            // Saved at once, because the calls that build the message may change errno.
            const int err = errno;
            error = u"Error #" + Num(VBError::NumberFromErrno(err)) + u" opening metrics database - " +
                    FromUtf8(std::strerror(err));
        } else if (fileLength_ < static_cast<int64_t>(MtxFormat::kHeaderSize)) {
            error = u"Metrics database file too short";
        } else {
            MtxFormat::HeaderBytes bytes{};
            if (!ReadAt(0, bytes.data(), bytes.size())) {
                const int err = errno;
                if (showMessages)
                    Warn(u"Error #" + Num(VBError::NumberFromErrno(err)) + u" reading metrics database:\r\n" +
                         Path16(path) + u"\r\n" + FromUtf8(std::strerror(err)));
                CloseFile();
                return false;
            }
            header = MtxFormat::UnpackHeader(bytes);
            // The whole part decides: 3.2 counts as 3 and passes, 0.9 counts as 0 and is refused.
            // The test below is a negated range, so a version that is not a number is refused as
            // well.
            const double whole = std::trunc(static_cast<double>(header.Version));
            if (std::string_view(reinterpret_cast<const char*>(header.Magic.data()), header.Magic.size()) !=
                MtxFormat::kMagic) {
                error = u"Invalid metrics database file format";
            } else if (!(whole >= 1 && whole <= 3) || (verifyChecksum && header.Version == 1.0f)) {
                error = u"Metrics database file version (" + VersionNumberText(header.Version) +
                        u") not supported";
            } else if (verifyChecksum) {
                if (!MtxFormat::DigestMatches(header, static_cast<uint64_t>(fileLength_)))
                    error = u"Invalid metrics database file checksum";
                else
                    header_ = header;
            }
        }
    }
    if (!error.empty()) {
        if (showMessages) Warn(error + u":\r\n" + Path16(path));
        CloseFile();
        return false;
    }
    return true;
}

// Messages about the header are shown by OpenDatabase itself, and errorText then gets a general
// sentence; problems in the structure are passed on through errorText_. The checksum is not
// verified on this path. After success the file remains open.
bool MTXRead::Open(std::u16string_view path, std::u16string& errorText) {
    fileName_ = Path16(path);
    errorText.clear();
    if (path.empty()) {
        errorText = u"No database filename given for MTXRead.Opendatabase";
        return false;
    }
    MtxHeader header;
    if (!OpenDatabase(path, header, true, false)) {
        errorText = u"Database header verification failed.";
        return false;
    }
    // ReadStructure takes the class count from header_, and the later name reading takes its
    // flags, so the header must be in place first.
    header_ = header;
    if (!ReadStructure()) {
        CloseFile();
        errorText = errorText_;
        return false;
    }
    return true;
}

// Moves position past the class records, to the first metric identifier. Each class number that
// passes is an index into classes_, while classOrder_ keeps the order of the file, which the later
// walks must follow.
bool MTXRead::ReadClasses(int64_t& position) {
    // A negative count is taken as no classes, which keeps the size passed to assign valid.
    const int32_t classCount = std::max<int32_t>(0, header_.ClassCount);
    // The records must be in the file before the class order is sized by their count.
    if (static_cast<int64_t>(classCount) * static_cast<int64_t>(MtxFormat::kClassRecordSize) >
        fileLength_ - position) {
        errorText_ =
            u"Metrics database file too short. Possibly corrupted. Reading byte: " + Num(position + 1);
        return false;
    }
    classOrder_.assign(static_cast<size_t>(classCount), 0);
    for (int32_t i = 1; i <= classCount; ++i) {
        std::array<uint8_t, MtxFormat::kClassRecordSize> bytes{};
        ReadAt(position, bytes.data(), bytes.size());
        position += static_cast<int64_t>(bytes.size());
        const TMTXMetricClass record = MtxFormat::UnpackClass(bytes);
        const std::u16string which = u"TMTXMetricClass(" + Num(i) + u")";
        if (record.ClassNr < 0 || record.ClassNr > 4) {
            errorText_ = u"Metrics database file includes an unsupported metrics class: " + which +
                         u".ClassNr = " + Num(record.ClassNr) + u".";
            return false;
        }
        if (record.ItemCount < 0) {
            errorText_ = u"Metrics database file corrupted: " + which + u".ItemCount is negative.";
            return false;
        }
        if (record.SeriesCount < 0) {
            Warn(u"Metrics database file corrupted: " + which + u".SeriesCount is negative.");
            return false;
        }
        // Every item is named, valued or at least counted by bytes of the file; a count beyond
        // the file's length would only size lists of names that nothing in the file backs.
        if (record.ItemCount > fileLength_) {
            // position has already moved past this record; going back by its size names the first
            // byte of the record, counted from 1.
            errorText_ = u"Metrics database file too short. Possibly corrupted. Reading byte: " +
                         Num(position - static_cast<int64_t>(bytes.size()) + 1);
            return false;
        }
        ClassState& state = classes_[static_cast<size_t>(record.ClassNr)];
        // ReadStructure has cleared all states, so this matters when a class number comes twice:
        // the later record then replaces the earlier one completely.
        state = ClassState{};
        state.present = true;
        state.record = record;
        classOrder_[static_cast<size_t>(i - 1)] = static_cast<int16_t>(record.ClassNr);
    }
    return true;
}

// Walks the file in its stored order: class records, metric identifiers, item names, series. Each
// part starts where the one before it ended, so the steps cannot be swapped. Name texts and values
// are not decoded here; their positions are noted for later.
bool MTXRead::ReadStructure() {
    errorText_.clear();
    for (ClassState& state : classes_) state = ClassState{};
    int64_t position = static_cast<int64_t>(MtxFormat::kHeaderSize);
    if (!ReadClasses(position)) return false;
    // The metric identifiers, class by class in file order.
    for (int16_t classNr : classOrder_) {
        ClassState& state = classes_[static_cast<size_t>(classNr)];
        // Calculated in 64 bits: 600000000 series would need 2400000000 bytes, which a 32-bit
        // product cannot hold. The comparison with the rest of the file comes before the buffer is
        // allocated, so a damaged count cannot ask for huge memory.
        const int64_t bytes = int64_t{4} * state.record.SeriesCount;
        if (bytes > fileLength_ - position) {
            errorText_ =
                u"Metrics database file too short. Possibly corrupted. Reading byte: " + Num(position + 1);
            return false;
        }
        std::vector<uint8_t> raw(static_cast<size_t>(bytes));
        ReadAt(position, raw.data(), raw.size());
        position += bytes;
        state.metricIds.resize(static_cast<size_t>(state.record.SeriesCount));
        for (size_t j = 0; j < state.metricIds.size(); ++j)
            state.metricIds[j] = MtxFormat::GetLong(std::span(raw).subspan(4 * j, 4));
    }
    namesPosition_ = position;
    if (OldLayout()) {
        // Item records of a fixed size: the exact length check below refuses a file whose
        // records and series do not fill it, before anything is sized by the counts.
        for (int16_t classNr : classOrder_) {
            // The position is calculated from the count alone; nothing is read until ReadItemNames
            // asks for the names.
            ClassState& state = classes_[static_cast<size_t>(classNr)];
            state.namePosition = position;
            position += int64_t{state.record.ItemCount} * static_cast<int64_t>(MtxFormat::kOldItemRecordSize);
        }
    }
    for (int16_t classNr : classOrder_) {
        if (OldLayout()) break;
        ClassState& state = classes_[static_cast<size_t>(classNr)];
        std::array<uint8_t, MtxFormat::kNameBlockHeaderSize> bytes{};
        const int64_t p = position + 1;  // the texts count bytes from 1
        if (!ReadAt(position, bytes.data(), bytes.size())) {
            errorText_ = u"Metrics database file too short. Possibly corrupted. Reading byte: " + Num(p);
            return false;
        }
        const MtxFormat::NameBlockHeader block = MtxFormat::UnpackNameBlockHeader(bytes);
        if (block.ByteLength < 0) {
            errorText_ = u"Metrics database file corrupted. Negative Length at byte " + Num(p);
            return false;
        }
        // The sum is the 1-based place of the byte after the block, and it must lie before the
        // last byte. In a file of 1000 bytes a sum of 999 passes and 1000 is refused.
        if (p + static_cast<int64_t>(MtxFormat::kNameBlockHeaderSize) + block.ByteLength >= fileLength_) {
            errorText_ = u"Metrics database file too short. Possibly corrupted. Reading byte: " + Num(p);
            return false;
        }
        state.namePosition = position;
        position += static_cast<int64_t>(MtxFormat::kNameBlockHeaderSize) + block.ByteLength;
    }
    seriesPosition_ = position;
    // Must come before ScanSeries: for the old layout this is where the item counts are first held
    // against the real size of the file.
    if (!CheckFileLength()) {
        errorText_ = u"Invalid file size.";
        return false;
    }
    return ScanSeries();
}

bool MTXRead::CheckFileLength() const {
    if (fd_ < 0) return false;
    // The series area must start inside the file (a 1-based position up to its length).
    if (!OldLayout()) return seriesPosition_ + 1 <= fileLength_;
    // Before 3.0 every series holds one Double per item of its class: the length is known.
    int64_t expected = seriesPosition_;
    // A class with 3 series of 10 items adds 3 series headers and 3 * 8 * 10 = 240 bytes of
    // values. The products are 64-bit, so large counts do not wrap into a matching length.
    for (const ClassState& state : classes_)
        if (state.present)
            expected +=
                int64_t{state.record.SeriesCount} *
                (static_cast<int64_t>(MtxFormat::kSeriesHeaderSize) + 8 * int64_t{state.record.ItemCount});
    return expected == fileLength_;
}

// Steps from header to header, adding the size of the values each header announces, and accepts
// the file when the last series ends exactly at its end. On the way it fills seriesPositions and
// usable, on which SeekSeries and the loading methods rely.
bool MTXRead::ScanSeries() {
    int64_t position = seriesPosition_;
    bool corrupted = false;
    for (int16_t classNr : classOrder_) {
        ClassState& state = classes_[static_cast<size_t>(classNr)];
        const size_t count = static_cast<size_t>(state.record.SeriesCount);
        state.seriesPositions.assign(count, 0);
        // A series whose kind and width do not fit stays unusable without failing the opening;
        // SeekSeries then reports it as not found and the rest of the database can be read.
        state.usable.assign(count, false);
        for (size_t j = 0; j < count; ++j) {
            state.seriesPositions[j] = position;
            // After a bad header the next position is unknown, so no more headers are read; the
            // loop goes on just to fill the list.
            if (corrupted) continue;
            std::array<uint8_t, MtxFormat::kSeriesHeaderSize> bytes{};
            if (!ReadAt(position, bytes.data(), bytes.size())) {
                // The walk runs past the end: the length check below names both numbers.
                position += static_cast<int64_t>(bytes.size());
                corrupted = true;
                break;
            }
            const MtxSeriesHeader header = MtxFormat::UnpackSeriesHeader(bytes);
            const int64_t at = position + 1;
            position += static_cast<int64_t>(bytes.size());
            const uint8_t kind = static_cast<uint8_t>(header.Kind);
            // Kind 0 with no width given counts as 8 bytes a value, so 100 such values take 800
            // bytes. With another kind a width of 0 stays 0, and the walk expects no value bytes
            // after the header.
            const int64_t elementSize = header.BytesPerValue == 0 && kind == 0 ? 8 : header.BytesPerValue;
            if (header.Count < 0) {
                corrupted = true;
                errorText_ = u"SeriesHeader.Count<0 at byte " + Num(at);
                continue;
            }
            const int64_t bytesOfValues = header.Count * elementSize;
            // Keeps the values of one series below 2 GB: 268435455 values of 8 bytes make
            // 2147483640 and pass, one more makes 2147483648 and is refused.
            if (bytesOfValues >= 2147483647) {
                corrupted = true;
                errorText_ = u"SeriesHeader.Count too large at byte " + Num(at);
                continue;
            }
            position += bytesOfValues;
            // A series is read by its kind's width, so a width that disagrees with the kind is
            // not read; nor a run of equal values longer than the file is long.
            state.usable[j] = kind <= 4 &&
                              elementSize == (kind == 4 ? 0 : MtxFormat::BytesPerValue(header.Kind)) &&
                              (kind != 4 || header.Count <= fileLength_);
        }
        // An empty errorText_ tells that the walk ran out of data rather than met a bad header.
        // Leaving here lets the comparison of lengths below write the message.
        if (corrupted && errorText_.empty()) break;
    }
    if (corrupted && !errorText_.empty()) return false;
    // Both directions are refused: a position beyond the end means values are missing, one before
    // it means bytes that belong to no series.
    if (position > fileLength_) {
        errorText_ = u"Metrics database file too short. Expected: " + Num(position) + u" bytes, not " +
                     Num(fileLength_) + u".";
        return false;
    }
    if (position < fileLength_) {
        errorText_ = u"Metrics database file too long. Expected: " + Num(position) + u" bytes, not " +
                     Num(fileLength_) + u".";
        return false;
    }
    return true;
}

// Fills the cache that LookupLoadedMean, GetSeriesStatistic and SeriesHeaders use, so that many
// means can be had without further reading. A header that cannot be read keeps its default values.
bool MTXRead::ReadSeriesHeaders() {
    if (!EnsureOpen()) return false;
    for (ClassState& state : classes_) {
        // A class without series keeps headersLoaded false, so lookups in it take the path for
        // headers that are not loaded.
        if (!state.present || state.record.SeriesCount < 1) continue;
        state.headers.assign(state.seriesPositions.size(), MtxSeriesHeader{});
        for (size_t j = 0; j < state.seriesPositions.size(); ++j) {
            std::array<uint8_t, MtxFormat::kSeriesHeaderSize> bytes{};
            if (ReadAt(state.seriesPositions[j], bytes.data(), bytes.size()))
                state.headers[j] = MtxFormat::UnpackSeriesHeader(bytes);
        }
        state.headersLoaded = true;
    }
    return true;
}

// A class number outside 0 to 4 throws, while a valid class that the database does not have counts
// 0 items. Callers with an unchecked number must test it first, as FindItemFile does.
int32_t MTXRead::GetItemCount(int32_t metricClass) const {
    if (metricClass < 0 || metricClass > 4)
        throw VBError(9, "MTXRead.GetItemCount", "Subscript out of range");
    const ClassState& state = classes_[static_cast<size_t>(metricClass)];
    return state.present ? state.record.ItemCount : 0;
}

const std::vector<int32_t>& MTXRead::MetricIds(int32_t metricClass) const {
    // The method returns a reference, so the empty answer for an invalid class needs an object
    // that outlives the call.
    static const std::vector<int32_t> none;
    return metricClass >= 0 && metricClass <= 4 ? classes_[static_cast<size_t>(metricClass)].metricIds : none;
}

// The list is also empty for a valid class until ReadSeriesHeaders has run.
const std::vector<MtxSeriesHeader>& MTXRead::SeriesHeaders(int32_t metricClass) const {
    static const std::vector<MtxSeriesHeader> none;
    return metricClass >= 0 && metricClass <= 4 ? classes_[static_cast<size_t>(metricClass)].headers : none;
}

// Loads the names of all classes present in one go and skips those already loaded. Each list gets
// exactly ItemCount entries, whatever the file delivers, so an item number that passed the count
// check is a valid place in it.
bool MTXRead::ReadItemNames() {
    if (!EnsureOpen()) return false;
    for (ClassState& state : classes_) {
        if (!state.present || state.namesLoaded) continue;
        const size_t n = static_cast<size_t>(state.record.ItemCount);
        state.names.assign(n, std::u16string());
        state.fileNumbers.assign(n, 0);
        std::array<uint8_t, MtxFormat::kNameBlockHeaderSize> head{};
        // Counts the names really read. Whatever is left when reading stops, for any reason, gets
        // a placeholder further down.
        size_t m = 0;
        if (OldLayout()) {
            // The length check at opening placed every record inside the file.
            std::vector<uint8_t> records(n * MtxFormat::kOldItemRecordSize);
            if (ReadAt(state.namePosition, records.data(), records.size())) {
                for (; m < n; ++m) {
                    const auto record = std::span<const uint8_t>(records).subspan(
                        m * MtxFormat::kOldItemRecordSize, MtxFormat::kOldItemRecordSize);
                    // An old record starts with a two-byte file number, and the name follows from
                    // byte 2 on.
                    state.fileNumbers[m] = MtxFormat::GetInteger(record);
                    state.names[m] = DecodeHeaderText(record.subspan(2, MtxFormat::kOldItemNameSize));
                }
            }
        } else if (ReadAt(state.namePosition, head.data(), head.size())) {
            const MtxFormat::NameBlockHeader block = MtxFormat::UnpackNameBlockHeader(head);
            std::vector<uint8_t> bytes;
            // The length comes from the file again, so it is bounded by the file length before
            // memory is taken for it.
            if (block.ByteLength > 0 && block.ByteLength <= fileLength_) {
                bytes.resize(static_cast<size_t>(block.ByteLength));
                if (!ReadAt(state.namePosition + static_cast<int64_t>(head.size()), bytes.data(),
                            bytes.size()))
                    bytes.clear();
            }
            if (!bytes.empty()) {
                const std::u16string text =
                    (block.Encoding & MtxFormat::kNamesUtf8)
                        ? FromUtf8(
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))
                        : WideChar::BytesToString(0, bytes);
                // Names are divided by zero characters. With 3 items, the text A, zero, B gives A
                // and B, and the third item becomes #3. Names beyond the item count are ignored.
                size_t start = 0;
                while (m < n) {
                    const size_t end = text.find(u'\0', start);
                    state.names[m++] = text.substr(start, end == std::u16string::npos ? end : end - start);
                    if (end == std::u16string::npos) break;
                    // May equal the length of the text when it ends with a zero; substr accepts
                    // that and gives an empty name if an item is still waiting for one.
                    start = end + 1;
                }
            }
        }
        for (size_t j = m; j < n; ++j) state.names[j] = u"#" + Num(static_cast<int64_t>(j + 1));
        // Must follow the placeholders, since they are sorted along with the real names.
        BuildRowOrder(state);
        state.namesLoaded = true;
    }
    return true;
}

// rowOrder holds item numbers from 1 in the order of display. The names b, a, c give 2, 1, 3; a
// database flagged as sorted keeps 1, 2, 3. Equal names stay in file order because the sort is
// stable.
void MTXRead::BuildRowOrder(ClassState& state) {
    state.rowOrder.resize(state.names.size());
    for (size_t j = 0; j < state.rowOrder.size(); ++j) state.rowOrder[j] = static_cast<int32_t>(j + 1);
    if (header_.Flags & MtxFormat::kFlagSortedItems) return;
    // Only the display order is sorted: an item's place in file order is its index into every
    // series of its class.
    std::stable_sort(state.rowOrder.begin(), state.rowOrder.end(), [&state](int32_t a, int32_t b) {
        return MtxFormat::CompareNames(state.names[static_cast<size_t>(a - 1)],
                                       state.names[static_cast<size_t>(b - 1)]) < 0;
    });
}

// Both lists are emptied first, so a failure hands back no old names. A class that the database
// lacks is no failure: it returns true with empty lists.
bool MTXRead::GetItemNames(int32_t metricClass, std::vector<std::u16string>& names,
                           std::vector<int32_t>& rowOrder) {
    names.clear();
    rowOrder.clear();
    if (metricClass < 0 || metricClass > 4) return false;
    ClassState& state = classes_[static_cast<size_t>(metricClass)];
    if (!state.namesLoaded && !ReadItemNames()) return false;
    names = state.names;
    rowOrder = state.rowOrder;
    return true;
}

std::u16string MTXRead::FindItemFile(int32_t metricClass, int32_t item) {
    // The class is tested before GetItemCount is called, which would throw for a bad one. The item
    // counts from 1 up to the class's item count, so item - 1 is a valid index below.
    if (metricClass < 0 || metricClass > 4 || item < 1 || item > GetItemCount(metricClass)) return {};
    const ClassState& state = classes_[static_cast<size_t>(metricClass)];
    const ClassState& files = classes_[1];
    if (!OldLayout()) {
        // Databases of version 3.0 and later store no file numbers of items, so which file an
        // item belongs to is not known (rather than every item in the first file); only a file
        // item is its own file.
        if (metricClass != 1 || (!files.namesLoaded && !ReadItemNames())) return {};
        return files.names[static_cast<size_t>(item - 1)];
    }
    if (!state.namesLoaded && !ReadItemNames()) return {};
    const int16_t number = state.fileNumbers[static_cast<size_t>(item - 1)];
    // The list of file numbers needs no loading of its own, because ReadItemNames loads every
    // class at once. The first file with the number wins; if none has it, the result is empty.
    for (size_t j = 0; j < files.fileNumbers.size(); ++j)
        if (files.fileNumbers[j] == number) return files.names[j];
    return {};
}

// Gives the class and the index of a metric, and leaves the file open so that the caller can read
// at once. Classes are searched from 0 to 4.
std::optional<std::pair<int32_t, size_t>> MTXRead::SeekSeries(int32_t metricId) {
    for (int32_t c = 0; c <= 4; ++c) {
        const ClassState& state = classes_[static_cast<size_t>(c)];
        if (!state.present) continue;
        const auto it = std::find(state.metricIds.begin(), state.metricIds.end(), metricId);
        if (it == state.metricIds.end()) continue;
        const size_t j = static_cast<size_t>(it - state.metricIds.begin());
        // The search ends at the first class that lists the metric, even when its series is not
        // usable; other classes are not tried.
        if (!EnsureOpen() || j >= state.usable.size() || !state.usable[j]) return std::nullopt;
        return std::make_pair(c, j);
    }
    return std::nullopt;
}

// Reads one header straight from the file, for callers that find no cached headers.
std::optional<MtxSeriesHeader> MTXRead::ReadSeriesHeader(int32_t metricId) {
    const auto found = SeekSeries(metricId);
    if (!found) return std::nullopt;
    std::array<uint8_t, MtxFormat::kSeriesHeaderSize> bytes{};
    if (!ReadAt(classes_[static_cast<size_t>(found->first)].seriesPositions[found->second], bytes.data(),
                bytes.size()))
        return std::nullopt;
    return MtxFormat::UnpackSeriesHeader(bytes);
}

// Returns the stored values of a metric, or nothing when it is not stored, not usable, not
// readable or of another length than expected. Series then turns to the formula.
std::optional<CStats> MTXRead::LoadSeries(int32_t metricId, int32_t expectedCount) {
    const auto found = SeekSeries(metricId);
    if (!found) {
        // The header's date stands in as a series of one value, and expectedCount is not compared
        // with it.
        if (metricId != kDateMetric) return std::nullopt;
        CStats date;
        date.Init(1, false);
        date.AddValue(GetAnalysisDate());
        return date;
    }
    const int64_t position = classes_[static_cast<size_t>(found->first)].seriesPositions[found->second];
    std::array<uint8_t, MtxFormat::kSeriesHeaderSize> bytes{};
    if (!ReadAt(position, bytes.data(), bytes.size())) return std::nullopt;
    const MtxSeriesHeader header = MtxFormat::UnpackSeriesHeader(bytes);
    // An expected count of 0 accepts any length. The test comes before the short cut for one
    // value, so a single value is refused when 10 are expected.
    if (expectedCount != 0 && expectedCount != header.Count) return std::nullopt;
    CStats series;
    if (header.Count == 1) {
        // One value is its mean, whatever was stored after the header.
        series.Init(1, false);
        series.AddValue(header.Mean);
        return series;
    }
    if (header.Kind == MtxValueKind::AllMinimum) {
        series.Init(header.Count, false);
        // Every value equals the minimum; a mean of equal values can miss it in the last bit.
        for (int32_t i = 0; i < header.Count; ++i) series.AddValueQuick(header.Min);
        return series;
    }
    // ScanSeries marked the series usable because its stored width equals this one, so the loop
    // can step by the kind's width alone.
    const size_t width = MtxFormat::BytesPerValue(header.Kind);
    // The walk at opening placed Count values of this width inside the file.
    std::vector<uint8_t> raw(static_cast<size_t>(header.Count) * width);
    if (!ReadAt(position + static_cast<int64_t>(bytes.size()), raw.data(), raw.size())) return std::nullopt;
    // A count of 0 arrives here as well: no bytes are read and the result is a series without
    // values, which differs from no result.
    series.Init(header.Count, false);
    const std::span<const uint8_t> values(raw);
    for (size_t i = 0; i < static_cast<size_t>(header.Count); ++i) {
        const auto at = values.subspan(i * width, width);
        switch (header.Kind) {
            case MtxValueKind::Double:
                series.AddValueQuick(MtxFormat::GetDouble(at));
                break;
            case MtxValueKind::Long:
                series.AddValueQuick(MtxFormat::GetLong(at));
                break;
            case MtxValueKind::Integer:
                series.AddValueQuick(MtxFormat::GetInteger(at));
                break;
            case MtxValueKind::Byte:
                series.AddValueQuick(at[0]);
                break;
            default:
                return std::nullopt;
        }
    }
    return series;
}

// Answers from a header alone, without loading values. Kind 0 gives the sum as count times mean,
// so 4 values with a mean of 2.5 give 10; kind 1 gives the largest value; other kinds give
// nothing.
std::optional<double> MTXRead::GetSeriesStatistic(int32_t metricId, int32_t kind) {
    std::optional<MtxSeriesHeader> header;
    const ClassState& state = classes_[static_cast<size_t>(MetricDefinitions::GetMetricClass(metricId))];
    // With cached headers the cache decides alone: a metric missing from its class there is not
    // looked for in the file.
    if (state.present && state.headersLoaded) {
        const auto it = std::find(state.metricIds.begin(), state.metricIds.end(), metricId);
        if (it != state.metricIds.end())
            header = state.headers[static_cast<size_t>(it - state.metricIds.begin())];
    } else {
        header = ReadSeriesHeader(metricId);
    }
    if (!header) return std::nullopt;
    if (kind == 0) return header->Count * header->Mean;
    if (kind == 1) return header->Max;
    return std::nullopt;
}

std::optional<CStats> MTXRead::GetSeries(int32_t metricId, int32_t expectedCount) {
    return Series(metricId, expectedCount, 0);
}

// Stored values win over calculation. Otherwise the formula is applied to operands that are
// fetched by this same method, so a formula may build on metrics that are calculated themselves.
std::optional<CStats> MTXRead::Series(int32_t metricId, int32_t expectedCount, int depth) {
    if (auto stored = LoadSeries(metricId, expectedCount)) return stored;
    MetricFormula formula;
    // The bound is tested after the attempt to load, so at depth 17 a stored operand is still
    // found and just a further formula is refused.
    if (depth > kMaxDepth || !MetricDefinitions::GetMetricFormula(metricId, formula)) return std::nullopt;
    // An alias is a statistic of another metric and becomes a series of one value, whatever count
    // was expected.
    if (formula.AliasId != 0) {
        const auto value = GetSeriesStatistic(formula.AliasId, formula.AliasKind);
        if (!value) return std::nullopt;
        CStats series;
        series.Init(1, false);
        series.AddValue(*value);
        return series;
    }
    std::array<CStats, 10> operands;
    for (size_t k = 0; k < formula.Operands.size(); ++k) {
        // A number of 0 or less marks an unused place. Its operand stays empty but keeps its
        // index, so the others do not move.
        if (formula.Operands[k] <= 0) continue;
        auto operand = Series(formula.Operands[k], expectedCount, depth + 1);
        // One missing operand makes the whole result missing rather than calculated from a gap.
        if (!operand) return std::nullopt;
        operands[k] = std::move(*operand);
    }
    return FormulaCalculator::Calculate(formula, std::move(operands));
}

// Looks in the cached headers without touching the file. The three answers matter to ScalarValue:
// it reads a header from the file when none are loaded, but goes straight to the formula when the
// cache shows that the metric is not stored. mean is written just when the metric was found.
MTXRead::Lookup MTXRead::LookupLoadedMean(int32_t metricId, double& mean) const {
    const ClassState& state = classes_[static_cast<size_t>(MetricDefinitions::GetMetricClass(metricId))];
    if (!state.present || !state.headersLoaded) return Lookup::HeadersNotLoaded;
    const auto it = std::find(state.metricIds.begin(), state.metricIds.end(), metricId);
    if (it == state.metricIds.end()) return Lookup::NotStored;
    mean = state.headers[static_cast<size_t>(it - state.metricIds.begin())].Mean;
    return Lookup::Found;
}

std::optional<double> MTXRead::GetScalarValue(int32_t metricId) {
    double mean = 0;
    const Lookup lookup = LookupLoadedMean(metricId, mean);
    if (lookup == Lookup::Found) return mean;
    const auto value = ScalarValue(metricId, 0);
    // Reached when the cache had no answer. The file is closed whether or not a value came out,
    // and the next reading call opens it again through EnsureOpen.
    CloseFile();
    return value;
}

// Finds one number for a metric in this order: cached mean, mean from the stored header, formula.
// Where the formula allows it, the operands are single numbers too, which spares loading whole
// series.
std::optional<double> MTXRead::ScalarValue(int32_t metricId, int depth) {
    double mean = 0;
    const Lookup lookup = LookupLoadedMean(metricId, mean);
    if (lookup == Lookup::Found) return mean;
    if (lookup == Lookup::HeadersNotLoaded)
        if (const auto header = ReadSeriesHeader(metricId)) return header->Mean;
    MetricFormula formula;
    if (depth > kMaxDepth || !MetricDefinitions::GetMetricFormula(metricId, formula)) return std::nullopt;
    // With several items, a formula not marked additive is calculated item by item and then
    // averaged, because the result of the means can differ from the mean of the results: the
    // quotients 1/1 and 1/3 average about 0.67, while the means 1 and 2 give 0.5. Sums do not have
    // this difference.
    if (GetItemCount(MetricDefinitions::GetMetricClass(metricId)) != 1 && !formula.Additive) {
        // Depth can start at 0 again, since Series has its own bound and does not call back into
        // this method.
        auto series = Series(metricId, 0, 0);
        if (!series) return std::nullopt;
        if (series->Count() == 1) return series->ValueAtIndex(1);
        // LoadSeries adds most values with AddValueQuick, so the statistics are calculated before
        // the mean is asked for.
        series->CalcStatsQuick();
        return series->Mean();
    }
    if (formula.AliasId != 0) return GetSeriesStatistic(formula.AliasId, formula.AliasKind);
    std::array<CStats, 10> operands;
    for (size_t k = 0; k < formula.Operands.size(); ++k) {
        if (formula.Operands[k] <= 0) continue;
        const auto value = ScalarValue(formula.Operands[k], depth + 1);
        if (!value) return std::nullopt;
        operands[k].AddValue(*value);
    }
    // Each operand holds a single value, so the number wanted is the first one of the result.
    return FormulaCalculator::Calculate(formula, std::move(operands)).ValueAtIndex(1);
}

// Finds the item by name without regard to case, then takes the value at the item's place in the
// series. An unknown name, an absent class or a metric without a series gives nothing.
std::optional<double> MTXRead::GetItemValue(int32_t metricId, std::u16string_view itemName) {
    if (!EnsureOpen()) return std::nullopt;
    const int32_t metricClass = MetricDefinitions::GetMetricClass(metricId);
    ClassState& state = classes_[static_cast<size_t>(metricClass)];
    if (!state.present || (!state.namesLoaded && !ReadItemNames())) return std::nullopt;
    const std::u16string wanted = TextView::Lower(itemName);
    for (size_t j = 0; j < state.names.size(); ++j) {
        if (TextView::Lower(state.names[j]) != wanted) continue;
        // The first item with the name decides; a later item of the same name is not tried, even
        // when this one yields no value.
        const auto series = GetSeries(metricId, 0);
        if (!series) return std::nullopt;
        // Names and values share the file order, so index j is value j + 1. The sorted rowOrder
        // must not be used here.
        return series->ValueAtIndex(static_cast<int32_t>(j + 1));
    }
    return std::nullopt;
}

// Tells whether a readable series is stored, from the lists made at opening and without reading
// the file. A metric that GetSeries could calculate from a formula still gives false.
bool MTXRead::HasMetric(int32_t metricId) const {
    if (metricId == kGlobalVariablesMetric) return classes_[kVariableClass].present;
    const ClassState& state = classes_[static_cast<size_t>(MetricDefinitions::GetMetricClass(metricId))];
    if (!state.present) return false;
    const auto it = std::find(state.metricIds.begin(), state.metricIds.end(), metricId);
    if (it == state.metricIds.end()) return false;
    const size_t j = static_cast<size_t>(it - state.metricIds.begin());
    // The list of marks is empty until ScanSeries has filled it, so the index is compared with its
    // size first.
    return j < state.usable.size() && state.usable[j];
}

}  // namespace codrovan
