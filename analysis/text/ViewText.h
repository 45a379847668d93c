#pragma once
// Small helpers over std::u16string_view shared by the source-text routines. Positions are
// 1-based as in the routines that use them; 0 means "not found".
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/CaseFold.h"

namespace codrovan::ViewText {

inline constexpr char16_t kBlank = u' ';
inline constexpr std::u16string_view kCrLf = u"\r\n";

inline std::u16string_view LTrim(std::u16string_view t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == kBlank) ++i;
    return t.substr(i);
}
inline std::u16string_view RTrim(std::u16string_view t) {
    std::size_t n = t.size();
    while (n > 0 && t[n - 1] == kBlank) --n;
    return t.substr(0, n);
}
inline std::u16string_view Trim(std::u16string_view t) {
    return RTrim(LTrim(t));
}

// Characters at 1-based positions; 0 outside the text.
inline char16_t At(std::u16string_view t, int pos) {
    return (pos >= 1 && static_cast<std::size_t>(pos) <= t.size()) ? t[pos - 1] : char16_t(0);
}
inline int Len(std::u16string_view t) {
    return static_cast<int>(t.size());
}

// Text from a 1-based position to the end (empty beyond it).
inline std::u16string_view From(std::u16string_view t, int pos) {
    if (pos < 1) pos = 1;
    if (static_cast<std::size_t>(pos) > t.size()) return {};
    return t.substr(pos - 1);
}
// The first n characters (all when n is larger, none when n <= 0).
inline std::u16string_view Left(std::u16string_view t, int n) {
    if (n <= 0) return {};
    return t.substr(0, static_cast<std::size_t>(n) < t.size() ? n : t.size());
}
// Characters from position a to position b inclusive.
inline std::u16string_view Mid(std::u16string_view t, int a, int b) {
    if (a < 1) a = 1;
    if (b > Len(t)) b = Len(t);
    if (b < a) return {};
    return t.substr(a - 1, b - a + 1);
}

// First occurrence of what at or after the 1-based start; 0 when none.
inline int Find(std::u16string_view t, std::u16string_view what, int start = 1) {
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start - 1) > t.size()) return 0;
    auto p = t.find(what, start - 1);
    return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}
inline int Find(std::u16string_view t, char16_t c, int start = 1) {
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start - 1) >= t.size()) return 0;
    auto p = t.find(c, start - 1);
    return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}
// Last occurrence that begins at or before the 1-based position; 0 when none.
inline int FindRev(std::u16string_view t, std::u16string_view what, int atOrBefore) {
    if (atOrBefore < 1 || what.size() > t.size()) return 0;
    auto p = t.rfind(what, static_cast<std::size_t>(atOrBefore - 1));
    return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}
inline int FindRev(std::u16string_view t, char16_t c, int atOrBefore) {
    if (atOrBefore < 1 || t.empty()) return 0;
    auto p = t.rfind(c, static_cast<std::size_t>(atOrBefore - 1));
    return p == std::u16string_view::npos ? 0 : static_cast<int>(p) + 1;
}

inline bool StartsWith(std::u16string_view t, std::u16string_view p) {
    return t.substr(0, p.size()) == p;
}
inline bool EndsWith(std::u16string_view t, std::u16string_view s) {
    return t.size() >= s.size() && t.substr(t.size() - s.size()) == s;
}

inline void LowerInto(std::u16string_view t, std::u16string& out) {
    out.resize(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) out[i] = CaseFold::Lower(t[i]);
}
inline std::u16string Lower(std::u16string_view t) {
    std::u16string out;
    LowerInto(t, out);
    return out;
}
// Case-insensitive comparison of a text with a lower-case ASCII word.
inline bool EqualsLower(std::u16string_view t, std::u16string_view lowerWord) {
    if (t.size() != lowerWord.size()) return false;
    for (std::size_t i = 0; i < t.size(); ++i)
        if (CaseFold::Lower(t[i]) != lowerWord[i]) return false;
    return true;
}
inline bool StartsWithLower(std::u16string_view t, std::u16string_view lowerWord) {
    return t.size() >= lowerWord.size() && EqualsLower(t.substr(0, lowerWord.size()), lowerWord);
}

inline bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
inline bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace codrovan::ViewText
