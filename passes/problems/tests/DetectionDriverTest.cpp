// The detection driver with passes that record their runs: which passes run in which stage and
// phase, the check stage again after filter changes, the excluded files and the gauges.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "passes/problems/Problems.h"
#include "platform/SettingsStore.h"
#include "tables/Tables.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingGauge.h"

namespace codrovan {
namespace {

// Plugs a list of small callbacks into Problems in place of real passes and checks what Generate
// and SelectFilter make of them. Install hands over the passes and services, then builds a new
// Problems on the default filter. Generate runs both stages, and a later SelectFilter runs the
// check stage again. Each callback appends its name to runs, and the check callbacks also add
// problems through the fixture's current store. Tests therefore set the switches and filter first,
// clear runs between steps, and compare the names, records or gauge calls that follow.
constexpr std::u16string_view kOptionsKey = u"AnalysisOptions\\7";

class DetectionDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SettingsStore::Instance().DeleteSection(std::u16string(kOptionsKey) + u"\\Problems");
        Problems::SetDirectiveQuery([](int32_t, int32_t, int32_t) { return false; });
        classic = tables.Project(u"App", u"/src/App.vbp");
        fileA = tables.File(u"/src/A.bas", FileKind::Module, classic);
        fileB = tables.File(u"/src/B.bas", FileKind::Module, classic);
        Install();
    }
    // The directive query and the settings outlive the fixture, so both are undone here to keep
    // one test's values from reaching the next.
    void TearDown() override {
        Problems::SetDirectiveQuery(nullptr);
        SettingsStore::Instance().DeleteSection(std::u16string(kOptionsKey) + u"\\Problems");
    }

    // One pass of each kind; each notes its name and the store's phase, and the check passes add
    // a problem, rule 216 (a limitation of the analysis, which passes every filter).
    void Install() {
        // Builds one pass. The inner callback copies name and stage but reaches problems,
        // recursion and runs through this, so it sees their values at the time it runs, including
        // a store that Install has since replaced.
        auto pass = [this](DetectionStage stage, const char* name, DetectionCondition condition,
                           DetectionAdvance advance = DetectionAdvance::None) {
            return DetectionPass{
                stage, name, condition, advance, [this, name, stage](QuilGauge*) {
                    runs.push_back(name);
                    if (stage == DetectionStage::Checks)
                        problems->Add(216, fileA, 0, 1, fileA, ProblemRefType::File, 0, u"", 0, 0);
                    // Compares as std::string because == on two const char* would compare
                    // addresses. Tying the event to one named pass raises it once per check stage.
                    if (recursion && stage == DetectionStage::Checks && std::string(name) == "Procs")
                        problems->RecursionAnalyzer_Recursion(recursion, u"Ping, Pong");
                }};
        };
        // The services read the fixture when called, so a test steers the driver through hasVBA
        // and can inspect the same statusGauge the driver uses.
        DetectionServices services;
        services.FindOptionsKey = [] { return std::u16string(kOptionsKey); };
        services.HasVBADazavaz = [this] { return hasVBA; };
        services.StatusGauge = [this] { return &statusGauge; };
        Problems::SetDetection(
            {pass(DetectionStage::Unfiltered, "Dazavazs", DetectionCondition::Always),
             pass(DetectionStage::Unfiltered, "ProcScope", DetectionCondition::ClassicWithoutVBA),
             pass(DetectionStage::Unfiltered, "VarScope", DetectionCondition::ClassicOnly),
             pass(DetectionStage::Checks, "Files", DetectionCondition::Always, DetectionAdvance::Files),
             pass(DetectionStage::Checks, "Procs", DetectionCondition::Always),
             pass(DetectionStage::Checks, "Hotkeys", DetectionCondition::Always, DetectionAdvance::Ctrls),
             pass(DetectionStage::Checks, "Namewarden", DetectionCondition::NamewardenEnabled)},
            services);
        // The callbacks dereference problems, so it has to exist before Generate. Selecting the
        // filter at this point runs no pass: the tests that install and then generate expect each
        // name just once.
        problems = std::make_unique<Problems>();
        problems->SelectFilter(u"<Default>");
    }

    testing::TableBuilder tables;
    std::unique_ptr<Problems> problems;
    std::vector<std::string> runs;
    RecordingGauge statusGauge;
    bool hasVBA = false;
    // Zero means no recursion event; a test sets it to a procedure number to have the "Procs" pass
    // raise one.
    int32_t recursion = 0;
    int32_t classic = 0, fileA = 0, fileB = 0;
};

TEST_F(DetectionDriverTest, ExcessScopePassesDependOnTheLanguagesAnalysed) {
    struct Case {
        const char* name;
        bool addNet;
        bool vba;
        std::vector<std::string> expected;
    };
    // The order matters: the VB.NET project added for the last case stays in the tables, so a
    // classic case placed after it would lose "VarScope" too. "Namewarden" is missing throughout
    // because the default filter leaves its rule off.
    const std::vector<Case> cases{
        {"classic only", false, false, {"Dazavazs", "ProcScope", "VarScope", "Files", "Procs", "Hotkeys"}},
        {"classic with VBA", false, true, {"Dazavazs", "VarScope", "Files", "Procs", "Hotkeys"}},
        {"classic with VB.NET", true, false, {"Dazavazs", "Files", "Procs", "Hotkeys"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A count of 1 means the tables still hold just the classic project from SetUp.
        if (c.addNet && Projs().Count() == 1)
            tables.Project(u"Lib", u"/src/Lib.vbproj",
                           {.type = DazavazType::ClassLibrary, .version = VBVersionCode::VB2008});
        hasVBA = c.vba;
        runs.clear();
        Install();
        problems->Generate(nullptr);
        EXPECT_EQ(runs, c.expected);
    }
}

TEST_F(DetectionDriverTest, FilterChangesRedoTheCheckStageOnly) {
    problems->Generate(nullptr);
    const int32_t start = problems->Phase4Start();
    EXPECT_EQ(problems->CountKind(216, false), 3);  // one per check pass
    runs.clear();
    problems->SelectFilter(u"<Dead code>");
    problems->SelectFilter(u"<Default>");
    EXPECT_EQ(problems->Phase4Start(), start);
    // Still 3, not 9, after three check runs: each rerun replaces the check-stage records of the
    // run before.
    EXPECT_EQ(problems->CountKind(216, false), 3);
    EXPECT_EQ(runs, (std::vector<std::string>{"Files", "Procs", "Hotkeys", "Files", "Procs", "Hotkeys"}));
    for (int32_t n = 1; n <= problems->CountStored(); ++n) EXPECT_EQ(problems->Record(n).Phase, 4);
}

TEST_F(DetectionDriverTest, NamingPassRunsLastOnlyWhenItsRuleIsEnabled) {
    problems->SelectFilter(u"<Namewarden>");
    problems->Generate(nullptr);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back(), "Namewarden");
    runs.clear();
    // Changing the filter reruns the check stage, this time without the naming pass.
    problems->SelectFilter(u"<Default>");
    EXPECT_EQ(std::count(runs.begin(), runs.end(), "Namewarden"), 0);
}

TEST_F(DetectionDriverTest, ExcludedFilesOfTheProjectSetStartDeselected) {
    // The path differs from fileB's in case only and must still match. The value named "Other"
    // holds fileA's exact path yet must not exclude it, since its name is not an ExcludeFile one.
    SettingsStore::Instance().Write(std::u16string(kOptionsKey) + u"\\Problems", u"ExcludeFile1",
                                    u"/SRC/b.bas");
    SettingsStore::Instance().Write(std::u16string(kOptionsKey) + u"\\Problems", u"Other", u"/src/A.bas");
    // The second round builds a new Problems, so the exclusion has to come from the settings
    // again.
    for (int run = 0; run < 2; ++run) {
        Install();
        problems->Generate(nullptr);
        EXPECT_TRUE(problems->SelectedFiles.Selected(fileA));
        EXPECT_FALSE(problems->SelectedFiles.Selected(fileB));
    }
}

TEST_F(DetectionDriverTest, ReGenerateBorrowsOnlyAnIdleStatusGauge) {
    problems->Generate(nullptr);
    statusGauge.Start();
    statusGauge.ClearCalls();
    problems->SelectFilter(u"<Dead code>");
    EXPECT_TRUE(statusGauge.Calls().empty());  // busy: left alone

    // Halting comes before clearing, so the log starts with the driver's own calls.
    statusGauge.Halt();
    statusGauge.ClearCalls();
    problems->SelectFilter(u"<Default>");
    // Four calls at least, so that the closing "Halt" is separate from the three opening calls
    // checked by index.
    ASSERT_GE(statusGauge.Calls().size(), 4u);
    EXPECT_EQ(statusGauge.Calls()[0], "Max " + std::to_string(problems->GaugeMax()));
    EXPECT_EQ(statusGauge.Calls()[1], "ForeColor &H5EAEFF");
    EXPECT_EQ(statusGauge.Calls()[2], "Start");
    EXPECT_EQ(statusGauge.Calls().back(), "Halt");
    EXPECT_FALSE(statusGauge.Working());
}

TEST_F(DetectionDriverTest, GaugeStopsAtItsMax) {
    // The two files of SetUp and these five controls would advance the gauge by 7. With a maximum
    // of 4, the files take 2 and the controls only the remaining 2.
    for (int n = 0; n < 5; ++n) Ctrls().Append();
    RecordingGauge gauge;
    gauge.Max(4);
    gauge.Start();
    problems->Generate(&gauge);
    EXPECT_EQ(gauge.Value(), 4);
    EXPECT_EQ(gauge.HighestValue(), 4);
    int32_t added = 0;
    for (const std::string& call : gauge.Calls())
        if (call.rfind("Add ", 0) == 0) added += std::stoi(call.substr(4));
    EXPECT_EQ(added, 4);  // the files, then what is left of the controls
}

TEST_F(DetectionDriverTest, RecursionEventAddsOneProblemPerCheckRun) {
    const int32_t mod = tables.Module(u"A", fileA);
    recursion = tables.Proc(mod, u"Ping");
    Procs()[recursion].DeclLine = 12;
    problems->SelectFilter(u"<Strict - Show all problems>");  // shows rule 214
    problems->Generate(nullptr);
    problems->SelectFilter(u"<Dead code>");
    problems->SelectFilter(u"<Strict - Show all problems>");
    // Three check runs each raise the event, yet one record remains. The assertion also keeps the
    // loop below from passing without a matching record.
    ASSERT_EQ(problems->CountKind(Rules::CyclicRecursion, false), 1);
    for (int32_t n = 1; n <= problems->CountStored(); ++n) {
        const ProblemRecord& rec = problems->Record(n);
        if (rec.Kind != Rules::CyclicRecursion) continue;
        EXPECT_EQ(rec.FileNr, fileA);
        EXPECT_EQ(rec.ProcNr, recursion);
        EXPECT_EQ(rec.LineNr, 12);
        EXPECT_EQ(rec.Reference, recursion);
        EXPECT_EQ(rec.RefType, ProblemRefType::Procedure);
        EXPECT_EQ(rec.Text, u"Ping, Pong");
    }
}

}  // namespace
}  // namespace codrovan
