/*
 * Converts between Gregorian dates and serial numbers by way of whole day counts, and shifts
 * serials between local time and UTC. DaysFromCivil and CivilFromDays are inverse integer formulas
 * counting from 1970-01-01; DayNumber and DayToDate move that origin by kEpoch. DateToSerial and
 * SerialToDate put range checks around them, and the two clock functions pass the C library's
 * broken-down time through DateToSerial.
 */
#include "vbruntime/DateFunc.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace codrovan::DateFunc {
namespace {

// Days from 1970-01-01 of a Gregorian date (proleptic), exact for any year.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Years are taken to start in March, so that a leap day comes last: January and February
    // belong to the year before.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps yoe within 0 to 399. An era is 400 years, or
    // 146097 days.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // March counts as month 0: 1 March gives day 0 of the year, 1 April gives (153 + 2) / 5 = 31.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int32_t& y, int32_t& m, int32_t& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The leap days are taken out before dividing by 365. Day 1460, the leap day that ends the
    // first four years, gives (1460 - 1) / 365 = 3 and not 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int32_t>(yoe + era * 400 + (m <= 2));
}

// This is -25569, so 1970-01-01 has the serial 25569.
const int64_t kEpoch = DaysFromCivil(1899, 12, 30);

}  // namespace

int64_t DayNumber(int64_t year, int64_t month, int64_t day) {
    return DaysFromCivil(year, month, day) - kEpoch;
}

void DayToDate(int64_t dayNumber, int32_t& year, int32_t& month, int32_t& day) {
    CivilFromDays(dayNumber + kEpoch, year, month, day);
}

DateTimeParts SplitSerial(double serial) {
    double whole = std::trunc(serial);
    int64_t days = static_cast<int64_t>(whole);
    // The absolute value lets the fraction add time before the epoch as well: -2.5 gives day -2
    // and 43200 seconds, noon on 28 December 1899.
    int64_t seconds = static_cast<int64_t>(std::nearbyint(std::fabs(serial - whole) * 86400.0));
    if (seconds >= 86400) {
        // Rounded up to midnight: the next calendar day.
        ++days;
        seconds = 0;
    }
    DateTimeParts parts;
    DayToDate(days, parts.Year, parts.Month, parts.Day);
    parts.Hour = static_cast<int32_t>(seconds / 3600);
    parts.Minute = static_cast<int32_t>(seconds / 60 % 60);
    parts.Second = static_cast<int32_t>(seconds % 60);
    return parts;
}

bool IsValidDate(int32_t year, int32_t month, int32_t day) {
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    int32_t y, m, d;
    // The round trip finds days the month does not have: 30 February comes back as a day in March
    // and fails the comparison.
    CivilFromDays(DaysFromCivil(year, month, day), y, m, d);
    return y == year && m == month && d == day;
}

bool IsValidTime(int32_t hours, int32_t minutes, int32_t seconds) {
    if (hours == 23 && minutes == 59 && seconds == 60) return true;
    return hours >= 0 && hours <= 23 && minutes >= 0 && minutes <= 59 && seconds >= 0 && seconds <= 59;
}

std::optional<double> DateToSerial(const DateTimeParts& date) {
    if (!IsValidDate(date.Year, date.Month, date.Day) || !IsValidTime(date.Hour, date.Minute, date.Second))
        return std::nullopt;
    int64_t days = DayNumber(date.Year, date.Month, date.Day);
    int64_t seconds = date.Hour * 3600 + date.Minute * 60 + date.Second;
    if (seconds == 86400) {
        ++days;
        seconds = 0;
    }
    const double fraction = static_cast<double>(seconds) / 86400.0;
    // Before the epoch the fraction is subtracted, the form SplitSerial reads back: 18:00 on 29
    // December 1899 gives -1 - 0.75 = -1.75.
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

std::optional<DateTimeParts> SerialToDate(double serial) {
    // Tested before SplitSerial, whose cast to an integer is undefined for NaN and huge values.
    // The bound is only coarse, as 31 December 9999 is 2958465; the year test below is the exact
    // one.
    if (!std::isfinite(serial) || std::fabs(serial) > 3e6) return std::nullopt;
    DateTimeParts parts = SplitSerial(serial);
    if (parts.Year < 100 || parts.Year > 9999) return std::nullopt;
    return parts;
}

double NowSerial() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // A leap second (tm_sec 60) is cut to 59, because DateToSerial refuses it at any minute but
    // 23:59 and the result would drop to 0.
    DateTimeParts parts{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,        local.tm_min,     std::min(local.tm_sec, 59)};
    return DateToSerial(parts).value_or(0.0);
}

double NowUTC() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    DateTimeParts parts{utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                        utc.tm_hour,        utc.tm_min,     std::min(utc.tm_sec, 59)};
    return DateToSerial(parts).value_or(0.0);
}

int32_t GetUTCOffset(std::optional<DateTimeParts> localMoment) {
    std::time_t moment = std::time(nullptr);
    if (localMoment) {
        std::tm wanted{};
        wanted.tm_year = localMoment->Year - 1900;
        wanted.tm_mon = localMoment->Month - 1;
        wanted.tm_mday = localMoment->Day;
        wanted.tm_hour = localMoment->Hour;
        wanted.tm_min = localMoment->Minute;
        wanted.tm_sec = localMoment->Second;
        wanted.tm_isdst = -1;  // let the time zone decide whether daylight saving applies
        std::time_t t = std::mktime(&wanted);
        // When mktime cannot place the moment, the present one stays in use.
        if (t != static_cast<std::time_t>(-1)) moment = t;
    }
    std::tm local{};
    localtime_r(&moment, &local);
    return static_cast<int32_t>(local.tm_gmtoff / 60);
}

double LocalToUTC(double localSerial) {
    const std::optional<DateTimeParts> parts = SerialToDate(localSerial);
    if (!parts) return localSerial;
    return localSerial - GetUTCOffset(*parts) / 1440.0;
}

double UTCToLocal(double utcSerial) {
    return utcSerial + GetUTCOffset() / 1440.0;
}

std::optional<double> UTCToLocal(std::optional<double> utcSerial) {
    if (!utcSerial) return std::nullopt;
    return UTCToLocal(*utcSerial);
}

double DateOnly(double serial) {
    return std::trunc(serial);
}

std::optional<double> DateOnly(std::optional<double> serial) {
    if (!serial) return std::nullopt;
    return DateOnly(*serial);
}

std::u16string EnglishWeekdayName(int32_t day) {
    static constexpr const char16_t* kNames[] = {u"Sunday",   u"Monday", u"Tuesday", u"Wednesday",
                                                 u"Thursday", u"Friday", u"Saturday"};
    if (day < 1 || day > 7) return {};
    return kNames[day - 1];
}

}  // namespace codrovan::DateFunc
