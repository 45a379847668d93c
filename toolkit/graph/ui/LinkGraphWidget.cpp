/*
 * Shows a graph model in a Qt widget by translating between the model's twips and Qt's pixels. The
 * model draws through Surface into the retained image picture_, and EndPaint schedules the
 * paintEvent that copies that image to the screen. Host carries the model's other requests to the
 * child scroll bars, the pointer and pop-up menus. Input flows the opposite way: Qt events become
 * key codes, button bits and twips for graph_, and bar movements reach it through ScrollBarMoved.
 * SyncScrollBars copies the model's bar state back with signals blocked, which keeps the two
 * directions from looping.
 */
#include "toolkit/graph/ui/LinkGraphWidget.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "toolkit/widgets/Cursor.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/MouseFunctions.h"
#include "toolkit/widgets/ScrollBarLib.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

// Red sits in the lowest byte and blue in the third: 0xFF8000 gives red 0, green 128, blue 255.
// Bits above the third byte are dropped.
QColor ToQColor(int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

// The length is passed along, so the view need not end in a null character.
QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Bits add up when several buttons are held: left and right together give 1 + 2 = 3. Other buttons
// count as 0.
int16_t Buttons(Qt::MouseButtons buttons) {
    return int16_t(((buttons & Qt::LeftButton) ? 1 : 0) | ((buttons & Qt::RightButton) ? 2 : 0) |
                   ((buttons & Qt::MiddleButton) ? 4 : 0));
}

}  // namespace

// The retained picture as the model's drawing surface: twips in, pixels on the picture.
class LinkGraphWidget::Surface final : public LinkGraphSurface {
  public:
    explicit Surface(LinkGraphWidget& widget) : widget_(widget), metrics_(font_) {}

    double ScaleWidth() const override { return widget_.width() * Tpp(); }
    double ScaleHeight() const override { return widget_.height() * Tpp(); }
    double TwipsPerPixelX() const override { return Tpp(); }
    double TwipsPerPixelY() const override { return Tpp(); }
    // Measured with the font of the last SetDrawingFont, whether or not a paint is open.
    double TextWidth(std::u16string_view line) const override {
        return metrics_.horizontalAdvance(ToQString(line)) * Tpp();
    }
    // One line's height in the current font; the text itself plays no part.
    double TextHeight(std::u16string_view) const override { return metrics_.height() * Tpp(); }
    // Qt's scalable faces take any size; the Small Fonts rule of the model never fires here.
    float SizeTaken(const PropertyFont& font) const override { return font.size; }
    void SetDrawingFont(const PropertyFont& font) override {
        font_ = QFont(ToQString(font.name));
        // Qt accepts only point sizes above 0, so otherwise the new font keeps its default size.
        if (font.size > 0) font_.setPointSizeF(font.size);
        font_.setBold(font.bold);
        font_.setItalic(font.italic);
        font_.setUnderline(font.underline);
        font_.setStrikeOut(font.strikethrough);
        // Metrics keep their own copy of the font and must be rebuilt after the last change to
        // font_.
        metrics_ = QFontMetricsF(font_, &widget_);
    }

    // Opens the painter that the drawing methods need; without it they return without drawing. The
    // image is replaced only when the size differs, so at an unchanged size the old pixels stay
    // until something covers them, while a new image has undefined pixels until Clear.
    void BeginPaint() override {
        if (widget_.picture_.size() != widget_.size())
            widget_.picture_ = QImage(widget_.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        painter_.emplace(&widget_.picture_);
        painter_->setFont(font_);
    }
    // The painter is ended before the update is requested, so paintEvent reads an image nobody is
    // painting on.
    void EndPaint() override {
        painter_.reset();
        widget_.update();
    }
    void Clear(int32_t color) override {
        if (painter_) painter_->fillRect(widget_.picture_.rect(), ToQColor(color));
    }
    // Takes edges, not a size: at 15 twips per pixel, left 150 and right 450 fill from pixel 10
    // with a width of 20.
    void FillBox(double left, double top, double right, double bottom, int32_t color) override {
        if (!painter_) return;
        const double t = Tpp();
        painter_->fillRect(QRectF(left / t, top / t, (right - left) / t, (bottom - top) / t),
                           ToQColor(color));
    }
    // Only the coordinates are twips; the pen width is already in pixels and is raised to at least
    // 1.
    void Line(double x1, double y1, double x2, double y2, int32_t color, int widthPixels) override {
        if (!painter_) return;
        const double t = Tpp();
        painter_->setPen(QPen(ToQColor(color), std::max(1, widthPixels)));
        painter_->drawLine(QPointF(x1 / t, y1 / t), QPointF(x2 / t, y2 / t));
    }
    void Circle(double x, double y, double radius, int32_t outline, int32_t fill, int widthPixels) override {
        if (!painter_) return;
        const double t = Tpp();
        painter_->setPen(QPen(ToQColor(outline), std::max(1, widthPixels)));
        painter_->setBrush(ToQColor(fill));
        painter_->drawEllipse(QPointF(x / t, y / t), radius / t, radius / t);
        // Resets the brush so that this fill does not carry over to later shapes of the same
        // paint.
        painter_->setBrush(Qt::NoBrush);
    }
    void Text(double x, double y, std::u16string_view line, int32_t color) override {
        if (!painter_) return;
        const double t = Tpp();
        painter_->setPen(ToQColor(color));
        // Qt places text by its baseline, while y is the top of the line, hence the added ascent:
        // y 300 at 15 twips per pixel with an ascent of 11 draws at 20 + 11 = 31.
        painter_->drawText(QPointF(x / t, y / t + metrics_.ascent()), ToQString(line));
    }

  private:
    double Tpp() const { return widget_.TwipsPerPixel(); }

    LinkGraphWidget& widget_;
    // Declared before metrics_, whose initializer reads it.
    QFont font_;
    QFontMetricsF metrics_;
    std::optional<QPainter> painter_;
};

// Serves the model's requests that are not drawing. Measures go out in twips, and rectangles come
// in as twips of the widget's own area.
class LinkGraphWidget::Host final : public LinkGraphHost {
  public:
    explicit Host(LinkGraphWidget& widget) : widget_(widget) {}

    void ScrollBarsChanged() override { widget_.SyncScrollBars(); }
    double VScrollWidth() const override { return widget_.vScroll_->width() * widget_.TwipsPerPixel(); }
    double HScrollHeight() const override { return widget_.hScroll_->height() * widget_.TwipsPerPixel(); }
    void PlaceScrollBars(const GraphRect& h, const GraphRect& v, const GraphRect& corner) override {
        widget_.hScroll_->setGeometry(Pixels(h));
        QRect vr = Pixels(v);
        // A negative height means the bar keeps its present one; its position and width still
        // change.
        if (v.height < 0) vr.setHeight(widget_.vScroll_->height());
        widget_.vScroll_->setGeometry(vr);
        widget_.corner_->setGeometry(Pixels(corner));
    }
    // The control's Enabled is the widget's own.
    void PropertyChanged(std::u16string_view name) override {
        if (name == u"Enabled") widget_.setEnabled(widget_.graph_->Enabled());
    }
    void SetHandCursor() override { Cursor::SetHandCursor(widget_); }
    void SetDefaultCursor() override { widget_.unsetCursor(); }
    void GetCursorPosInWindow(float& x, float& y) const override {
        MouseFunctions::GetCursorPosInWindow(x, y, &widget_);
    }
    void PopupMenu(const std::any& menu, int32_t, std::optional<float> x, std::optional<float> y,
                   const std::any& defaultItem) override {
        // The pointer form of any_cast yields null for another type, so anything but a non-null
        // QMenu* shows no menu.
        QMenu* const* m = std::any_cast<QMenu*>(&menu);
        if (!m || !*m) return;
        QAction* defaultAction = nullptr;
        // Without a QAction* here the default stays null, which also clears a default left on the
        // menu by an earlier call.
        if (QAction* const* d = std::any_cast<QAction*>(&defaultItem)) defaultAction = *d;
        const double t = widget_.TwipsPerPixel();
        // The mouse position stands in for each coordinate not given, separately for x and y.
        QPoint at = widget_.mapFromGlobal(QCursor::pos());
        if (x) at.setX(int(std::nearbyint(*x / t)));
        if (y) at.setY(int(std::nearbyint(*y / t)));
        (*m)->setDefaultAction(defaultAction);
        const QPoint global = widget_.mapToGlobal(at);
        if (widget_.menuShower_)
            widget_.menuShower_(**m, global, defaultAction);
        else
            (*m)->exec(global);
    }

  private:
    // Rounds to the nearest pixel, with halves going to the even number in the default rounding
    // mode: 37.5 twips at 15 per pixel is 2.5 and becomes 2.
    QRect Pixels(const GraphRect& r) const {
        const double t = widget_.TwipsPerPixel();
        return QRect(int(std::nearbyint(r.left / t)), int(std::nearbyint(r.top / t)),
                     int(std::nearbyint(r.width / t)), int(std::nearbyint(r.height / t)));
    }
    LinkGraphWidget& widget_;
};

// Surface and Host keep a reference to this widget, and the model gets both before its bar state
// is first read.
LinkGraphWidget::LinkGraphWidget(QWidget* parent)
    : QWidget(parent),
      vScroll_(new QScrollBar(Qt::Vertical, this)),
      hScroll_(new QScrollBar(Qt::Horizontal, this)),
      corner_(new QWidget(this)),
      surface_(std::make_unique<Surface>(*this)),
      host_(std::make_unique<Host>(*this)),
      graph_(std::make_unique<LinkGraph>(PropertyFont{u"Arial", 8.25f})) {
    setFocusPolicy(Qt::StrongFocus);
    // Delivers moves with no button held too, which the model receives with button bits 0.
    setMouseTracking(true);
    // Promises Qt that paintEvent covers the whole widget, so Qt does not erase the background
    // first; each branch there has to keep that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    corner_->setAutoFillBackground(true);
    ScrollBarLib::SizeVScrollBar(*vScroll_);
    ScrollBarLib::SizeHScrollBar(*hScroll_);
    // Keys go to the control, not to its bars.
    vScroll_->setFocusPolicy(Qt::NoFocus);
    hScroll_->setFocusPolicy(Qt::NoFocus);
    connect(vScroll_, &QScrollBar::valueChanged, this, [this](int v) { graph_->ScrollBarMoved(false, v); });
    connect(hScroll_, &QScrollBar::valueChanged, this, [this](int v) { graph_->ScrollBarMoved(true, v); });
    graph_->SetHost(host_.get());
    graph_->SetSurface(surface_.get());
    SyncScrollBars();
    const double t = TwipsPerPixel();
    resize(int(std::nearbyint(LinkGraph::kDesignWidth / t)),
           int(std::nearbyint(LinkGraph::kDesignHeight / t)));
}

// The bars and the corner are Qt children, deleted later by the QWidget destructor, so they still
// exist while the model goes.
LinkGraphWidget::~LinkGraphWidget() {
    graph_.reset();
}

LinkGraphSurface& LinkGraphWidget::DrawingSurface() {
    return *surface_;
}

// There are 1440 twips to an inch: 96 dpi gives 15, 120 dpi gives 12. The horizontal resolution
// serves both axes, and 15 is the fallback when none is reported.
double LinkGraphWidget::TwipsPerPixel() const {
    const int dpi = logicalDpiX();
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

// With signals on, setRange or setValue would report the model's own values back through
// ScrollBarMoved. The range goes before the value because QScrollBar clamps a value to its current
// range.
void LinkGraphWidget::SyncScrollBars() {
    auto sync = [](QScrollBar& bar, const GraphScrollBar& state) {
        const QSignalBlocker block(bar);
        bar.setRange(state.Min, state.Max);
        bar.setSingleStep(state.SmallChange);
        bar.setPageStep(state.LargeChange);
        bar.setValue(state.Value);
    };
    sync(*vScroll_, graph_->VScroll());
    sync(*hScroll_, graph_->HScroll());
}

void LinkGraphWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (picture_.size() == size())
        painter.drawImage(0, 0, picture_);
    else
        painter.fillRect(rect(), ToQColor(Colors::SysColorToRGB(graph_->BackColor())));
}

// The model goes first, since its layout may repaint picture_ at the new size; the check
// afterwards handles the case where it did not.
void LinkGraphWidget::resizeEvent(QResizeEvent*) {
    graph_->Resize();
    // A size the control does not lay out still shows its background.
    if (picture_.size() != size()) {
        picture_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        picture_.fill(ToQColor(Colors::SysColorToRGB(graph_->BackColor())));
    }
}

// A key counts as handled when KeyDown turns a nonzero code into 0. Otherwise the base class
// ignores the event and Qt offers it to the parent. The typed character goes to KeyPress in both
// cases.
void LinkGraphWidget::keyPressEvent(QKeyEvent* event) {
    int16_t code = KeyMap::VirtualKey(*event), shift = KeyMap::ShiftBits(event->modifiers());
    const int16_t original = code;
    graph_->KeyDown(code, shift);
    if (int16_t ascii = KeyMap::TypedCharacter(*event)) graph_->KeyPress(ascii);
    if (original != 0 && code == 0)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void LinkGraphWidget::keyReleaseEvent(QKeyEvent* event) {
    int16_t code = KeyMap::VirtualKey(*event), shift = KeyMap::ShiftBits(event->modifiers());
    graph_->KeyUp(code, shift);
    QWidget::keyReleaseEvent(event);
}

void LinkGraphWidget::mousePressEvent(QMouseEvent* event) {
    const double t = TwipsPerPixel();
    graph_->MouseDown(Buttons(event->button()), KeyMap::ShiftBits(event->modifiers()),
                      float(event->position().x() * t), float(event->position().y() * t));
}

// Passes the set of held buttons, because Qt reports no single button for a move; press and
// release pass the one that changed.
void LinkGraphWidget::mouseMoveEvent(QMouseEvent* event) {
    const double t = TwipsPerPixel();
    graph_->MouseMove(Buttons(event->buttons()), KeyMap::ShiftBits(event->modifiers()),
                      float(event->position().x() * t), float(event->position().y() * t));
}

void LinkGraphWidget::mouseReleaseEvent(QMouseEvent* event) {
    const double t = TwipsPerPixel();
    graph_->MouseUp(Buttons(event->button()), KeyMap::ShiftBits(event->modifiers()),
                    float(event->position().x() * t), float(event->position().y() * t));
    // Click follows MouseUp and needs the release to be inside the widget; a drag that ends
    // outside gives MouseUp alone.
    if (rect().contains(event->position().toPoint())) graph_->Click();
}

// Qt sends this event in place of the second press, so the model gets DblClick there and no
// MouseDown.
void LinkGraphWidget::mouseDoubleClickEvent(QMouseEvent*) {
    graph_->DblClick();
}

}  // namespace codrovan
