// The file type association window offscreen: its items, ticks and buttons over the logic.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTreeWidget>
#include <filesystem>

#include "platform/ClassesRoot.h"
#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/AssociateWindow.h"
#include "vbruntime/Registry.h"

namespace codrovan {
namespace {

TEST(AssociateWindowTest, ItemsTicksAndSave) {
    testing_qt::App();
    // Associations or an AutoAssociate value left by an earlier run would change the ticks below,
    // so all of them are cleared before the window is built.
    std::filesystem::remove(Registry::UserClassesPath());
    ClassesRoot::Instance().Clear();
    SettingsStore::Instance().DeleteValue(u"General", u"AutoAssociate");
    AssociateWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Associate Codrovan with these file types"));
    EXPECT_TRUE(window.AutoVerify().isChecked());  // the setting's default "*"
    EXPECT_FALSE(window.AutoVerify().isEnabled());
    // With an empty class name the type gets no row: after both calls the list holds one item, the
    // .std one.
    window.AddFiletype(u"vbp", u"", u"Analyze", u"\"/p\" \"%1\"", u"", -1, u"", u"", u"");
    window.AddFiletype(u"std", u"Codrovan.STD", u"Install", u"\"/p\" /IMPORT:\"%1\"", u"", -1, u"",
                       u"Namewarden standard", u"");
    ASSERT_EQ(window.List().topLevelItemCount(), 1);
    QTreeWidgetItem* item = window.List().topLevelItem(0);
    EXPECT_EQ(item->text(0), QStringLiteral(".std"));
    EXPECT_EQ(item->text(1), QStringLiteral("Install"));
    EXPECT_EQ(item->data(0, Qt::UserRole).toString(), QStringLiteral("file.std"));
    EXPECT_EQ(item->checkState(0), Qt::Unchecked);
    // AutoVerify follows the ticks: it is enabled once an item is ticked and disabled again when
    // the last tick goes, whether a button or the item itself changed it.
    window.AllButton().click();
    EXPECT_EQ(item->checkState(0), Qt::Checked);
    EXPECT_TRUE(window.AutoVerify().isEnabled());
    item->setCheckState(0, Qt::Unchecked);
    EXPECT_FALSE(window.AutoVerify().isEnabled());
    item->setCheckState(0, Qt::Checked);
    window.show();
    ASSERT_TRUE(window.grab().save(QString::fromStdString(testing::TestTempPath("Associate.png"))));
    bool notified = false;
    window.AssociationsChanged = [&] { notified = true; };
    window.SaveButton().click();
    EXPECT_TRUE(notified);
    // Saving writes to two places: the class goes to the extension in the registry, and the ticked
    // extension replaces the default "*" in AutoAssociate.
    EXPECT_EQ(Registry::GetExtensionClass(u"test.std"), u"Codrovan.STD");
    EXPECT_EQ(SettingsStore::Instance().Read(u"General", u"AutoAssociate"), u".std");
    // Both stores outlast the window, so they are emptied again for whatever test runs next.
    std::filesystem::remove(Registry::UserClassesPath());
    SettingsStore::Instance().DeleteValue(u"General", u"AutoAssociate");
}

}  // namespace
}  // namespace codrovan
