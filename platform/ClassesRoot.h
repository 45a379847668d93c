#pragma once
// The read-only classes-root store that stands in for the registry's HKEY_CLASSES_ROOT: ProgIDs of
// class identifiers ("CLSID\{...}\VersionIndependentProgID"), registered type libraries
// ("TypeLib\{...}\1.0"), file classes of extensions. Linux has no such registry, so the store is
// empty by default and every lookup answers "not registered"; it can be filled from registry
// export files (".reg", REGEDIT4 or "Windows Registry Editor Version 5.00"). Key paths and value
// names compare without regard to letter case, as registry keys do.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codrovan {

class ClassesRoot {
  public:
    // The store of the program. On first use it loads every "*.reg" file of
    // $XDG_CONFIG_HOME/codrovan/classes-root/ (sorted by name), when that folder exists.
    static ClassesRoot& Instance();
    static std::string DefaultFolder();

    ClassesRoot();
    ~ClassesRoot();
    ClassesRoot(const ClassesRoot&) = delete;
    ClassesRoot& operator=(const ClassesRoot&) = delete;

    // Merges the keys of a registry export file below the classes root (sections
    // "[HKEY_CLASSES_ROOT\...]", "[HKEY_LOCAL_MACHINE\SOFTWARE\Classes\...]",
    // "[HKEY_CURRENT_USER\Software\Classes\...]"; other keys are skipped). "[-key]" removes a key
    // tree, "name"=- a value. String values are kept as text, dword values as decimal text,
    // binary values are skipped. Throws VBError 53 when the file cannot be read.
    void LoadRegFile(const std::string& filePath);
    // Same from the text of such a file.
    void LoadRegText(std::u16string_view text);
    // Decodes the bytes of a .reg file: UTF-16 LE with byte-order mark (version 5 files),
    // UTF-8 with byte-order mark, else Windows-1252 (REGEDIT4 files).
    static std::u16string DecodeRegBytes(std::string_view bytes);
    void Clear();

    bool KeyExists(std::u16string_view keyPath) const;
    // A value of a key; an empty name asks for the default (unnamed) value.
    std::optional<std::u16string> GetValue(std::u16string_view keyPath, std::u16string_view valueName) const;
    // Names of the direct subkeys of a key in the order they were loaded; empty when none.
    std::vector<std::u16string> EnumSubKeys(std::u16string_view keyPath) const;

  private:
    struct Key {
        std::u16string name;  // last component as written
        std::vector<std::pair<std::u16string, std::u16string>> values;
        // The folded full paths, in order of loading: the map's own keys, which stay where they
        // are while their entries do, so that a store of a million keys holds each path once.
        std::vector<const std::u16string*> children;
    };
    Key& MakeKey(const std::u16string& foldedPath, std::u16string_view name);
    void RemoveTree(const std::u16string& foldedPath);
    // Parses the file's lines as `next` hands them over (false at the end): a large file is
    // decoded a line at a time instead of as one text.
    void LoadLines(const std::function<bool(std::u16string&)>& next);

    mutable std::mutex mutex_;
    std::unordered_map<std::u16string, Key> keys_;  // folded full path -> key
};

}  // namespace codrovan
