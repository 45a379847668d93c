#pragma once
// The logical lines of a text as the full reading gives them (the parsers' form), for the tests of
// the readings that must give the same lines: with the facts of a first reading, or in parts.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/text/LineFacts.h"
#include "phase1/text/VBParseShared.h"
#include "vbruntime/TextView.h"

namespace codrovan::testing {

struct ReadLine {
    int32_t pos = 0;
    int32_t physical = 0;
    std::u16string line;
    friend bool operator==(const ReadLine&, const ReadLine&) = default;
};

// The lines of the text as the full reading gives them, and the fact of each.
inline std::vector<ReadLine> ReadAll(std::u16string_view text, int version, std::vector<uint8_t>& facts) {
    std::vector<ReadLine> lines;
    std::u16string line;
    int32_t pos = 1;
    while (pos != 0) {
        const int32_t physical =
            VBParseShared::ReadLogicalLine(pos, text, line, version, LogicalLineMode::JoinTrimmed);
        lines.push_back({pos, physical, line});
        const std::u16string_view trimmed = TextView::Trim(line);
        const bool directive = !trimmed.empty() && trimmed.front() == u'#';
        facts.push_back(
            LineFacts::Of(physical, directive ? -1 : VBParseShared::FindCommentStart(trimmed, version)));
    }
    return lines;
}

}  // namespace codrovan::testing
