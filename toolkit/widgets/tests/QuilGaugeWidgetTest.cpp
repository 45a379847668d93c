// The gauge control grabbed offscreen: the bar while working, the caption in its frame while idle.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <cmath>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/QuilGaugeWidget.h"

namespace codrovan {
namespace {

// A gauge 202 pixels wide, started, its bar at 60 of 100.
GaugeControl& StartedAt60(QuilGaugeWidget& widget) {
    widget.resize(202, 18);
    GaugeControl& gauge = widget.Gauge();
    gauge.ForeColor(0x5EAEFF);
    gauge.Max(100);
    gauge.Start();
    gauge.Value(60);
    return gauge;
}

TEST(QuilGaugeWidget, GrabShowsTheBarAndTheCaption) {
    testing_qt::App();
    QuilGaugeWidget widget;
    GaugeControl& gauge = StartedAt60(widget);
    QImage image = widget.grab().toImage();
    const int w = 202;
    const int end = static_cast<int>(std::nearbyint(std::pow(0.6, 1.5) * (w - 2) + 1));
    const QColor bar = QuilGaugeWidget::ToQColor(0x5EAEFF);
    const QColor shadow = QuilGaugeWidget::ToQColor(GaugeControl::kButtonShadow);
    const QColor back = QuilGaugeWidget::ToQColor(GaugeControl::kWindowBackground);
    EXPECT_EQ(image.pixelColor(end - 1, 9), bar);
    EXPECT_EQ(image.pixelColor(end, 9), shadow);
    EXPECT_EQ(image.pixelColor(end + 1, 9), back);
    EXPECT_EQ(image.pixelColor(1, 1), bar);
    EXPECT_EQ(image.pixelColor(0, 5), shadow);  // the sunken frame: dark left edge
    EXPECT_EQ(image.pixelColor(w - 1, 5), QuilGaugeWidget::ToQColor(GaugeControl::k3DHighlight));

    // Idle: the caption from 2 pixels on the left, nothing of the bar, the frame around.
    gauge.Caption(u"Ready!");
    gauge.Halt();
    image = widget.grab().toImage();
    EXPECT_EQ(image.pixelColor(end - 1, 9), back);
    EXPECT_EQ(image.pixelColor(0, 5), shadow);
    int firstInk = -1;
    for (int x = 0; x < 40 && firstInk < 0; ++x)
        for (int y = 1; y < 17; ++y)
            if (x > 0 && image.pixelColor(x, y) != back) {
                firstInk = x;
                break;
            }
    EXPECT_GE(firstInk, 2);
    EXPECT_LE(firstInk, 4);
}

// The widget leaves out a drawing the same as the last it made: a bar moved away and back is
// drawn back, and the idle caption is drawn again in a new font.
TEST(QuilGaugeWidget, DrawsAgainWhatDiffersFromTheLastDrawing) {
    testing_qt::App();
    QuilGaugeWidget widget;
    GaugeControl& gauge = StartedAt60(widget);
    const QImage at60 = widget.grab().toImage();
    gauge.Value(61);
    EXPECT_NE(widget.grab().toImage(), at60);
    gauge.Value(60);
    gauge.Value(60);
    EXPECT_EQ(widget.grab().toImage(), at60);

    gauge.Caption(u"Ready!");
    gauge.Halt();
    const QImage small = widget.grab().toImage();
    // Bold, at the same line height: the drawing's steps are the same, its pixels are not.
    QFont font = widget.font();
    font.setBold(true);
    ASSERT_EQ(QFontMetrics(font).height(), widget.fontMetrics().height());
    widget.setFont(font);
    gauge.UpdateFonts();
    EXPECT_NE(widget.grab().toImage(), small);
}

}  // namespace
}  // namespace codrovan
