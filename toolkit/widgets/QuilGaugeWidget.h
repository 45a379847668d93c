#pragma once
// The progress gauge control: a small owner-drawn bar that shows its caption while idle. Its
// logic and drawing plan are the GaugeControl it holds, which is also what long work is handed as
// the progress interface (Gauge()); this widget only carries the drawing out on a buffer that
// keeps it between repaints.
#include <QImage>
#include <QWidget>

#include "toolkit/logic/GaugeControl.h"

namespace codrovan {

class QuilGaugeWidget final : public QWidget, private GaugeSurface {
  public:
    explicit QuilGaugeWidget(QWidget* parent = nullptr);
    ~QuilGaugeWidget() override;

    GaugeControl& Gauge() { return gauge_; }

    // A Windows colour value (system colours resolved) as a Qt colour.
    static QColor ToQColor(uint32_t color);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    int32_t InnerWidth() const override { return width(); }
    int32_t InnerHeight() const override { return height(); }
    int32_t LineHeight() const override;
    void Paint(const std::vector<GaugePaintOp>& ops) override;

    GaugeControl gauge_;
    QImage buffer_;
    // What was last drawn on the buffer.
    std::vector<GaugePaintOp> painted_;
};

}  // namespace codrovan
