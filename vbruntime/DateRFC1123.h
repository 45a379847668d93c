#pragma once
// Date serials as the time-of-day part that date texts and reports read, and the date-time text of
// internet messages and picture labels ("17 Dec 2026 08:30:00 +0100").
#include <cstdint>
#include <optional>
#include <string>

namespace codrovan::DateRFC1123 {

// The time of day of a date serial: the value minus its whole part (cut toward zero), a fraction of
// a day. No value stays no value.
double TimeOnly(double serial);
std::optional<double> TimeOnly(std::optional<double> serial);

// The number of days of a year from 100 to 9999 (365, or 366 in a leap year); 0 for any other.
int32_t DaysInYear(int32_t year);

// The day without a leading zero, the English month's three letters, the year, hh:mm:ss and the
// zone: "+0000" for a UTC moment, else the local offset from UTC at that moment ("+0100", "-0530").
// With the weekday, "Thu, " comes first. English names whatever the locale: readers of these texts
// parse them. Empty for a serial outside the years 100 to 9999.
std::u16string FormatDateTime(double DateTime, bool IsUTC, bool WithWeekday);

}  // namespace codrovan::DateRFC1123
