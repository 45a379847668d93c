// The XY scatter, the strip chart, the box plot and the frequency profile on the recording
// surface, and the significance test they ask.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "platform/LocaleNumbers.h"
#include "tallyscope/charts/TDistribution.h"
#include "tallyscope/charts/tests/QuilChartInside.h"

namespace codrovan {
namespace {

// Draws charts of type 6 and type 7 onto a surface that records its calls, then compares those
// calls with positions, colours and texts worked out from the input. A test sets the type, the
// data and perhaps the legend, calls Draw, and reads the recorded calls back through the small
// filters below. Expected coordinates use the plot, scale and series the chart holds after
// drawing, so they must be read after Draw. The profile tests instead fix plot and scale by hand
// and run that one step alone. Two further tests check the significance function by itself.
constexpr int32_t kWindowText = static_cast<int32_t>(0x80000008u);
constexpr int32_t kBlue = 0xFF0000, kRed = 0xFF, kMagenta = 0xFF00FF, kPurple = 0x800080;

// A chart on the recording surface whose random source walks through the given numbers.
struct Seeded {
    // The members are built in declaration order, so the numbers and the counter exist before the
    // chart receives its random source. That source captures this object's address, so a Seeded
    // must stay where it was made: a copy's chart would still read the first object's numbers. The
    // list must not be empty, because the index is taken modulo its size.
    explicit Seeded(std::vector<float> numbers = {0.1f, 0.7f, 0.4f, 0.9f, 0.25f, 0.55f})
        : randoms(std::move(numbers)),
          chart(QuilChartEnvironment{[] { return std::make_unique<RecordingDrawingSurface>(); },
                                     [this] { return randoms[next++ % randoms.size()]; }, u"Tallyscope"}) {}
    // The downcast holds because the factory passed to the chart makes nothing but recording
    // surfaces. The surface is fetched anew on each call, so after a second Draw call this again
    // instead of keeping the old reference.
    RecordingDrawingSurface& Last() { return *static_cast<RecordingDrawingSurface*>(chart.GetMetafile()); }
    std::vector<float> randoms;
    size_t next = 0;
    QuilChart chart;
};

// Width is matched exactly and tells kinds of line apart: the regression line of an XY chart has
// width 3, while the default of 2 finds the lines of the box plot and the profile.
std::vector<SurfaceCall> LinesOf(const RecordingDrawingSurface& s, int32_t color, double width = 2) {
    std::vector<SurfaceCall> found;
    for (const SurfaceCall& c : s.Of("Line"))
        if (c.color == color && c.width == width) found.push_back(c);
    return found;
}

bool Printed(const RecordingDrawingSurface& s, const std::u16string& text) {
    for (const std::u16string& t : s.Texts())
        if (t == text) return true;
    return false;
}

// Returns the first match as a pointer into the surface's own call list, so it is good only while
// that list is unchanged. It is null when the text was not drawn; check it wherever the text may
// be missing.
const SurfaceCall* TextCall(const RecordingDrawingSurface& s, const std::u16string& text) {
    for (const SurfaceCall& c : s.calls)
        if (c.op == "Text" && c.text == text) return &c;
    return nullptr;
}

// The texts under an XY plot: formulas and notes.
std::vector<std::u16string> Notes(const RecordingDrawingSurface& s) {
    // The filter goes by wording alone, so axis numbers and plain legend names drop out. A legend
    // name containing an equals sign between spaces would be counted as a formula. The order of
    // drawing is kept.
    std::vector<std::u16string> found;
    for (const std::u16string& t : s.Texts())
        if (t.find(u" = ") != std::u16string::npos || t.starts_with(u"Correlation") || t.starts_with(u"  (R"))
            found.push_back(t);
    return found;
}

// Datatype 1 marks the series as whole numbers, which the profile needs before it will draw bars;
// the bin width must fit as well.
std::shared_ptr<CStats> Whole(std::vector<double> values) {
    auto s = MakeSeries(values);
    s->SetDatatype(1);
    return s;
}

void DrawXY(RecordedChart& r, std::vector<double> x, std::vector<std::vector<double>> ys) {
    // Series count from 1, so slot 0 stays null and slot 1 holds the x values. The first y series
    // is therefore series 2, and the count passed to SetData is the array size less one.
    QuilChart::SeriesArray data{nullptr, MakeSeries(x)};
    for (auto& y : ys) data.push_back(MakeSeries(y));
    r.chart.SetChartType(6);
    r.chart.SetData(static_cast<int16_t>(data.size() - 1), data);
    r.chart.Draw(false);
}

TEST(TDistribution, CriticalValuesOfTheTableAndTheFits) {
    using TDistribution::TCriticalValue95;
    // The checks sit at both sides of the switches: 10 and 11, 30 and 31, 499 and 500. The exact
    // comparisons of the fitted values need the same constants and the same order of operations as
    // the function.
    EXPECT_EQ(TCriticalValue95(1), 12.7061503);
    EXPECT_EQ(TCriticalValue95(10), 2.228139238);
    EXPECT_NEAR(TCriticalValue95(11), 2.1833, 5e-5);
    EXPECT_EQ(TCriticalValue95(30), 2.5454 - 0.151 * std::log(30.0));
    EXPECT_EQ(TCriticalValue95(31), 2.1843 - 0.0443 * std::log(31.0));
    EXPECT_EQ(TCriticalValue95(101), 2.0305 - 0.0122 * std::log(101.0));
    // 2.0305 - 0.0122 * ln(499) is about 1.9547, a little under the constant 1.96 that takes over
    // at 500, so the critical value rises slightly there.
    EXPECT_NEAR(TCriticalValue95(499), 1.9547, 5e-5);
    EXPECT_EQ(TCriticalValue95(500), 1.96);
    EXPECT_EQ(TCriticalValue95(100000), 1.96);
    // Below one degree of freedom the strictest value.
    EXPECT_EQ(TCriticalValue95(0), 12.7061503);
}

TEST(TDistribution, SignificanceOfACorrelation) {
    struct Case {
        double r;
        int32_t n;
        bool significant;
    };
    // With t = r * sqrt((n - 2) / (1 - r * r)) and n - 2 degrees of freedom, r = 0.57 and n = 12
    // give 2.194, below the limit of 2.228, while 0.58 gives 2.252, above it. For n = 3 the limit
    // is 12.706: 0.99 gives 7.0 and 0.999 gives 22.3. A perfect correlation counts although the
    // divisor is 0; two pairs, an r beyond 1 in size or a NaN do not.
    for (const Case& c :
         {Case{0.9, 2, false}, Case{1, 3, true}, Case{-1, 3, true}, Case{1.2, 10, false},
          Case{-1.2, 10, false}, Case{0.99, 3, false}, Case{0.999, 3, true}, Case{0.57, 12, false},
          Case{0.58, 12, true}, Case{-0.58, 12, true}, Case{std::nan(""), 50, false}}) {
        EXPECT_EQ(TDistribution::IsCorrelationSignificant(c.r, c.n), c.significant) << c.r << " " << c.n;
    }
}

TEST(QuilChartScatter, TheHorizontalRangeStartsAtZeroUnlessTheSmallestIsAThirdOfTheLargest) {
    struct Case {
        std::vector<double> x;
        double xMin, xMax;
    };
    // A third of 40 is 13.3: a smallest x of 10 lies below it and the range starts at 0, while 20
    // lies above it and the range starts there. Three equal values of 10 would leave a range of no
    // width, so its upper end becomes 11.
    for (const Case& c :
         {Case{{10, 20, 30, 40}, 0, 40}, Case{{20, 30, 40}, 20, 40}, Case{{10, 10, 10}, 10, 11}}) {
        SCOPED_TRACE(c.xMin);
        RecordedChart r;
        DrawXY(r, c.x, {std::vector<double>(c.x.size(), 2)});
        const auto scale = QuilChartInside::ScaleOf(r.chart);
        EXPECT_EQ(scale.XMin, c.xMin);
        EXPECT_EQ(scale.XMax, c.xMax);
        const auto dots = r.Last().Of("Circle");
        ASSERT_EQ(dots.size(), c.x.size());
        const auto& plot = QuilChartInside::Plot(r.chart);
        for (size_t i = 0; i < dots.size(); ++i) {
            const double px =
                plot.left + (c.x[i] - c.xMin) / (c.xMax - c.xMin) * (double(plot.right) - plot.left);
            // Dots land on whole units, with halves going to the even neighbour in the default
            // rounding mode. For x = 30 in a range of 20 to 40 the unrounded position is the
            // middle of the plot.
            EXPECT_EQ(dots[i].at[0], std::nearbyint(px));
            EXPECT_EQ(dots[i].at[1], std::nearbyint(QuilChartInside::ValueToY(r.chart, 2)));
            EXPECT_EQ(dots[i].at[2], 5);
            EXPECT_EQ(dots[i].width, 5);
            EXPECT_EQ(dots[i].color, r.chart.SeriesColor(2));
        }
        if (c.xMin == 10) {
            for (const SurfaceCall& d : dots) EXPECT_EQ(d.at[0], plot.left);
        }
        // The plot is raised by 5 mm for the text line under it.
        EXPECT_EQ(plot.bottom, QuilChartInside::Canvas(r.chart).bottom + 60 + 50);
    }
}

TEST(QuilChartScatter, FewerThanThreePairsOrNoSpreadDrawNeitherLineNorText) {
    // The three cases are two pairs, four pairs without spread in y, and no y values at all.
    for (const auto& ys : std::vector<std::vector<double>>{{1, 2}, {5, 5, 5, 5}, {}}) {
        RecordedChart r;
        DrawXY(r, {1, 2, 3, 4}, {ys});
        EXPECT_TRUE(Notes(r.Last()).empty()) << r.Last().Dump();
        EXPECT_TRUE(LinesOf(r.Last(), r.chart.SeriesColor(2), 3).empty());
        // Leaving out the regression does not leave out the data: the cases still draw 2, 4 and 0
        // dots.
        EXPECT_EQ(r.Last().Of("Circle").size(), std::min<size_t>(ys.size(), 4));
    }
}

TEST(QuilChartScatter, ASignificantSlopePrintsItsFormulaAndTheLineSpansThePlot) {
    struct Case {
        double intercept, slope;
        const char16_t* formula;
    };
    // A negative slope brings its own minus sign, with no plus and no space after it. A small
    // slope such as 0.0123 keeps four decimals where 0.25 needs two.
    for (const Case& c : {Case{3, -0.5, u"y = 3.00 -0.50x"}, Case{1, 0.0123, u"y = 1.00 + 0.0123x"},
                          Case{1.5, 0.25, u"y = 1.50 + 0.25x"}}) {
        SCOPED_TRACE(c.slope);
        std::vector<double> x, y;
        // The points lie exactly on the line, which is why the share of explained variance must
        // print as 100%.
        for (int i = 0; i < 8; ++i) {
            x.push_back(i);
            y.push_back(c.intercept + c.slope * i);
        }
        RecordedChart r;
        DrawXY(r, x, {y});
        const auto& plot = QuilChartInside::Plot(r.chart);
        const SurfaceCall* formula = TextCall(r.Last(), c.formula);
        ASSERT_NE(formula, nullptr) << r.Last().Dump();
        EXPECT_EQ(formula->at[0], plot.left);
        // Vertical coordinates fall towards the bottom of the page, so subtracting 50 puts the
        // text below the plot.
        EXPECT_EQ(formula->at[1], plot.bottom - 50);
        const SurfaceCall* share = TextCall(r.Last(), u"  (R\u00B2=100%)");
        ASSERT_NE(share, nullptr);
        // The share follows directly after the formula. The recording surface counts half the font
        // size as the width of a character: the 16 characters of "y = 1.50 + 0.25x" would take 320
        // units at font size 40.
        EXPECT_EQ(share->at[0], plot.left + std::u16string(c.formula).size() * formula->fontSize / 2);
        EXPECT_EQ(share->at[1], plot.bottom - 50);
        const auto lines = LinesOf(r.Last(), r.chart.SeriesColor(2), 3);
        ASSERT_EQ(lines.size(), 1u);
        const auto scale = QuilChartInside::ScaleOf(r.chart);
        EXPECT_EQ(lines[0].at[0], plot.left);
        EXPECT_EQ(lines[0].at[2], plot.right);
        // The line is evaluated at the ends of the scale, not at the smallest and largest x, so it
        // reaches both edges of the plot even where the scale starts at 0 below the data.
        EXPECT_NEAR(lines[0].at[1], QuilChartInside::ValueToY(r.chart, c.intercept + c.slope * scale.XMin),
                    1e-3);
        EXPECT_NEAR(lines[0].at[3], QuilChartInside::ValueToY(r.chart, c.intercept + c.slope * scale.XMax),
                    1e-3);
    }
}

TEST(QuilChartScatter, NamesLocaleAndTheNoteOfAnInsignificantCorrelation) {
    RecordedChart named;
    // Series 2 falls by exactly 0.5 per step. For series 3 the sums of squares are 5 and 2.75 and
    // the cross sum is -0.5, so R² is 0.25 / 13.75, or 2% when rounded.
    QuilChart::SeriesArray data{nullptr, MakeSeries({0, 1, 2, 3}), MakeSeries({3, 2.5, 2, 1.5}),
                                MakeSeries({1, 3, 2, 1})};
    named.chart.SetChartType(6);
    named.chart.SetData(3, data);
    named.chart.SetLegendData({u"", u"LLOC", u"CC", u"VARS"});
    // The separators are a global setting and outlive the chart. They are put back right after
    // Draw so that later tests print decimal points again.
    LocaleNumbers::Set(LocaleNumbers::Separators{u",", u".", u""});
    named.chart.Draw(false);
    LocaleNumbers::Set(std::nullopt);
    // Every series prints at the same place.
    const std::vector<std::u16string> expected = {u"CC = 3,00 -0,50 x LLOC", u"  (R\u00B2=100%)",
                                                  u"Correlation not significant (R\u00B2=2%)"};
    EXPECT_EQ(Notes(named.Last()), expected);
    const auto& plot = QuilChartInside::Plot(named.chart);
    EXPECT_EQ(TextCall(named.Last(), expected[2])->at[0], plot.left);
    EXPECT_EQ(TextCall(named.Last(), expected[2])->at[1], plot.bottom - 50);
    EXPECT_TRUE(LinesOf(named.Last(), named.chart.SeriesColor(3), 3).empty());
    // The legend shows entries 2 onwards with line marks.
    EXPECT_TRUE(Printed(named.Last(), u"CC"));
    EXPECT_TRUE(Printed(named.Last(), u"VARS"));
    // Printed compares whole texts, so the name of the x series inside the formula does not count
    // as a legend entry.
    EXPECT_FALSE(Printed(named.Last(), u"LLOC"));
}

TEST(QuilChartScatter, SeriesElevenOnwardsAreBlackAndExtraPositionsHaveNoDot) {
    RecordedChart r;
    std::vector<std::vector<double>> ys;
    for (int k = 2; k <= 12; ++k) ys.push_back({double(k), double(k) + 1, double(k) * 2});
    // Series 12 has more values than series 1.
    ys.back().push_back(99);
    DrawXY(r, {1, 2, 3}, ys);
    const auto dots = r.Last().Of("Circle");
    // Eleven series with three x positions each give 33 dots; the value 99 at position 4 has no x
    // to stand over.
    ASSERT_EQ(dots.size(), 33u);
    for (int16_t k = 2; k <= 12; ++k) {
        const int32_t expected = k <= 10 ? r.chart.SeriesColor(k) : 0;
        // Dots are recorded series by series, three at a time: the first dot of series 12 has
        // index (12 - 2) * 3 = 30.
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(dots[size_t(k - 2) * 3 + i].color, expected) << k;
    }
    // Each dot's pen is the series colour at width 0, then the pen goes back.
    const auto& calls = r.Last().calls;
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op != "Circle") continue;
        EXPECT_EQ(calls[i - 1].op, "Pen");
        EXPECT_EQ(calls[i - 1].width, 0);
        EXPECT_EQ(calls[i - 1].color, calls[i].color);
        EXPECT_EQ(calls[i + 1].op, "Pen");
        EXPECT_EQ(calls[i + 1].width, 2);
        EXPECT_EQ(calls[i + 1].color, kWindowText);
    }
}

TEST(QuilChartScatter, OneSeriesDrawsNoDotsButTheRestOfTheChart) {
    for (int32_t type : {6, 7}) {
        RecordedChart r;
        r.chart.SetChartType(type);
        r.chart.Title = u"Alone";
        // Both types take their plotted values from series 2 onwards, so with series 1 alone there
        // is nothing to mark, yet drawing must still run through to its closing Ready call.
        r.chart.SetData(1, {nullptr, MakeSeries({1, 2, 3})});
        r.chart.Draw(false);
        EXPECT_TRUE(r.Last().Of("Circle").empty());
        EXPECT_TRUE(Printed(r.Last(), u"Alone"));
        EXPECT_EQ(r.Last().calls.back().op, "Ready");
    }
}

TEST(QuilChartStrip, TheJitterSeriesReplacesSeriesOneInTheChartsOwnSlot) {
    Seeded s;
    const auto original = MakeSeries({7, 7, 7});
    const auto values = MakeSeries({1, 2, 3, 4, 5, 6, 7, 8, 9});
    QuilChart::SeriesArray data{nullptr, original, values};
    s.chart.SetChartType(7);
    s.chart.SetData(2, data);
    s.chart.Draw(false);
    // Holding this pointer keeps the first jitter series alive, so the second Draw cannot reuse
    // its address and the comparison at the end of the test is meaningful.
    const std::shared_ptr<CStats> jitter = QuilChartInside::Series(s.chart).at(1);
    EXPECT_NE(jitter, original);
    // The chart swaps the series in its own array only; the caller's array and the three values in
    // the original series stay as they were.
    EXPECT_EQ(data[1], original);
    EXPECT_EQ(original->Count(), 3);
    ASSERT_EQ(jitter->Count(), 9);
    // A random number u becomes (u - 0.5) / 5 + 1, which keeps positions within 0.1 of 1: 0.1
    // gives 0.92 and 0.9 gives 1.08. One number is used per value, and the seventh value starts
    // again at the first of the six numbers.
    for (int32_t i = 1; i <= 9; ++i)
        EXPECT_DOUBLE_EQ(jitter->ValueAtIndex(i), (double(s.randoms[size_t(i - 1) % 6]) - 0.5) / 5 + 1);
    const auto scale = QuilChartInside::ScaleOf(s.chart);
    const double spread = jitter->Max() - jitter->Min();
    // The axis is six times as wide as the spread of the positions, so the dots form a narrow
    // strip. Here the spread is 1.08 - 0.92 = 0.16 and the axis covers 0.96.
    EXPECT_DOUBLE_EQ(scale.XMin, jitter->Mean() - 3 * spread);
    EXPECT_DOUBLE_EQ(scale.XMax, jitter->Mean() + 3 * spread);
    // Fewer than ten values: plain dots, no box, no profile.
    const auto dots = s.Last().Of("Circle");
    ASSERT_EQ(dots.size(), 9u);
    for (const SurfaceCall& d : dots) EXPECT_EQ(d.color, 0);
    EXPECT_TRUE(s.Last().Of("Box").empty());
    EXPECT_TRUE(LinesOf(s.Last(), kPurple).empty());
    // No horizontal scale: no grid lines stand upright in the plot.
    for (const SurfaceCall& l : s.Last().Of("Line")) EXPECT_FALSE(l.at[0] == l.at[2] && l.color == 0xEEEEEE);
    // A second Draw builds fresh positions.
    s.chart.Draw(false);
    EXPECT_NE(QuilChartInside::Series(s.chart).at(1), jitter);
}

TEST(QuilChartStrip, EqualPositionsSitInTheMiddleAndEqualValuesGetNoBox) {
    // A constant 0.5 gives each value the position 1 and a spread of 0. Three spreads either side
    // of the mean would make an empty axis, so 0 to 2 is used and 1 falls in the middle.
    Seeded s({0.5f});
    s.chart.SetChartType(7);
    // Ten values are enough for a box and a profile, so it is their equality, not their number,
    // that suppresses both here.
    s.chart.SetData(2, {nullptr, nullptr, MakeSeries(std::vector<double>(10, 4))});
    s.chart.Draw(false);
    const auto scale = QuilChartInside::ScaleOf(s.chart);
    EXPECT_EQ(scale.XMin, 0);
    EXPECT_EQ(scale.XMax, 2);
    const auto& plot = QuilChartInside::Plot(s.chart);
    const auto dots = s.Last().Of("Circle");
    ASSERT_EQ(dots.size(), 10u);
    for (const SurfaceCall& d : dots) {
        EXPECT_EQ(d.at[0], std::nearbyint((double(plot.left) + plot.right) / 2));
        EXPECT_EQ(d.color, 0);
    }
    EXPECT_TRUE(s.Last().Of("Box").empty());
    EXPECT_TRUE(LinesOf(s.Last(), kPurple).empty());
    EXPECT_TRUE(LinesOf(s.Last(), kBlue).empty());
}

TEST(QuilChartStrip, TheBoxPlotWithFencesOnlyWhereValuesLieBeyond) {
    Seeded s;
    std::vector<double> values;
    for (int v = 1; v <= 18; ++v) values.push_back(v);
    values.push_back(40);   // an outlier
    values.push_back(100);  // an extreme outlier
    s.chart.SetChartType(7);
    s.chart.SetData(2, {nullptr, nullptr, MakeSeries(values)});
    s.chart.Draw(false);
    const RecordingDrawingSurface& surface = s.Last();
    const auto& series = *QuilChartInside::Series(s.chart).at(2);
    // The coordinates below use these numbers directly, so the test stops if the quartiles differ.
    // The quartile distance is 11, which puts the fences at 16 + 1.5 * 11 = 32.5 and 16 + 3 * 11 =
    // 49; 40 lies between them and 100 beyond both. The lower fences fall below the smallest
    // value, 1.
    ASSERT_EQ(series.Q1(), 5);
    ASSERT_EQ(series.Q3(), 16);
    ASSERT_EQ(series.OutlierUpperTail(), 32.5);
    ASSERT_EQ(series.ExtremeOutlierUpperTail(), 49);
    auto Y = [&](double v) { return double(QuilChartInside::ValueToY(s.chart, v)); };

    // Dots: the extreme one magenta, the outlier in the series colour, the others black.
    const auto dots = surface.Of("Circle");
    ASSERT_EQ(dots.size(), 20u);
    for (size_t i = 0; i < 18; ++i) EXPECT_EQ(dots[i].color, 0);
    EXPECT_EQ(dots[18].color, s.chart.SeriesColor(2));
    EXPECT_EQ(dots[19].color, kMagenta);

    // The box from Q1 to Q3 over the strip's width ± 0.1, no fill.
    const auto& jitter = *QuilChartInside::Series(s.chart).at(1);
    const auto scale = QuilChartInside::ScaleOf(s.chart);
    const auto& plot = QuilChartInside::Plot(s.chart);
    auto X = [&](double u) {
        return (u - scale.XMin) / (scale.XMax - scale.XMin) * (plot.right - plot.left) + plot.left;
    };
    const double x1 = X(jitter.Min() - 0.1), x2 = X(jitter.Max() + 0.1), xc = (x1 + x2) / 2;
    SurfaceCall box;
    // This picks the box that has no fill at all, which differs from a black fill with the value
    // 0. If none was drawn, the call keeps its empty op and the assertion after the loop fails.
    for (const SurfaceCall& b : surface.Of("Box"))
        if (!b.color) box = b;
    ASSERT_EQ(box.op, "Box");
    EXPECT_NEAR(box.at[0], x1, 1e-3);
    EXPECT_NEAR(box.at[1], Y(16), 1e-3);
    EXPECT_NEAR(box.at[2], x2, 1e-3);
    EXPECT_NEAR(box.at[3], Y(5), 1e-3);
    // The median in the box's blue, the captions a millimetre off and centred on their lines.
    const auto blue = LinesOf(surface, kBlue);
    ASSERT_EQ(blue.size(), 1u);
    EXPECT_NEAR(blue[0].at[1], Y(series.Median()), 1e-3);
    // A text is placed by its top left corner, so half the font size above a line centres it
    // there. The same number is the width of one character, which is why "Q1", ending 10 units
    // left of the box, starts 2 * half further left.
    const double half = TextCall(surface, u"Median")->fontSize / 2;
    EXPECT_NEAR(TextCall(surface, u"Median")->at[0], x2 + 10, 1e-3);
    EXPECT_NEAR(TextCall(surface, u"Median")->at[1], Y(series.Median()) + half, 1e-3);
    EXPECT_NEAR(TextCall(surface, u"Q1")->at[0], x1 - 10 - 2 * half, 1e-3);
    EXPECT_NEAR(TextCall(surface, u"Q1")->at[1], Y(5) + half, 1e-3);
    EXPECT_NEAR(TextCall(surface, u"Q3")->at[1], Y(16) + half, 1e-3);
    // Upper fences with their whiskers from Q3; nothing below Q1.
    const auto red = LinesOf(surface, kRed);
    // The order matters for the indices: the inner fence, its whisker up from Q3, then the whisker
    // that ends at the outer fence. The outer fence itself is magenta and so is not among them.
    ASSERT_EQ(red.size(), 3u);
    EXPECT_NEAR(red[0].at[1], Y(32.5), 1e-3);
    EXPECT_NEAR(red[0].at[3], Y(32.5), 1e-3);
    EXPECT_NEAR(red[1].at[0], xc, 1e-3);
    EXPECT_NEAR(red[1].at[1], Y(16), 1e-3);
    EXPECT_NEAR(red[1].at[3], Y(32.5), 1e-3);
    EXPECT_NEAR(red[2].at[3], Y(49), 1e-3);
    const auto magenta = LinesOf(surface, kMagenta);
    ASSERT_EQ(magenta.size(), 1u);
    EXPECT_NEAR(magenta[0].at[1], Y(49), 1e-3);
    EXPECT_NEAR(TextCall(surface, u"Outliers")->at[1], Y(32.5) + half, 1e-3);
    EXPECT_NEAR(TextCall(surface, u"Extreme Outliers")->at[1], Y(49) + half, 1e-3);
    // The pen goes back to the chart's colour.
    const auto pens = surface.Of("Pen");
    EXPECT_EQ(pens.back().color, kWindowText);
    EXPECT_EQ(pens.back().width, 2);
    // The profile follows in purple.
    EXPECT_FALSE(LinesOf(surface, kPurple).empty());
}

TEST(QuilChartStrip, CoincidingFencesDrawMagentaOverRedWithoutTheExtremeCaption) {
    Seeded s;
    // Fifteen equal values put both quartiles at 5, so the quartile distance is 0 and the fences
    // all fall on 5. The single 9 then lies beyond the outer fence.
    std::vector<double> values(15, 5);
    values.push_back(9);
    s.chart.SetChartType(7);
    s.chart.SetData(2, {nullptr, nullptr, MakeSeries(values)});
    s.chart.Draw(false);
    const RecordingDrawingSurface& surface = s.Last();
    // The test compares this exactly with the recorded height, without a tolerance, because the
    // fences are expected to come from the same conversion of the same value.
    const double y5 = QuilChartInside::ValueToY(s.chart, 5);
    // Index 0 stands for not found. The later index must be the magenta one, since what is drawn
    // last covers what lies beneath it.
    size_t redFence = 0, magentaFence = 0;
    for (size_t i = 0; i < surface.calls.size(); ++i) {
        const SurfaceCall& c = surface.calls[i];
        // The fences lie across the strip; the whiskers stand upright.
        if (c.op != "Line" || c.at[0] == c.at[2] || c.at[1] != c.at[3] || c.at[1] != y5) continue;
        if (c.color == kRed) redFence = i;
        if (c.color == kMagenta) magentaFence = i;
    }
    EXPECT_GT(redFence, 0u);
    EXPECT_GT(magentaFence, redFence);
    EXPECT_TRUE(Printed(surface, u"Outliers"));
    // A box without height has no captions of its own, and the caption for the outer fence would
    // lie on top of the one for the inner fence.
    for (const char16_t* absent : {u"Extreme Outliers", u"Q1", u"Q3", u"Median"})
        EXPECT_FALSE(Printed(surface, absent)) << surface.Dump();
    EXPECT_EQ(surface.Of("Circle").back().color, kMagenta);
}

// A drawn chart of no type with a value scale from 0 to yMax and the plot (50, -50) to (1414, -1059).
struct ProfileChart : RecordedChart {
    ProfileChart(std::shared_ptr<CStats> values, double yMax) {
        chart.SetChartType(12);
        chart.SetData(1, {nullptr, values});
        // Draw must come first because it works out its own plot and scale, which the next two
        // calls replace with fixed numbers. The mark is taken after it, so Drawn returns only what
        // the profile itself adds.
        chart.Draw(false);
        QuilChartInside::SetPlot(chart, {50, -50, 1414, -1059});
        QuilChartInside::SetScale(chart, 1, yMax, 0, 0);
        mark = Last().calls.size();
        QuilChartInside::DrawFrequencyProfile(chart, 1);
    }
    std::vector<SurfaceCall> Drawn(const std::string& op) {
        std::vector<SurfaceCall> found;
        for (const SurfaceCall& c : Since(mark))
            if (c.op == op) found.push_back(c);
        return found;
    }
    double Y(double v) const { return QuilChartInside::ValueToY(chart, v); }
    size_t mark = 0;
};

TEST(QuilChartProfile, WholeNumbersInUnitStepsAreBarsFromTheBottomToTheTopOfTheScale) {
    ProfileChart p(Whole({0, 1, 1, 2, 2, 2, 3, 3, 4, 5}), 5);
    // The number of bars follows from the scale: five unit bins between 0 and 5. A different upper
    // end would make the list of shares below meaningless.
    ASSERT_EQ(QuilChartInside::ScaleOf(p.chart).YMax, 5);
    const auto bars = p.Drawn("Box");
    ASSERT_EQ(bars.size(), 5u) << p.Last().Dump();
    // The value at the top of the scale falls into the last bin.
    const std::vector<double> shares = {0.1, 0.2, 0.3, 0.2, 0.2};
    for (size_t i = 0; i < bars.size(); ++i) {
        EXPECT_EQ(bars[i].color, kPurple);
        EXPECT_FALSE(bars[i].border);
        EXPECT_EQ(bars[i].at[0], 50);
        // A share of 1 would be 300 units long. The three values of 2 among ten give 0.3, so their
        // bar runs from 50 to 140.
        EXPECT_NEAR(bars[i].at[2], 50 + shares[i] * 300, 1e-3);
        EXPECT_NEAR(bars[i].at[1], p.Y(double(i)) - 10, 1e-3);
        EXPECT_NEAR(bars[i].at[3], p.Y(double(i)) + 10, 1e-3);
    }
    EXPECT_TRUE(p.Drawn("Line").empty());

    // Bins without values have no length.
    ProfileChart sparse(Whole({0, 0, 0, 0, 0, 0, 0, 0, 0, 1}), 10);
    const auto sparseBars = sparse.Drawn("Box");
    ASSERT_EQ(sparseBars.size(), 10u);
    // The nine zeros and the single 1 fill the first two bins, so the check for zero length starts
    // at the third.
    for (size_t i = 2; i < sparseBars.size(); ++i) EXPECT_EQ(sparseBars[i].at[2], sparseBars[i].at[0]);
}

TEST(QuilChartProfile, OtherBinWidthsGiveAPolygonClosedOneBinAbove) {
    // Flagged as whole numbers, but a fifth of Q95 - Q5 is 2.5: a polygon. Values on inner bin
    // edges (5, 10, 12.5) count in the upper bin.
    ProfileChart p(Whole({0, 2, 3, 5, 5, 6, 7, 10, 12, 12.5}), 15);
    ASSERT_EQ(QuilChartInside::ScaleOf(p.chart).YMax, 15);
    EXPECT_TRUE(p.Drawn("Box").empty());
    const auto lines = p.Drawn("Line");
    ASSERT_EQ(lines.size(), 6u) << p.Last().Dump();
    // Six bins of 2.5 hold 2, 1, 4, 0, 2 and 1 of the ten values, at 30 units for each value. The
    // corners lie at the bin centres, from 1.25 to 13.75, and the empty bin from 7.5 to 10 brings
    // the line back to the left edge.
    const std::vector<double> lengths = {60, 30, 120, 0, 60, 30};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(lines[i].color, kPurple);
        EXPECT_NEAR(lines[i].at[0], 50 + lengths[i], 1e-3) << i;
        EXPECT_NEAR(lines[i].at[1], p.Y(1.25 + 2.5 * double(i)), 1e-3);
        EXPECT_NEAR(lines[i].at[2], 50 + lengths[i + 1], 1e-3) << i;
        EXPECT_NEAR(lines[i].at[3], p.Y(1.25 + 2.5 * double(i + 1)), 1e-3);
    }
    // The closing line runs from the last centre to the left edge at 16.25, a centre one bin
    // further up and already above the scale's end at 15.
    EXPECT_NEAR(lines[5].at[0], 50 + 30, 1e-3);
    EXPECT_NEAR(lines[5].at[1], p.Y(13.75), 1e-3);
    EXPECT_EQ(lines[5].at[2], 50);
    EXPECT_NEAR(lines[5].at[3], p.Y(16.25), 1e-3);
}

TEST(QuilChartProfile, AScaleOfMillionsOfUnitBinsGetsAThousandWiderBins) {
    std::vector<double> values(99, 0);
    values.push_back(1000000);
    ProfileChart p(Whole(values), 1000000);
    EXPECT_TRUE(p.Drawn("Box").empty());
    const auto lines = p.Drawn("Line");
    // There is one line per bin, counting the closing one, so about a thousand lines mean bins
    // about 1000 wide instead of a million of width 1. The margin of one either way allows for
    // rounding at the upper end. The wider bins also turn the bars into a polygon, although the
    // values are flagged as whole numbers.
    EXPECT_GE(lines.size(), 999u);
    EXPECT_LE(lines.size(), 1001u);
    // The first bin holds the zeros, the last the one large value.
    EXPECT_NEAR(lines.front().at[0], 50 + 0.99 * 300, 1e-3);
    // The last line starts at the length of the last bin, 1 value in 100 or 3 units, and closes at
    // the left edge.
    EXPECT_NEAR(lines.back().at[0], 50 + 0.01 * 300, 1e-3);
}

}  // namespace
}  // namespace codrovan
