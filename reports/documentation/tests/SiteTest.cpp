// The frame of a web site: the frameset page on a real site folder, and the navigation links and
// Home page through a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ChooseFiles.h"
#include "platform/Utf.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// The tests take two routes to the same document class. The frameset test writes to a real folder
// and searches the page file, while the navigation test rebuilds lines from recorded device calls.
// Both use the five projects and the one module that SetUp puts in the tables. The last test
// checks the message boxes shown when a document cannot be started.
class SiteTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        for (int i = 1; i <= 5; ++i) {
            // The first name holds the four characters that must be escaped in HTML; the others
            // are P2 to P5. Five projects are one more than the title of the site spells out, so
            // the "etc." is exercised too.
            const std::u16string name = i == 1 ? u"A&B<C>\"D" : u"P" + std::u16string(1, char16_t(u'0' + i));
            tables.Project(name, u"/src/" + name + u".vbp", {.withFileEntry = false});
        }
        const int32_t file = tables.File(u"/src/modA.bas", FileKind::Module, 1);
        tables.Declarations(tables.Module(u"modA", file));
        chooser.Populate(true);
    }
    std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The navigation links as lines: a link as "[text>target]".
    S Navigation(const TomesmithOptions& options) {
        // The record is cleared before the report starts, so calls made by StartReport can
        // contribute to the lines, as can those of EndReport. Empty lines at the end are removed,
        // which lets a caller count lines or look at the last one.
        calls.clear();
        Tomesmith doc(options, &chooser, true);
        StdOutModule::StartReport(2, true);
        doc.WriteNavigationLinks();
        StdOutModule::EndReport(true);
        S out;
        std::string line;
        for (const std::string& c : calls) {
            const std::string arg =
                c.find('(') == std::string::npos ? "" : c.substr(c.find('(') + 1, c.size() - c.find('(') - 2);
            if (c.starts_with("Heading(")) out.push_back("## " + arg.substr(arg.find('|') + 1));
            // What follows the first bar of the recorded link is kept, so a link appears as "[File
            // index]" in the result.
            if (c.starts_with("InternalLink(")) line += "[" + arg.substr(arg.find('|') + 1) + "]";
            if (c.starts_with("PrintPart(")) line += arg;
            if (c.starts_with("PrintLine(")) {
                out.push_back(line + arg);
                line.clear();
            }
        }
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }

    testing::TableBuilder tables;
    ChooseFiles chooser;
};

TEST_F(SiteTest, FramesetEscapesTheTitleAndASiteKeepsACopy) {
    for (const bool mht : {false, true}) {
        const std::string folder = testing::TestTempPath(mht ? "mht-site" : "site");
        std::filesystem::remove_all(folder);
        StdOutModule::SetHTMLSiteDirectory(FromUtf8(folder));
        // An archive is also written by way of a site folder, so this holds in both turns of the
        // loop. The checks below read files from that folder and would mean nothing without it.
        ASSERT_TRUE(StdOutModule::IsHTMLSite());
        Tomesmith doc({.Site = !mht, .MHT = mht}, &chooser, true);
        StdOutModule::StartReport(2, true);
        doc.WriteFrameset();
        StdOutModule::EndTopic();
        StdOutModule::EndReport(true);
        // The page is read after the topic and the report have ended, when it is complete.
        const std::string page = ReadFile(folder + "/index.html");
        // Four of the five project names appear, joined by plus signs, and "etc." stands for P5.
        // The same escaped text is expected in the title element and in the body of the page.
        const std::string title = "A&amp;B&lt;C&gt;&quot;D + P2 + P3 + P4 etc.";
        EXPECT_NE(page.find("<TITLE>Project web site: " + title + "</TITLE>\r\n"), std::string::npos) << page;
        EXPECT_NE(page.find("project web site for " + title + ". It looks"), std::string::npos);
        EXPECT_NE(page.find("<FRAME SRC=\"Start.html\" SCROLLING=\"auto\" NAME=\"menu\"/>"),
                  std::string::npos);
        // Only a real site keeps the copy (an archive's parts are tested through the probe).
        EXPECT_EQ(std::filesystem::exists(folder + "/00index.html"), !mht);
        // Leaves the site folder as the output, so that the next turn, or the next test, starts
        // from the plain text display.
        StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    }
}

TEST_F(SiteTest, NavigationLinksByOutput) {
    Record(DeviceClass::CHTML);
    Record(DeviceClass::XDisplay);
    Record(DeviceClass::PaperDevice);
    // A single linked file: the footer line and the Indices, no Home link; no file index for a
    // classic project on a site.
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                  FromUtf8(testing::TestTempPath("nav.html")));
    const S page = Navigation({.TakesLinks = true});
    // Has to stop the test when it fails: page[0] and page.begin() + 1 below are not valid on an
    // empty list.
    ASSERT_GE(page.size(), 4u);
    EXPECT_TRUE(page[0].starts_with("Tomewright v")) << page[0];
    EXPECT_EQ(S(page.begin() + 1, page.end()), (S{"", "", "## Indices", "[File index]", "[Module index]",
                                                  "[Procedure index]", "[Dictionary]"}));
    // For a comment manual with reports, the link to the Reports page comes last.
    EXPECT_EQ(Navigation({.TakesLinks = true, .DocumentKind = 2, .CreateReports = true}).back(), "[Reports]");
    // Text: the footer line alone.
    StdOutModule::SetStdOutDevice(ReportDevice::Display, ReportFileType::Text, u"");
    EXPECT_EQ(Navigation({}).size(), 1u);
}

TEST_F(SiteTest, RefusalsOfTheCommandAndOfARun) {
    // The analysis state is shared by the whole program. It is reset here so that nothing from an
    // earlier test counts as an analysis, and again at the end so that phase 1 does not leak into
    // later tests.
    AnalysisState() = AnalysisStateRecord();
    AnalysisState().AnalysisPhase = 0;
    // One answer for each refusal below, in the order in which the messages come.
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    struct Wizard final : DocumentationWizard {
        void Show() override { shown = true; }
        bool shown = false;
    } wizard;
    {
        // The wizard stands in for the program's own within these braces. In phase 0 the command
        // is refused with a message; from phase 1 it opens the wizard and returns true.
        TestHost::Use<DocumentationWizard> useWizard(TestHost::Instance().tomewright_, wizard);
        EXPECT_FALSE(Tomesmith::ShowTomewright());
        AnalysisState().AnalysisPhase = 1;
        EXPECT_TRUE(Tomesmith::ShowTomewright());
    }
    EXPECT_TRUE(wizard.shown);
    // With no procedures in the table there is nothing to document, and Run refuses. The table is
    // still empty in the next attempt, yet the message there is about the missing selection.
    Procs().Truncate(0);
    EXPECT_FALSE(Tomesmith({}, &chooser, true).Run());
    chooser.DeselectAll();
    EXPECT_FALSE(Tomesmith({}, &chooser, false).Run());
    const auto info = MsgBoxIcon::vbInformation, warning = MsgBoxIcon::vbExclamation;
    const auto ok = MsgBoxButtons::vbOKOnly;
    // Exactly three messages, in this order, also prove that the successful start of the wizard
    // showed none.
    EXPECT_EQ(prompts.Prompts(),
              (std::vector<Prompt>{
                  Prompt::Message(u"Codrovan", u"Analyze a project before starting Tomewright.", info, ok),
                  Prompt::Message(u"Codrovan", u"Nothing to report.", warning, ok),
                  Prompt::Message(u"Codrovan", u"No file has been selected!", warning, ok)}));
    AnalysisState() = AnalysisStateRecord();
}

}  // namespace
}  // namespace codrovan
