#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/logic/GaugeControl.h"

namespace codrovan {
namespace {

// A surface 102 x 20 pixels that keeps every drawing it is asked for.
class RecordingSurface : public GaugeSurface {
  public:
    int32_t InnerWidth() const override { return 102; }
    int32_t InnerHeight() const override { return 20; }
    int32_t LineHeight() const override { return 14; }
    void Paint(const std::vector<GaugePaintOp>& ops) override {
        drawings.push_back(ops);
        if (reenter) reenter();
    }
    std::vector<std::vector<GaugePaintOp>> drawings;
    std::function<void()> reenter;
};

GaugePaintOp Box(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    return GaugePaintOp{GaugePaintOp::Box, x1, y1, x2, y2, color, {}};
}

TEST(GaugeControl, ValueIsHeldToMaxAndMaxDoesNotRedraw) {
    RecordingSurface surface;
    GaugeControl gauge(&surface);
    EXPECT_EQ(gauge.Max(), 1);
    EXPECT_EQ(gauge.Value(), 0);
    gauge.Max(100);
    gauge.Value(150);
    EXPECT_EQ(gauge.Value(), 100);
    gauge.Add(-130);
    EXPECT_EQ(gauge.Value(), -30);  // not bounded below
    const size_t drawn = surface.drawings.size();
    gauge.Max(1000);
    gauge.Caption(u"Ready!");
    EXPECT_EQ(surface.drawings.size(), drawn);
    gauge.Value(900);
    gauge.Add(500);
    EXPECT_EQ(gauge.Value(), 1000);
    gauge.UpdateInterval(1500);
    EXPECT_FLOAT_EQ(gauge.UpdateIntervalSeconds(), 1.5f);
    EXPECT_EQ(gauge.UpdateInterval(), 1500);
}

TEST(GaugeControl, StartAndHaltRaiseTheirEvents) {
    RecordingSurface surface;
    GaugeControl gauge(&surface);
    std::vector<std::string> log;
    gauge.Started = [&] { log.push_back(gauge.Working() ? "Started working" : "Started idle"); };
    gauge.Halted = [&] { log.push_back(gauge.Working() ? "Halted working" : "Halted idle"); };
    gauge.Max(10);
    gauge.Value(5);
    gauge.Start();
    EXPECT_EQ(gauge.Value(), 0);
    gauge.Value(7);
    gauge.Halt();
    EXPECT_EQ(gauge.Value(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"Started working", "Halted idle"}));
}

TEST(GaugeControl, WorkingBarAndIdleCaption) {
    GaugeControl gauge;
    gauge.ForeColor(0x5EAEFF);
    gauge.Caption(u"Ready!");
    gauge.Max(100);
    // Idle: cleared, the caption 2 pixels from the left and centred by one line, the sunken frame.
    const auto idle = gauge.Plan(0, false, 102, 20, 14);
    ASSERT_EQ(idle.size(), 6u);
    EXPECT_EQ(idle[0], Box(0, 0, 101, 19, GaugeControl::kWindowBackground));
    EXPECT_EQ(idle[1], (GaugePaintOp{GaugePaintOp::Text, 2, 3, 0, 0, GaugeControl::kWindowText, u"Ready!"}));
    EXPECT_EQ(idle[2], Box(0, 0, 100, 0, GaugeControl::kButtonShadow));
    EXPECT_EQ(idle[3], Box(101, 0, 101, 18, GaugeControl::k3DHighlight));
    EXPECT_EQ(idle[4], Box(1, 19, 101, 19, GaugeControl::k3DHighlight));
    EXPECT_EQ(idle[5], Box(0, 1, 0, 19, GaugeControl::kButtonShadow));

    gauge.Start();
    gauge.Value(50);
    // 0.5^1.5 x 100 + 1 = 36.36: the bar to column 35, the shadow line at 36, then the background.
    EXPECT_FLOAT_EQ(gauge.BarEnd(50, 102), static_cast<float>(std::pow(0.5, 1.5) * 100 + 1));
    const auto bar = gauge.Plan(0, true, 102, 20, 14);
    EXPECT_EQ(bar, (std::vector<GaugePaintOp>{Box(1, 1, 35, 18, 0x5EAEFF),
                                              Box(36, 1, 36, 18, GaugeControl::kButtonShadow),
                                              Box(37, 1, 100, 18, GaugeControl::kWindowBackground)}));
    EXPECT_EQ(gauge.Plan(0, false, 102, 20, 14).size(), 7u);  // with the frame
    EXPECT_EQ(gauge.Plan(100, true, 102, 20, 14),
              (std::vector<GaugePaintOp>{Box(1, 1, 101, 18, 0x5EAEFF),
                                         Box(100, 1, 101, 18, GaugeControl::kWindowBackground)}));
    // Empty (Value 0, and a negative Value, whose ratio is held at 0): the whole inside in the background.
    const std::vector<GaugePaintOp> empty{Box(1, 1, 1, 18, 0x5EAEFF),
                                          Box(1, 1, 100, 18, GaugeControl::kWindowBackground)};
    gauge.Value(0);
    EXPECT_EQ(gauge.Plan(0, true, 102, 20, 14), empty);
    EXPECT_EQ(gauge.Plan(-40, true, 102, 20, 14), empty);
    // A Max lowered below the Value draws a full bar, not one past the frame.
    gauge.Value(100);
    gauge.Max(10);
    EXPECT_EQ(gauge.Plan(0, true, 102, 20, 14).front(), Box(1, 1, 101, 18, 0x5EAEFF));
    // Max 0 or less: cleared, no frame.
    for (int32_t max : {0, -5}) {
        gauge.Max(max);
        EXPECT_EQ(gauge.Plan(0, false, 102, 20, 14),
                  (std::vector<GaugePaintOp>{Box(0, 0, 101, 19, GaugeControl::kWindowBackground)}));
    }
}

TEST(GaugeControl, ADrawingRunningIsNotStartedAgain) {
    RecordingSurface surface;
    GaugeControl gauge(&surface);
    int reentered = 0;
    surface.reenter = [&] {
        if (reentered++ == 0) gauge.Draw(0, false);  // a repaint during the drawing's yield
    };
    gauge.Draw(0, false);
    EXPECT_EQ(surface.drawings.size(), 1u);
    gauge.Draw(0, false);
    EXPECT_EQ(surface.drawings.size(), 2u);
}

}  // namespace
}  // namespace codrovan
