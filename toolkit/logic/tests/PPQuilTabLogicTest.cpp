/*
 * Works a property page through the handlers a dialog would call, with a real QuilTabLogic as the
 * control being edited. SelectionChanged copies the control's tabs into the page, clicks and
 * typing change that copy, and ApplyChanges writes it back, so the calls have to come in this
 * order. List indexes on the page count from 0, whereas tab numbers on the control count from 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/VBError.h"
#include "toolkit/logic/PPQuilTabLogic.h"

namespace codrovan {
namespace {

using Captions = std::vector<std::u16string>;

void Fill(QuilTabLogic& control, const Captions& captions) {
    // The count goes first so that the strip has as many tabs as there are captions, whatever it
    // held before.
    control.TabCount(static_cast<int32_t>(captions.size()));
    for (size_t i = 0; i < captions.size(); ++i) control.TabCaption(static_cast<int32_t>(i + 1), captions[i]);
}

Captions CaptionsOf(const QuilTabLogic& control) {
    Captions captions;
    for (int32_t n = 1; n <= control.TabCount(); ++n) captions.push_back(control.TabCaption(n));
    return captions;
}

TEST(PPQuilTabLogic, RemoveAddAndTyping) {
    QuilTabLogic control;
    Fill(control, {u"A", u"B", u"C", u"D"});
    PPQuilTabLogic page;
    page.SelectionChanged(&control);
    EXPECT_EQ(page.Captions(), (Captions{u"A", u"B", u"C", u"D"}));
    EXPECT_EQ(page.ListIndex(), 0);
    EXPECT_EQ(page.TabCaptionText(), u"A");
    EXPECT_EQ(page.SelectedTabText(), u"1");
    EXPECT_TRUE(page.EnabledChecked());

    // Index 1 is "B". Removing it leaves nothing selected, which is index -1.
    page.TabCaptionsClick(1);
    page.RemoveClick();
    EXPECT_EQ(page.ListIndex(), -1);
    page.TabCaptionChange(u"typed");  // no item selected: no caption changes
    EXPECT_EQ(page.Captions(), (Captions{u"A", u"C", u"D"}));
    EXPECT_TRUE(page.Changed());
    page.ApplyChanges();
    EXPECT_EQ(control.TabCount(), 3);
    EXPECT_EQ(CaptionsOf(control), (Captions{u"A", u"C", u"D"}));

    Fill(control, {u"A", u"B", u"C", u"D"});
    // The page holds a copy, so it has to be told again after the control was refilled.
    page.SelectionChanged(&control);
    page.TabCaptionsClick(2);
    // With "C" selected at index 2, the new item goes in before it and "C" moves to index 3.
    page.AddClick();
    EXPECT_EQ(page.Captions(), (Captions{u"A", u"B", u"New", u"C", u"D"}));
    page.ApplyChanges();
    EXPECT_EQ(control.TabCount(), 5);
    EXPECT_EQ(CaptionsOf(control), (Captions{u"A", u"B", u"New", u"C", u"D"}));

    // With no selection Add appends and selects "New"; the enabled check is written last.
    page.RemoveClick();
    // Four items are left after the removal, so the appended one gets index 4.
    page.AddClick();
    EXPECT_EQ(page.Captions().back(), u"New");
    EXPECT_EQ(page.ListIndex(), 4);
    page.EnabledClick(false);
    page.ApplyChanges();
    EXPECT_FALSE(control.Enabled());
}

TEST(PPQuilTabLogic, SelectedTabTextIsWrittenFirst) {
    const struct {
        std::u16string text;
        int32_t error, selected;
    } cases[] = {{u"2", 0, 2},  {u" 3 ", 0, 3}, {u"2.5", 0, 2}, {u"9", 0, 1},
                 {u"x", 13, 1}, {u"", 13, 1},   {u"4x", 13, 1}, {u"99999", 6, 1}};
    // Blanks around a number are accepted and 2.5 selects tab 2. A number with no such tab, 9, is
    // ignored without an error. Text that is no whole number entry, such as "4x" or an empty one,
    // raises 13 (type mismatch), and 99999 raises 6 (overflow).
    for (const auto& c : cases) {
        QuilTabLogic control;
        Fill(control, {u"A", u"B", u"C"});
        PPQuilTabLogic page;
        page.SelectionChanged(&control);
        page.AddClick();  // four items
        page.SelectedTabChange(c.text);
        if (c.error != 0) {
            // Caught by hand because the error number matters; ADD_FAILURE reports the case where
            // nothing was thrown.
            try {
                page.ApplyChanges();
                ADD_FAILURE() << "no error";
            } catch (const VBError& e) {
                EXPECT_EQ(e.Number(), c.error);
            }
            // The page already has four items, but the selected tab is converted before the count
            // is written, so the error leaves the control at three.
            EXPECT_EQ(control.TabCount(), 3);  // nothing written
        } else {
            page.ApplyChanges();
            EXPECT_EQ(control.TabCount(), 4);
        }
        EXPECT_EQ(control.SelectedTab(), c.selected) << std::string(c.text.begin(), c.text.end());
    }
    // A new selection beyond the old count is ignored even when the new count allows it.
    QuilTabLogic control;
    Fill(control, {u"A", u"B"});
    PPQuilTabLogic page;
    page.SelectionChanged(&control);
    page.AddClick();
    page.SelectedTabChange(u"3");
    page.ApplyChanges();
    EXPECT_EQ(control.TabCount(), 3);
    EXPECT_EQ(control.SelectedTab(), 1);
}

}  // namespace
}  // namespace codrovan
