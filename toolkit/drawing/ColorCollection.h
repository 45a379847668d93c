#pragma once
// An ordered, 1-based collection of colour values whose items may carry a key (the decimal text of
// the value), as the drawing surface's colour bookkeeping and the colour-table readers hand them
// out. Lookups by value and by key go through hashes: a drawing of many shapes adds its colours in
// constant time each.
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace codrovan {

class ColorCollection {
  public:
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    // Item 1 to Count; 0 beyond.
    int32_t Item(int32_t index) const;
    const std::vector<int32_t>& Items() const { return items_; }
    bool ContainsValue(int32_t value) const { return values_.count(value) != 0; }
    bool ContainsKey(const std::u16string& key) const { return keys_.count(key) != 0; }
    // Adds without a key.
    void Add(int32_t value);
    // Adds with the key; false (nothing added) when the key is there already.
    bool Add(int32_t value, const std::u16string& key);
    void Clear();

  private:
    std::vector<int32_t> items_;
    std::unordered_multiset<int32_t> values_;
    std::unordered_set<std::u16string> keys_;
};

// The decimal text of a colour value, the key the collections use.
std::u16string ColorKey(int32_t value);

}  // namespace codrovan
