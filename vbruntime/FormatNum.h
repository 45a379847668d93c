#pragma once
// Number and date texts of the reports. Grouping and decimal points are fixed ("," and "."), so
// that a table reads the same whatever the user's locale; only dates follow the locale.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vbruntime/DateFunc.h"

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

// The date in the user's short-date pattern with two-digit years: "yyyy" of the pattern becomes
// "yy", so dd.MM.yyyy writes the last day of 2009 as 31.12.09 and M/d/yyyy as 12/31/09. The
// pattern is read from the locale (LC_TIME) on the first call and kept for the run. Empty for a
// serial outside the years 100 to 9999.
std::u16string FormatDateByPattern(double date);
// Replaces the short-date pattern FormatDateByPattern formats with, as a Windows date pattern
// (d, dd, ddd, dddd, M, MM, MMM, MMMM, y, yy, yyyy, text in single quotes), before its "yyyy" is
// shortened; none reads the locale's again.
void SetShortDatePattern(std::optional<std::u16string> pattern);
// The date moved back to the start of its period, without a time of day: mode 0 the 1 January
// of its year, 1 the first day of its quarter, 2 the first day of its month, 3 the 15th of its
// month from the 15th on and else the 1st, 4 its own day. Any other mode gives no value.
std::optional<double> TruncateDate(double date, int32_t mode);

// The date in the short date format of the user's locale (LC_TIME), with a four-digit year.
std::u16string FormatShortDate(const DateTimeParts& date);
// The same for a VB date serial; empty for a serial outside the years 100 to 9999.
std::u16string FormatShortDate(double serial);

}  // namespace codrovan::FormatNum
