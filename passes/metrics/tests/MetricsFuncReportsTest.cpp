// The two classic metrics reports, written to a recording device through the real facade.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "passes/metrics/MetricsFuncReports.h"
#include "passes/metrics/tests/MetricsReportTest.h"
#include "passes/metrics/values/MetricsFunc.h"

namespace codrovan {
namespace {

// Fills small project tables by hand, runs the file or procedure report over them and checks the
// device calls that come out. The fixture starts the recording before the test body, so a test has
// to complete its tables before it calls the report and reads the calls afterwards. Two tests
// compare the complete text with a golden file, which catches any changed number, row or order.
// The other two search for single fragments that must be present or absent.
TEST_F(MetricsReportsTest, FileReport) {
    const int32_t proj = tb.Project(u"Shop", u"/src/Shop.vbp");
    const int32_t basket = tb.File(u"/src/Basket.bas", FileKind::Module, proj);
    const int32_t order = tb.File(u"/src/Order.cls", FileKind::Class, proj);
    const int32_t dll = tb.File(u"/src/Tax.dll", FileKind::BinaryFile, proj);
    Files()[dll].IsBinary = true;
    Files()[basket].LLOC = 40;
    Files()[basket].CommentLines = 5;
    Files()[basket].WhitespaceLines = 6;
    Files()[order].LLOC = 11;
    Files()[order].CommentLines = 2;
    Files()[order].WhitespaceLines = 1;
    // Structural fan-in 4 and 3: the average of 7 over 2 files keeps its fraction.
    Files()[basket].RequiredBy = {2, 3, 4, 5};
    Files()[order].RequiredBy = {2, 3, 4};
    Files()[order].Requires = {basket};
    MetricsFunc::ReportFileMetrics();
    // With CODROVAN_UPDATE_GOLDEN set, Golden first writes the recorded text to the file it then
    // reads, so a run in that mode checks nothing here.
    EXPECT_EQ(Recorded(), Golden("FileReport.txt"));
}

// The project is added without a file entry of its own, which leaves the DLL as its one file. The
// column headers and the glossary are still printed, while the row, the total and the deviation
// drop out.
TEST_F(MetricsReportsTest, FileReportOfBinaryFilesOnlyHasNoRows) {
    const int32_t proj = tb.Project(u"Libs", u"/src/Libs.vbp", {.withFileEntry = false});
    const int32_t dll = tb.File(u"/src/Tax.dll", FileKind::BinaryFile, proj);
    Files()[dll].IsBinary = true;
    MetricsFunc::ReportFileMetrics();
    const std::string text = Recorded();
    EXPECT_NE(text.find("TablePrint(1|File|LLOC|"), std::string::npos);
    EXPECT_EQ(text.find("Tax.dll"), std::string::npos);
    EXPECT_EQ(text.find("Total project"), std::string::npos);
    EXPECT_EQ(text.find("StdDev"), std::string::npos);
    EXPECT_NE(text.find("Heading(2|Glossary)"), std::string::npos);
}

TEST_F(MetricsReportsTest, ProcedureReport) {
    const int32_t proj = tb.Project(u"Shop", u"/src/Shop.vbp");
    const int32_t basketFile = tb.File(u"/src/Basket.bas", FileKind::Module, proj);
    const int32_t orderFile = tb.File(u"/src/Order.cls", FileKind::Class, proj);
    const int32_t basket = tb.Module(u"Basket", basketFile);
    const int32_t basketDecl = tb.Declarations(basket);
    const int32_t add = tb.Proc(basket, u"Add", {.declText = u"(ByVal Item As String)"});
    const int32_t order = tb.Module(u"Order", orderFile);
    const int32_t orderDecl = tb.Declarations(order);
    const int32_t total = tb.Proc(order, u"Total", {.declText = u"() As Currency", .isFunction = true});
    const int32_t tax = tb.Proc(order, u"Tax", {.declText = u"() As Currency", .isFunction = true});
    // A later procedure of Basket: its module starts again in both tables.
    const int32_t clear = tb.Proc(basket, u"Clear");
    // An imported DLL procedure, left without counts and outside the module sums below.
    tb.Proc(basket, u"MessageBeep", {.isDllImport = true});
    tb.Counts(basketDecl, 3);
    tb.Counts(add, 4, 1, 1, 1);
    tb.Counts(orderDecl, 2);
    tb.Counts(total, 5, 2, 0, 2);
    tb.Counts(tax, 5);
    tb.Counts(clear, 1);
    // Gives these procedures two more physical lines than logical ones, so Add has 6 lines for 4.
    for (int32_t nr : {basketDecl, add, orderDecl, total, tax, clear})
        Procs()[nr].LineCount = Procs()[nr].LLOC + 2;
    Procs()[add].CommentLines = 1;
    Procs()[add].BlankLines = 1;
    tb.Calls(total, {tax});
    // Has to follow the call from Total to Tax, and to precede the informational values set by
    // hand, which are then the ones the report reads.
    MetricsFunc::CalcFanInOut();
    // IC1 of Total 10, of Tax 15: their module average 12.5 is shown whole.
    Procs()[total].IFIN = 1;
    // The 10 is 5 lines x fan-in 1 x fan-out 2; the 15 of Tax is 5 x 1 x 3.
    Procs()[total].IFOUT = 2;
    Procs()[tax].IFIN = 1;
    Procs()[tax].IFOUT = 3;
    // Sums are entered by hand and must agree with the counts above: 3 + 4 + 1 = 8 for Basket, 2 +
    // 5 + 5 = 12 for Order.
    VBModules()[basket].LLOCSum = 8;
    VBModules()[basket].CommentLinesSum = 1;
    VBModules()[basket].BlankLinesSum = 1;
    VBModules()[basket].FirstLine = 1;
    VBModules()[basket].LastLine = 14;
    VBModules()[order].LLOCSum = 12;
    VBModules()[order].FirstLine = 1;
    VBModules()[order].LastLine = 20;
    Files()[basketFile].LLOC = 8;
    Files()[basketFile].CommentLines = 1;
    Files()[basketFile].WhitespaceLines = 1;
    Files()[orderFile].LLOC = 12;
    MetricsFunc::ReportProcedureMetrics();
    EXPECT_EQ(Recorded(), Golden("ProcedureReport.txt"));
}

TEST_F(MetricsReportsTest, NoteOnLineCountsOnlyWithVBNetCode) {
    const std::string note =
        "PrintLine(Note: Individual procedure line counts don't necessarily sum up to the module line "
        "counts.)";
    for (const VBVersionCode version : {VBVersionCode::VB6, VBVersionCode::VB2005}) {
        // Drops the calls of the previous version, whose note could otherwise be found again.
        calls.clear();
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        // Created after the fresh context, so that the case fills the new tables and not the
        // fixture's.
        MetricsTables tables;
        const int32_t proj = tables.Project(u"App", u"/src/App.vbproj", {.version = version});
        tables.Proc(
            tables.Module(u"Module1", tables.File(u"/src/Module1.vb", FileKind::CodeFile, proj, version)),
            u"Main");
        MetricsFunc::ReportProcedureMetrics();
        // Compares two truth values: the note must appear for VB2005 and must be missing for VB6.
        EXPECT_EQ(Recorded().find(note) != std::string::npos, version == VBVersionCode::VB2005);
    }
}

}  // namespace
}  // namespace codrovan
