#include "common/SetOfLong.h"

#include <algorithm>

namespace codrovan {

std::int32_t SetOfLong::Store(std::int32_t value) {
    auto [it, added] = index_.emplace(value, Count() + 1);
    if (added) values_.push_back(value);
    return it->second;
}

void SetOfLong::StoreSet(const SetOfLong& other) {
    if (&other == this) return;
    for (std::int32_t v : other.values_) Store(v);
}

std::int32_t SetOfLong::GetData(std::int32_t index) const {
    if (index < 1 || index > Count()) return 0;
    return values_[static_cast<std::size_t>(index - 1)];
}

std::int32_t SetOfLong::Find(std::int32_t value) const {
    auto it = index_.find(value);
    return it == index_.end() ? 0 : it->second;
}

SetOfLong SetOfLong::Union(const SetOfLong& other) const {
    SetOfLong result = *this;
    result.StoreSet(other);
    return result;
}

SetOfLong SetOfLong::Intersection(const SetOfLong& other) const {
    SetOfLong result;
    for (std::int32_t v : values_)
        if (other.Contains(v)) result.Store(v);
    return result;
}

bool SetOfLong::IsDisjoint(const SetOfLong& other) const {
    // Look the smaller set's values up in the larger one.
    const SetOfLong& small = Count() <= other.Count() ? *this : other;
    const SetOfLong& large = &small == this ? other : *this;
    for (std::int32_t v : small.values_)
        if (large.Contains(v)) return false;
    return true;
}

std::vector<std::int32_t> SetOfLong::GetSortedList() const {
    std::vector<std::int32_t> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

}  // namespace codrovan
