/*
 * Runs ReadLogicalLine over a whole text once and records, for each logical line, its count of
 * physical lines, the position after it, its comment start and where its characters can be found
 * again. Those characters are a range of the text itself when they stand there unchanged, else a
 * range of Joined, and InJoined tells which of the two From and Size refer to.
 */
#include "phase1/text/LogicalLineCut.h"

#include <algorithm>
#include <string>

#include "phase1/text/VBParseShared.h"
#include "vbruntime/TextView.h"

namespace codrovan::VBParseShared {

std::optional<FileModule::PreparedLines> CutLogicalLines(std::u16string_view text, int vbVersion,
                                                         int32_t startPos) {
    try {
        FileModule::PreparedLines cut;
        cut.Version = vbVersion;
        cut.StartPos = startPos;
        cut.TextSize = text.size();
        std::u16string raw;
        int32_t pos = startPos;
        // ReadLogicalLine moves pos on; a pos of 0 or below ends the cut.
        while (pos > 0) {
            const size_t start = static_cast<size_t>(pos - 1);
            FileModule::PreparedLines::Line& line = cut.Lines.emplace_back();
            line.Physical = ReadLogicalLine(pos, text, raw, vbVersion, LogicalLineMode::JoinTrimmed);
            line.NextPos = pos;
            const std::u16string_view trimmed = TextView::Trim(raw);
            if (!trimmed.empty() && trimmed.front() != u'#')
                line.CommentStart = FindCommentStart(trimmed, vbVersion);
            // A line of one physical line is that line without its indentation: a piece of the
            // text, not copied. Any other line is kept joined.
            size_t at = std::min(start, text.size());
            while (at < text.size() && text[at] == u' ') ++at;
            line.Size = static_cast<uint32_t>(raw.size());
            if (text.substr(at, raw.size()) == raw) {
                line.From = static_cast<uint32_t>(at);
            } else {
                // Taken before the append, so it is the offset at which this line begins in
                // Joined.
                line.From = static_cast<uint32_t>(cut.Joined.size());
                line.InJoined = true;
                cut.Joined.append(raw);
            }
        }
        return cut;
    } catch (...) {
        return std::nullopt;
    }
}

}  // namespace codrovan::VBParseShared
