#pragma once
// Text made 7-bit for places that take nothing else (the generator name of an RTF file, the
// comment of a GIF picture): accented Latin letters become their base letters, the C1 control
// codes become "[CTRL]", and any other character beyond ASCII becomes "?".
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan::Ascii7 {

std::u16string ToAscii7(std::u16string_view Text);

// The ASCII base letter of a Latin letter with diacritics ("é" → "e", "Ł" → "L"); nothing for
// any other character.
std::optional<char16_t> BaseLetter(char16_t c);

// The built-in table behind BaseLetter, sorted by code point (vbruntime/data/base-letters.py).
struct BaseLetterEntry {
    char16_t codePoint;
    char base;
};
extern const BaseLetterEntry kBaseLetters[];
extern const size_t kBaseLetterCount;

}  // namespace codrovan::Ascii7
