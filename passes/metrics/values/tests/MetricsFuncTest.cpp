// The classic metrics over tables filled as phase 2 and the reference passes leave them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "passes/metrics/values/MetricsFunc.h"
#include "passes/metrics/values/tests/MetricsTables.h"

namespace codrovan {
namespace {

using testing::MetricsTables;

// Each test starts from one project with one standard module file, its module and the module's
// declarations section. The members are row numbers, and the tests reach the rows themselves
// through the shared tables such as Procs() and Files().
class MetricsFuncTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const int32_t proj = tb.Project(u"Shop", u"/src/Shop.vbp");
        file = tb.File(u"/src/Basket.bas", FileKind::Module, proj);
        mod = tb.Module(u"Basket", file);
        decl = tb.Declarations(mod);
    }
    MetricsTables tb;
    int32_t file = 0, mod = 0, decl = 0;
};

// The five flow counts of one procedure, compared as a whole. The cases fill it by position, so
// the field order must stay IFIN, IFOUT, GlobalDataUses, ParamDataUses, DataUses.
struct Flows {
    int32_t ifin, ifout, iog, iop, iovars;
    bool operator==(const Flows&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Flows.
// Without it a failed comparison would print raw bytes.
void PrintTo(const Flows& f, std::ostream* os) {
    *os << "IFIN " << f.ifin << " IFOUT " << f.ifout << " IOg " << f.iog << " IOp " << f.iop << " IOvars "
        << f.iovars;
}

TEST_F(MetricsFuncTest, InformationalFlowsOfOneProcedure) {
    struct Case {
        const char* what;
        // Runs before CalcFanInOut and adds the references, parameters or flags of the case to the
        // otherwise empty procedure.
        std::function<void(MetricsTables&, int32_t mod, int32_t proc)> fill;
        Flows expected;
    };
    const Case cases[] = {
        {"a variable read five times and written twice counts once each way",
         [](MetricsTables& t, int32_t m, int32_t p) {
             // The first read raises IFIN, DataUses and GlobalDataUses and marks the variable. The
             // first write finds the marker set, so it raises IFOUT alone. The other five
             // references add nothing.
             const int32_t v = t.Ident(m, u"mTotal");
             t.Ref(p, ReferenceKind::Read, TargetKind::Ident, v, 5);
             t.Ref(p, ReferenceKind::Write, TargetKind::Ident, v, 2);
         },
         {1, 1, 1, 0, 1}},
        {"a constant read adds nothing",
         [](MetricsTables& t, int32_t m, int32_t p) {
             // The constant is skipped before its access kind is looked at, so even the data uses
             // stay 0.
             t.Ref(p, ReferenceKind::Read, TargetKind::Ident, t.Ident(m, u"RATE", u"D", u"Long", true, u"3"));
         },
         {0, 0, 0, 0, 0}},
        {"a local variable adds nothing",
         [](MetricsTables& t, int32_t, int32_t p) {
             // A LocalIdent target is passed over by the variable count, and Local() leaves the
             // procedure's parameter range unset, so the parameter count does not see it either.
             const int32_t local = t.Local(p, u"i");
             t.Ref(p, ReferenceKind::Read, TargetKind::LocalIdent, local);
             t.Ref(p, ReferenceKind::Write, TargetKind::LocalIdent, local);
         },
         {0, 0, 0, 0, 0}},
        {"Write+Read counts as written only",
         [](MetricsTables& t, int32_t m, int32_t p) {
             t.Ref(p, ReferenceKind::WriteRead, TargetKind::Ident, t.Ident(m, u"mCount"), 3);
         },
         {0, 1, 1, 0, 1}},
        {"uses that are no access add nothing",
         [](MetricsTables& t, int32_t m, int32_t p) {
             // Neither kind is a read or a write, so the variable is not even marked as used.
             const int32_t v = t.Ident(m, u"mForm");
             t.Ref(p, ReferenceKind::Use, TargetKind::Ident, v);
             t.Ref(p, ReferenceKind::Handles, TargetKind::Ident, v);
         },
         {0, 0, 0, 0, 0}},
        {"a read in/out parameter",
         [](MetricsTables& t, int32_t, int32_t p) { t.Param(p, u"Amount", 2, 0, 1); },
         {1, 1, 0, 1, 1}},
        {"an out parameter written only",
         [](MetricsTables& t, int32_t, int32_t p) { t.Param(p, u"Result", 0, 1, 2); },
         {0, 1, 0, 1, 1}},
        {"an unused parameter adds nothing",
         [](MetricsTables& t, int32_t, int32_t p) { t.Param(p, u"Unused", 0, 0); },
         {0, 0, 0, 0, 0}},
        {"a Function setting its value: IOp but no IFOUT",
         [](MetricsTables&, int32_t, int32_t p) {
             // Both flags are needed: the return value adds one to DataUses and ParamDataUses only
             // when it is set and the procedure can return one. The Sub case below leaves
             // IsFunction unset.
             Procs()[p].IsFunction = true;
             Procs()[p].ReturnValueSet = true;
         },
         {0, 0, 0, 1, 1}},
        {"a Sub has no return value to set",
         [](MetricsTables&, int32_t, int32_t p) { Procs()[p].ReturnValueSet = true; },
         {0, 0, 0, 0, 0}},
        {"a Property Get setting its value",
         [](MetricsTables&, int32_t, int32_t p) {
             // IsFunction stays false here, so the property kind alone has to qualify the
             // procedure as returning a value.
             Procs()[p].PropertyKind = PropertyKind::Get;
             Procs()[p].ReturnValueSet = true;
         },
         {0, 0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared ahead of the builder, so that the rows of the case go into the new analysis and
        // not beside those of the fixture.
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        MetricsTables t;
        const int32_t proj = t.Project(u"P", u"/src/P.vbp");
        const int32_t m = t.Module(u"M", t.File(u"/src/M.bas", FileKind::Module, proj));
        t.Declarations(m);
        const int32_t p = t.Proc(m, u"Work");
        c.fill(t, m, p);
        MetricsFunc::CalcFanInOut();
        const ProcRecord& rec = Procs()[p];
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Flows{rec.IFIN, rec.IFOUT, rec.GlobalDataUses, rec.ParamDataUses, rec.DataUses}),
                  c.expected);
    }
}

TEST_F(MetricsFuncTest, CallsAndSharedVariablesAcrossProcedures) {
    const int32_t a = tb.Proc(mod, u"A"), b = tb.Proc(mod, u"B"), c = tb.Proc(mod, u"C"),
                  self = tb.Proc(mod, u"Again");
    const int32_t v = tb.Ident(mod, u"mShared");
    // The marks of one procedure do not carry over to the next.
    tb.Ref(a, ReferenceKind::Read, TargetKind::Ident, v);
    tb.Ref(b, ReferenceKind::Read, TargetKind::Ident, v);
    // A reference to a procedure is no variable access, and Calls is not used for this one, so its
    // callee list stays empty.
    tb.Ref(self, ReferenceKind::Call, TargetKind::Proc, self);
    // Calls replaces the caller's whole callee list and rebuilds the caller counts. It must come
    // before CalcFanInOut, which adds both counts to the flows.
    tb.Calls(a, {b, c});
    tb.Calls(c, {b});
    MetricsFunc::CalcFanInOut();
    // A: callees B, C and the variable read; B: callers A, C.
    EXPECT_EQ(Procs()[a].IFIN, 3);
    EXPECT_EQ(Procs()[a].IFOUT, 0);
    // B calls nothing, so its one input is its own read of mShared, counted although A read the
    // variable first.
    EXPECT_EQ(Procs()[b].IFIN, 1);
    EXPECT_EQ(Procs()[b].IFOUT, 2);
    EXPECT_EQ(MetricsFunc::GetMetricValue(2, b), 2);
    EXPECT_EQ(MetricsFunc::GetMetricValue(3, a), 2);
    // A procedure calling only itself has no structural fan-in or fan-out.
    EXPECT_EQ(MetricsFunc::GetMetricValue(2, self), 0);
    EXPECT_EQ(MetricsFunc::GetMetricValue(3, self), 0);
    // IFIO = IFIN x IFOUT, IC1 = IFIO x LLOC; with IFIN 0 both are 0.
    Procs()[b].LLOC = 7;
    EXPECT_EQ(MetricsFunc::GetMetricValue(4, b), 2);
    // 1 x 2 x 7 = 14.
    EXPECT_EQ(MetricsFunc::GetMetricValue(5, b), 14);
    // GetMetricValue multiplies the fields at the time of the call, so values set after
    // CalcFanInOut take effect at once.
    Procs()[c].LLOC = 100;
    Procs()[c].IFIN = 0;
    Procs()[c].IFOUT = 5;
    EXPECT_EQ(MetricsFunc::GetMetricValue(4, c), 0);
    EXPECT_EQ(MetricsFunc::GetMetricValue(5, c), 0);
}

TEST_F(MetricsFuncTest, ComplexityOfProceduresWithAndWithoutBody) {
    const int32_t plain = tb.Proc(mod, u"Plain"), branching = tb.Proc(mod, u"Branching");
    const int32_t declared = tb.Proc(mod, u"GetTickCount", {.isDeclare = true});
    // 20 logical lines, 4 decisions, loop depth 2 and conditional depth 3. CalcFanInOut adds 1 to
    // the decisions, which gives the complexity of 5 expected below.
    tb.Counts(branching, 20, 4, 2, 3);
    // The decision counts here and on the next line start above 0, so that the zeros expected
    // later show a reset and not an untouched field.
    tb.Counts(decl, 5, 2);
    tb.Counts(declared, 0, 1);
    const int32_t v = tb.Ident(mod, u"mLast");
    tb.Ref(decl, ReferenceKind::Read, TargetKind::Ident, v);
    // Gives the declared procedure a caller, so its IFOUT is 1 until CalcFanInOut clears it for
    // want of a body.
    tb.Calls(plain, {declared});
    MetricsFunc::CalcFanInOut();
    EXPECT_EQ(MetricsFunc::GetMetricValue(6, plain), 1);  // no decisions
    EXPECT_EQ(MetricsFunc::GetMetricValue(6, branching), 5);
    EXPECT_EQ(MetricsFunc::GetMetricValue(7, branching), 2);
    EXPECT_EQ(MetricsFunc::GetMetricValue(8, branching), 3);
    EXPECT_EQ(MetricsFunc::GetMetricValue(1, branching), 20);
    for (int32_t nr : {decl, declared}) {
        EXPECT_EQ(Procs()[nr].CC, 0);
        EXPECT_EQ(Procs()[nr].IFIN, 0);
        EXPECT_EQ(Procs()[nr].IFOUT, 0);
    }
    // The variable flow of the declarations section is kept in its data uses.
    EXPECT_EQ(Procs()[decl].GlobalDataUses, 1);
}

TEST_F(MetricsFuncTest, LargeProductsAreCutToTheLargestLong) {
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    MetricsTables big;
    const int32_t proc = big.GenerateClamp();
    MetricsFunc::CalcFanInOut();
    EXPECT_EQ(Procs()[proc].IFIN, 300);
    EXPECT_EQ(Procs()[proc].IFOUT, 300);
    EXPECT_EQ(MetricsFunc::GetMetricValue(4, proc), 90000);
    // 90,000 x 30,000 lines is 2,700,000,000, which fits 64 bits but is above the 32-bit maximum.
    EXPECT_EQ(MetricsFunc::GetMetricValue(5, proc), 2147483647);
    // The product of the two is 4 x 10^18, which still fits 64 bits. Multiplying by 30,000 would
    // not, so metric 5 has to notice this by division before it multiplies.
    Procs()[proc].IFIN = Procs()[proc].IFOUT = 2000000000;
    EXPECT_EQ(MetricsFunc::GetMetricValue(4, proc), 2147483647);
    EXPECT_EQ(MetricsFunc::GetMetricValue(5, proc), 2147483647);
}

TEST_F(MetricsFuncTest, NamesAndDefaultLimits) {
    // Numbers 0, 9 and 13 are no metrics and give an empty name and limit 0. 10 to 12 share their
    // names with 1 to 3 but have limits of their own.
    const struct {
        int32_t metric;
        int32_t limit;
        const char16_t* name;
    } table[] = {{1, 67, u"Logical lines of code"},
                 {2, 5, u"Structural fan-in"},
                 {3, 5, u"Structural fan-out"},
                 {4, 50, u"Informational fan-in x fan-out"},
                 {5, 1000, u"Informational complexity"},
                 {6, 11, u"Cyclomatic complexity"},
                 {7, 3, u"Depth of looping"},
                 {8, 6, u"Depth of conditional nesting"},
                 {9, 0, u""},
                 {10, 500, u"Logical lines of code"},
                 {11, 3, u"Structural fan-in"},
                 {12, 3, u"Structural fan-out"},
                 {0, 0, u""},
                 {13, 0, u""}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.metric);
        EXPECT_EQ(MetricsFunc::GetDefaultLimit(row.metric), row.limit);
        EXPECT_EQ(MetricsFunc::GetMetricName(row.metric), row.name);
    }
    // Metric 9 lies between the procedure and the file metrics, so it gives 0 without reading any
    // table.
    EXPECT_EQ(MetricsFunc::GetMetricValue(9, decl), 0);
}

TEST_F(MetricsFuncTest, FileValuesAndMetricItems) {
    const int32_t proj = Files()[file].ProjNr;
    const int32_t classFile = tb.File(u"/src/Order.cls", FileKind::Class, proj);
    const int32_t cls = tb.Module(u"Order", classFile);
    const int32_t formFile = tb.File(u"/src/Main.frm", FileKind::Form, proj);
    const int32_t form = tb.Module(u"Main", formFile);
    const int32_t iface = tb.Module(u"IShape", classFile, {.kind = ModuleKind::Interface});
    const int32_t tlb = tb.File(u"/src/Parts.tlb", FileKind::BinaryFile, proj);
    Files()[tlb].IsBinary = true;
    const int32_t comClass = tb.Module(u"Part", tlb, {.kind = ModuleKind::Class});
    // Set before BuildLogModules, which makes the logical modules from the module rows.
    // IsMetricItem checks for library origin ahead of the kind, since the kind Class alone would
    // let this module in.
    VBModules()[comClass].IsLibrary = true;
    tb.BuildLogModules();
    EXPECT_TRUE(MetricsFunc::IsMetricItem(2, tb.LogOf(cls)));
    for (int32_t m : {mod, form, iface, comClass})
        EXPECT_FALSE(MetricsFunc::IsMetricItem(2, tb.LogOf(m))) << m;
    // Levels 0 and 5 lie outside MetricLevel and end in the default branch, whatever the number
    // is.
    EXPECT_FALSE(MetricsFunc::IsMetricItem(0, file));
    EXPECT_FALSE(MetricsFunc::IsMetricItem(5, file));
    EXPECT_TRUE(MetricsFunc::IsMetricItem(1, file));
    EXPECT_FALSE(MetricsFunc::IsMetricItem(1, tlb));

    const int32_t run = tb.Proc(mod, u"Run"), raised = tb.Proc(cls, u"Changed", {.isEvent = true});
    const int32_t imported = tb.Proc(mod, u"Beep", {.isDllImport = true});
    EXPECT_TRUE(MetricsFunc::IsMetricItem(3, run));
    for (int32_t p : {decl, raised, imported}) EXPECT_FALSE(MetricsFunc::IsMetricItem(3, p)) << p;
    const int32_t var = tb.Ident(mod, u"mCount"), constant = tb.Ident(mod, u"MAX", u"D", u"Long", true, u"1");
    EXPECT_TRUE(MetricsFunc::IsMetricItem(4, var));
    EXPECT_FALSE(MetricsFunc::IsMetricItem(4, constant));

    Files()[file].LLOC = 40;
    Files()[classFile].LLOC = 2;
    // Both Basket.bas and Main.frm require Order.cls, so that file has a fan-in of 2 and
    // Basket.bas a fan-out of 1.
    FileModule::AddDependency(file, classFile);
    FileModule::AddDependency(formFile, classFile);
    EXPECT_EQ(MetricsFunc::GetMetricValue(10, file), 40);
    EXPECT_EQ(MetricsFunc::GetMetricValue(11, classFile), 2);
    EXPECT_EQ(MetricsFunc::GetMetricValue(12, file), 1);
    EXPECT_EQ(MetricsFunc::TotalLLOC(), 42);
}

// Uses no fixture, because the module file made there would be in the File table too.
TEST(MetricsFuncBinaryTest, TotalOfAnAllBinaryAnalysisIsZero) {
    MetricsTables tb;
    // The project gets no file row of its own, so the two libraries are the whole File table and
    // number 1 below is one of them.
    const int32_t proj = tb.Project(u"Libs", u"/src/Libs.vbp", {.withFileEntry = false});
    for (const char16_t* path : {u"/src/a.dll", u"/src/b.tlb"}) {
        const int32_t nr = FileModule::AddFile(path, FileKind::BinaryFile);
        ProjModule::AddFileToDazavaz(nr, proj);
        Files()[nr].IsBinary = true;
    }
    EXPECT_EQ(MetricsFunc::TotalLLOC(), 0);
    EXPECT_FALSE(MetricsFunc::IsMetricItem(1, 1));
}

}  // namespace
}  // namespace codrovan
