// The project, file, form, control, menu, access-key and reference checks over tables that the
// tests fill. Every pass runs in phase 3 here, so every problem it raises is stored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "passes/checks/CheckPasses.h"
#include "passes/problems/Problems.h"
#include "tables/CtrlMod.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"

namespace codrovan {
namespace {

// The defaulted comparison covers all five fields, so an expectation that leaves out the text
// still demands an empty one, and one that leaves out the reference type demands None. The field
// order matters to the brace lists in the tests: file, line, reference, type, text.
struct Found {
    int32_t file = 0, line = 0, reference = 0;
    ProblemRefType refType = ProblemRefType::None;
    std::u16string text;
    bool operator==(const Found&) const = default;
};

// GoogleTest picks this up when a comparison of Found values fails and prints the fields instead
// of raw bytes. The text is narrowed unit by unit from char16_t to char, which keeps ASCII
// readable. Other characters may print garbled, but the comparison itself works on the UTF-16
// text.
std::ostream& operator<<(std::ostream& out, const Found& f) {
    std::string text(f.text.begin(), f.text.end());
    return out << "{file " << f.file << ", line " << f.line << ", ref " << f.reference << ", type "
               << static_cast<int>(f.refType) << ", \"" << text << "\"}";
}

// Shared ground for the checks. Members are constructed in the order they are declared, so the two
// service objects exist before the table builder and outlive it; SetUp runs after all of them. A
// test fills the tables through the helpers, runs one pass of CheckPasses and reads the outcome
// back through Of or CountOf.
class CheckPassesTest : public ::testing::Test {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    codrovan::testing::TestTableServices tableServices_;
    void SetUp() override {
        // The phase is set after CreateNew because it belongs to the collection that Current()
        // then returns. Swapping the two calls would set it on the earlier collection.
        Problems::CreateNew();
        Problems::Current().phase(3);
    }
    // Each case of a table of cases in an analysis context of its own, wired and set up as the test's.
    struct CaseAnalysis {
        // The members below are initialised before this body runs, although they are declared
        // after it, so the problems are created with the fresh context and its services already in
        // place. On destruction the services go first and the context last.
        CaseAnalysis() {
            Problems::CreateNew();
            Problems::Current().phase(3);
        }
        FreshAnalysisContext context;
        codrovan::testing::PlainViewServices plainViews;
        codrovan::testing::TestTableServices tableServices;
    };

    // Collects the stored problems of one rule in the order they were raised. Tests compare the
    // whole vector, so they also pin down that order and the absence of further problems of the
    // kind. The result is a copy, independent of the problem store.
    std::vector<Found> Of(int32_t kind) const {
        std::vector<Found> found;
        const Problems& problems = Problems::Current();
        // Problem records are numbered from 1, so the loop includes CountStored() itself.
        for (int32_t n = 1; n <= problems.CountStored(); ++n) {
            const ProblemRecord& r = problems.Record(n);
            if (r.Kind == kind)
                found.push_back({r.FileNr, r.LineNr, r.Reference, r.RefType, std::u16string(r.Text)});
        }
        return found;
    }
    size_t CountOf(int32_t kind) const { return Of(kind).size(); }

    // A VB6 form of the project with the form itself as first control.
    int32_t Form(std::u16string_view path, int32_t projNr, uint8_t borderStyle = 2) {
        // The module has to be there before Handler is called for the form, since Handler takes
        // the first module of the file. The form's own control comes first and at level 0, which
        // sets it apart from the controls placed on it at level 1 or deeper. It is named Form1
        // whatever the path says, and that name turns up in the font texts.
        const int32_t fileNr = tables.File(path, FileKind::Form, projNr);
        Files()[fileNr].BorderStyle = borderStyle;
        Files()[fileNr].ControlBox = true;
        Files()[fileNr].IsDesigner = Files()[fileNr].IsFormLike = true;
        tables.Module(FileModule::GetDisplayName(fileNr), fileNr);
        Ctrl(fileNr, u"Form", u"Form1", 0);
        return fileNr;
    }
    // Level expresses nesting through order: a menu item at level 2 belongs to the nearest earlier
    // one at level 1. Controls must therefore be added in the order in which they stand on the
    // form. With the default caption a control has no access key.
    int32_t Ctrl(int32_t fileNr, std::u16string_view cls, std::u16string_view name, uint8_t level = 1,
                 std::u16string_view caption = u"") {
        const int32_t nr = tables.Ctrl(fileNr, cls, name);
        Ctrls()[nr].Level = level;
        Ctrls()[nr].Caption = std::u16string(caption);
        return nr;
    }
    // An event handler with a line of code in the form's module.
    int32_t Handler(int32_t fileNr, std::u16string_view name, int32_t line = 10) {
        // front() needs a file that already has a module; on an empty list it is undefined. The
        // procedure spans three lines, for example 10 to 12, and gets one logical line below so
        // that it does not pass for an empty handler.
        const int32_t nr = tables.Proc(VBModules().ModulesOfFile[fileNr].front(), name,
                                       {.modifiers = u"P", .line = line, .lastLine = line + 2});
        Procs()[nr].LLOC = 1;
        return nr;
    }

    testing::TableBuilder tables;
};

TEST_F(CheckPassesTest, ProjectRules) {
    struct Case {
        std::u16string name;
        VBVersionCode version;
        bool vba;
        std::vector<int32_t> rules;
    };
    // The pairs mark the edges of the default-name rule: Project1 counts, while Project10 and the
    // lower-case project1 do not. For VBA the default is VBAProject, so Project2 passes there. VB5
    // and VB4 each raise a rule for their version, and a numbered name under VB2008 raises
    // nothing.
    const std::vector<Case> cases{
        {u"Project1", VBVersionCode::VB6, false, {Rules::DefaultName}},
        {u"Project10", VBVersionCode::VB6, false, {}},
        {u"project1", VBVersionCode::VB6, false, {}},
        {u"VBAProject", VBVersionCode::VBA7, true, {Rules::DefaultName}},
        {u"Project2", VBVersionCode::VBA7, true, {}},
        {u"Payroll", VBVersionCode::VB5, false, {Rules::VB5Project}},
        {u"Payroll", VBVersionCode::VB4, false, {Rules::OldVBProject}},
        {u"Project3", VBVersionCode::VB2008, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
        // Declared before the builder, so it is destroyed after it, and kept as a named local so
        // that the context lasts for the whole iteration. Without a context per case, projects of
        // earlier rows would be checked again and add their problems.
        const CaseAnalysis caseContext;
        testing::TableBuilder fresh;
        Problems::CreateNew();
        Problems::Current().phase(3);
        const int32_t proj = fresh.Project(c.name, u"/src/P.vbp", {.version = c.version});
        Projs()[proj].VBA.IsVBA = c.vba;
        Projs()[proj].BaseAddress = 0x11000000;
        CheckPasses::CheckDazavazs(u"");
        std::vector<int32_t> raised;
        for (int32_t n = 1; n <= Problems::Current().CountStored(); ++n) {
            const ProblemRecord& r = Problems::Current().Record(n);
            raised.push_back(r.Kind);
            EXPECT_EQ(r.FileNr, Projs()[proj].ProjFileNr);
            EXPECT_EQ(r.RefType, ProblemRefType::Project);
            EXPECT_EQ(r.LineNr, 0);
        }
        EXPECT_EQ(raised, c.rules);
    }
}

TEST_F(CheckPassesTest, LibraryBaseAddressAndUnoptimisedCompilationNameTheConfiguration) {
    const int32_t proj = tables.Project(u"Engine", u"/src/Engine.vbp", {.type = DazavazType::ActiveXDll});
    // The project is a library whose BaseAddress is left as the builder sets it, which is what the
    // first rule is about; this setting triggers the second. The configuration name passed to the
    // check reappears in both texts as "Config=Release".
    Projs()[proj].Optimization = 2;
    CheckPasses::CheckDazavazs(u"Release");
    // The count is asserted rather than expected because the next line takes element 0, which is
    // undefined for an empty vector. ASSERT ends the test at this point.
    ASSERT_EQ(CountOf(Rules::BaseAddressUnoptimal), 1u);
    EXPECT_EQ(Of(Rules::BaseAddressUnoptimal)[0].text, u"Config=Release");
    ASSERT_EQ(CountOf(Rules::CompilationUnoptimized), 1u);
    EXPECT_EQ(Of(Rules::CompilationUnoptimized)[0].text, u"Config=Release");
}

TEST_F(CheckPassesTest, MissingFilesGeneratedOrWritten) {
    const int32_t proj = tables.Project(u"Web", u"/src/Web.vbproj", {.version = VBVersionCode::VB2008});
    const int32_t generated =
        tables.File(u"/src/Form1.Designer.g.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t written = tables.File(u"/src/Helpers.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t picture = tables.File(u"/src/Logo.bmp", FileKind::RelatedFile, proj, VBVersionCode::VB2008);
    // All three files are missing, yet they are told apart: the generated one asks for a rebuild,
    // the written one is plainly not found, and the related picture appears under neither rule.
    // The exact vectors below would show it if it did.
    for (const int32_t f : {generated, written, picture}) Files()[f].Missing = true;
    Files()[generated].IsGenerated = true;
    CheckPasses::CheckMissingFiles();
    EXPECT_EQ(Of(Rules::FileNotFoundRebuild),
              (std::vector<Found>{{generated, 0, generated, ProblemRefType::File}}));
    EXPECT_EQ(Of(Rules::FileNotFound), (std::vector<Found>{{written, 0, written, ProblemRefType::File}}));
}

TEST_F(CheckPassesTest, FormIconAndDialogButtons) {
    struct Case {
        const char* name;
        uint8_t borderStyle;
        bool controlBox, mdi;
        std::vector<std::pair<std::u16string, std::pair<bool, bool>>> buttons;  // name, Default, Cancel
        std::vector<int32_t> rules;
    };
    // A sizable form needs an icon only when it has a control box, while an MDI form needs one
    // without it. For a dialog (border style 3) the button rules depend on there being buttons:
    // none at all raises nothing, a Default without a Cancel button reports the missing Cancel,
    // and the reverse reports the missing Default.
    const std::vector<Case> cases{
        {"sizable without icon", 2, true, false, {}, {Rules::FormMissingIcon}},
        {"no control box", 2, false, false, {}, {}},
        {"MDI form without icon", 0, false, true, {}, {Rules::FormMissingIcon}},
        {"dialog with Default OK",
         3,
         true,
         false,
         {{u"cmdOK", {true, false}}, {u"cmdCancel", {false, false}}},
         {Rules::CancelButtonMissing}},
        {"dialog without buttons", 3, true, false, {}, {}},
        {"dialog without Default",
         3,
         true,
         false,
         {{u"cmdOK", {false, true}}},
         {Rules::DefaultButtonMissing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaseAnalysis caseContext;
        testing::TableBuilder fresh;
        Problems::CreateNew();
        Problems::Current().phase(3);
        const int32_t proj = fresh.Project(u"App", u"/src/App.vbp");
        const int32_t form = Form(u"/src/frmMain.frm", proj, c.borderStyle);
        Files()[form].ControlBox = c.controlBox;
        Files()[form].IsMDIForm = c.mdi;
        // A handler with code keeps the missing-Resize rule quiet for the sizable rows. That rule
        // is still among the kinds collected below, so its silence is checked as well.
        Handler(form, u"Form_Resize");
        for (const auto& [name, flags] : c.buttons) {
            const int32_t b = Ctrl(form, u"CommandButton", name);
            Ctrls()[b].Default = flags.first;
            Ctrls()[b].Cancel = flags.second;
        }
        // Comes after the last control and handler, so that the logical modules are built from the
        // complete form.
        fresh.BuildLogModules();
        CheckPasses::CheckFiles([](int32_t) { return std::u16string(); });
        // The kinds are gathered in the order of the list below, not in the order they were
        // raised, so a row naming several rules would have to follow that list. A kind is added
        // once per problem, which makes a doubled report fail.
        std::vector<int32_t> raised;
        for (const int32_t kind : {Rules::FormMissingIcon, Rules::DefaultButtonMissing,
                                   Rules::CancelButtonMissing, Rules::ResizableFormMissingResize})
            for (size_t n = 0; n < CountOf(kind); ++n) raised.push_back(kind);
        EXPECT_EQ(raised, c.rules);
    }
}

TEST_F(CheckPassesTest, SharedModuleUnusedByOneOfTwoProjects) {
    const int32_t app = tables.Project(u"App", u"/src/App.vbp");
    const int32_t tool = tables.Project(u"Tool", u"/src/Tool.vbp");
    const int32_t shared = tables.File(u"/src/Shared.bas", FileKind::Module, app);
    // Puts the module into a second project. The only dependency on it comes from Main.bas, which
    // belongs to App, so App uses the module and Tool is left over: hence "Unused in Tool". With
    // that dependency removed, neither project would use it.
    ProjModule::AddFileToDazavaz(shared, tool);
    const int32_t user = tables.File(u"/src/Main.bas", FileKind::Module, app);
    FileModule::AddDependency(user, shared);
    CheckPasses::CheckFiles([](int32_t) { return std::u16string(); });
    const std::vector<Found> found = Of(Rules::UnusedFile);
    // Main.bas is used by nobody in its only project; the text names the project only for the
    // shared file, which one project uses.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], (Found{shared, 1, shared, ProblemRefType::File, u"Unused in Tool"}));
    EXPECT_EQ(found[1].file, user);
}

TEST_F(CheckPassesTest, TypeLibrariesOfTheBasicRunTimeAreNeverUnused) {
    const int32_t app = tables.Project(u"App", u"/src/App.vbp");
    // Appends the module record by hand because a type library is recognised by fields that need
    // setting here: its kind and its GUID. No file depends on either library, so the two calls
    // differ only in path and GUID.
    auto library = [&](std::u16string_view path, std::u16string_view guid) {
        const int32_t fileNr = tables.File(path, FileKind::LibraryReferenced, app);
        Files()[fileNr].IsTypeLibrary = true;
        VBModuleRecord module;
        module.Kind = ModuleKind::COMTypeLibrary;
        module.File = fileNr;
        module.Guid = std::u16string(guid);
        VBModules().Append(std::move(module));
        return fileNr;
    };
    const int32_t runtime = library(u"/sys/msvbvm60.dll", u"{EA544A21-C82D-11D1-A3E4-00A0C90AEA82}");
    const int32_t other = library(u"/sys/scrrun.dll", u"{420B2830-E718-11CF-893D-00A0C9054228}");
    // The run-time library yields no project although nothing refers to it, whereas the other one
    // in the same position is listed as unused in App.
    EXPECT_EQ(CheckPasses::ProjectsNotUsingFile(runtime), u"");
    EXPECT_EQ(CheckPasses::ProjectsNotUsingFile(other), u"App");
}

TEST_F(CheckPassesTest, UnusedFileOfTheOnlyProjectHasNoText) {
    const int32_t app = tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Old.bas", FileKind::Module, app);
    CheckPasses::CheckFiles([](int32_t) { return std::u16string(); });
    EXPECT_EQ(Of(Rules::UnusedFile), (std::vector<Found>{{file, 1, file, ProblemRefType::File, u""}}));
}

TEST_F(CheckPassesTest, SeveralTopLevelClassesPerVBNetFile) {
    const int32_t proj = tables.Project(u"Lib", u"/src/Lib.vbproj", {.version = VBVersionCode::VB2008});
    const int32_t nested = tables.File(u"/src/Outer.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t outer = tables.Module(u"Outer", nested, {.kind = ModuleKind::Class});
    // The parent makes this a nested class, so Outer.vb holds a single top-level class and is not
    // reported.
    tables.Module(u"Inner", nested, {.kind = ModuleKind::Class, .parent = outer});
    const int32_t two = tables.File(u"/src/Two.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    // A namespace is no class itself and does not turn its members into nested ones. Two.vb
    // therefore has two top-level classes, Circle and Square, and is the one file expected.
    const int32_t ns = tables.Module(u"Shapes", two, {.kind = ModuleKind::Namespace});
    tables.Module(u"Circle", two, {.kind = ModuleKind::Class, .parent = ns});
    tables.Module(u"Square", two, {.kind = ModuleKind::Class, .parent = ns});
    CheckPasses::CheckSeveralModulesPerFile();
    EXPECT_EQ(Of(Rules::SeveralModulesPerFile), (std::vector<Found>{{two, 1, two, ProblemRefType::File}}));
}

TEST_F(CheckPassesTest, FormEventsThatChangeInVBNet) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = Form(u"/src/frmMain.frm", proj);
    const int32_t unload = tables.Proc(VBModules().ModulesOfFile[form].front(), u"Form_Unload",
                                       {.modifiers = u"P", .declText = u"(Cancel As Integer)", .line = 20});
    Procs()[unload].LLOC = 1;
    // A write to the Cancel parameter is what makes the Unload handler try to stop the unload, and
    // it leads to the text about Form_Closing. The parameter is reached through FirstParamNr,
    // which the builder fills from the declaration text.
    LocalIdents()[Procs()[unload].FirstParamNr].WriteCount = 1;
    const int32_t terminate = Handler(form, u"Form_Terminate", 30);
    Procs()[terminate].LLOC = 0;  // even an empty one: the event itself changes
    Handler(form, u"Form_Activate", 40);
    tables.BuildLogModules();
    CheckPasses::CheckFiles([](int32_t) { return std::u16string(); });
    const std::vector<Found> found = Of(Rules::EventBehaviorChanges);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].text, u"");
    EXPECT_EQ(found[0].line, 40);
    EXPECT_EQ(found[1], (Found{form, 30, terminate, ProblemRefType::Procedure,
                               u"Equivalent event occurs only for the main form"}));
    EXPECT_EQ(found[2], (Found{form, 20, unload, ProblemRefType::Procedure,
                               u"To cancel form unload, must use new Form_Closing event"}));
}

TEST_F(CheckPassesTest, ClassicFilesThatVBNetCannotTakeAsTheyAre) {
    struct Case {
        const char* name;
        FileKind kind;
        bool exposed, creatable, multiUse, globalNameSpace;
        int32_t rule;
        std::u16string text;
    };
    // The instancing of a class is derived from the flags. Exposed and creatable without multi-use
    // is SingleUse; adding the global name space gives GlobalSingleUse, and with multi-use as well
    // GlobalMultiUse. MultiUse without the global name space raises nothing, which the rule number
    // 0 stands for in this table.
    const std::vector<Case> cases{
        {"user document", FileKind::UserDocument, false, false, false, false, Rules::ModuleNotUpgradable,
         u"Keep UserDocument in VB6"},
        {"property page", FileKind::PropertyPage, false, false, false, false, Rules::ModuleNotUpgradable,
         u"PropertyPages don't exist in VB.NET"},
        {"resource file", FileKind::ResourceFile, false, false, false, false, Rules::ResourceFileRequiresWork,
         u""},
        {"SingleUse class", FileKind::Class, true, true, false, false, Rules::ClassInstancingChanges,
         u"SingleUse will become Public"},
        {"GlobalSingleUse class", FileKind::Class, true, true, false, true, Rules::ClassInstancingChanges,
         u"GlobalSingleUse will become Public"},
        {"GlobalMultiUse class", FileKind::Class, true, true, true, true, Rules::ClassInstancingChanges,
         u"GlobalMultiUse will become Public"},
        {"MultiUse class", FileKind::Class, true, true, true, false, 0, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CaseAnalysis caseContext;
        testing::TableBuilder fresh;
        Problems::CreateNew();
        Problems::Current().phase(3);
        const int32_t proj = fresh.Project(u"Engine", u"/src/Engine.vbp", {.type = DazavazType::ActiveXDll});
        const int32_t file = fresh.File(u"/src/Item", c.kind, proj);
        FileRecord& rec = Files()[file];
        rec.Exposed = c.exposed;
        rec.Creatable = c.creatable;
        rec.MultiUse = c.multiUse;
        rec.GlobalNameSpace = c.globalNameSpace;
        rec.CodeParsed = false;  // only the upgrade rules of the kind
        CheckPasses::CheckFiles([](int32_t) { return std::u16string(); },
                                [](int32_t) { return std::u16string(); });
        std::vector<Found> expected;
        if (c.rule != 0) expected.push_back({file, 0, file, ProblemRefType::File, c.text});
        // A row with rule 0 still asks for the instancing rule, to show that it stays silent. The
        // total count then makes sure that no other rule has fired: one problem in the rows with a
        // rule, none in the last.
        EXPECT_EQ(Of(c.rule != 0 ? c.rule : Rules::ClassInstancingChanges), expected);
        EXPECT_EQ(Problems::Current().CountStored(), c.rule != 0 ? 1 : 0);
    }
}

TEST_F(CheckPassesTest, HelpContextIDsOfFormsOnceOneHasOne) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    Projs()[proj].HelpFile = u"App.hlp";
    const int32_t withId = Form(u"/src/frmMain.frm", proj);
    // The help context of a form is held by its own control, which Form() adds first, so
    // FirstCtrlNr leads to it. The project also has a help file. One form with an ID is enough for
    // frmAbout to be reported for lacking one.
    Ctrls()[Files()[withId].FirstCtrlNr].HelpContextID = 100;
    const int32_t without = Form(u"/src/frmAbout.frm", proj);
    CheckPasses::CheckFiles([](int32_t) { return std::u16string(); },
                            [](int32_t) { return std::u16string(); });
    EXPECT_EQ(Of(Rules::FormMissingHelpContextID),
              (std::vector<Found>{{without, 1, without, ProblemRefType::File}}));
}

TEST_F(CheckPassesTest, DefaultNamesEventsAndTimers) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = Form(u"/src/frmMain.frm", proj);
    // Text1 and Text2 are the class's default stem followed by a plain number and are reported.
    // The prefix in txtName1 and the leading zero in Text01 are enough to make those names count
    // as chosen.
    const int32_t text1 = Ctrl(form, u"TextBox", u"Text1");
    const int32_t text2 = Ctrl(form, u"TextBox", u"Text2");
    Ctrl(form, u"TextBox", u"txtName1");
    Ctrl(form, u"TextBox", u"Text01");
    const int32_t timer1 = Ctrl(form, u"Timer", u"Timer1");
    // 54 and 55 sit on either side of the limit: only the first is reported as below 55. The
    // interval of tmrIdle is left as the builder gives it and is not reported either.
    Ctrls()[timer1].Interval = 54;
    const int32_t tmrPoll = Ctrl(form, u"Timer", u"tmrPoll");
    Ctrls()[tmrPoll].Interval = 55;
    const int32_t tmrIdle = Ctrl(form, u"Timer", u"tmrIdle");
    int32_t firstLabel = 0;
    for (int i = 0; i < 5; ++i) {
        const int32_t label = Ctrl(form, u"Label", u"Label1");
        if (i == 0) firstLabel = label;
        // The five labels share one name and differ by Index, 0 to 4, as the members of a control
        // array do. The number of the first is kept because the check is expected to refer to that
        // member.
        Ctrls()[label].IsArrayMember = true;
        Ctrls()[label].Index = i;
    }
    Handler(form, u"tmrPoll_Timer");
    tables.BuildLogModules();
    CheckPasses::CheckControls(nullptr);
    std::vector<int32_t> defaultNames;
    for (const Found& f : Of(Rules::DefaultName)) defaultNames.push_back(f.reference);
    // The five labels of the array are checked once, at the first member.
    EXPECT_EQ(defaultNames, (std::vector<int32_t>{text1, text2, timer1, firstLabel}));
    // Text1, Text2, txtName1, Text01, three timers, one label array: the form is no nested control.
    EXPECT_EQ(CountOf(Rules::ShortName), 8u);
    std::vector<int32_t> timerEvents;
    for (const Found& f : Of(Rules::TimerEventMissing)) timerEvents.push_back(f.reference);
    // Only tmrPoll has a Timer handler, matched by the control name followed by the event name.
    // The other two timers are reported in the order of the controls.
    EXPECT_EQ(timerEvents, (std::vector<int32_t>{timer1, tmrIdle}));
    EXPECT_EQ(Of(Rules::TimerIntervalBelow55),
              (std::vector<Found>{{form, 1, timer1, ProblemRefType::Control}}));
}

TEST_F(CheckPassesTest, MenusButtonsAndAccessKeys) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = Form(u"/src/frmMain.frm", proj, 3);
    const int32_t ok = Ctrl(form, u"CommandButton", u"cmdOK", 1, u"OK");
    // Being the Default button, which Enter triggers, cmdOK is not reported for its missing access
    // key, while cmdApply with an equally plain caption is. The separator with the caption "-"
    // needs neither a key nor a Click handler.
    Ctrls()[ok].Default = true;
    const int32_t apply = Ctrl(form, u"CommandButton", u"cmdApply", 1, u"Apply");
    Ctrl(form, u"Menu", u"mnuFile", 1, u"&File");
    Ctrl(form, u"Menu", u"mnuFileOpen", 2, u"&Open");
    Ctrl(form, u"Menu", u"mnuFileSep", 2, u"-");
    const int32_t exit = Ctrl(form, u"Menu", u"mnuFileExit", 2, u"Exit");
    Handler(form, u"cmdOK_Click");
    Handler(form, u"cmdApply_Click");
    Handler(form, u"mnuFileOpen_Click");
    tables.BuildLogModules();
    CheckPasses::CheckControls(nullptr);
    std::vector<int32_t> noClick;
    for (const Found& f : Of(Rules::ClickEventMissing)) noClick.push_back(f.reference);
    EXPECT_EQ(noClick, (std::vector<int32_t>{exit}));  // mnuFile has a submenu
    std::vector<Found> expected{{form, 1, apply, ProblemRefType::Control, u"\"Apply\""},
                                {form, 1, exit, ProblemRefType::Control, u"\"Exit\""}};
    EXPECT_EQ(Of(Rules::HotkeyMissing), expected);
    EXPECT_EQ(CountOf(Rules::HotkeyMissing), 2u);
}

TEST_F(CheckPassesTest, SubmenuConflictsOnTwoForms) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    std::vector<Found> expected;
    for (const char16_t* path : {u"/src/frmA.frm", u"/src/frmB.frm"}) {
        const int32_t form = Form(path, proj);
        // The conflict is reported at the parent menu, not at one of the clashing items, so its
        // number is kept. Save and Search share S on level 2 even though a deeper item stands
        // between them, so the check has to resume the outer level after a submenu. Two identical
        // forms show that letters do not carry over from one form to the next.
        const int32_t file = Ctrl(form, u"Menu", u"mnuFile", 1, u"&File");
        Ctrl(form, u"Menu", u"mnuSave", 2, u"&Save");
        Ctrl(form, u"Menu", u"mnuSaveAs", 3, u"&Sub item");  // a level of its own
        Ctrl(form, u"Menu", u"mnuSearch", 2, u"&Search");
        expected.push_back({form, 1, file, ProblemRefType::Control, u"S:  \"&Save\" \"&Search\""});
    }
    EXPECT_EQ(CheckPasses::CheckMenuHotkeys(1), 4);
    EXPECT_EQ(Of(Rules::HotkeyConflict), expected);
}

TEST_F(CheckPassesTest, ControlConflictsOnOneForm) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = Form(u"/src/frmMain.frm", proj);
    Ctrl(form, u"CommandButton", u"cmdOpen", 1, u"&Open");
    Ctrl(form, u"CheckBox", u"chkOptions", 1, u"&Options for the whole document");
    const int32_t label = Ctrl(form, u"Label", u"lblOwner", 1, u"&Owner");
    // The label also has &O but does not treat it as an access key, so it is left out of the list.
    // The menu added next uses T, which nothing else on the form claims.
    Ctrls()[label].NoMnemonic = true;
    Ctrl(form, u"Menu", u"mnuOther", 1, u"O&ther");
    CheckPasses::CheckControlHotkeys();
    // A conflict between controls refers to the form's file, unlike one in a submenu. Captions are
    // cut to 15 characters including the ampersand, which turns "&Options for the whole document"
    // into "&Options for th".
    EXPECT_EQ(
        Of(Rules::HotkeyConflict),
        (std::vector<Found>{{form, 1, form, ProblemRefType::File, u"O:  \"&Open\" \"&Options for th\""}}));
}

TEST_F(CheckPassesTest, RasterFontsOfAForm) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = Form(u"/src/frmMain.frm", proj);
    Ctrl(form, u"Label", u"lblName");
    Ctrl(form, u"Timer", u"tmrPoll");  // no text, no font
    const int32_t arial = Ctrl(form, u"Label", u"lblArial");
    Ctrls()[arial].FontName = u"Arial";
    const int32_t small = Ctrl(form, u"Label", u"lblSmall");
    Ctrls()[small].FontName = u"Small Fonts";
    Ctrl(form, u"TextBox", u"txtAddress");
    Ctrl(form, u"TextBox", u"txtCity");
    Ctrl(form, u"TextBox", u"txtCountry");
    CheckPasses::CheckControls(nullptr);
    ASSERT_EQ(CountOf(Rules::TrueTypeFontsRequired), 1u);
    // Copies the element, because the vector returned by Of lives only until the end of this
    // statement and a reference into it would dangle.
    const Found found = Of(Rules::TrueTypeFontsRequired)[0];
    EXPECT_EQ(found.reference, form);
    // Arial counts not; the text passes 39 characters after lblSmall and ends there.
    EXPECT_EQ(found.text, u"MS Sans Serif: Form1, lblName, Small Fonts: lblSmall...");
}

TEST_F(CheckPassesTest, FontsAreJudgedWhenTheFilterKeepsTheirRule) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = Form(u"/src/frmMain.frm", proj);
    Ctrl(form, u"Label", u"lblName");
    Problems& problems = Problems::Current();
    // In this phase the current filter decides what is stored, so the problem may be dropped. The
    // filter is only handed out as const, hence the cast: the test switches a single rule in
    // place, and the reference stays bound to it through both rounds.
    problems.phase(4);
    auto& rule =
        const_cast<ProblemFilter&>(problems.Filter(problems.CurFilter())).Rules[Rules::TrueTypeFontsRequired];
    // Disabled has to come first. The problems are not cleared between the rounds, so a problem
    // stored by an enabled round would still be counted in a disabled one after it.
    for (const bool enabled : {false, true}) {
        rule = {enabled, 0, false};
        CheckPasses::CheckControls(nullptr);
        EXPECT_EQ(CountOf(Rules::TrueTypeFontsRequired), enabled ? 1u : 0u);
    }
}

TEST_F(CheckPassesTest, FontStandIn) {
    // The answer depends neither on case nor on blanks around the name: "system" is still
    // recognised as a raster font, and the padded name at the end is still found to be TrueType.
    EXPECT_FALSE(CheckPasses::IsTrueTypeFont(u"MS Sans Serif"));
    EXPECT_FALSE(CheckPasses::IsTrueTypeFont(u"system"));
    EXPECT_TRUE(CheckPasses::IsTrueTypeFont(u"Tahoma"));              // a scalable substitute
    EXPECT_TRUE(CheckPasses::IsTrueTypeFont(u" Liberation Serif "));  // installed as TrueType
}

// Adds hand-made references to the shared ground. The checks read them from XRefs(), so a test
// sets up procedures and identifiers first, then records who refers to what, and calls
// CheckReferences last.
class ReferenceChecksTest : public CheckPassesTest {
  protected:
    // The place of a reference, its file and module, is taken from the procedure that contains it,
    // so that procedure must exist already. The target is what is called, passed or written. The
    // extra number names the receiving parameter when something is passed, and 0 means that none
    // is known.
    int32_t Ref(ReferenceKind kind, int32_t procNr, int32_t line, TargetKind targetKind, int32_t target,
                int32_t extra = 0) {
        XRefRecord rec;
        rec.Kind = static_cast<int32_t>(kind);
        rec.FileNr = Procs()[procNr].FileNr;
        rec.VBModuleNr = Procs()[procNr].VBModuleNr;
        rec.ProcNr = procNr;
        rec.LineNr = line;
        rec.TargetKind = static_cast<int32_t>(targetKind);
        rec.TargetNr = target;
        rec.ExtraNr = extra;
        return XRefs().Append(rec);
    }
    void SetUp() override {
        // The override replaces the base version, so the base has to be called explicitly or no
        // problem collection would be set up. The references are emptied before and after each
        // test to keep them from reaching another one.
        CheckPassesTest::SetUp();
        XRefs().Reset();
    }
    void TearDown() override { XRefs().Reset(); }
};

TEST_F(ReferenceChecksTest, CallsAndPassing) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = Form(u"/src/frmMain.frm", proj);
    const int32_t load = Handler(form, u"Form_Load", 5);
    Procs()[load].IsEventHandler = true;
    Procs()[load].HandlerKind = 2;
    const int32_t autoOpen = Handler(form, u"AutoOpen", 8);
    Procs()[autoOpen].IsEventHandler = true;
    Procs()[autoOpen].HandlerKind = 2;
    Procs()[autoOpen].IsHostCalled = true;
    const int32_t fill = tables.Proc(VBModules().ModulesOfFile[form].front(), u"Fill",
                                     {.declText = u"(ByVal count As Long, total As Long)", .line = 20});
    const int32_t count = Procs()[fill].FirstParamNr;
    // Parameters are numbered consecutively from FirstParamNr. total has no ByVal and is thus
    // ByRef, the default in classic VB. It also gets an input state while count is left without
    // one, and only the pass into count is expected as a value not used.
    const int32_t total = count + 1;
    LocalIdents()[total].InputState = 1;
    const int32_t caller = Handler(form, u"Refresh", 30);
    const int32_t amount = tables.Ident(VBModules().ModulesOfFile[form].front(), u"mAmount");

    Ref(ReferenceKind::Call, caller, 31, TargetKind::Proc, load);
    Ref(ReferenceKind::Call, caller, 32, TargetKind::Proc, autoOpen);
    Ref(ReferenceKind::PassByRefWrittenTo, caller, 33, TargetKind::Ident, amount, total);
    Ref(ReferenceKind::PassByRefWrittenTo, caller, 34, TargetKind::Ident, amount, total);
    Ref(ReferenceKind::ReadPass, caller, 35, TargetKind::Ident, amount, count);
    Ref(ReferenceKind::Write, fill, 21, TargetKind::LocalIdent, count);
    Ref(ReferenceKind::PassByRefPossibleWrite, fill, 22, TargetKind::LocalIdent, count, total);
    // Given to a member of an unknown object: no receiving parameter, nothing says it is ByRef.
    Ref(ReferenceKind::PassByRefPossibleWrite, fill, 23, TargetKind::LocalIdent, count);
    CheckPasses::CheckReferences();

    EXPECT_EQ(Of(Rules::EventHandlerCalledDirectly),
              (std::vector<Found>{{form, 31, load, ProblemRefType::Procedure}}));
    // One per call site.
    EXPECT_EQ(Of(Rules::PassByRef), (std::vector<Found>{{form, 33, amount, ProblemRefType::GlobalIdent},
                                                        {form, 34, amount, ProblemRefType::GlobalIdent},
                                                        {form, 22, count, ProblemRefType::LocalIdent}}));
    // Refers to the variable that was passed, while the text names the parameter that ignores it.
    EXPECT_EQ(Of(Rules::PassedValueNotUsed),
              (std::vector<Found>{{form, 35, amount, ProblemRefType::GlobalIdent, u"count"}}));
    // The write in line 21 only: passing it on ByRef to a procedure that may write it is no write.
    EXPECT_EQ(Of(Rules::ByValParameterWritten),
              (std::vector<Found>{{form, 21, count, ProblemRefType::LocalIdent}}));
}

TEST_F(ReferenceChecksTest, RaiseEventFromTheConstructor) {
    const int32_t proj = tables.Project(u"Lib", u"/src/Lib.vbproj", {.version = VBVersionCode::VB2008});
    const int32_t file = tables.File(u"/src/Meter.vb", FileKind::CodeFile, proj, VBVersionCode::VB2008);
    const int32_t mod = tables.Module(u"Meter", file, {.kind = ModuleKind::Class});
    const int32_t changed = tables.Proc(mod, u"Changed", {.line = 2, .isEvent = true});
    const int32_t ctor = tables.Proc(mod, u"New", {.line = 4});
    Procs()[ctor].Role = ProcRole::Constructor;
    const int32_t reset = tables.Proc(mod, u"Reset", {.line = 9});
    Procs()[ctor].Callees.push_back(reset);
    const int32_t later = tables.Proc(mod, u"Later", {.line = 14});
    tables.BuildLogModules();
    // Set after BuildLogModules because the entry that LogOf looks up is created there.
    LogModules()[tables.LogOf(mod)].IsNet = true;
    Ref(ReferenceKind::Raise, ctor, 5, TargetKind::Proc, changed);
    Ref(ReferenceKind::Raise, reset, 10, TargetKind::Proc, changed);
    Ref(ReferenceKind::Raise, later, 15, TargetKind::Proc, changed);
    CheckPasses::CheckReferences();
    const std::vector<Found> found = Of(Rules::RaiseEventViaConstructor);
    ASSERT_EQ(found.size(), 2u);
    // An event raised in the constructor itself needs no explanation and has no text. For one
    // raised indirectly, the text has to name the procedure in between. The two checks on it leave
    // the wording around the name open and fix only the ending.
    EXPECT_EQ(found[0], (Found{file, 5, changed, ProblemRefType::Procedure, u""}));
    EXPECT_EQ(found[1].line, 10);
    EXPECT_NE(found[1].text.find(u"Reset"), std::u16string::npos);
    EXPECT_TRUE(found[1].text.ends_with(u" is called from Sub New"));
}

}  // namespace
}  // namespace codrovan
