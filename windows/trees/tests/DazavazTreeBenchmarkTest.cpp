// The project tree's cost on a generated project of CODROVAN_BENCH_LINES lines (default 1,000,000)
// after phase 2: the build of each style, which fills every branch, then the whole tree expanded.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/trees/DazavazTree.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

// Prints its timings and sets no limit on them, so a slow run still passes. It fails only when the
// project, the analysis or the tree itself goes wrong.
TEST(DazavazTreeBenchmark, BuildEveryBranchAfterPhase2) {
    const char* lines = std::getenv("CODROVAN_BENCH_LINES");
    // An unset and an empty variable both give the default size.
    const std::string count = lines && *lines ? lines : "1000000";
    testing::ScratchDir dir;
    ASSERT_EQ(testing::GenerateLargeProject(dir.Native("big"), std::stol(count)), 0);
    ScriptedPrompts prompts;
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    Analysis1::StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp")), false, host);
    ASSERT_GT(Files().Count(), 0);
    // The outcome of StartAnalysis is not compared; the file count and this phase stand for it.
    ASSERT_EQ(AnalysisState().AnalysisPhase, 2);

    DazavazTree tree;
    for (int32_t style = 0; style <= 2; ++style) {
        tree.SetStyle(style);
        const auto start = testing::BenchmarkClock::now();
        tree.Build();
        // The elapsed time is taken while the arguments are evaluated, before anything is printed,
        // so output does not count.
        std::printf("style %d: %d nodes for %d files and %d procedures in %.3f s\n", style,
                    tree.Tree().Count(), Files().Count(), Procs().Count(), testing::SecondsSince(start));
    }
    // The tree still holds style 2, the last one built, so only that style is expanded and copied.
    const auto start = testing::BenchmarkClock::now();
    for (int32_t row = 0; row < tree.Tree().ChildCount(KeyedTree::kNoNode); ++row)
        tree.SetBranchExpanded(tree.Tree().Child(KeyedTree::kNoNode, row), true);
    const size_t text = TreeViewFunc::TreeText(tree.Tree()).size();
    // The size counts UTF-16 units, so a character outside the basic plane counts twice.
    std::printf("whole tree expanded and copied (%zu characters) in %.3f s\n", text,
                testing::SecondsSince(start));
    // Checked last, so it covers all three builds and the expansion.
    EXPECT_TRUE(tree.FailureLog().empty());
}

}  // namespace
}  // namespace codrovan
