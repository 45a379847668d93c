// The need selection dialog offscreen over a real analysis: caption, tooltips, keys in the trees,
// the default button, drops only from the other tree, the size limit, the layout on widening, the
// report hiding the dialog first, and a modal Display ended by Cancel.
#include <gtest/gtest.h>

#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/tools/ui/IconList.h"
#include "windows/trees/ui/NeedSelection.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {
namespace {

using Side = NeedSelectionLogic::Side;

std::vector<std::string> events;
// Not owned. It lets a report made through a plain function pointer ask the dialog for its state,
// and it is valid only while the fixture that set it is alive.
NeedSelection* dialogUnderTest = nullptr;

// Notes the dialog's visibility at the moment of Start. After Display has returned it would be too
// late to tell whether hiding came before or after the report.
struct RecordingReport final : NeedReport {
    bool CanStart(const KeyedTree& selected) override { return selected.Count() > 0; }
    bool Start(const KeyedTree& selected) override {
        events.push_back(std::string("start, visible ") + (dialogUnderTest->isVisible() ? "yes" : "no") +
                         ", nodes " + std::to_string(selected.Count()));
        return true;
    }
};

std::unique_ptr<NeedReport> MakeRecordingReport() {
    return std::make_unique<RecordingReport>();
}

// Runs an analysis before each test, so that the left tree has real files to show. The dialog is
// only constructed here; each test goes on with Build and show, or with the modal Display.
class NeedSelectionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        UnattendedAnalysisHost host;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs with a null
        // dialog.
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                    "/windows/trees/tests/fixtures/NeedNet/NeedNet.vbproj"),
                                           false, host),
                  AnalysisStartResult::Completed);
        dialog = std::make_unique<NeedSelection>(nullptr, &MakeRecordingReport);
        dialogUnderTest = dialog.get();
        // The list is global and outlives a test, so entries of an earlier one must go before
        // exact comparisons.
        events.clear();
    }
    // Makes the node with the text the current node of the view, as a click would.
    void Pick(QTreeView* view, const QString& text) {
        // The search covers all levels and stops at the first hit. A size of 1 thus means found,
        // not unique. The assertion below leaves only Pick; the calling test goes on.
        const QModelIndexList found = view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text,
                                                           1, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        view->setCurrentIndex(found.first());
    }

    ScriptedPrompts prompts;
    FreshAnalysis analysis;
    // Declared last and so destroyed first, while the analysis and the prompts still exist.
    std::unique_ptr<NeedSelection> dialog;
};

TEST_F(NeedSelectionTest, ControlsKeysDefaultButtonAndDrops) {
    dialog->Build();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Select code to include in the Need report"));
    EXPECT_EQ(dialog->Button("Add")->toolTip(), QStringLiteral("Add (Insert)"));
    EXPECT_EQ(dialog->Button("Remove")->toolTip(), QStringLiteral("Remove (Delete)"));
    EXPECT_EQ(dialog->Button("Clear")->toolTip(), QStringLiteral("Remove all (Ctrl+Delete)"));
    EXPECT_EQ(dialog->Button("Report")->toolTip(), QStringLiteral("Report selected procedures"));
    EXPECT_EQ(dialog->Button("Report")->text(), QStringLiteral("&Report"));
    EXPECT_EQ(dialog->Button("CloseMe")->text(), QStringLiteral("Cancel"));

    QTreeView* left = dialog->CodeTree();
    QTreeView* right = dialog->SelectedTree();
    left->setFocus();
    // Lets pending focus events be handled before the default button is read, as the default
    // follows the focused control.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->Button("Add")->isDefault());
    Pick(left, QStringLiteral("Shapes.vb"));
    QTest::keyClick(left, Qt::Key_Insert);
    ASSERT_EQ(right->model()->rowCount(), 1);
    // Adding a file node brings its children along: Shapes.vb arrives with two.
    EXPECT_EQ(right->model()->rowCount(right->model()->index(0, 0)), 2);
    right->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->Button("Remove")->isDefault());
    Pick(right, QStringLiteral("Circle"));
    // Shift+Delete must not count as Delete, so both children are still there. The plain key then
    // removes Circle alone and leaves its sibling and the file node.
    QTest::keyClick(right, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(right->model()->rowCount(right->model()->index(0, 0)), 2);
    QTest::keyClick(right, Qt::Key_Delete);
    EXPECT_EQ(right->model()->rowCount(right->model()->index(0, 0)), 1);
    dialog->Button("Report")->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(dialog->Button("Report")->isDefault());

    // Drops: only a node dragged out of the other tree.
    Pick(left, QStringLiteral("Plain.vb"));
    ASSERT_TRUE(dialog->Logic().StartDrag(Side::Left));
    // A drag from the left is under way, yet the same tree, no source at all and a widget that is
    // not a tree are refused. Only the pair of right target and left source passes.
    EXPECT_FALSE(dialog->AcceptsDrop(left, left));
    EXPECT_FALSE(dialog->AcceptsDrop(right, nullptr));
    EXPECT_FALSE(dialog->AcceptsDrop(right, dialog.get()));
    EXPECT_TRUE(dialog->AcceptsDrop(right, left));
    dialog->DropOn(right);
    // Shapes.vb, still holding one child, and the dropped Plain.vb.
    EXPECT_EQ(right->model()->rowCount(), 2);
    // The same pair was accepted before the drop. The drop ended the drag, so a second one needs a
    // new StartDrag.
    EXPECT_FALSE(dialog->AcceptsDrop(right, left));

    // Clearing works with Shift held as well, although Shift blocks the plain Delete above. With
    // the right tree empty, the focus belongs in the left one.
    QTest::keyClick(right, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(right->model()->rowCount(), 0);
    EXPECT_TRUE(left->hasFocus());

    const QImage image = dialog->grab().toImage();
    ASSERT_TRUE(image.save(QString::fromStdString(testing::TestTempPath("need-selection.png"))));
}

TEST_F(NeedSelectionTest, SizeLimitAndWidening) {
    dialog->Build();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Far below the minimum, so the dialog has to hold its own limit. The + 1 in the checks lets
    // the measured size fall one pixel short of it.
    dialog->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(VISUALFX::FormWidth(*dialog) + 1, NeedSelectionLogic::kMinWidth);
    EXPECT_GE(VISUALFX::FormHeight(*dialog) + 1, NeedSelectionLogic::kMinHeight);
    // Measured after the limit has taken effect, so the growth counts from the size really reached
    // and not from 100.
    const int leftBefore = dialog->CodeTree()->width(), rightBefore = dialog->SelectedTree()->width();
    dialog->resize(dialog->width() + 200, dialog->height());
    QApplication::processEvents();
    const int grownLeft = dialog->CodeTree()->width() - leftBefore;
    const int grownRight = dialog->SelectedTree()->width() - rightBefore;
    // The 200 extra pixels are shared by the two trees, 100 each, with one pixel of tolerance for
    // rounding. Their final widths must still match exactly.
    EXPECT_NEAR(grownLeft, 100, 1);
    EXPECT_NEAR(grownRight, 100, 1);
    EXPECT_EQ(dialog->CodeTree()->width(), dialog->SelectedTree()->width());
}

TEST_F(NeedSelectionTest, ReportHidesTheDialogFirstAndDisplayStartsEmpty) {
    // Inside the modal Display: choose a file and report; the report sees the dialog hidden.
    QTimer::singleShot(0, dialog.get(), [this] {
        Pick(dialog->CodeTree(), QStringLiteral("Plain.vb"));
        dialog->Logic().AddSelected();
        dialog->Button("Report")->click();
    });
    // Blocks until the dialog is hidden, which is why the action is queued beforehand. The three
    // nodes are Plain.vb and two below it.
    dialog->Display(Images::ProgramIcons());
    EXPECT_EQ(events, (std::vector<std::string>{"start, visible no, nodes 3"}));
    // Nothing chosen: the dialog stays; Cancel ends it. The selection of before is gone.
    QTimer::singleShot(0, dialog.get(), [this] {
        events.push_back("right " + std::to_string(dialog->SelectedTree()->model()->rowCount()));
        // The selection is empty, so CanStart returns false for a count of 0. No start entry may
        // appear and the dialog must stay visible.
        dialog->Button("Report")->click();
        events.push_back(std::string("visible ") + (dialog->isVisible() ? "yes" : "no"));
        // Ends the modal loop; without this click Display would not return.
        dialog->Button("CloseMe")->click();
    });
    dialog->Display(Images::ProgramIcons());
    EXPECT_EQ(events, (std::vector<std::string>{"start, visible no, nodes 3", "right 0", "visible yes"}));
    EXPECT_FALSE(dialog->isVisible());
}

}  // namespace
}  // namespace codrovan
