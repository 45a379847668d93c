#pragma once
// A sorted index over items its owner holds: the items stay where they are; the finder keeps the
// owner's indexes in sorted order and finds every item equal to a target.
#include <cstdint>
#include <functional>
#include <vector>

namespace codrovan {

class SortedFinder {
  public:
    // Below 0 when the item at index1 sorts before the item at index2, 0 equal, above 0 after.
    using CompareEvent = std::function<int(std::int32_t index1, std::int32_t index2)>;
    // Below 0 when the item at index sorts before the target, 0 equal, above 0 after.
    using TargetCompare = std::function<int(std::int32_t index)>;

    explicit SortedFinder(CompareEvent compare) : compare_(std::move(compare)) {}

    // Builds the sorted order of the indexes minIndex to maxIndex (quicksort through the owner's
    // comparisons); nothing when maxIndex is below minIndex.
    void Sort(std::int32_t minIndex, std::int32_t maxIndex);
    std::int32_t Count() const { return static_cast<std::int32_t>(order_.size()); }
    // The owner's index of the item at a 1-based sorted position; 0 outside the range.
    std::int32_t GetIndex(std::int32_t sortedPos) const;
    // The 1-based sorted positions first..last of the items equal to a target; false when none.
    bool FindRange(const TargetCompare& compareToTarget, std::int32_t& first, std::int32_t& last) const;
    // The owner's indexes of every item equal to a target, in sorted order.
    std::vector<std::int32_t> FindAll(const TargetCompare& compareToTarget) const;

  private:
    CompareEvent compare_;
    std::vector<std::int32_t> order_;
};

}  // namespace codrovan
