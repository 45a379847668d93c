#pragma once
// Tables of rows of values that reports collect and sort by one column: the rows of a listing
// before they are printed in some order.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace codrovan {

// One value of a row: empty, a whole number, a number or a text.
using VarValue = std::variant<std::monostate, int64_t, double, std::u16string>;
using VarRow = std::vector<VarValue>;
using VarRows = std::vector<VarRow>;

namespace VarTable {

// Appends a row; returns its index (0-based).
int32_t AddRow(VarRows& table, VarRow row);
// The value as text: empty, the digits of a number, or the text itself.
std::u16string Text(const VarValue& value);
// Sorts the rows by one column compared as text without regard to case. Rows with equal keys keep
// their order, so a report reads the same at every run.
void SortByText(VarRows& table, size_t column);
// Sorts the rows by one column compared as values: empty first, then numbers by value, then texts
// in character-code order. Rows with equal keys keep their order.
void SortByValue(VarRows& table, size_t column);

}  // namespace VarTable
}  // namespace codrovan
