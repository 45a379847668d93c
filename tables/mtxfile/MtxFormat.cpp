/*
 * Turns the header, class records, series headers and name-block headers of a metrics database
 * into bytes and back, with no file access of its own. Little-endian put and get helpers sit
 * underneath; the pack and unpack functions place their results at the offsets of the header file.
 * A writer fills a header's generator, save date and analysis time, calls ComputeDigest with the
 * file's length, stores the result in Digest and then packs. ChooseValueKind and BytesPerValue
 * settle how a series is stored, and the Append functions build the variable-length parts.
 */
#include "tables/mtxfile/MtxFormat.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "vbruntime/MD5.h"
#include "vbruntime/StringList.h"
#include "vbruntime/WideChar.h"

namespace codrovan::MtxFormat {
namespace {

// Shifting instead of copying memory fixes the byte order whatever the machine's own: 0x0102 is
// stored as 02 01.
void PutU16(uint8_t* at, uint16_t v) {
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void PutU32(uint8_t* at, uint32_t v) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU64(uint8_t* at, uint64_t v) {
    for (int i = 0; i < 8; ++i) at[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint16_t GetU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | (at[1] << 8));
}
// Starts at the highest byte, so that each shift makes room for the next lower one: the bytes 01
// 02 00 00 give 0x0201, or 513.
uint32_t GetU32(const uint8_t* at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}
uint64_t GetU64(const uint8_t* at) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | at[i];
    return v;
}

// The header's fields of characters and bytes with their offsets, for packing and unpacking alike.
template <class Header, class Visit>
void ByteFields(Header& header, Visit visit) {
    // One list of offsets serves both directions: PackHeader passes a const header and copies out
    // of it, UnpackHeader a mutable one and copies into it. A byte field added to MtxHeader needs
    // its line here, or it is neither written nor read. Version, Flags and ClassCount are left to
    // the callers, because they need conversion to a byte order.
    visit(kOffsetMagic, header.Magic);
    visit(kOffsetTitle, header.Title);
    visit(kOffsetDigest, header.Digest);
    visit(kOffsetReserved, header.Reserved);
    visit(kOffsetDazavazName, header.DazavazName);
    visit(kOffsetGenerator, header.Generator);
    visit(kOffsetSaveDate, header.SaveDate);
    visit(kOffsetAnalysisDate, header.AnalysisDate);
    visit(kOffsetAnalysisDateTime, header.AnalysisDateTime);
}

}  // namespace

HeaderBytes PackHeader(const MtxHeader& header) {
    HeaderBytes out{};
    uint8_t* p = out.data();
    ByteFields(header,
               [p](size_t offset, const auto& field) { std::copy(field.begin(), field.end(), p + offset); });
    // The Single travels as its bit pattern; a numeric cast would turn 3.0 into the integer 3.
    PutU32(p + kOffsetVersion, std::bit_cast<uint32_t>(header.Version));
    PutU32(p + kOffsetFlags, static_cast<uint32_t>(header.Flags));
    PutU16(p + kOffsetClassCount, static_cast<uint16_t>(header.ClassCount));
    return out;
}

// The fields come out as stored, with no check of magic, version or digest; DigestMatches does the
// last of these as a separate step.
MtxHeader UnpackHeader(std::span<const uint8_t, kHeaderSize> bytes) {
    MtxHeader header;
    const uint8_t* p = bytes.data();
    ByteFields(header, [p](size_t offset, auto& field) {
        std::copy(p + offset, p + offset + field.size(), field.begin());
    });
    header.Version = std::bit_cast<float>(GetU32(p + kOffsetVersion));
    header.Flags = static_cast<int32_t>(GetU32(p + kOffsetFlags));
    header.ClassCount = static_cast<int16_t>(GetU16(p + kOffsetClassCount));
    return header;
}

// The offsets 0, 4 and 6 leave no gap after the 16-bit count, whereas the structure in memory may
// have padding there. Copying the structure would therefore not give the 10-byte record.
std::array<uint8_t, kClassRecordSize> PackClass(const TMTXMetricClass& record) {
    std::array<uint8_t, kClassRecordSize> out{};
    PutU32(out.data(), static_cast<uint32_t>(record.ClassNr));
    PutU16(out.data() + 4, static_cast<uint16_t>(record.SeriesCount));
    PutU32(out.data() + 6, static_cast<uint32_t>(record.ItemCount));
    return out;
}

std::array<uint8_t, kSeriesHeaderSize> PackSeriesHeader(const MtxSeriesHeader& header) {
    // Zeroing the whole record first supplies the 14 reserved bytes, 62 to 75, which no later line
    // writes.
    std::array<uint8_t, kSeriesHeaderSize> out{};
    uint8_t* p = out.data();
    PutU32(p + kOffsetSeriesCount, static_cast<uint32_t>(header.Count));
    // The order of this array is the order in the file and must stay the same as in
    // UnpackSeriesHeader. Mean is at 4 and Q95, the seventh value, at 4 + 8 * 6 = 52, so that it
    // ends just before the byte at 60.
    const double statistics[] = {header.Mean,   header.StdDev, header.Min, header.Max,
                                 header.Median, header.Q5,     header.Q95};
    for (size_t i = 0; i < std::size(statistics); ++i)
        PutU64(p + kOffsetSeriesMean + 8 * i, std::bit_cast<uint64_t>(statistics[i]));
    p[kOffsetBytesPerValue] = header.BytesPerValue;
    p[kOffsetValueKind] = static_cast<uint8_t>(header.Kind);
    return out;
}

std::array<uint8_t, kNameBlockHeaderSize> PackNameBlockHeader(int32_t byteLength, int32_t encoding) {
    // The third Long of the block header, at offset 8, keeps the zero it gets here.
    std::array<uint8_t, kNameBlockHeaderSize> out{};
    PutU32(out.data(), static_cast<uint32_t>(byteLength));
    PutU32(out.data() + 4, static_cast<uint32_t>(encoding));
    return out;
}

TMTXMetricClass UnpackClass(std::span<const uint8_t, kClassRecordSize> bytes) {
    TMTXMetricClass record;
    record.ClassNr = static_cast<int32_t>(GetU32(bytes.data()));
    record.SeriesCount = static_cast<int16_t>(GetU16(bytes.data() + 4));
    record.ItemCount = static_cast<int32_t>(GetU32(bytes.data() + 6));
    return record;
}

MtxSeriesHeader UnpackSeriesHeader(std::span<const uint8_t, kSeriesHeaderSize> bytes) {
    MtxSeriesHeader header;
    const uint8_t* p = bytes.data();
    header.Count = static_cast<int32_t>(GetU32(p + kOffsetSeriesCount));
    // Pointers in the same order as the values in PackSeriesHeader; exchanging two entries on one
    // side alone would swap two statistics without any error.
    double* statistics[] = {&header.Mean,   &header.StdDev, &header.Min, &header.Max,
                            &header.Median, &header.Q5,     &header.Q95};
    for (size_t i = 0; i < std::size(statistics); ++i)
        *statistics[i] = std::bit_cast<double>(GetU64(p + kOffsetSeriesMean + 8 * i));
    header.BytesPerValue = p[kOffsetBytesPerValue];
    // A kind byte of another value is kept as it is, so that a reader can refuse the series.
    header.Kind = static_cast<MtxValueKind>(p[kOffsetValueKind]);
    return header;
}

NameBlockHeader UnpackNameBlockHeader(std::span<const uint8_t, kNameBlockHeaderSize> bytes) {
    return {static_cast<int32_t>(GetU32(bytes.data())), static_cast<int32_t>(GetU32(bytes.data() + 4)),
            static_cast<int32_t>(GetU32(bytes.data() + 8))};
}

// The unsigned value is converted to the signed type of the same width, so that FF FF FF FF gives
// -1. The span's length is not tested here; the caller must hold at least four bytes.
int32_t GetLong(std::span<const uint8_t> bytes) {
    return static_cast<int32_t>(GetU32(bytes.data()));
}

int16_t GetInteger(std::span<const uint8_t> bytes) {
    return static_cast<int16_t>(GetU16(bytes.data()));
}

double GetDouble(std::span<const uint8_t> bytes) {
    return std::bit_cast<double>(GetU64(bytes.data()));
}

void AppendLong(std::vector<uint8_t>& out, int32_t value) {
    uint8_t bytes[4];
    PutU32(bytes, static_cast<uint32_t>(value));
    out.insert(out.end(), bytes, bytes + 4);
}

void AppendInteger(std::vector<uint8_t>& out, int16_t value) {
    uint8_t bytes[2];
    PutU16(bytes, static_cast<uint16_t>(value));
    out.insert(out.end(), bytes, bytes + 2);
}

void AppendDouble(std::vector<uint8_t>& out, double value) {
    uint8_t bytes[8];
    PutU64(bytes, std::bit_cast<uint64_t>(value));
    out.insert(out.end(), bytes, bytes + 8);
}

// The title, the other file-name text, the flags and the class count do not enter the digest, so
// changing them in place leaves it valid. A new generator, save date, analysis time or file length
// needs a new digest. Blank filling counts too, as the fields are hashed at full width.
std::array<uint8_t, 32> ComputeDigest(const MtxHeader& header, uint64_t fileLength) {
    MD5::Digest digest;
    digest.Update(header.AnalysisDateTime.data(), header.AnalysisDateTime.size());
    digest.Update(header.Generator.data(), header.Generator.size());
    digest.Update(header.SaveDate.data(), header.SaveDate.size());
    // Ten decimal digits at most for the constant, sixteen hexadecimal digits for the length and
    // the final zero make 27 characters, so 48 hold them. No separator stands between the two
    // numbers; a length of 4096 adds "1000".
    char tail[48];
    const int length = std::snprintf(tail, sizeof tail, "%u%llX", static_cast<unsigned>(kIntegrityConstant),
                                     static_cast<unsigned long long>(fileLength));
    digest.Update(tail, static_cast<size_t>(length));
    const std::u16string hex = MD5::ToHex(digest.Finish());
    std::array<uint8_t, 32> out{};
    std::transform(hex.begin(), hex.end(), out.begin(), [](char16_t c) { return static_cast<uint8_t>(c); });
    return out;
}

// Compares the stored digits byte for byte, so a digest written with lower-case letters does not
// match.
bool DigestMatches(const MtxHeader& header, uint64_t fileLength) {
    return ComputeDigest(header, fileLength) == header.Digest;
}

// A text that takes up all 214 bytes has no zero after it, so a reader must stop at the field's
// size as well as at a zero.
std::array<uint8_t, kTextFieldSize> Utf8TextField(std::u16string_view text) {
    std::array<uint8_t, kTextFieldSize> field{};
    const std::vector<uint8_t> bytes = WideChar::StringToUTF8Limited(text, kTextFieldSize);
    std::copy(bytes.begin(), bytes.end(), field.begin());
    return field;
}

std::array<uint8_t, kTextFieldSize> AnsiTextField(std::u16string_view text) {
    std::array<uint8_t, kTextFieldSize> field{};
    SetCharacters(field, text);
    return field;
}

void SetCharacters(std::span<uint8_t> field, std::u16string_view text) {
    const std::vector<uint8_t> bytes = WideChar::StringToBytes(0, text);
    // The cut counts bytes, not characters of the text. "Gen" in a field of 32 gives three bytes
    // and 29 blanks; an empty text gives blanks throughout.
    const size_t n = std::min(bytes.size(), field.size());
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n), field.begin());
    std::fill(field.begin() + static_cast<std::ptrdiff_t>(n), field.end(), uint8_t(' '));
}

MtxValueKind ChooseValueKind(double min, double max, int32_t metricFormat) {
    // Must come before the test of the format: a constant series needs no values even when its
    // format is not a whole-number one.
    if (min == max) return MtxValueKind::AllMinimum;
    if (metricFormat != 1 && metricFormat != 2 && metricFormat != 9) return MtxValueKind::Double;
    // Each range includes its limits and the narrowest is tried first: 0 to 255 gives Byte, while
    // -1 to 1 goes on to Integer because Byte is unsigned. A NaN limit fails every comparison and
    // ends as Double.
    if (min >= 0 && max <= 255) return MtxValueKind::Byte;
    if (min >= -32768 && max <= 32767) return MtxValueKind::Integer;
    if (min >= -2147483648.0 && max <= 2147483647.0) return MtxValueKind::Long;
    return MtxValueKind::Double;
}

uint8_t BytesPerValue(MtxValueKind kind) {
    switch (kind) {
        case MtxValueKind::Double:
            return 8;
        case MtxValueKind::Long:
            return 4;
        case MtxValueKind::Integer:
            return 2;
        case MtxValueKind::Byte:
            return 1;
        case MtxValueKind::AllMinimum:
            return 0;
    }
    // Reached for a value outside the enumeration, which UnpackSeriesHeader can produce from a
    // file's kind byte.
    return 0;
}

int CompareNames(std::u16string_view a, std::u16string_view b) {
    return StringListCompare(a, b, static_cast<int>(StringListSortMode::Text));
}

}  // namespace codrovan::MtxFormat
