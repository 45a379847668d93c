/*
 * Writes numbers, percentages and dates as report text and moves dates to the start of a period.
 * The number functions each work from their arguments alone. The date functions go from a serial
 * through DateFunc to calendar parts. FormatDateByPattern then interprets a Windows pattern
 * itself, taken from the static override that SetShortDatePattern fills or else from a cached
 * locale pattern, while FormatShortDate leaves the whole layout to LocaleNumbers.
 */
#include "vbruntime/FormatNum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/LocaleNumbers.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::FormatNum {

std::u16string FormatFixed(double number, int32_t decimals) {
    decimals = std::clamp(decimals, 0, 255);
    std::u16string pattern = u"0";
    if (decimals > 0) pattern += u"." + std::u16string(static_cast<size_t>(decimals), u'0');
    return VBBuiltins::Format(number, pattern);
}

std::u16string FormatThousands(double value, std::u16string_view zeroText) {
    const double rounded = std::round(value);
    if (!std::isfinite(rounded)) return {};
    // Catches negative zero as well, so -0.4 gives zeroText and not "-0".
    if (rounded == 0) return std::u16string(zeroText);
    // The largest double has 309 digits before the decimal point, so the buffer holds any finite
    // value.
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
    std::u16string out;
    if (rounded < 0) out += u'-';
    const size_t count = std::char_traits<char>::length(digits);
    for (size_t i = 0; i < count; ++i) {
        // A comma goes in wherever a multiple of three digits remains: for 1234567 that is before
        // i = 1 and i = 4, giving 1,234,567. The sign is written beforehand and digits comes from
        // the absolute value, so a minus cannot shift the groups.
        if (i > 0 && (count - i) % 3 == 0) out += u',';
        out += static_cast<char16_t>(digits[i]);
    }
    return out;
}

std::u16string FormatPercent(double fraction, bool withPlus) {
    const double percent = fraction * 100;
    std::u16string text;
    // The limit is tested on the unrounded fraction: 0.004 gives "0.40%", while 0.125 takes the
    // other branch and its 12.5 rounds to the even "12%".
    if (fraction != 0 && std::fabs(fraction) < 0.02) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", percent);
        for (const char* c = buffer; *c; ++c) text += static_cast<char16_t>(*c);
    } else {
        double whole = std::nearbyint(percent);
        if (whole == 0) whole = 0;  // no "-0%"
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", whole);
        for (const char* c = buffer; *c; ++c) text += static_cast<char16_t>(*c);
    }
    text += u'%';
    if (withPlus && fraction > 0 && text != u"0%") text.insert(text.begin(), u'+');
    return text;
}

namespace {

// A static inside the function exists from its first use on, and the reference lets
// SetShortDatePattern write to the same object that TwoDigitYearPattern reads.
std::optional<std::u16string>& ShortDateOverride() {
    static std::optional<std::u16string> pattern;
    return pattern;
}

// The user's pattern with its four-digit years shortened, read once per run.
const std::u16string& TwoDigitYearPattern() {
    static std::u16string fromLocale;
    static bool read = false;
    static std::u16string overridden;
    auto shorten = [](std::u16string pattern) {
        for (size_t at = pattern.find(u"yyyy"); at != std::u16string::npos;
             at = pattern.find(u"yyyy", at + 2))
            pattern.replace(at, 4, u"yy");
        return pattern;
    };
    // The override is shortened anew on each call, so a changed one takes effect at once. The
    // cached locale pattern is left alone and serves again when the override is removed.
    if (ShortDateOverride()) {
        overridden = shorten(*ShortDateOverride());
        return overridden;
    }
    if (!read) {
        fromLocale = shorten(LocaleNumbers::ShortDatePattern());
        read = true;
    }
    return fromLocale;
}

// Pads to a minimum width without cutting: 5 gives "5" for width 1 and "05" for width 2, and 12
// stays "12" for both.
std::u16string Digits(int32_t value, size_t width) {
    std::u16string text = VBBuiltins::NumberText(value);
    if (text.size() < width) text.insert(0, width - text.size(), u'0');
    return text;
}

}  // namespace

std::u16string FormatDateByPattern(double date) {
    const std::optional<DateTimeParts> parts = DateFunc::SerialToDate(date);
    if (!parts) return {};
    // The names come from the date formatter the program's Format uses; the day, month and year
    // digits are written here, because a Windows pattern's "y" and "M" mean other things there.
    const double day = DateFunc::DateOnly(date);
    const std::u16string& pattern = TwoDigitYearPattern();
    std::u16string out;
    for (size_t i = 0; i < pattern.size();) {
        const char16_t c = pattern[i];
        if (c == u'\'') {
            // Quoted text is copied without its quotes, and a doubled quote inside it stands for
            // one quote: 'o''clock' writes o'clock. If the closing quote is missing, the rest of
            // the pattern counts as text.
            size_t end = i + 1;
            for (;;) {
                size_t close = pattern.find(u'\'', end);
                if (close == std::u16string::npos) {
                    out.append(pattern, end, std::u16string::npos);
                    end = pattern.size();
                    break;
                }
                out.append(pattern, end, close - end);
                if (close + 1 < pattern.size() && pattern[close + 1] == u'\'') {
                    out += u'\'';
                    end = close + 2;
                    continue;
                }
                end = close + 1;
                break;
            }
            i = end;
            continue;
        }
        if (c != u'd' && c != u'M' && c != u'y' && c != u'g') {
            out += c;
            ++i;
            continue;
        }
        // The length of a run of the same letter selects the form, so the whole run is consumed
        // before anything is written.
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        i += run;
        if (c == u'd') {
            if (run <= 2)
                out += Digits(parts->Day, run);
            else
                out += VBBuiltins::FormatDate(day, run == 3 ? u"ddd" : u"dddd");
        } else if (c == u'M') {
            if (run <= 2)
                out += Digits(parts->Month, run);
            else
                out += VBBuiltins::FormatDate(day, run == 3 ? u"mmm" : u"mmmm");
        } else if (c == u'y') {
            if (run <= 2)
                out += Digits(parts->Year % 100, run);
            else
                out += Digits(parts->Year, 4);
        }
        // The era ("g", "gg") of the Gregorian calendar is not written.
    }
    return out;
}

void SetShortDatePattern(std::optional<std::u16string> pattern) {
    ShortDateOverride() = std::move(pattern);
}

std::optional<double> TruncateDate(double date, int32_t mode) {
    // Turns away NaN, infinities and far-off values before the day is cast to an integer.
    if (!std::isfinite(date) || std::fabs(date) > 3e6) return std::nullopt;
    const double day = DateFunc::DateOnly(date);
    if (mode == 4) return day;
    if (mode < 0 || mode > 3) return std::nullopt;
    int32_t year = 0, month = 0, dayOfMonth = 0;
    DateFunc::DayToDate(static_cast<int64_t>(day), year, month, dayOfMonth);
    switch (mode) {
        case 0:
            month = 1;
            dayOfMonth = 1;
            break;
        case 1:
            // Integer division finds the quarter: month 8 gives 7 / 3 * 3 + 1 = 7, and month 12
            // gives 11 / 3 * 3 + 1 = 10.
            month = (month - 1) / 3 * 3 + 1;
            dayOfMonth = 1;
            break;
        case 2:
            dayOfMonth = 1;
            break;
        // Only mode 3 gets here, since the other values have returned or have their own case: day
        // 20 becomes 15 and day 14 becomes 1.
        default:
            dayOfMonth = dayOfMonth >= 15 ? 15 : 1;
            break;
    }
    return static_cast<double>(DateFunc::DayNumber(year, month, dayOfMonth));
}

// The pattern set with SetShortDatePattern is not consulted here.
std::u16string FormatShortDate(const DateTimeParts& date) {
    return LocaleNumbers::FormatShortDate(date.Year, date.Month, date.Day);
}

std::u16string FormatShortDate(double serial) {
    const std::optional<DateTimeParts> date = DateFunc::SerialToDate(serial);
    return date ? FormatShortDate(*date) : std::u16string();
}

}  // namespace codrovan::FormatNum
