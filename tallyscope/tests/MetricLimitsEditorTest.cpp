// The limit set editor window's controller: the read-only display, browsing and editing the rules,
// the limit fields and their key filter, and its messages; then through MetricLimits.Edit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/SettingsStore.h"
#include "tallyscope/MetricLimitsEditor.h"
#include "tallyscope/tests/ScopedLimitEditors.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// The thousands digit gives the class that the editor must select: 3 for kCC, 2 for kWMC and 0 for
// kLines.
constexpr int32_t kCC = 4120, kWMC = 3001, kLines = 1002;

// The modal display runs the user's steps.
class ScriptedView final : public MetricLimitsEditorView {
  public:
    // The steps run inside this call, so Display does not return before they end. What they call
    // on the editor therefore happens while the window counts as open.
    void RunModal() override {
        ++runs;
        if (steps) steps();
    }
    // Counts the request but does not stop the steps, so the click that closes the window belongs
    // at their end.
    void EndModal() override { ++ends; }
    std::function<void()> steps;
    int runs = 0, ends = 0;
};

Prompt Exclamation(std::u16string text) {
    return Prompt::Message(u"", std::move(text), MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}

class MetricLimitsEditorTest : public ::testing::Test {
  protected:
    // One rule for each condition that takes limits: 0 is at most, 1 is a range, 2 is at least.
    // They fill grid rows 1 to 3 in this order, and a rule added later becomes row 4.
    MetricLimitsEditorTest() {
        editor_.AddRule({kCC, 0, 10, 0});
        editor_.AddRule({kWMC, 1, 1, 50});
        editor_.AddRule({kLines, 2, .2, 0});
    }
    const LimitEditorControls& C() const { return editor_.Controls(); }

    // Members are built in this order and destroyed in reverse, so the view exists for as long as
    // the editor that refers to it.
    ScriptedPrompts prompts_;
    ScriptedView view_;
    MetricLimitsEditor editor_{view_};
};

TEST_F(MetricLimitsEditorTest, ReadOnlyDisplayShowsEachRuleInDisabledFields) {
    view_.steps = [this] {
        EXPECT_EQ(C().Caption, u"Metric limits - Built-in");
        EXPECT_EQ(C().CancelCaption, u"Close");
        EXPECT_TRUE(C().CancelCentred);
        EXPECT_EQ(C().Default, LimitEditorDefault::Close);
        EXPECT_FALSE(C().AcceptVisible);
        EXPECT_TRUE(C().ReadOnlyLabelVisible);
        EXPECT_FALSE(C().NameEnabled);
        EXPECT_FALSE(C().FrameEnabled);
        EXPECT_FALSE(C().AddEnabled || C().EditEnabled || C().DeleteEnabled);
        EXPECT_EQ(C().GridRows, 3);
        // Row 2 holds the kWMC rule {3001, 1, 1, 50}, so class 2, condition 1 and the limits 1 and
        // 50 must appear in the fields.
        editor_.GridRowEntered(2);
        EXPECT_EQ(C().MetricClass.GetSelectedItemData(), 2);
        EXPECT_EQ(C().MetricName.GetSelectedItemData(), kWMC);
        EXPECT_EQ(C().Condition.GetSelectedItemData(), 1);
        EXPECT_EQ(C().Limit0, u"1");
        EXPECT_EQ(C().Limit1, u"50");
        EXPECT_TRUE(C().Limit1Visible);
        // Selecting a row enables these two buttons in an editable set, but not in a read-only
        // one.
        EXPECT_FALSE(C().EditEnabled || C().DeleteEnabled);
        editor_.CancelClicked();
    };
    EXPECT_FALSE(editor_.Display(u"Built-in", false));
    // Proves that the steps ran. Without this check, a Display that never opened the window would
    // pass with all the checks inside the steps skipped.
    EXPECT_EQ(view_.runs, 1);
    EXPECT_EQ(view_.ends, 1);
    EXPECT_EQ(editor_.CellText(1, 1), u"Procedure CC");
    EXPECT_EQ(editor_.CellText(1, 2), u"<=10");
    EXPECT_EQ(editor_.CellText(2, 2), u"[ 1, 50 ]");
    // Numbers are shown without a leading zero, so .2 and not 0.2.
    EXPECT_EQ(editor_.CellText(3, 2), u">=.2");
    // A row past the last rule gives an empty text.
    EXPECT_EQ(editor_.CellText(4, 1), u"");
    EXPECT_EQ(C().Caption, u"Metric limits - Built-in");
}

TEST_F(MetricLimitsEditorTest, EditingRules) {
    view_.steps = [this] {
        EXPECT_EQ(C().Caption, u"Metric limits - Configuration of rules");
        EXPECT_EQ(C().Name, u"Mine");
        // Nothing selected yet.
        prompts_.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
        // Each refused click shows one message and uses up one of the two answers queued above, so
        // the answers have to be queued first.
        editor_.EditClicked();
        editor_.DeleteClicked();
        prompts_.ExpectPrompts({Exclamation(u"No rule selected."), Exclamation(u"No rule selected.")});

        // Add rule, then Discard: the new rule stays with its defaults.
        editor_.AddClicked();
        EXPECT_EQ(editor_.EditMode(), 1);
        EXPECT_EQ(C().Default, LimitEditorDefault::Save);
        EXPECT_TRUE(C().EditFieldsEnabled);
        // While a rule is edited, the grid and the buttons that would move to another rule or
        // close with acceptance are locked.
        EXPECT_FALSE(C().GridEnabled || C().AddEnabled || C().AcceptEnabled || C().EditEnabled);
        EXPECT_EQ(C().Focus, LimitEditorFocus::MetricClass);
        EXPECT_EQ(C().GridCursorRow, 4);
        editor_.DiscardClicked();
        EXPECT_EQ(editor_.GetRules(), 4);
        // The defaults are the physical lines metric with "at least 0". Discard drops the field
        // edits but does not take back the row that Add appended.
        EXPECT_EQ(editor_.GetRule(4), (LimitRule{kLines, 2, 0, 0}));
        EXPECT_EQ(C().MetricFullName, u"Physical lines");
        EXPECT_EQ(editor_.EditMode(), 0);

        // "range" with 10 and 5 raises the upper limit; a text such as 1.2.3 is read as 1.2.
        editor_.EditClicked();
        EXPECT_EQ(C().Focus, LimitEditorFocus::Limit0);
        editor_.SetLimit(0, u"10");
        editor_.SetLimit(1, u"5");
        // The upper limit is corrected at the moment the condition is chosen, so both limits must
        // be in place before this call: 10 and 5 become 10 and 10.
        editor_.ConditionChosen(1);
        EXPECT_EQ(C().Limit1, u"10");
        // Set after the condition was chosen, so nothing adjusts the upper limit and it stays 10.
        // Parsing stops at the second point and gives 1.2.
        editor_.SetLimit(0, u"1.2.3");
        editor_.SaveClicked();
        EXPECT_EQ(editor_.GetRule(4), (LimitRule{kLines, 1, 1.2, 10}));
        EXPECT_EQ(editor_.CellText(4, 2), u"[ 1.2, 10 ]");
        // A number too large for a Double reads as none.
        editor_.EditClicked();
        // Being read as 0, the lower limit lies below the upper limit of 10, so the range is valid
        // and the save goes through.
        editor_.SetLimit(0, u"1e999");
        editor_.ConditionChosen(1);
        editor_.SaveClicked();
        EXPECT_EQ(editor_.GetRule(4), (LimitRule{kLines, 1, 0, 10}));

        // Bad ranges and missing metrics are refused while editing goes on.
        editor_.EditClicked();
        prompts_.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
        // The condition is not chosen again, so the upper limit stays 10 and the save sees 20
        // above 10. It refuses, keeps edit mode on and puts the focus on the lower limit.
        editor_.SetLimit(0, u"20");
        editor_.SaveClicked();
        EXPECT_EQ(editor_.EditMode(), 1);
        EXPECT_EQ(C().Focus, LimitEditorFocus::Limit0);
        editor_.MetricClassChosen(4);  // Variable: the metric list is refilled, nothing chosen
        editor_.SaveClicked();
        EXPECT_EQ(C().Focus, LimitEditorFocus::MetricName);
        prompts_.ExpectPrompts({Exclamation(u"Invalid range. Lower limit must not exceed upper limit."),
                                Exclamation(u"No metric selected.")});
        // Outliers hide both fields; the hidden values are kept.
        editor_.MetricClassChosen(0);
        // MetricNameChosen takes a position in the list, not a metric id, so the id is looked up
        // first. The class has to be chosen before that, because it refills the list.
        editor_.MetricNameChosen(C().MetricName.FindItemData(kLines));
        editor_.ConditionChosen(3);
        EXPECT_FALSE(C().Limit0Visible || C().Limit1Visible);
        editor_.SaveClicked();
        // 20 and 10 would be refused as a range, but limits are not compared for outliers, so the
        // rule is saved with both.
        EXPECT_EQ(editor_.GetRule(4), (LimitRule{kLines, 3, 20, 10}));
        EXPECT_EQ(editor_.CellText(4, 2), u"Outliers");
        editor_.EditClicked();
        // Both limit fields are hidden for outliers, so the focus goes to the condition instead of
        // the lower limit.
        EXPECT_EQ(C().Focus, LimitEditorFocus::Condition);
        editor_.DiscardClicked();

        // Deleting the last rule selects the new last one.
        editor_.DeleteClicked();
        EXPECT_EQ(editor_.GetRules(), 3);
        EXPECT_EQ(editor_.SelectedRule(), 3);
        EXPECT_EQ(C().GridCursorRow, 3);
        // The fields follow the new selection: row 3 is the kLines rule with the limit .2.
        EXPECT_EQ(C().Limit0, u".2");
        // An empty name is accepted and handed back as it is.
        editor_.SetName(u"");
        editor_.AcceptClicked();
    };
    EXPECT_TRUE(editor_.Display(u"Mine", true));
    EXPECT_EQ(editor_.Name(), u"");
}

TEST_F(MetricLimitsEditorTest, DeletingTheOnlyRuleClearsTheFields) {
    ScriptedView view;
    // Uses an editor of its own, because the one in the fixture already holds three rules.
    MetricLimitsEditor one(view);
    one.AddRule({kCC, 0, 10, 0});
    view.steps = [&] {
        one.GridRowEntered(1);
        EXPECT_TRUE(one.Controls().DeleteEnabled);
        one.DeleteClicked();
        EXPECT_EQ(one.GetRules(), 0);
        // Rows count from 1, so 0 means that no rule is selected. Edit and Delete are then
        // disabled and the fields emptied, so nothing of the deleted rule stays on display.
        EXPECT_EQ(one.SelectedRule(), 0);
        EXPECT_FALSE(one.Controls().EditEnabled || one.Controls().DeleteEnabled);
        EXPECT_FALSE(one.Controls().MetricClass.HasSelection());
        EXPECT_TRUE(one.Controls().MetricName.Entries().empty());
        EXPECT_EQ(one.Controls().Limit0, u"");
        one.CancelClicked();
    };
    EXPECT_FALSE(one.Display(u"Mine", true));
}

TEST_F(MetricLimitsEditorTest, MetricListsAndTheKeyFilter) {
    editor_.FillMetricNames(0);
    const ListModel& names = C().MetricName;
    // 1000 and 1001 belong to class 0 by their number but are not offered for limits. FindItemData
    // answers -1 for an id that is not in the list.
    EXPECT_EQ(names.FindItemData(1000), -1);
    EXPECT_EQ(names.FindItemData(1001), -1);
    EXPECT_GE(names.FindItemData(kLines), 0);
    for (const ListEntry& entry : names.Entries()) EXPECT_LT(entry.Data, 2000);
    editor_.FillMetricNames(3);
    EXPECT_GE(C().MetricName.FindItemData(kCC), 0);
    // Backspace has to pass along with the digits and the decimal point, or typed text could not
    // be corrected.
    for (const char16_t key : std::u16string_view(u"0123456789.\b"))
        EXPECT_TRUE(MetricLimitsEditor::AcceptsKey(key));
    // The filter judges single typed keys. Text given through SetLimit does not pass it, which is
    // how the test above can enter 1e999.
    for (const char16_t key : std::u16string_view(u"-+eEa ,"))
        EXPECT_FALSE(MetricLimitsEditor::AcceptsKey(key));
}

// MetricLimits.Edit with the editor: accepted rules are saved and load again; Cancel keeps the set.
TEST_F(MetricLimitsEditorTest, ThroughEditTheAcceptedRulesAreSaved) {
    const std::string folder = codrovan::testing::TestTempPath("limits-editor");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    SettingsStore store(folder + "/settings.ini");
    // Held by reference in each Window, so the test can put in new steps between two calls of Edit
    // without installing the editors again.
    std::function<void(MetricLimitsEditor&)> user;
    // Joins the two sides: MetricLimits talks to it as a LimitSetEditor, and the controller inside
    // calls it back as its view. Edit thus runs the real controller with only the window replaced.
    struct Window final : LimitSetEditor, MetricLimitsEditorView {
        explicit Window(std::function<void(MetricLimitsEditor&)>& user) : user_(user) {}
        void RunModal() override { user_(editor); }
        void EndModal() override {}
        void AddRule(const LimitRule& rule) override { editor.AddRule(rule); }
        bool Display(std::u16string_view name, bool editable) override {
            return editor.Display(name, editable);
        }
        int32_t GetRules() const override { return editor.GetRules(); }
        LimitRule GetRule(int32_t position) const override { return editor.GetRule(position); }
        std::u16string Name() const override { return editor.Name(); }
        std::function<void(MetricLimitsEditor&)>& user_;
        MetricLimitsEditor editor{*this};
    };
    // Builds a new Window for each request, so no rules or edit state carry over from one Edit to
    // the next.
    ScopedLimitEditors editors([&] { return std::make_unique<Window>(user); });
    MetricLimits limits(store);
    limits.Generate();
    user = [](MetricLimitsEditor& e) {
        e.AddClicked();
        // The order matters: the class refills the metric list, the metric is then found in it,
        // and the limit is typed once the condition is set.
        e.MetricClassChosen(3);
        e.MetricNameChosen(e.Controls().MetricName.FindItemData(kCC));
        e.ConditionChosen(0);
        e.SetLimit(0, u"15");
        e.SaveClicked();
        e.SetName(u"Strict");
        e.AcceptClicked();
    };
    EXPECT_TRUE(limits.Edit());
    // A second object reads the set from the store, which shows that the rules were written and
    // not just kept in memory by the first.
    MetricLimits again(store);
    ASSERT_TRUE(again.Load(limits.ID()));
    EXPECT_EQ(again.GetName(), u"Strict");
    ASSERT_EQ(again.Rules().size(), 1u);
    EXPECT_EQ(again.Rules()[0], (LimitRule{kCC, 0, 15, 0}));

    // The rule is deleted in the editor before Cancel, so the stored set must still have its one
    // rule afterwards.
    user = [](MetricLimitsEditor& e) {
        e.GridRowEntered(1);
        e.DeleteClicked();
        e.CancelClicked();
    };
    EXPECT_FALSE(again.Edit());
    MetricLimits third(store);
    ASSERT_TRUE(third.Load(limits.ID()));
    EXPECT_EQ(third.Rules().size(), 1u);
}

}  // namespace
}  // namespace codrovan
