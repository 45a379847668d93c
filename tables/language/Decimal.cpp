/*
 * Does the arithmetic of the VB Decimal type on a sign, a mantissa of at most 96 bits and a scale
 * that counts the decimal places. Addition, multiplication and comparison widen the mantissas to
 * 256 bits so that no digit is lost on the way. Results that may be too long go through Normalize,
 * which rounds halves to even and ends in FromParts, where the limits are checked. Values that
 * cannot be held raise VB error 6, and a zero divisor raises error 11.
 */
#include "tables/language/Decimal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/VBError.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

using U128 = unsigned __int128;

[[noreturn]] void Overflow() {
    throw VBError(6, "Decimal", "Overflow");
}

// The result fits 128 bits up to k = 38; the scales used here stay well below that.
U128 Pow10(int k) {
    U128 r = 1;
    for (int i = 0; i < k; ++i) r *= 10;
    return r;
}

// An unsigned integer of 256 bits, little-endian limbs: room for a 96-bit mantissa times 10^28
// and for the product of two mantissas.
struct Wide {
    uint64_t w[4] = {0, 0, 0, 0};

    static Wide From(U128 v) {
        Wide r;
        r.w[0] = static_cast<uint64_t>(v);
        r.w[1] = static_cast<uint64_t>(v >> 64);
        return r;
    }
    static Wide Mul(U128 a, U128 b) {
        uint64_t x[2] = {static_cast<uint64_t>(a), static_cast<uint64_t>(a >> 64)};
        uint64_t y[2] = {static_cast<uint64_t>(b), static_cast<uint64_t>(b >> 64)};
        Wide r;
        for (int i = 0; i < 2; ++i) {
            U128 carry = 0;
            for (int j = 0; j < 2; ++j) {
                // Cannot overflow: the largest product of two limbs plus two more full limbs is
                // exactly 2^128 - 1.
                U128 t = U128(x[i]) * y[j] + r.w[i + j] + carry;
                r.w[i + j] = static_cast<uint64_t>(t);
                carry = t >> 64;
            }
            int k = i + 2;
            while (carry != 0 && k < 4) {
                U128 t = U128(r.w[k]) + carry;
                r.w[k] = static_cast<uint64_t>(t);
                carry = t >> 64;
                ++k;
            }
        }
        return r;
    }
    // A carry out of the top limb is dropped, so callers must keep the value small enough.
    // AddSmall works the same way.
    void MulSmall(uint64_t k) {
        U128 carry = 0;
        for (auto& limb : w) {
            U128 t = U128(limb) * k + carry;
            limb = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
    }
    void AddSmall(uint64_t k) {
        U128 carry = k;
        for (auto& limb : w) {
            U128 t = U128(limb) + carry;
            limb = static_cast<uint64_t>(t);
            carry = t >> 64;
            if (carry == 0) break;
        }
    }
    // Divides in place from the top limb down and returns the remainder. As rem stays below k,
    // each partial quotient fits one limb.
    uint64_t DivSmall(uint64_t k) {
        U128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            U128 cur = (rem << 64) | w[i];
            w[i] = static_cast<uint64_t>(cur / k);
            rem = cur % k;
        }
        return static_cast<uint64_t>(rem);
    }
    bool Fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    bool IsZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    U128 Low128() const { return (U128(w[1]) << 64) | w[0]; }
    static int Compare(const Wide& a, const Wide& b) {
        for (int i = 3; i >= 0; --i)
            if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
        return 0;
    }
    static Wide Add(const Wide& a, const Wide& b) {
        Wide r;
        U128 carry = 0;
        for (int i = 0; i < 4; ++i) {
            U128 t = U128(a.w[i]) + b.w[i] + carry;
            r.w[i] = static_cast<uint64_t>(t);
            carry = t >> 64;
        }
        return r;
    }
    static Wide Sub(const Wide& a, const Wide& b) {  // a >= b
        Wide r;
        uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            uint64_t bi = b.w[i] + borrow;
            // The first test catches bi wrapping to 0 when the limb is all ones and a borrow comes
            // in; the borrow must then be passed on.
            borrow = (bi < borrow) || (a.w[i] < bi) ? 1 : 0;
            r.w[i] = a.w[i] - bi;
        }
        return r;
    }
};

// Brings a wide value to at most 96 bits and at most 28 places, rounding halves to even.
Decimal Normalize(Wide m, int scale, bool negative) {
    // A negative scale stands for trailing zeros, which are written into the mantissa: 15 with
    // scale -2 becomes 1500 with scale 0.
    while (scale < 0) {
        m.MulSmall(10);
        ++scale;
        if (!m.Fits96()) Overflow();
    }
    // The outer loop runs again if rounding up carries the mantissa past 96 bits. At scale 0 no
    // place is left to give up, so the value is too large.
    while (scale > Decimal::kMaxScale || !m.Fits96()) {
        if (scale == 0) Overflow();
        bool sticky = false;
        uint64_t last = 0;
        // Divide once per place, remembering the last remainder and whether any before it was
        // not zero.
        do {
            if (scale == 0) Overflow();
            sticky = sticky || last != 0;
            last = m.DivSmall(10);
            --scale;
        } while (scale > Decimal::kMaxScale || !m.Fits96());
        // The sticky flag tells a true tie from a value just above it. From scale 30 to 28, 250 is
        // a tie and goes to the even 2, while 251 goes to 3.
        if (last > 5 || (last == 5 && (sticky || (m.w[0] & 1)))) m.AddSmall(1);
    }
    return Decimal::FromParts(m.Low128(), scale, negative);
}

// Rewrites the mantissa for a larger scale: 1.5 at scale 3 is 1500. The scale must not be below
// that of d. A 96-bit mantissa times 10^28 fits easily into 256 bits.
Wide Aligned(const Decimal& d, int scale) {
    return Wide::Mul(d.MantissaValue(), Pow10(scale - d.Scale()));
}

}  // namespace

Decimal Decimal::FromInt64(int64_t value) {
    Decimal d;
    d.negative_ = value < 0;
    // Adding 1 before the negation keeps INT64_MIN in range, as its positive counterpart does not
    // exist in int64_t.
    d.mantissa_ = value < 0 ? U128(-(value + 1)) + 1 : U128(value);
    return d;
}

Decimal Decimal::FromParts(Mantissa mantissa, int scale, bool negative) {
    // The scale must be checked before it is narrowed to 8 bits below.
    if (mantissa > MaxMantissa() || scale < 0 || scale > kMaxScale) Overflow();
    Decimal d;
    d.mantissa_ = mantissa;
    d.scale_ = static_cast<uint8_t>(scale);
    // Zero never carries a sign.
    d.negative_ = negative && mantissa != 0;
    return d;
}

// Keeps 15 significant digits, which hides binary noise: 0.1 prints as 1.00000000000000e-01,
// starts with scale 15 and shrinks to mantissa 1, scale 1. NaN, infinities and values too large
// raise Overflow; values too small round to zero.
Decimal Decimal::FromDouble(double value) {
    if (std::isnan(value) || std::isinf(value)) Overflow();
    if (value == 0) return Decimal();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string s(buf);
    size_t e = s.find('e');
    int exponent = std::atoi(s.c_str() + e + 1);
    U128 digits = 0;
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.') digits = digits * 10 + (s[i] - '0');
    int scale = 14 - exponent;
    while (scale > 0 && digits % 10 == 0) {
        digits /= 10;
        --scale;
    }
    return Normalize(Wide::From(digits), scale, value < 0);
}

// Text that is not a number gives no value, but a number too large throws, so callers have to
// expect both.
std::optional<Decimal> Decimal::Parse(std::u16string_view text) {
    size_t i = TextView::SkipBlanks(text, 0, TextView::Blanks::SpaceTab);
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    Wide m;
    int scale = 0;
    int significant = 0;
    bool digits = false;
    bool point = false;
    bool dropped = false;
    for (; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            // Leading zeros do not use up the 70 digits. The limit keeps the value below 10^70,
            // well inside 256 bits. Further digits are dropped after the point and overflow before
            // it.
            if (significant < 70) {
                m.MulSmall(10);
                m.AddSmall(c - u'0');
                if (!m.IsZero()) ++significant;
                if (point) ++scale;
            } else if (!point) {
                Overflow();
            } else {
                dropped = true;
            }
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (!digits) return std::nullopt;
    (void)dropped;
    if (i < text.size() && (text[i] == u'E' || text[i] == u'e')) {
        size_t j = i + 1;
        bool expNegative = false;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-')) expNegative = text[j++] == u'-';
        int exponent = 0;
        bool expDigits = false;
        while (j < text.size() && text[j] >= u'0' && text[j] <= u'9') {
            // The cap keeps a long exponent from overflowing the int and is still far outside the
            // Decimal range.
            exponent = std::min(exponent * 10 + (text[j] - u'0'), 1000);
            expDigits = true;
            ++j;
        }
        if (!expDigits) return std::nullopt;
        i = j;
        // "1.5E3" has mantissa 15 and scale 1, and ends with scale -2.
        scale += expNegative ? exponent : -exponent;
    }
    i = TextView::SkipBlanks(text, i, TextView::Blanks::SpaceTab);
    if (i != text.size()) return std::nullopt;
    if (m.IsZero()) return Decimal();
    // With at most 70 digits the value is below 10^-130 here, so the long division down to zero is
    // skipped.
    if (scale > 200) return Decimal();  // far below the smallest Decimal
    return Normalize(m, scale, negative);
}

double Decimal::ToDouble() const {
    long double v = static_cast<long double>(mantissa_);
    v /= std::pow(10.0L, static_cast<long double>(scale_));
    return static_cast<double>(IsNegative() ? -v : v);
}

// Rounds halves to even, so 2.5 gives 2 and 3.5 gives 4.
int64_t Decimal::ToInt64() const {
    Decimal r = RoundedTo(0);
    const U128 limit = U128(1) << 63;
    if (r.IsNegative()) {
        if (r.mantissa_ > limit) Overflow();
        // The negative side reaches one further, to 2^63, which int64_t cannot hold as a positive
        // number and which is therefore returned by name.
        return r.mantissa_ == limit ? INT64_MIN : -static_cast<int64_t>(r.mantissa_);
    }
    if (r.mantissa_ >= limit) Overflow();
    return static_cast<int64_t>(r.mantissa_);
}

std::u16string Decimal::ToString() const {
    std::string digits;
    U128 m = mantissa_;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
        m /= 10;
    } while (m != 0);
    // Zeros are put in front until one digit stands before the point: mantissa 5 with scale 3
    // becomes "0005" and then "0.005". Trailing zeros of the fraction are cut.
    int scale = scale_;
    while (static_cast<int>(digits.size()) <= scale) digits.insert(0, "0");
    std::string out = digits.substr(0, digits.size() - scale);
    std::string fraction = digits.substr(digits.size() - scale);
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!fraction.empty()) out += "." + fraction;
    if (IsNegative()) out.insert(0, "-");
    return std::u16string(out.begin(), out.end());
}

Decimal Decimal::Negated() const {
    Decimal d = *this;
    d.negative_ = !negative_ && mantissa_ != 0;
    return d;
}

Decimal Decimal::Abs() const {
    Decimal d = *this;
    d.negative_ = false;
    return d;
}

Decimal Decimal::Truncated() const {
    Decimal d;
    d.mantissa_ = mantissa_ / Pow10(scale_);
    d.negative_ = negative_ && d.mantissa_ != 0;
    return d;
}

Decimal Decimal::Floor() const {
    Decimal d = Truncated();
    if (IsNegative() && mantissa_ % Pow10(scale_) != 0) {
        d.mantissa_ += 1;
        // Truncation leaves -0.5 as an unsigned zero, so the sign has to be set again to give -1.
        d.negative_ = true;
    }
    return d;
}

Decimal Decimal::RoundedTo(int decimals) const {
    if (scale_ <= decimals) return *this;
    U128 divisor = Pow10(scale_ - decimals);
    U128 q = mantissa_ / divisor;
    U128 r = mantissa_ % divisor;
    // Halves go to the even digit: 2.345 to two places gives 2.34, and 2.355 gives 2.36.
    if (r * 2 > divisor || (r * 2 == divisor && (q & 1))) ++q;
    Decimal d;
    d.mantissa_ = q;
    d.scale_ = static_cast<uint8_t>(decimals);
    d.negative_ = negative_ && q != 0;
    return d;
}

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    bool an = a.IsNegative();
    bool bn = b.IsNegative();
    if (a.IsZero() && b.IsZero()) return 0;
    if (an != bn) return an ? -1 : 1;
    int scale = std::max(a.scale_, b.scale_);
    // Equal values with different scales compare as equal, since 1.5 and 1.50 both become 150. The
    // result is turned round for two negatives.
    int c = Wide::Compare(Aligned(a, scale), Aligned(b, scale));
    return an ? -c : c;
}

Decimal Decimal::Add(const Decimal& a, const Decimal& b) {
    int scale = std::max(a.scale_, b.scale_);
    Wide x = Aligned(a, scale);
    Wide y = Aligned(b, scale);
    if (a.IsNegative() == b.IsNegative()) return Normalize(Wide::Add(x, y), scale, a.IsNegative());
    // Wide::Sub needs the larger value first, and the sum takes the sign of that one: 1.5 + -2.25
    // is 225 - 150 = 75 at scale 2, so -0.75.
    int c = Wide::Compare(x, y);
    if (c == 0) return Decimal();
    if (c > 0) return Normalize(Wide::Sub(x, y), scale, a.IsNegative());
    return Normalize(Wide::Sub(y, x), scale, b.IsNegative());
}

Decimal Decimal::Subtract(const Decimal& a, const Decimal& b) {
    return Add(a, b.Negated());
}

Decimal Decimal::Multiply(const Decimal& a, const Decimal& b) {
    return Normalize(Wide::Mul(a.mantissa_, b.mantissa_), a.scale_ + b.scale_,
                     a.IsNegative() != b.IsNegative());
}

Decimal Decimal::Divide(const Decimal& a, const Decimal& b) {
    if (b.IsZero()) throw VBError(11, "Decimal", "Division by zero");
    const U128 divisor = b.mantissa_;
    U128 q = a.mantissa_ / divisor;
    U128 rem = a.mantissa_ % divisor;
    int scale = a.scale_ - b.scale_;
    // Up to this limit another digit, even a 9, keeps the quotient within the largest mantissa.
    const U128 limit = (MaxMantissa() - 9) / 10;
    // Long division, one decimal place a turn. 1 / 0.25 starts with 1 / 25 at scale -2 and reaches
    // quotient 4 at scale 0 after two turns.
    while (rem != 0 && q <= limit && scale < kMaxScale) {
        rem *= 10;
        q = q * 10 + rem / divisor;
        rem %= divisor;
        ++scale;
    }
    if (rem != 0 && (rem * 2 > divisor || (rem * 2 == divisor && (q & 1)))) ++q;
    // Removes zeros that came with the scale of the dividend, so 2.50 / 1 gives 2.5.
    while (scale > 0 && q % 10 == 0) {
        q /= 10;
        --scale;
    }
    return Normalize(Wide::From(q), scale, a.IsNegative() != b.IsNegative());
}

}  // namespace codrovan
