#pragma once
// The analysis error dialog answered as the probe answers it, without a window: the analysis goes
// on after every error of a line (the error itself is recorded all the same). For fuzz targets and
// for the tests of readers and walks that make errors on purpose and check what is recorded.
#include <string>

#include "phase1/ErrorMessage.h"

namespace codrovan {

class ContinueAfterErrors final : public AnalysisErrorDialog {
  public:
    AnalysisErrorAction Show(const std::u16string&) override { return AnalysisErrorAction::ContinueAnalysis; }
};

}  // namespace codrovan
