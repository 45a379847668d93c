#include "naming/CodeStats.h"

#include "common/Text.h"

namespace codrovan::CodeStats {
namespace {

std::unique_ptr<CStats> OrNew(std::unique_ptr<CStats> stats) {
    return stats ? std::move(stats) : std::make_unique<CStats>();
}

}  // namespace

std::unique_ptr<CStats> LineLengths(std::span<const std::u16string> lines, std::unique_ptr<CStats> stats,
                                    bool trimBothEnds) {
    stats = OrNew(std::move(stats));
    for (const std::u16string& line : lines) {
        const size_t last = line.find_last_not_of(u' ');
        if (last == std::u16string::npos) {
            stats->AddValue(0);
            continue;
        }
        const size_t first = trimBothEnds ? line.find_first_not_of(u' ') : 0;
        stats->AddValue(static_cast<double>(last + 1 - first));
    }
    return stats;
}

std::unique_ptr<CStats> Indentations(std::u16string_view text, std::unique_ptr<CStats> stats) {
    stats = OrNew(std::move(stats));
    size_t start = 0;
    while (true) {
        const size_t end = Text::FindCrLf(text, start);
        const std::u16string_view line =
            text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        const size_t indent = line.find_first_not_of(u' ');
        if (indent != std::u16string_view::npos) stats->AddValue(static_cast<double>(indent));
        if (end == std::u16string_view::npos) break;
        start = end + 2;
    }
    return stats;
}

}  // namespace codrovan::CodeStats
