// Speed of CalcFanInOut: over tables of 1, 2 and 4 million references (a tenth in unoptimised
// builds), to show that the time grows with the references and no faster; then at the end of an
// analysis of the generated 1,000,000-line project. Prints the seconds; run it from a Release
// build for real figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "passes/metrics/values/tests/MetricsTables.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

#ifdef NDEBUG
constexpr int32_t kScale = 10;
#else
constexpr int32_t kScale = 1;
#endif

using Clock = testing::BenchmarkClock;
using testing::SecondsSince;

TEST(MetricsFuncBenchmark, LinearInReferences) {
    for (int32_t millions : {1, 2, 4}) {
        const FreshAnalysisContext size;  // each size in an analysis of its own
        testing::MetricsTables tb;
        const int32_t proj = tb.Project(u"Big", u"/src/Big.vbp");
        const int32_t file = tb.File(u"/src/Big.bas", FileKind::Module, proj);
        const int32_t mod = tb.Module(u"Big", file);
        tb.Declarations(mod);
        constexpr int32_t kVariables = 1000;
        for (int32_t v = 0; v < kVariables; ++v) tb.Ident(mod, u"g" + testing::MetricsTables::Digits(v));
        const int32_t references = millions * 100000 * kScale;
        // Procedures of 100 references each, to variables spread over the module.
        for (int32_t r = 0; r < references; r += 100) {
            const int32_t proc = tb.Proc(mod, u"P" + testing::MetricsTables::Digits(r / 100));
            tb.Param(proc, u"a", 1, 0, 1);
            for (int32_t k = 0; k < 100; ++k)
                tb.Ref(proc, k % 3 == 0 ? ReferenceKind::Write : ReferenceKind::Read, TargetKind::Ident,
                       1 + (r + k * 7) % kVariables);
        }
        const auto start = Clock::now();
        MetricsFunc::CalcFanInOut();
        const double seconds = SecondsSince(start);
        std::printf("CalcFanInOut: %d references, %d procedures: %.3f s (%.0f references/s)\n", references,
                    Procs().Count(), seconds, references / seconds);
    }
}

TEST(MetricsFuncBenchmark, EndOfALargeAnalysis) {
    ::codrovan::testing::ScratchDir dir;
    const int lines = 100000 * kScale;
    ASSERT_EQ(testing::GenerateLargeProject(dir.Native("big"), lines), 0);
    InstallAnalysisServices();
    AnalysisState() = AnalysisStateRecord();
    UnattendedAnalysisHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(dir.Native("big/Bench.vbp")), false, host),
              AnalysisStartResult::Completed);
    // Once more over the finished tables (the analysis ran it already).
    const auto start = Clock::now();
    MetricsFunc::CalcFanInOut();
    std::printf("CalcFanInOut after %d lines: %d procedures, %d references: %.3f s; total LLOC %d\n", lines,
                Procs().Count(), XRefs().Count(), SecondsSince(start), MetricsFunc::TotalLLOC());
    ANALYSIS2::ClearMemory();
    AnalysisState() = AnalysisStateRecord();
}

}  // namespace
}  // namespace codrovan
