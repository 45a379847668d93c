// Speed of the name statistics on a generated classic project (1,000,000 lines in a Release build,
// a tenth in unoptimised ones): phase 1 fills the tables, then the metrics and the Dictionary
// report are computed. Prints the seconds of each; run it from a Release build for real figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/naming/Naming.h"
#include "passes/naming/tests/NamingTestSupport.h"
#include "phase1/AnalysisState.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

#ifdef NDEBUG
constexpr int kLines = 1000000;
#else
constexpr int kLines = 100000;
#endif

TEST_F(NamingTest, NamesOfALargeProject) {
    testing::ScratchDir dir;
    ASSERT_EQ(testing::GenerateLargeProject(dir.Native("big"), kLines), 0);
    InstallAnalysisServices();
    AnalysisState() = AnalysisStateRecord();
    UnattendedAnalysisHost host;
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point since) {
        return std::chrono::duration<double>(Clock::now() - since).count();
    };
    auto start = Clock::now();
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp")), false, host),
              AnalysisStartResult::Completed);
    const double phase1 = seconds(start);

    start = Clock::now();
    Naming metrics(*CurrentCompCond());
    metrics.CalculateMetrics();
    const double metricsSeconds = seconds(start);
    start = Clock::now();
    Naming dictionary(*CurrentCompCond());
    dictionary.ReportDictionary();
    const double dictionarySeconds = seconds(start);
    std::printf("%d lines: phase 1 %.2f s; %d names: metrics %.2f s, Dictionary %.2f s (%zu device calls)\n",
                kLines, phase1, metrics.TotalNames(), metricsSeconds, dictionarySeconds, calls.size());
    EXPECT_GT(metrics.TotalNames(), kLines / 20);
    ANALYSIS2::ClearMemory();
    AnalysisState() = AnalysisStateRecord();
}

}  // namespace
}  // namespace codrovan
