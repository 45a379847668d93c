// The pies, the kiviat chart and the time series on the recording surface.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tallyscope/charts/tests/QuilChartInside.h"

namespace codrovan {
namespace {

constexpr float kFullTurn = 6.2831855f;

// A series whose values sit at given positions; the other positions hold none.
std::shared_ptr<CStats> AtPositions(int32_t size, const std::vector<std::pair<int32_t, double>>& values) {
    auto s = std::make_shared<CStats>();
    s->Init(size, true);
    for (const auto& [position, value] : values) s->AddValueIndex(value, position);
    s->CalcStats();
    return s;
}

std::unique_ptr<RecordedChart> DrawPie(const std::vector<double>& values) {
    auto r = std::make_unique<RecordedChart>();
    r->chart.SetChartType(9);
    r->chart.SetData(1, {nullptr, MakeSeries(values)});
    r->chart.Draw(false);
    return r;
}

TEST(QuilChartPie, TheSquareCanvasGivesThePlotAndTheRadius) {
    auto r = DrawPie({});
    const auto& plot = QuilChartInside::Plot(r->chart);
    EXPECT_EQ((std::vector<int32_t>{plot.left, plot.top, plot.right, plot.bottom}),
              (std::vector<int32_t>{50, -50, 1414, -1439}));
    // An empty series: the outline circle only, its centre rounded half to even.
    const auto circles = r->Last().Of("Circle");
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].at, (std::vector<double>{732, -744, 477}));
    EXPECT_FALSE(circles[0].color);
    EXPECT_EQ(circles[0].width, 4);
    EXPECT_TRUE(r->Last().Of("Pie").empty());

    // One value: a full disc in data colour 1 with its border.
    r = DrawPie({5});
    const auto disc = r->Last().Of("Circle");
    ASSERT_EQ(disc.size(), 1u);
    EXPECT_EQ(disc[0].color, r->chart.SeriesColor(1));
    EXPECT_EQ(disc[0].width, 4);
}

TEST(QuilChartPie, SlicesSkipValuesOfZeroOrLessAndTheLastEndsAtAFullTurn) {
    struct Case {
        std::vector<double> values;
        std::vector<std::pair<float, float>> slices;  // start, end
    };
    const float third = static_cast<float>(1.0 / 3 * 6.28318530717958);
    const float quarter = static_cast<float>(0.25 * 6.28318530717958);
    const Case cases[] = {
        {{1, 1, 1}, {{0, third}, {third, third + third}, {third + third, kFullTurn}}},
        {{1, 0, -1, 4}, {{0, quarter}, {quarter, kFullTurn}}},
        {{0.1, 0.2, 0.3, 0.4}, {}},
    };
    for (const Case& c : cases) {
        auto r = DrawPie(c.values);
        const auto pies = r->Last().Of("Pie");
        EXPECT_EQ(r->Last().Of("Circle").size(), 1u);
        if (c.slices.empty()) {
            // Single-precision sums of the four shares: the last still closes the circle.
            ASSERT_EQ(pies.size(), 4u);
            EXPECT_EQ(static_cast<float>(pies[3].at[4]), kFullTurn);
            for (size_t i = 1; i < 4; ++i) EXPECT_EQ(pies[i].at[3], pies[i - 1].at[4]);
            continue;
        }
        ASSERT_EQ(pies.size(), c.slices.size());
        for (size_t i = 0; i < pies.size(); ++i) {
            EXPECT_EQ(static_cast<float>(pies[i].at[3]), c.slices[i].first) << i;
            EXPECT_EQ(static_cast<float>(pies[i].at[4]), c.slices[i].second) << i;
            EXPECT_EQ(pies[i].at[2], 477);
        }
    }
    // The fourth value 4 takes data colour 4, the skipped ones leave their colours unused.
    auto r = DrawPie({1, 0, -1, 4});
    EXPECT_EQ(r->Last().Of("Pie").at(1).color, r->chart.SeriesColor(4));

    // Values that sum to 0 draw no slice and no NaN.
    r = DrawPie({1, -1});
    EXPECT_TRUE(r->Last().Of("Pie").empty());
    EXPECT_EQ(r->Last().nonFinite, 0);
    EXPECT_EQ(r->Last().calls.back().op, "Ready");
}

TEST(QuilChartPie, TheDistributionPieBinsTheValuesAndNamesTheBinsInTheLegend) {
    struct Case {
        std::vector<double> values;
        std::vector<std::u16string> labels;
        size_t slices;
    };
    std::vector<double> wide;  // 0 to 100, most of them low: the 95 % quantile is 30
    for (int i = 0; i < 40; ++i) wide.push_back(i % 31);
    wide.push_back(100);
    std::vector<double> narrow;  // 0 to 52 in steps of 2: width 10, the quantile 50
    for (int i = 0; i <= 26; ++i) narrow.push_back(2.0 * i);
    const Case cases[] = {
        {wide, {u"", u"0-9", u"10-19", u"20-29", u"30-39", u"40-100"}, 5},
        {narrow, {u"", u"0-9", u"10-19", u"20-29", u"30-39", u"40-49", u"50-59", u"60"}, 6},
    };
    for (const Case& c : cases) {
        RecordedChart r;
        r.chart.SetChartType(3);
        r.chart.SetData(1, {nullptr, MakeSeries(c.values)});
        r.chart.SetLegendData({u"", u"Values"});
        r.chart.Draw(false);
        // The bin labels stay the chart's data labels; the legend lists them.
        EXPECT_TRUE(r.chart.HasDataLabels);
        const auto pies = r.Last().Of("Pie");
        EXPECT_EQ(pies.size(), c.slices);
        std::vector<std::u16string> legend = {u""};
        for (const std::u16string& t : r.Last().Texts()) legend.push_back(t);
        EXPECT_EQ(legend, c.labels);
        const auto& colors = QuilChartInside::DataColors(r.chart);
        ASSERT_GE(colors.size(), c.labels.size());
        const auto boxes = r.Last().Of("Box");
        ASSERT_EQ(boxes.size(), c.labels.size() - 1);
        for (size_t i = 0; i < boxes.size(); ++i) EXPECT_EQ(boxes[i].color, colors[i + 1]);
    }
}

TEST(QuilChartKiviat, CaptionsSitAtTheSpokeEndsByTheirDirection) {
    RecordedChart r;
    r.chart.SetChartType(8);
    r.chart.SetDataKiviat(1, {nullptr, MakeSeries({4, 8, 0, 10})}, {u"", u"AA", u"BB", u"CC", u"DD"}, false);
    r.chart.Draw(false);
    const auto& plot = QuilChartInside::Plot(r.chart);
    const double cx = (plot.left + plot.right) / 2.0, cy = (plot.top + plot.bottom) / 2.0;
    const float radius = static_cast<float>(
        0.9 * std::min(std::fabs(double(plot.right) - plot.left), std::fabs(double(plot.bottom) - plot.top)) /
        2);
    std::vector<SurfaceCall> texts = r.Last().Of("Text");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].text, u"Max = 10");
    EXPECT_NEAR(texts[0].at[0], cx + radius, 1e-3);
    EXPECT_NEAR(texts[0].at[1], cy - radius, 1e-3);
    // Font 40: a caption is 40 wide and 40 high.
    const std::vector<std::vector<double>> expected = {
        {cx + radius, cy + 20},       // right, from its end, centred vertically
        {cx - 20, cy - radius},       // down, centred, hanging below
        {cx - radius - 40, cy + 20},  // left, ending at its end
        {cx - 20, cy + radius + 40},  // up, centred, above
    };
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i + 1].fontSize, 40);
        EXPECT_NEAR(texts[i + 1].at[0], expected[i][0], 0.05) << i;
        EXPECT_NEAR(texts[i + 1].at[1], expected[i][1], 0.05) << i;
    }
    // Six ticks per spoke, r / 25 long, then the spoke; then the polygon of four sides.
    const auto lines = r.Last().Of("Line");
    size_t ticks = 0;
    for (const SurfaceCall& l : lines)
        if (std::fabs(std::hypot(l.at[2] - l.at[0], l.at[3] - l.at[1]) - radius / 25) < 1e-2) ++ticks;
    EXPECT_EQ(ticks, 24u);
    std::vector<SurfaceCall> polygon;
    for (const SurfaceCall& l : lines)
        if (l.color == r.chart.SeriesColor(1)) polygon.push_back(l);
    ASSERT_EQ(polygon.size(), 4u);
    // Value 10 of spoke 4 on the rim, straight up; value 0 of spoke 3 at the centre.
    EXPECT_NEAR(polygon[0].at[0], cx, 1e-2);
    EXPECT_NEAR(polygon[0].at[1], cy + radius, 1e-2);
    EXPECT_NEAR(polygon[2].at[2], cx, 1e-2);
    EXPECT_NEAR(polygon[2].at[3], cy, 1e-2);
    EXPECT_NEAR(polygon[3].at[2], cx, 1e-2);
    EXPECT_NEAR(polygon[3].at[3], cy + radius, 1e-2);
}

TEST(QuilChartKiviat, SpokeCountsSetCentringAndFontAndTheRimValue) {
    struct Case {
        int32_t spokes;
        double maxValue;
        bool percentage;
        double font;
        std::u16string max;
    };
    for (const Case& c :
         {Case{5, 7, false, 40, u"Max = 7"}, Case{21, 0.5, true, 40 / std::sqrt(1.05), u"Max = 100%"},
          Case{6, 0.5, false, 40, u"Max = 1.0"}}) {
        RecordedChart r;
        r.chart.SetChartType(8);
        std::vector<double> values(static_cast<size_t>(c.spokes), c.maxValue / 2);
        values[0] = c.maxValue;
        std::vector<std::u16string> labels(static_cast<size_t>(c.spokes) + 1, u"XX");
        r.chart.SetDataKiviat(1, {nullptr, MakeSeries(values)}, labels, c.percentage);
        r.chart.Draw(false);
        const auto texts = r.Last().Of("Text");
        ASSERT_EQ(texts.size(), static_cast<size_t>(c.spokes) + 1);
        EXPECT_EQ(texts[0].text, c.max);
        EXPECT_NEAR(texts[1].fontSize, c.font, 1e-9);
        EXPECT_EQ(r.Last().nonFinite, 0);
        if (c.spokes != 5) continue;
        // Five spokes: only spoke 5, straight up, is centred.
        const auto& plot = QuilChartInside::Plot(r.chart);
        const double cx = (plot.left + plot.right) / 2.0;
        EXPECT_NEAR(texts[5].at[0], cx - 20, 0.05);
        for (size_t i = 1; i <= 4; ++i) EXPECT_GT(std::fabs(texts[i].at[0] - (cx - 20)), 21) << i;
    }
    // The number of spokes is the longest series.
    QuilChart chart;
    chart.SetDataKiviat(3,
                        {nullptr, MakeSeries({1, 2, 3, 4, 5}), MakeSeries({1, 2, 3, 4, 5, 6, 7}),
                         MakeSeries({1, 2, 3, 4, 5, 6})},
                        {u""}, false);
    EXPECT_EQ(QuilChartInside::KiviatLabelCount(chart), 7);
    // No spokes, or values that are no numbers: the step is left out, never an undefined point.
    for (const std::vector<double>& values :
         {std::vector<double>{}, std::vector<double>{1, std::numeric_limits<double>::quiet_NaN(), 2}}) {
        RecordedChart bad;
        bad.chart.SetChartType(8);
        bad.chart.SetDataKiviat(1, {nullptr, MakeSeries(values)}, {u""}, false);
        bad.chart.Draw(false);
        EXPECT_EQ(bad.Last().nonFinite, 0);
        EXPECT_EQ(bad.Last().calls.back().op, "Ready");
    }
}

// The width-4 lines of a time-series chart.
std::unique_ptr<RecordedChart> DrawTime(int32_t type, const QuilChart::SeriesArray& series) {
    auto r = std::make_unique<RecordedChart>();
    r->chart.SetChartType(type);
    r->chart.SetData(static_cast<int16_t>(series.size() - 1), series);
    r->chart.Draw(false);
    return r;
}

std::vector<SurfaceCall> ThickLines(const RecordingDrawingSurface& s) {
    std::vector<SurfaceCall> found;
    for (const SurfaceCall& c : s.Of("Line"))
        if (c.width == 4) found.push_back(c);
    return found;
}

TEST(QuilChartTimeSeries, LinesAndStepsOverTheDates) {
    const auto dates = MakeSeries({45000, 45010, 45020, 45030});
    auto x = [](const RecordedChart& r, int i) {
        const auto& plot = QuilChartInside::Plot(r.chart);
        return plot.left + (10.0 * i) / 30 * (double(plot.right) - plot.left);
    };
    // A single value at position 3: nothing as a line, one level from position 2 as steps.
    auto r = DrawTime(4, {nullptr, dates, AtPositions(4, {{3, 5}})});
    EXPECT_TRUE(ThickLines(r->Last()).empty());
    r = DrawTime(5, {nullptr, dates, AtPositions(4, {{3, 5}})});
    auto lines = ThickLines(r->Last());
    ASSERT_EQ(lines.size(), 1u);
    const float level = QuilChartInside::ValueToY(r->chart, 5);
    EXPECT_NEAR(lines[0].at[0], x(*r, 1), 1e-2);
    EXPECT_NEAR(lines[0].at[2], x(*r, 2), 1e-2);
    EXPECT_EQ(lines[0].at[1], level);
    EXPECT_EQ(lines[0].at[3], level);
    // At position 1 there is no step.
    r = DrawTime(5, {nullptr, dates, AtPositions(4, {{1, 5}})});
    EXPECT_TRUE(ThickLines(r->Last()).empty());

    // A gap in the middle is bridged: 1 to 3 directly, or by one step.
    r = DrawTime(4, {nullptr, dates, AtPositions(4, {{1, 2}, {3, 6}})});
    lines = ThickLines(r->Last());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NEAR(lines[0].at[0], x(*r, 0), 1e-2);
    EXPECT_NEAR(lines[0].at[2], x(*r, 2), 1e-2);
    EXPECT_EQ(lines[0].color, r->chart.SeriesColor(2));
    r = DrawTime(5, {nullptr, dates, AtPositions(4, {{1, 2}, {3, 6}})});
    lines = ThickLines(r->Last());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].at[0], x(*r, 0), 1e-2);  // up at position 1
    EXPECT_NEAR(lines[0].at[2], x(*r, 0), 1e-2);
    EXPECT_NEAR(lines[1].at[2], x(*r, 2), 1e-2);  // along to position 3
    // Round caps for the series, square ones again after them.
    const auto pens = r->Last().Of("Pen");
    bool round = false;
    for (const SurfaceCall& p : pens) round = round || (p.at[0] == 0 && p.width == 2);
    EXPECT_TRUE(round);
    EXPECT_EQ(pens.back().at[0], 256);

    // Values past the count of series 1 are not drawn.
    r = DrawTime(4, {nullptr, MakeSeries({45000, 45010}), MakeSeries({1, 2, 3, 4})});
    EXPECT_EQ(ThickLines(r->Last()).size(), 1u);
}

TEST(QuilChartTimeSeries, EqualDatesLateSeriesInBlackAndOneSeriesOnlyTheFrame) {
    auto r = DrawTime(4, {nullptr, MakeSeries({45000, 45000, 45000}), MakeSeries({1, 2, 3})});
    const auto& plot = QuilChartInside::Plot(r->chart);
    const auto lines = ThickLines(r->Last());
    ASSERT_EQ(lines.size(), 2u);
    for (const SurfaceCall& l : lines) {
        EXPECT_EQ(l.at[0], (plot.left + plot.right) / 2.0);
        EXPECT_EQ(l.at[2], (plot.left + plot.right) / 2.0);
    }
    EXPECT_EQ(r->Last().nonFinite, 0);

    QuilChart::SeriesArray many{nullptr, MakeSeries({45000, 45010})};
    for (int k = 2; k <= 12; ++k) many.push_back(MakeSeries({double(k), double(k + 1)}));
    r = std::make_unique<RecordedChart>();
    r->chart.SetChartType(4);
    r->chart.SetSeriesColor(9, 0x123456);
    r->chart.SetSeriesColor(10, 0x654321);
    r->chart.SetData(12, many);
    r->chart.Draw(false);
    std::vector<int32_t> colors;
    for (const SurfaceCall& l : ThickLines(r->Last())) colors.push_back(*l.color);
    ASSERT_EQ(colors.size(), 11u);
    for (int16_t k = 2; k <= 10; ++k) EXPECT_EQ(colors[static_cast<size_t>(k - 2)], r->chart.SeriesColor(k));
    EXPECT_EQ(colors[9], 0);
    EXPECT_EQ(colors[10], 0);

    // One series: the frame and the legend, no axes or lines.
    r = std::make_unique<RecordedChart>();
    r->chart.SetChartType(4);
    r->chart.Title = u"Dates";
    r->chart.SetData(1, {nullptr, MakeSeries({45000, 45010})});
    r->chart.SetLegendData({u"", u"Dates"});
    r->chart.Draw(false);
    EXPECT_TRUE(r->Last().Of("Line").empty());
    EXPECT_TRUE(r->Last().Of("Triangle").empty());
    EXPECT_EQ(r->Last().Texts(), (std::vector<std::u16string>{u"Dates"}));
}

}  // namespace
}  // namespace codrovan
