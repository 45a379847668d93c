#pragma once
// Number and date texts of the reports. Grouping and decimal points are fixed ("," and "."), so
// that a table reads the same whatever the user's locale; only dates follow the locale.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/DateFunc.h"

namespace codrovan::FormatNum {

// The number with exactly `decimals` decimals (0 to 255) and "." as decimal point; with 0
// decimals the number rounded to a whole number, halves to the even neighbour.
std::u16string FormatFixed(double number, int32_t decimals);

// The number rounded to a whole number (halves away from zero, as the pattern "0" rounds), its
// digits grouped by three with "," and a leading "-" when negative; `zeroText` when it rounds to 0
// (an empty table cell unless the caller wants "0").
std::u16string FormatThousands(double value, std::u16string_view zeroText = u"");

// The fraction as a percentage: whole percent (halves to even) from 2 % up and at 0, two
// decimals with "." below 2 %, so that a small share never reads "0%" or "1%" when it is 0.4 %.
// With `withPlus`, a positive result other than "0%" gets a leading "+".
std::u16string FormatPercent(double fraction, bool withPlus = false);

// The date in the short date format of the user's locale (LC_TIME), with a four-digit year.
std::u16string FormatShortDate(const DateTimeParts& date);
// The same for a VB date serial; empty for a serial outside the years 100 to 9999.
std::u16string FormatShortDate(double serial);

}  // namespace codrovan::FormatNum
