// The graph window's logic on the real analysis of the graph fixtures: opening, kinds and lists,
// keys, the node popup, browsing and the picture commands, through a recording view and main window.
#include <gtest/gtest.h>

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Host.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "testsupport/FakePrinterSystem.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScopedServices.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/printing/ui/QtPrintContext.h"
#include "toolkit/printing/ui/QtPrinterSystem.h"
#include "toolkit/widgets/DesktopClipboard.h"
#include "windows/graphs/GraphOptions.h"
#include "windows/graphs/GraphavelWindow.h"

namespace codrovan {
namespace {

using Win = GraphavelWindow;

// Takes a path from the source root, so callers give the whole way down to the fixture.
std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/" + std::string(rel));
}

// Plays the main window: the test sets which procedure, file and module are current, and the views
// that the graph window asks for are recorded as text. With fail set, asking for the procedure
// throws, as a failing step of the opening would.
class RecordingMain final : public GraphavelMainWindow {
  public:
    int32_t CurProc() const override {
        if (fail) throw VBError(91, "Dazavaz", "Object variable or With block variable not set");
        return proc;
    }
    int32_t CurFile() const override { return file; }
    int32_t CurModule() const override { return module; }
    void SetCurrentView(int32_t value, int32_t viewType) override {
        calls.push_back("SetCurrentView " + std::to_string(value) + " " + std::to_string(viewType));
    }
    void Focus() override { calls.push_back("Focus"); }
    int32_t proc = 0, file = 0, module = 0;
    bool fail = false;
    std::vector<std::string> calls;
};

// Keeps the window's visible state, caption and tooltip as plain fields and records the other
// calls that matter to the tests. Font changes, refreshes and the truncated mark are ignored.
class RecordingView final : public GraphavelView {
  public:
    bool IsVisible() const override { return visible; }
    void ShowModeless() override { visible = true; }
    void RestorePlacement() override { calls.push_back("RestorePlacement"); }
    void SavePlacement() override { calls.push_back("SavePlacement"); }
    void HideWindow() override { visible = false; }
    void SetCaption(const std::u16string& text) override { caption = text; }
    void Refresh() override {}
    void SetTruncatedVisible(bool) override {}
    void Beep() override { calls.push_back("Beep"); }
    // Counts up here and down in RestoreMousePointer, so 0 after a command means that each
    // hourglass was ended, on the error and cancel paths too.
    void ShowHourglass() override { ++hourglass; }
    void RestoreMousePointer() override { --hourglass; }
    void ApplyFonts(bool) override {}
    void ShowAbout() override { calls.push_back("About"); }
    void ShowHelp(const std::u16string&) override { calls.push_back("Help"); }
    void ShowPopup(bool) override { calls.push_back("Popup"); }
    void SetToolTip(const std::u16string& text) override { tip = text; }
    bool visible = false;
    int hourglass = 0;
    std::u16string caption, tip;
    std::vector<std::string> calls;
};

class GraphavelWindowTest : public ::testing::Test {
  protected:
    // About box and save filter are static in the window class and the options are shared as well,
    // so they would carry over from one test to the next. Marking the about box as shown keeps it
    // out of the recorded calls.
    GraphavelWindowTest() {
        GraphOptions::Current() = GraphOptions{};
        Win::AboutShown() = true;
        Win::SaveFilterIndex() = 0;
    }
    ~GraphavelWindowTest() override { GraphOptions::Current() = GraphOptions{}; }

    static void Analyze(const std::u16string& path) {
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(path, false, host), AnalysisStartResult::Completed);
    }
    static void AnalyzeCalls() { Analyze(Fixture("toolkit/graph/tests/fixtures/Calls/Calls.vbp")); }
    static int32_t Proc(std::u16string_view name) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name && !Procs()[p].IsDeclarations) return p;
        return 0;
    }
    static int32_t Module(std::u16string_view name) {
        for (int32_t m = 1; m <= LogModules().Count(); ++m)
            if (LogModules()[m].Name == name) return m;
        return 0;
    }
    // Gives the text of the selected entry. Selected is negative when nothing is chosen, and the
    // result is then empty.
    std::string Selected(GraphavelList list) const {
        const GraphavelListState& state = window.List(list);
        return state.Selected < 0 ? "" : ToUtf8(state.Items[size_t(state.Selected)].Text);
    }
    // KeyDown takes the code by reference and sets it to 0 when the key is used up. The result
    // thus tells whether the key would still reach the graph control: 0 for no, the same code for
    // yes.
    int16_t Key(int16_t code, int16_t shift) {
        window.KeyDown(code, shift);
        return code;
    }

    LinkGraph graph;
    RecordingView view;
    RecordingMain main;
    ScriptedPrompts prompts;
    // Built last, as it refers to the three objects above it.
    GraphavelWindow window{graph, view, main};
};

TEST_F(GraphavelWindowTest, OpeningFollowsTheMainWindowsView) {
    AnalyzeCalls();
    Win::AboutShown() = false;
    // On a procedure: its graph, both lists on it; the about box on the first opening only.
    main.proc = Proc(u"Q");
    main.file = Procs()[main.proc].FileNr;
    window.ShowGraphavel();
    EXPECT_TRUE(view.visible);
    // The about box comes before the window is placed. Both belong to the opening of a hidden
    // window.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"About", "RestorePlacement"}));
    EXPECT_EQ(window.TabCaptions().size(), 8u);
    // The projects item and its tab are missing for a single project, hence eight tabs and not
    // nine.
    EXPECT_FALSE(window.Item(u"mViewStyle(9)").Visible);
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::Procedures);
    EXPECT_EQ(window.SelectedTab(), 2);
    EXPECT_EQ(Selected(GraphavelList::File), "modCalls");
    EXPECT_EQ(Selected(GraphavelList::Proc), "Q");
    EXPECT_EQ(Selected(GraphavelList::Levels), "2 levels");
    EXPECT_EQ(ToUtf8(view.caption), "Graphavel - Procedure call tree");
    EXPECT_EQ(Graphavel::TagOf(*graph.SelectedNode()), main.proc);
    EXPECT_TRUE(window.Item(u"mViewStyle(2)").Checked);
    EXPECT_TRUE(window.Item(u"hbSave").Enabled);
    // The opening has ended every hourglass that it started.
    EXPECT_EQ(view.hourglass, 0);
    // Alt+9 on one project does nothing.
    Key('9', Win::kAlt);
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::Procedures);

    // On a declarations section: the file graph of its file; a visible window keeps its place.
    view.calls.clear();
    main.file = FileModule::FindFile(Fixture("toolkit/graph/tests/fixtures/Calls/modOne.bas"), true);
    // A file's first procedure is its declarations section. With that as the current item there is
    // no call graph to show, so the window falls back to the file's graph.
    main.proc = Files()[main.file].FirstProcNr;
    window.ShowGraphavel();
    // Empty because the window was already visible: its placement is not restored again, and the
    // about box has been shown.
    EXPECT_TRUE(view.calls.empty());
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::Files);
    EXPECT_EQ(Selected(GraphavelList::File), "modOne");
    EXPECT_FALSE(window.List(GraphavelList::Proc).Visible);

    // On nothing: the start-up file.
    main.proc = main.file = 0;
    // With no procedure and no file to go by, the window turns to the start-up file, here
    // modCalls.
    window.ShowGraphavel();
    EXPECT_EQ(Selected(GraphavelList::File), "modCalls");
    EXPECT_EQ(Graphavel::TagOf(*graph.SelectedNode()), window.Graphs().CurrentFile);
    prompts.ExpectPrompts({});
}

TEST_F(GraphavelWindowTest, AGroupOfThreeProjectsHasTheProjectsTab) {
    Analyze(Fixture("toolkit/graph/tests/fixtures/Three/Three.vbg"));
    window.ShowGraphavel();
    // A group gives the ninth tab, which makes Alt+9 and the ninth menu item work.
    ASSERT_EQ(window.TabCaptions().size(), 9u);
    EXPECT_TRUE(window.Item(u"mViewStyle(9)").Visible);
    EXPECT_EQ(ToUtf8(window.Item(u"mViewStyle(9)").Caption), "P&rojects\tAlt+9");
    Key('9', Win::kAlt);
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::Dazavazs);
    // In the project graph the number of levels can't be chosen, and there is no start-up node to
    // go to.
    EXPECT_FALSE(window.List(GraphavelList::Levels).Visible);
    EXPECT_FALSE(window.Item(u"mViewStartUp").Enabled);
    EXPECT_GT(graph.Nodes().Count(), 2u);
    // Browse in the projects graph goes nowhere.
    window.Command(u"mViewHypertext");
    // A project node has no view in the main window, so not even the Focus call is made.
    EXPECT_TRUE(main.calls.empty());
}

TEST_F(GraphavelWindowTest, AnIncompleteAnalysisOnlyTellsWhatToDo) {
    AnalyzeCalls();
    // Makes the finished analysis look unfinished. The phase is shared state, so it is put back to
    // 2 before the checks.
    AnalysisState().AnalysisPhase = 1;
    // Answers are queued before the command that asks, as the prompt is answered while the command
    // runs.
    prompts.Answer(MsgBoxResult::vbOK);
    window.ShowGraphavel();
    AnalysisState().AnalysisPhase = 2;
    EXPECT_FALSE(view.visible);
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan", u"Analyze a project and let the analysis to complete before starting Graphavel.",
        MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(GraphavelWindowTest, AFailingStepIsReportedOnceAndTheLaterStepsRun) {
    AnalyzeCalls();
    // Every question for the current procedure now throws error 91. The window must catch it,
    // report it in one message with number and text, and carry on with the remaining steps.
    main.fail = true;
    prompts.Answer(MsgBoxResult::vbOK);
    window.ShowGraphavel();
    // The start-up file's graph all the same.
    EXPECT_TRUE(view.visible);
    EXPECT_EQ(Selected(GraphavelList::File), "modCalls");
    // The whole list of prompts is compared, so a second message for the same failure would fail
    // the test.
    prompts.ExpectPrompts({Prompt::Message(
        u"Graphavel", u"Error #91 opening Graphavel: Object variable or With block variable not set",
        MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
}

TEST_F(GraphavelWindowTest, KeysAndReopening) {
    AnalyzeCalls();
    main.proc = Proc(u"Q");
    window.ShowGraphavel();
    // Ctrl+1..3 set the direction and never reach the control; Ctrl+4 does nothing.
    for (int d = 0; d < 3; ++d) {
        // The key codes are '1' to '3' and the directions 0 to 2. A result of 0 shows that the key
        // was used up.
        EXPECT_EQ(Key(int16_t('1' + d), Win::kCtrl), 0);
        EXPECT_EQ(GraphOptions::Current().LinkDirection, d);
        // The three menu items act as one choice: just the item of the current direction is
        // checked.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(
                window.Item(u"mOptionsDirection(" + std::u16string(1, char16_t(u'0' + i)) + u")").Checked,
                i == d);
    }
    // Comes back unchanged, as there is no fourth direction; the key is left for the control.
    EXPECT_EQ(Key('4', Win::kCtrl), '4');
    Key('4', Win::kShift);
    EXPECT_EQ(Selected(GraphavelList::Levels), "4 levels");
    EXPECT_EQ(window.Graphs().LevelCount, 4);
    // Ctrl+Tab steps through the tabs, not beyond the last nor before the first.
    Key('1', Win::kAlt);
    // Going back from the first tab changes nothing, but the key is used up all the same, as it is
    // at the last tab below.
    EXPECT_EQ(Key(Win::kKeyTab, Win::kCtrl | Win::kShift), 0);
    EXPECT_EQ(window.SelectedTab(), 1);
    Key(Win::kKeyTab, Win::kCtrl);
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::Procedures);
    Key('8', Win::kAlt);
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::FormShow);
    EXPECT_EQ(Key(Win::kKeyTab, Win::kCtrl), 0);
    EXPECT_EQ(window.SelectedTab(), 8);
    // Esc closes, clears and saves the placement; reopening starts at 2 levels, the hide items kept.
    window.Command(u"mOptionsHidePrivate");
    // Esc is handled in KeyPress and not in KeyDown, which the other keys go through.
    window.KeyPress(char16_t(Win::kKeyEscape));
    EXPECT_FALSE(view.visible);
    EXPECT_EQ(graph.Nodes().Count(), 0u);
    EXPECT_EQ(view.calls.back(), "SavePlacement");
    // Closing forgets the current procedure as well as the nodes. The next opening asks the main
    // window again.
    EXPECT_EQ(window.Graphs().CurrentProc, 0);
    window.ShowGraphavel();
    EXPECT_EQ(Selected(GraphavelList::Levels), "2 levels");
    EXPECT_TRUE(window.Item(u"mOptionsHidePrivate").Checked);
    EXPECT_FALSE(window.Item(u"mOptionsHideProperties").Checked);
}

TEST_F(GraphavelWindowTest, AModuleKindWithoutTheCurrentModuleTakesTheTopFormShowModule) {
    AnalyzeCalls();
    main.proc = Proc(u"Q");
    window.ShowGraphavel();
    // main.module is 0 here, so the module is the one that holds the current procedure Q.
    EXPECT_EQ(window.Graphs().CurrentLogModule, Module(u"modCalls"));
    window.Command(u"mViewStyle(8)");
    // modCalls isn't offered for the form graph, so the choice falls on the module that
    // FindTopFormShowModule finds.
    EXPECT_EQ(Selected(GraphavelList::LogModule), "frmMain");
    EXPECT_EQ(window.Graphs().CurrentLogModule, Module(u"frmMain"));
    EXPECT_TRUE(window.List(GraphavelList::LogModule).Visible);
    EXPECT_FALSE(window.List(GraphavelList::File).Visible);
    // Browse on a module node shows its main physical module.
    window.BrowseSelected();
    // Focus comes first, then the view. The second number is the view type: 2 here for a module, 3
    // for a procedure in the popup test.
    EXPECT_EQ(main.calls,
              (std::vector<std::string>{
                  "Focus",
                  "SetCurrentView " + std::to_string(LogModules()[Module(u"frmMain")].MainVBModule) + " 2"}));
    // Switch to file: the form's file graph.
    window.Command(u"mPopupFile");
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::Files);
    EXPECT_EQ(Selected(GraphavelList::File), "frmMain");
}

// A class that implements a type library's interface: hiding the binaries takes the interface,
// the current module, out of the list, and the last root entry is chosen and shown.
TEST_F(GraphavelWindowTest, AHiddenCurrentModuleGivesTheLastRootEntry) {
    Analyze(Fixture("toolkit/graph/tests/fixtures/Impl/Impl.vbp"));
    const int32_t part = Module(u"IPart"), base = Module(u"clsBase");
    // 0 means not found. Without this check a missing module could match a list entry or a current
    // module of 0.
    ASSERT_NE(part, 0);
    ASSERT_NE(base, 0);
    main.proc = Proc(u"Main");
    window.ShowGraphavel();
    window.Command(u"mViewStyle(3)");
    ASSERT_EQ(window.Graphs().CurrentKind, GraphKind::InheritsImplements);
    // A reference to the live list, not a copy: the loop after the hide command sees the new
    // entries through it.
    const GraphavelListState& list = window.List(GraphavelList::LogModule);
    int partEntry = -1;
    for (size_t i = 0; i < list.Items.size(); ++i)
        if (list.Items[i].Nr == part) partEntry = int(i);
    ASSERT_GE(partEntry, 0);
    EXPECT_TRUE(ToUtf8(list.Items[size_t(partEntry)].Text).ends_with(" (root)"));
    // Choosing the entry makes the interface the current module. Hiding the binaries then takes
    // away the very item on which the graph stands.
    window.ListClicked(GraphavelList::LogModule, partEntry);
    EXPECT_EQ(window.Graphs().CurrentLogModule, part);

    window.Command(u"mOptionsHideBinaries");
    for (const GraphRootEntry& entry : list.Items) EXPECT_NE(entry.Nr, part);
    // With the current module gone from the list, the selection, the current module and the graph
    // must all move together to clsBase.
    EXPECT_EQ(Selected(GraphavelList::LogModule), "clsBase (root)");
    EXPECT_EQ(window.Graphs().CurrentLogModule, base);
    EXPECT_GT(graph.Nodes().Count(), 1);
}

TEST_F(GraphavelWindowTest, BrowseAndThePopupItemStates) {
    AnalyzeCalls();
    main.proc = Proc(u"Q");
    window.ShowGraphavel();
    window.BrowseSelected();
    EXPECT_EQ(main.calls,
              (std::vector<std::string>{"Focus", "SetCurrentView " + std::to_string(Proc(u"Q")) + " 3"}));
    const LinkGraphNodePtr root = window.Graphs().RootNode;
    ASSERT_TRUE(root);
    struct Row {
        const char16_t* item;
        bool visible, enabled;
    };
    // Compares both flags of the items named in the rows. The label and the item's name go into
    // the failure text, since the same check runs for several nodes.
    auto check = [&](const std::vector<Row>& rows, const char* what) {
        for (const Row& row : rows) {
            EXPECT_EQ(window.Item(row.item).Visible, row.visible) << what << " " << ToUtf8(row.item);
            EXPECT_EQ(window.Item(row.item).Enabled, row.enabled) << what << " " << ToUtf8(row.item);
        }
    };
    // The centre and root: no Center, no Hide; Browse and Switch to its file.
    ASSERT_TRUE(window.PreparePopup(root));
    // An item that isn't offered is hidden and not greyed: Center and Hide are invisible for the
    // root yet still enabled.
    check({{u"mPopupCenter", false, true},
           {u"mPopupHypertext", true, true},
           {u"mPopupFile", true, true},
           {u"mPopupHide", false, true}},
          "root");
    EXPECT_EQ(ToUtf8(window.Item(u"mPopupFile").Caption), "Switch to modCalls");
    // Another node: Center and Hide.
    LinkGraphNodePtr other;
    // Without a break this keeps the last node that isn't the root; any such node will do.
    for (const auto& entry : graph.Nodes())
        if (entry.item != root) other = entry.item;
    ASSERT_TRUE(other);
    // The popup goes by the selected node, so the selection has to move along with the node that
    // is passed in.
    graph.SetSelectedNode(other);
    ASSERT_TRUE(window.PreparePopup(other));
    check({{u"mPopupCenter", true, true}, {u"mPopupHide", true, true}}, "other");
    window.ShowNodePopup(other, true);
    EXPECT_EQ(view.calls.back(), "Popup");
    // No selected node: no popup; Browse warns.
    graph.SetSelectedNode(nullptr);
    // The root is a valid node, but with nothing selected the popup is refused.
    EXPECT_FALSE(window.PreparePopup(root));
    prompts.Answer(MsgBoxResult::vbOK);
    window.BrowseSelected();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Select a node first.", MsgBoxIcon::vbExclamation,
                                           MsgBoxButtons::vbOKOnly)});
}

TEST_F(GraphavelWindowTest, AFileWithoutProceduresOpensAnEmptyProcedureGraph) {
    // A declarations-only module before a module with procedures: the procedure after the first
    // file's declarations section is the second file's.
    const std::string dir = testing::TestTempPath("empty-file");
    std::filesystem::create_directories(dir);
    // Binary mode keeps the line ends as given, and the temporary stream closes the file at once,
    // so the analysis finds it complete.
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
    };
    write("P.vbp",
          "Type=Exe\r\nModule=modA; modA.bas\r\nModule=modB; modB.bas\r\nStartup=\"Sub Main\"\r\n"
          "Name=\"P\"\r\n");
    write("modA.bas", "Attribute VB_Name = \"modA\"\r\nOption Explicit\r\nPublic Counter As Long\r\n");
    write("modB.bas",
          "Attribute VB_Name = \"modB\"\r\nOption Explicit\r\nPublic Sub Main()\r\n    Counter = 1\r\n"
          "End Sub\r\n");
    Analyze(FromUtf8(dir + "/P.vbp"));
    // main.proc stays 0, so the window opens on the file and the procedure has to be found from it
    // once the kind changes.
    main.file = FileModule::FindFile(FromUtf8(dir + "/modA.bas"), true);
    window.ShowGraphavel();
    ASSERT_EQ(Selected(GraphavelList::File), "modA");
    window.Command(u"mViewStyle(2)");
    EXPECT_EQ(window.Graphs().CurrentKind, GraphKind::Procedures);
    EXPECT_EQ(Selected(GraphavelList::File), "modA");
    // The procedure that follows modA's declarations section is Main in modB. Taking it would show
    // another file's graph under modA, so the list holds a single line of text instead and the
    // graph stays empty.
    ASSERT_EQ(window.List(GraphavelList::Proc).Items.size(), 1u);
    EXPECT_EQ(ToUtf8(window.List(GraphavelList::Proc).Items[0].Text), "No procedures in call tree");
    EXPECT_EQ(graph.Nodes().Count(), 0u);
    // There is no picture to save while the graph has no nodes.
    EXPECT_FALSE(window.Item(u"hbSave").Enabled);
    // The start-up node goes to Main.
    window.GoToStartUpNode();
    EXPECT_EQ(Selected(GraphavelList::Proc), "Main");
    EXPECT_EQ(Selected(GraphavelList::File), "modB");
}

// A PDF printer whose print dialog the user confirms, in colour or in grey.
class ConfirmedPdfPrinter final : public PdfPrinterSystem {
  public:
    using PdfPrinterSystem::PdfPrinterSystem;
    bool grayscale = false;

  protected:
    // Takes the place of showing the dialog, so no test waits for a user. For a print dialog the
    // grey mode is set on its printer before the dialog counts as accepted, as a user would set it
    // there. Other dialogs are simply accepted.
    int Exec(QDialog& dialog) override {
        if (auto* print = dynamic_cast<QPrintDialog*>(&dialog); print && grayscale)
            print->printer()->setColorMode(QPrinter::GrayScale);
        return QDialog::Accepted;
    }
};

// Returns what the program printed and drops the rest of the result, so a tool that fails is
// noticed through the output or the file it was to produce.
std::string Output(const std::vector<std::string>& args) {
    return testing::RunProgram(args).output;
}

// Reads the file byte for byte, white space and zero bytes included. A file that can't be opened
// gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Pairs of description and pattern, numbered from 1: a filter index of 3 is the bitmap and 4 the
// GIF. There are four, so 5 names none of them.
const std::u16string kSaveFilter =
    u"Windows Metafile (*.wmf)|*.wmf|Enhanced Metafile (*.emf)|*.emf|Bitmap (*.bmp)|*.bmp|GIF file "
    u"(*.gif)|*.gif";

TEST_F(GraphavelWindowTest, SaveWritesTheChosenTypeWithTheHeader) {
    testing_qt::App();
    AnalyzeCalls();
    main.proc = Proc(u"Q");
    window.ShowGraphavel();
    // "Bitmap (*.bmp)" and a name ending in .gif: a bitmap.
    const std::string gif = testing::TestTempPath("g.gif");
    // The filter and the name's ending disagree on purpose: the chosen filter decides the format,
    // and the name is kept as it is.
    prompts.AnswerFile(FromUtf8(gif), 3);
    window.Command(u"hbSave");
    // The format is recognised from the file's content, so the .gif ending doesn't mislead the
    // check.
    EXPECT_EQ(Output({"/usr/bin/python3", "-c",
                      "import sys; from PIL import Image; print(Image.open(sys.argv[1]).format)", gif}),
              "BMP\n");
    EXPECT_EQ(Win::SaveFilterIndex(), 3);
    // The next save after close and reopen offers the same type; the GIF's comment is the
    // drawing's description, the EMF's description the whole header.
    window.Close();
    window.ShowGraphavel();
    const std::string picture = testing::TestTempPath("h.gif");
    const std::string emf = testing::TestTempPath("h.emf");
    // The two answers are used up in this order by the two save commands below.
    prompts.AnswerFile(FromUtf8(picture), 4).AnswerFile(FromUtf8(emf), 2);
    window.Command(u"mGraphSaveAs");
    window.Command(u"mGraphSaveAs");
    const auto& requests = prompts.Requests();
    ASSERT_EQ(requests.size(), 3u);
    // The second dialog starts at 3, the bitmap chosen before the window was closed, because the
    // index is kept outside the window object.
    EXPECT_EQ(std::get<FileDialogRequest>(requests[1]).filterIndex, 3);
    EXPECT_NE(Output({"giftext", picture}).find("Codrovan - Proce"), std::string::npos);
    EXPECT_NE(Bytes(picture).find("Codrovan - Procedure call tree"), std::string::npos);
    std::string header;
    // The EMF description is stored as UTF-16 with the low byte first, so for these plain ASCII
    // characters each byte is followed by a zero.
    for (char c : std::string("Procedure call tree\r\nmodCalls.Q")) header += std::string{c, '\0'};
    EXPECT_NE(Bytes(emf).find(header), std::string::npos);
    // A filter outside the four writes nothing and says so.
    const std::string none = testing::TestTempPath("none.gif");
    prompts.AnswerFile(FromUtf8(none), 5).Answer(MsgBoxResult::vbOK);
    window.Command(u"mGraphSaveAs");
    EXPECT_FALSE(std::filesystem::exists(none));
    // The refused save has ended its hourglass too.
    EXPECT_EQ(view.hourglass, 0);
    prompts.ExpectPrompts({Prompt::Save(u"Save graph as picture", kSaveFilter),
                           Prompt::Save(u"Save graph as picture", kSaveFilter),
                           Prompt::Save(u"Save graph as picture", kSaveFilter),
                           Prompt::Save(u"Save graph as picture", kSaveFilter),
                           Prompt::Message(u"Codrovan", u"Cannot save graph to " + FromUtf8(none),
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(GraphavelWindowTest, PrintAndCopyTheGraph) {
    testing_qt::App();
    AnalyzeCalls();
    main.proc = Proc(u"Q");
    window.ShowGraphavel();
    QtCurrentPrinter current;
    // Puts a printer source in place for the length of the test; current is declared first so that
    // it outlives the hook.
    TestHost::Use<CurrentPrinterSource> hook(TestHost::Instance().currentPrinter_, current);
    {  // Confirmed, but no printer to print on; then cancelled.
        FakePrinterSystem printers;
        // Two answers for two commands: the first print is confirmed and finds no printer, the
        // second is cancelled.
        printers.AnswerConfirm().AnswerCancel();
        prompts.Answer(MsgBoxResult::vbOK);
        window.Command(u"mGraphPrint");
        EXPECT_EQ(view.hourglass, 0);
        window.Command(u"hbPrint");
        EXPECT_EQ(view.hourglass, 0);
        // One message for two attempts: a cancelled dialog ends without a word.
        prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"No printer available.",
                                               MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    }
    {  // The test printer: the header and every node text, no footer.
        const std::string pdf = testing::TestTempPath("graph.pdf");
        ConfirmedPdfPrinter printers(QString::fromStdString(pdf));
        ScopedPrinterSystem installed(printers);
        window.Command(u"mGraphPrint");
        const std::string text = Output({"pdftotext", pdf, "-"});
        EXPECT_NE(text.find("Procedure call tree"), std::string::npos) << text;
        EXPECT_NE(text.find("modCalls.Q"), std::string::npos) << text;
        ASSERT_GT(graph.Nodes().Count(), 1u);
        for (const auto& entry : graph.Nodes()) {
            std::u16string line = entry.item->Text();
            // Looks for the first line of a node alone, since the lines of one box needn't come
            // out together in the extracted text. For a node of one line find gives npos and the
            // whole text is kept.
            line = line.substr(0, line.find(u"\r\n"));
            EXPECT_NE(text.find(ToUtf8(line)), std::string::npos) << ToUtf8(line) << "\n" << text;
        }
        const std::string footer = ToUtf8(window.Footer());
        ASSERT_FALSE(footer.empty());
        // The footer's first word is enough to show that it was printed, and it is less likely to
        // be broken up than the whole line.
        EXPECT_EQ(text.find(footer.substr(0, footer.find(' '))), std::string::npos) << text;
    }
    for (bool grayscale : {false, true}) {
        // The page as pdftoppm renders it: coloured boxes, or on a grey printer outlines and
        // text in black only.
        SCOPED_TRACE(grayscale);
        const std::string pdf = testing::TestTempPath(grayscale ? "grey.pdf" : "colour.pdf");
        ConfirmedPdfPrinter printers(QString::fromStdString(pdf));
        printers.grayscale = grayscale;
        ScopedPrinterSystem installed(printers);
        window.Command(u"mGraphPrint");
        // With -singlefile no page number is added, so the picture's name is the prefix plus
        // ".png". The 50 dots per inch keep the pixel loop short.
        Output({"pdftoppm", "-r", "50", "-png", "-singlefile", pdf, pdf});
        const QImage page(QString::fromStdString(pdf + ".png"));
        ASSERT_FALSE(page.isNull());
        int coloured = 0, dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor c = page.pixelColor(x, y);
                // A pixel is coloured when its three channels differ. Grey edges from smoothing
                // have equal channels, so they don't count as colour.
                coloured += c.red() != c.green() || c.green() != c.blue();
                dark += c.red() < 128 && c.green() < 128 && c.blue() < 128;
            }
        EXPECT_EQ(coloured > 0, !grayscale) << coloured;
        // Guards the grey case: an empty page would also have no coloured pixels.
        EXPECT_GT(dark, 0);
    }
    DesktopClipboard desktop;
    ScopedClipboard useDesktop(desktop);
    window.Command(u"mGraphCopy");
    bool metafile = false;
    for (const ClipboardItem& item : TheHost().TheClipboard().Items())
        metafile |= item.mimeType == "image/x-wmf";
    EXPECT_TRUE(metafile);
    // Empty although a message was expected further up: ExpectPrompts clears what it has checked,
    // so this covers the prints to PDF and the copy.
    prompts.ExpectPrompts({});
}

}  // namespace
}  // namespace codrovan
