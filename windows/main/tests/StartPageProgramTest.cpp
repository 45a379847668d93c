// The start page, the tip of the day and the command-line help through the program's own services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <ctime>

#include "devices/formats/ui/TabMsgBox.h"
#include "platform/SettingsStore.h"
#include "startup/Init.h"
#include "startup/StartupState.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/AdPicture.h"
#include "toolkit/widgets/ProgramEnd.h"
#include "toolkit/widgets/TipOfTheDay.h"
#include "vbruntime/DateFunc.h"
#include "windows/main/ui/Dazavaz.h"
#include "windows/main/ui/ProgramServices.h"

namespace codrovan {
namespace {

// The environment that every start in these tests is given. Its paths are fixed, its random source
// returns 0.5 each time and each path counts as lying on a fixed drive, so the outcome of
// Init::Main does not vary with the machine.
Init::Environment Environment() {
    Init::Environment environment;
    environment.programPath = u"/opt/codrovan/dazavaz";
    environment.programFolder = u"/opt/codrovan";
    environment.startFolder = u"/w";
    // Left false so that the start is not asked to enter /opt/codrovan, a folder that no test here
    // creates.
    environment.changeToProgramFolder = false;
    environment.random = [] { return 0.5; };
    environment.isOnFixedDrive = [](std::u16string_view) { return true; };
    return environment;
}

// These tests touch state that outlives a single test: the tip's clock, the TipOfTheDay settings,
// the startup state, the program-end state and the time zone. SetUp and TearDown both reset it, so
// a test neither inherits values nor leaves its own behind, even when an ASSERT ends it early.
class StartPageProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The application object is the program's own, made by the test environment of this folder.
        ASSERT_NE(qApp, nullptr);
        // The C library takes over a changed TZ through tzset, so the two calls belong together
        // and in this order.
        setenv("TZ", "UTC0", 1);
        tzset();
        TipOfTheDay::SetClock([] { return *DateFunc::DateToSerial({2024, 5, 7, 12, 0, 0}); });
        StartupState::Current().Reset();
        DazavazMainModule::ResetProgramEnd();
        // Without this section neither ShowAtStartup nor Last is stored. The test without tips
        // relies on that, as it writes no setting of its own.
        SettingsStore::Instance().DeleteSection(u"TipOfTheDay");
    }
    void TearDown() override {
        TipOfTheDay::SetClock(nullptr);
        SettingsStore::Instance().DeleteSection(u"TipOfTheDay");
        StartupState::Current().Reset();
        DazavazMainModule::ResetProgramEnd();
        unsetenv("TZ");
        tzset();
    }
};

TEST_F(StartPageProgramTest, TipsAtStartupShowTheTipWindowOnTheFirstTip) {
    // Visual Basic's True in number form. It has to be stored before Init::Main runs, because the
    // tip window opens during that call.
    SettingsStore::Instance().Write(u"TipOfTheDay", u"ShowAtStartup", u"-1");
    ProgramServices services(SettingsStore::Instance());
    QString title;
    bool modal = false;
    // The modal tip window runs its own event loop inside Init::Main, so this look at it must be
    // queued beforehand. The click ends that loop; without it Main would not return. If no tip is
    // open, the title stays empty and the check below fails.
    QTimer::singleShot(0, [&] {
        if (TipOfTheDay* tip = TipOfTheDay::Current()) {
            title = tip->windowTitle();
            modal = tip->isModal();
            tip->CloseButton().click();
        }
    });
    ASSERT_EQ(Init::Main({}, services, Environment()), Init::StartOutcome::Running);
    EXPECT_EQ(title, QStringLiteral("Tip of the day #1"));
    EXPECT_TRUE(modal);
    // The number stored is that of the tip just shown, matching "#1" in the title.
    EXPECT_EQ(SettingsStore::Instance().Read(u"TipOfTheDay", u"Last"), u"1");
    services.Window().Widget()->close();
}

TEST_F(StartPageProgramTest, WithoutTipsTheStartPageFillsTheWindow) {
    ProgramServices services(SettingsStore::Instance());
    bool tipShown = false;
    // Whether this fires inside Init::Main or in the processEvents call after it, it has run
    // before tipShown is checked.
    QTimer::singleShot(0, [&] { tipShown = TipOfTheDay::Current() != nullptr; });
    ASSERT_EQ(Init::Main({}, services, Environment()), Init::StartOutcome::Running);
    QApplication::processEvents();
    EXPECT_FALSE(tipShown);
    EXPECT_EQ(TipOfTheDay::Current(), nullptr);
    QMainWindow& window = *services.Window().Widget();
    AdPicture* page = services.Window().StartPage();
    ASSERT_NE(page, nullptr);
    // Events are processed after each resize so that the main window has laid out its panes before
    // any geometry is read.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        window.resize(size);
        QApplication::processEvents();
        ASSERT_TRUE(page->isVisible());
        // The page is a child of the client area, not of the window, so its origin is mapped into
        // window coordinates before the comparison.
        const QRect inWindow(page->mapTo(&window, QPoint(0, 0)), page->size());
        EXPECT_TRUE(window.rect().contains(inWindow));
        for (QWidget* part :
             {static_cast<QWidget*>(&page->Label(0)), static_cast<QWidget*>(&page->Label(5)),
              static_cast<QWidget*>(&page->AnalyzeButton()), static_cast<QWidget*>(&page->TipsButton()),
              static_cast<QWidget*>(&page->TutorialButton()), static_cast<QWidget*>(&page->Logo()),
              static_cast<QWidget*>(&page->Magnifier())}) {
            // Only the logo and the magnifier may be hidden; the next loop demands that the other
            // five parts are visible.
            if (!part->isVisible()) continue;
            EXPECT_TRUE(page->rect().contains(part->geometry()))
                << part->objectName().toStdString() << " " << size.width();
        }
        for (QWidget* part :
             {static_cast<QWidget*>(&page->Label(0)), static_cast<QWidget*>(&page->Label(5)),
              static_cast<QWidget*>(&page->AnalyzeButton()), static_cast<QWidget*>(&page->TipsButton()),
              static_cast<QWidget*>(&page->TutorialButton())})
            EXPECT_TRUE(part->isVisible()) << part->objectName().toStdString() << " " << size.width();
        // The problem panel below leaves the page 290 pixels at 800 x 600: too short for the logo
        // below Analyze and for the illustration, which then give way as their rules say.
        const bool tall = page->height() * 15 >= 6000;
        EXPECT_EQ(page->Logo().isVisible(), page->Layout().LogoVisible);
        EXPECT_EQ(page->Magnifier().isVisible(), page->Layout().IllustrationVisible);
        // The limit is 400 pixels, as 400 * 15 = 6000. A page of 290 pixels gives 4350, so there
        // the two pictures need only agree with the layout's own flags, as checked above.
        if (tall) {
            EXPECT_TRUE(page->Logo().isVisible()) << size.width();
            EXPECT_TRUE(page->Magnifier().isVisible()) << size.width();
        }
        ASSERT_TRUE(window.grab().save(QString::fromStdString(
            testing::TestTempPath("program-start-" + std::to_string(size.width()) + ".png"))));
    }
    // "T&ips" opens the tip window over the main window.
    page->TipsButton().click();
    // Unlike the tip at startup, this one must not block: click() has to return while the window
    // is still open.
    ASSERT_NE(TipOfTheDay::Current(), nullptr);
    EXPECT_EQ(TipOfTheDay::Current()->parentWidget(), &window);
    TipOfTheDay::Current()->close();
    window.close();
}

TEST_F(StartPageProgramTest, CommandLineHelpShowsAlignedColumns) {
    ProgramServices services(SettingsStore::Instance());
    QString title, text;
    int help = 0;
    // The help box is modal within Init::Main, so its contents are copied here and its close
    // button is clicked to let Main return.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<TabMsgBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->Text().toPlainText();
            help = box->HelpContext();
            box->CloseButton().click();
        }
    });
    EXPECT_EQ(Init::Main({u"/?"}, services, Environment()), Init::StartOutcome::EndProgram);
    EXPECT_EQ(title, QStringLiteral("Codrovan command line options"));
    EXPECT_EQ(help, 310);
    // Every two-column line has its second column at the same offset.
    int column = -1;
    int twoColumnLines = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // The first run of two spaces separates the columns, so single spaces within an option do
        // not count. In "/a b  text" the gap is at 4 and the second column at 6.
        const qsizetype gap = line.indexOf(QStringLiteral("  "));
        if (!(line.startsWith(QLatin1Char('/')) || line.startsWith(QStringLiteral("dazavaz "))) || gap < 0)
            continue;
        qsizetype second = gap;
        while (second < line.size() && line[second] == QLatin1Char(' ')) ++second;
        // The first two-column line sets the offset that the later ones must match.
        if (column < 0) column = static_cast<int>(second);
        EXPECT_EQ(second, column) << line.toStdString();
        ++twoColumnLines;
    }
    // The count keeps the loop from passing on a text in which it found no column lines.
    EXPECT_EQ(twoColumnLines, 7);
    EXPECT_NE(text.indexOf(QStringLiteral("Ignore analysis errors")), -1);
    // A tab would make character offsets useless as a measure of alignment.
    EXPECT_EQ(text.indexOf(QLatin1Char('\t')), -1);
}

}  // namespace
}  // namespace codrovan
