#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "viewer/DatabaseOverview.h"
#include "viewer/ui/StandInWindow.h"

namespace codrovan {
namespace {

TEST(StandInWindow, ListsTheMetricsOfTheOpenDatabase) {
    testing_qt::App();
    std::u16string error;
    const DatabaseOverview overview = DatabaseOverview::Load(
        FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/metrics/tests/fixtures/sample.mtx"), error);
    ASSERT_TRUE(overview.Opened) << ToUtf8(error);
    StandInWindow window(overview);
    window.show();
    EXPECT_EQ(window.windowTitle(), "Tallyscope Viewer v4.2");
    const QString header = window.HeaderLabel()->text();
    EXPECT_TRUE(header.contains("Title: Sample v1.0.0"));
    EXPECT_TRUE(header.contains("Project file: Sample.vbp"));
    EXPECT_TRUE(header.contains("Saved: 2024-05-07"));
    EXPECT_TRUE(header.contains("Analysed: 2024-05-06"));
    QTreeWidget* tree = window.Metrics();
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Dazavaz");
    EXPECT_EQ(tree->topLevelItem(3)->text(0), "Variable");
    const QTreeWidgetItem* lloc = tree->topLevelItem(0)->child(1);
    EXPECT_EQ(lloc->text(0), "LLOC");
    EXPECT_EQ(lloc->text(1), "Logical lines of code");
    EXPECT_EQ(lloc->text(2), "1");
    EXPECT_EQ(lloc->text(3), "3");
    const QTreeWidgetItem* rate = tree->topLevelItem(1)->child(1);
    EXPECT_EQ(rate->text(0), "LLOC%");
    EXPECT_EQ(rate->text(3), "15.27");
    window.grab().save(QString::fromStdString(testing::TestTempPath("standin.png")));
}

TEST(StandInWindow, WithoutADatabase) {
    testing_qt::App();
    DatabaseOverview overview;
    overview.Caption = u"Tallyscope Viewer v4.2";
    StandInWindow window(overview);
    EXPECT_EQ(window.HeaderLabel()->text(), "No database is open.");
    EXPECT_EQ(window.Metrics()->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace codrovan
