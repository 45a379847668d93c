// The pages of Tallyscope's main window over databases written by the analyzer's own writer: page
// loading and the series table, the cursor's return to the last metric, grid set-up, sorting,
// page switching with its lists, and the page rules of formats, averages and sums.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <type_traits>

#include "passes/metrics/MetricSave.h"
#include "passes/metrics/tests/MtxTestSupport.h"
#include "platform/SettingsStore.h"
#include "platform/Utf.h"
#include "tables/mtxfile/MtxSearchFolders.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/MetricPages.h"
#include "tallyscope/MetricSelection.h"
#include "tallyscope/grid/OwnerGrid.h"
#include "tallyscope/grid/tests/RecordingGridDevice.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScratchDir.h"
#include "testsupport/ScriptedPrompts.h"

namespace codrovan {
namespace {

using testing::MtxClass;
using testing::Serial;

// Drives MetricPages through test doubles and checks what it puts on a grid, a window and four
// lists. The fixture writes databases with MetricSave into a scratch folder, names that folder in
// the reader's settings, and Open then builds the pages over a counting reader. A test saves its
// data first, calls Open next and selects a page last, because loading takes everything from the
// saved files. The grid here keeps the latest value of each setting and a history of cursor
// placements; the window keeps an ordered list of calls. Tests read both directly after the call
// they examine.
class RecordingGrid final : public PageGrid {
  public:
    int32_t Rows() const override { return rows; }
    void SetRows(int32_t value) override { rows = value; }
    int32_t Columns() const override { return columns; }
    void SetColumns(int32_t value) override { columns = value; }
    int32_t FixedColumns() const override { return fixed; }
    void SetFixedColumns(int32_t value) override { fixed = value; }
    void SetColumnCaption(int32_t c, const std::u16string& caption) override { captions[c] = caption; }
    void SetColumnWidth(int32_t c, int32_t pixels) override { widths[c] = pixels; }
    void SetColumnAlignment(int32_t c, int32_t alignment) override { alignments[c] = alignment; }
    int32_t SortColumn() const override { return sort; }
    void SetSortColumn(int32_t value) override { sort = value; }
    int32_t GetCurRow() const override { return row; }
    int32_t GetCurColumn() const override { return column; }
    // Moves the current cell and also logs the placement, so a test can look at the last request
    // with cursor.back() even when the cell did not change.
    void PlaceCursor(int32_t r, int32_t c) override {
        row = r, column = c;
        cursor.push_back({r, c});
    }
    void DisableRefresh() override { ++disabled; }
    void EnableRefresh() override { ++enabled; }
    void Refresh() override {}
    int32_t Width() const override { return width; }

    // A width of 3000 leaves a third of the grid, the cap on a column, at 1000 pixels. A test that
    // wants to see the cap sets a smaller width before it selects a page.
    int32_t rows = 0, columns = 0, fixed = 0, sort = 0, row = 1, column = 1, width = 3000;
    int disabled = 0, enabled = 0;
    // Reading a key with operator[] inserts an empty entry, so a column that was not set up reads
    // as an empty caption or a width of 0.
    std::map<int32_t, std::u16string> captions;
    std::map<int32_t, int32_t> widths, alignments;
    std::vector<std::pair<int32_t, int32_t>> cursor;
};

// Six pixels a character; every call of the panels and handlers becomes one line.
class RecordingWindow final : public PageWindow {
  public:
    // Records the call before running the hook, so a page change raised from the hook finds the
    // outer "Layout" already in the list.
    void Layout() override {
        calls.push_back("Layout");
        if (onLayout) onLayout();
    }
    void Repaint() override { calls.push_back("Repaint"); }
    void Hourglass(bool on) override { calls.push_back(on ? "Hourglass" : "Default"); }
    void SetDatabaseDetails(const std::u16string& text) override { details = text; }
    // The fixed width makes column widths predictable: a 200-character title measures 1200 pixels
    // on any machine, whatever fonts it has.
    double TextWidth(const std::u16string& text) override { return 6.0 * static_cast<double>(text.size()); }
    void ShowSeriesChart(int32_t s) override { calls.push_back("Chart " + std::to_string(s)); }
    void ShowSeriesStatistics(int32_t s) override { calls.push_back("Stats " + std::to_string(s)); }
    void ClearValueChart() override { calls.push_back("NoValueChart"); }
    void RefreshSeriesChart(int32_t r) override { calls.push_back("RefreshChart " + std::to_string(r)); }
    void ClearSumLabel() override { calls.push_back("ClearSum"); }
    void GridRowEntered(int32_t r) override { calls.push_back("Row " + std::to_string(r)); }
    void GridColumnEntered(int32_t c) override { calls.push_back("Column " + std::to_string(c)); }
    // Compares whole strings, so the number is part of the match: "Chart 0" does not count "Chart
    // 3" or "RefreshChart 0".
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    std::vector<std::string> calls;
    std::u16string details;
    // Runs inside Layout, in the middle of a page change. It is how a test raises a second change
    // while the first is still under way.
    std::function<void()> onLayout;
};

// The reader, counting what reads the databases.
class CountingReader final : public PageReader {
  public:
    // Keeps a wrapper over the given MetricRead, which has to outlive this object; the fixture
    // holds both and declares the MetricRead first.
    explicit CountingReader(MetricRead& read) : inner_(read) {}
    void SetDataMode(int32_t mode, int32_t db, int32_t cls) override { inner_.SetDataMode(mode, db, cls); }
    void SetCompareItem(const std::u16string& name) override {
        compareItem = name;
        inner_.SetCompareItem(name);
    }
    // The comma operator bumps the counter before forwarding. Class sizes, availability, values
    // and row headers count as reads; modes, lists and opening a database do not, so refilling a
    // list leaves the counter alone.
    int32_t GetClassSize(int32_t c) override { return ++reads, inner_.GetClassSize(c); }
    bool MetricAvailable(int32_t m) override { return ++reads, inner_.MetricAvailable(m); }
    CStats GetValues(int32_t m) override { return ++reads, inner_.GetValues(m); }
    void GetRowHeaders(std::vector<std::u16string>& h, int32_t c, std::vector<int32_t>& o) override {
        ++reads;
        inner_.GetRowHeaders(h, c, o);
    }
    int32_t GridRowToMTXDatabase(int32_t row) override { return inner_.GridRowToMTXDatabase(row); }
    int32_t FillCombo(ListTarget& combo, int32_t mode, int32_t db) override {
        return inner_.FillCombo(combo, mode, db);
    }
    void FillComboRecords(ListTarget& combo) override { inner_.FillComboRecords(combo); }
    bool OpenDatabase2(int32_t nr) override { return inner_.OpenDatabase2(nr); }
    std::u16string GetDatabaseDetails(int32_t nr) override { return inner_.GetDatabaseDetails(nr); }

    int reads = 0;
    // The last record name handed to the reader, kept because the test has to see which item the
    // pages chose by themselves.
    std::u16string compareItem;

  private:
    MetricReadPages inner_;
};

// Metric ids. In the data saved below, ids from 1000 belong to class 0 (the project), from 2000 to
// class 1 (files) and from 4000 to class 3 (procedures). A file metric such as 2012 can still
// appear on a project page, where it is captioned as a value per file.
constexpr int32_t kLines = 1002, kLloc = 1009, kFileLloc = 2012, kFileLines = 2001, kCalls = 4142;
constexpr int32_t kProcLloc = 4012, kProcCc = 4030, kComments = 1010, kBlank = 1011;

class PagesTest : public ::testing::Test {
  protected:
    // Writes one database. The ASSERT macros return from the function they stand in, which is why
    // it is void; after a failure here the calling test goes on and fails at its own checks.
    void Save(const std::string& name, const std::u16string& title, const std::u16string& project,
              double code, const std::vector<MtxClass>& classes) {
        MetricSave::Services services;
        services.settings = &writerSettings_;
        // A fixed clock, one above the analysis date, keeps the written file independent of the
        // day the test runs.
        services.now = [code] { return code + 1; };
        services.generator = u"Codrovan v10.3.02";
        services.programTitle = u"Codrovan";
        dir_.MakeDir("db");
        MetricSave writer(services);
        ASSERT_TRUE(writer.SaveDatabase(dir_.U16("db/" + name), title, project, code));
        testing::WriteClasses(writer, classes);
        ASSERT_TRUE(writer.Close());
    }
    // Three analyses of P.vbp and one of Q.vbp: project, file and procedure metrics, no variables.
    void SaveAnalyses(const std::u16string& longTitle = u"P") {
        // With k = 1, 2, 3 the project lines are 100, 200 and 300, dated three days apart on 1, 4
        // and 7 May. In a.bas LLOC stays 9 while in c.cls it grows 6, 12, 18, so there are both
        // constant and changing series. The last analysis takes the long title.
        for (int i = 0; i < 3; ++i) {
            const double k = 1 + i;
            Save("p" + std::to_string(i) + ".mtx", i == 2 ? longTitle : u"P", u"P.vbp",
                 Serial(2024, 5, 1 + 3 * i),
                 {{0, {u"P"}, {{kLines, {100 * k}}, {kLloc, {50 * k}}, {kComments, {10 * k}}, {kBlank, {5}}}},
                  {1,
                   {u"a.bas", u"b.frm", u"c.cls"},
                   {{kFileLines, {30, 10 * k, 20}},
                    {kFileLloc, {9, 3, 6 * k}},
                    {2013, {4, 1, 2}},
                    {2014, {2, 0, 1}}}},
                  {3,
                   {u"Main", u"Load", u"Save", u"Quit"},
                   {{kProcLloc, {4, 8, 2, 6}}, {kProcCc, {1, 3, 2, 5}}, {kCalls, {2, 1, 3, 1}}}}});
        }
        // The other project has 7 lines, which brings the sum over all four analyses to 607. It
        // must stay out of page 2, which follows one project through time.
        Save("q.mtx", u"Q", u"Q.vbp", Serial(2024, 6, 1),
             {{0, {u"Q"}, {{kLines, {7}}, {kLloc, {5}}, {kComments, {1}}, {kBlank, {1}}}}});
        // The writer and the reader have separate settings files; this entry in the reader's file
        // is what leads it to the saved databases.
        settings_.Write(u"Databases", u"Path1", dir_.U16("db"));
    }
    // Builds the reader and the pages anew. A second call destroys the pages of the first, so a
    // reference from an earlier call must not be used afterwards. With storedSelection the
    // selection view stays empty and the pages fall back to the stored one.
    MetricPages& Open(bool storedSelection = false) {
        MetricRead::Services services;
        services.settings = &settings_;
        services.currentFolder = dir_.U16("cwd");
        services.programFolder = dir_.U16("program");
        read_ = std::make_unique<MetricRead>(services);
        reader_ = std::make_unique<CountingReader>(*read_);
        // Both lists live as long as the fixture, so they are emptied first; otherwise a second
        // Open would append the items again and shift nothing but the count.
        inTimeStyle_.Clear();
        compareClass_.Clear();
        // The position is the style number used by the pages: 0 the plain value, 1 the change, 2
        // the relative change, 3 the change per day, 4 the change per month. Reordering the items
        // would change the meaning of SetDazavazInTimeStyle in the tests.
        for (const char16_t* style : {u"Metric value", u"Change (+/-)", u"Relative change (%)",
                                      u"Change/day (\u00B1/d)", u"Change/month (\u00B1/m)"})
            inTimeStyle_.AddItem(style);
        // Position 0 stands for the whole analysis; position 1, "File:", makes page 2 show metric
        // class 1.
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
        // The lambda copies admits_ each time it is called, not when Open runs, so a test may
        // narrow the selection after Open and have later page loads follow it.
        if (!storedSelection) views.selection = [this] { return std::function<bool(int32_t)>(admits_); };
        pages_ = std::make_unique<MetricPages>(views);
        return *pages_;
    }
    // Returns a copy, so the ids of one Open can still be compared after the next Open has
    // replaced the pages.
    std::vector<int32_t> PageMetricIds() const {
        std::vector<int32_t> ids;
        for (const PageMetric& m : pages_->PageMetrics()) ids.push_back(m.Id);
        return ids;
    }
    // Position 1 is grid column 2, since column 1 holds the row headers. A metric that is not on
    // the page has position 0 and gives column 1, so tests check the position first where that
    // matters. It holds for the grid that is not rotated.
    int32_t ColumnOf(int32_t metric) const { return pages_->PagePositionOfMetric(metric) + 1; }
    // Reads the first n values by their 1-based sorted position. The result therefore changes when
    // the series is sorted, which the sorting test uses.
    static std::vector<double> InOrder(const CStats& series, int32_t n) {
        std::vector<double> values;
        for (int32_t i = 1; i <= n; ++i) values.push_back(series.ValueAtIndex(i));
        return values;
    }

    // Declared before the settings stores because their paths are built from it, and members are
    // initialised in declaration order.
    codrovan::testing::ScratchDir dir_;
    SettingsStore writerSettings_{dir_.Native("config/writer/settings.ini")};
    SettingsStore settings_{dir_.Native("config/tallyscope/settings.ini")};
    ScriptedPrompts prompts_;
    std::unique_ptr<MetricRead> read_;
    std::unique_ptr<CountingReader> reader_;
    RecordingGrid grid_;
    RecordingWindow window_;
    PageListModel analysis_, inTimeStyle_, compareClass_, compareRecord_;
    // Comes after the reader, grid, window and lists it holds pointers to, so it is destroyed
    // before them.
    std::unique_ptr<MetricPages> pages_;
    // The metric selection: every metric unless a test narrows it.
    std::function<bool(int32_t)> admits_ = [](int32_t) { return true; };
};

TEST_F(PagesTest, SeriesTableLoadsDiscardsAndGrows) {
    SaveAnalyses();
    MetricPages& pages = Open();
    pages.SelectPage(0);
    const PageState& all = pages.Page(0);
    EXPECT_TRUE(all.Loaded);
    // Slot 1 is the one empty slot at the start of the table, so the first page loaded starts at
    // 2.
    EXPECT_EQ(all.FirstSeries, 2);
    EXPECT_EQ(all.RowCount, 4);
    ASSERT_GT(all.SeriesCount, 2);
    const std::vector<int32_t> ids = PageMetricIds();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(ids.front(), 1000);
    // Column and series agree here just because page 0 was loaded first: column 2 is its first
    // series, and that series is number 2. Column 1 holds the headers and has no series, which is
    // reported as 0.
    EXPECT_EQ(pages.SeriesOfColumn(0, 2), 2);
    EXPECT_EQ(pages.SeriesOfColumn(0, 1), 0);
    EXPECT_EQ(pages.MetricOfSeries(0), 0);
    EXPECT_EQ(pages.PagePositionOfMetric(ids.front()), 1);
    // An id that is not on the page gives 0, a value no real position has, as positions start at
    // 1.
    EXPECT_EQ(pages.PagePositionOfMetric(999), 0);
    EXPECT_EQ(pages.SeriesCaption(pages.SeriesOfMetric(kLines)), u"LINES");

    // Re-selecting a loaded page reads nothing.
    pages.SelectPage(1);
    // Taken after page 1 has loaded, so the comparison covers the return to page 0 alone.
    const int before = reader_->reads;
    pages.SelectPage(0);
    EXPECT_EQ(reader_->reads, before);
    EXPECT_TRUE(pages.Page(0).Loaded);

    // Page 2: every reload appends a run and leaves the old slots empty. The indices are 32-bit,
    // since the table only grows.
    static_assert(std::is_same_v<decltype(PageState::FirstSeries), int32_t>);
    // Also limits the metrics page 2 may show, so count below is taken with this selection and
    // stays the same for all reloads.
    admits_ = [](int32_t m) { return m <= kComments; };  // a short scan per reload
    pages.SelectPage(2);
    const int32_t first = pages.Page(2).FirstSeries, count = pages.Page(2).SeriesCount;
    ASSERT_GT(count, 0);
    const int32_t reloads = 500;
    for (int32_t i = 0; i < reloads; ++i) {
        // Discarding must come before the load: a page still marked as loaded is not read again
        // when it is selected.
        pages.DiscardCurrentPage();
        EXPECT_FALSE(pages.Page(2).Loaded);
        pages.LoadPage(2);
    }
    // With a first run at f and n series, 500 reloads put the run at f + 500 * n. The numbers of
    // discarded series are not handed out again, so an old number finds an empty slot instead of
    // some other metric.
    EXPECT_EQ(pages.Page(2).FirstSeries, first + reloads * count);
    EXPECT_EQ(pages.Page(2).SeriesCount, count);
    EXPECT_EQ(pages.Series(first), nullptr);
    EXPECT_NE(pages.Series(pages.Page(2).FirstSeries), nullptr);
    // The latest run is the end of the table: a run of 10 starting at 50 ends at 59.
    EXPECT_EQ(pages.SeriesUpperBound(), pages.Page(2).FirstSeries + count - 1);
    std::printf("page 2 after %d reloads starts at series %d\n", reloads, pages.Page(2).FirstSeries);

    // ClearPages starts the table again with its one empty slot; the grid is emptied.
    pages.SetLastMetric(kLloc);
    pages.ClearPages();
    EXPECT_EQ(pages.SeriesUpperBound(), 1);
    EXPECT_FALSE(pages.Page(0).Loaded);
    // A start of 0 marks a page that holds no run; no loaded page can start there.
    EXPECT_EQ(pages.Page(2).FirstSeries, 0);
    EXPECT_EQ(grid_.rows, 0);
    EXPECT_EQ(grid_.columns, 0);
    EXPECT_EQ(grid_.captions[1], u"");
    EXPECT_EQ(pages.LastMetric(), kLloc);
    pages.SelectPage(0);
    EXPECT_EQ(pages.Page(0).FirstSeries, 2);
}

TEST_F(PagesTest, CursorReturnsToTheLastMetric) {
    SaveAnalyses();
    MetricPages& pages = Open();
    // 1325, the maximum call depth, is an aggregate of 4142: on the procedures it finds DCALLT.
    pages.SetLastMetric(1325);
    pages.SelectPage(5);
    ASSERT_GT(pages.PagePositionOfMetric(kCalls), 0);
    // The cursor goes to row 1 in the column of the metric found, and SelectedCellMetric reports
    // the metric actually shown, 4142, not the 1325 that was asked for.
    EXPECT_EQ(grid_.cursor.back(), std::make_pair(1, ColumnOf(kCalls)));
    EXPECT_EQ(pages.SelectedCellMetric(), kCalls);
    // A metric with neither alias nor operand on the page: the first metric column.
    pages.SetLastMetric(kLines);
    // The page is loaded already, yet selecting it places the cursor again from the last metric.
    // Column 2 is the first after the single header column.
    pages.SelectPage(5);
    EXPECT_EQ(grid_.cursor.back(), std::make_pair(1, 2));
    // A page without series: (1, fixed columns + 1).
    pages.SelectPage(6);
    EXPECT_EQ(pages.Page(6).SeriesCount, 0);
    EXPECT_EQ(grid_.cursor.back(), std::make_pair(1, grid_.fixed + 1));
    // Three pages have been selected by now, counting the repeated page 5 and the empty page 6.
    // Each selection sent one "Chart 0" and cleared the value chart.
    EXPECT_EQ(window_.Count("Chart 0"), 3);
    EXPECT_EQ(window_.Count("NoValueChart"), 3);

    // A page never visited takes the selected metric of the page left; one with its own keeps it.
    pages.SelectPage(0);
    pages.Page(0).SelectedMetric = kLloc;
    // Given before page 3 is first selected, so the later check tells a page's own choice from one
    // inherited from page 1, which by then holds kLloc.
    pages.Page(3).SelectedMetric = kFileLloc;
    pages.SelectPage(1);
    EXPECT_EQ(pages.Page(1).SelectedMetric, kLloc);
    pages.SelectPage(3);
    EXPECT_EQ(pages.Page(3).SelectedMetric, kFileLloc);
}

TEST_F(PagesTest, GridSetUpNormalAndRotated) {
    const std::u16string longTitle(200, u'W');
    SaveAnalyses(longTitle);
    MetricPages& pages = Open();
    // Must be set before the page is selected, because the set-up takes its column limit from the
    // width. The 200-character title needs 1200 pixels at 6 each and is cut to 900 / 3 = 300.
    grid_.width = 900;
    pages.SelectPage(0);
    EXPECT_EQ(grid_.rows, 4);
    // One column for each series plus the row headers.
    EXPECT_EQ(grid_.columns, pages.Page(0).SeriesCount + 1);
    EXPECT_EQ(grid_.fixed, 2);
    EXPECT_EQ(grid_.captions[1], u"Project");
    EXPECT_EQ(grid_.alignments[1], 0);
    EXPECT_EQ(grid_.widths[1], 300) << "a third of the grid";
    for (int32_t c = 2; c <= grid_.columns; ++c) {
        EXPECT_EQ(grid_.alignments[c], 1);
        EXPECT_LE(grid_.widths[c], 300);
        EXPECT_EQ(grid_.captions[c], pages.SeriesCaption(pages.SeriesOfColumn(0, c)));
    }
    const std::u16string date = FormatMetric::FormatShortValue(9, Serial(1999, 3, 18));
    // The column has to fit a formatted date, not just its caption: "DATE" alone would need 24
    // pixels.
    EXPECT_GE(grid_.widths[ColumnOf(1000)], static_cast<int32_t>(6 * date.size()));
    EXPECT_EQ(grid_.captions[ColumnOf(kFileLloc)], u"LLOC/file");
    EXPECT_FALSE(window_.details.empty());
    for (const int32_t page : {1, 2, 3, 4, 5}) {
        pages.SelectPage(page);
        // Pages 0 to 2 list analyses and keep a second column fixed; from page 3 on only the
        // headers stay in place.
        EXPECT_EQ(grid_.fixed, page <= 2 ? 2 : 1) << page;
    }
    // The loop ended on page 5, so the procedures grid is the one examined here.
    EXPECT_EQ(grid_.captions[1], u"Procedure");
    EXPECT_EQ(grid_.captions[ColumnOf(kProcLloc)], u"LLOC");

    // Rotated: one column per item after the metric and class columns, never sorted.
    pages.SelectPage(3);
    // A sort column is put in first so that its reset to 0 by the rotated set-up can be seen.
    pages.Page(3).SortColumn = 2;
    pages.SetRotated(true);
    pages.SetUpGrid();
    // Three files and two leading columns make five; the rows are now the metrics. Item i stands
    // in column i + 2, so c.cls, the third file, is in column 5.
    EXPECT_EQ(grid_.columns, pages.Page(3).RowCount + 2);
    EXPECT_EQ(grid_.rows, pages.Page(3).SeriesCount);
    EXPECT_EQ(grid_.fixed, 2);
    EXPECT_EQ(grid_.captions[1], u"Metric");
    EXPECT_EQ(grid_.captions[2], u"File");
    EXPECT_EQ(grid_.captions[3], u"a.bas");
    EXPECT_EQ(grid_.captions[5], u"c.cls");
    EXPECT_EQ(grid_.widths[1], 100);
    EXPECT_EQ(grid_.sort, 0);
    EXPECT_EQ(pages.Page(3).SortColumn, 0);
    int32_t row = 4, column = 7;
    // Both arguments are changed in place, from a rotated cell to the normal one. Column 7 less
    // the two leading columns gives item row 5, and row 4 plus the header column gives metric
    // column 5. The mapping is plain arithmetic and does not check the grid's size: this grid has
    // just five columns.
    pages.MapGridCell(row, column);
    EXPECT_EQ(std::make_pair(row, column), std::make_pair(5, 5));
    EXPECT_EQ(window_.calls.back(), "RefreshChart 1");
}

TEST_F(PagesTest, CaptionsFormatsAveragesAndSums) {
    SaveAnalyses();
    MetricPages& pages = Open();
    pages.SelectPage(1);
    // The suffix depends on the page: where a row is a whole analysis, a file metric is shown per
    // file, while a project metric keeps its plain name.
    EXPECT_EQ(pages.MetricCaption(kFileLloc), u"LLOC/file");
    EXPECT_EQ(pages.MetricCaption(kLloc), u"LLOC");
    EXPECT_TRUE(pages.PageShowsAverages());
    pages.SelectPage(0);
    EXPECT_FALSE(pages.PageShowsAverages());
    // File metrics on pages 0-2 have no sum, nor have percentages and dates; counts have one.
    EXPECT_EQ(pages.SumText(pages.SeriesOfMetric(kFileLloc)), u"");
    // Emptied so the next comparison can cover the complete list: asking for a sum that does not
    // exist clears the label once and does nothing else.
    window_.calls.clear();
    EXPECT_EQ(pages.SumText(pages.SeriesOfMetric(1000)), u"");
    EXPECT_EQ(window_.calls, std::vector<std::string>{"ClearSum"});
    // 100 + 200 + 300 from the analyses of P.vbp and 7 from Q.vbp.
    EXPECT_EQ(pages.SumText(pages.SeriesOfMetric(kLines)), u"607");
    const int32_t percent = pages.SeriesOfMetric(1012);
    // Ensures that the empty text below comes from the rule for percentages and not from a metric
    // that the page lacks.
    ASSERT_GT(percent, 0);
    EXPECT_EQ(pages.SumText(percent), u"");

    pages.SelectPage(2);
    EXPECT_FALSE(pages.PageShowsAverages());
    struct Case {
        int32_t style;
        int32_t metric;
        std::u16string caption;
    };
    // Styles put a sign in front and the time unit last, after any "/file". The date and the day
    // count keep their names even at style 3.
    for (const Case& c : std::vector<Case>{{3, kLloc, u"\u00B1LLOC/d"},
                                           {4, kLloc, u"\u00B1LLOC/m"},
                                           {1, kLloc, u"\u00B1LLOC"},
                                           {2, kLloc, u"%LLOC"},
                                           {3, 1000, u"DATE"},
                                           {3, 1001, u"DAYS"},
                                           {3, kFileLloc, u"\u00B1LLOC/file/d"}}) {
        // The caption follows the style at once, without selecting page 2 again.
        pages.SetDazavazInTimeStyle(c.style);
        EXPECT_EQ(pages.MetricCaption(c.metric), c.caption) << c.style << " " << c.metric;
    }
    pages.SetDazavazInTimeStyle(2);
    EXPECT_TRUE(pages.PageShowsAverages());
    // Every relative change is a percentage whatever the metric's own format is. The step of 37
    // samples 111 ids, from 1002 to 5072; 1000 and 1001 are left out because they keep their own
    // formats, as the next checks show.
    for (int32_t m = 1002; m <= 5101; m += 37) EXPECT_EQ(pages.PageDisplayFormat(m, 0), 4) << m;
    EXPECT_EQ(pages.PageDisplayFormat(1000, 0), 9);
    EXPECT_EQ(pages.PageDisplayFormat(1001, 0), MetricDefinitions::GetMetricUseFormat(1001, 0));
    pages.SetDazavazInTimeStyle(1);
    EXPECT_EQ(pages.PageDisplayFormat(1000, 0), 9);
    int32_t dates = 0;
    for (int32_t m = 1001; m <= 5101; ++m)
        if (MetricDefinitions::GetMetricUseFormat(m, 0) == 9) {
            // The difference of two dates is a length of time and not a date, so format 9 gives
            // way to 1. Metric 1000, the date of the analysis itself, is exempt.
            EXPECT_EQ(pages.PageDisplayFormat(m, 0), 1) << m;
            ++dates;
        }
    // Without at least one date metric in the range the loop above would pass without having
    // checked anything.
    EXPECT_GT(dates, 0);
    pages.SetDazavazInTimeStyle(3);
    // A percentage keeps its format when shown as a change per day, but a count switches to format
    // 10.
    EXPECT_EQ(pages.PageDisplayFormat(1012, 0), 4);
    EXPECT_EQ(pages.PageDisplayFormat(kLines, 0), 10);

    // Skew and kurtosis need a spread.
    CStats flat;
    // The values come after Init and before CalcStats. Three equal values have a standard
    // deviation of 0, by which skew and kurtosis would be divided, so the text supplied by the
    // caller is shown instead.
    flat.Init(3, false);
    for (double v : {2.0, 2.0, 2.0}) flat.AddValue(v);
    flat.CalcStats();
    EXPECT_EQ(MetricPages::SkewText(flat, u"-"), u"-");
    EXPECT_EQ(MetricPages::KurtosisText(flat, u"n/a"), u"n/a");
    CStats skewed;
    skewed.Init(4, false);
    // The mean is 3 and the deviations are -2, -2, -2 and 6, so there is a spread and the skew is
    // a real number.
    for (double v : {1.0, 1.0, 1.0, 9.0}) skewed.AddValue(v);
    skewed.CalcStats();
    EXPECT_EQ(MetricPages::SkewText(skewed, u"-"), FormatMetric::FormatShortValue(7, skewed.Skew()));
}

TEST_F(PagesTest, Sorting) {
    SaveAnalyses();
    MetricPages& pages = Open();
    pages.SelectPage(3);
    EXPECT_EQ(pages.Page(3).SortColumn, 1);
    EXPECT_EQ(grid_.sort, 1);
    const int32_t c3 = 3, c4 = 4;
    // Both references are held across the sorts below, so sorting has to reorder a series in place
    // and not replace it.
    CStats& third = *pages.Series(pages.SeriesOfColumn(3, c3));
    CStats& fourth = *pages.Series(pages.SeriesOfColumn(3, c4));
    const std::vector<double> dataOrder = InOrder(third, 3);
    // The result is the sort column in effect. Its sign gives the direction: positive ascends,
    // negative descends.
    EXPECT_EQ(pages.SortByColumn(c3), c3);
    const std::vector<double> ascending = InOrder(third, 3);
    EXPECT_TRUE(std::is_sorted(ascending.begin(), ascending.end()));
    // Shows that the sort moved something; with values already ascending the check before it would
    // prove nothing.
    EXPECT_NE(ascending, dataOrder);
    EXPECT_EQ(pages.SortByColumn(-c4), -c4);
    // Sorting by another column first puts the earlier series back in data order, so at most one
    // metric column is in sorted order at a time.
    EXPECT_EQ(InOrder(third, 3), dataOrder);
    const std::vector<double> descending = InOrder(fourth, 3);
    EXPECT_TRUE(std::is_sorted(descending.rbegin(), descending.rend()));
    EXPECT_EQ(pages.Page(3).SortColumn, -c4);
    // The grid's rows follow the sorted series: row 1 shows the item whose value now comes first,
    // found through its original index.
    EXPECT_EQ(pages.GridRowToItem(1, 2), fourth.GetOriginalIndex(1));
    EXPECT_EQ(window_.calls.back(), "Default");
    // A stored sort column beyond the grid's columns becomes 1 (the row headers).
    pages.Page(3).SortColumn = 40;
    pages.SetUpGrid();
    EXPECT_EQ(pages.Page(3).SortColumn, 1);
    EXPECT_EQ(grid_.sort, 1);
    // When the headers are the sort column, the row is translated through RowOrder instead of a
    // series.
    EXPECT_EQ(pages.GridRowToItem(1, 2), pages.Page(3).RowOrder[1]);

    // The analyses stay in data order.
    pages.SelectPage(0);
    // Pages of analyses refuse the header column in either direction and return 0, unsorted, so
    // grid row 2 is item 2.
    EXPECT_EQ(pages.SortByColumn(1), 0);
    EXPECT_EQ(pages.SortByColumn(-1), 0);
    EXPECT_EQ(grid_.sort, 0);
    EXPECT_EQ(pages.GridRowToItem(2, 1), 2);
}

TEST_F(PagesTest, PageChangeListsAndMetricList) {
    SaveAnalyses();
    MetricPages& pages = Open();
    struct Shown {
        bool analysis, style, cls, record;
        bool operator==(const Shown&) const = default;
    };
    // Page 2 with "Entire analysis" hides the record list again.
    const Shown none{false, false, false, false}, inTime{true, true, true, false},
        analysisOnly{true, false, false, false};
    const std::vector<Shown> expected = {none,         none,         inTime,      analysisOnly,
                                         analysisOnly, analysisOnly, analysisOnly};
    for (int32_t page = 0; page < 7; ++page) {
        pages.SelectPage(page);
        EXPECT_EQ(pages.CurrentPage(), page);
        const Shown shown{analysis_.Visible(), inTimeStyle_.Visible(), compareClass_.Visible(),
                          compareRecord_.Visible()};
        EXPECT_TRUE(shown == expected[static_cast<size_t>(page)]) << page;
    }
    // The loop ended on page 6, the variables, whose class is 4.
    EXPECT_EQ(pages.PageMetricClass(), 4);

    // A change raised while one runs is ignored: one page load.
    window_.calls.clear();
    // Layout runs inside SelectPage, so this raises a change in the middle of another. Without the
    // busy check each Layout would start a further one.
    window_.onLayout = [&] { pages.ChangePage(); };
    pages.SelectPage(0);
    // The hook captures by reference, and a later page change must not run it again.
    window_.onLayout = nullptr;
    EXPECT_EQ(window_.Count("Layout"), 1);
    EXPECT_EQ(window_.Count("Chart 0"), 1);
    // Each hourglass needs its matching return to the default cursor, also when a nested change
    // was turned away.
    EXPECT_EQ(window_.Count("Hourglass"), window_.Count("Default"));
    EXPECT_FALSE(pages.PageChangeBusy());

    // Page 2 with "File:": the record list shows with its first file chosen.
    compareClass_.Select(1);
    // The loop above loaded page 2 for the entire analysis. Now it has to show files, so the load
    // must follow the class list instead of keeping the earlier data.
    pages.SelectPage(2);
    EXPECT_TRUE(compareRecord_.Visible());
    EXPECT_EQ(compareRecord_.ListIndex(), 0);
    EXPECT_EQ(compareRecord_.SelectedText(), u"a.bas");
    EXPECT_EQ(reader_->compareItem, u"a.bas");
    EXPECT_EQ(pages.PageMetricClass(), 1);
    EXPECT_EQ(pages.Page(2).RowCount, 3) << "the analyses of P.vbp";
    const CStats* lloc = pages.Series(pages.SeriesOfMetric(kFileLloc));
    ASSERT_NE(lloc, nullptr);
    // LLOC of a.bas is 9 in all three analyses, so the check does not depend on their order.
    EXPECT_DOUBLE_EQ(lloc->ValueAtIndex(1), 9);
    // No "/file" here: the rows show one chosen file, not an average over the files.
    EXPECT_EQ(pages.MetricCaption(kFileLloc), u"LLOC");
    EXPECT_EQ(pages.PagePositionOfMetric(1000), 1);
    EXPECT_EQ(pages.PagePositionOfMetric(1001), 2);

    // The metric list of the page.
    ListModel list;
    pages.FillMetricList(list, 0, true);
    ASSERT_GT(list.Entries().size(), 2u);
    // "<None>" carries 0 as its data, so asking for metric 0 selects it.
    EXPECT_EQ(list.Entries()[0], (ListEntry{u"<None>", 0}));
    EXPECT_EQ(list.Entries()[1], (ListEntry{u"DATE", 1000}));
    EXPECT_EQ(list.Selected(), 0);
    // A procedure metric is not on this page and there is no "<None>" to fall back on, so the
    // first metric is selected.
    pages.FillMetricList(list, kCalls, false);
    EXPECT_EQ(list.Entries()[0].Data, 1000);
    EXPECT_EQ(list.Selected(), 0);
    pages.FillMetricList(list, kFileLloc, true);
    EXPECT_EQ(list.GetSelectedItemData(), kFileLloc);
    // With no metrics and no "<None>" the list is emptied, entries of the previous fill included,
    // and nothing is selected.
    FillMetricList(list, {}, 5, false);
    EXPECT_TRUE(list.Entries().empty());
    EXPECT_FALSE(list.HasSelection());
}

// Without a selection of its own the pages take the current one of Tallyscope's settings.
TEST_F(PagesTest, StoredCurrentSelection) {
    SaveAnalyses();
    Open().SelectPage(0);
    const std::vector<int32_t> every = PageMetricIds();
    // Replaces the pages made by the line before, with the same databases, so that the selection
    // is the one difference between the two lists of ids.
    Open(true).SelectPage(0);
    const std::vector<int32_t> stored = PageMetricIds();
    MetricSelection selection(MtxSearchFolders::DefaultStore());
    selection.Load(selection.Current());
    EXPECT_LT(stored.size(), every.size());
    EXPECT_FALSE(stored.empty());
    for (const int32_t m : stored) EXPECT_TRUE(selection.IsSelected(m)) << m;
}

// The real grid behind the interface: the set-up reaches the owner-drawn grid.
TEST_F(PagesTest, OwnerGridBehindThePages) {
    SaveAnalyses();
    // Called for the reader and the filled lists; the pages under test are the local ones built
    // below on the same views.
    Open();
    RecordingGridDevice device;
    OwnerGrid grid(nullptr, nullptr, &device, 16777216.0, PropertyFont{u"Cell", 13});
    grid.InitProperties();
    // Sized before the page is selected: a third of 600 gives the limit of 200 pixels checked
    // below.
    grid.Resize(600, 300);
    OwnerGridPage view(grid);
    MetricPages::Views views;
    views.reader = reader_.get();
    views.grid = &view;
    views.window = &window_;
    views.analysis = &analysis_;
    views.inTimeStyle = &inTimeStyle_;
    views.compareClass = &compareClass_;
    views.compareRecord = &compareRecord_;
    // Leaves out one metric that the databases do contain, to show that a deselected metric gets
    // no series.
    views.selection = [] { return std::function<bool(int32_t)>([](int32_t m) { return m != kProcCc; }); };
    MetricPages pages(views);
    pages.SetLastMetric(kCalls);
    pages.SelectPage(5);
    EXPECT_EQ(pages.SeriesOfMetric(kProcCc), 0);
    EXPECT_EQ(grid.Rows(), 4);
    EXPECT_EQ(grid.Columns(), pages.Page(5).SeriesCount + 1);
    EXPECT_EQ(grid.FixedColumns(), 1);
    EXPECT_EQ(grid.ColumnCaption(1), u"Procedure");
    EXPECT_EQ(grid.SortColumn(), 1);
    EXPECT_LE(grid.ColumnWidth(1), 200.0f);
    // The real grid must end with its cursor on the metric set before the page was selected.
    EXPECT_EQ(grid.GetCurColumn(), pages.PagePositionOfMetric(kCalls) + 1);
    EXPECT_EQ(pages.SortByColumn(2), 2);
    EXPECT_EQ(grid.SortColumn(), 2);
}

// Through the real wiring: the probe analyses the Inventory fixture and saves its database; the
// procedures page shows every procedure it printed, and sorting by LLOC puts the largest first.
TEST_F(PagesTest, ProceduresOfAProbeDatabase) {
    const std::string input = std::string(CODROVAN_SOURCE_ROOT) + "/testsupport/fixtures/Inventory";
    dir_.MakeDir("db");
    const std::string database = dir_.Native("db/Inventory.mtx");
    const testing::ProgramRun probe =
        testing::RunProgram({CODROVAN_PROBE, "--metrics", "--save-mtx", database, input});
    ASSERT_EQ(probe.status, 0);
    const std::string& output = probe.output;
    const QJsonArray procedures = QJsonDocument::fromJson(QByteArray::fromStdString(output))
                                      .object()["metrics"]
                                      .toObject()["procedures"]
                                      .toArray();
    // Qt returns an empty array for an absent key or text that does not parse, so this also
    // catches unusable output.
    ASSERT_GT(procedures.size(), 2);
    double largest = 0;
    for (const auto& procedure : procedures)
        largest = std::max(largest, procedure.toObject()["LLOC"].toDouble());
    settings_.Write(u"Databases", u"Path1", dir_.U16("db"));
    MetricPages& pages = Open();
    pages.SetLastMetric(kProcLloc);
    pages.SelectPage(5);
    EXPECT_EQ(pages.Page(5).RowCount, procedures.size());
    EXPECT_EQ(grid_.rows, procedures.size());
    EXPECT_EQ(pages.SelectedCellMetric(), kProcLloc);
    const int32_t column = ColumnOf(kProcLloc);
    // A negative column sorts descending, which brings the largest LLOC to row 1.
    EXPECT_EQ(pages.SortByColumn(-column), -column);
    const CStats& lloc = *pages.Series(pages.SeriesOfMetric(kProcLloc));
    EXPECT_DOUBLE_EQ(lloc.ValueAtIndex(1), largest);
    double value = 0;
    const int32_t item = pages.GridRowToItem(1, 1);
    // Asks whether the value exists as well as what it is, so that an undefined entry sorted to
    // the top would be noticed.
    ASSERT_TRUE(lloc.ValueAtIndexDefined(1, value));
    EXPECT_EQ(item, lloc.GetOriginalIndex(1));
    // The headers stay in item order, so the grid row has to be translated to an item before it
    // can be used as an index.
    EXPECT_FALSE(pages.Page(5).RowHeaders[static_cast<size_t>(item)].empty());
}

// The procedures page of a database of 1,000,000 procedures is loaded and sorted once.
TEST_F(PagesTest, BenchmarkMillionProcedures) {
    constexpr int32_t n = 1000000;
    std::vector<std::u16string> names;
    names.reserve(n);
    std::vector<double> lloc(n), cc(n), depth(n);
    for (int32_t i = 0; i < n; ++i) {
        // 7919 shares no factor with 1,000,000, so each name occurs once but in scattered order:
        // item 1 is Proc7919 and item 127 is Proc5713. The product reaches about 7.9 billion,
        // hence the 64-bit arithmetic.
        names.push_back(u"Proc" + FromUtf8(std::to_string((int64_t{i} * 7919) % n)));
        // At most 997 different values over a million rows, so the sort meets about a thousand
        // equal values for each. The largest product, near 31 million, still fits in 32 bits.
        lloc[static_cast<size_t>(i)] = (i * 31) % 997;
        cc[static_cast<size_t>(i)] = (i * 17) % 53;
        depth[static_cast<size_t>(i)] = i % 11;
    }
    Save("big.mtx", u"Big", u"Big.vbp", Serial(2024, 5, 1),
         {{0, {u"Big"}, {{kLines, {1.0 * n}}}},
          {3, names, {{kProcLloc, lloc}, {kProcCc, cc}, {kCalls, depth}}}});
    settings_.Write(u"Databases", u"Path1", dir_.U16("db"));
    MetricPages& pages = Open();
    // Started after Open, so the first figure covers loading the page and setting up the grid,
    // without writing the database.
    const auto start = std::chrono::steady_clock::now();
    pages.SelectPage(5);
    const auto loaded = std::chrono::steady_clock::now();
    pages.SortByColumn(2);
    const auto sorted = std::chrono::steady_clock::now();
    // The row count is what the test checks; the times are just printed, so a slow machine does
    // not make it fail.
    ASSERT_EQ(pages.Page(5).RowCount, n);
    std::printf("procedures page of %d procedures: load %.3f s (%d columns), sort %.3f s\n", n,
                std::chrono::duration<double>(loaded - start).count(), pages.Page(5).SeriesCount,
                std::chrono::duration<double>(sorted - loaded).count());
}

}  // namespace
}  // namespace codrovan
