/*
 * Checks how a file's encoding is found from its byte order mark, and how its bytes or decoded
 * text are read, in full or up to a limit. A mark takes precedence over the code page the caller
 * passes, which applies only to files without one. Each case writes its own file into a scratch
 * folder, so the results rest on real bytes on disk.
 */
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "testsupport/ScratchDir.h"
#include "vbruntime/ExtFileread.h"

namespace codrovan {
namespace {

TEST(ExtFileread, DetectFileEncoding) {
    testing::ScratchDir dir;
    // The UTF-32 little-endian mark starts with the two bytes of the UTF-16 one, so the longer
    // mark must be tested first or the first case would report 1200. An incomplete mark such as EF
    // BB counts as none. Lengths are given where the bytes contain zeros, which would otherwise
    // end the string early.
    const std::pair<std::string, int> cases[] = {
        {std::string("\xFF\xFE\0\0A\0\0\0", 8), 12000},
        {std::string("\0\0\xFE\xFF\0\0\0A", 8), 12001},
        {std::string("\xFF\xFE"
                     "A\0",
                     4),
         1200},
        {std::string("\xFE\xFF\0A", 4), 1201},
        {"\xEF\xBB\xBF"
         "abc",
         65001},
        {"abc", 0},
        {"", 0},
        {"\xFF", 0},
        {"\xEF\xBB", 0},
    };
    int i = 0;
    for (const auto& [bytes, expected] : cases) {
        std::string name = std::string("f").append(std::to_string(i++));
        dir.Write(name, bytes);
        EXPECT_EQ(ExtFileread::DetectFileEncoding(dir.U16(name)), expected) << name;
    }
    // A missing file gives the same 0 as a file without a mark, so the result cannot tell them
    // apart.
    EXPECT_EQ(ExtFileread::DetectFileEncoding(dir.U16("missing")), 0);
}

TEST(ExtFileread, ReadFileBytes) {
    testing::ScratchDir dir;
    dir.Write("Data.bin", std::string("\0\x01\x02\x03\xFF", 5));
    EXPECT_EQ(ExtFileread::ReadFileBytes(dir.U16("Data.bin")), (std::vector<uint8_t>{0, 1, 2, 3, 255}));
    // The name is spelled in another letter case than the file on disk and must still find it. The
    // second argument caps the bytes read; a cap above the file size, as in the next check, is
    // harmless.
    EXPECT_EQ(ExtFileread::ReadFileBytes(dir.U16("data.BIN"), 2), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(ExtFileread::ReadFileBytes(dir.U16("Data.bin"), 100).size(), 5u);
    EXPECT_TRUE(ExtFileread::ReadFileBytes(dir.U16("missing")).empty());
}

TEST(ExtFileread, ReadTextFileDecodesAndTellsTheEncoding) {
    testing::ScratchDir dir;
    // A maxBytes of 0 reads the whole file. Otherwise the limit counts raw bytes including the
    // mark: 5 bytes of a marked UTF-8 file are 3 for the mark and 2 of text, so "ab". The reported
    // encoding is that of the mark, or else the default passed in, except that 20127 is reported
    // as 0.
    struct Case {
        std::string bytes;
        int64_t maxBytes;
        int defaultCodePage;
        std::u16string text;
        int encoding;
    } cases[] = {
        {"\x80 caf\xE9", 0, 1252, u"\u20ac caf\u00e9", 1252},
        {"\x80", 0, 0, u"\u20ac", 0},
        {"\x80", 0, 20127, u"\u20ac", 0},  // ASCII reads as the system ANSI code page
        {"\xC0", 0, 1251, u"\u0410", 1251},
        {"\x93\xFA", 0, 932, u"\u65e5", 932},
        {"\xE2\x82\xAC", 0, 65001, u"\u20ac", 65001},
        {std::string("A\0B\0", 4), 0, 1200, u"AB", 1200},
        {"\xEF\xBB\xBF\xE2\x82\xAC", 0, 1252, u"\u20ac", 65001},
        {std::string("\xFF\xFE"
                     "A\0B\0",
                     6),
         0, 0, u"AB", 1200},
        {std::string("\xFE\xFF\0A\0B", 6), 0, 0, u"AB", 1201},
        {std::string("\xFF\xFE\0\0A\0\0\0", 8), 0, 0, u"A", 12000},
        {std::string("\0\0\xFE\xFF\0\0\0A", 8), 0, 0, u"A", 12001},
        {"abcdef", 3, 0, u"abc", 0},
        {"\xEF\xBB\xBF"
         "abcdef",
         5, 0, u"ab", 65001},
        {"", 0, 1252, u"", 1252},
    };
    int i = 0;
    for (const auto& c : cases) {
        std::string name = std::string("t").append(std::to_string(i++));
        dir.Write(name, c.bytes);
        // -1 is no code page, so an output that is never set shows up.
        int encoding = -1;
        EXPECT_EQ(ExtFileread::ReadTextFile(dir.U16(name), c.maxBytes, c.defaultCodePage, encoding), c.text)
            << name;
        EXPECT_EQ(encoding, c.encoding) << name;
    }
    int encoding = -1;
    EXPECT_EQ(ExtFileread::ReadTextFile(dir.U16("missing"), 0, 1252, encoding), u"");
}

}  // namespace
}  // namespace codrovan
