// Every test of a program that links the analysis tables starts from a fresh analysis context and
// leaves nothing behind for the next: the listener makes one before the test's fixture is made and
// drops it after the fixture is gone, so a table, a problem store or a name lookup that one test
// filled is never what the next test reads. A test that wants an assembled context assembles it
// (InstallAnalysisServices), as a program's analysis does.
#include <gtest/gtest.h>

#include <optional>

#include "tables/AnalysisContext.h"

namespace codrovan::testing {
namespace {

class FreshAnalysisPerTest final : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override { fresh_.emplace(); }
    void OnTestEnd(const ::testing::TestInfo&) override { fresh_.reset(); }

  private:
    std::optional<FreshAnalysisContext> fresh_;
};

// Appended before the test main runs the tests; GoogleTest owns the listener from here on.
[[maybe_unused]] const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshAnalysisPerTest);
    return true;
}();

}  // namespace
}  // namespace codrovan::testing
