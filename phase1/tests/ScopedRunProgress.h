#pragma once
// For a test's scope, the analysis in the current context has the test's progress: a test that
// runs a stage alone, outside a started analysis, says what its yields and status texts reach.
#include "phase1/AnalysisProgress.h"

namespace codrovan {

class ScopedRunProgress {
  public:
    explicit ScopedRunProgress(AnalysisProgress& progress) : previous_(SetRunProgress(&progress)) {}
    ~ScopedRunProgress() { SetRunProgress(previous_); }
    ScopedRunProgress(const ScopedRunProgress&) = delete;
    ScopedRunProgress& operator=(const ScopedRunProgress&) = delete;

  private:
    AnalysisProgress* previous_;
};

}  // namespace codrovan
