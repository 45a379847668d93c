#pragma once
// Which code pages the program can read, and which ones a font's signature names.
#include <cstdint>
#include <string>
#include <vector>

namespace codrovan::CodepageLib {

// True when text of the code page can be converted. 0 (the system's page) and negative numbers
// are no code pages.
bool IsValidCodepage(int codePage);
// The display name of a code page: its number, a blank and its name ("1252 (ANSI - Latin I)");
// "UNKNOWN" for a code page the program has no name for.
std::u16string CodepageName(int codePage);

// The code pages that the two code-page ranges of a font's OS/2 table name, in bit order (bits 0
// to 31 of the first range, then of the second); appends them and returns how many.
int32_t CodePagesFromFontSignature(uint32_t range1, uint32_t range2, std::vector<int32_t>& codePages);

}  // namespace codrovan::CodepageLib
