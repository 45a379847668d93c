/*
 * Checks that temporary files live in a folder closed to other users, that creating one never
 * reuses an existing name, and that deletion is limited to files this program created. The tests
 * share the process's one private folder, so each removes the files it adds.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/TempFiles.h"

namespace codrovan {
namespace {

TEST(TempFiles, PrivateFolderIsOnlyOurs) {
    std::string folder = TempFiles::PrivateFolder();
    struct stat st;
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, ::getuid());
    // A looser mode is tightened again.
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    EXPECT_EQ(TempFiles::PrivateFolder(), folder);
    ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(TempFiles, CreatesExclusivelyAndDeletesOnlyOwnFiles) {
    int fd = -1;
    std::string path = TempFiles::CreateTempFile("t-", ".tmp", &fd);
    ASSERT_GE(fd, 0);
    ::close(fd);
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // rfind with start position 0 can match only at the beginning, so this tests the prefix.
    EXPECT_EQ(path.rfind(TempFiles::PrivateFolder() + "/t-", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
    // The same name cannot be created twice.
    EXPECT_EQ(TempFiles::CreateExclusive(path), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_TRUE(TempFiles::IsOwnFile(path));
    EXPECT_TRUE(TempFiles::RemoveOwnFile(path));
    EXPECT_FALSE(std::filesystem::exists(path));

    // A file someone else put there is never deleted.
    std::string foreign = TempFiles::PrivateFolder() + "/foreign.txt";
    // It lies in our own folder, so the place alone must not make a file ours.
    std::ofstream(foreign) << "x";
    EXPECT_FALSE(TempFiles::RemoveOwnFile(foreign));
    EXPECT_TRUE(std::filesystem::exists(foreign));
    std::filesystem::remove(foreign);

    // Nor is a file that replaced ours under the same name.
    std::string replaced = TempFiles::CreateTempFile("r-", ".tmp");
    std::ofstream(replaced + ".new") << "other";
    // The rename puts a different file under the recorded name, so comparing names is not enough
    // to decide.
    std::filesystem::rename(replaced + ".new", replaced);
    EXPECT_FALSE(TempFiles::RemoveOwnFile(replaced));
    EXPECT_TRUE(std::filesystem::exists(replaced));
    std::filesystem::remove(replaced);
}

TEST(TempFiles, CreateExclusiveRefusesPlantedLinks) {
    std::string folder = TempFiles::PrivateFolder();
    std::string target = folder + "/target.txt";
    std::string link = folder + "/link.txt";
    // symlink fails on an existing name, so a link left by an aborted run must go first.
    std::filesystem::remove(link);
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
    EXPECT_EQ(TempFiles::CreateExclusive(link), -1);
    // The link points to nothing; an open that followed it would have created the target.
    EXPECT_FALSE(std::filesystem::exists(target));
    std::filesystem::remove(link);
}

}  // namespace
}  // namespace codrovan
