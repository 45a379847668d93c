/*
 * Checks that window positions survive a trip through the settings store. Windows are saved and
 * restored with CoordSave, and the tests look both at the stored strings and at the resulting
 * geometry. Keys are built from the window's object name, so a window needs its name before either
 * call, and two windows with one name share a placement. The settings and the screen list are
 * global, which is why the fixture resets them around the tests.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QMainWindow>
#include <QStyle>
#include <QTest>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/Screens.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {
namespace {

class WindowPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        // Clears the whole section, so that a key left by another test cannot pass for one written
        // here.
        PROFILE32::DeleteSetting(SettingsStore::Instance(), CoordSave::kSection);
    }
    // Drops the made-up screen list that a test may have set, so that it does not reach the next
    // one.
    void TearDown() override { Screens::SetList(nullptr); }
    static void Store(std::u16string_view name, int left, int top, int right, int bottom) {
        // Right and bottom are the last pixels inside the window, as the store expects them: left
        // 100 and right 599 make a width of 500.
        const std::u16string base(name);
        SettingsStore& store = SettingsStore::Instance();
        store.Write(CoordSave::kSection, base + u".WindowState", u"0");
        store.Write(CoordSave::kSection, base + u".Left", QString::number(left).toStdU16String());
        store.Write(CoordSave::kSection, base + u".Top", QString::number(top).toStdU16String());
        store.Write(CoordSave::kSection, base + u".Right", QString::number(right).toStdU16String());
        store.Write(CoordSave::kSection, base + u".Bottom", QString::number(bottom).toStdU16String());
    }
    static std::optional<std::u16string> Stored(std::u16string_view key) {
        // An absent key gives an empty optional, which the tests use to tell "not stored" from a
        // stored value.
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
    // The last column inside the window: 60 + 420 - 1 = 479.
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
    // The size cannot change, so only the position and state are worth storing.
    EXPECT_FALSE(Stored(u"About.Right"));
    EXPECT_FALSE(Stored(u"About.Bottom"));
}

TEST_F(WindowPlacementTest, AMaximisedWindowComesBackMaximisedWithItsNormalRectangle) {
    const QRect normal(70, 60, 400, 280);
    {
        // The scope destroys the first window before the second is made, so the second can learn
        // its placement only from the store.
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
    // Maximising must not overwrite the normal rectangle, or showNormal would have nothing smaller
    // to return to.
    EXPECT_EQ(window.normalGeometry(), normal);
    window.showNormal();
    EXPECT_EQ(window.geometry(), normal);
}

// The stored rectangle is the client area. Restored at the top of the screen before the window has
// a frame, the title bar it is going to get must fit above it on the screen: the frame of a framed
// window on screen stands in, else (the program's first window) a title bar of the style's height.
// Saved and restored again, the rectangle stays as it is: no run moves or grows it.
TEST_F(WindowPlacementTest, AWindowRestoredAtTheTopOfTheScreenKeepsItsTitleBarOnIt) {
    // A fixed screen makes the expected positions independent of the machine; its work area ends
    // 28 pixels above the bottom.
    Screens::SetList([] {
        return std::vector<Screens::Screen>{{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)}};
    });
    Store(u"Metrics", 100, 0, 599, 399);
    // The first window is moved down to expectedTop, shown and saved. The second must come back at
    // the same place: a shift added on each run would show up here as a difference.
    const auto restoreTwice = [&](int expectedTop) {
        QRect first;
        {
            QMainWindow window;
            window.setObjectName(QStringLiteral("Metrics"));
            CoordSave::RestoreWindowPlacement(window, true, 0);
            first = window.geometry();
            EXPECT_EQ(first, QRect(100, expectedTop, 500, 400));
            window.show();
            CoordSave::SaveWindowPlacement(window);
        }
        QMainWindow again;
        again.setObjectName(QStringLiteral("Metrics"));
        CoordSave::RestoreWindowPlacement(again, true, 0);
        EXPECT_EQ(again.geometry(), first);
    };
    {
        SCOPED_TRACE("no window on screen");
        QMainWindow probe;
        // The probe is never shown, so it supplies the style's height without counting as a framed
        // window on screen.
        const int titleBar = probe.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &probe);
        ASSERT_GT(titleBar, 0);
        restoreTwice(titleBar);
    }
    // The first round saved its shifted rectangle under this name, so top 0 has to be stored
    // again.
    Store(u"Metrics", 100, 0, 599, 399);
    {
        SCOPED_TRACE("a framed window on screen");
        QMainWindow framed;
        framed.setGeometry(300, 300, 200, 100);
        framed.show();
        // The frame's size is known only once the platform has really put the window up.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&framed));
        const int frameTop = framed.geometry().top() - framed.frameGeometry().top();
        ASSERT_GT(frameTop, 0) << "the platform gives its windows no frame";
        restoreTwice(frameTop);
    }
    // A frameless window has no title bar to keep on screen.
    Store(u"Splash", 100, 0, 599, 399);
    QWidget splash(nullptr, Qt::Window | Qt::FramelessWindowHint);
    splash.setObjectName(QStringLiteral("Splash"));
    CoordSave::RestoreWindowPlacement(splash, true, 0);
    // Top stays 0, where a framed window would have been moved down.
    EXPECT_EQ(splash.geometry(), QRect(100, 0, 500, 400));
}

}  // namespace
}  // namespace codrovan
