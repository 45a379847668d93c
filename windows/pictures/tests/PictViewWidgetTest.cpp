// The picture view on screen (offscreen at 96 dpi): what a user sees, probed by pixel, and the
// wheel and menu through real Qt events.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include "testsupport/QtTestApp.h"
#include "testsupport/TestTemp.h"
#include "toolkit/drawing/Bitmap.h"
#include "windows/pictures/ui/PictViewWidget.h"

namespace codrovan {
namespace {

// A new 24-bit bitmap that the caller owns.
BitmapHandle New24BitBitmap(int32_t width, int32_t height) {
    Bitmap bitmap;
    return bitmap.Create(width, height, 24) ? bitmap.GetHandle() : nullptr;
}

// The colour is 0xRRGGBB, so a fill of 0xFF0000 reads back as the same value through Rgb(). Every
// pixel gets the same colour, so the order of the lines in memory plays no part here.
StdPicture Filled(int32_t w, int32_t h, uint32_t rgb) {
    BitmapHandle dib = New24BitBitmap(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) dib->SetPixelRgb(x, y, rgb);
    return Picture::FromBitmap(dib);
}

// Counts the notifications and ignores their arguments; the wheel test uses the count to prove
// that several notches end in one zoom.
struct Host : PictViewOwner {
    int zoomed = 0;
    void Zoomed(float, int32_t) override { ++zoomed; }
};

// host is declared before widget and so is destroyed after it, which keeps the owner pointer given
// to the widget valid for the widget's whole life.
struct WidgetFixture : ::testing::Test {
    Host host;
    std::unique_ptr<PictViewWidget> widget;
    WidgetFixture() {
        // Qt needs an application object before the first widget is constructed, so this call has
        // to stay ahead of make_unique.
        testing_qt::App();
        widget = std::make_unique<PictViewWidget>(nullptr, &host);
        widget->resize(200, 150);
        // Fixed colours keep the pixel probes independent of the desktop theme. The tests compare
        // against pure black and against the background, so workspace, shadow and text must differ
        // from one another.
        QPalette palette(Qt::white);
        palette.setColor(QPalette::Dark, QColor(0xAB, 0xAB, 0xAB));  // application workspace
        palette.setColor(QPalette::Shadow, QColor(0x40, 0x40, 0x40));
        palette.setColor(QPalette::WindowText, Qt::black);
        widget->setPalette(palette);
        widget->show();
        QApplication::processEvents();
    }
    // Pending events run first, so that layout and updates caused by the preceding calls are in
    // the image. A file is written only when a name is given.
    QImage Grab(const char* name = nullptr) {
        QApplication::processEvents();
        QImage image = widget->grab().toImage();
        if (name) image.save(QString::fromStdString(testing::TestTempPath(name)));
        return image;
    }
    // Masks out the alpha byte, so that results compare directly with 0xRRGGBB constants.
    static QRgb Rgb(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }
};

TEST_F(WidgetFixture, PlaceholderFrameAndNothingWithoutIt) {
    PictView& view = widget->View();
    view.BorderStyle(0);
    view.Placeholder(true);
    const QImage frame = Grab("placeholder.png");
    // The background is sampled in the last column, to the right of both the frame and its shadow.
    // At 96 dpi 1 mm is 3.78 px, hence 200 - 3.78 gives 196 and 150 - 3.78 gives 146.
    const QRgb back = Rgb(frame, 199, 10);
    // w' = 200 px less 1 mm = 196, h' = 146: the frame's right and bottom lines, the shadow beside.
    EXPECT_EQ(Rgb(frame, 196, 60), 0x000000u);
    EXPECT_EQ(Rgb(frame, 100, 146), 0x000000u);
    EXPECT_EQ(Rgb(frame, 0, 60), 0x000000u);
    EXPECT_NE(Rgb(frame, 197, 60), back);
    EXPECT_NE(Rgb(frame, 100, 147), back);
    EXPECT_EQ(Rgb(frame, 198, 60), back);

    view.Placeholder(false);
    view.Text(u"Nothing here");
    const QImage empty = Grab();
    // Every third pixel is compared with the corner. With the placeholder off, neither a frame nor
    // the text may leave a mark, although a text is set.
    for (int y = 0; y < empty.height(); y += 3)
        for (int x = 0; x < empty.width(); x += 3)
            ASSERT_EQ(Rgb(empty, x, y), Rgb(empty, 0, 0)) << x << "," << y;
}

TEST_F(WidgetFixture, CentredNarrowPictureWithTurnedText) {
    PictView& view = widget->View();
    view.BorderStyle(0);
    view.SetDesignMode(true);
    view.Centered(true);
    view.SetDesignMode(false);
    view.SetPicture(Filled(50, 40, 0xFF0000));
    view.Text(u"Overview");
    const QImage image = Grab("centred.png");

    // Against the right edge with 1 mm free (x 146 to 195), vertically in the middle (y 55 to 94).
    EXPECT_EQ(Rgb(image, 147, 56), 0xFF0000u);
    // The picture's columns start at 196 - 50 = 146 and its rows at (150 - 40) / 2 = 55. The two
    // positive probes lie one pixel inside opposite corners, the negative ones just outside.
    EXPECT_EQ(Rgb(image, 194, 93), 0xFF0000u);
    EXPECT_NE(Rgb(image, 147, 53), 0xFF0000u);
    EXPECT_NE(Rgb(image, 198, 70), 0xFF0000u);
    // The text stands turned upwards left of the picture.
    int inked = 0;
    // Pure red has a qGray of 87 and would count as ink below 100, so the scan must stop before
    // column 146, where the picture begins.
    for (int y = 56; y < 150; ++y)
        for (int x = 100; x < 146; ++x) inked += qGray(image.pixel(x, y)) < 100;
    EXPECT_GT(inked, 20);
}

TEST_F(WidgetFixture, BarsCornerButtonAndScrollingWithoutRefresh) {
    PictView& view = widget->View();
    view.EnablePop(true);
    view.SetPicture(Filled(800, 600, 0x00FF00));
    QApplication::processEvents();
    EXPECT_TRUE(widget->HorizontalBar().isVisible());
    EXPECT_TRUE(widget->VerticalBar().isVisible());
    EXPECT_TRUE(widget->CornerButtonWidget().isVisible());
    EXPECT_EQ(widget->HorizontalBar().maximum(), view.HScroll().Max);
    // Taken after the events have run, so that the layout's own refreshes are already counted. The
    // hundred Pan calls may not add one, yet the bar's value must still follow the view.
    const int refreshes = widget->Refreshes();
    for (int i = 0; i < 100; ++i) view.Pan(i % 2 ? 1 : 3);
    EXPECT_EQ(widget->Refreshes(), refreshes);
    EXPECT_GT(widget->Repaints(), 0);
    EXPECT_EQ(widget->HorizontalBar().value(), view.HScroll().Value);
}

TEST_F(WidgetFixture, OneSelectionRectangleRedWhileActive) {
    widget->resize(400, 300);
    PictView& view = widget->View();
    view.BorderStyle(0);
    view.SetPicture(Filled(300, 200, 0xFFFFFF));
    widget->activateWindow();
    widget->setFocus();
    QApplication::processEvents();
    view.SetSelection(0.5f, 0.5f, 0.2f, 0.2f);
    // Drawn twice on purpose: an inverting draw would erase the rectangle the second time, and the
    // probe below would then find white.
    view.DrawSelection();
    view.DrawSelection();
    const QImage image = Grab("selection.png");
    const QRgb colour = Rgb(image, 150, 120);  // left edge at 0.5 x 300, middle of its height
    // Whether the window really becomes active depends on the platform, so red is demanded only
    // then; otherwise any colour but the picture's white will do.
    if (widget->IsActiveControl()) {
        EXPECT_EQ(colour, 0xFF0000u);
    }
    EXPECT_NE(colour, 0xFFFFFFu);
    view.SetSelection(0.1f, 0.1f, 0.2f, 0.2f);
    const QImage moved = Grab();
    EXPECT_EQ(Rgb(moved, 150, 120), 0xFFFFFFu);  // the old rectangle is gone
    // The new left edge is at 0.1 x 300 = 30, and the rectangle spans rows 20 to 60, so (30, 30)
    // lies on that edge.
    EXPECT_NE(Rgb(moved, 30, 30), 0xFFFFFFu);
}

TEST_F(WidgetFixture, WheelNotchesGiveOneZoom) {
    PictView& view = widget->View();
    view.SetPicture(Filled(800, 600, 0x0000FF));
    view.ZoomFactor(0.5f);
    // Cleared because setting the factor may itself have notified the owner.
    host.zoomed = 0;
    for (int i = 0; i < 3; ++i) {
        // An angle delta of 120 is one standard notch. sendEvent delivers at once without running
        // the event loop, so the three steps stay pending until processEvents, then go from 0.5 to
        // 0.8 together.
        QWheelEvent wheel(QPointF(50, 50), widget->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget.get(), &wheel);
    }
    EXPECT_EQ(view.PendingZoomSteps(), 3);
    EXPECT_EQ(host.zoomed, 0);
    QApplication::processEvents();
    EXPECT_EQ(host.zoomed, 1);
    EXPECT_NEAR(view.ZoomFactor(), 0.8, 1e-6);
}

TEST_F(WidgetFixture, KeysThroughQtEvents) {
    PictView& view = widget->View();
    view.SetPicture(Filled(800, 600, 0x0000FF));
    view.ZoomFactor(0.3f);
    QKeyEvent plus(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier,
                   QStringLiteral("+"));
    QApplication::sendEvent(widget.get(), &plus);
    EXPECT_NEAR(view.ZoomFactor(), 0.5, 1e-6);
    // At a factor of 0.5 the picture measures 400 x 300 and still exceeds the 200 x 150 widget, so
    // both directions can scroll. The key must reset the vertical position alone.
    view.ScrollTo(50, 50);
    // Keys reach the control also while a scroll bar has the focus.
    QKeyEvent top(QEvent::KeyPress, Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    QApplication::sendEvent(&widget->VerticalBar(), &top);
    EXPECT_EQ(view.VScroll().Value, 0);
    EXPECT_EQ(view.HScroll().Value, 50);
}

TEST_F(WidgetFixture, MenuShowsAndEnablesItsItems) {
    PictView& view = widget->View();
    view.EnablePreview(true);
    view.SetPicture(Filled(800, 600, 0x0000FF));
    view.ShowPopupMenu(10, 10);
    ASSERT_TRUE(widget->LastMenu());
    QStringList shown;
    // Builds one string from the visible entries, marking disabled ones, so a single comparison
    // covers order, wording and state. This relies on ShowPopupMenu returning while the menu still
    // exists.
    for (QAction* a : widget->LastMenu()->actions())
        if (a->isVisible() && !a->isSeparator()) shown << a->text() + (a->isEnabled() ? "" : " (off)");
    EXPECT_EQ(shown.join(QStringLiteral("|")).toStdString(),
              "&Copy|Zoom &in (off)|Zoom &out|&Actual size (off)|Fit to &width/height|&Fit in window|&Print "
              "preview...");
    widget->LastMenu()->close();
}

}  // namespace
}  // namespace codrovan
