// The pies, the kiviat chart and the time series of the chart object: chart types 3, 4, 5, 8 and 9.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/VBError.h"
#include "tallyscope/charts/QuilChart.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

[[noreturn]] void Fail(int number, const char* operation, const char* description) {
    throw VBError(number, std::string("QuilChart.") + operation, description);
}

int32_t ToLong(double value, const char* operation) {
    if (!(value >= -2147483648.5 && value < 2147483647.5)) Fail(6, operation, "Overflow");
    return VBBuiltins::CLng(value);
}

int16_t ToInteger(double value, const char* operation) {
    if (!(value >= -32768.5 && value < 32767.5)) Fail(6, operation, "Overflow");
    return VBBuiltins::CInt(value);
}

// The signed 64-bit index lets a negative value be caught before the cast to size_t. The result
// refers into the vector, so it must not outlive the vector or a resize of it.
template <class T>
const T& Element(const std::vector<T>& items, int64_t index, const char* operation) {
    if (index < 0 || static_cast<uint64_t>(index) >= items.size())
        Fail(9, operation, "Subscript out of range");
    return items[static_cast<size_t>(index)];
}

std::u16string Whole(int64_t value) {
    return VBBuiltins::NumberText(static_cast<double>(value));
}

}  // namespace

// Draws series 1 of the array; slot 0 is not read. The radius is 70 % of half the shorter side of
// the plot: 1000 by 600 gives half 300 and r 210.
void QuilChart::DrawPieChart(const SeriesArray& series) {
    const char* const operation = "DrawPieChart";
    CalcPlotArea(false);
    const int32_t cx = ToLong((double(plot_.left) + plot_.right) / 2, operation);
    const int32_t cy = ToLong((double(plot_.top) + plot_.bottom) / 2, operation);
    const double side =
        std::min(std::fabs(double(plot_.right) - plot_.left), std::fabs(double(plot_.bottom) - plot_.top));
    const int32_t half = ToLong(side / 2, operation);
    const int32_t r = ToLong(half * 0.7, operation);
    const std::shared_ptr<CStats>& first = Element(series, 1, operation);
    if (!first) Fail(91, operation, "Object variable or With block variable not set");
    const CStats& s = *first;
    const int32_t n = s.Count();
    if (n == 0) {
        Surface().DrawCircle(cx, cy, r, 4, std::nullopt);
        return;
    }
    // A single value fills the whole disc whatever it is. Testing this before the sum keeps a lone
    // 0 from ending in error 11.
    if (n == 1) {
        Surface().DrawCircle(cx, cy, r, 4, Element(DataColors, 1, operation));
        return;
    }
    const double total = s.Sum();
    // Values that sum to nothing have no shares.
    if (total == 0) Fail(11, operation, "Division by zero");
    constexpr float kFullTurn = static_cast<float>(2 * std::numbers::pi);
    float start = 0;
    for (int32_t i = 1; i <= n; ++i) {
        // The part of the total in radians: values 1, 1 and 2 give about 1.57, 1.57 and 3.14.
        const double share = s.ValueAtIndex(i) / total * 6.28318530717958;
        if (!std::isfinite(share)) Fail(6, operation, "Overflow");
        const float sweep = static_cast<float>(share);
        // A value of 0 or less takes no part of the circle (a negative share would turn the next
        // slice back over the last); the last slice closes the circle whatever the rounding of
        // the running angle.
        const float end = i < n ? start + std::max(sweep, 0.0f) : kFullTurn;
        if (sweep > 0) Surface().DrawPieAngle(cx, cy, r, start, end, Element(DataColors, i, operation));
        start = end;
    }
    Surface().DrawCircle(cx, cy, r, 4, std::nullopt);
}

// Sorts series 1 into bins of a whole-number width and draws the bins as a pie. With width 5, four
// bins and a maximum of 17 the labels are 0-4, 5-9, 10-14 and 15-17; with width 1 they are single
// numbers.
void QuilChart::DrawDistributionPie() {
    const char* const operation = "DrawDistributionPie";
    const double m = SeriesMaximum(1);
    int16_t decimals = 0;
    int64_t width = ToLong(NiceStep(9, 0, m, decimals), operation);
    if (width == 0) width = 1;
    auto bins = std::make_shared<CStats>(SeriesAt(1).CalcHistogram2(0, static_cast<double>(width), 0.95f, 5));
    const int16_t nb = ToInteger(bins->Count(), operation);
    std::vector<std::u16string> labels(static_cast<size_t>(std::max<int16_t>(nb, 0)) + 1);
    for (int64_t i = 1; i <= nb - 1; ++i) {
        const int64_t lo = (i - 1) * width, hi = i * width - 1;
        labels[static_cast<size_t>(i)] = lo < hi ? Whole(lo) + u"-" + Whole(hi) : Whole(lo);
    }
    // The last label ends at the maximum, not at the full width of its bin, and is one number when
    // the bin starts there.
    if (nb >= 1) {
        const int64_t last = (int64_t(nb) - 1) * width;
        const int64_t mx = ToLong(m, operation);
        labels[static_cast<size_t>(nb)] = last >= mx ? Whole(last) : Whole(last) + u"-" + Whole(mx);
    }
    // Must precede the drawing: DrawPieChart raises error 9 for a bin without a colour.
    ExtendDataColors(nb);
    SetDataLabels(labels);
    DrawPieChart({nullptr, std::move(bins)});
}

// Spoke i stands at the angle pi/2 - i * 2 pi / n, so spoke n ends the turn at pi/2. A value v is
// drawn at v / maxV of the radius r.
void QuilChart::DrawKiviat() {
    const char* const operation = "DrawKiviat";
    const int32_t n = KiviatLabelCount;
    double maxV = SeriesMaximum(1);
    // Keeps a maximum of 0 from dividing by zero; a value of 0.5 then reaches half way.
    if (maxV < 1) maxV = 1;
    CalcPlotArea(false);
    const double cx = (double(plot_.left) + plot_.right) / 2;
    const double cy = (double(plot_.top) + plot_.bottom) / 2;
    const float r = static_cast<float>(
        0.9 *
        std::min(std::fabs(double(plot_.right) - plot_.left), std::fabs(double(plot_.bottom) - plot_.top)) /
        2);
    // Many spokes get a smaller caption font.
    SetFontSize(n <= 20 ? 40.0 : 40.0 / std::sqrt(n / 20.0));
    const float t = r / 50;
    Text(u"Max = " + FormatAxisValue(maxV, false, false), cx + r, cy - r);
    // No spokes: a turn in no steps.
    if (n == 0) Fail(11, operation, "Division by zero");
    constexpr double pi = std::numbers::pi;
    const double step = 2 * pi / n;
    float a = static_cast<float>(pi / 2);
    for (int32_t i = 1; i <= n; ++i) {
        a = static_cast<float>(a - step);
        const double ca = std::cos(a), sa = std::sin(a);
        for (int32_t k = 0; k <= 5; ++k) {
            const double p = double(r) * k / 5;
            const double px = cx + p * ca, py = cy + p * sa;
            Line(px + t * std::cos(a + pi / 2), py + t * std::sin(a + pi / 2), px + t * std::cos(a - pi / 2),
                 py + t * std::sin(a - pi / 2), ForeColor);
        }
        const double ex = cx + r * ca, ey = cy + r * sa;
        Line(cx, cy, ex, ey);
        const std::u16string& caption = Element(KiviatLabels, i, operation);
        const double w = TextWidth(caption), h = TextHeight(caption);
        double x = ex, y = ey;
        // Compares spoke numbers, because the rounded cosine of a vertical spoke is rarely an
        // exact 0. With n = 8, spokes 4 and 8 are centred; with n = 5 only spoke 5 is, since n /
        // 2.0 is 2.5.
        if (i == n / 2.0 || i == n)
            x = ex - w / 2;
        else if (ex < cx)
            x = ex - w;
        if (i == n / 4.0 || i == 3.0 * n / 4)
            y = ey + h / 2;
        else if (ey > cy)
            y = ey + h;
        Text(caption, x, y);
    }
    for (int32_t s = 1; s <= SeriesCount; ++s) {
        const CStats& series = SeriesAt(s);
        const int32_t color = SeriesColor(ToInteger(s, operation));
        a = static_cast<float>(pi / 2);
        double previousX = 0, previousY = 0;
        // The n + 1 points make n sides: k = 0 starts at the value of spoke n at pi/2, and k = n
        // comes back to it and closes the outline.
        for (int32_t k = 0; k <= n; ++k) {
            const double v = series.ValueAtIndex(k == 0 ? n : k);
            const double x = cx + v / maxV * r * std::cos(a), y = cy + v / maxV * r * std::sin(a);
            if (k > 0) Line(previousX, previousY, x, y, color);
            previousX = x;
            previousY = y;
            a = static_cast<float>(a - step);
        }
    }
}

void QuilChart::DrawTimeSeries(bool Steps) {
    const char* const operation = "DrawTimeSeries";
    const CStats& dates = SeriesAt(1);
    // Series 1 supplies the x positions and the others the y values. The scale is set first, as
    // XMin and XMax place each date below.
    SetScale(dates.Max(), SeriesMaximum(2), dates.Min(), SeriesMinimum(2));
    CalcPlotArea(true);
    DrawXAxisLine();
    DrawYScale(true);
    DrawYAxisLine();
    DrawTimeAxis();
    Surface().SetLineProperties(2, ForeColor, 0);
    const int16_t seriesCount = ToInteger(SeriesCount, operation);
    for (int32_t k = 2; k <= seriesCount; ++k) {
        const CStats& series = SeriesAt(k);
        const int32_t color = SeriesColor(static_cast<int16_t>(k));
        int32_t drawn = 0;
        double previousX = 0, previousY = 0;
        for (int32_t i = 1; i <= dates.Count(); ++i) {
            // Equal dates would give 0 / 0; they go to the middle of the plot.
            const double f = XMax == XMin ? 0.5 : (dates.ValueAtIndex(i) - XMin) / (XMax - XMin);
            const double x = plot_.left + f * (double(plot_.right) - plot_.left);
            double v = 0;
            // An undefined value draws nothing and, once a line has begun, leaves the previous
            // point alone, so the line bridges the gap.
            if (!series.ValueAtIndexDefined(i, v)) {
                // A step line that starts late begins at the position before its first value.
                if (drawn == 0) previousX = x;
                continue;
            }
            const double y = ValueToY(v);
            if (!Steps) {
                if (drawn >= 1) Line(previousX, previousY, x, y, color, 4);
            } else if (i > 1) {
                // Each value holds from the previous position up to its own date: after 3 at x
                // 100, a 5 at x 200 rises at 100 and runs level to 200. The first value drawn has
                // no riser.
                if (drawn >= 1) Line(previousX, previousY, previousX, y, color, 4);
                Line(previousX, y, x, y, color, 4);
            }
            ++drawn;
            previousX = x;
            previousY = y;
        }
    }
    Surface().SetLineProperties(2, ForeColor, 256);
}

}  // namespace codrovan
