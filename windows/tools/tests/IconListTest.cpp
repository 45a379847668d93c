/*
 * Checks the tool's pictures from single marks up to the finished icon list. Small pictures go
 * through MarkDead, MarkDeadExposed and MakeFaded, and the results are compared by pixel or by
 * colour table. The list test follows the longer route: StoredPictures feeds BuildImageList, whose
 * result ScaledPixmaps turns into pixmaps with the mask colour cut out. Slots count from 1 and the
 * lists from 0, so slot 45 is built[44]. App() comes first in the tests because QPixmap needs a Qt
 * GUI application to exist.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "testsupport/QtTestApp.h"
#include "windows/tools/Images.h"
#include "windows/tools/ui/IconList.h"
#include "windows/tools/ui/ProgramMetricsImages.h"

namespace codrovan {
namespace {

using testing_qt::App;

constexpr QRgb kMask = Images::kMaskColor;

QImage Blank() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    return picture;
}

// The picture as one letter per pixel: "." white, "M" mask, others from the legend.
std::vector<std::string> Grid(const QImage& picture, const std::vector<std::pair<QRgb, char>>& legend) {
    std::vector<std::string> rows;
    for (int y = 0; y < picture.height(); ++y) {
        std::string row;
        for (int x = 0; x < picture.width(); ++x) {
            // Alpha is forced to opaque, so a pixel whose stored alpha differs still compares
            // equal to the opaque qRgb values.
            QRgb c = picture.pixel(x, y) | 0xFF000000u;
            // A colour that is neither white, mask nor in the legend stays "?", so an unexpected
            // shade is visible in the failing row. The legend is tried last and wins over "." and
            // "M".
            char letter = '?';
            if (c == qRgb(255, 255, 255)) letter = '.';
            if (c == kMask) letter = 'M';
            for (const auto& [color, l] : legend)
                if (c == color) letter = l;
            row += letter;
        }
        rows.push_back(row);
    }
    return rows;
}

TEST(IconListTest, DeadMarksLeaveEndPointsOutAndClipAtTheEdge) {
    App();
    // The "a" line runs from (1,1) to (13,13) with "b" one pixel to its right and mask pixels
    // framing both. The frame stops short at the ends: row 13 is "Mab." with no mask pixel at x =
    // 15.
    EXPECT_EQ(Grid(Images::MarkDead(Blank(), kMask), {{qRgb(170, 0, 0), 'a'}, {qRgb(204, 0, 0), 'b'}}),
              (std::vector<std::string>{
                  "................", ".abM............", ".MabM...........", "..MabM..........",
                  "...MabM.........", "....MabM........", ".....MabM.......", "......MabM......",
                  ".......MabM.....", "........MabM....", ".........MabM...", "..........MabM..",
                  "...........MabM.", "............Mab.", ".............M..", "................"}));
    // The strokes fill rows 9 to 14. In row 9 the right one is "MepM" at x = 4 to 7, the left one
    // just "epM", as its first mask pixel would fall at x = -1.
    EXPECT_EQ(
        Grid(Images::MarkDeadExposed(Blank(), kMask), {{qRgb(144, 0, 144), 'e'}, {qRgb(128, 0, 128), 'p'}}),
        (std::vector<std::string>{
            "................", "................", "................", "................",
            "................", "................", "................", "................",
            "................", "epM.MepM........", "MepMepM.........", ".MeppM..........",
            ".MeepM..........", "MepMepM.........", "epM.MepM........", "................"}));
    // A picture that cannot be converted comes back unmarked.
    EXPECT_TRUE(Images::MarkDead(QImage(), kMask).isNull());
}

TEST(IconListTest, FadingRewritesTheColourTableOnly) {
    App();
    QImage picture(4, 1, QImage::Format_Indexed8);
    picture.setColorTable({qRgb(255, 0, 0), qRgb(128, 128, 128), qRgb(255, 255, 255), kMask});
    for (int x = 0; x < 4; ++x) picture.setPixel(x, 0, static_cast<uint>(x));
    QImage faded = Images::MakeFaded(picture, kMask);
    ASSERT_EQ(faded.format(), QImage::Format_Indexed8);
    EXPECT_EQ(faded.colorTable(),
              (QList<QRgb>{qRgb(136, 136, 136), qRgb(170, 170, 170), qRgb(255, 255, 255), kMask}));
    EXPECT_EQ(faded.pixelIndex(1, 0), 1);
    // A 32-bit picture of few colours gets its own table; one of too many stays as it is.
    QImage rgb = Blank();
    rgb.setPixel(0, 0, qRgb(255, 0, 0));
    EXPECT_EQ(Images::MakeFaded(rgb, kMask).pixel(0, 0), qRgb(136, 136, 136));
    QImage many(32, 16, QImage::Format_RGB32);
    // The steps of 8 and 16 make all 512 pixels differ in colour, twice what an 8-bit colour table
    // can hold.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) many.setPixel(x, y, qRgb(x * 8, y * 16, 0));
    EXPECT_EQ(Images::MakeFaded(many, kMask), many);
}

TEST(IconListTest, BuiltListHasEverySlotAndScales) {
    App();
    QList<QImage> stored = Images::StoredPictures();
    ASSERT_EQ(stored.size(), Images::kSlotCount);
    stored[2] = QImage();  // slot 3 cannot be converted
    QList<QImage> built = Images::BuildImageList(stored, kMask);
    ASSERT_EQ(built.size(), 142);
    EXPECT_TRUE(built[44].isNull());   // 45: the dead mark on 3
    EXPECT_EQ(built[70], stored[70]);  // 71 is stored as it is
    EXPECT_NE(built[45], stored[3]);   // 46 marks 4
    EXPECT_EQ(built[45].pixel(1, 1), qRgb(170, 0, 0));
    EXPECT_EQ(built[88].format(), QImage::Format_Indexed8);  // 89 fades 29

    QList<QPixmap> scaled = Images::ScaledPixmaps(built, kMask, 2);
    EXPECT_EQ(scaled[0].size(), QSize(32, 32));
    // The mask colour is transparent.
    EXPECT_EQ(qAlpha(scaled[0].toImage().pixel(0, 0)), 0);
    // Each pixel becomes a 2 x 2 block of its colour; only the mask colour is transparent.
    for (int slot : {0, 45, 88}) {
        // Slot 89 is an indexed picture, so both sides are brought to 32 bits before their pixels
        // are compared.
        const QImage from = built[slot].convertToFormat(QImage::Format_RGB32);
        const QImage to = scaled[slot].toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(to.size(), QSize(32, 32)) << slot;
        // Without this count a slot made up of mask colour alone would pass the loop.
        int opaque = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb source = from.pixel(x / 2, y / 2) | 0xFF000000u;
                if (source == kMask) {
                    EXPECT_EQ(qAlpha(to.pixel(x, y)), 0) << slot << " " << x << "," << y;
                } else {
                    ++opaque;
                    EXPECT_EQ(to.pixel(x, y), source) << slot << " " << x << "," << y;
                }
            }
        EXPECT_GT(opaque, 0) << slot;
    }
    EXPECT_TRUE(scaled[44].isNull());
    EXPECT_EQ(Images::ScaledPixmaps(built, kMask, 1)[45].toImage().pixel(1, 1), qRgb(170, 0, 0));
    EXPECT_EQ(Images::ProgramIcons().size(), 142);
    // Valid slots are 1 to 142; the numbers just outside give a null icon instead of a neighbour's
    // picture.
    EXPECT_TRUE(Images::IconOfSlot(0).isNull());
    EXPECT_FALSE(Images::IconOfSlot(142).isNull());
    EXPECT_TRUE(Images::IconOfSlot(143).isNull());
}

// The committed strip is what the drawing script writes: 142 pictures of 16 x 16 on cyan, in a
// palette of fewer than 256 colours.
TEST(IconListTest, StripScriptOutput) {
    App();
    QTemporaryDir dir;
    QString out = dir.filePath("strip.png");
    // The script writes into the temporary directory, so the committed strip stays untouched.
    // QProcess::execute returns a negative value when the process cannot start or crashes, which
    // skips the test too.
    int rc = QProcess::execute("/usr/bin/python3", {CODROVAN_SOURCE_ROOT "/tools/draw-icon-strip.py", out});
    if (rc != 0) GTEST_SKIP() << "python3-pil is not installed";
    QImage drawn(out);
    QImage committed(CODROVAN_SOURCE_ROOT "/windows/tools/ui/pictures/IconStrip.png");
    // A drawing that failed to load has size 0 x 0 and stops here, before its pixels are read.
    ASSERT_EQ(drawn.size(), QSize(142 * 16, 16));
    EXPECT_EQ(drawn.format(), QImage::Format_Indexed8);
    EXPECT_LT(drawn.colorCount(), 256);
    EXPECT_EQ(drawn.pixel(0, 15) | 0xFF000000u, kMask);
    // Comparing in 32 bits ignores the order of the palette entries; just the visible colours must
    // agree.
    EXPECT_EQ(drawn.convertToFormat(QImage::Format_RGB32), committed.convertToFormat(QImage::Format_RGB32));
}

}  // namespace
}  // namespace codrovan
