/*
 * Tests for hexadecimal digits and writes the low bits of a number as hexadecimal text of fixed
 * width.
 */
#include "vbruntime/HexLib.h"

namespace codrovan::HexLib {

bool IsHex(std::u16string_view text) {
    if (text.empty()) return false;
    for (char16_t c : text) {
        bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex) return false;
    }
    return true;
}

}  // namespace codrovan::HexLib

namespace codrovan::HexLib {

std::u16string Hex8(int64_t value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    // Bits above the low 32 are dropped, so 0x100000001 gives "00000001".
    auto bits = static_cast<uint32_t>(static_cast<uint64_t>(value) & 0xFFFFFFFFu);
    std::u16string out(8, u'0');
    // Fills from the right, four bits per digit.
    for (int i = 7; i >= 0; --i, bits >>= 4) out[static_cast<size_t>(i)] = kDigits[bits & 0xF];
    return out;
}

std::u16string Hex4(int64_t value) {
    // After the mask the first four digits are zeros, and substr drops them.
    return Hex8(value & 0xFFFF).substr(4);
}

}  // namespace codrovan::HexLib
