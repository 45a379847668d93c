/*
 * Runs the menu commands of the main window on top of the window logic, its pages and its charts.
 * Most chart commands build a chart and hand it to Show, which gives it to the chart set; report
 * commands first settle the report folder and then write through ReportMetrics or a connected
 * callback. The callbacks in table_ are filled in after construction, and a command whose callback
 * is still empty throws InternalFault. Page, series and record are read from the window when a
 * command runs, not kept here.
 */
#include "tallyscope/window/MetricsCommands.h"

#include "platform/Host.h"
#include "platform/InternalFault.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/MTX2XML.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "vbruntime/Filename.h"

namespace codrovan {

namespace {

// Passed where a metric ID is expected, to put the date on the axis instead of a metric.
constexpr int32_t kProjectDate = 1000;

}  // namespace

// find_ takes the window's pages and grid here, so the window logic must be fully built before
// this object and must outlive it.
MetricsCommands::MetricsCommands(MetricsWindowLogic& window, MetricsCommandDialogs& dialogs,
                                 MetricRead::Services catalogue, SettingsStore& settings)
    : window_(window),
      dialogs_(dialogs),
      catalogue_(std::move(catalogue)),
      settings_(settings),
      find_(window.Pages(), window.Grid(), window) {}

PageCharts& MetricsCommands::Charts() {
    // The panes may have no chart set to give; that ends in a fault here and not in a null
    // reference further on.
    PageCharts* charts = window_.Charts().ChartSet();
    if (charts == nullptr) throw InternalFault("MetricsCommands.Charts", "the window has no page charts");
    return *charts;
}

void MetricsCommands::Show(std::unique_ptr<PageChart> chart) {
    Charts().ShowChartWindow(std::move(chart));
}

void MetricsCommands::Exclamation(const std::u16string& text) const {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

// A command of another part that nobody connected is a fault of the program, not a choice.
void MetricsCommands::Call(const std::function<void()>& command, const char16_t* name) const {
    if (!command) throw InternalFault("MetricsCommands." + ToUtf8(name), "the command is not connected");
    command();
}

// ---- File and Edit

void MetricsCommands::ExportTable() {
    Call(table_.exportTable, u"ExportTable");
}

void MetricsCommands::CopyTable() {
    Call(table_.copyTable, u"CopyTable");
}

// The save dialog asked about overwriting already: the export does not ask again.
bool MetricsCommands::ExportXml() {
    MTX2XML exporter;
    std::u16string xml = exporter.ShowFileSaveDialog(u"Export to XML");
    if (xml.empty()) return false;
    const std::u16string database = window_.Database().GetDatabaseFilename(window_.Pages().CurrentRecord());
    return exporter.SaveMTX2XML(database, xml, true);
}

// ---- Chart

bool MetricsCommands::TimeChartEnabled() const {
    // Page 2 shows a project over time with a row for each analysis. TimeChart itself checks that
    // there are enough rows.
    return window_.Pages().CurrentPage() == 2;
}

void MetricsCommands::BarChart() {
    Show(Charts().BuildValueChart(false, window_.Pages().CurrentSeries()));
}

void MetricsCommands::HistogramChart() {
    Show(Charts().BuildHistogramChart(window_.Pages().CurrentSeries()));
}

void MetricsCommands::DistributionChart() {
    Show(Charts().BuildDistributionChart(window_.Pages().CurrentSeries()));
}

void MetricsCommands::CompareCharts(int32_t index) {
    MetricPages& pages = window_.Pages();
    const int32_t metric = pages.MetricOfSeries(pages.CurrentSeries());
    std::vector<int32_t> chosen;
    if (!dialogs_.PickMetrics(pages.PageMetricClass(), metric, chosen)) return;
    std::vector<int32_t> series;
    // The dialog gives metric IDs, the chart takes series numbers. SeriesOfMetric gives 0 for a
    // metric without a series, and such metrics are dropped: three picked with one missing here
    // makes a chart of two.
    for (const int32_t id : chosen)
        if (const int32_t s = pages.SeriesOfMetric(id); s != 0) series.push_back(s);
    if (series.empty()) {
        Exclamation(u"No data");
        return;
    }
    Show(Charts().BuildCompareChart(series, index == 1));
}

void MetricsCommands::TimeChart() {
    MetricPages& pages = window_.Pages();
    // Checked before the dialog opens, so nobody picks metrics for a chart that cannot be drawn.
    if (pages.Page(pages.CurrentPage()).RowCount < 2) {
        Exclamation(u"This chart requires at least 2 analyses of the same project.");
        return;
    }
    const int32_t metric = pages.MetricOfSeries(pages.CurrentSeries());
    std::vector<int32_t> chosen;
    if (!dialogs_.PickMetrics(pages.PageMetricClass(), metric, chosen)) return;
    Show(Charts().BuildXYChart(kProjectDate, chosen, u"", true));
}

void MetricsCommands::PieOfLimits() {
    // The builder may return no chart, and then no window opens.
    if (std::unique_ptr<PageChart> chart = Charts().BuildLimitPieChart(window_.Pages().CurrentSeries()))
        Show(std::move(chart));
}

void MetricsCommands::KiviatOfLimits() {
    Charts().ShowKiviatChart();
}

// On the project in time the other axis is the date; elsewhere the user picks it in the window.
void MetricsCommands::XYChart() {
    MetricPages& pages = window_.Pages();
    if (pages.Page(pages.CurrentPage()).RowCount < 2) {
        Exclamation(u"XY chart requires at least 2 lines of data.");
        return;
    }
    int32_t metric = pages.SelectedCellMetric();
    if (pages.CurrentPage() == 2) {
        dialogs_.ShowCorrelationWindow(kProjectDate, metric);
        return;
    }
    // Y = X draws nothing: the window opens on the chosen column against the page's next metric
    // (the one before the last column's), and on the first two metrics outside the metric columns.
    const std::vector<PageMetric> metrics = pages.PageMetrics();
    // Starts equal to metric, so an unchanged value after the loop means that no partner was
    // found.
    int32_t other = metric;
    for (size_t i = 0; i < metrics.size(); ++i) {
        if (metrics[i].Id != metric) continue;
        // With the metrics 11, 12 and 13, a chosen 12 is paired with 13, and a chosen 13 with 12.
        // A single metric is paired with itself.
        other = metrics[i + 1 < metrics.size() ? i + 1 : (i > 0 ? i - 1 : i)].Id;
        break;
    }
    // Covers a metric that is not in the page's list. With fewer than two metrics on the page,
    // both axes keep the same one.
    if (other == metric && metrics.size() >= 2) {
        metric = metrics[0].Id;
        other = metrics[1].Id;
    }
    dialogs_.ShowCorrelationWindow(other, metric);
}

// ---- Report

void MetricsCommands::StartReportsBesideAnalysis() {
    // A reference, so the assignment below sets the folder that the report functions share. A
    // folder already set is kept; if the analysis has no file the folder stays empty and the next
    // report tries again.
    std::u16string& folder = ReportMetrics::ReportFolder();
    if (!folder.empty()) return;
    const std::u16string file = window_.Database().GetDatabaseFilename(window_.Pages().CurrentRecord());
    if (!file.empty()) folder = Filename::GetDirectory(file);
}

void MetricsCommands::DataReport(int32_t index) {
    StartReportsBesideAnalysis();
    const std::u16string file = ReportMetrics::GetHTMLReportFilename(u"Metrics");
    if (file.empty()) return;
    if (!table_.writeTable) throw InternalFault("MetricsCommands.DataReport", "the command is not connected");
    // Menu index 1 asks for the summary; other indexes write the table alone.
    table_.writeTable(file, index == 1);
}

void MetricsCommands::StatisticsReport() {
    StartReportsBesideAnalysis();
    Call(table_.statisticsReport, u"StatisticsReport");
}

void MetricsCommands::ChartsReport() {
    StartReportsBesideAnalysis();
    Call(table_.chartsReport, u"ChartsReport");
}

void MetricsCommands::CorrelationReport() {
    StartReportsBesideAnalysis();
    PageCorrelation correlation(window_.Pages(), window_);
    if (correlation.BuildCorrelationText())
        ReportMetrics::ReportCorrelations(correlation.CorrelationMatrixText(),
                                          correlation.CorrelationDetailText());
}

void MetricsCommands::StatusReport() {
    StartReportsBesideAnalysis();
    const int32_t database = window_.SelectDazavaz(dialogs_.ProjectPicker());
    // SelectDazavaz gives 0 for a cancelled picker. The last argument is the second analysis in
    // CompareStatusReport; 0 means there is none.
    if (database > 0) ReportMetrics::ReportStatus(catalogue_, database, 0);
}

void MetricsCommands::CompareStatusReport() {
    StartReportsBesideAnalysis();
    const int32_t current = window_.Pages().CurrentRecord();
    // Mode 7 is also what SelectDazavaz uses, so both dialogs offer the analyses in the same way,
    // with the current one passed as the selected one.
    auto fill = [this, current](ListTarget& list) { window_.Database().FillCombo(list, 7, current); };
    int32_t first = 0, second = 0;
    if (dialogs_.PickProjectPair(fill, first, second)) ReportMetrics::ReportStatus(catalogue_, first, second);
}

void MetricsCommands::LimitsReport() {
    StartReportsBesideAnalysis();
    const int32_t database = window_.SelectDazavaz(dialogs_.ProjectPicker());
    if (database != 0 && window_.Limits() != nullptr)
        ReportMetrics::ReportLimits(catalogue_, database, *window_.Limits());
}

void MetricsCommands::MetricsList(bool sorted) {
    StartReportsBesideAnalysis();
    if (sorted)
        ReportMetrics::ReportMetricsListSorted();
    else
        ReportMetrics::ReportMetricsList();
}

// The folder the last report was saved in (or where the next one is proposed).
void MetricsCommands::ExploreReports() {
    StartReportsBesideAnalysis();
    const std::u16string folder = ReportMetrics::ReportFolder();
    // A folder that was set but no longer exists gets the same message as none at all.
    if (folder.empty() || !Filename::DirectoryExists(folder)) {
        Exclamation(u"No report saved yet: each report goes where you choose in \"Save report as\".");
        return;
    }
    dialogs_.Open(folder);
}

// ---- Options

void MetricsCommands::ToggleDisplayCharts() {
    const bool on = !window_.DisplayCharts();
    // Set before ShowSeriesChart runs, because that method reads the flag to choose between
    // drawing the chart and clearing the pane.
    window_.SetDisplayCharts(on);
    // The 16-bit Boolean's decimal text, as older versions wrote it.
    settings_.Write(u"Options", u"DisplayCharts", on ? u"-1" : u"0");
    window_.View().SetChartsVisible(on);
    window_.ShowSeriesChart(window_.Pages().CurrentSeries());
    window_.Charts().RefreshSeriesChart(3);
}

void MetricsCommands::ToggleRotated() {
    MetricPages& pages = window_.Pages();
    PageGrid& grid = window_.Grid();
    int32_t row = grid.GetCurRow(), column = grid.GetCurColumn();
    // Brings the cursor into normal coordinates while the pages still have the old layout; after
    // SetRotated the mapping would follow the new one.
    if (pages.Rotated()) pages.MapGridCell(row, column);
    pages.SetRotated(!pages.Rotated());
    // In the rotated view MoveCommand takes the item straight from the column number, with no sort
    // lookup, so the sort goes to column 0 on the way in.
    if (pages.Rotated()) pages.SortByColumn(0);
    window_.View().SetGridSortable(pages.IsNormalView());
    pages.SetUpGrid();
    if (pages.Rotated()) {
        // Metric columns start at 2 in the normal view, and items start at column 3 in the rotated
        // one. Normal row 5, column 3 thus becomes rotated row 2, column 7.
        const int32_t normalRow = row;
        row = column - 1;
        column = normalRow + 2;
    }
    grid.PlaceCursor(row, column);
}

// ---- Help

void MetricsCommands::HelpContents() {
    // The topic is joined on without a separator, so a WebHelp setting has to end in a slash, as
    // the default does.
    const std::u16string web = settings_.Read(u"Options", u"WebHelp").value_or(kDefaultWebHelp);
    htmlhelp::ShowHelpTopic(kHelpTopic, {}, web + kHelpTopic);
}

}  // namespace codrovan
