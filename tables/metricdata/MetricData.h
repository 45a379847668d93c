#pragma once
// What a metric identifier says about its values, and the size class of a whole system.
#include <cstdint>
#include <string>

namespace codrovan::MetricData {

// The `MetricFormat` of a metric identifier, 0 for an identifier not listed. The codes say how
// the values are shown and whether a metrics database may store them as whole numbers:
//   0 not listed (whole number or two decimals, by the value)   1, 2 count (whole number)
//   3, 4, 5 percentage   6, 8 two decimals   7 one decimal   9 date   10 significant decimals
// Codes 1, 2 and 9 are the whole-number formats.
int32_t GetMetricFormat(int32_t metricId);

// The size class of a system by its total line count: "Empty", "Small" (up to 9999, and any
// negative count), "Medium", "Semi-large", "Large" (100000 to 499999), "Very large".
std::u16string GetSizeClassName(int32_t lines);

}  // namespace codrovan::MetricData
