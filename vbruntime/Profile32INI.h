#pragma once
// INI files read and written the way the Windows profile functions do: "[Section]" lines, then
// "key=value" lines; section and key names compare without regard to letter case and the first
// of two equal names wins; keys and values are trimmed of blanks and tabs. Files are ANSI text
// (the system code page) with CR LF line ends unless they start with a byte-order mark, which
// a rewrite keeps. Lines the reader does not understand (comments, blank lines) stay as they
// are when the file is written again.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/SettingsStore.h"

namespace codrovan::Profile32INI {

using KeyValues = std::vector<std::pair<std::u16string, std::u16string>>;

// One INI file held in memory: read once, changed, written once. The single-value functions
// below read or rewrite the whole file per call; a writer of many values uses this instead.
class IniDocument {
  public:
    // The file as it is now; a missing or unreadable file gives an empty document.
    static IniDocument Load(std::u16string_view file);

    // The trimmed value of the first key of that name in the first section of that name.
    const std::u16string* Find(std::u16string_view section, std::u16string_view key) const;
    // Every key=value pair of the section in file order, trimmed (a line without "=" is a key
    // with an empty value); repeated names are all listed.
    KeyValues Section(std::u16string_view section) const;
    // The names of the sections in file order, each once (the first of two equal names).
    std::vector<std::u16string> SectionNames() const;
    // Replaces the value of the key, or adds the key at the end of its section; a missing
    // section is added at the end of the file.
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    // Writes the whole document to the file (a temporary file beside it renamed over it, so a failure
    // leaves the file as it was). A failure throws VBError (70 permission denied,
    // 76 path not found, 75 for other failures), source "Profile32INI.Write".
    void Save(std::u16string_view file) const;

  private:
    struct Line {
        std::u16string text;  // the line as read or as written for a key
        std::u16string key;   // trimmed; empty for a line that is no entry
        std::u16string value;
        bool isEntry = false;
    };
    struct Block {
        std::u16string name;  // empty for the lines before the first section
        bool isSection = false;
        std::vector<Line> lines;
        std::unordered_map<std::u16string, size_t> keys;  // folded key -> first line
    };
    Block* FindBlock(std::u16string_view section);
    const Block* FindBlock(std::u16string_view section) const;

    std::vector<Block> blocks_;
    std::unordered_map<std::u16string, size_t> sections_;  // folded name -> first block
    int encoding_ = 0;                                     // code page of the file
};

// Reads one key in the type of its default. A flag: False for "0" or "false", the default for
// an empty or missing value, else True. A 16-bit integer: the default for a missing key, else
// the leading digits (with a sign) as the profile-integer function reads them, 0 when there are
// none; a number outside the 16-bit range throws VBError 6 (overflow). Text: at most 256
// characters of the value, the default when the key is missing.
bool ReadINIValue(std::u16string_view section, std::u16string_view key, bool defaultValue,
                  std::u16string_view file);
int16_t ReadINIValue(std::u16string_view section, std::u16string_view key, int16_t defaultValue,
                     std::u16string_view file);
std::u16string ReadINIValue(std::u16string_view section, std::u16string_view key,
                            std::u16string_view defaultValue, std::u16string_view file);
// (A text literal as default must not turn into a flag.)
inline std::u16string ReadINIValue(std::u16string_view section, std::u16string_view key,
                                   const char16_t* defaultValue, std::u16string_view file) {
    return ReadINIValue(section, key, std::u16string_view(defaultValue), file);
}

// Writes one key; the file and the section are created when missing. Throws as IniDocument::Save.
void WriteINIValue(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                   std::u16string_view file);

// All key=value pairs of a section, trimmed, in file order; empty when the section has none.
// The whole section is read, however long.
KeyValues ReadINISection(std::u16string_view section, std::u16string_view file);

// The reading of the typed values above, on a found value (nullptr: missing).
bool FlagFromValue(const std::u16string* value, bool defaultValue);
int16_t IntegerFromValue(const std::u16string* value, int16_t defaultValue);

// Whether a name may become the name of a setting: a name holding "\\", "/", "=", NUL or a line
// break could address another section or break the settings file, so copies from outside refuse it.
bool IsSafeSettingName(std::u16string_view name);
// Saves every key of the INI section (the first of equal names) as a value of the settings
// section; a key with an unsafe name is left out. True when every key was saved.
bool CopyINIToRegistry(SettingsStore& store, std::u16string_view iniSection,
                       std::u16string_view settingsSection, std::u16string_view iniFile);
// The section names of an INI file in file order, each whole; empty for a missing or empty file.
std::vector<std::u16string> ReadINISectionNames(std::u16string_view iniFile);
// Copies every section of the INI file but exceptSection (compared exactly) into the settings
// section registryPrefix + "\\" + its name, as CopyINIToRegistry does, reading the file once. A
// section whose name is no safe setting name is left out. True when every key was saved.
bool CopyINIFileToRegistry(SettingsStore& store, std::u16string_view iniFile,
                           std::u16string_view registryPrefix, std::u16string_view exceptSection);
// Writes every value of the settings section as a key of the INI section, in the order the store
// lists them; True when the file was written.
bool CopyRegistryToINI(SettingsStore& store, std::u16string_view settingsSection,
                       std::u16string_view iniSection, std::u16string_view iniFile);

}  // namespace codrovan::Profile32INI
