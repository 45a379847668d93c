// The work area of the selected screen over fake screens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <array>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/Monitor.h"
#include "toolkit/widgets/Screens.h"

namespace codrovan {
namespace {

// The primary screen 1920 x 1080 with a panel of 40 pixels at the bottom, a second one to its left.
std::vector<Screens::Screen> Desk() {
    return {{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
            {QRect(-1280, 0, 1280, 1024), QRect(-1280, 30, 1280, 994)}};
}

// Left, Top, Right, Bottom, Width, Height.
std::array<int32_t, 6> Edges(const Monitor& monitor) {
    return {monitor.Left(),   monitor.Top(),   monitor.Right(),
            monitor.Bottom(), monitor.Width(), monitor.Height()};
}

class MonitorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        Screens::SetList(Desk);
        QApplication::setActiveWindow(nullptr);
    }
    void TearDown() override { Screens::SetList(nullptr); }
};

TEST_F(MonitorTest, NeverPointedReportsTheWholePrimaryScreen) {
    Monitor monitor;
    EXPECT_TRUE(monitor.UseTwips());
    EXPECT_EQ(Edges(monitor), (std::array<int32_t, 6>{0, 0, 28799, 16199, 28800, 16200}));
    monitor.UseTwips(false);
    EXPECT_EQ(Edges(monitor), (std::array<int32_t, 6>{0, 0, 1919, 1079, 1920, 1080}));
}

TEST_F(MonitorTest, WorkAreaOfTheSelectedScreen) {
    Monitor monitor;
    monitor.UseTwips(false);
    monitor.InitToArea(1500, 1500, 3000, 3000);
    EXPECT_EQ(Edges(monitor), (std::array<int32_t, 6>{0, 0, 1919, 1039, 1920, 1040}));
    // The unit changes without a new selection.
    monitor.UseTwips(true);
    EXPECT_EQ(Edges(monitor), (std::array<int32_t, 6>{0, 0, 28799, 15599, 28800, 15600}));
    monitor.InitToArea(-3000, 1500, 3000, 3000);
    EXPECT_EQ(Edges(monitor), (std::array<int32_t, 6>{-19200, 450, -1, 15359, 19200, 14910}));
}

TEST_F(MonitorTest, ARectangleOnNoScreenTakesTheNearest) {
    // rectangle in twips, expected Left in pixels
    const std::pair<std::array<float, 4>, int32_t> cases[] = {
        {{-60000, 0, 1500, 1500}, -1280},  // far left
        {{60000, 90000, 1500, 1500}, 0},   // far right and below
        {{-1500, 0, 4500, 1500}, 0},       // mostly on the primary screen
        {{-4500, 0, 4500, 1500}, -1280},   // wholly on the left one
    };
    for (const auto& [rect, left] : cases) {
        Monitor monitor;
        monitor.UseTwips(false);
        monitor.InitToArea(rect[0], rect[1], rect[2], rect[3]);
        EXPECT_EQ(monitor.Left(), left) << rect[0] << " " << rect[1];
    }
}

TEST_F(MonitorTest, WindowsAndTheActiveWindow) {
    Monitor monitor;
    monitor.UseTwips(false);
    QWidget left;
    left.setGeometry(-1000, 100, 300, 200);
    monitor.InitToForm(left);
    EXPECT_EQ(monitor.Left(), -1280);
    // Without an active window the selection stays.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    monitor.InitToActiveForm();
    EXPECT_EQ(monitor.Left(), -1280);

    QWidget main;
    main.setGeometry(100, 100, 300, 200);
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    monitor.InitToActiveForm();
    EXPECT_EQ(monitor.Left(), 0);
    EXPECT_EQ(monitor.Bottom(), 1039);

    // A screen that went away: the whole primary screen again.
    monitor.InitToForm(left);
    Screens::SetList([] { return std::vector<Screens::Screen>{Desk().front()}; });
    EXPECT_EQ(monitor.Left(), 0);
    EXPECT_EQ(monitor.Bottom(), 1079);
    QApplication::setActiveWindow(nullptr);
}

}  // namespace
}  // namespace codrovan
