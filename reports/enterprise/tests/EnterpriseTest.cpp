// The VB.NET compatibility report on tables and problems built by hand: its verdicts, the
// dead-code advice, the file groups, and the problem filter it borrows and gives back, also when
// the report output fails half-way.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "platform/VBError.h"
#include "reports/enterprise/Enterprise.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// A host whose report subtitle cannot be had: the report layer fails inside the report.
class FailingHost final : public RecordingHost {
  public:
    void RequireReportSubtitle(std::u16string&) override {
        throw VBError(70, "StdOutModule.Title", "Permission denied");
    }
};

// The fixture builds one project of three files with 100 logical lines apiece, plus a procedure in
// Tools.bas marked dead. The round numbers make the expected ratios easy to follow: with 300 lines
// in total, 9 dead lines are exactly 3 % and 8 are about 2.7 %.
class EnterpriseTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
        AnalysisState() = AnalysisStateRecord();
        AnalysisState().AnalysisPhase = 2;
        Symbols::InitSymbols(1252);
        DetectionServices services;
        services.FindOptionsKey = [] { return std::u16string(); };
        services.HasVBADazavaz = [] { return false; };
        Problems::SetDetection({}, services);
        Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
        const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
        form = tables.File(u"/src/Main.frm", FileKind::Form, proj);
        stock = tables.File(u"/src/Stock.bas", FileKind::Module, proj);
        tools = tables.File(u"/src/Tools.bas", FileKind::Module, proj);
        for (const int32_t file : {form, stock, tools}) Files()[file].LLOC = 100;
        Totals().SourceFileCount = 3;
        Totals().FormCount = 1;
        const int32_t module = tables.Module(u"Tools", tools);
        deadProc = tables.Proc(module, u"Unused");
        // With this value the procedure's lines are counted in the row "in dead procs (certain,
        // unexposed)", as NoIssues expects. Tests that need another share of dead code change LLOC
        // and leave this as it is.
        Procs()[deadProc].Dead = 3;
        Procs()[deadProc].LLOC = 5;
        Procs()[deadProc].LineCount = 7;
        // A fresh store keeps issues of an earlier test out of the counts. The reference below is
        // taken after this call, because the call replaces the current store.
        Problems::CreateNew();
        Problems& problems = Problems::Current();
        // Keeps the lowest-numbered rule of each upgrade category from 1 to 7 and passes over
        // rules outside that range. The tests can then speak of categories and do not depend on
        // the numbers in the rule table.
        for (int32_t kind = 1; kind <= problems.pkMaxProblem; ++kind) {
            const int32_t category = problems.Rule(kind).VBNETCategory;
            if (category >= 1 && category <= 7 && !ruleOf.contains(category)) ruleOf[category] = kind;
        }
        // Starts from a filter other than the one the report borrows, so that a restored filter
        // can be told from one that was merely left switched.
        problems.CurFilter(problems.SelectFilter(u"<Strict - Show all problems>"));
    }
    // The query, analysis state, totals and symbols are shared by the whole process, so they go
    // back to their defaults before the base fixture ends and the next test starts.
    void TearDown() override {
        Problems::SetDirectiveQuery(nullptr);
        AnalysisState() = AnalysisStateRecord();
        Totals().Reset();
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }
    // Adds one issue by category. The store is looked up on each call because Verdicts replaces it
    // between cases. The ASSERT leaves just this helper when a category has no rule; the calling
    // test runs on and is reported as failed.
    void Issue(int32_t category, int32_t fileNr, int32_t procNr = 0) {
        ASSERT_TRUE(ruleOf.contains(category)) << category;
        // A problem about a procedure as a whole has no line of its own.
        Problems::Current().Add(ruleOf[category], fileNr, procNr, procNr > 0 ? 0 : 3, 0, ProblemRefType::None,
                                0, u"", 0, 0);
    }
    // The lines, headings and table rows of the report, from the title to the detailed list.
    S Rows() const {
        // The recording holds more calls than the tests compare. Four kinds are kept, and reading
        // stops at the detailed list, so the expected rows do not depend on how single issues are
        // written out.
        S out;
        for (const std::string& call : calls) {
            if (call.starts_with("Heading(2|Detailed list")) break;
            for (const char* start : {"TablePrint(", "Title(", "Heading(", "PrintLine("})
                if (call.starts_with(start)) out.push_back(call);
        }
        return out;
    }
    bool Has(const std::string& row) const {
        const S rows = Rows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    // The rows under a heading, up to the next heading.
    S Section(const std::string& heading) const {
        // A missing heading gives an empty list, so the comparison fails with a readable
        // difference. The search is for a level 2 heading, but a heading of another level ends the
        // section too.
        const S rows = Rows();
        auto at = std::find(rows.begin(), rows.end(), "Heading(2|" + heading + ")");
        S out;
        if (at == rows.end()) return out;
        for (++at; at != rows.end() && !at->starts_with("Heading("); ++at) out.push_back(*at);
        return out;
    }

    testing::TableBuilder tables;
    int32_t form = 0, stock = 0, tools = 0, deadProc = 0;
    std::map<int32_t, int32_t> ruleOf;  // a rule of each upgrade category
};

constexpr char kReadiness[] = "Heading(2|Upgrade readiness)";
constexpr char kNoIssues[] =
    "PrintLine(No issues were found to need your attention before loading the system in VB.NET.)";
constexpr char kFixBefore[] =
    "PrintLine(You will need to fix some issues before loading the project in VB.NET.)";
constexpr char kAdvice[] = "PrintLine(It is also recommended that you remove dead code before migration.)";

TEST_F(EnterpriseTest, NoIssues) {
    // Much dead code, but nothing to fix: no advice.
    Procs()[deadProc].LLOC = 200;
    Enterprise::ReportVBNETCompatibility();
    const S rows = Rows();
    ASSERT_GE(rows.size(), 2u);
    EXPECT_TRUE(rows[0].starts_with("Title(VB.NET compatibility report|")) << rows[0];
    EXPECT_EQ(rows[1],
              "PrintLine(Evaluation of the work required to upgrade this system to Visual Basic .NET.)");
    EXPECT_EQ(
        Section("Upgrade readiness"),
        (S{"PrintLine(This project has no known serious upgrade incompatibilities. You may consider the "
           "upgrade.)",
           kNoIssues}));
    // The column with the dagger counts those issues that lie in dead code. The 300 lines are the
    // three files together, and the 200 are the changed LLOC of the dead procedure.
    EXPECT_EQ(
        Section("Evaluation of upgrade work"),
        (S{"TablePrint(1|Type of issue|Issues|\u2020|Issues/file)", "TablePrint(0|Total|0|0|0.0)",
           "TablePrint(0|)", "TablePrint(0|Number of source files|3)", "TablePrint(0|Number of forms|1)",
           "TablePrint(0|Lines of code (LLOC)|300)", "TablePrint(0|- in dead procs (certain, unexposed)|200)",
           "TablePrint(0|- in dead procs (uncertain, exposed)|0)", "PrintLine()",
           "PrintLine(\u2020: Issues with dead code that could potentially be removed before upgrade.)",
           "PrintLine()"}));
    const S byFile = Section("Number of upgrade issues by file");
    ASSERT_GE(byFile.size(), 4u);
    // The comparison stops after four rows because totals and legend follow in the same section.
    // Without issues, the group "Files with no issues detected" comes first and holds the three
    // files.
    EXPECT_EQ(S(byFile.begin(), byFile.begin() + 4),
              (S{"TablePrint(0|Files with no issues detected|NoUpg|Req|Recom|B/A|After)",
                 "TablePrint(0|Main.frm|-|-|-|-|-)", "TablePrint(0|Stock.bas|-|-|-|-|-)",
                 "TablePrint(0|Tools.bas|-|-|-|-|-)"}));
}

TEST_F(EnterpriseTest, Verdicts) {
    struct Case {
        const char* what;
        std::vector<int32_t> categories;
        int32_t deadLLOC;
        S verdict;
    };
    // The advice on dead code needs two things: issues to fix or recommended fixes, and at least 3
    // % dead lines. So 9 of 300 brings it and 8 does not, and category 5 alone does not bring it
    // even with 9. Category 1 replaces the whole verdict by a warning, without advice although 200
    // lines are dead.
    const std::vector<Case> cases = {
        {"fixes required and 3 % of the lines dead", {2}, 9, {kReadiness, kFixBefore, kAdvice}},
        {"fixes required and less than 3 % dead", {2}, 8, {kReadiness, kFixBefore}},
        {"fixes recommended",
         {3},
         9,
         {kReadiness,
          "PrintLine(It is recommended that you fix some issues before loading the system in VB.NET.)",
          kAdvice}},
        {"only fixes before or after", {5}, 9, {kReadiness, kNoIssues}},
        {"a feature not upgradable",
         {1, 2},
         200,
         {"Heading(2|Upgrade warning)",
          "PrintLine(The analyzed system has serious upgrade incompatibilities.)",
          "PrintLine(You should carefully consider if you wish to upgrade it to VB.NET.)"}},
    };
    // Store and recording are renewed for each case, otherwise issues and rows of the case before
    // would be counted again. The dead procedure is kept and just gets a new size.
    for (const Case& c : cases) {
        Problems::CreateNew();
        for (const int32_t category : c.categories) Issue(category, stock);
        Procs()[deadProc].LLOC = c.deadLLOC;
        calls.clear();
        Enterprise::ReportVBNETCompatibility();
        S verdict;
        for (const std::string& row : Rows()) {
            if (row.starts_with("Heading(2|Evaluation")) break;
            // Collecting starts at the "Upgrade readiness" or "Upgrade warning" heading, which
            // skips title and introduction. The sentence beginning "This project" is dropped, as
            // NoIssues compares it already.
            if (row.starts_with("Heading(2|Upgrade") ||
                (!verdict.empty() && !row.starts_with("PrintLine(This project")))
                verdict.push_back(row);
        }
        EXPECT_EQ(verdict, c.verdict) << c.what;
    }
}

TEST_F(EnterpriseTest, FileGroupsAndTotals) {
    // Tools.bas gets issues of categories 1, 6 and 7 and one of category 2 in the dead procedure.
    // Categories 6 and 7 are both counted as work after the upgrade, hence the 2 in the last
    // column of its row.
    Issue(1, tools);
    Issue(6, tools);
    Issue(7, tools);
    Issue(2, tools, deadProc);  // in dead code
    Issue(2, stock);
    Issue(5, form);
    Enterprise::ReportVBNETCompatibility();
    // Six issues in three files give 2.0 per file, 2 / 3 shows as 0.7 and 1 / 3 as 0.3. A type
    // without issues, here the recommended fixes, has no row.
    const S evaluation = Section("Evaluation of upgrade work");
    ASSERT_GE(evaluation.size(), 6u);
    EXPECT_EQ(S(evaluation.begin(), evaluation.begin() + 6),
              (S{"TablePrint(1|Type of issue|Issues|\u2020|Issues/file)",
                 "TablePrint(0|Feature not upgradable|1|0|0.3)",
                 "TablePrint(0|Fix required before upgrade|2|1|0.7)",
                 "TablePrint(0|Can be fixed before or after upgrade|1|0|0.3)",
                 "TablePrint(0|Work required after upgrade|2|0|0.7)", "TablePrint(0|Total|6|1|2.0)"}));
    // A file with issues of several groups is listed once, in the first; a zero shows as "-". The
    // header rows are written cell by cell, which a text device prints as plain rows.
    EXPECT_EQ(
        Section("Number of upgrade issues by file"),
        (S{"TablePrint(0|File cannot be upgraded|NoUpg|Req|Recom|B/A|After)",
           "TablePrint(0|Tools.bas|1|1|-|-|2)",
           "TablePrint(0|Work on file before upgrade|NoUpg|Req|Recom|B/A|After)",
           "TablePrint(0|Stock.bas|-|1|-|-|-)",
           "TablePrint(0|Work on file after upgrade|NoUpg|Req|Recom|B/A|After)",
           "TablePrint(0|Main.frm|-|-|-|1|-)", "TablePrint(0|Totals|NoUpg|Req|Recom|B/A|After)",
           "TablePrint(0|Total number of issues|1|2|-|1|2)", "TablePrint(0|Issues/file|0.3|0.7|0.0|0.3|0.7)",
           "TablePrint(0|Issues/logical code line|0.00|0.01|0.00|0.00|0.01)", "PrintLine()",
           "TablePrint(1|Legend)", "TablePrint(0|NoUpg|Feature not upgradable)",
           "TablePrint(0|Req|Fix required before upgrade)",
           "TablePrint(0|Recom|Fix recommended before upgrade)",
           "TablePrint(0|B/A|Can be fixed before or after upgrade)",
           "TablePrint(0|After|Work required after upgrade)"}));
}

TEST_F(EnterpriseTest, TheFilterCurrentBeforeIsCurrentAgain) {
    Problems& problems = Problems::Current();
    const int32_t strict = problems.CurFilter();
    ASSERT_NE(strict, 8);
    Issue(2, stock);
    Enterprise::ReportVBNETCompatibility();
    EXPECT_EQ(problems.CurFilter(), strict);
    // The selected filter is also kept in the settings by its key, so the setting has to return to
    // the old value together with the number in the store.
    EXPECT_EQ(PROFILE32::ReadSetting(u"Options\\Problems", u"SelectedFilter", u""),
              problems.Filter(strict).Key);
    // The detailed list was made with the compatibility filter.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Heading(2|Detailed list of upgrade issues)"),
              calls.end());

    // The report layer fails after the filter was switched: the error passes, the filter is back.
    FailingHost failing;
    // The failing output becomes the global one although it lives on this stack. The checks up to
    // the end are therefore EXPECT and not ASSERT: the test must reach the last line, which
    // installs the fixture's output again before these two objects are destroyed.
    CStdOut failingOut{&failing};
    StdOutModule::InitStdOut(&failingOut);
    EXPECT_THROW(Enterprise::ReportVBNETCompatibility(), VBError);
    EXPECT_EQ(problems.CurFilter(), strict);
    EXPECT_EQ(PROFILE32::ReadSetting(u"Options\\Problems", u"SelectedFilter", u""),
              problems.Filter(strict).Key);
    StdOutModule::InitStdOut(&stdOut);
}

}  // namespace
}  // namespace codrovan
