#pragma once
// The analysis driver: phase 1 over the file table, the named steps between the phases, and
// emptying the analysis tables. Each long routine runs as a list of named steps; an error in a
// step shows the analysis error box (Abort, Retry, Ignore) naming the phase and the step.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/QuilGauge.h"

namespace codrovan {

class ProblemStore;

// The reader phase 1 hands a file to.
enum class Phase1ReaderKind : int32_t { None = 0, Original = 1, Net = 2, COM = 3, NETAssembly = 4 };

// Resolution of type names at a location, as phase 2 offers it.
class TypeNameResolver {
  public:
    virtual ~TypeNameResolver() = default;
    // Location kind 0 project (location -projNr), 1 file, 2 physical module. resultKind receives
    // 1 for a logical module, 2 for a structure, 4 for a namespace; returns the number, 0 none.
    virtual int32_t ResolveTypename(std::u16string_view name, int32_t locationKind, int32_t location,
                                    int32_t vbVersion, bool dataTypeRequired, int32_t& resultKind) = 0;
};

// The two steps of the driver that tests watch or make fail where nothing real could: which name
// lookup builds run (final or not) shows nowhere but in the builds themselves, and emptying the
// tables fails in no real way, yet its error box must work. The analysis assembly
// (InstallAnalysisServices) installs the program's build; a missing one is an internal fault (InternalFault)
// that the error box of the step shows. Everything else the driver calls directly (the readers,
// the phase-2 walk, the flow review, dead code and the problem detection of the assembly among
// them); what the window is told (status text, yields) goes through the run's AnalysisProgress.
struct DriverServices {
    // Builds the name lookup table of phase 2 between the phases (final or not).
    std::function<void(bool final)> SetPhase2LookUp;

    // What phase 1 tells the project tree: a source file was read (its icon and folder may have
    // changed), a file is done (its branch), a file joined the table after the tree was built (a
    // DLL that a Declare names), and the overloaded procedures are marked (their texts).
    std::function<void(int32_t fileNr)> UpdateFileImage;
    std::function<void(int32_t fileNr)> BuildFileBranch;
    std::function<void(int32_t fileNr)> AddFile;
    std::function<void()> UpdatePhase1;

    // Called before each step of ClearMemory with its text (lets tests make a step fail).
    std::function<void(std::u16string_view step)> BeforeClearStep;
};

// The driver's services, the same code for every analysis and holding none of its state: the
// analysis assembly installs them for the process (they outlive the context that each analysis
// renews), and CheckRequiredServices answers an internal fault (InternalFault) for one that nobody installed.
DriverServices& DriverServicesOf();

// The project tree that phase 1 keeps up to date (the main window's tree pane). The host that
// starts an analysis gives it (AnalysisHost::Tree); the start keeps it in the analysis context for
// the run, and the assembly's DriverServices forward to it. A run without a tree (the probe, the
// tests that watch no tree) gives none, and phase 1 then shows its files in no tree.
class AnalysisTree {
  public:
    virtual ~AnalysisTree() = default;
    virtual void UpdateFileImage(int32_t fileNr) = 0;
    virtual void BuildFileBranch(int32_t fileNr) = 0;
    virtual void AddFile(int32_t fileNr) = 0;
    virtual void Update_Phase1() = 0;
};

// The tree of the analysis in the current analysis context, as its start put it there; nullptr
// when the analysis has none.
AnalysisTree* RunTree();
// Gives the analysis in the current context its tree (nullptr: none) and returns the one before.
AnalysisTree* SetRunTree(AnalysisTree* tree);

namespace ANALYSIS2 {

// Throws the internal fault (InternalFault) that names the first required hook nobody installed.
void CheckRequiredServices();
// Phase 1 and the steps up to phase 2; sets AnalysisPhase to 1 when all ran without a stop.
void RunPhase1(QuilGauge* gauge);
// The per-file loop; False when a stop was requested.
bool RunPhase1Files(QuilGauge* gauge);
void QueueForPhase2(int32_t fileNr);
// The length of the text phase 2 reads in a file: 0 for a file without code or stored in binary form.
int32_t GetAnalyzableSize(int32_t fileNr);
// Phase 2 over the queue and the final steps; errors that the walk does not handle itself show
// the analysis error box (Abort, Retry, Ignore). Sets AnalysisPhase to 2 when all completed.
void RunPhase2(QuilGauge* gauge, int32_t gaugeStep);
// The file loop; False when a stop was requested.
bool RunPhase2Files(QuilGauge* gauge, int32_t gaugeStep);
// The final steps: references, flow review, callers, module links, dead code, metrics, problems.
// Sets AnalysisPhase 2 and AnalysisComplete when they ran without a stop.
void FinishAnalysis(QuilGauge* gauge, int32_t gaugeStep);
// The control-flow review of every procedure; a stop releases the remaining graphs unreviewed.
void ReviewCodeFlows(QuilGauge* gauge);
// Yields, then answers whether a stop was requested.
bool CheckStop();
// "End" and 9 - step dots in the status bar, and the fraction done as a whole percent when not 0.
void ShowEndStep(int32_t step, double fraction);
// The line sums of nested modules added to those of their enclosing modules.
void AddNestedModuleCounts();
// The pseudo-source of every COM type library and .NET assembly module that has none yet, in table
// order, made by the builder; yields after each module and stops when a stop was requested.
void CreateLib2Hypertext(const std::function<void(int32_t vbModuleNr)>& builder);
void ShowPhaseStatus(int32_t fileNr, std::u16string_view text);
// Empties every analysis table to its start room and renews the analysis objects.
void ClearMemory();

}  // namespace ANALYSIS2

}  // namespace codrovan
