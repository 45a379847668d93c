#include "passes/naming/CommentOutDetector.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <type_traits>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/CaseFold.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "tables/FileTextWindow.h"
#include "tables/Types.h"
#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/Text.h"
#include "vbruntime/TextCode.h"
#include "vbruntime/TextView.h"
#include "vbruntime/UnitSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace codrovan {
namespace {

using TextView::LTrim;
// Every comment is compared with some literals: as views of known length they are not measured
// unit by unit at each comparison.
using namespace std::string_view_literals;
using TextView::RTrim;
using TextView::Trim;

// Searches "outside string literals" follow the classic rules where the tests say so.
constexpr int kClassic = static_cast<int>(VBVersionCode::VB6);

// Statements too short for the other tests that are code wherever they stand.
constexpr std::u16string_view kKnownStatements[] = {u"Do",
                                                    u"Loop",
                                                    u"Wend",
                                                    u"Next",
                                                    u"Exit Sub",
                                                    u"Exit Function",
                                                    u"Exit Property",
                                                    u"Exit Do",
                                                    u"Exit For",
                                                    u"End With",
                                                    u"Stop",
                                                    u"End",
                                                    u"On Error Resume Next",
                                                    u"On Error GoTo 0",
                                                    u"Resume Next",
                                                    u"Resume",
                                                    u"Option Base 0",
                                                    u"Option Base 1",
                                                    u"Option Compare Binary",
                                                    u"Option Compare Text",
                                                    u"Option Compare Database",
                                                    u"Option Explicit",
                                                    u"Option Explicit On",
                                                    u"Option Explicit Off",
                                                    u"Randomize",
                                                    u"Try",
                                                    u"Catch",
                                                    u"Finally",
                                                    u"End Try",
                                                    u"Beep"};

// Sequences that code of the language does not hold outside strings, but drawings, rulers and
// other languages' comments do.
constexpr std::u16string_view kNonCodeSequences[] = {
    u"!!", u"##", u"$$",   u"%%", u"&&", u"**", u"+++", u"---", u"..", u"//", u";;", u"<<<", u"==", u">>>",
    u"??", u"@@", u"\\\\", u"^^", u"`",  u"|",  u"~~",  u"->",  u"<-", u"/*", u"*/", u". ",  u"  "};

// The units the sequences above are made of, numbered: a comment is first tested for the pairs
// of them it holds, and only the sequences all of whose pairs it holds are sought outside its
// strings (a search for all of them walked every comment once per blank).
constexpr std::array<int8_t, 128> kSequenceUnits = [] {
    std::array<int8_t, 128> numbers{};
    numbers.fill(-1);
    int8_t next = 0;
    for (std::u16string_view sequence : kNonCodeSequences)
        for (char16_t c : sequence)
            if (numbers[c] < 0) numbers[c] = next++;
    return numbers;
}();
static_assert(std::ranges::count_if(kSequenceUnits, [](int8_t n) { return n >= 0; }) <= 32,
              "a pair table row holds 32 units");

static_assert(std::size(kNonCodeSequences) <= 32, "the sequences held fit one bit set");
static_assert(std::ranges::all_of(kNonCodeSequences,
                                  [](std::u16string_view s) {
                                      return s.size() <= 2 || (s.size() == 3 && s[0] == s[1] && s[1] == s[2]);
                                  }),
              "a longer sequence repeats one unit, so that its one pair stands for it");

// The sequences a text may hold by the units it holds: those of one unit by that unit, the others
// by the pair of units that opens them (a run of three units is a pair twice over).
struct SequenceTables {
    std::array<uint32_t, 32> single{};
    std::array<std::array<uint32_t, 32>, 32> pair{};
};
constexpr SequenceTables kSequenceTables = [] {
    SequenceTables tables;
    for (size_t s = 0; s < std::size(kNonCodeSequences); ++s) {
        const std::u16string_view sequence = kNonCodeSequences[s];
        const auto first = static_cast<size_t>(kSequenceUnits[sequence[0]]);
        if (sequence.size() == 1)
            tables.single[first] |= 1u << s;
        else
            tables.pair[first][static_cast<size_t>(kSequenceUnits[sequence[1]])] |= 1u << s;
    }
    return tables;
}();

// The units of the sequences but the blank, as the bits of units 0-63 and 64-127: most comments are
// words and blanks only, and of the sequences they can hold only two blanks in a row.
constexpr std::array<uint64_t, 2> kSequenceUnitsButBlank = [] {
    std::array<uint64_t, 2> bits{};
    for (size_t c = 0; c < kSequenceUnits.size(); ++c)
        if (kSequenceUnits[c] >= 0 && c != u' ') bits[c / 64] |= uint64_t{1} << (c % 64);
    return bits;
}();
constexpr std::u16string_view kTwoBlanks = u"  ";
static_assert(std::ranges::count(kNonCodeSequences, kTwoBlanks) == 1, "two blanks are a sequence");

bool HasTwoBlanks(std::u16string_view text) {
    for (size_t at = UnitSearch::FindUnit(text, 0, u' ');
         at != std::u16string_view::npos && at + 1 < text.size();
         at = UnitSearch::FindUnit(text, at + 1, u' '))
        if (text[at + 1] == u' ') return true;
    return false;
}

constexpr std::u16string_view kCodeBeginnings[] = {
    u"Select Case ", u"Case ",           u"Do While ",       u"Do Until ", u"Loop While ",
    u"Loop Until ",  u"Do: Loop While ", u"Do: Loop Until ", u"For Each ", u"Dim ",
    u"Const ",       u"On Error GoTo ",  u"GoTo ",           u"MsgBox "};

constexpr std::u16string_view kCodePatterns[] = {
    u"If * Then",     u"For * = * To *",        u"If * Then *",
    u"* Const * = *", u"*Declare Function *(*", u"*Declare Sub *(*"};

constexpr std::u16string_view kStartChars = u"!\"$%&'()*+,-/0123456789:;=>?@[]\\^`{}|~";
constexpr std::u16string_view kEndChars = u"(*+,-./;<=[\\^`{}|~";
// A piece holding one of these is no plain word.
constexpr std::u16string_view kWordBreakers = u"-\"!#$%&()*+,./:;<=>?@[\\^_`{}";
// The breakers as a table: every piece of every comment is tested against all of them.
constexpr std::array<bool, 128> kBreakers = [] {
    std::array<bool, 128> table{};
    for (char16_t c : kWordBreakers) table[c] = true;
    return table;
}();

constexpr int32_t kPlainWordRun = 4;
// A call without parentheses is told by its words: the name and at least three arguments.
constexpr size_t kFewestCallWords = 4;
// The fewest words either test of the words reads: a comment with fewer blanks than that needs no
// split into words (most short comments).
constexpr size_t kFewestWordsRead = std::min(static_cast<size_t>(kPlainWordRun), kFewestCallWords);

// The code beginnings by their first unit, as bits of kCodeBeginnings: most comments open with a
// unit none of them opens with.
constexpr auto kBeginningsByFirstUnit = [] {
    static_assert(std::size(kCodeBeginnings) <= 16, "the beginnings fit a row of bits");
    std::array<uint16_t, 128> rows{};
    for (size_t b = 0; b < std::size(kCodeBeginnings); ++b) rows[kCodeBeginnings[b].front()] |= 1u << b;
    return rows;
}();

// Operators that stand between two expressions of code, each with its blanks.
constexpr std::u16string_view kCodeOperators[] = {u" = ", u" + ", u" * ", u" ^ ", u" \\ "};

// Whether the text holds at least `count` blanks.
bool HasBlanks(std::u16string_view text, size_t count) {
    for (const char16_t c : text)
        if (c == u' ' && --count == 0) return true;
    return count == 0;
}
constexpr int32_t kFirstTypeCharCode = 33, kLastTypeCharCode = 64;

// The first place at or after `from` where `find` stands in the text, as text.find gives it. The
// candidates come from a search for one unit of `find` (the one at `anchor`, or the first after
// it that is no blank), eight units a step: every comment is searched for several words that
// few comments hold.
size_t FindFast(std::u16string_view text, std::u16string_view find, size_t from = 0, size_t anchor = 0) {
    if (find.empty()) return from <= text.size() ? from : std::u16string_view::npos;
    if (text.size() < find.size()) return std::u16string_view::npos;
    size_t k = anchor < find.size() ? anchor : 0;
    while (k + 1 < find.size() && find[k] == u' ') ++k;
    const char16_t c = find[k];
    const size_t lastStart = text.size() - find.size();
    for (size_t at = UnitSearch::FindAnyOf3(text, from + k, c, c, c);
         at != std::u16string_view::npos && at - k <= lastStart;
         at = UnitSearch::FindAnyOf3(text, at + 1, c, c, c))
        if (text.substr(at - k, find.size()) == find) return at - k;
    return std::u16string_view::npos;
}

// Where `find` stands outside strings and before any comment, from the second character on
// (1-based; 0 when nowhere). Most comments do not hold it at all, and a plain search says so
// for less than the search that follows the strings.
int32_t InCode(std::u16string_view text, std::u16string_view find) {
    if (FindFast(text, find, 1) == std::u16string_view::npos) return 0;
    return VBParseShared::InStrCode(2, text, find, kClassic);
}

bool HasUnit(std::u16string_view text, char16_t c) {
    return UnitSearch::FindAnyOf3(text, 0, c, c, c) != std::u16string_view::npos;
}

// The ASCII units a text holds, as bits, and whether it holds any other unit. Most comments are
// a few words of prose: a search for what code holds is made only when the text holds the units
// it seeks, instead of every search walking every comment.
class UnitMask {
  public:
    explicit UnitMask(std::u16string_view text) {
        for (const char16_t c : text) {
            if (c < 64)
                low_ |= uint64_t{1} << c;
            else if (c < 128)
                high_ |= uint64_t{1} << (c - 64);
            else
                other_ = true;
        }
    }
    // Exact for an ASCII unit; any other unit may be there when the text holds one outside ASCII.
    bool Has(char16_t c) const {
        if (c < 64) return (low_ >> c & 1u) != 0;
        if (c < 128) return (high_ >> (c - 64) & 1u) != 0;
        return other_;
    }
    bool HasAll(std::u16string_view units) const {
        return std::ranges::all_of(units, [this](char16_t c) { return Has(c); });
    }
    // Whether the text holds an ASCII unit of the set, given as the bits of units 0-63 and 64-127.
    bool HasAnyOf(uint64_t low, uint64_t high) const { return (low_ & low) != 0 || (high_ & high) != 0; }
    bool HasAsciiLetter() const {
        // "A" to "Z" and "a" to "z" as bits of the upper half.
        constexpr uint64_t kLetters =
            (uint64_t{0x3FFFFFF} << (u'A' - 64)) | (uint64_t{0x3FFFFFF} << (u'a' - 64));
        return (high_ & kLetters) != 0;
    }

  private:
    uint64_t low_ = 0, high_ = 0;
    bool other_ = false;
};

// A pattern of plain characters and stars (binary compare): the text opens with the part before
// the first star, closes with the part after the last one, and holds the parts between in order
// in what lies between; the leftmost place of each part leaves the most room for the next, so
// the first places found decide. Every comment meets several such patterns, and this takes one
// search per part instead of a match with backtracking.
// A pattern of plain characters and stars, cut at its stars once for the whole run.
struct StarPattern {
    std::array<std::u16string_view, 4> pieces{};  // before the first star, between, after the last
    size_t count = 0;
};

constexpr StarPattern CutAtStars(std::u16string_view pattern) {
    StarPattern cut;
    for (size_t start = 0;;) {
        const size_t star = pattern.find(u'*', start);
        cut.pieces[cut.count++] =
            pattern.substr(start, star == std::u16string_view::npos ? star : star - start);
        if (star == std::u16string_view::npos) return cut;
        start = star + 1;
    }
}

bool StarLike(std::u16string_view text, const UnitMask& units, const StarPattern& pattern) {
    if (pattern.count == 1) return text == pattern.pieces[0];
    const std::u16string_view head = pattern.pieces[0];
    const std::u16string_view tail = pattern.pieces[pattern.count - 1];
    if (text.size() < head.size() + tail.size() || !text.starts_with(head) || !text.ends_with(tail))
        return false;
    std::u16string_view middle = text.substr(head.size(), text.size() - head.size() - tail.size());
    for (size_t i = 1; i + 1 < pattern.count; ++i) {
        const std::u16string_view part = pattern.pieces[i];
        if (part.empty()) continue;
        if (!units.HasAll(part)) return false;
        const size_t at = FindFast(middle, part);
        if (at == std::u16string_view::npos) return false;
        middle = middle.substr(at + part.size());
    }
    return true;
}

constexpr bool IsStarPattern(std::u16string_view pattern) {
    return pattern.find_first_of(u"?#[") == std::u16string_view::npos;
}
static_assert(std::ranges::all_of(kCodePatterns, IsStarPattern), "the code patterns hold stars only");

constexpr auto kCodeStarPatterns = [] {
    std::array<StarPattern, std::size(kCodePatterns)> cut{};
    for (size_t i = 0; i < cut.size(); ++i) cut[i] = CutAtStars(kCodePatterns[i]);
    return cut;
}();

// "*[Cc]opyright *": "opyright " after a "C" or "c".
bool HasCopyright(std::u16string_view text) {
    constexpr std::u16string_view kRest = u"opyright ";
    // Sought by its "y": prose holds far fewer of them than of its "o".
    constexpr size_t kRare = 2;
    for (size_t at = FindFast(text, kRest, 1, kRare); at != std::u16string_view::npos;
         at = FindFast(text, kRest, at + 1, kRare))
        if (text[at - 1] == u'C' || text[at - 1] == u'c') return true;
    return false;
}

// "*([Cc])#### *": "(C)" or "(c)", four digits and a blank.
bool HasCopyrightYear(std::u16string_view text) {
    constexpr size_t kLength = 8;
    if (text.size() < kLength) return false;
    for (size_t at = UnitSearch::FindUnit(text, 0, u'(');
         at != std::u16string_view::npos && at + kLength <= text.size();
         at = UnitSearch::FindUnit(text, at + 1, u'(')) {
        const std::u16string_view mark = text.substr(at, kLength);
        if ((mark[1] == u'C' || mark[1] == u'c') && mark[2] == u')' && TextView::IsDigit(mark[3]) &&
            TextView::IsDigit(mark[4]) && TextView::IsDigit(mark[5]) && TextView::IsDigit(mark[6]) &&
            mark[7] == u' ')
            return true;
    }
    return false;
}

// "*[!A-Za-z0-9.]*": some character that is no ASCII letter, digit or full stop.
bool HasNonNameChar(std::u16string_view text) {
    for (char16_t c : text)
        if (!(TextView::IsDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'.'))
            return true;
    return false;
}

// The character, when it is a type-declaration character with a code the table keeps.
int32_t TypeCharCode(std::u16string_view typeChar) {
    if (!Types::IsTypeChar(typeChar)) return 0;
    const int32_t code = typeChar.front();
    return code >= kFirstTypeCharCode && code <= kLastTypeCharCode ? code : 0;
}

// The files whose code the detector knows: parsed source, not compiled libraries.
bool IsAnalysedSource(const FileRecord& file) {
    return file.CodeParsed && !file.IsBinary;
}

// The code part of the file's text, given as UTF-16.
std::u16string_view CodePart(const FileRecord& file, std::u16string_view text) {
    const size_t start = file.CodeStartPos > 1 ? static_cast<size_t>(file.CodeStartPos - 1) : 0;
    return start < text.size() ? text.substr(start) : std::u16string_view();
}

std::u16string_view CodePart(const FileRecord& file) {
    return CodePart(file, file.Contents.View());
}

// Whether a VB.NET line may hold a Rem comment: the comment search answers one only where the
// letters r, e and m stand in a row, in either case. The line may be the bytes of a compact text,
// whose letters are the bytes of their own value.
template <class View>
bool MayHoldRem(View line) {
    using Unit = typename View::value_type;
    for (size_t i = UnitSearch::FindAnyOf3(line, 2, Unit('m'), Unit('M'), Unit('M')); i != View::npos;
         i = UnitSearch::FindAnyOf3(line, i + 1, Unit('m'), Unit('M'), Unit('M')))
        if ((line[i - 2] | 0x20) == 'r' && (line[i - 1] | 0x20) == 'e') return true;
    return false;
}

// The words of a statement as the editor writes it: the text split at blanks outside strings,
// parentheses and brackets. False when a string or a parenthesis is left open.
bool SplitStatement(std::u16string_view text, std::vector<std::u16string_view>& words) {
    words.clear();
    int32_t depth = 0;
    bool inString = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"') {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (c == u'(' || c == u'[') {
            ++depth;
        } else if (c == u')' || c == u']') {
            if (--depth < 0) return false;
        } else if (c == u' ' && depth == 0) {
            if (i > start) words.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    if (inString || depth != 0) return false;
    if (start < text.size()) words.push_back(text.substr(start));
    return true;
}

bool IsOneOf(std::u16string_view word, std::span<const std::u16string_view> set) {
    return std::ranges::find(set, word) != set.end();
}

// The operators between two operands, as the editor writes them (keywords capitalised, each
// operator between blanks).
constexpr std::u16string_view kBinaryOperators[] = {
    u"+",  u"-",   u"*",  u"/",   u"\\",  u"^",    u"&",  u"=",     u"<>",      u"<",      u">",   u"<=",
    u">=", u"And", u"Or", u"Xor", u"Mod", u"Like", u"Is", u"IsNot", u"AndAlso", u"OrElse", u"Eqv", u"Imp"};
constexpr std::u16string_view kPrefixOperators[] = {u"Not", u"-", u"+", u"New", u"AddressOf", u"TypeOf"};
// Keywords that stand in statements but never as an operand of an expression.
constexpr std::u16string_view kNoOperands[] = {u"Then", u"To",   u"As", u"Step",
                                               u"Else", u"Each", u"In", u"Of"};

bool IsLetter(char16_t c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0;
}

bool IsExpressionList(std::span<const std::u16string_view> words, bool commas);

// One operand: a literal, a name, a member chain, a call or index with its parentheses. The
// editor puts blanks around every operator, so a word holding one between other units (prose
// such as "module-level" or "and/or") is no operand.
bool IsOperand(std::u16string_view word) {
    // A negative number or a negated operand: the editor writes the sign against it.
    if (word.size() > 1 && word.front() == u'-') word.remove_prefix(1);
    if (word.empty() || IsOneOf(word, kNoOperands) || IsOneOf(word, kBinaryOperators)) return false;
    const char16_t first = word.front();
    if (!(IsLetter(first) || TextView::IsDigit(first) || first == u'"' || first == u'.' || first == u'!' ||
          first == u'[' || first == u'(' || first == u'&' || first == u'#' || first == u'_' || first == u'{'))
        return false;
    // An expression in parentheses holds one ("(in IDE only)" is prose).
    if (first == u'(' && word.back() == u')') {
        std::vector<std::u16string_view> inner;
        return word.size() > 2 && SplitStatement(word.substr(1, word.size() - 2), inner) &&
               IsExpressionList(inner, true);
    }
    int32_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char16_t c = word[i];
        if (c == u'"') {
            inString = !inString;
        } else if (inString) {
            continue;
        } else if (c == u'(' || c == u'[' || c == u'{') {
            ++depth;
        } else if (c == u')' || c == u']' || c == u'}') {
            --depth;
        } else if (depth == 0 &&
                   !(IsLetter(c) || TextView::IsDigit(c) || c == u'_' || c == u'.' || c == u'!' ||
                     c == u'$' || c == u'%' || c == u'&' || c == u'#' || c == u'@' || c == u'?')) {
            return false;
        }
    }
    return true;
}

// A name, a member chain or an element that a statement can assign or call.
bool IsTarget(std::u16string_view word) {
    return !word.empty() &&
           (IsLetter(word.front()) || word.front() == u'.' || word.front() == u'[' || word.front() == u'_') &&
           IsOperand(word);
}

// Whether the words form expressions joined by operators, with commas between arguments when
// allowed (an argument may be left out).
bool IsExpressionList(std::span<const std::u16string_view> words, bool commas) {
    bool expectOperand = true;
    bool any = false;
    for (std::u16string_view word : words) {
        const bool comma = commas && word.ends_with(u',');
        if (comma) word.remove_suffix(1);
        if (!word.empty()) {
            if (expectOperand) {
                if (IsOneOf(word, kPrefixOperators)) {
                    if (comma) return false;
                    continue;
                }
                if (!IsOperand(word)) return false;
                expectOperand = false;
                any = true;
            } else if (IsOneOf(word, kBinaryOperators)) {
                if (comma) return false;
                expectOperand = true;
            } else {
                return false;
            }
        } else if (!comma || !expectOperand) {
            return false;
        }
        if (comma) expectOperand = true;
    }
    return any && !expectOperand;
}

constexpr std::u16string_view kAssignmentOperators[] = {u"=",  u"+=",  u"-=", u"*=",
                                                        u"/=", u"\\=", u"^=", u"&="};
// Statements that test or hand on an expression: "ElseIf a = b Then", "Debug.Assert a = b".
constexpr std::u16string_view kExpressionStatements[] = {u"ElseIf",       u"While",       u"Return",
                                                         u"Debug.Assert", u"Debug.Print", u"Print"};

// The first statement of a line, before a ": " outside strings.
std::u16string_view FirstStatement(std::u16string_view text) {
    if (FindFast(text, u": ") == std::u16string_view::npos) return text;
    const int32_t p = VBParseShared::InStrCode(1, text, u": ", kClassic);
    return p > 0 ? RTrim(text.substr(0, static_cast<size_t>(p - 1))) : text;
}

// An assignment as the editor writes it, or a statement that tests an expression: the words
// around the operator must be a target and an expression ("Feo libre = 145", "Libre = 3 to 7"
// and "name = total of all" are notes).
bool IsAssignment(std::span<const std::u16string_view> words) {
    if (words.empty()) return false;
    if (IsOneOf(words.front(), kExpressionStatements)) {
        words = words.subspan(1);
        if (!words.empty() && words.back() == u"Then") words = words.first(words.size() - 1);
        return IsExpressionList(words, true);
    }
    if (words.front() == u"Set" || words.front() == u"Let" || words.front() == u"Attribute")
        words = words.subspan(1);
    return words.size() >= 3 && IsTarget(words[0]) && IsOneOf(words[1], kAssignmentOperators) &&
           IsExpressionList(words.subspan(2), false);
}

// A call with its arguments in parentheses ("Foo(1, 2)", "Call Foo(1, 2)") or one whose argument
// list holds a call ("Debug.Print Count(x)", "obj.Add Item(1), 2"): prose that names a function
// ("GetUser() returns the user") is none.
bool IsCallWithParentheses(std::span<const std::u16string_view> words) {
    if (!words.empty() && (words.front() == u"Call" || words.front() == u"RaiseEvent"))
        words = words.subspan(1);
    if (words.empty() || !IsTarget(words.front())) return false;
    if (words.size() == 1) return HasUnit(words.front(), u'(');
    if (HasUnit(words.front(), u'(')) return false;
    return (HasUnit(words.front(), u'.') ||
            std::ranges::any_of(words, [](std::u16string_view w) { return w.ends_with(u','); })) &&
           IsExpressionList(words.subspan(1), true);
}

// The whole text as one expression ("Max: a + b" is a heading over a formula).
bool IsWholeExpression(std::u16string_view text) {
    std::vector<std::u16string_view> words;
    return SplitStatement(text, words) && IsExpressionList(words, false);
}

// A member chain of names: "Debug.Print", "rs.MoveNext", "Me.lstItems.AddItem".
bool IsMemberChain(std::u16string_view word) {
    if (word.size() < 3 || !IsLetter(word.front()) || word.back() == u'.') return false;
    bool dot = false;
    for (size_t i = 0; i < word.size(); ++i) {
        const char16_t c = word[i];
        if (c == u'.') {
            if (i + 1 >= word.size() || !IsLetter(word[i + 1])) return false;
            dot = true;
        } else if (!(IsLetter(c) || TextView::IsDigit(c) || c == u'_')) {
            return false;
        }
    }
    return dot;
}

// A classic statement call of a member with its arguments: "Debug.Print x", "col.Add item, key".
bool IsMemberCallStatement(std::span<const std::u16string_view> words) {
    return words.size() >= 2 && IsMemberChain(words.front()) && IsExpressionList(words.subspan(1), true);
}

// A plain name: a letter, then letters, digits and underscores.
bool IsMemberName(std::u16string_view word) {
    if (word.empty() || !IsLetter(word.front())) return false;
    return std::ranges::all_of(word,
                               [](char16_t c) { return IsLetter(c) || TextView::IsDigit(c) || c == u'_'; });
}

// A classic statement call of a procedure by its plain name, its arguments expressions: "Render g,
// (x + d), y * 14, False". As for a call told by its words alone, it needs three arguments.
bool IsPlainCallStatement(std::span<const std::u16string_view> words) {
    if (words.size() < 2 || !IsMemberName(words.front())) return false;
    const auto commas =
        std::ranges::count_if(words.subspan(1), [](std::u16string_view w) { return w.ends_with(u','); });
    return commas + 2 >= static_cast<std::ptrdiff_t>(kFewestCallWords) &&
           IsExpressionList(words.subspan(1), true);
}

// Whether kPlainWordRun plain words stand in a row (see HasPlainWords) among the words of a VB.NET
// text before its first quote, apostrophe, "rem", "<", "@" or unit outside ASCII: no string, XML
// literal or comment begins before those, so the code splitter cuts the text at each blank before
// them, and HasPlainWords of its words says yes without the split. The split of a text that may
// hold XML asks the literals' rules at every blank after a "<": documentation lines of prose
// with tags in it are the slowest comments to split, and documentation is mostly prose.
bool HasPlainWordsBeforeMarks(std::u16string_view text) {
    int32_t run = 0;
    bool breaks = false;  // the word so far holds a breaker
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u' ') {
            // An "@" just after the blank may open an XML axis property around it.
            if (i + 1 < text.size() && text[i + 1] == u'@') return false;
            run = breaks ? 0 : run + 1;
            if (run >= kPlainWordRun) return true;
            breaks = false;
        } else if (c >= 128 || c == u'"' || c == u'\'' || c == u'<' || c == u'@' ||
                   ((c | 0x20) == u'r' && i + 2 < text.size() && (text[i + 1] | 0x20) == u'e' &&
                    (text[i + 2] | 0x20) == u'm')) {
            return false;
        } else if (kBreakers[c]) {
            breaks = true;
        }
    }
    // The last word, up to the end: the text holds no mark at all.
    return !breaks && run + 1 >= kPlainWordRun;
}

// The text of a comment without its Rem, its apostrophes and the blanks about them.
std::u16string_view CommentBody(std::u16string_view text) {
    text = Trim(text);
    if (text.size() >= 3 && TextView::EqualsNoCase(text.substr(0, 3), u"rem")) text = text.substr(3);
    text = LTrim(text);
    while (!text.empty() && text.front() == u'\'') text = LTrim(text.substr(1));
    return RTrim(text);
}

// The line that opens or closes a block of code shown in documentation.
bool IsFence(std::u16string_view body) {
    // Every comment line is asked: a fence opens with one of three units.
    if (body.empty()) return false;
    switch (body.front()) {
        case u'`':
            return body.starts_with(u"```");
        case u'~':
            return body.starts_with(u"~~~");
        case u'<':
            return TextView::StartsWithNoCase(body, u"<pre") || TextView::StartsWithNoCase(body, u"</pre") ||
                   TextView::StartsWithNoCase(body, u"<code") || TextView::StartsWithNoCase(body, u"</code");
        default:
            return false;
    }
}

// A fence that closes on its own line: "<code>Foo(1)</code>".
bool IsClosedFence(std::u16string_view body) {
    for (std::u16string_view close : {u"</pre"sv, u"</code"sv})
        for (size_t at = 1; at + close.size() <= body.size(); ++at)
            if (TextView::EqualsNoCase(body.substr(at, close.size()), close)) return true;
    return false;
}

// Whether the text after a comment's apostrophes stands two blanks or more in.
bool IsIndented(std::u16string_view comment) {
    comment = LTrim(comment);
    while (!comment.empty() && comment.front() == u'\'') comment = comment.substr(1);
    return comment.starts_with(u"  "sv);
}

// A line drawn under a heading: "-----", "=====".
bool IsRuler(std::u16string_view body) {
    return body.size() >= 3 && (body.front() == u'-' || body.front() == u'=') &&
           std::ranges::all_of(body, [&](char16_t c) { return c == body.front(); });
}

// The tag or heading of a usage example: "@example", "Example:", "For example:", "Usage:".
bool IsExampleHeading(std::u16string_view body) {
    // Every comment line is asked: a heading ends with a colon or opens with one of three units.
    if (body.empty()) return false;
    const char16_t lead = CaseFold::Lower(body.front());
    if (body.back() != u':' && lead != u'e' && lead != u'u' && lead != u'@') return false;
    for (std::u16string_view word : {u"example:"sv, u"examples:"sv, u"usage:"sv})
        if (TextView::StartsWithNoCase(body, word) || TextView::EndsWithNoCase(body, word)) return true;
    return TextView::StartsWithNoCase(body, u"@example");
}

// Whether a blank stands before a "(" outside strings and outside every parenthesis: prose writes
// "GetUser (the user)", while an argument of a call may open with one ("Foo(a, (b + c) * 2)").
bool HasBlankBeforeOuterParenthesis(std::u16string_view text) {
    // The shared walk outside literals counts the group a "(" opens: 1 at a top-level one.
    const auto blankBeforeOuter = [&](size_t i, int depth) {
        return depth == 1 && text[i] == u'(' && i > 0 && text[i - 1] == u' ';
    };
    return TextView::ScanCode(text, 0, TextView::kParentheses, blankBeforeOuter) != std::u16string_view::npos;
}

// A line's hash as LineSet::Hash makes it, from its size and the units it reads: all of them at
// head when the line is at most 2 * kHashEnds long, else the first kHashEnds at head and the last
// kHashEnds at tail. Four code units a step, multiplied and folded: every line of the project is
// hashed once and every comment once more, and a unit at a time cost more than the rest of the set.
// A long line is hashed on its length and its ends only: code lines of one length seldom agree at
// both ends, and the full comparison settles the rest.
constexpr size_t kHashEnds = 16;

[[gnu::always_inline]] inline uint32_t HashEnds(size_t size, const char16_t* head, const char16_t* tail) {
    constexpr uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    uint64_t h = size * kMultiplier;
    auto mix = [&h](const char16_t* p, size_t n) {
        for (; n >= 4; n -= 4, p += 4) {
            uint64_t word;
            std::memcpy(&word, p, sizeof word);
            h = (h ^ word) * kMultiplier;
            h ^= h >> 29;
        }
    };
    if (size < 4) {
        for (size_t i = 0; i < size; ++i) h = (h ^ head[i]) * kMultiplier;
    } else if (size <= 2 * kHashEnds) {
        // The units after the last whole step of four as the four that end the line, which the
        // step before read in part: one step more instead of one a unit.
        mix(head, size & ~size_t{3});
        if (size % 4 != 0) mix(head + size - 4, 4);
    } else {
        mix(head, kHashEnds);
        mix(tail, kHashEnds);
    }
    h ^= h >> 32;
    return static_cast<uint32_t>(h);
}

// The units of N (8 or 16) bytes of a compact text (see FileText::Unit).
template <size_t N>
[[gnu::always_inline]] inline void WidenBlock(const unsigned char* bytes, char16_t* units) {
    static_assert(N == 8 || N == 16);
#if defined(__SSE2__)
    // Eight bytes load into the lower lanes; the upper ones are zero and compare as plain.
    const __m128i block = N == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes))
                                  : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes));
    // No byte of 0x80 to 0x9F, the only ones whose units are not their own value.
    const __m128i top = _mm_and_si128(block, _mm_set1_epi8(static_cast<char>(0xE0)));
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(top, _mm_set1_epi8(static_cast<char>(0x80)))) == 0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(units), _mm_unpacklo_epi8(block, _mm_setzero_si128()));
        if constexpr (N == 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(units + 8),
                             _mm_unpackhi_epi8(block, _mm_setzero_si128()));
        return;
    }
#endif
    for (size_t i = 0; i < N; ++i) units[i] = FileText::Unit(bytes[i]);
}

// Doubles an open-addressed table of slots (a null text marks a free one; 1,024 slots at first)
// and places its slots again by their hashes: the code lines and the comment answers both grow so.
template <class Slot>
void GrowSlots(std::vector<Slot>& slots) {
    std::vector<Slot> old(slots.empty() ? 1024 : slots.size() * 2);
    old.swap(slots);
    const size_t mask = slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.text == nullptr) continue;
        size_t i = slot.hash & mask;
        while (slots[i].text != nullptr) i = (i + 1) & mask;
        slots[i] = slot;
    }
}

}  // namespace

void CommentOutDetector::LineSet::Clear() {
    texts_.Clear();
    slots_.clear();
    used_ = 0;
}

void CommentOutDetector::LineSet::Release() {
    Clear();
    std::vector<Slot>().swap(slots_);
}

// Hash, Place and Add are inline where they are used: Add runs for every line of the project,
// and the calls cost as much as a short line's hash.
[[gnu::always_inline]] inline uint32_t CommentOutDetector::LineSet::Hash(std::u16string_view line) {
    return HashEnds(line.size(), line.data(),
                    line.data() + (line.size() > 2 * kHashEnds ? line.size() - kHashEnds : 0));
}

[[gnu::always_inline]] inline uint32_t CommentOutDetector::LineSet::HashCompact(std::string_view bytes) {
    // Only the units the hash reads are widened: at most its two ends, sixteen units each.
    std::array<char16_t, 2 * kHashEnds> units;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    if (size <= 2 * kHashEnds) {
        if (size >= kHashEnds) {
            // The first and the last sixteen, which overlap, hold all of them.
            WidenBlock<kHashEnds>(b, units.data());
            WidenBlock<kHashEnds>(b + size - kHashEnds, units.data() + size - kHashEnds);
        } else if (size >= 8) {
            WidenBlock<8>(b, units.data());
            WidenBlock<8>(b + size - 8, units.data() + size - 8);
        } else {
            for (size_t i = 0; i < size; ++i) units[i] = FileText::Unit(b[i]);
        }
        return HashEnds(size, units.data(), units.data());
    }
    WidenBlock<kHashEnds>(b, units.data());
    WidenBlock<kHashEnds>(b + size - kHashEnds, units.data() + kHashEnds);
    return HashEnds(size, units.data(), units.data() + kHashEnds);
}

[[gnu::always_inline]] inline size_t CommentOutDetector::LineSet::Place(std::u16string_view line,
                                                                        uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.text == nullptr) return i;
        if (slot.hash == hash && (slot.length & ~kCompact) == line.size() && SameUnits(slot, line)) return i;
    }
}

[[gnu::always_inline]] inline size_t CommentOutDetector::LineSet::PlaceCompact(std::u16string_view line,
                                                                               const char* bytes,
                                                                               uint32_t hash) const {
    // A line of a compact text that meets a line kept by its bytes compares bytes with bytes (each
    // byte stands for a unit of its own): read a unit at a time against the widened line, the
    // comparisons took nearly a tenth of the set's filling.
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.text == nullptr) return i;
        if (slot.hash != hash || (slot.length & ~kCompact) != line.size()) continue;
        if (slot.length & kCompact ? std::memcmp(slot.text, bytes, line.size()) == 0 : SameUnits(slot, line))
            return i;
    }
}

bool CommentOutDetector::LineSet::SameUnits(const Slot& slot, std::u16string_view line) {
    if (line.empty()) return true;
    if (slot.length & kCompact)
        return FileText::SameUnits(static_cast<const unsigned char*>(slot.text), line);
    // The units compared as bytes: the comparison of char16_t texts goes a unit at a time.
    return std::memcmp(slot.text, line.data(), line.size() * sizeof(char16_t)) == 0;
}

void CommentOutDetector::LineSet::Grow() {
    GrowSlots(slots_);
}

[[gnu::always_inline]] inline void CommentOutDetector::LineSet::Add(std::u16string_view line, bool copy,
                                                                    const char* compact) {
    Add(line, copy, compact, Hash(line));
}

[[gnu::always_inline]] inline void CommentOutDetector::LineSet::Add(std::u16string_view line, bool copy,
                                                                    const char* compact, uint32_t hash) {
    // Up to three quarters full: a large project's set is held through all of phase 2, and at half
    // full its slots took 2 MB of a 100,000-line project's peak where they take 1 MB.
    if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
    const bool compactKept = compact && !copy && line.data() != nullptr;
    Slot& slot = slots_[compactKept ? PlaceCompact(line, compact, hash) : Place(line, hash)];
    if (slot.text != nullptr) return;
    const void* text = line.data();
    // An empty line needs a place too: the slot's text pointer marks it as used.
    if (copy || text == nullptr) {
        text = texts_.Keep(line).data();
        compact = nullptr;
    } else if (compact) {
        text = compact;
    }
    slot = Slot{text, static_cast<uint32_t>(line.size()) | (compact ? kCompact : 0u), hash};
    ++used_;
}

[[gnu::always_inline]] inline void CommentOutDetector::LineSet::AddCompact(const char* bytes, uint32_t size,
                                                                           uint32_t hash) {
    if ((used_ + 1) * 4 > slots_.size() * 3) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = slots_[i];
        if (slot.text == nullptr) {
            slot = Slot{bytes, size | kCompact, hash};
            ++used_;
            return;
        }
        if (slot.hash != hash || (slot.length & ~kCompact) != size) continue;
        // Each byte stands for a unit of its own, so compact lines are the same when their bytes are.
        if (slot.length & kCompact ? std::memcmp(slot.text, bytes, size) == 0
                                   : FileText::SameUnits(reinterpret_cast<const unsigned char*>(bytes),
                                                         {static_cast<const char16_t*>(slot.text), size}))
            return;
    }
}

bool CommentOutDetector::LineSet::Contains(std::u16string_view line) const {
    return !slots_.empty() && slots_[Place(line, Hash(line))].text != nullptr;
}

void CommentOutDetector::Answers::Clear() {
    texts_.Clear();
    std::vector<Slot>().swap(slots_);
    used_ = 0;
    std::vector<uint32_t>().swap(met_);
    metUsed_ = 0;
}

bool CommentOutDetector::Answers::MetBefore(uint32_t hash) {
    if (metUsed_ >= kMost) return true;
    if ((metUsed_ + 1) * 4 > met_.size() * 3) {
        std::vector<uint32_t> old(met_.empty() ? 1024 : met_.size() * 2);
        old.swap(met_);
        const size_t mask = met_.size() - 1;
        for (const uint32_t key : old) {
            if (key == 0) continue;
            size_t i = key & mask;
            while (met_[i] != 0) i = (i + 1) & mask;
            met_[i] = key;
        }
    }
    const uint32_t key = hash != 0 ? hash : 1;
    const size_t mask = met_.size() - 1;
    for (size_t i = key & mask;; i = (i + 1) & mask) {
        if (met_[i] == key) return true;
        if (met_[i] == 0) {
            met_[i] = key;
            ++metUsed_;
            return false;
        }
    }
}

size_t CommentOutDetector::Answers::Place(std::u16string_view text, uint32_t hash) const {
    const size_t mask = slots_.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.text == nullptr ||
            (slot.hash == hash && slot.length == text.size() &&
             std::memcmp(slot.text, text.data(), text.size() * sizeof(char16_t)) == 0))
            return i;
    }
}

CommentOutDetector::Answers::Slot* CommentOutDetector::Answers::Find(std::u16string_view text,
                                                                     uint32_t hash) {
    if (slots_.empty()) return nullptr;
    Slot& slot = slots_[Place(text, hash)];
    return slot.text != nullptr ? &slot : nullptr;
}

void CommentOutDetector::Answers::Add(std::u16string_view text, uint32_t hash, int8_t answer,
                                      ExampleFacts facts) {
    if (used_ >= kMost || text.size() > UINT16_MAX) return;
    if (!MetBefore(hash)) return;
    if ((used_ + 1) * 4 > slots_.size() * 3) GrowSlots(slots_);
    Slot& slot = slots_[Place(text, hash)];
    if (slot.text != nullptr) return;
    // The arena's copy is never null, an empty text's included: the pointer marks the slot used.
    slot = Slot{texts_.Keep(text).data(), hash, static_cast<uint16_t>(text.size()), answer, facts};
    ++used_;
}

namespace {

// The lines of a text's code part as TextCode::TrimLines gives them (blanks and tabs trimmed, inner
// tabs made spaces), without their comments and trailing blanks, each that is left handed to
// keep(line, first, untabbed): first is where its units begin in code; untabbed is set when the
// line held a tab, whose units are then a copy in the scratch untabbed instead of a view into code.
// The code may be the bytes of a compact text (see FileText::Unit), read as they stand instead of
// widened: its lines are handed on as views of its bytes, except those that held a tab, whose
// copies are wide as for a wide text; wide is the scratch a line's units are widened into for the
// search of its comment.
template <class View, class Keep>
[[gnu::always_inline]] inline void ForEachCodeLine(View code, bool classic, int version,
                                                   std::u16string& untabbed, std::u16string& wide,
                                                   Keep&& keep, bool normalised = false) {
    using Unit = typename View::value_type;
    constexpr bool kBytes = std::is_same_v<Unit, char>;
    // Four blanks as the bytes of four code units, or eight blank bytes.
    static constexpr uint64_t kBlanks = kBytes ? 0x2020202020202020ull : 0x0020002000200020ull;
    constexpr size_t kBlanksStep = sizeof(uint64_t) / sizeof(Unit);
    auto blank = [](Unit c) { return c == Unit(' ') || c == Unit('\t'); };
    // Most files hold no tab at all: their lines need no search for one. A normalised text has
    // its tabs made blanks (VBCodeManipulator), and is not searched for one either.
    const bool tabs = !normalised && UnitSearch::FindUnit(code, 0, Unit('\t')) != View::npos;
    // A line's code from its start on: its comment and the blanks before it cut off. Inline, as
    // keep is where it is given: left to the compiler, a call for each line cost a tenth of the cut.
    const auto finish = [&](auto line, size_t first, bool copied, bool marks) __attribute__((always_inline)) {
        const auto lead = line.front();
        const bool plainLead =
            ((lead >= 'a' && lead <= 'z') || (lead >= 'A' && lead <= 'Z')) && lead != 'r' && lead != 'R';
        // A classic line can hold a comment only after an apostrophe, or as a Rem at its start
        // or after a colon: the search for the line's end notes those marks on its way, and a
        // line without them that opens with another letter needs no search for its comment.
        // A VB.NET comment starts at an apostrophe or a Rem: a line with neither keeps its
        // code as it is.
        if constexpr (std::is_same_v<decltype(line), std::string_view>) {
            // The comment is sought in the line's units.
            if (marks || (classic ? !plainLead : MayHoldRem(line))) {
                wide.resize(line.size());
                file_text::WidenBytes(reinterpret_cast<const unsigned char*>(line.data()), line.size(),
                                      wide.data());
                std::u16string_view units = wide;
                VBParse::StripComment(units, version);
                line = line.substr(0, RTrim(units).size());
            }
            // Otherwise the line ends as cut, at a unit that is no blank.
        } else {
            if (marks || (classic ? !plainLead : MayHoldRem(line))) VBParse::StripComment(line, version);
            line = RTrim(line);
        }
        if (!line.empty()) keep(line, first, copied);
    };
    for (size_t start = 0; start <= code.size();) {
        // The indentation first, a word of blanks a step where it is made of blanks: the search
        // for the line's end then starts past it.
        size_t first = start;
        for (uint64_t units; first + kBlanksStep <= code.size(); first += kBlanksStep) {
            std::memcpy(&units, code.data() + first, sizeof units);
            if (units != kBlanks) break;
        }
        if constexpr (kBytes) {
            // Four blanks more, the common indentation's step, left after the steps of eight.
            if (uint32_t units; first + 4 <= code.size()) {
                std::memcpy(&units, code.data() + first, sizeof units);
                if (units == 0x20202020u) first += 4;
            }
        }
        while (first < code.size() && blank(code[first])) ++first;
        size_t end = code.size();
        if (first < code.size() && code[first] == Unit('\'')) {
            // A line that opens with an apostrophe is a comment through its end and holds no code:
            // commented sources have a third of their lines so, documented ones half, and
            // only the line's end is sought, none of the marks of a comment.
            for (size_t i = UnitSearch::FindUnit(code, first + 1, Unit('\r')); i != View::npos;
                 i = UnitSearch::FindUnit(code, i + 1, Unit('\r')))
                if (i + 1 < code.size() && code[i + 1] == Unit('\n')) {
                    end = i;
                    break;
                }
            start = end + 2;
            continue;
        }
        bool marks = false;
        for (size_t i = UnitSearch::FindAnyOf3(code, first, Unit('\r'), Unit('\''), Unit(':'));
             i != View::npos;
             i = marks ? UnitSearch::FindUnit(code, i + 1, Unit('\r'))
                       : UnitSearch::FindAnyOf3(code, i + 1, Unit('\r'), Unit('\''), Unit(':'))) {
            if (code[i] != Unit('\r')) {
                marks = true;
            } else if (i + 1 < code.size() && code[i + 1] == Unit('\n')) {
                end = i;
                break;
            }
        }
        size_t last = end;
        start = end + 2;
        while (last > first && blank(code[last - 1])) --last;
        if (first == last) continue;
        const View line = code.substr(first, last - first);
        if (tabs && UnitSearch::FindUnit(line, 0, Unit('\t')) != View::npos) {
            untabbed.resize(line.size());
            for (size_t i = 0; i < line.size(); ++i) {
                char16_t unit;
                if constexpr (kBytes)
                    unit = FileText::Unit(static_cast<unsigned char>(line[i]));
                else
                    unit = line[i];
                untabbed[i] = unit == u'\t' ? u' ' : unit;
            }
            finish(std::u16string_view(untabbed), first, true, marks);
        } else {
            finish(line, first, false, marks);
        }
    }
}

// Whether a scan of a text of size units from its start meets a line that begins at pos: the
// start of the text, or just after a line end (the lines are cut at every CR LF); or whether the
// text holds nothing from pos on. unit(i) is the text's unit i.
template <class Unit>
bool AtLineStart(size_t pos, size_t size, Unit&& unit) {
    return pos == 0 || pos >= size || (pos >= 2 && unit(pos - 2) == u'\r' && unit(pos - 1) == u'\n');
}

// The lines a worker cut that lie from codeStart on, each handed to keep(line, untabbed) with its
// size without the mark kUntabbed; untabbed is its units when it held a tab, else a null view.
template <class Keep>
[[gnu::always_inline]] inline void KeepCutLines(const FileModule::PreparedCodeLines& cut, size_t codeStart,
                                                size_t size, Keep&& keep) {
    if (codeStart >= size) return;
    size_t taken = 0;
    for (FileModule::PreparedCodeLines::Line line : cut.Lines) {
        std::u16string_view untabbed;
        if (line.Size & FileModule::PreparedCodeLines::kUntabbed) {
            line.Size &= ~FileModule::PreparedCodeLines::kUntabbed;
            untabbed = std::u16string_view(cut.Untabbed).substr(taken, line.Size);
            taken += line.Size;
        }
        if (line.At >= codeStart) keep(line, untabbed);
    }
}

// The version whose comments a text's code lines are cut without, for the worker that cuts them
// and the detector that takes them alike: every classic version's as the last one's.
VBVersionCode CutVersionOf(VBVersionCode version) {
    return version <= VBVersionCode::VBA7 ? VBVersionCode::VBA7 : version;
}

}  // namespace

FileModule::PreparedCodeLines CommentOutDetector::CutCodeLines(const FileText& text, bool normalised) {
    FileModule::PrepareRoom room;
    return CutCodeLines(text, normalised, room);
}

FileModule::PreparedCodeLines CommentOutDetector::CutCodeLines(const FileText& text, bool normalised,
                                                               FileModule::PrepareRoom& room,
                                                               VBVersionCode version) {
    const bool classic = version <= VBVersionCode::VBA7;
    version = CutVersionOf(version);
    FileModule::PreparedCodeLines cut;
    cut.Version = static_cast<int32_t>(version);
    cut.TextSize = text.size();
    const std::u16string_view whole = text.WideInto(room.wide);
    room.BeginCut();
    ForEachCodeLine(
        whole, classic, static_cast<int>(version), room.untabbed, room.other,
        [&](std::u16string_view line, size_t first, bool copied) {
            uint32_t size = static_cast<uint32_t>(line.size());
            if (copied) {
                room.joined += line;
                size |= FileModule::PreparedCodeLines::kUntabbed;
            }
            room.codeLines.push_back({static_cast<uint32_t>(first), size, LineSet::Hash(line)});
        },
        normalised);
    // The lines are held from phase 1 to the start of phase 2: taken at their size.
    room.HandOver(cut);
    return cut;
}

void CommentOutDetector::Initialize() {
    knownLines_.Clear();
    released_ = false;
    classified_.Clear();
    classifiedVersion_.reset();
    // The units of each compact text are read once, here: they are widened into one buffer for
    // all files instead of into a wide copy of each file's own.
    std::u16string widened;
    std::u16string untabbed;
    std::u16string wideLine;
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        const FileRecord& file = Files()[fileNr];
        // Taken from every file, so that the lines of one not analysed go too.
        std::optional<FileModule::PreparedCodeLines> prepared = FileModule::TakePreparedCodeLines(fileNr);
        if (!IsAnalysedSource(file)) continue;
        // A text short enough to sit inside its record could move with the record: its lines are
        // copied. Every other line without a tab is kept as a view into the loaded text, which
        // stays as it is for the whole analysis.
        const bool viewable = file.Contents.size() >= 64;
        const char* compact = file.Contents.CompactData();
        const bool classic = file.VBVersion <= VBVersionCode::VBA7;
        const size_t size = file.Contents.size();
        const size_t codeStart = file.CodeStartPos > 1 ? static_cast<size_t>(file.CodeStartPos - 1) : 0;
        // The lines a worker cut are those of this text when it is as long and they were cut for
        // its version (a classic one's as the last classic version's); the ones from the code
        // part's start on are the ones read below, when the code part starts a line. A compact
        // text's lines are kept by their bytes, and such a text is not widened at all.
        const bool cut = prepared && prepared->TextSize == size &&
                         prepared->Version == static_cast<int32_t>(CutVersionOf(file.VBVersion));
        if (cut && compact && viewable) {
            const auto unit = [compact](size_t i) {
                return FileText::Unit(static_cast<unsigned char>(compact[i]));
            };
            if (AtLineStart(codeStart, size, unit)) {
                KeepCutLines(
                    *prepared, codeStart, size,
                    [&](const FileModule::PreparedCodeLines::Line& line, std::u16string_view untabbed) {
                        if (untabbed.data() != nullptr)
                            knownLines_.Add(untabbed, true, nullptr, line.Hash);
                        else
                            knownLines_.AddCompact(compact + line.At, line.Size, line.Hash);
                    });
                file.Contents.Release();
                continue;
            }
        }
        // The lines of any other compact text are cut from its bytes, which are then not widened
        // at all: each line is kept by its bytes as above, one that held a tab by a wide copy.
        if (compact && viewable) {
            const std::string_view bytes(compact, size);
            ForEachCodeLine(
                codeStart < size ? bytes.substr(codeStart) : std::string_view(), classic,
                static_cast<int>(file.VBVersion), untabbed,
                wideLine, [&](auto line, size_t, bool) __attribute__((always_inline)) {
                    if constexpr (std::is_same_v<decltype(line), std::string_view>)
                        knownLines_.AddCompact(line.data(), static_cast<uint32_t>(line.size()),
                                               LineSet::HashCompact(line));
                    else
                        knownLines_.Add(line, true);
                });
            file.Contents.Release();
            continue;
        }
        // A compact text (see FileText) is kept by its bytes, which sit at the places of the
        // units widened into the buffer.
        const std::u16string_view whole = file.Contents.WideInto(widened);
        const std::u16string_view code = CodePart(file, whole);
        const char16_t* wide = whole.data();
        if (cut && AtLineStart(codeStart, size, [whole](size_t i) { return whole[i]; })) {
            KeepCutLines(*prepared, codeStart, size,
                         [&](const FileModule::PreparedCodeLines::Line& line, std::u16string_view untabbed) {
                             const bool copy = untabbed.data() != nullptr || !viewable;
                             knownLines_.Add(
                                 untabbed.data() != nullptr ? untabbed : whole.substr(line.At, line.Size),
                                 copy, compact && !copy ? compact + line.At : nullptr, line.Hash);
                         });
        } else {
            ForEachCodeLine(code, classic, static_cast<int>(file.VBVersion), untabbed, wideLine,
                            [&](std::u16string_view line, size_t, bool copied) {
                                const bool copy = copied || !viewable;
                                knownLines_.Add(line, copy,
                                                compact && !copy ? compact + (line.data() - wide) : nullptr);
                            });
        }
        file.Contents.Release();
    }
    for (std::u16string_view statement : kKnownStatements) knownLines_.Add(statement, false);

    std::array<bool, kLastTypeCharCode + 1> used{};
    for (const IdentRecord& ident : Idents()) used[TypeCharCode(ident.TypeChar)] = true;
    for (const IdentRecord& ident : LocalIdents()) used[TypeCharCode(ident.TypeChar)] = true;
    for (const ProcRecord& proc : Procs()) used[TypeCharCode(proc.TypeChar())] = true;
    freeTypeChars_.clear();
    for (int32_t code = kFirstTypeCharCode; code <= kLastTypeCharCode; ++code) {
        const char16_t c = static_cast<char16_t>(code);
        if (!used[code] && Types::IsTypeChar(std::u16string_view(&c, 1))) freeTypeChars_ += c;
    }
}

void CommentOutDetector::ReleaseLines() {
    knownLines_.Release();
    released_ = true;
    classified_.Clear();
    classifiedVersion_.reset();
}

void CommentOutDetector::InitializeFile(int32_t fileNr) {
    fileNr_ = fileNr;
    version_ = Files()[fileNr].VBVersion;
    startChars_ = {};
    endChars_ = {};
    for (char16_t c : kStartChars) startChars_[c] = true;
    for (char16_t c : freeTypeChars_) endChars_[c] = true;
    for (char16_t c : kEndChars) endChars_[c] = true;
    // Classic code has no XML literals or generic brackets; VB.NET before 2008 no nullable types.
    if (version_ <= VBVersionCode::VBA7) {
        startChars_[u'<'] = true;
        endChars_[u'>'] = true;
    }
    if (version_ <= VBVersionCode::VB2005) endChars_[u'?'] = true;
    // The characters above follow from the version alone (and from the type characters, fixed
    // since Initialize): the answers kept hold for every file of the same version.
    if (classifiedVersion_ != version_) {
        classified_.Clear();
        classifiedVersion_ = version_;
    }
    example_ = Example::None;
    FindPlaceholders();
}

std::u16string_view CommentOutDetector::CodeOf(std::u16string_view text) {
    if (text.size() >= 3 && TextView::EqualsNoCase(text.substr(0, 3), u"rem")) text = LTrim(text.substr(3));
    while (!text.empty() && text.front() == u'\'') text = LTrim(text.substr(1));
    // A trailing comment of the commented code.
    if (const int32_t p = InCode(text, u" '"); p > 0)
        text = RTrim(text.substr(0, static_cast<size_t>(p - 1)));
    // "*?'": an apostrophe after at least one character.
    if (text.size() >= 2 && text.back() == u'\'') text = RTrim(text.substr(0, text.size() - 1));
    return text;
}

bool CommentOutDetector::KeepsAnswerOf(std::u16string_view text) const {
    // A long comment is seldom met twice: it is not kept.
    constexpr size_t kLongestKept = 256;
    return classifiedVersion_ && placeholders_.empty() && text.size() <= kLongestKept;
}

CommentOutDetector::Classification CommentOutDetector::Classify(std::u16string_view text) const {
    // Without the code lines a comment that repeats one would read as no code.
    if (released_) throw InternalFault("CommentOutDetector.Classify", "the code lines were released");
    if (!KeepsAnswerOf(text)) return ClassifyAnew(text);
    const uint32_t hash = LineSet::Hash(text);
    Answers::Slot* kept = classified_.Find(text, hash);
    return KeptAnswer(text, hash, kept, Answers::kNoFacts);
}

std::optional<CommentOutDetector::Classification> CommentOutDetector::ClassifyCommentLine(
    std::u16string_view text, int32_t firstLine, int32_t lastLine) {
    // After the code lines went, Classify says so (a line of an example is not classified).
    if (released_ || !KeepsAnswerOf(text)) {
        if (InExample(ExampleFactsOf(text), firstLine, lastLine)) return std::nullopt;
        return Classify(text);
    }
    const uint32_t hash = LineSet::Hash(text);
    Answers::Slot* kept = classified_.Find(text, hash);
    const ExampleFacts facts =
        kept != nullptr && kept->facts != Answers::kNoFacts ? kept->facts : ExampleFactsOf(text);
    if (kept != nullptr) kept->facts = facts;
    if (InExample(facts, firstLine, lastLine)) {
        if (kept == nullptr) classified_.Add(text, hash, Answers::kNoAnswer, facts);
        return std::nullopt;
    }
    return KeptAnswer(text, hash, kept, facts);
}

CommentOutDetector::Classification CommentOutDetector::KeptAnswer(std::u16string_view text, uint32_t hash,
                                                                  Answers::Slot* kept,
                                                                  ExampleFacts facts) const {
    if (kept != nullptr && kept->answer != Answers::kNoAnswer)
        return static_cast<Classification>(kept->answer);
    const Classification answer = ClassifyAnew(text);
    if (kept != nullptr)
        kept->answer = static_cast<int8_t>(answer);
    else
        classified_.Add(text, hash, static_cast<int8_t>(answer), facts);
    return answer;
}

CommentOutDetector::Classification CommentOutDetector::ClassifyAnew(std::u16string_view text) const {
    text = CodeOf(text);
    if (text.empty()) return Classification::Empty;
    if (knownLines_.Contains(text)) return Classification::Code;
    if (text.size() == 1) return Classification::ClearlyNotCode;
    // The first and the last unit settle many comments (a sentence ends with a full stop): they
    // are tested before the units of the whole text are gathered. The copyright tests give the
    // same answer, so which comes first changes nothing.
    if (IsStartChar(text.front())) return Classification::ClearlyNotCode;
    if (IsEndChar(text.back())) return Classification::ClearlyNotCode;
    const UnitMask units(text);
    if ((units.Has(u'y') && HasCopyright(text)) || (units.Has(u'(') && HasCopyrightYear(text)) ||
        (units.Has(u'\u00A9') && HasUnit(text, u'\u00A9')))
        return Classification::ClearlyNotCode;
    if (text.ends_with(u" _"sv)) return Classification::Code;
    if (text.back() == u':' && units.Has(u' ')) return Classification::ClearlyNotCode;
    if (text.ends_with(u" ?"sv) || text.ends_with(u" !"sv) || !units.HasAsciiLetter())
        return Classification::ClearlyNotCode;
    if (units.HasAnyOf(kSequenceUnitsButBlank[0], kSequenceUnitsButBlank[1])
            ? HasNonCodeSequence(text)
            : HasTwoBlanks(text) && VBParseShared::AnyInCode(text, std::span(&kTwoBlanks, 1), Version()))
        return Classification::ClearlyNotCode;
    // Classic code holds no braces outside its strings; documentation writes {placeholders}.
    if (version_ <= VBVersionCode::VBA7 && (units.Has(u'{') || units.Has(u'}')) &&
        (InCode(text, u"{") > 0 || InCode(text, u"}") > 0))
        return Classification::ClearlyNotCode;
    // Only the beginnings that open with the comment's first unit are compared.
    if (text.front() < kBeginningsByFirstUnit.size())
        for (uint32_t rest = kBeginningsByFirstUnit[text.front()]; rest != 0; rest &= rest - 1)
            if (text.starts_with(kCodeBeginnings[std::countr_zero(rest)])) return Classification::Code;
    for (const StarPattern& pattern : kCodeStarPatterns)
        if (StarLike(text, units, pattern)) return Classification::Code;
    // VB.NET prose is told before its split (a classic text's split costs little more than the
    // walk that would spare it).
    if (version_ > VBVersionCode::VBA7 && HasPlainWordsBeforeMarks(text))
        return Classification::ClearlyNotCode;
    // The words of the comment, split once for both tests that read them; fewer words than either
    // reads say no to both.
    std::vector<std::u16string_view>& words = words_;
    words.clear();
    if (HasBlanks(text, kFewestWordsRead - 1)) VBParse::SplitCode(text, u" ", Version(), words);
    if (HasPlainWords(words)) return Classification::ClearlyNotCode;
    // The words of the comment's first statement, split once for the tests that read them.
    bool split = false;
    auto statement = [&]() -> std::span<const std::u16string_view> {
        if (!split && !SplitStatement(FirstStatement(text), statement_)) statement_.clear();
        split = true;
        return statement_;
    };
    // An " = " must stand in an assignment that reads as one, its target and its value (a note
    // at an enum's free value names it once for each value); the other operators in an
    // expression.
    for (std::u16string_view op : kCodeOperators)
        if (units.Has(op[1]) && HasOperatorInCodePosition(text, op)) {
            const auto words = statement();
            if (op == kCodeOperators[0] ? IsAssignment(words) && !IsPlaceholder(words)
                                        : IsAssignment(words) || IsWholeExpression(text))
                return Classification::Code;
        }
    if (units.Has(u'(') && LooksLikeCallWithParentheses(text) && IsCallWithParentheses(statement()))
        return Classification::Code;
    if (version_ <= VBVersionCode::VBA7) {
        if (LooksLikeCallWithoutParentheses(words) || IsMemberCallStatement(statement()) ||
            IsPlainCallStatement(statement()))
            return Classification::Code;
    } else if (units.Has(u',') && InCode(text, u", ") > 0) {
        return Classification::ClearlyNotCode;
    }
    return Classification::NotCode;
}

bool CommentOutDetector::HasNonCodeSequence(std::u16string_view text) const {
    // Most comments hold none of the sequences: they are told apart on the units and the pairs of
    // adjacent units they hold, in one walk, and a list is made only of those that they may hold.
    uint32_t held = 0;
    int previous = -1;
    for (char16_t c : text) {
        const int number = c < kSequenceUnits.size() ? kSequenceUnits[c] : -1;
        if (number >= 0) {
            held |= kSequenceTables.single[static_cast<size_t>(number)];
            if (previous >= 0)
                held |= kSequenceTables.pair[static_cast<size_t>(previous)][static_cast<size_t>(number)];
        }
        previous = number;
    }
    if (held == 0) return false;
    std::array<std::u16string_view, std::size(kNonCodeSequences)> candidates;
    size_t count = 0;
    for (uint32_t rest = held; rest != 0; rest &= rest - 1)
        candidates[count++] = kNonCodeSequences[std::countr_zero(rest)];
    return count > 0 && VBParseShared::AnyInCode(text, std::span(candidates.data(), count), Version());
}

bool CommentOutDetector::HasPlainWords(std::u16string_view text) const {
    if (text.empty()) return false;
    VBParse::SplitCode(text, u" ", Version(), pieces_);
    return HasPlainWords(pieces_);
}

bool CommentOutDetector::HasPlainWords(const std::vector<std::u16string_view>& pieces) {
    auto breaks = [&](std::u16string_view piece) {
        for (char16_t c : piece)
            if (c < kBreakers.size() && kBreakers[c]) return true;
        return false;
    };
    int32_t run = 0;
    for (std::u16string_view piece : pieces) {
        if (breaks(piece)) {
            run = 0;
        } else if (++run >= kPlainWordRun) {
            return true;
        }
    }
    return false;
}

bool CommentOutDetector::HasOperatorInCodePosition(std::u16string_view text, std::u16string_view op) const {
    const int32_t p = InCode(text, op);
    if (p <= 1 || p >= static_cast<int32_t>(text.size())) return false;
    if (HasPlainWords(Trim(text.substr(0, static_cast<size_t>(p - 1))))) return false;
    return !HasPlainWords(Trim(text.substr(static_cast<size_t>(p - 1) + op.size())));
}

bool CommentOutDetector::LooksLikeCallWithParentheses(std::u16string_view text) const {
    if (FindFast(text, u" (") != std::u16string_view::npos && HasBlankBeforeOuterParenthesis(text))
        return false;
    std::u16string_view rest = text;
    const std::u16string_view group = VBParseShared::GetParenthesizedPart(rest, false);
    return !group.empty() && group != u"(s)";
}

bool CommentOutDetector::LooksLikeCallWithoutParentheses(const std::vector<std::u16string_view>& pieces) {
    if (pieces.size() < kFewestCallWords) return false;
    for (size_t i = 1; i + 1 < pieces.size(); ++i)
        if (!pieces[i].ends_with(u',')) return false;
    return !HasNonNameChar(pieces.front());
}

void CommentOutDetector::CheckComment(std::u16string_view fullComment, int32_t, int32_t firstLine,
                                      int32_t lastLine, bool isTrailing) {
    // A code line, a blank line or nothing at all between two comments ends a run.
    if (isTrailing || (state_ == RunState::InRun && firstLine > runLast_ + 1)) CloseRun(false);
    Classification classification;
    if (!isTrailing) {
        const std::optional<Classification> answer = ClassifyCommentLine(fullComment, firstLine, lastLine);
        if (!answer) return;
        classification = *answer;
    } else {
        classification = Classify(fullComment);
        // A comment after code mostly annotates it (the value of a constant as AscW("*"), the
        // condition an End If closes, a formula): only a whole statement there was code.
        if (classification == Classification::Code && !IsWholeStatement(CodeOf(fullComment)))
            classification = Classification::NotCode;
    }
    switch (classification) {
        case Classification::Empty:
            if (state_ == RunState::InRun) runLast_ = lastLine;
            break;
        case Classification::Code:
            runLast_ = lastLine;
            if (isTrailing) {
                runFirst_ = firstLine;
                state_ = RunState::InRun;
                CloseRun(true);
            } else if (state_ != RunState::InRun) {
                runFirst_ = firstLine;
                state_ = RunState::InRun;
            }
            break;
        default:
            break;
    }
}

bool CommentOutDetector::IsWholeStatement(std::u16string_view text) const {
    if (text.starts_with(u"Call "sv)) return true;
    if (text.front() < kBeginningsByFirstUnit.size())
        for (uint32_t rest = kBeginningsByFirstUnit[text.front()]; rest != 0; rest &= rest - 1)
            if (text.starts_with(kCodeBeginnings[std::countr_zero(rest)])) return true;
    if (!SplitStatement(FirstStatement(text), statement_)) return false;
    return IsAssignment(statement_) && !IsPlaceholder(statement_);
}

bool CommentOutDetector::IsPlaceholder(std::span<const std::u16string_view> words) const {
    return words.size() >= 3 && words[1] == u"=" && !words[2].empty() &&
           TextView::IsDigit(words[2].front()) &&
           std::ranges::any_of(placeholders_, [&](const std::u16string& name) { return name == words[0]; });
}

void CommentOutDetector::FindPlaceholders() {
    placeholders_.clear();
    const FileRecord& file = Files()[fileNr_];
    if (!IsAnalysedSource(file)) return;
    std::u16string scratch;
    const std::u16string_view code = CodePart(file, file.Contents.WideInto(scratch));
    // "'Name = 12" on a line of its own: a name noted twice or more at numbers is no code.
    std::vector<std::u16string_view> names;
    // Only the first apostrophe of a line can open it (the blanks before any later one follow
    // that apostrophe): the search goes on at the next line, or after the end of a name's line.
    constexpr size_t npos = std::u16string_view::npos;
    auto nextAfter = [&code](size_t newline) {
        return newline == npos ? newline : UnitSearch::FindUnit(code, newline + 1, u'\'');
    };
    for (size_t at = UnitSearch::FindUnit(code, 0, u'\''), next; at != npos; at = next) {
        size_t start = at;
        while (start > 0 && (code[start - 1] == u' ' || code[start - 1] == u'\t')) --start;
        if (start > 0 && code[start - 1] != u'\n') {
            next = nextAfter(UnitSearch::FindUnit(code, at, u'\n'));
            continue;
        }
        // The comment's end (its CR), the line feed the next line follows and whether an "=" stands
        // before the end, in one walk from the apostrophe instead of a search for each: it runs for
        // every comment line, and documented code is half comment lines.
        size_t end = npos;
        size_t newline = npos;
        bool hasEquals = false;
        UnitSearch::ForEachOf3(code, at, u'\r', u'\n', u'=', [&](size_t i) {
            if (code[i] == u'=') {
                hasEquals = hasEquals || end == npos;
            } else if (code[i] == u'\r') {
                if (end == npos) end = i;
            } else if (newline == npos) {
                newline = i;
            }
            return end == npos || newline == npos;
        });
        next = nextAfter(newline);
        if (end == npos) end = code.size();
        // Most comment lines hold no "=" at all, and so no note of a name at a number.
        if (!hasEquals) continue;
        const std::u16string_view comment = code.substr(at, end - at);
        const std::u16string_view body = CommentBody(comment);
        // The first " = ": the first "=" with a blank on either side, sought a unit at a time
        // only where an "=" stands.
        size_t equals = std::u16string_view::npos;
        for (size_t sign = UnitSearch::FindUnit(body, 1, u'='); sign != std::u16string_view::npos;
             sign = UnitSearch::FindUnit(body, sign + 1, u'='))
            if (sign + 1 < body.size() && body[sign - 1] == u' ' && body[sign + 1] == u' ') {
                equals = sign - 1;
                break;
            }
        if (equals == std::u16string_view::npos || equals == 0 || equals + 3 >= body.size() ||
            !TextView::IsDigit(body[equals + 3]))
            continue;
        const std::u16string_view name = body.substr(0, equals);
        if (!IsMemberName(name)) continue;
        if (std::ranges::find(names, name) != names.end()) {
            if (std::ranges::find(placeholders_, name) == placeholders_.end())
                placeholders_.emplace_back(name);
        } else {
            names.push_back(name);
        }
        next = UnitSearch::FindUnit(code, end + 1, u'\'');
    }
}

namespace {

// The example facts of a comment line (CommentOutDetector::ExampleFacts).
enum : uint8_t {
    kFence = 1,           // opens or closes a code fence or a <pre> block
    kClosedFence = 2,     // a fence closed on its own line
    kExampleHeading = 4,  // "@example", "Example:"
    kListHeading = 8,     // a heading over lines indented further
    kIndentedOrEmpty = 16,
    kTag = 32,  // "@param"
};

}  // namespace

CommentOutDetector::ExampleFacts CommentOutDetector::ExampleFactsOf(std::u16string_view fullComment) {
    const std::u16string_view body = CommentBody(fullComment);
    ExampleFacts facts = 0;
    if (IsFence(body)) facts |= IsClosedFence(body) ? kFence | kClosedFence : kFence;
    if (IsExampleHeading(body)) facts |= kExampleHeading;
    // A heading ("Public API:", or one underlined) over lines indented further: what it shows.
    if ((body.size() > 1 && body.back() == u':' && HasUnit(body, u' ')) || IsRuler(body))
        facts |= kListHeading;
    if (body.empty() || IsIndented(fullComment)) facts |= kIndentedOrEmpty;
    if (body.starts_with(u'@')) facts |= kTag;
    return facts;
}

bool CommentOutDetector::InExample(ExampleFacts facts, int32_t firstLine, int32_t lastLine) {
    // A code line or a blank line ends an example.
    if (example_ != Example::None && firstLine > exampleLast_ + 1) example_ = Example::None;
    bool inside = true;
    if (example_ == Example::Fenced) {
        if ((facts & kFence) != 0) example_ = Example::None;  // the closing fence
    } else if ((facts & kFence) != 0) {
        if ((facts & kClosedFence) == 0) example_ = Example::Fenced;
    } else if ((facts & kExampleHeading) != 0) {
        example_ = Example::Tagged;
    } else if ((facts & kListHeading) != 0) {
        example_ = Example::Indented;
        inside = false;
    } else if (example_ == Example::Indented) {
        inside = (facts & kIndentedOrEmpty) != 0;
        if (!inside) example_ = Example::None;
    } else if (example_ != Example::Tagged || (facts & kTag) != 0) {
        // Another tag ends a tagged example.
        example_ = Example::None;
        inside = false;
    }
    exampleLast_ = lastLine;
    return inside;
}

void CommentOutDetector::EndFile() {
    CloseRun(false);
    example_ = Example::None;
}

void CommentOutDetector::CloseRun(bool singleLine) {
    if (state_ != RunState::InRun) return;
    const int32_t lines = runLast_ - runFirst_ + 1;
    const std::u16string text =
        !singleLine && lines > 1 ? U16(std::to_string(lines)) + u" lines" : std::u16string();
    problems_.Add(Rules::CommentedOutCode, fileNr_, 0, runFirst_, 0, ProblemRefType::None, 0, text, 0,
                  runLast_);
    state_ = RunState::Idle;
    CommentedOutLines += lines;
}

void CommentOutDetector::ReportCommentedOut() {
    static constexpr std::u16string_view kMarkers = u" X'";
    ReportSink& out = ReportSink::Current();
    out.StartReport(0, false);
    out.Title(u"Commented out code report");
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        const FileRecord& file = Files()[fileNr];
        if (!IsAnalysedSource(file)) continue;
        InitializeFile(fileNr);
        const std::u16string tidy = TextCode::TrimLines(CodePart(file));
        for (std::u16string_view line : Text::SplitLines(tidy)) {
            const int32_t start = VBParseShared::FindCommentStart(line, Version());
            if (start == 0) continue;
            const std::u16string_view comment = line.substr(static_cast<size_t>(start - 1));
            const auto classification = static_cast<size_t>(Classify(comment));
            std::u16string printed;
            if (classification < kMarkers.size()) printed += kMarkers[classification];
            printed += u' ';
            printed += comment;
            out.PrintLine(printed);
        }
    }
    out.EndReport(true);
}

}  // namespace codrovan
