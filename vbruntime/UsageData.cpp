/*
 * Forwards a counter's reads and writes to its slot in the shared list; before Init, reads give
 * nothing and writes are dropped.
 */
#include "vbruntime/UsageData.h"

namespace codrovan {

void UsageData::Init(UsageDataList& list, UsageValueType type) {
    list_ = &list;
    slot_ = list.Register(type);
}

void UsageData::Incr() {
    if (list_ == nullptr) return;
    // Widened to 64 bits so that a Date counter at its maximum is clamped by SetValue instead of
    // overflowing.
    list_->SetValue(slot_, static_cast<std::int64_t>(list_->Value(slot_)) + 1);
    list_->Save();
}

std::optional<std::int32_t> UsageData::Data() const {
    if (list_ == nullptr) return std::nullopt;
    std::int32_t value = list_->Value(slot_);
    if (value == 0 && list_->Type(slot_) == UsageValueType::Date) return std::nullopt;
    return value;
}

void UsageData::SetData(std::int32_t value) {
    if (list_ == nullptr) return;
    list_->SetValue(slot_, value);
    list_->Save();
}

void UsageData::SetMax(std::int32_t value) {
    if (list_ == nullptr) return;
    if (value > list_->Value(slot_)) list_->SetValue(slot_, value);
}

}  // namespace codrovan
