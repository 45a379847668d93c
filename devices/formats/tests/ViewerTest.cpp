// Report files and their viewers: numbered names, the viewer configuration and how programs start.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/Viewer.h"
#include "devices/formats/tests/TempFolder.h"
#include "platform/InternalFault.h"
#include "platform/SettingsStore.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using Argv = std::vector<std::string>;

// The settings of this test program live in a folder of their own.
class SettingsFolder final : public ::testing::Environment {
  public:
    // Runs once, before the first test. mkdtemp fills in the X's in place, which is why it gets
    // the writable buffer of a string. The last assertion proves that the store resolves its path
    // inside the new folder; when it fails, googletest runs no tests, so none of them writes
    // settings elsewhere.
    void SetUp() override {
        std::string pattern = fs::temp_directory_path().string() + "/viewercfgXXXXXX";
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ::setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        ASSERT_EQ(SettingsStore::Instance().FilePath(), dir_ + "/codrovan/settings.ini");
    }
    void TearDown() override { fs::remove_all(dir_); }

  private:
    std::string dir_;
};
// Registered during static initialisation, before the tests run. The variable exists only to make
// that call happen, and googletest owns and deletes the environment.
[[maybe_unused]] ::testing::Environment* const settingsFolder =
    ::testing::AddGlobalTestEnvironment(new SettingsFolder);

// Writes the pair of entries for one kind: kind 2 gives "Default2" and "Program2". This changes
// only the store, so the tests call Viewer::Init or Viewer::LoadSettings afterwards. The folder is
// shared by the whole program, so entries written by one test are still there in the next.
void Configure(int kind, bool useDefault, std::u16string program) {
    const std::u16string number = FromUtf8(std::to_string(kind));
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Editors", u"Default" + number, useDefault));
    EXPECT_TRUE(PROFILE32::WriteSetting(u"Editors", u"Program" + number, program));
}

TEST(ViewerTest, ReportFilesAreNumberedInTheirFolder) {
    TempFolder temp;
    const std::u16string folder = FromUtf8(temp.Path());
    EXPECT_EQ(Viewer::MakeReportFilename(folder, u"txt"), temp.File("rpt001.txt"));
    temp.Write("rpt001.txt", "");
    temp.Write("rpt002.txt", "");
    EXPECT_EQ(Viewer::MakeReportFilename(folder, u"txt"), temp.File("rpt003.txt"));
    fs::create_directory(temp.Native("rpt003.txt"));  // a folder takes the name too
    EXPECT_EQ(Viewer::MakeReportFilename(folder, u"txt"), temp.File("rpt004.txt"));
    // Numbers are counted per extension: the three txt names in use do not move csv past 001.
    EXPECT_EQ(Viewer::MakeReportFilename(folder, u"csv"), temp.File("rpt001.csv"));
    EXPECT_EQ(Viewer::MakeReportFilename(folder, u""), temp.File("rpt001"));
    // Uses up all three-digit numbers. The next name is rpt1000, so three digits are a minimum
    // width and not a limit.
    for (int n = 1; n <= 999; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "rpt%03d.html", n);
        temp.Write(name, "");
    }
    EXPECT_EQ(Viewer::MakeReportFilename(folder, u"html"), temp.File("rpt1000.html"));
}

TEST(ViewerTest, KindsAndExtensions) {
    // Each kind with its extension and whether it has a viewer setting of its own. Kinds 4 and 5
    // share "html", but only 4 has a setting.
    const std::map<int, std::pair<std::u16string, bool>> expected = {
        {0, {u"txt", true}}, {1, {u"pdf", true}},  {2, {u"rtf", true}},
        {3, {u"", false}},   {4, {u"html", true}}, {5, {u"html", false}},
        {6, {u"csv", true}}, {7, {u"mht", true}},  {8, {u"", false}}};
    for (const auto& [kind, answer] : expected) {
        EXPECT_EQ(Viewer::GetFileExtension(static_cast<ReportFileType>(kind)), answer.first) << kind;
        EXPECT_EQ(Viewer::IsViewerKind(kind), answer.second) << kind;
    }
}

TEST(ViewerTest, CommandTextsBecomeArgumentVectors) {
    struct Case {
        std::u16string program;
        std::vector<std::u16string> words;
    };
    // The blank in the name shows that the file stays a single argument even where %1 stands
    // without quotes, since the command is split into words before the name is put in. The two
    // blanks before -q likewise yield no empty word.
    const std::u16string file = u"/abs/my report.txt";
    const std::vector<Case> cases = {
        {u"myview --file \"%1\"", {u"myview", u"--file", file}},
        {u"myview --file %1", {u"myview", u"--file", file}},
        {u"\"/opt/My Viewer/view\"", {u"/opt/My Viewer/view", file}},  // no "%1": the file comes last
        {u"view --out=%1.bak  -q", {u"view", u"--out=" + file + u".bak", u"-q"}},
        {u"diff %1 %1", {u"diff", file, file}},
        {u"view $(rm -rf ~); %1", {u"view", u"$(rm", u"-rf", u"~);", file}},  // nothing a shell would see
    };
    for (const Case& c : cases)
        EXPECT_EQ(Viewer::CommandArguments(c.program, file), c.words) << ToUtf8(c.program);
}

TEST(ViewerTest, OpeningReportsWithTheConfiguredProgram) {
    TempFolder temp;
    const std::string report = temp.Native("r.html");
    temp.Write("r.html", "<html></html>");
    // One case per kind: a program with a placeholder, a name with blanks around it that are
    // trimmed, a blank program, and a stored program that is ignored because the default flag is
    // set. The last two both end in xdg-open.
    Configure(2, false, u"myview --file \"%1\"");
    Configure(4, false, u"  browse  ");
    Configure(6, false, u"   ");  // blank: the desktop's program
    Configure(0, true, u"ignored %1");
    Viewer::Init();
    // Created before the first OpenReport, so that all four starts are recorded, in order.
    RecordingLauncher launcher;
    Viewer::OpenReport(u"/abs/r.txt", ReportFileType::RTF);
    Viewer::OpenReport(FromUtf8(report), ReportFileType::HTMLSite);  // an HTML site uses the HTML viewer
    Viewer::OpenReport(FromUtf8(report), ReportFileType::CSV);
    Viewer::OpenReport(FromUtf8(report), ReportFileType::Text);
    EXPECT_EQ(launcher.Calls(),
              (std::vector<RecordingLauncher::Call>{{{"myview", "--file", "/abs/r.txt"}, ""},
                                                    {{"browse", report}, ""},
                                                    {{"xdg-open", report}, ""},
                                                    {{"xdg-open", report}, ""}}));
}

TEST(ViewerTest, AProgramThatCannotStartIsTold) {
    ScriptedPrompts prompts;
    Configure(7, false, u"nosuchviewer");
    Viewer::LoadSettings();
    RecordingLauncher launcher;
    // The error code supplies the second line of the message: ENOENT reads "No such file or
    // directory". The first line names the program, not the report.
    launcher.FailWith(ENOENT);
    prompts.Answer(MsgBoxResult::vbOK);
    Viewer::OpenReport(u"/abs/r.mht", ReportFileType::MHT);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Cannot start nosuchviewer:\r\nNo such file or directory",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

// The viewer part of the options dialog, kept in memory.
class FakeForm final : public ViewerSettingsForm {
  public:
    // at() throws for a kind that was never set, so reading a field that ShowSettings did not fill
    // fails the test instead of passing as false.
    bool Default(int32_t kind) const override { return ticked.at(kind); }
    void SetDefault(int32_t kind, bool on) override { ticked[kind] = on; }
    std::u16string EditorFile(int32_t kind) const override { return text.at(kind); }
    void SetEditorFile(int32_t kind, std::u16string_view t) override { text[kind] = std::u16string(t); }
    void EnableEditor(int32_t kind, bool enabled) override { editable[kind] = enabled; }
    bool MoreShown() const override { return shown; }

    // The maps also tell which kinds were touched, as an entry appears only when a setter or the
    // test writes it.
    std::map<int32_t, bool> ticked, editable;
    std::map<int32_t, std::u16string> text;
    bool shown = true;
};

TEST(ViewerTest, TheOptionsDialogShowsAndTakesTheConfiguration) {
    Configure(0, true, u"");
    Configure(1, false, u"pdfview %1");
    Viewer::LoadSettings();
    FakeForm form;
    Viewer::ShowSettings(form);
    EXPECT_TRUE(form.ticked.at(0));
    EXPECT_FALSE(form.editable.at(0));
    EXPECT_EQ(form.text.at(0), u"");  // nothing registered for text files here
    EXPECT_FALSE(form.ticked.at(1));
    EXPECT_TRUE(form.editable.at(1));
    EXPECT_EQ(form.text.at(1), u"pdfview %1");
    // Kind 3 has no viewer setting, so ShowSettings leaves it alone.
    EXPECT_EQ(form.ticked.count(3), 0u);

    // Not shown: nothing changes.
    form.shown = false;
    // This tick stays in the form. The first TakeSettings ignores it because MoreShown() is false;
    // the second one takes it, which is why Default1 reads true at the end.
    form.ticked[1] = true;
    Viewer::TakeSettings(form);
    EXPECT_FALSE(Viewer::Config(1).UseDefault);

    form.shown = true;
    form.ticked[0] = false;
    form.text[0] = u"textview";
    Viewer::TakeSettings(form);
    // Each fallback differs from the expected value, here true against false, so a missing entry
    // cannot pass for a stored one.
    EXPECT_EQ(PROFILE32::ReadSetting(u"Editors", u"Default0", true), false);
    EXPECT_EQ(PROFILE32::ReadSetting(u"Editors", u"Program0", std::u16string()), u"textview");
    // A kind that uses the default keeps its stored program.
    EXPECT_EQ(PROFILE32::ReadSetting(u"Editors", u"Default1", false), true);
    EXPECT_EQ(PROFILE32::ReadSetting(u"Editors", u"Program1", std::u16string()), u"pdfview %1");
}

TEST(ViewerTest, SelectingAFileOutputWithoutANameUsesTheReportFolder) {
    StdOutModule::InitStdOut(nullptr);
    Viewer::SetReportDirectorySource(nullptr);
    // With neither a name nor a source for the folder there is nowhere to write, and the call
    // throws.
    EXPECT_THROW(Viewer::SelectReportDevice(ReportDevice::File, ReportFileType::CSV, u""), InternalFault);
    Viewer::SetReportDirectorySource([] { return std::u16string(u"/tmp/reports"); });
    Viewer::SelectReportDevice(ReportDevice::File, ReportFileType::CSV, u"");
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::File);
    // The folder itself becomes the file name at this point; no numbered name such as rpt001.csv
    // is made yet.
    EXPECT_EQ(StdOutModule::GetFilename(), u"/tmp/reports");
    // Device 0 selects the display, which also takes the output away from the file for whatever
    // runs next.
    Viewer::SelectReportDevice(static_cast<ReportDevice>(0), ReportFileType::Text, u"");
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::Display);
    // The source outlives the test, so it is cleared for the tests that follow.
    Viewer::SetReportDirectorySource(nullptr);
}

}  // namespace
}  // namespace codrovan
