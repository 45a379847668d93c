// The "Please wait..." window offscreen: work started once in its modal run, the bar it draws,
// and each way to cancel, pressed from inside the work's yields.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>
#include <memory>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/GaugeForm.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/QuilGaugeWidget.h"

namespace codrovan {
namespace {

TEST(GaugeForm, WorkRunsInsideAndEachCancelStopsIt) {
    testing_qt::App();
    const std::pair<const char*, std::function<void(GaugeForm&)>> cancels[] = {
        {"click", [](GaugeForm& f) { QTest::mouseClick(f.CancelButton(), Qt::LeftButton); }},
        {"Enter", [](GaugeForm& f) { QTest::keyClick(f.CancelButton(), Qt::Key_Return); }},
        {"Esc", [](GaugeForm& f) { QTest::keyClick(f.CancelButton(), Qt::Key_Escape); }},
        {"Ctrl+Break",
         [](GaugeForm& f) { QTest::keyClick(f.CancelButton(), Qt::Key_Pause, Qt::ControlModifier); }},
    };
    for (const auto& [name, cancel] : cancels) {
        GaugeForm form;
        GaugeFormLogic& logic = form.Logic();
        int steps = 0, starts = 0;
        logic.OnStart = [&] {
            ++starts;
            EXPECT_TRUE(form.isVisible());
            EXPECT_EQ(form.windowTitle(), QStringLiteral("Please wait..."));
            while (!logic.StopNow && steps < 50) {
                ++steps;
                if (steps == 4) cancel(form);
                logic.Add(1);
            }
            // After the cancel the bar still draws but no longer yields.
            const int yields = form.Yields();
            logic.Add(1);
            EXPECT_EQ(form.Yields(), yields) << name;
            logic.Quit();
        };
        logic.Init(10, 1);
        EXPECT_EQ(starts, 1) << name;
        EXPECT_EQ(steps, 4) << name;
        EXPECT_TRUE(logic.StopNow) << name;
        EXPECT_FALSE(form.CancelButton()->isEnabled()) << name;
        EXPECT_FALSE(form.isVisible()) << name;
        // 5 of 10 drawn: the bar's left half in the bar colour, the rest clear.
        const QImage& bar = form.BarImage();
        EXPECT_EQ(bar.pixelColor(bar.width() / 2 - 2, 5),
                  QuilGaugeWidget::ToQColor(GaugeFormLogic::kBarColor))
            << name;
        EXPECT_EQ(bar.pixelColor(bar.width() / 2 + 2, 5), QuilGaugeWidget::ToQColor(logic.BackColor()))
            << name;
    }
}

TEST(GaugeForm, KeyMapOfTheViews) {
    testing_qt::App();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int16_t code;
    } cases[] = {{Qt::Key_Backspace, {}, 8},
                 {Qt::Key_Backtab, Qt::ShiftModifier, 9},
                 {Qt::Key_Pause, {}, 19},
                 {Qt::Key_Pause, Qt::ControlModifier, 3},
                 {Qt::Key_Cancel, {}, 3},
                 {Qt::Key_PageUp, {}, 33},
                 {Qt::Key_Down, {}, 40},
                 {Qt::Key_Insert, {}, 45},
                 {Qt::Key_Delete, {}, 46},
                 {Qt::Key_7, {}, 55},
                 {Qt::Key_Q, {}, 81},
                 {Qt::Key_Menu, {}, 93},
                 {Qt::Key_F1, {}, 112},
                 {Qt::Key_F24, {}, 135},
                 {Qt::Key_Minus, Qt::KeypadModifier, 109},
                 {Qt::Key_Minus, {}, 189},
                 {Qt::Key_Plus, Qt::KeypadModifier, 107},
                 {Qt::Key_Plus, {}, 187},
                 {Qt::Key_5, Qt::KeypadModifier, 101},
                 {Qt::Key_Clear, Qt::KeypadModifier, 12},
                 {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
                 {Qt::Key_Slash, Qt::KeypadModifier, 111}};
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(KeyMap::VirtualKey(event), c.code) << c.key;
    }
    EXPECT_EQ(KeyMap::ShiftBits(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    EXPECT_EQ(KeyMap::TypedCharacter(ctrlC), 3);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    EXPECT_EQ(KeyMap::TypedCharacter(a), 'A');
    QKeyEvent none(QEvent::KeyPress, Qt::Key_F2, {});
    EXPECT_EQ(KeyMap::TypedCharacter(none), 0);
}

}  // namespace
}  // namespace codrovan
