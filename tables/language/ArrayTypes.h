#pragma once
// Array and generic parts of declaration and type texts: a(1 To 10), Integer(), Integer(,),
// jagged ()(), and from VB2005 on generic groups List(Of Integer) that share the parentheses.
// Versions are VBVersionCode values; generic groups count from 10 on.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "tables/language/Variant.h"

namespace codrovan::ArrayTypes {

// The fields of an identifier record that the array questions read, and the array flag they set.
struct ArrayIdent {
    bool IsArray = false;
    std::u16string BoundsText;
    std::u16string TypeText;
    std::u16string ModifierLetters;  // "N" for As New
    bool IsConst = false;
    int32_t VBVersion = 6;  // of the identifier's file
};

std::u16string GetArraySuffix(std::u16string_view typeText, int32_t version);
std::u16string StripArraySuffix(std::u16string_view typeText, int32_t version);
std::u16string GetGenericPart(std::u16string_view typeText, int32_t version);
bool IsArrayTypeName(std::u16string_view typeText, int32_t version);
std::u16string GetElementType(std::u16string_view typeText, int32_t version);
std::u16string GetParenthesizedTail(std::u16string_view text);
std::u16string PopLeadingParentheses(std::u16string& text);
std::u16string GetIdentArraySuffix(const ArrayIdent& ident);
void SetIdentIsArray(ArrayIdent& ident);
std::u16string GetRankSuffix(std::u16string_view boundsText);
// Number of elements of fixed bounds, 0 when it cannot be given. Bounds without "To" start at
// optionBase; bound texts are evaluated by evaluateLong (no value: the count cannot be given).
int32_t CountElements(std::u16string_view boundsText, int optionBase,
                      const std::function<std::optional<int32_t>(std::u16string_view)>& evaluateLong);
bool IsDynamicArraySuffix(std::u16string_view boundsText);
bool IsDynamicArrayIdent(const ArrayIdent& ident);
bool IsMultiDimArrayIdent(const ArrayIdent& ident);
bool HasBounds(std::u16string_view boundsText);
// True when a dimension's lower bound is not 0 or cannot be evaluated by evaluateValue.
bool HasNonZeroLowerBound(std::u16string_view boundsText,
                          const std::function<Variant(std::u16string_view)>& evaluateValue);
int CountArrayParentheses(std::u16string_view text);

}  // namespace codrovan::ArrayTypes
