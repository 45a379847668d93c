/*
 * Puts the owner-drawn grid into a Qt widget: Qt events go in as grid calls, and the grid answers
 * through a painting device and a host. The grid draws on a retained picture, which paintEvent
 * copies to the screen, asking the grid to paint first only when dirty_ is set. The grid owns the
 * scroll state; the Qt bars mirror it and report the user's moves back. Grid coordinates start
 * inside the border, so positions are shifted by Border() in both directions. The grid holds plain
 * pointers to the device and the host, so both are made before it and outlive it.
 */
#include "tallyscope/grid/ui/OwnerGridWidget.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include "platform/UserPrompts.h"
#include "toolkit/logic/Mouse.h"
#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/MouseFunctions.h"
#include "toolkit/widgets/ScrollBarLib.h"
#include "toolkit/widgets/VISUALFX.h"
#include "toolkit/widgets/WheelMouse.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

// Accepts system colour codes as well as plain values. Red is in the lowest byte: 0x563412 becomes
// red 0x12, green 0x34, blue 0x56.
QColor Rgb(int32_t color) {
    const int32_t c = Colors::SysColorToRGB(color);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont ToQFont(const PropertyFont& font) {
    QFont f(QString::fromStdU16String(font.name));
    // Qt refuses a point size of zero or less, and pointSizeF() gives -1 for a font set in pixels;
    // such a font keeps Qt's default size.
    if (font.size > 0) f.setPointSizeF(font.size);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    return f;
}

// Takes one button or a set of them: left and right held together give 3, and a button outside
// these three gives 0.
int16_t Buttons(Qt::MouseButtons buttons) {
    int16_t b = 0;
    if (buttons & Qt::LeftButton) b |= 1;
    if (buttons & Qt::RightButton) b |= 2;
    if (buttons & Qt::MiddleButton) b |= 4;
    return b;
}

// The square between the bars: a line along its bottom and one along its right edge.
class CornerSquare final : public QWidget {
  public:
    explicit CornerSquare(QWidget* parent) : QWidget(parent) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Rgb(static_cast<int32_t>(0x8000000F)));
        p.setPen(Rgb(static_cast<int32_t>(0x80000010)));
        const int w = width(), h = height();
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
    }
};

}  // namespace

// Paints on the retained picture; drawing outside a paint event asks for one.
class OwnerGridWidget::Device final : public GridDevice {
  public:
    explicit Device(OwnerGridWidget& widget) : widget_(widget) {}

    // Needs no painter, so the grid can measure rows for its layout outside BeginPaint and
    // EndPaint.
    double TextHeight(const PropertyFont& font) override {
        return QFontMetrics(ToQFont(font), &widget_).height();
    }
    void BeginPaint() override {
        // Calls may nest; the outermost one opens the painter. The depth is counted even when
        // there is no picture yet, so that EndPaint stays in balance and the drawing calls do
        // nothing.
        if (depth_++ > 0) return;
        if (widget_.picture_.isNull()) return;
        painter_ = std::make_unique<QPainter>(&widget_.picture_);
    }
    void EndPaint() override {
        if (--depth_ > 0) return;
        // The painter must be gone before the picture is copied to the screen or replaced by one
        // of another size.
        painter_.reset();
        // Within paintEvent the picture is copied right afterwards, so asking for another paint
        // event there would only repeat the work.
        if (!widget_.painting_) widget_.update();
    }
    void FillRect(const GridRect& r, int32_t color) override {
        if (!painter_) return;
        // The right and bottom edges belong to the rectangle: 1 to 98 fills 98 pixels. The
        // two-point QRect counts the same way.
        painter_->fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)), Rgb(color));
    }
    void FrameRect(const GridRect& r, int32_t color) override {
        if (!painter_) return;
        painter_->setPen(Rgb(color));
        painter_->setBrush(Qt::NoBrush);
        // drawRect with a one-pixel pen reaches one pixel beyond the given width, so 300 to 399 is
        // passed as 99 and still ends on 399.
        painter_->drawRect(QRect(r.left, r.top, r.right - r.left, r.bottom - r.top));
    }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t color) override {
        if (!painter_) return;
        // The grid's lines leave out their end point, as the system's line drawing does;
        // QPainter would draw it.
        const int dx = (x2 > x1) - (x2 < x1), dy = (y2 > y1) - (y2 < y1);
        // Without its end point a line of no length has no pixel at all.
        if (dx == 0 && dy == 0) return;
        painter_->setPen(Rgb(color));
        // A line from 0 to 600 is drawn from 0 to 599. Slanted lines run through to their end:
        // taking a pixel off both directions would turn 188,4 to 192,12 into 188,4 to 191,11, with
        // another slope.
        if (dx == 0 || dy == 0)
            painter_->drawLine(x1, y1, x2 - dx, y2 - dy);
        else
            painter_->drawLine(x1, y1, x2, y2);
    }
    void Text(const PropertyFont& font, int32_t x, int32_t y, GridTextAlign align, const GridRect& clip,
              std::u16string_view text, int32_t color) override {
        if (!painter_) return;
        const QFont f = ToQFont(font);
        const QFontMetrics metrics(f, &widget_);
        // The length is passed because a string view need not end in a zero.
        const QString s = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
        const int w = metrics.horizontalAdvance(s);
        int left = x;
        if (align == GridTextAlign::Right) left = x - w;
        // x is the middle of the text: with x 250 and a width of 21 it starts at 240.
        if (align == GridTextAlign::Center) left = x - w / 2;
        // The clip must not outlast this text, or later fills and lines in the same paint would be
        // cut to its box.
        painter_->save();
        painter_->setClipRect(QRect(QPoint(clip.left, clip.top), QPoint(clip.right, clip.bottom)));
        painter_->setFont(f);
        painter_->setPen(Rgb(color));
        // y is the top of the text, whereas drawText wants the baseline, which lies one ascent
        // lower.
        painter_->drawText(left, y + metrics.ascent(), s);
        painter_->restore();
    }

  private:
    OwnerGridWidget& widget_;
    std::unique_ptr<QPainter> painter_;
    int depth_ = 0;
};

class OwnerGridWidget::Host final : public GridHost {
  public:
    explicit Host(OwnerGridWidget& widget) : widget_(widget) {}
    void Invalidate() override {
        // Without dirty_ the next paint event would just copy the old picture. EndPaint leaves the
        // flag alone, because there the picture is already up to date.
        widget_.dirty_ = true;
        widget_.update();
    }
    void ScrollBarsChanged() override {
        if (widget_.grid_) widget_.SyncScrollBars();  // the grid's constructor places its cursor
    }
    void SetHandCursor() override { Cursor::SetHandCursor(widget_); }
    void SetDefaultCursor() override { widget_.unsetCursor(); }
    bool CursorPosInWindow(int32_t& x, int32_t& y) const override {
        MouseFunctions::GetCursorPixelPosInWindow(x, y, &widget_);
        // Brings the pointer into the same coordinates as the mouse handlers pass to the grid.
        x -= widget_.Border();
        y -= widget_.Border();
        return true;
    }
    void ShowInformation(const std::u16string& text) override {
        if (!widget_.prompts_) return;
        MessageBoxRequest request;
        request.text = text;
        request.title = widget_.title_;
        request.icon = MsgBoxIcon::vbInformation;
        request.buttons = MsgBoxButtons::vbOKOnly;
        widget_.prompts_->MessageBox(request);
    }
    // A changed border style alters the room inside, so the picture and layout are sized again.
    // While the grid is being constructed grid_ is still null and the call is dropped.
    void WindowChanged() override {
        if (!widget_.grid_) return;
        widget_.setEnabled(widget_.grid_->Enabled());
        widget_.ResizeGrid();
    }

  private:
    OwnerGridWidget& widget_;
};

// The wheel hook's scroll event goes to the grid's handler.
class OwnerGridWidget::Wheel final : public MouseEvents {
  public:
    explicit Wheel(OwnerGridWidget& widget) : widget_(widget) {}
    void Scroll(int32_t xSteps, int32_t ySteps, bool scrollPage) override {
        widget_.grid_->Mouse_Scroll(xSteps, ySteps, scrollPage);
    }

  private:
    OwnerGridWidget& widget_;
};

OwnerGridWidget::OwnerGridWidget(QWidget* parent, std::optional<double> colorCount)
    : QWidget(parent),
      vScroll_(new QScrollBar(Qt::Vertical, this)),
      hScroll_(new QScrollBar(Qt::Horizontal, this)),
      corner_(new CornerSquare(this)),
      device_(std::make_unique<Device>(*this)),
      host_(std::make_unique<Host>(*this)),
      wheel_(std::make_unique<Wheel>(*this)) {
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a pressed button must arrive too, for the hand pointer over sortable headers.
    setMouseTracking(true);
    // Qt does not clear the background first, so paintEvent has to cover the whole widget with the
    // picture and the border.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ScrollBarLib::SizeVScrollBar(*vScroll_);
    ScrollBarLib::SizeHScrollBar(*hScroll_);
    // The bars never keep the focus: it goes on to the corner, which hands it to the grid, so
    // that the keys reach the grid's table.
    vScroll_->setFocusPolicy(Qt::NoFocus);
    hScroll_->setFocusPolicy(Qt::NoFocus);
    corner_->setFocusProxy(this);
    vScroll_->installEventFilter(this);
    hScroll_->installEventFilter(this);
    // ScrollBarMoved takes false for the vertical bar. Both lambdas use grid_, which is made
    // further down, so no bar may change its value before then.
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int v) { grid_->ScrollBarMoved(false, v); });
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int v) { grid_->ScrollBarMoved(true, v); });
    const double colors = colorCount ? *colorCount : VISUALFX::GetColorCount(this);
    grid_ = std::make_unique<OwnerGrid>(
        nullptr, host_.get(), device_.get(), colors,
        PropertyFont{font().family().toStdU16String(), static_cast<float>(font().pointSizeF())});
    // Relies on the bars having been given their sizes above.
    grid_->SetScrollBarSizes(vScroll_->width(), hScroll_->height());
    grid_->InitProperties();
    resize(320, 200);
}

OwnerGridWidget::~OwnerGridWidget() {
    // The hook goes first, since its scroll events are passed straight to the grid. A widget that
    // was never shown has no hook.
    if (mouse_) WheelMouse::Terminate(*mouse_);
    grid_.reset();
}

int OwnerGridWidget::Border() const {
    return grid_ && grid_->BorderStyle() == 1 ? 1 : 0;
}

void OwnerGridWidget::ResizeGrid() {
    const int b = Border();
    const QSize client = size() - QSize(2 * b, 2 * b);
    if (picture_.size() != client) {
        // A picture without area would be null and could not be painted on, so at least one pixel
        // is kept. Its memory starts undefined, hence the fill.
        picture_ = QImage(client.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture_.fill(Rgb(grid_->BackColor()));
    }
    // Runs even when the picture keeps its size, so that the grid lays itself out again on each
    // call.
    grid_->Resize(client.width(), client.height());
    dirty_ = true;
    update();
}

void OwnerGridWidget::SyncScrollBars() {
    const int b = Border();
    auto sync = [b](QScrollBar& bar, const GridScrollBar& state) {
        // The values come from the grid; without the block each change would return to it as a
        // move made by the user.
        const QSignalBlocker block(bar);
        bar.setRange(state.min, std::max(state.min, state.max));
        // Must follow setRange, since a bar cuts its value to the current range: 150 set while the
        // maximum is still 92 would become 92.
        bar.setValue(state.value);
        bar.setSingleStep(state.smallChange);
        bar.setPageStep(state.largeChange);
        // In a very small window the grid's figures go below zero: a horizontal bar 18 less than a
        // 10-pixel client would be -8 wide.
        bar.setGeometry(state.place.x + b, state.place.y + b, std::max(state.place.width, 0),
                        std::max(state.place.height, 0));
        bar.setVisible(state.visible);
    };
    sync(*vScroll_, grid_->VScroll());
    sync(*hScroll_, grid_->HScroll());
    const GridPlace& c = grid_->Corner();
    // The corner is not hidden when it is not needed; the grid then places it just outside the
    // client area.
    corner_->setGeometry(c.x + b, c.y + b, c.width, c.height);
}

void OwnerGridWidget::paintEvent(QPaintEvent*) {
    const int b = Border();
    if (picture_.size() != size() - QSize(2 * b, 2 * b)) ResizeGrid();
    if (dirty_) {
        painting_ = true;
        grid_->Paint();
        painting_ = false;
        // Cleared after Paint, so an Invalidate() raised during it does not make the grid paint a
        // second time.
        dirty_ = false;
    }
    QPainter p(this);
    p.drawImage(b, b, picture_);
    if (b) {
        p.setPen(Qt::black);
        // drawRect draws its far edges at x + width, so one less keeps them on the last pixels.
        p.drawRect(0, 0, width() - 1, height() - 1);
    }
}

void OwnerGridWidget::resizeEvent(QResizeEvent*) {
    ResizeGrid();
}

void OwnerGridWidget::showEvent(QShowEvent*) {
    grid_->Shown();
    // The wheel hook, made once, when the grid is first shown.
    if (!mouse_) {
        mouse_ = std::make_unique<Mouse>(wheel_.get());
        WheelMouse::Init(*mouse_, this);
    }
}

void OwnerGridWidget::keyPressEvent(QKeyEvent* event) {
    const int16_t code = KeyMap::VirtualKey(*event);
    grid_->KeyDown(code, KeyMap::ShiftBits(event->modifiers()));
    // Taken from the event, so an owner that changes the key code in KeyDown does not change the
    // character. A key that types nothing gives 0 and raises no KeyPress.
    const int16_t ascii = KeyMap::TypedCharacter(*event);
    if (ascii != 0) grid_->KeyPress(ascii);
    event->accept();
}

void OwnerGridWidget::keyReleaseEvent(QKeyEvent* event) {
    grid_->KeyUp(KeyMap::VirtualKey(*event), KeyMap::ShiftBits(event->modifiers()));
    event->accept();
}

void OwnerGridWidget::mousePressEvent(QMouseEvent* event) {
    setFocus();
    const QPoint p = event->position().toPoint() - QPoint(Border(), Border());
    // button() is the one that changed. The move handler passes buttons(), those held down,
    // because a move has no button of its own and a drag would look like a plain move.
    grid_->MouseDown(Buttons(event->button()), p.x(), p.y());
}

void OwnerGridWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint() - QPoint(Border(), Border());
    grid_->MouseMove(Buttons(event->buttons()), p.x(), p.y());
}

void OwnerGridWidget::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint() - QPoint(Border(), Border());
    grid_->MouseUp(Buttons(event->button()), p.x(), p.y());
}

void OwnerGridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // The press before it has moved the cursor; the second press is a double-click only.
    (void)event;
    // Qt's own handler would treat this as another press and send a second MouseDown. No position
    // is passed; the grid uses its cursor cell.
    grid_->DblClick();
}

bool OwnerGridWidget::eventFilter(QObject* watched, QEvent* event) {
    // The NoFocus policy stops clicks and Tab, but a direct setFocus() on a bar still works; this
    // passes the focus on through the corner's proxy.
    if (event->type() == QEvent::FocusIn && (watched == vScroll_ || watched == hScroll_)) corner_->setFocus();
    return QWidget::eventFilter(watched, event);
}

}  // namespace codrovan
