#pragma once
// The text routines every HTML writer shares (the HTML report device, the help index, the
// documentation and the copy of code as HTML): plain text made safe inside elements and attribute
// values, characters outside printable ASCII as numeric references, colours as style values.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::HTMLRoutines {

// "&", "<", ">", the double quote and the non-breaking space as entities, in this order (so that
// the ampersands of the inserted entities are not escaped again). The apostrophe stays: every
// attribute value the writers make is in double quotes. Entities already in the text are escaped
// again ("&lt;" gives "&amp;lt;").
void EscapeHTML(std::u16string& Text);
// A copy of the text passed through EscapeHTML.
std::u16string HTMLText(std::u16string_view Text);
// Every UTF-16 unit other than tab, line feed, carriage return and printable ASCII as "&#N;", so
// a character beyond the basic plane gives two references, one per surrogate.
void EncodeNonASCII(std::u16string& Text);
// Every character the ANSI code page lacks as "&#N;" (one reference per character, surrogate pairs
// joined), so that HTML written in ANSI loses nothing.
std::u16string EncodeNonANSI(std::u16string_view Text);
// EscapeHTML, then EncodeNonASCII: pure ASCII.
void EncodeHTML(std::u16string& Text);
// Two upper-case hexadecimal digits.
std::u16string HexByte(uint8_t Value);
// "#RRGGBB" of a colour laid out as 0x00BBGGRR (a system colour resolved first), shortened to
// "#RGB" when each pair holds one digit twice.
std::u16string ColorToHTML(int32_t Color);

}  // namespace codrovan::HTMLRoutines
