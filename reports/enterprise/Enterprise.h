#pragma once
// The enterprise analyses of the whole analysed system.
namespace codrovan::Enterprise {

// "VB.NET compatibility report": a verdict on upgrading the analysed classic system to VB.NET, the
// upgrade issues by type with those in dead code, the size of the system, the files grouped by the
// work they need, a legend and the detailed issue statistics. The problem store reads the issues
// through the built-in "<VB.NET Compatibility>" filter; the filter current before is current again
// afterwards, also when writing fails.
void ReportVBNETCompatibility();

// Adds the page "Compatibility" to the report table: written after a complete analysis of projects
// that are all VB6 projects.
void RegisterPages();

}  // namespace codrovan::Enterprise
