#pragma once
// Control characters that the other report devices draw as line-drawing and symbol glyphs, turned
// into the Unicode characters of those glyphs for output that shows characters by code.
#include <string>

namespace codrovan::SymbolConversion {

// Replaces, in place, the codes 1 to 8, 11, 12 and 14 to 27; tab, line feed and carriage return
// stay.
void ConvertControlChars(std::u16string& text);

}  // namespace codrovan::SymbolConversion
