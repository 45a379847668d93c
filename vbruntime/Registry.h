#pragma once
// Direct reads of registry keys besides the settings functions, and the user's own class
// registrations (HKEY_CURRENT_USER\Software\Classes): a read-write store kept beside the settings
// ($XDG_CONFIG_HOME/codrovan/classes.ini, written atomically like them, "@" the default value),
// merged over the read-only store for HKEY_CLASSES_ROOT reads. The current user's program
// settings key ("Software\VB and VBA Program Settings\Codrovan" under HKEY_CURRENT_USER) is the
// platform settings store; the classes root (also reached as "SOFTWARE\Classes" under
// HKEY_LOCAL_MACHINE or "Software\Classes" under HKEY_CURRENT_USER) is the read-only classes-root
// store. Every other key does not exist here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

enum class RootKey : std::uint32_t {
    HKEY_CLASSES_ROOT = 0x80000000,
    HKEY_CURRENT_USER = 0x80000001,
    HKEY_LOCAL_MACHINE = 0x80000002,
};

namespace Registry {

// The program's settings key below HKEY_CURRENT_USER.
inline constexpr std::u16string_view kProgramSettingsKey = u"Software\\VB and VBA Program Settings\\Codrovan";

// Names of the subkeys of a key in enumeration order; empty (the "Empty" answer) when the key
// has none or cannot be opened.
std::vector<std::u16string> EnumSubKeys(RootKey root, std::u16string_view keyPath);
// The default (unnamed) string value of a key; empty when the key or value is missing.
std::u16string GetKeyDefaultValue(std::u16string_view keyPath, RootKey root);
// A named string value of a key (the default value for an empty name); empty when missing.
std::u16string GetStringValue(std::u16string_view keyPath, std::u16string_view valueName, RootKey root);
// The file class registered for the extension of a file name (the default value of
// HKEY_CLASSES_ROOT\.ext); empty when the name has no extension or the key is missing.
std::u16string GetExtensionClass(std::u16string_view filename);
// The display text of the default verb of a file class: the default value of the class's shell
// key names the verb, else "open" when it exists, else the first verb; the text is the verb key's
// default value, or for the standard verbs "Open", "Print", "Find", "Properties", "Explore",
// "Open With..." (openas) and "Print To" (printto), any other verb its own name. Empty when the
// class has no verb.
std::u16string GetDefaultVerbCaption(std::u16string_view fileClass);

// The user class layer. Each creates the key when missing and writes a string value (the default
// value for an empty name); True on success.
bool SetUserClassValue(std::u16string_view subkey, std::u16string_view value,
                       std::u16string_view valueName = {});
// The extension key names the class, then (only when that succeeded) the class key gets the
// description; True when both succeeded.
bool SetUserExtensionClass(std::u16string_view extensionKey, std::u16string_view fileClass,
                           std::u16string_view description);
// class\DefaultIcon := icon file + "," + ("-" + number, or "0" for number 0).
bool SetUserClassIcon(std::u16string_view fileClass, std::u16string_view iconFile, int number);
bool SetUserClassNoOpen(std::u16string_view fileClass, std::u16string_view text);
// Deletes a key with every key below it; True when it existed and was deleted. Only the user layer
// is ever changed: for HKEY_CLASSES_ROOT the merged view can show another program's machine key,
// which stays.
bool DeleteKeyTree(RootKey root, std::u16string_view subkey);
// Deletes a value (the default value for an empty name) of a user-layer key; True when it existed.
bool DeleteValue(RootKey root, std::u16string_view subkey, std::u16string_view valueName);
// The file of the user class layer.
std::string UserClassesPath();

}  // namespace Registry
}  // namespace codrovan
