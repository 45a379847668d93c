/*
 * Rounds up and clamps before the cast, because converting an out-of-range double is undefined:
 * -2.9 gives -2, 1e10 gives 2147483647.
 */
#include "vbruntime/Math.h"

#include <cmath>
#include <limits>

namespace codrovan::Math {

int32_t Ceiling(double value) {
    // NaN would fail both range comparisons and reach the cast.
    if (std::isnan(value)) return 0;
    const double up = std::ceil(value);
    if (up >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (up <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(up);
}

}  // namespace codrovan::Math
