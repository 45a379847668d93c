// The control-flow graph: the builder replayed call by call, and the graph phase 2 builds through
// the real wiring for a classic module that numbers its lines, jumps to labels and handles errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisDriver.h"
#include "driver/AnalysisSetup.h"
#include "passes/flow/CFReview.h"
#include "passes/flow/CodeFlow.h"
#include "phase1/ANALYSIS2.h"
#include "phase1/AnalysisState.h"
#include "phase1/tests/ScopedRunProgress.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/Tables.h"
#include "tables/rules/RecordingProblemStore.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan {
namespace {

const Variant kFalse = Variant::FromBoolean(false);

CFNode* Node(CodeFlow& flow, int32_t id) {
    return flow.GetNodes()[static_cast<size_t>(id - 1)];
}

TEST(CodeFlow, NewGraphAndPlainProcedure) {
    CodeFlow flow;
    ASSERT_EQ(flow.GetNodes().size(), 2u);
    EXPECT_EQ(flow.LevelsOf(flow.GetStartNode()).EndLevel, Node(flow, 2));
    flow.Init(1);
    flow.EndStatement(3);
    flow.EndProcedure(4);
    CFNode* start = flow.GetStartNode();
    ASSERT_NE(start->NextNode, nullptr);
    EXPECT_EQ(start->NextNode->NodeType, CFNodeType::Statement);
    EXPECT_EQ(start->NextNode->NextNode->NodeType, CFNodeType::EndProcedure);
    EXPECT_TRUE(start->NextNode->NextNode->Visited);
    EXPECT_FALSE(flow.IsBroken());
}

TEST(CodeFlow, ConstantFalseIfLeavesThenHeadUnreached) {
    CodeFlow flow;
    flow.Init(1);
    flow.AddIfThen(2, kFalse);
    CFNode* test = flow.GetStartNode()->NextNode;
    ASSERT_EQ(test->NodeType, CFNodeType::IfTest);
    flow.EndStatement(2);
    flow.EndStatement(3);
    flow.AddEndIf(4);
    flow.EndStatement(4);
    EXPECT_EQ(test->ThenNode, nullptr);
    flow.UnVisitAll();
    flow.GetStartNode()->Visit();
    int unreached = 0;
    for (const auto& node : flow.GetNodes())
        if (!node->Visited && node->LineNr == 2 && node->NodeType == CFNodeType::Join) ++unreached;
    EXPECT_EQ(unreached, 1);  // the Then head
    ASSERT_NE(test->ElseNode, nullptr);
    EXPECT_EQ(test->ElseNode->LineNr, 4);  // the node after the join
    EXPECT_EQ(flow.LevelsOf(test).EndLevel->NextNode, test->ElseNode);
}

TEST(CodeFlow, TryCatchCatchFinallyFormTheCatchChain) {
    CodeFlow flow;
    flow.Init(1);
    flow.AddTry(2);
    CFNode* tryNode = flow.GetStartNode()->NextNode;
    flow.AddCatch(4);
    flow.AddCatch(6);
    flow.AddFinally(8);
    flow.AddEndTry(10);
    ASSERT_EQ(tryNode->NodeType, CFNodeType::Try);
    CFNode* first = tryNode->CatchNode;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->LineNr, 4);
    ASSERT_NE(first->CatchNode, nullptr);
    EXPECT_EQ(first->CatchNode->LineNr, 6);
    ASSERT_NE(first->CatchNode->CatchNode, nullptr);
    EXPECT_EQ(first->CatchNode->CatchNode->NodeType, CFNodeType::Finally);
    EXPECT_EQ(first->CatchNode->CatchNode->LineNr, 8);
    EXPECT_EQ(first->CatchNode->CatchNode->NextNode->LineNr, 10);  // End Try: a new statement node
    EXPECT_FALSE(flow.IsBroken());
}

TEST(CodeFlow, LoopsSelectAndBrokenStructure) {
    CodeFlow flow;
    flow.Init(1);
    flow.AddLoopStart(2, 13, Variant::FromBoolean(true));  // Do alone
    CFNode* loop = flow.GetStartNode()->NextNode;
    flow.AddExit(3, 13);
    flow.AddLoopEnd(4, 16, Variant::FromBoolean(true));
    EXPECT_EQ(flow.LevelsOf(loop).EndLoop->BackNode, loop);
    EXPECT_EQ(flow.LevelsOf(loop).EndLoop->ElseNode, nullptr);
    EXPECT_EQ(flow.LevelsOf(loop).EndLoop->NextNode, nullptr);

    flow.AddSelect(5);
    CFNode* select = flow.LevelsOf(loop).EndLevel->NextNode;
    ASSERT_EQ(select->NodeType, CFNodeType::Select);
    flow.AddCase(6, false, Variant());
    flow.AddEndSelect(8);
    EXPECT_EQ(select->ElseNode, flow.LevelsOf(select).EndLevel);  // no Case Else: nothing matched goes on

    flow.AddExit(9, 12);  // Exit For without a For: no successor
    EXPECT_FALSE(flow.IsBroken());
    flow.AddEndIf(10);  // one End If too many pops past the start node
    flow.AddElse(11);
    EXPECT_TRUE(flow.IsBroken());
}

TEST(CodeFlow, OnGotoSkipsEmptyItemsAndLabelsResolveWithoutCase) {
    CodeFlow flow;
    flow.Init(1);
    flow.AddOnGoto(2, u"10,, Twenty", false);
    flow.EndStatement(2);
    flow.AddLineLabel(3, u"10");
    flow.EndStatement(3);
    flow.AddLineLabel(4, u"twenty:");
    flow.EndStatement(4);
    flow.EndProcedure(5);
    flow.Finish();
    int gotos = 0;
    for (const auto& node : flow.GetNodes()) {
        if (node->NodeType != CFNodeType::GoTo) continue;
        ++gotos;
        ASSERT_NE(node->NextNode, nullptr) << ToUtf8(node->Target());
        EXPECT_TRUE(node->NextNode->LineLabelUsed);
    }
    EXPECT_EQ(gotos, 2);
}

// A procedure with a label or two and one that numbers many lines: each jump finds the first
// label of its name, whatever its case; a jump to no label stays unresolved.
TEST(CodeFlow, JumpsFindTheFirstLabelOfTheirNameAmongFewOrManyLabels) {
    for (const int32_t numbered : {0, 12}) {
        SCOPED_TRACE(numbered);
        CodeFlow flow;
        flow.Init(1);
        flow.AddOnError(2, u"handler");
        flow.EndStatement(2);
        flow.AddGoto(3, u"Handler", false);
        flow.EndStatement(3);
        flow.AddGoto(4, u"Nowhere", false);
        flow.EndStatement(4);
        for (int32_t i = 0; i < numbered; ++i) {
            flow.AddLineLabel(10 + i, FromUtf8(std::to_string(100 + i)));
            flow.EndStatement(10 + i);
        }
        flow.AddLineLabel(40, u"HANDLER:");
        flow.EndStatement(40);
        flow.AddLineLabel(41, u"handler:");
        flow.EndStatement(41);
        flow.EndProcedure(50);
        flow.Finish();
        CFNode* first = nullptr;
        CFNode* second = nullptr;
        for (const auto& node : flow.GetNodes()) {
            if (node->LineNr == 40 && node->NodeType == CFNodeType::LineLabel) first = node;
            if (node->LineNr == 41 && node->NodeType == CFNodeType::LineLabel) second = node;
        }
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        for (const auto& node : flow.GetNodes()) {
            const bool toHandler = node->NodeType == CFNodeType::OnError || node->Target() == u"Handler";
            if (node->NodeType == CFNodeType::OnError) {
                EXPECT_EQ(node->CatchNode, first);
            } else if (node->NodeType == CFNodeType::GoTo) {
                EXPECT_EQ(node->NextNode, toHandler ? first : nullptr) << ToUtf8(node->Target());
            }
        }
        EXPECT_TRUE(first->LineLabelUsed);
        EXPECT_FALSE(second->LineLabelUsed);
    }
}

// ---------------------------------------------------------------------------------------------

class CodeFlowAnalysisTest : public ::testing::Test {
  protected:
    // Each test analyses in a fresh context of its own.
    std::optional<FreshAnalysis> analysis_;
    void SetUp() override { analysis_.emplace(); }
    void TearDown() override { analysis_.reset(); }
    CodeFlow* GraphOf(std::u16string_view name) {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].Name == name) return dynamic_cast<CodeFlow*>(Procs()[nr].CodeFlow.get());
        return nullptr;
    }
};

TEST_F(CodeFlowAnalysisTest, NumberedLinesGoSubAndErrorHandler) {
    // The final steps review the graphs and release them: the analysis stops after phase 1 and
    // the test walks the files with the program's phase-2 walk itself, so the graphs stay for it.
    AnalysisState().AnalysisDepth = 1;
    UnattendedAnalysisHost host;
    ASSERT_EQ(
        Analysis1::StartAnalysis(
            FromUtf8(CODROVAN_SOURCE_ROOT "/passes/flow/tests/fixtures/Payroll/Payroll.vbp"), false, host),
        AnalysisStartResult::Completed);
    // The walk runs outside the start, unwatched.
    NoAnalysisProgress unwatched;
    ScopedRunProgress shown(unwatched);
    AnalysisAssembly::BeginPhase2();
    for (const int32_t fileNr : AnalysisState().Phase2Queue) AnalysisAssembly::AnalyzePhase2(fileNr, nullptr);
    CodeFlow* flow = GraphOf(u"Bonus");
    ASSERT_NE(flow, nullptr);
    EXPECT_FALSE(flow->IsBroken());
    EXPECT_TRUE(flow->AllLineNumbersUsed);  // the handler reads Erl
    flow->Finish();
    auto label = [&](std::u16string_view text) -> CFNode* {
        for (const auto& node : flow->GetNodes())
            if (node->NodeType == CFNodeType::LineLabel && node->LineLabel() == text) return node;
        return nullptr;
    };
    for (std::u16string_view text : {u"10", u"20", u"30", u"40", u"50", u"Round", u"Failed"})
        ASSERT_NE(label(text), nullptr) << ToUtf8(text);
    int onGotoJumps = 0, unknownJumps = 0;
    CFNode* gosub = nullptr;
    CFNode* onError = nullptr;
    CFNode* ret = nullptr;
    for (const auto& node : flow->GetNodes()) {
        if (node->NodeType == CFNodeType::GoTo && node->Target().empty()) ++unknownJumps;  // Resume Next
        if (node->NodeType == CFNodeType::GoTo && !node->Target().empty()) {
            ++onGotoJumps;
            EXPECT_EQ(node->NextNode, label(node->Target()));
        }
        if (node->NodeType == CFNodeType::GoSub) gosub = node;
        if (node->NodeType == CFNodeType::OnError) onError = node;
        if (node->NodeType == CFNodeType::Return) ret = node;
    }
    EXPECT_EQ(onGotoJumps, 3);
    EXPECT_EQ(unknownJumps, 1);
    ASSERT_NE(onError, nullptr);
    EXPECT_EQ(onError->CatchNode, label(u"Failed"));
    ASSERT_NE(gosub, nullptr);
    EXPECT_EQ(gosub->NextNode, label(u"Round"));
    EXPECT_EQ(gosub->ElseNode, nullptr);  // reached through the Return
    ASSERT_NE(ret, nullptr);
    ASSERT_EQ(ret->ReturnNodes().size(), 1u);
    EXPECT_EQ(ret->ReturnNodes()[0]->LineNr, gosub->LineNr);
    for (std::u16string_view used : {u"30", u"40", u"50", u"Round", u"Failed"})
        EXPECT_TRUE(label(used)->LineLabelUsed) << ToUtf8(used);
    EXPECT_FALSE(label(u"10")->LineLabelUsed);
    const int32_t bonus = flow->ProcNr();
    EXPECT_EQ(Procs()[bonus].ErrorHandling, 3);
    EXPECT_EQ(Procs()[bonus].CC, 3);  // the three branches of On ... GoTo
    // The final steps of the analysis review the graph, release it and finish the metrics.
    ANALYSIS2::FinishAnalysis(nullptr, 0);
    EXPECT_EQ(Procs()[bonus].CodeFlow, nullptr);
    EXPECT_EQ(Procs()[bonus].CC, 4);  // plus one when finished
}

// A graph whose review could report nothing is told from one that may: only the first is let go
// before the review.
TEST(CodeFlow, MayHaveFindings) {
    const Variant text = Variant::FromString(u"Ready");
    const std::vector<std::pair<const char*, std::function<void(CodeFlow&)>>> cases = {
        {"empty body", [](CodeFlow&) {}},
        {"plain statements",
         [](CodeFlow& f) {
             f.AddStatement(2);
             f.EndStatement(2);
             f.EndStatement(3);
         }},
        {"exit", [](CodeFlow& f) { f.AddExitSub(2); }},
        {"catch", [](CodeFlow& f) { f.AddCatch(2); }},
        {"reference", [](CodeFlow& f) { f.LogXRef(1); }},
        {"label", [](CodeFlow& f) { f.AddLineLabel(2, u"10"); }},
        {"jump", [](CodeFlow& f) { f.AddGoto(2, u"Done", false); }},
        {"loop", [](CodeFlow& f) { f.AddLoopStart(2, 13, Variant()); }},
        {"condition text", [&](CodeFlow& f) { f.AddIfThen(2, text); }},
    };
    for (const auto& [name, build] : cases) {
        CodeFlow flow;
        flow.Init(1);
        build(flow);
        flow.EndProcedure(5);
        const std::string kind = name;
        EXPECT_EQ(flow.MayHaveFindings(), kind != "empty body" && kind != "plain statements") << name;
    }
    CodeFlow after;
    after.EndProcedure(2);
    after.AddStatement(3);  // not reached from the start
    EXPECT_TRUE(after.MayHaveFindings());
}

// The nodes of a graph that could report nothing go back to the pool, and the next graph takes
// their places instead of new storage.
TEST(CodeFlow, EmptyGraphGivesItsNodesBack) {
    const auto other = std::make_shared<CodeFlow>();  // keeps the pool alive
    std::vector<const CFNode*> given;
    {
        CodeFlow empty;
        empty.EndProcedure(3);
        for (const CFNode* node : empty.GetNodes()) given.push_back(node);
    }
    CodeFlow next;
    next.EndProcedure(3);
    ASSERT_EQ(next.GetNodes().size(), given.size());
    for (const CFNode* node : next.GetNodes())
        EXPECT_NE(std::find(given.begin(), given.end(), node), given.end());
    EXPECT_EQ(next.LevelsOf(next.GetStartNode()).EndLevel, Node(next, 2));
    EXPECT_EQ(next.GetStartNode()->NextNode, Node(next, 3));
}

// Each analysis context has a pool of its own. A graph of one context walked after a graph of
// another was made finds its own nodes: finishing it and a review's walk bind its pool first, so
// the two are walked by turns.
TEST(CodeFlow, GraphsOfTwoContextsAreWalkedByTurns) {
    std::optional<CodeFlow> first, second;
    {
        FreshAnalysisContext one;
        first.emplace();
        first->Init(1);
        first->EndStatement(3);
        first->AddGoto(4, u"There", false);
        first->AddLineLabel(5, u"There");
        first->EndStatement(5);
        first->EndProcedure(6);
    }
    {
        FreshAnalysisContext two;
        second.emplace();
        second->Init(1);
        second->EndStatement(10);
        second->EndStatement(11);
        second->EndProcedure(12);
    }
    const auto lines = [](const CodeFlow& flow) {
        std::vector<int32_t> seen;
        for (const CFNode* node = flow.GetStartNode()->NextNode; node != nullptr && seen.size() < 8;
             node = node->NextNode)
            seen.push_back(node->LineNr);
        return seen;
    };
    RecordingProblemStore problems;
    first->Finish();  // ties the jump to its label among the first graph's nodes
    EXPECT_EQ(lines(*first), (std::vector<int32_t>{3, 4, 5, 6}));
    CFReview review(problems);
    review.Init(*second, 0);
    EXPECT_EQ(lines(*second), (std::vector<int32_t>{10, 11, 12}));
    review.Init(*first, 0);
    EXPECT_EQ(lines(*first), (std::vector<int32_t>{3, 4, 5, 6}));
    const CFNode* jump = Node(*first, 4);
    ASSERT_EQ(jump->NodeType, CFNodeType::GoTo);
    ASSERT_NE(jump->NextNode, nullptr);
    EXPECT_EQ(jump->NextNode->LineNr, 5);
}

// Every field of every node as the reviews read it, an edge as the number of its node.
std::vector<std::string> Describe(CodeFlow& flow) {
    const auto id = [](const CFNode* node) { return node ? std::to_string(node->ID) : std::string("-"); };
    std::vector<std::string> rows;
    for (const CFNode* node : flow.GetNodes()) {
        std::string row = std::to_string(node->ID) + " line " + std::to_string(node->LineNr) + " refs " +
                          std::to_string(node->XRefFirst) + "-" + std::to_string(node->XRefLast) + " kind " +
                          std::to_string(static_cast<int>(node->NodeType)) + " flags " +
                          std::to_string(node->Visited) + std::to_string(node->Unreachable) +
                          std::to_string(node->LineLabelUsed) + std::to_string(node->IsCatch) + " edges " +
                          id(node->NextNode) + "," + id(node->ThenNode) + "," + id(node->ElseNode) + "," +
                          id(node->BackNode) + "," + id(node->CatchNode) + " test " +
                          std::to_string(node->ConditionIsTrue()) + std::to_string(node->ConditionIsFalse()) +
                          ToUtf8(node->ConditionText()) + " target " + ToUtf8(node->Target()) + " label " +
                          ToUtf8(node->LineLabel()) + " returns";
        for (const CFNode* ret : node->ReturnNodes()) row += " " + id(ret);
        rows.push_back(row);
    }
    return rows;
}

// Once the pool holds many nodes, a finished graph is packed until it is read: it reads again as
// it was built, with edges far back and forward, large line and reference numbers, and its jumps
// and GoSub returns tie as they do in a graph that was never packed.
TEST(CodeFlow, PackedGraphReadsAsBuilt) {
    const Variant text = Variant::FromString(u"Ready And Done");
    const auto build = [&](CodeFlow& f) {
        f.Init(1);
        f.AddOnError(2, u"Handler");
        f.EndStatement(2);
        f.LogXRef(7);
        f.LogXRef(9);
        f.EndStatement(3);
        f.AddIfThen(4, text);
        f.EndStatement(4);
        f.AddElse(5);
        f.EndStatement(5);
        f.AddEndIf(6);
        f.EndStatement(6);
        f.AddLoopStart(7, static_cast<int32_t>(CFNodeType::Do), Variant());
        f.LogXRef(2000000000);
        f.EndStatement(7);
        for (int32_t line = 100; line < 400; ++line) f.EndStatement(line);
        f.AddLoopEnd(400, static_cast<int32_t>(CFNodeType::Loop), kFalse);
        f.EndStatement(400);
        f.AddSelect(401);
        f.EndStatement(401);
        f.AddCase(402, false, Variant());
        f.EndStatement(402);
        f.AddCase(403, true, Variant());
        f.EndStatement(403);
        f.AddEndSelect(404);
        f.EndStatement(404);
        f.AddTry(405);
        f.AddCatch(406);
        f.AddEndTry(407);
        f.AddGoto(408, u"handler", true);
        f.EndStatement(408);
        f.AddExitSub(409);
        f.AddLineLabel(2000000000, u"Handler:");
        f.EndStatement(2000000000);
        f.AddReturn(2000000001);
        f.EndProcedure(2000000002);
    };
    CodeFlow built;
    build(built);
    built.EndBuilding();
    ASSERT_FALSE(built.IsPacked());
    CodeFlow filler;
    while (filler.NodeCount() < CodeFlow::kPackAboveNodes) filler.EndStatement(2);
    CodeFlow packed;
    build(packed);
    packed.EndBuilding();
    ASSERT_TRUE(packed.IsPacked());
    EXPECT_EQ(packed.NodeCount(), built.NodeCount());
    const std::vector<std::string> asBuilt = Describe(built);
    EXPECT_EQ(Describe(packed), asBuilt);
    EXPECT_FALSE(packed.IsPacked());
    // A kept condition text finds its node at the node's new place, as the review asks it.
    int conditions = 0;
    for (CFNode* node : packed.GetNodes()) {
        if (node->ConditionTextNr() == 0) continue;
        ++conditions;
        EXPECT_EQ(CFNodeLink::At(CFNodeExtras::Current->Texts[node->ConditionTextNr() - 1].NodeSlot), node);
    }
    EXPECT_EQ(conditions, 1);
    built.Finish();
    packed.Finish();
    const std::vector<std::string> finished = Describe(built);
    EXPECT_NE(finished, asBuilt) << "finishing ties the jumps and the GoSub's return";
    EXPECT_EQ(Describe(packed), finished);
}

// Phase 2 lets the graph of a body without statements go when the next graph begins; the others
// stay on their records for the review, which still reports on them.
TEST(CodeFlowAnalysis, EmptyBodiesLeaveTheirRecords) {
    RecordingProblemStore problems;
    AnalysisSetupOptions options;
    options.Problems = &problems;
    FreshAnalysis analysis(options);
    AnalysisState().AnalysisDepth = 1;
    UnattendedAnalysisHost host;
    ASSERT_EQ(
        Analysis1::StartAnalysis(
            FromUtf8(CODROVAN_SOURCE_ROOT "/passes/flow/tests/fixtures/Hollow/Hollow.vbp"), false, host),
        AnalysisStartResult::Completed);
    NoAnalysisProgress unwatched;
    ScopedRunProgress shown(unwatched);
    AnalysisAssembly::BeginPhase2();
    for (const int32_t fileNr : AnalysisState().Phase2Queue) AnalysisAssembly::AnalyzePhase2(fileNr, nullptr);
    auto kept = [](std::u16string_view name) {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].Name == name) return Procs()[nr].CodeFlow != nullptr;
        ADD_FAILURE() << ToUtf8(name);
        return false;
    };
    EXPECT_FALSE(kept(u"Main"));
    EXPECT_FALSE(kept(u"Reserved"));
    EXPECT_TRUE(kept(u"Spin"));
    EXPECT_TRUE(kept(u"Numbered"));
    ANALYSIS2::FinishAnalysis(nullptr, 0);
    std::vector<std::pair<int32_t, int32_t>> found;  // rule, line
    for (const auto& r : problems.records)
        if (r.kind == Rules::LoopRunsForever || r.kind == Rules::DeadLineLabelOrNumber ||
            r.kind == Rules::UnreachableCode)
            found.emplace_back(r.kind, r.lineNr);
    const std::vector<std::pair<int32_t, int32_t>> expected = {{Rules::LoopRunsForever, 16},
                                                               {Rules::DeadLineLabelOrNumber, 21}};
    EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace codrovan
