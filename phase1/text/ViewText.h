#pragma once
// Position helpers over std::u16string_view for the source-text routines, which count from 1 as
// the language does: 0 means "not found". Trimming, letter case and scanning are the common
// toolkit's (vbruntime/TextView.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/LineEnd.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::ViewText {

inline constexpr char16_t kBlank = u' ';
using ::codrovan::kCrLf;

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
// Single units (a "<", a quote, a parenthesis) are sought in nearly every line: sixteen units are
// tested at a time.
inline int Find(std::u16string_view t, char16_t c, int start = 1) {
    if (start < 1) start = 1;
    if (static_cast<std::size_t>(start - 1) >= t.size()) return 0;
    auto p = UnitSearch::FindUnit(t, static_cast<std::size_t>(start - 1), c);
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

}  // namespace codrovan::ViewText
