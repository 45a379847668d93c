/*
 * Checks how the chart picks round steps for numbers and dates, moves a date to the start of its
 * period, combines both into a full scale, and labels a range. The first tests call the step
 * procedures on their own, and the scale tests then check the minimum, maximum, step and tick
 * count that SetScale stores in the chart. Expected values are written out by hand, so a changed
 * rounding rule shows up as a failed case.
 */
#include <gtest/gtest.h>

#include "tallyscope/charts/tests/QuilChartInside.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {
namespace {

double Date(int32_t year, int32_t month, int32_t day, int32_t hour = 0) {
    return *DateFunc::DateToSerial({year, month, day, hour, 0, 0});
}

TEST(QuilChartScale, NiceStepRoundsToOneTwoOrFiveTimesAPowerOfTen) {
    struct Case {
        int32_t steps;
        double min, max, step;
        int16_t decimals;
    };
    // The step is the range divided by the wanted steps, then rounded up or down: 0 to 700 in 5
    // gives 140 and becomes 100. The wanted count is thus a target, not a limit. The decimals
    // follow the unrounded step, so 0.37 / 5 = 0.074 gives step 0.1 with 2 decimals, and 4.6 / 5 =
    // 0.92 gives step 1 with 1.
    for (const Case& c : {Case{5, 0, 10, 2, 0}, Case{5, 0, 0.37, 0.1, 2}, Case{5, 3, 3, 0, 0},
                          Case{10, 1, 5, 0.5, 1}, Case{5, 0, 1, 0.2, 1}, Case{5, 0, 700, 100, 0},
                          Case{5, -9, 0, 2, 0}, Case{5, 0, 4.6, 1, 1}, Case{10, 0, 0.0013, 0.0001, 4}}) {
        // Starts at a value no case expects, which proves that the decimals are written even when
        // the range is empty.
        int16_t decimals = -1;
        EXPECT_DOUBLE_EQ(QuilChartInside::NiceStep(c.steps, c.min, c.max, decimals), c.step)
            << c.min << ".." << c.max;
        EXPECT_EQ(decimals, c.decimals) << c.min << ".." << c.max;
    }
}

TEST(QuilChartScale, NiceDateStepCountsInYearsQuartersMonthsAndWeeks) {
    struct Case {
        double span, step;
    };
    const double d = Date(2009, 5, 17);
    // The span is divided by 5 and moved to a near calendar unit built on a year of 365.25 days:
    // 1000 / 5 = 200 becomes half a year, 182.625, and 100 / 5 = 20 becomes two weeks. Small spans
    // count in whole days, at least 1 unless the span is 0.
    for (const Case& c : {Case{3650, 730.5}, Case{100, 14}, Case{20, 4}, Case{2, 1}, Case{0, 0},
                          Case{1000, 182.625}, Case{600, 91.3125}, Case{225, 30.4375}, Case{300, 60.875},
                          Case{40, 7}, Case{1826.25 + 5, 365.25}}) {
        EXPECT_DOUBLE_EQ(QuilChartInside::NiceDateStep(5, d, d + c.span), c.step) << c.span;
    }
}

TEST(QuilChartScale, TruncateDateToStepMovesToTheStartOfTheYearQuarterOrMonth) {
    const double may17 = Date(2009, 5, 17, 6);
    struct Case {
        double step, date;
    };
    // Steps of a year or more go to 1 January, quarter and half-year steps to the start of the
    // quarter, and month steps to the first of the month. Below a month, as with 29.9, the date
    // keeps even its time of 6 o'clock.
    for (const Case& c : {Case{91.3125, Date(2009, 4, 1)}, Case{14, may17}, Case{730.5, Date(2009, 1, 1)},
                          Case{365, Date(2009, 1, 1)}, Case{182.625, Date(2009, 4, 1)},
                          Case{30.4375, Date(2009, 5, 1)}, Case{29.9, may17}}) {
        EXPECT_EQ(QuilChartInside::TruncateDateToStep(may17, c.step), c.date) << c.step;
    }
}

TEST(QuilChartScale, SetScaleIncludesZeroAndEndsOnTheStepGrid) {
    struct Case {
        const char* what;
        double xa, ya, xb, yb;
        double yMin, yMax, yStep, axis, xMin, xMax, xStep;
        int16_t ticks, yDecimals, xDecimals;
    };
    // The first pair holds the upper ends, the second the lower ones. For -3 to 7 the step is 10 /
    // 5 = 2, so the ends widen to -4 and 8 with 6 ticks. Where the upper x is 0 and the lower 1,
    // the horizontal range becomes 0 to 0 with no step.
    for (const Case& c : {
             Case{"-3..7 over 1..5", 5, 7, 1, -3, -4, 8, 2, 0, 1, 5, 0.5, 6, 0, 1},
             Case{"zeros", 3, 0, 1, 0, 0, 1, 0.2, 0, 1, 3, 0.2, 5, 1, 1},
             Case{"all negative", 4, -2, 1, -9, -10, 0, 2, 0, 1, 4, 0.5, 5, 0, 1},
             Case{"0.02..0.37", 4, 0.37, 1, 0.02, 0, 0.4, 0.1, 0, 1, 4, 0.5, 4, 2, 1},
             Case{"a single value 5", 1, 5, 1, 5, 0, 5, 1, 0, 1, 1, 0, 5, 0, 0},
             Case{"series 1 without values", 0, 0, 1, 0, 0, 1, 0.2, 0, 0, 0, 0, 5, 1, 0},
             Case{"a minimum on the grid stays", 10, 10, 1, -10, -10, 10, 5, 0, 1, 10, 1, 4, 0, 1},
         }) {
        QuilChart chart;
        QuilChartInside::SetScale(chart, c.xa, c.ya, c.xb, c.yb);
        const QuilChartInside::Scale s = QuilChartInside::ScaleOf(chart);
        EXPECT_DOUBLE_EQ(s.YMin, c.yMin) << c.what;
        EXPECT_DOUBLE_EQ(s.YMax, c.yMax) << c.what;
        EXPECT_DOUBLE_EQ(s.YStep, c.yStep) << c.what;
        EXPECT_EQ(s.YTickCount, c.ticks) << c.what;
        EXPECT_EQ(s.YDecimals, c.yDecimals) << c.what;
        EXPECT_EQ(s.AxisValue, c.axis) << c.what;
        EXPECT_EQ(s.XMin, c.xMin) << c.what;
        EXPECT_EQ(s.XMax, c.xMax) << c.what;
        EXPECT_DOUBLE_EQ(s.XStep, c.xStep) << c.what;
        EXPECT_EQ(s.XDecimals, c.xDecimals) << c.what;
    }
}

TEST(QuilChartScale, ADateScaleKeepsItsMinimumAtTheStartOfItsPeriod) {
    QuilChart chart;
    chart.SetNumberFormat(2, 0);
    QuilChartInside::SetNumberDecimals(chart, 3, 0);
    const double start = Date(2009, 5, 17);
    // A date scale must leave zero out, or the range would run from day 0 and squeeze the dates
    // together at the top.
    QuilChartInside::SetScale(chart, 10, start + 1000, 1, start);
    const QuilChartInside::Scale s = QuilChartInside::ScaleOf(chart);
    EXPECT_EQ(s.YStep, 182.625);
    EXPECT_EQ(s.YMin, Date(2009, 4, 1));  // the start of its quarter
    EXPECT_EQ(s.AxisValue, s.YMin);
    EXPECT_EQ(s.YDecimals, 3);  // a date step sets no decimals
    EXPECT_GE(s.YMin + s.YTickCount * s.YStep, s.YMax - 1e-9);
    // From 1 April to the last date are 46 + 1000 days, and 1046 / 182.625 is about 5.7, rounded
    // up to 6.
    EXPECT_EQ(s.YTickCount, 6);
    EXPECT_EQ(s.YMax, Date(2009, 4, 1) + 6 * 182.625);
}

TEST(QuilChartScale, RangeLabelsSayTheirSuffixOnce) {
    struct Case {
        double low;
        const char16_t* separator;
        double high;
        const char16_t* text;
    };
    QuilChart chart;
    // When both ends carry the same suffix, only the high one shows it. The high end is rounded to
    // the unit of the low one, halves to even: 12500 gives 12k and 13500 gives 14k. With 400 it
    // rounds to a bare 0, so the low end keeps its own k.
    for (const Case& c :
         {Case{10000, u"-", 19999, u"10-20k"}, Case{2, u"-", 5, u"2-5"},
          Case{1000000, u"-", 2000000, u"1000-2000k"}, Case{10000000, u"-", 19999999, u"10-20M"},
          Case{-5, u"..", 0, u"-5..0"}, Case{10000, u"-", 10400, u"10-10k"}, Case{10000, u"-", 400, u"10k-0"},
          Case{10000, u"-", 10600, u"10-11k"}, Case{10000, u"-", 12500, u"10-12k"},
          Case{10000, u"-", 13500, u"10-14k"}}) {
        EXPECT_EQ(QuilChartInside::FormatRangeLabel(chart, c.low, c.separator, c.high), c.text) << c.low;
    }
}

}  // namespace
}  // namespace codrovan
