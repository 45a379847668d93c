/*
 * Checks that a save replaces a file as a whole or leaves the old one as it was, and that a copy
 * of a file follows the same rule. A save runs through Open, Write and Commit, where Commit
 * renames the finished text into place; SaveFileAtomically does this in one call. The functions
 * answer 0 or an error number instead of throwing. After a save the tests compare the bytes and
 * count the folder's entries, so that a temporary file left behind is noticed.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileSave.h"
#include "platform/tests/Unprivileged.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type that
// st_mode also carries.
mode_t Mode(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

// Nothing of a save is left beside the file it saved.
size_t Entries(const std::string& folder) {
    // The iterator leaves out . and .. but does visit hidden files, so a leftover whose name
    // starts with a dot is counted too.
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// It has the signature of rename, so Commit can call it in rename's place. It must set errno as
// rename does, because Commit's answer is taken from there.
int FailingRename(const char*, const char*) {
    errno = EIO;
    return -1;
}

TEST(AtomicSave, ReplacesAFileWholeAndKeepsItsMode) {
    testing::ScratchDir dir;
    const std::string file = dir.Native("report.txt");
    dir.Write("report.txt", "old text\n");
    // A new file would get 0644 under the usual umask, so 0640 afterwards can only come from the
    // file that was replaced.
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    EXPECT_EQ(SaveFileAtomically(file, "new text\n"), 0);
    EXPECT_EQ(Bytes(file), "new text\n");
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST(AtomicSave, NewFileGetsTheGivenModeLessTheUmask) {
    testing::ScratchDir dir;
    // The umask belongs to the whole process, so it is fixed for the two saves and then put back.
    // The mode 0600 shares no bit with 022 and comes through unchanged.
    const mode_t mask = ::umask(022);
    EXPECT_EQ(SaveFileAtomically(dir.Native("a.txt"), "a"), 0);
    EXPECT_EQ(SaveFileAtomically(dir.Native("b.ini"), "b", 0600), 0);
    ::umask(mask);
    EXPECT_EQ(Mode(dir.Native("a.txt")), 0644u);
    EXPECT_EQ(Mode(dir.Native("b.ini")), 0600u);
}

TEST(AtomicSave, FailingRenameLeavesTheOldFile) {
    testing::ScratchDir dir;
    const std::string file = dir.Native("data.mtx");
    dir.Write("data.mtx", "the old file");
    AtomicSave save(file);
    ASSERT_EQ(save.Open(), 0);
    ASSERT_EQ(save.Write("half of a new"), 0);
    EXPECT_EQ(save.Commit(&FailingRename), EIO);
    EXPECT_EQ(Bytes(file), "the old file");
    // The save object is still alive here, so Commit itself must have removed the temporary file,
    // not the destructor.
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST(AtomicSave, UncommittedSaveLeavesNothing) {
    testing::ScratchDir dir;
    dir.Write("kept.txt", "kept");
    {
        // The inner block ends the save's life without a Commit, which leaves the cleanup to the
        // destructor.
        AtomicSave save(dir.Native("kept.txt"));
        ASSERT_EQ(save.Open(), 0);
        ASSERT_EQ(save.Write("lost"), 0);
    }
    EXPECT_EQ(Bytes(dir.Native("kept.txt")), "kept");
    EXPECT_EQ(Entries(dir.Path()), 1u);
}

TEST(AtomicSave, UnwritableFolderFailsAndKeepsTheFile) {
    // Folder permissions do not stop root, so the test needs this to be active. It is declared
    // before the scratch folder, which is therefore made under it and destroyed before it ends.
    testing::Unprivileged unprivileged;
    ASSERT_TRUE(unprivileged.Active());
    testing::ScratchDir dir;
    dir.Write("locked/file.txt", "as it was");
    const std::string folder = dir.Native("locked");
    // With 0500 the folder can be read and entered but takes no new entry, so the save cannot put
    // its temporary file beside the old one.
    ASSERT_EQ(::chmod(folder.c_str(), 0500), 0);
    EXPECT_EQ(SaveFileAtomically(folder + "/file.txt", "new"), EACCES);
    ::chmod(folder.c_str(), 0700);
    EXPECT_EQ(Bytes(folder + "/file.txt"), "as it was");
    EXPECT_EQ(Entries(folder), 1u);
}

TEST(CopyRegularFile, CopyHasTheSourcesModeAndReplacesTheTarget) {
    testing::ScratchDir dir;
    dir.Write("run.sh", "#!/bin/sh\n");
    dir.Write("old.sh", "older");
    ASSERT_EQ(::chmod(dir.Native("run.sh").c_str(), 0750), 0);
    ASSERT_EQ(::chmod(dir.Native("old.sh").c_str(), 0600), 0);
    // One target does not exist and the other has mode 0600; both must end with the source's 0750.
    for (const char* target : {"new.sh", "old.sh"}) {
        SCOPED_TRACE(target);
        EXPECT_EQ(CopyRegularFile(dir.Native("run.sh"), dir.Native(target)), 0);
        EXPECT_EQ(Bytes(dir.Native(target)), "#!/bin/sh\n");
        EXPECT_EQ(Mode(dir.Native(target)), 0750u);
    }
    EXPECT_EQ(Entries(dir.Path()), 3u);
}

TEST(CopyRegularFile, CopyOntoItselfIsRefusedAndLeavesTheFileWhole) {
    testing::ScratchDir dir;
    dir.Write("Form1.frm", "VERSION 5.00\r\nBegin VB.Form Form1\r\n");
    std::filesystem::create_directory_symlink(dir.Path(), dir.Native("same"));
    // The same name, another spelling of the path, a link to the folder.
    for (const std::string& target :
         {dir.Native("Form1.frm"), dir.Path() + "/./Form1.frm", dir.Native("same/Form1.frm")}) {
        SCOPED_TRACE(target);
        // The three targets are one file under different paths, so comparing the path texts would
        // not be enough to notice it. The file must still have its full text after the refusal.
        EXPECT_EQ(CopyRegularFile(dir.Native("Form1.frm"), target), kCopyOntoItself);
        EXPECT_EQ(Bytes(dir.Native("Form1.frm")), "VERSION 5.00\r\nBegin VB.Form Form1\r\n");
    }
}

TEST(CopyRegularFile, MissingSourceOrFolderSourceFails) {
    testing::ScratchDir dir;
    dir.Write("target.txt", "stays");
    EXPECT_EQ(CopyRegularFile(dir.Native("missing.txt"), dir.Native("target.txt")), ENOENT);
    // A folder can be opened for reading, so it needs a refusal of its own. Both failures must
    // come before the target is touched.
    EXPECT_EQ(CopyRegularFile(dir.Path(), dir.Native("target.txt")), EISDIR);
    EXPECT_EQ(Bytes(dir.Native("target.txt")), "stays");
}

}  // namespace
}  // namespace codrovan
