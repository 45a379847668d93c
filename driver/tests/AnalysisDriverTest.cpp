// The phase-1 driver: the file loop, the steps between the phases, stops, the error box with
// Abort, Retry and Ignore, and emptying the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ProjFile.h"
#include "phase1/tests/ScopedRunProgress.h"
#include "phase2/resolution/Phase2Services.h"
#include "platform/PathResolve.h"
#include "platform/UserPrompts.h"
#include "platform/UserYield.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "readers/projects/ProjFileReader.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/XRefTable.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"
#include "tables/rules/RecordingProblemStore.h"
#include "tables/rules/RuleNumbers.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

const std::u16string kDir = FromUtf8(CODROVAN_FIXTURES "/driver/");

// The window as a test scripts it through the interface it implements: the status texts it was
// shown, a status text or a yield that fails once (as a window short of memory would), and the stop
// button, pressed during a yield once a condition holds.
class ScriptedWindow final : public AnalysisProgress {
  public:
    void ShowStatus(const std::u16string& text) override {
        texts.push_back(text);
        if (!failAt.empty() && text == failAt) {
            failAt.clear();
            throw VBError(6, "StatusBar.Text", "Overflow");
        }
    }
    void Yield() override {
        if (failYield && failYield()) {
            failYield = nullptr;
            throw failure;
        }
        if (pressStop && pressStop()) AnalysisState().StopRequested = true;
    }
    // The files whose reading (phase 1) or walk (phase 2) was announced, in order.
    std::vector<std::u16string> Announced(int phase) const {
        const std::u16string prefix = u"Phase " + FromUtf8(std::to_string(phase)) + u"/2 m";
        std::vector<std::u16string> names;
        for (const auto& text : texts)
            if (text.starts_with(prefix)) names.push_back(text.substr(10));
        return names;
    }
    std::vector<std::u16string> Walked() const { return Announced(2); }
    // The last status text starts with this.
    bool Shows(std::u16string_view text) const { return !texts.empty() && texts.back() == text; }
    std::vector<std::u16string> texts;
    std::u16string failAt;
    std::function<bool()> failYield;
    VBError failure{5, "Phase1.Analyze", "Invalid procedure call or argument"};
    std::function<bool()> pressStop;
};

class AnalysisDriverTest : public ::testing::Test {
  protected:
    void TearDown() override {
        shown_.reset();
        analysis_.reset();
    }
    void SetUp() override {
        AnalysisSetupOptions options;
        options.Problems = &problems;
        // A fresh analysis of its own (the program's is untouched): its objects report to the
        // test's store.
        analysis_.reset();
        analysis_.emplace(options);
        // The driver's stages run alone here: their window is the test's.
        shown_.emplace(window);
        auto& driver = DriverServicesOf();
        driver.BeforeClearStep = nullptr;
        // The builds are watched, not run: which ones run shows nowhere else.
        driver.SetPhase2LookUp = [this](bool final) { lookUps.push_back(final); };
        ANALYSIS2::ClearMemory();
        AnalysisState() = AnalysisStateRecord();
    }

    // A classic project of the first n modules of the fixture project Walk, every file selected;
    // the program's classic reader reads them.
    void AddProject(int n) {
        const int32_t proj = ProjFile::AddDazavazRecord(kDir + u"Walk/Walk.vbp");
        Projs()[proj].VBVersion = VBVersionCode::VB6;
        for (int i = 1; i <= n; ++i) {
            const int32_t f = FileModule::AddFile(kDir + u"Walk/m" + FromUtf8(std::to_string(i)) + u".bas",
                                                  FileKind::Module);
            Files()[f].VBVersion = VBVersionCode::VB6;
            Files()[f].Selected = true;
            ProjModule::AddFileToDazavaz(f, proj);
        }
    }

    // The procedures of the first three modules of Walk, each module's declarations first.
    const std::vector<std::u16string> kThreeModules = {u"(declarations of m1)", u"Main",
                                                       u"(declarations of m2)", u"Twice",
                                                       u"(declarations of m3)", u"Count3"};

    // The names of the procedures read, in table order.
    static std::vector<std::u16string> ProcNames() {
        std::vector<std::u16string> names;
        for (const ProcRecord& proc : Procs()) names.push_back(proc.Name);
        return names;
    }

    RecordingProblemStore problems;
    std::optional<FreshAnalysis> analysis_;
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    ScriptedWindow window;
    std::optional<ScopedRunProgress> shown_;
    RecordingGauge gauge;
    std::vector<bool> lookUps;
};

TEST_F(AnalysisDriverTest, ClassicPhaseOneRunsEveryFileAndOneFinalLookUpBuild) {
    AddProject(3);
    // At depth 1 phase 1 alone completes the analysis.
    AnalysisState().AnalysisDepth = 1;
    ANALYSIS2::RunPhase1(&gauge);
    EXPECT_EQ(window.Announced(1), (std::vector<std::u16string>{u"m1.bas", u"m2.bas", u"m3.bas"}));
    EXPECT_EQ(ProcNames(), kThreeModules);
    EXPECT_EQ(AnalysisState().Phase2Queue, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(lookUps, std::vector<bool>{true});
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
    EXPECT_EQ(problems.currentPhase, 2);  // problems found from now on belong to phase 2
    EXPECT_TRUE(AnalysisState().AnalysisCompleted);
    int32_t lines = 0;
    for (int32_t f = 1; f <= 3; ++f) {
        EXPECT_GT(Files()[f].LineCount, 0) << f;
        lines += Files()[f].LineCount;
    }
    EXPECT_EQ(Totals().TotalLines, lines);
    EXPECT_EQ(LogModules().Count(), 3);
    EXPECT_EQ(gauge.Value(), gauge.Max());
}

// The status texts the analysis shows, in order.
struct StatusTexts final : AnalysisProgress {
    void ShowStatus(const std::u16string& text) override { texts.push_back(text); }
    void Yield() override {}
    std::vector<std::u16string> texts;
};

// Phase 2 of a real project, its four modules read by the program's phase 1: the program's walk,
// flow review, dead-code detection and problem detection run. The window is scripted through the
// interfaces it implements: a stop pressed while the walk or the driver yields, and a status text
// that fails once.
class AnalysisDriverPhase2Test : public ::testing::Test {
  protected:
    void SetUp() override {
        // Phase 1 only: each test runs phase 2 itself.
        AnalysisState().AnalysisDepth = 1;
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(kDir + u"Walk/Walk.vbp", false, host),
                  AnalysisStartResult::Completed);
        ASSERT_EQ(AnalysisState().AnalysisPhase, 1);
        for (int32_t f = 1; f <= Files().Count(); ++f) {
            const std::u16string name = Filename::GetLastPart(Files()[f].Path);
            if (name.size() == 6 && name[0] == u'm') m[name[1] - u'0'] = f;
        }
        for (int i = 1; i <= 4; ++i) ASSERT_GT(m[i], 0) << i;
        // As an analysis of phase 2 stands after phase 1.
        AnalysisState().AnalysisCompleted = false;
        window.texts.clear();
    }
    int32_t ProcOf(std::u16string_view name) const {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name) return p;
        return 0;
    }
    // Walks every file with the program's walk outside the driver: the graphs are built, nothing
    // else of phase 2 runs.
    std::vector<std::weak_ptr<CodeFlowGraph>> BuildGraphs() {
        AnalysisAssembly::BeginPhase2();
        for (const int32_t f : AnalysisState().Phase2Queue) AnalysisAssembly::AnalyzePhase2(f, nullptr);
        std::vector<std::weak_ptr<CodeFlowGraph>> graphs;
        for (const ProcRecord& proc : Procs())
            if (proc.CodeFlow) graphs.push_back(proc.CodeFlow);
        return graphs;
    }
    // What phase 2 adds up: the references, and the logical lines of every file and module.
    std::vector<int32_t> Sums() const {
        std::vector<int32_t> sums = {XRefs().Count()};
        for (int i = 1; i <= 4; ++i) sums.push_back(Files()[m[i]].LLOC);
        for (const VBModuleRecord& module : VBModules()) sums.push_back(module.LLOCSum);
        return sums;
    }
    bool HasProblem(int32_t kind, int32_t procNr) const {
        const Problems& store = Problems::Current();
        for (int32_t n = 1; n <= store.CountStored(); ++n)
            if (store.Record(n).Kind == kind && store.Record(n).ProcNr == procNr) return true;
        return false;
    }

    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    FreshAnalysis analysis;
    ScriptedWindow window;
    ScopedRunProgress shown{window};
    RecordingGauge gauge;
    int32_t m[5] = {};
};

TEST_F(AnalysisDriverPhase2Test, WalksTheQueueInOrderAndCompletesTheAnalysis) {
    AnalysisState().Phase2Queue = {m[2], 0, m[1], m[3], m[4]};
    ANALYSIS2::RunPhase2(&gauge, 5);
    EXPECT_EQ(window.Walked(), (std::vector<std::u16string>{u"m2.bas", u"m1.bas", u"m3.bas", u"m4.bas"}));
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(Files()[m[i]].PhaseMark, 2) << i;
    EXPECT_EQ(AnalysisState().AnalysisPhase, 2);
    EXPECT_TRUE(AnalysisState().AnalysisCompleted);
}

// The user stops while the third file is walked: the loop ends after that file and the analysis
// stays incomplete.
TEST_F(AnalysisDriverPhase2Test, AStopDuringAFileEndsTheLoopAfterIt) {
    ScopedYieldHook stopButton(
        [&] { return !window.texts.empty() && window.texts.back() == u"Phase 2/2 m3.bas"; });
    AnalysisState().Phase2Queue = {m[2], 0, m[1], m[3], m[4]};
    ANALYSIS2::RunPhase2(&gauge, 5);
    EXPECT_EQ(window.Walked(), (std::vector<std::u16string>{u"m2.bas", u"m1.bas", u"m3.bas"}));
    EXPECT_NE(Files()[m[4]].PhaseMark, 2);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

// Out of memory in the file loop of phase 2 leaves it at once, with no Retry box: the start of the
// analysis ends it with its message.
TEST_F(AnalysisDriverPhase2Test, OutOfMemoryLeavesThePhaseWithoutItsErrorBox) {
    ScopedYieldHook starved([&]() -> bool {
        if (window.Shows(u"Phase 2/2 m3.bas")) throw std::bad_alloc();
        return false;
    });
    AnalysisState().Phase2Queue = {m[2], 0, m[1], m[3], m[4]};
    EXPECT_THROW(ANALYSIS2::RunPhase2(&gauge, 5), std::bad_alloc);
    prompts.ExpectPrompts({});
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

TEST_F(AnalysisDriverPhase2Test, FinalStepsShowEndWithOneDotFewerPerStep) {
    const auto graphs = BuildGraphs();
    ASSERT_FALSE(graphs.empty());
    const int32_t unused = ProcOf(u"Unused");
    ASSERT_GT(unused, 0);
    AnalysisState().Phase2Queue = {};  // an empty queue goes straight to the final steps
    AnalysisState().ProcGaugeStep = 3;
    gauge.Max(1000);
    ANALYSIS2::RunPhase2(&gauge, 5);
    std::vector<std::u16string> expected = {u"Phase 2/2 End.........", u"Phase 2/2 End........"};
    const int32_t procs = Procs().Count();
    for (int32_t i = 1; i <= procs; ++i) {
        const auto percent = static_cast<int>(std::nearbyint(100.0 * i / procs));
        const std::u16string text = u"Phase 2/2 End....... " + FromUtf8(std::to_string(percent)) + u"%";
        if (expected.back() != text) expected.push_back(text);
    }
    for (const char16_t* text :
         {u"Phase 2/2 End......", u"Phase 2/2 End.....", u"Phase 2/2 End....", u"Phase 2/2 End...",
          u"Phase 2/2 End..", u"Phase 2/2 End.", u"Phase 2/2 End"})
        expected.push_back(text);
    EXPECT_EQ(window.texts, expected);
    for (const auto& graph : graphs) EXPECT_TRUE(graph.expired());  // released after its review
    // Dead code runs before the detection, which reports the procedure nobody calls.
    EXPECT_TRUE(HasProblem(Rules::DeadProcedure, unused));
    EXPECT_FALSE(HasProblem(Rules::DeadProcedure, ProcOf(u"Twice")));
    // The ten steps and each procedure's share, and what the detection adds for its own passes.
    EXPECT_GE(gauge.Value(), 10 * 5 + procs * 3);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 2);
    EXPECT_TRUE(AnalysisState().AnalysisCompleted);
}

TEST_F(AnalysisDriverPhase2Test, StopDuringTheFlowReviewReleasesTheRestAndLeavesTheAnalysisIncomplete) {
    const auto graphs = BuildGraphs();
    ASSERT_GE(graphs.size(), 2u);
    // The stop button is pressed once the first graph was reviewed and released.
    window.pressStop = [&] { return graphs.front().expired(); };
    AnalysisState().Phase2Queue = {};
    ANALYSIS2::RunPhase2(&gauge, 5);
    for (const auto& graph : graphs) EXPECT_TRUE(graph.expired());
    EXPECT_FALSE(HasProblem(Rules::DeadProcedure, ProcOf(u"Unused")));  // no dead code, no detection
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

// The window's status text fails as the second file is announced: Retry walks every file again
// from the state before the loop, so the references and line sums of the first file count once.
TEST_F(AnalysisDriverPhase2Test, RetryOfPhaseTwoCountsEveryFileOnce) {
    std::vector<int32_t> expected;
    {
        // The same project once more, its phase 2 run without a failure.
        FreshAnalysis clean;
        ScopedRunProgress shownToo(window);
        SetUp();
        ANALYSIS2::RunPhase2(&gauge, 5);
        expected = Sums();
    }
    ASSERT_GT(expected[0], 0);
    window.texts.clear();
    window.failAt = u"Phase 2/2 m2.bas";
    prompts.Answer(MsgBoxResult::vbRetry);
    ANALYSIS2::RunPhase2(&gauge, 5);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"An error occurred during analysis phase 2. Error #6: Overflow");
    EXPECT_EQ(Sums(), expected);
    EXPECT_EQ(window.Walked(), (std::vector<std::u16string>{u"m1.bas", u"m2.bas", u"m1.bas", u"m2.bas",
                                                            u"m3.bas", u"m4.bas"}));
    EXPECT_EQ(AnalysisState().AnalysisPhase, 2);
}

// Abort in the error box of phase 2 leaves the analysis incomplete.
TEST_F(AnalysisDriverPhase2Test, AbortAfterAnErrorOfPhaseTwoLeavesTheAnalysisIncomplete) {
    window.failAt = u"Phase 2/2 m3.bas";
    prompts.Answer(MsgBoxResult::vbAbort);
    ANALYSIS2::RunPhase2(&gauge, 5);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_NE(prompts.Prompts()[0].text.find(u"An error occurred during analysis phase 2. Error #6: "),
              std::u16string::npos);
    EXPECT_NE(Files()[m[3]].PhaseMark, 2);
    EXPECT_NE(AnalysisState().AnalysisPhase, 2);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

TEST_F(AnalysisDriverTest, StopAfterFileOneRunsNoLaterStep) {
    AddProject(3);
    // The user presses Stop while the first file is read.
    window.pressStop = [&] { return window.Shows(u"Phase 1/2 m1.bas"); };
    ANALYSIS2::RunPhase1(&gauge);
    EXPECT_EQ(window.Announced(1), std::vector<std::u16string>{u"m1.bas"});
    EXPECT_EQ(ProcNames(), (std::vector<std::u16string>{u"(declarations of m1)", u"Main"}));
    EXPECT_TRUE(lookUps.empty());
    EXPECT_EQ(LogModules().Count(), 0);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 0);
    EXPECT_EQ(problems.currentPhase, 1);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

TEST_F(AnalysisDriverTest, RetryReadsTheFailingFileOnceMoreWithoutDuplicates) {
    AddProject(3);
    // The window fails once, as it is handed control after the second file was read.
    window.failYield = [&] { return window.Shows(u"Phase 1/2 m2.bas"); };
    prompts.Answer(MsgBoxResult::vbRetry);
    ANALYSIS2::RunPhase1(&gauge);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"An error occurred during analysis phase 1 (analyzing).\r\n\r\nError #5:"
                         u"\r\nInvalid procedure call or argument",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbAbortRetryIgnore)});
    EXPECT_EQ(window.Announced(1), (std::vector<std::u16string>{u"m1.bas", u"m2.bas", u"m2.bas", u"m3.bas"}));
    EXPECT_EQ(VBModules().Count(), 3);
    EXPECT_EQ(ProcNames(), kThreeModules);
    EXPECT_EQ(AnalysisState().Phase2Queue, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(VBModules().ModulesOfFile[2], std::vector<int32_t>{2});
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
}

TEST_F(AnalysisDriverTest, IgnoreGoesOnWithTheNextStepAndAbortEndsPhaseOne) {
    AddProject(1);
    DriverServicesOf().SetPhase2LookUp = [](bool) { throw VBError(7, "NameLookUp.Add", "Out of memory"); };
    prompts.Answer(MsgBoxResult::vbIgnore);
    ANALYSIS2::RunPhase1(&gauge);
    EXPECT_EQ(prompts.Prompts().at(0).text,
              u"An error occurred during analysis phase 1 (in SetPhase2LookUp #1).\r\n\r\nError #7:\r\nOut "
              u"of memory");
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);

    SetUp();
    AddProject(1);
    DriverServicesOf().SetPhase2LookUp = [](bool) { throw VBError(7, "NameLookUp.Add", "Out of memory"); };
    prompts.Answer(MsgBoxResult::vbAbort);
    ANALYSIS2::RunPhase1(&gauge);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 0);
}

TEST_F(AnalysisDriverTest, AbortedClearingLeavesTheDatabaseUnusableUntilEmptied) {
    AddProject(2);
    ANALYSIS2::RunPhase1(&gauge);
    DriverServicesOf().BeforeClearStep = [](std::u16string_view step) {
        if (step == u"ReDiming File()") throw VBError(9, "ClearMemory", "Subscript out of range");
    };
    const int32_t procs = Procs().Count();
    ASSERT_EQ(procs, 4);  // each module's declarations and its procedure
    prompts.Answer(MsgBoxResult::vbAbort);
    ANALYSIS2::ClearMemory();
    prompts.ExpectPrompts({Prompt::Message(u"9: Subscript out of range",
                                           u"Error in procedure ClearMemory, ReDiming File()\r\n"
                                           u"If problem continues, exit the program and run again.",
                                           MsgBoxIcon::vbCritical, MsgBoxButtons::vbAbortRetryIgnore,
                                           MsgBoxDefaultButton::vbDefaultButton3)});
    EXPECT_TRUE(AnalysisState().DatabaseUnusable);
    EXPECT_EQ(Projs().Count(), 0);
    EXPECT_EQ(Files().Count(), 2);  // half emptied
    EXPECT_EQ(Procs().Count(), procs);

    // The next analysis starts in a fresh context: the half-emptied tables stay behind. Its file
    // selection is cancelled, so that only what the opening read is in the tables.
    DriverServicesOf().BeforeClearStep = nullptr;
    class CancelledSelection final : public UnattendedAnalysisHost {
      public:
        bool SelectFiles() override { return false; }
    } host;
    EXPECT_EQ(Analysis1::StartAnalysis(kDir + u"Walk/Walk.vbp", false, host),
              AnalysisStartResult::NotCompleted);
    EXPECT_FALSE(AnalysisState().DatabaseUnusable);
    EXPECT_EQ(Files().Count(), 0);
    EXPECT_EQ(Procs().Count(), 0);
    EXPECT_EQ(VBModules().Count(), 0);
    EXPECT_EQ(LogModules().Count(), 0);
}

TEST_F(AnalysisDriverTest, IgnoredClearingStepStillEmptiesTheRest) {
    AddProject(2);
    ANALYSIS2::RunPhase1(&gauge);
    DriverServicesOf().BeforeClearStep = [](std::u16string_view step) {
        if (step == u"ReDiming File()") throw VBError(9, "ClearMemory", "Subscript out of range");
    };
    prompts.Answer(MsgBoxResult::vbIgnore);
    ANALYSIS2::ClearMemory();
    EXPECT_FALSE(AnalysisState().DatabaseUnusable);
    EXPECT_EQ(Procs().Count(), 0);
    EXPECT_EQ(VBModules().Count(), 0);
}

TEST_F(AnalysisDriverTest, StatusTextIsWrittenOnlyWhenItChanges) {
    StatusTexts texts;
    ScopedRunProgress shown(texts);
    AddProject(1);
    ANALYSIS2::ShowPhaseStatus(1, u"");
    ANALYSIS2::ShowPhaseStatus(1, u"");
    ANALYSIS2::ShowPhaseStatus(0, u"End");
    // Texts of the same length that differ in one part each, and the bare phase.
    ANALYSIS2::ShowPhaseStatus(0, u"End");
    ANALYSIS2::ShowPhaseStatus(0, u"Enx");
    ANALYSIS2::ShowPhaseStatus(0, u"");
    ANALYSIS2::ShowPhaseStatus(0, u"");
    ANALYSIS2::ShowPhaseStatus(1, u"");
    AnalysisState().AnalysisPhase = 1;
    ANALYSIS2::ShowPhaseStatus(1, u"");
    ANALYSIS2::ShowPhaseStatus(1, u"");
    AnalysisState().AnalysisPhase = 0;
    EXPECT_EQ(texts.texts,
              (std::vector<std::u16string>{u"Phase 1/2 m1.bas", u"Phase 1/2 End", u"Phase 1/2 Enx",
                                           u"Phase 1/2", u"Phase 1/2 m1.bas", u"Phase 2/2 m1.bas"}));
}

// A host that opens the fixtures with the recording builder and reads nothing twice.
class FixtureHost : public AnalysisHost {
  public:
    AnalysisProgress& Progress() override { return noProgress_; }
    AnalysisTree* Tree() override { return nullptr; }

  private:
    NoAnalysisProgress noProgress_;
};

// The group's projects read as their modules modOne.bas and modTwo.bas, where they are.
bool ReadFixtureModules(int32_t projNr, VBVersionCode) {
    const std::u16string dir = Filename::GetDirectory(Projs()[projNr].ProjFilename) + u"/";
    for (const char16_t* name : {u"modOne.bas", u"modTwo.bas"}) {
        if (!Filename::FileExists(dir + name)) continue;
        const int32_t f = FileModule::AddFile(dir + name, FileKind::Module);
        Files()[f].VBVersion = VBVersionCode::VB6;
        Files()[f].Selected = true;
        ProjModule::AddFileToDazavaz(f, projNr);
    }
    return true;
}

TEST_F(AnalysisDriverTest, SecondAnalysisStartsFromEmptyTables) {
    ProjFileServicesOf().ReadDazavaz = ReadFixtureModules;
    FixtureHost host;
    std::vector<int32_t> counts;
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Analysis1::StartAnalysis(kDir + u"Classic/Group2.vbg", false, host),
                  AnalysisStartResult::Completed);
        counts.insert(counts.end(), {Projs().Count(), Files().Count(), VBModules().Count(), Procs().Count(),
                                     static_cast<int32_t>(AnalysisState().Phase2Queue.size())});
    }
    EXPECT_EQ(std::vector<int32_t>(counts.begin(), counts.begin() + 5),
              std::vector<int32_t>(counts.begin() + 5, counts.end()));
    EXPECT_EQ(counts[0], 2);
    // The declarations, Main and Twice of modOne; the declarations and Main of modTwo.
    EXPECT_EQ(counts[3], 5);
}

// Cancel in the file selection of a reanalysis gives back the analysis that was on screen, whole;
// a reanalysis that goes ahead, and a cancelled first analysis, keep nothing of it.
TEST_F(AnalysisDriverTest, CancelledReanalysisKeepsTheAnalysis) {
    ProjFileServicesOf().ReadDazavaz = ReadFixtureModules;
    class CancellingHost : public FixtureHost {
      public:
        bool SelectFiles() override { return !cancel; }
        void AnalysisRestored() override { ++restored; }
        bool cancel = false;
        int restored = 0;
    };
    CancellingHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(kDir + u"Classic/Group2.vbg", false, host),
              AnalysisStartResult::Completed);
    const AnalysisContext* before = &AnalysisContext::Current();
    const int32_t procs = Procs().Count();
    host.cancel = true;
    EXPECT_EQ(Analysis1::StartAnalysis(u"", true, host), AnalysisStartResult::NotCompleted);
    EXPECT_EQ(host.restored, 1);
    EXPECT_EQ(&AnalysisContext::Current(), before);
    EXPECT_EQ(Procs().Count(), procs);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 2);
    EXPECT_TRUE(AnalysisState().AnalysisCompleted);
    EXPECT_FALSE(AnalysisState().AnalysisRunning);
    EXPECT_EQ(AnalysisState().InputPath, kDir + u"Classic/Group2.vbg");
    host.cancel = false;
    EXPECT_EQ(Analysis1::StartAnalysis(u"", true, host), AnalysisStartResult::Completed);
    EXPECT_EQ(Procs().Count(), procs);
    host.cancel = true;
    EXPECT_EQ(Analysis1::StartAnalysis(kDir + u"Classic/Group2.vbg", false, host),
              AnalysisStartResult::NotCompleted);
    EXPECT_EQ(host.restored, 1);
    EXPECT_EQ(Procs().Count(), 0);
}

// Classic modules inherit from none: once the steps between the phases start, every (empty) list
// of descendants is complete, and the override searches of the later steps walk no module table.
TEST_F(AnalysisDriverTest, AClassicAnalysisHasCompleteDescendantLists) {
    ProjFileServicesOf().ReadDazavaz = ReadFixtureModules;
    FixtureHost host;
    ASSERT_EQ(Analysis1::StartAnalysis(kDir + u"Classic/Group2.vbg", false, host),
              AnalysisStartResult::Completed);
    EXPECT_TRUE(modLogModule::DescendantListsBuilt());
    for (int32_t p = 1; p <= Procs().Count(); ++p) EXPECT_TRUE(ProcModule::AddOverrides({p}).empty()) << p;
}

// The stages of an analysis ask about each file many times; the analysis's own look-up cache asks
// the file system once per file while the phases run, and a new analysis starts with an empty one.
TEST_F(AnalysisDriverTest, EachFileIsLookedUpOncePerAnalysis) {
    ProjFileServicesOf().ReadDazavaz = ReadFixtureModules;
    FixtureHost host;
    std::vector<int64_t> systemLookUps;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(Analysis1::StartAnalysis(kDir + u"Classic/Group2.vbg", false, host),
                  AnalysisStartResult::Completed);
        const auto& cache = AnalysisContext::Current().Part<PathResolve::LookUpCache>();
        int modules = 0;
        for (int32_t f = 1; f <= Files().Count(); ++f) {
            if (Files()[f].Kind != FileKind::Module) continue;
            ++modules;
            EXPECT_EQ(cache.SystemLookUpsOf(Filename::ToNativePath(Files()[f].Path)), 1) << f;
        }
        EXPECT_EQ(modules, 2);
        EXPECT_GT(cache.CachedAnswers(), cache.SystemLookUps());
        systemLookUps.push_back(cache.SystemLookUps());
    }
    EXPECT_EQ(systemLookUps[0], systemLookUps[1]);
}

// A folder's every solution checks the projects it names, each project's header is read when it
// is added and the whole project later: opening the folder reads and parses each project file
// once, however many solutions of the folder name it. The readings are let go once the input is
// open (the user may change files while choosing among them).
TEST_F(AnalysisDriverTest, OpeningReadsEachProjectFileOnce) {
    namespace fs = std::filesystem;
    const fs::path fixture = fs::path(CODROVAN_FIXTURES) / "driver" / "NetSolution";
    std::vector<int> projectCounts;
    for (int solutions : {1, 4}) {
        const fs::path folder = fs::path(testing::TempDir()) / ("ProjectReads" + std::to_string(solutions));
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* project : {"Alpha", "Beta"})
            fs::copy(fixture / project, folder / project, fs::copy_options::recursive);
        for (int n = 1; n <= solutions; ++n)
            fs::copy_file(fixture / "Pair.sln", folder / ("Pair" + std::to_string(n) + ".sln"));
        FixtureHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(folder.string()), false, host),
                  AnalysisStartResult::Completed);
        const auto& readings = AnalysisContext::Current().Part<ProjectFileReadings>();
        EXPECT_TRUE(readings.byPath.empty()) << solutions;
        const auto& uses = readings.uses;
        int projects = 0;
        for (const auto& proj : Projs()) {
            if (!proj.ProjFilename.ends_with(u".vbproj")) continue;
            ++projects;
            const auto found = uses.find(proj.ProjFilename);
            ASSERT_NE(found, uses.end()) << solutions;
            EXPECT_EQ(found->second.reads, 1) << solutions;
            EXPECT_EQ(found->second.parses, 1) << solutions;
        }
        // No stage read a project under another spelling of its path.
        int reads = 0, parses = 0;
        for (const auto& [path, counted] : uses) {
            reads += counted.reads;
            parses += counted.parses;
        }
        EXPECT_EQ(reads, projects) << solutions;
        EXPECT_EQ(parses, projects) << solutions;
        projectCounts.push_back(projects);
        fs::remove_all(folder);
    }
    EXPECT_EQ(projectCounts, (std::vector<int>{2, 2}));
}

// The build settings are read after the user chose among the files, who may have changed a project
// file meanwhile: a project file that holds the bytes the opening read (even written again) is not
// parsed again, one that changed is, and its settings are the changed ones. A solution's check of
// its projects after the selection reads them as the settings do.
TEST_F(AnalysisDriverTest, TheBuildSettingsTakeTheOpeningsParseOfAnUnchangedProjectFile) {
    namespace fs = std::filesystem;
    const fs::path fixture = fs::path(CODROVAN_FIXTURES) / "driver" / "NetSolution";
    // While the files are shown, Alpha is written again as it was and Beta gets an output folder.
    class ChangingHost : public FixtureHost {
      public:
        explicit ChangingHost(fs::path folder) : folder_(std::move(folder)) {}
        bool SelectFiles() override {
            for (auto& file : Files()) file.Selected = !file.Missing;
            auto& state = AnalysisState();
            state.ChosenConfiguration =
                state.BuildConfigurations.empty() ? u"" : state.BuildConfigurations.front();
            Rewrite("Alpha/Alpha.vbproj", "", "");
            Rewrite("Beta/Beta.vbproj", "<MyType>", "<OutputPath>bin\\Changed\\</OutputPath>\r\n    ");
            return true;
        }

      private:
        void Rewrite(const char* name, const std::string& before, const std::string& inserted) const {
            std::ifstream in(folder_ / name, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (!before.empty()) text.insert(text.find(before), inserted);
            std::ofstream(folder_ / name, std::ios::binary | std::ios::trunc) << text;
        }
        fs::path folder_;
    };
    for (const char* input : {"", "Pair.sln"}) {
        SCOPED_TRACE(input);
        const fs::path folder = fs::path(testing::TempDir()) / "SettingsReads";
        fs::remove_all(folder);
        fs::create_directories(folder);
        for (const char* project : {"Alpha", "Beta"})
            fs::copy(fixture / project, folder / project, fs::copy_options::recursive);
        // The solution maps its configuration to each project's.
        std::ifstream in(fixture / "Pair.sln", std::ios::binary);
        std::string solution((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        solution.insert(
            solution.rfind("EndGlobal"),
            "\tGlobalSection(ProjectConfigurationPlatforms) = postSolution\r\n"
            "\t\t{3F2C1A10-0000-4000-8000-00000000000A}.Debug|Any CPU.ActiveCfg = Debug|Any CPU\r\n"
            "\t\t{3F2C1A10-0000-4000-8000-00000000000B}.Debug|Any CPU.ActiveCfg = Debug|Any CPU\r\n"
            "\tEndGlobalSection\r\n");
        std::ofstream(folder / "Pair.sln", std::ios::binary) << solution;
        ChangingHost host(folder);
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8((folder / input).string()), false, host),
                  AnalysisStartResult::Completed);
        const auto& readings = AnalysisContext::Current().Part<ProjectFileReadings>();
        EXPECT_TRUE(readings.byPath.empty());
        EXPECT_TRUE(readings.opened.empty());
        int projects = 0;
        for (const auto& proj : Projs()) {
            if (!proj.ProjFilename.ends_with(u".vbproj")) continue;
            ++projects;
            const bool changed = proj.ProjFilename.ends_with(u"Beta.vbproj");
            const auto found = readings.uses.find(proj.ProjFilename);
            ASSERT_NE(found, readings.uses.end());
            // Read while the input opened and again after the selection; parsed again if changed.
            EXPECT_EQ(found->second.reads, changed ? 3 : 2) << ToUtf8(proj.ProjFilename);
            EXPECT_EQ(found->second.parses, changed ? 2 : 1) << ToUtf8(proj.ProjFilename);
            EXPECT_EQ(proj.EXEName.ends_with(u"/bin/Changed/Beta.exe"), changed) << ToUtf8(proj.EXEName);
        }
        EXPECT_EQ(projects, 2);
        fs::remove_all(folder);
    }
}

// Memory running out outside the steps that answer errors themselves (here while the files are
// selected) ends the analysis with its error box and empty tables; the program goes on.
TEST_F(AnalysisDriverTest, OutOfMemoryEndsTheAnalysisWithItsError) {
    class StarvedHost : public AnalysisHost {
      public:
        bool SelectFiles() override { throw std::bad_alloc(); }
        AnalysisProgress& Progress() override { return noProgress_; }
        AnalysisTree* Tree() override { return nullptr; }

      private:
        NoAnalysisProgress noProgress_;
    } host;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(Analysis1::StartAnalysis(kDir + u"Classic/Group2.vbg", false, host),
              AnalysisStartResult::NotCompleted);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text,
              u"An error occurred during analysis phase 1. Error #7: Out of memory");
    EXPECT_EQ(Files().Count(), 0);
    EXPECT_FALSE(AnalysisState().AnalysisRunning);
}

// Out of memory in a named step is no error of the step to retry or ignore: the analysis ends with
// its message and an OK button only, and no step after it runs.
TEST_F(AnalysisDriverTest, OutOfMemoryInAStepEndsTheAnalysisWithoutRetry) {
    ProjFileServicesOf().ReadDazavaz = ReadFixtureModules;
    int lookUps = 0;
    DriverServicesOf().SetPhase2LookUp = [&](bool) {
        ++lookUps;
        throw std::bad_alloc();
    };
    FixtureHost host;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(Analysis1::StartAnalysis(kDir + u"Classic/Group2.vbg", false, host),
              AnalysisStartResult::NotCompleted);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"An error occurred during analysis phase 1. Error #7: Out of memory",
                         MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(lookUps, 1);
    EXPECT_EQ(Files().Count(), 0);
    EXPECT_FALSE(AnalysisState().AnalysisRunning);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

}  // namespace
}  // namespace codrovan
