#pragma once
// What the module and procedure tables need of subsystems built elsewhere (name resolution,
// member lookup). They belong to the analysis: the assembly wires them into each analysis context
// it makes, and tests wire small fakes into their fresh context. A context that nobody wired
// answers an internal fault (InternalFault), never a neutral 0 that would leave the tables quietly wrong.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {

// The namespace table of name resolution.
class INamespaceRegistry {
  public:
    virtual ~INamespaceRegistry() = default;
    // Enters the qualified name (with the root namespace) of a namespace module into the
    // namespace table with the physical module as a declaring place; returns the entry, 0 when
    // the name is empty.
    virtual int32_t RegisterNamespaceModule(int32_t vbModuleNr) = 0;
    // The namespace's own name (the last part of its qualified name); empty for an unknown number.
    virtual std::u16string GetName(int32_t /*namespaceNr*/) const { return {}; }
};

// Member lookup of the semantic rules.
class IMemberFind {
  public:
    virtual ~IMemberFind() = default;
    // Kind code of a member of that name, in any letter case, found in the logical module and
    // accessible from the context physical module (0: the module's own main module), its number in
    // nr; 0 when none.
    virtual int32_t FindAccessibleMember(int32_t logModuleNr, std::u16string_view name, int32_t& nr,
                                         int32_t contextVBModuleNr, bool flag) = 0;
};

// The built-in table of Windows API declarations of the library readers.
class IAPIDeclarations {
  public:
    virtual ~IAPIDeclarations() = default;
    // The Declare statement the table holds for a DLL export; empty when none.
    virtual std::u16string GetDeclaration(int32_t procNr) = 0;
};

struct FileRecord;

// The reader of what a binary file tells about itself (version resource, image data).
class IBinaryFileReader {
  public:
    virtual ~IBinaryFileReader() = default;
    // Sets the version texts and image data of a library or other binary file that exists.
    virtual void ReadBinaryInfo(FileRecord& file) = 0;
};

// The services of one analysis context (a part of it); the caller keeps the objects alive while
// the context lives.
struct DatabaseWiring {
    INamespaceRegistry* NamespaceRegistry = nullptr;
    IMemberFind* MemberFind = nullptr;
    IAPIDeclarations* APIDeclarations = nullptr;
    IBinaryFileReader* BinaryFileReader = nullptr;
};

namespace DatabaseServices {
// The wiring of the current analysis context, to fill.
DatabaseWiring& Wiring();
// The services wired into the current context; an internal fault (InternalFault) when none is.
INamespaceRegistry& NamespaceRegistry();
IMemberFind& MemberFind();
IAPIDeclarations& APIDeclarations();
IBinaryFileReader& BinaryFileReader();
}  // namespace DatabaseServices

}  // namespace codrovan
