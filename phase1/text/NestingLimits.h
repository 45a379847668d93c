#pragma once
// How deep code may nest before a line is refused. Real code stays far below these depths; damaged
// or generated code that goes beyond them made the passes over a line cost the square or cube of
// its length (every bracket searched for its closer again, every name qualified again), so such a
// line is an error of the line, as VB answers it: "Expression too complex".
#include <cstdint>
#include <string_view>

namespace codrovan::NestingLimits {

// Brackets "(" nested in one logical line, outside string literals.
inline constexpr int32_t kMaxParentheses = 256;
// Type and namespace blocks nested in one file.
inline constexpr int32_t kMaxBlocks = 4096;

// The scan of CheckParentheses, for lines long enough to hold that many brackets.
void CheckLongLineParentheses(std::u16string_view code, const char* source);

// Throws VBError 16 "Expression too complex" (with `source`) when the code's parentheses nest
// deeper than kMaxParentheses. One pass over the line. Inline: every code line passes here, and
// a line no longer than the limit cannot nest deeper than it.
inline void CheckParentheses(std::u16string_view code, const char* source) {
    if (code.size() > static_cast<size_t>(kMaxParentheses)) CheckLongLineParentheses(code, source);
}

// Throws VBError 16 "Expression too complex: blocks nested too deeply" when a block at `depth`
// would open beyond kMaxBlocks.
void CheckBlockDepth(int32_t depth, const char* source);

}  // namespace codrovan::NestingLimits
