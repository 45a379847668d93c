#pragma once
// The metadata of a .NET assembly (ECMA-335 partition II): the CLI header of the PE image, the
// metadata root with its streams (#~ or #-, #Strings, #US, #GUID, #Blob) and the tables, whose
// row layout follows from the row counts and heap sizes. Columns are read on request; simple and
// coded indexes are decoded and checked against the row counts of their tables, heap indexes
// against their heaps. A damaged or hostile file raises VBError 321 ("Invalid file format") while
// the layout is read; afterwards a bad index reads as "none" (row 0, empty text or blob), never
// outside the bytes. The bytes must outlive the object.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "readers/binaries/ByteView.h"

namespace codrovan {

// The metadata tables, by their numbers.
enum class CliTable : uint8_t {
    Module = 0x00,
    TypeRef = 0x01,
    TypeDef = 0x02,
    FieldPtr = 0x03,
    Field = 0x04,
    MethodPtr = 0x05,
    MethodDef = 0x06,
    ParamPtr = 0x07,
    Param = 0x08,
    InterfaceImpl = 0x09,
    MemberRef = 0x0A,
    Constant = 0x0B,
    CustomAttribute = 0x0C,
    FieldMarshal = 0x0D,
    DeclSecurity = 0x0E,
    ClassLayout = 0x0F,
    FieldLayout = 0x10,
    StandAloneSig = 0x11,
    EventMap = 0x12,
    EventPtr = 0x13,
    Event = 0x14,
    PropertyMap = 0x15,
    PropertyPtr = 0x16,
    Property = 0x17,
    MethodSemantics = 0x18,
    MethodImpl = 0x19,
    ModuleRef = 0x1A,
    TypeSpec = 0x1B,
    ImplMap = 0x1C,
    FieldRVA = 0x1D,
    EncLog = 0x1E,
    EncMap = 0x1F,
    Assembly = 0x20,
    AssemblyProcessor = 0x21,
    AssemblyOS = 0x22,
    AssemblyRef = 0x23,
    AssemblyRefProcessor = 0x24,
    AssemblyRefOS = 0x25,
    File = 0x26,
    ExportedType = 0x27,
    ManifestResource = 0x28,
    NestedClass = 0x29,
    GenericParam = 0x2A,
    MethodSpec = 0x2B,
    GenericParamConstraint = 0x2C,
};
constexpr int kCliTableCount = 0x2D;

// The coded indexes: a tag in the low bits names one of several tables.
enum class CliCoded : uint8_t {
    TypeDefOrRef,
    HasConstant,
    HasCustomAttribute,
    HasFieldMarshal,
    HasDeclSecurity,
    MemberRefParent,
    HasSemantics,
    MethodDefOrRef,
    MemberForwarded,
    Implementation,
    CustomAttributeType,
    ResolutionScope,
    TypeOrMethodDef,
};

// A row of a table; Row 0 stands for "none".
struct CliRow {
    CliTable Table = CliTable::Module;
    uint32_t Row = 0;
    bool IsNull() const { return Row == 0; }
    bool operator==(const CliRow&) const = default;
};

// The columns of the tables that the assembly reader uses, by their position in the row.
namespace CliColumn {
enum : int {
    // Module
    ModuleName = 1,
    // TypeRef
    TypeRefScope = 0,
    TypeRefName = 1,
    TypeRefNamespace = 2,
    // TypeDef
    TypeDefFlags = 0,
    TypeDefName = 1,
    TypeDefNamespace = 2,
    TypeDefExtends = 3,
    TypeDefFieldList = 4,
    TypeDefMethodList = 5,
    // Field
    FieldFlags = 0,
    FieldName = 1,
    FieldSignature = 2,
    // MethodDef
    MethodImplFlags = 1,
    MethodFlags = 2,
    MethodName = 3,
    MethodSignature = 4,
    MethodParamList = 5,
    // Param
    ParamFlags = 0,
    ParamSequence = 1,
    ParamName = 2,
    // InterfaceImpl
    InterfaceImplClass = 0,
    InterfaceImplInterface = 1,
    // MemberRef
    MemberRefClass = 0,
    MemberRefName = 1,
    MemberRefSignature = 2,
    // Constant
    ConstantType = 0,
    ConstantParent = 1,
    ConstantValue = 2,
    // CustomAttribute
    CustomAttributeParent = 0,
    CustomAttributeType = 1,
    CustomAttributeValue = 2,
    // EventMap, PropertyMap
    MapParent = 0,
    MapList = 1,
    // Event
    EventFlags = 0,
    EventName = 1,
    EventType = 2,
    // Property
    PropertyFlags = 0,
    PropertyName = 1,
    PropertySignature = 2,
    // MethodSemantics
    SemanticsFlags = 0,
    SemanticsMethod = 1,
    SemanticsAssociation = 2,
    // MethodImpl
    MethodImplClass = 0,
    MethodImplBody = 1,
    MethodImplDeclaration = 2,
    // TypeSpec
    TypeSpecSignature = 0,
    // Assembly
    AssemblyMajor = 1,
    AssemblyMinor = 2,
    AssemblyBuild = 3,
    AssemblyRevision = 4,
    AssemblyFlags = 5,
    AssemblyPublicKey = 6,
    AssemblyName = 7,
    AssemblyCulture = 8,
    // NestedClass
    NestedClassNested = 0,
    NestedClassEnclosing = 1,
    // GenericParam
    GenericParamNumber = 0,
    GenericParamFlags = 1,
    GenericParamOwner = 2,
    GenericParamName = 3,
};
}  // namespace CliColumn

class CliMetadata {
  public:
    // Reads the CLI header, the metadata root, the stream headers and the table layout of a PE
    // image; throws VBError 321 when the bytes are no .NET image or the layout does not fit.
    explicit CliMetadata(std::string_view fileBytes);
    // True when the bytes are a PE image with a CLI header directory.
    static bool LooksLikeAssembly(std::string_view fileBytes);

    // The version text of the metadata root ("v4.0.30319"): the runtime the image was built for.
    const std::string& RuntimeVersion() const { return runtimeVersion_; }
    // The rows of a table (0 for an absent table).
    uint32_t RowCount(CliTable table) const { return tables_[static_cast<size_t>(table)].rows; }
    bool IsValidRow(CliTable table, uint32_t row) const { return row >= 1 && row <= RowCount(table); }

    // The raw value of a column; 0 for a row or column outside the table.
    uint32_t Column(CliTable table, uint32_t row, int column) const;
    // The bytes of a column inside the file's bytes (empty outside the table): for tools and tests
    // that look at or patch a row.
    std::string_view ColumnBytes(CliTable table, uint32_t row, int column) const;
    // A simple index column: the referenced row of `target`, or none when outside that table.
    CliRow Index(CliTable table, uint32_t row, int column, CliTable target) const;
    // A coded index column decoded; none when its tag or row is outside its tables.
    CliRow Coded(CliTable table, uint32_t row, int column) const;
    // A coded index value decoded (the kind of the column that holds it).
    CliRow Decode(CliCoded kind, uint32_t value) const;
    // A TypeDefOrRef index as signatures encode it (tag in the low two bits).
    CliRow DecodeTypeDefOrRef(uint32_t value) const { return Decode(CliCoded::TypeDefOrRef, value); }

    // The NUL-terminated UTF-8 text at a #Strings index; empty when outside the heap. A text is
    // cut at kMaxStringBytes: no name is that long, and the cut bounds the scan of a hostile heap.
    std::string_view String(uint32_t index) const;
    // The text of a string column.
    std::string_view StringColumn(CliTable table, uint32_t row, int column) const {
        return String(Column(table, row, column));
    }
    // The bytes of a #Blob entry (without its length); empty when outside the heap.
    std::string_view Blob(uint32_t index) const;
    std::string_view BlobColumn(CliTable table, uint32_t row, int column) const {
        return Blob(Column(table, row, column));
    }
    // The 16 bytes of a #GUID entry (1-based); nothing when outside the heap.
    std::optional<std::array<uint8_t, 16>> Guid(uint32_t index) const;

    // The rows that each row of a list-owning table owns in the target table (TypeDef fields and
    // methods, MethodDef parameters, EventMap events, PropertyMap properties): [first, end) per
    // row, entry 0 unused. A list runs to the start of the next row's list; a list that starts
    // before the end of the previous one starts there instead, so that no row of the target is
    // owned twice and a hostile file cannot make the lists overlap into a quadratic walk.
    std::vector<std::pair<uint32_t, uint32_t>> ListRanges(CliTable owner, int column, CliTable target) const;
    // The row a list position stands for: the position itself, or the entry of the pointer table
    // (FieldPtr, MethodPtr, ParamPtr, EventPtr, PropertyPtr) of an unoptimised image.
    uint32_t ListRow(CliTable target, uint32_t position) const;

    static constexpr size_t kMaxStringBytes = 4096;
    // The most columns a table has (Assembly and AssemblyRef: nine).
    static constexpr size_t kMostColumns = 9;

  private:
    struct TableLayout {
        uint32_t rows = 0;
        uint32_t rowSize = 0;
        int64_t offset = 0;  // into the tables stream
        // In arrays of the layout, not allocated: every assembly the analysis opens lays out
        // all its tables, the framework's among them.
        uint8_t columns = 0;
        std::array<uint8_t, kMostColumns> columnOffsets{};
        std::array<uint8_t, kMostColumns> columnSizes{};
    };
    void ReadTablesStream(ByteView stream, bool uncompressed);
    uint32_t CodedSize(CliCoded kind) const;
    // The pointer table through which an unoptimised image lists rows of target, when it has one.
    std::optional<CliTable> PointerTable(CliTable target) const;

    ByteView tablesStream_;
    ByteView strings_;
    ByteView blobs_;
    ByteView guids_;
    ByteView userStrings_;
    std::string runtimeVersion_;
    uint8_t heapSizes_ = 0;
    std::array<TableLayout, kCliTableCount> tables_{};
};

// Compressed unsigned integers of blobs and signatures (one, two or four bytes, high bits
// giving the length). Reads at `pos` and moves it on; throws VBError 62 past the end.
uint32_t ReadCompressed(std::string_view bytes, size_t& pos);
// The signed form (used for array lower bounds).
int32_t ReadCompressedSigned(std::string_view bytes, size_t& pos);

}  // namespace codrovan
