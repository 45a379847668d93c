#pragma once
// Reading the classic metrics of procedures and files by their numbers: 1 LLOC, 2 SFIN, 3 SFOUT,
// 4 IFIO, 5 IC1, 6 CC, 7 DLOOP, 8 DCOND of a procedure; 10 LLOC, 11 SFIN, 12 SFOUT of a file.
// The problem rule of metric n is rule n + 24.
#include <cstdint>

namespace codrovan::MetricsFunc {

// The largest value of the metric that raises no problem by default; 0 for a number that names
// no metric (9 and every number outside 1 to 12).
int32_t GetDefaultLimit(int32_t metricNr);

}  // namespace codrovan::MetricsFunc
