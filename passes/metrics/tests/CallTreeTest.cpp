// Cyclic recursion over the callee lists and the call-tree metrics DCALLT, SCALLT and LLOCt, on
// call graphs built in the tables as phase 2 leaves them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "passes/metrics/MetricsCallTree.h"
#include "passes/metrics/RecursionAnalyzer.h"
#include "passes/metrics/values/tests/MetricsTables.h"
#include "platform/UserYield.h"

namespace codrovan {
namespace {

using testing::MetricsTables;

class CallGraphTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const int32_t proj = tb.Project(u"Calls", u"/src/Calls.vbp");
        file = tb.File(u"/src/Calls.bas", FileKind::Module, proj);
        mod = tb.Module(u"Calls", file);
        tb.Declarations(mod);
    }
    // A procedure of the module with its logical lines.
    int32_t Proc(std::u16string_view name, int32_t lloc = 1, std::u16string_view declText = u"") {
        const int32_t nr = tb.Proc(mod, name, {.declText = std::u16string(declText)});
        tb.Counts(nr, lloc);
        return nr;
    }
    // Procedures P1..Pn.
    std::vector<int32_t> Procs(int32_t n) {
        std::vector<int32_t> nrs;
        for (int32_t i = 1; i <= n; ++i) nrs.push_back(Proc(u"P" + MetricsTables::Digits(i)));
        return nrs;
    }
    // Every call at once, then the caller lists once (building them per call is quadratic).
    void Calls(const std::vector<std::pair<int32_t, std::vector<int32_t>>>& calls) {
        for (const auto& [caller, callees] : calls) codrovan::Procs()[caller].Callees = callees;
        ProcModule::BuildCallerLists();
    }
    struct Events {
        std::vector<std::pair<int32_t, std::u16string>> raised;
    };
    Events Trigger(RecursionAnalyzer& analyzer) {
        Events events;
        analyzer.Recursion = [&](int32_t nr, const std::u16string& list) {
            events.raised.emplace_back(nr, list);
        };
        analyzer.Trigger();
        return events;
    }
    static std::vector<int32_t> Values(int32_t p) {
        const ProcRecord& proc = codrovan::Procs()[p];
        return {proc.DCALLT, proc.SCALLT, proc.LLOCt};
    }

    MetricsTables tb;
    int32_t file = 0, mod = 0;
};

TEST_F(CallGraphTest, CyclesAreGroupsOfTwoOrMoreProcedures) {
    const int32_t a = Proc(u"Alpha"), b = Proc(u"Bravo"), self = Proc(u"Again"), lone = Proc(u"Lone");
    const int32_t start = Proc(u"Start"), leaf = Proc(u"Leaf");
    Calls({{start, {a, self, lone}}, {a, {b, leaf}}, {b, {a}}, {self, {self}}});
    RecursionAnalyzer analyzer;
    analyzer.Init();
    ASSERT_EQ(analyzer.StronglyConnected().Nodes.Count(), 1);
    const NodeRef& group = analyzer.StronglyConnected().Nodes.Item(1);
    ASSERT_EQ(group->ContainedNodes.Count(), 2);
    // Both members have two links inside the cycle and names of one length: the first stays.
    const int32_t first = group->ContainedNodes.Item(1)->ID, second = group->ContainedNodes.Item(2)->ID;
    EXPECT_EQ(analyzer.GetCentralProc(group->ID)->ID, first);
    const std::u16string expected = codrovan::Procs()[first].Name + u", " + codrovan::Procs()[second].Name;
    EXPECT_EQ(Trigger(analyzer).raised, (std::vector<std::pair<int32_t, std::u16string>>{{first, expected}}));
    EXPECT_EQ(group->ContainedNodes.Item(1)->Caption, u"Calls." + codrovan::Procs()[first].Name);
    for (int32_t p : {a, b}) EXPECT_EQ(analyzer.ComponentOf(p), group->ID);
    // Without callers, without callees, or calling only itself: never part of a cycle.
    for (int32_t p : {self, lone, start, leaf}) EXPECT_EQ(analyzer.ComponentOf(p), 0) << p;

    clsDepGraph graph = analyzer.GetRecursionGraph(group->ID);
    ASSERT_EQ(graph.Nodes.Count(), 2);
    EXPECT_EQ(graph.CountEdges(), 2);
    EXPECT_NE(graph.GetNodeByID(a), nullptr);
    EXPECT_NE(graph.GetNodeByID(b), nullptr);
    EXPECT_EQ(graph.GetNodeByID(leaf), nullptr);
}

TEST_F(CallGraphTest, TheShorterQualifiedNameIsTheCentralProcedure) {
    const int32_t a = Proc(u"A", 1, u"(ByVal n As Long)"), b = Proc(u"B", 1, u"(n)"), c = Proc(u"C");
    Calls({{a, {b}}, {b, {a}}, {c, {a}}});
    RecursionAnalyzer analyzer;
    analyzer.Init();
    const Events events = Trigger(analyzer);
    ASSERT_EQ(events.raised.size(), 1U);
    EXPECT_EQ(events.raised[0].first, b);
}

TEST_F(CallGraphTest, NoCycleRaisesNothing) {
    const std::vector<int32_t> p = Procs(4);
    Calls({{p[0], {p[1], p[2]}}, {p[1], {p[3]}}, {p[2], {p[3]}}, {p[3], {p[3]}}});
    RecursionAnalyzer analyzer;
    analyzer.Init();
    EXPECT_EQ(analyzer.StronglyConnected().Nodes.Count(), 0);
    EXPECT_TRUE(Trigger(analyzer).raised.empty());
}

TEST_F(CallGraphTest, CallTreeValuesOfChainDiamondCycleAndSelfCall) {
    const int32_t lone = Proc(u"Lone", 4);
    const int32_t a = Proc(u"A", 2), b = Proc(u"B", 3), c = Proc(u"C", 5);  // chain
    const int32_t top = Proc(u"Top", 1), left = Proc(u"Left", 2), right = Proc(u"Right", 4),
                  d = Proc(u"D", 8);
    const int32_t x = Proc(u"X", 1), y = Proc(u"Y", 2);  // X <-> Y
    const int32_t self = Proc(u"Self", 6);
    // A procedure of a type library: counted when reached, never a start.
    const int32_t tlb = tb.File(u"/src/Parts.tlb", FileKind::BinaryFile, Files()[file].ProjNr);
    Files()[tlb].CodeParsed = false;
    const int32_t libMod = tb.Module(u"Part", tlb);
    const int32_t libProc = tb.Proc(libMod, u"Weigh"), libCallee = tb.Proc(libMod, u"Measure");
    const int32_t libUnreached = tb.Proc(libMod, u"Balance");
    tb.Counts(libCallee, 7);
    const int32_t user = Proc(u"User", 1);
    Calls({{a, {b}},
           {b, {c}},
           {top, {left, right}},
           {left, {d}},
           {right, {d}},
           {x, {y}},
           {y, {x}},
           {self, {self}},
           {libProc, {libCallee}},
           {libUnreached, {libCallee}},
           {user, {libProc}}});
    MetricsCallTree tree;
    EXPECT_TRUE(tree.Calc());
    const struct {
        int32_t proc;
        std::vector<int32_t> values;
    } rows[] = {
        {lone, {0, 0, 4}},    {a, {2, 2, 10}},        {b, {1, 1, 8}},
        {c, {0, 0, 5}},       {top, {2, 3, 15}},      {left, {1, 1, 10}},
        {right, {1, 1, 12}},  {d, {0, 0, 8}},         {x, {1, 1, 3}},
        {y, {1, 1, 3}},       {self, {0, 0, 6}},      {user, {2, 2, 8}},
        {libProc, {1, 1, 7}}, {libCallee, {0, 0, 7}}, {libUnreached, {0, 0, 0}},
    };
    for (const auto& row : rows) EXPECT_EQ(Values(row.proc), row.values) << row.proc;
}

TEST_F(CallGraphTest, TheDeadlineEndsTheSizePassAndKeepsTheDepths) {
    const std::vector<int32_t> p = Procs(4);
    Calls({{p[0], {p[1]}}, {p[2], {p[3]}}});
    // The clock jumps past the deadline once the first size search stored its values.
    MetricsCallTree tree([&] { return codrovan::Procs()[p[0]].LLOCt != 0 ? 31.0 : 0.0; });
    EXPECT_FALSE(tree.Calc());
    EXPECT_EQ(Values(p[0]), (std::vector<int32_t>{1, 1, 2}));
    EXPECT_EQ(Values(p[2]), (std::vector<int32_t>{1, 0, 0}));
    EXPECT_EQ(Values(p[3]), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(CallGraphTest, AStopRequestEndsTheDepthPass) {
    const std::vector<int32_t> p = Procs(3);
    Calls({{p[0], {p[1]}}, {p[1], {p[2]}}});
    ScopedYieldHook stop([] { return true; });
    MetricsCallTree tree;
    EXPECT_FALSE(tree.Calc());
    for (int32_t n : p) EXPECT_EQ(codrovan::Procs()[n].LLOCt, 0);
}

// A ring of 60 procedures with chords: more than 50 members cap the depth search inside it at
// three calls, and every member reaches the 59 others.
TEST_F(CallGraphTest, ALargeCycleCapsTheDepthSearch) {
    const std::vector<int32_t> p = Procs(60);
    std::vector<std::pair<int32_t, std::vector<int32_t>>> calls;
    for (size_t i = 0; i < p.size(); ++i) calls.push_back({p[i], {p[(i + 1) % 60], p[(i + 7) % 60]}});
    Calls(calls);
    MetricsCallTree tree;
    EXPECT_TRUE(tree.Calc());
    // Three calls deep inside the ring, then one more that is not followed.
    for (int32_t n : p) EXPECT_EQ(Values(n), (std::vector<int32_t>{4, 59, 60}));
    EXPECT_LE(tree.Steps(), 60 * 60 * 64);
}

// On random call graphs, with and without cycles, every procedure gets the number and lines of
// the distinct procedures it reaches; without cycles its depth is the longest chain of calls.
TEST_F(CallGraphTest, RandomGraphsAgreeWithAPlainWalk) {
    constexpr int32_t kCount = 40;
    const std::vector<int32_t> p = Procs(kCount);
    std::mt19937 random(62);
    for (int32_t round = 0; round < 60; ++round) {
        const bool acyclic = round % 2 == 0;
        // Procedures in a random table order; without cycles calls go to later ranks only.
        std::vector<int32_t> rank(kCount);
        for (int32_t i = 0; i < kCount; ++i) rank[static_cast<size_t>(i)] = i;
        std::shuffle(rank.begin(), rank.end(), random);
        std::vector<std::pair<int32_t, std::vector<int32_t>>> calls;
        for (int32_t i = 0; i < kCount; ++i) {
            codrovan::Procs()[p[static_cast<size_t>(i)]].DCALLT =
                codrovan::Procs()[p[static_cast<size_t>(i)]].SCALLT = 0;
            codrovan::Procs()[p[static_cast<size_t>(i)]].LLOCt = 0;
            tb.Counts(p[static_cast<size_t>(i)], 1 + static_cast<int32_t>(random() % 5));
            std::vector<int32_t> callees;
            const int32_t fanOut = static_cast<int32_t>(random() % (round % 4 < 2 ? 2 : 4));
            for (int32_t k = 0; k < fanOut; ++k) {
                const int32_t j = static_cast<int32_t>(random() % kCount);
                if (acyclic && rank[static_cast<size_t>(j)] <= rank[static_cast<size_t>(i)]) continue;
                if (std::find(callees.begin(), callees.end(), p[static_cast<size_t>(j)]) == callees.end())
                    callees.push_back(p[static_cast<size_t>(j)]);
            }
            calls.emplace_back(p[static_cast<size_t>(i)], std::move(callees));
        }
        Calls(calls);
        MetricsCallTree tree;
        ASSERT_TRUE(tree.Calc());
        std::function<int32_t(int32_t)> longest = [&](int32_t n) {
            int32_t depth = 0;
            for (int32_t q : codrovan::Procs()[n].Callees) depth = std::max(depth, longest(q) + 1);
            return depth;
        };
        for (int32_t n : p) {
            std::vector<char> seen(static_cast<size_t>(codrovan::Procs().Count()) + 1, 0);
            std::vector<int32_t> work{n};
            seen[static_cast<size_t>(n)] = 1;
            int32_t reached = 0, lines = codrovan::Procs()[n].LLOC;
            while (!work.empty()) {
                const int32_t m = work.back();
                work.pop_back();
                for (int32_t q : codrovan::Procs()[m].Callees) {
                    if (seen[static_cast<size_t>(q)]) continue;
                    seen[static_cast<size_t>(q)] = 1;
                    ++reached;
                    lines += codrovan::Procs()[q].LLOC;
                    work.push_back(q);
                }
            }
            EXPECT_EQ(codrovan::Procs()[n].SCALLT, reached) << round << " " << n;
            EXPECT_EQ(codrovan::Procs()[n].LLOCt, lines) << round << " " << n;
            if (acyclic) {
                EXPECT_EQ(codrovan::Procs()[n].DCALLT, longest(n)) << round << " " << n;
            }
        }
    }
}

// A chain as long as the table needs no deep native stack; in table order it is one search of
// each kind.
TEST_F(CallGraphTest, AChainAsLongAsTheTable) {
    constexpr int32_t kCount = 100000;
    const std::vector<int32_t> p = Procs(kCount);
    std::vector<std::pair<int32_t, std::vector<int32_t>>> calls;
    for (int32_t i = 0; i + 1 < kCount; ++i)
        calls.push_back({p[static_cast<size_t>(i)], {p[static_cast<size_t>(i) + 1]}});
    Calls(calls);
    MetricsCallTree forward;
    EXPECT_TRUE(forward.Calc());
    EXPECT_EQ(Values(p[0]), (std::vector<int32_t>{kCount - 1, kCount - 1, kCount}));
    EXPECT_LE(forward.Steps(), 6LL * kCount);
}

// In reverse table order each procedure starts a search of its own, which takes the values of
// the finished chain below it instead of walking it again.
TEST_F(CallGraphTest, AChainInReverseTableOrderIsWalkedOnce) {
    constexpr int32_t kCount = 100000;
    const std::vector<int32_t> p = Procs(kCount);
    std::vector<std::pair<int32_t, std::vector<int32_t>>> calls;
    for (int32_t i = 1; i < kCount; ++i)
        calls.push_back({p[static_cast<size_t>(i)], {p[static_cast<size_t>(i) - 1]}});
    Calls(calls);
    MetricsCallTree reverse;
    EXPECT_TRUE(reverse.Calc());
    EXPECT_EQ(Values(p.back()), (std::vector<int32_t>{kCount - 1, kCount - 1, kCount}));
    EXPECT_LE(reverse.Steps(), 6LL * kCount);
}

}  // namespace
}  // namespace codrovan
