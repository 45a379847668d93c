#pragma once
// What the phase-1 readers of source files need around them besides the analysis tables: the
// problem store, conditional compilation, the comment handler of the driver, the search for
// declared libraries, the project tree and the stop request. The driver fills one
// Phase1Services for an analysis; tests fill it with doubles.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analysis/text/VBParse.h"

namespace codrovan {

class ProblemStore;

// The search for a declared library: the full path of the DLL, empty when not found.
class LibraryLocator {
  public:
    virtual ~LibraryLocator() = default;
    virtual std::u16string FindDLL(std::u16string_view dllName, std::u16string_view startFolder,
                                   std::u16string_view programFile, bool flag) = 0;
};

struct Phase1Services {
    ProblemStore* Problems = nullptr;         // nullptr: problems are not recorded
    LibraryLocator* Libraries = nullptr;      // nullptr: no library is found, the name is used as written
    LineLabelCounters* LineLabels = nullptr;  // nullptr: labels are removed but not counted

    // Handles a line that begins with "#" for the current file of the conditional-compilation
    // state: line text, phase, line number, no-comment flag; True when the following lines are
    // live. Empty: every line is live.
    std::function<bool(std::u16string_view, int32_t, int32_t, bool)> HandleCompilerDirective;
    // Handles one comment: text from the comment start, file, procedure, line, whole-line flag.
    std::function<void(std::u16string_view, int32_t, int32_t, int32_t, bool)> HandleComment;
    // The project tree shows a file that was added to the File table.
    std::function<void(int32_t)> OnFileAdded;
    // The stop button was pressed.
    std::function<bool()> StopAnalysis;

    bool AnalyzeDeclaredDLLs = false;  // the declared-library switch of the file selection
};

}  // namespace codrovan
