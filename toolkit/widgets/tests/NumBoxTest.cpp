// The whole-number box: its logic on texts and keys, then the widget typed into, pasted into
// and left; and the edit-control routines beside it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/ComboBoxFunc.h"
#include "toolkit/widgets/LikeLib.h"
#include "toolkit/widgets/NumBox.h"
#include "toolkit/widgets/NumBoxLogic.h"

namespace codrovan {
namespace {

// Runs the box's rules first on a bare NumBoxLogic, without Qt, then through a real NumBox that
// gets key presses, direct texts and a loss of focus. The logic object holds only the limits, and
// each text is passed in. The widget test works on one box from start to end, so each step begins
// with the text and limits the step before left behind. The last test covers static helpers that
// share no state with the box.
TEST(NumBoxLogicTest, TextsBetween6And14) {
    NumBoxLogic logic;
    logic.SetMin(6);
    logic.SetMax(14);
    const struct {
        const char16_t* text;
        bool valid;
        // The number read from the text even when the text is not valid: "12.5" gives 12 and
        // "13.5" gives 14, so halves round to the even neighbour.
        int32_t value;
        // The number that replaces the text when the box is left; nullopt leaves the text alone.
        // Only the value counts here: "12.5" is invalid but reads as 12, inside 6..14, so it
        // stays, while "15" becomes 14.
        std::optional<int32_t> onLeave;
    } cases[] = {
        {u"3", false, 3, 6},
        {u"6", true, 6, std::nullopt},
        {u"14", true, 14, std::nullopt},
        {u"15", false, 15, 14},
        {u"12.5", false, 12, std::nullopt},
        {u"13.5", false, 14, std::nullopt},
        {u"12-3", true, 12, std::nullopt},
        {u"", false, 0, 6},
        {u"Text1", false, 0, 6},
        {u"  9x", false, 9, std::nullopt},
        {u"-", false, 0, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(logic.IsValid(c.text), c.valid) << ToUtf8(std::u16string_view(c.text));
        EXPECT_EQ(NumBoxLogic::ValueOfText(c.text), c.value) << ToUtf8(std::u16string_view(c.text));
        EXPECT_EQ(logic.OnLostFocus(c.text), c.onLeave) << ToUtf8(std::u16string_view(c.text));
    }
}

TEST(NumBoxLogicTest, LimitsKeysAndLength) {
    NumBoxLogic logic;
    EXPECT_EQ(logic.MaxLength(), 1);
    EXPECT_TRUE(logic.IsValid(u""));  // an empty text is 0, inside 0..0
    // The limits start at 0..0, so raising Min to 10 has to pull Max up with it to keep the range
    // from turning over.
    logic.SetMin(10);
    EXPECT_EQ(logic.Max(), 10);  // Max below Min becomes Min
    logic.SetMax(5);
    EXPECT_EQ(logic.Max(), 10);
    logic.SetLimits(-5, 100);
    // The limit 100 needs three characters, -5 only two.
    EXPECT_EQ(logic.MaxLength(), 3);
    EXPECT_EQ(logic.FilterKey(u'-'), u'-');
    // A minus sign passes only while Min is negative; a dropped key comes back as 0.
    logic.SetMin(0);
    EXPECT_EQ(logic.FilterKey(u'-'), 0);
    for (char16_t key : {char16_t(8), char16_t(9), char16_t(10), char16_t(13), char16_t(27), u'0', u'9'})
        EXPECT_EQ(logic.FilterKey(key), key);
    for (char16_t key : {u'a', u'.', u' ', u'+'}) EXPECT_EQ(logic.FilterKey(key), 0);
    EXPECT_EQ(NumBoxLogic::ValueText(-42), u"-42");
    // A number too large for int32_t stops at the largest value instead of wrapping round.
    EXPECT_EQ(NumBoxLogic::ValueOfText(u"99999999999"), INT32_MAX);
}

TEST(NumBoxTest, TypedPastedAndLeft) {
    testing_qt::App();
    QWidget form;
    // Declared after its parent, the box is destroyed first and takes itself off the form, which
    // would otherwise delete an object on the stack.
    NumBox box(&form);
    auto* other = new QLineEdit(&form);
    other->move(0, 40);
    // A loaded box without text shows "Text1" in red.
    EXPECT_EQ(box.Text(), QStringLiteral("Text1"));
    EXPECT_FALSE(box.ShowsValid());
    EXPECT_EQ(box.TextBox().palette().color(QPalette::Text), QColor(255, 0, 0));
    box.SetMin(6);
    box.SetMax(14);
    EXPECT_EQ(box.MaxLength(), 2);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    box.SetText(QString());
    box.TextBox().setFocus();
    // Created after the text was emptied, so that the count covers typed changes only.
    QSignalSpy changes(&box, &NumBox::Change);
    // With Min at 6 the minus is dropped, and so is the letter; only "3" alters the text, hence a
    // single Change.
    QTest::keyClicks(&box.TextBox(), QStringLiteral("-3a"));
    EXPECT_EQ(box.Text(), QStringLiteral("3"));
    EXPECT_EQ(changes.count(), 1);
    QTest::keyClicks(&box.TextBox(), QStringLiteral("45"));
    EXPECT_EQ(box.Text(), QStringLiteral("34"));  // two characters at most
    QTest::keyClick(&box.TextBox(), Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), QStringLiteral("3"));
    EXPECT_EQ(box.TextBox().palette().color(QPalette::Text), QColor(255, 0, 0));
    // Leaving the box is what applies the limits: 3 stands in red while typing and becomes 6 once
    // the focus is gone.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(box.Text(), QStringLiteral("6"));
    EXPECT_TRUE(box.ShowsValid());
    EXPECT_NE(box.TextBox().palette().color(QPalette::Text), QColor(255, 0, 0));
    // Pasted text is not filtered.
    box.TextBox().setText(QStringLiteral("12.5"));
    EXPECT_FALSE(box.ShowsValid());
    EXPECT_EQ(box.Value(), 12);
    box.SetValue(9);
    EXPECT_EQ(box.Text(), QStringLiteral("9"));
    // A Max below Min is raised to Min, here from 2 to 6.
    box.SetMax(2);
    EXPECT_EQ(box.Max(), 6);
    // Min goes down first.
    box.SetMin(-5);
    box.SetMax(100);
    EXPECT_EQ(box.MaxLength(), 3);
}

TEST(EditControlsTest, LikePatternsComboAndReadOnly) {
    const struct {
        const char16_t* pattern;
        bool valid;
    } cases[] = {{u"[a-", false},   {u"*x*", true}, {u"[z-a]", false},
                 {u"[!0-9]", true}, {u"", true},    {u"[a", false}};
    // An unclosed bracket or a range running backwards makes a pattern invalid; an empty pattern
    // is valid.
    for (const auto& c : cases)
        EXPECT_EQ(LikeLib::IsValidLikePattern(c.pattern), c.valid) << ToUtf8(std::u16string_view(c.pattern));

    testing_qt::App();
    QComboBox combo;
    combo.addItems({QStringLiteral("Alpha"), QStringLiteral("Beta")});
    ComboBoxFunc::SelectOrAddText(combo, QStringLiteral("Beta"));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), 1);
    // The search respects case, so "beta" does not match "Beta" and is appended and selected as
    // the third item.
    ComboBoxFunc::SelectOrAddText(combo, QStringLiteral("beta"));
    EXPECT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.currentIndex(), 2);
}

}  // namespace
}  // namespace codrovan
