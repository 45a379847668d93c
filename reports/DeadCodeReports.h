#pragma once
// The reports of dead code: the dead code statistics of every kind of program element, the list of
// dead procedures, and the variable use report, which splits the reads and writes of each
// module-level variable by how live the code that makes them is.
#include <string_view>

#include "tables/metricdata/DeadStats.h"

namespace codrovan::Report {

// "Dead code statistics": procedures and modules with their lines, then variables, constants,
// parameters, Types with their fields and Enums with their constants. Before phase 2 only a
// notice.
void ReportDeadCodeStatistics();
// One statistics table with the columns of physical lines and logical lines of code; nothing when
// the statistics hold no item.
void ReportDeadStatsWithLines(const DeadStats& stats, std::u16string_view caption);
// One statistics table of counts and shares alone; nothing when the statistics hold no item.
void ReportDeadStats(const DeadStats& stats, std::u16string_view caption);

// "Dead procedures": every dead procedure, longest first, with its length and deadness, and the
// number and lines of all of them.
void ReportDeadProcedures();

// "Variable use report": every module-level variable of the analysed source, module by module,
// with its reads and writes from live, dead and exposed code and its own deadness.
void ReportVariableUse();

// Adds the pages "VariableUse", "DeadProcedures" and "DeadStats" to the report table.
void RegisterDeadCodeReportPages();

}  // namespace codrovan::Report
