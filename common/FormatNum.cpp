#include "common/FormatNum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "common/VBBuiltins.h"
#include "platform/LocaleNumbers.h"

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
    if (rounded == 0) return std::u16string(zeroText);
    char digits[400];
    std::snprintf(digits, sizeof digits, "%.0f", std::fabs(rounded));
    std::u16string out;
    if (rounded < 0) out += u'-';
    const size_t count = std::char_traits<char>::length(digits);
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) out += u',';
        out += static_cast<char16_t>(digits[i]);
    }
    return out;
}

std::u16string FormatPercent(double fraction, bool withPlus) {
    const double percent = fraction * 100;
    std::u16string text;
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

std::u16string FormatShortDate(const DateTimeParts& date) {
    return LocaleNumbers::FormatShortDate(date.Year, date.Month, date.Day);
}

std::u16string FormatShortDate(double serial) {
    const std::optional<DateTimeParts> date = DateFunc::SerialToDate(serial);
    return date ? FormatShortDate(*date) : std::u16string();
}

}  // namespace codrovan::FormatNum
