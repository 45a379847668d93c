/*
 * Turns text and colours into forms that can stand in HTML. Markup characters become entities, and
 * characters outside a chosen set become decimal references. The steps that add references must
 * run after the escaping, because they put in ampersands of their own.
 */
#include "devices/formats/HTMLRoutines.h"

#include "platform/CodePage.h"
#include "vbruntime/Colors.h"

namespace codrovan::HTMLRoutines {
namespace {

// Copies into a new string in one pass and goes on behind each hit, so the inserted text is not
// searched again, even when it holds the character replaced. A text without a hit is left
// untouched.
void ReplaceAll(std::u16string& text, char16_t what, std::u16string_view with) {
    size_t at = text.find(what);
    if (at == std::u16string::npos) return;
    std::u16string out;
    out.reserve(text.size() + with.size() * 4);
    size_t from = 0;
    for (; at != std::u16string::npos; at = text.find(what, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + 1;
    }
    out.append(text, from, std::u16string::npos);
    text = std::move(out);
}

bool Kept(char16_t c) {
    return c == 9 || c == 10 || c == 13 || (c >= 32 && c <= 126);
}

}  // namespace

void EscapeHTML(std::u16string& Text) {
    // The ampersand must go first: done after "<", it would turn the new "&lt;" into "&amp;lt;".
    ReplaceAll(Text, u'&', u"&amp;");
    ReplaceAll(Text, u'<', u"&lt;");
    ReplaceAll(Text, u'>', u"&gt;");
    ReplaceAll(Text, u'"', u"&quot;");
    ReplaceAll(Text, u'\u00A0', u"&#160;");
}

std::u16string HTMLText(std::u16string_view Text) {
    std::u16string copy(Text);
    EscapeHTML(copy);
    return copy;
}

// Leaves markup characters alone; a caller that needs them escaped must do so before this call.
std::u16string EncodeNonANSI(std::u16string_view Text) {
    if (CodePage::CanEncode(Text, CodePage::kAnsi)) return std::u16string(Text);
    std::u16string out;
    out.reserve(Text.size() + 16);
    for (size_t i = 0; i < Text.size(); ++i) {
        // A high surrogate followed by a low one is taken as one character; a surrogate without
        // its partner counts as a single unit.
        const size_t units = i + 1 < Text.size() && Text[i] >= 0xD800 && Text[i] <= 0xDBFF &&
                                     Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF
                                 ? 2
                                 : 1;
        const std::u16string_view character = Text.substr(i, units);
        if (CodePage::CanEncode(character, CodePage::kAnsi)) {
            out += character;
        } else {
            // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as "&#128512;".
            const uint32_t code = units == 2
                                      ? 0x10000 + ((character[0] - 0xD800u) << 10) + (character[1] - 0xDC00u)
                                      : character[0];
            const std::string digits = std::to_string(code);
            out += u"&#";
            out.append(digits.begin(), digits.end());
            out += u';';
        }
        // Steps over the second half of a pair; the loop itself adds the other one.
        i += units - 1;
    }
    return out;
}

void EncodeNonASCII(std::u16string& Text) {
    // Finds the first character to encode, so that plain text returns without a copy and the clean
    // start is taken over whole.
    size_t i = 0;
    while (i < Text.size() && Kept(Text[i])) ++i;
    if (i == Text.size()) return;
    std::u16string out(Text, 0, i);
    out.reserve(Text.size() + 16);
    for (; i < Text.size(); ++i) {
        const char16_t c = Text[i];
        if (Kept(c)) {
            out += c;
            continue;
        }
        out += u"&#";
        const std::string digits = std::to_string(static_cast<unsigned>(c));
        out.append(digits.begin(), digits.end());
        out += u';';
    }
    Text = std::move(out);
}

void EncodeHTML(std::u16string& Text) {
    // Escaping second would damage the references: "&#233;" would become "&amp;#233;".
    EscapeHTML(Text);
    EncodeNonASCII(Text);
}

std::u16string HexByte(uint8_t Value) {
    static constexpr char16_t kHex[] = u"0123456789ABCDEF";
    return {kHex[Value >> 4], kHex[Value & 15]};
}

std::u16string ColorToHTML(int32_t Color) {
    int red = 0, green = 0, blue = 0;
    Colors::SplitRGB(Color, red, green, blue);
    std::u16string hex = HexByte(static_cast<uint8_t>(red)) + HexByte(static_cast<uint8_t>(green)) +
                         HexByte(static_cast<uint8_t>(blue));
    // CSS reads #F60 as #FF6600, so the short form needs equal digits in all three pairs; FF6601
    // keeps its six.
    if (hex[0] == hex[1] && hex[2] == hex[3] && hex[4] == hex[5]) hex = {hex[0], hex[2], hex[4]};
    return u"#" + hex;
}

}  // namespace codrovan::HTMLRoutines
