// The hypertext line builder: wrapping at column 90, comment lines, optional breaks, tab stops and
// the columns and rows of links.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/Utf.h"
#include "windows/codeview/HyperTextBuilder.h"

namespace codrovan {
namespace {

std::vector<std::u16string> Lines(const HyperTextBuilder& builder) {
    std::vector<std::u16string> lines;
    const std::u16string& text = builder.Text().Value();
    size_t start = 0;
    for (size_t end; (end = text.find(u"\r\n", start)) != std::u16string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// (row, column, type, text) of every link.
std::vector<std::tuple<int32_t, int32_t, int32_t, std::u16string>> Links(const HyperTextBuilder& builder) {
    std::vector<std::tuple<int32_t, int32_t, int32_t, std::u16string>> links;
    const HypertextFX& fx = builder.HypertextFX();
    for (int32_t n = 0; n < fx.Hyperlinks; ++n) {
        LinkType type{};
        uint32_t color = 0;
        bool underline = false, strike = false;
        fx.GetLinkFormatData(n, type, color, underline, strike);
        links.emplace_back(fx.HyperlinkRow(n), fx.HyperlinkCol(n), static_cast<int32_t>(type),
                           fx.LinkText(n));
    }
    return links;
}

std::u16string Words(int count) {
    std::u16string text;
    for (int n = 0; n < count; ++n) text += (n ? u" word" : u"word") + FromUtf8(std::to_string(n % 10));
    return text;
}

TEST(HyperTextBuilderTest, PlainTextBreaksBeforeColumn90) {
    struct Case {
        int32_t startColumn;
        std::u16string text;
        std::vector<std::u16string> lines;
    } const cases[] = {
        // Ending at column 89 stays; ending at 90 breaks, the broken line with " _" ends by 89.
        {1, std::u16string(89, u'x'), {std::u16string(89, u'x')}},
        {11, Words(13), {std::u16string(10, u' ') + Words(13)}},
        {1, Words(18), {Words(14) + u" _", u"  " + Words(18).substr(Words(14).size() + 1)}},
        // One or two characters go on past column 90.
        {89, u"ab", {std::u16string(88, u' ') + u"ab"}},
        // A word longer than the room: the line ends with "_" after a blank, the word is cut at the
        // width on the continuation line.
        {11,
         std::u16string(100, u'y'),
         {std::u16string(10, u' ') + u"_", std::u16string(12, u' ') + std::u16string(75, u'y') + u" _",
          std::u16string(12, u' ') + std::u16string(25, u'y')}},
        // "a", CR LF, "b" give "ab" without a line end.
        {1, u"a\r\nb", {u"ab"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.text));
        HyperTextBuilder builder;
        builder.AddText_NoWrap(std::u16string(static_cast<size_t>(c.startColumn - 1), u' '));
        builder.AddText(c.text);
        const std::vector<std::u16string> lines = Lines(builder);
        EXPECT_EQ(lines, c.lines);
        for (const std::u16string& line : lines)
            if (!line.empty() && line.back() == u'_') {
                EXPECT_LE(line.size(), 89u) << ToUtf8(line);  // a broken line
            }
        EXPECT_EQ(builder.Line(), static_cast<int32_t>(c.lines.size()));
        EXPECT_EQ(builder.GetX(), static_cast<int32_t>(c.lines.back().size()) + 1);
    }
    // A word longer than the room on a line without a blank at its end gets " _".
    HyperTextBuilder builder;
    builder.AddText_NoWrap(u"    Declare");
    builder.AddText(std::u16string(100, u'z'));
    EXPECT_EQ(Lines(builder).front(), u"    Declare _");
    EXPECT_EQ(Lines(builder)[1], u"      " + std::u16string(81, u'z') + u" _");
}

TEST(HyperTextBuilderTest, CommentLinesKeepTheirStartColumn) {
    HyperTextBuilder builder;
    builder.AddText(u"Dim A ");
    builder.AddCommentLine(u"' one\r\ntwo\r\nthree\r\n");
    EXPECT_EQ(Lines(builder),
              (std::vector<std::u16string>{u"Dim A ' one", u"      two", u"      three", u""}));
    EXPECT_EQ(Links(builder), (std::vector<std::tuple<int32_t, int32_t, int32_t, std::u16string>>{
                                  {1, 7, 11, u"' one"}, {2, 7, 11, u"two"}, {3, 7, 11, u"three"}}));
    // Nothing for an empty text; an empty part between two line ends still gives a line.
    HyperTextBuilder empty;
    empty.AddCommentLine(u"");
    EXPECT_EQ(empty.Text().Value(), u"");
    empty.AddCommentLine(u"a\r\n\r\nb");
    EXPECT_EQ(Lines(empty), (std::vector<std::u16string>{u"a", u"", u"b", u""}));
    EXPECT_EQ(empty.HypertextFX().Hyperlinks, 3);
}

TEST(HyperTextBuilderTest, WrappedCommentsStartEveryLineWithThePrefix) {
    HyperTextBuilder builder;
    builder.AddComment(u"''' ");
    builder.AddCommentWrapped2(u"''' ", Words(20) + u"\r\nsecond paragraph");
    const std::vector<std::u16string> lines = Lines(builder);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], u"''' " + Words(14));
    EXPECT_EQ(lines[1], u"''' word4 word5 word6 word7 word8 word9");
    EXPECT_EQ(lines[2], u"''' second paragraph");
    for (const std::u16string& line : lines) EXPECT_LE(line.size(), 89u);
    // A text ending in CR LF leaves the prefix alone on the last line.
    HyperTextBuilder trailing;
    trailing.AddCommentWrapped2(u"' ", u"done\r\n");
    EXPECT_EQ(Lines(trailing), (std::vector<std::u16string>{u"done", u"' "}));
}

TEST(HyperTextBuilderTest, OptionalBreaksAndTabStops) {
    HyperTextBuilder builder;
    builder.AddText_NoWrap(std::u16string(59, u'a'));
    builder.AddPossibleNewLine();  // column 60: nothing
    EXPECT_EQ(builder.Line(), 1);
    HyperTextBuilder indented;
    indented.AddText_NoWrap(u"    " + std::u16string(54, u'b') + u", ");
    ASSERT_EQ(indented.GetX(), 61);
    indented.AddPossibleNewLine();
    EXPECT_EQ(Lines(indented),
              (std::vector<std::u16string>{u"    " + std::u16string(54, u'b') + u", _", u"      "}));
    EXPECT_EQ(indented.GetX(), 7);

    struct Case {
        int32_t column, initial, step, padded;
    } const tabs[] = {{13, 10, 4, 1}, {14, 10, 4, 4}, {5, 10, 4, 5}, {10, 10, 4, 4}, {12, 10, 0, 0}};
    for (const Case& c : tabs) {
        HyperTextBuilder tab;
        tab.AddText_NoWrap(std::u16string(static_cast<size_t>(c.column - 1), u' '));
        tab.AddTab(c.initial, c.step);
        EXPECT_EQ(tab.GetX(), c.column + c.padded) << c.column;
    }
}

TEST(HyperTextBuilderTest, LinksKeepTheirPlaceAfterLaterWrapping) {
    HyperTextBuilder builder;
    builder.AddText(u"Declare Function ");
    builder.AddLink(u"Area", 1, 5, 42, 5, 42, true);
    builder.AddText(u" Lib ");
    builder.AddReference(u"\"Shapes32.dll\"", 5, 11, 3);
    builder.AddText(u" (" + Words(12) + u")");
    builder.AddNewLine();
    builder.AddReference(u"", 3, 0, 0);  // an empty link is still recorded
    EXPECT_EQ(builder.Line(), 3);
    EXPECT_EQ(Links(builder), (std::vector<std::tuple<int32_t, int32_t, int32_t, std::u16string>>{
                                  {1, 18, 1, u"Area"}, {1, 27, 5, u"\"Shapes32.dll\""}, {3, 1, 3, u""}}));
    int32_t refType = 0, refNr = 0, destType = 0, destNr = 0;
    builder.HypertextFX().GetLinkRefData(1, refType, refNr);
    builder.HypertextFX().GetLinkDestData(1, destType, destNr);
    EXPECT_EQ(std::tie(refType, refNr, destType, destNr), std::make_tuple(11, 3, 0, 0));
    EXPECT_EQ(Lines(builder)[1].substr(0, 2), u"  ");  // the parameter list went on
}

}  // namespace
}  // namespace codrovan
