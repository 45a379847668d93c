// The owner-drawn grid's cursor, scrolling, keys, mouse and sorting, with a recording owner.
#include <gtest/gtest.h>

#include "tallyscope/grid/OwnerGrid.h"
#include "tallyscope/grid/tests/GridDoubles.h"

namespace codrovan {
namespace {

using gridtest::Fixture;
using Events = std::vector<std::string>;

// Bits of KeyDown's second argument. They may be added together, and the recorder logs the sum, so
// Shift with key 33 appears as "KeyDown 33 1".
constexpr int16_t kShift = 1, kCtrl = 2, kAlt = 4;

// Two fixed columns leave column 3 as the first the cursor may enter, so a request for column 0
// lands on 3. The owner hears of the column first, then the row, then the cell.
TEST(OwnerGridCursor, PlaceCursorSkipsFixedColumnsAndRepaintsOnlyTheCursorCells) {
    Fixture f(5, 10);
    f.grid.SetFixedColumns(2);
    f.grid.PlaceCursor(1, 4);
    // Drops what the first placement recorded, so that the lists below hold the second move alone.
    f.rec.Clear(f.device);
    f.grid.PlaceCursor(3, 0);
    EXPECT_EQ(f.grid.GetCurRow(), 3);
    EXPECT_EQ(f.grid.GetCurColumn(), 3);
    EXPECT_EQ(f.rec.events, (Events{"EnterColumn 3", "EnterRow 3", "EnterCell 3,3"}));
    // The old cell, the old row's fixed cells, the new cell, its fixed cells; then the header.
    EXPECT_EQ(f.rec.requests, (Events{"1,4", "1,1", "1,2", "3,3", "3,1", "3,2"}));
    EXPECT_EQ(f.CountPrefix("Fill 0,0,600,15"), 1u);
    // The data area starts at y 16, just under the 15-pixel header fill and its line. A fill from
    // there would mean that the whole area was redrawn.
    EXPECT_EQ(f.CountPrefix("Fill 0,16,"), 0u);  // no full repaint

    f.rec.Clear(f.device);
    // Row 0 is accepted as "no data row": the column change is reported, but neither EnterRow nor
    // EnterCell follows, and a double-click then has no cell to report.
    f.grid.PlaceCursor(0, 4);
    EXPECT_EQ(f.grid.GetCurRow(), 0);
    EXPECT_EQ(f.rec.events, Events{"EnterColumn 4"});
    f.grid.DblClick();
    EXPECT_EQ(f.rec.events, Events{"EnterColumn 4"});

    f.grid.PlaceCursor(2, 5);
    f.rec.Clear(f.device);
    f.grid.DblClick();
    EXPECT_EQ(f.rec.events, Events{"DblClickCell 2,5"});
}

// With no column left to enter, the cursor column stays 0 even when column 2 is asked for. The row
// still moves and is reported, but there is no EnterCell because there is no current cell.
TEST(OwnerGridCursor, WithEveryColumnFixedTheCursorColumnIsZero) {
    Fixture f(3, 10);
    f.grid.SetFixedColumns(3);
    EXPECT_EQ(f.grid.GetCurColumn(), 0);
    f.rec.Clear(f.device);
    f.grid.PlaceCursor(4, 2);
    EXPECT_EQ(f.grid.GetCurColumn(), 0);
    EXPECT_EQ(f.rec.events, Events{"EnterRow 4"});
}

// The x of column c's middle when every column is 100 wide and none is scrolled away.
int32_t Mid(int32_t column) {
    // Column 3 covers x 200 to 299, so Mid(3) is 250.
    return (column - 1) * 100 + 50;
}

// Column 1 goes ascending, descending, unsorted (1, -1, 0), while column 3 goes back to ascending
// after descending (3, -3, 3). The sign gives the direction and 0 means no sort.
TEST(OwnerGridSort, HeaderClicksCycleOnTheFirstColumnAndToggleOnOthers) {
    Fixture f(5, 10);
    f.grid.SetSortable(true);
    f.rec.Clear(f.device);
    for (int i = 0; i < 3; ++i) f.grid.MouseDown(1, Mid(1), 5);
    EXPECT_EQ(f.rec.events, (Events{"SortBy 1", "SortBy -1", "SortBy 0"}));
    f.rec.events.clear();
    for (int i = 0; i < 3; ++i) f.grid.MouseDown(1, Mid(3), 5);
    EXPECT_EQ(f.rec.events, (Events{"SortBy 3", "SortBy -3", "SortBy 3"}));
    EXPECT_EQ(f.grid.SortColumn(), 3);

    // A fixed column's header asks like any other.
    f.grid.SetFixedColumns(1);
    f.rec.events.clear();
    f.grid.MouseDown(1, Mid(1), 5);
    EXPECT_EQ(f.rec.events, Events{"SortBy 1"});

    // Keypad + on the cursor column twice: that column, then unsorted; keypad - descending.
    f.grid.PlaceCursor(1, 4);
    // PlaceCursor has raised events of its own; they are dropped before the keys are tested.
    f.rec.events.clear();
    // The sort stands at 1 here, so the first press asks for 4. The second asks for 0, although
    // column 4's header would have toggled to -4: the key can clear the sort on columns other than
    // the first.
    f.grid.KeyDown(107, 0);
    f.grid.KeyDown(107, 0);
    f.grid.KeyDown(109, 0);
    EXPECT_EQ(f.rec.events, (Events{"KeyDown 107 0", "SortBy 4", "KeyDown 107 0", "SortBy 0", "KeyDown 109 0",
                                    "SortBy -4"}));
}

// The owner's answer replaces the column asked for. 9 is not one of the five columns, so the sort
// stays at 0, yet the owner may have reordered its data and the rows are fetched again.
TEST(OwnerGridSort, AnAnswerOutsideTheColumnsKeepsTheSortAndStillRepaints) {
    Fixture f(5, 10);
    f.grid.SetSortable(true);
    f.rec.sortAnswer = std::make_unique<int32_t>(9);
    f.rec.Clear(f.device);
    f.grid.MouseDown(1, Mid(2), 5);
    EXPECT_EQ(f.rec.events, Events{"SortBy 2"});
    EXPECT_EQ(f.grid.SortColumn(), 0);
    EXPECT_EQ(f.CountPrefix("Fill 0,16,600,200"), 1u);  // the data rows were drawn again
    // Five columns times ten rows: each cell was asked for once.
    EXPECT_EQ(f.rec.requests.size(), 50u);
}

TEST(OwnerGridSort, TheHandShowsOnlyOverASortableHeader) {
    Fixture f(5, 10);
    f.grid.MouseMove(0, Mid(2), 5);
    EXPECT_EQ(f.rec.pointer, "default");
    f.grid.SetSortable(true);
    f.grid.MouseMove(0, Mid(2), 5);
    EXPECT_EQ(f.rec.pointer, "hand");
    f.grid.MouseMove(0, Mid(2), 40);
    EXPECT_EQ(f.rec.pointer, "default");
    // The columns end at x 500, so 590 lies inside the 600-pixel window but over no header cell.
    f.grid.MouseMove(0, 590, 5);  // right of every column
    EXPECT_EQ(f.rec.pointer, "default");
}

TEST(OwnerGridKeys, PageKeysMoveByFiveRowsOrWithAltByFiveColumns) {
    Fixture f(5, 100, 600, 200);
    f.grid.SetFixedColumns(1);
    f.grid.PlaceCursor(1, 3);
    // From column 3, five to the left would be -2; the move stops at 2, the first column after the
    // fixed one. Five to the right would be 8 and stops at 5.
    f.grid.KeyDown(33, kAlt);
    EXPECT_EQ(f.grid.GetCurColumn(), 2);
    f.grid.PlaceCursor(1, 3);
    f.grid.KeyDown(34, kAlt);
    EXPECT_EQ(f.grid.GetCurColumn(), 5);

    // Page Down on the last full row: the new row becomes the last full line.
    const int32_t last = f.grid.GetVisibleRange(false).LastRow;
    f.grid.PlaceCursor(last, 3);
    f.grid.KeyDown(34, 0);
    EXPECT_EQ(f.grid.GetCurRow(), last + 5);
    EXPECT_EQ(f.grid.GetVisibleRange(false).LastRow, last + 5);

    f.rec.Clear(f.device);
    // Shift or Ctrl turns the page keys off as movements, but the owner is still told of each
    // press.
    f.grid.KeyDown(33, kShift);
    f.grid.KeyDown(34, kCtrl);
    EXPECT_EQ(f.grid.GetCurRow(), last + 5);
    EXPECT_EQ(f.rec.events, (Events{"KeyDown 33 1", "KeyDown 34 2"}));

    f.grid.KeyDown(35, kCtrl);
    EXPECT_EQ(f.grid.GetCurRow(), 100);
    EXPECT_EQ(f.grid.GetCurColumn(), 5);
    // Ctrl+Home goes to the first column that is not fixed, here 2, and also brings the scroll bar
    // back to 1.
    f.grid.KeyDown(36, kCtrl);
    EXPECT_EQ(f.grid.GetCurRow(), 1);
    EXPECT_EQ(f.grid.GetCurColumn(), 2);
    EXPECT_EQ(f.grid.VScroll().value, 1);
}

TEST(OwnerGridKeys, TheOwnerMayChangeTheKeyBeforeTheGridActs) {
    Fixture f(5, 100);
    // The recorder receives both values by reference, so what it writes is what the grid then acts
    // on. Without the change the cursor would go down one row instead of to row 100, column 5.
    f.rec.keyDown = [](int16_t& code, int16_t& shift) {
        if (code == 40) code = 35, shift = kCtrl;  // Down becomes Ctrl+End
    };
    f.grid.KeyDown(40, 0);
    EXPECT_EQ(f.grid.GetCurRow(), 100);
    EXPECT_EQ(f.grid.GetCurColumn(), 5);
}

TEST(OwnerGridMouse, DraggingUpOverTheHeaderScrollsOneRowPerMove) {
    Fixture f(5, 100);
    f.grid.PlaceCursor(20, 2);
    f.grid.ScrollToRow(20);
    ASSERT_EQ(f.grid.GetTopRow(), 20);
    // With row 20 on top, y 21 falls in the first data line (16 to 30). The press therefore starts
    // the drag on row 20 without moving the cursor.
    f.grid.MouseDown(1, Mid(2), 16 + 5);
    EXPECT_EQ(f.grid.GetCurRow(), 20);
    for (int move = 1; move <= 19; ++move) {
        f.grid.MouseMove(1, Mid(2), 5);
        EXPECT_EQ(f.grid.GetCurRow(), 20 - move);
        EXPECT_EQ(f.grid.GetTopRow(), 20 - move);
    }
    // Nineteen moves went from row 20 to row 1; one more has nowhere to go and must leave the
    // cursor there.
    f.grid.MouseMove(1, Mid(2), 5);
    EXPECT_EQ(f.grid.GetCurRow(), 1);
    EXPECT_EQ(f.rec.pointer, "default");
}

TEST(OwnerGridMouse, RightClickAndTheContextKeyShowTheTextOrRaisePopup) {
    Fixture f(5, 10);
    // Rows are 15 high below a 16-pixel header, so row 2 covers y 31 to 45 and 36 is inside it.
    const int32_t row2 = 16 + 15 + 5;
    f.grid.MouseUp(2, Mid(3), 5);  // the header: nothing
    EXPECT_TRUE(f.rec.events.empty());

    f.grid.SetAutoPopup(true);
    f.grid.MouseDown(2, Mid(3), row2);
    f.rec.events.clear();
    f.grid.MouseUp(2, Mid(3), row2);
    EXPECT_EQ(f.rec.events, Events{"Info 2,3"});
    f.rec.events.clear();
    f.grid.KeyDown(93, 0);  // the menu key does nothing while the grid shows texts itself
    EXPECT_EQ(f.rec.events, Events{"KeyDown 93 0"});

    f.grid.SetAutoPopup(false);
    f.rec.events.clear();
    // No press comes first, so the release itself moves the cursor before Popup is raised. The row
    // is already 2, hence no EnterRow.
    f.grid.MouseUp(2, Mid(4), row2);
    EXPECT_EQ(f.rec.events, (Events{"EnterColumn 4", "EnterCell 2,4", "Popup 2,4"}));
    f.rec.events.clear();
    f.grid.KeyDown(93, 0);
    EXPECT_EQ(f.rec.events, (Events{"KeyDown 93 0", "Popup 2,4"}));
}

TEST(OwnerGridScroll, WheelAndScrollBarByStayWithinTheRange) {
    Fixture f(5, 100);
    const int32_t max = f.grid.VScroll().max;
    // Leaves room for the steps below, which would otherwise reach the end of the range too early.
    ASSERT_GT(max, 30);
    f.grid.Mouse_Scroll(0, 1, true);
    EXPECT_EQ(f.grid.VScroll().value, 11);
    f.grid.Mouse_Scroll(0, 1, false);
    EXPECT_EQ(f.grid.VScroll().value, 12);
    // 12 + (max - 15) is max - 3, near enough to the end that the next page of ten steps must be
    // cut off at max.
    f.grid.ScrollBarBy(true, max - 15);
    EXPECT_EQ(f.grid.VScroll().value, max - 3);
    f.grid.Mouse_Scroll(0, 1, true);
    EXPECT_EQ(f.grid.VScroll().value, max);
    f.grid.ScrollBarBy(true, 1);
    EXPECT_EQ(f.grid.VScroll().value, max);
    f.grid.ScrollBarBy(true, -1000);
    EXPECT_EQ(f.grid.VScroll().value, 1);
    f.grid.ScrollBarBy(true, -1);
    EXPECT_EQ(f.grid.VScroll().value, 1);

    // Sideways: 8 columns a page, no further than the last page.
    Fixture wide(40, 10, 300, 200);
    wide.grid.Mouse_Scroll(1, 0, true);
    EXPECT_EQ(wide.grid.HScroll().value, 9);
    wide.grid.Mouse_Scroll(-1, 0, false);
    EXPECT_EQ(wide.grid.HScroll().value, 8);
}

TEST(OwnerGridScroll, CoarseStepsLandOnTheFirstStepShowingTheRow) {
    Fixture f(5, 70000);
    ASSERT_EQ(f.grid.RowsPerStep(), 3);
    // How many rows the last full line lies below the top one.
    const int32_t full = f.grid.GetVisibleRange(false).LastRow - f.grid.GetTopRow();
    for (int32_t row : {5000, 5001, 5002, 69999}) {
        // Going back to the first row makes each jump scroll down from the top, whatever the row
        // before it left behind.
        f.grid.PlaceCursor(1, 1);
        f.grid.PlaceCursor(row, 1);
        const int32_t wanted = row - full;  // the top row that puts the row on the last full line
        EXPECT_GE(f.grid.GetTopRow(), wanted) << row;
        // One step is three rows. The step before the chosen one would have its top row above the
        // wanted one, leaving the row below the last full line.
        EXPECT_LT(f.grid.GetTopRow() - 3, wanted) << row;
        EXPECT_LE(f.grid.GetTopRow(), row) << row;
    }
}

TEST(OwnerGridScroll, ScrollingAColumnIntoViewPicksTheLeftmostFirstColumn) {
    Fixture f(20, 10, 317, 200);  // three columns of 100 right of the bar
    // Columns 8, 9 and 10 just fill the 300 pixels; starting at 7 would leave 10 outside.
    f.grid.PlaceCursor(1, 10);
    EXPECT_EQ(f.grid.GetFirstScrolledColumn(), 8);
    EXPECT_EQ(f.grid.GetVisibleRange(false).LastColumn, 10);
    f.grid.PlaceCursor(1, 2);
    EXPECT_EQ(f.grid.GetFirstScrolledColumn(), 2);
}

}  // namespace
}  // namespace codrovan
