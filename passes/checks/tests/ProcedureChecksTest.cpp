// Procedure checks over tables the tests fill, with the orphaned-handler test, the API table and
// the recursion analysis played by doubles.
#include <gtest/gtest.h>

#include <set>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/tests/CheckTestSupport.h"
#include "tables/ProcModule.h"
#include "tables/XRefModule.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan {
namespace {

using testing::Raised;

// Runs CheckProcedures over procedures with hand-set fields and compares the problems of single
// rules, with doubles in place of the outside analyses. The fixture's SetUp fills the hooks with
// lambdas that give fixed answers and record who was asked; this class counts how often the
// recursion analysis is triggered. A test usually calls Classic, adds procedures through Proc,
// adjusts single fields, calls BuildLogModules and then Run. Problems gather in the current store,
// so a second run that is to be judged alone needs a new store first.
class CountingRecursion final : public RecursionTrigger {
  public:
    // Counts into a variable of the fixture, because the object itself is handed over to the
    // caller of the hook and may be gone when the test reads the number.
    explicit CountingRecursion(int32_t& triggers) : triggers_(triggers) {}
    void Trigger() override { ++triggers_; }

  private:
    int32_t& triggers_;
};

class ProcedureChecksTest : public testing::CheckFamilyTest {
  protected:
    // NextCase calls this override again for every case, which refills the hooks but leaves the
    // orphan sets and the recursion counters as they are.
    void SetUp() override {
        CheckFamilyTest::SetUp();
        hooks.IsOrphanedEventHandler = [this](int32_t procNr) {
            // Every question is noted before it is answered, so a test can tell a procedure that
            // was asked about and cleared from one that was never asked about.
            askedOrphan.insert(procNr);
            return orphans.count(procNr) > 0;
        };
        // Says yes for every Declare, so one written as a Sub draws the text Can declare as
        // Function.
        hooks.APIDeclareIsFunction = [](int32_t) { return true; };
        hooks.AnalyzeDeclaredDLLs = [] { return true; };
        hooks.CreateRecursionAnalyzer = [this]() -> std::unique_ptr<RecursionTrigger> {
            // Builds and triggers are counted apart: an analyzer that is kept and triggered twice
            // gives 1 and 2.
            ++recursionBuilds;
            return std::make_unique<CountingRecursion>(recursionTriggers);
        };
    }
    // A classic project with a standard module and a class module.
    void Classic(DazavazType type = DazavazType::WindowsExe) {
        // The logical modules are not built here, since tests add their procedures first and call
        // BuildLogModules themselves.
        proj = tables.Project(u"Payroll", u"/src/Payroll.vbp", {.type = type});
        basFile = tables.File(u"/src/Tools.bas", FileKind::Module, proj);
        bas = tables.Module(u"Tools", basFile);
        clsFile = tables.File(u"/src/Ledger.cls", FileKind::Class, proj);
        cls = tables.Module(u"Ledger", clsFile);
    }
    // A procedure with a line of code and an error handler, so that only what a test sets up is
    // raised besides the naming and comment rules.
    int32_t Proc(int32_t module, std::u16string_view name, std::u16string_view letters, int32_t line,
                 bool isFunction = false) {
        const int32_t nr = tables.Proc(module, name,
                                       {.modifiers = std::u16string(letters),
                                        .isFunction = isFunction,
                                        .line = line,
                                        .lastLine = line + 2});
        ProcRecord& rec = Procs()[nr];
        rec.LLOC = rec.STMT = 1;
        rec.ErrorHandling = 3;
        rec.MCOMM = 1;
        // A procedure with 9 is not reported as dead. Tests that want a dead one overwrite this
        // with 3.
        rec.Dead = 9;
        rec.ReturnValueSet = true;
        // A Sub gets an empty return type, matching its isFunction flag.
        rec.ReturnType = isFunction ? u"Long" : u"";
        return nr;
    }
    // Adds to whichever store is current and keeps earlier problems, so calling it twice in a row
    // is itself a test case for the recursion analyzer.
    void Run(CheckPasses::ProcedureCheckFlags flags = {}) {
        CheckPasses::CheckProcedures(nullptr, hooks, flags);
    }

    CheckPasses::CheckHooks hooks;
    // The first set holds the answers a test prepares, the second the procedures the check really
    // asked about.
    std::set<int32_t> orphans, askedOrphan;
    int32_t recursionBuilds = 0, recursionTriggers = 0;
    int32_t proj = 0, basFile = 0, bas = 0, clsFile = 0, cls = 0;
};

TEST_F(ProcedureChecksTest, DeclareGetsOnlyTheEarlyRulesAndTheDeclareRules) {
    Classic();
    const int32_t declare = tables.Proc(
        bas, u"Get_Tick",
        {.modifiers = u"B", .declText = u"(ByVal a As Long, b As Any)", .line = 2, .isDeclare = true});
    // Both names have an underscore past the first character, so as ordinary procedures they would
    // be put to the orphaned-handler test.
    const int32_t quoted = tables.Proc(bas, u"Log_Text", {.modifiers = u"B", .line = 3, .isDeclare = true});
    for (const int32_t d : {declare, quoted}) {
        Procs()[d].Dead = 3;
        Procs()[d].FirstLine = Procs()[d].DeclLine;
    }
    Procs()[declare].SetDeclareText(u"Public Declare Sub Get_Tick Lib \"k32\" (ByVal a As Long, b As Any)");
    // The words as any stand only inside the quoted alias, so this Declare must not count as using
    // As Any, while the parameter b of the first one must.
    Procs()[quoted].SetDeclareText(u"Public Declare Sub Log_Text Lib \"k32\" Alias \"Log as any\" ()");
    // The ordinal rule goes by this field: the declare text above names another alias, and the
    // rule is still raised.
    Procs()[quoted].SetAlias(u"#12");
    orphans = {declare, quoted};
    tables.BuildLogModules();
    Run();
    // Builds the record expected for a Declare: it is located at its own declaration line, and
    // procedure and reference are the same number.
    auto at = [](int32_t procNr, int32_t value = 0, std::u16string_view text = u"") {
        return Raised{Procs()[procNr].FileNr,
                      procNr,
                      Procs()[procNr].DeclLine,
                      procNr,
                      value,
                      ProblemRefType::Procedure,
                      std::u16string(text)};
    };
    EXPECT_EQ(Of(Rules::DeadProcedure), (std::vector<Raised>{at(declare, 2), at(quoted, 2)}));
    EXPECT_EQ(Of(Rules::AsAnyNotAllowed), (std::vector<Raised>{at(declare)}));
    EXPECT_EQ(Of(Rules::ReturnValueDiscarded),
              (std::vector<Raised>{at(declare, 0, u"Can declare as Function"),
                                   at(quoted, 0, u"Can declare as Function")}));
    EXPECT_EQ(Of(Rules::DeclareContainsOrdinal), (std::vector<Raised>{at(quoted)}));
    EXPECT_EQ(CountOf(Rules::TooManyParameters), 0u);
    EXPECT_EQ(CountOf(Rules::PossiblyOrphanedEventHandler), 0u);
    // The hook would have said yes for both, so an empty set proves that Declares are passed over
    // before the question is put.
    EXPECT_TRUE(askedOrphan.empty());
}

TEST_F(ProcedureChecksTest, AnOrdinalAliasIsAHashAndADigitOneToNine) {
    Classic();
    // The first two characters decide: #9Entry counts although letters follow, #0 fails on its
    // digit, # has nothing after it, and A#1 and ##1 lack a digit right after a leading hash.
    const struct {
        std::u16string_view alias;
        bool ordinal;
    } cases[] = {{u"#1", true}, {u"#9Entry", true}, {u"#12", true},  {u"#0", false},
                 {u"#", false}, {u"A#1", false},    {u"##1", false}, {u"", false}};
    std::vector<int32_t> expected;
    int32_t line = 2;
    for (const auto& c : cases) {
        const int32_t nr = tables.Proc(bas, u"Api" + std::u16string(1, static_cast<char16_t>(u'A' + line)),
                                       {.modifiers = u"B", .line = line, .isDeclare = true});
        ++line;
        Procs()[nr].FirstLine = Procs()[nr].DeclLine;
        Procs()[nr].SetAlias(std::u16string(c.alias));
        if (c.ordinal) expected.push_back(nr);
    }
    tables.BuildLogModules();
    Run();
    std::vector<int32_t> raised;
    for (const Raised& r : Of(Rules::DeclareContainsOrdinal)) raised.push_back(r.proc);
    EXPECT_EQ(raised, expected);
}

TEST_F(ProcedureChecksTest, DeadReturnValueFollowsUseAndExposure) {
    struct Case {
        const char* name;
        bool used;
        bool exposed;
        std::vector<std::pair<int32_t, std::u16string>> expected;  // value, text
    };
    const std::vector<Case> cases{
        {"value used", true, false, {}},
        {"called as a statement", false, false, {{2, u""}}},
        {"called as a statement, exposed", false, true, {{0, u"Exposed"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new context has empty tables, so Classic has to come after this and the module
        // numbers must be read afresh.
        NextCase();
        Classic(c.exposed ? DazavazType::ActiveXDll : DazavazType::WindowsExe);
        Files()[clsFile].Exposed = c.exposed;
        const int32_t total = Proc(cls, u"Total", u"B", 3, true);
        Procs()[total].ReturnValueUsed = c.used;
        Call(Proc(bas, u"Main", u"B", 10), total);
        tables.BuildLogModules();
        Run();
        std::vector<std::pair<int32_t, std::u16string>> found;
        for (const Raised& r : Of(Rules::DeadReturnValue)) found.emplace_back(r.value, r.text);
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(ProcedureChecksTest, EmptyProcedureWithACommentOnlyWithoutTheFlag) {
    Classic();
    const int32_t empty = Proc(bas, u"Reserved", u"B", 3);
    // These two fields are the only departures from what Proc fills in. The comment line excuses
    // the procedure in the first run and does not in the second.
    Procs()[empty].STMTd = 1;
    Procs()[empty].CommentLines = 1;
    tables.BuildLogModules();
    Run({.IgnoreCommented = true});
    EXPECT_EQ(CountOf(Rules::EmptyProcedureOrModule), 0u);
    Problems::CreateNew();
    Problems::Current().phase(3);
    Run({.IgnoreCommented = false});
    EXPECT_EQ(Of(Rules::EmptyProcedureOrModule),
              (std::vector<Raised>{{basFile, empty, 3, empty, 0, ProblemRefType::Procedure, u""}}));
}

TEST_F(ProcedureChecksTest, PropertiesDeadOnlyAsAWholeAndDefaultTrioOnce) {
    Classic();
    const int32_t get = Proc(cls, u"Value", u"B", 3, true);
    const int32_t let = Proc(cls, u"Value", u"B", 7);
    // Friend beside two Public accessors: the mix is reported once for the property, at its Get.
    const int32_t set = Proc(cls, u"Value", u"I", 11);
    Procs()[get].PropertyKind = PropertyKind::Get;
    Procs()[let].PropertyKind = PropertyKind::Let;
    Procs()[set].PropertyKind = PropertyKind::Set;
    // Only one accessor of three is dead. With WholePropertyDead that is not enough for a problem;
    // without it the Let is reported alone with value 2.
    Procs()[let].Dead = 3;
    for (const int32_t p : {get, let, set}) {
        Procs()[p].HasMemberId = true;
        Procs()[p].MemberId = 0;
    }
    // The one parameter of Let and Set receives the assigned value, so the property still counts
    // as parameterless, and one problem at the Get covers all three accessors.
    Procs()[let].ParamCount = Procs()[set].ParamCount = 1;
    tables.BuildLogModules();
    Run({.WholePropertyDead = true});
    EXPECT_EQ(CountOf(Rules::DeadProcedure), 0u);
    EXPECT_EQ(Of(Rules::ParameterlessDefaultProperty),
              (std::vector<Raised>{{clsFile, get, 3, get, 0, ProblemRefType::Procedure, u""}}));
    // An assertion rather than an expectation, because the next line takes element 0 and would
    // read past the end of an empty result.
    ASSERT_EQ(CountOf(Rules::PropertyMixesScopes), 1u);
    EXPECT_EQ(Of(Rules::PropertyMixesScopes)[0].proc, get);

    Problems::CreateNew();
    Problems::Current().phase(3);
    Run({.WholePropertyDead = false});
    EXPECT_EQ(Of(Rules::DeadProcedure),
              (std::vector<Raised>{{clsFile, let, 7, let, 2, ProblemRefType::Procedure, u""}}));
}

TEST_F(ProcedureChecksTest, OrphanedHandlersNeedAnUnderscoreAfterTheFirstCharacter) {
    Classic();
    const int32_t handler = Proc(bas, u"cmdGone_Click", u"P", 3);
    const int32_t leading = Proc(bas, u"_Start", u"P", 8);
    const int32_t plain = Proc(bas, u"Refresh", u"P", 13);
    // All three are prepared as orphans, so the name alone keeps two of them out: _Start has its
    // underscore in first place and Refresh has none. The set compared at the end shows that the
    // hook was not even called for them.
    orphans = {handler, leading, plain};
    tables.BuildLogModules();
    Run();
    EXPECT_EQ(Of(Rules::PossiblyOrphanedEventHandler),
              (std::vector<Raised>{{basFile, handler, 3, handler, 0, ProblemRefType::Procedure, u""}}));
    EXPECT_EQ(askedOrphan, (std::set<int32_t>{handler}));
}

TEST_F(ProcedureChecksTest, ClassicCodeIsNeverSharedExpectedAndRecursionIsBuiltOncePerStore) {
    Classic();
    Proc(cls, u"Compute", u"B", 3);
    tables.BuildLogModules();
    Run();
    Run();
    EXPECT_EQ(CountOf(Rules::SharedExpected), 0u);
    // The second Run on the same store reuses the analyzer and only triggers it again, hence one
    // build and two triggers.
    EXPECT_EQ(recursionBuilds, 1);
    EXPECT_EQ(recursionTriggers, 2);
    // The analyzer goes with the store: after this the next Run has to build a second one.
    Problems::CreateNew();
    Run();
    EXPECT_EQ(recursionBuilds, 2);
}

// A VB.NET class: a procedure that reads an instance field or calls an instance procedure of its
// class (or of a class it inherits from) uses its instance, whichever of its references shows it
// and however many follow; one that names only shared members and constants could be Shared,
// unless it is Overridable, implements an interface's member or names Me.
TEST_F(ProcedureChecksTest, SharedExpectedForProceduresWithNoReferenceToTheirInstance) {
    proj = tables.Project(u"Shop", u"/src/Shop.vbproj", {.version = VBVersionCode::VB2008});
    const int32_t baseFile = tables.File(u"/src/Book.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t base = tables.Module(u"Book", baseFile, {.kind = ModuleKind::Class});
    clsFile = tables.File(u"/src/Ledger.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    cls = tables.Module(u"Ledger", clsFile, {.kind = ModuleKind::Class});
    const int32_t total = tables.Ident(cls, u"total", u"P");
    const int32_t rate = tables.Ident(cls, u"rate", u"H");
    const int32_t limit = tables.Ident(cls, u"Limit", u"P", u"Long", true, u"10");
    // Private in the base class, yet reading it still counts as using the instance.
    const int32_t owner = tables.Ident(base, u"owner", u"P");
    const int32_t helper = Proc(cls, u"Helper", u"BH", 3);
    const int32_t add = Proc(cls, u"Add", u"B", 10);
    const int32_t twice = Proc(cls, u"Twice", u"B", 20);
    const int32_t pure = Proc(cls, u"Pure", u"B", 30);
    const int32_t constant = Proc(cls, u"Constant", u"B", 40);
    const int32_t inherited = Proc(cls, u"Inherited", u"B", 50);
    const int32_t silent = Proc(cls, u"Silent", u"B", 60);
    // None may be Shared, however little of its instance it uses.
    Proc(cls, u"Open", u"BO", 70);
    Procs()[Proc(cls, u"Dispose", u"B", 80)].IsImplementation = true;
    Procs()[Proc(cls, u"Itself", u"B", 90)].NamesOwnInstance = true;  // returns Me
    tables.BuildLogModules();
    // Without this link owner would be a field of an unrelated class, and the read in Inherited
    // would not show a use of its own instance.
    tables.Inherit(tables.LogOf(cls), tables.LogOf(base));
    const auto ident = static_cast<int32_t>(TargetKind::Ident);
    const auto proc = static_cast<int32_t>(TargetKind::Proc);
    // Shared and constant references before and after the instance ones.
    Reference(1, add, ident, rate, 11);
    Reference(1, add, ident, total, 12);
    Reference(1, add, ident, limit, 13);
    Reference(1, add, ident, total, 14);
    Reference(1, twice, proc, helper, 21);
    Reference(1, twice, proc, add, 22);
    Reference(1, twice, proc, add, 23);
    Reference(1, pure, proc, helper, 31);
    Reference(1, pure, ident, rate, 32);
    Reference(1, constant, ident, limit, 41);
    Reference(1, inherited, ident, limit, 51);
    Reference(1, inherited, ident, owner, 52);
    Run();
    std::set<int32_t> reported;
    for (const Raised& r : Of(Rules::SharedExpected)) reported.insert(r.proc);
    // Pure touches only the Shared helper and rate, Constant only the constant, and Silent has no
    // reference at all. Add and Twice drop out through total and add, Inherited through owner,
    // although a constant is referenced first.
    EXPECT_EQ(reported, (std::set<int32_t>{pure, constant, silent}));
}

TEST_F(ProcedureChecksTest, RecursionWaitsForAFilterThatKeepsItsRule) {
    Classic();
    Proc(cls, u"Compute", u"B", 3);
    tables.BuildLogModules();
    Problems& problems = Problems::Current();
    // In this phase the current filter is consulted, whereas the tests in phase 3 build the
    // analyzer without touching a filter.
    problems.phase(4);
    // The reference stays bound to the filter's own entry, so the assignments below switch the
    // rule off and on for the runs that follow.
    auto& rule =
        const_cast<ProblemFilter&>(problems.Filter(problems.CurFilter())).Rules[Rules::CyclicRecursion];
    rule = {false, 0, false};
    Run();
    // A rule that the filter drops costs no build, and the skipped run is not remembered: once the
    // rule is kept, the next Run builds the analyzer and the one after reuses it.
    EXPECT_EQ(recursionBuilds, 0);
    rule = {true, 0, false};
    Run();
    Run();
    EXPECT_EQ(recursionBuilds, 1);
    EXPECT_EQ(recursionTriggers, 2);
}

}  // namespace
}  // namespace codrovan
