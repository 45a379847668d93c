#include "toolkit/widgets/QuilGaugeWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

#include "vbruntime/Colors.h"

namespace codrovan {

QuilGaugeWidget::QuilGaugeWidget(QWidget* parent) : QWidget(parent), gauge_(this) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QuilGaugeWidget::~QuilGaugeWidget() {
    gauge_.SetSurface(nullptr);
}

QColor QuilGaugeWidget::ToQColor(uint32_t color) {
    const int32_t rgb = Colors::SysColorToRGB(static_cast<int32_t>(color));
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

int32_t QuilGaugeWidget::LineHeight() const {
    return fontMetrics().height();
}

void QuilGaugeWidget::Paint(const std::vector<GaugePaintOp>& ops) {
    // An analysis adds to the gauge thousands of times, and most additions leave the bar's end in
    // the same pixel: the drawing the buffer holds already is not made, nor flushed, again.
    if (buffer_.size() == size() && ops == painted_) return;
    if (buffer_.size() != size()) {
        buffer_ = QImage(size(), QImage::Format_RGB32);
        buffer_.fill(ToQColor(gauge_.BackColor()));
    }
    QPainter painter(&buffer_);
    painter.setFont(font());
    for (const GaugePaintOp& op : ops) {
        if (op.kind == GaugePaintOp::Box) {
            painter.fillRect(QRect(QPoint(op.x1, op.y1), QPoint(op.x2, op.y2)), ToQColor(op.color));
        } else {
            painter.setPen(ToQColor(op.color));
            painter.drawText(QPoint(op.x1, op.y1 + painter.fontMetrics().ascent()),
                             QString::fromStdU16String(op.text));
        }
    }
    painted_ = ops;
    update();
}

void QuilGaugeWidget::changeEvent(QEvent* event) {
    // The caption is drawn in the widget's font: the same drawing in another font differs.
    if (event->type() == QEvent::FontChange) painted_.clear();
    QWidget::changeEvent(event);
}

void QuilGaugeWidget::paintEvent(QPaintEvent*) {
    if (buffer_.size() != size()) gauge_.Draw(0, false);
    QPainter painter(this);
    painter.drawImage(0, 0, buffer_);
}

void QuilGaugeWidget::resizeEvent(QResizeEvent*) {
    gauge_.Draw(0, false);
}

}  // namespace codrovan
