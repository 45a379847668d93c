// Module and class checks over tables the tests fill.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/checks/tests/CheckTestSupport.h"
#include "phase2/semantics/MemberFind.h"
#include "tables/Services.h"
#include "tables/XRefModule.h"
#include "tables/modLogModule.h"
#include "tables/rules/RuleNumbers.h"
#include "testsupport/TestHost.h"

namespace codrovan {
namespace {

using testing::Raised;

// Builds small sets of modules in the tables, runs CheckModules or CheckClasses on them and
// compares the stored problems of single rules with hand-written records. The tests keep one
// order: modules and procedures first, then BuildLogModules, then what hangs on a logical module
// number, such as liveness, inheritance or implemented interfaces, and the check last. NetClass
// puts the .NET classes of a test into one shared file, so their problems differ by line and
// number but not by file. Tests that run the check repeatedly start a new problem store before
// every run.
class ModuleChecksTest : public testing::CheckFamilyTest {
  protected:
    int32_t NetClass(std::u16string_view name, ScopeLevel scope, std::u16string_view letters,
                     int32_t line = 1) {
        // Zero means that no .NET file exists yet. The first call creates project and file, and
        // later calls reuse the number, so classes that inherit from one another sit in the same
        // project.
        if (netFile == 0) {
            const int32_t proj =
                tables.Project(u"Zoo", u"/src/Zoo.vbproj", {.version = VBVersionCode::VB2008});
            netFile = tables.File(u"/src/Animals.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
        }
        const int32_t module = tables.Module(
            name, netFile,
            {.kind = ModuleKind::Class, .declaredScope = scope, .modifiers = std::u16string(letters)});
        VBModules()[module].DeclarationLine = line;
        return module;
    }
    int32_t netFile = 0;
};

TEST_F(ModuleChecksTest, EmptyModulesByCommentsAndLanguage) {
    const int32_t proj = tables.Project(u"Payroll", u"/src/Payroll.vbp");
    const int32_t basFile = tables.File(u"/src/Notes.bas", FileKind::Module, proj);
    const int32_t notes = tables.Module(u"Notes", basFile);
    // Comment lines are what separates the two runs: with ignoreCommented set, Notes passes as
    // deliberately empty, and without it Notes is reported.
    VBModules()[notes].CommentLinesSum = 4;
    const int32_t net = NetClass(u"Holder", ScopeLevel::Public, u"B", 3);
    // NetClass builds a class, so the kind is changed afterwards to get a .NET Module.
    VBModules()[net].Kind = ModuleKind::Module;
    VBModules()[net].LLOCSum = 2;  // Module and End Module
    // The counterpart just past the limit: with a third logical line Worker counts as filled and
    // must be missing from both expected lists.
    const int32_t fuller = NetClass(u"Worker", ScopeLevel::Public, u"B", 9);
    VBModules()[fuller].LLOCSum = 3;
    tables.BuildLogModules();

    struct Case {
        bool ignoreCommented;
        std::vector<Raised> expected;
    };
    // The fields run file, procedure, line, reference, value, kind and text. The reference is the
    // physical module number here, unlike the dead-class problems, which carry the logical one.
    const Raised netEmpty{netFile, 0, 3, net, 0, ProblemRefType::PhysicalModule, u""};
    const Raised basEmpty{basFile, 0, 0, notes, 0, ProblemRefType::PhysicalModule, u""};
    for (const Case& c : {Case{true, {netEmpty}}, Case{false, {basEmpty, netEmpty}}}) {
        SCOPED_TRACE(c.ignoreCommented);
        // Without a new store the second run would still hold the Holder problem of the first, and
        // the comparison would see it twice.
        Problems::CreateNew();
        Problems::Current().phase(3);
        CheckPasses::CheckModules(c.ignoreCommented);
        EXPECT_EQ(Of(Rules::EmptyProcedureOrModule), c.expected);
    }
}

TEST_F(ModuleChecksTest, DeadModulesByStateAndKind) {
    const int32_t proj = tables.Project(u"Payroll", u"/src/Payroll.vbp");
    const int32_t clsFile = tables.File(u"/src/Ledger.cls", FileKind::Class, proj);
    const int32_t ledger = tables.Module(u"Ledger", clsFile);
    tables.BuildLogModules();
    const int32_t log = tables.LogOf(ledger);
    struct Case {
        int32_t state;
        int32_t rule;
        int32_t value;
        std::u16string text;
    };
    // Value 2 goes with a class that is not exposed, and value 0 with the text Exposed. State 9
    // stands for a class that raises nothing: its rule 0 matches none of the three rules below, so
    // all three expected lists stay empty.
    for (const Case& c : {Case{3, Rules::DeadClass, 2, u""}, Case{14, Rules::DeadClass, 0, u"Exposed"},
                          Case{55, Rules::ClassNotInstantiated, 2, u""},
                          Case{50, Rules::ImplementedInterfaceNotUsed, 0, u"Exposed"}, Case{9, 0, 0, u""}}) {
        SCOPED_TRACE(c.state);
        Problems::CreateNew();
        Problems::Current().phase(3);
        // Liveness belongs to the logical module, so it can be set only after BuildLogModules has
        // made one.
        LogModules()[log].Liveness = c.state;
        CheckPasses::CheckModules(true);
        // All three rules are compared for every state, so a state that raised a second rule
        // besides its own would fail too.
        for (const int32_t rule :
             {Rules::DeadClass, Rules::ClassNotInstantiated, Rules::ImplementedInterfaceNotUsed}) {
            std::vector<Raised> expected;
            if (rule == c.rule)
                expected.push_back({clsFile, 0, 0, log, c.value, ProblemRefType::LogicalModule, c.text});
            EXPECT_EQ(Of(rule), expected);
        }
    }
}

TEST_F(ModuleChecksTest, MemberScopesOfAFriendClass) {
    const int32_t module = NetClass(u"Keeper", ScopeLevel::Friend, u"I");
    const int32_t explicitPublic = tables.Proc(module, u"Feed", {.modifiers = u"B", .line = 3});
    // A member without a scope letter is not held against the class: only Feed, which spells out
    // its Public, is expected below.
    const int32_t implicitPublic = tables.Proc(module, u"Clean", {.modifiers = u"", .line = 6});
    const int32_t isProtected = tables.Proc(module, u"Rest", {.modifiers = u"X", .line = 9});
    tables.BuildLogModules();
    (void)implicitPublic;
    (void)isProtected;
    CheckPasses::CheckClasses();
    EXPECT_EQ(Of(Rules::MemberScopeExceedsContainer),
              (std::vector<Raised>{
                  {netFile, explicitPublic, 3, explicitPublic, 0, ProblemRefType::Procedure, u""}}));
    EXPECT_EQ(CountOf(Rules::ProtectedInNotInheritableClass), 0u);
    // The container's scope comes first, the member's second. Public goes beyond Friend, while
    // Friend inside Protected and two equal scopes do not.
    EXPECT_TRUE(CheckPasses::IsScopeBeyondContainer(ScopeLevel::Friend, ScopeLevel::Public, u"B"));
    EXPECT_FALSE(CheckPasses::IsScopeBeyondContainer(ScopeLevel::Protected, ScopeLevel::Friend, u"I"));
    EXPECT_FALSE(CheckPasses::IsScopeBeyondContainer(ScopeLevel::Public, ScopeLevel::Public, u"B"));
}

TEST_F(ModuleChecksTest, FinalizeOfADisposableClassWithoutSuppressFinalize) {
    const int32_t module = NetClass(u"Cage", ScopeLevel::Public, u"B", 4);
    const int32_t finalize = tables.Proc(module, u"Finalize", {.modifiers = u"XV", .line = 8});
    // The role is set by hand, as the builder call gives only name, letters and line.
    Procs()[finalize].Role = ProcRole::Finalizer;
    tables.BuildLogModules();
    const int32_t log = tables.LogOf(module);
    modLogModule::AddImplementsName(log, u"System.IDisposable");
    CheckPasses::CheckClasses();
    EXPECT_EQ(Of(Rules::FinalizeFound),
              (std::vector<Raised>{{netFile, 0, 4, log, 0, ProblemRefType::LogicalModule, u""}}));
    // The test records no call at all, so none to SuppressFinalize. The two rules after it stay
    // silent because the class has both the interface name and a finalizer.
    EXPECT_EQ(CountOf(Rules::SuppressFinalizeMissing), 1u);
    EXPECT_EQ(CountOf(Rules::IDisposableNotImplemented), 0u);
    EXPECT_EQ(CountOf(Rules::FinalizeMissing), 0u);
}

TEST_F(ModuleChecksTest, EveryNewOfAParentClassIsReported) {
    const int32_t parent = NetClass(u"Animal", ScopeLevel::Public, u"B", 2);
    const int32_t child = NetClass(u"Cat", ScopeLevel::Public, u"B", 20);
    const int32_t user = tables.Proc(child, u"Adopt", {.modifiers = u"B", .line = 22});
    tables.BuildLogModules();
    // This link is what makes Animal a parent class.
    tables.Inherit(tables.LogOf(child), tables.LogOf(parent));
    const int32_t target = tables.LogOf(parent);
    const int32_t instantiate = static_cast<int32_t>(ReferenceKind::InstantiateObject);
    const int32_t toModule = static_cast<int32_t>(TargetKind::LogModule);
    Reference(instantiate, user, toModule, target, 23);
    Reference(instantiate, user, toModule, target, 24);
    Reference(static_cast<int32_t>(ReferenceKind::Read), user, toModule, target, 25);
    CheckPasses::CheckClasses();
    EXPECT_EQ(Of(Rules::ParentClassInstantiated),
              (std::vector<Raised>{{netFile, user, 23, target, 0, ProblemRefType::LogicalModule, u""},
                                   {netFile, user, 24, target, 0, ProblemRefType::LogicalModule, u""}}));
}

// Members of derived classes that reuse an ancestor's member name, over a chain of three
// classes: procedures and variables of any scope, names in another letter case, a base that
// declares a name twice, a base's Private members the child cannot see. The check looks the
// names up in the modules' member index; the problems are those it raised walking the modules'
// lists for every name (recorded), without the two names only a Private member of Animal bears.
TEST_F(ModuleChecksTest, ReusedAncestorNamesAlongAChain) {
    // The member search of the semantic rules, as the assembly wires it.
    struct SemanticMemberFind final : IMemberFind {
        // The last argument of the interface is ignored, and the search starts from the module
        // passed as context, which decides which Private members are visible.
        int32_t FindAccessibleMember(int32_t logModuleNr, std::u16string_view name, int32_t& nr,
                                     int32_t contextVBModuleNr, bool) override {
            return MemberFind::FindMember(logModuleNr, name, nr, contextVBModuleNr, 0);
        }
    } semantic;
    // The guard is a named local, so it lasts until the test ends and covers the CheckClasses
    // call. It is declared after semantic and therefore destroyed before it.
    const TestHost::Use<IMemberFind> wired{DatabaseServices::Wiring().MemberFind, semantic};
    const int32_t animal = NetClass(u"Animal", ScopeLevel::Public, u"B", 2);
    const int32_t mammal = NetClass(u"Mammal", ScopeLevel::Public, u"B", 20);
    const int32_t cat = NetClass(u"Cat", ScopeLevel::Public, u"B", 40);
    tables.Proc(animal, u"Eat", {.modifiers = u"B", .line = 3});
    tables.Proc(animal, u"Sleep", {.modifiers = u"P", .line = 4});
    tables.Proc(animal, u"Groom", {.modifiers = u"X", .line = 5});
    tables.Proc(animal, u"Groom", {.modifiers = u"B", .line = 6});
    tables.Ident(animal, u"legs", u"B");
    tables.Ident(animal, u"secret", u"P");
    tables.Proc(mammal, u"EAT", {.modifiers = u"B", .line = 21});
    tables.Proc(mammal, u"Nurse", {.modifiers = u"B", .line = 22});
    tables.Ident(mammal, u"Legs", u"B");
    tables.Ident(mammal, u"fur", u"X");
    std::vector<int32_t> members;
    for (const auto& [name, letters, line] :
         std::vector<std::tuple<std::u16string, std::u16string, int32_t>>{{u"eat", u"B", 41},
                                                                          {u"Sleep", u"B", 42},
                                                                          {u"groom", u"B", 43},
                                                                          {u"NURSE", u"P", 44},
                                                                          {u"Purr", u"B", 45}})
        members.push_back(tables.Proc(cat, name, {.modifiers = letters, .line = line}));
    const int32_t secret = tables.Ident(cat, u"Secret", u"B");
    const int32_t fur = tables.Ident(cat, u"FUR", u"P");
    const int32_t legs = tables.Ident(cat, u"legs", u"B");
    tables.BuildLogModules();
    tables.Inherit(tables.LogOf(mammal), tables.LogOf(animal));
    // Cat is linked to Mammal only, so its reuse of Groom, which Animal alone declares, is found
    // by going up two steps.
    tables.Inherit(tables.LogOf(cat), tables.LogOf(mammal));
    CheckPasses::CheckClasses();
    // Procedures and variables are numbered separately, each in order of creation. So 5 is
    // Mammal's EAT and 3 its Legs; 7, 9 and 10 are Cat's eat, groom and NURSE; 6 and the second 7
    // are Cat's FUR and legs. The order is class by class, procedures before variables. Groom is
    // declared twice in Animal, yet 9 appears once, and Purr, number 11, matches no ancestor.
    std::vector<int32_t> references;
    for (const Raised& r : Of(Rules::ChildReusesAncestorMemberName)) references.push_back(r.reference);
    (void)secret;
    (void)fur;
    (void)legs;
    // Cat cannot see Animal's Private Sleep and secret: its own Sleep and Secret reuse no name.
    EXPECT_EQ(references, (std::vector<int32_t>{5, 3, 7, 9, 10, 6, 7}));
}

}  // namespace
}  // namespace codrovan
