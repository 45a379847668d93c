/*
 * Keeps the gauge's state in memory and logs each setter call as text before applying it. Both
 * ways of setting a value share one helper that caps it and tracks the peak.
 */
#include "testsupport/RecordingGauge.h"

#include <algorithm>
#include <cstdio>

#include "platform/Utf.h"

namespace codrovan {

// With max_ 10 and value_ 8, Add(5) arrives here as 13 and is stored as 10, so highest_ sees the
// capped value.
void RecordingGauge::Store(std::int32_t value) {
    value_ = std::min(value, max_);
    highest_ = std::max(highest_, value_);
}

void RecordingGauge::Add(std::int32_t amount) {
    calls_.push_back("Add " + std::to_string(amount));
    Store(std::int32_t(std::int64_t(value_) + amount));
}

void RecordingGauge::Value(std::int32_t value) {
    calls_.push_back("Value " + std::to_string(value));
    Store(value);
}

void RecordingGauge::Max(std::int32_t max) {
    calls_.push_back("Max " + std::to_string(max));
    max_ = max;  // the value is not clamped again, as on the real gauge
}

void RecordingGauge::ForeColor(std::uint32_t color) {
    char text[16];
    std::snprintf(text, sizeof text, "&H%X", unsigned(color));
    calls_.push_back(std::string("ForeColor ") + text);
    foreColor_ = color;
}

void RecordingGauge::Caption(const std::u16string& caption) {
    calls_.push_back("Caption " + ToUtf8(caption));
    caption_ = caption;
}

void RecordingGauge::Start() {
    calls_.push_back("Start");
    working_ = true;
    // Written directly, not through Store, so highest_ keeps its peak across restarts.
    value_ = 0;
}

void RecordingGauge::Halt() {
    calls_.push_back("Halt");
    working_ = false;
    value_ = 0;
}

}  // namespace codrovan
