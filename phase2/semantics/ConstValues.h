#pragma once
// Recognises a numeric literal that is a rounded or cut-off copy of a well-known constant (pi
// written with a few decimals), so that the analysis can suggest the named constant.
//
// The known values come from the list files "constant.txt" and "constant2.txt": CR LF lines
// "value blanks name"; other lines are comments. The program's own lists are built in; a file of
// the same name beside the program takes their place.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

class ConstValues {
  public:
    struct Entry {
        double Value = 0;
        std::u16string Name;
        int16_t Digits = 0;
    };

    // The program's list, loaded on first use (Class_Initialize) and kept.
    static const ConstValues& Instance();
    // The built-in copy of a list file ("constant.txt", "constant2.txt"); empty for other names.
    static std::string_view BuiltInList(std::string_view fileName);

    // An empty list.
    ConstValues() = default;

    // Loads "constant.txt", then "constant2.txt", from the given folder; a missing file adds
    // nothing. With `builtInFallback` the built-in copy stands in for a missing file.
    void Class_Initialize(const std::string& folder, bool builtInFallback);
    // Reads one list file (decoded by its byte-order mark, else as Windows-1252). False when it
    // cannot be read.
    bool LoadFile(const std::string& path);
    void ParseList(std::u16string_view text);
    // Adds the entry unless some entry has exactly the same value.
    void Add(std::u16string_view valueText, double value, std::u16string name);

    // Empty when nothing matches; else the literal, " ~ " and the matching entries
    // ("3.1416 ~ 3.14159265358979: PI").
    std::u16string Find(std::u16string_view literal, double value) const;
    static int16_t SignificantDigits(std::u16string_view text);

    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
};

}  // namespace codrovan
