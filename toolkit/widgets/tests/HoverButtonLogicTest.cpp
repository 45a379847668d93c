// The toolbar button's mouse states, toggling, clicks and highlight colours, without a widget.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/widgets/HoverButtonLogic.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

// One step of mouse input on a 22 x 22 button: d down, m move, u up, r ReleaseCapture; the button
// number (1 left, 2 right) or whether the left button is held, and the position.
struct Step {
    char kind;
    // In a move only the value 1 means that the left button is held, and a release of the capture
    // ignores the button and the position.
    int button;
    float x;
    float y;
};

// One row of the table: the steps are replayed on a new button, and the last four fields are what
// must hold after the final step, so states in between are not checked.
struct Case {
    const char* name;
    // The rows that toggle use 1, the plain ones 0.
    int style;
    std::vector<Step> steps;
    int clicks;
    // 0 at rest, 1 highlighted under the mouse, 2 pressed.
    int state;
    bool checked;
    bool capture;
};

// A left click counts only when the release lands on the button. Pressing at (5, 5), leaving to
// (40, 5) and releasing at (6, 6) after coming back gives one click; releasing at (40, 5) gives
// none.
TEST(HoverButtonLogicTest, MouseSequences) {
    const Case cases[] = {
        {"left click", 0, {{'m', 0, 5, 5}, {'d', 1, 5, 5}, {'u', 1, 5, 5}}, 1, 0, false, false},
        {"right click on a toggle flips without Click",
         1,
         {{'m', 0, 5, 5}, {'d', 2, 5, 5}, {'u', 2, 5, 5}},
         0,
         1,
         true,
         true},
        {"left click on a toggle flips and clicks", 1, {{'d', 1, 5, 5}, {'u', 1, 5, 5}}, 1, 0, true, false},
        {"press, leave, release outside",
         0,
         {{'d', 1, 5, 5}, {'m', 1, 40, 5}, {'u', 1, 40, 5}},
         0,
         0,
         false,
         false},
        {"press, leave, come back, release",
         0,
         {{'d', 1, 5, 5}, {'m', 1, 40, 5}, {'m', 1, 6, 6}, {'u', 1, 6, 6}},
         1,
         0,
         false,
         false},
        {"hover then leave", 0, {{'m', 0, 5, 5}, {'m', 0, -1, 5}}, 0, 0, false, false},
        {"release capture ignores the next move at the same place",
         0,
         {{'m', 0, 5, 5}, {'r', 0, 0, 0}, {'m', 0, 5, 5}},
         0,
         0,
         false,
         false},
        {"release capture, then a move elsewhere highlights",
         0,
         {{'m', 0, 5, 5}, {'r', 0, 0, 0}, {'m', 0, 6, 5}},
         0,
         1,
         false,
         true},
        {"release capture does nothing while pressed",
         0,
         {{'d', 1, 5, 5}, {'r', 0, 0, 0}},
         0,
         2,
         false,
         true},
        {"middle button down does nothing", 0, {{'d', 4, 5, 5}}, 0, 0, false, false},
        {"left down outside presses without capture", 0, {{'d', 1, 30, 5}}, 0, 2, false, false},
    };
    for (const Case& c : cases) {
        HoverButtonLogic logic;
        logic.Style = c.style;
        int clicks = 0;
        // Keeps each capture change in order, so that the last one can be compared with the
        // logic's own view below.
        std::vector<bool> captures;
        logic.OnClick = [&] { ++clicks; };
        logic.OnCapture = [&](bool capture) { captures.push_back(capture); };
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case 'd':
                    logic.MouseDown(s.button, s.x, s.y, 22, 22);
                    break;
                case 'm':
                    logic.MouseMove(s.button == 1, s.x, s.y, 22, 22);
                    break;
                case 'u':
                    logic.MouseUp(s.button, s.x, s.y, 22, 22);
                    break;
                default:
                    logic.ReleaseCapture();
            }
        }
        EXPECT_EQ(clicks, c.clicks) << c.name;
        EXPECT_EQ(logic.State(), c.state) << c.name;
        EXPECT_EQ(logic.Checked(), c.checked) << c.name;
        EXPECT_EQ(logic.HasCapture(), c.capture) << c.name;
        // The last change reported to the host must agree with HasCapture; a sequence that
        // reported nothing counts as not captured.
        EXPECT_EQ(!captures.empty() && captures.back(), c.capture) << c.name;
    }
}

TEST(HoverButtonLogicTest, OnlyChangesRedraw) {
    HoverButtonLogic logic;
    logic.SetState(1);
    EXPECT_EQ(logic.RedrawCount(), 1);
    logic.SetState(1);
    // A new button is already unchecked and enabled, so both setters leave the redraw count at 1.
    logic.SetChecked(false);
    logic.SetEnabled(true);
    EXPECT_EQ(logic.RedrawCount(), 1);
    logic.MouseMove(false, 3, 3, 22, 22);  // already highlighted
    EXPECT_EQ(logic.RedrawCount(), 1);
    // Disabling also drops the highlight, from state 1 to 0, and both changes together cost a
    // single redraw, from 1 to 2.
    logic.SetEnabled(false);
    EXPECT_EQ(logic.State(), 0);
    EXPECT_EQ(logic.RedrawCount(), 2);
    // A disabled button ignores the mouse.
    logic.MouseDown(1, 3, 3, 22, 22);
    logic.MouseUp(1, 3, 3, 22, 22);
    EXPECT_EQ(logic.State(), 0);
    EXPECT_EQ(logic.RedrawCount(), 2);
}

// Colours are in Windows order, with red in the low byte: 0xC0E0FF is a warm, light orange and
// gets blue highlights, while the grey 0xC0C0C0 gets orange ones. A checked button under the mouse
// (state 1) takes the same colour as a pressed one (state 2), here 0xFF90A0.
TEST(HoverButtonLogicTest, HighlightColoursDependOnTheBackgroundHue) {
    struct {
        int32_t back;
        int state;
        bool checked;
        int32_t colour;
    } cases[] = {
        {0xC0E0FF, 1, false, 0xFFC0C0}, {0xC0E0FF, 0, true, 0xFFB0B0},  {0xC0E0FF, 2, false, 0xFF90A0},
        {0xC0E0FF, 1, true, 0xFF90A0},  {0xC0C0C0, 1, false, 0x48D0FF}, {0xC0C0C0, 0, true, 0x56B4FE},
        {0xC0C0C0, 2, false, 0x35A3FE},
    };
    for (const auto& c : cases) {
        HoverButtonLogic logic;
        logic.SetState(c.state);
        logic.SetChecked(c.checked);
        EXPECT_EQ(logic.HighlightColor(c.back), c.colour) << std::hex << c.back << " " << c.state;
    }
    HoverButtonLogic disabled;
    disabled.SetEnabled(false);
    // Without a highlight to show, the back colour is returned unchanged.
    EXPECT_EQ(disabled.HighlightColor(0x123456), 0x123456);
    // The border goes half way to grey, or to black when pressed.
    HoverButtonLogic logic;
    EXPECT_EQ(logic.BorderColor(0xFFC0C0), Colors::BlendColors(0xFFC0C0, 0x808080));
    logic.SetState(2);
    EXPECT_EQ(logic.BorderColor(0xFF90A0), Colors::BlendColors(0xFF90A0, 0));
    EXPECT_EQ(logic.BorderColor(0), 0);
}

TEST(HoverButtonLogicTest, MarginAndGradient) {
    EXPECT_EQ(HoverButtonLogic::MarginPixels(3, 15), 3);
    // The results fit 3 x 15 = 45 divided by the second argument: 45 / 15 = 3, and 45 / 12 = 3.75,
    // rounded to 4.
    EXPECT_EQ(HoverButtonLogic::MarginPixels(3, 12), 4);
    EXPECT_EQ(HoverButtonLogic::MarginPixels(0, 15), 0);
    const std::vector<int32_t> rows = HoverButtonLogic::GradientRows(0xFFC0C0, 22, true);
    // A height of 22 gives 21 entries indexed by row. This must stop the test on failure, as the
    // checks below read up to index 20.
    ASSERT_EQ(rows.size(), 21u);
    EXPECT_EQ(rows[0], 0);
    EXPECT_EQ(rows[1], 0);  // the white edge row is drawn apart
    const int32_t light = Colors::BlendColors(0xFFC0C0, 0xFFFFFF);
    // Row 2 opens the upper part, which ends before row (22 - 2) / 3 = 6. It mixes the light tone,
    // weight 4, with the tone half way between light and the base colour, weight 2.
    EXPECT_EQ(rows[2], Colors::BlendColorsWeighted(light, 4, Colors::BlendColors(light, 0xFFC0C0), 2));
    EXPECT_EQ(rows[6], 0xFFC0C0);  // the lower part starts in the colour itself
    EXPECT_EQ(rows[20], Colors::AdjustHSV(0xFFC0C0, 10, 0.5, 2));
    EXPECT_TRUE(HoverButtonLogic::GradientRows(0xFFC0C0, 2, false).empty());
    // The washed look takes the back colour's hue; white pixels end up lightest.
    EXPECT_EQ(HoverButtonLogic::WashedPixel(0xFFFFFF, 0xC0C0C0), Colors::HSLToRGB(0, 0, 1));
    // Black rises to a lightness of 0.5 / 1.5, one third, so dark pixels turn grey; white fits the
    // same scale with (1 + 0.5) / 1.5 = 1. The grey back colour has no saturation to pass on.
    EXPECT_EQ(HoverButtonLogic::WashedPixel(0, 0xC0C0C0), Colors::HSLToRGB(0, 0, 0.5 / 1.5));
}

}  // namespace
}  // namespace codrovan
