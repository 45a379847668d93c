// The graph control's widget offscreen: the picture saved as PNG and read back, the scroll bars,
// the pop-up menu at a node and the hand pointer.
#include <gtest/gtest.h>

#include <QDir>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include "testsupport/QtTestApp.h"
#include "toolkit/graph/tests/GraphDoubles.h"
#include "toolkit/graph/ui/LinkGraphWidget.h"
#include "toolkit/widgets/Screens.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using testing_graph::RecordingOwner;

QColor Palette(QPalette::ColorRole role) {
    return QApplication::palette().color(QPalette::Active, role);
}

// The widget's picture, through a PNG file, at the middle of a node's box (inside the text's
// blank margin: the box's top-left corner area).
QColor BoxColour(const QImage& png, const LinkGraphNode& node, double tpp) {
    const int x = int((node.ScreenLeft() / tpp) + 2), y = int((node.ScreenTop() / tpp) + 2);
    return png.pixelColor(x, y);
}

// The application and the palette's system colours before any widget.
struct AppFirst {
    AppFirst() {
        testing_qt::App();
        Screens::InstallScreenValues();
    }
};

struct Shown : AppFirst {
    RecordingOwner owner;
    LinkGraphWidget widget;
    LinkGraphNodePtr a, b, c;
    Shown() {
        widget.Graph().SetOwner(&owner);
        widget.resize(600, 400);
        widget.Graph().DisablePaint();
        a = widget.Graph().AddNode(u"Centre", u"a");
        b = widget.Graph().AddNode(u"Right one", u"b");
        c = widget.Graph().AddNode(u"Right two", u"c");
        a->AddLink(b);
        a->AddLink(c);
        widget.Graph().EnablePaint();
        widget.show();
    }
    QImage Grab() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("graph.png");
        EXPECT_TRUE(widget.grab().save(path, "PNG"));
        QImage back(path);
        EXPECT_FALSE(back.isNull());
        return back;
    }
};

TEST(LinkGraphWidget, PictureOfThreeNodes) {
    Shown s;
    EXPECT_DOUBLE_EQ(s.widget.TwipsPerPixel(), 15);
    s.widget.Graph().SetSelectedNode(s.b);
    const QImage png = s.Grab();
    if (const char* keep = getenv("GRAPH_PICTURE")) png.save(keep);
    EXPECT_EQ(BoxColour(png, *s.a, 15), QColor(192, 192, 255));
    EXPECT_EQ(BoxColour(png, *s.b, 15), Palette(QPalette::Highlight));
    EXPECT_EQ(BoxColour(png, *s.c, 15), QColor(255, 255, 192));  // NodeBackColor &HC0FFFF
    // The selected node's text is drawn in the highlight text colour: its darkest or lightest
    // pixel lies nearer to that colour than to the box's fill.
    auto distance = [](QColor p, QColor q) {
        return std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
    };
    int best = 1 << 30;
    for (int y = s.b->ScreenTop() / 15; y < s.b->ScreenBottom() / 15; ++y)
        for (int x = s.b->ScreenLeft() / 15; x < s.b->ScreenRight() / 15; ++x)
            best = std::min(best, distance(png.pixelColor(x, y), Palette(QPalette::HighlightedText)));
    EXPECT_LT(best, distance(Palette(QPalette::Highlight), Palette(QPalette::HighlightedText)) / 2);
    // Between the boxes, the background.
    EXPECT_EQ(png.pixelColor(3, 3), Palette(QPalette::Base));
}

TEST(LinkGraphWidget, EmptyControlShowsTheBackground) {
    testing_qt::App();
    Screens::InstallScreenValues();
    RecordingOwner owner;
    LinkGraphWidget widget;
    widget.Graph().SetOwner(&owner);
    widget.show();
    owner.events.clear();
    widget.Graph().Refresh();
    EXPECT_EQ(owner.Count("BeforePaint"), 1);
    const QImage picture = widget.grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, picture.height() / 2), Palette(QPalette::Base));
}

TEST(LinkGraphWidget, ScrollBars) {
    Shown s;
    QScrollBar& h = s.widget.HScroll();
    QScrollBar& v = s.widget.VScroll();
    // Placed along the bottom and the right edge, the corner between them.
    EXPECT_EQ(h.geometry().bottom(), s.widget.height() - 1);
    EXPECT_EQ(v.geometry().right(), s.widget.width() - 1);
    EXPECT_EQ(s.widget.Corner().geometry().topLeft(), QPoint(v.x(), h.y()));
    EXPECT_GE(v.width(), 17);
    EXPECT_EQ(h.minimum(), 0);
    EXPECT_EQ(h.maximum(), 4);
    EXPECT_EQ(v.maximum(), 4);
    // An arrow click moves a quarter column and repaints.
    const int32_t left = s.b->ScreenLeft();
    s.owner.events.clear();
    h.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(s.widget.Graph().HScroll().Value, 1);
    EXPECT_EQ(s.owner.Count("BeforePaint"), 1);
    const GraphMeasures m = s.widget.Graph().Measure();
    EXPECT_EQ(s.b->ScreenLeft(), left - std::nearbyint((m.NodeWidth + m.ColumnGap) / 4.0));
    // A page click moves half a column.
    h.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(s.widget.Graph().HScroll().Value, 3);
    // A resize to 100 twips or less leaves the bars alone.
    const QRect before = h.geometry();
    s.widget.resize(6, 300);
    EXPECT_EQ(h.geometry(), before);
    // The control's Enabled is the widget's.
    s.widget.Graph().SetEnabled(false);
    EXPECT_FALSE(s.widget.isEnabled());
    s.widget.Graph().SetEnabled(true);
    s.widget.resize(600, 400);
}

TEST(LinkGraphWidget, RightClickOpensTheMenuAtTheNode) {
    Shown s;
    QMenu menu;
    QAction* open = menu.addAction("Open");
    QPoint shownAt;
    QAction* shownDefault = nullptr;
    s.widget.SetMenuShower([&](QMenu&, const QPoint& global, QAction* d) {
        shownAt = global;
        shownDefault = d;
    });
    struct MenuOwner : RecordingOwner {
        LinkGraphWidget* widget = nullptr;
        QMenu* menu = nullptr;
        QAction* open = nullptr;
        void MouseDown(int16_t& button, int16_t& shift, float& x, float& y) override {
            RecordingOwner::MouseDown(button, shift, x, y);
            if (button == 2 && widget->Graph().SelectedNode())
                widget->Graph().SelectedNode()->ShowPopupMenu(menu, open);
        }
    } owner;
    owner.widget = &s.widget;
    owner.menu = &menu;
    owner.open = open;
    s.widget.Graph().SetOwner(&owner);
    const QPoint inside(s.c->ScreenLeft() / 15 + 3, s.c->ScreenTop() / 15 + 3);
    QTest::mouseClick(&s.widget, Qt::RightButton, Qt::NoModifier, inside);
    EXPECT_EQ(s.widget.Graph().SelectedNode(), s.c);
    EXPECT_EQ(shownAt, s.widget.mapToGlobal(QPoint(int(std::nearbyint(s.c->ScreenLeft() / 15.0)),
                                                   int(std::nearbyint(s.c->ScreenBottom() / 15.0)))));
    EXPECT_EQ(shownDefault, open);
    EXPECT_EQ(menu.defaultAction(), open);
    EXPECT_EQ(owner.events,
              (std::vector<std::string>{"EnterNode c", "BeforePaint", "MouseDown 2", "MouseUp 2", "Click"}));
}

TEST(LinkGraphWidget, KeysAndHandPointer) {
    Shown s;
    s.widget.setFocus();
    QTest::keyClick(&s.widget, Qt::Key_Home);
    EXPECT_EQ(s.widget.Graph().SelectedNode(), s.a);
    QTest::keyClick(&s.widget, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(s.widget.Graph().SelectedNode(), s.c);
    QTest::keyClick(&s.widget, Qt::Key_Down);
    EXPECT_EQ(s.widget.Graph().SelectedNode(), s.b);

    const QPoint over(s.a->ScreenLeft() / 15 + 3, s.a->ScreenTop() / 15 + 3);
    QTest::mouseMove(&s.widget, over);
    QMouseEvent shifted(QEvent::MouseMove, QPointF(over), s.widget.mapToGlobal(QPointF(over)), Qt::NoButton,
                        Qt::NoButton, Qt::ShiftModifier);
    QApplication::sendEvent(&s.widget, &shifted);
    EXPECT_EQ(s.widget.cursor().shape(), Qt::PointingHandCursor);
    QMouseEvent plain(QEvent::MouseMove, QPointF(over), s.widget.mapToGlobal(QPointF(over)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&s.widget, &plain);
    EXPECT_EQ(s.widget.cursor().shape(), Qt::ArrowCursor);
    // Pressing and releasing Shift while the pointer rests on the node, as the window passes
    // its own keys on.
    QCursor::setPos(s.widget.mapToGlobal(over));
    int16_t key = 16, shift = 1;
    s.widget.Graph().KeyDownNotify(key, shift);
    EXPECT_EQ(s.widget.cursor().shape(), Qt::PointingHandCursor);
    shift = 0;
    s.widget.Graph().KeyUpNotify(key, shift);
    EXPECT_EQ(s.widget.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
}  // namespace codrovan
