#pragma once
// Whether a text can be written in the system's ANSI code page without loss.
#include <string_view>

namespace codrovan::TextCodepageInfo {

// True when the text comes back unchanged after conversion to the ANSI code page and back.
bool FitsANSI(std::u16string_view text);

}  // namespace codrovan::TextCodepageInfo
