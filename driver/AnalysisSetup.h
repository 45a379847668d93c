#pragma once
// The one assembly of an analysis in this program: the project, group and solution readers for
// opening the input, the project builder with conditional compilation, the phase-1 readers, the
// comment directives, the namespace table, the views' services, the problem store and the driver's
// hooks. The program and the analysis probe both install it with InstallAnalysisServices. What the
// stages ask of the stages above them (the tables' namespace table and member lookup, the views'
// services, name resolution, the constant resolvers, the problem store's directive query and
// compiler constant names, the naming metrics of a save) is wired into each analysis context when
// the assembly makes it, so a context that nobody assembled answers an internal fault (InternalFault).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "phase1/AnalysisObjects.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/input/FileSelection.h"
#include "tables/AnalysisContext.h"
#include "tables/rules/ProblemStore.h"

namespace codrovan {

class CommentDirectives;
class CommentOutDetector;
class CompCond;
class HypertextWordResolver;
class Phase2Services;
class QuilGauge;
class TypeNameResolver;

struct AnalysisSetupOptions {
    // The problem store of the analysis; nullptr: the program's one problem store (Problems), made
    // anew whenever the analysis tables are emptied.
    ProblemStore* Problems = nullptr;
};

// Installs everything afresh and assembles the current analysis context (AssembleContext); hooks of
// the window or of tests are set after it. The options object is copied. Calling it again renews
// the analysis objects.
void InstallAnalysisServices(const AnalysisSetupOptions& options = {});

// What the driver calls of the assembly directly: the objects of the current analysis.
namespace AnalysisAssembly {
// The assembly of a new analysis context, the current one: the services of every stage wired into
// it and its analysis objects made. A context nobody assembled answers an internal fault (InternalFault)
// where a stage asks for a service.
void AssembleContext();
// Fresh analysis objects for emptied tables (problem store, comment directives, conditional
// compilation, name lookup, metrics state).
void RenewObjects();
// Chooses what the analysis reads of the framework's assemblies among the selected files from
// the words of the selected sources, once an analysis (AssemblyNeeds::Select); nothing without an
// assembly among them. Phase 1 asks before its first file: the sources it read before a first
// assembly were read a second time for their words, their bytes kept for nobody.
void SelectAssemblyNeeds();
// Reads one file with a new reader of that kind (classic or VB.NET source, COM type library, .NET
// assembly); False for a kind no reader reads.
bool AnalyzePhase1(int32_t fileNr, Phase1ReaderKind kind);
// The comment directives of the analysis; an internal fault (InternalFault) before InstallAnalysisServices.
CommentDirectives& Directives();
// Type names resolved as phase 2 resolves them, by a resolver that one step of the driver makes
// for its names.
std::unique_ptr<TypeNameResolver> NewTypeNames();
// The start of phase 2: the statement counters and the file index of the walk renewed.
void BeginPhase2();
// The phase-2 walk of one file with the main gauge.
void AnalyzePhase2(int32_t fileNr, QuilGauge* gauge);
// The end of phase 2: what only its walk reads goes (the project's code lines of the
// commented-out-code detector).
void EndPhase2();
// The control-flow graph of the procedure reviews itself into the analysis's problem store.
void ReviewCodeFlow(int32_t procNr);
// Dead-code detection: the liveness of procedures, variables, constants, types and modules, what
// the comment directives keep alive included.
void DetectDeadCode();
// The problem detection after the analysis, which ends by filtering the problems; a store of a test
// (AnalysisSetupOptions) only records and detects nothing.
void GenerateProblems(QuilGauge* gauge);
// The type references of declarations, resolved by a walk bound to no file.
void SetTypeRefs();
// The locals typed by an extension method's call, once the extension methods' targets are marked.
void SetInferredTypeRefs();
// The pseudo-source of every library module with the code views' builder, and with it the lines
// of the library's modules, records and variables in that text. Phase 1 no longer builds it: of a
// referenced framework it costs more than the project's own analysis, and only what shows or
// writes library text needs it (the code views, the reports, the probe's document). Whoever does
// calls this first: the window when phase 1 is done, the probe when it writes more than its
// summary. A module built already is kept.
void CreateLib2Hypertext();
// Phase 1 of a DLL that a Declare names, and the built-in Windows API declarations that the
// procedure table shows beside Declares.
void AnalyzeDeclaredLibrary(int32_t fileNr);
}  // namespace AnalysisAssembly

// An analysis of its own (a test's): a fresh analysis context, current while this object lives, with
// the program's services installed afresh; afterwards the earlier context is current again and the
// program's services are installed once more, so no hook a test set stays behind.
class FreshAnalysis {
  public:
    explicit FreshAnalysis(const AnalysisSetupOptions& options = {});
    ~FreshAnalysis();
    FreshAnalysis(const FreshAnalysis&) = delete;
    FreshAnalysis& operator=(const FreshAnalysis&) = delete;

  private:
    FreshAnalysisContext context_;
};

// What a code view's hypertext pass runs with: a Phase2 object made with these services, its words
// resolved by this resolver.
Phase2Services& CurrentPhase2Services();
HypertextWordResolver& CurrentHypertextWords();
// The code views' builder of a library module's pseudo-source: makes the builder object, stores it
// in the module's LibHypertext and runs it with line numbers stored. The code views sit above the
// assembly, so the program's composition root binds it once (InstallLibraryHypertext); the same
// code serves every analysis. A library module met while none is set is an internal fault.
void SetLibraryHypertextBuilder(std::function<void(int32_t vbModuleNr)> builder);
// The commented-out-code detector of the analysis; nullptr until phase 2 began.
CommentOutDetector* CurrentCommentOut();

// The start of an analysis without a user (the probe, tests): every file that can be analysed is
// selected, the DLLs that Declare statements name included, with the build configuration that
// the file selection offers when nothing was stored (the first of the input). Nobody watches it:
// it shows no progress and has no project tree.
class UnattendedAnalysisHost : public AnalysisHost {
  public:
    bool SelectFiles() override;
    AnalysisProgress& Progress() override { return noProgress_; }
    AnalysisTree* Tree() override { return nullptr; }

  private:
    NoAnalysisProgress noProgress_;
};

// What the window "Select files to analyze" asks of the analysis in this program: the title of the
// opened input, the open dialog and the opening of a further input, and the type-library reader,
// which is built in, so COM libraries are offered beside .NET assemblies as the probe reads them.
class AnalysisFileSelectionServices : public FileSelectionServices {
  public:
    std::u16string GetDazavazTitle() override;
    std::u16string AskDazavazFile() override;
    bool OpenInput(std::u16string_view path) override;
    bool TestTLBInf(bool silent) override;
};

// What an analysis found, as the probe's summary and the program's window show it; problems are
// those the current filter shows.
struct AnalysisCounts {
    int64_t projects = 0, files = 0, modules = 0, procedures = 0, variables = 0, constants = 0, controls = 0,
            references = 0, problems = 0;
};
AnalysisCounts CountAnalysis();

// The assembly references of the projects read for this analysis that no file was found for, each
// name once (whatever its case), in the order the projects name them.
const std::vector<std::u16string>& UnlocatedAssemblies();
// The references served by a newer framework assembly than they name ("System 2.0.0.0 by 4.0.0.0
// (path)"), each once, in the order the projects name them.
const std::vector<std::u16string>& UnifiedAssemblies();

}  // namespace codrovan
