#pragma once
// Moving values between INI files and the program's settings (the profile functions of the
// settings layer). The settings side is a settings store: the program's own is
// SettingsStore::Instance().
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/SettingsStore.h"

namespace codrovan::Profile32INI {

// A key of an INI file section, 255 characters at most; the default when the key is missing.
std::u16string ReadINIValue(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue,
                            std::u16string_view iniFile);
// An integer key: its leading decimal number (0 when it has none); the default when missing.
int32_t ReadINIValue(std::u16string_view section, std::u16string_view key, int32_t defaultValue,
                     std::u16string_view iniFile);
// Writes one key, rewriting the file; False when it could not be written.
bool WriteINIValue(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                   std::u16string_view iniFile);

// Whether a name may become the name of a setting: a name holding "\", "/", "=", NUL or a line
// break could address another section or break the settings file, so copies from outside refuse it.
bool IsSafeSettingName(std::u16string_view name);

// Saves every key of the INI section as a value of the settings section; a key with an unsafe name
// is left out. True when every key was saved.
bool CopyINIToRegistry(SettingsStore& store, std::u16string_view iniSection, std::u16string_view settingsSection,
                       std::u16string_view iniFile);
// Writes every value of the settings section as a key of the INI section, in the order the store
// lists them; True when the file was written.
bool CopyRegistryToINI(SettingsStore& store, std::u16string_view settingsSection, std::u16string_view iniSection,
                       std::u16string_view iniFile);

}  // namespace codrovan::Profile32INI
