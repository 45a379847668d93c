// The catalogue's lists in real Qt controls: a combo box, a list box and a tree view.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <filesystem>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/MetricRead.h"
#include "tallyscope/ui/MetricReadLists.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScratchDir.h"

namespace codrovan {
namespace {

TEST(MetricReadLists, FillQtControls) {
    testing_qt::App();
    codrovan::testing::ScratchDir dir;
    dir.MakeDir("db");
    // The fixture is opened from a copy in the scratch folder, so the folder texts expected
    // further down can be built from dir alone.
    std::filesystem::copy_file(
        std::string(CODROVAN_SOURCE_ROOT) + "/passes/metrics/tests/fixtures/sample.mtx",
        dir.Native("db/sample.mtx"));
    SettingsStore settings(dir.Native("settings.ini"));
    MetricRead::Services services;
    services.settings = &settings;
    services.currentFolder = dir.U16Path();
    services.programFolder = dir.U16("program");
    MetricRead read(services);

    QComboBox combo;
    ComboTarget comboTarget(combo);
    // Number 0 goes in before a database is open: the call returns 0 and still adds one
    // placeholder row.
    EXPECT_EQ(read.FillCombo(comboTarget, 7, 0), 0);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), "<No data>");

    const int32_t nr = read.LocateAndOpenDatabase(dir.U16("db/sample.mtx"), true);
    ASSERT_EQ(nr, 1);
    // The same target is filled a second time. The count of 1 shows that the placeholder was
    // replaced, not kept beside the new entry.
    EXPECT_EQ(read.FillCombo(comboTarget, 7, nr), nr);
    ASSERT_EQ(combo.count(), 1);
    // The database number travels as the item's data, and the filled entry is also the current
    // one.
    EXPECT_EQ(combo.currentData().toInt(), nr);
    EXPECT_EQ(combo.property("Tag").toString(), "");
    EXPECT_TRUE(combo.itemText(0).contains("  <"));

    QListWidget list;
    ListWidgetTarget listTarget(list);
    // Opening db/sample.mtx is enough to put its folder on the search path list, without the file
    // name.
    read.ListDatabaseSearchPaths(listTarget);
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text().toStdU16String(), dir.U16("db"));

    QTreeWidget tree;
    TreeViewTarget treeTarget(tree);
    read.ListDatabases(treeTarget);
    ASSERT_EQ(tree.topLevelItemCount(), 1);
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "sample.mtx");
    EXPECT_EQ(tree.topLevelItem(0)->text(1).toStdU16String(), dir.U16("db"));
    EXPECT_TRUE(tree.topLevelItem(0)->data(0, Qt::UserRole).toString().contains(" - Date: "));
}

}  // namespace
}  // namespace codrovan
