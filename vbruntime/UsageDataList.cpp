/*
 * Packs counters into one hexadecimal text and unpacks them again. Load keeps the text it read in
 * loaded_, from which Register cuts the slice of a counter added later, so the two may come in
 * either order. Save writes what Serialize builds and leaves loaded_ as it was read. Stored values
 * keep their meaning only while the order and types of registration stay the same.
 */
#include "vbruntime/UsageDataList.h"

#include <algorithm>
#include <limits>

#include "platform/SettingsStore.h"
#include "platform/VBError.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

struct Range {
    std::int64_t min, max;
};

Range RangeOf(UsageValueType type) {
    switch (type) {
        case UsageValueType::Integer:
            return {-32768, 32767};
        case UsageValueType::Byte:
            return {0, 255};
        case UsageValueType::Date:
            return {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
    }
    return {0, 0};
}

}  // namespace

int UsageDataList::Width(UsageValueType type) {
    switch (type) {
        case UsageValueType::Integer:
            return 4;
        case UsageValueType::Byte:
            return 2;
        case UsageValueType::Date:
            return 8;
    }
    return 0;
}

void UsageDataList::Init(std::u16string section, std::u16string valueName, SettingsStore* store) {
    section_ = std::move(section);
    valueName_ = std::move(valueName);
    store_ = store;
}

std::int32_t UsageDataList::SliceValue(std::size_t offset, UsageValueType type) const {
    const int width = Width(type);
    // A stored text that ends before this counter's last digit, as when the counter is new, gives
    // 0.
    if (offset + width > loaded_.size()) return 0;
    std::uint32_t raw = 0;
    for (int i = 0; i < width; ++i) {
        int d = TextView::HexDigitValue(loaded_[offset + i]);
        if (d < 0) return 0;
        raw = raw * 16 + static_cast<std::uint32_t>(d);
    }
    switch (type) {
        case UsageValueType::Integer:
            // The cast through int16_t restores the sign: FFFF reads as -1, where a Byte's FF
            // stays 255.
            return static_cast<std::int16_t>(raw);
        case UsageValueType::Byte:
            return static_cast<std::int32_t>(raw);
        case UsageValueType::Date:
            return static_cast<std::int32_t>(raw);
    }
    return 0;
}

void UsageDataList::Load() {
    SettingsStore& store = store_ ? *store_ : SettingsStore::Instance();
    loaded_ = PROFILE32::ReadText(store, section_, valueName_).value_or(std::u16string());
    std::size_t offset = 0;
    for (auto& slot : slots_) {
        slot.value = SliceValue(offset, slot.type);
        offset += Width(slot.type);
    }
}

bool UsageDataList::Save() {
    SettingsStore& store = store_ ? *store_ : SettingsStore::Instance();
    return PROFILE32::WriteText(store, section_, valueName_, Serialize());
}

std::size_t UsageDataList::Register(UsageValueType type) {
    // A counter of width 0 would share its offset with the next one, so an unknown type is refused
    // before it gets a slot.
    if (Width(type) == 0) throw VBError(5, "UsageDataList.Register", "Invalid procedure call or argument");
    std::size_t offset = 0;
    for (const auto& slot : slots_) offset += Width(slot.type);
    slots_.push_back({type, SliceValue(offset, type)});
    return slots_.size() - 1;
}

void UsageDataList::SetValue(std::size_t slot, std::int64_t value) {
    Slot& s = slots_.at(slot);
    Range r = RangeOf(s.type);
    s.value = static_cast<std::int32_t>(std::clamp(value, r.min, r.max));
}

std::u16string UsageDataList::Serialize() const {
    static const char16_t* hex = u"0123456789ABCDEF";
    std::u16string text;
    for (const auto& slot : slots_) {
        const int width = Width(slot.type);
        std::uint32_t raw = static_cast<std::uint32_t>(slot.value);
        // Highest digit first: a Byte of 26 is written 1A, and an Integer of -1 keeps its low 16
        // bits as FFFF.
        for (int i = width - 1; i >= 0; --i) text += hex[(raw >> (4 * i)) & 0xF];
    }
    // Counters registered after this list are kept as they were stored.
    std::size_t used = text.size();
    if (loaded_.size() > used) text += loaded_.substr(used);
    return text;
}

}  // namespace codrovan
