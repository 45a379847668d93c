/*
 * Checks the general string helpers: character codes, counting, line breaks, taking pieces off the
 * front of a text, wrapping, replacing, case and code page conversion, and tabs. Most tests run a
 * table of inputs and expected results. The Pop functions return a piece and shorten the string
 * they are given, while NormalizeLineBreaks and ReplaceInPlace change it directly, so those cases
 * work on copies or check the variable afterwards. Line break normalization is also compared with
 * a simple reference on generated texts.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "vbruntime/Text.h"

namespace codrovan {
namespace {

TEST(Text, CharacterCodes) {
    // An empty text gives 0 and not an error, so callers need no check of the length first.
    EXPECT_EQ(Text::AscSafe(u""), 0);
    EXPECT_EQ(Text::AscSafe(u"Abc"), u'A');
    // The result is the UTF-16 unit, not the code of the character in an ANSI page, which would be
    // 0x80 in page 1252.
    EXPECT_EQ(Text::AscSafe(u"\u20ac"), 0x20AC);
    EXPECT_EQ(Text::AscLTrim(u"   'x"), u'\'');
    EXPECT_EQ(Text::AscLTrim(u"   "), 0);
    EXPECT_EQ(Text::AscLTrim(u""), 0);
    EXPECT_EQ(Text::AscLTrim(u"\tx"), u'\t');  // only blanks are skipped
    // Unlike AscLTrim, this also skips tabs and line ends.
    EXPECT_EQ(Text::FirstNonBlankChar(u" \t\r\n x"), u'x');
    EXPECT_EQ(Text::FirstNonBlankChar(u" \t\r\n"), 0);
    EXPECT_EQ(Text::FirstNonBlankChar(u""), 0);
}

TEST(Text, CountOccurrences) {
    // The third value limits the search to that many leading characters, and 0 means no limit. In
    // "abab" with limit 3 the second "ab" takes positions 3 and 4 and does not count. Matches do
    // not overlap, so "aaaa" holds "aa" twice, and an empty search text is found 0 times.
    const std::tuple<std::u16string, std::u16string, int32_t, int32_t> cases[] = {
        {u"a,b,c", u",", 0, 2}, {u"a,b,c", u",", 2, 1}, {u"a,b,c", u",", 1, 0},
        {u"aaaa", u"aa", 0, 2}, {u"abc", u"", 0, 0},    {u"", u",", 0, 0},
        {u"a,b", u",", 100, 1}, {u"xAx", u"a", 0, 0},   {u"a\r\nb\r\n", u"\r\n", 0, 2},
        {u"abab", u"ab", 3, 1},  // an occurrence must lie inside the limit
    };
    for (const auto& [text, find, limit, expected] : cases)
        EXPECT_EQ(Text::CountOccurrences(text, find, limit), expected) << ToUtf8(text) << " " << limit;
}

TEST(Text, CountLines) {
    // Only CR LF ends a line; a lone CR or LF is ordinary text. A line end at the very end opens
    // no further line, so "a" with and without one counts as 1, and even the empty text has one
    // line.
    const std::pair<std::u16string, int32_t> cases[] = {
        {u"", 1},           {u"a", 1},       {u"a\r\n", 1},    {u"a\r\nb", 2},
        {u"a\r\nb\r\n", 2}, {u"a\nb\rc", 1}, {u"\r\n\r\n", 2},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Text::CountLines(text), expected) << ToUtf8(text);
}

TEST(Text, FindCrLf) {
    // Offsets count from 0 here, and a start beyond the end finds nothing. In "0123456" plus CR LF
    // the pair lies at 7 and 8, the last unit of one block of eight and the first of the next. A
    // CR as the very last unit has no LF after it and must not match. The last case starts at 11,
    // on the LF of the first pair, and so finds the pair at 20.
    const std::tuple<std::u16string, size_t, size_t> cases[] = {
        {u"", 0, std::u16string::npos},
        {u"\r\n", 0, 0},
        {u"a\rb\nc\r\n", 0, 5},
        {u"a\r\nb\r\n", 2, 4},
        {u"a\r\n", 2, std::u16string::npos},
        {u"a\r\n", 9, std::u16string::npos},
        {u"\r\r\n", 0, 1},
        // Longer than a block of eight units: breaks inside, across and after blocks.
        {u"0123456789abcdef\r\nx", 0, 16},
        {u"0123456\r\n89", 0, 7},
        {u"0123456789abcde\r", 0, std::u16string::npos},
        {u"0123456789\rabcdefgh\r\n", 0, 19},
        {u"0123456789\r\nabcdefgh\r\n", 11, 20},
    };
    for (const auto& [text, from, expected] : cases)
        EXPECT_EQ(Text::FindCrLf(text, from), expected) << ToUtf8(text) << " from " << from;
}

TEST(Text, NormalizeLineBreaks) {
    // LF CR is not a pair, so it becomes two breaks. In CR CR LF the first CR stands alone and the
    // other two form one break, which also makes two.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"a\nb", u"a\r\nb"},         {u"a\rb", u"a\r\nb"}, {u"a\r\nb", u"a\r\nb"},
        {u"a\n\rb", u"a\r\n\r\nb"},   {u"\r", u"\r\n"},     {u"\n\n", u"\r\n\r\n"},
        {u"a\r\r\nb", u"a\r\n\r\nb"}, {u"", u""},
    };
    for (auto [text, expected] : cases) {
        std::u16string copy = text;
        Text::NormalizeLineBreaks(copy);
        EXPECT_EQ(copy, expected) << ToUtf8(text);
    }
}

// Texts of every break, alone, doubled and side by side, at the start, the end and between runs of
// text, against the rule applied unit by unit.
TEST(Text, GeneratedLineBreaksNormalizeAsUnitByUnit) {
    // The rule in its plainest form, slow but easy to verify, used as the reference for the
    // generated texts.
    auto unitByUnit = [](const std::u16string& text) {
        std::u16string out;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == u'\r') {
                out += u"\r\n";
                // The LF of a pair is passed over here; without this step each CR LF would come
                // out as two breaks.
                if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
            } else if (text[i] == u'\n') {
                out += u"\r\n";
            } else {
                out += text[i];
            }
        }
        return out;
    };
    // A lone CR piece followed by a lone LF piece forms a pair across the two, which the
    // normalization must treat as one break. U+2028 is a line separator in Unicode but has to pass
    // through unchanged.
    const std::u16string pieces[] = {u"\r", u"\n", u"\r\n", u"x", u"yz", u"\u00E9\u2028", u"\t"};
    // The seed is fixed, so a failing round number leads to the same text again with the same
    // standard library.
    std::mt19937 random(186);
    // Zero pieces are allowed, which covers the empty text.
    std::uniform_int_distribution<size_t> count(0, 12);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    for (int round = 0; round < 5000; ++round) {
        std::u16string text;
        const size_t n = count(random);
        for (size_t i = 0; i < n; ++i) text += pieces[pick(random)];
        std::u16string copy = text;
        Text::NormalizeLineBreaks(copy);
        ASSERT_EQ(copy, unitByUnit(text)) << round;
    }
}

TEST(Text, PopTokenAndLine) {
    std::u16string text = u"a, b, c";
    EXPECT_EQ(Text::PopToken(text, u", "), u"a");
    EXPECT_EQ(text, u"b, c");
    EXPECT_EQ(Text::PopToken(text, u", "), u"b");
    // With no separator left, the whole remaining text is the token and the string becomes empty.
    EXPECT_EQ(Text::PopToken(text, u", "), u"c");
    EXPECT_EQ(text, u"");
    text = u"abc";
    // An empty separator never splits; the whole text is taken, so a loop still comes to an end.
    EXPECT_EQ(Text::PopToken(text, u""), u"abc");
    EXPECT_EQ(text, u"");

    text = u"one\r\ntwo\nstill two\r\n";
    EXPECT_EQ(Text::PopLine(text), u"one");
    // The lone LF stays inside the line, and the closing CR LF is removed without leaving an empty
    // line behind.
    EXPECT_EQ(Text::PopLine(text), u"two\nstill two");
    EXPECT_EQ(text, u"");
}

TEST(Text, PopWord) {
    // Each word keeps the blank, line feed or hyphen it ends at; CR is an ordinary character.
    std::u16string text = u"Re-use  the\r\nline\tend";
    // The loop below ends only because each call takes at least one character off a text that is
    // not empty.
    std::vector<std::u16string> words;
    while (!text.empty()) words.push_back(Text::PopWord(text));
    // The second of two blanks becomes a word of its own, and a tab ends no word. Nothing is
    // dropped, so the words joined together give the original text.
    EXPECT_EQ(words, (std::vector<std::u16string>{u"Re-", u"use ", u" ", u"the\r\n", u"line\tend"}));
    EXPECT_EQ(Text::PopWord(text), u"");
}

TEST(Text, PopWrappedLine) {
    // A line end within the width comes first, then the breaks at blanks and punctuation, and a
    // hard cut comes last. "the quick" has 9 characters, so at width 9 the blank at position 10
    // still serves as the break. "GetWindowsVersion" at width 12 gives "GetWindows-" with 11
    // characters: the added hyphen counts towards the width and is not part of the text. In the
    // last case the line end lies beyond the width and stays in the rest.
    struct Case {
        std::u16string text;
        int32_t width;
        std::u16string line, rest;
    } cases[] = {
        {u"short\r\nnext", 20, u"short", u"next"},
        {u"short", 20, u"short", u""},
        {u"the quick brown fox", 10, u"the quick", u"brown fox"},
        {u"the quick brown fox", 9, u"the quick", u"brown fox"},  // a blank just after the width
        {u"aaa   bbbbbbbb", 5, u"aaa", u"bbbbbbbb"},
        {u"Call(Alpha);Beta", 13, u"Call(Alpha);", u"Beta"},    // after ";"
        {u"Module1.Procedure", 12, u"Module1", u".Procedure"},  // before "."
        {u"a,b,c,d,e,f", 4, u"a,b", u",c,d,e,f"},               // the last chance within the width
        {u"abc;defgh", 6, u"abc;", u"defgh"},
        {u"GetWindowsVersion", 12, u"GetWindows-", u"Version"},  // case change, "-" added
        {u"abcdefghijklmnop", 5, u"abcde", u"fghijklmnop"},      // hard
        {u"first line is long\r\nsecond", 10, u"first line", u"is long\r\nsecond"},
    };
    for (const auto& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(Text::PopWrappedLine(text, c.width), c.line) << ToUtf8(c.text);
        EXPECT_EQ(text, c.rest) << ToUtf8(c.text);
    }
}

TEST(Text, ReplaceInPlace) {
    std::u16string text = u"a.b.c";
    Text::ReplaceInPlace(text, u".", u"::");
    EXPECT_EQ(text, u"a::b::c");
    Text::ReplaceInPlace(text, u"A", u"x");  // binary comparison
    EXPECT_EQ(text, u"a::b::c");
    // An empty search text would match everywhere, so it leaves the text as it is.
    Text::ReplaceInPlace(text, u"", u"x");
    EXPECT_EQ(text, u"a::b::c");
    text = u"aaa";
    // The inserted text is not searched again; otherwise replacing "a" with "aa" would never
    // finish. Three letters become exactly six.
    Text::ReplaceInPlace(text, u"a", u"aa");
    EXPECT_EQ(text, u"aaaaaa");
}

TEST(Text, Unquote) {
    // Both ends must be quotes and they must be two different characters: a single quote mark is
    // the first and last character at once and stays. Quotes inside are kept as they are.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"\"abc\"", u"abc"}, {u"\"\"", u""},         {u"\"", u"\""}, {u"\"abc", u"\"abc"},
        {u"abc\"", u"abc\""}, {u"\"a\"b\"", u"a\"b"}, {u"", u""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(Text::Unquote(text), expected) << ToUtf8(text);
}

TEST(Text, StrConvLocale) {
    // Locale 0 uses the system code page, and the expected results need that to be 1252, where
    // 0xE9 is the small e with acute and 0x80 the euro sign.
    EXPECT_EQ(Text::StrConvLocale(std::string_view("Caf\xE9 \x80"), StrConvConversion::Unicode, 0),
              u"Caf\u00e9 \u20ac");
    EXPECT_EQ(Text::StrConvLocale(std::string_view("\xC0"), StrConvConversion::Unicode, 0x419), u"\u0410");
    // In the Japanese code page the two bytes form one character, so the result is shorter than
    // the input.
    EXPECT_EQ(Text::StrConvLocale(std::string_view("\x93\xFA"), StrConvConversion::Unicode, 0x411),
              u"\u65e5");
    EXPECT_EQ(Text::StrConvLocaleToBytes(u"\u00e9\u20ac", 0), "\xE9\x80");
    // Proper case also lowers the letters after the first one, so "wORLD" becomes "World".
    EXPECT_EQ(Text::StrConvLocale(u"hello wORLD", StrConvConversion::ProperCase), u"Hello World");
    // The sharp s stays as it is and does not become "SS", so the length of the text does not
    // change.
    EXPECT_EQ(Text::StrConvLocale(u"stra\u00dfe \u00e9", StrConvConversion::UpperCase),
              u"STRA\u00dfE \u00c9");
    EXPECT_EQ(Text::StrConvLocale(u"\u0410B", StrConvConversion::LowerCase), u"\u0430b");
    EXPECT_EQ(Text::CodePageOfLocale(0x409), 1252);
    // 0x804 and 0x404 have the same language in their low ten bits and differ in the region, yet
    // need different code pages. The whole locale number has to be looked at.
    EXPECT_EQ(Text::CodePageOfLocale(0x804), 936);
    EXPECT_EQ(Text::CodePageOfLocale(0x404), 950);
    EXPECT_EQ(Text::CodePageOfLocale(0x412), 949);
    EXPECT_EQ(Text::CodePageOfLocale(0x415), 1250);
    // Locale 0 names no language, so the system code page is the answer.
    EXPECT_EQ(Text::CodePageOfLocale(0), CodePage::SystemAnsiCodePage());
}

TEST(Text, ExpandTabs) {
    struct Case {
        std::u16string text;
        int width;
        std::u16string expanded;
    };
    // A tab fills up to the next multiple of the width, not a fixed number of blanks: at width 6
    // it is 5 blanks after "a" and 2 after "abcd". The column starts again after each line end,
    // and a width of 0 leaves tabs in place.
    const std::vector<Case> cases{
        {u"a\tx\r\nabcd\ty\r\n", 6, u"a     x\r\nabcd  y\r\n"},
        {u"plain\r\na\tb\tc", 4, u"plain\r\na   b   c"},
        {u"no tabs at all", 6, u"no tabs at all"},
        {u"\tx", 3, u"   x"},
        {u"a\tb", 0, u"a\tb"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text::ExpandTabs(c.text, c.width), c.expanded);
}

}  // namespace
}  // namespace codrovan
