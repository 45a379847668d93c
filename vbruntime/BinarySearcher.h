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

    // The same search with the owner's answer called directly: a search that runs for every
    // reference of an analysis spares the indirect call per probe.
    template <class Compare>
    static std::int32_t Search(std::int32_t maxIndex, Compare&& compare) {
        if (maxIndex < 1) return 0;
        std::int32_t step = 1;
        while (step <= maxIndex / 2) step *= 2;
        std::int32_t index = step;
        for (;;) {
            // An index beyond the end counts as lying above the sought item.
            const int result = index <= maxIndex ? compare(index) : 1;
            if (result == 0) return index;
            step /= 2;
            if (step == 0) return 0;
            index += result < 0 ? step : -step;
        }
    }

  private:
    CompareEvent compare_;
};

}  // namespace codrovan
