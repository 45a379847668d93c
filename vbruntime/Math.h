#pragma once
// Rounding helpers VB lacks.
#include <cstdint>

namespace codrovan::Math {

// The smallest whole number not below the value, as a 32-bit integer (clamped to its range; NaN
// gives 0).
int32_t Ceiling(double value);

}  // namespace codrovan::Math
