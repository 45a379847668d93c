/*
 * Turns the bytes of a .NET image into lookups of single metadata cells, rows and heap entries.
 * The constructor goes from the PE image through the CLI header to the metadata root, picks out
 * the streams by name and then lets ReadTablesStream work out where each table lies from kSchema,
 * kCoded and the row counts. Later lookups all depend on that layout: ColumnBytes finds a cell,
 * Column turns it into a number, and Index, Coded, String, Blob or Guid resolve that number.
 * Errors also split along this line: loading throws, while a lookup of something that does not
 * exist gives an empty result.
 */
#include "readers/binaries/CliMetadata.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "readers/binaries/PEImage.h"

namespace codrovan {

namespace {

// Ends loading with the one error number callers have to expect. The constructor's catch block
// recognises 321 and passes it on unchanged, so the text given here reaches the caller.
[[noreturn]] void BadFormat(const char* what) {
    throw VBError(321, "CliMetadata.Load", std::string("Invalid file format: ") + what);
}

// Index of the PE data directory that locates the CLI header.
constexpr size_t kClrDirectory = 14;
// Compared with a little-endian read: the file bytes 42 53 4A 42 come out as this number.
constexpr uint32_t kMetadataSignature = 0x424A5342;  // "BSJB"

// How a column is stored.
enum class ColumnKind : uint8_t { Fixed2, Fixed4, String, Guid, Blob, Index, Coded };
// Describes a column by kind and not by width, because the width of every kind but the fixed ones
// differs from image to image. ReadTablesStream settles it.
struct ColumnType {
    ColumnKind kind;
    uint8_t arg = 0;  // the table of an index, the CliCoded of a coded index
};

constexpr ColumnType F2{ColumnKind::Fixed2};
constexpr ColumnType F4{ColumnKind::Fixed4};
constexpr ColumnType S{ColumnKind::String};
constexpr ColumnType G{ColumnKind::Guid};
constexpr ColumnType B{ColumnKind::Blob};
constexpr ColumnType I(CliTable table) {
    return {ColumnKind::Index, static_cast<uint8_t>(table)};
}
constexpr ColumnType C(CliCoded kind) {
    return {ColumnKind::Coded, static_cast<uint8_t>(kind)};
}

using T = CliTable;
using K = CliCoded;

// The columns of every table in the order of its rows (partition II, chapter 22).
constexpr std::initializer_list<ColumnType> kSchema[kCliTableCount] = {
    /* Module */ {F2, S, G, G, G},
    /* TypeRef */ {C(K::ResolutionScope), S, S},
    /* TypeDef */ {F4, S, S, C(K::TypeDefOrRef), I(T::Field), I(T::MethodDef)},
    /* FieldPtr */ {I(T::Field)},
    /* Field */ {F2, S, B},
    /* MethodPtr */ {I(T::MethodDef)},
    /* MethodDef */ {F4, F2, F2, S, B, I(T::Param)},
    /* ParamPtr */ {I(T::Param)},
    /* Param */ {F2, F2, S},
    /* InterfaceImpl */ {I(T::TypeDef), C(K::TypeDefOrRef)},
    /* MemberRef */ {C(K::MemberRefParent), S, B},
    /* Constant: type byte and padding byte */ {F2, C(K::HasConstant), B},
    /* CustomAttribute */ {C(K::HasCustomAttribute), C(K::CustomAttributeType), B},
    /* FieldMarshal */ {C(K::HasFieldMarshal), B},
    /* DeclSecurity */ {F2, C(K::HasDeclSecurity), B},
    /* ClassLayout */ {F2, F4, I(T::TypeDef)},
    /* FieldLayout */ {F4, I(T::Field)},
    /* StandAloneSig */ {B},
    /* EventMap */ {I(T::TypeDef), I(T::Event)},
    /* EventPtr */ {I(T::Event)},
    /* Event */ {F2, S, C(K::TypeDefOrRef)},
    /* PropertyMap */ {I(T::TypeDef), I(T::Property)},
    /* PropertyPtr */ {I(T::Property)},
    /* Property */ {F2, S, B},
    /* MethodSemantics */ {F2, I(T::MethodDef), C(K::HasSemantics)},
    /* MethodImpl */ {I(T::TypeDef), C(K::MethodDefOrRef), C(K::MethodDefOrRef)},
    /* ModuleRef */ {S},
    /* TypeSpec */ {B},
    /* ImplMap */ {F2, C(K::MemberForwarded), S, I(T::ModuleRef)},
    /* FieldRVA */ {F4, I(T::Field)},
    /* EncLog */ {F4, F4},
    /* EncMap */ {F4},
    /* Assembly */ {F4, F2, F2, F2, F2, F4, B, S, S},
    /* AssemblyProcessor */ {F4},
    /* AssemblyOS */ {F4, F4, F4},
    /* AssemblyRef */ {F2, F2, F2, F2, F4, B, S, S, B},
    /* AssemblyRefProcessor */ {F4, I(T::AssemblyRef)},
    /* AssemblyRefOS */ {F4, F4, F4, I(T::AssemblyRef)},
    /* File */ {F4, S, B},
    /* ExportedType */ {F4, F4, S, S, C(K::Implementation)},
    /* ManifestResource */ {F4, F4, S, C(K::Implementation)},
    /* NestedClass */ {I(T::TypeDef), I(T::TypeDef)},
    /* GenericParam */ {F2, F2, C(K::TypeOrMethodDef), S},
    /* MethodSpec */ {C(K::MethodDefOrRef), B},
    /* GenericParamConstraint */ {I(T::GenericParam), C(K::TypeDefOrRef)},
};

// Each table's column offsets and sizes are kept in arrays of its layout, which hold this many.
constexpr bool ColumnsFitLayout() {
    // Runs at compile time over the whole schema, so a table that is too wide stops the build and
    // not a load.
    for (const std::initializer_list<ColumnType>& columns : kSchema)
        if (columns.size() > CliMetadata::kMostColumns) return false;
    return true;
}
// ReadTablesStream appends to columnOffsets and columnSizes without a bound check of its own and
// relies on this assertion. A wider table needs a larger kMostColumns first.
static_assert(ColumnsFitLayout(), "a table of the schema has more columns than its layout holds");

// The tables a coded index can name, by tag; an unused tag is marked with kUnused.
constexpr uint8_t kUnused = 0xFF;
// The position in tables is the tag value. tagBits is kept apart because it cannot be derived from
// the list length: HasDeclSecurity has three tables but uses two bits, which leaves tag 3 without
// a table.
struct CodedInfo {
    uint8_t tagBits;
    std::initializer_list<uint8_t> tables;
};
constexpr uint8_t N(CliTable table) {
    return static_cast<uint8_t>(table);
}
// CodedSize and Decode index this array with the enum value, so its entries must stay in the order
// of CliCoded. Within an entry the order of the tables matters as well, since moving one changes
// the meaning of its tag.
const CodedInfo kCoded[] = {
    /* TypeDefOrRef */ {2, {N(T::TypeDef), N(T::TypeRef), N(T::TypeSpec)}},
    /* HasConstant */ {2, {N(T::Field), N(T::Param), N(T::Property)}},
    /* HasCustomAttribute */
    {5, {N(T::MethodDef),        N(T::Field),        N(T::TypeRef),
         N(T::TypeDef),          N(T::Param),        N(T::InterfaceImpl),
         N(T::MemberRef),        N(T::Module),       N(T::DeclSecurity),
         N(T::Property),         N(T::Event),        N(T::StandAloneSig),
         N(T::ModuleRef),        N(T::TypeSpec),     N(T::Assembly),
         N(T::AssemblyRef),      N(T::File),         N(T::ExportedType),
         N(T::ManifestResource), N(T::GenericParam), N(T::GenericParamConstraint),
         N(T::MethodSpec)}},
    /* HasFieldMarshal */ {1, {N(T::Field), N(T::Param)}},
    /* HasDeclSecurity */ {2, {N(T::TypeDef), N(T::MethodDef), N(T::Assembly)}},
    /* MemberRefParent */
    {3, {N(T::TypeDef), N(T::TypeRef), N(T::ModuleRef), N(T::MethodDef), N(T::TypeSpec)}},
    /* HasSemantics */ {1, {N(T::Event), N(T::Property)}},
    /* MethodDefOrRef */ {1, {N(T::MethodDef), N(T::MemberRef)}},
    /* MemberForwarded */ {1, {N(T::Field), N(T::MethodDef)}},
    /* Implementation */ {2, {N(T::File), N(T::AssemblyRef), N(T::ExportedType)}},
    /* CustomAttributeType */ {3, {kUnused, kUnused, N(T::MethodDef), N(T::MemberRef), kUnused}},
    /* ResolutionScope */ {2, {N(T::Module), N(T::ModuleRef), N(T::AssemblyRef), N(T::TypeRef)}},
    /* TypeOrMethodDef */ {1, {N(T::TypeDef), N(T::MethodDef)}},
};

// A stream of the metadata root as a view of its bytes; empty when it lies outside the root.
ByteView StreamBytes(ByteView root, uint32_t offset, uint32_t size) {
    // A stream that reaches beyond the root ends the load with error 321. An offset and size that
    // just touch the end are accepted, also with size 0.
    if (!root.Contains(offset, size)) BadFormat("metadata stream outside the metadata");
    return root.Sub(offset, size);
}

}  // namespace

// The top bits of the first byte choose the length: 0 means one byte, 10 two bytes, 110 four
// bytes. The value is stored high byte first, unlike the little-endian numbers of the tables. pos
// moves only just before a successful return, so it is unchanged when the read throws.
uint32_t ReadCompressed(std::string_view bytes, size_t& pos) {
    if (pos >= bytes.size()) ByteView::Fail();
    const auto b0 = static_cast<uint8_t>(bytes[pos]);
    if ((b0 & 0x80) == 0) {
        pos += 1;
        return b0;
    }
    if ((b0 & 0xC0) == 0x80) {
        if (bytes.size() - pos < 2) ByteView::Fail();
        // Six bits of the first byte lie above the second: 80 80 gives 128, and 81 00 gives 256.
        const uint32_t value = ((b0 & 0x3Fu) << 8) | static_cast<uint8_t>(bytes[pos + 1]);
        pos += 2;
        return value;
    }
    if ((b0 & 0xE0) == 0xC0) {
        if (bytes.size() - pos < 4) ByteView::Fail();
        // Five bits of the first byte lie above the other three: C0 00 40 00 gives 16384.
        const uint32_t value = ((b0 & 0x1Fu) << 24) | (static_cast<uint8_t>(bytes[pos + 1]) << 16) |
                               (static_cast<uint8_t>(bytes[pos + 2]) << 8) |
                               static_cast<uint8_t>(bytes[pos + 3]);
        pos += 4;
        return value;
    }
    // A first byte of E0 or above starts none of the three forms and fails like a read past the
    // end.
    ByteView::Fail();
}

// Reads the unsigned form first and uses the number of bytes consumed to know how wide the value
// is, since the weight of the sign bit depends on that width.
int32_t ReadCompressedSigned(std::string_view bytes, size_t& pos) {
    const size_t start = pos;
    const uint32_t raw = ReadCompressed(bytes, pos);
    // The sign bit was rotated into bit 0 of the 7, 14 or 29 value bits.
    const size_t length = pos - start;
    const int bits = length == 1 ? 7 : length == 2 ? 14 : 29;
    const uint32_t magnitude = raw >> 1;
    if ((raw & 1) == 0) return static_cast<int32_t>(magnitude);
    // Bit 0 is the sign and weighs 2^(bits-1). The single byte 7B is 123: the magnitude is 61, the
    // sign is set, and 61 - 64 gives -3. The byte 01 gives the lowest one-byte value, -64.
    return static_cast<int32_t>(magnitude) - (1 << (bits - 1));
}

// Makes the constructor's first checks, up to the directory entry, and answers false where the
// constructor would throw. The metadata itself is not looked at, so loading can still fail after a
// true result.
bool CliMetadata::LooksLikeAssembly(std::string_view fileBytes) {
    if (!PEImage::LooksLikePE(fileBytes)) return false;
    try {
        const PEImage image(fileBytes);
        const PEImage::DataDirectory clr = image.Directory(kClrDirectory);
        return clr.VirtualAddress != 0 && clr.Size >= 72;
    } catch (const VBError&) {
        return false;
    }
}

CliMetadata::CliMetadata(std::string_view fileBytes) {
    if (!PEImage::LooksLikePE(fileBytes)) BadFormat("no PE image");
    // Bounds checks in ByteView throw error 62. Catching them in one place lets the parsing below
    // read without testing each offset, while callers still see 321 for a damaged file.
    try {
        const PEImage image(fileBytes);
        const PEImage::DataDirectory clr = image.Directory(kClrDirectory);
        if (clr.VirtualAddress == 0 || clr.Size < 72) BadFormat("no CLI header");
        // The 72 bytes are the fixed size of the CLI header, and the directory size was compared
        // with it just before. The metadata's address and size stand at offsets 8 and 12.
        const ByteView header(image.DataAtRva(clr.VirtualAddress, 72));
        const uint32_t metadataRva = header.U32(8);
        const uint32_t metadataSize = header.U32(12);
        const ByteView root(image.DataAtRva(metadataRva, metadataSize));
        if (root.U32(0) != kMetadataSignature) BadFormat("no metadata signature");
        const uint32_t versionLength = root.U32(12);
        if (versionLength > 255) BadFormat("metadata version text too long");
        const std::string_view version = root.Slice(16, versionLength);
        // The stored length includes NUL padding, so the text ends at the first NUL. Without a
        // NUL, find returns npos and std::min falls back to the full length.
        runtimeVersion_.assign(version.substr(0, std::min(version.size(), version.find('\0'))));
        // The version text is padded to four bytes; flags (2 bytes) and the stream count follow.
        const int64_t afterVersion = 16 + ((static_cast<int64_t>(versionLength) + 3) & ~int64_t{3});
        const uint16_t streamCount = root.U16(afterVersion + 2);
        int64_t at = afterVersion + 4;
        bool haveTables = false, uncompressed = false;
        ByteView tables;
        // Headers vary in length with their names, so they can only be walked in order. Streams
        // with other names are skipped, and if a name occurs twice the later stream replaces the
        // earlier one.
        for (uint16_t i = 0; i < streamCount; ++i) {
            const uint32_t offset = root.U32(at);
            const uint32_t size = root.U32(at + 4);
            // The name: up to 32 bytes with its NUL, padded to four bytes.
            const std::string_view rest = root.Slice(at + 8, std::min<int64_t>(32, root.Size() - (at + 8)));
            const size_t nul = rest.find('\0');
            if (nul == std::string_view::npos) BadFormat("stream name without end");
            const std::string_view name = rest.substr(0, nul);
            // Adding 4 before rounding down counts the NUL as well as the padding. "#~" takes 4
            // bytes and its header 12; "#Strings" has 8 characters, takes 12 bytes and its header
            // 20.
            at += 8 + ((static_cast<int64_t>(nul) + 4) & ~int64_t{3});
            if (name == "#~" || name == "#-") {
                tables = StreamBytes(root, offset, size);
                haveTables = true;
                // Remembered because ReadTablesStream may have to skip an additional word in a
                // "#-" stream.
                uncompressed = name == "#-";
            } else if (name == "#Strings") {
                strings_ = StreamBytes(root, offset, size);
            } else if (name == "#Blob") {
                blobs_ = StreamBytes(root, offset, size);
            } else if (name == "#GUID") {
                guids_ = StreamBytes(root, offset, size);
            } else if (name == "#US") {
                userStrings_ = StreamBytes(root, offset, size);
            }
        }
        if (!haveTables) BadFormat("no metadata tables");
        // Called after the loop because the tables stream may be listed before or after the heaps.
        // It must run only once per object, as it appends to the column counts of tables_.
        ReadTablesStream(tables, uncompressed);
    } catch (const VBError& error) {
        // Errors raised by BadFormat keep their specific text; any other VBError becomes 321 with
        // a general one.
        if (error.Number() == 321) throw;
        BadFormat("a header points past the end of the file");
    }
}

// Works in two passes: first all row counts, then all widths and offsets. The passes cannot be
// merged, because a TypeDef row holds indexes into Field and MethodDef, whose counts come later in
// the stream.
void CliMetadata::ReadTablesStream(ByteView stream, bool uncompressed) {
    heapSizes_ = stream.U8(6);
    const uint64_t valid = stream.U64(8);
    int64_t at = 24;
    // Row counts for every table present, known to this reader or not.
    std::array<uint32_t, 64> rows{};
    for (int t = 0; t < 64; ++t) {
        // Only tables whose bit is set have a count word. With bits 0 and 2 set, their counts are
        // at 24 and 28. Counts of tables beyond kCliTableCount must be read past too, or the first
        // row would be looked for too early.
        if (valid & (uint64_t{1} << t)) {
            rows[static_cast<size_t>(t)] = stream.U32(at);
            at += 4;
        }
    }
    // Images written for edit and continue carry one more word after the row counts.
    if (uncompressed && (heapSizes_ & 0x40)) at += 4;
    for (int t = 0; t < kCliTableCount; ++t)
        tables_[static_cast<size_t>(t)].rows = rows[static_cast<size_t>(t)];

    // Column sizes follow from the row counts; then each table's rows follow the previous one's.
    int64_t offset = at;
    for (int t = 0; t < kCliTableCount; ++t) {
        TableLayout& table = tables_[static_cast<size_t>(t)];
        uint32_t rowSize = 0;
        for (const ColumnType& column : kSchema[t]) {
            uint32_t size = 2;
            switch (column.kind) {
                case ColumnKind::Fixed2:
                    size = 2;
                    break;
                case ColumnKind::Fixed4:
                    size = 4;
                    break;
                case ColumnKind::String:
                    // Each heap has its own flag for wide indexes, so string, GUID and blob
                    // columns of one image can differ in width.
                    size = (heapSizes_ & 0x01) ? 4 : 2;
                    break;
                case ColumnKind::Guid:
                    size = (heapSizes_ & 0x02) ? 4 : 2;
                    break;
                case ColumnKind::Blob:
                    size = (heapSizes_ & 0x04) ? 4 : 2;
                    break;
                case ColumnKind::Index:
                    // A table of 65535 rows can still be addressed with two bytes; from 65536 rows
                    // on, every index into it takes four.
                    size = tables_[column.arg].rows > 0xFFFF ? 4 : 2;
                    break;
                case ColumnKind::Coded:
                    size = CodedSize(static_cast<CliCoded>(column.arg));
                    break;
            }
            // Offsets fit in a byte: nine columns of at most four bytes make a row of at most 36
            // bytes.
            table.columnOffsets[table.columns] = static_cast<uint8_t>(rowSize);
            table.columnSizes[table.columns] = static_cast<uint8_t>(size);
            ++table.columns;
            rowSize += size;
        }
        table.rowSize = rowSize;
        table.offset = offset;
        const uint64_t bytes = static_cast<uint64_t>(table.rows) * rowSize;
        // The product is computed in 64 bits, so a huge row count cannot wrap round to a small
        // size. After this check ColumnBytes can trust every row number up to the table's count.
        if (bytes > stream.Size() || !stream.Contains(offset, static_cast<int64_t>(bytes)))
            BadFormat("metadata table past the end of its stream");
        offset += static_cast<int64_t>(bytes);
    }
    tablesStream_ = stream;
}

// The tag takes bits away from the row number, and the largest of the possible tables decides for
// all of them. With two tag bits, 16383 rows still fit in two bytes and 16384 need four; with five
// tag bits the limit is 2047 rows. Unused tags must be skipped, since kUnused is no index into
// tables_.
uint32_t CliMetadata::CodedSize(CliCoded kind) const {
    const CodedInfo& info = kCoded[static_cast<size_t>(kind)];
    uint32_t largest = 0;
    for (const uint8_t table : info.tables)
        if (table != kUnused) largest = std::max(largest, tables_[table].rows);
    return largest < (uint32_t{1} << (16 - info.tagBits)) ? 2 : 4;
}

// A result of 0 can be a stored zero or a cell that does not exist. Callers that need to tell them
// apart can check ColumnBytes for emptiness.
uint32_t CliMetadata::Column(CliTable table, uint32_t row, int column) const {
    const ByteView bytes(ColumnBytes(table, row, column));
    if (bytes.Size() == 0) return 0;
    return bytes.Size() == 4 ? bytes.U32(0) : bytes.U16(0);
}

std::string_view CliMetadata::ColumnBytes(CliTable table, uint32_t row, int column) const {
    const TableLayout& layout = tables_[static_cast<size_t>(table)];
    if (row < 1 || row > layout.rows || column < 0 || column >= layout.columns) return {};
    // Rows count from 1, hence row - 1. In a TypeDef table with only narrow indexes a row has 14
    // bytes and column 3 starts at 8, so row 3 has that column 36 bytes after the table's start.
    return tablesStream_.Slice(layout.offset + static_cast<int64_t>(row - 1) * layout.rowSize +
                                   layout.columnOffsets[static_cast<size_t>(column)],
                               layout.columnSizes[static_cast<size_t>(column)]);
}

CliRow CliMetadata::Index(CliTable table, uint32_t row, int column, CliTable target) const {
    const uint32_t value = Column(table, row, column);
    return IsValidRow(target, value) ? CliRow{target, value} : CliRow{target, 0};
}

// The low bits select the table and the rest is the row. As a TypeDefOrRef, 0x49 is 73: tag 1
// means TypeRef and 73 >> 2 is row 18. A tag without a table gives the default CliRow, while a bad
// row keeps its table with Row 0, so test for none with IsNull and not by comparing with a default
// CliRow.
CliRow CliMetadata::Decode(CliCoded kind, uint32_t value) const {
    const CodedInfo& info = kCoded[static_cast<size_t>(kind)];
    const uint32_t tag = value & ((1u << info.tagBits) - 1);
    const uint32_t row = value >> info.tagBits;
    if (tag >= info.tables.size()) return {};
    const uint8_t table = info.tables.begin()[tag];
    if (table == kUnused) return {};
    const auto target = static_cast<CliTable>(table);
    return IsValidRow(target, row) ? CliRow{target, row} : CliRow{target, 0};
}

CliRow CliMetadata::Coded(CliTable table, uint32_t row, int column) const {
    const auto& columns = kSchema[static_cast<size_t>(table)];
    if (column < 0 || static_cast<size_t>(column) >= columns.size()) return {};
    const ColumnType type = columns.begin()[column];
    // The schema supplies the kind of index, so a caller cannot decode a column with the wrong tag
    // table. Asking for a column that is not coded gives none.
    if (type.kind != ColumnKind::Coded) return {};
    return Decode(static_cast<CliCoded>(type.arg), Column(table, row, column));
}

std::string_view CliMetadata::String(uint32_t index) const {
    if (index >= strings_.Size()) return {};
    // The index may point into the middle of a longer text, which then reads as its tail. Limiting
    // the view first also limits the memchr below; without a NUL in that range the whole range is
    // returned.
    const std::string_view rest = strings_.Bytes().substr(index, kMaxStringBytes);
    const void* nul = std::memchr(rest.data(), 0, rest.size());
    return nul ? rest.substr(0, static_cast<size_t>(static_cast<const char*>(nul) - rest.data())) : rest;
}

std::string_view CliMetadata::Blob(uint32_t index) const {
    if (index >= blobs_.Size()) return {};
    const std::string_view heap = blobs_.Bytes();
    size_t pos = index;
    try {
        // Moves pos from the length prefix to the first content byte, so the check that follows
        // measures only what is left for the content.
        const uint32_t length = ReadCompressed(heap, pos);
        if (length > heap.size() - pos) return {};
        return heap.substr(pos, length);
    } catch (const VBError&) {
        // A cut-off or malformed length prefix reads as an empty blob, the same as a length that
        // runs past the heap.
        return {};
    }
}

std::optional<std::array<uint8_t, 16>> CliMetadata::Guid(uint32_t index) const {
    // Index 0 means no GUID and index 1 is the entry at offset 0, so index 3 starts at 32.
    // Widening before the multiplication keeps a large index from wrapping into the heap.
    if (index == 0 || !guids_.Contains((static_cast<int64_t>(index) - 1) * 16, 16)) return std::nullopt;
    std::array<uint8_t, 16> guid{};
    const std::string_view bytes = guids_.Slice((static_cast<int64_t>(index) - 1) * 16, 16);
    std::memcpy(guid.data(), bytes.data(), 16);
    return guid;
}

// The ranges hold list positions, not necessarily target rows: when a pointer table exists they
// count its entries. Pass each position through ListRow before using it as a row.
std::vector<std::pair<uint32_t, uint32_t>> CliMetadata::ListRanges(CliTable owner, int column,
                                                                   CliTable target) const {
    const uint32_t owners = RowCount(owner);
    const std::optional<CliTable> pointers = PointerTable(target);
    const uint32_t end = RowCount(pointers ? *pointers : target) + 1;
    std::vector<std::pair<uint32_t, uint32_t>> ranges(static_cast<size_t>(owners) + 1, {end, end});
    uint32_t previousEnd = 1;
    for (uint32_t row = 1; row <= owners; ++row) {
        // Starting at previousEnd keeps the ranges in order and apart, and also keeps the lower
        // bound of clamp from exceeding the upper one. With 10 target rows and list starts 1, 5,
        // 3, the ranges become [1, 5), [5, 5) and [5, 11).
        const uint32_t first = std::clamp(Column(owner, row, column), previousEnd, end);
        const uint32_t next = row < owners ? std::clamp(Column(owner, row + 1, column), first, end) : end;
        ranges[row] = {first, next};
        previousEnd = next;
    }
    return ranges;
}

// An empty pointer table counts as absent, so ListRanges and ListRow both fall back to direct
// positions. The two must agree on this choice, which is why both ask here.
std::optional<CliTable> CliMetadata::PointerTable(CliTable target) const {
    CliTable pointers;
    switch (target) {
        case CliTable::Field:
            pointers = CliTable::FieldPtr;
            break;
        case CliTable::MethodDef:
            pointers = CliTable::MethodPtr;
            break;
        case CliTable::Param:
            pointers = CliTable::ParamPtr;
            break;
        case CliTable::Event:
            pointers = CliTable::EventPtr;
            break;
        case CliTable::Property:
            pointers = CliTable::PropertyPtr;
            break;
        default:
            return std::nullopt;
    }
    if (RowCount(pointers) == 0) return std::nullopt;
    return pointers;
}

uint32_t CliMetadata::ListRow(CliTable target, uint32_t position) const {
    const std::optional<CliTable> pointers = PointerTable(target);
    if (!pointers) return IsValidRow(target, position) ? position : 0;
    // Pointer tables have a single column, the target row. A position outside the pointer table,
    // or an entry outside the target, gives 0.
    return Index(*pointers, position, 0, target).Row;
}

}  // namespace codrovan
