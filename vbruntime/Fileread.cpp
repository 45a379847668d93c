/*
 * Walks a text line by line through a 1-based position that the caller keeps between calls, with 0
 * as the sign that the text is used up.
 */
#include "vbruntime/Fileread.h"

#include "vbruntime/ExtFileread.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::Fileread {

std::u16string_view ReadLineView(int32_t& position, std::u16string_view text) {
    // One past the last unit is still a valid start: "ab" with a closing CR LF leaves position 5,
    // and the next call gives a last empty line.
    if (position <= 0 || static_cast<size_t>(position) > text.size() + 1) {
        position = 0;
        return {};
    }
    const size_t start = static_cast<size_t>(position) - 1;
    const size_t n = text.size();
    // Every line of every file is read here: carriage returns are sought sixteen units at a time.
    for (size_t i = UnitSearch::FindUnit(text, start, u'\r'); i != std::u16string_view::npos && i + 1 < n;
         i = UnitSearch::FindUnit(text, i + 1, u'\r')) {
        if (text[i + 1] == u'\n') {
            // i is the 0-based place of the CR, so the next line starts at i + 2, which is i + 3
            // counted from 1.
            position = static_cast<int32_t>(i + 3);
            return text.substr(start, i - start);
        }
    }
    position = 0;
    return text.substr(start);
}

std::u16string ReadLine(int32_t& position, std::u16string_view text) {
    return std::u16string(ReadLineView(position, text));
}

std::u16string ReadTextFile(std::u16string_view path) {
    return ExtFileread::ReadTextFile(path, 0, 0);
}

std::u16string SkipToLine(int32_t& position, std::u16string_view text, int32_t n, int32_t& count) {
    count = 0;
    if (n <= 0) return {};
    for (int32_t line = 1;; ++line) {
        // Tested before reading, because the last line already sets position to 0: with two lines
        // and n = 5, the third round stops with a count of 2.
        if (position == 0) {
            count = line - 1;
            return {};
        }
        std::u16string_view current = ReadLineView(position, text);
        if (line == n) {
            count = n;
            return std::u16string(current);
        }
    }
}

}  // namespace codrovan::Fileread
