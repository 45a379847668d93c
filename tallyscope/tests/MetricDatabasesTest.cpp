// The database manager without its window: search folders in the settings, the files found in
// them, delete and rename with their refusals, sorting, and the layout rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "platform/tests/Unprivileged.h"
#include "tallyscope/MetricDatabases.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using Strings = std::vector<std::u16string>;
using Values = std::vector<std::pair<std::u16string, std::u16string>>;

// Each test gets its own folder, settings and prompts. The manager from Manager() holds pointers
// and callbacks into this object, so it must not outlive the test body.
class MetricDatabasesTest : public ::testing::Test {
  protected:
    // Makes the folders first, because copy_file doesn't. It throws if the target exists, so a
    // name can be used once per test.
    void Database(const std::string& name) {
        std::filesystem::create_directories(std::filesystem::path(scratch_.Native(name)).parent_path());
        std::filesystem::copy_file(
            std::string(CODROVAN_SOURCE_ROOT) + "/passes/metrics/tests/fixtures/sample.mtx",
            scratch_.Native(name));
    }
    MetricDatabases Manager() {
        MetricDatabases::Services services;
        // Test and manager share one store, so a value the test writes is there for the manager's
        // next Refresh.
        services.settings = &settings_;
        services.read.currentFolder = scratch_.U16("cwd");
        services.read.programFolder = scratch_.U16("program");
        services.prompts = &prompts_;
        // The callbacks read editSaves_ and pick_ when called, not when the manager is built, so a
        // test can change the outcome halfway.
        services.editDatabase = [this](const std::u16string& path) {
            edited_.push_back(path);
            return editSaves_;
        };
        // Start folder and caption are kept as one text, joined by a bar, so one comparison checks
        // both.
        services.pickFolder = [this](const std::u16string& start, const std::u16string& caption) {
            starts_.push_back(start + u"|" + caption);
            return pick_;
        };
        services.documentsFolder = [this] { return scratch_.U16("Documents"); };
        return MetricDatabases(services);
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well.
    Strings Files(const MetricDatabases& manager) const {
        Strings files;
        for (const auto& row : manager.Rows()) files.push_back(row.File);
        return files;
    }
    void Warned(const std::u16string& text) {
        prompts_.ExpectPrompts(
            {Prompt::Message(u"", text, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    }

    // Must stay the first member: settings_ takes its path from it, and members are built in this
    // order and destroyed in reverse.
    testing::ScratchDir scratch_;
    SettingsStore settings_{scratch_.Native("config/settings.ini")};
    ScriptedPrompts prompts_;
    // These records grow through a test and are not cleared between steps, hence back() for the
    // latest entry.
    Strings edited_, starts_;
    bool editSaves_ = false;
    // Empty stands for Cancel in the folder dialog.
    std::u16string pick_;
};

// The Refreshes count shows which actions list anew: a cancelled Add leaves it at 1, the second
// Refresh makes 2, two Adds with a folder 3 and 4, and two Removes 5 and 6.
TEST_F(MetricDatabasesTest, SearchFolders) {
    MetricDatabases manager = Manager();
    manager.Refresh();
    EXPECT_TRUE(manager.Paths().empty());
    EXPECT_EQ(manager.FileDetails(), u"");
    // The first Add starts in the documents folder; Cancel changes nothing.
    manager.AddPath();
    EXPECT_EQ(starts_, Strings{scratch_.U16("Documents") + u"|Select directory"});
    EXPECT_EQ(manager.Refreshes(), 1);

    // Path2 is left out on purpose for the Add below, which must take the first free number and
    // not go on with Path4.
    settings_.Write(u"Databases", u"Path1", scratch_.U16("one"));
    settings_.Write(u"Databases", u"Path3", scratch_.U16("three"));
    settings_.Write(u"Databases", u"SavePath", scratch_.U16("two"));
    Database("two/b.mtx");
    manager.Refresh();
    pick_ = scratch_.U16("two");
    // Index 1 is the folder stored as Path3, since the gap takes no place in the list. Add must
    // then start its dialog there and not in the documents folder.
    manager.SelectPath(1);
    manager.AddPath();
    EXPECT_EQ(starts_.back(), scratch_.U16("three") + u"|Select directory");
    EXPECT_EQ(settings_.Read(u"Databases", u"Path2"), scratch_.U16("two"));
    EXPECT_EQ(manager.Refreshes(), 3);
    // The folder is now both Path2 and SavePath, yet its file is listed once.
    EXPECT_EQ(Files(manager), Strings{u"b.mtx"});
    // The same folder in other letter case adds nothing, and still lists anew.
    pick_ = scratch_.U16("TWO");
    manager.AddPath();
    EXPECT_EQ(settings_.ReadSection(u"Databases").size(), 4u);
    EXPECT_EQ(manager.Refreshes(), 4);

    // Removing the folder kept as Path2 and as SavePath deletes only the Path value.
    const auto at = std::find(manager.Paths().begin(), manager.Paths().end(), scratch_.U16("two"));
    ASSERT_NE(at, manager.Paths().end());
    manager.SelectPath(static_cast<int32_t>(at - manager.Paths().begin()));
    manager.RemovePath();
    EXPECT_EQ(settings_.ReadSection(u"Databases"), (Values{{u"Path1", scratch_.U16("one")},
                                                           {u"Path3", scratch_.U16("three")},
                                                           {u"SavePath", scratch_.U16("two")}}));
    // SavePath still names the folder, but that alone doesn't bring its files into the list.
    EXPECT_TRUE(manager.Rows().empty());
    EXPECT_TRUE(std::filesystem::exists(scratch_.Native("two/b.mtx")));
    manager.SelectPath(-1);
    manager.RemovePath();  // nothing selected: only a new listing
    EXPECT_EQ(manager.Refreshes(), 6);
}

TEST_F(MetricDatabasesTest, FilesDeleteRenameAndSort) {
    // The four files are copies of one database and differ in name alone.
    for (const char* name : {"dbs/c.mtx", "dbs/a.mtx", "dbs/B.mtx", "dbs/other.mtx"}) Database(name);
    settings_.Write(u"Databases", u"Path1", scratch_.U16("dbs"));
    MetricDatabases manager = Manager();
    manager.Refresh();
    // Letter case is ignored: by character code B.mtx would come before a.mtx.
    EXPECT_EQ(Files(manager), (Strings{u"a.mtx", u"B.mtx", u"c.mtx", u"other.mtx"}));
    // A click on the column already sorted by turns the order round. A click on another column
    // starts ascending, and coming back to column 0 starts ascending again.
    manager.ClickColumn(0);
    EXPECT_EQ(Files(manager), (Strings{u"other.mtx", u"c.mtx", u"B.mtx", u"a.mtx"}));
    manager.ClickColumn(1);
    EXPECT_TRUE(manager.SortAscending());
    manager.ClickColumn(0);
    EXPECT_EQ(Files(manager), (Strings{u"a.mtx", u"B.mtx", u"c.mtx", u"other.mtx"}));
    EXPECT_EQ(manager.Rows()[0].Dazavaz, u"Sample.vbp");

    // Nothing selected, or Shift held: nothing happens.
    EXPECT_FALSE(manager.FileListKey(46, false, false, false));
    manager.ClickRow(1);
    EXPECT_EQ(manager.FileDetails(), u"Sample v1.0.0 - Date: 2024-05-06");
    EXPECT_FALSE(manager.FileListKey(46, true, false, false));
    manager.EditFile();
    EXPECT_EQ(edited_, Strings{scratch_.U16("dbs/B.mtx")});
    EXPECT_EQ(manager.Refreshes(), 1);  // the editor saved nothing
    editSaves_ = true;
    manager.EditFile();
    EXPECT_EQ(manager.Refreshes(), 2);

    // No keeps the file; Yes removes the file and only its row.
    manager.ClickRow(1);
    const std::u16string b = scratch_.U16("dbs/B.mtx");
    // The second button, No, is the default, so a hasty Enter keeps the file.
    const Prompt question = Prompt::Message(u"", u"Delete disk file " + b + u"?", MsgBoxIcon::vbQuestion,
                                            MsgBoxButtons::vbYesNo, MsgBoxDefaultButton::vbDefaultButton2);
    prompts_.Answer(MsgBoxResult::vbNo);
    // The key counts as handled even when the answer is No. It asks the same question as
    // DeleteFile.
    EXPECT_TRUE(manager.FileListKey(46, false, false, false));
    prompts_.ExpectPrompts({question});
    EXPECT_TRUE(std::filesystem::exists(ToUtf8(b)));
    prompts_.Answer(MsgBoxResult::vbYes);
    manager.DeleteFile();
    prompts_.ExpectPrompts({question});
    EXPECT_FALSE(std::filesystem::exists(ToUtf8(b)));
    EXPECT_EQ(Files(manager), (Strings{u"a.mtx", u"c.mtx", u"other.mtx"}));
    // Still 2: the row was taken out of the list without reading the folders again.
    EXPECT_EQ(manager.Refreshes(), 2);

    // Rename: the same name in other case, another extension, an existing database; then a success.
    manager.ClickRow(0);
    const std::u16string a = scratch_.U16("dbs/a.mtx");
    // Two answers are queued, one for the save dialog and one for the warning that follows it.
    prompts_.AnswerFile(scratch_.U16("dbs/A.MTX")).Answer(MsgBoxResult::vbOK);
    manager.RenameFile();
    prompts_.ExpectPrompts({Prompt::Save(u"Rename a.mtx as", u"Tallyscope database (*.mtx)|*.mtx"),
                            Prompt::Message(u"", u"Old and new filename are the same.",
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    prompts_.AnswerFile(scratch_.U16("dbs/a.txt")).Answer(MsgBoxResult::vbOK);
    manager.RenameFile();
    EXPECT_EQ(prompts_.Prompts().back().text, u"New filename extension is not .mtx.");
    // Compares the record with itself, so it checks nothing new; it empties the record for the
    // next step.
    prompts_.ExpectPrompts(prompts_.Prompts());
    const std::string otherBytes = scratch_.Read("dbs/other.mtx");
    // Marked content, so that a rename that overwrote its target would show in the check below.
    scratch_.Write("dbs/other.mtx", "other");
    prompts_.AnswerFile(scratch_.U16("dbs/other.mtx")).Answer(MsgBoxResult::vbOK);
    manager.RenameFile();
    EXPECT_EQ(prompts_.Prompts().back().text, u"Error renaming: File already exists");
    prompts_.ExpectPrompts(prompts_.Prompts());
    EXPECT_EQ(scratch_.Read("dbs/other.mtx"), "other");
    EXPECT_TRUE(std::filesystem::exists(ToUtf8(a)));
    // This folder is not among the search folders. The row stays all the same, with its new name
    // and path, and remains selected.
    scratch_.MakeDir("moved");
    prompts_.AnswerFile(scratch_.U16("moved/z.mtx"));
    manager.RenameFile();
    prompts_.ExpectPrompts(prompts_.Prompts());
    EXPECT_EQ(manager.Rows()[0].File, u"z.mtx");
    EXPECT_EQ(manager.Rows()[0].Path, scratch_.U16("moved"));
    EXPECT_EQ(manager.SelectedFile(), scratch_.U16("moved/z.mtx"));
    EXPECT_EQ(manager.Refreshes(), 2);  // no new listing

    // A file gone meanwhile.
    std::filesystem::remove(scratch_.Native("moved/z.mtx"));
    // One OK for each call: both notice the missing file before they ask anything, so there is no
    // delete question and no save dialog.
    prompts_.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    manager.DeleteFile();
    manager.RenameFile();
    prompts_.ExpectPrompts({Prompt::Message(u"", u"File " + scratch_.U16("moved/z.mtx") + u" doesn't exist.",
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
                            Prompt::Message(u"", u"File not found: \r\n" + scratch_.U16("moved/z.mtx"),
                                            MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

// Must run without root's rights, since root may delete in a folder whatever its mode.
TEST_F(MetricDatabasesTest, DeleteInAReadOnlyFolderKeepsTheRow) {
    testing::Unprivileged unprivileged;
    if (!unprivileged.Active()) GTEST_SKIP() << "root keeps its capabilities";
    Database("locked/a.mtx");
    settings_.Write(u"Databases", u"Path1", scratch_.U16("locked"));
    MetricDatabases manager = Manager();
    manager.Refresh();
    ASSERT_EQ(manager.Rows().size(), 1u);
    // Deleting a file needs write permission on its folder, not on the file. The mode is put back
    // at the end so that the scratch folder can be cleared away.
    ASSERT_EQ(::chmod(scratch_.Native("locked").c_str(), 0555), 0);
    manager.ClickRow(0);
    // Yes to the delete question, then OK to the error box.
    prompts_.Answer(MsgBoxResult::vbYes).Answer(MsgBoxResult::vbOK);
    manager.DeleteFile();
    EXPECT_EQ(prompts_.Prompts().back().text,
              u"Error #70 deleting file " + scratch_.U16("locked/a.mtx") + u": Permission denied");
    prompts_.ExpectPrompts(prompts_.Prompts());
    EXPECT_EQ(manager.Rows().size(), 1u);
    ::chmod(scratch_.Native("locked").c_str(), 0755);
}

TEST(MetricDatabases, Layout) {
    using R = MetricDatabases::Rect;
    using M = MetricDatabases;
    // A rectangle is left, top, width, height. Buttons keep 60 from the edges: Close is at 8000 -
    // 1335 - 60 = 6605 and 5000 - 375 - 60 = 4565. The details label sits on the buttons at 4565 -
    // 315 = 4250, and the file list fills what is left, 4250 - 60 - 1800 = 2390.
    const auto small = M::Layout(8000, 5000);
    EXPECT_EQ(small[M::lblFileDetails], (R{120, 4250, 7760, 315}));
    EXPECT_EQ(small[M::bEditDatabase], (R{60, 4565, 1335, 375}));
    EXPECT_EQ(small[M::bDeleteFile], (R{1500, 4565, 1335, 375}));
    EXPECT_EQ(small[M::bClose], (R{6605, 4565, 1335, 375}));
    EXPECT_EQ(small[M::FileList], (R{60, 1800, 7880, 2390}));
    EXPECT_EQ(small[M::bAddPath], (R{6605, 360, 1335, 375}));
    EXPECT_EQ(small[M::bRemovePath], (R{6605, 840, 1335, 375}));
    EXPECT_EQ(small[M::PathList], (R{60, 360, 6485, 1020}));
    EXPECT_EQ(small[M::lblSearchPaths], (R{120, 60, 6485, 195}));
    EXPECT_EQ(small[M::Label2], (R{120, 1560, 1905, 195}));
    // What depends on the size moves or grows by the difference: with 4000 more in width Close
    // goes from 6605 to 10605 and the path list from 6485 to 10485, while tops in the upper part
    // stay.
    const auto large = M::Layout(12000, 9000);
    EXPECT_EQ(large[M::lblFileDetails], (R{120, 8250, 11760, 315}));
    EXPECT_EQ(large[M::bClose], (R{10605, 8565, 1335, 375}));
    EXPECT_EQ(large[M::FileList], (R{60, 1800, 11880, 6390}));
    EXPECT_EQ(large[M::PathList], (R{60, 360, 10485, 1020}));
    // Never smaller than the minimum.
    EXPECT_EQ(M::Layout(100, 100), small);
}

}  // namespace
}  // namespace codrovan
