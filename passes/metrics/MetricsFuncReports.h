#pragma once
// The two reports of the classic metrics, written through the report facade to the current
// report device: the file metrics report and the procedural metrics report, tables with
// statistics and a glossary.
namespace codrovan::MetricsFunc {

void ReportFileMetrics();
void ReportProcedureMetrics();

}  // namespace codrovan::MetricsFunc
