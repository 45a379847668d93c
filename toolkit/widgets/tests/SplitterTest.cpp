// The splitter bar on a form that forwards its mouse events, driven by QTest drags.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QMouseEvent>
#include <QTest>
#include <cmath>
#include <memory>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/Splitter.h"

namespace codrovan {
namespace {

// A form 600 x 400 pixels with a vertical bar 5 pixels wide at x = 200 from y = 50 to 350; it
// forwards the bar's left-button press and its own moves and release, as a host form does.
class Host : public QWidget {
  public:
    Host() {
        setGeometry(100, 100, 600, 400);
        bar = new QFrame(this);
        bar->setFrameShape(QFrame::Box);
        bar->setGeometry(200, 50, 5, 300);
        splitter.SplitObject(bar);
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == bar && event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                splitter.SplitterMouseDown(this,
                                           static_cast<int32_t>(std::nearbyint(mouse->position().x() * 15)),
                                           static_cast<int32_t>(std::nearbyint(mouse->position().y() * 15)));
            return true;
        }
        return false;
    }
    void mouseMoveEvent(QMouseEvent*) override { splitter.SplitterFormMouseMove(); }
    void mouseReleaseEvent(QMouseEvent*) override {
        ++releases;
        lastUp = splitter.SplitterFormMouseUp();
    }

    QFrame* bar = nullptr;
    Splitter splitter;
    int releases = 0;
    bool lastUp = true;
};

class SplitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        SettingsStore::Instance().DeleteSection(u"SplitterTest");
        host = std::make_unique<Host>();
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
    }
    void TearDown() override {
        host.reset();
        SettingsStore::Instance().DeleteSection(u"SplitterTest");
    }
    // The pointer to a point of the form (pixels), with a move event as the pointer gives.
    void MoveTo(QPoint point) {
        QCursor::setPos(host->mapToGlobal(point));
        QTest::mouseMove(host.get(), point);
    }
    void Press(QPoint inBar) {
        QCursor::setPos(host->bar->mapToGlobal(inBar));
        QTest::mousePress(host->bar, Qt::LeftButton, {}, inBar);
    }
    void Release(QPoint point) {
        QCursor::setPos(host->mapToGlobal(point));
        QTest::mouseRelease(host.get(), Qt::LeftButton, {}, point);
    }

    std::unique_ptr<Host> host;
};

TEST_F(SplitterTest, MovesAndUpsWithoutADragDoNothing) {
    MoveTo({300, 200});
    EXPECT_EQ(host->bar->geometry(), QRect(200, 50, 5, 300));
    EXPECT_FALSE(host->splitter.SplitterFormMouseUp());
    host->splitter.SplitterFormMouseMove();
    EXPECT_EQ(host->bar->geometry(), QRect(200, 50, 5, 300));
    EXPECT_FALSE(host->splitter.Dragging());
}

TEST_F(SplitterTest, ADragStretchesTheBarAndItsReleaseRestoresIt) {
    host->splitter.Border(Splitter::BorderTop, 10);
    host->splitter.Border(Splitter::BorderBottom, 20);
    host->splitter.LoadSettings(u"SplitterTest", u"Split", 0, 9000);
    const QColor before = host->bar->palette().color(host->bar->backgroundRole());
    Press({2, 100});
    ASSERT_TRUE(host->splitter.Dragging());
    EXPECT_EQ(host->bar->geometry(), QRect(200, 10, 5, 370));  // stretched between the borders
    EXPECT_EQ(host->bar->palette().color(host->bar->backgroundRole()), QColor(0x55, 0x55, 0x55));
    MoveTo({300, 200});
    EXPECT_EQ(host->bar->x(), 300 - 2);
    Release({310, 200});
    EXPECT_TRUE(host->lastUp);
    EXPECT_FALSE(host->splitter.Dragging());
    EXPECT_EQ(host->bar->geometry(), QRect(308, 50, 5, 300));  // extent back, the new place kept
    EXPECT_EQ(host->bar->palette().color(host->bar->backgroundRole()), before);
    EXPECT_EQ(SettingsStore::Instance().Read(u"SplitterTest", u"Split"), u"4620");
}

TEST_F(SplitterTest, AnOffCentreGrabKeepsItsOffset) {
    Press({0, 100});  // one pixel left of the bar's centre... the centre is at 202
    MoveTo({300, 200});
    EXPECT_EQ(host->bar->x(), 300);  // the pointer stays on the bar's left edge
    MoveTo({150, 200});
    EXPECT_EQ(host->bar->x(), 150);
    Release({150, 200});
    EXPECT_EQ(host->bar->x(), 150);
}

TEST_F(SplitterTest, TheBarsWidthCentresItOnThePointer) {
    // splitter width, pointer x, bar x
    const std::tuple<uint8_t, int, int> cases[] = {{5, 300, 298}, {0, 300, 300}, {9, 300, 296}};
    for (const auto& [width, x, left] : cases) {
        host->splitter.Width(width);
        Press({width / 2, 100});
        MoveTo({x, 200});
        EXPECT_EQ(host->bar->x(), left) << int(width);
        Release({x, 200});
    }
}

TEST_F(SplitterTest, TheBandLimitsTheCentre) {
    // left border, right border, pointer x, bar x
    const std::tuple<int, int, int, int> cases[] = {
        {64, 64, 10, 62},                          // stops at the left border
        {64, 64, 590, 534},                        // and at the right one: 600 - 64 - 2
        {0, 0, -50, -2},                           // without borders the centre reaches the edge
        {0, 0, 700, 598},   {400, 400, 300, 398},  // the borders cross: the low limit wins
    };
    for (const auto& [leftBorder, rightBorder, x, left] : cases) {
        host->splitter.Border(Splitter::BorderLeft, leftBorder);
        host->splitter.Border(Splitter::BorderRight, rightBorder);
        Press({2, 100});
        MoveTo({x, 200});
        EXPECT_EQ(host->bar->x(), left) << leftBorder << " " << x;
        Release({x, 200});
        EXPECT_EQ(host->bar->x(), left) << leftBorder << " " << x;
        host->bar->move(200, 50);
    }
}

TEST_F(SplitterTest, WithoutLoadSettingsNothingIsWritten) {
    Press({2, 100});
    Release({300, 100});
    EXPECT_TRUE(host->lastUp);
    EXPECT_TRUE(SettingsStore::Instance().ReadSection(u"SplitterTest").empty());
}

TEST_F(SplitterTest, StoredPositionsLoadClamped) {
    // stored text, minimum, maximum, bar x
    const std::tuple<const char16_t*, int32_t, int32_t, int> cases[] = {
        {u"4500", 1500, 6000, 300}, {u"9000", 1500, 6000, 400}, {u"15", 1500, 6000, 100},
        {nullptr, 1500, 6000, 200}, {nullptr, 3750, 6000, 250},  // missing: the bar's own, clamped
        {u"wide", 1500, 2250, 150}, {u"4500", 3000, 1500, 200},  // the minimum wins
    };
    for (const auto& [text, minimum, maximum, x] : cases) {
        SettingsStore::Instance().DeleteSection(u"SplitterTest");
        if (text) SettingsStore::Instance().Write(u"SplitterTest", u"Split", text);
        host->bar->move(200, 50);
        host->splitter.LoadSettings(u"SplitterTest", u"Split", minimum, maximum);
        EXPECT_EQ(host->bar->x(), x) << (text ? "stored" : "missing") << " " << minimum << " " << maximum;
    }
    // A horizontal bar keeps its top.
    host->splitter.Orientation(Splitter::Horizontal);
    EXPECT_EQ(host->bar->cursor().shape(), Qt::SizeVerCursor);
    SettingsStore::Instance().Write(u"SplitterTest", u"Split", u"1500");
    host->splitter.LoadSettings(u"SplitterTest", u"Split", 0, 9000);
    EXPECT_EQ(host->bar->y(), 100);
}

}  // namespace
}  // namespace codrovan
