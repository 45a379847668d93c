#pragma once
// What a running analysis tells the window, and the one thing it asks of it besides prompts
// (which go through UserPrompts): the status bar text of the step it is in, and a yield to the
// window's message loop, during which the user may ask the analysis to stop (the stop request is
// AnalysisState().StopRequested). The window installs its implementation while it analyses; the
// probe and tests keep the default, which shows nothing and yields to nobody.
#include <string>

namespace codrovan {

class AnalysisProgress {
  public:
    virtual ~AnalysisProgress() = default;
    // Lets the window handle its events (repaint, the Stop button).
    virtual void Yield() {}
    // The status bar text: the phase and the file or step.
    virtual void ShowStatus(const std::u16string& text) {}

    // The installed window, or the do-nothing default.
    static AnalysisProgress& Current();
    // Installs progress (nullptr: the default) and returns the one installed before.
    static AnalysisProgress* Install(AnalysisProgress* progress);
};

// Installs progress for the lifetime of the object and restores the previous one after.
class ScopedAnalysisProgress {
  public:
    explicit ScopedAnalysisProgress(AnalysisProgress& progress)
        : previous_(AnalysisProgress::Install(&progress)) {}
    ~ScopedAnalysisProgress() { AnalysisProgress::Install(previous_); }
    ScopedAnalysisProgress(const ScopedAnalysisProgress&) = delete;
    ScopedAnalysisProgress& operator=(const ScopedAnalysisProgress&) = delete;

  private:
    AnalysisProgress* previous_;
};

}  // namespace codrovan
