// The archive window's logic over real analyses of the shared fixtures: which files are listed
// and ticked, added entries, the list file in ANSI and UTF-8, and the zip archive.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Archive.h"
#include "windows/tools/ui/ArchiveWindow.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// The Trash of these tests lies in the private temporary folder.
class ArchiveTest : public ::testing::Test {
  protected:
    // Runs before each test body, and the last argument replaces a value already set. The
    // replacing test below looks for the old archive under this folder.
    void SetUp() override { ::setenv("XDG_DATA_HOME", testing::TestTempPath("data").c_str(), 1); }
};

// Analyses a copy of a shared fixture folder; the copy's folder.
std::string AnalyzeCopy(const std::string& fixture, const std::string& start) {
    // Working on a copy lets a test delete or add files without changing the fixture that other
    // tests share. A copy left by an earlier run is removed first, so stray files cannot show up
    // in the lists.
    const std::string to = testing::TestTempPath("copy-" + fixture);
    fs::remove_all(to);
    fs::copy(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + fixture, to,
             fs::copy_options::recursive);
    InstallAnalysisServices();
    UnattendedAnalysisHost host;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
    EXPECT_EQ(Analysis1::StartAnalysis(FromUtf8(to + "/" + start), false, host),
              AnalysisStartResult::Completed);
    return to;
}

// Compares the exact text, letter case included. A missing entry gives nullptr, so the tests
// assert on the result before they read its tick.
const Archive::Entry* Find(const Archive& archive, const std::string& path) {
    for (const auto& e : archive.Entries())
        if (e.text == FromUtf8(path)) return &e;
    return nullptr;
}

// Read as binary, so the CR LF line ends and the byte order mark can be compared exactly. A file
// that cannot be opened reads as an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The names zipinfo, an independent reader, lists in an archive, one a line.
std::string ZipNames(const std::string& zip) {
    return testing::RunProgram({"zipinfo", "-1", zip}).output;
}

TEST_F(ArchiveTest, ListsExistingFilesAndTicksTheKindsThatBelongToTheProject) {
    ScriptedPrompts prompts;
    const std::string inv = AnalyzeCopy("Inventory", "Inventory.vbg");
    // Deleted after the analysis, so the tables still know the file while the disk no longer has
    // it. FillList must leave it out.
    fs::remove(inv + "/Stock/modCodes.bas");
    Archive archive;
    archive.FillList();
    EXPECT_EQ(Find(archive, inv + "/Stock/modCodes.bas"), nullptr);
    ASSERT_NE(Find(archive, inv + "/Stock/frmItem.frx"), nullptr);
    EXPECT_TRUE(Find(archive, inv + "/Stock/frmItem.frx")->checked);
    EXPECT_TRUE(Find(archive, inv + "/Stock/frmMain.frm")->checked);
    EXPECT_TRUE(Find(archive, inv + "/Inventory.vbg")->checked);
    // A file known to the tables carries its number; an entry added by hand has 0, as the next
    // test checks.
    EXPECT_GT(Find(archive, inv + "/Inventory.vbg")->fileNr, 0);
    EXPECT_EQ(archive.Highlighted(), 0);
    // Compares neighbours in lower case; equal neighbours are allowed.
    for (size_t i = 1; i < archive.Entries().size(); ++i)
        EXPECT_LE(TextView::Lower(archive.Entries()[i - 1].text), TextView::Lower(archive.Entries()[i].text));

    const std::string box = AnalyzeCopy("Toolbox", "Toolbox.vbp");
    // The fixtures use no control library; an empty file stands for one.
    std::ofstream(box + "/Gauge.ocx").put('\0');
    // Registered after the analysis and before FillList, which takes its files from the tables.
    FileModule::AddFile(FromUtf8(box + "/Gauge.ocx"), FileKind::LibraryControls);
    Archive libraries;
    libraries.FillList();
    // Libraries are listed but not ticked. The ASSERT tells an unticked entry from a missing one,
    // and the module checked after the loop shows that source files keep their tick.
    for (const char* unchecked : {"/Tools.dll", "/Tally.dll", "/Gauges.tlb", "/Gauge.ocx"}) {
        ASSERT_NE(Find(libraries, box + unchecked), nullptr) << unchecked;
        EXPECT_FALSE(Find(libraries, box + unchecked)->checked) << unchecked;
    }
    EXPECT_TRUE(Find(libraries, box + "/modTools.bas")->checked);
}

TEST_F(ArchiveTest, AddedEntriesAndTheListFile) {
    ScriptedPrompts prompts;
    Archive archive;
    // The paths need not exist: AddEntry takes them as given, unlike FillList, which lists
    // existing files.
    archive.AddEntry(u"/p/B.bas");
    archive.SetChecked(0, false);
    archive.AddEntry(u"/p/B.bas");  // exactly the same: nothing new, the tick stays off
    ASSERT_EQ(archive.Entries().size(), 1u);
    EXPECT_FALSE(archive.Entries()[0].checked);
    archive.AddEntry(u"/p/b.bas");  // another letter case is another entry
    archive.AddEntry(u"/p/Caf\u00e9.frm");
    ASSERT_EQ(archive.Entries().size(), 3u);
    EXPECT_EQ(archive.Entries()[0].fileNr, 0);

    const std::string ansi = testing::TestTempPath("list-ansi.txt");
    const std::string utf8 = testing::TestTempPath("list-utf8.txt");
    // The answers are queued before the calls, one for the message after each list file.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    // The second argument chooses the output, 0 for a list file and 1 for a zip archive in these
    // tests. For a list file the third chooses the encoding, 1 for ANSI and 2 for UTF-8.
    EXPECT_TRUE(archive.CreateArchive(FromUtf8(ansi), 0, 1));
    EXPECT_TRUE(archive.CreateArchive(FromUtf8(utf8), 0, 2));
    prompts.ExpectPrompts({Prompt::Message({}, u"List file created:\r\n" + FromUtf8(ansi),
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly),
                           Prompt::Message({}, u"List file created:\r\n" + FromUtf8(utf8),
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    // Sorted without regard to case, so "B.bas" (unticked) comes before "b.bas".
    EXPECT_EQ(ReadBytes(ansi), "/p/b.bas\r\n/p/Caf\xe9.frm\r\n");
    // The UTF-8 list begins with the byte order mark EF BB BF, and the é takes the two bytes C3 A9
    // where the ANSI list has the single byte E9.
    EXPECT_EQ(ReadBytes(utf8), "\xef\xbb\xbf/p/b.bas\r\n/p/Caf\xc3\xa9.frm\r\n");

    // Several files chosen at once add their folder too.
    archive.AddChosen({u"/q/one.bas", u"/q/two.bas"});
    // Three entries from before, two files and their folder "/q" make six.
    EXPECT_EQ(archive.Entries().size(), 6u);

    // Typed in another letter case, existing files are listed as they are stored.
    const fs::path folder = testing::TestTempPath("Chosen");
    fs::create_directories(folder);
    std::ofstream(folder / "Main.bas") << "x";
    // Both the folder and the file names are typed in another letter case than on disk.
    const std::u16string typed = FromUtf8((folder.parent_path() / "chosen").string());
    archive.AddChosen({typed + u"/MAIN.BAS", typed + u"/main.bas"});
    // The two spellings mean one file, so just Main.bas and its folder are added: 6 + 2 = 8.
    EXPECT_EQ(archive.Entries().size(), 8u);
    EXPECT_TRUE(std::any_of(archive.Entries().begin(), archive.Entries().end(), [&](const auto& e) {
        return e.text == FromUtf8((folder / "Main.bas").string());
    }));
    EXPECT_TRUE(std::any_of(archive.Entries().begin(), archive.Entries().end(),
                            [&](const auto& e) { return e.text == FromUtf8(folder.string()); }));
}

TEST_F(ArchiveTest, NoCheckedEntryKeepsTheWindowOpen) {
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    Archive archive;
    archive.AddEntry(u"/p/a.bas");
    archive.SetChecked(0, false);
    const std::string list = testing::TestTempPath("empty.txt");
    // The result is False, yet the list file is written and holds nothing but its byte order mark.
    EXPECT_FALSE(archive.CreateArchive(FromUtf8(list), 0, 2));
    EXPECT_EQ(ReadBytes(list), "\xef\xbb\xbf");
    const std::string zip = testing::TestTempPath("empty.zip");
    // With nothing ticked no archive file appears, no message is shown and nothing is launched.
    EXPECT_FALSE(archive.CreateArchive(FromUtf8(zip), 1, 1));
    EXPECT_FALSE(fs::exists(zip));
    prompts.ExpectPrompts({});
    EXPECT_TRUE(launcher.Calls().empty());
}

TEST_F(ArchiveTest, ZipReplacesAnOldArchiveAndOpensTheNewOne) {
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    const std::string dir = testing::TestTempPath("zipdir");
    fs::create_directories(dir);
    std::ofstream(dir + "/old.bas") << "old";
    std::ofstream(dir + "/new.bas") << "Attribute VB_Name = \"New\"\r\n";
    const std::string zip = dir + "/out.zip";
    Archive first;
    first.AddEntry(FromUtf8(dir + "/old.bas"));
    // The first archive must exist for the second call to have something to replace, hence ASSERT.
    ASSERT_TRUE(first.CreateArchive(FromUtf8(zip), 1, 1));
    Archive second;
    second.AddEntry(FromUtf8(dir + "/new.bas"));
    ASSERT_TRUE(second.CreateArchive(FromUtf8(zip), 1, 1));
    // Only new.bas is listed, so the old archive was replaced and not added to. substr(1) drops
    // the leading "/", which stored names do not have.
    EXPECT_EQ(ZipNames(zip), dir.substr(1) + "/new.bas\n");
    // The replaced archive is moved to the Trash, not deleted.
    EXPECT_TRUE(fs::exists(testing::TestTempPath("data") + "/Trash/files/out.zip"));
    // Each successful call opens its archive, so there are two launches, and the second is the one
    // for the new file.
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[1].argv, (std::vector<std::string>{"xdg-open", zip}));
    prompts.ExpectPrompts({});
}

TEST_F(ArchiveTest, ZipEntriesAreNamedFromTheProjectFolder) {
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    const std::string dir = testing::TestTempPath("zipproject");
    fs::create_directories(dir + "/Shop/Forms");
    fs::create_directories(dir + "/Elsewhere");
    for (const char* file : {"/Shop/Shop.vbp", "/Shop/Forms/frmMain.frm", "/Elsewhere/Lib.bas"})
        std::ofstream(dir + file) << "x";
    const std::string zip = dir + "/shop.zip";
    // The folder of the input path, here "/Shop" below the test folder, becomes the base of the
    // stored names.
    AnalysisState().InputPath = FromUtf8(dir + "/Shop/Shop.vbp");
    Archive archive;
    for (const char* file : {"/Shop/Shop.vbp", "/Shop/Forms/frmMain.frm", "/Elsewhere/Lib.bas"})
        archive.AddEntry(FromUtf8(dir + file));
    const bool made = archive.CreateArchive(FromUtf8(zip), 1, 1);
    // Reset before the ASSERT, which would leave the function on failure and let the input path
    // reach later tests.
    AnalysisState().ResetInput();
    ASSERT_TRUE(made);
    // Inside the project's folder relative to it; outside it, the whole path.
    std::vector<std::string> names;
    std::istringstream listed(ZipNames(zip));
    for (std::string line; std::getline(listed, line);) names.push_back(line);
    // Both lists are sorted, so the test checks which names are stored and not their order.
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected{"Forms/frmMain.frm", "Shop.vbp", dir.substr(1) + "/Elsewhere/Lib.bas"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    prompts.ExpectPrompts({});
}

// Two ticked files whose names differ only in letter case: the archive holds the first, and the
// user is told that the second is left out, not left to find it missing.
TEST_F(ArchiveTest, ZipTellsOfAnEntryLeftOutForItsLetterCase) {
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    const std::string dir = testing::TestTempPath("zipcase");
    fs::create_directories(dir);
    // The two names need a file system that tells letter cases apart; otherwise the second write
    // would go into the first file.
    std::ofstream(dir + "/Tools.bas") << "one";
    std::ofstream(dir + "/TOOLS.BAS") << "two";
    const std::string zip = dir + "/out.zip";
    Archive archive;
    archive.AddEntry(FromUtf8(dir + "/Tools.bas"));
    archive.AddEntry(FromUtf8(dir + "/TOOLS.BAS"));
    prompts.Answer(MsgBoxResult::vbOK);
    ASSERT_TRUE(archive.CreateArchive(FromUtf8(zip), 1, 1));
    const std::string listed = ZipNames(zip);
    // zipinfo ends each name with a newline, so one newline means one entry.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), '\n'), 1) << listed;
    // TOOLS.BAS is kept although it was added second: what counts is the order of the sorted list,
    // not that of adding. The message names the other file, Tools.bas.
    EXPECT_NE(listed.find("TOOLS.BAS"), std::string::npos) << listed;
    prompts.ExpectPrompts({Prompt::Message({},
                                           u"These files are left out of the archive: another entry has the "
                                           u"same name in another letter case.\r\n" +
                                               FromUtf8(dir + "/Tools.bas"),
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(ArchiveTest, WindowShowsTheEntriesAndPassesTicksOn) {
    // Qt needs its application object before the first widget is made.
    testing_qt::App();
    ::setenv("XDG_CONFIG_HOME", testing::TestTempPath("config").c_str(), 1);
    ScriptedPrompts prompts;
    ArchiveWindow window;
    window.Logic().AddEntry(u"/p/b.bas");
    window.Logic().AddEntry(u"/p/a.bas");
    // The entries were added to the logic directly, so the window has to be told to show them.
    window.Refresh();
    ASSERT_EQ(window.FileList()->count(), 2);
    EXPECT_EQ(window.FileList()->item(0)->text(), "/p/a.bas");
    EXPECT_EQ(window.FileList()->item(0)->checkState(), Qt::Checked);
    // A tick changed in the widget must reach the logic. Row 1 of the list and entry 1 of the
    // logic are the same file, since both are in sorted order.
    window.FileList()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(window.Logic().Entries()[1].checked);
    EXPECT_EQ(window.windowTitle(), "Archive");
    // The window is never shown, so isVisible would be false for every child. isVisibleTo tells
    // whether the box would appear if the window were shown.
    EXPECT_FALSE(window.findChild<QCheckBox*>("Shortnames")->isVisibleTo(&window));
}

}  // namespace
}  // namespace codrovan
