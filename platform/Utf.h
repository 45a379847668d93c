#pragma once
// Conversions between the program's UTF-16 text and the UTF-8 that Linux file names, the
// terminal and most libraries use. Unpaired surrogates and invalid bytes become U+FFFD.
#include <string>
#include <string_view>

namespace codrovan {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);
// Writes a Unicode scalar value (not a surrogate, at most U+10FFFF) as one or two UTF-16 units
// at out; returns how many.
inline int EncodeUtf16(char32_t c, char16_t* out) {
    if (c < 0x10000) {
        out[0] = static_cast<char16_t>(c);
        return 1;
    }
    c -= 0x10000;
    out[0] = static_cast<char16_t>(0xD800 + (c >> 10));
    out[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    return 2;
}
inline void AppendUtf16(std::u16string& out, char32_t c) {
    char16_t units[2];
    out.append(units, static_cast<size_t>(EncodeUtf16(c, units)));
}
// The code point at text[i], a surrogate pair read whole and a lone surrogate as U+FFFD (then
// *lone is set); i moves past it.
inline char32_t ReadCodePoint(std::u16string_view text, size_t& i, bool* lone = nullptr) {
    char32_t c = text[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < text.size() && text[i] >= 0xDC00 && text[i] <= 0xDFFF)
        return 0x10000 + ((c - 0xD800) << 10) + (text[i++] - 0xDC00);
    if (c >= 0xD800 && c <= 0xDFFF) {
        if (lone) *lone = true;
        return 0xFFFD;
    }
    return c;
}
// Whether every byte is ASCII: such bytes read as themselves in UTF-8 and in the code pages, so a
// caller may take them without decoding.
inline bool IsAscii(std::string_view bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
// ASCII-only shorthand for literals in code and tests.
inline std::u16string U16(std::string_view ascii) {
    return FromUtf8(ascii);
}

}  // namespace codrovan
