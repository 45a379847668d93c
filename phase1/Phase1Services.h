#pragma once
// What the phase-1 readers of source files (classic and VB.NET) and the Declare handling need
// around them besides the analysis tables: conditional compilation, the driver's comment handling,
// the analysis error dialog, the stop request and the message loop, the line-label counters, the
// problem store and its feature names, the search for declared libraries and two settings.
//
// Every member is required: the analysis driver implements all of them with the real services,
// and a service that the analysis has not installed is an internal error there, never a silent
// no-op. Tests use the real implementation wherever it can run and script the rest.
#include <cstdint>
#include <string>
#include <string_view>

#include "phase1/ErrorMessage.h"
#include "phase1/text/VBParse.h"
#include "platform/VBError.h"
#include "tables/rules/ProblemStore.h"

namespace codrovan {

class Phase1Services {
  public:
    virtual ~Phase1Services() = default;

    // Handles a line that begins with "#" for the current file of conditional compilation: the
    // line as read, the phase, its number and the no-comment flag; True when the lines after it
    // are compiled.
    virtual bool HandleCompilerDirective(std::u16string_view code, int32_t phase, int32_t lineNr,
                                         bool noComment) = 0;
    // A comment met in phase 1 (comment directives, the Rem rule): the text from the comment
    // start, file, procedure, line, and whether nothing but the comment was on the line.
    virtual void HandleComment(std::u16string_view comment, int32_t fileNr, int32_t procNr, int32_t lineNr,
                               bool isFullLine) = 0;
    // Shows an error raised while a line was read and returns the user's answer.
    virtual AnalysisErrorAction HandleAnalysisError(const VBError& error, int32_t phase, int32_t fileNr,
                                                    int32_t procNr, int32_t lineNr,
                                                    std::u16string_view lineText) = 0;
    // A source file, or a part of one, that phase 1 leaves out: the file cannot be read, its
    // header is not recognised, its description breaks off, a binary property file it names is
    // missing. The message joins the errors of the analysis with the file and the line in it (0:
    // the whole file); no dialog holds the analysis up for it.
    virtual void ReportInputError(std::u16string_view text, int32_t fileNr, int32_t lineNr) = 0;
    // The analysis stop request.
    virtual bool StopRequested() = 0;
    // Lets the message loop run once.
    virtual void YieldToMessageLoop() = 0;
    // The counters of line labels and line numbers of the analysis.
    virtual LineLabelCounters& LineLabels() = 0;
    // The problem store of the analysis.
    virtual ProblemStore& Problems() = 0;
    // The index of a language-feature name in the feature-name table (letter case and a leading
    // "." ignored), or -1 when the table names no such feature: the problem then names the
    // feature by its text.
    virtual int32_t GetProblemRefTextNum(std::u16string_view name) = 0;
    // The full path of a declared library searched from startFolder (the folder of the project's
    // program file, else of the project file); empty when not found.
    virtual std::u16string FindDLL(std::u16string_view dllName, std::u16string_view startFolder) = 0;
    // The declared-library switch of the file selection: newly found libraries are selected.
    virtual bool AnalyzeDeclaredDLLs() = 0;
    // The system ANSI code page that decodes text files without byte-order mark.
    virtual int AnsiCodePage() = 0;
};

}  // namespace codrovan
