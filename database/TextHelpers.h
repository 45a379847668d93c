#pragma once
// Small text and path helpers that the database modules share. They stand in for the common
// library's Filename and Text modules until those are available here.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::dbtext {

// Lower case of one UTF-16 unit for ASCII, Latin-1, Greek and Cyrillic letters: the letters
// whose case file systems and VB names fold in practice.
inline char16_t LowerChar(char16_t c) {
    if (c < 0x80) return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return char16_t(c + 32);
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return char16_t(c + 32);
    if (c >= 0x410 && c <= 0x42F) return char16_t(c + 32);
    if (c >= 0x400 && c <= 0x40F) return char16_t(c + 80);
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A pairs: even upper / odd lower, shifted by one between 0x139 and 0x148
        // and between 0x179 and 0x17E.
        bool oddUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddUpper ? (c % 2 == 1) : (c % 2 == 0)) return char16_t(c + 1);
    }
    return c;
}

inline std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = LowerChar(c);
    return out;
}

inline char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

inline std::u16string UpperAscii(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out) c = UpperAscii(c);
    return out;
}

inline bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerChar(a[i]) != LowerChar(b[i])) return false;
    return true;
}

// Three-way compare without regard to case.
inline int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = LowerChar(a[i]), y = LowerChar(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool IsSeparator(char16_t c) {
    return c == u'/' || c == u'\\';
}

// The last part of a path (after the last / or \).
inline std::u16string_view FileNamePart(std::u16string_view path) {
    size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) --i;
    return path.substr(i);
}

// The folder part of a path without its trailing separator; empty when there is none.
inline std::u16string_view FolderPart(std::u16string_view path) {
    size_t i = path.size();
    while (i > 0 && !IsSeparator(path[i - 1])) --i;
    if (i == 0) return {};
    return path.substr(0, i - 1);
}

// The extension of the last part without its dot; empty when there is none.
inline std::u16string_view ExtensionPart(std::u16string_view path) {
    std::u16string_view name = FileNamePart(path);
    size_t dot = name.rfind(u'.');
    if (dot == std::u16string_view::npos) return {};
    return name.substr(dot + 1);
}

// The last part without its extension.
inline std::u16string_view BaseNamePart(std::u16string_view path) {
    std::u16string_view name = FileNamePart(path);
    size_t dot = name.rfind(u'.');
    return dot == std::u16string_view::npos ? name : name.substr(0, dot);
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

}  // namespace codrovan::dbtext
