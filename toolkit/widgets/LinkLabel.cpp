/*
 * Wraps an inner label in a widget, watches the label's mouse events through an event filter and
 * passes clicks on to logic_. The logic answers through OnClick, which the constructor ties to the
 * Click signal, and also computes the caption's position. Caption, alignment and size changes
 * therefore all end in PlaceLabel.
 */
#include "toolkit/widgets/LinkLabel.h"

#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "toolkit/widgets/Cursor.h"
#include "vbruntime/Colors.h"

namespace codrovan {

namespace {

// The red byte is the lowest one: 0xC00000 gives red 0, green 0 and blue 192. System colour values
// are resolved to plain RGB first.
QColor ToColor(int32_t color) {
    const int32_t c = Colors::SysColorToRGB(color);
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent)
    : QWidget(parent), label_(new QLabel(QStringLiteral("http://..."), this)), popup_(new QMenu(this)) {
    label_->setObjectName(QStringLiteral("Label"));
    QFont font = label_->font();
    font.setUnderline(true);
    label_->setFont(font);
    // Without this the label would not paint its palette's Window colour, which SetBackColor sets.
    label_->setAutoFillBackground(true);
    // Without tracking, move events arrive only while a button is held, and the hand pointer would
    // not appear on plain hovering.
    label_->setMouseTracking(true);
    label_->installEventFilter(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    popupOpen_ = popup_->addAction(QStringLiteral("&Open"));
    popupOpen_->setObjectName(QStringLiteral("mPopupOpen"));
    connect(popupOpen_, &QAction::triggered, this, [this] { logic_.ChooseOpen(); });
    logic_.OnClick = [this] { emit Click(); };
    SetForeColor(foreColor_);
    SetBackColor(backColor_);
}

QString LinkLabel::Caption() const {
    return label_->text();
}

void LinkLabel::SetCaption(const QString& caption) {
    label_->setText(caption);
    PlaceLabel();
}

QString LinkLabel::URL() const {
    return QString::fromStdU16String(logic_.URL);
}

void LinkLabel::SetURL(const QString& url) {
    logic_.URL = url.toStdU16String();
}

void LinkLabel::SetAlignment(int alignment) {
    logic_.Alignment = alignment;
    PlaceLabel();
}

void LinkLabel::SetBackColor(int32_t color) {
    backColor_ = color;
    QPalette palette = label_->palette();
    palette.setColor(QPalette::Window, ToColor(color));
    label_->setPalette(palette);
    // The label repaints on its palette change; this repaints the area around it, which paintEvent
    // fills from backColor_.
    update();
}

void LinkLabel::SetForeColor(int32_t color) {
    foreColor_ = color;
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText, ToColor(color));
    label_->setPalette(palette);
}

// The label is sized to its text first, because the position is computed from its new width and
// height.
void LinkLabel::PlaceLabel() {
    label_->adjustSize();
    label_->move(logic_.LabelLeft(width(), label_->width()),
                 LinkLabelLogic::LabelTop(height(), label_->height()));
    update();
}

void LinkLabel::resizeEvent(QResizeEvent*) {
    PlaceLabel();
}

void LinkLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToColor(backColor_));
}

bool LinkLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched != label_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::MouseMove:
            Cursor::SetHandCursor(*label_);
            break;
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) popup_->popup(mouse->globalPosition().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press that is dragged off the caption and released outside it does not count as a
            // click.
            if (mouse->button() == Qt::LeftButton && label_->rect().contains(mouse->position().toPoint()))
                logic_.ClickLabel();
            break;
        }
        default:
            break;
    }
    // The events are only observed, and the base filter's result lets the label handle them as
    // usual.
    return QWidget::eventFilter(watched, event);
}

}  // namespace codrovan
