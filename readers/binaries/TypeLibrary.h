#pragma once
// The contents of one COM type library, read from a type library file: the MSFT format that
// current compilers write, the older SLTG format, or either inside the TYPELIB resource of a DLL,
// OCX or EXE (PE32 or PE32+). The whole library is read at once; the readers check every offset
// and count of the file, so a damaged file raises VBError or gives the members that could be
// read, never a read outside the file.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tables/language/Variant.h"

namespace codrovan {

struct TypeLibGuid {
    std::array<uint8_t, 16> Bytes{};

    bool IsNull() const;
    // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper-case hexadecimal.
    std::u16string Text() const;
    // Parses the braced text form (case-insensitive); false when it is none.
    static bool Parse(std::u16string_view text, TypeLibGuid& guid);
    friend bool operator==(const TypeLibGuid& a, const TypeLibGuid& b) { return a.Bytes == b.Bytes; }
};

// TYPEKIND.
enum class TypeKind : int {
    Enum = 0,
    Record = 1,
    Module = 2,
    Interface = 3,
    Dispatch = 4,
    CoClass = 5,
    Alias = 6,
    Union = 7,
};

// The COM variant type codes the readers meet.
namespace VarTypeCode {
inline constexpr uint16_t Empty = 0, Null = 1, I2 = 2, I4 = 3, R4 = 4, R8 = 5, Cy = 6, Date = 7, BStr = 8,
                          Dispatch = 9, Error = 10, Bool = 11, Variant = 12, Unknown = 13, Decimal = 14,
                          I1 = 16, UI1 = 17, UI2 = 18, UI4 = 19, I8 = 20, UI8 = 21, Int = 22, UInt = 23,
                          Void = 24, HResult = 25, Ptr = 26, SafeArray = 27, CArray = 28, UserDefined = 29,
                          LPStr = 30, LPWStr = 31;
}

// Flags of types, functions, variables, parameters and implemented interfaces (the COM values).
namespace TypeLibFlags {
inline constexpr uint16_t TypeAppObject = 0x1, TypeHidden = 0x10, TypeDual = 0x40, TypeRestricted = 0x200;
inline constexpr uint16_t FuncRestricted = 0x1, FuncSource = 0x2, FuncHidden = 0x40;
inline constexpr uint16_t VarReadOnly = 0x1, VarRestricted = 0x80;
inline constexpr uint32_t ParamIn = 0x1, ParamOut = 0x2, ParamLcid = 0x4, ParamRetval = 0x8,
                          ParamOptional = 0x10, ParamHasDefault = 0x20;
inline constexpr int32_t ImplDefault = 0x1, ImplSource = 0x2, ImplRestricted = 0x4;
}  // namespace TypeLibFlags

// A named type that a member uses: one of this library's types, or one of its imported types.
struct TypeRef {
    enum class Kind { None, Local, Imported };
    Kind RefKind = Kind::None;
    int32_t Index = -1;  // into Types or ImportedTypes
};

struct ArrayBound {
    int32_t Lower = 0;
    uint32_t Elements = 0;
};

// A type as a member, parameter or alias uses it, with its pointer levels counted and its array
// forms folded into flags: the way a VB declaration sees it.
struct TypeDesc {
    uint16_t VarType = VarTypeCode::Empty;  // the element's code; UserDefined for a named type
    int PointerLevel = 0;
    bool SafeArray = false;   // SAFEARRAY(...)
    bool FixedArray = false;  // a C array with the bounds below
    std::vector<ArrayBound> Bounds;
    TypeRef Ref;  // the named type when VarType is UserDefined
};

// A constant value or a parameter's default. Object defaults are "Nothing".
struct ConstValue {
    Variant Value;
    bool Nothing = false;
};

struct TypeLibParam {
    std::u16string Name;
    TypeDesc Type;
    bool TypeValid = true;  // false when the file's descriptor of the type could not be read
    uint32_t Flags = 0;
    ConstValue Default;  // when Flags has ParamHasDefault
};

struct FuncInfo {
    int32_t MemberId = 0;
    std::u16string Name;
    std::u16string Description;
    uint16_t FuncFlags = 0;
    uint8_t FuncKind = 0;
    uint8_t InvokeKind = 1;  // 1 function, 2 property get, 4 property put, 8 property put by reference
    TypeDesc Result;
    bool ResultValid = true;
    std::vector<TypeLibParam> Params;
    int16_t OptionalCount = 0;  // -1: the last parameter is a parameter array
};

struct VarInfo {
    int32_t MemberId = 0;
    std::u16string Name;
    std::u16string Description;
    uint16_t VarFlags = 0;
    uint16_t VarKind = 0;  // 0 per instance, 1 static, 2 constant, 3 dispatch
    TypeDesc Type;
    bool TypeValid = true;
    ConstValue Value;  // of a constant
};

struct ImplType {
    TypeRef Ref;
    int32_t Flags = 0;
};

struct TypeInfo {
    TypeKind Kind = TypeKind::Record;
    std::u16string Name;
    std::u16string Description;
    TypeLibGuid Guid;
    uint16_t TypeFlags = 0;
    std::vector<FuncInfo> Funcs;
    std::vector<VarInfo> Vars;
    // A class's implemented interfaces; an interface's base interface.
    std::vector<ImplType> ImplTypes;
    TypeDesc AliasOf;  // of an alias
    bool AliasValid = true;
};

struct ImportedLibrary {
    TypeLibGuid Guid;
    uint32_t Lcid = 0;
    uint16_t MajorVersion = 0;
    uint16_t MinorVersion = 0;
    std::u16string FileName;  // as the library recorded it
};

struct ImportedType {
    int32_t Library = -1;  // into ImportedLibraries
    TypeKind Kind = TypeKind::Interface;
    bool ByGuid = true;  // found by Guid, else by its number Index in that library
    TypeLibGuid Guid;
    int32_t Index = -1;
};

class TypeLibrary {
  public:
    std::u16string Name;
    std::u16string Description;
    std::u16string HelpFile;
    TypeLibGuid Guid;
    uint32_t Lcid = 0;
    uint16_t MajorVersion = 0;
    uint16_t MinorVersion = 0;
    int SysKind = 0;
    uint16_t LibFlags = 0;
    std::vector<TypeInfo> Types;
    std::vector<ImportedLibrary> ImportedLibraries;
    std::vector<ImportedType> ImportedTypes;
    // Members that could not be read (damaged records); they are left out of Types.
    int32_t SkippedMembers = 0;

    // Reads a library from the bytes of a type library file or of a PE file holding one as
    // TYPELIB resource number `resource` (1 unless the reference names another). Throws VBError:
    // 321 for bytes that hold no type library, 62 for a pointer past the end of the bytes, 7 when
    // the file claims more items than it could hold.
    static TypeLibrary Read(std::string_view bytes, uint16_t resource = 1);
    // True when the bytes are a type library of either format (not a PE file).
    static bool IsTypeLibraryData(std::string_view bytes);

    // The number of the type of that name (case-insensitive, as COM compares names); -1 if none.
    int32_t FindType(std::u16string_view name) const;
    int32_t FindTypeByGuid(const TypeLibGuid& guid) const;
};

}  // namespace codrovan
