// The report folder and "Save report as": the folder setting and its fallbacks, the dialog as the
// user sees it, the device a filter selects and the viewer that opens the finished report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devices/formats/CStdOut.h"
#include "devices/formats/StdOutModule.h"
#include "platform/Utf.h"
#include "reports/Report.h"
#include "reports/ReportHost.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/logic/ProjectDirectory.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

// Text and pattern alternate, and a filter index counts the pairs from 1: HTML is 1, RTF 2, PDF 3,
// Text 4, CSV 5 and MHT 6. The tests pass these numbers, so a filter added or moved here shifts
// them. The dialog's filter is compared with this string character by character.
constexpr char16_t kFilter[] =
    u"HTML page|*.html;*.htm|RTF file|*.rtf|PDF file|*.pdf|Text file|*.txt|CSV file|*.csv|MHT web "
    u"archive|*.mht";

// The report folder, the remembered dialog state, the output device and the view flag outlive a
// test, so they are put back to the same start on both sides of it: no folder set, output to the
// display, no viewer.
class ReportFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        OptionsModule::Options().ReportDirectory.clear();
        Report::ResetSaveReportAs();
        StdOutModule::InitStdOut(&stdOut);
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        StdOutModule::SetViewAfterReport(false);
    }
    void TearDown() override {
        OptionsModule::Options().ReportDirectory.clear();
        Report::ResetSaveReportAs();
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        StdOutModule::SetViewAfterReport(false);
        // `stdOut` is a member and is destroyed with the fixture, so the module must not keep its
        // address.
        StdOutModule::InitStdOut(nullptr);
    }
    // No separator is added, because the temporary directory's name already ends with one.
    static std::u16string DefaultFolder() {
        std::u16string temp = TempFile::GetTempDirectory();
        return temp + u"Codrovan reports";
    }

    ReportHost host;
    // Built with the address of `host`, which must therefore be declared first; members are
    // destroyed in reverse order, so the host also outlives it.
    CStdOut stdOut{&host};
    ScriptedPrompts prompts;
};

TEST_F(ReportFolderTest, SettingAndDefaultFolder) {
    // The folder has to be created, since a setting that names a missing one falls back to the
    // default.
    const std::string own = testing::TestTempPath("own reports");
    std::filesystem::create_directories(own);
    const std::u16string expectedDefault = DefaultFolder();
    struct Case {
        std::u16string setting;
        bool useDefault;
        std::u16string folder;
    };
    // The setting wins in the first case alone, where the folder exists and the default is not
    // asked for. An empty, missing or relative setting gives the default folder, and a drive
    // letter path has no leading slash, so it is a relative name here too.
    for (const Case& c :
         {Case{FromUtf8(own), false, FromUtf8(own)}, Case{FromUtf8(own), true, expectedDefault},
          Case{u"", false, expectedDefault}, Case{u"/nonexistent", false, expectedDefault},
          Case{u"rel", false, expectedDefault}, Case{u"C:\\Reports", false, expectedDefault}}) {
        OptionsModule::Options().ReportDirectory = c.setting;
        EXPECT_EQ(Report::GetReportDirectory(c.useDefault), c.folder) << ToUtf8(c.setting);
    }
    // The test does not create the default folder itself; after the lookups above it has to be
    // there, open to its owner alone.
    struct stat st {};
    ASSERT_EQ(::stat(ToUtf8(expectedDefault).c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A file where the folder should be: the temporary folder itself.
    std::filesystem::remove_all(ToUtf8(expectedDefault));
    // The stream is a temporary and closes at the end of this statement, so the file is on disk
    // before the next lookup.
    std::ofstream(ToUtf8(expectedDefault)) << "x";
    std::u16string temp = TempFile::GetTempDirectory();
    // The fallback is expected without its trailing separator, which GetTempDirectory includes.
    temp.pop_back();
    EXPECT_EQ(Report::GetDefaultReportDirectory(), temp);
    // A leftover file under this name would force the fallback on later tests.
    std::filesystem::remove(ToUtf8(expectedDefault));
}

TEST_F(ReportFolderTest, TextFilterWritesATextFileAndOpensItOnce) {
    RecordingLauncher launcher;
    const std::string folder = testing::TestTempPath("saved");
    std::filesystem::create_directories(folder);
    // The name says HTML but the answer picks filter 4, Text. The dialog offered filter 1, so the
    // filter was changed by the user and outranks the extension.
    const std::u16string path = FromUtf8(folder + "/r.html");
    prompts.AnswerFile(path, 4);
    Report::SaveReportAs();
    prompts.ExpectPrompts({Prompt::Save(u"Save report as", kFilter)});
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::File);
    EXPECT_EQ(StdOutModule::GetFileType(), ReportFileType::Text);
    EXPECT_TRUE(StdOutModule::ViewAfterReport());

    // Writes to the chosen file and opens the viewer when it is finished, so the file and the
    // launcher are checked after this call.
    Report::StatusReport();
    std::ifstream written(ToUtf8(path), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(written)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("ANALYSIS STATUS"), std::string::npos) << text;
    EXPECT_EQ(text.find("<"), std::string::npos);  // no HTML
    // Stops the test here when nothing was launched, because the next line reads the first call.
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", ToUtf8(path)}));
    // The next report goes to the screen again.
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::Display);
}

// The filter left as the dialog offered it gives way to the extension typed: "x.pdf" under "HTML
// page" writes a PDF file, and the next dialog offers the PDF filter.
TEST_F(ReportFolderTest, TypedExtensionUnderTheOfferedFilterChoosesTheType) {
    const std::string folder = testing::TestTempPath("typed");
    std::filesystem::create_directories(folder);
    struct Case {
        const char* name;
        // `offered` is the filter the dialog opens with and `answered` the one it returns. They
        // are equal in these cases, which is what lets the extension decide.
        int offered, answered;
        ReportFileType type;
    };
    // The case of the extension does not matter, as x.CSV shows, and .htm counts as HTML. An
    // unknown extension or none leaves the filter in charge, so x.doc and x are HTML.
    for (const Case& c : {Case{"x.pdf", 1, 1, ReportFileType::PDF}, Case{"x.CSV", 3, 3, ReportFileType::CSV},
                          Case{"x.htm", 6, 6, ReportFileType::HTML},
                          Case{"x.doc", 1, 1, ReportFileType::HTML}, Case{"x", 1, 1, ReportFileType::HTML}}) {
        // Without the reset, the filter remembered from the previous round would be on offer.
        Report::ResetSaveReportAs();
        // A reset dialog offers filter 1, so an earlier dialog is needed just for 3 and 6. Its
        // name "y" has no extension that could override the filter.
        if (c.offered != 1) {
            // An earlier dialog left its filter as the one offered next.
            prompts.AnswerFile(FromUtf8(folder + "/y"), c.offered);
            Report::SaveReportAs();
        }
        prompts.AnswerFile(FromUtf8(folder + "/" + c.name), c.answered);
        Report::SaveReportAs();
        // The earlier dialog, if there was one, is recorded as well, so the last request is the
        // one under test.
        EXPECT_EQ(std::get<FileDialogRequest>(prompts.Requests().back()).filterIndex, c.offered) << c.name;
        EXPECT_EQ(StdOutModule::GetFileType(), c.type) << c.name;
        // The name is kept as typed: nothing is appended to "x", nor is "x.doc" renamed.
        EXPECT_EQ(StdOutModule::GetFilename(), FromUtf8(folder + "/" + c.name)) << c.name;
    }
    Report::ResetSaveReportAs();
    // The first answer comes back with filter 1, but its extension makes it PDF. The second is a
    // cancel, there just to see what is offered: 3, the filter of the type chosen and not the
    // index answered.
    prompts.AnswerFile(FromUtf8(folder + "/z.pdf"), 1).AnswerFile(u"");
    Report::SaveReportAs();
    Report::SaveReportAs();
    EXPECT_EQ(std::get<FileDialogRequest>(prompts.Requests().back()).filterIndex, 3);
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    StdOutModule::SetViewAfterReport(false);
}

TEST_F(ReportFolderTest, TheDialogRemembersFolderAndFilter) {
    const std::string folder = testing::TestTempPath("remembered");
    std::filesystem::create_directories(folder);
    // The first dialog opens in the analysed project's folder.
    const std::u16string project = FromUtf8(testing::TestTempPath("project"));
    std::filesystem::create_directories(ToUtf8(project));
    // The fixture does not reset the project directory, so this test keeps the old one and puts it
    // back at its end.
    const std::u16string kept = DazavazMainModule::GetDazavazDirectory();
    DazavazMainModule::SetDazavazDirectory(project, true);
    prompts.AnswerFile(FromUtf8(folder + "/a.pdf"), 3);
    Report::SaveReportAs();
    EXPECT_EQ(StdOutModule::GetFileType(), ReportFileType::PDF);
    EXPECT_EQ(StdOutModule::GetFilename(), FromUtf8(folder + "/a.pdf"));
    // Sets the output back to the display, so that the checks after the cancelled dialog can show
    // it was left alone.
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    StdOutModule::SetViewAfterReport(false);

    // The second dialog opens where the first left off; a cancel changes nothing.
    prompts.AnswerFile(u"");
    Report::SaveReportAs();
    // Both requests are indexed below, so a missing one has to stop the test.
    ASSERT_EQ(prompts.Requests().size(), 2u);
    const FileDialogRequest& first = std::get<FileDialogRequest>(prompts.Requests()[0]);
    const FileDialogRequest& second = std::get<FileDialogRequest>(prompts.Requests()[1]);
    EXPECT_EQ(first.initialFolder, project);
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_TRUE(first.save);
    EXPECT_TRUE(first.defaultExtension.empty() && first.initialName.empty());
    EXPECT_EQ(first.flags, FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                               FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn);
    // The folder is taken from the chosen file's path, without the name a.pdf.
    EXPECT_EQ(second.initialFolder, FromUtf8(folder));
    EXPECT_EQ(second.filterIndex, 3);
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::Display);
    EXPECT_FALSE(StdOutModule::ViewAfterReport());

    // Each filter selects its type, whatever the extension typed; an index the filter lacks
    // leaves the output as it was.
    struct Case {
        int index;
        ReportDevice device;
        ReportFileType type;
    };
    // The order of the cases counts. The filters on offer are 3, 1, 2, 5 and 6 in turn, so an
    // answer never equals the offer and the .txt in the name has no say. Two equal indexes in a
    // row would let the extension choose Text.
    for (const Case& c :
         {Case{1, ReportDevice::File, ReportFileType::HTML}, Case{2, ReportDevice::File, ReportFileType::RTF},
          Case{5, ReportDevice::File, ReportFileType::CSV}, Case{6, ReportDevice::File, ReportFileType::MHT},
          Case{7, ReportDevice::Display, ReportFileType::Text}}) {
        // A known start for each round: with index 7 the output must still be what is set here.
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
        StdOutModule::SetViewAfterReport(false);
        prompts.AnswerFile(FromUtf8(folder + "/b.txt"), c.index);
        Report::SaveReportAs();
        EXPECT_EQ(StdOutModule::GetStdOutDevice(), c.device) << c.index;
        EXPECT_EQ(StdOutModule::GetFileType(), c.type) << c.index;
        EXPECT_EQ(StdOutModule::ViewAfterReport(), c.index <= 6) << c.index;
    }
    // After the index the filter lacks, the dialog opens with the last one it has.
    prompts.AnswerFile(u"");
    Report::SaveReportAs();
    // Index 7 was not remembered.
    EXPECT_EQ(std::get<FileDialogRequest>(prompts.Requests().back()).filterIndex, 6);
    DazavazMainModule::SetDazavazDirectory(kept, true);
}

}  // namespace
}  // namespace codrovan
