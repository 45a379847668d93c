/*
 * Drives BinarySearcher with callbacks that compare the item at an index with the target, and
 * checks both the answers and the probes made.
 */
#include <gtest/gtest.h>

#include "vbruntime/BinarySearcher.h"

namespace codrovan {
namespace {

TEST(BinarySearcher, FindsEveryItemAndReportsMissingOnes) {
    for (int n = 0; n <= 70; ++n) {
        // Indexes run from 1, so slot 0 stays unused and a result of 0 can mean "not found".
        std::vector<int> items(n + 1);
        for (int i = 1; i <= n; ++i) items[i] = i * 10;
        // Multiples of ten up to n * 10 are hits; the other targets fall between or beyond the
        // items.
        for (int target = 5; target <= n * 10 + 15; target += 5) {
            int probes = 0;
            BinarySearcher searcher([&](std::int32_t index) {
                ++probes;
                EXPECT_GE(index, 1);
                EXPECT_LE(index, n);
                return items[index] < target ? -1 : (items[index] > target ? 1 : 0);
            });
            const std::int32_t found = searcher.BinarySearch(n);
            const bool present = target % 10 == 0 && target / 10 >= 1 && target / 10 <= n;
            EXPECT_EQ(found, present ? target / 10 : 0) << n << " " << target;
            EXPECT_LE(probes, 8);
        }
    }
}

TEST(BinarySearcher, ProbesFromTheLargestPowerOfTwo) {
    std::vector<std::int32_t> probes;
    BinarySearcher searcher([&](std::int32_t index) {
        probes.push_back(index);
        return index < 11 ? -1 : (index > 11 ? 1 : 0);
    });
    EXPECT_EQ(searcher.BinarySearch(12), 11);
    // 8 is too low, 8 + 4 = 12 too high, 12 - 2 = 10 too low, and 10 + 1 = 11 matches.
    EXPECT_EQ(probes, (std::vector<std::int32_t>{8, 12, 10, 11}));
}

}  // namespace
}  // namespace codrovan
