// The wizard's steps without its window: the start of a whole or partial document, the target by
// output, the checks that keep a step, and the options page by document, output and analysis.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/Report.h"
#include "reports/documentation/TomewrightLogic.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/OptionsModule.h"

namespace codrovan {
namespace {

using W = TomewrightLogic;

// The steps count from 0: files, document kind, output with its target, options. Start only
// records here, so a finished run leaves its arguments in started and starts and writes no
// document.
class TomewrightLogicTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        reportFolder = testing::TestTempPath("tomewright-reports");
        // Emptied for each test, because the numbered site folders and the check of a site target
        // depend on what is already in it.
        std::filesystem::remove_all(reportFolder);
        std::filesystem::create_directories(reportFolder);
        savedFolder = OptionsModule::Options().ReportDirectory;
        OptionsModule::Options().ReportDirectory = FromUtf8(reportFolder);
        Report::InstallReportDirectory();
        const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
        for (const char16_t* name : {u"/src/modA.bas", u"/src/modB.bas"}) {
            const int32_t file = tables.File(name, FileKind::Module, proj);
            // Without this flag a file does not count as reportable, and the wizard would stop at
            // its first step.
            Files()[file].CodeParsed = true;
            tables.Declarations(tables.Module(Filename(name), file));
        }
        AnalysisState().AnalysisPhase = 2;
        wizard.Start = [this](const TomesmithOptions& options, bool whole) {
            started = options;
            starts.push_back(whole);
        };
        wizard.Load();
    }
    void TearDown() override {
        OptionsModule::Options().ReportDirectory = savedFolder;
        ReportTest::TearDown();
    }
    static std::u16string Filename(const char16_t* path) {
        const std::u16string text(path);
        // For /src/modA.bas the slash is at 4 and the dot at 9, so this takes 9 - 4 - 1 = 4
        // letters from position 5: modA. The path needs both signs.
        return text.substr(text.rfind(u'/') + 1, text.rfind(u'.') - text.rfind(u'/') - 1);
    }
    // Forward to the options page with the kind and output given.
    void ToOptions(W::Kind kind, W::Output output) {
        // Has to start at step 0, right after Load, as each Continue moves on by one step and the
        // kind and output are set on the step that asks for them.
        wizard.Continue();
        wizard.SetKind(kind);
        wizard.Continue();
        wizard.SelectOutput(output);
        wizard.Continue();
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_EQ(wizard.Step(), 3);
    }

    testing::TableBuilder tables;
    W wizard;
    TomesmithOptions started;
    std::vector<bool> starts;
    std::string reportFolder;
    std::u16string savedFolder;
};

TEST_F(TomewrightLogicTest, AllFilesStartTheWholeDocumentAndOneDeselectedThePartialOne) {
    for (const bool deselectOne : {false, true}) {
        // Load takes the wizard back to its first step, which the second round needs after the
        // finished first one.
        wizard.Load();
        if (deselectOne) wizard.Files.Selected(wizard.Files.Items().front().FileNr, false);
        ToOptions(W::Source, W::Text);
        EXPECT_EQ(wizard.ContinueCaption(), u"&Report");
        EXPECT_TRUE(wizard.Continue());
    }
    EXPECT_EQ(starts, (std::vector<bool>{true, false}));
    EXPECT_EQ(started.DocumentKind, 1);  // text takes no links
    EXPECT_EQ(StdOutModule::GetFileType(), ReportFileType::Text);
}

TEST_F(TomewrightLogicTest, TheAutomaticTargetFollowsTheOutput) {
    const std::u16string folder = FromUtf8(reportFolder) + u"/";
    wizard.SelectOutput(W::PDF);
    EXPECT_EQ(wizard.Target(), folder + u"*.pdf");
    EXPECT_EQ(wizard.TargetLabel(), u"&Target file:");
    wizard.SelectOutput(W::Text);
    EXPECT_EQ(wizard.Target(), folder + u"*.txt");
    wizard.SelectOutput(W::HTMLSite);
    // A site is a folder, so its star has no extension. The star gives way to a numbered name such
    // as rpt001 when the run starts.
    EXPECT_EQ(wizard.Target(), folder + u"*");
    EXPECT_EQ(wizard.TargetLabel(), u"&Target directory:");
    EXPECT_TRUE(wizard.TargetEnabled());
    for (const W::Output device : {W::Printer, W::Display}) {
        wizard.SelectOutput(device);
        EXPECT_FALSE(wizard.TargetEnabled());
    }
    // A target typed by hand keeps its name and takes the extension of the output.
    wizard.SetAutomatic(false);
    wizard.SelectOutput(W::PDF);
    wizard.SetTarget(folder + u"manual.pdf");
    wizard.SelectOutput(W::RTF);
    EXPECT_EQ(wizard.Target(), folder + u"manual.rtf");
    EXPECT_EQ(wizard.Color(), W::TargetColor::Normal);
}

TEST_F(TomewrightLogicTest, TargetsThatAreNotValid) {
    const std::string site = reportFolder + "/site";
    std::filesystem::create_directories(site);
    struct Case {
        W::Output output;
        std::u16string target;
        bool valid;
    };
    // A file target needs a full path in an existing folder and must not be a folder itself. A
    // site needs an existing folder, and one that holds another folder is refused. The printer
    // ignores the target, so even the relative doc.pdf passes.
    const Case cases[] = {
        {W::PDF, FromUtf8(reportFolder) + u"/doc.pdf", true},
        {W::PDF, u"doc.pdf", false},
        {W::PDF, FromUtf8(reportFolder) + u"/missing/doc.pdf", false},
        {W::PDF, FromUtf8(reportFolder), false},
        {W::HTMLSite, FromUtf8(site), true},
        {W::HTMLSite, FromUtf8(reportFolder), false},  // holds the folder "site"
        {W::HTMLSite, FromUtf8(reportFolder) + u"/none", false},
        {W::Printer, u"doc.pdf", true},
    };
    for (const Case& c : cases) {
        // The output comes first because choosing it can change the extension of a typed target;
        // the other order could alter the path under test.
        wizard.SelectOutput(c.output);
        wizard.SetAutomatic(false);
        wizard.SetTarget(c.target);
        EXPECT_EQ(wizard.IsTargetValid(), c.valid) << ToUtf8(c.target);
        if (c.output != W::Printer) {
            EXPECT_EQ(wizard.Color(), c.valid ? W::TargetColor::Normal : W::TargetColor::Red)
                << ToUtf8(c.target);
        }
    }
    wizard.SetAutomatic(true);
    EXPECT_EQ(wizard.Color(), W::TargetColor::Grey);
}

TEST_F(TomewrightLogicTest, StepsKeepTheirInputUntilItIsSound) {
    // Answers in the order the questions come: OK to the missing selection, No to the default
    // folder, which keeps the typed target, and Yes, which switches to the automatic one but stays
    // on the step until the next Continue.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbNo).Answer(MsgBoxResult::vbYes);
    wizard.DeselectAll();
    EXPECT_FALSE(wizard.Continue());
    EXPECT_EQ(wizard.Step(), 0);
    wizard.SelectAll();
    wizard.Continue();
    wizard.Continue();
    wizard.SelectOutput(W::PDF);
    wizard.SetAutomatic(false);
    wizard.SetTarget(u"doc.pdf");
    wizard.Continue();
    EXPECT_EQ(wizard.Step(), 2);
    wizard.Continue();
    EXPECT_EQ(wizard.Step(), 2);
    EXPECT_TRUE(wizard.Automatic());
    wizard.Continue();
    EXPECT_EQ(wizard.Step(), 3);
    EXPECT_TRUE(wizard.BackEnabled());
    wizard.Back();
    EXPECT_EQ(wizard.Step(), 2);
    const std::u16string question = u"Report target not valid. Use default directory?";
    prompts.ExpectPrompts(
        {Prompt::Message(u"Tomewright", u"Select some files.", MsgBoxIcon::vbInformation,
                         MsgBoxButtons::vbOKOnly),
         Prompt::Message(u"Tomewright", question, MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo),
         Prompt::Message(u"Tomewright", question, MsgBoxIcon::vbQuestion, MsgBoxButtons::vbYesNo)});
    // No reportable file at all.
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) Files()[nr].CodeParsed = false;
    // Load has to run again to see the cleared flags. The message then differs from the one for a
    // list with nothing selected.
    wizard.Load();
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(wizard.Continue());
    prompts.ExpectPrompts({Prompt::Message(u"Tomewright", u"No files to report.", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
}

TEST_F(TomewrightLogicTest, TwoAutomaticSitesGetNumberedFolders) {
    for (int run = 0; run < 2; ++run) {
        wizard.Load();
        ToOptions(W::Source, W::HTMLSite);
        EXPECT_TRUE(wizard.Continue());
        // Continue itself makes the folder, as Start only records here. The first run leaves
        // rpt001 behind, so the second takes the next number.
        EXPECT_TRUE(std::filesystem::is_directory(reportFolder + (run == 0 ? "/rpt001" : "/rpt002")));
        EXPECT_TRUE(StdOutModule::IsHTMLSite());
        EXPECT_TRUE(started.Site);
        // Source keeps kind 0 on a site, while the text output in the first test turned it into 1.
        EXPECT_EQ(started.DocumentKind, 0);
        EXPECT_TRUE(started.CreateReports);
    }
    wizard.Cancel();
    // The output device is static state shared beyond this wizard, and Cancel sets it back to the
    // display.
    EXPECT_EQ(StdOutModule::GetStdOutDevice(), ReportDevice::Display);
}

TEST_F(TomewrightLogicTest, TheOptionsPageByDocumentOutputAndAnalysis) {
    // Packs a check box into a short text: on or off for enabled, + or - for ticked. So off+ is a
    // box that is ticked and cannot be changed.
    auto state = [](const W::Check& c) {
        return std::string(c.Enabled ? "on" : "off") + (c.Value ? "+" : "-");
    };
    struct Case {
        const char* what;
        int32_t phase;
        W::Kind kind;
        W::Output output;
        std::string calledBy, problems, lineNumbers, reports, unescaped, scope0;
    };
    const Case cases[] = {
        {"unformatted manual to a site", 2, W::CommentsOnly, W::HTMLSite, "on-", "off-", "off-", "on-",
         "off-", "on+"},
        {"manual to an HTML page", 2, W::Comments, W::HTMLPage, "off-", "off-", "off-", "off-", "on-", "on+"},
        {"source to a site", 2, W::Source, W::HTMLSite, "on+", "on-", "on+", "on+", "off-", "off+"},
        {"source to a PDF file", 2, W::Source, W::PDF, "off-", "on-", "on+", "off-", "off-", "off+"},
        {"source before phase 2", 1, W::Source, W::MHT, "off-", "off-", "on+", "on+", "off-", "off+"},
    };
    for (const Case& c : cases) {
        // Set before Load, since the page depends on the phase: for source, problems are on- at
        // phase 2 and off- at phase 1.
        AnalysisState().AnalysisPhase = c.phase;
        wizard.Load();
        ToOptions(c.kind, c.output);
        EXPECT_EQ(state(wizard.CalledBy), c.calledBy) << c.what;
        EXPECT_EQ(state(wizard.Calls), c.calledBy) << c.what;
        EXPECT_EQ(state(wizard.Problems), c.problems) << c.what;
        EXPECT_EQ(state(wizard.LineNumbers), c.lineNumbers) << c.what;
        EXPECT_EQ(state(wizard.Reports), c.reports) << c.what;
        EXPECT_EQ(state(wizard.Unescaped), c.unescaped) << c.what;
        // Scope is a choice of one, not a set of boxes, so its enabled flag and the choice are
        // joined into a Check for state. Source gives off+: scope 0, fixed.
        EXPECT_EQ(state(W::Check{wizard.Scope[0].Enabled, wizard.ScopeChoice == 0}), c.scope0) << c.what;
        // A plain Windows EXE exposes nothing.
        EXPECT_FALSE(wizard.Scope[2].Enabled) << c.what;
    }
    // The project type decides scope 2: closed for the EXE above, open for an ActiveX DLL, whose
    // classes other programs can use. Load follows so that the page is worked out anew.
    Projs()[1].Type = DazavazType::ActiveXDll;
    wizard.Load();
    ToOptions(W::Comments, W::Text);
    EXPECT_TRUE(wizard.Scope[2].Enabled);
    wizard.ScopeChoice = 2;
    EXPECT_EQ(wizard.Options().MemberScope, 2);
    EXPECT_EQ(wizard.Options().DocumentKind, 2);
}

}  // namespace
}  // namespace codrovan
