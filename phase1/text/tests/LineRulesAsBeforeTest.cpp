// The comment search, the search outside literals and the continuation rules give the answers of
// their earlier forms, which are kept here as they were written: the searches walked a line that
// may hold XML with the literals' rules from its start, and the continuation rules compared each
// list of end words with the line's end and sought the next line's first word twice.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "phase1/text/VBParseShared.h"
#include "phase1/text/XMLParserVB2008.h"
#include "platform/CaseFold.h"
#include "platform/Utf.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

using namespace VBParseShared;
using namespace std::string_view_literals;

// ---- The comment search as it was

int32_t OldCommentStartNet(std::u16string_view text, int vbVersion) {
    // Positions here count from 1 and 0 means no comment, so an empty text and a text without a
    // comment give the same answer.
    if (text.empty()) return 0;
    // After a leading exclamation mark the first apostrophe is taken as it stands, with no regard
    // to quotes or Rem: "!x = 'a'" answers 6.
    if (text.front() == u'!') {
        const size_t a = text.find(u'\'');
        return a == std::u16string_view::npos ? 0 : static_cast<int32_t>(a) + 1;
    }
    const int32_t len = static_cast<int32_t>(text.size());
    // Tells whether a Rem starts at the 1-based position p. The length is tested first so that
    // three units are there to compare, and p == 1 comes before the look at the unit in front,
    // which would otherwise read before the text. FindRemAt must then answer p itself; another
    // position does not count.
    auto isRem = [&](int32_t p) {
        return p + 2 <= len && TextView::StartsWithNoCase(text.substr(static_cast<size_t>(p - 1)), u"rem") &&
               (p == 1 || !IsIdentifierContinuation(text[static_cast<size_t>(p - 2)], vbVersion)) &&
               FindRemAt(text, p, vbVersion) == p;
    };
    if (!MayHoldXML(text, vbVersion)) {
        // One flag is enough where no XML can occur, because a doubled quote inside a string flips
        // it twice and leaves the string open. In x = "say ""hi""" & y ' quoted, the quotes stand
        // at 5, 10, 11, 14, 15 and 16; after six flips the scan is outside again, and the
        // apostrophe at 22 is the answer.
        bool inside = false;
        for (int32_t p = 1; p <= len; ++p) {
            const char16_t c = text[static_cast<size_t>(p - 1)];
            if (c == u'"')
                inside = !inside;
            else if (!inside && (c == u'\'' || isRem(p)))
                return p;
        }
        return 0;
    }
    // This asks the shared InStrOutsideStrings and not the old form below, so the answer here
    // depends on that search too. The tests compare it with OldInStrOutsideStrings on the same
    // lines, the apostrophe being one of the things sought.
    const int32_t a = InStrOutsideStrings(1, text, u"'", vbVersion);
    int32_t r = 0;
    // A Rem behind the apostrophe could not win, so the scan stops where its three letters would
    // no longer fit before it. Without an apostrophe the whole text is scanned.
    const int32_t limit = a > 0 ? a : len;
    for (int32_t p = 1; p + 2 <= limit && p + 2 <= len; ++p) {
        const char16_t c = text[static_cast<size_t>(p - 1)];
        // The letter test comes first since the two after it cost more: isRem looks at the
        // neighbouring units, and IsInStringOrXML applies the literals' rules to the text.
        if (c != u'r' && c != u'R') continue;
        if (!isRem(p)) continue;
        // A Rem inside a string or XML is content, as in <root a="'">Rem '</root>, so the scan
        // goes on to the next one instead of giving up.
        if (IsInStringOrXML(text, p, vbVersion)) continue;
        r = p;
        break;
    }
    // Zero stands for "not found" and would win a plain minimum, so each zero is ruled out before
    // the two positions are compared.
    if (a == 0) return r;
    if (r == 0) return a;
    return a < r ? a : r;
}

// The search outside literals as it was: every occurrence asked of the literals' rules.
int32_t OldInStrOutsideStrings(int32_t start, std::u16string_view text, std::u16string_view find,
                               int vbVersion) {
    if (find.empty() || text.empty()) return 0;
    // A start below 1 is raised to 1, as start - 1 becomes an unsigned index in the next step. A
    // start beyond the text finds nothing and gives 0.
    if (start < 1) start = 1;
    // The search moves on by one unit and not by the length of the sought text, so overlapping
    // occurrences are tried too. The index counts from 0, the rules and the answer from 1.
    for (size_t p = text.find(find, static_cast<size_t>(start - 1)); p != std::u16string_view::npos;
         p = text.find(find, p + 1))
        if (!IsInStringOrXML(text, static_cast<int32_t>(p) + 1, vbVersion))
            return static_cast<int32_t>(p) + 1;
    return 0;
}

// ---- The continuation rules as they were

int OldAttributeBlocks(std::u16string_view& text, std::u16string_view& lastInside) {
    // Counts the groups in angle brackets at the front of text. Both arguments are results as
    // well: text is moved past the groups and the blanks around them, and lastInside keeps the
    // content of the last group, or stays untouched when there is none.
    int n = 0;
    for (;;) {
        text = TextView::LTrim(text);
        if (text.empty() || text.front() != u'<') break;
        // The group is popped from a copy, so when PopAngleGroup gives nothing the text still
        // begins at its "<" and the caller sees a rest that is not empty.
        std::u16string_view rest = text;
        std::u16string_view block = PopAngleGroup(rest);
        if (block.empty()) break;
        lastInside = block.substr(1, block.size() - 2);
        text = rest;
        ++n;
    }
    return n;
}

bool OldBeginsWithQueryWord(std::u16string_view text) {
    static constexpr std::u16string_view kFirst[] = {
        u"aggregate", u"distinct", u"from", u"join", u"let", u"select",    u"skip",
        u"take",      u"where",    u"in",   u"into", u"on",  u"ascending", u"descending"};
    // The blanks go first, so an indented next line is judged like one that is not. The word taken
    // must equal an entry in full, which keeps Intox from passing for Into.
    text = TextView::LTrim(text);
    const std::u16string_view first = PopLetters(text);
    for (std::u16string_view w : kFirst)
        if (TextView::EqualsNoCase(first, w)) return true;
    // Group and Order alone do not carry a query on. Group needs By or Join after it, Order needs
    // By; PopLetters has moved text past the first word, so the second call reads what follows.
    const bool group = TextView::EqualsNoCase(first, u"group"sv);
    if (!group && !TextView::EqualsNoCase(first, u"order"sv)) return false;
    const std::u16string_view second = PopLetters(text);
    return TextView::EqualsNoCase(second, u"by"sv) || (group && TextView::EqualsNoCase(second, u"join"sv));
}

// Tells whether line goes on in nextLine without a continuation mark. The last unit decides first;
// a case that ends in break has not refused the line but leaves it to the query, For Each and With
// rules after the switch.
bool OldImplicitContinuation(std::u16string_view line, std::u16string_view nextLine, int vbVersion) {
    // The end is judged without trailing blanks, so "x = a >> " ends in ">". A blank line returns
    // here, before back() would be called on an empty view.
    const std::u16string_view t = TextView::RTrim(line);
    if (t.empty()) return false;
    const char16_t last = t.back();
    std::u16string lowered;
    // Eleven units are enough for every end word: the longest, "skip while" and "take while", have
    // ten, and one more shows what stands in front. A longer entry in the lists below needs a
    // longer tail here.
    for (size_t i = t.size() < 11 ? 0 : t.size() - 11; i < t.size(); ++i) lowered += CaseFold::Lower(t[i]);
    const std::u16string_view e = lowered;
    auto endsWith = [&](std::initializer_list<std::u16string_view> words) {
        return EndsWithAnyWord(e, words) > 0;
    };
    const std::initializer_list<std::u16string_view> operators = {
        u"mod", u"is", u"isnot", u"like", u"and", u"or", u"xor", u"andalso", u"orelse"};
    // These ends count only inside a query, which is why they stand apart from the operators: the
    // test further down first looks for a From or Aggregate in the line.
    const std::initializer_list<std::u16string_view> queryEnds = {
        u"aggregate",  u"from", u"group by",   u"join",  u"let", u"order by", u"select", u"skip",
        u"skip while", u"take", u"take while", u"where", u"in",  u"into",     u"on",     u"equals"};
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
        // A closing angle bracket may end an attribute, a comparison or XML. A line made up of
        // nothing but attribute groups goes to the first branch, everything else to the second.
        case u'>': {
            std::u16string_view rest = line;
            std::u16string_view lastInside;
            const int blocks = OldAttributeBlocks(rest, lastInside);
            if (blocks > 0 && TextView::Trim(rest).empty()) {
                std::vector<std::u16string_view> names, args;
                SplitAttributes(lastInside, names, args);
                if (names.empty()) return true;
                // The last name of the last group decides. An attribute for the assembly or the
                // module belongs to no declaration below it, so <Assembly: CLSCompliant(True)>
                // does not go on through this rule, while <Serializable()> does.
                std::u16string name;
                for (char16_t c : names.back()) name += CaseFold::Lower(c);
                if (!name.starts_with(u"assembly:"sv) && !name.starts_with(u"module:"sv)) return true;
            } else {
                // Outside XML and its axis properties the mark is taken for an operator that waits
                // for its right side.
                const int32_t p = static_cast<int32_t>(line.size()) - 1;
                XMLParserVB2008 xml;
                if (!xml.IsInXML(line, p, vbVersion) && !xml.IsInXMLAxis(line, p, vbVersion)) return true;
            }
            break;
        }
        case u'&':
            // An ampersand can join two values or be the type character of a name, as in "a&";
            // IsSeparatorAt makes the choice.
            if (IsSeparatorAt(t, static_cast<int32_t>(t.size()) - 1)) return true;
            break;
        default:
            if (t.ends_with(u".@"sv) || t.ends_with(u">>"sv) || t.ends_with(u"<<"sv) || t.ends_with(u"<>"sv))
                return true;
            if (endsWith(operators)) return true;
            if (endsWith({u"with"})) {
                // "End With" also ends in With but closes a block, so it is excluded here. Being
                // in this branch, it also skips the look at the next line's closing bracket.
                if (!endsWith({u"end with"})) return true;
            } else {
                // A closing bracket that opens the next line, after blanks or not, shows that this
                // line was not finished, whatever word it ended in.
                const std::u16string_view n = TextView::LTrim(nextLine);
                if (!n.empty() && (n.front() == u')' || n.front() == u'}' || n.front() == u'>')) return true;
            }
            break;
    }
    std::u16string lowerLine;
    for (char16_t c : line) lowerLine += CaseFold::Lower(c);
    const std::u16string_view ll = lowerLine;
    // The plain search is a cheap filter before the keyword search. It lets through words that
    // merely contain the letters, such as "fromage", and FindAnyKeyword has to sort them out.
    if (ll.find(u"from"sv) != std::u16string_view::npos ||
        ll.find(u"aggregate"sv) != std::u16string_view::npos) {
        const int32_t k = FindAnyKeyword(1, ll, vbVersion, {u"from"sv, u"aggregate"sv});
        if (k > 0) {
            // k is used as the number of the word found in the list, 1 for From, so the order of
            // the two words there and the choice made here must change together.
            const int32_t p = InStrCode(1, ll, k == 1 ? u"from"sv : u"aggregate"sv, vbVersion);
            const std::u16string_view before = TextView::RTrim(ll.substr(0, static_cast<size_t>(p - 1)));
            // Setting the bit 0x20 maps both cases of an ASCII letter onto a to z. In "dim q =
            // from c in l" the unit before From, blanks skipped, is "=", so the query rules apply;
            // after a letter they do not.
            const bool letter =
                !before.empty() && ((before.back() | 0x20) >= u'a' && (before.back() | 0x20) <= u'z');
            // Inside a query either side of the break is enough: this line ends in a query word,
            // or the next one begins with one.
            if (!letter && (endsWith(queryEnds) || OldBeginsWithQueryWord(nextLine))) return true;
        }
    }
    if (ll.find(u"for"sv) != std::u16string_view::npos) {
        const int32_t f = FindKeyword(1, ll, u"for"sv, vbVersion);
        // The first For of the line must be followed by one blank and Each. After that In may end
        // this line or begin the next.
        if (f > 0 && ll.substr(static_cast<size_t>(f - 1)).starts_with(u"for each"sv)) {
            if (endsWith({u"in"})) return true;
            // PopLetters shortens the view it is given, so it works on a copy; the last rule below
            // still reads nextLine from its start.
            std::u16string_view n = nextLine;
            if (TextView::EqualsNoCase(PopLetters(n), u"in"sv)) return true;
        }
    }
    if (endsWith({u"with"}) && FindKeyword(1, ll, u"new"sv, vbVersion) > 0) {
        const std::u16string_view n = TextView::LTrim(nextLine);
        if (!n.empty() && n.front() == u'{') return true;
    }
    return false;
}

// Both searches are compared at each of these versions. The continuation is not: the test of ends
// and starts has its own list, and the generated lines ask it from 12 up.
constexpr int kVersions[] = {10, 11, 12, 14};

// Lines that are hard for the searches: strings with quotes and apostrophes, Rem in any case of
// its letters and inside words, full-width apostrophes and quotes, type characters, dates,
// comparisons, attributes, XML literals and axis properties, and comments that end a continued
// line.
const std::u16string_view kHardLines[] = {
    u"x = \"it's\" ' it is",
    u"x = \"say \"\"hi\"\"\" & y ' quoted",
    u"x = \"'\" & \"\"\"\" REM four",
    u"Rem whole line",
    u"rEm mixed",
    u"x = 1 : rem after a colon",
    u"x = remark + premium ' rem-like words",
    u"x = y.Remove(1) REM",
    u"x = y 'rem\"",
    u"x = \"a\uFF07b\" \uFF07 full-width apostrophe",
    u"x = \uFF02a'b\uFF02 ' full-width quotes",
    u"x = \u2018a\u2019 ' curly quotes",
    u"Dim a% = 1, b& = 2, c! = 3, d# = 4, e@ = 5, s$ = \"x\" ' type characters",
    u"If d = #1/2/2003# Then ' a date",
    u"If d < #12/31/1999 11:59:59 PM# Then Rem a later date",
    u"x = a < b ' compare",
    u"If a <> b AndAlso c <= d Then ' not equal",
    u"<Serializable()> Public Class C ' attribute",
    u"<Assembly: AssemblyTitle(\"x'y\")>",
    u"Dim doc = <root a=\"'\">Rem '</root> ' xml",
    u"Dim n = doc.<child>.@name ' axis",
    u"Dim n = doc...<deep>.Value Rem axis",
    u"Dim s = \"<a>\" & x ' string with a tag",
    u"Dim q = From c In list Where c.Name <> \"'\" Select c ' query",
    u"x = Foo(a, _ ' comment before the mark",
    u"x = Foo(a, ' a comment ends the line",
    u"x = a + ' no continuation after this",
    u"Return <x>'</x>",
    u"Return x < y ' r",
    u"!x = 'a'",
    u"  ''' <summary>The x.</summary>",
    u"x = y.@attr Rem note",
    u"Call M(\"@\", '",
    u"Dim \u00E9rem = 1 ' letter before rem",
    u"Dim x_rem = 1 rem after underscore",
    u"x = 1 REM_ not a rem",
    u"Dim v = e.@id.Length ' after an axis",
    u"Dim v = a.@b & c.<d>.Value & \"'\" ' two axes",
    u"If x.@y < 3 Then Rem compare",
};

// What the searches outside literals look for: marks of comments and literals, words, and units
// that begin or end axis properties.
const std::u16string_view kFinds[] = {u"'", u"rem", u".",   u"=", u"a",  u"<",
                                      u"@", u"\"",  u"in ", u"x", u"./", u"b>"};

TEST(LineRulesAsBefore, CommentStartOfHardLines) {
    for (int v : kVersions)
        for (std::u16string_view line : kHardLines) {
            EXPECT_EQ(FindCommentStartNet(line, v), OldCommentStartNet(line, v))
                << ToUtf8(line) << " at " << v;
            // From 5 on, hits in the first four units are passed over, but the literals' rules
            // still get the whole line, so a literal opened before the start keeps its effect.
            for (std::u16string_view find : kFinds)
                for (int32_t start : {1, 5})
                    EXPECT_EQ(InStrOutsideStrings(start, line, find, v),
                              OldInStrOutsideStrings(start, line, find, v))
                        << ToUtf8(line) << " / " << ToUtf8(find) << " from " << start << " at " << v;
        }
}

// Ends and starts of lines that decide the continuation: the end words in any case and after
// other units, the two-word ends, and next lines with their first word indented or not.
const std::u16string_view kEnds[] = {
    u"x = a And",
    u"x = a AND",
    u"x = aAnd",
    u"x = a_and",
    u"x = a1and",
    u"x = \u00E9and",
    u"x = a Is",
    u"x = this",
    u"x = a IsNot",
    u"x = a Like",
    u"x = a Xor",
    u"x = a Or",
    u"x = a OrElse",
    u"x = a AndAlso",
    u"x = a Mod",
    u"With",
    u"With x",
    u"End With",
    u"Dim n = New C With",
    u"Dim n = New C() WITH",
    u"Dim q = From c In l Group By",
    u"Dim q = From c In l Order By",
    u"Dim q = From c In l Skip While",
    u"Dim q = From c In l Take While",
    u"x = stand by",
    u"x = a while",
    u"Dim q = From c In l Select",
    u"Dim q = From c In l Where",
    u"Dim q = Aggregate c In l Into",
    u"Dim q = From c In l Join",
    u"Dim q = From c In l Let",
    u"Dim q = From c In l Skip",
    u"Dim q = From c In l Take",
    u"Dim q = From c In",
    u"Dim q = From c In l Join d In m On",
    u"Dim q = From c In l Join d In m On c Equals",
    u"Dim q = From",
    u"Dim q = Aggregate",
    u"For Each x In",
    u"For Each x",
    u"For Each x As Integer",
    u"x = y.@",
    u"x = a >> ",
    u"x = a << b <<",
    u"x = a <>",
    u"x = \"a\" &",
    u"x = a&",
    u"x = \"with\"",
    u"x = 1 ' with",
    u"x = #1/2/2003#",
    u"x = 10%",
    u"x = s$",
    u"<Serializable()>",
    u"<Assembly: CLSCompliant(True)>",
    u"<MODULE: A>",
    u"<A(\"x:y\"), B>",
    u"<A, Assembly: B(1)>",
    u"<Assembly: A>, <B>",
    u"And",
    u"aggregate",
    u"x = xaggregate",
    u"x = aaaaaaaaaaaaaaaaaaaaAnd",
    u"x = 1 Order BY",
    u"Dim q = From c In l Distinct",
    u"Dim x = <a>",
    u"x = (1,",
    u"x = a \uFF21\uFF2E\uFF24",
    u"x = \u212Aand",
    u"x = \u0130s",
    u"Sub M()",
    u"End Sub",
    u"End Select",
    u"Select Case x",
    u"Case \"In\"",
    u"Dim fromage = 1",
};
// Beside the real query words stand near misses that must not count as such: Inside, Intox,
// Orderby, Descendingx, and Group alone. Others vary the blanks, the case or the width of a
// letter.
const std::u16string_view kStarts[] = {
    u"b",         u"    b",        u"  )",           u"}",
    u"        >", u"Select c",     u"    select c",  u"Into g",
    u"in l",      u"In",           u"On x",          u"Order By c",
    u"order  by", u"Group Join d", u"Group",         u"Distinct",
    u"{.A = 1}",  u"   {",         u"Let y = 1",     u"Where x",
    u"Skip 1",    u"Take 2",       u"Aggregate",     u"From d",
    u"Ascending", u"DESCENDING",   u"Inside",        u"Equals y",
    u"",          u"        ",     u"\uFF33elect c", u"Dim y",
    u"Intox",     u"GROUP BY x",   u"Orderby",       u"Descendingx",
};

TEST(LineRulesAsBefore, ContinuationOfLineEndsAndStarts) {
    int checked = 0;
    for (int v : {11, 12, 14})
        for (std::u16string_view end : kEnds)
            for (std::u16string_view start : kStarts) {
                // The next line is passed with more text behind it, so a rule that looked beyond
                // its first word would show. For the empty start the text begins with the line
                // break itself.
                const std::u16string next = std::u16string(start) + u"\r\nEnd Sub";
                EXPECT_EQ(IsImplicitContinuation(end, next, v), OldImplicitContinuation(end, next, v))
                    << ToUtf8(end) << " / " << ToUtf8(start) << " at " << v;
                ++checked;
            }
    // Guards against a loop that silently skips pairs. The 3 is the number of versions in the loop
    // above and has to follow that list.
    EXPECT_EQ(checked, 3 * static_cast<int>(std::size(kEnds) * std::size(kStarts)));
}

// Lines made of random pieces, searched and continued by both forms at the four versions.
TEST(LineRulesAsBefore, GeneratedLinesAnswerAsBefore) {
    // Some pieces bring their own blanks and others none, so the random order also glues words
    // together: "x" and "And" give "xAnd", where no operator word ends the line.
    static const std::u16string_view kPieces[] = {
        u"x",    u" = ",    u"\"",     u"'",      u"Rem",    u"rem ",       u" REM",   u"<",
        u">",    u"@",      u".@a",    u".<b>",   u"<a>",    u"</a>",       u" ",      u"    ",
        u"And",  u" and",   u" Or",    u"With",   u" with",  u"From c ",    u" In ",   u"Select",
        u" By",  u" Group", u"(",      u")",      u",",      u"&",          u" _",     u"#1/2/3#",
        u"%",    u"$",      u"\uFF07", u"\uFF02", u"\u00E9", u"For Each ",  u"New C ", u"Return ",
        u"=",    u"{",      u"}",      u"Skip",   u" While", u"remark",     u":",      u"1",
        u"Into", u"IsNot",  u" Mod",   u"Take",   u"a_",     u"Aggregate ",
    };
    // The fixed seed repeats the same lines on every run with the same standard library; the
    // distributions may draw differently in another one.
    std::mt19937 random(186);
    std::uniform_int_distribution<size_t> piece(0, std::size(kPieces) - 1), count(1, 12);
    auto make = [&] {
        std::u16string line;
        for (size_t n = count(random); n > 0; --n) line += kPieces[piece(random)];
        return line;
    };
    int differences = 0;
    for (int round = 0; round < 6000; ++round) {
        const std::u16string line = make();
        const std::u16string next = make() + u"\r\n" + make();
        for (int v : kVersions) {
            const int32_t comment = FindCommentStartNet(line, v), oldComment = OldCommentStartNet(line, v);
            EXPECT_EQ(comment, oldComment) << ToUtf8(line) << " at " << v;
            differences += comment != oldComment;
            for (std::u16string_view find : kFinds) {
                const int32_t found = InStrOutsideStrings(1, line, find, v);
                EXPECT_EQ(found, OldInStrOutsideStrings(1, line, find, v))
                    << ToUtf8(line) << " / " << ToUtf8(find) << " at " << v;
                differences += found != OldInStrOutsideStrings(1, line, find, v);
            }
            // Versions 10 and 11 end here with the searches compared; the continuation rules are
            // asked at 12 and 14.
            if (v < 12) continue;
            const bool goesOn = IsImplicitContinuation(line, next, v);
            EXPECT_EQ(goesOn, OldImplicitContinuation(line, next, v))
                << ToUtf8(line) << " / " << ToUtf8(next) << " at " << v;
            differences += goesOn != OldImplicitContinuation(line, next, v);
        }
        // Tested once a round, so a line is still reported at all its versions before the loop
        // stops.
        if (differences > 20) break;  // enough to see the fault
    }
}

}  // namespace
}  // namespace codrovan
