#pragma once
// Hexadecimal text.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::HexLib {

// True when the text is not empty and every character is 0-9, a-f or A-F.
bool IsHex(std::u16string_view text);

// Exactly eight hexadecimal digits, capital letters and leading zeros; a negative value in two's
// complement (-1 is "FFFFFFFF").
std::u16string Hex8(int64_t value);
// Exactly four such digits of the low 16 bits.
std::u16string Hex4(int64_t value);

}  // namespace codrovan::HexLib
