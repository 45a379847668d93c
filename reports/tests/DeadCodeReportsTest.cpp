// The dead code statistics, the dead procedures report and the variable use report on tables built
// by hand, for the states the fixture projects cannot show: exposed dead code, unused event
// parameters, events handled but not raised, empty dead procedures, type libraries and references
// from dead and exposed code. The whole reports on real projects are compared through the analysis
// probe (programs/analysis-probe/reports.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "reports/DeadCodeReports.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "vbruntime/Symbols.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Fills the global analysis tables by hand, runs one of three text reports and compares the calls
// that reach a recording device with exact strings. SetUp leaves a finished analysis with one
// project, file and module; the Proc, Variable and Reference helpers add rows to that module and
// write the liveness states directly, so no analysis pass runs. A report then reads the tables and
// writes to the device, which appends each call to the shared list that Rows, Section and Has
// filter. Because that list keeps growing, a test that runs a second report clears it first.
class DeadCodeReportsTest : public ReportTest {
  protected:
    // The base fixture comes first because the recording device is then registered over it. Phase
    // 2 stands for a complete analysis; with phase 1 the statistics report writes only a notice.
    // Project, file and module are made in this order since each one needs the number of the one
    // before.
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls));
        AnalysisState() = AnalysisStateRecord();
        AnalysisState().AnalysisPhase = 2;
        Symbols::InitSymbols(1252);
        proj = tables.Project(u"Stock", u"/src/Stock.vbp");
        file = tables.File(u"/src/Stock.bas", FileKind::Module, proj);
        module = tables.Module(u"modStock", file);
    }
    // The analysis state and the symbols are global, so both are put back before the base class
    // cleans up; otherwise phase 2 and code page 1252 would carry over into the next test.
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        Symbols::InitSymbols();
        ReportTest::TearDown();
    }
    // The state is stored as the raw number the reports translate into text, with 0 for plain
    // live. LLOC is half the lines by integer division, so 5 lines give 2, and the tests can tell
    // the two columns apart.
    int32_t Proc(const std::u16string& name, int32_t state, int32_t lines,
                 const std::u16string& declText = u"()") {
        const int32_t nr = tables.Proc(module, name, {.modifiers = u"B", .declText = declText});
        Procs()[nr].Dead = state;
        Procs()[nr].LineCount = lines;
        Procs()[nr].LLOC = lines / 2;
        return nr;
    }
    // Returns the identifier number that Reference needs. The modifiers matter to the output: the
    // default gives a plain name, while "DN" makes the variable use report add "(As New)".
    int32_t Variable(const std::u16string& name, int32_t state, const std::u16string& modifiers = u"D") {
        const int32_t nr = tables.Ident(module, name, modifiers);
        Idents()[nr].LivenessState = state;
        return nr;
    }
    // Appends one cross reference from the test's module to an identifier. Whether it counts as
    // live, dead or exposed is not stored here; it follows from the state of the procedure given,
    // and procedure 0 means module level.
    void Reference(ReferenceKind kind, int32_t identNr, int32_t procNr) {
        XRefRecord ref;
        ref.Kind = static_cast<int32_t>(kind);
        ref.FileNr = file;
        ref.VBModuleNr = module;
        ref.ProcNr = procNr;
        ref.TargetKind = static_cast<int32_t>(TargetKind::Ident);
        ref.TargetNr = identNr;
        XRefs().Append(ref);
    }
    // The rows, headings, lines and colours the report wrote, from the title on.
    S Rows() const {
        // No listed prefix is the start of another, so a call is kept at most once and the
        // original order survives. "Color" has no bracket because both the setting call and the
        // bare reset must match; "Bold(1" keeps the switching on and drops the switching off.
        S out;
        for (const std::string& call : calls)
            for (const char* start : {"TablePrint(", "Title(", "Heading(", "PrintLine(", "Color", "Bold(1"})
                if (call.starts_with(start)) out.push_back(call);
        return out;
    }
    // The rows of the table under a level-2 heading, up to the next heading.
    S Section(const std::string& heading) const {
        // A missing heading and a heading without table rows both give an empty list, so tests for
        // an absent section ask Has for the heading instead.
        const S rows = Rows();
        auto at = std::find(rows.begin(), rows.end(), "Heading(2|" + heading + ")");
        if (at == rows.end()) return {};
        S out;
        // A heading of any level ends the section, not just one of level 2.
        for (++at; at != rows.end() && !at->starts_with("Heading("); ++at)
            if (at->starts_with("TablePrint(")) out.push_back(*at);
        return out;
    }
    bool Has(const std::string& row) const {
        const S rows = Rows();
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    }
    testing::TableBuilder tables;
    int32_t proj = 0, file = 0, module = 0;
};

TEST_F(DeadCodeReportsTest, StatisticsTables) {
    // The five procedures have 20 + 10 + 6 + 4 + 2 = 42 lines and half as many LLOC, 21. States 0
    // and 24 count as live here: 20 + 6 + 2 = 28 lines in three procedures.
    Proc(u"Live", 0, 20);
    Proc(u"Unused", 3, 10);
    Proc(u"Unraised_Event", 24, 6);                     // event handled but not raised: live here
    Proc(u"Export", 14, 4);                             // dead but exposed
    Proc(u"Handler", 0, 2, u"(ByVal Sender As Long)");  // its parameter unused by an event
    // Numbers start at 1 and Handler has the only parameter, so the count is also the number of
    // that parameter.
    const int32_t parameter = LocalIdents().Count();
    LocalIdents()[parameter].LivenessState = 42;
    Variable(u"Counter", 0);
    Variable(u"Unread", 26);
    tables.BuildLogModules();
    // A Type of a type library is not counted; an Enum of the source is.
    const int32_t library = tables.File(u"/lib/Stock.tlb", FileKind::LibraryReferenced, proj);
    // The binary flag marks the file as a type library; its Type must leave no trace, which the
    // missing Types heading shows below.
    Files()[library].IsBinary = true;
    tables.Struct(u"LibType", StructKind::Type, 2, library);
    const int32_t colors = tables.Struct(u"Colors", StructKind::Enum, 3, file, module);
    // One of the three enum constants gets a dead state while the Enum itself stays live, so the
    // two tables must disagree: 0 of 1 enums dead, but 1 of 3 constants, shown as 33%.
    Structs()[colors].Entries[2].LivenessState = 28;

    Report::ReportDeadCodeStatistics();
    // Certain and exposed dead code get separate rows because one exposed procedure exists. Each
    // is 1 of 5, or 20%, and the subtype rows repeat their lines and LLOC.
    EXPECT_EQ(Section("Procedures"),
              (S{"TablePrint(1|Summary|Procedures|%|LINES|LLOC)",
                 "TablePrint(0|Dead procedures (certain, not exposed)|1|20%|10|5)",
                 "TablePrint(0|Dead procedures (uncertain, exposed)|1|20%|4|2)",
                 "TablePrint(0|Live procedures|3|60%|28|14)", "TablePrint(0|All procedures|5|100%|42|21)",
                 "TablePrint(1|Dead code by subtype)", "TablePrint(0|-Dead|1|20%|10|5)",
                 "TablePrint(0|-Dead but exposed|1|20%|4|2)"}));
    EXPECT_EQ(Section("Variables"),
              (S{"TablePrint(1|Summary|Variables|%)", "TablePrint(0|Dead variables|1|50%)",
                 "TablePrint(0|Live variables|1|50%)", "TablePrint(0|All variables|2|100%)",
                 "TablePrint(1|Dead code by subtype)", "TablePrint(0|-Written only|1|50%)"}));
    // The unused event parameter is live: no subtype rows at all.
    EXPECT_EQ(Section("Parameters"),
              (S{"TablePrint(1|Summary|Parameters|%)", "TablePrint(0|Dead parameters|0|0%)",
                 "TablePrint(0|Live parameters|1|100%)", "TablePrint(0|All parameters|1|100%)"}));
    // No constants: no section, not even its heading. No Types of source files: none either.
    EXPECT_FALSE(Has("Heading(2|Constants)"));
    EXPECT_FALSE(Has("Heading(2|Types)"));
    EXPECT_EQ(Section("Enums"), (S{"TablePrint(1|Summary|Enums|%)", "TablePrint(0|Dead enums|0|0%)",
                                   "TablePrint(0|Live enums|1|100%)", "TablePrint(0|All enums|1|100%)"}));
    EXPECT_EQ(Section("Enum constants"),
              (S{"TablePrint(1|Summary|Enum const|%)", "TablePrint(0|Dead enum constants|1|33%)",
                 "TablePrint(0|Live enum constants|2|67%)", "TablePrint(0|All enum constants|3|100%)",
                 "TablePrint(1|Dead code by subtype)", "TablePrint(0|-Read only|1|33%)"}));
}

TEST_F(DeadCodeReportsTest, StatisticsWithoutParametersAndBeforePhase2) {
    Proc(u"Unused", 3, 10);
    tables.BuildLogModules();
    Report::ReportDeadCodeStatistics();
    // The only procedure takes no parameters, so the whole section is left out rather than shown
    // with zeros.
    EXPECT_FALSE(Has("Heading(2|Parameters)"));
    // Row 0 is the table heading, so index 1 is the first data row. Without exposed procedures the
    // label loses its "(certain, not exposed)" part.
    EXPECT_EQ(Section("Procedures")[1], "TablePrint(0|Dead procedures|1|100%|10|5)");

    calls.clear();
    AnalysisState().AnalysisPhase = 1;
    Report::ReportDeadCodeStatistics();
    const S rows = Rows();
    // The checks below index the first two rows, so the test has to stop here if they are missing.
    ASSERT_GE(rows.size(), 2u);
    // Nothing but the notice before the end of the report.
    EXPECT_EQ(
        std::count_if(rows.begin(), rows.end(), [](const std::string& row) { return row != "PrintLine()"; }),
        2);
    EXPECT_TRUE(rows[0].starts_with("Title(Dead code statistics|")) << rows[0];
    EXPECT_EQ(rows[1], "PrintLine(Analysis not complete, report not available yet.)");
}

TEST_F(DeadCodeReportsTest, DeadProcedures) {
    // Four procedures are dead and the live one must not appear. By falling length the order is
    // 12, 5, 4 and 0 lines, 21 in total, which differs from the order of creation.
    Proc(u"Live", 0, 20);
    Proc(u"Short", 3, 4);
    Proc(u"Long", 21, 12);
    // A dead procedure without lines is still reported and counted, but its text says it is empty
    // instead of giving a length.
    Proc(u"Empty", 46, 0);
    // State 24 is listed as dead in this report, although the statistics count the same state as
    // live.
    Proc(u"cmdOK_Click", 24, 5);
    Report::ReportDeadProcedures();
    const S rows = Rows();
    const S expected = {"PrintLine(Dead procedures sorted by length. To get other dead code lists,)",
                        "PrintLine(use the Problem report feature.)",
                        "PrintLine()",
                        "Bold(1)",
                        "PrintLine(modStock.Long)",
                        "PrintLine(12 lines, Unexecuted - Callers all dead)",
                        "PrintLine()",
                        "Bold(1)",
                        "PrintLine(modStock.cmdOK_Click)",
                        "PrintLine(5 lines, Event handled but not raised)",
                        "PrintLine()",
                        "Bold(1)",
                        "PrintLine(modStock.Short)",
                        "PrintLine(4 lines, Dead)",
                        "PrintLine()",
                        "Bold(1)",
                        "PrintLine(modStock.Empty)",
                        "PrintLine(Dead (procedure empty))",
                        "PrintLine()",
                        "Heading(2|Summary)",
                        "PrintLine(4 procedures reported)",
                        "PrintLine(Total 21 lines)"};
    // Strictly greater because the title comes before the expected rows; this also keeps the
    // iterator range below within the list.
    ASSERT_GT(rows.size(), expected.size());
    EXPECT_TRUE(rows.front().starts_with("Title(Dead procedures|")) << rows.front();
    EXPECT_EQ(S(rows.begin() + 1, rows.begin() + 1 + static_cast<ptrdiff_t>(expected.size())), expected);

    // Before the dead-code passes no procedure has a dead state.
    for (ProcRecord& proc : Procs()) proc.Dead = 0;
    AnalysisState().AnalysisPhase = 1;
    calls.clear();
    Report::ReportDeadProcedures();
    EXPECT_TRUE(Has("PrintLine(0 procedures reported)"));
    EXPECT_TRUE(Has("PrintLine(Total 0 lines)"));
}

TEST_F(DeadCodeReportsTest, VariableUse) {
    const int32_t live = Proc(u"Work", 0, 5);
    const int32_t dead = Proc(u"Unused", 3, 5);
    const int32_t exposed = Proc(u"Export", 14, 5);
    // Read by a dead procedure only, yet its own state is 0: the Deadness cell stays empty, since
    // it comes from the variable's state and not from its references.
    const int32_t deadOnly = Variable(u"ReadByDead", 0);
    const int32_t written = Variable(u"Written", 26);
    const int32_t mixed = Variable(u"Mixed", 0);
    const int32_t stock = Variable(u"Stock", 3, u"DN");
    const int32_t items = Variable(u"Items", 0);
    Idents()[items].IsArray = true;
    tables.Ident(module, u"Max", u"B", u"Long", true, u"10");  // constants are no variables
    // A second module without variables is left out.
    tables.Module(u"modEmpty", tables.File(u"/src/Empty.bas", FileKind::Module, proj));
    tables.BuildLogModules();
    Reference(ReferenceKind::Read, deadOnly, dead);
    // The same read twice on purpose: references are counted one by one, so the row shows 2 reads.
    Reference(ReferenceKind::Read, deadOnly, dead);
    Reference(ReferenceKind::Write, written, live);
    Reference(ReferenceKind::Read, mixed, live);
    // A ReadWrite reference counts on both sides. Mixed thus has 3 reads (one live, one dead, one
    // exposed) and 2 writes (one live at module level, one exposed).
    Reference(ReferenceKind::ReadWrite, mixed, exposed);
    Reference(ReferenceKind::Write, mixed, 0);  // at module level: live
    Reference(ReferenceKind::Read, mixed, dead);

    Report::ReportVariableUse();
    const S rows = Rows();
    // Rows are sorted by name, not by number. A zero is "-" in the total and live columns but
    // blank in the dead and exposed ones. Rows with a deadness text stand between a colour call
    // and its reset.
    const S expected = {
        "TablePrint(0|Read|Total number of reads)",
        "TablePrint(0|LR|Live reads)",
        "TablePrint(0|Wri|Total number of writes)",
        "TablePrint(0|LW|Live writes)",
        "TablePrint(0|\u2020|Dead reads/writes (not executed))",
        "TablePrint(0|\u00d7|Exposed reads/writes (may execute from external call))",
        "PrintLine()",
        "TablePrint(1|Read|LR|\u2020|\u00d7|modStock|Wri|LW|\u2020|\u00d7|Deadness)",
        "TablePrint(0|-|-|  |  |Items()|-|-|  |  |)",
        "TablePrint(0|3|1|1|1|Mixed|2|1|  |1|)",
        "TablePrint(0|2|-|2|  |ReadByDead|-|-|  |  |)",
        "Color(128)",
        "TablePrint(0|-|-|  |  |Stock (As New)|-|-|  |  |Dead)",
        "Color",
        "Color(8388672)",
        "TablePrint(0|-|-|  |  |Written|1|1|  |  |Written only)",
        "Color",
        "PrintLine()",
    };
    ASSERT_GT(rows.size(), expected.size());
    EXPECT_TRUE(rows.front().starts_with("Title(Variable use report|")) << rows.front();
    EXPECT_EQ(S(rows.begin() + 1, rows.begin() + 1 + static_cast<ptrdiff_t>(expected.size())), expected);
    // The footer follows the last table: nothing else is written.
    EXPECT_TRUE(std::all_of(rows.begin() + 1 + static_cast<ptrdiff_t>(expected.size()), rows.end(),
                            [](const std::string& row) { return row == "PrintLine()"; }));
    (void)stock;

    // Before the analysis is complete the deadness reads "Wait..." while one runs.
    AnalysisState().AnalysisPhase = 1;
    // Both the lower phase and the running flag are set for the "Wait..." text; the read and write
    // counts in the row stay as they were.
    AnalysisState().AnalysisRunning = true;
    calls.clear();
    Report::ReportVariableUse();
    EXPECT_TRUE(Has("TablePrint(0|-|-|  |  |Written|1|1|  |  |Wait...)"));
}

}  // namespace
}  // namespace codrovan
