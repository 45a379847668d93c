#pragma once
// The one clock every output reads for "today" and "now": report footers and ages, RTF
// information groups, archive and PDF dates, picture labels. It runs with the system clock
// unless a fixed moment is set, so two runs with the same moment write the same bytes.
#include <optional>
#include <string_view>

#include "vbruntime/DateFunc.h"

namespace codrovan::ReportClock {

// The fixed moment, or the current local date and time.
DateTimeParts Now();
// The same moment as a VB date serial (what ages and date differences count from).
double NowSerial();
// Fixes the clock (none: the system clock again).
void Set(std::optional<DateTimeParts> moment);
// "YYYY-MM-DD" or "YYYY-MM-DDTHH:MM:SS" as a valid moment; nothing for any other text.
std::optional<DateTimeParts> Parse(std::u16string_view text);

}  // namespace codrovan::ReportClock
