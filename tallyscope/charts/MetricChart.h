#pragma once
// Charts of metric values: the distribution chart of one metric, and the chart axis formats that
// follow the metrics' display formats.
#include <cstdint>
#include <memory>
#include <string>

#include "tallyscope/charts/QuilChart.h"

namespace codrovan {

namespace MetricChart {

// The frequency histogram of a metric's values, beside those of the same metric in a comparison
// database when CompareStats is given, drawn and ready to be taken out.
std::unique_ptr<QuilChart> CreateDistributionChart(int32_t FormatCode, const std::u16string& Title,
                                                   const std::u16string& FooterText,
                                                   std::shared_ptr<CStats> Stats,
                                                   std::shared_ptr<CStats> CompareStats,
                                                   QuilChartEnvironment environment = {});
// The chart's axis formats for two metric display formats.
void SetChartNumberFormat(QuilChart& Chart, int32_t YFormatCode, int32_t XFormatCode);
// 1 (percentage) for the percentage formats 3 to 5, 2 (date) for format 9, else 0 (number).
int32_t ChartNumberFormat(int32_t FormatCode);

}  // namespace MetricChart

}  // namespace codrovan
