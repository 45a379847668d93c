#include "toolkit/logic/Mouse.h"

#include <cstdlib>
#include <limits>

namespace codrovan {
namespace {

// Steps times lines can leave 32 bits for absurd deltas: the count stops at the limit.
int32_t Saturate(int64_t value) {
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

}  // namespace

Mouse::~Mouse() {
    if (destroyed_) destroyed_(this);
}

Mouse::Mouse(MouseEvents* events, std::function<int32_t()> scrollLines)
    : events_(events), scrollLines_(std::move(scrollLines)) {}

int32_t Mouse::ScrollLines() const {
    return scrollLines_ ? scrollLines_() : 3;
}

void Mouse::Wheel(int32_t delta, int32_t mouseButton, int32_t shift) {
    // A remainder joins a delta turned the same way, so that the partial deltas of a fine wheel
    // add up to whole notches; a turn the other way starts afresh.
    int64_t combined = delta;
    if (carry_ != 0 && (carry_ < 0) == (delta < 0)) combined += carry_;
    if (std::llabs(combined) < kWheelDelta) {
        carry_ = static_cast<int32_t>(combined);
        return;
    }
    const auto steps = static_cast<int32_t>(combined / kWheelDelta);  // toward zero
    carry_ = static_cast<int32_t>(combined % kWheelDelta);
    if (events_ == nullptr) return;
    events_->Wheeled(steps, mouseButton, shift);
    if ((shift & 1) != 0) {
        events_->BackwardForwardMove(-steps);
        const int32_t lines = ScrollLines();
        if (lines == kScrollPage)
            events_->Scroll(-steps, 0, true);
        else if (lines != 0)
            events_->Scroll(Saturate(-int64_t{steps} * lines), 0, false);
    } else if ((shift & 2) != 0) {
        events_->Zoom(-steps);
    } else {
        const int32_t lines = ScrollLines();
        if (lines == kScrollPage)
            events_->Scroll(0, -steps, true);
        else if (lines != 0)
            events_->Scroll(0, Saturate(-int64_t{steps} * lines), false);
    }
}

bool Mouse::AppCommand(int32_t command) {
    int32_t steps = 0;
    if (command == kBrowserBackward)
        steps = -1;
    else if (command == kBrowserForward)
        steps = 1;
    else
        return false;
    if (events_ != nullptr) {
        events_->BackwardForwardClick(steps);
        events_->BackwardForwardMove(steps);
    }
    return true;
}

}  // namespace codrovan
