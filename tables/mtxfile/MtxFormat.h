#pragma once
// The metrics database file (.mtx): the program's own little-endian binary format, shared by the
// analyzer's writer and the viewer's reader. This header is the one place that fixes its layout,
// its integrity constant and the order of its item names; both sides pack and unpack every field
// through it, byte by byte, never by copying a structure.
//
// A file is, without gaps:
//   1. the header, 554 bytes (MtxHeader);
//   2. one class record of 10 bytes per class (TMTXMetricClass);
//   3. per class, its SeriesCount metric identifiers as Longs;
//   4. per class, an item-name block (before version 3.0: ItemCount 130-byte item records): 12-byte block
//   header (byte length L, encoding, 0), then L
//      bytes of names in name order joined by one zero byte;
//   5. per class and metric, a 76-byte series header (MtxSeriesHeader) and its packed values.
// Integer = 16-bit, Long = 32-bit, both signed; Single and Double IEEE 754; Byte unsigned.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// How the values of a series follow its header: 8-byte Doubles, 4-byte Longs, 2-byte Integers,
// 1-byte unsigned Bytes, or nothing at all when every value equals the minimum.
enum class MtxValueKind : uint8_t { Double = 0, Long = 1, Integer = 2, Byte = 3, AllMinimum = 4 };

// The header. Fields of single-byte characters are blank-filled on the right (Reserved is ten
// zero characters); the two 214-byte texts are zero-filled.
struct MtxHeader {
    std::array<uint8_t, 8> Magic{};
    float Version = 0;
    int32_t Flags = 0;
    std::array<uint8_t, 214> Title{};
    std::array<uint8_t, 32> Digest{};
    std::array<uint8_t, 10> Reserved{};
    std::array<uint8_t, 214> DazavazName{};
    std::array<uint8_t, 32> Generator{};
    std::array<uint8_t, 10> SaveDate{};          // yyyy-mm-dd
    std::array<uint8_t, 10> AnalysisDate{};      // yyyy-mm-dd
    std::array<uint8_t, 14> AnalysisDateTime{};  // yyyymmddhhnnss
    int16_t ClassCount = 0;
};

// One class of items: a MetricLevel (0 project, 1 file, 2 module or class, 3 procedure,
// 4 variable), its number of series and its number of items.
struct TMTXMetricClass {
    int32_t ClassNr = 0;
    int16_t SeriesCount = 0;
    int32_t ItemCount = 0;
};

// The statistics of a series and how its values are stored; 14 reserved zero bytes follow.
struct MtxSeriesHeader {
    int32_t Count = 0;
    double Mean = 0, StdDev = 0, Min = 0, Max = 0, Median = 0, Q5 = 0, Q95 = 0;
    uint8_t BytesPerValue = 0;
    MtxValueKind Kind = MtxValueKind::Double;
};

namespace MtxFormat {

inline constexpr std::string_view kMagic = "MTX-KVDB";
inline constexpr float kVersion = 3.0f;
// Versions whose header has this layout (a header editor accepts them).
inline constexpr float kOldestVersion = 1.0f;

// Header flags.
inline constexpr int32_t kFlagSortedItems = 1;  // items of every class in name order
inline constexpr int32_t kFlagUtf8Texts = 2;    // title and file name in UTF-8, else ANSI

// Encodings of an item-name block (a reader decodes UTF-8 when the bit of value 2 is set).
inline constexpr int32_t kNamesAnsi = 0;
inline constexpr int32_t kNamesUtf8 = 2;

// Sizes.
inline constexpr size_t kHeaderSize = 554;
inline constexpr size_t kClassRecordSize = 10;
inline constexpr size_t kNameBlockHeaderSize = 12;
inline constexpr size_t kSeriesHeaderSize = 76;
inline constexpr size_t kTextFieldSize = 214;
// Databases before version 3.0 name their items in records of a 16-bit file number and 128
// bytes of name text (decoded like a header text) instead of name blocks, and store every
// value as a Double.
inline constexpr size_t kOldItemRecordSize = 130;
inline constexpr size_t kOldItemNameSize = 128;

// Offsets of the header fields.
inline constexpr size_t kOffsetMagic = 0;
inline constexpr size_t kOffsetVersion = 8;
inline constexpr size_t kOffsetFlags = 12;
inline constexpr size_t kOffsetTitle = 16;
inline constexpr size_t kOffsetDigest = 230;
inline constexpr size_t kOffsetReserved = 262;
inline constexpr size_t kOffsetDazavazName = 272;
inline constexpr size_t kOffsetGenerator = 486;
inline constexpr size_t kOffsetSaveDate = 518;
inline constexpr size_t kOffsetAnalysisDate = 528;
inline constexpr size_t kOffsetAnalysisDateTime = 538;
inline constexpr size_t kOffsetClassCount = 552;

// Offsets of the series header fields (the statistics are eight bytes apart from Mean on).
inline constexpr size_t kOffsetSeriesCount = 0;
inline constexpr size_t kOffsetSeriesMean = 4;
inline constexpr size_t kOffsetBytesPerValue = 60;
inline constexpr size_t kOffsetValueKind = 61;

// Mixed into every digest; every writer and reader of the format uses this same number.
inline constexpr uint32_t kIntegrityConstant = 1847302659;

using HeaderBytes = std::array<uint8_t, kHeaderSize>;

HeaderBytes PackHeader(const MtxHeader& header);
MtxHeader UnpackHeader(std::span<const uint8_t, kHeaderSize> bytes);
std::array<uint8_t, kClassRecordSize> PackClass(const TMTXMetricClass& record);
std::array<uint8_t, kSeriesHeaderSize> PackSeriesHeader(const MtxSeriesHeader& header);
std::array<uint8_t, kNameBlockHeaderSize> PackNameBlockHeader(int32_t byteLength, int32_t encoding);

// The unpackers of the records above, for a reader that has checked it holds the bytes.
TMTXMetricClass UnpackClass(std::span<const uint8_t, kClassRecordSize> bytes);
MtxSeriesHeader UnpackSeriesHeader(std::span<const uint8_t, kSeriesHeaderSize> bytes);
struct NameBlockHeader {
    int32_t ByteLength = 0;
    int32_t Encoding = 0;
    int32_t Reserved = 0;
};
NameBlockHeader UnpackNameBlockHeader(std::span<const uint8_t, kNameBlockHeaderSize> bytes);
// Little-endian numbers at the start of a span of at least their size.
int32_t GetLong(std::span<const uint8_t> bytes);
int16_t GetInteger(std::span<const uint8_t> bytes);
double GetDouble(std::span<const uint8_t> bytes);

// Little-endian numbers appended to a buffer.
void AppendLong(std::vector<uint8_t>& out, int32_t value);
void AppendInteger(std::vector<uint8_t>& out, int16_t value);
void AppendDouble(std::vector<uint8_t>& out, double value);

// The digest of a header for a file of `fileLength` bytes: MD5 of the analysis date and time,
// the generator and the save date as stored, the integrity constant in decimal and the length
// in upper-case hexadecimal, as 32 upper-case hexadecimal digits.
std::array<uint8_t, 32> ComputeDigest(const MtxHeader& header, uint64_t fileLength);
bool DigestMatches(const MtxHeader& header, uint64_t fileLength);

// The 214-byte texts of the header. UTF-8: the text's UTF-8 cut between characters to fit,
// zero-filled. ANSI (headers without kFlagUtf8Texts): the ANSI bytes, cut, blank-filled.
std::array<uint8_t, kTextFieldSize> Utf8TextField(std::u16string_view text);
std::array<uint8_t, kTextFieldSize> AnsiTextField(std::u16string_view text);
// Fills a field of single-byte characters: the text's ANSI bytes, cut, blank-filled.
void SetCharacters(std::span<uint8_t> field, std::u16string_view text);

// The value kind of a series: one value throughout (minimum = maximum, an empty series too)
// needs no values; a whole-number metric format (1, 2 and 9) takes the smallest integer type
// that holds minimum and maximum; anything else is stored as Doubles.
MtxValueKind ChooseValueKind(double min, double max, int32_t metricFormat);
uint8_t BytesPerValue(MtxValueKind kind);

// The order of item names in a block, without regard to case (StringList text order). Below
// 0, 0 or above 0.
int CompareNames(std::u16string_view a, std::u16string_view b);

}  // namespace MtxFormat
}  // namespace codrovan
