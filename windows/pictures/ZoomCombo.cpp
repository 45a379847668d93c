/*
 * Places a typed zoom among list entries by comparing the decimal numbers that their texts begin
 * with; the result is an ordered insertion point only if the entries already ascend.
 */
#include "windows/pictures/ZoomCombo.h"

#include <cmath>

namespace codrovan::ZoomCombo {

double LeadingNumber(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) negative = text[i++] == u'-';
    double value = 0;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') value = value * 10 + (text[i++] - u'0');
    if (i < text.size() && text[i] == u'.') {
        double scale = 0.1;
        for (++i; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, scale /= 10)
            value += (text[i] - u'0') * scale;
    }
    return negative ? -value : value;
}

int16_t FindZoomPosition(const std::vector<std::u16string>& entries, std::u16string_view text) {
    const double v = LeadingNumber(text);
    // The cap keeps both the index and the returned count within int16_t.
    const size_t n = std::min<size_t>(entries.size(), 32767);
    // With "50%", "75%", "100%" the text "60" stops at 1; an equal "75" also gives 1.
    for (size_t i = 0; i < n; ++i)
        if (!(v > LeadingNumber(entries[i]))) return static_cast<int16_t>(i);
    return static_cast<int16_t>(n);
}

}  // namespace codrovan::ZoomCombo
