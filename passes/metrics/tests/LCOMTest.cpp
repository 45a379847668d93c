// Class cohesion: LCOM2, LCOM3 and LCOM4, TCC and LCC with and without inherited members, the
// cohesion graph of a class and the report of the non-cohesive classes, on classes built in the
// tables with their references and callee lists as phase 2 leaves them. Values worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "passes/metrics/LCOM.h"
#include "passes/metrics/tests/MetricsReportTest.h"
#include "phase1/AnalysisState.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan {
namespace {

// The class Order: variables a, b and c, a standard module's variable g and these procedures
// (uses in brackets):
//   M1 [a b], M2 [b], M3 [c g], M4 [] calls M5, M5 [], M6 [a c]      Public
//   P [] Private;  I [b] Private, implements an interface member;  E [a] Public, empty
//   Class_Initialize [a], a constructor
// Visible methods M1..M6, I: shared variables join M1-M2, M1-M6, M3-M6, M1-I, M2-I; one
// component of five, M4 and M5 alone. Adding P and the call M4 -> M5: three components.
class LCOMTest : public MetricsReportsTest {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    void SetUp() override {
        MetricsReportsTest::SetUp();
        proj = tb.Project(u"Shop", u"/src/Shop.vbp");
        const int32_t helpersFile = tb.File(u"/src/Helpers.bas", FileKind::Module, proj);
        helpers = tb.Module(u"Helpers", helpersFile);
        tb.Declarations(helpers);
        g = tb.Ident(helpers, u"g", u"B");
        const int32_t orderFile = tb.File(u"/src/Order.cls", FileKind::Class, proj);
        order = tb.Module(u"Order", orderFile);
        tb.Declarations(order);
        a = tb.Ident(order, u"a");
        b = tb.Ident(order, u"b");
        c = tb.Ident(order, u"c");
        tb.Ident(order, u"Rate", u"D", u"Double", true, u"2");
        m1 = Method(order, u"M1", {a, b, a});
        m2 = Method(order, u"M2", {b});
        m3 = Method(order, u"M3", {c, g});
        m4 = Method(order, u"M4", {});
        m5 = Method(order, u"M5", {});
        m6 = Method(order, u"M6", {a, c});
        priv = Method(order, u"P", {}, u"P");
        impl = Method(order, u"I", {b}, u"P");
        Procs()[impl].IsImplementation = true;
        empty = Method(order, u"E", {a});
        Procs()[empty].STMT = 0;
        ctor = Method(order, u"Class_Initialize", {a}, u"P");
        Procs()[ctor].Role = ProcRole::Constructor;
        Procs()[m4].Callees = {m5};
        ProcModule::BuildCallerLists();
        tb.BuildLogModules();
        orderLog = tb.LogOf(order);
    }
    // A non-empty procedure with its references to module variables, in order.
    int32_t Method(int32_t mod, std::u16string_view name, const std::vector<int32_t>& uses,
                   std::u16string_view modifiers = u"B") {
        const int32_t nr = tb.Proc(mod, name, {.modifiers = std::u16string(modifiers)});
        Procs()[nr].STMT = 1;
        for (int32_t v : uses) tb.Ref(nr, ReferenceKind::Read, TargetKind::Ident, v);
        return nr;
    }
    static std::vector<int32_t> Sorted(const SetOfLong* set) {
        return set ? set->GetSortedList() : std::vector<int32_t>{};
    }
    // A class of many copies of the same sixteen methods over eight variables (a partial class
    // spread over many files), each method using two of them; its methods in order.
    std::vector<int32_t> CopiesOfOneSet(int32_t copies) {
        const int32_t file = tb.File(u"/src/Big" + IDText(copies) + u".cls", FileKind::Class, proj);
        const int32_t big = tb.Module(u"Big" + IDText(copies), file);
        tb.Declarations(big);
        std::vector<int32_t> vars;
        for (int32_t v = 0; v < 8; ++v) vars.push_back(tb.Ident(big, u"v" + IDText(v)));
        std::vector<int32_t> methods;
        for (int32_t k = 0; k < copies; ++k)
            for (size_t m = 0; m < 16; ++m)
                methods.push_back(Method(big, u"W" + IDText(k) + u"_" + IDText(static_cast<int32_t>(m)),
                                         {vars[m % 8], vars[(m + 1) % 8]}));
        tb.BuildLogModules();
        return methods;
    }
    // The steps of the parts of every class's method graph.
    static int64_t ConnectivitySteps() {
        LCOM lcom;
        lcom.Calc_TCC_LCC();
        return lcom.PartSteps();
    }

    int32_t proj = 0, helpers = 0, order = 0, orderLog = 0;
    int32_t g = 0, a = 0, b = 0, c = 0;
    int32_t m1 = 0, m2 = 0, m3 = 0, m4 = 0, m5 = 0, m6 = 0, priv = 0, impl = 0, empty = 0, ctor = 0;
};

TEST_F(LCOMTest, VariableSetsHoldTheClassVariablesOnly) {
    LCOM lcom;
    lcom.Initialize(0);
    EXPECT_EQ(Sorted(lcom.VarsUsed(m1)), (std::vector<int32_t>{a, b}));
    // The standard module's variable never enters a set.
    EXPECT_EQ(Sorted(lcom.VarsUsed(m3)), (std::vector<int32_t>{c}));
    EXPECT_EQ(Sorted(lcom.VarsUsed(m4)), std::vector<int32_t>{});
}

TEST_F(LCOMTest, LackOfCohesionFromMethodAndVariableCounts) {
    // S = 2 + 1 + 1 + 2 + 1 over the methods M1, M2, M3, M6, I (E is a method too: + 1; the
    // constructor is none) = 8.
    const struct {
        int32_t vars, methods;
        double lcom2, lcom3;
    } rows[] = {
        {0, 9, 0, 0},
        {3, 0, 0, 0},
        {3, 1, 1 - 8.0 / 3, 0},
        {3, 9, 1 - 8.0 / 27, (9 - 8.0 / 3) / 8},
    };
    for (const auto& row : rows) {
        LogModules()[orderLog].VariableCount = row.vars;
        LogModules()[orderLog].MethodCount = row.methods;
        LCOM().CalcLCOM234();
        EXPECT_DOUBLE_EQ(LogModules()[orderLog].LCOM2, row.lcom2) << row.vars << " " << row.methods;
        EXPECT_DOUBLE_EQ(LogModules()[orderLog].LCOM3, row.lcom3) << row.vars << " " << row.methods;
        EXPECT_EQ(LogModules()[orderLog].LCOM4, 3);
    }
}

TEST_F(LCOMTest, ConnectivityCountsVisibleMethodsOnly) {
    LCOM().Calc_TCC_LCC();
    // Seven visible methods: 21 pairs, 5 of them share a variable, 10 lie in one component.
    const LogModuleRecord& record = LogModules()[orderLog];
    EXPECT_DOUBLE_EQ(record.TCCl, 5.0 / 21);
    EXPECT_DOUBLE_EQ(record.LCCl, 10.0 / 21);
    EXPECT_DOUBLE_EQ(record.TCCi, 5.0 / 21);
    EXPECT_DOUBLE_EQ(record.LCCi, 10.0 / 21);
}

TEST_F(LCOMTest, SmallClassesAndInheritedVariables) {
    // Basket: one public method and a private one; Shelf: no methods at all.
    const int32_t basketFile = tb.File(u"/src/Basket.cls", FileKind::Class, proj);
    const int32_t basket = tb.Module(u"Basket", basketFile);
    tb.Declarations(basket);
    const int32_t items = tb.Ident(basket, u"items");
    Method(basket, u"Add", {items});
    Method(basket, u"Count", {items}, u"P");
    const int32_t shelfFile = tb.File(u"/src/Shelf.cls", FileKind::Class, proj);
    const int32_t shelf = tb.Module(u"Shelf", shelfFile);
    tb.Declarations(shelf);
    tb.Ident(shelf, u"width");
    tb.BuildLogModules();
    LCOM lcom;
    lcom.Calc_TCC_LCC();
    lcom.CalcLCOM234();
    for (int32_t log : {tb.LogOf(basket), tb.LogOf(shelf)}) {
        EXPECT_EQ(LogModules()[log].TCCl, 1);
        EXPECT_EQ(LogModules()[log].LCCi, 1);
    }
    EXPECT_EQ(LogModules()[tb.LogOf(basket)].LCOM4, 1);
    EXPECT_EQ(LogModules()[tb.LogOf(shelf)].LCOM4, 0);
}

TEST_F(LCOMTest, InheritedVariablesCountWithInheritedMembersOnly) {
    // Ledger inherits the protected total of Account; its two methods use nothing else.
    const int32_t file = tb.File(u"/src/Accounts.vb", FileKind::CodeFile, proj, VBVersionCode::VB2005);
    const int32_t account = tb.Module(u"Account", file, {.kind = ModuleKind::Class});
    const int32_t total = tb.Ident(account, u"total", u"X");
    const int32_t ledger = tb.Module(u"Ledger", file, {.kind = ModuleKind::Class, .inherits = u"Account"});
    Method(ledger, u"Post", {total});
    Method(ledger, u"Reverse", {total});
    tb.BuildLogModules();
    const int32_t ledgerLog = tb.LogOf(ledger);
    tb.Inherit(ledgerLog, tb.LogOf(account));
    LCOM().Calc_TCC_LCC();
    const LogModuleRecord& record = LogModules()[ledgerLog];
    EXPECT_EQ(record.TCCl, 0);
    EXPECT_EQ(record.LCCl, 0);
    EXPECT_EQ(record.TCCi, 1);
    EXPECT_EQ(record.LCCi, 1);
}

TEST_F(LCOMTest, CohesionGraphOfAClass) {
    LCOM lcom;
    lcom.Initialize(0);
    clsDepGraph graph = lcom.GetCohesionGraph(orderLog, 14);
    const int32_t procCount = Procs().Count();
    // Eight methods (the empty one and the constructor are none), three variables.
    ASSERT_EQ(graph.Nodes.Count(), 11);
    for (int32_t v : {a, b, c}) {
        const NodeRef node = graph.GetNodeByID(procCount + v);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->Style, 14);
        EXPECT_EQ(node->Name, IdentMod::GetNameWithBounds(v));
        EXPECT_TRUE(graph.Nodes.Exists(u"Proc" + IDText(procCount + v)));
    }
    EXPECT_EQ(graph.GetNodeByID(g + procCount), nullptr);
    // M1-a, M1-b, M2-b, M3-c, M6-a, M6-c, I-b and the call M4 -> M5; M1's second use of a adds
    // no edge.
    EXPECT_EQ(graph.CountEdges(), 8);
    EXPECT_EQ(graph.GetNodeByID(m1)->Cluster, graph.GetNodeByID(procCount + c)->Cluster);
    EXPECT_EQ(graph.GetNodeByID(m4)->Cluster, graph.GetNodeByID(m5)->Cluster);
    EXPECT_NE(graph.GetNodeByID(m4)->Cluster, graph.GetNodeByID(m1)->Cluster);
    EXPECT_NE(graph.GetNodeByID(priv)->Cluster, graph.GetNodeByID(m4)->Cluster);
    for (int32_t p : {empty, ctor}) EXPECT_EQ(graph.GetNodeByID(p), nullptr);
}

TEST_F(LCOMTest, ReportListsClassesBeforeForms) {
    // A VB.NET form ahead of Order in the tables: two unrelated handlers.
    const int32_t formFile = tb.File(u"/src/MainForm.vb", FileKind::CodeFile, proj, VBVersionCode::VB2005);
    const int32_t form = tb.Module(u"MainForm", formFile,
                                   {.kind = ModuleKind::Class, .inherits = u"System.Windows.Forms.Form"});
    const int32_t x = tb.Ident(form, u"x"), y = tb.Ident(form, u"y");
    Method(form, u"Button1_Click", {x});
    Method(form, u"Button2_Click", {y});
    // A class after the form in the tables still comes before it.
    const int32_t crateFile = tb.File(u"/src/Crate.cls", FileKind::Class, proj);
    const int32_t crate = tb.Module(u"Crate", crateFile);
    tb.Declarations(crate);
    const int32_t w = tb.Ident(crate, u"w"), h = tb.Ident(crate, u"h");
    Method(crate, u"Widen", {w});
    Method(crate, u"Heighten", {h});
    tb.BuildLogModules();
    Procs()[m2].Dead = 3;
    Idents()[c].LivenessState = 3;
    AnalysisState().AnalysisPhase = 2;
    LCOM().ReportNonCohesiveClasses();
    AnalysisState().AnalysisPhase = 0;
    EXPECT_EQ(Recorded(), Golden("NonCohesiveClasses.txt"));
}

TEST_F(LCOMTest, ConnectivityOfCopiesGrowsWithTheMethodsNotTheirPairs) {
    const int64_t before = ConnectivitySteps();
    const std::vector<int32_t> small = CopiesOfOneSet(25);
    const int64_t withSmall = ConnectivitySteps();
    const std::vector<int32_t> large = CopiesOfOneSet(100);
    const int64_t withLarge = ConnectivitySteps();
    LCOM lcom;
    lcom.Initialize(0);
    std::vector<int64_t> sharingPairs;
    for (const std::vector<int32_t>* methods : {&small, &large}) {
        int64_t sharing = 0;
        for (size_t i = 0; i < methods->size(); ++i)
            for (size_t j = i + 1; j < methods->size(); ++j)
                if (!lcom.VarsUsed((*methods)[i])->IsDisjoint(*lcom.VarsUsed((*methods)[j]))) ++sharing;
        sharingPairs.push_back(sharing);
        const double n = static_cast<double>(methods->size());
        const LogModuleRecord& record = LogModules()[Procs()[methods->front()].LogModuleNr];
        EXPECT_DOUBLE_EQ(record.TCCl, static_cast<double>(sharing) / (n * (n - 1) / 2));
        EXPECT_DOUBLE_EQ(record.TCCi, record.TCCl);
        // The eight variables join every method into one part.
        EXPECT_DOUBLE_EQ(record.LCCl, 1);
    }
    // Four times the methods share sixteen times the pairs, but their parts take about four
    // times the steps.
    EXPECT_GT(sharingPairs[1], 15 * sharingPairs[0]);
    EXPECT_LE((withLarge - withSmall) * 2, (withSmall - before) * 9);
}

}  // namespace
}  // namespace codrovan
