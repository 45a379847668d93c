/*
 * Cuts lines off the front of a text and leaves the rest in it. The line takers share one order of
 * preference: a CR LF within the width, the whole text if it fits, a blank, punctuation, and last
 * a hard cut at the width. With noForce the hard cut is replaced by an empty result that leaves
 * the text unchanged. A loop that runs until the text is empty therefore needs a width of at least
 * 1 and noForce off.
 */
#include "vbruntime/TextCode.h"

#include <algorithm>
#include <cmath>

namespace codrovan::TextCode {
namespace {

// Characters after which a line may end.
bool EndsAfter(char16_t c) {
    switch (c) {
        case u'!':
        case u')':
        case u',':
        case u';':
        case u'?':
        case u']':
        case u'_':
        case u'}':
            return true;
        default:
            return false;
    }
}

// ASCII punctuation and control characters, the at sign excepted.
bool IsBreakCharacter(char16_t c) {
    return c <= 47 || (c >= 58 && c <= 63) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// The line is the first `length` characters; the rest starts `skip` characters after them.
std::u16string Cut(std::u16string& text, size_t length, size_t skip) {
    std::u16string line = text.substr(0, length);
    text.erase(0, std::min(text.size(), length + skip));
    return line;
}

}  // namespace

std::u16string TakeLine(std::u16string& text, int32_t width, bool noForce) {
    const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
    const size_t length = text.size();
    // Positions below are 1-based, as the rules count them.
    const size_t crlf = text.find(u"\r\n");
    // The CR may stand one place behind the width, because the break itself is not part of the
    // line.
    if (crlf != std::u16string::npos && crlf + 1 <= w + 1) return Cut(text, crlf, 2);
    if (length <= w) {
        std::u16string line = std::move(text);
        text.clear();
        return line;
    }
    // In texts of more than 8 characters the searches stay clear of the last four, so that they
    // leave no tiny rest: with 12 characters and width 10 they start at 8 instead of 11. The hard
    // cut ignores this.
    const size_t tail = length > 8 ? 4 : 0;
    const size_t start = std::min(w + 1, length - tail);
    // A forced cut skips position 1, where a blank would give an empty line.
    const size_t lowest = noForce ? 1 : 2;
    for (size_t p = start; p >= lowest && p >= 1; --p) {
        if (text[p - 1] == u' ') return Cut(text, p - 1, 1);
    }
    for (size_t p = start; p >= lowest && p >= 1; --p) {
        const char16_t c = text[p - 1];
        if (!IsBreakCharacter(c) || c == u'"' || c == u'\'') continue;
        // These marks stay on the line, so they must lie within the width. Other punctuation opens
        // the rest and may stand at w + 1: "abcd(ef" at width 4 gives "abcd" and leaves "(ef".
        if (EndsAfter(c)) {
            if (p <= w) return Cut(text, p, 0);
            continue;
        }
        if (p > 1) return Cut(text, p - 1, 0);
    }
    if (noForce) return {};
    return Cut(text, w, 0);
}

// Returns the length of the line to cut, or 0 when there is no break. The scan covers one position
// beyond toPos, since a break before the punctuation there still gives a line of toPos characters.
int32_t FindBreak(std::u16string_view text, int32_t fromPos, int32_t toPos, bool backward) {
    const auto length = static_cast<int32_t>(text.size());
    const int32_t first = std::max(fromPos, 1), last = std::min(toPos + 1, length);
    if (first > last) return 0;
    // A colon is the last resort: its place is only remembered, a later colon in the scan replaces
    // it, and a break at other punctuation wins over it. Scanning "ab::cd" backward from the end
    // leaves 2.
    int32_t colon = 0;
    for (int32_t i = 0; i <= last - first; ++i) {
        const int32_t p = backward ? last - i : first + i;
        const char16_t c = text[static_cast<size_t>(p) - 1];
        if (!IsBreakCharacter(c)) continue;
        if (EndsAfter(c)) {
            if (p <= toPos) return p;
            continue;
        }
        if (c == u'"' || c == u'\'' || c == u'`') continue;
        if (c == u':') {
            // "::" is one name separator: the line may end before it, not between its colons.
            colon = p < length && text[static_cast<size_t>(p)] == u':' ? p - 1 : p;
            continue;
        }
        if (p - 1 >= fromPos) return p - 1;
    }
    return colon;
}

std::u16string TakeBalancedLine(std::u16string& text, int32_t width, bool noForce) {
    const size_t w = width < 0 ? 0 : static_cast<size_t>(width);
    const size_t crlf = text.find(u"\r\n");
    if (crlf != std::u16string::npos && crlf + 1 <= w + 1) return Cut(text, crlf, 2);
    const size_t length = text.size();
    if (length <= w) {
        std::u16string line = std::move(text);
        text.clear();
        return line;
    }
    // Up to one and a half widths, the text is cut near its middle to give two lines of similar
    // length: 24 characters at width 20 aim at 12. A longer text is searched back from the width,
    // to fill the line.
    const bool balanced = w > 0 && static_cast<double>(length) / static_cast<double>(w) <= 1.5;
    const auto middle = static_cast<size_t>(std::floor(static_cast<double>(length) / 2 + 0.5));
    // Keeps the line from becoming very short: at width 30 the search stops at position 11, so a
    // cut at a blank leaves at least 10 characters.
    const size_t lowest = std::max<size_t>(2, w / 3 + 1);
    // Of two candidates the one nearer to the middle, the later one on a tie; 0 is none.
    auto nearer = [&](size_t before, size_t after) {
        if (before == 0) return after;
        if (after == 0) return before;
        // before is at most middle and after at least middle, so these unsigned differences cannot
        // wrap.
        return middle - before < after - middle ? before : after;
    };
    size_t blank = 0;
    if (balanced) {
        size_t before = 0, after = 0;
        for (size_t p = std::min(middle, length); p >= lowest; --p)
            if (text[p - 1] == u' ') {
                before = p;
                break;
            }
        // Goes up to w + 1, as the blank is dropped and a full line may precede it.
        for (size_t p = middle + 1; p <= std::min(w + 1, length); ++p)
            if (text[p - 1] == u' ') {
                after = p;
                break;
            }
        blank = nearer(before, after);
    } else {
        for (size_t p = std::min(w, length); p >= lowest; --p)
            if (text[p - 1] == u' ') {
                blank = p;
                break;
            }
    }
    if (blank > 0) return Cut(text, blank - 1, 1);
    size_t at = 0;
    if (balanced) {
        const auto m = static_cast<int32_t>(middle);
        const auto before = static_cast<size_t>(FindBreak(text, static_cast<int32_t>(lowest), m - 1, true));
        const auto after = static_cast<size_t>(FindBreak(text, m + 1, static_cast<int32_t>(w), false));
        at = nearer(before, after);
    } else {
        at =
            static_cast<size_t>(FindBreak(text, static_cast<int32_t>(lowest), static_cast<int32_t>(w), true));
    }
    if (at > 0) return Cut(text, at, 0);
    if (noForce) return {};
    return Cut(text, w, 0);
}

// Compares lengths to learn whether the cut already dropped a separator; if not, one CR LF or
// blank at the start of the rest goes too. "abcd ef" at width 4 is cut before the blank, and the
// rest becomes "ef" instead of " ef".
std::u16string SplitOffHead(std::u16string& text, int32_t width, bool noForce) {
    const size_t before = text.size();
    std::u16string head = TakeBalancedLine(text, width, noForce);
    // A cut at a blank or CR LF dropped it already; after punctuation or at the width it follows.
    if (head.empty() || head.size() + text.size() != before) return head;
    if (text.starts_with(u"\r\n"))
        text.erase(0, 2);
    else if (text.starts_with(u' '))
        text.erase(0, 1);
    return head;
}

std::u16string TrimLeadingWhitespace(std::u16string_view text) {
    size_t p = 0;
    while (p < text.size() && text[p] == u' ') ++p;
    while (p < text.size() && (text[p] == u'\t' || text[p] == u'\n' || text[p] == u'\r')) {
        ++p;
        while (p < text.size() && text[p] == u' ') ++p;
    }
    return std::u16string(text.substr(p));
}

// Works with 1-based positions and returns a view into the text. For "ab\r\ncd", start 1 gives
// "ab" and nextStart 5, then "cd" and 7. A nextStart beyond the length means that no line follows,
// also after a final CR LF.
std::u16string_view LineAt(std::u16string_view text, int32_t start, int32_t& nextStart) {
    const size_t from = std::min(text.size(), static_cast<size_t>(std::max(start, 1) - 1));
    const size_t brk = text.find(u"\r\n", from);
    if (brk == std::u16string_view::npos) {
        nextStart = static_cast<int32_t>(text.size()) + 1;
        return text.substr(from);
    }
    nextStart = static_cast<int32_t>(brk) + 3;
    return text.substr(from, brk - from);
}

// Drops blank lines and ends each line it keeps with CR LF, the last one included: "\ta\tb
// \r\n\r\nc" becomes "a b\r\nc\r\n".
std::u16string TrimLines(std::u16string_view text) {
    std::u16string result;
    result.reserve(text.size());
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u"\r\n", start);
        if (end == std::u16string_view::npos) end = text.size();
        size_t first = start, last = end;
        auto blank = [](char16_t c) { return c == u' ' || c == u'\t'; };
        while (first < last && blank(text[first])) ++first;
        while (last > first && blank(text[last - 1])) --last;
        if (first < last) {
            for (size_t i = first; i < last; ++i) result += text[i] == u'\t' ? u' ' : text[i];
            result += u"\r\n";
        }
        // Without a further CR LF, end is the text's size, so this step passes it and ends the
        // loop.
        start = end + 2;
    }
    return result;
}

}  // namespace codrovan::TextCode
