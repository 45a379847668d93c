#pragma once
// Text routines that every reader of Basic source shares: cutting a file into logical lines,
// finding the comment, keywords and texts outside string and XML literals, and popping leading
// groups (parentheses, brackets, attribute blocks, line labels) off a code text.
//
// Texts are UTF-16 views; positions are 1-based, 0 means "not found", and the end of a text of
// length L is L + 1. Routines that pop a part off a text shorten the view they are given and
// return a view into the same characters. "Blank" is U+0020 only. The version argument is the
// VBVersionCode of the file: up to 7 classic rules, 8 and above VB.NET, 11 and above XML literals,
// 12 and above implicit line continuation.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CaseFold.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codrovan {

// How ReadLogicalLine joins the physical lines of one logical line.
enum class LogicalLineMode : int16_t {
    Join = -1,        // like JoinTrimmed, but the physical lines are not trimmed first
    KeepLines = 0,    // lines kept with CR LF, right-trimmed, explicit "_" removed
    KeepRaw = 1,      // lines exactly as written, continuation marks kept
    JoinTrimmed = 2,  // one line, pieces trimmed and joined by one blank: the parsers' form
};

namespace VBParseShared {

// ---- Line reading ----

// Reads the logical line that begins at pos into line and returns the number of physical lines
// it took. pos is left at the beginning of the next physical line, or 0 when the text is used
// up. line is reused as a buffer (no allocation once it has grown).
int32_t ReadLogicalLine(int32_t& pos, std::u16string_view text, std::u16string& line, int vbVersion,
                        LogicalLineMode mode);
// The text from pos up to the next CR LF; pos moves past it, or becomes 0 when none follows.
std::u16string_view ReadPhysicalLine(int32_t& pos, std::u16string_view text);
// The right-trimmed text followed by one blank (no blank after a final ".").
void TrimForJoin(std::u16string& text);
// The lines of a multi-line text joined for code (see ReadLogicalLine's JoinTrimmed mode).
std::u16string JoinLinesForCode(std::u16string_view text);
// True when line goes on in the next physical line without " _" (VB 2010 rules). nextLine is that
// line, or the text from its start: only its first words are read.
bool IsImplicitContinuation(std::u16string_view line, std::u16string_view nextLine, int vbVersion);
// Number of decimal digits at the start of the text.
int32_t GetLineNumberLength(std::u16string_view text, int vbVersion = 0);
// Removes a leading line number (classic only) and a leading label with its ":"; returns them.
std::u16string_view PopLineLabel(std::u16string_view& text, int vbVersion);
// For the text after a lambda's keyword (kind 1 Iterator, 2 Function, 3 Sub): the body goes on.
bool IsMultiLineLambda(std::u16string_view rest, int kind, int vbVersion);

// ---- Comments and literals ----
// Whether the text past its leading spaces begins with an apostrophe, so that all of it is a
// comment: nothing before the mark can hold it in a literal, and no literal opens after it.
bool StartsWithComment(std::u16string_view text);

// Where the line's comment begins (apostrophe or Rem), 0 when none.
int32_t FindCommentStart(std::u16string_view text, int vbVersion);
int32_t FindCommentStartClassic(std::u16string_view text);
// The same, with colonBefore false when no colon (in a literal or not) stands before the comment
// start, or anywhere in a line without a comment: the search passes over every colon and quote of
// the code, and the classic reader takes a line without a colon as one statement.
int32_t FindCommentStartClassic(std::u16string_view text, bool& colonBefore);
int32_t FindCommentStartNet(std::u16string_view text, int vbVersion);
// Whether the line can hold an XML literal or axis property (from version 11, a "<" or "@"):
// where it cannot, the quote parity alone tells what is inside a literal.
bool MayHoldXML(std::u16string_view text, int vbVersion);
// An odd number of double quotes stands before pos.
bool IsInString(std::u16string_view text, int32_t pos);
// Inside a string literal, or from version 11 inside an XML literal or axis property.
bool IsInStringOrXML(std::u16string_view text, int32_t pos, int vbVersion);
// The position after the string literal that opens at start (doubled quotes skipped); L + 1 when
// unclosed; 0 when start is not on a double quote.
int32_t SkipStringLiteral(std::u16string_view text, int32_t start);

// ---- Searching in a line of code ----

int32_t InStrCode(int32_t start, std::u16string_view text, std::u16string_view find, int vbVersion);
int32_t InStrOutsideStrings(int32_t start, std::u16string_view text, std::u16string_view find, int vbVersion);
// InStrCode's answers for one text searched again and again: its comment start is sought once, at
// the first find, instead of at every search.
class CodeSearch {
  public:
    CodeSearch(std::u16string_view text, int vbVersion) : text_(text), vbVersion_(vbVersion) {}
    int32_t InCode(int32_t start, std::u16string_view find);

  private:
    std::u16string_view text_;
    int vbVersion_;
    int32_t comment_ = -1;  // not sought yet
};
// Whether InStrCode(1, text, find, vbVersion) finds at least one of the finds (none empty).
bool AnyInCode(std::u16string_view text, std::span<const std::u16string_view> finds, int vbVersion);
int32_t FindKeyword(int32_t start, std::u16string_view text, std::u16string_view find, int vbVersion,
                    int32_t limit = 0);
// 1 to 4 for the first of the keywords found (an empty keyword ends the list); 0 when none.
int32_t FindAnyKeyword(int32_t start, std::u16string_view text, int vbVersion,
                       std::initializer_list<std::u16string_view> keywords);
// Inline: the readers ask it of every line and statement, most often with a prefix that the
// first unit already rules out.
inline bool BeginsWith(std::u16string_view prefix, std::u16string_view text) {
    return CaseFold::StartsWithNoCase(text, prefix);
}
int32_t EndsWithAnyWord(std::u16string_view text, std::initializer_list<std::u16string_view> words);

// The searches of one line of code that a reader asks many times over: whether the line can hold
// an XML literal and where its comment begins are worked out once for the line, and a search goes
// from one occurrence of its letters to the next with the quote parity carried along, so that it
// passes over the line once however often its letters occur. The answers are those of the
// routines named; a line that can hold XML is left to them. The text must outlive the object.
class LineSearch {
  public:
    LineSearch(std::u16string_view text, int vbVersion) : text_(text), vbVersion_(vbVersion) {}
    // FindKeyword(1, text, find, vbVersion, limit). Inline: a reader asks a line for some twenty
    // keywords, most of which begin no word of it, and those are answered without a call.
    int32_t Keyword(std::u16string_view find, int32_t limit = 0) const {
        if (find.empty() || !MayBeginWord(find)) return 0;
        return SearchKeyword(find, limit);
    }
    // FindAnyKeyword(1, text, vbVersion, keywords).
    int32_t AnyKeyword(std::initializer_list<std::u16string_view> keywords) const {
        int32_t i = 0;
        for (std::u16string_view kw : keywords) {
            ++i;
            if (kw.empty()) break;
            if (Keyword(kw) > 0) return i;
        }
        return 0;
    }
    // InStrCode(1, text, find, vbVersion).
    int32_t InCode(std::u16string_view find) const;
    // Whether find occurs anywhere in the line, literals and comment included.
    bool Holds(std::u16string_view find) const { return First(find) != std::u16string_view::npos; }
    // The units of the line the searches have looked at so far (the tests count them).
    int64_t Steps() const { return steps_; }

  private:
    // Index of the first occurrence of find, npos when none.
    size_t First(std::u16string_view find) const;
    // The quote parity alone tells what is inside a literal when looking for find.
    bool Plain(std::u16string_view find) const;
    // Some word of the line (at its start or after a blank) may begin with the first two units
    // of find: no keyword whose pair none begins with needs a search.
    bool MayBeginWord(std::u16string_view find) const {
        if (find.size() < 2) return true;
        if (!wordStartsKnown_) MarkWordStarts();
        const unsigned bit = PairBit(find[0], find[1]);
        return (wordStarts_[bit >> 6] >> (bit & 63u) & 1u) != 0;
    }
    // The bit of a pair of units in wordStarts_: five bits of each unit.
    static constexpr unsigned PairBit(char16_t first, char16_t second) {
        return (static_cast<unsigned>(first & 31u) << 5) | (second & 31u);
    }
    void MarkWordStarts() const;
    // Keyword for a keyword that may begin a word of the line.
    int32_t SearchKeyword(std::u16string_view find, int32_t limit) const;
    int32_t CommentStart() const;

    std::u16string_view text_;
    int vbVersion_;
    mutable int plain_ = -1;        // -1 not known yet, 0 the line may hold XML, 1 it cannot
    mutable int32_t comment_ = -1;  // -1 not known yet
    mutable int64_t steps_ = 0;
    // The pairs of units that begin a word, five bits of each: a pair's bit is set when a word
    // begins with it (or with a pair that has the same bits).
    mutable bool wordStartsKnown_ = false;
    mutable std::array<uint64_t, 16> wordStarts_{};
};
int32_t SkipIdentifier(std::u16string_view text, int32_t pos, int vbVersion);
// Inline: the word scanners ask it for every unit of every name.
// ASCII letters, digits and "_": one look-up in place of four range tests per unit.
inline constexpr auto kAsciiIdentifierUnits = [] {
    std::array<bool, 128> units{};
    for (int c = 0; c < 128; ++c)
        units[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return units;
}();
inline bool IsIdentifierContinuation(char16_t c, int vbVersion) {
    if (c < 128) return kAsciiIdentifierUnits[c];
    if (c > 255) return true;
    if (c >= 192) return (c != 215 && c != 247) || vbVersion <= 7;
    if (c == 170 || c == 181 || c == 186) return true;
    return c >= 160 && vbVersion <= 7;
}
// The index of the first unit at or after from that does not continue a name (text.size() when
// all do). Names are most of the code: eight ASCII units are tested at a time, and a unit from
// 0x80 on is left to IsIdentifierContinuation.
inline size_t IdentifierEnd(std::u16string_view text, size_t from, int vbVersion) {
    const char16_t* data = text.data();
    const size_t n = text.size();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i caseBit = _mm_set1_epi16(0x20), beforeA = _mm_set1_epi16(u'a' - 1),
                  afterZ = _mm_set1_epi16(u'z' + 1), before0 = _mm_set1_epi16(u'0' - 1),
                  after9 = _mm_set1_epi16(u'9' + 1), underscore = _mm_set1_epi16(u'_');
    for (; i + 8 <= n; i += 8) {
        // Units from 0x8000 on compare as negative numbers: no letter or digit.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i folded = _mm_or_si128(v, caseBit);
        const __m128i letter =
            _mm_and_si128(_mm_cmpgt_epi16(folded, beforeA), _mm_cmplt_epi16(folded, afterZ));
        const __m128i digit = _mm_and_si128(_mm_cmpgt_epi16(v, before0), _mm_cmplt_epi16(v, after9));
        const __m128i name = _mm_or_si128(_mm_or_si128(letter, digit), _mm_cmpeq_epi16(v, underscore));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(name));
        if (mask != 0xFFFF) {
            i += static_cast<size_t>(__builtin_ctz(~mask)) / 2;
            if (data[i] < 128) return i;
            break;
        }
    }
#endif
    while (i < n && IsIdentifierContinuation(data[i], vbVersion)) ++i;
    return i;
}
bool IsSeparatorAt(std::u16string_view text, int32_t pos);
int32_t FindRemAt(std::u16string_view text, int32_t start, int vbVersion);

// ---- Groups at the start of a text ----

int32_t FindClosingParenthesis(std::u16string_view text, int32_t start);
std::u16string_view PopParenthesized(std::u16string_view& text);
// The text opens a VB.NET type parameter or type argument list: "(" and the word Of.
bool OpensTypeList(std::u16string_view text);
// The same for the text after the "(": it begins with the word Of.
bool BeginsTypeList(std::u16string_view afterParenthesis);
// The entries of the type list the text opens, "(Of K, V)" and "(Of ,)" 2: the commas outside
// brackets (a constraint's braces) and strings, plus one; 0 where the text opens none.
int32_t TypeListCount(std::u16string_view text);
std::u16string_view SkipLeadingParentheses(std::u16string_view text);
std::u16string_view GetParenthesizedPart(std::u16string_view& text, bool withoutParentheses);
std::u16string_view PopBracketed(std::u16string_view& text);
// The group that opens at the start of the text and ends at its `closing`, which the text loses:
// string literals, parenthesized groups and bracketed names inside are passed over whole (one
// that never closes is plain text), and with `nests` a further `opening` nests. Empty when the
// group does not close.
std::u16string_view PopDelimitedGroup(std::u16string_view& text, char16_t opening, char16_t closing,
                                      bool nests);
std::u16string_view PopAngleGroup(std::u16string_view& text);
// The insides of the leading attribute blocks joined by ","; text keeps the rest.
std::u16string PopAttributes(std::u16string_view& text);
// Attribute names (without a final "Attribute") and their argument texts; returns the count.
int32_t SplitAttributes(std::u16string_view text, std::vector<std::u16string_view>& names,
                        std::vector<std::u16string_view>& arguments);
std::u16string_view PopLetters(std::u16string_view& text);

}  // namespace VBParseShared
}  // namespace codrovan
