// Filling the name lookup table for a generated classic project (tools/generate-large-project.py).
// Runs a small size by default; set CODROVAN_BENCH_LINES (1000000 in a Release build) for the
// real figure.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/semantics/TypeSize.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/BenchmarkClock.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

// Generates a classic project, analyses it, then times two steps over the tables this leaves: the
// fill of the name lookup table and the calculation of type sizes. The steps share global tables,
// so their order matters: state is cleared, the analysis fills the tables, and only then can the
// timed calls run. Times are only printed; the checks cover completion and a table that holds
// names.
long BenchmarkLines() {
    const char* env = std::getenv("CODROVAN_BENCH_LINES");
    const long n = env ? std::strtol(env, nullptr, 10) : 0;
    // Unset, non-numeric, zero and negative values all give 20000; strtol stops at the first
    // non-digit, so "5e5" means 5 lines.
    return n > 0 ? n : 20000;
}

using testing::SecondsSince;

TEST(LookUpFillBenchmark, GeneratedClassicProject) {
    const long lines = BenchmarkLines();
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "codrovan-lookup-fill-bench";
    // A failed ASSERT leaves the test before the removal at its end, so a folder may remain from
    // an earlier run.
    std::filesystem::remove_all(folder);
    ASSERT_EQ(testing::GenerateLargeProject(folder.string(), lines), 0);
    std::filesystem::path project;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".vbp") project = entry.path();
    ASSERT_FALSE(project.empty());

    ScriptedPrompts prompts;
    // Declared after prompts, so it is destroyed before the object it refers to.
    ScopedUserPrompts install(prompts);
    InstallAnalysisServices();
    ANALYSIS2::ClearMemory();
    AnalysisState() = AnalysisStateRecord();
    UnattendedAnalysisHost host;
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(project.string()), false, host),
              AnalysisStartResult::Completed);
    const double analysis = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    ASSERT_TRUE(modPhase2LookUp::SetPhase2LookUp(true));
    const double fill = SecondsSince(start);
    const NameLookUp& table = *modPhase2LookUp::GlobalNameLookUp();
    std::printf("analysis to the end of phase 1: %ld lines in %.3f s\n", lines, analysis);
    // The rate uses the requested line count: 20000 lines in 0.05 s print as 400000 lines/s.
    std::printf(
        "lookup table fill: %ld lines, %d procedures, %d identifiers, %d names, %d entries in %.3f s, "
        "%.0f lines/s\n",
        lines, Procs().Count(), Idents().Count(), table.NameCount(), table.DataRefCount(), fill,
        lines / fill);
    // Sizes are reset before the clock starts, so the timed call begins with empty records.
    for (LogModuleRecord& log : LogModules()) log.DataSize = TypeSizeInfo();
    for (StructRecord& rec : Structs()) rec.DataSize = TypeSizeInfo();
    start = std::chrono::steady_clock::now();
    TypeSize::CalcTypeSizes();
    std::printf("type sizes: %d modules in %.3f s\n", LogModules().Count(), SecondsSince(start));
    EXPECT_GT(table.NameCount(), 0);

    ANALYSIS2::ClearMemory();
    AnalysisState() = AnalysisStateRecord();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace codrovan
