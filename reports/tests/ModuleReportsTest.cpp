// The module list, the interface report and the namespace list on tables built by hand, written
// through the real facade to a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase2/resolution/NamespaceModule.h"
#include "platform/Utf.h"
#include "reports/ModuleReports.h"
#include "tables/LogModInfo.h"
#include "tables/modLogModule.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/RecordingReportDevice.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// The tests fill the analysis tables by hand, run a report function and compare the strings a
// recording device has put into calls. Report functions that need a report already open go through
// InReport; the others are called directly. Log modules come into being with BuildLogModules, so
// tests that set their fields first add the modules, then build, then look up the index with
// LogOf. Tables and calls are shared state: a test that reports more than once clears calls in
// between, and the looped cases that need other projects build their own context, services and
// builder.
class ModuleReportsTest : public ReportTest {
  protected:
    // The namespace table sits above the reports: a namespace gets no entry here.
    codrovan::testing::TestTableServices tableServices_;
    void SetUp() override {
        ReportTest::SetUp();
        // Installed after the base set-up, so that this creator is the one in force when a test
        // starts its report. The device it makes appends to calls.
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        // Namespaces are cleared before and after each test, because NamespaceList adds some to
        // this table and the other tests must not find them.
        Namespaces().Reset();
    }
    void TearDown() override {
        Namespaces().Reset();
        ReportTest::TearDown();
    }
    // Compares the whole recorded string, arguments included: "Heading(2|Summary)" is not found if
    // the report wrote the same text at level 3. For a partial match the tests use starts_with on
    // the rows instead.
    bool Has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // The recorded rows, headings and lines in order, without styles and empty lines.
    S Content() const {
        // Bold and other style calls are dropped here, so two neighbours in the result need not be
        // neighbours in calls. A test that checks what stands directly around a line has to read
        // calls itself.
        S out;
        for (const std::string& c : calls)
            if (c.starts_with("TablePrint(") || c.starts_with("Heading(") ||
                (c.starts_with("PrintLine(") && c != "PrintLine()") || c.starts_with("Italics("))
                out.push_back(c);
        return out;
    }

    // A section of a report, written inside a report of its own.
    template <typename F>
    void InReport(F section) {
        // For functions that write only a part of a report, such as ReportModuleTable or
        // WriteModuleInterface: the section must run between start and end, when there is an open
        // report to write to.
        StdOutModule::StartReport(0, false);
        section();
        StdOutModule::EndReport(false);
    }

    // Declared after tableServices_, hence constructed after it and destroyed before it. Keep this
    // order, so that the services outlive the builder.
    testing::TableBuilder tables;
};

TEST_F(ModuleReportsTest, HierarchicalTableOnlyForNetOrSeveralProjects) {
    struct Case {
        std::vector<VBVersionCode> projects;
        bool hierarchical;
    };
    // One VB6 project gives no hierarchical table, two VB6 projects give one, and a single VB2010
    // project is enough by itself.
    for (const Case& c :
         {Case{{VBVersionCode::VB6}, false}, Case{{VBVersionCode::VB6, VBVersionCode::VB6}, true},
          Case{{VBVersionCode::VB2010}, true}}) {
        // Context, services and builder are locals of the loop body, so they are set up in this
        // order and torn down in reverse before the next case begins. The fixture's own builder is
        // not used here.
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        const codrovan::testing::TestTableServices caseServices;
        testing::TableBuilder tb;
        // The recorded calls belong to the fixture, not to the case context. Without this, the
        // hierarchical heading of the second case would still be found in the third.
        calls.clear();
        int32_t n = 0;
        for (VBVersionCode v : c.projects) {
            // The counter starts again in each case, so the case with two projects gets P1 and P2,
            // with modules MainP1 and MainP2 in files of their own. Names and paths therefore stay
            // distinct within a case.
            const std::u16string name = u"P" + FromUtf8(std::to_string(++n));
            const int32_t proj = tb.Project(name, u"/src/" + name + u".vbp", {.version = v});
            const int32_t file = tb.File(u"/src/" + name + u"/Main.bas", FileKind::Module, proj, v);
            tb.Module(u"Main" + name, file);
        }
        Report::ReportModuleList();
        EXPECT_TRUE(Has("Heading(2|Modules in alphabetical order)"));
        // The alphabetical heading is expected in each case; only the hierarchical one depends on
        // it.
        EXPECT_EQ(Has("Heading(2|Modules in hierarchical order)"), c.hierarchical) << c.projects.size();
    }
}

TEST_F(ModuleReportsTest, LibraryModulesAndNamespacesStayOutOfTheTables) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tables.File(u"/src/Shapes.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t ns = tables.Module(u"Geometry", file, {.kind = ModuleKind::Namespace});
    // The class lies inside the namespace, so its row also shows that leaving out a namespace does
    // not leave out what it contains.
    tables.Module(u"Circle", file, {.kind = ModuleKind::Class, .parent = ns});
    const int32_t lib = tables.File(u"/lib/mscorlib.dll", FileKind::LibraryReferenced, 0);
    const int32_t libMod = tables.Module(u"Object", lib, {.kind = ModuleKind::Class});
    // The library mark is set on the record itself, after the module has been added.
    VBModules()[libMod].IsLibrary = true;
    InReport([] { Report::ReportModuleTable(false); });
    S rows;
    for (const std::string& c : calls)
        if (c.starts_with("TablePrint(")) rows.push_back(c);
    // Three modules are in the tables, but only Circle may give a row: header plus one makes two.
    // ASSERT rather than EXPECT, because the next lines index into rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], "TablePrint(1|Module|File)");
    EXPECT_TRUE(rows[1].starts_with("TablePrint(0|Circle (")) << rows[1];
}

TEST_F(ModuleReportsTest, NoModuleLeavesTheHeadingAlone) {
    // Both sections run in one report, and the content must be empty for the two together: neither
    // may write a heading, a row or a line of text when there are no modules.
    InReport([] {
        Report::ReportModuleTable(true);
        Report::ReportModulesClassified();
    });
    EXPECT_TRUE(Content().empty());
}

TEST_F(ModuleReportsTest, ClassifiedGroupsComeInCodeOrderWithTheirDescriptions) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t bas = tables.File(u"/src/modA.bas", FileKind::Module, proj);
    const int32_t modA = tables.Module(u"modA", bas);
    // modA gets a variable while modB stays empty, so the report has modules with different
    // content to classify.
    tables.Ident(modA, u"mCount");
    const int32_t bas2 = tables.File(u"/src/modB.bas", FileKind::Module, proj);
    tables.Module(u"modB", bas2);
    tables.BuildLogModules();
    InReport([] { Report::ReportModulesClassified(); });
    const S content = Content();
    // front() on an empty vector is undefined behaviour, so the test has to stop here if nothing
    // was recorded.
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(content.front(), "Heading(2|Modules classified)");
    // Each group: its name as a header row, its description in italics, then its modules.
    for (size_t i = 1; i < content.size(); ++i)
        if (content[i].starts_with("TablePrint(1|")) {
            ASSERT_LT(i + 3, content.size() + 1);
            // Counted from the header row at i: italics on at i + 1, the description at i + 2,
            // italics off at i + 3. The description text itself is not compared.
            EXPECT_EQ(content[i + 1], "Italics(1)");
            EXPECT_EQ(content[i + 3], "Italics(0)");
        }
    EXPECT_EQ(Report::ClassificationName(0), u"");
    EXPECT_EQ(Report::ClassificationName(5), u"Abstract class");
    EXPECT_EQ(Report::ClassificationName(21), u"");
}

TEST_F(ModuleReportsTest, AnUnclassifiedModuleComesFirstUnderAnEmptyHeader) {
    // A document module of an Office project with code is none of the kinds the classification
    // knows.
    const int32_t proj = tables.Project(u"VBAProject", u"/src/Book.xls", {.version = VBVersionCode::VB6});
    const int32_t doc = tables.File(u"/src/ThisWorkbook.cls", FileKind::Object, proj, VBVersionCode::VB6);
    Files()[doc].CodeParsed = Files()[doc].HasCode = true;
    const int32_t book = tables.Module(u"ThisWorkbook", doc);
    tables.Proc(book, u"Workbook_Open", {.modifiers = u"P", .line = 2, .lastLine = 5});
    const int32_t bas = tables.File(u"/src/modA.bas", FileKind::Module, proj, VBVersionCode::VB6);
    tables.Module(u"modA", bas);
    tables.BuildLogModules();
    const int32_t bookLog = tables.LogOf(book);
    // The count is written straight into the log module, which exists only once BuildLogModules
    // has run.
    LogModules()[bookLog].StatementCount = 3;
    // A precondition of the test, not its result: if the module were classified after all, the
    // comparisons below would fail for a misleading reason, so the test stops here.
    ASSERT_EQ(LogModInfo(bookLog).Classification(), ModuleClassification::NotClassified);
    InReport([] { Report::ReportModulesClassified(); });
    const S content = Content();
    ASSERT_GE(content.size(), 6u);
    // The parentheses around S{...} are needed: the preprocessor does not treat braces as
    // grouping, so the commas would otherwise split the list into several macro arguments.
    EXPECT_EQ(S(content.begin(), content.begin() + 5), (S{"Heading(2|Modules classified)", "TablePrint(1|)",
                                                          "Italics(1)", "TablePrint(0|?)", "Italics(0)"}));
    EXPECT_TRUE(content[5].starts_with("TablePrint(0|ThisWorkbook|")) << content[5];
    // The next group after a row of one empty cell.
    EXPECT_EQ(content[6], "TablePrint(0|)");
}

TEST_F(ModuleReportsTest, Interfaces) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tables.File(u"/src/Shapes.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t iShape = tables.Module(u"IShape", file, {.kind = ModuleKind::Interface, .modifiers = u"B"});
    const int32_t iUnused =
        tables.Module(u"IUnused", file, {.kind = ModuleKind::Interface, .modifiers = u"B"});
    const int32_t circle = tables.Module(u"Circle", file, {.kind = ModuleKind::Class, .modifiers = u"B"});
    const int32_t lib = tables.File(u"/lib/Lib.dll", FileKind::LibraryReferenced, 0);
    const int32_t iLib = tables.Module(u"ILib", lib, {.kind = ModuleKind::Interface});
    VBModules()[iLib].IsLibrary = true;
    tables.BuildLogModules();
    // LogOf turns a module index into a log module index. The two must not be mixed:
    // ImplementsModules below holds log module indexes, while VBModules() is indexed by the
    // module.
    const int32_t shapeLog = tables.LogOf(iShape), circleLog = tables.LogOf(circle);
    LogModules()[tables.LogOf(iLib)].SourceState = 0;
    LogModules()[shapeLog].IsImplemented = true;
    // Named twice in one Implements list: listed twice.
    LogModules()[circleLog].ImplementsModules = {shapeLog, shapeLog};
    // The names run parallel to ImplementsModules, one for each entry, so a change to one list
    // needs the same change in the other.
    LogModules()[circleLog].ImplementsNames = {u"IShape", u"IShape"};
    Report::ReportInterfaces();
    // The expected declarations come from the same function with the same flag for each module, so
    // the test fixes the layout of the report and does not depend on how a declaration is worded.
    const std::string shape = ToUtf8(modLogModule::LogModuleDeclaration(shapeLog, true));
    const std::string unused = ToUtf8(modLogModule::LogModuleDeclaration(tables.LogOf(iUnused), true));
    const std::string circleDecl = ToUtf8(modLogModule::LogModuleDeclaration(circleLog, true));
    // The tables hold three interfaces, IShape, IUnused and ILib, but the summary counts two and
    // ILib has no heading, as it belongs to a library. Circle appears only as an implementer,
    // twice for its two entries.
    EXPECT_EQ(Content(),
              (S{"Heading(2|" + shape + ")", "Heading(3|Implemented by)", "PrintLine(" + circleDecl + ")",
                 "PrintLine(" + circleDecl + ")", "Heading(2|" + unused + ")", "PrintLine(Not implemented)",
                 "Heading(2|Summary)", "PrintLine(2 interfaces)"}));
}

TEST_F(ModuleReportsTest, AnInterfaceInheritedByAnotherNamesItsHeir) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tables.File(u"/src/Shapes.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t iBase = tables.Module(u"IBase", file, {.kind = ModuleKind::Interface, .modifiers = u"B"});
    const int32_t iShape = tables.Module(u"IShape", file, {.kind = ModuleKind::Interface, .modifiers = u"B"});
    tables.BuildLogModules();
    const int32_t baseLog = tables.LogOf(iBase), shapeLog = tables.LogOf(iShape);
    // The heir comes first, the base second. Swapped, IBase would be the one listed under
    // "Inherited by".
    tables.Inherit(shapeLog, baseLog);
    Report::ReportInterfaces();
    const std::string base = ToUtf8(modLogModule::LogModuleDeclaration(baseLog, true));
    const std::string shape = ToUtf8(modLogModule::LogModuleDeclaration(shapeLog, true));
    // Not implemented, yet inherited.
    EXPECT_EQ(Content(), (S{"Heading(2|" + base + ")", "PrintLine(Not implemented)",
                            "Heading(3|Inherited by)", "PrintLine(" + shape + ")", "Heading(2|" + shape + ")",
                            "PrintLine(Not implemented)", "Heading(2|Summary)", "PrintLine(2 interfaces)"}));
}

TEST_F(ModuleReportsTest, NoInterfacesSaysNo) {
    // A project without modules is enough here; no log modules have to be built.
    tables.Project(u"App", u"/src/App.vbp");
    Report::ReportInterfaces();
    EXPECT_TRUE(Has("PrintLine(No interfaces)"));
}

TEST_F(ModuleReportsTest, NamespaceList) {
    struct Case {
        VBVersionCode version;
        std::string line;
    };
    // The version of the project decides the wording: VB6 code gets the hint that namespaces
    // belong to VB.NET, VB2010 code just the short line.
    for (const Case& c :
         {Case{VBVersionCode::VB6, "PrintLine(No namespaces. Namespaces are available in VB.NET.)"},
          Case{VBVersionCode::VB2010, "PrintLine(No namespaces.)"}}) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        const codrovan::testing::TestTableServices caseServices;
        testing::TableBuilder tb;
        calls.clear();
        tb.Project(u"App", u"/src/App", {.version = c.version});
        Report::ReportNamespaces();
        EXPECT_TRUE(Has(c.line)) << c.line;
    }
    // Drops what the last case of the loop recorded, so that the searches below see only the
    // report on the two namespaces.
    calls.clear();
    NamespaceModule::AddNamespace(u"Root", u"Root", 0, 0);
    NamespaceModule::AddNamespace(u"Root.Shapes", u"Shapes", 11, 1);
    Report::ReportNamespaces();
    const S content = Content();
    // Two namespaces are listed but bold is switched on once, so only the top one, Root, is set in
    // bold and Root.Shapes is written plain.
    EXPECT_EQ(Count("Bold(1)"), 1);
    const auto root = std::find(calls.begin(), calls.end(), "PrintLine(Root)");
    // The iterator is dereferenced one step to either side below, which is not allowed if the
    // search ended at end().
    ASSERT_NE(root, calls.end());
    EXPECT_EQ(*(root - 1), "Bold(1)");
    EXPECT_EQ(*(root + 1), "Bold(0)");
    EXPECT_TRUE(Has("PrintLine(Root.Shapes)"));
}

TEST_F(ModuleReportsTest, ModuleInterfaceScopeFiveKeepsControlsAndOrdersGroups) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t frm = tables.File(u"/src/frmMain.frm", FileKind::Form, proj);
    const int32_t form = tables.Module(u"frmMain", frm, {.kind = ModuleKind::SourceFile});
    tables.Ctrl(frm, u"Form", u"frmMain");
    tables.Ctrl(frm, u"CommandButton", u"cmdOK");
    tables.Proc(form, u"Refresh", {.modifiers = u"I"});
    tables.Proc(form, u"name$", {.modifiers = u"B", .declText = u"()", .isFunction = true});
    tables.Proc(form, u"Apply", {.modifiers = u"B"});
    tables.Ident(form, u"gTotal", u"B");
    tables.BuildLogModules();
    // The form is the only module added, and it is addressed here by the fixed log module index 1
    // instead of LogOf. A module added before it could shift that index.
    InReport([] { Report::WriteModuleInterface(1, 5); });
    S rows;
    for (const std::string& c : calls)
        if (c.starts_with("TablePrint(")) rows.push_back(c);
    ASSERT_EQ(rows.size(), 4u) << ::testing::PrintToString(calls);
    EXPECT_TRUE(rows[0].starts_with("TablePrint(0|gTotal")) << rows[0];
    // Apply was added after name$ and yet comes first, so the rows do not follow the order of
    // insertion. The bar after the parentheses closes the cell, which shows that nothing follows
    // the declaration.
    EXPECT_TRUE(rows[1].starts_with("TablePrint(0|Apply()|")) << rows[1];
    // The type character already tells the type.
    EXPECT_TRUE(rows[2].starts_with("TablePrint(0|name$()|")) << rows[2];
    EXPECT_EQ(rows[3], "TablePrint(0|cmdOK|CommandButton)");
}

TEST_F(ModuleReportsTest, AControlArrayIsOneRowWithItsIndexRange) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t frm = tables.File(u"/src/frmKeys.frm", FileKind::Form, proj);
    const int32_t form = tables.Module(u"frmKeys", frm);
    tables.Ctrl(frm, u"Form", u"frmKeys");
    for (int32_t index = 0; index < 5; ++index) {
        // Ctrl returns an index into Ctrls(). The reference is fetched anew in each pass and not
        // used after the next control is added.
        CtrlRecord& key = Ctrls()[tables.Ctrl(frm, u"CommandButton", u"cmdKey")];
        key.IsArrayMember = true;
        key.Index = index;
    }
    tables.Ctrl(frm, u"Label", u"lblShown");
    tables.BuildLogModules();
    InReport([&] { Report::WriteModuleInterface(tables.LogOf(form), 1); });
    S rows;
    for (const std::string& c : calls)
        if (c.starts_with("TablePrint(")) rows.push_back(c);
    // Five controls named cmdKey with indexes 0 to 4 shrink to the single row cmdKey(0..4), while
    // lblShown, not an array member, keeps its plain name. The form itself has no row here either.
    EXPECT_EQ(rows, (S{"TablePrint(0|cmdKey(0..4)|CommandButton)", "TablePrint(0|lblShown|Label)"}));
}

TEST_F(ModuleReportsTest, InheritsLinksAFoundBaseAndNamesAnUnknownOne) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tables.File(u"/src/Shapes.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t shape = tables.Module(u"Shape", file, {.kind = ModuleKind::Class, .modifiers = u"B"});
    const int32_t circle =
        tables.Module(u"Circle", file, {.kind = ModuleKind::Class, .modifiers = u"B", .inherits = u"Shape"});
    const int32_t odd = tables.Module(
        u"Odd", file, {.kind = ModuleKind::Class, .modifiers = u"B", .inherits = u"Missing.Base"});
    tables.BuildLogModules();
    // Only Circle is linked to its base. Odd gets no such link, so its base stays unknown and the
    // report has just the text to go by.
    tables.Inherit(tables.LogOf(circle), tables.LogOf(shape));
    // As written; a found base is named by its own qualified name (the link text on a device
    // without links), an unknown one by the text.
    LogModules()[tables.LogOf(circle)].InheritsText = u"shape";
    LogModules()[tables.LogOf(odd)].InheritsText = u"Missing.Base";
    Report::ReportModuleInterfaces(1);
    // The text was set in lower case as "shape", so the capital letter proves that the name was
    // taken from the module found and not from the text.
    EXPECT_TRUE(Has("PrintLine(Inherits Shape)")) << ::testing::PrintToString(calls);
    EXPECT_TRUE(Has("PrintLine(Inherits Missing.Base)"));
    // Only VB.NET code: no control line in the legend.
    EXPECT_FALSE(Has("PrintLine(Control)"));
    // Shows that the legend was written at all; otherwise the missing control line above would
    // prove nothing.
    EXPECT_TRUE(Has("PrintLine(Event)"));
}

TEST_F(ModuleReportsTest, AClassBelowTheScopeHidesItsNestedClasses) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tables.File(u"/src/Shapes.vb", FileKind::CodeFile, proj, VBVersionCode::VB2010);
    const int32_t outer = tables.Module(
        u"Outer", file, {.kind = ModuleKind::Class, .declaredScope = ScopeLevel::Friend, .modifiers = u"I"});
    // Inner is itself public, so at scope 5 it can be missing only because of the class around it.
    tables.Module(u"Inner", file, {.kind = ModuleKind::Class, .parent = outer, .modifiers = u"B"});
    tables.Module(u"Shown", file, {.kind = ModuleKind::Class, .modifiers = u"B"});
    tables.BuildLogModules();
    for (const int32_t scope : {1, 5}) {
        // Both passes report on the same tables, so the headings of scope 1 would otherwise still
        // be found at scope 5.
        calls.clear();
        Report::ReportModuleInterfaces(scope);
        EXPECT_EQ(Has("Heading(2|Class Outer)"), scope == 1) << scope;
        EXPECT_EQ(Has("Heading(2|Class Outer.Inner)"), scope == 1) << ::testing::PrintToString(calls);
        // Expected at both scopes, so the missing headings at scope 5 cannot come from a report
        // that is simply empty.
        EXPECT_TRUE(Has("Heading(2|Class Shown)"));
    }
}

TEST_F(ModuleReportsTest, AccessorPairsAtScopeFive) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t file = tables.File(u"/src/Item.cls", FileKind::Class, proj);
    const int32_t item = tables.Module(u"Item", file);
    tables.Declarations(item);
    const auto accessor = [&](const char16_t* name, const char16_t* modifiers, const char16_t* decl,
                              PropertyKind kind) {
        // Proc returns the index of the new record, and the kind of accessor is then set on that
        // record. This has to happen before BuildLogModules is called.
        Procs()[tables.Proc(item, name, {.modifiers = modifiers, .declText = decl})].PropertyKind = kind;
    };
    // Public Get with Private Let: the Get alone. Private Get with Public Let: the Let, typed by its
    // value parameter. Public Get and Public Let: once.
    accessor(u"Size", u"B", u"() As Long", PropertyKind::Get);
    accessor(u"Size", u"P", u"(ByVal Value As Long)", PropertyKind::Let);
    accessor(u"Title", u"P", u"() As String", PropertyKind::Get);
    accessor(u"Title", u"B", u"(ByVal Value As String)", PropertyKind::Let);
    accessor(u"Owner", u"B", u"() As Object", PropertyKind::Get);
    accessor(u"Owner", u"B", u"(ByVal Value As Object)", PropertyKind::Set);
    tables.BuildLogModules();
    InReport([] { Report::WriteModuleInterface(1, 5); });
    S rows;
    for (const std::string& c : calls)
        if (c.starts_with("TablePrint(")) rows.push_back(c);
    // Six accessors become three rows, sorted by name although Owner was added last. Title shows
    // the Let rewritten: the parameter list (ByVal Value As String) turns into () As String, the
    // form a Get would have.
    EXPECT_EQ(rows, (S{"TablePrint(0|Owner() As Object|Public Property)",
                       "TablePrint(0|Size() As Long|Public Property)",
                       "TablePrint(0|Title() As String|Public Property)"}));
}

}  // namespace
}  // namespace codrovan
