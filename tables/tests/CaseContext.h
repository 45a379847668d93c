#pragma once
// Each case of a table of cases in an analysis context of its own, as each test has one: Next()
// drops the context of the case before and makes a fresh one current, so a case reads nothing an
// earlier case left. The test's own context is current again once this object goes. A fresh
// context is unassembled: what the fixture wired into the test's context, a case that needs it
// wires into its own after Next() (tables' services: TestTableServices; the program's assembly:
// FreshAnalysis).
#include <optional>
#include <stdexcept>
#include <string>

#include "tables/AnalysisContext.h"

namespace codrovan::testing {

// A builder of tables fills the empty tables of a fresh context (each test has its own, each case
// of a table of cases one from CaseContext): tables already filled are a case reading another's.
inline void RequireEmptyTables(const char* builder) {
    if (Projs().Count() + Files().Count() + VBModules().Count() + LogModules().Count() + Procs().Count() +
            Idents().Count() + LocalIdents().Count() + Structs().Count() + Ctrls().Count() + XRefs().Count() >
        0)
        throw std::logic_error(std::string(builder) + " needs the empty tables of a fresh analysis context");
}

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
