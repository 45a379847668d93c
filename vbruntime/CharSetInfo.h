#pragma once
// The character sets of fonts (the numbers Windows fonts carry: 0 Western, 2 Symbol, 204
// Cyrillic ...): their English names and the sets a font's signature names.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan::CharSetInfo {

// The English name of a character set ("Western", "Symbol", "Cyrillic" ...); "Other (n)" for a
// number that names none.
std::u16string CharsetName(int32_t charset);

// The character set of the system's ANSI code page (1252 Western 0, 1251 Cyrillic 204, 932
// Japanese 128 ...); 1 (the default set) for a code page that has none.
int32_t GetSystemCharset();

// The character sets that the first code-page range of a font's OS/2 table names: for each of
// its lowest 30 bits that stands for a character set, in bit order, appends the set and its name;
// returns how many. The second range names only OEM code pages, which are no font character sets.
int32_t CharsetsFromFontSignature(uint32_t range1, uint32_t range2, std::vector<int32_t>& charsets,
                                  std::vector<std::u16string>& names);

}  // namespace codrovan::CharSetInfo
