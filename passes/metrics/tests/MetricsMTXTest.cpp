#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

#include "passes/metrics/MetricsMTX.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "passes/metrics/values/tests/MetricsTables.h"
#include "phase1/AnalysisState.h"
#include "platform/SettingsStore.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/TempFile.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using testing::ReadBack;
using testing::Serial;

constexpr std::u16string_view kViewer = u"/opt/tally/tallyscope";

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class MetricsMTXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "TZ"}) {
            const char* value = std::getenv(name);
            savedEnvironment_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("XDG_DATA_HOME", dir_.Native("data").c_str(), 1);
        // File dates are read in local time.
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        MetricsMTX::Services& services = MetricsMTX::CurrentServices();
        services = {};
        services.NamingMetrics = [] { return MetricsMTX::NamingValues{5, 4, 3, 6, 0.5}; };
        services.TallyscopeProgram = std::u16string(kViewer);
        services.Writer.settings = &settings_;
        services.Writer.now = [] { return Serial(2024, 5, 7, 9, 30, 0); };
        services.Writer.generator = u"Codrovan v10.3.02";
        services.Writer.programTitle = u"Codrovan";
        AnalysisState().Kind = InputKind::ClassicDazavaz;
        AnalysisState().InputPath = u"/src/Zoo.vbp";
        AnalysisState().AnalysisPhase = 2;
        proj = tb.Project(u"Zoo", u"/src/Zoo.vbp");
    }
    void TearDown() override {
        MetricsMTX::CurrentServices() = {};
        AnalysisState().ResetInput();
        AnalysisState().AnalysisPhase = 0;
        Totals().Reset();
        for (const auto& [name, value] : savedEnvironment_) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
        savedEnvironment_.clear();
        ::tzset();
    }

    // A classic class with a variable and a method of the given statements.
    int32_t ClassicClass(std::u16string_view name, int32_t statements = 2) {
        const int32_t mod =
            tb.Module(name, tb.File(u"/src/" + std::u16string(name) + u".cls", FileKind::Class, proj));
        tb.Declarations(mod);
        tb.Ident(mod, u"m" + std::u16string(name), u"P");
        const int32_t method = tb.Proc(mod, u"Run", {.modifiers = u"B"});
        Procs()[method].STMT = statements;
        tb.Counts(method, statements, 1);
        return mod;
    }
    // The counting steps the analysis runs.
    void Finish() {
        tb.BuildLogModules();
        ProcModule::BuildCallerLists();
        MetricsMTX::CountModuleVariables();
        MetricsMTX::AdjustDeclarativeStatements();
        MetricsMTX::FinishAnalysisMetrics();
    }
    // Saves silently to a file of the scratch folder; its native path, empty when nothing was saved.
    std::string Save(const std::string& name) {
        std::u16string path = FromUtf8(dir_.Native(name));
        return MetricsMTX::SaveMetrics(path, u"", true, false) ? ToUtf8(path) : std::string();
    }
    static std::optional<double> Value(const MetricsMTX::SeriesTable& table, int32_t id, size_t item = 0) {
        const auto it = std::find(table.ids.begin(), table.ids.end(), id);
        if (it == table.ids.end()) return std::nullopt;
        return table.columns[static_cast<size_t>(it - table.ids.begin())][item];
    }

    // Each test is an analysis of its own: its tables and its metrics state start empty.
    FreshAnalysisContext context_;
    std::vector<std::pair<const char*, std::optional<std::string>>> savedEnvironment_;
    ::codrovan::testing::ScratchDir dir_;
    SettingsStore settings_{dir_.Native("config/tallyscope/settings.ini")};
    ScriptedPrompts prompts;
    ::codrovan::testing::MetricsTables tb;
    int32_t proj = 0;
};

TEST_F(MetricsMTXTest, SavingBeforeTheAnalysisCompletedWritesNothing) {
    ClassicClass(u"A");
    Finish();
    AnalysisState().AnalysisPhase = 1;  // phase 2 still running
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(Save("early.mtx"), "");
    prompts.ExpectPrompts({Prompt::Message(
        u"Save Tallyscope data", u"Analyze a project and let the analysis to complete before saving.",
        MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    EXPECT_FALSE(fs::exists(dir_.Native("early.mtx")));
    EXPECT_EQ(MetricsMTX::CurrentState().PrepareRuns, 0);
}

TEST_F(MetricsMTXTest, TwoSavesPrepareOnceAndHoldTheSameSeries) {
    ClassicClass(u"A");
    ClassicClass(u"B");
    Finish();
    std::u16string first = FromUtf8(dir_.Native("first.mtx"));
    prompts.Answer(MsgBoxResult::vbOK);
    ASSERT_TRUE(MetricsMTX::SaveMetrics(first, u"", false, false));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Metrics saved to:\r\n" + first,
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(Totals().MetricsSaved);
    EXPECT_EQ(Totals().LastDatabase, first);
    const std::string second = Save("second.mtx");
    ASSERT_NE(second, "");
    EXPECT_EQ(MetricsMTX::CurrentState().PrepareRuns, 1);
    const std::string a = Contents(ToUtf8(first)), b = Contents(second);
    ASSERT_GT(a.size(), 554u);
    EXPECT_EQ(a.substr(554), b.substr(554));
    // Classes 0 to 4 in order; two classes give the factors and the class counts.
    EXPECT_EQ(
        ReadBack(second, R"({"digestOk": true, "title": "Zoo", "dazavazName": "Zoo.vbp", "classCount": 5,
        "classes": [{"classNr": 0, "seriesCount": 50}, {"classNr": 1, "itemCount": 2, "names": ["A.cls", "B.cls"]},
                    {"classNr": 2, "itemCount": 2, "seriesCount": 31}, {"classNr": 3, "itemCount": 2},
                    {"classNr": 4, "itemCount": 2, "seriesCount": 4}]})"),
        0);
}

TEST_F(MetricsMTXTest, ClassesAndBlocksDeclaredUnderTheirConditions) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        const char* name;
        int classes;           // classic classes
        bool standardModule;   // a .bas module with one procedure
        bool parsed;           // the files' code was parsed
        const char* expected;  // contained in the dump
    };
    const Case cases[] = {
        // No parsed source (a form binary alone): the project class alone, without factors and
        // class counts.
        {"unparsed", 0, false, false, R"({"classCount": 1, "classes": [{"classNr": 0, "seriesCount": 34}]})"},
        // Neither classes nor interfaces: no factor or class block.
        {"module", 0, true, true,
         R"({"classCount": 3, "classes": [{"classNr": 0, "seriesCount": 34}, {"classNr": 1}, {"classNr": 3}]})"},
        // One class: the class counts but no factors.
        {"one", 1, false, true,
         R"({"classCount": 5, "classes": [{"classNr": 0, "seriesCount": 40}, {}, {}, {}, {}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        caseContext.Next();
        SetUp();
        for (int i = 0; i < c.classes; ++i)
            ClassicClass(u"C" + ::codrovan::testing::MetricsTables::Digits(i));
        if (c.standardModule) {
            const int32_t mod = tb.Module(u"Main", tb.File(u"/src/Main.bas", FileKind::Module, proj));
            tb.Declarations(mod);
            tb.Proc(mod, u"Go");
        }
        if (!c.parsed) {
            tb.File(u"/src/Logo.frx", FileKind::BinaryPropertyFile, proj);
            for (FileRecord& file : Files()) file.CodeParsed = false;
        }
        Finish();
        const std::string file = Save(std::string(c.name) + ".mtx");
        ASSERT_NE(file, "");
        EXPECT_EQ(ReadBack(file, c.expected), 0);
        // Without procedure items the total complexity is 1.
        if (!c.parsed) {
            EXPECT_EQ(Value(MetricsMTX::CollectSeries(0), 1301), 1);
        }
    }
}

TEST_F(MetricsMTXTest, ProjectValuesOfEdgeCases) {
    const int32_t mod = tb.Module(u"Main", tb.File(u"/src/Main.bas", FileKind::Module, proj));
    tb.Declarations(mod);
    const int32_t go = tb.Proc(mod, u"Go");
    const int32_t constant = tb.Ident(mod, u"kMax", u"P", u"Long", true, u"1");
    for (const char16_t* local : {u"gone", u"kept"})
        LocalIdents()[tb.Local(go, local)].FileNr = Procs()[go].FileNr;
    LocalIdents()[1].IsRemoved = true;
    const int32_t binary = tb.File(u"/src/Main.frx", FileKind::BinaryPropertyFile, proj);
    Files()[binary].CodeParsed = false;
    Files()[binary].Size = 4096;
    Files()[Procs()[go].FileNr].Date =
        std::chrono::sys_days{std::chrono::year{2024} / 5 / 6} + std::chrono::hours{12};
    const int32_t undated = tb.File(u"/src/Other.bas", FileKind::Module, proj);
    tb.Declarations(tb.Module(u"Other", undated));
    Finish();

    MetricsMTX::SeriesTable project = MetricsMTX::CollectSeries(0);
    EXPECT_EQ(Value(project, 1340), std::nullopt);  // no constant read
    EXPECT_EQ(Value(project, 1200), 4);             // the project file and the form binary too
    EXPECT_EQ(Value(project, 1201), 1);
    EXPECT_EQ(Value(project, 1202), 1);  // the kept local; the removed one counts nowhere
    EXPECT_EQ(Value(project, 1203), 1);
    EXPECT_EQ(Value(project, 1019), 0);  // the binary file's bytes are not code
    EXPECT_EQ(Value(project, 1330), 0);  // no statements: no reuse benefit
    EXPECT_EQ(Value(project, 1300), 0);  // no logical lines
    // Two parsed files, one without a date: half of the dated one's date, rounded to even.
    EXPECT_EQ(Value(project, 1021), std::nearbyint(Serial(2024, 5, 6, 12) / 2));

    // Each constant read once: reuse 1, written as 0.
    Idents()[constant].ReadCount = 1;
    project = MetricsMTX::CollectSeries(0);
    EXPECT_EQ(Value(project, 1340), 0);
    // Callers weigh their statements: two callers of 3 statements, none of the other 1.
    Procs()[go].STMT = 3;
    Procs()[go].CallerCount = 2;
    const int32_t lone = tb.Proc(mod, u"Lone");
    Procs()[lone].STMT = 1;
    EXPECT_DOUBLE_EQ(MetricsMTX::CalcReuseBenefit(), (7.0 - 4.0) / 7.0);

    // A VBA project: no date series for the project nor the files.
    Projs()[proj].VBA.IsVBA = true;
    EXPECT_EQ(Value(MetricsMTX::CollectSeries(0), 1021), std::nullopt);
    const MetricsMTX::SeriesTable files = MetricsMTX::CollectSeries(1);
    EXPECT_EQ(std::count(files.ids.begin(), files.ids.end(), 2031), 0);
    EXPECT_EQ(files.ids.size(), 14u);
}

TEST_F(MetricsMTXTest, CountingStepsRunOncePerAnalysis) {
    const int32_t form = tb.Module(u"frmMain", tb.File(u"/src/frmMain.frm", FileKind::Form, proj));
    const int32_t declarations = tb.Declarations(form);
    Procs()[declarations].STMT = 4;
    Procs()[declarations].STMTd = 3;
    Procs()[declarations].STMTc = 1;
    const int32_t net = tb.File(u"/src/Shape.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t shape = tb.Module(u"Shape", net, {.kind = ModuleKind::Class});
    const int32_t get = tb.Proc(shape, u"Width");
    const int32_t set = tb.Proc(shape, u"Width");
    Procs()[get].PropertyKind = PropertyKind::Get;
    Procs()[set].PropertyKind = PropertyKind::Set;
    Procs()[get].PartnerNr = set;
    Procs()[set].PartnerNr = get;
    Procs()[get].STMT = 2;
    Procs()[set].STMT = 0;  // the gained statement is capped
    const int32_t classic = tb.Module(u"Old", tb.File(u"/src/Old.cls", FileKind::Class, proj));
    const int32_t oldGet = tb.Proc(classic, u"Size");
    Procs()[oldGet].PropertyKind = PropertyKind::Get;
    Procs()[oldGet].STMT = 2;
    Finish();
    // Retried final steps must not count again.
    MetricsMTX::AdjustDeclarativeStatements();
    MetricsMTX::FinishAnalysisMetrics();
    EXPECT_EQ(Procs()[get].STMTd, 1);
    EXPECT_EQ(Procs()[set].STMTd, 0);
    EXPECT_EQ(Procs()[oldGet].STMTd, 0);  // classic accessors never gain one
    EXPECT_EQ(Totals().FormCount, 1);
    // A form with only its declarations section: no procedure, its statements but not its
    // control statements.
    const FileRecord& file = Files()[VBModules()[form].File];
    EXPECT_EQ(file.PROCS, 0);
    EXPECT_EQ(file.STMT, 4);
    EXPECT_EQ(file.STMTd, 3);
    EXPECT_EQ(file.STMTc, 0);
    EXPECT_EQ(Totals().StatementTotals.STMT, 8);
    EXPECT_EQ(Totals().StatementTotals.STMTd, 4);
}

TEST_F(MetricsMTXTest, StoppedCallTreeLeavesTwentyFourProcedureSeries) {
    ClassicClass(u"A");
    Finish();
    ScopedYieldHook stop([] { return true; });
    MetricsMTX::PrepareMetrics();
    EXPECT_FALSE(MetricsMTX::CurrentState().CallTreeMetricsDone);
    const MetricsMTX::SeriesTable procedures = MetricsMTX::CollectSeries(3);
    EXPECT_EQ(procedures.ids.size(), 24u);
    EXPECT_EQ(std::count(procedures.ids.begin(), procedures.ids.end(), 4142), 1);
}

TEST_F(MetricsMTXTest, AnErrorAfterTheFileIsOpenKeepsTheOldDatabase) {
    ClassicClass(u"A");
    Finish();
    const std::string path = dir_.Native("keep.mtx");
    std::ofstream(path) << "old";
    MetricsMTX::CurrentServices().NamingMetrics = []() -> MetricsMTX::NamingValues {
        throw VBError(7, "Naming.CalculateMetrics", "Out of memory");
    };
    prompts.Answer(MsgBoxResult::vbOK);
    std::u16string target = FromUtf8(path);
    EXPECT_FALSE(MetricsMTX::SaveMetrics(target, u"", false, false));
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"Error #7 saving metrics to " + target + u": \r\nOut of memory");
    prompts.ExpectPrompts({prompts.Prompts()[0]});
    EXPECT_EQ(Contents(path), "old");
    // Nothing but the old file: the file being written is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_.Native("")), fs::directory_iterator()), 1);
    EXPECT_FALSE(Totals().MetricsSaved);
}

TEST_F(MetricsMTXTest, TheViewerGetsArgumentsWithoutAShell) {
    ClassicClass(u"A");
    Finish();
    RecordingLauncher launcher;
    // Before any save: no database argument.
    EXPECT_TRUE(MetricsMTX::StartTallyscope(false));
    // The XML filter decides, whatever the typed extension.
    const std::string typed = dir_.Native("x.mtx");
    prompts.AnswerFile(FromUtf8(typed), 2);
    EXPECT_TRUE(MetricsMTX::SaveMetricsAs());
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].argv, std::vector<std::string>{ToUtf8(kViewer)});
    const std::vector<std::string>& argv = launcher.Calls()[1].argv;
    ASSERT_EQ(argv.size(), 4u);
    const std::string temp = ToUtf8(TempFile::GetTempDirectory());
    EXPECT_EQ(argv[1].rfind(temp + "dazavaz-mtx-", 0), 0u) << argv[1];
    EXPECT_EQ(argv[2], "/SAVEXMLDEL");
    EXPECT_EQ(argv[3], typed);
    EXPECT_EQ(ReadBack(argv[1], R"({"digestOk": true, "classCount": 5})"), 0);
    EXPECT_FALSE(Totals().MetricsSaved);  // a temporary database is not the analysis's database
    std::filesystem::remove(argv[1]);
    const auto& request = std::get<FileDialogRequest>(prompts.Requests()[0]);
    EXPECT_EQ(request.defaultExtension, u"mtx");
    prompts.ExpectPrompts(
        {Prompt::Save(u"Save metrics data as", u"Tallyscope database (*.mtx)|*.mtx|XML file (*.xml)|*.xml")});

    // No viewer: the user is told, the temporary database goes to the Trash.
    launcher.FailWith(ENOENT);
    prompts.AnswerFile(FromUtf8(typed), 2).Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(MetricsMTX::SaveMetricsAs());
    ASSERT_EQ(launcher.Calls().size(), 3u);
    EXPECT_FALSE(fs::exists(launcher.Calls()[2].argv[1]));
    EXPECT_EQ(
        std::distance(fs::directory_iterator(dir_.Native("data/Trash/files")), fs::directory_iterator()), 1);
    ASSERT_EQ(prompts.Prompts().size(), 2u);
    EXPECT_EQ(prompts.Prompts()[1].text, std::u16string(u"Couldn't run \r\n") + std::u16string(kViewer) +
                                             u"\r\nNo such file or directory");
    prompts.ExpectPrompts({prompts.Prompts()[0], prompts.Prompts()[1]});

    // A database the viewer would delete must be one of the program's own temporary ones.
    launcher.FailWith(0);
    const std::string foreign = dir_.Native("dazavaz-mtx-user.mtx");
    std::ofstream(foreign) << "user data";
    EXPECT_FALSE(MetricsMTX::ConvertToXML(FromUtf8(foreign), FromUtf8(dir_.Native("out.xml")), true));
    EXPECT_EQ(launcher.Calls().size(), 3u);
}

TEST_F(MetricsMTXTest, DatabaseTextsOfProjectLists) {
    AnalysisState().Kind = InputKind::DazavazList;
    std::u16string title, name;
    for (const char16_t* p : {u"b", u"c", u"d"}) tb.Project(p, u"/src/" + std::u16string(p) + u".vbp");
    Projs()[1].ProjFilename = u"/src/a.vbp";
    Projs()[1].Name = u"a";
    MetricsMTX::DatabaseTexts(title, name);
    EXPECT_EQ(name, u"a.vbp+b.vbp+c.vbp+d.vbp");
    EXPECT_EQ(title, u"a+b+c+d");
    tb.Project(u"e", u"/src/e.vbp");
    MetricsMTX::DatabaseTexts(title, name);
    EXPECT_EQ(name, u"a.vbp+b.vbp+c.vbp etc");
    EXPECT_EQ(title, u"a+b+c+d+e");
}

}  // namespace
}  // namespace codrovan
