// The owner-drawn grid's data, properties, layout and painting, on the recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "platform/VBError.h"
#include "tallyscope/grid/OwnerGrid.h"
#include "tallyscope/grid/tests/GridDoubles.h"
#include "vbruntime/Colors.h"

namespace codrovan {
namespace {

using gridtest::Fixture;
using gridtest::kCurCell;
using gridtest::kCurFixed;
using gridtest::kShadow;

int ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const VBError& e) {
        return e.Number();
    }
    return 0;
}

TEST(OwnerGridPaint, FixedCellsOfTheCursorRowFormOneBandOnlyWithTwoFixedColumns) {
    Fixture two;
    two.grid.SetFixedColumns(2);
    two.rec.Clear(two.device);
    two.grid.RepaintGrid();
    EXPECT_EQ(two.grid.GetCurColumn(), 3);
    // Column 1 reaches x2 + 2, over the gap before column 2; column 2 keeps its text box.
    EXPECT_TRUE(two.Has("Fill 1,17,100,29 " + kCurFixed));
    EXPECT_TRUE(two.Has("Fill 101,17,198,29 " + kCurFixed));

    Fixture one;
    one.grid.SetFixedColumns(1);
    one.rec.Clear(one.device);
    one.grid.RepaintGrid();
    EXPECT_TRUE(one.Has("Fill 1,17,98,29 " + kCurFixed));
    EXPECT_FALSE(one.Has("Fill 1,17,100,29 " + kCurFixed));
}

TEST(OwnerGridPaint, SortedCaptionEndsTenPixelsEarlierAndTheMarkPointsTheSortWay) {
    Fixture f;
    f.grid.SetColumnCaption(2, u"Lines");
    f.grid.SetColumnCaption(3, u"Name");
    f.grid.SetSortColumn(2);
    f.grid.RepaintGrid();
    EXPECT_TRUE(f.Has("Text L 102,1 [101,1,188,14] Lines #000000 Head"));
    EXPECT_TRUE(f.Has("Text L 202,1 [201,1,298,14] Name #000000 Head"));
    // Ascending: down, shadow, highlight, shadow.
    EXPECT_TRUE(f.Has("Line 188,4,192,12 " + kShadow));
    EXPECT_TRUE(f.Has("Line 192,12,196,4 #FFFFFF"));
    EXPECT_TRUE(f.Has("Line 196,4,188,4 " + kShadow));

    f.grid.SetSortColumn(-2);
    f.device.calls.clear();
    f.grid.RepaintGrid();
    EXPECT_TRUE(f.Has("Line 188,12,192,4 " + kShadow));
    EXPECT_TRUE(f.Has("Line 192,4,196,12 " + kShadow));
    EXPECT_TRUE(f.Has("Line 196,12,188,12 #FFFFFF"));
}

TEST(OwnerGridPaint, EmptyTextLeavesOnlyTheFillAndAlignmentsPlaceTheAnchor) {
    Fixture f;
    f.rec.data = [](int32_t row, int32_t column, std::u16string& text, int32_t&) {
        if (column != 4) text = FromUtf8(std::to_string(row) + "," + std::to_string(column));
    };
    f.grid.SetColumnAlignment(1, 0);
    f.grid.SetColumnAlignment(2, 1);
    f.grid.SetColumnAlignment(3, 2);
    f.grid.PlaceCursor(1, 4);
    f.device.calls.clear();
    f.grid.RepaintGrid();
    // The cursor cell (1, 4) has its frame and fill and no text.
    EXPECT_TRUE(f.Has("Frame 300,16,399,30 " + kShadow));
    EXPECT_TRUE(f.Has("Fill 301,17,398,29 " + kCurCell));
    for (const std::string& call : f.device.calls)
        EXPECT_EQ(call.find("[301,17,"), std::string::npos) << call;
    // Left and right keep one pixel inside the text box; centred sits between its edges.
    EXPECT_TRUE(f.Has("Text L 2,31 [1,32,98,44] 2,1 #000000 Cell"));
    EXPECT_TRUE(f.Has("Text R 197,31 [101,32,198,44] 2,2 #000000 Cell"));
    EXPECT_TRUE(f.Has("Text C 250,31 [201,32,298,44] 2,3 #000000 Cell"));
}

TEST(OwnerGridPaint, NoLinesBetweenCellsAndTheGridColourIsNeverDrawn) {
    Fixture f;
    f.grid.SetGridColor(Colors::RGB(0x12, 0x34, 0x56));
    f.device.calls.clear();
    f.grid.RepaintGrid();
    std::vector<std::string> dataLines;
    for (const std::string& call : f.device.calls) {
        EXPECT_EQ(call.find("#123456"), std::string::npos) << call;
        if (call.rfind("Line ", 0) == 0 && call.find(",0,") == std::string::npos) dataLines.push_back(call);
    }
    // Below the header only the bottom border (the horizontal bar is hidden).
    EXPECT_EQ(dataLines, std::vector<std::string>{"Line 0,199,600,199 " + kShadow});
}

struct LayoutCase {
    int32_t width, height, rows;
    bool hScroll;
    int32_t hMax, vMax;
    GridPlace corner, vScroll;
};

TEST(OwnerGridLayout, ScrollBarsAndCornerAtThreeClientSizes) {
    const LayoutCase cases[] = {
        // Every column fits: no HScroll, the corner outside, VScroll to the bottom.
        {400, 200, 100, false, 1, 92, {400, 200, 17, 17}, {383, 1, 17, 199}},
        {250, 200, 100, true, 2, 92, {233, 183, 17, 17}, {233, 1, 17, 182}},
        // Every row fits.
        {400, 200, 5, false, 1, 1, {400, 200, 17, 17}, {383, 1, 17, 199}},
    };
    for (const LayoutCase& c : cases) {
        Fixture f(3, c.rows, c.width, c.height);
        SCOPED_TRACE(c.width);
        EXPECT_EQ(f.grid.HScroll().visible, c.hScroll);
        EXPECT_EQ(f.grid.HScroll().max, c.hMax);
        EXPECT_EQ(f.grid.VScroll().max, c.vMax);
        EXPECT_EQ(f.grid.Corner(), c.corner);
        EXPECT_EQ(f.grid.VScroll().place, c.vScroll);
        EXPECT_EQ(f.grid.HScroll().place, (GridPlace{1, c.height - 17, c.width - 18, 17}));
        f.grid.RepaintGrid();
        const std::string border = "Line 0," + std::to_string(c.height - 1) + "," + std::to_string(c.width) +
                                   "," + std::to_string(c.height - 1);
        EXPECT_EQ(f.Has(border + " " + kShadow), !c.hScroll);
    }
}

TEST(OwnerGridLayout, RowsPerStepKeepsTheBarWithin32768Positions) {
    Fixture f;
    const std::pair<int32_t, int16_t> steps[] = {
        {32767, 1}, {32768, 2}, {70000, 3}, {OwnerGrid::kMaxRows, 32767}};
    for (auto [rows, perStep] : steps) {
        f.grid.SetRows(rows);
        EXPECT_EQ(f.grid.RowsPerStep(), perStep) << rows;
    }
    f.grid.SetColumns(OwnerGrid::kMaxColumns);
    EXPECT_EQ(f.grid.ColumnsPerStep(), 9);
}

TEST(OwnerGridProperties, SavedColumnsAreLimitedAndEveryTripleIsRead) {
    PropertyBag bag;
    bag.WriteProperty(u"Columns", int32_t{300000}, int32_t{3});
    bag.WriteProperty(u"ColumnWidth262144", 55.0f, 100.0f);
    bag.WriteProperty(u"ColumnAlignment262144", int32_t{2}, int32_t{1});
    bag.WriteProperty(u"ColumnCaption262144", std::u16string(u"Last"), std::u16string());
    bag.WriteProperty(u"ColumnWidth262145", 66.0f, 100.0f);
    bag.WriteProperty(u"Rows", int32_t{7}, int32_t{1});
    bag.WriteProperty(u"Sortable", true, false);
    Fixture f;
    f.grid.ReadProperties(bag, PropertyFont{u"Host", 13});
    EXPECT_EQ(f.grid.Columns(), OwnerGrid::kMaxColumns);
    EXPECT_EQ(f.grid.ColumnWidth(OwnerGrid::kMaxColumns), 55.0f);
    EXPECT_EQ(f.grid.ColumnAlignment(OwnerGrid::kMaxColumns), 2);
    EXPECT_EQ(f.grid.ColumnCaption(OwnerGrid::kMaxColumns), u"Last");
    EXPECT_EQ(f.grid.ColumnWidth(1), 100.0f);
    EXPECT_EQ(f.grid.Rows(), 7);
    EXPECT_TRUE(f.grid.Sortable());
    EXPECT_EQ(f.grid.ColumnsPerStep(), 9);
    EXPECT_EQ(f.grid.CellFont().name, u"Host");

    // Saved again, it reads back the same.
    f.grid.SetColumns(4);
    f.grid.SetColumnCaption(2, u"Two");
    f.grid.SetFixedColumns(1);
    f.grid.SetCellFont(PropertyFont{u"Mine", 13, true});
    PropertyBag saved;
    f.grid.WriteProperties(saved, PropertyFont{u"Host", 13});
    Fixture g;
    g.grid.ReadProperties(saved, PropertyFont{u"Other", 13});
    EXPECT_EQ(g.grid.Columns(), 4);
    EXPECT_EQ(g.grid.ColumnCaption(2), u"Two");
    EXPECT_EQ(g.grid.FixedColumns(), 1);
    EXPECT_EQ(g.grid.CellFont(), (PropertyFont{u"Mine", 13, true}));
    EXPECT_EQ(g.grid.HeaderFont().name, u"Other");  // equal to the host's font, so not stored
    EXPECT_TRUE(g.grid.Sortable());
    EXPECT_TRUE(g.rec.events.empty());
}

TEST(OwnerGridProperties, WritesOfTheShapeFollowTheirRules) {
    Fixture f(3, 10);
    // A width set beyond the count is used once the count reaches it.
    f.grid.SetColumnWidth(5, 42);
    f.grid.SetColumns(5);
    f.device.calls.clear();
    f.grid.RepaintGrid();
    EXPECT_TRUE(f.Has("Line 441,0,441,15 " + kShadow));

    f.grid.SetSortColumn(7);
    EXPECT_EQ(f.grid.SortColumn(), 0);
    f.grid.SetFixedColumns(6);
    EXPECT_EQ(f.grid.FixedColumns(), 0);

    // Fewer columns than the sort column: unsorted, without asking the owner.
    f.grid.SetSortColumn(-4);
    f.grid.SetColumns(3);
    EXPECT_EQ(f.grid.SortColumn(), 0);
    EXPECT_EQ(f.grid.GetCurColumn(), 1);

    // Sortable False asks for the natural order and keeps it whatever the owner answers.
    f.grid.SetSortColumn(2);
    f.rec.sortAnswer = std::make_unique<int32_t>(3);
    f.rec.events.clear();
    f.grid.SetSortable(false);
    EXPECT_EQ(f.rec.events, std::vector<std::string>{"SortBy 0"});
    EXPECT_EQ(f.grid.SortColumn(), 0);

    // No rows: no data row is current and nothing is asked.
    f.grid.SetRows(-4);
    EXPECT_EQ(f.grid.Rows(), 0);
    EXPECT_EQ(f.grid.GetCurRow(), 0);
    f.rec.Clear(f.device);
    f.grid.RepaintGrid();
    EXPECT_TRUE(f.rec.requests.empty());
}

TEST(OwnerGridProperties, WidthChangesUnderDisableRefreshWaitForEnableRefresh) {
    Fixture f(3, 10, 400, 200);
    EXPECT_FALSE(f.grid.HScroll().visible);
    f.grid.DisableRefresh();
    f.grid.SetColumnWidth(1, 300);
    EXPECT_TRUE(f.grid.LayoutPending());
    EXPECT_FALSE(f.grid.HScroll().visible);
    f.grid.Paint();
    EXPECT_TRUE(f.device.calls.empty());
    f.grid.EnableRefresh();
    EXPECT_FALSE(f.grid.LayoutPending());
    EXPECT_TRUE(f.grid.HScroll().visible);
}

TEST(OwnerGridProperties, BadValuesRaiseTheVBErrors) {
    Fixture f;
    EXPECT_EQ(ErrorNumber([&] { f.grid.SetColumnWidth(0, 5); }), 9);
    EXPECT_EQ(ErrorNumber([&] { (void)f.grid.ColumnCaption(OwnerGrid::kMaxColumns + 1); }), 9);
    EXPECT_EQ(ErrorNumber([&] { f.grid.SetColumnCaption(-1, u"x"); }), 9);
    EXPECT_EQ(ErrorNumber([&] { f.grid.SetColumnAlignment(1, 256); }), 6);
    EXPECT_EQ(ErrorNumber([&] { f.grid.SetColumnAlignment(1, -1); }), 6);
    EXPECT_EQ(ErrorNumber([&] { f.grid.SetRows(int64_t{OwnerGrid::kMaxRows} + 1); }), 6);
    EXPECT_EQ(f.grid.ColumnAlignment(1), 1);
    EXPECT_EQ(f.grid.Rows(), 10);
    f.grid.SetColumns(-3);
    EXPECT_EQ(f.grid.Columns(), 0);
    f.grid.SetColumns(300000);
    EXPECT_EQ(f.grid.Columns(), OwnerGrid::kMaxColumns);
}

TEST(OwnerGridColours, CursorColoursFollowTheColourCount) {
    Fixture few(5, 10, 600, 200, 256);
    EXPECT_EQ(few.grid.CurrentFixedBackColor(), static_cast<int32_t>(0x8000000D));
    EXPECT_EQ(few.grid.CurrentTextColor(), static_cast<int32_t>(0x8000000E));
    EXPECT_EQ(few.grid.CurrentCellBackColor(), static_cast<int32_t>(0x8000000D));
    EXPECT_EQ(few.grid.FixedBackColor(), static_cast<int32_t>(0x8000000F));
    Fixture many(5, 10, 600, 200, 65536);
    EXPECT_EQ(many.grid.CurrentFixedBackColor(), Colors::RGB(182, 189, 210));
    EXPECT_EQ(many.grid.CurrentTextColor(), 0);
    EXPECT_EQ(many.grid.CurrentCellBackColor(), Colors::RGB(240, 240, 255));
    // Button face 240 and white 255 meet at 247.5, which goes to the even 248.
    EXPECT_EQ(many.grid.FixedBackColor(), Colors::RGB(248, 248, 248));
}

TEST(OwnerGridPaint, RepaintOfAMillionRowsAsksOnlyTheVisibleCells) {
    // Rows 20 pixels high; ten full rows above the horizontal bar, two full columns.
    Fixture f(10, 1000000, 250, 16 + 10 * 20 + 17 + 1, 16777216.0, 18);
    const OwnerGrid::VisibleRange range = f.grid.GetVisibleRange(false);
    EXPECT_EQ(range.LastRow, 10);
    EXPECT_EQ(range.LastColumn, 2);
    f.grid.ScrollToRow(500000);
    f.rec.Clear(f.device);
    f.grid.RepaintGrid();
    const int32_t top = f.grid.GetTopRow();
    std::set<std::string> expected;
    for (int32_t r = top; r <= top + 10; ++r)
        for (int32_t c = 1; c <= 3; ++c) expected.insert(std::to_string(r) + "," + std::to_string(c));
    EXPECT_EQ(std::set<std::string>(f.rec.requests.begin(), f.rec.requests.end()), expected);
    EXPECT_EQ(f.rec.requests.size(), 33u);
}

}  // namespace
}  // namespace codrovan

namespace codrovan {
namespace {

TEST(OwnerGridPaint, ColumnsOutsideTheWindowCostNothing) {
    // As the viewer's turned grid shows a page's items: two fixed columns, every item a column.
    // A layout, a paint, the cursor's way to the last column and a paint there make the same
    // drawing and data requests for 3,000 columns as for the most the grid holds.
    std::vector<size_t> steps;
    for (const int32_t columns : {3000, OwnerGrid::kMaxColumns}) {
        gridtest::Fixture f(columns, 10, 600, 200);
        f.grid.SetFixedColumns(2);
        f.rec.Clear(f.device);
        f.grid.LayoutGrid();
        f.grid.RepaintGrid();
        f.grid.KeyDown(35, 0);  // End
        f.grid.RepaintGrid();
        EXPECT_EQ(f.grid.GetCurColumn(), columns);
        steps.push_back(f.device.calls.size() + f.rec.requests.size());
    }
    EXPECT_GT(steps[0], 0u);
    EXPECT_LE(steps[1] * 2, steps[0] * 3) << steps[0] << " " << steps[1];
}

}  // namespace
}  // namespace codrovan
