#pragma once
// What leaves Tallyscope's main window about its current page: the grid as a file (comma separated
// values, an HTML page or tab-delimited text), the grid on the clipboard, the page's summary table,
// the statistics report and the charts report. Everything walks the grid as the user sees it and
// takes each cell's text from the window's controller; files are opened for the user when written.
// It lives beside the controller because it reads the cells and the viewer's report frame.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace codrovan {

class MetricsWindowLogic;
class MetricPages;
class PageCharts;
class PageGrid;
class PageList;

class PageExport {
  public:
    // The position of the chosen filter of the export dialog.
    enum FileType : int32_t { kCsv = 1, kHtml = 2, kText = 3 };

    static constexpr std::u16string_view kExportTitle = u"Export to file";
    static constexpr std::u16string_view kExportFilter =
        u"Comma Separated Values (*.csv)|*.csv|HTML File (*.html;*.xml)|*.html;*.xml|Tab Delimited Text "
        u"(*.txt)|*.txt";

    struct Views {
        MetricsWindowLogic* window = nullptr;  // the cells, the pages and the pointer
        PageGrid* grid = nullptr;
        PageCharts* charts = nullptr;  // the footer line and the charts of the reports
        PageList* analysis = nullptr;
        PageList* inTimeStyle = nullptr;
        PageList* compareClass = nullptr;
        PageList* compareRecord = nullptr;
        // Writes the bytes to an open descriptor; empty: write(2) until done. False with errno set
        // on failure (tests fail a write halfway through).
        std::function<bool(int fd, std::string_view bytes)> write;
    };

    explicit PageExport(Views views);

    // "&Export table...": the save dialog, then the file of the chosen filter with the summary.
    void ExportTable();
    // Writes the current page to the file as the type; true when written (and opened).
    bool WriteTable(const std::u16string& file, int32_t type, bool withSummary);
    // The file text WriteTable writes, without writing it.
    std::u16string TableText(int32_t type, bool withSummary) const;
    // "&Copy table" (Ctrl+Insert): the grid as tab-delimited text on the clipboard.
    void CopyTable();
    std::u16string CopyText() const;

    // The separators of the user's locale, the list one never equal to the decimal one.
    static std::u16string ListSeparator();
    static std::u16string DecimalSeparator();

    // The summary table of the current page as HTML lines, appended to the text.
    void WriteSummaryTable(std::u16string& text) const;
    // "&Statistics on current page": the page, then saved as "Stats" and opened; the path written,
    // or empty.
    std::u16string StatisticsPage() const;
    std::u16string ShowStatisticsReport();
    // "C&harts on current page": the archive "Charts" with two pictures per column, opened; the
    // path written, or empty when the archive could not be started.
    std::u16string WriteChartsReport();

    // The chart set-up of the page, once the window has one; without it the reports carry no
    // footer line and no pictures.
    void SetCharts(PageCharts* charts) { views_.charts = charts; }

    // The export dialog's filter position, remembered between exports.
    int32_t FilterIndex() const { return filterIndex_; }

    // A cell as the file type holds it: HTML escaped in type 2; in type 1 quoted (quotes doubled)
    // when it holds the separator, a quote or a line break; in type 3 a tab or line break a blank.
    static std::u16string CellText(std::u16string_view text, int32_t type, std::u16string_view separator);

  private:
    const MetricPages& Pages() const;
    std::u16string FooterText() const;
    std::u16string ClassHeading(int32_t metricClass) const;

    Views views_;
    int32_t filterIndex_ = 1;
};

}  // namespace codrovan
