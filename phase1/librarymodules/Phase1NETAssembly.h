#pragma once
// Phase 1 of a .NET assembly: the assembly reader loads the file of a file entry with the
// assembly flag, and its namespaces, types, enums, fields and members enter the analysis tables
// as library content (liveness state 10, events 20), so that phase 2 resolves names to them and
// dead-code detection never reports them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "phase1/Phase1.h"
#include "readers/binaries/Asmory.h"
#include "readers/binaries/LibraryPhase1Services.h"
#include "tables/LocalIdentMod.h"

namespace codrovan {

// What every member asks again of texts that many members share: the parameters of each
// parameter list read, and the modifier letters and keywords of each kind of declaration (by the
// member's kind, scope, flags and conversion, of which the letters and the procedure's kind are
// made). Neither depends on the assembly (a list is read again for another version), so the
// assemblies of one analysis, whose members repeat each other's lists, share them.
struct Phase1NETAssemblyTexts {
    struct DeclarationKind {
        std::u16string letters, keywords;
        bool keywordsMade = false;
    };
    LocalIdentMod::ParameterLists parameterLists;
    std::unordered_map<uint32_t, DeclarationKind> declarationKinds;
};

struct Phase1NETAssemblyServices : LibraryPhase1Services {
    // Loads the assembly of a file; empty: the assembly reader's LoadFromFile.
    std::function<std::unique_ptr<AsmoryAssembly>(std::u16string_view path)> LoadFromFile;
    // The texts kept for the analysis's assemblies, outliving the reader; null: the reader's own.
    Phase1NETAssemblyTexts* SharedTexts = nullptr;
};

class Phase1NETAssembly : public Phase1 {
  public:
    // Throws an InternalFault when the stop flag or the yield is not given.
    explicit Phase1NETAssembly(Phase1NETAssemblyServices services);
    // Not copied: the reader may point at its own texts.
    Phase1NETAssembly(const Phase1NETAssembly&) = delete;
    Phase1NETAssembly& operator=(const Phase1NETAssembly&) = delete;

    // Reads the assembly file of file entry fileNr into the tables; True when its types and
    // enums were read.
    bool ReadAssembly(int32_t fileNr);
    void Analyze(int32_t fileNr) override { ReadAssembly(fileNr); }

    // The liveness states of library content.
    static constexpr int32_t kLibraryState = 10;
    static constexpr int32_t kLibraryEventState = 20;

  private:
    void EnterNamespace(std::u16string_view ns, bool lookForExisting);
    void LeaveNamespace();
    void Push(int32_t vbModuleNr);
    void Pop();
    void ReadType(const AsmoryType& type);
    void ReadEnums(const std::vector<AsmoryEnum>& enums, bool withNamespaces);
    void ReadEnum(const AsmoryEnum& e, bool withNamespaces);
    void ReadField(const AsmoryField& field);
    void ReadMember(const AsmoryMember& member);

    Phase1NETAssemblyServices services_;
    int32_t fileNr_ = 0;
    int32_t container_ = 0;
    int32_t assemblyModule_ = 0;
    std::u16string namespace_;
    std::vector<int32_t> stack_;
    size_t top_ = 0;
    // The last module of each namespace chain of this assembly, by its lower-cased dotted name.
    std::unordered_map<std::u16string, int32_t> chains_;
    // The shared texts read, or this reader's own when none are given.
    Phase1NETAssemblyTexts ownTexts_;
    Phase1NETAssemblyTexts* texts_ = &ownTexts_;
    // The buffers of the member in hand: its header for AddProcedure and its declaration (the
    // procedure keeps a compact copy of it).
    std::u16string header_, declaration_;
};

}  // namespace codrovan
