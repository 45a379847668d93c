#pragma once
// A list of strings with a data value each. Sorting keeps the items in place and builds an order
// over them; positions (1-based) always refer to the current order.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "platform/VBError.h"

namespace codrovan {

// Sort modes: 0 binary (character codes), 1 text comparison without regard to case, 2 without
// regard to case with ties in character-code order, 3 logical order (runs of digits compared by
// value, the rest as mode 2). Without regard to case means by the capitals of the UTF-16 units
// (CaseFold::Fold), so "_" sorts after the letters.
enum class StringListSortMode : int { Binary = 0, Text = 1, TextThenBinary = 2, Logical = 3 };

// Compares two texts in a sort mode: below 0, 0 or above 0.
int StringListCompare(std::u16string_view a, std::u16string_view b, int mode);
// The key of the comparison without regard to case: two texts compare as their keys do in
// character codes.
std::u16string StringListCaseKey(std::u16string_view text);

template <class TData = std::int64_t>
class StringList {
  public:
    // Called by Find for the first equal string (fetchDuplicates False) and again for each
    // following one as long as the handler sets fetchDuplicates True.
    using FoundEvent = std::function<void(std::int32_t foundIndex, bool& fetchDuplicates)>;

    // Appends; the list counts as unsorted afterwards.
    void Add(std::u16string text, TData data = TData{}) {
        items_.push_back({std::move(text), std::move(data)});
        order_.push_back(static_cast<std::int32_t>(items_.size() - 1));
        sortMode_ = -1;
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    const std::u16string& Item(std::int32_t index) const {
        return items_[Slot(index, "StringList.Item")].text;
    }
    const TData& Data(std::int32_t index) const { return items_[Slot(index, "StringList.Data")].data; }

    void Sort(int mode) {
        if (mode == 1 || mode == 2) {
            // Each text is folded once, not at every comparison: large lists sort several times faster.
            std::vector<std::u16string> keys;
            keys.reserve(items_.size());
            for (const Entry& item : items_) keys.push_back(StringListCaseKey(item.text));
            std::vector<std::pair<std::u16string_view, std::int32_t>> sorted;
            sorted.reserve(order_.size());
            for (std::int32_t i : order_) sorted.emplace_back(keys[i], i);
            std::stable_sort(sorted.begin(), sorted.end(), [&](const auto& a, const auto& b) {
                const int r = a.first.compare(b.first);
                return r != 0 ? r < 0 : mode == 2 && items_[a.second].text < items_[b.second].text;
            });
            for (std::size_t p = 0; p < sorted.size(); ++p) order_[p] = sorted[p].second;
        } else {
            std::stable_sort(order_.begin(), order_.end(), [&](std::int32_t a, std::int32_t b) {
                return StringListCompare(items_[a].text, items_[b].text, mode) < 0;
            });
        }
        sortMode_ = mode;
    }
    void Sort(StringListSortMode mode) { Sort(static_cast<int>(mode)); }
    // Orders by the data values, ties by text (mode 2).
    void SortByData() {
        std::stable_sort(order_.begin(), order_.end(), [&](std::int32_t a, std::int32_t b) {
            if (items_[a].data < items_[b].data) return true;
            if (items_[b].data < items_[a].data) return false;
            return StringListCompare(items_[a].text, items_[b].text, 2) < 0;
        });
        sortMode_ = -1;
    }

    // Position of the first string equal to text in the current order, 0 when absent. Strings
    // are equal without regard to case, except after a binary sort (mode 0). A list sorted by
    // text is searched by halving.
    std::int32_t Find(std::u16string_view text, const FoundEvent& found = {}) const {
        const int equalMode = sortMode_ == 0 ? 0 : 1;
        auto equal = [&](std::int32_t pos) {
            return StringListCompare(items_[order_[pos]].text, text, equalMode) == 0;
        };
        std::int32_t first = -1;
        const bool ordered = sortMode_ == 0 || sortMode_ == 1 || sortMode_ == 2;
        if (ordered) {
            auto it = std::partition_point(order_.begin(), order_.end(), [&](std::int32_t i) {
                return StringListCompare(items_[i].text, text, equalMode) < 0;
            });
            if (it != order_.end() && equal(static_cast<std::int32_t>(it - order_.begin())))
                first = static_cast<std::int32_t>(it - order_.begin());
        } else {
            for (std::int32_t p = 0; p < Count() && first < 0; ++p)
                if (equal(p)) first = p;
        }
        if (first < 0) return 0;
        if (found) {
            bool fetchDuplicates = false;
            found(first + 1, fetchDuplicates);
            for (std::int32_t p = first + 1; fetchDuplicates && p < Count(); ++p) {
                if (equal(p))
                    found(p + 1, fetchDuplicates);
                else if (ordered)
                    break;
            }
        }
        return first + 1;
    }

    // The strings / data values in the current order (element k-1 holds position k).
    std::vector<std::u16string> ToArray() const {
        std::vector<std::u16string> out;
        out.reserve(items_.size());
        for (std::int32_t i : order_) out.push_back(items_[i].text);
        return out;
    }
    std::vector<TData> ToDataArray() const {
        std::vector<TData> out;
        out.reserve(items_.size());
        for (std::int32_t i : order_) out.push_back(items_[i].data);
        return out;
    }

  private:
    struct Entry {
        std::u16string text;
        TData data;
    };
    std::size_t Slot(std::int32_t index, const char* source) const {
        if (index < 1 || index > Count()) throw VBError(9, source, "Subscript out of range");
        return static_cast<std::size_t>(order_[index - 1]);
    }

    std::vector<Entry> items_;
    std::vector<std::int32_t> order_;
    int sortMode_ = -1;  // -1 unsorted (or sorted by data)
};

}  // namespace codrovan
