#include <gtest/gtest.h>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/SystemMetrics.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan {
namespace {

TEST(SystemMetricsTest, FramesAndCaptionsByBorderStyle) {
    testing_qt::App();
    using namespace ScaleConvert;
    // A borderless window has no frame and no caption in any scale mode; so has an unknown style.
    for (int scale : {kTwips, kPoints, kPixels, kInches, kMillimeters, kCentimeters, kHimetric}) {
        for (int style : {0, 6, -1}) {
            EXPECT_EQ(SystemMetrics::GetBorderWidth(style, scale), 0) << style << " " << scale;
            EXPECT_EQ(SystemMetrics::GetBorderHeight(style, scale), 0) << style << " " << scale;
            EXPECT_EQ(SystemMetrics::GetCaptionHeight(style, scale), 0) << style << " " << scale;
        }
    }
    // The other styles: the same length in every unit, fixed frames no wider than sizable ones.
    for (int style = 1; style <= 5; ++style) {
        const float pixels = SystemMetrics::GetBorderWidth(style, kPixels);
        EXPECT_GE(pixels, 0) << style;
        EXPECT_FLOAT_EQ(SystemMetrics::GetBorderWidth(style), pixels * 15) << style;
        EXPECT_FLOAT_EQ(SystemMetrics::GetBorderHeight(style, kPoints), pixels * 15 / 20) << style;
        EXPECT_GT(SystemMetrics::GetCaptionHeight(style, kPixels), 0) << style;
    }
    EXPECT_LE(SystemMetrics::GetBorderWidth(3), SystemMetrics::GetBorderWidth(2));
}

}  // namespace
}  // namespace codrovan
