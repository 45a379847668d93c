/*
 * Two adapters implement StartupSettings and UsageCounters on a SettingsStore they hold by
 * reference, so the store must outlive them. The settings adapter keeps no state of its own, while
 * the counters work on a list they own.
 */
#pragma once
// The start-up's settings and usage counters over the program's settings store.
#include <cstddef>
#include <memory>

#include "startup/StartupServices.h"

namespace codrovan {

class SettingsStore;
class UsageDataList;

class StoredStartupSettings final : public StartupSettings {
  public:
    explicit StoredStartupSettings(SettingsStore& store) : store_(store) {}
    std::optional<std::u16string> Read(std::u16string_view section, std::u16string_view name) const override;
    void Write(std::u16string_view section, std::u16string_view name, std::u16string_view value) override;
    void DeleteSection(std::u16string_view section) override;
    std::vector<std::u16string> EnumSubKeys(std::u16string_view section) const override;
    std::vector<std::pair<std::u16string, std::u16string>> ReadSection(
        std::u16string_view section) const override;

  private:
    SettingsStore& store_;
};

// The usage record "General" / "UD" with its eight counters in their fixed order.
class StoredUsageCounters final : public UsageCounters {
  public:
    explicit StoredUsageCounters(SettingsStore& store);
    // Defined in the source file, where UsageDataList is complete; unique_ptr cannot delete an
    // incomplete type.
    ~StoredUsageCounters() override;
    void Load() override;
    std::int32_t Value(UsageCounter counter) const override;
    void Add(UsageCounter counter, std::int32_t amount) override;
    void SetMax(UsageCounter counter, std::int32_t value) override;

  private:
    SettingsStore& store_;
    // Null until Load or the first Add or SetMax; another Load replaces it.
    std::unique_ptr<UsageDataList> list_;
    // Handles from the list's Register, indexed by counter number minus one; meaningful only while
    // list_ is set.
    std::size_t slots_[8] = {};
};

}  // namespace codrovan
