/*
 * Checks what ProcInfo answers about a procedure: names, modifiers, start-up role, Declare
 * aliases, missing comments, dead or empty state, and what runs at construction or destruction.
 * The fixture lays out one project with a classic module and a .NET file, and each test adds the
 * procedures it needs and sets further fields straight in the Procs table. ProcInfo is made from a
 * number and reads the tables when asked, so a test can change a field and ask again. Tests that
 * depend on logical modules call BuildLogModules after adding their procedures. Where an answer
 * can come from an index or a list as well as from the plain tables, both ways are compared.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tables/DefType.h"
#include "tables/ProcInfo.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"

using namespace codrovan;
using codrovan::testing::FakeViewServices;
using codrovan::testing::ModuleSpec;
using codrovan::testing::ProcSpec;
using codrovan::testing::ProjSpec;
using codrovan::testing::TableBuilder;

namespace {

constexpr auto kNet = VBVersionCode::VB2008;

// Classic and .NET modules sit side by side in one project, so a test can put the same procedure
// in both and see the language rules differ. The numbers are set anew for each test.
class ProcInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The order matters: a file needs its project's number and a module its file's number, so
        // each step uses the result of an earlier one.
        proj_ = tb_.Project(u"App", u"/src/App.vbp");
        file_ = tb_.File(u"/src/Module1.bas", FileKind::Module, proj_);
        mod_ = tb_.Module(u"Module1", file_);
        decl_ = tb_.Declarations(mod_);
        // The version is given for this file by itself; the classic file of the same project
        // leaves it out and its procedures answer VB6.
        netFile_ = tb_.File(u"/src/Net.vb", FileKind::CodeFile, proj_, kNet);
        netClass_ = tb_.Module(u"Worker", netFile_, ModuleSpec{.kind = ModuleKind::Class});
        netModule_ = tb_.Module(u"Helpers", netFile_, ModuleSpec{.kind = ModuleKind::Module});
        iface_ = tb_.Module(u"IWorker", netFile_, ModuleSpec{.kind = ModuleKind::Interface});
    }

    TableBuilder tb_;
    int32_t proj_ = 0, file_ = 0, mod_ = 0, decl_ = 0, netFile_ = 0, netClass_ = 0, netModule_ = 0,
            iface_ = 0;
};

TEST_F(ProcInfoTest, StartUpProceduresAnswerAlikeWithTheIndex) {
    // Start-up procedures of two projects (one naming a procedure of the other's file), Sub Mains
    // of a file outside any project file, and procedures that start nothing.
    const int32_t loose = tb_.Project(u"Loose", u"", ProjSpec{.withFileEntry = false});
    const int32_t looseFile = tb_.File(u"/src/Loose.bas", FileKind::Module, loose);
    const int32_t looseModule = tb_.Module(u"Loose", looseFile);
    const int32_t main = tb_.Proc(mod_, u"Main", ProcSpec{.modifiers = u"B"});
    const int32_t other = tb_.Proc(mod_, u"Other", ProcSpec{.modifiers = u"B"});
    const int32_t looseMain = tb_.Proc(looseModule, u"Main", ProcSpec{.modifiers = u"B"});
    const int32_t looseOther = tb_.Proc(looseModule, u"Other", ProcSpec{.modifiers = u"B"});
    const int32_t netMain = tb_.Proc(netModule_, u"Main", ProcSpec{.modifiers = u"B"});
    tb_.BuildLogModules();
    // The two projects name each other's kind of target on purpose: the loose project starts a
    // procedure that lies in a file of proj_, so looking at the procedure's own project alone
    // would miss it.
    Projs()[proj_].StartUpProcNr = netMain;
    Projs()[loose].StartUpProcNr = other;
    auto answers = [] {
        std::vector<bool> all;
        // The loop includes number 0 and the last number, so the position in the vector is the
        // procedure number and the entry 0 is compared as well.
        for (int32_t p = 0; p <= Procs().Count(); ++p) all.push_back(ProcInfo(p).IsStartUpProc());
        return all;
    };
    const std::vector<bool> asked = answers();
    EXPECT_TRUE(asked[static_cast<size_t>(netMain)]);
    EXPECT_TRUE(asked[static_cast<size_t>(other)]);
    // The expected value is taken from IsAcceptableSubMain and not written out: the loose project
    // names a procedure of another file, so its own Sub Main counts just as far as that method
    // accepts it.
    EXPECT_EQ(asked[static_cast<size_t>(looseMain)], ProcInfo(looseMain).IsAcceptableSubMain());
    EXPECT_FALSE(asked[static_cast<size_t>(looseOther)]);
    // Being a public Sub Main is not enough here, because the project of this file names netMain.
    EXPECT_FALSE(asked[static_cast<size_t>(main)]);
    {
        const StartUpProcIndex index;
        // A second index inside the scope of the first must leave the answers as they are.
        const StartUpProcIndex nested;
        EXPECT_EQ(answers(), asked);
    }
    // Without a scope the projects are read again: a change shows at once.
    Projs()[loose].StartUpProcNr = 0;
    // Procedure other was a start-up procedure through this one setting, so it loses the role as
    // soon as the number is 0.
    EXPECT_FALSE(ProcInfo(other).IsStartUpProc());
}

TEST_F(ProcInfoTest, IdentityAndNames) {
    // The type character is part of the text given; the table keeps it apart from the name, so
    // Name answers Total and TypeChar answers %.
    const int32_t nr = tb_.Proc(mod_, u"Total%",
                                ProcSpec{.modifiers = u"B",
                                         .declText = u"(ByVal n As Long)",
                                         .isFunction = true,
                                         .line = 4,
                                         .lastLine = 8});
    // LogOf and LogModInfo below need the logical modules, which are made here from the procedures
    // and modules added so far.
    tb_.BuildLogModules();
    const ProcInfo proc(nr);
    EXPECT_EQ(proc.Nr(), nr);
    EXPECT_EQ(proc.Name(), u"Total");
    EXPECT_EQ(proc.TypeChar(), u"%");
    EXPECT_EQ(proc.VBVersion(), VBVersionCode::VB6);
    EXPECT_EQ(proc.LogModInfo().Nr(), tb_.LogOf(mod_));
    EXPECT_EQ(proc.Scope(), ScopeLevel::Public);
    EXPECT_EQ(proc.ProcType(), ProcKind::Function);
    EXPECT_EQ(proc.DisplayName(false), u"Total%");
    EXPECT_EQ(proc.DisplayName(true), u"Module1.Total%");
    EXPECT_EQ(proc.DisplayName_WithShortDeclaration(), u"Function Total%");
    // No As clause is given, so the return type comes from the type character: % is Integer in
    // Visual Basic.
    EXPECT_EQ(proc.ReturnTypename(), u"Integer");
    EXPECT_EQ(proc.ReturnTypeObjectness(), Objectness::Value);
    EXPECT_TRUE(proc == ProcInfo(nr));

    const ProcInfo decl(decl_);
    EXPECT_TRUE(decl.IsDeclarations());
    EXPECT_EQ(decl.DisplayName(true), u"Module1.(declarations)");
    // For the declarations section the short form is a single space, not an empty text.
    EXPECT_EQ(decl.DisplayName_WithShortDeclaration(), u" ");
}

TEST_F(ProcInfoTest, PropertySuffixGivesWayToTheCustomEventPart) {
    const int32_t let = tb_.Proc(netClass_, u"Changed", ProcSpec{.modifiers = u"B"});
    Procs()[let].PropertyKind = PropertyKind::Let;
    EXPECT_EQ(ProcInfo(let).DisplayName(false), u"Changed [Let]");
    // The property kind stays Let; the event part wins, so the suffix is replaced and the two are
    // not joined.
    Procs()[let].CustomEventPart = CustomEventPart::AddHandler;
    EXPECT_EQ(ProcInfo(let).DisplayName(false), u"Changed [AddHandler]");
}

TEST_F(ProcInfoTest, ModifiersAndShared) {
    // The same modifier text BH is given to a classic procedure and to one of a .NET class. It
    // makes the second shared and not the first, so the modifier counts together with the
    // language.
    const int32_t classic = tb_.Proc(mod_, u"Run", ProcSpec{.modifiers = u"BH"});
    const int32_t shared = tb_.Proc(netClass_, u"Make", ProcSpec{.modifiers = u"BH"});
    const int32_t instance = tb_.Proc(netClass_, u"Work", ProcSpec{.modifiers = u"BMV"});
    // Members of a .NET Module are shared by the language without saying so, hence no H in the
    // modifiers here.
    const int32_t inModule = tb_.Proc(netModule_, u"Help", ProcSpec{.modifiers = u"B"});
    const int32_t partial = tb_.Proc(netClass_, u"OnInit", ProcSpec{.modifiers = u"P\u00BD"});
    tb_.BuildLogModules();
    EXPECT_FALSE(ProcInfo(classic).IsShared());
    EXPECT_TRUE(ProcInfo(shared).IsShared());
    EXPECT_FALSE(ProcInfo(instance).IsShared());
    EXPECT_TRUE(ProcInfo(inModule).IsShared());
    EXPECT_TRUE(ProcInfo(instance).IsMustOverride());
    EXPECT_TRUE(ProcInfo(instance).IsOverrides());
    EXPECT_FALSE(ProcInfo(shared).IsMustOverride());
    EXPECT_TRUE(ProcInfo(partial).IsPartialMethod());
    EXPECT_FALSE(ProcInfo(instance).IsPartialMethod());
}

TEST_F(ProcInfoTest, MissingScopeLeavesOutSharedConstructorsAndInterfaceMembers) {
    // No modifiers at all, in a class: the plain case of a scope left out.
    const int32_t bare = tb_.Proc(netClass_, u"Work");
    const int32_t scoped = tb_.Proc(netClass_, u"Run", ProcSpec{.modifiers = u"I"});
    const int32_t sharedCtor = tb_.Proc(netClass_, u"New", ProcSpec{.modifiers = u"H"});
    // Visual Basic allows no access modifier on a shared constructor, nor on an interface member,
    // so a report for either could not be acted on. The role marks this procedure as one; its
    // modifier H gives no scope.
    Procs()[sharedCtor].Role = ProcRole::SharedConstructor;
    const int32_t member = tb_.Proc(iface_, u"Work");
    EXPECT_TRUE(ProcInfo(bare).MissingScope());
    EXPECT_FALSE(ProcInfo(scoped).MissingScope());
    EXPECT_FALSE(ProcInfo(sharedCtor).MissingScope());
    EXPECT_FALSE(ProcInfo(member).MissingScope());
}

TEST_F(ProcInfoTest, DeclareAliases) {
    // One row per declaration: how it is declared, and which entry point names are to be expected
    // from it.
    struct Case {
        const char16_t* name;
        const char16_t* alias;
        bool netDllImport, netDeclare;
        // As the rows show, for a DllImport 0 gives the plain name and then the A name, 1 and 2
        // the W name and then the plain one, and 3 the plain name alone. The value 7 answers as 0
        // does. A Declare gives one name whatever the value.
        int32_t charSet;
        bool result;
        const char16_t* name1;
        // The second name to look for, empty when there is just one.
        const char16_t* name2;
    };
    const Case cases[] = {
        {u"Sleep", u"", false, false, 0, true, u"Sleep", u""},  // classic Declare
        {u"GetTick", u"GetTickCount", false, false, 0, true, u"GetTickCount", u""},
        {u"Ord", u"#12", false, false, 0, true, u"#12", u""},  // an ordinal
        {u"Ord", u"#12", true, false, 1, true, u"#12", u""},   // never A or W
        {u"MessageBox", u"", true, false, 0, true, u"MessageBox", u"MessageBoxA"},
        {u"MessageBox", u"", true, false, 1, true, u"MessageBoxW", u"MessageBox"},
        {u"MessageBox", u"", false, true, 1, true, u"MessageBox", u""},
        {u"MessageBox", u"", true, false, 2, true, u"MessageBoxW", u"MessageBox"},  // Auto as on NT
        {u"MessageBox", u"", true, false, 3, true, u"MessageBox", u""},
        {u"MessageBox", u"", false, true, 0, true, u"MessageBox", u""},
        {u"MessageBox", u"", true, false, 7, true, u"MessageBox", u"MessageBoxA"},
    };
    for (const Case& c : cases) {
        const bool net = c.netDllImport || c.netDeclare;
        // A row with neither flag is a classic Declare and goes into the classic module. The rows
        // with netDeclare are Declares too, but in the .NET class, so the language is the
        // difference.
        const int32_t nr = tb_.Proc(net ? netClass_ : mod_, c.name,
                                    ProcSpec{.isDeclare = !c.netDllImport, .isDllImport = c.netDllImport});
        Procs()[nr].SetAlias(c.alias);
        Procs()[nr].SetCharSet(c.charSet);
        // Both start with a wrong text, so a row that expects an empty name proves that the call
        // has overwritten it.
        std::u16string name1 = u"x", name2 = u"y";
        SCOPED_TRACE(nr);
        EXPECT_EQ(ProcInfo(nr).GetDeclareAliases(name1, name2), c.result);
        EXPECT_EQ(name1, c.name1);
        EXPECT_EQ(name2, c.name2);
    }
}

TEST_F(ProcInfoTest, DeclareAliasesOfExportsAndOtherProcedures) {
    const int32_t dllFile = tb_.File(u"/lib/kernel32.dll", FileKind::LibraryDeclared, 0, VBVersionCode::None);
    const int32_t dll = tb_.Module(u"kernel32", dllFile, ModuleSpec{.kind = ModuleKind::Dll});
    const int32_t unnamed = tb_.Proc(dll, u"");
    Procs()[unnamed].IsDllExport = true;
    // An export without a name is known by its ordinal, written with a number sign: 17 becomes
    // #17.
    Procs()[unnamed].SetOrdinal(17);
    const int32_t named = tb_.Proc(dll, u"Beep");
    Procs()[named].IsDllExport = true;
    const int32_t declare = tb_.Proc(mod_, u"MyBeep", ProcSpec{.isDeclare = true});
    // The Declare points at its export, so the answer is the export's name Beep and not the name
    // MyBeep used in the code.
    Procs()[declare].SetDllExportNr(named);
    const int32_t sub = tb_.Proc(mod_, u"Main");

    // The two texts are reused for all calls, so the last check also proves that a failing call
    // clears the Beep left by the one before.
    std::u16string name1, name2;
    EXPECT_TRUE(ProcInfo(unnamed).GetDeclareAliases(name1, name2));
    EXPECT_EQ(name1, u"#17");
    EXPECT_TRUE(ProcInfo(declare).GetDeclareAliases(name1, name2));
    EXPECT_EQ(name1, u"Beep");
    EXPECT_FALSE(ProcInfo(sub).GetDeclareAliases(name1, name2));
    EXPECT_EQ(name1, u"");
}

TEST_F(ProcInfoTest, UsesDefTypeOnlyForUntypedClassicFunctions) {
    // The statement covers every first letter, so a False below cannot come from a name outside
    // the range.
    DefType::ParseDefStatement(u"DefInt A-Z", file_);
    const int32_t function = tb_.Proc(mod_, u"Count", ProcSpec{.isFunction = true});
    const int32_t typed = tb_.Proc(mod_, u"Total", ProcSpec{.declText = u"() As Long", .isFunction = true});
    // The type character & already gives the type, so nothing is left for the DefInt statement to
    // decide.
    const int32_t withChar = tb_.Proc(mod_, u"Sum&", ProcSpec{.isFunction = true});
    const int32_t sub = tb_.Proc(mod_, u"Run");
    const int32_t get = tb_.Proc(mod_, u"Size");
    // A Property Get returns a value like a function, so it falls under the DefInt statement too;
    // a Sub returns none.
    Procs()[get].PropertyKind = PropertyKind::Get;
    // DefInt and its like do not exist in VB.NET, and this file is not the one the statement was
    // read for.
    const int32_t net = tb_.Proc(netClass_, u"Count", ProcSpec{.isFunction = true});
    EXPECT_TRUE(ProcInfo(function).UsesDefType());
    EXPECT_FALSE(ProcInfo(typed).UsesDefType());
    EXPECT_FALSE(ProcInfo(withChar).UsesDefType());
    EXPECT_FALSE(ProcInfo(sub).UsesDefType());
    EXPECT_TRUE(ProcInfo(get).UsesDefType());
    EXPECT_FALSE(ProcInfo(net).UsesDefType());
}

TEST_F(ProcInfoTest, CommentsAreMissingOnlyWhereNeeded) {
    const int32_t body = tb_.Proc(mod_, u"Run", ProcSpec{.line = 3, .lastLine = 6});
    const int32_t empty = tb_.Proc(mod_, u"Nothing", ProcSpec{.line = 8, .lastLine = 9});
    const int32_t get = tb_.Proc(mod_, u"Size", ProcSpec{.line = 11, .lastLine = 14});
    const int32_t let = tb_.Proc(mod_, u"Size", ProcSpec{.line = 16, .lastLine = 19});
    Procs()[get].PropertyKind = PropertyKind::Get;
    Procs()[let].PropertyKind = PropertyKind::Let;
    // The two accessors are linked both ways. Neither has a comment, but only the Get is reported,
    // so one property is not listed twice.
    Procs()[get].PartnerNr = let;
    Procs()[let].PartnerNr = get;
    const int32_t declare = tb_.Proc(mod_, u"Sleep", ProcSpec{.line = 2, .isDeclare = true});
    const int32_t mustOverride =
        tb_.Proc(netClass_, u"Work", ProcSpec{.modifiers = u"BM", .line = 3, .lastLine = 9});

    EXPECT_TRUE(ProcInfo(body).MissingComments());
    // A single comment line is enough to end the report.
    Procs()[body].MCOMM = 1;
    EXPECT_FALSE(ProcInfo(body).MissingComments());
    EXPECT_FALSE(ProcInfo(empty).MissingComments());
    EXPECT_TRUE(ProcInfo(get).MissingComments());
    EXPECT_FALSE(ProcInfo(let).MissingComments());
    EXPECT_FALSE(ProcInfo(declare).MissingComments());
    EXPECT_FALSE(ProcInfo(mustOverride).MissingComments());
    EXPECT_FALSE(ProcInfo(decl_).MissingComments());
    // The declarations section was not reported a moment ago. It is judged by the module's own
    // sum, and 5 makes a comment due.
    VBModules()[mod_].LLOCSum = 5;
    EXPECT_TRUE(ProcInfo(decl_).MissingComments());
}

TEST_F(ProcInfoTest, ServicesOfOtherSubsystems) {
    // The fake gives fixed answers for what ProcInfo asks of other parts of the program; the test
    // sets them just before each question.
    FakeViewServices services;
    const int32_t net = tb_.Proc(netClass_, u"Run", ProcSpec{.modifiers = u"B", .line = 4});
    const int32_t classic =
        tb_.Proc(mod_, u"Grid", ProcSpec{.declText = u"() As Long()", .isFunction = true, .line = 4});
    // Both attribute blocks in front are to be cut off, not just the first, and the brackets
    // inside them must not end the search early.
    services.logicalLine = u"<Obsolete()> <CLSCompliant(False)> Public Sub Run()";
    EXPECT_EQ(ProcInfo(net).DeclarationLine(), u"Public Sub Run()");
    services.logicalLine = u"Function Grid() As Long()";
    EXPECT_EQ(ProcInfo(classic).DeclarationLine(), u"Function Grid() As Long()");
    services.logicalLineLines = 3;
    EXPECT_EQ(ProcInfo(classic).DeclarationLines(), 3);

    services.arraySuffix = u"()";
    // The answer counts pairs of parentheses: the suffix () holds one.
    EXPECT_EQ(ProcInfo(classic).ReturnTypeArrayParentheses(), 1);
    EXPECT_EQ(ProcInfo(net).ReturnTypeArrayParentheses(), 0);  // no return type

    Procs()[net].Dead = 25;
    // The value 25 counts as dead when asked with true and not with false, while 0 is alive even
    // with true. A caller has to pick the argument with care.
    EXPECT_TRUE(ProcInfo(net).IsDead(true));
    EXPECT_FALSE(ProcInfo(net).IsDead(false));
    Procs()[net].Dead = 0;
    EXPECT_FALSE(ProcInfo(net).IsDead(true));
}

TEST_F(ProcInfoTest, EmptyProcedures) {
    const int32_t nr = tb_.Proc(mod_, u"Run");
    // A procedure is empty when STMT does not exceed STMTd: with 2 and 2 nothing remains, with 3
    // and 2 one statement does.
    Procs()[nr].STMT = Procs()[nr].STMTd = 2;
    EXPECT_TRUE(ProcInfo(nr).IsEmpty());
    Procs()[nr].STMT = 3;
    EXPECT_FALSE(ProcInfo(nr).IsEmpty());
}

}  // namespace

namespace {

// What runs when an object of a class goes away: its Terminate event and what that calls within
// the class, never the Terminate event of another class; asked before and after the module lists
// are made (the lists answer quickly, the tables alone answer the same).
TEST_F(ProcInfoTest, ExecutesAtDestruction) {
    const int32_t fileA = tb_.File(u"/src/Account.cls", FileKind::Class, proj_);
    const int32_t account = tb_.Module(u"Account", fileA, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t terminate = tb_.Proc(account, u"Class_Terminate");
    const int32_t release = tb_.Proc(account, u"ReleaseAll");
    const int32_t other = tb_.Proc(account, u"Deposit");
    const int32_t fileL = tb_.File(u"/src/Ledger.cls", FileKind::Class, proj_);
    const int32_t ledger = tb_.Module(u"Ledger", fileL, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t ledgerTerminate = tb_.Proc(ledger, u"Class_Terminate");
    // ReleaseAll is reached through a call from the Terminate event of its own class, so it counts
    // although it is no event itself.
    Procs()[terminate].Callees = {release};
    // This call crosses from Ledger into Account. Deposit does run while a Ledger goes away, but
    // not as part of the end of an Account, so it is expected to answer False.
    Procs()[ledgerTerminate].Callees = {other};
    tb_.BuildLogModules();
    // The pass with the lists has to come first: clearing them is not undone, and the second pass
    // must then give the same four answers from the tables.
    for (bool listed : {true, false}) {
        if (!listed)
            for (int32_t module : {account, ledger}) LogModules()[tb_.LogOf(module)].ProcList.clear();
        EXPECT_TRUE(ProcInfo(terminate).ExecutesAtDestruction()) << listed;
        EXPECT_TRUE(ProcInfo(release).ExecutesAtDestruction()) << listed;
        EXPECT_TRUE(ProcInfo(ledgerTerminate).ExecutesAtDestruction()) << listed;
        EXPECT_FALSE(ProcInfo(other).ExecutesAtDestruction()) << listed;
    }
}

// An event raised where a constructor of the procedure's own class reaches it, never through a
// constructor of another class nor, for an instance procedure, the shared constructor; the same
// from the module lists as from the tables alone.
TEST_F(ProcInfoTest, RaiseEventViaConstructor) {
    const int32_t otherClass = tb_.Module(u"Other", netFile_, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t constructor = tb_.Proc(netClass_, u"New");
    const int32_t shared = tb_.Proc(netClass_, u"SharedNew");
    const int32_t setUp = tb_.Proc(netClass_, u"SetUp");
    const int32_t load = tb_.Proc(netClass_, u"Load");
    const int32_t lonely = tb_.Proc(netClass_, u"Lonely");
    // It has the same name and role as the constructor of Worker and differs in its class alone,
    // so Lonely being refused shows that the class is compared.
    const int32_t foreign = tb_.Proc(otherClass, u"New");
    Procs()[constructor].Role = ProcRole::Constructor;
    Procs()[foreign].Role = ProcRole::Constructor;
    Procs()[shared].Role = ProcRole::SharedConstructor;
    // Each constructor calls one procedure of its own, so every expectation below rests on a
    // single path: SetUp on the instance constructor, Load on the shared one, Lonely on the
    // foreign one.
    Procs()[constructor].Callees = {setUp};
    Procs()[shared].Callees = {load};
    Procs()[foreign].Callees = {lonely};
    tb_.BuildLogModules();
    for (bool listed : {true, false}) {
        if (!listed)
            for (int32_t module : {netClass_, otherClass}) LogModules()[tb_.LogOf(module)].ProcList.clear();
        // The constructor itself counts, with no call in between.
        EXPECT_TRUE(ProcInfo(constructor).IsRaiseEventViaConstructor(0)) << listed;
        EXPECT_TRUE(ProcInfo(setUp).IsRaiseEventViaConstructor(0)) << listed;
        EXPECT_FALSE(ProcInfo(load).IsRaiseEventViaConstructor(0)) << listed;
        EXPECT_FALSE(ProcInfo(lonely).IsRaiseEventViaConstructor(0)) << listed;
    }
}

}  // namespace
