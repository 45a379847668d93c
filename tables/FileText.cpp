#include "tables/FileText.h"

#include <utility>

namespace codrovan {
namespace {

// The byte of a unit outside 0 to 0x7F and 0xA0 to 0xFF, or -1 when the code page has none.
int HighByte(char16_t unit) {
    for (int k = 0; k < 32; ++k)
        if (file_text::kHighUnits[k] == unit) return 0x80 + k;
    return -1;
}

}  // namespace

FileText::FileText(std::u16string text) {
    std::string narrow(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
            narrow[i] = static_cast<char>(unit);
            continue;
        }
        const int byte = HighByte(unit);
        if (byte < 0) {
            // A unit the code page lacks: the text stays wide.
            wide_ = std::move(text);
            return;
        }
        narrow[i] = static_cast<char>(byte);
    }
    narrow_ = std::move(narrow);
    compact_ = true;
    // The reader that loaded the text reads it next: the wide form it came in stays until Release.
    if (!narrow_.empty()) wide_ = std::move(text);
}

void FileText::Widen() const {
    std::u16string wide(narrow_.size(), u'\0');
    const auto* bytes = reinterpret_cast<const unsigned char*>(narrow_.data());
    for (size_t i = 0; i < narrow_.size(); ++i) wide[i] = file_text::kUnits[bytes[i]];
    wide_ = std::move(wide);
}

}  // namespace codrovan
