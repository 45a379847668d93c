#include "common/VBCodeManipulator.h"

namespace codrovan::VBCodeManipulator {

void NormalizeText(std::u16string& text, bool replaceSpaces, bool replaceNoBreakSpace) {
    std::u16string out;
    out.reserve(text.size() + text.size() / 16);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        char16_t c = text[i];
        switch (c) {
            case u'\r':
                out.append(u"\r\n");
                if (i + 1 < n && text[i + 1] == u'\n') ++i;
                continue;
            case u'\n':
            case u'\u2028':
            case u'\u2029':
                out.append(u"\r\n");
                continue;
            case u'\t':
                out.append(u"    ");
                continue;
            default:
                break;
        }
        if (replaceSpaces) {
            if (c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000 ||
                (c == 0x00A0 && replaceNoBreakSpace))
                c = u' ';
        }
        out.push_back(c);
    }
    text = std::move(out);
}

}  // namespace codrovan::VBCodeManipulator
