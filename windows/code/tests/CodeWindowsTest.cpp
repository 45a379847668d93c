// The "Constants and Enums" and "Find duplicate code" windows offscreen, after real analyses of
// the small projects beside these tests: what works without a selection, the references key before
// phase 2, the reports in the list's order, copying, the pages of the search and the placements.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "tables/ReferencesOpener.h"
#include "tables/tests/CaseContext.h"
#include "tables/tests/ScopedReferencesOpener.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/HoverButton.h"
#include "vbruntime/PROFILE32.h"
#include "windows/code/tests/CodeAnalysisFixture.h"
#include "windows/code/ui/ConstantAnalysis.h"
#include "windows/code/ui/FindDuplicates.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Installs itself as the program's references window and records what it is asked to show.
class RecordingOpener {
  public:
    std::vector<std::vector<int32_t>> calls;

  private:
    XRefModule::ScopedReferencesOpener installed_{[this](int32_t targetNr, int32_t targetKind) {
        calls.push_back({targetNr, targetKind});
    }};
};

class CodeWindowsTest : public CodeAnalysisTest {
  protected:
    void SetUp() override {
        testing_qt::App();
        CodeAnalysisTest::SetUp();
    }
    S Tables() const {
        S out;
        for (const std::string& call : calls)
            if (call.starts_with("TablePrint(")) out.push_back(call);
        return out;
    }
};

// The window opens the references window the program installed for every list of items.
TEST_F(CodeWindowsTest, ConstantsWindowOpensTheProgramsReferencesWindow) {
    Analyze("Consts/Consts.vbp");
    std::vector<std::vector<int32_t>> opened;
    XRefModule::ScopedReferencesOpener program([&](int32_t nr, int32_t kind) {
        opened.push_back({nr, kind});
    });
    ConstantAnalysis window;
    window.show();
    QTreeView* list = window.List();
    ASSERT_GT(list->model()->rowCount(), 0);
    list->setCurrentIndex(list->model()->index(0, 0));
    QTest::keyClick(list, Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_GT(opened[0][0], 0);
}

TEST_F(CodeWindowsTest, ConstantsWindow) {
    Analyze("Consts/Consts.vbp");
    RecordingOpener opener;
    ConstantAnalysis window;
    window.show();
    QSignalSpy idents(&window, &ConstantAnalysis::IdentSelected);
    QSignalSpy locals(&window, &ConstantAnalysis::LocalIdentSelected);
    QSignalSpy enums(&window, &ConstantAnalysis::EnumSelected);
    QTreeView* list = window.List();
    ASSERT_EQ(list->model()->rowCount(), 18);
    auto* browse = window.findChild<HoverButton*>(QStringLiteral("hbBrowse"));
    auto* xref = window.findChild<HoverButton*>(QStringLiteral("hbXref"));
    ASSERT_TRUE(browse && xref);
    // No selection: the keys, a double click and the buttons do nothing, and no popup opens.
    EXPECT_FALSE(browse->Enabled());
    EXPECT_FALSE(xref->Enabled());
    QTest::keyClick(list, Qt::Key_Return);
    QTest::keyClick(list, Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    emit list->doubleClicked(QModelIndex());
    emit browse->Click();
    EXPECT_EQ(idents.count() + locals.count() + enums.count(), 0);
    EXPECT_TRUE(opener.calls.empty());
    EXPECT_FALSE(window.Popup()->isVisible());

    // A selected item before phase 2: the references button is off, Ctrl+X still opens the window.
    AnalysisState().AnalysisPhase = 1;
    list->setCurrentIndex(list->model()->index(0, 0));
    EXPECT_TRUE(browse->Enabled());
    EXPECT_FALSE(xref->Enabled());
    QTest::keyClick(list, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(opener.calls.size(), 1U);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(idents.count() + locals.count() + enums.count(), 1);
    AnalysisState().AnalysisPhase = 2;

    // "C" copies the list, tab-separated with a header line, instead of moving to an item.
    QApplication::clipboard()->clear();
    const QModelIndex before = list->currentIndex();
    QTest::keyClick(list, Qt::Key_C);
    const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    ASSERT_GE(copied.size(), 19);
    EXPECT_EQ(copied[0], QStringLiteral("Constant\tValue\tDeclaration"));
    EXPECT_EQ(list->currentIndex(), before);

    // Sorted by a column, the tabular report follows the list and breaks the groups where
    // neighbouring rows differ; the list report keeps the model's order.
    auto* style = window.findChild<QComboBox*>(QStringLiteral("Style"));
    style->setCurrentIndex(1);
    ASSERT_EQ(list->model()->rowCount(), 7);
    emit list->header()->sectionClicked(2);  // by declaration: every row a group of its own
    calls.clear();
    QTest::keyClick(list, Qt::Key_R, Qt::ControlModifier);
    const S byValue = Tables();
    calls.clear();
    window.Controller().TabularReport(window.RowEntries());
    EXPECT_EQ(byValue, Tables());
    ASSERT_GE(byValue.size(), 3U);
    EXPECT_EQ(byValue[0], "TablePrint(1|Constant|Value|Declaration)");
    EXPECT_EQ(byValue[1], "TablePrint(0|||)");  // the first group begins like the others
    EXPECT_EQ(std::count(byValue.begin(), byValue.end(), "TablePrint(0|||)"), 7);
    EXPECT_NE(window.RowEntries(), window.Controller().ShownEntries());

    // The placement is saved on closing and restored by the next window.
    window.setGeometry(40, 50, 700, 300);
    window.close();
    EXPECT_EQ(PROFILE32::ReadSetting(u"WindowPlacement", u"ConstantAnalysis.Left", int32_t{-1}) >= 0, true);
    ConstantAnalysis again;
    EXPECT_EQ(again.size(), QSize(700, 300));
}

TEST_F(CodeWindowsTest, DuplicatesWindow) {
    codrovan::testing::CaseContext caseContext;
    caseContext.Next();
    AnalysisState().AnalysisPhase = 1;
    {
        ScriptedPrompts prompts;
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) +
                                                    "/testsupport/fixtures/Inventory/Inventory.vbg"),
                                           false, host),
                  AnalysisStartResult::Completed);
    }
    calls.clear();
    FindDuplicates window;
    window.show();
    QSignalSpy shown(&window, &FindDuplicates::ShowCode);
    auto* minLines = window.findChild<QComboBox*>(QStringLiteral("MinLines"));
    EXPECT_EQ(minLines->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(window.PageOptions()->isVisible());
    EXPECT_FALSE(window.PageResults()->isVisible());
    window.findChild<QPushButton*>(QStringLiteral("bFind"))->click();
    ASSERT_TRUE(window.PageResults()->isVisible());
    QTreeView* view = window.ResultsView();
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(view->model()->index(0, 0).data().toString(), QStringLiteral("Stock.modReorder 5-17"));
    // Without a selection "View 1" does nothing; with one each button shows its location.
    window.findChild<QPushButton*>(QStringLiteral("bView1"))->click();
    EXPECT_EQ(shown.count(), 0);
    view->setCurrentIndex(view->model()->index(0, 0));
    window.findChild<QPushButton*>(QStringLiteral("bView1"))->click();
    window.findChild<QPushButton*>(QStringLiteral("bView2"))->click();
    ASSERT_EQ(shown.count(), 2);
    EXPECT_EQ(shown[0][1].toInt(), 5);
    EXPECT_EQ(shown[0][2].toInt(), 13);
    EXPECT_EQ(shown[1][1].toInt(), 22);
    // Ctrl+R in the list writes the report.
    QTest::keyClick(view, Qt::Key_R, Qt::ControlModifier);
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Title(Duplicate code report|)"), calls.end());
    // Escape on the results page asks; No keeps the window.
    {
        ScriptedPrompts prompts;
        prompts.Answer(MsgBoxResult::vbNo);
        QTest::keyClick(&window, Qt::Key_Escape);
        ASSERT_EQ(prompts.Prompts().size(), 1U);
        EXPECT_EQ(prompts.Prompts()[0].text, u"Close the window Find duplicate code?");
        EXPECT_TRUE(window.isVisible());
    }
    // "Try again" goes back to the options page; the next search starts with an empty list.
    window.findChild<QPushButton*>(QStringLiteral("bTryAgain"))->click();
    EXPECT_TRUE(window.PageOptions()->isVisible());
    minLines->setCurrentIndex(minLines->findText(QStringLiteral("50")));
    window.findChild<QPushButton*>(QStringLiteral("bFind"))->click();
    EXPECT_EQ(view->model()->rowCount(), 0);
    window.findChild<QPushButton*>(QStringLiteral("bTryAgain"))->click();
    // On the options page Escape closes at once; the placement is kept.
    window.setGeometry(30, 40, 640, 360);
    {
        ScriptedPrompts prompts;
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(prompts.Prompts().empty());
    }
    EXPECT_FALSE(window.isVisible());
    FindDuplicates again;
    EXPECT_EQ(again.size(), QSize(640, 360));
}

}  // namespace
}  // namespace codrovan
