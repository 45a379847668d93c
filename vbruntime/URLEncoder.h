#pragma once
// Percent-encoding of addresses written into HTML links.
#include <string>
#include <string_view>

namespace codrovan::URLEncoder {

// The text as bytes of the system ANSI code page: ASCII letters and digits and the characters
// $ & ( ) - . / : = ? _ { } ~ are kept, a blank becomes "+", every other byte "%" and two
// upper-case hexadecimal digits. (A character the code page lacks is "?" by then.)
std::u16string URLEncode(std::u16string_view Text);

}  // namespace codrovan::URLEncoder
