#pragma once
// The services the phase-1 readers get in an analysis of this program: the conditional compilation
// and the comment directives of the current analysis, the analysis error dialog (unless
// "/ERRORIGNORE"), the stop request and the message-loop yield of the analysis progress, the
// analysis's line-label counters and problem store, and the library search of the library readers.
// Both readers and the Declare handling get this one object; tests use it too and replace only
// what they script.
#include <cstdint>
#include <string>
#include <string_view>

#include "phase1/Phase1Services.h"

namespace codrovan {

class LibraryServices;

class AnalysisPhase1Services : public Phase1Services {
  public:
    // problems is the store the analysis reports to; a missing one is an internal error when a
    // reader needs it.
    AnalysisPhase1Services(ProblemStore* problems, LibraryServices& libraries);

    // A "#" line goes to the conditional compilation of the current analysis; without one the
    // analysis was not assembled: an internal error.

    bool HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr,
                                 bool noComment) override;
    // A comment that begins with Rem is problem 316; every comment is parsed into the comment
    // directives of the current analysis, when it has them.
    void HandleComment(std::u16string_view comment, int32_t fileNr, int32_t procNr, int32_t lineNr,
                       bool isFullLine) override;
    AnalysisErrorAction HandleAnalysisError(const VBError& error, int32_t phase, int32_t fileNr,
                                            int32_t procNr, int32_t lineNr,
                                            std::u16string_view lineText) override;
    void ReportInputError(std::u16string_view text, int32_t fileNr, int32_t lineNr) override;
    bool StopRequested() override;
    void YieldToMessageLoop() override;
    LineLabelCounters& LineLabels() override;
    ProblemStore& Problems() override;
    int32_t GetProblemRefTextNum(std::u16string_view name) override;
    // Each name and folder is searched once per analysis (the analysis context keeps the answer).
    std::u16string FindDLL(std::u16string_view dllName, std::u16string_view startFolder) override;
    bool AnalyzeDeclaredDLLs() override;
    int AnsiCodePage() override;

  private:
    ProblemStore* problems_;
    LibraryServices& libraries_;
};

}  // namespace codrovan
