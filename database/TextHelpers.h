#pragma once
// Small text helpers the database modules share, on top of the common library's case folding
// and file-name functions.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Filename.h"
#include "platform/CaseFold.h"

namespace codrovan::dbtext {

inline char16_t LowerChar(char16_t c) {
    return CaseFold::Lower(c);
}
inline std::u16string Lower(std::u16string_view text) {
    return CaseFold::LowerText(text);
}
inline int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    return CaseFold::CompareNoCase(a, b);
}

inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (CaseFold::Lower(a[i]) != CaseFold::Lower(b[i])) return false;
    return true;
}

inline char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

inline std::u16string UpperAscii(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = UpperAscii(c);
    return out;
}

inline bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// The last part of a path, its folder (without trailing separator), extension and base name.
inline std::u16string FileNamePart(std::u16string_view path) {
    return Filename::GetName(path);
}
inline std::u16string FolderPart(std::u16string_view path) {
    return Filename::GetDirectory(path);
}
inline std::u16string ExtensionPart(std::u16string_view path) {
    return Filename::GetExtension(path);
}
inline std::u16string BaseNamePart(std::u16string_view path) {
    return Filename::GetBaseName(path);
}

inline std::u16string Trim(std::u16string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t')) ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t')) --e;
    return std::u16string(text.substr(b, e - b));
}

inline bool StartsWithNoCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

inline std::u16string Number(int64_t value) {
    std::string s = std::to_string(value);
    return std::u16string(s.begin(), s.end());
}

// End of the parenthesised group that opens at text[open] (the position after its ")"), string
// literals skipped; text.size() when it does not close.
inline size_t GroupEnd(std::u16string_view text, size_t open) {
    int depth = 0;
    bool inString = false;
    for (size_t i = open; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u'"') inString = !inString;
        if (inString) continue;
        if (c == u'(')
            ++depth;
        else if (c == u')' && --depth == 0)
            return i + 1;
    }
    return text.size();
}

// The text after its leading parenthesised groups (leading blanks before each group skipped).
inline std::u16string_view SkipLeadingParentheses(std::u16string_view text) {
    for (;;) {
        size_t i = 0;
        while (i < text.size() && text[i] == u' ') ++i;
        if (i >= text.size() || text[i] != u'(') return text;
        text = text.substr(GroupEnd(text, i));
    }
}

// The first parenthesised group of rest, parentheses kept; the group is removed from rest
// (the text before it stays). Empty when there is none.
inline std::u16string TakeParenthesizedPart(std::u16string& rest) {
    size_t open = rest.find(u'(');
    if (open == std::u16string::npos) return {};
    size_t end = GroupEnd(rest, open);
    std::u16string group = rest.substr(open, end - open);
    rest.erase(open, end - open);
    return group;
}

// The bounds text of an array declarator, as written: "()", "(1 To 10)", "(,)".
inline bool IsArrayBounds(std::u16string_view bounds) {
    return bounds.size() >= 2 && bounds.front() == u'(' && bounds.back() == u')';
}

// Walks text from index `from`, stepping over string literals and (), [] and {} groups, and asks
// stop(i) at every other character, an unmatched closing bracket included; returns the first
// index stop accepts, npos when none.
template <class Stop>
size_t ScanTopLevel(std::u16string_view text, size_t from, Stop stop) {
    int depth = 0;
    bool inString = false;
    for (size_t i = from; i < text.size(); ++i) {
        char16_t c = text[i];
        if (inString) {
            if (c == u'"') inString = false;
            continue;
        }
        if (c == u'"') {
            inString = true;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if ((c == u')' || c == u']' || c == u'}') && depth > 0) {
            --depth;
        } else if (depth == 0 && stop(i)) {
            return i;
        }
    }
    return std::u16string_view::npos;
}

}  // namespace codrovan::dbtext
