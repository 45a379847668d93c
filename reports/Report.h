#pragma once
// The report commands of the Report module (its shared helpers are in tables/reporthelpers/ReportHelpers.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "devices/formats/IStdOutDevice.h"

namespace codrovan::Report {

// The problem report. Before a complete analysis, and when no problem is visible, it says so
// and writes nothing. With a file number it writes that file's problems ordered by description,
// the file's display name as subtitle; with 0 it opens the problem report options, where the
// user picks the files and the order.
void ProblemReport(int32_t fileNr);

// The problem report options dialog, which ProblemReport(0) shows; the program's host provides it.
class ProblemReportOptionsDialog {
  public:
    virtual ~ProblemReportOptionsDialog() = default;
    virtual void Show() = 0;
};

// The folder where report files go: the "ReportDirectory" option when it names an existing folder
// by an absolute path (and useDefault is False), else the default folder.
std::u16string GetReportDirectory(bool useDefault);
// "Codrovan reports" in the program's private temporary folder, created (mode 0700, with any
// missing parent) when needed; the temporary folder itself when that fails, the program's folder
// when that is gone too.
std::u16string GetDefaultReportDirectory();
// Makes GetReportDirectory(False) the folder in which the file device numbers report files.
void InstallReportDirectory();

// "&Save next report as...": asks for a file in the Save dialog and switches the report output to
// a file of the type of the filter chosen, or of the extension typed while the filter stays as
// the dialog offered it; the report then opens in its viewer when finished. A cancelled dialog changes
// nothing. The dialog's folder and filter are remembered while the program runs.
void SaveReportAs();
// Forgets the remembered folder and filter of "Save report as" (a new program run).
void ResetSaveReportAs();
// The file a report to a file in Folder goes to, Numbered being the next numbered file there. In
// the report folder the user chose (the options' "ReportDirectory") that is the numbered file; the
// default folder, a temporary one the user never chose nor looks in, gets none: the "Save report
// as" dialog asks, in the analysed project's folder (then where it was left), for a file of the
// type. Empty when the user cancels: the report goes to the screen.
std::u16string ChooseReportFile(std::u16string_view Folder, std::u16string_view Numbered,
                                ReportFileType Type);

// The rows "Resource files" and "Binary property (frx) files" (their sizes in kB) of a table of
// three columns that the caller has open; no row for a kind without files or bytes.
void ReportResourceFiles();

// The analysis status section: the source read, how full each analysis table is against the room
// allocated for it, the machine's memory and how far the analysis has come.
void ReportAnalysisStatus();
// The "Status" report: that section as a report of its own (Ctrl+Alt+S of the main window).
void StatusReport();

}  // namespace codrovan::Report
