#pragma once
// Windows code pages of IANA character set names (as XML declarations and HTML meta tags give).
#include <string_view>

namespace codrovan::IANACharset {

// The code page of a character set name, compared without regard to case and surrounding
// blanks ("utf-8" 65001, "windows-1252" 1252, "iso-8859-1" 28591, "437" 437, ...); 0 for a name
// it does not know.
int CodePage(std::u16string_view name);

}  // namespace codrovan::IANACharset
