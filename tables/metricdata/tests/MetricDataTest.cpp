/*
 * Checks the format number of metric identifiers and the size class of line counts. ParseTable
 * turns the text table into ranges, which the first test spreads into a map of single identifiers
 * and compares with GetMetricFormat, at the range ends and then over a whole span. The second test
 * holds fixed examples, extreme integers included.
 */
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "tables/metricdata/MetricData.h"

namespace codrovan {
namespace {

// The format table as the metrics' documentation lists it: a code, then its identifiers.
const char* const kFormatTable[] = {
    "1: 1001, 1019, 1100-1104, 1200-1208, 1210-1211, 1221-1223, 1226-1229, 1301-1302, 1320, "
    "1325-1326, 1400-1406, 1600-1602, 2001, 2011-2014, 2020, 2030, 2034-2036, 2040-2041, 2100-2104, "
    "3001-3006, 3010, 3013, 3020, 3101, 3111-3114, 3150-3154, 3200, 3210-3218, 3320, 4001, 4011-4014, "
    "4020, 4030, 4035, 4050-4054, 4080-4082, 4100-4102, 4120-4122, 4140-4143, 4160, 4180, 4200-4201, "
    "5001-5002, 5010, 5012-5013, 5020, 5100",
    "2: 1002, 1008-1011, 1015, 4025, 4103",
    "3: 1016, 2021",
    "5: 1012-1014, 1110-1111, 1230, 1244, 1285, 1622, 2015-2017, 2110-2111, 3160-3161, 4060-4061",
    "6: 1420, 1490-1513, 3011, 3015-3018",
    "7: 1017, 1240-1243, 1280, 1303, 1421, 4161-4162",
    "8: 1300, 1321, 1330, 1340, 1603, 3012, 5011",
    "9: 1000, 1021, 2031",
};

// Both ends belong to the range; a single identifier has first equal to last.
struct Range {
    int32_t first, last, format;
};

std::vector<Range> ParseTable() {
    std::vector<Range> ranges;
    for (const char* row : kFormatTable) {
        std::istringstream in(row);
        int32_t format;
        char colon;
        in >> format >> colon;
        std::string item;
        // Skipping white space first removes the blank after each comma.
        while (std::getline(in >> std::ws, item, ',')) {
            const size_t dash = item.find('-');
            // Without a dash, find gives npos and substr returns the whole item: "1320" becomes
            // 1320 to 1320, "1100-1104" becomes 1100 to 1104.
            const int32_t first = std::stoi(item.substr(0, dash));
            const int32_t last = dash == std::string::npos ? first : std::stoi(item.substr(dash + 1));
            ranges.push_back({first, last, format});
        }
    }
    return ranges;
}

TEST(MetricDataTest, EveryRangeOfTheFormatTableAtBothEnds) {
    const std::vector<Range> ranges = ParseTable();
    // Notices an item lost in parsing or a change to the table; adding a range means raising this
    // number.
    ASSERT_EQ(ranges.size(), 84u);
    std::map<int32_t, int32_t> listed;
    for (const Range& r : ranges) {
        // emplace reports false for an identifier already present, so overlapping ranges fail here
        // rather than one format hiding the other.
        for (int32_t id = r.first; id <= r.last; ++id) ASSERT_TRUE(listed.emplace(id, r.format).second) << id;
    }
    auto expected = [&](int32_t id) {
        const auto at = listed.find(id);
        // An identifier that no row lists has format 0.
        return at == listed.end() ? 0 : at->second;
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(std::to_string(r.first) + "-" + std::to_string(r.last));
        EXPECT_EQ(MetricData::GetMetricFormat(r.first), r.format);
        EXPECT_EQ(MetricData::GetMetricFormat(r.last), r.format);
        // The neighbour of a range may belong to another one, so it is looked up and not assumed
        // to be 0: 1301-1302 has format 1, but 1303 has 7.
        EXPECT_EQ(MetricData::GetMetricFormat(r.first - 1), expected(r.first - 1));
        EXPECT_EQ(MetricData::GetMetricFormat(r.last + 1), expected(r.last + 1));
    }
    // Covers the gaps between the ranges too, and goes past 5100, the highest identifier listed.
    for (int32_t id = 0; id <= 6000; ++id) ASSERT_EQ(MetricData::GetMetricFormat(id), expected(id)) << id;
}

TEST(MetricDataTest, FormatsAndSizeClasses) {
    // 1489 and 1514 enclose the range 1490 to 1513; 5011 has a format of its own between 5010 and
    // 5012.
    const std::pair<int32_t, int32_t> formats[] = {
        {1490, 6}, {1513, 6}, {1514, 0}, {1489, 0}, {5011, 8},      {5010, 1},      {5012, 1},
        {-1, 0},   {0, 0},    {999, 0},  {5101, 0}, {INT32_MIN, 0}, {INT32_MAX, 0},
    };
    for (auto [id, format] : formats) EXPECT_EQ(MetricData::GetMetricFormat(id), format) << id;

    // Each limit is tested on both sides, such as 9999 and 10000. Only 0 is empty; negative counts
    // are small.
    const std::pair<int32_t, const char16_t*> classes[] = {
        {0, u"Empty"},         {-5, u"Small"},     {1, u"Small"},           {9999, u"Small"},
        {10000, u"Medium"},    {49999, u"Medium"}, {50000, u"Semi-large"},  {99999, u"Semi-large"},
        {100000, u"Large"},    {499999, u"Large"}, {500000, u"Very large"}, {INT32_MAX, u"Very large"},
        {INT32_MIN, u"Small"},
    };
    for (auto [lines, name] : classes) EXPECT_EQ(MetricData::GetSizeClassName(lines), name) << lines;
}

}  // namespace
}  // namespace codrovan
