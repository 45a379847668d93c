/*
 * Runs the button as a small state machine: mouse events change the state, the checked flag and
 * the capture flag, and changes go out through the OnRedraw, OnCapture and OnClick callbacks, each
 * of which may be unset. The capture is held while the pointer is over the button, so that the
 * move that leaves it still arrives and can drop the highlight. The colour functions store
 * nothing; they work from their arguments and, for highlight and border, the current state.
 */
#include "toolkit/widgets/HoverButtonLogic.h"

#include <cmath>
#include <cstdlib>

#include "vbruntime/Colors.h"

namespace codrovan {

void HoverButtonLogic::Redraw() {
    ++redraws_;
    if (OnRedraw) OnRedraw();
}

void HoverButtonLogic::SetState(int32_t state) {
    if (state == state_) return;
    state_ = state;
    Redraw();
}

void HoverButtonLogic::SetChecked(bool checked) {
    if (checked == checked_) return;
    checked_ = checked;
    Redraw();
}

void HoverButtonLogic::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        // Set directly rather than through SetState, so that disabling redraws once, at the end,
        // and not twice.
        state_ = 0;
        if (hasCapture_) Capture(false);
    }
    Redraw();
}

void HoverButtonLogic::Capture(bool capture) {
    // Repeated requests stop here, so MouseMove can ask for the capture on every move and
    // OnCapture hears only changes.
    if (capture == hasCapture_) return;
    hasCapture_ = capture;
    if (OnCapture) OnCapture(capture);
}

void HoverButtonLogic::MouseDown(int button, float x, float y, int w, int h) {
    if (!enabled_ || button != 1) return;
    SetState(2);
    if (Inside(x, y, w, h)) Capture(true);
}

void HoverButtonLogic::MouseMove(bool leftHeld, float x, float y, int w, int h) {
    if (!enabled_) {
        lastX_ = x;
        lastY_ = y;
        return;
    }
    if (Inside(x, y, w, h)) {
        if (leftHeld) {
            SetState(2);
            Capture(true);
        } else if (released_ && x == lastX_ && y == lastY_) {
            // The pointer has not moved since ReleaseCapture. A move to another place inside takes
            // the next branch, which ends this waiting.
            return;
        } else {
            SetState(1);
            released_ = false;
            Capture(true);
        }
    } else if (leftHeld) {
        // The capture is kept here: dragging back in presses the button again, and letting go
        // outside still reaches MouseUp, which resets without a click.
        SetState(1);
    } else {
        SetState(0);
        Capture(false);
    }
    lastX_ = x;
    lastY_ = y;
}

void HoverButtonLogic::MouseUp(int button, float x, float y, int w, int h) {
    if (!enabled_) return;
    if (!Inside(x, y, w, h)) {
        SetState(0);
        Capture(false);
        return;
    }
    if (Style == 1) SetChecked(!checked_);
    if (button == 1 && state_ == 2) {
        // State and capture are settled before OnClick runs, so its handler finds the button at
        // rest.
        SetState(0);
        Capture(false);
        if (OnClick) OnClick();
    }
}

void HoverButtonLogic::ReleaseCapture() {
    if (state_ != 1) return;
    released_ = true;
    SetState(0);
    Capture(false);
}

// A 96-dpi pixel is 15 twips; halves round up. A margin of 3 at 10 twips per pixel gives 45 / 10 +
// 0.5 = 5.0, so 5.
int HoverButtonLogic::MarginPixels(int margin, double twipsPerPixel) {
    return static_cast<int>(std::floor(margin * 15 / twipsPerPixel + 0.5));
}

int32_t HoverButtonLogic::HighlightColor(int32_t backColor) const {
    if (!enabled_) return backColor;
    int16_t hueBack = 0, hueToolbar = 0;
    double saturation = 0, lightness = 0;
    Colors::RGBToHSL(Colors::SysColorToRGB(backColor), hueBack, saturation, lightness);
    // Only the two hues are compared; this call overwrites the saturation and lightness of the
    // first.
    Colors::RGBToHSL(0xC0E0FF, hueToolbar, saturation, lightness);
    const bool nearToolbar = std::abs(hueBack - hueToolbar) < 20;
    int32_t color;
    if (state_ == 0 && checked_)
        color = nearToolbar ? 0xFFB0B0 : 0x56B4FE;
    else if (state_ != 2 && !checked_)
        color = nearToolbar ? 0xFFC0C0 : 0x48D0FF;
    else
        color = nearToolbar ? 0xFF90A0 : 0x35A3FE;
    return Colors::NearestColor(color);
}

int32_t HoverButtonLogic::BorderColor(int32_t highlight) const {
    int32_t border = Colors::NearestColor(Colors::BlendColors(highlight, state_ == 2 ? 0 : 0x808080));
    return border == highlight ? 0 : border;
}

// For h = 20, e is 18 and t is 6: rows 1 to 5 (2 to 5 with edge) run from light towards mid, rows
// 6 to 18 from the highlight to dark, with weights 12 and 0 at row 6 and 0 and 12 at row 18. A
// height of 2 or less gives no rows.
std::vector<int32_t> HoverButtonLogic::GradientRows(int32_t highlight, int h, bool edge) {
    const int e = h - 2;
    std::vector<int32_t> rows(e > 0 ? e + 1 : 0, 0);
    if (e <= 0) return rows;
    const int32_t light = Colors::BlendColors(highlight, 0xFFFFFF);
    const int32_t mid = Colors::BlendColors(light, highlight);
    const int32_t dark = Colors::AdjustHSV(highlight, 10, 0.5, 2);
    const int t = e / 3;
    for (int i = edge ? 2 : 1; i < t; ++i)
        rows[i] = Colors::BlendColorsWeighted(light, static_cast<float>(t - i), mid, static_cast<float>(i));
    for (int j = t; j <= e; ++j)
        rows[j] = Colors::BlendColorsWeighted(highlight, static_cast<float>(e - j), dark,
                                              static_cast<float>(j - t));
    return rows;
}

int32_t HoverButtonLogic::WashedPixel(int32_t pixel, int32_t backColor) {
    int16_t hue = 0;
    double saturation = 0, lightness = 0;
    Colors::RGBToHSL(Colors::SysColorToRGB(backColor), hue, saturation, lightness);
    const int grey = Colors::ToGray(pixel) & 0xFF;
    // Black gives a lightness of 0.5 / 1.5, a third, and white gives 1.
    return Colors::HSLToRGB(hue, saturation, (grey / 255.0 + 0.5) / 1.5);
}

}  // namespace codrovan
