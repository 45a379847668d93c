#include "tallyscope/charts/MetricChart.h"

namespace codrovan {

namespace MetricChart {

std::unique_ptr<QuilChart> CreateDistributionChart(int32_t FormatCode, const std::u16string& Title,
                                                   const std::u16string& FooterText,
                                                   std::shared_ptr<CStats> Stats,
                                                   std::shared_ptr<CStats> CompareStats,
                                                   QuilChartEnvironment environment) {
    auto chart = std::make_unique<QuilChart>(std::move(environment));
    QuilChart::SeriesArray series{nullptr, std::move(Stats)};
    if (CompareStats) {
        series.push_back(std::move(CompareStats));
    } else {
        // A single series is drawn light, the colours of a comparison stay apart.
        chart->SetSeriesColor(1, 128 | 172 << 8 | 245 << 16);
    }
    chart->SetChartType(2);
    chart->SetData(static_cast<int16_t>(series.size() - 1), series);
    // The value axis shows the shares in percent, the horizontal axis the metric's own values.
    SetChartNumberFormat(*chart, 3, FormatCode);
    chart->Title = Title;
    chart->FooterText = FooterText;
    chart->Draw(false);
    return chart;
}

void SetChartNumberFormat(QuilChart& Chart, int32_t YFormatCode, int32_t XFormatCode) {
    Chart.SetNumberFormat(ChartNumberFormat(YFormatCode), ChartNumberFormat(XFormatCode));
}

int32_t ChartNumberFormat(int32_t FormatCode) {
    switch (FormatCode) {
        case 3:
        case 4:
        case 5:
            return 1;
        case 9:
            return 2;
        default:
            return 0;
    }
}

}  // namespace MetricChart

}  // namespace codrovan
