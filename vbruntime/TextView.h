#pragma once
// The one family of small text helpers over UTF-16 views that every folder above platform/ uses:
// trimming, letter case and comparisons without regard to it, whole numbers as text, and scanning
// code text with its string literals and bracket groups stepped over. Positions are 0-based and
// npos means "not found"; the source readers' routines that count from 1 sit on top of these.
//
// Blanks. The language's own Trim, LTrim and RTrim take off spaces only, and analysed code reaches
// the readers with its tabs already expanded, so Blanks::Space is the default. Texts read as typed
// (declarations in tables, project and settings files, lists) may still hold tabs; their readers
// pass Blanks::SpaceTab.
//
// Letter case. Lower, Upper and the NoCase comparisons follow platform/CaseFold (ASCII, Latin-1,
// Latin Extended-A, basic Greek and Cyrillic). The Ascii forms change A-Z and a-z only, for keys
// whose other characters must stay as they are.
//
// Code text. A string literal runs from a double quote to the next one that is not doubled; one
// that never closes runs to the end of the text. Which brackets nest is the caller's choice
// (Brackets), because the readers differ: a declarator nests (), [] and {}, an argument list
// only (), and in a type text "[...]" is a bracketed name whose brackets do not count.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CaseFold.h"

namespace codrovan::TextView {

inline constexpr size_t npos = std::u16string_view::npos;

// ---------------------------------------------------------------- characters

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}
constexpr bool IsHexDigit(char16_t c) {
    return IsDigit(c) || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}
// The value of a hexadecimal digit; -1 for any other character.
constexpr int HexDigitValue(char16_t c) {
    if (IsDigit(c)) return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return -1;
}
// One decimal digit or more and nothing else.
constexpr bool IsDigits(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text)
        if (!IsDigit(c)) return false;
    return true;
}
constexpr bool IsAsciiLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
// A unit a word of code may hold: an ASCII letter or digit, the underscore, or any unit beyond
// ASCII (the letters of other scripts, which names may hold).
constexpr bool IsWordChar(char16_t c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c > 0x7F;
}
// A blank, a tab or a line break character.
constexpr bool IsBlankOrBreak(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
// The white space of C's isspace: blank, tab, line feed, vertical tab, form feed, carriage return.
constexpr bool IsAsciiSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// ---------------------------------------------------------------- blanks

enum class Blanks { Space, SpaceTab };

constexpr bool IsBlank(char16_t c, Blanks blanks = Blanks::Space) {
    return c == u' ' || (c == u'\t' && blanks == Blanks::SpaceTab);
}

constexpr std::u16string_view LTrim(std::u16string_view text, Blanks blanks = Blanks::Space) {
    size_t b = 0;
    while (b < text.size() && IsBlank(text[b], blanks)) ++b;
    return text.substr(b);
}

constexpr std::u16string_view RTrim(std::u16string_view text, Blanks blanks = Blanks::Space) {
    size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1], blanks)) --e;
    return text.substr(0, e);
}

constexpr std::u16string_view Trim(std::u16string_view text, Blanks blanks = Blanks::Space) {
    return RTrim(LTrim(text, blanks), blanks);
}

inline void LTrimInPlace(std::u16string& text, Blanks blanks = Blanks::Space) {
    text.erase(0, text.size() - LTrim(text, blanks).size());
}
inline void RTrimInPlace(std::u16string& text, Blanks blanks = Blanks::Space) {
    text.resize(RTrim(text, blanks).size());
}

// The first index at or after `from` that holds no blank; text.size() when there is none.
constexpr size_t SkipBlanks(std::u16string_view text, size_t from, Blanks blanks = Blanks::Space) {
    while (from < text.size() && IsBlank(text[from], blanks)) ++from;
    return from;
}

// Empty or blanks only.
constexpr bool IsBlankText(std::u16string_view text, Blanks blanks = Blanks::Space) {
    return SkipBlanks(text, 0, blanks) == text.size();
}

// ---------------------------------------------------------------- letter case

constexpr char16_t LowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
constexpr char16_t UpperAscii(char16_t c) {
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

std::u16string LowerAscii(std::u16string_view text);
std::u16string UpperAscii(std::u16string_view text);

inline std::u16string Lower(std::u16string_view text) {
    return CaseFold::LowerText(text);
}
// Lower into a buffer that keeps its room between calls.
void LowerInto(std::u16string_view text, std::u16string& out);
std::u16string Upper(std::u16string_view text);

using CaseFold::EqualsNoCase;
using CaseFold::StartsWithNoCase;
inline bool EndsWithNoCase(std::u16string_view text, std::u16string_view suffix) {
    return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}
// The first index at or after `from` where `what` stands, letter case ignored; npos when none
// (an empty `what` stands at `from` when that lies within the text or at its end).
size_t FindNoCase(std::u16string_view text, std::u16string_view what, size_t from = 0);

// Below 0, 0 or above 0.
inline int CompareNoCase(std::u16string_view a, std::u16string_view b) {
    return CaseFold::CompareNoCase(a, b);
}
inline bool LessNoCase(std::u16string_view a, std::u16string_view b) {
    return CompareNoCase(a, b) < 0;
}

// Whether two texts hold the same units, compared as bytes: the character traits compare 16-bit
// units one by one in a loop of their own, where a look-up or a pass compares many texts, most of
// them alike in length.
inline bool SameUnits(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
}
// SameUnits as the key comparison of a hash table (transparent, for views of the keys).
struct EqualUnits {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return SameUnits(a, b); }
};

// ---------------------------------------------------------------- numbers

// A whole number in decimal digits, "-" before a negative one.
std::u16string Number(int64_t value);

// ---------------------------------------------------------------- code text

// Index just behind the string literal that opens at text[open]; text.size() when it does not
// close.
size_t StringEnd(std::u16string_view text, size_t open);

// What "[" means to a scan when it does not nest.
enum class NameRule {
    Plain,      // an ordinary character
    Skip,       // "[...]" is a bracketed name, stepped over whole; a "[" that never closes is ordinary
    SkipToEnd,  // as Skip, but a "[" that never closes hides the rest of the text
};

// The brackets a scan steps over. Each character of Open raises the depth and each of Close
// lowers it, whichever opener it follows.
struct Brackets {
    std::u16string_view Open;
    std::u16string_view Close;
    NameRule Names = NameRule::Plain;
    // A closer without its opener lowers the depth below 0, so that what follows it is no longer
    // at the top level until an opener makes up for it; otherwise the depth stays at 0.
    bool StrayClosers = false;

    constexpr bool IsOpener(char16_t c) const { return Holds(Open, c); }
    constexpr bool IsCloser(char16_t c) const { return Holds(Close, c); }

  private:
    static constexpr bool Holds(std::u16string_view set, char16_t c) {
        for (char16_t b : set)
            if (b == c) return true;
        return false;
    }
};

inline constexpr Brackets kNoBrackets{};
inline constexpr Brackets kParentheses{u"(", u")"};
inline constexpr Brackets kParenthesesAndNames{u"(", u")", NameRule::Skip};
inline constexpr Brackets kAllBrackets{u"([{", u")]}"};

// Walks text from index `from` and calls visit(i, depth) at every character outside string
// literals and bracketed names, the opening quote of a literal included (so that a search can
// match there) before the literal is stepped over. depth counts the groups open at i, the bracket
// at i included: 1 at the "(" and ")" of a top-level group, 0 between groups and at a stray closer.
// Returns the first index at which visit returns true; npos when it never does.
// BracketSet: Brackets, or a type with the same members that answers IsOpener and IsCloser faster.
// ScanCodeStepping: the same walk, visiting only the units next(i) picks at or after each i (next
// returns n when none is left); ScanCode visits every unit.
template <class Visit, class BracketSet, class Next>
size_t ScanCodeStepping(std::u16string_view text, size_t from, const BracketSet& brackets, Next next,
                        Visit visit) {
    int depth = 0;
    const size_t n = text.size();
    for (size_t i = next(from); i < n; i = next(i + 1)) {
        const char16_t c = text[i];
        if (c == u'"') {
            if (visit(i, depth)) return i;
            i = StringEnd(text, i) - 1;
            continue;
        }
        if (brackets.IsOpener(c)) {
            if (visit(i, ++depth)) return i;
            continue;
        }
        if (brackets.IsCloser(c)) {
            const int at = depth;
            if (depth > 0 || brackets.StrayClosers) --depth;
            if (visit(i, at)) return i;
            continue;
        }
        if (c == u'[' && brackets.Names != NameRule::Plain) {
            const size_t close = text.find(u']', i + 1);
            if (close != std::u16string_view::npos) {
                i = close;
                continue;
            }
            if (brackets.Names == NameRule::SkipToEnd) return npos;
        }
        if (visit(i, depth)) return i;
    }
    return npos;
}

template <class Visit, class BracketSet = Brackets>
size_t ScanCode(std::u16string_view text, size_t from, const BracketSet& brackets, Visit visit) {
    return ScanCodeStepping(
        text, from, brackets, [](size_t i) { return i; }, visit);
}

// The first index at or after `from` holding c outside literals and groups; npos when none.
size_t FindTopLevel(std::u16string_view text, char16_t c, size_t from, const Brackets& brackets);
// The index of the closer of a group already open before `from`; npos when it does not close.
size_t FindCloser(std::u16string_view text, size_t from, const Brackets& brackets);
// Index just behind the closer of the group that opens at text[open]; npos when it does not close.
size_t GroupEnd(std::u16string_view text, size_t open, const Brackets& brackets);
// The depth of the groups still open at the end of the text (below 0 only with StrayClosers).
int DepthAtEnd(std::u16string_view text, const Brackets& brackets);
// The parts of a text cut at each top-level separator, untrimmed: one part more than there are
// separators. The separator is neither a quote nor a bracket (a comma): the scan then stands at
// the top level after each one, as a search from there would, and the text is walked once.
std::vector<std::u16string_view> SplitTopLevel(std::u16string_view text, char16_t separator,
                                               const Brackets& brackets);
// How many separators SplitTopLevel cuts at, without the parts.
size_t CountTopLevel(std::u16string_view text, char16_t separator, const Brackets& brackets);
// The first index at or after `from` where `what` stands outside string literals (it may begin
// at a literal's opening quote); npos when none.
size_t FindOutsideStrings(std::u16string_view text, std::u16string_view what, size_t from = 0);
// The first index at or after `from` where `what` stands in code: outside string literals and
// before an apostrophe that starts a comment; npos when none.
size_t FindInCode(std::u16string_view text, std::u16string_view what, size_t from = 0);
// How often c stands outside string literals.
int CountOutsideStrings(std::u16string_view text, char16_t c);

}  // namespace codrovan::TextView
