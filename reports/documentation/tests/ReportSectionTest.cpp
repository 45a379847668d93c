// The report section of a web site on a real site folder: which groups and pages an analysis gets,
// a failing report that costs only its own page, the open-in-viewer switch, and a stop in the
// progress window. The pages are stand-ins registered in the report table under their places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ChooseFiles.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/ReportPages.h"
#include "reports/documentation/Tomesmith.h"
#include "tables/CtrlMod.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/GaugeForms.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Place 3 gives "Page3". The same key names the page file, "Page3.html", and appears in its title
// and body. The pattern in ReportsPageLinks relies on this form, so the two have to change
// together.
std::u16string Key(int32_t order) {
    return FromUtf8("Page" + std::to_string(order));
}

// Places 13-22, 52-57 and 59-61 need a complete analysis, as their reports do; 46 and 47 are not
// registered, so the string literal group has a heading and no page. 3 fails before its report
// starts, 9 half-way through.
void RegisterStandIns() {
    for (int32_t order = 1; order <= 61; ++order) {
        if (order == 46 || order == 47) continue;
        const bool complete = (order >= 13 && order <= 22) || (order >= 52 && order <= 57) || order >= 59;
        // Both functions capture by value because they are called long after this turn of the
        // loop. The last one is asked whether the page is available, so a page that needs a
        // complete analysis follows the phase in force at that moment and not the one at
        // registration.
        ReportPages::Register({order, Key(order), u"Title " + Key(order),
                               [order] {
                                   // The message of the exception is part of what is tested: it
                                   // has to appear in the error line on the page.
                                   if (order == 3) throw VBError(5, "Report.Three", "three refused");
                                   StdOutModule::StartReport(0);
                                   StdOutModule::Title(u"Title " + Key(order));
                                   StdOutModule::PrintLine(u"Body of " + Key(order));
                                   if (order == 9) throw VBError(7, "Report.Nine", "nine ran out");
                                   StdOutModule::EndReport(false);
                               },
                               [complete] { return !complete || ReportPages::AnalysisComplete(); }});
    }
}

// Reads in binary mode, so line ends come back as written. A file that does not exist gives an
// empty string, which shows up as text not found in the checks that search the page.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A gauge whose window cancels once the report section has made `steps` steps.
class CancellingWindow final : public GaugeFormWindow {
  public:
    explicit CancellingWindow(int32_t steps) : steps_(steps) {}
    // Nothing is shown and nothing waits: the work behind the gauge runs inside this call. The
    // logic pointer has to be set before it.
    void ShowModal() override { logic->Activated(); }
    void Close() override {}
    bool IsShown() const override { return true; }
    void SetTitle(const std::u16string&) override {}
    std::u16string Title() const override { return {}; }
    void EnableCancel(bool) override {}
    void ClearBar() override {}
    void FillBar(double) override {
        if (logic->Max() == 55 && logic->Value() >= steps_) logic->StopNow = true;
    }
    void Yield() override {}
    // Not owned. The window factory of the test sets it anew whenever a gauge is made, so it
    // refers to the latest one.
    GaugeFormLogic* logic = nullptr;

  private:
    int32_t steps_;
};

class ReportSectionTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        RegisterStandIns();
        folder = testing::TestTempPath("report-section");
        // Pages left by an earlier run would satisfy the checks for existing files and hide a page
        // that was not written.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // The replacement gauge windows are taken away before the base fixture is torn down. In
        // tests that installed none, the pointer is null and the reset does nothing.
        windows.reset();
        ReportTest::TearDown();
    }
    std::unique_ptr<ScopedGaugeForms> windows;
    // The series written into a site, as "## heading" and page keys in order.
    S Series(Tomesmith& doc) {
        // A reduced document: a Home topic, the reports, then the Reports page, all within one
        // continued report. The Reports page comes after the series because it links the pages the
        // series has listed.
        StdOutModule::SetHTMLSiteDirectory(FromUtf8(folder));
        StdOutModule::StartReport(2, true);
        StdOutModule::TopicStart(u"Home", u"Home", u"", 0);
        StdOutModule::PrintLine(u"Home");
        StdOutModule::EndTopic();
        doc.WriteReports();
        doc.WriteReportsPage();
        StdOutModule::EndReport(true);
        return Listed(doc);
    }
    static S Listed(const Tomesmith& doc) {
        S out;
        // In the report list, an entry with an empty key is a group heading and has just a title;
        // an entry with a key is a page.
        for (const auto& [key, title] : doc.ReportList)
            out.push_back(key.empty() ? "## " + ToUtf8(title) : ToUtf8(key));
        return out;
    }
    // The links of the Reports page, in order.
    S ReportsPageLinks() const {
        const std::string html = ReadFile(std::filesystem::path(folder) / "Reports.html");
        S links;
        const std::regex href("HREF=\"(Page[0-9]+)\\.html\"");
        for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator();
             ++it)
            links.push_back((*it)[1]);
        return links;
    }
    // Both ends are included: Pages(48, 51) gives four keys.
    static S Pages(int32_t first, int32_t last) {
        S out;
        for (int32_t order = first; order <= last; ++order) out.push_back(ToUtf8(Key(order)));
        return out;
    }

    testing::TableBuilder tables;
    ChooseFiles chooser;
    std::string folder;
};

// Joins expected lists, so that a series can be written as headings and page ranges in order. The
// left side is taken by value and extended, which leaves shared pieces such as lists and
// interfaces unchanged.
S operator+(S a, const S& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(ReportSectionTest, GroupsAndPagesFollowTheAnalysis) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char* what;
        int32_t phase;
        bool withNet, withControl;
        S expected;
    };
    const S lists = S{"## Lists"} + Pages(1, 12);
    const S interfaces = S{"## Module interface"} + Pages(23, 25) +
                         S{"## Interfaces", "Page26", "## Module members"} + Pages(27, 43) +
                         S{"## Compiler directives and libraries", "Page44", "Page45", "## String literals"};
    const S forms = S{"## Forms and controls"} + Pages(48, 51);
    // The cases differ in three ways. Without a control the forms group is missing, although the
    // form file is there. A .NET project takes away Page59 and shortens the last heading to
    // "Metrics". In phase 1 the pages that need a complete analysis go, and groups left without
    // pages lose their headings too; Summaries stays because Page58 is available in both phases.
    const Case cases[] = {
        {"complete, classic only, no controls", 2, false, false,
         lists + S{"## Reference reports"} + Pages(13, 22) + interfaces + S{"## Problem reports"} +
             Pages(52, 56) + S{"## Summaries", "Page57", "Page58", "## Metrics and compatibility"} +
             Pages(59, 61)},
        {"complete, classic and .NET, a control", 2, true, true,
         lists + S{"## Reference reports"} + Pages(13, 22) + interfaces + forms + S{"## Problem reports"} +
             Pages(52, 56) + S{"## Summaries", "Page57", "Page58", "## Metrics", "Page60", "Page61"}},
        {"phase 1 only", 1, true, true, lists + interfaces + forms + S{"## Summaries", "Page58"}},
    };
    for (const Case& c : cases) {
        caseContext.Next();
        const int32_t project = tables.Project(u"Classic", u"/src/Classic.vbp");
        const int32_t form = tables.File(u"/src/Form1.frm", FileKind::Form, project);
        if (c.withNet) tables.Project(u"Net", u"/src/Net.vbproj", {.version = VBVersionCode::VB2005});
        if (c.withControl) CtrlMod::AddCtrl(form, u"CommandButton", u"Command1", u"VB.CommandButton");
        AnalysisState().AnalysisPhase = c.phase;
        // The cases share one site folder, so the pages of the previous case have to go before
        // this one is written.
        std::filesystem::remove_all(folder);
        Tomesmith doc({.Site = true, .CreateReports = true}, &chooser, true);
        const S series = Series(doc);
        EXPECT_EQ(series, c.expected) << c.what;
        // The Reports page links the pages listed, the string literal group with its heading alone.
        S pages;
        for (const std::string& entry : series)
            if (!entry.starts_with("## ")) pages.push_back(entry);
        // The list kept in memory and the links on the written page are separate results; both
        // must name the same pages in the same order.
        EXPECT_EQ(ReportsPageLinks(), pages) << c.what;
        EXPECT_NE(ReadFile(std::filesystem::path(folder) / "Reports.html").find("String literals</H3>"),
                  std::string::npos)
            << c.what;
    }
}

TEST_F(ReportSectionTest, AFailingReportLeavesAnErrorLineAndTheSeriesGoesOn) {
    tables.Project(u"Classic", u"/src/Classic.vbp");
    AnalysisState().AnalysisPhase = 2;
    for (const bool view : {false, true}) {
        std::filesystem::remove_all(folder);
        StdOutModule::SetViewAfterReport(view);
        Tomesmith doc({.Site = true, .CreateReports = true}, &chooser, true);
        const S series = Series(doc);
        // Whatever the series does with the switch while it writes, the setting must come out as
        // it went in, even though two reports ended in an exception. Both values are tried, since
        // one alone could match by chance.
        EXPECT_EQ(StdOutModule::ViewAfterReport(), view);
        EXPECT_EQ(series.back(), "Page61");
        const std::filesystem::path site(folder);
        const std::string three = ReadFile(site / "Page3.html");
        const std::string nine = ReadFile(site / "Page9.html");
        // Page3 exists although its report never started, so the error line has a page to stand
        // on. Page9 keeps the body printed before the failure and has the error line as well.
        EXPECT_NE(three.find("Error: this report could not be written. three refused"), std::string::npos);
        EXPECT_NE(nine.find("Body of Page9"), std::string::npos);
        EXPECT_NE(nine.find("Error: this report could not be written. nine ran out"), std::string::npos);
        EXPECT_NE(ReadFile(site / "Page10.html").find("Body of Page10"), std::string::npos);
        EXPECT_NE(ReadFile(site / "Page61.html").find("Body of Page61"), std::string::npos);
        EXPECT_TRUE(std::filesystem::exists(site / "Reports.html"));
    }
}

TEST_F(ReportSectionTest, AStopKeepsThePagesWrittenSoFar) {
    // The whole document runs, its indexes with the program's services.
    InstallAnalysisServices();
    tables.Project(u"Classic", u"/src/Classic.vbp");
    const int32_t module = tables.Module(u"modA", tables.File(u"/src/modA.bas", FileKind::Module, 1));
    tables.Declarations(module);
    AnalysisState().AnalysisPhase = 2;
    chooser.Populate(true);
    auto window = std::make_shared<CancellingWindow>(10);
    // The factory holds the window through a shared pointer, so the window lives as long as the
    // factory does. The logic and the window refer to each other by plain pointers, and the logic
    // belongs to whoever asked for the gauge.
    windows = std::make_unique<ScopedGaugeForms>([window] {
        auto logic = std::make_shared<GaugeFormLogic>(window.get());
        window->logic = logic.get();
        return logic;
    });
    StdOutModule::SetHTMLSiteDirectory(FromUtf8(folder));
    StdOutModule::SetViewAfterReport(false);
    Tomesmith doc({.Site = true, .CreateReports = true, .ViewSite = false}, &chooser, true);
    // A stop during the reports does not make the run a failure: Run still returns true, and the
    // site is finished with the pages it has.
    ASSERT_TRUE(doc.Run());
    // The window asks for the stop at step 10, so Page10 is the last page written. The groups
    // after Lists do not even get a heading.
    const S expected = S{"## Lists"} + Pages(1, 10);
    EXPECT_EQ(Listed(doc), expected);
    EXPECT_EQ(ReportsPageLinks(), Pages(1, 10));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "Page10.html"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder) / "Page11.html"));
    EXPECT_FALSE(StdOutModule::ViewAfterReport());
}

TEST_F(ReportSectionTest, NoReportsWithoutTheChoice) {
    tables.Project(u"Classic", u"/src/Classic.vbp");
    AnalysisState().AnalysisPhase = 2;
    Tomesmith doc({.Site = true}, &chooser, true);
    // Series calls WriteReports and WriteReportsPage here as well. Without CreateReports the list
    // stays empty, with no group headings either.
    EXPECT_EQ(Series(doc), S{});
}

}  // namespace
}  // namespace codrovan
