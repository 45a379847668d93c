/*
 * Checks that text is saved in the requested code page, with a byte order mark for the Unicode
 * ones, and that a save that cannot be done returns false. A file already at the target is moved
 * to the Trash before the new one takes its name and its mode. Successful saves are compared byte
 * by byte and also read back through ExtFileread.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "testsupport/ScratchDir.h"
#include "vbruntime/ExtFileread.h"
#include "vbruntime/ExtFilesave.h"

namespace codrovan {
namespace {

TEST(ExtFilesave, WritesTheCodePagesWithTheirMarks) {
    testing::ScratchDir dir;
    const std::u16string text = u"A\u20ac\r\n";
    // Code page 0 writes the same bytes as 1252 here. The euro sign shows the differences: 80 in
    // 1252, 88 in 1251, E2 82 AC in UTF-8, and AC 20 or 20 AC in the two UTF-16 orders. The line
    // break is written as it stands.
    const std::pair<int, std::string> cases[] = {
        {0, "A\x80\r\n"},
        {1252, "A\x80\r\n"},
        {65001,
         "\xEF\xBB\xBF"
         "A\xE2\x82\xAC\r\n"},
        {1200, std::string("\xFF\xFE"
                           "A\0\xAC\x20\r\0\n\0",
                           10)},
        {1201, std::string("\xFE\xFF\0A\x20\xAC\0\r\0\n", 10)},
        {1251, "A\x88\r\n"},
    };
    for (const auto& [codePage, bytes] : cases) {
        std::string name = std::string("out").append(std::to_string(codePage)).append(".txt");
        ASSERT_TRUE(ExtFilesave::SaveTextFile(dir.U16(name), text, codePage)) << codePage;
        EXPECT_EQ(dir.Read(name), bytes) << codePage;
        int encoding = -1;
        // The same code page is passed for reading because files without a mark cannot tell their
        // encoding.
        EXPECT_EQ(ExtFileread::ReadTextFile(dir.U16(name), 0, codePage, encoding), text) << codePage;
    }
}

TEST(ExtFilesave, RefusesUtf32AndFailures) {
    testing::ScratchDir dir;
    EXPECT_FALSE(ExtFilesave::SaveTextFile(dir.U16("a.txt"), u"x", 12000));
    EXPECT_FALSE(ExtFilesave::SaveTextFile(dir.U16("a.txt"), u"x", 12001));
    // An unknown code page is refused just like the two UTF-32 ones.
    EXPECT_FALSE(ExtFilesave::SaveTextFile(dir.U16("a.txt"), u"x", 4711));
    // Missing folders are not created on the way; the save fails.
    EXPECT_FALSE(ExtFilesave::SaveTextFile(dir.U16("no/such/folder/a.txt"), u"x", 0));
    EXPECT_FALSE(ExtFilesave::SaveTextFile(u"Z:\\a.txt", u"x", 0));
    EXPECT_FALSE(ExtFilesave::SaveTextFile(dir.U16Path(), u"x", 0));  // a folder
    // Empty text still makes a file, and that file still gets its mark.
    EXPECT_TRUE(ExtFilesave::SaveTextFile(dir.U16("empty.txt"), u"", 65001));
    EXPECT_EQ(dir.Read("empty.txt"), "\xEF\xBB\xBF");
}

TEST(ExtFilesave, AnExistingFileGoesToTheTrashFirst) {
    testing::ScratchDir dir;
    // The Trash lives below XDG_DATA_HOME, so pointing that at the scratch folder keeps the user's
    // own Trash out of the test and lets the checks find the moved file.
    const char* saved = std::getenv("XDG_DATA_HOME");
    std::string savedValue = saved ? saved : "";
    ::setenv("XDG_DATA_HOME", dir.Native("data").c_str(), 1);
    dir.Write("b.txt", "old contents");
    // The saved file keeps the mode of the one it replaced, though that is in the Trash by then.
    ASSERT_EQ(::chmod(dir.Native("b.txt").c_str(), 0640), 0);
    EXPECT_TRUE(ExtFilesave::SaveTextFile(dir.U16("b.txt"), u"new", 0));
    EXPECT_EQ(dir.Read("b.txt"), "new");
    struct stat st {};
    ASSERT_EQ(::stat(dir.Native("b.txt").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also holds, leaving the permissions to
    // compare.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // A trashed file has two parts: the contents below files, and a record of the same name below
    // info.
    EXPECT_EQ(dir.Read("data/Trash/files/b.txt"), "old contents");
    EXPECT_TRUE(std::filesystem::exists(dir.Native("data/Trash/info/b.txt.trashinfo")));
    if (saved) {
        ::setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace codrovan
