#pragma once
// What the phase-1 readers of library files need of the running analysis: its stop flag and the
// message loop, which they let run while a long library is read.
#include <functional>

namespace codrovan {

struct LibraryPhase1Services {
    // The stop flag of the analysis.
    std::function<bool()> StopRequested;
    // Lets the message loop run once.
    std::function<void()> YieldToMessageLoop;
};

}  // namespace codrovan
