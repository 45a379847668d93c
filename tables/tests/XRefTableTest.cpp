#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/VBError.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"

namespace codrovan {
namespace {

// Geometric growth up to 131072 entries, then steps of 131072: the capacity after each
// reference that crosses a boundary, and the entries kept across every growth.
TEST(XRefTable, GrowsGeometricallyThenLinearlyAndKeepsEntries) {
    XRefTable table;
    EXPECT_EQ(table.Capacity(), 4096);
    const std::vector<std::pair<int32_t, int32_t>> steps = {
        {4096, 4096}, {4097, 8192}, {131072, 131072}, {131073, 262144}, {262144, 262144}, {262145, 393216}};
    size_t next = 0;
    for (int32_t n = 1; n <= 262145; ++n) {
        EXPECT_EQ(table.Append(XRefRecord{2, 1, 1, 0, 0, n, n, 0}), n);
        if (next < steps.size() && steps[next].first == n) {
            EXPECT_EQ(table.Capacity(), steps[next].second) << "after reference " << n;
            ++next;
        }
    }
    EXPECT_EQ(next, steps.size());
    EXPECT_EQ(table[1].TargetNr, 1);
    EXPECT_EQ(table[4097].LineNr, 4097);
    EXPECT_EQ(table[262145].TargetNr, 262145);
    EXPECT_THROW(table[0], VBError);
    EXPECT_THROW(table[262146], VBError);

    // Emptying the reference table (as the clean-up after an analysis does) leaves its start room.
    XRefs().Append(XRefRecord{});
    XRefs().Reset();
    EXPECT_EQ(XRefs().Count(), 0);
    EXPECT_EQ(XRefs().Capacity(), 4096);
}

// Entries appended after a truncation replace the dropped ones, also across a block boundary, and
// the capacity stays.
TEST(XRefTable, AppendsAfterTruncationReplaceDroppedEntries) {
    XRefTable table;
    for (int32_t n = 1; n <= 131074; ++n) table.Append(XRefRecord{2, 1, 1, 0, 0, n, n, 0});
    table.Truncate(131070);
    EXPECT_EQ(table.Count(), 131070);
    for (int32_t n = 131071; n <= 131076; ++n)
        EXPECT_EQ(table.Append(XRefRecord{3, 1, 1, 0, 0, n, -n, 0}), n);
    EXPECT_EQ(table.Capacity(), 262144);
    EXPECT_EQ(table[131070].TargetNr, 131070);
    for (int32_t n = 131071; n <= 131076; ++n) EXPECT_EQ(table[n].TargetNr, -n) << n;
    EXPECT_THROW(table[131077], VBError);
}

// The walk visits the entries counted, in number order, across blocks and after a truncation
// that left the tail of a block in place.
TEST(XRefTable, ForEachVisitsTheCountedEntriesInOrder) {
    XRefTable table;
    for (int32_t n = 1; n <= 131075; ++n) table.Append(XRefRecord{2, 1, 1, 0, 0, n, n, 0});
    for (const int32_t count : {131075, 131072, 131071, 0}) {
        table.Truncate(count);
        int32_t visited = 0;
        bool inOrder = true;
        const XRefTable& view = table;
        view.ForEach([&](int32_t nr, const XRefRecord& entry) {
            inOrder = inOrder && nr == visited + 1 && entry.TargetNr == nr;
            visited = nr;
        });
        EXPECT_TRUE(inOrder) << count;
        EXPECT_EQ(visited, count);
    }
    table.Append(XRefRecord{2, 1, 1, 0, 0, 1, 1, 0});
    table.ForEach([](int32_t, XRefRecord& entry) { entry.Kind = 5; });
    EXPECT_EQ(table[1].Kind, 5);
}

}  // namespace
}  // namespace codrovan
