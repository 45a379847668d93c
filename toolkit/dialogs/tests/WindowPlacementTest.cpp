#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

class WindowPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        PROFILE32::DeleteSetting(SettingsStore::Instance(), CoordSave::kSection);
    }
    static std::optional<std::u16string> Stored(std::u16string_view key) {
        return SettingsStore::Instance().Read(CoordSave::kSection, key);
    }
};

TEST_F(WindowPlacementTest, SaveMoveRestoreGivesTheNormalGeometryBack) {
    QMainWindow window;
    window.setObjectName(QStringLiteral("Graph"));
    window.setGeometry(60, 50, 420, 300);
    window.show();
    CoordSave::SaveWindowPlacement(window);
    EXPECT_EQ(Stored(u"Graph.Left"), u"60");
    EXPECT_EQ(Stored(u"Graph.Right"), u"479");
    window.setGeometry(10, 20, 200, 150);
    CoordSave::RestoreWindowPlacement(window, true, 0);
    EXPECT_EQ(window.geometry(), QRect(60, 50, 420, 300));
    EXPECT_FALSE(window.isMaximized());
}

TEST_F(WindowPlacementTest, AFixedSizeDialogStoresNoRightOrBottom) {
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("About"));
    dialog.setFixedSize(300, 200);
    dialog.show();
    dialog.setGeometry(40, 30, 300, 200);
    CoordSave::SaveWindowPlacement(dialog);
    EXPECT_EQ(Stored(u"About.WindowState"), u"0");
    EXPECT_EQ(Stored(u"About.Top"), u"30");
    EXPECT_FALSE(Stored(u"About.Right"));
    EXPECT_FALSE(Stored(u"About.Bottom"));
}

TEST_F(WindowPlacementTest, AMaximisedWindowComesBackMaximisedWithItsNormalRectangle) {
    const QRect normal(70, 60, 400, 280);
    {
        QMainWindow window;
        window.setObjectName(QStringLiteral("Dazavaz"));
        window.setGeometry(normal);
        window.show();
        window.showMaximized();
        ASSERT_TRUE(window.isMaximized());
        CoordSave::SaveWindowPlacement(window);
    }
    EXPECT_EQ(Stored(u"Dazavaz.WindowState"), u"2");
    QMainWindow window;
    window.setObjectName(QStringLiteral("Dazavaz"));
    window.setGeometry(0, 0, 200, 100);
    window.show();
    CoordSave::RestoreWindowPlacement(window, true, 2);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(window.normalGeometry(), normal);
    window.showNormal();
    EXPECT_EQ(window.geometry(), normal);
}

}  // namespace
}  // namespace codrovan
