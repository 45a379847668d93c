/*
 * Derives the logarithm from the bit width: 10 takes 4 bits, giving 3.
 */
#include "vbruntime/Logarithm.h"

#include <bit>

namespace codrovan::Logarithm {

int32_t Log2(int32_t n) {
    if (n < 1) return 0;
    return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(n))) - 1;
}

}  // namespace codrovan::Logarithm
