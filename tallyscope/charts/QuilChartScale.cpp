// The scale, the title, the legend row and the range labels of the chart object.
#include <cmath>

#include "platform/VBError.h"
#include "tallyscope/charts/QuilChart.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// Int of VB: the whole number at or below.
double Int(double value) {
    return std::floor(value);
}

int16_t ToInteger(double value) {
    // CInt rounds halves to even, so -32768.5 still fits and 32767.5 does not. NaN fails the test
    // too.
    if (!(value >= -32768.5 && value < 32767.5)) throw VBError(6, "QuilChart.SetScale", "Overflow");
    return VBBuiltins::CInt(value);
}

// The text ends in a digit followed by the suffix (the pattern "*#k").
bool EndsInDigitAnd(const std::u16string& text, char16_t suffix) {
    return text.size() >= 2 && text.back() == suffix && text[text.size() - 2] >= u'0' &&
           text[text.size() - 2] <= u'9';
}

// The amount rounded to a whole multiple of unit (a whole number of units, halves to even).
Fixed4 RoundToUnit(Fixed4 amount, int64_t unit) {
    const int64_t divisor = unit * Fixed4::kScale;
    int64_t whole = amount.Ticks / divisor;
    const int64_t rest = amount.Ticks % divisor;
    // The remainder carries the sign of the amount, so its size is compared. With unit 1000, 12500
    // goes to 12000, 13500 to 14000 and -13500 to -14000.
    const int64_t twice = rest < 0 ? -2 * rest : 2 * rest;
    if (twice > divisor || (twice == divisor && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    return Fixed4{whole * divisor};
}

}  // namespace

void QuilChart::SetScale(double xMaximum, double yMaximum, double xMinimum, double yMinimum) {
    // Except on a date scale, the value range is stretched to include zero.
    if (YFormat != 2 && yMinimum > 0) yMinimum = 0;
    if (yMaximum < 0) yMaximum = 0;
    YMin = yMinimum;
    YMax = yMaximum;
    XMax = xMaximum;
    XMin = xMinimum;
    if (xMinimum > xMaximum) XMin = xMaximum;
    if (YMin >= YMax) YMax = YMin + 1;
    if (YFormat == 2) {
        YStep = NiceDateStep(5, YMin, YMax);
        YMin = TruncateDateToStep(YMin, YStep);
    } else {
        YStep = NiceStep(5, YMin, YMax, YDecimals);
    }
    // A negative lower end moves down to a multiple of the step, so that a tick falls on zero.
    // With -7 and step 5, Int(1.4) + 1 = 2 gives -10; -10 itself stays.
    if (YMin < 0 && YStep != 0 && -Int(YMin / YStep) != -YMin / YStep) {
        YMin = -(Int(-YMin / YStep) + 1) * YStep;
    }
    if (YMin < 0)
        AxisValue = YMax < 0 ? YMin : 0;
    else
        AxisValue = YMin;
    YTickCount = YStep != 0 ? ToInteger(Int((YMax - YMin) / YStep)) : int16_t{1};
    // The top is raised to a full step if the whole steps fall short. From -10 to 23 in steps of
    // 5, six steps reach 20, so a seventh makes YMax 25. YMin must be final before this.
    if (YMin + YTickCount * YStep < YMax) {
        YTickCount = ToInteger(YTickCount + 1.0);
        YMax = YMin + YTickCount * YStep;
    }
    XStep = NiceStep(10, XMin, XMax, XDecimals);
}

void QuilChart::DrawTitle() {
    if (Title.empty()) return;
    const float limit = static_cast<float>(0.75 * (double(canvas_.right) - canvas_.left));
    int32_t size = 60;
    SetFontSize(size);
    // The width is measured again after each font change. At size 10 the shrinking stops and the
    // title is drawn even if it is still too wide.
    while (TextWidth(Title) > limit && size > 10) {
        --size;
        SetFontSize(size);
    }
    Text(Title, (double(canvas_.left) + canvas_.right) / 2 - TextWidth(Title) / 2, canvas_.top);
}

void QuilChart::DrawLegend(int32_t Count, std::span<const std::u16string> Captions,
                           std::span<const int32_t> Colors, int16_t First) {
    if (!HasLegend) return;
    const int32_t last = First + Count - 1;
    auto caption = [&](int32_t i) -> const std::u16string& {
        if (i < 0 || static_cast<size_t>(i) >= Captions.size())
            throw VBError(9, "QuilChart.DrawLegend", "Subscript out of range");
        return Captions[static_cast<size_t>(i)];
    };
    auto color = [&](int32_t i) {
        if (i < 0 || static_cast<size_t>(i) >= Colors.size())
            throw VBError(9, "QuilChart.DrawLegend", "Subscript out of range");
        return Colors[static_cast<size_t>(i)];
    };
    SetFontSize(30);
    const double g = TextWidth(u"  ");
    double total = 0;
    for (int32_t i = First; i <= last; ++i) total += TextWidth(caption(i)) + 2 * g;
    // Each entry takes a mark and a gap of width g plus its caption, with one more g between
    // entries. The drawing loop must advance by the same amounts, or the row is no longer centred.
    total += g * (Count - 1);
    const double h = TextHeight(u"Tg");
    const double middle = (double(legend_.top) + legend_.bottom) / 2;
    const double top = middle + h / 2;
    double x = (double(legend_.left) + legend_.right) / 2 - total / 2;
    const bool lineMarks = ChartType() == 4 || ChartType() == 5 || ChartType() == 6 || ChartType() == 8;
    for (int32_t i = First; i <= last; ++i) {
        if (lineMarks)
            Line(x, middle, x + g, middle, color(i), 8);
        else
            Box(x, top, x + g, top - h, color(i), true);
        x += 2 * g;
        Text(caption(i), x, top);
        x += TextWidth(caption(i)) + g;
    }
}

std::u16string QuilChart::FormatRangeLabel(Fixed4 low, const std::u16string& separator, Fixed4 high) const {
    std::u16string first = FormatAxisValue(low.ToDouble(), true, true);
    std::u16string second;
    auto shared = [&](int64_t unit, char16_t suffix) {
        // Rounding the upper end to the same unit lets it take the same suffix: 10000 and 19999.99
        // give 10k and 20k. From 9000000 to 10000000 the ends read 9000k and 10M, so the first
        // keeps its suffix.
        second = FormatAxisValue(RoundToUnit(high, unit).ToDouble(), true, true);
        // 10k-20k reads 10-20k: the suffix is said once.
        if (EndsInDigitAnd(second, suffix)) first.pop_back();
    };
    if (EndsInDigitAnd(first, u'k'))
        shared(1000, u'k');
    else if (EndsInDigitAnd(first, u'M'))
        shared(1000000, u'M');
    else
        second = FormatAxisValue(high.ToDouble(), true, true);
    return first + separator + second;
}

}  // namespace codrovan
