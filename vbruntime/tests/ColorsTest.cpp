/*
 * Checks colour values held in an int32_t, which are either a plain RGB number or a system colour,
 * a number with the top bit set and a table index below it. System colours resolve through a table
 * that can be replaced, so the tests share that state and the fixture puts the defaults back after
 * each one. The rest covers weighted blending, grey conversion, and changes of hue, saturation and
 * brightness, with exact rounding where the expected channel is known.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using Colors::RGB;

// The sum is made in unsigned arithmetic because 0x80000000 does not fit an int32_t. Sys(5) is
// 0x80000005, which reads as a negative number after the cast.
constexpr int32_t Sys(int index) {
    return static_cast<int32_t>(0x80000000u + static_cast<uint32_t>(index));
}

// Restores the system colour table a test changed.
class ColorsTest : public ::testing::Test {
  protected:
    // The table outlives a single test, so a replaced entry would otherwise change the results of
    // the tests that run later.
    void TearDown() override { Colors::SetSystemColors(Colors::DefaultSystemColors()); }
};

TEST_F(ColorsTest, ValidAndSystemColors) {
    // Plain colours run from 0 to 0xFFFFFF and system indexes from 0 to 24. -1 has the top bit set
    // too, but its index is far beyond 24, so it is neither valid nor a system colour.
    const std::tuple<int32_t, bool, bool> cases[] = {
        {0, true, false},        {0xFFFFFF, true, false}, {0x1000000, false, false},
        {-1, false, false},      {Sys(0), true, true},    {Sys(24), true, true},
        {Sys(25), false, false}, {Sys(5), true, true},    {0x7FFFFFFF, false, false},
    };
    for (const auto& [color, valid, system] : cases) {
        EXPECT_EQ(Colors::IsValidColor(color), valid) << std::hex << color;
        EXPECT_EQ(Colors::IsSystemColor(color), system) << std::hex << color;
    }
}

TEST_F(ColorsTest, SystemColorsResolveThroughTheSettableTable) {
    EXPECT_EQ(Colors::SysColorToRGB(Sys(5)), RGB(255, 255, 255));
    EXPECT_EQ(Colors::SysColorToRGB(Sys(8)), RGB(0, 0, 0));
    EXPECT_EQ(Colors::SysColorToRGB(RGB(1, 2, 3)), RGB(1, 2, 3));
    // Entry 5 is changed in a copy of the defaults, so the other entries keep their values;
    // nothing changes for the lookups until SetSystemColors is called.
    Colors::SystemColorTable table = Colors::DefaultSystemColors();
    table[5] = RGB(10, 20, 30);
    Colors::SetSystemColors(table);
    EXPECT_EQ(Colors::SysColorToRGB(Sys(5)), RGB(10, 20, 30));
    int r = 0, g = 0, b = 0;
    // SplitRGB and BlendColors take a system colour directly and look it up first. Blending the
    // replaced entry with an equal plain colour must therefore give that same colour.
    Colors::SplitRGB(Sys(5), r, g, b);
    EXPECT_EQ(std::make_tuple(r, g, b), std::make_tuple(10, 20, 30));
    EXPECT_EQ(Colors::BlendColors(Sys(5), RGB(10, 20, 30)), RGB(10, 20, 30));
    // Nothing of the system answers an element beyond the table: black.
    EXPECT_EQ(Colors::SysColorToRGB(Sys(40)), 0);
    EXPECT_EQ(Colors::NearestColor(RGB(1, 2, 3)), RGB(1, 2, 3));
}

TEST_F(ColorsTest, BlendsRoundHalvesToEven) {
    // Each channel is the weighted average of the two inputs. With weights 3 and 1, black and
    // RGB(100, 200, 40) give 100/4, 200/4 and 40/4, so RGB(25, 50, 10). An exact half goes to the
    // even neighbour: 0.5 gives 0, while 1.5 and 2.5 both give 2.
    const std::tuple<int32_t, float, int32_t, float, int32_t> cases[] = {
        {RGB(0, 0, 0), 1, RGB(255, 255, 255), 1, RGB(128, 128, 128)},  // 127.5 -> 128
        {RGB(0, 0, 0), 1, RGB(1, 3, 5), 1, RGB(0, 2, 2)},              // 0.5, 1.5, 2.5
        {RGB(0, 0, 0), 0, RGB(255, 0, 0), 0, RGB(128, 0, 0)},          // no weights: the average
        {RGB(0, 0, 0), 3, RGB(100, 200, 40), 1, RGB(25, 50, 10)},
        {RGB(0, 0, 0), 0, RGB(100, 200, 40), 2, RGB(100, 200, 40)},
    };
    for (const auto& [c1, w1, c2, w2, expected] : cases)
        EXPECT_EQ(Colors::BlendColorsWeighted(c1, w1, c2, w2), expected) << w1 << " " << w2;
    EXPECT_EQ(Colors::BlendColors(RGB(0, 0, 0), RGB(255, 255, 255)), RGB(128, 128, 128));
}

TEST_F(ColorsTest, GrayHueSaturationLightness) {
    EXPECT_EQ(Colors::ToGray(RGB(255, 0, 0)), RGB(76, 76, 76));  // 76.245
    EXPECT_EQ(Colors::ToGray(RGB(255, 255, 255)), RGB(255, 255, 255));
    // Hue is kept in whole degrees. RGB(255, 0, 128) lies at about 329.88 and is reported as 330;
    // going back, 330 gives a blue of 127.5, which has to round to 128 to restore the colour.
    // Greys have no hue and report 0.
    const std::tuple<int32_t, int16_t, double, double> cases[] = {
        {RGB(255, 0, 0), 0, 1.0, 0.5},     {RGB(0, 255, 0), 120, 1.0, 0.5},
        {RGB(0, 0, 255), 240, 1.0, 0.5},   {RGB(128, 128, 128), 0, 0.0, 128 / 255.0},
        {RGB(255, 255, 255), 0, 0.0, 1.0}, {RGB(255, 0, 128), 330, 1.0, 0.5},
    };
    for (const auto& [color, hue, saturation, lightness] : cases) {
        // The start values cannot be real results, so an output left unwritten fails the checks.
        int16_t h = -1;
        double s = -1, l = -1;
        Colors::RGBToHSL(color, h, s, l);
        EXPECT_EQ(h, hue) << std::hex << color;
        EXPECT_NEAR(s, saturation, 1e-9);
        EXPECT_NEAR(l, lightness, 1e-9);
        EXPECT_EQ(Colors::HSLToRGB(hue, saturation, lightness), color) << std::hex << color;
    }
}

TEST_F(ColorsTest, AdjustHSV) {
    // No rotation and unit factors keep the colour; value 0 gives black; saturation 0 a grey.
    for (int32_t color : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(200, 100, 50)})
        EXPECT_EQ(Colors::AdjustHSV(color, 0, 1, 1), color) << std::hex << color;
    EXPECT_EQ(Colors::AdjustHSV(RGB(200, 100, 50), 0, 1, 0), RGB(0, 0, 0));
    int r, g, b;
    Colors::SplitRGB(Colors::AdjustHSV(RGB(200, 100, 50), 0, 0, 1), r, g, b);
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    // A third of a turn takes red away from red; a whole turn brings it back.
    Colors::SplitRGB(Colors::AdjustHSV(RGB(255, 0, 0), 120, 1, 1), r, g, b);
    EXPECT_LT(r, std::max(g, b));
    EXPECT_EQ(Colors::AdjustHSV(RGB(200, 100, 50), 360, 1, 1), RGB(200, 100, 50));
}

}  // namespace
}  // namespace codrovan
