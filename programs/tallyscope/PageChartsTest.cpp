// The charts of Tallyscope's current page over databases written by the analyzer's own writer: the
// value chart of the selected column and when it is redrawn, its median and outlier lines, the
// comparison, histogram, time and XY charts with the metric groups of page 2, the limit charts,
// the footer and the regression formula; then the real chart engine draws every kind and the
// picture window opens offscreen. Last the correlation analysis of a page, its single charts and the
// line search.
#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/MetricPages.h"
#include "tallyscope/MetricsRoutines.h"
#include "tallyscope/PageAnalysis.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/charts/ui/MetaForm.h"
#include "tallyscope/ui/PageChartScreens.h"
#include "testsupport/QtTestApp.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/drawing/DrawingSurface.h"
#include "vbruntime/FormatNum.h"

namespace codrovan {
namespace {

using testing::MtxClass;
using testing::Serial;

// A grid without a screen: plain fields hold its state, and captions, widths and alignments are
// dropped. Tests also write row and sort straight into the fields, which moves the cursor or sets
// a sort without telling the charts.
class RecordingGrid final : public PageGrid {
  public:
    int32_t Rows() const override { return rows; }
    void SetRows(int32_t value) override { rows = value; }
    int32_t Columns() const override { return columns; }
    void SetColumns(int32_t value) override { columns = value; }
    int32_t FixedColumns() const override { return fixed; }
    void SetFixedColumns(int32_t value) override { fixed = value; }
    void SetColumnCaption(int32_t, const std::u16string&) override {}
    void SetColumnWidth(int32_t, int32_t) override {}
    void SetColumnAlignment(int32_t, int32_t) override {}
    int32_t SortColumn() const override { return sort; }
    void SetSortColumn(int32_t value) override { sort = value; }
    int32_t GetCurRow() const override { return row; }
    int32_t GetCurColumn() const override { return column; }
    // The grid tells its owner when the cursor enters another data column, then that the cell
    // changed.
    void PlaceCursor(int32_t r, int32_t c) override {
        // Both flags compare the new position with the old one, so they must be worked out before
        // row and column are overwritten. With fixed = 1, a move from (1,1) to (1,3) is both
        // entered and moved; from (1,3) to (4,3) it is moved only; placing the cursor where it
        // already stands is neither and fires nothing.
        const bool entered = c != column && c > fixed,
                   moved = (r != row || c != column) && r >= 1 && c > fixed;
        // The position is stored before the callbacks run, because the charts ask the grid for the
        // current row while they handle them.
        row = r, column = c;
        if (entered && onColumn) onColumn(c);
        if (moved && onCell) onCell();
    }
    // Both callbacks stay empty until PageChartsTest::Open joins the grid to the window, hence the
    // checks in PlaceCursor.
    std::function<void(int32_t)> onColumn;
    std::function<void()> onCell;
    void DisableRefresh() override {}
    void EnableRefresh() override {}
    void Refresh() override {}
    int32_t Width() const override { return 3000; }

    int32_t rows = 0, columns = 0, fixed = 0, sort = 0, row = 1, column = 1;
};

// A chart that keeps everything handed to it; lists without their unused element 0.
struct RecordedChart {
    // The kinds as the tests below expect them: 0 for value and comparison bars, 2 for histograms,
    // 4 for values and 5 for changes over time, 6 for XY, 7 for the distribution, 8 for the kiviat
    // and 9 for the limit pie.
    int32_t type = 0;
    std::vector<std::vector<double>> series;  // each in its present order
    std::vector<int32_t> colors;
    // Keyed by the series number, which counts from 1, unlike the vectors here, which start at 0
    // once the unused element is gone.
    std::map<int32_t, int32_t> seriesColors;
    std::vector<YLine> lines;
    std::vector<std::u16string> labels, legend;
    bool percentage = false;
    // -1 tells a format that was not set from format 0, which a comparison chart really passes for
    // its x axis.
    int32_t yFormat = -1, xFormat = -1;
    std::u16string title, footer;
    bool hasLegend = false;
    // The highlighted point counts from 1; 0 means that no point is marked, as in charts with too
    // many values for a mark.
    int32_t arrow = 0;
    int draws = 0;
};

// Stands in for the drawn chart and notes each call in r. It counts its draws twice: in its own
// record and, through a reference, in the counter of the maker that created it, so that maker must
// still exist whenever Draw is called.
class RecordingChart final : public PageChart {
  public:
    explicit RecordingChart(int& draws) : draws_(draws) {}
    void SetChartType(int32_t type) override { r.type = type; }
    void SetData(int16_t count, const SeriesArray& series) override { Keep(count, series); }
    void SetDataKiviat(int16_t count, const SeriesArray& series, const std::vector<std::u16string>& labels,
                       bool isPercentage) override {
        Keep(count, series);
        // Names, colours and labels arrive with an unused element 0, so the copy starts one
        // further on. The vector must hold at least that element, since begin() + 1 is not valid
        // on an empty one.
        r.labels.assign(labels.begin() + 1, labels.end());
        r.percentage = isPercentage;
    }
    void SetDataColors(const std::vector<int32_t>& colors) override {
        r.colors.assign(colors.begin() + 1, colors.end());
    }
    void SetDataLabels(const std::vector<std::u16string>& labels) override {
        r.labels.assign(labels.begin() + 1, labels.end());
    }
    // Handing over names switches the legend on, and a later SetHasLegend(false) switches it off
    // again while the names stay recorded. A time chart of a single metric ends in just that
    // state: two names, no legend.
    void SetLegendData(const std::vector<std::u16string>& names) override {
        r.legend.assign(names.begin() + 1, names.end());
        r.hasLegend = true;
    }
    void SetSeriesColor(int16_t series, int32_t color) override { r.seriesColors[series] = color; }
    void AddYLine(double value, const std::u16string& caption, int32_t color) override {
        r.lines.push_back({value, caption, color});
    }
    void SetChartNumberFormat(int32_t y, int32_t x) override { r.yFormat = y, r.xFormat = x; }
    void SetTitle(const std::u16string& title) override { r.title = title; }
    void SetFooterText(const std::u16string& footer) override { r.footer = footer; }
    void SetHasLegend(bool hasLegend) override { r.hasLegend = hasLegend; }
    void SetHighlightArrowDataPoint(int32_t point) override { r.arrow = point; }
    void Draw(bool) override {
        ++r.draws;
        ++draws_;
    }
    // There is no picture behind a recorded chart; the test that needs one uses QuilPageChartMaker
    // instead.
    DrawingSurface* GetMetafile() const override { return nullptr; }

    RecordedChart r;

  private:
    // Copies the numbers out in the order the series have at this moment, so a series that is
    // sorted again or emptied later leaves the record as it was. Elements 1 to count must not be
    // null. A series with Count() 0 becomes an empty vector and keeps its place, which the
    // distribution chart's first series relies on.
    void Keep(int16_t count, const SeriesArray& series) {
        r.series.clear();
        for (int16_t k = 1; k <= count; ++k) {
            std::vector<double> values;
            for (int32_t i = 1; i <= series[static_cast<size_t>(k)]->Count(); ++i)
                values.push_back(series[static_cast<size_t>(k)]->ValueAtIndex(i));
            r.series.push_back(values);
        }
    }
    int& draws_;
};

// Hands out recording charts that share one draw counter, so a test can tell how often the page
// drew anything, whichever chart object was used.
class RecordingMaker final : public PageChartMaker {
  public:
    std::unique_ptr<PageChart> NewChart() override { return std::make_unique<RecordingChart>(draws); }
    std::unique_ptr<PageChart> HistogramChart(int32_t format, const std::u16string& title,
                                              const std::u16string& footer, std::shared_ptr<CStats> series,
                                              std::shared_ptr<CStats> second) override {
        // Histograms are made in one call, so title, formats and the draw itself are set here in
        // place of PageCharts. That draw raises the shared counter too.
        auto chart = std::make_unique<RecordingChart>(draws);
        chart->SetChartType(2);
        // The third slot is null when there is no second series; the count of 1 keeps Keep from
        // reaching it.
        chart->SetData(second ? 2 : 1, {nullptr, series, second});
        chart->SetChartNumberFormat(3, format);
        chart->SetTitle(title);
        chart->SetFooterText(footer);
        chart->Draw(false);
        return chart;
    }
    int draws = 0;
};

// The cast is unchecked: the chart must be non-null and made by RecordingMaker. The result refers
// into the chart and is valid only as long as that chart lives, so with a temporary chart it may
// be used only within the same expression.
const RecordedChart& Recorded(const PageChart* chart) {
    return static_cast<const RecordingChart*>(chart)->r;
}

class RecordingSite final : public PageChartSite {
  public:
    bool DisplayCharts() const override { return displayCharts; }
    std::u16string MetricLimitText() const override { return u"Mine"; }
    void FocusInTimeStyle() override { ++focused; }
    // The pane is a plain pointer that the site does not own. A null clears the pane, as when the
    // display of charts is switched off.
    void SetValueChart(const PageChart* chart) override {
        pane = chart;
        ++paneSets;
    }
    // Shown charts are kept alive here by shared ownership, so a test can still read them after
    // the call that showed them.
    void ShowChartWindow(std::shared_ptr<PageChart> chart) override { shown.push_back(chart); }

    // A test flips this and then calls RefreshSeriesChart itself, since the charts learn of the
    // change only when they ask.
    bool displayCharts = true;
    int focused = 0, paneSets = 0;
    const PageChart* pane = nullptr;
    std::vector<std::shared_ptr<PageChart>> shown;
    // The real windows, for the engine test.
    QWidget* owner = nullptr;
};

// The window: its handlers hand the grid's events to the charts, as the main window does.
class ForwardingWindow final : public PageWindow {
  public:
    void Layout() override {}
    void Repaint() override {}
    // Logged in order, so a test can check that the hourglass is switched on and also taken back.
    void Hourglass(bool on) override { calls.push_back(on ? "Hourglass" : "Default"); }
    void SetDatabaseDetails(const std::u16string&) override {}
    // A fixed 6 units a character keeps the layout the same whatever fonts the machine has.
    double TextWidth(const std::u16string& text) override { return 6.0 * static_cast<double>(text.size()); }
    void ShowSeriesChart(int32_t) override {}
    void ShowSeriesStatistics(int32_t) override {}
    void ClearValueChart() override {}
    // Until Open has set charts there is nobody to pass the event to, and it is dropped.
    void RefreshSeriesChart(int32_t reason) override {
        if (charts) charts->RefreshSeriesChart(reason);
    }
    void ClearSumLabel() override {}
    void GridRowEntered(int32_t) override {}
    void GridColumnEntered(int32_t column) override {
        if (charts) charts->SelectSeriesColumn(column);
    }
    // Not owned. Open points it at the fixture's charts; the engine test redirects it to its own
    // PageCharts, so that grid events reach those.
    PageCharts* charts = nullptr;
    std::vector<std::string> calls;
};

// Metric ids. In these tests the thousands digit is one more than the level given to Save: 1xxx
// goes with level 0 (project), 2xxx with 1 (files), 3xxx with 2 (classes), 4xxx with 3
// (procedures) and 5001 with 4 (variables). The same measure has a different id at each level:
// LLOC is 1009 for a project and 4012 for a procedure.
constexpr int32_t kDate = 1000, kLines = 1002, kLloc = 1009, kLlocQ = 1010, kLlow = 1011;
constexpr int32_t kFileLines = 2001, kFileLloc = 2012, kClassLines = 3101, kClassLlines = 3111;
constexpr int32_t kProcLines = 4001, kProcLloc = 4012, kProcCc = 4030;

// Calls value with 1 to n rather than 0 to n-1, to match the item numbers of the pages: the value
// for i belongs to item i.
std::vector<double> Count(int32_t n, const std::function<double(int32_t)>& value) {
    std::vector<double> values;
    for (int32_t i = 1; i <= n; ++i) values.push_back(value(i));
    return values;
}

// Four digits with leading zeros make the order by name equal to the order by number: p0002 comes
// before p0010, while p10 would come before p2. The tests depend on it, because the writer sorts
// the items by name.
std::vector<std::u16string> Names(const std::u16string& stem, int32_t n) {
    std::vector<std::u16string> names;
    for (int32_t i = 1; i <= n; ++i) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%04d", i);
        names.push_back(stem + FromUtf8(digits));
    }
    return names;
}

class PageChartsTest : public ::testing::Test {
  protected:
    // The date pattern is set through a static call and so outlives a test; TearDown gives it
    // back, or later tests in the same process would inherit it.
    void SetUp() override { FormatNum::SetShortDatePattern(u"dd.MM.yyyy"); }
    void TearDown() override { FormatNum::SetShortDatePattern(std::nullopt); }

    // Writes one database through the analyzer's writer. Each entry of classes gives a level, its
    // item names and, per metric, one value for each item. The ASSERTs end only this function when
    // they fail, not the calling test, which then goes on with a missing or partial database.
    void Save(const std::string& name, const std::u16string& project, double code,
              const std::vector<MtxClass>& classes) {
        MetricSave::Services services;
        services.settings = &writerSettings_;
        // The clock stands one day after the date passed as code, so a page that took the time of
        // saving for the date of analysis would show 2 May where the tests expect 1 May.
        services.now = [code] { return code + 1; };
        services.generator = u"Codrovan v10.3.02";
        services.programTitle = u"Codrovan";
        dir_.MakeDir("db");
        MetricSave writer(services);
        ASSERT_TRUE(writer.SaveDatabase(dir_.U16("db/" + name), u"T", project, code));
        testing::WriteClasses(writer, classes);
        // The file must be closed before a page reads it.
        ASSERT_TRUE(writer.Close());
        // The setting names the folder and not the file, so several calls of Save simply add
        // databases to the same place and write the same value again.
        settings_.Write(u"Databases", u"Path1", dir_.U16("db"));
    }
    // Three analyses of one project, ten days apart, with the groups' companions at project level.
    void SaveTimeline() {
        // k runs 1, 2, 3 for 1, 11 and 21 May. LINES becomes 100, 200, 300, LLOC 50, 100, 150 and
        // LLOC' 10, 20, 30, while LLOW stays at 5. LINES is thus exactly twice LLOC in each
        // analysis, which the XY chart test uses.
        for (int i = 0; i < 3; ++i) {
            const double k = 1 + i;
            Save("p" + std::to_string(i) + ".mtx", u"P.vbp", Serial(2024, 5, 1 + 10 * i),
                 {{0,
                   {u"P"},
                   {{kLines, {100 * k}},
                    {1008, {90 * k}},
                    {kLloc, {50 * k}},
                    {kLlocQ, {10 * k}},
                    {kLlow, {5}},
                    {1205, {2}},
                    {1206, {6 + k}},
                    {1490, {0.1}},
                    {1491, {0.2}},
                    {1500, {0.3}},
                    {1501, {0.4}},
                    {1504, {0.5 * k}},
                    {1505, {0.6}}}},
                  {3, {u"Main", u"Load"}, {{kProcLloc, {4, 8 * k}}}}});
        }
    }
    // Builds reader, pages and charts over what has been saved, then connects the grid to the
    // window and the window to the charts. Databases are saved first, and maker_ and loadLimits_
    // must be set before the call, because they are taken over here; a later change takes effect
    // only with another Open.
    PageCharts& Open() {
        MetricRead::Services services;
        services.settings = &settings_;
        // Both folders lie inside the scratch directory, so no settings or databases from the
        // place the test is started in come into play.
        services.currentFolder = dir_.U16("cwd");
        services.programFolder = dir_.U16("program");
        // The order follows the references: the page reader is built on *read_, the pages on the
        // reader, and the charts on the pages.
        read_ = std::make_unique<MetricRead>(services);
        reader_ = std::make_unique<MetricReadPages>(*read_);
        // The position in the list is the number of the style: 0 is the metric value, 1 the
        // change, 2 the relative change. These are the numbers the tests pass to
        // SetDazavazInTimeStyle.
        for (const char16_t* style : {u"Metric value", u"Change (+/-)", u"Relative change (%)",
                                      u"Change/day (\u00B1/d)", u"Change/month (\u00B1/m)"})
            inTimeStyle_.AddItem(style);
        for (const char16_t* c : {u"Entire analysis", u"File:", u"Class:", u"Procedure:", u"Variable:"})
            compareClass_.AddItem(c);
        inTimeStyle_.Select(0);
        compareClass_.Select(0);
        MetricPages::Views views;
        views.reader = reader_.get();
        views.grid = &grid_;
        views.window = &window_;
        views.analysis = &analysis_;
        views.inTimeStyle = &inTimeStyle_;
        views.compareClass = &compareClass_;
        views.compareRecord = &compareRecord_;
        // The filter that is returned accepts all items, so nothing is left out of a page by
        // selection.
        views.selection = [] { return std::function<bool(int32_t)>([](int32_t) { return true; }); };
        pages_ = std::make_unique<MetricPages>(views);
        PageCharts::Views chartViews;
        chartViews.pages = pages_.get();
        chartViews.reader = reader_.get();
        chartViews.grid = &grid_;
        chartViews.window = &window_;
        chartViews.site = &site_;
        // Without a maker of its own a test gets the recording one.
        chartViews.charts = maker_ ? maker_ : &recording_;
        chartViews.analysis = &analysis_;
        chartViews.inTimeStyle = &inTimeStyle_;
        chartViews.compareRecord = &compareRecord_;
        chartViews.limitStore = &settings_;
        // An empty function leaves the charts to read the limits from limitStore; a test sets one
        // to make loading fail.
        chartViews.loadLimits = loadLimits_;
        charts_ = std::make_unique<PageCharts>(chartViews);
        // Must come before the first cursor move, since the window drops events while charts is
        // null. The callbacks look up window_ when they run, so they follow a later change of
        // window_.charts.
        window_.charts = charts_.get();
        grid_.onColumn = [this](int32_t c) { window_.GridColumnEntered(c); };
        grid_.onCell = [this] { window_.RefreshSeriesChart(1); };
        return *charts_;
    }
    // The grid column is one more than the metric's place on the page. SortByColumn takes the same
    // number, negated for descending order, so ColumnOf(x) and -ColumnOf(x) are the two ways to
    // sort by x.
    int32_t ColumnOf(int32_t metric) const { return pages_->PagePositionOfMetric(metric) + 1; }
    // The number of the metric's series on the current page, counted from 1. The chart builders
    // treat 0 as no series, so tests that need a series check for more than 0.
    int32_t SeriesOf(int32_t metric) const { return pages_->SeriesOfMetric(metric); }
    // The cursor moves within the column, as the grid reports it.
    void MoveTo(int32_t row) { grid_.PlaceCursor(row, grid_.column); }
    // Stores one set of limits as number 1 and puts it into effect. Each rule is a metric with a
    // limit type and the limit as text; {kProcLloc, {0, u"10"}} makes LLOC values above 10 count
    // as outside. Rules are numbered from 1. Storing fewer rules later leaves the old sections
    // behind, but the Rules count no longer covers them.
    void StoreLimits(const std::vector<std::pair<int32_t, std::pair<int32_t, std::u16string>>>& rules) {
        settings_.Write(u"Limits\\1", u"Name", u"Mine");
        settings_.Write(u"Limits\\1", u"Version", u"1.0");
        settings_.Write(u"Limits\\1", u"Rules", FromUtf8(std::to_string(rules.size())));
        for (size_t n = 0; n < rules.size(); ++n) {
            const std::u16string section = u"Limits\\1\\Rule" + FromUtf8(std::to_string(n + 1));
            settings_.Write(section, u"Metric", FromUtf8(std::to_string(rules[n].first)));
            settings_.Write(section, u"LimitType", FromUtf8(std::to_string(rules[n].second.first)));
            settings_.Write(section, u"Limit", rules[n].second.second);
        }
        settings_.Write(u"Limits", u"CurrentLimit", u"1");
    }

    // The order of the members matters. The settings need the directory's path to be built, and as
    // members are destroyed in reverse order, the charts go before the pages, the pages before the
    // reader and the reader before read_, each user before what it refers to.
    codrovan::testing::ScratchDir dir_;
    // The writer and the viewer have separate settings files, so neither sees what the other
    // stores.
    SettingsStore writerSettings_{dir_.Native("config/writer/settings.ini")};
    SettingsStore settings_{dir_.Native("config/tallyscope/settings.ini")};
    ScriptedPrompts prompts_;
    std::unique_ptr<MetricRead> read_;
    std::unique_ptr<MetricReadPages> reader_;
    RecordingGrid grid_;
    ForwardingWindow window_;
    RecordingSite site_;
    RecordingMaker recording_;
    // Not owned; null selects recording_.
    PageChartMaker* maker_ = nullptr;
    std::function<bool(MetricLimits&)> loadLimits_;
    PageListModel analysis_, inTimeStyle_, compareClass_, compareRecord_;
    std::unique_ptr<MetricPages> pages_;
    std::unique_ptr<PageCharts> charts_;
};

// An empty result for a chart without series lets a comparison fail with a message instead of
// reading past the end.
std::vector<double> Bars(const RecordedChart& chart) {
    return chart.series.empty() ? std::vector<double>{} : chart.series[0];
}

// The two sides of the limit in one database: a page of 500 procedures is redrawn as the cursor
// moves, a page of 501 files is not.
TEST_F(PageChartsTest, ValueChartRedrawnPerCursorMoveUpTo500Values) {
    // 501 files and 500 procedures; procedure values 1..500 in item order.
    Save("big.mtx", u"Big.vbp", Serial(2024, 5, 1),
         {{0, {u"Big"}, {{kLines, {1}}}},
          {1, Names(u"f", 501), {{kFileLines, Count(501, [](int32_t i) { return i % 17; })}}},
          {3,
           Names(u"p", 500),
           {{kProcLines, Count(500, [](int32_t i) { return i; })},
            {kProcLloc, Count(500, [](int32_t i) { return (i * 7) % 11; })}}}});
    PageCharts& charts = Open();
    MetricPages& pages = *pages_;

    pages.SelectPage(5);
    const PageState& state = pages.Page(5);
    ASSERT_EQ(state.RowCount, 500);
    ASSERT_EQ(pages.CurrentSeries(), SeriesOf(kProcLines));
    ASSERT_NE(site_.pane, nullptr);
    EXPECT_EQ(site_.pane, charts.ValueChart());
    // Taken after the page was opened, because opening it has already drawn the chart.
    const int before = recording_.draws;
    // Row 500 is the last one, so the mark is also checked at the end of the data. Each move stays
    // in the column and therefore causes a cell event but no column event.
    for (const int32_t row : {3, 4, 500}) {
        MoveTo(row);
        // The pane is read again on each pass, as a redraw can hand the site a different chart
        // object.
        const RecordedChart& chart = Recorded(site_.pane);
        EXPECT_EQ(chart.type, 0);
        ASSERT_EQ(chart.colors.size(), 500u);
        for (int32_t p = 1; p <= 500; ++p)
            ASSERT_EQ(chart.colors[static_cast<size_t>(p - 1)],
                      p == row ? PageChartRgb(255, 0, 0) : PageChartRgb(124, 154, 56));
        EXPECT_EQ(chart.arrow, row);
        EXPECT_EQ(chart.seriesColors.at(1), PageChartRgb(124, 154, 56));
        // Sorted by the names, which the writer keeps in order.
        EXPECT_EQ(Bars(chart)[static_cast<size_t>(row - 1)], row);
        char name[16];
        std::snprintf(name, sizeof name, "p%04d", row);
        EXPECT_EQ(chart.footer, u"Red = " + FromUtf8(name));
        EXPECT_EQ(state.RowHeaders[static_cast<size_t>(row)], FromUtf8(name));
        EXPECT_EQ(chart.title, u"LINES " + pages.Definitions().GetMetricName(kProcLines, 1));
    }
    // An exact count: a second draw for the same move, for instance from a column event as well,
    // would fail here.
    EXPECT_EQ(recording_.draws, before + 3) << "one draw per cursor move";

    // Sorting by another column reorders the bars by it; by the charted column, its own order.
    pages.SortByColumn(ColumnOf(kProcLloc));
    const CStats& lloc = *pages.Series(SeriesOf(kProcLloc));
    std::vector<double> expected;
    for (int32_t p = 1; p <= 500; ++p) expected.push_back(lloc.GetOriginalIndex(p));
    EXPECT_EQ(Bars(Recorded(site_.pane)), expected);
    // Sorted descending by the charted column itself, the bars must fall from 500, so the check
    // reads them backwards.
    pages.SortByColumn(-ColumnOf(kProcLines));
    const std::vector<double> own = Bars(Recorded(site_.pane));
    EXPECT_TRUE(std::is_sorted(own.rbegin(), own.rend()));
    EXPECT_EQ(own.front(), 500);

    // The option off clears the pane; on, it is drawn again.
    site_.displayCharts = false;
    charts.RefreshSeriesChart(3);
    EXPECT_EQ(site_.pane, nullptr);
    EXPECT_EQ(charts.ValueChart(), nullptr);
    site_.displayCharts = true;
    charts.RefreshSeriesChart(3);
    EXPECT_NE(site_.pane, nullptr);

    // 501 values: drawn once when the column is entered, without the mark, under the hourglass.
    pages.SelectPage(3);
    ASSERT_EQ(pages.Page(3).RowCount, 501);
    // The draw of entering the page is already in this count; what follows must add to it only by
    // a sort or a choice of column.
    const int drawn = recording_.draws;
    const RecordedChart& big = Recorded(site_.pane);
    EXPECT_TRUE(big.colors.empty());
    EXPECT_EQ(big.arrow, 0);
    EXPECT_EQ(big.footer, charts.ChartFooterText());
    EXPECT_EQ(big.footer, u"File metrics " + analysis_.SelectedText());
    // These moves do reach RefreshSeriesChart, with the same reason as on the smaller page, yet
    // none of them may draw.
    for (const int32_t row : {2, 3, 400}) MoveTo(row);
    EXPECT_EQ(recording_.draws, drawn);
    window_.calls.clear();
    // Column 1 holds the names, so this sorts by name, descending. The charted column stays the
    // same, but its bars change order and need one draw.
    pages.SortByColumn(-1);
    EXPECT_EQ(recording_.draws, drawn + 1);
    EXPECT_EQ(std::count(window_.calls.begin(), window_.calls.end(), "Hourglass"),
              2);  // the sort's and the draw's
    // Choosing the column again draws again, even though it is the column already shown.
    charts.SelectSeriesColumn(ColumnOf(kFileLines));
    EXPECT_EQ(recording_.draws, drawn + 2);

    // A row beyond the page, or a series 0, gives no chart.
    grid_.row = 502;
    EXPECT_EQ(charts.BuildValueChart(true, SeriesOf(kFileLines)), nullptr);
    // Back on a valid row, so that the series number 0 is the sole reason for the refusal.
    grid_.row = 1;
    EXPECT_EQ(charts.BuildValueChart(true, 0), nullptr);
}

// Each case is one column of values. Five files get no lines although 50 stands far out; seven
// distinct values get a median. In {1, 1, 1, 1, 2, 3, 4} the middle value, the fourth, is 1 and
// equals the minimum: no line. Twelve equal values get none either. 1 to 11 with 100 has its
// median at 6.5 and gets both lines, while 1, ten fives and 9 gets the median of 5 alone.
TEST_F(PageChartsTest, MedianAndOutlierLines) {
    // 5 files, 7 classes, 12 procedures; each column one case.
    Save("lines.mtx", u"L.vbp", Serial(2024, 5, 1),
         {{0, {u"L"}, {{kLines, {1}}}},
          {1, Names(u"f", 5), {{kFileLines, {1, 2, 3, 4, 50}}}},
          {2, Names(u"c", 7), {{kClassLines, {1, 2, 3, 4, 5, 6, 7}}, {kClassLlines, {1, 1, 1, 1, 2, 3, 4}}}},
          {3,
           Names(u"p", 12),
           {{kProcLines, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
            {kProcLloc, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 100}},
            {kProcCc, {1, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 9}}}}});
    PageCharts& charts = Open();
    struct Case {
        int32_t page, metric;
        std::vector<std::u16string> lines;
    };
    const int32_t median = PageChartRgb(0, 85, 229), red = PageChartRgb(255, 0, 0);
    for (const Case& c : std::vector<Case>{{3, kFileLines, {}},
                                           {4, kClassLines, {u"Median"}},
                                           {4, kClassLlines, {}},
                                           {5, kProcLines, {}},
                                           {5, kProcLloc, {u"Median", u"Outliers"}},
                                           {5, kProcCc, {u"Median"}}}) {
        pages_->SelectPage(c.page);
        const int32_t series = SeriesOf(c.metric);
        ASSERT_GT(series, 0) << c.metric;
        // The first argument asks for the mark of the cursor's row; false leaves it out, so the
        // position of the cursor plays no part here.
        const std::unique_ptr<PageChart> chart = charts.BuildValueChart(false, series);
        ASSERT_NE(chart, nullptr);
        std::vector<std::u16string> captions;
        for (const YLine& line : Recorded(chart.get()).lines) {
            captions.push_back(line.Caption);
            // The captions are collected in drawing order and compared as a whole, so a missing,
            // extra or swapped line fails; a line that is not the median must be red.
            EXPECT_EQ(line.Color, line.Caption == u"Median" ? median : red);
        }
        EXPECT_EQ(captions, c.lines) << c.metric;
    }
    const CStats& lloc = *pages_->Series(SeriesOf(kProcLloc));
    const std::unique_ptr<PageChart> chart = charts.BuildValueChart(false, SeriesOf(kProcLloc));
    EXPECT_EQ(Recorded(chart.get()).lines[0].Value, lloc.Median());
    EXPECT_EQ(Recorded(chart.get()).lines[1].Value, lloc.OutlierUpperTail());
}

// First the table that assigns metrics to groups, which needs no page, then the charts that page 2
// makes of them.
TEST_F(PageChartsTest, TimeChartGroupsAndXYCharts) {
    SaveTimeline();
    PageCharts& charts = Open();
    struct Group {
        int32_t metric;
        std::u16string title;
        std::vector<int32_t> metrics;
    };
    // Any member leads to its group: 1009 and 1010 give the same one. A metric can be charted in
    // several groups but has one of its own: 1206 appears in the list of 1203, yet asking for 1206
    // gives the enums. The id asked for need not be in the list at all, as with 1495. The order of
    // the list counts too, since it becomes the order of the series.
    for (const Group& g :
         std::vector<Group>{{1010, u"Logical lines", {1009, 1010, 1011}},
                            {1009, u"Logical lines", {1009, 1010, 1011}},
                            {1206, u"Enums and enum constants", {1205, 1206}},
                            {1203, u"Constants and dead constants", {1203, 1223, 1206}},
                            {1002, u"Physical and logical lines", {1002, 1008}},
                            {1226, u"Lines, total and in dead procedures", {1226, 1002}},
                            {1495, u"MOOD metrics", {1500, 1501, 1490, 1491, 1504, 1505}},
                            {1242, u"Length of names", {1240, 1243, 1241, 1242}},
                            {4121, u"Cyclomatic complexity", {4120, 4121, 4122}},
                            {3152, u"Statement counts/class", {3150, 3151, 3152, 3153, 3154}},
                            {4020, u"Meaningful comments vs. code/proc", {4020, 4012}}}) {
        const PageCharts::TimeChartGroup* group = PageCharts::TimeChartGroupOf(g.metric);
        ASSERT_NE(group, nullptr) << g.metric;
        EXPECT_EQ(group->Title, g.title) << g.metric;
        EXPECT_EQ(group->Metrics, g.metrics) << g.metric;
    }
    // Metrics outside the table give null; 1506 lies just past 1505, the highest id in the MOOD
    // list.
    EXPECT_EQ(PageCharts::TimeChartGroupOf(1001), nullptr);
    EXPECT_EQ(PageCharts::TimeChartGroupOf(1506), nullptr);

    pages_->SelectPage(0);  // chooses the project of page 2
    pages_->SelectPage(2);
    ASSERT_TRUE(pages_->Page(2).Loaded);
    ASSERT_EQ(pages_->Page(2).RowCount, 3);
    EXPECT_EQ(charts.TimeChartOfSeries(0), nullptr);
    {
        // Asked for LLOC', the page charts its whole group. The date comes first as the x values,
        // then the group in its own order, which makes four series out of three metrics.
        const std::unique_ptr<PageChart> chart = charts.TimeChartOfSeries(SeriesOf(kLlocQ));
        ASSERT_NE(chart, nullptr);
        const RecordedChart& r = Recorded(chart.get());
        EXPECT_EQ(r.type, 4);
        EXPECT_EQ(r.title, u"Logical lines");
        EXPECT_EQ(r.legend, (std::vector<std::u16string>{u"DATE", u"LLOC", u"LLOC'", u"LLOW"}));
        EXPECT_TRUE(r.hasLegend);
        ASSERT_EQ(r.series.size(), 4u);
        EXPECT_EQ(r.series[0],
                  (std::vector<double>{Serial(2024, 5, 1), Serial(2024, 5, 11), Serial(2024, 5, 21)}));
        EXPECT_EQ(r.series[1], (std::vector<double>{50, 100, 150}));
        EXPECT_EQ(r.series[2], (std::vector<double>{10, 20, 30}));
        EXPECT_EQ(r.xFormat, 9);
        EXPECT_EQ(r.footer, charts.ChartFooterText());
    }
    {
        const std::unique_ptr<PageChart> chart = charts.TimeChartOfSeries(SeriesOf(1206));
        EXPECT_EQ(Recorded(chart.get()).title, u"Enums and enum constants");
        EXPECT_EQ(Recorded(chart.get()).series.size(), 3u);
    }
    {
        // The MOOD group of any of its ids, the six factors in their order.
        const PageCharts::TimeChartGroup* mood = PageCharts::TimeChartGroupOf(1495);
        // The names show the order of the ids in the list: 1500 and 1501 come before 1490 and
        // 1491, so MHF and AHF stand before MIF and AIF. Sorting the list by id would change the
        // chart.
        const std::unique_ptr<PageChart> chart = charts.BuildXYChart(kDate, mood->Metrics, mood->Title, true);
        EXPECT_EQ(Recorded(chart.get()).legend,
                  (std::vector<std::u16string>{u"DATE", u"MHF", u"AHF", u"MIF", u"AIF", u"PF", u"CF"}));
    }
    {
        // A group of which the databases lack some: the available ones; none: no chart.
        const std::unique_ptr<PageChart> chart = charts.BuildXYChart(kDate, {1203, 1223, 1206}, u"C", true);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(Recorded(chart.get()).legend, (std::vector<std::u16string>{u"DATE", u"ENUMCS"}));
        EXPECT_FALSE(Recorded(chart.get()).hasLegend);
        EXPECT_EQ(charts.BuildXYChart(kDate, {1203, 1223}, u"C", true), nullptr);
    }
    {
        // One metric alone: no group title, its caption and name, no legend.
        const int32_t days = SeriesOf(1001);
        ASSERT_GT(days, 0);
        const std::unique_ptr<PageChart> chart = charts.TimeChartOfSeries(days);
        const RecordedChart& r = Recorded(chart.get());
        EXPECT_EQ(r.title, u"DAYS " + pages_->Definitions().GetMetricName(1001, 1));
        EXPECT_FALSE(r.hasLegend);
        EXPECT_EQ(r.type, 4);
    }
    // A change style draws changes over time; without the time axis the XY chart.
    pages_->SetDazavazInTimeStyle(1);
    EXPECT_EQ(Recorded(charts.TimeChartOfSeries(SeriesOf(kLloc)).get()).type, 5);
    pages_->SetDazavazInTimeStyle(0);
    // The x metric is given first, so series[0] is LLOC with 50, 100, 150 and series[1] is LINES
    // with 100, 200, 300.
    const std::unique_ptr<PageChart> xy = charts.BuildXYChart(kLloc, kLines, u"Y=LINES, X=LLOC", false);
    const RecordedChart& r = Recorded(xy.get());
    EXPECT_EQ(r.type, 6);
    EXPECT_EQ(r.title, u"Y=LINES, X=LLOC");
    ASSERT_EQ(r.series[0].size(), 3u);
    for (size_t p = 0; p < 3; ++p) EXPECT_EQ(r.series[1][p], 2 * r.series[0][p]);
    EXPECT_EQ(charts.BuildXYChart(1111, kLines, u"", false), nullptr) << "no X metric";
}

TEST_F(PageChartsTest, CompareHistogramFooterAndChartWindow) {
    SaveTimeline();
    PageCharts& charts = Open();
    pages_->SelectPage(0);
    EXPECT_EQ(charts.ChartFooterText(), u"Project metrics, all projects");
    pages_->SelectPage(1);
    EXPECT_EQ(charts.ChartFooterText(), u"Project metrics, latest saves");
    pages_->SelectPage(5);
    EXPECT_EQ(charts.ChartFooterText(), u"Procedure metrics " + analysis_.SelectedText());
    // On page 2 the footer grows with the state of the lists: the style in brackets, then the
    // analysis, then the record that is compared with, if its list is visible.
    pages_->SelectPage(2);
    pages_->SetDazavazInTimeStyle(2);
    inTimeStyle_.Select(2);
    compareRecord_.SetVisible(true);
    compareRecord_.AddItem(u"Main");
    compareRecord_.Select(0);
    EXPECT_EQ(charts.ChartFooterText(),
              u"Project metrics (Relative change (%)) " + analysis_.SelectedText() + u" Main");
    // With style 0 the bracketed style disappears and with the hidden list the record's name,
    // although that list still has its item selected.
    pages_->SetDazavazInTimeStyle(0);
    compareRecord_.SetVisible(false);
    EXPECT_EQ(charts.ChartFooterText(), u"Project metrics " + analysis_.SelectedText());

    // Page 0 sorted by LLOC descending: bars in grid order, histograms as stored.
    pages_->SelectPage(0);
    // Sorted by LLOC, so LINES has to be brought into another column's order: 300, 200, 100 beside
    // 150, 100, 50. Bars at the same place must belong to the same project row in both series.
    pages_->SortByColumn(-ColumnOf(kLloc));
    const std::vector<int32_t> both{SeriesOf(kLines), SeriesOf(kLloc)};
    const std::unique_ptr<PageChart> bars = charts.BuildCompareChart(both, false);
    const RecordedChart& b = Recorded(bars.get());
    EXPECT_EQ(b.type, 0);
    EXPECT_EQ(b.series[0], (std::vector<double>{300, 200, 100}));
    EXPECT_EQ(b.series[1], (std::vector<double>{150, 100, 50}));
    EXPECT_EQ(b.legend, (std::vector<std::u16string>{u"LINES", u"LLOC"}));
    EXPECT_EQ(b.title, u"");
    EXPECT_EQ(b.footer, u"Project metrics, all projects");
    // Two series share one y axis, so its number format is derived from both of theirs.
    EXPECT_EQ(b.yFormat, MetricsRoutines::CommonFormat(pages_->Info(both[0]).DisplayFormat,
                                                       pages_->Info(both[1]).DisplayFormat));
    EXPECT_EQ(b.xFormat, 0);
    const std::unique_ptr<PageChart> histograms = charts.BuildCompareChart(both, true);
    EXPECT_EQ(Recorded(histograms.get()).type, 2);
    // The order of the values does not matter to a histogram, so it gets the series as they are
    // stored; the expected values are read from the series itself for that reason.
    const CStats& stored = *pages_->Series(SeriesOf(kLines));
    EXPECT_EQ(Recorded(histograms.get()).series[0],
              (std::vector<double>{stored.ValueAtIndex(1), stored.ValueAtIndex(2), stored.ValueAtIndex(3)}));
    EXPECT_EQ(Recorded(histograms.get()).yFormat, 3);

    const std::unique_ptr<PageChart> histogram = charts.BuildHistogramChart(SeriesOf(kLloc));
    EXPECT_EQ(Recorded(histogram.get()).type, 2);
    EXPECT_EQ(Recorded(histogram.get()).title, u"LLOC " + pages_->Definitions().GetMetricName(kLloc, 1));
    EXPECT_EQ(charts.BuildHistogramChart(0), nullptr);

    // Page 0 has two fixed columns: the footer names the project and the analysis date.
    grid_.PlaceCursor(1, ColumnOf(kLloc));
    const std::unique_ptr<PageChart> marked = charts.BuildValueChart(true, SeriesOf(kLloc));
    const int32_t newest = pages_->GridRowToItem(1, 1);
    EXPECT_EQ(Recorded(marked.get()).footer,
              u"Red = " + pages_->Page(0).RowHeaders[static_cast<size_t>(newest)] + u" 21.05.24");

    // The answer has to be queued before the call that prompts.
    prompts_.Answer(MsgBoxResult::vbOK);
    charts.ShowChartWindow(nullptr);
    prompts_.ExpectPrompts({Prompt::Message(u"Tallyscope", u"No chart to display.", MsgBoxIcon::vbInformation,
                                            MsgBoxButtons::vbOKOnly)});
    charts.ShowChartWindow(charts.BuildHistogramChart(SeriesOf(kLloc)));
    // One chart shown, not two: the null one brought up the message and did not reach the site.
    EXPECT_EQ(site_.shown.size(), 1u);
}

// Builds the pie and the kiviat of limits, then goes through the cases in which there is none and
// checks the message of each.
TEST_F(PageChartsTest, LimitCharts) {
    Save("lim.mtx", u"Lim.vbp", Serial(2024, 5, 1),
         {{0, {u"Lim"}, {{kLines, {100}}, {kLloc, {40}}}},
          {3,
           Names(u"p", 8),
           {{kProcLloc, {1, 2, 3, 4, 5, 6, 20, 30}}, {kProcCc, {1, 1, 1, 1, 1, 1, 1, 1}}}}});
    // The rules are for one procedure metric and two project metrics, so each page must pick out
    // its own. They are stored with LLOC before LINES, and the kiviat of page 0 still lists LINES
    // first: its axes do not follow the order of the rules.
    StoreLimits({{kProcLloc, {0, u"10"}}, {kLloc, {0, u"10"}}, {kLines, {0, u"1000"}}});
    PageCharts& charts = Open();
    pages_->SelectPage(5);
    pages_->SetCurrentSeries(SeriesOf(kProcLloc));
    // Of the eight values 1 to 6 are within the limit of 10, 20 and 30 are not: the slices are 6
    // and 2, and 2 / 8 gives the 25% of the label. Colours and labels are in the order of the
    // slices.
    const std::unique_ptr<PageChart> pie = charts.BuildLimitPieChart(SeriesOf(kProcLloc));
    ASSERT_NE(pie, nullptr);
    const RecordedChart& p = Recorded(pie.get());
    EXPECT_EQ(p.type, 9);
    EXPECT_EQ(p.series[0], (std::vector<double>{6, 2}));
    EXPECT_EQ(p.labels, (std::vector<std::u16string>{u"LLOC within limits", u"Out of limits (25%)"}));
    EXPECT_EQ(p.colors, (std::vector<int32_t>{PageChartRgb(92, 148, 237), PageChartRgb(222, 113, 129)}));
    EXPECT_TRUE(p.hasLegend);
    EXPECT_EQ(p.title, u"LLOC " + pages_->Definitions().GetMetricName(kProcLloc, 1));

    // Pages 3-6: every limited metric; an empty series counts 100 %; three axes at least.
    pages_->Series(SeriesOf(kProcLloc))->Init(0, false);
    const std::unique_ptr<PageChart> kiviat = charts.BuildLimitKiviatChart();
    const RecordedChart& k = Recorded(kiviat.get());
    EXPECT_EQ(k.type, 8);
    EXPECT_EQ(k.labels, (std::vector<std::u16string>{u"LLOC", u"-", u"-"}));
    EXPECT_EQ(k.series[0], (std::vector<double>{1, 1, 1}));
    EXPECT_TRUE(k.percentage);
    EXPECT_EQ(k.seriesColors.at(1), PageChartRgb(0, 0, 255));
    EXPECT_EQ(k.title, u"Metrics within limits: Mine");

    // Pages 0-2: only project metrics; the project LLOC of 40 is outside its limit of 10.
    pages_->SelectPage(0);
    const std::unique_ptr<PageChart> projects = charts.BuildLimitKiviatChart();
    const RecordedChart& j = Recorded(projects.get());
    EXPECT_EQ(j.labels, (std::vector<std::u16string>{u"LINES", u"LLOC", u"-"}));
    EXPECT_EQ(j.series[0], (std::vector<double>{1, 0, 1}));
    EXPECT_EQ(j.footer, u"Project metrics, all projects");

    // Refusals.
    const auto exclamation = [](const char16_t* text) {
        return Prompt::Message(u"Tallyscope", text, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
    };
    // One answer for each of the four refusals; the successful pie among them asks nothing.
    for (int i = 0; i < 4; ++i) prompts_.Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(charts.BuildLimitPieChart(0), nullptr);
    pages_->SelectPage(5);
    EXPECT_EQ(charts.BuildLimitPieChart(SeriesOf(kProcCc)), nullptr);
    pages_->SelectPage(2);
    // Limits apply to values, so a page that shows changes refuses and moves the focus to the
    // style list, where the user can switch back. With style 0 the same call succeeds.
    pages_->SetDazavazInTimeStyle(1);
    EXPECT_EQ(charts.BuildLimitPieChart(SeriesOf(kLloc)), nullptr);
    EXPECT_EQ(site_.focused, 1);
    pages_->SetDazavazInTimeStyle(0);
    EXPECT_NE(charts.BuildLimitPieChart(SeriesOf(kLloc)), nullptr) << "metric values take limits";
    // 0 means that no set of limits is in effect. The charts already exist, so they have to look
    // at the store again at each request.
    settings_.Write(u"Limits", u"CurrentLimit", u"0");
    EXPECT_EQ(charts.BuildLimitKiviatChart(), nullptr);
    prompts_.ExpectPrompts({exclamation(u"No data selected."), exclamation(u"No limit for selected metric."),
                            exclamation(u"You are viewing metric changes in time. Limits do not apply."),
                            exclamation(u"No limits in effect, no chart available.")});
    // The charts copied their loader in Open, so a failing one takes effect only through a second
    // Open.
    loadLimits_ = [](MetricLimits&) { return false; };
    PageCharts& failing = Open();
    prompts_.Answer(MsgBoxResult::vbOK);
    pages_->SelectPage(5);
    EXPECT_EQ(failing.BuildLimitKiviatChart(), nullptr);
    // Only one answer is queued and one message expected: the first request reports the failed
    // load, the second gives null without a word.
    EXPECT_EQ(failing.BuildLimitPieChart(SeriesOf(kProcLloc)), nullptr);
    prompts_.ExpectPrompts({exclamation(u"No limits loaded, no chart available.")});
}

// The sign of a negative slope comes from the number itself, so " + " is written only for slopes
// of 0 and above. A slope of 0.004 keeps its third decimal, since two would show it as 0.00.
// Without a name the formula ends in "*" with no blank before it.
TEST_F(PageChartsTest, RegressionFormulaAndGridRowToItem) {
    struct Formula {
        double intercept, slope;
        std::u16string name, text;
    };
    for (const Formula& f : std::vector<Formula>{{1.5, -0.02, u"LLOC", u"1.50 -0.02 * LLOC"},
                                                 {2, 0.004, u"X", u"2.00 + 0.004 * X"},
                                                 {2, 0, u"X", u"2.00 + 0 * X"},
                                                 {1.5, 0.25, u"", u"1.50 + 0.25*"},
                                                 {-3, -12.5, u"CC", u"-3.00 -12.50 * CC"}})
        EXPECT_EQ(PageCharts::RegressionFormulaText(f.intercept, f.slope, f.name), f.text) << ToUtf8(f.text);

    Save("rows.mtx", u"R.vbp", Serial(2024, 5, 1),
         {{0, {u"R"}, {{kLines, {1}}}},
          {3, {u"a", u"b", u"c", u"d"}, {{kProcLines, {30, 10, 40, 20}}, {kProcLloc, {1, 2, 3, 4}}}}});
    PageCharts& charts = Open();
    pages_->SelectPage(5);
    const int32_t lines = ColumnOf(kProcLines), lloc = ColumnOf(kProcLloc);
    // LINES is 30, 10, 40, 20 for the items 1 to 4, so ascending order shows 10 (item 2), 20 (item
    // 4), 30 (item 1) and 40 (item 3).
    pages_->SortByColumn(lines);  // ascending by LINES: items 2, 4, 1, 3
    struct Row {
        int32_t sort, row, column, item;
    };
    // With sort 0, or a sort column beyond the grid, row and item are the same. Names descending
    // count back from the end: row 1 is item 4. For the sorted column itself the row number comes
    // back unchanged, while for another column it is translated: sorted by LINES, row 1 gives 1
    // for LINES but 2 for LLOC.
    for (const Row& r : std::vector<Row>{{0, 2, lloc, 2},
                                         {1, 1, lloc, 1},  // the names, in order as written
                                         {1, 3, lloc, 3},
                                         {-1, 1, lloc, 4},
                                         {-1, 4, lloc, 1},
                                         {lines, 1, lines, 1},
                                         {-lines, 3, lines, 3},
                                         {lines, 1, lloc, 2},
                                         {lines, 2, lloc, 4},
                                         {lines, 4, lloc, 3},
                                         {grid_.columns + 1, 3, lloc, 3}}) {
        // Set directly, so the series are not sorted again: LINES stays ascending from the
        // SortByColumn above in all the cases.
        grid_.sort = r.sort;
        EXPECT_EQ(charts.GridRowToItem(r.row, r.column), r.item) << r.sort << " " << r.row << " " << r.column;
    }
    grid_.sort = lines;
    // LLOC equals the item number here, so the values read out are the items in grid order, 2, 4,
    // 1, 3.
    const std::shared_ptr<CStats> ordered = charts.SeriesInGridOrder(SeriesOf(kProcLloc));
    std::vector<double> values;
    for (int32_t p = 1; p <= 4; ++p) values.push_back(ordered->ValueAtIndex(p));
    EXPECT_EQ(values, (std::vector<double>{2, 4, 1, 3}));
}

// The real chart engine draws every kind of chart here into a picture with more than one colour,
// and the chart window opens on it.
class ScreenSite final : public PageChartSite {
  public:
    bool DisplayCharts() const override { return true; }
    std::u16string MetricLimitText() const override { return u"Mine"; }
    void FocusInTimeStyle() override {}
    void SetValueChart(const PageChart*) override {}
    // Opens the real window without a parent and gives it a share of the chart. The form is
    // remembered as a plain pointer and not owned here.
    void ShowChartWindow(std::shared_ptr<PageChart> chart) override {
        form = PageChartScreens::ShowChartWindow(nullptr, std::move(chart));
    }
    MetaForm* form = nullptr;
};

// Counts the distinct colours of a picture with Python and Pillow. getcolors returns None above
// its limit, so the limit is 1 << 24, the number of all RGB colours, which no picture can exceed.
// If the script fails and prints no number the result is -1, and the check for more than 2 colours
// fails.
int PictureColours(const std::string& png) {
    const testing::ProgramRun run =
        testing::RunProgram({"/usr/bin/python3", "-c",
                             "import sys; from PIL import Image; "
                             "print(len(Image.open(sys.argv[1]).convert('RGB').getcolors(1 << 24)))",
                             png});
    int colours = -1;
    if (std::sscanf(run.output.c_str(), "%d", &colours) != 1) colours = -1;
    return colours;
}

TEST_F(PageChartsTest, EveryKindDrawnByTheChartEngine) {
    // Qt needs its application object before anything is drawn or a window is opened.
    testing_qt::App();
    SaveTimeline();
    StoreLimits({{kProcLloc, {0, u"5"}}, {kLloc, {0, u"10"}}});
    // The engine is chosen before Open, which takes maker_ over.
    QuilPageChartMaker engine;
    maker_ = &engine;
    ScreenSite screen;
    Open();
    // Open supplies the pages, reader and lists, but its charts report to the recording site. A
    // second PageCharts over the same pages reports to the screen site, and the window is
    // redirected to it.
    PageCharts::Views views;
    views.pages = pages_.get();
    views.reader = reader_.get();
    views.grid = &grid_;
    views.window = &window_;
    views.site = &screen;
    views.charts = &engine;
    views.analysis = &analysis_;
    views.inTimeStyle = &inTimeStyle_;
    views.compareRecord = &compareRecord_;
    views.limitStore = &settings_;
    PageCharts real(views);
    window_.charts = &real;

    // The name of each pair becomes the name of its picture files, so the names must differ.
    std::vector<std::pair<std::string, std::unique_ptr<PageChart>>> made;
    pages_->SelectPage(5);
    // The marked bar chart needs the cursor on a row of the page.
    grid_.PlaceCursor(1, ColumnOf(kProcLloc));
    pages_->SetCurrentSeries(SeriesOf(kProcLloc));
    made.emplace_back("bars", real.BuildValueChart(true, SeriesOf(kProcLloc)));
    made.emplace_back("histogram", real.BuildHistogramChart(SeriesOf(kProcLloc)));
    // The same series twice is enough for a comparison, which needs two.
    made.emplace_back("compare", real.BuildCompareChart({SeriesOf(kProcLloc), SeriesOf(kProcLloc)}, false));
    made.emplace_back("histograms", real.BuildCompareChart({SeriesOf(kProcLloc), SeriesOf(kProcLloc)}, true));
    // The limit of 5 splits the two procedures, one with LLOC 4 and the other with at least 8, so
    // both slices of the pie have something to draw.
    made.emplace_back("pie", real.BuildLimitPieChart(SeriesOf(kProcLloc)));
    made.emplace_back("kiviat", real.BuildLimitKiviatChart());
    pages_->SelectPage(2);
    made.emplace_back("time", real.TimeChartOfSeries(SeriesOf(kLloc)));
    made.emplace_back("xy", real.BuildXYChart(kLloc, kLines, u"Y=LINES, X=LLOC", false));
    // Switched to changes last, because the value charts above need style 0 on this page.
    pages_->SetDazavazInTimeStyle(1);
    made.emplace_back("changes", real.TimeChartOfSeries(SeriesOf(kLloc)));
    for (const auto& [name, chart] : made) {
        ASSERT_NE(chart, nullptr) << name;
        ASSERT_NE(chart->GetMetafile(), nullptr) << name;
        const std::string bmp = dir_.Native(name + ".bmp"), png = dir_.Native(name + ".png");
        // Saved as BMP by the drawing code itself and converted to PNG outside it, so the file
        // must also be one that another program can read.
        ASSERT_TRUE(chart->GetMetafile()->SaveBMP(FromUtf8(bmp), 450, 0, 24, true)) << name;
        ASSERT_EQ(
            testing::RunStatus(
                {"/usr/bin/python3", "-c",
                 "import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])", bmp, png}),
            0);
        // A blank picture has one colour, and a background with a single ink has two; a chart must
        // have more.
        EXPECT_GT(PictureColours(png), 2) << name;
    }

    // The unique pointer becomes the shared one that the window takes. made[0].second is null
    // afterwards, so this comes after the loop over the pictures.
    real.ShowChartWindow(std::move(made[0].second));
    ASSERT_NE(screen.form, nullptr);
    // Lets Qt handle the waiting events, so that the window is really shown before it is examined.
    QApplication::processEvents();
    EXPECT_TRUE(screen.form->isVisible());
    EXPECT_EQ(screen.form->windowTitle().toStdString(),
              ToUtf8(u"LLOC " + pages_->Definitions().GetMetricName(kProcLloc, 1)));
    // The form is not used after this, as closing may end its life once the events have run.
    screen.form->close();
    QApplication::processEvents();
}

// ---- correlation analysis, single charts and the line search

// The matrix as cells: row caption to cells, the header's captions under "".
std::map<std::u16string, std::vector<std::u16string>> Cells(const std::u16string& matrix,
                                                            std::vector<std::u16string>& lines) {
    // Returns the cells by row caption and leaves the raw lines in the caller's vector, where the
    // tests check the first and the last one themselves.
    lines.clear();
    for (size_t at = 0; at < matrix.size();) {
        const size_t end = matrix.find(u"\r\n", at);
        EXPECT_NE(end, std::u16string::npos) << "every line ends in CR LF";
        // Without this the loop would not end: npos + 2 wraps round to 1, and the text would be
        // read again from there.
        if (end == std::u16string::npos) break;
        lines.push_back(matrix.substr(at, end - at));
        at = end + 2;
    }
    std::map<std::u16string, std::vector<std::u16string>> cells;
    // The last line repeats the captions and is no row, so it is left out. k + 1 < size() also
    // holds for an empty list, where size() - 1 would wrap to a huge number.
    for (size_t k = 0; k + 1 < lines.size(); ++k) {
        std::vector<std::u16string> fields;
        // Splits at tabs and keeps empty fields, including one at the end of the line, because an
        // empty cell has a meaning of its own in the matrix.
        for (size_t at = 0;;) {
            const size_t tab = lines[k].find(u'\t', at);
            fields.push_back(
                lines[k].substr(at, tab == std::u16string::npos ? std::u16string::npos : tab - at));
            if (tab == std::u16string::npos) break;
            at = tab + 1;
        }
        // The header's first field is the heading "Correlation r"; it is replaced by the empty
        // key. Splitting gives at least one field, so begin() + 1 is valid below.
        const std::u16string key = k == 0 ? u"" : fields[0];
        cells[key].assign(fields.begin() + 1, fields.end());
    }
    return cells;
}

std::u16string Cell(std::map<std::u16string, std::vector<std::u16string>>& cells, const std::u16string& row,
                    const std::u16string& column) {
    const std::vector<std::u16string>& header = cells[u""];
    const auto at = std::find(header.begin(), header.end(), column);
    const std::vector<std::u16string>& rowCells = cells[row];
    const size_t j = static_cast<size_t>(at - header.begin());
    return at != header.end() && j < rowCells.size() ? rowCells[j] : u"<none>";
}

TEST_F(PageChartsTest, CorrelationMatrixAndDetail) {
    // 20 procedures: LLOC a line of LINES, CC a noisy falling one with r = -0.5123, IFIN
    // uncorrelated with LINES, DCALLT constant.
    const int32_t n = 20;
    // e = i * i - 21 * i + 77 is symmetric about 10.5, the mean of 1 to 20, and sums to 2870 -
    // 4410 + 1540 = 0, so it has no correlation with i. For y = -i + d * e the square of r is
    // therefore xx / (xx + d * d * ee), and the formula for d is this solved for the wanted r. xx
    // comes to 665.
    double xx = 0, ee = 0;
    for (int32_t i = 1; i <= n; ++i) {
        xx += (i - 10.5) * (i - 10.5);
        const double e = i * i - 21.0 * i + 77;
        ee += e * e;
    }
    const double r = -0.51234, d = std::sqrt(xx * (1 / (r * r) - 1) / ee);
    // Procedure metrics are stored as whole numbers: CC is scaled up to keep its r to 4 decimals.
    constexpr int32_t kCc = 4120, kIfin = 4100, kConstant = 4142;
    // A constant factor leaves r unchanged, while rounding to whole numbers loses far less on the
    // larger values.
    constexpr double kScale = 10000;
    Save(
        "corr.mtx", u"C.vbp", Serial(2024, 5, 1),
        {{0, {u"C"}, {{kLines, {1}}}},
         {1, Names(u"f", 3), {{kFileLines, {1, 5, 2}}, {kFileLloc, {2, 9, 5}}}},
         {2, Names(u"c", 2), {{kClassLines, {1, 2}}, {kClassLlines, {3, 1}}}},
         {3,
          Names(u"p", n),
          {{kProcLines, Count(n, [](int32_t i) { return i; })},
           {kProcLloc, Count(n, [](int32_t i) { return 2 + 3 * i; })},
           {kCc,
            Count(n, [d](int32_t i) { return std::nearbyint(kScale * (-i + d * (i * i - 21.0 * i + 77))); })},
           {kIfin, Count(n, [](int32_t i) { return i * i - 21.0 * i + 77; })},
           {kConstant, Count(n, [](int32_t) { return 7; })}}},
         {4, Names(u"v", 3), {{5001, {1, 2, 3}}}}});
    Open();
    PageCorrelation correlation(*pages_, window_);
    pages_->SelectPage(5);
    window_.calls.clear();
    ASSERT_TRUE(correlation.BuildCorrelationText());
    // One pair for the whole analysis: the cursor must be back to normal at the end.
    EXPECT_EQ(window_.calls, (std::vector<std::string>{"Hourglass", "Default"}));
    const std::u16string& matrix = correlation.CorrelationMatrixText();
    std::vector<std::u16string> lines;
    auto cells = Cells(matrix, lines);
    const std::u16string lines4001 = pages_->SeriesCaption(SeriesOf(kProcLines)),
                         lloc = pages_->SeriesCaption(SeriesOf(kProcLloc)),
                         cc = pages_->SeriesCaption(SeriesOf(kCc)),
                         ifin = pages_->SeriesCaption(SeriesOf(kIfin));
    ASSERT_GE(lines.size(), 3u);
    EXPECT_TRUE(lines.front().starts_with(u"Correlation r\t" + lines4001 + u"\t" + lloc));
    // 13 is the length of "Correlation r", so the comparison starts at the first tab and covers
    // all captions.
    EXPECT_EQ(lines.back(), lines.front().substr(13)) << "the last line repeats the captions";
    // A constant column has no variance and therefore no r; its caption must not appear anywhere.
    EXPECT_EQ(matrix.find(pages_->SeriesCaption(SeriesOf(kConstant))), std::u16string::npos);
    EXPECT_EQ(Cell(cells, lloc, lines4001), u"1.0000");
    // LLOC rises exactly with LINES, so CC has the same r with both. The markers around the number
    // are part of the cell's text.
    EXPECT_EQ(Cell(cells, cc, lines4001), u"@@-0.5123$$");
    EXPECT_EQ(Cell(cells, cc, lloc), u"@@-0.5123$$");
    EXPECT_EQ(Cell(cells, ifin, lines4001), u"");
    const std::u16string& detail = correlation.CorrelationDetailText();
    EXPECT_TRUE(detail.starts_with(lloc + u" = 2.00 + 3.00 * " + lines4001 + u" (R\u00B2=100%)\r\n\r\n"))
        << ToUtf8(detail);
    double a = 0, b = 0, fit = 0;
    int32_t common = 0;
    // The series it is called on is x and the argument is y: a is the intercept and b the slope of
    // CC over LINES. The square of -0.51234 is about 0.2625, the 26% in the text.
    ASSERT_TRUE(
        pages_->Series(SeriesOf(kProcLines))->Regression(*pages_->Series(SeriesOf(kCc)), a, b, fit, common));
    EXPECT_NE(detail.find(u"\r\n" + cc + u" = " + PageCharts::RegressionFormulaText(a, b, lines4001) +
                          u" (R\u00B2=26%)\r\n"),
              std::u16string::npos)
        << ToUtf8(detail);
    EXPECT_TRUE(detail.ends_with(u")\r\n\r\n"));

    // Exactly 3 rows are enough; 2 rows, an unloaded page and a page of one series are refused.
    pages_->SelectPage(3);
    EXPECT_TRUE(correlation.BuildCorrelationText());
    const auto exclamation = [](const char16_t* text) {
        return Prompt::Message(u"Tallyscope", text, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
    };
    for (int i = 0; i < 4; ++i) prompts_.Answer(MsgBoxResult::vbOK);
    pages_->SelectPage(4);
    EXPECT_FALSE(correlation.BuildCorrelationText());
    // The analysis before this one succeeded, so empty texts show that a refusal clears the old
    // result instead of leaving it to be shown for the wrong page.
    EXPECT_TRUE(correlation.CorrelationMatrixText().empty());
    EXPECT_TRUE(correlation.CorrelationDetailText().empty());
    pages_->SelectPage(6);
    ASSERT_EQ(pages_->Page(6).SeriesCount, 1);
    EXPECT_FALSE(correlation.BuildCorrelationText());
    pages_->SelectPage(5);
    // The flag is turned off by hand to reach this refusal with data that would otherwise pass,
    // and is restored for the steps after it.
    pages_->Page(5).Loaded = false;
    EXPECT_FALSE(correlation.BuildCorrelationText());
    pages_->Page(5).Loaded = true;
    // Page 0 is refused as such, whatever it holds, and with a message of its own.
    pages_->SelectPage(0);
    EXPECT_FALSE(correlation.BuildCorrelationText());
    EXPECT_TRUE(correlation.CorrelationMatrixText().empty());
    prompts_.ExpectPrompts(
        {exclamation(u"You need to have at least 3 data lines before correlation analysis is possible."),
         exclamation(u"Must have several data series on page."), exclamation(u"No data loaded on page."),
         exclamation(u"Correlation analysis is not available on this page. See help for explanation.")});

    // The single charts of the page.
    pages_->SelectPage(5);
    PageCharts& charts = *charts_;
    // A metric against itself gives no chart. In the next call the first metric is x and the
    // second y, as the title shows.
    EXPECT_EQ(charts.GetCorrelationChart(kProcLloc, kProcLloc), nullptr);
    const std::unique_ptr<PageChart> xy = charts.GetCorrelationChart(kProcLloc, kCc);
    ASSERT_NE(xy, nullptr);
    EXPECT_EQ(Recorded(xy.get()).title, u"Y=CC, X=LLOC");
    EXPECT_EQ(Recorded(xy.get()).type, 6);
    pages_->SortByColumn(-ColumnOf(kProcLines));
    // Sorted by LINES descending, item 20 comes first: 2 + 3 * 20 = 62, and item 1 last: 2 + 3 * 1
    // = 5. The values are in series 2; series 1 is empty and has an empty name in the legend.
    const std::unique_ptr<PageChart> distribution = charts.BuildDistributionChart(SeriesOf(kProcLloc));
    const RecordedChart& dc = Recorded(distribution.get());
    EXPECT_EQ(dc.type, 7);
    ASSERT_EQ(dc.series.size(), 2u);
    EXPECT_TRUE(dc.series[0].empty());
    EXPECT_EQ(dc.series[1].front(), 62) << "the grid's order: LINES descending";
    EXPECT_EQ(dc.series[1].back(), 5);
    EXPECT_EQ(dc.legend, (std::vector<std::u16string>{u"", lloc}));
    EXPECT_EQ(dc.title, lloc + u" " + pages_->Definitions().GetMetricName(kProcLloc, 1));
    EXPECT_EQ(charts.BuildDistributionChart(0), nullptr);
    // On this page the chart of a series is its histogram; on page 2 the same call gives a time
    // chart.
    EXPECT_EQ(Recorded(charts.GetSeriesChart(SeriesOf(kProcLloc)).get()).type, 2);

    // The kiviat of limits: shown when there is one, else its refusal only.
    settings_.Write(u"Limits", u"CurrentLimit", u"0");
    // A single answer and a single message: ShowKiviatChart must not follow the refusal with the
    // "No chart to display." of an empty window.
    prompts_.Answer(MsgBoxResult::vbOK);
    charts.ShowKiviatChart();
    prompts_.ExpectPrompts({exclamation(u"No limits in effect, no chart available.")});
    EXPECT_TRUE(site_.shown.empty());
    // Also sets CurrentLimit back to 1, which is what puts limits into effect again.
    StoreLimits({{kProcLloc, {0, u"5"}}});
    charts.ShowKiviatChart();
    ASSERT_EQ(site_.shown.size(), 1u);
    EXPECT_EQ(Recorded(site_.shown[0].get()).type, 8);
}

TEST_F(PageChartsTest, CorrelationAcrossProjectsAndInTime) {
    // Latest analyses of four projects; LINES is missing from the fourth, LLOC from the first, so
    // the pair has two common values.
    Save("a.mtx", u"A.vbp", Serial(2024, 5, 1), {{0, {u"A"}, {{kLines, {10}}, {kLlocQ, {1}}}}});
    // Only B with (20, 5) and C with (35, 9) have both LINES and LLOC. Two points lie on a line
    // whatever they are, so an r from them would say nothing, and the cell reads N/A.
    Save("b.mtx", u"B.vbp", Serial(2024, 5, 2), {{0, {u"B"}, {{kLines, {20}}, {kLloc, {5}}, {kLlocQ, {2}}}}});
    Save("c.mtx", u"C.vbp", Serial(2024, 5, 3), {{0, {u"C"}, {{kLines, {35}}, {kLloc, {9}}, {kLlocQ, {3}}}}});
    Save("d.mtx", u"D.vbp", Serial(2024, 5, 4), {{0, {u"D"}, {{kLloc, {20}}, {kLlocQ, {5}}}}});
    Open();
    PageCorrelation correlation(*pages_, window_);
    pages_->SelectPage(1);
    // Four rows pass the check for at least 3 data lines; the shortage concerns just this pair, so
    // the analysis as a whole must succeed.
    ASSERT_EQ(pages_->Page(1).RowCount, 4);
    ASSERT_TRUE(correlation.BuildCorrelationText());
    std::vector<std::u16string> lines;
    auto cells = Cells(correlation.CorrelationMatrixText(), lines);
    EXPECT_EQ(Cell(cells, u"LLOC", u"LINES"), u"N/A") << ToUtf8(correlation.CorrelationMatrixText());
}

TEST_F(PageChartsTest, CorrelationInTimeGivesTheChangePerDay) {
    // Three analyses ten days apart: LLOC grows by 0.125 a day, LLOC' by 0.004.
    for (int i = 0; i < 3; ++i)
        Save("t" + std::to_string(i) + ".mtx", u"T.vbp", Serial(2024, 5, 1 + 10 * i),
             {{0, {u"T"}, {{kLines, {100}}, {kLloc, {50 + 1.25 * i}}, {kLlocQ, {1 + 0.04 * i}}}}});
    Open();
    PageCorrelation correlation(*pages_, window_);
    // Page 0 chooses the project that page 2 then shows.
    pages_->SelectPage(0);
    pages_->SelectPage(2);
    ASSERT_EQ(pages_->Page(2).RowCount, 3);
    ASSERT_TRUE(correlation.BuildCorrelationText());
    std::vector<std::u16string> lines;
    Cells(correlation.CorrelationMatrixText(), lines);
    EXPECT_EQ(lines.front(), u"Correlation r\tDATE");
    EXPECT_EQ(lines.back(), u"\tDATE");
    // Against the date there is one column only, so each row is a caption, one tab and one value.
    // The first and last lines are the captions and were checked above.
    for (size_t k = 1; k + 1 < lines.size(); ++k)
        EXPECT_EQ(std::count(lines[k].begin(), lines[k].end(), u'\t'), 1) << ToUtf8(lines[k]);
    const std::u16string& detail = correlation.CorrelationDetailText();
    // The slope keeps three decimals here; two would turn 0.125 and 0.004 into 0.13 and 0.00.
    EXPECT_NE(detail.find(u"LLOC: 0.125 / day (R\u00B2=100%)\r\n\r\n"), std::u16string::npos)
        << ToUtf8(detail);
    EXPECT_NE(detail.find(u"LLOC': 0.004 / day (R\u00B2=100%)\r\n\r\n"), std::u16string::npos)
        << ToUtf8(detail);
    EXPECT_EQ(detail.find(u"LINES"), std::u16string::npos) << "a constant column takes no part";
    // The first pane's chart on page 2 is the time chart of the metric's group.
    const std::unique_ptr<PageChart> chart = charts_->GetSeriesChart(SeriesOf(kLloc));
    EXPECT_EQ(Recorded(chart.get()).type, 4);
    EXPECT_EQ(Recorded(chart.get()).title, u"Logical lines");
}

// The search starts on the row after the cursor, runs to the end, goes on from the top and tries
// the cursor's own row last. The numbered names make each expected row readable from the name
// itself.
TEST_F(PageChartsTest, FindLine) {
    // The writer keeps the items sorted by name: the numbers hold the rows in place.
    const std::vector<std::u16string> names{u"r01Form1", u"r02alpha", u"r03zz2", u"r04form2", u"r05target",
                                            u"r06beta",  u"r07zz1",   u"r08c",   u"r09d",     u"r10e"};
    Save("find.mtx", u"F.vbp", Serial(2024, 5, 1),
         {{0, {u"F"}, {{kLines, {1}}}},
          {3,
           names,
           {{kProcLines, {10, 9, 1, 8, 7, 6, 50, 5, 4, 3}}, {kProcLloc, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}}}});
    Open();
    PageFind find(*pages_, grid_, window_);

    // Nothing loaded yet.
    prompts_.Answer(MsgBoxResult::vbOK);
    find.FindLine(false);
    prompts_.ExpectPrompts({Prompt::Message(u"Tallyscope", u"No data to search in.",
                                            MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});

    pages_->SelectPage(5);
    // Sort 0 makes row and item number equal, so r05target is on row 5.
    pages_->SortByColumn(0);  // rows in database order
    const int32_t column = ColumnOf(kProcLloc);
    // Places the cursor, queues the text and starts a new search. The result is the row the cursor
    // ends on, which is the starting row if nothing matched.
    const auto findFrom = [&](int32_t row, const std::u16string& text) {
        grid_.PlaceCursor(row, column);
        prompts_.AnswerInput(text);
        find.FindLine(false);
        return grid_.row;
    };
    // Again without an earlier search asks; the default answer is the last text.
    grid_.PlaceCursor(5, column);
    prompts_.AnswerInput(u"target");
    // true repeats the last search, but there is none yet, so it has to ask like a new one.
    find.FindLine(true);
    prompts_.ExpectPrompts({Prompt::Input(u"Tallyscope", u"Find line: ")});
    EXPECT_EQ(grid_.row, 5) << "a match on the cursor's own row is found last";
    EXPECT_EQ(find.LastFindText(), u"target");

    EXPECT_EQ(findFrom(5, u"zz"), 7);
    // A repeat takes the last text without a prompt, which is why the list of prompts further down
    // is shorter than the list of searches.
    find.FindLine(true);
    EXPECT_EQ(grid_.row, 3) << "8, 9, 10, then 1, 2, 3";
    EXPECT_EQ(grid_.column, column);
    // The text may match anywhere in a name, and ? stands for one character: "form2" on row 4
    // fits. The repeat then finds "Form1" on row 1, so upper and lower case are treated alike.
    EXPECT_EQ(findFrom(1, u"form?"), 4);
    find.FindLine(true);
    EXPECT_EQ(grid_.row, 1);
    std::vector<int32_t> found;
    grid_.PlaceCursor(1, column);
    // Brackets match one of the listed characters. Only r02alpha, r05target and r06beta contain an
    // a or a b, so the fourth find is back on row 2.
    prompts_.AnswerInput(u"[ab]");
    find.FindLine(false);
    found.push_back(grid_.row);
    for (int i = 0; i < 3; ++i) {
        find.FindLine(true);
        found.push_back(grid_.row);
    }
    EXPECT_EQ(found, (std::vector<int32_t>{2, 5, 6, 2}));
    EXPECT_EQ(findFrom(3, u"[ab"), 3) << "a pattern that cannot match finds nothing";
    EXPECT_EQ(findFrom(3, u"nowhere"), 3);
    // Five prompts for the five new searches: zz, form?, [ab], the unclosed [ab and nowhere.
    prompts_.ExpectPrompts(
        {Prompt::Input(u"Tallyscope", u"Find line: "), Prompt::Input(u"Tallyscope", u"Find line: "),
         Prompt::Input(u"Tallyscope", u"Find line: "), Prompt::Input(u"Tallyscope", u"Find line: "),
         Prompt::Input(u"Tallyscope", u"Find line: ")});

    // Cancel keeps the last text; the prompt offered it.
    prompts_.CancelInput();
    find.FindLine(false);
    EXPECT_EQ(find.LastFindText(), u"nowhere");
    const auto& request = std::get<InputBoxRequest>(prompts_.Requests().back());
    EXPECT_EQ(request.defaultText, u"nowhere");
    prompts_.ExpectPrompts({Prompt::Input(u"Tallyscope", u"Find line: ")});

    // Sorted by LINES descending the rows are tried in the order shown: zz1 (50) is on row 1,
    // zz2 (1) on row 10.
    pages_->SortByColumn(-ColumnOf(kProcLines));
    // From row 1 the search starts at row 2, so it passes the match under the cursor and finds zz2
    // on the last row; the repeat wraps round to zz1.
    EXPECT_EQ(findFrom(1, u"zz"), 10);
    find.FindLine(true);
    EXPECT_EQ(grid_.row, 1);

    // Rotated: the rows are the metrics, the items columns from 3 on.
    pages_->SetRotated(true);
    // The grid has to be set up again after the switch, as its rows and columns have changed
    // places.
    pages_->SetUpGrid();
    grid_.PlaceCursor(1, 3);
    prompts_.AnswerInput(u"zz");
    find.FindLine(false);
    // The search now moves along the columns and leaves the row alone. Column 3 is item 1, so
    // r03zz2, item 3, is in column 5.
    EXPECT_EQ(std::make_pair(grid_.row, grid_.column), std::make_pair(1, 3 + 2));
    prompts_.ExpectPrompts(
        {Prompt::Input(u"Tallyscope", u"Find line: "), Prompt::Input(u"Tallyscope", u"Find line: ")});
}

// The procedures page of a database the probe saves of Inventory: its charts, correlation and search.
TEST_F(PageChartsTest, OnADatabaseOfTheProbe) {
    const std::string input = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory";
    // Save is not used in this test, so the folder and, below, the setting that names it are
    // prepared here.
    dir_.MakeDir("db");
    const std::string database = dir_.Native("db/Inventory.mtx");
    ASSERT_EQ(testing::RunStatus({CODROVAN_PROBE, "--metrics", "--save-mtx", database, input}), 0);
    settings_.Write(u"Databases", u"Path1", dir_.U16("db"));
    Open();
    // Chosen before the page is opened, so that the page starts on the LLOC series instead of its
    // first one.
    pages_->SetLastMetric(kProcLloc);
    pages_->SelectPage(5);
    const PageState& state = pages_->Page(5);
    // Fewer than three procedures would make the correlation analysis below refuse with a message.
    ASSERT_GE(state.RowCount, 3);
    ASSERT_EQ(pages_->CurrentSeries(), SeriesOf(kProcLloc));
    // Sorted by LLOC, descending: the first bar is the largest and red under the cursor.
    pages_->SortByColumn(-ColumnOf(kProcLloc));
    grid_.PlaceCursor(1, ColumnOf(kProcLloc));
    const RecordedChart& bars = Recorded(site_.pane);
    ASSERT_EQ(bars.series.size(), 1u);
    EXPECT_EQ(bars.series[0].front(), pages_->Series(SeriesOf(kProcLloc))->Max());
    EXPECT_EQ(bars.colors.front(), PageChartRgb(255, 0, 0));
    // The contents of the fixture are not written down here; the expected name and the maximum are
    // read from the page itself.
    const std::u16string first = state.RowHeaders[static_cast<size_t>(pages_->GridRowToItem(1, 1))];
    EXPECT_EQ(bars.footer, u"Red = " + first);

    PageCorrelation correlation(*pages_, window_);
    EXPECT_TRUE(correlation.BuildCorrelationText());
    EXPECT_TRUE(correlation.CorrelationMatrixText().starts_with(u"Correlation r\t"));

    // The line search finds the first row's procedure from the last row.
    PageFind find(*pages_, grid_, window_);
    // The row after the last one is row 1, so the procedure is found there at once, before another
    // name containing the same text could match.
    grid_.PlaceCursor(state.RowCount, ColumnOf(kProcLloc));
    prompts_.AnswerInput(first);
    find.FindLine(false);
    EXPECT_EQ(grid_.row, 1);
    prompts_.ExpectPrompts({Prompt::Input(u"Tallyscope", u"Find line: ")});
}

}  // namespace
}  // namespace codrovan
