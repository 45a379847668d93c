#pragma once
// The assembly reader: loads a .NET assembly from a file, or from the framework assembly store
// by its full display name, its name alone or its name, version and key token, and describes
// what other code can use of it (its public and protected types, enums, fields and members) as
// Visual Basic declares them: kinds and scopes as codes, type names, parameter lists ("ByVal x
// As Integer, Optional ByRef y As String = "a"") and Implements lists as the parameter parser of
// the analysis reads them. Everything is read from the assembly's metadata (CliMetadata); a
// damaged file loads as nothing, or opens with what could be read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/Tables.h"

namespace codrovan {

class CliMetadata;
class MappedFile;

enum class AsmoryTypeKind : int32_t { Module = 0, Class = 1, Structure = 2, Interface = 3 };

enum class AsmoryMemberKind : int32_t {
    Sub = 0,
    Function = 1,
    Property = 2,
    PropertyGet = 3,
    PropertySet = 4,
    Event = 5,
    Constructor = 6,
    Operator = 7,
};

// Bits of AsmoryMember::Flags.
namespace AsmoryMemberFlags {
enum : int32_t {
    Overrides = 1,
    Overridable = 2,
    NotOverridable = 4,
    MustOverride = 8,
    Overloads = 16,
    Shadows = 32,
    Shared = 64,
    Default = 128,
    ReadOnly = 256,
    WriteOnly = 512,
    Extension = 1024,
};
}  // namespace AsmoryMemberFlags

// Bits of AsmoryField::Attributes.
namespace AsmoryFieldAttributes {
enum : int32_t { ReadOnly = 1 };
}  // namespace AsmoryFieldAttributes

struct AsmoryEnumMember {
    std::u16string Name;
    std::u16string Value;
};

struct AsmoryEnum {
    std::u16string UnderlyingType;
    // The dotted name with the namespace; an enum nested in a type: its own name only.
    std::u16string FullName;
    ScopeLevel Scope = ScopeLevel::Public;
    std::u16string GUID;
    std::vector<AsmoryEnumMember> Members;

    const std::vector<AsmoryEnumMember>& GetMembers() const { return Members; }
};

struct AsmoryField {
    std::u16string TypeName;
    int32_t Attributes = 0;
    bool IsConstant = false;
    std::u16string Name;
    ScopeLevel Scope = ScopeLevel::Public;
    std::u16string Value;  // the value of a constant as a literal
};

struct AsmoryMember {
    std::u16string Documentation;
    int32_t Flags = 0;
    std::u16string Implements;  // "Interface.Member" names, comma-separated
    // Operators carry their Visual Basic names ("+", "Widening CType"), constructors "New".
    std::u16string Name;
    std::u16string Parameters;  // the parameter list without parentheses
    std::u16string ReturnType;
    ScopeLevel Scope = ScopeLevel::Public;
    AsmoryMemberKind Kind = AsmoryMemberKind::Sub;
    std::u16string GenericParameters;  // "T, U"; empty when not generic
};

struct AsmoryType {
    std::u16string Documentation;
    std::u16string GUID;
    std::u16string Implements;  // implemented interfaces, comma-separated
    // The base class of a class; the inherited interfaces of an interface.
    std::u16string BaseType;
    // The dotted name with the namespace; a nested type: its own name only.
    std::u16string FullName;
    ScopeLevel Scope = ScopeLevel::Public;
    AsmoryTypeKind Kind = AsmoryTypeKind::Class;
    std::u16string GenericParameters;
    std::vector<AsmoryEnum> Enums;
    std::vector<AsmoryField> Fields;
    std::vector<AsmoryType> NestedTypes;
    std::vector<AsmoryMember> Members;

    const std::vector<AsmoryEnum>& GetEnums() const { return Enums; }
    const std::vector<AsmoryField>& GetFields() const { return Fields; }
    const std::vector<AsmoryType>& GetNestedTypes() const { return NestedTypes; }
    const std::vector<AsmoryMember>& GetMembers() const { return Members; }
};

class AsmoryAssembly {
  public:
    struct Identity {
        std::u16string Name;
        std::u16string Version;         // "4.0.0.0"
        std::u16string Culture;         // "neutral" when none
        std::u16string PublicKeyToken;  // 16 lower-case hexadecimal digits; empty when unsigned
        std::u16string RuntimeVersion;  // "v4.0.30319"
        std::u16string Location;        // the file
    };
    struct Contents {
        std::vector<AsmoryType> Types;
        std::vector<AsmoryEnum> Enums;
        // When only the types a project needs were read: every namespace of the assembly's
        // visible types, so that the project's Imports of them still find them.
        std::vector<std::u16string> Namespaces;
    };

    // An assembly given by its parts (a stand-in for tests): Open succeeds when contents are given.
    AsmoryAssembly(Identity identity, std::optional<Contents> contents);
    ~AsmoryAssembly();
    AsmoryAssembly(const AsmoryAssembly&) = delete;
    AsmoryAssembly& operator=(const AsmoryAssembly&) = delete;

    const std::u16string& RuntimeVersion() const { return identity_.RuntimeVersion; }
    const std::u16string& Culture() const { return identity_.Culture; }
    const std::u16string& Location() const { return identity_.Location; }
    const std::u16string& Name() const { return identity_.Name; }
    const std::u16string& PublicKeyToken() const { return identity_.PublicKeyToken; }
    const std::u16string& Version() const { return identity_.Version; }
    // The lower version a reference asked for when the store served a newer one of the framework
    // (unification), and the version served; empty when it is the version asked for.
    const std::u16string& UnifiedFrom() const { return unifiedFrom_; }
    const std::u16string& ServedVersion() const { return servedVersion_; }
    void SetUnified(std::u16string asked, std::u16string served) {
        unifiedFrom_ = std::move(asked);
        servedVersion_ = std::move(served);
    }
    // The enums and types at assembly level, in the order of their namespaces; empty before Open.
    const std::vector<AsmoryEnum>& GetEnums() const;
    const std::vector<AsmoryType>& GetTypes() const;
    const std::vector<std::u16string>& GetNamespaces() const;
    // The metadata of an assembly read from its file, until Close; nothing for one given by parts.
    const CliMetadata* Metadata() const { return metadata_.get(); }
    // Releases the file's bytes and what Open read.
    void Close();
    // Reads the types and enums; False when the metadata cannot be walked. The two arguments are
    // reserved and passed as 0.
    bool Open(int32_t reserved1, int32_t reserved2);

    // Reads an assembly from the bytes of its file; nothing when they hold no assembly manifest.
    static std::unique_ptr<AsmoryAssembly> FromBytes(std::string bytes, std::u16string location);
    // The same of a file mapped: the locator asks many files for their identity, which is in the
    // manifest, so only the pages of the headers and the tables asked for are read.
    static std::unique_ptr<AsmoryAssembly> FromFile(std::unique_ptr<MappedFile> file,
                                                    std::u16string location);

  private:
    AsmoryAssembly() = default;
    static std::unique_ptr<AsmoryAssembly> Identified(std::unique_ptr<AsmoryAssembly> assembly,
                                                      std::string_view bytes, std::u16string location);
    Identity identity_;
    std::u16string unifiedFrom_, servedVersion_;
    std::string bytes_;
    std::unique_ptr<MappedFile> mapped_;
    std::unique_ptr<CliMetadata> metadata_;
    std::optional<Contents> contents_;
    bool opened_ = false;
};

class AsmoryReader {
  public:
    // The newest version of an assembly of the store by its name alone.
    std::unique_ptr<AsmoryAssembly> LoadByPartialName(std::u16string_view name);
    // An assembly of the store by its display name ("System.Xml, Version=2.0.0.0,
    // Culture=neutral, PublicKeyToken=b77a5c561934e089"; the parts after the name are optional).
    std::unique_ptr<AsmoryAssembly> LoadByFullName(std::u16string_view fullName);
    std::unique_ptr<AsmoryAssembly> LoadFromFile(std::u16string_view path);
    std::unique_ptr<AsmoryAssembly> LoadAssemblySpecific(std::u16string_view name,
                                                         std::u16string_view version,
                                                         std::u16string_view culture,
                                                         std::u16string_view publicKeyToken);

    // Files larger than this are not read as assemblies.
    static constexpr int64_t kMaxFileSize = 512ll << 20;
};

}  // namespace codrovan
