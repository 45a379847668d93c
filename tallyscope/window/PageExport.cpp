/*
 * Turns the metrics page shown in the window into output that leaves it: a CSV, tab-separated or
 * HTML file, clipboard text, a statistics page and an archive of chart pictures. The page texts
 * are first built completely in memory from the grid's captions, the window's cell texts and the
 * statistics of the page's series; a separate step then encodes, writes and opens them. Escaping
 * of table cells goes through one routine, so a new output type needs its rule there as well as
 * its row and column markup in the table builder. Between calls only the chosen export type is
 * remembered.
 */
#include "tallyscope/window/PageExport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "devices/formats/HTMLRoutines.h"
#include "platform/Clipboard.h"
#include "platform/CodePage.h"
#include "platform/FileSave.h"
#include "platform/Host.h"
#include "platform/Launcher.h"
#include "platform/LineEnd.h"
#include "platform/LocaleNumbers.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/MetricPages.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/charts/QuilChart.h"
#include "tallyscope/htmlreports/Bitmap2MHT.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "tallyscope/window/MetricsWindowLogic.h"
#include "toolkit/drawing/Bitmap.h"
#include "vbruntime/Filename.h"
#include "vbruntime/MHTSaver.h"
#include "vbruntime/ShellAPI.h"
#include "vbruntime/Text.h"

namespace codrovan {

namespace {

// Appends in place, so a report grows in one string. The line end is the same on each platform, as
// the exported files are meant to be identical wherever they are written.
void Line(std::u16string& text, std::u16string_view line) {
    text += line;
    text += kCrLf;
}

std::u16string Short(int32_t format, double value) {
    return FormatMetric::FormatShortValue(format, value);
}

// Plain digits without grouping marks, so that the number can be part of a picture's name in the
// archive.
std::u16string Number(int32_t value) {
    return FromUtf8(std::to_string(value));
}

// Holds the hourglass for the length of a scope. The destructor switches it off again, so the
// early returns of the writers below need no clean-up of their own. Copying is barred because a
// copy's destructor would switch it off too early.
class BusyPointer {
  public:
    explicit BusyPointer(MetricsWindowLogic& window) : window_(window) { window_.Hourglass(true); }
    ~BusyPointer() { window_.Hourglass(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    MetricsWindowLogic& window_;
};

// A warning with just an OK button; it decides nothing, so the caller still has to return its own
// failure.
void Refuse(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(General::kProgramTitle));
}

// Repeats until the descriptor has taken everything, since one write may accept less than it is
// given: of 10000 bytes with 4096 accepted, the next call starts at byte 4096 with 5904 left.
// False leaves the reason in errno, which WriteTable reads. Empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupting signal came before any byte was written, so the same range is tried
        // again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A write that returns 0 does not set errno; without this the message would show
            // whatever error an earlier call had left there.
            if (n == 0) errno = EIO;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Error 0 becomes an I/O error, because the system's text for 0 speaks of success and would
// contradict the refusal it is shown with.
std::u16string ErrorText(int error) {
    return FromUtf8(std::strerror(error != 0 ? error : EIO));
}

}  // namespace

PageExport::PageExport(Views views) : views_(std::move(views)) {
    // A caller may supply its own writer. It has to keep the contract of WriteAll: true only when
    // all bytes went out, otherwise false with the reason in errno.
    if (!views_.write) views_.write = WriteAll;
}

const MetricPages& PageExport::Pages() const {
    return views_.window->Pages();
}

std::u16string PageExport::FooterText() const {
    // Without a chart set-up there is no footer, and the reports then carry an empty paragraph in
    // its place.
    return views_.charts != nullptr ? views_.charts->ChartFooterText() : std::u16string();
}

// ---- the locale's separators

std::u16string PageExport::DecimalSeparator() {
    // A locale that names no decimal sign counts as one with a point, so the result is never empty
    // and can be compared with the list separator.
    const std::u16string& decimal = LocaleNumbers::Current().Decimal;
    return decimal.empty() ? std::u16string(u".") : decimal;
}

// The result always differs from the decimal sign. With decimal "," and no list separator set, the
// default "," collides and becomes ";"; with ";" for both, it becomes ",". A locale with decimal
// "," and list ";" keeps its own.
std::u16string PageExport::ListSeparator() {
    std::u16string list = LocaleNumbers::Current().List;
    if (list.empty()) list = u",";
    const std::u16string decimal = DecimalSeparator();
    // A spreadsheet would split the numbers themselves at the list separator.
    if (list == decimal) list = decimal == u";" ? u"," : u";";
    return list;
}

// ---- cells

std::u16string PageExport::CellText(std::u16string_view text, int32_t type, std::u16string_view separator) {
    // Makes a text fit to stand in one cell, with a rule for each type: markup escaped for HTML,
    // separators blanked for plain text, quoting for everything else. The separator matters only
    // to the last of these.
    if (type == kHtml) return HTMLRoutines::HTMLText(text);
    if (type == kText) {
        std::u16string cell(text);
        // Plain text has no quoting, so a tab or line break inside a cell would start a new column
        // or row. Each such character becomes one space; a CR LF pair therefore leaves two.
        for (char16_t& c : cell)
            if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
        return cell;
    }
    // Quoted as spreadsheets read a cell that holds the separator, a quote or a line break.
    const bool quote = (!separator.empty() && text.find(separator) != std::u16string_view::npos) ||
                       text.find_first_of(u"\"\r\n") != std::u16string_view::npos;
    // The check for an empty separator above is needed: a search for an empty string succeeds at
    // position 0 and would put quotes around each cell.
    if (!quote) return std::u16string(text);
    // Inner quotes are doubled so that the reader can tell them from the closing one. With
    // separator ";" the text a;"b" becomes "a;""b""".
    std::u16string cell = u"\"";
    for (const char16_t c : text) {
        if (c == u'"') cell += u'"';
        cell += c;
    }
    cell += u'"';
    return cell;
}

// ---- the table

std::u16string PageExport::TableText(int32_t type, bool withSummary) const {
    // One pair of loops serves all types: for CSV and plain text the start and end strings stay
    // empty and only the separator is used, while HTML puts its tags into the same six strings.
    // Captions and cells must pass through CellText before they are added, as nothing later can
    // tell data from markup. The summary is written for HTML only.
    const MetricPages& pages = Pages();
    const PageGrid& grid = *views_.grid;
    std::u16string headStart, headSeparator, headEnd, rowStart, rowSeparator, rowEnd;
    if (type == kHtml) {
        headStart = u"<THEAD><TR><TH>";
        headSeparator = u"</TH><TH>";
        headEnd = u"</TH></TR></THEAD><TBODY>";
        // The first cell of each row is opened here and not by a separator, so it carries its
        // class from the start; the style sheet aligns that class to the left.
        rowStart = u"<TR><TD CLASS=\"CH\">";
        rowSeparator = u"</TD><TD>";
        rowEnd = u"</TD></TR>";
    } else {
        // Head and rows share one separator, otherwise the captions would not line up with their
        // columns.
        headSeparator = rowSeparator = type == kCsv ? ListSeparator() : std::u16string(u"\t");
    }
    // The separator a cell must not hold unquoted.
    const std::u16string cellSeparator = type == kCsv ? headSeparator : std::u16string();

    std::u16string text;
    if (type == kHtml) {
        text += ReportMetrics::HTMLHead(u"Metrics exported by " + std::u16string(General::kProgramTitle) +
                                            u" " + General::VersionText(true),
                                        false);
        Line(text, u"");
        Line(text, u"<STYLE><!--");
        Line(text, u"BODY { font-family: Verdana, sans-serif; font-size: 80%; line-height: 1.5; }");
        Line(text, u"TABLE.data, TABLE.summary { border: 2px solid black; }");
        Line(text, u"TABLE.data TD, TABLE.data TH { white-space: nowrap; }");
        Line(text, u"TABLE TR TH { text-align: left; }");
        Line(text,
             u"TABLE TR { vertical-align: top; font-family: Arial, sans-serif; font-size: 75%; "
             u"line-height: 1.5; }");
        Line(text, u"TABLE TR:nth-child(odd) { background: #fff; }");
        Line(text, u"TABLE TR:nth-child(even) { background: #eee; }");
        Line(text, u"TABLE TR TH { background: #ddddff; }");
        Line(text, u"TABLE.data TD { text-align: right; }");
        // This selector is more specific than the rule for data cells before it, so row headings
        // stay left-aligned while the numbers go to the right.
        Line(text, u"TABLE.data TR TD.CH { text-align: left; }");
        Line(text, u"TD.average, TD.max, TD.min { text-align: right; } ");
        Line(text, u"TD.description { font-size: 80%; }");
        Line(text, u"P.footer { margin-top: 2em; }");
        Line(text, u"--></STYLE>");
        Line(text, u"");
        Line(text, u"</HEAD><BODY>");
        Line(text, u"");
        Line(text, u"<H1>" + MetricDefinitions::GetMetricClassName(pages.PageMetricClass(), false) +
                       u" metrics</H1>");
        const PageList* analysis = views_.analysis;
        const PageList* style = views_.inTimeStyle;
        const PageList* compareClass = views_.compareClass;
        const PageList* compareRecord = views_.compareRecord;
        const bool styleShown = style != nullptr && style->Visible();
        // The line under the heading repeats what the combo boxes show. The order of the cases
        // matters: the second condition also holds whenever the first does, so testing it earlier
        // would drop the compared record from the text.
        if (styleShown && compareRecord != nullptr && compareRecord->Visible()) {
            Line(text,
                 u"<P>" +
                     HTMLRoutines::HTMLText(analysis->SelectedText() + u" - " +
                                            (compareClass != nullptr ? compareClass->SelectedText() : u"") +
                                            compareRecord->SelectedText() + u" (" + style->SelectedText()) +
                     u")</P>");
        } else if (styleShown) {
            Line(text, u"<P>" +
                           HTMLRoutines::HTMLText(analysis->SelectedText() + u" (" + style->SelectedText()) +
                           u")</P>");
        } else if (analysis != nullptr && analysis->Visible()) {
            Line(text, u"<P>" + HTMLRoutines::HTMLText(analysis->SelectedText()) + u"</P>");
        }
        Line(text, u"<TABLE CLASS=\"data\">");
    }

    // Columns and rows of the grid count from 1.
    const int32_t columns = grid.Columns();
    text += headStart;
    for (int32_t c = 1; c <= columns; ++c) {
        // The separator goes before each column but the first, so no line ends with an empty extra
        // column.
        if (c > 1) text += headSeparator;
        // Captions are item names in the rotated view: they need the same care as cells.
        text += CellText(grid.ColumnCaption(c), type, cellSeparator);
    }
    text += headEnd;
    text += kCrLf;

    // In the rotated view the second column gets the row heading class as well: its separator
    // turns from </TD><TD> into </TD><TD CLASS="CH">. The loop below uses this string before
    // column 2 and nowhere else.
    std::u16string headerCellSeparator = rowSeparator;
    if (type == kHtml && pages.Rotated())
        Text::ReplaceInPlace(headerCellSeparator, u"<TD>", u"<TD CLASS=\"CH\">");
    const int32_t rows = grid.Rows();
    for (int32_t r = 1; r <= rows; ++r) {
        text += rowStart;
        for (int32_t c = 1; c <= columns; ++c) {
            if (c > 1) text += c == 2 ? headerCellSeparator : rowSeparator;
            // The window formats the value for the output type first and CellText escapes the
            // finished text, so whatever the formatting adds is covered too.
            text += CellText(views_.window->GetCellText(r, c, type), type, cellSeparator);
        }
        text += rowEnd;
        text += kCrLf;
    }

    if (type == kHtml) {
        // Closes the TBODY that the end of the head row opened.
        Line(text, u"</TBODY></TABLE>");
        if (withSummary) WriteSummaryTable(text);
        Line(text, ReportMetrics::HTMLFooter(u"Saved by "));
        Line(text, u"</BODY></HTML>");
        // The file is ANSI text: a character the code page lacks goes as a reference, not as "?".
        text = HTMLRoutines::EncodeNonANSI(text);
    }
    return text;
}

bool PageExport::WriteTable(const std::u16string& file, int32_t type, bool withSummary) {
    // True means that the new file stands under its final name. Each failure before that shows one
    // message with the file's name and returns false, so the caller need not report anything.
    BusyPointer busy(*views_.window);
    // The old file must be movable to the Trash; a relative name or wildcards never are.
    if (file.empty() || file.front() != u'/' || file.find_first_of(u"?*") != std::u16string::npos) {
        Refuse(u"Cannot overwrite " + file);
        return false;
    }
    const std::string native = Filename::ToNativePath(file);
    // The whole content exists before the disk is touched; building it can take a while, and no
    // half-made file lies around meanwhile.
    const std::string bytes = CodePage::Encode(TableText(type, withSummary), 0);

    // Written beside the old file under a temporary name; the old file goes to the Trash only once
    // the new one is complete, so a failed write keeps it. The export gets the mode of the file it
    // replaces.
    AtomicSave save(native);
    if (const int error = save.Open(); error != 0) {
        Refuse(u"Cannot create " + file + u"\r\n" + ErrorText(error));
        return false;
    }
    if (!views_.write(save.Descriptor(), bytes)) {
        // Kept before Discard, whose own file operations may change errno and so the reason shown
        // to the user.
        const int error = errno;
        save.Discard();
        Refuse(u"Cannot create " + file + u"\r\n" + ErrorText(error));
        return false;
    }
    // The new content must be complete here, because the next step takes the old file away.
    if (const int error = save.Finish(); error != 0) {
        Refuse(u"Cannot create " + file + u"\r\n" + ErrorText(error));
        return false;
    }
    struct stat st;
    // Asks about the directory entry itself and does not follow a symbolic link, so a link whose
    // target is gone still counts as something to move away. When nothing has the name, the Trash
    // step is skipped and the export just creates the file.
    if (::lstat(native.c_str(), &st) == 0 && !Filename::RecycleFile(file)) {
        Refuse(u"Cannot overwrite " + file);
        return false;
    }
    if (const int error = save.Commit(); error != 0) {
        Refuse(u"Cannot create " + file + u"\r\n" + ErrorText(error));
        return false;
    }
    // Comes after the commit, so the application opened finds the finished file under its final
    // name. The outcome of the launch does not change the result.
    TheHost().TheLauncher().OpenDocument(native);
    return true;
}

void PageExport::ExportTable() {
    FileDialogRequest request;
    request.save = true;
    request.title = std::u16string(kExportTitle);
    request.filter = std::u16string(kExportFilter);
    // The dialog starts with the type of the previous export from this object.
    request.filterIndex = filterIndex_;
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    const FileDialogAnswer answer = TheHost().Prompts().FileDialog(request);
    // An empty path means the dialog was cancelled; the remembered type stays as it was.
    if (answer.path.empty()) return;
    // The filter's index doubles as the export type, so only values from kCsv to kText are taken
    // over. With any other answer the export uses the type remembered before.
    if (answer.filterIndex >= kCsv && answer.filterIndex <= kText) filterIndex_ = answer.filterIndex;
    // The type follows the chosen filter, not the ending of the file name.
    WriteTable(answer.path, filterIndex_, true);
}

std::u16string PageExport::CopyText() const {
    // The table as tab-separated lines, captions first, for pasting into a spreadsheet. Tabs and
    // line breaks within cells are blanked by CellText, so the pasted grid keeps its shape. Each
    // line ends in a line break, the last one included.
    const PageGrid& grid = *views_.grid;
    const int32_t columns = grid.Columns();
    std::u16string text;
    for (int32_t c = 1; c <= columns; ++c) {
        if (c > 1) text += u'\t';
        text += CellText(grid.ColumnCaption(c), kText, u"");
    }
    text += kCrLf;
    for (int32_t r = 1; r <= grid.Rows(); ++r) {
        for (int32_t c = 1; c <= columns; ++c) {
            if (c > 1) text += u'\t';
            text += CellText(views_.window->GetCellText(r, c, 1), kText, u"");
        }
        text += kCrLf;
    }
    return text;
}

void PageExport::CopyTable() {
    BusyPointer busy(*views_.window);
    // Goes out as UTF-8, so names with characters outside the ANSI code page arrive whole.
    TheHost().TheClipboard().SetItems({{"text/plain;charset=utf-8", ToUtf8(CopyText())}});
}

// ---- the summary and the statistics

std::u16string PageExport::ClassHeading(int32_t metricClass) const {
    // A page can show series of classes other than its own, and those are headed as averages. On a
    // page of class 2, series of class 2 are headed "metric", those of class 3 "average"; class 0
    // is "metric" on each page.
    return MetricDefinitions::GetMetricClassName(metricClass, false) +
           (metricClass == Pages().PageMetricClass() || metricClass == 0 ? u" metric" : u" average");
}

void PageExport::WriteSummaryTable(std::u16string& text) const {
    // Appends one row for each series of the current page to the caller's text, with a new heading
    // row wherever the metric class changes. The averages flag governs heading and rows alike;
    // both must test it in the same places or the cells slip under the wrong captions.
    const MetricPages& pages = Pages();
    const PageState& state = pages.Page(pages.CurrentPage());
    const bool averages = pages.PageShowsAverages();
    Line(text, u"<H1>Summary</H1>");
    Line(text, u"<TABLE CLASS=\"summary\">");
    // Starts outside the classes in use so that the first series gets a heading; 0 would not do,
    // as ClassHeading treats it as a class of its own.
    int32_t lastClass = -1;
    // The page's series are a run of numbers: first 20 and count 5 gives 20 to 24. A page that is
    // not loaded yields a table without rows.
    for (int32_t s = state.FirstSeries; state.Loaded && s < state.FirstSeries + state.SeriesCount; ++s) {
        const int32_t m = pages.MetricOfSeries(s);
        const int32_t metricClass = MetricDefinitions::GetMetricClass(m);
        // Only the previous class is remembered, so the series of one class need to be neighbours
        // to share a heading.
        if (metricClass != lastClass) {
            lastClass = metricClass;
            Line(text, u"<TR>");
            std::u16string heading = u"<TH>" + ClassHeading(metricClass) + u"</TH><TH>Name</TH>";
            if (averages) heading += u"<TH>Average</TH>";
            heading += u"<TH CLASS=\"min\">Min</TH><TH CLASS=\"max\">Max</TH>";
            if (averages) heading += u"<TH CLASS=\"outliers\">Outliers</TH>";
            heading += u"<TH CLASS=\"description\">Description</TH>";
            Line(text, heading);
            Line(text, u"</TR>");
        }
        const CStats* series = pages.Series(s);
        // A missing series counts as one without values. The tests of n below are therefore also
        // what keeps the null pointer from being used.
        const int32_t n = series != nullptr ? series->Count() : 0;
        Line(text, u"<TR>");
        Line(text, u" <TD CLASS=\"abbr\">" + HTMLRoutines::HTMLText(pages.SeriesCaption(s)) + u"</TD>");
        Line(text, u" <TD CLASS=\"name\">" + HTMLRoutines::HTMLText(pages.Definitions().GetMetricName(m, 1)) +
                       u"</TD>");
        if (averages) {
            if (n >= 1)
                Line(text, u" <TD CLASS=\"average\">" + Short(pages.PageDisplayFormat(m, 1), series->Mean()) +
                               u"</TD>");
            else
                Line(text, u"<TD CLASS=\"average\">-</TD>");
        }
        // Minimum and maximum are single values of the metric and take format 0; the mean above
        // takes format 1.
        const int32_t valueFormat = pages.PageDisplayFormat(m, 0);
        Line(text, u" <TD CLASS=\"min\">" + (n >= 1 ? Short(valueFormat, series->Min()) : u"-") + u"</TD>");
        Line(text, u" <TD CLASS=\"max\">" + (n >= 1 ? Short(valueFormat, series->Max()) : u"-") + u"</TD>");
        if (averages) {
            // Outliers are given from ten values on; a series of nine shows a dash.
            if (n >= 10)
                Line(text, u"<TD CLASS=\"outliers\">" +
                               HTMLRoutines::HTMLText(
                                   ReportMetrics::OutlierRangeText(*series, valueFormat, false, false)) +
                               u"</TD>");
            else
                Line(text, u"<TD CLASS=\"outliers\">-</TD>");
        }
        Line(text, u"<TD CLASS=\"descr\">" + HTMLRoutines::HTMLText(pages.Definitions().GetMetricName(m, 2)) +
                       u"</TD>");
        Line(text, u"</TR>");
    }
    Line(text, u"</TABLE>");
}

std::u16string PageExport::StatisticsPage() const {
    // Only builds the page; saving and opening are left to ShowStatisticsReport. It walks the
    // series as the summary does, but on a page without averages the columns end at the count, and
    // a note above the table tells the reader why.
    const MetricPages& pages = Pages();
    const PageState& state = pages.Page(pages.CurrentPage());
    const bool averages = pages.PageShowsAverages();
    std::u16string text = ReportMetrics::HTMLHead(u"Metric statistics", false);
    text += ReportMetrics::StyleSheet();
    Line(text, u"</HEAD><BODY>");
    Line(text, u"<H1>Metric statistics</H1>");
    Line(text, u"<P>" + HTMLRoutines::HTMLText(FooterText()) + u"</P>");
    if (!averages)
        Line(text,
             u"<P>Not all statistics are available on the selected page. Full statistics are not shown "
             u"because several versions of the same project can be visible, which causes distorted "
             u"statistics. Select another page.</P>");
    Line(text, u"<TABLE CLASS=\"stats\">");
    int32_t lastClass = -1;
    for (int32_t s = state.FirstSeries; state.Loaded && s < state.FirstSeries + state.SeriesCount; ++s) {
        const int32_t m = pages.MetricOfSeries(s);
        const int32_t metricClass = MetricDefinitions::GetMetricClass(m);
        if (metricClass != lastClass) {
            lastClass = metricClass;
            std::u16string heading = u"<TR><TH>" + ClassHeading(metricClass) + u"</TH><TH>Name</TH>" +
                                     u"<TH CLASS=\"min\">Min</TH><TH CLASS=\"max\">Max</TH><TH>Count</TH>";
            if (averages)
                heading +=
                    u"<TH>Average</TH><TH>Median</TH><TH>StdDev</TH><TH>Skew</TH><TH>Kurtosis</TH>"
                    u"<TH>Sum</TH><TH>5%..95%</TH><TH>Outliers</TH><TH>Extreme outliers</TH>";
            heading += u"</TR>";
            Line(text, heading);
        }
        const CStats* series = pages.Series(s);
        const int32_t n = series != nullptr ? series->Count() : 0;
        const int32_t valueFormat = pages.PageDisplayFormat(m, 0);
        Line(text, u"<TR>");
        Line(text, u" <TD CLASS=\"abbr\">" + HTMLRoutines::HTMLText(pages.SeriesCaption(s)) + u"</TD>");
        Line(text, u" <TD CLASS=\"name\">" + HTMLRoutines::HTMLText(pages.Definitions().GetMetricName(m, 1)) +
                       u"</TD>");
        // An empty series leaves these cells blank here, where the summary shows a dash.
        Line(text,
             u" <TD CLASS=\"data min\">" + (n >= 1 ? Short(valueFormat, series->Min()) : u"") + u"</TD>");
        Line(text,
             u" <TD CLASS=\"data max\">" + (n >= 1 ? Short(valueFormat, series->Max()) : u"") + u"</TD>");
        Line(text, u" <TD CLASS=\"data count\">" + Short(1, n) + u"</TD>");
        // A series without values gets no cells after its count, since mean, quantiles and the
        // rest have nothing to work on. The row then simply ends early, which HTML allows.
        if (averages && n >= 1) {
            const int32_t averageFormat = pages.PageDisplayFormat(m, 1);
            Line(text, u" <TD CLASS=\"data avg\">" + Short(averageFormat, series->Mean()) + u"</TD>");
            // The median shares the format of the mean, while the standard deviation has its own,
            // format 2.
            Line(text, u" <TD CLASS=\"data median\">" + Short(averageFormat, series->Median()) + u"</TD>");
            Line(text, u" <TD CLASS=\"data stddev\">" +
                           Short(pages.PageDisplayFormat(m, 2), series->StdDev()) + u"</TD>");
            Line(text, u" <TD CLASS=\"data skew\">" + MetricPages::SkewText(*series, u"") + u"</TD>");
            Line(text, u" <TD CLASS=\"data kurt\">" + MetricPages::KurtosisText(*series, u"") + u"</TD>");
            Line(text, u" <TD CLASS=\"data sum\">" + pages.SumText(s) + u"</TD>");
            Line(text, u" <TD CLASS=\"data q5q95\">" + Short(valueFormat, series->Q5()) + u".." +
                           Short(valueFormat, series->Q95()) + u"</TD>");
            // The same threshold as in the summary. Both calls differ in one flag, which selects
            // the extreme outliers for the second column.
            if (n >= 10) {
                Line(text, u" <TD CLASS=\"data out\">" +
                               HTMLRoutines::HTMLText(
                                   ReportMetrics::OutlierRangeText(*series, valueFormat, false, false)) +
                               u"</TD>");
                Line(text, u" <TD CLASS=\"data exout\">" +
                               HTMLRoutines::HTMLText(
                                   ReportMetrics::OutlierRangeText(*series, valueFormat, true, false)) +
                               u"</TD>");
            } else {
                Line(text, u" <TD CLASS=\"data out\">-</TD>");
                Line(text, u" <TD CLASS=\"data exout\">-</TD>");
            }
        }
        Line(text, u"</TR>");
    }
    Line(text, u"</TABLE>");
    Line(text, ReportMetrics::HTMLFooter(u"Saved by "));
    Line(text, u"</BODY></HTML>");
    return text;
}

std::u16string PageExport::ShowStatisticsReport() {
    // Lives until the return expression is done, so the hourglass covers building, saving and
    // opening the report.
    BusyPointer busy(*views_.window);
    return ReportMetrics::SaveAndOpenHTMLReport(StatisticsPage(), u"Stats");
}

// ---- the charts report

std::u16string PageExport::WriteChartsReport() {
    // Pictures go into the archive while the page text grows beside it in memory; the text is
    // stored last, as only then is it known which pictures it may name. An empty result means that
    // no file name was available or the archive could not be started.
    BusyPointer busy(*views_.window);
    const std::u16string path = ReportMetrics::GetMHTReportFilename(u"Charts");
    if (path.empty()) return {};
    MHTSaver archive;
    if (!archive.Start(path, u"Metric charts", General::kProgramTitle)) return {};
    std::u16string html = ReportMetrics::HTMLHead(u"Metric charts", false);
    html += ReportMetrics::StyleSheet();
    Line(html, u"</HEAD>");
    Line(html, u"<BODY>");
    Line(html, u"<H1>Metric charts</H1>");
    std::u16string footer = HTMLRoutines::HTMLText(FooterText());
    // Done after the escaping, which would otherwise turn the ampersand of the reference into
    // text. A footer with "5 +/- 2" reads "5 &#177; 2" in the source; the sign itself is replaced
    // in the same way.
    Text::ReplaceInPlace(footer, u"+/-", u"&#177;");
    Text::ReplaceInPlace(footer, u"\u00B1", u"&#177;");
    Line(html, u"<P>" + footer + u"</P>");

    const MetricPages& pages = Pages();
    const PageState& state = pages.Page(pages.CurrentPage());
    // Each picture goes into the archive as it is drawn; the page names only those that arrived.
    const auto picture = [&](std::unique_ptr<PageChart> chart, std::u16string_view stem, int32_t s) {
        // The helper takes over the chart, and chart and bitmap are freed when it returns, so the
        // page's charts are never all in memory at once. Without a chart to draw, neither picture
        // nor tag is written.
        std::unique_ptr<QuilChart> quil = QuilPageChart::Take(std::move(chart));
        if (quil == nullptr) return;
        // The width matches the one in the IMG tag, so the picture is shown unscaled.
        const std::unique_ptr<Bitmap> bitmap = quil->GetBitmap(0, 450);
        // Unique within the archive: the stem differs for the two charts of a series and the
        // number differs between series, as in MetricSeriesChart12.bmp and MetricBarChart12.bmp.
        const std::u16string name = std::u16string(stem) + Number(s) + u".bmp";
        if (Bitmap2MHT::AddBitmap(bitmap.get(), archive, name))
            Line(html, u"<IMG SRC=\"" + name + u"\" WIDTH=\"450\" />");
    };
    // Without a loaded page or a chart set-up the report still appears, with heading and footer
    // but no pictures.
    const bool loaded = state.Loaded && views_.charts != nullptr;
    for (int32_t s = state.FirstSeries; loaded && s < state.FirstSeries + state.SeriesCount; ++s) {
        Line(html, u"<P>");
        picture(views_.charts->GetSeriesChart(s), u"MetricSeriesChart", s);
        picture(views_.charts->BuildValueChart(false, s), u"MetricBarChart", s);
        Line(html, u"</P>");
    }
    Line(html, ReportMetrics::HTMLFooter(u"Saved by "));
    archive.SaveHTML(HTMLRoutines::EncodeNonANSI(html), u"", u"text/html");
    archive.Done(false);
    // Opened after the archive is finished, so the viewer gets the page together with its
    // pictures.
    ShellAPI::ShellExecuteFile(path, true);
    return path;
}

}  // namespace codrovan
