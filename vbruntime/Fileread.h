#pragma once
// Reading text files whole and walking their lines. Lines end at CR LF only.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::Fileread {

// The line of `text` that starts at the 1-based `position`, up to (not including) the next
// CR LF or the end of the text. `position` moves past that CR LF, or becomes 0 when no CR LF
// follows (an empty text gives one empty line). A position of 0 or past the end gives an empty
// line and 0.
std::u16string ReadLine(int32_t& position, std::u16string_view text);
// The same without copying: a view into `text`.
std::u16string_view ReadLineView(int32_t& position, std::u16string_view text);

// The whole text of a file decoded by its byte-order mark (the mark removed), else by the
// system ANSI code page; empty when the file is missing, empty or unreadable.
std::u16string ReadTextFile(std::u16string_view path);

// The n-th line counted from `position` (1 = the line at the position), with `position` moved
// past it as ReadLine does. When the text ends before the n-th line: an empty text, and `count`
// receives the number of lines found; otherwise `count` receives n.
std::u16string SkipToLine(int32_t& position, std::u16string_view text, int32_t n, int32_t& count);

}  // namespace codrovan::Fileread
