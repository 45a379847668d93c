// The filter editor binding: a filter's values shown in the editor's controls and read back.
#include <gtest/gtest.h>

#include "passes/problems/Problems.h"
#include "platform/SettingsStore.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kSection = u"Options\\Problems";

class FilterEditorBindingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::Instance().DeleteSection(kSection);
        // The requirement lists do not hold their items in number order.
        for (const char16_t* combo :
             {u"cboClearReq(0)", u"cboClearReq(1)", u"cboClearReq(2)", u"cboClearReq(3)"})
            form.AddCombo(combo, {0, 1, 3, 2, 4});
        form.AddTaggedBox(u"cVarReadNotWritten", 192);
        form.AddTaggedBox(u"cCaseMissing", 275);
        form.AddTaggedBox(u"cMagicNum", 278);
        form.AddTaggedBox(u"cRecursion", 214);
        problems = std::make_unique<Problems>();
    }
    void TearDown() override { SettingsStore::Instance().DeleteSection(kSection); }

    // Saves the form as a new user filter and gives it.
    const ProblemFilter& SaveNew() {
        form.SetText(u"tFilterName", u"Edited");
        return problems->Filter(problems->FilterSave(form, -1));
    }

    ScriptedPrompts prompts;
    FilterEditorModel form;
    std::unique_ptr<Problems> problems;
};

TEST_F(FilterEditorBindingTest, LimitBoxesKeepOrClearTheirLimit) {
    struct Case {
        std::u16string text;
        int32_t stored;
        std::u16string shown;
    };
    const Case cases[] = {{u"2", 0, u""}, {u"3", 3, u"3"}, {u"12 lines", 12, u"12"}, {u"none", 0, u""}};
    for (const Case& c : cases) {
        form.SetText(u"tNoCommentsLimit", c.text);
        const int32_t nr = problems->FilterSave(form, -1);
        EXPECT_EQ(problems->Filter(nr).Rules[20].Limit, c.stored) << c.text.size();
        FilterEditorModel shown;
        problems->FilterDisplay(shown, nr);
        EXPECT_EQ(shown.Text(u"tNoCommentsLimit"), c.shown);
        EXPECT_EQ(shown.LoadCount(), 1);
    }
    // An empty short-name limit keeps the limit the filter had.
    form.SetText(u"tShortNameLimit", u"4");
    const int32_t nr = problems->FilterSave(form, -1);
    form.SetText(u"tShortNameLimit", u"");
    EXPECT_EQ(problems->Filter(problems->FilterSave(form, nr)).Rules[16].Limit, 4);
    // Number boxes are taken as they stand; the normalisation clamps the two line limits.
    form.SetValue(u"tLineTooLong", 30);
    form.SetValue(u"tNoCommentsConsequtiveLimit", 40);
    form.SetValue(u"tParametersLimit", 7);
    const ProblemFilter& saved = problems->Filter(problems->FilterSave(form, nr));
    EXPECT_EQ(saved.Rules[210].Limit, 180);
    EXPECT_EQ(saved.Rules[201].Limit, 40);
    EXPECT_EQ(saved.Rules[66].Limit, 7);
}

TEST_F(FilterEditorBindingTest, RulesThatFollowOthersAndGreyBoxes) {
    form.SetValue(u"cVarReadNotWritten", 1);
    form.SetValue(u"cCaseMissing", 2);    // grey counts as on for a box bound by tag
    form.SetValue(u"cIgnoreExposed", 2);  // but the dead-code limit wants exactly checked
    form.SetValue(u"cVarAssignedOnly", 1);
    form.SetValue(u"cMagicNum", 2);
    form.SetValue(u"cConstructorMissing", 2);
    form.SetValue(u"cDeadParam", 1);
    const ProblemFilter& filter = SaveNew();
    EXPECT_TRUE(filter.Rules[252].Enabled);
    EXPECT_TRUE(filter.Rules[275].Enabled);
    EXPECT_TRUE(filter.Rules[308].Enabled);
    EXPECT_TRUE(filter.Rules[251].Enabled);
    EXPECT_EQ(filter.Rules[1].Limit, 0);
    EXPECT_EQ(filter.Rules[246].Limit, 0);
    EXPECT_TRUE(filter.Rules[278].Enabled);   // its tag reads grey as on
    EXPECT_FALSE(filter.Rules[279].Enabled);  // the named box only as exactly checked
    EXPECT_FALSE(filter.Rules[170].Enabled);
    EXPECT_TRUE(filter.Rules[246].Enabled && filter.Rules[247].Enabled);
    EXPECT_TRUE(filter.Rules[220].Enabled);

    form.SetValue(u"cIgnoreExposed", 1);
    EXPECT_EQ(SaveNew().Rules[261].Limit, 1);
}

TEST_F(FilterEditorBindingTest, ClearingRequirements) {
    for (const char16_t* box : {u"cClearReq(8)", u"cClearReq(16)", u"cClearReq(32)", u"cClearReq(64)"})
        form.SetValue(box, 1);
    form.SetListIndex(u"cboClearReq(1)", 2);  // "Require clearing at destruction/unload", number 3
    form.SetListIndex(u"cboClearReq(2)", 0);  // "No requirements"
    const int32_t nr = problems->FilterSave(form, -1);
    const ProblemFilter& filter = problems->Filter(nr);
    EXPECT_TRUE(filter.Rules[125].Enabled);
    EXPECT_EQ(filter.Rules[125].Limit, 123);
    EXPECT_FALSE(filter.Rules[126].Enabled);
    EXPECT_EQ(filter.Rules[126].Limit, 120);
    EXPECT_EQ(filter.Rules[124].Limit, 120);  // nothing selected: no requirement

    FilterEditorModel shown;
    shown.AddCombo(u"cboClearReq(1)", {0, 1, 3, 2, 4});
    problems->FilterDisplay(shown, nr);
    EXPECT_EQ(shown.ListIndex(u"cboClearReq(1)"), 2);
    EXPECT_EQ(shown.ListIndex(u"cboClearReq(2)"), 0);
    EXPECT_EQ(shown.Value(u"cClearReq(32)"), 1);
}

TEST_F(FilterEditorBindingTest, DisplayFillsTheControlsOfAFilter) {
    FilterEditorModel shown;
    problems->FilterDisplay(shown, 2);  // "<Strict - Show all problems>"
    EXPECT_EQ(shown.Text(u"tFilterName"), u"<Strict - Show all problems>");
    EXPECT_FALSE(shown.Get(u"tFilterName").enabled);
    EXPECT_EQ(shown.Value(u"cIgnoreExposed"), 1);
    EXPECT_EQ(shown.Text(u"tShortNameLimit"), u"1");
    EXPECT_EQ(shown.Text(u"tLOC"), u"67");
    EXPECT_EQ(shown.Value(u"tParametersLimit"), 5);
    EXPECT_EQ(shown.Value(u"cboFinalize"), 0);
    EXPECT_EQ(shown.ListIndex(u"cboFinalize"), 2);  // "Require", as rule 173 is on
    EXPECT_EQ(shown.Value(u"cNonUpgradable"), 1);
    EXPECT_EQ(shown.Value(u"cNamewardenEnabled"), 1);

    problems->FilterDisplay(form, 1);  // "<Hide all problems>"
    EXPECT_EQ(form.Value(u"cVarReadNotWritten"), 0);
    EXPECT_EQ(form.ListIndex(u"cboFinalize"), 3);  // "Don't care"
    EXPECT_EQ(form.Value(u"cNonUpgradable"), 0);
    EXPECT_EQ(form.Text(u"tNoErrorHandlerLimit"), u"");

    // A saved user filter shows as stored, its name box enabled.
    form.SetText(u"tFilterName", u"Mine");
    form.SetValue(u"cRecursion", 1);
    const int32_t nr = problems->FilterSave(form, -1);
    FilterEditorModel again;
    again.AddTaggedBox(u"cRecursion", 214);
    problems->FilterDisplay(again, nr);
    EXPECT_TRUE(again.Get(u"tFilterName").enabled);
    EXPECT_EQ(again.Value(u"cRecursion"), 1);
    EXPECT_EQ(
        SettingsStore::Instance().Read(u"Options\\Problems\\" + problems->Filter(nr).Key, u"Enabled214"),
        u"True");
    // Limitation rules are never stored; they are on in every filter anyway.
    EXPECT_EQ(
        SettingsStore::Instance().Read(u"Options\\Problems\\" + problems->Filter(nr).Key, u"Enabled216"),
        std::nullopt);
}

}  // namespace
}  // namespace codrovan
