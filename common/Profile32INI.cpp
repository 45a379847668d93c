#include "common/Profile32INI.h"

#include <exception>

#include "common/IniFile.h"
#include "common/TextView.h"

namespace codrovan::Profile32INI {

std::u16string ReadINIValue(std::u16string_view section, std::u16string_view key, std::u16string_view defaultValue,
                            std::u16string_view iniFile) {
    // The profile functions fill a buffer of 256 characters, the last one the terminating zero.
    constexpr size_t kMaxChars = 255;
    std::optional<std::u16string> value = IniFile::Load(iniFile).Get(section, key);
    std::u16string text = value ? std::move(*value) : std::u16string(defaultValue);
    if (text.size() > kMaxChars) text.resize(kMaxChars);
    return text;
}

int32_t ReadINIValue(std::u16string_view section, std::u16string_view key, int32_t defaultValue,
                     std::u16string_view iniFile) {
    std::optional<std::u16string> value = IniFile::Load(iniFile).Get(section, key);
    if (!value) return defaultValue;
    std::u16string_view text = *value;
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    int64_t number = 0;
    for (const char16_t c : text) {
        if (!TextView::IsDigit(c)) break;
        number = number * 10 + (c - u'0');
        // Beyond 32 bits the profile functions give the lowest bits; a setting that large is no
        // number anyone wrote, so it stops growing here.
        if (number > INT32_MAX) break;
    }
    if (number > INT32_MAX) number = INT32_MAX;
    return static_cast<int32_t>(negative ? -number : number);
}

bool WriteINIValue(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                   std::u16string_view iniFile) {
    try {
        IniFile ini = IniFile::Load(iniFile);
        ini.Set(section, key, value);
        ini.Save(iniFile);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsSafeSettingName(std::u16string_view name) {
    return !name.empty() && name.find_first_of(std::u16string_view(u"\\/=\r\n\0", 6)) == std::u16string_view::npos;
}

bool CopyINIToRegistry(SettingsStore& store, std::u16string_view iniSection, std::u16string_view settingsSection,
                       std::u16string_view iniFile) {
    bool allSaved = true;
    for (const auto& [key, value] : IniFile::Load(iniFile).Section(iniSection)) {
        if (!IsSafeSettingName(key)) {
            allSaved = false;
            continue;
        }
        try {
            store.Write(settingsSection, key, value);
        } catch (const std::exception&) {
            allSaved = false;
        }
    }
    return allSaved;
}

bool CopyRegistryToINI(SettingsStore& store, std::u16string_view settingsSection, std::u16string_view iniSection,
                       std::u16string_view iniFile) {
    try {
        IniFile ini = IniFile::Load(iniFile);
        for (const auto& [name, value] : store.ReadSection(settingsSection)) ini.Set(iniSection, name, value);
        ini.Save(iniFile);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace codrovan::Profile32INI
