/*
 * Exercises the logic behind the folder dialog on real folders under the test temp path, without
 * any widgets. A test builds a folder, feeds a path to the logic as typed, listed or preselected,
 * then reads back the control states, the name and the accepted flag. Message boxes are replaced
 * by scripted answers, which must be queued before the call that prompts. File calls that are hard
 * to make fail on a real disk are swapped through SelectFolderCalls.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Trash.h"
#include "platform/Utf.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/SelectFolderLogic.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// A fresh folder holding the given entries (a trailing "/" makes a subfolder).
std::u16string MakeFolder(const std::string& name, const std::vector<std::string>& entries) {
    // Whatever an earlier run left under this name is removed first, since the tests depend on the
    // exact contents. The folder must exist before the loop, because ofstream creates no parent
    // folders.
    const fs::path folder = testing::TestTempPath(name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const std::string& entry : entries) {
        // back() needs a non-empty entry, so the lists must not hold an empty string.
        if (entry.back() == '/')
            fs::create_directories(folder / entry);
        else
            std::ofstream(folder / entry) << "x";
    }
    return FromUtf8(folder.string());
}

TEST(SelectFolderLogicTest, UpdateControlsRowByRow) {
    struct Row {
        const char* name;
        std::vector<std::string> entries;
        bool requireEmpty;
        SelectFolderControls expected;
    };
    //                 red    select warn   text                     delete create view
    const Row rows[] = {
        {"any", {"a.txt", "sub/"}, false, {false, true, false, u"", false, false, true}},
        {"empty", {}, true, {false, true, false, u"", false, false, true}},
        {"subs", {"sub/"}, true, {false, false, true, u"Directory has subdirs", false, false, true}},
        {"files", {"a.txt"}, true, {false, false, true, u"Directory not empty", true, false, true}},
        {"dotfile", {".x"}, true, {false, false, true, u"Directory not empty", true, false, true}},
        {"both", {"a.txt", "sub/"}, true, {false, false, true, u"Directory has subdirs", false, false, true}},
    };
    // A new logic object per row keeps one folder's state out of the next. The rows show that
    // subfolders outrank files: "both" gets the subdirs text and no delete, as "subs" does, while
    // a folder with files alone offers delete. Without requireEmpty the contents do not matter.
    for (const Row& row : rows) {
        SelectFolderLogic logic(row.requireEmpty, false);
        logic.NameEdited(MakeFolder(row.name, row.entries));
        EXPECT_EQ(logic.Controls(), row.expected) << row.name;
    }
    SelectFolderLogic logic(true, false);
    // The parent exists and only the last part is missing, so the name is red but Create is
    // offered.
    logic.NameEdited(MakeFolder("present", {}) + u"/missing");
    EXPECT_EQ(logic.Controls(), (SelectFolderControls{true, false, false, u"", false, true, false}));
    // Typed relative: red, and neither "&Create", "&View" nor "&Select".
    logic.NameEdited(u"relative/folder");
    EXPECT_EQ(logic.Controls(), (SelectFolderControls{true, false, false, u"", false, false, false}));
}

TEST(SelectFolderLogicTest, AMissingDefaultOpensAtItsNearestAncestor) {
    const std::u16string parent = MakeFolder("ancestor", {"inner/"});
    // Two levels, "new" and "deeper", do not exist yet, so the nearest folder that can be listed
    // is "inner". ListFolder gives it without a closing slash, Name with one.
    const std::u16string wanted = parent + u"/inner/new/deeper";
    SelectFolderLogic logic(false, true);
    logic.ShowFolder(wanted);
    EXPECT_EQ(logic.ListFolder(), parent + u"/inner");
    EXPECT_EQ(logic.Name(), parent + u"/inner/");
    // SuggestNewDirectory: the default stays proposed, in red, for "&Create".
    logic.SetNameOnly(wanted);
    EXPECT_TRUE(logic.Controls().nameRed);
    EXPECT_TRUE(logic.Controls().createEnabled);
    // One call makes both missing levels, and the controls then follow the disk: the name is no
    // longer red.
    logic.Create();
    EXPECT_TRUE(fs::is_directory(ToUtf8(wanted)));
    EXPECT_FALSE(logic.Controls().nameRed);
}

TEST(SelectFolderLogicTest, AFolderChosenInTheListEndsInASlash) {
    const std::u16string folder = MakeFolder("listed", {"child/"});
    SelectFolderLogic logic(false, false);
    logic.ShowFolder(folder);
    std::u16string child;
    for (const FolderListEntry& entry : logic.ListEntries())
        if (entry.index == 0) child = entry.path;
    // If no entry has index 0, child stays empty and the test stops here instead of moving to an
    // empty path.
    ASSERT_EQ(child, folder + u"/child");
    logic.ListMoved(child);
    EXPECT_EQ(logic.Name(), folder + u"/child/");
    // Select takes the name with its closing slash, and without requireEmpty there is nothing to
    // refuse.
    EXPECT_TRUE(logic.Select());
    EXPECT_TRUE(logic.Accepted());
}

TEST(SelectFolderLogicTest, DeleteAllFilesTrashesEveryFileAndKeepsSubfolders) {
    ScriptedPrompts prompts;
    const std::u16string folder = MakeFolder("occupied", {"a.txt", "README", ".hidden", "sub/"});
    SelectFolderLogic logic(true, false);
    logic.NameEdited(folder);
    prompts.Answer(MsgBoxResult::vbYes);
    logic.DeleteAllFiles();
    // The count of 3 takes in the hidden file and the one without an extension, but not the
    // subfolder. The second button is the default, so a stray Enter answers No.
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Delete all files?\r\n" + folder + u"/*\r\n3 files",
                                           MsgBoxIcon::vbCritical, MsgBoxButtons::vbYesNo,
                                           MsgBoxDefaultButton::vbDefaultButton2)});
    const std::string native = ToUtf8(folder);
    std::vector<std::string> left;
    // Only names are compared; the surviving "sub" shows that deletion stays on the top level.
    for (const auto& entry : fs::directory_iterator(native)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"sub"});
    // A freedesktop trash keeps an info file per trashed item, so its presence shows that the file
    // was moved there and not erased.
    for (const char* name : {"a.txt", "README", ".hidden"})
        EXPECT_TRUE(fs::exists(Trash::Folder() + "/info/" + name + ".trashinfo")) << name;
    // The state is worked out again after the deletion. With the files gone, the remaining
    // subfolder still blocks the selection, now with the other text.
    EXPECT_EQ(logic.Controls().warnText, u"Directory has subdirs");
}

TEST(SelectFolderLogicTest, SelectRefusesWhatTheCallerCannotTake) {
    ScriptedPrompts prompts;
    const std::u16string files = MakeFolder("refused-files", {"a.txt"});
    const std::u16string subs = MakeFolder("refused-subs", {"sub/"});
    SelectFolderLogic logic(true, false);
    // Each of the three refusals below shows one message box, so three answers are queued.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(logic.AcceptFolder(files + u"/gone"));
    EXPECT_FALSE(logic.AcceptFolder(files));
    EXPECT_FALSE(logic.AcceptFolder(subs));
    const auto warn = [](std::u16string text) {
        return Prompt::Message(u"Codrovan", std::move(text), MsgBoxIcon::vbExclamation,
                               MsgBoxButtons::vbOKOnly);
    };
    prompts.ExpectPrompts({warn(files + u"/gone is not a directory."), warn(u"Directory not empty."),
                           warn(u"Directory " + subs + u" has sub-directories.")});
    // None of the refusals may leave the logic marked as accepted.
    EXPECT_FALSE(logic.Accepted());
}

TEST(SelectFolderLogicTest, TestWritableThroughInjectedFileCalls) {
    ScriptedPrompts prompts;
    // The first name the write test would use is already taken, which forces it on to a numbered
    // one.
    const std::u16string folder = MakeFolder("writable", {"$test.tmp"});
    std::vector<std::u16string> created;
    SelectFolderCalls calls = SelectFolderCalls::Real();
    // Captured by reference below, so assigning 70 later changes what the same fake returns on the
    // second call. The two values lead to different messages: 75 gives the plain text, 70 adds the
    // error text on a line of its own.
    int error = 75;
    // Records the path and reports a failure without touching the disk; the other calls stay real.
    calls.createFile = [&](const std::u16string& path, const std::string& content) {
        created.push_back(path);
        EXPECT_EQ(content, "Codrovan write test, you can delete this file.\r\n");
        return std::pair<int, std::u16string>(error, error ? u"Permission denied" : u"");
    };
    SelectFolderLogic logic(false, true, calls);
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(logic.TestWritable(folder));
    error = 70;
    EXPECT_FALSE(logic.TestWritable(folder));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Cannot write to directory\r\n" + folder, MsgBoxIcon::vbExclamation,
                         MsgBoxButtons::vbOKOnly),
         Prompt::Message(u"Codrovan", u"Cannot write to directory\r\n" + folder + u"\r\nPermission denied",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The plain name is taken, so the numbered one is tried.
    EXPECT_EQ(created.front(), folder + u"/$test2.tmp");

    // The real calls: the test file is gone again afterwards.
    SelectFolderLogic real(false, true);
    EXPECT_TRUE(real.TestWritable(folder));
    EXPECT_FALSE(fs::exists(ToUtf8(folder) + "/$test2.tmp"));
    // The user's own file of that name must survive the test write.
    EXPECT_TRUE(fs::exists(ToUtf8(folder) + "/$test.tmp"));
}

TEST(SelectFolderLogicTest, DrivesAreMountPointsAndAFailingOneIsRefused) {
    // Laid out like the Linux mount table, where a space in a path is written as the octal escape
    // \040. The proc line has no device behind it and must not turn up as a drive.
    const std::string table =
        "/dev/sda1 / ext4 rw 0 0\n"
        "proc /proc proc rw 0 0\n"
        "/dev/sdb1 /media/My\\040Disk vfat rw 0 0\n"
        "/dev/sr0 /media/cdrom iso9660 ro 0 0\n";
    EXPECT_EQ(SelectFolderLogic::ParseMounts(table),
              (std::vector<std::u16string>{u"/", u"/media/My Disk", u"/media/cdrom"}));
    ScriptedPrompts prompts;
    SelectFolderCalls calls = SelectFolderCalls::Real();
    calls.mountPoints = [&] { return SelectFolderLogic::ParseMounts(table); };
    // Every folder fails to open as if the drive were empty, whichever path is asked for.
    calls.openFolder = [](const std::u16string&) { return ENOMEDIUM; };
    SelectFolderLogic logic(false, false, calls);
    // Both "/" and "/media/My Disk" lead to this path; the more specific mount point has to win.
    EXPECT_EQ(logic.DriveOf(u"/media/My Disk/x"), u"/media/My Disk");
    const std::u16string before = logic.ListFolder();
    prompts.Answer(MsgBoxResult::vbOK);
    logic.DriveChanged(u"/media/cdrom");
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"/media/cdrom No medium found",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(logic.ListFolder(), before);
    // After the refusal the drive goes back to the one that holds the unchanged folder, so the
    // drive and the list do not disagree.
    EXPECT_EQ(logic.Drive(), logic.DriveOf(before));
}

}  // namespace
}  // namespace codrovan
