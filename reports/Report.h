#pragma once
// The report commands of the Report module (its shared helpers are in reports/core/Report.h).
#include <cstdint>
#include <functional>

namespace codrovan::Report {

// The problem report. Before a complete analysis, and when no problem is visible, it says so
// and writes nothing. With a file number it writes that file's problems ordered by description,
// the file's display name as subtitle; with 0 it opens the problem report options, where the
// user picks the files and the order.
void ProblemReport(int32_t fileNr);

// The problem report options dialog; the GUI installs it. ProblemReport(0) without one is an
// internal error. Returns the one installed before.
using ProblemReportOptionsDialog = std::function<void()>;
ProblemReportOptionsDialog SetProblemReportOptions(ProblemReportOptionsDialog dialog);

}  // namespace codrovan::Report
