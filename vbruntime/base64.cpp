/*
 * Turns each three bytes into four letters of six bits each and pads the last group with "=".
 */
#include "vbruntime/base64.h"

#include <cstdint>

namespace codrovan::base64 {

std::string EncodeBytes(std::string_view Bytes) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((Bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= Bytes.size(); i += 3) {
        // The casts keep bytes from 0x80 up from being sign-extended into the other bits.
        const uint32_t v = static_cast<uint8_t>(Bytes[i]) << 16 | static_cast<uint8_t>(Bytes[i + 1]) << 8 |
                           static_cast<uint8_t>(Bytes[i + 2]);
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const size_t rest = Bytes.size() - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" (0x4D) gives the values 19 and 16, so "TQ==".
        uint32_t v = static_cast<uint8_t>(Bytes[i]) << 16;
        if (rest == 2) v |= static_cast<uint8_t>(Bytes[i + 1]) << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += rest == 2 ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

}  // namespace codrovan::base64
