// The reports over the problem store, written through the real report facade to a recording
// device: by location, by description, the distribution by file, the statistics, the rules, one
// problem's description; the rows of the problem list and the counts per VB.NET category.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/problems/Problems.h"
#include "tables/ProcModule.h"
#include "tables/metricdata/LivenessState.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "tables/tests/TableBuilder.h"

namespace codrovan {
namespace {

using testing::TableBuilder;

class ProblemReportsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        proj = tables.Project(u"App", u"/src/App.vbp");
        main = tables.File(u"/src/Main.bas", FileKind::Module, proj);
        mainModule = tables.Module(u"Main", main);
        declarations = tables.Declarations(mainModule);
        Procs()[declarations].FirstLine = 1;
        Procs()[declarations].LastLine = 12;
        Procs()[declarations].LineCount = 12;
        Files()[main].LineCount = 120;
    }

    // Returns the number of the record just added, which is the new count because records are
    // numbered from 1. The number holds until the next sort: a problem added fourth can become
    // record 1 after ShowAll.
    int32_t Add(int32_t kind, int32_t fileNr, int32_t lineNr, int32_t procNr = 0, int32_t reference = 0,
                ProblemRefType refType = ProblemRefType::None, std::u16string_view text = u"") {
        // The store takes the procedure before the line, while this helper takes the line first so
        // that the procedure can default to 0. Both are int32_t, so a swap would compile
        // unnoticed.
        problems.Add(kind, fileNr, procNr, lineNr, reference, refType, 0, text, 0, 0);
        return problems.CountStored();
    }
    // The flags are set before the sort because the sort depends on them. Safe to repeat after
    // more problems are added; it then covers the old and the new records alike.
    void ShowAll() {
        for (int32_t n = 1; n <= problems.CountStored(); ++n) problems.Record(n).Visible = true;
        problems.SortVisibleFirst();
    }
    int32_t Sub(std::u16string_view name, int32_t first, int32_t last) {
        const int32_t proc = tables.Proc(mainModule, name, {.line = first, .lastLine = last});
        // Both ends count: a procedure from 30 to 40 has 11 lines.
        Procs()[proc].LineCount = last - first + 1;
        return proc;
    }
    // A second source file with a module of its own.
    int32_t OtherFile() {
        const int32_t other = tables.File(u"/src/Other.bas", FileKind::Module, proj);
        tables.Module(u"Other", other);
        return other;
    }
    // Every source file, selected.
    ChooseFiles AllFiles() {
        // The callback has to be in place before Populate, which consults it for the files it
        // offers. Files without code, such as the project file, are cancelled there. A second file
        // must exist by this time to be selected.
        ChooseFiles chooser;
        chooser.OnAddFile = [](int32_t fileNr, bool& cancel) { cancel = !Files()[fileNr].HasCode; };
        chooser.Populate(true);
        return chooser;
    }
    // The recorded calls from the first that starts with `from`, without the life-cycle calls.
    std::vector<std::string> Body(const std::string& from = "") const {
        std::vector<std::string> body;
        // An empty prefix matches from the start, so Body() returns the whole recording apart from
        // the two life-cycle calls.
        bool on = from.empty();
        for (const std::string& call : calls) {
            // Once switched on it stays on: the result runs to the end of the recording and not to
            // the end of the section, so callers cut it or look at its first entries.
            if (!on && call.rfind(from, 0) == 0) on = true;
            if (on && call.rfind("StartDoc", 0) != 0 && call.rfind("Initialize", 0) != 0)
                body.push_back(call);
        }
        return body;
    }
    bool Recorded(const std::string& call) const {
        // Compares the whole call, arguments included, and ignores where it occurs. Tests that
        // record twice clear calls in between, or an earlier report could satisfy a later check.
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // The first rule of the type with the VB.NET category.
    int32_t RuleOfCategory(int32_t type, int32_t category) const {
        // Kinds run from 1 to pkMaxProblem inclusive. Kind 0 is no rule, which lets 0 mean that
        // nothing was found; callers assert a positive result before adding a problem with it.
        for (int32_t kind = 1; kind <= problems.pkMaxProblem; ++kind)
            if (problems.GetType(kind) == type && problems.Rule(kind).VBNETCategory == category) return kind;
        return 0;
    }
    static std::string Utf8(std::u16string_view text) { return ToUtf8(text); }

    TableBuilder tables;
    Problems problems;
    int32_t proj = 0, main = 0, mainModule = 0, declarations = 0;
};

// Checks the exact call sequence for one file. The four problems are added out of line order and
// come out as 7, 30, 33 and 52. A procedure heading appears once for a run of problems in the same
// procedure, and an empty PrintLine follows each problem.
TEST_F(ProblemReportsTest, ByLocationHeadingsAndLineNumbers) {
    const int32_t first = Sub(u"First", 30, 40);
    const int32_t second = Sub(u"Second", 50, 60);
    Add(66, main, 30, first, first, ProblemRefType::Procedure);  // on its declaration line: no number
    Add(17, main, 33, first);
    Add(18, main, 52, second);
    Add(43, main, 7, declarations);  // in the declarations section: no procedure heading
    ShowAll();
    ChooseFiles chooser = AllFiles();
    problems.ReportProblems(true, chooser, u"");
    const std::string subFirst = "Heading(3|" + Utf8(ProcModule::GetKindName(first, true) + u" First") + ")";
    const std::string subSecond =
        "Heading(3|" + Utf8(ProcModule::GetKindName(second, true) + u" Second") + ")";
    const std::vector<std::string> expected{"Heading(2|Main.bas)",
                                            "Color(0)",
                                            "Color",
                                            "PrintLine(07 " + Utf8(problems.Description(1, 4)) + ")",
                                            "PrintLine()",
                                            subFirst,
                                            "PrintLine(" + Utf8(problems.Description(2, 4)) + ")",
                                            "Color(0)",
                                            "Color",
                                            "PrintLine(33 " + Utf8(problems.Description(3, 4)) + ")",
                                            "PrintLine()",
                                            subSecond,
                                            "Color(0)",
                                            "Color",
                                            "PrintLine(52 " + Utf8(problems.Description(4, 4)) + ")",
                                            "PrintLine()",
                                            "Ruler",
                                            "Heading(2|Problem statistics)"};
    std::vector<std::string> body = Body("Heading(2|Main.bas)");
    // Cuts off the statistics after their heading, which this test does not compare. The minimum
    // keeps a recording that is too short from being padded with empty strings, so a mismatch
    // shows the real calls.
    body.resize(std::min(body.size(), expected.size()));
    // Store order sorts by line: the declarations problem on line 7 comes first.
    ASSERT_EQ(problems.Record(1).LineNr, 7);
    EXPECT_EQ(body, expected);
    // One selected file: no distribution.
    EXPECT_FALSE(Recorded("Heading(2|Number of problems by file)"));
    EXPECT_TRUE(Recorded("Title(Problem report by location|)"));
}

// A small analysis's report in both orders, as the recording device receives it, against the
// committed expected text (written on the first run when missing, which then fails).
TEST_F(ProblemReportsTest, ReportEqualsTheExpectedText) {
    const int32_t other = OtherFile();
    // Logical line counts are set because the statistics leave out the problems per line ratio
    // without them.
    Files()[main].LLOC = 40;
    Files()[other].LLOC = 9;
    const int32_t work = Sub(u"Work", 30, 40);
    const int32_t total = tables.Proc(mainModule, u"Total", {.isFunction = true, .line = 50, .lastLine = 60});
    Add(66, main, 30, work, work, ProblemRefType::Procedure, u"7 parameters");
    Add(17, main, 33, work, 0, ProblemRefType::None, u"GoTo Done");
    Add(17, main, 55, total);
    Add(43, main, 7, declarations);
    Add(18, other, 3);
    Add(18, other, 4);
    ShowAll();
    ChooseFiles chooser = AllFiles();
    std::string text;
    for (const bool byLocation : {true, false}) {
        // The two orders are recorded separately and joined into one text, location first, so a
        // single expected file covers both and a change in either shows up.
        calls.clear();
        problems.ReportProblems(byLocation, chooser, u"");
        for (const std::string& call : calls) text += call + "\n";
    }
    const std::string path = std::string(CODROVAN_FIXTURES) + "/reports/ProblemReport.txt";
    // Binary mode for reading and writing keeps line ends untranslated, so the comparison is byte
    // for byte on any platform.
    std::ifstream in(path, std::ios::binary);
    // To accept an intended change of the report, delete the file and run twice: the first run
    // writes it and stops at FAIL, the second compares against it.
    if (!in) {
        std::ofstream(path, std::ios::binary) << text;
        FAIL() << "wrote " << path;
    }
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str());
}

TEST_F(ProblemReportsTest, LineTextOnTheDeclarationLine) {
    const int32_t proc = Sub(u"Work", 30, 40);
    const int32_t ctrl = tables.Ctrl(main, u"CommandButton", u"cmdGo");
    struct Case {
        int32_t line, procNr, reference;
        ProblemRefType refType;
        std::u16string text;
    } const cases[] = {
        {30, proc, proc, ProblemRefType::Procedure, u""},
        {30, proc, 1, ProblemRefType::LocalIdent, u""},
        {30, proc, main, ProblemRefType::File, u""},
        {30, proc, ctrl, ProblemRefType::Control, u""},
        {30, proc, 1, ProblemRefType::GlobalIdent, u"30"},
        {30, proc, declarations, ProblemRefType::Procedure, u"30"},
        {31, proc, proc, ProblemRefType::Procedure, u"31"},
        {0, proc, proc, ProblemRefType::Procedure, u""},
        {30, 0, proc, ProblemRefType::Procedure, u"30"},
    };
    for (const Case& c : cases) {
        // No sort happens between the cases, so the number returned by Add still denotes the new
        // record when its text is read.
        const int32_t n = Add(1, main, c.line, c.procNr, c.reference, c.refType);
        EXPECT_EQ(problems.GetLineText(n), c.text) << c.line << " " << static_cast<int>(c.refType);
    }
}

TEST_F(ProblemReportsTest, ByDescriptionOrdersByFileThenLineAndSpacesExtraRows) {
    const int32_t other = OtherFile();
    Files()[other].LineCount = 80000;
    Files()[main].LineCount = 80000;
    const int32_t proc = Sub(u"Work", 30, 40);
    Add(17, other, 5);
    Add(17, main, 70000);  // above 65535: a 32-bit key of file and line would sort it after Other
    Add(17, main, 35, proc, 0, ProblemRefType::None, u"extra text");
    Add(17, main, 36, proc);
    Add(66, main, 30, proc, proc, ProblemRefType::Procedure);  // description equals the location
    ShowAll();
    ChooseFiles chooser = AllFiles();
    problems.ReportProblems(false, chooser, u"Mine");
    EXPECT_TRUE(Recorded("Heading(3|Mine)"));
    const std::string work = Utf8(ProcModule::GetDescription(proc));
    std::vector<std::string> rows;
    // Starts at the heading of rule 17 and keeps table rows and table ends, dropping style and
    // colour calls that would clutter the comparison.
    for (const std::string& call : Body("Heading(2|" + Utf8(problems.GetGeneralDescription(17)) + ")"))
        if (call.rfind("TablePrint", 0) == 0 || call.rfind("TableEnd", 0) == 0) rows.push_back(call);
    // Nine entries make up this rule's section: the summary and its end, six rows and the closing
    // end. What follows belongs to other rules or to the statistics.
    rows.resize(std::min<size_t>(rows.size(), 9));
    EXPECT_EQ(rows, (std::vector<std::string>{rows[0], "TableEnd",  // the summary
                                              "TablePrint(0|35|" + work + ")", "TablePrint(0||extra text)",
                                              "TablePrint(0|)", "TablePrint(0|36|" + work + ")",
                                              "TablePrint(0|70000|Main.bas)", "TablePrint(0|5|Other.bas)",
                                              "TableEnd"}));
    EXPECT_NE(rows[0].find(". Count: 4."), std::string::npos) << rows[0];
    const std::vector<std::string> procRows =
        Body("Heading(2|" + Utf8(problems.GetGeneralDescription(66)) + ")");
    // The problem about the procedure on its declaration line: no number, and no description row
    // repeating the location.
    const auto at = std::find(procRows.begin(), procRows.end(), "TablePrint(0||" + work + ")");
    // Stops the test if the row is missing, because the next check reads the element after it.
    ASSERT_NE(at, procRows.end());
    // A style call right after the row shows that no second row with the description was written.
    EXPECT_EQ(*(at + 1), "Style(0)");
    // Two selected files with problems: the distribution follows.
    EXPECT_TRUE(Recorded("Heading(2|Number of problems by file)"));
    EXPECT_TRUE(Recorded("Color(8388608)"));
}

TEST_F(ProblemReportsTest, DistributionBarsAndStatistics) {
    const int32_t other = OtherFile();
    for (int i = 0; i < 10; ++i) Add(17, main, 20 + i);
    for (int i = 0; i < 3; ++i) Add(18, other, 20 + i);
    ShowAll();
    ChooseFiles chooser = AllFiles();
    problems.ReportProblems(true, chooser, u"");
    EXPECT_TRUE(Recorded("TablePrint(1|File|Problems|Distribution)"));
    // Bars are scaled to the largest count and not to the total: Main has 10 and gets the full 20
    // stars, Other gets 3 / 10 * 20 = 6. Measured against the total of 13, Other would get 5. The
    // total row has no bar.
    EXPECT_TRUE(Recorded("TablePrint(0|Main.bas|10|" + std::string(20, '*') + ")"));
    EXPECT_TRUE(Recorded("TablePrint(0|Other.bas|3|******)"));
    EXPECT_TRUE(Recorded("TablePrint(0|Total|13|)"));
    EXPECT_TRUE(Recorded("PrintLine(Filter: " + Utf8(problems.GetCurFilterName()) + ")"));
    // No logical lines: no ratio row; 8 problems over 3 lines: 2.67.
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) {
                                return c.find("Problems/logical code line") != std::string::npos;
                            }),
              0);
    calls.clear();
    // Deselecting Main takes its ten problems out of the statistics. Other then has its 3 earlier
    // problems and the 5 added below, which gives the total of 8.
    chooser.Selected(main, false);
    Files()[other].LLOC = 3;
    for (int i = 0; i < 5; ++i) Add(19, other, 40 + i);
    ShowAll();
    // ReportStats writes into a report that is already open, so a direct call needs StartReport
    // and EndReport around it. ReportProblems is called without them.
    StdOutModule::StartReport(0, false);
    problems.ReportStats(&chooser, true, true, false);
    StdOutModule::EndReport(false);
    EXPECT_TRUE(Recorded("TablePrint(0|Problems/logical code line|2.67)"));
    EXPECT_TRUE(Recorded("TablePrint(0|Total|8|)"));
    EXPECT_TRUE(Recorded("TablePrint(1|Type|Count)"));
    EXPECT_TRUE(Recorded("Heading(2|Problem descriptions)"));
    EXPECT_TRUE(Recorded("TableStart(1|66L,7R,7L)"));
}

TEST_F(ProblemReportsTest, StarBarRoundsHalfUp) {
    EXPECT_EQ(Report::StarBar(1.0, 20), std::u16string(20, u'*'));
    EXPECT_EQ(Report::StarBar(0.3, 20), u"******");
    // 0.025 * 20 is 0.5, the halfway case: rounding up gives one star, where rounding half to even
    // would give none.
    EXPECT_EQ(Report::StarBar(0.025, 20), u"*");
    EXPECT_EQ(Report::StarBar(0.0, 20), u"");
}

TEST_F(ProblemReportsTest, StatisticsGroupedByUpgradeCategory) {
    const int32_t net = static_cast<int32_t>(ProblemType::VBNETCompatibility);
    // The rules are looked up by category and not by number, so the test does not depend on which
    // rules the table puts there.
    const int32_t designFix = RuleOfCategory(net, 4), otherWork = RuleOfCategory(net, 7);
    ASSERT_GT(designFix, 0);
    ASSERT_GT(otherWork, 0);
    Add(designFix, main, 20);
    Add(otherWork, main, 21);
    ShowAll();
    StdOutModule::StartReport(0, false);
    // Called without a file chooser; the last argument asks for the rows grouped under upgrade
    // category headings.
    problems.ReportStats(nullptr, false, false, true);
    StdOutModule::EndReport(false);
    std::vector<std::string> rows;
    for (const std::string& call : calls)
        if (call.rfind("TablePrint", 0) == 0) rows.push_back(call);
    // Categories 3 and 4 share one name, and so do 6 and 7. The name of 3 therefore also serves as
    // the heading for the rule of category 4, and the name of 6 for the rule of category 7.
    const std::string fix = "TablePrint(1|" + Utf8(Problems::GetVBNETProblemTypeName(3)) + "||)";
    const std::string work = "TablePrint(1|" + Utf8(Problems::GetVBNETProblemTypeName(6)) + "||)";
    EXPECT_EQ(Utf8(Problems::GetVBNETProblemTypeName(3)), "Fix recommended before upgrade");
    EXPECT_EQ(Utf8(Problems::GetVBNETProblemTypeName(6)), "Work required after upgrade");
    const auto fixAt = std::find(rows.begin(), rows.end(), fix);
    const auto workAt = std::find(rows.begin(), rows.end(), work);
    ASSERT_NE(fixAt, rows.end());
    ASSERT_NE(workAt, rows.end());
    // The row right below a heading has to be the rule of that category with its count of 1. The
    // assertions above make sure that a heading was found before the iterator moves past it.
    EXPECT_EQ(*(fixAt + 1), "TablePrint(0|" + Utf8(problems.GetGeneralDescription(designFix)) + "|1|)");
    EXPECT_EQ(*(workAt + 1), "TablePrint(0|" + Utf8(problems.GetGeneralDescription(otherWork)) + "|1|)");
    EXPECT_EQ(rows.front(), "TablePrint(1|Problem|Count|)");
}

TEST_F(ProblemReportsTest, RulesReportOfTheFilter) {
    // Filter gives read access, so the cast lets the test change the current filter in place. It
    // has to stay a reference: a copy would leave the report with the old settings.
    auto& filter = const_cast<ProblemFilter&>(problems.Filter(problems.CurFilter()));
    for (int32_t kind = 1; kind <= problems.pkMaxProblem; ++kind)
        if (problems.GetType(kind) == static_cast<int32_t>(ProblemType::Limitation))
            filter.Rules[static_cast<size_t>(kind)].Enabled = false;
    problems.ReportAllAvailableProblems(true);
    const std::vector<std::string> limit = Body("Heading(2|Limitation)");
    // Guards the two index reads below, which expect an empty table to be closed before the
    // remark.
    ASSERT_GE(limit.size(), 6u);
    EXPECT_EQ(limit[4], "TableEnd");
    EXPECT_EQ(limit[5], "PrintLine(None selected)");
    EXPECT_TRUE(Recorded("Title(Problem detection rules|)"));
    EXPECT_TRUE(Recorded("PrintLine(Rules that match filter " + Utf8(problems.GetCurFilterName()) + ")"));

    for (auto& rule : filter.Rules) rule.Enabled = false;
    calls.clear();
    problems.ReportAllAvailableProblems(true);
    EXPECT_TRUE(Recorded("PrintLine(Total 0 problem rules selected.)"));
    // With all rules off, the remark appears once for each of the eight types, 0 to 7.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PrintLine(None selected)"), 8);

    calls.clear();
    // With false the filter is ignored: its rules are all still disabled here, yet no type reports
    // None selected.
    problems.ReportAllAvailableProblems(false);
    EXPECT_TRUE(Recorded("PrintLine(All rules available)"));
    EXPECT_TRUE(Recorded("Color(0)"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "PrintLine(None selected)"), 0);
}

TEST_F(ProblemReportsTest, DescriptionWindow) {
    const int32_t proc = Sub(u"Work", 30, 40);
    // There is a single record, so its number is still valid after the sort in ShowAll.
    const int32_t n = Add(17, main, 33, proc, 0, ProblemRefType::None, u"GoTo Done");
    ShowAll();
    problems.ShowDescriptionWindow(n);
    EXPECT_TRUE(Recorded("Title(Problem description|)"));
    EXPECT_TRUE(Recorded("Heading(3|" + Utf8(problems.Description(n, 3)) + ")"));
    EXPECT_TRUE(Recorded("PrintLine(GoTo Done)"));
    EXPECT_TRUE(Recorded("TablePrint(0|Location|Main.bas, " +
                         Utf8(ProcModule::GetDisplayName(proc, false, true)) + ", line 33)"));
    EXPECT_TRUE(
        Recorded("TablePrint(0|Severity|" + Utf8(Problems::GetSeverityName(problems.GetSeverity(17))) + ")"));
    // The hiding directives, one line per keyword.
    const std::u16string& keywords = problems.Rule(17).Keywords;
    // The expected heading follows the loaded keywords: a comma means more than one directive. The
    // check thus survives a change of the rule's keywords in the table.
    const bool several = keywords.find(u',') != std::u16string::npos;
    EXPECT_TRUE(
        Recorded(several ? "Heading(3|Directives to hide problem)" : "Heading(3|Directive to hide problem)"));
    EXPECT_TRUE(Recorded("PrintLine(See help file for how to hide problems with comment directives.)"));
    // A rule with one keyword gets the singular heading.
    const_cast<ProblemRule&>(problems.Rule(17)).Keywords = u"GOTO";
    // Without this, a singular heading from the first window could satisfy the check below.
    calls.clear();
    problems.ShowDescriptionWindow(n);
    EXPECT_TRUE(Recorded("Heading(3|Directive to hide problem)"));
    EXPECT_TRUE(Recorded("PrintLine('$PROBHIDE GOTO)"));
}

TEST_F(ProblemReportsTest, ListAndDescriptionNameTheLocatedProcedure) {
    const int32_t proc = Sub(u"Work", 30, 40);
    // Stored with procedure 0, as the line checks store 320 and 220, at a line inside Work.
    Add(320, main, 35, 0);
    Add(9, main, 1, 0, main, ProblemRefType::File);
    ShowAll();  // in line order: the file's problem first
    ProblemListRows list;
    problems.DisplayProblems(list, nullptr);
    ASSERT_EQ(list.Rows.size(), 2u);
    const std::u16string work = ProcModule::GetDisplayName(proc, false, true);
    EXPECT_EQ(list.Rows[0].Location, u"Main.bas");
    EXPECT_EQ(list.Rows[1].Location, work);
    problems.ShowDescriptionWindow(2);
    EXPECT_TRUE(Recorded("TablePrint(0|Location|Main.bas, " + Utf8(work) + ", line 35)"));
}

TEST_F(ProblemReportsTest, ProblemListRows) {
    struct Case {
        int32_t visible;
        size_t rows;
        bool complete;
    } const cases[] = {{0, 1, true}, {99999, 99999, true}, {100000, 100000, true}, {150000, 100000, false}};
    for (const Case& c : cases) {
        // A new store for each case, so the problems of one case do not add to the next.
        Problems store;
        for (int32_t i = 0; i < c.visible; ++i)
            store.Add(17, main, 0, 20, 0, ProblemRefType::None, 0, u"", 0, 0);
        for (int32_t n = 1; n <= store.CountStored(); ++n) store.Record(n).Visible = true;
        store.SortVisibleFirst();
        ProblemListRows list;
        int32_t lastDone = 0, lastTotal = 0, redraws = 0;
        const bool complete = store.DisplayProblems(list, [&](int32_t done, int32_t total) {
            lastDone = done;
            lastTotal = total;
            ++redraws;
        });
        EXPECT_EQ(complete, c.complete) << c.visible;
        ASSERT_EQ(list.Rows.size(), c.rows) << c.visible;
        EXPECT_EQ(list.Enabled, c.visible > 0);
        if (c.visible == 0) {
            EXPECT_EQ(list.Rows[0].Description, u"No problems");
            EXPECT_EQ(list.Rows[0].RowNumber, 0);
            EXPECT_EQ(redraws, 0);  // the bar stays hidden for short lists
        } else {
            const ProblemListRow& last = list.Rows.back();
            EXPECT_EQ(last.RowNumber, static_cast<int32_t>(c.rows));
            EXPECT_EQ(last.ProblemNr, static_cast<int32_t>(c.rows));
            EXPECT_EQ(last.Location, u"Main.bas");
            EXPECT_EQ(last.Icon, store.GetSeverity(17) + 1);
            EXPECT_EQ(last.Type, Problems::GetTypeName(store.GetType(17), false, true));
            // The last progress call has to report the full total, or the bar would end short. The
            // next check limits the number of calls: 99999 rows allow fewer than 9999, so progress
            // must not be reported row by row.
            EXPECT_EQ(lastDone, lastTotal);
            EXPECT_LT(redraws, static_cast<int32_t>(c.rows) / 10);
        }
    }
}

TEST_F(ProblemReportsTest, CountsByUpgradeCategory) {
    const int32_t net = static_cast<int32_t>(ProblemType::VBNETCompatibility);
    const int32_t rule = RuleOfCategory(net, 2);
    ASSERT_GT(rule, 0);
    const int32_t live = Sub(u"Live", 30, 40);
    const int32_t dead = Sub(u"Dead", 50, 60);
    Procs()[dead].Dead = 21;
    Procs()[live].Dead = 22;  // dead but exposed: something outside may call it
    ASSERT_TRUE(DeadCode::IsDeadNotExposed(21, true));
    const int32_t variable = tables.Ident(mainModule, u"unused");
    Idents()[variable].LivenessState = 21;
    Add(rule, main, 33, live);
    Add(rule, main, 55, dead);
    // Stored under the declarations section, which is not dead; it counts as dead through the
    // variable it refers to.
    Add(rule, main, 5, declarations, variable, ProblemRefType::GlobalIdent);
    Add(rule, main, 34, live);
    Add(17, main, 56, dead);  // no category
    ShowAll();
    // The sorted lines are 5, 33, 34, 55 and 56, so record 4 is the problem inside Dead. Hiding it
    // must change neither the total of 4 nor the dead count of 2.
    problems.Record(4).Visible = false;  // hidden problems count too
    problems.SortVisibleFirst();
    const auto counts = problems.CountVBNETProblemTypes();
    EXPECT_EQ(counts[2], 4);
    EXPECT_EQ(counts[static_cast<size_t>(problems.GetVBNETProblemType(17, true))], 1);
    const auto deadCounts = problems.CountVBNETProblemTypes_Dead();
    // The two are the problem inside Dead and the one about the unused variable. Those in Live are
    // left out because state 22 is exposed.
    EXPECT_EQ(deadCounts[2], 2);
    // The problem of rule 17 also lies in Dead, but it is not counted under 0 here.
    EXPECT_EQ(deadCounts[0], 0);
    const auto byFile = problems.CountVBNETProblemTypesByFile();
    ASSERT_EQ(byFile.size(), 8u);
    // The first index is the category, 0 to 7, and the second the file number.
    EXPECT_EQ(byFile[2][static_cast<size_t>(main)], 4);
}

}  // namespace
}  // namespace codrovan
