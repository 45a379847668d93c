// The single-page reports of the viewer's report menu: correlations, metric limits and the two
// metrics lists.
#include <algorithm>

#include "devices/formats/HTMLRoutines.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tables/metricdata/CStats.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "vbruntime/English.h"
#include "vbruntime/StringList.h"

namespace codrovan::ReportMetrics {
namespace {

// Builds four HTML pages as UTF-16 strings and hands each one to SaveAndOpenHTMLReport, whose
// result is the return value. The page builders get their data as arguments and return the
// finished text, while the Report functions around them open the database, show a message or save.
// Metrics are visited by ascending id, and the pages grouped by class write a heading row whenever
// the class differs from that of the row before. Both metrics lists start from the same
// MetricListRows; one keeps the id order, the other sorts by abbreviation and has no headings.
constexpr int32_t kFirstMetric = 1000;
// Both ends are inclusive, as the loops compare with <=. Ids in the range that have no metric are
// passed over by the tests inside the loops.
constexpr int32_t kLastMetric = 5101;

void Line(std::u16string& page, std::u16string_view text) {
    page += text;
    page += u"\r\n";
}

// Goes through the text once from left to right and never searches what it has just inserted. A
// replacement may therefore contain the pattern itself, as the line break ones below do.
void ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
    // An empty pattern would be found at every position without moving forward, and the loop would
    // not end.
    if (what.empty()) return;
    std::u16string out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at; (at = text.find(what, from)) != std::u16string::npos; from = at + what.size()) {
        out.append(text, from, at - from);
        out += with;
    }
    // Copies the rest after the last match; with no match at all, that is the whole text.
    out.append(text, from, std::u16string::npos);
    text = std::move(out);
}

std::u16string Decimal(int32_t value) {
    return FromUtf8(std::to_string(value));
}

// Shifts only A to Z; other letters, accented ones included, stay as they are.
std::u16string LowerAscii(std::u16string text) {
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
    return text;
}

// Removes spaces only, not tabs or line breaks. A text of nothing but spaces becomes empty.
std::u16string TrimRight(std::u16string text) {
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text;
}

// Writes one table row of three cells, whose ID is "m" and the metric id, such as m1008. The
// caller must have opened the table.
void MetricRowLine(std::u16string& page, const MetricListRow& row) {
    page += u"<TR ID=\"m" + Decimal(row.Id) + u"\">";
    page += u"<TD CLASS=\"abbr\">" + HTMLText(row.Abbreviation) + u"</TD>";
    page += u"<TD CLASS=\"name\">" + HTMLText(row.Name) + u"</TD>";
    page += u"<TD CLASS=\"descr\">" + HTMLText(row.Description) + u"</TD>";
    Line(page, u"</TR>");
}

std::u16string ListTitle(std::u16string_view what) {
    return std::u16string(what) + u" by " + std::u16string(General::kViewerTitle) + u" " +
           General::VersionText(true);
}

}  // namespace

// Makes HTML from two plain texts by substitution: in the matrix a tab parts cells and a line
// break parts rows, in the regression text line breaks part paragraphs. Both parameters are copies
// because they are edited in place. "A\tB\r\nC\t1\r\n" becomes a row with head cell A and cell B,
// then one with head cell C and cell 1.
std::u16string CorrelationsPage(std::u16string MatrixText, std::u16string RegressionText) {
    // Escaping has to come before the substitutions, or it would turn the tags they insert into
    // visible text.
    HTMLRoutines::EscapeHTML(MatrixText);
    HTMLRoutines::EscapeHTML(RegressionText);
    // Without this, the final line break would open one more row with an empty head cell.
    if (MatrixText.ends_with(u"\r\n")) MatrixText.resize(MatrixText.size() - 2);
    ReplaceAll(MatrixText, u"\t", u"</TD><TD>");
    ReplaceAll(MatrixText, u"\r\n", u"</TD></TR>\r\n<TR><TD CLASS=\"head\">");
    // The row substitution only closes one row and opens the next, so the start of the first row
    // and the end of the last are added here.
    MatrixText = u"<TABLE CLASS=\"correlation\"><TR><TD CLASS=\"head\">" + MatrixText + u"</TD></TR></TABLE>";
    // A cell that begins with "@@" gets the class neg and loses the mark. This needs the tabs
    // already turned into <TD>. The first cell of a row is opened with the class head, so it does
    // not match.
    ReplaceAll(MatrixText, u"<TD>@@", u"<TD CLASS=\"neg\">");
    ReplaceAll(MatrixText, u"$$", u"");
    // Double line breaks go first; otherwise each would be taken as two single ones with an empty
    // paragraph between them. The replacement has no line break for the next step to find.
    ReplaceAll(RegressionText, u"\r\n\r\n", u"</P><P CLASS=\"regressionbreak\">");
    ReplaceAll(RegressionText, u"\r\n", u"</P>\r\n<P CLASS=\"regression\">");
    RegressionText = u"<P CLASS=\"regression\">" + RegressionText + u"</P>";

    std::u16string page;
    Line(page, HTMLHead(u"Correlation analysis", false));
    Line(page, StyleSheet());
    Line(page, u"</HEAD><BODY>");
    Line(page, u"<H1>Correlation analysis</H1>");
    Line(page, MatrixText);
    page += u"<P>";
    Line(page,
         u"Correlation varies in the range -1..+1. Values close to -1 or 1 indicate heavy correlation. A "
         u"value "
         u"closer to 0 means lower correlation. ");
    // Line adds the text as it stands, so the "<" is written as an entity by hand.
    Line(page,
         u"Each pair of metrics for which a correlation value is given is significantly correlated: "
         u"correlation "
         u"passed the significance test (p&lt;5%). ");
    Line(page, u"An empty cell means that pair of metrics is not correlated.");
    page += u"</P>";
    Line(page, u"<H2>Regression analysis</H2>");
    Line(page, RegressionText);
    Line(page, HTMLFooter(u""));
    Line(page, u"</BODY></HTML>");
    return page;
}

std::u16string ReportCorrelations(std::u16string_view MatrixText, std::u16string_view RegressionText) {
    return SaveAndOpenHTMLReport(CorrelationsPage(std::u16string(MatrixText), std::u16string(RegressionText)),
                                 u"Correlations");
}

// Gives a row to each metric that has a rule, is available and has values. The reader is only
// borrowed and must be open.
std::u16string LimitsPage(MetricRead& Reader, int32_t Database, const MetricLimits& Limits) {
    MetricDefinitions definitions;
    std::u16string page = HTMLHead(u"Metric limits report", false);
    Line(page, StyleSheet());
    Line(page, u"</HEAD><BODY>");
    Line(page, u"<H1>Metric limits report</H1>");
    Line(page, u"<P>" + HTMLText(Reader.GetDatabaseName(Database)) + u"</P>");
    Line(page, u"<P>Limits: " + HTMLText(Limits.GetName()) + u"</P>");
    Line(page, u"<TABLE CLASS=\"white\">");
    int32_t lastClass = -1;
    bool outliers = false, extremeOutliers = false;
    for (int32_t id = kFirstMetric; id <= kLastMetric; ++id) {
        // The reader gives a missing metric as zeros for every item: it has no row, not a row of zeros.
        if (!Limits.RuleExists(id) || !Reader.MetricAvailable(id)) continue;
        const CStats series = Reader.GetValues(id);
        if (series.Count() == 0) continue;
        // The class is looked at only after the tests above, so a class whose metrics are all
        // skipped gets no heading.
        const int32_t metricClass = MetricDefinitions::GetMetricClass(id);
        if (metricClass != lastClass) {
            lastClass = metricClass;
            const std::u16string level = MetricDefinitions::GetMetricClassName(metricClass, false);
            // The first heading spans the abbreviation and name cells, which makes six columns
            // like the rows below.
            Line(page, u"<TR><TH COLSPAN=\"2\">" + level +
                           u" metrics</TH><TH>Good values</TH><TH>Problematic</TH>" + u"<TH>Total " +
                           LowerAscii(English::Plural(level)) + u"</TH><TH>Problematic %</TH></TR>");
        }
        // The definitions' texts are written as HTML text too: a name with "&" or "<" would
        // otherwise break the row.
        const std::u16string abbreviation = definitions.GetMetricName(id, 0);
        Line(page, u"<TR><TD>" + HTMLText(abbreviation) + u"</TD>");
        Line(page, u" <TD>" + HTMLText(definitions.GetMetricName(id, 1)) + u"</TD>");
        const int32_t problematic = Limits.CalcOutsideLimits(series, id);
        const int32_t type = Limits.GetLimitType(id);
        // Limit types up to 2 can be shown as a rule text. Higher ones depend on the outliers of
        // the series itself, so the cell shows a range worked out from the values, and a star
        // refers to the footnote.
        if (type <= 2) {
            Line(page, u" <TD>" + HTMLText(Limits.GetRuleString(id, true)) + u"</TD>");
        } else {
            page += u" <TD>";
            if (problematic != 0)
                page += HTMLText(
                    abbreviation + u" in " +
                    OutlierRangeText(series, MetricDefinitions::GetMetricFormat(id), type == 4, true));
            else
                page += u"All";
            if (type == 4) {
                Line(page, u" **</TD>");
                extremeOutliers = true;
            } else {
                Line(page, u" *</TD>");
                outliers = true;
            }
        }
        const int32_t count = series.Count();
        Line(page, u" <TD CLASS=\"data\">" + FormatMetric::FormatShortValue(1, problematic) + u"</TD>");
        Line(page, u" <TD CLASS=\"data\">" + FormatMetric::FormatShortValue(1, count) + u"</TD>");
        // The cast comes before the division: 3 of 8 must give 0.375, where whole numbers would
        // give 0. Series without values were skipped above, so count is not zero.
        Line(page, u" <TD CLASS=\"data\">" +
                       FormatMetric::FormatShortValue(5, static_cast<double>(problematic) / count) +
                       u"</TD>");
        Line(page, u"</TR>");
    }
    Line(page, u"</TABLE>");
    // Each footnote is written only if some row carries its mark.
    if (outliers) Line(page, u"<P CLASS=\"outliers\">* = Limits based on outliers</P>");
    if (extremeOutliers) Line(page, u"<P CLASS=\"outliers\">** = Limits based on extreme outliers</P>");
    Line(page, HTMLFooter(u""));
    Line(page, u"</BODY></HTML>");
    return page;
}

// Returns an empty string when the database cannot be opened. The reader lives until the page is
// complete.
std::u16string ReportLimits(const MetricRead::Services& Catalogue, int32_t Database,
                            const MetricLimits& Limits) {
    std::unique_ptr<MetricRead> reader = OpenDatabase(Catalogue, Database);
    if (reader == nullptr) {
        // Ending without a word leaves the user waiting for a report that never comes.
        TheHost().Prompts().MsgBox(u"Could not open database 1", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(General::kProgramTitle));
        return {};
    }
    return SaveAndOpenHTMLReport(LimitsPage(*reader, Database, Limits), u"Limits");
}

// Collects the supported metrics in ascending id order, with name kinds 0, 1 and 2 as
// abbreviation, name and description.
std::vector<MetricListRow> MetricListRows() {
    MetricDefinitions definitions;
    std::vector<MetricListRow> rows;
    for (int32_t id = kFirstMetric; id <= kLastMetric; ++id)
        if (definitions.MetricSupported(id))
            rows.push_back({id, definitions.GetMetricName(id, 0), definitions.GetMetricName(id, 1),
                            TrimRight(definitions.GetMetricName(id, 2))});
    return rows;
}

// Keeps the order of the rows and writes a heading at each change of class. Rows of one class must
// therefore stand together, or their heading would be repeated.
std::u16string MetricsListPage(const std::vector<MetricListRow>& Rows) {
    std::u16string page = HTMLHead(ListTitle(u"Metrics list"), false);
    Line(page, StyleSheet());
    Line(page, u"</HEAD>");
    Line(page, u"<BODY>");
    Line(page, u"<H1>Metrics list</H1>");
    Line(page, u"<TABLE ID=\"metricslist\" CLASS=\"white\">");
    int32_t lastClass = -1;
    for (const MetricListRow& row : Rows) {
        const int32_t metricClass = MetricDefinitions::GetMetricClass(row.Id);
        if (metricClass != lastClass) {
            lastClass = metricClass;
            page += u"<TR CLASS=\"hdr\">";
            page += u"<TH COLSPAN=\"3\">" + MetricDefinitions::GetMetricClassName(metricClass, false) +
                    u" metrics</TH>";
            page += u"</TR>\r\n";
        }
        MetricRowLine(page, row);
    }
    Line(page, u"</TABLE>");
    page += HTMLFooter(u"");
    Line(page, u"</BODY></HTML>");
    return page;
}

// Sorts positions instead of rows: the list holds each abbreviation with its index in Rows, and
// Rows itself stays unchanged.
std::u16string MetricsListSortedPage(const std::vector<MetricListRow>& Rows) {
    StringList<size_t> list;
    for (size_t i = 0; i < Rows.size(); ++i) list.Add(Rows[i].Abbreviation, i);
    list.Sort(static_cast<int>(StringListSortMode::Text));
    std::u16string page = HTMLHead(ListTitle(u"Sorted metrics list"), false);
    Line(page, StyleSheet());
    Line(page, u"</HEAD>");
    Line(page, u"<BODY>");
    Line(page, u"<H1>Metrics list, sorted</H1>");
    Line(page, u"<TABLE ID=\"metricslist\" CLASS=\"white\">");
    const MetricListRow* previous = nullptr;
    // List positions run from 1 to Count, while the stored data are indexes into Rows that start
    // at 0.
    for (int32_t position = 1; position <= list.Count(); ++position) {
        const MetricListRow& row = Rows[list.Data(position)];
        // A row that reads the same as the last one written is left out, even though its id
        // differs. The sort brings equal abbreviations together, which is what makes comparing
        // with one row useful.
        if (previous != nullptr && row.Abbreviation == previous->Abbreviation && row.Name == previous->Name &&
            row.Description == previous->Description)
            continue;
        MetricRowLine(page, row);
        previous = &row;
    }
    Line(page, u"</TABLE>");
    page += HTMLFooter(u"");
    Line(page, u"</BODY></HTML>");
    return page;
}

// Needs no database, as the rows come from the metric definitions alone.
std::u16string ReportMetricsList() {
    return SaveAndOpenHTMLReport(MetricsListPage(MetricListRows()), u"MetricsList");
}

std::u16string ReportMetricsListSorted() {
    return SaveAndOpenHTMLReport(MetricsListSortedPage(MetricListRows()), u"MetricsListSorted");
}

}  // namespace codrovan::ReportMetrics
