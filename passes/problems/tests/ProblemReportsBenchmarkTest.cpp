// Speed of the problem report in both orders over a million visible problems in 3,000 files,
// written through the report facade to a recording device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/problems/Problems.h"
#include "tables/tests/TableBuilder.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// Fills a problem store with pseudo-random records, makes them visible, sorts them and selects the
// 3,000 modules, then times ReportProblems by location and by description. The fixture sends the
// device output into calls, whose size shows that the rows were really written. The seconds are
// printed and not asserted, so a slow run does not fail.
class ProblemReportsBenchmark : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
    }
};

TEST_F(ProblemReportsBenchmark, MillionProblemsInThreeThousandFiles) {
    testing::TableBuilder tables;
    const int32_t proj = tables.Project(u"Big", u"/src/Big.vbp");
    constexpr int32_t kFiles = 3000;
    for (int32_t f = 0; f < kFiles; ++f) {
        const int32_t fileNr = tables.File(u"/src/M" + TextView::Number(f) + u".bas", FileKind::Module, proj);
        Files()[fileNr].LineCount = 5000;
        Files()[fileNr].LLOC = 3000;
    }
    Problems problems;
    constexpr int32_t kProblems = 1000000;
    std::mt19937 random(47);
    for (int32_t n = 0; n < kProblems; ++n) {
        // One draw supplies kind 1 to 320, file 2 to 3001 and a line. Since 960000 is 320 * 3000,
        // the last quotient uses the part of the draw the first two left over. A 32-bit draw gives
        // at most 4473 there, so lines end at 4474, within the 5000 set above.
        const auto draw = random();
        problems.Add(static_cast<int32_t>(draw % 320) + 1, static_cast<int32_t>(draw / 320 % kFiles) + 2, 0,
                     static_cast<int32_t>(draw / 960000 % 5000) + 1, 0, ProblemRefType::None, 0, u"", 0, 0);
    }
    for (int32_t n = 1; n <= problems.CountStored(); ++n) problems.Record(n).Visible = true;
    problems.SortVisibleFirst();
    ChooseFiles chooser;
    chooser.OnAddFile = [](int32_t fileNr, bool& cancel) { cancel = !Files()[fileNr].HasCode; };
    chooser.Populate(true);
    ASSERT_EQ(chooser.SelectedCount(), kFiles);

    for (const bool byLocation : {true, false}) {
        // Cleared before the clock starts, so the second order is not timed or counted together
        // with the first one's calls.
        calls.clear();
        const auto start = std::chrono::steady_clock::now();
        problems.ReportProblems(byLocation, chooser, u"");
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_GT(calls.size(), static_cast<size_t>(kProblems));
        std::printf("problem report by %s: %d problems in %d files in %.2f s (%zu device calls)\n",
                    byLocation ? "location" : "description", kProblems, kFiles, seconds, calls.size());
    }
}

}  // namespace
}  // namespace codrovan
