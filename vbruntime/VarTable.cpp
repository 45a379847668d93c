/*
 * Keeps rows of mixed values and orders them by one column. Both sorts read a column through the
 * same cell lookup, so rows may differ in length. One sort compares case-folded text, the other
 * ranks values by kind first and then compares within the kind.
 */
#include "vbruntime/VarTable.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>

#include "platform/Utf.h"
#include "vbruntime/StringList.h"

namespace codrovan::VarTable {
namespace {

// A row too short for the column reads as empty; the static value keeps the returned reference
// valid after the call.
const VarValue& Cell(const VarRow& row, size_t column) {
    static const VarValue kEmpty;
    return column < row.size() ? row[column] : kEmpty;
}

// Empty 0, numbers 1, texts 2: the order of the kinds among each other.
int KindRank(const VarValue& v) {
    if (std::holds_alternative<std::monostate>(v)) return 0;
    return std::holds_alternative<std::u16string>(v) ? 2 : 1;
}

double Number(const VarValue& v) {
    if (const auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
    if (const auto* d = std::get_if<double>(&v)) return *d;
    return 0;
}

bool ValueLess(const VarValue& a, const VarValue& b) {
    const int ra = KindRank(a), rb = KindRank(b);
    if (ra != rb) return ra < rb;
    if (ra == 1) {
        // Two whole numbers compare exactly, beyond what a double holds.
        if (std::holds_alternative<int64_t>(a) && std::holds_alternative<int64_t>(b))
            return std::get<int64_t>(a) < std::get<int64_t>(b);
        return Number(a) < Number(b);
    }
    if (ra == 2) return std::get<std::u16string>(a) < std::get<std::u16string>(b);
    return false;
}

}  // namespace

// The index holds only until a sort moves the rows.
int32_t AddRow(VarRows& table, VarRow row) {
    table.push_back(std::move(row));
    return static_cast<int32_t>(table.size() - 1);
}

std::u16string Text(const VarValue& value) {
    if (const auto* s = std::get_if<std::u16string>(&value)) return *s;
    if (const auto* i = std::get_if<int64_t>(&value)) return FromUtf8(std::to_string(*i));
    if (const auto* d = std::get_if<double>(&value)) {
        if (std::floor(*d) == *d && std::fabs(*d) < 1e15)
            return FromUtf8(std::to_string(static_cast<int64_t>(*d)));
        // Six decimals are written, then trailing zeros go: 2.5 gives "2.500000", then "2.5". The
        // point stops the trimming, so zeros of the whole part stay.
        std::string s = std::to_string(*d);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return FromUtf8(s);
    }
    return {};
}

void SortByText(VarRows& table, size_t column) {
    // Each key is folded once, not at every comparison.
    std::vector<std::u16string> keys;
    keys.reserve(table.size());
    for (const VarRow& row : table) keys.push_back(StringListCaseKey(Text(Cell(row, column))));
    // Row numbers are sorted instead of rows, so keys[i] still belongs to table[i] while
    // comparing. Keys "b", "a", "b" give the order 1, 0, 2.
    std::vector<size_t> order(table.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
    VarRows sorted;
    sorted.reserve(table.size());
    // Each index occurs once in the order, so no row is moved from twice.
    for (size_t i : order) sorted.push_back(std::move(table[i]));
    table = std::move(sorted);
}

void SortByValue(VarRows& table, size_t column) {
    std::stable_sort(table.begin(), table.end(), [column](const VarRow& a, const VarRow& b) {
        return ValueLess(Cell(a, column), Cell(b, column));
    });
}

}  // namespace codrovan::VarTable
