#pragma once
// Text to and from bytes in a code page.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::WideChar {

// The UTF-8 bytes of the text, without byte-order mark (an empty text gives no bytes).
std::vector<uint8_t> StringToUTF8(std::u16string_view text);
// The UTF-8 bytes of the longest leading part of the text that fits in `limit` bytes: the text is
// cut between characters, never inside one (a surrogate pair is one character of 4 bytes).
std::vector<uint8_t> StringToUTF8Limited(std::u16string_view text, size_t limit);
// The bytes of the text in a code page, without byte-order mark (0 = the system ANSI code page;
// a code page this system cannot convert acts as 0). Characters the page lacks become "?".
std::vector<uint8_t> StringToBytes(int codePage, std::u16string_view text);
// The text the bytes stand for in a code page; bytes the page leaves undefined keep their value.
std::u16string BytesToString(int codePage, std::span<const uint8_t> bytes);
// The bytes of the text in a code page held one per character of a string (a "byte string", as
// the round-trip test of a code page takes it): each character is one byte value 0 to 255.
std::u16string StringToByteString(int codePage, std::u16string_view text);
// The text a byte string stands for in a code page; characters above 255 are no bytes and are
// taken by their low byte.
std::u16string ByteStringToString(int codePage, std::u16string_view byteString);

}  // namespace codrovan::WideChar
