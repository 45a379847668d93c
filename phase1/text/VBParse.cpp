/*
 * Takes VB source text apart into words, literals, bracket groups, statements and arguments, and
 * searches it while passing over strings. Positions taken and returned are 1-based, while the
 * inner scans index from 0. The Pop functions return a piece and shorten the caller's view, so
 * most results are views that live no longer than the text they were cut from. SplitStatements and
 * SplitCode use a single pass with the quote parity where no XML literal can stand, and otherwise
 * the searches of VBParseShared. Argument lists are isolated first, then split or counted with the
 * same bracket rules.
 */
#include "phase1/text/VBParse.h"

#include <optional>

#include "phase1/text/LiteralSyntax.h"
#include "phase1/text/VBParseShared.h"
#include "phase1/text/ViewText.h"
#include "tables/language/VBDateLiterals.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::VBParse {

using namespace TextView;
using namespace ViewText;

namespace {

// For SplitNamedArgument and FindSeparatorNotOperator, which are given no version: both search any
// text by the rules of version 6.
constexpr int kClassicVersion = 6;

// A ")" or "}" without its opener hides the commas after it in argument and declarator lists, and
// a stray ")" counts against the depth that IsInParentheses looks at.
constexpr Brackets kListBrackets{u"({", u")}", NameRule::Plain, true};
constexpr Brackets kStrayParentheses{u"(", u")", NameRule::Plain, true};

// Whether a VB.NET text holds a unit an XML literal opens with or holds, "<" or "@": sought eight
// units a step, as every comment the comment-out detector weighs is split into words (a search
// for either unit of a set walked it one unit at a time, comparing each with both).
bool MayOpenXml(std::u16string_view text) {
    // The search takes three units, so the second is given twice.
    return UnitSearch::FindAnyOf3(text, 0, u'<', u'@', u'@') != std::u16string_view::npos;
}

}  // namespace

// ---------------------------------------------------------------- words

bool IsIdentifierChar(char16_t c, int vbVersion) {
    // Digits answer false, so this suits the first character of a name; "_" counts from version 8
    // on. Above 127 the version matters again for the code page letters: 160 is accepted in
    // version 7 and refused in version 8.
    if (c < 128) return IsAsciiLetter(c) || (c == u'_' && vbVersion >= 8);
    if (c > 255) return true;
    if (c == 170 || c == 181 || c == 186) return true;
    if (c >= 192 && c != 215 && c != 247) return true;
    // 160-169, 171-180, 182-185, 187-191, 215 and 247: letters of the classic code pages only.
    return c >= 160 && vbVersion <= 7;
}

bool IsIdentifierAfterFirst(std::u16string_view text, int vbVersion) {
    // text[0] is the character already met, such as the "!" of rs!Name. A "[" directly after it
    // opens a bracketed name.
    return text.size() >= 2 && (IsIdentifierChar(text[1], vbVersion) || text[1] == u'[');
}

// Out of line, so that the inline common case in the header pays for none of its registers.
[[gnu::noinline]] std::u16string_view NextWordFrom(std::u16string_view& text, int vbVersion,
                                                   int16_t separatorMode, int32_t& start, bool literalMode,
                                                   std::u16string& joined) {
    // The whole text is kept here, because text is moved behind the word before the word itself is
    // cut out.
    const std::u16string_view t = text;
    const int32_t len = Len(t);
    // Cuts out units a to b, both included, and leaves text behind b; take(p, p) gives a word of
    // one unit.
    auto take = [&](int32_t a, int32_t b) {
        text = From(t, b + 1);
        return Mid(t, a, b);
    };
    // start comes in as the 1-based place to begin at, so it must be at least 1, and goes out as
    // the place of the word found.
    int32_t p = start;
    while (p <= len) {
        start = p;
        const char16_t c = t[p - 1];
        // Blanks and names are most of what the phases meet: they are decided first.
        if (c == u' ') {
            ++p;
            continue;
        }
        if (IsAsciiLetter(c)) {
            // p is 1-based, so t[p] is already the unit after the first letter. In "Dim x" with p
            // = 1, e stops at 3: the word is "Dim" and " x" is left.
            size_t e = static_cast<size_t>(p);
            while (e < t.size() && VBParseShared::IsIdentifierContinuation(t[e], vbVersion)) ++e;
            text = t.substr(e);
            return t.substr(static_cast<size_t>(p) - 1, e - static_cast<size_t>(p) + 1);
        }
        bool word = false;
        if (IsDigit(c) || c == u'&' || c == u'+' || c == u'-') {
            // Only in literalMode is a number a word. Otherwise, or when no literal begins here,
            // one unit is passed and the scan goes on behind it.
            if (literalMode) {
                int32_t n = LiteralSyntax::GetLeadingNumber(t.substr(p - 1), vbVersion);
                if (n > 0) return take(p, p + n - 1);
            }
            ++p;
            continue;
        }
        if (IsAsciiLetter(c) || c == u'.') {
            word = true;
        } else if (c == u'_') {
            // Version 0 also lets "_" begin a word, although IsIdentifierChar refuses it there.
            word = vbVersion == 0 || vbVersion >= 8;
        } else if (c >= 128) {
            word = IsIdentifierChar(c, vbVersion);
        } else {
            switch (c) {
                case u'\'':
                    // A comment holds no words: text is emptied so that a caller's loop ends, and
                    // start stays on the apostrophe.
                    text = {};
                    return {};
                case u'"': {
                    int32_t q = VBParseShared::SkipStringLiteral(t, p);
                    // q is the place behind the closing quote. The c of a character literal is
                    // passed with it, or "a"c would yield a word c.
                    if (vbVersion >= 8 && q <= len && (t[q - 1] == u'c' || t[q - 1] == u'C')) ++q;
                    p = q;
                    continue;
                }
                case u'#': {
                    // The piece from this "#" to the next one is a date literal when its second
                    // unit lies inside one. Any other "#" is passed as a single unit.
                    int32_t q = Find(t, u'#', p + 1);
                    if (q > 0 && LiteralSyntax::IsInDateLiteral(Mid(t, p, q), 2, vbVersion)) {
                        if (literalMode) return take(p, q);
                        p = q + 1;
                        continue;
                    }
                    break;
                }
                case u'!':
                    // The "!" stays part of the word: rs!Name gives "!Name" and rs![My Name] gives
                    // "![My Name]", brackets included.
                    if (IsIdentifierAfterFirst(t.substr(p - 1), vbVersion)) {
                        if (t[p] == u'[') {
                            int32_t close = Find(t, u']', p + 1);
                            // With "!" at p and "[" at p + 1, a close above p + 2 means that at
                            // least one unit stands between the brackets.
                            if (close > p + 2) return take(p, close);
                        } else {
                            return take(p, VBParseShared::SkipIdentifier(t, p + 1, vbVersion) - 1);
                        }
                    }
                    break;
                case u'(':
                case u')':
                    // Parentheses are words in any separatorMode, unlike the comma, "=" and ":"
                    // below.
                    return take(p, p);
                case u',':
                case u'=':
                    if (separatorMode != 0) return take(p, p);
                    break;
                case u':':
                    // The ":" of a named argument's ":=" is passed over, and its "=" then comes
                    // back as the next word.
                    if (separatorMode != 0 && At(t, p + 1) != u'=') return take(p, p);
                    break;
                case u'%':
                    // The end of an embedded expression in an XML literal is one word of two
                    // units, given in mode -1 only.
                    if (vbVersion >= 11 && separatorMode == -1 && At(t, p + 1) == u'>') return take(p, p + 1);
                    break;
                case u'<':
                    if (vbVersion >= 11 && separatorMode == -1) return take(p, p);
                    break;
                case u'{':
                case u'}':
                    if (vbVersion >= 11) return take(p, p);
                    break;
                case u'[': {
                    int32_t close = Find(t, u']', p + 1);
                    if (close > p + 1) {
                        // A bracketed name is given without its brackets, and start points inside
                        // them: for "[End]" at p = 1, start is 2 and the word is "End". An empty
                        // "[]" is no word.
                        start = p + 1;
                        text = From(t, close + 1);
                        return Mid(t, p + 1, close - 1);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (!word) {
            ++p;
            continue;
        }
        if (c != u'.') return take(p, VBParseShared::SkipIdentifier(t, p + 1, vbVersion) - 1);
        // A member access: the dot and the name after it, even when blanks stand between.
        int32_t q = p + 1;
        while (q <= len && IsBlankOrBreak(t[q - 1])) ++q;
        // q is 2 or more: the name runs from the unit at index q - 1.
        int32_t e =
            static_cast<int32_t>(VBParseShared::IdentifierEnd(t, static_cast<size_t>(q) - 1, vbVersion)) + 1;
        // Without blanks after the dot the word is a plain view of the text, such as ".Text".
        if (q == p + 1) return take(p, e - 1);
        // start is set as if the dot stood right before the name, so that start plus the word's
        // length still gives the place behind it. For ".  Text" at 1, q is 4, start is 3, and 3 +
        // 5 = 8 is the place after the name.
        start = q - 1;
        // Dot and name do not stand together in the text, so the word is built in joined, and the
        // view returned is good only until joined changes.
        joined.assign(u".");
        joined.append(Mid(t, q, e - 1));
        text = From(t, e);
        return joined;
    }
    // No word is left: the empty answer comes with an emptied text and start behind the units
    // scanned.
    start = p;
    text = {};
    return {};
}

std::u16string GetNextWord(std::u16string_view& text, int vbVersion, int16_t separatorMode,
                           bool literalMode) {
    int32_t start = 0;
    std::u16string joined;
    // The word may be a view of the local joined, so it must be copied before this returns.
    return std::u16string(GetNextWord(text, vbVersion, separatorMode, start, literalMode, joined));
}

std::u16string_view PopFirstWord(std::u16string_view& text) {
    text = LTrim(text);
    auto b = text.find(kBlank);
    if (b == std::u16string_view::npos) {
        std::u16string_view w = text;
        text = {};
        return w;
    }
    std::u16string_view w = text.substr(0, b);
    // Only one blank goes with the word; further ones stay until the next call trims them. "a  b"
    // gives "a" and leaves " b".
    text = text.substr(b + 1);
    return w;
}

std::u16string_view GetWord(std::u16string_view text, int16_t n) {
    // text is this function's own view, so the caller's is not shortened. Words count from 1; an n
    // of 0 or beyond the last word gives an empty view.
    std::u16string_view w;
    for (int16_t i = 0; i < n; ++i) w = PopFirstWord(text);
    return w;
}

bool StripComment(std::u16string_view& text, int vbVersion) {
    int32_t c = VBParseShared::FindCommentStart(text, vbVersion);
    if (c == 0) return false;
    // Blanks before the comment stay: in "x = 1 'a" the comment starts at 7, and the six units "x
    // = 1 " are left.
    text = Left(text, c - 1);
    return true;
}

bool IsLineNumber(std::u16string_view text) {
    return IsDigits(text);
}

// ---------------------------------------------------------------- string literals

int32_t StringLiteralEnd(std::u16string_view text) {
    return VBParseShared::SkipStringLiteral(text, 1);
}

std::u16string_view PopStringLiteral(std::u16string_view& text) {
    int32_t e = StringLiteralEnd(text);
    // 0 means that no literal was read; text is then left as it was.
    if (e == 0) return {};
    // e is the place behind the literal, so the piece keeps its quotes.
    std::u16string_view lit = Left(text, e - 1);
    text = From(text, e);
    return lit;
}

std::u16string_view PopQuotedText(std::u16string_view& text) {
    std::u16string_view lt = LTrim(text);
    // Nothing is written to text before a quote is found, so a failed call leaves even its leading
    // blanks.
    if (lt.empty() || lt.front() != u'"') return {};
    text = lt;
    return PopStringLiteral(text);
}

bool IsStringLiteral(std::u16string_view text) {
    std::u16string_view rest = text;
    std::u16string_view lit = PopStringLiteral(rest);
    // The literal must cover the whole text: "a" & "b" begins with one but does not pass, as that
    // literal is only three units long.
    return !lit.empty() && lit.size() == text.size();
}

bool IsCharLiteral(std::u16string_view text) {
    if (text.empty()) return false;
    std::u16string_view rest = text;
    std::u16string_view lit = PopStringLiteral(rest);
    // Exactly one unit may follow the literal, the c or C of a VB.NET character literal.
    return !lit.empty() && lit.size() + 1 == text.size() && (rest == u"c" || rest == u"C");
}

bool IsInString(std::u16string_view text, int32_t pos) {
    return VBParseShared::IsInString(text, pos);
}

bool IsQuoteOrInString(std::u16string_view text, int32_t pos) {
    // A quote mark itself counts, whatever IsInString answers for its place.
    return At(text, pos) == u'"' || VBParseShared::IsInString(text, pos);
}

bool IsInStringOrXML(std::u16string_view text, int32_t pos, int vbVersion) {
    return VBParseShared::IsInStringOrXML(text, pos, vbVersion);
}

// ---------------------------------------------------------------- brackets

int32_t FindClosingBracket(std::u16string_view text, int32_t start, char16_t opening, char16_t closing) {
    // The two views point at the parameters, which live until the scan is done.
    const Brackets brackets{std::u16string_view(&opening, 1), std::u16string_view(&closing, 1),
                            NameRule::SkipToEnd, true};
    // start is the place of the opening bracket, so its own closer is the one met at depth 1. In
    // "(a(b))" the ")" at 5 closes depth 2 and the one at 6 is the answer.
    const size_t at = ScanCode(text, start < 1 ? 0 : static_cast<size_t>(start - 1), brackets,
                               [&](size_t i, int depth) { return depth == 1 && text[i] == closing; });
    // Without a closer the answer is one past the end, not 0; PopUntilDelimiter relies on this to
    // leave its loop.
    return at == npos ? Len(text) + 1 : static_cast<int32_t>(at) + 1;
}

int32_t FindOpeningBracket(std::u16string_view text, int32_t start, char16_t opening, char16_t closing) {
    int depth = 0;
    bool inside = false;
    // Walks back from the closer at start, which brings depth to 1. In "f(a(b))" from 7, the ")"
    // at 6 makes it 2, the "(" at 4 brings it back to 1, and the "(" at 2 is the answer.
    for (int32_t i = start > Len(text) ? Len(text) : start; i >= 1; --i) {
        char16_t c = text[i - 1];
        if (c == u'"') {
            inside = !inside;
        } else if (!inside) {
            if (c == closing) {
                ++depth;
            } else if (c == opening) {
                if (depth == 1) return i;
                --depth;
            } else if (c == u']') {
                // A bracketed name is jumped as a whole, so parentheses in it do not count;
                // without its "[" the search gives up.
                int32_t j = FindRev(text, u'[', i - 1);
                if (j == 0) return 0;
                i = j;
            }
        }
    }
    return 0;
}

int32_t FindClosingBrace(std::u16string_view text, int32_t start) {
    return FindClosingBracket(text, start, u'{', u'}');
}

std::u16string_view PopBraceGroup(std::u16string_view& text) {
    // Blanks are not skipped: the brace must be the first unit, or nothing is popped.
    if (text.empty() || text.front() != u'{') return {};
    return VBParseShared::PopDelimitedGroup(text, u'{', u'}', true);
}

std::u16string_view PopBackToAngleBracket(std::u16string_view& text, int32_t pos) {
    const std::u16string_view t = text;
    // The search begins one unit left of pos, the place of the closing ">", and a pos beyond the
    // text is drawn back to its end.
    int32_t i = (pos > Len(t) + 1 ? Len(t) + 1 : pos) - 1;
    while (i >= 1) {
        char16_t c = t[i - 1];
        if (c == u'"') {
            // Met from behind, a quote closes a literal, so the walk goes on before its opening
            // quote. If there is none, i becomes -1 and the loop ends.
            i = FindRev(t, u'"', i - 1) - 1;
        } else if (c == u')') {
            i = FindOpeningBracket(t, i, u'(', u')') - 1;
        } else if (c == u']') {
            i = FindRev(t, u'[', i - 1) - 1;
        } else if (c == u'<') {
            // With "a <B(1)>" and pos 8, the "(" and ")" are jumped, "<" is met at 3, text becomes
            // "a " and "<B(1)>" is returned. What stands behind pos is in neither.
            text = Left(t, i - 1);
            return Mid(t, i, pos);
        } else {
            --i;
        }
    }
    return {};
}

bool IsInParentheses(std::u16string_view text, int32_t pos) {
    const int32_t n = pos < Len(text) ? pos : Len(text);
    // The unit at pos is counted too: in "f(x)" the places 2 and 3 are inside, and 4, the ")", is
    // outside again.
    return n > 0 && DepthAtEnd(text.substr(0, static_cast<size_t>(n)), kStrayParentheses) > 0;
}

bool IsInLeadingAttribute(std::u16string_view text, int32_t pos, int vbVersion) {
    std::u16string_view lt = LTrim(text);
    if (lt.empty() || lt.front() != u'<') return false;
    // offset is the number of blanks trimmed, so "<" stands at offset + 1 and the search for ">"
    // begins behind it. In "  <A> x" offset is 2, the search starts at 4 and q is 5.
    int32_t offset = Len(text) - Len(lt);
    int32_t q = VBParseShared::InStrCode(offset + 2, text, u">", vbVersion);
    // A pos on the ">" itself still counts as inside.
    return q > 0 && q >= pos;
}

// ---------------------------------------------------------------- splitting and searching

std::u16string_view PopLineLabel(std::u16string_view& text, int vbVersion) {
    return VBParseShared::PopLineLabel(text, vbVersion);
}

void CountLineLabel(std::u16string_view& text, int vbVersion, LineLabelCounters& counters) {
    // The label is also taken off the caller's text, whichever counter it goes to.
    std::u16string_view label = VBParseShared::PopLineLabel(text, vbVersion);
    if (label.empty()) return;
    if (label.back() == u':') label.remove_suffix(1);
    label = Trim(label);
    if (label.empty()) return;
    // The colon is gone by now, so "10" and "10:" both count as line numbers, and "Done:" as a
    // label.
    if (IsDigits(label))
        ++counters.LineNumberCount;
    else
        ++counters.LineLabelCount;
}

std::vector<std::u16string_view> SplitStatements(std::u16string_view text, int vbVersion, int32_t limit) {
    std::vector<std::u16string_view> result;
    SplitStatements(text, vbVersion, limit, result);
    return result;
}

void SplitStatements(std::u16string_view text, int vbVersion, int32_t limit,
                     std::vector<std::u16string_view>& result) {
    // The vector is emptied, not replaced, so a caller can use one vector for many lines.
    result.clear();
    // Most lines hold no colon at all, and so one statement: they need no pass with the quote
    // parity, no date literals and no comment start.
    if (!text.empty() && UnitSearch::FindUnit(text, 0, u':') == std::u16string_view::npos) {
        result.push_back(Trim(text));
        return;
    }
    // prev is where the current statement begins, from the first place its closing colon may
    // stand. A colon inside a date literal moves from alone, so the statement runs on over it.
    int32_t prev = 1;
    int32_t from = 1;
    // The comment start is found once and the colons in one pass with the quote parity where no
    // XML literal can hide a quote: searching each colon from the start of the line again (and the
    // comment with it) made a long line of statements cost the cube of its length. The comment start
    // is looked for only when a colon is found: most lines hold one statement.
    int32_t comment = -1;
    const bool plain = vbVersion < 11 || !MayOpenXml(text);
    bool inside = false;
    size_t scanned = 0;
    // The colons come in ascending order: the date literal around each is found from the last.
    VBDateLiterals::DateLiteralCursor dates(text, vbVersion);
    auto nextColon = [&]() -> int32_t {
        int32_t c = 0;
        if (plain) {
            // Only quotes and colons matter: the search passes over the units between them.
            for (;;) {
                const size_t i = UnitSearch::FindAnyOf3(text, scanned, u'"', u':', u':');
                if (i == std::u16string_view::npos) {
                    scanned = text.size();
                    break;
                }
                // Moved on before the unit is judged, so the next call resumes behind it with
                // inside still right.
                scanned = i + 1;
                if (text[i] == u'"') {
                    inside = !inside;
                } else if (!inside && static_cast<int32_t>(i) + 1 >= from) {
                    c = static_cast<int32_t>(i) + 1;
                    break;
                }
            }
        } else {
            c = VBParseShared::InStrOutsideStrings(from, text, u":", vbVersion);
        }
        // A result of 0 also ends the seeking: only -1 means that the comment was not looked for
        // yet.
        if (c > 0 && comment < 0) comment = VBParseShared::FindCommentStart(text, vbVersion);
        // A colon in the comment splits nothing, and the comment stays with the last statement:
        // "a: b 'c:d" gives "a" and "b 'c:d".
        return (c > 0 && comment > 0 && c >= comment) ? 0 : c;
    };
    for (;;) {
        int32_t c = nextColon();
        // A negative limit means none. A colon behind the limit leaves the rest whole: with limit
        // 3, "a:b:c" gives "a" and "b:c".
        if (c == 0 || (limit >= 0 && c > limit)) {
            std::u16string_view rest = Trim(From(text, prev));
            // An empty rest is dropped unless it would be the only statement: "a:" gives one part,
            // and an empty text gives one empty part. Empty statements between colons are kept.
            if (!rest.empty() || result.empty()) result.push_back(rest);
            break;
        }
        from = c + 1;
        if (dates.Contains(static_cast<size_t>(c))) continue;
        result.push_back(Trim(Mid(text, prev, c - 1)));
        prev = c + 1;
    }
}

std::vector<std::u16string_view> SplitCode(std::u16string_view text, std::u16string_view separator,
                                           int vbVersion) {
    std::vector<std::u16string_view> parts;
    parts.reserve(8);  // a comment's words: one allocation instead of four
    SplitCode(text, separator, vbVersion, parts);
    return parts;
}

void SplitCode(std::u16string_view text, std::u16string_view separator, int vbVersion,
               std::vector<std::u16string_view>& parts) {
    // The parts are not trimmed, unlike the statements of SplitStatements.
    parts.clear();
    if (!separator.empty() && separator.find(u'"') == std::u16string_view::npos &&
        (vbVersion < 11 || !MayOpenXml(text))) {
        // Where no XML literal can hide a quote, the separators outside strings are found in one
        // pass with the quote parity, and the comment start once, at the first of them (each
        // search from the last separator walked the line from its start again). Only quotes and
        // the separator's first unit change anything: the comment-out detector splits every
        // comment it weighs into words, so they are found sixteen units at a time.
        int32_t comment = -1;
        bool inside = false;
        size_t prev = 0;
        const char16_t first = separator[0];
        UnitSearch::ForEachOf3(text, 0, u'"', first, first, [&](size_t i) {
            if (text[i] == u'"') {
                inside = !inside;
                return true;
            }
            // i < prev is a first unit inside the separator just taken: with "::" in "a::b", the
            // colon at index 1 sets prev to 3 and the one at index 2 must not count again.
            if (inside || i < prev) return true;
            // A separator of one unit is the unit found.
            if (separator.size() > 1 && text.substr(i, separator.size()) != separator) return true;
            if (comment < 0) comment = VBParseShared::FindCommentStart(text, vbVersion);
            // Stops the search at the comment, which then stays whole in the last part.
            if (comment > 0 && static_cast<int32_t>(i) + 1 >= comment) return false;
            // Empty parts as Mid and From give them: without a place in the text.
            parts.push_back(i > prev ? text.substr(prev, i - prev) : std::u16string_view());
            prev = i + separator.size();
            return true;
        });
        // The last part is added even when empty, so there is at least one part, also for an empty
        // text.
        parts.push_back(prev < text.size() ? text.substr(prev) : std::u16string_view());
        return;
    }
    VBParseShared::CodeSearch code(text, vbVersion);
    int32_t prev = 1;
    for (;;) {
        // An empty separator would match without moving on; it splits nothing, and the whole text
        // is the only part.
        const int32_t c = separator.empty() ? 0 : code.InCode(prev, separator);
        if (c == 0) {
            parts.push_back(From(text, prev));
            return;
        }
        parts.push_back(Mid(text, prev, c - 1));
        prev = c + Len(separator);
    }
}

std::u16string_view PopUntilDelimiter(std::u16string_view& text, char16_t delimiter) {
    const std::u16string_view t = text;
    int depth = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        const char16_t c = t[i];
        if (c == u'"') {
            // On the literal's last unit, so that the loop's step goes behind it.
            i = StringEnd(t, i) - 1;
        } else if (c == delimiter && depth == 0) {
            text = t.substr(i + 1);
            return t.substr(0, i);
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            --depth;
        } else if (c == u'{') {
            // Onto the matching "}" (or past the end); the loop steps over it.
            i = static_cast<size_t>(FindClosingBrace(t, static_cast<int32_t>(i) + 1)) - 1;
        }
    }
    // Without a delimiter the whole text is the piece. "a" and "a," therefore both end as "a" with
    // nothing left.
    text = {};
    return t;
}

int32_t SplitAtCommas(std::u16string_view text, std::vector<std::u16string_view>& parts, int vbVersion) {
    if (IsBlankText(text)) return 0;
    const std::vector<std::u16string_view> pieces = SplitTopLevel(text, u',', kListBrackets);
    // Pieces are added behind what parts already holds, and the count returned is of the new ones
    // only; ParseArgumentList clears its vector first.
    for (std::u16string_view piece : pieces) parts.push_back(Trim(piece));
    return static_cast<int32_t>(pieces.size());
}

namespace {

// The text of the argument list that starts the text: the part in its parentheses, else up to the
// statement's end; none after "=".
std::optional<std::u16string_view> ArgumentListText(std::u16string_view text) {
    std::u16string_view lt = LTrim(text);
    if (!lt.empty() && lt.front() == u'(') {
        std::u16string_view rest = lt;
        return VBParseShared::GetParenthesizedPart(rest, true);
    }
    // An "=" here makes the text an assignment, not a call; callers turn the missing list into 0
    // arguments.
    if (!lt.empty() && lt.front() == u'=') return std::nullopt;
    // A list without parentheses ends at the colon that ends its statement, not at that of a named
    // argument: "a, b:=1: c" gives "a, b:=1".
    int32_t c = FindSeparatorNotOperator(1, lt, u":", u":=");
    return RTrim(c ? Left(lt, c - 1) : lt);
}

}  // namespace

int32_t ParseArgumentList(std::u16string_view text, std::vector<std::u16string_view>& arguments,
                          int vbVersion) {
    // Cleared before the list is looked for, so no old arguments are left when there is none.
    arguments.clear();
    const std::optional<std::u16string_view> list = ArgumentListText(text);
    return list ? SplitAtCommas(*list, arguments, vbVersion) : 0;
}

int32_t CountArguments(std::u16string_view text, int) {
    const std::optional<std::u16string_view> list = ArgumentListText(text);
    return list ? CountListArguments(*list) : 0;
}

int32_t CountListArguments(std::u16string_view list) {
    // Asked for the number alone at each overloaded call: the commas are counted as SplitAtCommas
    // splits at them, without the parts.
    if (IsBlankText(list)) return 0;
    // Omitted arguments count: "a,,b" has two commas and so three arguments.
    return 1 + static_cast<int32_t>(CountTopLevel(list, u',', kListBrackets));
}

void SplitNamedArgument(std::u16string_view argument, std::u16string_view& name, std::u16string_view& value) {
    // Starting at 2 leaves room for a name of at least one unit. "Name:=1" has p = 5, and the
    // value begins at 7.
    int32_t p = VBParseShared::InStrCode(2, argument, u":=", kClassicVersion);
    if (p > 0) {
        name = Trim(Left(argument, p - 1));
        value = Trim(From(argument, p + 2));
    } else {
        name = {};
        value = Trim(argument);
    }
}

int32_t FindSeparatorNotOperator(int32_t start, std::u16string_view text, std::u16string_view separator,
                                 std::u16string_view op) {
    for (int32_t p = VBParseShared::InStrCode(start, text, separator, kClassicVersion); p > 0;
         p = VBParseShared::InStrCode(p + 1, text, separator, kClassicVersion)) {
        // op begins with separator, so a match may be the operator instead: in "a:=1: b" the colon
        // at 2 is rejected and the one at 5 returned.
        if (!From(text, p).starts_with(op)) return p;
    }
    return 0;
}

std::u16string_view TextAfterLeadingGroups(std::u16string_view text) {
    if (text.empty() || text.front() != u'(') return text;
    std::u16string_view t = text;
    while (!t.empty() && t.front() == u'(') {
        // An empty answer must end the loop, or a "(" that cannot be popped would be tried again
        // without end. "(a)(b) + c" loses both groups and leaves "+ c".
        if (VBParseShared::PopParenthesized(t).empty()) break;
        t = LTrim(t);
    }
    return t;
}

std::u16string_view StripOuterParentheses(std::u16string_view text) {
    std::u16string_view t = Trim(text);
    while (!t.empty() && t.front() == u'(') {
        std::u16string_view rest = t;
        std::u16string_view group = VBParseShared::PopParenthesized(rest);
        // Text behind the group means that the parentheses do not enclose the whole: "(a) + (b)"
        // stays as it is, while "((a))" becomes "a".
        if (group.empty() || !Trim(rest).empty()) break;
        t = Trim(group.substr(1, group.size() - 2));
    }
    return t;
}

void JoinContinuedLines(std::u16string& text, bool) {
    // A text of one line is left untouched, even its trailing blanks.
    if (text.find(kCrLf) == std::u16string::npos) return;
    std::u16string out;
    out.reserve(text.size());
    std::u16string_view rest = text;
    for (;;) {
        auto c = rest.find(kCrLf);
        if (c == std::u16string_view::npos) break;
        std::u16string_view ln = rest.substr(0, c);
        rest = LTrim(rest.substr(c + 2));
        // The continuation mark goes with the blank before it, and the next line's indentation is
        // trimmed above: "a _" followed by "  b" becomes "a b".
        if (ln.ends_with(u" _")) ln.remove_suffix(2);
        ln = RTrim(ln);
        out.append(ln);
        // A line that ends in a dot breaks within a member access, so the name must follow the dot
        // directly.
        if (ln.empty() || ln.back() != u'.') out.push_back(kBlank);
    }
    out.append(rest);
    text = std::move(out);
}

bool IsAttributeLine(std::u16string_view text, int vbVersion) {
    // The blank belongs to the prefix, so a name that merely begins with "attribute" does not
    // match.
    return vbVersion >= 4 && vbVersion <= 7 && StartsWithNoCase(text, u"attribute ");
}

int32_t FindEmptyStringLiteral(std::u16string_view text, int32_t start, int vbVersion) {
    if (!VBParseShared::MayHoldXML(text, vbVersion)) {
        // One pass over the runs of quotes with the quote parity: an empty literal is a run of
        // exactly two that opens outside a literal (a longer run is a literal's doubled quote).
        // A search for the next pair from the line's start again made a literal of many doubled
        // quotes cost the square of its length.
        bool inside = false;
        for (size_t i = text.find(u'"'); i != std::u16string_view::npos;) {
            size_t end = i;
            while (end < text.size() && text[end] == u'"') ++end;
            // Runs before start are still walked, since the quote parity depends on them; only the
            // answer is held back.
            if (!inside && end - i == 2 && static_cast<int32_t>(i) + 1 >= start)
                return static_cast<int32_t>(i) + 1;
            // An even run inside a literal is doubled quotes and leaves the state alone; an odd
            // one opens or closes a literal.
            if ((end - i) % 2 != 0) inside = !inside;
            i = text.find(u'"', end);
        }
        return 0;
    }
    int32_t p = start;
    for (;;) {
        int32_t q = VBParseShared::InStrOutsideStrings(p, text, u"\"\"", vbVersion);
        if (q == 0) return 0;
        // A third quote on either side makes the pair part of a longer run, which is no empty
        // literal.
        if (At(text, q - 1) == u'"' || At(text, q + 2) == u'"') {
            p = q + 2;
            continue;
        }
        return q;
    }
}

int32_t CountOutsideStrings(std::u16string_view text, std::u16string_view find, int32_t limit,
                            int vbVersion) {
    // An empty find has no length to move on by, so it is answered before the loop.
    if (find.empty()) return 0;
    int32_t n = 0;
    // A limit of 0 means none; otherwise matches beginning up to and including limit count. Each
    // search starts behind the last match, so matches do not overlap.
    for (int32_t p = VBParseShared::InStrCode(1, text, find, vbVersion); p > 0 && (limit == 0 || p <= limit);
         p = VBParseShared::InStrCode(p + Len(find), text, find, vbVersion))
        ++n;
    return n;
}

int32_t FindAnyKeywordBefore(int32_t start, int32_t limit, std::u16string_view text, int vbVersion,
                             std::initializer_list<std::u16string_view> keywords) {
    int32_t i = 0;
    for (auto kw : keywords) {
        ++i;
        // An empty keyword in second or third place ends the list; in any other place it is passed
        // but still numbered.
        if (kw.empty()) {
            if (i == 2 || i == 3) break;
            continue;
        }
        // The answer is the keyword's 1-based number in the list, and the list's order decides,
        // not which stands first in the text.
        if (VBParseShared::FindKeyword(start, text, kw, vbVersion, limit) > 0) return i;
    }
    return 0;
}

int32_t FindFirstKeyword(int32_t start, int32_t limit, std::u16string_view text, int vbVersion,
                         const std::vector<std::u16string_view>& keywords) {
    int32_t best = 0;
    for (auto kw : keywords) {
        int32_t p = VBParseShared::FindKeyword(start, text, kw, vbVersion, limit);
        // Here the place in the text decides: all keywords are sought and the smallest place wins.
        if (p > 0 && (best == 0 || p < best)) best = p;
    }
    return best;
}

int32_t InStrRevCode(int32_t start, std::u16string_view text, std::u16string_view find, int vbVersion) {
    // After a match inside a literal the search goes on from one unit further left.
    for (int32_t p = FindRev(text, find, start); p > 0; p = FindRev(text, find, p - 1)) {
        if (!VBParseShared::IsInStringOrXML(text, p, vbVersion) &&
            !LiteralSyntax::IsInDateLiteral(text, p, vbVersion))
            return p;
    }
    return 0;
}

int32_t InStrRevEither(std::u16string_view text, std::u16string_view first, std::u16string_view second) {
    // An empty search text counts as not found, so the answer is the later place of the other, or
    // 0.
    int32_t a = first.empty() ? 0 : FindRev(text, first, Len(text));
    int32_t b = second.empty() ? 0 : FindRev(text, second, Len(text));
    return a > b ? a : b;
}

void IsolateLine(std::u16string_view& text, std::u16string_view& before, std::u16string_view& after,
                 int32_t pos) {
    const std::u16string_view t = text;
    // A line break before pos takes two units, so none can stand there below 3.
    int32_t b = pos >= 3 ? FindRev(t, kCrLf, pos - 2) : 0;
    int32_t a = Find(t, kCrLf, pos < 1 ? 1 : pos);
    // before keeps the line break at its end and after begins with one, so before, text and after
    // put together are the original. In three lines "ab", "cd", "ef" with pos 6, text becomes
    // "cd".
    before = b ? Left(t, b + 1) : std::u16string_view{};
    after = a ? From(t, a) : std::u16string_view{};
    text = Mid(t, b ? b + 2 : 1, a ? a - 1 : Len(t));
}

std::u16string_view GetIndentation(std::u16string_view line) {
    return line.substr(0, SkipBlanks(line, 0, Blanks::SpaceTab));
}

int32_t CountLeadingBlanks(std::u16string_view line) {
    return static_cast<int32_t>(SkipBlanks(line, 0));
}

int32_t FirstNonZero(int32_t a, int32_t b) {
    // 0 stands for not found, so it must lose against any place: (0, 7) gives 7 and (5, 3) gives
    // 3.
    if (a == 0) return b;
    if (b == 0) return a;
    return a < b ? a : b;
}

int32_t FirstNonZero3(int32_t a, int32_t b, int32_t c) {
    return FirstNonZero(FirstNonZero(a, b), c);
}

int32_t FirstNonZeroIndex(int32_t a, int32_t b, int32_t c) {
    const int32_t v[3] = {a, b, c};
    int32_t best = 0, index = 0;
    for (int32_t i = 0; i < 3; ++i) {
        // Equal places go to the later argument: (4, 4, 0) gives 2. The test of index is needed
        // because best begins at 0.
        if (v[i] != 0 && (index == 0 || v[i] <= best)) {
            best = v[i];
            index = i + 1;
        }
    }
    return index;
}

std::u16string RemoveAmpersands(std::u16string_view caption) {
    std::u16string out;
    out.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != u'&') {
            out.push_back(caption[i]);
        } else if (i + 1 < caption.size() && caption[i + 1] == u'&') {
            out.push_back(u'&');
            ++i;
        }
    }
    return out;
}

std::u16string_view GetQuotedPath(std::u16string_view text) {
    for (int32_t q = Find(text, u'"'); q > 0; q = Find(text, u'"', q + 1)) {
        if (IsAsciiLetter(At(text, q + 1)) && At(text, q + 2) == u':' && At(text, q + 3) == u'\\') {
            // The search starts behind the backslash, and the path is returned without its quotes;
            // a drive path whose quote is not closed is no answer.
            int32_t close = Find(text, u'"', q + 4);
            if (close > 0) return Mid(text, q + 1, close - 1);
        }
    }
    return {};
}

int32_t GetAssignmentRefType(std::u16string_view textAfterWord, int vbVersion) {
    std::u16string_view t = LTrim(textAfterWord);
    if (t.empty()) return 2;
    if (t.front() == u'=') return 1;
    // Compound assignments such as "&=" answer 5 from version 8 on. "<=" and ">=" are not in the
    // list, so a comparison falls through to 2.
    if (vbVersion >= 8 && t.size() >= 2 && t[1] == u'=') {
        switch (t.front()) {
            case u'&':
            case u'*':
            case u'+':
            case u'-':
            case u'/':
            case u'\\':
            case u'^':
                return 5;
            default:
                break;
        }
    }
    // The shift assignments have three units, so the test of t[1] above cannot see them.
    if (vbVersion >= 9 && (t.starts_with(u"<<=") || t.starts_with(u">>="))) return 5;
    return 2;
}

}  // namespace codrovan::VBParse
