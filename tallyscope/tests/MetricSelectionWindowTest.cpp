// The selection editor's window offscreen: what it shows of its controller, ticks that spring
// back, Ctrl+Tab between the tabs, a clicked row's description, the close box saving, and the
// viewer's about texts.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/ui/MetricSelectionWindow.h"
#include "tallyscope/ui/ViewerMenus.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

TEST(MetricSelectionWindow, ShowsTheSelectionTheTabsAndTheTicks) {
    testing_qt::App();
    fs::create_directories(testing::TestTempPath("selection-window"));
    SettingsStore store((fs::path(testing::TestTempPath("selection-window")) / "settings.ini").string());
    MetricSelectionWindow window(store);
    window.show();
    // The checks on visible labels and the mouse click further down need a window that is really
    // shown and laid out.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.windowTitle(), "Select metrics to view");
    // The store has no user selections yet, so the box lists just the eleven built-ins.
    EXPECT_EQ(window.Selections()->count(), 11);
    EXPECT_EQ(window.Selections()->currentText(), "<Starter metrics>");
    EXPECT_FALSE(window.bRename()->isEnabled());
    EXPECT_FALSE(window.bDelete()->isEnabled());
    EXPECT_TRUE(window.lblReadOnly()->isVisible());
    ASSERT_EQ(window.Tabs()->count(), 5);
    EXPECT_EQ(window.Tabs()->tabText(0), "Project");
    EXPECT_EQ(window.Tabs()->tabText(4), "&Variable");
    QTreeWidget* list = window.MetricListview();
    // Tree items and controller rows correspond by index, which the click on the second item
    // relies on below.
    ASSERT_EQ(list->topLevelItemCount(), int(window.Logic().Rows().size()));
    EXPECT_EQ(list->topLevelItem(0)->text(0), "LINES");
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        EXPECT_NE(list->topLevelItem(i)->text(0), "DATE");
        EXPECT_NE(list->topLevelItem(i)->text(0), "DAYS");
    }

    // A tick on a built-in springs back.
    list->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);

    // A clicked row shows its long description.
    QTreeWidgetItem* second = list->topLevelItem(1);
    // The click goes to the viewport because visualItemRect gives viewport coordinates and item
    // views take their mouse input there.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(second).center());
    MetricDefinitions definitions;
    const int32_t metric = window.Logic().Rows()[1].Metric;
    EXPECT_EQ(window.lblDescription()->text().toStdU16String(), definitions.GetMetricName(metric, 2));

    // Ctrl+Tab and Ctrl+Shift+Tab in the list move between the tabs and stop at the ends.
    list->setFocus();
    // Qt reports Shift+Tab as Key_Backtab, so that key is sent here. The first tab is already
    // shown and must stay.
    QTest::keyClick(list, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.Tabs()->currentIndex(), 0);
    // Five presses for four steps: the last one meets the end and must leave the index at 4.
    for (int tab = 1; tab <= 5; ++tab) QTest::keyClick(list, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window.Tabs()->currentIndex(), 4);
    EXPECT_EQ(window.Logic().Tab(), 4);
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdU16String(), definitions.GetMetricName(5001, 0));
    EXPECT_TRUE(window.lblDescription()->text().isEmpty());
    QTest::keyClick(list, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.Tabs()->currentIndex(), 3);
    // Changing the tab bar directly must reach the controller just as the keys do.
    window.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(window.Logic().Tab(), 1);

    // Add makes a user selection whose ticks hold; the close box saves it.
    ScriptedPrompts prompts;
    // The answer is queued before the click, because the name is asked for while click() is still
    // running.
    prompts.AnswerInput(u"Big");
    window.bAdd()->click();
    EXPECT_EQ(window.Selections()->currentText(), "Big");
    EXPECT_TRUE(window.bRename()->isEnabled());
    EXPECT_FALSE(window.lblReadOnly()->isVisible());
    // A new selection holds only 1000 and 1001, which are not listed, so its rows start unticked.
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Unchecked);
    list->topLevelItem(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    window.close();
    // 1000, 1001 and the one ticked metric make three. Nothing but closing the window has saved
    // them.
    EXPECT_EQ(store.Read(u"Selections\\1", u"Count"), u"3");
    EXPECT_TRUE(window.Logic().Result());
}

TEST(MetricSelectionWindow, DisplayClosedAtOnceReportsNoChange) {
    testing_qt::App();
    fs::create_directories(testing::TestTempPath("selection-display"));
    SettingsStore store((fs::path(testing::TestTempPath("selection-display")) / "settings.ini").string());
    // Display returns only when the dialog is closed. The timer is therefore set beforehand and
    // fires inside the dialog's event loop, where the modal window can be found and its button
    // clicked.
    QTimer::singleShot(0, [] {
        if (auto* window = qobject_cast<MetricSelectionWindow*>(QApplication::activeModalWidget()))
            window->bClose()->click();
    });
    EXPECT_FALSE(MetricSelectionWindow::Display(store));
    // Opening the dialog writes the default selection to the store as current, yet this does not
    // count as a change.
    EXPECT_EQ(store.Read(u"Selections", u"CurrentSelection"), u"-11");
}

TEST(ViewerMenus, TheAboutBoxNamesTheViewerAndTheAnalyzerVersion) {
    const AboutGeneralRequest request = ViewerMenus::AboutRequest();
    EXPECT_EQ(request.ProgramName, u"Tallyscope");
    EXPECT_EQ(request.VersionText, u"v4.2.02 for Codrovan v10.3");
    // Only two fragments are looked for, so the rest of the description can be reworded without
    // touching this test.
    EXPECT_NE(request.Description.find(u".mtx"), std::u16string::npos);
    EXPECT_NE(request.Description.find(u"Databases in the File menu"), std::u16string::npos);
}

}  // namespace
}  // namespace codrovan
