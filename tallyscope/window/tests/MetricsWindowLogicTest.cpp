// Tallyscope's main window controller over a scripted catalogue of 25 items and recording views:
// the layout, the grid's cells and colours, the statistics panel, the analyzer's Move command,
// the keys and the selection list.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/ViewerStart.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "tallyscope/window/MetricsCommands.h"
#include "tallyscope/window/MetricsWindowLogic.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"

namespace codrovan {
namespace {

// The limit rules in the fixture's settings repeat 4001 and 4120 as text, so an id changed here
// has to be changed there as well.
constexpr int32_t kLines = 4001, kLloc = 4012, kCC = 4120;
constexpr int32_t kItems = 25;

// 25 items: LINES has no value anywhere, LLOC is 5 everywhere, CC runs 1..10 and three items at 11,
// 12 and 13.
class ScriptedReader final : public PageReader {
  public:
    // LINES gets a series without values instead of no series at all: MetricAvailable stays true,
    // so the page keeps a column for it that has nothing to show.
    ScriptedReader() {
        series[kLines].Init(kItems, true);
        series[kLines].CalcStats();
        series[kLloc].Init(kItems, true);
        series[kCC].Init(kItems, true);
        for (int32_t i = 1; i <= kItems; ++i) {
            series[kLloc].AddValueIndex(5, i);
            // Item 10 gives 9 % 10 + 1 = 10, item 11 starts over at 1 and item 22 gives 2; item 23
            // gives 23 - 12 = 11. With the rule of at most 10 exactly items 23, 24 and 25 break
            // it, the 3 of 25 (12%) that the panel tests expect.
            series[kCC].AddValueIndex(i <= 22 ? (i - 1) % 10 + 1 : i - 12, i);
        }
        // The statistics are computed after the loop, once all 25 values are in.
        series[kLloc].CalcStats();
        series[kCC].CalcStats();
    }
    void SetDataMode(int32_t mode, int32_t, int32_t) override { dataMode = mode; }
    void SetCompareItem(const std::u16string&) override {}
    // Nothing is open before the first data mode.
    int32_t GetClassSize(int32_t) override { return dataMode < 0 ? 0 : size; }
    bool MetricAvailable(int32_t metricId) override { return series.count(metricId) > 0; }
    // Throws for a metric without a series, so a caller has to ask MetricAvailable first.
    CStats GetValues(int32_t metricId) override { return series.at(metricId); }
    void GetRowHeaders(std::vector<std::u16string>& rowHeaders, int32_t,
                       std::vector<int32_t>& rowOrder) override {
        // Both lists are counted from 1: index 0 holds a filler, and item n with its name "Pn"
        // stands at index n. The length follows kItems and not size, so a test that lowers size
        // still gets 25 names.
        rowHeaders.assign(1, u"");
        rowOrder.assign(1, 0);
        for (int32_t i = 1; i <= kItems; ++i) {
            rowHeaders.push_back(u"P" + FromUtf8(std::to_string(i)));
            rowOrder.push_back(i);
        }
    }
    // When asked, every analysis in a row of its own: row n of the time page shows analysis n, the
    // pages of analyses (data mode 7 and 6) list them the other way round.
    int32_t GridRowToMTXDatabase(int32_t row) override {
        if (!rowPerAnalysis) return 1;
        // With size 25, analysis 3 stands on row 3 of the time page and on row 25 + 1 - 3 = 23 of
        // the other two. The formula is its own inverse, so it also turns an analysis into its
        // row.
        return dataMode == 6 || dataMode == 7 ? size + 1 - row : row;
    }
    // The list gets one line whatever is asked for, but the returned analysis is the one passed in
    // when rows stand for analyses. Without that a named analysis would fall back to 1 on every
    // refill.
    int32_t FillCombo(ListTarget& combo, int32_t, int32_t selected) override {
        combo.Clear();
        combo.AddItemWithData(u"Analysis", 1);
        combo.Select(0);
        return rowPerAnalysis && selected > 0 ? selected : 1;
    }
    void FillComboRecords(ListTarget& combo) override { combo.Clear(); }
    bool OpenDatabase2(int32_t) override { return true; }
    std::u16string GetDatabaseDetails(int32_t) override { return u"Details"; }

    std::map<int32_t, CStats> series;
    int32_t dataMode = -1;
    int32_t size = kItems;
    bool rowPerAnalysis = false;
};

class ScriptedDatabase final : public WindowDatabase {
  public:
    // The name is not looked at: the answer is the number a test put in opened.
    int32_t LocateAndOpenDatabase(const std::u16string&, bool) override { return opened; }
    // The comma operator counts the search and still returns 0.
    int32_t FindDefaultDatabases() override { return ++searches, 0; }
    std::u16string GetItemFilename(int32_t metricClass, int32_t item) override {
        asked.push_back({metricClass, item});
        // Item 7 plays a procedure whose file is unknown. The other path holds blanks and quotes
        // so that the Move command has something to quote and to double.
        return item == 7 ? std::u16string() : u"/src/My \"Old\" Module.bas";
    }
    int32_t FillCombo(ListTarget& list, int32_t, int32_t) override {
        list.AddItemWithData(u"Analysis", 1);
        return 1;
    }
    int32_t RecordCount() const override { return records; }

    int searches = 0, records = 1, opened = 1;
    std::vector<std::pair<int32_t, int32_t>> asked;
};

// Keeps what the controller sets in plain fields that the tests read and change. Nothing here
// calls back into the controller: a moved cursor raises no event, so a test that needs a column or
// cell entered calls EnterColumn or EnterCell itself.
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
    void PlaceCursor(int32_t r, int32_t c) override { row = r, column = c; }
    void DisableRefresh() override {}
    void EnableRefresh() override {}
    // Counted even between DisableRefresh and EnableRefresh, which do nothing here.
    void Refresh() override { ++refreshes; }
    int32_t Width() const override { return 3000; }

    int32_t rows = 0, columns = 0, fixed = 0, sort = 0, row = 1, column = 1;
    int refreshes = 0;
};

class RecordingView final : public MetricsWindowView {
  public:
    void SetCaption(const std::u16string& text) override { caption = text; }
    double ScaleWidth() const override { return width; }
    double ScaleHeight() const override { return height; }
    void LimitSize(double w, double h) override { limit = {w, h}; }
    // Only the last place of each control is kept, so a control that a later layout leaves alone
    // still shows its earlier place.
    void Move(MetricsControl control, const TwipsRect& place) override { places[control] = place; }
    // Tabs 300 twips high.
    TwipsRect TabClientArea() const override {
        // The tabs must have been moved before their client area is asked for, as at() throws for
        // a control without a place. The area loses 15 twips on each side and 330 in height; tabs
        // only 30 high would give -300, which is held at 0.
        const TwipsRect tabs = places.at(MetricsControl::Tabs);
        return {tabs.Left + 15, tabs.Top + 300, tabs.Width - 30, std::max(tabs.Height - 330, 0.0)};
    }
    double TextHeightW() const override { return 195; }
    double PixelTwipsY() const override { return 15; }
    void Repaint() override { ++repaints; }
    void SetDatabaseDetails(const std::u16string& text) override { details = text; }
    // A fixed 6 twips for each character makes measured widths independent of the fonts of the
    // machine.
    double TextWidth(const std::u16string& text) override { return 6.0 * static_cast<double>(text.size()); }
    void ShowStatistics(const StatisticsTexts& texts) override { shown = texts; }
    // Records the pane and whether a picture came with it, in call order, so back() tells which
    // pane was touched last.
    void ShowChart(int pane, DrawingSurface* picture) override {
        charts.push_back({pane, picture != nullptr});
    }
    void SetChartsVisible(bool visible) override { chartsVisible = visible; }
    void ShowTab(int32_t t) override { tab = t; }
    void ShowAbout() override { ++abouts; }
    void ShowMessage(const std::u16string& text) override { messages.push_back(text); }
    void ShowChartWindow(std::shared_ptr<PageChart> chart) override {
        chartWindows.push_back(std::move(chart));
    }
    void SetGridSortable(bool on) override { sortable = on; }

    double width = 7965, height = 6795;
    std::pair<double, double> limit;
    std::map<MetricsControl, TwipsRect> places;
    std::u16string caption, details;
    StatisticsTexts shown;
    std::vector<std::pair<int, bool>> charts;
    std::vector<std::u16string> messages;
    bool chartsVisible = false;
    bool sortable = true;
    std::vector<std::shared_ptr<PageChart>> chartWindows;
    int32_t tab = 0;
    int repaints = 0, abouts = 0;
};

// Chart objects that draw nothing, counted by kind.
class CountedChart final : public PageChart {
  public:
    void SetChartType(int32_t) override {}
    void SetData(int16_t, const SeriesArray&) override {}
    void SetDataKiviat(int16_t, const SeriesArray&, const std::vector<std::u16string>&, bool) override {}
    void SetDataColors(const std::vector<int32_t>&) override {}
    void SetDataLabels(const std::vector<std::u16string>&) override {}
    void SetLegendData(const std::vector<std::u16string>&) override {}
    void SetSeriesColor(int16_t, int32_t) override {}
    void AddYLine(double, const std::u16string&, int32_t) override {}
    void SetChartNumberFormat(int32_t, int32_t) override {}
    void SetTitle(const std::u16string& text) override { title = text; }
    void SetFooterText(const std::u16string&) override {}
    void SetHasLegend(bool) override {}
    void SetHighlightArrowDataPoint(int32_t) override {}
    void Draw(bool) override {}
    // WindowCharts hands the metafile of a value chart to the view, so such a chart arrives as a
    // null picture. The recorded flag therefore can't tell a drawn chart from a cleared pane; the
    // tests look at the pane number or at the ValueChart object.
    DrawingSurface* GetMetafile() const override { return nullptr; }
    std::u16string title;
};

// Histograms and the other charts are counted apart: HistogramChart builds its object directly and
// leaves the charts counter as it is.
class CountingMaker final : public PageChartMaker {
  public:
    std::unique_ptr<PageChart> NewChart() override {
        ++charts;
        return std::make_unique<CountedChart>();
    }
    std::unique_ptr<PageChart> HistogramChart(int32_t, const std::u16string& title, const std::u16string&,
                                              std::shared_ptr<CStats>, std::shared_ptr<CStats>) override {
        ++histograms;
        auto chart = std::make_unique<CountedChart>();
        chart->SetTitle(title);
        return chart;
    }
    int charts = 0, histograms = 0;
};

class RecordingLink final : public AnalyzerLink {
  public:
    // Accepts each command, so an exchange that starts with "Hello" goes on to the command proper.
    bool Execute(std::u16string_view command) override {
        commands.emplace_back(command);
        return true;
    }
    std::vector<std::u16string> commands;
};

// The order of the members matters: logic_ holds pointers to the scripted objects and the settings
// above it, and being declared last it is destroyed first, while they still exist.
class MetricsWindowLogicTest : public ::testing::Test {
  protected:
    MetricsWindowLogicTest() {
        // The counter gives every test's fixture a folder of its own within the run, so settings
        // written by one test are not read by the next.
        const std::string folder = codrovan::testing::TestTempPath("window-" + std::to_string(++count_));
        std::filesystem::create_directories(folder);
        settings_ = std::make_unique<SettingsStore>(folder + "/settings.ini");
        // A user set: CC at most 10, LINES at most 100.
        settings_->Write(u"Limits\\1", u"Name", u"Mine");
        settings_->Write(u"Limits\\1", u"Version", u"1");
        settings_->Write(u"Limits\\1", u"Rules", u"2");
        settings_->Write(u"Limits\\1\\Rule1", u"Metric", u"4120");
        settings_->Write(u"Limits\\1\\Rule1", u"LimitType", u"0");
        settings_->Write(u"Limits\\1\\Rule1", u"Limit", u"10");
        settings_->Write(u"Limits\\1\\Rule2", u"Metric", u"4001");
        settings_->Write(u"Limits\\1\\Rule2", u"LimitType", u"0");
        settings_->Write(u"Limits\\1\\Rule2", u"Limit", u"100");
        // Makes the set under Limits\1 the current one. Tests that need no limits switch to "0"
        // through SetLimit.
        settings_->Write(u"Limits", u"CurrentLimit", u"1");
    }

    // Builds a new controller over the same scripted objects and drops the one before. A reference
    // from an earlier call is dead afterwards, which is why tests that load twice take a second
    // reference. The grid, the view and the lists keep what the first controller left in them,
    // counters included.
    MetricsWindowLogic& Logic(AnalyzerLink* link = nullptr) {
        MetricsWindowLogic::Views views;
        views.reader = &reader_;
        views.database = &database_;
        views.grid = &grid_;
        views.window = &view_;
        views.analysis = &analysis_;
        views.inTimeStyle = &style_;
        views.compareClass = &compareClass_;
        views.compareRecord = &compareRecord_;
        views.metricLimit = &limits_;
        views.metricSelection = &selections_;
        views.settings = settings_.get();
        views.link = link;
        views.chartMaker = &maker_;
        // A function that returns the filter, not the filter itself; this filter lets every metric
        // id through.
        views.selection = [] { return std::function<bool(int32_t)>([](int32_t) { return true; }); };
        logic_ = std::make_unique<MetricsWindowLogic>(std::move(views));
        return *logic_;
    }
    // The window loaded, then on a page, with the cursor's column entered.
    MetricsWindowLogic& OnPage(int32_t page, AnalyzerLink* link = nullptr) {
        MetricsWindowLogic& logic = Logic(link);
        logic.Load(u"", true);
        // Tabs are counted from 1 and pages from 0, so page 5 is tab 6. For page 0 no click is
        // needed, as the load without a file already ends there.
        if (page != 0) logic.TabClicked(page + 1);
        return logic;
    }
    std::u16string Shown(int32_t row, int32_t column, int32_t* color = nullptr) {
        std::u16string text;
        // The colour goes in as -1, which the tests read as "no colour of its own"; 255 is the red
        // of a value outside its rule.
        int32_t c = -1;
        logic_->DataRequest(row, column, text, c);
        if (color) *color = c;
        return text;
    }
    void SetLimit(const char16_t* id) {
        // The store is written first, so that the refresh finds the new id as the current one.
        settings_->Write(u"Limits", u"CurrentLimit", id);
        logic_->RefreshLimits();
    }

    static inline int count_ = 0;
    std::unique_ptr<SettingsStore> settings_;
    CountingMaker maker_;
    ScriptedReader reader_;
    ScriptedDatabase database_;
    RecordingGrid grid_;
    RecordingView view_;
    PageListModel analysis_, style_, compareClass_, compareRecord_, limits_, selections_;
    std::unique_ptr<MetricsWindowLogic> logic_;
};

TEST_F(MetricsWindowLogicTest, LoadsWithoutAFileOnTheFirstPageAndTheAboutBoxOnlyWithoutAnalyses) {
    MetricsWindowLogic& logic = OnPage(0);
    EXPECT_EQ(view_.caption, u"Tallyscope Viewer v4.2");
    EXPECT_EQ(logic.Pages().CurrentPage(), 0);
    EXPECT_EQ(view_.tab, 1);
    EXPECT_EQ(database_.searches, 1);
    EXPECT_EQ(view_.abouts, 0);
    EXPECT_TRUE(view_.chartsVisible);
    EXPECT_EQ(style_.SelectedText(), u"Metric value");
    EXPECT_EQ(compareClass_.SelectedText(), u"Entire analysis");
    EXPECT_EQ(style_.Model().Entries()[3].Text, u"Change/day (\u00B1/d)");
    EXPECT_EQ(compareClass_.Model().Entries()[4].Text, u"Variable:");
    EXPECT_EQ(limits_.GetSelectedItemData(), 1);
    // The view is shared by both loads, and the first one left abouts at 0, so the 1 expected
    // below comes from this second load alone.
    database_.records = 0;
    OnPage(0);
    EXPECT_EQ(view_.abouts, 1);
}

// The file named on the command line stays the current analysis: the time page it opens on puts
// the cursor on its row, and the first click on another tab shows that file, not the one of the
// folder that happens to stand in the first row.
TEST_F(MetricsWindowLogicTest, TheNamedFileStaysCurrentOnTheFirstTabClick) {
    const std::string file = codrovan::testing::TestTempPath("named-analysis.mtx");
    // The content is of no interest, since the scripted database never reads the file.
    std::ofstream(file) << "x";
    reader_.rowPerAnalysis = true;
    // The number the database gives for the named file. On the time page analysis 3 has row 3,
    // which is where the cursor must land.
    database_.opened = 3;
    MetricsWindowLogic& logic = Logic();
    logic.Load(FromUtf8(file), true);
    EXPECT_EQ(logic.Pages().CurrentPage(), 2);
    EXPECT_EQ(grid_.GetCurRow(), 3);
    EXPECT_EQ(logic.Pages().CurrentRecord(), 3);
    // Tab 5 is page 4. The current analysis must survive the change of page and not be taken from
    // row 1 of the new one.
    logic.TabClicked(5);
    EXPECT_EQ(logic.Pages().CurrentPage(), 4);
    EXPECT_EQ(logic.Pages().CurrentRecord(), 3);
    // The page of all analyses lists it elsewhere: the cursor follows it there, and back.
    logic.TabClicked(1);
    EXPECT_EQ(logic.Pages().CurrentRecord(), 3);
    // The reversed list puts analysis 3 on row 23. A cursor that merely kept its row number would
    // stand on 3, which is analysis 23 there.
    EXPECT_EQ(grid_.GetCurRow(), reader_.size + 1 - 3);
    logic.TabClicked(5);
    EXPECT_EQ(logic.Pages().CurrentRecord(), 3);
}

// A project of one analysis on the project in time: the panel says why the page is empty; with
// two analyses it gives the metric's description alone.
TEST_F(MetricsWindowLogicTest, TheProjectInTimeOfOneAnalysisSaysWhyItIsEmpty) {
    // Set before the page is loaded, because the controller reads the size while loading.
    reader_.size = 1;
    MetricsWindowLogic& logic = OnPage(2);
    logic.ShowSeriesStatistics(logic.Pages().SeriesOfMetric(kCC));
    // rfind with position 0 asks whether the text begins with the reason; more text may follow it.
    EXPECT_EQ(view_.shown.Description.rfind(MetricsWindowLogic::kOneAnalysisInTime, 0), 0u);
    reader_.size = 2;
    // A fresh controller is loaded so that the new size of 2 counts; the earlier reference must
    // not be used from here on.
    MetricsWindowLogic& two = OnPage(2);
    two.ShowSeriesStatistics(two.Pages().SeriesOfMetric(kCC));
    EXPECT_EQ(view_.shown.Description.find(MetricsWindowLogic::kOneAnalysisInTime), std::u16string::npos);
    EXPECT_FALSE(view_.shown.Description.empty());
}

TEST_F(MetricsWindowLogicTest, ResizeClampsAndKeepsTheChartsAtFourToThree) {
    MetricsWindowLogic& logic = OnPage(0);
    using C = MetricsControl;
    view_.width = 20000;
    view_.height = 9000;
    // The scripted view raises no resize event, so every change of size or tab in this test is
    // followed by a call to Resize before the places are read.
    logic.Resize();
    // The smallest size the window may take: 5520 + 1935 + 300 = 7755 wide and 6500 high, whatever
    // its present size is.
    EXPECT_EQ(view_.limit, (std::pair<double, double>{5520 + 1935 + 300, 6500}));
    // Copies, so the comparisons below hold the places of this one layout.
    const TwipsRect one = view_.places[C::MetaView1], two = view_.places[C::MetaView2];
    EXPECT_NEAR(one.Width / one.Height, 4.0 / 3, 1e-9);
    // The panes stand side by side with a gap of 30 twips.
    EXPECT_EQ(two.Left, one.Left + one.Width + 30);
    EXPECT_EQ(two.Top, one.Top);
    EXPECT_EQ(two.Width, one.Width);
    // Pages 0 and 1 hide the lists: the grid moves up to the analysis list's top.
    EXPECT_EQ(view_.places[C::OwnerGrid].Top, 750);
    logic.TabClicked(4);
    logic.Resize();
    // Tab 4 is page 3, where the grid starts at 1125. On page 2 it starts at 1515, 390 lower, to
    // leave room for the further lists of that page.
    EXPECT_EQ(view_.places[C::OwnerGrid].Top, 750 + 315 + 60);
    logic.TabClicked(3);
    logic.Resize();
    EXPECT_EQ(view_.places[C::OwnerGrid].Top, 1140 + 315 + 60);
    // The right edge of this list is 7455, which keeps it 300 twips inside the narrowest window
    // allowed.
    EXPECT_EQ(view_.places[C::cboCompareRecord].Left + view_.places[C::cboCompareRecord].Width, 5520 + 1935);
    // A tiny window still gives the strip, the grid and the charts 30 twips.
    view_.width = 100;
    view_.height = 100;
    logic.Resize();
    EXPECT_EQ(view_.places[C::Tabs].Height, 30);
    // A place that comes out negative keeps the present one, as the toolkit's moves do.
    EXPECT_GE(view_.places[C::OwnerGrid].Height, 30);
    EXPECT_EQ(view_.places[C::MetaView1].Width, 30);
    EXPECT_EQ(view_.places[C::MetaView1].Height, 30);
}

TEST_F(MetricsWindowLogicTest, CellsShowDashesAndRedValuesOutsideTheRule) {
    MetricsWindowLogic& logic = OnPage(5);
    // Three series make columns 2 to 4 in the order LINES, LLOC, CC; column 1 holds the item's
    // name. The column numbers in the tests of this page rest on that.
    ASSERT_EQ(logic.Pages().Page(5).SeriesCount, 3);
    int32_t color = 0;
    // Column 2 LINES: no value.
    EXPECT_EQ(Shown(1, 2, &color), u"-");
    EXPECT_EQ(color, -1);
    // The dash belongs to the grid's display only. As text the cell is empty and as a value it is
    // monostate, so a missing value is never mistaken for 0.
    EXPECT_EQ(logic.GetCellText(1, 2, 1), u"");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(logic.GetCellValue(1, 2)));
    EXPECT_EQ(Shown(1, 1), u"P1");
    // Column 4 CC: 10 is inside, 11 outside.
    EXPECT_EQ(Shown(10, 4, &color), u"10");
    EXPECT_EQ(color, -1);
    EXPECT_EQ(Shown(23, 4, &color), u"11");
    EXPECT_EQ(color, 255);
    double value = 0;
    EXPECT_TRUE(logic.GetCellNumber(23, 4, value));
    EXPECT_EQ(value, 11);
    EXPECT_EQ(logic.GetCellText(23, 4, 1), u"11");
    // A row past the 25 items gives an empty text and no failure.
    EXPECT_EQ(logic.GetCellText(40, 4, 1), u"");
    SetLimit(u"0");  // <No limits>
    // Without a rule the same value is shown, only the red is gone.
    EXPECT_EQ(Shown(23, 4, &color), u"11");
    EXPECT_EQ(color, -1);

    // Rotated: row 3 is CC, column c the item c - 2.
    SetLimit(u"1");
    logic.Pages().SetRotated(true);
    logic.ReloadPage();
    // Column 25 is item 25 - 2 = 23, whose 11 breaks the rule, so the colour follows the metric
    // and the item and not the grid position.
    EXPECT_EQ(Shown(3, 25, &color), u"11");
    EXPECT_EQ(color, 255);
    EXPECT_EQ(logic.GetCellText(3, 25, 2), u"11");
    EXPECT_EQ(std::get<std::u16string>(logic.GetCellValue(3, 2)), u"Cyclomatic complexity");
    // Row 1 is LINES and column 3 is item 1: the dash for a missing value is kept when rotated.
    EXPECT_EQ(Shown(1, 3), u"-");
}

TEST_F(MetricsWindowLogicTest, ChangesInTimeAreNeverRed) {
    MetricsWindowLogic& logic = OnPage(2);
    int32_t color = 0;
    // Positions count the metrics from 1 and column 1 is the row's heading, hence the + 1. The
    // check that follows stops the test when the metric is not on the page, where column 1 would
    // be read instead.
    const int32_t cc = logic.Pages().PagePositionOfMetric(kCC) + 1;
    ASSERT_GT(cc, 1);
    // The plain value 11 is red first, which proves that the rule applies to this cell before the
    // style is changed.
    Shown(23, cc, &color);
    EXPECT_EQ(color, 255);
    style_.Select(1);  // Change (+/-)
    // Choosing a line of the list model does not tell the controller, so the click is passed on by
    // hand.
    logic.InTimeStyleClicked();
    EXPECT_EQ(reader_.dataMode, 2);
    color = -1;
    // The cell must still show something; otherwise the missing colour would prove nothing.
    EXPECT_FALSE(Shown(23, cc, &color).empty());
    EXPECT_EQ(color, -1);
}

TEST_F(MetricsWindowLogicTest, ThePanelOfAColumn) {
    MetricsWindowLogic& logic = OnPage(5);
    logic.EnterColumn(4);  // CC
    // A reference to the view's texts, not a copy: it shows whatever column is entered last, so it
    // stands for CC only until the next EnterColumn.
    const StatisticsTexts& cc = view_.shown;
    EXPECT_EQ(cc.Caption, u"CC Cyclomatic complexity");
    EXPECT_EQ(cc.Count, u"25");
    EXPECT_EQ(cc.Range, u"1 .. 13");
    EXPECT_EQ(cc.Limits, u"<= 10");
    // Items 23, 24 and 25 are above 10: 3 of 25 is 12%.
    EXPECT_EQ(cc.Problematic, u"3 (12%)");
    EXPECT_FALSE(cc.Avg.empty());
    EXPECT_FALSE(cc.Skew.empty());
    EXPECT_FALSE(cc.Outliers.empty());
    EXPECT_EQ(logic.Pages().LastMetric(), kCC);
    // The page's charts: the histogram of the column in the first pane, its value chart in the second.
    EXPECT_GE(maker_.histograms, 1);
    EXPECT_GE(maker_.charts, 1);
    EXPECT_NE(logic.Charts().ChartSet(), nullptr);
    // Entering a column ends with the first pane; entering a cell, further down, ends with the
    // value chart in the second.
    EXPECT_EQ(view_.charts.back().first, 1);
    logic.EnterCell(1, 4);
    EXPECT_NE(logic.Charts().ChartSet()->ValueChart(), nullptr);
    EXPECT_EQ(view_.charts.back().first, 2);
    // All 25 values are 5, so the standard deviation is 0. Skewness and kurtosis divide by it and
    // have no value, and the panel leaves them blank.
    logic.EnterColumn(3);  // LLOC, constant, no rule
    EXPECT_EQ(view_.shown.Skew, u"");
    EXPECT_EQ(view_.shown.Kurtosis, u"");
    EXPECT_EQ(view_.shown.Limits, u"None");
    // The dash means that no rule exists. LINES below has a rule but no values, and there the
    // count is "0".
    EXPECT_EQ(view_.shown.Problematic, u"-");
    EXPECT_EQ(view_.shown.Avg, u"5.0");
    logic.EnterColumn(2);  // LINES, no values, a rule
    EXPECT_EQ(view_.shown.Count, u"0");
    EXPECT_EQ(view_.shown.Range, u"");
    EXPECT_EQ(view_.shown.Limits, u"<= 100");
    EXPECT_EQ(view_.shown.Problematic, u"0");
    // Series 0 stands for no series and empties the whole panel.
    logic.ShowSeriesStatistics(0);
    EXPECT_EQ(view_.shown, StatisticsTexts{});
    // In a caption a single ampersand marks the access key, so it is doubled to be shown as a
    // character.
    EXPECT_EQ(MetricsWindowLogic::EscapedCaption(u"A&B"), u"A&&B");

    // Page 0: the count, the range, the limit and the problematic count only.
    MetricsWindowLogic& first = OnPage(0);
    // The series number is looked up from the metric id, because the same metric need not have the
    // same number on each page.
    first.ShowSeriesStatistics(first.Pages().SeriesOfMetric(kCC));
    EXPECT_EQ(view_.shown.Count, u"25");
    // Procedure metrics stand for their average over an analysis here.
    EXPECT_EQ(view_.shown.Range, u"1.0 .. 13.0");
    EXPECT_EQ(view_.shown.Problematic, u"3 (12%)");
    EXPECT_EQ(view_.shown.Avg, u"");
    EXPECT_EQ(view_.shown.StdDev, u"");
    EXPECT_EQ(view_.shown.Q5Q95, u"");
    EXPECT_EQ(view_.shown.Sum, u"");
    EXPECT_EQ(view_.shown.Outliers, u"");
}

TEST_F(MetricsWindowLogicTest, DoubleClickAsksTheAnalyzerToMoveToTheItem) {
    RecordingLink link;
    MetricsWindowLogic& logic = OnPage(5, &link);
    logic.DblClickCell(3, 4);
    // The greeting goes first, then the command with the path in quotes and each quote inside it
    // doubled. The name of item 3 ends the line.
    EXPECT_EQ(link.commands,
              (std::vector<std::u16string>{u"Hello", u"Move P \"/src/My \"\"Old\"\" Module.bas\" P3"}));
    // Row 3 must be asked for as item 3, in class 3.
    EXPECT_EQ(database_.asked.back(), (std::pair<int32_t, int32_t>{3, 3}));
    link.commands.clear();
    logic.DblClickCell(7, 4);  // a procedure whose file is unknown
    // Without a file name there is nothing to move to, so not even the greeting is sent.
    EXPECT_TRUE(link.commands.empty());
    logic.TabClicked(4);
    logic.DblClickCell(2, 2);
    // On page 3 the row's own name is the target, and it is sent as "F" without a second name.
    EXPECT_EQ(link.commands.back(), u"Move F \"P2\"");
    // The rows of pages 0 to 2 lead to no place in the source, so a double click sends nothing.
    // The list is emptied before each page so that one page can't hide another's command.
    for (int32_t page : {0, 1, 2}) {
        link.commands.clear();
        logic.TabClicked(page + 1);
        logic.DblClickCell(1, 3);
        EXPECT_TRUE(link.commands.empty()) << page;
    }
    // Without an analyzer nothing is sent and nothing is shown.
    MetricsWindowLogic& alone = OnPage(5);
    // The fixture passes no link this time, and the command must come back as False without a
    // message to the user.
    EXPECT_FALSE(alone.SendAnalyzerCommand(u"Move P x y"));
    alone.DblClickCell(3, 4);
    EXPECT_TRUE(view_.messages.empty());
}

TEST_F(MetricsWindowLogicTest, KeysStopAtTheFirstAndLastPage) {
    MetricsWindowLogic& logic = OnPage(6);
    // The key counts as handled even though the last page stays, so it is not passed on to the
    // control with the focus.
    EXPECT_TRUE(logic.KeyDown(34, 2));  // Ctrl+PgDn
    EXPECT_EQ(logic.Pages().CurrentPage(), 6);
    EXPECT_TRUE(logic.KeyDown(9, 2));  // Ctrl+Tab
    EXPECT_EQ(logic.Pages().CurrentPage(), 6);
    EXPECT_TRUE(logic.KeyDown(33, 2));  // Ctrl+PgUp
    EXPECT_EQ(logic.Pages().CurrentPage(), 5);
    // The view is told the tab, which is the page plus one: page 5 is tab 6.
    EXPECT_EQ(view_.tab, 6);
    EXPECT_TRUE(logic.KeyDown(9, 3));  // Ctrl+Shift+Tab
    EXPECT_EQ(logic.Pages().CurrentPage(), 4);
    MetricsWindowLogic& first = OnPage(0);
    EXPECT_TRUE(first.KeyDown(33, 2));
    EXPECT_TRUE(first.KeyDown(9, 3));
    EXPECT_EQ(first.Pages().CurrentPage(), 0);
    // The same key without Ctrl is not handled, nor is Ctrl with a key that has no meaning here.
    EXPECT_FALSE(first.KeyDown(34, 0));
    EXPECT_FALSE(first.KeyDown(65, 2));
}

TEST_F(MetricsWindowLogicTest, ASelectionChosenWhileTheEditorIsOpenLoadsNothing) {
    MetricsWindowLogic& logic = OnPage(3);
    selections_.Select(selections_.FindItemData(-1));
    logic.SetSelectionDialogOpen(true);
    // Repaints stand for a reloaded page: the count must stay while the dialog is open and rise by
    // exactly one for the same click after it has closed.
    const int before = view_.repaints;
    logic.MetricSelectionClicked();
    EXPECT_EQ(view_.repaints, before);
    logic.SetSelectionDialogOpen(false);
    logic.MetricSelectionClicked();
    EXPECT_EQ(view_.repaints, before + 1);
    // The id is stored as the text of the line's item data.
    EXPECT_EQ(settings_->Read(u"Selections", u"CurrentSelection"), u"-1");
}

TEST_F(MetricsWindowLogicTest, ChoosingALimitSetRecolours) {
    MetricsWindowLogic& logic = OnPage(5);
    // A column with a rule has to be entered first. The panel then shows "<= 10", and its change
    // to "None" proves that the new set reached it.
    logic.EnterColumn(4);
    limits_.Select(limits_.FindItemData(0));
    const int before = grid_.refreshes;
    logic.MetricLimitClicked();
    EXPECT_EQ(settings_->Read(u"Limits", u"CurrentLimit"), u"0");
    EXPECT_EQ(view_.shown.Limits, u"None");
    EXPECT_GT(grid_.refreshes, before);
}

TEST_F(MetricsWindowLogicTest, SelectDazavazTakesTheAcceptedLine) {
    struct Picker final : AnalysisPicker {
        PageListModel list;
        bool accept = true;
        std::u16string caption;
        ListTarget& List() override { return list; }
        bool Show(const std::u16string& text) override {
            caption = text;
            // Plays the user choosing the first line, whose item data is 1 in the scripted lists.
            list.Select(0);
            return accept;
        }
        int32_t SelectedData() const override { return list.GetSelectedItemData(); }
    } picker;
    MetricsWindowLogic& logic = OnPage(0);
    EXPECT_EQ(logic.SelectDazavaz(picker), 1);
    EXPECT_EQ(picker.caption, u"Select project");
    picker.accept = false;
    // The line is still selected in the list, yet a declined dialog must give 0 and not its
    // number.
    EXPECT_EQ(logic.SelectDazavaz(picker), 0);
}

// ---- the menu commands

class ScriptedDialogs final : public MetricsCommandDialogs {
  public:
    // Records what the command asked for, then answers with the metrics and the OK or Cancel set
    // by the test. The choice is filled in even on Cancel, so a command that ignores the result
    // would be noticed.
    bool PickMetrics(int32_t metricClass, int32_t metric, std::vector<int32_t>& chosen) override {
        picked.push_back({metricClass, metric});
        chosen = choose;
        return confirm;
    }
    void ShowCorrelationWindow(int32_t first, int32_t second) override {
        correlations.push_back({first, second});
    }
    bool PickProjectPair(const std::function<void(ListTarget&)>&, int32_t&, int32_t&) override {
        ++pairs;
        // Always a Cancel, so the command ends after the question and the report itself is not
        // started.
        return false;
    }
    AnalysisPicker& ProjectPicker() override { return picker; }
    void Open(const std::u16string& folder) override { opened.push_back(folder); }

    struct Picker final : AnalysisPicker {
        PageListModel list;
        int shown = 0;
        ListTarget& List() override { return list; }
        // Counts the question and cancels it.
        bool Show(const std::u16string&) override { return ++shown, false; }
        int32_t SelectedData() const override { return 0; }
    } picker;
    std::vector<int32_t> choose;
    bool confirm = true;
    std::vector<std::pair<int32_t, int32_t>> picked, correlations;
    std::vector<std::u16string> opened;
    int pairs = 0;
};

class MetricsCommandsTest : public MetricsWindowLogicTest {
  protected:
    MetricsCommands& Commands(int32_t page) {
        // The page is loaded first because the commands keep to the controller in logic_. Each
        // call replaces both objects, so a reference from an earlier call must not be used again.
        OnPage(page);
        commands_ = std::make_unique<MetricsCommands>(*logic_, dialogs_, MetricRead::Services{}, *settings_);
        return *commands_;
    }
    static Prompt Exclamation(std::u16string text) {
        return Prompt::Message(u"", std::move(text), MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
    }
    ScriptedPrompts prompts_;
    ScriptedDialogs dialogs_;
    // Belongs to the derived fixture, so it is destroyed before the controller it works on.
    std::unique_ptr<MetricsCommands> commands_;
};

TEST_F(MetricsCommandsTest, TheTimeChartOnlyOnTheProjectInTime) {
    for (int32_t page = 0; page < 7; ++page) EXPECT_EQ(Commands(page).TimeChartEnabled(), page == 2) << page;
}

TEST_F(MetricsCommandsTest, CompareChartsOfMetricsThePageDoesNotShowGiveNoData) {
    MetricsCommands& commands = Commands(5);
    logic_->EnterColumn(4);  // CC
    // Neither id has a series in the scripted reader, so nothing is left to draw and the user gets
    // the message in place of an empty window.
    dialogs_.choose = {2001, 9999};
    // The answer is queued before the command runs, because the prompt comes up inside the call.
    prompts_.Answer(MsgBoxResult::vbOK);
    commands.CompareCharts(0);
    prompts_.ExpectPrompts({Exclamation(u"No data")});
    ASSERT_EQ(dialogs_.picked.size(), 1u);
    // The dialog is opened for class 3 with the metric of the cursor's column already proposed.
    EXPECT_EQ(dialogs_.picked[0], (std::pair<int32_t, int32_t>{3, kCC}));
    EXPECT_TRUE(view_.chartWindows.empty());
    // One unknown id among two known ones does not stop the chart.
    dialogs_.choose = {9999, kCC, kLloc};
    commands.CompareCharts(1);
    EXPECT_EQ(view_.chartWindows.size(), 1u);
    // The chosen metrics are still set, so only the Cancel keeps the number of windows at 1.
    dialogs_.confirm = false;
    commands.CompareCharts(0);
    EXPECT_EQ(view_.chartWindows.size(), 1u);
    // The Chart menu's single charts of the current column open the chart window.
    commands.BarChart();
    commands.HistogramChart();
    EXPECT_EQ(view_.chartWindows.size(), 3u);
}

TEST_F(MetricsCommandsTest, ChartsOfOneRowAreRefused) {
    reader_.size = 1;
    MetricsCommands& commands = Commands(5);
    prompts_.Answer(MsgBoxResult::vbOK);
    commands.XYChart();
    prompts_.ExpectPrompts({Exclamation(u"XY chart requires at least 2 lines of data.")});
    // The refusal comes before any window or dialog; the time chart below likewise never asks for
    // metrics.
    EXPECT_TRUE(dialogs_.correlations.empty());
    MetricsCommands& time = Commands(2);
    prompts_.Answer(MsgBoxResult::vbOK);
    time.TimeChart();
    prompts_.ExpectPrompts({Exclamation(u"This chart requires at least 2 analyses of the same project.")});
    EXPECT_TRUE(dialogs_.picked.empty());
}

TEST_F(MetricsCommandsTest, XYChartOpensTheCorrelationWindow) {
    MetricsCommands& commands = Commands(5);
    const std::vector<PageMetric> metrics = logic_->Pages().PageMetrics();
    ASSERT_GE(metrics.size(), 3u);
    // Y is the chosen column's metric, X the page's next one: never Y = X, which draws nothing.
    logic_->EnterColumn(4);
    const int32_t chosen = logic_->Pages().SelectedCellMetric();
    commands.XYChart();
    ASSERT_EQ(dialogs_.correlations.size(), 1u);
    EXPECT_EQ(dialogs_.correlations[0].second, chosen);
    EXPECT_NE(dialogs_.correlations[0].first, chosen);
    // X is only required to be another metric of this page, not a particular one.
    EXPECT_TRUE(std::any_of(metrics.begin(), metrics.end(),
                            [&](const PageMetric& m) { return m.Id == dialogs_.correlations[0].first; }));
    // Outside the metric columns: the page's first two metrics.
    logic_->EnterColumn(1);
    // Column 1 holds the names and gives no metric, so Y falls back to the first metric and X to
    // the second.
    commands.XYChart();
    ASSERT_EQ(dialogs_.correlations.size(), 2u);
    EXPECT_EQ(dialogs_.correlations[1], std::make_pair(metrics[1].Id, metrics[0].Id));
}

TEST_F(MetricsCommandsTest, ReportsOfAProjectNeedAChoice) {
    MetricsCommands& commands = Commands(0);
    commands.StatusReport();
    commands.LimitsReport();
    commands.CompareStatusReport();
    // The status and the limits report each ask for one project, while the comparison asks once
    // for a pair. All three questions are cancelled, and that must pass without a message.
    EXPECT_EQ(dialogs_.picker.shown, 2);
    EXPECT_EQ(dialogs_.pairs, 1);
    prompts_.ExpectPrompts({});
}

TEST_F(MetricsCommandsTest, ExploringReportsOpensTheFolderOfTheLastOne) {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Removing it first makes sure that the folder does not exist yet.
    const std::string scratch = codrovan::testing::TestTempPath("explore-" + std::to_string(::getpid()));
    std::filesystem::remove_all(scratch);
    MetricsCommands& commands = Commands(0);
    // No report saved, and no analysis file whose folder the first one would be proposed in.
    ReportMetrics::ReportFolder().clear();
    prompts_.Answer(MsgBoxResult::vbOK);
    commands.ExploreReports();
    prompts_.ExpectPrompts(
        {Exclamation(u"No report saved yet: each report goes where you choose in \"Save report as\".")});
    // A folder that is set but not on disk counts like none: the same message appears and nothing
    // is opened until it has been created.
    ReportMetrics::ReportFolder() = FromUtf8(scratch);
    prompts_.Answer(MsgBoxResult::vbOK);
    commands.ExploreReports();
    prompts_.ExpectPrompts(
        {Exclamation(u"No report saved yet: each report goes where you choose in \"Save report as\".")});
    std::filesystem::create_directories(scratch);
    commands.ExploreReports();
    EXPECT_EQ(dialogs_.opened, std::vector<std::u16string>{FromUtf8(scratch)});
    ReportMetrics::ReportFolder().clear();
    std::filesystem::remove_all(scratch);
}

TEST_F(MetricsCommandsTest, DisplayChartsIsStoredAndHidesThePanes) {
    MetricsCommands& commands = Commands(5);
    logic_->EnterColumn(4);
    commands.ToggleDisplayCharts();
    EXPECT_FALSE(logic_->DisplayCharts());
    EXPECT_FALSE(view_.chartsVisible);
    EXPECT_EQ(settings_->Read(u"Options", u"DisplayCharts"), u"0");
    // The second pane is emptied last and gets no picture while the charts are off.
    EXPECT_EQ(view_.charts.back(), (std::pair<int, bool>{2, false}));
    // Reads the option back the way a start of the viewer does, so the written form and the reader
    // are checked together.
    EXPECT_FALSE(ViewerStart::Parse({}, u"/", *settings_).DisplayCharts);
    commands.ToggleDisplayCharts();
    // On is stored as "-1" and not as "1"; the parser must accept that form.
    EXPECT_EQ(settings_->Read(u"Options", u"DisplayCharts"), u"-1");
    EXPECT_TRUE(view_.chartsVisible);
    EXPECT_TRUE(ViewerStart::Parse({}, u"/", *settings_).DisplayCharts);
}

TEST_F(MetricsCommandsTest, RotatedViewTwiceReturnsTheCursorUnsorted) {
    MetricsCommands& commands = Commands(5);
    int32_t column = 4;
    logic_->SortBy(column);
    EXPECT_NE(logic_->Pages().Page(5).SortColumn, 0);
    grid_.PlaceCursor(3, 4);
    // The cursor follows its cell. Row 3, column 4 is item 3 of CC; rotated, CC is row 4 - 1 = 3
    // and item 3 is column 3 + 2 = 5. Rotating back gives row 5 - 2 = 3 and column 3 + 1 = 4
    // again.
    commands.ToggleRotated();
    EXPECT_TRUE(logic_->Pages().Rotated());
    // Rotated columns are items and not metrics, and the grid can't be sorted while they are
    // shown.
    EXPECT_FALSE(view_.sortable);
    EXPECT_EQ(logic_->Pages().Page(5).SortColumn, 0);
    EXPECT_EQ(grid_.GetCurRow(), 3);
    EXPECT_EQ(grid_.GetCurColumn(), 5);
    commands.ToggleRotated();
    EXPECT_FALSE(logic_->Pages().Rotated());
    EXPECT_TRUE(view_.sortable);
    EXPECT_EQ(grid_.GetCurRow(), 3);
    EXPECT_EQ(grid_.GetCurColumn(), 4);
    // Only the cursor comes back: the sorting was dropped by the first rotation and is not
    // restored by the second.
    EXPECT_EQ(logic_->Pages().Page(5).SortColumn, 0);
}

}  // namespace
}  // namespace codrovan
