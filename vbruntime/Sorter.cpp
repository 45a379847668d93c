#include "vbruntime/Sorter.h"

namespace codrovan {

void Sorter::QuickSort(std::int32_t leftPos, std::int32_t rightPos) {
    std::int32_t l = leftPos, r = rightPos;
    while (r > l) {
        if (r - l == 1) {
            if (compare_(l, r) > 0) swap_(l, r);
            return;
        }
        // Median of three: order the first, middle and last items; the middle one is the pivot.
        const std::int32_t m = l + (r - l) / 2;
        if (compare_(m, l) < 0) swap_(m, l);
        if (compare_(r, l) < 0) swap_(r, l);
        if (compare_(r, m) < 0) swap_(r, m);
        if (r - l == 2) return;
        const std::int32_t pivot = r - 1;
        if (m != pivot) swap_(m, pivot);
        std::int32_t i = l, j = pivot;
        for (;;) {
            while (++i < pivot && compare_(i, pivot) < 0) {
            }
            while (--j > l && compare_(j, pivot) > 0) {
            }
            if (i >= j) break;
            swap_(i, j);
        }
        if (i != pivot) swap_(i, pivot);
        // Recurse into the smaller part, loop over the larger: the stack stays logarithmic.
        if (i - l < r - i) {
            QuickSort(l, i - 1);
            l = i + 1;
        } else {
            QuickSort(i + 1, r);
            r = i - 1;
        }
    }
}

}  // namespace codrovan
