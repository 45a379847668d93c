/*
 * Keeps the status bar's state and reports changes through Repaint, which may be unset. The gauge
 * drives it through Started and Halted, the user through the click methods, which pass requests on
 * by callback.
 */
#include "toolkit/logic/StatusBarLogic.h"

#include <algorithm>
#include <cmath>

namespace codrovan {
namespace {

int32_t Round(double value) {
    return static_cast<int32_t>(std::nearbyint(value));
}

}  // namespace

StatusBarLogic::StatusBarLogic(GaugeControl& gauge) : gauge_(gauge) {
    // Both handlers capture this object, so it must stay alive and in place while the gauge can
    // call them.
    gauge_.Started = [this] {
        gaugeVisible_ = true;
        Changed();
    };
    gauge_.Halted = [this] {
        // A finished run leaves its final caption in the left panel.
        ShowPanelText(gauge_.Caption(), u"");
        gaugeVisible_ = false;
        Changed();
    };
    HideStop();
    ShowUpButton();
}

void StatusBarLogic::HideStop() {
    DisableStop();
    stopVisible_ = false;
    Changed();
}

void StatusBarLogic::HideUpButton() {
    upShown_ = false;
    Changed();
}

void StatusBarLogic::ShowUpButton() {
    upShown_ = true;
    Changed();
}

void StatusBarLogic::ShowPanelText(const std::u16string& text1, const std::u16string& text2) {
    text1_ = text1;
    text2_ = text2;
    Changed();
}

void StatusBarLogic::EnableStop() {
    stopEnabled_ = true;
    stopVisible_ = true;
    Changed();
}

void StatusBarLogic::DisableStop() {
    stopEnabled_ = false;
    gauge_.ForeColor(kStoppedColor);
    Changed();
}

void StatusBarLogic::StopClick() {
    if (!stopEnabled_) return;
    // The button stays visible but disabled, so a second click sends no second request.
    DisableStop();
    // The flag is only ever set here; the analysis clears it before each run.
    if (RequestStop) RequestStop();
}

void StatusBarLogic::UpClick() {
    // Hidden before the callback runs, so a handler that shows the button again has the last word.
    HideUpButton();
    if (UpButtonClick) UpButtonClick();
}

void StatusBarLogic::DoubleClick() {
    if (upShown_) UpClick();
}

int32_t StatusBarLogic::UpButtonLeft(double w, double upWidth, double fourPx, double scrollBarWidth) {
    const double halfScrollBar = std::ceil(scrollBarWidth / 2);
    // With w 800, button 16, gap 4 and scroll bar 20, the smaller of 780 and 777 is taken.
    return std::min(Round(w - upWidth - fourPx), Round(w - fourPx - 1 - halfScrollBar - upWidth / 2));
}

StatusPanels StatusBarLogic::Panels(double w, bool gaugeVisible, double gaugeRight, bool upShown,
                                    double upLeft, double fourPx) {
    int32_t p = gaugeVisible ? Round(gaugeRight + fourPx) : 0;
    p = Round(p + fourPx);
    const int32_t q = upShown ? Round(upLeft) : Round(w - fourPx);
    // With w 800, gauge right 200, gap 4 and button left 776, the panels are 208 to 504 and 508 to
    // 776.
    const int32_t m = Round(w / 2 + p / 2.0);
    return StatusPanels{p, m, Round(m + fourPx), q};
}

}  // namespace codrovan
