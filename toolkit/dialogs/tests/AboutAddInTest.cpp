/*
 * Checks where the about box places itself, that Enter and Esc close it, and how its band is
 * painted. The tests use real widgets and compare geometry, window flags and pixels of a grabbed
 * image.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/dialogs/ui/AboutAddIn.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

class AboutAddInTest : public ::testing::Test {
  protected:
    // Widgets need the application object, so it is fetched before each test body builds one.
    void SetUp() override { testing_qt::App(); }
};

TEST_F(AboutAddInTest, CentresOverAVisibleOwnerAndOnTheScreenForAHiddenOne) {
    // The owner is deliberately not shown yet, so the box has to ignore its geometry and use the
    // screen.
    QMainWindow owner;
    owner.setGeometry(20, 30, 500, 400);
    AboutAddIn hidden(QStringLiteral("Graphavel"), QStringLiteral("Trees."), QPixmap(), &owner);
    hidden.PlaceFor(&owner);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Integer centres of odd and even sizes can differ by one, hence the tolerance.
    EXPECT_NEAR(hidden.frameGeometry().center().x(), screen.center().x(), 1);
    EXPECT_NEAR(hidden.frameGeometry().center().y(), screen.center().y(), 1);

    owner.show();
    AboutAddIn over(QStringLiteral("Graphavel"), QStringLiteral("Trees."), QPixmap(), &owner);
    over.PlaceFor(&owner);
    // Centred with the frame it gets once shown, the one of the owner on screen.
    const QRect outer(over.pos(), over.size().grownBy(VISUALFX::ExpectedFrame(over)));
    EXPECT_NEAR(outer.center().x(), owner.frameGeometry().center().x(), 1);
    EXPECT_NEAR(outer.center().y(), owner.frameGeometry().center().y(), 1);

    AboutAddIn designed(QStringLiteral("Graphavel"), QStringLiteral("Trees."), QPixmap(), nullptr);
    const QPoint before = designed.pos();
    // Without an owner PlaceFor must leave the position alone.
    designed.PlaceFor(nullptr);
    EXPECT_EQ(designed.pos(), before);
}

TEST_F(AboutAddInTest, EnterAndEscCloseAndTheBandIsPainted) {
    // Each key gets a box of its own, because the key before it has closed the last one.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        AboutAddIn box(QStringLiteral("Namewarden"), QStringLiteral("Checks names."), QPixmap(), nullptr);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Namewarden"));
        box.show();
        // Framed and titled on screen too.
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Namewarden"));
        EXPECT_FALSE(box.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(box.windowFlags().testFlag(Qt::WindowTitleHint));
        QTest::keyClick(&box, key);
        EXPECT_FALSE(box.isVisible()) << key;
    }
    AboutAddIn box(QStringLiteral("Namewarden"), QStringLiteral("Checks names."), QPixmap(), nullptr);
    EXPECT_EQ(box.TitleLabel()->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(box.OkButton()->palette().color(QPalette::Button), AboutAddIn::BandColor());
    const QImage shown = box.grab().toImage();
    ASSERT_TRUE(shown.save(QString::fromStdString(testing::TestTempPath("about-addin.png"))));
    // Columns 0 and 39 are the band's two edges and 20 lies inside it; column 40 is the black line
    // and 41 the start of the white area. Image columns are device pixels, so these numbers hold
    // at a scale of 1.
    for (int x : {0, 20, 39}) EXPECT_EQ(shown.pixelColor(x, 10), QColor(255, 174, 94)) << x;
    EXPECT_EQ(shown.pixelColor(40, 10), QColor(Qt::black));
    EXPECT_EQ(shown.pixelColor(41, 10), QColor(Qt::white));
}

}  // namespace
}  // namespace codrovan
