/*
 * Converts UTF-16 text to bytes and back, through UTF-8 or a numbered code page. The byte-string
 * pair builds on the plain code-page conversions and only widens or narrows each unit.
 */
#include "vbruntime/WideChar.h"

#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace codrovan::WideChar {

std::vector<uint8_t> StringToUTF8(std::u16string_view text) {
    std::string bytes = ToUtf8(text);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::vector<uint8_t> StringToUTF8Limited(std::u16string_view text, size_t limit) {
    size_t end = 0, bytes = 0;
    for (size_t i = 0; i < text.size();) {
        // Reading moves i past the whole character, so end only ever lands between characters.
        // With limit 4, "aé€" counts 1, 3, then 6 bytes and is cut after "é".
        const char32_t c = ReadCodePoint(text, i);
        bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
        if (bytes > limit) break;
        end = i;
    }
    return StringToUTF8(text.substr(0, end));
}

std::vector<uint8_t> StringToBytes(int codePage, std::u16string_view text) {
    std::string bytes = CodePage::Encode(text, codePage);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::u16string BytesToString(int codePage, std::span<const uint8_t> bytes) {
    return CodePage::Decode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                            codePage);
}

std::u16string StringToByteString(int codePage, std::u16string_view text) {
    std::vector<uint8_t> bytes = StringToBytes(codePage, text);
    // The bytes are unsigned, so 0xE9 widens to U+00E9 without sign extension.
    return std::u16string(bytes.begin(), bytes.end());
}

std::u16string ByteStringToString(int codePage, std::u16string_view byteString) {
    std::vector<uint8_t> bytes(byteString.size());
    for (size_t i = 0; i < byteString.size(); ++i) bytes[i] = static_cast<uint8_t>(byteString[i] & 0xFF);
    return BytesToString(codePage, bytes);
}

}  // namespace codrovan::WideChar
