#include <gtest/gtest.h>

#include <vector>

#include "toolkit/logic/StatusBarLogic.h"

namespace codrovan {
namespace {

TEST(StatusBarLogic, StopClickOnlyCountsWhileEnabled) {
    GaugeControl gauge;
    StatusBarLogic bar(gauge);
    int stops = 0;
    bar.RequestStop = [&] { ++stops; };
    EXPECT_FALSE(bar.StopVisible());
    EXPECT_FALSE(bar.StopEnabled());
    EXPECT_TRUE(bar.UpShown());
    EXPECT_EQ(gauge.ForeColor(), StatusBarLogic::kStoppedColor);
    bar.StopClick();  // before EnableStop
    EXPECT_EQ(stops, 0);
    bar.EnableStop();
    gauge.ForeColor(0x5EAEFF);
    EXPECT_TRUE(bar.StopVisible());
    bar.StopClick();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(gauge.ForeColor(), StatusBarLogic::kStoppedColor);
    EXPECT_FALSE(bar.StopEnabled());
    EXPECT_TRUE(bar.StopVisible());
    bar.StopClick();  // a second click
    EXPECT_EQ(stops, 1);
    bar.HideStop();
    EXPECT_FALSE(bar.StopVisible());
}

TEST(StatusBarLogic, HaltedPutsTheCaptionIntoTheLeftPanel) {
    GaugeControl gauge;
    StatusBarLogic bar(gauge);
    EXPECT_TRUE(bar.GaugeVisible());
    bar.ShowPanelText(u"Phase 1/2 Form1.frm", u"right");
    gauge.Start();
    EXPECT_TRUE(bar.GaugeVisible());
    gauge.Caption(u"Analysis not completed.");
    gauge.Halt();
    EXPECT_EQ(bar.PanelText1(), u"Analysis not completed.");
    EXPECT_EQ(bar.PanelText2(), u"");
    EXPECT_FALSE(bar.GaugeVisible());
    gauge.Start();
    EXPECT_TRUE(bar.GaugeVisible());
}

TEST(StatusBarLogic, UpButtonAndDoubleClick) {
    GaugeControl gauge;
    StatusBarLogic bar(gauge);
    int ups = 0;
    bar.UpButtonClick = [&] {
        EXPECT_FALSE(bar.UpShown());  // hidden before the event
        ++ups;
    };
    bar.DoubleClick();
    EXPECT_EQ(ups, 1);
    bar.DoubleClick();  // hidden: nothing
    EXPECT_EQ(ups, 1);
    bar.ShowUpButton();
    bar.UpClick();
    EXPECT_EQ(ups, 2);
}

TEST(StatusBarLogic, PanelGeometry) {
    // 600 px wide, 4 px units, an up button 15 px wide, a scroll bar 17 px wide: 600 - 15 - 4 = 581
    // against 600 - 4 - 1 - 9 - 7.5 = 578.5 (578, halves to even).
    EXPECT_EQ(StatusBarLogic::UpButtonLeft(600, 15, 4, 17), 578);
    EXPECT_EQ(StatusBarLogic::UpButtonLeft(600, 15, 4, 0), 581);
    const struct {
        double w;
        bool gaugeVisible;
        double gaugeRight;
        bool upShown;
        double upLeft;
        StatusPanels expected;
    } cases[] = {
        // The gauge ends at 80: panels from 88; m = 300 + 44.
        {600, true, 80, true, 578, {88, 344, 348, 578}},
        // No gauge: from 4 px; no up button: to 4 px before the right edge.
        {600, false, 80, false, 0, {4, 302, 306, 596}},
        // Too narrow: the right panel's end lies left of its start.
        {20, true, 80, false, 0, {88, 54, 58, 16}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusBarLogic::Panels(c.w, c.gaugeVisible, c.gaugeRight, c.upShown, c.upLeft, 4),
                  c.expected)
            << c.w;
}

}  // namespace
}  // namespace codrovan
