#pragma once
// Calendar checks and VB date serial numbers.
//
// A VB date is a serial number of days since 30 December 1899, the time of day in the fraction.
// Before that day the whole part counts the days back and the fraction still adds the time
// (-1.25 is 29 December 1899, 06:00). The settings store writes dates in this form.
#include <cstdint>
#include <optional>
#include <string>

namespace codrovan {

struct DateTimeParts {
    int32_t Year = 1899, Month = 12, Day = 30;
    int32_t Hour = 0, Minute = 0, Second = 0;
    bool operator==(const DateTimeParts&) const = default;
};

namespace DateFunc {

// True when the year lies from 100 to 9999, the month from 1 to 12, and year, month and day
// form a real date of the Gregorian calendar.
bool IsValidDate(int32_t year, int32_t month, int32_t day);
// True for hours 0-23, minutes 0-59 and seconds 0-59, and also for 23:59:60.
bool IsValidTime(int32_t hours, int32_t minutes, int32_t seconds);

// The serial number of a date and time; nothing when the date or the time is not valid
// (23:59:60 counts as the first second of the next day).
std::optional<double> DateToSerial(const DateTimeParts& date);
// The date and time of a serial number, to the nearest second; nothing outside the years
// 100 to 9999 or for a value that is not a number.
std::optional<DateTimeParts> SerialToDate(double serial);
// The day number (days from 30 December 1899) of a date of the Gregorian calendar, also before
// the year 100; a day past the end of the month counts on into the next.
int64_t DayNumber(int64_t year, int64_t month, int64_t day);
// The date of a day number.
void DayToDate(int64_t dayNumber, int32_t& year, int32_t& month, int32_t& day);
// The date and time of a serial number, to the nearest second, without a range check (for
// serials within or near the date range).
DateTimeParts SplitSerial(double serial);
// The current local date and time as a serial number.
double NowSerial();
// The calendar day of a date serial: its whole part, cut toward zero (a date at 00:00). Two
// serials fall on the same day when their calendar days are equal. No value stays no value.
double DateOnly(double serial);
std::optional<double> DateOnly(std::optional<double> serial);
// "Sunday" for 1 up to "Saturday" for 7; empty for any other number.
std::u16string EnglishWeekdayName(int32_t day);
// The current date and time in UTC as a serial number, from the system clock (picture files
// record their time of change in UTC).
double NowUTC();
// The local offset from UTC in minutes (east positive, daylight saving included) at the local
// moment given, or at the present moment when none is given.
int32_t GetUTCOffset(std::optional<DateTimeParts> localMoment = std::nullopt);
// The local date-time as UTC, with the offset the time zone has at that moment (daylight saving
// included); a serial outside the date range stays as it is.
double LocalToUTC(double localSerial);
// A UTC date-time as local time, moved by the offset in force at the moment of the call (not at
// the moment given: the day notes compare events of other seasons with today's clock). Unchanged
// when the system knows no time zone (the offset is then 0). No value stays no value.
double UTCToLocal(double utcSerial);
std::optional<double> UTCToLocal(std::optional<double> utcSerial);

}  // namespace DateFunc
}  // namespace codrovan
