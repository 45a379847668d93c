// The grid's widget offscreen: what a user sees, the scroll bars, the wheel, keys and mouse
// through Qt events, and the automatic pop-up through the prompts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <cmath>

#include "tallyscope/grid/tests/GridDoubles.h"
#include "tallyscope/grid/ui/OwnerGridWidget.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/WheelMouse.h"

namespace codrovan {
namespace {

using Events = std::vector<std::string>;

struct WidgetFixture {
    WidgetFixture(int32_t columns, int32_t rows) {
        testing_qt::App();
        widget = std::make_unique<OwnerGridWidget>(nullptr, 16777216.0);
        widget->SetOwner(&owner);
        widget->SetPrompts(&prompts, u"Tallyscope");
        OwnerGrid& g = widget->Grid();
        g.SetColumns(columns);
        g.SetRows(rows);
        widget->resize(420, 220);
        widget->show();
        QApplication::setActiveWindow(widget.get());
        widget->setFocus();
        QApplication::processEvents();
    }
    OwnerGrid& grid() { return widget->Grid(); }
    // The middle of a cell (row 0: the header), columns 100 wide and none fixed.
    QPoint Cell(int32_t row, int32_t column) {
        int32_t x = (column - grid().GetFirstScrolledColumn()) * 100 + 50;
        int32_t y = row == 0 ? grid().HeaderHeight() / 2
                             : grid().HeaderHeight() + (row - grid().GetTopRow()) * grid().RowHeight() +
                                   grid().RowHeight() / 2;
        return {x, y};
    }
    void Drag(const QPoint& p) {
        QMouseEvent move(QEvent::MouseMove, QPointF(p), widget->mapToGlobal(QPointF(p)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget.get(), &move);
    }
    gridtest::Recorder owner;
    ScriptedPrompts prompts;
    std::unique_ptr<OwnerGridWidget> widget;
};

// Pixels other than the colour at the box's top-left corner, which is always fill.
int Marked(const QImage& image, const QRect& box) {
    const QRgb fill = image.pixel(box.topLeft());
    int n = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) n += image.pixel(x, y) != fill;
    return n;
}

TEST(OwnerGridWidget, CaptionsAndCellTextsLandInsideTheirBoxes) {
    WidgetFixture f(3, 5);
    const PropertyFont header{u"Liberation Sans", 14, true};
    f.grid().SetHeaderFont(header);
    f.grid().SetCellFont(PropertyFont{u"Liberation Sans", 8});
    for (int32_t c = 1; c <= 3; ++c) f.grid().SetColumnCaption(c, u"Cap" + std::u16string(1, u'0' + c));
    QApplication::processEvents();
    // The header row is as high as its own font says.
    QFont qf(QStringLiteral("Liberation Sans"));
    qf.setPointSizeF(14);
    qf.setBold(true);
    EXPECT_EQ(f.grid().HeaderHeight(),
              static_cast<int>(std::nearbyint(QFontMetrics(qf, f.widget.get()).height() + 3)));
    EXPECT_GT(f.grid().HeaderHeight(), f.grid().RowHeight());

    const std::string png = testing::TestTempPath("grid.png");
    ASSERT_TRUE(f.widget->grab().save(QString::fromStdString(png), "PNG"));
    const QImage image(QString::fromStdString(png));
    ASSERT_FALSE(image.isNull());
    const int32_t hh = f.grid().HeaderHeight(), rh = f.grid().RowHeight();
    for (int32_t c = 1; c <= 3; ++c) {
        const int32_t x = (c - 1) * 100;
        EXPECT_GT(Marked(image, QRect(QPoint(x + 1, 1), QPoint(x + 98, hh - 2))), 0) << "caption " << c;
        for (int32_t r = 1; r <= 5; ++r) {
            const int32_t y = hh + (r - 1) * rh;
            EXPECT_GT(Marked(image, QRect(QPoint(x + 1, y + 1), QPoint(x + 98, y + rh - 2))), 0)
                << r << "," << c;
        }
    }
    // Every cell was asked for its text.
    EXPECT_GE(f.owner.requests.size(), 15u);
}

TEST(OwnerGridWidget, AWheelNotchInPageModeMovesTenStepsAndTheBarsNeverKeepTheFocus) {
    WidgetFixture f(3, 1000);
    EXPECT_TRUE(f.widget->WheelHooked());
    WheelMouse::SetPageMode(true);
    const QPoint at(50, 50);
    QWheelEvent wheel(QPointF(at), f.widget->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.widget.get(), &wheel);
    WheelMouse::SetPageMode(false);
    EXPECT_EQ(f.grid().VScroll().value, 11);
    EXPECT_EQ(f.widget->VScroll().value(), 11);

    // Moving the bar itself scrolls the grid.
    f.widget->VScroll().setValue(20);
    EXPECT_EQ(f.grid().GetTopRow(), 20);

    f.widget->VScroll().setFocus();
    EXPECT_NE(QApplication::focusWidget(), &f.widget->VScroll());
    EXPECT_EQ(QApplication::focusWidget(), f.widget.get());
}

TEST(OwnerGridWidget, MouseAndKeysReachTheGrid) {
    WidgetFixture f(5, 100);
    f.grid().SetSortable(true);
    QTest::mouseClick(f.widget.get(), Qt::LeftButton, Qt::NoModifier, f.Cell(0, 1));
    EXPECT_EQ(f.owner.events, Events{"SortBy 1"});
    f.owner.events.clear();

    // Dragging from a data cell up over the header scrolls a row per move.
    f.grid().ScrollToRow(10);
    QTest::mousePress(f.widget.get(), Qt::LeftButton, Qt::NoModifier, f.Cell(10, 2));
    EXPECT_EQ(f.grid().GetCurRow(), 10);
    for (int i = 0; i < 12; ++i) f.Drag(f.Cell(0, 2));
    QTest::mouseRelease(f.widget.get(), Qt::LeftButton, Qt::NoModifier, f.Cell(0, 2));
    EXPECT_EQ(f.grid().GetCurRow(), 1);
    EXPECT_EQ(f.grid().GetTopRow(), 1);

    // Keypad + sorts by the cursor column; the menu key raises Popup for the cursor cell.
    f.owner.events.clear();
    QTest::keyClick(f.widget.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(f.widget.get(), Qt::Key_Menu);
    EXPECT_EQ(f.owner.events, (Events{"KeyDown 107 0", "SortBy 2", "KeyDown 93 0", "Popup 1,2"}));

    // Alt+Page Down goes five columns right, stopping at the last.
    QTest::keyClick(f.widget.get(), Qt::Key_PageDown, Qt::AltModifier);
    EXPECT_EQ(f.grid().GetCurColumn(), 5);

    // A right-click on a cell with AutoPopup shows its text in an information box.
    f.grid().SetAutoPopup(true);
    f.prompts.Answer(MsgBoxResult::vbOK);
    QTest::mouseClick(f.widget.get(), Qt::RightButton, Qt::NoModifier, f.Cell(3, 2));
    f.prompts.ExpectPrompts(
        {Prompt::Message(u"Tallyscope", u"3,2", MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    // On the header nothing shows.
    QTest::mouseClick(f.widget.get(), Qt::RightButton, Qt::NoModifier, f.Cell(0, 2));
    f.prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
