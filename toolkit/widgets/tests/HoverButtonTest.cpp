// The toolbar button as a widget: its size, its drawing read by pixel, its tooltip and clicks.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/HoverButtonLogic.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

constexpr int32_t kMask = 0xFFFF00;  // Windows colour: cyan

QColor Win(int32_t color) {
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// A 16 x 16 bitmap in the transparent colour with a red square from 6 to 9.
QImage Picture16() {
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Win(kMask));
    for (int y = 6; y < 10; ++y)
        for (int x = 6; x < 10; ++x) picture.setPixelColor(x, y, Qt::red);
    return picture;
}

TEST(HoverButtonTest, SizesItselfToThePicturePlusTheMargin) {
    testing_qt::App();
    QWidget form;
    HoverButton button(&form, 1);
    button.resize(40, 30);
    button.Size();
    EXPECT_EQ(button.size(), QSize(40, 30));  // no picture keeps the size
    button.SetPicture(Picture16());
    EXPECT_EQ(button.size(), QSize(22, 22));
    button.Size(0);
    EXPECT_EQ(button.size(), QSize(16, 16));

    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    icon.setPixelColor(0, 0, Qt::blue);
    HoverButton large(&form, 2);
    large.SetPicture(icon);
    EXPECT_EQ(large.size(), QSize(38, 38));  // 32 pixels of picture
}

TEST(HoverButtonTest, HighlightDrawnOnTheKeptImage) {
    testing_qt::App();
    struct {
        int32_t back;
        int32_t highlight;
    } cases[] = {{0xC0E0FF, 0xFFC0C0}, {static_cast<int32_t>(0x8000000F), 0x48D0FF}};
    for (const auto& c : cases) {
        QWidget form;
        HoverButton button(&form, 1);
        button.SetBackColor(c.back);
        button.SetPicture(Picture16());
        button.SetState(1);
        const QImage drawing = button.Drawing();
        ASSERT_EQ(drawing.size(), QSize(22, 22));
        // The lower part of the gradient starts in the highlight colour at row (22 - 2) / 3.
        EXPECT_EQ(drawing.pixelColor(19, 6), Win(c.highlight)) << std::hex << c.back;
        for (int x = 2; x <= 19; ++x) EXPECT_EQ(drawing.pixelColor(x, 1), QColor(Qt::white)) << x;
        const QColor back = Win(Colors::SysColorToRGB(c.back));
        for (QPoint corner : {QPoint(0, 0), QPoint(21, 0), QPoint(0, 21), QPoint(21, 21)})
            EXPECT_EQ(drawing.pixelColor(corner), back);
        // The picture is lifted one pixel up and left over its shadow: the square starts at 3 - 1 + 6.
        EXPECT_EQ(drawing.pixelColor(8, 8), QColor(Qt::red));
        const int redraws = button.RedrawCount();
        button.SetState(1);
        EXPECT_EQ(button.RedrawCount(), redraws);
    }
}

TEST(HoverButtonTest, ADisabledBitmapShowsTheWashedPicture) {
    testing_qt::App();
    QWidget form;
    HoverButton button(&form, 1);
    button.SetBackColor(0xC0C0C0);
    button.SetPicture(Picture16());
    button.SetEnabled(false);
    const QImage drawing = button.Drawing();
    EXPECT_EQ(drawing.pixelColor(3 + 7, 3 + 7), Win(HoverButtonLogic::WashedPixel(0x0000FF, 0xC0C0C0)));
    EXPECT_EQ(drawing.pixelColor(3, 3), Win(0xC0C0C0));
    // The host's own disabled picture wins over the generated look.
    QImage own(16, 16, QImage::Format_RGB32);
    own.fill(Qt::green);
    button.SetPictureDisabled(own);
    EXPECT_EQ(button.Drawing().pixelColor(10, 10), QColor(Qt::green));
}

TEST(HoverButtonTest, TooltipAlsoOnAToolbarStripAndClicksThroughTheMouse) {
    testing_qt::App();
    QWidget form;
    form.resize(200, 100);
    QWidget panel(&form);
    auto* top = new HoverButton(&form, 1);
    top->SetPicture(Picture16());
    top->SetToolTipText(QStringLiteral("Open (Ctrl+O)"));
    auto* inner = new HoverButton(&panel, 1);
    inner->SetPicture(Picture16());
    inner->SetToolTipText(QStringLiteral("Inner"));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(top->toolTip(), QStringLiteral("Open (Ctrl+O)"));
    // A button on a strip inside the window (the main toolbar's) carries its tooltip too.
    EXPECT_EQ(inner->toolTip(), QStringLiteral("Inner"));
    top->SetToolTipText(QStringLiteral("Later"));
    EXPECT_EQ(top->toolTip(), QStringLiteral("Open (Ctrl+O)"));

    QSignalSpy clicks(top, &HoverButton::Click);
    QTest::mouseClick(top, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(top->State(), 0);
    top->SetStyle(1);
    QTest::mouseClick(top, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(top->Checked());
    EXPECT_EQ(clicks.count(), 1);
}

}  // namespace
}  // namespace codrovan
