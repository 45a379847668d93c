#pragma once
// The viewer's reports: single HTML pages, or MHT archives when a page carries pictures, written
// where the user chooses and opened with the desktop's program for them. The frame pieces
// (folder, unique names, head, style sheet, footer, saving and opening, the outlier range) serve
// every report and the main window's own pages; the reports themselves follow.
//
// Pages are built as UTF-16 text with CR LF line ends; a saved HTML page is UTF-8 with a
// byte-order mark. Databases are named by their numbers in the main window's catalogue: a report
// opens its own reader of the same catalogue (MetricRead::Services) on that number.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "tallyscope/MetricRead.h"

namespace codrovan {

class CStats;
class MetricLimits;
class MetricRetriever;
class MHTSaver;

namespace ReportMetrics {

// Reports go where the user chooses: each asks in "Save report as" (the one filter of its
// format), proposing BaseName, then BaseName2, BaseName3 ... with the extension "html" or "mht",
// whichever names nothing in ReportFolder(). The chosen path, or empty when the user cancels.
std::u16string GetHTMLReportFilename(std::u16string_view BaseName);
std::u16string GetMHTReportFilename(std::u16string_view BaseName);
// The folder the next "Save report as" opens in: where the last report was saved, else the one
// the window set (the folder of the analysis it shows); empty until either.
std::u16string& ReportFolder();

// The escaped text with every character outside tab, LF, CR and printable ASCII as "&#N;".
std::u16string HTMLText(std::u16string_view Text);

// The page start: HTML and HEAD, the escaped title, the Generator line; with CloseHead also
// "</HEAD><BODY>". Every line ends in CR LF.
std::u16string HTMLHead(std::u16string_view Title, bool CloseHead);
// The style element of the report pages, every line ending in CR LF.
std::u16string StyleSheet();
// The footer paragraph: the prefix ("" or "Saved by "), the program linked to the maker's site,
// the version; no line break.
std::u16string HTMLFooter(std::u16string_view Prefix);

// Saves the page in the file the user chooses for BaseName and opens it; the path saved, or
// empty when the user cancelled or the page could not be written (a message names the file and
// the system's reason).
std::u16string SaveAndOpenHTMLReport(std::u16string_view Text, std::u16string_view BaseName);

// The values of a series that are outliers ("<3, >120") or, AsRange, the range of those that are
// not ("[3, 120]"); "-" for fewer than 10 values or no outlier. Values in display format Format.
std::u16string OutlierRangeText(const CStats& Stats, int32_t Format, bool Extreme, bool AsRange);

// A new reader of the catalogue with the database of that number open; null (after the reader's
// own message, if any) when the number is not in the catalogue or the file cannot be read.
std::unique_ptr<MetricRead> OpenDatabase(const MetricRead::Services& Catalogue, int32_t Database);

// The correlation report of the main window's two texts (matrix rows by CR LF, cells by tab, a
// negative coefficient as "@@" value "$$"; regression lines, groups split by an empty line).
std::u16string CorrelationsPage(std::u16string MatrixText, std::u16string RegressionText);
std::u16string ReportCorrelations(std::u16string_view MatrixText, std::u16string_view RegressionText);

// The metric limits report of one database against a limit set; the path opened, or empty (the
// failure said in a message box).
std::u16string LimitsPage(MetricRead& Reader, int32_t Database, const MetricLimits& Limits);
std::u16string ReportLimits(const MetricRead::Services& Catalogue, int32_t Database,
                            const MetricLimits& Limits);

// One row of the metrics lists.
struct MetricListRow {
    int32_t Id = 0;
    std::u16string Abbreviation, Name, Description;
};
// The rows of every metric the definitions support, 1000 to 5101, in identifier order.
std::vector<MetricListRow> MetricListRows();
// The list grouped under a header per level, and the list sorted by abbreviation with repeated
// rows (same abbreviation, name and description) once.
std::u16string MetricsListPage(const std::vector<MetricListRow>& Rows);
std::u16string MetricsListSortedPage(const std::vector<MetricListRow>& Rows);
std::u16string ReportMetricsList();
std::u16string ReportMetricsListSorted();

// The project status report of database Database, compared with Database2 unless that is 0: an
// archive Status.mht (Status2.mht ...) with the page first and its charts after it, opened when
// complete. The path opened, or empty after a message box saying why not.
std::u16string ReportStatus(const MetricRead::Services& Catalogue, int32_t Database, int32_t Database2);
// The distribution chart of a metric (beside the comparison database's) embedded as
// "Histogram" + id + ".bmp"; its IMG element, or empty when the first database has no values or
// the picture cannot be made.
std::u16string HistogramPicture(MetricRetriever& Retriever, int32_t MetricId, MHTSaver& Archive);
// The pie of code, comment and empty logical lines of one database embedded as "StatusPie" +
// Index + ".bmp"; that name, or empty without a reader, logical lines or picture.
std::u16string StatusPiePicture(MetricRead* Reader, int32_t Width, int32_t Index, MHTSaver& Archive);
// The bars of those line counts of both databases embedded as "StatusLOC.bmp"; that name, or empty.
std::u16string StatusLinesPicture(MetricRead* Reader, MetricRead* Reader2, int32_t Width, MHTSaver& Archive);

}  // namespace ReportMetrics
}  // namespace codrovan
