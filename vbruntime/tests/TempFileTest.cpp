/*
 * Checks that temporary file names come with a new, empty file behind them and that only such
 * files can be removed again. GetTempFilename creates the file in the folder given by
 * GetTempDirectory, and RemoveTempFile accepts a path that came from there. A file put into the
 * same folder by other means is refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Utf.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

TEST(TempFile, NamesAreNewFilesInThePrivateFolder) {
    const std::u16string folder = TempFile::GetTempDirectory();
    ASSERT_FALSE(folder.empty());
    // The folder ends with its separator, so a name can be appended directly, as the second test
    // does.
    EXPECT_EQ(folder.back(), u'/');
    std::u16string a = TempFile::GetTempFilename(u"tmp", u"dazavaz-r-");
    std::u16string b = TempFile::GetTempFilename(u"tmp", u"dazavaz-r-");
    EXPECT_NE(a, b);
    for (const auto& path : {a, b}) {
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // path begins with the folder and the prefix.
        EXPECT_EQ(path.rfind(folder + u"dazavaz-r-", 0), 0u);
        EXPECT_EQ(Filename::GetExtension(path), u"tmp");
        // The prefix has 10 characters; what follows it in the base name is the generated part.
        std::u16string digits = Filename::GetBaseName(path).substr(10);
        EXPECT_FALSE(digits.empty());
        EXPECT_EQ(digits.find_first_not_of(u"0123456789abcdefghijklmnopqrstuvwxyz-+"), std::u16string::npos);
        // Created exclusively and empty, so nobody could plant it before us.
        EXPECT_TRUE(Filename::FileExists(path));
        EXPECT_EQ(std::filesystem::file_size(ToUtf8(path)), 0u);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // before the file is removed. Removal must work for a filled file too.
    std::ofstream(ToUtf8(a)) << "report";
    EXPECT_TRUE(TempFile::RemoveTempFile(a));
    EXPECT_TRUE(TempFile::RemoveTempFile(b));
    EXPECT_FALSE(Filename::FileExists(a));
    // The file is already gone, so a second removal reports false.
    EXPECT_FALSE(TempFile::RemoveTempFile(a));
}

TEST(TempFile, RemovesOnlyItsOwnFiles) {
    std::string other = ToUtf8(TempFile::GetTempDirectory()) + "someone-else.tmp";
    std::ofstream(other) << "x";
    EXPECT_FALSE(TempFile::RemoveTempFile(FromUtf8(other)));
    EXPECT_TRUE(std::filesystem::exists(other));
    // RemoveTempFile has left the file in place, so the test deletes it itself.
    std::filesystem::remove(other);
}

}  // namespace
}  // namespace codrovan
