// The file and procedure info panels offscreen over a real analysis: rebuilds, the call-tree tabs
// and their events, copying the focused list, popups and the keys of the identifier tabs.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/InternalFault.h"
#include "platform/Utf.h"
#include "tables/ReferencesOpener.h"
#include "tables/Tables.h"
#include "tables/tests/ScopedReferencesOpener.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/trees/ui/FileProcInfo.h"
#include "windows/trees/ui/ModuleInfo.h"
#include "windows/trees/ui/ctlCallTree.h"

namespace codrovan {
namespace {

// Shared by the trees of both directions, so it keeps the order of calls across them; SetUp
// empties it before each test.
std::vector<std::string> treeCalls;

// Stands in for a real call tree and only logs: style 1, direction 0 and root 7 give the line "1/0
// root 7".
struct RecordingTree final : CallTreeSlot {
    RecordingTree(int style, int direction) : style_(style), direction_(direction) {}
    void SetRoot(int32_t root) override {
        treeCalls.push_back(std::to_string(style_) + "/" + std::to_string(direction_) + " root " +
                            std::to_string(root));
    }
    int style_, direction_;
};

// Runs a real analysis before each test and leaves one procedure of it in bump. The maker and the
// analysis state are global, so TearDown has to reset them.
class FileProcInfoTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is constructed.
        testing_qt::App();
        treeCalls.clear();
        // Must be in place before a test constructs a panel, whose constructor throws
        // InternalFault without a maker.
        CallTreeMaker() = [](int style, int direction) { return new RecordingTree(style, direction); };
        UnattendedAnalysisHost analysisHost;
        ASSERT_EQ(
            Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                              "/windows/trees/tests/fixtures/ModuleInfoVB6/ModuleInfo.vbp"),
                                     false, analysisHost),
            AnalysisStartResult::Completed);
        // There is no break, so the last procedure named Bump would win; with none, bump stays 0
        // and the assertion below ends the set-up.
        for (int32_t nr = 1; nr <= Procs().Count(); ++nr)
            if (Procs()[nr].Name == u"Bump") bump = nr;
        ASSERT_GT(bump, 0);
    }
    // Tests change this state themselves: one sets AnalysisPhase to 1, others replace or clear the
    // maker.
    void TearDown() override {
        CallTreeMaker() = nullptr;
        AnalysisState() = AnalysisStateRecord();
    }

    ScriptedPrompts prompts;
    FreshAnalysis analysis;
    int32_t bump = 0;
};

TEST_F(FileProcInfoTest, ProcedurePanelRebuildsTreesKeysAndPopups) {
    ctlProcInfo panel;
    panel.resize(700, 300);
    panel.show();
    std::vector<int32_t> procs, locals;
    panel.OnShowProc = [&](int32_t nr) { procs.push_back(nr); };
    panel.OnShowLocalIdent = [&](int32_t nr) { locals.push_back(nr); };
    panel.ProcNr(bump);
    const int builds = panel.BuildCount();
    // The number already shown causes no rebuild, while going to 0 and back below costs one build
    // for each change.
    panel.ProcNr(bump);
    EXPECT_EQ(panel.BuildCount(), builds);
    panel.ProcNr(0);
    panel.ProcNr(bump);
    EXPECT_EQ(panel.BuildCount(), builds + 2);

    // The trees get no root until this jump: the ProcNr calls above left nothing in treeCalls.
    // From here on each change of procedure, including to 0, reaches both trees at once, direction
    // 1 before direction 0, which makes three pairs of lines.
    panel.JumpCallTrees();
    panel.ProcNr(0);
    panel.ProcNr(bump);
    const std::string b = std::to_string(bump);
    EXPECT_EQ(treeCalls, (std::vector<std::string>{"1/1 root " + b, "1/0 root " + b, "1/1 root 0",
                                                   "1/0 root 0", "1/1 root " + b, "1/0 root " + b}));
    // A double click in a tree comes out through the panel's own OnShowProc.
    panel.Tree(1)->DblClick(bump);
    EXPECT_EQ(procs, std::vector<int32_t>{bump});

    panel.SelectTab(1);
    QTreeView* list = panel.List();
    ASSERT_EQ(list->model()->rowCount(), 2);
    // The context-menu key without a selected row opens 300 twips into the list.
    list->setFocus();
    // The key opens the menu and waits for it: close it as soon as it is open.
    QTimer::singleShot(50, &panel, [&] { panel.Popup()->close(); });
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(panel.LastPopupPoint(),
              list->pos() + QPoint(VISUALFX::TwipsToPixelsX(300), VISUALFX::TwipsToPixelsY(300)));

    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(locals.size(), 1u);
    // In phase 1 the key still reaches the references opener, while the popup has mPopupXref
    // disabled and mPopupDeclaration as its default action.
    AnalysisState().AnalysisPhase = 1;
    // Declared before opener, so that it outlives the lambda that holds a reference to it.
    std::vector<std::pair<int32_t, int32_t>> asked;
    XRefModule::ScopedReferencesOpener opener(
        [&](int32_t nr, int32_t kind) { asked.emplace_back(nr, kind); });
    QTest::keyClick(list, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].second, 2);
    ASSERT_TRUE(panel.ShowPopup(QPoint(10, 10), false));
    EXPECT_FALSE(panel.Popup()->findChild<QAction*>(QStringLiteral("mPopupXref"))->isEnabled());
    EXPECT_EQ(panel.Popup()->defaultAction(),
              panel.Popup()->findChild<QAction*>(QStringLiteral("mPopupDeclaration")));
    panel.Popup()->close();

    // The copy takes the focused list, and a widget has keyboard focus only in an active window,
    // so the activation has to be waited for.
    panel.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    list->setFocus();
    ASSERT_TRUE(panel.CopyToClipboardEnabled());
    panel.CopyToClipboard();
    const std::string text = QApplication::clipboard()->text().toStdString();
    // The + 2 keeps the line end in the compared header. Without any line end, npos + 2 wraps to 1
    // and the one-character text fails the comparison.
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2), "Variable/Parameter\tDead\tIn/Out\tDeclaration\r\n");
    // The header has no x, so a match can only come from a row.
    EXPECT_NE(text.find("x\t"), std::string::npos);
}

TEST_F(FileProcInfoTest, FilePanelTreesEventsAndEmptyList) {
    ctlFileInfo panel;
    panel.resize(700, 300);
    panel.show();
    std::vector<int32_t> files;
    panel.OnShowFile = [&](int32_t nr) { files.push_back(nr); };
    // No file is set yet, so the list has no row to open a menu on and the call returns false.
    EXPECT_FALSE(panel.ShowPopup(QPoint(10, 10), false));
    const int16_t file = static_cast<int16_t>(Procs()[bump].FileNr);
    panel.FileNr(file);
    EXPECT_GT(panel.List()->model()->rowCount(), 3);
    // File trees are made with style 0, procedure trees with style 1; here too setting the number
    // alone logged nothing before the jump.
    panel.JumpUseTrees();
    EXPECT_EQ(treeCalls, (std::vector<std::string>{"0/1 root " + std::to_string(file),
                                                   "0/0 root " + std::to_string(file)}));
    panel.Tree(0)->DblClick(file);
    EXPECT_EQ(files, std::vector<int32_t>{file});
}

TEST_F(FileProcInfoTest, ProblemPanelMakersCreateTheRealPanels) {
    InstallInfoPanels();
    // The makers return plain pointers, which the test owns and deletes.
    std::unique_ptr<FileInfoPanel> file(InfoPanelMakers().File());
    std::unique_ptr<ModuleInfoPanel> module(InfoPanelMakers().Module());
    std::unique_ptr<ProcInfoPanel> proc(InfoPanelMakers().Proc());
    EXPECT_NE(dynamic_cast<ctlFileInfo*>(file.get()), nullptr);
    EXPECT_NE(dynamic_cast<ctlModuleInfo*>(module.get()), nullptr);
    EXPECT_NE(dynamic_cast<ctlProcInfo*>(proc.get()), nullptr);
    // TearDown does not reset these makers, so the test does it itself.
    InfoPanelMakers() = {};
}

// The program's trees are the call-tree control, rooted on the procedure.
TEST_F(FileProcInfoTest, ThePanelsTreesAreTheCallTreeControl) {
    // Replaces the recording maker from SetUp, and so must come before the panel is constructed.
    InstallCallTrees();
    ctlProcInfo panel;
    panel.resize(700, 300);
    panel.show();
    panel.ProcNr(bump);
    panel.JumpCallTrees();
    for (int direction : {0, 1}) {
        // The control sits somewhere below the slot widget, so it is searched for among its
        // children; a recording tree would give null here.
        auto* control = panel.Tree(direction)->findChild<ctlCallTree*>();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Root(), bump);
        EXPECT_EQ(control->Logic().Direction(), static_cast<CallTreeDirection>(direction));
        EXPECT_GT(control->model()->rowCount(), 0);
    }
}

// A panel whose program installed no maker of its trees is assembled wrongly: the program's own
// fault, not a panel with quietly made trees.
TEST_F(FileProcInfoTest, APanelWithoutATreeMakerIsAnInternalFault) {
    // SetUp has installed a maker, which must go first for the constructors to throw.
    CallTreeMaker() = nullptr;
    EXPECT_THROW(ctlProcInfo panel, InternalFault);
    EXPECT_THROW(ctlFileInfo panel, InternalFault);
}

}  // namespace
}  // namespace codrovan
