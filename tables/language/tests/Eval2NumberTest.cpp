/*
 * Pins down how number literals are read, with a single table serving two tests. The first
 * evaluates each literal alone through Eval2 and compares kind and value with the table's answer
 * for the version. The second picks the plain decimals out of the same table, adds a blank or a
 * tab, and compares Eval2 with ParseNum instead of with the table. A row added to the table
 * therefore extends the first test, and the second too if it holds nothing but digits and at most
 * one inner point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#include "platform/Utf.h"
#include "tables/language/Eval2.h"
#include "tables/language/ParseNum.h"
#include "tables/language/Variant.h"
#include "tables/language/tests/TestValues.h"

namespace codrovan {
namespace {

using testvalues::Show;

// Kind matters as much as value. In versions 6 and 7 a whole value written with a point or an
// exponent takes the smallest of Integer, Long and Double that holds it: 32767.0 is an Integer,
// 32768.0 a Long, 2147483648.0 a Double, while versions 8 and 10 give Double for all three. Digits
// alone give Double in each version. &HFFFF is the Integer -1 in versions 6 and 7, and the Long
// 65535 in versions 8 and 10.
struct NumberCase {
    // Must not be empty, since the second test looks at the last character of the literal.
    const char16_t* literal;
    // Kind and value in versions 6, 7, 8 and 10.
    const char* answers[4];
};

// The answers of the reader before plain decimal literals were read directly.
const NumberCase kCases[] = {
    {u"0", {"Double 0", "Double 0", "Double 0", "Double 0"}},
    {u"7", {"Double 7", "Double 7", "Double 7", "Double 7"}},
    {u"007", {"Double 7", "Double 7", "Double 7", "Double 7"}},
    {u"8.0", {"Integer 8", "Integer 8", "Double 8", "Double 8"}},
    {u"1.5", {"Double 1.5", "Double 1.5", "Double 1.5", "Double 1.5"}},
    {u"0.1", {"Double 0.1", "Double 0.1", "Double 0.1", "Double 0.1"}},
    {u"3.14159", {"Double 3.14159", "Double 3.14159", "Double 3.14159", "Double 3.14159"}},
    {u"007.50", {"Double 7.5", "Double 7.5", "Double 7.5", "Double 7.5"}},
    {u"32767", {"Double 32767", "Double 32767", "Double 32767", "Double 32767"}},
    {u"32768", {"Double 32768", "Double 32768", "Double 32768", "Double 32768"}},
    {u"32767.0", {"Integer 32767", "Integer 32767", "Double 32767", "Double 32767"}},
    {u"32768.0", {"Long 32768", "Long 32768", "Double 32768", "Double 32768"}},
    {u"2147483647", {"Double 2147483647", "Double 2147483647", "Double 2147483647", "Double 2147483647"}},
    {u"2147483648", {"Double 2147483648", "Double 2147483648", "Double 2147483648", "Double 2147483648"}},
    {u"2147483647.0", {"Long 2147483647", "Long 2147483647", "Double 2147483647", "Double 2147483647"}},
    {u"2147483648.0", {"Double 2147483648", "Double 2147483648", "Double 2147483648", "Double 2147483648"}},
    {u"123456789012345",
     {"Double 123456789012345", "Double 123456789012345", "Double 123456789012345",
      "Double 123456789012345"}},
    {u"1234567890123456",
     {"Double 1.23456789012346E+15", "Double 1.23456789012346E+15", "Double 1.23456789012346E+15",
      "Double 1.23456789012346E+15"}},
    {u"12345678901234.5",
     {"Double 12345678901234.5", "Double 12345678901234.5", "Double 12345678901234.5",
      "Double 12345678901234.5"}},
    {u"123456789012345.5",
     {"Double 123456789012346", "Double 123456789012346", "Double 123456789012346",
      "Double 123456789012346"}},
    {u"0.00000000000001", {"Double 1E-14", "Double 1E-14", "Double 1E-14", "Double 1E-14"}},
    {u"0.000000000000000000000001", {"Double 1E-24", "Double 1E-24", "Double 1E-24", "Double 1E-24"}},
    {u"99999999999999999999.5", {"Double 1E+20", "Double 1E+20", "Double 1E+20", "Double 1E+20"}},
    {u"1.50000000000000000001", {"Double 1.5", "Double 1.5", "Double 1.5", "Double 1.5"}},
    {u"1e3", {"Integer 1000", "Integer 1000", "Double 1000", "Double 1000"}},
    {u"1E3", {"Integer 1000", "Integer 1000", "Double 1000", "Double 1000"}},
    {u"1.5E+2", {"Integer 150", "Integer 150", "Double 150", "Double 150"}},
    {u"1.5e-2", {"Double 0.015", "Double 0.015", "Double 0.015", "Double 0.015"}},
    {u"1.5D2", {"Integer 150", "Integer 150", "Error 20003", "Error 20003"}},
    {u"2.5E", {"Error 20002", "Error 20002", "Error 20002", "Error 20002"}},
    {u"8.", {"Error 20002", "Error 20002", "Error 20002", "Error 20002"}},
    {u"8.x", {"Error 20002", "Error 20002", "Error 20002", "Error 20002"}},
    {u"8.0.1", {"Error 20003", "Error 20003", "Error 20003", "Error 20003"}},
    {u"8.0x", {"Error 20002", "Error 20002", "Error 20002", "Error 20002"}},
    {u"1.5#", {"Double 1.5", "Double 1.5", "Double 1.5", "Double 1.5"}},
    {u"1.5!", {"Single 1.5", "Single 1.5", "Double 1.5", "Double 1.5"}},
    {u"1.5@", {"Currency 1.5", "Currency 1.5", "Decimal 1.5", "Decimal 1.5"}},
    {u"1.5%", {"Integer 2", "Integer 2", "Error 20005", "Error 20005"}},
    {u"1.5&", {"Long 2", "Long 2", "Error 20005", "Error 20005"}},
    {u"1.5F", {"Error 20002", "Error 20002", "Double 1.5", "Double 1.5"}},
    {u"1.5R", {"Error 20002", "Error 20002", "Double 1.5", "Double 1.5"}},
    {u"1.5D", {"Error 20002", "Error 20002", "Decimal 1.5", "Decimal 1.5"}},
    {u"1.5S", {"Error 20002", "Error 20002", "Error 20005", "Error 20005"}},
    {u"10%", {"Integer 10", "Integer 10", "Double 10", "Double 10"}},
    {u"10&", {"Long 10", "Long 10", "Decimal 10", "Decimal 10"}},
    {u"10#", {"Double 10", "Double 10", "Double 10", "Double 10"}},
    {u"10!", {"Single 10", "Single 10", "Double 10", "Double 10"}},
    {u"10@", {"Currency 10", "Currency 10", "Decimal 10", "Decimal 10"}},
    {u"10S", {"Error 20002", "Error 20002", "Double 10", "Double 10"}},
    {u"10I", {"Error 20002", "Error 20002", "Double 10", "Double 10"}},
    {u"10L", {"Error 20002", "Error 20002", "Decimal 10", "Decimal 10"}},
    {u"10US", {"Error 20002", "Error 20002", "Double 10", "Double 10"}},
    {u"10UI", {"Error 20002", "Error 20002", "Decimal 10", "Decimal 10"}},
    {u"10UL", {"Error 20002", "Error 20002", "Decimal 10", "Decimal 10"}},
    {u"10^", {"Error 20000", "Decimal 10", "Error 20000", "Error 20000"}},
    {u"1.5^", {"Error 20000", "Double 1.5", "Error 20000", "Error 20000"}},
    {u"40000&", {"Long 40000", "Long 40000", "Decimal 40000", "Decimal 40000"}},
    {u"40000%", {"Error 20005", "Error 20005", "Double 40000", "Double 40000"}},
    {u"&H10", {"Integer 16", "Integer 16", "Long 16", "Long 16"}},
    {u"&HFFFF", {"Integer -1", "Integer -1", "Long 65535", "Long 65535"}},
    {u"&H8000&", {"Long 32768", "Long 32768", "Long 32768", "Long 32768"}},
    {u"&O17", {"Integer 15", "Integer 15", "Long 15", "Long 15"}},
    {u"&17", {"Integer 15", "Integer 15", "Error 20003", "Error 20003"}},
    {u"1e400", {"Error 20005", "Error 20005", "Error 20005", "Error 20005"}},
    {u"1.5E400", {"Error 20005", "Error 20005", "Error 20005", "Error 20005"}},
};

// A number literal alone, in every version: whole numbers, points, limits of Integer and Long, the
// longest exact Double, exponents, type characters and suffixes, hexadecimal and octal forms, a
// point without digits, and values too large to read.
TEST(Eval2Number, LiteralsReadAsBefore) {
    // One evaluator reads the whole table, so a literal that ends in an Error must leave nothing
    // behind that changes the next one.
    Eval2 eval;
    // The order must match the columns of answers, because the same index picks the version and
    // the expected text.
    const int32_t versions[] = {6, 7, 8, 10};
    for (const NumberCase& c : kCases) {
        for (size_t i = 0; i < 4; ++i) {
            // Show puts the kind before the value, so an Integer 8 does not pass for a Double 8.
            EXPECT_EQ(Show(eval.Evaluate(c.literal, versions[i])), c.answers[i])
                << ToUtf8(c.literal) << " (version " << versions[i] << ")";
        }
    }
}

// A plain decimal literal ended by a blank is read directly: the same
// kind and the same value, to the bit, as the literal reader gives the literal alone.
TEST(Eval2Number, PlainDecimalsMatchTheLiteralReader) {
    Eval2 eval;
    int compared = 0;
    for (const NumberCase& c : kCases) {
        const std::u16string literal(c.literal);
        // Exponents, type characters, suffixes and the & forms drop out here: 1e3, 1.5# and &H10
        // are not plain decimals.
        if (literal.find_first_not_of(u"0123456789.") != std::u16string::npos) continue;
        // A point at the end, as in 8., or a second point, as in 8.0.1, makes an Error in the
        // table and not a number.
        if (literal.back() == u'.' || std::count(literal.begin(), literal.end(), u'.') > 1) continue;
        // Version 3 has no column in the table; it can be tested here because the expected value
        // comes from the literal reader.
        for (const int32_t version : {3, 6, 7, 8, 10}) {
            const Variant expected = ParseNum::ParseLiteral(literal, version);
            // The added character makes the text differ from the bare literal of the first test.
            for (const char16_t* tail : {u" ", u"\t"}) {
                const Variant read = eval.Evaluate(literal + tail, version);
                EXPECT_EQ(Show(read), Show(expected)) << ToUtf8(literal) << " (version " << version << ")";
                // The shown text is rounded to 15 digits, as 1234567890123456 becomes
                // 1.23456789012346E+15, so equal texts do not prove equal values.
                EXPECT_TRUE(read == expected) << ToUtf8(literal) << " (version " << version << ")";
                // DoubleValue is read for Doubles alone; rows such as 8.0 in version 6, which give
                // an Integer, rest on the two checks above.
                if (read.Type() == VariantType::Double && expected.Type() == VariantType::Double) {
                    // Comparing the bits finds a difference in the last binary digit, and also
                    // tells 0 from -0, which == takes as equal.
                    EXPECT_EQ(std::bit_cast<uint64_t>(read.DoubleValue()),
                              std::bit_cast<uint64_t>(expected.DoubleValue()));
                }
                // Counts one comparison for each literal, version and tail, so a literal that
                // passes both filters adds 5 * 2 = 10.
                ++compared;
            }
        }
    }
    // Keeps the test from passing with nothing compared: if the filters let ten literals or fewer
    // through, the count is at most 100 and this fails.
    EXPECT_GT(compared, 100);
}

}  // namespace
}  // namespace codrovan
