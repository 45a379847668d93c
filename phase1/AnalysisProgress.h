#pragma once
// What a running analysis tells the window, and the one thing it asks of it besides prompts
// (which go through UserPrompts): the status bar text of the step it is in, and a yield to the
// window's message loop, during which the user may ask the analysis to stop (the stop request is
// AnalysisState().StopRequested). The host that starts an analysis gives its progress
// (AnalysisHost::Progress); the start keeps it in the analysis context for the run, where the
// stages below the start (the readers, dead code, the driver), which cannot see the host, find it.
#include <string>

namespace codrovan {

class AnalysisProgress {
  public:
    virtual ~AnalysisProgress() = default;
    // Lets the window handle its events (repaint, the Stop button).
    virtual void Yield() = 0;
    // The status bar text: the phase and the file or step.
    virtual void ShowStatus(const std::u16string& text) = 0;
};

// The progress of an analysis that nobody watches (the probe, the tests, a start without a
// user): it shows nothing and yields to nobody. A host without a window gives it by name.
class NoAnalysisProgress final : public AnalysisProgress {
  public:
    void Yield() override {}
    void ShowStatus(const std::u16string&) override {}
};

// The progress of the analysis in the current analysis context, as its start put it there. A
// stage that yields outside a started analysis (a test runs one stage alone) was given no window
// to yield to: an internal fault (InternalFault), unless its caller gave one with SetRunProgress.
AnalysisProgress& RunProgress();
// Gives the analysis in the current context its progress (nullptr: none) and returns the one it
// had before.
AnalysisProgress* SetRunProgress(AnalysisProgress* progress);

}  // namespace codrovan
