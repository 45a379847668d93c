/*
 * Checks the operations that touch folders and files, and the messages shown when they fail:
 * making directories, copying, recycling, finding an unused name and opening a file through the
 * desktop. Files are made below the test's temporary folder. ScriptedPrompts supplies the answers
 * to message boxes and then compares what was shown, so answers have to be scripted before the
 * calls that ask. RecordingLauncher does the same for started commands, which are compared as
 * argument lists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Trash.h"
#include "platform/Utf.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/CodepageLib.h"
#include "vbruntime/Filename.h"
#include "vbruntime/FilenameMaker.h"
#include "vbruntime/ShellAPI.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Joins two string worlds: the test helper works in UTF-8 for the standard library, while the
// functions under test take UTF-16.
std::u16string Temp(const std::string& name) {
    return FromUtf8(testing::TestTempPath(name));
}

// Builds the expected message box: an exclamation icon and a single OK button, as all the failures
// here use.
Prompt Warning(std::u16string text, std::u16string title = u"Codrovan") {
    return Prompt::Message(std::move(title), std::move(text), MsgBoxIcon::vbExclamation,
                           MsgBoxButtons::vbOKOnly);
}

TEST(FilenameFoldersTest, MakeDirectoryCreatesParentsOrSaysWhy) {
    ScriptedPrompts prompts;
    // An empty path has nothing to create and counts as success.
    EXPECT_TRUE(Filename::MakeDirectory(u"", true));
    const std::u16string deep = Temp("made") + u"/one/two/";
    EXPECT_TRUE(Filename::MakeDirectory(deep, true));
    EXPECT_TRUE(fs::is_directory(ToUtf8(deep)));
    // A plain file now holds the name, so it can be neither made as a directory nor used as a
    // parent.
    std::ofstream(testing::TestTempPath("taken")) << "x";
    // One answer for each of the three failing calls that follow; their warnings are compared in
    // the same order.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(Filename::MakeDirectory(Temp("taken"), true));
    // Here the file is the parent, not the target, so the message lacks the line saying the name
    // is in use.
    EXPECT_FALSE(Filename::MakeDirectory(Temp("taken") + u"/below", true));
    EXPECT_FALSE(Filename::MakeDirectory(u"Q:\\Work", true));
    prompts.ExpectPrompts(
        {Warning(u"Cannot create directory:\r\n" + Temp("taken") + u"\r\nThe name is in use."),
         Warning(u"Cannot create directory:\r\n" + Temp("taken") + u"/below"),
         Warning(u"Bad drive: Q:\\Work")});
    // With false as the last argument the failure is told by the return value, so no answer is
    // scripted.
    EXPECT_FALSE(Filename::MakeDirectory(Temp("taken") + u"/quiet", false));
}

// A copy has the source's mode; a copy onto the source itself is refused with a message and leaves
// it whole, where a copier that opens its target for writing would have emptied it.
TEST(FilenameFoldersTest, CopyFileKeepsTheModeAndRefusesACopyOntoItself) {
    const std::string source = testing::TestTempPath("Module1.bas");
    // Binary mode keeps the bytes as given: 29 characters and the line break's two make the 31
    // checked at the end.
    std::ofstream(source, std::ios::binary) << "Attribute VB_Name = \"Module1\"\r\n";
    ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
    std::u16string error;
    EXPECT_TRUE(Filename::CopyFile(Temp("Module1.bas"), Temp("Copy.bas"), error)) << ToUtf8(error);
    struct stat st {};
    ASSERT_EQ(::stat(testing::TestTempPath("Copy.bas").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The extra ./ makes the two paths differ as text though they name one file, so comparing the
    // strings would not be enough to refuse the copy.
    EXPECT_FALSE(Filename::CopyFile(Temp("Module1.bas"), Temp("./Module1.bas"), error));
    EXPECT_EQ(error, u"The file cannot be copied onto itself.");
    // The size shows that the refused copy did not truncate the source.
    EXPECT_EQ(fs::file_size(source), 31u);
}

TEST(FilenameFoldersTest, RecycleMovesMatchingFilesOnly) {
    ScriptedPrompts prompts;
    const fs::path folder = testing::TestTempPath("recycled");
    fs::create_directories(folder / "sub");
    for (const char* name : {"a.txt", "b.log", "c.txt"}) std::ofstream(folder / name) << "x";
    // The link's name matches *.txt, but it must survive the pattern below, as must its target
    // b.log.
    fs::create_symlink(folder / "b.log", folder / "link.txt");
    const std::u16string base = FromUtf8(folder.string());
    EXPECT_TRUE(Filename::Recycle(base + u"/*.txt", true, false));
    EXPECT_FALSE(fs::exists(folder / "a.txt"));
    EXPECT_FALSE(fs::exists(folder / "c.txt"));
    EXPECT_TRUE(fs::is_symlink(folder / "link.txt"));
    // A plain name works as well as a pattern. The record in the info folder proves that the file
    // went to the Trash and was not just deleted.
    EXPECT_TRUE(Filename::Recycle(base + u"/b.log", true, false));
    EXPECT_FALSE(fs::exists(folder / "b.log"));
    EXPECT_TRUE(fs::exists(Trash::Folder() + "/info/b.log.trashinfo"));
    prompts.Answer(MsgBoxResult::vbOK);
    // A relative path is refused with a warning, even with a pattern, and nothing is recycled.
    EXPECT_FALSE(Filename::Recycle(u"relative/*.*", true, false));
    prompts.ExpectPrompts({Warning(u"Path not absolute in call to Recycle:\r\nrelative/*.*")});
}

TEST(FilenameFoldersTest, UniqueFilenames) {
    const std::u16string folder = Temp("unique");
    fs::create_directories(ToUtf8(folder));
    // With 0 digits the bare name is tried first and numbering begins at 2, so a taken $test.tmp
    // leads to $test2.tmp.
    EXPECT_EQ(FilenameMaker::GetUniqueFilename(folder, u"$test", u"tmp", 0), folder + u"/$test.tmp");
    std::ofstream(ToUtf8(folder) + "/$test.tmp") << "x";
    EXPECT_EQ(FilenameMaker::GetUniqueFilename(folder, u"$test", u"tmp", 0), folder + u"/$test2.tmp");
    // With 3 digits the number is there from the start, padded to 001. The colon is replaced as in
    // any file name made from text, and an empty extension adds no dot.
    EXPECT_EQ(FilenameMaker::GetUniqueFilename(folder, u"a:b", u"", 3), folder + u"/a_b001");
    // A path that cannot stay under 260 characters has no free name.
    EXPECT_EQ(FilenameMaker::GetUniqueFilename(u"/" + std::u16string(300, u'x'), u"n", u"tmp", 0), u"");
}

TEST(FilenameFoldersTest, CodepageNames) {
    EXPECT_EQ(CodepageLib::CodepageName(1252), u"1252 (ANSI - Latin I)");
    EXPECT_EQ(CodepageLib::CodepageName(12345), u"UNKNOWN");
}

// The verbs the desktop can follow start what they name; a file's properties are shown by its
// folder in the file manager; a failure says so with the file and the reason.
TEST(FilenameFoldersTest, ShellExecuteFileFollowsTheVerb) {
    // The file has to exist, because the properties verb opens the folder of a file only when the
    // file is there.
    const std::string help = testing::TestTempPath("help/codrovan.chm");
    fs::create_directories(fs::path(help).parent_path());
    std::ofstream(help) << "x";
    const std::u16string missing = Temp("help/gone.chm");
    // One row per call. The two expectations exclude each other in these cases: either a command
    // starts or a warning appears.
    struct Case {
        std::u16string file, verb, parameters;
        std::vector<std::string> started;  // empty: nothing starts
        std::u16string warning;            // empty: none
    };
    // An empty verb acts like open, and existing paths go to xdg-open. A missing .EXE gets the
    // message about a program, other missing files the one about a command or file. A bare name
    // such as vettomat is started directly, with its parameters as the next argument.
    const std::vector<Case> cases = {
        {u"/tmp", u"open", u"", {"xdg-open", "/tmp"}, u""},
        {u"/tmp", u"", u"", {"xdg-open", "/tmp"}, u""},
        {FromUtf8(help), u"properties", u"", {"xdg-open", fs::path(help).parent_path().string()}, u""},
        {missing,
         u"properties",
         u"",
         {},
         u"Cannot execute command or open file:\r\n" + missing + u"\r\n\r\nFile not found."},
        {missing,
         u"",
         u"",
         {},
         u"Cannot execute command or open file:\r\n" + missing + u"\r\n\r\nFile not found."},
        {u"/tmp",
         u"print",
         u"",
         {},
         u"Cannot execute command or open file:\r\n/tmp\r\n\r\nNo application is associated with this "
         u"operation."},
        {Temp("Setup.EXE"),
         u"",
         u"",
         {},
         u"Cannot execute program:\r\n" + Temp("Setup.EXE") + u"\r\n\r\nFile not found."},
        {u"vettomat", u"", u"/quiet", {"vettomat", "/quiet"}, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.file + u" " + c.verb));
        // Launcher and prompts are new for each case, so calls and messages from one row cannot
        // count in the next.
        RecordingLauncher launcher;
        ScriptedPrompts prompts;
        if (!c.warning.empty()) prompts.Answer(MsgBoxResult::vbOK);
        // Success is expected exactly when the row names no warning.
        EXPECT_EQ(ShellAPI::ShellExecuteFile(c.file, true, c.verb, c.parameters), c.warning.empty());
        if (c.started.empty())
            EXPECT_TRUE(launcher.Calls().empty());
        else
            EXPECT_EQ(launcher.Calls(), (std::vector<RecordingLauncher::Call>{{c.started, ""}}));
        if (c.warning.empty())
            prompts.ExpectPrompts({});
        else
            prompts.ExpectPrompts({Warning(c.warning)});
    }
    // Without showErrors a failure is quiet.
    RecordingLauncher launcher;
    // No answer is scripted, because a call with showErrors false must not ask for one.
    ScriptedPrompts prompts;
    EXPECT_FALSE(ShellAPI::ShellExecuteFile(missing, false, u"properties"));
    prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
