/*
 * Exercises a list of visited entries with a current position, and the menu made from it. Add puts
 * an entry after the current one and drops whatever lay ahead; Backwards, Forwards and Move change
 * the position and report the entry through OnMove. Showing an entry normally adds it again, so
 * the handlers here call Add from inside OnMove to check that this one call is ignored. The menu
 * tests fill a history first and then call List, which writes a window of entries into a reused
 * item array.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/Utf.h"
#include "tables/tests/TableBuilder.h"
#include "toolkit/logic/tests/FakeMenuItemArray.h"
#include "windows/codeview/History.h"

namespace codrovan {
namespace {

using testing::FakeMenuItemArray;
using Moves = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

// Entries count from 1, and Last is 0 for an empty history, so that gives an empty list.
std::vector<int32_t> Numbers(const History& history) {
    std::vector<int32_t> numbers;
    for (int32_t i = 1; i <= history.Last(); ++i) numbers.push_back(history.Entry(i).Number);
    return numbers;
}

TEST(History, AddingAfterGoingBackDropsTheEntriesAfterTheCurrentOne) {
    History history;
    EXPECT_FALSE(history.HistoryEnabled());
    history.Add(1, 3, 0);  // A
    history.Add(2, 3, 0);  // B
    history.Add(3, 2, 0);  // C
    Moves moves;
    // From C, the third entry, the two steps back report B and then A. If the Add in the handler
    // counted, the first step would already cut off C.
    history.OnMove = [&](int32_t number, int32_t viewType, int32_t line) {
        moves.emplace_back(number, viewType, line);
        // The window shows the entry, which adds it again: swallowed.
        history.Add(number, viewType, 0);
    };
    history.Backwards();
    history.Backwards();
    EXPECT_EQ(moves, (Moves{{2, 3, 0}, {1, 3, 0}}));
    EXPECT_EQ(history.Current(), 1);
    EXPECT_TRUE(history.ForwardEnabled());
    EXPECT_FALSE(history.BackEnabled());
    history.Backwards();  // at the first entry: nothing
    EXPECT_EQ(moves.size(), 2u);
    // The current entry is A, so D takes the place of B and C.
    history.Add(4, 1, 0);  // D
    EXPECT_EQ(Numbers(history), (std::vector<int32_t>{1, 4}));
    EXPECT_FALSE(history.ForwardEnabled());
    EXPECT_TRUE(history.BackEnabled());
    // D is the last of two entries, so Forwards has nowhere to go, and 0 and 3 lie outside 1 to 2.
    // None of the three may call OnMove.
    history.Forwards();
    history.Move(0);
    history.Move(3);
    EXPECT_EQ(moves.size(), 2u);
}

TEST(History, OnlyTheAddTheMoveCausesIsSwallowed) {
    History history;
    history.Add(1, 3, 0);
    history.Add(2, 3, 0);
    history.OnMove = [&](int32_t number, int32_t viewType, int32_t) {
        history.Add(number, viewType, 0);
        // A second view change in the same handler is a change of its own.
        history.Add(7, 2, 0);
    };
    // Moves to entry 1. The first Add in the handler is swallowed, the second drops entry 2 and
    // puts 7 in its place as the current entry.
    history.Backwards();
    EXPECT_EQ(Numbers(history), (std::vector<int32_t>{1, 7}));
    EXPECT_EQ(history.Current(), 2);
    // After the move the next add counts again.
    history.OnMove = nullptr;
    // Without a handler nothing adds during this move. The swallowing must end with the move all
    // the same, or the Add of 9 would be lost.
    history.Backwards();
    history.Add(9, 1, 0);
    EXPECT_EQ(Numbers(history), (std::vector<int32_t>{1, 9}));
}

TEST(History, TheCurrentEntryKeepsItsTopLine) {
    History history;
    history.UpdateHistory(12);  // empty: nothing
    history.Add(1, 3, 0);
    history.Add(2, 3, 0);
    // The line goes to the entry that is current at the time, here the second. Going back and
    // forward reports it as 40, and the 7 set on the first entry comes back on the last step.
    history.UpdateHistory(40);
    Moves moves;
    history.OnMove = [&](int32_t number, int32_t viewType, int32_t line) {
        moves.emplace_back(number, viewType, line);
    };
    history.Backwards();
    history.UpdateHistory(7);
    history.Forwards();
    history.Backwards();
    EXPECT_EQ(moves, (Moves{{1, 3, 0}, {2, 3, 40}, {1, 3, 7}}));
    history.Clear();
    EXPECT_FALSE(history.HistoryEnabled());
    EXPECT_EQ(history.Current(), 0);
}

class HistoryMenuTest : public ::testing::Test {
  protected:
    // The initialisers below use the members above them, so this order has to stay.
    testing::TableBuilder tables;
    int32_t proj = tables.Project(u"Stock", u"/src/Stock.vbp");
    int32_t file = tables.File(u"/src/R&D.bas", FileKind::Module, proj);
    int32_t module = tables.Module(u"modRD", file);
    int32_t proc = tables.Proc(module, u"Load", {.line = 3, .lastLine = 9});
    FakeMenuItemArray menu{1};
};

TEST_F(HistoryMenuTest, ListsTwentyFromNineBeforeTheCurrentOne) {
    FileModule::SetModuleName(file, u"modRD");
    History history;
    // Odd entries are the procedure in view type 3, even ones the file in view type 1. Entry 21 is
    // therefore "Load" and entry 30 is "R&D.bas".
    for (int32_t i = 1; i <= 45; ++i) history.Add(i % 2 ? proc : file, i % 2 ? 3 : 1, 0);
    history.OnMove = [](int32_t, int32_t, int32_t) {};
    // The list begins at 30 - 9 = 21 and runs for twenty entries to 40, so the current one is item
    // 10. The tag holds the position in the history.
    history.Move(30);
    history.List(menu);
    ASSERT_EQ(menu.UBound(), 20);
    std::vector<std::u16string> tags;
    for (int32_t n = 1; n <= 20; ++n) {
        tags.push_back(menu.Tag(n));
        EXPECT_EQ(menu.Checked(n), n == 10) << n;
        EXPECT_TRUE(menu.Visible(n) && menu.Enabled(n)) << n;
    }
    EXPECT_EQ(tags.front(), u"21");
    EXPECT_EQ(tags.back(), u"40");
    // Access keys 1 to 9; the names show "&" as written.
    EXPECT_EQ(menu.Caption(1), u"&1 Load\tmodRD");
    EXPECT_EQ(menu.Caption(10), u"10 R&&D.bas\tmodRD");

    // Near the start the list begins at the first entry and ends at the last.
    history.Move(3);
    history.List(menu);
    EXPECT_EQ(menu.Tag(1), u"1");
    EXPECT_TRUE(menu.Checked(3));
    EXPECT_EQ(menu.Tag(20), u"20");
    history.Clear();
    history.Add(proc, 3, 0);
    history.Add(file, 1, 0);
    // Only two of the twenty items filled before are needed now; the rest must be hidden again.
    history.List(menu);
    EXPECT_EQ(menu.VisibleCaptions(),
              (std::vector<std::u16string>{u"&1 Load\tmodRD", u"&2 R&&D.bas\tmodRD"}));
    EXPECT_TRUE(menu.Checked(2));
    EXPECT_FALSE(menu.Checked(1));
    // An entry without a number ends the list.
    history.Add(0, 3, 0);
    history.Add(proc, 3, 0);
    history.List(menu);
    EXPECT_EQ(menu.VisibleCaptions().size(), 2u);
}

TEST_F(HistoryMenuTest, AnEmptyHistoryShowsNoHistory) {
    History history;
    history.List(menu);
    EXPECT_EQ(menu.VisibleCaptions(), std::vector<std::u16string>{u"(No history)"});
    EXPECT_FALSE(menu.Enabled(1));
    // Filled once, emptied again: the same single disabled item.
    history.Add(proc, 3, 0);
    history.List(menu);
    // The item was disabled for the empty history, so List has to enable it again as well as
    // change its caption.
    EXPECT_TRUE(menu.Enabled(1));
    history.Clear();
    history.List(menu);
    EXPECT_EQ(menu.VisibleCaptions(), std::vector<std::u16string>{u"(No history)"});
    EXPECT_FALSE(menu.Enabled(1));
}

}  // namespace
}  // namespace codrovan
