// Class metrics and object-oriented factors on classic classes built in the tables with the
// references and callee lists phase 2 leaves. Values worked out by hand.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "passes/metrics/ClassMetrics.h"
#include "passes/metrics/DesignFactors.h"
#include "passes/metrics/tests/MetricsReportTest.h"
#include "phase2/semantics/Scope.h"
#include "platform/Utf.h"

namespace codrovan {
namespace {

// Class A: variables x, y and the constant K; A1 [x] calls A2 and B1, A2 [x], A3 [y]
// Private. Class B: variable z, never used; B1 calls M1 of the standard module Helpers; B2.
class ClassMetricsTest : public MetricsReportsTest {
  protected:
    void SetUp() override {
        MetricsReportsTest::SetUp();
        const int32_t proj = tb.Project(u"Zoo", u"/src/Zoo.vbp");
        helpers = tb.Module(u"Helpers", tb.File(u"/src/Helpers.bas", FileKind::Module, proj));
        tb.Declarations(helpers);
        m1 = Method(helpers, u"M1", {});
        a = tb.Module(u"A", tb.File(u"/src/A.cls", FileKind::Class, proj));
        tb.Declarations(a);
        x = tb.Ident(a, u"x", u"P");
        y = tb.Ident(a, u"y", u"P");
        tb.Ident(a, u"K", u"P", u"Long", true, u"1");
        b = tb.Module(u"B", tb.File(u"/src/B.cls", FileKind::Class, proj));
        tb.Declarations(b);
        z = tb.Ident(b, u"z", u"B");
        b1 = Method(b, u"B1", {});
        Method(b, u"B2", {});
        a1 = Method(a, u"A1", {x});
        a2 = Method(a, u"A2", {x});
        Method(a, u"A3", {y}, u"P");
        tb.Ref(a1, ReferenceKind::Call, TargetKind::Proc, a2);
        tb.Ref(a1, ReferenceKind::Call, TargetKind::Proc, b1);
        Procs()[a1].Callees = {a2, b1};
        Procs()[b1].Callees = {m1};
        ProcModule::BuildCallerLists();
        tb.BuildLogModules();
        aLog = tb.LogOf(a);
        bLog = tb.LogOf(b);
    }
    int32_t Method(int32_t mod, std::u16string_view name, const std::vector<int32_t>& uses,
                   std::u16string_view modifiers = u"B") {
        const int32_t nr = tb.Proc(mod, name, {.modifiers = std::u16string(modifiers)});
        Procs()[nr].STMT = 1;
        for (int32_t v : uses) tb.Ref(nr, ReferenceKind::Read, TargetKind::Ident, v);
        return nr;
    }
    void RunAll() {
        ClassMetrics::CountModuleVariables();
        ClassMetrics::SumMetrics();
        ClassMetrics::CountClassHierarchy();
        ClassMetrics::CalcClassMetrics();
    }

    int32_t helpers = 0, a = 0, b = 0, aLog = 0, bLog = 0, m1 = 0, a1 = 0, a2 = 0, b1 = 0, x = 0, y = 0,
            z = 0;
};

TEST_F(ClassMetricsTest, ClassicClassesMeasured) {
    RunAll();
    const LogModuleRecord& ca = LogModules()[aLog];
    const LogModuleRecord& cb = LogModules()[bLog];
    // A classic class has no depth and inherits nothing.
    EXPECT_EQ(ca.InheritanceDepth, 0);
    EXPECT_EQ(ca.ChildCount, 0);
    EXPECT_EQ(ca.InheritedMethodCount + ca.InheritedVariableCount, 0);
    EXPECT_EQ(ca.MethodCount, 3);
    EXPECT_EQ(ca.NonPrivateMethodCount, 2);
    EXPECT_EQ(ca.VariableCount, 2);
    EXPECT_EQ(ca.ConstantCount, 1);
    EXPECT_EQ(cb.NonPrivateVariableCount, 1);
    // A1-A2 share x; A1-A3 and A2-A3 do not: P 2, Q 1.
    EXPECT_EQ(ca.LCOM1, 1);
    EXPECT_EQ(cb.LCOM1, 0);
    // A2 and B1 are called directly; M1 only through B1.
    EXPECT_EQ(ca.ResponseFirstStep, 4);
    EXPECT_EQ(ca.ResponseFull, 5);
    EXPECT_EQ(cb.ResponseFirstStep, 3);
    // A calls B: coupled both ways.
    EXPECT_EQ(ca.CoupledClassCount, 1);
    EXPECT_EQ(cb.CoupledClassCount, 1);
    EXPECT_EQ(ca.TotalComplexity, 1);
}

TEST_F(ClassMetricsTest, VariableUsersAndFactorsOfClassicClasses) {
    RunAll();
    DesignFactors factors;
    factors.CalcDesignFactors();
    EXPECT_EQ(Idents()[x].VARUSR, 1);
    EXPECT_EQ(Idents()[z].VARUSR, 0);
    ASSERT_TRUE(factors.DesignFactorsDone);
    // 5 methods, the 4 public ones visible from the one other class.
    EXPECT_DOUBLE_EQ(factors.MHF, 1 - 4.0 / 5);
    // 3 variables, z visible from A.
    EXPECT_DOUBLE_EQ(factors.AHF, 1 - 1.0 / 3);
    // Of the 4 visible methods only B1 is called from another class.
    EXPECT_DOUBLE_EQ(factors.OHEF, 1.0 / 4);
    EXPECT_DOUBLE_EQ(factors.CF, 1.0 / 2);
    factors.CountClasses();
    EXPECT_EQ(factors.CLS, 2);
    EXPECT_EQ(factors.ROOTS, 2);
    EXPECT_EQ(factors.LEAFS, 2);
    EXPECT_EQ(factors.maxDIT, 0);
    EXPECT_TRUE(factors.HasClasses);
}

// A second analysis of two classes without methods or variables computes no hiding factors:
// they must not keep the values of the first.
TEST_F(ClassMetricsTest, FactorsNotComputedAreZeroInTheNextAnalysis) {
    RunAll();
    DesignFactors factors;
    factors.CalcDesignFactors();
    ASSERT_GT(factors.MHF, 0);
    ASSERT_GT(factors.OHEF, 0);
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    MetricsTables second;
    const int32_t proj = second.Project(u"Bare", u"/src/Bare.vbp");
    for (const char16_t* name : {u"P", u"Q"}) {
        const int32_t mod = second.Module(
            name, second.File(std::u16string(u"/src/") + name + u".cls", FileKind::Class, proj));
        second.Declarations(mod);
    }
    second.BuildLogModules();
    RunAll();
    factors.CalcDesignFactors();
    EXPECT_TRUE(factors.DesignFactorsDone);
    EXPECT_EQ(factors.MHF, 0);
    EXPECT_EQ(factors.OHEF, 0);
    EXPECT_EQ(factors.AHF, 0);
    EXPECT_EQ(factors.AHEF, 0);
}

// Visibility is counted per project of the other classes; asking every pair of classes must give
// the same counts, with descendants (Protected), Friend access between two projects, a nested
// class and a Private class among them.
TEST_F(ClassMetricsTest, MemberVisibilityEqualsAskingEveryPair) {
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    MetricsTables tables;
    const int32_t app = tables.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t lib = tables.Project(u"Lib", u"/src/Lib.vbproj", {.version = VBVersionCode::VB2010});
    struct Spec {
        const char16_t* name;
        int32_t proj;
        ScopeLevel scope;
        int32_t parent;  // index into mods, -1 none
    };
    const Spec specs[] = {{u"Base", lib, ScopeLevel::Public, -1},    {u"Mid", lib, ScopeLevel::Friend, -1},
                          {u"Leaf", app, ScopeLevel::Public, -1},    {u"Other", app, ScopeLevel::Friend, -1},
                          {u"Hidden", app, ScopeLevel::Private, -1}, {u"Inner", lib, ScopeLevel::Public, 0},
                          {u"Third", app, ScopeLevel::Public, -1}};
    std::vector<int32_t> mods;
    for (const Spec& spec : specs) {
        const int32_t file = tables.File(std::u16string(u"/src/") + spec.name + u".vb", FileKind::CodeFile,
                                         spec.proj, VBVersionCode::VB2010);
        mods.push_back(tables.Module(spec.name, file,
                                     {.kind = ModuleKind::Class,
                                      .parent = spec.parent < 0 ? 0 : mods[static_cast<size_t>(spec.parent)],
                                      .declaredScope = spec.scope}));
    }
    tables.BuildLogModules();
    tables.Inherit(tables.LogOf(mods[1]), tables.LogOf(mods[0]));
    tables.Inherit(tables.LogOf(mods[2]), tables.LogOf(mods[1]));
    std::vector<char> isClass(static_cast<size_t>(LogModules().Count()) + 1, 0);
    for (int32_t m : mods) isClass[static_cast<size_t>(tables.LogOf(m))] = 1;
    const auto counts = DesignFactors::CountMemberVisibility(isClass);
    int32_t seen = 0;
    for (int32_t m : mods) {
        const int32_t c = tables.LogOf(m);
        for (int32_t k = 1; k <= 5; ++k) {
            int32_t expected = 0;
            for (int32_t d = 1; d <= LogModules().Count(); ++d) {
                if (d == c || !isClass[static_cast<size_t>(d)]) continue;
                const int32_t p = LogModules()[d].MainVBModule;
                expected += Scope::IsModuleAccessible(c, p, 0) &&
                            Scope::IsAccessibleFrom(m, p, static_cast<ScopeLevel>(k));
            }
            EXPECT_EQ(counts[static_cast<size_t>(m)][static_cast<size_t>(k)], expected)
                << ToUtf8(VBModules()[m].Name) << " scope " << k;
            seen += expected;
        }
    }
    EXPECT_GT(seen, 0);
}

// A framework base read from an assembly: the project's class that inherits it counts the base's
// public methods, whatever library classes inherit it beside; those library classes are no
// metric items, and their inherited counts are not worked out.
TEST_F(ClassMetricsTest, InheritedMethodsOfALibraryBaseCountInTheProjectsClass) {
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    MetricsTables tables;
    const int32_t app = tables.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2010});
    auto module = [&](const char16_t* name, bool library) {
        const int32_t file = tables.File(std::u16string(u"/src/") + name + u".vb", FileKind::CodeFile, app,
                                         VBVersionCode::VB2010);
        const int32_t nr = tables.Module(name, file, {.kind = ModuleKind::Class});
        VBModules()[nr].IsLibrary = library;
        return nr;
    };
    const int32_t control = module(u"Control", true);
    const int32_t button = module(u"Button", true);
    const int32_t form = module(u"Form1", false);
    tables.Declarations(control);
    for (const char16_t* name : {u"Show", u"Hide", u"Focus"}) tables.Proc(control, name, {.modifiers = u"B"});
    tables.Proc(control, u"Paint", {.modifiers = u"P"});
    tables.BuildLogModules();
    for (const int32_t derived : {button, form}) tables.Inherit(tables.LogOf(derived), tables.LogOf(control));
    ASSERT_EQ(LogModules()[tables.LogOf(button)].SourceState, 0);
    ASSERT_EQ(LogModules()[tables.LogOf(form)].SourceState, 2);
    RunAll();
    EXPECT_EQ(LogModules()[tables.LogOf(form)].InheritedMethodCount, 3);
    EXPECT_EQ(LogModules()[tables.LogOf(button)].InheritedMethodCount, 0);
    EXPECT_FALSE(ClassMetrics::IsClass(tables.LogOf(button)));
    EXPECT_TRUE(ClassMetrics::IsClass(tables.LogOf(form)));
}

// Breadth first from the class's own procedures over the callee lists, counting what is reached
// without event declarations: the plain reading of RFC and RFC' that the condensed count must give.
std::pair<int32_t, int32_t> ResponseByWalk(int32_t logModuleNr) {
    auto isEventDeclaration = [](int32_t p) {
        return Procs()[p].IsEvent || Procs()[p].CustomEventPart == CustomEventPart::CustomEvent;
    };
    auto isNode = [](int32_t p) { return Procs().IsValid(p) && !Procs()[p].IsDeclarations; };
    std::vector<char> seen(static_cast<size_t>(Procs().Count()) + 1, 0);
    std::vector<int32_t> list;
    for (int32_t p : LogModules()[logModuleNr].ProcList)
        if (isNode(p) && Procs()[p].LogModuleNr == logModuleNr && !isEventDeclaration(p) &&
            !seen[static_cast<size_t>(p)]++)
            list.push_back(p);
    const size_t own = list.size();
    size_t firstStep = own;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i == own) firstStep = list.size();
        for (int32_t c : Procs()[list[i]].Callees)
            if (isNode(c) && !seen[static_cast<size_t>(c)]++) list.push_back(c);
    }
    int32_t first = 0, all = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (isEventDeclaration(list[i])) continue;
        ++all;
        first += i < firstStep;
    }
    return {first, all};
}

// Random call graphs with cycles, shared callees, calls into a standard module, events and
// declarations sections among the callees; the reach sets built whole and in bands of 64
// procedures.
TEST_F(ClassMetricsTest, ResponseEqualsAWalkOnRandomCallGraphs) {
    std::mt19937 random(63);
    for (int round = 0; round < 60; ++round) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        MetricsTables tables;
        const int32_t proj = tables.Project(u"Web", u"/src/Web.vbp");
        std::vector<int32_t> mods, procs;
        const int classCount = 2 + static_cast<int>(random() % 10);
        for (int c = 0; c <= classCount; ++c) {
            const std::u16string name = u"K" + MetricsTables::Digits(c);
            const bool isModule = c == classCount;
            const int32_t mod =
                tables.Module(name, tables.File(u"/src/" + name + (isModule ? u".bas" : u".cls"),
                                                isModule ? FileKind::Module : FileKind::Class, proj));
            mods.push_back(mod);
            procs.push_back(tables.Declarations(mod));
            const int methods = 1 + static_cast<int>(random() % 12);
            for (int m = 0; m < methods; ++m)
                procs.push_back(
                    tables.Proc(mod, u"P" + MetricsTables::Digits(m), {.isEvent = random() % 7 == 0}));
        }
        for (int32_t p : procs) {
            if (Procs()[p].IsDeclarations) continue;
            const auto calls = random() % 4;
            for (uint32_t k = 0; k < calls; ++k) {
                const int32_t callee = procs[random() % procs.size()];
                auto& callees = Procs()[p].Callees;
                if (std::find(callees.begin(), callees.end(), callee) == callees.end())
                    callees.push_back(callee);
            }
        }
        ProcModule::BuildCallerLists();
        tables.BuildLogModules();
        ClassMetrics::CalcClassMetrics();
        for (size_t workWords : {size_t{1} << 22, size_t{1}}) {
            ClassMetrics::CalcResponseFull(workWords);
            for (size_t c = 0; c < mods.size(); ++c) {
                const int32_t log = tables.LogOf(mods[c]);
                if (!ClassMetrics::IsClass(log)) continue;
                const auto [first, all] = ResponseByWalk(log);
                EXPECT_EQ(LogModules()[log].ResponseFirstStep, first) << "round " << round;
                EXPECT_EQ(LogModules()[log].ResponseFull, all) << "round " << round << " bound " << workWords;
            }
        }
    }
}

// A Custom Event with its three parts adds two events: its declaration, which phase 1 keeps in
// the entry of the first part, and its RaiseEvent part; a plain event one more.
TEST_F(ClassMetricsTest, CustomEventCountsTwice) {
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    MetricsTables tables;
    const int32_t proj = tables.Project(u"Net", u"/src/Net.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tables.File(u"/src/Keeper.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t keeper = tables.Module(u"Keeper", file, {.kind = ModuleKind::Class});
    for (CustomEventPart part :
         {CustomEventPart::AddHandler, CustomEventPart::RemoveHandler, CustomEventPart::RaiseEvent})
        Procs()[tables.Proc(keeper, u"Fed")].CustomEventPart = part;
    tables.Proc(keeper, u"Tired", {.isEvent = true});
    tables.BuildLogModules();
    ClassMetrics::SumMetrics();
    EXPECT_EQ(LogModules()[tables.LogOf(keeper)].EventCount, 3);
}

}  // namespace
}  // namespace codrovan
