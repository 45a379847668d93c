// The super project window through its widgets, offscreen: opened empty, the menus' enabling,
// two projects in the lists, and a load interrupted by the close box, by the end of the program
// and by the stop button while its gauge steps let the window's events run.
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "platform/Utf.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/LinkLabel.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/QuilGaugeWidget.h"
#include "windows/superproject/tests/SuperData.h"
#include "windows/superproject/ui/Super.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;

// Uses the real window and its widgets with scripted prompts. The loads are synchronous, so
// whatever has to happen in the middle of one is queued beforehand with DuringLoad.
class SuperFormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Qt needs its application object before the first widget is made.
        testing_qt::App();
        previousAbout_ = Super::AboutBox();
        // Counts the calls instead of showing the box. The function captures this fixture, so it
        // has to be replaced again before the fixture goes, which TearDown does.
        Super::AboutBox() = [this](QWidget*) { ++abouts; };
        folder = testing::TestTempPath(::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    void TearDown() override {
        Super::AboutBox() = previousAbout_;
        // The state of the program end is not part of the fixture, so a test that calls EndProgram
        // would otherwise affect the next one.
        DazavazMainModule::ResetProgramEnd();
    }
    // Binary mode keeps the \r\n of the texts as they are. The temporary stream is closed before
    // the path is returned, so the file can be loaded at once.
    std::u16string Write(const std::string& name, const char* text) {
        const std::string path = folder + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return FromUtf8(path);
    }
    // Runs the action from the window's events, at the first gauge step of the next load.
    static void DuringLoad(std::function<void()> action) {
        // A queued call waits until events are processed, which the load does at its gauge steps.
        // It must be queued before the load starts.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(action), Qt::QueuedConnection);
    }
    // Emits aboutToShow as opening the menu would, so that the window brings its items up to date
    // before the state is read.
    static bool Enabled(Super& window, const char* menu, const char* item) {
        emit window.Menu(QString::fromLatin1(menu))->aboutToShow();
        return window.MenuItem(QString::fromLatin1(item))->isEnabled();
    }

    ScriptedPrompts prompts;
    SuperWindows windows;
    int abouts = 0;
    std::string folder;

  private:
    std::function<void(QWidget*)> previousAbout_;
};

TEST_F(SuperFormTest, OpensEmptyAndShowsTwoProjects) {
    windows.Start();
    Super& window = *windows.Window();
    EXPECT_EQ(abouts, 1);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Super Codrovan <New super project>"));
    // Its own icon, not the desktop's blank one.
    EXPECT_EQ(window.windowIcon().pixmap(32).toImage(),
              IconLib::ProgramIcon(IconLib::Program::Analyzer, 102).pixmap(32).toImage());
    EXPECT_FALSE(Enabled(window, "mReport", "mReportWhatYouSee"));
    EXPECT_FALSE(Enabled(window, "mReport", "mSuperReport"));
    EXPECT_FALSE(Enabled(window, "mFile", "mSave"));
    EXPECT_FALSE(Enabled(window, "mFile", "mSaveAs"));
    EXPECT_TRUE(Enabled(window, "mFile", "mOpen"));
    EXPECT_EQ(window.MenuItem(QStringLiteral("mOpen"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window.MenuItem(QStringLiteral("mHelp"))->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(window.ModuleCount().text(), QStringLiteral("0 files"));
    EXPECT_EQ(window.ModuleReuse().text(), QStringLiteral("Files shared: "));
    EXPECT_TRUE(window.DeadOnlyBox().isHidden());
    EXPECT_TRUE(window.StopButtonControl().isHidden());

    window.LoadSUD(Write("P1.sud", testing::kP1));
    window.LoadSUD(Write("P2.sud", testing::kP2));
    EXPECT_TRUE(Enabled(window, "mReport", "mReuseReport"));
    EXPECT_TRUE(Enabled(window, "mFile", "mSaveAs"));
    ASSERT_EQ(window.DazavazList().count(), 2);
    EXPECT_EQ(window.DazavazList().item(1)->text(), QStringLiteral("P2\t2026-12-19"));
    // P1 has two files and P2 has three. Shared.bas is in both and counts once: 2 + 3 - 1 = 4.
    EXPECT_EQ(window.SuperListView().topLevelItemCount(), 4);
    EXPECT_EQ(window.SuperListView().headerItem()->text(1), QStringLiteral("# projects"));
    // One file of the four is shared, 1 / 4 = 25%.
    EXPECT_EQ(window.ModuleReuse().text(), QStringLiteral("Files shared: 25%"));
    EXPECT_EQ(window.GaugeControl().Gauge().Caption(), u"Ready!");
    // Changes the list from files to procedures, and with it the box for dead entries appears.
    window.ListOption(1).click();
    EXPECT_FALSE(window.DeadOnlyBox().isHidden());
    EXPECT_EQ(window.ListName().text(), QStringLiteral("Procedures in super project:"));
    // DeadAll is the one procedure that is live in neither project, so it is the one in the first
    // row.
    EXPECT_EQ(window.SuperListView().topLevelItem(0)->text(2), QStringLiteral("* DEAD *"));
    const QImage shot = window.grab().toImage();
    EXPECT_FALSE(shot.isNull());
    // The picture is left in the test's folder for a person to look at; the test depends on the
    // grab alone, not on the saving.
    shot.save(QString::fromStdString(folder + "/super.png"));
    // Nothing selected: the warning, and the project list has the focus.
    window.activateWindow();
    prompts.Answer(MsgBoxResult::vbOK);
    window.MenuItem(QStringLiteral("mRemove"))->trigger();
    prompts.ExpectPrompts({Prompt::Message(u"Super Codrovan", u"Select a project first!",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    window.close();
    // Closing puts the deletion off, and no event loop is running here to carry it out, so the
    // pending deletions are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(windows.Window(), nullptr);
}

TEST_F(SuperFormTest, MenuCaptionsAndShortcuts) {
    windows.Start();
    Super& window = *windows.Window();
    // The texts hold the & that marks the access key, and an empty key means that the item must
    // have no shortcut.
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
    } items[] = {{"mNew", "&New super project", {}},
                 {"mOpen", "&Open super project...", QKeySequence(Qt::CTRL | Qt::Key_O)},
                 {"mSave", "&Save super project definition", QKeySequence(Qt::CTRL | Qt::Key_S)},
                 {"mSaveAs", "Save super project definition &as...", QKeySequence(Qt::CTRL | Qt::Key_A)},
                 {"mClose", "&Close", {}},
                 {"mAdd", "&Add project...", QKeySequence(Qt::CTRL | Qt::Key_D)},
                 {"mRemove", "&Remove project", {}},
                 {"mReportWhatYouSee", "Report &what you see", QKeySequence(Qt::CTRL | Qt::Key_R)},
                 {"mReuseReport", "&Reuse report", {}},
                 {"mSuperReport", "&Super report", {}},
                 {"mHelp", "&Super Codrovan help", QKeySequence(Qt::Key_F1)},
                 {"mTerminology", "&Terminology", {}},
                 {"mAbout", "&About...", {}}};
    for (const auto& item : items) {
        QAction* action = window.MenuItem(QString::fromLatin1(item.name));
        // Stops at an unknown name, because the next lines use the pointer. The name is added to
        // each message to tell which row failed.
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), QString::fromLatin1(item.caption)) << item.name;
        EXPECT_EQ(action->shortcut(), item.key) << item.name;
    }
    const char* menus[][2] = {
        {"mFile", "&File"}, {"mDazavaz", "&Project"}, {"mReport", "&Report"}, {"mHelpMenu", "&Help"}};
    for (const auto& menu : menus)
        EXPECT_EQ(window.Menu(QString::fromLatin1(menu[0]))->title(), QString::fromLatin1(menu[1]));
    EXPECT_EQ(window.Hint().text().toStdU16String(), SuperWindow::kHint);
    EXPECT_EQ(window.TerminologyLink().Caption(), QStringLiteral("Terminology"));
    EXPECT_EQ(window.ListOption(2).text(), QStringLiteral("&Variables, Consts, Types, Enums"));
}

TEST_F(SuperFormTest, CloseBoxDuringLoadIsRefused) {
    windows.Start();
    // A QPointer turns null when the window is deleted, so the check after the load can tell
    // whether it survived.
    QPointer<Super> window = windows.Window();
    DuringLoad([window] {
        // As the window system delivers it for the close box (sending would make it ours).
        QCloseEvent close;
        // Marks the event as coming from the window system. QCoreApplication::sendEvent would
        // clear the mark, so the event is handed to the window directly.
        QSpontaneKeyEvent::setSpontaneous(&close);
        // event is protected in QWidget but public in QObject, hence the cast.
        static_cast<QObject*>(window.data())->event(&close);
        EXPECT_FALSE(close.isAccepted());
    });
    // The message appears in the middle of the load, so its answer must be waiting before LoadSUD
    // is called.
    prompts.Answer(MsgBoxResult::vbOK);
    window->LoadSUD(Write("P2.sud", testing::kP2));
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"Super project analysis in progress...",
                                           MsgBoxIcon::None, MsgBoxButtons::vbOKOnly)});
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // P2 has four procedures: Used, DeadAll, OnlyTwo and Start. All four are there, so the refused
    // close did not cut the load short.
    EXPECT_EQ(window->Logic().Cv().ProcCount(), 4);
}

TEST_F(SuperFormTest, ProgramEndDuringLoadWaitsForTheLoad) {
    windows.Start();
    QPointer<Super> window = windows.Window();
    bool stillThere = false;
    // Capturing by reference works because the action runs inside LoadSUD, while the locals are
    // still alive.
    DuringLoad([&] {
        // The main window's end closes every window: this one only stops its load.
        DazavazMainModule::EndProgram(false, [] {});
        // Taken down in the middle of the load: the window must still exist, be hidden already and
        // remember that it has to close.
        stillThere = window && window->Logic().ClosePending() && window->isHidden();
    });
    window->LoadSUD(Write("P2.sud", testing::kP2));
    EXPECT_TRUE(stillThere);
    // The load has returned; the window closed after it and goes with the next deferred deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleting the window during its own load would pull the object from under the running
    // LoadSUD, so it may go no earlier than this.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(windows.Window(), nullptr);
}

TEST_F(SuperFormTest, StopButtonEndsTheLoad) {
    windows.Start();
    Super& window = *windows.Window();
    uint32_t colour = 0;
    DuringLoad([&] {
        // The button is shown while a load runs and hidden again afterwards, so this can be
        // checked only from within.
        ASSERT_TRUE(window.StopButtonControl().isVisible());
        QTest::mouseClick(&window.StopButtonControl(), Qt::LeftButton);
        // Read right after the click and kept for later, since the gauge's colour can change again
        // when the load ends.
        colour = window.GaugeControl().Gauge().ForeColor();
    });
    window.LoadSUD(Write("P2.sud", testing::kP2));
    // Red is the lowest byte of the colour, so 128 red with no green or blue is 0x000080.
    EXPECT_EQ(colour, 0x000080u);  // (128, 0, 0)
    EXPECT_EQ(window.GaugeControl().Gauge().Caption(), u"User Break, Analysis not Complete");
    // A full load gives 4 procedures. Fewer proves that the stop took effect, without fixing the
    // step at which it did.
    EXPECT_LT(window.Logic().Cv().ProcCount(), 4);
    EXPECT_TRUE(window.StopButtonControl().isHidden());
}

}  // namespace
}  // namespace codrovan
