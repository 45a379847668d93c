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
    // Each key's code in the views and in the main window's handlers (`CommandKey`), which know no
    // punctuation and no Clear and take a keypad digit as the main row's.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int16_t code;
        int16_t command;
    } cases[] = {{Qt::Key_Backspace, {}, 8, 8},
                 {Qt::Key_Backtab, Qt::ShiftModifier, 9, 9},
                 {Qt::Key_Pause, {}, 19, 19},
                 {Qt::Key_Pause, Qt::ControlModifier, 3, 3},
                 {Qt::Key_Cancel, {}, 3, 3},
                 {Qt::Key_PageUp, {}, 33, 33},
                 {Qt::Key_Down, {}, 40, 40},
                 {Qt::Key_Insert, {}, 45, 45},
                 {Qt::Key_Delete, {}, 46, 46},
                 {Qt::Key_7, {}, 55, 55},
                 {Qt::Key_Q, {}, 81, 81},
                 {Qt::Key_Menu, {}, 93, 93},
                 {Qt::Key_F1, {}, 112, 112},
                 {Qt::Key_F24, {}, 135, 135},
                 {Qt::Key_Minus, Qt::KeypadModifier, 109, 0},
                 {Qt::Key_Minus, {}, 189, 0},
                 {Qt::Key_Plus, Qt::KeypadModifier, 107, 0},
                 {Qt::Key_Plus, {}, 187, 0},
                 {Qt::Key_Equal, {}, 187, 0},
                 {Qt::Key_Period, {}, 190, 0},
                 {Qt::Key_Comma, {}, 188, 0},
                 {Qt::Key_Asterisk, {}, 56, 0},
                 {Qt::Key_0, Qt::KeypadModifier, 96, 48},
                 {Qt::Key_5, Qt::KeypadModifier, 101, 53},
                 {Qt::Key_Clear, Qt::KeypadModifier, 12, 0},
                 {Qt::Key_Asterisk, Qt::KeypadModifier, 106, 0},
                 {Qt::Key_Slash, Qt::KeypadModifier, 111, 0},
                 {Qt::Key_Escape, {}, 27, 27},
                 {Qt::Key_Home, {}, 36, 36},
                 {Qt::Key_Percent, {}, 0, 0}};
    for (const auto& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(KeyMap::VirtualKey(event), c.code) << c.key;
        EXPECT_EQ(KeyMap::CommandKey(event), c.command) << c.key;
    }
    EXPECT_EQ(KeyMap::ShiftBits(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier), 7);
    // The character typed: the views take Ctrl with a letter first, the main window the text first;
    // with Ctrl+Alt and no text the main window has no character.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        int16_t typed;
        int16_t command;
    } characters[] = {{Qt::Key_C, Qt::ControlModifier, "\x03", 3, 3},
                      {Qt::Key_C, Qt::ControlModifier, "", 3, 3},
                      {Qt::Key_A, Qt::ShiftModifier, "A", 'A', 'A'},
                      {Qt::Key_F2, {}, "", 0, 0},
                      {Qt::Key_A, Qt::ControlModifier, "a", 1, 'a'},
                      {Qt::Key_B, Qt::ControlModifier | Qt::AltModifier, "", 2, 0}};
    for (const auto& c : characters) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(KeyMap::TypedCharacter(event), c.typed) << c.key << ' ' << c.text;
        EXPECT_EQ(KeyMap::CommandCharacter(event), c.command) << c.key << ' ' << c.text;
    }
}

}  // namespace
}  // namespace codrovan
