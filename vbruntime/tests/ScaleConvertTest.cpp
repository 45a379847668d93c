/*
 * Checks unit conversion, rounding up, code page lookup and the reported Windows version. The
 * twips per pixel and the Windows version are program-wide values, so the tests that change them
 * set them back at the end.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "vbruntime/CodepageLib.h"
#include "vbruntime/Math.h"
#include "vbruntime/ScaleConvert.h"
#include "vbruntime/WinVersion.h"

namespace codrovan {
namespace {

TEST(ScaleConvert, ConvertsThroughTwips) {
    using namespace ScaleConvert;
    const std::tuple<double, int, int, double, double> cases[] = {
        {1440, kTwips, kInches, 15, 1},
        {1, kInches, kPixels, 15, 96},
        {96, kPixels, kTwips, 15, 1440},
        {96, kPixels, kTwips, 12, 1152},
        {20, kTwips, kPoints, 15, 1},
        {10, kMillimeters, kCentimeters, 15, 1},
        {1000, kHimetric, kCentimeters, 15, 1},
        {7, kPixels, kPixels, 0, 7},
        {5, 4, kTwips, 15, 0},
        {5, kTwips, 0, 15, 0},
    };
    // Values pass through twips: 96 pixels at 12 twips each give 1152. An unknown unit on either
    // side gives 0, and equal units return the value even with 0 twips per pixel.
    for (const auto& [value, from, to, twipsPerPixel, expected] : cases)
        EXPECT_NEAR(ConvertScale(value, from, to, twipsPerPixel), expected, 1e-9) << from << "->" << to;
}

TEST(ScaleConvert, ScreenValuesAreSettable) {
    using namespace ScaleConvert;
    EXPECT_EQ(ScreenTwipsPerPixelX(), 15);
    EXPECT_EQ(ConvertScaleX(150, kTwips, kPixels), 10);
    SetScreenTwipsPerPixel(12, 10);
    EXPECT_EQ(ConvertScaleX(120, kTwips, kPixels), 10);
    EXPECT_EQ(ConvertScaleY(120, kTwips, kPixels), 12);
    SetScreenTwipsPerPixel(0, -1);  // ignored
    EXPECT_EQ(ScreenTwipsPerPixelY(), 10);
    // Later tests expect the starting value of 15.
    SetScreenTwipsPerPixel(15, 15);
}

TEST(ScaleConvert, CeilingCodePagesAndWindowsVersion) {
    // Results outside the 32-bit range stop at its ends. The lowest is written as a difference
    // because 2147483648 does not fit an int literal.
    const std::pair<double, int32_t> ceilings[] = {{1.0, 1},  {1.1, 2},           {-1.1, -1},
                                                   {-0.0, 0}, {1e12, 2147483647}, {-1e12, -2147483647 - 1}};
    for (const auto& [value, expected] : ceilings) EXPECT_EQ(Math::Ceiling(value), expected) << value;
    EXPECT_TRUE(CodepageLib::IsValidCodepage(1252));
    EXPECT_TRUE(CodepageLib::IsValidCodepage(65001));
    EXPECT_FALSE(CodepageLib::IsValidCodepage(99999));
    EXPECT_FALSE(CodepageLib::IsValidCodepage(0));
    EXPECT_FALSE(CodepageLib::IsValidCodepage(-5));
    EXPECT_EQ(WinVersion::GetWindowsVersion(), 15);
    WinVersion::SetWindowsVersion(6);
    EXPECT_EQ(WinVersion::GetWindowsVersion(), 6);
    // An empty optional drops the set version and brings back 15.
    WinVersion::SetWindowsVersion(std::nullopt);
    EXPECT_EQ(WinVersion::GetWindowsVersion(), 15);
}

}  // namespace
}  // namespace codrovan
