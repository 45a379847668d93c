#include "toolkit/dialogs/ui/WindowPlacement.h"

#include <QStyle>

#include "toolkit/widgets/Monitor.h"
#include "toolkit/widgets/Screens.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan::CoordSave {
namespace {

bool HasButton(const QWidget& form, Qt::WindowType hint) {
    const Qt::WindowFlags flags = form.windowFlags();
    // Without customised hints a main window has both buttons and a dialog neither.
    if (!(flags & Qt::CustomizeWindowHint)) return (flags & Qt::WindowType_Mask) == Qt::Window;
    return flags.testFlag(hint);
}

// The frame around the window's client rectangle, which is what is stored and restored: its own
// once it has one, else the one it is going to get (that of a framed window on screen), else,
// before any window was shown, a title bar of the style's height. Without it a window restored at
// the top of the screen keeps its client area there and its title bar lands above the screen.
QMargins FrameAround(const QWidget& form) {
    if (!form.isWindow() || (form.windowFlags() & Qt::FramelessWindowHint)) return {};
    const QRect outer = form.frameGeometry(), inner = form.geometry();
    if (outer != inner)
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    if (form.isVisible()) return {};  // on screen without a frame: none comes
    const QMargins expected = VISUALFX::ExpectedFrame(form);
    if (!expected.isNull()) return expected;
    return {0, form.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &form), 0, 0};
}

}  // namespace

std::u16string WidgetPlacement::Name() const {
    return form_.objectName().toStdU16String();
}

int WidgetPlacement::WindowState() const {
    if (form_.isMinimized()) return 1;
    return form_.isMaximized() ? 2 : 0;
}

void WidgetPlacement::SetWindowState(int state) {
    Qt::WindowStates states = form_.windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 1) states |= Qt::WindowMinimized;
    if (state == 2) states |= Qt::WindowMaximized;
    form_.setWindowState(states);
}

std::optional<Rect> WidgetPlacement::NormalRect() const {
    const QRect normal = form_.normalGeometry().isValid() ? form_.normalGeometry() : form_.geometry();
    if (!normal.isValid()) return std::nullopt;
    return Rect{normal.left(), normal.top(), normal.right(), normal.bottom()};
}

void WidgetPlacement::SetNormalRect(const Rect& rect) {
    const QRect wanted(QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom));
    if (form_.isMaximized() || form_.isMinimized()) {
        // The rectangle the window returns to: set it in the normal state, then the state again.
        const Qt::WindowStates states = form_.windowState();
        form_.setWindowState(states & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        form_.setGeometry(wanted);
        form_.setWindowState(states);
        return;
    }
    form_.setGeometry(wanted);
}

bool WidgetPlacement::Sizable() const {
    return form_.minimumSize() != form_.maximumSize() &&
           !form_.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

bool WidgetPlacement::MaxButton() const {
    return HasButton(form_, Qt::WindowMaximizeButtonHint);
}

bool WidgetPlacement::MinButton() const {
    return HasButton(form_, Qt::WindowMinimizeButtonHint);
}

Rect WidgetPlacement::NearestWorkArea(const Rect& rect) const {
    const double tppX = Screens::TwipsPerPixelX(), tppY = Screens::TwipsPerPixelY();
    Monitor monitor;
    monitor.InitToArea(static_cast<float>(rect.Left * tppX), static_cast<float>(rect.Top * tppY),
                       static_cast<float>((rect.Right - rect.Left + 1) * tppX),
                       static_cast<float>((rect.Bottom - rect.Top + 1) * tppY));
    monitor.UseTwips(false);
    // The client rectangle is kept where its frame fits on the work area too.
    const QMargins frame = FrameAround(form_);
    return {monitor.Left() + frame.left(), monitor.Top() + frame.top(), monitor.Right() - frame.right(),
            monitor.Bottom() - frame.bottom()};
}

void SaveWindowPlacement(QWidget& form, std::int16_t instance) {
    WidgetPlacement window(form);
    SaveWindowPlacement(static_cast<PlacementWindow&>(window), instance);
}

void RestoreWindowPlacement(QWidget& form, bool restoreMinimizedAsNormal, int defaultWindowState,
                            std::int16_t instance, bool sizeOnly) {
    WidgetPlacement window(form);
    RestoreWindowPlacement(static_cast<PlacementWindow&>(window), restoreMinimizedAsNormal,
                           defaultWindowState, instance, sizeOnly);
}

}  // namespace codrovan::CoordSave
