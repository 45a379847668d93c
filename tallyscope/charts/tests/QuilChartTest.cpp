/*
 * Tests a chart by drawing it onto a surface that records its calls instead of painting, then
 * comparing the recorded operations, coordinates, colours and texts. A RecordedChart pairs a chart
 * with such surfaces: Last() gives the surface of the latest draw and Since(mark) the calls added
 * after a noted position. QuilChartInside opens up inner state and single drawing steps, so that a
 * step can run alone on a plot rectangle the test has set. Coordinates run ten units to the
 * millimetre, with y negative below the top edge. Arrays handed to the chart carry an unused slot
 * 0, as its series, labels and colours count from 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>

#include "platform/VBError.h"
#include "tallyscope/charts/tests/QuilChartInside.h"

namespace codrovan {
namespace {

// Red sits in the lowest byte, so Rgb(84, 104, 159) is 0x9F6854 and the plain literal 0x0000FF is
// red, not blue. Each argument must lie in 0..255, as a larger one would spill into its
// neighbour's bits.
constexpr int32_t Rgb(int32_t r, int32_t g, int32_t b) {
    return r | g << 8 | b << 16;
}

// Reduces the recording to the distinct operation names. Order and repeats are lost, which suits a
// check that no operation of another kind took place.
std::set<std::string> OpsOf(const RecordingDrawingSurface& s) {
    std::set<std::string> ops;
    for (const SurfaceCall& c : s.calls) ops.insert(c.op);
    return ops;
}

TEST(QuilChart, ANewChartHasTypeZeroTheGridColourAndEightSeriesColours) {
    QuilChart chart;
    EXPECT_EQ(chart.ChartType(), 0);
    EXPECT_EQ(chart.GridLineColor, 0xEEEEEE);
    EXPECT_EQ(chart.GetMetafile(), nullptr);
    const int32_t colors[] = {Rgb(84, 104, 159), Rgb(138, 72, 72), Rgb(204, 116, 29),  Rgb(87, 121, 26),
                              Rgb(244, 31, 121), Rgb(255, 219, 0), Rgb(153, 164, 201), Rgb(185, 148, 148)};
    for (int16_t i = 1; i <= 8; ++i) EXPECT_EQ(chart.SeriesColor(i), colors[i - 1]) << i;
    // Slots 9 and 10 exist but start at 0, while 11 and -1 lie outside the array; both kinds read
    // as 0 without an error.
    for (int16_t i : {0, 9, 10, 11, -1}) EXPECT_EQ(chart.SeriesColor(i), 0) << i;
    // The data colours start as a copy of the whole series colour array.
    std::vector<int32_t> data = {0};
    data.insert(data.end(), std::begin(colors), std::end(colors));
    // Slots 9 and 10 follow the eight colours, which makes eleven elements with slot 0.
    data.insert(data.end(), {0, 0});
    EXPECT_EQ(QuilChartInside::DataColors(chart), data);

    // 11 and 0 are just outside the range that can be set, and 10 is its upper end. The setter
    // must stay quiet for the first two, as an exception here would fail the test.
    chart.SetSeriesColor(11, 0x123456);
    chart.SetSeriesColor(0, 0x123456);
    for (int16_t i : {0, 11}) EXPECT_EQ(chart.SeriesColor(i), 0);
    chart.SetSeriesColor(10, 0x123456);
    EXPECT_EQ(chart.SeriesColor(10), 0x123456);
    // The type is stored as given, even a number that the other tests do not draw.
    chart.SetChartType(42);
    EXPECT_EQ(chart.ChartType(), 42);
}

// Types 3 and 9 get 150 mm of height on 150 mm of width, the others 112. The bottom edge is the
// height in units less one: 112 mm gives -1119 and 150 mm gives -1499.
TEST(QuilChart, TheCanvasIsSquareForThePiesAndFourByThreeOtherwise) {
    struct Case {
        int32_t type;
        int32_t bottom;
        double heightMM;
    };
    for (const Case& c : {Case{0, -1119, 112}, Case{1, -1119, 112}, Case{3, -1499, 150}, Case{8, -1119, 112},
                          Case{9, -1499, 150}, Case{12, -1119, 112}}) {
        RecordedChart r;
        r.chart.SetChartType(c.type);
        r.chart.HasLegend = true;
        r.chart.Draw(false);
        const auto& canvas = QuilChartInside::Canvas(r.chart);
        EXPECT_EQ(canvas.left, 0);
        EXPECT_EQ(canvas.top, -5);
        EXPECT_EQ(canvas.right, 1494);
        EXPECT_EQ(canvas.bottom, c.bottom) << c.type;
        const auto& legend = QuilChartInside::Legend(r.chart);
        // The bar chart and the pie align the legend with their plot, even without data.
        EXPECT_EQ(legend.left, c.type == 0 || c.type == 9 ? QuilChartInside::Plot(r.chart).left : 100);
        // The legend ends 40 units inside the canvas edge of 1494. It is 50 units high: for a
        // canvas bottom of -1119 it runs from -989 down to -1039.
        EXPECT_EQ(legend.right, 1454);
        EXPECT_EQ(legend.top, c.bottom + 130);
        EXPECT_EQ(legend.bottom, c.bottom + 80);
        const SurfaceCall create = r.Last().Of("Create").at(0);
        EXPECT_EQ(create.at, (std::vector<double>{150, c.heightMM})) << c.type;
        EXPECT_EQ(r.Last().mapMode, 2);
        EXPECT_EQ(r.Last().application, u"Tallyscope");
        // Ready has to be the final call of a draw, after all the drawing has been recorded.
        EXPECT_EQ(r.Last().calls.back().op, "Ready");
    }
}

TEST(QuilChart, DrawSetsPenAndFontThenTitleFooterAndLegendOnly) {
    // Before any data, and for a chart type that draws nothing, the frame still gets its title,
    // footer and legend; the reference line needs a scale and is left out.
    for (int32_t type : {0, 12}) {
        RecordedChart r;
        r.chart.SetChartType(type);
        r.chart.Title = u"Title";
        r.chart.FooterText = u"Footer";
        // Added on purpose although no line may appear: the check on Line further down shows that
        // it was skipped in both passes.
        r.chart.AddYLine(3, u"Limit", 0xFF);
        // Type 12 gets data and a legend, type 0 neither, so the two passes cover a frame with
        // legend entries and one without.
        if (type == 12) {
            r.chart.SetData(2, {nullptr, MakeSeries({1, 2}), MakeSeries({3, 4})});
            r.chart.SetLegendData({u"", u"One", u"Two"});
        }
        r.chart.Draw(false);
        const RecordingDrawingSurface& s = r.Last();
        EXPECT_EQ(s.nonFinite, 0);
        const SurfaceCall pen = s.Of("Pen").at(0);
        EXPECT_EQ(pen.width, 2);
        EXPECT_EQ(pen.at, std::vector<double>{256});
        // The literal is larger than INT32_MAX; the cast keeps its bits as a negative int32_t, the
        // type in which colours are recorded.
        EXPECT_EQ(pen.color, static_cast<int32_t>(0x80000008u));
        EXPECT_EQ(s.Of("Font").at(0).at, std::vector<double>{80});
        EXPECT_EQ(s.appliedName, u"Verdana");
        EXPECT_FALSE(s.appliedInPoints);
        EXPECT_EQ(s.Of("Create").at(0).text, u"Title");
        EXPECT_TRUE(s.Of("Line").empty()) << s.Dump();
        // Texts come in drawing order: title, footer, then the legend captions. Type 0 has no
        // legend here and stops after the footer.
        std::vector<std::u16string> texts = {u"Title", u"Footer"};
        if (type == 12) texts.insert(texts.end(), {u"One", u"Two"});
        EXPECT_EQ(s.Texts(), texts) << s.Dump();
        EXPECT_EQ(s.Of("Box").size(), type == 12 ? 2u : 0u);
        std::set<std::string> ops = {"Create", "Pen", "Font", "Text", "Ready"};
        if (type == 12) ops.insert("Box");
        // Comparing the whole set catches any extra kind of call, which separate checks for the
        // expected ones would miss.
        EXPECT_EQ(OpsOf(s), ops);
    }
}

TEST(QuilChart, TheFooterEndsFourMillimetresInsideTheRightEdge) {
    RecordedChart r;
    r.chart.FooterText = u"Made today";
    r.chart.Draw(false);
    // There is no title and no data, so the footer is the first text recorded.
    const SurfaceCall text = r.Last().Of("Text").at(0);
    // Ten characters at size 30 are 150 wide and 30 high with the recording surface's metrics.
    EXPECT_EQ(text.fontSize, 30);
    // The recorded point is the text's top left corner: x is 1494 - 40 - 150 = 1304 and y is -1119
    // + 45 = -1074. At 30 high the text ends at -1104, 15 units above the canvas bottom.
    EXPECT_EQ(text.at, (std::vector<double>{1494 - 40 - 150, -1119 + 45}));
}

TEST(QuilChart, TheTitleIsCentredAtTheTopAndShrinksToSizeTenAndNoFurther) {
    // At size 60, 37 characters are 1110 wide and fit. 40 would be 1200, and the first size that
    // fits is 56 with 1120, as 57 still gives 1140. 300 characters stop at size 10 although they
    // are then 1500 wide.
    struct Case {
        size_t length;
        double size;
    };
    // The limit is 0.75 of the canvas width, 1120.5 units; a character is half the size wide.
    for (const Case& c : {Case{10, 60}, Case{37, 60}, Case{40, 56}, Case{300, 10}}) {
        RecordedChart r;
        // A chart type that draws no plot, which would set fonts of its own.
        r.chart.SetChartType(12);
        r.chart.Title = std::u16string(c.length, u'T');
        r.chart.Draw(false);
        const SurfaceCall title = r.Last().Of("Text").at(0);
        EXPECT_EQ(title.fontSize, c.size) << c.length;
        const double width = static_cast<double>(c.length) * c.size / 2;
        // 747 is half the canvas width of 1494. The 300 character title therefore starts at 747 -
        // 750 = -3, slightly off the canvas, and is still drawn.
        EXPECT_FLOAT_EQ(title.at[0], 747 - width / 2) << c.length;
        EXPECT_EQ(title.at[1], -5);
        // Size 80 from Draw, then 60 down to the size used.
        EXPECT_EQ(r.Last().Of("Font").size(), 1 + static_cast<size_t>(60 - c.size + 1)) << c.length;
    }
    // Without a title there is no fitting at all, and the font that Draw set first stays in force.
    RecordedChart untitled;
    untitled.chart.SetChartType(12);
    untitled.chart.Draw(false);
    EXPECT_EQ(untitled.Last().Of("Font").size(), 1u);
    EXPECT_EQ(untitled.Last().appliedSize, 80);
}

TEST(QuilChart, TheLegendRowIsCentredWithBoxesOrLineMarks) {
    // Two captions "A" and "BB" at size 30: gap g = 30, row width (15 + 60) + (30 + 60) + 30 = 195.
    RecordedChart r;
    r.chart.SetData(2, {nullptr, MakeSeries({1}), MakeSeries({2})});
    r.chart.SetLegendData({u"", u"A", u"BB"});
    // Series 2 gets a colour of its own to show that the legend reads the current series colours
    // and not the defaults.
    r.chart.SetSeriesColor(2, 0x00FF00);
    // A chart type without a plot: the legend's boxes and texts are all it draws.
    r.chart.SetChartType(12);
    r.chart.Draw(false);
    // Legend from 100 to 1454, its middle line at -1014, the captions' top at -999.
    const std::vector<SurfaceCall> boxes = r.Last().Of("Box");
    ASSERT_EQ(boxes.size(), 2u) << r.Last().Dump();
    // The legend's middle is (100 + 1454) / 2 = 777, so a row of 195 starts at 777 - 97.5 = 679.5.
    // The box is 30 wide and high, and a gap of 30 puts the caption at 739.5. That caption is 15
    // wide and ends at 754.5, and another gap of 30 gives the second box its left edge of 784.5.
    EXPECT_EQ(boxes[0].at, (std::vector<double>{679.5, -999, 709.5, -1029}));
    EXPECT_EQ(boxes[0].color, Rgb(84, 104, 159));
    EXPECT_TRUE(boxes[0].border);
    EXPECT_EQ(boxes[1].at, (std::vector<double>{784.5, -999, 814.5, -1029}));
    EXPECT_EQ(boxes[1].color, 0x00FF00);
    const std::vector<SurfaceCall> texts = r.Last().Of("Text");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].at, (std::vector<double>{739.5, -999}));
    EXPECT_EQ(texts[1].at, (std::vector<double>{844.5, -999}));

    // The time series, scatter and kiviat charts mark entries with a line; the first two leave out
    // series 1, which holds the horizontal values.
    for (int32_t type : {4, 5, 6, 8}) {
        RecordedChart lines;
        lines.chart.SetChartType(type);
        lines.chart.SetData(3, {nullptr, MakeSeries({1}), MakeSeries({2}), MakeSeries({3})});
        lines.chart.SetLegendData({u"", u"X", u"Y", u"Z"});
        lines.chart.Draw(false);
        // The kiviat chart, type 8, has no series of horizontal values, so its legend keeps all
        // three captions.
        const std::vector<std::u16string> expected = type == 8 ? std::vector<std::u16string>{u"X", u"Y", u"Z"}
                                                               : std::vector<std::u16string>{u"Y", u"Z"};
        // The legend comes after the chart's own lines and texts: its marks are the last lines.
        std::vector<SurfaceCall> marks = lines.Last().Of("Line");
        ASSERT_GE(marks.size(), expected.size()) << type << lines.Last().Dump();
        // Keeps the last marks and drops the plot's lines before them. The ASSERT_GE above is
        // needed first: with fewer lines than captions the iterator would move to before the
        // beginning.
        marks.erase(marks.begin(), marks.end() - static_cast<std::ptrdiff_t>(expected.size()));
        std::vector<std::u16string> texts = lines.Last().Texts();
        ASSERT_GE(texts.size(), expected.size());
        texts.erase(texts.begin(), texts.end() - static_cast<std::ptrdiff_t>(expected.size()));
        EXPECT_EQ(marks[0].at[1], -1014);
        EXPECT_EQ(marks[0].at[3], -1014);
        EXPECT_EQ(marks[0].width, 8);
        // The mark has the colour of its own series, not of its place in the legend: where series
        // 1 is left out, the first mark shows the second series colour.
        EXPECT_EQ(marks[0].color, type == 8 ? Rgb(84, 104, 159) : Rgb(138, 72, 72));
        EXPECT_EQ(texts, expected);
    }
}

TEST(QuilChart, TheDefaultScaleSpansEverySeriesAndAnEmptyLegendStillSetsItsFont) {
    RecordedChart r;
    // No single series spans the whole range: the lowest value, -3, and the highest, 9, both come
    // from series 2, while XMax comes from the two values of series 1.
    r.chart.SetData(3, {nullptr, MakeSeries({-1, 5}), MakeSeries({-3, 9}), MakeSeries({2, 7})});
    r.chart.HasLegend = true;
    r.chart.SetChartType(12);
    r.chart.Draw(false);
    // From 1 to the count of series 1; -3 to 9 in steps of 2 from -4 ends on the grid at 10.
    const QuilChartInside::Scale s = QuilChartInside::ScaleOf(r.chart);
    EXPECT_EQ(s.XMin, 1);
    EXPECT_EQ(s.XMax, 2);
    EXPECT_EQ(s.YMin, -4);
    EXPECT_EQ(s.YMax, 10);
    // (10 - -4) / 2 gives the seven steps.
    EXPECT_EQ(s.YTickCount, 7);

    RecordedChart empty;
    // An empty array without even slot 0 has to be accepted too.
    empty.chart.SetData(0, {});
    empty.chart.SetLegendData({});
    empty.chart.Draw(false);
    EXPECT_TRUE(empty.Last().Of("Box").empty());
    EXPECT_TRUE(empty.Last().Texts().empty());
    // The legend sets its font of size 30 before it looks for entries, so this is the last Font
    // call although no box or caption follows.
    EXPECT_EQ(empty.Last().Of("Font").back().at, std::vector<double>{30});
}

TEST(QuilChart, APieOfTwelveValuesExtendsTheDataColours) {
    RecordedChart r;
    r.chart.SetChartType(9);
    std::vector<double> values(12, 1.0);
    r.chart.SetData(1, {nullptr, MakeSeries(values)});
    // Thirteen elements for twelve labels, as slot 0 stays empty.
    std::vector<std::u16string> labels(13);
    for (size_t i = 1; i <= 12; ++i) labels[i] = u"L" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    r.chart.SetDataLabels(labels);
    r.chart.HasLegend = true;
    r.chart.Draw(false);
    const std::vector<SurfaceCall> boxes = r.Last().Of("Box");
    ASSERT_EQ(boxes.size(), 12u) << r.Last().Dump();
    for (int16_t i = 1; i <= 8; ++i) EXPECT_EQ(boxes[i - 1].color, r.chart.SeriesColor(i)) << i;
    // Values 9 and 10 fall on slots that the data colours already have, copied as 0 from the
    // series colours, so they come out black. Just 11 and 12 lie beyond the eleven slots and
    // receive new colours.
    EXPECT_EQ(boxes[8].color, 0);
    EXPECT_EQ(boxes[9].color, 0);
    EXPECT_EQ(boxes[10].color, Rgb(0, 238, 238));
    EXPECT_EQ(boxes[11].color, Rgb(255, 255, 0));
    // Twelve values and slot 0: the array grew to what this pie needs.
    EXPECT_EQ(QuilChartInside::DataColors(r.chart).size(), 13u);
    // The pie's legend needs data labels.
    RecordedChart bare;
    bare.chart.SetChartType(9);
    bare.chart.SetData(1, {nullptr, MakeSeries(values)});
    bare.chart.HasLegend = true;
    bare.chart.Draw(false);
    EXPECT_TRUE(bare.Last().Of("Box").empty());
}

TEST(QuilChart, ReferenceLinesStayForEveryDraw) {
    RecordedChart r;
    r.chart.SetData(1, {nullptr, MakeSeries({0, 10})});
    r.chart.AddYLine(5, u"Mean", 0x0000FF);
    r.chart.AddYLine(8, u"Limit", 0x00FF00);
    // The second pass shows that a draw neither uses up the list of reference lines nor adds to
    // it: two lines again, in the order in which they were added.
    for (int draw = 0; draw < 2; ++draw) {
        r.chart.Draw(false);
        // The bar chart's grid and axes come first, the reference lines after them.
        std::vector<SurfaceCall> lines;
        for (const SurfaceCall& c : r.Last().Of("Line"))
            if (c.color == 0x0000FF || c.color == 0x00FF00) lines.push_back(c);
        ASSERT_EQ(lines.size(), 2u) << draw;
        EXPECT_EQ(lines[0].color, 0x0000FF);
        EXPECT_EQ(lines[1].color, 0x00FF00);
        const std::vector<std::u16string> texts = r.Last().Texts();
        ASSERT_GE(texts.size(), 2u);
        // The chart puts a space before each caption to part it from the end of the line.
        EXPECT_EQ(std::vector<std::u16string>(texts.end() - 2, texts.end()),
                  (std::vector<std::u16string>{u" Mean", u" Limit"}));
    }
    // Placed on the plot: from its left to its right edge, the caption centred on the line.
    QuilChartInside::SetPlot(r.chart, {50, -50, 1414, -1059});
    // Noted before the step, so that Since leaves out what the full draw recorded.
    const size_t mark = r.Last().calls.size();
    QuilChartInside::DrawYLines(r.chart);
    const std::vector<SurfaceCall> after = r.Since(mark);
    // Two reference lines, each recorded as a line and then its caption.
    ASSERT_EQ(after.size(), 4u);
    // 5 of 0..10 lies half-way between -1059 and -50.
    EXPECT_EQ(after[0].at, (std::vector<double>{50, -554.5, 1414, -554.5}));
    // The caption centred on the line in the font the bar chart's scale left, size 30.
    EXPECT_EQ(after[1].at, (std::vector<double>{1414, -554.5 + 15}));
}

TEST(QuilChart, MonochromeRecordsOnlyBlackAndWhite) {
    auto draw = [](bool monochrome) {
        auto r = std::make_unique<RecordedChart>();
        r->chart.SetData(3, {nullptr, MakeSeries({1, 2}), MakeSeries({3, 4}), MakeSeries({5, 6})});
        r->chart.SetLegendData({u"", u"A", u"B", u"C"});
        r->chart.AddYLine(2, u"Limit", 0x0000FF);
        // White is one of the two colours allowed in monochrome, so this series adds 0xFFFFFF to
        // the colour set without breaking the monochrome rule.
        r->chart.SetSeriesColor(3, 0xFFFFFF);
        r->chart.Draw(monochrome);
        return r;
    };
    auto colors = [](const RecordingDrawingSurface& s) {
        std::set<int32_t> found;
        // Calls without a colour, whose color is empty, are passed over; dereferencing them would
        // be undefined.
        for (const SurfaceCall& c : s.calls)
            if (c.color) found.insert(*c.color);
        return found;
    };
    auto mono = draw(true);
    EXPECT_TRUE(mono->Last().monochrome);
    // The series colours, the red reference line, the grid and the axes must all have been mapped
    // to 0 or white.
    EXPECT_EQ(colors(mono->Last()), (std::set<int32_t>{0, 0xFFFFFF})) << mono->Last().Dump();
    auto color = draw(false);
    EXPECT_FALSE(color->Last().monochrome);
    // The bars' grid and axes add the grid and axis colours.
    EXPECT_EQ(colors(color->Last()),
              (std::set<int32_t>{static_cast<int32_t>(0x80000008u), Rgb(84, 104, 159), Rgb(138, 72, 72),
                                 0xFFFFFF, 0x0000FF, 0xEEEEEE, Rgb(64, 0, 128)}));
}

TEST(QuilChart, TheAxisLinesRunPastThePlotWithArrowHeads) {
    RecordedChart r;
    r.chart.SetData(1, {nullptr, MakeSeries({0, 10})});
    r.chart.Draw(false);
    // Replaces the plot rectangle that Draw worked out, so that the expected numbers do not depend
    // on the bar chart's margins.
    QuilChartInside::SetPlot(r.chart, {50, -50, 1414, -1059});
    size_t mark = r.Last().calls.size();
    QuilChartInside::DrawXAxisLine(r.chart);
    std::vector<SurfaceCall> x = r.Since(mark);
    ASSERT_EQ(x.size(), 4u);
    EXPECT_EQ(x[0].op, "Line");
    // The line starts at the plot's left edge but runs on to the canvas edge of 1494, 80 units
    // past the plot's right edge of 1414.
    EXPECT_EQ(x[0].at, (std::vector<double>{50, -1059, 1494, -1059}));
    EXPECT_EQ(x[0].color, Rgb(64, 0, 128));
    EXPECT_EQ(x[1].op, "Pen");
    EXPECT_EQ(x[1].at, std::vector<double>{0});  // round ends for the arrow
    EXPECT_EQ(x[2].op, "Triangle");
    // The arrow's sides are 40 long and open 15 degrees to either side of the line, so dx is about
    // 38.64 and dy about 10.35. The barbs of this arrow lie near x = 1455.36.
    const double dx = 40 * std::cos(std::numbers::pi / 12), dy = 40 * std::sin(std::numbers::pi / 12);
    EXPECT_EQ(x[2].at[0], 1494);
    EXPECT_EQ(x[2].at[1], -1059);
    EXPECT_NEAR(x[2].at[2], 1494 - dx, 1e-3);
    EXPECT_NEAR(x[2].at[3], -1059 + dy, 1e-3);
    EXPECT_NEAR(x[2].at[4], 1494 - dx, 1e-3);
    EXPECT_NEAR(x[2].at[5], -1059 - dy, 1e-3);
    EXPECT_EQ(x[2].color, Rgb(64, 0, 128));
    EXPECT_EQ(x[3].op, "Pen");
    // The pen from the start of Draw is put back. Without this call later lines would keep the
    // round ends meant for the arrow.
    EXPECT_EQ(x[3].at, std::vector<double>{256});
    EXPECT_EQ(x[3].color, static_cast<int32_t>(0x80000008u));

    mark = r.Last().calls.size();
    QuilChartInside::DrawYAxisLine(r.chart);
    std::vector<SurfaceCall> y = r.Since(mark);
    ASSERT_EQ(y.size(), 4u);
    // Upwards the line likewise passes the plot's top of -50 and ends at the canvas top of -5.
    EXPECT_EQ(y[0].at, (std::vector<double>{50, -1059, 50, -5}));
    EXPECT_NEAR(y[2].at[2], 50 - dy, 1e-3);  // the barbs point back down the line
    EXPECT_NEAR(y[2].at[3], -5 - dx, 1e-3);
    EXPECT_NEAR(y[2].at[4], 50 + dy, 1e-3);
    EXPECT_NEAR(y[2].at[5], -5 - dx, 1e-3);

    struct Angle {
        float dx, dy, angle;
    };
    constexpr float pi = std::numbers::pi_v<float>;
    // A line with dx of 0 has no slope to divide, so those cases pin plus or minus pi / 2 by the
    // sign of dy, and 0 for a line without length. 10, 10 gives 5 pi / 4: the result is not folded
    // into the range of atan2, -pi to pi.
    for (const Angle& a : {Angle{10, 0, pi}, Angle{0, 10, pi / 2}, Angle{0, -10, -pi / 2}, Angle{0, 0, 0},
                           Angle{-10, 0, 0}, Angle{10, 10, pi / 4 + pi}}) {
        EXPECT_FLOAT_EQ(QuilChartInside::LineAngle(a.dx, a.dy), a.angle) << a.dx << "," << a.dy;
    }
}

TEST(QuilChart, BadDataSkipsStepsAndNeverDrawsAnUndefinedCoordinate) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        QuilChart::SeriesArray series;
        int16_t count;
    };
    for (const Case& c :
         {Case{"no series", {}, 0}, Case{"count beyond the array", {nullptr, MakeSeries({1})}, 3},
          Case{"empty series", {nullptr, MakeSeries({})}, 1},
          Case{"equal extremes", {nullptr, MakeSeries({5, 5, 5})}, 1},
          Case{"undefined values", {nullptr, MakeSeries({nan, 1})}, 1},
          Case{"infinite values", {nullptr, MakeSeries({-inf, inf})}, 1},
          Case{"a missing series", {nullptr, nullptr, MakeSeries({1})}, 2}}) {
        // Each kind of bad data meets each of these types, 77 draws in all, as the types take
        // different paths through the data.
        for (int32_t type : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12}) {
            RecordedChart r;
            r.chart.SetChartType(type);
            r.chart.Title = u"T";
            r.chart.SetData(c.count, c.series);
            r.chart.HasLegend = true;
            r.chart.AddYLine(1, u"Line", 0xFF);
            r.chart.Draw(false);
            // The surface counts coordinates that are not finite. The checks on Ready and the
            // title show that the draw also ran to its end instead of giving up at the first bad
            // value.
            EXPECT_EQ(r.Last().nonFinite, 0) << c.what << " " << type;
            EXPECT_EQ(r.Last().calls.back().op, "Ready") << c.what << " " << type;
            EXPECT_EQ(r.Last().Texts().at(0), u"T") << c.what << " " << type;
        }
    }
    // The mapping itself refuses a value range of no width.
    RecordedChart fresh;
    try {
        QuilChartInside::ValueToY(fresh.chart, 1);
        ADD_FAILURE() << "no error";
    } catch (const VBError& e) {
        // Error 11 is Visual Basic's division by zero: on a fresh chart the highest and lowest
        // value are equal.
        EXPECT_EQ(e.Number(), 11);
    }
}

TEST(QuilChart, DemoStatsFillsThreeSeriesOfTenRandomValues) {
    // Thirty values from 0.0, 0.1 ... 0.9 over and over, then the letters from 0.5, 0.25, 0.75, 0:
    // CLng(r * 25 + 65) rounds 77.5 to 78 ("N"), 71.25 to 71 ("G"), 83.75 to 84 ("T").
    int calls = 0;
    // The counter is captured by reference, so the total stays right even if the function object
    // is copied.
    auto random = [&] {
        const int k = calls++;
        if (k < 30) return static_cast<float>(k % 10) / 10.0f;
        static constexpr float kLetters[] = {0.5f, 0.25f, 0.75f, 0.0f};
        return kLetters[(k - 30) % 4];
    };
    QuilChart chart(QuilChartEnvironment{[] { return std::make_unique<RecordingDrawingSurface>(); }, random,
                                         u"Tallyscope"});
    chart.SetChartType(4);
    chart.DemoStats();
    EXPECT_EQ(chart.ChartType(), 4);
    // Thirty values and two letters for each of the ten labels.
    EXPECT_EQ(calls, 50);
    ASSERT_EQ(QuilChartInside::SeriesCount(chart), 3);
    const auto& series = QuilChartInside::Series(chart);
    ASSERT_EQ(series.size(), 4u);
    for (int s = 1; s <= 3; ++s) {
        ASSERT_EQ(series[static_cast<size_t>(s)]->Count(), 10);
        for (int i = 1; i <= 10; ++i) {
            const float r = static_cast<float>((i - 1) % 10) / 10.0f;
            // The formula spreads the values around zero, wider as i grows. For i = 4 the random
            // number is 0.3, which gives 0.3 * 400 - 200 = -80. That all three series agree shows
            // that each takes ten numbers in a row.
            EXPECT_FLOAT_EQ(series[static_cast<size_t>(s)]->ValueAtIndex(i), r * 100 * i - 50 * i)
                << s << " " << i;
        }
    }
    EXPECT_EQ(QuilChartInside::SeriesNames(chart),
              (std::vector<std::u16string>{u"", u"Series1", u"Series2", u"Series3"}));
    // The letters repeat after four numbers, so the labels alternate: 0.5 and 0.25 give "NG", 0.75
    // and 0 give "TA". The index is added to the end.
    const auto& labels = QuilChartInside::KiviatLabels(chart);
    EXPECT_EQ(labels, (std::vector<std::u16string>{u"", u"NG1", u"TA2", u"NG3", u"TA4", u"NG5", u"TA6",
                                                   u"NG7", u"TA8", u"NG9", u"TA10"}));
    EXPECT_TRUE(chart.HasLegend);
    EXPECT_TRUE(chart.HasSeriesNames);
    EXPECT_TRUE(chart.HasDataLabels);
    EXPECT_EQ(QuilChartInside::KiviatLabelCount(chart), 10);
    EXPECT_EQ(chart.FooterText, u"Demo chart by Tallyscope");
    // Drawn as it is, a time series: the footer first, the scale labels, and a legend that leaves
    // out series 1.
    chart.Draw(false);
    // The cast holds because the factory passed to the environment above makes surfaces of just
    // this type.
    auto& surface = *static_cast<RecordingDrawingSurface*>(chart.GetMetafile());
    const std::vector<std::u16string> texts = surface.Texts();
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front(), u"Demo chart by Tallyscope");
    EXPECT_EQ(std::vector<std::u16string>(texts.end() - 2, texts.end()),
              (std::vector<std::u16string>{u"Series2", u"Series3"}));
}

TEST(QuilChart, KiviatDataSizesTheLabelsToTheLongestSeries) {
    QuilChart chart;
    chart.SetNumberFormat(0, 2);
    chart.SetDataKiviat(3,
                        {nullptr, MakeSeries({1, 2, 3, 4, 5}), MakeSeries({1, 2, 3, 4, 5, 6, 7}),
                         MakeSeries({1, 2, 3, 4, 5, 6})},
                        {u"", u"a", u"b"}, true);
    // The series have 5, 7 and 6 values, so the longest is neither the first nor the last. The two
    // labels given are kept and the rest filled with empty ones, eight elements with slot 0.
    EXPECT_EQ(QuilChartInside::KiviatLabelCount(chart), 7);
    EXPECT_EQ(QuilChartInside::KiviatLabels(chart),
              (std::vector<std::u16string>{u"", u"a", u"b", u"", u"", u"", u"", u""}));
    // The last argument decides this format: true gives 1 and false gives 0, whatever
    // SetNumberFormat left before.
    EXPECT_EQ(QuilChartInside::YFormat(chart), 1);
    chart.SetDataKiviat(0, {}, {}, false);
    EXPECT_EQ(QuilChartInside::KiviatLabelCount(chart), 0);
    EXPECT_EQ(QuilChartInside::YFormat(chart), 0);
}

TEST(QuilChart, LegendDataTurnsTheLegendOnAndTheQuantileHistogramOff) {
    RecordedChart r;
    r.chart.SetData(2, {nullptr, MakeSeries({1}), MakeSeries({2})});
    r.chart.SetLegendData({u"", u"One", u"Two", u"Three"});
    EXPECT_TRUE(r.chart.HasLegend);
    // With two series the fourth element is cut off. The count comes from SetData, which therefore
    // has to be called before SetLegendData.
    EXPECT_EQ(QuilChartInside::SeriesNames(r.chart), (std::vector<std::u16string>{u"", u"One", u"Two"}));
    r.chart.SetChartType(1);
    r.chart.Draw(false);
    // Draw itself clears the public flag for type 1, so a caller finds it changed afterwards.
    EXPECT_FALSE(r.chart.HasLegend);
    EXPECT_TRUE(r.Last().Texts().empty());
}

TEST(QuilChart, TheOutputMembersUseTheSurfaceOfTheLastDraw) {
    RecordedChart r;
    using Member = std::function<void(QuilChart&)>;
    // The names double as the expected error sources, and the order of the list is the order of
    // the recorded calls checked below.
    const std::vector<std::pair<const char*, Member>> members = {
        {"SaveBMP", [](QuilChart& c) { c.SaveBMP(u"a.bmp", 0, 450); }},
        {"GetBitmap", [](QuilChart& c) { c.GetBitmap(0, 450); }},
        {"SaveWMF", [](QuilChart& c) { c.SaveWMF(u"a.wmf", 0); }},
        {"CopyToClipboard", [](QuilChart& c) { c.CopyToClipboard(); }},
        {"PrintOut", [](QuilChart& c) { c.PrintOut(nullptr); }}};
    for (const auto& [name, member] : members) {
        try {
            member(r.chart);
            ADD_FAILURE() << name << ": no error";
        } catch (const VBError& e) {
            // Error 91 is Visual Basic's object variable not set: before the first Draw there is
            // no surface to put out.
            EXPECT_EQ(e.Number(), 91) << name;
            EXPECT_EQ(e.Source(), std::string("QuilChart.") + name);
        }
    }
    r.chart.Draw(false);
    const size_t mark = r.Last().calls.size();
    for (const auto& [name, member] : members) member(r.chart);
    const std::vector<SurfaceCall> out = r.Since(mark);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[0].op, "SaveBMP");
    EXPECT_EQ(out[0].at, (std::vector<double>{450, 0, 0, 1}));
    EXPECT_EQ(out[1].op, "MakeBitmap");
    EXPECT_EQ(out[1].at, (std::vector<double>{450, 0, 0, 1}));
    EXPECT_EQ(out[2].op, "SavePlaceableWMF");
    // A last argument of 0 reaches the surface as 1, while the 2 used further down is passed on
    // unchanged.
    EXPECT_EQ(out[2].at, (std::vector<double>{1, 0}));
    EXPECT_EQ(out[3].op, "CopyToClipboard");
    EXPECT_EQ(out[3].at, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(out[4].op, "PrintOut");
    // When the surface reports failure, the members return false instead of raising an error.
    r.Last().outputResult = false;
    EXPECT_FALSE(r.chart.SaveBMP(u"a.bmp", 0, 450));
    EXPECT_FALSE(r.chart.SaveWMF(u"a.wmf", 2));
    EXPECT_EQ(r.Last().calls.back().at, (std::vector<double>{2, 0}));
}

}  // namespace
}  // namespace codrovan
