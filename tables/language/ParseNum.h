#pragma once
// Literals of the analysed language, version by version: whether a text is a numeric literal
// and of which form, its value as a variant of the right kind, and the data type of a literal,
// a built-in constant or a conversion call. Versions are VBVersionCode values: 3 to 6 VB3 to VB6,
// 7 VBA (LongLong and LongPtr), 8 and above VB.NET (10 VB2005 adds the unsigned suffixes).
//
// Texts that are no literal come back as a String holding the trimmed text; nothing raises.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/language/Variant.h"

namespace codrovan {

class IConstant;

namespace ParseNum {

Variant ParseLiteral(std::u16string_view text, int32_t version);
std::u16string GetLiteralType(std::u16string_view text, int32_t version);
std::u16string GetExpressionType(std::u16string_view text, int32_t version);
std::u16string GetNumericLiteralType(std::u16string_view text, int32_t version);
// Length of the numeric literal (with its type character or suffix) at the front of the text; 0
// when there is none. Where two forms fit, the longer match is the literal ("1.5" is a real).
size_t LeadingNumberLength(std::u16string_view text, int32_t version);
// The numeric literal at the front of the text, or an empty text.
std::u16string PeekNumericLiteral(std::u16string_view text, int32_t version);
std::u16string MatchOctalLiteral(std::u16string_view text, int32_t version);
bool IsDecimalLiteral(std::u16string_view text, int32_t version);
bool IsHexLiteral(std::u16string_view text, int32_t version);
bool IsOctalLiteral(std::u16string_view text, int32_t version);
// Long up to 2147483647, else Decimal; Empty beyond 24 (hexadecimal) or 32 (octal) digits.
Variant HexToDecimal(std::u16string_view digits);
Variant OctToDecimal(std::u16string_view digits);
// A value of 2^63 or more becomes value - 2^64.
Variant WrapInt64(const Variant& value);
// Raises (overflow of a type-character conversion, unreadable text); ParseLiteral traps it.
Variant ParseClassicNumber(std::u16string_view text);
// The value of a classic literal without a type character: Integer or Long when it is whole and
// fits, else Double.
Variant ClassicNumberOf(double value);
std::u16string GetNetTypeSuffix(std::u16string_view text, int32_t version);
std::u16string GetNetSuffixType(std::u16string_view text, int32_t version);
std::u16string SuffixTypeName(std::u16string_view suffix);
std::u16string NetSuffixToClassic(std::u16string_view text);
// The whole-text literal forms, read by hand: each answers as the regular expression beside it,
// anchored at both ends, with letters in either case and ASCII digits only. Versions 3 to 6 take
// no LongLong character "^" in the classic forms.
enum class LiteralForm {
    NetHex,                 // &H[0-9A-F]+(S|I|L|%|&|UL|UI|US)?
    NetOctal,               // &O[0-7]+(S|I|L|%|&|UL|UI|US)?
    NetInteger,             // [+-]?[0-9]+(S|I|L|%|&|UL|UI|US)?
    NetNumber,              // [+-]?([0-9]+(S|I|L|%|&|UL|UI|US)?|[0-9]*\.?[0-9]+(E[+-]?[0-9]+)?[F!R#D@]?)
    ClassicOctal,           // &O?[0-7]+[&%^]?
    ClassicInteger,         // [+-]?[0-9]+[%!&#@^]?
    ClassicNumber,          // [+-]?[0-9]*\.?[0-9]+([ED][-+]?[0-9]+)?[%!&#@^]?
    ClassicUnsignedNumber,  // [0-9]+(\.[0-9]+)?([ED][-+]?[0-9]+)?[%!&#@^]?
    LongLongDigits,         // [0-9]+\^
    SignedLongLongDigits,   // [+-][0-9]+\^
};
bool HasLiteralForm(std::u16string_view text, LiteralForm form, int32_t version);
// The decimal separator of the user's locale ("." when it cannot be asked), as LocaleNumbers keeps it.
std::u16string GetDecimalSeparator();

// The type name of a classic type character ("$" String, "%" Integer, "&" Long, "#" Double,
// "!" Single, "@" Currency or in VB.NET Decimal, "^" LongLong in version 7 only).
std::u16string GetSuffixType(char16_t typeChar, int32_t version);
bool IsTypeChar(char16_t c);

// The value of a constant value text: a string literal gives its contents, a literal its value,
// anything else is evaluated with names answered by the resolver (an Error value when it fails).
Variant EvaluateValue(std::u16string_view text, int32_t version, IConstant* resolver);
// The same value as a String, or the Error value.
Variant EvaluateValueText(std::u16string_view text, int32_t version, IConstant* resolver);
// A 32-bit value (rounded, halves to even); none when the text cannot be evaluated.
std::optional<int32_t> EvaluateLong(std::u16string_view text, int32_t version, IConstant* resolver);

}  // namespace ParseNum
}  // namespace codrovan
