#include "common/WideChar.h"

#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace codrovan::WideChar {

std::vector<uint8_t> StringToUTF8(std::u16string_view text) {
    std::string bytes = ToUtf8(text);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> StringToBytes(int codePage, std::u16string_view text) {
    std::string bytes = CodePage::Encode(text, codePage);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::u16string BytesToString(int codePage, std::span<const uint8_t> bytes) {
    return CodePage::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            codePage);
}

}  // namespace codrovan::WideChar
