/*
 * Checks DefinedMetricList as filled from given identifiers and from a metric class, comparing its
 * entries with literal ones and with MetricDefinitions.
 */
#include <gtest/gtest.h>

#include "tallyscope/DefinedMetricList.h"
#include "tallyscope/MetricDefinitions.h"

namespace codrovan {
namespace {

TEST(DefinedMetricList, TheGivenMetricsWithTheirAbbreviationsInOrder) {
    // The 1 names no metric and drops out, while the repeated 4012 stays and the given order is
    // kept.
    const DefinedMetricList list({4012, 1009, 1, 4012});
    const std::vector<MetricListEntry> expected = {{4012, u"LLOC"}, {1009, u"LLOC"}, {4012, u"LLOC"}};
    EXPECT_EQ(list.PageMetrics(), expected);
}

TEST(DefinedMetricList, EveryDefinedMetricOfAClassByIdentifier) {
    const std::vector<MetricListEntry> procedures = DefinedMetricList::OfClass(3).PageMetrics();
    ASSERT_FALSE(procedures.empty());
    MetricDefinitions definitions;
    int32_t previous = 0;
    bool cc = false;
    for (const MetricListEntry& entry : procedures) {
        EXPECT_EQ(MetricDefinitions::GetMetricClass(entry.MetricId), 3);
        // Strictly greater, so the identifiers rise and none comes twice.
        EXPECT_GT(entry.MetricId, previous);
        EXPECT_EQ(entry.Caption, definitions.GetMetricName(entry.MetricId, 0));
        previous = entry.MetricId;
        cc = cc || entry.Caption == u"CC";
    }
    EXPECT_TRUE(cc);
    EXPECT_EQ(procedures.front(), (MetricListEntry{4001, u"LINES"})) << procedures.front().MetricId;
}

}  // namespace
}  // namespace codrovan
