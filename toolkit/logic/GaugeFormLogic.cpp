#include "toolkit/logic/GaugeFormLogic.h"

#include <algorithm>

namespace codrovan {

void GaugeFormLogic::Init(int32_t maximum, uint8_t startKind, std::optional<std::u16string> caption) {
    activated_ = false;
    if (caption && window_ != nullptr) window_->SetTitle(*caption);
    startKind_ = startKind;
    max_ = maximum <= 0 ? 1 : maximum;
    Value(0);
    StopNow = false;
    cancelEnabled_ = true;
    if (window_ != nullptr) window_->EnableCancel(true);
    foreColor_ = kBarColor;
    if (window_ != nullptr) window_->ShowModal();
}

void GaugeFormLogic::Quit() {
    if (window_ != nullptr) window_->Close();
}

void GaugeFormLogic::Activated() {
    // Later activations (after a yield or a message box) start nothing.
    if (activated_) return;
    activated_ = true;
    if (startKind_ == kAutoFixKind) {
        if (autoFix_ != nullptr) autoFix_->RunAutoFix();
    } else if (OnStart) {
        OnStart();
    }
}

void GaugeFormLogic::Cancel() {
    cancelEnabled_ = false;
    if (window_ != nullptr) window_->EnableCancel(false);
    StopNow = true;
}

void GaugeFormLogic::KeyDown(int32_t keyCode, int32_t /*shift*/) {
    if (keyCode == 3) Cancel();
}

void GaugeFormLogic::Add(int32_t amount) {
    Value(static_cast<int32_t>(std::clamp<int64_t>(int64_t{value_} + amount, INT32_MIN, INT32_MAX)));
}

void GaugeFormLogic::Value(int32_t value) {
    if (value < value_ && window_ != nullptr) window_->ClearBar();
    value_ = value;
    DrawBar();
}

void GaugeFormLogic::Max(int32_t max) {
    max_ = max;
    DrawBar();
}

std::u16string GaugeFormLogic::Caption() const {
    return window_ != nullptr ? window_->Title() : std::u16string();
}

bool GaugeFormLogic::Working() const {
    return window_ != nullptr && window_->IsShown();
}

void GaugeFormLogic::Halt() {
    Value(0);
    if (window_ != nullptr) window_->ClearBar();
}

double GaugeFormLogic::Fraction() const {
    // A Max set to 0 or less after Init would divide by zero: the bar stays empty.
    if (max_ <= 0) return 0;
    return std::clamp(static_cast<double>(value_) / max_, 0.0, 1.0);
}

void GaugeFormLogic::DrawBar() {
    if (window_ == nullptr) return;
    window_->FillBar(Fraction());
    // After a cancel the bar still moves, but the work no longer gives the user a turn.
    if (!StopNow) window_->Yield();
}

}  // namespace codrovan
