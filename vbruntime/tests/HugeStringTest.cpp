/*
 * Checks HugeString, a text that is built by appending, moves to a temporary file once it outgrows
 * kMemoryLimit, and can be saved in several encodings. Length, Value and the save functions must
 * give the same results wherever the text is held, so the tests use sizes on both sides of that
 * limit.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "testsupport/ScratchDir.h"
#include "vbruntime/HugeString.h"

namespace codrovan {
namespace {

TEST(HugeString, SmallTextsStayInMemory) {
    HugeString text;
    text.AppendLine(u"Attribute VB_Name = \"Module1\"");
    text.Append(u"caf\u00e9");
    // AppendLine adds CR LF and Append adds nothing: 29 + 2 + 4 = 35 characters.
    EXPECT_EQ(text.Length(), 35);
    EXPECT_EQ(text.Value(), u"Attribute VB_Name = \"Module1\"\r\ncaf\u00e9");
    EXPECT_TRUE(text.SpillFile().empty());
    EXPECT_FALSE(text.NeedsUnicode());
}

TEST(HugeString, FiftyMegabytesSpillToATemporaryFileAndBack) {
    const std::u16string line =
        u"    Debug.Print \"\u00e9\u20ac\", i ' 0123456789 abcdefghijklmnopqrstuvwxyz\r\n";
    const size_t target = 50u * 1024 * 1024 / sizeof(char16_t);  // 50 MB of text
    std::u16string expected;
    expected.reserve(target + line.size());
    // Kept outside the block, so that the path can still be checked after both texts are
    // destroyed.
    std::string spill;
    {
        HugeString text;
        while (expected.size() < target) {
            text.Append(line);
            expected += line;
        }
        text.Append(std::u16string(HugeString::kMemoryLimit + 7, u'x'));  // one piece above the limit
        expected += std::u16string(HugeString::kMemoryLimit + 7, u'x');
        // One character outside the basic plane, stored as two units; Length counts units, just as
        // size() does.
        text.Append(u"\U0001F600");
        expected += u"\U0001F600";
        spill = text.SpillFile();
        ASSERT_FALSE(spill.empty());
        // The spilled text has no name in the folder while the text holds it: a run killed now
        // leaves nothing behind.
        EXPECT_FALSE(std::filesystem::exists(spill));
        EXPECT_EQ(text.Length(), static_cast<int64_t>(expected.size()));
        // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both huge texts on a failure.
        EXPECT_TRUE(text.Value() == expected);

        // The move hands over the spilled file along with the text, so length and path stay the
        // same.
        HugeString moved = std::move(text);
        EXPECT_EQ(moved.Length(), static_cast<int64_t>(expected.size()));
        EXPECT_EQ(moved.SpillFile(), spill);
    }
    EXPECT_FALSE(std::filesystem::exists(spill));
}

TEST(HugeString, SavesAnsiOrUtf8WithMark) {
    testing::ScratchDir dir;
    HugeString ansi;
    ansi.AppendLine(u"caf\u00e9 \u20ac");
    // Every character here exists in Windows-1252, so the file is written in that encoding and
    // without a mark. One character outside it, as in the second text, switches the whole file to
    // UTF-8 with a mark.
    ASSERT_TRUE(ansi.Save(dir.U16("ansi.txt")));
    EXPECT_EQ(dir.Read("ansi.txt"), "caf\xE9 \x80\r\n");
    ASSERT_TRUE(ansi.Save(dir.U16("ansi.txt"), true));
    EXPECT_EQ(dir.Read("ansi.txt"), "caf\xE9 \x80\r\ncaf\xE9 \x80\r\n");

    HugeString unicode;
    unicode.Append(u"a");
    unicode.Append(u"\u65e5");
    EXPECT_TRUE(unicode.NeedsUnicode());
    ASSERT_TRUE(unicode.Save(dir.U16("utf8.txt")));
    // The literal is split after the mark because a is itself a hex digit and would be read as
    // part of the escape before it.
    EXPECT_EQ(dir.Read("utf8.txt"),
              "\xEF\xBB\xBF"
              "a\xE6\x97\xA5");
    ASSERT_TRUE(unicode.Save(dir.U16("utf8.txt"), true));  // no second mark
    EXPECT_EQ(dir.Read("utf8.txt"),
              "\xEF\xBB\xBF"
              "a\xE6\x97\xA5"
              "a\xE6\x97\xA5");
    EXPECT_FALSE(unicode.Save(dir.U16("no/folder/x.txt")));

    int fd = ::open(dir.Native("enc.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    // Both calls write to the open descriptor one after the other and leave it open for the caller
    // to close. SaveEncoding writes UTF-8 without a mark here; SaveText writes ANSI, where the
    // second character has no code and becomes a question mark.
    EXPECT_TRUE(unicode.SaveEncoding(fd, 65001));
    EXPECT_TRUE(unicode.SaveText(fd));
    ::close(fd);
    EXPECT_EQ(dir.Read("enc.txt"),
              "a\xE6\x97\xA5"
              "a?");
}

// Line feeds only: every CR LF loses its CR, also one split between two pieces of the text (the
// pieces are 65536 characters), in memory and in the temporary file; a CR alone stays.
TEST(HugeString, SavesLineFeedsOnlyWhenAsked) {
    testing::ScratchDir dir;
    // With 65535 characters in front, the CR is the last character of the first piece and its LF
    // the first of the second. With 65536 the pair lies whole at the start of the second piece.
    // The other two lengths repeat the test around the memory limit.
    for (const size_t length :
         {size_t{65535}, size_t{65536}, HugeString::kMemoryLimit - 1, HugeString::kMemoryLimit + 65535}) {
        SCOPED_TRACE(length);
        HugeString text;
        text.Append(std::u16string(length, u'a'));
        text.Append(u"\r\nb\rc\r\n");
        text.Append(std::u16string(70000, u'd'));
        // A CR at the very end has no LF to wait for and must still be written.
        text.Append(u"\r");
        int fd = ::open(dir.Native("lf.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(text.SaveEncoding(fd, 65001, true));
        ::close(fd);
        EXPECT_EQ(dir.Read("lf.txt"), std::string(length, 'a') + "\nb\rc\n" + std::string(70000, 'd') + "\r");
    }
}

}  // namespace
}  // namespace codrovan
