/*
 * Connects QuilTabLogic to a Qt widget. Mouse, key and focus events are translated into the
 * logic's button bits, key codes and units, and its drawing comes back through Paint as a list of
 * operations. Paint carries them out on buffer_, which paintEvent copies to the screen; a buffer
 * whose size differs from the widget's makes paintEvent ask for a new drawing. Access keys are
 * grabbed as Qt shortcuts from the captions and return through event.
 */
#include "toolkit/widgets/QuilTab.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <algorithm>
#include <cmath>

#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/QuilGaugeWidget.h"
#include "toolkit/widgets/TextWide.h"

namespace codrovan {
namespace {

// Left and right held together give 3. Press and release pass the one button that changed, a move
// passes those held down.
int16_t ButtonBits(Qt::MouseButtons buttons) {
    return static_cast<int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0) |
                                (buttons & Qt::MiddleButton ? 4 : 0));
}

// The primitives in the drawing's own conventions: a line stops before its end point, a box holds
// both corners.
void DrawLine(QPainter& painter, const TabPaintOp& op, const QColor& color) {
    const int32_t dx = op.x2 - op.x1, dy = op.y2 - op.y1;
    if (dx == 0 && dy == 0) return;
    if (dx == 0) {
        // Upwards, the box starts one below the end point: from y 10 to y 4 it fills 5 to 10, so
        // the start is drawn and the end is not.
        const int32_t top = dy > 0 ? op.y1 : op.y2 + 1;
        painter.fillRect(op.x1, top, 1, std::abs(dy), color);
    } else if (dy == 0) {
        const int32_t left = dx > 0 ? op.x1 : op.x2 + 1;
        painter.fillRect(left, op.y1, std::abs(dx), 1, color);
    } else {
        // One pixel for each step along the longer axis, the end point left out: (0,0) to (4,2)
        // sets (0,0), (1,0), (2,1) and (3,2).
        const int32_t steps = std::max(std::abs(dx), std::abs(dy));
        for (int32_t i = 0; i < steps; ++i)
            painter.fillRect(op.x1 + static_cast<int32_t>(std::nearbyint(double(i) * dx / steps)),
                             op.y1 + static_cast<int32_t>(std::nearbyint(double(i) * dy / steps)), 1, 1,
                             color);
    }
}

// The system's focus mark: every other pixel of the outline, inverted.
void DrawFocusRect(QImage& image, const TabPaintOp& op) {
    // Parts of the mark outside the image are skipped. The XOR flips the three colour bytes and
    // leaves the top byte, so inverting a pixel twice restores it.
    const auto invert = [&](int32_t x, int32_t y) {
        if (x >= 0 && y >= 0 && x < image.width() && y < image.height())
            image.setPixel(x, y, image.pixel(x, y) ^ 0x00FFFFFFu);
    };
    // The right and bottom edges are exclusive here, unlike those of a Box operation.
    const int32_t right = op.x2 - 1, bottom = op.y2 - 1;
    for (int32_t x = op.x1; x <= right; x += 2) {
        invert(x, op.y1);
        // In a rectangle one pixel high both edges are the same row, and a second inversion would
        // undo the first.
        if (bottom != op.y1) invert(x, bottom);
    }
    // Starts two below the top and stops before the bottom, because the loop above has already
    // handled both of those rows.
    for (int32_t y = op.y1 + 2; y < bottom; y += 2) {
        invert(op.x1, y);
        if (right != op.x1) invert(right, y);
    }
}

}  // namespace

QuilTab::QuilTab(int32_t style, QWidget* parent) : QWidget(parent), logic_(style, this) {
    // Qt does not clear the background for an opaque widget, so paintEvent has to cover the whole
    // area itself, as both of its branches do.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);  // the hover mark of a flat column follows the pointer
    // The widget follows the control's enabled state and stored font.
    logic_.PropertyChanged = [this](std::u16string_view name) {
        if (name == u"Enabled") setEnabled(logic_.Enabled());
        if (name == u"Font" && !logic_.Font().name.empty()) {
            QFont font(QString::fromStdU16String(logic_.Font().name));
            if (logic_.Font().size > 0) font.setPointSizeF(logic_.Font().size);
            font.setBold(logic_.Font().bold);
            font.setItalic(logic_.Font().italic);
            // A font that differs makes Qt send FontChange, and changeEvent then has the strip
            // drawn again.
            setFont(font);
        }
    };
}

QuilTab::~QuilTab() {
    // Members are destroyed after this body, so the logic is detached from its surface before the
    // widget goes.
    logic_.SetSurface(nullptr);
}

void QuilTab::SetCaptions(const std::vector<std::u16string>& captions) {
    // The earlier setting is saved and put back rather than set to false, because SetTabCaption
    // does the same inside this loop and must not end the outer hold.
    const bool disabled = logic_.RefreshDisabled();
    logic_.RefreshDisabled(true);
    logic_.TabCount(static_cast<int32_t>(captions.size()));
    // Tabs count from 1: captions[0] goes to tab 1.
    for (size_t i = 0; i < captions.size(); ++i) SetTabCaption(static_cast<int32_t>(i + 1), captions[i]);
    logic_.RefreshDisabled(disabled);
}

void QuilTab::SetTabCaption(int32_t tab, std::u16string_view caption) {
    // Without access keys the caption is stored as given, marks included, and no shortcut is
    // grabbed.
    if (!accessKeys_) {
        logic_.TabCaption(tab, caption);
        return;
    }
    const QuilTabLogic::MarkedCaption marked = QuilTabLogic::SplitAccessKey(caption);
    const bool disabled = logic_.RefreshDisabled();
    logic_.RefreshDisabled(true);
    logic_.TabCaption(tab, marked.text);
    logic_.TabAccessKey(tab, marked.accessKey);
    logic_.RefreshDisabled(disabled);
    GrabAccessKeys();
}

void QuilTab::GrabAccessKeys() {
    // The old shortcuts are released first; otherwise a key from a replaced caption would still
    // reach this widget.
    for (int id : shortcutIds_) releaseShortcut(id);
    shortcutIds_.clear();
    for (int32_t tab = 1; tab <= QuilTabLogic::kMaxTabs; ++tab) {
        const int32_t at = logic_.TabAccessKey(tab);
        const std::u16string caption = logic_.TabCaption(tab);
        // The access key is an index into the caption. A negative one means none, and one past the
        // end is skipped before it is used to read a character: index 0 in "Open" gives Alt+O.
        if (at < 0 || static_cast<size_t>(at) >= caption.size()) continue;
        const QKeySequence key = QKeySequence::mnemonic(QStringLiteral("&") + QChar(caption[at]));
        if (!key.isEmpty()) shortcutIds_.push_back(grabShortcut(key));
    }
}

bool QuilTab::event(QEvent* event) {
    if (event->type() == QEvent::Shortcut) {
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        const QString keys = shortcut->key().toString(QKeySequence::PortableText);
        // "Alt+O": the character after the modifier names the tab.
        const QString character = keys.section(QLatin1Char('+'), -1);
        // Only a character that the logic accepts moves the focus and ends the event; others go on
        // to QWidget.
        if (character.size() == 1 && logic_.AccessKeyPressed(character.at(0).unicode())) {
            // As a tab strip of the window system, the strip takes the focus with its tab.
            setFocus(Qt::ShortcutFocusReason);
            return true;
        }
    }
    return QWidget::event(event);
}

QRect QuilTab::ClientRect() const {
    // ScaleX(1) and ScaleY(1) are the logic's units for one pixel: at 15 units, a ClientLeft of 60
    // is pixel 4. A scale of zero would divide by zero, so the result is then an empty rectangle.
    const double x = logic_.ScaleX(1), y = logic_.ScaleY(1);
    if (x <= 0 || y <= 0) return {};
    return QRect(static_cast<int>(std::nearbyint(logic_.ClientLeft() / x)),
                 static_cast<int>(std::nearbyint(logic_.ClientTop() / y)),
                 static_cast<int>(std::nearbyint(logic_.ClientWidth() / x)),
                 static_cast<int>(std::nearbyint(logic_.ClientHeight() / y)));
}

QFont QuilTab::FontOf(bool bold, bool underline) const {
    QFont f = font();
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}

int32_t QuilTab::TextWidth(std::u16string_view text, bool bold) const {
    // Nothing is drawn on this image; it only gives the painter a device to measure on, with the
    // same FontOf that Paint uses.
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.setFont(FontOf(bold, false));
    return TextWide::TextWidth(painter, text);
}

int32_t QuilTab::TextHeight(std::u16string_view text, bool bold) const {
    QImage probe(1, 1, QImage::Format_RGB32);
    QPainter painter(&probe);
    painter.setFont(FontOf(bold, false));
    return TextWide::GetTextHeight(painter, text);
}

void QuilTab::Paint(const std::vector<TabPaintOp>& ops) {
    if (width() <= 0 || height() <= 0) return;
    // A new QImage holds undefined pixels, so it is filled before use. A buffer of the right size
    // keeps its earlier drawing, and the operations go on top of it.
    if (buffer_.size() != size()) {
        buffer_ = QImage(size(), QImage::Format_RGB32);
        buffer_.fill(QuilGaugeWidget::ToQColor(logic_.BackColor()));
    }
    QPainter painter(&buffer_);
    for (const TabPaintOp& op : ops) {
        const QColor color = QuilGaugeWidget::ToQColor(op.color);
        switch (op.kind) {
            case TabPaintOp::Box:
                painter.fillRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2, op.y2)).normalized(), color);
                break;
            case TabPaintOp::Line:
                DrawLine(painter, op, color);
                break;
            case TabPaintOp::Pixel:
                painter.fillRect(op.x1, op.y1, 1, 1, color);
                break;
            case TabPaintOp::Text:
                if (op.clipRight > op.clipLeft && op.clipBottom > op.clipTop) {
                    painter.setFont(FontOf(op.bold, op.underline));
                    painter.setPen(color);
                    const QRect clip(op.clipLeft, op.clipTop, op.clipRight - op.clipLeft,
                                     op.clipBottom - op.clipTop);
                    TextWide::TextOutClipped(painter, op.text, op.x1, op.y1, clip);
                    if (op.accessKey >= 0 && static_cast<size_t>(op.accessKey) < op.text.size()) {
                        // The access key's underline, where the font puts its own.
                        const QFontMetrics metrics(painter.font());
                        const std::u16string_view text(op.text);
                        // The underline begins after the text before the key: with index 2 in
                        // "Save" it starts past "Sa" and is as wide as "v".
                        const int32_t left =
                            op.x1 + TextWide::TextWidth(painter, text.substr(0, size_t(op.accessKey)));
                        const int32_t width =
                            TextWide::TextWidth(painter, text.substr(size_t(op.accessKey), 1));
                        const int32_t top = op.y1 + metrics.ascent() + metrics.underlinePos();
                        // Save and restore keep this clip from cutting off the operations that
                        // follow.
                        painter.save();
                        painter.setClipRect(clip, Qt::IntersectClip);
                        painter.fillRect(left, top, width, std::max(1, int(metrics.lineWidth())), color);
                        painter.restore();
                    }
                }
                break;
            case TabPaintOp::FocusRect:
                // DrawFocusRect changes the image's pixels directly, so the painter must let go of
                // it first. begin resets font and pen, which does no harm as each Text operation
                // sets its own.
                painter.end();
                DrawFocusRect(buffer_, op);
                painter.begin(&buffer_);
                break;
        }
    }
    update();
}

void QuilTab::CaptureMouse(bool on) {
    // Qt lets only a visible widget grab the mouse, so the request is dropped while the strip is
    // hidden.
    if (!isVisible()) return;
    if (on)
        grabMouse();
    else
        releaseMouse();
}

void QuilTab::paintEvent(QPaintEvent*) {
    // DrawControl is expected to refill buffer_ through Paint. If the sizes still differ
    // afterwards, the plain background is shown instead.
    if (buffer_.size() != size()) logic_.DrawControl();
    QPainter painter(this);
    if (buffer_.size() == size())
        painter.drawImage(0, 0, buffer_);
    else
        painter.fillRect(rect(), QuilGaugeWidget::ToQColor(logic_.BackColor()));
}

void QuilTab::resizeEvent(QResizeEvent*) {
    // Dropping the image leaves a size mismatch, so paintEvent asks again if this DrawControl
    // draws nothing.
    buffer_ = QImage();
    logic_.DrawControl();
}

void QuilTab::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) logic_.DrawControl();
    QWidget::changeEvent(event);
}

void QuilTab::mousePressEvent(QMouseEvent* event) {
    logic_.MouseDown(ButtonBits(event->button()), KeyMap::ShiftBits(event->modifiers()),
                     logic_.ScaleX(event->position().x()), logic_.ScaleY(event->position().y()));
}

void QuilTab::mouseMoveEvent(QMouseEvent* event) {
    // Qt reports no single button for a move, hence buttons() here instead of button().
    logic_.MouseMove(ButtonBits(event->buttons()), KeyMap::ShiftBits(event->modifiers()),
                     logic_.ScaleX(event->position().x()), logic_.ScaleY(event->position().y()));
}

void QuilTab::mouseReleaseEvent(QMouseEvent* event) {
    logic_.MouseUp(ButtonBits(event->button()), KeyMap::ShiftBits(event->modifiers()),
                   logic_.ScaleX(event->position().x()), logic_.ScaleY(event->position().y()));
}

void QuilTab::keyPressEvent(QKeyEvent* event) {
    int16_t key = KeyMap::VirtualKey(*event), shift = KeyMap::ShiftBits(event->modifiers());
    // The logic can set key to 0 to show that it used it. The test below asks VirtualKey again, to
    // tell this from a key that had no code from the start.
    logic_.KeyDown(key, shift);
    int16_t typed = KeyMap::TypedCharacter(*event);
    if (typed != 0) logic_.KeyPress(typed);
    // An arrow the control used is spent; everything else goes on to the host (Ctrl+Tab and such).
    if (key == 0 && KeyMap::VirtualKey(*event) != 0)
        event->accept();
    else
        event->ignore();
}

void QuilTab::keyReleaseEvent(QKeyEvent* event) {
    int16_t key = KeyMap::VirtualKey(*event), shift = KeyMap::ShiftBits(event->modifiers());
    logic_.KeyUp(key, shift);
    // Releases go on to the parent whatever the logic did with them.
    event->ignore();
}

void QuilTab::focusInEvent(QFocusEvent* event) {
    // The base handler does no more than schedule a repaint of buffer_ as it stands, so a changed
    // focus mark has to come from the logic.
    logic_.GotFocus();
    QWidget::focusInEvent(event);
}

void QuilTab::focusOutEvent(QFocusEvent* event) {
    logic_.LostFocus();
    QWidget::focusOutEvent(event);
}

}  // namespace codrovan
