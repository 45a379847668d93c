/*
 * Feeds one number per line of code, its length or its indentation, into a CStats accumulator.
 * Each public function takes ownership of the accumulator and hands it back, so a caller can pass
 * the result on to gather several sources in one, or pass null to start afresh. Only the space
 * character counts as blank; a tab is text.
 */
#include "passes/naming/CodeStats.h"

#include "vbruntime/Text.h"

namespace codrovan::CodeStats {
namespace {

std::unique_ptr<CStats> OrNew(std::unique_ptr<CStats> stats) {
    return stats ? std::move(stats) : std::make_unique<CStats>();
}

// Trailing spaces never count, leading ones only without trimBothEnds: four spaces, "x = 1" and
// two spaces give 9, or 5 when trimmed. A blank line gives 0.
double LineLength(std::u16string_view line, bool trimBothEnds) {
    const size_t last = line.find_last_not_of(u' ');
    if (last == std::u16string_view::npos) return 0;
    const size_t first = trimBothEnds ? line.find_first_not_of(u' ') : 0;
    return static_cast<double>(last + 1 - first);
}

// A blank line adds no value, unlike in the lengths, where it adds a 0.
void AddIndentation(std::u16string_view line, CStats& stats) {
    const size_t indent = line.find_first_not_of(u' ');
    if (indent != std::u16string_view::npos) stats.AddValue(static_cast<double>(indent));
}

template <typename Line>
std::unique_ptr<CStats> Lengths(std::span<const Line> lines, std::unique_ptr<CStats> stats,
                                bool trimBothEnds) {
    stats = OrNew(std::move(stats));
    for (const Line& line : lines) stats->AddValue(LineLength(line, trimBothEnds));
    return stats;
}

}  // namespace

std::unique_ptr<CStats> LineLengths(std::span<const std::u16string> lines, std::unique_ptr<CStats> stats,
                                    bool trimBothEnds) {
    return Lengths(lines, std::move(stats), trimBothEnds);
}

std::unique_ptr<CStats> LineLengths(std::span<const std::u16string_view> lines, std::unique_ptr<CStats> stats,
                                    bool trimBothEnds) {
    return Lengths(lines, std::move(stats), trimBothEnds);
}

std::unique_ptr<CStats> Indentations(std::span<const std::u16string_view> lines,
                                     std::unique_ptr<CStats> stats) {
    stats = OrNew(std::move(stats));
    for (std::u16string_view line : lines) AddIndentation(line, *stats);
    return stats;
}

std::unique_ptr<CStats> Indentations(std::u16string_view text, std::unique_ptr<CStats> stats) {
    stats = OrNew(std::move(stats));
    size_t start = 0;
    // The piece after the last line break is handled before the loop ends, so an unterminated last
    // line counts. After a final break that piece is empty and adds nothing.
    while (true) {
        const size_t end = Text::FindCrLf(text, start);
        const std::u16string_view line =
            text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        AddIndentation(line, *stats);
        if (end == std::u16string_view::npos) break;
        start = end + 2;
    }
    return stats;
}

}  // namespace codrovan::CodeStats
