/*
 * Checks two recording doubles: a gauge that logs its calls as text while keeping a gauge's state,
 * and a launcher that logs what it was asked to start.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "platform/Host.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/RecordingLauncher.h"

namespace codrovan {
namespace {

// Long work as analysis code does it: sized, started, advanced, halted.
void CountTo(QuilGauge* gauge, int steps) {
    if (!gauge) return;
    gauge->Max(steps);
    gauge->ForeColor(0x5EAEFF);
    gauge->Start();
    // Two steps more than the maximum, to try the upper limit: with 3 steps, five "Add 1" calls
    // are logged but the highest value stays 3.
    for (int i = 0; i < steps + 2; ++i) gauge->Add(1);
    gauge->Caption(u"Done: Größe");
    gauge->Halt();
}

TEST(RecordingGauge, RecordsCallsAndBehavesAsTheGauge) {
    RecordingGauge gauge;
    EXPECT_EQ(gauge.Max(), 1);
    EXPECT_FALSE(gauge.Working());
    CountTo(&gauge, 3);
    EXPECT_EQ(gauge.Calls(),
              (std::vector<std::string>{"Max 3", "ForeColor &H5EAEFF", "Start", "Add 1", "Add 1", "Add 1",
                                        "Add 1", "Add 1", "Caption Done: Größe", "Halt"}));
    EXPECT_EQ(gauge.HighestValue(), 3) << "the value never passes the maximum";
    // Halt has put the value back to 0, while the highest value is kept.
    EXPECT_EQ(gauge.Value(), 0);
    EXPECT_FALSE(gauge.Working());
    EXPECT_EQ(gauge.Caption(), u"Done: Größe");
    EXPECT_EQ(gauge.ForeColor(), 0x5EAEFFu);
}

TEST(RecordingGauge, MaxDoesNotClampAgainAndStartResets) {
    RecordingGauge gauge;
    gauge.Max(10);
    gauge.Value(8);
    gauge.Max(5);
    // Lowering the maximum to 5 leaves the 8 standing; Start then sets it to 0.
    EXPECT_EQ(gauge.Value(), 8);
    gauge.Start();
    EXPECT_TRUE(gauge.Working());
    EXPECT_EQ(gauge.Value(), 0);
    gauge.ClearCalls();
    EXPECT_TRUE(gauge.Calls().empty());
}

TEST(RecordingLauncher, RecordsArgumentVectors) {
    RecordingLauncher launcher;
    EXPECT_EQ(&TheHost().TheLauncher(), &launcher);
    EXPECT_EQ(TheHost().TheLauncher().Start({"viewer", "--open", "a b.txt"}, "/work"), 0);
    launcher.FailWith(ENOENT);
    // The failed start is recorded too, with an empty folder because none was given.
    EXPECT_EQ(TheHost().TheLauncher().Start({"missing"}), ENOENT);
    using Call = RecordingLauncher::Call;
    EXPECT_EQ(launcher.Calls(),
              (std::vector<Call>{{{"viewer", "--open", "a b.txt"}, "/work"}, {{"missing"}, ""}}));
}

}  // namespace
}  // namespace codrovan
