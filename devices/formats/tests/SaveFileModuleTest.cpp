// Saving whole files: relative paths refused, old files to the Trash, every failure told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "devices/formats/SaveFileModule.h"
#include "devices/formats/tests/TempFolder.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Builds the complete prompt, so icon, buttons and title are compared along with the text.
Prompt Warning(std::u16string text) {
    return Prompt::Message(u"Codrovan", std::move(text), MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}

// An answer must be queued before the call that warns; what the warning said is compared
// afterwards with ExpectPrompts.
class SaveFileModuleTest : public ::testing::Test {
  protected:
    // Queues one OK for the warning expected next.
    void ExpectWarning() { prompts.Answer(MsgBoxResult::vbOK); }

    TempFolder temp;
    ScriptedPrompts prompts;
};

TEST_F(SaveFileModuleTest, RelativePathsAreRefusedAndNothingIsWritten) {
    const std::string cwd = fs::current_path().string();
    // The working folder becomes the empty temporary one, so a file written by relative path would
    // turn up there and fail the is_empty check.
    fs::current_path(temp.Path());
    for (int i = 0; i < 3; ++i) ExpectWarning();
    EXPECT_FALSE(SaveFileModule::SaveTextFile(u"rel.txt", u"x"));
    EXPECT_FALSE(SaveFileModule::SaveBinaryFile(u"rel.bin", "x"));
    EXPECT_FALSE(SaveFileModule::AppendBinaryFile(u"rel.bin", "x"));
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before the temporary folder goes.
    fs::current_path(cwd);
    // The wording differs by method: the text variant has a colon after the name, the two binary
    // ones do not.
    prompts.ExpectPrompts({Warning(u"Error saving to rel.txt:\r\nPath not absolute."),
                           Warning(u"Error saving to rel.bin\r\nPath not absolute."),
                           Warning(u"Error saving to rel.bin\r\nPath not absolute.")});
    EXPECT_TRUE(fs::is_empty(temp.Path()));
}

TEST_F(SaveFileModuleTest, SavingOverAFileLeavesTheOldOneInTheTrash) {
    temp.Write("names.txt", "old");
    // The two umlaut-range letters take one byte each, F6 and DF, while the Omega becomes "?". The
    // expected literal is split because the "e" would otherwise be read as part of the hex escape.
    EXPECT_TRUE(SaveFileModule::SaveTextFile(temp.File("names.txt"), u"Gr\u00F6\u00DFe \u03A9"));
    // ANSI, no line break added; what the code page lacks becomes "?".
    EXPECT_EQ(temp.Read("names.txt"),
              "Gr\xF6\xDF"
              "e ?");
    EXPECT_EQ(temp.Read(TempFolder::Trashed("names.txt")), "old");
    EXPECT_TRUE(fs::exists(temp.Native("data/Trash/info/names.txt.trashinfo")));
    // The length is given because a plain C string would end at the leading zero byte; both bytes
    // must reach the file.
    EXPECT_TRUE(SaveFileModule::SaveBinaryFile(temp.File("names.txt"), std::string("\0\1", 2)));
    EXPECT_EQ(temp.Read("names.txt"), std::string("\0\1", 2));
}

// The first append creates the file and the second extends it. Nothing is replaced, so no Trash
// folder appears.
TEST_F(SaveFileModuleTest, Appending) {
    EXPECT_TRUE(SaveFileModule::AppendBinaryFile(temp.File("log.bin"), "ab"));
    EXPECT_EQ(temp.Read("log.bin"), "ab");
    EXPECT_TRUE(SaveFileModule::AppendBinaryFile(temp.File("log.bin"), "cd"));
    EXPECT_EQ(temp.Read("log.bin"), "abcd");
    EXPECT_FALSE(fs::exists(temp.Native("data/Trash")));
}

TEST_F(SaveFileModuleTest, FailuresAreToldWithTheSystemsReason) {
    // A regular file in the middle of a path gives "Not a directory". The existing folder gives
    // the other failure: its name cannot be replaced by a file.
    temp.Write("file", "");
    fs::create_directory(temp.Native("folder"));
    const std::u16string below = temp.File("file/r.txt");  // no folder to write in
    const std::u16string folder = temp.File("folder");
    for (int i = 0; i < 5; ++i) ExpectWarning();
    EXPECT_FALSE(SaveFileModule::SaveTextFile(below, u"x"));
    EXPECT_FALSE(SaveFileModule::SaveBinaryFile(below, "x"));
    EXPECT_FALSE(SaveFileModule::AppendBinaryFile(below, "x"));
    EXPECT_FALSE(SaveFileModule::SaveTextFile(folder, u"x"));
    EXPECT_FALSE(SaveFileModule::SaveBinaryFile(folder, "x"));
    // The prompts are in the order of the calls. For the path below a file they carry number 76
    // and the system's reason, with the text variant putting the reason before the name; for the
    // folder they carry neither.
    prompts.ExpectPrompts({Warning(u"Error #76 Not a directory\r\nsaving " + below),
                           Warning(u"Error #76 saving to " + below + u":\r\nNot a directory"),
                           Warning(u"Error #76 saving to " + below + u":\r\nNot a directory"),
                           Warning(u"Error saving to\r\n" + folder), Warning(u"Error saving to " + folder)});
    // The failed saves must leave the folder in place and not move it away as if it were an old
    // file.
    EXPECT_TRUE(fs::is_directory(temp.Native("folder")));
    // The text written for the folder's name was a temporary file, which is gone again.
    for (const auto& entry : fs::directory_iterator(temp.Path()))
        EXPECT_NE(entry.path().filename().string().rfind(".~", 0), 0u) << entry.path();
}

}  // namespace
}  // namespace codrovan
