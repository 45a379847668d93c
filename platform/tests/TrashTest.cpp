#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Trash.h"
#include "platform/tests/Unprivileged.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// When the running test began; a recorded deletion time lies between it and now.
std::time_t testStart = 0;

std::string MakeTempFolder(const std::string& under) {
    std::string pattern = under + "/trash-test-XXXXXX";
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& content) {
    std::ofstream(path, std::ios::binary) << content;
}

class TrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testStart = std::time(nullptr);
        const char* tmp = std::getenv("TMPDIR");
        root_ = MakeTempFolder(tmp && *tmp ? tmp : "/tmp");
        ASSERT_FALSE(root_.empty());
        const char* old = std::getenv("XDG_DATA_HOME");
        hadDataHome_ = old != nullptr;
        if (old) oldDataHome_ = old;
        // The Trash folder does not exist yet: trashing must create it.
        ::setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
        fs::create_directories(root_ + "/work dir");
    }
    void TearDown() override {
        if (hadDataHome_)
            ::setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
        else
            ::unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    std::string TrashFolder() const { return root_ + "/data/Trash"; }

    std::string root_;
    bool hadDataHome_ = false;
    std::string oldDataHome_;
};

// Checks the .trashinfo of a trashed file: its group, the encoded original path and a deletion
// time (local time, to the second) between the start of the test and now.
void ExpectTrashInfo(const std::string& infoPath, const std::string& encodedPath) {
    const std::string info = ReadFile(infoPath);
    const std::string head = "[Trash Info]\nPath=";
    const std::string dateKey = "\nDeletionDate=";
    ASSERT_EQ(info.compare(0, head.size(), head), 0) << info;
    const size_t pathEnd = info.find('\n', head.size());
    ASSERT_NE(pathEnd, std::string::npos) << info;
    EXPECT_EQ(info.substr(head.size(), pathEnd - head.size()), encodedPath);
    ASSERT_EQ(info.compare(pathEnd, dateKey.size(), dateKey), 0) << info;
    const std::string date = info.substr(pathEnd + dateKey.size());
    ASSERT_EQ(date.size(), 20u) << info;  // "2024-05-01T12:34:56" and the line break
    ASSERT_EQ(date.back(), '\n');
    std::tm when{};
    const char* end = ::strptime(date.c_str(), "%Y-%m-%dT%H:%M:%S", &when);
    ASSERT_TRUE(end && *end == '\n') << date;
    when.tm_isdst = -1;
    const std::time_t deleted = std::mktime(&when);
    EXPECT_GE(deleted, testStart) << date;
    EXPECT_LE(deleted, std::time(nullptr)) << date;
}

TEST_F(TrashTest, TrashedFileAppearsInTrashWithItsInfo) {
    std::string path = root_ + "/work dir/Größe 100%.txt";
    WriteFile(path, "content\r\n");
    ASSERT_TRUE(Trash::MoveToTrash(path));
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/Größe 100%.txt"), "content\r\n");
    ExpectTrashInfo(TrashFolder() + "/info/Größe 100%.txt.trashinfo",
                    Trash::EncodeTrashPath(root_) + "/work%20dir/Gr%C3%B6%C3%9Fe%20100%25.txt");
    struct stat st;
    ASSERT_EQ(::stat(TrashFolder().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(TrashTest, NameClashesGetANumber) {
    fs::create_directories(root_ + "/a");
    fs::create_directories(root_ + "/b");
    fs::create_directories(root_ + "/c");
    WriteFile(root_ + "/a/report.txt", "first");
    WriteFile(root_ + "/b/report.txt", "second");
    WriteFile(root_ + "/c/report.txt", "third");
    ASSERT_TRUE(Trash::MoveToTrash(root_ + "/a/report.txt"));
    ASSERT_TRUE(Trash::MoveToTrash(root_ + "/b/report.txt"));
    ASSERT_TRUE(Trash::MoveToTrash(root_ + "/c/report.txt"));
    std::string encodedRoot = Trash::EncodeTrashPath(root_);
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/report.txt"), "first");
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/report.2.txt"), "second");
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/report.3.txt"), "third");
    ExpectTrashInfo(TrashFolder() + "/info/report.txt.trashinfo", encodedRoot + "/a/report.txt");
    ExpectTrashInfo(TrashFolder() + "/info/report.2.txt.trashinfo", encodedRoot + "/b/report.txt");
    ExpectTrashInfo(TrashFolder() + "/info/report.3.txt.trashinfo", encodedRoot + "/c/report.txt");
}

TEST_F(TrashTest, AFileLeftInTheTrashWithoutInfoIsNotOverwritten) {
    fs::create_directories(TrashFolder() + "/files");
    WriteFile(TrashFolder() + "/files/notes", "orphan");
    WriteFile(root_ + "/notes", "new");
    ASSERT_TRUE(Trash::MoveToTrash(root_ + "/notes"));
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/notes"), "orphan");
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/notes.2"), "new");
    EXPECT_FALSE(fs::exists(TrashFolder() + "/info/notes.trashinfo"));
    EXPECT_TRUE(fs::exists(TrashFolder() + "/info/notes.2.trashinfo"));
}

TEST_F(TrashTest, FoldersAndLinksGoWhole) {
    fs::create_directories(root_ + "/tree/sub");
    WriteFile(root_ + "/tree/sub/x.bas", "x");
    fs::create_symlink(root_ + "/tree/sub/x.bas", root_ + "/link");
    ASSERT_TRUE(Trash::MoveToTrash(root_ + "/link"));
    EXPECT_TRUE(fs::is_symlink(TrashFolder() + "/files/link"));
    EXPECT_TRUE(fs::exists(root_ + "/tree/sub/x.bas"));  // the link went, not its target
    ASSERT_TRUE(Trash::MoveToTrash(root_ + "/tree/"));
    EXPECT_FALSE(fs::exists(root_ + "/tree"));
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/tree/sub/x.bas"), "x");
    ExpectTrashInfo(TrashFolder() + "/info/tree.trashinfo", Trash::EncodeTrashPath(root_) + "/tree");
}

TEST_F(TrashTest, OriginalPathIsRecordedResolved) {
    fs::create_directories(root_ + "/p/q");
    WriteFile(root_ + "/p/file.frm", "f");
    ASSERT_TRUE(Trash::MoveToTrash(root_ + "/p/q/../file.frm"));
    ExpectTrashInfo(TrashFolder() + "/info/file.frm.trashinfo",
                    Trash::EncodeTrashPath(root_) + "/p/file.frm");
}

TEST_F(TrashTest, RefusesWhatItCannotTrash) {
    fs::create_directories(TrashFolder() + "/files");
    fs::create_directories(TrashFolder() + "/info");
    WriteFile(root_ + "/kept.txt", "k");
    std::string relative = fs::relative(root_ + "/kept.txt", fs::current_path()).string();
    for (const std::string& path :
         {std::string(), relative, std::string("kept.txt"), root_ + "/missing.txt",
          root_ + "/missing/kept.txt", std::string("/"), root_ + "/.", root_ + "/.."}) {
        EXPECT_FALSE(Trash::MoveToTrash(path)) << path;
    }
    EXPECT_TRUE(fs::exists(root_ + "/kept.txt"));
    EXPECT_TRUE(fs::is_empty(TrashFolder() + "/files")) << "nothing may be left in the Trash";
    EXPECT_TRUE(fs::is_empty(TrashFolder() + "/info"));
    // The Trash itself, something in it, and a folder holding it stay where they are.
    WriteFile(TrashFolder() + "/files/inside", "i");
    EXPECT_FALSE(Trash::MoveToTrash(TrashFolder()));
    EXPECT_FALSE(Trash::MoveToTrash(TrashFolder() + "/files/inside"));
    EXPECT_FALSE(Trash::MoveToTrash(root_ + "/data"));
    EXPECT_TRUE(fs::exists(TrashFolder() + "/files/inside"));
}

TEST_F(TrashTest, FailedMoveLeavesFileAndNoInfo) {
    testing::Unprivileged unprivileged;
    ASSERT_TRUE(unprivileged.Active());
    fs::create_directories(root_ + "/locked");
    WriteFile(root_ + "/locked/file.txt", "l");
    ::chmod((root_ + "/locked").c_str(), 0500);
    EXPECT_FALSE(Trash::MoveToTrash(root_ + "/locked/file.txt"));
    ::chmod((root_ + "/locked").c_str(), 0700);
    EXPECT_TRUE(fs::exists(root_ + "/locked/file.txt"));
    EXPECT_TRUE(fs::is_empty(TrashFolder() + "/info"));
}

TEST_F(TrashTest, FileOnAnotherFileSystemIsCopiedThenRemoved) {
    struct stat here, shm;
    if (::stat(root_.c_str(), &here) != 0 || ::stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev ||
        ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second writable file system";
    std::string other = MakeTempFolder("/dev/shm");
    ASSERT_FALSE(other.empty());
    fs::create_directories(other + "/folder/sub");
    WriteFile(other + "/folder/sub/deep.txt", "deep");
    std::string big(3 << 20, 'b');  // more than one copy buffer
    WriteFile(other + "/big.bin", big);
    ::chmod((other + "/big.bin").c_str(), 0640);
    EXPECT_TRUE(Trash::MoveToTrash(other + "/big.bin"));
    EXPECT_TRUE(Trash::MoveToTrash(other + "/folder"));
    EXPECT_FALSE(fs::exists(other + "/big.bin"));
    EXPECT_FALSE(fs::exists(other + "/folder"));
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/big.bin"), big);
    EXPECT_EQ(fs::status(TrashFolder() + "/files/big.bin").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ReadFile(TrashFolder() + "/files/folder/sub/deep.txt"), "deep");
    ExpectTrashInfo(TrashFolder() + "/info/big.bin.trashinfo", Trash::EncodeTrashPath(other) + "/big.bin");
    std::error_code ignored;
    fs::remove_all(other, ignored);
}

TEST(TrashPath, EncodesEverythingButUnreservedCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/u/a.txt", "/home/u/a.txt"}, {"/a b/c", "/a%20b/c"},
        {"/x%y#z?w", "/x%25y%23z%3Fw"},     {"/ä", "/%C3%A4"},
        {"/A-Z_a~z.0", "/A-Z_a~z.0"},       {"/\n;&+", "/%0A%3B%26%2B"},
    };
    for (const auto& [path, encoded] : cases) EXPECT_EQ(Trash::EncodeTrashPath(path), encoded) << path;
}

TEST(TrashFolder, FollowsXdgDataHomeElseHome) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    std::string savedData = oldData ? oldData : "";
    const char* oldHome = std::getenv("HOME");
    std::string savedHome = oldHome ? oldHome : "";
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(Trash::Folder(), "/x/data/Trash");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored, as the base directory rules say
    ::setenv("HOME", "/home/someone", 1);
    EXPECT_EQ(Trash::Folder(), "/home/someone/.local/share/Trash");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(Trash::Folder(), "/home/someone/.local/share/Trash");
    if (oldData) ::setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    if (oldHome)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
}

}  // namespace
}  // namespace codrovan
