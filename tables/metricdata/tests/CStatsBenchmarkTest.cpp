// Speed of a large series: adding, statistics, median and quantiles by selection, and the sort
// index, over values in random order, ascending, descending, equal and of few distinct values.
// Prints the seconds of each step; run it from a Release build to see real figures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

#include "tables/metricdata/CStats.h"

namespace codrovan {
namespace {

TEST(CStatsBenchmark, AMillionValues) {
#ifdef NDEBUG
    constexpr int32_t kValues = 1000000;
#else
    // Unoptimised and sanitised builds run a twentieth of it.
    constexpr int32_t kValues = 50000;
#endif
    std::mt19937 random(1);
    struct Shape {
        const char* name;
        double (*value)(int32_t i, std::mt19937& random);
    };
    const Shape shapes[] = {
        {"random",
         [](int32_t, std::mt19937& r) { return std::uniform_real_distribution<double>(0, 1e6)(r); }},
        {"ascending", [](int32_t i, std::mt19937&) { return static_cast<double>(i); }},
        {"descending", [](int32_t i, std::mt19937&) { return static_cast<double>(-i); }},
        {"equal", [](int32_t, std::mt19937&) { return 7.0; }},
        {"few values", [](int32_t i, std::mt19937&) { return static_cast<double>(i % 5); }},
    };
    for (const Shape& shape : shapes) {
        std::vector<double> input(kValues);
        for (int32_t i = 0; i < kValues; ++i) input[static_cast<size_t>(i)] = shape.value(i, random);
        using Clock = std::chrono::steady_clock;
        auto seconds = [](Clock::time_point since) {
            return std::chrono::duration<double>(Clock::now() - since).count();
        };

        CStats s;
        auto start = Clock::now();
        for (double v : input) s.AddValue(v);
        const double add = seconds(start);
        start = Clock::now();
        s.CalcStats();
        const double stats = seconds(start);
        start = Clock::now();
        const double median = s.Median();
        const double medianSeconds = seconds(start);
        start = Clock::now();
        const double q5 = s.Q5(), q95 = s.Q95();
        const double quantiles = seconds(start);

        // Selection left the series as it was: insertion order intact, no sort index built (a
        // value added now still enters the ascending order).
        for (int32_t i = 1; i <= kValues; i += 997)
            ASSERT_EQ(s.ValueAtIndex(i), input[static_cast<size_t>(i - 1)]);
        s.AddValue(-1e9);
        start = Clock::now();
        s.Sort(CStats::kOrderAscending);
        const double sort = seconds(start);
        ASSERT_EQ(s.ValueAtIndex(1), -1e9);
        for (int32_t i = 2; i <= kValues; i += 997) ASSERT_LE(s.ValueAtIndex(i), s.ValueAtIndex(i + 1));
        EXPECT_LE(q5, median);
        EXPECT_LE(median, q95);
        std::printf(
            "[ CStats   ] %d values %-10s: AddValue %.3f s, CalcStats %.3f s, Median %.3f s, "
            "Q5+Q95 %.3f s, Sort(1) %.3f s\n",
            kValues, shape.name, add, stats, medianSeconds, quantiles, sort);
    }
}

}  // namespace
}  // namespace codrovan
