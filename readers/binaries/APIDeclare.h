#pragma once
// The built-in table of Windows API functions as Visual Basic Declare statements (resources 1
// and 2 of type "API", authored in readers/binaries/data/). Given a Declare procedure of the analysed
// code it finds the row of the same DLL entry point: the procedure table shows the reference
// Declare statement next to the one in the code, and problem detection asks whether an API is a
// Function.
//
// A row is a line of six TAB-separated fields: DLL, export name, VB name, kind ("F" Function,
// anything else Sub), parameters, return type. A line without TAB is no row.
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/Services.h"

namespace codrovan {

class APIDeclare : public IAPIDeclarations {
  public:
    // One row as the lookups read it.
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
    // The rows point into the texts the table holds.
    APIDeclare(const APIDeclare&) = delete;
    APIDeclare& operator=(const APIDeclare&) = delete;

    // The program's one table, made on first use.
    static APIDeclare& Instance();
    // The text of a built-in resource (1 or 2); empty for any other.
    static std::string_view BuiltInResource(int name);

    // The reference Declare statement of a Declare procedure, in the analysed language; empty
    // when no row matches.
    std::u16string GetDeclaration(int32_t procNr) override;
    // True when the row of a Declare procedure is a Function.
    bool IsFunction(int32_t procNr) const;

    size_t RowCount() const;
    // Row r (from 0) as its fields read.
    Entry RowAt(size_t r) const;

  private:
    // A row is the place of its six fields in the resource text: the texts are made when a lookup
    // reads them, so that the table holds a few dozen bytes a row instead of its texts four times.
    struct Row {
        const char* line = nullptr;
        std::array<uint32_t, 6> ends{};  // the end of field n in the line; field n + 1 starts after it
        bool isFunction = false;
        std::string_view Field(size_t n) const {
            const uint32_t start = n == 0 ? 0 : ends[n - 1] + 1;
            return {line + start, ends[n] - start};
        }
    };
    APIDeclare(const std::vector<std::string_view>& resources, bool builtIn);
    // Reads the texts not read yet, once.
    void Load() const;
    void ReadPending();
    void LoadResource(std::string_view data);
    void ParseLine(std::string_view line);
    // The lower-case texts of a row's DLL and entry point.
    static std::u16string LowerField(std::string_view field);
    // LowerField's units, written into a buffer that is kept from row to row.
    void LowerFieldInto(std::string_view field, std::u16string& out) const;
    // The entry point of a row: its export name, else its VB name.
    static std::string_view KeyField(const Row& row);
    // The row of a Declare procedure, or -1.
    int32_t FindRow(int32_t procNr) const;

    // The texts of resources given by the caller, held here (the built-in ones are static).
    std::vector<std::string> owned_;
    std::vector<Row> rows_;
    // The hash of each row's lower-case entry point with the row, in that order, so that a lookup
    // finds the first matching row without scanning the table.
    std::vector<std::pair<size_t, int32_t>> byKey_;
    // The texts whose rows are still to be read, and the flag of their one reading.
    std::vector<std::string_view> pending_;
    mutable std::once_flag loaded_;
    // The code page of the rows reads every ASCII byte as the same unit.
    bool asciiKept_ = false;
    std::u16string keyRoom_;
};

}  // namespace codrovan
