#pragma once
// The ordered list of views that every view collection is built on: 1-based positions, items
// may repeat. A view is a small value (its table number), so the list holds the views themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/VBError.h"
#include "vbruntime/Sorter.h"

namespace codrovan {

template <class View>
class ViewList {
  public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool Empty() const { return items_.empty(); }

    // The view at the 1-based position; error 9 outside 1 to Count.
    const View& Item(int32_t index) const {
        CheckIndex(index, "Item");
        return items_[static_cast<size_t>(index - 1)];
    }
    // Removes the view at the 1-based position; later items move up. Error 9 outside 1 to Count.
    void Remove(int32_t index) {
        CheckIndex(index, "Remove");
        items_.erase(items_.begin() + (index - 1));
    }

    // The items in order, for range-for loops.
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Some item has that table number.
    bool Contains(int32_t nr) const {
        if (items_.empty()) return false;
        for (const View& view : items_)
            if (view.Nr() == nr) return true;
        return false;
    }
    bool Contains(const View& view) const { return Contains(view.Nr()); }

    // The items' table numbers in order; none at all for an empty collection.
    std::optional<std::vector<int32_t>> ToArray() const {
        if (items_.empty()) return std::nullopt;
        std::vector<int32_t> numbers;
        numbers.reserve(items_.size());
        for (const View& view : items_) numbers.push_back(view.Nr());
        return numbers;
    }

  protected:
    explicit ViewList(const char* className) : className_(className) {}

    void Append(const View& view) { items_.push_back(view); }
    void AppendAll(const ViewList& other) {
        if (&other == this) {
            const std::vector<View> copy = items_;
            items_.insert(items_.end(), copy.begin(), copy.end());
        } else {
            items_.insert(items_.end(), other.items_.begin(), other.items_.end());
        }
    }
    // The items in order with every repeated table number left out (first occurrence kept).
    template <class Collection>
    Collection UniqueOf() const {
        Collection result;
        std::unordered_set<int32_t> seen;
        seen.reserve(items_.size());
        for (const View& view : items_)
            if (seen.insert(view.Nr()).second) result.Add(view);
        return result;
    }
    // Orders the items in place by a text key compared without regard to case, with the
    // program's quicksort.
    template <class KeyOf>
    void SortByText(KeyOf keyOf);
    // Orders the items in place by their keys (one per item, in item order) with the program's
    // quicksort; compare(a, b) is below 0, 0 or above 0 as key a sorts before, with or after b.
    template <class Key, class Compare>
    void SortByKeys(std::vector<Key> keys, Compare compare);

    std::vector<View> items_;

  private:
    void CheckIndex(int32_t index, const char* operation) const {
        if (index < 1 || index > Count())
            throw VBError(9, std::string(className_) + "." + operation, "Subscript out of range");
    }

    const char* className_;
};

// Case-insensitive comparison of two texts with the program's text rules; below 0, 0, above 0.
int CompareViewText(const std::u16string& a, const std::u16string& b);

template <class View>
template <class Key, class Compare>
void ViewList<View>::SortByKeys(std::vector<Key> keys, Compare compare) {
    Sorter sorter([&](int32_t a, int32_t b) { return compare(keys[a - 1], keys[b - 1]); },
                  [&](int32_t a, int32_t b) {
                      std::swap(keys[a - 1], keys[b - 1]);
                      std::swap(items_[a - 1], items_[b - 1]);
                  });
    sorter.QuickSort(1, Count());
}

template <class View>
template <class KeyOf>
void ViewList<View>::SortByText(KeyOf keyOf) {
    std::vector<std::u16string> keys;
    keys.reserve(items_.size());
    for (const View& view : items_) keys.push_back(keyOf(view));
    SortByKeys(std::move(keys), CompareViewText);
}

}  // namespace codrovan
