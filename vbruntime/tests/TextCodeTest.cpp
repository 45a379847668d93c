/*
 * Checks the functions that cut text into lines of a limited width, and small helpers for lines
 * and indentation. TakeLine, TakeBalancedLine and SplitOffHead return the first part and leave the
 * rest in the string passed to them, so a caller can repeat the call until nothing is left. They
 * differ in which break they prefer: the last one that fits or one near the middle. FindBreak
 * looks for punctuation to break at within a range of positions, which count from 1.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Utf.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextCode.h"

namespace codrovan {
namespace {

TEST(TextCode, TakeLineBreaksAtLineEndsBlanksAndPunctuation) {
    struct Case {
        const char* what;
        std::u16string text;
        int32_t width;
        // When set, a text without a usable break is not cut inside a word: the line comes back
        // empty. A caller that loops must watch for this, because the text may not have become
        // shorter.
        bool noForce;
        std::u16string line, rest;
    };
    // In "alpha beta gamma" with width 6 the blank at position 6 is the break, and it is dropped
    // from both parts. In "aaaa bbbbbbbb cc" with width 14 the blank at 14 would fit too, but it
    // would leave just the two characters "cc", so the blank at 5 is taken. Commas and closing
    // brackets stay on the line, while an opening bracket moves to the next one.
    const Case cases[] = {
        {"a line end just past the width", u"ab\r\ncd", 2, false, u"ab", u"cd"},
        {"a text that fits", u"short", 10, false, u"short", u""},
        {"the last blank within the width", u"alpha beta gamma", 6, false, u"alpha", u"beta gamma"},
        {"four characters move on at least", u"aaaa bbbbbbbb cc", 14, false, u"aaaa", u"bbbbbbbb cc"},
        {"after a comma", u"abc,defghij", 6, false, u"abc,", u"defghij"},
        {"before an opening bracket", u"abc(defghij", 6, false, u"abc", u"(defghij"},
        {"never at a quote", u"ab\"cdefghijk", 6, false, u"ab\"cde", u"fghijk"},
        {"an exclamation mark beyond the width", u"abcd!fg", 4, false, u"abcd", u"!fg"},
        {"forced at the width", u"abcdefghijkl", 5, false, u"abcde", u"fghijkl"},
        {"not forced", u"abcdefghijkl", 5, true, u"", u"abcdefghijkl"},
        {"a leading blank only without forcing", u" abcdefgh", 4, true, u"", u"abcdefgh"},
        {"a leading blank does not count when forcing", u" abcdefgh", 4, false, u" abc", u"defgh"},
        {"a negative width is 0", u"abc", -3, false, u"", u"abc"},
        {"a word of alpha beta", u"alpha beta", 7, false, u"alpha", u"beta"},
        {"twenty without a break", u"abcdefghijklmnopqrst", 10, false, u"abcdefghij", u"klmnopqrst"},
        {"twenty without a break, not forced", u"abcdefghijklmnopqrst", 10, true, u"",
         u"abcdefghijklmnopqrst"},
        {"a closing bracket ends the line after itself", u"abcdef)ghijkl", 8, false, u"abcdef)", u"ghijkl"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The function changes its argument and the table is constant, so each case works on a
        // copy.
        std::u16string text = c.text;
        EXPECT_EQ(TextCode::TakeLine(text, c.width, c.noForce), c.line);
        EXPECT_EQ(text, c.rest);
    }
}

TEST(TextCode, BalancedLinesBreaksTrimmingAndLines) {
    struct Case {
        const char* what;
        std::u16string text;
        int32_t width;
        bool noForce;
        std::u16string line, rest;
    };
    // The second text has 34 characters, too many for two lines of 20, so the last blank that
    // fits, at position 20, is used and the first line is filled. The 21 characters of the third
    // do fit on two lines and break after the comma at 7, leaving 14.
    const Case cases[] = {
        // 28 characters at width 20: the blank nearest the middle (14), not the last that fits.
        {"near the middle", u"aaaa bbbb cccc dddd eeee fff", 20, false, u"aaaa bbbb cccc", u"dddd eeee fff"},
        {"too long to balance", u"aaaa bbbb cccc dddd eeee ffff gggg", 20, false, u"aaaa bbbb cccc dddd",
         u"eeee ffff gggg"},
        {"punctuation near the middle", u"aaaaaa,bbbbbbbbbbbbbb", 16, false, u"aaaaaa,", u"bbbbbbbbbbbbbb"},
        {"nothing to break at", u"abcdefghijklmnopqrst", 16, true, u"", u"abcdefghijklmnopqrst"},
        {"a line end first", u"ab\r\ncdef", 3, false, u"ab", u"cdef"},
        {"a text that fits", u"short", 10, false, u"short", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::u16string text = c.text;
        EXPECT_EQ(TextCode::TakeBalancedLine(text, c.width, c.noForce), c.line);
        EXPECT_EQ(text, c.rest);
    }

    struct Break {
        std::u16string text;
        int32_t from, to;
        bool backward;
        // The number of characters that stay before the break, or 0 if there is none in the range.
        int32_t expected;
    };
    // In "ab)cd" the bracket is character 3 and stays, which gives 3; in "ab(cd" it moves on,
    // which gives 2. The backward search in "ab::cd" answers 2, ahead of both colons, so the pair
    // stays together. Quotes are no place to break, and in "abcd)" the bracket at 5 lies beyond
    // the end of the range.
    for (const Break& b :
         {Break{u"ab)cd", 1, 4, false, 3}, Break{u"ab(cd", 1, 4, false, 2}, Break{u"a:b", 1, 3, false, 2},
          Break{u"ab::cd", 1, 5, true, 2}, Break{u"a\"b'c`d", 1, 6, false, 0}, Break{u"(abc", 1, 3, false, 0},
          Break{u"abcd)", 1, 4, false, 0}}) {
        EXPECT_EQ(TextCode::FindBreak(b.text, b.from, b.to, b.backward), b.expected) << ToUtf8(b.text);
    }

    // Tabs and line ends are skipped along with blanks, but the blank at the end of the text
    // stays.
    EXPECT_EQ(TextCode::TrimLeadingWhitespace(u"  \t  \r\n x y "), u"x y ");
    EXPECT_EQ(TextCode::TrimLeadingWhitespace(u"x"), u"x");
    int32_t next = 0;
    EXPECT_EQ(TextCode::LineAt(u"one\r\ntwo", 1, next), u"one");
    // The line takes positions 1 to 3 and its line end 4 and 5, so the next line starts at 6.
    EXPECT_EQ(next, 6);
    EXPECT_EQ(TextCode::LineAt(u"one\r\ntwo", 6, next), u"two");
    // After the last line the position is one past the 8 characters, which tells a loop to stop.
    EXPECT_EQ(next, 9);
}

// The common indentation that printed code leaves out.
TEST(TextCode, MinIndentOfNonBlankLines) {
    // Lines that are empty or hold only blanks do not count. In the fourth text the line with a
    // single blank would otherwise lower the result from 2 to 1. If no other lines exist the
    // result is 0.
    const std::pair<std::u16string, int32_t> cases[] = {
        {u"", 0},
        {u"    \r\n   ", 0},
        {u"    a\r\n  b\r\n      c", 2},
        {u"  a\r\n\r\n \r\n    b\r\n", 2},
        {u"a\r\n    b", 0},
        {u"   x", 3},
    };
    for (const auto& [text, indent] : cases)
        EXPECT_EQ(DazavazMainModule::GetMinIndent(text), indent) << ToUtf8(text);
}

TEST(TextCode, SplitOffHeadDropsTheBlankOrLineEndAfterItsCut) {
    struct Case {
        const char* what;
        std::u16string text;
        int32_t width;
        std::u16string head, rest;
    };
    // "aaa bb ccc" has blanks at 4 and 7, and 4 is nearer to the middle of its 10 characters. The
    // text of 20 characters is too long for two parts of 7, so the last blank that fits, at 6, is
    // taken.
    const Case cases[] = {
        {"a line end within the width", u"ab\r\ncd", 4, u"ab", u"cd"},
        {"a text that fits", u"abc", 5, u"abc", u""},
        {"the blank nearest the middle of a short text", u"aaa bb ccc", 8, u"aaa", u"bb ccc"},
        {"the last blank within the width of a long text", u"aa bb cc dd ee ff gg", 7, u"aa bb",
         u"cc dd ee ff gg"},
        {"after punctuation, the blank after it dropped", u"aaaa,bbbbbbbbbbbb", 6, u"aaaa,", u"bbbbbbbbbbbb"},
        {"at the width", u"aaaaaaaaaaaa", 5, u"aaaaa", u"aaaaaaa"},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        EXPECT_EQ(TextCode::SplitOffHead(text, c.width, false), c.head) << c.what;
        EXPECT_EQ(text, c.rest) << c.what;
    }
    std::u16string text = u"aaaa, bbbbbbbbbbbb";
    EXPECT_EQ(TextCode::SplitOffHead(text, 6, false), u"aaaa,");
    // The blank after the comma ends up in neither part, so joining head and rest does not always
    // give the original text back.
    EXPECT_EQ(text, u"bbbbbbbbbbbb");
}

}  // namespace
}  // namespace codrovan
