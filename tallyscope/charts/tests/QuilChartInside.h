/*
 * Static forwarders reach into a chart, and a recorded chart swaps in a surface that keeps its
 * drawing calls in a list. A test builds a series, hands it to the chart, calls Draw to get a
 * surface, runs one procedure through a forwarder and compares the calls recorded since a mark.
 * Draw has to come before a drawing procedure is run directly, because the procedure writes to the
 * surface that Draw leaves behind. The forwarders add no checks, so the tests must meet the
 * preconditions themselves.
 */
#pragma once
// What the chart tests see of the chart object's private state and procedures, and a chart that
// draws on a recording surface.
#include <memory>
#include <string>
#include <vector>

#include "tallyscope/charts/QuilChart.h"
#include "testsupport/RecordingDrawingSurface.h"

namespace codrovan {

// Holds no state: each function works on the chart passed to it.
struct QuilChartInside {
    using Rect = QuilChart::Rect;

    // The rectangles and vectors come back as references into the chart, so a kept reference shows
    // later changes. Copy the value to compare before with after.
    static const Rect& Canvas(const QuilChart& c) { return c.canvas_; }
    static const Rect& Plot(const QuilChart& c) { return c.plot_; }
    static const Rect& Legend(const QuilChart& c) { return c.legend_; }
    static const std::vector<int32_t>& DataColors(const QuilChart& c) { return c.DataColors; }
    static int16_t KiviatLabelCount(const QuilChart& c) { return c.KiviatLabelCount; }
    static const std::vector<std::u16string>& KiviatLabels(const QuilChart& c) { return c.KiviatLabels; }
    static const std::vector<std::u16string>& SeriesNames(const QuilChart& c) { return c.SeriesNames; }
    static int32_t SeriesCount(const QuilChart& c) { return c.SeriesCount; }
    static const QuilChart::SeriesArray& Series(const QuilChart& c) { return c.Series; }
    static int32_t YFormat(const QuilChart& c) { return c.YFormat; }
    static int32_t XFormat(const QuilChart& c) { return c.XFormat; }
    static int32_t CanvasHeight(const QuilChart& c) { return c.CanvasHeight; }

    // A copy of the scale at one moment, unlike the references above.
    struct Scale {
        double XMin, XMax, YMin, YMax, AxisValue, YStep, XStep;
        int16_t YTickCount, YDecimals, XDecimals;
    };
    static Scale ScaleOf(const QuilChart& c) {
        // The values meet the fields of Scale by position. Swapping two doubles here or in the
        // struct would still compile, and the tests would then check the wrong field.
        return {c.XMin,  c.XMax,  c.YMin,       c.YMax,      c.AxisValue,
                c.YStep, c.XStep, c.YTickCount, c.YDecimals, c.XDecimals};
    }
    static void SetScale(QuilChart& c, double xa, double ya, double xb, double yb) {
        c.SetScale(xa, ya, xb, yb);
    }
    // Lets a formatting test choose the decimals without computing a scale. A later SetScale on a
    // plain number scale replaces them.
    static void SetNumberDecimals(QuilChart& c, int16_t yDecimals, int16_t xDecimals) {
        c.YDecimals = yDecimals;
        c.XDecimals = xDecimals;
    }
    static void SetPlot(QuilChart& c, Rect plot) { c.plot_ = plot; }

    static double NiceStep(int32_t steps, double minValue, double maxValue, int16_t& decimals) {
        return QuilChart::NiceStep(steps, minValue, maxValue, decimals);
    }
    static double NiceDateStep(int32_t steps, double minDate, double maxDate) {
        return QuilChart::NiceDateStep(steps, minDate, maxDate);
    }
    static double TruncateDateToStep(double date, double step) {
        return QuilChart::TruncateDateToStep(date, step);
    }
    static float LineAngle(float dx, float dy) { return QuilChart::LineAngle(dx, dy); }
    static float ValueToY(const QuilChart& c, double value) { return c.ValueToY(value); }

    static std::u16string FormatAxisValue(const QuilChart& c, double value, bool isX, bool noPercentSign) {
        return c.FormatAxisValue(value, isX, noPercentSign);
    }
    static std::u16string FormatRangeLabel(const QuilChart& c, double low, const std::u16string& separator,
                                           double high) {
        // Both ends are converted to Fixed4 here so that the tests can write plain doubles.
        return c.FormatRangeLabel(Fixed4::FromDouble(low), separator, Fixed4::FromDouble(high));
    }

    // The procedures run on the surface of the last Draw, unguarded, so that a test sees a failure.
    static void CalcPlotArea(QuilChart& c, bool showValueLabels) { c.CalcPlotArea(showValueLabels); }
    static void DrawYScale(QuilChart& c, bool lift) { c.DrawYScale(lift); }
    static void DrawXScale(QuilChart& c) { c.DrawXScale(); }
    static void DrawTimeAxis(QuilChart& c) { c.DrawTimeAxis(); }
    static void DrawXAxisLine(QuilChart& c) { c.DrawXAxisLine(); }
    static void DrawYAxisLine(QuilChart& c) { c.DrawYAxisLine(); }
    static void DrawYLines(QuilChart& c) { c.DrawYLines(); }
    static double XMin(const QuilChart& c) { return c.XMin; }
    static void DrawBoxPlot(QuilChart& c, int32_t h, int32_t k) { c.DrawBoxPlot(h, k); }
    static void DrawFrequencyProfile(QuilChart& c, int32_t k) { c.DrawFrequencyProfile(k); }
    // The bar chart of the chart's own series.
    static void DrawBarChart(QuilChart& c, const std::vector<std::u16string>& labels, bool showLabels,
                             bool showValues, const QuilChart::SeriesArray* valueSeries = nullptr) {
        c.DrawBarChart(c.Series, labels, showLabels, showValues, valueSeries);
    }
};

// A chart whose every Draw records on a new surface; Last() is the surface of the last Draw.
struct RecordedChart {
    // The factory makes a RecordingDrawingSurface on each call, which is what the cast in Last()
    // relies on.
    RecordedChart()
        : chart(QuilChartEnvironment{[] { return std::make_unique<RecordingDrawingSurface>(); }, nullptr,
                                     u"Tallyscope"}) {}
    // Needs an earlier Draw, since there is no surface before it. Fetch the reference again after
    // another Draw, which records on a new surface.
    RecordingDrawingSurface& Last() { return *static_cast<RecordingDrawingSurface*>(chart.GetMetafile()); }
    // The calls recorded since a mark (an index into Last().calls).
    std::vector<SurfaceCall> Since(size_t mark) {
        const auto& all = Last().calls;
        // A mark past the end is cut to the size and gives an empty list: with 7 calls recorded,
        // mark 5 returns the last two and mark 9 returns none.
        return std::vector<SurfaceCall>(all.begin() + static_cast<std::ptrdiff_t>(std::min(mark, all.size())),
                                        all.end());
    }
    QuilChart chart;
};

// A series of the values, its statistics computed.
inline std::shared_ptr<CStats> MakeSeries(const std::vector<double>& values) {
    auto s = std::make_shared<CStats>();
    // Init gets the count before the values arrive, and CalcStats runs after the last one so that
    // the statistics cover them all.
    s->Init(static_cast<int32_t>(values.size()), false);
    for (double v : values) s->AddValue(v);
    s->CalcStats();
    return s;
}

}  // namespace codrovan
