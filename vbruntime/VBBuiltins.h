#pragma once
// The classic VB run-time functions that the analyzer itself relies on, on plain C++ values:
// pattern matching (Like), the locale-independent number reader and writer (Val, Str), text
// comparison, Format for numbers and dates, IsNumeric, the rounding conversions CInt and CLng,
// date serial numbers and the Windows-1252 character codes of Chr and Asc.
//
// Failures are thrown as codrovan::VBError with the numbers VB users know: 5 invalid procedure
// call or argument, 6 overflow, 13 type mismatch, 93 invalid pattern string.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace codrovan::VBBuiltins {

enum class CompareMethod { Binary = 0, Text = 1 };

// The descriptions that accompany the error numbers.
std::string ErrorDescription(int number);
[[noreturn]] void Raise(int number, const char* source);

// text Like pattern: "*" any run, "?" any one character, "#" one digit, "[...]" one character of
// the list or ranges, "[!...]" one character not in it. Text compare ignores letter case.
// A "[" without its "]" raises 93.
bool Like(std::u16string_view text, std::u16string_view pattern,
          CompareMethod compare = CompareMethod::Binary);

// -1, 0 or 1.
int StrComp(std::u16string_view a, std::u16string_view b, CompareMethod compare = CompareMethod::Binary);

// Val: the leading number of a text; blanks, tabs and line breaks are skipped anywhere; "." is
// the decimal point, "E" or "D" an exponent. "&H" and "&O" (or "&" and an octal digit) read
// hexadecimal and octal: up to 16 bits as an Integer in two's complement, up to 32 bits as a
// Long; a final "&" reads 32 bits. Raises 6 for an exponent out of range or more than 32 bits.
double Val(std::u16string_view text);
// The same, nothing where Val raises Overflow: for numbers read from files, where a number too
// large is a damaged value of its own field, not a fault of the program, and from fields whose
// window has no handler for an error.
std::optional<double> ValOrNothing(std::u16string_view text);

// Number text as Str writes it: a leading blank for values not below 0, no leading zero before
// the decimal point, 15 significant digits (7 for Single), exponent form (1E+20, 1E-05) for
// exponents below -4 or at or above the digit count.
std::u16string Str(double value, bool single = false);
// The same text without the leading blank and with the leading zero (CStr).
std::u16string NumberText(double value, bool single = false);

// IsNumeric of a text.
bool IsNumeric(std::u16string_view text);

// Rounding conversions, halves to even; 6 when out of range.
int16_t CInt(double value);
int32_t CLng(double value);
uint8_t CByte(double value);

// Format of a number: sections "positive;negative;zero;null", placeholders "0" and "#", "."
// decimal point, "," thousands separators (or scaling by 1000 right before the point), "%",
// exponent "E+00"/"E-00", literals written behind "\" or between double quotes; the named
// formats "General Number", "Fixed", "Standard", "Percent", "Scientific", "Currency",
// "Yes/No", "True/False", "On/Off". An empty pattern gives NumberText.
std::u16string Format(double value, std::u16string_view pattern);
// Format of a date serial number: d dd ddd dddd ddddd dddddd, w ww, m mm mmm mmmm (minutes after
// an hour or before seconds), q, y yy yyyy, h hh, n nn, s ss, ttttt, c, AM/PM am/pm A/P a/p AMPM;
// "/" and ":" are written as they stand; the named formats "General Date", "Long Date",
// "Medium Date", "Short Date", "Long Time", "Medium Time", "Short Time".
std::u16string FormatDate(double serial, std::u16string_view pattern);
// True when the pattern holds date or time placeholders and no number placeholders.
bool IsDateFormat(std::u16string_view pattern);

// Date serial numbers: whole days from 30 December 1899 (negative before it), the time of day
// as the fraction of a day taken away from day 0.
bool IsValidDate(int year, int month, int day);  // years 100 to 9999
double DateSerial(int year, int month, int day);
double TimeSerial(int hour, int minute, int second);
struct DateParts {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;
    int weekday = 7;  // 1 Sunday to 7 Saturday
};
DateParts SplitDate(double serial);
// The serial numbers of the first and last day of the date range (1 January 100 to 31 December
// 9999). The time of day adds a fraction away from day 0, so a date with its time lies strictly
// between kMinDate - 1 and kMaxDate + 1: #12/31/9999 11:59:59 PM# is one, #12/31/9999# + 1 is not.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958465.0;
inline bool IsDateSerialInRange(double serial) {
    return serial > kMinDate - 1 && serial < kMaxDate + 1;
}

// Windows-1252: the character of a byte and the byte of a character (63 "?" when it has none).
char16_t AnsiToChar(uint8_t byte);
uint8_t CharToAnsi(char16_t c);

}  // namespace codrovan::VBBuiltins
