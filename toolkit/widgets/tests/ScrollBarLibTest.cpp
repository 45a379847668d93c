// Scroll bars sized by the program, system icons in picture boxes, the hand pointer and the
// administrator question.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/ScrollBarLib.h"
#include "toolkit/widgets/TabStripSupport.h"
#include "vbruntime/ScaleConvert.h"
#include "vbruntime/WinVersion.h"

namespace codrovan {
namespace {

// The thickness is the larger of the given value and 17: 15 is raised to 17, while 21 stays 21.
TEST(ScrollBarLibTest, SizedBarsAreNeverThinnerThan17Pixels) {
    EXPECT_EQ(ScrollBarLib::SizedThickness(15), 17);
    EXPECT_EQ(ScrollBarLib::SizedThickness(17), 17);
    EXPECT_EQ(ScrollBarLib::SizedThickness(21), 21);

    testing_qt::App();
    QScrollBar horizontal(Qt::Horizontal);
    // The 5 pixels are a thickness that must be replaced; the length of 100 must survive. The
    // vertical bar below checks the same with the two sides swapped.
    horizontal.resize(100, 5);
    ScrollBarLib::SizeHScrollBar(horizontal);
    EXPECT_EQ(horizontal.size(), QSize(100, ScrollBarLib::SizedThickness(ScrollBarLib::SystemThickness())));
    QScrollBar vertical(Qt::Vertical);
    vertical.resize(5, 80);
    ScrollBarLib::SizeVScrollBar(vertical);
    EXPECT_EQ(vertical.size(), QSize(ScrollBarLib::SizedThickness(ScrollBarLib::SystemThickness()), 80));
    // The getters report the system's own thickness, without the minimum of 17, converted to the
    // scale asked for: pixels as they are, twips multiplied by the twips per pixel.
    EXPECT_FLOAT_EQ(ScrollBarLib::GetScrollBarWidth(ScaleConvert::kPixels),
                    static_cast<float>(ScrollBarLib::SystemThickness()));
    EXPECT_FLOAT_EQ(
        ScrollBarLib::GetScrollBarHeight(ScaleConvert::kTwips),
        static_cast<float>(ScrollBarLib::SystemThickness() * ScaleConvert::ScreenTwipsPerPixelY()));
}

TEST(IconLibTest, IconsAreCentredOrStretchedOverASmallerBox) {
    EXPECT_EQ(IconLib::PlaceIcon(24, 24, 32, 32), (IconLib::IconRect{0, 0, 24, 24}));
    // The free space is split evenly: 48 / 2 - 32 / 2 = 8 on both axes.
    EXPECT_EQ(IconLib::PlaceIcon(48, 48, 32, 32), (IconLib::IconRect{8, 8, 32, 32}));
    // Halves go to the even neighbour: 33 / 2 - 16 = 0.5 -> 0, 35 / 2 - 16 = 1.5 -> 2.
    EXPECT_EQ(IconLib::PlaceIcon(33, 35, 32, 32), (IconLib::IconRect{0, 2, 32, 32}));
    // One short side is enough to stretch: the height 20 is below 32, so the icon fills the whole
    // 40 x 20 box although the width would have had room.
    EXPECT_EQ(IconLib::PlaceIcon(40, 20, 32, 32), (IconLib::IconRect{0, 0, 40, 20}));
}

TEST(IconLibTest, DrawSystemIconPaintsOnlyKnownIcons) {
    testing_qt::App();
    QLabel box;
    box.resize(48, 48);
    // An unknown number leaves the label without a pixmap, rather than with a blank one.
    IconLib::DrawSystemIcon(box, 12345);
    EXPECT_TRUE(box.pixmap().isNull());
    IconLib::DrawSystemIcon(box, IconLib::kIdiWarning);
    ASSERT_FALSE(box.pixmap().isNull());
    const QImage image = box.pixmap().toImage();
    EXPECT_EQ(image.size(), QSize(48, 48));
    // The corner keeps the box's background; something is drawn in the middle.
    const QColor back = box.palette().color(box.backgroundRole());
    EXPECT_EQ(image.pixelColor(0, 0), back);
    bool drawn = false;
    // A 32 x 32 icon centred in the 48 x 48 box covers pixels 8 to 39, so only that square is
    // searched.
    for (int y = 8; y < 40 && !drawn; ++y)
        for (int x = 8; x < 40 && !drawn; ++x) drawn = image.pixelColor(x, y) != back;
    EXPECT_TRUE(drawn);
}

TEST(TabStripSupportTest, AControlFitsThePageAreaOfTheStrip) {
    testing_qt::App();
    QWidget form;
    form.resize(400, 300);
    QTabWidget strip(&form);
    strip.setGeometry(20, 30, 300, 200);
    strip.addTab(new QWidget, QStringLiteral("One"));
    form.show();
    QWidget control(&form);
    TabStripSupport::FitToTabStrip(control, strip);
    // The page's parent lies inside the strip, so its geometry is in the strip's coordinates.
    // Adding the strip's position gives form coordinates, which the control needs as a sibling of
    // the strip.
    const QRect area = strip.widget(0)->parentWidget()->geometry().translated(strip.pos());
    EXPECT_EQ(control.geometry(), area);
    // The tabs take up the top of the strip, so the page area must start below the strip's own top
    // at 30.
    EXPECT_GT(area.top(), 30);
    EXPECT_TRUE(QRect(20, 30, 300, 200).contains(area));
}

TEST(CursorTest, OldSystemsWithoutAHandGetTheUpArrow) {
    for (int version : {1, 4, 5}) EXPECT_EQ(Cursor::HandCursorFor(version), Cursor::kIdcUpArrow) << version;
    for (int version : {2, 3, 6, 7, 9, WinVersion::kLater})
        EXPECT_EQ(Cursor::HandCursorFor(version), Cursor::kIdcHand) << version;
    testing_qt::App();
    QWidget area;
    Cursor::SetHandCursor(area);
    EXPECT_EQ(area.cursor().shape(), Qt::PointingHandCursor);
}

}  // namespace
}  // namespace codrovan
