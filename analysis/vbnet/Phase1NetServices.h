#pragma once
// What the VB.NET phase-1 reader needs of its surroundings: conditional compilation of "#" lines,
// the driver's comment handling, the analysis error dialog, the stop flag and the message loop.
// The analysis driver implements it with the real services; tests script it.
#include <cstdint>
#include <string_view>

#include "analysis/text/VBParse.h"
#include "platform/VBError.h"
#include "problems/ProblemStore.h"

namespace codrovan {

class Phase1NetServices {
  public:
    // Answers of the analysis error dialog.
    static constexpr int32_t kSkipRestOfFile = 3;
    static constexpr int32_t kContinue = 5;

    virtual ~Phase1NetServices() = default;

    // Handles one directive line; True when the lines after it are compiled.
    virtual bool HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr,
                                         bool noComment) = 0;
    // A comment met in phase 1 (comment directives, the Rem rule).
    virtual void HandleComment(std::u16string_view comment, int32_t fileNr, int32_t procNr, int32_t lineNr,
                               bool isFullLine) = 0;
    // Shows an error raised while a line was read; kSkipRestOfFile or kContinue.
    virtual int32_t HandleAnalysisError(const VBError& error, int32_t phase, int32_t fileNr, int32_t procNr,
                                        int32_t lineNr, std::u16string_view lineText) = 0;
    // The analysis stop flag.
    virtual bool StopRequested() = 0;
    // Lets the message loop run once.
    virtual void YieldToMessageLoop() = 0;
    // The counters of line labels and line numbers of the analysis.
    virtual LineLabelCounters& LineLabels() = 0;
    // The problem store of the analysis; none when problems are not collected.
    virtual ProblemStore* Problems() { return nullptr; }
    // The index of a language-feature name in the feature-name table (letter case and a leading
    // "." ignored), or -1 when the text names no feature.
    virtual int32_t GetProblemRefTextNum(std::u16string_view) { return -1; }
    // The system ANSI code page that decodes text files without byte-order mark.
    virtual int AnsiCodePage() { return 1252; }
};

}  // namespace codrovan
