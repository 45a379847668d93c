// The summary report and its counting passes, written through the real facade to a recording
// device over table-built analyses.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/SettingsStore.h"
#include "reports/ReportHost.h"
#include "reports/SummaryReport.h"
#include "startup/StoredSettings.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;
using testing::ProcSpec;
using testing::ProjSpec;

class SummaryReportTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        // The report counts itself in the usage record through the host a program installs; the
        // facade keeps the recording host of the test.
        installed.emplace(reportHost);
        StdOutModule::InitStdOut(&stdOut);
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        AnalysisState() = AnalysisStateRecord();
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        installed.reset();
        ReportTest::TearDown();
    }
    S Run(int32_t phase) {
        AnalysisState().AnalysisPhase = phase;
        calls.clear();
        Report::SummaryReport();
        S written = calls;
        std::erase_if(written, [](const std::string& c) { return c.starts_with("Style("); });
        return written;
    }
    static bool Has(const S& written, const std::string& call) {
        return std::find(written.begin(), written.end(), call) != written.end();
    }
    static bool HasPrefix(const S& written, const std::string& prefix) {
        return std::any_of(written.begin(), written.end(),
                           [&](const std::string& c) { return c.starts_with(prefix); });
    }
    // A property procedure of the module: its kind, scope and liveness as phase 1 and 2 leave them.
    static int32_t Accessor(int32_t module, const char16_t* name, PropertyKind kind) {
        const int32_t nr = testing::TableBuilder::Proc(module, name, ProcSpec{.modifiers = u"B"});
        Procs()[nr].PropertyKind = kind;
        Procs()[nr].Scope = ScopeLevel::Public;
        return nr;
    }
    static int32_t Ident(int32_t module, const char16_t* name, bool isConst, ScopeLevel scope, int32_t state,
                         bool local = false, PassingMode passing = PassingMode::None) {
        IdentRecord rec;
        rec.Name = name;
        rec.VBModuleNr = module;
        rec.FileNr = VBModules()[module].File;
        rec.IsConst = isConst;
        rec.Scope = scope;
        rec.LivenessState = state;
        rec.Passing = passing;
        return local ? LocalIdents().Append(std::move(rec)) : Idents().Append(std::move(rec));
    }

    testing::TableBuilder tables;
    ReportHost reportHost;
    std::optional<ScopedReportHost> installed;
};

TEST_F(SummaryReportTest, CountsProceduresPropertiesAndIdentifiers) {
    const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    const int32_t cls = tables.Module(u"Artikel", tables.File(u"/src/Artikel.cls", FileKind::Class, proj));
    tables.Declarations(cls);
    // One property with all three accessors, one read-only, one with Let and Set only.
    for (PropertyKind kind : {PropertyKind::Get, PropertyKind::Let, PropertyKind::Set})
        Accessor(cls, u"Preis", kind);
    Accessor(cls, u"Name", PropertyKind::Get);
    Accessor(cls, u"Ziel", PropertyKind::Let);
    Accessor(cls, u"Ziel", PropertyKind::Set);
    const int32_t dead = testing::TableBuilder::Proc(cls, u"Alt", ProcSpec{.modifiers = u"P"});
    Procs()[dead].Scope = ScopeLevel::Private;
    Procs()[dead].Dead = 3;
    Procs()[dead].LineCount = 7;
    // An event nobody raises is dead only through its signature: live here.
    const int32_t raised =
        testing::TableBuilder::Proc(cls, u"Changed", ProcSpec{.modifiers = u"B", .isEvent = true});
    Procs()[raised].Dead = 24;
    // Library procedures: one of a COM type library, one DLL export, one of an assembly.
    const int32_t lib = tables.File(u"/lib/stock.dll", FileKind::LibraryReferenced, proj);
    Files()[lib].CodeParsed = false;
    for (auto flag : {&LogModuleRecord::IsCOMLibrary, &LogModuleRecord::IsDLL, &LogModuleRecord::IsNet}) {
        const int32_t log = LogModules().Append();
        LogModules()[log].*flag = true;
        const int32_t nr = Procs().Append();
        Procs()[nr].FileNr = lib;
        Procs()[nr].LogModuleNr = log;
    }

    const Report::ProcedureStatistics p = Report::CountProcedures();
    EXPECT_EQ(p.Total, 11);
    EXPECT_EQ(p.Source, 8);
    EXPECT_EQ(p.Binary, 3);
    EXPECT_EQ((std::array{p.Com, p.Dll, p.Net}), (std::array{1, 1, 1}));
    EXPECT_EQ(p.Dead, 1);
    EXPECT_EQ(p.Lines, 7);
    EXPECT_EQ(p.ByKind, (std::array<int32_t, 11>{1, 2, 2, 2, 0, 0, 1, 0, 1, 0, 0}));
    EXPECT_EQ(p.ByScope[5], 7);
    EXPECT_EQ(p.ByScope[1], 1);
    const Report::PropertyStatistics& q = p.Properties;
    EXPECT_EQ(q.Count, 3);
    EXPECT_EQ(q.ReadWrite, 1);
    EXPECT_EQ(q.GetLetSet, 1);
    EXPECT_EQ(q.ReadOnly, 1);
    EXPECT_EQ(q.WriteOnly, 1);
    EXPECT_EQ(q.LetSet, 1);

    // Global: Public in a standard module; a Public field of a class is module-level.
    tables.BuildLogModules();
    const int32_t bas = tables.Module(u"modLager", tables.File(u"/src/modLager.bas", FileKind::Module, proj));
    tables.BuildLogModules();
    Ident(bas, u"gCount", false, ScopeLevel::Public, 0);
    Ident(bas, u"MAX_ITEMS", true, ScopeLevel::Public, 3);
    Ident(cls, u"mPreis", false, ScopeLevel::Public, 3);
    Ident(cls, u"TAX", true, ScopeLevel::Private, 0);
    Ident(cls, u"i", false, ScopeLevel::None, 0, true);
    Ident(cls, u"FACTOR", true, ScopeLevel::None, 0, true);
    Ident(cls, u"value", false, ScopeLevel::None, 3, true, PassingMode::ByVal);
    const int32_t removed = Ident(cls, u"gone", false, ScopeLevel::None, 0, true);
    LocalIdents()[removed].IsRemoved = true;
    const int32_t libModule = tables.Module(u"Stock", lib);
    Ident(libModule, u"Handle", false, ScopeLevel::Public, 0);
    Ident(libModule, u"VERSION", true, ScopeLevel::Public, 0);

    const Report::IdentifierStatistics s = Report::CountIdentifiers();
    EXPECT_EQ((std::array{s.GlobalVariables, s.ModuleVariables, s.LocalVariables, s.Parameters, s.Variables}),
              (std::array{1, 1, 1, 1, 4}));
    EXPECT_EQ((std::array{s.GlobalConstants, s.ModuleConstants, s.LocalConstants, s.Constants}),
              (std::array{1, 1, 1, 3}));
    // The dead parameter counts as a dead variable.
    EXPECT_EQ(s.DeadVariables, 2);
    EXPECT_EQ(s.DeadConstants, 1);
    EXPECT_EQ(s.BinaryVariables, 1);
    EXPECT_EQ(s.BinaryConstants, 1);
}

TEST_F(SummaryReportTest, AfterPhaseOneAndAfterACompleteAnalysis) {
    const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    const int32_t cls = tables.Module(u"Artikel", tables.File(u"/src/Artikel.cls", FileKind::Class, proj));
    for (PropertyKind kind : {PropertyKind::Get, PropertyKind::Let, PropertyKind::Set})
        Accessor(cls, u"Preis", kind);
    Files()[VBModules()[cls].File].LLOC = 150;
    Totals().TotalLines = 200;
    Totals().SourceFileCount = 1;

    const S first = Run(1);
    EXPECT_EQ(first.front(), "StartDoc(|1)");
    EXPECT_TRUE(Has(first, "Title(Summary report|)"));
    EXPECT_TRUE(Has(first, "Heading(2|System summary)"));
    EXPECT_TRUE(Has(first, "TablePrint(0|System size|Small)"));
    EXPECT_TRUE(Has(first, "TablePrint(0|VB version(s)|VB6)"));
    EXPECT_TRUE(Has(first, "TablePrint(1|Properties|1)"));
    EXPECT_TRUE(Has(first, "TablePrint(0|Read/Write|1)"));
    EXPECT_TRUE(Has(first, "TablePrint(0|- Get/Let/Set|1)"));
    EXPECT_TRUE(Has(first, "TablePrint(1|Property accessors|3)"));
    for (const char* absent :
         {"TablePrint(1|Logical lines", "TablePrint(1|Statements", "Heading(2|Statements)",
          "TablePrint(0|Dead procedures", "TablePrint(1|Dead/Live", "PrintLine(Dead procedures include",
          "PrintLine(Logical line:", "PrintLine(Dead variables/constants"})
        EXPECT_FALSE(HasPrefix(first, absent)) << absent;
    EXPECT_TRUE(Has(first, "PrintLine(Man-months: 100 lines/work day.)"));
    EXPECT_TRUE(Has(first, "PrintLine(Other declarations counted in source files only.)"));

    const S complete = Run(2);
    for (const char* present :
         {"TablePrint(1|Logical lines", "TablePrint(0|Number of statements (STMT)|", "Heading(2|Statements)",
          "TablePrint(0|Dead procedures|0)", "TablePrint(0|Live procedures|3)",
          "TablePrint(1|Dead/Live|Variables|Constants)",
          "PrintLine(Logical line: Lines continued on several lines are counted as one "
          "logical line.)",
          "PrintLine(Dead procedures include ones that are called by other dead procedures.)",
          "Heading(2|Operators)"})
        EXPECT_TRUE(HasPrefix(complete, present)) << present;
    // Every use of the report is counted in the usage record.
    StoredUsageCounters usage(SettingsStore::Instance());
    usage.Load();
    EXPECT_GE(usage.Value(UsageCounter::SummaryReports), 2);
}

TEST_F(SummaryReportTest, SizesAndWorkEffort) {
    // Nothing analysed: an empty system of 0 lines.
    S written = Run(1);
    EXPECT_TRUE(Has(written, "TablePrint(0|System size|Empty)"));
    EXPECT_FALSE(HasPrefix(written, "TablePrint(0|Lines active"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Total physical lines (LINES)|0|100%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Man-months|0)"));
    EXPECT_TRUE(Has(written, "TablePrint(1|File types|0)"));

    struct Effort {
        int64_t lines, generated;
        std::string manMonths, manYears;
    };
    for (const Effort& e : {Effort{7000, 0, "3", ""}, Effort{60500, 500, "28", "3"}}) {
        Totals().TotalLines = e.lines;
        Totals().GeneratedLineCount = e.generated;
        written = Run(1);
        EXPECT_TRUE(Has(written, "TablePrint(0|Man-months|" + e.manMonths + ")")) << e.lines;
        EXPECT_EQ(Has(written, "TablePrint(0|Man-years|" + e.manYears + ")"), !e.manYears.empty()) << e.lines;
        EXPECT_EQ(Has(written, "PrintLine(Man-years: 11 work months/year.)"), !e.manYears.empty()) << e.lines;
        EXPECT_EQ(HasPrefix(written, "TablePrint(1|Generated physical lines"), e.generated > 0) << e.lines;
    }
    EXPECT_TRUE(Has(written, "TablePrint(0|Lines developed by humans|60000|99%)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Lines generated by computer|500|0.83%)"));
}

TEST_F(SummaryReportTest, FormsControlsAndBinaryFilesOfVB3) {
    const int32_t proj = tables.Project(u"Kasse", u"/src/KASSE.MAK", ProjSpec{.version = VBVersionCode::VB3});
    const int32_t form = tables.File(u"/src/MAIN.FRM", FileKind::Form, proj, VBVersionCode::VB3);
    // One form and no controls: no section of forms and controls.
    S written = Run(1);
    EXPECT_FALSE(Has(written, "Heading(2|Forms and controls)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Files saved as binary|0)"));
    EXPECT_FALSE(HasPrefix(written, "TablePrint(0|Binary files are not analyzed."));

    const int32_t binary = tables.File(u"/src/EDIT.FRM", FileKind::Form, proj, VBVersionCode::VB3);
    Files()[binary].IsBinary = true;
    Files()[binary].CodeParsed = false;
    tables.Ctrl(form, u"Form", u"frmMain");
    testing::TableBuilder::Proc(tables.Module(u"frmMain", form), u"Form_Load");
    written = Run(2);
    const auto red = std::find(written.begin(), written.end(), "Color(255)");
    ASSERT_NE(red, written.end());
    EXPECT_EQ(S(red + 1, red + 4), (S{"TablePrint(0|Files saved as binary|1)",
                                      "TablePrint(0|Binary files are not analyzed.)", "Color"}));
    EXPECT_TRUE(Has(written, "Heading(2|Forms and controls)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Forms (max 230)|2)"));
    EXPECT_TRUE(Has(written, "TablePrint(0|Controls|1)"));
    EXPECT_TRUE(Has(written, "PrintLine(Procedures + modules + forms: 1 (max 5200))"));
}

TEST_F(SummaryReportTest, AFailingStepAsksWhetherToGoOn) {
    const int32_t proj = tables.Project(u"Lager", u"/src/Lager.vbp");
    const int32_t bas = tables.Module(u"modLager", tables.File(u"/src/modLager.bas", FileKind::Module, proj));
    testing::TableBuilder::Proc(bas, u"Main");
    // A procedure whose file is not in the File table: counting the procedures fails.
    Procs()[Procs().Append()].FileNr = 99;
    const Prompt question =
        Prompt::Message(u"Codrovan", u"Error counting procedures: Subscript out of range. Continue report?",
                        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbYesNo);

    // No: the report ends properly with what was written before.
    prompts.Answer(MsgBoxResult::vbNo);
    S written = Run(2);
    prompts.ExpectPrompts({question});
    EXPECT_TRUE(Has(written, "Title(Summary report|)"));
    EXPECT_FALSE(HasPrefix(written, "Heading(2|"));
    EXPECT_EQ(written.back(), "EndDoc");

    // Yes: the figures of the failed count stay 0 and every section follows.
    prompts.Answer(MsgBoxResult::vbYes);
    written = Run(2);
    prompts.ExpectPrompts({question});
    EXPECT_TRUE(Has(written, "TablePrint(1|Total procedures|0)"));
    EXPECT_TRUE(Has(written, "Heading(2|Operators)"));
    EXPECT_EQ(written.back(), "EndDoc");
}

}  // namespace
}  // namespace codrovan
