// The resolution steps between the phases: inheritance cycles and descendant lists, start-up
// objects, add-in projects and the dependencies of partial classes.
#include <gtest/gtest.h>

#include <vector>

#include "driver/AnalysisDriver.h"
#include "driver/PhaseResolution.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/input/ProjFile.h"
#include "phase1/tests/ScopedRunProgress.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "tables/modLogModule.h"
#include "tables/modPhysModule.h"

namespace codrovan {
namespace {

// The fixture fills the global tables (LogModules, VBModules, Procs, Projs) by hand, so each test
// runs one resolution step without parsing any source. Records are addressed by the number that
// Append returns. 0 stands for "none", which is why cleared links and unresolved start-up objects
// are compared with 0.
class PhaseResolutionTest : public ::testing::Test {
  protected:
    // IsNet is set here because the overload step treats .NET and classic modules differently. A
    // test that needs a classic module builds its own record without the flag.
    int32_t Log(ModuleKind kind) {
        LogModuleRecord record;
        record.Kind = kind;
        record.IsNet = true;
        return LogModules().Append(record);
    }
    // Sets both sides of the link, as the descendant step expects: the base number in m and the
    // count in the base. A link without its count would leave the DescendantCount expectations of
    // the cycle tests without meaning.
    void Base(int32_t m, int32_t base) {
        LogModules()[m].BaseModule = base;
        LogModules()[base].DescendantCount++;
    }
    // The interface counterpart of Base. A module can have several of these links, and their order
    // in InheritedInterfaces is kept, since the tests compare the whole vector.
    void Interface(int32_t m, int32_t n) {
        LogModules()[m].InheritedInterfaces.push_back(n);
        LogModules()[n].DescendantCount++;
    }
    // A tree of classes (each of the first four is the base of two), a class apart, and
    // interfaces: each class overrides Area with its own parameter count and property kind mix.
    std::vector<int32_t> AreaTree() {
        std::vector<int32_t> classes;
        for (int n = 0; n < 11; ++n) classes.push_back(Log(ModuleKind::Class));
        // The parent of n is (n - 1) / 2, as in a binary heap: 1 and 2 derive from 0, 3 and 4 from
        // 1, 5 and 6 from 2, 7 and 8 from 3.
        for (size_t n = 1; n < 9; ++n) Base(classes[n], classes[(n - 1) / 2]);
        Base(classes[10], classes[9]);
        const int32_t i = Log(ModuleKind::Interface), j = Log(ModuleKind::Interface);
        Interface(j, i);
        for (size_t n = 0; n < classes.size(); ++n) {
            for (const int32_t params : {0, 1}) {
                const int32_t p = Procs().Append();
                // Classes 0, 3, 6 and 9 spell the name in capitals, so a search for "area" has to
                // ignore letter case to find them.
                Procs()[p].Name = n % 3 == 0 ? u"AREA" : u"area";
                Procs()[p].LogModuleNr = classes[n];
                Procs()[p].ParamCount = params;
                // Classes 1, 5 and 9 hold property getters. A search with PropertyKind::None from
                // class 0 therefore has to pass through class 1 to reach matches further down,
                // such as class 7.
                Procs()[p].PropertyKind = n % 4 == 1 ? PropertyKind::Get : PropertyKind::None;
                // Classes 0 and 5 carry no Overrides letter: 0 is the root, and 5 is a leaf whose
                // procedures only share the name and so must not count as overriding.
                if (n != 0 && n != 5) Procs()[p].Modifiers = std::u16string(1, ModifierLetters::Overrides);
                LogModules()[classes[n]].ProcList.push_back(p);
            }
        }
        return classes;
    }
    // The logical module is read from the physical one, so Module must have linked the two before
    // this is called. The procedure is not entered in the logical module's ProcList, unlike those
    // of AreaTree.
    int32_t Proc(int32_t fileNr, int32_t vbModuleNr, std::u16string name) {
        const int32_t p = Procs().Append();
        Procs()[p].Name = std::move(name);
        Procs()[p].FileNr = fileNr;
        Procs()[p].VBModuleNr = vbModuleNr;
        Procs()[p].LogModuleNr = VBModules()[vbModuleNr].LogModule;
        Procs()[p].Scope = ScopeLevel::Public;
        return p;
    }
    // A classic file with one physical module and its own logical module.
    int32_t Module(int32_t projNr, const char16_t* name, FileKind kind) {
        const int32_t f = FileModule::AddFile(std::u16string(u"/p/") + name, kind);
        ProjModule::AddFileToDazavaz(f, projNr);
        const int32_t m = modPhysModule::AddVBModule(name, f, 0, ModuleKind::Module, ScopeLevel::Public,
                                                     ScopeLevel::Public, u"", u"");
        LogModuleRecord log;
        log.Name = name;
        log.MainVBModule = m;
        // Completes the link in both directions: the logical record already names m as its main
        // module, and m now points back to it.
        VBModules()[m].LogModule = LogModules().Append(log);
        return m;
    }
};

TEST_F(PhaseResolutionTest, CycleLosesExactlyTheClosingLink) {
    const int32_t a = Log(ModuleKind::Class), b = Log(ModuleKind::Class), c = Log(ModuleKind::Class);
    Base(a, b);
    Base(b, c);
    Base(c, a);  // a -> b -> c -> a
    ANALYSIS2::BuildDescendantLists();
    // The walk from a reaches a again over c: c's link goes.
    EXPECT_EQ(LogModules()[a].BaseModule, b);
    EXPECT_EQ(LogModules()[b].BaseModule, c);
    // Only this link is cut. Clearing more would lose real inheritance, and clearing none would
    // leave later walks along BaseModule without an end.
    EXPECT_EQ(LogModules()[c].BaseModule, 0);
    // Base(c, a) had raised this count to 1, so it must fall back to 0 together with the link.
    EXPECT_EQ(LogModules()[a].DescendantCount, 0);
    EXPECT_EQ(LogModules()[b].Descendants, std::vector<int32_t>{a});
    EXPECT_EQ(LogModules()[c].Descendants, std::vector<int32_t>{b});
}

TEST_F(PhaseResolutionTest, InterfaceCycleClearsTheEntryAndKeepsTheOthers) {
    const int32_t i = Log(ModuleKind::Interface), j = Log(ModuleKind::Interface),
                  k = Log(ModuleKind::Interface);
    Interface(i, k);
    Interface(i, j);
    Interface(j, i);
    ANALYSIS2::BuildDescendantLists();
    EXPECT_EQ(LogModules()[i].InheritedInterfaces, (std::vector<int32_t>{k, j}));
    // The entry is set to 0 rather than removed, so the vector keeps its length and code that
    // walks InheritedInterfaces has to expect a 0 in it.
    EXPECT_EQ(LogModules()[j].InheritedInterfaces, std::vector<int32_t>{0});
    EXPECT_EQ(LogModules()[k].Descendants, std::vector<int32_t>{i});
    EXPECT_EQ(LogModules()[j].Descendants, std::vector<int32_t>{i});
    EXPECT_EQ(LogModules()[i].DescendantCount, 0);
}

TEST_F(PhaseResolutionTest, DiamondInterfaceGraphsAreWalkedOnce) {
    // 200 levels of two interfaces, each inheriting both of the level below: 2^200 paths.
    constexpr int kLevels = 200;
    std::vector<int32_t> level = {Log(ModuleKind::Interface), Log(ModuleKind::Interface)};
    for (int n = 1; n < kLevels; ++n) {
        std::vector<int32_t> next = {Log(ModuleKind::Interface), Log(ModuleKind::Interface)};
        for (const int32_t upper : next) {
            for (const int32_t lower : level) Interface(upper, lower);
        }
        level = next;
    }
    // A walk along every path would never end; each module is visited once.
    ANALYSIS2::BuildDescendantLists();
    for (const auto& log : LogModules()) {
        // Reaching a module a second time by another path is no cycle. A walk that mistook
        // "already visited" for "still on the current path" would clear links here.
        for (const int32_t n : log.InheritedInterfaces) EXPECT_NE(n, 0);
    }
    // Module 1 lies in the lowest level. Its list holds just the two interfaces that inherit it
    // directly, not those of the levels above them.
    EXPECT_EQ(LogModules()[1].Descendants.size(), 2u);
}

TEST_F(PhaseResolutionTest, OverrideSearchAnswersAlikeOnceTheListsAreBuilt) {
    const std::vector<int32_t> classes = AreaTree();
    // Before the lists exist every module is asked; afterwards only the listed descendants.
    auto answers = [&] {
        std::vector<std::vector<int32_t>> all;
        // The range runs from 0 to one past the last number, so both searches must also agree on
        // numbers that belong to no module.
        for (int32_t m = 0; m <= LogModules().Count() + 1; ++m)
            for (const int32_t params : {0, 1, 2})
                for (const PropertyKind kind : {PropertyKind::None, PropertyKind::Get})
                    all.push_back(ProcModule::FindOverridingProcs(m, u"area", params, kind));
        return all;
    };
    EXPECT_FALSE(modLogModule::DescendantListsBuilt());
    const std::vector<std::vector<int32_t>> before = answers();
    ANALYSIS2::BuildDescendantLists();
    EXPECT_TRUE(modLogModule::DescendantListsBuilt());
    // The vectors are compared element by element, so the order of the procedures found has to
    // agree as well, not only the set.
    EXPECT_EQ(answers(), before);
    // Guards against an empty agreement: two searches that find nothing would also be equal. Class
    // 2 answers the first question and class 10, in the separate pair, the second.
    EXPECT_FALSE(ProcModule::FindOverridingProcs(classes[0], u"area", 1, PropertyKind::None).empty());
    EXPECT_FALSE(ProcModule::FindOverridingProcs(classes[9], u"area", 0, PropertyKind::None).empty());
    // The next analysis starts without the mark, so tables made by hand again are searched in full.
    const FreshAnalysisContext next;
    EXPECT_FALSE(modLogModule::DescendantListsBuilt());
}

// Marking every overridden procedure at once answers as asking each alone: overridable procedures
// of each class, named in other cases and beyond ASCII, some standing apart from their class's
// other procedures in the table.
TEST_F(PhaseResolutionTest, SetOverriddenMarksWhatEachProcedureAnswers) {
    const std::vector<int32_t> classes = AreaTree();
    auto add = [&](int32_t m, std::u16string name, int32_t params, char16_t letter) {
        const int32_t p = Procs().Append();
        Procs()[p].Name = std::move(name);
        Procs()[p].LogModuleNr = m;
        Procs()[p].ParamCount = params;
        Procs()[p].Modifiers = std::u16string(1, letter);
        LogModules()[m].ProcList.push_back(p);
    };
    // With the parameter count outermost, a class's procedures for 0, 1 and 2 parameters are
    // separated in the table by those of the ten other classes.
    for (const int32_t params : {0, 1, 2})
        for (const int32_t m : classes)
            for (const char16_t* name : {u"Area", u"ÄREA", u"Other"})
                add(m, name, params, ModifierLetters::Overridable);
    // The only overriding procedure with this name. Class 4 derives from 1 and 1 from 0, so the
    // match depends on folding Ä and ä together.
    add(classes[4], u"ärea", 1, ModifierLetters::Overrides);
    // Class 2 already has an overridable Area with 2 parameters from the loop, so this adds a
    // duplicate signature within one class.
    add(classes[2], u"Area", 2, ModifierLetters::Overridable);
    ANALYSIS2::BuildDescendantLists();
    NoAnalysisProgress unwatched;
    // Declared after unwatched, which it refers to, so that it is destroyed first.
    ScopedRunProgress shown(unwatched);
    ANALYSIS2::SetOverridden();
    int32_t overridden = 0;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        // IsOverriddenCandidate asks for one procedure at a time and serves as the reference for
        // the marks set in bulk.
        EXPECT_EQ(Procs()[p].IsOverridden, ANALYSIS2::IsOverriddenCandidate(p)) << p;
        overridden += Procs()[p].IsOverridden ? 1 : 0;
    }
    // These bounds rule out a trivial agreement in which both ways mark nothing or nearly
    // everything.
    EXPECT_GT(overridden, 2);
    EXPECT_LT(overridden, Procs().Count() / 2);
}

TEST_F(PhaseResolutionTest, ClassicStartupFormUsesMdiFormLoadAndMissingMainGivesNothing) {
    const int32_t proj = ProjFile::AddDazavazRecord(u"/p/P.vbp");
    Projs()[proj].VBVersion = VBVersionCode::VB6;
    const int32_t mod = Module(proj, u"modMain", FileKind::Module);
    const int32_t form = Module(proj, u"frmMdi", FileKind::Form);
    Proc(VBModules()[mod].File, mod, u"Helper");
    const int32_t load = Proc(VBModules()[form].File, form, u"MDIForm_Load");

    // Main does not exist yet, only Helper, so the missing case has to be tested before Main is
    // added below.
    Projs()[proj].StartUpObject = u"Sub Main";
    ANALYSIS2::ResolveStartupObjects();
    EXPECT_EQ(Projs()[proj].StartUpProcNr, 0);
    EXPECT_EQ(Projs()[proj].StartUpLogModNr, 0);

    // The form is called frmMdi, so the start-up object is matched without regard to case. The
    // same project is resolved again, and each call must replace the earlier result.
    Projs()[proj].StartUpObject = u"FRMMDI";
    ANALYSIS2::ResolveStartupObjects();
    EXPECT_EQ(Projs()[proj].StartUpProcNr, load);
    EXPECT_EQ(Projs()[proj].StartUpFileNr, VBModules()[form].File);
    EXPECT_EQ(Projs()[proj].StartUpLogModNr, VBModules()[form].LogModule);
    EXPECT_TRUE(LogModules()[VBModules()[form].LogModule].IsInstantiated);

    const int32_t main = Proc(VBModules()[mod].File, mod, u"Main");
    Projs()[proj].StartUpObject = u"Sub Main";
    ANALYSIS2::ResolveStartupObjects();
    EXPECT_EQ(Projs()[proj].StartUpProcNr, main);
}

// Namesakes are found per .NET logical module by name in any letter case (Latin-1 letters
// too), whatever order the procedures were declared in; partners, partial implementors, shared
// constructors and custom-event parts are no overloads.
TEST_F(PhaseResolutionTest, NamesakesOfAModuleAreOverloadsInAnyCase) {
    const int32_t a = Log(ModuleKind::Class), b = Log(ModuleKind::Class);
    // IsNet keeps its default here, so Same and same in this module stay without marks although
    // their names match.
    LogModuleRecord classic;
    classic.Kind = ModuleKind::Class;
    const int32_t old = LogModules().Append(classic);
    const auto proc = [](int32_t logModuleNr, std::u16string name) {
        const int32_t p = Procs().Append();
        Procs()[p].Name = std::move(name);
        Procs()[p].LogModuleNr = logModuleNr;
        return p;
    };
    // Draw and DRAW in module a form a pair, while the DRAW of module b stays alone because names
    // are compared only within one logical module.
    const int32_t draw = proc(a, u"Draw"), alone = proc(b, u"DRAW"), other = proc(a, u"Other");
    const int32_t drawCaps = proc(a, u"DRAW"), umlaut = proc(a, u"\u00c4rger"), umlautSmall = proc(b, u"x");
    const int32_t umlautOther = proc(a, u"\u00e4RGER"), partner = proc(a, u"Pair"),
                  pairEnd = proc(a, u"PAIR");
    Procs()[partner].PartnerNr = pairEnd;
    Procs()[pairEnd].PartnerNr = partner;
    const int32_t ctor = proc(a, u"New"), sharedCtor = proc(a, u"new");
    // Once the shared constructor is left out, the instance constructor has no namesake either, so
    // both stay unmarked. The event and its RaiseEvent part behave the same way.
    Procs()[sharedCtor].Role = ProcRole::SharedConstructor;
    const int32_t event = proc(a, u"Changed"), raise = proc(a, u"changed");
    Procs()[raise].CustomEventPart = CustomEventPart::RaiseEvent;
    const int32_t oldOne = proc(old, u"Same"), oldTwo = proc(old, u"same");
    const int32_t marked = proc(b, u"Marked");
    // IsOverloaded can also come from a modifier letter alone. Marked has no second procedure of
    // its name, so HasNamesake stays false, which shows that the two flags are separate.
    Procs()[marked].Modifiers = u"L";
    NoAnalysisProgress unwatched;
    ScopedRunProgress shown(unwatched);
    ANALYSIS2::SetOverloads2();
    for (const int32_t p : {draw, drawCaps, umlaut, umlautOther}) {
        EXPECT_TRUE(Procs()[p].IsOverloaded) << p;
        EXPECT_TRUE(Procs()[p].HasNamesake) << p;
    }
    for (const int32_t p :
         {alone, other, umlautSmall, partner, pairEnd, ctor, sharedCtor, event, raise, oldOne, oldTwo})
        EXPECT_FALSE(Procs()[p].IsOverloaded || Procs()[p].HasNamesake) << p;
    EXPECT_TRUE(Procs()[marked].IsOverloaded);
    EXPECT_FALSE(Procs()[marked].HasNamesake);
}

TEST_F(PhaseResolutionTest, ConnectAddInMakesAnAddIn) {
    const int32_t proj = ProjFile::AddDazavazRecord(u"/p/P.vbp");
    Projs()[proj].VBVersion = VBVersionCode::VB6;
    const int32_t mod = Module(proj, u"modAddIn", FileKind::Module);
    Proc(VBModules()[mod].File, mod, u"Helper");
    EXPECT_FALSE(ANALYSIS2::IsAddInDazavaz(proj));
    Proc(VBModules()[mod].File, mod, u"ConnectAddIn");
    EXPECT_TRUE(ANALYSIS2::IsAddInDazavaz(proj));
    // The procedures stay as they are and only the version changes, so the False result comes from
    // the version: ConnectAddIn counts for the classic project but not for the .NET one.
    Projs()[proj].VBVersion = VBVersionCode::VB2005;
    EXPECT_FALSE(ANALYSIS2::IsAddInDazavaz(proj));
}

TEST_F(PhaseResolutionTest, PartsOfOnePartialClassDependOnEachOther) {
    const int32_t proj = ProjFile::AddDazavazRecord(u"/p/P.vbproj");
    const int32_t a = Module(proj, u"Part1.vb", FileKind::CodeFile);
    const int32_t b = Module(proj, u"Part2.vb", FileKind::CodeFile);
    VBModules()[a].Kind = VBModules()[b].Kind = ModuleKind::Class;
    // Sharing one logical module is what makes the two physical modules parts of the same class;
    // their names differ and play no role.
    VBModules()[b].LogModule = VBModules()[a].LogModule;
    ANALYSIS2::AddPartialClassDependencies();
    EXPECT_TRUE(FileModule::DependsOn(VBModules()[a].File, VBModules()[b].File));
    EXPECT_TRUE(FileModule::DependsOn(VBModules()[b].File, VBModules()[a].File));
}

}  // namespace
}  // namespace codrovan
