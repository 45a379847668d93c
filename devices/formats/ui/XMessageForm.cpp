/*
 * Connects the report controller to real widgets. Buttons, menu, keys, wheel and bars feed the
 * controller, which calls back through the host methods, and Repaint draws the document into
 * canvas_. The canvas view then copies that image to the screen in its own paint event. Scroll
 * positions live in the controller; the two bars are copies that SyncBars refreshes under the
 * syncing_ flag. A document is set up first, then the controls are laid out, since the layout
 * fixes the canvas size that painting and paging depend on.
 */
#include "devices/formats/ui/XMessageForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <functional>

#include "devices/formats/StdOutModule.h"
#include "devices/formats/XDisplay.h"
#include "toolkit/dialogs/CoordSave.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/Monitor.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/ScrollBarLib.h"
#include "toolkit/widgets/ToolbarSupport.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/WheelMouse.h"

namespace codrovan {

namespace {

constexpr int kTwips = XMessageFormController::kTwipsPerPixel;

using QtText::Q;

// The kept canvas image on screen; the right button opens the popup menu.
class CanvasView final : public QWidget {
  public:
    // The view keeps only a reference to the canvas, so a paint event shows what Repaint last drew
    // there without running the document again.
    CanvasView(QWidget* parent, const ImageCanvas& canvas, std::function<void()> popup)
        : QWidget(parent), canvas_(canvas), popup_(std::move(popup)) {
        setFocusPolicy(Qt::StrongFocus);
        // Qt no longer clears the background, so paintEvent has to cover the whole widget itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, canvas_.Image());
        // Below the document's canvas: the bar, and the strip under it in the page's colour.
        const int below = canvas_.Image().height();
        // The canvas can be shorter than the view: with a view 300 pixels high and an image of
        // 280, the last 20 rows are filled here.
        if (below < height())
            painter.fillRect(0, below, width(), height() - below, canvas_.BackgroundColor());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) popup_();
    }

  private:
    const ImageCanvas& canvas_;
    std::function<void()> popup_;
};

// The square where the bars meet, with a size grip.
class CornerWidget final : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().button());
        const int w = width() - 1, h = height() - 1;
        // Each pass draws a rising diagonal, light with a dark one beside it, shifted towards the
        // lower right. In a square of 17 pixels the first runs from (2,18) to (18,2), and the
        // widget's edge clips its ends.
        for (int d : {2, 4, 6}) {  // 30, 60 and 90 twips
            painter.setPen(palette().color(QPalette::Light));
            painter.drawLine(d, d + h, d + w, d);
            painter.setPen(palette().color(QPalette::Dark));
            painter.drawLine(d + 1, d + h + 1, d + w + 1, d + 1);
        }
    }
};

// The toolbar pictures: a disk, a printer and two sheets, drawn here.
QImage ButtonPicture(int kind) {
    // Later shapes cover earlier ones, so the drawing order matters: the printer's grey body hides
    // the foot of the upper sheet, and the lower sheet hides part of the body.
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(40, 40, 40));
    if (kind == 0) {
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(1, 1, 13, 13);
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.drawRect(3, 9, 9, 5);
    } else if (kind == 1) {
        p.setBrush(Qt::white);
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(1, 6, 13, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 7, 5);
    } else {
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 8, 10);
        p.drawRect(6, 5, 8, 10);
    }
    return image;
}

}  // namespace

XMessageForm::XMessageForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      controller_(*this) {
    setObjectName(QStringLiteral("XMessageForm"));
    setWindowTitle(QStringLiteral("Report"));
    resize(7260 / kTwips, 5370 / kTwips);
    canvasWidget_ = new CanvasView(this, canvas_, [this] { ShowPopupMenu(); });
    vScroll_ = new QScrollBar(Qt::Vertical, this);
    hScroll_ = new QScrollBar(Qt::Horizontal, this);
    corner_ = new CornerWidget(this);
    corner_->resize(255 / kTwips, 255 / kTwips);
    hbSave_ = new HoverButton(this);
    hbPrint_ = new HoverButton(this);
    hbCopy_ = new HoverButton(this);
    hbSave_->SetPicture(ButtonPicture(0));
    hbPrint_->SetPicture(ButtonPicture(1));
    hbCopy_->SetPicture(ButtonPicture(2));
    for (HoverButton* b : {hbSave_, hbPrint_, hbCopy_}) b->resize(330 / kTwips, 330 / kTwips);
    connect(hbSave_, &HoverButton::Click, this, [this] { controller_.Save(); });
    connect(hbPrint_, &HoverButton::Click, this, [this] { controller_.Print(); });
    connect(hbCopy_, &HoverButton::Click, this, [this] { controller_.Copy(); });

    popup_ = new QMenu(this);
    QAction* save = popup_->addAction(QStringLiteral("&Save as..."));
    save->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    QAction* print = popup_->addAction(QStringLiteral("&Print..."));
    print->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    QAction* copy = popup_->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // The window handles the keys itself; the menu only shows them.
    for (QAction* a : {save, print, copy}) a->setShortcutContext(Qt::WidgetShortcut);
    connect(save, &QAction::triggered, this, [this] { controller_.Save(); });
    connect(print, &QAction::triggered, this, [this] { controller_.Print(); });
    connect(copy, &QAction::triggered, this, [this] { controller_.Copy(); });

    for (QScrollBar* bar : {vScroll_, hScroll_}) {
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // SyncBars moves the bars itself; only a move that comes from elsewhere may be written
            // back to the controller.
            if (syncing_) return;
            controller_.VScroll().Value = vScroll_->value();
            controller_.HScroll().Value = hScroll_->value();
            Repaint();
        });
    }
    // The window sees every key first.
    for (QWidget* w :
         std::initializer_list<QWidget*>{canvasWidget_, vScroll_, hScroll_, hbSave_, hbPrint_, hbCopy_})
        w->installEventFilter(this);
    // Last, because it uses the bars and buttons created above.
    Load();
}

XMessageForm::~XMessageForm() {
    // Undoes the Init of Load while mouse_ and the window it reports to still exist.
    WheelMouse::Terminate(mouse_);
}

void XMessageForm::Load() {
    VISUALFX::SetDialogFont(*this);
    ScrollBarLib::SizeVScrollBar(*vScroll_);
    ScrollBarLib::SizeHScrollBar(*hScroll_);
    const ReportTextsRecord& texts = StdOutModule::ReportTexts();
    hbSave_->SetToolTipText(Q(texts.SaveCaption));
    hbPrint_->SetToolTipText(Q(texts.PrintCaption));
    hbCopy_->SetToolTipText(Q(texts.CopyCaption));
    Monitor monitor;
    monitor.UseTwips(false);
    monitor.InitToActiveForm();
    // The default is two thirds of the monitor's width and half its height, for example 1280 x 540
    // on 1920 x 1080, placed in the lower right corner.
    if (monitor.Width() > 640)
        resize(monitor.Width() * 2 / 3, monitor.Height() / 2);
    else
        resize(7260 / kTwips - 100, 5370 / kTwips - 100);
    VISUALFX::MoveFormOnScreen(*this, monitor.Right() + 1 - width(), monitor.Bottom() + 1 - height(), -1, -1);
    // Restored after the default size and place are set; the other way round, the defaults would
    // overwrite the saved placement.
    CoordSave::WidgetPlacement placement(*this);
    CoordSave::RestoreWindowPlacement(placement, true, 0);
    mouse_.SetEvents(this);
    WheelMouse::Init(mouse_, this);
}

void XMessageForm::Display(const std::shared_ptr<XDisplay>& document) {
    // First, because the caption, the scroll state and the document used below are all read from
    // the controller.
    controller_.SetUp(document);
    setWindowTitle(Q(controller_.Caption()));
    if (document) document->ComputeScreenBold(canvas_);
    // LayoutControls also syncs the bars, but it returns early for a minimized window; this call
    // covers that case.
    SyncBars();
    LayoutControls();
    show();
    raise();
    activateWindow();
}

void XMessageForm::SyncBars() {
    // The setters below can emit valueChanged, and v and h refer to the controller's own state.
    // Say a bar stands at 40 and the new state is range 0 to 10, value 0: setRange clamps the bar
    // to 10, and without the flag the handler would write 10 over v.Value before setValue reads
    // it.
    syncing_ = true;
    const ScrollBarState& v = controller_.VScroll();
    const ScrollBarState& h = controller_.HScroll();
    vScroll_->setRange(v.Min, v.Max);
    vScroll_->setPageStep(v.LargeChange);
    vScroll_->setValue(v.Value);
    hScroll_->setRange(h.Min, h.Max);
    hScroll_->setPageStep(h.LargeChange);
    hScroll_->setValue(h.Value);
    syncing_ = false;
}

void XMessageForm::LayoutControls() {
    if (isMinimized()) return;
    // The buttons are arranged first, since the position and height of the save button go into the
    // layout. Layout works in twips, so pixels are multiplied on the way in and divided on the way
    // out.
    ToolbarSupport::ArrangeButtons(nullptr, {hbSave_, hbPrint_, hbCopy_});
    const XMessageFormLayout l = XMessageFormController::Layout(
        width() * kTwips, height() * kTwips, hbSave_->height() * kTwips, hbSave_->y() * kTwips,
        vScroll_->width() * kTwips, hScroll_->height() * kTwips);
    auto place = [](QWidget* w, const XMessageFormLayout::Box& b) {
        w->setGeometry(b.Left / kTwips, b.Top / kTwips, std::max(0, b.Width / kTwips),
                       std::max(0, b.Height / kTwips));
    };
    place(canvasWidget_, l.Canvas);
    place(vScroll_, l.VScroll);
    place(hScroll_, l.HScroll);
    place(corner_, l.Corner);
    vScroll_->setVisible(l.BarsVisible);
    hScroll_->setVisible(l.BarsVisible);
    corner_->setVisible(l.BarsVisible);
    // The image takes its height from PaintHeight and not from the view, and is kept at least one
    // pixel high so that a very small window does not ask for an empty image.
    canvas_.Resize(canvasWidget_->width(), std::max(1, l.PaintHeight / kTwips));
    if (controller_.Document())
        controller_.VScroll().LargeChange = controller_.Document()->VScrollLargeChange(canvas_);
    SyncBars();
    Repaint();
}

void XMessageForm::Repaint() {
    // The controller may have changed the scroll values before asking for a repaint, so the bars
    // are brought into line first.
    SyncBars();
    if (controller_.Document())
        linesPainted_ =
            controller_.Document()->PaintGDI(canvas_, controller_.FirstLine(), controller_.HScroll().Value);
    else
        canvas_.Clear();
    // This only schedules the paint event; the view shows the new image when Qt delivers it.
    canvasWidget_->update();
}

void XMessageForm::CloseWindow() {
    close();
}

void XMessageForm::ShowPopupMenu() {
    // The buttons give up the mouse before the menu opens. The menu appears at the canvas's
    // top-left corner, wherever the pointer is, and popup returns without waiting for a choice.
    for (HoverButton* b : {hbSave_, hbPrint_, hbCopy_}) b->ReleaseCapture();
    popup_->popup(canvasWidget_->mapToGlobal(QPoint(0, 0)));
}

void XMessageForm::SetWindowState(int state) {
    // 2 means maximized; any other value restores the normal window.
    if (state == 2)
        showMaximized();
    else
        showNormal();
}

void XMessageForm::SetBusy(bool busy) {
    // Qt stacks override cursors, so each call with true needs one with false to bring the earlier
    // pointer back.
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void XMessageForm::Scroll(int32_t, int32_t YSteps, bool ScrollPage) {
    // Horizontal wheel steps are ignored.
    controller_.Wheel(YSteps, ScrollPage);
}

bool XMessageForm::HandleKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    KeyModifiers m{(mods & Qt::ShiftModifier) != 0, (mods & Qt::ControlModifier) != 0,
                   (mods & Qt::AltModifier) != 0};
    // Ctrl+letter is passed as its control character, the letter's place in the alphabet: S is 19,
    // P is 16, C is 3. These three return at once and do not reach KeyDown, whatever KeyPress
    // answers. Ctrl with Alt is left out, as Windows keyboards report AltGr that way.
    if (m.Ctrl && !m.Alt) {
        switch (event->key()) {
            case Qt::Key_S:
                return controller_.KeyPress(19);
            case Qt::Key_P:
                return controller_.KeyPress(16);
            case Qt::Key_C:
                return controller_.KeyPress(3);
            default:
                break;
        }
    }
    ReportKey key = ReportKey::Other;
    switch (event->key()) {
        case Qt::Key_Escape:
            key = ReportKey::Escape;
            break;
        case Qt::Key_Space:
            key = ReportKey::Space;
            break;
        case Qt::Key_PageUp:
            key = ReportKey::PageUp;
            break;
        case Qt::Key_PageDown:
            key = ReportKey::PageDown;
            break;
        case Qt::Key_Home:
            key = ReportKey::Home;
            break;
        case Qt::Key_End:
            key = ReportKey::End;
            break;
        case Qt::Key_Up:
            key = ReportKey::Up;
            break;
        case Qt::Key_Down:
            key = ReportKey::Down;
            break;
        case Qt::Key_Left:
            key = ReportKey::Left;
            break;
        case Qt::Key_Right:
            key = ReportKey::Right;
            break;
        case Qt::Key_Insert:
            key = ReportKey::Insert;
            break;
        case Qt::Key_Menu:
            key = ReportKey::ContextMenu;
            break;
        case Qt::Key_F5:
            key = ReportKey::F5;
            break;
        case Qt::Key_F10:
            key = ReportKey::F10;
            break;
        default:
            break;
    }
    // Keys without a case go on as Other with their modifiers; the controller's answer decides
    // whether the key counts as handled.
    return controller_.KeyDown(key, m);
}

bool XMessageForm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true stops the key here, so that a focused scroll bar, for instance, does not also
    // act on an arrow key the controller has used.
    if (event->type() == QEvent::KeyPress && HandleKey(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

void XMessageForm::keyPressEvent(QKeyEvent* event) {
    // Reached when the window itself has the focus, or when a child ignored a key that the filter
    // let through; in the second case the controller is asked again.
    if (!HandleKey(event)) QWidget::keyPressEvent(event);
}

void XMessageForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayoutControls();
}

void XMessageForm::closeEvent(QCloseEvent* event) {
    // The placement is saved while the window is still open, and the controller is told last.
    // Closing does not delete the form here, so its owner can call Display on it again.
    CoordSave::WidgetPlacement placement(*this);
    CoordSave::SaveWindowPlacement(placement);
    QWidget::closeEvent(event);
    controller_.Closed();
}

}  // namespace codrovan
