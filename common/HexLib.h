#pragma once
// Hexadecimal text.
#include <string_view>

namespace codrovan::HexLib {

// True when the text is not empty and every character is 0-9, a-f or A-F.
bool IsHex(std::u16string_view text);

}  // namespace codrovan::HexLib
