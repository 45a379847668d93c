/*
 * Lets the user drag a bar across its parent window and stores where it ends up. A press stretches
 * and darkens the bar and grabs the mouse for the parent, moves make it follow the pointer, and
 * the release puts its look and length back and saves the position. The parent window has to
 * forward its mouse moves and release, since the grab sends them there. Positions are pixels
 * during the drag and twips in the settings; LoadSettings supplies the key that saving needs.
 */
#include "toolkit/widgets/Splitter.h"

#include <QCursor>
#include <QFrame>
#include <cmath>

#include "toolkit/widgets/Screens.h"
#include "vbruntime/PROFILE32.h"

namespace codrovan {

namespace {

int32_t Nearest(double value) {
    // nearbyint rounds halves to the even number in the default rounding mode: 2.5 becomes 2 and
    // 3.5 becomes 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

int32_t Splitter::TwipsPerPixelX() const {
    // At least 1, because the result is used as a divisor. It is a whole number: 7.5 twips per
    // pixel at 192 dpi becomes 8.
    return std::max(1, Nearest(Screens::TwipsPerPixelX()));
}

int32_t Splitter::TwipsPerPixelY() const {
    return std::max(1, Nearest(Screens::TwipsPerPixelY()));
}

void Splitter::SplitObject(QWidget* bar) {
    bar_ = bar;
    if (!bar_) return;
    if (auto* frame = qobject_cast<QFrame*>(bar_.data())) frame->setFrameShape(QFrame::NoFrame);
    // Sets the stored orientation again so that the new bar gets the matching cursor.
    Orientation(orientation_);
}

int32_t Splitter::Border(eBorderType border) const {
    // The border values count from 1, the array from 0, in the order left, top, right, bottom.
    // Other values read as 0 and are ignored when set.
    const int index = static_cast<int>(border) - 1;
    return index >= 0 && index < 4 ? borders_[static_cast<size_t>(index)] : 0;
}

void Splitter::Border(eBorderType border, int32_t pixels) {
    const int index = static_cast<int>(border) - 1;
    if (index >= 0 && index < 4) borders_[static_cast<size_t>(index)] = pixels;
}

void Splitter::Orientation(eOrientation orientation) {
    orientation_ = orientation;
    if (bar_) bar_->setCursor(orientation_ == Horizontal ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

void Splitter::SplitterMouseDown(QWidget* parentWindow, int32_t x, int32_t y) {
    parent_ = parentWindow;
    // If an earlier drag never got its release, the bar is put back first; otherwise its stretched
    // length and drag colour would be saved as the original ones.
    if (savedFlag_) Restore();
    if (!bar_ || !parent_) return;
    // Windows' SetCapture: the moves and the release reach the form wherever the pointer goes.
    parent_->grabMouse();
    // Taken once per drag, so resizing the parent meanwhile does not move the limits.
    limit_ = parent_->rect();
    dragging_ = true;

    const int32_t tppX = TwipsPerPixelX(), tppY = TwipsPerPixelY();
    const int32_t barLeft = bar_->x() * tppX, barTop = bar_->y() * tppY;
    // x and y are twips within the bar. The offset keeps the bar from jumping to the pointer: with
    // the bar at pixel 100, width_ 6 and a press 2 pixels inside, it is 100 + 3 - 102 = 1. Follow
    // then computes 102 + 1 - 3 = 100, the old position.
    const int32_t px = Nearest(double(barLeft) + x) / tppX;
    const int32_t py = Nearest(double(barTop) + y) / tppY;
    offset_ = orientation_ == Horizontal ? barTop / tppY + width_ / 2 - py : barLeft / tppX + width_ / 2 - px;

    saved_.top = bar_->y();
    saved_.height = bar_->height();
    saved_.left = bar_->x();
    saved_.width = bar_->width();
    saved_.backColor = bar_->palette().color(bar_->backgroundRole());
    saved_.autoFill = bar_->autoFillBackground();
    savedFlag_ = true;

    if (orientation_ == Vertical) {
        // The bar spans the parent between the two borders across its direction of movement; max
        // keeps the length from going negative in a small window.
        const int top = borders_[1];
        bar_->setGeometry(bar_->x(), top, bar_->width(), std::max(0, parent_->height() - top - borders_[3]));
    } else {
        const int left = borders_[0];
        bar_->setGeometry(left, bar_->y(), std::max(0, parent_->width() - left - borders_[2]),
                          bar_->height());
    }
    QPalette palette = bar_->palette();
    palette.setColor(bar_->backgroundRole(), QColor(0x55, 0x55, 0x55));
    bar_->setPalette(palette);
    bar_->setAutoFillBackground(true);
    bar_->raise();
    Follow();
}

void Splitter::SplitterFormMouseMove() {
    if (dragging_) Follow();
}

bool Splitter::SplitterFormMouseUp() {
    if (!dragging_) return false;
    // Takes in the release position while the grab still holds. Restore must come before
    // SaveSettings, yet it leaves the dragged coordinate alone, so the new position is the one
    // stored.
    Follow();
    dragging_ = false;
    if (parent_) parent_->releaseMouse();
    Restore();
    SaveSettings();
    return true;
}

void Splitter::Follow() {
    if (!bar_ || !parent_) return;
    // Reads the pointer from the screen rather than from an event, which is why the move handler
    // needs no coordinates.
    const QPoint cursor = parent_->mapFromGlobal(QCursor::pos());
    const bool horizontal = orientation_ == Horizontal;
    const int32_t c = (horizontal ? cursor.y() : cursor.x()) + offset_;
    // Windows' client rectangle: right and bottom are the width and the height.
    const int32_t low = horizontal ? limit_.top() + borders_[1] : limit_.left() + borders_[0];
    int32_t high = horizontal ? limit_.top() + limit_.height() - borders_[3]
                              : limit_.left() + limit_.width() - borders_[2];
    // A form too small for both borders: the low limit wins.
    if (high < low) high = low;
    int32_t position;
    // The limits apply to the bar's middle. With low 50, high 350 and width_ 6, a middle of 20
    // puts the bar at 47 and one of 380 puts it at 347.
    if (c < low)
        position = low - width_ / 2;
    else if (c >= high)
        position = high - width_ / 2;
    else
        position = c - width_ / 2;
    if (horizontal)
        bar_->move(bar_->x(), position);
    else
        bar_->move(position, bar_->y());
}

void Splitter::Restore() {
    if (!savedFlag_) return;
    if (bar_) {
        // Only the position and length across the movement go back; the coordinate that was
        // dragged is kept.
        if (orientation_ == Vertical)
            bar_->setGeometry(bar_->x(), saved_.top, bar_->width(), saved_.height);
        else
            bar_->setGeometry(saved_.left, bar_->y(), saved_.width, bar_->height());
        QPalette palette = bar_->palette();
        palette.setColor(bar_->backgroundRole(), saved_.backColor);
        bar_->setPalette(palette);
        bar_->setAutoFillBackground(saved_.autoFill);
    }
    // Cleared even when the bar is gone, so a second call does nothing.
    savedFlag_ = false;
}

void Splitter::LoadSettings(const std::u16string& section, const std::u16string& name, int32_t minCoord,
                            int32_t maxCoord) {
    // Remembered even without a bar, so that one set later can still be saved.
    section_ = section;
    key_ = name;
    if (!bar_) return;
    const bool horizontal = orientation_ == Horizontal;
    const double present =
        horizontal ? double(bar_->y()) * TwipsPerPixelY() : double(bar_->x()) * TwipsPerPixelX();
    const double stored = PROFILE32::ReadSettingInRange<double>(section, name, present, minCoord, maxCoord);
    // Stored values are twips: at 15 twips per pixel, 1500 puts the bar at pixel 100.
    const int32_t twips = Nearest(stored);
    if (horizontal)
        bar_->move(bar_->x(), Nearest(double(twips) / TwipsPerPixelY()));
    else
        bar_->move(Nearest(double(twips) / TwipsPerPixelX()), bar_->y());
}

void Splitter::SaveSettings() {
    // Without a key from LoadSettings the bar can be dragged, but its position is not stored.
    if (key_.empty() || !bar_) return;
    const float position = orientation_ == Horizontal ? float(bar_->y() * TwipsPerPixelY())
                                                      : float(bar_->x() * TwipsPerPixelX());
    PROFILE32::StoreSetting(section_, key_, position);
}

}  // namespace codrovan
