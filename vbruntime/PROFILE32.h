#pragma once
// The program's settings: values of the settings key "Software\VB and VBA Program
// Settings\Codrovan\<section>", kept by the platform settings store. Values are stored as text:
// numbers in a locale-independent form, dates as their serial number (a date is a double here),
// Booleans as "True" or "False". Reading converts the text to the type of the default and answers
// the default when the value is missing, cannot be converted or anything fails.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace codrovan::PROFILE32 {

// The stored text, or nullopt when missing or unreadable (errors are swallowed).
std::optional<std::u16string> ReadText(SettingsStore& store, std::u16string_view section,
                                       std::u16string_view key);

// Conversions between setting texts and typed values; false when the text does not convert.
bool FromSettingText(std::u16string_view text, bool& value);
bool FromSettingText(std::u16string_view text, double& value);
bool FromSettingText(std::u16string_view text, float& value);
bool FromSettingText(std::u16string_view text, std::u16string& value);
// Whole numbers round half to even and must fit the type.
bool FromSettingText(std::u16string_view text, std::int64_t& value);
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool> &&
         !std::is_same_v<T, std::int64_t>) bool FromSettingText(std::u16string_view text, T& value) {
    std::int64_t wide = 0;
    if (!FromSettingText(text, wide)) return false;
    if (wide < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
        (wide > 0 &&
         static_cast<std::uint64_t>(wide) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
        return false;
    value = static_cast<T>(wide);
    return true;
}

std::u16string ToSettingText(bool value);
std::u16string ToSettingText(double value);
std::u16string ToSettingText(float value);
inline std::u16string ToSettingText(std::u16string_view value) {
    return std::u16string(value);
}
inline std::u16string ToSettingText(const char16_t* value) {
    return std::u16string(value);
}
inline std::u16string ToSettingText(const std::u16string& value) {
    return value;
}
template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) std::u16string ToSettingText(T value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

template <class T>
T ReadSetting(SettingsStore& store, std::u16string_view section, std::u16string_view key,
              const T& defaultValue) {
    auto text = ReadText(store, section, key);
    if (!text) return defaultValue;
    T value{};
    return FromSettingText(*text, value) ? value : defaultValue;
}
template <class T>
T ReadSetting(std::u16string_view section, std::u16string_view key, const T& defaultValue) {
    return ReadSetting(SettingsStore::Instance(), section, key, defaultValue);
}
inline std::u16string ReadSetting(std::u16string_view section, std::u16string_view key,
                                  const char16_t* defaultValue) {
    return ReadSetting(section, key, std::u16string(defaultValue));
}

// ReadSetting, then a value above the maximum becomes the maximum and after that a value below the
// minimum becomes the minimum (the minimum wins when the two cross); the default is clamped too.
template <class T>
T ReadSettingInRange(SettingsStore& store, std::u16string_view section, std::u16string_view key,
                     const T& defaultValue, const T& minimum, const T& maximum) {
    T value = ReadSetting(store, section, key, defaultValue);
    if (maximum < value) value = maximum;
    if (value < minimum) value = minimum;
    return value;
}
template <class T>
T ReadSettingInRange(std::u16string_view section, std::u16string_view key, const T& defaultValue,
                     const T& minimum, const T& maximum) {
    return ReadSettingInRange(SettingsStore::Instance(), section, key, defaultValue, minimum, maximum);
}

// Several texts of one section in one change of the file; false (passed over) when it fails.
[[nodiscard]] bool WriteTexts(SettingsStore& store, std::u16string_view section,
                              const std::vector<std::pair<std::u16string, std::u16string>>& texts);
// Stores the value as text, creating the section. Returns false when the store could not be
// written; a caller that tells the user or does something else then checks it.
[[nodiscard]] bool WriteText(SettingsStore& store, std::u16string_view section, std::u16string_view key,
                             std::u16string_view text);
template <class T>
[[nodiscard]] bool WriteSetting(SettingsStore& store, std::u16string_view section, std::u16string_view key,
                                const T& value) {
    return WriteText(store, section, key, ToSettingText(value));
}
template <class T>
[[nodiscard]] bool WriteSetting(std::u16string_view section, std::u16string_view key, const T& value) {
    return WriteSetting(SettingsStore::Instance(), section, key, value);
}

// The same for the many settings the program remembers in passing (a window's place, a last
// choice): a setting that cannot be stored is lost and the program goes on, as the settings of
// the original did (On Error Resume Next); the failure is counted as passed over.
void CountUnstoredSetting(bool stored);
template <class T>
void StoreSetting(SettingsStore& store, std::u16string_view section, std::u16string_view key,
                  const T& value) {
    CountUnstoredSetting(WriteSetting(store, section, key, value));
}
template <class T>
void StoreSetting(std::u16string_view section, std::u16string_view key, const T& value) {
    CountUnstoredSetting(WriteSetting(section, key, value));
}

// Deletes one value, or the whole section with its subsections when the key is empty; errors
// are ignored.
void DeleteSetting(SettingsStore& store, std::u16string_view section, std::u16string_view key = {});
void DeleteSetting(std::u16string_view section, std::u16string_view key = {});

}  // namespace codrovan::PROFILE32
