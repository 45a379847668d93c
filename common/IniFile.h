#pragma once
// An INI file held in memory, read and written the way the Windows profile functions treat one:
// "[Section]" lines, "Key=Value" lines, ";" comments; section and key names compare without
// regard to letter case, blanks around names and values do not count, a value in double quotes
// loses them, and the first of two equal keys wins. Sections and keys keep their file order.
//
// Files are read by their byte-order mark (UTF-8, UTF-16) or else in the system ANSI code page,
// and written with CR LF: in that code page when every character fits it, else in UTF-8 with a
// byte-order mark, so that no character is lost.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace codrovan {

class IniFile {
  public:
    using Values = std::vector<std::pair<std::u16string, std::u16string>>;

    // A missing or unreadable file reads as an empty one.
    static IniFile Load(std::u16string_view path);
    static IniFile Parse(std::u16string_view text);

    std::optional<std::u16string> Get(std::u16string_view section, std::u16string_view key) const;
    // The keys of a section in file order (for a repeated key the first value); empty when absent.
    Values Section(std::u16string_view section) const;
    // Replaces the value of the key, or appends the key (and the section) when absent.
    void Set(std::u16string_view section, std::u16string_view key, std::u16string_view value);

    std::u16string Text() const;
    // Writes the file anew through a temporary file beside it, every write checked, which is
    // renamed over the path at the end: a failure leaves the path as it was. Raises the error of
    // the failing step (70 permission denied, 76 path not found, 61 disk full...).
    void Save(std::u16string_view path) const;

  private:
    struct SectionEntry {
        std::u16string name;
        Values values;
    };
    const SectionEntry* Find(std::u16string_view section) const;

    std::vector<SectionEntry> sections_;
};

}  // namespace codrovan
