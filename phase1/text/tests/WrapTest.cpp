/*
 * Pins how Wrap breaks overlong code and comment lines. The wrappers change the string in place
 * and return whether they broke anything; the tests then compare the new text or its lines. Lines
 * cuts the result at CRLF, so each line is measured without its break. Code breaks leave a " _"
 * mark and indent what follows, while comment breaks repeat the line's own indentation and mark.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "phase1/text/VBParse.h"
#include "phase1/text/Wrap.h"

namespace codrovan {
namespace {

// A break at the very end yields a last empty line and a text without breaks yields itself, so the
// result has at least one element and index 0 exists.
std::vector<std::u16string> Lines(const std::u16string& text) {
    std::vector<std::u16string> out;
    std::size_t p = 0;
    for (;;) {
        auto c = text.find(u"\r\n", p);
        out.push_back(text.substr(p, c == std::u16string::npos ? std::u16string::npos : c - p));
        if (c == std::u16string::npos) return out;
        p = c + 2;
    }
}

TEST(Wrap, LineThatFitsIsUnchanged) {
    std::u16string s = u"x = 1";
    EXPECT_FALSE(Wrap::WrapCodeLine(s, 6, 20));
    EXPECT_EQ(s, u"x = 1");
}

// The blank before ccc is the break: the 17 characters kept and " _" make 19, within 20.
TEST(Wrap, OneCharacterTooLongBreaksAtTheLastBlank) {
    std::u16string s = u"x = aaaa + bbbb + ccc";  // 21 characters
    ASSERT_TRUE(Wrap::WrapCodeLine(s, 6, 20));
    EXPECT_EQ(s, u"x = aaaa + bbbb + _\r\n   ccc");
}

// The 28 characters break after the comma, where the first line with its mark has exactly the 26
// allowed.
TEST(Wrap, BlanksInsideStringsAreNotBreakPoints) {
    std::u16string s = u"x = f(\"a b c d e f g h\", yy)";
    ASSERT_TRUE(Wrap::WrapCodeLine(s, 6, 26));
    EXPECT_EQ(Lines(s)[0], u"x = f(\"a b c d e f g h\", _");
}

// The 200 leading blanks alone would pass the width of 100. They are cut to 50, and the
// continuation lines stand three further in, at 53.
TEST(Wrap, DeepIndentationIsLimited) {
    std::u16string s(200, u' ');
    for (int i = 0; i < 30; ++i) s += u"word" + std::u16string(1, char16_t(u'a' + i % 26)) + u" + ";
    s += u"x";
    ASSERT_TRUE(Wrap::WrapCodeLine(s, 6, 100));
    auto lines = Lines(s);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(VBParse::CountLeadingBlanks(lines[0]), 50);
    for (std::size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(VBParse::CountLeadingBlanks(lines[i]), 53) << i;
    for (const auto& l : lines) EXPECT_LE(l.size(), 100u);
}

TEST(Wrap, LongStringLiteralIsSplitIntoJoinedPieces) {
    std::u16string literal;
    for (int i = 0; i < 3000; ++i) literal += (i % 37 == 36) ? u"\"\"" : u"a";
    std::u16string original = u"x = \"" + literal + u"\"";
    std::u16string s = original;
    const int32_t width = 100;
    ASSERT_TRUE(Wrap::WrapCodeLine(s, 6, width));
    auto lines = Lines(s);
    EXPECT_EQ(lines.size(), 25u);  // at most 24 breaks; the rest stays on the last line
    std::u16string rebuilt;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::u16string_view l = lines[i];
        if (i + 1 < lines.size()) {
            EXPECT_LE(l.size(), static_cast<std::size_t>(width)) << i;
            // Stops the test before size() - 5 could wrap round on a shorter line.
            ASSERT_GE(l.size(), 5u);
            EXPECT_EQ(l.substr(l.size() - 5), u"\" & _") << i;
        }
        // Every piece is a whole string literal: no doubled quote was split.
        std::u16string_view piece = l.substr(l.find(u'"'));
        // Drops " & _" but keeps the closing quote.
        if (i + 1 < lines.size()) piece.remove_suffix(4);
        EXPECT_TRUE(VBParse::IsStringLiteral(piece)) << i;
        if (i > 0) {
            EXPECT_EQ(VBParse::CountLeadingBlanks(l), 3) << i;
        }
        // Only the outer quotes go. Doubled quotes stay doubled, as the comparison with the source
        // text needs.
        rebuilt += piece.substr(1, piece.size() - 2);
    }
    EXPECT_GT(lines.back().size(), static_cast<std::size_t>(width));
    EXPECT_EQ(u"x = \"" + rebuilt + u"\"", original);
}

TEST(Wrap, OnlyTheLongLineOfATextIsWrapped) {
    std::u16string s = u"y = 1\r\nx = aaaa + bbbb + ccc";
    ASSERT_TRUE(Wrap::WrapCodeLine(s, 6, 20));
    EXPECT_EQ(s, u"y = 1\r\nx = aaaa + bbbb + _\r\n   ccc");
}

TEST(Wrap, CommentLinesKeepIndentationAndMark) {
    std::u16string s =
        u"    ' a long comment that certainly needs more than one line when it is wrapped at forty";
    ASSERT_TRUE(Wrap::WrapCommentLines(s, 40));
    for (const auto& l : Lines(s)) {
        EXPECT_EQ(l.substr(0, 6), u"    ' ");
        EXPECT_LE(l.size(), 40u);
    }
    std::u16string r = u"Rem another long comment that surely needs more than one line at this width";
    ASSERT_TRUE(Wrap::WrapComment(r, 40));
    auto lines = Lines(r);
    EXPECT_GT(lines.size(), 1u);
    for (const auto& l : lines) EXPECT_EQ(l.substr(0, 4), u"Rem ");
    std::u16string fits = u"' short";
    EXPECT_FALSE(Wrap::WrapComment(fits, 40));
    EXPECT_EQ(fits, u"' short");
}

// Nine words make 44 characters, 46 with the mark. WrapCommentLines fills the line: seven words
// reach 36, an eighth would reach 41. WrapComment puts five words and then four, 26 and 21, so the
// lines are closer in length.
TEST(Wrap, CommentPrefersAnEvenRightEdge) {
    std::u16string body;
    for (int i = 0; i < 9; ++i) body += (i ? u" " : u"") + std::u16string(u"aaaa");
    std::u16string wide = u"' " + body;
    ASSERT_TRUE(Wrap::WrapCommentLines(wide, 40));
    auto w = Lines(wide);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].size(), 36u);
    std::u16string even = u"' " + body;
    ASSERT_TRUE(Wrap::WrapComment(even, 40));
    auto e = Lines(even);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[0].size(), 26u);
    EXPECT_EQ(e[1].size(), 21u);
}

TEST(Wrap, Helpers) {
    // The last line comes with the break before it, if there is one.
    EXPECT_EQ(Wrap::GetLastLine(u"a\r\nbc"), u"\r\nbc");
    EXPECT_EQ(Wrap::GetLastLine(u"abc"), u"abc");
    // Lengths 1, 2, 3 and 4 have the mean 2.5 and squared distances adding up to 5. Divided by the
    // count of 4 this is 1.25, so breaks are not counted in a length.
    EXPECT_DOUBLE_EQ(Wrap::GetLineLengthDeviation(u"a\r\nab\r\nabc\r\nabcd"), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(Wrap::GetLineLengthDeviation(u"ab\r\nab"), 0.0);
}

}  // namespace
}  // namespace codrovan
