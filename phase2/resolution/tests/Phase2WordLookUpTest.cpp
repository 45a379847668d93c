#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "phase1/AnalysisState.h"
#include "phase1/text/VBParse.h"
#include "phase1/text/VBParseShared.h"
#include "phase2/resolution/NameLookUp.h"
#include "phase2/resolution/NamespaceModule.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/modPhase2LookUp.h"
#include "phase2/resolution/tests/Phase2ConditionResolver.h"
#include "phase2/semantics/Overloads.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "tables/XRefTable.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TestTableServices.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// Result types and scopes of the lookup table as the fill step writes them.
constexpr int16_t kProcedure = 1, kIdent = 4, kKeyword = 256, kEvent = 1024;
constexpr int16_t kDazavazOwn = 4, kModuleMember = 6;

// Only what resolving words needs: the name table of the test and open access.
class LookUpServices final : public Phase2Services {
  public:
    struct OpenAccess final : NameAccess {
        bool IsAccessibleFrom(int32_t, int32_t, int32_t, int32_t, int32_t) override { return true; }
        bool IsModuleAccessible(int32_t, int32_t, int32_t) override { return true; }
    };
    ProblemStore& Problems() override { throw InternalFault("test", "no problem store"); }
    int32_t GetProblemRefTextNum(std::u16string_view) override { return -1; }
    CompCond& Conditions() override { throw InternalFault("test", "no conditions"); }
    NameLookUp& Names() override { return *modPhase2LookUp::GlobalNameLookUp(); }
    NameAccess& Access() override { return access; }
    const FileBlockIndex& BlockIndex() override { return index; }
    std::shared_ptr<CodeFlowGraph> NewCodeFlow() override { return std::make_shared<CodeFlowRecorder>(); }
    CommentOut& CommentOutDetector() override { throw InternalFault("test", "no detector"); }
    Indentation& FileIndentation(int32_t) override { return indentation; }
    bool LookUpWord(Phase2& walk, std::u16string_view word) override { return walk.LookUpWord(word); }
    Phase2Expressions& Expressions() override { throw InternalFault("test", "no expression types"); }

    OpenAccess access;
    FileBlockIndex index;
    Indentation indentation;
};

// A project built record by record, with the lookup table filled by hand as the fill step would.
struct Tables {
    explicit Tables(VBVersionCode version) : version(version) {
        testing::RequireEmptyTables("Tables");
        NamespaceModule::Reset();
        AnalysisState() = AnalysisStateRecord();
        ProjRecord proj;
        proj.Name = u"Ledger";
        proj.VBVersion = version;
        Projs().Append(std::move(proj));
        modPhase2LookUp::NewGlobalNameLookUp().Init(256);
    }
    ~Tables() { modPhase2LookUp::ReleaseGlobalNameLookUp(); }

    // The views answer as their interface does, whatever an earlier test of this program wired.
    codrovan::testing::PlainViewServices views;

    int32_t AddFile(const char16_t* path, std::vector<ImportEntry> imports = {}) {
        FileRecord file;
        file.Path = path;
        file.VBVersion = version;
        file.ProjNr = 1;
        file.ProjNrs = {1};
        file.Imports = std::move(imports);
        const int32_t nr = Files().Append(std::move(file));
        Projs()[1].FileNrs.push_back(nr);
        return nr;
    }
    // A logical module with one physical module in the file; returns the logical module.
    int32_t AddModule(const char16_t* name, int32_t fileNr, int32_t parent = 0, int32_t base = 0) {
        LogModuleRecord log;
        log.Name = name;
        log.Parent = parent;
        log.BaseModule = base;
        log.Kind = parent || base ? ModuleKind::Class : ModuleKind::Module;
        const int32_t logNr = LogModules().Append(std::move(log));
        VBModuleRecord module;
        module.Name = name;
        module.File = fileNr;
        module.LogModule = logNr;
        LogModules()[logNr].MainVBModule = VBModules().Append(std::move(module));
        return logNr;
    }
    int32_t VBModuleOf(int32_t logNr) const { return LogModules()[logNr].MainVBModule; }
    int32_t AddProc(const char16_t* name, int32_t logNr, bool isFunction = false, int16_t type = kProcedure) {
        ProcRecord proc;
        proc.Name = name;
        proc.LogModuleNr = logNr;
        proc.VBModuleNr = VBModuleOf(logNr);
        proc.FileNr = VBModules()[proc.VBModuleNr].File;
        proc.IsFunction = isFunction;
        proc.Scope = ScopeLevel::Public;
        const int32_t nr = Procs().Append(std::move(proc));
        Name(name, logNr, kModuleMember, type, nr);
        return nr;
    }
    int32_t AddLocal(int32_t procNr, const char16_t* name, int32_t line,
                     PassingMode passing = PassingMode::None, const char16_t* value = u"",
                     bool isConst = false) {
        IdentRecord local;
        local.Name = name;
        local.ProcNr = procNr;
        local.LineNr = line;
        local.Passing = passing;
        local.ValueText = value;
        local.IsConst = isConst;
        local.FileNr = Procs()[procNr].FileNr;
        local.VBModuleNr = Procs()[procNr].VBModuleNr;
        const int32_t nr = LocalIdents().Append(std::move(local));
        ProcRecord& proc = Procs()[procNr];
        int32_t& first = passing != PassingMode::None ? proc.FirstParamNr : proc.FirstLocalNr;
        int32_t& last = passing != PassingMode::None ? proc.LastParamNr : proc.LastLocalNr;
        if (first == 0) first = nr;
        last = nr;
        return nr;
    }
    // A module-level identifier; a public one is also visible in the whole project.
    int32_t AddIdent(const char16_t* name, int32_t logNr, int32_t line, const char16_t* value = u"",
                     bool isConst = false, ScopeLevel scope = ScopeLevel::Private) {
        IdentRecord ident;
        ident.Name = name;
        ident.VBModuleNr = VBModuleOf(logNr);
        ident.FileNr = VBModules()[ident.VBModuleNr].File;
        ident.LineNr = line;
        ident.ValueText = value;
        ident.IsConst = isConst;
        ident.Scope = scope;
        const int32_t nr = Idents().Append(std::move(ident));
        Name(name, logNr, kModuleMember, kIdent, nr);
        if (scope == ScopeLevel::Public) Name(name, 1, kDazavazOwn, kIdent, nr);
        return nr;
    }
    void Name(std::u16string_view name, int32_t location, int16_t scope, int16_t type, int32_t ref) {
        modPhase2LookUp::GlobalNameLookUp()->AddName(name, location, scope, type, ref);
    }
    void Sort() { modPhase2LookUp::GlobalNameLookUp()->Sort(); }

    VBVersionCode version;
};

// Looks a word up as the statement analysis does: the rest of the statement after the word is
// LineText.
bool LookUp(Phase2& walk, std::u16string_view word, std::u16string_view rest = u"") {
    walk.LineText = rest;
    walk.awsType = 0;
    return walk.LookUpWord(word);
}

class Phase2WordLookUpTest : public ::testing::Test {
  protected:
    LookUpServices services;
};

TEST_F(Phase2WordLookUpTest, LocalsParametersModuleVariablesAndEvents) {
    Tables t(VBVersionCode::VB6);
    const int32_t file = t.AddFile(u"/p/modLedger.bas");
    const int32_t module = t.AddModule(u"modLedger", file);
    const int32_t total = t.AddIdent(u"Total", module, 2);
    const int32_t changed = t.AddProc(u"Changed", module, false, kEvent);
    Procs()[changed].IsEvent = true;
    const int32_t post = t.AddProc(u"Post", module);
    const int32_t amountParam = t.AddLocal(post, u"Amount", 4, PassingMode::ByVal);
    t.AddLocal(post, u"Amount", 6);
    const int32_t totalLocal = t.AddLocal(post, u"Total", 8);
    t.Sort();
    XRefs().Reset();

    Phase2 walk(services);
    walk.ResetLocation();
    walk.SetLocation(3, post);
    walk.Flags.AssignmentStart = true;

    // Line 7 is before the local Dim of line 8: the module variable answers, written here.
    walk.LineNr = 7;
    ASSERT_TRUE(LookUp(walk, u"total", u" = amount + 1"));
    EXPECT_EQ(walk.awsType, 3);
    EXPECT_EQ(walk.awsIdent, total);
    walk.Flags.AssignmentStart = false;
    // The parameter is searched before the local of the same name.
    ASSERT_TRUE(LookUp(walk, u"amount", u" + 1"));
    EXPECT_EQ(walk.awsType, 5);
    EXPECT_EQ(walk.awsIdent, amountParam);
    // From line 9 on the local hides the module variable.
    walk.LineNr = 9;
    ASSERT_TRUE(LookUp(walk, u"total"));
    EXPECT_EQ(walk.awsType, 5);
    EXPECT_EQ(walk.awsIdent, totalLocal);

    ASSERT_EQ(XRefs().Count(), 3);
    EXPECT_EQ(XRefs()[1].Kind, 1);  // Write of the module variable
    EXPECT_EQ(XRefs()[1].TargetKind, 1);
    EXPECT_EQ(XRefs()[1].LineNr, 7);
    EXPECT_EQ(XRefs()[1].ProcNr, post);
    EXPECT_EQ(XRefs()[2].Kind, 2);  // Read of the parameter
    EXPECT_EQ(XRefs()[2].TargetKind, 2);
    EXPECT_EQ(XRefs()[3].TargetNr, totalLocal);

    // An event name resolves only where events are named; elsewhere it is unknown and records
    // nothing, and the member after it is absorbed instead of being looked up around it.
    EXPECT_FALSE(LookUp(walk, u"changed", u".total"));
    EXPECT_EQ(walk.awsType, 0);
    EXPECT_TRUE(LookUp(walk, u".total"));
    EXPECT_EQ(walk.awsType, 0);
    EXPECT_EQ(XRefs().Count(), 3);
    walk.Flags.InEventOrHandles = true;
    ASSERT_TRUE(LookUp(walk, u"changed"));
    EXPECT_EQ(walk.awsProc, changed);
    walk.Flags.InEventOrHandles = false;

    // A dotted word outside a With block and a member chain finds nothing.
    EXPECT_FALSE(LookUp(walk, u".total"));
}

TEST_F(Phase2WordLookUpTest, SetLocationAtNestedClassProcedurePushesScopesInOrder) {
    Tables t(VBVersionCode::VB2008);
    Projs()[1].RootNamespace = u"Acme.Ledger";
    NamespaceModule::AddRootNamespace(1);
    const int32_t projFile = t.AddFile(u"/p/Ledger.vbproj");
    Projs()[1].ProjFileNr = projFile;
    const int32_t shared = t.AddFile(u"/p/Shared.vb");
    const int32_t helpers = t.AddModule(u"Helpers", shared);
    Files()[projFile].Imports = {ImportEntry{u"", u"Helpers", ImportKind::LogModule, helpers}};
    const int32_t file = t.AddFile(u"/p/Books.vb");
    const int32_t outer = t.AddModule(u"Books", file);
    const int32_t inner = t.AddModule(u"Page", file, outer);
    const int32_t turn = t.AddProc(u"Turn", inner);
    Files()[file].Imports = {ImportEntry{u"", u"Helpers", ImportKind::LogModule, helpers},
                             ImportEntry{u"H", u"Helpers", ImportKind::LogModule, helpers}};
    t.Sort();

    Phase2 walk(services);
    walk.ResetLocation();
    walk.SetLocation(3, turn);
    std::vector<std::pair<int32_t, int32_t>> pushed;
    for (int32_t i = 1; i <= walk.ScopeCount; ++i)
        pushed.emplace_back(walk.Scope(i).ScopeType, walk.Scope(i).Number);
    const int32_t acme = Namespaces()[Projs()[1].RootNamespaceNr].Parent;
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {0, 1},                                           // the project as code outside it sees it
        {17, helpers},                                    // Imports of the project file
        {17, helpers}, {16, file},                        // Imports of the file, then its aliases
        {11, acme},    {11, Projs()[1].RootNamespaceNr},  // the root namespace chain
        {1, 1},                                           // the project's own public names
        {17, outer},   {17, inner},                       // outer class, inner class
        {3, turn}};
    EXPECT_EQ(pushed, expected);
    EXPECT_EQ(walk.ContextKind, 3);
    EXPECT_EQ(walk.ProcNr, turn);
    EXPECT_EQ(walk.FileNr, file);

    // A negative number leaves out the root namespaces and the project's public names.
    walk.ResetLocation();
    walk.SetLocation(3, -turn);
    for (int32_t i = 1; i <= walk.ScopeCount; ++i) {
        EXPECT_NE(walk.Scope(i).ScopeType, 11);
        EXPECT_NE(walk.Scope(i).ScopeType, 1);
    }
}

TEST_F(Phase2WordLookUpTest, MeAndMyBaseMembers) {
    Tables t(VBVersionCode::VB2008);
    const int32_t file = t.AddFile(u"/p/Accounts.vb");
    const int32_t base = t.AddModule(u"Account", file);
    const int32_t derived = t.AddModule(u"Savings", file, 0, base);
    const int32_t baseF = t.AddProc(u"F", base, true);
    const int32_t derivedF = t.AddProc(u"F", derived, true);
    const int32_t caller = t.AddProc(u"Run", derived);
    const int32_t other = t.AddProc(u"Other", base);
    for (int32_t module : {base, derived}) {
        t.Name(u"me", module, kModuleMember, kKeyword, 51);
        t.Name(u"mybase", module, kModuleMember, kKeyword, 53);
    }
    t.Sort();
    XRefs().Reset();

    Phase2 walk(services);
    walk.ResetLocation();
    walk.SetLocation(3, caller);
    walk.LineNr = 3;

    // "me" is the class itself, with no reference to it; its F is the derived one, dispatched.
    ASSERT_TRUE(LookUp(walk, u"me", u".f()"));
    EXPECT_EQ(walk.awsType, 2);
    EXPECT_EQ(walk.awsLogModule, derived);
    EXPECT_EQ(XRefs().Count(), 0);
    ASSERT_TRUE(LookUp(walk, u".f", u"()"));
    EXPECT_EQ(walk.awsType, 1);
    EXPECT_EQ(walk.awsProc, derivedF);
    EXPECT_EQ(walk.ParseContextCount, 0);

    // "mybase" is the base class; its F is used without virtual dispatch.
    ASSERT_TRUE(LookUp(walk, u"mybase", u".f()"));
    EXPECT_EQ(walk.awsLogModule, base);
    ASSERT_TRUE(LookUp(walk, u".f", u"()"));
    EXPECT_EQ(walk.awsType, 6);
    EXPECT_EQ(walk.awsProc, baseF);

    // The derived F's call, the base class's use and the base F's call.
    ASSERT_EQ(XRefs().Count(), 3);
    EXPECT_EQ(XRefs()[1].Kind, 15);
    EXPECT_EQ(XRefs()[1].TargetNr, derivedF);
    EXPECT_EQ(XRefs()[2].Kind, 29);
    EXPECT_EQ(XRefs()[2].TargetNr, base);
    EXPECT_EQ(XRefs()[3].TargetNr, baseF);

    // A class without a base: "mybase" still answers, as the keyword of the module.
    walk.ResetLocation();
    walk.SetLocation(3, other);
    ASSERT_TRUE(LookUp(walk, u"mybase", u""));
    EXPECT_EQ(walk.awsType, 16);
}

// A classic property's accessors are found once per file walk and kept, or once for every file
// while the walk's scope of kept answers lives (each round a new walk, as the next file): the walk
// chooses among them as the module's search does, at every use, and a procedure table that grew
// after the first use (another accessor of the same property) is searched again.
void ChooseAccessorsInRounds(LookUpServices& services, bool keptForTheWalk) {
    {
        std::optional<Overloads::KeptAnswersScope> scope;
        if (keptForTheWalk) scope.emplace();
        Tables t(VBVersionCode::VB6);
        const int32_t file = t.AddFile(u"/p/Account.cls");
        const int32_t module = t.AddModule(u"Account", file);
        auto property = [&](int32_t nr, PropertyKind kind) {
            Procs()[nr].PropertyKind = kind;
            LogModules()[module].ProcList.push_back(nr);
            return nr;
        };
        const int32_t get = property(t.AddProc(u"Balance", module, true), PropertyKind::Get);
        const int32_t let = property(t.AddProc(u"Balance", module), PropertyKind::Let);
        const int32_t post = t.AddProc(u"Post", module);
        LogModules()[module].ProcList.push_back(post);
        t.Sort();
        XRefs().Reset();

        std::unique_ptr<Phase2> walk;
        auto startWalk = [&] {
            walk = std::make_unique<Phase2>(services);
            walk->ResetLocation();
            walk->SetLocation(3, post);
            walk->LineNr = 3;
        };
        startWalk();
        struct Use {
            const char16_t* rest;
            bool assignmentStart, setStatement;
        };
        // Read, written by Let, written by Set: without a Set accessor the Let one is written.
        const Use uses[] = {{u" + 1", false, false}, {u" = 1", true, false}, {u" = other", true, true}};
        auto chosen = [&](const Use& use) {
            walk->Flags.AssignmentStart = use.assignmentStart;
            walk->Flags.IsSetStatement = use.setStatement;
            EXPECT_TRUE(LookUp(*walk, u"balance", use.rest));
            return walk->awsProc;
        };
        for (int round = 0; round < 3; ++round) {
            if (keptForTheWalk) startWalk();
            EXPECT_EQ(chosen(uses[0]), get);
            EXPECT_EQ(chosen(uses[1]), let);
            EXPECT_EQ(chosen(uses[2]), let);
        }

        // A Set accessor added to the module after those uses is the one a Set statement writes.
        ProcRecord setProc = Procs()[let];
        setProc.PropertyKind = PropertyKind::Set;
        const int32_t set = property(Procs().Append(std::move(setProc)), PropertyKind::Set);
        if (keptForTheWalk) startWalk();
        EXPECT_EQ(chosen(uses[0]), get);
        EXPECT_EQ(chosen(uses[1]), let);
        EXPECT_EQ(chosen(uses[2]), set);
    }
}

TEST_F(Phase2WordLookUpTest, PropertyAccessorsAreChosenAsTheModuleHoldsThem) {
    ChooseAccessorsInRounds(services, false);
}

TEST_F(Phase2WordLookUpTest, PropertyAccessorsKeptForTheWalkAreChosenAsTheModuleHoldsThem) {
    ChooseAccessorsInRounds(services, true);
}

// Type names resolve at their declaring location: the generic object types get their numbers,
// intrinsic types stay untouched, a generic class is found with its arguments skipped, record
// fields get the pair appended, and a form control whose class is a user control of the project
// is linked to it.
TEST_F(Phase2WordLookUpTest, TypeReferencesOfDeclarations) {
    Tables t(VBVersionCode::VB6);
    const int32_t formFile = t.AddFile(u"/p/Main.frm");
    Files()[formFile].Kind = FileKind::Form;
    const int32_t form = t.AddModule(u"Main", formFile);
    const int32_t ctlFile = t.AddFile(u"/p/Dial.ctl");
    Files()[ctlFile].Kind = FileKind::UserControl;
    const int32_t dial = t.AddModule(u"Dial", ctlFile);
    LogModules()[dial].VBVersion = VBVersionCode::VB6;
    const int32_t list = t.AddModule(u"List", ctlFile);
    t.Name(u"dial", 1, kDazavazOwn, 2, dial);
    t.Name(u"list", 1, kDazavazOwn, 2, list);
    const int32_t record = [&] {
        StructRecord rec;
        rec.Name = u"Pair";
        rec.Kind = StructKind::Type;
        rec.FileNr = formFile;
        rec.VBModuleNr = t.VBModuleOf(form);
        rec.Entries = {StructEntry{u"Value", 1, u"Variant"}, StructEntry{u"Count", 2, u"Long"},
                       StructEntry{u"Owner", 3, u"Dial"}};
        return Structs().Append(std::move(rec));
    }();
    CtrlRecord button;
    button.Name = u"Dial1";
    button.FileNr = formFile;
    button.TypeAsWritten = u"Dial";
    const int32_t ctrl = Ctrls().Append(std::move(button));
    t.Sort();

    Phase2 walk(services);
    struct Case {
        std::u16string_view name;
        int32_t kind, nr;
    };
    const Case cases[] = {{u"object", 0, 20},  {u"variant", 0, 20},           {u"form", 0, 21},
                          {u"mdiform", 0, 22}, {u"control", 0, 23},           {u"long", 7, 7},
                          {u"dial", 1, dial},  {u"list(of string)", 1, list}, {u"nowhere", 0, 0}};
    for (const Case& c : cases) {
        int32_t kind = 7, nr = 7;
        if (c.name != u"long") kind = 0;
        walk.SetTypeRef(2, t.VBModuleOf(form), c.name, kind, nr, 6, true);
        EXPECT_EQ(std::pair(kind, nr), std::pair(c.kind, c.nr)) << ToUtf8(c.name);
    }

    walk.SetTypeRefs();
    const auto& entries = Structs()[record].Entries;
    EXPECT_EQ(std::pair(entries[0].TypeRefKind, entries[0].TypeRefNr), std::pair(0, 20));
    EXPECT_EQ(std::pair(entries[1].TypeRefKind, entries[1].TypeRefNr), std::pair(0, 0));
    EXPECT_EQ(std::pair(entries[2].TypeRefKind, entries[2].TypeRefNr), std::pair(1, dial));
    EXPECT_EQ(Ctrls()[ctrl].ClassModule, dial);
    EXPECT_TRUE(FileModule::DependsOn(formFile, ctlFile));
    EXPECT_TRUE(walk.TakeResolutionErrors().empty());
}

// The type pass sets a place up from the copy of the place before when the declarations of one
// module or procedure follow each other: every answer is the one a walk that sets each place up
// anew gives, also where the places change back and forth and a name means a class of each module.
TEST_F(Phase2WordLookUpTest, TypePassAnswersAsPlacesSetUpAnew) {
    Tables t(VBVersionCode::VB6);
    const int32_t fileA = t.AddFile(u"/p/modA.bas");
    const int32_t a = t.AddModule(u"modA", fileA);
    const int32_t cellA = t.AddModule(u"Cell", fileA, a);
    const int32_t fileB = t.AddFile(u"/p/modB.bas");
    const int32_t b = t.AddModule(u"modB", fileB);
    const int32_t cellB = t.AddModule(u"Cell", fileB, b);
    t.Name(u"cell", a, kModuleMember, 2, cellA);
    t.Name(u"cell", b, kModuleMember, 2, cellB);
    const int32_t procA = t.AddProc(u"RunA", a);
    const int32_t procB = t.AddProc(u"RunB", b);
    // The procedures of a module share their answers for their locals' types, but not with one
    // of another class in the module, whose scopes hold a Cell of its own.
    const int32_t stopA = t.AddProc(u"StopA", a);
    const int32_t inner = t.AddModule(u"Inner", fileA, a);
    const int32_t cellI = t.AddModule(u"Cell", fileA, inner);
    t.Name(u"cell", inner, kModuleMember, 2, cellI);
    const int32_t deep = t.AddProc(u"Deep", a);
    Procs()[deep].LogModuleNr = inner;
    // Members of a library module, whose parameters share the module's answers unless a
    // parameter takes the type name's first word.
    const int32_t lib = t.AddModule(u"Lib", fileB);
    VBModules()[t.VBModuleOf(lib)].IsLibrary = true;
    const int32_t cellL = t.AddModule(u"Cell", fileB, lib);
    t.Name(u"cell", lib, kModuleMember, 2, cellL);
    const int32_t openL = t.AddProc(u"Open", lib);
    const int32_t closeL = t.AddProc(u"Close", lib);
    const int32_t flushL = t.AddProc(u"Flush", lib);
    // Type parameters are no names the look-up knows: generic procedures share as the others.
    const int32_t mapL = t.AddProc(u"Map", lib);
    Procs()[mapL].SetTypeParams(u"(Of T)");
    const int32_t sortA = t.AddProc(u"SortA", a);
    Procs()[sortA].SetTypeParams(u"(Of T)");
    struct Case {
        int32_t module;  // the module of a module-level name, else 0
        int32_t proc;    // the procedure of a local
        std::u16string_view type;
        int32_t nr;                           // the class it names
        const char16_t* parameter = nullptr;  // the name of a parameter, else a local "v"
    };
    const Case cases[] = {{a, 0, u"Cell", cellA},
                          {a, 0, u"Cell", cellA},
                          {b, 0, u"Cell", cellB},
                          {a, 0, u"Nowhere", 0},
                          {b, 0, u"Cell", cellB},
                          {b, 0, u"Cell()", cellB},
                          {0, procA, u"Cell", cellA},
                          {0, procA, u"Cell", cellA},
                          {0, procB, u"Cell", cellB},
                          {0, procA, u"Cell", cellA},
                          {0, procB, u"Nowhere", 0},
                          {0, procB, u"Cell", cellB},
                          {0, stopA, u"Cell", cellA},
                          {0, deep, u"Cell", cellI},
                          {0, procA, u"Cell", cellA},
                          {0, stopA, u"Cell()", cellA},
                          {0, openL, u"Cell", cellL, u"v"},
                          {0, closeL, u"Cell", cellL, u"w"},
                          {0, flushL, u"Cell", cellL, u"z"},
                          {0, closeL, u"Nowhere", 0, u"x"},
                          {0, openL, u"Cell()", cellL, u"cell"},
                          {lib, 0, u"Cell", cellL},
                          {0, mapL, u"Cell", cellL, u"t"},
                          {0, sortA, u"Cell", cellA},
                          {0, mapL, u"Cell()", cellL, u"cell"},
                          {0, closeL, u"Cell()", cellL, u"y"}};
    std::vector<int32_t> numbers;
    for (const Case& c : cases) {
        const int32_t nr = c.module != 0 ? t.AddIdent(u"v", c.module, 2)
                           : c.parameter ? t.AddLocal(c.proc, c.parameter, 2, PassingMode::ByVal)
                                         : t.AddLocal(c.proc, u"v", 2);
        (c.module != 0 ? Idents()[nr] : LocalIdents()[nr]).TypeName = std::u16string(c.type);
        numbers.push_back(nr);
    }
    t.Sort();

    Phase2 pass(services);
    pass.SetTypeRefs();
    EXPECT_TRUE(pass.TakeResolutionErrors().empty());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const IdentRecord& ident = c.module != 0 ? Idents()[numbers[i]] : LocalIdents()[numbers[i]];
        // A walk of its own for each case: nothing kept from another place.
        Phase2 fresh(services);
        int32_t kind = 0, nr = 0;
        std::u16string lower = TextView::Lower(c.type);
        fresh.SetTypeRef(c.module != 0 ? 2 : 3, c.module != 0 ? t.VBModuleOf(c.module) : c.proc, lower, kind,
                         nr, 6, true);
        EXPECT_EQ(std::pair(ident.TypeRefKind, ident.TypeRefNr), std::pair(kind, nr)) << i;
        EXPECT_EQ(ident.TypeRefNr, c.nr) << i;
    }
}

// A With block over an object pushes the late-bound type, over a name that does not resolve the
// unknown one; dotted words inside resolve in it, undotted words as before.
TEST_F(Phase2WordLookUpTest, WithScopesOfLateBoundAndUnknownObjects) {
    Tables t(VBVersionCode::VB6);
    const int32_t file = t.AddFile(u"/p/Mod.bas");
    const int32_t module = t.AddModule(u"Mod", file);
    const int32_t run = t.AddProc(u"Run", module);
    const int32_t local = t.AddLocal(run, u"o", 1);
    LocalIdents()[local].TypeRefNr = 20;
    t.Sort();

    Phase2 walk(services);
    walk.ResetLocation();
    walk.SetLocation(3, run);
    walk.LineNr = 2;
    const int32_t before = walk.ScopeCount;
    walk.Flags.IsWithStatement = true;
    ASSERT_TRUE(LookUp(walk, u"o"));
    ASSERT_EQ(walk.ScopeCount, before + 1);
    EXPECT_EQ(walk.Scope(walk.ScopeCount).ScopeType, 20);
    EXPECT_TRUE(walk.Scope(walk.ScopeCount).IsWith);
    walk.PopWithScopes();
    EXPECT_EQ(walk.ScopeCount, before);

    walk.Flags.IsWithStatement = true;
    EXPECT_FALSE(LookUp(walk, u"unknownthing"));
    ASSERT_EQ(walk.ScopeCount, before + 1);
    EXPECT_EQ(walk.Scope(walk.ScopeCount).ScopeType, 8);
    EXPECT_TRUE(walk.Scope(walk.ScopeCount).IsWith);
    // Inside the block a dotted member resolves as unknown, an undotted local as itself.
    EXPECT_TRUE(LookUp(walk, u".anything"));
    EXPECT_EQ(walk.awsType, 0);
    EXPECT_TRUE(LookUp(walk, u"o"));
    EXPECT_EQ(walk.awsType, 5);
}

// A control of a control array carries its index: the first parenthesis after it is its own, the
// next goes to the default member of its class.
TEST_F(Phase2WordLookUpTest, ControlArrayElementSkipsItsIndex) {
    Tables t(VBVersionCode::VB6);
    const int32_t file = t.AddFile(u"/p/Main.frm");
    const int32_t form = t.AddModule(u"Main", file);
    const int32_t cls = t.AddModule(u"Gauge", file);
    const int32_t value = t.AddIdent(u"Value", cls, 1, u"", false, ScopeLevel::Public);
    LogModules()[cls].DefaultMemberIdent = value;
    CtrlRecord gauge;
    gauge.Name = u"Gauge1";
    gauge.FileNr = file;
    gauge.IsArrayMember = true;
    gauge.ClassModule = cls;
    const int32_t ctrl = Ctrls().Append(std::move(gauge));
    t.Sort();

    Phase2 walk(services);
    walk.ResetLocation();
    walk.SetLocation(2, t.VBModuleOf(form));
    walk.SetWordTypeContext(false, 9, ctrl);
    EXPECT_EQ(walk.MemberClassNr, cls);
    EXPECT_EQ(walk.MemberParenthesesToSkip, 1);
    walk.LineText = u"1)(2)";
    EXPECT_FALSE(walk.ApplyDefaultMember(false));
    EXPECT_EQ(walk.MemberParenthesesToSkip, 0);
    walk.LineText = u"2)";
    EXPECT_TRUE(walk.ApplyDefaultMember(false));
    EXPECT_EQ(walk.awsType, 3);
    EXPECT_EQ(walk.awsIdent, value);
}

// AddressOf in the handler part of an AddHandler statement keeps the procedure whose signature
// matches the statement's event; elsewhere every procedure of the name is a candidate.
TEST_F(Phase2WordLookUpTest, AddressOfInAddHandlerPicksTheEventSignature) {
    Tables t(VBVersionCode::VB2010);
    const int32_t file = t.AddFile(u"/p/Clock.vb");
    const int32_t clock = t.AddModule(u"Clock", file, 0, 0);
    LogModules()[clock].Kind = ModuleKind::Class;
    auto procedure = [&](const char16_t* name, std::vector<const char16_t*> types, bool isEvent) {
        const int32_t p = t.AddProc(name, clock);
        Procs()[p].IsEvent = isEvent;
        LogModules()[clock].ProcList.push_back(p);
        for (const char16_t* type : types) {
            const int32_t param = t.AddLocal(p, u"arg", 0, PassingMode::ByVal);
            LocalIdents()[param].TypeName = type;
            ++Procs()[p].ParamCount;
        }
        return p;
    };
    const int32_t tick = procedure(u"Tick", {u"Object", u"EventArgs"}, true);
    const int32_t byCount = procedure(u"OnTick", {u"Integer"}, false);
    const int32_t bySender = procedure(u"OnTick", {u"Object", u"EventArgs"}, false);
    const int32_t run = procedure(u"Run", {}, false);
    t.Sort();

    Phase2 walk(services);
    walk.ResetLocation();
    walk.SetLocation(3, run);
    walk.Flags.InAddHandler = true;
    walk.NoteAddHandlerEvent(tick);
    EXPECT_EQ(walk.AddHandlerEventNr, tick);
    walk.NoteAddHandlerEvent(byCount);  // no event: the remembered one stays
    EXPECT_EQ(walk.AddHandlerEventNr, tick);
    EXPECT_EQ(walk.AddressOfCandidates(byCount), (std::vector<int32_t>{byCount, bySender}));
    walk.AddHandlerHandlerPart = true;
    EXPECT_EQ(walk.AddressOfCandidates(byCount), (std::vector<int32_t>{bySender}));
}

TEST(Phase2Location, PostDottedTexts) {
    struct Case {
        std::u16string_view text;
        bool postDotted;
    };
    const Case cases[] = {{u".Name", true},       {u"!Field", true},      {u"(1)(2).Name", true},
                          {u"!1", false},         {u"(1) + 2", false},    {u"", false},
                          {u" .Name", false},     {u"(1", false},         {u"(a.b) + c.d", false},
                          {u"(x(1).y)", false},   {u"(\"a).b\")", false}, {u"(1) .Name", false},
                          {u"(\")\").Name", true}};
    for (const Case& c : cases) EXPECT_EQ(Phase2::IsPostDotted(c.text, 6), c.postDotted) << ToUtf8(c.text);
}

// The text after a called word: what belongs to the call and how many arguments it passes.
struct CallHeadCase {
    int32_t version;
    bool statementStart;
    std::u16string rest;
    bool allowNoArguments;
    std::u16string head;
    int32_t count;
};

TEST_F(Phase2WordLookUpTest, CallHeadAndArgumentCount) {
    const std::vector<CallHeadCase> cases = {
        // Classic call statements pass arguments without parentheses, up to the statement's end.
        {6, true, u" a, b", false, u"a, b", 2},
        {6, true, u" a, b: c", false, u"a, b: c", 2},
        {6, true, u"", false, u"", 0},
        {6, true, u" a", true, u"a", 0},
        // A type character is no argument; an assigned value neither.
        {6, true, u"$ = 5", false, u"", 0},
        {6, true, u"(1, 2) = x", false, u"(1, 2)", 2},
        // Elsewhere, and always in VB.NET, only parentheses hold arguments.
        {6, false, u" + 1", false, u"", -1},
        {6, false, u" + 1", true, u"", 0},
        {9, true, u" = 5", false, u"", -1},
        {9, true, u"&= \"x\"", false, u"", -1},
        {9, true, u"(i) += 1", false, u"(i)", 1},
        {9, false, u"(1, f(2, 3)) + 4", false, u"(1, f(2, 3)) + 4", 2},
        {9, false, u"() + 1", false, u"() + 1", 0},
        {9, false, u" : Other()", false, u"", 0},
    };
    Phase2 walk(services);
    for (const CallHeadCase& c : cases) {
        SCOPED_TRACE(ToUtf8(c.rest));
        walk.VBVersion = c.version;
        walk.Flags.AssignmentStart = c.statementStart;
        walk.LineText = c.rest;
        EXPECT_EQ(walk.IsCallStatementContext(), c.statementStart && c.version <= 7);
        EXPECT_EQ(std::u16string(walk.CallHead(walk.LineText)), c.head);
        EXPECT_EQ(walk.CountCallArguments(c.allowNoArguments, false), c.count);
        EXPECT_EQ(walk.CountCallArguments(c.allowNoArguments, true), c.count);
    }
}

// A text after the word that opens a parenthesis is counted from the list the overload choice
// reads out of it: the count is the one its call head gives, and the list the one
// GetParenthesizedPart takes out of the text, whatever follows the parentheses.
TEST_F(Phase2WordLookUpTest, OpeningArgumentListAgreesWithCallHead) {
    const std::u16string lists[] = {
        u"()", u"( )", u"(a)", u"(a, b)", u"(a, , c)", u"(, )", u"(,)", u"(a,)",
        // Assignments after the list, and operators that are none.
        u"(a, b) = x", u"(1, 2) = (3, 4)", u"(i) += 1", u"(i) -= f(1, 2)", u"(a) =(b, c)", u"(x) = y, z",
        u"(a) <<= 2", u"(a, b) ==c", u"(a, b) & \"x\"", u"(a) = \"(\"", u"(a = b, c)", u"(a) .b(1, 2)",
        u"(a)(1, 2)", u"(a) : b = (c, d)", u"(a) ' c, d",
        // Named arguments, strings with commas and parentheses, nested calls and indexes.
        u"(a := 1, b := \"x, y\")", u"(\"a, (b\", c)", u"(\"\"\"\", d)", u"(\"x\" & \"(\", 2)",
        u"(f(1, 2), g(h(3), 4))", u"(a(1, 2).b, c)", u"(a(1)(2), b(3, 4))", u"([a], [b c])", u"(a!b, c)",
        u"(Function(x) x + 1, y)", u"(If(a, b, c), d)", u"(#1/2/2000#, 3)",
        // Literals of arrays and XML, continued lines, lists that never close.
        u"({1, 2}, 3)", u"(New Integer() {1, 2}, x)", u"(<x a=\"1, 2\"/>, y)", u"(<x>(, </x>, y)",
        u"(a, _\n b)", u"(a, _\r\n b) = c", u"(a, b", u"((a, b)", u"(a)) = 1", u"(a, (b) = c", u"(\"a, b)",
        u"(a) = (b"};
    Phase2 walk(services);
    for (const int32_t version : {6, 9, 12}) {
        for (const bool statementStart : {false, true}) {
            for (const std::u16string& list : lists) {
                for (const std::u16string lead : {u"", u" ", u"   "}) {
                    const std::u16string text = lead + list;
                    SCOPED_TRACE(ToUtf8(text) + " in " + std::to_string(version));
                    walk.VBVersion = version;
                    walk.Flags.AssignmentStart = statementStart;
                    walk.LineText = text;
                    const std::u16string_view head = walk.CallHead(walk.LineText);
                    ASSERT_TRUE(head.starts_with(u"("));
                    std::u16string_view rest = TextView::LTrim(walk.LineText);
                    const std::u16string_view expected = VBParseShared::GetParenthesizedPart(rest, true);
                    int32_t count = -5;
                    EXPECT_EQ(std::u16string(walk.OpeningCallArgumentList(count)), std::u16string(expected));
                    EXPECT_EQ(count, VBParse::CountListArguments(expected));
                    EXPECT_EQ(walk.CountCallArguments(false, false), VBParse::CountArguments(head, version));
                    EXPECT_EQ(walk.CountCallArguments(true, false), count);
                }
            }
        }
    }
}

// Constants through phase 2: names resolve where the expression is written, a found constant's
// value text where the constant is declared.
class Phase2ConstantsTest : public Phase2WordLookUpTest {
  protected:
    void SetUp() override { ::codrovan::testing::ResolveConditionsThrough(services); }
    void TearDown() override { EvalWithPhase2::SetResolverFactory(nullptr); }
};

TEST_F(Phase2ConstantsTest, ConstantsEvaluateWhereTheyAreDeclared) {
    Tables t(VBVersionCode::VB6);
    const int32_t fileA = t.AddFile(u"/p/modA.bas");
    const int32_t a = t.AddModule(u"modA", fileA);
    const int32_t fileB = t.AddFile(u"/p/modB.bas");
    const int32_t b = t.AddModule(u"modB", fileB);
    t.AddIdent(u"X", a, 2, u"2", true);
    t.AddIdent(u"Y", a, 3, u"X + X", true);
    t.AddIdent(u"Self", a, 4, u"Self", true);
    t.AddIdent(u"Ping", a, 5, u"Pong", true);
    t.AddIdent(u"Pong", a, 6, u"Ping", true);
    t.AddIdent(u"Count", a, 7);
    // modB's private K is visible only there; its public P uses it.
    t.AddIdent(u"K", b, 2, u"10", true);
    t.AddIdent(u"P", b, 3, u"K * 2", true, ScopeLevel::Public);
    const int32_t proc = t.AddProc(u"Show", a);
    t.AddLocal(proc, u"Rate", 2, PassingMode::None, u"X * 3", true);
    t.Sort();

    auto evaluate = [&](int32_t type, int32_t nr, std::u16string_view expression, bool nonConstants = false) {
        EvalWithPhase2 evaluator;
        evaluator.InitNew(type, nr, 0, static_cast<int32_t>(VBVersionCode::VB6), nonConstants);
        return evaluator.Evaluate(expression);
    };
    // Sums and products of literals are Doubles.
    auto number = [](const Variant& v) {
        return v.IsError() ? -v.ErrorCode() : v.DoubleValue() + v.IntegerValue();
    };
    const int32_t moduleA = t.VBModuleOf(a);
    EXPECT_EQ(number(evaluate(2, moduleA, u"Y")), 4);
    EXPECT_EQ(number(evaluate(2, moduleA, u"P + 1")), 21);
    EXPECT_EQ(number(evaluate(3, proc, u"Rate - 1")), 5);
    EXPECT_EQ(evaluate(2, moduleA, u"K").ErrorCode(), 20001);
    EXPECT_EQ(evaluate(2, moduleA, u"Self").ErrorCode(), 20008);
    EXPECT_TRUE(evaluate(2, moduleA, u"Ping").IsError());
    // A variable is no constant; with non-constants allowed, one that is never written keeps its
    // initial value, which it was not given here.
    EXPECT_EQ(evaluate(2, moduleA, u"Count").ErrorCode(), 20001);
    EXPECT_EQ(evaluate(2, moduleA, u"Count", true).ErrorCode(), 20005);
}

TEST_F(Phase2ConstantsTest, OneResolverAnswersEveryRequestAsAFreshOne) {
    // The resolver keeps the scopes of the place it set up last; a request at another place, or
    // through a nested constant declared at a third, must not see them.
    Tables t(VBVersionCode::VB6);
    const int32_t fileA = t.AddFile(u"/p/modA.bas");
    const int32_t a = t.AddModule(u"modA", fileA);
    const int32_t fileB = t.AddFile(u"/p/modB.bas");
    const int32_t b = t.AddModule(u"modB", fileB);
    t.AddIdent(u"X", a, 2, u"2", true);
    t.AddIdent(u"Y", a, 3, u"X + X", true);
    t.AddIdent(u"Count", a, 4);
    t.AddIdent(u"K", b, 2, u"10", true);
    t.AddIdent(u"P", b, 3, u"K * 2", true, ScopeLevel::Public);
    // Two procedures of one module, each with a Rate of its own: the second is set up from the
    // first's copy but for its own scope.
    const int32_t show = t.AddProc(u"Show", a);
    const int32_t hide = t.AddProc(u"Hide", a);
    t.AddLocal(show, u"Rate", 2, PassingMode::None, u"X * 3", true);
    t.AddLocal(hide, u"Rate", 2, PassingMode::None, u"X * 5", true);
    t.Sort();
    const int32_t moduleA = t.VBModuleOf(a);
    const int32_t moduleB = t.VBModuleOf(b);
    const std::unique_ptr<IConstant> resolver = EvalWithPhase2::MakeResolver(2, moduleA, 0, false);
    auto* phase2 = dynamic_cast<Phase2*>(resolver.get());
    ASSERT_NE(phase2, nullptr);
    auto evaluate = [&](std::u16string_view expression) {
        EvalWithPhase2 evaluator;
        evaluator.Init(resolver.get(), static_cast<int32_t>(VBVersionCode::VB6));
        const Variant v = evaluator.Evaluate(expression);
        return v.IsError() ? -v.ErrorCode() : v.DoubleValue() + v.IntegerValue();
    };
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(evaluate(u"P + Y + P"), 44);
        EXPECT_EQ(evaluate(u"K"), -20001);
    }
    phase2->InitIConstant(2, moduleB, 0, false);
    EXPECT_EQ(evaluate(u"K + P"), 30);
    EXPECT_EQ(evaluate(u"Y"), -20001);
    phase2->InitIConstant(2, moduleA, 0, false);
    EXPECT_EQ(evaluate(u"Count"), -20001);
    phase2->InitIConstant(2, moduleA, 0, true);
    EXPECT_EQ(evaluate(u"Count"), -20005);
    EXPECT_EQ(evaluate(u"Y"), 4);
    for (int round = 0; round < 2; ++round) {
        phase2->InitIConstant(3, show, 0, false);
        EXPECT_EQ(evaluate(u"Rate"), 6);
        phase2->InitIConstant(3, hide, 0, false);
        EXPECT_EQ(evaluate(u"Rate"), 10);
        EXPECT_EQ(evaluate(u"Rate + Y"), 14);
    }
}

TEST(EvalWithPhase2Install, InitNewWithoutResolverIsAnInternalError) {
    EvalWithPhase2::SetResolverFactory(nullptr);
    EvalWithPhase2 evaluator;
    try {
        evaluator.InitNew(2, 1, 0, 6, false);
        FAIL() << "no error";
    } catch (const InternalFault& e) {
        EXPECT_FALSE(e.Source().empty());
    }
}

}  // namespace
}  // namespace codrovan
