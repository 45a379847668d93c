// The references window: its logic on tables built by hand (the lists, the search, the rows, the
// reports) and the window offscreen (its controls and its restored placement).
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/references/Refs3Logic.h"
#include "reports/references/ui/Refs3.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingReportDevice.h"
#include "vbruntime/FilelistFilenamesUnique.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

class CodeLines : public testing::FakeViewServices {
  public:
    std::u16string GetLogicalLineAt(int32_t, int32_t lineNr) override {
        return u"  Total = Total + Count ' line " + U16(std::to_string(lineNr));
    }
};

// Two modules that refer to each other, plus a binary library that must not turn up in the file
// lists. The four entries made in SetUp are numbered 1 to 4, and the tests rely on these numbers
// and on their order.
class Refs3Test : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
        AnalysisState().AnalysisPhase = 2;
        proj = tables.Project(u"App", u"/src/App.vbp");
        fileA = tables.File(u"/src/modA.bas", FileKind::Module, proj);
        modA = tables.Module(u"modA", fileA);
        tables.Declarations(modA);
        work = testing::TableBuilder::Proc(modA, u"Work", {.modifiers = u"B", .line = 3, .lastLine = 9});
        fileB = tables.File(u"/src/modB.bas", FileKind::Module, proj);
        modB = tables.Module(u"modB", fileB);
        tables.Declarations(modB);
        helper = testing::TableBuilder::Proc(modB, u"Helper", {.modifiers = u"B", .line = 2, .lastLine = 5});
        total = tables.Ident(modA, u"Total", u"D", u"Long");
        count = tables.Ident(modB, u"Count", u"B", u"Long");
        dll = FileModule::AddFile(u"/src/kernel32.dll", FileKind::LibraryDeclared);
        Files()[dll].IsBinary = true;
        tables.BuildLogModules();
        Files()[fileA].Requires = {fileB};
        // modA.Work line 5 reads its own Total and modB's Count; line 6 calls Helper; modB.Helper
        // line 3 writes Total.
        Ref(2, fileA, modA, work, 5, TargetKind::Ident, total);
        // Entry 2 sits on the same source line as entry 1, which is what lets the source report
        // put two type lines above one line of code.
        Ref(2, fileA, modA, work, 5, TargetKind::Ident, count);
        Ref(15, fileA, modA, work, 6, TargetKind::Proc, helper);
        // The only entry of kind 1 and the only one that starts in modB, so a search for that kind
        // from modA finds nothing.
        Ref(1, fileB, modB, helper, 3, TargetKind::Ident, total);
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    static void Ref(int32_t kind, int32_t file, int32_t module, int32_t proc, int32_t line,
                    TargetKind targetKind, int32_t target) {
        XRefs().Append({static_cast<int8_t>(kind), static_cast<int8_t>(targetKind),
                        static_cast<int16_t>(file), module, proc, line, target, 0});
    }
    static S Texts(const Refs3Logic::List& list) {
        S out;
        for (const auto& item : list.Items) out.push_back(ToUtf8(item.Text));
        return out;
    }
    // Joins the three columns with bars, so that a whole result can be compared as one list of
    // strings.
    static S Rows(const Refs3Logic& logic) {
        S out;
        for (const auto& r : logic.Rows()) out.push_back(ToUtf8(r.Line + u"|" + r.Type + u"|" + r.Target));
        return out;
    }
    void Search(Refs3Logic& logic) {
        int focus = 0;
        // A failed assertion returns from this helper only; the calling test goes on. The focus
        // value matters just for a refused search, so it is not handed back.
        ASSERT_TRUE(logic.Search(focus));
    }

    testing::TableBuilder tables;
    CodeLines services;
    int32_t proj = 0, fileA = 0, modA = 0, work = 0, fileB = 0, modB = 0, helper = 0, total = 0, count = 0,
            dll = 0;
};

TEST_F(Refs3Test, ListsOfTypesSourcesAndTargets) {
    Refs3Logic logic;
    // The 32 items include the "<All>" at the front.
    EXPECT_EQ(logic.Types().Items.size(), 32u);
    EXPECT_EQ(ToUtf8(logic.Types().Items.front().Text), "<All>");
    logic.Display(0);
    // Parsed source files only (no library), "<All>" selected first.
    EXPECT_EQ(Texts(logic.Sources()), (S{"<All>", "<Any other file>", "modA.bas", "modB.bas"}));
    EXPECT_EQ(logic.Sources().Selected, 0);
    EXPECT_EQ(Texts(logic.Targets()), (S{"<All>", "modA.bas", "modB.bas"}));
    // Item 2 is modA.bas. Once it is the source, its own name gives way to "<Self>" in the list of
    // targets.
    logic.SourceClicked(2);
    EXPECT_EQ(Texts(logic.Targets()), (S{"<All>", "<Self>", "modB.bas"}));
}

// With this source, only references that cross from one file into another count. The rows name the
// source file, because they can come from several.
TEST_F(Refs3Test, AnyOtherFileToAllListsReferencesIntoOtherFilesByFile) {
    Refs3Logic logic;
    logic.Display(0);
    logic.SourceClicked(1);  // <Any other file>
    EXPECT_EQ(Texts(logic.Targets()), (S{"modA.bas", "modB.bas"}));
    logic.Targets();
    // "<Any other file>" offers no "<All>" target: every target file is named.
    logic.SelectTarget(1);
    Search(logic);
    // Entry 1 is missing because its target lies in modA, and entry 4 because it points from modB
    // into modA, not into the selected modB.
    EXPECT_EQ(Rows(logic), (S{"modA.bas: 5|Read|Var Count", "modA.bas: 6|Call|Sub modB.Helper"}));
    logic.SourceClicked(0);  // <All>, whose targets include "<All>"
    logic.SelectTarget(0);
    Search(logic);
    ASSERT_EQ(logic.Rows().size(), 4u);
    EXPECT_EQ(ToUtf8(logic.Rows()[3].Line), "modB.bas: 3");
}

TEST_F(Refs3Test, OneSourceFileShowsTheReferrerAndAKindWithoutMatchGivesNone) {
    Refs3Logic logic;
    logic.Display(fileA);
    EXPECT_EQ(ToUtf8(logic.Sources().Current()->Text), "modA.bas");
    // Clicking the item that is already selected goes through the same path as a user's choice and
    // sets up the targets for this source.
    logic.SourceClicked(logic.Sources().Selected);
    logic.SelectTarget(0);  // <All>
    Search(logic);
    // All rows come from one file here, so the line column names the procedure instead of the
    // file.
    EXPECT_EQ(Rows(logic),
              (S{"Work: 5|Read|Var Total", "Work: 5|Read|Var Count", "Work: 6|Call|Sub modB.Helper"}));
    // Rows count from 0 and entries from 1. The third row therefore shows entry 3, as no earlier
    // entry was filtered out.
    EXPECT_EQ(logic.ReferenceOf(2), 3);
    // "Write" has no match from modA.
    for (int i = 0; i < static_cast<int>(logic.Types().Items.size()); ++i)
        if (logic.Types().Items[static_cast<size_t>(i)].Data == 1) logic.SelectType(i);
    Search(logic);
    EXPECT_EQ(Rows(logic), (S{"None||References not found in code. Other dependencies may exist."}));
    // The row with the message stands for no entry. Its number 0 is what keeps the window from
    // trying to open it.
    EXPECT_EQ(logic.ReferenceOf(0), 0);
}

// A search needs both a source and a target. The source is checked first, and focus tells the
// window which list to go to: 1 for the source, 2 for the target.
TEST_F(Refs3Test, ALibraryLeavesTheSourceListUnselectedAndTheTargetsAsTheyWere) {
    Refs3Logic logic;
    logic.Display(dll);
    EXPECT_EQ(logic.Sources().Current(), nullptr);
    EXPECT_EQ(Texts(logic.Targets()), (S{"<All>", "modA.bas", "modB.bas"}));
    int focus = 0;
    // The answer is queued before the search, since the message box is raised inside it.
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(logic.Search(focus));
    EXPECT_EQ(focus, 1);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Select source file.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKOnly)});
    logic.SourceClicked(2);
    // With a source now chosen, -1 takes the target away so that the second check is reached.
    logic.SelectTarget(-1);
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_FALSE(logic.Search(focus));
    EXPECT_EQ(focus, 2);
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Select target file.", MsgBoxIcon::vbInformation,
                                           MsgBoxButtons::vbOKOnly)});
}

TEST_F(Refs3Test, SourceReportPrintsOneSourceLineUnderSeveralTypeLines) {
    Refs3Logic logic;
    logic.Display(fileA);
    logic.SourceClicked(logic.Sources().Selected);
    logic.SelectTarget(0);
    Search(logic);
    // Drops what was recorded earlier, so that the list holds this report alone.
    calls.clear();
    logic.SourceReport();
    S body;
    for (const std::string& c : calls)
        if (c.starts_with("Heading(") || c.starts_with("PrintLine(") || c.starts_with("PrintPart("))
            body.push_back(c);
    EXPECT_EQ(body,
              (S{"PrintLine(Type: <All>)", "PrintLine(Source file: modA.bas)",
                 "PrintLine(Target file: <All>)", "PrintLine()", "Heading(2|Source: Work)",
                 "PrintLine(Read: Var Total)", "PrintLine(Read: Var Count)",
                 "PrintLine(5 Total = Total + Count)", "PrintLine()", "PrintLine(Call: Sub modB.Helper)",
                 "PrintLine(6 Total = Total + Count)", "PrintLine()", "PrintLine()", "PrintLine()"}));
    calls.clear();
    logic.TabularReport();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(1|Line|Type|Target)"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "TablePrint(0|Work: 6|Call|Sub modB.Helper)"),
              calls.end());
}

// The first click on a column sorts ascending and a second click on the same column reverses the
// order. The target column starts with "Sub modB.Helper" and, reversed, with "Var Total".
TEST_F(Refs3Test, ColumnClicksSortAndReverse) {
    Refs3Logic logic;
    logic.Display(0);
    logic.SelectTarget(0);
    Search(logic);
    logic.ColumnClick(2);
    EXPECT_EQ(ToUtf8(logic.Rows().front().Target), "Sub modB.Helper");
    logic.ColumnClick(2);
    EXPECT_TRUE(logic.SortDescending());
    EXPECT_EQ(ToUtf8(logic.Rows().front().Target), "Var Total");
    // The first 18 characters are exactly the header row, with its two tabs and the line end.
    EXPECT_EQ(ToUtf8(logic.CopyText()).substr(0, 18), "Line\tType\tTarget\r\n");
}

// Names are compared without regard to case. The two Form1.frm differ in their last folder, so one
// folder is enough; both Module1.bas lie in a folder Core, so the folder above is added. The order
// follows the file name and not the prefix, which is why "App/Core" comes after "Tools".
TEST(FilelistFilenamesUnique, EqualNamesGetTheShortestDistinguishingFolder) {
    FilelistFilenamesUnique names;
    names.AddFile(u"Module1.bas", u"/p/App/Core", 1);
    names.AddFile(u"module1.bas", u"/p/Lib/Core", 2);
    names.AddFile(u"Alpha.bas", u"/p/App", 3);
    names.AddFile(u"Form1.frm", u"/p/App", 4);
    names.AddFile(u"Form1.frm", u"/p/Tools", 5);
    // Has to come before GetFileList: whether a name needs a folder is known only when all the
    // files are in.
    names.AddDone();
    S out;
    for (const auto& item : names.GetFileList())
        out.push_back(ToUtf8(item.Name) + "=" + std::to_string(item.Data));
    EXPECT_EQ(out, (S{"Alpha.bas=3", "App - Form1.frm=4", "Tools - Form1.frm=5", "App/Core - Module1.bas=1",
                      "Lib/Core - module1.bas=2"}));
}

TEST_F(Refs3Test, WindowOffscreenFillsItsListsAndRestoresItsPlacement) {
    // Qt needs its application object before the first widget is made.
    testing_qt::App();
    QRect placed;
    {
        Refs3 window;
        window.Display(nullptr, fileA);
        EXPECT_EQ(window.SourceList()->currentText(), QStringLiteral("modA.bas"));
        EXPECT_EQ(window.TargetList()->count(), 3);
        window.Search();
        EXPECT_EQ(window.Results()->topLevelItemCount(), 3);
        std::vector<int32_t> shown;
        window.ShowXRef = [&](int32_t nr) { shown.push_back(nr); };
        window.Results()->setCurrentItem(window.Results()->topLevelItem(2));
        window.ViewReference();
        // The third row leads to entry 3, which shows that the tree and the logic count their rows
        // alike.
        EXPECT_EQ(shown, (std::vector<int32_t>{3}));
        window.setGeometry(40, 50, 700, 500);
        // Read back from the window instead of repeating the numbers above, in case the platform
        // adjusts them.
        placed = window.geometry();
        // Closing is what stores the placement; the constructor of the next window reads it.
        window.close();
    }
    Refs3 again;
    EXPECT_EQ(again.geometry().size(), placed.size());
    EXPECT_EQ(again.Results()->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace codrovan
