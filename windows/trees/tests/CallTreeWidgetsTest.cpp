// The call-tree control and window as widgets, offscreen, after real analyses: a right click
// selects before the popup opens; a drop of a project number through the widget adds the
// reference; the window's tree, its keys and its placement; grabs to PNG of both.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTreeView>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/CoordSave.h"
#include "windows/trees/ui/CallTree.h"
#include "windows/trees/ui/TreeItemModel.h"
#include "windows/trees/ui/ctlCallTree.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;

std::u16string Fixture(const std::string& rel) {
    // CODROVAN_FIXTURES is a string the build defines, and rel is a path below its calltrees
    // folder, so "Calls/Calls.vbp" becomes ".../calltrees/Calls/Calls.vbp".
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/calltrees/" + rel);
}

// Numbers in both tables start at 1, which leaves 0 free to mean that nothing matched. With
// several matches the lowest number wins.
int32_t ProcNr(std::u16string_view fileTail, std::u16string_view name) {
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Files()[Procs()[p].FileNr].Path.ends_with(fileTail) && Procs()[p].Name == name) return p;
    return 0;
}

// Sends a press and a release straight to the viewport, synchronously, so their effects can be
// checked right after the call. The row must already be laid out, as the point comes from its
// rectangle on screen.
void Click(QTreeView& view, const QModelIndex& at, Qt::MouseButton button) {
    // visualRect is in viewport coordinates, which is why the viewport and not the view gets the
    // events.
    const QPointF point = view.visualRect(at).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The last but one argument is the set of buttons held after the event: the pressed one on
        // the press, none on the release.
        QMouseEvent event(type, point, view.viewport()->mapToGlobal(point), button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, {});
        QApplication::sendEvent(view.viewport(), &event);
    }
}

// Finds a menu entry by its object name, so a changed caption or mnemonic does not matter. The
// result is nullptr when no entry has that name.
QAction* Action(QMenu& menu, const char* name) {
    for (QAction* action : menu.actions())
        if (action->objectName() == QLatin1String(name)) return action;
    return nullptr;
}

class CallTreeWidgetsTest : public ::testing::Test {
  protected:
    // Qt needs the application object before the first widget is constructed.
    void SetUp() override { testing_qt::App(); }
    void Analyze(const std::u16string& input) {
        UnattendedAnalysisHost host;
        // ASSERT_EQ compiles only in a function returning void, and a failure leaves just this
        // helper, not the test that called it.
        ASSERT_EQ(Analysis1::StartAnalysis(input, false, host), AnalysisStartResult::Completed);
    }
    // Members are built in this order and destroyed in reverse, so the prompts outlive the
    // analysis.
    ScriptedPrompts prompts;
    FreshAnalysis analysis;
};

TEST_F(CallTreeWidgetsTest, ControlSelectsOnTheRightButtonAndShowsItsPopup) {
    Analyze(Fixture("Calls/Calls.vbp"));
    ctlCallTree control;
    control.resize(320, 240);
    control.show();
    // No style is set, so the control keeps its starting style, procedure calls, and the number is
    // a procedure's. Writing Root builds the tree.
    control.Root(ProcNr(u"Recur.bas", u"Main"));
    QApplication::processEvents();
    const KeyedTree& tree = control.Logic().Tree();
    const NodeId root = control.Logic().FirstNode();
    NodeId pingA = KeyedTree::kNoNode;
    for (int32_t row = 0; row < tree.ChildCount(root); ++row)
        if (tree.Text(tree.Child(root, row)) == u"PingA") pingA = tree.Child(root, row);
    ASSERT_NE(pingA, KeyedTree::kNoNode);
    // Nothing is selected by code beforehand, so the selection checked next can only come from the
    // right button.
    Click(control, control.IndexOf(pingA), Qt::RightButton);
    EXPECT_EQ(control.GetSelectedNode(), pingA);
    QMenu* popup = control.PopupMenu();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_TRUE(Action(*popup, "mBrowse")->isVisible());
    EXPECT_TRUE(Action(*popup, "mExpand")->isVisible());
    EXPECT_TRUE(Action(*popup, "mPopupCopy")->isEnabled());
    // "&Expand" opens the node, and the next level arrives.
    Action(*popup, "mExpand")->trigger();
    popup->hide();
    EXPECT_TRUE(control.isExpanded(control.IndexOf(pingA)));
    // PingA's children are now visible, so the first of them must already hold its own child: the
    // tree keeps one level loaded below what shows.
    EXPECT_EQ(tree.ChildCount(tree.Child(pingA, 0)), 1);
    ASSERT_TRUE(control.grab().save(QString::fromStdString(testing::TestTempPath("ctlCallTree.png"))));
}

TEST_F(CallTreeWidgetsTest, ControlTakesADroppedProjectNumber) {
    Analyze(Fixture("Shop/Shop.vbg"));
    ctlCallTree control;
    control.resize(320, 240);
    control.Style(CallTreeStyle::DazavazReferences);
    // Setting the style only stores it; the project tree appears with this call.
    control.Build();
    control.AllowUserChanges(true);
    EXPECT_TRUE(control.dragEnabled());
    control.show();
    QApplication::processEvents();
    int changes = 0;
    QObject::connect(&control, &ctlCallTree::UserChanged, [&changes] { ++changes; });
    const KeyedTree& tree = control.Logic().Tree();
    // Top-level rows count from 0, so row 2 is the third project, number 3 in the reference check
    // below.
    const NodeId stock = tree.Child(KeyedTree::kNoNode, 2);
    const QPoint onStock = control.visualRect(control.IndexOf(stock)).center();
    EXPECT_EQ(control.FindDropTarget(QStringLiteral("7"), onStock), KeyedTree::kNoNode);
    // A project cannot refer to itself, so 3 is refused on project 3, while 2 is accepted on the
    // same point.
    EXPECT_EQ(control.FindDropTarget(QStringLiteral("3"), onStock), KeyedTree::kNoNode);
    EXPECT_EQ(control.FindDropTarget(QStringLiteral("2"), onStock), stock);
    EXPECT_TRUE(control.DropData(QStringLiteral("2"), onStock));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(ProjModule::ReferencesDazavaz(3, 2));
    // Project 3 refers to project 2 by now, so the same drop is refused and no second event is
    // raised.
    EXPECT_FALSE(control.DropData(QStringLiteral("2"), onStock));
    EXPECT_EQ(changes, 1);
}

TEST_F(CallTreeWidgetsTest, WindowShowsTheTreeAndKeepsItsPlacement) {
    Analyze(Fixture("Calls/Calls.vbp"));
    CallTree window;
    int shown = 0;
    QObject::connect(&window, &CallTree::ShowProc, [&shown](int32_t) { ++shown; });
    // The second argument selects PingA, which is what Ctrl+B browses further down without a click
    // before it.
    window.Build(1, ProcNr(u"Recur.bas", u"PingA"));
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Procedure call tree"));
    EXPECT_EQ(window.Style()->currentData().toInt(), 1);
    // The tree lies below the combo row and within the window.
    EXPECT_GT(window.Tree()->y(), window.Style()->y() + window.Style()->height() - 1);
    EXPECT_LE(window.Tree()->geometry().right(), window.width());
    // Ctrl+B browses the selected procedure.
    QKeyEvent ctrlB(QEvent::KeyPress, Qt::Key_B, Qt::ControlModifier);
    // This event carries no text, so the key has to be recognised from its code and modifier.
    QApplication::sendEvent(window.Tree(), &ctrlB);
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(window.grab().save(QString::fromStdString(testing::TestTempPath("CallTree.png"))));
    // Esc closes the window and saves its placement.
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.Tree(), &esc);
    QApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    // -99999 is the fallback for a value that was not stored, so any other result shows that
    // closing wrote the left edge.
    EXPECT_NE(CoordSave::ReadPlacementValue(u"CallTree.Left", -99999), -99999);
}

}  // namespace
}  // namespace codrovan
