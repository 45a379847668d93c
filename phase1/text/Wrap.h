#pragma once
// Breaks over-long lines of Basic source into several physical lines when code is rewritten:
// code lines with the continuation mark " _" at blanks outside string literals, or by splitting a
// string literal into two joined by "&"; comments as a block of comment lines with an even right
// edge.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::Wrap {

// True when at least one line was broken; text then holds the wrapped lines joined by CR LF.
bool WrapCodeLine(std::u16string& text, int vbVersion, int32_t width);
// Rewraps one comment line to at most width characters per line, choosing between two widths
// for a more even right edge. False (text unchanged) when it already fits.
bool WrapComment(std::u16string& text, int32_t width);
bool WrapCommentLines(std::u16string& text, int32_t width);
// One break at or near pos when pos lies in a string literal: done receives the finished line,
// text keeps the rest.
bool BreakInString(std::u16string& text, std::u16string& done, int32_t minPos, int32_t pos, int32_t indent);
// Population standard deviation of the lengths of the CR LF-separated lines.
double GetLineLengthDeviation(std::u16string_view text);
// The text from the last CR LF on (that CR LF included); the whole text when it has none.
std::u16string_view GetLastLine(std::u16string_view text);

}  // namespace codrovan::Wrap
