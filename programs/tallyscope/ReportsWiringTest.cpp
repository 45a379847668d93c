// The viewer's reports through the real wiring: the probe analyses the Inventory fixture (and
// the Ledger solution) and saves their metrics databases, the viewer's catalogue finds them, and
// the limits report of Inventory against a limit set of procedure rules is saved, opened and read
// back by html5lib; the status report of Inventory, alone and compared with Ledger, is read back
// by Python's MIME parser, PIL and html5lib.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/MetricRead.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// The charts of the status report need fonts, and fonts an application object.
class GuiEnvironment final : public ::testing::Environment {
  public:
    // gtest calls this once, before the first test runs. The constant below registers the object
    // while the program's statics are initialised, and gtest then owns it and deletes it.
    void SetUp() override { testing_qt::App(); }
};
::testing::Environment* const guiEnvironment = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

// Runs a program to its end, returns its output and puts its exit status in status. Unlike a
// helper with its own expectation it checks nothing, so each caller has to look at status before
// the next run overwrites it.
std::string RunCommand(const std::vector<std::string>& args, int& status,
                       testing::RunOptions::Errors errors = testing::RunOptions::Errors::Inherit) {
    const testing::ProgramRun run = testing::RunProgram(args, {.errors = errors});
    status = run.status;
    return run.output;
}

// Counts occurrences that do not overlap, since each search resumes behind the last hit: "aa" is
// found once in "aaa". The searched text must not be empty, because the search would then resume
// at the same place and never end.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

// Goes from a fixture to a finished page: the probe saves the database, the settings name its
// folder and hold the rules, the catalogue finds it as number 1, and ReportLimits writes the page
// that is then searched as text and parsed.
TEST(ReportsWiring, TheLimitsReportOfInventoryAgainstProcedureRules) {
    const std::string folder = testing::TestTempPath("databases");
    std::filesystem::create_directories(folder);
    int status = -1;
    RunCommand({CODROVAN_PROBE, "--metrics", "--save-mtx", folder + "/Inventory.mtx",
                CODROVAN_SOURCE_ROOT "/testsupport/fixtures/Inventory/Inventory.vbg"},
               status);
    ASSERT_EQ(status, 0);

    SettingsStore settings(testing::TestTempPath("settings.ini"));
    settings.Write(u"Databases", u"Path1", FromUtf8(folder));
    // Procedure rules only: lines at most 66, and no outlier of the nesting depth.
    settings.Write(u"Limits\\1", u"Name", u"Procedure rules");
    // Rules gives the number of RuleN groups that follow, so it has to change together with them.
    settings.Write(u"Limits\\1", u"Version", u"1");
    settings.Write(u"Limits\\1", u"Rules", u"2");
    settings.Write(u"Limits\\1\\Rule1", u"Metric", u"4001");
    // Type 0 with limit 66 is what the page prints below as "LINES &lt;= 66".
    settings.Write(u"Limits\\1\\Rule1", u"LimitType", u"0");
    settings.Write(u"Limits\\1\\Rule1", u"Limit", u"66");
    // This rule has no Limit entry: with type 3 the page shows "All *" and the footnote on
    // outliers instead of a number.
    settings.Write(u"Limits\\1\\Rule2", u"Metric", u"4140");
    settings.Write(u"Limits\\1\\Rule2", u"LimitType", u"3");
    MetricLimits limits(settings);
    ASSERT_TRUE(limits.Load(1));
    MetricRead::Services catalogue;
    catalogue.settings = &settings;
    catalogue.currentFolder = FromUtf8(testing::TestTempPath(""));
    catalogue.programFolder = catalogue.currentFolder;
    // Exactly one database must be found, as the report below asks for it by its catalogue number,
    // 1.
    ASSERT_EQ(MetricRead(catalogue).RecordCount(), 1);

    const std::string reports = testing::TestTempPath("limits-reports");
    std::filesystem::create_directories(reports);
    // The folder is reached through a reference that outlives the test, so each test sets its own
    // before it makes a report.
    ReportMetrics::ReportFolder() = FromUtf8(reports);
    // Neither the launcher nor the prompts are passed to ReportLimits, yet it works with them, so
    // both must exist before the call and stay alive until the calls have been checked.
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    prompts.AnswerProposedFile();
    const std::u16string path = ReportMetrics::ReportLimits(catalogue, 1, limits);
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].argv, (std::vector<std::string>{"xdg-open", ToUtf8(path)}));
    // Binary mode keeps the line ends as written, which the searches for "\r\n" below depend on.
    std::ifstream in(ToUtf8(path), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    const std::string page = all.str();
    EXPECT_EQ(Occurrences(page, "<TH COLSPAN=\"2\">"), 1u);
    EXPECT_NE(page.find("<TR><TH COLSPAN=\"2\">Procedure metrics</TH><TH>Good values</TH><TH>Problematic</TH>"
                        "<TH>Total procedures</TH><TH>Problematic %</TH></TR>"),
              std::string::npos);
    EXPECT_NE(page.find("<TR><TD>LINES</TD>\r\n <TD>Physical lines</TD>\r\n <TD>LINES &lt;= 66</TD>\r\n"),
              std::string::npos);
    EXPECT_NE(
        page.find("<TR><TD>DCOND</TD>\r\n <TD>Depth of conditional nesting</TD>\r\n <TD>All *</TD>\r\n"),
        std::string::npos);
    EXPECT_NE(page.find("<P CLASS=\"outliers\">* = Limits based on outliers</P>\r\n"), std::string::npos);
    EXPECT_EQ(page.find("extreme outliers"), std::string::npos);
    EXPECT_NE(page.find("<P>Inventory"), std::string::npos);
    // The script prints each parse error except the one for the missing doctype. Parse errors do
    // not change its exit status, so a valid page needs both status 0 and empty output.
    const std::string errors =
        RunCommand({"/usr/bin/python3", "-c",
                    "import html5lib,sys; p=html5lib.HTMLParser(); p.parse(open(sys.argv[1],'rb'));"
                    " [print(e) for e in p.errors if e[1] != 'expected-doctype-but-got-start-tag']",
                    ToUtf8(path)},
                   status, testing::RunOptions::Errors::WithOutput);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(errors, "");
}

// Splits at '\n' without adding an empty entry for a final line end: "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(ReportsWiring, TheStatusReportOfInventoryAloneAndComparedWithLedger) {
    const std::string folder = testing::TestTempPath("status-databases");
    std::filesystem::create_directories(folder);
    int status = -1;
    for (const std::string fixture : {"Inventory/Inventory.vbg", "Ledger/Ledger.sln"}) {
        // The part before the slash names the database: "Ledger/Ledger.sln" is saved as
        // Ledger.mtx.
        const std::string name = fixture.substr(0, fixture.find('/'));
        RunCommand({CODROVAN_PROBE, "--metrics", "--save-mtx", folder + "/" + name + ".mtx",
                    CODROVAN_SOURCE_ROOT "/testsupport/fixtures/" + fixture},
                   status);
        ASSERT_EQ(status, 0) << fixture;
    }
    SettingsStore settings(testing::TestTempPath("status-settings.ini"));
    settings.Write(u"Databases", u"Path1", FromUtf8(folder));
    MetricRead::Services catalogue;
    catalogue.settings = &settings;
    catalogue.currentFolder = FromUtf8(testing::TestTempPath(""));
    catalogue.programFolder = catalogue.currentFolder;
    MetricRead databases(catalogue);
    ASSERT_EQ(databases.RecordCount(), 2);
    int32_t inventory = 0, ledger = 0;
    // Looks the numbers up by name, so the test does not depend on the catalogue's order. If both
    // names fell to the same side, the other variable would stay 0 and fail the assertions below.
    for (int32_t n = 1; n <= 2; ++n)
        (databases.GetDatabaseName(n).starts_with(u"Inventory") ? inventory : ledger) = n;
    ASSERT_NE(inventory, 0);
    ASSERT_NE(ledger, 0);

    // The user takes the names "Save report as" proposes, in a folder of their own.
    const std::string reports = testing::TestTempPath("status-reports");
    // Reports left by an earlier run are removed first, so that they cannot influence the exact
    // file names expected below.
    std::filesystem::remove_all(reports);
    std::filesystem::create_directories(reports);
    ReportMetrics::ReportFolder() = FromUtf8(reports);
    RecordingLauncher launcher;
    ScriptedPrompts prompts;
    // One answer for each of the two reports.
    prompts.AnswerProposedFile().AnswerProposedFile();
    // A second number of 0 means no comparison.
    const std::u16string alone = ReportMetrics::ReportStatus(catalogue, inventory, 0);
    const std::u16string compared = ReportMetrics::ReportStatus(catalogue, inventory, ledger);
    ASSERT_EQ(alone, FromUtf8(reports) + u"/Status.mht");
    ASSERT_EQ(compared, FromUtf8(reports) + u"/Status2.mht");
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[1].argv, (std::vector<std::string>{"xdg-open", ToUtf8(compared)}));

    // Sets the test's status on each call, so a check of status applies to the latest read only.
    const auto read = [&status](const std::u16string& path) {
        return Lines(
            RunCommand({"/usr/bin/python3", CODROVAN_SOURCE_ROOT "/tallyscope/htmlreports/tests/mhtcheck.py",
                        ToUtf8(path)},
                       status, testing::RunOptions::Errors::WithOutput));
    };
    // The page first, then each picture its IMG names, in the page's order, 450 pixels wide.
    const std::vector<std::string> pictures{"Histogram4140.bmp", "Histogram4001.bmp", "Histogram2001.bmp",
                                            "Histogram4030.bmp"};
    // Builds the checker's whole output in order: type, page, a part line for each picture, an img
    // line for each, then the heading. One leading picture gives 2 + 5 + 5 + 1 = 13 lines, three
    // give 2 + 7 + 7 + 1 = 17.
    const auto expected = [&pictures](const std::vector<std::string>& first, const std::string& name) {
        std::vector<std::string> items{"type multipart/related", "part text/html -"};
        std::vector<std::string> all = first;
        all.insert(all.end(), pictures.begin(), pictures.end());
        for (const std::string& p : all) items.push_back("part image/bmp " + p + " BMP 450");
        for (const std::string& p : all) items.push_back("img " + p);
        items.push_back("first " + name);
        return items;
    };
    const std::string name = ToUtf8(databases.GetDatabaseName(inventory));
    const std::string name2 = ToUtf8(databases.GetDatabaseName(ledger));
    EXPECT_EQ(read(alone), expected({"StatusPie1.bmp"}, name));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(read(compared),
              expected({"StatusLOC.bmp", "StatusPie1.bmp", "StatusPie2.bmp"}, name + " (vs. " + name2 + ")"));

    std::ifstream in1(ToUtf8(alone), std::ios::binary), in2(ToUtf8(compared), std::ios::binary);
    std::stringstream all1, all2;
    all1 << in1.rdbuf();
    all2 << in2.rdbuf();
    const std::string page1 = all1.str(), page2 = all2.str();
    // Every value and count is followed by the comparison's: 25 values, 13 counts and the name.
    const std::string span = "<SPAN CLASS=\"alt\">(vs. ";
    EXPECT_EQ(Occurrences(page1, span), 0u);
    EXPECT_EQ(Occurrences(page2, span), 39u);
    // The chart of lines belongs to the comparison only: absent from the first page, present once
    // in the second.
    EXPECT_EQ(Occurrences(page1, "<IMG SRC=\"StatusLOC.bmp\""), 0u);
    EXPECT_EQ(
        Occurrences(page2,
                    "<P><IMG SRC=\"StatusLOC.bmp\" ALT=\"Chart of lines in system\" WIDTH=\"450\" /></P>"),
        1u);
    EXPECT_NE(page1.find("It is a small system. \r\n"), std::string::npos);
}

}  // namespace
}  // namespace codrovan
