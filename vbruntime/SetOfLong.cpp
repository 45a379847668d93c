/*
 * Keeps the distinct values in a vector, where a value's place plus 1 is its number, and adds a
 * hash table of those numbers once the vector outgrows a plain search. An empty table means the
 * set is still searched linearly, so storing and finding both branch on that. Values are appended
 * and never moved, which keeps the numbers in the table valid as the set grows.
 */
#include "vbruntime/SetOfLong.h"

#include <algorithm>

namespace codrovan {

// Needs a non-empty table whose size is a power of two, since the mask replaces a modulo. The
// probe ends because at least half the slots are empty.
std::size_t SetOfLong::SlotOf(std::int32_t value) const {
    // The multiplier spreads neighbouring values (numbers of records) over the table.
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = (static_cast<std::uint32_t>(value) * 0x9E3779B1u) & mask;
    while (slots_[at] != 0 && values_[static_cast<std::size_t>(slots_[at] - 1)] != value)
        at = (at + 1) & mask;
    return at;
}

void SetOfLong::Reindex() {
    std::size_t size = 64;
    while (size < values_.size() * 2) size *= 2;
    // Numbers are put back into a cleared table; the values are distinct, so each probe stops at
    // an empty slot.
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < values_.size(); ++i)
        slots_[SlotOf(values_[i])] = static_cast<std::int32_t>(i + 1);
}

std::int32_t SetOfLong::StoreOther(std::int32_t value) {
    if (slots_.empty()) {
        for (std::size_t i = 0; i < values_.size(); ++i)
            if (values_[i] == value) return static_cast<std::int32_t>(i + 1);
        // The smallest heap block holds this many values anyway: growing one by one to it would
        // cost a reallocation at the second and third value.
        if (values_.empty()) values_.reserve(kFirstBlock);
        values_.push_back(value);
        // The 17th value builds the first table, with 64 slots.
        if (values_.size() > kSearchedUpTo) Reindex();
        return Count();
    }
    const std::size_t at = SlotOf(value);
    if (slots_[at] != 0) return slots_[at];
    values_.push_back(value);
    // The 33rd value makes 66 > 64, so the table grows to 128. The slot found above belongs to the
    // old size and is not used then.
    if (values_.size() * 2 > slots_.size()) {
        Reindex();
    } else {
        slots_[at] = Count();
    }
    return Count();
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
    if (slots_.empty()) {
        for (std::size_t i = 0; i < values_.size(); ++i)
            if (values_[i] == value) return static_cast<std::int32_t>(i + 1);
        return 0;
    }
    return slots_[SlotOf(value)];
}

SetOfLong SetOfLong::Union(const SetOfLong& other) const {
    SetOfLong result = *this;
    result.StoreSet(other);
    return result;
}

SetOfLong SetOfLong::Intersection(const SetOfLong& other) const {
    SetOfLong result;
    // Numbers are given afresh: {5, 7, 9} with {9, 5} yields 5 as number 1 and 9 as number 2.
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
