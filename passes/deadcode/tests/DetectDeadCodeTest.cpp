/*
 * Checks the dead-code analysis, the host macro rules, the executed-by report and the Word command
 * list against hand-built tables instead of parsed source. A test appends projects, modules,
 * procedures and identifiers through the fixture, links them by number, and then calls Detect,
 * which derives the caller lists and runs the analysis. The results are read back from the same
 * global tables as state numbers. Calls, flags, usage counts and directives must therefore be in
 * place before Detect. The executed-by tests add a walk over the caller lists that Detect has
 * built, so they too run it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "passes/deadcode/DeadCode.h"
#include "passes/deadcode/ExecutedBy.h"
#include "phase1/AnalysisProgress.h"
#include "phase1/tests/ScopedRunProgress.h"
#include "phase2/resolution/VBARoutines.h"
#include "phase2/resolution/WordCmd.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"
#include "tables/ProcModule.h"
#include "tables/ReadWriteInfo.h"
#include "tables/Tables.h"
#include "tables/ViewServices.h"
#include "tables/XRefTable.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/RecordingReport.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

// Public members of the listed physical modules are visible to other programs; the dead tests
// and a few type names answer as in a real analysis.
class ExposingServices : public IViewServices {
  public:
    // The project number is ignored, so exposure depends on the physical module and on Public
    // scope alone. A Private or Friend member of a listed module is not exposed.
    bool IsExposedScope(int32_t, int32_t vbModuleNr, ScopeLevel scope) override {
        return scope == ScopeLevel::Public && exposedModules.count(vbModuleNr) != 0;
    }
    bool IsDead(int32_t state, bool signatureUseIsLive) override {
        return DeadCode::IsDead(state, signatureUseIsLive);
    }
    bool IsDeadNotExposed(int32_t state, bool signatureUseIsLive) override {
        return DeadCode::IsDeadNotExposed(state, signatureUseIsLive);
    }
    // Compares with lower-case names, so u"Long" would fall through to Unknown. A class name such
    // as u"widget" also gives Unknown, which is the answer the u"Widget" variable among the
    // identifier cases depends on.
    Objectness GetObjectness(TypeRefKind, int32_t, std::u16string_view lowerTypeName,
                             VBVersionCode) override {
        if (lowerTypeName == u"long" || lowerTypeName == u"string") return Objectness::Value;
        if (lowerTypeName == u"collection") return Objectness::ObjectReference;
        return Objectness::Unknown;
    }
    // Physical module numbers, filled by the fixture's Module when its last argument is true.
    std::set<int32_t> exposedModules;
};

// Builds projects, files, modules and call graphs directly in the analysis tables.
class DeadCodeTables : public ::testing::Test {
  protected:
    // The services object is a fixture member registered by address, so TearDown has to unregister
    // it before the fixture is destroyed.
    void SetUp() override { ViewServices::Set(&services_); }
    void TearDown() override { ViewServices::Set(nullptr); }

    // Returns the number of a new VB6 project. With a host other than None it also becomes a VBA
    // project. The record is appended before its project file is made, because the file needs the
    // project number; ProjFileNr is then filled in through the table, as the local record has been
    // moved away.
    int32_t Project(HostApplication host = HostApplication::None) {
        ProjRecord proj;
        proj.VBVersion = VBVersionCode::VB6;
        proj.VBA.Host = host;
        proj.VBA.IsVBA = host != HostApplication::None;
        const int32_t projNr = Projs().Append(std::move(proj));
        // The project file itself, so that no Sub Main is guessed as the start-up procedure.
        Projs()[projNr].ProjFileNr = AddFile(projNr, FileKind::None, false);
        return projNr;
    }
    // The file belongs to one project, recorded both in ProjNr and as the single entry of ProjNrs.
    int32_t AddFile(int32_t projNr, FileKind kind, bool parsed = true) {
        FileRecord file;
        file.Kind = kind;
        file.CodeParsed = parsed;
        file.ProjNr = projNr;
        file.ProjNrs = {projNr};
        file.VBVersion = VBVersionCode::VB6;
        return Files().Append(std::move(file));
    }
    // A source file with one module of that kind; returns the physical module.
    int32_t Module(int32_t projNr, FileKind kind, std::u16string name, bool exposed = false) {
        // The records are made in the order file, physical module, logical module, since each
        // needs the number of the one before it. The last step stores the logical number back in
        // the physical module, so the two point at each other.
        const int32_t fileNr = AddFile(projNr, kind);
        VBModuleRecord module;
        module.Name = std::move(name);
        module.File = fileNr;
        module.Kind = ModuleKind::SourceFile;
        const int32_t vbNr = VBModules().Append(std::move(module));
        LogModuleRecord log;
        // Read back from the table because the local module, with its name, has just been moved
        // into it.
        log.Name = VBModules()[vbNr].Name;
        log.SourceState = 2;
        log.MainVBModule = vbNr;
        log.VBVersion = VBVersionCode::VB6;
        VBModules()[vbNr].LogModule = LogModules().Append(std::move(log));
        if (exposed) services_.exposedModules.insert(vbNr);
        return vbNr;
    }
    // Adds a procedure and enters it in its module's ProcList. Callees must already exist to be
    // passed here; for cycles and forward calls use Calls afterwards.
    int32_t Proc(int32_t vbNr, std::u16string name, ScopeLevel scope = ScopeLevel::Public,
                 std::initializer_list<int32_t> callees = {}) {
        ProcRecord proc;
        proc.Name = std::move(name);
        proc.VBModuleNr = vbNr;
        proc.LogModuleNr = vbNr;  // one logical module per physical module in these tables
        proc.FileNr = VBModules()[vbNr].File;
        proc.Scope = scope;
        proc.Callees = callees;
        proc.DeclLine = Procs().Count() + 1;
        const int32_t procNr = Procs().Append(std::move(proc));
        // Indexes the logical modules with a physical number, which works only while both tables
        // grow in step. A test that appended a logical module on its own would put later
        // procedures in the wrong list.
        LogModules()[vbNr].ProcList.push_back(procNr);
        return procNr;
    }
    // Adds edges in the caller-to-callee direction only and keeps duplicates. The opposite
    // direction is derived in Detect, so edges added after it are missing from the caller lists.
    void Calls(int32_t caller, std::initializer_list<int32_t> callees) {
        for (const int32_t callee : callees) Procs()[caller].Callees.push_back(callee);
    }
    // Parameters: `required` plain ones, then `optional` Optional ones.
    void Params(int32_t procNr, int32_t required, int32_t optional = 0, bool paramArray = false) {
        // The reference stays valid through the loop because the loop appends to LocalIdents, not
        // to Procs.
        ProcRecord& proc = Procs()[procNr];
        for (int32_t i = 0; i < required + optional + (paramArray ? 1 : 0); ++i) {
            IdentRecord param;
            param.ProcNr = procNr;
            // With required 1, optional 2 and a ParamArray, index 0 is plain, 1 and 2 are Optional
            // and 3 is the ParamArray.
            param.IsOptional = i >= required && i < required + optional;
            param.IsParamArray = paramArray && i == required + optional;
            const int32_t nr = LocalIdents().Append(std::move(param));
            // Zero means no parameter yet, so a procedure without parameters keeps 0. First and
            // last number delimit a run in LocalIdents; finish one procedure's parameters before
            // adding those of another, or the run will take in foreign ones.
            if (proc.FirstParamNr == 0) proc.FirstParamNr = nr;
            proc.LastParamNr = nr;
        }
        proc.ParamCount = required + optional + (paramArray ? 1 : 0);
    }
    // Runs the analysis as the tests need it: caller lists first, since they are derived from the
    // Callees the test has set, then the detection with directives answered from usedLines_ and
    // with progress counted.
    void Detect() {
        ProcModule::BuildCallerLists();
        DeadCode::DeadCodeServices services;
        // Stands in for reading comment directives from source. A rule counts as hidden when
        // exactly this rule, file and line were registered, so an entry under another rule number
        // has no effect.
        services.IsProblemHiddenByDirective = [this](int32_t rule, int32_t fileNr, int32_t lineNr) {
            return usedLines_.count({rule, fileNr, lineNr}) != 0;
        };
        // Counts how often the analysis yields. The total is kept in the fixture because this
        // object is gone when Detect returns.
        struct CountYields final : AnalysisProgress {
            explicit CountYields(int64_t& yields) : yields_(yields) {}
            void Yield() override { ++yields_; }
            void ShowStatus(const std::u16string&) override {}
            int64_t& yields_;
        } counter(yields_);
        // Declared after the counter it is given, so it is destroyed first and does not outlive
        // it.
        ScopedRunProgress counting(counter);
        DeadCode::DetectDeadCode(services);
    }
    // A "$used" comment directive at the procedure's declaration.
    void UsedByDirective(int32_t procNr) {
        // Rule 1 is the number under which this fixture registers directives for procedures.
        // Variables, types and enum entries are registered under other numbers through HideRule.
        usedLines_.insert({1, Procs()[procNr].FileNr, Procs()[procNr].DeclLine});
    }
    static int32_t State(int32_t procNr) { return Procs()[procNr].Dead; }

    // A module-level variable (or constant) with its read, write and real-write counts; readers
    // and writers, when given, are the procedures that read and write it.
    struct Use {
        // The counts and the lists are independent: nothing derives one from the other, so a test
        // has to keep them consistent. {1, 1, 1, {main}, {main}} reads as one read, one write, one
        // real write, read by main and written by main.
        int32_t reads = 0, writes = 0, realWrites = 0;
        std::vector<int32_t> readers = {}, writers = {};
    };
    static void SetUse(IdentRecord& rec, const Use& use) {
        rec.ReadCount = use.reads;
        rec.WriteCount = use.writes;
        rec.RealWriteCount = use.realWrites;
        // Without named procedures RWInfo stays null, and the analysis has just the counts to go
        // by. The mOnlyCleared and mObjectReadOnly cases use this form.
        if (use.readers.empty() && use.writers.empty()) return;
        rec.RWInfo = std::make_shared<ReadWriteInfo>();
        // A reader is entered with the first flag only, a writer with the other two, matching the
        // separate read, write and real-write counts above.
        for (const int32_t nr : use.readers) rec.RWInfo->Add(nr, true, false, false);
        for (const int32_t nr : use.writers) rec.RWInfo->Add(nr, false, true, true);
    }
    // Adds an identifier without a procedure number, which makes it module-level. The result
    // indexes Idents, so its state is read with IdentState.
    int32_t Var(int32_t vbNr, std::u16string name, ScopeLevel scope, const Use& use,
                std::u16string type = u"Long", bool isConst = false) {
        IdentRecord rec;
        rec.Name = std::move(name);
        rec.TypeName = std::move(type);
        rec.IsConst = isConst;
        rec.Scope = scope;
        rec.VBModuleNr = vbNr;
        rec.FileNr = VBModules()[vbNr].File;
        rec.LineNr = 1000 + Idents().Count();
        SetUse(rec, use);
        return Idents().Append(std::move(rec));
    }
    // A parameter at the end of the procedure's list.
    int32_t Param(int32_t procNr, const Use& use, PassingMode passing = PassingMode::ByVal) {
        // Unlike Params, this gives the parameter usage counts and a passing mode. The result is a
        // number in LocalIdents, to be read with ParamState and not with IdentState.
        IdentRecord rec;
        rec.ProcNr = procNr;
        rec.Passing = passing;
        rec.TypeName = u"Long";
        rec.VBModuleNr = Procs()[procNr].VBModuleNr;
        rec.FileNr = Procs()[procNr].FileNr;
        SetUse(rec, use);
        const int32_t nr = LocalIdents().Append(std::move(rec));
        ProcRecord& proc = Procs()[procNr];
        // Extends the run of parameters at its end, so add all parameters of one procedure before
        // starting on the next.
        if (proc.FirstParamNr == 0) proc.FirstParamNr = nr;
        proc.LastParamNr = nr;
        ++proc.ParamCount;
        return nr;
    }
    // Gives the procedure a body of lines.
    static void Body(int32_t procNr, int32_t lines) {
        Procs()[procNr].LastLine = Procs()[procNr].DeclLine + lines + 1;
    }
    // Shares its set with UsedByDirective, so the rule number alone tells the kinds of directive
    // apart when file and line agree.
    void HideRule(int32_t rule, int32_t fileNr, int32_t lineNr) { usedLines_.insert({rule, fileNr, lineNr}); }
    static int32_t IdentState(int32_t identNr) { return Idents()[identNr].LivenessState; }
    static int32_t ParamState(int32_t localNr) { return LocalIdents()[localNr].LivenessState; }

    ExposingServices services_;
    std::set<std::tuple<int32_t, int32_t, int32_t>> usedLines_;  // rule, file, line
    // Adds up over all Detect calls of one test; it is not reset between them.
    int64_t yields_ = 0;
};

// One graph in which procedures are reached from a start-up procedure, from an exposed one, from
// dead code or from a directive. Several callees are shared between callers of different standing,
// so the expectations also fix which state wins when two apply.
TEST_F(DeadCodeTables, CallGraphStates) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t api = Module(proj, FileKind::Class, u"Api", true);

    const int32_t main = Proc(mod, u"Main");
    // This alone makes Main a root; its name does not enter into it, as the project has a project
    // file.
    Projs()[proj].StartUpProcNr = main;
    const int32_t helper = Proc(mod, u"Helper");
    const int32_t orphan = Proc(mod, u"Orphan");
    const int32_t orphanCallee = Proc(mod, u"OrphanCallee");
    const int32_t ringA = Proc(mod, u"RingA");
    const int32_t ringB = Proc(mod, u"RingB");
    const int32_t exposed = Proc(api, u"Exposed");
    const int32_t exposedCallee = Proc(mod, u"ExposedCallee");
    const int32_t exposedByDead = Proc(api, u"ExposedByDead");
    const int32_t deepCallee = Proc(mod, u"DeepCallee");
    const int32_t privateOfExposed = Proc(api, u"Hidden", ScopeLevel::Private);
    const int32_t used = Proc(mod, u"UsedByDirective");
    const int32_t usedCallee = Proc(mod, u"UsedCallee");
    const int32_t usedAndLive = Proc(mod, u"UsedAndLive");
    const int32_t declarations = Proc(mod, u"");
    // The nameless procedure stands for the module's declarations section and keeps a state of its
    // own, 1, although nothing calls it.
    Procs()[declarations].IsDeclarations = true;

    Calls(main, {helper, usedAndLive});
    Calls(orphan, {orphanCallee, ringA, exposedByDead});
    // Both members of the ring have a caller, so a test for missing callers alone would not find
    // them. They are dead because the only way into the ring is from Orphan.
    Calls(ringA, {ringB});
    Calls(ringB, {ringA});
    Calls(exposed, {exposedCallee});
    // Helper is called here and by Main. The live call wins, so it gets 2 and not the 23 of
    // procedures reached only below an exposed one.
    Calls(exposedCallee, {deepCallee, helper});
    // DeepCallee now has two callers, one with state 14's callee state 23 and one with state 22.
    // It is expected at 23 either way.
    Calls(exposedByDead, {deepCallee});
    // UsedCallee hangs on the directive alone and gets 6, while UsedAndLive is also called by Main
    // and gets 2: real liveness takes precedence over liveness by directive.
    Calls(used, {usedCallee, usedAndLive});
    UsedByDirective(used);
    Detect();

    EXPECT_EQ(State(main), 9);
    EXPECT_EQ(State(helper), 2);
    EXPECT_EQ(State(orphan), 3);
    EXPECT_EQ(State(orphanCallee), 21);
    EXPECT_EQ(State(ringA), 21);  // a cycle among dead code stays dead
    EXPECT_EQ(State(ringB), 21);
    // 14 is an exposed procedure without callers. ExposedByDead is exposed as well but has a dead
    // caller, which turns its state into 22.
    EXPECT_EQ(State(exposed), 14);
    EXPECT_EQ(State(exposedCallee), 23);
    EXPECT_EQ(State(deepCallee), 23);
    EXPECT_EQ(State(exposedByDead), 22);
    // Its module is exposed but the procedure is Private, so it counts as an ordinary uncalled
    // procedure.
    EXPECT_EQ(State(privateOfExposed), 3);
    EXPECT_EQ(State(used), 5);
    EXPECT_EQ(State(usedCallee), 6);
    EXPECT_EQ(State(usedAndLive), 2);
    EXPECT_EQ(State(declarations), 1);
    // Guards the progress reporting: the analysis has to yield repeatedly even on a graph this
    // small.
    EXPECT_GT(yields_, 4);
}

// Procedures that need no ordinary caller, or whose state depends on a sibling of the same name. A
// parameterless constructor and a finalizer are roots, while a constructor with a required
// argument has to be called to be live.
TEST_F(DeadCodeTables, ConstructorsOverloadsAndEvents) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t cls = Module(proj, FileKind::Class, u"Widget");
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;

    const int32_t withArgs = Proc(cls, u"New");
    Procs()[withArgs].Role = ProcRole::Constructor;
    Params(withArgs, 1);
    const int32_t parameterless = Proc(cls, u"Class_Initialize");
    Procs()[parameterless].Role = ProcRole::Constructor;
    const int32_t terminate = Proc(cls, u"Class_Terminate");
    Procs()[terminate].Role = ProcRole::Finalizer;

    // Show(a) is dead beside a live Show(Optional a); Draw(a) stays dead beside a live Draw(a, b).
    const int32_t deadShow = Proc(cls, u"Show");
    Params(deadShow, 1);
    const int32_t liveShow = Proc(cls, u"Show");
    Params(liveShow, 0, 1);
    const int32_t deadDraw = Proc(cls, u"Draw");
    Params(deadDraw, 1);
    const int32_t liveDraw = Proc(cls, u"Draw");
    Params(liveDraw, 2);
    // The flag is set by hand because Proc does not compare names; without it the two Show
    // procedures would not be marked as overloads.
    for (const int32_t nr : {deadShow, liveShow, deadDraw, liveDraw}) Procs()[nr].IsOverloaded = true;

    // Changed is handled but never raised; Moved is raised (a reference targets it).
    const int32_t changed = Proc(cls, u"Changed");
    const int32_t moved = Proc(cls, u"Moved");
    Procs()[changed].IsEvent = Procs()[moved].IsEvent = true;
    const int32_t handler = Proc(mod, u"w_Changed");
    Procs()[handler].HandledEventNr = changed;
    // The raise exists only as a reference record, with no edge in the call graph. Moved therefore
    // has a raise but no handler, and Changed a handler but no raise; both are expected at 24.
    XRefRecord raise;
    raise.TargetKind = 5;
    raise.TargetNr = moved;
    XRefs().Append(raise);

    Calls(main, {parameterless, liveShow, liveDraw});
    Detect();

    EXPECT_EQ(State(withArgs), 3);
    EXPECT_EQ(State(parameterless), 2);  // a root that live code also calls
    EXPECT_EQ(State(terminate), 9);
    // A call with one argument fits both forms of Show, as the live one takes zero or one, so the
    // dead one gets 19. The dead Draw takes exactly one argument and the live one exactly two; no
    // call fits both, and it stays at 3.
    EXPECT_EQ(State(deadShow), 19);
    EXPECT_EQ(State(liveShow), 2);
    EXPECT_EQ(State(deadDraw), 3);
    EXPECT_EQ(State(changed), 24);
    EXPECT_EQ(State(moved), 24);
}

// The overload pass over many groups of one class: names in any letter case, argument counts
// that do and do not fit, Optional and ParamArray parameters, property accessors, constructors
// and extension methods. Each group's procedures are asked once for the group and each
// procedure's argument counts once for the pass; the states are those the pass gave when it
// asked again for every procedure and every pair (recorded).
TEST_F(DeadCodeTables, OverloadGroupsOfManyShapes) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t cls = Module(proj, FileKind::Class, u"Widget");
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;
    // The defaults let a short row such as {u"Alone", 1} mean a dead, ordinary overload with one
    // required parameter.
    struct Member {
        std::u16string name;
        int32_t required = 0, optional = 0;
        bool paramArray = false, live = false;
        PropertyKind property = PropertyKind::None;
        ProcRole role = ProcRole::None;
        bool extension = false;
    };
    // In the Fill group the live form takes 1 to 4 arguments. The dead form taking 2 to 3 overlaps
    // it and gets 19, while the one without parameters does not and gets 3. A live ParamArray
    // gives its siblings no such overlap: Paint with one and with two parameters both stay at 3.
    // The parameterless Value accessor gets 19 although its live siblings take one argument, so
    // accessors are not held to the plain count comparison.
    const std::vector<Member> members = {
        {u"Show", 1},
        {u"SHOW", 0, 1, false, true},
        {u"show", 2},
        {u"Draw", 1},
        {u"draw", 2},
        {u"DRAW", 3},
        {u"Paint", 0, 0, true, true},
        {u"Paint", 1},
        {u"paint", 2},
        {u"Fill", 2, 1},
        {u"FILL", 1, 3, false, true},
        {u"Fill", 0, 0, false, false},
        {u"Value", 0, 0, false, false, PropertyKind::Get},
        {u"Value", 1, 0, false, true, PropertyKind::Let},
        {u"VALUE", 1, 0, false, true, PropertyKind::Get},
        {u"Item", 1, 0, false, false, PropertyKind::Get},
        {u"Item", 1, 0, false, true},
        {u"New", 1, 0, false, false, PropertyKind::None, ProcRole::Constructor},
        {u"new", 1, 0, false, true, PropertyKind::None, ProcRole::Constructor},
        {u"NEW", 2, 0, false, false, PropertyKind::None, ProcRole::Constructor},
        {u"Extend", 2, 0, false, false, PropertyKind::None, ProcRole::None, true},
        {u"EXTEND", 1, 0, false, true},
        {u"Alone", 1},
    };
    std::vector<int32_t> nrs, live;
    for (const Member& m : members) {
        const int32_t nr = Proc(cls, m.name);
        Params(nr, m.required, m.optional, m.paramArray);
        ProcRecord& proc = Procs()[nr];
        proc.PropertyKind = m.property;
        proc.Role = m.role;
        proc.IsExtensionMethod = m.extension;
        // An extension method is tied to its group by the other flag. Its first parameter receives
        // the object it is called on, so Extend with two parameters is called with one argument,
        // like the live EXTEND; it is expected at 13 instead of 19.
        if (m.extension)
            proc.IsExtensionTarget = true;
        else
            proc.IsOverloaded = true;
        nrs.push_back(nr);
        if (m.live) live.push_back(nr);
    }
    // Main is the caller of every live member. The edges are added directly because Calls takes an
    // initializer list, not a vector.
    for (const int32_t nr : live) Procs()[main].Callees.push_back(nr);
    Detect();
    std::vector<int32_t> states;
    for (const int32_t nr : nrs) states.push_back(State(nr));
    // States in the order of the member rows. Comparing the whole vector shows every deviation in
    // one failure message.
    EXPECT_EQ(states, (std::vector<int32_t>{19, 2, 3, 3,  3, 3,  2, 3, 3,  19, 2, 3,
                                            19, 2, 2, 19, 2, 19, 2, 3, 13, 2,  3}));
}

// There is no start-up procedure here, so each caller has to be live by a property of its own.
// Each keeps a distinct reason as its state, except Setup, which is plainly live, and in all cases
// the callee ends as ordinary live code, 2.
TEST_F(DeadCodeTables, StatesThatKeepProceduresLiveAndTheirCallees) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t control = Module(proj, FileKind::UserControl, u"ucGauge");
    const int32_t cls = Module(proj, FileKind::Class, u"CList");

    // A property of a user control can be set from outside the code, through the designer, so it
    // needs no caller.
    const int32_t property = Proc(control, u"Value");
    Procs()[property].PropertyKind = PropertyKind::Get;
    const int32_t item = Proc(cls, u"Item");
    Procs()[item].HasMemberId = true;  // member id 0: the default member
    const int32_t implementation = Proc(cls, u"IShape_Draw", ScopeLevel::Private);
    Procs()[implementation].IsImplementation = true;
    const int32_t overrides = Proc(cls, u"ToString");
    Procs()[overrides].Modifiers = u"V";  // overrides a base outside the analysed code
    const int32_t atModuleLevel = Proc(mod, u"Setup");
    Procs()[atModuleLevel].CalledAtModuleLevel = true;
    const int32_t op = Proc(cls, u"+");
    Procs()[op].IsOperator = true;

    std::vector<int32_t> callees;
    // One callee per caller, so that a wrong state points to the one caller whose liveness was not
    // passed on.
    for (const int32_t caller : {property, item, implementation, overrides, atModuleLevel, op}) {
        callees.push_back(Proc(mod, u"Callee", ScopeLevel::Private));
        Calls(caller, {callees.back()});
    }
    Detect();

    EXPECT_EQ(State(property), 7);
    EXPECT_EQ(State(item), 8);
    EXPECT_EQ(State(implementation), 4);
    EXPECT_EQ(State(overrides), 18);
    EXPECT_EQ(State(atModuleLevel), 2);
    EXPECT_EQ(State(op), 9);
    for (const int32_t callee : callees) EXPECT_EQ(State(callee), 2) << callee;
}

// A VB6 form without KeyPreview gets key events only while no control has the focus. A TextBox can
// take the focus, so the handler gets 16. Label and Image cannot, and with KeyPreview on the form
// sees the keys first; both cases give 15, an ordinary event handler.
TEST_F(DeadCodeTables, KeyEventsOfAFormWithoutKeyPreview) {
    codrovan::testing::CaseContext caseContext;
    struct Case {
        std::vector<const char16_t*> controls;  // after the form itself
        bool keyPreview;
        int32_t expected;
    };
    const Case cases[] = {
        {{u"Label", u"TextBox"}, false, 16},
        {{u"Label", u"Image"}, false, 15},
        {{u"TextBox"}, true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        caseContext.Next();
        const int32_t proj = Project();
        const int32_t form = Module(proj, FileKind::Form, u"frmMain");
        FileRecord& file = Files()[VBModules()[form].File];
        file.KeyPreview = c.keyPreview;
        CtrlRecord self;
        self.ClassName = u"Form";
        // The form is itself the first entry in its file's control range. The controls appended
        // below extend the end of that range one by one.
        file.FirstCtrlNr = file.LastCtrlNr = Ctrls().Append(std::move(self));
        for (const char16_t* className : c.controls) {
            CtrlRecord ctrl;
            ctrl.ClassName = className;
            Files()[VBModules()[form].File].LastCtrlNr = Ctrls().Append(std::move(ctrl));
        }
        // It has no caller; only the event-handler flag keeps it from being an uncalled Private
        // procedure.
        const int32_t keyDown = Proc(form, u"Form_KeyDown", ScopeLevel::Private);
        Procs()[keyDown].IsEventHandler = true;
        Detect();
        EXPECT_EQ(State(keyDown), c.expected);
    }
}

// Marking along a call chain has to work from a list of pending procedures. One nested call per
// link would go 200,000 levels deep here and exhaust the stack.
TEST_F(DeadCodeTables, ADeepCallChainIsMarkedWithoutRecursion) {
    constexpr int32_t kDepth = 200000;
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modChain");
    const int32_t api = Module(proj, FileKind::Class, u"Api", true);
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;
    const int32_t entry = Proc(api, u"Entry");
    // Two chains: one from the start-up procedure, one from an exposed procedure nothing calls.
    int32_t liveTail = main, exposedTail = entry;
    // Each pass lengthens both chains by one, so live and dead procedures alternate in the table
    // and neither chain is a contiguous block of numbers.
    for (int32_t i = 0; i < kDepth; ++i) {
        const int32_t live = Proc(mod, u"L", ScopeLevel::Private);
        Calls(liveTail, {live});
        liveTail = live;
        const int32_t dead = Proc(mod, u"D", ScopeLevel::Private);
        Calls(exposedTail, {dead});
        exposedTail = dead;
    }
    Detect();
    EXPECT_EQ(State(liveTail), 2);
    EXPECT_EQ(State(entry), 14);
    EXPECT_EQ(State(exposedTail), 23);
    int32_t wrong = 0;
    // Everything numbered after Entry belongs to a chain, and the name tells which one. Mismatches
    // are counted and checked once, so a failure does not print hundreds of thousands of messages.
    for (int32_t nr = entry + 1; nr <= Procs().Count(); ++nr)
        wrong += State(nr) != (Procs()[nr].Name == u"L" ? 2 : 23);
    EXPECT_EQ(wrong, 0);
}

// The interface flag has to spread from the types in a signature to the types inside them. Rect is
// reached through a Declare parameter and point through rect's field; COwner is reached through a
// callback's return type and CHandle through COwner's variable. The types that nothing reaches
// must stay unflagged.
TEST_F(DeadCodeTables, TypesInTheInterfaceOfAPIProcedures) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modApi");
    const int32_t handleClass = Module(proj, FileKind::Class, u"CHandle");
    const int32_t ownerClass = Module(proj, FileKind::Class, u"COwner");
    const int32_t otherClass = Module(proj, FileKind::Class, u"COther");
    // A field type of 0 makes a record without fields; any other number adds one field that refers
    // to that entry of Structs, with reference kind 2.
    auto record = [](int32_t fieldType) {
        StructRecord rec;
        if (fieldType != 0) rec.Entries.push_back({.TypeRefKind = 2, .TypeRefNr = fieldType});
        return Structs().Append(std::move(rec));
    };
    const int32_t point = record(0);
    const int32_t rect = record(point);  // a field of type point
    const int32_t unused = record(0);
    // COwner has a module-level variable of class CHandle.
    IdentRecord field;
    // Kind 1 refers to a logical module. The physical number can be stored as it is because both
    // numberings agree in these tables.
    field.TypeRefKind = 1;
    field.TypeRefNr = handleClass;
    LogModules()[ownerClass].IdentList.push_back(Idents().Append(std::move(field)));

    const int32_t declare = Proc(mod, u"GetWindowRect");
    Procs()[declare].IsDeclare = true;
    Params(declare, 1);
    // Params creates the parameter without a type, so the reference to rect is filled in
    // afterwards.
    LocalIdents()[Procs()[declare].FirstParamNr].TypeRefKind = 2;
    LocalIdents()[Procs()[declare].FirstParamNr].TypeRefNr = rect;
    const int32_t callback = Proc(mod, u"EnumProc");
    Procs()[callback].IsCallback = true;
    Procs()[callback].ReturnRefKind = TypeRefKind::LogModule;
    Procs()[callback].ReturnRefNr = ownerClass;
    Detect();

    EXPECT_TRUE(Structs()[rect].UsedInAPIInterface);
    EXPECT_TRUE(Structs()[point].UsedInAPIInterface);
    // Has the same shape as point but no field or signature refers to it, which shows that the
    // flag is not given to every record.
    EXPECT_FALSE(Structs()[unused].UsedInAPIInterface);
    EXPECT_TRUE(LogModules()[ownerClass].UsedInAPIInterface);
    EXPECT_TRUE(LogModules()[handleClass].UsedInAPIInterface);
    EXPECT_FALSE(LogModules()[otherClass].UsedInAPIInterface);
}

// ---- Office hosts

TEST_F(DeadCodeTables, HostQueries) {
    // None answers two situations: no project at all, and, further down, projects with different
    // hosts. Callers cannot tell from it whether there is any VBA project.
    EXPECT_EQ(VBARoutines::GetCommonVBAHost(), HostApplication::None);
    Project(HostApplication::Excel);
    EXPECT_EQ(VBARoutines::GetCommonVBAHost(), HostApplication::Excel);
    Project(HostApplication::Word);
    EXPECT_EQ(VBARoutines::GetCommonVBAHost(), HostApplication::None);
    EXPECT_TRUE(VBARoutines::HasVBAHost(HostApplication::Excel));
    EXPECT_TRUE(VBARoutines::HasVBAHost(HostApplication::Word));
    EXPECT_FALSE(VBARoutines::HasVBAHost(HostApplication::None));
    EXPECT_TRUE(VBARoutines::HasVBADazavaz());
    // An underscore counts only with a character on both sides, so one at the very start or end of
    // the name does not. This is the shape of an object and event name such as Document_Open.
    for (const auto& [name, inner] : {std::pair{u"Document_Open", true},
                                      {u"_Open", false},
                                      {u"Open_", false},
                                      {u"Open", false},
                                      {u"A_B_C", true}})
        EXPECT_EQ(VBARoutines::HasInnerUnderscore(name), inner);
}

// Each host has its own rule for which procedures a user can start. The rows come in near pairs
// that differ in a field or two, so a failing row shows which condition is at fault.
TEST_F(DeadCodeTables, MacrosEachHostCanRun) {
    struct Case {
        HostApplication host;
        FileKind fileKind;
        bool function;
        ScopeLevel scope;
        int32_t required;
        bool paramArray;
        bool macro;
    };
    using H = HostApplication;
    using F = FileKind;
    // Parameters show the differences best. Excel accepts a Private function with three required
    // ones, and a Sub with a ParamArray; PowerPoint and Word refuse the ParamArray, and Visio
    // accepts it but refuses a required parameter. Access takes the function in an Object file and
    // refuses the one in a standard module.
    const Case cases[] = {
        {H::PowerPoint, F::Module, false, ScopeLevel::Public, 0, false, true},
        {H::PowerPoint, F::Object, false, ScopeLevel::Public, 0, false, false},
        {H::PowerPoint, F::Module, false, ScopeLevel::Public, 0, true, false},
        {H::PowerPoint, F::Module, true, ScopeLevel::Public, 0, false, false},
        {H::Access, F::Object, true, ScopeLevel::Private, 2, false, true},
        {H::Access, F::Module, true, ScopeLevel::Private, 0, false, false},
        {H::Access, F::Module, false, ScopeLevel::Public, 0, false, false},
        {H::Excel, F::Module, true, ScopeLevel::Private, 3, false, true},
        {H::Excel, F::Module, false, ScopeLevel::Private, 0, false, false},
        {H::Excel, F::Object, false, ScopeLevel::Public, 0, true, true},
        {H::Excel, F::Class, false, ScopeLevel::Public, 0, false, false},
        {H::Word, F::Module, false, ScopeLevel::Public, 0, true, false},
        {H::Word, F::Object, false, ScopeLevel::Friend, 0, false, true},
        {H::Visio, F::Module, false, ScopeLevel::Public, 0, true, true},
        {H::Visio, F::Module, false, ScopeLevel::Public, 1, false, false},
        {H::None, F::Module, false, ScopeLevel::Public, 0, false, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        // Every row adds a project to the same tables, so projects of other hosts are already
        // present from the second row on. The answer has to come from the procedure's own project,
        // not from a host common to all.
        const int32_t proc = Proc(Module(Project(c.host), c.fileKind, u"m"), u"Run", c.scope);
        Procs()[proc].IsFunction = c.function;
        Params(proc, c.required, 0, c.paramArray);
        EXPECT_EQ(VBARoutines::IsVBAMacro(proc), c.macro);
    }
}

// Names that a host calls by itself are tested beside near misses: the right name in the wrong
// host, in a class, or with the wrong scope. Both the marks and the resulting states are checked.
TEST_F(DeadCodeTables, HostEntryPointsAreMarkedAndLive) {
    const int32_t excel = Project(HostApplication::Excel);
    const int32_t word = Project(HostApplication::Word);
    const int32_t excelModule = Module(excel, FileKind::Class, u"Sheet");
    const int32_t wordModule = Module(word, FileKind::Module, u"NewMacros");
    const int32_t wordClass = Module(word, FileKind::Class, u"Helper");
    const int32_t fileSaveModule = Module(word, FileKind::Module, u"FileSave");
    const int32_t autoOpenModule = Module(word, FileKind::Module, u"AutoOpen");
    const int32_t autoOpenModule2 = Module(word, FileKind::Module, u"autoopen");

    // Auto_Open is called by Excel, even when Private. The same name and scope in the Word project
    // below must not be marked.
    const int32_t excelAutoOpen = Proc(excelModule, u"Auto_Open", ScopeLevel::Private);
    const int32_t wordAutoOpen = Proc(wordModule, u"Auto_Open", ScopeLevel::Private);
    // A procedure named after a Word command replaces that command. It works when Private, but
    // only in a standard module, so the class member of the same name is a near miss.
    const int32_t fileSave = Proc(wordModule, u"FileSave", ScopeLevel::Private);
    const int32_t classFileSave = Proc(wordClass, u"FileSave");
    // A module may carry the command's name instead, with Main as the procedure. For FileSave a
    // Private Main is enough, while the AutoOpen modules show that an automatic macro needs a
    // Public one.
    const int32_t mainOfCommand = Proc(fileSaveModule, u"Main", ScopeLevel::Private);
    const int32_t publicMain = Proc(autoOpenModule, u"Main");
    const int32_t privateMain = Proc(autoOpenModule2, u"Main", ScopeLevel::Private);
    const int32_t autoExec = Proc(wordModule, u"AutoExec");
    const int32_t privateAutoClose = Proc(wordModule, u"AutoClose", ScopeLevel::Private);
    const int32_t publicMacro = Proc(wordModule, u"FormatLetter");
    const int32_t callee = Proc(wordModule, u"Tidy", ScopeLevel::Private);
    Calls(fileSave, {callee});

    // Called on its own and checked before Detect, so the marks can only come from this step.
    VBARoutines::MarkVBAHostEntryPoints();
    const std::set<int32_t> marked = {excelAutoOpen, fileSave, mainOfCommand, publicMain, autoExec};
    // Walks over every procedure, so a mark on one that should have none fails as well. Unmarked
    // procedures must keep HandlerKind 0.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        SCOPED_TRACE(nr);
        const ProcRecord& proc = Procs()[nr];
        EXPECT_EQ(proc.IsEventHandler, marked.count(nr) != 0);
        EXPECT_EQ(proc.IsHostCalled, marked.count(nr) != 0);
        EXPECT_EQ(proc.HandlerKind, marked.count(nr) != 0 ? 2 : 0);
    }
    Detect();
    // Host-called procedures have no caller in the code and get the state of an event handler.
    // Tidy, called by FileSave, is then ordinary live code.
    for (const int32_t nr : marked) EXPECT_EQ(State(nr), 15) << nr;
    EXPECT_EQ(State(callee), 2);
    EXPECT_EQ(State(wordAutoOpen), 3);
    EXPECT_EQ(State(classFileSave), 3);
    EXPECT_EQ(State(privateMain), 3);
    EXPECT_EQ(State(privateAutoClose), 3);
    EXPECT_EQ(State(publicMacro), 14);  // the user may start it from the macro list
}

// The state follows from the counts, from whether the named readers and writers are themselves
// dead, and from scope and type. Main is live and Orphan is dead, so the same counts give 0 with
// one and 32 with the other.
TEST_F(DeadCodeTables, ModuleLevelIdentifierStates) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t api = Module(proj, FileKind::Class, u"Api", true);
    const int32_t control = Module(proj, FileKind::UserControl, u"ucGauge");
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;
    const int32_t orphan = Proc(mod, u"Orphan");

    struct Case {
        const char16_t* name;
        int32_t vbNr;
        ScopeLevel scope;
        Use use;
        const char16_t* type;
        bool isConst;
        int32_t expected;
    };
    const ScopeLevel priv = ScopeLevel::Private, pub = ScopeLevel::Public;
    // A write that is not a real write is not enough for an object variable: mOnlyCleared has one
    // read, one write and no real write and gets 30. A variable read but never written gets 28,
    // whereas the constant kRead with the same pattern gets 0, since a constant has its value from
    // its declaration.
    const Case cases[] = {
        {u"mUnused", mod, priv, {}, u"Long", false, 3},
        {u"mUsed", mod, priv, {1, 1, 1, {main}, {main}}, u"Long", false, 0},
        {u"mReadOnly", mod, priv, {2, 0, 0, {main}}, u"Long", false, 28},
        {u"mWrittenByDeadCode", mod, priv, {0, 1, 1, {}, {orphan}}, u"Long", false, 40},
        {u"mUsedByDeadCode", mod, priv, {1, 1, 1, {orphan}, {orphan}}, u"Long", false, 32},
        {u"mOnlyCleared", mod, priv, {1, 1, 0}, u"Collection", false, 30},
        {u"mObjectReadOnly", mod, priv, {1, 0, 0}, u"Collection", false, 28},
        // Read and given a value: alive or dead with its users whatever the type.
        {u"mObjectUsed", mod, priv, {1, 1, 1, {main}, {main}}, u"Collection", false, 0},
        {u"mObjectUsedByDeadCode", mod, priv, {1, 1, 1, {orphan}, {orphan}}, u"Collection", false, 32},
        {u"mUnknownTypeUsedByDeadCode", mod, priv, {1, 1, 1, {orphan}, {orphan}}, u"Widget", false, 32},
        {u"kUnused", mod, priv, {}, u"Long", true, 3},
        {u"kRead", mod, priv, {1, 0, 0, {main}}, u"Long", true, 0},
        {u"kExposedUnused", api, pub, {}, u"Long", true, 14},
        {u"mExposedWrittenOnly", api, pub, {0, 1, 1, {}, {main}}, u"Long", false, 27},
        {u"mPrivateOfExposed", api, priv, {}, u"Long", false, 3},
        {u"mControlProperty", control, pub, {}, u"Long", false, 7},
    };
    std::vector<int32_t> nrs;
    // The numbers are kept in row order, because the check after Detect pairs them with the cases
    // by index.
    for (const Case& c : cases) nrs.push_back(Var(c.vbNr, c.name, c.scope, c.use, c.type, c.isConst));
    const int32_t marked = Var(mod, u"mMarked", priv, {});
    // Rule 5 at the variable's own line marks it as used. The state becomes 5 instead of the 3 of
    // an unused variable, and DirectiveDead records it too.
    HideRule(5, Idents()[marked].FileNr, Idents()[marked].LineNr);
    const int32_t defaultMember = Var(api, u"Value", pub, {});
    // The class points to its default member through the logical module. That reference keeps the
    // variable at 0 without a single read or write.
    LogModules()[VBModules()[api].LogModule].DefaultMemberIdent = defaultMember;
    const int32_t library = Var(mod, u"vbLibrary", pub, {});
    // Set before the run to show that this value is not simply left in place or replaced by an
    // ordinary unused state: 10 goes in and 0 comes out.
    Idents()[library].LivenessState = 10;
    Detect();

    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(IdentState(nrs[i]), cases[i].expected) << ToUtf8(cases[i].name);
    EXPECT_EQ(IdentState(marked), 5);
    EXPECT_EQ(Idents()[marked].DirectiveDead, 5);
    EXPECT_EQ(IdentState(defaultMember), 0);
    EXPECT_EQ(IdentState(library), 0);
}

// A parameter's state depends on its own usage, on the passing mode, on whether the procedure has
// a body, and on whether its signature is free to change. For events it also depends on what the
// handlers do with the parameter in the same position.
TEST_F(DeadCodeTables, ParameterStates) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t cls = Module(proj, FileKind::Class, u"Widget");
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;

    // Changed(a, b), raised by Main: no handler reads a; the first handler reads b.
    const int32_t changed = Proc(cls, u"Changed");
    Procs()[changed].IsEvent = true;
    const int32_t eventA = Param(changed, {});
    const int32_t eventB = Param(changed, {});
    std::vector<int32_t> handlerParams;
    // Each pass adds one handler with two parameters, matching the event's by position. The body
    // lines keep the handlers from counting as empty, and the edge from the event makes them live
    // through Main.
    for (const char16_t* name : {u"w_Changed", u"v_Changed"}) {
        const int32_t handler = Proc(mod, name, ScopeLevel::Private);
        Procs()[handler].IsEventHandler = true;
        Procs()[handler].HandledEventNr = changed;
        Body(handler, 3);
        Calls(changed, {handler});
        handlerParams.push_back(Param(handler, {}));
        // The size is read after this pass's first parameter was added, so it is 1 in the first
        // pass and 3 in the second. Only the first handler reads its second parameter.
        handlerParams.push_back(Param(handler, handlerParams.size() == 1 ? Use{1, 0, 0, {handler}} : Use{}));
    }

    const int32_t work = Proc(mod, u"Work", ScopeLevel::Private);
    Body(work, 4);
    const int32_t unused = Param(work, {});
    // The same usage is given to both passing modes. A value written to a ByVal parameter is lost
    // on return and gets 26; through ByRef it reaches the caller, so the parameter counts as used.
    const int32_t byValWritten = Param(work, {0, 1, 1, {}, {work}});
    const int32_t byRefWritten = Param(work, {0, 1, 1, {}, {work}}, PassingMode::ByRef);
    // Given no Body on purpose: an unused parameter of an empty procedure gets 46 instead of 3.
    const int32_t empty = Proc(mod, u"Stub", ScopeLevel::Private);
    const int32_t ofEmpty = Param(empty, {});
    const int32_t callback = Proc(mod, u"EnumWindowsProc", ScopeLevel::Private);
    // A callback's parameter list is dictated by the API that calls it, so an unused parameter
    // gets 45 and is not reported as removable.
    Procs()[callback].IsCallback = true;
    Body(callback, 2);
    const int32_t ofCallback = Param(callback, {});
    Calls(main, {changed, work, empty});
    Detect();

    EXPECT_EQ(ParamState(eventA), 3);
    // One reading handler is enough to make the event's parameter live. The first parameter is
    // read by no handler and gets 3, while its counterpart in the handler gets 42, as a handler
    // must repeat the event's signature.
    EXPECT_EQ(ParamState(eventB), 2);
    EXPECT_EQ(ParamState(handlerParams[0]), 42);
    EXPECT_EQ(ParamState(handlerParams[1]), 0);
    EXPECT_EQ(ParamState(unused), 3);
    EXPECT_EQ(ParamState(byValWritten), 26);
    EXPECT_EQ(ParamState(byRefWritten), 0);
    EXPECT_EQ(ParamState(ofEmpty), 46);
    EXPECT_EQ(ParamState(ofCallback), 45);
}

TEST_F(DeadCodeTables, RecordAndEnumStates) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    // Builds a record or enum of module modMain from usage triples, one per entry, in the order
    // reads, writes, real writes.
    auto record = [&](std::u16string name, StructKind kind, std::vector<std::array<int32_t, 3>> uses) {
        StructRecord rec;
        rec.Name = std::move(name);
        rec.Kind = kind;
        rec.VBModuleNr = mod;
        rec.FileNr = VBModules()[mod].File;
        rec.Scope = ScopeLevel::Private;
        rec.DeclarationLine = 2000 + 100 * Structs().Count();
        for (const auto& use : uses) {
            StructEntry entry;
            entry.Text = u"Long";
            entry.LineNr = rec.DeclarationLine + 1 + static_cast<int32_t>(rec.Entries.size());
            entry.ReadCount = use[0];
            entry.WriteCount = use[1];
            entry.RealWriteCount = use[2];
            rec.Entries.push_back(entry);
        }
        return Structs().Append(std::move(rec));
    };
    auto entryState = [](int32_t structNr, size_t i) { return Structs()[structNr].Entries[i].LivenessState; };

    // x is written and never read, y read and written.
    const int32_t point = record(u"tPoint", StructKind::Type, {{0, 1, 1}, {1, 1, 1}});
    const int32_t onlyWritten = record(u"tLog", StructKind::Type, {{0, 2, 2}, {0, 0, 0}});
    const int32_t unusedType = record(u"tUnused", StructKind::Type, {{0, 0, 0}, {3, 0, 0}});
    const int32_t passed = record(u"tRect", StructKind::Type, {{0, 1, 1}, {0, 0, 0}});
    // An API may read or fill every field of a record passed to it, so usage counts prove nothing
    // here. Both entries are expected at 0, although the first would otherwise be 26 and the
    // second 3.
    Structs()[passed].PassedToAPI = true;
    const int32_t inInterface = record(u"tSize", StructKind::Type, {{0, 0, 0}});
    // Set directly, without a Declare that mentions the type. Its unused entry then gets 48 in
    // place of 3.
    Structs()[inInterface].UsedInAPIInterface = true;
    // Red is read, Green unused, Blue marked used by a directive.
    const int32_t colors = record(u"eColors", StructKind::Enum, {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    // An entry is addressed by rule 189 at its own line; the type as a whole, further down, by
    // rule 8 at its declaration line.
    HideRule(189, Structs()[colors].FileNr, Structs()[colors].Entries[2].LineNr);
    const int32_t unusedEnum = record(u"eUnused", StructKind::Enum, {{0, 0, 0}});
    const int32_t markedEnum = record(u"eMarked", StructKind::Enum, {{0, 0, 0}});
    HideRule(8, Structs()[markedEnum].FileNr, Structs()[markedEnum].DeclarationLine);
    Detect();

    EXPECT_EQ(entryState(point, 0), 26);
    EXPECT_EQ(entryState(point, 1), 2);
    EXPECT_EQ(Structs()[point].LivenessState, 2);
    EXPECT_EQ(entryState(onlyWritten, 0), 26);
    EXPECT_EQ(entryState(onlyWritten, 1), 3);
    EXPECT_EQ(entryState(unusedType, 0), 3);
    EXPECT_EQ(entryState(unusedType, 1), 28);
    // One entry that is read keeps the type live, even though that entry is never written and is
    // itself reported with 28.
    EXPECT_EQ(Structs()[unusedType].LivenessState, 2);
    EXPECT_EQ(Structs()[passed].LivenessState, 2);
    EXPECT_EQ(entryState(passed, 0), 0);
    EXPECT_EQ(entryState(passed, 1), 0);
    EXPECT_EQ(entryState(inInterface, 0), 48);
    EXPECT_EQ(entryState(colors, 0), 2);
    EXPECT_EQ(entryState(colors, 1), 3);
    EXPECT_EQ(entryState(colors, 2), 5);
    // Reading Red keeps the enum live; Green still gets 3 on its own.
    EXPECT_EQ(Structs()[colors].LivenessState, 2);
    EXPECT_EQ(Structs()[unusedEnum].LivenessState, 3);
    EXPECT_EQ(Structs()[markedEnum].LivenessState, 5);
}

TEST_F(DeadCodeTables, ModuleAndFileStates) {
    // A VB2005 class library beside a classic project.
    ProjRecord netProj;
    netProj.VBVersion = VBVersionCode::VB2005;
    netProj.Type = DazavazType::ClassLibrary;
    const int32_t lib = Projs().Append(std::move(netProj));
    // Module builds VB6 records, so both the file and the logical module are changed to VB2005
    // here. The result is the physical module number, as with Module.
    auto netClass = [&](std::u16string name, std::u16string inherits) {
        const int32_t vbNr = Module(lib, FileKind::CodeFile, name);
        Files()[VBModules()[vbNr].File].VBVersion = VBVersionCode::VB2005;
        LogModuleRecord& log = LogModules()[VBModules()[vbNr].LogModule];
        log.Kind = ModuleKind::Class;
        log.IsNet = true;
        log.VBVersion = VBVersionCode::VB2005;
        log.Scope = ScopeLevel::Public;
        log.InheritsText = std::move(inherits);
        return vbNr;
    };
    const int32_t form = netClass(u"MainForm", u"System.Windows.Forms.Form");
    const int32_t widget = netClass(u"Widget", u"");
    const int32_t gadget = netClass(u"Gadget", u"");
    // A constructor that needs an argument and is called from nowhere. It is what separates Gadget
    // from Widget, which has no constructor in the tables: the first ends at 55, the second at 56.
    const int32_t gadgetNew = Proc(gadget, u"New", ScopeLevel::Friend);
    Procs()[gadgetNew].Role = ProcRole::Constructor;
    Params(gadgetNew, 1);
    const int32_t unusedClass = netClass(u"Unused", u"");

    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t idle = Module(proj, FileKind::Module, u"modIdle");
    const int32_t exposedIdle = Module(proj, FileKind::Class, u"CIdle");
    // This flag sits on the file record and is separate from the exposed modules of the services,
    // which this class is not entered in.
    Files()[VBModules()[exposedIdle].File].Exposed = true;
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;
    // Main refers to the three classes as types, with target kind 6 and the logical module number,
    // and calls none of their procedures. Unused gets no reference.
    for (const int32_t vbNr : {form, widget, gadget}) {
        XRefRecord use;
        use.Kind = 1;
        use.VBModuleNr = mod;
        use.ProcNr = main;
        use.TargetKind = 6;
        use.TargetNr = VBModules()[vbNr].LogModule;
        XRefs().Append(use);
    }
    Detect();

    // Liveness is kept in two places: on the logical module for the VB2005 classes and on the file
    // for the classic modules. Each has its own reader.
    auto moduleState = [](int32_t vbNr) { return LogModules()[VBModules()[vbNr].LogModule].Liveness; };
    auto fileState = [](int32_t vbNr) { return Files()[VBModules()[vbNr].File].LivenessState; };
    // The form is live on the type reference alone. Widget and Gadget have the same kind of
    // reference but no base class, and are reported as never instantiated.
    EXPECT_EQ(moduleState(form), 2);
    EXPECT_EQ(moduleState(widget), 56);
    EXPECT_EQ(moduleState(gadget), 55);
    // Public in a class library, so other programs may use it: exposed, not plainly dead.
    EXPECT_EQ(moduleState(unusedClass), 14);
    // The classic module's logical record stays at 0; its verdict is on the file, checked next.
    EXPECT_EQ(moduleState(idle), 0);
    EXPECT_EQ(fileState(idle), 3);
    EXPECT_EQ(fileState(exposedIdle), 14);
    EXPECT_EQ(fileState(mod), 3);
    EXPECT_EQ(Files()[Projs()[proj].ProjFileNr].LivenessState, 2);
    EXPECT_EQ(fileState(widget), 0);  // VB.NET files keep their state
}

// The executed-by report as its recorded lines.
std::vector<std::string> ExecutedByLines(int32_t targetNr, ExecutedBy& walk) {
    // The walk belongs to the caller, so a test can still ask for Paths and Mark after the report
    // has been written.
    walk.Analyze(targetNr);
    RecordingReport report;
    walk.Report(report);
    return report.lines;
}

TEST_F(DeadCodeTables, ExecutedByAStartUpProcedure) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;
    const int32_t target = Proc(mod, u"Target");
    Calls(main, {target});
    const int32_t lonely = Proc(mod, u"Lonely", ScopeLevel::Private);
    // Needed for more than the states: it also builds the caller lists that the walk follows
    // backwards from the target.
    Detect();

    ExecutedBy walk;
    // The whole report, line by line. The declaration keywords are taken from the same function
    // the report can use, so the test does not fix their wording.
    const std::vector<std::string> expected = {
        "# Executed by report",
        "## " + ToUtf8(ProcModule::GetDeclarationKeywords(target)) + " Target",
        "in modMain",
        "## Call sequences",
        "",
        "### Start-up procedures, always executed",
        "modMain.Main",
        "<0>-> modMain.Target ",
        "",
        "_This report lists actions that will eventually execute the selected procedure._",
    };
    EXPECT_EQ(ExecutedByLines(target, walk), expected);

    // A target without callers shows its own class and lists no group.
    const std::vector<std::string> alone = ExecutedByLines(lonely, walk);
    // Guards the two indexed lines below, which would read past the end of a shorter report.
    ASSERT_GE(alone.size(), 5u);
    EXPECT_EQ(alone[3], "Dead procedure, not executed");
    EXPECT_EQ(alone[4], "## Call sequences");
    EXPECT_EQ(alone.size(), 7u);
}

// Combines three difficulties for the backward walk: a cycle that must not be followed forever,
// callers that are themselves dead, and a path too long for one line.
TEST_F(DeadCodeTables, ExecutedByAcrossARecursivePairADeadCallerAndALongChain) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t target = Proc(mod, u"Target", ScopeLevel::Private);
    // The handler E calls A; A and B call each other; A calls the target.
    const int32_t a = Proc(mod, u"A", ScopeLevel::Private);
    const int32_t b = Proc(mod, u"B", ScopeLevel::Private);
    const int32_t handler = Proc(mod, u"Form_Load", ScopeLevel::Private);
    Procs()[handler].IsEventHandler = true;
    Calls(handler, {a});
    Calls(a, {b, target});
    Calls(b, {a});
    // A dead procedure nothing calls reaches the target through a chain of long names.
    const int32_t deadRoot = Proc(mod, u"NobodyCallsThisProcedure", ScopeLevel::Private);
    int32_t tail = deadRoot;
    for (int32_t i = 0; i < 4; ++i) {
        // With the module name each link is 36 characters long. One stays below the 60-character
        // limit and two joined by an arrow come to 76, so a line is broken after every second
        // link.
        const int32_t link =
            Proc(mod, u"AProcedureWithAVeryLongName" + std::u16string(1, u'0' + i), ScopeLevel::Private);
        Calls(tail, {link});
        tail = link;
    }
    Calls(tail, {target});
    Detect();

    ExecutedBy walk;
    const std::vector<std::string> lines = ExecutedByLines(target, walk);
    // A is expanded once and collects both arrivals: from the target and from B.
    EXPECT_EQ(walk.Paths(a).size(), 2u);
    EXPECT_EQ(walk.Paths(handler).size(), 1u);
    // The handler is where a path starts and is marked 3; A is merely passed through and is marked
    // 1.
    EXPECT_EQ(walk.Mark(handler), 3);
    EXPECT_EQ(walk.Mark(a), 1);

    // Gives the position of a line, or the number of lines when it is absent. That is why each
    // result is checked against the size before the lines after it are indexed.
    auto at = [&](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) - lines.begin();
    };
    const auto events = at("### Events, executed when fired");
    ASSERT_LT(events, static_cast<ptrdiff_t>(lines.size()));
    EXPECT_EQ(lines[events + 1], "modMain.Form_Load");
    EXPECT_EQ(lines[events + 2], "<0>-> modMain.A -> modMain.Target ");
    const auto dead = at("### Dead procedures, unexecuted calls");
    ASSERT_LT(dead, static_cast<ptrdiff_t>(lines.size()));
    EXPECT_EQ(lines[dead + 1], "modMain.NobodyCallsThisProcedure");
    // Every line but the last of a path is over 60 characters; the next one goes on with " -->".
    EXPECT_EQ(lines[dead + 2],
              "<0>-> modMain.AProcedureWithAVeryLongName0 -> modMain.AProcedureWithAVeryLongName1 ");
    EXPECT_EQ(lines[dead + 3],
              "<0> --> modMain.AProcedureWithAVeryLongName2 -> modMain.AProcedureWithAVeryLongName3 ");
    EXPECT_EQ(lines[dead + 4], "<0> --> modMain.Target ");
    // The closing note changes when dead callers are listed; the report for the start-up procedure
    // ended with a different line.
    EXPECT_EQ(lines.back(), "_It also includes callers that do not execute._");
}

// The counterpart of the deep marking test for the backward walk, which likewise must not nest one
// call per caller.
TEST_F(DeadCodeTables, ExecutedByWalksALongCallerChainWithoutRecursion) {
    constexpr int32_t kDepth = 100000;
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modChain");
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;
    int32_t tail = main;
    for (int32_t i = 0; i < kDepth; ++i) {
        const int32_t next = Proc(mod, u"P", ScopeLevel::Private);
        Calls(tail, {next});
        tail = next;
    }
    Detect();
    ExecutedBy walk;
    walk.Analyze(tail);
    EXPECT_EQ(walk.Mark(main), 3);
    ASSERT_EQ(walk.Paths(main).size(), 1u);
    // The chain has 100,001 procedures, Main included, and the path holds 100,000, so one of its
    // two ends is left out.
    EXPECT_EQ(walk.Paths(main)[0].size(), static_cast<size_t>(kDepth));
}

TEST(WordCommandList, IsSortedLowerCasedAndEqualsItsDataFile) {
    // Opened in binary mode so that line ends are not translated and the comparison is byte for
    // byte.
    std::ifstream in(CODROVAN_SOURCE_ROOT "/phase2/resolution/data/WordCommands.txt", std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, WordCmd::Resource());

    WordCmd list;
    const std::vector<std::u16string>& commands = list.Commands();
    // Keeps the loops below from passing on an empty or badly truncated list.
    ASSERT_GT(commands.size(), 500u);
    for (size_t i = 0; i < commands.size(); ++i) {
        ASSERT_FALSE(commands[i].empty()) << i;
        ASSERT_EQ(commands[i], TextView::Lower(commands[i]));
        if (i > 0) {
            // Strictly ascending, so this rules out duplicates as well as wrong order; with a
            // duplicate, a name would have no single position.
            ASSERT_LT(commands[i - 1], commands[i]) << i;
        }
    }
    // Every entry is found at its own position, from the first to the last.
    for (size_t i = 0; i < commands.size(); ++i)
        ASSERT_EQ(list.Find(commands[i]), static_cast<int32_t>(i + 1)) << i;
    // Find returns a position counted from 1, with 0 for a name not in the list. It does not
    // change the case itself: filesave is found and FileSave is not, so callers have to pass
    // lower-case names.
    for (const char16_t* name : {u"filesave", u"fileprint", u"toolsoptions"}) EXPECT_NE(list.Find(name), 0);
    for (const char16_t* name : {u"", u"main", u"aaa", u"zzzz", u"FileSave"}) EXPECT_EQ(list.Find(name), 0);
}

}  // namespace
}  // namespace codrovan
