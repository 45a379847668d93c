// The plot rectangle, the value and horizontal scale labels, the grid lines and the date axis of
// the chart object.
#include <algorithm>
#include <cmath>

#include "platform/VBError.h"
#include "tallyscope/charts/QuilChart.h"
#include "vbruntime/DateFunc.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// Sets the plot rectangle from the text that must fit around it, then draws tick marks, grid lines
// and labels against it. The shared state is plot_: CalcPlotArea fills it and the drawing methods
// place their output by it. CalcPlotArea measures the label of YMax, so SetScale has to run first,
// as DrawScatter does. Vertical coordinates grow upwards, so adding to the bottom edge shortens
// the plot. Numbers too large for their type raise VBError 6.
[[noreturn]] void Overflow(const char* operation) {
    throw VBError(6, std::string("QuilChart.") + operation, "Overflow");
}

int32_t ToLong(double value, const char* operation) {
    // The limits lie half a unit outside the 32-bit range because CLng rounds halves to even:
    // -2147483648.5 still fits, 2147483647.5 would not. The negated test also rejects NaN.
    if (!(value >= -2147483648.5 && value < 2147483647.5)) Overflow(operation);
    return VBBuiltins::CLng(value);
}

// The calendar date of a date serial; a value outside the years 100 to 9999 is no date.
DateTimeParts DateOf(double serial) {
    const std::optional<DateTimeParts> parts = DateFunc::SerialToDate(serial);
    if (!parts) throw VBError(5, "QuilChart.DrawTimeAxis", "Invalid procedure call or argument");
    return *parts;
}

// The date a number of calendar months later, on the same day of the month or on the last day of
// a shorter month, with the same time of day.
double AddMonths(double serial, int32_t months) {
    const double whole = std::trunc(serial);
    // Below zero the time of day counts away from zero: -1.25 is day -1 at 6:00, so 0.25 is kept
    // here and subtracted again at the end.
    const double time = std::fabs(serial - whole);
    int32_t year = 0, month = 0, day = 0;
    DateFunc::DayToDate(static_cast<int64_t>(whole), year, month, day);
    // Months are counted from January of year 0. November 2023 plus 3 gives 24289, which splits
    // into year 2024 and month 2.
    const int64_t index = int64_t(year) * 12 + (month - 1) + months;
    // Integer division truncates towards zero, so a negative index needs its own branch to round
    // down and keep the month within 1 to 12.
    const int64_t newYear = index >= 0 ? index / 12 : -((-index + 11) / 12);
    const int32_t newMonth = static_cast<int32_t>(index - newYear * 12) + 1;
    const int64_t first = DateFunc::DayNumber(newYear, newMonth, 1);
    const int64_t next = newMonth == 12 ? DateFunc::DayNumber(newYear + 1, 1, 1)
                                        : DateFunc::DayNumber(newYear, newMonth + 1, 1);
    const int64_t length = next - first;
    // For 31 January plus one month in a leap year, min(31, 29) gives 29 February.
    const double result = static_cast<double>(first + std::min<int64_t>(day, length) - 1);
    return result >= 0 ? result + time : result - time;
}

}  // namespace

void QuilChart::CalcPlotArea(bool ShowValueLabels) {
    if (!Title.empty()) {
        SetFontSize(60);
        plot_.top = ToLong(-50 - TextHeight(u"Tg"), "CalcPlotArea");
    } else {
        plot_.top = -50;
    }
    plot_.bottom = HasLegend ? legend_.top + 20 : canvas_.bottom + 60;
    if (!FooterText.empty()) plot_.bottom += 45;
    if (ShowValueLabels) {
        SetFontSize(30);
        plot_.left = ToLong(TextWidth(FormatAxisValue(YMax, false, false) + u".0  "), "CalcPlotArea");
    } else {
        plot_.left = 50;
    }
    double widest = 80;
    for (int32_t k = 1; k <= YLineCount; ++k) {
        widest = std::max(widest, TextWidth(u" " + YLines.at(static_cast<size_t>(k)).Caption));
    }
    plot_.right = ToLong(canvas_.right - widest, "CalcPlotArea");
    // DrawLegend centres its row between the legend's edges, so the row follows the left edge of
    // the plot.
    legend_.left = plot_.left;
}

std::u16string QuilChart::FormatAxisValue(double Value, bool IsX, bool NoPercentSign) const {
    const int32_t format = IsX ? XFormat : YFormat;
    const int32_t decimals = IsX ? XDecimals : YDecimals;
    if (!std::isfinite(Value)) Overflow("FormatAxisValue");
    if (format == 1) {
        // The decimals are meant for the fraction, and multiplying by 100 uses up two of them:
        // 0.125 with 3 decimals becomes 12.5%.
        const int32_t places = std::max(decimals - 2, 0);
        std::u16string pattern = u"0";
        if (places > 0) pattern += u"." + std::u16string(static_cast<size_t>(std::min(places, 255)), u'0');
        std::u16string text = VBBuiltins::Format(Value * 100, pattern);
        if (!NoPercentSign) text += u'%';
        std::replace(text.begin(), text.end(), u',', u'.');
        return text;
    }
    if (format == 2) return FormatNum::FormatDateByPattern(Value);
    if (decimals > 0) {
        const int32_t places = std::min(decimals, 255);
        const double scale = std::pow(10.0, places);
        double rounded = std::nearbyint(Value * scale) / scale;
        // A huge value times the scale can leave the range of a double; the unrounded value is
        // then printed instead of infinity.
        if (!std::isfinite(rounded)) rounded = Value;
        std::u16string text = FormatNum::FormatFixed(rounded, places);
        std::replace(text.begin(), text.end(), u',', u'.');
        return text;
    }
    // Shortening drops zeros only, so no digit is lost: 20000 gives 20k, 12500 stays as it is, and
    // 10500000 gives 10500k because it does not end in six zeros.
    if (Value == std::trunc(Value)) {
        const std::u16string s = VBBuiltins::NumberText(Value);
        auto endsIn = [&](size_t zeros) {
            return s.size() > zeros && s.compare(s.size() - zeros, zeros, std::u16string(zeros, u'0')) == 0;
        };
        if (std::fabs(Value) >= 10000000 && endsIn(6)) return s.substr(0, s.size() - 6) + u"M";
        if (std::fabs(Value) >= 10000 && endsIn(3)) return s.substr(0, s.size() - 3) + u"k";
        return s;
    }
    return VBBuiltins::NumberText(std::nearbyint(Value));
}

void QuilChart::DrawYScale(bool LiftFirstLabel) {
    SetFontSize(30);
    if (YStep == 0) return;
    for (int32_t i = 0; i <= YTickCount; ++i) {
        // Multiplying instead of adding step by step keeps rounding errors from piling up, which
        // matters for the exact comparison with AxisValue.
        const double v = YMin + i * YStep;
        const float y = ValueToY(v);
        // At the axis value the horizontal axis line stands instead of a grid line.
        if (v != AxisValue) Line(plot_.left, y, plot_.right, y, GridLineColor);
        const std::u16string label = FormatAxisValue(v, false, false) + u" ";
        const double offset = (i == 0 && LiftFirstLabel ? 0.75 : 0.67) * TextHeight(label);
        Text(label, plot_.left - TextWidth(label), y + offset);
    }
}

void QuilChart::DrawXScale() {
    SetFontSize(30);
    const float y0 = ValueToY(AxisValue);
    if (XMax == XMin) return;
    for (int32_t i = 0;; ++i) {
        // With a zero XStep the value would never pass XMax; the counter ends such a loop with an
        // error.
        if (i > 32767) Overflow("DrawXScale");
        const double v = XMin + i * XStep;
        const double x = plot_.left + (v - XMin) / (XMax - XMin) * (double(plot_.right) - plot_.left);
        // The first tick stands on the value axis line.
        if (i > 0) Line(x, plot_.top, x, plot_.bottom, GridLineColor);
        Line(x, y0, x, y0 - 10);
        const std::u16string label = FormatAxisValue(v, true, false);
        Text(label, x - TextWidth(label) / 2, y0 - 10);
        if (!(v + XStep <= XMax)) break;
    }
}

void QuilChart::DrawTimeAxis() {
    const double minDate = SeriesAt(1).Min();
    const double maxDate = SeriesAt(1).Max();
    const DateTimeParts first = DateOf(minDate);
    const DateTimeParts last = DateOf(maxDate);
    // Calendar years are subtracted, not elapsed time: 31 December 2019 to 1 January 2021 counts
    // as 2.
    const int32_t years = last.Year - first.Year;
    const int32_t months = 12 * years + last.Month - first.Month;
    const double days = DateFunc::DateOnly(maxDate) - DateFunc::DateOnly(minDate);
    enum class Unit { Years, Months, Days };
    Unit unit = Unit::Months;
    int32_t step = 1;
    // The labels: 0 the year, 1 year and two-digit month, 2 the short date.
    int label = 2;
    double start = minDate;
    if (years > 8) {
        unit = Unit::Years;
        // Rounds years / 12 up, which keeps the axis to 13 ticks at most: 30 years give 41 / 12 =
        // 3.
        step = (years + 11) / 12;
        label = 0;
        start = *DateFunc::DateToSerial({first.Year, 1, 1, 0, 0, 0});
    } else if (years > 4) {
        unit = Unit::Years;
        label = 0;
        start = *DateFunc::DateToSerial({first.Year, 1, 1, 0, 0, 0});
    } else if (years > 1) {
        step = 6;
        label = 1;
    } else if (months > 6) {
        step = 3;
        label = 1;
    } else if (days > 60) {
        step = 1;
    } else {
        unit = Unit::Days;
        step = 7;
    }
    // With yearly ticks this is 1 January, which can lie before the earliest date.
    XMin = start;
    double range = maxDate - start;
    // A single date leaves no range; 1 avoids dividing by zero and puts the tick at the left edge.
    if (range == 0) range = 1;
    SetFontSize(30);
    const float y0 = ValueToY(0);
    int32_t ticks = 0;
    for (double d = start; d <= maxDate;) {
        if (++ticks > 32767) Overflow("DrawTimeAxis");
        const double x = plot_.left + (d - start) / range * (double(plot_.right) - plot_.left);
        Line(x, y0 - 10, x, y0 + 10);
        std::u16string text;
        if (label == 0)
            text = VBBuiltins::FormatDate(d, u"yyyy");
        else if (label == 1)
            text = VBBuiltins::FormatDate(d, u"yyyy\\/mm");
        else
            text = FormatNum::FormatDateByPattern(d);
        Text(text, x - TextWidth(text) / 2, y0 - 10);
        if (unit == Unit::Days)
            d += step;
        else
            d = AddMonths(d, unit == Unit::Years ? 12 * step : step);
    }
}

}  // namespace codrovan
