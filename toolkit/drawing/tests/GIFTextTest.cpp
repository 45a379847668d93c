/*
 * Checks comment extensions at two levels: the bytes that GIFCommentExtension builds, and the
 * files that GIFText changes on disk. The file tests work on copies in the temporary directory and
 * compare the bytes before and after. Commented files are then read back twice, by ReadGif and by
 * the giftext program, so that the result does not rest on one reader.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "testsupport/RunProgram.h"
#include "toolkit/drawing/GIFText.h"
#include "toolkit/drawing/tests/GifReader.h"
#include "toolkit/drawing/tests/ImagingTestSupport.h"

namespace codrovan {
namespace {

using imaging_test::Fixture;
using imaging_test::ReadBytes;
using imaging_test::RunCommand;
using imaging_test::RunResult;

std::string CopyOf(const std::string& name, const std::string& as) {
    // The copy keeps the fixture itself unchanged. Without overwrite_existing, a copy left by an
    // earlier run would make copy_file throw.
    const std::string path = testing::TestTempPath(as);
    std::filesystem::copy_file(Fixture("labels/" + name), path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
}

TEST(GIFTextTest, CommentExtensionsInSubBlocksOf254) {
    struct Case {
        size_t length;
        std::vector<size_t> blocks;
    };
    // Lengths on both sides of the 254 limit: 300 splits into 254 and 46, while 508 must give two
    // full blocks and no empty third one.
    const Case cases[] = {{1, {1}}, {254, {254}}, {255, {254, 1}}, {300, {254, 46}}, {508, {254, 254}}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> ext = GIFCommentExtension(std::u16string(c.length, u'x'));
        std::vector<size_t> blocks;
        ASSERT_GE(ext.size(), 3u);
        EXPECT_EQ(ext[0], 0x21);
        EXPECT_EQ(ext[1], 0xFE);
        size_t at = 2;
        // Hops from size byte to size byte until the zero. For 255 characters `at` goes 2, 257,
        // 259, the last index of 260 bytes.
        while (at < ext.size() && ext[at] != 0) {
            blocks.push_back(ext[at]);
            at += ext[at] + 1u;
        }
        EXPECT_EQ(at, ext.size() - 1) << c.length;
        EXPECT_EQ(blocks, c.blocks) << c.length;
    }
    // Readers take comments as ASCII.
    EXPECT_EQ(GIFCommentExtension(u"\u00c9t\u00e9"), (std::vector<uint8_t>{0x21, 0xFE, 3, 'E', 't', 'e', 0}));
}

TEST(GIFTextTest, CommentsAppendedReadersSeeThem) {
    for (const char* name : {"pillow.gif", "magick.gif"}) {
        const std::string path = CopyOf(name, std::string("commented-") + name);
        const std::vector<uint8_t> before = ReadBytes(path);
        {
            // No CloseFile is called, so the end of this block must leave the finished file on
            // disk before it is read back.
            GIFText gif;
            ASSERT_TRUE(gif.OpenFile(FromUtf8(path))) << name;
            EXPECT_TRUE(gif.AddText(u""));
            EXPECT_TRUE(gif.AddText(u"Diagram - Codrovan 1.0"));
            EXPECT_TRUE(gif.AddText(std::u16string(255, u'y')));
        }
        const std::vector<uint8_t> after = ReadBytes(path);
        // The empty text adds nothing. The 22 characters cost 26 bytes (introducer and label,
        // size, text, zero), the 255 cost 260 as they need two size bytes.
        EXPECT_EQ(after.size(), before.size() + 2 + 1 + 22 + 1 + 2 + 255 + 2 + 1);
        // Only the last byte, the trailer, may move; the new extensions go in where it stood.
        EXPECT_TRUE(std::equal(before.begin(), before.end() - 1, after.begin())) << name;
        // Pillow reads only the comments before a picture's image; the tests' own reader and giftext
        // read those after it.
        const imaging_test::GifFile read = imaging_test::ReadGif(after);
        EXPECT_EQ(read.error, "") << name;
        ASSERT_GE(read.comments.size(), 2u) << name;
        EXPECT_EQ(read.comments[read.comments.size() - 2], "Diagram - Codrovan 1.0");
        EXPECT_EQ(read.comments.back(), std::string(255, 'y'));
        EXPECT_EQ(read.extensions.back().blocks, (std::vector<size_t>{254, 1}));
        RunResult text = RunCommand({"giftext", path}, true);
        EXPECT_NE(text.out.find("terminated normally"), std::string::npos) << text.out;
        EXPECT_NE(text.out.find("Diagram - Codrov"), std::string::npos) << text.out;
    }
}

TEST(GIFTextTest, FilesThatFailTheChecksAreRefusedUnchanged) {
    for (const char* name : {"old87a.gif", "pillow.png", "missing.gif"}) {
        const std::string path = testing::TestTempPath(std::string("refused-") + name);
        // The missing file is not copied, so ReadBytes gives an empty vector for it.
        if (std::string(name) != "missing.gif") CopyOf(name, std::string("refused-") + name);
        const std::vector<uint8_t> before = ReadBytes(path);
        GIFText gif;
        EXPECT_FALSE(gif.OpenFile(FromUtf8(path))) << name;
        // After a refused open, the later calls must fail too.
        EXPECT_FALSE(gif.AddText(u"x"));
        EXPECT_FALSE(gif.CloseFile());
        EXPECT_EQ(ReadBytes(path), before) << name;
    }
}

}  // namespace
}  // namespace codrovan
