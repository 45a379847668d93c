#include "common/DateRFC1123.h"

#include <cmath>

namespace codrovan::DateRFC1123 {

double TimeOnly(double serial) {
    return serial - std::trunc(serial);
}

std::optional<double> TimeOnly(std::optional<double> serial) {
    if (!serial) return std::nullopt;
    return TimeOnly(*serial);
}

}  // namespace codrovan::DateRFC1123
