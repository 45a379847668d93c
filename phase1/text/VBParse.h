#pragma once
// Small text routines over single lines of Basic source shared by the phase-1 readers, the
// Declare parser, the identifier and type modules and phase 2: taking words and comments off a
// code text, string literals, bracketed names and bracket groups, splitting a text into
// statements, arguments and declarators, and finding keywords and separators outside strings.
//
// Conventions as in VBParseShared.h: UTF-16 views, 1-based positions, 0 for "not found"; a
// routine that takes a text by reference shortens the view and returns a view into it. None of
// them fails on odd input: an unclosed literal or bracket runs to the end of the text.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/text/VBParseShared.h"

namespace codrovan {

// The line labels and numeric line numbers met in phase 1 of the current analysis; emptied when
// an analysis starts. The summary report lists them as "Line labels" and "Line numbers".
struct LineLabelCounters {
    int32_t LineLabelCount = 0;
    int32_t LineNumberCount = 0;
    void Reset() { LineLabelCount = LineNumberCount = 0; }
};

namespace VBParse {

// Separator modes of GetNextWord.
inline constexpr int16_t kNoSeparators = 0;
inline constexpr int16_t kSeparators = 1;
inline constexpr int16_t kSeparatorsAndXMLTokens = -1;

// ---- Words, comments, literals and brackets ----

// Takes the next word off the front of text: an identifier or keyword (with a leading "." or "!"
// for member access), a bracketed name, and on request separators and literals. start receives
// the word's position in the text as it was passed. The result views the text, except for a
// member name written apart from its dot (". Name"), which is put together in joined.
// GetNextWord from the position in start on: everything but the blanks and the plain name.
std::u16string_view NextWordFrom(std::u16string_view& text, int vbVersion, int16_t separatorMode,
                                 int32_t& start, bool literalMode, std::u16string& joined);
// Inline: phase 2 takes every word of every statement here, and nearly all are names after a
// blank; what else a word can be is left to NextWordFrom.
inline std::u16string_view GetNextWord(std::u16string_view& text, int vbVersion, int16_t separatorMode,
                                       int32_t& start, bool literalMode, std::u16string& joined) {
    const char16_t* data = text.data();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && data[i] == u' ') ++i;
    // An ASCII letter: a unit ORed with 0x20 is a small letter only for the letter and its capital.
    if (i < n && static_cast<unsigned>((data[i] | 0x20) - u'a') < 26u) {
        const size_t e = VBParseShared::IdentifierEnd(text, i + 1, vbVersion);
        start = static_cast<int32_t>(i) + 1;
        const std::u16string_view word(data + i, e - i);
        text = std::u16string_view(data + e, n - e);
        return word;
    }
    start = static_cast<int32_t>(i) + 1;
    return NextWordFrom(text, vbVersion, separatorMode, start, literalMode, joined);
}
// The tokens phase 2 meets most, taken off the front of text as GetNextWord with separators and
// literals takes them, but without its tests of what else a word can be: a name (returns 1), or
// "(", ")", ",", "=" or a member name right after its dot (returns 2). Any other token is left
// to GetNextWord: 0, and text is untouched. A blank or nothing stands before each token taken
// here, so none of them is bracketed.
inline int TakeCommonToken(std::u16string_view& text, int vbVersion, std::u16string_view& token) {
    const char16_t* data = text.data();
    const size_t n = text.size();
    size_t i = 0;
    while (i < n && data[i] == u' ') ++i;
    if (i == n) return 0;
    auto isAsciiLetter = [](char16_t c) { return static_cast<unsigned>((c | 0x20) - u'a') < 26u; };
    const char16_t first = data[i];
    size_t e;
    int kind = 2;
    if (isAsciiLetter(first)) {
        e = VBParseShared::IdentifierEnd(text, i + 1, vbVersion);
        kind = 1;
    } else if (first == u'(' || first == u')' || first == u',' || first == u'=') {
        e = i + 1;
    } else if (first == u'.' && i + 1 < n && isAsciiLetter(data[i + 1])) {
        e = VBParseShared::IdentifierEnd(text, i + 1, vbVersion);
    } else {
        return 0;
    }
    token = std::u16string_view(data + i, e - i);
    // As GetNextWord leaves it: a rest after a separator or member that is empty views nothing.
    text = kind == 1 || e < n ? std::u16string_view(data + e, n - e) : std::u16string_view();
    return kind;
}
// Convenience form that returns a copy.
std::u16string GetNextWord(std::u16string_view& text, int vbVersion, int16_t separatorMode = 0,
                           bool literalMode = false);

std::u16string_view PopFirstWord(std::u16string_view& text);
std::u16string_view GetWord(std::u16string_view text, int16_t n);
bool StripComment(std::u16string_view& text, int vbVersion);
bool IsIdentifierChar(char16_t c, int vbVersion);
bool IsIdentifierAfterFirst(std::u16string_view text, int vbVersion);
bool IsLineNumber(std::u16string_view text);
int32_t StringLiteralEnd(std::u16string_view text);
std::u16string_view PopStringLiteral(std::u16string_view& text);
std::u16string_view PopQuotedText(std::u16string_view& text);
bool IsStringLiteral(std::u16string_view text);
bool IsCharLiteral(std::u16string_view text);
bool IsInString(std::u16string_view text, int32_t pos);
bool IsQuoteOrInString(std::u16string_view text, int32_t pos);
bool IsInStringOrXML(std::u16string_view text, int32_t pos, int vbVersion);
int32_t FindClosingBracket(std::u16string_view text, int32_t start, char16_t opening, char16_t closing);
int32_t FindOpeningBracket(std::u16string_view text, int32_t start, char16_t opening, char16_t closing);
int32_t FindClosingBrace(std::u16string_view text, int32_t start);
std::u16string_view PopBraceGroup(std::u16string_view& text);
std::u16string_view PopBackToAngleBracket(std::u16string_view& text, int32_t pos);
bool IsInParentheses(std::u16string_view text, int32_t pos);
bool IsInLeadingAttribute(std::u16string_view text, int32_t pos, int vbVersion);

// ---- Splitting, searching and line labels ----

std::u16string_view PopLineLabel(std::u16string_view& text, int vbVersion);
// Removes the leading line number or label and counts it in counters.
void CountLineLabel(std::u16string_view& text, int vbVersion, LineLabelCounters& counters);
// The statements of a line, trimmed, cut at ":" outside strings, XML and date literals and
// before the comment, at or before limit (-1: the whole text).
std::vector<std::u16string_view> SplitStatements(std::u16string_view text, int vbVersion, int32_t limit = -1);
// The same into a vector that keeps its room between the lines.
void SplitStatements(std::u16string_view text, int vbVersion, int32_t limit,
                     std::vector<std::u16string_view>& result);
std::vector<std::u16string_view> SplitCode(std::u16string_view text, std::u16string_view separator,
                                           int vbVersion);
// The same into a vector that keeps its room between the calls (cleared first).
void SplitCode(std::u16string_view text, std::u16string_view separator, int vbVersion,
               std::vector<std::u16string_view>& parts);
std::u16string_view PopUntilDelimiter(std::u16string_view& text, char16_t delimiter);
int32_t SplitAtCommas(std::u16string_view text, std::vector<std::u16string_view>& parts, int vbVersion);
int32_t ParseArgumentList(std::u16string_view text, std::vector<std::u16string_view>& arguments,
                          int vbVersion);
// The count ParseArgumentList gives, without the arguments.
int32_t CountArguments(std::u16string_view text, int vbVersion);
// The count SplitAtCommas gives for an argument list already taken out of its parentheses.
int32_t CountListArguments(std::u16string_view list);
void SplitNamedArgument(std::u16string_view argument, std::u16string_view& name, std::u16string_view& value);
int32_t FindSeparatorNotOperator(int32_t start, std::u16string_view text, std::u16string_view separator,
                                 std::u16string_view op);
std::u16string_view TextAfterLeadingGroups(std::u16string_view text);
// The trimmed text without the parentheses that enclose all of it ("((a) + 1)" gives "(a) + 1").
std::u16string_view StripOuterParentheses(std::u16string_view text);
void JoinContinuedLines(std::u16string& text, bool multiLine = false);
bool IsAttributeLine(std::u16string_view text, int vbVersion);
int32_t FindEmptyStringLiteral(std::u16string_view text, int32_t start, int vbVersion);
int32_t CountOutsideStrings(std::u16string_view text, std::u16string_view find, int32_t limit, int vbVersion);
int32_t FindAnyKeywordBefore(int32_t start, int32_t limit, std::u16string_view text, int vbVersion,
                             std::initializer_list<std::u16string_view> keywords);
int32_t FindFirstKeyword(int32_t start, int32_t limit, std::u16string_view text, int vbVersion,
                         const std::vector<std::u16string_view>& keywords);
int32_t InStrRevCode(int32_t start, std::u16string_view text, std::u16string_view find, int vbVersion);
int32_t InStrRevEither(std::u16string_view text, std::u16string_view first, std::u16string_view second);
void IsolateLine(std::u16string_view& text, std::u16string_view& before, std::u16string_view& after,
                 int32_t pos);
std::u16string_view GetIndentation(std::u16string_view line);
int32_t CountLeadingBlanks(std::u16string_view line);
int32_t FirstNonZero(int32_t a, int32_t b);
int32_t FirstNonZero3(int32_t a, int32_t b, int32_t c);
int32_t FirstNonZeroIndex(int32_t a, int32_t b, int32_t c);
std::u16string RemoveAmpersands(std::u16string_view caption);
std::u16string_view GetQuotedPath(std::u16string_view text);
// The reference kind a word receives from the text that follows it: 1 write, 5 read and write
// (compound assignment), 2 read.
int32_t GetAssignmentRefType(std::u16string_view textAfterWord, int vbVersion);

}  // namespace VBParse
}  // namespace codrovan
