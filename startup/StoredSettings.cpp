/*
 * Passes settings calls straight to the settings store and keeps the usage counters in a
 * UsageDataList bound to that store. Load builds the list and registers its slots; Value, Add and
 * SetMax then find a counter by its number. Both writers load the list first if needed and save
 * after a change.
 */
#include "startup/StoredSettings.h"

#include "platform/SettingsStore.h"
#include "vbruntime/UsageDataList.h"

namespace codrovan {

std::optional<std::u16string> StoredStartupSettings::Read(std::u16string_view section,
                                                          std::u16string_view name) const {
    return store_.Read(section, name);
}
void StoredStartupSettings::Write(std::u16string_view section, std::u16string_view name,
                                  std::u16string_view value) {
    store_.Write(section, name, value);
}
void StoredStartupSettings::DeleteSection(std::u16string_view section) {
    store_.DeleteSection(section);
}
std::vector<std::u16string> StoredStartupSettings::EnumSubKeys(std::u16string_view section) const {
    return store_.EnumSubKeys(section);
}
std::vector<std::pair<std::u16string, std::u16string>> StoredStartupSettings::ReadSection(
    std::u16string_view section) const {
    return store_.ReadSection(section);
}

StoredUsageCounters::StoredUsageCounters(SettingsStore& store) : store_(store) {}
StoredUsageCounters::~StoredUsageCounters() = default;

void StoredUsageCounters::Load() {
    list_ = std::make_unique<UsageDataList>();
    list_->Init(u"General", u"UD", &store_);
    list_->Load();
    static constexpr UsageValueType kTypes[8] = {
        UsageValueType::Integer, UsageValueType::Date,    UsageValueType::Byte,    UsageValueType::Integer,
        UsageValueType::Integer, UsageValueType::Integer, UsageValueType::Integer, UsageValueType::Integer};
    // Registration follows the record's order, so slots_[i] belongs to counter i + 1:
    // AnalysesStarted = 4 uses slots_[3].
    for (int i = 0; i < 8; ++i) slots_[i] = list_->Register(kTypes[i]);
}

std::int32_t StoredUsageCounters::Value(UsageCounter counter) const {
    // Answers 0 before Load, because this const method cannot load the list itself.
    return list_ ? list_->Value(slots_[int(counter) - 1]) : 0;
}

void StoredUsageCounters::Add(UsageCounter counter, std::int32_t amount) {
    if (!list_) Load();
    std::size_t slot = slots_[int(counter) - 1];
    // The sum is formed in 64 bits, so it cannot wrap at the 32-bit limit before SetValue gets it.
    list_->SetValue(slot, std::int64_t(list_->Value(slot)) + amount);
    list_->Save();
}

void StoredUsageCounters::SetMax(UsageCounter counter, std::int32_t value) {
    if (!list_) Load();
    std::size_t slot = slots_[int(counter) - 1];
    // An equal or lower value writes nothing: with 120 stored, 90 leaves the record alone.
    if (list_->Value(slot) < value) {
        list_->SetValue(slot, value);
        list_->Save();
    }
}

}  // namespace codrovan
