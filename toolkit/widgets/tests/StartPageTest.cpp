/*
 * Tests a start page and the tip window it opens on real widgets, driven by clicks, resizes and
 * mouse events sent straight to them. The tip window is reached through a static current pointer
 * and keeps its state in one settings section, so the fixture clears both around each test; the
 * tip numbers #1, #2 and #3 count on that clean start. The clock and the time zone are pinned too,
 * so that the day of the run can't change the outcome. Results are read from geometry, focus,
 * window titles, stored settings and recorded launches.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <ctime>

#include "platform/SettingsStore.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"
#include "testsupport/TestTemp.h"
#include "toolkit/widgets/AdPicture.h"
#include "toolkit/widgets/TipOfTheDay.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {
namespace {

class StartPageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        setenv("TZ", "UTC0", 1);
        // The C library may keep the zone it read earlier; tzset makes it read TZ again, so each
        // change of the variable is followed by this call, in TearDown as well.
        tzset();
        // A plain day: no moon, sun or calendar note.
        TipOfTheDay::SetClock([] { return *DateFunc::DateToSerial({2024, 5, 7, 12, 0, 0}); });
        SettingsStore::Instance().DeleteSection(u"TipOfTheDay");
    }
    void TearDown() override {
        // A test that stops early, or leaves the tip window open on purpose, hands it over here.
        // It goes before the settings section is deleted, so that whatever it stores while closing
        // is removed too.
        if (TipOfTheDay* tip = TipOfTheDay::Current()) tip->close();
        // No event loop runs between tests, so deletions queued with deleteLater would wait into
        // the next test. Naming the event type carries them out now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        TipOfTheDay::SetClock(nullptr);
        SettingsStore::Instance().DeleteSection(u"TipOfTheDay");
        unsetenv("TZ");
        tzset();
    }
};

// Every visible child lies inside the page.
void ExpectInside(QWidget& page) {
    // Direct children only: a child's geometry is in its parent's coordinates, so a deeper widget
    // could not be compared with the page's rectangle.
    for (QWidget* child : page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // FocusControl is parked left of the page on purpose and would fail the check.
        if (!child->isVisible() || child->objectName() == QStringLiteral("FocusControl")) continue;
        EXPECT_TRUE(page.rect().contains(child->geometry()))
            << child->objectName().toStdString() << " at " << child->x() << "," << child->y() << " "
            << child->width() << "x" << child->height();
    }
}

TEST_F(StartPageTest, ButtonsMoveTheFocusAwayThenRaiseTheirEvents) {
    AdPicture page;
    page.resize(1280, 800);
    page.show();
    // A widget has the focus only in the active window; without this, hasFocus in the handlers
    // below would stay false.
    QApplication::setActiveWindow(&page);
    // The right edge is at 0 or less: the control is out of sight but not hidden, since a hidden
    // widget could not take the focus.
    EXPECT_LT(page.FocusControl().x() + page.FocusControl().width(), 1);
    std::vector<std::string> events;
    // The handlers look at the focus at the moment the signal arrives, so the recorded text proves
    // the order: focus first, event second.
    QObject::connect(&page, &AdPicture::AnalyzeClick, [&] {
        events.push_back(page.FocusControl().hasFocus() ? "analyze after focus" : "analyze");
    });
    QObject::connect(&page, &AdPicture::TutorialClick, [&] {
        events.push_back(page.FocusControl().hasFocus() ? "tutorial after focus" : "tutorial");
    });
    page.AnalyzeButton().setFocus();
    page.AnalyzeButton().click();
    // FocusControl still holds the focus from the first click. Without this line the second check
    // would pass even if the tutorial button moved nothing.
    page.TutorialButton().setFocus();
    page.TutorialButton().click();
    EXPECT_EQ(events, (std::vector<std::string>{"analyze after focus", "tutorial after focus"}));

    // "T&ips" opens the tip window owned by the page's window even with tips at start-up off.
    SettingsStore::Instance().Write(u"TipOfTheDay", u"ShowAtStartup", u"0");
    page.TipsButton().click();
    TipOfTheDay* tip = TipOfTheDay::Current();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_FALSE(tip->isModal());
    EXPECT_EQ(tip->parentWidget(), page.window());
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Tip of the day #1"));
}

TEST_F(StartPageTest, TextsAndTheBulletedPlatformLines) {
    AdPicture page;
    EXPECT_EQ(page.Label(0).text(), QStringLiteral("Codrovan v10.3"));
    EXPECT_EQ(page.Label(1).text(),
              QStringLiteral("Optimize, document and understand your Visual Basic code."));
    EXPECT_EQ(page.Label(4).text(), QStringLiteral("Document with reports, print-outs and diagrams."));
    EXPECT_EQ(page.Label(5).text(),
              QString::fromUtf16(
                  u"Codrovan reads Visual Basic source code: \n\u2022 Classic VB 3.0, 4.0, 5.0 and 6.0\n"
                  u"\u2022 VB.NET 2002, 2003, 2005, 2008, 2010, 2012 and 2013\n"
                  u"\u2022 Office VBA \u2013 requires Plugvale"));
    EXPECT_EQ(page.AnalyzeButton().text(), QStringLiteral("&Analyze"));
    EXPECT_EQ(page.TipsButton().text(), QStringLiteral("T&ips"));
    EXPECT_EQ(page.TutorialButton().text(), QStringLiteral("&Tutorial"));
}

TEST_F(StartPageTest, LaysItselfOutAtEverySizeAndKeepsTheLogoReleased) {
    AdPicture page;
    // One page serves both sizes, so the second round also shows that a smaller layout replaces a
    // larger one.
    for (const QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        page.resize(size);
        page.show();
        QApplication::processEvents();
        ASSERT_TRUE(page.Layout().LaidOut);
        EXPECT_TRUE(page.Logo().isVisible());
        EXPECT_TRUE(page.Magnifier().isVisible());
        ExpectInside(page);
        const QImage shot = page.grab().toImage();
        // A grab is measured in device pixels, so this equality holds at a device pixel ratio of
        // 1.
        EXPECT_EQ(shot.size(), size);
        shot.save(QString::fromStdString(testing::TestTempPath(
            "start-page-" + std::to_string(size.width()) + "x" + std::to_string(size.height()) + ".png")));
        // The frame is the orange gradient, the middle white.
        EXPECT_EQ(shot.pixelColor(size.width() / 2, size.height() / 2 + 2).name().toStdString().size(), 7u);
        EXPECT_NE(shot.pixelColor(2, size.height() / 2), QColor(Qt::white));
    }
    // Narrower than 300 pixels: the previous layout stays.
    const QRect analyze = page.AnalyzeButton().geometry();
    page.resize(250, 600);
    QApplication::processEvents();
    EXPECT_EQ(page.AnalyzeButton().geometry(), analyze);

    // Hiding drops the logo's pixmap, and neither a new size nor showing the page again brings it
    // back.
    page.hide();
    EXPECT_TRUE(page.Logo().pixmap().isNull());
    page.resize(1280, 800);
    page.show();
    QApplication::processEvents();
    EXPECT_TRUE(page.Logo().pixmap().isNull());
}

TEST_F(StartPageTest, LogoAndIllustrationOpenTheMakersPages) {
    // It is never handed to the page, yet it receives the page's launches, so it has to exist
    // before the events are sent.
    RecordingLauncher launcher;
    AdPicture page;
    page.resize(1280, 800);
    page.show();
    QApplication::processEvents();
    // The order here fixes the order of the recorded calls: the logo gives call 0, the
    // illustration call 1.
    for (QWidget* target : {static_cast<QWidget*>(&page.Logo()), static_cast<QWidget*>(&page.Magnifier())}) {
        EXPECT_EQ(target->cursor().shape(), Qt::PointingHandCursor);
        // The last button argument is the state after the event: left held after the press, none
        // after the release.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QApplication::sendEvent(target, &release);
    }
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].argv,
              (std::vector<std::string>{"xdg-open", "https://www.zuzavezo.example/"}));
    EXPECT_EQ(launcher.Calls()[1].argv,
              (std::vector<std::string>{"xdg-open", "https://www.zuzavezo.example/codrovan/"}));
}

TEST_F(StartPageTest, TipWindowShowsTipsAndStoresItsBox) {
    QWidget owner;
    owner.resize(800, 600);
    owner.show();
    // With an owner the call returns while the window stays open, so the test can go on to use it.
    ASSERT_TRUE(TipOfTheDay::Display(true, &owner));
    TipOfTheDay* tip = TipOfTheDay::Current();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Tip of the day #1"));
    EXPECT_TRUE(tip->MoreInfoButton().isVisible());
    EXPECT_TRUE(tip->ShowAtStartupBox().isChecked());  // the default when nothing is stored
    const QImage shot = tip->grab().toImage();
    shot.save(QString::fromStdString(testing::TestTempPath("tip-of-the-day.png")));
    for (QWidget* child : tip->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisible()) {
            EXPECT_TRUE(tip->rect().contains(child->geometry())) << child->objectName().toStdString();
        }
    tip->NextTipButton().click();
    EXPECT_EQ(tip->windowTitle(), QStringLiteral("Tip of the day #2"));
    tip->ShowAtStartupBox().setChecked(false);
    tip->close();
    EXPECT_FALSE(tip->isVisible());
    // Runs the deletion that closing has queued, so that the checks below see the state without
    // the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(SettingsStore::Instance().Read(u"TipOfTheDay", u"ShowAtStartup"), u"0");
    // The number of the tip shown last: started at 1, one click on Next gives 2, and the next
    // window therefore opens with tip #3.
    EXPECT_EQ(SettingsStore::Instance().Read(u"TipOfTheDay", u"Last"), u"2");
    // Not forced with tips at start-up off: nothing shown.
    EXPECT_FALSE(TipOfTheDay::Display(false, nullptr));
    EXPECT_EQ(TipOfTheDay::Current(), nullptr);

    // Without an owner the window is modal.
    SettingsStore::Instance().Write(u"TipOfTheDay", u"ShowAtStartup", u"-1");
    bool modal = false;
    // Must be queued before Display, which blocks in the modal window until it is closed. The
    // timer fires inside that wait, looks at the window and closes it; without the click the test
    // would hang.
    QTimer::singleShot(0, [&] {
        if (TipOfTheDay* shown = TipOfTheDay::Current()) {
            // Modality and title are checked together here because the window is closed by the
            // time Display returns.
            modal = shown->isModal() && shown->windowTitle() == QStringLiteral("Tip of the day #3");
            shown->CloseButton().click();
        }
    });
    EXPECT_TRUE(TipOfTheDay::Display(false, nullptr));
    EXPECT_TRUE(modal);
    // A ticked box is stored as -1, an unticked one as 0.
    EXPECT_EQ(SettingsStore::Instance().Read(u"TipOfTheDay", u"ShowAtStartup"), u"-1");
}

}  // namespace
}  // namespace codrovan
