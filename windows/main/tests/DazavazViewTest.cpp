// The current view and the routing of requests on an analysed Inventory, with recording panes that
// answer as the code view does (they report back a view that changed), and recording windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/ui/AnalyzeSelect.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "startup/StartupState.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/modPhysModule.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "windows/codeview/History.h"
#include "windows/main/DazavazView.h"
#include "windows/main/tests/NoAssemblyFolders.h"
#include "windows/main/ui/Dazavaz.h"

namespace codrovan {
namespace {

std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/" + std::string(rel));
}

int32_t FileNr(std::u16string_view name) {
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (Files()[f].Path.ends_with(name)) return f;
    return 0;
}

int32_t ProcNr(std::u16string_view name) {
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].Name == name) return p;
    return 0;
}

std::string N(int32_t n) {
    return std::to_string(n);
}

// The panes: every call in order; the code view reports a changed view back as it does.
class RecordingPanes final : public DazavazViewPanes {
  public:
    DazavazView* view = nullptr;
    std::vector<std::string> calls;
    int32_t shownType = 0, shownNr = 0;
    void TreeSelectItem(int32_t value, int32_t viewType) override {
        calls.push_back("tree " + N(value) + " " + N(viewType));
    }
    void BrowserSetCurrentView(int32_t value, int32_t viewType, std::u16string_view, int32_t lineNr,
                               int32_t numLines, bool margin) override {
        calls.push_back("browser " + N(value) + " " + N(viewType) + " " + N(lineNr) + " " + N(numLines) +
                        (margin ? " margin" : ""));
        if (viewType == shownType && value == shownNr) return;
        shownType = viewType, shownNr = value;
        if (!view) return;
        if (viewType == 1) view->BrowserFileSelected(value);
        if (viewType == 2) view->BrowserModuleSelected(value);
        if (viewType == 3) view->BrowserProcedureSelected(value);
    }
    void BrowserShowAtTopLine(int32_t value, int32_t viewType, int32_t topLine) override {
        calls.push_back("browser top " + N(value) + " " + N(viewType) + " " + N(topLine));
        // As the code view: the view it now shows is reported back, then its paint gives the top line.
        const bool changed = viewType != shownType || value != shownNr;
        shownType = viewType, shownNr = value;
        if (view && changed) {
            if (viewType == 1) view->BrowserFileSelected(value);
            if (viewType == 2) view->BrowserModuleSelected(value);
            if (viewType == 3) view->BrowserProcedureSelected(value);
        }
        if (view) view->BrowserTopLine(topLine);
    }
    void BrowserGotoIdent(int32_t nr) override { calls.push_back("browser ident " + N(nr)); }
    void BrowserGotoLocalIdent(int32_t nr, bool select) override {
        calls.push_back("browser local " + N(nr) + (select ? " select" : ""));
    }
    void BrowserGotoStruct(int32_t nr, int32_t entry) override {
        calls.push_back("browser struct " + N(nr) + " " + N(entry));
    }
    void PanelUpdateCurrentView(int32_t f, int32_t m, int32_t p) override {
        calls.push_back("panel " + N(f) + " " + N(m) + " " + N(p));
    }
    void PanelGotoIdent(int32_t nr) override { calls.push_back("panel ident " + N(nr)); }
    void PanelGotoStructEntry(int32_t nr, int16_t entry) override {
        calls.push_back("panel struct " + N(nr) + " " + N(entry));
    }
    void PanelGotoControl(int32_t nr) override { calls.push_back("panel control " + N(nr)); }
    void EnableBackForward(bool, bool) override {}
};

class RecordingWindows final : public DazavazViewWindows {
  public:
    std::vector<std::string> calls;
    bool loaded = false;
    void ShowFRX(int32_t nr) override { calls.push_back("frx " + N(nr)); }
    void DisplayPicture(const std::u16string&, const std::u16string& caption) override {
        calls.push_back("picture " + ToUtf8(caption));
    }
    void ShellOpen(const std::u16string& path) override { calls.push_back("open " + ToUtf8(path)); }
    bool CallTreeLoaded() override { return loaded; }
    void CallTreeLoad() override {
        loaded = true;
        calls.push_back("load");
    }
    void CallTreeBuild(int32_t kind, int32_t nr) override {
        calls.push_back("build " + N(kind) + " " + N(nr));
    }
    void CallTreeSelectProcedure(int32_t nr) override { calls.push_back("select proc " + N(nr)); }
    void CallTreeSelectFile(int32_t nr) override { calls.push_back("select file " + N(nr)); }
    void CallTreeShow() override { calls.push_back("show"); }
    void ShowMetrics() override { calls.push_back("metrics"); }
};

class DazavazViewTest : public ::testing::Test {
  protected:
    void SetUp() override {
        StartupState::Current().Reset();
        DazavazMainModule::ResetProgramEnd();
        InstallAnalysisServices();
        AnalysisState().ResetInput();
    }
    void TearDown() override {
        window.reset();
        DazavazMainModule::ResetProgramEnd();
        StartupState::Current().Reset();
        SettingsStore::Instance().DeleteSection(u"Dazavaz files");
    }
    // Analyses the input in a main window, whose tables the view under test then reads.
    void Analyze(std::u16string_view input) {
        window = std::make_unique<Dazavaz>();
        window->Load();
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<AnalyzeSelect*>(QApplication::activeModalWidget()))
                dialog->findChild<QPushButton*>(QStringLiteral("bAnalyze"))->click();
        });
        ASSERT_EQ(window->StartAnalysis(input), 3);
        view = std::make_unique<DazavazView>(panes, windows, history);
        panes.view = view.get();
    }
    std::vector<std::string> Take() { return std::exchange(panes.calls, {}); }

    ScriptedPrompts prompts;
    std::unique_ptr<Dazavaz> window;
    RecordingPanes panes;
    RecordingWindows windows;
    History history;
    std::unique_ptr<DazavazView> view;
};

TEST_F(DazavazViewTest, OneCurrentViewForTreeCodeViewAndPanel) {
    Analyze(Fixture("Inventory/Inventory.vbg"));
    const int32_t file = FileNr(u"modStock.bas");
    const int32_t first = Files()[file].FirstProcNr;
    ASSERT_GT(first, 0);
    const int32_t module = Procs()[first].VBModuleNr;
    // A file with a declarations section becomes a procedure view of it; tree, code view and panel
    // hear of it in that order, and the code view's report of it changes nothing.
    view->SetCurrentView(file, 1);
    EXPECT_EQ(Take(), (std::vector<std::string>{"tree " + N(first) + " 3", "browser " + N(first) + " 3 0 0",
                                                "panel " + N(file) + " " + N(module) + " " + N(first)}));
    EXPECT_EQ(view->ViewType(), 3);
    EXPECT_EQ(history.Last(), 1);
    // Again, and as its module: no change, no second history entry.
    view->SetCurrentView(file, 1);
    view->SetCurrentView(module, 2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(history.Last(), 1);

    // A real procedure, then the panel's locations.
    const int32_t total = ProcNr(u"TotalValue");
    view->TreeProcedureSelected(total);
    EXPECT_EQ(view->CurProc(), total);
    EXPECT_EQ(view->CurFile(), file);
    EXPECT_EQ(history.Last(), 2);
    Take();
    view->ShowHypertextLocation(1, file, u"", 4, true, true, 3);
    const std::vector<std::string> located = Take();
    ASSERT_GE(located.size(), 1u);
    EXPECT_EQ(located[0], "browser " + N(file) + " 1 4 3 margin");
    // The code view showed the file whole; the view follows it as the file's first entry, and the
    // history keeps the whole file.
    EXPECT_EQ(view->CurProc(), first);
    EXPECT_EQ(view->ViewType(), 1);
    EXPECT_EQ(history.Entry(history.Current()).ViewType, 1);
    // One line of a file is shown in its first entry, the declarations section.
    view->ShowHypertextLocation(1, file, u"", 4, true, false, 1);
    EXPECT_EQ(Take().front(), "browser " + N(first) + " 3 4 1");
    EXPECT_EQ(view->ViewType(), 3);
    // While the file is shown whole, the tree's report of its declarations section does nothing.
    view->ShowHypertextLocation(1, file, u"", 0, false, false, 5);
    Take();
    ASSERT_EQ(view->ViewType(), 1);
    const int32_t entries = history.Last();
    view->TreeProcedureSelected(first);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(history.Last(), entries);

    // Back and Forward keep the history's count; a bookmark jump adds an entry.
    view->GoBack();
    view->GoBack();
    EXPECT_EQ(history.Last(), entries);
    view->GoForward();
    EXPECT_EQ(history.Last(), entries);
    EXPECT_EQ(history.Current(), entries - 1);
    const int32_t shelf = ProcNr(u"ReorderShelf");
    view->BookmarkJump(shelf, 3, 2);
    EXPECT_EQ(view->CurProc(), shelf);
    EXPECT_EQ(history.Last(), entries);  // the entries after the current one went
    EXPECT_EQ(history.Current(), entries);

    // The call tree: with no current file the empty-selection tree, a second call only selects.
    view->Clear();
    view->ShowCallTree();
    view->SetCurrentView(total, 3);
    view->ShowCallTree();
    EXPECT_EQ(windows.calls,
              (std::vector<std::string>{"load", "build 0 0", "show", "select proc " + N(total), "show"}));
}

// A click inside a procedure of the file shown whole makes it the procedure of the call tree and
// its report; the code view keeps the whole file, and a procedure of another file changes nothing.
TEST_F(DazavazViewTest, AClickInAProcedureMakesItCurrent) {
    Analyze(Fixture("Inventory/Inventory.vbg"));
    const int32_t file = FileNr(u"modStock.bas");
    const int32_t first = Files()[file].FirstProcNr;
    const int32_t total = ProcNr(u"TotalValue");
    ASSERT_GT(total, 0);
    ASSERT_EQ(Procs()[total].FileNr, file);
    view->ShowHypertextLocation(1, file, u"", 0, false, false, 5);
    ASSERT_EQ(view->ViewType(), 1);
    ASSERT_EQ(view->CurProc(), first);
    Take();
    const int32_t entries = history.Last();
    view->CodeProcedureClicked(total);
    EXPECT_EQ(Take(), (std::vector<std::string>{"panel " + N(file) + " " + N(Procs()[total].VBModuleNr) +
                                                " " + N(total)}));
    EXPECT_EQ(view->CurProc(), total);
    EXPECT_EQ(view->ViewType(), 1);
    EXPECT_EQ(history.Last(), entries);
    view->CodeProcedureClicked(total);
    EXPECT_TRUE(Take().empty());
    int32_t other = 0;
    for (int32_t p = 1; p <= Procs().Count() && other == 0; ++p)
        if (Procs()[p].FileNr != file && !Procs()[p].IsDeclarations) other = p;
    ASSERT_GT(other, 0);
    view->CodeProcedureClicked(other);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(view->CurProc(), total);
    view->ShowCallTree();
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"load", "build 1 " + N(total), "show"}));
}

TEST_F(DazavazViewTest, BackAndForwardReturnToTheViewAndTheRowLeft) {
    Analyze(Fixture("Inventory/Inventory.vbg"));
    history.OnMove = [this](int32_t number, int32_t viewType, int32_t lineNr) {
        view->HistoryMoved(number, viewType, lineNr);
    };
    const int32_t file = FileNr(u"modStock.bas");
    const int32_t first = Files()[file].FirstProcNr;
    const int32_t total = ProcNr(u"TotalValue");
    ASSERT_GT(first, 0);
    // The file shown whole and scrolled to row 40, then a procedure scrolled to row 7.
    panes.BrowserSetCurrentView(file, 1, u"", 0, 0, false);
    view->BrowserTopLine(40);
    view->TreeProcedureSelected(total);
    view->BrowserTopLine(7);
    ASSERT_EQ(history.Last(), 2);
    EXPECT_EQ(history.Entry(1).Number, file);
    EXPECT_EQ(history.Entry(1).ViewType, 1);
    Take();
    // Back shows the whole file (not its declarations) at the row left; Forward the procedure at its.
    view->GoBack();
    EXPECT_EQ(Take().front(), "browser top " + N(file) + " 1 40");
    EXPECT_EQ(view->ViewType(), 1);
    EXPECT_EQ(view->CurProc(), first);
    view->GoForward();
    EXPECT_EQ(Take().front(), "browser top " + N(total) + " 3 7");
    // Moves add nothing and keep the rows: a second round gives the same places.
    view->GoBack();
    view->GoForward();
    EXPECT_EQ(history.Last(), 2);
    EXPECT_EQ(history.Entry(1).LineNr, 40);
    EXPECT_EQ(history.Entry(2).LineNr, 7);

    // A jump to another line of the view shown (a name declared in the same procedure or module)
    // is a place of its own: Back returns to the row left in that view, not to the view before.
    int32_t sourced = 0;
    for (int32_t n = 1; n <= Idents().Count() && !sourced; ++n)
        if (Idents()[n].LineNr != 0) sourced = n;
    ASSERT_GT(sourced, 0);
    view->ShowIdent(sourced);
    view->BrowserTopLine(30);
    ASSERT_EQ(history.Last(), 3);
    EXPECT_EQ(history.Entry(2).LineNr, 7);
    EXPECT_EQ(history.Entry(3).Number, total);
    EXPECT_EQ(history.Entry(3).LineNr, 30);
    Take();
    view->GoBack();
    EXPECT_EQ(Take().front(), "browser top " + N(total) + " 3 7");
    EXPECT_EQ(history.Current(), 2);
}

// A start of a new analysis empties the history and the view; cancelled, the analysis comes back
// at the view and row it left, with its history. A start that went ahead keeps nothing to restore.
TEST_F(DazavazViewTest, ACancelledStartRestoresThePlacesLeft) {
    Analyze(Fixture("Inventory/Inventory.vbg"));
    history.OnMove = [this](int32_t number, int32_t viewType, int32_t lineNr) {
        view->HistoryMoved(number, viewType, lineNr);
    };
    const int32_t file = FileNr(u"modStock.bas");
    const int32_t total = ProcNr(u"TotalValue");
    panes.BrowserSetCurrentView(file, 1, u"", 0, 0, false);
    view->BrowserTopLine(40);
    view->TreeProcedureSelected(total);
    view->BrowserTopLine(7);
    ASSERT_EQ(history.Last(), 2);
    view->KeepPlaces();
    history.Clear();
    view->Clear();
    panes.shownType = panes.shownNr = 0;
    Take();
    ASSERT_TRUE(view->RestorePlaces());
    EXPECT_EQ(Take().front(), "browser top " + N(total) + " 3 7");
    EXPECT_EQ(view->CurProc(), total);
    EXPECT_EQ(history.Last(), 2);
    EXPECT_EQ(history.Current(), 2);
    EXPECT_TRUE(history.BackEnabled());
    view->GoBack();
    EXPECT_EQ(Take().front(), "browser top " + N(file) + " 1 40");
    // Kept and dropped (the new analysis went ahead): nothing comes back.
    view->KeepPlaces();
    view->DropKeptPlaces();
    EXPECT_FALSE(view->RestorePlaces());
    EXPECT_TRUE(Take().empty());
}

TEST_F(DazavazViewTest, RequestsOfOtherWindowsReachTheirPane) {
    Analyze(Fixture("Inventory/Inventory.vbg"));
    // A constant read from a type library has no line: the panel's module page shows it.
    int32_t sourced = 0, lineless = 0;
    for (int32_t n = 1; n <= Idents().Count(); ++n) (Idents()[n].LineNr ? sourced : lineless) = n;
    ASSERT_GT(sourced, 0);
    view->ShowIdent(sourced);
    const int32_t saved = Idents()[sourced].LineNr;
    Idents()[sourced].LineNr = 0;
    view->ShowIdent(sourced);
    Idents()[sourced].LineNr = saved;
    view->ShowIdent(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"browser ident " + N(sourced), "panel ident " + N(sourced)}));
    // A library procedure's parameter (no line) shows its procedure.
    const int32_t total = ProcNr(u"TotalValue");
    int32_t param = 0;
    for (int32_t n = 1; n <= LocalIdents().Count() && !param; ++n)
        if (LocalIdents()[n].ProcNr == total) param = n;
    ASSERT_GT(param, 0);
    view->ShowLocalIdent(param);
    EXPECT_EQ(Take(), (std::vector<std::string>{"browser local " + N(param) + " select"}));
    LocalIdents()[param].LineNr = 0;
    view->ShowLocalIdent(param);
    EXPECT_EQ(view->CurProc(), total);
    Take();

    // Duplicate blocks: inside one procedure relative to its first line; across two, the file.
    const int32_t file = Procs()[total].FileNr;
    const int32_t start = Procs()[total].FirstLine + 1;
    view->ShowDuplicateCode(file, start, 2);
    EXPECT_EQ(Take()[0], "browser " + N(total) + " 3 1 2");
    const int32_t inDeclarations = Procs()[Files()[file].FirstProcNr].FirstLine + 1;
    view->ShowDuplicateCode(file, inDeclarations, start - inDeclarations + 1);
    EXPECT_EQ(Take()[0],
              "browser " + N(file) + " 1 " + N(inDeclarations - 1) + " " + N(start - inDeclarations + 1));
    // A find result with line 0 does not scroll; with a line it goes to its row.
    view->ShowFindResult(ProcNr(u"ReorderStore"), 3, 0, true);
    EXPECT_EQ(Take()[1], "browser " + N(ProcNr(u"ReorderStore")) + " 3 0 0");
    view->ShowFindResult(ProcNr(u"ReorderShelf"), 3, 4, true);
    EXPECT_EQ(Take()[0], "browser " + N(ProcNr(u"ReorderShelf")) + " 3 3 1");

    // A control link in another file switches the file first.
    int32_t ctrl = 0;
    for (int32_t c = 1; c <= Ctrls().Count() && !ctrl; ++c)
        if (Ctrls()[c].FileNr != view->CurFile() && Ctrls()[c].FileNr > 0) ctrl = c;
    ASSERT_GT(ctrl, 0);
    view->JumpToControl(ctrl);
    const std::vector<std::string> jumped = Take();
    EXPECT_EQ(view->CurFile(), Ctrls()[ctrl].FileNr);
    EXPECT_EQ(jumped.back(), "panel control " + N(ctrl));
    EXPECT_EQ(jumped.front().substr(0, 5), "tree ");
}

TEST_F(DazavazViewTest, FileItemsAndTreePopups) {
    Analyze(Fixture("Inventory/Inventory.vbg"));
    const int32_t frx = FileNr(u"frmItem.frx");
    const int32_t bmp = FileNr(u"Logo.bmp");
    ASSERT_GT(frx, 0);
    ASSERT_GT(bmp, 0);
    EXPECT_EQ(view->OpenFileItem(frx), FileItemAction::FRXViewer);
    EXPECT_EQ(view->OpenFileItem(bmp), FileItemAction::Picture);
    // An HTML page goes to its program.
    const std::string page = testing::TestTempPath("help.htm");
    std::ofstream(page) << "<html></html>";
    const std::u16string bmpPath = Files()[bmp].Path;
    Files()[bmp].Path = FromUtf8(page);
    Files()[bmp].Kind = FileKind::None;
    EXPECT_EQ(view->OpenFileItem(bmp), FileItemAction::HTML);
    Files()[bmp].Path = bmpPath;
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"frx " + N(frx), "picture Logo.bmp", "open " + page}));
    // The form not analysed: the warning names both.
    const int32_t form = FileNr(u"frmItem.frm");
    Files()[form].CodeParsed = false;
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(view->OpenFileItem(frx), FileItemAction::NotAnalyzedWarning);
    Files()[form].CodeParsed = true;
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    EXPECT_EQ(prompts.Prompts()[0].title, u"Cannot show " + FileModule::GetDisplayName(frx));
    EXPECT_EQ(prompts.Prompts()[0].text, FileModule::GetDisplayName(form) + u" has not been analyzed.");

    // Tree popups: complete, the problem report names the file.
    const int32_t file = FileNr(u"modStock.bas");
    view->SetCurrentView(file, 1);
    TreePopupState state = view->TreePopup(1, true);
    EXPECT_TRUE(state.Opens);
    EXPECT_TRUE(state.AnalysisItemsEnabled);
    EXPECT_EQ(*state.ProblemReportCaption, u"Problem report\t" + FileModule::GetDisplayName(file));
    EXPECT_EQ(*state.InfoCaption, u"Module info");
    EXPECT_EQ(*state.CallTreesCaption, u"File use trees");
    EXPECT_TRUE(state.FullFileVisible);
    state = view->TreePopup(0, true);
    EXPECT_EQ(*state.InfoCaption, u"Proc info");
    // Between the phases: the old captions, the analysis items disabled; before phase 1 only
    // project nodes open.
    AnalysisState().AnalysisPhase = 1;
    state = view->TreePopup(0, true);
    EXPECT_TRUE(state.Opens);
    EXPECT_FALSE(state.AnalysisItemsEnabled);
    EXPECT_FALSE(state.ProblemReportCaption);
    AnalysisState().AnalysisPhase = 0;
    EXPECT_FALSE(view->TreePopup(0, true).Opens);
    EXPECT_FALSE(view->TreePopup(1, true).Opens);
    EXPECT_FALSE(view->TreePopup(3, true).Opens);
    state = view->TreePopup(2, false);
    EXPECT_TRUE(state.Opens && state.SecondMenu);
    EXPECT_FALSE(state.ExpandEnabled);
    AnalysisState().AnalysisPhase = 2;
}

// A VB.NET solution: a file is a view of its first entry or, without one, of itself with its
// first module; the references window's target follows the current view.
TEST_F(DazavazViewTest, LedgerFilesModulesAndReferenceTargets) {
    NoAssemblyFolders noAssemblies;
    prompts.Answer(MsgBoxResult::vbOK);
    Analyze(Fixture("Ledger/Ledger.sln"));
    // When the analysis ends, one box over its results names the references it could not read and
    // says what that means.
    ASSERT_EQ(prompts.Prompts().size(), 1u);
    const Prompt& note = prompts.Prompts()[0];
    EXPECT_EQ(note.icon, MsgBoxIcon::vbInformation);
    EXPECT_EQ(
        note.text.rfind(std::u16string(kUnlocatedAssembliesNote) +
                            u"System, System.Core, mscorlib, Microsoft.VisualBasic, System.Drawing, "
                            u"System.Windows.Forms. The mono reference assemblies are not installed on this "
                            u"system",
                        0),
        0u)
        << ToUtf8(note.text);
    EXPECT_EQ(AnalysisState().Errors.size(), 1u);
    prompts.ExpectPrompts({note});
    const int32_t file = FileNr(u"Journal.vb");
    ASSERT_GT(file, 0);
    view->SetCurrentView(file, 1);
    const int32_t first = FirstProcOfFile(file);
    if (first != 0) {
        EXPECT_EQ(view->ViewType(), 3);
        EXPECT_EQ(view->CurProc(), first);
    } else {
        EXPECT_EQ(view->ViewType(), 1);
        EXPECT_EQ(view->CurProc(), 0);
        EXPECT_EQ(view->CurModule(), modPhysModule::FindVBModuleOfFile(file));
    }
    EXPECT_EQ(view->CurFile(), file);
    const auto module = view->ViewXRefsTarget();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->TargetKind, 6);
    int32_t real = 0;
    for (int32_t p = 1; p <= Procs().Count() && !real; ++p)
        if (Procs()[p].FileNr == file && !Procs()[p].IsDeclarations) real = p;
    ASSERT_GT(real, 0);
    view->SetCurrentView(real, 3);
    EXPECT_EQ(view->CurModule(), Procs()[real].VBModuleNr);
    const auto proc = view->ViewXRefsTarget();
    ASSERT_TRUE(proc);
    EXPECT_EQ(proc->Number, real);
    EXPECT_EQ(proc->TargetKind, 5);
    // A number left over from another analysis changes nothing.
    view->SetCurrentView(Procs().Count() + 5, 3);
    view->SetCurrentView(Files().Count() + 5, 1);
    EXPECT_EQ(view->CurProc(), real);
    // The metrics window's rows come through the same view.
    view->ShowMetrics();
    EXPECT_EQ(windows.calls.back(), "metrics");
}

}  // namespace
}  // namespace codrovan
