#pragma once
// The status bar of the main window without its widgets: the stop button that asks a running
// analysis to stop, the up button that brings back the problem pane, the two text panels and the
// program-wide gauge, with the geometry of the panels. The widget (toolkit/widgets/CvStatusBar.h) shows this
// state; the main window connects the stop request to the analysis stop flag.
#include <cstdint>
#include <functional>
#include <string>

#include "toolkit/logic/GaugeControl.h"

namespace codrovan {

// Where the two panels lie, in pixels; a panel whose end is not right of its start is not drawn.
struct StatusPanels {
    int32_t leftStart = 0, leftEnd = 0, rightStart = 0, rightEnd = 0;
    bool operator==(const StatusPanels&) const = default;
};

class StatusBarLogic {
  public:
    // The bar colour the gauge takes when the stop button is disabled (dark red).
    static constexpr uint32_t kStoppedColor = 0x000080;
    static constexpr char16_t kStopToolTip[] = u"Break analysis (Ctrl+Break)";
    // The up button's picture alone does not say which pane comes back.
    static constexpr char16_t kUpToolTip[] = u"Show the details panel again (Ctrl+D)";

    // Gauge: the embedded gauge, whose Started and Halted this object answers.
    explicit StatusBarLogic(GaugeControl& gauge);

    QuilGauge& Gauge() { return gauge_; }
    void HideStop();
    void HideUpButton();
    void ShowUpButton();
    void ShowPanelText(const std::u16string& text1, const std::u16string& text2);
    void EnableStop();
    void DisableStop();

    // The user's actions.
    void StopClick();
    void UpClick();
    void DoubleClick();

    const std::u16string& PanelText1() const { return text1_; }
    const std::u16string& PanelText2() const { return text2_; }
    bool StopEnabled() const { return stopEnabled_; }
    bool StopVisible() const { return stopVisible_; }
    bool UpShown() const { return upShown_; }
    bool GaugeVisible() const { return gaugeVisible_; }

    // The left edge of the up button on a bar w pixels wide: 4 px inside the right edge, or
    // centred over a vertical scroll bar at the right of the pane above when that lies further left.
    static int32_t UpButtonLeft(double w, double upWidth, double fourPx, double scrollBarWidth);
    // The panels of a bar w pixels wide. GaugeRight: the gauge's left plus its width.
    static StatusPanels Panels(double w, bool gaugeVisible, double gaugeRight, bool upShown, double upLeft,
                               double fourPx);

    // Asks the running analysis to stop (the main window sets the analysis stop flag).
    std::function<void()> RequestStop;
    // Raised after the up button was used.
    std::function<void()> UpButtonClick;
    // The widget shows the changed state.
    std::function<void()> Repaint;

  private:
    void Changed() {
        if (Repaint) Repaint();
    }

    GaugeControl& gauge_;
    std::u16string text1_, text2_;
    bool stopEnabled_ = false;
    bool stopVisible_ = true;
    bool upShown_ = false;
    bool gaugeVisible_ = true;
};

}  // namespace codrovan
