// The tests' main gives each test a fresh analysis: what one test leaves behind (a problem in the
// store, a file in the tables) is not what the next test reads. GoogleTest runs the tests of a file
// in the order they are written, so the second test runs right after the first.
#include <gtest/gtest.h>

#include "passes/problems/Problems.h"
#include "tables/FileModule.h"

namespace codrovan {
namespace {

TEST(FreshAnalysisPerTest, AProblemAndAFileAreLeftBehind) {
    Problems::CreateNew();
    Problems::CurrentStore().Add(5, 1, 0, 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    FileModule::AddFile(u"/src/Left.bas", FileKind::Module);
    ASSERT_EQ(Problems::Current().CountStored(), 1);
    ASSERT_EQ(Files().Count(), 1);
}

TEST(FreshAnalysisPerTest, TheNextTestSeesNeither) {
    EXPECT_FALSE(Problems::Exists());
    EXPECT_EQ(Files().Count(), 0);
}

}  // namespace
}  // namespace codrovan
