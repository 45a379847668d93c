/*
 * Checks CStats in three ways: a table of small series with worked results, random series compared
 * with std::sort, and binary saving and loading through streams and fixture files. Series fills an
 * object and Read copies it back, so a table case comes down to comparing two vectors of doubles.
 * Positions count from 1. Sort changes what ValueAtIndex reads, while ValueAtPosition picks by
 * rank without reordering. The statistics in the table are read after CalcStats or CalcStatsQuick,
 * since adding values does not refresh them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "tables/metricdata/CStats.h"

namespace codrovan {
namespace {

// Adds without calling Init, so the series keeps the room it gets by default. Cases built on
// Operate and OperateConstant depend on that room, because it decides how many values the result
// has.
CStats Series(std::initializer_list<double> values) {
    CStats s;
    for (double v : values) s.AddValue(v);
    return s;
}

// The values of a series in its current order, positions 1 to n.
std::vector<double> Read(const CStats& s, int32_t n) {
    std::vector<double> out;
    // A position without a value reads 0, so n may go beyond the values and show what stands
    // behind them.
    for (int32_t i = 1; i <= n; ++i) out.push_back(s.ValueAtIndex(i));
    return out;
}

// Results of different kinds, such as counts, flags and values, are put into one vector in the
// order of the calls; expected has to follow the same order. The series is built when actual is
// called, so a failure in it is reported under the name of its case.
struct Case {
    const char* what;
    std::function<std::vector<double>()> actual;
    std::vector<double> expected;
};

TEST(CStatsTest, Cases) {
    const Case cases[] = {
        {"three values without Init leave room for six: Operate gives six values, the last from 0",
         [] {
             // The three unused places on the left take part as 0: 1 + 10, 2 + 20 and 3 + 30, then
             // 0 + 40, 0 + 50 and 0 + 60.
             CStats s = Series({1, 2, 3});
             CStats sum = s.Operate(CStats::kAdd, Series({10, 20, 30, 40, 50, 60}));
             std::vector<double> out = Read(sum, sum.Count());
             out.push_back(sum.Count());
             return out;
         },
         {11, 22, 33, 40, 50, 60, 6}},
        {"OperateConstant gives six values too",
         [] {
             // Unused places count as 0 here as well, so the last three results are 0 - 1 = -1.
             CStats sum = Series({1, 2, 3}).OperateConstant(CStats::kSubtract, 1);
             std::vector<double> out = Read(sum, sum.Count());
             out.push_back(sum.Count());
             return out;
         },
         {0, 1, 2, -1, -1, -1, 6}},
        {"every operation code; an unknown one adds nothing",
         [] {
             // Init(2, false) limits the room to two, which keeps each result at two values
             // instead of six.
             CStats s;
             s.Init(2, false);
             s.AddValue(2);
             s.AddValue(-3);
             CStats o = Series({4, 0});
             std::vector<double> out;
             // Each code yields a count, then the values for the pairs (2, 4) and (-3, 0): 0 adds
             // (6, -3), 1 multiplies (8, -0), 2 divides (0.5, and 0 for -3 / 0), 3 subtracts (-2,
             // -3), 4 raises to a power (16, 1). Code 5 leaves the result empty, so just its count
             // 0 is added.
             for (int32_t op : {0, 1, 2, 3, 4, 5}) {
                 CStats r = s.Operate(op, o);
                 out.push_back(r.Count());
                 for (double v : Read(r, r.Count())) out.push_back(v);
             }
             return out;
         },
         {2, 6, -3, 2, 8, -0.0, 2, 0.5, 0, 2, -2, -3, 2, 16, 1, 0}},
        {"OperateConstant(2, 0) stores 0 for every position",
         [] {
             CStats r = Series({1, -2, 3}).OperateConstant(CStats::kDivide, 0);
             return Read(r, r.Count());
         },
         {0, 0, 0, 0, 0, 0}},
        {"CalcStatsQuick of an empty series: Sum, Min, Max, Mean, StdDev 0",
         [] {
             // Without values a mean would divide by a count of 0 and give NaN, which EXPECT_NEAR
             // rejects; the case pins the result to 0 instead.
             CStats s;
             s.CalcStatsQuick();
             return std::vector<double>{s.Sum(), s.Min(), s.Max(), s.Mean(), s.StdDev(), s.Median()};
         },
         {0, 0, 0, 0, 0, 0}},
        {"1, 2, 3, 4: StdDev, Median, Q1, Q3",
         [] {
             // The squared distances from 2.5 add up to 5, and 5 / 4 = 1.25: StdDev divides by n,
             // not by n - 1. The median is the average of 2 and 3, but Q1 and Q3 are values of the
             // series, here the first and the last.
             CStats s = Series({4, 1, 3, 2});
             s.CalcStats();
             return std::vector<double>{s.StdDev(), s.Median(), s.Q1(), s.Q3(), s.Mean(), s.Skew()};
         },
         {std::sqrt(1.25), 2.5, 1, 4, 2.5, 0}},
        {"skew and excess kurtosis",
         [] {
             // With mean 2 the distances are -1, -1, -1 and 3. The averaged powers are 12 / 4 = 3,
             // 24 / 4 = 6 and 84 / 4 = 21, so the skew is 6 / 3^1.5 = 2 / sqrt(3) and the kurtosis
             // 21 / 9 - 3.
             CStats s = Series({1, 1, 1, 5});
             s.CalcStats();
             return std::vector<double>{s.Skew(), s.Kurtosis()};
         },
         {2 / std::sqrt(3.0), 7.0 / 3 - 3}},
        {"nine values: the fences are Min and Max",
         [] {
             // -50 and 100 lie far from the rest, so fences drawn from the quartiles would leave
             // them outside. With nine values that step is not taken; the next case has ten and
             // takes it.
             CStats s = Series({-50, 1, 2, 3, 4, 5, 6, 7, 100});
             s.CalcStatsQuick();
             return std::vector<double>{s.OutlierLowerTail(), s.OutlierUpperTail(),
                                        s.ExtremeOutlierLowerTail(), s.ExtremeOutlierUpperTail()};
         },
         {-50, 100, -50, 100}},
        {"ten values: the fences come from the quartiles (3 and 8), clipped to Min and Max",
         [] {
             // The quartile distance is 8 - 3 = 5. The inner fences lie 1.5 times that away, 3 -
             // 7.5 = -4.5 and 8 + 7.5 = 15.5, the extreme ones three times, 3 - 15 = -12 and 8 +
             // 15 = 23. Both upper fences exceed the largest value and become 10.
             CStats s = Series({-50, 1, 3, 4, 5, 6, 7, 8, 9, 10});
             s.CalcStatsQuick();
             return std::vector<double>{s.Q1(),
                                        s.Q3(),
                                        s.OutlierLowerTail(),
                                        s.OutlierUpperTail(),
                                        s.ExtremeOutlierLowerTail(),
                                        s.ExtremeOutlierUpperTail()};
         },
         {3, 8, -4.5, 10, -12, 10}},
        {"Q5 and Q95 of 1 to 41: positions 3 and 39",
         [] {
             CStats s;
             // Added from largest to smallest, so a quantile read by insertion position would show
             // up: position 3 as added holds 39, not 3.
             for (int v = 41; v >= 1; --v) s.AddValue(v);
             s.CalcStatsQuick();
             return std::vector<double>{s.Q5(), s.Q95(), s.Median()};
         },
         {3, 39, 21}},
        {"equal values: StdDev, Skew, Kurtosis 0, and the value at every position",
         [] {
             // Skew and kurtosis divide by powers of the spread, which is 0 here, so they need a
             // result of their own. 0.1 has no exact binary form, so rounding in the sums must not
             // turn into a visible spread either.
             CStats s = Series({0.1, 0.1, 0.1, 0.1, 0.1});
             s.CalcStats();
             std::vector<double> out{s.StdDev(), s.Skew(), s.Kurtosis()};
             for (int32_t i = 1; i <= 5; ++i) out.push_back(s.ValueAtPosition(i));
             return out;
         },
         {0, 0, 0, 0.1, 0.1, 0.1, 0.1, 0.1}},
        {"the median stays cached while values are added, until CalcStatsQuick",
         [] {
             CStats s = Series({1, 2, 3});
             s.CalcStatsQuick();
             std::vector<double> out{s.Median()};
             // The second reading still gives 2, the median of 1, 2, 3. Only the next
             // CalcStatsQuick takes in 100 and 200 and moves it to 3.
             s.AddValue(100);
             s.AddValue(200);
             out.push_back(s.Median());
             s.CalcStatsQuick();
             out.push_back(s.Median());
             return out;
         },
         {2, 2, 3}},
        {"values added after Sort(1) are not in the sorted order: index 4 reads 0",
         [] {
             CStats s = Series({30, 10, 20});
             s.Sort(CStats::kOrderAscending);
             // The 5 is added while the ascending order is in force. Changing to the descending
             // order does not pick it up either: index 4 reads 0 both times, and index 1 then maps
             // back to 1, where 30 was added.
             s.AddValue(5);
             std::vector<double> out = Read(s, 4);
             s.Sort(CStats::kOrderDescending);
             for (double v : Read(s, 4)) out.push_back(v);
             out.push_back(s.GetOriginalIndex(1));
             return out;
         },
         {10, 20, 30, 0, 30, 20, 10, 0, 1}},
        {"Sort returns the previous order, so Sort(old) restores it",
         [] {
             CStats s = Series({3, 1, 2});
             // The returned codes are 0 for as added, 1 for ascending and -1 for descending. The
             // unknown order 7 still returns the previous one, 0, but afterwards index 1 reads 0
             // instead of 3.
             std::vector<double> out{static_cast<double>(s.Sort(CStats::kOrderDescending))};
             out.push_back(s.Sort(CStats::kOrderAscending));
             out.push_back(s.Sort(-1));
             out.push_back(s.Sort(CStats::kSortAsAdded));
             out.push_back(s.ValueAtIndex(1));
             out.push_back(s.Sort(7));
             out.push_back(s.ValueAtIndex(1));
             return out;
         },
         {0, -1, 1, -1, 3, 0, 0}},
        {"Mode of 1, 2, 2, 3, 3 holds 2 and 3; of an empty series nothing",
         [] {
             // 2 and 3 both occur twice, so both are modes, and they come out in ascending order
             // although 3 was added first.
             CStats m = Series({3, 2, 1, 3, 2}).Mode();
             std::vector<double> out = Read(m, m.Count());
             out.push_back(CStats().Mode().Count());
             out.push_back(Series({4, 7, 4}).Mode().Count());
             return out;
         },
         {2, 3, 0, 1}},
        {"CalcHistogram(4) of one value gives it five times",
         [] {
             // Four bins have five bounds, and with a single value each of them falls on it.
             CStats s = Series({7.5});
             s.CalcStatsQuick();
             return s.CalcHistogram(4);
         },
         {7.5, 7.5, 7.5, 7.5, 7.5}},
        {"CalcHistogram(4) of 1 to 9: Min and the values at positions 3, 5, 7, 9",
         [] {
             // The result has one entry more than there are bins. Bound k stands at position 1 + k
             // * (n - 1) / bins, here 1 + 2k, which needs no rounding.
             CStats s = Series({9, 8, 7, 6, 5, 4, 3, 2, 1});
             s.CalcStatsQuick();
             return s.CalcHistogram(4);
         },
         {1, 3, 5, 7, 9}},
        {"CalcHistogram(4) of 1 to 4: positions 1.75, 2.5 and 3.25 round to 2, 2 (half to even), 3",
         [] {
             CStats s = Series({1, 2, 3, 4});
             s.CalcStatsQuick();
             return s.CalcHistogram(4);
         },
         {1, 2, 2, 3, 4}},
        {"CalcHistogram3: half-open bins, the last one closed at Max; below the first not counted",
         [] {
             CStats s = Series({-1, 0, 0.5, 1, 2, 3, 3});
             s.CalcStatsQuick();
             // The bins are 0 to below 1 with 0 and 0.5, 1 to below 2 with 1, and 2 up to Max with
             // 2, 3 and 3. Their sum is 6 of 7 values, because -1 lies below the first limit.
             // Without limits there are no bins.
             const std::vector<double> limits{0, 1, 2};
             CStats h = s.CalcHistogram3(limits);
             std::vector<double> out = Read(h, h.Count());
             out.push_back(h.Sum());
             out.push_back(s.CalcHistogram3({}).Count());
             return out;
         },
         {2, 1, 3, 6, 0}},
        {"CalcHistogram2: blocks of 0.1 from 0 with exact bounds, the tail above Q50 merged",
         [] {
             CStats s;
             // As doubles, 3 * 0.1 is slightly more than 0.3, so a bound computed that way would
             // push 0.3 into the block before. Expected are single values in the first four blocks
             // and the six from 0.4 to 0.9 merged in the last. Entries are shares of the count and
             // add up to 1.
             for (int i = 0; i < 10; ++i) s.AddValue(i / 10.0);
             s.CalcStatsQuick();
             CStats h = s.CalcHistogram2(0, 0.1, 0.5f, 2);
             std::vector<double> out = Read(h, h.Count());
             out.push_back(h.Sum());
             return out;
         },
         {0.1, 0.1, 0.1, 0.1, 0.6, 1}},
        {"CalcHistogram2 with at least 8 blocks, and with a block size of 0",
         [] {
             CStats s = Series({1, 1, 2, 10});
             s.CalcStatsQuick();
             // The minimum of eight blocks keeps the tail from being merged early: 1 and 1 give
             // 0.5 in the second block, 2 gives 0.25 in the third. The value 10 lies beyond eight
             // blocks of size 1 and is counted in the last.
             CStats h = s.CalcHistogram2(0, 1, 0.5f, 8);
             std::vector<double> out = Read(h, h.Count());
             // A block size of 0 cannot divide the range, and the result is a single block holding
             // the whole share, 1.
             CStats z = s.CalcHistogram2(0, 0, 0.5f, 1);
             out.push_back(z.Count());
             out.push_back(z.ValueAtIndex(1));
             return out;
         },
         {0, 0.5, 0.25, 0, 0, 0, 0, 0.25, 1, 1}},
        {"Regression: y = 1 + 2x exactly",
         [] {
             CStats x = Series({1, 2, 3, 4});
             CStats y = Series({3, 5, 7, 9});
             // Both series get their statistics computed before Regression, as in the other
             // regression cases. The outputs are the intercept, the slope, the correlation and the
             // number of pairs.
             x.CalcStatsQuick();
             y.CalcStatsQuick();
             double a, b, r;
             int32_t n;
             const bool ok = x.Regression(y, a, b, r, n);
             return std::vector<double>{static_cast<double>(ok), a, b, r, static_cast<double>(n)};
         },
         {1, 1, 2, 1, 4}},
        {"Regression with 2 pairs, and with all x equal: False, A = B = r = 0",
         [] {
             std::vector<double> out;
             // Elements of an initializer list are const, so the pairs are bound by value and each
             // round works on copies. The first pair has too few points, the second no spread in x
             // and therefore no slope.
             for (auto [x, y] : {std::pair{Series({1, 2}), Series({2, 4})},
                                 std::pair{Series({5, 5, 5, 5}), Series({1, 2, 3, 4})}}) {
                 x.CalcStatsQuick();
                 y.CalcStatsQuick();
                 // Starting at 9 shows that a failed Regression still writes a, b and r as 0
                 // instead of leaving them alone.
                 double a = 9, b = 9, r = 9;
                 int32_t n = 9;
                 const bool ok = x.Regression(y, a, b, r, n);
                 out.insert(out.end(), {static_cast<double>(ok), a, b, r});
             }
             return out;
         },
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"Regression keeps the orders and pairs only the positions both define",
         [] {
             CStats x, y;
             x.Init(6, true);
             y.Init(6, true);
             // x lacks position 3 and y lacks position 5, which leaves 1, 2, 4 and 6: four pairs.
             // At position 6 y is 13, not 12.
             for (int p : {1, 2, 4, 5, 6}) x.AddValueIndex(p, p);
             for (int p : {1, 2, 3, 4, 6}) y.AddValueIndex(2 * p + (p == 6), p);
             x.CalcStatsQuick();
             y.CalcStatsQuick();
             x.Sort(CStats::kOrderDescending);
             double a, b, r;
             int32_t n;
             x.Regression(y, a, b, r, n);
             // Sort returns the order in force before the call, which reveals what Regression left
             // behind: x is still descending (-1) and y still in its defined order (2).
             return std::vector<double>{static_cast<double>(n), static_cast<double>(x.Sort(0)),
                                        static_cast<double>(y.Sort(0))};
         },
         {4, -1, 2}},
        {"ValueCount and the range counts",
         [] {
             CStats s = Series({1, 2, 2, 3, 3.5, 4});
             // ValueCountRange includes both ends and finds 2, 2, 3, 3.5 and 4; the open form
             // drops the 4. ValueCount(2, 3) gives 4 as well, more than the three values 2, 2 and
             // 3 of the closed range from 2 to 3.
             return std::vector<double>{static_cast<double>(s.ValueCount(2)),
                                        static_cast<double>(s.ValueCount(2, 3)),
                                        static_cast<double>(s.ValueCountRange(2, 4)),
                                        static_cast<double>(s.ValueCountRangeOpenMax(2, 4))};
         },
         {2, 4, 5, 4}},
        {"Clone by every filter; an unknown filter keeps nothing",
         [] {
             CStats s = Series({3, 1, 2, 2});
             std::vector<double> out;
             // Measured against 2, filter 0 keeps smaller values (1), 1 smaller or equal ones (1,
             // 2, 2), 2 larger ones (3) and 3 the whole series. The kept values stay in the order
             // they were added.
             for (int32_t mode : {0, 1, 2, 3, 4}) {
                 CStats c = s.Clone(mode, 2);
                 out.push_back(c.Count());
                 for (double v : Read(c, c.Count())) out.push_back(v);
             }
             return out;
         },
         {1, 1, 3, 1, 2, 2, 1, 3, 4, 3, 1, 2, 2, 0}},
        {"ValueAtPosition outside 1 to Count: the largest above, 0 below when the smallest repeats",
         [] {
             CStats s = Series({4, 1, 1, 9});
             return std::vector<double>{s.ValueAtPosition(5), s.ValueAtPosition(0),
                                        CStats().ValueAtPosition(1), Series({6}).ValueAtPosition(3)};
         },
         {9, 0, 0, 6}},
        {"a defined order: empty positions read 0, come first in the ascending order and map back",
         [] {
             CStats s;
             s.Init(4, true);
             s.AddValueIndex(30, 1);
             s.AddValueIndex(10, 3);
             s.AddValueIndex(20, 4);
             std::vector<double> out = Read(s, 4);
             double v = -1;
             // ValueAtIndex gives 0 both for a stored 0 and for an empty position; the returned
             // flag tells them apart. Position 2 is empty and gives false, position 3 gives true
             // and sets v to 10.
             out.push_back(s.ValueAtIndexDefined(2, v));
             out.push_back(s.ValueAtIndexDefined(3, v));
             out.push_back(v);
             s.Sort(CStats::kOrderAscending);
             for (double x : Read(s, 4)) out.push_back(x);
             for (int32_t i = 1; i <= 4; ++i) out.push_back(s.GetOriginalIndex(i));
             return out;
         },
         {30, 0, 10, 20, 0, 1, 10, 0, 10, 20, 30, 2, 3, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> actual = c.actual();
        // Sizes are compared first, so the loop below cannot read past the end of expected. A
        // mismatch here ends the whole test, while a wrong value lets the remaining cases run.
        ASSERT_EQ(actual.size(), c.expected.size());
        for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], c.expected[i], 1e-12) << "at " << i;
    }
}

// Random series with many repeated values, in insertion order and in a defined order with gaps.
TEST(CStatsTest, OrdersAndSelectionOverRandomSeries) {
    // A fixed seed repeats the same series on each run. The distributions are not specified bit by
    // bit, though, so another standard library may produce different ones.
    std::mt19937 random(20261217);
    for (int round = 0; round < 5000; ++round) {
        const bool defined = round % 2 == 1;
        // Multiples of 100 are even, so the long series are in insertion order; defined ones have
        // at most 25 values.
        const int32_t n = std::uniform_int_distribution<int32_t>(0, round % 100 == 0 ? 300 : 25)(random);
        const int32_t spread = std::uniform_int_distribution<int32_t>(1, 12)(random);
        std::vector<double> added;
        std::vector<int32_t> positions;
        CStats s;
        // Positions advance by 1 or 2 and thus end at 2 * n at most. The extra place leaves at
        // least one gap and keeps the room above 0 when n is 0.
        if (defined) s.Init(2 * n + 1, true);
        int32_t position = 0;
        for (int32_t k = 0; k < n; ++k) {
            // Halves are exact as doubles, which is why this test can compare with ASSERT_EQ. A
            // spread of 1 allows just -0.5, 0 and 0.5, so most values repeat.
            const double v = std::uniform_int_distribution<int32_t>(-spread, spread)(random) / 2.0;
            added.push_back(v);
            if (defined) {
                position += std::uniform_int_distribution<int32_t>(1, 2)(random);
                positions.push_back(position);
                s.AddValueIndex(v, position);
            } else {
                s.AddValue(v);
            }
        }
        std::vector<double> sorted = added;
        std::sort(sorted.begin(), sorted.end());
        SCOPED_TRACE(round);

        // Read before any Sort, so ValueAtPosition has to find each rank in the unsorted series.
        for (int32_t i = 1; i <= n; ++i) ASSERT_EQ(s.ValueAtPosition(i), sorted[static_cast<size_t>(i - 1)]);
        s.Sort(CStats::kSortAsAdded);
        ASSERT_EQ(Read(s, n), added);  // selection reordered nothing

        s.Sort(CStats::kOrderAscending);
        // A defined-order series lists its empty positions first.
        const int32_t empty = defined ? 2 * n + 1 - n : 0;
        for (int32_t i = 1; i <= empty; ++i) {
            const int32_t p = s.GetOriginalIndex(i);
            // An empty entry must map back to a position inside the series that was not filled; a
            // wrong mapping could otherwise hide behind the value 0.
            ASSERT_TRUE(p >= 1 && std::find(positions.begin(), positions.end(), p) == positions.end()) << p;
            ASSERT_EQ(s.ValueAtIndex(i), 0);
        }
        for (int32_t i = 1; i <= n; ++i) {
            ASSERT_EQ(s.ValueAtIndex(empty + i), sorted[static_cast<size_t>(i - 1)]);
            // Equal values may come in either order, so no particular origin is expected, just one
            // that holds the same value. In a defined order the origin is a position and is looked
            // up to get the insertion number.
            const int32_t original = s.GetOriginalIndex(empty + i);
            const size_t insertion =
                defined ? static_cast<size_t>(std::find(positions.begin(), positions.end(), original) -
                                              positions.begin())
                        : static_cast<size_t>(original - 1);
            // Has to come before the access below: an unknown position gives n, and an origin of 0
            // wraps to a huge number.
            ASSERT_LT(insertion, added.size());
            ASSERT_EQ(added[insertion], s.ValueAtIndex(empty + i));
        }
        s.Sort(CStats::kOrderDescending);
        // No offset for the empty positions is needed here, since in descending order they come
        // after the values.
        for (int32_t i = 1; i <= n; ++i) ASSERT_EQ(s.ValueAtIndex(i), sorted[static_cast<size_t>(n - i)]);
        s.Sort(0);
        // The first Sort(0) goes back to the base order and the second reports it: the defined
        // order if Init asked for one, otherwise the order of adding.
        ASSERT_EQ(s.Sort(0), defined ? CStats::kOrderDefined : CStats::kOrderAsAdded);
        if (defined) {
            for (int32_t k = 0; k < n; ++k)
                ASSERT_EQ(s.ValueAtIndex(positions[static_cast<size_t>(k)]), added[static_cast<size_t>(k)]);
        }
    }
}

std::string FixturePath(const char* name) {
    return std::string(CODROVAN_FIXTURES) + "/" + name;
}

std::string FileBytes(const char* name) {
    // Binary mode keeps line-end bytes unchanged. A file that cannot be opened gives an empty
    // string.
    std::ifstream in(FixturePath(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CStatsTest, SaveWritesEveryPositionAsLittleEndianDoubles) {
    // 1e300 and 5e-324, the smallest positive double, would be lost in a detour through float or
    // short decimal text. The text written beforehand shows that Save continues at the current
    // position.
    CStats s = Series({1.5, -2.25, 1e300, 5e-324});
    std::ostringstream out;
    out << "head";
    ASSERT_TRUE(s.Save(out));
    EXPECT_EQ(out.str(), "head" + FileBytes("doubles.bin"));

    std::ostringstream empty;
    EXPECT_TRUE(CStats().Save(empty));
    EXPECT_EQ(empty.str(), "");
}

// A file that takes a few bytes and then fails, as a full disk does.
class FailingBuffer : public std::streambuf {
  public:
    explicit FailingBuffer(int room) : room_(room) {}

  protected:
    // The buffer has no put area, so each character arrives here. Returning eof makes the stream
    // set its bad state.
    int_type overflow(int_type c) override { return room_-- > 0 ? c : traits_type::eof(); }

  private:
    int room_;
};

TEST(CStatsTest, SaveFailsWhenTheFileFails) {
    // Twelve bytes hold the first double and half of the second, so writing breaks off in the
    // middle of a value.
    FailingBuffer full(12);
    std::ostream file(&full);
    EXPECT_FALSE(Series({1, 2}).Save(file));
    // A stream without a buffer is in the bad state from the start.
    std::ostream closed(nullptr);
    EXPECT_FALSE(Series({1}).Save(closed));
}

TEST(CStatsTest, LoadersReadAtTheCurrentPosition) {
    using Loader = bool (CStats::*)(std::istream&, int32_t);
    struct LoadCase {
        const char* file;
        Loader load;
        // Counted in bytes, not values: 8 skips one double, 4 one long, 3 three single bytes.
        std::streamoff skip;
        int32_t count;
        std::vector<double> expected;
        std::streamoff endsAt;  // -1: at the end of the file
    };
    // The widths are 8, 4, 2 and 1 bytes. Two doubles read from byte 8 end at 8 + 2 * 8 = 24, two
    // longs from byte 4 at 12. Bytes are unsigned (128 and 255 stay positive), the other integers
    // signed. A count of 0 or below reads nothing and still succeeds.
    const LoadCase cases[] = {
        {"doubles.bin", &CStats::Load, 0, 6, {1.5, -2.25, 1e300, 5e-324, 0, 0}, -1},
        {"doubles.bin", &CStats::Load, 8, 2, {-2.25, 1e300}, 24},
        {"longs.bin", &CStats::LoadLong, 0, 6, {0, 1, -1, 2147483647, -2147483648.0, 123456}, -1},
        {"longs.bin", &CStats::LoadLong, 4, 2, {1, -1}, 12},
        {"ints.bin", &CStats::LoadInt, 0, 5, {0, -1, 32767, -32768, 1234}, -1},
        {"bytes.bin", &CStats::LoadByte, 0, 5, {0, 1, 127, 128, 255}, -1},
        {"bytes.bin", &CStats::LoadByte, 3, 4, {128, 255, 0, 0}, -1},
        // The third Double is cut after three bytes: it and everything past the end read 0.
        {"truncated.bin", &CStats::Load, 0, 5, {3.5, -7, 0, 0, 0}, -1},
        {"truncated.bin", &CStats::LoadInt, 16, 3, {static_cast<int16_t>(0x999a), 0, 0}, -1},
        {"longs.bin", &CStats::LoadLong, 0, 0, {}, 0},
        {"longs.bin", &CStats::LoadLong, 0, -3, {}, 0},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " from " + std::to_string(c.skip));
        std::ifstream file(FixturePath(c.file), std::ios::binary);
        file.seekg(c.skip);
        // The series starts filled, so values left over from before the load would be noticed.
        CStats s = Series({42, 43, 44});
        ASSERT_TRUE((s.*c.load)(file, c.count));
        EXPECT_EQ(s.Count(), static_cast<int32_t>(c.expected.size()));
        EXPECT_EQ(Read(s, s.Count() + 1), [&] {
            std::vector<double> v = c.expected;
            v.push_back(0);  // capacity = Count: nothing stands behind the values
            return v;
        }());
        s.CalcStatsQuick();
        // The stream stays usable where the values end.
        file.clear();
        const std::streamoff end =
            c.endsAt >= 0 ? c.endsAt : static_cast<std::streamoff>(FileBytes(c.file).size());
        EXPECT_EQ(static_cast<std::streamoff>(file.tellg()), end);
    }
}

TEST(CStatsTest, LoadingAgainAtTheEndGivesZerosAndAFailedFileGivesFalse) {
    std::ifstream file(FixturePath("ints.bin"), std::ios::binary);
    CStats s;
    ASSERT_TRUE(s.LoadInt(file, 5));
    // The five integers use up the file. Running out of data is not an error: the load succeeds
    // and both values are 0.
    ASSERT_TRUE(s.LoadByte(file, 2));
    EXPECT_EQ(Read(s, 2), (std::vector<double>{0, 0}));

    std::ifstream missing(FixturePath("no-such-file.bin"), std::ios::binary);
    // The stream failed on opening, before any read, and this is what makes a loader return false.
    EXPECT_FALSE(s.Load(missing, 2));
    EXPECT_FALSE(s.LoadByte(missing, 2));
}

}  // namespace
}  // namespace codrovan
