/*
 * Turns UTF-16 text into ANSI bytes first and escapes those one by one, so the result depends on
 * the system code page.
 */
#include "vbruntime/URLEncoder.h"

#include "platform/CodePage.h"

namespace codrovan::URLEncoder {

std::u16string URLEncode(std::u16string_view Text) {
    static constexpr std::u16string_view kKept = u"$&()-./:=?_{}~";
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    const std::string bytes = CodePage::Encode(Text, CodePage::kAnsi);
    std::u16string out;
    out.reserve(bytes.size());
    for (const char byte : bytes) {
        // Without the unsigned cast a byte from 0x80 on could be negative and index outside kHex;
        // 0xE9 gives %E9.
        const auto b = static_cast<unsigned char>(byte);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
            kKept.find(static_cast<char16_t>(b)) != std::u16string_view::npos) {
            out += static_cast<char16_t>(b);
        } else if (b == ' ') {
            out += u'+';
        } else {
            out += u'%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

}  // namespace codrovan::URLEncoder
