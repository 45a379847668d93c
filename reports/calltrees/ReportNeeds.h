#pragma once
// The need report: what a chosen piece of code needs from the rest of the analysed system (the
// procedures, module-level variables and constants, types, enums and aliases, and modules it uses,
// directly or through what it uses), so that the user knows what must come along when the code is
// reused. The selection is a keyed tree whose leaf nodes ("File", "Modu" or "Proc" and a number)
// are the chosen files, modules and procedures.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace codrovan {

class KeyedTree;
class Phase2;

class ReportNeeds {
  public:
    // Sized from the tables: create it after the analysis.
    ReportNeeds();
    ~ReportNeeds();

    // True when the tree has a node; otherwise the information message and False.
    bool CanStart(const KeyedTree& selected);
    // Marks what the selection needs and writes the "Need report"; False (and no report) when the
    // selection is empty.
    bool Start(const KeyedTree& selected);

    // The access code of access bits: "r ", " w", "rw", else "--".
    static std::u16string AccessCode(int32_t bits);
    // The access bits a reference of the kind gives its target: 1 read, 2 written, 3 both.
    static int32_t AccessBits(int32_t referenceKind);

    // The marks after Start, for tests.
    bool ProcedureNeeded(int32_t procNr) const { return procNeeded_[static_cast<size_t>(procNr)]; }
    int32_t IdentAccess(int32_t identNr) const { return identAccess_[static_cast<size_t>(identNr)]; }
    // Reference entries read by the scans.
    int64_t EntriesScanned() const { return scanned_; }

  private:
    bool IsSelected(int32_t nr, int32_t kind) const;
    bool MarkReferences(int32_t fileNr, int32_t firstLine, int32_t lastLine);
    bool ScanEntries(int32_t firstXRef, int32_t lastXRef, int32_t firstLine, int32_t lastLine);
    bool MarkProcedure(int32_t procNr);
    void ResolveValues();
    void PropagateTypes();
    bool MarkModules();
    void ClearMarks();
    void DropWholeModules();
    void MarkSelectedProcedures();
    void UnmarkSelection();
    void UnmarkModule(int32_t vbModuleNr, bool keepProcedures);
    void NeedType(int32_t typeRefKind, int32_t typeRefNr);
    void NeedFieldTypes(int32_t structNr);
    void TargetResolved(int32_t destType, int32_t destNr);
    bool SetEntryNeeded(int32_t structNr, int32_t entryNr);
    void WriteReport() const;

    const KeyedTree* selected_ = nullptr;
    std::vector<bool> procNeeded_;
    std::vector<uint8_t> identAccess_;
    std::vector<bool> structNeeded_;
    std::vector<uint16_t> moduleBits_;
    std::vector<std::vector<bool>> entryNeeded_;
    std::vector<bool> hasNeededEntries_;
    std::vector<std::vector<bool>> entryResolved_;
    std::vector<int32_t> logModuleNeeds_;
    std::vector<bool> valueResolved_;
    bool changed_ = false;
    // Procedures marked but whose lines are not scanned yet: the work list that stands in for
    // recursion along call chains.
    std::vector<int32_t> pending_;
    // The procedures and nested modules of each physical module, gathered once.
    std::vector<std::vector<int32_t>> moduleProcs_;
    std::vector<std::vector<int32_t>> nestedModules_;
    std::unique_ptr<Phase2> phase2_;
    int64_t scanned_ = 0;
};

}  // namespace codrovan
