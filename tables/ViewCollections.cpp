// Members of the view collections that read the tables.
#include <charconv>
#include <optional>
#include <string>
#include <unordered_set>

#include "tables/IdentInfos.h"
#include "tables/LogModInfos.h"
#include "tables/ProcInfos.h"
#include "tables/ProcModule.h"
#include "tables/ViewServices.h"
#include "tables/modVBModule.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// What a constant sorts by: its resolved value as a number (Booleans count as -1 and 0) or as
// text.
struct ConstSortKey {
    bool isNumber = false;
    double number = 0;
    std::u16string text;
};

// The whole text must be a number: "12x" stops the parse before the end and gives none, as does an
// empty text. std::from_chars ignores the locale, so only "." is read as the decimal point.
std::optional<double> NumberOf(std::u16string_view text) {
    std::string ascii;
    for (char16_t c : text) {
        // Checked before the cast below, which would otherwise cut a wider character down to a
        // byte that might pass for a digit.
        if (c > 0x7F) return std::nullopt;
        ascii += static_cast<char>(c);
    }
    double value = 0;
    const char* end = ascii.data() + ascii.size();
    const auto [stop, error] = std::from_chars(ascii.data(), end, value);
    if (error != std::errc() || stop != end) return std::nullopt;
    return value;
}

ConstSortKey SortKeyOf(ConstInfo& constant) {
    ConstSortKey key;
    key.text = constant.ResolvedValue();
    std::u16string parsed;
    bool isNumeric = false;
    // For an error value the key stays a text key holding the resolved value as it stands, so the
    // constant still gets a place in the order.
    if (!ViewServices::Get().ParseLiteral(key.text, constant.VBVersion(), parsed, isNumeric)) return key;
    std::optional<double> number;
    if (isNumeric)
        number = NumberOf(parsed);
    else if (TextView::EqualsNoCase(parsed, u"True"))
        number = -1;
    else if (TextView::EqualsNoCase(parsed, u"False"))
        number = 0;
    // A value reported as numeric that NumberOf cannot read has no number here and sorts by its
    // parsed text instead.
    if (number) {
        key.isNumber = true;
        key.number = *number;
    } else {
        key.text = std::move(parsed);
    }
    return key;
}

// Text keys come before number keys, so the two kinds are never compared by content. Among numbers
// True (-1) precedes False (0). Texts compare by code unit, so case counts here, unlike in
// CompareViewText.
int CompareSortKeys(const ConstSortKey& a, const ConstSortKey& b) {
    if (a.isNumber != b.isNumber) return a.isNumber ? 1 : -1;
    if (a.isNumber) return a.number < b.number ? -1 : (a.number == b.number ? 0 : 1);
    return a.text < b.text ? -1 : (a.text == b.text ? 0 : 1);
}

}  // namespace

// Both parts must match, because local and other identifiers are numbered in separate tables and
// the same number can occur in each.
bool IdentInfos::Contains(int32_t identNr, bool isLocal) const {
    for (const IdentInfo& view : items_)
        if (view.Nr() == identNr && view.IsLocal() == isLocal) return true;
    return false;
}

void IdentInfos::SortByName() {
    SortByText([](const IdentInfo& view) { return view.Name(); });
}

// Each constant is resolved and parsed once, before sorting, rather than at each comparison. The
// keys must stand in item order, since SortByKeys swaps key and item by the same position.
void ConstInfos::SortByValue() {
    std::vector<ConstSortKey> keys;
    keys.reserve(items_.size());
    for (ConstInfo& constant : items_) keys.push_back(SortKeyOf(constant));
    SortByKeys(std::move(keys), CompareSortKeys);
}

void LogModInfos::SortByQualifiedName() {
    SortByText([](const LogModInfo& view) { return view.QualifiedName(); });
}

std::u16string LogModInfos::DisplayString() const {
    std::u16string text;
    for (const LogModInfo& view : items_) {
        // Compares addresses, not table numbers: items may repeat, and a later copy of the first
        // item still needs its separator.
        if (&view != &items_.front()) text += u", ";
        text += view.DisplayName(1);
    }
    return text;
}

// Modules come out in the order of their first procedure: procedures of modules 3, 7, 3 give 3, 7.
LogModInfos ProcInfos::GetLogModInfos() const {
    LogModInfos result;
    std::unordered_set<int32_t> seen;
    for (const ProcInfo& proc : items_) {
        const int32_t logModuleNr = proc.LogModInfo().Nr();
        if (seen.insert(logModuleNr).second) result.Add(logModuleNr);
    }
    return result;
}

void ProcInfos::SortByDisplayName() {
    SortByText([](const ProcInfo& view) { return ProcModule::GetDisplayName(view.Nr(), false, true); });
}

}  // namespace codrovan
