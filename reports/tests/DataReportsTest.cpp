// The data reports on tables built by hand, for what the fixture projects cannot show: aliases,
// member tables before phase 2, a Type that contains itself, Enums only, VBA7 and VB.NET type
// characters, and an analysis of constants only. The whole reports on real projects are compared
// through the analysis probe (programs/analysis-probe/reports.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/DataReports.h"
#include "tables/FileModule.h"
#include "tables/StructMod.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/TableBuilder.h"
#include "tables/tests/TestTableServices.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

class DataReportsTest : public ReportTest {
  protected:
    // The views answer as their interface does: nothing above the tables is assembled here.
    codrovan::testing::PlainViewServices plainViews_;
    void SetUp() override {
        ReportTest::SetUp();
        StdOutModule::SetDeviceCreator(DeviceClass::XDisplay, RecordingDevice::Creator(calls, true, true));
        AnalysisState() = AnalysisStateRecord();
        AnalysisState().AnalysisPhase = 2;
        // Literal values need no names: a resolver that knows none.
        EvalWithPhase2::SetResolverFactory([](int32_t, int32_t, int32_t, bool) { return nullptr; });
        proj = tables.Project(u"App", u"/src/App.vbp");
        file = tables.File(u"/src/Codes.bas", FileKind::Module, proj);
        Files()[file].HasCode = Files()[file].CodeParsed = true;
        module = tables.Module(u"Codes", file);
    }
    void TearDown() override {
        EvalWithPhase2::SetResolverFactory(nullptr);
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    int32_t Struct(const std::u16string& name, StructKind kind,
                   const std::vector<std::pair<std::u16string, std::u16string>>& entries) {
        const int32_t nr = tables.Struct(name, kind, 0, file, module);
        for (const auto& [entryName, text] : entries) {
            StructEntry entry;
            entry.Name = entryName;
            entry.Text = text;
            StructMod::AddEntry(std::move(entry));
        }
        return nr;
    }
    // The table rows and titles the report wrote.
    S Rows() const {
        S out;
        for (const std::string& call : calls)
            if (call.starts_with("TablePrint(") || call.starts_with("Title(") || call.starts_with("Heading("))
                out.push_back(call);
        return out;
    }
    // The data type section, written inside a report of its own as the variable list writes it.
    S DataTypes() {
        calls.clear();
        StdOutModule::StartReport(0, false);
        StdOutModule::Title(u"Types");
        Report::ReportDataTypes();
        StdOutModule::EndReport(false);
        S rows = Rows();
        if (!rows.empty()) rows.erase(rows.begin());
        return rows;
    }
    testing::TableBuilder tables;
    int32_t proj = 0, file = 0, module = 0;
};

TEST_F(DataReportsTest, MemberTables) {
    const int32_t colors =
        Struct(u"Colors", StructKind::Enum, {{u"Red", u""}, {u"Green", u"5"}, {u"Blue", u""}});
    const int32_t alias = Struct(u"Handle", StructKind::Alias, {});
    const int32_t node = Struct(u"Node", StructKind::Type, {{u"Value", u"Long"}, {u"Next", u"Node"}});
    Structs()[node].Entries[1].TypeRefKind = static_cast<int32_t>(TypeRefKind::Struct);
    Structs()[node].Entries[1].TypeRefNr = node;
    Structs()[node].Entries[0].WriteCount = 2;
    Structs()[node].Entries[0].ReadCount = 3;
    Structs()[colors].Entries[2].ReadCount = 4;

    struct Case {
        const char* what;
        int32_t structNr;
        int32_t phase;
        S rows;
    };
    const std::vector<Case> cases = {
        {"an implicit Enum value continues from the one before; after phase 2 the reads",
         colors,
         2,
         {"TablePrint(1|Enum Colors in Codes.bas|Value|Reads)", "TablePrint(0| Red|0|0)",
          "TablePrint(0| Green = 5|5|0)", "TablePrint(0| Blue|6|4)"}},
        {"before phase 2 an Enum shows its values but no reads",
         colors,
         1,
         {"TablePrint(1|Enum Colors in Codes.bas|Value|Reads)", "TablePrint(0| Red|0|)",
          "TablePrint(0| Green = 5|5|)", "TablePrint(0| Blue|6|)"}},
        {"an alias: two empty header cells and no rows",
         alias,
         2,
         {"TablePrint(1|Alias Handle in Codes.bas||)"}},
        {"a Type that contains itself ends, the member shown as it is; before phase 2 no counts",
         node,
         1,
         {"TablePrint(1|Type Node in Codes.bas|Writes|Reads)", "TablePrint(0| Value As Long||)",
          "TablePrint(0| Next As Node||)"}},
    };
    for (const Case& c : cases) {
        AnalysisState().AnalysisPhase = c.phase;
        calls.clear();
        Report::ReportStruct(c.structNr, true);
        S rows = Rows();
        ASSERT_FALSE(rows.empty()) << c.what;
        EXPECT_TRUE(rows.front().starts_with("Title(")) << c.what;
        EXPECT_EQ(S(rows.begin() + 1, rows.end()), c.rows) << c.what;
    }
    // Two levels of nesting expand under the names of both members, bounds included; as a section
    // of the types report the same member is one row of its own.
    const int32_t field = Struct(u"Field", StructKind::Type, {{u"Size", u"Long"}});
    const int32_t inner = Struct(u"Inner", StructKind::Type, {{u"Cell", u"Field"}});
    const int32_t outer = Struct(u"Outer", StructKind::Type, {{u"Rows", u"Inner"}});
    Structs()[inner].Entries[0].TypeRefKind = Structs()[outer].Entries[0].TypeRefKind =
        static_cast<int32_t>(TypeRefKind::Struct);
    Structs()[inner].Entries[0].TypeRefNr = field;
    Structs()[outer].Entries[0].TypeRefNr = inner;
    Structs()[outer].Entries[0].Bounds = u"(1 To 10)";
    AnalysisState().AnalysisPhase = 2;
    calls.clear();
    Report::ReportStruct(outer, true);
    EXPECT_EQ(Rows().back(), "TablePrint(0| Rows(1 To 10).Cell.Size As Long|0|0)");
    calls.clear();
    Report::ReportTypesAndEnums();
    const S all = Rows();
    const auto section =
        std::find(all.begin(), all.end(), "TablePrint(1|Type Outer in Codes.bas|Writes|Reads)");
    ASSERT_LE(section + 3, all.end());
    EXPECT_EQ(S(section + 1, section + 3),
              (S{"TablePrint(0| Rows(1 To 10) As Inner|0|0)", "TablePrint(0|)"}));

    // Named by the user, without regard to case; an alias or an unknown name is refused.
    calls.clear();
    Report::ReportStructByName(u"codes.NODE");
    EXPECT_TRUE(Rows().front().starts_with("Title(Type Node|")) << Rows().front();
    EXPECT_THROW(Report::ReportStructByName(u"Codes.Handle"), VBError);
    EXPECT_THROW(Report::ReportStructByName(u"Nothing"), VBError);
}

TEST_F(DataReportsTest, ListsOfVariablesAndConstants) {
    // A Public variable of a class is a module-level variable; a Friend one of a standard module
    // or of a VB.NET Module is global.
    const auto codeFile = [&](const char16_t* path, FileKind kind, int32_t project, VBVersionCode version) {
        const int32_t nr = tables.File(path, kind, project, version);
        Files()[nr].HasCode = Files()[nr].CodeParsed = true;
        return nr;
    };
    const int32_t orderFile = codeFile(u"/src/Order.cls", FileKind::Class, proj, VBVersionCode::VB6);
    const int32_t order = tables.Module(u"Order", orderFile);
    const int32_t net = tables.Project(u"Tools", u"/src/Tools.vbproj", {.version = VBVersionCode::VB2010});
    const int32_t toolsFile = codeFile(u"/src/Tools.vb", FileKind::CodeFile, net, VBVersionCode::VB2010);
    const int32_t tools = tables.Module(u"Tools", toolsFile, {.kind = ModuleKind::Module});
    const auto ident = [&](int32_t vbModule, int32_t fileNr, const char16_t* name, const char16_t* modifiers,
                           const char16_t* type, bool isConst = false, const char16_t* value = u"") {
        const int32_t nr = tables.Ident(vbModule, name, modifiers, type, isConst, value);
        Idents()[nr].FileNr = fileNr;
        return nr;
    };
    ident(order, orderFile, u"Note", u"B", u"String");
    ident(tools, toolsFile, u"Cache", u"I", u"Integer");
    ident(module, file, u"gTotal", u"I", u"Long");
    tables.BuildLogModules();
    // A device that takes line parts, so that the colours can be seen where they change.
    StdOutModule::SetDeviceCreator(DeviceClass::CHTML, RecordingDevice::Creator(calls, true, true));
    StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                  FromUtf8(testing::TestTempPath("data-lists.html")));
    Report::ReportVariableList();
    const auto section = [&](const std::string& heading, const std::string& next) {
        const auto from = std::find(calls.begin(), calls.end(), "Heading(2|" + heading + ")");
        const auto to = std::find(from, calls.end(), "Heading(2|" + next + ")");
        S parts;
        for (auto it = from; it != to; ++it)
            if (it->starts_with("PrintPart(") || it->starts_with("Color") || it->starts_with("PrintLine("))
                parts.push_back(*it);
        return parts;
    };
    // The name in colour 102 between the keywords and the rest of the declaration.
    EXPECT_EQ(section("Global variables", "Module-level variables"),
              (S{"PrintPart(Friend )", "Color(102)", "PrintPart(Cache)", "Color", "PrintPart( As Integer)",
                 "PrintLine()", "PrintLine(  Tools)", "PrintLine()", "PrintPart(Friend )", "Color(102)",
                 "PrintPart(gTotal)", "Color", "PrintPart( As Long)", "PrintLine()", "PrintLine(  Codes.bas)",
                 "PrintLine()"}));
    EXPECT_EQ(section("Module-level variables", "Data type summary"),
              (S{"PrintPart(Public )", "Color(102)", "PrintPart(Note)", "Color", "PrintPart( As String)",
                 "PrintLine()", "PrintLine()"}));

    // The value in colour 128; an evaluated value that differs in 32768 after " ' ", none for a
    // hexadecimal value below 10.
    ident(module, file, u"AllBits", u"B", u"", true, u"&HFF");
    ident(module, file, u"LowBits", u"B", u"", true, u"&H5");
    calls.clear();
    Report::ReportConstantList();
    EXPECT_EQ(section("Numeric constants", "String constants"),
              (S{"PrintPart(AllBits = )", "Color(128)", "PrintPart(&HFF)", "Color", "PrintPart( ' )",
                 "Color(32768)", "PrintPart(255)", "Color", "PrintLine()", "PrintLine(        Codes.bas)",
                 "PrintLine()", "PrintPart(LowBits = )", "Color(128)", "PrintPart(&H5)", "Color",
                 "PrintLine()", "PrintLine(        Codes.bas)", "PrintLine()"}));
    EXPECT_EQ(Report::Counters().Hex, 2);
}

TEST_F(DataReportsTest, EnumsOnlyReport) {
    Struct(u"Colors", StructKind::Enum, {{u"Red", u""}, {u"Green", u""}});
    Struct(u"Sizes", StructKind::Enum, {{u"Small", u"1"}});
    calls.clear();
    Report::ReportTypesAndEnums();
    const S rows = Rows();
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(rows.front().starts_with("Title(Enums|")) << rows.front();
    const S summary(rows.end() - 5, rows.end());
    EXPECT_EQ(summary, (S{"Heading(2|Summary)", "TablePrint(0|Enums|2)", "TablePrint(0|Enum constants|3)",
                          "TablePrint(0|Average constants per Enum|1.5)", "TablePrint(0|)"}));
    int headings = 0;
    for (const std::string& row : rows) headings += row.starts_with("Heading(");
    EXPECT_EQ(headings, 2);  // "Enums" and "Summary"
}

TEST_F(DataReportsTest, DataTypeSummaryRows) {
    codrovan::testing::CaseContext caseContext;
    // VBA7 and VB.NET type characters, and an analysis of constants only.
    Files()[file].VBVersion = VBVersionCode::VBA7;
    const auto variable = [&](const std::u16string& name, const std::u16string& typeChar,
                              const std::u16string& type) {
        const int32_t nr = tables.Ident(module, name, u"D", type);
        Idents()[nr].TypeChar = typeChar;
        Idents()[nr].FileNr = file;
    };
    variable(u"a", u"^", u"");
    variable(u"b", u"", u"LongLong");
    variable(u"c", u"@", u"");
    S rows = DataTypes();
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[2], "TablePrint(0|Currency, @||1||1)");
    EXPECT_EQ(rows[3], "TablePrint(0|LongLong|1|1||2)");

    caseContext.Next();
    proj = tables.Project(u"App", u"/src/App.vbp");
    file = tables.File(u"/src/Codes.bas", FileKind::Module, proj);
    Files()[file].HasCode = Files()[file].CodeParsed = true;
    module = tables.Module(u"Codes", file);
    tables.Ident(module, u"Limit", u"C", u"Long", true, u"5");
    EXPECT_EQ(DataTypes(),
              (S{"Heading(3|Variables and parameters)", "TablePrint(1|Type|As Type|$%&!#@^|Implicit|Total)",
                 "TablePrint(0|Other datatype||||0)", "TablePrint(0|Total|0|0|0|0)", "TablePrint(0|||)",
                 "TablePrint(1|Summary|Total|%)", "TablePrint(1|Total|0|100%)"}));
}

}  // namespace
}  // namespace codrovan
