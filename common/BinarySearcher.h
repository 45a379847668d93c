#pragma once
// Binary search over positions 1 to MaxIndex of items its owner holds: the owner answers each
// probe.
#include <cstdint>
#include <functional>

namespace codrovan {

class BinarySearcher {
  public:
    // The owner's answer for a probed index: -1 the sought item lies above, 1 below, 0 found.
    using CompareEvent = std::function<int(std::int32_t index)>;

    explicit BinarySearcher(CompareEvent compare) : compare_(std::move(compare)) {}

    // Probes from the largest power of two not above maxIndex, halving the step; returns the
    // index answered 0, or 0 when the step runs out.
    std::int32_t BinarySearch(std::int32_t maxIndex) const;

  private:
    CompareEvent compare_;
};

}  // namespace codrovan
