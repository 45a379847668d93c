// The picture box the code view draws on: twips, the pen position and the drawing primitives.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/VBError.h"
#include "testsupport/QtTestApp.h"
#include "windows/codeview/ui/PictureBox.h"

namespace codrovan {
namespace {

constexpr int kTwips = PictureBox::kTwipsPerPixel;

TEST(PictureBox, TextAdvancesInWholeTwipsOfWholePixels) {
    testing_qt::App();
    PictureBox box;
    box.Resize(200, 40);
    EXPECT_EQ(box.ScaleWidth(), 200 * kTwips);
    const double w = box.TextWidth(u"Dim x");
    EXPECT_GT(w, 0);
    EXPECT_EQ(std::fmod(w, kTwips), 0);
    EXPECT_EQ(std::fmod(box.TextHeight(u"W"), kTwips), 0);
    EXPECT_EQ(box.TextHeight(u"a\r\nb"), 2 * box.TextHeight(u"W"));
    // Printed in pieces, a row ends where it would as one piece.
    box.SetCurrentX(30);
    box.PrintUnicode(u"Dim ");
    box.PrintUnicode(u"x");
    EXPECT_EQ(box.CurrentX(), 30 + w);
    EXPECT_EQ(box.CurrentY(), 0);
}

TEST(PictureBox, LinesAndBoxesInTwips) {
    testing_qt::App();
    PictureBox box;
    box.Resize(20, 10);
    box.SetBackColor(0xFFFFFF);
    box.Cls();
    // A box given bottom-right first covers both corners; the pen ends at its second point.
    box.Box(10 * kTwips, 8 * kTwips, 2 * kTwips, 1 * kTwips, 0x0000FF, true);
    EXPECT_EQ(box.CurrentX(), 2 * kTwips);
    EXPECT_EQ(box.CurrentY(), 1 * kTwips);
    const QImage& image = box.Image();
    EXPECT_EQ(image.pixelColor(2, 1), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(10, 8), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(11, 8), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(2, 0), QColor(255, 255, 255));
    // A dotted line sets every other pixel.
    box.SetDrawStyle(PictureBox::DrawStyle::Dotted);
    box.Line(15 * kTwips, 0, 15 * kTwips, 9 * kTwips, 0x000000);
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(image.pixelColor(15, y), y % 2 ? QColor(255, 255, 255) : QColor(0, 0, 0)) << y;
    // An outlined box with a solid fill style takes the fill colour inside.
    box.Cls();
    box.SetDrawStyle(PictureBox::DrawStyle::Solid);
    box.SetFillColor(0x00FF00);
    box.Box(0, 0, 9 * kTwips, 9 * kTwips, 0xFF0000, false);
    EXPECT_EQ(box.Image().pixelColor(0, 0), QColor(0, 0, 255));
    EXPECT_EQ(box.Image().pixelColor(4, 4), QColor(0, 255, 0));
}

TEST(PictureBox, AnImageTooLargeToKeepRaisesError480) {
    testing_qt::App();
    PictureBox box;
    box.Resize(PictureBox::kMaxPixels + 1, 2);
    EXPECT_FALSE(box.HasImage());
    try {
        box.Cls();
        FAIL() << "no error";
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number(), 480);
    }
    box.Resize(10, 2);
    EXPECT_TRUE(box.HasImage());
    EXPECT_NO_THROW(box.Cls());
}

}  // namespace
}  // namespace codrovan
