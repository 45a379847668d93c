// The project tree pane offscreen after Inventory's analysis: mouse and keys through the tree view
// reach the tree's events, selections by code come back as none, and the grabbed pane shows the
// icons and the selection.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QTreeView>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "windows/trees/ui/DazavazTreePane.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;

struct Events final : DazavazTreeOwner {
    void FileSelected(int32_t n) override { log.push_back("File " + std::to_string(n)); }
    void ModuleSelected(int32_t n) override { log.push_back("Module " + std::to_string(n)); }
    void ProcedureSelected(int32_t n) override { log.push_back("Proc " + std::to_string(n)); }
    void FileDblClick(int32_t n) override { log.push_back("FileDblClick " + std::to_string(n)); }
    void ShowPopupMenu(int32_t index, int32_t type, float, float) override {
        log.push_back("Popup " + std::to_string(index) + " " + std::to_string(type));
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

int32_t FileNr(std::u16string_view tail) {
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (Files()[f].Path.ends_with(tail)) return f;
    return 0;
}

TEST(DazavazTreePaneTest, MouseAndKeysReachTheTreeAndTheGrabShowsIconsAndSelection) {
    testing_qt::App();
    ScriptedPrompts prompts;
    FreshAnalysis analysis;
    UnattendedAnalysisHost host;
    const std::u16string input =
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory/Stock/Stock.vbp");
    ASSERT_EQ(Analysis1::StartAnalysis(input, false, host), AnalysisStartResult::Completed);
    DazavazTreePane pane;
    Events events;
    pane.Logic().SetOwner(&events);
    pane.resize(300, 420);
    pane.SetStyle(0);
    pane.Build();
    pane.Expand();
    pane.show();
    QApplication::processEvents();
    QTreeView& view = pane.View();
    const KeyedTree& nodes = pane.Tree();
    auto at = [&](NodeId node) {
        const QModelIndex index = pane.Model().IndexOf(node);
        view.scrollTo(index);
        return view.visualRect(index).center();
    };
    // The root is open, the folders under it closed.
    const NodeId root = nodes.Find(u"Root");
    EXPECT_TRUE(view.isExpanded(pane.Model().IndexOf(root)));
    const int32_t codes = FileNr(u"modCodes.bas");
    const NodeId codesNode = nodes.Find(u"File" + FromUtf8(std::to_string(codes)));
    const NodeId folder = nodes.Parent(codesNode);
    EXPECT_EQ(nodes.Icon(folder), 1);
    // Code opens the folder and selects the file: no event.
    pane.SelectItem(codes, 1);
    pane.Logic().Tree().SetExpanded(folder, true);
    EXPECT_EQ(nodes.Icon(folder), 2);
    EXPECT_TRUE(view.isExpanded(pane.Model().IndexOf(folder)));
    EXPECT_EQ(view.currentIndex(), pane.Model().IndexOf(codesNode));
    EXPECT_TRUE(events.Take().empty());
    // A click on the selected file reports its declarations section.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(codesNode));
    EXPECT_EQ(events.Take(), std::vector<std::string>{"Proc " + std::to_string(Files()[codes].FirstProcNr)});
    // A click on another file selects and reports it once.
    const int32_t project = FileNr(u"Stock.vbp");
    const NodeId projectNode = nodes.Find(u"File" + FromUtf8(std::to_string(project)));
    pane.Logic().Tree().SetExpanded(nodes.Parent(projectNode), true);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(projectNode));
    EXPECT_EQ(events.Take(), std::vector<std::string>{"File " + std::to_string(project)});
    EXPECT_EQ(pane.Logic().SelectedItem(), projectNode);
    // Enter on a file without children opens it.
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"FileDblClick " + std::to_string(project)});
    // The right button on the selected node asks for its menu; on another node it selects that
    // one, and the menu is the node's the user pointed at.
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at(projectNode));
    EXPECT_EQ(pane.Logic().SelectedItem(), projectNode);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"Popup " + std::to_string(project) + " 1"});
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at(root));
    EXPECT_EQ(pane.Logic().SelectedItem(), root);
    EXPECT_EQ(events.Take(), std::vector<std::string>{"Popup 0 2"});
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(projectNode));
    events.Take();
    // Ctrl+Up moves to the node before (the folder above the first file); Alt+Left does nothing
    // at all.
    ASSERT_EQ(nodes.Row(projectNode), 0);
    const NodeId before = nodes.Parent(projectNode);
    QTest::keyClick(&view, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(pane.Logic().SelectedItem(), before);
    EXPECT_EQ(view.currentIndex(), pane.Model().IndexOf(before));
    // A folder is reported as nothing.
    EXPECT_TRUE(events.Take().empty());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(folder));
    events.Take();
    QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(view.isExpanded(pane.Model().IndexOf(folder)));
    EXPECT_EQ(pane.Logic().SelectedItem(), folder);
    // A plain Down reaches the view, which moves and reports.
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_EQ(pane.Logic().SelectedItem(), nodes.Child(folder, 0));
    EXPECT_EQ(events.Take().size(), 1u);

    // The grab: icons beside the texts and the selected row highlighted.
    pane.SelectItem(codes, 1);
    QApplication::processEvents();
    const QImage image = pane.grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString(testing::TestTempPath("dazavaz-tree.png"))));
    const QRect row = view.visualRect(pane.Model().IndexOf(codesNode)).translated(view.geometry().topLeft());
    const QColor active = view.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactive = view.palette().color(QPalette::Inactive, QPalette::Highlight);
    int highlighted = 0;
    for (int x = row.left(); x < row.right(); ++x)
        for (int y = row.top(); y < row.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c == active || c == inactive) ++highlighted;
        }
    EXPECT_GT(highlighted, row.height() * 20);
    // The row of the project file: a coloured picture left of its text.
    const QRect icon =
        view.visualRect(pane.Model().IndexOf(projectNode)).translated(view.geometry().topLeft());
    int coloured = 0;
    for (int x = icon.left(); x < icon.left() + 24; ++x)
        for (int y = icon.top(); y < icon.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (c.saturation() > 80) ++coloured;
        }
    EXPECT_GT(coloured, 10);
}

}  // namespace
}  // namespace codrovan
