// The bar chart and the two histograms of the chart object: chart types 0, 1 and 2.
#include <algorithm>
#include <cmath>

#include "platform/VBError.h"
#include "tallyscope/charts/QuilChart.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

[[noreturn]] void Fail(int number, const char* operation, const char* description) {
    throw VBError(number, std::string("QuilChart.") + operation, description);
}

// Replaces the plain index operator, which is undefined outside the array, so that a short array
// ends the step with error 9.
template <class T>
const T& Element(std::span<const T> items, int64_t index, const char* operation) {
    if (index < 0 || static_cast<uint64_t>(index) >= items.size())
        Fail(9, operation, "Subscript out of range");
    return items[static_cast<size_t>(index)];
}

// Takes the array as a parameter, unlike SeriesAt, because the frequency histogram hands the bar
// chart its own arrays of shares and counts.
const CStats& SeriesOf(const QuilChart::SeriesArray& series, int32_t index, const char* operation) {
    const std::shared_ptr<CStats>& s =
        Element(std::span<const std::shared_ptr<CStats>>(series), index, operation);
    if (!s) Fail(91, operation, "Object variable or With block variable not set");
    return *s;
}

int16_t ToInteger(double value, const char* operation) {
    // The bounds follow rounding to even: -32768.5 still becomes -32768, while 32767.5 would
    // become 32768 and no longer fit. NaN fails the test as well.
    if (!(value >= -32768.5 && value < 32767.5)) Fail(6, operation, "Overflow");
    return VBBuiltins::CInt(value);
}

int32_t ToLong(double value, const char* operation) {
    if (!(value >= -2147483648.5 && value < 2147483647.5)) Fail(6, operation, "Overflow");
    return VBBuiltins::CLng(value);
}

Fixed4 Add(Fixed4 a, Fixed4 b) {
    int64_t sum = 0;
    if (__builtin_add_overflow(a.Ticks, b.Ticks, &sum)) Fail(6, "DrawFrequencyHistogram", "Overflow");
    return Fixed4{sum};
}

// n is a plain count and not a fixed-point amount, so the product needs no rescaling: 2.5 times 3
// is 25000 * 3 = 75000 ticks, or 7.5.
Fixed4 Times(Fixed4 a, int64_t n) {
    int64_t product = 0;
    if (__builtin_mul_overflow(a.Ticks, n, &product)) Fail(6, "DrawFrequencyHistogram", "Overflow");
    return Fixed4{product};
}

// Round of VB: to a number of decimals, halves to even.
double RoundTo(double value, int32_t decimals) {
    // 10^22 is the largest power of ten that a double holds exactly, hence the upper limit.
    // Rounding 0.125 to 2 decimals takes 12.5 to 12 and gives 0.12.
    const double scale = std::pow(10.0, std::clamp(decimals, 0, 22));
    const double rounded = std::nearbyint(value * scale) / scale;
    // If scaling overflows, the value comes back unrounded.
    return std::isfinite(rounded) ? rounded : value;
}

}  // namespace

void QuilChart::DrawBarChart(const SeriesArray& series, std::span<const std::u16string> Labels,
                             bool ShowLabels, bool ShowValues, const SeriesArray* ValueSeries) {
    // The plot area must be set first: the axes, ValueToY and the slot width all read plot_.
    CalcPlotArea(true);
    DrawXAxisLine();
    DrawYScale(false);
    DrawYAxisLine();
    const float y0 = ValueToY(AxisValue);
    // A scale without slots has no slot width.
    if (XMax == 0) Fail(11, "DrawBarChart", "Division by zero");
    const double W = (double(plot_.right) - plot_.left) / XMax;
    const int16_t seriesCount = ToInteger(SeriesCount, "DrawBarChart");
    // Several series share a slot that is cut into one part more than there are series, so the
    // last part stays empty as a gap. With 2 series and W = 90 each bar is 30 wide, at offsets 0
    // and 30. A single series fills its slot.
    const double g = seriesCount <= 1 ? 0.0 : 1.0 / (seriesCount + 1);
    const double b = seriesCount <= 1 ? W : W / (seriesCount + 1);
    for (int32_t i = 1; i <= seriesCount; ++i) {
        const CStats& s = SeriesOf(series, i, "DrawBarChart");
        const int32_t n = s.Count();
        if (n == 0) continue;
        double x = plot_.left + (i - 1) * g * W;
        int32_t c = SeriesColor(static_cast<int16_t>(i));
        // Many bars become lines in the colour of the pen.
        const bool thin = n > 100;
        if (thin) Surface().SetLineProperties(2, c, 256);
        for (int32_t j = 1; j <= n; ++j) {
            const double v = s.ValueAtIndex(j);
            const float y = ValueToY(v);
            // Data colours replace the series colour bar by bar and need an entry for each value;
            // a shorter array ends the step with error 9.
            if (HasDataColors) c = Element(std::span<const int32_t>(DataColors), j, "DrawBarChart");
            if (thin)
                Line(x + b / 2, y, x + b / 2, y0, c);
            else
                Box(x, y, x + b, y0, c, true);
            if (ShowValues) {
                // In the frequency histogram the bar heights are shares, while the printed numbers
                // are the counts from ValueSeries.
                const std::u16string t =
                    ValueSeries
                        ? FormatNum::FormatFixed(SeriesOf(*ValueSeries, i, "DrawBarChart").ValueAtIndex(j), 0)
                        : FormatAxisValue(v, false, false);
                const double h = TextHeight(t), w = TextWidth(t);
                // A bar shorter than its text, or one pointing down, has the text above its end.
                if (double(y) - y0 < h)
                    Text(t, x + b / 2 - w / 2, y + h);
                else
                    Text(t, x + b / 2 - w / 2, y);
            }
            x += W;
        }
        if (thin) Surface().SetLineProperties(2, ForeColor, 256);
    }

    if (ShowLabels) {
        if (Labels.empty()) Fail(9, "DrawBarChart", "Subscript out of range");
        const double yL = plot_.bottom - 10.0;
        // Labels run to the end of their own array, whatever the number of bars. One narrower than
        // its slot is centred and a wider one starts at the slot's left edge; the last may take
        // three slots, since no label follows it.
        const int64_t last = static_cast<int64_t>(Labels.size()) - 1;
        double x = plot_.left;
        for (int64_t k = 1; k <= last; ++k) {
            const std::u16string& label = Labels[static_cast<size_t>(k)];
            const double w = TextWidth(label), h = TextHeight(label);
            if (w < W)
                TextRect(label, x + W / 2 - w / 2, yL, x + W, yL - h);
            else if (k == last)
                TextRect(label, x, yL, x + 3 * W, yL - h);
            else
                TextRect(label, x, yL, x + W, yL - h);
            // With the axis at the bottom the ticks point down from the plot; an axis inside the
            // plot is crossed by 10 units each way.
            if (YMin == AxisValue)
                Line(x, plot_.bottom, x, plot_.bottom - 10.0);
            else
                Line(x, y0 + 10.0, x, y0 - 10.0);
            x += W;
        }
    }

    if (HighlightArrowDataPoint > 0) {
        const int32_t k = HighlightArrowDataPoint;
        const int32_t color =
            HasDataColors ? Element(std::span<const int32_t>(DataColors), k, "DrawBarChart") : 0;
        Surface().SetLineProperties(6, color, 0);
        // The middle of slot k: for k = 3 and W = 70 the arrow stands 175 units right of the
        // plot's left edge. Its tip is 10 units under the plot, and its shaft is one text height
        // long.
        const double x = plot_.left + (k - 0.5) * W;
        const double t = plot_.bottom - 10.0;
        const double h = TextHeight(u"X");
        const double a = h / 3;
        Line(x, t, x, t - h);
        Line(x, t, x - a, t - a);
        Line(x, t, x + a, t - a);
        Surface().SetLineProperties(2, ForeColor, 256);
    }
}

void QuilChart::DrawQuantileHistogram() {
    constexpr int32_t kBins = 20;
    const CStats& s = SeriesAt(1);
    // Index 0 to 20 holds the bounds of 20 bins, each counted below as a twentieth of the values,
    // so a narrow bin means crowded values.
    const std::vector<double> q = s.CalcHistogram(kBins);
    double range = s.Max() - s.Min();
    // Equal values have no range; 1 avoids the division by zero. The widths are then all 0 and no
    // group comes out.
    if (range == 0) range = 1;

    // Each group of bins that reaches a twentieth of the range, in order: its width as a share of
    // the range and its density.
    struct Group {
        double width, density;
    };
    std::vector<Group> groups;
    int32_t merged = 0;
    double acc = 0;
    for (int32_t i = 1; i <= kBins; ++i) {
        if (merged == 0) acc = 0;
        acc += (q[static_cast<size_t>(i)] - q[static_cast<size_t>(i - 1)]) / range;
        // Compared as Singles, so that a share of 0.05 which the double sum leaves slightly too
        // low still counts as reached. The last bin closes its group at any width.
        if (static_cast<float>(acc) < 0.05f && i < kBins) {
            ++merged;
            continue;
        }
        if (acc > 0) {
            // The group's share of the values divided by its width. Three bins that span 0.06 of
            // the range give 0.15 / 0.06 = 2.5; evenly spread values give 1.
            groups.push_back({acc, (merged + 1.0) / kBins / acc});
            merged = 0;
        }
    }
    double maxDensity = 0;
    for (const Group& group : groups) maxDensity = std::max(maxDensity, group.density);

    // Replaces the scale that Draw took from the raw values, and must come before the axes, which
    // read it through ValueToY.
    SetScale(q[kBins], maxDensity, q[0], 0);
    YFormat = 1;
    CalcPlotArea(false);
    DrawYAxisLine();
    DrawXAxisLine();
    DrawXScale();
    double x = plot_.left;
    for (const Group& group : groups) {
        // The densest group reaches the top of the plot whatever maximum the scale shows.
        const double h = (double(plot_.top) - plot_.bottom) * group.density / maxDensity;
        // Width times density is the group's share of the values, so the areas of the bars can be
        // compared although their widths differ.
        const double w = group.width * (double(plot_.right) - plot_.left);
        Box(x, plot_.bottom + h, x + w, plot_.bottom, SeriesColor(1), true);
        x += w;
    }
}

void QuilChart::DrawFrequencyHistogram() {
    const char* const operation = "DrawFrequencyHistogram";
    double hi = 0;
    double lo = SeriesMaximum(1);
    bool allCounts = true;
    for (int32_t s = 1; s <= SeriesCount; ++s) {
        const CStats& st = SeriesAt(s);
        // About the 90 % quantile.
        const double q = st.ValueAtPosition(st.Count() - (st.Count() - 1) / 10);
        if (q > hi) hi = q;
        if (st.Datatype() != 1) allCounts = false;
        // With a theoretical minimum of 0 the bins start at 0, or at the smallest value where data
        // go below it. The lowest start among the series wins.
        if (st.TheorMin() == 0) {
            if (st.Min() < 0) {
                if (st.Min() < lo) lo = st.Min();
            } else if (lo > 0) {
                lo = 0;
            }
        } else if (st.TheorMinValue() < lo) {
            lo = st.TheorMinValue();
        }
    }
    // Data far above zero get bins that start at the data.
    if (SeriesCount == 1 && SeriesAt(1).Min() > 0 && hi - lo > 0 &&
        (hi - SeriesAt(1).Min()) / (hi - lo) < 0.5)
        lo = SeriesAt(1).Min();

    int16_t decimals = 0;
    Fixed4 width;
    if (XFormat == 2) {
        width = Fixed4::FromDouble(NiceDateStep(4, lo, hi));
        decimals = 0;
        // Needs the width just found: the first bin then starts on a calendar boundary that suits
        // the step.
        lo = TruncateDateToStep(lo, width.ToDouble());
    } else {
        width = Fixed4::FromDouble(NiceStep(7, lo, hi, decimals));
    }
    constexpr Fixed4 one{Fixed4::kScale};
    if (allCounts) {
        // Counts are whole numbers, so bins narrower than 1 would leave some always empty; a step
        // of 0.5 becomes 1.
        if (width.Ticks < one.Ticks) width = one;
        decimals = 0;
    } else if (width.Ticks <= 0) {
        // Covers a step of 0, whether from equal bounds or from a step too small for four
        // decimals.
        width = one;
    }
    const double scale = std::pow(10.0, std::clamp<int32_t>(decimals, 0, 22));
    // Rounded down so that the start never moves above the lowest value: 12.37 with one decimal
    // becomes 12.3.
    lo = std::floor(lo * scale) / scale;

    const Fixed4 low = Fixed4::FromDouble(lo);
    SeriesArray shares(static_cast<size_t>(std::max(SeriesCount, 0)) + 1);
    SeriesArray counts(shares.size());
    int16_t maxBins = 0;
    double maxShare = 0;
    for (int32_t s = 1; s <= SeriesCount; ++s) {
        const CStats& st = SeriesAt(s);
        // Every series gets the same start and bin width, so slot j covers the same values for
        // each of them.
        auto share = std::make_shared<CStats>(st.CalcHistogram2(lo, width.ToDouble(), 0.9f, 8));
        if (s == 1 || share->Count() > maxBins) maxBins = ToInteger(share->Count(), operation);
        if (s == 1 || share->Max() > maxShare) maxShare = share->Max();
        auto count = std::make_shared<CStats>();
        count->Init(share->Count(), true);
        // Turns shares back into counts, and the rounding removes the small error of the fraction:
        // 30 values with a share of 0.1 give 3.
        for (int32_t j = 1; j <= share->Count(); ++j)
            count->AddValueIndex(ToLong(st.Count() * share->ValueAtIndex(j), operation), j);
        shares[static_cast<size_t>(s)] = std::move(share);
        counts[static_cast<size_t>(s)] = std::move(count);
    }

    // One slot for each bin of the series that has the most, with heights from 0 to the largest
    // share.
    SetScale(maxBins, maxShare, 1, 0);
    YFormat = 1;
    XDecimals = decimals;
    // A hyphen beside a minus sign would be hard to read, so negative starts use two dots, as in
    // -10..-5.
    const std::u16string sep = lo < 0 ? u".." : u"-";
    std::vector<std::u16string> labels(static_cast<size_t>(std::max<int16_t>(maxBins, 0)) + 1);
    // A bin of width 1 over counts holds a single number, so its label needs no separator.
    const bool unitCounts = width.Ticks == one.Ticks && allCounts;
    for (int32_t j = 1; j <= maxBins - 1; ++j) {
        // Each bound is worked out from the start in fixed point, so no error builds up: a start
        // of 10 and a width of 5 put the third bin at 20.
        const Fixed4 a = Add(low, Times(width, j - 1));
        const Fixed4 b = Add(a, width);
        labels[static_cast<size_t>(j)] = FormatAxisValue(a.ToDouble(), true, false);
        // A bin of several values reads "10-": from 10 up.
        if (!(unitCounts || a.Ticks == b.Ticks)) labels[static_cast<size_t>(j)] += sep;
    }
    if (maxBins >= 1) {
        const Fixed4 a = maxBins == 1 ? low : Add(low, Times(width, maxBins - 1));
        // The last bin takes in everything up to the largest value of all series, so its label
        // names that value: eight unit bins from 0 with a maximum of 57 end in 7 to 57. Among
        // several bins that are not unit counts, a start of 2.5 and a maximum of 2.52 are equal at
        // one decimal, and only the start is shown.
        const Fixed4 mx = Fixed4::FromDouble(SeriesMaximum(1));
        std::u16string& label = labels[static_cast<size_t>(maxBins)];
        if (maxBins <= 1 && a.Ticks < mx.Ticks)
            label = FormatRangeLabel(a, sep, mx);
        else if (unitCounts && mx.Ticks != a.Ticks)
            label = FormatAxisValue(a.ToDouble(), true, false) + sep +
                    FormatAxisValue(mx.ToDouble(), true, false);
        else if (RoundTo(a.ToDouble(), XDecimals) < RoundTo(mx.ToDouble(), XDecimals))
            label = FormatRangeLabel(a, sep, mx);
        else
            label = FormatAxisValue(a.ToDouble(), true, false);
    }

    // Counts are printed on the bars for a single series only.
    DrawBarChart(shares, labels, true, SeriesCount == 1, &counts);
}

}  // namespace codrovan
