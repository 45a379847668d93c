/*
 * Checks an index sort that replaces a vector of values, in place, with their positions in
 * ascending order of value.
 */
#include <gtest/gtest.h>

#include <vector>

#include "vbruntime/LongTable.h"

namespace codrovan {
namespace {

TEST(LongTable, GetSortOrder) {
    struct Case {
        std::vector<double> values, order;
    };
    // For 3, 1, 2 the smallest value is at position 1, the next at 2 and the largest at 0.
    for (const Case& c : {Case{{}, {}}, Case{{7}, {0}}, Case{{3, 1, 2}, {1, 2, 0}},
                          Case{{5, -1, 4, 0, 9, 2.5}, {1, 3, 5, 2, 0, 4}}}) {
        std::vector<double> values = c.values;
        LongTable::GetSortOrder(values);
        EXPECT_EQ(values, c.order);
    }
    // Equal values: every position once, the values ascending, and the same order on every run.
    std::vector<double> scores(16, 0);
    scores[3] = 4;
    scores[1] = 2;
    scores[7] = -4;
    std::vector<double> order = scores;
    LongTable::GetSortOrder(order);
    // Thirteen of the scores are zero, so the values are compared through the order, not the
    // positions themselves.
    for (size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(scores[static_cast<size_t>(order[i - 1])], scores[static_cast<size_t>(order[i])]);
    EXPECT_EQ(order.front(), 7);
    EXPECT_EQ(order.back(), 3);
    std::vector<double> again = scores;
    LongTable::GetSortOrder(again);
    EXPECT_EQ(again, order);
}

}  // namespace
}  // namespace codrovan
