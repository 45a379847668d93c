#pragma once
// Date serials as the time-of-day part that date texts and reports read.
#include <optional>

namespace codrovan::DateRFC1123 {

// The time of day of a date serial: the value minus its whole part (cut toward zero), a fraction of
// a day. No value stays no value.
double TimeOnly(double serial);
std::optional<double> TimeOnly(std::optional<double> serial);

}  // namespace codrovan::DateRFC1123
