/*
 * Puts a PictView model on screen as a Qt widget. Qt events are turned into calls on view_, and
 * the model answers through the site methods, which move the child widgets, set the pointer, open
 * the menu or request a paint. paintEvent then asks the model for a list of paint operations and
 * draws them in order. Model positions start inside the border, so incoming points lose the border
 * width and outgoing geometry gains it. The scroll bars are written from the model under the
 * syncing_ flag, which keeps those writes from returning as user scrolling.
 */
#include "windows/pictures/ui/PictViewWidget.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "toolkit/drawing/RasterContext.h"
#include "toolkit/drawing/WMF2EMF.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/ScaleIconBitmap.h"
#include "toolkit/widgets/ScrollBarLib.h"
#include "toolkit/widgets/WheelMouse.h"

namespace codrovan {

namespace {

// Packs the buttons into the model's bit mask: left 1, right 2, middle 4, so left and right
// together give 3. Other buttons add nothing.
int16_t ButtonBits(Qt::MouseButtons buttons) {
    return static_cast<int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                                (buttons & Qt::MiddleButton ? 4 : 0));
}

// The pointers of the control, drawn here: a magnifier with plus, plain or minus, the four-way
// pan arrows and the move-selection frame.
QCursor DrawnCursor(PictPointer pointer) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    switch (pointer) {
        case PictPointer::ZoomIn:
        case PictPointer::Zoom:
        case PictPointer::ZoomOut:
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(3, 3, 16, 16));
            p.drawLine(QPointF(17, 17), QPointF(28, 28));
            // Both signed magnifiers get the horizontal bar; the vertical stroke below turns it
            // into a plus for ZoomIn alone.
            if (pointer != PictPointer::Zoom) p.drawLine(QPointF(7, 11), QPointF(15, 11));
            if (pointer == PictPointer::ZoomIn) p.drawLine(QPointF(11, 7), QPointF(11, 15));
            // The hot spot is the centre of the lens: the ellipse starts at 3 and is 16 wide, so 3
            // + 8 = 11 on both axes.
            return QCursor(pixmap, 11, 11);
        case PictPointer::Pan:
            p.drawLine(QPointF(16, 3), QPointF(16, 29));
            p.drawLine(QPointF(3, 16), QPointF(29, 16));
            for (QPointF tip : {QPointF(16, 3), QPointF(16, 29), QPointF(3, 16), QPointF(29, 16)})
                p.drawEllipse(tip, 2, 2);
            return QCursor(pixmap, 16, 16);
        // Any pointer without a case of its own ends up as the dashed frame.
        default:
            p.setPen(QPen(Qt::red, 2, Qt::DashLine));
            p.drawRect(QRectF(6, 6, 20, 20));
            return QCursor(pixmap, 16, 16);
    }
}

}  // namespace

// view_ is declared before mouse_ in the class, so it exists when mouse_ receives its address and
// is destroyed after it. The child widgets belong to this widget through Qt's parent link.
PictViewWidget::PictViewWidget(QWidget* parent, PictViewOwner* owner)
    : QWidget(parent), view_(*this, owner), mouse_(&view_, [] { return WheelMouse::ScrollLines(); }) {
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer erases the background, so paintEvent has to cover the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt would send moves just while a button is held, and the model would miss
    // hovering.
    setMouseTracking(true);
    setAcceptDrops(true);
    hBar_ = new QScrollBar(Qt::Horizontal, this);
    vBar_ = new QScrollBar(Qt::Vertical, this);
    corner_ = new QToolButton(this);
    corner_->setToolTip(QStringLiteral("Pop"));
    corner_->setAutoRaise(true);
    focusBox_ = new QWidget(this);
    focusBox_->setFocusPolicy(Qt::StrongFocus);
    focusBox_->setCursor(Qt::ArrowCursor);
    for (QWidget* child : {static_cast<QWidget*>(hBar_), static_cast<QWidget*>(vBar_),
                           static_cast<QWidget*>(corner_), focusBox_}) {
        child->hide();
        // Key preview: the control sees keys before its children.
        child->installEventFilter(this);
    }
    // valueChanged fires for the user's scrolling and for SyncBars alike; syncing_ lets just the
    // former through to the model.
    connect(hBar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_.ScrollBarChanged(true, v);
    });
    connect(vBar_, &QScrollBar::valueChanged, this, [this](int v) {
        if (!syncing_) view_.ScrollBarChanged(false, v);
    });
    connect(corner_, &QToolButton::clicked, this, [this] { view_.CornerButtonClick(); });
    view_.SetAmbientFont({font().family().toStdU16String(), float(font().pointSizeF())});
}

// Releases the wheel hook while mouse_ and view_ still exist, since members are destroyed after
// this body.
PictViewWidget::~PictViewWidget() {
    WheelMouse::Terminate(mouse_);
}

double PictViewWidget::DpiX() const {
    return logicalDpiX();
}
double PictViewWidget::DpiY() const {
    return logicalDpiY();
}
int32_t PictViewWidget::SystemScrollBarPixels() const {
    return ScrollBarLib::SystemThickness();
}
int32_t PictViewWidget::ScreenScaleFactor() const {
    return ScaleIconBitmap::ScaleFactorForDpi(logicalDpiX());
}

// Gives the pointer position inside the border: with a 2-pixel border, widget position 12 becomes
// 10. While the override is on, the stored position is used and the global cursor is not read.
void PictViewWidget::CursorInControl(int32_t& x, int32_t& y) const {
    const QPoint p = cursorOverride_ ? cursor_ : Client(mapFromGlobal(QCursor::pos()));
    x = p.x();
    y = p.y();
}

void PictViewWidget::CursorOnScreen(int32_t& x, int32_t& y) const {
    // Positions relative to the widget: global positions are unreliable on Wayland.
    CursorInControl(x, y);
}

int32_t PictViewWidget::MouseButtons() const {
    return ButtonBits(QApplication::mouseButtons());
}

// Focus on a child, such as a scroll bar or the focus box, counts as focus on the control, but the
// window must be active too. No focus widget at all gives false.
bool PictViewWidget::IsActiveControl() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus)) && isActiveWindow();
}

// Does the same work as Repaint and differs in the counter it raises. update() queues the paint,
// so several calls before the event loop runs end in one paintEvent.
void PictViewWidget::Refresh() {
    ++refreshes_;
    SyncBars();
    update();
}

void PictViewWidget::Repaint() {
    ++repaints_;
    SyncBars();
    update();
}

void PictViewWidget::SetPointer(PictPointer pointer) {
    switch (pointer) {
        case PictPointer::Default:
            // Dropping the widget's own cursor lets the parent's cursor show.
            unsetCursor();
            break;
        case PictPointer::Arrow:
            setCursor(Qt::ArrowCursor);
            break;
        case PictPointer::Hourglass:
            setCursor(Qt::WaitCursor);
            break;
        case PictPointer::Crosshair:
            setCursor(Qt::CrossCursor);
            break;
        default:
            setCursor(DrawnCursor(pointer));
            break;
    }
}

// Copies both scroll bar models into the Qt bars. The flag must cover the whole copy, because
// setRange can change the value and emit valueChanged just as setValue does.
void PictViewWidget::SyncBars() {
    syncing_ = true;
    const int b = Border();
    auto place = [&](QScrollBar& bar, const PictScrollBar& m) {
        // The range goes in before the value, because QScrollBar clamps a value to its current
        // range. A Max below Min collapses to a single position: Min 0 and Max -5 give 0 to 0.
        bar.setRange(m.Min, std::max(m.Min, m.Max));
        bar.setSingleStep(m.SmallChange);
        bar.setPageStep(m.LargeChange);
        bar.setValue(m.Value);
        bar.setGeometry(b + m.Left, b + m.Top, m.Width, m.Height);
        bar.setVisible(m.Visible);
    };
    place(*hBar_, view_.HScroll());
    place(*vBar_, view_.VScroll());
    syncing_ = false;
}

// Places the children from the model's boxes, which are relative to the inside of the border,
// hence the added b.
void PictViewWidget::LayoutChanged() {
    SyncBars();
    const int b = Border();
    const PictBox& box = view_.FocusBoxPlace();
    focusBox_->setGeometry(b + box.Left, b + box.Top, box.Width, box.Height);
    focusBox_->setVisible(box.Visible);
    const PictBox& corner = view_.CornerButton();
    corner_->setGeometry(b + corner.Left, b + corner.Top, corner.Width, corner.Height);
    corner_->setVisible(corner.Visible);
    // With something to scroll, the bars and the corner show a plain arrow. Otherwise their own
    // cursor is removed, and they take over whatever pointer the control has.
    const bool anyBar =
        view_.HScroll().Max > view_.HScroll().Min || view_.VScroll().Max > view_.VScroll().Min;
    for (QWidget* child :
         {static_cast<QWidget*>(hBar_), static_cast<QWidget*>(vBar_), static_cast<QWidget*>(corner_)}) {
        if (anyBar)
            child->setCursor(Qt::ArrowCursor);
        else
            child->unsetCursor();
    }
}

// Builds a new menu and returns while it is still open; the chosen entry reaches the model later
// through triggered.
void PictViewWidget::ShowMenu(const std::vector<PictMenuEntry>& entries, int32_t x, int32_t y) {
    // lastMenu_ is a QPointer that turns null once Qt has deleted a closed menu, so this touches
    // just a menu that still exists.
    if (lastMenu_) lastMenu_->deleteLater();
    QMenu* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const PictMenuEntry& e : entries) {
        // A caption of a single dash makes a separator.
        QAction* action =
            e.caption == u"-" ? menu->addSeparator() : menu->addAction(QString::fromStdU16String(e.caption));
        action->setVisible(e.visible);
        action->setEnabled(e.enabled);
        // Copied for the lambda, which can run after the entries list is gone.
        const PictMenuItem item = e.item;
        connect(action, &QAction::triggered, this, [this, item] { view_.MenuCommand(item); });
    }
    lastMenu_ = menu;
    menu->popup(mapToGlobal(QPoint(x + Border(), y + Border())));
}

// Only enters the state: from here mouseMoveEvent sends left-button moves to DragPan until
// mouseReleaseEvent clears the flag. The start position is not needed here.
void PictViewWidget::StartDragPan(int32_t, int32_t) {
    dragging_ = true;
    setCursor(Qt::ClosedHandCursor);
}

void PictViewWidget::FocusBox() {
    focusBox_->setFocus();
}

void PictViewWidget::SchedulePendingZoom() {
    // The notches are applied once from the event loop: no nested loop inside the wheel handler,
    // so a host cannot destroy the control under it.
    if (zoomQueued_) return;
    // Further wheel notches find the flag set and return, so three quick notches cause one
    // ApplyPendingZoom.
    zoomQueued_ = true;
    QPointer<PictViewWidget> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        // Cleared before the zoom is applied, so a request made during that call can queue a new
        // one.
        self->zoomQueued_ = false;
        self->view_.ApplyPendingZoom();
    });
}

// Measures with the widget's font, the one paintEvent draws with, so the model's text layout
// matches the painted text.
void PictViewWidget::TextSize(const std::u16string& text, int32_t& width, int32_t& height) const {
    const QFontMetrics metrics(font());
    width = metrics.horizontalAdvance(QString::fromStdU16String(text));
    height = metrics.height();
}

// Named colours come from the palette. Any other value has red in the low byte: 0xC04020 gives red
// 0x20, green 0x40 and blue 0xC0.
QColor PictViewWidget::ColorOf(uint32_t color) const {
    switch (color) {
        case PictColor::DarkShadow:
            return palette().color(QPalette::Shadow);
        case PictColor::WindowText:
            return palette().color(QPalette::WindowText);
        case PictColor::Highlight:
            return palette().color(QPalette::Highlight);
        case PictColor::AppWorkspace:
            return palette().color(QPalette::Dark);
        case PictColor::AmbientFore:
            return palette().color(QPalette::WindowText);
        default:
            return QColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
    }
}

// Gives the picture in the form paintEvent draws from. A bitmap keeps its own pixels, so the
// requested size plays no part in its cache check; a metafile is played at the requested size and
// has to be rendered again when that size changes. A picture must be shown when this is called.
const QImage& PictViewWidget::ShownImage(int width, int height) {
    const StdPicture& shown = view_.PictureShown();
    const QSize size(width, height);
    if (shown.get() == cachedFor_ && (shown->Type() == PictureType::Bitmap || size == cachedSize_))
        return cached_;
    // The key is stored before the image is made, so a picture that yields no image is remembered
    // as a null one and not tried again at each paint.
    cachedFor_ = shown.get();
    cachedSize_ = size;
    cached_ = QImage();
    if (shown->Type() == PictureType::Bitmap && shown->Bitmap()) {
        cached_ = RasterContext::ImageOf(*shown->Bitmap());
    } else {
        // An old-style metafile is first converted to an enhanced one. If the conversion gives
        // nothing, the image stays null and paintEvent skips the picture.
        StdPicture emf = shown->Type() == PictureType::Metafile ? WMF2EMF::ConvertPicture(shown) : shown;
        if (emf && emf->EnhMetafile() && width > 0 && height > 0) {
            cached_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
            // A metafile paints just what its records say, so the untouched parts need a defined
            // colour.
            cached_.fill(Qt::white);
            RasterContext dc(cached_, RasterContext::ImageCaps(cached_));
            emf->EnhMetafile()->Play(dc, {0, 0, double(width), double(height)});
            dc.Flush();
        }
    }
    return cached_;
}

void PictViewWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int b = Border();
    const std::vector<PictPaintOp> ops = view_.DrawView();
    // Qt asks for whole paints (exposure, grabs) and keeps no surface between them, so the
    // background is laid first; what the model counts as a repaint over the surface stays one.
    p.fillRect(rect(), ColorOf(view_.BackColor()));
    // The border is two nested one-pixel frames. The half-pixel offsets put the pen on pixel
    // centres, so the outer frame covers pixels 0 and width - 1.
    if (b) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
        p.setPen(palette().color(QPalette::Shadow));
        p.drawRect(QRectF(1.5, 1.5, width() - 3, height() - 3));
    }
    // From here the origin is the inner corner of the border, and the clip keeps the operations
    // off the frame: a widget 100 wide with b = 2 leaves 96 pixels.
    p.translate(b, b);
    p.setClipRect(QRect(0, 0, width() - 2 * b, height() - 2 * b));
    for (const PictPaintOp& op : ops) {
        const QColor color = ColorOf(op.color);
        switch (op.kind) {
            case PictPaintOp::Kind::FillBox:
                p.fillRect(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)), color);
                break;
            case PictPaintOp::Kind::Outline:
                // Both corners inclusive, as the platform's box outline.
                p.fillRect(QRectF(op.x1, op.y1, op.x2 - op.x1 + 1, 1), color);
                p.fillRect(QRectF(op.x1, op.y2, op.x2 - op.x1 + 1, 1), color);
                p.fillRect(QRectF(op.x1, op.y1, 1, op.y2 - op.y1 + 1), color);
                p.fillRect(QRectF(op.x2, op.y1, 1, op.y2 - op.y1 + 1), color);
                break;
            // Meant for horizontal and vertical lines, since it fills the box between the points
            // with a thickness of at least 1. A line from (3, 5) to (10, 5) fills 7 by 1 pixels,
            // columns 3 to 9.
            case PictPaintOp::Kind::Line:
                // The end point is not drawn, as on the platform.
                p.fillRect(QRectF(op.x1, op.y1, std::max(1.0, op.x2 - op.x1), std::max(1.0, op.y2 - op.y1)),
                           color);
                break;
            case PictPaintOp::Kind::Pixel:
                p.fillRect(QRectF(op.x1, op.y1, 1, 1), color);
                break;
            case PictPaintOp::Kind::Picture: {
                const float scale = view_.PaintScale();
                const QImage& image = ShownImage(int(op.sw), int(op.sh));
                if (image.isNull()) break;
                // Only the part of the source that exists, at the scale of the destination.
                const QRectF source = QRectF(op.sx, op.sy, op.sw, op.sh).intersected(QRectF(image.rect()));
                if (source.isEmpty()) break;
                // The target is sized from the clipped source, so a picture that ends early is not
                // stretched. With an image 100 wide, sx 80, sw 50 and scale 2, 20 source pixels
                // remain and cover 40 on screen.
                const QRectF target(op.x1, op.y1, source.width() * scale, source.height() * scale);
                p.drawImage(target, image, source);
                break;
            }
            case PictPaintOp::Kind::Text: {
                p.setPen(color);
                const QString text = QString::fromStdU16String(op.text);
                const QFontMetrics metrics(font());
                // Turned a quarter counter-clockwise, the text runs upwards from y1 with its
                // baseline at x1 plus the ascent. save and restore keep the turn away from later
                // operations.
                if (op.rotated) {
                    p.save();
                    p.translate(op.x1, op.y1);
                    p.rotate(-90);
                    p.drawText(QPointF(0, metrics.ascent()), text);
                    p.restore();
                } else {
                    // drawText expects the baseline, while the operation gives the top edge; the
                    // ascent is the distance between them.
                    p.drawText(QPointF(op.x1, op.y1 + metrics.ascent()), text);
                }
                break;
            }
        }
    }
    // The selection overlay: exactly the one rectangle the model holds.
    double x1, y1, x2, y2;
    uint32_t color;
    if (view_.DrawnSelection(x1, y1, x2, y2, color)) {
        p.setPen(QPen(ColorOf(color), 1));
        p.setBrush(Qt::NoBrush);
        // The right and bottom edges are exclusive: x1 = 10 and x2 = 20 put the side lines on
        // pixels 10 and 19.
        p.drawRect(QRectF(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 - 0.5, y2 - 0.5)));
    }
}

void PictViewWidget::resizeEvent(QResizeEvent*) {
    view_.Resize();
}

// The code left in key after the model's call decides: zero means the key is used up. Otherwise
// the event is ignored, and Qt offers it to the parent widget.
void PictViewWidget::keyPressEvent(QKeyEvent* event) {
    int16_t key = KeyMap::VirtualKey(*event);
    view_.KeyDownEvent(key, KeyMap::ShiftBits(event->modifiers()));
    event->setAccepted(key == 0);
}

void PictViewWidget::keyReleaseEvent(QKeyEvent* event) {
    int16_t key = KeyMap::VirtualKey(*event);
    view_.KeyUpEvent(key, KeyMap::ShiftBits(event->modifiers()));
    event->setAccepted(key == 0);
}

// Passes the one button that caused the press, while a move passes all buttons held. The position
// is also stored, unless an override holds its own.
void PictViewWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = Client(event->position());
    if (!cursorOverride_) cursor_ = p;
    view_.MouseDown(ButtonBits(event->button()), KeyMap::ShiftBits(event->modifiers()), p.x(), p.y());
}

void PictViewWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = Client(event->position());
    const bool keep = cursorOverride_;
    // For the length of the call, CursorInControl answers with this event's position, so the model
    // sees the same point as argument and as cursor. The earlier setting is restored at the end,
    // but cursor_ keeps the new position.
    cursorOverride_ = true;
    cursor_ = p;
    if (dragging_ && (event->buttons() & Qt::LeftButton))
        view_.DragPan(p.x(), p.y());
    else
        view_.MouseMove(ButtonBits(event->buttons()), KeyMap::ShiftBits(event->modifiers()), p.x(), p.y());
    cursorOverride_ = keep;
}

void PictViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = Client(event->position());
    if (dragging_ && event->button() == Qt::LeftButton) {
        // The closed hand set by StartDragPan has to be replaced, so the model picks the pointer
        // again. MouseUp still follows, after a pan as after a plain click.
        dragging_ = false;
        view_.UpdatePointer();
    }
    view_.MouseUp(ButtonBits(event->button()), KeyMap::ShiftBits(event->modifiers()), p.x(), p.y());
}

void PictViewWidget::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    view_.FocusChanged(true);
}

void PictViewWidget::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    view_.FocusChanged(false);
}

// Terminate also runs at the first showing, so it has to accept a mouse_ that Init has never seen.
void PictViewWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Each showing hooks the wheel afresh.
    WheelMouse::Terminate(mouse_);
    WheelMouse::Init(mouse_, this);
}

// Accepts whatever enters, because Qt sends the later drag moves just after an accepted enter; the
// real decision is made in dragMoveEvent.
void PictViewWidget::dragEnterEvent(QDragEnterEvent* event) {
    event->accept();
}

// The model decides through effect: left at 0 the drop is refused here, and any other value
// accepts the action Qt proposes. The state passed is 2 at each move.
void PictViewWidget::dragMoveEvent(QDragMoveEvent* event) {
    int32_t effect = 0;
    int16_t button = ButtonBits(event->buttons()), shift = KeyMap::ShiftBits(event->modifiers()), state = 2;
    const QPoint p = Client(event->position());
    float x = float(p.x()), y = float(p.y());
    view_.OLEDragOver(effect, button, shift, x, y, state);
    if (effect == 0)
        event->ignore();
    else
        event->acceptProposedAction();
}

// Follows the same rule as dragMoveEvent: an effect of 0 refuses the data.
void PictViewWidget::dropEvent(QDropEvent* event) {
    int32_t effect = 0;
    int16_t button = ButtonBits(event->buttons()), shift = KeyMap::ShiftBits(event->modifiers());
    const QPoint p = Client(event->position());
    float x = float(p.x()), y = float(p.y());
    view_.OLEDragDrop(effect, button, shift, x, y);
    if (effect == 0)
        event->ignore();
    else
        event->acceptProposedAction();
}

bool PictViewWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        int16_t code = KeyMap::VirtualKey(*key);
        if (event->type() == QEvent::KeyPress)
            view_.KeyDownEvent(code, KeyMap::ShiftBits(key->modifiers()));
        else
            view_.KeyUpEvent(code, KeyMap::ShiftBits(key->modifiers()));
        // True keeps the key from the child, so a key the model has used does not also move a
        // scroll bar.
        return code == 0;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace codrovan
