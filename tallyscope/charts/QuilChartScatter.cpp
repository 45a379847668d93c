// The XY scatter and the strip chart of the chart object (chart types 6 and 7), with the box plot
// and the frequency profile that the strip chart draws over each series.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/LocaleNumbers.h"
#include "platform/VBError.h"
#include "tallyscope/charts/QuilChart.h"
#include "tallyscope/charts/TDistribution.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kRed = 0xFF;
constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kPurple = 0x800080;

// A profile bin thinner than a canvas unit cannot be told from its neighbours; a value scale of
// more bins than the profile has units of height gets wider bins instead of millions of shapes.
constexpr double kMaxProfileBins = 1000;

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

// The value rounded to the decimals with halves away from zero, as number patterns round.
double RoundAway(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::floor(std::fabs(value) * scale + 0.5) / scale;
    if (!std::isfinite(rounded)) return value;
    return value < 0 ? -rounded : rounded;
}

// "0.00" (two decimals) or "0.########" (up to eight).
std::u16string PatternNumber(double value, bool upToEight) {
    const int decimals = upToEight ? 8 : 2;
    return LocaleNumbers::WithDecimalSeparator(
        VBBuiltins::Format(RoundAway(value, decimals), upToEight ? u"0.########" : u"0.00"));
}

// "0%": the share in whole percent.
std::u16string PatternPercent(double share) {
    return VBBuiltins::Format(RoundAway(share * 100, 0) / 100, u"0%");
}

}  // namespace

CStats& QuilChart::SeriesForUpdate(int32_t index) {
    SeriesAt(index);
    return *Series[static_cast<size_t>(index)];
}

void QuilChart::ColouredDot(int32_t x, int32_t y, int32_t color) {
    Surface().SetLineProperties(0, color, 256);
    Surface().DrawCircle(x, y, 5, 5, color);
    Surface().SetLineProperties(2, ForeColor, 256);
}

void QuilChart::DrawScatter(bool XYMode) {
    const char* const operation = "DrawScatter";
    double a = 0, b = 0;
    if (XYMode) {
        const CStats& x = SeriesAt(1);
        a = x.Max();
        b = x.Min();
        // The horizontal axis starts at zero unless the smallest value is at least a third of the
        // largest.
        if (a / 3 > b) b = 0;
    } else {
        const int32_t n = SeriesAt(2).Count();
        auto jitter = std::make_shared<CStats>();
        jitter->Init(n, false);
        for (int32_t i = 1; i <= n; ++i) jitter->AddValue((static_cast<double>(Random()) - 0.5) / 5 + 1);
        jitter->CalcStats();
        // The chart's own slot: the caller's series stays as it was.
        Series[1] = jitter;
        const CStats& s = *jitter;
        if (s.Max() == s.Min()) {
            a = s.Min() + 1;
            b = s.Min() - 1;
        } else {
            a = s.Mean() + 3 * (s.Max() - s.Min());
            b = s.Mean() - 3 * (s.Max() - s.Min());
        }
    }
    if (b >= a) a = b + 1;
    SetScale(a, SeriesMaximum(2), b, SeriesMinimum(2));

    CalcPlotArea(true);
    // A text line under the plot for the regression formulas.
    if (XYMode) plot_.bottom += 50;
    DrawXAxisLine();
    DrawYScale(true);
    DrawYAxisLine();
    if (XYMode) DrawXScale();

    const int16_t last = ToInteger(SeriesCount, operation);
    for (int32_t k = 2; k <= last; ++k) {
        const int32_t c = SeriesColor(static_cast<int16_t>(k));
        const CStats& x = SeriesAt(1);
        CStats& y = SeriesForUpdate(k);
        const int32_t count = y.Count();
        const bool fenced = !XYMode && count >= 10;
        const double extremeLow = fenced ? y.ExtremeOutlierLowerTail() : 0;
        const double extremeHigh = fenced ? y.ExtremeOutlierUpperTail() : 0;
        const double outlierLow = fenced ? y.OutlierLowerTail() : 0;
        const double outlierHigh = fenced ? y.OutlierUpperTail() : 0;
        // Positions beyond the horizontal series have no horizontal value of their own: no dot.
        const int32_t dots = std::min(count, x.Count());
        for (int32_t i = 1; i <= dots; ++i) {
            const double u = x.ValueAtIndex(i);
            const double f = XMax == XMin ? 0.5 : (u - XMin) / (XMax - XMin);
            const double px = plot_.left + f * (double(plot_.right) - plot_.left);
            const double v = y.ValueAtIndex(i);
            const int32_t cx = ToLong(px, operation);
            const int32_t cy = ToLong(ValueToY(v), operation);
            if (XYMode)
                ColouredDot(cx, cy, c);
            else if (fenced && (v < extremeLow || v > extremeHigh))
                ColouredDot(cx, cy, kMagenta);
            else if (fenced && (v < outlierLow || v > outlierHigh))
                ColouredDot(cx, cy, c);
            else
                Surface().DrawCircle(cx, cy, 5, 5, 0);
        }

        if (!XYMode) {
            if (count >= 10 && y.StdDev() > 0) {
                DrawBoxPlot(1, k);
                DrawFrequencyProfile(k);
            }
            continue;
        }
        double intercept = 0, slope = 0, r = 0;
        int32_t pairs = 0;
        if (!SeriesForUpdate(1).Regression(y, intercept, slope, r, pairs)) continue;
        const std::u16string share = PatternPercent(r * r);
        const double textTop = double(plot_.bottom) - 50;
        if (!TDistribution::IsCorrelationSignificant(r, pairs)) {
            Text(u"Correlation not significant (R\u00B2=" + share + u")", plot_.left, textTop);
            continue;
        }
        Line(plot_.left, ValueToY(slope * XMin + intercept), plot_.right, ValueToY(slope * XMax + intercept),
             c, 3);
        std::u16string t;
        if (slope == 0)
            t = u"0";
        else
            t = PatternNumber(slope, std::log10(std::fabs(slope)) < -1);
        t = t.starts_with(u'-') ? u" " + t : u" + " + t;
        std::u16string formula = u" = " + PatternNumber(intercept, false) + t;
        if (HasSeriesNames) {
            auto name = [&](int32_t i) -> const std::u16string& {
                if (static_cast<size_t>(i) >= SeriesNames.size())
                    Fail(9, operation, "Subscript out of range");
                return SeriesNames[static_cast<size_t>(i)];
            };
            formula = name(k) + formula + u" x " + name(1);
        } else {
            formula = u"y" + formula + u"x";
        }
        Text(formula, plot_.left, textTop);
        Text(u"  (R\u00B2=" + share + u")", plot_.left + TextWidth(formula), textTop);
    }
}

void QuilChart::DrawBoxPlot(int32_t HorizontalSeries, int32_t SummarisedSeries) {
    const CStats& h = SeriesAt(HorizontalSeries);
    const CStats& k = SeriesAt(SummarisedSeries);
    Surface().SetLineProperties(2, kBlue, 256);
    if (XMax == XMin) Fail(11, "DrawBoxPlot", "Division by zero");
    auto X = [&](double u) {
        return (u - XMin) / (XMax - XMin) * (double(plot_.right) - plot_.left) + plot_.left;
    };
    const double x1 = X(h.Min() - 0.1), x2 = X(h.Max() + 0.1), xc = (x1 + x2) / 2;
    const double q1 = k.Q1(), q3 = k.Q3();
    const double yQ3 = ValueToY(q3), yQ1 = ValueToY(q1);
    Box(x1, yQ3, x2, yQ1, std::nullopt, true);
    // Captions are centred on their lines, 1 mm away from them.
    const double median = TextHeight(u"Median") / 2;
    if (q3 > q1) {
        Text(u"Q1", x1 - 10 - TextWidth(u"Q1"), yQ1 + median);
        Text(u"Q3", x1 - 10 - TextWidth(u"Q3"), yQ3 + median);
    }
    const double yM = ValueToY(k.Median());
    Line(x1, yM, x2, yM);
    if (q3 > q1) Text(u"Median", x2 + 10, yM + median);

    const double outliers = TextHeight(u"Outliers") / 2;
    // A fence stands strictly inside the data only where some value lies beyond it.
    auto fence = [&](double value, double from, int32_t color, const char16_t* caption) {
        const double y = ValueToY(value);
        Line(x1, y, x2, y, color);
        Line(xc, from, xc, y, kRed);
        if (caption) Text(caption, x2 + 10, y + outliers);
    };
    const double upper = k.OutlierUpperTail(), extremeUpper = k.ExtremeOutlierUpperTail();
    const double lower = k.OutlierLowerTail(), extremeLower = k.ExtremeOutlierLowerTail();
    if (upper < k.Max()) fence(upper, yQ3, kRed, u"Outliers");
    // Fences that coincide (no spread between the quartiles) are drawn over each other with one
    // caption.
    if (extremeUpper < k.Max())
        fence(extremeUpper, yQ3, kMagenta, extremeUpper > upper ? u"Extreme Outliers" : nullptr);
    if (lower > k.Min()) fence(lower, yQ1, kRed, u"Outliers");
    if (extremeLower > k.Min())
        fence(extremeLower, yQ1, kMagenta, extremeLower < lower ? u"Extreme Outliers" : nullptr);
    Surface().SetLineProperties(2, ForeColor, 256);
}

void QuilChart::DrawFrequencyProfile(int32_t ProfiledSeries) {
    const CStats& k = SeriesAt(ProfiledSeries);
    const int32_t count = k.Count();
    if (count <= 0) return;
    Fixed4 w = Fixed4::FromDouble((k.Q95() - k.Q5()) / 5);
    if (w.Ticks <= 0) w = Fixed4{Fixed4::kScale};
    if (k.Datatype() == 1 && w.Ticks < Fixed4::kScale) w = Fixed4{Fixed4::kScale};
    if (YMin >= YMax) return;
    const double span = YMax - YMin;
    if (span / w.ToDouble() > kMaxProfileBins) {
        w = Fixed4{
            std::max<int64_t>(1, static_cast<int64_t>(std::ceil(span * Fixed4::kScale / kMaxProfileBins)))};
    }
    // Whole-number data in steps of one are bars on their values; anything else a polygon.
    const bool unitBins = k.Datatype() == 1 && w.Ticks == Fixed4::kScale;

    // The bins are counted over the sorted values: a search per bound instead of a pass over all
    // values per bin.
    std::vector<double> sorted(static_cast<size_t>(count));
    for (int32_t i = 1; i <= count; ++i) sorted[static_cast<size_t>(i - 1)] = k.ValueAtIndex(i);
    std::sort(sorted.begin(), sorted.end());
    auto from = [&](double lo) { return std::lower_bound(sorted.begin(), sorted.end(), lo); };

    const double left = plot_.left;
    Fixed4 lo = Fixed4::FromDouble(YMin);
    double previousLength = 0, previousMiddle = 0;
    for (bool first = true;; first = false) {
        const Fixed4 hi{lo.Ticks + w.Ticks};
        const double low = lo.ToDouble(), high = hi.ToDouble();
        // The bin that reaches the top of the scale is closed there.
        const bool last = !(high < YMax);
        const auto end = last ? std::upper_bound(sorted.begin(), sorted.end(), high) : from(high);
        const double length = static_cast<double>(std::max<std::ptrdiff_t>(0, end - from(low))) / count * 300;
        if (unitBins) {
            const double y = ValueToY(low);
            Box(left, y - 10, left + length, y + 10, kPurple, false);
        } else {
            const double middle = ValueToY((low + high) / 2);
            if (!first) Line(left + previousLength, previousMiddle, left + length, middle, kPurple);
            // The polygon closes at the axis one bin above the last.
            if (last && !first)
                Line(left + length, middle, left, ValueToY((low + high) / 2 + w.ToDouble()), kPurple);
            previousLength = length;
            previousMiddle = middle;
        }
        if (last) break;
        lo = hi;
    }
}

}  // namespace codrovan
