#pragma once
// What the VB.NET phase-1 reader needs of its surroundings: conditional compilation of "#" lines,
// the driver's comment handling, the analysis error dialog, the stop flag and the message loop.
// The analysis driver implements it with the real services; tests script it.
#include <cstdint>
#include <string_view>

#include "analysis/VBParse.h"
#include "platform/VBError.h"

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
};

}  // namespace codrovan
