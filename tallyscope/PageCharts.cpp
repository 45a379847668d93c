/*
 * Turns the series and metrics of the current page into charts and passes them to the second pane
 * or to a chart window. Builders copy the values into new statistics objects, in grid order or in
 * the order of the X values where that matters, and return null when there is nothing to chart.
 * Those that call NewChart set the type first, then the data and the dressing, and call Draw last.
 * Lists handed to a chart count from 1, so they carry an unused element 0. Page 2 charts go
 * through a table that groups related metrics in one picture.
 */
#include "tallyscope/PageCharts.h"

#include <algorithm>
#include <cmath>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tables/mtxfile/MtxSearchFolders.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/MetricsRoutines.h"
#include "tallyscope/charts/MetricChart.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

constexpr int32_t kDate = 1000;

// The pointer shows the hourglass until the scope ends, whichever way it ends.
class BusyPointer {
  public:
    explicit BusyPointer(PageWindow* window) : window_(window) {
        // A null window is accepted here and simply shows no hourglass.
        if (window_) window_->Hourglass(true);
    }
    ~BusyPointer() {
        if (window_) window_->Hourglass(false);
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    PageWindow* window_;
};

// Either the triggers or the inclusive range decides which metrics lead to the group. The group
// may chart more than its triggers: 1203 and 1223 also bring in 1206, which itself leads to the
// enum group.
struct GroupRow {
    std::vector<int32_t> triggers;  // empty: the range below
    int32_t from = 0, to = 0;
    PageCharts::TimeChartGroup group;
};

// Both ends are included, so Run(1100, 1104) gives five IDs; a start beyond the end gives an empty
// list.
std::vector<int32_t> Run(int32_t from, int32_t to) {
    std::vector<int32_t> ids;
    for (int32_t m = from; m <= to; ++m) ids.push_back(m);
    return ids;
}

// The first row whose trigger holds the metric wins; a metric charted in several groups triggers
// only the one that names it as its trigger.
const std::vector<GroupRow>& GroupTable() {
    // Built once and kept for the whole run, which is why TimeChartGroupOf may return pointers
    // into it.
    static const std::vector<GroupRow> table = {
        {{1201, 1221}, 0, 0, {u"Procedures and dead procedures", {1201, 1221}}},
        {{1202, 1222}, 0, 0, {u"Variables and dead variables", {1202, 1222}}},
        {{1203, 1223}, 0, 0, {u"Constants and dead constants", {1203, 1223, 1206}}},
        {{1205, 1206}, 0, 0, {u"Enums and enum constants", {1205, 1206}}},
        {{1002, 1008}, 0, 0, {u"Physical and logical lines", {1002, 1008}}},
        {{2001, 2011}, 0, 0, {u"Physical and logical lines/file", {2001, 2011}}},
        {{3101, 3111}, 0, 0, {u"Physical and logical lines/class", {3101, 3111}}},
        {{4001, 4011}, 0, 0, {u"Physical and logical lines/proc", {4001, 4011}}},
        {{1226}, 0, 0, {u"Lines, total and in dead procedures", {1226, 1002}}},
        {{1009, 1010, 1011}, 0, 0, {u"Logical lines", {1009, 1010, 1011}}},
        {{2012, 2013, 2014}, 0, 0, {u"Logical lines/file", {2012, 2013, 2014}}},
        {{4012, 4013, 4014}, 0, 0, {u"Logical lines/proc", {4012, 4013, 4014}}},
        {{1012, 1013, 1014}, 0, 0, {u"Logical line distribution", {1012, 1013, 1014}}},
        {{2015, 2016, 2017}, 0, 0, {u"Logical line distribution file average", {2015, 2016, 2017}}},
        {{1420, 1421}, 0, 0, {u"Reuse and Specialization Ratio", {1420, 1421}}},
        {{2040, 2041}, 0, 0, {u"Structural fan-in/fan-out per file", {2040, 2041}}},
        {{4200, 4201}, 0, 0, {u"Structural fan-in/fan-out per proc", {4200, 4201}}},
        {{4100, 4101}, 0, 0, {u"Informational fan-in/fan-out per proc", {4100, 4101}}},
        {{1015}, 0, 0, {u"Meaningful comments vs. code", {1015, 1009}}},
        {{2020}, 0, 0, {u"Meaningful comments vs. code/file", {2020, 2012}}},
        {{4020}, 0, 0, {u"Meaningful comments vs. code/proc", {4020, 4012}}},
        {{1240, 1241, 1242, 1243}, 0, 0, {u"Length of names", {1240, 1243, 1241, 1242}}},
        {{}, 1490, 1505, {u"MOOD metrics", {1500, 1501, 1490, 1491, 1504, 1505}}},
        {{}, 4120, 4122, {u"Cyclomatic complexity", {4120, 4121, 4122}}},
        {{}, 1100, 1104, {u"Statement counts", Run(1100, 1104)}},
        {{}, 2100, 2104, {u"Statement counts/file", Run(2100, 2104)}},
        {{}, 3150, 3154, {u"Statement counts/class", Run(3150, 3154)}},
        {{}, 4050, 4054, {u"Statement counts/proc", Run(4050, 4054)}},
    };
    return table;
}

// A list for the chart: element 0 is not read.
template <class T>
std::vector<T> OneBased(std::vector<T> items) {
    // Shifts the items up by one: {a, b} becomes {empty, a, b}, so item n is found at index n.
    items.insert(items.begin(), T{});
    return items;
}

}  // namespace

void QuilPageChart::SetChartNumberFormat(int32_t yFormatCode, int32_t xFormatCode) {
    MetricChart::SetChartNumberFormat(*chart_, yFormatCode, xFormatCode);
}

// Moves the inner chart out of its wrapper. The wrapper is owned by the parameter and goes away
// with it; a null pointer or another kind of PageChart gives null.
std::unique_ptr<QuilChart> QuilPageChart::Take(std::unique_ptr<PageChart> chart) {
    auto* quil = dynamic_cast<QuilPageChart*>(chart.get());
    return quil != nullptr ? std::move(quil->chart_) : nullptr;
}

std::unique_ptr<PageChart> QuilPageChartMaker::NewChart() {
    return std::make_unique<QuilPageChart>(std::make_unique<QuilChart>(environment_));
}

std::unique_ptr<PageChart> QuilPageChartMaker::HistogramChart(int32_t formatCode, const std::u16string& title,
                                                              const std::u16string& footer,
                                                              std::shared_ptr<CStats> series,
                                                              std::shared_ptr<CStats> secondSeries) {
    return std::make_unique<QuilPageChart>(MetricChart::CreateDistributionChart(
        formatCode, title, footer, std::move(series), std::move(secondSeries), environment_));
}

PageCharts::PageCharts(Views views) : views_(views) {}

void PageCharts::Refuse(const std::u16string& text) const {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                               std::u16string(General::kProgramTitle));
}

bool PageCharts::LoadLimits(MetricLimits& limits) const {
    // A loader supplied in views_ takes precedence; otherwise the limit set that the object itself
    // reports as current is loaded.
    return views_.loadLimits ? views_.loadLimits(limits) : limits.Load(limits.GetCurrentLimitID());
}

std::u16string PageCharts::SeriesTitle(int32_t series) const {
    const MetricPages& pages = *views_.pages;
    return pages.SeriesCaption(series) + u" " +
           pages.Definitions().GetMetricName(pages.MetricOfSeries(series), 1);
}

// ---- the selected column and the second pane

void PageCharts::SelectSeriesColumn(int32_t column) {
    MetricPages& pages = *views_.pages;
    const int32_t series = pages.SeriesOfColumn(pages.CurrentPage(), column);
    // Set before the calls below, because RefreshSeriesChart reads the current series from the
    // pages and takes no series itself.
    pages.SetCurrentSeries(series);
    const int32_t metric = series >= 1 ? pages.MetricOfSeries(series) : 0;
    pages.Page(pages.CurrentPage()).SelectedMetric = metric;
    pages.SetLastMetric(metric);
    views_.window->ShowSeriesStatistics(series);
    views_.window->ShowSeriesChart(series);
    // Reason 0 rebuilds the chart of a long series or clears the pane when there is nothing to
    // show. For a series within kMarkedSeriesLimit it leaves the pane as it is until a call with
    // another reason.
    RefreshSeriesChart(0);
}

void PageCharts::RefreshSeriesChart(int32_t reason) {
    const MetricPages& pages = *views_.pages;
    const int32_t series = pages.CurrentSeries();
    const CStats* values = pages.Series(series);
    if (!views_.site->DisplayCharts() || series < 1 || !pages.Page(pages.CurrentPage()).Loaded ||
        values == nullptr) {
        valueChart_.reset();
        views_.site->SetValueChart(nullptr);
        return;
    }
    // The length decides which reason counts. A short series has its current row marked, so it is
    // skipped for reason 0 and rebuilt for 1. A long one has no mark, so reason 1 would change
    // nothing and is skipped. Other reasons rebuild both.
    if (values->Count() <= kMarkedSeriesLimit) {
        if (reason == 0) return;
        valueChart_ = BuildValueChart(true, series);
    } else {
        if (reason == 1) return;
        BusyPointer busy(views_.window);
        valueChart_ = BuildValueChart(false, series);
    }
    // valueChart_ keeps the ownership and the site gets a plain pointer, so each replacement must
    // be followed by this call. The pointer is null when BuildValueChart found nothing to draw.
    views_.site->SetValueChart(valueChart_.get());
}

void PageCharts::ShowChartWindow(std::unique_ptr<PageChart> chart) {
    if (!chart) {
        TheHost().Prompts().MsgBox(u"No chart to display.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, std::u16string(General::kProgramTitle));
        return;
    }
    // Here ownership goes to the window, unlike the second pane's chart, so later refreshes of the
    // pane do not touch it.
    views_.site->ShowChartWindow(std::shared_ptr<PageChart>(std::move(chart)));
}

// ---- bar, histogram and comparison charts

std::unique_ptr<PageChart> PageCharts::BuildValueChart(bool highlight, int32_t series) {
    const MetricPages& pages = *views_.pages;
    const PageGrid& grid = *views_.grid;
    int32_t row = grid.GetCurRow(), column = grid.GetCurColumn();
    pages.MapGridCell(row, column);
    const PageState& state = pages.Page(pages.CurrentPage());
    const CStats* source = pages.Series(series);
    // Row 0, above the data, is let through; it marks no bar, as the colouring below starts at row
    // 1.
    if (!state.Loaded || series == 0 || source == nullptr || row < 0 || row > state.RowCount) return nullptr;

    auto values = std::make_shared<CStats>();
    values->Init(source->Count(), false);
    // Bar p shows the item in grid row p, so the bars follow the grid's sorting and the cursor's
    // row number can pick the bar to mark. The value starts from 0 on each pass, so nothing
    // carries over from the row before.
    for (int32_t p = 1; p <= state.RowCount; ++p) {
        double value = 0;
        source->ValueAtIndexDefined(GridRowToItem(p, column), value);
        values->AddValue(value);
    }
    values->CalcStats();

    std::vector<int32_t> colors;
    if (highlight) {
        // A cursor row beyond the values has no bar to mark, and the chart falls back to the
        // unmarked form with the general footer.
        if (row > values->Count()) {
            highlight = false;
        } else {
            // One colour more than there are values, because element 0 is padding: ten bars need
            // eleven entries, and row 3 recolours entry 3.
            colors.assign(static_cast<size_t>(values->Count()) + 1, kBarColor);
            if (row >= 1) colors[static_cast<size_t>(row)] = kCurrentBarColor;
        }
    }

    std::unique_ptr<PageChart> chart = views_.charts->NewChart();
    chart->SetChartType(0);
    chart->SetData(1, {nullptr, values});
    if (values->Count() > 5 && values->StdDev() > 0) {
        const double median = values->Median();
        // A median equal to the minimum or maximum would lie on the edge of the data, so no line
        // is drawn. With more than half of the values at 0 and none below, for instance, the
        // median is 0 and is left out.
        if (values->Min() < median && median < values->Max())
            chart->AddYLine(median, u"Median", kMedianColor);
        if (values->Count() >= 10) {
            const double lower = values->OutlierLowerTail(), upper = values->OutlierUpperTail();
            // A limit is drawn when it lies inside the range of the values, so that something
            // falls beyond it, and when it does not coincide with the median. Fewer than 10 values
            // get no outlier lines.
            if (lower > values->Min() && lower != median) chart->AddYLine(lower, u"Outliers", kOutlierColor);
            if (upper < values->Max() && upper != median) chart->AddYLine(upper, u"Outliers", kOutlierColor);
        }
    }
    chart->SetChartNumberFormat(pages.Info(series).DisplayFormat, 0);
    chart->SetSeriesColor(1, kBarColor);
    if (highlight) {
        chart->SetHighlightArrowDataPoint(row);
        chart->SetDataColors(colors);
    }
    chart->SetTitle(SeriesTitle(series));

    if (highlight) {
        // The first cell is the row header of the item; with two fixed columns the second is the
        // analysis date.
        const int32_t item = GridRowToItem(row, 1);
        std::u16string footer = u"Red = ";
        if (item >= 1 && static_cast<size_t>(item) < state.RowHeaders.size())
            footer += state.RowHeaders[static_cast<size_t>(item)];
        if (grid.FixedColumns() == 2) {
            double date = 0;
            if (const CStats* dates = pages.Series(pages.SeriesOfColumn(pages.CurrentPage(), 2)))
                dates->ValueAtIndexDefined(GridRowToItem(row, 2), date);
            footer += u" " + FormatNum::FormatDateByPattern(date);
        }
        chart->SetFooterText(footer);
    } else {
        chart->SetFooterText(ChartFooterText());
    }
    chart->Draw(false);
    return chart;
}

std::unique_ptr<PageChart> PageCharts::BuildHistogramChart(int32_t series) {
    const MetricPages& pages = *views_.pages;
    const CStats* source = pages.Series(series);
    if (series == 0 || source == nullptr) return nullptr;
    // The chart receives its own copy, so it does not depend on the page keeping this series. The
    // null stands for the second series, which is not used here.
    return views_.charts->HistogramChart(pages.Info(series).DisplayFormat, SeriesTitle(series),
                                         ChartFooterText(), std::make_shared<CStats>(*source), nullptr);
}

std::unique_ptr<PageChart> PageCharts::BuildCompareChart(const std::vector<int32_t>& series,
                                                         bool histograms) {
    const MetricPages& pages = *views_.pages;
    if (series.empty()) return nullptr;
    int32_t format = pages.Info(series.front()).DisplayFormat;
    PageChart::SeriesArray data{nullptr};
    std::vector<std::u16string> names;
    for (const int32_t s : series) {
        const CStats* source = pages.Series(s);
        // One missing series gives up the whole comparison instead of drawing the rest.
        if (source == nullptr) return nullptr;
        // Bars of different series must line up by grid row, so they are copied in grid order; a
        // distribution does not depend on order, and a plain copy is enough.
        data.push_back(histograms ? std::make_shared<CStats>(*source) : SeriesInGridOrder(s));
        names.push_back(pages.SeriesCaption(s));
        // Widens the format step by step: 9 followed by 1 gives 1, and a further 3 shares no
        // ancestor with it and gives 0.
        format = MetricsRoutines::CommonFormat(format, pages.Info(s).DisplayFormat);
    }
    std::unique_ptr<PageChart> chart = views_.charts->NewChart();
    chart->SetChartType(histograms ? 2 : 0);
    chart->SetData(static_cast<int16_t>(series.size()), data);
    // In a histogram the metric's values run along the X axis, so the common format moves from the
    // first argument to the second.
    if (histograms)
        chart->SetChartNumberFormat(3, format);
    else
        chart->SetChartNumberFormat(format, 0);
    chart->SetLegendData(OneBased(std::move(names)));
    chart->SetFooterText(ChartFooterText());
    chart->Draw(false);
    return chart;
}

std::u16string PageCharts::ChartFooterText() const {
    const MetricPages& pages = *views_.pages;
    std::u16string text = MetricDefinitions::GetMetricClassName(pages.PageMetricClass(), false) + u" metrics";
    switch (pages.CurrentPage()) {
        case 0:
            return text + u", all projects";
        case 1:
            return text + u", latest saves";
        case 2:
            // A style other than 0 is named in brackets before the analysis; the compared record
            // is added after it just while its control is visible.
            if (pages.DazavazInTimeStyle() == 0)
                text += u" " + views_.analysis->SelectedText();
            else
                text += u" (" + views_.inTimeStyle->SelectedText() + u") " + views_.analysis->SelectedText();
            if (views_.compareRecord->Visible()) text += u" " + views_.compareRecord->SelectedText();
            return text;
        default:
            return text + u" " + views_.analysis->SelectedText();
    }
}

std::shared_ptr<CStats> PageCharts::SeriesInGridOrder(int32_t series) const {
    const MetricPages& pages = *views_.pages;
    const PageState& state = pages.Page(pages.CurrentPage());
    // The first series of a page stands in column 2, so with FirstSeries 11 series 13 is in column
    // 4. The column matters because GridRowToItem needs it to find the item.
    const int32_t column = series - state.FirstSeries + 2;
    auto copy = std::make_shared<CStats>();
    copy->Init(state.RowCount, true);
    const CStats* source = pages.Series(series);
    for (int32_t p = 1; p <= state.RowCount; ++p) {
        double value = 0;
        // A missing series is not an error here: the result then holds a 0 for every row.
        if (source != nullptr) source->ValueAtIndexDefined(GridRowToItem(p, column), value);
        copy->AddValueIndex(value, p);
    }
    if (source != nullptr) {
        // Copying value by value leaves these properties behind, so they are carried over by hand
        // before the statistics are calculated.
        copy->SetDatatype(source->Datatype());
        copy->SetTheorMin(source->TheorMin());
        copy->SetTheorMax(source->TheorMax());
        copy->SetTheorMinValue(source->TheorMinValue());
        copy->SetTheorMaxValue(source->TheorMaxValue());
    }
    copy->CalcStats();
    return copy;
}

// ---- line and XY charts

std::unique_ptr<PageChart> PageCharts::BuildXYChart(int32_t xMetric, int32_t yMetric,
                                                    const std::u16string& title, bool timeAxis) {
    // The false makes this a single chart: the metric is not dropped when the databases lack it,
    // and an empty title is built from its caption and name.
    return BuildXY(xMetric, {yMetric}, false, title, timeAxis);
}

std::unique_ptr<PageChart> PageCharts::BuildXYChart(int32_t xMetric, const std::vector<int32_t>& yMetrics,
                                                    const std::u16string& title, bool timeAxis) {
    return BuildXY(xMetric, yMetrics, true, title, timeAxis);
}

std::unique_ptr<PageChart> PageCharts::BuildXY(int32_t xMetric, std::vector<int32_t> yMetrics, bool isList,
                                               std::u16string title, bool timeAxis) {
    const MetricPages& pages = *views_.pages;
    PageReader& reader = *views_.reader;
    const int32_t xFormat = MetricDefinitions::GetMetricFormat(xMetric);
    // A list keeps the metrics the open databases hold, so that a group still shows its
    // companions when one of them is missing.
    if (isList) std::erase_if(yMetrics, [&](int32_t m) { return !reader.MetricAvailable(m); });
    if (yMetrics.empty()) return nullptr;

    std::vector<CStats> ys;
    std::vector<std::u16string> names{pages.MetricCaption(xMetric)};
    for (const int32_t m : yMetrics) {
        ys.push_back(reader.GetValues(m));
        names.push_back(pages.MetricCaption(m));
    }
    // The last metric that is left sets the format of the Y axis, so the order within a group's
    // list matters.
    const int32_t yFormat = MetricDefinitions::GetMetricFormat(yMetrics.back());
    if (!isList && title.empty())
        title = pages.MetricCaption(yMetrics.front()) + u" " +
                pages.Definitions().GetMetricName(yMetrics.front(), 1);

    if (!reader.MetricAvailable(xMetric)) return nullptr;
    CStats x = reader.GetValues(xMetric);
    // Sorting makes time run from left to right. Without a time axis the values keep the order in
    // which they were read.
    if (timeAxis) x.Sort(CStats::kOrderAscending);
    const int32_t count = x.Count();

    PageChart::SeriesArray data{nullptr, std::make_shared<CStats>()};
    data[1]->Init(count, false);
    for (int32_t p = 1; p <= count; ++p) data[1]->AddValue(x.ValueAtIndex(p));
    for (size_t k = 0; k < ys.size(); ++k) {
        data.push_back(std::make_shared<CStats>());
        data.back()->Init(count, true);
    }
    for (int32_t p = 1; p <= count; ++p) {
        // Leads from the sorted position back to the item, so each Y value stays with its X. Dates
        // 30, 10, 20 sort to 10, 20, 30 with original positions 2, 3, 1, and the Y values are
        // fetched in that order.
        const int32_t item = x.GetOriginalIndex(p);
        for (size_t k = 0; k < ys.size(); ++k) {
            double value = 0;
            // An undefined Y leaves a gap at position p and does not shift the later points. The
            // offset is 2 because element 0 is padding and element 1 holds X.
            if (ys[k].ValueAtIndexDefined(item, value)) data[k + 2]->AddValueIndex(value, p);
        }
    }
    for (size_t k = 1; k < data.size(); ++k) data[k]->CalcStats();

    std::unique_ptr<PageChart> chart = views_.charts->NewChart();
    // Type 6 is used without a time axis, 4 with one, and 5 when page 2 also has an in-time style
    // other than 0.
    chart->SetChartType(timeAxis ? (pages.CurrentPage() == 2 && pages.DazavazInTimeStyle() != 0 ? 5 : 4) : 6);
    const size_t n = ys.size();
    // X counts as a series: three Y metrics give a count of 4 and five elements in data, the
    // padding included.
    chart->SetData(static_cast<int16_t>(n + 1), data);
    chart->SetChartNumberFormat(yFormat, xFormat);
    chart->SetLegendData(OneBased(names));
    chart->SetHasLegend(n > 1);
    if (!title.empty())
        chart->SetTitle(title);
    else if (n == 1)
        chart->SetTitle(names[1]);
    chart->SetFooterText(ChartFooterText());
    chart->Draw(false);
    return chart;
}

std::u16string PageCharts::RegressionFormulaText(double intercept, double slope,
                                                 const std::u16string& xName) {
    std::u16string slopeText = u"0";
    // The zero test keeps log10 away from 0. Slopes below 0.1 in size get up to eight decimals, as
    // 0.004 would vanish in two: intercept 1.5, slope 0.004 and name N give "1.50 + 0.004 * N".
    if (slope != 0)
        slopeText = VBBuiltins::Format(slope, std::log10(std::fabs(slope)) >= -1 ? u"0.00" : u"0.########");
    // A negative slope brings its own sign, so -0.25 becomes " -0.25" where 0.25 becomes " +
    // 0.25".
    slopeText = (slopeText.starts_with(u"-") ? u" " : u" + ") + slopeText;
    return VBBuiltins::Format(intercept, u"0.00") + slopeText + (xName.empty() ? u"*" : u" * " + xName);
}

// ---- time charts of page 2

const PageCharts::TimeChartGroup* PageCharts::TimeChartGroupOf(int32_t metric) {
    for (const GroupRow& row : GroupTable()) {
        // Metric 1102 falls in the range 1100 to 1104 and leads to all five counts. Metric 1002 is
        // charted in two groups but is a trigger of "Physical and logical lines" alone, so it
        // leads there.
        const bool hit = row.triggers.empty() ? row.from <= metric && metric <= row.to
                                              : std::find(row.triggers.begin(), row.triggers.end(), metric) !=
                                                    row.triggers.end();
        if (hit) return &row.group;
    }
    return nullptr;
}

std::unique_ptr<PageChart> PageCharts::TimeChartOfSeries(int32_t series) {
    if (series == 0) return nullptr;
    const int32_t metric = views_.pages->MetricOfSeries(series);
    // Selecting one metric of a group charts its companions too; a metric outside the table is
    // charted alone, with an empty title that BuildXY fills in.
    if (const TimeChartGroup* group = TimeChartGroupOf(metric))
        return BuildXYChart(kDate, group->Metrics, group->Title, true);
    return BuildXYChart(kDate, metric, u"", true);
}

// ---- limit charts

std::unique_ptr<PageChart> PageCharts::BuildLimitKiviatChart() {
    const MetricPages& pages = *views_.pages;
    MetricLimits limits(views_.limitStore ? *views_.limitStore : MtxSearchFolders::DefaultStore());
    if (!LoadLimits(limits)) {
        Refuse(u"No limits loaded, no chart available.");
        return nullptr;
    }
    const int32_t page = pages.CurrentPage();
    const PageState& state = pages.Page(page);
    std::vector<double> shares;
    std::vector<std::u16string> labels;
    // The test of FirstSeries skips the loop on a page that has no series, where the numbering
    // would not start at 1 or above.
    for (int32_t s = state.FirstSeries; state.FirstSeries >= 1 && s < state.FirstSeries + state.SeriesCount;
         ++s) {
        const int32_t m = pages.MetricOfSeries(s);
        if (!limits.RuleExists(m)) continue;
        // Below page 3 just the metrics of class 0 get an axis; from page 3 on a rule is enough. A
        // page that is not loaded contributes none.
        if (!(MetricDefinitions::GetMetricClass(m) == 0 || page >= 3) || !state.Loaded) continue;
        const CStats* values = pages.Series(s);
        const int32_t n = values != nullptr ? values->Count() : 0;
        // With 20 values and 3 outside, the share is 17 / 20 = 0.85. A column without values
        // counts as fully within limits, which also keeps a null series from being dereferenced.
        const double share =
            n < 1 ? 1.0
                  : static_cast<double>(n - limits.CalcOutsideLimits(*values, m)) / static_cast<double>(n);
        shares.push_back(share);
        labels.push_back(pages.SeriesCaption(s));
    }
    // Checked before the padding below, which would otherwise turn an empty result into a chart of
    // three dashes.
    if (shares.empty()) {
        Refuse(u"No limits in effect, no chart available.");
        return nullptr;
    }
    // A kiviat needs three axes.
    while (shares.size() < 3) {
        // The filler axes sit at 1, the same as fully within limits: a single share of 0.85
        // becomes 0.85, 1, 1.
        shares.push_back(1);
        labels.push_back(u"-");
    }
    auto series = std::make_shared<CStats>();
    series->Init(static_cast<int32_t>(shares.size()), false);
    for (const double share : shares) series->AddValue(share);
    series->CalcStatsQuick();

    std::unique_ptr<PageChart> chart = views_.charts->NewChart();
    chart->SetChartType(8);
    chart->SetDataKiviat(1, {nullptr, series}, OneBased(std::move(labels)), true);
    chart->SetSeriesColor(1, kKiviatColor);
    chart->SetTitle(u"Metrics within limits: " + views_.site->MetricLimitText());
    chart->SetFooterText(ChartFooterText());
    chart->Draw(false);
    return chart;
}

std::unique_ptr<PageChart> PageCharts::BuildLimitPieChart(int32_t series) {
    const MetricPages& pages = *views_.pages;
    if (series < 1) {
        Refuse(u"No data selected.");
        return nullptr;
    }
    // Tested before the limits are loaded, since limits apply to values and not to their changes.
    // The focus moves to the control that has to be altered before the message appears.
    if (pages.CurrentPage() == 2 && pages.DazavazInTimeStyle() != 0) {
        views_.site->FocusInTimeStyle();
        Refuse(u"You are viewing metric changes in time. Limits do not apply.");
        return nullptr;
    }
    MetricLimits limits(views_.limitStore ? *views_.limitStore : MtxSearchFolders::DefaultStore());
    if (!LoadLimits(limits)) return nullptr;
    const int32_t metric = pages.MetricOfSeries(series);
    if (!limits.RuleExists(metric)) {
        Refuse(u"No limit for selected metric.");
        return nullptr;
    }
    const CStats* source = pages.Series(series);
    if (source == nullptr) return nullptr;
    const int32_t n = source->Count();
    const int32_t outside = limits.CalcOutsideLimits(*source, metric);
    auto values = std::make_shared<CStats>();
    values->Init(2, false);
    // The two slices add up to all values: 40 values with 6 outside give 34 and 6, and the second
    // label reads "Out of limits (15%)".
    values->AddValue(n - outside);
    values->AddValue(outside);
    values->CalcStatsQuick();
    // A column without values has none outside, not a division by zero.
    const double share = n > 0 ? static_cast<double>(outside) / n : 0.0;
    const std::vector<std::u16string> labels{{},
                                             pages.Definitions().GetMetricName(metric, 0) + u" within limits",
                                             u"Out of limits (" + VBBuiltins::Format(share, u"0%") + u")"};

    std::unique_ptr<PageChart> chart = views_.charts->NewChart();
    chart->SetChartType(9);
    chart->SetData(1, {nullptr, values});
    chart->SetDataColors({0, kWithinLimitsColor, kOutOfLimitsColor});
    chart->SetFooterText(ChartFooterText());
    chart->SetTitle(SeriesTitle(pages.CurrentSeries()));
    chart->SetDataLabels(labels);
    chart->SetHasLegend(true);
    chart->Draw(false);
    return chart;
}

// ---- single charts of the page

std::unique_ptr<PageChart> PageCharts::GetCorrelationChart(int32_t xMetric, int32_t yMetric) {
    // A metric against itself would just give a straight line, so there is no chart.
    if (xMetric == yMetric) return nullptr;
    const MetricDefinitions& definitions = views_.pages->Definitions();
    return BuildXYChart(
        xMetric, yMetric,
        u"Y=" + definitions.GetMetricName(yMetric, 0) + u", X=" + definitions.GetMetricName(xMetric, 0),
        false);
}

std::unique_ptr<PageChart> PageCharts::BuildDistributionChart(int32_t series) {
    const MetricPages& pages = *views_.pages;
    const int32_t metric = pages.MetricOfSeries(series);
    if (metric == 0) return nullptr;
    const int32_t format = pages.PageDisplayFormat(metric, 0);
    const std::u16string caption = pages.MetricCaption(metric);
    std::unique_ptr<PageChart> chart = views_.charts->NewChart();
    chart->SetChartType(7);
    // An empty statistics object fills the X place, so the values are series 2 and the count is 2.
    // The legend has two blank entries in front of the caption for the same reason.
    chart->SetData(2, {nullptr, std::make_shared<CStats>(), SeriesInGridOrder(series)});
    chart->SetLegendData({{}, {}, caption});
    chart->SetChartNumberFormat(format, 0);
    chart->SetTitle(caption + u" " + pages.Definitions().GetMetricName(metric, 1));
    chart->SetFooterText(ChartFooterText());
    chart->Draw(false);
    return chart;
}

std::unique_ptr<PageChart> PageCharts::GetSeriesChart(int32_t series) {
    // Page 2 follows metrics over time, so a series gets a time chart there and a histogram on the
    // other pages.
    return views_.pages->CurrentPage() == 2 ? TimeChartOfSeries(series) : BuildHistogramChart(series);
}

void PageCharts::ShowKiviatChart() {
    // A null chart is dropped here because the builder has already told the user why;
    // ShowChartWindow would add a second message.
    if (std::unique_ptr<PageChart> chart = BuildLimitKiviatChart()) ShowChartWindow(std::move(chart));
}

}  // namespace codrovan
