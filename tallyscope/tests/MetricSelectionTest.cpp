// Metric selections and the selection editor's controller against a settings store in a
// temporary folder: the built-in table, the current selection, user selections stored, loaded,
// created and deleted, the selection list, and the editor's choices, buttons, tabs and ticks.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"
#include "tallyscope/ListModel.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/MetricSelection.h"
#include "tallyscope/MetricSelectionEditor.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// A fresh store per test, as on the first start of the viewer.
class SelectionStore : public ::testing::Test {
  protected:
    // Each test gets a folder named after itself, so tests share no settings. The folder is
    // removed first because values left by an earlier run would change which IDs are free and
    // which selection is current. The store is opened only once the folder exists.
    void SetUp() override {
        const fs::path folder =
            testing::TestTempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = std::make_unique<SettingsStore>((folder / "settings.ini").string());
    }
    // Writes the raw values without going through MetricSelection, so a test can store what the
    // class itself would not. An empty name leaves the Name value out altogether. Members are
    // texts and number from 1: {u"2001", u"abc"} gives Count=2, Selected1=2001 and Selected2=abc.
    void StoreSelection(int id, const std::u16string& name, const std::vector<std::u16string>& members) {
        const std::u16string section = u"Selections\\" + std::u16string(Text(id));
        if (!name.empty()) store->Write(section, u"Name", name);
        store->Write(section, u"Count", Text(int(members.size())));
        for (size_t i = 0; i < members.size(); ++i)
            store->Write(section, u"Selected" + Text(int(i + 1)), members[i]);
    }
    // Widening char by char is enough here, as the text holds only digits and perhaps a minus
    // sign.
    static std::u16string Text(int value) {
        const std::string s = std::to_string(value);
        return std::u16string(s.begin(), s.end());
    }
    // Builds an expected list from the definitions rather than from a fixed list, so it follows
    // the defined metrics. Both bounds are included and the IDs ascend. A negative metricClass
    // takes every class.
    std::vector<int32_t> Defined(int first, int last, int metricClass = -1) {
        std::vector<int32_t> ids;
        for (int id = first; id <= last; ++id)
            if (definitions.MetricSupported(id) &&
                (metricClass < 0 || MetricDefinitions::GetMetricClass(id) == metricClass))
                ids.push_back(id);
        return ids;
    }

    // Held by pointer because the file's path depends on the running test and is known only in
    // SetUp.
    std::unique_ptr<SettingsStore> store;
    MetricDefinitions definitions;
};

// One listed member. The view does not own its text, which must outlast the table.
struct TableMember {
    int32_t ID;
    std::u16string_view Abbreviation;
};
// One built-in set with its listed members only. The generated run named in the data file is not
// kept here.
struct TableSelection {
    int32_t ID;
    std::u16string_view Name;
    std::vector<TableMember> Members;
};

// The compiled-in table, read through the same data file the program compiles.
std::vector<TableSelection> CompiledTable() {
    std::vector<TableSelection> table;
// Each entry of the data file becomes a push_back. A member goes to table.back(), so a set's own
// entry must come before its members. Both macros have to be defined before the include, and the
// run argument is dropped.
#define CODROVAN_SELECTION(id, name, run) table.push_back({id, name, {}});
#define CODROVAN_MEMBER(id, abbreviation) table.back().Members.push_back({id, abbreviation});
#include "tallyscope/MetricSelections.def"
    return table;
}

TEST_F(SelectionStore, TheBuiltInTableHoldsTheElevenSetsWithTheirMembers) {
    // ID, name and number of listed members of each built-in set, in list order.
    const struct {
        int32_t id;
        std::u16string_view name;
        size_t count;
    } expected[] = {{-1, u"<Simple metrics>", 19},     {-2, u"<Codrovan Classic>", 36},
                    {-6, u"<Line counts>", 26},        {-4, u"<Object Oriented>", 19},
                    {-5, u"<Complexity metrics>", 33}, {-3, u"<All>", 0},
                    {-7, u"<Statement counts>", 29},   {-8, u"<Documentation metrics>", 22},
                    {-9, u"<Variable metrics>", 19},   {-10, u"<Constant metrics>", 10},
                    {-11, u"<Starter metrics>", 37}};
    const std::vector<TableSelection> table = CompiledTable();
    // The sizes are asserted, not just expected, because the loop indexes all three lists with the
    // same i. Comparing by index also makes the order of the sets part of the check.
    ASSERT_EQ(table.size(), std::size(expected));
    ASSERT_EQ(MetricSelection::BuiltIns().size(), std::size(expected));
    for (size_t i = 0; i < table.size(); ++i) {
        // Adds the set's ID to any failure inside the loop, which would otherwise not tell which
        // set it came from.
        SCOPED_TRACE(std::to_string(expected[i].id));
        EXPECT_EQ(table[i].ID, expected[i].id);
        EXPECT_EQ(table[i].Name, expected[i].name);
        EXPECT_EQ(MetricSelection::BuiltIns()[i].ID, expected[i].id);
        EXPECT_EQ(table[i].Members.size(), expected[i].count);
        MetricSelection selection(*store);
        selection.Load(expected[i].id);
        EXPECT_EQ(selection.GetName(), expected[i].name);
        EXPECT_TRUE(selection.ReadOnly());
        // At least as many, not equal, because loading can add members after the listed ones: set
        // -11 lists 37 and loads 39. The listed members must come first and in table order. For
        // "<All>", which lists none, the inner loop does not run.
        ASSERT_GE(selection.Selected().size(), table[i].Members.size());
        for (size_t m = 0; m < table[i].Members.size(); ++m) {
            // Every listed member is a defined metric with the abbreviation the table gives.
            EXPECT_EQ(definitions.GetMetricName(table[i].Members[m].ID, 0), table[i].Members[m].Abbreviation)
                << table[i].Members[m].ID;
            EXPECT_EQ(selection.Selected()[m], table[i].Members[m].ID);
        }
    }
}

TEST_F(SelectionStore, FirstStartLoadsTheStarterMetricsAndTheGeneratedRunsFollowTheListedMembers) {
    MetricSelection selection(*store);
    // Until Load or Create is called the object has ID 0 and no name.
    EXPECT_EQ(selection.GetID(), 0);
    EXPECT_TRUE(selection.GetName().empty());
    // The store has no CurrentSelection value yet, and -11 is the answer in that case.
    ASSERT_EQ(selection.Current(), -11);
    selection.Load(selection.Current());
    // The 37 listed members are followed by 1000 and 1001, which makes 39 and puts the two at
    // indexes 37 and 38.
    ASSERT_EQ(selection.Selected().size(), 39u);
    EXPECT_EQ(selection.Selected()[37], 1000);
    EXPECT_EQ(selection.Selected()[38], 1001);

    // "<All>": every defined metric once, ascending; DATE and DAYS are part of the run.
    selection.Load(-3);
    // Here 1000 and 1001 stand at their place in the ascending run. Had they been appended as for
    // the other sets, the comparison would fail on the duplicates.
    EXPECT_EQ(selection.Selected(), Defined(1, 5101));

    selection.Load(-4);
    std::vector<int32_t> classMetrics = Defined(3000, 3999, 2);
    // Without this check two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(classMetrics.empty());
    // The loaded list has three parts: 19 listed members, the generated run, then 1000 and 1001.
    // Skipping 19 at the front and 2 at the back leaves the run, here the class 2 metrics from
    // 3000 to 3999.
    std::vector<int32_t> tail(selection.Selected().begin() + 19, selection.Selected().end() - 2);
    EXPECT_EQ(tail, classMetrics);
    EXPECT_EQ(selection.Selected().back(), 1001);

    selection.Load(-9);
    std::vector<int32_t> variableMetrics = Defined(5000, 5101, 4);
    ASSERT_FALSE(variableMetrics.empty());
    // The same three parts with 19 listed members, this time with a run of class 4 metrics from
    // 5000 to 5101.
    tail.assign(selection.Selected().begin() + 19, selection.Selected().end() - 2);
    EXPECT_EQ(tail, variableMetrics);

    // ID 0 loads as an empty selection that still gets 1000 and 1001. The name of set -9 loaded
    // before is cleared, unlike with an unknown negative ID.
    selection.Load(0);
    EXPECT_EQ(selection.Selected(), (std::vector<int32_t>{1000, 1001}));
    EXPECT_TRUE(selection.GetName().empty());
}

TEST_F(SelectionStore, TheStoredCurrentSelectionIsValidated) {
    MetricSelection selection(*store);
    // Selection 5 has a member but no name, selection 6 has both. Only the named one is accepted
    // as current below.
    StoreSelection(5, u"", {u"2001"});
    StoreSelection(6, u"Mine", {u"2001"});
    // Stored text and the ID Current() makes of it. The unnamed 5, the absent 99999 and -1000 fall
    // back to -11. The value -50 is passed through although no built-in has it, and a text that is
    // no number reads as 0, which is accepted as it stands.
    const struct {
        std::u16string stored;
        int32_t current;
    } cases[] = {{u"5", -11}, {u"6", 6},       {u"-3", -3},  {u"-50", -50},
                 {u"0", 0},   {u"-1000", -11}, {u"junk", 0}, {u"99999", -11}};
    // One object serves all cases: Current() reads the store at each call, so a changed value
    // counts at once and no Load is needed.
    for (const auto& c : cases) {
        store->Write(u"Selections", u"CurrentSelection", c.stored);
        EXPECT_EQ(selection.Current(), c.current) << std::string(c.stored.begin(), c.stored.end());
    }
    selection.SetCurrent(-7);
    EXPECT_EQ(store->Read(u"Selections", u"CurrentSelection"), u"-7");

    // An unknown built-in ID: empty, read-only, the name kept, matched by no list entry.
    selection.Load(-2);
    selection.Load(-50);
    EXPECT_EQ(selection.GetID(), -50);
    EXPECT_EQ(selection.GetName(), u"<Codrovan Classic>");
    EXPECT_TRUE(selection.ReadOnly());
    EXPECT_EQ(selection.Selected(), (std::vector<int32_t>{1000, 1001}));
    ListModel list;
    selection.FillList(list);
    // The list is filled as usual, but no entry carries -50 as its data, so none is selected.
    EXPECT_FALSE(list.HasSelection());
}

TEST_F(SelectionStore, UserSelectionsAreSavedLoadedCreatedAndDeleted) {
    MetricSelection selection(*store);
    selection.Create(u"Mine");
    EXPECT_EQ(selection.GetID(), 1);
    EXPECT_FALSE(selection.ReadOnly());
    selection.AddSelected(2001);
    selection.AddSelected(4012);
    // Save writes the members as they are, here two. It does not add 1000 and 1001; they come in
    // at Load.
    selection.Save();
    EXPECT_EQ(store->Read(u"Selections\\1", u"Count"), u"2");

    MetricSelection other(*store);
    other.Load(1);
    EXPECT_EQ(other.GetName(), u"Mine");
    // Load appends 1000 and 1001 after the stored members, so saving the loaded selection raises
    // the stored count from 2 to 4.
    EXPECT_EQ(other.Selected(), (std::vector<int32_t>{2001, 4012, 1000, 1001}));
    other.Save();
    EXPECT_EQ(store->Read(u"Selections\\1", u"Count"), u"4");
    EXPECT_EQ(store->Read(u"Selections\\1", u"Selected4"), u"1001");

    // Undefined IDs, texts and members beyond the count are dropped and vanish at the next save;
    // a shorter list leaves no value of the longer one behind.
    StoreSelection(2, u"Odd", {u"2001", u"999", u"abc", u"4011.6", u"0", u"6000"});
    store->Write(u"Selections\\2", u"Selected9", u"2012");
    other.Load(2);
    EXPECT_EQ(other.Selected(), (std::vector<int32_t>{2001, 4012, 1000, 1001}));
    other.SetSelected(4012, false);
    other.Save();
    // The whole section is compared, not single values, so that a leftover Selected4 to Selected6
    // or Selected9 would show. The removed 4012 leaves no gap: the values are numbered afresh from
    // 1 to 3.
    EXPECT_EQ(store->ReadSection(u"Selections\\2"),
              (std::vector<std::pair<std::u16string, std::u16string>>{{u"Name", u"Odd"},
                                                                      {u"Count", u"3"},
                                                                      {u"Selected1", u"2001"},
                                                                      {u"Selected2", u"1000"},
                                                                      {u"Selected3", u"1001"}}));
    // A hostile count costs one pass over the values that are there.
    store->Write(u"Selections\\2", u"Count", u"2000000000");
    other.Load(2);
    EXPECT_EQ(other.Selected(), (std::vector<int32_t>{2001, 1000, 1001}));

    // The smallest free ID, a gap included; a key without a name is in use.
    store->Write(u"Selections\\4", u"Name", u"Four");
    // IDs 1, 2 and 4 are taken, so 3 is the smallest free one.
    selection.Create(u"Third");
    EXPECT_EQ(selection.GetID(), 3);
    EXPECT_TRUE(selection.Selected().empty());
    // Create only picks the ID and sets the name in the object. Nothing reaches the store before
    // Save, so a second Create without a Save would find the same ID free.
    EXPECT_EQ(store->Read(u"Selections\\3", u"Name"), std::nullopt);
    StoreSelection(3, u"Three", {});
    StoreSelection(5, u"Five", {});
    StoreSelection(6, u"Six", {});
    // Selection 7 has no name and would not appear in the list, yet its key exists. The next ID is
    // therefore 8; taking 7 would mix the new selection with the old values.
    StoreSelection(7, u"", {u"2001"});
    selection.Create(u"Eighth");
    EXPECT_EQ(selection.GetID(), 8);

    other.Load(2);
    other.Delete();
    EXPECT_TRUE(store->ReadSection(u"Selections\\2").empty());
    // Delete removes the stored section but leaves the object as it was, name included.
    EXPECT_EQ(other.GetName(), u"Odd");
    other.Delete();  // gone already: no error
    selection.Rename(u"Renamed");
    EXPECT_EQ(selection.GetName(), u"Renamed");
}

TEST_F(SelectionStore, NoCreatedIDWithAnEmptyStoreIsAnythingButOne) {
    MetricSelection selection(*store);
    selection.Create(u"First");
    // User IDs count up from 1, since 0 loads as an empty selection and the built-ins are
    // negative.
    EXPECT_EQ(selection.GetID(), 1);
}

TEST_F(SelectionStore, ReadOnlySelectionsAreNeverWritten) {
    MetricSelection selection(*store);
    selection.Load(-1);
    // A copy, so that a change to the object's own list would show in the comparison below.
    const std::vector<int32_t> before = selection.Selected();
    selection.SetSelected(1002, false);
    selection.SetSelected(9999, true);
    selection.Save();
    selection.Delete();
    EXPECT_EQ(selection.Selected(), before);
    // No key at the root of the store means that neither Save nor Delete wrote anything for the
    // built-in.
    EXPECT_TRUE(store->EnumSubKeys(u"").empty());

    // On a writable selection the first occurrence goes and the rest keep their order.
    selection.Create(u"Edit");
    // AddSelected does not look for duplicates, so 2001 is in the list twice.
    for (int32_t id : {2001, 2012, 2001, 4012}) selection.AddSelected(id);
    // From {2001, 2012, 2001, 4012} the first 2001 is removed, which leaves {2012, 2001, 4012}.
    // Selecting 2012 changes nothing as it is already there, and 3001 goes to the end.
    selection.SetSelected(2001, false);
    selection.SetSelected(2012, true);
    selection.SetSelected(3001, true);
    EXPECT_EQ(selection.Selected(), (std::vector<int32_t>{2012, 2001, 4012, 3001}));
    EXPECT_TRUE(selection.IsSelected(4012));
    EXPECT_FALSE(selection.IsSelected(4013));
    // Clearing takes away the members only; the name stays.
    selection.ClearSelected();
    EXPECT_TRUE(selection.Selected().empty());
    EXPECT_EQ(selection.GetName(), u"Edit");
}

TEST_F(SelectionStore, FillListShowsTheBuiltInsThenTheNamedUserSelectionsInStoreOrder) {
    // Selection 4 is stored before 2, so the expected list tells store order from numeric order.
    // The unnamed 7 and the key x, which is no number, must both stay out.
    StoreSelection(4, u"Four", {});
    StoreSelection(2, u"Two", {});
    StoreSelection(7, u"", {});
    store->Write(u"Selections\\x", u"Name", u"Not a number");
    MetricSelection selection(*store);
    selection.Load(2);
    ListModel list;
    // An entry from before, to show that FillList empties the list first.
    list.AddItemWithData(u"old", 99);
    selection.FillList(list);
    const std::vector<ListEntry> expected{{u"<Simple metrics>", -1},
                                          {u"<Codrovan Classic>", -2},
                                          {u"<Line counts>", -6},
                                          {u"<Object Oriented>", -4},
                                          {u"<Complexity metrics>", -5},
                                          {u"<All>", -3},
                                          {u"<Statement counts>", -7},
                                          {u"<Documentation metrics>", -8},
                                          {u"<Variable metrics>", -9},
                                          {u"<Constant metrics>", -10},
                                          {u"<Starter metrics>", -11},
                                          {u"Four", 4},
                                          {u"Two", 2}};
    EXPECT_EQ(list.Entries(), expected);
    // The eleven built-ins take indexes 0 to 10 and "Four" takes 11, so the loaded selection 2 is
    // at 12.
    EXPECT_EQ(list.Selected(), 12);
    selection.Load(-11);
    selection.FillList(list);
    EXPECT_EQ(list.Selected(), 10);
}

// The editor's controller.
class SelectionEditor : public SelectionStore {
  protected:
    // Looks only through the rows of the tab shown, ticked or not.
    bool RowsList(const MetricSelectionEditor& editor, int32_t metric) {
        return std::any_of(editor.Rows().begin(), editor.Rows().end(),
                           [metric](const MetricSelectionEditor::Row& row) { return row.Metric == metric; });
    }
    // Answers are queued before the call that asks and are used in order. Each ExpectPrompts lists
    // the prompts shown since the one before it.
    ScriptedPrompts prompts;
};

TEST_F(SelectionEditor, OpeningAndClosingTellsWhetherTheViewMustReload) {
    {
        MetricSelectionEditor editor(*store);
        EXPECT_EQ(editor.OpenID(), -11);
        EXPECT_EQ(editor.Selections().GetSelectedItemData(), -11);
        EXPECT_TRUE(editor.ReadOnlyLabelVisible());
        EXPECT_FALSE(editor.RenameEnabled());
        EXPECT_FALSE(editor.DeleteEnabled());
        editor.Close();
        EXPECT_FALSE(editor.Result());
    }
    {
        // Choosing another selection makes it current, however the dialog closes.
        MetricSelectionEditor editor(*store);
        // ChooseSelection takes an index in the list, not an ID, hence the lookup by item data.
        editor.ChooseSelection(editor.Selections().FindItemData(-3));
        // A second object reads the store, which shows that the choice was written at once, before
        // any Close.
        EXPECT_EQ(MetricSelection(*store).Current(), -3);
        EXPECT_TRUE(editor.Result());
    }
    StoreSelection(1, u"Mine", {u"2001"});
    store->Write(u"Selections", u"CurrentSelection", u"1");
    {
        // A user selection is saved at Close, which counts as a change.
        MetricSelectionEditor editor(*store);
        EXPECT_FALSE(editor.ReadOnlyLabelVisible());
        EXPECT_TRUE(editor.RenameEnabled());
        EXPECT_FALSE(editor.Changed());
        editor.Close();
        EXPECT_TRUE(editor.Result());
        // The one stored member and the 1000 and 1001 added at loading make three, so closing
        // alone changes the stored count.
        EXPECT_EQ(store->Read(u"Selections\\1", u"Count"), u"3");
    }
}

TEST_F(SelectionEditor, DeletingTheSelectionCurrentAtOpeningLeavesTheSimpleMetricsCurrent) {
    StoreSelection(1, u"Mine", {u"2001"});
    store->Write(u"Selections", u"CurrentSelection", u"1");
    MetricSelectionEditor editor(*store);
    // The answer No must leave the stored selection untouched.
    prompts.Answer(MsgBoxResult::vbNo);
    editor.Delete();
    prompts.ExpectPrompts(
        {Prompt::Message(u"Tallyscope", u"Delete Mine?", MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
    EXPECT_EQ(store->Read(u"Selections\\1", u"Name"), u"Mine");
    prompts.Answer(MsgBoxResult::vbYes);
    editor.Delete();
    prompts.ExpectPrompts(
        {Prompt::Message(u"Tallyscope", u"Delete Mine?", MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
    EXPECT_TRUE(store->ReadSection(u"Selections\\1").empty());
    // The selection the editor opened with is gone, and OpenID drops to 0. The editor moves to the
    // first entry, ID -1, and makes it current in the store as well.
    EXPECT_EQ(editor.OpenID(), 0);
    EXPECT_EQ(editor.Selections().Selected(), 0);
    EXPECT_EQ(editor.Selection().GetID(), -1);
    EXPECT_EQ(MetricSelection(*store).Current(), -1);
    editor.Close();
    EXPECT_TRUE(editor.Result());
    // Nothing to delete on a built-in: no question.
    editor.Delete();
}

TEST_F(SelectionEditor, AddCreatesAnEmptySelectionAndRenameRenamesIt) {
    StoreSelection(1, u"One", {});
    StoreSelection(2, u"Two", {});
    MetricSelectionEditor editor(*store);
    // A cancelled box and an empty answer are both taken as no name: neither call creates
    // anything, so the store keeps its two keys.
    prompts.CancelInput().AnswerInput(u"");
    editor.Add();
    editor.Add();
    prompts.ExpectPrompts(
        {Prompt::Input(u"Tallyscope", u"Add selection:"), Prompt::Input(u"Tallyscope", u"Add selection:")});
    EXPECT_EQ(store->EnumSubKeys(u"Selections").size(), 2u);

    prompts.AnswerInput(u"Big");
    editor.Add();
    // The default text is looked at on its own and before ExpectPrompts, whose expected prompt
    // names only title and question.
    const auto& request = std::get<InputBoxRequest>(prompts.Requests().back());
    EXPECT_EQ(request.defaultText, u"New name");
    prompts.ExpectPrompts({Prompt::Input(u"Tallyscope", u"Add selection:")});
    EXPECT_EQ(store->Read(u"Selections\\3", u"Name"), u"Big");
    // The new selection is stored empty at once, while the editor already holds 1000 and 1001.
    // These two reach the store at the next save.
    EXPECT_EQ(store->Read(u"Selections\\3", u"Count"), u"0");
    EXPECT_EQ(editor.Selections().GetSelectedItemData(), 3);
    EXPECT_EQ(MetricSelection(*store).Current(), 3);
    EXPECT_EQ(editor.Selection().Selected(), (std::vector<int32_t>{1000, 1001}));
    // The selection holds 1000 and 1001, but no tab offers them as rows, so no row is ticked.
    EXPECT_TRUE(std::none_of(editor.Rows().begin(), editor.Rows().end(),
                             [](const MetricSelectionEditor::Row& row) { return row.Checked; }));
    EXPECT_FALSE(RowsList(editor, 1000));
    EXPECT_FALSE(RowsList(editor, 1001));

    // An empty answer keeps the name; another renames and saves.
    prompts.CancelInput().AnswerInput(u"Bigger");
    editor.Rename();
    EXPECT_EQ(editor.Selection().GetName(), u"Big");
    editor.Rename();
    EXPECT_EQ(std::get<InputBoxRequest>(prompts.Requests().back()).defaultText, u"Big");
    prompts.ExpectPrompts(
        {Prompt::Input(u"Tallyscope", u"Rename as:"), Prompt::Input(u"Tallyscope", u"Rename as:")});
    EXPECT_EQ(store->Read(u"Selections\\3", u"Name"), u"Bigger");
    // The list shows the new name at once, and the entry keeps its ID and stays selected.
    EXPECT_EQ(editor.Selections().Entries().back(), (ListEntry{u"Bigger", 3}));
    EXPECT_EQ(editor.Selections().GetSelectedItemData(), 3);
}

TEST_F(SelectionEditor, TabsListOneClassAndTicksWriteOnlyToUserSelections) {
    MetricSelectionEditor editor(*store);
    // The Dazavaz tab lists the project metrics without DATE and DAYS, in ID order.
    ASSERT_EQ(editor.Tab(), 0);
    std::vector<int32_t> listed;
    for (const auto& row : editor.Rows()) listed.push_back(row.Metric);
    std::vector<int32_t> expected = Defined(1002, 1999);
    EXPECT_EQ(listed, expected);
    // The row key is "mtr" followed by the metric's ID.
    EXPECT_EQ(editor.Rows()[0].Key, u"mtr1002");
    EXPECT_EQ(editor.Rows()[0].Abbreviation, u"LINES");
    EXPECT_EQ(editor.Rows()[0].Name, definitions.GetMetricName(1002, 1));

    // Ctrl+Tab and Ctrl+Shift+Tab stop at the ends.
    EXPECT_FALSE(editor.StepTab(true));
    // Four steps lead from tab 0 to tab 4. The tab number is also the metric class its rows belong
    // to.
    for (int tab = 1; tab < 5; ++tab) {
        EXPECT_TRUE(editor.StepTab(false));
        EXPECT_EQ(editor.Tab(), tab);
        EXPECT_TRUE(std::all_of(editor.Rows().begin(), editor.Rows().end(), [tab](const auto& row) {
            return MetricDefinitions::GetMetricClass(row.Metric) == tab;
        }));
    }
    EXPECT_FALSE(editor.StepTab(false));
    EXPECT_EQ(editor.Tab(), 4);
    EXPECT_TRUE(editor.StepTab(true));
    EXPECT_EQ(editor.Tab(), 3);

    // A click shows the long description; the list refilled shows none.
    editor.ClickRow(0);
    EXPECT_EQ(editor.Description(), definitions.GetMetricName(editor.Rows()[0].Metric, 2));
    EXPECT_FALSE(editor.Description().empty());
    // Going from tab 3 to tab 0 refills the list, which clears the description set by the click.
    editor.SelectTab(0);
    EXPECT_TRUE(editor.Description().empty());

    // On "<All>" every row is ticked and stays so.
    editor.ChooseSelection(editor.Selections().FindItemData(-3));
    EXPECT_TRUE(
        std::all_of(editor.Rows().begin(), editor.Rows().end(), [](const auto& row) { return row.Checked; }));
    // "<All>" is read-only, so the tick is refused in both places: the row stays ticked and the
    // selection keeps the metric.
    editor.TickRow(0, false);
    EXPECT_TRUE(editor.Rows()[0].Checked);
    EXPECT_TRUE(editor.Selection().IsSelected(editor.Rows()[0].Metric));

    // On a user selection a tick holds and is saved at the next selection change.
    prompts.AnswerInput(u"Mine");
    editor.Add();
    // Row 0 of tab 0 is metric 1002. The tick changes the selection in memory only, and the store
    // still has the count of 0 written by Add.
    editor.TickRow(0, true);
    EXPECT_TRUE(editor.Rows()[0].Checked);
    EXPECT_EQ(store->Read(u"Selections\\1", u"Count"), u"0");
    // Leaving the selection saves it first. It held 1000 and 1001, and the tick appended 1002,
    // hence a count of 3 with 1002 as Selected3.
    editor.ChooseSelection(0);
    EXPECT_EQ(store->Read(u"Selections\\1", u"Count"), u"3");
    EXPECT_EQ(store->Read(u"Selections\\1", u"Selected3"), u"1002");
}

}  // namespace
}  // namespace codrovan
