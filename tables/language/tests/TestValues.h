/*
 * Builds a Variant of a chosen kind from a plain value and prints it as type name plus value, so
 * comparing two Show results checks both: Integer 5 and Long 5 differ.
 */
#pragma once
// Shorthands for variant values in the tests of this folder, and a printable form that shows the
// kind and the value together.
#include <string>

#include "platform/Utf.h"
#include "tables/language/Variant.h"

namespace codrovan::testvalues {

inline Variant I(int16_t v) {
    return Variant::FromInteger(v);
}
inline Variant L(int32_t v) {
    return Variant::FromLong(v);
}
inline Variant D(double v) {
    return Variant::FromDouble(v);
}
inline Variant F(float v) {
    return Variant::FromSingle(v);
}
inline Variant B(bool v) {
    return Variant::FromBoolean(v);
}
inline Variant Y(uint8_t v) {
    return Variant::FromByte(v);
}
inline Variant S(std::u16string v) {
    return Variant::FromString(std::move(v));
}
inline Variant E(int32_t code) {
    return Variant::FromError(code);
}
// Currency is stored in ten-thousandths, so 1.5 becomes 15000. The cast drops anything beyond four
// decimals.
inline Variant Cur(double v) {
    return Variant::FromCurrencyScaled(static_cast<int64_t>(v * 10000));
}
// The text must be a valid decimal, since the parse result is dereferenced without a test.
inline Variant Dec(const char16_t* text) {
    return Variant::FromDecimal(*Decimal::Parse(text));
}
inline Variant Null() {
    return Variant::NullValue();
}

inline std::string Show(const Variant& v) {
    std::string text;
    if (v.IsError()) {
        text = std::to_string(v.ErrorCode());
    } else if (v.IsNull()) {
        text = "Null";
    } else if (v.IsString()) {
        text = "\"" + ToUtf8(v.StringValue()) + "\"";
    } else if (v.Type() == VariantType::Date) {
        // Prints the serial with six decimals; one second is about 0.000012, so times a second
        // apart still differ.
        text = std::to_string(v.DoubleValue());
    } else if (!v.IsEmpty()) {
        text = ToUtf8(VariantOps::ToText(v));
    }
    return ToUtf8(v.TypeName()) + " " + text;
}

}  // namespace codrovan::testvalues
