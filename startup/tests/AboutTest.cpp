/*
 * Tests the About dialog by building it, sending it key and mouse events directly and reading its
 * child widgets by object name. The checks cover the texts, size and painted pixels, the ways to
 * close the box, the web links, dragging, and centring over an owner. Each test calls App() before
 * it creates a widget, because Qt widgets need an application object.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "startup/ui/About.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RecordingLauncher.h"

namespace codrovan {
namespace {

using testing_qt::App;

// Key and mouse clicks sent straight to a widget.
void KeyClick(QWidget* widget, Qt::Key key) {
    // sendEvent delivers at once and returns after the handler has run, so a test can check the
    // result on its next line.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}
void MouseClick(QWidget* widget) {
    // The click lands in the widget's centre. The release carries NoButton as the pressed buttons,
    // since Qt reports the state after the event.
    QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

QString Text(const About& about, const char* name) {
    auto* label = about.findChild<QLabel*>(QString::fromLatin1(name));
    // The marker text makes an absent label a failed comparison instead of a null pointer access.
    return label ? label->text() : QStringLiteral("<missing>");
}

TEST(AboutTest, ShowsNameVersionDescriptionAndMaker) {
    App();
    About about;
    EXPECT_EQ(Text(about, "ProgName"), QStringLiteral("Codrovan"));
    EXPECT_EQ(Text(about, "VersionString"), QStringLiteral("v10.3.02"));
    EXPECT_EQ(
        Text(about, "Description"),
        QStringLiteral("This program analyzes Visual Basic code. Compatible with VB versions 3.0-6.0, VB.NET "
                       "2002-2013 and VBA."));
    // Just the first word is compared, so the rest of the notice can change without breaking the
    // test.
    EXPECT_TRUE(Text(about, "Copyright").startsWith(QStringLiteral("Copyright")));
    EXPECT_EQ(about.size(), QSize(About::Px(6300), About::Px(3435)));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);

    // The logo keeps equal right and top margins.
    auto* logo = about.findChild<QLabel*>(QStringLiteral("QuillonPic"));
    ASSERT_NE(logo, nullptr);
    // QRect::right() is left + width - 1, hence the extra 1. In a box 420 wide, a logo 300 wide at
    // x 110 has right 409 and a margin of 10.
    EXPECT_EQ(about.width() - logo->geometry().right() - 1, logo->y());

    about.show();
    QImage image = about.grab().toImage();
    // A picture is written only when the variable names a folder; a failed save then stops the
    // test.
    if (const char* shots = std::getenv("CODROVAN_SCREENSHOTS")) {
        ASSERT_TRUE(image.save(QString::fromUtf8(std::string(shots) + "/about.png")));
    }
    // The orange band on the left and the line right of it.
    EXPECT_EQ(image.pixelColor(5, image.height() / 2), QColor(255, 174, 94));
    // pixelColor takes image pixels while Px gives widget units, so these checks rely on a ratio
    // of one to one.
    EXPECT_EQ(image.pixelColor(About::Px(600), image.height() / 2), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(About::Px(600) + 2, 2), QColor(Qt::white));
}

TEST(AboutTest, EnterEscapeAndOKCloseTheBox) {
    App();
    // A closed box can't take the second key, so each key gets a fresh one.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        About about;
        about.show();
        KeyClick(&about, Qt::Key(key));
        EXPECT_FALSE(about.isVisible()) << key;
    }
    About about;
    about.show();
    MouseClick(about.findChild<QPushButton*>(QStringLiteral("OK")));
    EXPECT_FALSE(about.isVisible());
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

TEST(AboutTest, LogoAndLinkOpenTheWebSite) {
    App();
    RecordingLauncher launcher;
    About about;
    about.show();
    MouseClick(about.findChild<QLabel*>(QStringLiteral("QuillonPic")));
    MouseClick(about.findChild<QLabel*>(QStringLiteral("URL")));
    // The count is asserted first because indexing an empty list would be undefined.
    ASSERT_EQ(launcher.Calls().size(), 2u);
    EXPECT_EQ(launcher.Calls()[0].argv,
              (std::vector<std::string>{"xdg-open", "https://www.codrovan.example/"}));
}

TEST(AboutTest, APressNearTheLeftEdgeDragsTheBox) {
    App();
    About about;
    about.move(200, 200);
    about.show();
    QPoint start = about.pos();
    // mapToGlobal uses the box's position at the time of the call, so later events follow a box
    // that has moved.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, about.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&about, &event);
    };
    send(QEvent::MouseButtonPress, {1, 50}, Qt::LeftButton);
    send(QEvent::MouseMove, {31, 70}, Qt::LeftButton);
    // From (1, 50) to (31, 70) the pointer travels 30 right and 20 down, and the box must move by
    // the same amount.
    EXPECT_EQ(about.pos(), start + QPoint(30, 20));
    send(QEvent::MouseButtonRelease, {31, 70}, Qt::NoButton);
    QPoint after = about.pos();
    // A press away from the edge does not drag.
    send(QEvent::MouseButtonPress, {200, 50}, Qt::LeftButton);
    send(QEvent::MouseMove, {230, 90}, Qt::LeftButton);
    EXPECT_EQ(about.pos(), after);
}

TEST(AboutTest, ShowModalCentresOverTheOwnerAndReturnsWhenClosed) {
    App();
    QWidget owner;
    owner.setGeometry(100, 100, 800, 600);
    owner.show();
    QPoint centre;
    // ShowModal blocks until the box closes, so the check is queued beforehand and runs inside the
    // modal event loop. Without its Escape key the test would hang.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<About*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        centre = about->geometry().center();
        KeyClick(about, Qt::Key_Escape);
    });
    About::ShowModal(&owner);
    // Integer centres are rounded, so a difference of up to two pixels counts as centred.
    EXPECT_LE((centre - owner.frameGeometry().center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace codrovan
