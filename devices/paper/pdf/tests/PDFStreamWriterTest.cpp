/*
 * Checks PDFStreamWriter both as a growing memory buffer and as a file that replaces its target
 * only when CloseStream succeeds. The file tests answer message boxes through ScriptedPrompts,
 * which ScopedUserPrompts puts in force, and then look at the target, the trash and the test
 * folder to see what a successful, refused or failed write leaves behind.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "devices/paper/pdf/PDFStreamWriter.h"
#include "devices/paper/pdf/tests/PdfTestTools.h"
#include "platform/Utf.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using pdftest::ReadAll;
using testing::TestTempFolder;
using testing::TestTempPath;

TEST(PDFStreamWriterTest, MemoryStreamGrowsByDoublingAndKeepsItsBytes) {
    PDFStreamWriter s;
    EXPECT_TRUE(s.Create(u""));
    // A memory stream has no file to finish, so closing it reports false. Reading it while empty
    // returns 0 and leaves the caller's vector as it was.
    EXPECT_FALSE(s.CloseStream());
    std::vector<uint8_t> bytes{42};
    EXPECT_EQ(s.GetBytes(bytes), 0);
    EXPECT_EQ(bytes, std::vector<uint8_t>{42});
    EXPECT_EQ(s.Capacity(), 16384u);
    s.WriteLine(u"");
    EXPECT_EQ(s.Length(), 2);
    // With the two bytes of the line end this makes exactly 16384, so the buffer is full but must
    // not have grown yet.
    s.WriteBytes(std::string(16382, 'x'));
    EXPECT_EQ(s.Capacity(), 16384u);
    s.WriteText(u"\u20AC");  // one byte in code page 1252: 16,385 bytes in all
    EXPECT_EQ(s.Length(), 16385);
    EXPECT_EQ(s.Capacity(), 32768u);  // 2 x 16384 beats 16385 x 1.5
    ASSERT_EQ(s.GetBytes(bytes), 16385);
    EXPECT_EQ(bytes.size(), 16385u);
    EXPECT_EQ(bytes.back(), 0x80);
    EXPECT_EQ(bytes[0], '\r');
}

TEST(PDFStreamWriterTest, FileStreamCountsFromOneAndPutsTheOldFileInTheTrash) {
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    std::string path = TestTempPath("stream-old.pdf");
    pdftest::WriteAll(path, "old contents");
    PDFStreamWriter s;
    ASSERT_TRUE(s.Create(FromUtf8(path)));
    EXPECT_EQ(s.CodePage(), 1252);
    // The length starts at 1 for a file, so after 17 bytes it reads 18 while the file on disk
    // holds 17.
    EXPECT_EQ(s.Length(), 1);
    // Nothing reaches the target before the stream is closed.
    EXPECT_EQ(ReadAll(path), "old contents");
    s.WriteBytes(std::string_view("%PDF-1.3\r\n%\xB5\xB5\xB5\xB5\r\n", 17));
    EXPECT_EQ(s.Length(), 18);
    ASSERT_TRUE(s.CloseStream());
    EXPECT_FALSE(s.CloseStream());
    EXPECT_EQ(ReadAll(path).size(), 17u);
    // Replacing an existing file asks the user nothing, because the old one can be found in the
    // trash.
    EXPECT_TRUE(prompts.Prompts().empty());
    std::string trash = pdftest::TrashFolder();
    EXPECT_EQ(ReadAll(trash + "/files/stream-old.pdf"), "old contents");
    EXPECT_TRUE(std::filesystem::exists(trash + "/info/stream-old.pdf.trashinfo"));
    // No temporary file stays beside the target.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TestTempFolder()))
        files += entry.path().filename().string().find("stream-old") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST(PDFStreamWriterTest, RefusedPathsShowTheirMessages) {
    struct Case {
        std::u16string path;
        std::u16string message;
    };
    std::u16string folder = FromUtf8(TestTempFolder());
    std::u16string missing = FromUtf8(TestTempPath("no-such-folder/x.pdf"));
    const Case cases[] = {
        {u"relative.pdf", u"Cannot overwrite relative.pdf"},
        {folder, u"Cannot overwrite " + folder},
        {missing, u"Error #53 creating file " + missing + u"\r\nNo such file or directory"},
    };
    // Each case gets its own prompts, so one message per refused path can be counted. The answer
    // is queued first because Create shows the box before it returns.
    for (const auto& c : cases) {
        ScriptedPrompts prompts;
        ScopedUserPrompts scoped(prompts);
        prompts.Answer(MsgBoxResult::vbOK);
        PDFStreamWriter s;
        EXPECT_FALSE(s.Create(c.path));
        ASSERT_EQ(prompts.Prompts().size(), 1u);
        EXPECT_EQ(prompts.Requests().size(), 1u);
        EXPECT_EQ(prompts.Prompts()[0],
                  Prompt::Message(u"", c.message, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly));
    }
}

TEST(PDFStreamWriterTest, AFailedWriteKeepsTheOldFileAndIsReported) {
    ScriptedPrompts prompts;
    ScopedUserPrompts scoped(prompts);
    std::string path = TestTempPath("stream-full.pdf");
    pdftest::WriteAll(path, "previous report");
    PDFStreamWriter s;
    ASSERT_TRUE(s.Create(FromUtf8(path)));
    s.WriteLine(u"%PDF-1.3");
    // The failure is set after Create and a first write have gone through, so it is CloseStream
    // that has to report it.
    s.FailWritesWith(ENOSPC);
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(s.CloseStream());
    EXPECT_EQ(ReadAll(path), "previous report");
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    // A result of 0 from rfind means the text starts with "Error #". The number itself is left
    // open.
    EXPECT_EQ(prompts.Prompts()[0].text.rfind(u"Error #", 0), 0u);
    EXPECT_NE(prompts.Prompts()[0].text.find(u" creating file " + FromUtf8(path) + u"\r\n"),
              std::u16string::npos);
    int files = 0;
    // Only the target may carry this name, so a temporary file left by the failed write would
    // raise the count to 2.
    for (const auto& entry : std::filesystem::directory_iterator(TestTempFolder()))
        files += entry.path().filename().string().find("stream-full") != std::string::npos ? 1 : 0;
    EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace codrovan
