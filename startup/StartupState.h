#pragma once
// The program-wide values that the program start sets from the command line and the defaults,
// and that the analysis driver, the comment directive parser and the windows read.
#include <cstdint>
#include <string>

namespace codrovan {

struct StartupState {
    // The file to open at start (absolute); emptied again after a super project file was opened.
    // Opening a group or solution stores that file here too.
    std::u16string CommandLineFile;
    // False after "/NOCDIRECTIVES": comment directives written in the code are ignored.
    bool UseCommentDirectives = true;
    // True after "/ERRORIGNORE": analysis errors are cleared without asking.
    bool IgnoreAnalysisErrors = false;
    // 2 runs both analysis phases; 1 stops after phase 1 and counts the analysis as complete.
    std::uint8_t AnalysisDepth = 2;
    // Initial link direction of the graph window: 0 backward only, 1 both, 2 forward only.
    std::int16_t GraphLinkDirection = 1;
    // The help file of the program (nothing opens it yet).
    std::u16string HelpFile;
    // The program quits once the analysis of the command line's file is done; the main window's
    // caption says so.
    bool AutoQuit = false;

    // The state of the process.
    static StartupState& Current();
    // Back to the values before any start (for tests).
    void Reset() { *this = StartupState(); }
};

}  // namespace codrovan
