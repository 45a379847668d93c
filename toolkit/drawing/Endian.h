#pragma once
// Byte order of the numbers in PNG chunks (big-endian) for a writer that puts values on disk
// little-endian.
#include <cstdint>

namespace codrovan::Endian {

// The four bytes in reverse order.
constexpr int32_t SwapLong(int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    return static_cast<int32_t>((v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24));
}

// The two bytes exchanged; above 32767 the result is negative, as a VB Integer holds it.
constexpr int16_t SwapInteger(int16_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    return static_cast<int16_t>(static_cast<uint16_t>((v >> 8) | (v << 8)));
}

}  // namespace codrovan::Endian
