#pragma once
// What one reading of a file's logical lines in the parsers' form (LogicalLineMode::JoinTrimmed)
// tells the next reading of the same text and version, one byte a line: the VB.NET reader's line
// loop records them, and the phase-2 walk reads the file's lines again with them, without asking
// every line whether it goes on, and without seeking again the comment the first reading found.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::LineFacts {

// Nothing is known of the line: it is read in full.
constexpr uint8_t kNone = 0;

// The fact of a logical line of physicalLines physical lines whose comment begins at commentStart
// of the trimmed line (0 none, -1 not sought). Only a line of one physical line has a fact.
constexpr uint8_t Of(int32_t physicalLines, int32_t commentStart) {
    if (physicalLines != 1) return kNone;
    if (commentStart < 0 || commentStart > 253) return 1;
    return static_cast<uint8_t>(commentStart + 2);
}

// VBParseShared::ReadLogicalLine(pos, text, line, vbVersion, LogicalLineMode::JoinTrimmed) for a
// line of which a reading of the same text and version recorded fact: the same line, pos and
// answer. commentStart is where the comment of the trimmed line begins (0 none), -1 when the fact
// does not tell.
int32_t ReadLine(uint8_t fact, int32_t& pos, std::u16string_view text, std::u16string& line, int vbVersion,
                 int32_t& commentStart);

}  // namespace codrovan::LineFacts
