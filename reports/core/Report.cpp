/*
 * Turns values and flags into short report text. The two bar functions return a row of stars whose
 * length is a share of the given width, or an empty string when no star is due. The character
 * report writes directly to the sink it receives, and nothing is kept between calls.
 */
#include "reports/core/Report.h"

#include <cmath>

#include "common/ReportSink.h"
#include "common/Symbols.h"
#include "metrics/core/CStats.h"

namespace codrovan::Report {

std::u16string FormatRange(std::u16string_view from, std::u16string_view to) {
    if (to == from) return std::u16string(from);
    std::u16string range(from);
    range += Symbols::EnDash();
    range += to;
    return range;
}

std::u16string ValueBar(const CStats& stats, int32_t index, int32_t width) {
    const double max = std::nearbyint(stats.Max());
    // Also prevents a division by zero; a maximum of 0.4 has already been rounded to 0 here.
    if (max <= 0) return {};
    const double value = std::nearbyint(stats.ValueAtIndex(index));
    // The ratio is single precision and the star count rounds half up (not to even): the largest
    // value always gets the full width.
    const float ratio = static_cast<float>(value / max);
    // For value 1, maximum 8 and width 20 the product is 2.5, which gives 3 stars; rounding to
    // even would give 2.
    const double stars = std::floor(static_cast<double>(ratio) * width + 0.5);
    if (stars <= 0) return {};
    return std::u16string(static_cast<size_t>(stars), u'*');
}

std::u16string StarBar(double ratio, int32_t width) {
    const double stars = std::floor(ratio * width + 0.5);
    // Written as a negation so that NaN, which fails every comparison, also ends here before the
    // cast.
    if (!(stars > 0)) return {};
    return std::u16string(static_cast<size_t>(stars), u'*');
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
        // Counts characters found, not codes passed, so only the last line can be shorter.
        if (line.size() == 64) {
            out.PrintLine(line);
            line.clear();
        }
    }
    if (!line.empty()) out.PrintLine(line);
}

}  // namespace codrovan::Report
