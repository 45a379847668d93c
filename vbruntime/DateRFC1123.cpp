/*
 * Formats a date serial as message date text, and gives a serial's time part and a year's length.
 * FormatDateTime splits the serial once through DateFunc and prints those parts unshifted, so
 * IsUTC changes only the zone shown, not the clock time.
 */
#include "vbruntime/DateRFC1123.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "vbruntime/DateFunc.h"

namespace codrovan::DateRFC1123 {

double TimeOnly(double serial) {
    // The sign is kept: -1.25 gives -0.25.
    return serial - std::trunc(serial);
}

int32_t DaysInYear(int32_t year) {
    if (year < 100 || year > 9999) return 0;
    // Century years need the 400 rule: 1900 has 365 days, 2000 has 366.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}

std::optional<double> TimeOnly(std::optional<double> serial) {
    if (!serial) return std::nullopt;
    return TimeOnly(*serial);
}

std::u16string FormatDateTime(double DateTime, bool IsUTC, bool WithWeekday) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const std::optional<DateTimeParts> parts = DateFunc::SerialToDate(DateTime);
    if (!parts) return {};
    const int32_t offset = IsUTC ? 0 : DateFunc::GetUTCOffset(*parts);
    char text[64];
    int at = 0;
    if (WithWeekday) {
        // Day 1 (31 December 1899) was a Sunday.
        const int64_t day = DateFunc::DayNumber(parts->Year, parts->Month, parts->Day);
        // The second remainder corrects the negative result of % for early days: day 0 gives (-1 +
        // 7) % 7 = 6, Saturday.
        at = std::snprintf(text, sizeof text, "%s, ", kWeekdays[((day - 1) % 7 + 7) % 7]);
    }
    // The sign is printed apart from the hours, so an offset of -30 minutes still shows as -0030.
    std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "%d %s %d %02d:%02d:%02d %c%02d%02d",
                  parts->Day, kMonths[parts->Month - 1], parts->Year, parts->Hour, parts->Minute,
                  parts->Second, offset < 0 ? '-' : '+', std::abs(offset) / 60, std::abs(offset) % 60);
    return std::u16string(text, text + std::char_traits<char>::length(text));
}

}  // namespace codrovan::DateRFC1123
