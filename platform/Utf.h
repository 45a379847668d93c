#pragma once
// Conversions between the program's UTF-16 text and the UTF-8 that Linux file names, the
// terminal and most libraries use. Unpaired surrogates and invalid bytes become U+FFFD.
#include <string>
#include <string_view>

namespace codrovan {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
// ASCII-only shorthand for literals in code and tests.
inline std::u16string U16(std::string_view ascii) { return FromUtf8(ascii); }

}  // namespace codrovan
