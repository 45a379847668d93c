// The bar chart, the quantile histogram and the frequency histogram on the recording surface.
#include <gtest/gtest.h>

#include <cmath>

#include "tallyscope/charts/tests/QuilChartInside.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/FormatNum.h"

namespace codrovan {
namespace {

// The top bit is set, so the value needs the cast and is negative as an int32_t. The tests expect
// it as the pen colour once the bars or the arrow are done.
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008u);

// The filled boxes of one colour, in order.
std::vector<SurfaceCall> BoxesOf(const RecordingDrawingSurface& s, int32_t color) {
    std::vector<SurfaceCall> found;
    for (const SurfaceCall& c : s.Of("Box"))
        if (c.color == color) found.push_back(c);
    return found;
}

// The category labels, in order.
std::vector<std::u16string> LabelsOf(const RecordingDrawingSurface& s) {
    std::vector<std::u16string> found;
    for (const SurfaceCall& c : s.Of("TextRect")) found.push_back(c.text);
    return found;
}

// The line drawn right after each category label: its tick.
std::vector<SurfaceCall> TicksOf(const RecordingDrawingSurface& s) {
    // A tick is known only by its place in the list of calls. The form i + 1 < size also handles
    // an empty list, where size - 1 would wrap around.
    std::vector<SurfaceCall> found;
    for (size_t i = 0; i + 1 < s.calls.size(); ++i)
        if (s.calls[i].op == "TextRect" && s.calls[i + 1].op == "Line") found.push_back(s.calls[i + 1]);
    return found;
}

double PlotWidth(const QuilChart& c) {
    const auto& plot = QuilChartInside::Plot(c);
    return double(plot.right) - plot.left;
}

TEST(QuilChartBars, TheSeriesShareEachSlotSideBySideWithTheLastPartEmpty) {
    struct Case {
        int16_t series;
        double barShare;  // of the slot
    };
    // Several series divide a slot into one part more than their number and leave the last empty,
    // so three give 1 / 4 each. A single series takes the whole slot.
    for (const Case& c : {Case{1, 1.0}, Case{3, 0.25}}) {
        SCOPED_TRACE(c.series);
        RecordedChart r;
        // Begins with one null entry, so that push_back puts series i at index i.
        QuilChart::SeriesArray data(1);
        for (int16_t i = 1; i <= c.series; ++i) data.push_back(MakeSeries({1, 2, 3, 4}));
        r.chart.SetData(c.series, data);
        r.chart.Draw(false);
        const double W = PlotWidth(r.chart) / 4;
        const double left = QuilChartInside::Plot(r.chart).left;
        EXPECT_EQ(QuilChartInside::ScaleOf(r.chart).XMax, 4);
        for (int16_t i = 1; i <= c.series; ++i) {
            const auto boxes = BoxesOf(r.Last(), r.chart.SeriesColor(i));
            ASSERT_EQ(boxes.size(), 4u);
            for (size_t j = 0; j < 4; ++j) {
                // For the second of three series in the third slot (i = 2, j = 2) this is left +
                // 0.25 W + 2 W. A box keeps its left edge, value end, right edge and axis end in
                // at[0] to at[3].
                const double x = left + (i - 1) * c.barShare * W + double(j) * W;
                EXPECT_NEAR(boxes[j].at[0], x, 1e-3) << j;
                EXPECT_NEAR(boxes[j].at[2] - boxes[j].at[0], c.barShare * W, 1e-3);
                EXPECT_TRUE(boxes[j].border);
                // Each bar stands on the axis line.
                EXPECT_EQ(boxes[j].at[3], QuilChartInside::ValueToY(r.chart, 0));
            }
        }
    }
}

TEST(QuilChartBars, MoreThanAHundredValuesAreLinesInThePenThenThePenIsRestored) {
    struct Case {
        int32_t values;
        bool dataColors;
    };
    // 100 and 101 values lie on the two sides of the limit between boxes and lines. The third case
    // gives each value its own colour.
    for (const Case& c : {Case{100, false}, Case{101, false}, Case{101, true}}) {
        SCOPED_TRACE(c.values);
        RecordedChart r;
        std::vector<double> values(static_cast<size_t>(c.values), 5.0);
        r.chart.SetData(1, {nullptr, MakeSeries(values)});
        std::vector<int32_t> colors(static_cast<size_t>(c.values) + 1);
        // Each value gets its own number as its colour, so a colour taken from a neighbour shows.
        // Index 0 is unused.
        for (size_t j = 1; j < colors.size(); ++j) colors[j] = static_cast<int32_t>(j);
        if (c.dataColors) r.chart.SetDataColors(colors);
        r.chart.Draw(false);
        const auto& calls = r.Last().calls;
        const int32_t series = r.chart.SeriesColor(1);
        if (c.values <= 100) {
            EXPECT_EQ(BoxesOf(r.Last(), series).size(), 100u);
            continue;
        }
        EXPECT_TRUE(r.Last().Of("Box").empty());
        // The pen takes the series colour, the bars follow as lines in the middle of their slots,
        // then the pen goes back to the foreground.
        size_t pen = 0;
        while (pen < calls.size() && !(calls[pen].op == "Pen" && calls[pen].color == series)) ++pen;
        // Fails both when the pen was not found and when the list is too short for all the bars
        // and the closing pen, so the indexes below stay in range.
        ASSERT_LT(pen + c.values + 1, calls.size());
        const double W = PlotWidth(r.chart) / c.values;
        for (int32_t j = 1; j <= c.values; ++j) {
            const SurfaceCall& bar = calls[pen + static_cast<size_t>(j)];
            ASSERT_EQ(bar.op, "Line");
            EXPECT_EQ(bar.color, c.dataColors ? j : series);
            EXPECT_NEAR(bar.at[0], QuilChartInside::Plot(r.chart).left + (j - 0.5) * W, 1e-2);
            EXPECT_EQ(bar.width, 2);
        }
        const SurfaceCall& back = calls[pen + static_cast<size_t>(c.values) + 1];
        EXPECT_EQ(back.op, "Pen");
        EXPECT_EQ(back.color, kWindowText);
        EXPECT_EQ(back.at[0], 256);
    }
}

TEST(QuilChartBars, ANegativeBarRunsDownAndItsValueGoesAboveItsEnd) {
    RecordedChart r;
    r.chart.SetData(1, {nullptr, MakeSeries({-2, 4})});
    r.chart.Draw(false);
    // Draw() runs first to set up the scale and the plot area. DrawBarChart is then called alone,
    // and the mark separates its calls from the earlier ones.
    const size_t mark = r.Last().calls.size();
    // The first flag leaves out the labels although they are passed, the second prints the values.
    QuilChartInside::DrawBarChart(r.chart, {u"", u"a", u"b"}, false, true);
    RecordingDrawingSurface drawn;
    drawn.calls = r.Since(mark);
    const auto boxes = BoxesOf(drawn, r.chart.SeriesColor(1));
    ASSERT_EQ(boxes.size(), 2u);
    const double y0 = QuilChartInside::ValueToY(r.chart, 0);
    // y grows upwards, so the end of a negative bar is the smaller number.
    EXPECT_EQ(boxes[0].at[1], QuilChartInside::ValueToY(r.chart, -2));
    EXPECT_LT(boxes[0].at[1], y0);
    EXPECT_EQ(boxes[0].at[3], y0);
    std::vector<SurfaceCall> values;
    for (const SurfaceCall& c : drawn.Of("Text"))
        if (c.text == u"-2" || c.text == u"4") values.push_back(c);
    ASSERT_EQ(values.size(), 2u);
    // Font 30: a two-character text is 30 wide and 30 high. The short downward bar has its text
    // above its end, the long one inside at its top.
    EXPECT_EQ(values[0].at[1], boxes[0].at[1] + 30);
    EXPECT_NEAR(values[0].at[0], (boxes[0].at[0] + boxes[0].at[2]) / 2 - 15, 1e-3);
    EXPECT_EQ(values[1].at[1], boxes[1].at[1]);
    EXPECT_GT(boxes[1].at[1] - y0, 30);
    // No labels were asked for, so there are none.
    EXPECT_TRUE(drawn.Of("TextRect").empty());
}

TEST(QuilChartBars, WideLabelsAreCutAtTheirSlotTheLastMayUseThree) {
    const std::u16string wide(40, u'w');  // 600 units at font 30, wider than a slot
    struct Case {
        std::vector<double> values;
        bool ticksUnderThePlot;
    };
    // The value below zero in the second case moves the ticks from the lower edge of the plot to
    // the zero line. The labels stay under the plot in both.
    for (const Case& c : {Case{{1, 2, 3, 4}, true}, Case{{1, -2, 3, 4}, false}}) {
        RecordedChart r;
        r.chart.SetData(1, {nullptr, MakeSeries(c.values)});
        r.chart.SetDataLabels({u"", u"A", wide, u"B", wide});
        r.chart.Draw(false);
        const auto& plot = QuilChartInside::Plot(r.chart);
        const double W = PlotWidth(r.chart) / 4;
        const auto rects = r.Last().Of("TextRect");
        ASSERT_EQ(rects.size(), 4u);
        const double yL = plot.bottom - 10;
        // "A" is 15 wide and fits, so it starts 7.5 left of the middle of its slot. Its rectangle
        // ends at the slot's right edge, 30 below its top.
        EXPECT_EQ(rects[0].at,
                  (std::vector<double>{plot.left + W / 2 - 7.5, yL, plot.left + W, yL - 30, 0, 0}));
        // Centring 600 units in a narrower slot would start left of it, so a wide label begins at
        // the slot's left edge.
        EXPECT_NEAR(rects[1].at[0], plot.left + W, 1e-3);
        EXPECT_NEAR(rects[1].at[2], plot.left + 2 * W, 1e-3);
        // The last label may run on over two more slot widths, from 3 W to 6 W, though the plot
        // ends at 4 W.
        EXPECT_NEAR(rects[3].at[0], plot.left + 3 * W, 1e-3);
        EXPECT_NEAR(rects[3].at[2], plot.left + 6 * W, 1e-3);
        const auto ticks = TicksOf(r.Last());
        ASSERT_EQ(ticks.size(), 4u);
        const double y0 = QuilChartInside::ValueToY(r.chart, 0);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_NEAR(ticks[k].at[0], plot.left + double(k) * W, 1e-3);
            if (c.ticksUnderThePlot)
                EXPECT_EQ((std::vector<double>{ticks[k].at[1], ticks[k].at[3]}),
                          (std::vector<double>{double(plot.bottom), plot.bottom - 10.0}));
            else
                EXPECT_EQ((std::vector<double>{ticks[k].at[1], ticks[k].at[3]}),
                          (std::vector<double>{y0 + 10, y0 - 10}));
        }
    }
}

TEST(QuilChartBars, TheHighlightArrowPointsUpAtTheMiddleOfItsSlot) {
    for (bool dataColors : {false, true}) {
        RecordedChart r;
        r.chart.SetData(1, {nullptr, MakeSeries({1, 2, 3, 4})});
        if (dataColors) r.chart.SetDataColors({0, 0x11, 0x22, 0x33, 0x44});
        r.chart.HighlightArrowDataPoint = 3;
        r.chart.Draw(false);
        const auto& calls = r.Last().calls;
        size_t pen = 0;
        while (pen < calls.size() && !(calls[pen].op == "Pen" && calls[pen].width == 6)) ++pen;
        ASSERT_LT(pen + 4, calls.size());
        // The arrow takes the data colour of its point, or 0 when there are no data colours.
        EXPECT_EQ(calls[pen].color, dataColors ? 0x33 : 0);
        EXPECT_EQ(calls[pen].at[0], 0);  // round ends
        const auto& plot = QuilChartInside::Plot(r.chart);
        // Points count from 1, so the middle of slot 3 is 2.5 slots from the left. The tip lies 10
        // units under the plot, and all three lines start there.
        const double x = plot.left + 2.5 * PlotWidth(r.chart) / 4, t = plot.bottom - 10;
        // Font 30: the shaft is 30 long, the barbs 10 to each side.
        const std::vector<std::vector<double>> arrow = {
            {x, t, x, t - 30}, {x, t, x - 10, t - 10}, {x, t, x + 10, t - 10}};
        for (size_t i = 0; i < 3; ++i) {
            const SurfaceCall& line = calls[pen + 1 + i];
            ASSERT_EQ(line.op, "Line");
            for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(line.at[k], arrow[i][k], 1e-3) << i;
            EXPECT_EQ(line.width, 6);
        }
        EXPECT_EQ(calls[pen + 4].op, "Pen");
        EXPECT_EQ(calls[pen + 4].color, kWindowText);
        EXPECT_EQ(r.Last().nonFinite, 0);
    }
}

TEST(QuilChartQuantileHistogram, EvenValuesGiveTwentyEqualBarsReachingThePlotTop) {
    RecordedChart r;
    std::vector<double> values;
    // The 21 values put each 5 % quantile on a whole number. Every bin then holds a twentieth of
    // the values on a twentieth of the range, so all have the height (1 / 20) / (1 / 20) = 1 and
    // reach the top.
    for (int i = 0; i <= 20; ++i) values.push_back(i);
    r.chart.SetData(1, {nullptr, MakeSeries(values)});
    r.chart.SetLegendData({u"", u"Values"});
    r.chart.SetChartType(1);
    r.chart.Draw(false);
    // This chart type turns the legend off even when legend texts were given.
    EXPECT_FALSE(r.chart.HasLegend);
    for (const std::u16string& t : r.Last().Texts()) EXPECT_NE(t, u"Values");
    EXPECT_EQ(QuilChartInside::YFormat(r.chart), 1);
    const auto boxes = BoxesOf(r.Last(), r.chart.SeriesColor(1));
    ASSERT_EQ(boxes.size(), 20u);
    const auto& plot = QuilChartInside::Plot(r.chart);
    for (size_t i = 0; i < 20; ++i) {
        EXPECT_NEAR(boxes[i].at[0], plot.left + double(i) * PlotWidth(r.chart) / 20, 1e-3);
        EXPECT_NEAR(boxes[i].at[2] - boxes[i].at[0], PlotWidth(r.chart) / 20, 1e-3);
        EXPECT_EQ(boxes[i].at[1], plot.top);
        EXPECT_EQ(boxes[i].at[3], plot.bottom);
    }
    EXPECT_NEAR(boxes.back().at[2], plot.right, 1e-2);
}

TEST(QuilChartQuantileHistogram, CoincidingPointsMergeIntoTheNextBinThatReachesFivePercent) {
    // Ten zeros, a 1, then 10 to 100: the first eleven bins merge into one of a tenth of the
    // range, (11 / 20) / 0.1 = 5.5 high; the nine others are (1 / 20) / 0.1 = 0.5 high.
    std::vector<double> values(10, 0.0);
    values.push_back(1);
    for (int i = 1; i <= 10; ++i) values.push_back(10.0 * i);
    RecordedChart r;
    r.chart.SetData(1, {nullptr, MakeSeries(values)});
    r.chart.SetChartType(1);
    r.chart.Draw(false);
    const auto boxes = BoxesOf(r.Last(), r.chart.SeriesColor(1));
    ASSERT_EQ(boxes.size(), 10u);
    const auto& plot = QuilChartInside::Plot(r.chart);
    const double height = double(plot.top) - plot.bottom;
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(boxes[i].at[2] - boxes[i].at[0], PlotWidth(r.chart) / 10, 1e-3);
        // The merged bar is the highest and fills the plot; 0.5 / 5.5 leaves the others at one
        // eleventh of it.
        EXPECT_NEAR(boxes[i].at[1] - plot.bottom, i == 0 ? height : height * 0.5 / 5.5, 1e-3) << i;
    }
}

TEST(QuilChartQuantileHistogram, EqualValuesDrawNoBarAndNoTick) {
    // The least and the greatest value coincide in both sets, so the range is zero and a bar
    // height relative to it would mean dividing by zero. The check of nonFinite makes sure that no
    // such result reaches the surface.
    for (const std::vector<double>& values : {std::vector<double>{7, 7, 7}, std::vector<double>{7}}) {
        RecordedChart r;
        r.chart.SetData(1, {nullptr, MakeSeries(values)});
        r.chart.SetChartType(1);
        r.chart.Draw(false);
        EXPECT_TRUE(r.Last().Of("Box").empty());
        // No scale labels under the axis.
        EXPECT_TRUE(r.Last().Texts().empty());
        // The two axes with their arrow heads are drawn.
        EXPECT_EQ(r.Last().Of("Triangle").size(), 2u);
        EXPECT_EQ(r.Last().nonFinite, 0);
    }
}

// A drawn frequency histogram together with its texts. Both lists are copied from the surface in r
// in drawing order, so with one series entry j of each belongs to slot j.
struct Histogram {
    std::vector<std::u16string> labels;
    std::vector<std::u16string> counts;  // the texts printed on the bars
    RecordedChart r;
};

std::unique_ptr<Histogram> DrawHistogram(const std::vector<std::shared_ptr<CStats>>& series,
                                         int32_t xFormat = 0) {
    auto h = std::make_unique<Histogram>();
    // Callers pass the series without the unused first entry; it is added here.
    QuilChart::SeriesArray data{nullptr};
    data.insert(data.end(), series.begin(), series.end());
    h->r.chart.SetData(static_cast<int16_t>(series.size()), data);
    h->r.chart.SetNumberFormat(1, xFormat);
    h->r.chart.SetChartType(2);
    h->r.chart.Draw(false);
    h->labels = LabelsOf(h->r.Last());
    // The labels of the value axis end in a space and the counts do not, which tells them apart.
    // The test for an empty text comes first because back() needs a character.
    for (const std::u16string& t : h->r.Last().Texts())
        if (t.empty() || t.back() != u' ') h->counts.push_back(t);
    return h;
}

// Datatype 1 marks the values as counts, which get whole steps; the same numbers straight from
// MakeSeries may get a step of 0.5.
std::shared_ptr<CStats> Counts(std::vector<double> values) {
    auto s = MakeSeries(values);
    s->SetDatatype(1);
    return s;
}

// Works on its own copy and appends, so the data need not be sorted: in the first use the 20
// stands before the nine 10s.
std::vector<double> Repeat(std::vector<double> values, double value, int times) {
    values.insert(values.end(), static_cast<size_t>(times), value);
    return values;
}

TEST(QuilChartFrequencyHistogram, CountsGetUnitBinsUpToTheNinetiethPercentileAndARest) {
    // 0 to 9, nine 10s and a 20: the 90 % quantile is 10.
    auto h = DrawHistogram({Counts(Repeat({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 20}, 10, 9))});
    EXPECT_EQ(h->labels, (std::vector<std::u16string>{u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8",
                                                      u"9", u"10-20"}));
    // One series: each bar carries its count.
    EXPECT_EQ(h->counts, (std::vector<std::u16string>{u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1", u"1",
                                                      u"1", u"10"}));
    EXPECT_EQ(QuilChartInside::YFormat(h->r.chart), 1);

    // 0 to 11 with nine 10s and a 12: the unit bins run on to 11, the last holds the 12.
    h = DrawHistogram({Counts(Repeat({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12}, 10, 9))});
    EXPECT_EQ(h->labels, (std::vector<std::u16string>{u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8",
                                                      u"9", u"10", u"11", u"12"}));
    EXPECT_EQ(h->counts.back(), u"1");
}

TEST(QuilChartFrequencyHistogram, TheBinsStartAtZeroTheMinimumOrTheTheoreticalMinimum) {
    struct Case {
        const char* what;
        std::vector<double> values;
        int32_t theorMin;
        double theorMinValue;
        std::u16string first;
    };
    // 80 to 100 spans only 20 and starts at its minimum, while 20 to 100 spans 80 and starts at 0.
    // The theoretical minimum of 5 goes before the 10 in the data. After a negative bound the
    // label has two dots in place of the hyphen.
    const Case cases[] = {
        {"negative", {-20, -5, 0, 5, 10, 15, 20, 25, 30, 35}, 0, 0, u"-20.."},
        {"far above zero", {80, 82, 84, 86, 88, 90, 92, 94, 96, 98, 100}, 0, 0, u"80-"},
        {"near zero", {20, 40, 60, 80, 100}, 0, 0, u"0-"},
        {"theoretical minimum", {10, 12, 14, 16, 18, 20}, 1, 5, u"5-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto s = MakeSeries(c.values);
        s->SetTheorMin(c.theorMin);
        s->SetTheorMinValue(c.theorMinValue);
        auto h = DrawHistogram({s});
        ASSERT_FALSE(h->labels.empty());
        EXPECT_EQ(h->labels.front(), c.first);
        EXPECT_EQ(h->r.Last().nonFinite, 0);
    }
}

TEST(QuilChartFrequencyHistogram, TwoSeriesShareTheBinsAndPrintNoCounts) {
    auto h = DrawHistogram({Counts({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), Counts({0, 1, 2})});
    EXPECT_TRUE(h->counts.empty());
    const auto first = BoxesOf(h->r.Last(), h->r.chart.SeriesColor(1));
    const auto second = BoxesOf(h->r.Last(), h->r.chart.SeriesColor(2));
    ASSERT_EQ(first.size(), h->labels.size());
    // The shorter series has no bars in the later slots, but its bars sit in the same slots.
    ASSERT_LT(second.size(), first.size());
    const double W = PlotWidth(h->r.chart) / static_cast<double>(h->labels.size());
    // Two series split each slot into three parts, so the second bar begins a third of a slot to
    // the right of the first.
    for (size_t j = 0; j < second.size(); ++j) EXPECT_NEAR(second[j].at[0] - first[j].at[0], W / 3, 1e-3);
}

TEST(QuilChartFrequencyHistogram, CountDataGetWholeBinsAndDecimalBoundsStayExact) {
    // The same values as counts and as measures: a step of 0.5 becomes 1 for counts.
    EXPECT_EQ(DrawHistogram({Counts({0, 1, 2, 3})})->labels,
              (std::vector<std::u16string>{u"0", u"1", u"2", u"3"}));
    // A label ending in a hyphen gives only the lower bound of its bin. The last bin holds just
    // the maximum and shows it as a single value.
    EXPECT_EQ(DrawHistogram({MakeSeries({0, 1, 2, 3})})->labels,
              (std::vector<std::u16string>{u"0.0-", u"0.5-", u"1.0-", u"1.5-", u"2.0-", u"2.5-", u"3.0"}));
    // Bins of 0.1 (labelled with the two decimals of the step for seven bins): the 0.3 counts in the bin from
    // 0.3, though 0.1 + 0.1 + 0.1 > 0.3 in binary.
    auto h = DrawHistogram({MakeSeries({0.05, 0.15, 0.25, 0.3, 0.3, 0.45, 0.55, 0.6, 0.65})});
    ASSERT_GE(h->labels.size(), 4u);
    EXPECT_EQ(h->labels[3], u"0.30-");
    ASSERT_GE(h->counts.size(), 4u);
    // Both values of 0.3 belong here. With a bound summed up in binary, 0.30000000000000004, they
    // would fall into the bin before.
    EXPECT_EQ(h->counts[3], u"2");
}

TEST(QuilChartFrequencyHistogram, DatesStepFromTheStartOfTheirQuarter) {
    // The pattern outlives the chart, so it is put back right after the drawing and before the
    // first ASSERT, which could otherwise leave the test with the pattern still set.
    FormatNum::SetShortDatePattern(u"dd.MM.yyyy");
    const double first = *DateFunc::DateToSerial({2019, 5, 17, 0, 0, 0});
    std::vector<double> dates;
    for (int i = 0; i <= 10; ++i) dates.push_back(first + 50.0 * i);
    auto h = DrawHistogram({MakeSeries(dates)}, 2);
    FormatNum::SetShortDatePattern(std::nullopt);
    EXPECT_EQ(QuilChartInside::XFormat(h->r.chart), 2);
    // 500 days in four steps: a quarter (91.3125 days), from 1 April.
    ASSERT_GE(h->labels.size(), 2u);
    // 17 May lies in the second quarter, so the first bin begins before the data, on 1 April. A
    // step of 91.3125 days from there lands on 1 July.
    EXPECT_EQ(h->labels[0], u"01.04.19-");
    EXPECT_EQ(h->labels[1], u"01.07.19-");
}

}  // namespace
}  // namespace codrovan
