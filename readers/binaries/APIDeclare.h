#pragma once
// The built-in table of Windows API functions as Visual Basic Declare statements (resources 1
// and 2 of type "API", authored in readers/binaries/data/). Given a Declare procedure of the analysed
// code it finds the row of the same DLL entry point: the procedure table shows the reference
// Declare statement next to the one in the code, and problem detection asks whether an API is a
// Function.
//
// A row is a line of six TAB-separated fields: DLL, export name, VB name, kind ("F" Function,
// anything else Sub), parameters, return type. A line without TAB is no row.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tables/Services.h"

namespace codrovan {

class APIDeclare : public IAPIDeclarations {
  public:
    struct Entry {
        std::u16string DLL;  // lower case, with the extension when the row gives one
        std::u16string Key;  // the entry point, lower case
        std::u16string Declaration;
        bool IsFunction = false;
    };

    // The table of the built-in resources 1 and 2.
    APIDeclare();
    // The table of the given resource texts (ANSI, CR LF), in order.
    explicit APIDeclare(const std::vector<std::string_view>& resources);

    // The program's one table, made on first use.
    static APIDeclare& Instance();
    // The text of a built-in resource (1 or 2); empty for any other.
    static std::string_view BuiltInResource(int name);

    // The reference Declare statement of a Declare procedure, in the analysed language; empty
    // when no row matches.
    std::u16string GetDeclaration(int32_t procNr) override;
    // True when the row of a Declare procedure is a Function.
    bool IsFunction(int32_t procNr) const;

    const std::vector<Entry>& Entries() const { return entries_; }

  private:
    void LoadResource(std::string_view data);
    void ParseLine(std::u16string_view line);
    // The row of a Declare procedure, or -1.
    int32_t FindRow(int32_t procNr) const;

    std::vector<Entry> entries_;
    // The rows of each key in table order, so that a lookup finds the first matching row without
    // scanning the table.
    std::unordered_map<std::u16string, std::vector<int32_t>> byKey_;
};

}  // namespace codrovan
