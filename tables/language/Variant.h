#pragma once
// A variant value of the analysed classic language, and its operators and built-in functions
// with the classic rules: numeric results take the wider operand type and are promoted on
// overflow (Byte, Integer, Long, then Double), whole-number conversions round halves to even,
// Null propagates, Empty counts as 0 or as the empty text.
//
// Failures are thrown as VBError with the run-time numbers: 5 invalid procedure call or
// argument, 6 overflow, 11 division by zero, 13 type mismatch, 94 invalid use of Null.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/language/Decimal.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

// The variant kinds with the numbers VarType gives them.
enum class VariantType {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Error = 10,
    Boolean = 11,
    Decimal = 14,
    Byte = 17
};

class Variant {
  public:
    Variant() = default;
    // Made for every token and value the evaluator reads: written here so that each is a few
    // stores where it is used, not a call.
    static Variant NullValue() { return Variant(VariantType::Null); }
    static Variant FromBoolean(bool value) { return Variant(VariantType::Boolean, value ? -1 : 0); }
    static Variant FromByte(uint8_t value) { return Variant(VariantType::Byte, value); }
    static Variant FromInteger(int16_t value) { return Variant(VariantType::Integer, value); }
    static Variant FromLong(int32_t value) { return Variant(VariantType::Long, value); }
    static Variant FromSingle(float value) { return Variant(VariantType::Single, 0, value); }
    static Variant FromDouble(double value) { return Variant(VariantType::Double, 0, value); }
    // Currency as the 64-bit count of ten-thousandths.
    static Variant FromCurrencyScaled(int64_t scaled) { return Variant(VariantType::Currency, scaled); }
    static Variant FromDecimal(const Decimal& value) {
        Variant v(VariantType::Decimal);
        v.decimal_ = value;
        return v;
    }
    static Variant FromDate(double serial) { return Variant(VariantType::Date, 0, serial); }
    static Variant FromString(std::u16string value) {
        Variant v(VariantType::String);
        v.string_ = std::move(value);
        return v;
    }
    static Variant FromError(int32_t code) { return Variant(VariantType::Error, code); }
    // Makes this value the String of the text, written into the room its string already has: a
    // value kept from one use to the next needs no new block for each text.
    void AssignString(std::u16string_view text) {
        type_ = VariantType::String;
        integer_ = 0;
        double_ = 0;
        decimal_ = Decimal();
        string_.assign(text);
    }

    VariantType Type() const { return type_; }
    bool IsEmpty() const { return type_ == VariantType::Empty; }
    bool IsNull() const { return type_ == VariantType::Null; }
    bool IsString() const { return type_ == VariantType::String; }
    bool IsError() const { return type_ == VariantType::Error; }
    // Byte, Integer, Long, Single, Double, Currency, Decimal (not Boolean, Date, Empty).
    bool IsNumber() const;

    bool BooleanValue() const { return integer_ != 0; }
    int64_t IntegerValue() const { return integer_; }  // Byte, Integer, Long, Boolean, Error code
    double DoubleValue() const { return double_; }     // Single, Double, Date
    int64_t CurrencyScaled() const { return integer_; }
    const Decimal& DecimalValue() const { return decimal_; }
    const std::u16string& StringValue() const { return string_; }
    // A String value loses its first `count` units in its own room (a reader taking tokens off
    // the front of a text).
    void DropStringPrefix(size_t count) { string_.erase(0, count); }
    int32_t ErrorCode() const { return static_cast<int32_t>(integer_); }

    // "Integer", "Long", ... as TypeName writes them.
    std::u16string TypeName() const;

    // Same kind and same value (a structural comparison for tests and caches).
    friend bool operator==(const Variant& a, const Variant& b);

  private:
    explicit Variant(VariantType type, int64_t integer = 0, double real = 0)
        : type_(type), integer_(integer), double_(real) {}

    VariantType type_ = VariantType::Empty;
    int64_t integer_ = 0;
    double double_ = 0;
    Decimal decimal_;
    std::u16string string_;
};

namespace VariantOps {

using VBBuiltins::CompareMethod;

// Arithmetic.
Variant Add(const Variant& a, const Variant& b);
Variant Subtract(const Variant& a, const Variant& b);
Variant Multiply(const Variant& a, const Variant& b);
Variant Divide(const Variant& a, const Variant& b);
Variant IntDivide(const Variant& a, const Variant& b);
Variant Mod(const Variant& a, const Variant& b);
Variant Power(const Variant& a, const Variant& b);
Variant Negate(const Variant& a);
Variant Concat(const Variant& a, const Variant& b);

// Comparison: -1, 0 or 1, with the classic variant rules (a number is less than a text, Empty is
// 0 beside a number and the empty text beside a text). Null operands must be handled by callers.
int CompareValues(const Variant& a, const Variant& b, CompareMethod compare);
// The comparison operators: Boolean or Null.
Variant Equal(const Variant& a, const Variant& b, CompareMethod compare);
Variant NotEqual(const Variant& a, const Variant& b, CompareMethod compare);
Variant Less(const Variant& a, const Variant& b, CompareMethod compare);
Variant LessEqual(const Variant& a, const Variant& b, CompareMethod compare);
Variant Greater(const Variant& a, const Variant& b, CompareMethod compare);
Variant GreaterEqual(const Variant& a, const Variant& b, CompareMethod compare);
Variant Like(const Variant& a, const Variant& b, CompareMethod compare);

// Logical and bitwise operators.
Variant And(const Variant& a, const Variant& b);
Variant Or(const Variant& a, const Variant& b);
Variant Xor(const Variant& a, const Variant& b);
Variant Eqv(const Variant& a, const Variant& b);
Variant Imp(const Variant& a, const Variant& b);
Variant Not(const Variant& a);

// Conversions.
Variant CBool(const Variant& a);
Variant CByte(const Variant& a);
Variant CInt(const Variant& a);
Variant CLng(const Variant& a);
Variant CSng(const Variant& a);
Variant CDbl(const Variant& a);
Variant CCur(const Variant& a);
Variant CDec(const Variant& a);
Variant CDate(const Variant& a);
Variant CStr(const Variant& a);

// Plain values of a variant (13 for a text that is no number, 94 for Null).
double ToDouble(const Variant& a);
std::u16string ToText(const Variant& a);  // CStr as a plain text

// Functions.
Variant Int(const Variant& a);
Variant Fix(const Variant& a);
Variant Abs(const Variant& a);
Variant Sgn(const Variant& a);
Variant Val(const Variant& a);
Variant Str(const Variant& a);
Variant Chr(const Variant& a);
Variant ChrW(const Variant& a);
Variant ChrB(const Variant& a);
Variant Asc(const Variant& a);
Variant AscW(const Variant& a);
Variant AscB(const Variant& a);
Variant Format(const Variant& a, std::u16string_view pattern);
// Sin, Cos, Tan, Atn, Log, Sqr, Exp by their lower-case names; a Double.
Variant MathFunction(std::u16string_view name, const Variant& a);

// Str text of a number or Boolean without the leading blank ("True" and "False" for Booleans).
std::u16string NumberLiteralText(const Variant& a);

}  // namespace VariantOps

}  // namespace codrovan
