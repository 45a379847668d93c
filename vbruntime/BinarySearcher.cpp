/*
 * Runs the shared template search with the stored callback as comparer.
 */
#include "vbruntime/BinarySearcher.h"

namespace codrovan {

std::int32_t BinarySearcher::BinarySearch(std::int32_t maxIndex) const {
    return Search(maxIndex, compare_);
}

}  // namespace codrovan
