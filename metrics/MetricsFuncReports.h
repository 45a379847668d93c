#pragma once
// The two reports of the classic metrics, written through the report facade to the current
// report device: the file metrics report and the procedural metrics report, tables with
// statistics and a glossary.
namespace codrovan::MetricsFunc {

void ReportFileMetrics();
void ReportProcedureMetrics();

// Adds the metrics reports to the table of report pages: "MetricsP" ("Procedure metrics"),
// written when the analysis is complete.
void RegisterReportPages();

}  // namespace codrovan::MetricsFunc
