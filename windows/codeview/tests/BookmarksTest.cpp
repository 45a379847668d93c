// Bookmarks over the analysed shared fixtures: the Inventory group (VB6) and the Ledger solution
// (VB.NET), with the settings in a file of the test's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "driver/AnalysisSetup.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/CodeAtLine.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "tables/modVBModule.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/tests/FakeMenuItemArray.h"
#include "windows/codeview/Bookmarks.h"

namespace codrovan {
namespace {

using testing::FakeMenuItemArray;
using Values = std::vector<std::pair<std::u16string, std::u16string>>;
using Jumps = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

constexpr std::u16string_view kSection = u"Bookmarks";

std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + std::string(rel));
}

// Bookmarks compare paths letter by letter, so the case used here must be that of the fixture
// files.
const std::u16string kModData = Fixture("Inventory/Stock/modData.bas");
const std::u16string kOrder = Fixture("Inventory/Stock/clsOrder.cls");
const std::u16string kMain = Fixture("Inventory/Stock/frmMain.frm");
const std::u16string kJournal = Fixture("Ledger/Ledger.Core/Journal.vb");
const std::u16string kJournalLines = Fixture("Ledger/Ledger.Core/JournalLines.vb");

// Builds a stored bookmark: file, module, procedure and line, separated by tabs. An empty
// procedure stands for a place in the module, and an empty module as well for a place in the file.
// The tabs stay even then, because a value with fewer parts is not taken as a bookmark.
std::u16string Value(std::u16string_view file, std::u16string_view module, std::u16string_view proc,
                     int line) {
    return std::u16string(file) + u'\t' + std::u16string(module) + u'\t' + std::u16string(proc) + u'\t' +
           FromUtf8(std::to_string(line));
}

std::u16string Key(int n) {
    return FromUtf8(std::to_string(n));
}

// Keeps what Bookmarks::List sets on the menu. The flags start false, so a test can tell that
// List, and not Add or loading, switched them on.
class FakeMenu final : public BookmarkMenu {
  public:
    MenuItemArray& BookmarkItems() override { return items; }
    void SetSeparatorVisible(bool visible) override { separator = visible; }
    void SetDeleteEnabled(bool enabled) override { deleteEnabled = enabled; }
    void SetMenuEnabled(bool enabled) override { menuEnabled = enabled; }

    FakeMenuItemArray items{0};
    bool separator = false, deleteEnabled = false, menuEnabled = false;
};

class BookmarksTest : public ::testing::Test {
  protected:
    // The settings file is named after the running test, so no test sees the bookmarks of another.
    BookmarksTest()
        : store(codrovan::testing::TestTempPath(
                    ::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                "/settings.ini") {}

    // A complete analysis as the program runs it.
    static void Analyze(std::string_view rel) {
        // The result goes into program-wide tables, which the lookups below and Bookmarks read. A
        // failed ASSERT leaves only this function and not the calling test, whose later checks
        // then fail in turn.
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(Fixture(rel), false, host), AnalysisStartResult::Completed);
    }
    static int32_t FileNr(const std::u16string& path) { return FileModule::FindFile(path, true); }
    // Compares file and name together, because a partial class has a module of the same name in
    // each of its files. Returns 0 when there is none; module numbers start at 1.
    static int32_t ModuleNr(const std::u16string& path, std::u16string_view name) {
        for (int32_t m = 1; m <= VBModules().Count(); ++m)
            if (VBModules()[m].File == FileNr(path) && VBModules()[m].Name == name) return m;
        return 0;
    }
    // The display name tells accessors of one property apart, as in "Quantity [Get]" and "Quantity
    // [Let]". Returns 0 when the file has no such procedure.
    static int32_t ProcNr(const std::u16string& path, std::u16string_view display) {
        for (const int32_t p : Procs().ProcsOfFile(FileNr(path)))
            if (ProcModule::GetDisplayName(p, false, false) == display) return p;
        return 0;
    }

    // Reads the store directly instead of asking Bookmarks, so the tests see what was really
    // written.
    Values Stored() const { return store.ReadSection(kSection); }

    ScriptedPrompts prompts;
    SettingsStore store;
    FakeMenu menu;
};

TEST_F(BookmarksTest, EachBookmarkKeepsItsKeyWhateverOrderTheStoreListsThem) {
    Analyze("Inventory/Inventory.vbg");
    // Twelve bookmarks, the keys listed in text order as a registry lists them: "1", "10", "11",
    // "12", "2", ... Reading the n-th value as position n would write "10" over "2".
    const std::u16string places[12][2] = {{u"Stock.modData", u"LoadOrders"},
                                          {u"Stock.modData", u"PurgeOrders"},
                                          {u"Stock.modData", u""},
                                          {u"Stock.clsOrder", u"Quantity [Get]"},
                                          {u"Stock.clsOrder", u"Quantity [Let]"},
                                          {u"Stock.clsOrder", u""},
                                          {u"Stock.frmMain", u"Form_Load"},
                                          {u"Stock.frmMain", u"cmdAction_Click"},
                                          {u"Stock.frmMain", u"mnuFileOpen_Click"},
                                          {u"Stock.frmMain", u"mnuFileExit_Click"},
                                          {u"Stock.frmMain", u"mnuHelpAbout_Click"},
                                          {u"Stock.frmMain", u"OldRefresh"}};
    // Follows the grouping of the places above: 1 to 3 lie in modData, 4 to 6 in clsOrder, 7 to 12
    // in frmMain.
    auto fileOf = [&](int n) { return n <= 3 ? kModData : n <= 6 ? kOrder : kMain; };
    Values stored;
    // Each bookmark gets its own key as its line number, so a record at a wrong position shows up
    // at once in the LineNr check below.
    for (int n : {1, 10, 11, 12, 2, 3, 4, 5, 6, 7, 8, 9})
        stored.emplace_back(Key(n), Value(fileOf(n), places[n - 1][0], places[n - 1][1], n));
    store.ReplaceSection(kSection, stored);

    Bookmarks bookmarks(store);
    ASSERT_EQ(bookmarks.Count(), 12);
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE(n);
        const BookmarkRecord& bookmark = bookmarks.Record(n);
        EXPECT_EQ(bookmark.LineNr, n);
        EXPECT_EQ(bookmark.ProcName, places[n - 1][1]);
        EXPECT_FALSE(bookmark.Invalid || bookmark.Approximate || bookmark.Deleted);
    }
    EXPECT_EQ(bookmarks.Record(5).TargetNumber, ProcNr(kOrder, u"Quantity [Let]"));
    // View type 3 goes with a procedure as target and 2 with a module. Bookmark 6 names no
    // procedure, so it leads to the class itself.
    EXPECT_EQ(bookmarks.Record(5).TargetViewType, 3);
    EXPECT_EQ(bookmarks.Record(6).TargetViewType, 2);

    // Two deleted (as the dialog deletes them), one added: the added one takes the first free slot.
    bookmarks.Deletion_Delete(2);
    bookmarks.Deletion_Delete(11);
    // Deleting needs this Save to reach the store, whereas Add writes by itself: the store is
    // compared below without another Save.
    bookmarks.Save();
    bookmarks.Add(kMain, u"", u"", 30);
    Values expected = stored;
    // A deleted bookmark keeps its key with an empty value, as 11 shows. Slot 2 was emptied too
    // but is filled again in place, so the order of the keys does not change.
    for (auto& [key, value] : expected) {
        if (key == u"11") value.clear();
        if (key == u"2") value = Value(kMain, u"", u"", 30);
    }
    EXPECT_EQ(Stored(), expected);
    // The next one goes to the other free slot, then above the highest.
    bookmarks.Add(kModData, u"", u"", 1);
    bookmarks.Add(kOrder, u"Stock.clsOrder", u"Quantity [Get]", 2);  // already there: only its line
    bookmarks.Add(kOrder, u"Stock.clsOrder", u"Quantity [Set]", 3);
    // Of the three additions one fills slot 11, one only moves the line of bookmark 4, and one
    // finds no free slot and becomes number 13.
    EXPECT_EQ(bookmarks.Count(), 13);
    EXPECT_EQ(bookmarks.Record(11).Filename, kModData);
    EXPECT_EQ(bookmarks.Record(4).LineNr, 2);
    EXPECT_EQ(bookmarks.Record(13).ProcName, u"Quantity [Set]");
    // The class is found but no such accessor in it, which makes the bookmark approximate and not
    // invalid.
    EXPECT_TRUE(bookmarks.Record(13).Approximate);
}

// A position without a key (a store edited by hand, or a key deleted outside the program) is a
// free slot that the next new bookmark takes, under its own key; the others keep theirs.
TEST_F(BookmarksTest, APositionWithoutAKeyIsAFreeSlot) {
    Analyze("Inventory/Inventory.vbg");
    const Values stored = {{u"1", Value(kModData, u"Stock.modData", u"LoadOrders", 4)},
                           {u"3", Value(kOrder, u"Stock.clsOrder", u"", 6)}};
    store.ReplaceSection(kSection, stored);
    Bookmarks bookmarks(store);
    // The count is the highest position and not the number of bookmarks: keys 1 and 3 give 3, with
    // a deleted record at 2.
    ASSERT_EQ(bookmarks.Count(), 3);
    EXPECT_TRUE(bookmarks.Record(2).Deleted);
    bookmarks.List(menu);
    EXPECT_EQ(menu.items.VisibleCaptions().size(), 2u);
    bookmarks.Add(kMain, u"", u"", 9);
    EXPECT_EQ(bookmarks.Count(), 3);
    // The new key 2 is written behind the existing ones, so the store lists 1, 3, 2. This is
    // another case where listing order and position differ.
    EXPECT_EQ(Stored(), (Values{stored[0], stored[1], {u"2", Value(kMain, u"", u"", 9)}}));
}

TEST_F(BookmarksTest, NamesMatchWithoutCaseAndPathsExactly) {
    Analyze("Inventory/Inventory.vbg");
    store.ReplaceSection(kSection, {{u"1", Value(kModData, u"Stock.modData", u"LoadOrders", 4)}});
    Bookmarks bookmarks(store);
    // The same place in other letter cases of module and procedure moves the bookmark's line.
    bookmarks.Add(kModData, u"STOCK.MODDATA", u"loadorders", 9);
    EXPECT_EQ(bookmarks.Count(), 1);
    // Only the line changes, from 4 to 9. Module and procedure keep the spelling they were first
    // stored with.
    EXPECT_EQ(Stored(), (Values{{u"1", Value(kModData, u"Stock.modData", u"LoadOrders", 9)}}));
    // A path in another letter case names another Linux file, which the analysis does not hold.
    std::u16string lower = kModData;
    // The last 11 characters of the path are the file name "modData.bas"; the folders keep their
    // case.
    lower.replace(lower.size() - 11, 11, u"moddata.bas");
    bookmarks.Add(lower, u"Stock.modData", u"LoadOrders", 2);
    EXPECT_EQ(bookmarks.Count(), 2);
    EXPECT_TRUE(bookmarks.Record(2).Invalid);
    bookmarks.List(menu);
    // The invalid bookmark still counts and keeps its slot, but List leaves it out.
    EXPECT_EQ(menu.items.VisibleCaptions().size(), 1u);
}

TEST_F(BookmarksTest, ListsSortedAndJumpsToWhatStillExists) {
    Analyze("Inventory/Inventory.vbg");
    store.ReplaceSection(kSection, {
                                       {u"1", Value(kOrder, u"Stock.clsOrder", u"Vanished", 3)},
                                       {u"2", Value(kModData, u"Stock.modData", u"LoadOrders", 4)},
                                       {u"3", Value(kModData, u"Stock.modGone", u"", 5)},
                                       {u"4", Value(kMain, u"", u"", 6)},
                                       // Three parts: kept as it is, never listed.
                                       {u"5", kMain + u"\tStock.frmMain\t7"},
                                       {u"6", u""},
                                       {u"7", Value(kModData, u"Stock.modData", u"PurgeOrders", 8)},
                                       {u"Note", u"not a bookmark"},
                                   });
    // Taken from the store and not from the list above, so the comparison at the end is between
    // two readings of the same kind.
    const Values before = Stored();
    Bookmarks bookmarks(store);
    bookmarks.List(menu);
    // Places no longer found are marked with "? ", which sorts them to the front. The order
    // ignores case, as "frmMain" would otherwise come after "LoadOrders". The entries 5, 6 and
    // "Note" do not appear.
    EXPECT_EQ(menu.items.VisibleCaptions(),
              (std::vector<std::u16string>{u"? Stock.modGone\tStock.modData", u"? Vanished\tclsOrder.cls",
                                           u"frmMain.frm\tStock.frmMain", u"LoadOrders\tStock.modData",
                                           u"PurgeOrders\tStock.modData"}));
    // Item 0 stays hidden; the listed bookmarks start at item 1.
    EXPECT_FALSE(menu.items.Visible(0));
    EXPECT_TRUE(menu.separator && menu.deleteEnabled && menu.menuEnabled);
    Jumps jumps;
    bookmarks.OnJump = [&](int32_t number, int32_t viewType, int32_t line) {
        jumps.emplace_back(number, viewType, line);
    };
    // The tag holds the bookmark's number as text, since the menu is sorted and its positions
    // differ from the slots: the first item here is bookmark 3.
    for (int k = 1; k <= 5; ++k) bookmarks.Jump(std::stoi(ToUtf8(menu.items.Tag(k))));
    const int32_t orders = ModuleNr(kOrder, u"clsOrder");
    // ModuleNr gives 0 for a module it does not find, which would make the expected jump below
    // meaningless.
    ASSERT_GT(orders, 0);
    // A jump falls back to the nearest place that still exists: the file (view type 1) for the
    // vanished module, the class (2) for the vanished procedure. The stored line is passed on
    // unchanged in each case.
    EXPECT_EQ(jumps, (Jumps{{FileNr(kModData), 1, 5},
                            {orders, 2, 3},
                            {FileNr(kMain), 1, 6},
                            {ProcNr(kModData, u"LoadOrders"), 3, 4},
                            {ProcNr(kModData, u"PurgeOrders"), 3, 8}}));
    // Nothing was changed, so nothing was written.
    bookmarks.Save();
    // The three-part value and the "Note" entry must survive too, although Bookmarks does not list
    // them.
    EXPECT_EQ(Stored(), before);
}

TEST_F(BookmarksTest, BookmarksOfFilesOutsideTheAnalysisComeBackWithThem) {
    Analyze("Inventory/Inventory.vbg");
    Bookmarks bookmarks(store);
    bookmarks.Add(kModData, u"Stock.modData", u"LoadOrders", 1);
    EXPECT_FALSE(menu.menuEnabled);
    bookmarks.List(menu);
    EXPECT_EQ(menu.items.VisibleCaptions(), std::vector<std::u16string>{u"LoadOrders\tStock.modData"});

    Analyze("Ledger/Ledger.sln");
    // Load has to follow a new analysis, as the records' targets are numbers in the tables of the
    // previous one.
    bookmarks.Load();
    bookmarks.List(menu);
    // The bookmark of the Inventory group is still held but has no file in this analysis, so
    // nothing is listed. The menu itself stays enabled.
    EXPECT_TRUE(menu.items.VisibleCaptions().empty());
    EXPECT_FALSE(menu.separator || menu.deleteEnabled);
    EXPECT_TRUE(menu.menuEnabled);
    // The partial class has a part in each file; the bookmark names the part of its file.
    const int32_t journal = ModuleNr(kJournalLines, u"Journal");
    ASSERT_GT(journal, 0);
    // Both additions use this one qualified name, so only the file path can tell the two parts of
    // the class apart.
    const std::u16string qualified = modVBModule::VBModuleQualifiedName(journal);
    bookmarks.Add(kJournalLines, qualified, u"AddLine", 2);
    bookmarks.Add(kJournal, qualified, u"Posted [AddHandler]", 3);
    bookmarks.List(menu);
    const std::vector<std::u16string> ledger = menu.items.VisibleCaptions();
    ASSERT_EQ(ledger.size(), 2u);
    // The Inventory bookmark still occupies slot 1, so the two new ones are numbers 2 and 3.
    EXPECT_EQ(bookmarks.Record(2).TargetNumber, ProcNr(kJournalLines, u"AddLine"));
    EXPECT_EQ(bookmarks.Record(3).TargetNumber, ProcNr(kJournal, u"Posted [AddHandler]"));
    // ProcNr returns 0 for an unknown name, and two zeros would pass the comparison above. This
    // makes sure that the procedure was really found.
    EXPECT_NE(bookmarks.Record(3).TargetNumber, 0);

    Analyze("Inventory/Inventory.vbg");
    bookmarks.Load();
    bookmarks.List(menu);
    // Now the two Ledger bookmarks drop out of the list and the first one is back, without having
    // been added again.
    EXPECT_EQ(menu.items.VisibleCaptions(), std::vector<std::u16string>{u"LoadOrders\tStock.modData"});
}

}  // namespace
}  // namespace codrovan
