/*
 * Provides a clock that can be pinned: Set stores a moment in one process-wide slot, and Now and
 * NowSerial answer from it until Set empties it again; with the slot empty they ask DateFunc for
 * the current time.
 */
#include "vbruntime/ReportClock.h"

namespace codrovan::ReportClock {
namespace {

std::optional<DateTimeParts>& Fixed() {
    static std::optional<DateTimeParts> moment;
    return moment;
}

// The number of `count` digits at `at`, or -1.
int32_t Digits(std::u16string_view text, size_t at, size_t count) {
    if (at + count > text.size()) return -1;
    int32_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < u'0' || text[i] > u'9') return -1;
        value = value * 10 + (text[i] - u'0');
    }
    return value;
}

}  // namespace

DateTimeParts Now() {
    if (Fixed()) return *Fixed();
    return DateFunc::SplitSerial(DateFunc::NowSerial());
}

double NowSerial() {
    if (Fixed()) return DateFunc::DateToSerial(*Fixed()).value_or(0);
    return DateFunc::NowSerial();
}

void Set(std::optional<DateTimeParts> moment) {
    Fixed() = moment;
}

std::optional<DateTimeParts> Parse(std::u16string_view text) {
    // 10 characters are a date such as "2024-03-05", 19 add a time as in "2024-03-05T14:30:00";
    // the length test also keeps the indexes below in range.
    if (text.size() != 10 && text.size() != 19) return std::nullopt;
    if (text[4] != u'-' || text[7] != u'-') return std::nullopt;
    DateTimeParts parts;
    parts.Year = Digits(text, 0, 4);
    parts.Month = Digits(text, 5, 2);
    parts.Day = Digits(text, 8, 2);
    if (text.size() == 19) {
        if (text[10] != u'T' || text[13] != u':' || text[16] != u':') return std::nullopt;
        parts.Hour = Digits(text, 11, 2);
        parts.Minute = Digits(text, 14, 2);
        parts.Second = Digits(text, 17, 2);
    }
    // A field with a non-digit arrives as -1 and is left to these checks; second 60 is refused
    // whatever IsValidTime answers.
    if (!DateFunc::IsValidDate(parts.Year, parts.Month, parts.Day) ||
        !DateFunc::IsValidTime(parts.Hour, parts.Minute, parts.Second) || parts.Second == 60)
        return std::nullopt;
    return parts;
}

}  // namespace codrovan::ReportClock
