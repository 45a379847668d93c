/*
 * Checks the VBParse scanners against small tables: a source text, a language version, and the
 * exact words, parts or positions expected back. Positions count from 1, and the searches mostly
 * answer 0 when nothing is found. Scanners that take the text by reference cut off what they have
 * read, so later checks on the same variable depend on the calls before them. Three tests compare
 * two routines with each other instead of with fixed results, so that both have to change
 * together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "platform/Utf.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

using namespace VBParse;

// Cuts each UTF-16 unit down to one char, so text outside Latin-1 comes out garbled. That is
// acceptable because the result goes only into failure messages.
std::string Narrow(std::u16string_view s) {
    return std::string(s.begin(), s.end());
}

// Takes words until GetNextWord returns an empty one, which marks the end of the text. Each word
// is copied before the next call because the view may point into joined, which the calls share.
// The guard ends the loop after 100 words, so a scanner that stops advancing fails the comparison
// instead of hanging.
std::vector<std::u16string> AllWords(std::u16string_view text, int version, int16_t mode, bool literal) {
    std::vector<std::u16string> words;
    std::u16string joined;
    for (int guard = 0; guard < 100; ++guard) {
        int32_t start = 0;
        std::u16string_view w = GetNextWord(text, version, mode, start, literal, joined);
        if (w.empty()) break;
        words.emplace_back(w);
    }
    return words;
}

// One row of the word table. With mode 1 separators come back as words too, so "a:b, c" gives five
// words instead of three. With literal set, numbers and dates are returned instead of skipped.
struct WordCase {
    std::u16string text;
    int version;
    int16_t mode;
    bool literal;
    std::vector<std::u16string> words;
};

// The count alone, for every form of list the splitting meets: the same number as the arguments.
TEST(VBParse, ArgumentsCountAsTheyAreSplit) {
    const std::vector<std::u16string_view> texts = {
        u"",
        u"   ",
        u"()",
        u"(   )",
        u"(a)",
        u"(a, b)",
        u"(a, )",
        u"(, )",
        u"(,,)",
        u"(a, (b, c), d)",
        u"(\"a, b\", c)",
        u"(\"a\"\"b,\", c)",
        u"({1, 2}, {3, {4, 5}}, x)",
        u"(New Point(1, 2), f(g(3), 4))",
        u"(x:=1, y:=2, z:=f(1, 2))",
        u"(a, b) = c, d",
        u"(a, b).Item(1, 2)",
        u"(a, b",
        u"(a, (b, c",
        u"(a), (b, c)",
        u" = 5",
        u"=",
        u" a, b: c = 1",
        u" a:=1, b:=2",
        u"a, b, c",
        u"a, \"x:y\", c: d",
        u"a,",
        u",",
        u"x(1, 2), y",
        u"(a, b}, c)",
        u"(a) b, c",
        u"(Of T, U)(1, 2)",
    };
    // Every text runs at every version, since a form that one version does not know must still be
    // counted and split alike.
    for (const int version : {6, 9, 11, 14})
        for (const std::u16string_view text : texts) {
            std::vector<std::u16string_view> arguments;
            EXPECT_EQ(CountArguments(text, version), ParseArgumentList(text, arguments, version))
                << ToUtf8(text) << " at " << version;
        }
}

TEST(VBParse, GetNextWordTable) {
    // Rows that repeat a text with another version mark where a rule changes. A leading underscore
    // is dropped at 6 and kept at 9, the pound sign is the reverse, and braces are separators at
    // 11 but not at 10. At 9 the c after "a" belongs to the literal, while at 6 it is a word of
    // its own.
    const WordCase cases[] = {
        {u"  Dim x As Long", 6, 0, false, {u"Dim", u"x", u"As", u"Long"}},
        {u"x = \"a\" + y", 6, 0, false, {u"x", u"y"}},
        {u"x = 1 ' y z", 6, 0, false, {u"x"}},
        {u"&H1F + x", 6, 0, true, {u"&H1F", u"x"}},
        {u"&H1F + x", 6, 0, false, {u"H1F", u"x"}},
        {u"x = -1.5E3 + 2&", 6, 0, true, {u"x", u"-1.5E3", u"2&"}},
        {u"rs!Name = 1", 6, 0, false, {u"rs", u"!Name"}},
        {u"rs![Field Name] = 1", 6, 0, false, {u"rs", u"![Field Name]"}},
        {u"f(a:=1)", 6, 1, false, {u"f", u"(", u"a", u"=", u")"}},
        {u"a:b, c", 6, 1, false, {u"a", u":", u"b", u",", u"c"}},
        {u"a:b, c", 6, 0, false, {u"a", u"b", u"c"}},
        {u"_abc", 6, 0, false, {u"abc"}},
        {u"_abc", 9, 0, false, {u"_abc"}},
        {u"\u00a3x = 1", 6, 0, false, {u"\u00a3x"}},
        {u"\u00a3x = 1", 9, 0, false, {u"x"}},
        {u"\u65e5\u672c = 1", 9, 0, false, {u"\u65e5\u672c"}},
        {u"x = #1/1/2000# + y", 6, 0, true, {u"x", u"#1/1/2000#", u"y"}},
        {u"x = #1/1/2000# + y", 6, 0, false, {u"x", u"y"}},
        {u"Print #1, a", 6, 0, false, {u"Print", u"a"}},
        {u"s = \"a\"c + t", 9, 0, false, {u"s", u"t"}},
        {u"s = \"a\"c + t", 6, 0, false, {u"s", u"c", u"t"}},
        {u"Dim a = {1, 2}", 11, 1, false, {u"Dim", u"a", u"=", u"{", u",", u"}"}},
        {u"Dim a = {1, 2}", 10, 1, false, {u"Dim", u"a", u"=", u","}},
        {u"x = <a><%= y %></a>",
         11,
         -1,
         false,
         {u"x", u"=", u"<", u"a", u"<", u"=", u"y", u"%>", u"<", u"a"}},
        {u"x = a . b", 6, 0, false, {u"x", u"a", u".b"}},
        {u"x = [my var] + 1", 6, 0, false, {u"x", u"my var"}},
        {u"x = [] + y", 6, 0, false, {u"x", u"y"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllWords(c.text, c.version, c.mode, c.literal), c.words)
            << Narrow(c.text) << " v" << c.version;
}

// Phase 2 takes its tokens through TakeCommonToken first: wherever it takes one, GetNextWord (with
// separators and literals) takes the same view and leaves the same rest, and none is bracketed.
TEST(VBParse, TakeCommonTokenTakesAsGetNextWord) {
    const std::u16string texts[] = {
        u"  dim x as long",
        u"x = f(a, b(1), \"s(\" & c) + y.z",
        u"me.caption = rs!name & .text",
        u". name = 1",
        u"x = .5 + a.b.c(1).d",
        u"x = [my var] + [(]",
        u"a = [(",
        u"ab_c1 = _x",
        u"x=(y)=z,w",
        u"\u00e9t\u00e9 = 1",
        u"a\u00e9b = c.\u00e9",
        u"x = #1/1/2000# + 1&",
        u"s = \"a\"c + t.u",
        u"   ",
        u"",
    };
    for (const auto& line : texts) {
        for (const int version : {6, 7, 9}) {
            std::u16string_view text = line;
            std::u16string joined;
            for (int guard = 0; guard < 100 && !text.empty(); ++guard) {
                // Both routines start from their own copy of the same view, so neither sees what
                // the other consumed.
                std::u16string_view taken = text, token;
                const int kind = TakeCommonToken(taken, version, token);
                std::u16string_view rest = text;
                int32_t start = 0;
                const std::u16string_view word = GetNextWord(rest, version, kSeparators, start, true, joined);
                // Kind 0 means that no token was taken. The view must then be untouched, because
                // the caller goes on to another scanner from the same place.
                if (kind == 0) {
                    EXPECT_EQ(taken.data(), text.data()) << Narrow(line);
                    EXPECT_EQ(taken.size(), text.size()) << Narrow(line);
                } else {
                    // Kind 1 is reserved for tokens that begin with an ASCII letter; any other
                    // nonzero kind must begin with something else.
                    EXPECT_EQ(kind == 1, TextView::IsAsciiLetter(token[0])) << Narrow(line);
                    // The data pointers are compared and not just the characters, so an equal word
                    // found elsewhere in the line does not pass.
                    EXPECT_EQ(token.data(), word.data()) << Narrow(line) << " " << Narrow(word);
                    EXPECT_EQ(token.size(), word.size()) << Narrow(line) << " " << Narrow(word);
                    EXPECT_EQ(taken.data(), rest.data()) << Narrow(line);
                    EXPECT_EQ(taken.size(), rest.size()) << Narrow(line);
                    // Since start counts from 1, the character before the token has index start -
                    // 2. A start of 1 or less has no such character, and the index would wrap
                    // around, so it is tested first.
                    EXPECT_TRUE(start <= 1 || text[static_cast<size_t>(start - 2)] != u'[') << Narrow(line);
                }
                // The line advances by what GetNextWord consumed, so the comparison goes on behind
                // tokens that TakeCommonToken declined.
                text = rest;
            }
        }
    }
}

TEST(VBParse, GetNextWordLeavesTheRestAndStart) {
    std::u16string_view text = u"  Dim x As Long";
    std::u16string joined;
    int32_t start = 0;
    EXPECT_EQ(GetNextWord(text, 6, 0, start, false, joined), u"Dim");
    // Two blanks precede the word, so it starts at 3. The blank behind it stays in the rest,
    // unlike with PopFirstWord.
    EXPECT_EQ(start, 3);
    EXPECT_EQ(text, u" x As Long");
    EXPECT_EQ(GetNextWord(text, 6, 0, start, false, joined), u"x");
    EXPECT_EQ(GetNextWord(text, 6, 0, start, false, joined), u"As");
    EXPECT_EQ(GetNextWord(text, 6, 0, start, false, joined), u"Long");
    EXPECT_EQ(GetNextWord(text, 6, 0, start, false, joined), u"");
    EXPECT_TRUE(text.empty());

    text = u"[My Var] = 1";
    EXPECT_EQ(GetNextWord(text, 6, 0, start, false, joined), u"My Var");
    // The brackets are left out of the word, and start points at the M behind the opening one.
    EXPECT_EQ(start, 2);

    // A member access inside a With block, written with a blank after the dot.
    text = u". Name = 1";
    // The word has no blank although the text does, so it cannot be a view of the text. Start is 2
    // while the dot stands at 1: start plus the word's length, 2 + 5 = 7, is where the rest
    // begins.
    EXPECT_EQ(GetNextWord(text, 6, 0, start, false, joined), u".Name");
    EXPECT_EQ(start, 2);
    EXPECT_EQ(text, u" = 1");

    text = u"x = 1 ' c";
    std::u16string_view rest = text;
    EXPECT_EQ(GetNextWord(rest, 6), u"x");
    // The number is skipped and the comment ends the scan, so this call returns an empty word and
    // also uses up the rest.
    EXPECT_EQ(GetNextWord(rest, 6), u"");
    EXPECT_TRUE(rest.empty());
}

TEST(VBParse, SimpleWords) {
    std::u16string_view t = u"  Dim x";
    EXPECT_EQ(PopFirstWord(t), u"Dim");
    // PopFirstWord removes the blanks behind the word as well, which is why the rest begins
    // directly with x.
    EXPECT_EQ(t, u"x");
    EXPECT_EQ(PopFirstWord(t), u"x");
    EXPECT_EQ(t, u"");
    EXPECT_EQ(GetWord(u"a b c", 2), u"b");
    // Words are numbered from 1, and a number past the last one gives an empty view.
    EXPECT_EQ(GetWord(u"a b c", 4), u"");
    t = u"x = 1 ' c";
    EXPECT_TRUE(StripComment(t, 6));
    // Only the apostrophe and what follows go; the blank before it stays for the caller to trim.
    EXPECT_EQ(t, u"x = 1 ");
    t = u"x = 1";
    EXPECT_FALSE(StripComment(t, 6));
    EXPECT_TRUE(IsLineNumber(u"120"));
    EXPECT_FALSE(IsLineNumber(u"12a"));
    EXPECT_FALSE(IsLineNumber(u""));
    // The underscore and the pound sign change places between versions 7 and 8.
    EXPECT_TRUE(IsIdentifierChar(u'_', 8));
    EXPECT_FALSE(IsIdentifierChar(u'_', 7));
    EXPECT_TRUE(IsIdentifierChar(u'\u00a3', 7));
    EXPECT_FALSE(IsIdentifierChar(u'\u00a3', 8));
    EXPECT_FALSE(IsIdentifierChar(u'1', 8));
    EXPECT_TRUE(IsIdentifierAfterFirst(u"![x]", 6));
    EXPECT_TRUE(IsIdentifierAfterFirst(u"!x", 6));
    EXPECT_FALSE(IsIdentifierAfterFirst(u"!_", 6));
    EXPECT_TRUE(IsIdentifierAfterFirst(u"!_", 9));
    EXPECT_TRUE(IsAttributeLine(u"Attribute VB_Name = \"X\"", 6));
    EXPECT_FALSE(IsAttributeLine(u"Attribute VB_Name = \"X\"", 8));
    EXPECT_FALSE(IsAttributeLine(u"Attribute VB_Name = \"X\"", 3));
}

TEST(VBParse, StringLiterals) {
    // The end is the position just behind the closing quote: "a""b" has 6 characters and gives 7,
    // the doubled quote being part of the content. An unclosed literal ends at length + 1, so "abc
    // gives 5, and 0 means that the text does not begin with a quote.
    const struct {
        std::u16string text;
        int32_t end;
    } ends[] = {{u"\"a\"\"b\"", 7}, {u"\"abc", 5}, {u"abc", 0},        {u"", 0},
                {u"\"a\" x", 4},    {u"\"\"", 3},  {u"\"a\"\"\" x", 6}};
    for (const auto& c : ends) EXPECT_EQ(StringLiteralEnd(c.text), c.end) << Narrow(c.text);

    std::u16string_view t = u"\"a\"\"b\" & c";
    EXPECT_EQ(PopStringLiteral(t), u"\"a\"\"b\"");
    EXPECT_EQ(t, u" & c");
    t = u"  \"q\" x";
    // PopQuotedText skips leading blanks and, like PopStringLiteral, keeps the quotes in its
    // result.
    EXPECT_EQ(PopQuotedText(t), u"\"q\"");
    EXPECT_EQ(t, u" x");
    t = u"  x";
    EXPECT_EQ(PopQuotedText(t), u"");
    EXPECT_TRUE(IsStringLiteral(u"\"a\"\"b\""));
    EXPECT_FALSE(IsStringLiteral(u"\"a\" & b"));
    EXPECT_TRUE(IsCharLiteral(u"\"a\"c"));
    EXPECT_TRUE(IsCharLiteral(u"\"a\"C"));
    EXPECT_FALSE(IsCharLiteral(u"\"a\""));
    EXPECT_FALSE(IsCharLiteral(u""));
    EXPECT_TRUE(IsInString(u"x = \"ab\"", 7));
    // Position 5 is the opening quote. IsInString does not count it as inside, while
    // IsQuoteOrInString does.
    EXPECT_FALSE(IsInString(u"x = \"ab\"", 5));
    EXPECT_TRUE(IsQuoteOrInString(u"x = \"ab\"", 5));
    EXPECT_TRUE(IsQuoteOrInString(u"\"ab\"", 1));
    EXPECT_FALSE(IsQuoteOrInString(u"x = \"ab\"", 1));
}

TEST(VBParse, Brackets) {
    // The "(" inside the string literal does not count.
    EXPECT_EQ(FindClosingBracket(u"f(a, \"(\")", 2, u'(', u')'), 9);
    // The parenthesis at 7 belongs to a bracketed name and closes nothing, so the match is the one
    // at 12.
    EXPECT_EQ(FindClosingBracket(u"f(a, [)], b) + 1", 2, u'(', u')'), 12);
    // Without a partner the forward search returns length + 1, here 4. The backward search returns
    // 0, so callers cannot test both for failure in the same way.
    EXPECT_EQ(FindClosingBracket(u"f(a", 2, u'(', u')'), 4);
    EXPECT_EQ(FindOpeningBracket(u"f(a, (b))", 9, u'(', u')'), 2);
    EXPECT_EQ(FindOpeningBracket(u"f(a, \")\")", 9, u'(', u')'), 2);
    EXPECT_EQ(FindOpeningBracket(u"a)", 2, u'(', u')'), 0);
    EXPECT_EQ(FindClosingBrace(u"{1, {2}}", 1), 8);

    std::u16string_view t = u"{1, {2}, \"}\"} rest";
    EXPECT_EQ(PopBraceGroup(t), u"{1, {2}, \"}\"}");
    EXPECT_EQ(t, u" rest");
    t = u"{1, 2";
    // An unclosed group gives an empty result and leaves the text whole, so a caller can try
    // another reading.
    EXPECT_EQ(PopBraceGroup(t), u"");
    EXPECT_EQ(t, u"{1, 2");

    t = u"a < b(c) >";
    // The cut runs from the given position, 10, back to the opening angle bracket at 3 and
    // shortens the text at its end.
    EXPECT_EQ(PopBackToAngleBracket(t, 10), u"< b(c) >");
    EXPECT_EQ(t, u"a ");
    t = u"a b";
    EXPECT_EQ(PopBackToAngleBracket(t, 3), u"");
    EXPECT_EQ(t, u"a b");

    EXPECT_TRUE(IsInParentheses(u"f(a, \")\" , b", 12));
    EXPECT_FALSE(IsInParentheses(u"f(a) b", 6));
    EXPECT_TRUE(IsInLeadingAttribute(u"<Obsolete()> Sub X", 5, 9));
    EXPECT_FALSE(IsInLeadingAttribute(u"<Obsolete()> Sub X", 15, 9));
    EXPECT_FALSE(IsInLeadingAttribute(u"Sub X", 1, 9));
}

TEST(VBParse, SplitStatements) {
    // Parts are trimmed, and a trailing colon adds no empty part, although an empty text gives
    // one. Colons in literals, dates and comments do not split. The limit is not a number of
    // parts: with 3, "a: b: c" splits at the colon at 2 and leaves the one at 5. The last row
    // shows that := is split like any other colon here.
    const struct {
        std::u16string text;
        int32_t limit;
        std::vector<std::u16string_view> parts;
    } cases[] = {
        {u"a = 1: b = 2", -1, {u"a = 1", u"b = 2"}},
        {u"x = \"a:b\"", -1, {u"x = \"a:b\""}},
        {u"d = #1/1/2000 10:30:00#: e = 1", -1, {u"d = #1/1/2000 10:30:00#", u"e = 1"}},
        {u"a = 1:", -1, {u"a = 1"}},
        {u"a: b ' c: d", -1, {u"a", u"b ' c: d"}},
        {u"a: b: c", 3, {u"a", u"b: c"}},
        {u"", -1, {u""}},
        {u"f a:=1", -1, {u"f a", u"=1"}},
    };
    for (const auto& c : cases) EXPECT_EQ(SplitStatements(c.text, 6, c.limit), c.parts) << Narrow(c.text);
    EXPECT_EQ(SplitCode(u"a;b;\";\";c ' ;d", u";", 6),
              (std::vector<std::u16string_view>{u"a", u"b", u"\";\"", u"c ' ;d"}));
}

TEST(VBParse, Delimiters) {
    std::u16string_view t = u"a(1, 2), b";
    // Commas inside parentheses, strings and braces are passed over. The delimiter is consumed but
    // belongs to neither side, and blanks are kept.
    EXPECT_EQ(PopUntilDelimiter(t, u','), u"a(1, 2)");
    EXPECT_EQ(t, u" b");
    // With no delimiter left, the whole remainder is taken.
    EXPECT_EQ(PopUntilDelimiter(t, u','), u" b");
    EXPECT_EQ(t, u"");
    t = u"\"a,\"\"b\", c";
    EXPECT_EQ(PopUntilDelimiter(t, u','), u"\"a,\"\"b\"");
    t = u"{1, 2}, c";
    EXPECT_EQ(PopUntilDelimiter(t, u','), u"{1, 2}");
    EXPECT_EQ(t, u" c");

    std::vector<std::u16string_view> parts;
    EXPECT_EQ(SplitAtCommas(u"a, \"b,c\", f(1, 2)", parts, 6), 3);
    EXPECT_EQ(parts, (std::vector<std::u16string_view>{u"a", u"\"b,c\"", u"f(1, 2)"}));
    parts.clear();
    // A trailing comma counts as one more, empty part, yet an empty text has no parts at all.
    EXPECT_EQ(SplitAtCommas(u"a,", parts, 6), 2);
    EXPECT_EQ(parts, (std::vector<std::u16string_view>{u"a", u""}));
    parts.clear();
    EXPECT_EQ(SplitAtCommas(u"", parts, 6), 0);
    EXPECT_EQ(SplitAtCommas(u"{1, 2}, x", parts, 11), 2);

    std::vector<std::u16string_view> args;
    // An equals sign at the front means that no arguments are present.
    EXPECT_EQ(ParseArgumentList(u" = 5", args, 6), 0);
    // Without parentheses the list stops at the colon that ends the statement; the colon of := in
    // the next text does not stop it.
    EXPECT_EQ(ParseArgumentList(u" a, b: c = 1", args, 6), 2);
    EXPECT_EQ(args, (std::vector<std::u16string_view>{u"a", u"b"}));
    EXPECT_EQ(ParseArgumentList(u" a:=1, b:=2", args, 6), 2);
    // The list holds only the new arguments, so ParseArgumentList replaces what the vector held
    // from the call before.
    EXPECT_EQ(args, (std::vector<std::u16string_view>{u"a:=1", u"b:=2"}));
    // With parentheses the list ends at the matching one, so "As Long" is ignored and the inner
    // pair stays a single argument.
    EXPECT_EQ(ParseArgumentList(u"(x, (y, z)) As Long", args, 9), 2);
    EXPECT_EQ(args, (std::vector<std::u16string_view>{u"x", u"(y, z)"}));
    EXPECT_EQ(ParseArgumentList(u"()", args, 9), 0);

    std::u16string_view name, value;
    // The split is at the first :=, so the one inside the quotes stays in the value.
    SplitNamedArgument(u" Title := \"x:=y\" ", name, value);
    EXPECT_EQ(name, u"Title");
    EXPECT_EQ(value, u"\"x:=y\"");
    SplitNamedArgument(u" 5 ", name, value);
    // Without := the name is set to empty and does not keep "Title" from the call before.
    EXPECT_EQ(name, u"");
    EXPECT_EQ(value, u"5");
    // The colon at 2 is passed over because it begins :=, which leaves the one at 5.
    EXPECT_EQ(FindSeparatorNotOperator(1, u"a:=1: b", u":", u":="), 5);
    EXPECT_EQ(FindSeparatorNotOperator(1, u"a:=1", u":", u":="), 0);
}

TEST(VBParse, LineLabelsAreCounted) {
    // A line with both a number and a label counts as a label only. "10 Bar:" raises
    // LineLabelCount to 2, while LineNumberCount stays at 1 from the first line.
    LineLabelCounters counters;
    std::u16string_view t = u"10 x = 1";
    CountLineLabel(t, 6, counters);
    t = u"Foo: x = 1";
    CountLineLabel(t, 6, counters);
    t = u"10 Bar: x = 1";
    CountLineLabel(t, 6, counters);
    t = u"x = 1";
    CountLineLabel(t, 6, counters);
    EXPECT_EQ(counters.LineNumberCount, 1);
    EXPECT_EQ(counters.LineLabelCount, 2);
    counters.Reset();
    EXPECT_EQ(counters.LineNumberCount, 0);
    EXPECT_EQ(counters.LineLabelCount, 0);
}

TEST(VBParse, SmallHelpers) {
    EXPECT_EQ(TextAfterLeadingGroups(u"(1 To 5) As Long"), u"As Long");
    EXPECT_EQ(TextAfterLeadingGroups(u"(1) (2)"), u"");
    EXPECT_EQ(TextAfterLeadingGroups(u"x (1)"), u"x (1)");
    // Only one enclosing pair is removed, together with the blanks around it.
    EXPECT_EQ(StripOuterParentheses(u" ((a) + 1) "), u"(a) + 1");
    // The first parenthesis closes before the end, so the two outer ones are not a pair and must
    // stay.
    EXPECT_EQ(StripOuterParentheses(u"(a) + (b)"), u"(a) + (b)");
    EXPECT_EQ(StripOuterParentheses(u"(= 5)"), u"= 5");
    EXPECT_EQ(StripOuterParentheses(u"(a"), u"(a");

    // Kind 1 is a plain assignment, 5 a compound one and 2 neither. Compound operators depend on
    // the version: += counts from 8 and <<= from 9, and below that the same text gives 2.
    const struct {
        std::u16string text;
        int version;
        int32_t kind;
    } refs[] = {{u" += 1", 8, 5},     {u" += 1", 7, 2}, {u" <<= 1", 8, 2}, {u" <<= 1", 9, 5},
                {u" >>= 1", 9, 5},    {u" = 1", 6, 1},  {u"", 6, 2},       {u".x = 1", 6, 2},
                {u" &= \"a\"", 8, 5}, {u" == 1", 6, 1}};
    for (const auto& c : refs) EXPECT_EQ(GetAssignmentRefType(c.text, c.version), c.kind) << Narrow(c.text);

    EXPECT_EQ(RemoveAmpersands(u"&File && More"), u"File & More");
    EXPECT_EQ(FirstNonZero(0, 5), 5);
    EXPECT_EQ(FirstNonZero(3, 5), 3);
    EXPECT_EQ(FirstNonZero(0, 0), 0);
    // The smallest nonzero argument wins, not the first in order, so 0, 7, 4 gives 4.
    EXPECT_EQ(FirstNonZero3(0, 7, 4), 4);
    // The index counts from 1, and of two equal values the later one wins.
    EXPECT_EQ(FirstNonZeroIndex(3, 0, 3), 3);
    EXPECT_EQ(FirstNonZeroIndex(2, 0, 3), 1);
    EXPECT_EQ(FirstNonZeroIndex(0, 0, 0), 0);
    EXPECT_EQ(GetQuotedPath(u"Open \"x\" & \"C:\\data\\x.txt\" For Input"), u"C:\\data\\x.txt");
    EXPECT_EQ(GetQuotedPath(u"Open \"data.txt\""), u"");
    EXPECT_EQ(GetIndentation(u" \t x"), u" \t ");
    EXPECT_EQ(CountLeadingBlanks(u"   x "), 3);
    EXPECT_EQ(InStrRevEither(u"a.b!c", u".", u"!"), 4);
    // The comma in the literal and the one in the comment are left out, so those at 2 and 7
    // remain.
    EXPECT_EQ(CountOutsideStrings(u"a, \",\", b ' ,", u",", 0, 6), 2);
    EXPECT_EQ(CountOutsideStrings(u"a, \",\", b ' ,", u",", 2, 6), 1);
    EXPECT_EQ(FindEmptyStringLiteral(u"x = \"\" & \"a\"\"b\"", 1, 6), 5);
    // Three quotes in a row open a literal that begins with an escaped quote, so they hold no
    // empty literal.
    EXPECT_EQ(FindEmptyStringLiteral(u"x = \"\"\"a\"", 1, 6), 0);
    EXPECT_EQ(FindEmptyStringLiteral(u"x = \"a\"\"b\"", 1, 6), 0);
    // The result is the keyword's place in the list, counted from 1, and not its position in the
    // text.
    EXPECT_EQ(FindAnyKeywordBefore(1, 0, u"public sub x", 6, {u"sub", u"function"}), 1);
    // An empty entry ends the list, so "function" behind it is not looked for.
    EXPECT_EQ(FindAnyKeywordBefore(1, 0, u"public function x", 6, {u"sub", u"", u"function"}), 0);
    EXPECT_EQ(FindAnyKeywordBefore(1, 5, u"public sub x", 6, {u"sub"}), 0);
    // The earliest position in the text decides, not the order of the list: "as" at 3 comes before
    // "new" at 6.
    EXPECT_EQ(FindFirstKeyword(1, 0, u"a as new b", 9, {u"new", u"as"}), 3);
    EXPECT_EQ(InStrRevCode(11, u"a = \"x y\" b", u" ", 6), 10);
    // Starting inside the literal, the search passes over its blank at 7 and finds the one at 4.
    EXPECT_EQ(InStrRevCode(8, u"a = \"x y\" b", u" ", 6), 4);
    EXPECT_EQ(InStrRevCode(20, u"d = #1/1/2000 10:30# x", u" ", 6), 4);
}

// The one pass over the runs of quotes finds what the search for each pair from the line's start
// found: the first pair outside literals with no quote on either side, at or after the start.
TEST(VBParse, EmptyStringLiteralsAreFoundAsTheSearchFromTheLineStartFoundThem) {
    // The reference search asks for one pair at a time and rejects those that touch another quote.
    // With a pair at q = 5, the neighbours have the indexes 3 and 6. In x = "" there are only 6
    // characters, so the length is tested before index 6 is read.
    auto search = [](std::u16string_view text, int32_t start, int version) {
        for (int32_t p = start;;) {
            const int32_t q = VBParseShared::InStrOutsideStrings(p, text, u"\"\"", version);
            if (q == 0) return 0;
            if (q > 1 && text[q - 2] == u'"') {
                p = q + 2;
                continue;
            }
            if (q + 2 <= static_cast<int32_t>(text.size()) && text[q + 1] == u'"') {
                p = q + 2;
                continue;
            }
            return q;
        }
    };
    const std::u16string_view texts[] = {
        u"x = \"\"",
        u"\"\"",
        u"\"\"\"\"",
        u"\"\"\"\"\"\"",
        u"x = \"a\"\"\"\" & \"\"",
        u"x = \"\" & \"\"",
        u"\"a\" & \"\"\"",
        u"s = \"\"\"\"\"\"\"\"",
        u"\"\" \"\"\"\" \"\"",
        u"x = \"\"\"",
        u"no quotes at all",
        u"\"unclosed \"\"",
        u"x = f(\"\", \"\")",
    };
    // The starts include places in the middle of a run of quotes and one position past the end,
    // where nothing can be found.
    for (std::u16string_view text : texts)
        for (int32_t start = 1; start <= static_cast<int32_t>(text.size()) + 1; ++start)
            EXPECT_EQ(FindEmptyStringLiteral(text, start, 6), search(text, start, 6))
                << ToUtf8(std::u16string(text)) << " from " << start;
}

TEST(VBParse, IsolateAndJoinLines) {
    std::u16string_view text = u"l1\r\nl2\r\nl3";
    std::u16string_view before, after;
    IsolateLine(text, before, after, 6);
    // Each side keeps its own line break, so before, text and after put together give the original
    // again.
    EXPECT_EQ(before, u"l1\r\n");
    EXPECT_EQ(after, u"\r\nl3");
    EXPECT_EQ(text, u"l2");
    text = u"only";
    IsolateLine(text, before, after, 2);
    EXPECT_EQ(before, u"");
    EXPECT_EQ(after, u"");
    EXPECT_EQ(text, u"only");

    std::u16string s = u"a = 1 + _\r\n    2";
    JoinContinuedLines(s);
    // The underscore, the line break and the indentation go, and one blank remains.
    EXPECT_EQ(s, u"a = 1 + 2");
    s = u"x.\r\n  y";
    JoinContinuedLines(s);
    // After a dot the lines join without an underscore, and no blank may remain between the dot
    // and the member.
    EXPECT_EQ(s, u"x.y");
}

}  // namespace
}  // namespace codrovan
