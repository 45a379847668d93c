#include "phase1/text/VBParseShared.h"

#include <algorithm>
#include <array>

#include "phase1/text/ViewText.h"
#include "phase1/text/XMLParserVB2008.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

namespace codrovan::VBParseShared {

using namespace TextView;
using namespace ViewText;
using namespace std::string_view_literals;

namespace {

constexpr int kClassicVersion = 6;

// The leading attribute blocks of a line: their number, the inside of the last one, and what
// follows them.
int CountAttributeBlocks(std::u16string_view& text, std::u16string_view& lastInside) {
    int n = 0;
    for (;;) {
        text = LTrim(text);
        if (text.empty() || text.front() != u'<') break;
        std::u16string_view rest = text;
        std::u16string_view block = PopAngleGroup(rest);
        if (block.empty()) break;
        lastInside = block.substr(1, block.size() - 2);
        text = rest;
        ++n;
    }
    return n;
}

// The digits at the start of the text. Every line is asked, in the comment search and the label
// search: kept inline there.
inline int32_t LeadingDigits(std::u16string_view text) {
    size_t n = 0;
    while (n < text.size() && IsDigit(text[n])) ++n;
    return static_cast<int32_t>(n);
}

// Whether a Rem may start at the first non-blank from start (FindRemAt says 0 otherwise): most
// lines start with another letter, and the full test is then not called.
inline bool MayStartRem(std::u16string_view text, int32_t start) {
    const size_t p = SkipBlanks(text, start < 1 ? 0 : static_cast<size_t>(start - 1));
    return p < text.size() && (text[p] | 0x20) == u'r';
}

bool IsLabelChar(char16_t c) {
    return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

bool IsLabel(std::u16string_view label) {
    if (label.empty()) return false;
    for (char16_t c : label) {
        switch (c) {
            case u'-':
            case u' ':
            case u'+':
            case u'\\':
            case u'*':
            case u'"':
            case u'#':
            case u'$':
            case u'.':
            case u'(':
            case u')':
                return false;
            default:
                if (!IsLabelChar(c)) return false;
        }
    }
    static const std::u16string_view kStatements[] = {u"do",        u"loop",   u"wend",   u"next",  u"else",
                                                      u"end",       u"resume", u"return", u"print", u"close",
                                                      u"randomize", u"rem",    u"stop"};
    for (auto s : kStatements)
        if (EqualsNoCase(label, s)) return false;
    return true;
}

// Lower case of the last up to 11 characters of t.
std::u16string_view LastElevenLower(std::u16string_view t, char16_t (&buffer)[11]) {
    std::size_t n = t.size() < 11 ? t.size() : 11;
    std::u16string_view tail = t.substr(t.size() - n);
    // Line ends are nearly all ASCII: those units are lowered here, the rest by the table's rules.
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t c = tail[i];
        buffer[i] = c < 0x80 ? (c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c) : CaseFold::Lower(c);
    }
    return std::u16string_view(buffer, n);
}

// One bit for each lower-case ASCII letter that one of the words begins (first) or ends with.
constexpr uint32_t LetterBits(std::initializer_list<std::u16string_view> words, bool first) {
    uint32_t bits = 0;
    for (std::u16string_view w : words) bits |= 1u << ((first ? w.front() : w.back()) - u'a');
    return bits;
}

// The bit of a unit that is an ASCII letter, in either case; 0 for any other unit.
constexpr uint32_t LetterBit(char16_t c) {
    return IsAsciiLetter(c) ? 1u << ((c | 0x20) - u'a') : 0u;
}

// The key of a word of ASCII letters, in either case, of up to twelve letters: five bits a letter,
// so that words of different lengths or letters have different keys. The continuation rules
// compare a line's first and last words with a few keywords, in one switch on the key instead of a
// comparison with each word.
constexpr uint64_t WordKey(std::u16string_view word) {
    uint64_t key = 0;
    for (char16_t c : word) key = key << 5 | static_cast<uint64_t>((c | 0x20) - u'a' + 1);
    return key;
}

// The text (the line after a query's line) begins with a word that goes on with the query, or
// with "In" (of For Each ... In): only its first words are read. start is the index of the text's
// first unit that is no blank, npos when there is none.
bool BeginsWithQueryWord(std::u16string_view text, size_t start) {
    // Most lines begin with a unit that begins none of the words (nor Group By, Group Join or
    // Order By), and no word is then taken.
    static constexpr uint32_t kInitials =
        LetterBits({u"aggregate", u"distinct", u"from", u"join", u"let", u"select", u"skip", u"take",
                    u"where", u"in", u"into", u"on", u"ascending", u"descending", u"group", u"order"},
                   true);
    if (start == npos || (LetterBit(text[start]) & kInitials) == 0) return false;
    text = text.substr(start);
    const std::u16string_view first = PopLetters(text);
    if (first.size() < 2 || first.size() > 10) return false;
    switch (WordKey(first)) {
        case WordKey(u"aggregate"):
        case WordKey(u"distinct"):
        case WordKey(u"from"):
        case WordKey(u"join"):
        case WordKey(u"let"):
        case WordKey(u"select"):
        case WordKey(u"skip"):
        case WordKey(u"take"):
        case WordKey(u"where"):
        case WordKey(u"in"):
        case WordKey(u"into"):
        case WordKey(u"on"):
        case WordKey(u"ascending"):
        case WordKey(u"descending"):
            return true;
        case WordKey(u"group"): {
            const std::u16string_view second = PopLetters(text);
            return EqualsNoCase(second, u"by"sv) || EqualsNoCase(second, u"join"sv);
        }
        case WordKey(u"order"):
            return EqualsNoCase(PopLetters(text), u"by"sv);
        default:
            return false;
    }
}

// What the last word of a line is to the continuation rules (bits of EndWordKinds): an operator
// that needs its right operand, "With", a query operator or "In".
constexpr uint32_t kEndOperator = 1, kEndWith = 2, kEndQuery = 4;

// The kinds of the word that ends the right-trimmed line t, as EndsWithAnyWord finds the words in
// the lowered end of the line, its last eleven units: the word either begins that end or follows
// a separator. Lowering maps no unit to an ASCII letter or a separator nor one of them to another
// unit, so the end's last run of letters is that of t, and only the two-word endings need the end
// lowered. No word sought has ten letters or more.
uint32_t EndWordKinds(std::u16string_view t) {
    size_t from = t.size();
    while (from > 0 && IsAsciiLetter(t[from - 1])) {
        --from;
        if (t.size() - from >= 10) return 0;
    }
    if (from == t.size()) return 0;
    const std::u16string_view word = t.substr(from);
    const uint64_t key = WordKey(word);
    // The two-word endings end with these words, which follow a blank: EndsWithAnyWord decides.
    if (key == WordKey(u"by") || key == WordKey(u"while")) {
        char16_t buffer[11];
        const std::u16string_view lowerEnd = LastElevenLower(t, buffer);
        return EndsWithAnyWord(lowerEnd, {u"group by"sv, u"order by"sv, u"skip while"sv, u"take while"sv}) > 0
                   ? kEndQuery
                   : 0;
    }
    if (from > 0 && !IsSeparatorAt(t, static_cast<int32_t>(from))) return 0;
    switch (key) {
        case WordKey(u"is"):
        case WordKey(u"or"):
        case WordKey(u"mod"):
        case WordKey(u"and"):
        case WordKey(u"xor"):
        case WordKey(u"like"):
        case WordKey(u"isnot"):
        case WordKey(u"orelse"):
        case WordKey(u"andalso"):
            return kEndOperator;
        case WordKey(u"with"):
            return kEndWith;
        case WordKey(u"in"):
        case WordKey(u"on"):
        case WordKey(u"let"):
        case WordKey(u"from"):
        case WordKey(u"join"):
        case WordKey(u"skip"):
        case WordKey(u"take"):
        case WordKey(u"into"):
        case WordKey(u"where"):
        case WordKey(u"select"):
        case WordKey(u"equals"):
        case WordKey(u"aggregate"):
            return kEndQuery;
        default:
            return 0;
    }
}

// Is the end of line, continued directly by the text from start, inside an XML literal? On True,
// end is the text position of the literal's last character, or L + 1 when it runs to the end.
// The check looks at a window of the following lines and widens it only while the literal stays
// open inside the window, so a file is never copied whole for one line.
bool LineEndInXML(const std::u16string& line, std::u16string_view text, int32_t start, int vbVersion,
                  int32_t& end) {
    thread_local std::u16string combined;
    const int32_t textLen = Len(text);
    int32_t lines = 8;
    for (;;) {
        int32_t winEnd = start;  // position after the window
        int32_t n = 0;
        while (n < lines) {
            int32_t c = Find(text, kCrLf, winEnd);
            if (c == 0) {
                winEnd = textLen + 1;
                break;
            }
            winEnd = c + 2;
            ++n;
        }
        if (n == lines && winEnd > textLen) winEnd = textLen + 1;
        combined.assign(line);
        combined.append(Mid(text, start, winEnd - 1));
        XMLParserVB2008 xml;
        const int32_t lineLen = Len(line);
        if (!xml.IsInXML(combined, lineLen + 1, vbVersion)) return false;
        int32_t e = xml.GetEndOfXML();
        if (e == Len(combined) + 1) {
            if (winEnd <= textLen) {
                lines *= 4;
                continue;
            }
            end = textLen + 1;
            return true;
        }
        end = start + (e - lineLen - 1);
        return true;
    }
}

void AppendWithoutCrLf(std::u16string& out, std::u16string_view t) {
    std::size_t p = 0;
    for (;;) {
        std::size_t c = t.find(kCrLf, p);
        if (c == std::u16string_view::npos) {
            out.append(t.substr(p));
            return;
        }
        out.append(t.substr(p, c - p));
        p = c + 2;
    }
}

void AppendJoinedForCode(std::u16string& out, std::u16string_view t) {
    std::size_t p = 0;
    std::u16string piece;
    for (;;) {
        std::size_t c = t.find(kCrLf, p);
        std::u16string_view ln =
            t.substr(p, c == std::u16string_view::npos ? std::u16string_view::npos : c - p);
        if (!ln.empty()) {
            piece.assign(ln);
            TrimForJoin(piece);
            out.append(LTrim(piece));
        }
        if (c == std::u16string_view::npos) return;
        p = c + 2;
    }
}

}  // namespace

// ---------------------------------------------------------------- line reading

std::u16string_view ReadPhysicalLine(int32_t& pos, std::u16string_view text) {
    const int32_t len = Len(text);
    if (pos < 1 || pos > len + 1) {
        pos = 0;
        return {};
    }
    const size_t c = Text::FindCrLf(text, static_cast<size_t>(pos - 1));
    if (c == std::u16string_view::npos) {
        std::u16string_view rest = From(text, pos);
        pos = 0;
        return rest;
    }
    std::u16string_view ln = text.substr(pos - 1, c - (pos - 1));
    pos = static_cast<int32_t>(c) + 3;
    return ln;
}

void TrimForJoin(std::u16string& text) {
    text.resize(RTrim(text).size());
    if (text.empty() || text.back() != u'.') text.push_back(kBlank);
}

std::u16string JoinLinesForCode(std::u16string_view text) {
    std::u16string out;
    AppendJoinedForCode(out, text);
    return out;
}

int32_t ReadLogicalLine(int32_t& pos, std::u16string_view text, std::u16string& line, int vbVersion,
                        LogicalLineMode mode) {
    line.clear();
    if (pos <= 0) {
        pos = 0;
        return 0;
    }
    int32_t count = 0;
    for (;;) {
        std::u16string_view phys = ReadPhysicalLine(pos, text);
        std::u16string_view lastPhys = phys;
        // The indentation of every line read for the parsers is passed over eight units at a time,
        // and the line is blank when nothing is left of it.
        if (mode == LogicalLineMode::JoinTrimmed) {
            phys = RTrim(phys.substr(std::min(UnitSearch::SkipUnit(phys, 0, kBlank), phys.size())));
            lastPhys = phys;
        }
        line.append(phys);
        ++count;
        // A line that is all comment opens no XML literal (a "<" in it stands in the comment) and
        // continues nowhere; documentation comments, a third of some projects' lines, hold tags.
        const bool allComment = vbVersion >= 11 && StartsWithComment(line);

        // Physical lines that continue an XML literal belong to this logical line.
        if (vbVersion >= 11 && pos != 0 && !allComment && XMLParserVB2008::MayOpenXML(line, vbVersion)) {
            int32_t end = 0;
            while (pos != 0 && LineEndInXML(line, text, pos, vbVersion, end)) {
                int32_t crlf = Find(text, kCrLf, end + 1);
                int32_t absorbedEnd = crlf ? crlf - 1 : Len(text);
                std::u16string_view absorbed = Mid(text, pos, absorbedEnd);
                count += Text::CountLines(absorbed);
                switch (mode) {
                    case LogicalLineMode::JoinTrimmed:
                        AppendJoinedForCode(line, absorbed);
                        break;
                    case LogicalLineMode::Join:
                        AppendWithoutCrLf(line, absorbed);
                        break;
                    default:
                        line.append(kCrLf);
                        line.append(absorbed);
                        break;
                }
                int32_t lastBreak = FindRev(absorbed, kCrLf, Len(absorbed));
                lastPhys = lastBreak ? From(absorbed, lastBreak + 2) : absorbed;
                pos = crlf ? crlf + 2 : 0;
            }
        }
        if (pos == 0) break;

        // Explicit continuation with " _".
        if (line.ends_with(u" _"sv)) {
            if (vbVersion >= 8 && FindCommentStart(line, vbVersion) > 0) break;
            switch (mode) {
                case LogicalLineMode::KeepLines:
                    line.pop_back();
                    line.resize(RTrim(line).size());
                    line.append(kCrLf);
                    break;
                case LogicalLineMode::KeepRaw:
                    line.append(kCrLf);
                    break;
                default:
                    line.resize(line.size() - 2);
                    TrimForJoin(line);
                    break;
            }
            continue;
        }

        // Implicit continuation (VB 2010 and later).
        if (vbVersion < 12) break;
        if (IsBlankText(lastPhys)) break;
        std::u16string_view lineView = line;
        std::u16string_view lead = LTrim(lineView);
        // A directive continues nowhere, nor does a comment: the comment test below would stop it
        // after the continuation rules had read its last word and the next line's first.
        if (allComment || (!lead.empty() && lead.front() == u'#')) break;
        // The continuation rules read only the first words of the next line, which hold no line
        // break: the rest of the text serves without seeking that line's end.
        const std::u16string_view next = text.substr(static_cast<size_t>(pos - 1));
        // Both tests must pass; the continuation rules usually decide faster than the comment scan.
        if (!IsImplicitContinuation(lineView, next, vbVersion)) break;
        if (FindCommentStart(lineView, vbVersion) > 0) break;
        if (mode == LogicalLineMode::KeepLines) {
            line.resize(RTrim(line).size());
            line.append(kCrLf);
        } else if (mode == LogicalLineMode::KeepRaw) {
            line.append(kCrLf);
        } else {
            TrimForJoin(line);
        }
    }
    return count;
}

bool IsImplicitContinuation(std::u16string_view line, std::u16string_view nextLine, int vbVersion) {
    std::u16string_view t = RTrim(line);
    if (t.empty()) return false;
    const char16_t last = t.back();
    // Every word the rules below look for at the end of the line ends with a letter, and lowering
    // maps no other unit to an ASCII letter: a line that ends with another unit (most end with a
    // parenthesis or a quote) ends with no word. The line's last word is classified once for the
    // rules that ask for one; the end is lowered only for the few that compare it with words.
    const bool endsWithLetter = LetterBit(last) != 0;
    const uint32_t endWord = endsWithLetter ? EndWordKinds(t) : 0;
    char16_t buf[11];
    auto lowerEnd = [&] { return endsWithLetter ? LastElevenLower(t, buf) : std::u16string_view(); };
    const bool endsWithWith = (endWord & kEndWith) != 0;
    const bool endsWithQueryWord = (endWord & kEndQuery) != 0;
    // The next line's indentation is passed over once, sixteen units at a time.
    const size_t nextAt = UnitSearch::SkipUnit(nextLine, 0, kBlank);

    switch (last) {
        case u',':
        case u'.':
        case u'(':
        case u'{':
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'\\':
        case u'^':
        case u'=':
        case u'<':
            return true;
        case u'>': {
            std::u16string_view rest = line;
            std::u16string_view lastInside;
            int blocks = CountAttributeBlocks(rest, lastInside);
            if (blocks > 0 && Trim(rest).empty()) {
                // Only an assembly or module attribute keeps the line from going on, and its name
                // holds a colon: a last block without one is not split.
                if (lastInside.find(u':') == npos) return true;
                std::vector<std::u16string_view> names, args;
                SplitAttributes(lastInside, names, args);
                if (names.empty()) return true;
                const std::u16string_view name = names.back();
                if (!StartsWithNoCase(name, u"assembly:"sv) && !StartsWithNoCase(name, u"module:"sv))
                    return true;
            } else {
                int32_t p = Len(line) - 1;
                XMLParserVB2008 xml;
                if (!xml.IsInXML(line, p, vbVersion) && !xml.IsInXMLAxis(line, p, vbVersion)) return true;
            }
            break;
        }
        case u'&':
            if (IsSeparatorAt(t, Len(t) - 1)) return true;
            break;
        default:
            if (t.ends_with(u".@"sv) || t.ends_with(u">>"sv) || t.ends_with(u"<<"sv) || t.ends_with(u"<>"sv))
                return true;
            if ((endWord & kEndOperator) != 0) return true;
            if (endsWithWith) {
                if (EndsWithAnyWord(lowerEnd(), {u"end with"sv}) == 0) return true;
            } else if (nextAt != npos) {
                const char16_t n = nextLine[nextAt];
                if (n == u')' || n == u'}' || n == u'>') return true;
            }
            break;
    }

    // What follows goes on only where the line ends with a query operator or "In", the next
    // line begins with one, or the line ends with "With": the three tests below ask for one of
    // them. Most lines have none, and the keywords of the line are then not sought at all.
    const bool nextBeginsWithQueryWord = BeginsWithQueryWord(nextLine, nextAt);
    if (!endsWithWith && !endsWithQueryWord && !nextBeginsWithQueryWord) return false;

    bool mayQuery = false, mayFor = false, mayNew = false;
    // Keywords count only at the start of the line or after a blank: the search goes from blank
    // to blank, not over every unit of the line (it runs for every line of every file).
    auto keywordAt = [&](std::size_t i) {
        const char16_t c = char16_t(line[i] | 0x20);  // ASCII letters in lower case
        if (c == u'f') {
            std::u16string_view at = line.substr(i);
            if (StartsWithNoCase(at, u"for"sv)) mayFor = true;
            if (StartsWithNoCase(at, u"from"sv)) mayQuery = true;
        } else if (c == u'a') {
            if (StartsWithNoCase(line.substr(i), u"aggregate"sv)) mayQuery = true;
        } else if (c == u'n' && endsWithWith) {
            if (StartsWithNoCase(line.substr(i), u"new"sv)) mayNew = true;
        }
    };
    if (!line.empty()) keywordAt(0);
    UnitSearch::ForEachOf3(line, 0, kBlank, kBlank, kBlank, [&](std::size_t blank) {
        if (blank + 1 < line.size()) keywordAt(blank + 1);
        return true;
    });
    if (!mayQuery && !mayFor && !mayNew) return false;
    thread_local std::u16string lower;
    LowerInto(line, lower);
    std::u16string_view lowerLine = lower;

    // Query expressions.
    if (lowerLine.find(u"from"sv) != std::u16string_view::npos ||
        lowerLine.find(u"aggregate"sv) != std::u16string_view::npos) {
        int32_t k = FindAnyKeyword(1, lowerLine, vbVersion, {u"from"sv, u"aggregate"sv});
        if (k > 0) {
            int32_t p = InStrCode(1, lowerLine, k == 1 ? u"from"sv : u"aggregate"sv, vbVersion);
            std::u16string_view before = RTrim(Left(lowerLine, p - 1));
            if (before.empty() || !IsAsciiLetter(before.back())) {
                if (endsWithQueryWord || nextBeginsWithQueryWord) return true;
            }
        }
    }
    // For Each ... In
    if (lowerLine.find(u"for"sv) != std::u16string_view::npos) {
        int32_t f = FindKeyword(1, lowerLine, u"for"sv, vbVersion);
        if (f > 0 && From(lowerLine, f).starts_with(u"for each"sv)) {
            if (EndsWithAnyWord(lowerEnd(), {u"in"sv}) > 0) return true;
            std::u16string_view n = nextLine;
            if (EqualsNoCase(PopLetters(n), u"in"sv)) return true;
        }
    }
    // New ... With { initialiser on the next line.
    if (EndsWithAnyWord(lowerEnd(), {u"with"sv}) > 0 && FindKeyword(1, lowerLine, u"new"sv, vbVersion) > 0) {
        std::u16string_view n = LTrim(nextLine);
        if (!n.empty() && n.front() == u'{') return true;
    }
    return false;
}

int32_t GetLineNumberLength(std::u16string_view text, int) {
    return LeadingDigits(text);
}

std::u16string_view PopLineLabel(std::u16string_view& text, int vbVersion) {
    const std::u16string_view orig = text;
    std::size_t removed = 0;
    if (vbVersion <= 7) {
        std::size_t n = static_cast<std::size_t>(LeadingDigits(text));
        if (n > 0) {
            n = SkipBlanks(text, n);
            removed = n;
            text = text.substr(n);
        }
    }
    // A label holds no blank: the search for its colon ends at the first blank (most lines have
    // one long before any colon), where IsLabel would say no.
    const size_t mark = UnitSearch::FindAnyOf3(text, 0, u':', u' ', u' ');
    const size_t colon =
        mark != std::u16string_view::npos && text[mark] == u':' ? mark : std::u16string_view::npos;
    const int32_t c = colon == std::u16string_view::npos ? 0 : static_cast<int32_t>(colon) + 1;
    if (c > 1 && IsLabel(Left(text, c - 1))) {
        removed += static_cast<std::size_t>(c);
        text = text.substr(c);
    }
    return orig.substr(0, removed);
}

bool IsMultiLineLambda(std::u16string_view rest, int kind, int vbVersion) {
    if (vbVersion < 12) return false;
    if (kind == 1) return true;
    std::u16string_view after = LTrim(SkipLeadingParentheses(LTrim(rest)));
    if (kind == 2) return after.empty() || StartsWithNoCase(after, u"as ");
    return after.empty();
}

// ---------------------------------------------------------------- comments and literals

bool StartsWithComment(std::u16string_view text) {
    const std::u16string_view lead = LTrim(text);
    return !lead.empty() && lead.front() == u'\'';
}

bool MayHoldXML(std::u16string_view text, int vbVersion) {
    // Asked of every line, which seldom holds either mark: sixteen units are tested at a time.
    return vbVersion >= 11 && UnitSearch::FindAnyOf3(text, 0, u'<', u'@', u'@') != std::u16string_view::npos;
}

bool IsInString(std::u16string_view text, int32_t pos) {
    if (pos <= 1) return false;
    std::size_t n = static_cast<std::size_t>(pos - 1) < text.size() ? pos - 1 : text.size();
    int quotes = 0;
    for (std::size_t i = 0; i < n; ++i) quotes += text[i] == u'"';
    return (quotes & 1) != 0;
}

bool IsInStringOrXML(std::u16string_view text, int32_t pos, int vbVersion) {
    if (IsInString(text, pos)) return true;
    if (!MayHoldXML(text, vbVersion)) return false;
    XMLParserVB2008 xml;
    return xml.IsInXML(text, pos, vbVersion) || xml.IsInXMLAxis(text, pos, vbVersion);
}

int32_t SkipStringLiteral(std::u16string_view text, int32_t start) {
    if (start < 1 || start > Len(text) || text[start - 1] != u'"') return 0;
    return static_cast<int32_t>(StringEnd(text, static_cast<size_t>(start - 1))) + 1;
}

int32_t FindRemAt(std::u16string_view text, int32_t start, int vbVersion) {
    const int32_t p =
        static_cast<int32_t>(SkipBlanks(text, start < 1 ? 0 : static_cast<size_t>(start - 1))) + 1;
    // Asked at the start of every line: most start with another letter.
    if (static_cast<size_t>(p) > text.size() || (text[p - 1] != u'r' && text[p - 1] != u'R')) return 0;
    if (!StartsWithNoCase(From(text, p), u"rem")) return 0;
    return SkipIdentifier(text, p, vbVersion) == p + 3 ? p : 0;
}

namespace {

// Calls visit(i) for each index i of a quote, an apostrophe and a "rem" in any case of its
// letters, in order, until visit returns false; visit may be called for other units too and must
// look at the unit itself. Every line of every VB.NET file is searched for its comment: sixteen
// units are compared at a time, and an "r" stops the search only where "em" follows it (most lines
// hold many an "r" and seldom a Rem).
template <typename Visit>
void ForEachNetCommentMark(std::u16string_view text, Visit&& visit) {
    const size_t n = text.size();
    const char16_t* const data = text.data();
    size_t i = 0;
#if defined(__SSE2__)
    // A block at `at` reads the units at to at + 17: the sixteen it marks and the two after them.
    constexpr size_t kSpan = 18;
    if (n >= kSpan) {
        const __m128i quote = _mm_set1_epi8('"'), apostrophe = _mm_set1_epi8('\'');
        const __m128i caseBit = _mm_set1_epi8(0x20), r = _mm_set1_epi8('r'), e = _mm_set1_epi8('e'),
                      m = _mm_set1_epi8('m');
        // Units from 256 on pack to 255 or 0, neither of them a mark nor a letter.
        auto packed = [&](size_t from) {
            return _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from)),
                                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from + 8)));
        };
        auto mask = [&](size_t from) {
            const __m128i v0 = packed(from), v1 = packed(from + 1), v2 = packed(from + 2);
            const __m128i marks = _mm_or_si128(_mm_cmpeq_epi8(v0, quote), _mm_cmpeq_epi8(v0, apostrophe));
            const __m128i rem = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(v0, caseBit), r),
                                                            _mm_cmpeq_epi8(_mm_or_si128(v1, caseBit), e)),
                                              _mm_cmpeq_epi8(_mm_or_si128(v2, caseBit), m));
            return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(marks, rem)));
        };
        auto each = [&](size_t base, unsigned bits) {
            for (; bits != 0; bits &= bits - 1)
                if (!visit(base + static_cast<size_t>(__builtin_ctz(bits)))) return false;
            return true;
        };
        for (; i + kSpan <= n; i += 16)
            if (!each(i, mask(i))) return;
        // The block that ends with the text, without its lanes before i, marks up to the third
        // unit from the end; the last two hold no whole "rem" and are tested below.
        const size_t last = n - kSpan;
        if (i < last + 16) {
            if (!each(last, mask(last) & (~0u << (i - last)))) return;
            i = last + 16;
        }
    }
#endif
    for (; i < n; ++i) {
        const char16_t c = data[i];
        const bool mark =
            c == u'"' || c == u'\'' ||
            ((c | 0x20) == u'r' && i + 2 < n && (data[i + 1] | 0x20) == u'e' && (data[i + 2] | 0x20) == u'm');
        if (mark && !visit(i)) return;
    }
}

// The comment search of a classic line from its first quote, apostrophe or colon (`mark`, the
// text's size when it holds none), for a line that holds one or may start with a Rem. A Rem
// starts a statement: after the line number or after a colon outside strings. One pass with the
// quote parity finds the first apostrophe outside strings and the Rem statements before it (a
// search from every colon again made a long line of statements cost the cube of its length). A
// Rem after the apostrophe cannot come first: FindRemAt answers its start or later. Kept out of
// line: the lines without a mark then return without setting up the walk.
[[gnu::noinline]] int32_t CommentStartFromMark(std::u16string_view text, size_t mark, bool startMayRem,
                                               bool& colonBefore) {
    int32_t pos = 1;
    int32_t r = 0;
    if (startMayRem) {
        pos = LeadingDigits(text) + 1;
        r = MayStartRem(text, pos) ? FindRemAt(text, pos, kClassicVersion) : 0;
    }
    int32_t a = 0;
    bool inside = false;
    // Only the three marks below change anything: the search passes over the units between them.
    UnitSearch::ForEachOf3(text, mark, u'"', u'\'', u':', [&](size_t i) {
        const char16_t c = text[i];
        if (c == u'"') {
            inside = !inside;
        } else {
            if (c == u':') colonBefore = true;
            if (!inside) {
                if (c == u'\'') {
                    a = static_cast<int32_t>(i) + 1;
                    return false;
                }
                if (r == 0 && c == u':' && static_cast<int32_t>(i) + 1 >= pos)
                    r = FindRemAt(text, static_cast<int32_t>(i) + 2, kClassicVersion);
            }
        }
        return true;
    });
    // A Rem found before the apostrophe (or without one) starts at a colon the walk has passed,
    // or at the line's start: the colons before it were seen.
    if (a == 0) return r;
    if (r == 0) return a;
    return a < r ? a : r;
}

}  // namespace

int32_t FindCommentStartClassic(std::u16string_view text) {
    bool colonBefore = false;
    return FindCommentStartClassic(text, colonBefore);
}

int32_t FindCommentStartClassic(std::u16string_view text, bool& colonBefore) {
    colonBefore = false;
    if (text.empty()) return 0;
    if (text.front() == u'!') {
        const int32_t start = Find(text, u'\'');
        colonBefore = Find(start > 0 ? text.substr(0, static_cast<size_t>(start - 1)) : text, u':') > 0;
        return start;
    }
    // A whole-line comment, a third of the lines of commented sources: nothing can come before it.
    if (text.front() == u'\'') return 1;
    // Most lines hold no quote, apostrophe nor colon and start with a unit that is neither a
    // digit, a blank nor an "r": no comment, no colon, and nothing to walk.
    const char16_t first = text.front();
    const bool startMayRem = IsDigit(first) || first == u' ' || (first | 0x20) == u'r';
    const size_t mark = UnitSearch::FindAnyOf3(text, 0, u'"', u'\'', u':');
    if (mark == std::u16string_view::npos && !startMayRem) return 0;
    return CommentStartFromMark(text, mark == std::u16string_view::npos ? text.size() : mark, startMayRem,
                                colonBefore);
}

int32_t FindCommentStartNet(std::u16string_view text, int vbVersion) {
    if (text.empty()) return 0;
    if (text.front() == u'!') return Find(text, u'\'');
    // A whole-line comment (documentation comments are a third of some projects' lines): nothing
    // stands before its apostrophe, neither a string nor XML.
    if (text.front() == u'\'') return 1;
    const int32_t len = Len(text);
    auto isRem = [&](int32_t p) {
        return p + 2 <= len && StartsWithNoCase(text.substr(p - 1), u"rem") &&
               (p == 1 || !IsIdentifierContinuation(text[p - 2], vbVersion)) &&
               FindRemAt(text, p, vbVersion) == p;
    };
    // The comment is the first apostrophe or Rem word outside string and XML literals. One pass
    // with the quote parity finds the first outside strings; every mark before it is inside a
    // string, and so inside a literal of either kind.
    bool inside = false;
    int32_t found = 0;
    ForEachNetCommentMark(text, [&](size_t i) {
        const char16_t c = text[i];
        if (c == u'"') {
            inside = !inside;
        } else if (!inside && (c == u'\'' || isRem(static_cast<int32_t>(i) + 1))) {
            found = static_cast<int32_t>(i) + 1;
            return false;
        }
        return true;
    });
    // An XML literal or axis property around the mark opens with a "<" or "@" before it: most
    // lines with such a unit (comparisons, attributes) hold it after their comment or nowhere
    // near one, and the mark is then only asked whether it lies inside XML.
    if (found == 0 || vbVersion < 11 ||
        UnitSearch::FindAnyOf3(text.substr(0, static_cast<size_t>(found - 1)), 0, u'<', u'@', u'@') == npos)
        return found;
    if (!IsInStringOrXML(text, found, vbVersion)) return found;
    // The mark is inside XML: the literals' rules decide every later one.
    int32_t a = InStrOutsideStrings(found + 1, text, u"'", vbVersion);
    int32_t r = 0;
    const int32_t limit = a > 0 ? a : len;  // a Rem after the apostrophe cannot win
    for (int32_t p = found + 1; p + 2 <= limit && p + 2 <= len; ++p) {
        char16_t c = text[p - 1];
        if (c != u'r' && c != u'R') continue;
        if (!isRem(p)) continue;
        if (IsInStringOrXML(text, p, vbVersion)) continue;
        r = p;
        break;
    }
    if (a == 0) return r;
    if (r == 0) return a;
    return a < r ? a : r;
}

int32_t FindCommentStart(std::u16string_view text, int vbVersion) {
    return vbVersion <= 7 ? FindCommentStartClassic(text) : FindCommentStartNet(text, vbVersion);
}

// ---------------------------------------------------------------- searching

int32_t InStrOutsideStrings(int32_t start, std::u16string_view text, std::u16string_view find,
                            int vbVersion) {
    if (find.empty() || text.empty()) return 0;
    if (start < 1) start = 1;
    const bool xml = MayHoldXML(text, vbVersion);
    if (xml && (find[0] == u'<' || find[0] == u'@')) {
        for (int32_t p = Find(text, find, start); p > 0; p = Find(text, find, p + 1))
            if (!IsInStringOrXML(text, p, vbVersion)) return p;
        return 0;
    }
    // One pass with the quote parity: a position is inside a literal when an odd number of
    // quotes stands before it. An XML literal or axis property can hold a place only where a "<"
    // stands before it or an "@" before or just after it: in a line with such marks (comparisons,
    // attributes) only the places after them are asked of the literals' rules.
    const size_t less = xml ? UnitSearch::FindUnit(text, 0, u'<') : npos;
    const size_t at = xml ? UnitSearch::FindUnit(text, 0, u'@') : npos;
    const std::size_t n = text.size();
    const auto from = static_cast<std::size_t>(start - 1);
    bool inside = false;
    const char16_t first = find[0];
    // Only quotes and the first unit sought matter: the search passes over the others.
    for (std::size_t i = UnitSearch::FindAnyOf3(text, 0, first, u'"', u'"'); i < n;
         i = UnitSearch::FindAnyOf3(text, i + 1, first, u'"', u'"')) {
        const char16_t c = text[i];
        if (c == first && !inside && i >= from && text.substr(i, find.size()) == find) {
            const bool nearXML = (less != npos && less < i) || (at != npos && at <= i + 1);
            if (!nearXML || !IsInStringOrXML(text, static_cast<int32_t>(i) + 1, vbVersion))
                return static_cast<int32_t>(i) + 1;
        }
        if (c == u'"') inside = !inside;
    }
    return 0;
}

int32_t InStrCode(int32_t start, std::u16string_view text, std::u16string_view find, int vbVersion) {
    int32_t p = InStrOutsideStrings(start, text, find, vbVersion);
    if (p == 0) return 0;
    int32_t c = FindCommentStart(text, vbVersion);
    return (c > 0 && p >= c) ? 0 : p;
}

int32_t CodeSearch::InCode(int32_t start, std::u16string_view find) {
    const int32_t p = InStrOutsideStrings(start, text_, find, vbVersion_);
    if (p == 0) return 0;
    if (comment_ < 0) comment_ = FindCommentStart(text_, vbVersion_);
    return (comment_ > 0 && p >= comment_) ? 0 : p;
}

bool AnyInCode(std::u16string_view text, std::span<const std::u16string_view> finds, int vbVersion) {
    if (text.empty() || finds.empty()) return false;
    std::array<bool, 128> firsts{};
    bool plain = !MayHoldXML(text, vbVersion);
    for (std::u16string_view find : finds) {
        if (find[0] >= firsts.size() || find[0] == u'"')
            plain = false;
        else
            firsts[find[0]] = true;
    }
    if (!plain) {
        for (std::u16string_view find : finds)
            if (InStrCode(1, text, find, vbVersion) > 0) return true;
        return false;
    }
    // One pass with the quote parity for all the finds at once: the earliest find outside strings
    // decides, since any later one stands behind a comment that starts before the earliest.
    bool inside = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            inside = !inside;
            continue;
        }
        if (inside || c >= firsts.size() || !firsts[c]) continue;
        const std::u16string_view rest = text.substr(i);
        for (std::u16string_view find : finds) {
            if (find[0] != c || !rest.starts_with(find)) continue;
            const int32_t comment = FindCommentStart(text, vbVersion);
            return comment == 0 || static_cast<int32_t>(i) + 1 < comment;
        }
    }
    return false;
}

namespace {
size_t FindWord(std::u16string_view text, std::u16string_view find, size_t from);
}  // namespace

int32_t FindKeyword(int32_t start, std::u16string_view text, std::u16string_view find, int vbVersion,
                    int32_t limit) {
    if (find.empty()) return 0;
    // Most texts asked hold the keyword nowhere: its first two units are sought eight places at a
    // time.
    if (start < 1) start = 1;
    if (static_cast<size_t>(start - 1) > text.size()) return 0;
    const size_t first = FindWord(text, find, static_cast<size_t>(start - 1));
    if (first == npos) return 0;
    const int32_t len = Len(text);
    const int32_t lim = limit > 0 && limit < len ? limit : len;
    const int32_t flen = Len(find);
    // The place p (from 1) stands as a word: a blank before it, a blank, a colon or the end after.
    auto standsAsWord = [&](int32_t p) {
        if (p > 1 && text[p - 2] != kBlank) return false;
        const int32_t q = p + flen;
        return q > len || text[q - 1] == kBlank || text[q - 1] == u':';
    };
    // The comment start is sought only for a keyword found: most searches find none outside
    // strings. The places rise: when the first keyword found stands in the comment, so do all.
    auto outsideComment = [&](int32_t p) {
        const int32_t c = FindCommentStart(text, vbVersion);
        return c > 0 && p >= c ? 0 : p;
    };
    if (!IsAsciiLetter(find[0])) {
        for (int32_t p = InStrOutsideStrings(start, text, find, vbVersion); p > 0 && p <= lim;
             p = InStrOutsideStrings(p + 1, text, find, vbVersion))
            if (standsAsWord(p)) return outsideComment(p);
        return 0;
    }
    // A keyword that begins with a letter: the places InStrOutsideStrings lets through, taken
    // from the occurrences themselves. Each occurrence is first asked whether it stands as a
    // word, which most do not ("then" in "Authentic"); the quote parity is carried from one to
    // the next, quote to quote, and the literals' rules are asked only after a "<" or near an "@", as there.
    // Conditions end in such a keyword, and a search from the line's start stopped at every unit
    // like the keyword's first.
    bool inside = false;
    size_t nextQuote = UnitSearch::FindUnit(text, 0, u'"');
    int xml = -1;
    size_t less = npos, atSign = npos;
    for (size_t at = first; at != npos; at = FindWord(text, find, at + 1)) {
        const int32_t p = static_cast<int32_t>(at) + 1;
        if (p > lim) return 0;
        if (!standsAsWord(p)) continue;
        for (; nextQuote < at; nextQuote = UnitSearch::FindUnit(text, nextQuote + 1, u'"')) inside = !inside;
        if (inside) continue;
        if (xml < 0) {
            xml = MayHoldXML(text, vbVersion) ? 1 : 0;
            if (xml == 1) {
                less = UnitSearch::FindUnit(text, 0, u'<');
                atSign = UnitSearch::FindUnit(text, 0, u'@');
            }
        }
        const bool nearXML =
            xml == 1 && ((less != npos && less < at) || (atSign != npos && atSign <= at + 1));
        if (nearXML && IsInStringOrXML(text, p, vbVersion)) continue;
        return outsideComment(p);
    }
    return 0;
}

int32_t FindAnyKeyword(int32_t start, std::u16string_view text, int vbVersion,
                       std::initializer_list<std::u16string_view> keywords) {
    int32_t i = 0;
    for (auto kw : keywords) {
        ++i;
        if (kw.empty()) break;
        if (FindKeyword(start, text, kw, vbVersion) > 0) return i;
    }
    return 0;
}

namespace {

// The first index at or after from where find (two units or more) begins; npos when nowhere.
// The words sought begin with common letters: the first two units are tested eight places at a
// time, and the rest only where both match.
size_t FindWord(std::u16string_view text, std::u16string_view find, size_t from) {
    const size_t n = text.size();
    if (find.size() < 2 || n < find.size() || from > n - find.size()) return text.find(find, from);
#if defined(__SSE2__)
    if (n >= 9) {
        const __m128i a = _mm_set1_epi16(static_cast<short>(find[0]));
        const __m128i b = _mm_set1_epi16(static_cast<short>(find[1]));
        const size_t last = n - find.size();
        for (size_t i = from; i <= last;) {
            const size_t at = UnitSearch::FirstMarkedLane<9>(i, n, [&](size_t k) {
                const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k));
                const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + k + 1));
                return static_cast<unsigned>(
                    _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(first, a), _mm_cmpeq_epi16(second, b))));
            });
            if (at == std::u16string_view::npos || at > last) return std::u16string_view::npos;
            if (text.substr(at + 2, find.size() - 2) == find.substr(2)) return at;
            i = at + 1;
        }
        return std::u16string_view::npos;
    }
#endif
    return text.find(find, from);
}

// Visits each occurrence of find outside string literals from index from (an occurrence), first to
// last, until visit answers 1 (its position is the answer) or -1 (none will do: 0 is). The quote
// parity is carried from one occurrence to the next: the line is passed over once however often
// find occurs in it (a search from the line's start for each occurrence made a line of many
// quoted keywords cost the square of its length).
template <typename Visit>
int32_t EachOutsideStrings(std::u16string_view text, std::u16string_view find, size_t from, int64_t& steps,
                           Visit visit) {
    size_t counted = 0;
    bool inside = false;
    for (size_t i = from;;) {
        steps += static_cast<int64_t>(i - counted);
        for (; counted < i; ++counted) inside ^= text[counted] == u'"';
        if (!inside) {
            const int answer = visit(static_cast<int32_t>(i) + 1);
            if (answer > 0) return static_cast<int32_t>(i) + 1;
            if (answer < 0) return 0;
        }
        const size_t next = FindWord(text, find, i + 1);
        steps += static_cast<int64_t>((next == std::u16string_view::npos ? text.size() : next) - i);
        if (next == std::u16string_view::npos) return 0;
        i = next;
    }
}

}  // namespace

size_t LineSearch::First(std::u16string_view find) const {
    const size_t first = FindWord(text_, find, 0);
    steps_ += static_cast<int64_t>(first == std::u16string_view::npos ? text_.size() : first + 1);
    return first;
}

bool LineSearch::Plain(std::u16string_view find) const {
    if (plain_ < 0) {
        plain_ = MayHoldXML(text_, vbVersion_) ? 0 : 1;
        steps_ += static_cast<int64_t>(text_.size());
    }
    // A quote in what is sought would be taken for one of the parity's.
    return plain_ == 1 && find.find(u'"') == std::u16string_view::npos;
}

void LineSearch::MarkWordStarts() const {
    wordStartsKnown_ = true;
    const size_t n = text_.size();
    auto mark = [&](size_t i) {
        if (i + 1 < n) {
            const unsigned bit = PairBit(text_[i], text_[i + 1]);
            wordStarts_[bit >> 6] |= uint64_t{1} << (bit & 63u);
        }
    };
    mark(0);
    UnitSearch::ForEachOf3(text_, 0, kBlank, kBlank, kBlank, [&](size_t i) {
        mark(i + 1);
        return true;
    });
    steps_ += static_cast<int64_t>(n);
}

int32_t LineSearch::CommentStart() const {
    if (comment_ < 0) {
        comment_ = FindCommentStart(text_, vbVersion_);
        steps_ += static_cast<int64_t>(text_.size());
    }
    return comment_;
}

int32_t LineSearch::SearchKeyword(std::u16string_view find, int32_t limit) const {
    // Most keywords asked of a line are not in it at all: a keyword stands at the start of the
    // line or after a blank, where no word of most lines begins with its first two units (Keyword
    // has turned those away).
    const size_t first = First(find);
    if (first == std::u16string_view::npos) return 0;
    // A keyword that opens the line stands outside any literal or XML, and before any comment when
    // its first letter begins none (no apostrophe, no Rem): only where it ends needs a look. Most
    // keywords found open their line.
    if (first == 0 && IsAsciiLetter(find[0]) && find[0] != u'r' && find[0] != u'R') {
        const size_t end = find.size();
        if (end == text_.size() || text_[end] == kBlank || text_[end] == u':') return 1;
    }
    if (!Plain(find)) return FindKeyword(1, text_, find, vbVersion_, limit);
    const int32_t len = Len(text_);
    const int32_t comment = CommentStart();
    int32_t lim = comment > 0 ? comment - 1 : len;
    if (limit > 0 && limit < lim) lim = limit;
    const int32_t flen = Len(find);
    return EachOutsideStrings(text_, find, first, steps_, [&](int32_t p) {
        if (p > lim) return -1;
        if (p > 1 && text_[p - 2] != kBlank) return 0;
        const int32_t q = p + flen;
        return q > len || text_[q - 1] == kBlank || text_[q - 1] == u':' ? 1 : 0;
    });
}

int32_t LineSearch::InCode(std::u16string_view find) const {
    if (find.empty() || text_.empty()) return 0;
    const size_t first = First(find);
    if (first == std::u16string_view::npos) return 0;
    if (!Plain(find)) return InStrCode(1, text_, find, vbVersion_);
    const int32_t p = EachOutsideStrings(text_, find, first, steps_, [](int32_t) { return 1; });
    if (p == 0) return 0;
    const int32_t comment = CommentStart();
    return comment > 0 && p >= comment ? 0 : p;
}

int32_t EndsWithAnyWord(std::u16string_view text, std::initializer_list<std::u16string_view> words) {
    if (text.empty()) return 0;
    // Most lines end with none of the words: their last units differ, and the word is then not
    // compared.
    const char16_t last = text.back();
    for (auto w : words) {
        if (w.empty() || w.back() != last || !text.ends_with(w)) continue;
        int32_t p = Len(text) - Len(w);
        if (IsSeparatorAt(text, p)) return p + 1;
    }
    return 0;
}

int32_t SkipIdentifier(std::u16string_view text, int32_t pos, int vbVersion) {
    if (pos <= 0) return 0;
    size_t i = static_cast<size_t>(pos) - 1;
    return static_cast<int32_t>(IdentifierEnd(text, i, vbVersion)) + 1;
}

bool IsSeparatorAt(std::u16string_view text, int32_t pos) {
    if (pos <= 0 || pos > Len(text)) return true;
    char16_t c = text[pos - 1];
    return c <= 47 || (c >= 58 && c <= 64) || (c >= 91 && c <= 96) || (c >= 123 && c <= 126);
}

// ---------------------------------------------------------------- groups

int32_t FindClosingParenthesis(std::u16string_view text, int32_t start) {
    const size_t at = FindCloser(text, start < 1 ? 0 : static_cast<size_t>(start - 1), kParentheses);
    return at == npos ? 0 : static_cast<int32_t>(at) + 1;
}

std::u16string_view PopParenthesized(std::u16string_view& text) {
    // The text is taken to open with "(": the group closes where the depth first drops below it.
    const size_t close = FindCloser(text, 1, kParenthesesAndNames);
    if (close == npos) return {};
    std::u16string_view group = text.substr(0, close + 1);
    text = text.substr(close + 1);
    return group;
}

bool OpensTypeList(std::u16string_view text) {
    return !text.empty() && text.front() == u'(' && BeginsTypeList(text.substr(1));
}

bool BeginsTypeList(std::u16string_view afterParenthesis) {
    const std::u16string_view after = LTrim(afterParenthesis);
    return after.size() > 2 && TextView::StartsWithNoCase(after, u"of") &&
           (after[2] == u' ' || after[2] == u'\t');
}

int32_t TypeListCount(std::u16string_view text) {
    if (!OpensTypeList(text)) return 0;
    std::u16string_view list = text;
    const std::u16string_view group = PopParenthesized(list);
    // An unclosed list runs to the text's end.
    const std::u16string_view inner = group.empty() ? text.substr(1) : group.substr(1, group.size() - 2);
    int32_t count = 1;
    for (size_t at = 0;; ++count) {
        at = TextView::FindTopLevel(inner, u',', at, TextView::kAllBrackets);
        if (at == TextView::npos) return count;
        ++at;
    }
}

std::u16string_view SkipLeadingParentheses(std::u16string_view text) {
    if (text.empty() || text.front() != u'(') return text;
    std::u16string_view rest = text;
    if (PopParenthesized(rest).empty()) return {};
    return rest;
}

std::u16string_view GetParenthesizedPart(std::u16string_view& text, bool withoutParentheses) {
    int32_t p = Find(text, u'(');
    if (p == 0) return {};
    text = text.substr(p - 1);
    std::u16string_view group = PopParenthesized(text);
    if (withoutParentheses && group.size() > 1) group = group.substr(1, group.size() - 2);
    return Trim(group);
}

std::u16string_view PopBracketed(std::u16string_view& text) {
    if (text.empty() || text.front() != u'[') return {};
    auto close = text.find(u']');
    if (close == std::u16string_view::npos) return {};
    std::u16string_view b = text.substr(0, close + 1);
    text = text.substr(close + 1);
    return b;
}

std::u16string_view PopDelimitedGroup(std::u16string_view& text, char16_t opening, char16_t closing,
                                      bool nests) {
    int depth = 1;
    for (size_t i = 1; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            i = StringEnd(text, i) - 1;
            continue;
        }
        if (c == u'(' || c == u'[') {
            // A group that never closes is plain text here.
            size_t end = npos;
            if (c == u'(')
                end = GroupEnd(text, i, kParenthesesAndNames);
            else if (const size_t close = text.find(u']', i + 1); close != npos)
                end = close + 1;
            if (end != npos) {
                i = end - 1;
                continue;
            }
        } else if (nests && c == opening) {
            ++depth;
        } else if (c == closing && --depth == 0) {
            std::u16string_view group = text.substr(0, i + 1);
            text = text.substr(i + 1);
            return group;
        }
    }
    return {};
}

std::u16string_view PopAngleGroup(std::u16string_view& text) {
    return PopDelimitedGroup(text, u'<', u'>', false);
}

std::u16string PopAttributes(std::u16string_view& text) {
    std::u16string result;
    bool first = true;
    for (;;) {
        text = LTrim(text);
        if (text.empty() || text.front() != u'<') break;
        std::u16string_view rest = text;
        std::u16string_view block = PopAngleGroup(rest);
        if (block.empty()) break;
        if (!first) result.push_back(u',');
        result.append(block.substr(1, block.size() - 2));
        first = false;
        text = rest;
    }
    return result;
}

int32_t SplitAttributes(std::u16string_view text, std::vector<std::u16string_view>& names,
                        std::vector<std::u16string_view>& arguments) {
    names.clear();
    arguments.clear();
    auto add = [&](std::u16string_view name, std::u16string_view args) {
        name = Trim(name);
        if (name.size() >= 9 && EqualsNoCase(name.substr(name.size() - 9), u"attribute"))
            name = name.substr(0, name.size() - 9);
        if (name.empty()) return;
        names.push_back(name);
        arguments.push_back(Trim(args));
    };
    // The first "(" is kept while the position has not passed it: from any position up to it, it
    // is still the first.
    CodeSearch code(text, kClassicVersion);
    int32_t pos = 1;
    int32_t paren = -1;  // the first "(" in code from some position up to pos; 0 none, -1 not sought
    const int32_t len = Len(text);
    while (pos <= len + 1) {
        const int32_t comma = code.InCode(pos, u",");
        if (paren != 0 && paren < pos) paren = code.InCode(pos, u"(");
        if (comma == 0) {
            if (paren > 0) {
                std::u16string_view rest = From(text, paren);
                std::u16string_view args = GetParenthesizedPart(rest, true);
                add(Mid(text, pos, paren - 1), args);
            } else {
                add(From(text, pos), {});
            }
            break;
        }
        if (paren > 0 && paren < comma) {
            int32_t close = FindClosingParenthesis(text, paren + 1);
            if (close == 0) {
                add(Mid(text, pos, paren - 1), {});
                break;
            }
            add(Mid(text, pos, paren - 1), Mid(text, paren + 1, close - 1));
            const int32_t next = code.InCode(close + 1, u",");
            if (next == 0) break;
            pos = next + 1;
        } else {
            add(Mid(text, pos, comma - 1), {});
            pos = comma + 1;
        }
    }
    return static_cast<int32_t>(names.size());
}

std::u16string_view PopLetters(std::u16string_view& text) {
    text = LTrim(text);
    std::size_t n = 0;
    while (n < text.size() && IsAsciiLetter(text[n])) ++n;
    std::u16string_view w = text.substr(0, n);
    text = text.substr(n);
    return w;
}

}  // namespace codrovan::VBParseShared
