// The module member reports on tables built by hand, written through the real facade to a
// recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "phase2/semantics/ParamPassing.h"
#include "platform/Utf.h"
#include "reports/members/ModuleDiagrams.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/RecordingReportDevice.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Gives each test a project in a finished analysis (phase 2) and a display device that appends its
// calls to the calls list as text. A test fills the tables with Class and Proc, calls
// BuildLogModules, runs a report and then compares the recorded strings.
class ModuleDiagramsTest : public ReportTest {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        // The whole record is replaced here, so the phase has to be set afterwards.
        AnalysisState() = AnalysisStateRecord();
        AnalysisState().AnalysisPhase = 2;
        proj = tables.Project(u"App", u"/src/App.vbp");
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // Returns the number of the module, not of the logical module. The reports take logical
    // numbers, which tests get from LogOf after BuildLogModules.
    int32_t Class(const std::u16string& name) {
        const int32_t file = tables.File(u"/src/" + name + u".cls", FileKind::Class, proj);
        const int32_t module = tables.Module(name, file);
        tables.Declarations(module);
        return module;
    }
    // The modifier letters decide where a member is expected: in the rows below, P stands under
    // Private, B under Public, and an added H moves the member to the Shared part.
    int32_t Proc(int32_t module, const char16_t* name, std::u16string modifiers, const char16_t* decl = u"()",
                 PropertyKind property = PropertyKind::None, bool isFunction = false) {
        const int32_t p = tables.Proc(
            module, name, {.modifiers = std::move(modifiers), .declText = decl, .isFunction = isFunction});
        // The property kind is written straight into the procedure table, as the builder call
        // above does not pass it.
        Procs()[p].PropertyKind = property;
        return p;
    }
    // The rows of the member tables and the module headings, in order.
    S Rows() const {
        // Keeps the recorded order, so tests can check the sequence of headers and members. The
        // prefix "Color" has no parenthesis and therefore matches both the call that sets a colour
        // and the bare "Color" that follows a coloured row. Table starts and ends are left out.
        S out;
        for (const std::string& c : calls)
            if (c.starts_with("TablePrint(") || c.starts_with("Heading(") || c.starts_with("Color") ||
                c.starts_with("Bold("))
                out.push_back(c);
        return out;
    }
    testing::TableBuilder tables;
    int32_t proj = 0;
};

TEST_F(ModuleDiagramsTest, TitlesKeysAndAvailability) {
    EXPECT_EQ(ModuleDiagrams::GetTitle(15), u"Constructors and finalizers");
    EXPECT_EQ(ModuleDiagrams::GetKey(0), u"AllProceduresAndVariables");
    EXPECT_EQ(ModuleDiagrams::GetKey(16), u"ProceduresWithOutParameters");
    EXPECT_EQ(ModuleDiagrams::GetTitle(17), u"");
    EXPECT_EQ(ModuleDiagrams::GetTitle(-1), u"");
    // SetUp left phase 2, where each type would be available; the lower phase brings out the types
    // that need the complete analysis.
    AnalysisState().AnalysisPhase = 1;
    std::vector<int32_t> unavailable;
    for (int32_t t = 0; t <= 16; ++t)
        if (!ModuleDiagrams::IsAvailable(t)) unavailable.push_back(t);
    EXPECT_EQ(unavailable, (std::vector<int32_t>{1, 2, 4, 5, 16}));
    AnalysisState().AnalysisPhase = 0;
    // Before phase 1 is done, even the type with the lowest demands is refused.
    EXPECT_FALSE(ModuleDiagrams::IsAvailable(0));
    // A type above 16 writes nothing at all.
    ReportModuleDiag::ReportModuleDiagrams(1, 17);
    // Nothing was cleared before this check, so it also shows that asking for titles, keys and
    // availability writes no output.
    EXPECT_TRUE(calls.empty());
}

// Runs one class through several types and styles. The class has a private variable, a shared
// variable, a property with Get and Let, two procedures whose names differ only in case, and a
// shared function, so that each sorting and grouping rule has a member to act on.
TEST_F(ModuleDiagramsTest, PropertiesSortingSharedAndParameterStyles) {
    const int32_t m = Class(u"Customer");
    tables.Ident(m, u"mName", u"P", u"String");
    tables.Ident(m, u"Count", u"BH", u"Long");
    Proc(m, u"Name", u"B", u"() As String", PropertyKind::Get);
    // In type 0 the Get and this Let share one row, "Property". In type 9 the Let appears alone as
    // "Name() As String": its value parameter is not listed, but its type is shown as the type of
    // the property.
    Proc(m, u"Name", u"B", u"(ByVal Value As String)", PropertyKind::Let);
    Proc(m, u"Load", u"B", u"(ByVal FileName As String, Optional ByVal Flags As Long) As Boolean",
         PropertyKind::None, true);
    // Differs from Load only in case, to test the order. In style 1 "load()" comes before
    // "Load(in:String, ...", since ")" sorts before "i". In style 0 both texts are equal without
    // case, so the kind text decides and Function comes before Sub.
    Proc(m, u"load", u"B", u"()");
    Proc(m, u"Create", u"BH", u"() As Customer", PropertyKind::None, true);
    tables.BuildLogModules();
    ParamPassing::AnalyzeAll();
    // 0x800000 is 8388608, so the string searched for is "Color(8388608)". It is the colour of
    // inherited members, and this class has no base, so no case may produce it.
    const std::string blue = "Color(" + std::to_string(0x800000) + ")";
    struct Case {
        int32_t type, params;
        S rows;
    };
    // Variables before procedures, texts without case; equal texts (Load() and load() in the
    // compact style) by kind text.
    const std::vector<Case> cases = {
        {0,
         1,
         {"Heading(2|Class Customer)", "TableStart", "Bold(1)", "TablePrint(0|Private)", "Bold(0)",
          "TablePrint(0|var|mName As String)", "Bold(1)", "TablePrint(0|Public)", "Bold(0)",
          "TablePrint(0|Sub|load())", "TablePrint(0|Function|Load(in:String, [in:Long]) As Boolean)",
          "TablePrint(0|Property|Name() As String)", "TablePrint(0|)", "TablePrint(1|Shared)", "Bold(1)",
          "TablePrint(0|Public)", "Bold(0)", "TablePrint(0|var|Count As Long)",
          "TablePrint(0|Function|Create() As Customer)"}},
        {0,
         0,
         {"Heading(2|Class Customer)", "TableStart", "Bold(1)", "TablePrint(0|Private)", "Bold(0)",
          "TablePrint(0|var|mName)", "Bold(1)", "TablePrint(0|Public)", "Bold(0)",
          "TablePrint(0|Function|Load())", "TablePrint(0|Sub|load())", "TablePrint(0|Property|Name())",
          "TablePrint(0|)", "TablePrint(1|Shared)", "Bold(1)", "TablePrint(0|Public)", "Bold(0)",
          "TablePrint(0|var|Count)", "TablePrint(0|Function|Create())"}},
        // Only the Let passes the write filter, so it stands alone.
        {9,
         2,
         {"Heading(2|Class Customer)", "TableStart", "Bold(1)", "TablePrint(0|Public)", "Bold(0)",
          "TablePrint(0|Property Let|Name() As String)", "TablePrint(0|)", "TablePrint(1|Shared)", "Bold(1)",
          "TablePrint(0|Public)", "Bold(0)", "TablePrint(0|var|Count As Long)"}},
        {14, 1, {"Heading(2|Class Customer)", "TableStart"}},
        {7,
         2,
         {"Heading(2|Class Customer)", "TableStart", "Bold(1)", "TablePrint(0|Private)", "Bold(0)",
          "TablePrint(0|var|mName As String)"}},
    };
    for (const Case& c : cases) {
        // The device keeps appending to the same list, so each case must start from an empty one.
        calls.clear();
        ReportModuleDiag::ReportModuleDiagrams(c.params, c.type);
        S rows = Rows();
        rows.erase(
            std::remove_if(rows.begin(), rows.end(), [](const std::string& r) { return r == "TableEnd"; }),
            rows.end());
        // "TableStart" in the lists above only marks where a table begins. Rows does not return
        // table starts, so the marks are blanked and erased before the comparison.
        S expected = c.rows;
        for (std::string& r : expected)
            if (r == "TableStart") r.clear();
        expected.erase(std::remove(expected.begin(), expected.end(), std::string()), expected.end());
        EXPECT_EQ(rows, expected) << "type " << c.type << " params " << c.params;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), blue), 0);
    }
    // Parameter names in style 2.
    calls.clear();
    // Style 2 puts parameter names where style 1 has types: "in:String" becomes "in:FileName", and
    // the optional parameter keeps its brackets. The return type stays in both.
    ReportModuleDiag::ReportModuleDiagrams(2, 12);
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "TablePrint(0|Function|Load(in:FileName, [in:Flags]) As Boolean)"),
              calls.end());
}

// In the test above an empty row, "TablePrint(0|)", separates the instance members from the Shared
// header. Here both members are shared, so the header must follow the class heading directly.
TEST_F(ModuleDiagramsTest, OnlySharedMembersNeedNoEmptyRowBeforeTheirHeader) {
    const int32_t m = Class(u"Tools");
    tables.Ident(m, u"Count", u"BH", u"Long");
    Proc(m, u"Reset", u"BH");
    tables.BuildLogModules();
    ReportModuleDiag::ReportModuleDiagrams(1, 0);
    EXPECT_EQ(Rows(), (S{"Heading(2|Class Tools)", "TablePrint(1|Shared)", "Bold(1)", "TablePrint(0|Public)",
                         "Bold(0)", "TablePrint(0|var|Count As Long)", "TablePrint(0|Sub|Reset())"}));
}

// Checks what a derived class takes over from its base and that the walk through the bases visits
// a class only once.
TEST_F(ModuleDiagramsTest, InheritedMembersAndCyclicBases) {
    const int32_t base = Class(u"Shape");
    Proc(base, u"Draw", u"B");
    Proc(base, u"Area", u"B", u"() As Double", PropertyKind::None, true);
    // Private, so it must be missing from the report of the derived class.
    Proc(base, u"Reset", u"P");
    const int32_t derived = Class(u"Circle");
    Proc(derived, u"Area", u"BV", u"() As Double", PropertyKind::None, true);
    tables.BuildLogModules();
    const int32_t baseLog = tables.LogOf(base), derivedLog = tables.LogOf(derived);
    // Takes logical module numbers, the derived class first and its base second, so it can only be
    // called once BuildLogModules has made them.
    tables.Inherit(derivedLog, baseLog);
    LogModules()[derivedLog].InheritsText = u"Shape";
    // The object is used directly instead of the free functions, because the number of visited
    // modules is read from it afterwards.
    ModuleDiagrams diagrams;
    diagrams.ReportModuleDiagram(1, derivedLog);
    const std::string blue = "Color(" + std::to_string(0x800000) + ")";
    // Draw comes from the base in dark blue; Area is overridden here; a private member is not inherited.
    const auto draw = std::find(calls.begin(), calls.end(), "TablePrint(0|Sub|Draw())");
    // Must stop the test on failure, since the next checks read the entries before and after the
    // one found.
    ASSERT_NE(draw, calls.end());
    EXPECT_EQ(*(draw - 1), blue);
    EXPECT_EQ(*(draw + 1), "Color");
    // Both classes declare Area, yet one row is expected: the member of the derived class hides
    // the one of the base.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TablePrint(0|Function|Area() As Double)"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TablePrint(0|Sub|Reset())"), 0);
    // Circle itself and its base Shape.
    EXPECT_EQ(diagrams.ModulesVisited(), 2);

    // Code that does not compile: each class inherits the other. The walk ends.
    tables.Inherit(baseLog, derivedLog);
    calls.clear();
    ModuleDiagrams cyclic;
    cyclic.ReportModuleDiagram(1, derivedLog);
    EXPECT_EQ(cyclic.ModulesVisited(), 2);
    // The title shows that the report was really written and did not merely return.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Title(Module members|)"), calls.end());
}

// First a class with two levels of nested classes and three kinds of .NET property, then a second
// analysis in which nothing is visible from outside the project.
TEST_F(ModuleDiagramsTest, NetPropertiesNestedClassesAndExposure) {
    const int32_t net = tables.Project(u"Lib", u"/src/Lib.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t file = tables.File(u"/src/Lib.vb", FileKind::CodeFile, net, VBVersionCode::VB2010);
    const int32_t outer = tables.Module(u"Outer", file, {.kind = ModuleKind::Class, .modifiers = u"B"});
    // Zeta is added before Alpha, so the expected headings can only come from sorting by name, not
    // from the order in the table.
    const int32_t zeta =
        tables.Module(u"Zeta", file, {.kind = ModuleKind::Class, .parent = outer, .modifiers = u"B"});
    tables.Module(u"Alpha", file, {.kind = ModuleKind::Class, .parent = outer, .modifiers = u"B"});
    tables.Module(u"Deep", file, {.kind = ModuleKind::Class, .parent = zeta, .modifiers = u"B"});
    // The 2 in the modifiers is expected to show as ReadOnly and the 3 in the next property as
    // WriteOnly; a property with neither is a plain Property.
    Proc(outer, u"Total", u"B2", u"() As Integer", PropertyKind::NetProperty);
    Proc(outer, u"Target", u"B3", u"() As String", PropertyKind::NetProperty);
    Proc(outer, u"Label", u"B", u"() As String", PropertyKind::NetProperty);
    tables.BuildLogModules();
    const int32_t outerLog = tables.LogOf(outer);
    ReportModuleDiag::ReportModuleDiagram(0, outerLog);
    S headings, kinds;
    for (const std::string& c : calls) {
        if (c.starts_with("Heading(2|")) headings.push_back(c);
        // The search for "Property|" also finds the ReadOnly and WriteOnly rows, because the kind
        // text ends just before the bar.
        if (c.starts_with("PrintLine(Defines ") || c.find("Property|") != std::string::npos)
            kinds.push_back(c);
    }
    // The module, then its nested classes by qualified name; the deeper one only as Zeta's line.
    EXPECT_EQ(headings,
              (S{"Heading(2|Class Outer)", "Heading(2|Class Outer.Alpha)", "Heading(2|Class Outer.Zeta)"}));
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "TablePrint(0|ReadOnly Property|Total())"), 1)
        << ::testing::PrintToString(kinds);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "TablePrint(0|WriteOnly Property|Target())"), 1);
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "TablePrint(0|Property|Label())"), 1);
    // One line for each nested class: Alpha and Zeta inside Outer, and Deep inside Zeta.
    EXPECT_EQ(std::count_if(kinds.begin(), kinds.end(),
                            [](const std::string& k) { return k.starts_with("PrintLine(Defines "); }),
              3);

    // A standard EXE exposes nothing: the external types write no module section at all. In an
    // analysis of its own, set as the test's own.
    testing::CaseContext exe;
    exe.Next();
    const codrovan::testing::PlainViewServices exeViews;
    AnalysisState().AnalysisPhase = 2;
    // Class files its modules under proj, so proj must point to the new project before Customer is
    // added.
    proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t m = Class(u"Customer");
    Proc(m, u"Save", u"B");
    tables.BuildLogModules();
    // Type 0 is the control: it must show Customer, which proves that the tables are filled. As
    // phase 2 makes types 4 and 5 available, their missing headings come from the exposure rule
    // and not from a refused type.
    for (const int32_t type : {0, 3, 4, 5}) {
        calls.clear();
        ReportModuleDiag::ReportModuleDiagrams(1, type);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "Heading(2|Class Customer)"), type == 0 ? 1 : 0)
            << type;
    }
}

}  // namespace
}  // namespace codrovan
