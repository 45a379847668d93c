// The file and procedure lists, their entries, the version section and the library report on
// tables built by hand, written through the real facade to a recording device.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/ListReports.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/reporthelpers/ReportHelpers.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Most reports here are sections that need an open report, so the tests run them through
// InReport() and then search calls for what was written. The helpers compare in three ways: a
// whole call, the start of a call, or a run of neighbouring calls, the last for colours and bold,
// whose place matters.
class ListReportsTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        // A device that takes links, anchors and pieces of lines, as HTML files do.
        StdOutModule::SetDeviceCreator(DeviceClass::CHTML, RecordingDevice::Creator(calls, true, true));
        // Chooses HTML output, the class the recorder was registered for just above. The path lies
        // in the tests' temporary folder.
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                      FromUtf8(testing::TestTempPath("list-report.html")));
        // Phase 2 is the completed analysis. Tests of an earlier state lower it themselves before
        // they run the report.
        AnalysisState().AnalysisPhase = 2;
    }
    void TearDown() override {
        // The state is global, so the phase is put back for the tests that follow.
        AnalysisState().AnalysisPhase = 0;
        ReportTest::TearDown();
    }
    // Compares the whole call: a row with one more cell or another text is not found.
    bool Has(const std::string& call) const {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }
    // Counts by prefix: "Heading(" counts headings of every level, "Heading(2|" only those of
    // level 2.
    int Count(const std::string& prefix) const {
        return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                              [&](const std::string& c) { return c.starts_with(prefix); }));
    }
    // The calls from the first that equals `from` on, `n` of them.
    S After(const std::string& from, size_t n) const {
        const auto at = std::find(calls.begin(), calls.end(), from);
        // An empty list makes the comparison in the test fail with a readable difference instead
        // of reading past the end.
        if (at == calls.end()) return {};
        // Cut to what is left: asking for 4 when 2 calls remain gives 2, and the comparison then
        // shows what is missing.
        return S(
            at, at + static_cast<std::ptrdiff_t>(std::min<size_t>(n, static_cast<size_t>(calls.end() - at))));
    }
    // The call before, the call and the call after.
    S Around(const std::string& call) const {
        const auto at = std::find(calls.begin(), calls.end(), call);
        // Needs a neighbour on both sides; for the first or last call the result is empty.
        if (at == calls.end() || at == calls.begin() || at + 1 == calls.end()) return {};
        return S(at - 1, at + 2);
    }
    // Keeps the order of the calls, so a comparison with the result also checks the order of the
    // rows.
    S Only(const std::string& prefix) const {
        S out;
        for (const std::string& c : calls)
            if (c.starts_with(prefix)) out.push_back(c);
        return out;
    }
    // Opens a report, runs the section and closes the report again. Calls made by opening and
    // closing are recorded as well, which is why the tests look for parts of calls and seldom
    // compare all of it.
    template <typename F>
    void InReport(F section) {
        StdOutModule::StartReport(0, false);
        section();
        StdOutModule::EndReport(false);
    }
    // A Declare of a DLL in a module: name, alias and the DLL's file.
    int32_t Declare(int32_t vbModuleNr, std::u16string_view name, std::u16string_view alias,
                    int32_t dllFileNr) {
        // Modifier B stands for a public procedure: the entry of Main, made the same way, prints
        // as "Public Sub Main".
        const int32_t p = tables.Proc(vbModuleNr, name, {.modifiers = u"B", .isDeclare = true});
        ProcRecord& rec = Procs()[p];
        // With an empty alias the entry in the DLL is the procedure's own name; otherwise it is
        // the alias. The duplicate search depends on this.
        rec.SetAlias(std::u16string(alias));
        // This number ties the declaration to its DLL. The Lib "x" in the text below is the same
        // for all and plays no part in the matching.
        rec.SetDllFileNr(dllFileNr);
        rec.SetDeclareText(u"Declare Function " + std::u16string(name) + u" Lib \"x\" () As Long");
        return p;
    }

    testing::TableBuilder tables;
};

// Runs the list in four states, from phase and details, over a form, a binary property file and a
// missing module. Only the form may become a link, and only when details are asked for and phase 1
// is done.
TEST_F(ListReportsTest, FileListLinksOnlyFilesWithContentOnceTheFirstPhaseIsDone) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t form = tables.File(u"/src/frmMain.frm", FileKind::Form, proj);
    const int32_t frx = tables.File(u"/src/frmMain.frx", FileKind::BinaryPropertyFile, proj);
    // Neither code nor parsed content: this is what keeps the file from being a link in every one
    // of the cases.
    Files()[frx].HasCode = Files()[frx].CodeParsed = false;
    const int32_t gone = tables.File(u"/src/modGone.bas", FileKind::Module, proj);
    Files()[gone].Missing = true;
    Files()[gone].CodeParsed = false;
    struct Case {
        int32_t phase;
        bool details;
    };
    for (const Case& c : {Case{0, false}, Case{0, true}, Case{1, false}, Case{1, true}}) {
        calls.clear();
        AnalysisState().AnalysisPhase = c.phase;
        Report::ReportFileList(c.details);
        // Both conditions are needed: details in phase 0 give plain lines, and so does phase 1
        // without details.
        const bool linked = c.details && c.phase > 0;
        // The target is F and the file's number, the same name that the file's entry sets as its
        // anchor.
        EXPECT_EQ(Has("InternalLink(F" + std::to_string(form) + "|/src/frmMain.frm)"), linked) << c.phase;
        EXPECT_EQ(Has("PrintLine(/src/frmMain.frm)"), !linked) << c.phase;
        // Never a link: a file without content, a missing file (red, the colour reset after it).
        EXPECT_TRUE(Has("PrintLine(/src/frmMain.frx)"));
        // Checked with its neighbours, as the colour must go on directly before the line and off
        // directly after it.
        EXPECT_EQ(Around("PrintLine(/src/modGone.bas - file not found)"),
                  (S{"Color(255)", "PrintLine(/src/modGone.bas - file not found)", "Color"}));
        EXPECT_EQ(Has("Heading(2|Source files with details)"), linked);
        EXPECT_EQ(Has("Heading(2|Binary files with details)"), linked);
        // The directory list depends on the details alone, so it appears in phase 0 as well.
        EXPECT_EQ(Has("Heading(2|Directory list)"), c.details);
    }
}

// Compares the two file orders on paths chosen to tell them apart: two folders that differ only in
// case, and /p-x, whose name begins like /p.
TEST_F(ListReportsTest, FilesOfAFolderComeBeforeItsSubfolders) {
    for (const char16_t* path : {u"/p/sub/b.bas", u"/p/z.bas", u"/p/Sub/a.bas", u"/p-x/c.bas", u"/p/a.bas"})
        tables.File(path, FileKind::Module, 0);
    S sorted, byFolder;
    for (int32_t nr : FileModule::GetFilesSortedByPath().ToDataArray())
        sorted.push_back(ToUtf8(Files()[nr].Path));
    for (int32_t nr : FileModule::GetFilesByFolder().ToDataArray())
        byFolder.push_back(ToUtf8(Files()[nr].Path));
    // In both orders a.bas and z.bas come before the subfolders of /p. They differ in /p-x/c.bas:
    // by path all below /p is finished first, so it comes last; by folder, /p-x stands between /p
    // and /p/Sub.
    EXPECT_EQ(sorted, (S{"/p/a.bas", "/p/z.bas", "/p/Sub/a.bas", "/p/sub/b.bas", "/p-x/c.bas"}));
    EXPECT_EQ(byFolder, (S{"/p/a.bas", "/p/z.bas", "/p-x/c.bas", "/p/Sub/a.bas", "/p/sub/b.bas"}));
}

// Compares the version found with the one required: a higher minor number (2.1 for 2.0) and a
// higher major number (3.0 for 2.0) each get a colour of their own, and equal versions read "OK"
// without one.
TEST_F(ListReportsTest, TypeLibraryVersionsFoundAndRequired) {
    struct Case {
        std::u16string found, required;
        std::string row;
        std::string color;
    };
    for (const Case& c :
         {Case{u"2.1", u"2.0", "TablePrint(0|Typelib version|2.1 found, 2.0 required)", "Color(8388608)"},
          Case{u"3.0", u"2.0", "TablePrint(0|Typelib version|3.0 found, 2.0 required)", "Color(128)"},
          Case{u"2.0", u"2.0", "TablePrint(0|Typelib version|2.0 OK)", ""}}) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        // Created after the fresh context, so that the file numbers of this case belong to its own
        // tables.
        testing::TableBuilder tb;
        calls.clear();
        const int32_t tlb = tb.File(u"/lib/Gauges.tlb", FileKind::LibraryReferenced, 0);
        // The reference carries the same GUID as the module below; the required version is entered
        // in both places.
        Files()[tlb].LibraryReferences.push_back({u"Gauges.tlb", u"{ABC}", u"", c.required});
        const int32_t mod = tb.Module(u"GaugeLib", tlb, {.kind = ModuleKind::COMTypeLibrary});
        VBModules()[mod].Guid = u"{ABC}";
        VBModules()[mod].LibVersion = c.found;
        VBModules()[mod].ReferencedVersion = c.required;
        InReport([] { Report::ReportVersionInfo(FileModule::GetFilesByFolder()); });
        EXPECT_TRUE(Has("TablePrint(0|GaugeLib|{ABC})"));
        // An empty colour stands for no colour call in the whole section, not merely none at this
        // row.
        if (c.color.empty()) {
            EXPECT_EQ(Count("Color("), 0);
            EXPECT_TRUE(Has(c.row));
        } else {
            // The colour, the row and the reset must follow one another, so that no other row is
            // coloured.
            EXPECT_EQ(After(c.color, 3), (S{c.color, c.row, "Color"}));
        }
    }
}

// First only a source file, which gives neither heading nor table; then a missing library is
// added, and its known details are still printed.
TEST_F(ListReportsTest, VersionSectionOfAMissingLibraryAndOfNoLibraryAtAll) {
    const int32_t bas = tables.File(u"/src/modA.bas", FileKind::Module, 0);
    InReport([] { Report::ReportVersionInfo(FileModule::GetFilesByFolder()); });
    EXPECT_EQ(Count("Heading("), 0);
    EXPECT_EQ(Count("TableStart"), 0);
    (void)bas;

    // The module from the first half stays in the tables, so the rows below also show that it adds
    // nothing beside a library.
    calls.clear();
    const int32_t dll = tables.File(u"/lib/Tools.dll", FileKind::LibraryDeclared, 0);
    FileRecord& file = Files()[dll];
    file.Missing = true;
    file.FileDescription = u"Toolbox helper routines";
    file.FileVersion = u"2.4.0.17";
    file.ImageVersion = u"1.0";
    file.ImageCompiled = u"01/02/2003";
    file.ImageType = u"PE32 DLL";
    InReport([] { Report::ReportVersionInfo(FileModule::GetFilesByFolder()); });
    // The rows are compared in full and in order. Date and image version share one row, joined by
    // " - v", and an empty row closes the library's block.
    EXPECT_EQ(Only("TablePrint("),
              (S{"TablePrint(1|File|Tools.dll)", "TablePrint(0|Path|/lib)", "TablePrint(0|File not found)",
                 "TablePrint(0|Description|Toolbox helper routines)", "TablePrint(0|File version|2.4.0.17)",
                 "TablePrint(0|Image compiled|01/02/2003 - v1.0)", "TablePrint(0|Image type|PE32 DLL)",
                 "TablePrint(0||)"}));
    // Only the row that says the file is missing is red; the colour is reset before the
    // description follows.
    EXPECT_EQ(After("Color(255)", 3), (S{"Color(255)", "TablePrint(0|File not found)", "Color"}));
}

// Entries of three files: a declared DLL, a resource file without an entry, and a source file
// whose entry grows once the analysis is complete.
TEST_F(ListReportsTest, FileEntries) {
    // A DLL named only by Declare statements: its description, no module lines.
    const int32_t dll = tables.File(u"/lib/Tools.dll", FileKind::LibraryDeclared, 0);
    Files()[dll].CodeParsed = Files()[dll].HasCode = false;
    // Being a declared library is what gives the DLL an entry, though it has no code; the resource
    // file below has no code either and gets none.
    Files()[dll].IsDeclaredLibrary = Files()[dll].IsBinary = true;
    Files()[dll].FileDescription = u"Toolbox helper routines";
    const int32_t res = tables.File(u"/src/App.res", FileKind::ResourceFile, 0);
    Files()[res].CodeParsed = Files()[res].HasCode = false;
    EXPECT_TRUE(Report::HasFileDetails(dll));
    EXPECT_FALSE(Report::HasFileDetails(res));
    // Both files are passed in, though only one has details. The single anchor found afterwards
    // shows that the resource file writes none.
    InReport([&] {
        Report::ReportFileEntry(dll);
        Report::ReportFileEntry(res);
    });
    EXPECT_EQ(Only("Anchor("), (S{"Anchor(F" + std::to_string(dll) + ")"}));
    EXPECT_EQ(After("Heading(3|Tools.dll)", 3),
              (S{"Heading(3|Tools.dll)", "PrintLine(Toolbox helper routines)", "PrintLine()"}));

    // A source file whose code starts with a blank line: no header comment, one empty line.
    calls.clear();
    const int32_t bas = tables.File(u"/src/modA.bas", FileKind::Module, 0);
    tables.Module(u"modA", bas, {.kind = ModuleKind::SourceFile});
    // The comment comes after a blank line and so does not count as a header comment; its text
    // must not appear in the entry.
    Files()[bas].Contents = u"\r\n' Not a header\r\nOption Explicit\r\n";
    Files()[bas].ContentsLoaded = true;
    Files()[bas].CodeStartPos = 1;
    const int32_t other = tables.File(u"/src/modB.bas", FileKind::Module, 0);
    // modB requires modA, in this order of arguments, so modB is the file listed in the entry of
    // modA.
    FileModule::AddDependency(other, bas);
    // In phase 1 the dependency is already in the tables, but the entry must leave the section
    // out.
    AnalysisState().AnalysisPhase = 1;
    InReport([&] { Report::ReportFileEntry(bas); });
    // The module line in bold, then the one empty line that stands for the missing header comment.
    EXPECT_EQ(After("PrintLine(Module modA)", 4),
              (S{"PrintLine(Module modA)", "Bold(0)", "PrintLine()", "PrintLine()"}));
    EXPECT_EQ(Count("PrintLine(' Not a header)"), 0);
    EXPECT_FALSE(Has("PrintLine(Required by files)"));
    // Once the analysis is complete, the files that require it.
    calls.clear();
    AnalysisState().AnalysisPhase = 2;
    InReport([&] { Report::ReportFileEntry(bas); });
    // The requiring file is a link with its name only, without the folder, and its F number as the
    // target.
    EXPECT_EQ(After("PrintLine(Required by files)", 4),
              (S{"PrintLine(Required by files)", "PrintPart(" + ToUtf8(Report::InboundListMarker()) + ")",
                 "InternalLink(F" + std::to_string(other) + "|modB.bas)", "PrintLine()"}));
}

// Takes the declaration with its comment and attribute from the file's text. The text has a
// conditional block around the comment, whose #If and #End If lines must not be printed.
TEST_F(ListReportsTest, ProcedureEntryWithItsSource) {
    const int32_t cls = tables.File(u"/src/clsTool.cls", FileKind::Class, 0);
    const int32_t mod = tables.Module(u"clsTool", cls);
    Files()[cls].Contents =
        u"Option Explicit\r\n\r\n#If DEBUG_TOOLS Then\r\n' The caption.\r\n#End If\r\n"
        u"Public Property Get Caption() As String\r\nAttribute Caption.VB_UserMemId = 0\r\n"
        u"    Caption = mCaption\r\nEnd Property\r\n";
    Files()[cls].ContentsLoaded = true;
    const int32_t get = tables.Proc(mod, u"Caption", {.modifiers = u"B"});
    // Positions count from 1. "Option Explicit" and its line end take 17 characters, so the
    // procedure starts at 18, on the blank line before the #If; comment and directives thus belong
    // to its range.
    Procs()[get].StartPos = static_cast<int32_t>(std::u16string_view(u"Option Explicit\r\n").size()) + 1;
    InReport([&] { Report::ReportProcEntry(get, true, true, true); });
    // The blank line, the comment between the directives, the declaration in bold, then its attribute.
    EXPECT_EQ(After("Ruler", 8), (S{"Ruler", "PrintLine()", "PrintLine(' The caption.)", "Bold(1)",
                                    "PrintLine(Public Property Get Caption() As String)", "Bold(0)",
                                    "PrintLine(Attribute Caption.VB_UserMemId = 0)", "PrintLine()"}))
        << ::testing::PrintToString(calls);
    // No caller: no "Called by".
    EXPECT_FALSE(Has("PrintLine(Called by)"));
}

// Checks the order and the naming of the links under "Calls".
TEST_F(ListReportsTest, CalleesOfTheOwnModuleFirstAndUnqualified) {
    const int32_t a = tables.File(u"/src/modA.bas", FileKind::Module, 0);
    const int32_t modA = tables.Module(u"modA", a);
    const int32_t b = tables.File(u"/src/modB.bas", FileKind::Module, 0);
    const int32_t modB = tables.Module(u"modB", b);
    const int32_t main = tables.Proc(modA, u"Main", {.modifiers = u"B"});
    const int32_t zed = tables.Proc(modA, u"Zed", {.modifiers = u"B"});
    const int32_t alpha = tables.Proc(modB, u"Alpha", {.modifiers = u"B"});
    tables.BuildLogModules();
    // Alpha comes first both here and in the alphabet. If Zed is still listed first, it is because
    // it belongs to the module of the caller.
    Procs()[main].Callees = {alpha, zed};
    // Derives the callers from the callees just set, so it has to follow that assignment.
    ProcModule::BuildCallerLists();
    InReport([&] { Report::ReportProcEntry(main, false, true, true); });
    // Zed stands without its module, as it is in the same one as Main; Alpha is written as
    // modB.Alpha.
    EXPECT_EQ(Only("InternalLink("), (S{"InternalLink(P" + std::to_string(zed) + "|Zed)",
                                        "InternalLink(P" + std::to_string(alpha) + "|modB.Alpha)"}));
    EXPECT_TRUE(Has("PrintLine(Calls)"));
    EXPECT_FALSE(Has("PrintLine(Called by)"));
    EXPECT_TRUE(Has("PrintLine(Public Sub Main)"));
}

// Runs the alphabetical list and the list by module on the same tables, then empties the input and
// adds a newer project to check the notice and the list of letters.
TEST_F(ListReportsTest, ProcedureListsAndTheGlossary) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    // The two modules are named alike but for case and lie in different folders; the one in folder
    // B is created first.
    const int32_t upper = tables.File(u"/src/B/MODA.bas", FileKind::Module, proj);
    const int32_t lower = tables.File(u"/src/A/modA.bas", FileKind::Module, proj);
    const int32_t m1 = tables.Module(u"MODA", upper);
    const int32_t m2 = tables.Module(u"modA", lower);
    tables.Proc(m1, u"Run", {.modifiers = u"B"});
    tables.Proc(m2, u"Run", {.modifiers = u"B"});
    // Two procedures with one name, told apart only by the property kind set below and shown as
    // "Size [Get]" and "Size [Let]".
    const int32_t getter = tables.Proc(m2, u"Size", {.modifiers = u"B"});
    const int32_t letter = tables.Proc(m2, u"Size", {.modifiers = u"B"});
    Procs()[getter].PropertyKind = PropertyKind::Get;
    Procs()[letter].PropertyKind = PropertyKind::Let;
    Declare(m2, u"GetTickCount", u"", 0);
    const int32_t dll = tables.File(u"/lib/k.dll", FileKind::LibraryDeclared, 0);
    Files()[dll].IsBinary = true;
    const int32_t libMod = tables.Module(u"k", dll, {.kind = ModuleKind::Dll});
    // A procedure of a library, not of source code: neither of the two lists may show it.
    tables.Proc(libMod, u"Exported", {.modifiers = u"B"});
    tables.BuildLogModules();
    InReport([] { Report::ReportProceduresAlphabetical(); });
    const S rows = Only("TablePrint(0|");
    // Five procedures (GetTickCount, two Run, two Size) and five rows that explain the letters.
    // With Exported it would be eleven.
    ASSERT_EQ(rows.size(), 10u) << ::testing::PrintToString(calls);
    // The rows are in alphabetical order, so the Declare comes first although it was added last
    // among the source procedures.
    EXPECT_TRUE(rows[0].starts_with("TablePrint(0|D|GetTickCount|")) << rows[0];
    EXPECT_TRUE(Has("TablePrint(0|P|Size [Get]|modA)")) << ::testing::PrintToString(rows);
    EXPECT_TRUE(Has("TablePrint(0|P|Size [Let]|modA)"));
    // Five letters for classic code.
    EXPECT_EQ(rows.back(), "TablePrint(0|D|Declare)");
    EXPECT_FALSE(Has("PrintLine(No procedures.)"));

    // Modules named alike but for case: in text order (as they came), each with its own procedures.
    calls.clear();
    InReport([] { Report::ReportProcedureList(false); });
    const S headings = Only("Heading(2|");
    ASSERT_EQ(headings.size(), 2u);
    // The two Run procedures, one for each heading. The Size pair are properties and GetTickCount
    // is a Declare, so they do not print this part.
    EXPECT_EQ(Count("PrintPart(Public Sub )"), 2);
    EXPECT_FALSE(Has("PrintPart(Exported)"));
    EXPECT_EQ(After("PrintPart(Public Sub )", 4),
              (S{"PrintPart(Public Sub )", "Color(8388608)", "PrintPart(Run)", "Color"}));

    // Nothing parsed: "No procedures."; a VB 2005 project adds the sixth letter.
    calls.clear();
    // File numbers start at 1. With no file parsed there is no procedure to list, though the
    // records are still there.
    for (int32_t f = 1; f <= Files().Count(); ++f) Files()[f].CodeParsed = false;
    InReport([] { Report::ReportProceduresAlphabetical(); });
    EXPECT_TRUE(Has("PrintLine(No procedures.)"));
    // One file is made parsed again, so that the list has rows and prints its letters; otherwise
    // the notice would come instead.
    Files()[lower].CodeParsed = true;
    tables.Project(u"Net", u"/src/Net.vbproj", {.version = VBVersionCode::VB2005});
    calls.clear();
    InReport([] { Report::ReportProceduresAlphabetical(); });
    // The added letter is the last row, after the five of classic code.
    EXPECT_EQ(Only("TablePrint(0|").back(), "TablePrint(0|O|Operator)");
}

// Declarations are duplicates when they name the same entry of the same DLL, in any case.
// ToolCount without an alias, TOOLCOUNT and toolcount are one entry of Tools.dll; the same name in
// Tally.dll is another.
TEST_F(ListReportsTest, DuplicateDeclarationsBySameEntryIgnoringCaseWithinOneDll) {
    const int32_t tools = tables.File(u"/lib/Tools.dll", FileKind::LibraryDeclared, 0);
    const int32_t tally = tables.File(u"/lib/Tally.dll", FileKind::LibraryDeclared, 0);
    const int32_t bas = tables.File(u"/src/modA.bas", FileKind::Module, 0);
    const int32_t mod = tables.Module(u"modA", bas);
    Declare(mod, u"ToolCount", u"", tools);
    Declare(mod, u"CountTools", u"TOOLCOUNT", tools);
    Declare(mod, u"Counter", u"toolcount", tools);
    Declare(mod, u"TallyCount", u"ToolCount", tally);
    tables.BuildLogModules();
    InReport([] { Report::ReportDuplicateDeclarations(); });
    // The heading uses the spelling of the first declaration. Tally.dll has none, since its entry
    // is declared only once.
    EXPECT_EQ(Only("Heading(3|"), (S{"Heading(3|Tools.dll: ToolCount)", "Heading(3|Duplication summary)"}));
    // Four declarations call two DLL procedures, so two are duplicates. The rate is duplicates to
    // procedures, 2/2 or 100%.
    EXPECT_EQ(Only("TablePrint(0|"),
              (S{"TablePrint(0|Declare Function ToolCount Lib \"x\" () As Long)",
                 "TablePrint(0|Declare Function CountTools Lib \"x\" () As Long)",
                 "TablePrint(0|Declare Function Counter Lib \"x\" () As Long)",
                 "TablePrint(0|Total declarations|4)", "TablePrint(0|Duplicates|2)",
                 "TablePrint(0|DLL procedures|2)", "TablePrint(0|Duplication rate|100%|(2/2))"}));

    // One declaration and two duplicates: 200 %.
    const FreshAnalysisContext caseContext;  // each case in an analysis of its own
    testing::TableBuilder tb;
    // The recorder is not part of the analysis context, so the calls of the first half have to be
    // cleared by hand.
    calls.clear();
    const int32_t dll = tb.File(u"/lib/Tools.dll", FileKind::LibraryDeclared, 0);
    const int32_t m = tb.Module(u"modA", tb.File(u"/src/modA.bas", FileKind::Module, 0));
    // Three names for the same alias: one procedure and two duplicates. The rate is measured
    // against the procedures, so it can pass 100%.
    for (const char16_t* name : {u"A", u"B", u"C"}) Declare(m, name, u"Entry", dll);
    tb.BuildLogModules();
    InReport([] { Report::ReportDuplicateDeclarations(); });
    EXPECT_TRUE(Has("TablePrint(0|Duplication rate|200%|(2/1))"));
    EXPECT_TRUE(Has("TablePrint(0|DLL procedures|1)"));
}

// Guards the cost of the search with a count of comparisons, which does not depend on the speed of
// the machine, and checks that the totals are still right for so many declarations.
TEST_F(ListReportsTest, DuplicateSearchStaysLinear) {
    const int32_t dll = tables.File(u"/lib/Big.dll", FileKind::LibraryDeclared, 0);
    const int32_t mod = tables.Module(u"modA", tables.File(u"/src/modA.bas", FileKind::Module, 0));
    constexpr int32_t kDeclarations = 3000;
    // Half of them call one read export: they match by export, whatever their names; the others by
    // entry name, five entries among them.
    const int32_t exportNr = tables.Proc(mod, u"Export", {});
    for (int32_t i = 0; i < kDeclarations; ++i) {
        // The entry names repeat after ten, E0 to E9. Only odd numbers are matched by entry name,
        // which leaves E1, E3, E5, E7 and E9.
        const int32_t p =
            Declare(mod, u"P" + FromUtf8(std::to_string(i)), u"E" + FromUtf8(std::to_string(i % 10)), dll);
        if (i % 2 == 0) Procs()[p].SetDllExportNr(exportNr);
    }
    tables.BuildLogModules();
    int64_t comparisons = 0;
    InReport([&] { comparisons = Report::ReportDuplicateDeclarations(); });
    // At most one comparison for each declaration. Comparing all pairs would take 3000 * 2999 / 2,
    // about 4.5 million.
    EXPECT_LE(comparisons, kDeclarations);
    EXPECT_TRUE(Has("TablePrint(0|Total declarations|3000)"));
    // One procedure for the shared export and five for the entry names make 6, and 3000 - 6 gives
    // the 2994 duplicates.
    EXPECT_TRUE(Has("TablePrint(0|DLL procedures|6)")) << ::testing::PrintToString(Only("TablePrint(0|D"));
    EXPECT_TRUE(Has("TablePrint(0|Duplicates|2994)"));
}

// Tests both sides of the limit: 50 declarations give no separator row, 51 give one.
TEST_F(ListReportsTest, SeparatorRowsPastFiftyDeclarationsOfOneDll) {
    for (const int32_t count : {50, 51}) {
        const FreshAnalysisContext caseContext;  // each case in an analysis of its own
        testing::TableBuilder tb;
        calls.clear();
        const int32_t dll = tb.File(u"/lib/Tally.dll", FileKind::LibraryDeclared, 0);
        Files()[dll].IsDeclaredLibrary = true;
        const int32_t mod = tb.Module(u"modT", tb.File(u"/src/modT.bas", FileKind::Module, 0));
        // Numbering from 101 keeps all names at three digits, so their order as text is also their
        // order by number: T101 to T151.
        for (int32_t i = 1; i <= count; ++i)
            Declare(mod, u"T" + FromUtf8(std::to_string(100 + i)), i % 2 ? u"Add" : u"Sub", dll);
        InReport([] { Report::ReportDLLDeclarations(FileModule::GetFilesByFolder()); });
        EXPECT_EQ(Count("TablePrint(0|||)"), count == 51 ? 1 : 0) << count;
        // A separator also starts with this prefix, so 51 declarations give 52 rows. The sum shows
        // that the separator does not replace a declaration.
        EXPECT_EQ(Count("TablePrint(0|"), count + (count == 51 ? 1 : 0));
    }
}

// Runs two short sections in one report, so the rows of both are compared as one list.
TEST_F(ListReportsTest, BaseAddressesAndTheDirectoryList) {
    const int32_t proj = tables.Project(u"App", u"/src/App.vbp");
    const int32_t dll = tables.File(u"/src/lib/Tools.dll", FileKind::LibraryDeclared, proj);
    // The address is kept as hexadecimal text without a prefix and is printed as it stands.
    Files()[dll].ImageBase = u"10000000";
    Files()[dll].HasCode = false;
    tables.File(u"/src/modA.bas", FileKind::Module, proj);
    InReport([] {
        Report::ReportLibraryBaseAddresses();
        Report::ReportDirectoryList();
    });
    // The default addresses are put among the libraries in order of address: 00400000 before
    // Tools.dll at 10000000 and 11000000 after it. In the directory list /src counts two files,
    // the project and modA.bas, of which one is source; the DLL counts only for /src/lib.
    EXPECT_EQ(Only("TablePrint("),
              (S{"TablePrint(1|Image base (hex)|Library)", "TablePrint(0|00400000|VB default)",
                 "TablePrint(0|10000000|Tools.dll)", "TablePrint(0|11000000|VB default)",
                 "TablePrint(1|Directory|Files|Source files)", "TablePrint(0|/src|2|1)",
                 "TablePrint(0|/src/lib|1|0)"}));
    EXPECT_TRUE(Has("PrintLine(This analysis contains no library projects.)"));
    // The folder with a source file is bold, and bold is switched off directly after its row;
    // /src/lib, without one, stays plain.
    EXPECT_EQ(After("Bold(1)", 3), (S{"Bold(1)", "TablePrint(0|/src|2|1)", "Bold(0)"}));
    EXPECT_EQ(Count("Bold(1)"), 1);
}

// Before phase 2 the list is still written, but with a notice in place of any statement on dead
// declarations.
TEST_F(ListReportsTest, DeclarationListBeforeTheSecondPhase) {
    const int32_t mod = tables.Module(u"modA", tables.File(u"/src/modA.bas", FileKind::Module, 0));
    const int32_t p = Declare(mod, u"Beep", u"", 0);
    // Marked dead on purpose: in phase 1 the report must not make use of the mark.
    Procs()[p].Dead = 1;
    tables.BuildLogModules();
    AnalysisState().AnalysisPhase = 1;
    InReport([] { Report::ReportDeclarationList(); });
    EXPECT_EQ(After("Italics(1)", 3),
              (S{"Italics(1)", "PrintLine(Analysis not completed, deadness not reported)", "Italics(0)"}));
    // The only italics are those of the notice, so the row of the dead declaration is printed
    // upright.
    EXPECT_EQ(Count("Italics(1)"), 1);
    EXPECT_TRUE(Has("TablePrint(0|Declare Function Beep Lib \"x\" () As Long)"));
}

}  // namespace
}  // namespace codrovan
