// Toolbar rows: the arithmetic on numbers, then one row of widgets laid out and centred.
#include <gtest/gtest.h>

#include <QWidget>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/ToolbarSupport.h"

namespace codrovan {
namespace {

using ToolbarSupport::Slot;

TEST(ToolbarSupportTest, ArrangeLeftsStartsSixInTwoApartOrTwentyAfterTheStartControl) {
    // A slot is the present left, the width and the container's width. Each left is the one before
    // plus its width plus 2: 6, 6 + 22 + 2 = 30, 30 + 22 + 2 = 54. The first argument is the start
    // control's right edge: 100 + 20 = 120.
    const std::vector<Slot> row{{0, 22, 500}, {0, 22, 500}, {0, 30, 500}};
    EXPECT_EQ(ToolbarSupport::ArrangeLefts(std::nullopt, row), (std::vector<int>{6, 30, 54}));
    EXPECT_EQ(ToolbarSupport::ArrangeLefts(100, row), (std::vector<int>{120, 144, 168}));
    EXPECT_TRUE(ToolbarSupport::ArrangeLefts(std::nullopt, {}).empty());
}

TEST(ToolbarSupportTest, AControlThatWouldStickOutIsPulledBackByItsRoom) {
    // Container 50 wide: the second button would start at 30, past its limit 50 - 22 + 1 = 29,
    // so it goes to its present left 10 plus 29.
    const std::vector<Slot> row{{0, 22, 50}, {10, 22, 50}};
    EXPECT_EQ(ToolbarSupport::ArrangeLefts(std::nullopt, row), (std::vector<int>{6, 39}));
}

TEST(ToolbarSupportTest, CentringUsesHalvesOfWholePixels) {
    // The pairs are top and height, and each half is cut to whole pixels: 10 + 12 - 11 = 11 and 10
    // + 12 - 8 = 14.
    EXPECT_EQ(ToolbarSupport::CenterTopsOn({10, 25}, {{0, 22}, {3, 16}}), (std::vector<int>{11, 14}));
    // The row spans the control (top 8, 20 high) and the buttons: from top 4, 30 high, middle 19.
    EXPECT_EQ(ToolbarSupport::CenterRowTops({8, 20}, {{4, 22}, {12, 30}}), (std::vector<int>{9, 8, 4}));
    // The control's own top comes first in the result, ahead of the buttons' tops; alone it keeps
    // its place, 8 + 10 - 10 = 8.
    EXPECT_EQ(ToolbarSupport::CenterRowTops({8, 20}, {}), (std::vector<int>{8}));
}

TEST(ToolbarSupportTest, ArrangeButtonsMovesWidgetsOfAForm) {
    testing_qt::App();
    QWidget form;
    form.resize(400, 40);
    QWidget start(&form);
    start.setGeometry(0, 5, 50, 20);
    QWidget a(&form), b(&form);
    a.setGeometry(200, 7, 22, 22);
    b.setGeometry(0, 9, 30, 22);
    // Only the lefts change; the tops 7 and 9 stay as they were.
    ToolbarSupport::ArrangeButtons(nullptr, {&a, &b});
    EXPECT_EQ(a.pos(), QPoint(6, 7));
    EXPECT_EQ(b.pos(), QPoint(30, 9));
    ToolbarSupport::ArrangeButtons(&start, {&a, &b});
    // The start control ends at 0 + 50, so the first button goes to 50 + 20 = 70 and the second to
    // 70 + 22 + 2 = 94.
    EXPECT_EQ(a.x(), 70);
    EXPECT_EQ(b.x(), 94);
    EXPECT_FALSE(ToolbarSupport::IsHoverButton(a));
    EXPECT_FALSE(ToolbarSupport::SizeControl(a));
}

TEST(ToolbarSupportTest, HoverButtonsSizeThemselvesAndCentreOnTheRow) {
    testing_qt::App();
    QWidget form;
    form.resize(400, 60);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    auto* one = new HoverButton(&form, 1);
    auto* two = new HoverButton(&form, 1);
    one->SetPicture(picture);
    two->SetPicture(picture);
    // A wrong size on purpose: arranging has to bring the button back to 22 x 22 for its 16 x 16
    // picture before it places the next one at 6 + 22 + 2 = 30.
    one->resize(50, 50);
    EXPECT_TRUE(ToolbarSupport::IsHoverButton(*one));
    ToolbarSupport::ArrangeButtons(nullptr, {one, two});
    EXPECT_EQ(one->geometry(), QRect(6, 0, 22, 22));
    EXPECT_EQ(two->x(), 30);
    QWidget open(&form);
    open.setGeometry(0, 10, 40, 30);
    // Takes no list of buttons: both are found through the form that holds them.
    ToolbarSupport::CenterButtonsOn(form, open);
    // The middle of the open control, 10 + 30 / 2 = 25, less half a button, 11, gives 14.
    EXPECT_EQ(one->y(), 10 + 15 - 11);
    EXPECT_EQ(two->y(), 14);
}

}  // namespace
}  // namespace codrovan
