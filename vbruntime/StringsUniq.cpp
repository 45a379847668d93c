/*
 * Keeps each string twice: in a vector, whose order gives the numbers, and as a key of a hash map
 * that finds the number again. Storing and finding go through the map, while reading by number and
 * listing use the vector. The map's hash and comparison hold copies of the case setting, so
 * changing it means building a new map.
 */
#include "vbruntime/StringsUniq.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "vbruntime/StringList.h"
#include "vbruntime/TextView.h"

namespace codrovan {

// Must fold under the same flag as Equal, since strings that compare equal have to hash equal.
std::size_t StringsUniq::Hash::operator()(std::u16string_view s) const {
    // FNV-1a over the (folded) code units.
    std::size_t h = 1469598103934665603ull;
    for (char16_t c : s) {
        h ^= static_cast<std::size_t>(caseSensitive ? c : CaseFold::Lower(c));
        h *= 1099511628211ull;
    }
    return h;
}

bool StringsUniq::Equal::operator()(std::u16string_view a, std::u16string_view b) const {
    if (caseSensitive) return a == b;
    if (a.size() != b.size()) return false;
    return TextView::EqualsNoCase(a, b);
}

StringsUniq::StringsUniq() : index_(16, Hash{caseSensitive_}, Equal{caseSensitive_}) {}

void StringsUniq::SetCaseSensitive(bool value) {
    if (value == caseSensitive_) return;
    caseSensitive_ = value;
    Reindex();
}

void StringsUniq::Reindex() {
    index_ = std::unordered_map<std::u16string, std::int32_t, Hash, Equal>(
        items_.size() * 2 + 16, Hash{caseSensitive_}, Equal{caseSensitive_});
    // emplace leaves an existing key alone, so the lowest number wins: "Ab" and "AB" stored as 1
    // and 2 both find 1 once case is ignored, and "AB" finds 2 again when case counts.
    for (std::size_t i = 0; i < items_.size(); ++i)
        index_.emplace(items_[i], static_cast<std::int32_t>(i + 1));
}

std::int32_t StringsUniq::Store(std::u16string_view text) {
    auto it = index_.find(text);
    if (it != index_.end()) return it->second;
    items_.emplace_back(text);
    const auto number = static_cast<std::int32_t>(items_.size());
    index_.emplace(items_.back(), number);
    return number;
}

std::int32_t StringsUniq::Find(std::u16string_view text) const {
    auto it = index_.find(text);
    return it == index_.end() ? 0 : it->second;
}

std::u16string StringsUniq::Item(std::int32_t number) const {
    if (number < 1 || number > Count()) return {};
    return items_[static_cast<std::size_t>(number - 1)];
}

void StringsUniq::Join(const StringsUniq& other) {
    if (&other == this) return;
    for (const auto& s : other.items_) Store(s);
}

std::vector<std::u16string> StringsUniq::GetSortedList() const {
    std::vector<std::u16string> sorted = items_;
    const int mode = caseSensitive_ ? 0 : 2;
    std::sort(sorted.begin(), sorted.end(), [mode](const std::u16string& a, const std::u16string& b) {
        return StringListCompare(a, b, mode) < 0;
    });
    return sorted;
}

}  // namespace codrovan
