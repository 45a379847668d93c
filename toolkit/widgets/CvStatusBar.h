#pragma once
// The status bar at the bottom of the main window: a stop button, the program-wide progress gauge,
// two text panels and the up button. Its logic is StatusBarLogic (toolkit/logic); this widget places
// the children, paints the panels and forwards clicks. It is a QStatusBar so that the main window
// sets it as its own.
#include <QStatusBar>
#include <QToolButton>
#include <optional>

#include "toolkit/logic/StatusBarLogic.h"
#include "toolkit/widgets/QuilGaugeWidget.h"

namespace codrovan {

class CvStatusBar final : public QStatusBar {
  public:
    explicit CvStatusBar(QWidget* parent = nullptr);

    StatusBarLogic& Logic() { return logic_; }
    // The progress interface of the embedded gauge.
    QuilGauge& Gauge() { return logic_.Gauge(); }
    void HideStop() { logic_.HideStop(); }
    void HideUpButton() { logic_.HideUpButton(); }
    void ShowUpButton() { logic_.ShowUpButton(); }
    void ShowPanelText(const std::u16string& text1, const std::u16string& text2) {
        logic_.ShowPanelText(text1, text2);
    }
    void EnableStop() { logic_.EnableStop(); }
    void DisableStop() { logic_.DisableStop(); }
    // Repaints with the gauge.
    void UpdateFonts();

    QToolButton* StopButton() const { return stopButton_; }
    QToolButton* UpButton() const { return upButton_; }
    QuilGaugeWidget* GaugeWidget() const { return gauge_; }
    // The text a panel (1 or 2) showed at the last paint, shortened as shown; none when it was
    // too narrow to draw.
    std::optional<QString> PanelShown(int panel) const { return panel == 1 ? shown1_ : shown2_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    double FourPx() const;
    int32_t UpLeft() const;
    void Sync();

    QuilGaugeWidget* gauge_;
    StatusBarLogic logic_;
    QToolButton* stopButton_;
    QToolButton* upButton_;
    std::optional<QString> shown1_, shown2_;
};

}  // namespace codrovan
