#include "vbruntime/Ascii7.h"

#include <algorithm>

namespace codrovan::Ascii7 {

std::optional<char16_t> BaseLetter(char16_t c) {
    const BaseLetterEntry* end = kBaseLetters + kBaseLetterCount;
    const BaseLetterEntry* it = std::lower_bound(
        kBaseLetters, end, c,
        [](const BaseLetterEntry& entry, char16_t value) { return entry.codePoint < value; });
    if (it == end || it->codePoint != c) return std::nullopt;
    return static_cast<char16_t>(it->base);
}

std::u16string ToAscii7(std::u16string_view Text) {
    std::u16string out;
    out.reserve(Text.size());
    for (const char16_t c : Text) {
        if (c < 0x80) {
            out += c;
        } else if (c < 0xA0) {
            // One control code grows to six characters, so the result can exceed the reserved
            // size.
            out += u"[CTRL]";
        } else if (const std::optional<char16_t> base = BaseLetter(c)) {
            out += *base;
        } else {
            out += u'?';
        }
    }
    return out;
}

}  // namespace codrovan::Ascii7
