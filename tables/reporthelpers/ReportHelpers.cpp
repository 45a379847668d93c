/*
 * Builds small pieces of report text and prints two kinds of section to a ReportSink. The label,
 * alignment and bar functions return strings and keep no state, so they can be called in any
 * order. The two printing functions assemble whole lines before handing them to the sink.
 */
#include "tables/reporthelpers/ReportHelpers.h"

#include <algorithm>
#include <cmath>

#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {

std::u16string ListMarker() {
    return u"> ";
}

std::u16string InboundListMarker() {
    return Symbols::EnDash() + u" ";
}

std::u16string WholePercent(double fraction) {
    return VBBuiltins::Format(fraction, u"0%");
}

std::u16string ShortNumberLabel(int32_t number) {
    if (number <= 0) return {};
    if (number <= 9) return std::u16string(1, static_cast<char16_t>(u'0' + number));
    // The offsets join the ranges: 10 + 55 is 65, "A", and 36 + 61 in the next line is 97, "a".
    if (number <= 35) return std::u16string(1, static_cast<char16_t>(number + 55));
    if (number <= 61) return std::u16string(1, static_cast<char16_t>(number + 61));
    // Numbers past the last UTF-16 unit have no one-character label.
    if (number > 0xFFFF - 130) return {};
    return std::u16string(1, static_cast<char16_t>(number + 130));
}

std::u16string FormatRightAligned(std::u16string_view text, uint8_t width) {
    // Also protects the subtraction below, which is unsigned and would wrap around for a text
    // longer than the field.
    if (text.size() >= width) return std::u16string(text);
    return std::u16string(width - text.size(), u' ') + std::u16string(text);
}

std::u16string FormatRightAligned(int64_t value, uint8_t width) {
    return FormatRightAligned(FromUtf8(std::to_string(value)), width);
}

std::u16string FormatRightAligned(double value, uint8_t width, std::u16string_view format) {
    return FormatRightAligned(VBBuiltins::Format(value, format), width);
}

std::u16string FormatRange(std::u16string_view from, std::u16string_view to) {
    if (to == from) return std::u16string(from);
    std::u16string range(from);
    range += Symbols::EnDash();
    range += to;
    return range;
}

std::u16string ValueBar(const CStats& stats, int32_t index, int32_t width) {
    const double max = std::nearbyint(stats.Max());
    // A maximum such as 0.4 has been rounded to 0 by now; leaving here avoids a division by zero.
    if (max <= 0) return {};
    const double value = std::nearbyint(stats.ValueAtIndex(index));
    // The ratio is single precision and the star count rounds half up (not to even): the largest
    // value always gets the full width.
    const float ratio = static_cast<float>(value / max);
    // With a maximum of 8, a value of 3 and a width of 20 this is 0.375 * 20 + 0.5 = 8, so eight
    // stars.
    const double stars = std::floor(static_cast<double>(ratio) * width + 0.5);
    if (stars <= 0) return {};
    return std::u16string(static_cast<size_t>(stars), u'*');
}

std::u16string StarBar(double ratio, int32_t width) {
    const double stars = std::floor(ratio * width + 0.5);
    // Written as a negation so that NaN also gives an empty bar instead of reaching the cast. A
    // ratio above 1 gives more than `width` stars.
    if (!(stars > 0)) return {};
    return std::u16string(static_cast<size_t>(stars), u'*');
}

void PrintIndentedBlock(ReportSink& out, std::u16string_view text) {
    std::u16string block(text);
    for (char16_t& c : block)
        if (c == u'\t') c = u' ';
    // A text of nothing but blanks has no such position; the minimum then yields its size.
    const size_t base = std::min(block.find_first_not_of(u' '), block.size());
    size_t start = 0;
    while (start < block.size()) {
        size_t end = block.find(u"\r\n", start);
        const size_t next = end == std::u16string::npos ? block.size() : end + 2;
        if (end == std::u16string::npos) end = block.size();
        std::u16string_view line(block.data() + start, end - start);
        // Moves on before the test for a blank line, whose continue would otherwise repeat the
        // same line forever.
        start = next;
        const size_t last = line.find_last_not_of(u' ');
        if (last == std::u16string_view::npos) continue;
        line = line.substr(0, last + 1);
        const size_t indent = line.find_first_not_of(u' ');
        // With a base of 2, a line indented by 4 keeps two blanks, and one indented by 1 loses
        // just that one.
        line.remove_prefix(indent > base ? base : indent);
        out.PrintLine(line);
    }
}

void ReportCharacterUse(ReportSink& out, const CharacterFlags& flags) {
    out.Bold(true);
    out.PrintLine(u"ASCII");
    out.Bold(false);
    for (size_t block = 0; block < 128; block += 32) {
        std::u16string line;
        for (size_t code = block; code < block + 32; ++code)
            if (flags[code]) line += static_cast<char16_t>(code);
        if (!line.empty()) out.PrintLine(line);
    }
    out.Bold(true);
    out.PrintLine(u"Non-ASCII");
    out.Bold(false);
    std::u16string line;
    for (size_t code = 128; code < flags.size(); ++code) {
        if (!flags[code]) continue;
        line += static_cast<char16_t>(code);
        if (line.size() == 64) {
            out.PrintLine(line);
            line.clear();
        }
    }
    // Writes the rest: 130 characters give lines of 64, 64 and 2. After an exact multiple of 64
    // nothing is left, and no empty line is printed.
    if (!line.empty()) out.PrintLine(line);
}

}  // namespace codrovan::Report
