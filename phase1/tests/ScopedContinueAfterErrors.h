#pragma once
// For a test's scope, the test host answers every analysis error "continue".
#include "phase1/tests/ContinueAfterErrors.h"
#include "testsupport/TestHost.h"

namespace codrovan {

class ScopedContinueAfterErrors {
  public:
    ScopedContinueAfterErrors() = default;
    ScopedContinueAfterErrors(const ScopedContinueAfterErrors&) = delete;
    ScopedContinueAfterErrors& operator=(const ScopedContinueAfterErrors&) = delete;

  private:
    ContinueAfterErrors dialog_;
    TestHost::Use<AnalysisErrorDialog> use_{TestHost::Instance().analysisErrors_, dialog_};
};

}  // namespace codrovan
