/*
 * Checks what a LogModInfo view answers about a logical module: default name, classification,
 * shared members, exposure, missing scope and COM base class. A test adds projects, files, modules
 * and members through a TableBuilder, calls BuildLogModules, and wraps the number LogOf gives.
 * Counts and base links of the logical record are set by hand after the build, since its number is
 * known only then. A view reads the tables anew at each question, so several tests change a record
 * between two calls on the same view and expect a different answer.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Utf.h"
#include "tables/LogModInfo.h"
#include "tables/LogModInfos.h"
#include "tables/ProjInfos.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"

using namespace codrovan;
using codrovan::testing::FakeViewServices;
using codrovan::testing::ModuleSpec;
using codrovan::testing::ProcSpec;
using codrovan::testing::ProjSpec;
using codrovan::testing::TableBuilder;
using C = ModuleClassification;

namespace {

// Marks files and projects as .NET. A file added without a version counts as VB6, which
// KindsAndNames checks.
constexpr auto kNet = VBVersionCode::VB2008;

// A default name is a fixed prefix, matched by letter case, followed by a number that doesn't
// start with zero and has nothing after it. For a form or user control the prefix is the class of
// the file's first control; for classes and standard modules it follows from the file kind.
TEST(LogModInfoTest, HasDefaultNameOnlyForTheNamesTheIDEGives) {
    struct Case {
        FileKind kind;
        const char16_t* designer;  // class of the file's first control, or empty
        const char16_t* name;
        bool expected;
    };
    // With the prefix Form, Form12 leaves 12 and passes, Form0 and Class03 fail on the leading
    // zero, and Form1a fails on the trailing letter. Form1 fails in a file whose control is an
    // MDIForm, because MDIForm is then the prefix. A designer file has no default name at all.
    const Case cases[] = {
        {FileKind::Form, u"Form", u"Form1", true},
        {FileKind::Form, u"Form", u"form1", false},
        {FileKind::Form, u"Form", u"Form0", false},
        {FileKind::Form, u"Form", u"MyForm1", false},
        {FileKind::Form, u"Form", u"Form1a", false},
        {FileKind::Form, u"Form", u"Form12", true},
        {FileKind::Form, u"MDIForm", u"MDIForm1", true},
        {FileKind::Form, u"MDIForm", u"Form1", false},
        {FileKind::Class, u"", u"Class3", true},
        {FileKind::Class, u"", u"Class03", false},
        {FileKind::Module, u"", u"Module12", true},
        {FileKind::Module, u"", u"Class1", false},
        {FileKind::UserControl, u"UserControl", u"UserControl1", true},
        {FileKind::Designer, u"", u"Designer1", false},
    };
    for (const Case& c : cases) {
        // Narrows each UTF-16 unit to one char, which works because the names in the table are
        // plain ASCII.
        SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        TableBuilder tb;
        const int32_t proj = tb.Project(u"P", u"/src/P.vbp");
        const int32_t file = tb.File(u"/src/file", c.kind, proj);
        // An empty designer text starts with its terminator, so no control is added for classes,
        // modules and designer files.
        if (*c.designer != 0) tb.Ctrl(file, c.designer, c.name);
        const int32_t mod = tb.Module(c.name, file);
        tb.BuildLogModules();
        EXPECT_EQ(LogModInfo(tb.LogOf(mod)).HasDefaultName(), c.expected);
    }
    // A .NET class never carries a default name.
    TableBuilder tb;
    // The name would pass for a classic class, so only the .NET version can make the answer false.
    const int32_t file = tb.File(u"/src/Class1.vb", FileKind::CodeFile, 0, kNet);
    const int32_t mod = tb.Module(u"Class1", file, ModuleSpec{.kind = ModuleKind::Class});
    tb.BuildLogModules();
    EXPECT_FALSE(LogModInfo(tb.LogOf(mod)).HasDefaultName());
}

// A classic VB6 project with one file of the kind and one module in it, in an analysis of its own.
struct Classic {
    // Declared before the builder because members are constructed in declaration order: the
    // builder then starts in the fresh context, not in the one around it. Tests with several of
    // these objects finish their questions to one before making the next.
    FreshAnalysisContext context;
    TableBuilder tb;
    int32_t proj = 0, file = 0, mod = 0;
    Classic(FileKind kind, const char16_t* name, DazavazType type = DazavazType::WindowsExe) {
        proj = tb.Project(u"P", u"/src/P.vbp", ProjSpec{.type = type});
        file = tb.File(std::u16string(u"/src/") + name, kind, proj);
        mod = tb.Module(name, file);
        tb.Declarations(mod);
    }
    // To be called after the module's procedures and controls are added. Counts in the logical
    // record can be set only after it, through the number of the returned view.
    LogModInfo Build() {
        tb.BuildLogModules();
        return LogModInfo(tb.LogOf(mod));
    }
};

// The kind alone decides here: Point is a Structure although it has a procedure with a body. The
// last checks fix the texts for a module without a classification: an empty name, but a question
// mark as description.
TEST(LogModInfoTest, StructuresAndInterfacesClassifyByKind) {
    TableBuilder tb;
    const int32_t file = tb.File(u"/src/Types.vb", FileKind::CodeFile, 0, kNet);
    const int32_t point = tb.Module(u"Point", file, ModuleSpec{.kind = ModuleKind::Structure});
    tb.Proc(point, u"Move", ProcSpec{.modifiers = u"B", .line = 2, .lastLine = 5});
    const int32_t shape = tb.Module(u"IShape", file, ModuleSpec{.kind = ModuleKind::Interface});
    tb.Proc(shape, u"Draw", ProcSpec{.modifiers = u"B"});
    tb.BuildLogModules();
    EXPECT_EQ(LogModInfo(tb.LogOf(point)).Classification(), C::Structure);
    EXPECT_EQ(LogModInfo(tb.LogOf(shape)).Classification(), C::Interface);
    EXPECT_EQ(ModuleClassificationName(C::Structure), u"Structure");
    EXPECT_EQ(ModuleClassificationDescription(C::Interface), u"Defines interface for classes to implement");
    EXPECT_EQ(ModuleClassificationName(C::NotClassified), u"");
    EXPECT_EQ(ModuleClassificationDescription(C::NotClassified), u"?");
}

TEST(LogModInfoTest, ClassicClassWithOnlyDeclarativeStatementsIsASkeleton) {
    Classic c(FileKind::Class, u"Shape");
    c.tb.Proc(c.mod, u"Draw", ProcSpec{.modifiers = u"B", .line = 3, .lastLine = 4});
    // The second procedure isn't Public, which keeps Shape from being an interface class. IShape
    // below has only the Public one and becomes an Interface.
    c.tb.Proc(c.mod, u"Helper", ProcSpec{.modifiers = u"P", .line = 6, .lastLine = 7});
    LogModInfo view = c.Build();
    // Equal counts mean that each statement is declarative, so the class has procedures but no
    // code that does anything.
    LogModules()[view.Nr()].StatementCount = LogModules()[view.Nr()].DeclarativeStatementCount = 2;
    EXPECT_EQ(view.Classification(), C::Skeleton);

    // Only Public procedures with empty bodies: an interface class.
    Classic i(FileKind::Class, u"IShape");
    i.tb.Proc(i.mod, u"Draw", ProcSpec{.modifiers = u"B", .line = 3, .lastLine = 4});
    EXPECT_EQ(i.Build().Classification(), C::Interface);
}

// Once a class has code, its variables decide the rest: with none it is a StatelessClass, and a
// single one makes it a ConcreteClass. The same view gives both answers, since the count is read
// again at each call.
TEST(LogModInfoTest, ClassicClassesWithCodeAreRefined) {
    Classic c(FileKind::Class, u"Worker");
    c.tb.Proc(c.mod, u"Run", ProcSpec{.modifiers = u"B", .line = 3, .lastLine = 6});
    LogModInfo view = c.Build();
    // Only the total is raised, without the declarative count, so the class has statements that do
    // something and is no skeleton.
    LogModules()[view.Nr()].StatementCount = 5;
    EXPECT_EQ(view.Classification(), C::StatelessClass);
    LogModules()[view.Nr()].VariableCount = 1;
    EXPECT_EQ(view.Classification(), C::ConcreteClass);
}

// Goes through the standard module outcomes from least to most content: no members gives Empty,
// only a Declare gives Definitions, and code gives a module without or with state depending on its
// variable count.
TEST(LogModInfoTest, StandardModulesEmptyAndDefinitions) {
    Classic empty(FileKind::Module, u"Module1");
    EXPECT_EQ(empty.Build().Classification(), C::Empty);

    Classic api(FileKind::Module, u"Api");
    api.tb.Proc(api.mod, u"Sleep", ProcSpec{.modifiers = u"B", .isDeclare = true});
    EXPECT_EQ(api.Build().Classification(), C::Definitions);

    Classic code(FileKind::Module, u"Tools");
    code.tb.Proc(code.mod, u"Run", ProcSpec{.modifiers = u"B", .line = 3, .lastLine = 6});
    LogModInfo view = code.Build();
    LogModules()[view.Nr()].StatementCount = 4;
    EXPECT_EQ(view.Classification(), C::StandardModuleStateless);
    LogModules()[view.Nr()].VariableCount = 2;
    EXPECT_EQ(view.Classification(), C::StandardModuleWithState);
}

TEST(LogModInfoTest, ClassicFormsClassifyByTheirLook) {
    struct Case {
        uint8_t borderStyle;
        bool mdiChild, mdiForm;
        C expected;
    };
    // The MDI flags are weighed before the border style: style 2 gives MDIChild when the child
    // flag is set, but MainForm without it. Without flags, 3 is a Dialog, 4 and 5 are both a
    // Toolbox, and 0 falls through to plain Form.
    const Case cases[] = {{2, true, false, C::MDIChild}, {2, false, true, C::MainForm},
                          {3, false, false, C::Dialog},  {2, false, false, C::MainForm},
                          {4, false, false, C::Toolbox}, {5, false, false, C::Toolbox},
                          {0, false, false, C::Form}};
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.borderStyle));
        Classic c(FileKind::Form, u"frmMain");
        c.tb.Ctrl(c.file, u"Form", u"frmMain");
        FileRecord& file = Files()[c.file];
        file.BorderStyle = k.borderStyle;
        file.MDIChild = k.mdiChild;
        file.IsMDIForm = k.mdiForm;
        EXPECT_EQ(c.Build().Classification(), k.expected);
    }
}

// A class is a form or page when its Inherits text names the framework type, or when a class
// further up its base chain does. A .NET class with neither is classified by its content, so
// Plain, having no members, is Empty.
TEST(LogModInfoTest, NetClassesInheritingFormsAndPagesClassifyAsSuch) {
    TableBuilder tb;
    const int32_t file = tb.File(u"/src/Forms.vb", FileKind::CodeFile, 0, kNet);
    // The odd letter case is deliberate: the inherited type name must be matched without regard to
    // case, as Visual Basic names are.
    const int32_t form = tb.Module(
        u"MainForm", file, ModuleSpec{.kind = ModuleKind::Class, .inherits = u"system.windows.FORMS.form"});
    const int32_t page = tb.Module(u"BasePage", file,
                                   ModuleSpec{.kind = ModuleKind::Class, .inherits = u"System.Web.UI.Page"});
    const int32_t derived =
        tb.Module(u"Start", file, ModuleSpec{.kind = ModuleKind::Class, .inherits = u"BasePage"});
    const int32_t plain = tb.Module(u"Plain", file, ModuleSpec{.kind = ModuleKind::Class});
    tb.BuildLogModules();
    // The inherited name BasePage is no framework type, so Start can become a WebPage only by
    // following this link to the class that inherits System.Web.UI.Page.
    LogModules()[tb.LogOf(derived)].BaseModule = tb.LogOf(page);

    EXPECT_EQ(LogModInfo(tb.LogOf(form)).VBNETClassType(), NETClassType::WindowsForm);
    EXPECT_EQ(LogModInfo(tb.LogOf(form)).Classification(), C::Form);
    EXPECT_EQ(LogModInfo(tb.LogOf(derived)).VBNETClassType(), NETClassType::WebPage);
    EXPECT_EQ(LogModInfo(tb.LogOf(derived)).Classification(), C::Page);
    EXPECT_EQ(LogModInfo(tb.LogOf(plain)).VBNETClassType(), NETClassType::None);
    EXPECT_EQ(LogModInfo(tb.LogOf(plain)).Classification(), C::Empty);
}

// The answer joins a class's own members with those of its base. Child adds an instance procedure
// to a base with only a shared one and so has both kinds, while Both gets there without a base,
// from a shared procedure and an instance variable.
TEST(LogModInfoTest, SharedTypeBuildsOnTheBaseClass) {
    TableBuilder tb;
    const int32_t file = tb.File(u"/src/Util.vb", FileKind::CodeFile, 0, kNet);
    const int32_t base = tb.Module(u"Base", file, ModuleSpec{.kind = ModuleKind::Class});
    tb.Proc(base, u"Make", ProcSpec{.modifiers = u"BH"});
    const int32_t withInstance = tb.Module(u"Child", file, ModuleSpec{.kind = ModuleKind::Class});
    tb.Proc(withInstance, u"Run", ProcSpec{.modifiers = u"B"});
    const int32_t empty = tb.Module(u"Empty", file, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t ctor = tb.Proc(empty, u"New", ProcSpec{.modifiers = u"B"});
    // A constructor doesn't count as an instance member. If it did, the class Empty would answer
    // SharedAndInstance instead of taking OnlyShared from its base.
    Procs()[ctor].Role = ProcRole::Constructor;
    const int32_t both = tb.Module(u"Both", file, ModuleSpec{.kind = ModuleKind::Class});
    tb.Proc(both, u"A", ProcSpec{.modifiers = u"BH"});
    tb.Ident(both, u"count", u"P");
    tb.BuildLogModules();
    LogModules()[tb.LogOf(withInstance)].BaseModule = tb.LogOf(base);
    LogModules()[tb.LogOf(empty)].BaseModule = tb.LogOf(base);

    EXPECT_EQ(LogModInfo(tb.LogOf(base)).SharedType(), SharedMemberKind::OnlyShared);
    EXPECT_EQ(LogModInfo(tb.LogOf(withInstance)).SharedType(), SharedMemberKind::SharedAndInstance);
    EXPECT_EQ(LogModInfo(tb.LogOf(empty)).SharedType(), SharedMemberKind::OnlyShared);
    EXPECT_EQ(LogModInfo(tb.LogOf(both)).SharedType(), SharedMemberKind::SharedAndInstance);

    // A chain that comes back to itself ends.
    LogModules()[tb.LogOf(base)].BaseModule = tb.LogOf(withInstance);
    // Base and Child now name each other as base. The walk must stop at a class it has already
    // met, or this call would never return.
    EXPECT_EQ(LogModInfo(tb.LogOf(withInstance)).SharedType(), SharedMemberKind::SharedAndInstance);
}

// A memo answers as the walk does, for a class and for its bases asked after it, on a chain and
// on a cycle, where the kind the walk from one class meets at another is not that class's own.
TEST(LogModInfoTest, SharedTypeMemoKeepsOnlyAnswersOfTheirOwn) {
    using S = SharedMemberKind;
    for (const bool cyclic : {false, true}) {
        SCOPED_TRACE(cyclic ? "cycle" : "chain");
        const FreshAnalysisContext caseContext;
        TableBuilder tb;
        const int32_t file = tb.File(u"/src/Util.vb", FileKind::CodeFile, 0, kNet);
        const int32_t sharedNr = tb.Module(u"Shared", file, ModuleSpec{.kind = ModuleKind::Class});
        tb.Proc(sharedNr, u"Make", ProcSpec{.modifiers = u"BH"});
        const int32_t instanceNr = tb.Module(u"Instance", file, ModuleSpec{.kind = ModuleKind::Class});
        tb.Proc(instanceNr, u"Run", ProcSpec{.modifiers = u"B"});
        const int32_t childNr = tb.Module(u"Child", file, ModuleSpec{.kind = ModuleKind::Class});
        tb.BuildLogModules();
        const int32_t sharedLog = tb.LogOf(sharedNr), instanceLog = tb.LogOf(instanceNr);
        const int32_t childLog = tb.LogOf(childNr);
        LogModules()[childLog].BaseModule = sharedLog;
        LogModules()[sharedLog].BaseModule = instanceLog;
        // The chain is Child, Shared, Instance; this link leads from its end back to Shared. A
        // walk from Child meets Shared before Instance and can't enter it again, so at Instance it
        // sees only instance members. Asked for itself, Instance reaches Shared and has both
        // kinds. Keeping the first result as Instance's own answer would therefore be wrong.
        if (cyclic) LogModules()[instanceLog].BaseModule = sharedLog;
        SharedTypeMemo memo;
        // Child comes first so that its walk passes the other two before they are asked with the
        // same memo. It comes again at the end, when the memo has already served all three.
        for (const int32_t logNr : {childLog, sharedLog, instanceLog, childLog}) {
            // The call without a memo is the reference: it walks the bases afresh and can't be
            // influenced by earlier questions.
            const S walked = LogModInfo(logNr).SharedType();
            EXPECT_EQ(LogModInfo(logNr).SharedType(&memo), walked) << logNr;
        }
        // In the chain Instance has no base and keeps its own kind; in the cycle its base adds the
        // shared member.
        EXPECT_EQ(LogModInfo(instanceLog).SharedType(), cyclic ? S::SharedAndInstance : S::OnlyInstance);
    }
}

// Every order of a class's shared and instance members, procedures and variables, on a base of
// each kind: the answer is the one of all its members and its base's, wherever the members that
// decide it stand in the lists.
TEST(LogModInfoTest, SharedTypeReadsAsManyMembersAsDecideIt) {
    using S = SharedMemberKind;
    // The mixes put the deciding member first, last or among the variables, so reading that stops
    // too early gives a wrong answer in some case. Constants must decide nothing: a class with one
    // instance procedure and one constant is still OnlyInstance.
    const struct {
        std::u16string_view procs, variables;  // S shared, I instance, C constant (variables)
    } classes[] = {{u"", u""},       {u"S", u""},      {u"I", u""},      {u"SI", u""}, {u"IS", u""},
                   {u"SSSI", u"I"},  {u"ISSS", u"S"},  {u"", u"CS"},     {u"", u"CI"}, {u"S", u"CSI"},
                   {u"SS", u"SSSS"}, {u"II", u"IIII"}, {u"SSS", u"ICS"}, {u"I", u"C"}, {u"SI", u"SI"}};
    const struct {
        std::u16string_view procs;
        S kind;
    } bases[] = {
        {u"", S::NoMembers}, {u"S", S::OnlyShared}, {u"I", S::OnlyInstance}, {u"SI", S::SharedAndInstance}};
    for (const auto& base : bases) {
        for (const auto& shape : classes) {
            SCOPED_TRACE(ToUtf8(base.procs) + " / " + ToUtf8(shape.procs) + " " + ToUtf8(shape.variables));
            const FreshAnalysisContext caseContext;  // each case in an analysis of its own
            TableBuilder tb;
            const int32_t file = tb.File(u"/src/Util.vb", FileKind::CodeFile, 0, kNet);
            const int32_t baseNr = tb.Module(u"Base", file, ModuleSpec{.kind = ModuleKind::Class});
            const int32_t classNr = tb.Module(u"Child", file, ModuleSpec{.kind = ModuleKind::Class});
            int32_t n = 0;
            // Numbers the members m1, m2 and so on across base and class, so no two of them share
            // a name within a case.
            const auto name = [&n] { return u"m" + FromUtf8(std::to_string(++n)); };
            for (const char16_t c : base.procs)
                tb.Proc(baseNr, name(), ProcSpec{.modifiers = c == u'S' ? u"BH" : u"B"});
            // The expected answer starts from what the base contributes, and the members of the
            // class can only add to it.
            bool shared = base.kind == S::OnlyShared || base.kind == S::SharedAndInstance;
            bool instance = base.kind == S::OnlyInstance || base.kind == S::SharedAndInstance;
            // The conditional in the loop yields one of the two flags itself, not a copy of its
            // value, so the assignment sets that flag.
            for (const char16_t c : shape.procs) {
                tb.Proc(classNr, name(), ProcSpec{.modifiers = c == u'S' ? u"BH" : u"B"});
                (c == u'S' ? shared : instance) = true;
            }
            for (const char16_t c : shape.variables) {
                tb.Ident(classNr, name(), c == u'S' ? u"PH" : u"P", u"Long", c == u'C',
                         c == u'C' ? u"1" : u"");
                // A constant sets neither flag, whatever else the class holds.
                if (c != u'C') (c == u'S' ? shared : instance) = true;
            }
            tb.BuildLogModules();
            LogModules()[tb.LogOf(classNr)].BaseModule = tb.LogOf(baseNr);
            // Confirms the base on its own first. If it were off, the comparison for the derived
            // class would say nothing.
            ASSERT_EQ(LogModInfo(tb.LogOf(baseNr)).SharedType(), base.kind);
            const S expected = shared && instance ? S::SharedAndInstance
                               : shared           ? S::OnlyShared
                               : instance         ? S::OnlyInstance
                                                  : S::NoMembers;
            EXPECT_EQ(LogModInfo(tb.LogOf(classNr)).SharedType(), expected);
        }
    }
}

// Exposure is asked for one project or, with project number 0, for any of them. A Public class is
// exposed by the class library but not by the Windows program that shares its source file.
TEST(LogModInfoTest, ExposureFollowsScopeAndProject) {
    codrovan::testing::PlainViewServices views;
    TableBuilder tb;
    const int32_t dll =
        tb.Project(u"Lib", u"/src/Lib.vbproj", ProjSpec{.type = DazavazType::ClassLibrary, .version = kNet});
    const int32_t exe =
        tb.Project(u"App", u"/src/App.vbproj",
                   ProjSpec{.type = DazavazType::WindowsExe, .version = VBVersionCode::VB2003});
    const int32_t file = tb.File(u"/src/Shared.vb", FileKind::CodeFile, dll, kNet);
    // The file now belongs to both projects, the library first. ProjInfos returns them in that
    // order, counted from 1.
    ProjModule::AddFileToDazavaz(file, exe);
    const int32_t pub =
        tb.Module(u"Api", file, ModuleSpec{.kind = ModuleKind::Class, .declaredScope = ScopeLevel::Public});
    const int32_t fr =
        tb.Module(u"Inner", file, ModuleSpec{.kind = ModuleKind::Class, .declaredScope = ScopeLevel::Friend});
    const int32_t libFile =
        tb.File(u"/lib/mscorlib.dll", FileKind::LibraryReferenced, 0, VBVersionCode::None);
    const int32_t libType = tb.Module(u"Object", libFile, ModuleSpec{.kind = ModuleKind::Class});
    tb.BuildLogModules();

    const LogModInfo api(tb.LogOf(pub)), inner(tb.LogOf(fr)), object(tb.LogOf(libType));
    EXPECT_TRUE(api.IsExposedInDazavaz(dll));
    EXPECT_FALSE(api.IsExposedInDazavaz(exe));
    EXPECT_TRUE(api.IsExposedAnywhere());
    EXPECT_EQ(api.IsExposedInDazavaz(0), api.IsExposedAnywhere());
    EXPECT_FALSE(inner.IsExposedInDazavaz(dll));
    EXPECT_FALSE(inner.IsExposedInDazavaz(0));
    // A Friend class is exposed only when its project has a friend outside. The view made earlier
    // sees the change because it looks at the project record at each call.
    Projs()[dll].Friends.HasOutsideFriend = true;
    EXPECT_TRUE(inner.IsExposedInDazavaz(dll));
    ASSERT_EQ(LogModules()[object.Nr()].SourceState, 0);
    // A type with source state 0, found only in a library, counts as exposed even in a project it
    // has no link to; its own project list is empty.
    EXPECT_TRUE(object.IsExposedInDazavaz(exe));

    const auto projs = api.ProjInfos();
    ASSERT_EQ(projs.Count(), 2);
    EXPECT_EQ(projs.Item(1).Nr(), dll);
    EXPECT_EQ(projs.Item(2).Nr(), exe);
    EXPECT_EQ(object.ProjInfos().Count(), 0);
}

TEST(LogModInfoTest, NestedModulesAskTheScopeRulesOfTheirParent) {
    FakeViewServices services;
    // Starts at a value no module has, so the check below also fails if the scope rules are never
    // asked.
    int32_t askedModule = -1;
    services.exposedScope = [&](int32_t, int32_t vbModuleNr, ScopeLevel scope) {
        askedModule = vbModuleNr;
        return scope == ScopeLevel::Public;
    };
    TableBuilder tb;
    const int32_t dll =
        tb.Project(u"Lib", u"/src/Lib.vbproj", ProjSpec{.type = DazavazType::ClassLibrary, .version = kNet});
    const int32_t file = tb.File(u"/src/Outer.vb", FileKind::CodeFile, dll, kNet);
    const int32_t outer =
        tb.Module(u"Outer", file, ModuleSpec{.kind = ModuleKind::Class, .declaredScope = ScopeLevel::Public});
    const int32_t nested = tb.Module(
        u"Nested", file,
        ModuleSpec{.kind = ModuleKind::Class, .parent = outer, .declaredScope = ScopeLevel::Public});
    tb.BuildLogModules();
    const LogModInfo view(tb.LogOf(nested));
    EXPECT_TRUE(view.IsExposedInDazavaz(dll));
    // The rules are asked with the number of the enclosing VB module, not with that of the nested
    // one. ParentInfo, by contrast, answers with a logical module number.
    EXPECT_EQ(askedModule, outer);
    ASSERT_TRUE(view.ParentInfo().has_value());
    EXPECT_EQ(view.ParentInfo()->Nr(), tb.LogOf(outer));
    const LogModInfos nestedList = LogModInfo(tb.LogOf(outer)).NestedLogModInfos();
    ASSERT_EQ(nestedList.Count(), 1);
    EXPECT_EQ(nestedList.Item(1), view);
    EXPECT_FALSE(LogModInfo(tb.LogOf(outer)).ParentInfo().has_value());
}

// A COM setting on the class goes before that of its project. In both records 1 turns visibility
// on and 2 turns it off, while 0 on the class leaves the matter to the project.
TEST(LogModInfoTest, COMExposureOfNetClasses) {
    codrovan::testing::PlainViewServices views;
    TableBuilder tb;
    const int32_t dll =
        tb.Project(u"Lib", u"/src/Lib.vbproj", ProjSpec{.type = DazavazType::ClassLibrary, .version = kNet});
    const int32_t file = tb.File(u"/src/Api.vb", FileKind::CodeFile, dll, kNet);
    const int32_t pub =
        tb.Module(u"Api", file, ModuleSpec{.kind = ModuleKind::Class, .declaredScope = ScopeLevel::Public});
    tb.BuildLogModules();
    const LogModInfo api(tb.LogOf(pub));
    EXPECT_FALSE(api.IsCOMExposed());
    Projs()[dll].ComVisible = 1;
    EXPECT_TRUE(api.IsCOMExposed());
    VBModules()[pub].ComVisible = 2;
    EXPECT_FALSE(api.IsCOMExposed());
    VBModules()[pub].ComVisible = 0;
    Projs()[dll].ComVisible = 2;
    // The project setting now says no and the class setting nothing, so the true answer comes from
    // ComClass alone.
    VBModules()[pub].ComClass = true;
    EXPECT_TRUE(api.IsCOMExposed());
    // ComClass is still set, but a project of type Folder exposes nothing to COM.
    Projs()[dll].Type = DazavazType::Folder;
    EXPECT_FALSE(api.IsCOMExposed());
}

// Only Bare lacks a scope that could have been written. Scoped has a modifier, a namespace takes
// none, and Inner stands inside an interface, where a missing scope isn't reported.
TEST(LogModInfoTest, MissingScopeOfNetTypes) {
    codrovan::testing::TestTableServices services;
    TableBuilder tb;
    const int32_t file = tb.File(u"/src/A.vb", FileKind::CodeFile, 0, kNet);
    const int32_t bare = tb.Module(u"Bare", file, ModuleSpec{.kind = ModuleKind::Class});
    const int32_t scoped =
        tb.Module(u"Scoped", file, ModuleSpec{.kind = ModuleKind::Class, .modifiers = u"I"});
    const int32_t ns = tb.Module(u"Ns", file, ModuleSpec{.kind = ModuleKind::Namespace});
    const int32_t iface =
        tb.Module(u"IThing", file, ModuleSpec{.kind = ModuleKind::Interface, .modifiers = u"B"});
    const int32_t inIface = tb.Module(u"Inner", file, ModuleSpec{.kind = ModuleKind::Class, .parent = iface});
    tb.BuildLogModules();
    EXPECT_TRUE(LogModInfo(tb.LogOf(bare)).MissingScope());
    EXPECT_FALSE(LogModInfo(tb.LogOf(scoped)).MissingScope());
    EXPECT_FALSE(LogModInfo(tb.LogOf(ns)).MissingScope());
    EXPECT_FALSE(LogModInfo(tb.LogOf(inIface)).MissingScope());
}

TEST(LogModInfoTest, COMBaseClassOfDesignerFiles) {
    Classic form(FileKind::Form, u"frmMain");
    FakeViewServices services;
    std::u16string askedName, askedLib;
    services.libraryClass = [&](int32_t, std::u16string_view lib, std::u16string_view name) {
        // The arguments are views, so their text is copied into strings that remain valid after
        // the callback returns.
        askedLib = lib;
        askedName = name;
        return 77;
    };
    // Makes the class asked for MDIForm instead of Form. The flag on the file record is enough, as
    // this file has no control.
    Files()[form.file].IsMDIForm = true;
    EXPECT_EQ(form.Build().COMBaseClass(), 77);
    EXPECT_EQ(askedName, u"MDIForm");
    EXPECT_EQ(askedLib, u"{FCFB3D2E-A0FA-1068-A738-08002B3371B5}");

    Classic module(FileKind::Module, u"Module1");
    // Standard modules and designer files have no such base class and answer 0, unlike the form,
    // which passes on the number the service returned.
    EXPECT_EQ(module.Build().COMBaseClass(), 0);
    Classic designer(FileKind::Designer, u"DataEnvironment1");
    EXPECT_EQ(designer.Build().COMBaseClass(), 0);
}

TEST(LogModInfoTest, KindsAndNames) {
    Classic c(FileKind::Class, u"Class1", DazavazType::ActiveXDll);
    codrovan::testing::PlainViewServices views;
    // The class is auto-instantiated with this flag set on a file of an ActiveX DLL project.
    Files()[c.file].GlobalNameSpace = true;
    LogModInfo view = c.Build();
    EXPECT_EQ(view.Name(), u"Class1");
    EXPECT_EQ(view.QualifiedName(), u"Class1");
    EXPECT_EQ(view.VBVersion(), VBVersionCode::VB6);
    EXPECT_TRUE(view.IsBasic());
    EXPECT_TRUE(view.IsAutoInstantiateClass());
    EXPECT_EQ(view.UnifiedType(), UnifiedModuleType::Class);
    // The interface size is the sum of the two counts: 3 methods and 2 variables give 5.
    LogModules()[view.Nr()].NonPrivateMethodCount = 3;
    LogModules()[view.Nr()].NonPrivateVariableCount = 2;
    EXPECT_EQ(view.ClassInterfaceSize(), 5);
    EXPECT_TRUE(view.Equals(LogModInfo(view.Nr())));
    // Compares two answers instead of expecting a fixed one: for this classic class, COM exposure
    // and exposure anywhere must agree, whichever value they have.
    EXPECT_TRUE(view.IsCOMExposed() == view.IsExposedAnywhere());
}

}  // namespace
