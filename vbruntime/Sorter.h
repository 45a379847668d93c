#pragma once
// Quicksort over items its owner holds: the sorter never touches the items, it asks the owner to
// compare two positions and to swap two positions. Recursive, with a median-of-three pivot; the
// order of equal items is not kept. Safe against an owner whose comparisons contradict each other
// (the result is then some order, never an access outside the range).
#include <cstdint>
#include <functional>

namespace codrovan {

class Sorter {
  public:
    // Below 0 when the item at index1 belongs before the item at index2, 0 when equal, above 0
    // when after.
    using CompareEvent = std::function<int(std::int32_t index1, std::int32_t index2)>;
    // The owner exchanges the items at the two positions.
    using SwapEvent = std::function<void(std::int32_t index1, std::int32_t index2)>;

    Sorter(CompareEvent compare, SwapEvent swap) : compare_(std::move(compare)), swap_(std::move(swap)) {}

    // Sorts positions leftPos to rightPos into ascending order; fewer than two positions are left
    // alone.
    void QuickSort(std::int32_t leftPos, std::int32_t rightPos);

  private:
    CompareEvent compare_;
    SwapEvent swap_;
};

}  // namespace codrovan
