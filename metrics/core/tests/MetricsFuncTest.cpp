#include "metrics/core/MetricsFunc.h"

#include <gtest/gtest.h>

namespace codrovan {
namespace {

TEST(MetricsFunc, DefaultLimitsOfEveryMetricNumber) {
    const int32_t expected[] = {0, 67, 5, 5, 50, 1000, 11, 3, 6, 0, 500, 3, 3, 0};
    for (int32_t n = 0; n < static_cast<int32_t>(std::size(expected)); ++n)
        EXPECT_EQ(MetricsFunc::GetDefaultLimit(n), expected[n]) << n;
    EXPECT_EQ(MetricsFunc::GetDefaultLimit(-1), 0);
}

}  // namespace
}  // namespace codrovan
