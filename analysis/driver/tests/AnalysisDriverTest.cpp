// The phase-1 driver: the file loop, the steps between the phases, stops, the error box with
// Abort, Retry and Ignore, and emptying the tables.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "analysis/driver/Analysis1.h"
#include "analysis/driver/AnalysisDriver.h"
#include "analysis/phase1/AnalysisProgress.h"
#include "analysis/driver/AnalysisSetup.h"
#include "analysis/input/ProjFile.h"
#include "analysis/phase1/AnalysisState.h"
#include "common/Filename.h"
#include "database/FileModule.h"
#include "database/ProjModule.h"
#include "database/Tables.h"
#include "database/XRefTable.h"
#include "database/modPhysModule.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "problems/RecordingProblemStore.h"
#include "testsupport/RecordingGauge.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

const std::u16string kDir = FromUtf8(CODROVAN_FIXTURES "/driver/");

class AnalysisDriverTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AnalysisSetupOptions options;
        options.Problems = &problems;
        InstallAnalysisServices(options);
        auto& driver = DriverServicesOf();
        driver.BeforeClearStep = nullptr;
        driver.SetPhase2LookUp = [this](bool final) { lookUps.push_back(final); };
        // A phase-1 reader stand-in: one module with two procedures per file.
        driver.AnalyzePhase1 = [this](int32_t fileNr, Phase1ReaderKind kind) {
            reads.push_back(fileNr);
            if (onRead) onRead(fileNr);
            auto& file = Files()[fileNr];
            const int32_t module =
                modPhysModule::AddVBModule(Filename::GetBaseName(file.Path), fileNr, 0, ModuleKind::Module,
                                           ScopeLevel::Public, ScopeLevel::Public, u"", u"");
            for (const char16_t* name : {u"First", u"Second"}) {
                const int32_t p = Procs().Append();
                Procs()[p].Name = name;
                Procs()[p].FileNr = fileNr;
                Procs()[p].VBModuleNr = module;
                if (onProc) onProc(fileNr, p);
            }
            file.LineCount = 10;
            file.CodeParsed = true;
            return kind == Phase1ReaderKind::Original;
        };
        ANALYSIS2::ClearMemory();
        AnalysisState() = AnalysisStateRecord();
    }

    // A classic project of n modules, every file selected.
    void AddProject(int n) {
        const int32_t proj = ProjFile::AddDazavazRecord(kDir + u"P.vbp");
        Projs()[proj].VBVersion = VBVersionCode::VB6;
        for (int i = 1; i <= n; ++i) {
            const int32_t f = FileModule::AddFile(kDir + u"Classic/m" + FromUtf8(std::to_string(i)) + u".bas",
                                                  FileKind::Module);
            Files()[f].VBVersion = VBVersionCode::VB6;
            Files()[f].Selected = true;
            ProjModule::AddFileToDazavaz(f, proj);
        }
    }

    RecordingProblemStore problems;
    ScriptedPrompts prompts;
    ScopedUserPrompts install{prompts};
    RecordingGauge gauge;
    std::vector<int32_t> reads;
    std::vector<bool> lookUps;
    std::function<void(int32_t)> onRead;
    std::function<void(int32_t, int32_t)> onProc;
    bool stopAtThree = false;
};

TEST_F(AnalysisDriverTest, ClassicPhaseOneRunsEveryFileAndOneFinalLookUpBuild) {
    AddProject(3);
    // At depth 1 phase 1 alone completes the analysis.
    AnalysisState().AnalysisDepth = 1;
    ANALYSIS2::RunPhase1(&gauge);
    EXPECT_EQ(reads, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(AnalysisState().Phase2Queue, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(lookUps, std::vector<bool>{true});
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
    EXPECT_EQ(problems.currentPhase, 2);  // problems found from now on belong to phase 2
    EXPECT_TRUE(AnalysisState().AnalysisCompleted);
    EXPECT_EQ(Totals().TotalLines, 30);
    EXPECT_EQ(LogModules().Count(), 3);
    EXPECT_EQ(gauge.Value(), gauge.Max());
}

TEST_F(AnalysisDriverTest, PhaseTwoWalksTheQueueInOrderAndCompletesTheAnalysis) {
    std::vector<int32_t> walked;
    auto& driver = DriverServicesOf();
    driver.AnalyzePhase2 = [&](int32_t fileNr, QuilGauge*) {
        walked.push_back(fileNr);
        if (fileNr == 3 && stopAtThree) AnalysisState().StopRequested = true;
    };
    AnalysisState().Phase2Queue = {2, 0, 1, 3, 4};
    AnalysisState().AnalysisPhase = 1;
    ANALYSIS2::RunPhase2(&gauge, 5);
    EXPECT_EQ(walked, (std::vector<int32_t>{2, 1, 3, 4}));
    EXPECT_EQ(AnalysisState().AnalysisPhase, 2);
    EXPECT_TRUE(AnalysisState().AnalysisCompleted);

    // A stop ends the loop after the file that saw it; the analysis stays incomplete.
    walked.clear();
    stopAtThree = true;
    AnalysisState().AnalysisPhase = 1;
    AnalysisState().AnalysisCompleted = false;
    ANALYSIS2::RunPhase2(&gauge, 5);
    EXPECT_EQ(walked, (std::vector<int32_t>{2, 1, 3}));
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

// The status texts the analysis shows, in order.
struct StatusTexts final : AnalysisProgress {
    void ShowStatus(const std::u16string& text) override { texts.push_back(text); }
    std::vector<std::u16string> texts;
};

// A stand-in for a procedure's control-flow graph: the driver only reviews it through its hook
// and releases it, so the test watches the owner of an int it points at.
std::shared_ptr<CodeFlowGraph> GraphStandIn(const std::shared_ptr<int>& owner) {
    return std::shared_ptr<CodeFlowGraph>(owner, reinterpret_cast<CodeFlowGraph*>(owner.get()));
}

TEST_F(AnalysisDriverTest, FinalStepsShowEndWithOneDotFewerPerStep) {
    StatusTexts texts;
    ScopedAnalysisProgress shown(texts);
    auto& driver = DriverServicesOf();
    driver.AnalyzePhase2 = [](int32_t, QuilGauge*) {};
    std::vector<int32_t> reviewed;
    driver.ReviewCodeFlow = [&](int32_t procNr) { reviewed.push_back(procNr); };
    std::vector<std::string> order;
    driver.DetectDeadCode = [&] { order.push_back("dead code"); };
    driver.GenerateProblems = [&](QuilGauge*) { order.push_back("problems"); };
    auto graph = std::make_shared<int>(0);
    for (int i = 0; i < 2; ++i) Procs().Append();
    Procs()[2].CodeFlow = GraphStandIn(graph);
    AnalysisState().Phase2Queue = {};  // an empty queue goes straight to the final steps
    AnalysisState().AnalysisPhase = 1;
    AnalysisState().ProcGaugeStep = 3;
    gauge.Max(1000);
    ANALYSIS2::RunPhase2(&gauge, 5);
    EXPECT_EQ(texts.texts, (std::vector<std::u16string>{u"Phase 2/2 End.........", u"Phase 2/2 End........",
                                                  u"Phase 2/2 End....... 50%", u"Phase 2/2 End....... 100%",
                                                  u"Phase 2/2 End......", u"Phase 2/2 End.....",
                                                  u"Phase 2/2 End....", u"Phase 2/2 End...",
                                                  u"Phase 2/2 End..", u"Phase 2/2 End.", u"Phase 2/2 End"}));
    EXPECT_EQ(reviewed, std::vector<int32_t>{2});
    EXPECT_EQ(graph.use_count(), 1);  // released after its review
    EXPECT_EQ(order, (std::vector<std::string>{"dead code", "problems"}));
    EXPECT_EQ(gauge.Value(), 10 * 5 + 2 * 3);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 2);
    EXPECT_TRUE(AnalysisState().AnalysisCompleted);
}

TEST_F(AnalysisDriverTest, StopDuringTheFlowReviewReleasesTheRestAndLeavesTheAnalysisIncomplete) {
    auto& driver = DriverServicesOf();
    driver.AnalyzePhase2 = [](int32_t, QuilGauge*) {};
    int reviews = 0;
    driver.ReviewCodeFlow = [&](int32_t) {
        ++reviews;
        AnalysisState().StopRequested = true;
    };
    bool deadCode = false;
    driver.DetectDeadCode = [&] { deadCode = true; };
    std::vector<std::shared_ptr<int>> graphs;
    for (int i = 0; i < 3; ++i) {
        graphs.push_back(std::make_shared<int>(i));
        Procs()[Procs().Append()].CodeFlow = GraphStandIn(graphs.back());
    }
    AnalysisState().AnalysisPhase = 1;
    ANALYSIS2::RunPhase2(&gauge, 5);
    EXPECT_EQ(reviews, 1);
    for (const auto& graph : graphs) EXPECT_EQ(graph.use_count(), 1);
    EXPECT_FALSE(deadCode);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 1);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

TEST_F(AnalysisDriverTest, RetryOfPhaseTwoCountsEveryFileOnce) {
    AddProject(3);
    ANALYSIS2::RunPhase1(&gauge);
    int failures = 0;
    DriverServicesOf().AnalyzePhase2 = [&](int32_t fileNr, QuilGauge*) {
        XRefRecord ref;
        ref.Kind = 2;
        ref.FileNr = fileNr;
        XRefs().Append(ref);
        Files()[fileNr].LLOC += 4;
        VBModules()[fileNr].LLOCSum += 4;
        if (fileNr == 2 && failures++ == 0) throw VBError(6, "Phase2.StartPhase2", "Overflow");
    };
    prompts.Answer(MsgBoxResult::vbRetry);
    ANALYSIS2::RunPhase2(&gauge, 5);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].text, u"An error occurred during analysis phase 2. Error #6: Overflow");
    EXPECT_EQ(XRefs().Count(), 3);
    for (int32_t f = 1; f <= 3; ++f) {
        EXPECT_EQ(Files()[f].LLOC, 4) << f;
        EXPECT_EQ(VBModules()[f].LLOCSum, 4) << f;
        EXPECT_EQ(Files()[f].FirstXRefNr, f);
    }
    EXPECT_EQ(AnalysisState().AnalysisPhase, 2);
}

TEST_F(AnalysisDriverTest, PhaseTwoWithoutItsWalkIsAnInternalError) {
    DriverServicesOf().AnalyzePhase2 = nullptr;
    AnalysisState().Phase2Queue = {1};
    AnalysisState().AnalysisPhase = 1;
    prompts.Answer(MsgBoxResult::vbAbort);
    ANALYSIS2::RunPhase2(&gauge, 5);
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_NE(prompts.Prompts()[0].text.find(u"An error occurred during analysis phase 2. Error #51: "),
              std::u16string::npos);
    EXPECT_NE(AnalysisState().AnalysisPhase, 2);
}

TEST_F(AnalysisDriverTest, StopAfterFileOneRunsNoLaterStep) {
    AddProject(3);
    onRead = [](int32_t fileNr) {
        if (fileNr == 1) AnalysisState().StopRequested = true;
    };
    ANALYSIS2::RunPhase1(&gauge);
    EXPECT_EQ(reads, std::vector<int32_t>{1});
    EXPECT_TRUE(lookUps.empty());
    EXPECT_EQ(LogModules().Count(), 0);
    EXPECT_EQ(AnalysisState().AnalysisPhase, 0);
    EXPECT_EQ(problems.currentPhase, 1);
    EXPECT_FALSE(AnalysisState().AnalysisCompleted);
}

TEST_F(AnalysisDriverTest, RetryReadsTheFailingFileOnceMoreWithoutDuplicates) {
    AddProject(3);
    int failures = 0;
    onProc = [&](int32_t fileNr, int32_t) {
        if (fileNr == 2 && failures++ == 0)
            throw VBError(5, "Phase1.Analyze", "Invalid procedure call or argument");
    };
    prompts.Answer(MsgBoxResult::vbRetry);
    ANALYSIS2::RunPhase1(&gauge);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"An error occurred during analysis phase 1 (analyzing).\r\n\r\nError #5:"
                         u"\r\nInvalid procedure call or argument",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbAbortRetryIgnore)});
    EXPECT_EQ(reads, (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(VBModules().Count(), 3);
    EXPECT_EQ(Procs().Count(), 6);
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
    EXPECT_EQ(Procs().Count(), 4);

    DriverServicesOf().BeforeClearStep = nullptr;
    ANALYSIS2::EnsureCleanDatabase();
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
    ScopedAnalysisProgress shown(texts);
    AddProject(1);
    ANALYSIS2::ShowPhaseStatus(1, u"");
    ANALYSIS2::ShowPhaseStatus(1, u"");
    ANALYSIS2::ShowPhaseStatus(0, u"End");
    EXPECT_EQ(texts.texts, (std::vector<std::u16string>{u"Phase 1/2 m1.bas", u"Phase 1/2 End"}));
}

TEST_F(AnalysisDriverTest, RemCommentsAreReported) {
    ANALYSIS2::HandleComment(u"REM old style", 1, 2, 3, true);
    ANALYSIS2::HandleComment(u"' new style", 1, 2, 4, true);
    ASSERT_EQ(problems.records.size(), 1u);
    EXPECT_EQ(problems.records[0].kind, 316);
    EXPECT_EQ(problems.records[0].lineNr, 3);
}

// A host that opens the fixtures with the recording builder and reads nothing twice.
class FixtureHost : public AnalysisHost {};

TEST_F(AnalysisDriverTest, SecondAnalysisStartsFromEmptyTables) {
    ProjFileServicesOf().ReadDazavaz = [](int32_t projNr, VBVersionCode) {
        const std::u16string dir = Filename::GetDirectory(Projs()[projNr].ProjFilename) + u"/";
        for (const char16_t* name : {u"modOne.bas", u"modTwo.bas"}) {
            if (!Filename::FileExists(dir + name)) continue;
            const int32_t f = FileModule::AddFile(dir + name, FileKind::Module);
            Files()[f].VBVersion = VBVersionCode::VB6;
            Files()[f].Selected = true;
            ProjModule::AddFileToDazavaz(f, projNr);
        }
        return true;
    };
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
    EXPECT_EQ(counts[3], 4);
}

// Memory running out outside the steps that answer errors themselves (here while the files are
// selected) ends the analysis with its error box and empty tables; the program goes on.
TEST_F(AnalysisDriverTest, OutOfMemoryEndsTheAnalysisWithItsError) {
    class StarvedHost : public AnalysisHost {
      public:
        bool SelectFiles() override { throw std::bad_alloc(); }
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

}  // namespace
}  // namespace codrovan
