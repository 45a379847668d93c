#pragma once
// The Decimal value of the analysed language: a 96-bit unsigned integer, a sign and a scale of
// 0 to 28 decimal places. Results that do not fit are rounded to fewer places (halves to even);
// values beyond 79228162514264337593543950335 raise overflow (VBError 6).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan {

class Decimal {
  public:
    using Mantissa = unsigned __int128;
    static constexpr int kMaxScale = 28;
    static Mantissa MaxMantissa() { return (Mantissa(1) << 96) - 1; }

    Decimal() = default;
    static Decimal FromInt64(int64_t value);
    // Raises 6 when the mantissa does not fit 96 bits or the scale is out of range.
    static Decimal FromParts(Mantissa mantissa, int scale, bool negative);
    // 15 significant digits, as the conversion of a Double to Decimal keeps; 6 when too large.
    static Decimal FromDouble(double value);
    // A decimal number text: optional sign, digits with an optional "." and an optional exponent
    // ("E"); empty when it is no number, 6 when it is too large.
    static std::optional<Decimal> Parse(std::u16string_view text);

    Mantissa MantissaValue() const { return mantissa_; }
    int Scale() const { return scale_; }
    bool IsNegative() const { return negative_ && mantissa_ != 0; }
    bool IsZero() const { return mantissa_ == 0; }

    double ToDouble() const;
    // Rounded to a whole number, halves to even; 6 beyond 64 bits.
    int64_t ToInt64() const;
    // "-123.45", "0.5"; no trailing zeros after the point, no exponent.
    std::u16string ToString() const;

    Decimal Negated() const;
    Decimal Abs() const;
    Decimal Floor() const;                  // Int
    Decimal Truncated() const;              // Fix
    Decimal RoundedTo(int decimals) const;  // halves to even

    static Decimal Add(const Decimal& a, const Decimal& b);
    static Decimal Subtract(const Decimal& a, const Decimal& b);
    static Decimal Multiply(const Decimal& a, const Decimal& b);
    static Decimal Divide(const Decimal& a, const Decimal& b);  // 11 for a zero divisor
    static int Compare(const Decimal& a, const Decimal& b);

  private:
    Mantissa mantissa_ = 0;
    uint8_t scale_ = 0;
    bool negative_ = false;
};

}  // namespace codrovan
