#pragma once
// Text-level helpers of the XML document model: entity and character references, CDATA-aware
// decoding of text nodes, escaping, whitespace and quote tests, and a test whether a text looks
// like XML (used to tell XML project files from classic ones).
#include <string>
#include <string_view>

namespace codrovan::XMLSupport {

// Whether the character at pos (1-based) lies inside a quoted run counted from start (1-based);
// the opening and the closing quote count as inside.
bool IsInQuotes(std::u16string_view text, long pos, long start);
// Not empty and every character one of 0 to 9.
bool IsDigits(std::u16string_view text);
// First non-blank character "<" and last non-blank character (from the second on) ">".
bool LooksLikeXML(std::u16string_view text);
// The first character is tab, LF, CR, space, U+0085 or U+2028; False for an empty text.
bool IsXMLWhitespace(std::u16string_view text);
// Decodes amp, lt, gt, quot, apos and character references (&#65; &#x41;) up to 65533.
std::u16string DecodeEntities(std::u16string_view text);
// DecodeEntities outside CDATA sections; the content of each section taken literally.
std::u16string DecodeText(std::u16string_view text);
// Escapes & ' " < > as entity references (& first).
std::u16string EscapeText(std::u16string_view text);

}  // namespace codrovan::XMLSupport
