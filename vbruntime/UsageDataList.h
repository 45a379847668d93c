#pragma once
// A list of usage counters stored together as one text value of the settings. Each counter takes
// a fixed number of hexadecimal digits by its type (Integer 4, Byte 2, Date 8: a 16-bit, 8-bit or
// 32-bit two's-complement number; a date counts whole days since 30 December 1899), in the order
// the counters were registered, so the place of a counter in the text is fixed by its
// registration. A slice that is missing or not hexadecimal reads 0.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class SettingsStore;

// The value types of usage counters, numbered as the VB variant types.
enum class UsageValueType : std::int32_t {
    Integer = 2,
    Date = 7,
    Byte = 17,
};

class UsageDataList {
  public:
    UsageDataList() = default;
    UsageDataList(const UsageDataList&) = delete;
    UsageDataList& operator=(const UsageDataList&) = delete;

    // Binds the list to a settings section and value name (in the program's settings store, or
    // in the given one).
    void Init(std::u16string section, std::u16string valueName, SettingsStore* store = nullptr);
    // Reads the stored text and hands each counter its slice in registration order.
    void Load();
    // Writes every counter back as one text value; false when the settings could not be written.
    bool Save();

    // Used by UsageData::Init: adds a counter (taking its slice of the text loaded last) and
    // returns its number.
    std::size_t Register(UsageValueType type);
    std::size_t Count() const { return slots_.size(); }
    UsageValueType Type(std::size_t slot) const { return slots_.at(slot).type; }
    std::int32_t Value(std::size_t slot) const { return slots_.at(slot).value; }
    // Sets a counter, clamped to the range of its type.
    void SetValue(std::size_t slot, std::int64_t value);
    // The stored text form of all counters.
    std::u16string Serialize() const;

    static int Width(UsageValueType type);

  private:
    struct Slot {
        UsageValueType type;
        std::int32_t value;
    };
    std::int32_t SliceValue(std::size_t offset, UsageValueType type) const;

    std::vector<Slot> slots_;
    std::u16string section_, valueName_;
    SettingsStore* store_ = nullptr;
    std::u16string loaded_;
};

}  // namespace codrovan
