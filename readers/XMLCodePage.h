#pragma once
// The two code pages that XML files may be written in beyond those the shared code-page layer
// converts: EBCDIC (IBM037) and UTF-7. Reading a file in any code page goes through here; every
// other page is passed on to the shared file reader.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::XMLCodePage {

// The text of a file decoded by its byte-order mark, else in defaultCodePage (0 = system ANSI).
std::u16string ReadTextFile(std::u16string_view filename, int64_t maxBytes, int defaultCodePage);
// The code page of a character set name of an XML declaration; 0 when unknown.
int CharsetCodePage(std::u16string_view name);

}  // namespace codrovan::XMLCodePage
