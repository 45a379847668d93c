/*
 * Turns the gauge's state into a list of boxes and a caption and hands it to the surface. A new
 * value, a new colour and both ends of a run go through Draw, which has Plan work out the steps
 * and then calls Paint once. Plan changes no state, so it can be called without a surface. With no
 * surface set, the state still changes but nothing is painted.
 */
#include "toolkit/logic/GaugeControl.h"

#include <algorithm>
#include <cmath>

namespace codrovan {
namespace {

// Sorts the corners, so callers may pass them in either order, as the last box in Plan does with
// its rows.
GaugePaintOp BoxOp(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t color) {
    return GaugePaintOp{
        GaugePaintOp::Box, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2), color, {}};
}

// The sunken frame on (0, 0)-(w - 1, h - 1): one path whose lines leave out their end points, dark
// along the top and left, light along the right and bottom.
void SunkenFrame(std::vector<GaugePaintOp>& ops, int32_t w, int32_t h) {
    // Each corner pixel belongs to one line only: top left to the top, top right to the right
    // side, bottom right to the bottom, bottom left to the left side.
    const int32_t r = w - 1, b = h - 1;
    if (r > 0) ops.push_back(BoxOp(0, 0, r - 1, 0, GaugeControl::kButtonShadow));
    if (b > 0) ops.push_back(BoxOp(r, 0, r, b - 1, GaugeControl::k3DHighlight));
    if (r > 0) ops.push_back(BoxOp(1, b, r, b, GaugeControl::k3DHighlight));
    if (b > 0) ops.push_back(BoxOp(0, 1, 0, b, GaugeControl::kButtonShadow));
}

}  // namespace

void GaugeControl::Add(int32_t amount) {
    // Adds in 64 bits, so a sum beyond the 32-bit range stops at its limit instead of overflowing;
    // Value then caps it at Max.
    Value(static_cast<int32_t>(std::clamp<int64_t>(int64_t{value_} + amount, INT32_MIN, INT32_MAX)));
}

void GaugeControl::Value(int32_t value) {
    value_ = value > max_ ? max_ : value;
    Draw(0, true);
}

void GaugeControl::ForeColor(uint32_t color) {
    foreColor_ = color;
    Draw(0, false);
}

void GaugeControl::BackColor(uint32_t color) {
    backColor_ = color;
    Draw(0, false);
}

void GaugeControl::Start() {
    // Set before the first drawing, because Plan shows the bar only while this is true and the
    // caption otherwise.
    working_ = true;
    Draw(0, false);
    Value(0);
    Draw(0, false);
    if (Started) Started();
}

void GaugeControl::Halt() {
    working_ = false;
    Draw(0, false);
    Value(0);
    if (Halted) Halted();
}

int32_t GaugeControl::UpdateInterval() const {
    // Rounding undoes the float error of the stored seconds: 100 ms is held as about 0.1 and comes
    // back as 100.
    return static_cast<int32_t>(std::nearbyint(double{updateIntervalSeconds_} * 1000.0));
}

float GaugeControl::BarEnd(int32_t v, int32_t w) const {
    // Max must not be 0 here; Plan returns before this call when it is 0 or less. With v 25, Max
    // 100 and w 102 the ratio 0.25 becomes 0.125, and the bar ends at 13.5.
    const double ratio = std::clamp(static_cast<double>(v) / static_cast<double>(max_), 0.0, 1.0);
    return static_cast<float>(std::pow(ratio, 1.5) * (w - 2) + 1);
}

std::vector<GaugePaintOp> GaugeControl::Plan(int32_t drawValue, bool valueUpdateOnly, int32_t w, int32_t h,
                                             int32_t lineHeight) const {
    std::vector<GaugePaintOp> ops;
    if (w <= 0 || h <= 0) return ops;
    const GaugePaintOp clear = BoxOp(0, 0, w - 1, h - 1, backColor_);
    if (!working_) {
        ops.push_back(clear);
        ops.push_back(GaugePaintOp{GaugePaintOp::Text, 2, (h - lineHeight) / 2, 0, 0, kWindowText, caption_});
        SunkenFrame(ops, w, h);
        return ops;
    }
    if (max_ <= 0) {
        ops.push_back(clear);
        return ops;
    }
    // A drawValue of 0 means the current value.
    const float x = BarEnd(drawValue == 0 ? value_ : drawValue, w);
    const auto xi = static_cast<int32_t>(std::nearbyint(x));
    // With an end of 13.5 on width 102, xi is 14: columns 1 to 13 are filled, 14 is the dark edge
    // and 15 to 100 are background.
    if (x > 1 && x < static_cast<float>(w - 2)) {
        if (x > 2) ops.push_back(BoxOp(1, 1, xi - 1, h - 2, foreColor_));
        if (h > 2) ops.push_back(BoxOp(xi, 1, xi, h - 2, kButtonShadow));
        if (xi + 1 <= w - 2) ops.push_back(BoxOp(xi + 1, 1, w - 2, h - 2, backColor_));
    } else {
        ops.push_back(BoxOp(1, 1, xi, h - 2, foreColor_));
        ops.push_back(BoxOp(xi, h - 2, w - 2, 1, backColor_));
    }
    if (!valueUpdateOnly) SunkenFrame(ops, w, h);
    return ops;
}

void GaugeControl::Draw(int32_t drawValue, bool valueUpdateOnly) {
    // A repaint arriving while a drawing yields must not start a second one.
    if (drawing_ || surface_ == nullptr) return;
    drawing_ = true;
    const auto ops = Plan(drawValue, valueUpdateOnly, surface_->InnerWidth(), surface_->InnerHeight(),
                          surface_->LineHeight());
    surface_->Paint(ops);
    drawing_ = false;
}

}  // namespace codrovan
