#include "common/BinarySearcher.h"

namespace codrovan {

std::int32_t BinarySearcher::BinarySearch(std::int32_t maxIndex) const {
    if (maxIndex < 1) return 0;
    std::int32_t step = 1;
    while (step <= maxIndex / 2) step *= 2;
    std::int32_t index = step;
    for (;;) {
        // An index beyond the end counts as lying above the sought item.
        const int result = index <= maxIndex ? compare_(index) : 1;
        if (result == 0) return index;
        step /= 2;
        if (step == 0) return 0;
        index += result < 0 ? step : -step;
    }
}

}  // namespace codrovan
