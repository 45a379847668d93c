#pragma once
// The Namespace table: one entry per .NET namespace, however many files and projects declare it,
// with its qualified and short name, its parent namespace and the places that declare it. A
// project's root namespace and every namespace block of the code enter it; the name lookup and
// the extension-method search ask which namespaces a place of the code lies in.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/Services.h"
#include "tables/Tables.h"

namespace codrovan {

// One declaration of a namespace: Kind 11 with Nr a namespace block (VBModule), or Kind 0 with
// Nr 0 for a part of a project's root namespace.
struct NamespacePlace {
    int32_t Kind = 0;
    int32_t Nr = 0;
    bool operator==(const NamespacePlace&) const = default;
};

struct NamespaceRecord {
    // The full dotted name, root namespace included, as a number of the table's dotted names
    // (NamespaceModule::QualifiedName spells it): nested namespaces would otherwise hold names
    // whose length grows with their depth, once per level.
    int32_t QualifiedNameNr = 0;
    std::u16string Name;  // the last part, as first written
    std::vector<NamespacePlace> Places;
    int32_t Parent = 0;  // the enclosing namespace, 0 at the top
    int32_t PlaceCount() const { return static_cast<int32_t>(Places.size()); }
};

// One part of a dotted name: the number of the name before it (0 at the start) and the part as
// first written.
struct DottedNamePart {
    int32_t Before = 0;
    std::u16string Part;
};

// The table with its index of qualified names. A dotted name is a number: that of its last part,
// each part numbered within the name before it, letter case ignored; equal names, equal numbers.
class NamespaceTable : public Table<NamespaceRecord> {
  public:
    NamespaceTable() : Table<NamespaceRecord>("Namespace", 0) {}
    void Reset() override {
        Table<NamespaceRecord>::Reset();
        Index.clear();
        PartNumbers.clear();
        Parts.clear();
        NameOfVBModule.clear();
        RootNameOfProj.clear();
        PartSteps = 0;
    }
    // Dotted-name number → the first namespace of that name.
    std::unordered_map<int32_t, int32_t> Index;
    // (number of the name before, lower-cased part) → number of the longer name.
    std::unordered_map<std::u16string, int32_t> PartNumbers;
    std::vector<DottedNamePart> Parts;  // by dotted-name number less one
    // The qualified-name number of each physical module and of each project's root namespace,
    // plus one; 0 while not numbered yet.
    std::vector<int32_t> NameOfVBModule;
    std::vector<int32_t> RootNameOfProj;
    // Parts numbered or looked up since the table was emptied: the work of naming, which tests bound.
    int64_t PartSteps = 0;
};

NamespaceTable& Namespaces();

namespace NamespaceModule {

inline constexpr int32_t kPlaceRootNamespace = 0;
inline constexpr int32_t kPlaceVBModule = 11;

// Empties the table; part of clearing an analysis.
void Reset();

// The namespace table as the physical-module adder reaches it: the assembly wires TheRegistry()
// into each analysis context (DatabaseWiring), so that every namespace block is entered when its
// module is added.
class Registry : public INamespaceRegistry {
  public:
    int32_t RegisterNamespaceModule(int32_t vbModuleNr) override;
    std::u16string GetName(int32_t namespaceNr) const override;
};
Registry& TheRegistry();

// Enters the parts of a .NET project's root namespace (A, A.B, A.B.C) and stores the complete
// one as the project's RootNamespaceNr. Nothing for a classic project or an empty root namespace.
void AddRootNamespace(int32_t projNr);
// Registers a namespace block and returns its namespace number; 0 for the nameless global
// namespace of VB 2012 and later code.
int32_t AddModuleNamespace(int32_t vbModuleNr);
// Adds a place to the namespace of that qualified name, making the namespace when it is new.
int32_t AddNamespacePlace(std::u16string_view qualifiedName, std::u16string_view name, int32_t kind,
                          int32_t nr);
// Appends a new entry with one place and no parent.
int32_t AddNamespace(std::u16string_view qualifiedName, std::u16string_view name, int32_t kind, int32_t nr);
// The namespace of that qualified name (letter case ignored), 0 when none.
int32_t FindNamespace(std::u16string_view qualifiedName);
// The full dotted name of a namespace, root namespace included; empty for none.
std::u16string QualifiedName(int32_t namespaceNr);
// The namespaces a declaration placed in that module of that file lies in, for the name lookup;
// no list when there are none.
std::optional<std::vector<int32_t>> GetNamespaces(int32_t fileNr, int32_t vbModuleNr);
// The one namespace of a place, for the extension-method search; 0 for none.
int32_t GetNamespaceNr(int32_t fileNr, int32_t vbModuleNr);

}  // namespace NamespaceModule
}  // namespace codrovan
