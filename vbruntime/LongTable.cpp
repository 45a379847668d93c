#include "vbruntime/LongTable.h"

#include <cstddef>
#include <utility>

namespace codrovan::LongTable {
namespace {

void QuickSort(std::vector<double>& v, std::vector<double>& index, std::ptrdiff_t low, std::ptrdiff_t high) {
    while (low < high) {
        const std::ptrdiff_t mid = low + (high - low) / 2;
        auto swap = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
            std::swap(v[static_cast<size_t>(a)], v[static_cast<size_t>(b)]);
            std::swap(index[static_cast<size_t>(a)], index[static_cast<size_t>(b)]);
        };
        auto at = [&](std::ptrdiff_t i) { return v[static_cast<size_t>(i)]; };
        // The median of the first, middle and last value as pivot, so that sorted input is no worst case.
        if (at(mid) < at(low)) swap(mid, low);
        if (at(high) < at(low)) swap(high, low);
        if (at(high) < at(mid)) swap(high, mid);
        const double pivot = at(mid);
        std::ptrdiff_t i = low, j = high;
        while (i <= j) {
            while (at(i) < pivot) ++i;
            while (pivot < at(j)) --j;
            if (i <= j) {
                swap(i, j);
                ++i;
                --j;
            }
        }
        // Recurse into the smaller part and loop over the larger one: the depth stays logarithmic.
        if (j - low < high - i) {
            QuickSort(v, index, low, j);
            low = i;
        } else {
            QuickSort(v, index, i, high);
            high = j;
        }
    }
}

}  // namespace

void GetSortOrder(std::vector<double>& values) {
    std::vector<double> index(values.size());
    for (size_t i = 0; i < index.size(); ++i) index[i] = static_cast<double>(i);
    if (!values.empty()) QuickSort(values, index, 0, static_cast<std::ptrdiff_t>(values.size()) - 1);
    values = std::move(index);
}

}  // namespace codrovan::LongTable
