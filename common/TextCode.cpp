#include "common/TextCode.h"

#include <algorithm>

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
    if (crlf != std::u16string::npos && crlf + 1 <= w + 1) return Cut(text, crlf, 2);
    if (length <= w) {
        std::u16string line = std::move(text);
        text.clear();
        return line;
    }
    const size_t tail = length > 8 ? 4 : 0;
    const size_t start = std::min(w + 1, length - tail);
    const size_t lowest = noForce ? 1 : 2;
    for (size_t p = start; p >= lowest && p >= 1; --p) {
        if (text[p - 1] == u' ') return Cut(text, p - 1, 1);
    }
    for (size_t p = start; p >= lowest && p >= 1; --p) {
        const char16_t c = text[p - 1];
        if (!IsBreakCharacter(c) || c == u'"' || c == u'\'') continue;
        if (EndsAfter(c)) {
            if (p <= w) return Cut(text, p, 0);
            continue;
        }
        if (p > 1) return Cut(text, p - 1, 0);
    }
    if (noForce) return {};
    return Cut(text, w, 0);
}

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
        start = end + 2;
    }
    return result;
}

}  // namespace codrovan::TextCode
