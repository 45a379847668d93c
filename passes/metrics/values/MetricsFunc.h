#pragma once
// The classic metrics: eleven numbered measures of procedures and files. CalcFanInOut finishes
// the procedure values once at the end of an analysis; the rest of the system reads them by
// number.
#include <cstdint>
#include <string>

namespace codrovan {

// The number of a classic metric: 1 to 8 of a procedure, 10 to 12 of a file.
enum class ClassicMetric : int32_t {
    LLOC = 1,
    SFIN = 2,
    SFOUT = 3,
    IFIO = 4,
    IC1 = 5,
    CC = 6,
    DLOOP = 7,
    DCOND = 8,
    FileLLOC = 10,
    FileSFIN = 11,
    FileSFOUT = 12,
};

// The level of an item that metric statistics take part in.
enum class MetricLevel : int32_t { File = 1, Module = 2, Procedure = 3, Variable = 4 };

namespace MetricsFunc {

// Runs once per analysis, after phase 2, the reference passes and the dead-code passes:
// interface-class levels, the informational flows, and CC + 1 of every procedure with a body.
void CalcFanInOut();
// metric 1 to 8: nr is a procedure number; 10 to 12: a file number. Other metrics give 0. The
// informational products (4, 5) are formed in 64 bits and cut to the largest 32-bit value.
int32_t GetMetricValue(int32_t metric, int32_t nr);
// The long name; empty for other numbers.
std::u16string GetMetricName(int32_t metric);
// The default problem limit; 0 for other numbers.
int32_t GetDefaultLimit(int32_t metric);
// Whether an item takes part in metric statistics; level a MetricLevel, nr the number in its table.
bool IsMetricItem(int32_t level, int32_t nr);
// The sum of LLOC over the whole File table.
int32_t TotalLLOC();

// The candidates of the procedure lists of the reports and the metrics window: a body, and
// neither a declarations section (unless allowed) nor a DllImport procedure.
bool IsListedProc(int32_t procNr, bool withDeclarations);

}  // namespace MetricsFunc
}  // namespace codrovan
