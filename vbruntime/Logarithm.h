#pragma once
#include <cstdint>

namespace codrovan::Logarithm {

// Integer base-2 logarithm of a positive number: exact for powers of two, otherwise rounded
// down; 0 for numbers below 1.
int32_t Log2(int32_t n);

}  // namespace codrovan::Logarithm
