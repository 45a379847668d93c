/*
 * Checks how project group files are read and how renamed projects are put into their text. A test
 * calls Read first; GetDazavazs then gives the full paths and the start-up number, while
 * ChangeDazavazFilename followed by GetFileContents shows the edited text. The second argument of
 * Read makes it interactive: a missing project is then asked about in a dialog, otherwise it is
 * skipped silently. Message boxes and dialogs are scripted, so their answers have to be queued
 * before Read runs.
 */
#include <gtest/gtest.h>

#include "readers/projects/VBGRead.h"
#include "readers/projects/tests/GroupTestSupport.h"
#include "readers/projects/tests/ReaderTestSupport.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::ScratchDir;
using testing::Spit;
using testing_groups::AskedFile;
using testing_groups::Fixture;
using testing_groups::ScriptedAskFileDialog;

// What one call of GetDazavazs hands back. The start-up project is numbered from 1, so -1 cannot
// be mistaken for a project.
struct Projects {
    std::vector<std::u16string> paths;
    int32_t startUp = -1;
    int32_t count = 0;
};

// The start-up number goes in as well as out: GetDazavazs replaces it when the group has projects
// and leaves it alone when it has none. The parameter lets a test choose the value it should find
// changed or kept.
Projects GetProjects(VBGRead& reader, int32_t startUp = -1) {
    Projects result;
    result.startUp = startUp;
    result.count = reader.GetDazavazs(result.paths, result.startUp);
    return result;
}

TEST(VBGRead, ReadsAGroupAsTheIDEWritesIt) {
    ScriptedPrompts prompts;
    VBGRead reader;
    ASSERT_EQ(reader.Read(Fixture("vbg/Group.vbg"), true), ProjGroupReadResult::Group);
    Projects projects = GetProjects(reader);
    EXPECT_EQ(projects.count, 2);
    // Paths come in the order of the lines in the file, with the backslashes of the group file
    // turned into slashes below the group's own folder.
    EXPECT_EQ(projects.paths,
              (std::vector<std::u16string>{Fixture("vbg/Lib/Lib.vbp"), Fixture("vbg/App/App.vbp")}));
    // "StartupProject=" stands on the second project line, hence number 2.
    EXPECT_EQ(projects.startUp, 2);

    // Filled beforehand, so the check below shows that both calls leave the caller's array as it
    // was and do not clear it.
    std::vector<std::u16string> untouched{u"x"};
    EXPECT_EQ(reader.GetConfigs(untouched), 0);
    EXPECT_EQ(reader.GetSolutionItems(untouched), 0);
    EXPECT_EQ(untouched, std::vector<std::u16string>{u"x"});
    EXPECT_TRUE(reader.GetDazavazDependencies(1).empty());
    EXPECT_EQ(reader.GetDazavazGUID(1), u"");
    EXPECT_EQ(reader.GetVBVersion(), VBVersionCode::VBA7);
    // Even an interactive read shows nothing when all projects are found.
    prompts.ExpectPrompts({});
}

TEST(VBGRead, KeysAndValuesIgnoreBlanksAndLetterCase) {
    VBGRead reader;
    ASSERT_EQ(reader.Read(Fixture("vbg/Spaced.vbg"), false), ProjGroupReadResult::Group);
    Projects projects = GetProjects(reader);
    // "PROJECT =  Lib\Lib.vbp" and "startupPROJECT=app\APP.VBP" (found without regard to case).
    EXPECT_EQ(projects.paths,
              (std::vector<std::u16string>{Fixture("vbg/Lib/Lib.vbp"), Fixture("vbg/App/App.vbp")}));
    EXPECT_EQ(projects.startUp, 2);
}

TEST(VBGRead, WithoutAStartUpLineTheFirstProjectStarts) {
    VBGRead reader;
    ASSERT_EQ(reader.Read(Fixture("vbg/NoStartup.vbg"), false), ProjGroupReadResult::Group);
    // 0 goes in and 1 comes out: with projects but no start-up line, the first one is put in.
    EXPECT_EQ(GetProjects(reader, 0).startUp, 1);

    // No projects at all: the caller's start-up project stays as it was.
    VBGRead empty;
    ASSERT_EQ(empty.Read(Fixture("vbg/HeaderOnly.vbg"), false), ProjGroupReadResult::Group);
    Projects none = GetProjects(empty, 5);
    EXPECT_EQ(none.count, 0);
    EXPECT_TRUE(none.paths.empty());
    EXPECT_EQ(none.startUp, 5);
}

TEST(VBGRead, LinesEndingInLFAloneOrMixedReadAsCRLF) {
    // LfOnly.vbg is Group.vbg with LF line ends (as a checkout on Linux leaves it); the mixed copy
    // ends its first line in CR LF and the others in LF.
    ScratchDir scratch;
    // The whole folder is copied, because the project lines are relative to the group file and the
    // projects have to exist beside Mixed.vbg, or the interactive read would ask about them.
    std::filesystem::copy(Fixture("vbg"), scratch.Path(), std::filesystem::copy_options::recursive);
    Spit(scratch / "Mixed.vbg", "VBGROUP 5.0\r\nStartupProject=App\\App.vbp\nProject=Lib\\Lib.vbp\n");
    const std::u16string folder = FromUtf8(scratch.Path());
    for (const char* name : {"LfOnly.vbg", "Mixed.vbg"}) {
        SCOPED_TRACE(name);
        ScriptedPrompts prompts;
        VBGRead reader;
        ASSERT_EQ(reader.Read(FromUtf8(scratch / name), true), ProjGroupReadResult::Group);
        Projects projects = GetProjects(reader);
        EXPECT_EQ(projects.paths,
                  (std::vector<std::u16string>{folder + u"/App/App.vbp", folder + u"/Lib/Lib.vbp"}));
        // Here the start-up line comes first, so its number is 1, not 2 as in the group read at
        // the top.
        EXPECT_EQ(projects.startUp, 1);
        // Changes are written back with CR LF.
        reader.ChangeDazavazFilename(folder + u"/Lib/Lib.vbp", u"Lib\\Lib2.vbp");
        // The text is put together again with CR LF throughout, so lines the rename did not touch
        // change their line ends too.
        EXPECT_EQ(reader.GetFileContents(),
                  u"VBGROUP 5.0\r\nStartupProject=App\\App.vbp\r\nProject=Lib\\Lib2.vbp\r\n");
        prompts.ExpectPrompts({});
    }
}

TEST(VBGRead, RefusesFilesItCannotReadWithTheirMessages) {
    struct Case {
        std::string file;
        std::u16string message;
    };
    // Spelled out once because this message has the path in its middle, with the error text after
    // it.
    const std::u16string missing = Fixture("vbg/NoSuchGroup.vbg");
    const Case cases[] = {
        // The header must be the very first line.
        {"vbg/BlankHeader.vbg", u"Unrecognized format in file " + Fixture("vbg/BlankHeader.vbg")},
        {"vbg/Empty.vbg", u"Cannot read or empty file:\r\n" + Fixture("vbg/Empty.vbg")},
        {"vbg/NoSuchGroup.vbg",
         u"Error #53 opening project group file:\r\n" + missing + u"\r\nFile not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ScriptedPrompts prompts;
        // Each case raises one message box, which needs its answer before Read is called. Prompts
        // and reader are new for each case, so none sees the messages of another.
        prompts.Answer(MsgBoxResult::vbOK);
        VBGRead reader;
        EXPECT_EQ(reader.Read(Fixture(c.file), true), ProjGroupReadResult::Failed);
        prompts.ExpectPrompts(
            {Prompt::Message(u"", c.message, MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    }
}

TEST(VBGRead, MissingProjectsAreSkippedSilentlyWhenNotInteractive) {
    ScriptedPrompts prompts;
    ScriptedAskFileDialog dialog;
    VBGRead reader;
    // A missing project does not make the read fail: the result is still Group, with the projects
    // that exist.
    ASSERT_EQ(reader.Read(Fixture("vbg/Missing.vbg"), false), ProjGroupReadResult::Group);
    Projects projects = GetProjects(reader);
    EXPECT_EQ(projects.paths,
              (std::vector<std::u16string>{Fixture("vbg/App/App.vbp"), Fixture("vbg/Lib/Lib.vbp")}));
    EXPECT_EQ(projects.startUp, 1);
    EXPECT_TRUE(dialog.asked.empty());
}

TEST(VBGRead, MissingProjectsAreAskedAboutWhenInteractive) {
    // The dialog is given the full path built from the project line, not the text as it stands in
    // the file. Two of the blocks below expect this same question.
    const AskedFile question{u"Problem analyzing Missing.vbg", u"Project file not found.",
                             Fixture("vbg/Gone/Gone.vbp"), false};
    {
        ScriptedAskFileDialog dialog;
        // Skip leaves out this one project and the read goes on, so the result is Group with the
        // other two.
        dialog.Answer(AskFileAnswer::Skip);
        VBGRead reader;
        ASSERT_EQ(reader.Read(Fixture("vbg/Missing.vbg"), true), ProjGroupReadResult::Group);
        EXPECT_EQ(dialog.asked, std::vector<AskedFile>{question});
        EXPECT_EQ(GetProjects(reader).count, 2);
    }
    {
        // Cancel stops the read without a further message.
        ScriptedPrompts prompts;
        ScriptedAskFileDialog dialog;
        dialog.Answer(AskFileAnswer::Cancel);
        VBGRead reader;
        // Cancel gives the same result as an unreadable file, but without a message box; the empty
        // prompt list below checks that.
        EXPECT_EQ(reader.Read(Fixture("vbg/Missing.vbg"), true), ProjGroupReadResult::Failed);
        EXPECT_EQ(dialog.asked, std::vector<AskedFile>{question});
        prompts.ExpectPrompts({});
    }
    {
        // "Project=" with no value names the group folder, which is no project file.
        ScriptedAskFileDialog dialog;
        dialog.Answer(AskFileAnswer::Skip);
        VBGRead reader;
        ASSERT_EQ(reader.Read(Fixture("vbg/EmptyValue.vbg"), true), ProjGroupReadResult::Group);
        ASSERT_EQ(dialog.asked.size(), 1u);
        // An empty value adds nothing to the group's folder, so the question names the folder
        // itself, without a closing slash.
        EXPECT_EQ(dialog.asked[0].filename, Fixture("vbg"));
        EXPECT_EQ(GetProjects(reader).paths, std::vector<std::u16string>{Fixture("vbg/Lib/Lib.vbp")});
    }
}

TEST(VBGRead, APathOnAnUnmappedDriveIsMissing) {
    ScriptedAskFileDialog dialog;
    dialog.Answer(AskFileAnswer::Skip);
    VBGRead reader;
    ASSERT_EQ(reader.Read(Fixture("vbg/DrivePath.vbg"), true), ProjGroupReadResult::Group);
    ASSERT_EQ(dialog.asked.size(), 1u);
    // A path with a drive letter is already absolute: it is not joined to the group's folder and
    // reaches the dialog as written, backslashes included.
    EXPECT_EQ(dialog.asked[0].filename, u"C:\\Projects\\Old\\Old.vbp");
    Projects projects = GetProjects(reader);
    EXPECT_EQ(projects.paths, std::vector<std::u16string>{Fixture("vbg/Lib/Lib.vbp")});
    EXPECT_EQ(projects.startUp, 1);
}

TEST(VBGRead, RenamingAProjectChangesOnlyItsLine) {
    VBGRead reader;
    ASSERT_EQ(reader.Read(Fixture("vbg/Group.vbg"), false), ProjGroupReadResult::Group);
    // The project is found by its full path in any letter case, while the new name is put into the
    // line exactly as given, not resolved.
    reader.ChangeDazavazFilename(Fixture("vbg/LIB/lib.VBP"), u"..\\new\\Lib.vbp");
    // No project has this path, so the call changes nothing and raises nothing.
    reader.ChangeDazavazFilename(Fixture("vbg/NotInGroup.vbp"), u"x.vbp");
    EXPECT_EQ(reader.GetFileContents(),
              u"VBGROUP 5.0\r\nProject=..\\new\\Lib.vbp\r\nStartupProject=App\\App.vbp\r\n");
    // The path the project was read with is kept for later questions.
    Projects projects = GetProjects(reader);
    // A caller that renames a project goes on using its old full path to refer to it; the new name
    // shows only in the text.
    EXPECT_EQ(projects.paths[0], Fixture("vbg/Lib/Lib.vbp"));

    // What stood after "=" goes, blanks included.
    VBGRead spaced;
    ASSERT_EQ(spaced.Read(Fixture("vbg/Spaced.vbg"), false), ProjGroupReadResult::Group);
    // Only the text after "=" is replaced. "  PROJECT =  Lib\Lib.vbp" becomes "  PROJECT =L.vbp",
    // with the indent, the capitals and the blank before "=" kept.
    spaced.ChangeDazavazFilename(Fixture("vbg/Lib/Lib.vbp"), u"L.vbp");
    EXPECT_EQ(spaced.GetFileContents(),
              u"vbgroup 5.0\r\n  PROJECT =L.vbp\r\nstartupPROJECT=app\\APP.VBP\r\n");
}

TEST(VBGRead, RenamingReplacesTheLineWhereTheProjectStandsNotTheFirstEqualText) {
    // After the start-up project became "a.vbp", the line "Project=a.vbp" of the other project
    // also occurs inside "StartupProject=a.vbp"; the second rename must still hit line 3.
    VBGRead reader;
    ASSERT_EQ(reader.Read(Fixture("vbg/Rename.vbg"), false), ProjGroupReadResult::Group);
    reader.ChangeDazavazFilename(Fixture("vbg/App/a.vbp"), u"a.vbp");
    reader.ChangeDazavazFilename(Fixture("vbg/a.vbp"), u"Lib\\a.vbp");
    reader.ChangeDazavazFilename(Fixture("vbg/Lib/Lib.vbp"), u"Lib\\Lib.vbp");
    EXPECT_EQ(reader.GetFileContents(),
              u"VBGROUP 5.0\r\nStartupProject=a.vbp\r\nProject=Lib\\a.vbp\r\nProject=Lib\\Lib.vbp\r\n");
}

}  // namespace
}  // namespace codrovan
