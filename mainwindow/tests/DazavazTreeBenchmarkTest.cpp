// The project tree's cost on a generated project of CODROVAN_BENCH_LINES lines (default 1,000,000)
// after phase 1: the build of each style, then every file and module expanded once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "analysis/driver/Analysis1.h"
#include "analysis/driver/AnalysisSetup.h"
#include "analysis/startup/StartupState.h"
#include "database/Tables.h"
#include "mainwindow/DazavazTreeFill.h"
#include "platform/Utf.h"
#include "platform/tests/ScratchDir.h"
#include "testsupport/BenchmarkClock.h"

namespace codrovan {
namespace {

TEST(DazavazTreeBenchmark, BuildAndExpandEveryBranch) {
    const char* lines = std::getenv("CODROVAN_BENCH_LINES");
    const std::string count = lines && *lines ? lines : "1000000";
    testing::ScratchDir dir;
    const std::string command = "/usr/bin/python3 " CODROVAN_SOURCE_ROOT "/tools/generate-large-project.py " +
                                dir.Native("big") + " " + count + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    InstallAnalysisServices();
    StartupState::Current().AnalysisDepth = 1;
    UnattendedAnalysisHost host;
    Analysis1::StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp")), false, host);
    StartupState::Current().Reset();
    ASSERT_GT(Files().Count(), 0);

    KeyedTree tree;
    for (int32_t style = 0; style <= 2; ++style) {
        const auto start = testing::BenchmarkClock::now();
        DazavazTreeFill::Build(tree, style, u"Bench");
        std::printf("style %d: %d nodes for %d files in %.3f s\n", style, tree.Count(), Files().Count(),
                    testing::SecondsSince(start));
    }
    DazavazTreeFill::Build(tree, 0, u"Bench");
    const auto start = testing::BenchmarkClock::now();
    const KeyedTree::NodeId root = tree.Child(KeyedTree::kNoNode, 0);
    int64_t added = 0;
    for (int32_t row = 0; row < tree.ChildCount(root); ++row) {
        const KeyedTree::NodeId file = tree.Child(root, row);
        added += DazavazTreeFill::FillOnExpand(tree, file);
        for (int32_t inner = 0; inner < tree.ChildCount(file); ++inner)
            added += DazavazTreeFill::FillOnExpand(tree, tree.Child(file, inner));
    }
    std::printf("every branch expanded: %lld nodes added (%d procedures) in %.3f s\n",
                static_cast<long long>(added), Procs().Count(), testing::SecondsSince(start));
    EXPECT_GE(added, Procs().Count() / 2);
}

}  // namespace
}  // namespace codrovan
