/*
 * Decodes the MSFT format of binary type libraries into a TypeLibrary record. Run reads the header
 * and the segment directory, then the imports, then the type infos with their members; the order
 * matters because type references are checked against the import list and the table of type
 * offsets. Names, texts, GUIDs, type descriptors and constants are fetched from their segments by
 * the offsets that the records hold. A damaged member is counted in SkippedMembers and left out,
 * and an unreadable type is marked invalid in its place, while damage to the header, the imports
 * or a type info itself throws VBError out of Read. A shared budget limits how many items one file
 * can yield.
 */
#include "readers/binaries/MSFTReader.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/CodePage.h"
#include "readers/binaries/ByteView.h"

namespace codrovan::MSFTReader {

namespace {

constexpr uint32_t kMagic = 0x5446534D;  // "MSFT"
// The header ends after the import count, the last field Run reads: 0x50 plus four bytes.
constexpr int32_t kHeaderSize = 0x54;
constexpr int32_t kHelpDllFlag = 0x100;
constexpr int32_t kTypeInfoSize = 0x64;
// A descriptor can point back at an earlier one, so the walk in Type needs a limit to come to an
// end.
constexpr int kMaxTypeDepth = 32;

// The values are the places of the segments in the file's directory and can't be renumbered.
// kSegmentCount also sets the size of that directory, 15 entries of 16 bytes, including the places
// without a name here.
enum Segment {
    kTypeInfoTable = 0,
    kImportInfo = 1,
    kImportFiles = 2,
    kReferences = 3,
    kGuids = 5,
    kNames = 7,
    kStrings = 8,
    kTypeDescs = 9,
    kArrayDescs = 10,
    kCustomData = 11,
    kSegmentCount = 15,
};

// Throws the same VBError class that the member and type readers catch, so the place of the call
// decides whether a type, a member or the whole library is given up. Being noreturn, it lets Type
// end without a return value.
[[noreturn]] void BadFormat(const std::string& what) {
    throw VBError(321, "TypeLibrary.Read", "Invalid file format: " + what);
}

// Serves one run over one file and writes straight into the caller's library. The budget is half
// the file size in bytes, but at least 4096: 100,000 bytes allow 50,000 items.
class Reader {
  public:
    Reader(std::string_view bytes, TypeLibrary& library)
        : file_(bytes),
          lib_(library),
          budget_(std::max<int64_t>(4096, static_cast<int64_t>(bytes.size()) / 2)),
          roomBudget_(budget_) {
        // A single-byte page gives each byte its unit whatever stands beside it: the units of
        // all 256 are taken once, and the library's tens of thousands of names and texts are
        // made of them, each at its length, instead of each asking the code page anew.
        if (CodePage::IsSingleByte(CodePage::kAnsi)) {
            std::string every(256, '\0');
            for (int b = 0; b < 256; ++b) every[static_cast<size_t>(b)] = static_cast<char>(b);
            const std::u16string units = CodePage::Decode(every, CodePage::kAnsi);
            // The table is used just when each byte gave exactly one unit; otherwise the index of
            // a unit would no longer be its byte, and Decode keeps asking the code page.
            singleByte_ = units.size() == 256;
            if (singleByte_) std::copy(units.begin(), units.end(), units_);
        }
    }

    // The steps depend on each other: segments before names and texts, imports and all type
    // offsets before the first type info, since a type may refer to one that comes later.
    void Run() {
        if (!file_.Contains(0, kHeaderSize) || file_.U32(0) != kMagic) BadFormat("no MSFT header");
        const int32_t libGuid = file_.I32(0x08);
        const int32_t varFlags = file_.I32(0x14);
        const uint32_t version = file_.U32(0x18);
        const int32_t typeCount = file_.I32(0x20);
        const int32_t helpString = file_.I32(0x24);
        const int32_t nameOffset = file_.I32(0x38);
        const int32_t helpFile = file_.I32(0x3C);
        const int32_t importCount = file_.I32(0x50);
        if (typeCount < 0) BadFormat("negative type count");

        // A help DLL name, when present, comes between the header and the type info offsets.
        const int64_t offsets = kHeaderSize + ((varFlags & kHelpDllFlag) ? 4 : 0);
        // The count comes from the file. Testing it against the file's length first keeps the
        // loops and the resize below within what the file can hold.
        file_.Require(offsets, 4 * static_cast<int64_t>(typeCount));
        // With ten types and a help DLL name, the offsets begin at 84 + 4 = 88 and the directory
        // at 88 + 40 = 128.
        const int64_t directory = offsets + 4 * static_cast<int64_t>(typeCount);
        file_.Require(directory, 16 * kSegmentCount);
        for (int i = 0; i < kSegmentCount; ++i) {
            const int32_t offset = file_.I32(directory + 16 * i);
            const int32_t length = file_.I32(directory + 16 * i + 4);
            // An absent segment keeps its default view. That does no harm as long as no record
            // refers to it, and ReadImports then finds nothing to read.
            if (offset == -1 || length <= 0) continue;  // absent segment
            segments_[i] = file_.Sub(offset, length);
        }

        lib_.Name = Name(nameOffset);
        lib_.Description = String(helpString);
        lib_.HelpFile = String(helpFile);
        if (libGuid >= 0) lib_.Guid = Guid(libGuid);
        lib_.Lcid = file_.U32(0x10);
        // The major version is in the low word and the minor one in the high word: 0x00010002 is
        // version 2.1.
        lib_.MajorVersion = static_cast<uint16_t>(version & 0xFFFF);
        lib_.MinorVersion = static_cast<uint16_t>(version >> 16);
        lib_.SysKind = varFlags & 0xF;
        lib_.LibFlags = static_cast<uint16_t>(file_.U32(0x1C));

        ReadImports(importCount);

        const ByteView& infos = segments_[kTypeInfoTable];
        // This tests the table's total size; the offsets listed in the file can still point
        // anywhere, so each one is tested again in the loop.
        infos.Require(0, kTypeInfoSize * static_cast<int64_t>(typeCount));
        for (int32_t i = 0; i < typeCount; ++i) {
            const int32_t at = file_.I32(offsets + 4 * i);
            infos.Require(at, kTypeInfoSize);
            // Local references name a type by its offset in this segment, and Href turns that into
            // the index through this map.
            typeIndexByOffset_[at] = i;
        }
        // The list gets its full length first, so that its indexes agree with those in
        // typeIndexByOffset_ and no record moves while it is being filled.
        lib_.Types.resize(static_cast<size_t>(typeCount));
        for (int32_t i = 0; i < typeCount; ++i) ReadTypeInfo(file_.I32(offsets + 4 * i), lib_.Types[i]);
    }

  private:
    // Records of a hostile file may all point at the same bytes, so that a small file stands for
    // billions of members; the items read (members, parameters, array dimensions, interfaces)
    // are counted against a budget that an honest file of that size never reaches.
    void Charge(int64_t items) const {
        // An exhausted budget stays negative, so each later call throws as well. Inside a member
        // this costs the member, and ReadMembers then leaves out the rest; in a class's interface
        // list it ends the reading. The method is const because the const readers call it, hence
        // the mutable field.
        budget_ -= items;
        if (budget_ < 0) throw VBError(7, "TypeLibrary.Read", "Out of memory");
    }

    std::u16string Decode(std::string_view bytes) const {
        if (!singleByte_) return CodePage::Decode(bytes, CodePage::kAnsi);
        std::u16string text(bytes.size(), u'\0');
        // Bytes are read as unsigned so that those from 128 up index the upper half of the table
        // and do not turn negative.
        const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
        char16_t* out = text.data();
        const size_t size = bytes.size();
        for (size_t i = 0; i < size; ++i) out[i] = units_[in[i]];
        return text;
    }

    // Offsets come from the file and may stand at the top of their range: the places of fields
    // are added to them in 64 bits.
    // A name of the name table: hash links, a length byte and the characters.
    std::u16string Name(int64_t offset) const {
        // A negative offset means that there is no name. The length is a single byte at offset 8,
        // and the characters start at offset 12.
        if (offset < 0) return {};
        const ByteView& names = segments_[kNames];
        const uint8_t length = names.U8(offset + 8);
        return Decode(names.Slice(offset + 12, length));
    }
    // A text of the string table: a 16-bit length and the characters.
    std::u16string String(int64_t offset) const {
        // As with names, a negative offset gives an empty text, so callers can pass the field
        // unchecked.
        if (offset < 0) return {};
        const ByteView& strings = segments_[kStrings];
        const uint16_t length = strings.U16(offset);
        return Decode(strings.Slice(offset + 2, length));
    }
    TypeLibGuid Guid(int64_t offset) const {
        TypeLibGuid guid;
        const std::string_view bytes = segments_[kGuids].Slice(offset, 16);
        // The sixteen bytes are taken over in file order, without swapping the parts of the GUID.
        std::memcpy(guid.Bytes.data(), bytes.data(), 16);
        return guid;
    }

    // Reads the imported libraries first, then the imported types that refer to them. Both lists
    // keep the order of the file.
    void ReadImports(int32_t importCount) {
        const ByteView& files = segments_[kImportFiles];
        std::unordered_map<int32_t, int32_t> libraryByOffset;
        // The fixed part of an entry takes 14 bytes. Each step moves on by at least that much, so
        // the loop ends even with empty file names.
        for (int64_t at = 0; at + 14 <= static_cast<int64_t>(files.Size());) {
            ImportedLibrary library;
            library.Guid = Guid(files.I32(at));
            library.Lcid = files.U32(at + 4);
            library.MajorVersion = files.U16(at + 8);
            library.MinorVersion = files.U16(at + 10);
            // The length is stored times four.
            const int32_t length = files.U16(at + 12) >> 2;
            library.FileName = Decode(files.Slice(at + 14, length));
            // Import records name their library by the entry's offset in this segment, not by its
            // number.
            libraryByOffset[static_cast<int32_t>(at)] = static_cast<int32_t>(lib_.ImportedLibraries.size());
            lib_.ImportedLibraries.push_back(std::move(library));
            // Entries start at multiples of four: from 0, with a name of 12 characters, the end at
            // 26 is rounded up to 28.
            at = (at + 14 + length + 3) & ~int64_t(3);
        }
        const ByteView& infos = segments_[kImportInfo];
        const int64_t fitting = static_cast<int64_t>(infos.Size()) / 12;
        // The header's count is cut to the 12-byte records that fit into the segment, and a
        // negative one counts as none.
        const int64_t count = importCount < 0 ? 0 : std::min<int64_t>(importCount, fitting);
        for (int64_t i = 0; i < count; ++i) {
            const int64_t at = 12 * i;
            ImportedType type;
            const uint8_t flags = infos.U8(at + 2);
            // The kind is kept with the import, so PassingMode can tell objects from other types
            // even when the library isn't found.
            type.Kind = static_cast<TypeKind>(infos.U8(at + 3) & 0xF);
            const auto library = libraryByOffset.find(infos.I32(at + 4));
            // -1 stands for a library that is not in the list.
            type.Library = library == libraryByOffset.end() ? -1 : library->second;
            type.ByGuid = (flags & 1) != 0;
            if (type.ByGuid) {
                try {
                    type.Guid = Guid(infos.I32(at + 8));
                } catch (const VBError&) {
                    type.Library = -1;  // a reference to nothing: its name cannot be found
                }
            } else {
                type.Index = infos.I32(at + 8);
            }
            // The entry is added even when its GUID couldn't be read. Href counts by position, and
            // a gap would shift the references to all later imports.
            lib_.ImportedTypes.push_back(type);
        }
    }

    // The low two bits tell what a reference is: 0 for the offset of a type info in this file, an
    // odd number for an imported type. -1 is no reference and returns the untouched record.
    TypeRef Href(int32_t href) const {
        TypeRef ref;
        if (href == -1) return ref;
        if ((href & 3) == 0) {
            // The dispatch side of a dual interface is marked in the high byte.
            const auto found = typeIndexByOffset_.find(href & 0x00FFFFFF);
            if (found == typeIndexByOffset_.end()) BadFormat("reference to no type info");
            ref.RefKind = TypeRef::Kind::Local;
            ref.Index = found->second;
        } else if (href & 1) {
            // Imported types are named by the offset of their 12-byte record plus the marker bits:
            // 25 loses its marker, and 24 / 12 gives index 2.
            const int32_t index = (href & ~3) / 12;
            if (index < 0 || index >= static_cast<int32_t>(lib_.ImportedTypes.size()))
                BadFormat("reference to no imported type");
            ref.RefKind = TypeRef::Kind::Imported;
            ref.Index = index;
        } else {
            BadFormat("unknown type reference");
        }
        return ref;
    }

    // A type: negative codes hold an intrinsic type in their low bits, others are offsets of
    // descriptors (pointer, safe array, C array, named type) that may chain to further ones.
    TypeDesc Type(int64_t code) const {
        TypeDesc desc;
        bool inArray = false;
        for (int depth = 0; depth < kMaxTypeDepth; ++depth) {
            if (code < 0) {
                desc.VarType = static_cast<uint16_t>(code & 0xFFF);
                // These four need a descriptor that says what they point to or contain, which a
                // packed code has no room for.
                if (desc.VarType == VarTypeCode::Ptr || desc.VarType == VarTypeCode::SafeArray ||
                    desc.VarType == VarTypeCode::CArray || desc.VarType == VarTypeCode::UserDefined)
                    BadFormat("incomplete type descriptor");
                return desc;
            }
            const ByteView& descs = segments_[kTypeDescs];
            const uint16_t vt = static_cast<uint16_t>(descs.I32(code) & 0xFFF);
            const int64_t next = descs.I32(code + 4);
            switch (vt) {
                case VarTypeCode::Ptr:
                    // Pointers are counted down to the first array. Those behind it belong to the
                    // elements and must not change how PassingMode sees the parameter.
                    if (!inArray) ++desc.PointerLevel;
                    code = next;
                    break;
                case VarTypeCode::SafeArray:
                    desc.SafeArray = true;
                    inArray = true;
                    code = next;
                    break;
                case VarTypeCode::CArray: {
                    const ByteView& arrays = segments_[kArrayDescs];
                    const uint16_t dims = arrays.U16(next + 4);
                    // An array descriptor holds the element type at 0, the number of dimensions at
                    // 4 and the bounds from 8 on, eight bytes each. Room and budget are tested
                    // before the list grows.
                    arrays.Require(next + 8, 8 * static_cast<int64_t>(dims));
                    Charge(dims);
                    desc.FixedArray = true;
                    desc.Bounds.clear();
                    // The file stores the element count before the lower bound, while ArrayBound
                    // takes the lower bound first.
                    for (uint16_t d = 0; d < dims; ++d)
                        desc.Bounds.push_back(
                            {arrays.I32(next + 8 + 8 * d + 4), arrays.U32(next + 8 + 8 * d)});
                    inArray = true;
                    code = arrays.I32(next);
                    break;
                }
                case VarTypeCode::UserDefined:
                    desc.VarType = vt;
                    // For a named type the second word is a reference, not a further descriptor,
                    // so the chain ends here.
                    desc.Ref = Href(static_cast<int32_t>(next));
                    return desc;
                default:
                    desc.VarType = vt;
                    return desc;
            }
        }
        BadFormat("type descriptors nested too deep");
    }

    // A constant: small non-negative values are packed into the word with their type in bits
    // 26 to 30; others are stored in the custom data segment with their type first.
    ConstValue Value(int64_t encoded) const {
        ConstValue result;
        uint16_t vt;
        int64_t integer = 0;
        uint64_t bits = 0;
        if (encoded < 0) {
            vt = static_cast<uint16_t>((encoded & 0x7C000000) >> 26);
            integer = encoded & 0x03FFFFFF;
            bits = static_cast<uint64_t>(integer);
        } else {
            const ByteView& data = segments_[kCustomData];
            vt = data.U16(encoded);
            switch (vt) {
                case VarTypeCode::R8:
                case VarTypeCode::Cy:
                case VarTypeCode::Date:
                case VarTypeCode::I8:
                case VarTypeCode::UI8:
                    // The value follows the 16-bit type directly, at offset 2. It is kept twice,
                    // as raw bits for floating point and unsigned types and as a signed number for
                    // the others.
                    bits = data.U64(encoded + 2);
                    integer = static_cast<int64_t>(bits);
                    break;
                case VarTypeCode::BStr:
                case VarTypeCode::LPStr:
                case VarTypeCode::LPWStr: {
                    const int32_t length = data.I32(encoded + 2);
                    // A negative length stands for no text and gives an empty string.
                    result.Value = Variant::FromString(length < 0 ? std::u16string()
                                                                  : Decode(data.Slice(encoded + 6, length)));
                    return result;
                }
                case VarTypeCode::Empty:
                case VarTypeCode::Null:
                    break;
                default:
                    bits = data.U32(encoded + 2);
                    // The 32-bit value is sign-extended here but not in bits: 0xFFFFFFFF is -1 as
                    // integer and 4294967295 as bits, and the cases below pick the one that suits
                    // their type.
                    integer = static_cast<int32_t>(bits);
                    break;
            }
        }
        // Maps each stored type to a Variant type that can hold its whole range, as Variant has no
        // form for some of them.
        switch (vt) {
            case VarTypeCode::Empty:
                break;
            case VarTypeCode::I2:
                result.Value = Variant::FromInteger(static_cast<int16_t>(integer));
                break;
            case VarTypeCode::I1:
                // A signed byte becomes an Integer, because Byte can't hold negative numbers.
                result.Value = Variant::FromInteger(static_cast<int8_t>(integer));
                break;
            case VarTypeCode::I4:
            case VarTypeCode::Int:
            case VarTypeCode::HResult:
                result.Value = Variant::FromLong(static_cast<int32_t>(integer));
                break;
            case VarTypeCode::UI1:
                result.Value = Variant::FromByte(static_cast<uint8_t>(integer));
                break;
            case VarTypeCode::UI2:
                // An Integer ends at 32767, so an unsigned 16-bit value of up to 65535 needs a
                // Long.
                result.Value = Variant::FromLong(static_cast<uint16_t>(integer));
                break;
            case VarTypeCode::UI4:
            case VarTypeCode::UInt: {
                const uint32_t value = static_cast<uint32_t>(bits);
                // A Long ends at 2147483647; larger unsigned values go into a Double, which holds
                // all 32-bit numbers exactly.
                result.Value = value <= INT32_MAX ? Variant::FromLong(static_cast<int32_t>(value))
                                                  : Variant::FromDouble(static_cast<double>(value));
                break;
            }
            case VarTypeCode::I8:
                // 64-bit integers go into a Decimal, since a Double would lose digits above 2^53.
                result.Value = Variant::FromDecimal(Decimal::FromInt64(integer));
                break;
            case VarTypeCode::UI8:
                result.Value = Variant::FromDecimal(Decimal::FromParts(bits, 0, false));
                break;
            case VarTypeCode::R4: {
                const uint32_t word = static_cast<uint32_t>(bits);
                float value;
                std::memcpy(&value, &word, 4);
                result.Value = Variant::FromSingle(value);
                break;
            }
            case VarTypeCode::R8:
            case VarTypeCode::Date: {
                double value;
                std::memcpy(&value, &bits, 8);
                result.Value =
                    vt == VarTypeCode::Date ? Variant::FromDate(value) : Variant::FromDouble(value);
                break;
            }
            case VarTypeCode::Cy:
                // Currency is stored as a count of ten-thousandths: 15000 is 1.5.
                result.Value = Variant::FromCurrencyScaled(integer);
                break;
            case VarTypeCode::Bool:
                // True can be stored as -1 or as another number, so a bit set in the low word is
                // enough.
                result.Value = Variant::FromBoolean((bits & 0xFFFF) != 0);
                break;
            case VarTypeCode::Error:
                result.Value = Variant::FromError(static_cast<int32_t>(integer));
                break;
            case VarTypeCode::Dispatch:
            case VarTypeCode::Unknown:
                // An object constant has no value but Nothing. The flag is what
                // LibInfo::ResolveValue tests first.
                result.Nothing = true;
                break;
            default:
                // Null makes ResolveValue return an empty text, so a declaration shows no default
                // for such a type.
                result.Value = Variant::NullValue();
                break;  // no literal form
        }
        return result;
    }

    // Fills one type from its record of 0x64 bytes. Errors outside the alias and member parts are
    // not caught here and end the reading of the library.
    void ReadTypeInfo(int32_t offset, TypeInfo& type) {
        const ByteView base = segments_[kTypeInfoTable].Sub(offset, kTypeInfoSize);
        type.Kind = static_cast<TypeKind>(base.I32(0x00) & 0xF);
        if (static_cast<int>(type.Kind) > static_cast<int>(TypeKind::Union)) BadFormat("unknown type kind");
        const int32_t memberOffset = base.I32(0x04);
        const uint16_t funcCount = base.U16(0x18);
        const uint16_t varCount = base.U16(0x1A);
        const int32_t guid = base.I32(0x2C);
        type.TypeFlags = static_cast<uint16_t>(base.U32(0x30));
        type.Name = Name(base.I32(0x34));
        type.Description = String(base.I32(0x3C));
        const uint16_t implCount = base.U16(0x4C);
        const int32_t dataType1 = base.I32(0x54);
        if (guid >= 0) type.Guid = Guid(guid);

        // The field dataType1 changes its meaning with the kind: an offset into the reference
        // table for a class, a type reference for an interface, a type code for an alias.
        switch (type.Kind) {
            case TypeKind::CoClass: {
                const ByteView& refs = segments_[kReferences];
                int64_t at = dataType1;
                // The chain is as long as the class's interface count; a loop in it ends there.
                for (uint16_t i = 0; i < implCount && at >= 0; ++i) {
                    Charge(1);
                    type.ImplTypes.push_back({Href(refs.I32(at)), refs.I32(at + 4)});
                    at = refs.I32(at + 12);
                }
                break;
            }
            case TypeKind::Interface:
            case TypeKind::Dispatch:
                // An interface has at most one base, which is stored directly as a reference and
                // has no flags of its own.
                if (implCount > 0 && dataType1 != -1) type.ImplTypes.push_back({Href(dataType1), 0});
                break;
            case TypeKind::Alias:
                try {
                    type.AliasOf = Type(dataType1);
                } catch (const VBError&) {
                    type.AliasValid = false;
                }
                break;
            default:
                break;
        }
        const int32_t count = funcCount + varCount;
        // A type without members has no member block, so its offset must not be followed.
        if (count > 0) ReadMembers(memberOffset, funcCount, varCount, type);
    }

    // The member block: its length, the records, then the member ids, name offsets and record
    // offsets of all members.
    void ReadMembers(int32_t blockOffset, int32_t funcCount, int32_t varCount, TypeInfo& type) {
        const int32_t count = funcCount + varCount;
        int64_t tables = 0;
        int64_t records = 0;
        try {
            const int32_t length = file_.I32(blockOffset);
            records = static_cast<int64_t>(blockOffset) + 4;
            tables = records + length;
            file_.Require(tables, 12 * static_cast<int64_t>(count));
        } catch (const VBError&) {
            // Without its tables no member can be found. All are counted as skipped, and the type
            // stays in the library with an empty list.
            lib_.SkippedMembers += count;
            return;
        }
        // The lists are made at their length: a library's thousands of members moved each record
        // read, its texts and parameters, as the lists grew step by step. The room is counted
        // against a budget of its own, as large as the members': a hostile file's types may all
        // claim the same unreadable members, which would cost no member budget.
        if (roomBudget_ >= count) {
            // Reserving just saves moves. When this budget is used up, the lists still fill
            // correctly but grow step by step.
            roomBudget_ -= count;
            type.Funcs.reserve(static_cast<size_t>(funcCount));
            type.Vars.reserve(static_cast<size_t>(varCount));
        }
        for (int32_t i = 0; i < count; ++i) {
            // Each member costs at least one item, so a budget smaller than the number of members
            // left can't be enough.
            if (budget_ < count - i) {
                // What remains of the budget would not hold the rest: those members are left out.
                lib_.SkippedMembers += count - i;
                return;
            }
            const int32_t memberId = file_.I32(tables + 4 * i);
            const int32_t nameOffset = file_.I32(tables + 4 * (count + i));
            // Record offsets count from the first record, behind the block's length word.
            const int64_t record = records + file_.I32(tables + 4 * (2 * count + i));
            try {
                // Each member is read in its place in the list, and taken out again when its
                // record cannot be read.
                if (i < funcCount) {
                    const size_t before = type.Funcs.size();
                    FuncInfo& func = type.Funcs.emplace_back();
                    try {
                        ReadFunction(record, func);
                        func.MemberId = memberId;
                        // The second accessor of a property may leave its name to the first.
                        if (nameOffset == -1 && before > 0)
                            func.Name = type.Funcs[before - 1].Name;
                        else
                            func.Name = Name(nameOffset);
                    } catch (...) {
                        // The half-filled record must go before the error travels on. The outer
                        // handler counts a VBError and continues with the next member; other
                        // exceptions leave the reader.
                        type.Funcs.pop_back();
                        throw;
                    }
                } else {
                    VarInfo& var = type.Vars.emplace_back();
                    try {
                        ReadVariable(record, var);
                        var.MemberId = memberId;
                        var.Name = Name(nameOffset);
                    } catch (...) {
                        type.Vars.pop_back();
                        throw;
                    }
                }
            } catch (const VBError&) {
                // The loss is recorded, as the lists are now shorter than the counts in the type
                // info.
                ++lib_.SkippedMembers;
            }
        }
    }

    // Fills a member record made empty.
    void ReadFunction(int64_t record, FuncInfo& func) const {
        // The first word is the record's own length. Cutting the view to it keeps the reads below
        // from running into the next record.
        const ByteView rec = file_.Sub(record, file_.U16(record));
        const int32_t resultType = rec.I32(4);
        func.FuncFlags = static_cast<uint16_t>(rec.U32(8));
        const int32_t kinds = rec.I32(16);
        const int16_t argCount = rec.I16(20);
        func.OptionalCount = rec.I16(22);
        // Several values share this word: 0x100C holds function kind 4 in its low three bits,
        // invoke kind 1 in the next four, and the flag for a table of defaults.
        func.FuncKind = static_cast<uint8_t>(kinds & 7);
        func.InvokeKind = static_cast<uint8_t>((kinds >> 3) & 0xF);
        if (argCount < 0) BadFormat("negative parameter count");
        // Counted before the parameter list is made, so a false count can't claim the memory
        // first.
        Charge(1 + argCount);
        const bool hasDefaults = (kinds & 0x1000) != 0;
        // The parameters fill the end of the record with 12 bytes each, preceded by one word per
        // parameter if there are defaults. For 64 bytes and two parameters with defaults, they
        // start at 40 and the defaults at 32.
        const int64_t paramBase = static_cast<int64_t>(rec.Size()) - 12 * argCount;
        const int64_t defaultBase = paramBase - (hasDefaults ? 4 * argCount : 0);
        // The fixed fields end at 24, after the count of optional parameters. A smaller base means
        // that the parameters would overlap them.
        if (defaultBase < 24) BadFormat("function record too short");
        // Optional fields follow while the record has room: help context, help string, ...
        if (defaultBase >= 32) func.Description = String(rec.I32(28));
        try {
            func.Result = Type(resultType);
        } catch (const VBError&) {
            func.ResultValid = false;
        }
        func.Params.resize(static_cast<size_t>(argCount));
        for (int16_t j = 0; j < argCount; ++j) {
            TypeLibParam& param = func.Params[j];
            const int64_t at = paramBase + 12 * j;
            param.Name = Name(rec.I32(at + 4));
            param.Flags = rec.U32(at + 8);
            try {
                param.Type = Type(rec.I32(at));
            } catch (const VBError&) {
                param.TypeValid = false;
            }
            // The default counts when both the record and the parameter announce it. In the other
            // cases, and when the value can't be read, the flag is cleared, so a set flag means
            // that Default was filled.
            if (hasDefaults && (param.Flags & TypeLibFlags::ParamHasDefault)) {
                try {
                    param.Default = Value(rec.I32(defaultBase + 4 * j));
                } catch (const VBError&) {
                    param.Flags &= ~TypeLibFlags::ParamHasDefault;
                }
            } else {
                param.Flags &= ~TypeLibFlags::ParamHasDefault;
            }
        }
    }

    // Fills an emptied record for a field, an enum member or a constant. A bad type is marked and
    // the variable kept, while an unreadable constant throws and drops the variable.
    void ReadVariable(int64_t record, VarInfo& var) const {
        const ByteView rec = file_.Sub(record, file_.U16(record));
        Charge(1);
        const int32_t dataType = rec.I32(4);
        var.VarFlags = static_cast<uint16_t>(rec.U32(8));
        var.VarKind = rec.U16(12);
        const int32_t value = rec.I32(16);
        // The help string at 24 exists just in records of 28 bytes or more.
        if (rec.Size() >= 28) var.Description = String(rec.I32(24));
        try {
            var.Type = Type(dataType);
        } catch (const VBError&) {
            var.TypeValid = false;
        }
        // Kind 2 is a constant. For the other kinds the word at 16 is no value and is left alone.
        if (var.VarKind == 2) var.Value = Value(value);
    }

    ByteView file_;
    TypeLibrary& lib_;
    ByteView segments_[kSegmentCount];
    std::unordered_map<int32_t, int32_t> typeIndexByOffset_;
    // Must be declared before roomBudget_, which the constructor copies from it: members are
    // initialised in the order of their declaration.
    mutable int64_t budget_;
    int64_t roomBudget_;
    bool singleByte_ = false;
    // Filled by the constructor and valid just while singleByte_ is set.
    char16_t units_[256] = {};
};

}  // namespace

// Tests the signature alone, so a true answer does not promise that Read will succeed: a file cut
// off after eight bytes passes here and fails in Run.
bool IsMSFT(std::string_view bytes) {
    ByteView file(bytes);
    return file.Contains(0, 8) && file.U32(0) == kMagic;
}

// Expects an empty library, as imports are appended to what it holds. If a VBError comes out, the
// library keeps the parts read until then.
void Read(std::string_view bytes, TypeLibrary& library) {
    Reader(bytes, library).Run();
}

}  // namespace codrovan::MSFTReader
