/*
 * Gives a Variant the arithmetic, comparison, logic and conversions of Visual Basic. An arithmetic
 * operator first settles Null, then turns its operands into numbers, picks the result kind from
 * the two operand kinds, computes, and promotes the result or raises when it does not fit. The
 * conversions share their helpers for text, Currency and Decimal with the operators. Failures are
 * raised as VBError with the error numbers of Visual Basic, such as 6 for overflow, 13 for a type
 * mismatch and 94 for Null used as a value. The functions keep no state between calls.
 */
#include "tables/language/Variant.h"

#include <cfloat>
#include <cmath>

#include "platform/CaseFold.h"
#include "platform/VBError.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// Does not return, and the switches below rely on that: a case that raises has no break or return
// after it.
[[noreturn]] void Raise(int number, const char* operation) {
    throw VBError(number, std::string("Variant.") + operation, VBBuiltins::ErrorDescription(number));
}

using T = VariantType;
using I128 = __int128;

// A Currency is a whole number of ten-thousandths: 1.5 is held as 15000.
constexpr int64_t kCurrencyScale = 10000;

bool IsIntegerKind(T t) {
    return t == T::Byte || t == T::Integer || t == T::Long;
}

// A text converted to a number the way arithmetic converts it: blanks around, thousands
// separators, a trailing sign and "&H"/"&O" literals are accepted; anything else is 13.
double TextToDouble(const std::u16string& text) {
    // IsNumeric decides first, so a text it refuses raises 13 and does not reach Val.
    if (!VBBuiltins::IsNumeric(text)) Raise(13, "ToDouble");
    std::u16string cleaned;
    bool trailingMinus = false;
    const size_t kept = TextView::RTrim(text, TextView::Blanks::SpaceTab).size();
    // Index of the last character that is no blank. A text of blanks alone gives npos, and the
    // second loop condition then ends the loop.
    const size_t end = kept == 0 ? std::u16string::npos : kept - 1;
    for (size_t i = 0; i <= end && i < text.size(); ++i) {
        char16_t c = text[i];
        if (c == u',') continue;
        // A sign at the end counts as trailing only once a digit has been kept. "1,234-" is
        // cleaned to "1234" and comes back as -1234.
        if (i == end && i > 0 && (c == u'-' || c == u'+') &&
            cleaned.find_first_of(u"0123456789") != std::u16string::npos) {
            trailingMinus = c == u'-';
            continue;
        }
        cleaned += c;
    }
    double v = VBBuiltins::Val(cleaned);
    return trailingMinus ? -v : v;
}

int64_t DoubleToCurrency(double v) {
    double r = std::nearbyint(v * kCurrencyScale);
    // Written as a negated range test so that a NaN, for which each comparison is false, raises
    // too. The upper bound is exclusive because 2^63 itself no longer fits 64 signed bits.
    if (!(r >= -9.223372036854775808e18 && r < 9.223372036854775808e18)) Raise(6, "CCur");
    return static_cast<int64_t>(r);
}

// Takes the scaled result in 128 bits, where a sum, a difference or a negation of two 64-bit
// amounts cannot overflow, so that the range is tested before the value is narrowed.
Variant CurrencyChecked(I128 scaled) {
    if (scaled > INT64_MAX || scaled < INT64_MIN) Raise(6, "Currency");
    return Variant::FromCurrencyScaled(static_cast<int64_t>(scaled));
}

Decimal CurrencyToDecimal(int64_t scaled) {
    // The sign is changed in 128 bits because the smallest 64-bit number has no positive
    // counterpart of that size. A scaled -15000 becomes the magnitude 15000 with four decimals and
    // a minus sign, which is -1.5.
    unsigned __int128 m = scaled < 0 ? static_cast<unsigned __int128>(-(static_cast<I128>(scaled)))
                                     : static_cast<unsigned __int128>(scaled);
    return Decimal::FromParts(m, 4, scaled < 0);
}

// Operand of arithmetic: Empty is Integer 0, a Boolean an Integer, a text a Double; Dates and
// numbers stay. Null and Error are handled by the callers.
Variant Numeric(const Variant& a, const char* operation) {
    switch (a.Type()) {
        case T::Empty:
            return Variant::FromInteger(0);
        case T::Boolean:
            return Variant::FromInteger(a.BooleanValue() ? -1 : 0);
        case T::String:
            return Variant::FromDouble(TextToDouble(a.StringValue()));
        // The arithmetic functions look for Null before they call this but not for an Error, so an
        // Error operand ends here with 13.
        case T::Error:
            Raise(13, operation);
        case T::Null:
            Raise(94, operation);
        default:
            return a;
    }
}

Decimal ToDecimal(const Variant& a) {
    switch (a.Type()) {
        case T::Decimal:
            return a.DecimalValue();
        case T::Currency:
            return CurrencyToDecimal(a.CurrencyScaled());
        case T::Byte:
        case T::Integer:
        case T::Long:
        case T::Boolean:
        case T::Error:
            return Decimal::FromInt64(a.IntegerValue());
        case T::Empty:
            return Decimal();
        default:
            return Decimal::FromDouble(VariantOps::ToDouble(a));
    }
}

// The amount in ten-thousandths. Whole numbers and Decimals are scaled without passing through a
// Double, which would lose digits of large amounts; the remaining kinds go through
// DoubleToCurrency.
int64_t ToCurrency(const Variant& a) {
    if (a.Type() == T::Currency) return a.CurrencyScaled();
    if (IsIntegerKind(a.Type())) return a.IntegerValue() * kCurrencyScale;
    if (a.Type() == T::Decimal) {
        // Rounding to four places comes before the scaling, so that the product is whole when it
        // is turned into 64 bits.
        Decimal r = a.DecimalValue().RoundedTo(4);
        Decimal scaled = Decimal::Multiply(r, Decimal::FromInt64(kCurrencyScale));
        try {
            return scaled.ToInt64();
        } catch (const VBError&) {
            Raise(6, "CCur");
        }
    }
    return DoubleToCurrency(VariantOps::ToDouble(a));
}

// Integer results are promoted on overflow: Byte, Integer, Long, then Double.
Variant FitInteger(int64_t r, T type) {
    // The result starts at the given kind and moves up, not down: as Bytes 200 + 100 gives the
    // Integer 300 and 3 - 5 the Integer -2, as Integers 30000 + 10000 gives the Long 40000, and a
    // small Long result stays a Long.
    if (type == T::Byte && r >= 0 && r <= 255) return Variant::FromByte(static_cast<uint8_t>(r));
    if ((type == T::Byte || type == T::Integer) && r >= INT16_MIN && r <= INT16_MAX)
        return Variant::FromInteger(static_cast<int16_t>(r));
    if (r >= INT32_MIN && r <= INT32_MAX) return Variant::FromLong(static_cast<int32_t>(r));
    return Variant::FromDouble(static_cast<double>(r));
}

// An infinite or undefined result is an overflow here and does not travel on as a value.
Variant CheckedDouble(double r, const char* operation) {
    if (std::isinf(r) || std::isnan(r)) Raise(6, operation);
    return Variant::FromDouble(r);
}

Variant CheckedDate(double r, const char* operation) {
    if (!VBBuiltins::IsDateSerialInRange(r)) Raise(6, operation);
    return Variant::FromDate(r);
}

enum class Arith { Add, Sub, Mul };

// Precision order: addition and subtraction rank Currency above Double, multiplication below.
int Rank(T t, bool mul) {
    switch (t) {
        case T::Byte:
            return 1;
        case T::Integer:
            return 2;
        case T::Long:
            return 3;
        case T::Single:
            return 4;
        case T::Double:
            return mul ? 6 : 5;
        case T::Currency:
            return mul ? 5 : 6;
        case T::Decimal:
            return 7;
        default:
            return 0;
    }
}

// Common body of +, - and *. The order of the steps decides the kind of the result: Null wins over
// everything, then Date, then Decimal, then the pair of Long and Single, and Rank settles the
// rest.
Variant Arithmetic(Arith op, const Variant& a, const Variant& b, const char* name) {
    if (a.IsNull() || b.IsNull()) return Variant::NullValue();
    Variant x = Numeric(a, name);
    Variant y = Numeric(b, name);
    // One generic lambda, so that the same operation runs on whole numbers, on Doubles and on
    // 128-bit Currency amounts.
    auto apply = [op](auto p, auto q) {
        switch (op) {
            case Arith::Add:
                return p + q;
            case Arith::Sub:
                return p - q;
            default:
                return p * q;
        }
    };
    if (x.Type() == T::Date || y.Type() == T::Date) {
        double r = apply(VariantOps::ToDouble(x), VariantOps::ToDouble(y));
        // The difference of two Dates is a number of days and a product with a Date is a plain
        // number, so both are Doubles. The other cases, a number minus a Date among them, stay
        // Dates and must lie in the range of Dates.
        if (op == Arith::Mul || (op == Arith::Sub && x.Type() == T::Date && y.Type() == T::Date))
            return CheckedDouble(r, name);
        return CheckedDate(r, name);
    }
    // Changes the rank of Currency against Double: Currency 1.5 plus Double 2 is a Currency, while
    // their product is a Double.
    const bool mul = op == Arith::Mul;
    T tx = x.Type();
    T ty = y.Type();
    T rt;
    // A Long has up to 31 bits and a Single holds 24, so a Single result could not keep 16777217;
    // that pair is computed as Double.
    if (tx == T::Decimal || ty == T::Decimal)
        rt = T::Decimal;
    else if ((tx == T::Long && ty == T::Single) || (tx == T::Single && ty == T::Long))
        rt = T::Double;
    else
        rt = Rank(tx, mul) >= Rank(ty, mul) ? tx : ty;
    switch (rt) {
        case T::Byte:
        case T::Integer:
        case T::Long:
            return FitInteger(apply(x.IntegerValue(), y.IntegerValue()), rt);
        case T::Single: {
            double r = apply(VariantOps::ToDouble(x), VariantOps::ToDouble(y));
            // A result too large for a Single is handed out as a Double instead of raising: 3E38 +
            // 3E38 as Singles gives the Double 6E38.
            if (std::fabs(r) > FLT_MAX) return CheckedDouble(r, name);
            return Variant::FromSingle(static_cast<float>(r));
        }
        case T::Currency: {
            I128 p = ToCurrency(x);
            I128 q = ToCurrency(y);
            // Both amounts carry the same scale, so their sum or difference carries it too.
            if (!mul) return CurrencyChecked(apply(p, q));
            // The product carries the scale twice and is divided by it once, with halves rounded
            // to even. 1.5 * 0.0001 is 15000 * 1: quotient 1, rest 5000, exactly half, and 1 is
            // odd, so it becomes 2, which is 0.0002. With 2.5 the quotient 2 is even and stays.
            I128 product = p * q;
            I128 quotient = product / kCurrencyScale;
            I128 rest = product % kCurrencyScale;
            if (rest < 0) rest = -rest;
            if (rest * 2 > kCurrencyScale || (rest * 2 == kCurrencyScale && (quotient & 1)))
                quotient += product < 0 ? -1 : 1;
            return CurrencyChecked(quotient);
        }
        case T::Decimal: {
            Decimal p = ToDecimal(x);
            Decimal q = ToDecimal(y);
            switch (op) {
                case Arith::Add:
                    return Variant::FromDecimal(Decimal::Add(p, q));
                case Arith::Sub:
                    return Variant::FromDecimal(Decimal::Subtract(p, q));
                default:
                    return Variant::FromDecimal(Decimal::Multiply(p, q));
            }
        }
        default:
            return CheckedDouble(apply(VariantOps::ToDouble(x), VariantOps::ToDouble(y)), name);
    }
}

// Integer operands of \, Mod and the bitwise operators: the kind (Byte, Integer or Long) and the
// value rounded as CLng rounds.
T IntegerKind(const Variant& v) {
    // Boolean and Empty count as Integer. Kinds with a fraction, Dates and texts count as Long,
    // whatever their value.
    switch (v.Type()) {
        case T::Byte:
            return T::Byte;
        case T::Integer:
        case T::Boolean:
        case T::Empty:
            return T::Integer;
        default:
            return T::Long;
    }
}

int64_t RoundedLong(const Variant& v) {
    if (IsIntegerKind(v.Type()) || v.Type() == T::Boolean) return v.IntegerValue();
    return VariantOps::CLng(v).IntegerValue();
}

T WiderInteger(T a, T b) {
    if (a == T::Long || b == T::Long) return T::Long;
    if (a == T::Integer || b == T::Integer) return T::Integer;
    return T::Byte;
}

// Narrows without a range test, unlike FitInteger. The caller has to pass a value that already has
// the width of the kind, or one whose upper bits may be dropped.
Variant TypedInteger(int64_t r, T type) {
    switch (type) {
        case T::Byte:
            return Variant::FromByte(static_cast<uint8_t>(r));
        case T::Integer:
            return Variant::FromInteger(static_cast<int16_t>(r));
        default:
            return Variant::FromLong(static_cast<int32_t>(r));
    }
}

enum class Logic { And, Or, Xor, Eqv, Imp };

// Works on the bits of sign-extended values. A Boolean has to come in as -1 or 0, so that its bits
// are alike and the complement of one is the other. 5 Eqv 3 is the complement of 6, which is -7.
int64_t ApplyLogic(Logic op, int64_t a, int64_t b) {
    switch (op) {
        case Logic::And:
            return a & b;
        case Logic::Or:
            return a | b;
        case Logic::Xor:
            return a ^ b;
        case Logic::Eqv:
            return ~(a ^ b);
        default:
            return ~a | b;
    }
}

Variant Logical(Logic op, const Variant& a, const Variant& b) {
    if (a.IsError() || b.IsError()) Raise(13, "Logic");
    // With one Null the result is known only if the other operand settles it alone; otherwise it
    // is Null.
    if (a.IsNull() || b.IsNull()) {
        if (a.IsNull() && b.IsNull()) return Variant::NullValue();
        const Variant& other = a.IsNull() ? b : a;
        const bool otherIsBool = other.Type() == T::Boolean;
        int64_t value = otherIsBool ? (other.BooleanValue() ? -1 : 0) : RoundedLong(other);
        // A settled result takes the kind of the operand that is not Null: False And Null is the
        // Boolean False, while an Integer 0 And Null is the Integer 0.
        auto same = [&](int64_t v) {
            return otherIsBool ? Variant::FromBoolean(v != 0) : TypedInteger(v, IntegerKind(other));
        };
        switch (op) {
            case Logic::And:
                return value == 0 ? same(0) : Variant::NullValue();
            case Logic::Or:
                return value == -1 ? same(-1) : Variant::NullValue();
            // Imp is not symmetric. A Null on the left needs a right side with its bits all set; a
            // Null on the right needs a left side of 0.
            case Logic::Imp:
                if (a.IsNull()) return value == -1 ? same(-1) : Variant::NullValue();
                return value == 0 ? same(-1) : Variant::NullValue();
            default:
                return Variant::NullValue();
        }
    }
    // Two Booleans give a Boolean. A Boolean beside a number takes part as -1 or 0 and the result
    // is a number: True And 5 is 5.
    if (a.Type() == T::Boolean && b.Type() == T::Boolean)
        return Variant::FromBoolean(ApplyLogic(op, a.BooleanValue() ? -1 : 0, b.BooleanValue() ? -1 : 0) !=
                                    0);
    T type = WiderInteger(IntegerKind(a), IntegerKind(b));
    int64_t r = ApplyLogic(op, RoundedLong(a), RoundedLong(b));
    // Eqv and Imp set the bits above the eighth as well. 5 Eqv 5 on Bytes is -1 before this line
    // and 255 after it.
    if (type == T::Byte) r &= 0xFF;
    return TypedInteger(r, type);
}

// Date texts: m/d/yyyy, yyyy-mm-dd, each with an optional time; or a time alone.
bool ParseTimeText(std::u16string_view t, double& time) {
    // Reads one to three numbers parted by colons, then an optional AM or PM. The time is written
    // to the caller's variable only on success.
    int part[3] = {0, 0, 0};
    int count = 0;
    size_t i = 0;
    while (i < t.size() && count < 3) {
        if (t[i] < u'0' || t[i] > u'9') return false;
        int v = 0;
        int digits = 0;
        // Three digits are taken at most, which keeps the number small. "123:00" is then refused
        // as an hour above 23, and in "1234:00" the fourth digit is left over and refused as no AM
        // or PM.
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9' && digits < 3) {
            v = v * 10 + (t[i++] - u'0');
            ++digits;
        }
        part[count++] = v;
        if (i < t.size() && t[i] == u':') {
            ++i;
            continue;
        }
        break;
    }
    while (i < t.size() && t[i] == u' ') ++i;
    std::u16string rest(t.substr(i));
    for (auto& c : rest) c = CaseFold::Fold(c);
    int h = part[0];
    // With a mark the hour must lie between 1 and 12: 12 PM stays 12 and 12 AM becomes 0. The mark
    // also lets an hour stand alone, so "5 PM" is a time while "5" is not.
    if (rest == u"PM") {
        if (h < 1 || h > 12) return false;
        if (h < 12) h += 12;
    } else if (rest == u"AM") {
        if (h < 1 || h > 12) return false;
        if (h == 12) h = 0;
    } else if (!rest.empty() || count < 2) {
        return false;
    }
    if (h > 23 || part[1] > 59 || part[2] > 59) return false;
    time = VBBuiltins::TimeSerial(h, part[1], part[2]);
    return true;
}

// Reads a date text into a serial number and answers false for a text it cannot read. The serial
// is written only on success.
bool ParseDateText(std::u16string_view text, double& serial) {
    size_t b = text.find_first_not_of(u' ');
    if (b == std::u16string_view::npos) return false;
    size_t e = text.find_last_not_of(u' ');
    std::u16string_view t = text.substr(b, e - b + 1);
    double time = 0;
    // Without a date separator the text can only be a time of day.
    if (t.find_first_of(u"/-") == std::u16string_view::npos) {
        if (!ParseTimeText(t, time)) return false;
        serial = time;
        return true;
    }
    // The date ends at the first blank, and what follows must be a complete time.
    size_t space = t.find(u' ');
    std::u16string_view datePart = t.substr(0, space);
    if (space != std::u16string_view::npos) {
        std::u16string_view timePart = t.substr(space + 1);
        while (!timePart.empty() && timePart[0] == u' ') timePart.remove_prefix(1);
        if (!ParseTimeText(timePart, time)) return false;
    }
    int n[3] = {0, 0, 0};
    int len[3] = {0, 0, 0};
    int count = 0;
    char16_t separator = 0;
    for (size_t i = 0; i < datePart.size(); ++i) {
        char16_t c = datePart[i];
        if (c >= u'0' && c <= u'9') {
            // The count is the number of parts begun, so count - 1 is the part being read. It
            // stays 0 until a digit comes, which refuses a separator at the front.
            if (count == 0) count = 1;
            // Four digits are the longest part, so the numbers stay small.
            if (len[count - 1] >= 4) return false;
            n[count - 1] = n[count - 1] * 10 + (c - u'0');
            ++len[count - 1];
        } else if ((c == u'/' || c == u'-') && count > 0 && count < 3 && (separator == 0 || separator == c)) {
            separator = c;
            ++count;
        } else {
            return false;
        }
    }
    // Refuses "1/2" for its missing part and "1/2/" for its empty one.
    if (count != 3 || len[2] == 0) return false;
    int year, month, day;
    // A first part of three or four digits is a year, whichever separator is used; otherwise the
    // order is month, day, year.
    if (len[0] >= 3) {
        year = n[0];
        month = n[1];
        day = n[2];
    } else {
        month = n[0];
        day = n[1];
        year = n[2];
        // A year of one or two digits falls between 1930 and 2029: 29 is 2029 and 30 is 1930.
        // Three digits are taken as written.
        if (len[2] <= 2) year += year < 30 ? 2000 : 1900;
    }
    if (!VBBuiltins::IsValidDate(year, month, day)) return false;
    double d = VBBuiltins::DateSerial(year, month, day);
    // Below day zero the time counts away from zero: day -2 at 6:00 is -2.25.
    serial = d < 0 ? d - time : d + time;
    return true;
}

// For Currency and Decimal values only. A Currency is written through Decimal, so its four
// decimals appear without the error of a Double.
std::u16string CurrencyOrDecimalText(const Variant& a) {
    if (a.Type() == T::Currency) return CurrencyToDecimal(a.CurrencyScaled()).ToString();
    return a.DecimalValue().ToString();
}

}  // namespace

// ---- Variant ----

bool Variant::IsNumber() const {
    // Tells by the kind alone. A Boolean, a Date, Empty and a text that could be read as a number
    // are no numbers here.
    switch (type_) {
        case T::Byte:
        case T::Integer:
        case T::Long:
        case T::Single:
        case T::Double:
        case T::Currency:
        case T::Decimal:
            return true;
        default:
            return false;
    }
}

std::u16string Variant::TypeName() const {
    switch (type_) {
        case T::Empty:
            return u"Empty";
        case T::Null:
            return u"Null";
        case T::Integer:
            return u"Integer";
        case T::Long:
            return u"Long";
        case T::Single:
            return u"Single";
        case T::Double:
            return u"Double";
        case T::Currency:
            return u"Currency";
        case T::Date:
            return u"Date";
        case T::String:
            return u"String";
        case T::Error:
            return u"Error";
        case T::Boolean:
            return u"Boolean";
        case T::Decimal:
            return u"Decimal";
        case T::Byte:
            return u"Byte";
    }
    return u"Variant";
}

// Strict equality of kind and content: an Integer 1 differs from a Long 1, and Null equals Null.
// VariantOps::Equal compares as the language does and answers Null for a Null operand.
bool operator==(const Variant& a, const Variant& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
        case T::Empty:
        case T::Null:
            return true;
        case T::Single:
        case T::Double:
        case T::Date:
            return a.double_ == b.double_;
        case T::String:
            return a.string_ == b.string_;
        case T::Decimal:
            return Decimal::Compare(a.decimal_, b.decimal_) == 0;
        // Boolean, Byte, Integer, Long, Currency and Error are compared by the whole number they
        // hold.
        default:
            return a.integer_ == b.integer_;
    }
}

namespace VariantOps {

// The common way to a Double. It raises 94 for Null, 13 for an Error and 13 for a text that is no
// number, so callers that want another answer for these must test first.
double ToDouble(const Variant& a) {
    switch (a.Type()) {
        case T::Empty:
            return 0;
        case T::Null:
            Raise(94, "ToDouble");
        case T::Boolean:
        case T::Byte:
        case T::Integer:
        case T::Long:
            return static_cast<double>(a.IntegerValue());
        case T::Single:
        case T::Double:
        case T::Date:
            return a.DoubleValue();
        case T::Currency:
            return static_cast<double>(a.CurrencyScaled()) / kCurrencyScale;
        case T::Decimal:
            return a.DecimalValue().ToDouble();
        case T::String:
            return TextToDouble(a.StringValue());
        case T::Error:
            Raise(13, "ToDouble");
    }
    return 0;
}

// The text that CStr and Concat give. Null raises 94, while an Error is written out as text;
// functions that refuse an Error, such as Concat and Like, test for it before the call.
std::u16string ToText(const Variant& a) {
    switch (a.Type()) {
        case T::Empty:
            return {};
        case T::Null:
            Raise(94, "CStr");
        case T::Boolean:
            return a.BooleanValue() ? u"True" : u"False";
        case T::Byte:
        case T::Integer:
        case T::Long: {
            std::string s = std::to_string(a.IntegerValue());
            return std::u16string(s.begin(), s.end());
        }
        case T::Single:
            return VBBuiltins::NumberText(a.DoubleValue(), true);
        case T::Double:
            return VBBuiltins::NumberText(a.DoubleValue());
        case T::Currency:
        case T::Decimal:
            return CurrencyOrDecimalText(a);
        case T::Date:
            return VBBuiltins::FormatDate(a.DoubleValue(), u"General Date");
        case T::String:
            return a.StringValue();
        case T::Error: {
            std::string s = "Error " + std::to_string(a.ErrorCode());
            return std::u16string(s.begin(), s.end());
        }
    }
    return {};
}

// Like ToText, but in the shape of a number in source code: no blank in place of a plus sign, and
// no 0 before the decimal point.
std::u16string NumberLiteralText(const Variant& a) {
    switch (a.Type()) {
        case T::Boolean:
            return a.BooleanValue() ? u"True" : u"False";
        case T::Single:
        case T::Double: {
            std::u16string s = VBBuiltins::Str(a.DoubleValue(), a.Type() == T::Single);
            if (!s.empty() && s[0] == u' ') s.erase(0, 1);
            return s;
        }
        case T::Currency:
        case T::Decimal: {
            std::u16string s = CurrencyOrDecimalText(a);
            // rfind with position 0 tests the front of the text. "0.5" becomes ".5", and "-0.5"
            // loses its second character and becomes "-.5".
            if (s.rfind(u"0.", 0) == 0)
                s.erase(0, 1);
            else if (s.rfind(u"-0.", 0) == 0)
                s.erase(1, 1);
            return s;
        }
        default:
            return ToText(a);
    }
}

// Two texts are joined: "1" + "2" is "12". A text with a number is added: "1" + 2 goes to
// Arithmetic and gives the Double 3. Empty beside a text leaves the text.
Variant Add(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Variant::NullValue();
    if (a.IsString() && (b.IsString() || b.IsEmpty()))
        return Variant::FromString(a.StringValue() + b.StringValue());
    if (a.IsEmpty() && b.IsString()) return b;
    return Arithmetic(Arith::Add, a, b, "Add");
}

Variant Subtract(const Variant& a, const Variant& b) {
    return Arithmetic(Arith::Sub, a, b, "Subtract");
}

Variant Multiply(const Variant& a, const Variant& b) {
    return Arithmetic(Arith::Mul, a, b, "Multiply");
}

Variant Divide(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Variant::NullValue();
    Variant x = Numeric(a, "Divide");
    Variant y = Numeric(b, "Divide");
    // A Decimal on either side keeps the division in Decimal, and a divisor of zero is then left
    // to Decimal::Divide.
    if (x.Type() == T::Decimal || y.Type() == T::Decimal)
        return Variant::FromDecimal(Decimal::Divide(ToDecimal(x), ToDecimal(y)));
    double p = ToDouble(x);
    double q = ToDouble(y);
    // Zero by zero raises 6, another number by zero raises 11.
    if (q == 0) Raise(p == 0 ? 6 : 11, "Divide");
    double r = p / q;
    // Two Singles give a Single as long as the quotient fits; other operands that are no Decimals,
    // whole numbers included, give a Double.
    if (x.Type() == T::Single && y.Type() == T::Single && std::fabs(r) <= FLT_MAX)
        return Variant::FromSingle(static_cast<float>(r));
    return CheckedDouble(r, "Divide");
}

namespace {
Variant IntegerDivision(const Variant& a, const Variant& b, bool mod) {
    if (a.IsNull() || b.IsNull()) return Variant::NullValue();
    const char* name = mod ? "Mod" : "IntDivide";
    Variant x = Numeric(a, name);
    Variant y = Numeric(b, name);
    T type = WiderInteger(IntegerKind(x), IntegerKind(y));
    int64_t p = RoundedLong(x);
    int64_t q = RoundedLong(y);
    if (q == 0) Raise(11, name);
    return FitInteger(mod ? p % q : p / q, type);
}
}  // namespace

Variant IntDivide(const Variant& a, const Variant& b) {
    return IntegerDivision(a, b, false);
}

Variant Mod(const Variant& a, const Variant& b) {
    return IntegerDivision(a, b, true);
}

Variant Power(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return Variant::NullValue();
    double x = ToDouble(Numeric(a, "Power"));
    double y = ToDouble(Numeric(b, "Power"));
    // The two cases without a real result raise 5 before std::pow is asked: zero to a negative
    // power, and a negative base with a fractional exponent.
    if (x == 0 && y < 0) Raise(5, "Power");
    if (x < 0 && y != std::trunc(y)) Raise(5, "Power");
    return CheckedDouble(std::pow(x, y), "Power");
}

Variant Negate(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            return a;
        case T::Empty:
            return Variant::FromInteger(0);
        case T::Boolean:
            return Variant::FromInteger(a.BooleanValue() ? 1 : 0);
        case T::Byte:
        case T::Integer:
            // A Byte is negated as an Integer because it has no sign. The Integer -32768 becomes
            // the Long 32768, and in the next case the smallest Long becomes a Double.
            return FitInteger(-a.IntegerValue(), T::Integer);
        case T::Long:
            return FitInteger(-a.IntegerValue(), T::Long);
        case T::Single:
            return Variant::FromSingle(static_cast<float>(-a.DoubleValue()));
        case T::Double:
            return Variant::FromDouble(-a.DoubleValue());
        case T::Date:
            return CheckedDate(-a.DoubleValue(), "Negate");
        case T::Currency:
            // The smallest Currency has no positive counterpart, so its negation raises 6.
            return CurrencyChecked(-static_cast<I128>(a.CurrencyScaled()));
        case T::Decimal:
            return Variant::FromDecimal(a.DecimalValue().Negated());
        case T::String:
            return Variant::FromDouble(-TextToDouble(a.StringValue()));
        case T::Error:
            Raise(13, "Negate");
    }
    return a;
}

// A single Null counts as an empty text, so "a" & Null is "a"; two of them give Null.
Variant Concat(const Variant& a, const Variant& b) {
    if (a.IsNull() && b.IsNull()) return Variant::NullValue();
    if (a.IsError() || b.IsError()) Raise(13, "Concat");
    return Variant::FromString((a.IsNull() ? std::u16string() : ToText(a)) +
                               (b.IsNull() ? std::u16string() : ToText(b)));
}

// Returns a number below, equal to or above zero. Null raises 94 here; the comparison operators
// answer Null themselves before they call this.
int CompareValues(const Variant& a, const Variant& b, CompareMethod compare) {
    if (a.IsError() || b.IsError()) Raise(13, "Compare");
    if (a.IsNull() || b.IsNull()) Raise(94, "Compare");
    // A text and a number are not converted to each other: the number 5 is less than the text "3".
    // Empty counts as the empty text beside a text.
    if (a.IsString() || b.IsString()) {
        if (a.IsString() && b.IsString())
            return VBBuiltins::StrComp(a.StringValue(), b.StringValue(), compare);
        if (a.IsString() && b.IsEmpty()) return VBBuiltins::StrComp(a.StringValue(), u"", compare);
        if (b.IsString() && a.IsEmpty()) return VBBuiltins::StrComp(u"", b.StringValue(), compare);
        return a.IsString() ? 1 : -1;  // a number is less than a text
    }
    T ta = a.Type();
    T tb = b.Type();
    // With a Decimal or a Currency on either side both are compared as Decimals, so that digits a
    // Double cannot hold still count.
    if (ta == T::Decimal || tb == T::Decimal || ta == T::Currency || tb == T::Currency)
        return Decimal::Compare(ToDecimal(a), ToDecimal(b));
    double x = ToDouble(a);
    double y = ToDouble(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

namespace {
// The six comparison operators differ only in the test they pass for the sign of CompareValues.
// Null has to be caught first, because CompareValues raises for it.
template <typename Pred>
Variant Comparison(const Variant& a, const Variant& b, CompareMethod compare, Pred pred) {
    if (a.IsNull() || b.IsNull()) return Variant::NullValue();
    return Variant::FromBoolean(pred(CompareValues(a, b, compare)));
}
}  // namespace

Variant Equal(const Variant& a, const Variant& b, CompareMethod c) {
    return Comparison(a, b, c, [](int r) { return r == 0; });
}
Variant NotEqual(const Variant& a, const Variant& b, CompareMethod c) {
    return Comparison(a, b, c, [](int r) { return r != 0; });
}
Variant Less(const Variant& a, const Variant& b, CompareMethod c) {
    return Comparison(a, b, c, [](int r) { return r < 0; });
}
Variant LessEqual(const Variant& a, const Variant& b, CompareMethod c) {
    return Comparison(a, b, c, [](int r) { return r <= 0; });
}
Variant Greater(const Variant& a, const Variant& b, CompareMethod c) {
    return Comparison(a, b, c, [](int r) { return r > 0; });
}
Variant GreaterEqual(const Variant& a, const Variant& b, CompareMethod c) {
    return Comparison(a, b, c, [](int r) { return r >= 0; });
}

// Both sides are matched as their texts, so the number 12 matches the pattern "1*".
Variant Like(const Variant& a, const Variant& b, CompareMethod compare) {
    if (a.IsNull() || b.IsNull()) return Variant::NullValue();
    if (a.IsError() || b.IsError()) Raise(13, "Like");
    return Variant::FromBoolean(VBBuiltins::Like(ToText(a), ToText(b), compare));
}

Variant And(const Variant& a, const Variant& b) {
    return Logical(Logic::And, a, b);
}
Variant Or(const Variant& a, const Variant& b) {
    return Logical(Logic::Or, a, b);
}
Variant Xor(const Variant& a, const Variant& b) {
    return Logical(Logic::Xor, a, b);
}
Variant Eqv(const Variant& a, const Variant& b) {
    return Logical(Logic::Eqv, a, b);
}
Variant Imp(const Variant& a, const Variant& b) {
    return Logical(Logic::Imp, a, b);
}

Variant Not(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            return a;
        case T::Error:
            Raise(13, "Not");
        case T::Boolean:
            return Variant::FromBoolean(!a.BooleanValue());
        case T::Byte:
            // The complement has its upper bits set and is cut to eight: Not 5 on a Byte is 250.
            return Variant::FromByte(static_cast<uint8_t>(~a.IntegerValue() & 0xFF));
        case T::Empty:
        case T::Integer:
            return Variant::FromInteger(static_cast<int16_t>(~a.IntegerValue()));
        default:
            // Other kinds are rounded to a Long first, so Not "5" is the Long -6.
            return Variant::FromLong(static_cast<int32_t>(~RoundedLong(a)));
    }
}

Variant CBool(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            Raise(94, "CBool");
        case T::Error:
            Raise(13, "CBool");
        case T::Boolean:
            return a;
        case T::Decimal:
            // Decimal and Currency are tested on the stored value and take no way through a
            // Double.
            return Variant::FromBoolean(!a.DecimalValue().IsZero());
        case T::Currency:
            return Variant::FromBoolean(a.CurrencyScaled() != 0);
        case T::String: {
            std::u16string t = a.StringValue();
            std::u16string_view trimmed = TextView::Trim(t);
            // The two words are tried first, in either case and with the blanks around them
            // trimmed. Other texts must be numbers: "0" is False, and a text that is no number
            // raises 13.
            if (VBBuiltins::StrComp(trimmed, u"True", CompareMethod::Text) == 0)
                return Variant::FromBoolean(true);
            if (VBBuiltins::StrComp(trimmed, u"False", CompareMethod::Text) == 0)
                return Variant::FromBoolean(false);
            return Variant::FromBoolean(TextToDouble(t) != 0);
        }
        default:
            return Variant::FromBoolean(ToDouble(a) != 0);
    }
}

namespace {
// The rounding that CByte, CInt and CLng share. It returns 64 bits and leaves the range of the
// target to them; the name goes into the errors it raises.
int64_t RoundedWhole(const Variant& a, const char* name) {
    switch (a.Type()) {
        case T::Null:
            Raise(94, name);
        case T::Error:
            Raise(13, name);
        case T::Boolean:
        case T::Byte:
        case T::Integer:
        case T::Long:
            return a.IntegerValue();
        case T::Decimal:
            try {
                return a.DecimalValue().ToInt64();
            } catch (const VBError&) {
                Raise(6, name);
            }
        // Rounds halves to even on the scaled amount: 2.5 has the quotient 2 and stays 2, 3.5
        // becomes 4. Division truncates towards zero, so the step goes away from zero and -3.5
        // becomes -4.
        case T::Currency: {
            int64_t s = a.CurrencyScaled();
            int64_t q = s / kCurrencyScale;
            int64_t r = s % kCurrencyScale;
            if (r < 0) r = -r;
            if (r * 2 > kCurrencyScale || (r * 2 == kCurrencyScale && (q & 1))) q += s < 0 ? -1 : 1;
            return q;
        }
        default: {
            double d = std::nearbyint(ToDouble(a));
            // The limit lies a little below 2^63, so the cast that follows is defined. The negated
            // test also raises for a NaN.
            if (!(d >= -9.2e18 && d <= 9.2e18)) Raise(6, name);
            return static_cast<int64_t>(d);
        }
    }
}
}  // namespace

Variant CByte(const Variant& a) {
    // The range is tested after the rounding, here and in CInt and CLng: 255.4 gives 255, while
    // 255.5 rounds to 256 and raises 6.
    int64_t r = RoundedWhole(a, "CByte");
    if (r < 0 || r > 255) Raise(6, "CByte");
    return Variant::FromByte(static_cast<uint8_t>(r));
}

Variant CInt(const Variant& a) {
    int64_t r = RoundedWhole(a, "CInt");
    if (r < INT16_MIN || r > INT16_MAX) Raise(6, "CInt");
    return Variant::FromInteger(static_cast<int16_t>(r));
}

Variant CLng(const Variant& a) {
    int64_t r = RoundedWhole(a, "CLng");
    if (r < INT32_MIN || r > INT32_MAX) Raise(6, "CLng");
    return Variant::FromLong(static_cast<int32_t>(r));
}

Variant CSng(const Variant& a) {
    if (a.IsError()) Raise(13, "CSng");
    double d = ToDouble(a);
    // A conversion raises where Arithmetic would move on to a Double.
    if (std::fabs(d) > FLT_MAX) Raise(6, "CSng");
    return Variant::FromSingle(static_cast<float>(d));
}

Variant CDbl(const Variant& a) {
    if (a.IsError()) Raise(13, "CDbl");
    return Variant::FromDouble(ToDouble(a));
}

Variant CCur(const Variant& a) {
    if (a.IsNull()) Raise(94, "CCur");
    if (a.IsError()) Raise(13, "CCur");
    if (a.Type() == T::Boolean || a.IsEmpty())
        return Variant::FromCurrencyScaled(a.IntegerValue() * kCurrencyScale);
    return Variant::FromCurrencyScaled(ToCurrency(a));
}

Variant CDec(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            Raise(94, "CDec");
        case T::Error:
            Raise(13, "CDec");
        case T::String: {
            std::u16string t;
            for (char16_t c : a.StringValue())
                if (c != u',') t += c;
            // Parsed directly as a Decimal, with the thousands separators taken out, so that
            // digits beyond the precision of a Double survive. A text that Parse does not read
            // goes through TextToDouble, which raises 13 if it is no number.
            auto d = Decimal::Parse(t);
            if (d) return Variant::FromDecimal(*d);
            return Variant::FromDecimal(Decimal::FromDouble(TextToDouble(a.StringValue())));
        }
        default:
            return Variant::FromDecimal(ToDecimal(a));
    }
}

Variant CDate(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            Raise(94, "CDate");
        case T::Error:
            Raise(13, "CDate");
        case T::Date:
            return a;
        case T::String: {
            double serial = 0;
            // A text must be written as a date or a time. "36526" raises 13, while the number
            // 36526 is taken as the serial of a day.
            if (ParseDateText(a.StringValue(), serial)) return Variant::FromDate(serial);
            Raise(13, "CDate");
        }
        default:
            return CheckedDate(ToDouble(a), "CDate");
    }
}

Variant CStr(const Variant& a) {
    return Variant::FromString(ToText(a));
}

// Rounds down, so -2.5 becomes -3, and keeps the kind; Boolean and Empty become Integer and a text
// becomes Double.
Variant Int(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            return a;
        case T::Error:
            Raise(13, "Int");
        case T::Empty:
            return Variant::FromInteger(0);
        case T::Boolean:
            return Variant::FromInteger(static_cast<int16_t>(a.IntegerValue()));
        case T::Byte:
        case T::Integer:
        case T::Long:
            return a;
        case T::Single:
            return Variant::FromSingle(std::floor(static_cast<float>(a.DoubleValue())));
        case T::Double:
            return Variant::FromDouble(std::floor(a.DoubleValue()));
        case T::Date:
            return Variant::FromDate(std::floor(a.DoubleValue()));
        case T::Currency: {
            int64_t s = a.CurrencyScaled();
            int64_t q = s / kCurrencyScale;
            // Division truncates towards zero, so a negative amount with a fraction needs one step
            // down: -25000 gives -2, then -3, and is stored as -30000.
            if (s % kCurrencyScale < 0) --q;
            return Variant::FromCurrencyScaled(q * kCurrencyScale);
        }
        case T::Decimal:
            return Variant::FromDecimal(a.DecimalValue().Floor());
        case T::String:
            return Variant::FromDouble(std::floor(TextToDouble(a.StringValue())));
    }
    return a;
}

// Cuts the fraction off, so -2.5 becomes -2 where Int gives -3. Kinds without a fraction, Null and
// Error are passed on to Int, which treats them alike.
Variant Fix(const Variant& a) {
    switch (a.Type()) {
        case T::Single:
            return Variant::FromSingle(std::trunc(static_cast<float>(a.DoubleValue())));
        case T::Double:
            return Variant::FromDouble(std::trunc(a.DoubleValue()));
        case T::Date:
            return Variant::FromDate(std::trunc(a.DoubleValue()));
        case T::Currency:
            return Variant::FromCurrencyScaled(a.CurrencyScaled() / kCurrencyScale * kCurrencyScale);
        case T::Decimal:
            return Variant::FromDecimal(a.DecimalValue().Truncated());
        case T::String:
            return Variant::FromDouble(std::trunc(TextToDouble(a.StringValue())));
        default:
            return Int(a);
    }
}

Variant Abs(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            return a;
        case T::Error:
            Raise(13, "Abs");
        case T::Empty:
            return Variant::FromInteger(0);
        case T::Byte:
            return a;
        case T::Boolean:
        case T::Integer:
            // Goes through FitInteger because the Integer -32768 has an absolute value that needs
            // a Long. Likewise the smallest Long becomes a Double below.
            return FitInteger(std::abs(a.IntegerValue()), T::Integer);
        case T::Long:
            return FitInteger(std::abs(a.IntegerValue()), T::Long);
        case T::Single:
            return Variant::FromSingle(std::fabs(static_cast<float>(a.DoubleValue())));
        case T::Currency:
            return a.CurrencyScaled() < 0 ? Negate(a) : a;
        case T::Decimal:
            return Variant::FromDecimal(a.DecimalValue().Abs());
        // Double, Date and String come here, so the absolute value of a Date is a Double.
        default:
            return Variant::FromDouble(std::fabs(ToDouble(a)));
    }
}

Variant Sgn(const Variant& a) {
    if (a.IsError()) Raise(13, "Sgn");
    int s;
    if (a.Type() == T::Decimal)
        s = a.DecimalValue().IsZero() ? 0 : (a.DecimalValue().IsNegative() ? -1 : 1);
    else if (a.Type() == T::Currency)
        s = a.CurrencyScaled() == 0 ? 0 : (a.CurrencyScaled() < 0 ? -1 : 1);
    else {
        double d = ToDouble(a);
        s = d == 0 ? 0 : (d < 0 ? -1 : 1);
    }
    return Variant::FromInteger(static_cast<int16_t>(s));
}

Variant Val(const Variant& a) {
    return Variant::FromDouble(VBBuiltins::Val(ToText(a)));
}

Variant Str(const Variant& a) {
    switch (a.Type()) {
        case T::Null:
            return a;
        case T::Error:
            Raise(13, "Str");
        case T::Boolean:
            return Variant::FromString(ToText(a));
        case T::Date:
            return Variant::FromString(ToText(a));
        case T::String:
            return Variant::FromString(VBBuiltins::Str(TextToDouble(a.StringValue())));
        case T::Single:
            return Variant::FromString(VBBuiltins::Str(a.DoubleValue(), true));
        default: {
            std::u16string t = NumberLiteralText(a);
            // A number without a minus sign gets a blank in its place: 5 gives " 5" and -5 gives
            // "-5". Boolean and Date texts above get none.
            if (t.empty() || t[0] != u'-') t.insert(0, u" ");
            return Variant::FromString(t);
        }
    }
}

Variant Chr(const Variant& a) {
    int64_t n = CLng(a).IntegerValue();
    if (n < 0 || n > 255) Raise(5, "Chr");
    // The code is taken as an ANSI character and translated, while ChrW and ChrB use the number
    // itself as the character.
    return Variant::FromString(std::u16string(1, VBBuiltins::AnsiToChar(static_cast<uint8_t>(n))));
}

Variant ChrW(const Variant& a) {
    int64_t n = CLng(a).IntegerValue();
    if (n < -32768 || n > 65535) Raise(5, "ChrW");
    // Negative codes are the upper half of the 16-bit range read as signed numbers: -1 is 65535.
    // AscW gives that signed form, so its results can be passed back.
    if (n < 0) n += 65536;
    return Variant::FromString(std::u16string(1, static_cast<char16_t>(n)));
}

Variant ChrB(const Variant& a) {
    int64_t n = CLng(a).IntegerValue();
    if (n < 0 || n > 255) Raise(5, "ChrB");
    return Variant::FromString(std::u16string(1, static_cast<char16_t>(n)));
}

Variant Asc(const Variant& a) {
    std::u16string t = ToText(a);
    if (t.empty()) Raise(5, "Asc");
    return Variant::FromInteger(VBBuiltins::CharToAnsi(t[0]));
}

Variant AscW(const Variant& a) {
    std::u16string t = ToText(a);
    if (t.empty()) Raise(5, "AscW");
    // Codes from 32768 come out negative, 65535 as -1.
    return Variant::FromInteger(static_cast<int16_t>(t[0]));
}

Variant AscB(const Variant& a) {
    std::u16string t = ToText(a);
    if (t.empty()) Raise(5, "AscB");
    // The low byte of the first UTF-16 unit: the unit 20AC in hexadecimal gives AC, which is 172.
    return Variant::FromByte(static_cast<uint8_t>(t[0] & 0xFF));
}

// Null and Empty give an empty text instead of raising. An empty pattern means the general form of
// the value.
Variant Format(const Variant& a, std::u16string_view pattern) {
    switch (a.Type()) {
        case T::Null:
        case T::Empty:
            return Variant::FromString({});
        case T::Error:
            Raise(13, "Format");
        case T::Date:
            return Variant::FromString(
                VBBuiltins::FormatDate(a.DoubleValue(), pattern.empty() ? u"General Date" : pattern));
        case T::String:
            // A text that is no number is formatted only if the pattern is a date format and the
            // text can be read as a date; otherwise it comes back unchanged.
            if (!VBBuiltins::IsNumeric(a.StringValue())) {
                double serial = 0;
                if (!pattern.empty() && VBBuiltins::IsDateFormat(pattern) &&
                    ParseDateText(a.StringValue(), serial))
                    return Variant::FromString(VBBuiltins::FormatDate(serial, pattern));
                return a;
            }
            return Variant::FromString(VBBuiltins::Format(TextToDouble(a.StringValue()), pattern));
        default:
            if (pattern.empty()) return Variant::FromString(ToText(a));
            return Variant::FromString(VBBuiltins::Format(ToDouble(a), pattern));
    }
}

// The name must be in lower case, and an unknown one raises 5. The operand may be a text holding a
// number. Null raises 94 here, where the operators answer Null.
Variant MathFunction(std::u16string_view name, const Variant& a) {
    if (a.IsNull()) Raise(94, "MathFunction");
    double x = ToDouble(Numeric(a, "MathFunction"));
    double r;
    if (name == u"sin")
        r = std::sin(x);
    else if (name == u"cos")
        r = std::cos(x);
    else if (name == u"tan")
        r = std::tan(x);
    else if (name == u"atn")
        r = std::atan(x);
    else if (name == u"log") {
        if (x <= 0) Raise(5, "Log");
        r = std::log(x);
    } else if (name == u"sqr") {
        if (x < 0) Raise(5, "Sqr");
        r = std::sqrt(x);
    } else if (name == u"exp") {
        r = std::exp(x);
    } else {
        Raise(5, "MathFunction");
    }
    // Catches a result too large for a Double, such as exp of 1000, and raises 6.
    return CheckedDouble(r, "MathFunction");
}

}  // namespace VariantOps

}  // namespace codrovan
