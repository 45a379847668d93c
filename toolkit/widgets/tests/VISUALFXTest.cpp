// Window placement over fake screens, the hourglass pair, the dialog font and the screen values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <cmath>
#include <memory>
#include <tuple>

#include "testsupport/QtTestApp.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/Screens.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan {
namespace {

// One screen 1024 x 768 pixels whose panel takes the lowest 28 pixels, and a second one to its
// right.
std::vector<Screens::Screen> TwoScreens() {
    return {{QRect(0, 0, 1024, 768), QRect(0, 0, 1024, 740)},
            {QRect(1024, 0, 800, 600), QRect(1024, 0, 800, 600)}};
}

class VISUALFXTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing_qt::App();
        Screens::SetList(TwoScreens);
        QApplication::setActiveWindow(nullptr);
    }
    void TearDown() override {
        QApplication::setActiveWindow(nullptr);
        Screens::SetList(nullptr);
    }
    // A top-level window of the size in twips at the position in twips.
    static std::unique_ptr<QWidget> Window(int left, int top, int width, int height) {
        auto window = std::make_unique<QWidget>();
        window->setGeometry(VISUALFX::TwipsToPixelsX(left), VISUALFX::TwipsToPixelsY(top),
                            VISUALFX::TwipsToPixelsX(width), VISUALFX::TwipsToPixelsY(height));
        return window;
    }
    // The outer rectangle a window will have on screen: a dialog not shown yet gets its frame then.
    static QRect Outer(const QWidget& window) {
        return QRect(window.frameGeometry().topLeft(),
                     window.frameGeometry().size().grownBy(VISUALFX::ExpectedFrame(window)));
    }
    static void Activate(QWidget& window) {
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

TEST_F(VISUALFXTest, TwipsPerPixelOfTheScreen) {
    EXPECT_EQ(VISUALFX::TwipsPerPixelX(), 15);
    EXPECT_EQ(VISUALFX::TwipsPerPixelY(), 15);
    EXPECT_EQ(VISUALFX::GetScreenDPI(), 96);
    EXPECT_FALSE(VISUALFX::IsDPIVirtualized());
    EXPECT_EQ(VISUALFX::TwipsToPixelsX(3000), 200);
    EXPECT_GT(VISUALFX::GetColorBits(nullptr), 0);
    EXPECT_EQ(VISUALFX::GetColorCount(nullptr), std::pow(2.0, VISUALFX::GetColorBits(nullptr)));
    Screens::InstallScreenValues();
    EXPECT_EQ(ScaleConvert::ScreenTwipsPerPixelX(), 15);
}

TEST_F(VISUALFXTest, MoveFormOnScreenKeepsTheWindowInTheWorkArea) {
    Screens::SetList([] { return std::vector<Screens::Screen>{TwoScreens().front()}; });
    // width, left asked, top asked, left (pixels) given, top (pixels) given
    const std::tuple<int, int, int, int, int> cases[] = {
        {3000, 20000, 0, 824, 0},       // the work area's right edge is 15360 twips: left 12360
        {20000, 20000, 0, 1333, 0},     // wider than the work area: keeps 20000 (1333 pixels)
        {3000, -600, -600, 0, 0},       // left of and above the area
        {3000, 1500, 12000, 100, 640},  // the panel's 28 pixels stay free: bottom edge 11100
        {3000, 3000, 1500, 200, 100},   // inside: unchanged
    };
    for (const auto& [width, left, top, x, y] : cases) {
        auto window = Window(0, 0, width, 1500);
        VISUALFX::MoveFormOnScreen(*window, left, top, -1, -1);
        EXPECT_EQ(window->geometry().topLeft(), QPoint(x, y)) << width << " " << left << " " << top;
        EXPECT_EQ(window->width(), VISUALFX::TwipsToPixelsX(width));
    }
    auto moved = Window(0, 0, 3000, 1500);
    VISUALFX::MoveFormOnScreen(*moved, 20000, 0, -1, -1);
    EXPECT_EQ(VISUALFX::FormLeft(*moved), 12360);
    // A window on the second screen stays there.
    Screens::SetList(TwoScreens);
    auto right = Window(0, 0, 3000, 1500);
    VISUALFX::MoveFormOnScreen(*right, 16000, 0, 3000, 1500);
    EXPECT_EQ(right->x(), 1067);
    // A maximised or minimised window never moves.
    for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        auto window = Window(1500, 1500, 3000, 1500);
        window->setWindowState(state);
        const QRect before = window->geometry();
        VISUALFX::MoveFormOnScreen(*window, 20000, 20000, -1, -1);
        EXPECT_EQ(window->geometry(), before);
    }
}

// A window placed before it is shown gets the frame of the windows on screen: its title bar
// stays inside the work area, not below the panel.
TEST_F(VISUALFXTest, AWindowNotShownYetIsPlacedWithTheFrameItWillGet) {
    Screens::SetList([] { return std::vector<Screens::Screen>{TwoScreens().front()}; });
    auto framed = Window(1500, 1500, 3000, 1500);
    framed->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(framed.get()));
    const QRect outer = framed->frameGeometry(), inner = framed->geometry();
    ASSERT_NE(outer, inner) << "the platform gives its windows no frame";
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(),
                         outer.right() - inner.right(), outer.bottom() - inner.bottom());
    auto placed = Window(0, 0, 3000, 1500);
    EXPECT_EQ(VISUALFX::ExpectedFrame(*placed), frame);
    EXPECT_EQ(VISUALFX::ExpectedFrame(*framed), QMargins());  // on screen: its own frame counts
    auto frameless = Window(0, 0, 3000, 1500);
    frameless->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    EXPECT_EQ(VISUALFX::ExpectedFrame(*frameless), QMargins());
    EXPECT_EQ(VISUALFX::FormHeight(*placed), (100 + frame.top() + frame.bottom()) * 15.0);
    // Asked for the bottom of the work area (740 pixels), the whole frame stays above it.
    VISUALFX::MoveFormOnScreen(*placed, 0, 11100, -1, -1);
    EXPECT_EQ(placed->height(), 100);
    EXPECT_LE(placed->y() + 100 + frame.top() + frame.bottom(), 741);
}

TEST_F(VISUALFXTest, WorkAreaOfTheNearestScreen) {
    const std::pair<PixelRect, PixelRect> cases[] = {
        {{10, 10, 100, 100}, {0, 0, 1024, 740}},          {{1100, 10, 1200, 100}, {1024, 0, 1824, 600}},
        {{900, 10, 1500, 100}, {1024, 0, 1824, 600}},      // more of it on the second screen
        {{5000, 5000, 5100, 5100}, {1024, 0, 1824, 600}},  // on no screen: the nearest
        {{-900, 300, -800, 400}, {0, 0, 1024, 740}},
    };
    for (const auto& [rect, area] : cases) EXPECT_EQ(VISUALFX::GetMonitorWorkArea(rect), area) << rect.Left;
    Screens::SetList([] { return std::vector<Screens::Screen>{}; });
    EXPECT_EQ(VISUALFX::GetMonitorWorkArea({0, 0, 10, 10}), (PixelRect{0, 0, -1, -1}));
}

TEST_F(VISUALFXTest, LimitFormSize) {
    // width, min, max, expected width
    const std::tuple<int, float, float, int> cases[] = {
        {7005, 6000, 5000, 6000}, {7005, 0, 5000, 4995}, {3000, 6000, 0, 6000},
        {7005, 0, 0, 7005},       {7005, -1, -1, 7005},
    };
    for (const auto& [width, minimum, maximum, expected] : cases) {
        auto window = Window(0, 0, width, 3000);
        VISUALFX::LimitFormSize(*window, minimum, maximum, 4500, 0);
        EXPECT_EQ(VISUALFX::FormWidth(*window), expected) << minimum << " " << maximum;
        EXPECT_EQ(VISUALFX::FormHeight(*window), 4500);
    }
    for (Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowMinimized}) {
        auto window = Window(0, 0, 7005, 3000);
        window->setWindowState(state);
        VISUALFX::LimitFormSize(*window, 6000, 5000, 0, 0);
        EXPECT_EQ(window->width(), 467);
    }
}

TEST_F(VISUALFXTest, CenterFormOfALoadingDialogCentresOverTheActiveWindow) {
    auto main = Window(1500, 1500, 9000, 6000);
    main->setObjectName(QStringLiteral("frmMain"));
    Activate(*main);
    QDialog dialog(main.get());
    dialog.setGeometry(0, 0, 200, 100);
    VISUALFX::CenterForm(dialog);
    EXPECT_EQ(Outer(dialog).center(), main->frameGeometry().center());
    EXPECT_EQ(VISUALFX::FindLoadedForm(QStringLiteral("frmMain")), VISUALFX::FindPointerFormIndex(&dialog));
    EXPECT_EQ(VISUALFX::FindLoadedForm(QStringLiteral("frmmain")), -1);
    EXPECT_EQ(VISUALFX::GetMDIKind(*main), 0);
    EXPECT_EQ(VISUALFX::GetActiveWindowHandle(), main.get());

    // The active window itself and the only loaded window are centred on the screen.
    VISUALFX::CenterForm(*main);
    EXPECT_EQ(main->frameGeometry().center(), QRect(0, 0, 1024, 768).center());
}

TEST_F(VISUALFXTest, CenterFormOverTheMDIParent) {
    QMainWindow parent;
    parent.setObjectName(QStringLiteral("Dazavaz"));
    auto* area = new QMdiArea;
    parent.setCentralWidget(area);
    parent.setGeometry(100, 100, 700, 500);
    auto* child = area->addSubWindow(new QLabel(QStringLiteral("code")));
    child->show();
    Activate(parent);
    area->setActiveSubWindow(child);
    EXPECT_EQ(VISUALFX::GetMDIKind(parent), 2);
    EXPECT_EQ(VISUALFX::GetMDIKind(*child), 1);
    EXPECT_EQ(VISUALFX::GetMDIKind(*child->widget()), 1);
    EXPECT_EQ(VISUALFX::ActiveForm(), child);
    EXPECT_EQ(VISUALFX::FindMDIFormIndex(), VISUALFX::FindLoadedForm(QStringLiteral("Dazavaz")));

    QDialog dialog;
    dialog.setGeometry(0, 0, 200, 100);
    VISUALFX::CenterForm(dialog);
    EXPECT_EQ(Outer(dialog).center(), parent.frameGeometry().center());

    // The hourglass of an active MDI child is the parent's.
    VISUALFX::ShowHourglass();
    EXPECT_EQ(parent.cursor().shape(), Qt::WaitCursor);
    VISUALFX::RestoreMousePointer();
    EXPECT_EQ(parent.cursor().shape(), Qt::ArrowCursor);

    // An MDI child stays inside the MDI area; a larger width is narrowed to it.
    const QSize inner = area->viewport()->size();
    VISUALFX::MoveFormOnScreen(*child, 100000, 0, 100000, -1);
    EXPECT_EQ(child->geometry().topLeft(), QPoint(0, 0));
    EXPECT_EQ(child->width(), inner.width());
}

TEST_F(VISUALFXTest, OneRestoreClearsAnyNumberOfHourglasses) {
    // Without an active window nothing happens.
    auto idle = Window(0, 0, 3000, 3000);
    VISUALFX::ShowHourglass();
    EXPECT_EQ(idle->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(VISUALFX::GetActiveWindowHandle(), nullptr);

    auto window = Window(0, 0, 3000, 3000);
    Activate(*window);
    VISUALFX::ShowHourglass();
    VISUALFX::ShowHourglass();
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    VISUALFX::RestoreMousePointer();
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    {
        Hourglass wait;
        EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(VISUALFXTest, SetDialogFontSwapsOnlyMSSansSerif) {
    QWidget form;
    auto* code = new QLineEdit(&form);
    code->setFont(QFont(QStringLiteral("Courier New"), 10));
    code->setGeometry(0, 0, 100, 17);
    auto* tall = new QCheckBox(QStringLiteral("Tall"), &form);
    tall->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    tall->setGeometry(0, 20, 100, 20);  // 300 twips
    auto* usual = new QCheckBox(QStringLiteral("Usual"), &form);
    usual->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    usual->setGeometry(0, 50, 100, 17);  // 255 twips
    auto* label = new QLabel(QStringLiteral("Label"), &form);
    label->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    VISUALFX::SetDialogFont(form);
    const QFont dialogFont = QApplication::font();
    EXPECT_EQ(code->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(code->font().pointSize(), 10);
    EXPECT_EQ(code->height(), 17);
    EXPECT_EQ(tall->font().family(), dialogFont.family());
    EXPECT_EQ(tall->height(), 20);
    EXPECT_EQ(usual->font().family(), dialogFont.family());
    EXPECT_EQ(usual->font().pointSizeF(), dialogFont.pointSizeF());
    EXPECT_EQ(usual->height(), 18);  // one pixel more
    EXPECT_EQ(label->font().family(), dialogFont.family());
}

TEST_F(VISUALFXTest, MoveAndResizeControlsInTwips) {
    QWidget form;
    auto* control = new QLineEdit(&form);
    control->setGeometry(10, 20, 30, 40);
    VISUALFX::ResizeControl(*control, 1500, -1);
    EXPECT_EQ(control->geometry(), QRect(10, 20, 100, 40));
    VISUALFX::MoveControl(*control, -1, 300, -1, 150);
    EXPECT_EQ(control->geometry(), QRect(10, 20, 100, 10));
    VISUALFX::MoveControl(*control, 0, 0, 15, 15);
    EXPECT_EQ(control->geometry(), QRect(0, 0, 1, 1));
    VISUALFX::LockWindow(&form);
    EXPECT_FALSE(form.updatesEnabled());
    VISUALFX::LockWindow(nullptr);
    EXPECT_TRUE(form.updatesEnabled());
}

}  // namespace
}  // namespace codrovan
