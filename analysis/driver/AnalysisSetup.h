#pragma once
// The one assembly of an analysis in this program: the project, group and solution readers for
// opening the input, the project builder with conditional compilation, the phase-1 readers, the
// comment directives, the namespace table, the views' services, the problem store and the driver's
// hooks. The program and the analysis probe both install it with InstallAnalysisServices.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/driver/Analysis1.h"
#include "analysis/input/FileSelection.h"
#include "problems/ProblemStore.h"

namespace codrovan {

class CommentDirectives;
class CommentOutDetector;
class CompCond;
class HypertextWordResolver;
class Phase2Services;
class QuilGauge;

struct AnalysisSetupOptions {
    // The problem store of the analysis; nullptr: the program's one problem store (Problems), made
    // anew whenever the analysis tables are emptied.
    ProblemStore* Problems = nullptr;
};

// Installs everything afresh (hooks of the window or of tests are set after it); the options object
// is copied. Calling it again renews the analysis objects.
void InstallAnalysisServices(const AnalysisSetupOptions& options = {});

// The objects of the current analysis, renewed when the tables are emptied; nullptr before
// InstallAnalysisServices.
CommentDirectives* CurrentCommentDirectives();
CompCond* CurrentCompCond();
// What a code view's hypertext pass runs with: a Phase2 object made with these services, its words
// resolved by this resolver.
Phase2Services& CurrentPhase2Services();
HypertextWordResolver& CurrentHypertextWords();
// The code views' builder of a library module's pseudo-source: makes the builder object, stores it
// in the module's LibHypertext and runs it with line numbers stored. Until one is set, library
// modules keep none.
void SetLibraryHypertextBuilder(std::function<void(int32_t vbModuleNr)> builder);
// The commented-out-code detector of the analysis; nullptr until phase 2 began.
CommentOutDetector* CurrentCommentOut();

// The start of an analysis without a user (the probe, tests): every file that can be analysed is
// selected, the DLLs that Declare statements name included, with the build configuration that
// the file selection offers when nothing was stored (the first of the input).
class UnattendedAnalysisHost : public AnalysisHost {
  public:
    bool SelectFiles() override;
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

}  // namespace codrovan
