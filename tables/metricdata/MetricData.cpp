/*
 * Answers two lookups that keep no state: a binary search over a constant table of identifier
 * ranges gives a format code, and a chain of upper bounds gives a size class name.
 */
#include "tables/metricdata/MetricData.h"

#include <algorithm>
#include <array>

namespace codrovan::MetricData {

namespace {

// A single identifier has first equal to last. The search needs last to ascend through the table,
// so a new range goes in at its numeric place. The array length must match the entries, since a
// larger one leaves zero-filled ranges at the end that break the order.
struct FormatRange {
    int32_t first, last;  // inclusive
    int32_t format;
};

// The listed identifiers in ascending order; the ranges do not overlap.
constexpr std::array<FormatRange, 84> kFormats = {{
    {1000, 1000, 9}, {1001, 1001, 1}, {1002, 1002, 2}, {1008, 1011, 2}, {1012, 1014, 5}, {1015, 1015, 2},
    {1016, 1016, 3}, {1017, 1017, 7}, {1019, 1019, 1}, {1021, 1021, 9}, {1100, 1104, 1}, {1110, 1111, 5},
    {1200, 1208, 1}, {1210, 1211, 1}, {1221, 1223, 1}, {1226, 1229, 1}, {1230, 1230, 5}, {1240, 1243, 7},
    {1244, 1244, 5}, {1280, 1280, 7}, {1285, 1285, 5}, {1300, 1300, 8}, {1301, 1302, 1}, {1303, 1303, 7},
    {1320, 1320, 1}, {1321, 1321, 8}, {1325, 1326, 1}, {1330, 1330, 8}, {1340, 1340, 8}, {1400, 1406, 1},
    {1420, 1420, 6}, {1421, 1421, 7}, {1490, 1513, 6}, {1600, 1602, 1}, {1603, 1603, 8}, {1622, 1622, 5},
    {2001, 2001, 1}, {2011, 2014, 1}, {2015, 2017, 5}, {2020, 2020, 1}, {2021, 2021, 3}, {2030, 2030, 1},
    {2031, 2031, 9}, {2034, 2036, 1}, {2040, 2041, 1}, {2100, 2104, 1}, {2110, 2111, 5}, {3001, 3006, 1},
    {3010, 3010, 1}, {3011, 3011, 6}, {3012, 3012, 8}, {3013, 3013, 1}, {3015, 3018, 6}, {3020, 3020, 1},
    {3101, 3101, 1}, {3111, 3114, 1}, {3150, 3154, 1}, {3160, 3161, 5}, {3200, 3200, 1}, {3210, 3218, 1},
    {3320, 3320, 1}, {4001, 4001, 1}, {4011, 4014, 1}, {4020, 4020, 1}, {4025, 4025, 2}, {4030, 4030, 1},
    {4035, 4035, 1}, {4050, 4054, 1}, {4060, 4061, 5}, {4080, 4082, 1}, {4100, 4102, 1}, {4103, 4103, 2},
    {4120, 4122, 1}, {4140, 4143, 1}, {4160, 4160, 1}, {4161, 4162, 7}, {4180, 4180, 1}, {4200, 4201, 1},
    {5001, 5002, 1}, {5010, 5010, 1}, {5011, 5011, 8}, {5012, 5013, 1}, {5020, 5020, 1}, {5100, 5100, 1},
}};

}  // namespace

// For 1009 the search stops at 1008 to 1011 and gives 2. For 1005 it stops at the same range, but
// 1008 lies above it, so the result is 0.
int32_t GetMetricFormat(int32_t metricId) {
    // The first range that ends at or after the identifier holds it, if any does.
    const auto range = std::lower_bound(kFormats.begin(), kFormats.end(), metricId,
                                        [](const FormatRange& r, int32_t id) { return r.last < id; });
    // The end test comes first because an identifier above the last range has no entry to read.
    return range != kFormats.end() && range->first <= metricId ? range->format : 0;
}

std::u16string GetSizeClassName(int32_t lines) {
    // Zero is tested first, or it would pass as "Small". The bounds are exclusive: 50000 is
    // already "Semi-large".
    if (lines == 0) return u"Empty";
    if (lines < 10000) return u"Small";
    if (lines < 50000) return u"Medium";
    if (lines < 100000) return u"Semi-large";
    if (lines < 500000) return u"Large";
    return u"Very large";
}

}  // namespace codrovan::MetricData
