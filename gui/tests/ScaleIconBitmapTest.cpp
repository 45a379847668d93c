// Whole picture factors for screen resolutions, and the logo size picked for them.
#include <gtest/gtest.h>

#include "gui/ScaleIconBitmap.h"
#include "gui/Zuzavezo.h"

namespace codrovan {
namespace {

TEST(ScaleIconBitmapTest, FactorGrowsInWholeStepsAbove144Dpi) {
    const struct {
        double dpi;
        int factor;
    } cases[] = {{96, 1}, {120, 1}, {144, 1}, {145, 2}, {192, 2}, {216, 2}, {217, 3}, {288, 3}, {312, 3}, {313, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaleIconBitmap::ScaleFactorForDpi(c.dpi), c.factor) << c.dpi;
}

TEST(ZuzavezoTest, LogoIndexFollowsThePercentOfNormalResolution) {
    const struct {
        double dpi;
        int index;
    } cases[] = {{96, 0}, {120, 0}, {143, 0}, {144, 1}, {191, 1}, {192, 2}, {287, 2}, {288, 3}, {400, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(Zuzavezo::LogoIndexForDpi(c.dpi), c.index) << c.dpi;
}

}  // namespace
}  // namespace codrovan
