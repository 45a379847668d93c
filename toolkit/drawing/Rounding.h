#pragma once
// Coordinates to integers: to the nearest, ties to even, as the platform takes logical units; a
// value beyond 32 bits (a hostile metafile's, a huge scale) saturates and NaN gives 0, where a plain
// conversion would be undefined.
#include <cmath>
#include <cstdint>
#include <limits>

namespace codrovan {

inline int32_t SaturateInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

inline int32_t NearestInt(double v) {
    return SaturateInt(std::nearbyint(v));
}

}  // namespace codrovan
