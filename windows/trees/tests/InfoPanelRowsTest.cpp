// The rows of the file and procedure info panels over real analyses of the fixtures: sizes,
// encodings, missing files, shared files and project versions; line shares, exact products,
// overrides, API functionality, the identifier tabs and the state before phase 2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/ScriptedPrompts.h"
#include "vbruntime/CodepageLib.h"
#include "windows/trees/InfoPanelRows.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// The lookups below find records by name or path instead of by fixed number, so a fixture file can
// gain modules or procedures without shifting the expectations.
class InfoPanelRowsTest : public ::testing::Test {
  protected:
    // A test may leave the phase at 1 or entries in Errors. Assigning a default record here keeps
    // such changes from reaching the next test.
    void TearDown() override { AnalysisState() = AnalysisStateRecord(); }
    // An ASSERT inside a helper returns from the helper, not from the test. After a failed
    // analysis the test body goes on, which is why tests check the looked-up numbers with
    // ASSERT_GT before using them as indexes.
    void Analyse(const char* relative) {
        UnattendedAnalysisHost analysisHost;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                    "/windows/trees/tests/fixtures/" + relative),
                                           false, analysisHost),
                  AnalysisStartResult::Completed);
    }
    // Matches the end of the path, so callers pass a leading slash to pin the whole file name:
    // "/modOne.bas" cannot match a file called "xmodOne.bas". Records are numbered from 1, and 0
    // means not found.
    static int32_t File(std::string_view name) {
        for (int32_t nr = 1; nr <= Files().Count(); ++nr)
            if (ToUtf8(Files()[nr].Path).ends_with(name)) return nr;
        return 0;
    }
    // The first match wins. Without a module name a procedure of any module will do, so a name
    // used in several classes needs the second argument. The module number is checked with IsValid
    // before it is used as an index.
    static int32_t Proc(std::u16string_view name, std::u16string_view module = u"") {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].Name == name &&
                (module.empty() || (LogModules().IsValid(Procs()[nr].LogModuleNr) &&
                                    LogModules()[Procs()[nr].LogModuleNr].Name == module)))
                return nr;
        return 0;
    }
    // The marker for a missing row differs from an empty string, so a test can tell a row that was
    // left out from one that is there without a value.
    static std::string Value(const std::vector<InfoRow>& rows, const char* property) {
        for (const auto& row : rows)
            if (ToUtf8(row.Cells[0]) == property) return ToUtf8(row.Cells[1]);
        return "<none>";
    }
    static S Names(const std::vector<InfoRow>& rows) {
        S names;
        for (const auto& row : rows) names.push_back(ToUtf8(row.Cells[0]));
        return names;
    }
    // Ignores the time it is given, so the expected text depends neither on when the fixture was
    // checked out nor on the time zone.
    static std::u16string Date(std::chrono::sys_seconds) { return u"19/12/2026 10:00:00"; }

    // Members are destroyed in reverse order, so the scripted prompts outlive the analysis
    // declared after them.
    ScriptedPrompts prompts;
    FreshAnalysis analysis;
};

TEST_F(InfoPanelRowsTest, FileRowsOfAClassicProject) {
    const struct {
        int64_t bytes;
        const char* text;
    } sizes[] = {{1536, "2 kB"}, {500, "0 kB"}, {2560, "2 kB"}, {3584, "4 kB"}};
    // The size is divided by 1024 and an exact half goes to the even number: 1536 is 1.5 and gives
    // 2, 2560 is 2.5 and also gives 2, 3584 is 3.5 and gives 4. 500 bytes come to less than half a
    // kilobyte and give 0.
    for (const auto& s : sizes) EXPECT_EQ(ToUtf8(FileInfoRows::SizeText(s.bytes)), s.text) << s.bytes;

    Analyse("ModuleInfoVB6/ModuleInfo.vbp");
    const int32_t bas = File("/modApi.bas");
    auto rows = FileInfoRows::Rows(bas, &Date);
    EXPECT_EQ(Value(rows, "File encoding"), "Ansi");
    EXPECT_EQ(Value(rows, "File size"), "0 kB");
    EXPECT_EQ(Value(rows, "Total physical lines"), "14");
    EXPECT_EQ(Value(rows, "VB version"), "VB5");
    // The date text has 19 characters, and the space and bracket make 21. What stands inside the
    // brackets is left out of the comparison.
    EXPECT_EQ(Value(rows, "File modified").substr(0, 21), "19/12/2026 10:00:00 (");
    EXPECT_EQ(Value(rows, "Belongs to project"), "<none>");
    // The same file showed "0 kB" above, yet a size of 0 in the table removes the row. The choice
    // rests on the byte count, not on the rounded figure.
    Files()[bas].Size = 0;
    EXPECT_EQ(Value(FileInfoRows::Rows(bas, &Date), "File size"), "<none>");

    // A file the project names but that is not on disk still gets a record in the table, so its
    // panel can show the error.
    const int32_t gone = File("/modGone.bas");
    ASSERT_GT(gone, 0);
    rows = FileInfoRows::Rows(gone, &Date);
    EXPECT_EQ(Value(rows, "Error"), "File not found");
    for (const char* needsContents : {"File encoding", "File size", "Total physical lines", "File modified"})
        EXPECT_EQ(Value(rows, needsContents), "<none>") << needsContents;

    // The project file has no version of its own: it shows its project's.
    EXPECT_EQ(Value(FileInfoRows::Rows(File("/ModuleInfo.vbp"), &Date), "VB version"), "VB5");
    // Number 0, which the lookups return for "not found", gives an empty list instead of reading
    // the table.
    EXPECT_TRUE(FileInfoRows::Rows(0, &Date).empty());
}

// A module the project names from outside its folder: its panel says so, as a missing file's says
// it is missing, with the note the analysis lists; the project's own module has no such row.
TEST_F(InfoPanelRowsTest, AFileReadFromOutsideTheProjectFolderSaysSo) {
    Analyse("Outside/Project/Outside.vbp");
    // The folder is part of both search texts because it is what separates the two modules here:
    // one lies beside the project folder, the other in it.
    const int32_t shared = File("/Outside/Shared.bas");
    const int32_t own = File("/Outside/Project/modMain.bas");
    ASSERT_GT(shared, 0);
    ASSERT_GT(own, 0);
    const std::vector<InfoRow> rows = FileInfoRows::Rows(shared, &Date);
    // Guards the index below: the note has to be the second row, not merely present somewhere.
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(Names(rows)[1], "Note");
    EXPECT_EQ(Value(rows, "Note"), "File read from outside the project folder");
    EXPECT_EQ(Value(FileInfoRows::Rows(own, &Date), "Note"), "<none>");
    EXPECT_EQ(Value(FileInfoRows::Rows(File("/Outside/Project/Outside.vbp"), &Date), "Note"), "<none>");
    // One entry for the whole analysis means that the project's own files add none. The listed
    // text has the path after the note, which the panel's row leaves out.
    ASSERT_EQ(AnalysisState().Errors.size(), 1u);
    EXPECT_EQ(AnalysisState().Errors[0].Text,
              u"File read from outside the project folder: " + Files()[shared].Path);
}

TEST_F(InfoPanelRowsTest, FileRowsOfAUtf8SourceAndOfAFileSharedByTwoProjects) {
    Analyse("ModuleInfoNet/ModuleInfoNet.vbproj");
    // 65001 is the Windows code page number of UTF-8. The expected text comes from the same
    // library of names, so a change of wording there does not break this test.
    EXPECT_EQ(Value(FileInfoRows::Rows(File("/Widget.vb"), &Date), "File encoding"),
              ToUtf8(CodepageLib::CodepageName(65001)));
    // Ends the first FreshAnalysis and builds another in the same storage, so that the second
    // project in this test starts with one of its own. The two lines belong together: the fixture
    // destroys the member once more at its end, and an object must be alive there.
    analysis.~FreshAnalysis();
    new (&analysis) FreshAnalysis;
    Analyse("InfoGroup/Group.vbg");
    const auto rows = FileInfoRows::Rows(File("/modShared.bas"), &Date);
    // The shared module has one project as its owner and lists the rest in a second row. A module
    // used by one project has no such second row.
    EXPECT_EQ(Value(rows, "Belongs to project"), "One");
    EXPECT_EQ(Value(rows, "In other projects"), "Two");
    EXPECT_EQ(Value(FileInfoRows::Rows(File("/modOne.bas"), &Date), "In other projects"), "<none>");
}

TEST_F(InfoPanelRowsTest, ProcedureFiguresWithoutOverflow) {
    // 1 of 8 is 12.5 percent and shows as 12; 12 of 40 is exactly 30.
    EXPECT_EQ(ToUtf8(ProcInfoRows::LinesShare(1, 8)), "1 (12%)");
    EXPECT_EQ(ToUtf8(ProcInfoRows::LinesShare(12, 40)), "12 (30%)");
    // 30000 cubed is 27 million million, far beyond 32 bits. The cube of INT32_MAX below has 28
    // digits, beyond 64 bits and beyond the precision of a double, so each digit compared there
    // needs exact arithmetic.
    EXPECT_EQ(ToUtf8(ProcInfoRows::InformationalComplexity(30000, 30000, 30000)), "27000000000000");
    EXPECT_EQ(ToUtf8(ProcInfoRows::InformationalComplexity(INT32_MAX, INT32_MAX, INT32_MAX)),
              "9903520300447984150353281023");
    // The product is above INT32_MAX (2147483647), so a signed 32-bit multiplication would
    // overflow.
    EXPECT_EQ(ToUtf8(ProcInfoRows::FanProduct(65535, 65535)), "65535 x 65535 = 4294836225");
}

TEST_F(InfoPanelRowsTest, ProcedureRowsAndIdentifierTabs) {
    Analyse("ModuleInfoVB6/ModuleInfo.vbp");
    const int32_t bump = Proc(u"Bump");
    ASSERT_GT(bump, 0);
    auto rows = ProcInfoRows::Rows(bump);
    EXPECT_EQ(Value(rows, "Deadness"), "Dead");
    EXPECT_NE(Value(rows, "Logical lines of code"), "<none>");
    // The functionality row belongs to known API procedures: Bump has none, while the Declare
    // GetDC shows its description.
    EXPECT_EQ(Value(rows, "Functionality"), "<none>");
    EXPECT_EQ(Value(ProcInfoRows::Rows(Proc(u"GetDC")), "Functionality"),
              "Return common Device Context handle");

    // The flag picks the identifier tab: false lists variables, true lists constants. Parameters
    // count among the variables, so x comes with its passing mode, and the local y has an empty
    // cell there.
    const auto vars = ProcInfoRows::IdentRows(bump, false);
    ASSERT_EQ(Names(vars), (S{"x", "y"}));
    EXPECT_EQ(ToUtf8(vars[0].Cells[2]), "in/out");
    EXPECT_EQ(ToUtf8(vars[0].Cells[3]), "[ByRef] x As Long");
    EXPECT_EQ(ToUtf8(vars[1].Cells[2]), "");
    EXPECT_EQ(Names(ProcInfoRows::IdentRows(bump, true)), S{"Stride"});
    EXPECT_EQ(ProcInfoRows::IdentColumns(bump, false).size(), 4u);

    // A file's first procedure record is its declarations section, which the panel treats as a
    // special kind of procedure.
    const int32_t declarations = Files()[Procs()[bump].FileNr].FirstProcNr;
    ASSERT_TRUE(Procs()[declarations].IsDeclarations);
    rows = ProcInfoRows::Rows(declarations);
    // The section has line counts but no deadness of its own. Its identifier table also drops the
    // column that holds "in/out" for a procedure.
    EXPECT_EQ(Value(rows, "Deadness"), "<none>");
    EXPECT_NE(Value(rows, "Logical lines of code"), "<none>");
    EXPECT_NE(Value(rows, "Total physical lines"), "<none>");
    const auto columns = ProcInfoRows::IdentColumns(declarations, false);
    EXPECT_EQ(columns, (std::vector<std::u16string>{u"Variable", u"Dead", u"Declaration"}));
    EXPECT_EQ(Names(ProcInfoRows::IdentRows(declarations, false)), S{"Shown"});
    EXPECT_EQ(Names(ProcInfoRows::IdentRows(declarations, true)), S{"Greeting"});

    // A Declare bound to the export of ordinal 12 of an analysed DLL, and that export itself.
    const int32_t getDC = Proc(u"GetDC");
    const int32_t exportNr = Proc(u"Seven");
    // The export is made by hand from the procedure Seven: flag, ordinal and new name, then GetDC
    // is tied to it by number. The lookup has to come before the renaming, since the old name
    // finds nothing afterwards.
    Procs()[exportNr].IsDllExport = true;
    Procs()[exportNr].SetOrdinal(12);
    Procs()[exportNr].Name = u"GetDCExport";
    Procs()[getDC].SetDllExportNr(exportNr);
    rows = ProcInfoRows::Rows(getDC);
    EXPECT_EQ(Value(rows, "Original name"), "GetDCExport");
    // The ordinal appears in decimal and in Visual Basic's hexadecimal notation: 12 is &hC.
    EXPECT_EQ(Value(rows, "Ordinal number"), "12 (&hC)");
    // The two ends of the link show different rows: the Declare names the export it is bound to,
    // and the export gives its number of declarations.
    EXPECT_EQ(Value(rows, "Number of current declarations"), "<none>");
    rows = ProcInfoRows::Rows(exportNr);
    EXPECT_EQ(Value(rows, "Ordinal number"), "12 (&hC)");
    EXPECT_EQ(Value(rows, "Original name"), "<none>");
    EXPECT_NE(Value(rows, "Number of current declarations"), "<none>");

    // Puts the state back to phase 1 while the tables stay filled, which shows that the phase
    // decides what is displayed. Figures of phase 2 turn into "Wait...", but the physical line
    // count is already known and stays.
    AnalysisState().AnalysisPhase = 1;
    rows = ProcInfoRows::Rows(bump);
    EXPECT_EQ(Value(rows, "Deadness"), "Wait...");
    EXPECT_EQ(Value(rows, "Logical lines of code"), "Wait...");
    EXPECT_EQ(Value(rows, "Cyclomatic complexity"), "Wait...");
    EXPECT_EQ(Value(rows, "Total physical lines"), std::to_string(Procs()[bump].LineCount));
    EXPECT_EQ(ToUtf8(ProcInfoRows::IdentRows(bump, false)[0].Cells[1]), "Wait...");
}

// The two panels are one panel over these sources: each tab's list, the trees' tab and what the
// identifier tabs offer, as data.
TEST_F(InfoPanelRowsTest, TheTwoRowSourcesGiveEachTabsList) {
    Analyse("ModuleInfoVB6/ModuleInfo.vbp");
    const int32_t bump = Proc(u"Bump");
    ASSERT_GT(bump, 0);
    const int32_t file = Procs()[bump].FileNr;
    const InfoRowSource files = FileInfoRows::Source(&Date);
    EXPECT_EQ(files.Captions, (std::vector<std::u16string>{u"File info", u"Use trees"}));
    EXPECT_EQ(files.TreeStyle, 0);
    // The use trees sit on the last tab in both sources: index 1 of two captions here, index 3 of
    // four for procedures.
    EXPECT_EQ(files.TreeTab, 1);
    EXPECT_FALSE(files.IsIdentTab(0));
    // With "or" inside EXPECT_FALSE, all three switches must be off. The procedure source below
    // uses "and" inside EXPECT_TRUE, so there all three must be on.
    EXPECT_FALSE(files.SortableColumns || files.PopupOverEmptyList || files.FocusShownListOnly);
    InfoList list = files.List(file, 0);
    EXPECT_EQ(list.Columns, (std::vector<std::u16string>{u"Property", u"Value"}));
    EXPECT_EQ(Names(list.Rows), Names(FileInfoRows::Rows(file, &Date)));
    // One width for each column, in twips. A list whose columns change has to change its widths as
    // well, as the identifier tabs below do.
    EXPECT_EQ(list.WidthsTwips, (std::vector<int>{2340, 3800}));
    EXPECT_FALSE(list.Sorted);

    const InfoRowSource procs = ProcInfoRows::Source();
    EXPECT_EQ(procs.Captions.size(), 4u);
    EXPECT_EQ(procs.TreeStyle, 1);
    EXPECT_EQ(procs.TreeTab, 3);
    const struct {
        int tab;
        bool ident;
    } tabs[] = {{0, false}, {1, true}, {2, true}, {3, false}};
    for (const auto& row : tabs) EXPECT_EQ(procs.IsIdentTab(row.tab), row.ident) << row.tab;
    EXPECT_TRUE(procs.SortableColumns && procs.PopupOverEmptyList && procs.FocusShownListOnly);
    list = procs.List(bump, 0);
    EXPECT_EQ(Names(list.Rows), Names(ProcInfoRows::Rows(bump)));
    EXPECT_EQ(list.WidthsTwips, (std::vector<int>{2440, 2000}));
    // A procedure's four columns of locals, in the order declared; a declarations section's three
    // columns of module-level identifiers, sorted by "Dead".
    list = procs.List(bump, 1);
    EXPECT_EQ(list.Columns, ProcInfoRows::IdentColumns(bump, false));
    EXPECT_EQ(Names(list.Rows), (S{"x", "y"}));
    EXPECT_EQ(list.WidthsTwips, (std::vector<int>{2440, 1200, 1200, 2000}));
    EXPECT_FALSE(list.Sorted);
    EXPECT_EQ(Names(procs.List(bump, 2).Rows), S{"Stride"});
    const int32_t declarations = Files()[file].FirstProcNr;
    list = procs.List(declarations, 1);
    // Three widths for three columns: against a procedure's list, one of the two 1200 entries is
    // gone.
    EXPECT_EQ(list.WidthsTwips, (std::vector<int>{2440, 1200, 2000}));
    EXPECT_TRUE(list.Sorted);
    // Columns count from 0, so 1 is "Dead".
    EXPECT_EQ(list.SortColumn, 1);
}

TEST_F(InfoPanelRowsTest, OverridableMethodNamesBothOverridingClasses) {
    Analyse("ModuleInfoNet/ModuleInfoNet.vbproj");
    // The overriding classes have a Draw too, so the module name is needed to get the base method.
    const int32_t draw = Proc(u"Draw", u"Shape");
    ASSERT_GT(draw, 0);
    const std::string by = Value(ProcInfoRows::Rows(draw), "Overridden by");
    // Searching for each class name leaves the order and the separator of the list open.
    EXPECT_NE(by.find("Circle"), std::string::npos) << by;
    EXPECT_NE(by.find("Square"), std::string::npos) << by;
}

}  // namespace
}  // namespace codrovan
