/*
 * Checks how Fileread walks through a text line by line and how it decodes a file. The line
 * functions share a position that the caller owns: it counts from 1, moves to the start of the
 * next line with each call, and becomes 0 once the last line has been read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "testsupport/ScratchDir.h"
#include "vbruntime/Fileread.h"

namespace codrovan {
namespace {

// Reads at least once, because an empty text still has one empty line. The optional list receives
// the position after each read, so its last entry is 0.
std::vector<std::u16string> AllLines(std::u16string_view text, std::vector<int32_t>* positions = nullptr) {
    std::vector<std::u16string> lines;
    int32_t pos = 1;
    do {
        lines.push_back(Fileread::ReadLine(pos, text));
        if (positions) positions->push_back(pos);
    } while (pos > 0);
    return lines;
}

TEST(Fileread, ReadLineEndsOnlyAtCrLf) {
    std::vector<int32_t> positions;
    EXPECT_EQ(AllLines(u"one\r\ntwo\nstill\rtwo\r\nthree", &positions),
              (std::vector<std::u16string>{u"one", u"two\nstill\rtwo", u"three"}));
    // The line two, LF, still, CR, two has 13 characters from position 6, its CR LF takes 19 and
    // 20, and three starts at 21.
    EXPECT_EQ(positions, (std::vector<int32_t>{6, 21, 0}));
    EXPECT_EQ(AllLines(u""), (std::vector<std::u16string>{u""}));
    EXPECT_EQ(AllLines(u"a\r\n"), (std::vector<std::u16string>{u"a", u""}));
    EXPECT_EQ(AllLines(u"\r\n\r\n"), (std::vector<std::u16string>{u"", u"", u""}));
}

TEST(Fileread, ReadLineFromTheMiddleAndOutOfRange) {
    int32_t pos = 3;
    EXPECT_EQ(Fileread::ReadLine(pos, u"abcd\r\nef"), u"cd");
    EXPECT_EQ(pos, 7);
    pos = 0;
    EXPECT_EQ(Fileread::ReadLine(pos, u"abc"), u"");
    EXPECT_EQ(pos, 0);
    pos = 50;
    EXPECT_EQ(Fileread::ReadLine(pos, u"abc"), u"");
    EXPECT_EQ(pos, 0);
    pos = 4;  // just past the end: the empty last line
    EXPECT_EQ(Fileread::ReadLine(pos, u"abc"), u"");
    EXPECT_EQ(pos, 0);
}

TEST(Fileread, SkipToLine) {
    const std::u16string text = u"l1\r\nl2\r\nl3";
    struct Case {
        // Lines are counted from the start position, not from the top of the text: from 5, the
        // second line is l3. Asking for too many gives an empty line, position 0 and the number of
        // lines that were there; asking for none leaves the position alone.
        int32_t start, n;
        std::u16string line;
        int32_t pos, count;
    } cases[] = {
        {1, 1, u"l1", 5, 1}, {1, 2, u"l2", 9, 2}, {1, 3, u"l3", 0, 3}, {1, 4, u"", 0, 3},
        {5, 2, u"l3", 0, 2}, {5, 5, u"", 0, 2},   {1, 0, u"", 1, 0},
    };
    for (const auto& c : cases) {
        int32_t pos = c.start, count = -1;
        EXPECT_EQ(Fileread::SkipToLine(pos, text, c.n, count), c.line) << c.start << " " << c.n;
        EXPECT_EQ(pos, c.pos) << c.start << " " << c.n;
        EXPECT_EQ(count, c.count) << c.start << " " << c.n;
    }
}

TEST(Fileread, ReadTextFileDecodesByMarkElseAnsi) {
    testing::ScratchDir dir;
    // Without a mark the bytes are read as Windows-1252, where 80 is the euro sign and E9 is e
    // acute.
    dir.Write("ansi.bas", "Attribute VB_Name = \"M\"\r\n' \x80 caf\xE9\r\n");
    dir.Write("utf8.txt", "\xEF\xBB\xBF\xE2\x82\xAC");
    dir.Write("utf16.txt", std::string("\xFF\xFE\xAC\x20", 4));
    dir.Write("empty.txt", "");
    EXPECT_EQ(Fileread::ReadTextFile(dir.U16("ansi.bas")),
              u"Attribute VB_Name = \"M\"\r\n' \u20ac caf\u00e9\r\n");
    EXPECT_EQ(Fileread::ReadTextFile(dir.U16("UTF8.TXT")), u"\u20ac");
    EXPECT_EQ(Fileread::ReadTextFile(dir.U16("utf16.txt")), u"\u20ac");
    EXPECT_EQ(Fileread::ReadTextFile(dir.U16("empty.txt")), u"");
    // A missing file, a folder and an empty file all give an empty text, so the result alone
    // cannot tell them apart.
    EXPECT_EQ(Fileread::ReadTextFile(dir.U16("missing.txt")), u"");
    EXPECT_EQ(Fileread::ReadTextFile(dir.U16Path()), u"");  // a folder
}

}  // namespace
}  // namespace codrovan
