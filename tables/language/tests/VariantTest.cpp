/*
 * Checks the results of Variant operators and conversions, and of Decimal arithmetic, against
 * values that follow Visual Basic rules. The Variant tests are tables: a row pairs a label with a
 * deferred call and the outcome it should have, and one loop at the end of the test runs the rows.
 * Result tables compare the Show text of both sides; the error table compares the number that
 * ErrorOf takes from a thrown VBError. Rows share no state, so they can be added or reordered
 * freely. A mismatch reports the label of its row and the loop goes on. The Decimal test makes its
 * checks one by one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "platform/VBError.h"
#include "tables/language/Variant.h"
#include "tables/language/tests/TestValues.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

using namespace testvalues;
using namespace VariantOps;
using Op = std::function<Variant()>;

// Runs op for its exception alone and drops the result. A VBError becomes its number; a call that
// returns normally gives 0, which differs from the error numbers expected below, so a missing
// error fails the check. An exception of another type is not caught here and ends the running
// test.
int ErrorOf(const Op& op) {
    try {
        op();
    } catch (const VBError& e) {
        return e.Number();
    }
    return 0;
}

// The call is stored rather than its result, so filling a table runs none of the operations under
// test; they run in the checking loop. An error thrown there is not caught, so it ends the test
// before the later rows.
struct Case {
    const char* name;
    Op op;
    Variant expected;
};

// Integer has 16 bits here, Long 32, and Byte holds 0 to 255. A whole-number result that leaves
// its type moves to a wider one instead of failing: 32767 + 1 goes from Integer to Long, 200 + 100
// from Byte to Integer, 2147483647 + 1 from Long to Double. The Byte difference 1 - 2 becomes
// Integer as well, since Byte has no negative values.
TEST(Variant, ArithmeticTypesAndPromotion) {
    const std::vector<Case> cases = {
        {"Integer 32767 + Integer 1 is Long", [] { return Add(I(32767), I(1)); }, L(32768)},
        {"Integer + Integer stays Integer", [] { return Add(I(2), I(3)); }, I(5)},
        {"Byte + Byte overflow is Integer", [] { return Add(Y(200), Y(100)); }, I(300)},
        {"Byte - Byte below zero is Integer", [] { return Subtract(Y(1), Y(2)); }, I(-1)},
        {"Byte + Byte", [] { return Add(Y(1), Y(2)); }, Y(3)},
        {"Long overflow is Double", [] { return Add(L(2147483647), L(1)); }, D(2147483648.0)},
        {"Long * Long overflow is Double", [] { return Multiply(L(65536), L(65536)); }, D(4294967296.0)},
        {"Integer * Integer overflow is Long", [] { return Multiply(I(300), I(300)); }, L(90000)},
        {"Long + Single is Double", [] { return Add(L(1), F(0.5f)); }, D(1.5)},
        {"Integer + Single is Single", [] { return Add(I(1), F(0.5f)); }, F(1.5f)},
        {"Single overflow is Double", [] { return Multiply(F(std::ldexp(1.0f, 127)), F(4.0f)); },
         D(std::ldexp(1.0, 129))},
        {"Boolean + Boolean is Integer", [] { return Add(B(true), B(true)); }, I(-2)},
        {"Empty + Empty is Integer 0", [] { return Add(Variant(), Variant()); }, I(0)},
        {"Empty + Long", [] { return Add(Variant(), L(5)); }, L(5)},
        {"Null propagates", [] { return Add(Null(), I(1)); }, Null()},
        {"String + String concatenates", [] { return Add(S(u"a"), S(u"b")); }, S(u"ab")},
        {"numeric String + number is Double", [] { return Add(S(u"5"), I(1)); }, D(6)},
        {"String + Empty", [] { return Add(S(u"a"), Variant()); }, S(u"a")},
        {"Currency + Double is Currency", [] { return Add(Cur(1.5), D(0.25)); }, Cur(1.75)},
        {"Currency * Double is Double", [] { return Multiply(Cur(1.5), D(2)); }, D(3)},
        {"Currency * Integer", [] { return Multiply(Cur(1.5), I(3)); }, Cur(4.5)},
        {"Decimal + Double is Decimal", [] { return Add(Dec(u"0.1"), D(0.2)); }, Dec(u"0.3")},
        {"Decimal exact", [] { return Subtract(Dec(u"1"), Dec(u"0.9")); }, Dec(u"0.1")},
        {"Date + number is Date", [] { return Add(Variant::FromDate(36526), I(1)); },
         Variant::FromDate(36527)},
        {"Date - Date is Double", [] { return Subtract(Variant::FromDate(36527), Variant::FromDate(36526)); },
         D(1)},
        {"/ gives Double", [] { return Divide(I(1), I(4)); }, D(0.25)},
        {"/ of two Singles gives Single", [] { return Divide(F(1), F(4)); }, F(0.25f)},
        {"/ with Decimal gives Decimal", [] { return Divide(Dec(u"1"), I(3)); },
         Dec(u"0.3333333333333333333333333333")},
        {"\\ rounds operands half to even", [] { return IntDivide(D(2.5), D(1.5)); }, L(1)},
        {"\\ of Integers", [] { return IntDivide(I(7), I(2)); }, I(3)},
        {"\\ of Integer -32768 by -1 promotes", [] { return IntDivide(I(-32768), I(-1)); }, L(32768)},
        {"Mod keeps the sign of the dividend", [] { return Mod(I(-7), I(3)); }, I(-1)},
        {"Mod of Doubles is Long", [] { return Mod(D(7.5), D(2)); }, L(0)},
        {"^ gives Double", [] { return Power(I(2), I(10)); }, D(1024)},
        {"negated Integer -32768 is Long", [] { return Negate(I(-32768)); }, L(32768)},
        {"negated Byte is Integer", [] { return Negate(Y(5)); }, I(-5)},
        {"negated Boolean", [] { return Negate(B(true)); }, I(1)},
        {"& with Null", [] { return Concat(S(u"a"), Null()); }, S(u"a")},
        {"& of two Nulls", [] { return Concat(Null(), Null()); }, Null()},
        {"& of numbers", [] { return Concat(I(1), D(0.5)); }, S(u"10.5")},
    };
    // Both sides are compared as text, so a row can tell apart no more than Show writes out.
    // Comparing with Equal would not do for the Null rows, as it answers Null there.
    for (const auto& c : cases) EXPECT_EQ(Show(c.op()), Show(c.expected)) << c.name;
}

// The numbers are the Visual Basic ones: 5 invalid procedure call or argument, 6 overflow, 11
// division by zero, 13 type mismatch, 94 invalid use of Null. Note that 0 / 0 expects 6 while 1 /
// 0 expects 11.
TEST(Variant, ErrorsOfOperators) {
    // The inner pair holds the call and its error number. Narrowing conversions fail where the
    // operators would widen: 40000 is above the Integer limit 32767 and 3E+9 above the Long limit
    // 2147483647. Currency ends near 922337203685477, so 900000000000000 * 100 overflows, and
    // 1E+39 exceeds the largest Single, about 3.4E+38.
    const std::vector<std::pair<const char*, std::pair<Op, int>>> cases = {
        {"1 / 0", {[] { return Divide(I(1), I(0)); }, 11}},
        {"0 / 0", {[] { return Divide(I(0), I(0)); }, 6}},
        {"1 \\ 0", {[] { return IntDivide(I(1), I(0)); }, 11}},
        {"1 Mod 0", {[] { return Mod(I(1), I(0)); }, 11}},
        {"text arithmetic", {[] { return Add(S(u"a"), I(1)); }, 13}},
        {"Double overflow", {[] { return Multiply(D(1e300), D(1e300)); }, 6}},
        {"Currency overflow", {[] { return Multiply(Cur(900000000000000.0), I(100)); }, 6}},
        {"0 ^ -1", {[] { return Power(I(0), I(-1)); }, 5}},
        {"-8 ^ 0.5", {[] { return Power(I(-8), D(0.5)); }, 5}},
        {"CInt(40000)", {[] { return CInt(L(40000)); }, 6}},
        {"CByte(-1)", {[] { return CByte(I(-1)); }, 6}},
        {"CLng(3E+9)", {[] { return CLng(D(3e9)); }, 6}},
        {"CInt of text", {[] { return CInt(S(u"x")); }, 13}},
        {"CInt(Null)", {[] { return CInt(Null()); }, 94}},
        {"CDate of text", {[] { return CDate(S(u"hello")); }, 13}},
        {"CDate out of range", {[] { return CDate(D(1e7)); }, 6}},
        {"Chr(256)", {[] { return Chr(I(256)); }, 5}},
        {"Asc(\"\")", {[] { return Asc(S(u"")); }, 5}},
        {"Sqr(-1)", {[] { return MathFunction(u"sqr", I(-1)); }, 5}},
        {"Log(0)", {[] { return MathFunction(u"log", I(0)); }, 5}},
        {"Exp(1000)", {[] { return MathFunction(u"exp", I(1000)); }, 6}},
        {"CSng(1E+39)", {[] { return CSng(D(1e39)); }, 6}},
    };
    // ErrorOf catches the error within the row, so an expected throw does not keep the later rows
    // from running.
    for (const auto& [name, c] : cases) EXPECT_EQ(ErrorOf(c.first), c.second) << name;
}

TEST(Variant, ConversionsRoundHalfToEven) {
    // Dates are day counts with the time as the fraction: 36527 is January 2, 2000, and .5 is
    // noon. A value below one day, such as 0.75, prints as a time alone. Currency has four
    // decimals, so 0.00005, half of the last place, goes to the even 0. Val reads &HFFFF as a
    // 16-bit number, -1; the trailing & makes it a Long, 65535. Str puts a blank where a negative
    // number has its minus sign.
    const std::vector<Case> cases = {
        {"CInt(2.5)", [] { return CInt(D(2.5)); }, I(2)},
        {"CInt(3.5)", [] { return CInt(D(3.5)); }, I(4)},
        {"CInt(-2.5)", [] { return CInt(D(-2.5)); }, I(-2)},
        {"CInt(\"2.5\")", [] { return CInt(S(u"2.5")); }, I(2)},
        {"CLng(Currency 2.5)", [] { return CLng(Cur(2.5)); }, L(2)},
        {"CLng(Currency 3.5)", [] { return CLng(Cur(3.5)); }, L(4)},
        {"CLng(Decimal 4.5)", [] { return CLng(Dec(u"4.5")); }, L(4)},
        {"CByte(254.5)", [] { return CByte(D(254.5)); }, Y(254)},
        {"CBool(\"True\")", [] { return CBool(S(u"true")); }, B(true)},
        {"CBool(0)", [] { return CBool(I(0)); }, B(false)},
        {"CBool(\"5\")", [] { return CBool(S(u"5")); }, B(true)},
        {"CCur(1.23456)", [] { return CCur(D(1.23456)); }, Cur(1.2346)},
        {"CCur(0.00005)", [] { return CCur(D(0.00005)); }, Cur(0)},
        {"CDec(\"1.5\")", [] { return CDec(S(u"1.5")); }, Dec(u"1.5")},
        {"CDec(0.1)", [] { return CDec(D(0.1)); }, Dec(u"0.1")},
        {"CDbl(\"1,000.5\")", [] { return CDbl(S(u"1,000.5")); }, D(1000.5)},
        {"CDbl(\"&HFF\")", [] { return CDbl(S(u"&HFF")); }, D(-1 + 256)},
        {"CSng(0.1)", [] { return CSng(D(0.1)); }, F(0.1f)},
        {"CStr(0.5)", [] { return CStr(D(0.5)); }, S(u"0.5")},
        {"CStr(True)", [] { return CStr(B(true)); }, S(u"True")},
        {"CStr(Currency 1.5)", [] { return CStr(Cur(1.5)); }, S(u"1.5")},
        {"CStr(Date)", [] { return CStr(Variant::FromDate(36527.5)); }, S(u"1/2/2000 12:00:00 PM")},
        {"CStr(time)", [] { return CStr(Variant::FromDate(0.75)); }, S(u"6:00:00 PM")},
        {"CDate(\"1/2/2000 3:04 PM\")", [] { return CDate(S(u"1/2/2000 3:04 PM")); },
         Variant::FromDate(36527 + VBBuiltins::TimeSerial(15, 4, 0))},
        {"CDate(\"2000-01-02\")", [] { return CDate(S(u"2000-01-02")); }, Variant::FromDate(36527)},
        {"CDate(\"10:30\")", [] { return CDate(S(u"10:30")); },
         Variant::FromDate(VBBuiltins::TimeSerial(10, 30, 0))},
        {"CDate(36527)", [] { return CDate(L(36527)); }, Variant::FromDate(36527)},
        {"Int(-2.5)", [] { return Int(D(-2.5)); }, D(-3)},
        {"Fix(-2.5)", [] { return Fix(D(-2.5)); }, D(-2)},
        {"Int(Single)", [] { return Int(F(2.5f)); }, F(2)},
        {"Int(Currency -1.5)", [] { return Int(Cur(-1.5)); }, Cur(-2)},
        {"Fix(Currency -1.5)", [] { return Fix(Cur(-1.5)); }, Cur(-1)},
        {"Int(Decimal -1.5)", [] { return Int(Dec(u"-1.5")); }, Dec(u"-2")},
        {"Int(Boolean)", [] { return Int(B(true)); }, I(-1)},
        {"Int(Null)", [] { return Int(Null()); }, Null()},
        {"Abs(Integer -32768)", [] { return Abs(I(-32768)); }, L(32768)},
        {"Sgn(-0.5)", [] { return Sgn(D(-0.5)); }, I(-1)},
        {"Val(\"&HFFFF\")", [] { return Val(S(u"&HFFFF")); }, D(-1)},
        {"Val(\"&HFFFF&\")", [] { return Val(S(u"&HFFFF&")); }, D(65535)},
        {"Str(1E+20)", [] { return Str(D(1e20)); }, S(u" 1E+20")},
        {"Str(-0.5)", [] { return Str(D(-0.5)); }, S(u"-.5")},
        {"Str(Integer 7)", [] { return Str(I(7)); }, S(u" 7")},
        {"Str(Currency 0.5)", [] { return Str(Cur(0.5)); }, S(u" .5")},
        {"Chr(128)", [] { return Chr(I(128)); }, S(u"\u20ac")},
        {"ChrW(-1)", [] { return ChrW(I(-1)); }, S(u"\uffff")},
        {"Asc(\"\u20ac\")", [] { return Asc(S(u"\u20ac")); }, I(128)},
        {"AscW(\"\uffff\")", [] { return AscW(S(u"\uffff")); }, I(-1)},
        {"AscB(\"A\")", [] { return AscB(S(u"A")); }, Y(65)},
        {"Format(0.25, \"0%\")", [] { return Format(D(0.25), u"0%"); }, S(u"25%")},
        {"Format(1234, \"#,##0\")", [] { return Format(L(1234), u"#,##0"); }, S(u"1,234")},
        {"Format(Date, \"yyyy-mm-dd\")", [] { return Format(Variant::FromDate(36527), u"yyyy-mm-dd"); },
         S(u"2000-01-02")},
        {"Format(\"12\", \"0.00\")", [] { return Format(S(u"12"), u"0.00"); }, S(u"12.00")},
        {"Format(Null)", [] { return Format(Null(), u"0"); }, S(u"")},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(c.op()), Show(c.expected)) << c.name;
}

// Comparing with Null gives Null, so even Null = Null is not True. A number ranks below text
// whatever the text says, hence 5 < "4" is True.
TEST(Variant, ComparisonAndLogic) {
    using CM = CompareMethod;
    // The logic operators work on bits, with True as -1, all bits set: 6 And 3 is 2, 6 Xor 3 is 5,
    // and Not of Byte 1 is 254 because the result stays in eight bits. Not 2.5 rounds to 2 first
    // and gives -3. Next to Null, the result is known when the other operand settles it alone:
    // False And Null is False and True Or Null is True, but True And Null stays Null.
    const std::vector<Case> cases = {
        {"1 = 1.0", [] { return Equal(I(1), D(1.0), CM::Binary); }, B(true)},
        {"text compare ignores case", [] { return Equal(S(u"abc"), S(u"ABC"), CM::Text); }, B(true)},
        {"binary compare", [] { return Equal(S(u"abc"), S(u"ABC"), CM::Binary); }, B(false)},
        {"number < text", [] { return Less(I(5), S(u"4"), CM::Text); }, B(true)},
        {"Empty = 0", [] { return Equal(Variant(), I(0), CM::Text); }, B(true)},
        {"Empty = \"\"", [] { return Equal(Variant(), S(u""), CM::Text); }, B(true)},
        {"Null = Null", [] { return Equal(Null(), Null(), CM::Text); }, Null()},
        {"Decimal vs Double", [] { return Less(Dec(u"0.1"), D(0.2), CM::Text); }, B(true)},
        {"Currency vs Long", [] { return Greater(Cur(2.5), L(2), CM::Text); }, B(true)},
        {"True = -1", [] { return Equal(B(true), I(-1), CM::Text); }, B(true)},
        {"Like text", [] { return VariantOps::Like(S(u"Form1"), S(u"form#"), CM::Text); }, B(true)},
        {"Like Null", [] { return VariantOps::Like(Null(), S(u"*"), CM::Text); }, Null()},
        {"True And False", [] { return And(B(true), B(false)); }, B(false)},
        {"Integer And Integer", [] { return And(I(6), I(3)); }, I(2)},
        {"Byte Or Byte", [] { return Or(Y(6), Y(3)); }, Y(7)},
        {"Long Xor", [] { return Xor(L(6), I(3)); }, L(5)},
        {"Eqv", [] { return Eqv(I(0), I(0)); }, I(-1)},
        {"Imp", [] { return Imp(B(true), B(false)); }, B(false)},
        {"Not Byte", [] { return Not(Y(1)); }, Y(254)},
        {"Not Integer", [] { return Not(I(0)); }, I(-1)},
        {"Not Double rounds", [] { return Not(D(2.5)); }, L(-3)},
        {"Not Null", [] { return Not(Null()); }, Null()},
        {"False And Null", [] { return And(B(false), Null()); }, B(false)},
        {"True And Null", [] { return And(B(true), Null()); }, Null()},
        {"True Or Null", [] { return Or(B(true), Null()); }, B(true)},
        {"False Or Null", [] { return Or(B(false), Null()); }, Null()},
        {"Null Xor True", [] { return Xor(Null(), B(true)); }, Null()},
        {"False Imp Null", [] { return Imp(B(false), Null()); }, B(true)},
        {"Null Imp True", [] { return Imp(Null(), B(true)); }, B(true)},
        {"Null Imp False", [] { return Imp(Null(), B(false)); }, Null()},
    };
    for (const auto& c : cases) EXPECT_EQ(Show(c.op()), Show(c.expected)) << c.name;
}

// A Decimal reaches up to 2^96 - 1 = 79228162514264337593543950335 in magnitude and keeps at most
// 28 decimal places. The first two checks stand on either side of that limit: one sum just reaches
// it, the other passes it by 1 and must raise error 6.
TEST(Decimal, ArithmeticAndLimits) {
    // The optional is dereferenced without a check, so this takes just text that Parse accepts;
    // rejected text is tested on Parse directly.
    auto dec = [](const char16_t* t) { return *Decimal::Parse(t); };
    EXPECT_EQ(Decimal::Add(dec(u"79228162514264337593543950334"), dec(u"1")).ToString(),
              u"79228162514264337593543950335");
    // Op returns a Variant, which is why the Decimal result is wrapped although the test looks at
    // the error alone.
    EXPECT_EQ(ErrorOf([&] {
                  return Variant::FromDecimal(Decimal::Add(dec(u"79228162514264337593543950335"), dec(u"1")));
              }),
              6);
    EXPECT_EQ(Decimal::Multiply(dec(u"1.5"), dec(u"-2.25")).ToString(), u"-3.375");
    // The quotient fills all 28 places and its last digit is rounded up to 7, while 1 / 8 below
    // ends early and shows no trailing zeros.
    EXPECT_EQ(Decimal::Divide(dec(u"2"), dec(u"3")).ToString(), u"0.6666666666666666666666666667");
    EXPECT_EQ(Decimal::Divide(dec(u"1"), dec(u"8")).ToString(), u"0.125");
    EXPECT_EQ(ErrorOf([&] { return Variant::FromDecimal(Decimal::Divide(dec(u"1"), dec(u"0"))); }), 11);
    // The exact product, 10^-32, lies far below half of the 28th place: it becomes 0 and raises no
    // error.
    EXPECT_EQ(Decimal::Multiply(dec(u"0.0000000000000001"), dec(u"0.0000000000000001")).ToString(), u"0");
    EXPECT_EQ(Decimal::Compare(dec(u"1.10"), dec(u"1.1")), 0);
    EXPECT_EQ(Decimal::Compare(dec(u"-1"), dec(u"0.5")), -1);
    // Halves go to the even neighbour on both sides of zero: 2.5 gives 2 and -3.5 gives -4.
    EXPECT_EQ(dec(u"2.5").ToInt64(), 2);
    EXPECT_EQ(dec(u"-3.5").ToInt64(), -4);
    // The 64-bit range reaches one further below zero than above: -2^63 converts, while +2^63 in
    // the next check has to raise error 6 before the cast to int32_t is reached.
    EXPECT_EQ(dec(u"-9223372036854775808").ToInt64(), INT64_MIN);
    EXPECT_EQ(ErrorOf([&] {
                  return Variant::FromLong(static_cast<int32_t>(dec(u"9223372036854775808").ToInt64()));
              }),
              6);
    EXPECT_EQ(Decimal::FromDouble(3.14159265358979).ToString(), u"3.14159265358979");
    EXPECT_EQ(Decimal::FromDouble(1e20).ToString(), u"100000000000000000000");
    EXPECT_EQ(ErrorOf([] { return Variant::FromDecimal(Decimal::FromDouble(1e30)); }), 6);
    EXPECT_EQ(dec(u"1.5E3").ToString(), u"1500");
    // Floor goes towards minus infinity and Truncated towards zero; the zero from the latter
    // prints without a minus sign.
    EXPECT_EQ(dec(u"-0.5").Floor().ToString(), u"-1");
    EXPECT_EQ(dec(u"-0.5").Truncated().ToString(), u"0");
    // Unreadable text is reported by an empty optional, not by a VBError, and a single trailing
    // character rejects the whole text.
    EXPECT_FALSE(Decimal::Parse(u"abc").has_value());
    EXPECT_FALSE(Decimal::Parse(u"1.5x").has_value());
    // Rounding to 28 places, halves to even.
    EXPECT_EQ(dec(u"0.00000000000000000000000000005").ToString(), u"0");
    // This is 1.5 units of the 28th place and goes up to the even 2, whereas the half unit above
    // went down to 0.
    EXPECT_EQ(dec(u"0.00000000000000000000000000015").ToString(), u"0.0000000000000000000000000002");
}

}  // namespace
}  // namespace codrovan
