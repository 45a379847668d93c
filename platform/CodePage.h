#pragma once
// Conversion between bytes in a Windows code page and the program's UTF-16 text.
//
// Single-byte code pages (1250-1258, 874, 437, 850, 866, ISO 8859, KOI8, EBCDIC 37, ...) go
// through a 256-entry table built once per code page, so decoding a source file is one table
// lookup per byte. Multi-byte pages (932, 936, 949, 950, UTF-7, ...) go through iconv. UTF-8,
// UTF-16 and UTF-32 are converted here without iconv.
//
// A byte that the code page leaves undefined (CP1252 0x81 0x8D 0x8F 0x90 0x9D, CP1251 0x98, an
// invalid UTF-8 sequence, ...) becomes the code point of the same value, as Windows does for the
// ANSI pages; no byte is ever dropped. A character that a code page cannot encode becomes "?".
#include <string>
#include <string_view>

namespace codrovan::CodePage {

inline constexpr int kAnsi = 0;     // the system ANSI code page
inline constexpr int kEbcdic = 37;  // IBM037, EBCDIC of the United States and Canada
inline constexpr int kAscii = 20127;
inline constexpr int kLatin1 = 28591;
inline constexpr int kUtf16LE = 1200;
inline constexpr int kUtf16BE = 1201;
inline constexpr int kUtf32LE = 12000;
inline constexpr int kUtf32BE = 12001;
inline constexpr int kUtf7 = 65000;
inline constexpr int kUtf8 = 65001;

// The "system ANSI code page" of this process (default 1252). Setting a code page this system
// cannot convert, or UTF-16/UTF-32, is ignored.
int SystemAnsiCodePage();
void SetSystemAnsiCodePage(int codePage);

// True when bytes of the code page can be converted (0 counts as the system ANSI page).
bool IsSupported(int codePage);
// True for code pages with one byte per character.
bool IsSingleByte(int codePage);
// True when bytes of the code page decode as Windows-1252 (0 counts as the system ANSI page).
bool IsWindows1252(int codePage);

// Decodes bytes of a code page (0 = system ANSI; an unsupported page decodes as system ANSI).
// A byte-order mark in the bytes is not removed.
std::u16string Decode(std::string_view bytes, int codePage);

// Encodes text in a code page (0 = system ANSI; an unsupported page encodes as system ANSI),
// without byte-order mark. Characters the page cannot hold become "?"; when `lossless` is given
// it is set to whether every character could be encoded.
std::string Encode(std::u16string_view text, int codePage, bool* lossless = nullptr);

// True when every character of the text exists in the code page (0 = system ANSI).
bool CanEncode(std::u16string_view text, int codePage);

}  // namespace codrovan::CodePage
