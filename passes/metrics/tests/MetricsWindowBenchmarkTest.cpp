// Speed of the metrics window's sort: a million list entries with many equal values, in the
// order of the selection sort that swaps the first largest entry forward, found in n log n.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "passes/metrics/MetricsListLogic.h"

namespace codrovan {
namespace {

TEST(MetricsWindowBenchmark, SortOfAMillionEntries) {
    std::mt19937 random(61);
    for (int32_t count : {250000, 500000, 1000000}) {
        std::vector<MetricListItem> items;
        items.reserve(static_cast<size_t>(count));
        for (int32_t i = 0; i < count; ++i)
            items.push_back({i + 1, u"", static_cast<int32_t>(random() % 200)});
        const auto start = std::chrono::steady_clock::now();
        MetricsListLogic::SortItems(items);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("SortItems: %d entries: %.3f s\n", count, seconds);
        for (size_t i = 1; i < items.size(); ++i) ASSERT_GE(items[i - 1].Value, items[i].Value);
    }
}

}  // namespace
}  // namespace codrovan
