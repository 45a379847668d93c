/*
 * Pins down how Visual Basic literals and short expressions are read for a given language version,
 * first with tables of text, version and expected result, then by comparing hand-written readers
 * with regular expressions. Value tables put both sides through Show, so the right number in the
 * wrong kind of variant still fails. The comparison tests take texts from a seeded piece generator
 * and from sweeps over UTF-16 units, and PatternMatch supplies the expected answer. Versions from
 * 8 follow the VB.NET rules, lower ones the classic rules. Date literals get a table too, and
 * their cursor is checked against the plain search.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/language/IConstant.h"
#include "tables/language/ParseNum.h"
#include "tables/language/PatternMatch.h"
#include "tables/language/VBDateLiterals.h"
#include "tables/language/tests/TestValues.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

using namespace testvalues;

// A day before 30 December 1899 has a negative serial, yet its fraction still counts forward from
// midnight, so the time is subtracted there. 1 January 1800 at 6:00 is that day's serial minus
// 0.25; adding 0.25 would instead mean 18:00 on 2 January.
Variant Date(int y, int m, int d, int h = 0, int n = 0, int s = 0) {
    double day = VBBuiltins::DateSerial(y, m, d);
    double time = VBBuiltins::TimeSerial(h, n, s);
    return Variant::FromDate(day < 0 ? day - time : day + time);
}

// A time alone has day part zero, which is 30 December 1899. The date table relies on this when it
// expects #12/30/1899 10:00# to equal Time(10, 0).
Variant Time(int h, int n, int s = 0) {
    return Variant::FromDate(VBBuiltins::TimeSerial(h, n, s));
}

// The kind matters as much as the number: &HFFFF is a 16-bit pattern in version 6 and gives
// Integer -1, while version 8 gives Long 65535. Text that is no literal, such as abc or 5., comes
// back as a String of itself, and empty text gives Empty. An impossible date splits by version:
// #2/30/2000# is Empty in version 6 and its own text in version 8.
TEST(ParseNum, ParseLiteralTable) {
    struct Case {
        const char16_t* text;
        int32_t version;
        Variant expected;
    } cases[] = {
        {u"&HFFFF", 6, I(-1)},
        {u"&HFFFF&", 6, L(65535)},
        {u"&H10000", 6, L(65536)},
        {u"&hff", 6, I(255)},
        {u"&O17", 6, I(15)},
        {u"&17", 6, I(15)},
        {u"-32768", 6, I(-32768)},
        {u"32768", 6, L(32768)},
        {u"40000%", 6, S(u"40000%")},
        {u"1.5", 6, D(1.5)},
        {u"1.5!", 6, F(1.5f)},
        {u"2.5%", 6, I(2)},
        {u"1.5@", 6, Cur(1.5)},
        {u"3000000000", 6, D(3000000000.0)},
        {u"1E400", 6, S(u"1E400")},
        {u" 12 ", 6, I(12)},
        {u"True", 6, B(true)},
        {u"false", 8, B(false)},
        {u"", 6, Variant()},
        {u"abc", 6, S(u"abc")},
        {u"123^", 7, Dec(u"123")},
        {u"123^", 6, S(u"123^")},
        {u"-5^", 7, Dec(u"-5")},
        {u"&HFFFFFFFFFFFFFFFF^", 7, Dec(u"-1")},
        {u"&H8000000000000000^", 7, Dec(u"-9223372036854775808")},
        {u"#1/2/2000#", 6, Date(2000, 1, 2)},
        {u"#2/30/2000#", 6, Variant()},
        {u"#2/30/2000#", 8, S(u"#2/30/2000#")},
        {u"&HFFFFFFFF", 8, Dec(u"4294967295")},
        {u"&HFFFFFFFFFFFFFFFF", 8, Dec(u"-1")},
        {u"&HFFFFUS", 10, L(65535)},
        {u"&HFFFFS", 8, D(-1)},
        {u"&HFFFFI", 8, D(65535)},
        {u"&O17", 8, L(15)},
        {u"10UL", 10, Dec(u"10")},
        {u"10UL", 8, Dec(u"10")},
        {u"1.5D", 8, Dec(u"1.5")},
        {u"1.5F", 8, D(1.5)},
        {u"10", 8, D(10)},
        {u"1000.0", 10, D(1000)},
        {u"-0.25", 8, D(-0.25)},
        {u"+.5", 8, D(0.5)},
        {u"5.", 8, S(u"5.")},
        {u"1.2.3", 8, S(u"1.2.3")},
        {u"&HFF", 10, L(255)},
        {u"&hff", 8, L(255)},
        {u"&H1D", 8, L(29)},
        {u"&HFFFF", 8, L(65535)},
        {u"&HFFFFFFF", 8, L(268435455)},
        {u"&H7FFFFFFF", 8, L(2147483647)},
        {u"YAPI.INVALID_DOUBLE", 10, S(u"YAPI.INVALID_DOUBLE")},
        {u"\"10\"", 8, S(u"\"10\"")},
        {u"-", 8, S(u"-")},
        {u"10S", 8, D(10)},
        {u"#1/2/2000#", 8, Date(2000, 1, 2)},
    };
    // EXPECT lets the later rows run after a mismatch. The message carries the version because the
    // same text occurs under several versions with different results.
    for (const auto& c : cases)
        EXPECT_EQ(Show(ParseNum::ParseLiteral(c.text, c.version)), Show(c.expected))
            << ToUtf8(c.text) << " (version " << c.version << ")";
}

TEST(ParseNum, LiteralTypes) {
    struct Case {
        const char16_t* text;
        int32_t version;
        const char16_t* type;
    } cases[] = {
        {u"-32768", 6, u"Long"},
        {u"32767", 6, u"Integer"},
        {u"-32767", 6, u"Integer"},
        {u"2147483648", 6, u"Double"},
        {u"&HFFFF", 6, u"Integer"},
        {u"&HFFFF&", 6, u"Long"},
        {u"&H10000", 6, u"Long"},
        {u"&O177777", 6, u"Integer"},
        {u"&O200000", 6, u"Long"},
        {u"&O100000", 6, u"Integer"},
        {u"1.5", 6, u"Double"},
        {u"1.5!", 6, u"Single"},
        {u"1@", 6, u"Currency"},
        {u"1@", 8, u"Decimal"},
        {u"5^", 7, u"LongLong"},
        {u"5^", 6, u""},
        {u"&HFFFFFFFF", 8, u"Integer"},
        {u"&HFFFFFFFFFFFFFFFF", 8, u"Long"},
        {u"&HFFS", 8, u"Short"},
        {u"&HFFUL", 10, u"ULong"},
        {u"10UL", 10, u"ULong"},
        {u"10UL", 9, u"Integer"},
        {u"10UL", 8, u"Integer"},
        {u"10US", 10, u"UShort"},
        {u"3000000000", 8, u"Long"},
        {u"1.5F", 8, u"Single"},
        {u"1.5", 8, u"Double"},
        {u"1.5R", 8, u"Double"},
        {u"1.5D", 8, u"Decimal"},
        {u"abc", 6, u""},
        {u"nothing", 8, u"Object"},
        {u"Nothing", 6, u""},
        {u"VBCRLF", 6, u"String"},
        {u"True", 6, u"Boolean"},
        {u"\"x\"", 6, u"String"},
        {u"\"x\"c", 8, u"Char"},
        {u"\"x\"c", 6, u""},
        {u"#1/2/2000#", 6, u"Date"},
        // The names in other letter cases and lengths, and dates by their first and last letters.
        {u"FALSE", 8, u"Boolean"},
        {u"tRUE", 6, u"Boolean"},
        {u"truer", 8, u""},
        {u"NoThInG", 10, u"Object"},
        {u"vbNewLine", 8, u"String"},
        {u"vbNullStringX", 8, u""},
        {u"vbCr", 6, u"String"},
        {u"noth\u0130ng", 8, u""},
        {u"##", 8, u"Date"},
        {u"#", 8, u""},
        {u"#1/2/2000", 8, u""},
        {u"1/2/2000#", 8, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(ParseNum::GetLiteralType(c.text, c.version)), ToUtf8(c.type))
            << ToUtf8(c.text) << " (version " << c.version << ")";
}

// The type comes from the conversion function at the start of the text, after leading blanks, and
// depends on whether that version knows the name: CShort is unknown in 6 and Short in 8. CType,
// DirectCast and TryCast give their second argument in lower case, with inner parentheses kept, as
// in list(of string). Texts that are plain literals get their literal type. A long s (U+017F) must
// not pass for the s of Str, nor may a name match from its middle.
TEST(ParseNum, ExpressionTypes) {
    struct Case {
        const char16_t* text;
        int32_t version;
        const char16_t* type;
    } cases[] = {
        {u"CInt(x)", 6, u"Integer"},
        {u"  clng(x)", 6, u"Long"},
        {u"CShort(x)", 6, u""},
        {u"CShort(x)", 8, u"Short"},
        {u"CUInt(x)", 9, u""},
        {u"CUInt(x)", 10, u"UInteger"},
        {u"CVar(x)", 6, u"Variant"},
        {u"CCur(x)", 8, u""},
        {u"CLngLng(x)", 7, u""},
        {u"CLongLong(x)", 7, u"LongLong"},
        {u"Chr(65)", 6, u"String"},
        {u"Chr(65)", 8, u"Char"},
        {u"Chr$(65)", 8, u""},
        {u"Asc(\"A\")", 8, u"Integer"},
        {u"IIf(a, b, c)", 8, u"Object"},
        {u"CType(x, Integer)", 8, u"integer"},
        {u"CType(x, Integer)", 6, u""},
        {u"DirectCast(o, List(Of String))", 10, u"list(of string)"},
        {u"42", 6, u"Integer"},
        // Each first letter of a conversion name in both cases, and texts beginning otherwise.
        {u"TRYCAST(o, Form)", 8, u"form"},
        {u"STR(1)", 6, u"String"},
        {u"ascw(c)", 8, u"Integer"},
        {u"\tCDbl(x)", 8, u"Double"},
        {u"directcast(o, A)", 6, u""},
        {u"IIf(a, b, c)", 6, u""},
        {u"True", 8, u"Boolean"},
        {u"Nothing", 8, u"Object"},
        {u"\"x\"c", 8, u"Char"},
        {u"#1/2/2000#", 6, u"Date"},
        {u"", 8, u""},
        {u"   ", 8, u""},
        {u"\u017Ftr(1)", 8, u""},
        {u"xCInt(1)", 8, u""},
        {u"dbl(1)", 8, u""},
        {u"(CInt(x))", 8, u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToUtf8(ParseNum::GetExpressionType(c.text, c.version)), ToUtf8(c.type))
            << ToUtf8(c.text) << " (version " << c.version << ")";
}

// A Decimal holds 96 bits of magnitude. 24 hexadecimal digits of 4 bits or 32 octal digits of 3
// bits fill it exactly, and one digit more gives Empty.
TEST(ParseNum, HexAndOctalToDecimal) {
    EXPECT_EQ(Show(ParseNum::HexToDecimal(u"FFFFFFFFFFFFFFFFFFFFFFFF")),
              Show(Dec(u"79228162514264337593543950335")));
    EXPECT_TRUE(ParseNum::HexToDecimal(u"FFFFFFFFFFFFFFFFFFFFFFFFF").IsEmpty());
    // The result is a Long while it fits in 31 bits and a Decimal from 80000000 on, so the top bit
    // is not taken as a sign here.
    EXPECT_EQ(Show(ParseNum::HexToDecimal(u"7FFFFFFF")), Show(L(2147483647)));
    EXPECT_EQ(Show(ParseNum::HexToDecimal(u"80000000")), Show(Dec(u"2147483648")));
    EXPECT_EQ(Show(ParseNum::OctToDecimal(u"777")), Show(L(511)));
    EXPECT_EQ(Show(ParseNum::OctToDecimal(std::u16string(32, u'7'))),
              Show(Dec(u"79228162514264337593543950335")));
    EXPECT_TRUE(ParseNum::OctToDecimal(std::u16string(33, u'7')).IsEmpty());
    // WrapInt64 reads an unsigned 64-bit value as two's complement: 2^64 - 1 becomes -1. A small
    // Long passes through with its kind unchanged.
    EXPECT_EQ(Show(ParseNum::WrapInt64(Dec(u"18446744073709551615"))), Show(Dec(u"-1")));
    EXPECT_EQ(Show(ParseNum::WrapInt64(L(5))), Show(L(5)));
}

// Suffix readers keep the letter case of the text, so 10ul yields ul. They also depend on the
// version, since UL is a suffix in 10 and not in 9.
TEST(ParseNum, SuffixesAndRecognisers) {
    EXPECT_EQ(ParseNum::GetNetTypeSuffix(u"10ul", 10), u"ul");
    EXPECT_EQ(ParseNum::GetNetTypeSuffix(u"10UL", 9), u"");
    EXPECT_EQ(ParseNum::GetNetTypeSuffix(u"1.5f", 8), u"f");
    EXPECT_EQ(ParseNum::GetNetTypeSuffix(u"10", 8), u"");
    EXPECT_EQ(ParseNum::SuffixTypeName(u"us"), u"UShort");
    EXPECT_EQ(ParseNum::SuffixTypeName(u"$"), u"String");
    EXPECT_EQ(ParseNum::SuffixTypeName(u"X"), u"");
    // The unsigned suffixes go to the next wider signed type, so that US becomes & and UI becomes
    // L. The input 10& also becomes 10L, so applying the conversion twice changes the result
    // again.
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"10US"), u"10&");
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"10UI"), u"10L");
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"10S"), u"10%");
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"10I"), u"10&");
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"10&"), u"10L");
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"1@"), u"1D");
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"1F"), u"1!");
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"1R"), u"1#");
    // A lower-case s is left alone, unlike the S two cases above it in kind: this conversion is
    // case-sensitive.
    EXPECT_EQ(ParseNum::NetSuffixToClassic(u"1s"), u"1s");
    // PeekNumericLiteral returns the literal at the start and stops where it ends, so trailing
    // operators, brackets and blanks are expected here.
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"&HFF& + 1", 6), u"&HFF&");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"12.5E3# * x", 6), u"12.5E3#");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"5", 6), u"5");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"-1.5)", 6), u"-1.5");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"10UL)", 10), u"10UL");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"&O17 ", 8), u"&O17");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"x", 6), u"");
    // Version 6 has no LongLong character, so the caret is left for the exponent operator; version
    // 7 takes it into the literal.
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"5^ ", 6), u"5");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"5^ ", 7), u"5^");
    // VB.NET: the longer of the integer and the real reading is the literal.
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"1.5 * x", 9), u"1.5");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"10L)", 9), u"10L");
    EXPECT_EQ(ParseNum::PeekNumericLiteral(u"10D)", 9), u"10D");
    // The length covers sign, point, exponent and suffix: -2.5E3R counts seven characters.
    EXPECT_EQ(ParseNum::LeadingNumberLength(u"-2.5E3R", 9), 7u);
    EXPECT_EQ(ParseNum::MatchOctalLiteral(u"&O17", 6), u"&O17");
    // The octal matcher needs the whole text to be the literal, unlike PeekNumericLiteral, which
    // accepts text after it.
    EXPECT_EQ(ParseNum::MatchOctalLiteral(u"&O17 + 1", 6), u"");
    EXPECT_EQ(ParseNum::MatchOctalLiteral(u"&17", 8), u"");
    // Blanks around the literal are ignored by this check.
    EXPECT_TRUE(ParseNum::IsHexLiteral(u" &HFF ", 6));
    EXPECT_FALSE(ParseNum::IsHexLiteral(u"&HFG", 6));
    EXPECT_TRUE(ParseNum::IsOctalLiteral(u"&17", 6));
    // Without the letter O, octal is a classic form; version 8 requires &O.
    EXPECT_FALSE(ParseNum::IsOctalLiteral(u"&17", 8));
    EXPECT_TRUE(ParseNum::IsDecimalLiteral(u"1.5E+3", 6));
    EXPECT_TRUE(ParseNum::IsDecimalLiteral(u"10UL", 10));
    EXPECT_FALSE(ParseNum::IsDecimalLiteral(u"1.5.3", 6));
    EXPECT_FALSE(ParseNum::GetDecimalSeparator().empty());
}

// Gives the evaluator tests one known name and an error for any other, so that both the value path
// and the error path can be followed.
class MapConstants : public IConstant {
  public:
    Variant ResolveValue(std::u16string_view name) override {
        // The name is compared by its resolution key, so the upper-case N in the expressions finds
        // this lower-case entry.
        if (ResolutionKey(name) == u"n") return I(4);
        return E(20001);
    }
};

// Texts of one to five pieces drawn from a list by a fixed sequence of numbers from the seed, the
// same on every run.
class PieceTexts {
  public:
    explicit PieceTexts(uint32_t seed) : seed_(seed) {}
    // The array is taken by reference so that N is deduced from the list; adding a piece needs no
    // count to be updated, but it changes the texts a seed produces.
    template <size_t N>
    std::u16string Next(const char16_t* const (&pieces)[N]) {
        std::u16string text;
        // The first draw fixes the piece count, from 1 to 5, before the loop starts; each later
        // draw picks one piece, and repeats are allowed.
        for (uint32_t k = 0, n = 1 + Draw(5); k < n; ++k) text += pieces[Draw(N)];
        return text;
    }

  private:
    // A linear congruential step: the unsigned product wraps modulo 2^32 by design. The upper 16
    // bits are used because the low bits of such a generator repeat after short periods. The bound
    // n must not be zero, and above 65536 some results could not occur.
    uint32_t Draw(uint32_t n) {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) % n;
    }
    // Advanced by every draw, so the texts depend on the order of calls as well as on the starting
    // seed.
    uint32_t seed_;
};

// A classic literal pattern as the version reads it, case-blind: versions 3 to 6 have no LongLong
// character "^" (the anchor at the front stays).
PatternMatch ClassicPattern(std::string_view pattern, int32_t version) {
    // Carets are removed as plain characters, without parsing the pattern: [&%^]? becomes [&%]? in
    // version 6. A pattern passed here must therefore not use a caret for negation or as an
    // escaped character.
    std::string p;
    for (size_t i = 0; i < pattern.size(); ++i)
        if (i == 0 || pattern[i] != '^' || version < 3 || version > 6) p += pattern[i];
    return PatternMatch(p, true);
}

// Each unit from 1 to 0xFFFF between the two texts of each pair, added to texts.
template <size_t N>
void AddEveryUnitBetween(const std::pair<std::u16string_view, std::u16string_view> (&around)[N],
                         std::vector<std::u16string>& texts) {
    // The counter is wider than a UTF-16 unit, because a 16-bit counter would wrap from 0xFFFF to
    // 0 and the loop would not end. Unpaired surrogates are among the units.
    for (char32_t unit = 1; unit <= 0xFFFF; ++unit)
        for (const auto& [before, after] : around) {
            std::u16string t(before);
            t += static_cast<char16_t>(unit);
            t += after;
            texts.push_back(std::move(t));
        }
}

// The hand-written leading-number reader agrees with the literal patterns it reads (for VB.NET
// the longer of the integer and the real form) over generated texts.
TEST(ParseNum, LeadingNumberLengthFollowsThePatterns) {
    // These patterns are anchored at the front and not at the end, since they measure how far a
    // literal reaches into a longer text. The three names ending in 6 drop the caret suffix for
    // versions 3 to 6.
    const PatternMatch classicHexOctal("^&(H[0-9A-F]+|O?[0-7]+)[&%^]?", true);
    const PatternMatch classicUnsigned("^[0-9]+(\\.[0-9]+)?([ED][-+]?[0-9]+)?[%!&#@^]?", true);
    const PatternMatch classicNumber("^[+-]?[0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?[%!&#@^]?", true);
    const PatternMatch classicHexOctal6("^&(H[0-9A-F]+|O?[0-7]+)[&%]?", true);
    const PatternMatch classicUnsigned6("^[0-9]+(\\.[0-9]+)?([ED][-+]?[0-9]+)?[%!&#@]?", true);
    const PatternMatch classicNumber6("^[+-]?[0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?[%!&#@]?", true);
    const PatternMatch netHexOctal("^&(H[0-9A-F]+|O[0-7]+)(S|I|L|%|&|UL|UI|US)?", true);
    const PatternMatch netInteger("^[+-]?[0-9]+(S|I|L|%|&|UL|UI|US)?", true);
    const PatternMatch netReal("^[+-]?[0-9]*\\.?[0-9]+(E[+-]?[0-9]+)?[F!R#D@]?", true);
    // The reference answer chooses a pattern by the first character and the version. The calls to
    // max turn a negative match result into length 0.
    auto expected = [&](std::u16string_view t, int32_t version) -> int {
        if (t.empty()) return 0;
        const bool net = version >= 8, v6 = version >= 3 && version <= 6;
        const char16_t c = t[0];
        const bool digit = c >= u'0' && c <= u'9';
        if (digit && t.size() == 1) return 1;
        if (c == u'&')
            return std::max(0, (net ? netHexOctal : v6 ? classicHexOctal6 : classicHexOctal).MatchLength(t));
        if (!digit && c != u'+' && c != u'-' && c != u'.') return 0;
        // Neither VB.NET pattern covers the other: 10UL has length 4 as an integer and 2 as a
        // real, while 10D has length 2 as an integer and 3 as a real.
        if (net) return std::max({0, netInteger.MatchLength(t), netReal.MatchLength(t)});
        const PatternMatch& p =
            digit ? (v6 ? classicUnsigned6 : classicUnsigned) : (v6 ? classicNumber6 : classicNumber);
        return std::max(0, p.MatchLength(t));
    };
    static const char16_t* const kPieces[] = {
        u"1", u"12", u"7", u"0",  u".",  u"5", u"E", u"e-", u"D+", u"&H", u"&O", u"&", u"FF", u"%", u"!",
        u"#", u"@",  u"^", u"UL", u"us", u"S", u"I", u"L",  u"F",  u"R",  u"D",  u"+", u"-",  u" ", u"x"};
    PieceTexts generated(12345);
    for (int i = 0; i < 20000; ++i) {
        std::u16string t = generated.Next(kPieces);
        // 3 and 6 are the ends of the range without a caret suffix, 7 has it, and 8 and 10 take
        // the VB.NET branch.
        for (int32_t version : {3, 6, 7, 8, 10})
            ASSERT_EQ(static_cast<int>(ParseNum::LeadingNumberLength(t, version)), expected(t, version))
                << ToUtf8(t) << " v" << version;
    }
}

// The hand-written hexadecimal literal check agrees with the literal's pattern, over generated
// texts and over every unit in each place of a short literal (case folding and the end included).
TEST(ParseNum, HexLiteralShapeFollowsThePattern) {
    constexpr std::string_view kPattern = "^&H[0-9A-F]+[&%^]?$";
    std::vector<std::u16string> texts;
    // The list mixes valid parts with near misses, such as g after hexadecimal digits and a line
    // feed, which an end anchor might otherwise let through.
    static const char16_t* const kPieces[] = {u"&H", u"&h", u"&", u"H", u"0", u"9", u"a",  u"F",
                                              u"g",  u"%",  u"^", u"@", u"!", u"#", u"\n", u"x"};
    PieceTexts generated(4321);
    for (int i = 0; i < 5000; ++i) {
        std::u16string t = generated.Next(kPieces);
        texts.push_back(t);
    }
    // The swept unit stands in turn for the H, the sole digit, the character after a digit, and
    // the digit before a suffix.
    static const std::pair<std::u16string_view, std::u16string_view> kAround[] = {
        {u"&", u"1"}, {u"&H", u""}, {u"&H1", u""}, {u"&H", u"&"}};
    AddEveryUnitBetween(kAround, texts);
    for (int32_t version : {3, 6, 7}) {
        const PatternMatch pattern = ClassicPattern(kPattern, version);
        // The pattern has no place for surrounding blanks, but IsHexLiteral accepts them, so the
        // text is trimmed of spaces and tabs before the pattern sees it.
        for (const std::u16string& t : texts)
            ASSERT_EQ(ParseNum::IsHexLiteral(t, version),
                      pattern.Match(TextView::Trim(t, TextView::Blanks::SpaceTab)))
                << ToUtf8(t) << " v" << version;
    }
}

// The hand-read literal forms agree with the regular expressions they stand for, over generated
// texts (every suffix and type character in either case, signs, points, exponents, hex and octal
// shapes, long texts, non-ASCII digits and letters) and over every unit in each place of short
// literals.
TEST(ParseNum, LiteralFormsFollowThePatterns) {
    struct Form {
        ParseNum::LiteralForm form;
        std::string_view pattern;
        bool byVersion;  // the classic forms drop "^" in versions 3 to 6
    };
    // The patterns here end in $, so the entire text must have the form. The two LongLong rows use
    // \d and an escaped caret and are not marked as depending on the version.
    static const Form kForms[] = {
        {ParseNum::LiteralForm::NetHex, "^&H[0-9A-F]+(S|I|L|%|&|UL|UI|US)?$", false},
        {ParseNum::LiteralForm::NetOctal, "^&O[0-7]+(S|I|L|%|&|UL|UI|US)?$", false},
        {ParseNum::LiteralForm::NetInteger, "^[+-]?[0-9]+(S|I|L|%|&|UL|UI|US)?$", false},
        {ParseNum::LiteralForm::NetNumber,
         "^[+-]?([0-9]+(S|I|L|%|&|UL|UI|US)?|[0-9]*\\.?[0-9]+(E[+-]?[0-9]+)?[F!R#D@]?)$", false},
        {ParseNum::LiteralForm::ClassicOctal, "^&O?([0-7]+)[&%^]?$", true},
        {ParseNum::LiteralForm::ClassicInteger, "^[+-]?[0-9]+[%!&#@^]?$", true},
        {ParseNum::LiteralForm::ClassicNumber, "^[+-]?[0-9]*\\.?[0-9]+([ED][-+]?[0-9]+)?[%!&#@^]?$", true},
        {ParseNum::LiteralForm::ClassicUnsignedNumber, "^[0-9]+(\\.[0-9]+)?([ED][-+]?[0-9]+)?[%!&#@^]?$",
         true},
        {ParseNum::LiteralForm::LongLongDigits, "^(\\d+)\\^$", false},
        {ParseNum::LiteralForm::SignedLongLongDigits, "^([+-]\\d+)\\^$", false},
    };
    // Prefixes that stop before a required digit, along with empty text, are listed by hand
    // because random pieces might miss some of them.
    std::vector<std::u16string> texts = {u"",  u"&", u"&H", u"&O", u"+",  u"-",
                                         u".", u"^", u"E",  u"1E", u"1E+"};
    // Ten zeros as one piece allow texts of up to fifty digits, longer than any integer type
    // holds, so a form check must not depend on the value fitting.
    static const char16_t* const kPieces[] = {
        u"0",  u"7",      u"8",      u"9",      u"12",     u".",      u"+",      u"-",      u"&",
        u"&H", u"&h",     u"&O",     u"&o",     u"H",      u"O",      u"a",      u"F",      u"f",
        u"E",  u"e",      u"D",      u"d",      u"S",      u"s",      u"I",      u"i",      u"L",
        u"l",  u"U",      u"u",      u"UL",     u"ui",     u"Us",     u"R",      u"r",      u"C",
        u"%",  u"!",      u"#",      u"@",      u"^",      u"$",      u" ",      u"\t",     u"\n",
        u"x",  u"\u0660", u"\uFF10", u"\u017F", u"\u0131", u"\u0130", u"\u212A", u"\u00E9", u"0000000000"};
    PieceTexts generated(98765);
    for (int i = 0; i < 40000; ++i) texts.push_back(generated.Next(kPieces));
    // Twelve surroundings times 65535 units add 786420 texts, and each form and version runs
    // through the whole list; another pair here lengthens the test noticeably.
    static const std::pair<std::u16string_view, std::u16string_view> kAround[] = {
        {u"", u"1"},  {u"1", u""},   {u"&", u"1"},  {u"&H1", u""}, {u"&O1", u""}, {u"1", u"L"},
        {u"1.", u""}, {u"1.5", u""}, {u"1E", u"5"}, {u"+", u"1"},  {u"1", u"^"},  {u"1U", u""}};
    AddEveryUnitBetween(kAround, texts);
    for (const Form& form : kForms) {
        // Forms that change with the caret run on both sides of the change, in 6 and 7. The others
        // run once, with 8.
        const std::vector<int32_t> versions =
            form.byVersion ? std::vector<int32_t>{6, 7} : std::vector<int32_t>{8};
        for (int32_t version : versions) {
            // The fixed patterns must bypass ClassicPattern. For version 6 it would strip the
            // caret from the escaped \^ and leave \$, which asks for a dollar sign instead.
            const PatternMatch pattern =
                form.byVersion ? ClassicPattern(form.pattern, version) : PatternMatch(form.pattern, true);
            for (const std::u16string& t : texts)
                ASSERT_EQ(ParseNum::HasLiteralForm(t, form.form, version), pattern.Match(t))
                    << form.pattern << " " << ToUtf8(t) << " v" << version;
        }
    }
}

// Covers the three evaluators over the same constants: N resolves to 4 and M to error 20001.
// Doubled quotes inside a string literal collapse to one.
TEST(ParseNum, EvaluateValue) {
    MapConstants constants;
    EXPECT_EQ(Show(ParseNum::EvaluateValue(u"\"a\"\"b\"", 6, &constants)), Show(S(u"a\"b")));
    EXPECT_EQ(Show(ParseNum::EvaluateValue(u"7", 6, &constants)), Show(I(7)));
    EXPECT_EQ(Show(ParseNum::EvaluateValue(u"N + 1", 6, &constants)), Show(D(5)));
    // The error of an unknown name passes through the addition with its code intact, instead of
    // turning into a type mismatch or a number.
    EXPECT_EQ(Show(ParseNum::EvaluateValue(u"M + 1", 6, &constants)), Show(E(20001)));
    EXPECT_EQ(Show(ParseNum::EvaluateValueText(u"N * 2", 6, &constants)), Show(S(u"8")));
    EXPECT_EQ(Show(ParseNum::EvaluateValueText(u"M", 6, &constants)), Show(E(20001)));
    EXPECT_EQ(ParseNum::EvaluateLong(u"&HFF", 6, &constants), 255);
    // The sum 4.5 becomes 4, not 5.
    EXPECT_EQ(ParseNum::EvaluateLong(u"N + 0.5", 6, &constants), 4);
    // EvaluateLong has no error code to hand back: an unresolved name, a non-numeric string and a
    // number above 2147483647 each give nullopt.
    EXPECT_EQ(ParseNum::EvaluateLong(u"M", 6, &constants), std::nullopt);
    EXPECT_EQ(ParseNum::EvaluateLong(u"\"x\"", 6, &constants), std::nullopt);
    EXPECT_EQ(ParseNum::EvaluateLong(u"3000000000", 6, &constants), std::nullopt);
}

// Three dialects meet here. Version 3 takes year-month-day with dashes, version 6 month/day/year
// with slashes, and version 8 either separator, though not both in one date. In version 6 a year
// needs at least three digits, so 999 passes and 99 does not. In version 8 the year 0050 is
// accepted as a literal but comes back as its text, while 0000 gives Empty.
TEST(VBDateLiterals, Table) {
    struct Case {
        const char16_t* text;
        int32_t version;
        Variant expected;
    } cases[] = {
        {u"#1/2/2000#", 6, Date(2000, 1, 2)},
        {u"#1/2/999#", 6, Date(999, 1, 2)},
        {u"#1/2/99#", 6, Variant()},
        {u"#13/1/2000#", 6, Variant()},
        {u"#2/30/2000#", 6, Variant()},
        {u"#1-2-2000#", 6, Variant()},
        {u"#2000-01-02#", 3, Date(2000, 1, 2)},
        {u"#2000-01-02 10:30#", 3, Date(2000, 1, 2, 10, 30)},
        {u"#1/2/2000#", 3, Variant()},
        {u"#1/2/2000#", 8, Date(2000, 1, 2)},
        {u"#1-2-2000#", 8, Date(2000, 1, 2)},
        {u"#1-2/2000#", 8, Variant()},
        {u"#1/1/0050#", 8, S(u"#1/1/0050#")},
        {u"#1/1/0000#", 8, Variant()},
        {u"#10:30#", 6, Time(10, 30)},
        {u"#10 PM#", 6, Time(22, 0)},
        {u"#12 AM#", 6, Time(0, 0)},
        {u"#12:30:15 pm#", 6, Time(12, 30, 15)},
        {u"#25:00#", 6, Variant()},
        {u"#10:60#", 6, Variant()},
        {u"#10.30#", 6, Time(10, 30)},
        {u"#1/2/2000 3:04:05 PM#", 6, Date(2000, 1, 2, 15, 4, 5)},
        {u"#1/2/2000 10 PM#", 6, Date(2000, 1, 2, 22, 0)},
        {u"#12/30/1899 10:00#", 6, Time(10, 0)},
        {u"#1/1/1800 6:00#", 6, Date(1800, 1, 1, 6, 0)},
        {u"##", 6, Variant()},
        {u"# #", 6, Variant()},
        {u"1/2/2000", 6, Variant()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Show(VBDateLiterals::ParseDateLiteral(c.text, c.version)), Show(c.expected))
            << ToUtf8(c.text) << " (version " << c.version << ")";
    // Compared as an exact number, because Show rounds dates to six decimals. 6:00 is a quarter of
    // a day and is taken away from the negative serial.
    EXPECT_EQ(VBDateLiterals::ParseDateLiteral(u"#1/1/1800 6:00#", 6).DoubleValue(),
              VBBuiltins::DateSerial(1800, 1, 1) - 0.25);
    // Midnight given as 12 AM must be 0.0 and not half a day.
    EXPECT_EQ(VBDateLiterals::ParseDateLiteral(u"#12 AM#", 6).DoubleValue(), 0.0);
}

// Positions count from 1, hence the + 1 after each find. The opening # is at 5 and the closing one
// at 14; positions 6 to 13 are inside, and both # characters count as outside. A single # with no
// partner opens nothing.
TEST(VBDateLiterals, InsideDateLiteral) {
    const std::u16string text = u"x = #1/2/2000# + 1";
    const size_t first = text.find(u'#') + 1;
    const size_t second = text.rfind(u'#') + 1;
    EXPECT_FALSE(VBDateLiterals::IsInDateLiteral(text, first, 6));
    for (size_t p = first + 1; p < second; ++p) EXPECT_TRUE(VBDateLiterals::IsInDateLiteral(text, p, 6)) << p;
    EXPECT_FALSE(VBDateLiterals::IsInDateLiteral(text, second, 6));
    EXPECT_FALSE(VBDateLiterals::IsInDateLiteral(text, second + 2, 6));
    EXPECT_FALSE(VBDateLiterals::IsInDateLiteral(u"a # b", 4, 6));
    // Recognising a literal and having a date value for it are separate: 0050 passes here in
    // version 8 although the table above gets its text back.
    EXPECT_TRUE(VBDateLiterals::IsDateLiteral(u"#1/1/0050#", 8));
    EXPECT_FALSE(VBDateLiterals::IsDateLiteral(u"#1/1/0050#", 6));
    // For pm, 12 is added below 12 alone, so 12 pm stays noon and an hour already in 24-hour form
    // is kept. For am, 12 becomes 0.
    EXPECT_EQ(VBDateLiterals::AdjustHour(u"pm", 13), 13);
    EXPECT_EQ(VBDateLiterals::AdjustHour(u"pm", 12), 12);
    EXPECT_EQ(VBDateLiterals::AdjustHour(u"pm", 1), 13);
    EXPECT_EQ(VBDateLiterals::AdjustHour(u"am", 12), 0);
}

// The cursor answers what IsInDateLiteral answers at every position, asked in ascending order as a
// scan along the line asks, and again when asked backwards.
TEST(VBDateLiterals, TheCursorAnswersAsTheSearchFromTheLineStartDoes) {
    // The lines include a # inside a string, a pair of # around text that is no date, a # without
    // partner and a line with none, next to lines holding one or two real literals.
    const std::u16string lines[] = {
        u"x = #1/2/2000#: y = 1: z = #3/4/2000 10:30 PM#: w = 2",
        u"d = #1/2/2000#: x = 1: x = 2: d = #3/4/2000#",
        u"s = \"#\": t = #12:00#: u = # not a date #: v = 1",
        u"#1/2/2000#",
        u"no hash: at all",
        u"a # b",
        u"#2000-01-02# : #10 AM#",
    };
    for (const std::u16string& line : lines) {
        for (int version : {3, 6, 8}) {
            VBDateLiterals::DateLiteralCursor cursor(line, version);
            // The range starts at 0, before the first character, and ends one past the last, so
            // positions outside the line are compared too.
            for (size_t p = 0; p <= line.size() + 1; ++p)
                EXPECT_EQ(cursor.Contains(p), VBDateLiterals::IsInDateLiteral(line, p, version))
                    << ToUtf8(line) << " at " << p << " (version " << version << ")";
            // The same cursor is reused after reaching the end, so it has to cope with going back.
            // The step is capped at p because an unsigned position would wrap below zero.
            for (size_t p = line.size(); p > 0; p -= std::min<size_t>(p, 3))
                EXPECT_EQ(cursor.Contains(p), VBDateLiterals::IsInDateLiteral(line, p, version))
                    << ToUtf8(line) << " back at " << p << " (version " << version << ")";
        }
    }
}

// The text between two date literals of a long line holds a letter at once: refused without the
// patterns, and whatever the length, an answer of Empty.
TEST(VBDateLiterals, TextWithOtherCharactersIsNoDateLiteral) {
    EXPECT_TRUE(VBDateLiterals::ParseDateLiteral(u"#: x = 1: x = 2: #", 6).IsEmpty());
    EXPECT_TRUE(VBDateLiterals::ParseDateLiteral(u"#1/2/2000 x#", 6).IsEmpty());
    // Blanks just inside the # characters are allowed, so the early refusal must not trip over
    // them or over the letters of PM.
    EXPECT_EQ(VBDateLiterals::ParseDateLiteral(u"# 1/2/2000 10 PM #", 6).Type(), VariantType::Date);
}

}  // namespace
}  // namespace codrovan
