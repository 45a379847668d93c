#pragma once
// A set of 32-bit whole numbers numbered (from 1) in the order they were first stored.
#include <cstdint>
#include <vector>

namespace codrovan {

class SetOfLong {
  public:
    // Adds the value when new; returns its number (an existing value keeps its number). The value
    // stored last comes again most often (the same reader of a variable, line after line): it
    // needs neither a search nor a call.
    std::int32_t Store(std::int32_t value) {
        if (!values_.empty() && values_.back() == value) return Count();
        return StoreOther(value);
    }
    // Stores every value of another set.
    void StoreSet(const SetOfLong& other);
    std::int32_t Count() const { return static_cast<std::int32_t>(values_.size()); }
    // The value stored as number index (1-based, insertion order); 0 outside the range.
    std::int32_t GetData(std::int32_t index) const;
    // The number of a value, 0 when absent.
    std::int32_t Find(std::int32_t value) const;
    bool Contains(std::int32_t value) const { return Find(value) != 0; }
    SetOfLong Copy() const { return *this; }
    // A new set with the values of both (this set's first).
    SetOfLong Union(const SetOfLong& other) const;
    // A new set with the values of this set that the other holds too, in this set's order.
    SetOfLong Intersection(const SetOfLong& other) const;
    // True when the two sets have no common value.
    bool IsDisjoint(const SetOfLong& other) const;
    // All values in ascending order (element 0 holds the smallest).
    std::vector<std::int32_t> GetSortedList() const;
    // All values in insertion order.
    const std::vector<std::int32_t>& Values() const { return values_; }

  private:
    // Most sets hold a few values, searched in values_ itself; a larger set keeps an index.
    static constexpr std::size_t kSearchedUpTo = 16;
    static constexpr std::size_t kFirstBlock = 6;
    // Store of a value other than the last one stored.
    std::int32_t StoreOther(std::int32_t value);
    // The slot of the value in slots_, or the empty slot where it belongs.
    std::size_t SlotOf(std::int32_t value) const;
    void Reindex();
    std::vector<std::int32_t> values_;
    // Open addressing: each slot holds a value's number, 0 when empty; at most half are taken.
    std::vector<std::int32_t> slots_;
};

}  // namespace codrovan
