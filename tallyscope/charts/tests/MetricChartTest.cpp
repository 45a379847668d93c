/*
 * Checks how a metric's number format code becomes an axis format and how the distribution chart
 * is built from it. Recording() makes the chart draw on a surface that only notes its calls;
 * CreateDistributionChart returns the chart already drawn, and SurfaceOf and BoxesOf then read
 * those calls back by operation and colour. The axis formats are 0 for numbers, 1 for percentages
 * and 2 for dates.
 */
#include <gtest/gtest.h>

#include "tallyscope/charts/MetricChart.h"
#include "tallyscope/charts/tests/QuilChartInside.h"

namespace codrovan {
namespace {

// Red is the low byte: Rgb(128, 172, 245) is 0xF5AC80. Each part must lie in 0 to 255 or it spills
// into the next.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return r | g << 8 | b << 16;
}

QuilChartEnvironment Recording() {
    return {[] { return std::make_unique<RecordingDrawingSurface>(); }, nullptr, u"Tallyscope"};
}

// The cast is unchecked, so the chart must have been made with Recording().
RecordingDrawingSurface& SurfaceOf(const QuilChart& chart) {
    return *static_cast<RecordingDrawingSurface*>(chart.GetMetafile());
}

size_t BoxesOf(const QuilChart& chart, int32_t color) {
    size_t n = 0;
    for (const SurfaceCall& c : SurfaceOf(chart).Of("Box")) n += c.color == color;
    return n;
}

TEST(MetricChart, ChartNumberFormatGivesPercentagesDatesOrNumbers) {
    for (int32_t code = -2; code <= 12; ++code) {
        const int32_t expected = code >= 3 && code <= 5 ? 1 : code == 9 ? 2 : 0;
        EXPECT_EQ(MetricChart::ChartNumberFormat(code), expected) << code;
    }
    QuilChart chart;
    // The first code is for the y axis: 9 gives dates there, 4 gives percentages on the x axis.
    MetricChart::SetChartNumberFormat(chart, 9, 4);
    EXPECT_EQ(QuilChartInside::YFormat(chart), 2);
    EXPECT_EQ(QuilChartInside::XFormat(chart), 1);
}

TEST(MetricChart, TheDistributionChartIsAFrequencyHistogramInItsColours) {
    auto stats = MakeSeries({1, 2, 2, 3, 5, 8});
    auto chart = MetricChart::CreateDistributionChart(1, u"LLOC", u"Footer", stats, nullptr, Recording());
    EXPECT_EQ(chart->ChartType(), 2);
    EXPECT_EQ(chart->Title, u"LLOC");
    EXPECT_EQ(chart->FooterText, u"Footer");
    EXPECT_EQ(QuilChartInside::SeriesCount(*chart), 1);
    // Compares pointers: the chart holds the very series it was given, at index 1.
    EXPECT_EQ(QuilChartInside::Series(*chart).at(1), stats);
    EXPECT_EQ(chart->SeriesColor(1), Rgb(128, 172, 245));
    EXPECT_GT(BoxesOf(*chart, Rgb(128, 172, 245)), 0u);
    EXPECT_EQ(QuilChartInside::YFormat(*chart), 1);
    EXPECT_EQ(QuilChartInside::XFormat(*chart), 0);
    EXPECT_EQ(SurfaceOf(*chart).calls.back().op, "Ready");

    // A second series changes the colour of the first as well, so the single-series colour must
    // not appear.
    auto compared =
        MetricChart::CreateDistributionChart(1, u"LLOC", u"", stats, MakeSeries({2, 4, 6}), Recording());
    EXPECT_EQ(QuilChartInside::SeriesCount(*compared), 2);
    EXPECT_GT(BoxesOf(*compared, Rgb(84, 104, 159)), 0u);
    EXPECT_GT(BoxesOf(*compared, Rgb(138, 72, 72)), 0u);
    EXPECT_EQ(BoxesOf(*compared, Rgb(128, 172, 245)), 0u);
}

TEST(MetricChart, ADateMetricGetsADateAxisUnderAPercentageAxis) {
    auto chart = MetricChart::CreateDistributionChart(
        9, u"Date", u"", MakeSeries({43000, 43100, 43500, 44000}), nullptr, Recording());
    EXPECT_EQ(QuilChartInside::XFormat(*chart), 2);
    EXPECT_EQ(QuilChartInside::YFormat(*chart), 1);
    // The value axis labels are percentages.
    bool percent = false;
    for (const std::u16string& t : SurfaceOf(*chart).Texts())
        percent = percent || t.find(u'%') != std::u16string::npos;
    EXPECT_TRUE(percent);
    EXPECT_FALSE(SurfaceOf(*chart).Of("TextRect").empty());
}

}  // namespace
}  // namespace codrovan
