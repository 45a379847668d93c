/*
 * Reads VB literals (numbers in three bases, Booleans, dates) into Variants and names the VB type
 * of a literal or conversion call. A version number picks the grammar: 8 and above use the NET
 * rules, lower numbers the classic ones. Small scanners that pass an index along the text decide
 * which form it has; values then come from Val or, where a Double would lose digits, from Decimal
 * arithmetic. A String result from ParseLiteral means "no literal", and EvaluateValue and
 * EvaluateLong take it as the sign to run the expression evaluator. No call leaves state behind
 * for the next, apart from constants built once.
 */
#include "tables/language/ParseNum.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/LocaleNumbers.h"
#include "platform/VBError.h"
#include "tables/language/CodeScan.h"
#include "tables/language/EvalWithPhase2.h"
#include "tables/language/VBDateLiterals.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::ParseNum {

namespace {

bool IsNet(int32_t version) {
    return version >= 8;
}

// Defined with the literal readers below.
size_t NetRadixDigitsEnd(std::u16string_view t, char16_t letter);

// The text with its ASCII letters lowered is the lower-case word.
bool IsWordLowerAscii(std::u16string_view text, std::u16string_view word) {
    // Equal lengths are what keep word[i] in range below. Just the text is lowered, so the word
    // must be passed in lower case or it can't match.
    if (text.size() != word.size()) return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (TextView::LowerAscii(text[i]) != word[i]) return false;
    return true;
}

// "&H", hexadecimal digits in either case and at most one type character (the "^" of LongLong not
// in versions 3 to 6), checked unit by unit: hexadecimal literals are many in declarations, and a
// regular expression matched for each cost most of their reading.
bool IsClassicHexShape(std::u16string_view t, int32_t version) {
    if (t.size() < 3 || t[0] != u'&' || (t[1] != u'H' && t[1] != u'h')) return false;
    size_t end = t.size();
    const char16_t last = t.back();
    if (last == u'&' || last == u'%' || (last == u'^' && !(version >= 3 && version <= 6))) --end;
    // "&H&" passes the length test, but taking off its type character leaves the bare prefix,
    // which is no number.
    if (end == 2) return false;
    for (size_t i = 2; i < end; ++i)
        if (!TextView::IsHexDigit(t[i])) return false;
    return true;
}

// The text is what "[+-]?[0-9]*\.?[0-9]+" matches: a sign or none, digits with at most one point,
// and a digit last.
bool IsPlainDecimal(std::u16string_view t) {
    // The view is a copy, so the caller's text keeps its sign. A lone "+" becomes empty here and
    // fails on the next line, which also turns down "5." because its last unit is no digit.
    if (!t.empty() && (t[0] == u'+' || t[0] == u'-')) t.remove_prefix(1);
    if (t.empty() || !TextView::IsDigit(t.back())) return false;
    bool point = false;
    for (const char16_t c : t) {
        if (c == u'.') {
            if (point) return false;
            point = true;
        } else if (!TextView::IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// Tabs count as blanks: not every literal comes through the source reader, which expands them.
constexpr TextView::Blanks kBlanks = TextView::Blanks::SpaceTab;

// The text must come without its type character. Text that Decimal can't read raises error 13,
// which ParseLiteral catches and turns into a String result.
Variant DecimalOf(std::u16string_view text) {
    auto d = Decimal::Parse(text);
    if (!d) throw VBError(13, "ParseNum.ParseLiteral", "Type mismatch");
    return Variant::FromDecimal(*d);
}

// 2^63 is one more than the largest int64_t, so it can't come from FromInt64 and is built from
// hexadecimal digits at the first call. The sum is above the Long range, so HexToDecimal holds it
// as a Decimal and DecimalValue fits.
const Decimal& TwoTo63() {
    static const Decimal value = HexToDecimal(u"8000000000000000").DecimalValue();
    return value;
}

// Brings the two number types that SumToResult yields, Long and Decimal, to one type for
// comparing. An Empty value must be sorted out by the caller beforehand.
Decimal AsDecimal(const Variant& v) {
    if (v.Type() == VariantType::Decimal) return v.DecimalValue();
    return Decimal::FromInt64(v.IntegerValue());
}

// Tests just the upper bound, because the sums passed in are built from digit groups that are zero
// or more. 131071 becomes a Long, 2147483648 stays a Decimal.
Variant SumToResult(const Decimal& sum) {
    if (Decimal::Compare(sum, Decimal::FromInt64(2147483647)) <= 0)
        return Variant::FromLong(static_cast<int32_t>(sum.ToInt64()));
    return Variant::FromDecimal(sum);
}

// Value of a NET hex or octal literal: prefix "&H" or "&O", base of the digits.
Variant NetHexOrOctal(const std::u16string& t, int32_t version, bool hex) {
    // The suffix is read from the end of the whole text, so "&H1F" answers "F" here. None of the
    // cases below knows "F", "D" or "C", and the unit therefore stays a digit.
    std::u16string s = TextView::UpperAscii(GetNetTypeSuffix(t, version));
    auto toDecimal = [hex](std::u16string_view digits) {
        return hex ? HexToDecimal(digits) : OctToDecimal(digits);
    };
    if (s == u"S" || s == u"%" || s == u"I")
        return Variant::FromDouble(VBBuiltins::Val(NetSuffixToClassic(t)));
    // The 4 units left out are the two of the prefix and the two of the suffix: "&HFFUL" gives
    // "FF". These types are unsigned, so the value is returned without the wrap to negative
    // numbers that follows for the signed ones.
    if (s == u"UI" || s == u"UL" || s == u"US")
        return toDecimal(std::u16string_view(t).substr(2, t.size() - 4));
    std::u16string digits = t.substr(2);
    if (!digits.empty() && (digits.back() == u'L' || digits.back() == u'&')) digits.pop_back();
    Variant value = toDecimal(digits);
    // Too many digits (over 24 hexadecimal or 32 octal) come back as Empty, which AsDecimal
    // couldn't convert.
    if (value.IsEmpty()) return value;
    // From 2^63 on the sign bit of a 64-bit integer is set, so 2^64 is taken off:
    // "&HFFFFFFFFFFFFFFFF" sums to 18446744073709551615 and becomes -1.
    if (Decimal::Compare(AsDecimal(value), TwoTo63()) >= 0)
        return Variant::FromDecimal(
            Decimal::Subtract(AsDecimal(value), Decimal::Multiply(Decimal::FromInt64(2), TwoTo63())));
    return value;
}

// Expects text already trimmed. The answer is a String holding the same text when it is no
// literal, so callers must test IsString before they use the value as a number.
Variant ParseLiteralOrRaise(const std::u16string& t, int32_t version) {
    if (IsWordLowerAscii(t, u"false")) return Variant::FromBoolean(false);
    if (IsWordLowerAscii(t, u"true")) return Variant::FromBoolean(true);
    if (IsNet(version)) {
        // Digits with a point or without and no type character or exponent ("1000.0", the
        // literal most often parsed): no hex or octal pattern matches them and the number pattern
        // does, with no suffix to turn into a classic one, so Val reads them as the patterns'
        // answer would.
        if (IsPlainDecimal(t)) return Variant::FromDouble(VBBuiltins::Val(t));
        // A text that begins with neither "&", a sign, a point, a digit nor the "#" of a date (a
        // name, a string, an expression: most constants' values) matches no pattern.
        if (t.empty() || !(t[0] == u'&' || t[0] == u'+' || t[0] == u'-' || t[0] == u'.' ||
                           TextView::IsDigit(t[0]) || t[0] == u'#'))
            return Variant::FromString(t);
        // "&H" and up to seven hex digits: the hex pattern matches, a last "C", "D" or "F" is a
        // digit however the suffix is read, and the value is less than 2^31, a Long.
        if (t.size() >= 3 && t.size() <= 9 && t[0] == u'&' && (t[1] == u'H' || t[1] == u'h') &&
            std::all_of(t.begin() + 2, t.end(), TextView::IsHexDigit)) {
            // Seven digits reach at most 268435455, so the int32_t can't overflow; "&H1F" gives 1
            // * 16 + 15 = 31. Longer literals go through the Decimal sums below.
            int32_t value = 0;
            for (size_t i = 2; i < t.size(); ++i) value = value * 16 + TextView::HexDigitValue(t[i]);
            return Variant::FromLong(value);
        }
        if (HasLiteralForm(t, LiteralForm::NetHex, version)) return NetHexOrOctal(t, version, true);
        if (HasLiteralForm(t, LiteralForm::NetOctal, version)) return NetHexOrOctal(t, version, false);
        if (HasLiteralForm(t, LiteralForm::NetNumber, version)) {
            // After the rewrite a last "L" or "D" marks a number whose digits must all survive, so
            // it goes to Decimal: "123UL" becomes "123L" and then Decimal 123. "12S" becomes "12%"
            // and is read by Val as Double 12.
            std::u16string u = NetSuffixToClassic(t);
            if (u.ends_with(u"L")) return DecimalOf(std::u16string_view(u).substr(0, u.size() - 1));
            if (u.ends_with(u"D")) return DecimalOf(std::u16string_view(u).substr(0, u.size() - 1));
            return Variant::FromDouble(VBBuiltins::Val(u));
        }
        if (VBDateLiterals::IsDateLiteral(t, version)) {
            Variant d = VBDateLiterals::ParseDateLiteral(t, version);
            if (d.Type() == VariantType::Date) return d;
        }
        return Variant::FromString(t);
    }
    // Empty text is an Empty value in the classic versions, whereas the NET branch above returns
    // it as a String. Reading t[0] next depends on this test.
    if (t.empty()) return Variant();
    char16_t first = t[0];
    if (first == u'&') {
        if (IsClassicHexShape(t, version)) {
            // The 3 units left out are "&H" and the "^". The digits stand for a 64-bit pattern, so
            // WrapInt64 makes "&HFFFFFFFFFFFFFFFF^" equal to -1.
            if (t.back() == u'^')
                return WrapInt64(HexToDecimal(std::u16string_view(t).substr(2, t.size() - 3)));
            return ParseClassicNumber(t);
        }
        if (HasLiteralForm(t, LiteralForm::ClassicOctal, version)) {
            // The digits: after "&" or "&O", before the type character.
            const size_t begin = TextView::UpperAscii(t[1]) == u'O' ? 2 : 1;
            if (t.back() == u'^')
                return OctToDecimal(std::u16string_view(t).substr(begin, t.size() - 1 - begin));
            return ParseClassicNumber(t);
        }
        return Variant::FromString(t);
    }
    if (first >= u'0' && first <= u'9') {
        // A run of bare digits is a number in any version, so the form tests are needed just when
        // some other unit appears.
        if (t.find_first_not_of(u"0123456789") != std::u16string::npos) {
            // This has to come before the general number test, which also accepts "^" but reads
            // through Val. A Double holds whole numbers exactly up to 2^53, so
            // "9223372036854775807^" would lose its last digits there.
            if (version == 7 && HasLiteralForm(t, LiteralForm::LongLongDigits, version))
                return DecimalOf(std::u16string_view(t).substr(0, t.size() - 1));
            if (HasLiteralForm(t, LiteralForm::ClassicUnsignedNumber, version)) return ParseClassicNumber(t);
            return Variant::FromString(t);
        }
        return ParseClassicNumber(t);
    }
    // A sign or a leading point rules out the unsigned form used above, hence the separate forms.
    // For a text that begins with a point the signed LongLong form fails, as it demands a sign.
    if (first == u'+' || first == u'-' || first == u'.') {
        if (version == 7 && HasLiteralForm(t, LiteralForm::SignedLongLongDigits, version))
            return DecimalOf(std::u16string_view(t).substr(0, t.size() - 1));
        if (HasLiteralForm(t, LiteralForm::ClassicNumber, version)) return ParseClassicNumber(t);
        return Variant::FromString(t);
    }
    // A text that starts with "#" has three outcomes here: a Date, a String when it has the form
    // of a date but yields none, and Empty when it lacks the form. Callers that test IsString take
    // Empty as a finished value.
    if (first == u'#') {
        if (VBDateLiterals::IsDateLiteral(t, version)) {
            Variant d = VBDateLiterals::ParseDateLiteral(t, version);
            return d.Type() == VariantType::Date ? d : Variant::FromString(t);
        }
        return Variant();
    }
    return Variant::FromString(t);
}

// Empty has two meanings: no type character at the end, or a "^" outside version 7. Callers tell
// them apart by asking IsTypeChar as well.
std::u16string TypeOfTypeChar(std::u16string_view t, int32_t version) {
    if (!t.empty() && IsTypeChar(t.back())) return GetSuffixType(t.back(), version);
    return {};
}

}  // namespace

// Knows nothing of versions: "^" counts in all of them, and the form tests decide whether a
// version allows it.
bool IsTypeChar(char16_t c) {
    return std::u16string_view(u"!#$%&@^").find(c) != std::u16string_view::npos;
}

// Two characters depend on the version: "@" is Decimal in NET and Currency before it, and "^"
// names a type in version 7 alone.
std::u16string GetSuffixType(char16_t c, int32_t version) {
    switch (c) {
        case u'$':
            return u"String";
        case u'%':
            return u"Integer";
        case u'&':
            return u"Long";
        case u'#':
            return u"Double";
        case u'!':
            return u"Single";
        case u'@':
            return IsNet(version) ? u"Decimal" : u"Currency";
        case u'^':
            return version == 7 ? u"LongLong" : u"";
        default:
            return {};
    }
}

// A VBError raised while converting, such as the type mismatch of DecimalOf, ends here. The caller
// then gets the trimmed text as a String, just as for a text that is no literal.
Variant ParseLiteral(std::u16string_view text, int32_t version) {
    std::u16string t(TextView::Trim(text, kBlanks));
    try {
        return ParseLiteralOrRaise(t, version);
    } catch (const VBError&) {
        return Variant::FromString(t);
    }
}

// Val gives the number and the last unit gives the type, so "5" is an Integer, "5&" a Long and
// "5#" a Double. The form isn't checked here: callers test it first. A "^" goes through the
// default case and stays a Double.
Variant ParseClassicNumber(std::u16string_view text) {
    double v = VBBuiltins::Val(text);
    if (!text.empty() && IsTypeChar(text.back())) {
        switch (text.back()) {
            case u'%':
                return VariantOps::CInt(Variant::FromDouble(v));
            case u'&':
                return VariantOps::CLng(Variant::FromDouble(v));
            case u'!':
                return VariantOps::CSng(Variant::FromDouble(v));
            case u'#':
                return Variant::FromDouble(v);
            case u'@':
                return VariantOps::CCur(Variant::FromDouble(v));
            default:
                return Variant::FromDouble(v);
        }
    }
    return ClassicNumberOf(v);
}

// Picks the narrowest of Integer, Long and Double that holds the value: 32767 is an Integer, 32768
// a Long, 2147483648 and 1.5 are Doubles. Each cast stands behind its range test, because casting
// a double outside the target's range is undefined in C++.
Variant ClassicNumberOf(double v) {
    if (v == std::trunc(v)) {
        if (v >= -32768 && v <= 32767) return Variant::FromInteger(static_cast<int16_t>(v));
        if (v >= -2147483648.0 && v <= 2147483647.0) return Variant::FromLong(static_cast<int32_t>(v));
    }
    return Variant::FromDouble(v);
}

// Adds up groups of four digits from the right, each worth 65536 times the one after it. "1FFFF"
// is FFFF (65535) plus 1 * 65536, which makes 131071. More than 24 digits, or 96 bits, is more
// than a Decimal can hold and gives Empty; no digits at all give 0.
Variant HexToDecimal(std::u16string_view digits) {
    if (digits.size() > 24) return Variant();
    Decimal sum;
    Decimal factor = Decimal::FromInt64(1);
    const Decimal step = Decimal::FromInt64(65536);
    size_t end = digits.size();
    while (end > 0) {
        // The leftmost group may be shorter than four digits, as the "1" of "1FFFF" is.
        size_t begin = end >= 4 ? end - 4 : 0;
        // The closing "&" makes Val read the group as a Long. Without it "&HFFFF" would be a
        // signed Integer, -1, and the sum would be wrong for any group from 8000 up.
        std::u16string chunk = u"&H" + std::u16string(digits.substr(begin, end - begin)) + u"&";
        double part = VBBuiltins::Val(chunk);
        sum = Decimal::Add(sum, Decimal::Multiply(Decimal::FromInt64(static_cast<int64_t>(part)), factor));
        end = begin;
        // Raised just while digits remain: after 24 digits another step would make it 2^96, one
        // more than the largest Decimal.
        if (end > 0) factor = Decimal::Multiply(factor, step);
    }
    return SumToResult(sum);
}

// Works digit by digit from the right with powers of 8: "17" is 7 + 1 * 8 = 15. The limit of 32
// digits is again 96 bits, and longer input gives Empty.
Variant OctToDecimal(std::u16string_view digits) {
    if (digits.size() > 32) return Variant();
    Decimal sum;
    Decimal factor = Decimal::FromInt64(1);
    const Decimal eight = Decimal::FromInt64(8);
    for (size_t i = digits.size(); i-- > 0;) {
        // The subtraction is done in int, so units below "0" come out negative and the next test
        // sees them. Any unit that is no octal digit counts as 0 but still takes up its place.
        int digit = digits[i] - u'0';
        if (digit < 0 || digit > 7) digit = 0;
        sum = Decimal::Add(sum, Decimal::Multiply(Decimal::FromInt64(digit), factor));
        // As in HexToDecimal, the last step is left out, since 8^32 is 2^96 and beyond a Decimal.
        if (i > 0) factor = Decimal::Multiply(factor, eight);
    }
    return SumToResult(sum);
}

// Reads a number below 2^64 as a signed 64-bit pattern: 9223372036854775808 becomes
// -9223372036854775808. Other types pass unchanged, because a Long from the digit readers is far
// below 2^63, and so does Empty.
Variant WrapInt64(const Variant& value) {
    if (value.Type() != VariantType::Decimal) return value;
    if (Decimal::Compare(value.DecimalValue(), TwoTo63()) >= 0)
        return Variant::FromDecimal(
            Decimal::Add(value.DecimalValue(), Decimal::Multiply(TwoTo63(), Decimal::FromInt64(-2))));
    return value;
}

// Returns the suffix in the case it was written. It looks at the end of the text alone and can't
// tell a hexadecimal digit from a suffix, so for "&H" literals pass just what follows the digits,
// as GetNumericLiteralType does.
std::u16string GetNetTypeSuffix(std::u16string_view text, int32_t version) {
    if (text.size() >= 2) {
        // The two-letter suffixes must be tried first, or "10US" would be taken for a Short by its
        // "S". Below version 10 they name no type, and the answer is empty.
        std::u16string two = TextView::UpperAscii(text.substr(text.size() - 2));
        if (two == u"US" || two == u"UL" || two == u"UI")
            return version >= 10 ? std::u16string(text.substr(text.size() - 2)) : std::u16string();
    }
    if (text.empty()) return {};
    char16_t last = text.back();
    char16_t upper = TextView::UpperAscii(last);
    if (std::u16string_view(u"SILDFRC%&!#@$").find(upper) != std::u16string_view::npos)
        return std::u16string(1, last);
    return {};
}

std::u16string GetNetSuffixType(std::u16string_view text, int32_t version) {
    return SuffixTypeName(GetNetTypeSuffix(text, version));
}

std::u16string SuffixTypeName(std::u16string_view suffix) {
    std::u16string s = TextView::UpperAscii(suffix);
    if (s == u"S") return u"Short";
    if (s == u"I" || s == u"%") return u"Integer";
    if (s == u"L" || s == u"&") return u"Long";
    if (s == u"F" || s == u"!") return u"Single";
    if (s == u"R" || s == u"#") return u"Double";
    if (s == u"D" || s == u"@") return u"Decimal";
    if (s == u"US") return u"UShort";
    if (s == u"UI") return u"UInteger";
    if (s == u"UL") return u"ULong";
    if (s == u"C") return u"Char";
    if (s == u"$") return u"String";
    return {};
}

// Maps by size rather than by name: a NET Short is as wide as a classic Integer, so "12S" becomes
// "12%", and a NET Integer as wide as a classic Long, so "12I" and "12%" become "12&". Case
// matters here. Each rule returns at once, otherwise the "%" made from "S" would be changed again
// to "&".
std::u16string NetSuffixToClassic(std::u16string_view text) {
    std::u16string t(text);
    auto replace = [&](size_t length, std::u16string_view with) {
        return t.substr(0, t.size() - length) + std::u16string(with);
    };
    // Two-letter endings come before the single "S" for the same reason as in GetNetTypeSuffix.
    // UShort becomes "&" because values up to 65535 don't fit a classic Integer.
    if (t.ends_with(u"US")) return replace(2, u"&");
    if (t.ends_with(u"UI") || t.ends_with(u"UL")) return replace(2, u"L");
    if (t.ends_with(u"S")) return replace(1, u"%");
    if (t.ends_with(u"%") || t.ends_with(u"I")) return replace(1, u"&");
    if (t.ends_with(u"&")) return replace(1, u"L");
    if (t.ends_with(u"@")) return replace(1, u"D");
    if (t.ends_with(u"F")) return replace(1, u"!");
    if (t.ends_with(u"R")) return replace(1, u"#");
    return t;
}

// Names the type without changing the text; empty means no numeric literal, or one that has no
// type name in this version. A VBError on the way also ends as empty.
std::u16string GetNumericLiteralType(std::u16string_view text, int32_t version) {
    const std::u16string_view t = TextView::Trim(text, kBlanks);
    if (t.empty()) return {};
    // Every decimal pattern begins with an optional sign and a digit or a point: a name or any
    // other expression is answered before the patterns are matched (most texts asked are names).
    if (t[0] != u'&') {
        const size_t first = t[0] == u'+' || t[0] == u'-' ? 1 : 0;
        if (first >= t.size() || !(TextView::IsDigit(t[first]) || t[first] == u'.')) return {};
    }
    try {
        if (!IsNet(version)) {
            if (t[0] == u'&') {
                if (IsClassicHexShape(t, version)) {
                    std::u16string byChar = TypeOfTypeChar(t, version);
                    // A "^" without a type name in this version must answer empty here. If it went
                    // on, the size of the value would give it a type.
                    if (!byChar.empty() || IsTypeChar(t.back())) return byChar;
                    // Val reads up to four hexadecimal digits as a signed Integer, so "&HFFFF" is
                    // -1 and counts as Integer, while "&H10000" is 65536 and a Long.
                    double v = VBBuiltins::Val(t);
                    return v >= -32768 && v <= 32767 ? u"Integer" : u"Long";
                }
                if (HasLiteralForm(t, LiteralForm::ClassicOctal, version)) {
                    std::u16string byChar = TypeOfTypeChar(t, version);
                    if (!byChar.empty() || IsTypeChar(t.back())) return byChar;
                    // Val reads an octal literal of up to 16 bits as a signed Integer (&O177777
                    // is -1), so the wrapped values count as Integer too.
                    double v = VBBuiltins::Val(t);
                    return v >= -32768 && v <= 65535 ? u"Integer" : u"Long";
                }
                return {};
            }
            // Must be tried before the general number form, which also matches whole numbers and
            // would call "5" a Double.
            if (HasLiteralForm(t, LiteralForm::ClassicInteger, version)) {
                if (IsTypeChar(t.back())) return TypeOfTypeChar(t, version);
                double v = VBBuiltins::Val(t);
                // The lower bound is -32767, since in VB the minus isn't part of the literal:
                // "-32768" is the Long 32768 negated. ClassicNumberOf goes by the value alone and
                // makes -32768 an Integer.
                if (v >= -32767 && v <= 32767) return u"Integer";
                if (v >= -2147483647.0 && v <= 2147483647.0) return u"Long";
                return u"Double";
            }
            if (HasLiteralForm(t, LiteralForm::ClassicNumber, version)) {
                if (IsTypeChar(t.back())) return TypeOfTypeChar(t, version);
                return u"Double";
            }
            return {};
        }
        if (t[0] == u'&') {
            if (!HasLiteralForm(t, LiteralForm::NetHex, version) &&
                !HasLiteralForm(t, LiteralForm::NetOctal, version))
                return {};
            // The suffix is what follows the digits, as the form's reader found them.
            const size_t digitsEnd = NetRadixDigitsEnd(t, TextView::UpperAscii(t[1]));
            std::u16string bySuffix = GetNetSuffixType(std::u16string_view(t).substr(digitsEnd), version);
            if (!bySuffix.empty()) return bySuffix;
            Variant v = ParseLiteral(t, version);
            // A String or Empty means that no value could be formed, for example from too many
            // digits, so there is no type either.
            if (v.IsString() || v.IsEmpty()) return {};
            double d = VariantOps::ToDouble(v);
            // Up to 32 bits the literal is an Integer, even when its top bit is set: "&HFFFFFFFF"
            // arrives as 4294967295. "&H100000000" is a Long, and so is "&HFFFFFFFFFFFFFFFF",
            // which arrives as -1 after the wrap and fails the d >= 0 test.
            return d >= 0 && d <= 4294967295.0 ? u"Integer" : u"Long";
        }
        // Goes before the real form because that one accepts whole numbers too. "5D" isn't an
        // integer form, so it falls to the next test and becomes Decimal.
        if (HasLiteralForm(t, LiteralForm::NetInteger, version)) {
            std::u16string bySuffix = GetNetSuffixType(t, version);
            if (!bySuffix.empty()) return bySuffix;
            double v = VBBuiltins::Val(t);
            return v >= -2147483647.0 && v <= 2147483647.0 ? u"Integer" : u"Long";
        }
        if (HasLiteralForm(t, LiteralForm::NetNumber, version)) {
            std::u16string bySuffix = GetNetSuffixType(t, version);
            return bySuffix.empty() ? u"Double" : bySuffix;
        }
    } catch (const VBError&) {
    }
    return {};
}

std::u16string GetLiteralType(std::u16string_view text, int32_t version) {
    // Asked of every argument of every overloaded call: the names are compared without a lowered
    // copy of the text, and a date is told by its first and last letters (what Like "[#]*[#]"
    // tests).
    if (IsWordLowerAscii(text, u"false") || IsWordLowerAscii(text, u"true")) return u"Boolean";
    if (IsWordLowerAscii(text, u"nothing")) return IsNet(version) ? u"Object" : u"";
    static const std::u16string_view kStrings[] = {u"vbnullstring", u"vbnullchar",    u"vbback",     u"vbtab",
                                                   u"vblf",         u"vbverticaltab", u"vbformfeed", u"vbcr",
                                                   u"vbcrlf",       u"vbnewline"};
    for (auto name : kStrings)
        if (IsWordLowerAscii(text, name)) return u"String";
    if (text.empty()) return {};
    // A text that opens with a quote is settled here: String, Char in NET, or no type. It doesn't
    // go on to the number test.
    if (text[0] == u'"') {
        if (CodeScan::IsStringLiteral(text)) return u"String";
        if (IsNet(version) && CodeScan::IsCharLiteral(text)) return u"Char";
        return {};
    }
    // The length test stops a lone "#" from serving as both its first and its last unit.
    if (text.size() >= 2 && text.front() == u'#' && text.back() == u'#') return u"Date";
    return GetNumericLiteralType(text, version);
}

std::u16string GetExpressionType(std::u16string_view text, int32_t version) {
    const std::u16string_view trimmed = TextView::LTrim(text, kBlanks);
    // Every conversion name below begins with one of these letters: other texts (most arguments
    // of an overloaded call) are literals or nothing, without the lowered copy and the names.
    const char16_t first = trimmed.empty() ? u'\0' : TextView::LowerAscii(trimmed.front());
    // When adding a conversion name below, add its first letter here too, or the name will not be
    // reached. Empty text gives a null unit, which isn't in the list and so goes to
    // GetLiteralType.
    if (std::u16string_view(u"acdist").find(first) == std::u16string_view::npos)
        return GetLiteralType(text, version);
    std::u16string e = TextView::LowerAscii(trimmed);
    // Each form is a call of a conversion function: the lower-cased text begins with its name and
    // the opening parenthesis (what Like "name(*" tests, without the pattern machinery).
    auto calls = [&](std::u16string_view nameAndParenthesis) { return e.starts_with(nameAndParenthesis); };
    // The fallback for names the version doesn't know. It reads the original text, and a name such
    // as "cuint(5)" in version 8 gets no type there, because it begins with neither a digit nor a
    // quote.
    auto literal = [&] { return GetLiteralType(text, version); };
    const bool net = IsNet(version);
    if (calls(u"cbool(")) return u"Boolean";
    if (calls(u"cbyte(")) return u"Byte";
    if (calls(u"cchar(")) return net ? u"Char" : literal();
    if (calls(u"cdate(")) return u"Date";
    if (calls(u"cdbl(")) return u"Double";
    if (calls(u"cdec(")) return u"Decimal";
    if (calls(u"cint(")) return u"Integer";
    if (calls(u"clng(")) return u"Long";
    if (calls(u"cobj(")) return u"Object";
    if (calls(u"cshort(")) return net ? u"Short" : literal();
    if (calls(u"csng(")) return u"Single";
    if (calls(u"cstr(")) return u"String";
    if (calls(u"cuint(")) return version >= 10 ? u"UInteger" : literal();
    if (calls(u"culng(")) return version >= 10 ? u"ULong" : literal();
    if (calls(u"csbyte(")) return version >= 10 ? u"SByte" : literal();
    if (calls(u"cushort(")) return version >= 10 ? u"UShort" : literal();
    if (calls(u"cverr(") || calls(u"cvdate(") || calls(u"cvar("))
        return version <= 7 ? u"Variant" : literal();
    if (calls(u"ccur(")) return version <= 7 ? u"Currency" : literal();
    if (calls(u"clongptr(")) return version == 7 ? u"LongPtr" : literal();
    if (calls(u"clonglong(")) return version == 7 ? u"LongLong" : literal();
    if (calls(u"str(")) return u"String";
    if (calls(u"chr(") || calls(u"chrw(")) return net ? u"Char" : u"String";
    if (calls(u"chr$(") || calls(u"chrw$(")) return version <= 7 ? u"String" : literal();
    if (calls(u"ascw(") || calls(u"asc(")) return u"Integer";
    if (calls(u"iif(")) return net ? u"Object" : literal();
    if (calls(u"directcast(") || calls(u"ctype(") || calls(u"trycast(")) {
        if (!net) return literal();
        // The type is the second argument, as in "ctype(x, long)". It is cut from the lowered
        // copy, so unlike the names above it isn't capitalised. With fewer than two arguments the
        // answer is empty.
        std::u16string call = e.substr(e.find(u'('));
        std::u16string inner = CodeScan::GetParenthesizedPart(call, false);
        std::vector<std::u16string> args = CodeScan::ParseArgumentList(inner);
        return args.size() >= 2 ? args[1] : std::u16string();
    }
    return literal();
}

namespace {

// The leading-number reader scans by hand: it runs for every number of every code line.
using TextView::IsHexDigit;

bool IsOctDigit(char16_t c) {
    return c >= u'0' && c <= u'7';
}

// All the scanning helpers here share this contract: they return the index after what they took,
// or the index they were given when nothing fits. Callers chain them and compare the result with
// the start or the end.
size_t Digits(std::u16string_view t, size_t i) {
    while (i < t.size() && TextView::IsDigit(t[i])) ++i;
    return i;
}

// [ED][-+]?[0-9]+ (E only when allowD is false) at i; i when there is none.
size_t Exponent(std::u16string_view t, size_t i, bool allowD) {
    if (i >= t.size()) return i;
    const char16_t c = TextView::UpperAscii(t[i]);
    if (c != u'E' && !(allowD && c == u'D')) return i;
    size_t j = i + 1;
    if (j < t.size() && (t[j] == u'+' || t[j] == u'-')) ++j;
    const size_t k = Digits(t, j);
    // Without a digit the whole exponent is given back, letter and sign included: "12E+" ends at
    // 2, "12E+3" at 5.
    return k > j ? k : i;
}

// [0-9]*\.?[0-9]+ at i (a dot without digits after it is not taken); i when there is none.
size_t Mantissa(std::u16string_view t, size_t i) {
    const size_t d = Digits(t, i);
    // The point is taken together with the digit after it, so "5.25" ends at 4 while "5." ends at
    // 1 and leaves the point to the caller.
    if (d < t.size() && t[d] == u'.' && d + 1 < t.size() && TextView::IsDigit(t[d + 1]))
        return Digits(t, d + 1);
    return d > i ? d : i;
}

// (S|I|L|%|&|UL|UI|US)? at i.
size_t NetIntSuffix(std::u16string_view t, size_t i) {
    if (i >= t.size()) return i;
    const char16_t c = TextView::UpperAscii(t[i]);
    if (c == u'S' || c == u'I' || c == u'L' || c == u'%' || c == u'&') return i + 1;
    // A "U" counts just with its second letter; alone it is left in the text.
    if (c == u'U' && i + 1 < t.size()) {
        const char16_t d = TextView::UpperAscii(t[i + 1]);
        if (d == u'L' || d == u'I' || d == u'S') return i + 2;
    }
    return i;
}

// Classic forms: "&(H[0-9A-F]+|O?[0-7]+)[&%^]?", "[0-9]+(\.[0-9]+)?([ED][-+]?[0-9]+)?[%!&#@^]?"
// and "[+-]?[0-9]*\.?[0-9]+([ED][-+]?[0-9]+)?[%!&#@^]?"; versions 3 to 6 have no "^".
size_t ClassicLeadingNumber(std::u16string_view t, int32_t version) {
    const bool longLong = !(version >= 3 && version <= 6);
    auto typeChar = [&](size_t i) -> size_t {
        if (i >= t.size()) return i;
        const char16_t c = t[i];
        if (c == u'%' || c == u'!' || c == u'&' || c == u'#' || c == u'@' || (c == u'^' && longLong))
            return i + 1;
        return i;
    };
    const char16_t c0 = t[0];
    if (c0 == u'&') {
        size_t i = 1;
        if (i < t.size() && TextView::UpperAscii(t[i]) == u'H') {
            size_t j = i + 1;
            while (j < t.size() && IsHexDigit(t[j])) ++j;
            if (j == i + 1) return 0;
            i = j;
        } else {
            // The "O" may be missing, so "&17" is octal as well. An "&" followed by neither "H"
            // nor octal digits, such as a joining operator, gives 0.
            size_t j = i;
            if (j < t.size() && TextView::UpperAscii(t[j]) == u'O') ++j;
            size_t k = j;
            while (k < t.size() && IsOctDigit(t[k])) ++k;
            if (k == j) return 0;
            i = k;
        }
        if (i < t.size() && (t[i] == u'&' || t[i] == u'%' || (t[i] == u'^' && longLong))) ++i;
        return i;
    }
    if (TextView::IsDigit(c0)) {
        if (t.size() == 1) return 1;
        size_t i = Digits(t, 0);
        if (i + 1 < t.size() && t[i] == u'.' && TextView::IsDigit(t[i + 1])) i = Digits(t, i + 1);
        return typeChar(Exponent(t, i, true));
    }
    if (c0 == u'+' || c0 == u'-' || c0 == u'.') {
        // A leading point belongs to the mantissa, so scanning starts on it, but after a sign. If
        // nothing follows, as in "-x", the index doesn't move and the result is 0.
        const size_t s = c0 == u'.' ? 0 : 1;
        const size_t i = Mantissa(t, s);
        if (i == s) return 0;
        return typeChar(Exponent(t, i, true));
    }
    return 0;
}

// VB.NET forms: "&(H[0-9A-F]+|O[0-7]+)" with an integer suffix, and the longer of the integer
// form "[+-]?[0-9]+(S|I|L|%|&|UL|UI|US)?" and the real form
// "[+-]?[0-9]*\.?[0-9]+(E[+-]?[0-9]+)?[F!R#D@]?".
size_t NetLeadingNumber(std::u16string_view t) {
    const char16_t c0 = t[0];
    if (c0 == u'&') {
        if (t.size() < 3) return 0;
        const char16_t k = TextView::UpperAscii(t[1]);
        size_t j = 2;
        if (k == u'H') {
            while (j < t.size() && IsHexDigit(t[j])) ++j;
        } else if (k == u'O') {
            while (j < t.size() && IsOctDigit(t[j])) ++j;
        } else {
            return 0;
        }
        if (j == 2) return 0;
        return NetIntSuffix(t, j);
    }
    if (TextView::IsDigit(c0) && t.size() == 1) return 1;
    if (!TextView::IsDigit(c0) && c0 != u'+' && c0 != u'-' && c0 != u'.') return 0;
    // Both readings start after the sign and the longer wins: "12S" ends at 3 as an integer and 2
    // as a real, "12D" the other way round, and "1.5" ends at 1 and 3. When neither gets past the
    // sign, the result is 0.
    const size_t s = (c0 == u'+' || c0 == u'-') ? 1 : 0;
    size_t intEnd = s;
    const size_t d = Digits(t, s);
    if (d > s) intEnd = NetIntSuffix(t, d);
    size_t realEnd = Mantissa(t, s);
    if (realEnd > s) {
        // "D" is no exponent letter in NET but the Decimal type character, so "1D5" ends after
        // "1D", whereas the classic reader takes all of it.
        realEnd = Exponent(t, realEnd, false);
        if (realEnd < t.size()) {
            const char16_t c = TextView::UpperAscii(t[realEnd]);
            if (c == u'F' || c == u'!' || c == u'R' || c == u'#' || c == u'D' || c == u'@') ++realEnd;
        }
    }
    const size_t end = std::max(intEnd, realEnd);
    return end > s ? end : 0;
}

// One of the classic type characters at i ("^" not in versions 3 to 6).
size_t ClassicTypeChar(std::u16string_view t, size_t i, int32_t version) {
    if (i >= t.size()) return i;
    const char16_t c = t[i];
    if (c == u'%' || c == u'!' || c == u'&' || c == u'#' || c == u'@' ||
        (c == u'^' && !(version >= 3 && version <= 6)))
        return i + 1;
    return i;
}

// "&" and the letter (H or O in either case), then one digit of the base or more; the end of the
// digits, or 0 when the text does not begin so.
size_t NetRadixDigitsEnd(std::u16string_view t, char16_t letter) {
    if (t.size() < 3 || t[0] != u'&' || TextView::UpperAscii(t[1]) != letter) return 0;
    size_t j = 2;
    if (letter == u'H')
        while (j < t.size() && IsHexDigit(t[j])) ++j;
    else
        while (j < t.size() && IsOctDigit(t[j])) ++j;
    return j > 2 ? j : 0;
}

// The sign, if any, at the front.
size_t SignLength(std::u16string_view t) {
    return !t.empty() && (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
}

}  // namespace

// Tests the whole text: each form runs the helpers from the front and must end exactly at n.
// Nothing is trimmed, so a single blank at either end makes the answer false.
bool HasLiteralForm(std::u16string_view t, LiteralForm form, int32_t version) {
    const size_t n = t.size();
    switch (form) {
        case LiteralForm::NetHex:
        case LiteralForm::NetOctal: {
            // No suffix character is a digit of either base: the digits end where the suffix begins.
            const size_t j = NetRadixDigitsEnd(t, form == LiteralForm::NetHex ? u'H' : u'O');
            return j > 0 && NetIntSuffix(t, j) == n;
        }
        case LiteralForm::NetInteger: {
            const size_t s = SignLength(t);
            const size_t d = Digits(t, s);
            return d > s && NetIntSuffix(t, d) == n;
        }
        case LiteralForm::NetNumber: {
            const size_t s = SignLength(t);
            const size_t d = Digits(t, s);
            // The integer reading is tried on its own because its suffixes, such as the "UL" of
            // "5UL", aren't accepted after a real number.
            if (d > s && NetIntSuffix(t, d) == n) return true;
            // The mantissa can only end before a unit that is no digit, and a point there leaves
            // text no exponent or type character takes: its longest reading is the only one.
            const size_t m = Mantissa(t, s);
            if (m == s) return false;
            size_t e = Exponent(t, m, false);
            if (e < n) {
                const char16_t c = TextView::UpperAscii(t[e]);
                if (c == u'F' || c == u'!' || c == u'R' || c == u'#' || c == u'D' || c == u'@') ++e;
            }
            return e == n;
        }
        case LiteralForm::ClassicOctal: {
            if (n < 2 || t[0] != u'&') return false;
            const size_t begin = TextView::UpperAscii(t[1]) == u'O' ? 2 : 1;
            size_t j = begin;
            while (j < n && IsOctDigit(t[j])) ++j;
            if (j == begin) return false;
            if (j < n && (t[j] == u'&' || t[j] == u'%' || (t[j] == u'^' && !(version >= 3 && version <= 6))))
                ++j;
            return j == n;
        }
        case LiteralForm::ClassicInteger: {
            const size_t s = SignLength(t);
            const size_t d = Digits(t, s);
            return d > s && ClassicTypeChar(t, d, version) == n;
        }
        case LiteralForm::ClassicNumber: {
            const size_t s = SignLength(t);
            const size_t m = Mantissa(t, s);
            // Here "D" may begin an exponent, so "1D5" matches as 100000. The sign is optional,
            // and a mantissa is required.
            return m > s && ClassicTypeChar(t, Exponent(t, m, true), version) == n;
        }
        case LiteralForm::ClassicUnsignedNumber: {
            size_t d = Digits(t, 0);
            if (d == 0) return false;
            // "5." doesn't match: the point is left over, no type character takes it, and the end
            // falls short of n.
            if (d + 1 < n && t[d] == u'.' && TextView::IsDigit(t[d + 1])) d = Digits(t, d + 1);
            return ClassicTypeChar(t, Exponent(t, d, true), version) == n;
        }
        case LiteralForm::LongLongDigits:
        case LiteralForm::SignedLongLongDigits: {
            const size_t s = form == LiteralForm::SignedLongLongDigits ? 1 : 0;
            // Asks for a digit and the "^" at least, plus a sign in the signed form. The digits
            // must then run right up to the "^", so a point or an exponent fails.
            if (n < s + 2 || t.back() != u'^' || (s == 1 && SignLength(t) == 0)) return false;
            return Digits(t, s) == n - 1;
        }
    }
    return false;
}

size_t LeadingNumberLength(std::u16string_view text, int32_t version) {
    // Both readers look at t[0] without a test of their own.
    if (text.empty()) return 0;
    return IsNet(version) ? NetLeadingNumber(text) : ClassicLeadingNumber(text, version);
}

// Cuts the number from the front in its original spelling, "12.5" from "12.5+x", or gives empty
// text when none begins there.
std::u16string PeekNumericLiteral(std::u16string_view text, int32_t version) {
    return std::u16string(text.substr(0, LeadingNumberLength(text, version)));
}

// Unlike IsOctalLiteral, this doesn't trim: blanks around the number make it no match.
std::u16string MatchOctalLiteral(std::u16string_view text, int32_t version) {
    const bool match =
        HasLiteralForm(text, IsNet(version) ? LiteralForm::NetOctal : LiteralForm::ClassicOctal, version);
    return match ? std::u16string(text) : std::u16string();
}

// Decimal means base ten here, not the Decimal type: "12", "1.5" and "1E5" all pass.
bool IsDecimalLiteral(std::u16string_view text, int32_t version) {
    const std::u16string_view t = TextView::Trim(text, kBlanks);
    return HasLiteralForm(t, IsNet(version) ? LiteralForm::NetNumber : LiteralForm::ClassicNumber, version);
}

bool IsHexLiteral(std::u16string_view text, int32_t version) {
    const std::u16string_view t = TextView::Trim(text, kBlanks);
    return IsNet(version) ? HasLiteralForm(t, LiteralForm::NetHex, version) : IsClassicHexShape(t, version);
}

bool IsOctalLiteral(std::u16string_view text, int32_t version) {
    const std::u16string_view t = TextView::Trim(text, kBlanks);
    return HasLiteralForm(t, IsNet(version) ? LiteralForm::NetOctal : LiteralForm::ClassicOctal, version);
}

std::u16string GetDecimalSeparator() {
    return LocaleNumbers::Current().Decimal;
}

// Tries the cheap answers first: a quoted string is unpacked, a literal is parsed, and just the
// rest is handed to the evaluator with the resolver.
Variant EvaluateValue(std::u16string_view text, int32_t version, IConstant* resolver) {
    if (CodeScan::IsStringLiteral(text)) {
        std::u16string inner(text.substr(1, text.size() - 2));
        std::u16string out;
        for (size_t i = 0; i < inner.size(); ++i) {
            out += inner[i];
            // Of two quotes in a row the first has been copied and the second is skipped, so a""b
            // inside the outer quotes becomes a"b.
            if (inner[i] == u'"' && i + 1 < inner.size() && inner[i + 1] == u'"') ++i;
        }
        return Variant::FromString(out);
    }
    // Version 0 is parsed by the rules of 7, but the evaluator below receives the 0 unchanged.
    Variant v = ParseLiteral(text, version == 0 ? 7 : version);
    if (!v.IsString()) return v;
    EvalWithPhase2 evaluator;
    evaluator.Init(resolver, version);
    return evaluator.Evaluate(text);
}

// An Error value is passed on as it is, so the result isn't a String in that case. Null becomes
// the word "Null", and a value that can't be turned into text becomes an empty String. Errors
// raised by EvaluateValue itself lie outside the try and reach the caller.
Variant EvaluateValueText(std::u16string_view text, int32_t version, IConstant* resolver) {
    Variant v = EvaluateValue(text, version, resolver);
    if (v.IsError()) return v;
    try {
        return Variant::FromString(v.IsNull() ? u"Null" : VariantOps::ToText(v));
    } catch (const VBError&) {
        return Variant::FromString({});
    }
}

// A literal is converted directly, anything else is evaluated first. Unlike in EvaluateValueText,
// the try covers the evaluation too, so a VBError from any step gives nullopt.
std::optional<int32_t> EvaluateLong(std::u16string_view text, int32_t version, IConstant* resolver) {
    try {
        Variant v = ParseLiteral(text, version);
        if (!v.IsString()) return static_cast<int32_t>(VariantOps::CLng(v).IntegerValue());
        v = EvaluateValue(text, version, resolver);
        // These results are refused before the conversion below, because Val reads text without a
        // leading number as 0 and a failure would look like a real zero.
        if (v.IsEmpty() || v.IsString() || v.IsError() || v.IsNull()) return std::nullopt;
        return VBBuiltins::CLng(VBBuiltins::Val(VariantOps::ToText(v)));
    } catch (const VBError&) {
        return std::nullopt;
    }
}

}  // namespace codrovan::ParseNum
