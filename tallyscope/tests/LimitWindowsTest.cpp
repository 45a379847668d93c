// The controllers of the limit-set window and the two pickers, with scripted prompts, a scripted
// limit set editor and recorded file dialogs: buttons and list of the limit-set window after each
// action, what the metric picker returns, and the pair dialog's OK button and layout.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/LimitMaintenance.h"
#include "tallyscope/MetricPicker.h"
#include "tallyscope/ProjectPairPicker.h"
#include "tallyscope/tests/LimitWindowFakes.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using namespace testing_limits;

// The rows every list starts with, in display order; the second value is the set's id, kept as
// item data. Built-in ids are zero or negative, while sets stored under Limits\1, Limits\2 and so
// on use that number. With five rows here, the first user set stands at row 5.
const std::vector<ListEntry> kBuiltIn{{u"<Default limits>", -1},
                                      {u"<Require comments>", -2},
                                      {u"<No limits>", 0},
                                      {u"<Outliers>", -3},
                                      {u"<Outliers, extreme>", -4}};

// The test window works on a fresh settings file, while the script, prompts and dialogs stand in
// for a user. Tests queue answers before the call that consumes them, then compare what was shown.
class LimitMaintenanceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = testing::TestTempPath("limitwindow");
        // Sets left in the settings file by an earlier run would appear as extra user rows.
        fs::remove_all(folder);
        fs::create_directories(folder);
        store = std::make_unique<SettingsStore>((folder / "settings.ini").string());
    }
    // Takes the user rows alone and appends them to a copy of the built-in ones, so an expected
    // list reads as what differs from an empty store.
    std::vector<ListEntry> Listed(std::vector<ListEntry> users) const {
        std::vector<ListEntry> all = kBuiltIn;
        all.insert(all.end(), users.begin(), users.end());
        return all;
    }
    // The selected row may be -1, so it is tested before it is used as an index.
    std::u16string Selected(const LimitMaintenance& window) const {
        const ListModel& list = window.List();
        return list.HasSelection() ? list.Entries()[size_t(list.Selected())].Text : u"(none)";
    }

    fs::path folder;
    std::unique_ptr<SettingsStore> store;
    EditorScript script;
    // Built from the script, so the script must be declared first: members are initialised in
    // declaration order and destroyed in reverse.
    EditorInstalled editor{script};
    ScriptedPrompts prompts;
    FakeFileDialogs dialogs;
};

TEST_F(LimitMaintenanceTest, ButtonsFollowTheChosenSetAndAddEditsANewOne) {
    LimitMaintenance window(*store);
    EXPECT_EQ(window.List().Entries(), Listed({}));
    // Nothing is stored as the current limit yet, and the selection falls on the set with id 0.
    EXPECT_EQ(Selected(window), u"<No limits>");

    // Choose takes a row, not an id, so the id -3 is looked up first; it stands at row 3.
    window.Choose(window.List().FindItemData(-3));
    // For a user set, further down, just the third and fourth flags and the caption differ: a
    // built-in set can be viewed and selected, but neither exported nor removed.
    EXPECT_EQ(window.GetButtons(),
              (LimitMaintenance::Buttons{true, true, false, false, true, true, u"&View"}));
    window.EditOrView();
    EXPECT_EQ(script.displays, 1);
    EXPECT_EQ(script.shownName, u"<Outliers>");
    EXPECT_FALSE(script.shownEditable);
    // A read-only view still hands the editor the built-in set's rules.
    EXPECT_FALSE(script.given.empty());
    EXPECT_EQ(window.ListFocusRequests(), 1);

    // Add, cancelled in the editor: no entry, the current set still chosen.
    window.Add();
    EXPECT_EQ(script.shownName, u"New limits");
    EXPECT_TRUE(script.shownEditable);
    EXPECT_EQ(window.List().Entries(), Listed({}));
    // "<Outliers>" was chosen before Add. The selection returns to the current set and does not
    // stay on that row, even though the editor was cancelled.
    EXPECT_EQ(Selected(window), u"<No limits>");

    // From here the scripted editor confirms and returns these rules and this name.
    script.accept = true;
    script.result = {{1001, 0, 10, 0}};
    script.resultName = u"Mine";
    window.Add();
    // The first set added to an empty store gets id 1.
    EXPECT_EQ(window.List().Entries(), Listed({{u"Mine", 1}}));
    EXPECT_EQ(Selected(window), u"<No limits>");

    // Row 5 is "Mine", the first row after the five built-in ones.
    window.Choose(5);
    EXPECT_EQ(window.GetButtons(), (LimitMaintenance::Buttons{true, true, true, true, true, true, u"&Edit"}));
    script.resultName = u"Mine, changed";
    window.EditOrView();
    EXPECT_TRUE(script.shownEditable);
    // The rules come back from the store as Add saved them, which covers saving and loading in one
    // check.
    EXPECT_EQ(script.given, (std::vector<LimitRule>{{1001, 0, 10, 0}}));
    // Renaming keeps id 1: the edit replaces the stored set and adds no second one.
    EXPECT_EQ(window.List().Entries(), Listed({{u"Mine, changed", 1}}));

    // Row -1 clears the selection, which leaves the two buttons that need no chosen set.
    window.Choose(-1);
    EXPECT_EQ(window.GetButtons(),
              (LimitMaintenance::Buttons{true, false, false, false, true, false, u"&View"}));
    prompts.ExpectPrompts({});
}

TEST_F(LimitMaintenanceTest, DeleteAsksAndAnUnloadableSetIsReported) {
    // The sets are written straight into the store, as a window would find them at start. The
    // number in the key becomes the id, and version 7 is one that loading refuses.
    store->Write(u"Limits\\1", u"Version", u"1");
    store->Write(u"Limits\\1", u"Name", u"Kept");
    store->Write(u"Limits\\1", u"Rules", u"0");
    store->Write(u"Limits\\2", u"Version", u"7");
    store->Write(u"Limits\\2", u"Name", u"Future");
    LimitMaintenance window(*store);
    // Listing does not depend on the version, so a set that cannot be loaded still has its row and
    // can be deleted.
    ASSERT_EQ(window.List().Entries(), Listed({{u"Kept", 1}, {u"Future", 2}}));

    // Row 6 is "Future", the set with version 7.
    window.Choose(6);
    // One answer for the edit's message and one for the export's.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    window.EditOrView();
    window.Export();
    // Loading comes first: when it fails, neither the editor nor a file dialog opens.
    EXPECT_EQ(script.displays, 0);
    EXPECT_TRUE(dialogs.calls.empty());
    const std::u16string error = u"Unsupported version number";
    // Both actions report the same error, but the edit puts a line of its own in front of it.
    prompts.ExpectPrompts(
        {Prompt::Message(u"Tallyscope", u"Cannot load limits to edit.\r\n" + error, MsgBoxIcon::vbExclamation,
                         MsgBoxButtons::vbOKOnly),
         Prompt::Message(u"Tallyscope", error, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});

    const Prompt question = Prompt::Message(u"Tallyscope", u"Delete the selected limits?",
                                            MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo);
    window.Choose(5);
    prompts.Answer(MsgBoxResult::vbNo);
    window.Remove();
    // Five built-in rows and two user sets: after No nothing has gone.
    EXPECT_EQ(window.List().Entries().size(), 7u);
    prompts.Answer(MsgBoxResult::vbYes);
    window.Remove();
    // "Future" moves up to row 5 but keeps id 2; ids are not renumbered after a deletion.
    EXPECT_EQ(window.List().Entries(), Listed({{u"Future", 2}}));
    EXPECT_TRUE(store->EnumSubKeys(u"Limits\\1").empty());
    EXPECT_FALSE(store->Read(u"Limits\\1", u"Name").has_value());
    // ExpectPrompts names the prompts since the previous check, here the question asked before No
    // and again before Yes.
    prompts.ExpectPrompts({question, question});

    // A built-in set is never deleted, whatever presses the button.
    window.Choose(0);
    window.Remove();
    // Five built-in rows and "Future" remain, and the empty prompt list below shows that no
    // question was asked either.
    EXPECT_EQ(window.List().Entries().size(), 6u);
    prompts.ExpectPrompts({});
}

TEST_F(LimitMaintenanceTest, SelectStoresTheChosenSetAndCloseChangesNothing) {
    {
        // The inner scope also destroys the window, so a value written on destruction would be
        // noticed below.
        LimitMaintenance window(*store);
        window.Choose(window.List().FindItemData(-4));
        window.Close();
        EXPECT_TRUE(window.Closed());
    }
    // Close must leave the value absent, not write the default id.
    EXPECT_FALSE(store->Read(u"Limits", u"CurrentLimit").has_value());
    LimitMaintenance window(*store);
    window.Choose(window.List().FindItemData(-4));
    window.Select();
    EXPECT_TRUE(window.Closed());
    // The id is stored as decimal text, sign included.
    EXPECT_EQ(store->Read(u"Limits", u"CurrentLimit"), u"-4");
    // A new window reads the stored id when it is built and selects the matching row.
    LimitMaintenance again(*store);
    EXPECT_EQ(Selected(again), u"<Outliers, extreme>");
}

TEST_F(LimitMaintenanceTest, ExportAndImportDialogsAndAnImportThatYieldsNoSet) {
    LimitMaintenance window(*store);
    script.accept = true;
    script.result = {{1001, 2, 3, 0}};
    script.resultName = u"Mine";
    window.Add();
    window.Choose(5);
    const std::u16string file = FromUtf8((folder / "mine.mtl").string());
    // Answers are used in order: the first export gets the path, the second an empty name, which
    // means cancelled.
    dialogs.Answer(file).Answer(u"");
    window.Export();
    window.Export();  // cancelled
    ASSERT_TRUE(fs::exists(folder / "mine.mtl"));

    // Here the first import is cancelled in the file dialog and the second gets the path. Since a
    // cancelled dialog asks for no name, the cancelled input belongs to the second import.
    dialogs.Answer(u"").Answer(file);
    prompts.CancelInput();
    window.Import();  // cancelled
    window.Import();  // the name not confirmed: nothing stored
    EXPECT_EQ(window.List().Entries(), Listed({{u"Mine", 1}}));
    EXPECT_EQ(window.List().Selected(), 5);
    // Add, two exports and two imports make five requests: the focus goes back to the list after a
    // cancelled action too, but not after Choose.
    EXPECT_EQ(window.ListFocusRequests(), 5);

    // Two saves are followed by two opens, so entry 0 is the first save and entry 2 the first
    // open.
    ASSERT_EQ(dialogs.calls.size(), 4u);
    const FileDialogCall& save = dialogs.calls[0];
    EXPECT_TRUE(save.isSave);
    EXPECT_EQ(save.title, u"Export to file");
    EXPECT_EQ(save.nameFilters, (std::vector<std::u16string>{u"Metric limits (*.mtl)"}));
    EXPECT_EQ(save.defaultExtension, u"mtl");
    EXPECT_EQ(save.initialName, u"");
    EXPECT_EQ(save.flags, 0x2u | 0x800u | 0x8000u | 0x4u);
    const FileDialogCall& open = dialogs.calls[2];
    EXPECT_FALSE(open.isSave);
    EXPECT_EQ(open.title, u"");
    EXPECT_EQ(open.nameFilters, (std::vector<std::u16string>{u"Metric limits (*.mtl)", u"All files (*)"}));
    EXPECT_EQ(open.defaultExtension, u"mtl");
    EXPECT_EQ(open.flags, 0x1000u | 0x800u | 0x4u | 0x2000000u);
    // A single question for two imports: the name is asked for after a file has been picked.
    prompts.ExpectPrompts({Prompt::Input(u"Tallyscope", u"Import as:")});
}

// Five boxes of "<None>" and three metrics of the current class.
void FillBox(ListTarget& box) {
    // Item data 0 stands for no metric; a box left on this row adds nothing to the result.
    box.AddItemWithData(u"<None>", 0);
    box.AddItemWithData(u"LLOC", 1002);
    box.AddItemWithData(u"CC", 2003);
    box.AddItemWithData(u"MCOMM", 1016);
}

TEST(MetricPicker, ReturnsTheChosenMetricsInBoxOrder) {
    ScriptedPrompts prompts;
    struct Case {
        // The preset is placed in box 0; 0 matches the "<None>" row.
        int32_t preset;
        std::vector<std::pair<int, int32_t>> choices;  // box, index
        std::vector<int32_t> expected;
    };
    // In the first case the preset puts 1002 in box 0 and row 2 of box 3 is 2003, so the result is
    // {1002, 2003}. Boxes left on "<None>" leave no gap, and a metric chosen twice is returned
    // twice.
    const std::vector<Case> cases{
        {1002, {{3, 2}}, {1002, 2003}},       // boxes 0 and 3
        {0, {{1, 3}, {4, 3}}, {1016, 1016}},  // one metric twice, a gap before it
        {2003, {}, {2003}},                   // the preset alone
    };
    for (const Case& c : cases) {
        MetricPicker picker(FillBox, c.preset);
        for (const auto& [box, index] : c.choices) picker.Choose(box, index);
        ASSERT_TRUE(picker.Ok());
        // The 77 must vanish: Result replaces the vector's contents and does not append to them.
        std::vector<int32_t> selected{77};
        EXPECT_TRUE(picker.Result(selected));
        EXPECT_EQ(selected, c.expected);
    }
    // No row carries 3001, so box 0 falls back to "<None>" like the other boxes.
    MetricPicker picker(FillBox, 3001);  // a metric of another class
    EXPECT_EQ(picker.Box(0).Selected(), 0);
    for (int i = 1; i < MetricPicker::kBoxes; ++i) EXPECT_EQ(picker.Box(i).Selected(), 0);
    EXPECT_EQ(picker.Box(4).Entries().size(), 4u);
    prompts.ExpectPrompts({});
}

TEST(MetricPicker, OkWithoutAMetricWarnsAndKeepsTheDialog) {
    ScriptedPrompts prompts;
    MetricPicker picker(FillBox, 0);
    // -1 means that no box has been asked to take the focus; the warning below changes it to box
    // 0.
    EXPECT_EQ(picker.FocusBox(), -1);
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(picker.Ok());
    EXPECT_EQ(picker.FocusBox(), 0);
    prompts.ExpectPrompts({Prompt::Message(u"Tallyscope", u"Select 1 or more metrics.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    std::vector<int32_t> selected{5, 6};
    EXPECT_FALSE(picker.Result(selected));  // closed after the warning
    // When Result returns false it leaves the caller's vector as it was.
    EXPECT_EQ(selected, (std::vector<int32_t>{5, 6}));
    // The preset alone would be a valid choice, so this shows that Cancel wins over what the boxes
    // hold.
    MetricPicker cancelled(FillBox, 1002);
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.Result(selected));
    EXPECT_EQ(selected, (std::vector<int32_t>{5, 6}));
}

TEST(ProjectPairPicker, OkOnlyForTwoDatabasesAndTheTagAfterOk) {
    ProjectPairPicker picker;
    // Equal arguments mean the same database on both sides, which cannot be compared with itself.
    picker.ListClicked(3, 3);
    EXPECT_FALSE(picker.OkEnabled());
    picker.ListClicked(4, 3);
    EXPECT_TRUE(picker.OkEnabled());
    // Passing through an equal pair leaves no trace: the button depends on the latest pair alone.
    picker.ListClicked(4, 4);
    picker.ListClicked(4, 2);
    EXPECT_TRUE(picker.OkEnabled());
    picker.Cancel();
    EXPECT_EQ(picker.Tag(), u"");
    // Cancel does not end the picker's use; a later OK on the same object still sets the tag.
    picker.Ok();
    EXPECT_EQ(picker.Tag(), u"OK");
}

TEST(ProjectPairPicker, ListsShareTheWidthWithEqualMargins) {
    for (double width : {4000.0, 7245.0, 12000.0}) {
        ProjectPairPicker picker;
        picker.Resize(width, 5205, false);
        const auto& l = picker.GetLayout();
        // The left list's distance from the window edge serves as the measure for the other two
        // gaps; one twip of tolerance allows for rounding.
        const double margin = l.List0.Left;
        EXPECT_EQ(l.List0.Width, l.List1.Width) << width;
        EXPECT_NEAR(l.List1.Left - (l.List0.Left + l.List0.Width), margin, 1.0) << width;
        EXPECT_NEAR(width - (l.List1.Left + l.List1.Width), margin, 1.0) << width;
        // OK ends where the left list ends, while Cancel and the caption start where the right
        // list starts.
        EXPECT_EQ(l.Ok.Left + l.Ok.Width, l.List0.Left + l.List0.Width);
        EXPECT_EQ(l.Cancel.Left, l.List1.Left);
        EXPECT_EQ(l.CompareTo.Left, l.List1.Left);
        // The button is 375 high and stays 120 above the bottom edge: 5205 - 375 - 120 = 4710.
        EXPECT_EQ(l.Ok.Top, 5205 - 375 - 120);
        // The lists start at 300 and end 120 above the buttons: 4710 - 120 - 300 = 4290.
        EXPECT_EQ(l.List0.Height, l.Ok.Top - 120 - 300);
    }
    ProjectPairPicker picker;
    picker.Resize(7245, 5205, false);
    // At 7245 the three margins of 120 leave 6885 for two lists, 3442 each after rounding down.
    // The right list starts at 120 + 3442 + 120 = 3682, and the odd twip goes to the right margin.
    EXPECT_EQ(picker.GetLayout().List1, (TwipRect{3682, 300, 3442, 4290}));
    EXPECT_EQ(picker.GetLayout().Ok, (TwipRect{2122, 4710, 1440, 375}));
    const ProjectPairPicker::Layout before = picker.GetLayout();
    // This call must change nothing. Applied to a height of 200, the rule above would put OK's top
    // at 200 - 375 - 120 = -295.
    picker.Resize(1500, 200, true);
    EXPECT_EQ(picker.GetLayout(), before);
}

}  // namespace
}  // namespace codrovan
