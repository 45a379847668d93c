#include "devices/paper/typesetting/SymbolConversion.h"

namespace codrovan::SymbolConversion {

void ConvertControlChars(std::u16string& text) {
    static const char16_t kReplacement[32] = {0,      0x250C, 0x2510, 0x2514, 0x2518, 0x2502, 0x2500, 0x2022,
                                              0x25D8, 0,      0,      0x2642, 0x2640, 0,      0x266B, 0x263C,
                                              0x253C, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x2534, 0x252C, 0x2524,
                                              0x2191, 0x251C, 0x2192, 0x2190, 0,      0,      0,      0};
    // One pass: no replacement is itself a code of the table, so the order of the table's codes
    // gives the same result.
    for (char16_t& c : text) {
        if (c < 32 && kReplacement[c] != 0) c = kReplacement[c];
    }
}

}  // namespace codrovan::SymbolConversion
