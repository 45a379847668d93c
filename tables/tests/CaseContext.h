#pragma once
// Each case of a table of cases in an analysis context of its own, as each test has one: Next()
// drops the context of the case before and makes a fresh one current, so a case reads nothing an
// earlier case left. The test's own context is current again once this object goes. A fresh
// context is unassembled: what the fixture wired into the test's context, a case that needs it
// wires into its own after Next() (tables' services: TestTableServices; the program's assembly:
// FreshAnalysis).
#include <optional>

#include "tables/AnalysisContext.h"

namespace codrovan::testing {

class CaseContext {
  public:
    void Next() {
        context_.reset();
        context_.emplace();
    }

  private:
    std::optional<FreshAnalysisContext> context_;
};

}  // namespace codrovan::testing
