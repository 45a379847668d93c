#include "tallyscope/FormatMetric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/LocaleNumbers.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::FormatMetric {
namespace {

// Beyond this many decimals a pattern shows nothing but zeros of a double.
constexpr int kMostDecimals = 255;

double RoundTo(double value, int decimals) {
    if (decimals <= 0) return std::nearbyint(value);
    if (decimals > 300) return value;
    const double scale = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(value * scale) / scale;
    return std::isfinite(rounded) ? rounded : value;
}

// The classic text: "." as decimal point, no leading blank, no leading zero (.5); never "-0".
std::u16string Plain(double value) {
    if (value == 0) value = 0;
    std::u16string text = VBBuiltins::Str(value);
    if (!text.empty() && text.front() == u' ') text.erase(0, 1);
    return text;
}

// The pattern "0" with `decimals` zeros after the point: halves away from zero on the value's 15
// significant digits (so 2.125 gives 2.13 and 1.005 gives 1.01, as a number pattern reads them),
// in the user's decimal separator.
std::u16string Pattern(double value, int decimals) {
    decimals = std::clamp(decimals, 0, kMostDecimals);
    if (!std::isfinite(value)) return Plain(value);
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, 14);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // digits[i] stands for 10^(exponent - i); the result keeps the places down to 10^-decimals.
    const int keep = exponent + decimals + 1;
    std::string kept;
    if (keep <= 0) {
        kept = keep == 0 && digits[0] >= '5' ? "1" : "0";
    } else if (keep >= static_cast<int>(digits.size())) {
        kept = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
    } else {
        kept = digits.substr(0, static_cast<size_t>(keep));
        if (digits[static_cast<size_t>(keep)] >= '5') {
            size_t i = kept.size();
            while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
            if (i == 0)
                kept.insert(kept.begin(), '1');
            else
                ++kept[i - 1];
        }
    }
    const size_t firstDigit = std::min(kept.find_first_not_of('0'), kept.size());
    const bool zero = firstDigit == kept.size();
    kept.erase(0, firstDigit);
    if (kept.size() < static_cast<size_t>(decimals) + 1)
        kept.insert(0, static_cast<size_t>(decimals) + 1 - kept.size(), '0');
    std::u16string text = value < 0 && !zero ? u"-" : u"";
    const size_t whole = kept.size() - static_cast<size_t>(decimals);
    for (size_t i = 0; i < kept.size(); ++i) {
        if (i == whole) text += LocaleNumbers::Current().Decimal;
        text += static_cast<char16_t>(kept[i]);
    }
    return text;
}

// The decimals of code 10 for a negative exponent: two for -1, four for -2 and -3, and so on.
int DecimalsFor(int exponent) {
    return 2 - 2 * (exponent / 2);
}

// The compact date: the user's short date pattern with a two-digit year, as the charts write dates.
std::u16string ShortDate(double value) {
    return FormatNum::FormatDateByPattern(value);
}

}  // namespace

int16_t DecimalExponent(double value) {
    const double magnitude = std::fabs(value);
    if (!(magnitude > 0) || !std::isfinite(magnitude)) return 0;
    const double exponent = std::floor(std::log(magnitude) / std::log(10.0));
    return static_cast<int16_t>(std::clamp(exponent, -32768.0, 32767.0));
}

std::u16string FormatValue(int32_t code, double value) {
    if (code == 0) code = value - std::trunc(value) != 0 ? 8 : 1;
    if (code == 10) {
        const int exponent = DecimalExponent(value);
        if (exponent < 0) {
            const int decimals = DecimalsFor(exponent);
            return Pattern(RoundTo(value, decimals), decimals);
        }
        code = exponent > 0 ? 1 : 8;
    }
    switch (code) {
        case 1:
        case 2:
            return Plain(RoundTo(value, 0));
        case 3:
        case 4:
        case 5: {
            const double percent = value * 100;
            if (value != 0 && std::fabs(value) < 0.02) return FormatValue(10, RoundTo(percent, 4)) + u"%";
            return Plain(RoundTo(percent, 0)) + u"%";
        }
        case 6:
        case 8:
            return Pattern(value, 2);
        case 7:
            return Pattern(value, 1);
        case 9:
            return FormatNum::FormatShortDate(value);
        default:
            return LocaleNumbers::WithDecimalSeparator(VBBuiltins::NumberText(value));
    }
}

void FormatShortValueTo(int32_t code, double value, std::u16string& text) {
    // An infinite or undefined value would never leave the scaling by thousands below.
    if (!std::isfinite(value)) {
        text = Plain(value);
        return;
    }
    if (code == 0) {
        if (value - std::trunc(value) != 0) {
            text = FormatNum::FormatFixed(value, 2);
            return;
        }
        code = 1;
    }
    if (code == 10) {
        const int exponent = DecimalExponent(value);
        if (exponent < 0) {
            const int decimals = std::min(DecimalsFor(exponent), 6);
            text = FormatNum::FormatFixed(RoundTo(value, decimals), decimals);
            return;
        }
        code = exponent > 0 ? 1 : 8;
    }
    switch (code) {
        case 1:
        case 2: {
            const double magnitude = std::fabs(value);
            if (magnitude < 1000) {
                text = Plain(std::trunc(value));
            } else if (magnitude < 1000000) {
                text = FormatNum::FormatThousands(value, u"0");
            } else if (magnitude < 1000000000) {
                FormatShortValueTo(code, RoundTo(value / 1000, 0), text);
                text += u"k";
            } else {
                FormatShortValueTo(code, RoundTo(value / 1000000, 0), text);
                text += u"M";
            }
            return;
        }
        case 3:
        case 4:
        case 5:
            text = FormatNum::FormatPercent(value, code == 4);
            return;
        case 6:
        case 8:
            text = FormatNum::FormatFixed(value, 2);
            return;
        case 7:
            text = FormatNum::FormatFixed(value, 1);
            return;
        case 9:
            text = ShortDate(value);
            return;
        default:
            text = Plain(RoundTo(value, 2));
            return;
    }
}

std::u16string FormatShortValue(int32_t code, double value) {
    std::u16string text;
    FormatShortValueTo(code, value, text);
    return text;
}

}  // namespace codrovan::FormatMetric
