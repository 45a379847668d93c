#pragma once
// Phase 1 of a DLL that analysed code calls through Declare statements (or DllImport in VB.NET):
// the DLL becomes a library module with one procedure per exported function, each Declare of the
// DLL is linked to the export it calls, and the exports no Declare calls keep the liveness state
// "Not declared". The driver runs it after all other phase-1 readers for every declared library
// when DLL files are to be analysed.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "phase1/Phase1.h"
#include "readers/binaries/PEInfo.h"

namespace codrovan {

class Phase1PE : public Phase1 {
  public:
    // Builds the pseudo-code of a library module for the code views (stored in the module's
    // entry); empty while no code view takes it.
    using HypertextBuilder = std::function<void(int32_t vbModuleNr)>;

    explicit Phase1PE(HypertextBuilder buildHypertext = {});

    // Reads the DLL of file fileNr. A DLL that cannot be read is skipped without a message.
    void Analyze(int32_t fileNr) override;

    // The driver's hook: phase 1 of the declared library fileNr with a new Phase1PE.
    static void AnalyzeDeclaredLibrary(int32_t fileNr, HypertextBuilder buildHypertext = {});

    // Liveness states of an export: called by a Declare, and called by none.
    static constexpr int32_t kDeclaredExport = 10;
    static constexpr int32_t kUndeclaredExport = 11;

  private:
    void AddExports(const PEInfo& image);
    // Adds export i of the list (one without a name only when forced); its procedure number, 0
    // when nothing was added.
    int32_t AddExport(size_t index, bool forced);
    void LinkDeclares();
    int32_t FindExportByOrdinal(int64_t ordinal);

    HypertextBuilder buildHypertext_;
    int32_t fileNr_ = 0;
    int32_t libModuleNr_ = 0;
    std::vector<PEInfo::ExportText> exports_;
    int32_t firstExportProcNr_ = 0;
    // The first export procedure of each name (lower case) and ordinal.
    std::unordered_map<std::u16string, int32_t> procByName_;
    std::unordered_map<int64_t, int32_t> procByOrdinal_;
    // The first entry of the export list of each ordinal.
    std::unordered_map<int64_t, size_t> listIndexByOrdinal_;
};

}  // namespace codrovan
