/*
 * Sorts a list of the owner's indexes rather than the items, then answers lookups by binary search
 * over that list. Sort must run before a lookup, and again after the owner's items change, because
 * the order is not updated by itself. The target comparison must agree with the sorting one, or
 * the halving misses matches.
 */
#include "vbruntime/SortedFinder.h"

#include <utility>

#include "vbruntime/Sorter.h"

namespace codrovan {

void SortedFinder::Sort(std::int32_t minIndex, std::int32_t maxIndex) {
    order_.clear();
    if (maxIndex < minIndex) return;
    // Subtracting as size_t avoids signed overflow: -1 to 3 still gives 5.
    order_.reserve(static_cast<size_t>(maxIndex) - static_cast<size_t>(minIndex) + 1);
    for (std::int32_t i = minIndex; i <= maxIndex; ++i) order_.push_back(i);
    // The sorter works with 0-based positions; these callbacks translate them to the owner's
    // indexes.
    Sorter sorter([this](std::int32_t a, std::int32_t b) { return compare_(order_[a], order_[b]); },
                  [this](std::int32_t a, std::int32_t b) { std::swap(order_[a], order_[b]); });
    sorter.QuickSort(0, Count() - 1);
}

std::int32_t SortedFinder::GetIndex(std::int32_t sortedPos) const {
    if (sortedPos < 1 || sortedPos > Count()) return 0;
    return order_[sortedPos - 1];
}

// With keys 3, 5, 5, 8 and target 5 the bounds are 1 and 3, giving positions 2 to 3. Without a
// match, first and last stay untouched.
bool SortedFinder::FindRange(const TargetCompare& compareToTarget, std::int32_t& first,
                             std::int32_t& last) const {
    // Lower bound: first position not before the target; upper bound: first position after it.
    std::int32_t lo = 0, hi = Count();
    while (lo < hi) {
        std::int32_t mid = lo + (hi - lo) / 2;
        if (compareToTarget(order_[mid]) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::int32_t begin = lo;
    hi = Count();
    while (lo < hi) {
        std::int32_t mid = lo + (hi - lo) / 2;
        if (compareToTarget(order_[mid]) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == begin) return false;
    first = begin + 1;
    last = lo;
    return true;
}

std::vector<std::int32_t> SortedFinder::FindAll(const TargetCompare& compareToTarget) const {
    std::vector<std::int32_t> found;
    std::int32_t first = 0, last = 0;
    if (FindRange(compareToTarget, first, last))
        for (std::int32_t p = first; p <= last; ++p) found.push_back(order_[p - 1]);
    return found;
}

}  // namespace codrovan
