/*
 * Reads the pointer and the buttons from Qt afresh on each call and keeps no state. The twips
 * offset builds on the pixel offset, which subtracts the window's corner from the screen position.
 */
#include "toolkit/widgets/MouseFunctions.h"

#include <QApplication>
#include <QCursor>

#include "toolkit/widgets/VISUALFX.h"

namespace codrovan::MouseFunctions {

int32_t GetMouseButtons() {
    const Qt::MouseButtons buttons = QApplication::mouseButtons();
    int32_t result = 0;
    if (buttons & Qt::LeftButton) result += 1;
    if (buttons & Qt::RightButton) result += 2;
    if (buttons & Qt::MiddleButton) result += 4;
    return result;
}

void GetCursorPosition(int32_t& x, int32_t& y) {
    const QPoint position = QCursor::pos();
    x = position.x();
    y = position.y();
}

void GetCursorPixelPosInWindow(int32_t& x, int32_t& y, const QWidget* window) {
    if (window == nullptr) return;
    const QPoint position = QCursor::pos();
    // The window rectangle: the frame of a top-level window, the widget itself otherwise.
    const QPoint corner =
        window->isWindow() ? window->frameGeometry().topLeft() : window->mapToGlobal(QPoint(0, 0));
    // Negative when the pointer lies left of the corner: 90 against a corner at 100 gives -10.
    x = position.x() - corner.x();
    y = position.y() - corner.y();
}

void GetCursorPosInWindow(float& x, float& y, const QWidget* window) {
    // Checked here as well, because the pixel call would leave px and py at 0 and the caller's
    // values would be overwritten.
    if (window == nullptr) return;
    int32_t px = 0, py = 0;
    GetCursorPixelPosInWindow(px, py, window);
    x = static_cast<float>(px * VISUALFX::TwipsPerPixelX());
    y = static_cast<float>(py * VISUALFX::TwipsPerPixelY());
}

}  // namespace codrovan::MouseFunctions
