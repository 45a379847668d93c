#pragma once
// The smaller and the larger of two values.

namespace codrovan::minmaxlib {

// The smaller of two values; the first when they are equal.
template <class T>
constexpr const T& Min(const T& a, const T& b) {
    return b < a ? b : a;
}

// The larger of two values: a when a is greater than b, otherwise b.
template <class T>
constexpr const T& Max(const T& a, const T& b) {
    return b < a ? a : b;
}

}  // namespace codrovan::minmaxlib
