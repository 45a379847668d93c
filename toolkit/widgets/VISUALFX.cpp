#include "toolkit/widgets/VISUALFX.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPaintDevice>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace codrovan::VISUALFX {

QMargins ExpectedFrame(const QWidget& window) {
    if (!window.isWindow() || window.isVisible() || (window.windowFlags() & Qt::FramelessWindowHint) ||
        window.frameGeometry() != window.geometry())
        return {};
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* other : windows) {
        if (other == &window || !other->isVisible() || (other->windowFlags() & Qt::FramelessWindowHint))
            continue;
        const QRect outer = other->frameGeometry(), inner = other->geometry();
        if (outer == inner) continue;
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    return {};
}

namespace {

// Records the order in which top-level windows first show up (shown, polished or activated).
class FormTracker final : public QObject {
  public:
    // One tracker per application object: it is a child of the application and goes with it.
    static FormTracker& Instance() {
        static QPointer<FormTracker> tracker;
        if (!tracker) {
            tracker = new FormTracker;
            tracker->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(tracker);
        }
        return *tracker;
    }
    void See(QWidget* window) {
        for (const QPointer<QWidget>& known : forms_)
            if (known == window) return;
        forms_.emplace_back(window);
    }
    std::vector<QWidget*> Forms() {
        std::erase_if(forms_, [](const QPointer<QWidget>& form) { return form.isNull(); });
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (IsForm(*widget)) See(widget);
        std::vector<QWidget*> forms;
        for (const QPointer<QWidget>& form : forms_)
            if (form && form->isWindow()) forms.push_back(form.data());
        return forms;
    }
    static bool IsForm(const QWidget& widget) {
        if (!widget.isWindow() || qobject_cast<const QMenu*>(&widget)) return false;
        const Qt::WindowType type = widget.windowType();
        return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Show || type == QEvent::Polish || type == QEvent::WindowActivate) &&
            watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (IsForm(*widget)) See(widget);
        }
        return false;
    }

  private:
    std::vector<QPointer<QWidget>> forms_;
};

// The load order is known only for windows shown after the tracker exists: it starts with the
// application object.
void StartFormTracker() {
    FormTracker::Instance();
}
Q_COREAPP_STARTUP_FUNCTION(StartFormTracker)

QMdiArea* MdiAreaOf(const QWidget& window) {
    return window.isWindow() ? window.findChild<QMdiArea*>() : nullptr;
}

// The sub-window that holds the widget, when it is an MDI child.
QMdiSubWindow* SubWindowOf(const QWidget& widget) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(const_cast<QWidget*>(&widget))) return sub;
    return qobject_cast<QMdiSubWindow*>(widget.parentWidget());
}

bool IsNormal(const QWidget& window) {
    const QWidget& w = SubWindowOf(window) ? *SubWindowOf(window) : window;
    return !(w.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
}

// The widget that carries the window's position: the sub-window of an MDI child.
QWidget& Placed(QWidget& window) {
    if (QMdiSubWindow* sub = SubWindowOf(window)) return *sub;
    return window;
}
const QWidget& Placed(const QWidget& window) {
    return Placed(const_cast<QWidget&>(window));
}

QRect OuterRect(const QWidget& window) {
    const QWidget& w = Placed(window);
    if (!w.isWindow()) return w.geometry();
    // A window not shown yet has no frame: it is placed with the one it is going to get, or its
    // title bar takes it past the bottom of the screen (or of the window it was put under).
    const QMargins frame = ExpectedFrame(w);
    const QRect outer = w.frameGeometry();
    return QRect(outer.topLeft(), outer.size().grownBy(frame));
}

int Nearest(double value) {
    return static_cast<int>(std::nearbyint(value));
}

// Places the window's outer rectangle at pixels, the size given as the outer size.
void SetOuterRect(QWidget& window, int left, int top, int width, int height) {
    QWidget& w = Placed(window);
    const QRect outer = OuterRect(w);
    const QRect inner = w.geometry();
    w.move(left, top);
    w.resize(std::max(0, width - (outer.width() - inner.width())),
             std::max(0, height - (outer.height() - inner.height())));
}

QPointer<QWidget>& LockedWindow() {
    static QPointer<QWidget> locked;
    return locked;
}

// The window whose pointer the hourglass pair sets.
QWidget* PointerWindow() {
    QWidget* active = ActiveForm();
    if (!active) return nullptr;
    if (GetMDIKind(*active) == 1) {
        const std::vector<QWidget*> forms = LoadedForms();
        const int16_t index = FindPointerFormIndex(active);
        if (index >= 0 && static_cast<size_t>(index) < forms.size()) return forms[static_cast<size_t>(index)];
    }
    return active;
}

}  // namespace

std::vector<QWidget*> LoadedForms() {
    if (!QCoreApplication::instance()) return {};
    return FormTracker::Instance().Forms();
}

QWidget* ActiveForm() {
    QWidget* active = QApplication::activeWindow();
    if (!active) return nullptr;
    if (QMdiArea* area = MdiAreaOf(*active))
        if (QMdiSubWindow* sub = area->activeSubWindow()) return sub;
    return active;
}

int16_t FindLoadedForm(const QString& name) {
    const std::vector<QWidget*> forms = LoadedForms();
    for (size_t i = 0; i < forms.size(); ++i)
        if (forms[i]->objectName() == name) return static_cast<int16_t>(i);
    return -1;
}

int16_t FindMDIFormIndex() {
    const std::vector<QWidget*> forms = LoadedForms();
    for (size_t i = 0; i < forms.size(); ++i)
        if (GetMDIKind(*forms[i]) == 2) return static_cast<int16_t>(i);
    return -1;
}

int16_t FindPointerFormIndex(const QWidget* window) {
    const QWidget* active = ActiveForm();
    if ((window && GetMDIKind(*window) == 1) || (active && GetMDIKind(*active) != 0))
        return std::max<int16_t>(FindMDIFormIndex(), 0);
    const std::vector<QWidget*> forms = LoadedForms();
    const auto found = std::find(forms.begin(), forms.end(), active);
    return found == forms.end() ? 0 : static_cast<int16_t>(found - forms.begin());
}

int16_t GetMDIKind(const QWidget& window) {
    if (MdiAreaOf(window)) return 2;
    if (SubWindowOf(window)) return 1;
    return 0;
}

QWidget* GetActiveWindowHandle() {
    return ActiveForm();
}

double FormLeft(const QWidget& window) {
    return OuterRect(window).x() * TwipsPerPixelX();
}
double FormTop(const QWidget& window) {
    return OuterRect(window).y() * TwipsPerPixelY();
}
double FormWidth(const QWidget& window) {
    return OuterRect(window).width() * TwipsPerPixelX();
}
double FormHeight(const QWidget& window) {
    return OuterRect(window).height() * TwipsPerPixelY();
}

void CenterFormOver(const QWidget& reference, QWidget& window) {
    QWidget& placed = Placed(window);
    if (placed.windowState() & Qt::WindowMinimized)
        placed.setWindowState(placed.windowState() & ~Qt::WindowMinimized);
    const double left = FormWidth(reference) / 2 + FormLeft(reference) - FormWidth(window) / 2;
    const double top = FormHeight(reference) / 2 + FormTop(reference) - FormHeight(window) / 2;
    MoveFormOnScreen(window, Nearest(left), Nearest(top), -1, -1);
}

void CenterForm(QWidget& window) {
    const std::vector<QWidget*> forms = LoadedForms();
    auto overPointerWindow = [&] {
        const int16_t index = FindPointerFormIndex(&window);
        if (index >= 0 && static_cast<size_t>(index) < forms.size() &&
            forms[static_cast<size_t>(index)] != &window)
            CenterFormOver(*forms[static_cast<size_t>(index)], window);
        else
            CenterOnScreen(window);
    };
    if (&window == ActiveForm()) {
        if (GetMDIKind(window) == 1)
            overPointerWindow();
        else
            CenterOnScreen(window);
        return;
    }
    const bool onlyOne = forms.empty() || (forms.size() == 1 && forms.front() == &window);
    if (onlyOne)
        CenterOnScreen(window);
    else
        overPointerWindow();
}

void CenterOnScreen(QWidget& window) {
    const double left = Screens::ScreenWidthTwips() / 2 - FormWidth(window) / 2;
    const double top = Screens::ScreenHeightTwips() / 2 - FormHeight(window) / 2;
    const QRect outer = OuterRect(window);
    SetOuterRect(window, TwipsToPixelsX(left), TwipsToPixelsY(top), outer.width(), outer.height());
}

void LimitFormSize(QWidget& window, float minWidth, float maxWidth, float minHeight, float maxHeight) {
    if (!IsNormal(window)) return;
    double width = FormWidth(window), height = FormHeight(window);
    const double oldWidth = width, oldHeight = height;
    if (maxWidth > 0 && width > maxWidth) width = maxWidth;
    if (minWidth > 0 && width < minWidth) width = minWidth;
    if (maxHeight > 0 && height > maxHeight) height = maxHeight;
    if (minHeight > 0 && height < minHeight) height = minHeight;
    if (width == oldWidth && height == oldHeight) return;
    const QRect outer = OuterRect(window);
    SetOuterRect(window, outer.x(), outer.y(), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

void MoveFormOnScreen(QWidget& window, int32_t left, int32_t top, int32_t width, int32_t height) {
    if (!IsNormal(window)) return;
    const double tppX = TwipsPerPixelX(), tppY = TwipsPerPixelY();
    if (GetMDIKind(window) == 1) {
        QMdiSubWindow* sub = SubWindowOf(window);
        QMdiArea* area = sub ? sub->mdiArea() : nullptr;
        const QSize inner = area ? area->viewport()->size() : QSize();
        const int32_t innerWidth = Nearest(inner.width() * tppX),
                      innerHeight = Nearest(inner.height() * tppY);
        if (height < 0)
            height = Nearest(FormHeight(window));
        else if (height > innerHeight)
            height = innerHeight;
        if (width < 0)
            width = Nearest(FormWidth(window));
        else if (width > innerWidth)
            width = innerWidth;
        if (innerWidth >= width) {
            if (left + width > innerWidth) left = innerWidth - width;
            if (left < 0) left = 0;
        }
        if (innerHeight >= height) {
            if (top + height > innerHeight) top = innerHeight - height;
            if (top < 0) top = 0;
        }
    } else {
        if (height < 0) height = Nearest(FormHeight(window));
        if (width < 0) width = Nearest(FormWidth(window));
        const PixelRect pixels{Nearest(left / tppX), Nearest(top / tppY), Nearest((left + width - 1) / tppX),
                               Nearest((top + height - 1) / tppY)};
        const PixelRect area = GetMonitorWorkArea(pixels);
        const int32_t areaLeft = Nearest(area.Left * tppX), areaTop = Nearest(area.Top * tppY);
        const int32_t areaRight = Nearest(area.Right * tppX), areaBottom = Nearest(area.Bottom * tppY);
        if (areaRight - areaLeft + 1 >= width) {
            if (left + width > areaRight) left = areaRight - width;
            if (left < areaLeft) left = areaLeft;
        }
        if (areaBottom - areaTop + 1 >= height) {
            if (top + height > areaBottom) top = areaBottom - height;
            if (top < areaTop) top = areaTop;
        }
    }
    SetOuterRect(window, TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width),
                 TwipsToPixelsY(height));
}

PixelRect GetMonitorWorkArea(const PixelRect& rect) {
    const std::vector<Screens::Screen> screens = Screens::List();
    const int index =
        Screens::Nearest(QRect(QPoint(rect.Left, rect.Top), QPoint(rect.Right, rect.Bottom)), screens);
    if (index >= 0) return Screens::WorkRect(screens[static_cast<size_t>(index)]);
    return {0, 0, Nearest(Screens::ScreenWidthTwips() / TwipsPerPixelX() - 1),
            Nearest(Screens::ScreenHeightTwips() / TwipsPerPixelY() - 1)};
}

int32_t GetDeviceDPI(const QPaintDevice& device) {
    return device.logicalDpiX();
}

float GetScreenDPI() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? static_cast<float>(screen->logicalDotsPerInchX()) : 96.0f;
}

bool IsDPIVirtualized() {
    return false;
}

double TwipsPerPixelX() {
    return Screens::TwipsPerPixelX();
}

double TwipsPerPixelY() {
    return Screens::TwipsPerPixelY();
}

int TwipsToPixelsX(double twips) {
    return Nearest(twips / TwipsPerPixelX());
}

int TwipsToPixelsY(double twips) {
    return Nearest(twips / TwipsPerPixelY());
}

void ResizeControl(QWidget& control, float width, float height) {
    MoveControl(control, -1, -1, width, height);
}

void MoveControl(QWidget& control, float left, float top, float width, float height) {
    const QRect now = control.geometry();
    const int x = left < 0 ? now.x() : TwipsToPixelsX(left);
    const int y = top < 0 ? now.y() : TwipsToPixelsY(top);
    const int w = width < 0 ? now.width() : TwipsToPixelsX(width);
    const int h = height < 0 ? now.height() : TwipsToPixelsY(height);
    // Windows scales the controls of programs that do not know the screen's dpi and needs them
    // moved twice; Qt does not (IsDPIVirtualized is false): one move.
    control.setGeometry(x, y, w, h);
}

void SetDialogFont(QWidget& form) {
    QFont dialogFont = QApplication::font();
    const QString family = dialogFont.family();
    const double size = dialogFont.pointSizeF();
    for (QWidget* control : form.findChildren<QWidget*>()) {
        if (qobject_cast<QMenu*>(control) || qobject_cast<QMenuBar*>(control) ||
            qobject_cast<QScrollBar*>(control))
            continue;
        if (auto* frame = qobject_cast<QFrame*>(control)) {
            const QFrame::Shape shape = frame->frameShape();
            if (shape == QFrame::HLine || shape == QFrame::VLine) continue;
        }
        if (auto* label = qobject_cast<QLabel*>(control); label && !label->pixmap().isNull()) continue;
        if (control->font().family() != QStringLiteral("MS Sans Serif")) continue;
        QFont font = control->font();
        font.setFamily(family);
        if (size > 0) font.setPointSizeF(size);
        control->setFont(font);
        if (qobject_cast<QCheckBox*>(control) && Nearest(control->height() * TwipsPerPixelY()) == 255)
            ResizeControl(*control, -1, static_cast<float>(255 + TwipsPerPixelY()));
    }
}

void ShowHourglass() {
    if (QWidget* window = PointerWindow()) window->setCursor(Qt::WaitCursor);
}

void RestoreMousePointer() {
    if (QWidget* window = PointerWindow()) window->unsetCursor();
}

void LockWindow(QWidget* window) {
    if (window) {
        LockedWindow() = window;
        window->setUpdatesEnabled(false);
    } else if (LockedWindow()) {
        LockedWindow()->setUpdatesEnabled(true);
        LockedWindow() = nullptr;
    }
}

int32_t GetColorBits(const QPaintDevice* device) {
    if (device) return std::max(device->depth(), 0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? std::max(screen->depth(), 0) : 0;
}

double GetColorCount(const QPaintDevice* device) {
    return std::pow(2.0, GetColorBits(device));
}

}  // namespace codrovan::VISUALFX
