// The gauge control grabbed offscreen: the bar while working, the caption in its frame while idle.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/QuilGaugeWidget.h"

namespace codrovan {
namespace {

TEST(QuilGaugeWidget, GrabShowsTheBarAndTheCaption) {
    testing_qt::App();
    QuilGaugeWidget widget;
    widget.resize(202, 18);
    GaugeControl& gauge = widget.Gauge();
    gauge.ForeColor(0x5EAEFF);
    gauge.Max(100);
    gauge.Start();
    gauge.Value(60);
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

}  // namespace
}  // namespace codrovan
