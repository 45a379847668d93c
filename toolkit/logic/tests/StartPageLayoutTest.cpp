/*
 * Runs the start page layout against fake labels with simple, exact measurements, so each position
 * can be worked out by hand in twips. The layout sets font sizes through the measurer and then
 * asks it for heights and widths, which is why the tests look at both the returned rectangles and
 * the sizes left in the fake. Page heights from 14000 down to 3500 show in what order the picture
 * and the logo give way.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "toolkit/logic/StartPageLayout.h"

namespace codrovan {
namespace {

// Labels whose font sizes are kept as set and whose every line is 1.2 times the font size high;
// description lines take one line each, except at widths below 3000 twips where they take two.
class FakeLabels final : public StartPageMeasurer {
  public:
    double SetFontSize(int label, double points) override { return sizes[label] = points; }
    double LabelHeight(int label, double width) override {
        return LineHeight(label) * (label > 0 && width < 3000 ? 2 : 1);
    }
    double CaptionWidth(int label) override { return label == 0 ? 3000 : 4000; }
    double LineHeight(int label) override { return sizes[label] * 20 * 1.2; }
    double sizes[6] = {};
};

StartPageInput Page(double width, double height) {
    StartPageInput in;
    in.Width = width;
    in.Height = height;
    in.LogoWidth = 1500;
    in.LogoHeight = 450;
    return in;
}

TEST(StartPageLayout, FontFactorFollowsTheHeightWithinItsLimits) {
    // The factor is 0.9 * height / 833, held between 7 and 10: a height of 7000 gives 7.56, 10000
    // would give 10.8 and 5000 would give 5.4.
    EXPECT_EQ(std::round(StartPageFontFactor(7000) * 100) / 100, 7.56);
    EXPECT_EQ(StartPageFontFactor(10000), 10);
    EXPECT_EQ(StartPageFontFactor(5000), 7);
    FakeLabels labels;
    LayOutStartPage(Page(19200, 7000), labels);
    EXPECT_NEAR(labels.sizes[0], 1.4 * 0.9 * 7000 / 833, 1e-9);
    EXPECT_NEAR(labels.sizes[3], 0.9 * 7000 / 833, 1e-9);
}

TEST(StartPageLayout, ANarrowPageKeepsItsLayout) {
    FakeLabels labels;
    EXPECT_FALSE(LayOutStartPage(Page(299 * 15, 9000), labels).LaidOut);
    // The size is still the initial 0, so a page that is too narrow returns before it touches the
    // labels.
    EXPECT_EQ(labels.sizes[1], 0);
    EXPECT_TRUE(LayOutStartPage(Page(300 * 15, 9000), labels).LaidOut);
}

TEST(StartPageLayout, AWidePageCentresItsTextColumnAndPlacesTheButtons) {
    FakeLabels labels;
    const StartPageLayout out = LayOutStartPage(Page(19200, 12000), labels);  // factor 10, s 1
    ASSERT_TRUE(out.LaidOut);
    EXPECT_EQ(out.Labels[1].Width, 6800);
    EXPECT_EQ(out.Labels[1].Left, 19200 / 2 - 3400);
    EXPECT_EQ(out.Labels[0].Top, 600);  // 0.05 * height above 360
    EXPECT_EQ(out.Labels[2].Top, out.Labels[1].Bottom() + 200);
    // The margin of 120 is joined by 187.5 on the right and by 562.5, which is 375 + 187.5, at the
    // bottom. This puts the button at 17917.5, 11317.5.
    EXPECT_EQ(out.Tutorial, (TwipRect{19200 - 120 - 975 - 187.5, 12000 - 120 - 562.5, 975, 375}));
    EXPECT_EQ(out.Tips.Left, out.Tutorial.Left - 975 - 187.5);
    EXPECT_EQ(out.Analyze.Width, 2475);
    // The button is centred on the 4000 wide caption and not on the 6800 wide column: 2000 + 6200
    // - 1237.5 = 6962.5.
    EXPECT_EQ(out.Analyze.Left, 4000 / 2 + out.Labels[1].Left - 2475 / 2.0);
    EXPECT_EQ(out.Analyze.Top, out.Labels[5].Bottom() + 200);
    EXPECT_EQ(out.Analyze.Height, 600);
    EXPECT_TRUE(out.LogoVisible);
    EXPECT_EQ(out.Logo.Left, 420);
    EXPECT_EQ(out.Logo.Bottom(), 12000 - 308 - 240 - 60);
    EXPECT_TRUE(out.IllustrationVisible);
    EXPECT_EQ(out.Illustration.Top, out.Analyze.Bottom() + 400);
    EXPECT_EQ(out.Illustration.Width, out.Illustration.Height);
    EXPECT_EQ(out.Illustration.Left,
              std::nearbyint(out.Analyze.Left + out.Analyze.Width / 2 - out.Illustration.Width / 2 -
                             0.005 * out.Illustration.Width));
    // A narrow page leaves 420 twips and 10 pixels on each side of the text.
    const StartPageLayout narrow = LayOutStartPage(Page(6000, 12000), labels);
    EXPECT_EQ(narrow.Labels[1].Width, 6000 - 840 - 300);
    EXPECT_EQ(narrow.Labels[1].Left, 420 + 150);
}

TEST(StartPageLayout, TheIllustrationShrinksThenDisappearsAndTheLogoGivesWay) {
    FakeLabels labels;
    const StartPageLayout tall = LayOutStartPage(Page(19200, 14000), labels);
    // At its full size of 3840 twips, 256 pixels of 15 twips, the picture needs no scaling and the
    // pixel count is 0.
    EXPECT_EQ(tall.IllustrationPixels, 0);
    EXPECT_EQ(tall.Illustration.Height, 3840);

    const StartPageLayout medium = LayOutStartPage(Page(19200, 7000), labels);
    ASSERT_TRUE(medium.IllustrationVisible);
    EXPECT_GT(medium.IllustrationPixels, 64);
    EXPECT_LT(medium.IllustrationPixels, 256);
    EXPECT_EQ(medium.Illustration.Height, medium.IllustrationPixels * 15.0);
    // On a wide page the room ends 308 twips above the bottom of the page, and part pixels are cut
    // off.
    EXPECT_EQ(medium.IllustrationPixels, std::trunc((7000 - 308 - medium.Illustration.Top) / 15));
    // On a narrow page the logo reaches into the text column, so the room ends at its top.
    const StartPageLayout narrow = LayOutStartPage(Page(6000, 7000), labels);
    EXPECT_EQ(narrow.IllustrationPixels,
              std::trunc(std::nearbyint(narrow.Logo.Top - narrow.Illustration.Top) / 15));

    const StartPageLayout shorter = LayOutStartPage(Page(19200, 4200), labels);
    EXPECT_TRUE(shorter.LogoVisible);
    EXPECT_FALSE(shorter.IllustrationVisible);

    const StartPageLayout tiny = LayOutStartPage(Page(19200, 3500), labels);
    EXPECT_FALSE(tiny.LogoVisible);
    // The logo's place is still worked out when it is hidden, which lets the test show that the
    // button would have covered it.
    EXPECT_GT(tiny.Analyze.Bottom(), tiny.Logo.Top);
}

}  // namespace
}  // namespace codrovan
