/*
 * Checks a quicksort that never sees the items: it asks its owner to compare or swap two
 * positions. Owner supplies both callbacks and counts their calls, so the tests can check the
 * resulting order and also bound the work done. The cases cover short and empty ranges, many equal
 * values, input already in order or reversed, ranges inside a longer list, and a comparison that
 * contradicts itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "vbruntime/Sorter.h"

namespace codrovan {
namespace {

// The owner keeps the items; the sorter only compares and swaps positions.
struct Owner {
    std::vector<int> items;  // position 0 unused: the owner numbers from 1
    int compares = 0;
    int swaps = 0;
    // Both callbacks hold this, so an Owner must stay where it was built: the sorter of a copy
    // would still work on the items of the first one. The at() calls throw if the sorter asks for
    // a position outside the list.
    Sorter sorter{[this](std::int32_t a, std::int32_t b) {
                      ++compares;
                      return items.at(a) < items.at(b) ? -1 : (items.at(a) > items.at(b) ? 1 : 0);
                  },
                  [this](std::int32_t a, std::int32_t b) {
                      ++swaps;
                      std::swap(items.at(a), items.at(b));
                  }};
};

TEST(Sorter, SortsTheOwnersItemsInPlace) {
    std::mt19937 random(7);
    const std::vector<std::vector<int>> cases = {
        {},
        {5},
        {2, 1},
        {1, 2},
        {3, 1, 2},
        {1, 1, 1, 1},
        {5, 4, 3, 2, 1},
        {1, 2, 3, 4, 5, 6},
        {2, 2, 1, 1, 3, 3, 2, 1},
        {9, -3, 0, 7, 7, -3, 12, 5, 0, 1},
    };
    for (const auto& values : cases) {
        Owner owner;
        owner.items = {0};
        owner.items.insert(owner.items.end(), values.begin(), values.end());
        // For the empty case this is QuickSort(1, 0), a range whose end lies before its start.
        owner.sorter.QuickSort(1, static_cast<std::int32_t>(values.size()));
        auto expected = values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(std::vector<int>(owner.items.begin() + 1, owner.items.end()), expected);
    }
    for (int n : {100, 1000, 20000}) {
        Owner owner;
        owner.items.resize(n + 1);
        // Values stay below 500, so at 20000 items each occurs about 40 times, which tests how the
        // partitioning copes with equal keys.
        for (int i = 1; i <= n; ++i) owner.items[i] = static_cast<int>(random() % 500);
        owner.sorter.QuickSort(1, n);
        EXPECT_TRUE(std::is_sorted(owner.items.begin() + 1, owner.items.end()));
        // For 20000 items the limit is 1,200,000 comparisons, against 400,000,000 for n squared.
        // At 100 items it is 6000, more than the 4950 distinct pairs, so the larger sizes carry
        // this check.
        EXPECT_LT(owner.compares, 4 * n * 15);  // n log n, not n squared
    }
}

TEST(Sorter, SortsOnlyTheGivenRangeAndStaysFastOnSortedInput) {
    Owner owner;
    owner.items = {0, 9, 8, 7, 6, 5, 4, 3};
    // Positions 3 to 6 hold 7, 6, 5, 4 and become 4, 5, 6, 7; the 9 and 8 before them and the 3
    // after them must not move.
    owner.sorter.QuickSort(3, 6);
    EXPECT_EQ(owner.items, (std::vector<int>{0, 9, 8, 4, 5, 6, 7, 3}));
    owner.sorter.QuickSort(5, 5);  // a single position is left alone
    owner.sorter.QuickSort(6, 2);
    EXPECT_EQ(owner.items, (std::vector<int>{0, 9, 8, 4, 5, 6, 7, 3}));
    Owner sorted;
    const int n = 50000;
    for (int i = 0; i <= n; ++i) sorted.items.push_back(i);
    sorted.sorter.QuickSort(1, n);
    // The limit is 2,000,000 comparisons; taking an end item as pivot would need about
    // 1,250,000,000 on sorted input.
    EXPECT_LT(sorted.compares, 40 * n);  // median of three keeps sorted input fast
    std::vector<int> reversed;
    Owner down;
    down.items.push_back(0);
    for (int i = n; i >= 1; --i) down.items.push_back(i);
    down.sorter.QuickSort(1, n);
    EXPECT_TRUE(std::is_sorted(down.items.begin() + 1, down.items.end()));
}

TEST(Sorter, ContradictoryOwnerNeverLeavesTheRange) {
    std::mt19937 random(3);
    // The list is longer than the sorted range on both sides, so a position slightly outside 10 to
    // 150 fails the checks below and still refers to an existing element.
    std::vector<int> items(200);
    Sorter sorter(
        [&](std::int32_t a, std::int32_t b) {
            EXPECT_TRUE(a >= 10 && a <= 150 && b >= 10 && b <= 150);
            // The answer is -1, 0 or 1 at random, so the sorter cannot count on an item stopping
            // its scan. It has to check the range bounds itself.
            return static_cast<int>(random() % 3) - 1;
        },
        [&](std::int32_t a, std::int32_t b) {
            EXPECT_TRUE(a >= 10 && a <= 150 && b >= 10 && b <= 150);
            std::swap(items[a], items[b]);
        });
    // No order is checked afterwards, since random answers define none; the call must return and
    // keep within its range.
    sorter.QuickSort(10, 150);
}

}  // namespace
}  // namespace codrovan
