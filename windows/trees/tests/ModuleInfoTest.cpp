// The module info panel and the references window over real analyses of the fixtures: the rows of
// the seven tabs, the choices, popups, keys and jumps, the rebuild rules, the state before phase 2,
// and the references window's rows, order, reports, cascade, stored widths and empty list.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/ReferencesOpener.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/tests/ScopedReferencesOpener.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/problemlist/InfoPanels.h"
#include "windows/tools/RefsLogic.h"
#include "windows/tools/ui/Refs.h"
#include "windows/trees/ModuleInfoLogic.h"
#include "windows/trees/ui/ModuleInfo.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;
using Tab = ModuleInfoLogic::Tab;

std::string U8(const std::u16string& text) {
    return ToUtf8(text);
}

// Takes the place of the source browser and notes each cross-reference number it is asked to show,
// so a jump can be checked without a browser window.
struct RecordingBrowser final : XRefModule::XRefBrowser {
    void GotoXRef(int32_t xrefNr) override { shown.push_back(xrefNr); }
    std::vector<int32_t> shown;
};

// Some tests drive ModuleInfoLogic alone, others the real widgets around it. The lookups return
// table numbers counted from 1, with 0 for "not found".
class ModuleInfoTest : public ReportTest {
  protected:
    // The application object must exist before any widget is made. XDG_CONFIG_HOME, the base
    // folder for user settings, is pointed at a temporary folder so that widths and positions
    // saved under it stay apart from the user's own; the final 1 replaces a value already set.
    void SetUp() override {
        testing_qt::App();
        ::setenv("XDG_CONFIG_HOME", testing::TestTempPath("config").c_str(), 1);
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
    }
    // Clears the analysis state before the base class cleans up, so a test that set the phase to 1
    // does not affect the next.
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    void Analyse(const char* relative) {
        UnattendedAnalysisHost analysisHost;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                    "/windows/trees/tests/fixtures/" + relative),
                                           false, analysisHost),
                  AnalysisStartResult::Completed);
        // Tests of the earlier phase set it back by hand, so they start from complete tables.
        ASSERT_EQ(AnalysisState().AnalysisPhase, 2);
    }
    static int32_t LogModule(std::u16string_view name) {
        for (int32_t nr = 1; nr <= LogModules().Count(); ++nr)
            if (LogModules()[nr].Name == name) return nr;
        return 0;
    }
    // The panel is given the number of a VB module but reports the logical module it shows. This
    // helper goes from a name to the logical module and on to its main VB module; an unknown name
    // gives 0, which empties the panel.
    static int32_t MainModule(std::u16string_view name) {
        const int32_t log = LogModule(name);
        return log > 0 ? LogModules()[log].MainVBModule : 0;
    }
    // Searches the whole table whatever the scope and takes the first hit, so it suits names that
    // occur once in the fixture.
    static int32_t Ident(std::u16string_view name) {
        for (int32_t nr = 1; nr <= Idents().Count(); ++nr)
            if (Idents()[nr].Name == name) return nr;
        return 0;
    }
    static int32_t Proc(std::u16string_view name) {
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].Name == name) return nr;
        return 0;
    }
    // The value of an "Info" row, "<none>" when the row is missing.
    static std::string Info(const ModuleInfoLogic& logic, const char* property) {
        // Reads the rows of the current tab, so the "Info" tab has to be the one selected.
        for (const auto& row : logic.Rows())
            if (U8(row.Cells[0]) == property) return U8(row.Cells[1]);
        return "<none>";
    }
    // The at() call throws if a row has fewer cells than asked for, where a plain index would read
    // past the end.
    static S Column(const ModuleInfoLogic& logic, size_t column) {
        S cells;
        for (const auto& row : logic.Rows()) cells.push_back(U8(row.Cells.at(column)));
        return cells;
    }
    // Keeps the calls that print headings, lines and table rows and drops the rest, so the
    // expected lists hold the content of a report and not its setup.
    S Body() const {
        S body;
        for (const std::string& c : calls)
            if (c.starts_with("Heading(") || c.starts_with("PrintLine(") || c.starts_with("PrintPart(") ||
                c.starts_with("TablePrint("))
                body.push_back(c);
        return body;
    }

    ScriptedPrompts analysisPrompts;
    FreshAnalysis analysis;
};

TEST_F(ModuleInfoTest, MergedNetClassNestedTypeAndNetForm) {
    Analyse("ModuleInfoNet/ModuleInfoNet.vbproj");
    ModuleInfoLogic logic;
    std::vector<int32_t> opened;
    // Collects the modules the panel itself opens. The list checked below holds just the nested
    // type, so setting ModuleNr from outside does not raise this event.
    logic.events.LogModuleSelected = [&](int32_t nr) { opened.push_back(nr); };
    int reports = 0;
    logic.ReportStruct = [&](int32_t) { ++reports; };
    logic.ModuleNr(MainModule(u"Widget"));
    // The parts of a partial class are merged into one entry, and the counts below are for the
    // whole class.
    EXPECT_EQ(Info(logic, "Defined in"), "3 parts");
    EXPECT_EQ(Info(logic, "Full name"), "Class Widget");
    // New, Width and Paint; no declarations section counts.
    EXPECT_EQ(Info(logic, "Procedures"), "3");
    EXPECT_EQ(Info(logic, "Variables"), "3");
    EXPECT_EQ(Info(logic, "Classes"), "1");
    logic.SelectTab(Tab::kVars);
    EXPECT_EQ(Column(logic, 0), (S{"mColour", "mName", "mWidth"}));
    logic.SelectTab(Tab::kTypes);
    // For this .NET class the types tab lists nested types, which are modules and not records.
    // That is why the popup offers no report, the report key is refused and the counter stays at
    // 0.
    ASSERT_TRUE(logic.ShowsNestedTypes());
    ASSERT_EQ(Column(logic, 0), S{"Part"});
    const auto popup = logic.BuildPopup(0);
    EXPECT_TRUE(popup.Opens);
    EXPECT_FALSE(popup.Report);
    EXPECT_EQ(popup.DefaultItem, ModuleInfoLogic::Popup::Default::Declaration);
    EXPECT_FALSE(logic.ReportKey(0));
    EXPECT_EQ(reports, 0);
    // ChooseItem takes the tag of a row, not its index. For a nested type it moves the panel to
    // that type and back to the "Info" tab.
    logic.ChooseItem(logic.TagOf(0));
    EXPECT_EQ(logic.CurrentTab(), Tab::kInfo);
    EXPECT_EQ(logic.LogModuleNr(), LogModule(u"Part"));
    EXPECT_EQ(opened, std::vector<int32_t>{LogModule(u"Part")});
    logic.ModuleNr(MainModule(u"MainForm"));
    logic.SelectTab(Tab::kControls);
    EXPECT_EQ(Column(logic, 0), S{"Not available for .NET"});
    // The line is a message and not a control; tag 0 marks a row with nothing behind it.
    EXPECT_EQ(logic.TagOf(0), 0);
}

TEST_F(ModuleInfoTest, ClassicFormControlsPopupAndTypeLibrary) {
    Analyse("ModuleInfoVB6/ModuleInfo.vbp");
    ctlModuleInfo panel;
    panel.resize(700, 300);
    panel.show();
    // A reference to the logic inside the widget: what the test does through it shows in the
    // panel, and the other way round.
    ModuleInfoLogic& logic = panel.Logic();
    // cmdGo is a control array, several records with one name, so the element is picked by its
    // Index as well.
    int32_t cmdGo2 = 0;
    for (int32_t nr = 1; nr <= Ctrls().Count(); ++nr)
        if (Ctrls()[nr].Name == u"cmdGo" && Ctrls()[nr].Index == 2) cmdGo2 = nr;
    ASSERT_GT(cmdGo2, 0);
    // The control's class is a module of the analysis only for user controls; the class module
    // stands in for one.
    const int32_t thing = LogModule(u"clsThing");
    // The elements share one row in the list, so each of them gets the class.
    for (int32_t nr = 1; nr <= Ctrls().Count(); ++nr)
        if (Ctrls()[nr].Name == u"cmdGo") Ctrls()[nr].ClassModule = thing;
    panel.JumpCtrl(cmdGo2);
    EXPECT_EQ(logic.CurrentTab(), Tab::kControls);
    ASSERT_EQ(Column(logic, 0), (S{"cmdGo(3)", "txtName"}));
    EXPECT_EQ(Column(logic, 3), (S{"Click, DblClick", ""}));
    EXPECT_EQ(Column(logic, 2), (S{"One", "Name"}));
    // The jump named the element with Index 2, and the row selected is the common one of the
    // array.
    EXPECT_EQ(panel.SelectedRow(), 0);
    // What a user sees, kept for a look beside the test's other outputs.
    EXPECT_TRUE(panel.grab().save(QString::fromStdString(testing::TestTempPath("module-info-controls.png"))));

    ASSERT_TRUE(panel.ShowPopup(QPoint(20, 20), false));
    S captions;
    // Hidden actions and separators are skipped, so the list holds what a user could click.
    for (QAction* a : panel.Popup()->actions())
        if (a->isVisible() && !a->isSeparator()) captions.push_back(a->text().toStdString());
    // Three fixed items come first, then one for each event procedure of the row, here two.
    EXPECT_EQ(captions,
              (S{"R&eferences\tCtrl+X", "&Copy\tCtrl+C", "View clsThing", "cmdGo_Click", "cmdGo_DblClick"}));
    EXPECT_EQ(panel.Popup()->defaultAction(), nullptr);
    const int withEvents = static_cast<int>(panel.Popup()->actions().size());
    // The menu is tidied once it has closed, so pending events are processed before counting
    // again. Two event items were shown, but the number of actions falls by one.
    panel.Popup()->close();
    QApplication::processEvents();
    EXPECT_EQ(static_cast<int>(panel.Popup()->actions().size()), withEvents - 1);

    // The controls tab stays selected when the module changes, so the message for a class module
    // appears without another SelectTab.
    logic.ModuleNr(MainModule(u"clsThing"));
    EXPECT_EQ(Column(logic, 0), S{"Not a form"});

    int32_t library = 0;
    // Takes a library's top entry, the one without a parent. The loop does not stop at a hit, so
    // the last such entry is used.
    for (int32_t nr = 1; nr <= VBModules().Count(); ++nr)
        if (VBModules()[nr].Kind == ModuleKind::COMTypeLibrary && VBModules()[nr].Parent == 0) library = nr;
    ASSERT_GT(library, 0);
    logic.ModuleNr(library);
    logic.SelectTab(Tab::kInfo);
    EXPECT_EQ(Info(logic, "LCID"), "0 - Neutral");
}

TEST_F(ModuleInfoTest, LinesCellsAndLibraryRecordsWithoutALine) {
    const struct {
        bool parsed;
        int32_t lines;
        const char* cell;
    } cases[] = {{true, 7, "      7"}, {true, 123, "  123"}, {true, 1234, "1234"}, {false, 50, " "}};
    // Two blanks stand in for each digit short of four: 7 lacks three digits and gets six blanks,
    // 123 lacks one and gets two, 1234 gets none. A procedure that was not parsed shows a single
    // blank whatever its count.
    for (const auto& c : cases)
        EXPECT_EQ(U8(ModuleInfoLogic::LinesCell(c.parsed, c.lines)), c.cell) << c.lines;

    Analyse("ModuleInfoVB6/ModuleInfo.vbp");
    ModuleInfoLogic logic;
    logic.ModuleNr(MainModule(u"modLines"));
    logic.SelectTab(Tab::kProcs);
    // The declarations section heads the list with an empty kind cell.
    ASSERT_EQ(Column(logic, 0), (S{"(declarations)", "Seven"}));
    EXPECT_EQ(Column(logic, 1), (S{"", "Public Sub"}));
    EXPECT_EQ(logic.Rows()[1].Cells[2], ModuleInfoLogic::LinesCell(true, Procs()[Proc(u"Seven")].LineCount));

    // A record of a type library has no declaration line: choosing it writes its report.
    int32_t record = 0;
    // The condition on record ends the loop at the first match. The module number is tested
    // because the record has to belong to a module the panel can show.
    for (int32_t nr = 1; nr <= Structs().Count() && record == 0; ++nr)
        if (Structs()[nr].DeclarationLine == 0 && VBModules().IsValid(Structs()[nr].VBModuleNr)) record = nr;
    ASSERT_GT(record, 0);
    std::vector<int32_t> reported;
    logic.ReportStruct = [&](int32_t nr) { reported.push_back(nr); };
    // Returns the row of the record after switching module and tab, or a negative number when
    // there is none.
    const int row = logic.JumpStruct(record);
    ASSERT_GE(row, 0);
    logic.ChooseItem(logic.TagOf(row));
    EXPECT_EQ(reported, std::vector<int32_t>{record});
    const auto popup = logic.BuildPopup(row);
    // Without a line to go to, the popup loses its declaration item and the report becomes the
    // default.
    EXPECT_FALSE(popup.Declaration);
    EXPECT_EQ(popup.DefaultItem, ModuleInfoLogic::Popup::Default::Report);
    EXPECT_EQ(U8(popup.ReportCaption), "Report " + U8(Structs()[record].Name));
}

TEST_F(ModuleInfoTest, RebuildsJumpsAndTheStateBeforePhase2) {
    Analyse("ModuleInfoVB6/ModuleInfo.vbp");
    ModuleInfoLogic logic;
    const int32_t lines = MainModule(u"modLines");
    logic.ModuleNr(lines);
    // The count is taken as a base so that the checks below do not depend on how many builds the
    // first selection needed.
    const int builds = logic.BuildCount();
    logic.ModuleNr(lines);
    EXPECT_EQ(logic.BuildCount(), builds);
    logic.ModuleNr(0);
    EXPECT_TRUE(logic.Rows().empty());
    EXPECT_EQ(logic.Columns().size(), 2u);
    logic.ModuleNr(lines);
    // Two more builds: one for module 0, which clears the rows but keeps the two columns, and one
    // for the return. Setting the same number again had cost none.
    EXPECT_EQ(logic.BuildCount(), builds + 2);
    EXPECT_NE(Info(logic, "Logical lines of code"), "<none>");

    // The jump picks the tab by the kind of identifier: Limit is a constant, so the constants tab
    // opens and the returned row holds it.
    EXPECT_EQ(logic.Rows()[logic.JumpIdent(Ident(u"Limit"))].Cells[0], u"Limit");
    EXPECT_EQ(logic.CurrentTab(), Tab::kConsts);
    int32_t colour = 0;
    for (int32_t nr = 1; nr <= Structs().Count(); ++nr)
        if (Structs()[nr].Name == u"Colour") colour = nr;
    // An enum goes the same way as a record, but its jump ends on the enums tab.
    EXPECT_EQ(logic.TagOf(logic.JumpStruct(colour)), colour);
    EXPECT_EQ(logic.CurrentTab(), Tab::kEnums);

    AnalysisState().AnalysisPhase = 1;
    // The list is not rebuilt for an unchanged number, so the panel goes through 0 to take up the
    // new phase.
    logic.ModuleNr(0);
    logic.ModuleNr(lines);
    EXPECT_EQ(Column(logic, 1), S{"Wait..."});
    logic.SelectTab(Tab::kInfo);
    // The "Info" tab leaves out rows that phase 2 has to fill, while the identifier lists show
    // "Wait..." in their place.
    EXPECT_EQ(Info(logic, "Deadness"), "<none>");
    EXPECT_EQ(Info(logic, "Logical lines of code"), "<none>");
    logic.SelectTab(Tab::kVars);
    const auto popup = logic.BuildPopup(0);
    // The references item stays visible but disabled until phase 2 is done.
    EXPECT_TRUE(popup.References);
    EXPECT_FALSE(popup.ReferencesEnabled);
    std::vector<std::pair<int32_t, int32_t>> asked;
    // Catches requests for a references window while it is in scope, so the test sees the number
    // and the kind and no window opens.
    XRefModule::ScopedReferencesOpener opener(
        [&](int32_t nr, int32_t kind) { asked.emplace_back(nr, kind); });
    logic.ShowReferences(0);
    EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{Ident(u"Counter"), 1}}));
}

TEST_F(ModuleInfoTest, ReferencesWindowRowsOrderReportsAndPlacement) {
    Analyse("ModuleInfoVB6/ModuleInfo.vbp");
    RecordingBrowser browser;
    // The second callback hands over the recording browser, so a jump from the window ends up in
    // its list.
    ReferencesWindows windows([] { return nullptr; }, [&browser] { return &browser; });
    // Declared after the windows it refers to, so it is taken out again before they are destroyed.
    TestHost::Use<XRefModule::ReferencesOpener> useWindows(TestHost::Instance().references_, windows);
    XRefModule::ShowReferences(Ident(u"Counter"), 1);
    Refs* first = nullptr;
    // ShowReferences returns nothing, so the window is looked up among the application's top-level
    // widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<Refs*>(w)) first = r;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("References to modLines.Counter"));
    S rows;
    for (const auto& r : first->Logic().Rows())
        rows.push_back(U8(r.Location + u"|" + r.Line + u"|" + r.Module));
    EXPECT_EQ(rows, (S{"cmdGo_Click|4|frmGo", "Touch|4|clsThing", "Touch|4|clsThing", "Seven|20|modLines",
                       "Seven|21|modLines", "Seven|21|modLines"}));
    // After the third click the lines stand in ascending order, which the reports below take over.
    first->Logic().ColumnClick(1);
    first->Logic().ColumnClick(1);
    first->Logic().ColumnClick(1);
    // Text order: "4" after "21".
    EXPECT_EQ(first->Logic().Rows().front().Line, u"20");
    // Emptied before each report, so that Body holds the output of that one report.
    calls.clear();
    first->Logic().TabularReport();
    // The first argument is 1 for the heading and 0 for a data row. The rows follow the order now
    // in the window, 20, 21, 21, 4, 4, 4.
    EXPECT_EQ(Body(), (S{"PrintLine()", "TablePrint(1|Line|Referrer|Ref type)",
                         "TablePrint(0|20|modLines.Seven|Write)", "TablePrint(0|21|modLines.Seven|Write)",
                         "TablePrint(0|21|modLines.Seven|Read)", "TablePrint(0|4|frmGo.cmdGo_Click|Read)",
                         "TablePrint(0|4|clsThing.Touch|Write)", "TablePrint(0|4|clsThing.Touch|Read)",
                         "PrintLine()", "PrintLine()"}));
    calls.clear();
    // Groups by procedure and prints a source line once however many references it has: six rows
    // become four lines. Line numbers are right-aligned to five characters.
    first->Logic().SourceReport();
    EXPECT_EQ(
        Body(),
        (S{"PrintLine()", "PrintLine()", "Heading(3|modLines.Seven)", "PrintLine(   20 Counter = p.X + p.Y)",
           "PrintLine(   21 Counter = Counter + Green)", "PrintLine()", "Heading(3|frmGo.cmdGo_Click)",
           "PrintLine(    4 txtName.Text = Counter)", "PrintLine()", "Heading(3|clsThing.Touch)",
           "PrintLine(    4 Counter = Counter + 1)", "PrintLine()", "PrintLine()"}));

    // An unusual width, so that finding it in the second window shows it was stored and not a
    // default.
    first->List()->setColumnWidth(1, 77);
    first->List()->setCurrentIndex(first->List()->model()->index(0, 0));
    first->ViewReference();
    EXPECT_EQ(browser.shown, std::vector<int32_t>{first->Logic().Rows().front().XRefNr});
    const QPoint firstAt = first->geometry().topLeft();
    // Stores the position the next window starts from, so it has to run before the second window
    // opens.
    first->SavePlacement();
    XRefModule::ShowReferences(Proc(u"Touch"), 5);
    Refs* second = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<Refs*>(w); r && r != first) second = r;
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->List()->columnWidth(1), 77);
    // The new window is set off by 200 twips to the right and down, converted to pixels with the
    // screen's own factor for each direction.
    EXPECT_EQ(second->geometry().topLeft() - firstAt,
              QPoint(VISUALFX::TwipsToPixelsX(200), VISUALFX::TwipsToPixelsY(200)));
    // Touch is never called: an empty list disables everything and opens no popup.
    EXPECT_FALSE(second->Logic().HasItems());
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(second->Button(i)->Enabled());
    EXPECT_FALSE(second->ShowPopup(false));
    // A known text goes on the clipboard first. If copying from the empty list wrote even an empty
    // string, it would be lost.
    QApplication::clipboard()->setText(QStringLiteral("kept"));
    QTest::keyClick(second, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("kept"));
    calls.clear();
    // The key writes no report for an empty list. Called directly, the report still runs and
    // prints "No references".
    QTest::keyClick(second, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(calls.empty());
    second->Logic().SourceReport();
    EXPECT_EQ(Body(), (S{"PrintLine()", "PrintLine(No references)", "PrintLine()", "PrintLine()"}));
    // The windows are deleted while the opener and the browser they work with still exist.
    delete second;
    delete first;

    // The ordinary step: both coordinates grow by 200, since 1200 plus the window's 3000 by 2000
    // stays well inside 20000 by 15000.
    double left = 1000, top = 1000;
    RefsLogic::CascadePosition(left, top, 3000, 2000, 20000, 15000);
    EXPECT_EQ(left, 1200);
    EXPECT_EQ(top, 1200);
    left = 17500;
    top = 1000;
    // 17500 plus a width of 3000 passes 20000, so the cascade starts again at half of each screen
    // measure, 10000 and 7500. The top is reset too, although the height alone would still have
    // fitted.
    RefsLogic::CascadePosition(left, top, 3000, 2000, 20000, 15000);
    EXPECT_EQ(left, 10000);
    EXPECT_EQ(top, 7500);
}

}  // namespace
}  // namespace codrovan
