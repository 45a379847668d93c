/*
 * Judges texts against a stored Min and Max without holding a text itself. NumberOfText is the
 * shared parser: ValueOfText rounds its result, while IsValid compares it unrounded after a
 * stricter check of the characters.
 */
#include "toolkit/widgets/NumBoxLogic.h"

#include <algorithm>
#include <cmath>

namespace codrovan {

void NumBoxLogic::SetMin(int32_t min) {
    min_ = min;
    ApplyRange();
}

void NumBoxLogic::SetMax(int32_t max) {
    max_ = max;
    ApplyRange();
}

void NumBoxLogic::SetLimits(int32_t min, int32_t max) {
    min_ = min;
    max_ = max;
    ApplyRange();
}

void NumBoxLogic::ApplyRange() {
    // Only Max gives way, so the order of single writes matters: from 0..0, SetMax(-1) then
    // SetMin(-5) ends at -5..0, the other order at -5..-1. SetLimits stores both first.
    if (max_ < min_) max_ = min_;
}

int NumBoxLogic::MaxLength() const {
    return static_cast<int>(std::max(ValueText(min_).size(), ValueText(max_).size()));
}

double NumBoxLogic::NumberOfText(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && text[i] == u' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    double value = 0;
    double scale = 0;  // 0 before the point, then the place value of the next digit
    for (; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            // "-12.5x" runs 1, 12, then 12.5, stops at the x and returns -12.5; a second point
            // stops it too.
            if (scale == 0) {
                value = value * 10 + (c - u'0');
            } else {
                value += (c - u'0') * scale;
                scale /= 10;
            }
        } else if (c == u'.' && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
    }
    return negative ? -value : value;
}

int32_t NumBoxLogic::ValueOfText(std::u16string_view text) {
    // 2.5 gives 2 and 3.5 gives 4. The clamp must precede the cast, which is undefined for a
    // double outside the 32-bit range.
    const double rounded = std::nearbyint(NumberOfText(text));
    return static_cast<int32_t>(
        std::clamp(rounded, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

bool NumBoxLogic::IsValid(std::u16string_view text) const {
    // A decimal point fails here, so "2.5" is invalid even within the limits. An empty text passes
    // and counts as 0.
    for (char16_t c : text)
        if (!((c >= u'0' && c <= u'9') || c == u'-')) return false;
    const double number = NumberOfText(text);
    return number >= min_ && number <= max_;
}

char16_t NumBoxLogic::FilterKey(char16_t key) const {
    switch (key) {
        case 8:
        case 9:
        case 10:
        case 13:
        case 27:
            return key;
        default:
            break;
    }
    if (key >= u'0' && key <= u'9') return key;
    if (key == u'-' && min_ < 0) return key;
    return 0;
}

std::optional<int32_t> NumBoxLogic::OnLostFocus(std::u16string_view text) const {
    const int32_t value = ValueOfText(text);
    if (value < min_) return min_;
    if (value > max_) return max_;
    return std::nullopt;
}

std::u16string NumBoxLogic::ValueText(int32_t value) {
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

}  // namespace codrovan
