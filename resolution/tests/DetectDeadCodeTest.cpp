/*
 * Runs the dead code detection and the Office host rules on small programs built directly in the
 * analysis tables, without parsing source. A test creates projects, modules, procedures and calls
 * through the fixture, sets the flags it is about, calls Detect and compares the state number of
 * each procedure. Detect builds the caller lists first, so the calls must be complete before it
 * runs. The last test stands apart and checks the Word command list against its data file.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "common/TextView.h"
#include "database/ProcModule.h"
#include "database/Tables.h"
#include "database/ViewServices.h"
#include "database/XRefTable.h"
#include "platform/CodePage.h"
#include "resolution/DeadCode.h"
#include "resolution/VBARoutines.h"
#include "resolution/WordCmd.h"

namespace codrovan {
namespace {

// Public members of the listed physical modules are visible to other programs.
class ExposingServices : public IViewServices {
  public:
    // The first argument is ignored. A private procedure is not exposed even when its module is in
    // the set.
    bool IsExposedScope(int32_t, int32_t vbModuleNr, ScopeLevel scope) override {
        return scope == ScopeLevel::Public && exposedModules.count(vbModuleNr) != 0;
    }
    std::set<int32_t> exposedModules;
};

// Builds projects, files, modules and call graphs directly in the analysis tables.
class DeadCodeTables : public ::testing::Test {
  protected:
    // The tables are shared by all tests, so they are emptied before and after each one. Numbers
    // therefore start again at 1.
    void SetUp() override {
        ResetAnalysisTables();
        ViewServices::Set(&services_);
    }
    // The registered services are a member of this fixture, so they are withdrawn before the
    // fixture is destroyed.
    void TearDown() override {
        ViewServices::Set(nullptr);
        ResetAnalysisTables();
    }

    int32_t Project(HostApplication host = HostApplication::None) {
        ProjRecord proj;
        proj.VBVersion = VBVersionCode::VB6;
        proj.VBA.Host = host;
        proj.VBA.IsVBA = host != HostApplication::None;
        // The project goes in before its file, because the file record stores the project's
        // number.
        const int32_t projNr = Projs().Append(std::move(proj));
        // The project file itself, so that no Sub Main is guessed as the start-up procedure.
        Projs()[projNr].ProjFileNr = AddFile(projNr, FileKind::None, false);
        return projNr;
    }
    // The file belongs to exactly one project, which is entered both as its main project and in
    // its project list.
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
        const int32_t fileNr = AddFile(projNr, kind);
        VBModuleRecord module;
        module.Name = std::move(name);
        module.File = fileNr;
        module.Kind = ModuleKind::SourceFile;
        const int32_t vbNr = VBModules().Append(std::move(module));
        LogModuleRecord log;
        log.Name = VBModules()[vbNr].Name;
        log.SourceState = 2;
        // Each call appends one physical and one logical module, so the two numbers stay equal.
        // Proc and several tests use one number for both; adding a module to only one of the
        // tables would break them.
        LogModules().Append(std::move(log));
        if (exposed) services_.exposedModules.insert(vbNr);
        return vbNr;
    }
    // Callees must exist already, since they are given by number. Use Calls for cycles and for
    // calls to procedures created later.
    int32_t Proc(int32_t vbNr, std::u16string name, ScopeLevel scope = ScopeLevel::Public,
                 std::initializer_list<int32_t> callees = {}) {
        ProcRecord proc;
        proc.Name = std::move(name);
        proc.VBModuleNr = vbNr;
        proc.LogModuleNr = vbNr;  // one logical module per physical module in these tables
        proc.FileNr = VBModules()[vbNr].File;
        proc.Scope = scope;
        proc.Callees = callees;
        // The line equals the number the procedure is about to get, so no two procedures share a
        // declaration line and a directive hits just one of them.
        proc.DeclLine = Procs().Count() + 1;
        const int32_t procNr = Procs().Append(std::move(proc));
        // The module's own list must name the procedure as well; the record's module number alone
        // does not enter it there.
        LogModules()[vbNr].ProcList.push_back(procNr);
        return procNr;
    }
    // Fills only the caller's side. The opposite direction is made by BuildCallerLists when Detect
    // runs.
    void Calls(int32_t caller, std::initializer_list<int32_t> callees) {
        for (const int32_t callee : callees) Procs()[caller].Callees.push_back(callee);
    }
    // Parameters: `required` plain ones, then `optional` Optional ones.
    void Params(int32_t procNr, int32_t required, int32_t optional = 0, bool paramArray = false) {
        ProcRecord& proc = Procs()[procNr];
        // With required 1, optional 1 and a ParamArray, parameter 0 is plain, 1 is Optional and 2
        // is the ParamArray.
        for (int32_t i = 0; i < required + optional + (paramArray ? 1 : 0); ++i) {
            IdentRecord param;
            param.ProcNr = procNr;
            param.IsOptional = i >= required && i < required + optional;
            param.IsParamArray = paramArray && i == required + optional;
            const int32_t nr = LocalIdents().Append(std::move(param));
            // The first parameter is recorded once and the last one each time, which gives an
            // unbroken range because the parameters are appended in one go. Call this once per
            // procedure: a second call would keep the old start but overwrite the count. With no
            // parameters, both ends keep their initial value.
            if (proc.FirstParamNr == 0) proc.FirstParamNr = nr;
            proc.LastParamNr = nr;
        }
        proc.ParamCount = required + optional + (paramArray ? 1 : 0);
    }
    void Detect() {
        // The tests fill only Callees, so the caller lists have to be derived before each
        // detection.
        ProcModule::BuildCallerLists();
        DeadCode::DeadCodeServices services;
        // Only rule 1 is answered from the set; any other rule is reported as not hidden.
        services.IsProblemHiddenByDirective = [this](int32_t rule, int32_t fileNr, int32_t lineNr) {
            return rule == 1 && usedLines_.count({fileNr, lineNr}) != 0;
        };
        // Counts the calls, so that a test can check that a run yields at all.
        services.Yield = [this] { ++yields_; };
        DeadCode::DetectDeadCode(services);
    }
    // A "$used" comment directive at the procedure's declaration.
    void UsedByDirective(int32_t procNr) {
        // File and line together form the key under which the callback in Detect looks the
        // directive up.
        usedLines_.insert({Procs()[procNr].FileNr, Procs()[procNr].DeclLine});
    }
    static int32_t State(int32_t procNr) { return Procs()[procNr].Dead; }

    ExposingServices services_;
    std::set<std::pair<int32_t, int32_t>> usedLines_;
    int64_t yields_ = 0;
};

// Follows how a state passes from callers to callees and which one wins when a procedure is
// reached in several ways. Live callers win over exposed ones, and exposed ones win over dead
// ones.
TEST_F(DeadCodeTables, CallGraphStates) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t api = Module(proj, FileKind::Class, u"Api", true);

    const int32_t main = Proc(mod, u"Main");
    // Makes Main a root of the live code; nothing in the graph calls it.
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
    // A nameless record for a module's declarations. It has no callers, yet it must get state 1
    // and not be reported as dead.
    const int32_t declarations = Proc(mod, u"");
    Procs()[declarations].IsDeclarations = true;

    Calls(main, {helper, usedAndLive});
    Calls(orphan, {orphanCallee, ringA, exposedByDead});
    Calls(ringA, {ringB});
    // Closes the cycle: RingA and RingB now both have a caller. Looking only for the presence of
    // callers would take them for live, although the one way in is from the dead Orphan.
    Calls(ringB, {ringA});
    Calls(exposed, {exposedCallee});
    Calls(exposedCallee, {deepCallee, helper});
    Calls(exposedByDead, {deepCallee});
    Calls(used, {usedCallee, usedAndLive});
    UsedByDirective(used);
    Detect();

    EXPECT_EQ(State(main), 9);
    // Also called by ExposedCallee, which has state 23, but the call from the live Main decides.
    EXPECT_EQ(State(helper), 2);
    // Without any caller the state is 3; its callees get 21 because they do have callers, all of
    // them dead.
    EXPECT_EQ(State(orphan), 3);
    EXPECT_EQ(State(orphanCallee), 21);
    EXPECT_EQ(State(ringA), 21);  // a cycle among dead code stays dead
    EXPECT_EQ(State(ringB), 21);
    EXPECT_EQ(State(exposed), 14);
    EXPECT_EQ(State(exposedCallee), 23);
    // Called by ExposedCallee (23) and ExposedByDead (22); the result is 23.
    EXPECT_EQ(State(deepCallee), 23);
    // Exposed like Exposed, which has 14, but with a caller, the dead Orphan. That turns the state
    // into 22.
    EXPECT_EQ(State(exposedByDead), 22);
    // The module is exposed but the scope is Private, so the procedure is plainly dead.
    EXPECT_EQ(State(privateOfExposed), 3);
    EXPECT_EQ(State(used), 5);
    // The directive on the caller carries over: the caller gets 5 and its callee 6. UsedAndLive,
    // which Main calls as well, gets 2 instead.
    EXPECT_EQ(State(usedCallee), 6);
    EXPECT_EQ(State(usedAndLive), 2);
    EXPECT_EQ(State(declarations), 1);
    EXPECT_GT(yields_, 4);
}

// Covers procedures that are live without a call in the code and overloads that differ only in
// their parameters.
TEST_F(DeadCodeTables, ConstructorsOverloadsAndEvents) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t cls = Module(proj, FileKind::Class, u"Widget");
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;

    // A constructor that takes an argument is no root by itself. Nothing calls this one, so it
    // stays dead, unlike the parameterless one below.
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
    // Having the same name is not enough: the overload rule is tested with this flag set on all
    // four procedures.
    for (const int32_t nr : {deadShow, liveShow, deadDraw, liveDraw}) Procs()[nr].IsOverloaded = true;

    // Changed is handled but never raised; Moved is raised (a reference targets it).
    const int32_t changed = Proc(cls, u"Changed");
    const int32_t moved = Proc(cls, u"Moved");
    Procs()[changed].IsEvent = Procs()[moved].IsEvent = true;
    const int32_t handler = Proc(mod, u"w_Changed");
    Procs()[handler].HandledEventNr = changed;
    XRefRecord raise;
    raise.TargetKind = 5;
    raise.TargetNr = moved;
    XRefs().Append(raise);

    Calls(main, {parameterless, liveShow, liveDraw});
    Detect();

    EXPECT_EQ(State(withArgs), 3);
    EXPECT_EQ(State(parameterless), 2);  // a root that live code also calls
    // Nothing calls the finalizer, yet it has the same root state as a start-up procedure.
    EXPECT_EQ(State(terminate), 9);
    // One plain parameter beside a live overload with one Optional parameter gives 19. The dead
    // Draw has one parameter where the live one needs two, so it keeps state 3.
    EXPECT_EQ(State(deadShow), 19);
    EXPECT_EQ(State(liveShow), 2);
    EXPECT_EQ(State(deadDraw), 3);
    EXPECT_EQ(State(changed), 24);
    EXPECT_EQ(State(moved), 24);
}

// None of the six callers is called by a procedure. Each is live for a reason of its own and has
// its own state, but what they call is simply live with state 2.
TEST_F(DeadCodeTables, StatesThatKeepProceduresLiveAndTheirCallees) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modMain");
    const int32_t control = Module(proj, FileKind::UserControl, u"ucGauge");
    const int32_t cls = Module(proj, FileKind::Class, u"CList");

    const int32_t property = Proc(control, u"Value");
    Procs()[property].PropertyKind = PropertyKind::Get;
    const int32_t item = Proc(cls, u"Item");
    Procs()[item].HasMemberId = true;  // member id 0: the default member
    // Private, as implementations of interface members usually are in VB; the scope must not make
    // it dead.
    const int32_t implementation = Proc(cls, u"IShape_Draw", ScopeLevel::Private);
    Procs()[implementation].IsImplementation = true;
    const int32_t overrides = Proc(cls, u"ToString");
    Procs()[overrides].Modifiers = u"V";  // overrides a base outside the analysed code
    // The call comes from module-level code, which is no procedure and so appears in no caller
    // list. The flag takes its place.
    const int32_t atModuleLevel = Proc(mod, u"Setup");
    Procs()[atModuleLevel].CalledAtModuleLevel = true;
    const int32_t op = Proc(cls, u"+");
    Procs()[op].IsOperator = true;

    std::vector<int32_t> callees;
    for (const int32_t caller : {property, item, implementation, overrides, atModuleLevel, op}) {
        // Each caller gets a private callee of its own, so the callee can be live only through
        // that caller, and a failure points to a single rule.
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

// In VB, a form gets the key events of its controls only while KeyPreview is True; otherwise they
// go to the control that has the focus.
TEST_F(DeadCodeTables, KeyEventsOfAFormWithoutKeyPreview) {
    struct Case {
        std::vector<const char16_t*> controls;  // after the form itself
        bool keyPreview;
        int32_t expected;
    };
    // A TextBox can take the focus, so without KeyPreview the form's handler is dead (16). Label
    // and Image cannot, so the keys still reach the form (15). With KeyPreview on, the TextBox
    // makes no difference.
    const Case cases[] = {
        {{u"Label", u"TextBox"}, false, 16},
        {{u"Label", u"Image"}, false, 15},
        {{u"TextBox"}, true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // SetUp runs once per test, not once per case, so each case empties the tables itself.
        ResetAnalysisTables();
        const int32_t proj = Project();
        const int32_t form = Module(proj, FileKind::Form, u"frmMain");
        FileRecord& file = Files()[VBModules()[form].File];
        file.KeyPreview = c.keyPreview;
        CtrlRecord self;
        self.ClassName = u"Form";
        // The form is its own first control. If no other control follows, the range holds just
        // this one.
        file.FirstCtrlNr = file.LastCtrlNr = Ctrls().Append(std::move(self));
        for (const char16_t* className : c.controls) {
            CtrlRecord ctrl;
            ctrl.ClassName = className;
            // Moves the end of the range on with each control. This works because the controls are
            // appended one after the other.
            Files()[VBModules()[form].File].LastCtrlNr = Ctrls().Append(std::move(ctrl));
        }
        const int32_t keyDown = Proc(form, u"Form_KeyDown", ScopeLevel::Private);
        // The name Form_KeyDown does not set this flag here, as no parser runs; the test sets it
        // by hand.
        Procs()[keyDown].IsEventHandler = true;
        Detect();
        EXPECT_EQ(State(keyDown), c.expected);
    }
}

TEST_F(DeadCodeTables, ADeepCallChainIsMarkedWithoutRecursion) {
    // A marking that called itself for each level would need 200000 nested calls, enough to
    // exhaust a usual thread stack.
    constexpr int32_t kDepth = 200000;
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modChain");
    const int32_t api = Module(proj, FileKind::Class, u"Api", true);
    const int32_t main = Proc(mod, u"Main");
    Projs()[proj].StartUpProcNr = main;
    const int32_t entry = Proc(api, u"Entry");
    // Two chains: one from the start-up procedure, one from an exposed procedure nothing calls.
    int32_t liveTail = main, exposedTail = entry;
    // Each round adds one procedure to both chains, so their numbers alternate. Both tails move on
    // to the procedure just added.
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
    // Mismatches are counted, not reported one by one, since a broken marking could otherwise
    // print 400000 failures.
    int32_t wrong = 0;
    // Main and Entry are the first two procedures, so everything after Entry belongs to a chain,
    // and its name tells which one.
    for (int32_t nr = entry + 1; nr <= Procs().Count(); ++nr)
        wrong += State(nr) != (Procs()[nr].Name == u"L" ? 2 : 23);
    EXPECT_EQ(wrong, 0);
}

// Types used in the signature of a Declare or a callback are marked, and so are the types reached
// through their fields. Their layout matters to code outside the program.
TEST_F(DeadCodeTables, TypesInTheInterfaceOfAPIProcedures) {
    const int32_t proj = Project();
    const int32_t mod = Module(proj, FileKind::Module, u"modApi");
    const int32_t handleClass = Module(proj, FileKind::Class, u"CHandle");
    const int32_t ownerClass = Module(proj, FileKind::Class, u"COwner");
    const int32_t otherClass = Module(proj, FileKind::Class, u"COther");
    // Makes a record with one field of the given record type, or without fields when the number is
    // 0.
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
    // Kind 1 refers to a logical module and kind 2, used above, to a record. The number from
    // Module serves as a logical module number because both tables are filled in step.
    field.TypeRefKind = 1;
    field.TypeRefNr = handleClass;
    LogModules()[ownerClass].IdentList.push_back(Idents().Append(std::move(field)));

    const int32_t declare = Proc(mod, u"GetWindowRect");
    Procs()[declare].IsDeclare = true;
    Params(declare, 1);
    LocalIdents()[Procs()[declare].FirstParamNr].TypeRefKind = 2;
    // The Declare names only rect. The mark must travel on through its field to reach point.
    LocalIdents()[Procs()[declare].FirstParamNr].TypeRefNr = rect;
    const int32_t callback = Proc(mod, u"EnumProc");
    Procs()[callback].IsCallback = true;
    Procs()[callback].ReturnRefKind = TypeRefKind::LogModule;
    // Here the way in is the return type: the callback returns COwner, whose variable then leads
    // to CHandle.
    Procs()[callback].ReturnRefNr = ownerClass;
    Detect();

    EXPECT_TRUE(Structs()[rect].UsedInAPIInterface);
    EXPECT_TRUE(Structs()[point].UsedInAPIInterface);
    EXPECT_FALSE(Structs()[unused].UsedInAPIInterface);
    EXPECT_TRUE(LogModules()[ownerClass].UsedInAPIInterface);
    EXPECT_TRUE(LogModules()[handleClass].UsedInAPIInterface);
    // Nothing in either signature leads to COther, just as nothing leads to the record "unused",
    // so both stay unmarked.
    EXPECT_FALSE(LogModules()[otherClass].UsedInAPIInterface);
}

// ---- Office hosts

TEST_F(DeadCodeTables, HostQueries) {
    // None stands for no project at all here, and further down for two projects with different
    // hosts.
    EXPECT_EQ(VBARoutines::GetCommonVBAHost(), HostApplication::None);
    Project(HostApplication::Excel);
    EXPECT_EQ(VBARoutines::GetCommonVBAHost(), HostApplication::Excel);
    Project(HostApplication::Word);
    EXPECT_EQ(VBARoutines::GetCommonVBAHost(), HostApplication::None);
    EXPECT_TRUE(VBARoutines::HasVBAHost(HostApplication::Excel));
    EXPECT_TRUE(VBARoutines::HasVBAHost(HostApplication::Word));
    // None is not a host, although GetCommonVBAHost has just returned it.
    EXPECT_FALSE(VBARoutines::HasVBAHost(HostApplication::None));
    EXPECT_TRUE(VBARoutines::HasVBADazavaz());
    // An underscore counts only with at least one character on both sides, so a leading or
    // trailing one is not enough.
    for (const auto& [name, inner] : {std::pair{u"Document_Open", true},
                                      {u"_Open", false},
                                      {u"Open_", false},
                                      {u"Open", false},
                                      {u"A_B_C", true}})
        EXPECT_EQ(VBARoutines::HasInnerUnderscore(name), inner);
}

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
    // The hosts differ in what they accept. The Access and Excel rows accept functions even when
    // private and with parameters, while a private Excel Sub is refused. A ParamArray is accepted
    // in the Excel and Visio rows but refused for PowerPoint and Word. A required parameter rules
    // out the Visio Sub.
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
        // The tables are not emptied between cases, so projects of other hosts pile up. The answer
        // must depend on the procedure's own project, not on a host common to all.
        const int32_t proc = Proc(Module(Project(c.host), c.fileKind, u"m"), u"Run", c.scope);
        Procs()[proc].IsFunction = c.function;
        Params(proc, c.required, 0, c.paramArray);
        EXPECT_EQ(VBARoutines::IsVBAMacro(proc), c.macro);
    }
}

// Entry points are recognised by name, but host, module kind and scope decide whether the name
// counts.
TEST_F(DeadCodeTables, HostEntryPointsAreMarkedAndLive) {
    const int32_t excel = Project(HostApplication::Excel);
    const int32_t word = Project(HostApplication::Word);
    const int32_t excelModule = Module(excel, FileKind::Class, u"Sheet");
    const int32_t wordModule = Module(word, FileKind::Module, u"NewMacros");
    const int32_t wordClass = Module(word, FileKind::Class, u"Helper");
    const int32_t fileSaveModule = Module(word, FileKind::Module, u"FileSave");
    const int32_t autoOpenModule = Module(word, FileKind::Module, u"AutoOpen");
    const int32_t autoOpenModule2 = Module(word, FileKind::Module, u"autoopen");

    // Same name and scope in both hosts: Auto_Open is an entry point in Excel but not in Word.
    const int32_t excelAutoOpen = Proc(excelModule, u"Auto_Open", ScopeLevel::Private);
    const int32_t wordAutoOpen = Proc(wordModule, u"Auto_Open", ScopeLevel::Private);
    // Bears the name of a Word command, so it counts although it is private. The same name in a
    // class module, next line, does not count.
    const int32_t fileSave = Proc(wordModule, u"FileSave", ScopeLevel::Private);
    const int32_t classFileSave = Proc(wordClass, u"FileSave");
    // The module is named after a command and its procedure is Main. This counts when private,
    // whereas for the AutoOpen modules below only the public Main does.
    const int32_t mainOfCommand = Proc(fileSaveModule, u"Main", ScopeLevel::Private);
    const int32_t publicMain = Proc(autoOpenModule, u"Main");
    const int32_t privateMain = Proc(autoOpenModule2, u"Main", ScopeLevel::Private);
    const int32_t autoExec = Proc(wordModule, u"AutoExec");
    const int32_t privateAutoClose = Proc(wordModule, u"AutoClose", ScopeLevel::Private);
    const int32_t publicMacro = Proc(wordModule, u"FormatLetter");
    const int32_t callee = Proc(wordModule, u"Tidy", ScopeLevel::Private);
    Calls(fileSave, {callee});

    // Must run before Detect, which takes the flags set here as a reason to keep a procedure live.
    VBARoutines::MarkVBAHostEntryPoints();
    const std::set<int32_t> marked = {excelAutoOpen, fileSave, mainOfCommand, publicMain, autoExec};
    // Goes through all procedures, so a mark set on one that should have none fails as well.
    for (int32_t nr = 1; nr <= Procs().Count(); ++nr) {
        SCOPED_TRACE(nr);
        const ProcRecord& proc = Procs()[nr];
        EXPECT_EQ(proc.IsEventHandler, marked.count(nr) != 0);
        EXPECT_EQ(proc.IsHostCalled, marked.count(nr) != 0);
        EXPECT_EQ(proc.HandlerKind, marked.count(nr) != 0 ? 2 : 0);
    }
    Detect();
    for (const int32_t nr : marked) EXPECT_EQ(State(nr), 15) << nr;
    // Its only caller is a marked entry point, so the mark also keeps the code behind it live.
    EXPECT_EQ(State(callee), 2);
    EXPECT_EQ(State(wordAutoOpen), 3);
    // Public, but in a class module: it is neither an entry point nor a macro the user can start,
    // so it gets 3 where FormatLetter gets 14.
    EXPECT_EQ(State(classFileSave), 3);
    EXPECT_EQ(State(privateMain), 3);
    EXPECT_EQ(State(privateAutoClose), 3);
    EXPECT_EQ(State(publicMacro), 14);  // the user may start it from the macro list
}

TEST(WordCommandList, IsSortedLowerCasedAndEqualsItsDataFile) {
    // Binary mode keeps line ends as they are, since the comparison is byte for byte. If the file
    // cannot be opened, the text is empty and differs from the resource.
    std::ifstream in(CODROVAN_SOURCE_ROOT "/resolution/data/WordCommands.txt", std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(file, WordCmd::Resource());

    WordCmd list;
    const std::vector<std::u16string>& commands = list.Commands();
    ASSERT_GT(commands.size(), 500u);
    for (size_t i = 0; i < commands.size(); ++i) {
        ASSERT_FALSE(commands[i].empty()) << i;
        // Find does not match upper-case input, so an entry with a capital letter could not be
        // found by a lower-cased name.
        ASSERT_EQ(commands[i], TextView::Lower(commands[i]));
        if (i > 0) {
            // Strictly ascending, so this rules out duplicates too, and each command has a single
            // position.
            ASSERT_LT(commands[i - 1], commands[i]) << i;
        }
    }
    // Every entry is found at its own position, from the first to the last.
    for (size_t i = 0; i < commands.size(); ++i)
        ASSERT_EQ(list.Find(commands[i]), static_cast<int32_t>(i + 1)) << i;
    // Find gives positions from 1, which leaves 0 free for "not found".
    for (const char16_t* name : {u"filesave", u"fileprint", u"toolsoptions"}) EXPECT_NE(list.Find(name), 0);
    // "FileSave" fails although "filesave" is found: callers have to lower-case the name first.
    // The empty text is not found either.
    for (const char16_t* name : {u"", u"main", u"aaa", u"zzzz", u"FileSave"}) EXPECT_EQ(list.Find(name), 0);
}

}  // namespace
}  // namespace codrovan
