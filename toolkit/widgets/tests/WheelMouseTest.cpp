// The wheel and the back/forward buttons through the widgets' event filter, with synthesised events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>
#include <string>
#include <vector>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/MouseFunctions.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/WheelMouse.h"

namespace codrovan {
namespace {

// Sends synthesised wheel and button events to a host window with two child controls and compares
// what a recorder logs with the expected text. The callbacks append one entry per call, so
// comparing the vectors checks arguments and order at once. Events that the hooks take show up in
// a log, while those let through raise the counters of the widget they reach, and the tests read
// both sides. Sending is synchronous, so results can be checked right after each call.
class Recorder : public MouseEvents {
  public:
    std::vector<std::string> Log;
    void Wheeled(int32_t s, int32_t b, int32_t k) override {
        Log.push_back("Wheeled(" + std::to_string(s) + ", " + std::to_string(b) + ", " + std::to_string(k) +
                      ")");
    }
    void Zoom(int32_t s) override { Log.push_back("Zoom(" + std::to_string(s) + ")"); }
    void BackwardForwardMove(int32_t s) override {
        Log.push_back("BackwardForwardMove(" + std::to_string(s) + ")");
    }
    void BackwardForwardClick(int32_t s) override {
        Log.push_back("BackwardForwardClick(" + std::to_string(s) + ")");
    }
    void Scroll(int32_t x, int32_t y, bool page) override {
        Log.push_back("Scroll(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                      (page ? "True" : "False") + ")");
    }
};

// A widget that counts the wheel events and button presses it gets itself.
class Counting : public QWidget {
  public:
    using QWidget::QWidget;
    // Only events that get past the event filter reach the handlers, so a count of 0 means the
    // filter consumed them.
    int wheels = 0;
    int presses = 0;
    void wheelEvent(QWheelEvent* e) override {
        ++wheels;
        // Accepting keeps Qt from passing the event on to the parent, which would count it there a
        // second time.
        e->accept();
    }
    void mousePressEvent(QMouseEvent* e) override {
        ++presses;
        e->accept();
    }
};

class WheelMouseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        // The scroll lines and the page mode outlive a test, so both are set anew here; the
        // expected scroll amounts build on 3 lines per notch.
        QApplication::setWheelScrollLines(3);
        WheelMouse::SetPageMode(false);
        host = std::make_unique<Counting>();
        host->setGeometry(0, 0, 300, 200);
        // The host owns both controls and deletes them with itself; the raw pointers are valid as
        // long as it lives.
        area = new Counting(host.get());
        area->setGeometry(10, 10, 100, 100);
        other = new Counting(host.get());
        other->setGeometry(150, 10, 100, 100);
    }
    // A wheel event at a point of the widget (its own coordinates).
    static bool SendWheel(QWidget* w, int delta, QPoint at = {20, 20}, Qt::KeyboardModifiers keys = {},
                          Qt::MouseButtons buttons = {}) {
        // The turn goes into the vertical angle delta, where 120 is one notch; the pixel delta
        // stays null.
        QWheelEvent event(QPointF(at), QPointF(w->mapToGlobal(at)), QPoint(), QPoint(0, delta), buttons, keys,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
        return event.isAccepted();
    }
    static void SendButton(QWidget* w, Qt::MouseButton button) {
        // The button is passed twice, as the one that changed and as the set now held down.
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(w->mapToGlobal(QPoint(5, 5))),
                          button, button, {});
        QApplication::sendEvent(w, &event);
    }

    std::unique_ptr<Counting> host;
    Counting* area = nullptr;
    Counting* other = nullptr;
    Recorder events;
};

TEST_F(WheelMouseTest, WheelOnTheHostAndItsControls) {
    Mouse mouse(&events);
    ASSERT_TRUE(WheelMouse::Init(mouse, host.get()));
    SendWheel(host.get(), 120);
    SendWheel(area, -120);
    // Two notches with Shift and the left button: Shift is reported as 1 in the third argument,
    // and the scroll turns horizontal with 2 * 3 = 6 columns.
    SendWheel(other, 240, {20, 20}, Qt::ShiftModifier, Qt::LeftButton);
    // Control, reported as 2, gives a zoom in place of a scroll, with the sign opposite to the
    // notches.
    SendWheel(host.get(), -120, {20, 20}, Qt::ControlModifier);
    // Half a notch logs nothing by itself; the second 60 completes 120, and the pair yields one
    // Wheeled and one Scroll.
    SendWheel(host.get(), 60);
    SendWheel(host.get(), 60);
    EXPECT_EQ(events.Log,
              (std::vector<std::string>{"Wheeled(1, 0, 0)", "Scroll(0, -3, False)", "Wheeled(-1, 0, 0)",
                                        "Scroll(0, 3, False)", "Wheeled(2, 1, 1)", "BackwardForwardMove(-2)",
                                        "Scroll(-6, 0, False)", "Wheeled(-1, 0, 2)", "Zoom(1)",
                                        "Wheeled(1, 0, 0)", "Scroll(0, -3, False)"}));
    EXPECT_EQ(host->wheels + area->wheels + other->wheels, 0);

    events.Log.clear();
    WheelMouse::SetPageMode(true);
    // In page mode a notch scrolls one page whatever the line count; with the mode off again, the
    // new setting of 5 lines applies at once.
    SendWheel(host.get(), 120);
    WheelMouse::SetPageMode(false);
    QApplication::setWheelScrollLines(5);
    SendWheel(host.get(), 120);
    EXPECT_EQ(events.Log, (std::vector<std::string>{"Wheeled(1, 0, 0)", "Scroll(0, -1, True)",
                                                    "Wheeled(1, 0, 0)", "Scroll(0, -5, False)"}));
    WheelMouse::Terminate(mouse);
}

TEST_F(WheelMouseTest, OutsideTheEventAreaTheWidgetGetsTheWheel) {
    Mouse mouse(&events);
    ASSERT_TRUE(WheelMouse::Init(mouse, host.get(), area));
    // Point (20, 20) of this control is (170, 30) in the host, while the area spans 10 to 109 both
    // ways.
    SendWheel(other, 120);  // over the other control: not in the area
    EXPECT_EQ(other->wheels, 1);
    SendWheel(area, 120, {0, 0});  // the area's left and top edges lie outside
    EXPECT_EQ(area->wheels, 1);
    EXPECT_TRUE(events.Log.empty());
    // A point well inside is consumed, so the area's own count stays at 1 and the log gets a
    // Wheeled and a Scroll.
    SendWheel(area, 120, {50, 50});
    EXPECT_EQ(area->wheels, 1);
    EXPECT_EQ(events.Log.size(), 2u);
    WheelMouse::Terminate(mouse);
}

TEST_F(WheelMouseTest, BackAndForwardButtonsAreConsumed) {
    Mouse mouse(&events);
    ASSERT_TRUE(WheelMouse::Init(mouse, host.get(), area));
    SendButton(other, Qt::BackButton);  // the pointer does not matter for the buttons
    SendButton(host.get(), Qt::ForwardButton);
    // The left button is passed on: it adds no log entry and is the one press the host counts.
    SendButton(host.get(), Qt::LeftButton);
    EXPECT_EQ(events.Log, (std::vector<std::string>{"BackwardForwardClick(-1)", "BackwardForwardMove(-1)",
                                                    "BackwardForwardClick(1)", "BackwardForwardMove(1)"}));
    EXPECT_EQ(other->presses, 0);
    EXPECT_EQ(host->presses, 1);
    WheelMouse::Terminate(mouse);
}

TEST_F(WheelMouseTest, TwoEntriesOneWindowAndTheirRemoval) {
    // Declared before the Mouse that points to it, so that it is destroyed after it.
    Recorder second;
    Mouse first(&events);
    Mouse later(&second);
    // The order of hooking matters: the entry limited to the area comes first, the one for the
    // whole window second.
    WheelMouse::HookWindow(host.get(), area, first);
    WheelMouse::HookWindow(host.get(), nullptr, later);
    EXPECT_EQ(WheelMouse::CountHooks(host.get()), 2);
    const int32_t firstEntry = WheelMouse::FindHook(host.get());
    EXPECT_GT(firstEntry, 0);
    SendWheel(host.get(), 120, {200, 150});  // outside the first entry's area: the second takes it
    EXPECT_TRUE(events.Log.empty());
    EXPECT_EQ(second.Log.size(), 2u);
    // This point lies in both entries' reach, yet the second log stays at 2, so an event goes to
    // one entry only.
    SendWheel(host.get(), 120, {50, 50});  // inside it: the first takes it
    EXPECT_EQ(events.Log.size(), 2u);
    EXPECT_EQ(second.Log.size(), 2u);
    // A single call removes both entries of the window, taking the count from 2 to 0.
    EXPECT_TRUE(WheelMouse::UnhookWindow(host.get()));
    EXPECT_FALSE(WheelMouse::UnhookWindow(nullptr));
    EXPECT_EQ(WheelMouse::CountHooks(host.get()), 0);
    EXPECT_EQ(WheelMouse::FindHook(host.get()), 0);
    SendWheel(host.get(), 120);
    EXPECT_EQ(host->wheels, 1);
}

TEST_F(WheelMouseTest, TerminateDropsTheControlsEntriesToo) {
    Mouse mouse(&events);
    ASSERT_TRUE(WheelMouse::Init(mouse, host.get()));
    // Without an area, Init hooks the child controls as well, so their entries have to go along
    // with the host's.
    EXPECT_EQ(WheelMouse::CountHooks(area), 1);
    WheelMouse::Terminate(mouse);
    EXPECT_EQ(WheelMouse::CountHooks(host.get()), 0);
    EXPECT_EQ(WheelMouse::CountHooks(area), 0);
    SendWheel(area, 120);
    SendButton(area, Qt::BackButton);
    EXPECT_TRUE(events.Log.empty());
    EXPECT_EQ(area->wheels, 1);
    {
        // A Mouse that ends without Terminate leaves no entry behind either.
        Mouse shortLived(&events);
        WheelMouse::Init(shortLived, host.get());
    }
    EXPECT_EQ(WheelMouse::CountHooks(area), 0);
    SendWheel(area, 120);
    EXPECT_TRUE(events.Log.empty());
    EXPECT_FALSE(WheelMouse::Init(mouse, nullptr));
}

TEST_F(WheelMouseTest, CursorPositionInAWindow) {
    QCursor::setPos(host->mapToGlobal(QPoint(0, 0)) + QPoint(30, 40));
    int32_t x = -1, y = -1;
    MouseFunctions::GetCursorPosition(x, y);
    EXPECT_EQ(QPoint(x, y), QCursor::pos());
    // The cursor stands at (30, 40) in the host, which is (20, 30) from the area's corner.
    MouseFunctions::GetCursorPixelPosInWindow(x, y, area);  // the area lies at (10, 10) in the host
    EXPECT_EQ(QPoint(x, y), QPoint(20, 30));
    float tx = 0, ty = 0;
    MouseFunctions::GetCursorPosInWindow(tx, ty, area);
    EXPECT_FLOAT_EQ(tx, static_cast<float>(20 * VISUALFX::TwipsPerPixelX()));
    EXPECT_FLOAT_EQ(ty, static_cast<float>(30 * VISUALFX::TwipsPerPixelY()));
    // With a null window the outputs keep their values; 7 differs from the 20 stored before and so
    // shows a stray write.
    x = 7;
    MouseFunctions::GetCursorPixelPosInWindow(x, y, nullptr);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(MouseFunctions::GetMouseButtons(), 0);
}

}  // namespace
}  // namespace codrovan
