/*
 * Checks how axis values become text, how the plot rectangle is laid out, and where the value,
 * horizontal and date axes put their lines and labels. The axis tests fix the plot rectangle after
 * a Draw, run one axis procedure and compare the recorded calls with coordinates worked out by
 * hand. Vertical coordinates are negative and fall towards the bottom of the picture, so a smaller
 * y is lower down. The number separators and the short date pattern are shared settings, and the
 * tests that change them put them back at the end.
 */
#include <gtest/gtest.h>

#include "platform/LocaleNumbers.h"
#include "tallyscope/charts/tests/QuilChartInside.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/FormatNum.h"

namespace codrovan {
namespace {

// The result counts in days, so differences between two dates are spans in days. The conversion is
// dereferenced directly, so pass only real calendar dates.
double Date(int32_t year, int32_t month, int32_t day) {
    return *DateFunc::DateToSerial({year, month, day, 0, 0, 0});
}

// A drawn chart of no type (so the procedures run on its surface) with the plot (50, -50) to
// (1414, -1059).
struct PlotChart : RecordedChart {
    // The values land in series 1, because slot 0 of the series array stays null. Their positions
    // 1, 2, 3 and so on give the horizontal range.
    explicit PlotChart(std::vector<double> values = {0, 10}) {
        chart.SetChartType(12);
        chart.SetData(1, {nullptr, MakeSeries(values)});
        chart.Draw(false);
        // Set after Draw so that the expected coordinates rest on these numbers and not on the
        // layout. The plot is 1364 wide and 1009 high.
        QuilChartInside::SetPlot(chart, {50, -50, 1414, -1059});
        // Taken last, so Drawn and Labels leave out what Draw itself recorded.
        mark = Last().calls.size();
    }
    // Keeps the order of recording, which the tests use when they index the result.
    std::vector<SurfaceCall> Drawn(const std::string& op) {
        std::vector<SurfaceCall> found;
        for (const SurfaceCall& c : Since(mark))
            if (c.op == op) found.push_back(c);
        return found;
    }
    std::vector<std::u16string> Labels() {
        std::vector<std::u16string> found;
        for (const SurfaceCall& c : Drawn("Text")) found.push_back(c.text);
        return found;
    }
    size_t mark = 0;
};

TEST(QuilChartPlot, AxisValuesAsWholeNumbersGetKOrM) {
    struct Case {
        double value;
        int16_t decimals;
        const char16_t* text;
    };
    QuilChart chart;
    // A locale that writes a decimal comma changes nothing.
    LocaleNumbers::Set(LocaleNumbers::Separators{u",", u".", u""});
    // The suffix k needs at least 10000 and a whole number of thousands, and M needs at least
    // 10000000 and whole millions. So 12345000 falls back to 12345k, and 10500 is written out.
    // With decimals above 0 no suffix is used. Halves go to the even digit: 2.5 gives 2, 3.5 gives
    // 4, and 2.25 with one decimal gives 2.2.
    for (const Case& c : {Case{9999, 0, u"9999"}, Case{10000, 0, u"10k"}, Case{1000000, 0, u"1000k"},
                          Case{9999000, 0, u"9999k"}, Case{10000000, 0, u"10M"}, Case{12345000, 0, u"12345k"},
                          Case{12000000, 0, u"12M"}, Case{20000, 0, u"20k"}, Case{1500, 0, u"1500"},
                          Case{-20000, 0, u"-20k"}, Case{10500, 0, u"10500"}, Case{2.5, 0, u"2"},
                          Case{3.5, 0, u"4"}, Case{0, 0, u"0"}, Case{0.05, 2, u"0.05"}, Case{2.5, 1, u"2.5"},
                          Case{2.25, 1, u"2.2"}, Case{-4, 1, u"-4.0"}, Case{10000, 1, u"10000.0"}}) {
        QuilChartInside::SetNumberDecimals(chart, c.decimals, 0);
        EXPECT_EQ(QuilChartInside::FormatAxisValue(chart, c.value, false, false), c.text) << c.value;
    }
    // The separators outlive the chart, so leaving them set would affect later tests in the same
    // process.
    LocaleNumbers::Set(std::nullopt);
}

TEST(QuilChartPlot, AxisValuesAsPercentagesAndDates) {
    struct Case {
        int16_t decimals;
        bool noPercentSign;
        double value;
        const char16_t* text;
    };
    QuilChart chart;
    // The first argument is the format of the vertical axis, the second that of the horizontal
    // one. Format 1 is percent and format 2, used further down, is a date.
    chart.SetNumberFormat(0, 1);
    // The decimals count those of the fraction, so the percentage shows two fewer, but not less
    // than none: 0.05 with 3 decimals gives 5.0%, and 0.126 with 1 gives 13%.
    for (const Case& c :
         {Case{2, false, 0.05, u"5%"}, Case{0, false, 0.05, u"5%"}, Case{1, false, 0.126, u"13%"},
          Case{3, false, 0.05, u"5.0%"}, Case{4, true, 0.0525, u"5.25"}, Case{2, true, 1, u"100"},
          Case{2, false, -0.2, u"-20%"}}) {
        QuilChartInside::SetNumberDecimals(chart, 0, c.decimals);
        EXPECT_EQ(QuilChartInside::FormatAxisValue(chart, c.value, true, c.noPercentSign), c.text) << c.value;
    }
    chart.SetNumberFormat(2, 1);
    FormatNum::SetShortDatePattern(u"dd.MM.yyyy");
    // The year is shortened to two digits although the pattern asks for four.
    EXPECT_EQ(QuilChartInside::FormatAxisValue(chart, Date(2009, 12, 31), false, false), u"31.12.09");
    FormatNum::SetShortDatePattern(std::nullopt);
}

TEST(QuilChartPlot, ThePlotLeavesRoomForTitleLegendFooterLabelsAndLineCaptions) {
    struct Case {
        const char* what;
        bool title, legend, footer, valueLabels;
        const char16_t* caption;
        int32_t left, top, right, bottom;
    };
    // Fixed metrics: "Tg" at size 60 is 60 high; a character is half the size wide.
    for (const Case& c : {
             // The bottom margin is 60 without a legend and 150 with one, and a footer adds 45:
             // bottoms of -1059, -969, -1014 and -924. A title lowers the top by its height of 60.
             // Value labels move the left edge to 6 * 15 = 90.
             Case{"bare", false, false, false, false, nullptr, 50, -50, 1414, -1119 + 60},
             Case{"title", true, false, false, false, nullptr, 50, -110, 1414, -1119 + 60},
             Case{"legend", false, true, false, false, nullptr, 50, -50, 1414, -1119 + 130 + 20},
             Case{"footer", false, false, true, false, nullptr, 50, -50, 1414, -1119 + 60 + 45},
             Case{"legend and footer", false, true, true, false, nullptr, 50, -50, 1414,
                  -1119 + 130 + 20 + 45},
             // "10.0  " at size 30: six characters.
             Case{"value labels", false, false, false, true, nullptr, 90, -50, 1414, -1119 + 60},
             // " Mean" at size 30 is 75, under the 80 kept anyway; " Upper limit" is 180.
             Case{"short caption", false, false, false, true, u"Mean", 90, -50, 1414, -1119 + 60},
             Case{"long caption", false, false, false, true, u"Upper limit", 90, -50, 1494 - 180, -1119 + 60},
         }) {
        // A new chart for each case, so that no title, legend or caption carries over to the next
        // one.
        RecordedChart r;
        r.chart.SetChartType(12);
        r.chart.SetData(1, {nullptr, MakeSeries({0, 10})});
        if (c.title) r.chart.Title = u"Title";
        if (c.footer) r.chart.FooterText = u"Footer";
        r.chart.HasLegend = c.legend;
        if (c.caption) r.chart.AddYLine(5, c.caption, 0);
        // CalcPlotArea works on the surface that this call makes. It is then run again directly,
        // with the case's own choice of value labels.
        r.chart.Draw(false);
        QuilChartInside::CalcPlotArea(r.chart, c.valueLabels);
        const auto& plot = QuilChartInside::Plot(r.chart);
        EXPECT_EQ(plot.left, c.left) << c.what;
        EXPECT_EQ(plot.top, c.top) << c.what;
        EXPECT_EQ(plot.right, c.right) << c.what;
        EXPECT_EQ(plot.bottom, c.bottom) << c.what;
        // The legend starts at the left edge of the plot, so it moves along when value labels
        // widen the margin.
        EXPECT_EQ(QuilChartInside::Legend(r.chart).left, c.left) << c.what;
        EXPECT_EQ(r.Last().nonFinite, 0);
    }
}

TEST(QuilChartPlot, TheValueScaleDrawsGridLinesAndLabelsLeftOfThePlot) {
    PlotChart p({-3, 7});  // -4 to 8 in steps of 2
    QuilChartInside::DrawYScale(p.chart, true);
    EXPECT_EQ(p.Labels(), (std::vector<std::u16string>{u"-4 ", u"-2 ", u"0 ", u"2 ", u"4 ", u"6 ", u"8 "}));
    const std::vector<SurfaceCall> grid = p.Drawn("Line");
    // Seven labels but six grid lines, since the line at 0 is left to the axis itself.
    ASSERT_EQ(grid.size(), 6u);  // none at the axis value 0
    for (const SurfaceCall& g : grid) {
        EXPECT_EQ(g.color, 0xEEEEEE);
        EXPECT_EQ(g.at[0], 50);
        EXPECT_EQ(g.at[2], 1414);
    }
    const std::vector<SurfaceCall> texts = p.Drawn("Text");
    // y of -4 is the plot bottom; its label is lifted by 0.75 of its height (30), the others 0.67.
    EXPECT_EQ(texts[0].at, (std::vector<double>{50 - 45, -1059 + 22.5}));
    // One step of 2 is a sixth of the plot height, 1009 / 6 or about 168.17, and the lift is 0.67
    // * 30 = 20.1. The tolerance is there because ValueToY returns a float.
    EXPECT_NEAR(texts[1].at[1], -1059 + 1009.0 / 6 + 20.1, 1e-3);
    // Labels end at the left edge of the plot: "8 " is two characters of 15 and starts 30 to the
    // left, "-4 " is three and starts 45 to the left.
    EXPECT_EQ(texts[6].at[0], 50 - 30);
    EXPECT_EQ(texts[0].fontSize, 30);

    // A chart that never had a scale has no value step: only the font is set.
    RecordedChart bare;
    bare.chart.SetChartType(12);
    bare.chart.Draw(false);
    const size_t mark = bare.Last().calls.size();
    QuilChartInside::DrawYScale(bare.chart, false);
    const std::vector<SurfaceCall> after = bare.Since(mark);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].op, "Font");
}

TEST(QuilChartPlot, TheHorizontalScaleTicksEveryStep) {
    // Only the number of values matters here, as five values span 1 to 5.
    PlotChart p({0, 10, 4, 5, 6});  // 1 to 5 in steps of 0.5
    QuilChartInside::DrawXScale(p.chart);
    EXPECT_EQ(p.Labels(), (std::vector<std::u16string>{u"1.0", u"1.5", u"2.0", u"2.5", u"3.0", u"3.5", u"4.0",
                                                       u"4.5", u"5.0"}));
    const std::vector<SurfaceCall> lines = p.Drawn("Line");
    // Recorded as one tick at 1.0, then a grid line and a tick for each later step. Index 1 is
    // therefore a grid line and the last entry a tick.
    ASSERT_EQ(lines.size(), 9u + 8u);  // a tick each, a grid line from the second on
    EXPECT_EQ(lines[0].at, (std::vector<double>{50, -1059, 50, -1069}));
    // Eight steps share the width of 1364, which makes 170.5 for each.
    EXPECT_EQ(lines[1].at, (std::vector<double>{50 + 170.5, -50, 50 + 170.5, -1059}));
    EXPECT_EQ(lines[1].color, 0xEEEEEE);
    EXPECT_EQ(lines.back().at, (std::vector<double>{1414, -1059, 1414, -1069}));
    // Three characters of 15 make 45, so half of that, 22.5, centres the label under its tick. The
    // text starts where the tick ends, 10 below the plot.
    EXPECT_EQ(p.Drawn("Text")[0].at, (std::vector<double>{50 - 22.5, -1069}));

    PlotChart single({7});  // a horizontal range of no width
    QuilChartInside::DrawXScale(single.chart);
    EXPECT_TRUE(single.Drawn("Line").empty());
    EXPECT_TRUE(single.Drawn("Text").empty());
}

TEST(QuilChartPlot, TheDateAxisChoosesYearsHalfYearsQuartersMonthsOrWeeks) {
    FormatNum::SetShortDatePattern(u"dd.MM.yyyy");
    struct Case {
        const char* what;
        double first, last;
        std::vector<std::u16string> labels;
        double start;
    };
    // Long spans start at 1 January of the first year, shorter ones at the first date itself. Each
    // label steps on from the one before, so after 31 January comes 28 February and then 28 March,
    // not the 31st. A label past the last date is dropped: from April 2007 in half years, April
    // 2009 lies after 20 February 2009.
    for (const Case& c : {
             Case{"20 years",
                  Date(1990, 3, 15),
                  Date(2010, 6, 10),
                  {u"1990", u"1992", u"1994", u"1996", u"1998", u"2000", u"2002", u"2004", u"2006", u"2008",
                   u"2010"},
                  Date(1990, 1, 1)},
             Case{"6 years",
                  Date(2003, 7, 1),
                  Date(2009, 2, 1),
                  {u"2003", u"2004", u"2005", u"2006", u"2007", u"2008", u"2009"},
                  Date(2003, 1, 1)},
             Case{"3 calendar years",
                  Date(2007, 4, 10),
                  Date(2009, 2, 20),
                  {u"2007/04", u"2007/10", u"2008/04", u"2008/10"},
                  Date(2007, 4, 10)},
             Case{"11 months",
                  Date(2009, 1, 5),
                  Date(2009, 12, 1),
                  {u"2009/01", u"2009/04", u"2009/07", u"2009/10"},
                  Date(2009, 1, 5)},
             Case{"104 days",
                  Date(2009, 1, 1),
                  Date(2009, 4, 15),
                  {u"01.01.09", u"01.02.09", u"01.03.09", u"01.04.09"},
                  Date(2009, 1, 1)},
             Case{"ends of months",
                  Date(2009, 1, 31),
                  Date(2009, 4, 30),
                  {u"31.01.09", u"28.02.09", u"28.03.09", u"28.04.09"},
                  Date(2009, 1, 31)},
             Case{"40 days",
                  Date(2009, 3, 1),
                  Date(2009, 4, 10),
                  {u"01.03.09", u"08.03.09", u"15.03.09", u"22.03.09", u"29.03.09", u"05.04.09"},
                  Date(2009, 3, 1)},
             Case{"one date", Date(2009, 3, 1), Date(2009, 3, 1), {u"01.03.09"}, Date(2009, 3, 1)},
         }) {
        // The first and last date are the values of the series, not its positions.
        PlotChart p({c.first, c.last});
        // The series holds dates, so its own value scale would not start at zero. This one runs
        // from 0 to 10 and puts the axis line at -1059, in the middle of the expected ticks.
        QuilChartInside::SetScale(p.chart, 2, 10, 1, 0);  // the value zero at the plot bottom
        QuilChartInside::DrawTimeAxis(p.chart);
        EXPECT_EQ(p.Labels(), c.labels) << c.what;
        // DrawTimeAxis itself moves XMin to the first label, so this has to be read after the
        // call.
        EXPECT_EQ(QuilChartInside::XMin(p.chart), c.start) << c.what;
        const std::vector<SurfaceCall> ticks = p.Drawn("Line");
        // One tick for each label. The assertion stops the test before the indexing below if the
        // counts differ.
        ASSERT_EQ(ticks.size(), c.labels.size()) << c.what;
        // The first tick crosses the axis line at the plot's left edge.
        EXPECT_EQ(ticks[0].at, (std::vector<double>{50, -1069, 50, -1049})) << c.what;
        EXPECT_EQ(p.Drawn("Text")[0].at[1], -1069) << c.what;
        for (const SurfaceCall& t : ticks) EXPECT_LE(t.at[0], 1414) << c.what;
    }
    FormatNum::SetShortDatePattern(std::nullopt);
}

}  // namespace
}  // namespace codrovan
