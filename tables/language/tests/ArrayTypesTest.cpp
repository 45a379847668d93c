/*
 * Checks how ArrayTypes takes Visual Basic type names and array suffixes apart, using texts and
 * the pieces expected from them. The tests on bounds hand ArrayTypes a callback that turns the
 * text of a bound into a value, so element counts and lower bounds come from both sides together.
 * The identifier test fills an ArrayIdent, lets SetIdentIsArray settle IsArray, and then asks
 * about rank, suffix and dynamic bounds. The tests share no state.
 */
#include <gtest/gtest.h>

#include "platform/Utf.h"
#include "tables/language/ArrayTypes.h"
#include "tables/language/ParseNum.h"

namespace codrovan {
namespace {

TEST(ArrayTypes, SuffixGenericAndElementType) {
    // The version decides what the parentheses after a name mean: in version 10 (Of String, ...)
    // is the generic part, while in version 9 the same text counts as an array suffix and leaves
    // Dictionary as the element type.
    struct Case {
        const char16_t* type;
        int32_t version;
        const char16_t* suffix;
        const char16_t* generic;
        const char16_t* element;
    } cases[] = {
        {u"Dictionary(Of String, List(Of Integer))", 10, u"", u"(Of String, List(Of Integer))",
         u"Dictionary(Of String, List(Of Integer))"},
        {u"Dictionary(Of String, List(Of Integer))", 9, u"(Of String, List(Of Integer))", u"", u"Dictionary"},
        {u"List(Of Integer)()", 10, u"()", u"(Of Integer)", u"List(Of Integer)"},
        {u"List(Of Integer)(,)", 10, u"(,)", u"(Of Integer)", u"List(Of Integer)"},
        {u"Integer()()", 8, u"()()", u"", u"Integer()"},
        {u"Integer(,)()", 8, u"(,)()", u"", u"Integer(,)"},
        {u"Integer()", 8, u"()", u"", u"Integer"},
        {u"Integer", 8, u"", u"", u"Integer"},
        {u"String(1 To 5)  ", 6, u"(1 To 5)", u"", u"String"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(ArrayTypes::GetArraySuffix(c.type, c.version)), ToUtf8(c.suffix)) << ToUtf8(c.type);
        EXPECT_EQ(ToUtf8(ArrayTypes::GetGenericPart(c.type, c.version)), ToUtf8(c.generic)) << ToUtf8(c.type);
        // The element type loses just the last group, though the suffix holds them all:
        // Integer(,)() has the suffix (,)() and the element type Integer(,).
        EXPECT_EQ(ToUtf8(ArrayTypes::GetElementType(c.type, c.version)), ToUtf8(c.element)) << ToUtf8(c.type);
        EXPECT_EQ(ArrayTypes::IsArrayTypeName(c.type, c.version), *c.suffix != 0) << ToUtf8(c.type);
    }
    EXPECT_EQ(ArrayTypes::StripArraySuffix(u"List(Of Integer)()", 10), u"List(Of Integer)");
    EXPECT_EQ(ArrayTypes::GetParenthesizedTail(u"a(1) "), u"(1)");
    EXPECT_EQ(ArrayTypes::GetParenthesizedTail(u"a"), u"");
}

TEST(ArrayTypes, RankSuffixAndDynamicBounds) {
    EXPECT_EQ(ArrayTypes::GetRankSuffix(u"(1 To 5, 3)"), u"(,)");
    EXPECT_EQ(ArrayTypes::GetRankSuffix(u"(5)(2)"), u"()()");
    EXPECT_EQ(ArrayTypes::GetRankSuffix(u"()"), u"()");
    // Commas inside a nested call add no dimension: of the two in (f(1, 2), 3) the outer one alone
    // stays.
    EXPECT_EQ(ArrayTypes::GetRankSuffix(u"(f(1, 2), 3)"), u"(,)");
    // One group without bounds is enough, even after a group that has them.
    EXPECT_TRUE(ArrayTypes::IsDynamicArraySuffix(u"(5)()"));
    EXPECT_FALSE(ArrayTypes::IsDynamicArraySuffix(u"(5)"));
    EXPECT_TRUE(ArrayTypes::IsDynamicArraySuffix(u"(,)"));
    EXPECT_FALSE(ArrayTypes::IsDynamicArraySuffix(u""));
    EXPECT_TRUE(ArrayTypes::HasBounds(u"(5)"));
    EXPECT_FALSE(ArrayTypes::HasBounds(u"( )"));
    // The parenthesis inside the string literal is passed over, so two groups are counted.
    EXPECT_EQ(ArrayTypes::CountArrayParentheses(u"a(\"(\")(2)"), 2);
    // The string is changed in place: the blank before the groups goes, the one after them stays
    // in the rest.
    std::u16string rest = u" (1)(2) As Long";
    EXPECT_EQ(ArrayTypes::PopLeadingParentheses(rest), u"(1)(2)");
    EXPECT_EQ(rest, u" As Long");
}

// Bound callback for CountElements: the name n has the value 4, and nullopt says that a text has
// no value.
std::optional<int32_t> EvaluateLong(std::u16string_view text) {
    if (text == u"n") return 4;
    Variant v = ParseNum::ParseLiteral(text, 6);
    if (v.IsString() || v.IsEmpty()) return std::nullopt;
    return static_cast<int32_t>(VariantOps::ToDouble(v));
}

TEST(ArrayTypes, CountElements) {
    // A bound without To starts at the given base: with base 0 the sizes are 10 and 6, product 60,
    // and with base 1 they are 10 and 5, product 50.
    EXPECT_EQ(ArrayTypes::CountElements(u"(1 To 10, 5)", 0, EvaluateLong), 60);
    EXPECT_EQ(ArrayTypes::CountElements(u"(1 To 10, 5)", 1, EvaluateLong), 50);
    EXPECT_EQ(ArrayTypes::CountElements(u"(10 To 1)", 0, EvaluateLong), 0);
    EXPECT_EQ(ArrayTypes::CountElements(u"()", 0, EvaluateLong), 0);
    EXPECT_EQ(ArrayTypes::CountElements(u"(n)", 0, EvaluateLong), 5);
    // A bound without a value makes the whole count 0.
    EXPECT_EQ(ArrayTypes::CountElements(u"(x)", 0, EvaluateLong), 0);
    // Groups multiply as dimensions do: 3 * 4 = 12.
    EXPECT_EQ(ArrayTypes::CountElements(u"(2)(3)", 0, EvaluateLong), 12);
    EXPECT_EQ(ArrayTypes::CountElements(u"(-2 TO 2)", 0, EvaluateLong), 5);
}

TEST(ArrayTypes, NonZeroLowerBound) {
    auto evaluate = [](std::u16string_view text) {
        Variant v = ParseNum::ParseLiteral(text, 6);
        return v.IsString() ? Variant::FromError(20001) : v;
    };
    EXPECT_TRUE(ArrayTypes::HasNonZeroLowerBound(u"(1 To 5)", evaluate));
    EXPECT_FALSE(ArrayTypes::HasNonZeroLowerBound(u"(0 To 5)", evaluate));
    EXPECT_FALSE(ArrayTypes::HasNonZeroLowerBound(u"(5)", evaluate));
    // A lower bound that gives an Error counts as not zero.
    EXPECT_TRUE(ArrayTypes::HasNonZeroLowerBound(u"(x To 5)", evaluate));
    EXPECT_TRUE(ArrayTypes::HasNonZeroLowerBound(u"(0 To 5, 2 To 3)", evaluate));
}

TEST(ArrayTypes, IdentifierArrays) {
    // The type text ends in parentheses, yet with the fourth field filled it makes no array;
    // genericArray below leaves that field empty and is one.
    ArrayTypes::ArrayIdent asNew{false, u"", u"Collection()", u"N", false, 6};
    ArrayTypes::SetIdentIsArray(asNew);
    EXPECT_FALSE(asNew.IsArray);

    ArrayTypes::ArrayIdent bounds{false, u"(1 To 3, 2)", u"Long", u"", false, 6};
    ArrayTypes::SetIdentIsArray(bounds);
    EXPECT_TRUE(bounds.IsArray);
    EXPECT_TRUE(ArrayTypes::IsMultiDimArrayIdent(bounds));
    EXPECT_FALSE(ArrayTypes::IsDynamicArrayIdent(bounds));

    ArrayTypes::ArrayIdent generic{false, u"", u"List(Of Integer)", u"", false, 10};
    ArrayTypes::SetIdentIsArray(generic);
    EXPECT_FALSE(generic.IsArray);

    ArrayTypes::ArrayIdent genericArray{false, u"", u"List(Of Integer)()", u"", false, 10};
    ArrayTypes::SetIdentIsArray(genericArray);
    EXPECT_TRUE(genericArray.IsArray);
    // The identifier has no suffix of its own, so the answer comes from the type text.
    EXPECT_EQ(ArrayTypes::GetIdentArraySuffix(genericArray), u"()");
    EXPECT_TRUE(ArrayTypes::IsDynamicArrayIdent(genericArray));

    // The fifth field overrules the suffix: (3) alone would make this an array.
    ArrayTypes::ArrayIdent constant{false, u"(3)", u"Long", u"", true, 6};
    ArrayTypes::SetIdentIsArray(constant);
    EXPECT_FALSE(constant.IsArray);
}

}  // namespace
}  // namespace codrovan
