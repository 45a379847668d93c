/*
 * Drives the window that shows project references as two trees, one for each direction, over four
 * projects entered in the global project table. Most tests call Prepare, which fills the window
 * without blocking, and then click nodes and buttons directly. View and the project list run modal
 * loops, so what happens inside them is queued through WhenShown beforehand. Changes made with the
 * buttons are checked in the project table and, where the trees are rebuilt, in both of them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <memory>

#include "devices/formats/tests/TextReportFile.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/ui/ListSelect.h"
#include "windows/trees/ui/ProjDeps.h"
#include "windows/trees/ui/ctlCallTree.h"

namespace codrovan {
namespace {

// Finds a control by its object name. gtest's ASSERT macros cannot be used in a function that
// returns a value, so a missing control is only reported here. Callers use the pointer at once and
// must pass a name that exists.
template <class T>
T* Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Runs the action once the next modal loop runs.
void WhenShown(std::function<void()> action) {
    // Queue this before the call that blocks. The action is copied into the timer's lambda and so
    // outlives this function, but whatever it captures by reference must live until the loop has
    // run it.
    QTimer::singleShot(0, [action] { action(); });
}

// The first node with the text below a top-level node of that text ("" for the top node); -1
// when none.
KeyedTree::NodeId FindNode(const ctlCallTree& tree, std::u16string_view project,
                           std::u16string_view child = {}) {
    const KeyedTree& nodes = tree.Logic().Tree();
    for (int32_t row = 0; row < nodes.ChildCount(KeyedTree::kNoNode); ++row) {
        const KeyedTree::NodeId top = nodes.Child(KeyedTree::kNoNode, row);
        if (nodes.Text(top) != project) continue;
        if (child.empty()) return top;
        // Only direct children are searched. The project narrows the search because one name can
        // stand in several places: Reports is a top-level node and also a child of Billing.
        for (int32_t c = 0; c < nodes.ChildCount(top); ++c)
            if (nodes.Text(nodes.Child(top, c)) == child) return nodes.Child(top, c);
    }
    return KeyedTree::kNoNode;
}

// The buttons are updated on NodeClick, so the signal is raised by hand. The selection comes
// first, so that a handler reading it finds the new node.
void Click(ctlCallTree& tree, KeyedTree::NodeId node) {
    tree.SelectNode(node);
    emit tree.NodeClick();
}

// Three classic projects and one VB.NET project, with Billing referring to Reports as the only
// dependency. The kinds differ on purpose for the lists of candidates: the executable Billing is
// offered to no one.
class ProjDepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        billing = AddProj(u"Billing", VBVersionCode::VB6, DazavazType::WindowsExe);
        reports = AddProj(u"Reports", VBVersionCode::VB6, DazavazType::ActiveXDll);
        charts = AddProj(u"Charts", VBVersionCode::VB6, DazavazType::ActiveXControl);
        core = AddProj(u"Core", VBVersionCode::VB2010, DazavazType::ClassLibrary);
        ProjModule::AddDazavazReference(billing, reports);
    }
    static int32_t AddProj(const char16_t* name, VBVersionCode version, DazavazType type) {
        int32_t nr = Projs().Append();
        Projs()[nr].Name = name;
        Projs()[nr].VBVersion = version;
        Projs()[nr].Type = type;
        return nr;
    }
    // Positions in the project table as given by Append. References between projects are set and
    // checked by these numbers.
    int32_t billing = 0, reports = 0, charts = 0, core = 0;
    ScriptedPrompts prompts;
};

TEST_F(ProjDepsTest, EditableModeShowsTheTreesAndNotes) {
    ProjDeps window;
    window.Prepare(2, true);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Dependencies view"));
    EXPECT_EQ(Child<QLabel>(window, "Label1")->text(), QStringLiteral("Referred by"));
    EXPECT_TRUE(Child<QLabel>(window, "lblRefersTo")->font().bold());
    // The window is not shown yet, so isVisible would be false for every control. isVisibleTo
    // tells whether the control would appear along with the window.
    EXPECT_FALSE(Child<QPushButton>(window, "bReport")->isVisibleTo(&window));
    EXPECT_TRUE(Child<QPushButton>(window, "bAdd")->isVisibleTo(&window));
    // No node has been clicked yet, so there is nothing to add to or remove.
    EXPECT_FALSE(Child<QPushButton>(window, "bAdd")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(window, "bRemove")->isEnabled());
    EXPECT_TRUE(Child<QLabel>(window, "lblAllowModify")->isVisibleTo(&window));
    EXPECT_FALSE(Child<QLabel>(window, "lblNoModify")->isVisibleTo(&window));
    EXPECT_EQ(Child<QPushButton>(window, "bOK")->text(), QStringLiteral("Close"));
    EXPECT_EQ(window.TreeForward()->Style(), CallTreeStyle::DazavazReferences);
    EXPECT_EQ(window.TreeBackward()->Direction(), CallTreeDirection::Backward);
    // One top-level node for each project, including those without any dependency.
    EXPECT_EQ(window.TreeForward()->Logic().Tree().ChildCount(KeyedTree::kNoNode), 4);

    // A dependency node enables Remove; a project node only Add.
    Click(*window.TreeForward(), FindNode(*window.TreeForward(), u"Billing", u"Reports"));
    EXPECT_TRUE(Child<QPushButton>(window, "bAdd")->isEnabled());
    EXPECT_TRUE(Child<QPushButton>(window, "bRemove")->isEnabled());
    Click(*window.TreeForward(), FindNode(*window.TreeForward(), u"Charts"));
    EXPECT_FALSE(Child<QPushButton>(window, "bRemove")->isEnabled());

    window.show();
    ASSERT_TRUE(window.grab().save(QString::fromStdString(testing::TestTempPath("filesel-ProjDeps.png"))));
}

TEST_F(ProjDepsTest, AddWithoutSelectionAsksForAProject) {
    ProjDeps window;
    window.Prepare(2, true);
    // The answer has to be ready before the click, since the message comes up while click() is
    // still running.
    prompts.Answer(MsgBoxResult::vbOK);
    // Add is disabled until a node is clicked, and click() does nothing on a disabled button.
    // Enabling it by hand is the way to reach the case without a selection.
    Child<QPushButton>(window, "bAdd")->setEnabled(true);
    Child<QPushButton>(window, "bAdd")->click();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Select a project for which to add a dependency.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(ProjDepsTest, AddOnADependencyNodeAddsToItsParentProject) {
    ProjDeps window;
    window.Prepare(2, true);
    Click(*window.TreeForward(), FindNode(*window.TreeForward(), u"Billing", u"Reports"));
    QStringList offered;
    WhenShown([&] {
        auto* select = qobject_cast<ListSelect*>(QApplication::activeModalWidget());
        // Leaves only the lambda; the test itself continues after the modal loop.
        ASSERT_NE(select, nullptr);
        // The clicked node is Reports, but the title names Billing, the project above it, which is
        // the one that gets the dependency.
        EXPECT_EQ(select->windowTitle(), QStringLiteral("Billing: Add dependency"));
        for (int i = 0; i < select->List()->count(); ++i) offered << select->List()->item(i)->text();
        select->List()->setCurrentRow(0);
        ASSERT_TRUE(
            select->grab().save(QString::fromStdString(testing::TestTempPath("filesel-ListSelect.png"))));
        select->findChild<QPushButton*>(QStringLiteral("bOK"))->click();
    });
    Child<QPushButton>(window, "bAdd")->click();
    // The classic project is offered the exposing classic project only, never the VB.NET one.
    EXPECT_EQ(offered, QStringList{QStringLiteral("Charts")});
    EXPECT_TRUE(ProjModule::ReferencesDazavaz(billing, charts));
    // The clicked project must not have received the dependency in place of its parent.
    EXPECT_FALSE(ProjModule::ReferencesDazavaz(reports, charts));
    // Both trees are rebuilt.
    EXPECT_GE(FindNode(*window.TreeForward(), u"Billing", u"Charts"), 0);
    // The new reference shows up mirrored: Charts below Billing in the forward tree, Billing below
    // Charts in the backward one. FindNode gives -1 when the node is missing.
    EXPECT_GE(FindNode(*window.TreeBackward(), u"Charts", u"Billing"), 0);
    EXPECT_TRUE(window.TreeForward()->hasFocus() || !window.isVisible());
}

TEST_F(ProjDepsTest, AddCancelledChangesNothing) {
    ProjDeps window;
    window.Prepare(2, true);
    Click(*window.TreeForward(), FindNode(*window.TreeForward(), u"Core"));
    QStringList offered;
    WhenShown([&] {
        auto* select = qobject_cast<ListSelect*>(QApplication::activeModalWidget());
        ASSERT_NE(select, nullptr);
        for (int i = 0; i < select->List()->count(); ++i) offered << select->List()->item(i)->text();
        select->reject();
    });
    Child<QPushButton>(window, "bAdd")->click();
    // A VB.NET project is offered the classic projects whose kind exposes code, sorted.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Charts"), QStringLiteral("Reports")}));
    EXPECT_TRUE(Projs()[core].ReferencedProjNrs.empty());
}

TEST_F(ProjDepsTest, NoMoreProjectsToAdd) {
    // Billing now refers to Reports and Charts, and Core is VB.NET, so no candidate is left and a
    // message appears in place of the list.
    ProjModule::AddDazavazReference(billing, charts);
    ProjDeps window;
    window.Prepare(2, true);
    Click(*window.TreeForward(), FindNode(*window.TreeForward(), u"Billing"));
    prompts.Answer(MsgBoxResult::vbOK);
    Child<QPushButton>(window, "bAdd")->click();
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"Add: There are no more projects that Billing might refer to.",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
}

TEST_F(ProjDepsTest, RemoveADependencyButNotAProject) {
    ProjDeps window;
    window.Prepare(2, true);
    auto* remove = Child<QPushButton>(window, "bRemove");
    // A project node: only a beep.
    window.TreeForward()->SelectNode(FindNode(*window.TreeForward(), u"Billing"));
    // Clicking a project node would leave Remove disabled, so the node is only selected and the
    // button enabled by hand to reach this case.
    remove->setEnabled(true);
    remove->click();
    EXPECT_TRUE(ProjModule::ReferencesDazavaz(billing, reports));

    Click(*window.TreeForward(), FindNode(*window.TreeForward(), u"Billing", u"Reports"));
    remove->click();
    EXPECT_FALSE(ProjModule::ReferencesDazavaz(billing, reports));
    // Both buttons are off again, as after Prepare, until another node is clicked.
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(window, "bAdd")->isEnabled());
    EXPECT_LT(FindNode(*window.TreeForward(), u"Billing", u"Reports"), 0);
    EXPECT_EQ(FindNode(*window.TreeBackward(), u"Reports", u"Billing"), -1);
}

TEST_F(ProjDepsTest, ViewOnlyReportWithCtrlR) {
    TextReportFile file;
    ProjDeps window;
    // Proves that the queued action ran. Otherwise the checks inside it could be skipped without
    // notice.
    bool shown = false;
    WhenShown([&] {
        shown = true;
        EXPECT_TRUE(Child<QPushButton>(window, "bReport")->isVisible());
        EXPECT_FALSE(Child<QPushButton>(window, "bAdd")->isVisible());
        EXPECT_FALSE(Child<QLabel>(window, "lblRefersTo")->font().bold());
        EXPECT_TRUE(Child<QLabel>(window, "lblNoModify")->isVisible());
        ASSERT_TRUE(
            window.grab().save(QString::fromStdString(testing::TestTempPath("filesel-ProjDeps-view.png"))));
        // With Ctrl held, R carries the control character 0x12 as its text, R being letter 18.
        // sendEvent delivers the key straight to the window, whichever control has the focus.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_R, Qt::ControlModifier, QStringLiteral("\x12"));
        QApplication::sendEvent(&window, &press);
    });
    // Returns only once the window is closed. Nothing but Ctrl+R does that here, so the key both
    // writes the report and ends the view.
    window.View(3, false);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(window.isVisible());
    const std::u16string report = file.Text();
    EXPECT_NE(report.find(u"\nDependencies\n"), std::u16string::npos);
    // No project refers to Billing, so its name stands without an arrow line in this section.
    // Reports follows with "<- Billing", and the forward section shows the same reference as "->
    // Reports" below Billing.
    EXPECT_NE(report.find(u"\nREFERRED BY\n~~~~~~~~~~~\n\nBilling\n"), std::u16string::npos);
    EXPECT_NE(report.find(u"\nReports\n<- Billing\n"), std::u16string::npos);
    EXPECT_NE(report.find(u"\nREFERS TO\n~~~~~~~~~\n\nBilling\n-> Reports\n"), std::u16string::npos);
    EXPECT_NE(report.find(u"\n\nDependencies listed as defined in project(s). Actual calls may not exist."),
              std::u16string::npos);
}

TEST_F(ProjDepsTest, ReportButtonInViewOnlyMode) {
    TextReportFile file;
    ProjDeps window;
    // The button also has to end the view, or the call below would not return.
    WhenShown([&] { Child<QPushButton>(window, "bReport")->click(); });
    window.View(2, false);
    EXPECT_NE(file.Text().find(u"REFERRED BY"), std::u16string::npos);
}

}  // namespace
}  // namespace codrovan
