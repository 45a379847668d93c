/*
 * Answers registry-style reads from three stores and lets callers change one of them, the user's
 * class layer. A read passes its root and path through Locate, which picks the store and cuts the
 * path down to the part below that store's prefix; class reads then put the user layer before the
 * machine's classes. Writes take paths relative to the classes root, while deletions go through
 * Locate and are refused outside the user layer. Exceptions from the stores go to
 * InternalError::PassOver and become an empty or false answer.
 */
#include "vbruntime/Registry.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/ClassesRoot.h"
#include "platform/InternalError.h"
#include "platform/SettingsStore.h"
#include "platform/UserDirs.h"

namespace codrovan::Registry {

namespace {

// Removes every leading and trailing backslash, so "\Software\Classes\" and "Software\Classes"
// name one key. The result is a view into the caller's text.
std::u16string_view StripSlashes(std::u16string_view path) {
    while (!path.empty() && path.front() == u'\\') path.remove_prefix(1);
    while (!path.empty() && path.back() == u'\\') path.remove_suffix(1);
    return path;
}

// The rest of a path below a prefix ("" for the prefix itself), compared without regard to case.
std::optional<std::u16string_view> Below(std::u16string_view path, std::u16string_view prefix) {
    if (path.size() < prefix.size() ||
        SettingsStore::FoldCase(path.substr(0, prefix.size())) != SettingsStore::FoldCase(prefix))
        return std::nullopt;
    if (path.size() == prefix.size()) return std::u16string_view();
    // The prefix must end at a whole path element: "Software\ClassesOld" starts with
    // "Software\Classes" but goes on with "O", so it is not below it.
    if (path[prefix.size()] != u'\\') return std::nullopt;
    return StripSlashes(path.substr(prefix.size() + 1));
}

// The store keeps the default value under "@", as registry exports write it.
std::u16string_view ValueKey(std::u16string_view name) {
    return name.empty() ? std::u16string_view(u"@") : name;
}

SettingsStore& UserClasses() {
    // Constructed on first use, then shared by the whole process. Callers reach it inside their
    // try blocks, which also cover a failure during construction.
    static SettingsStore store(UserClassesPath());
    return store;
}

// HKEY_CLASSES_ROOT and HKEY_CURRENT_USER\Software\Classes see the user layer over the machine's
// classes; HKEY_LOCAL_MACHINE\SOFTWARE\Classes the machine's only.
enum class Store { None, Settings, Classes, MachineClasses };

// Rewrites keyPath in place: on a hit it holds only the part below the matched prefix, still a
// view into the caller's text. HKEY_CURRENT_USER with "\Software\Classes\.txt\" gives Classes and
// ".txt"; the prefix alone gives an empty path, the root of that store.
Store Locate(RootKey root, std::u16string_view& keyPath) {
    keyPath = StripSlashes(keyPath);
    switch (root) {
        case RootKey::HKEY_CLASSES_ROOT:
            return Store::Classes;
        case RootKey::HKEY_CURRENT_USER:
            if (auto rest = Below(keyPath, kProgramSettingsKey)) {
                keyPath = *rest;
                return Store::Settings;
            }
            if (auto rest = Below(keyPath, u"Software\\Classes")) {
                keyPath = *rest;
                return Store::Classes;
            }
            return Store::None;
        case RootKey::HKEY_LOCAL_MACHINE:
            if (auto rest = Below(keyPath, u"SOFTWARE\\Classes")) {
                keyPath = *rest;
                return Store::MachineClasses;
            }
            return Store::None;
    }
    return Store::None;
}

}  // namespace

std::vector<std::u16string> EnumSubKeys(RootKey root, std::u16string_view keyPath) {
    try {
        switch (Locate(root, keyPath)) {
            case Store::Settings:
                return SettingsStore::Instance().EnumSubKeys(keyPath);
            case Store::Classes: {
                std::vector<std::u16string> names = UserClasses().EnumSubKeys(keyPath);
                // User names come first and keep their spelling; a machine name is added only if
                // no listed name equals it without regard to case. User {".txt"} and machine
                // {".TXT", ".doc"} give {".txt", ".doc"}.
                for (std::u16string& machine : ClassesRoot::Instance().EnumSubKeys(keyPath)) {
                    bool listed = false;
                    for (const std::u16string& name : names)
                        listed = listed || SettingsStore::FoldCase(name) == SettingsStore::FoldCase(machine);
                    if (!listed) names.push_back(std::move(machine));
                }
                return names;
            }
            case Store::MachineClasses:
                return ClassesRoot::Instance().EnumSubKeys(keyPath);
            case Store::None:
                break;
        }
    } catch (...) {
        // A key that cannot be opened has no subkeys to show.
        InternalError::PassOver("Registry.EnumSubKeys");
    }
    return {};
}

std::u16string GetStringValue(std::u16string_view keyPath, std::u16string_view valueName, RootKey root) {
    try {
        std::optional<std::u16string> value;
        switch (Locate(root, keyPath)) {
            case Store::Settings:
                value = SettingsStore::Instance().Read(keyPath, valueName);
                break;
            case Store::Classes:
                value = UserClasses().Read(keyPath, ValueKey(valueName));
                // Only an absent user value falls through to the machine's: an optional holding
                // empty text still counts as present and hides it.
                if (!value) value = ClassesRoot::Instance().GetValue(keyPath, valueName);
                break;
            case Store::MachineClasses:
                value = ClassesRoot::Instance().GetValue(keyPath, valueName);
                break;
            case Store::None:
                break;
        }
        return value.value_or(std::u16string());
    } catch (...) {
        InternalError::PassOver("Registry.GetStringValue");
        return {};
    }
}

std::u16string GetKeyDefaultValue(std::u16string_view keyPath, RootKey root) {
    return GetStringValue(keyPath, u"", root);
}

std::u16string GetExtensionClass(std::u16string_view filename) {
    size_t dot = filename.find_last_of(u'.');
    if (dot == std::u16string_view::npos) return {};
    std::u16string_view ext = filename.substr(dot);
    // A lone dot ("name.") is no extension, and a slash or backslash after the last dot means the
    // dot belonged to a folder, as in "dir.d\file".
    if (ext.size() < 2 || ext.find_first_of(u"\\/") != std::u16string_view::npos) return {};
    return GetKeyDefaultValue(ext, RootKey::HKEY_CLASSES_ROOT);
}

std::u16string GetDefaultVerbCaption(std::u16string_view fileClass) {
    if (fileClass.empty()) return {};
    const std::u16string shell = std::u16string(fileClass) + u"\\shell";
    const std::vector<std::u16string> verbs = EnumSubKeys(RootKey::HKEY_CLASSES_ROOT, shell);
    if (verbs.empty()) return {};
    const auto folded = [](std::u16string_view text) { return SettingsStore::FoldCase(text); };
    std::u16string verb;
    const std::u16string named = GetKeyDefaultValue(shell, RootKey::HKEY_CLASSES_ROOT);
    // The verb named by the shell key counts only if it is among the subkeys; otherwise the choice
    // falls to "open", then to the first verb. Taking the candidate, not the name, keeps the
    // enumerated spelling for the path built below.
    for (const std::u16string& candidate : verbs)
        if (!named.empty() && folded(candidate) == folded(named)) verb = candidate;
    for (const std::u16string& candidate : verbs)
        if (verb.empty() && folded(candidate) == folded(u"open")) verb = candidate;
    // EnumSubKeys lists the user's verbs first, so one of them wins over a machine verb here.
    if (verb.empty()) verb = verbs.front();
    const std::u16string caption = GetKeyDefaultValue(shell + u"\\" + verb, RootKey::HKEY_CLASSES_ROOT);
    if (!caption.empty()) return caption;
    static constexpr std::pair<std::u16string_view, std::u16string_view> kStandard[] = {
        {u"open", u"Open"},       {u"print", u"Print"},
        {u"find", u"Find"},       {u"properties", u"Properties"},
        {u"explore", u"Explore"}, {u"openas", u"Open With..."},
        {u"printto", u"Print To"}};
    for (const auto& [key, text] : kStandard)
        if (folded(verb) == folded(key)) return std::u16string(text);
    return verb;
}

std::string UserClassesPath() {
    return UserDirs::ConfigHome() + "/codrovan/classes.ini";
}

bool SetUserClassValue(std::u16string_view subkey, std::u16string_view value, std::u16string_view valueName) {
    subkey = StripSlashes(subkey);
    if (subkey.empty()) return false;
    try {
        UserClasses().Write(subkey, ValueKey(valueName), value);
        return true;
    } catch (...) {
        InternalError::PassOver("Registry.SetUserClassValue");
        return false;
    }
}

bool SetUserExtensionClass(std::u16string_view extensionKey, std::u16string_view fileClass,
                           std::u16string_view description) {
    // The extension key is written first, and nothing is rolled back: a false answer can leave the
    // extension already pointing at the class.
    return SetUserClassValue(extensionKey, fileClass) && SetUserClassValue(fileClass, description);
}

bool SetUserClassIcon(std::u16string_view fileClass, std::u16string_view iconFile, int number) {
    std::u16string location(iconFile);
    location += u',';
    // The sign is written here and the digits come from the magnitude, so 3 and -3 both give
    // ",-3", while 0 gives ",0".
    if (number != 0) location += u'-';
    for (char c : std::to_string(number < 0 ? -number : number)) location += static_cast<char16_t>(c);
    return SetUserClassValue(std::u16string(fileClass) + u"\\DefaultIcon", location);
}

bool SetUserClassNoOpen(std::u16string_view fileClass, std::u16string_view text) {
    return SetUserClassValue(fileClass, text, u"NoOpen");
}

namespace {

// The user-layer path of a key, when the root reaches the user's classes.
std::optional<std::u16string> UserKey(RootKey root, std::u16string_view subkey) {
    // Locate must run first, because it cuts subkey down to the part tested for emptiness.
    // "Software\Classes" under HKEY_CURRENT_USER is thus refused, and the layer cannot be deleted
    // as a whole.
    if (Locate(root, subkey) != Store::Classes || subkey.empty()) return std::nullopt;
    return std::u16string(subkey);
}

bool UserKeyExists(const std::u16string& key) {
    // A key with no values of its own still exists when there are keys below it, so both are
    // asked.
    return !UserClasses().ReadSection(key).empty() || !UserClasses().EnumSubKeys(key).empty();
}

}  // namespace

bool DeleteKeyTree(RootKey root, std::u16string_view subkey) {
    try {
        const auto key = UserKey(root, subkey);
        // The existence test looks at the user layer alone, so a key that only the machine's
        // classes hold answers false.
        if (!key || !UserKeyExists(*key)) return false;
        UserClasses().DeleteSection(*key);
        return true;
    } catch (...) {
        InternalError::PassOver("Registry.DeleteKeyTree");
        return false;
    }
}

bool DeleteValue(RootKey root, std::u16string_view subkey, std::u16string_view valueName) {
    try {
        const auto key = UserKey(root, subkey);
        if (!key || !UserClasses().Read(*key, ValueKey(valueName))) return false;
        UserClasses().DeleteValue(*key, ValueKey(valueName));
        return true;
    } catch (...) {
        InternalError::PassOver("Registry.DeleteValue");
        return false;
    }
}

}  // namespace codrovan::Registry
