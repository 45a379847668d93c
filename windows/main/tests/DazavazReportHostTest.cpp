// The main window's answers to the report layer's device requests.
#include <gtest/gtest.h>

#include <filesystem>

#include "devices/formats/FontData.h"
#include "devices/formats/StdOutModule.h"
#include "platform/Utf.h"
#include "reports/Report.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/logic/FontLogic.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "windows/main/ui/DazavazReportHost.h"

namespace codrovan {
namespace {

// With no report folder of the user's, a report to a file asks where in the Save dialog, which
// opens in the analysed project's folder; a cancel chooses none.
TEST(DazavazReportHostTest, WithoutAReportFolderTheSaveDialogAsksWhere) {
    DazavazReportHost host;
    ScopedReportHost installed(host);
    StdOutModule::InitTexts();
    Report::ResetSaveReportAs();
    OptionsModule::Options().ReportDirectory.clear();
    const std::filesystem::path project = std::filesystem::temp_directory_path() / "dazavaz-host-project";
    std::filesystem::remove_all(project);
    std::filesystem::create_directories(project);
    const std::u16string keptProject = DazavazMainModule::GetDazavazDirectory();
    DazavazMainModule::SetDazavazDirectory(FromUtf8(project.string()), true);
    ScriptedPrompts prompts;
    RecordingLauncher launcher;
    StdOutModule::SetViewAfterReport(false);
    const std::string chosen = (project / "summary.csv").string();
    prompts.AnswerFile(FromUtf8(chosen), 1).AnswerFile(u"");
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, Report::GetReportDirectory(false));
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"one");
    StdOutModule::EndReport(false);
    // A cancel chooses no file (the report layer then shows the report on the screen); the user's
    // own folder gets its numbered file without a question.
    EXPECT_EQ(
        Report::ChooseReportFile(Report::GetDefaultReportDirectory(), u"/t/rpt001.csv", ReportFileType::CSV),
        u"");
    EXPECT_EQ(
        Report::ChooseReportFile(FromUtf8(project.string()) + u"/", u"/p/rpt001.csv", ReportFileType::CSV),
        u"/p/rpt001.csv");
    ASSERT_EQ(prompts.Requests().size(), 2u);
    const auto& first = std::get<FileDialogRequest>(prompts.Requests()[0]);
    EXPECT_EQ(first.title, u"Save report as");
    EXPECT_EQ(first.filter, u"CSV file|*.csv");
    EXPECT_EQ(first.initialFolder, FromUtf8(project.string()));
    EXPECT_EQ(first.defaultExtension, u"csv");
    EXPECT_TRUE(std::filesystem::exists(chosen));
    // Nothing numbered in the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(ToUtf8(Report::GetDefaultReportDirectory()) + "/rpt001.csv"));
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    DazavazMainModule::SetDazavazDirectory(keptProject, true);
    std::filesystem::remove_all(project);
}

TEST(DazavazReportHostTest, DeviceMarksNextDeviceAndFonts) {
    DazavazReportHost host;
    std::vector<std::pair<int32_t, int32_t>> shown;
    host.ShowDevice = [&](int32_t item, int32_t bitmap) { shown.emplace_back(item, bitmap); };
    ScopedReportHost installed(host);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dazavaz-host-reports";
    std::filesystem::create_directories(folder);
    OptionsModule::Options().ReportDirectory = FromUtf8(folder.string() + "/");

    // An HTML site checks the HTML item; after its report the display follows.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTMLSite, FromUtf8(folder.string()));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), std::make_pair(3, 205));
    bool handled = false;
    host.OnDeviceReset(handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::Display);
    EXPECT_EQ(shown.back(), std::make_pair(0, 200));
    // After any other file report the same type again, in the report folder.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::RTF,
                                  FromUtf8((folder / "a.rtf").string()));
    host.OnDeviceReset(handled);
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::File);
    EXPECT_EQ(StdOutModule::GetFileType(), ReportFileType::RTF);
    EXPECT_EQ(StdOutModule::GetFilename(), Report::GetReportDirectory(false));
    EXPECT_EQ(shown.back(), std::make_pair(4, 204));

    // Fixed-width text, code and proportional text take font roles 2, 0 and 3, and the character
    // set of the font the system gives.
    const std::pair<int32_t, FontSettings::FontRole> uses[] = {{1, 2}, {2, 0}, {0, 3}};
    for (const auto& [use, role] : uses) {
        std::u16string name;
        int32_t charset = -1;
        float size = 0;
        host.RequireFontData(use, name, charset, size);
        EXPECT_EQ(name, FontSettings::Fontname(role)) << use;
        EXPECT_EQ(size, static_cast<float>(FontSettings::FontSize(role))) << use;
        FontData made;
        ASSERT_TRUE(made.SetFont2(name, size, false, false, false, false, FontSettings::FontCharset(role)));
        EXPECT_EQ(charset, made.CharSet()) << use;
    }
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    OptionsModule::Options().ReportDirectory.clear();
    std::filesystem::remove_all(folder);
}

// A file report tells where it went and opens in the viewer of its type; a failing viewer says why.
TEST(DazavazReportHostTest, FileReportSaysWhereItIsAndOpensInItsViewer) {
    DazavazReportHost host;
    std::vector<std::u16string> status;
    host.ShowReportFile = [&](const std::u16string& text) { status.push_back(text); };
    ScopedReportHost installed(host);
    StdOutModule::InitTexts();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dazavaz-host-files";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    OptionsModule::Options().ReportDirectory = FromUtf8(folder.string() + "/");
    RecordingLauncher launcher;
    const std::string first = (folder / "rpt001.csv").string();
    StdOutModule::SetViewAfterReport(true);
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, FromUtf8(folder.string()));
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"one");
    StdOutModule::EndReport(false);
    ASSERT_TRUE(std::filesystem::exists(first));
    EXPECT_EQ(status, std::vector<std::u16string>{u"Report saved as " + FromUtf8(first)});
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", first}));

    // Without the flag the file is still announced, and nothing is started.
    StdOutModule::SetViewAfterReport(false);
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::CSV, FromUtf8(folder.string()));
    StdOutModule::StartReport(0);
    StdOutModule::PrintLine(u"two");
    StdOutModule::EndReport(false);
    EXPECT_EQ(status.back(), u"Report saved as " + FromUtf8((folder / "rpt002.csv").string()));
    EXPECT_EQ(launcher.Calls().size(), 1u);

    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    OptionsModule::Options().ReportDirectory.clear();
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace codrovan
