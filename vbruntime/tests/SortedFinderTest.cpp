/*
 * Checks a finder that sorts index numbers through a comparison callback and leaves the items
 * where they are. Lookups then take a second kind of callback, which compares one item with the
 * wanted value and must order items the same way as the sort did. Results are either item indexes
 * or positions in the sorted order, and both count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "vbruntime/SortedFinder.h"

namespace codrovan {
namespace {

TEST(SortedFinder, SortsIndexesWithoutMovingItemsAndFindsEveryEqualItem) {
    // The first entry only fills index 0, so that the sorted indexes run from 1 to 7.
    const std::vector<std::string> items = {"", "pear", "apple", "fig", "apple", "kiwi", "apple", "date"};
    SortedFinder finder([&](std::int32_t a, std::int32_t b) { return items[a].compare(items[b]); });
    finder.Sort(1, 7);
    ASSERT_EQ(finder.Count(), 7);
    std::vector<std::string> sorted;
    for (int p = 1; p <= 7; ++p) sorted.push_back(items[finder.GetIndex(p)]);
    EXPECT_EQ(sorted, (std::vector<std::string>{"apple", "apple", "apple", "date", "fig", "kiwi", "pear"}));
    // Positions outside 1 to Count give 0, which cannot be a real index here because the sort
    // started at 1.
    EXPECT_EQ(finder.GetIndex(0), 0);
    EXPECT_EQ(finder.GetIndex(8), 0);

    auto target = [&](const std::string& t) {
        // The wanted text is captured by copy, so the callback does not depend on the lifetime of
        // the argument t refers to.
        return [&items, t](std::int32_t i) { return items[i].compare(t); };
    };
    auto apples = finder.FindAll(target("apple"));
    // The order among equal items is not part of the check, so the indexes are sorted before they
    // are compared.
    std::sort(apples.begin(), apples.end());
    EXPECT_EQ(apples, (std::vector<std::int32_t>{2, 4, 6}));
    EXPECT_EQ(finder.FindAll(target("kiwi")), (std::vector<std::int32_t>{5}));
    EXPECT_TRUE(finder.FindAll(target("banana")).empty());
    EXPECT_TRUE(finder.FindAll(target("zzz")).empty());
    std::int32_t first = 0, last = 0;
    // FindRange reports sorted positions, both ends included: the three apples stand at 1 to 3,
    // though their item indexes are 2, 4 and 6.
    ASSERT_TRUE(finder.FindRange(target("apple"), first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
}

TEST(SortedFinder, EmptyAndPartialRanges) {
    const std::vector<int> items = {0, 5, 3, 9, 1};
    SortedFinder finder([&](std::int32_t a, std::int32_t b) { return items[a] - items[b]; });
    finder.Sort(3, 2);
    EXPECT_EQ(finder.Count(), 0);
    // This callback calls every item equal, so an empty result shows that no item is left to match
    // after the reversed range.
    EXPECT_TRUE(finder.FindAll([](std::int32_t) { return 0; }).empty());
    // A new Sort replaces the old range. Items 2 to 4 hold 3, 9 and 1, so the index order is 4, 2,
    // 3.
    finder.Sort(2, 4);
    EXPECT_EQ(finder.GetIndex(1), 4);
    EXPECT_EQ(finder.GetIndex(2), 2);
    EXPECT_EQ(finder.GetIndex(3), 3);
}

}  // namespace
}  // namespace codrovan
