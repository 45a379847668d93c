/*
 * Picks a monitor by area or window and reports its work area in twips or pixels. The Init methods
 * store only the monitor's index, and each getter calls Compute, which reads the screen list
 * afresh. Until a monitor has been picked, the edges are those of the whole screen that Screens
 * reports.
 */
#include "toolkit/widgets/Monitor.h"

#include <QWidget>
#include <cmath>

#include "toolkit/widgets/Screens.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

int32_t Nearest(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

Monitor::Monitor() {
    UseTwips(true);
}

void Monitor::UseTwips(bool value) {
    useTwips_ = value;
    // The factors turn pixels into the chosen unit: at 96 dpi a pixel is 15 twips, and in pixel
    // mode the factor is 1.
    factorX_ = value ? Nearest(Screens::TwipsPerPixelX()) : 1;
    factorY_ = value ? Nearest(Screens::TwipsPerPixelY()) : 1;
}

void Monitor::InitToArea(float leftTwips, float topTwips, float widthTwips, float heightTwips) {
    if (!monitorsSupported_) return;
    const double tppX = Screens::TwipsPerPixelX(), tppY = Screens::TwipsPerPixelY();
    const int32_t left = Nearest(leftTwips / tppX), top = Nearest(topTwips / tppY);
    // QRect's corner points are inclusive, hence the - 1: at 15 twips per pixel, left 1500 and
    // width 3000 give pixels 100 to 299.
    const int32_t right = Nearest(widthTwips / tppX + left - 1),
                  bottom = Nearest(heightTwips / tppY + top - 1);
    const int index = Screens::Nearest(QRect(QPoint(left, top), QPoint(right, bottom)), Screens::List());
    // A negative index keeps the monitor picked earlier.
    if (index >= 0) monitor_ = index;
}

void Monitor::InitToForm(const QWidget& form) {
    InitTohWnd(form);
}

void Monitor::InitToActiveForm() {
    if (QWidget* active = VISUALFX::ActiveForm()) InitToForm(*active);
}

void Monitor::InitTohWnd(const QWidget& window) {
    if (!monitorsSupported_) return;
    // A child widget is judged by the frame of its top-level window.
    const QWidget& top = *window.window();
    const QRect rect = top.frameGeometry();
    // An empty frame is widened to one pixel, so that its position can still pick a monitor.
    const int index =
        Screens::Nearest(rect.isEmpty() ? QRect(rect.topLeft(), QSize(1, 1)) : rect, Screens::List());
    if (index >= 0) monitor_ = index;
}

Monitor::Edges Monitor::Compute() const {
    Edges edges{0, 0, 0, 0};
    if (useTwips_) {
        edges.right = Nearest(Screens::ScreenWidthTwips() - 1);
        edges.bottom = Nearest(Screens::ScreenHeightTwips() - 1);
    } else {
        edges.right = Nearest(Screens::ScreenWidthTwips() / Screens::TwipsPerPixelX() - 1);
        edges.bottom = Nearest(Screens::ScreenHeightTwips() / Screens::TwipsPerPixelY() - 1);
    }
    if (monitorsSupported_ && monitor_) {
        const std::vector<Screens::Screen> screens = Screens::List();
        // The list may have become shorter since the monitor was picked; the whole-screen edges
        // then stay in force.
        if (*monitor_ < static_cast<int>(screens.size())) {
            const PixelRect work = Screens::WorkRect(screens[static_cast<size_t>(*monitor_)]);
            // The right and bottom edges are the last unit inside: a work area ending at pixel
            // 1920 with factor 15 gives 28799.
            edges = {work.Left * factorX_, work.Top * factorY_, work.Right * factorX_ - 1,
                     work.Bottom * factorY_ - 1};
        }
    }
    return edges;
}

int32_t Monitor::Width() const {
    const Edges e = Compute();
    // Both edges are inclusive, so 0 to 28799 is a width of 28800.
    return e.right - e.left + 1;
}

int32_t Monitor::Height() const {
    const Edges e = Compute();
    return e.bottom - e.top + 1;
}

int32_t Monitor::Left() const {
    return Compute().left;
}

int32_t Monitor::Top() const {
    return Compute().top;
}

int32_t Monitor::Right() const {
    return Compute().right;
}

int32_t Monitor::Bottom() const {
    return Compute().bottom;
}

}  // namespace codrovan
