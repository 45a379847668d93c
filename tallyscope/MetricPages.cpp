/*
 * Turns a tab click into a filled metric grid. ChangePage sets the current page and the reader's
 * data mode, LoadPage reads one CStats for each metric admitted to the page, and SetUpGrid then
 * sizes, captions and sorts the grid and settles which analysis is current. Pages share two
 * parallel lists, pageSeries_ and seriesList_, and a loaded page owns one unbroken run of them,
 * given by its FirstSeries and SeriesCount. The lookups translate between grid cells, series
 * numbers and metric IDs, and they rely on that run and on currentPage_. The current page and the
 * reader's mode must therefore be set before a page is loaded.
 */
#include "tallyscope/MetricPages.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tables/mtxfile/MtxSearchFolders.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/MetricSelection.h"
#include "tallyscope/grid/OwnerGrid.h"
#include "vbruntime/DateFunc.h"

namespace codrovan {

namespace {

constexpr int32_t kLastScannedId = 5101;
constexpr int32_t kDate = 1000;
constexpr int32_t kDays = 1001;

// LoadPage still checks each ID's class, so a later start mainly shortens the scan. A metric of
// the page's class with an ID below this start would not be found, however.
int32_t FirstScannedId(int32_t page) {
    switch (page) {
        case 3:
            return 2000;
        case 4:
            return 3000;
        case 5:
            return 4000;
        case 6:
            return 5000;
        default:
            return 1000;
    }
}

int32_t Round(double value) {
    // nearbyint follows the current rounding mode, by default to the nearest even number on a tie:
    // 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int32_t>(std::nearbyint(value));
}

// The pointer shows the hourglass until the scope ends, whichever way it ends.
class BusyPointer {
  public:
    explicit BusyPointer(PageWindow* window) : window_(window) {
        if (window_) window_->Hourglass(true);
    }
    ~BusyPointer() {
        if (window_) window_->Hourglass(false);
    }
    // A copy would send a second Hourglass(false) for a single Hourglass(true), so copying is
    // ruled out.
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    PageWindow* window_;
};

}  // namespace

// ---- the real grid

int32_t OwnerGridPage::Rows() const {
    return grid_.Rows();
}
void OwnerGridPage::SetRows(int32_t rows) {
    grid_.SetRows(rows);
}
int32_t OwnerGridPage::Columns() const {
    return grid_.Columns();
}
void OwnerGridPage::SetColumns(int32_t columns) {
    grid_.SetColumns(columns);
}
int32_t OwnerGridPage::FixedColumns() const {
    return grid_.FixedColumns();
}
void OwnerGridPage::SetFixedColumns(int32_t columns) {
    grid_.SetFixedColumns(columns);
}
void OwnerGridPage::SetColumnCaption(int32_t column, const std::u16string& caption) {
    grid_.SetColumnCaption(column, caption);
}
std::u16string OwnerGridPage::ColumnCaption(int32_t column) const {
    return grid_.ColumnCaption(column);
}
void OwnerGridPage::SetColumnWidth(int32_t column, int32_t pixels) {
    grid_.SetColumnWidth(column, static_cast<float>(pixels));
}
void OwnerGridPage::SetColumnAlignment(int32_t column, int32_t alignment) {
    grid_.SetColumnAlignment(column, alignment);
}
int32_t OwnerGridPage::SortColumn() const {
    return grid_.SortColumn();
}
void OwnerGridPage::SetSortColumn(int32_t column) {
    grid_.SetSortColumn(column);
}
int32_t OwnerGridPage::GetCurRow() const {
    return grid_.GetCurRow();
}
int32_t OwnerGridPage::GetCurColumn() const {
    return grid_.GetCurColumn();
}
void OwnerGridPage::PlaceCursor(int32_t row, int32_t column) {
    grid_.PlaceCursor(row, column);
}
void OwnerGridPage::DisableRefresh() {
    grid_.DisableRefresh();
}
void OwnerGridPage::EnableRefresh() {
    grid_.EnableRefresh();
}
void OwnerGridPage::Refresh() {
    grid_.Refresh();
}
int32_t OwnerGridPage::Width() const {
    return grid_.Width();
}

std::u16string PageListModel::SelectedText() const {
    // The index counts from 0, and a negative one means that nothing is selected, which gives an
    // empty text.
    const int32_t i = model_.Selected();
    return i >= 0 ? model_.Entries()[static_cast<size_t>(i)].Text : std::u16string();
}

// ---- metric lists

void FillMetricList(ListTarget& list, const std::vector<PageMetric>& metrics, int32_t metricToSelect,
                    bool withNone) {
    list.Clear();
    // The entry carries 0 as its data, so a metricToSelect of 0 finds it by the same search as a
    // real metric.
    if (withNone) list.AddItemWithData(u"<None>", 0);
    for (const PageMetric& metric : metrics) list.AddItemWithData(metric.Caption, metric.Id);
    // A metric that is not in the list falls back to the first entry. An empty list is left
    // without a selection.
    const int32_t at = list.FindItemData(metricToSelect);
    if (at >= 0)
        list.Select(at);
    else if (withNone || !metrics.empty())
        list.Select(0);
}

// ---- window state

MetricPages::MetricPages(Views views) : views_(std::move(views)) {
    // Without a selection from the caller, each call of this factory loads the current selection
    // afresh, and LoadPage calls it once for each page it reads. The returned filter shares
    // ownership of the loaded selection, which therefore lives as long as the filter does.
    if (!views_.selection) {
        views_.selection = [] {
            auto selection = std::make_shared<MetricSelection>(MtxSearchFolders::DefaultStore());
            selection->Load(selection->Current());
            return std::function<bool(int32_t)>(
                [selection](int32_t metric) { return selection->IsSelected(metric); });
        };
    }
    // The window starts with one empty series slot, so the first page loaded begins at 2.
    pageSeries_.resize(2);
    // Both lists must keep the same length, because one series number indexes them both.
    seriesList_.resize(2);
}

// The page number is not checked; callers must pass 0 to kPages - 1.
const PageState& MetricPages::Page(int32_t page) const {
    return pages_[static_cast<size_t>(page)];
}

PageState& MetricPages::Page(int32_t page) {
    return pages_[static_cast<size_t>(page)];
}

// Null stands for a number out of range as well as for a slot without data, such as the
// placeholders or a series freed by DiscardCurrentPage. Callers have to test for it.
const CStats* MetricPages::Series(int32_t series) const {
    return series >= 1 && series <= SeriesUpperBound() ? pageSeries_[static_cast<size_t>(series)].get()
                                                       : nullptr;
}

CStats* MetricPages::Series(int32_t series) {
    return series >= 1 && series <= SeriesUpperBound() ? pageSeries_[static_cast<size_t>(series)].get()
                                                       : nullptr;
}

const SeriesInfo& MetricPages::Info(int32_t series) const {
    static const SeriesInfo none;
    return series >= 1 && series <= SeriesUpperBound() ? seriesList_[static_cast<size_t>(series)] : none;
}

// ---- pages and series

// The selected metric is the user's, not the page's data: a page shown for the first time takes
// that of the page left (ChangePage), and the reload that pages 3-6 run at once must not forget it.
void MetricPages::ResetPage(int32_t page) {
    PageState& state = pages_[static_cast<size_t>(page)];
    const int32_t selected = state.SelectedMetric;
    state = PageState{};
    state.SelectedMetric = selected;
}

void MetricPages::LoadPage(int32_t page) {
    // Class 0 admits metrics of every class. Pages from 3 on take their number less 2, so page 5
    // shows class 3; page 2 follows the class list.
    const int32_t metricClass = page <= 1 ? 0 : page == 2 ? CompareClassPosition() : page - 2;
    views_.window->ShowSeriesChart(0);
    views_.window->ShowSeriesStatistics(0);
    views_.window->ClearValueChart();
    PageState& state = Page(page);
    // A page that is still loaded keeps its series and only has its grid set up again. Otherwise
    // its metrics are read and appended behind the series of the pages loaded before it.
    if (!state.Loaded) {
        ResetPage(page);
        state.SortColumn = page <= 2 ? 0 : 1;
        const std::function<bool(int32_t)> admits = views_.selection();
        views_.reader->GetRowHeaders(state.RowHeaders, page == 2 ? 0 : metricClass, state.RowOrder);
        // Noted before anything is appended, so that the run starts at the next free slot. If the
        // first page loaded takes 5 metrics, it owns series 2 to 6 and the next page starts at 7.
        state.FirstSeries = SeriesUpperBound() + 1;
        state.RowCount = views_.reader->GetClassSize(metricClass);
        for (int32_t m = FirstScannedId(page); m <= kLastScannedId; ++m) {
            const bool candidate = metricClass == 0 || MetricDefinitions::GetMetricClass(m) == metricClass ||
                                   (page == 2 && (m == kDate || m == kDays));
            if (!candidate || !admits(m) || !views_.reader->MetricAvailable(m)) continue;
            ++state.SeriesCount;
            // Both lists grow in the same step, which keeps them parallel. PageDisplayFormat looks
            // at currentPage_ and not at this method's page, so the two must agree by now.
            seriesList_.push_back({m, PageDisplayFormat(m, 0)});
            pageSeries_.push_back(std::make_unique<CStats>(views_.reader->GetValues(m)));
        }
    }

    // The 1-based place on this page of the metric used last, so that the cursor can stay with it
    // across pages. If the page lacks that metric, its alias is tried, or without an alias the
    // first of its operands that the page does have.
    int32_t position = 0;
    if (lastMetric_ >= 1000) {
        position = PagePositionOfMetric(lastMetric_);
        if (position == 0) {
            MetricFormula formula{};
            MetricDefinitions::GetMetricFormula(lastMetric_, formula);
            if (formula.AliasId != 0) {
                position = PagePositionOfMetric(formula.AliasId);
            } else {
                for (const int32_t operand : formula.Operands) {
                    if (operand <= 1000) continue;
                    position = PagePositionOfMetric(operand);
                    if (position > 0) break;
                }
            }
        }
    }
    // Neither the metric nor a relative of it is on this page, so the first metric is taken.
    if (position == 0) position = 1;

    SetUpGrid();

    PageGrid& grid = *views_.grid;
    // On the pages of analyses the cursor stays on the line of the current analysis (SetUpGrid put
    // it there); elsewhere it starts on the first line.
    const int32_t recordRow =
        page <= 2 && grid.GetCurRow() >= 1 && grid.GetCurRow() <= grid.Rows() ? grid.GetCurRow() : 1;
    // Unrotated, column 1 holds the row captions, so the fourth metric stands in column 5.
    // Rotated, the metrics are the rows and the first two columns are captions, so it stands in
    // row 4 and the cursor goes to column 3.
    const int32_t row = rotated_ ? position : recordRow;
    const int32_t column = rotated_ ? 3 : position + 1;
    // The cursor must not land in a fixed column or beyond the last one. With two fixed columns,
    // position 1 asks for column 2, which is fixed, and the cursor goes to column 3 instead.
    if (grid.FixedColumns() < column && column <= grid.Columns())
        grid.PlaceCursor(row, column);
    else
        grid.PlaceCursor(rotated_ ? 1 : recordRow, grid.FixedColumns() + 1);
}

void MetricPages::ClearPages() {
    // All pages are reset together, because their FirstSeries values point into the lists emptied
    // next. The selected metrics survive this. Pointers got from Series before this call are
    // dangling afterwards.
    for (int32_t page = 0; page < kPages; ++page) ResetPage(page);
    pageSeries_.clear();
    seriesList_.clear();
    pageSeries_.resize(2);
    seriesList_.resize(2);
    PageGrid& grid = *views_.grid;
    grid.SetRows(0);
    grid.SetColumns(0);
    grid.SetFixedColumns(0);
    grid.SetColumnCaption(1, u"");
}

void MetricPages::DiscardCurrentPage() {
    PageState& state = Page(currentPage_);
    // Only the data is freed; the slots stay in the list, since removing them would shift the
    // series numbers of other pages. The next load of this page appends a new run. A FirstSeries
    // below 1 means that the page has no run.
    if (state.FirstSeries >= 1)
        for (int32_t s = state.FirstSeries;
             s < state.FirstSeries + state.SeriesCount && s <= SeriesUpperBound(); ++s)
            pageSeries_[static_cast<size_t>(s)].reset();
    ResetPage(currentPage_);
}

void MetricPages::ReloadPage() {
    // This drops the series of every page, not just the current one, so the others are read again
    // when they are next shown.
    ClearPages();
    // Shows the emptied grid before the reading starts.
    views_.window->Repaint();
    BusyPointer busy(views_.window);
    LoadPage(currentPage_);
}

int32_t MetricPages::SeriesOfColumn(int32_t page, int32_t column) const {
    const PageState& state = Page(page);
    // Column 2 is the page's first series: with FirstSeries 7, column 4 gives series 9. The
    // caption column gives 0, which names no series. The upper end is not checked here, so a
    // column past the page's own can give a number outside its run.
    if (column < 2 || state.FirstSeries < 1) return 0;
    return state.FirstSeries + column - 2;
}

int32_t MetricPages::MetricOfSeries(int32_t series) const {
    return series < 1 || series > SeriesUpperBound() ? 0 : seriesList_[static_cast<size_t>(series)].MetricId;
}

std::u16string MetricPages::SeriesCaption(int32_t series) const {
    return MetricCaption(MetricOfSeries(series));
}

// ---- page switching and lookups

void MetricPages::SelectPage(int32_t page) {
    // Selecting the tab raises its click, and so the page change, before CurrentPage moves.
    TabClicked(page + 1);
    currentPage_ = page;
}

void MetricPages::TabClicked(int32_t tab) {
    // Tabs count from 1 and pages from 0.
    selectedTab_ = tab;
    ChangePage();
}

void MetricPages::ChangePage() {
    // A page change requested while another is running is dropped. The Release object clears the
    // flag on every way out, including an exception; otherwise no later change would get through.
    if (pageChangeBusy_) return;
    pageChangeBusy_ = true;
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{pageChangeBusy_};
    BusyPointer busy(views_.window);

    const int32_t left = currentPage_;
    currentPage_ = selectedTab_ - 1;
    // A page without a selected metric inherits the one of the page being left. The range check
    // covers the case that no valid page was current before.
    if (left >= 0 && left < kPages && Page(currentPage_).SelectedMetric == 0)
        Page(currentPage_).SelectedMetric = Page(left).SelectedMetric;
    inTimeStyle_ = std::max(0, views_.inTimeStyle->ListIndex());

    views_.analysis->SetVisible(currentPage_ >= 2);
    views_.inTimeStyle->SetVisible(currentPage_ == 2);
    views_.compareClass->SetVisible(currentPage_ == 2);
    views_.compareRecord->SetVisible(currentPage_ == 2);

    // The grid's refresh is held back while the window is laid out.
    views_.grid->DisableRefresh();
    views_.window->Layout();
    views_.grid->EnableRefresh();

    // The data mode has to be set before the values are read. Pages 0 and 1 go through LoadPage
    // and reuse their series if still loaded, whereas the later pages always clear and read
    // everything again.
    switch (currentPage_) {
        case 0:
            views_.reader->SetDataMode(7, 0, 0);
            LoadPage(0);
            break;
        case 1:
            views_.reader->SetDataMode(6, 0, 0);
            LoadPage(1);
            break;
        case 2:
            FillDazavazLists();
            break;
        default:
            views_.reader->SetDataMode(0, 0, 0);
            // The list decides which record is current from here on, and FillCompareRecords opens
            // it before ReloadPage reads from it. If opening fails, the current record becomes 0.
            currentRecord_ = views_.reader->FillCombo(*views_.analysis, 7, currentRecord_);
            FillCompareRecords(currentRecord_);
            ReloadPage();
            break;
    }
}

int32_t MetricPages::CompareClassPosition() const {
    // A list with nothing selected reports a negative index, which counts as the first entry,
    // class 0.
    return std::max(0, views_.compareClass->ListIndex());
}

// The record list's click tells the reader which item to follow; the callers here rebuild the
// page themselves, so only the reader hears of it.
void MetricPages::SelectFirstCompareRecord() {
    PageList& records = *views_.compareRecord;
    // An item that is already selected is left alone, and the reader is not told again.
    if (records.ListCount() > 0 && records.ListIndex() < 0) {
        records.Select(0);
        views_.reader->SetCompareItem(records.SelectedText());
    }
}

void MetricPages::FillDazavazLists() {
    if (views_.compareClass->ListIndex() < 0) views_.compareClass->Select(0);
    views_.reader->SetDataMode(inTimeStyle_ + 1, currentRecord_, CompareClassPosition());
    views_.reader->FillCombo(*views_.analysis, 6, currentRecord_);
    FillCompareRecords(currentRecord_);
    // SetUpGrid, reached through ReloadPage, sets currentRecord_ from the grid's cursor on this
    // page. The record is kept here and put back below, and the details are then shown again to
    // match it.
    const int32_t noted = currentRecord_;
    ReloadPage();
    if (CompareClassPosition() >= 1) {
        views_.compareRecord->SetVisible(true);
        views_.reader->FillComboRecords(*views_.compareRecord);
        SelectFirstCompareRecord();
    } else {
        views_.compareRecord->SetVisible(false);
    }
    currentRecord_ = noted;
    ShowDatabaseDetails();
}

void MetricPages::FillCompareRecords(int32_t databaseNr) {
    // Without a record there is nothing to open or to list, and only the details are brought up to
    // date.
    if (databaseNr > 0) {
        if (currentPage_ != 2) {
            currentRecord_ = views_.reader->OpenDatabase2(databaseNr) ? databaseNr : 0;
        } else {
            views_.reader->SetDataMode(inTimeStyle_ + 1, databaseNr, CompareClassPosition());
            if (CompareClassPosition() >= 1) {
                views_.reader->FillComboRecords(*views_.compareRecord);
                SelectFirstCompareRecord();
            }
        }
    }
    ShowDatabaseDetails();
}

void MetricPages::ShowDatabaseDetails() {
    views_.window->SetDatabaseDetails(currentRecord_ > 0 ? views_.reader->GetDatabaseDetails(currentRecord_)
                                                         : std::u16string());
}

int32_t MetricPages::PageMetricClass() const {
    if (currentPage_ <= 1) return 0;
    if (currentPage_ == 2) return CompareClassPosition();
    return currentPage_ - 2;
}

int32_t MetricPages::SeriesOfMetric(int32_t metric) const {
    const PageState& state = Page(currentPage_);
    // Returns 0 if the page has no run or the metric is not in it; real series numbers start above
    // that.
    if (state.FirstSeries < 1) return 0;
    for (int32_t s = state.FirstSeries; s < state.FirstSeries + state.SeriesCount; ++s)
        if (MetricOfSeries(s) == metric) return s;
    return 0;
}

int32_t MetricPages::PagePositionOfMetric(int32_t metric) const {
    const int32_t s = SeriesOfMetric(metric);
    // The place within the page, counted from 1: with FirstSeries 7, series 9 is the third. 0
    // means not on this page.
    return s == 0 ? 0 : s - Page(currentPage_).FirstSeries + 1;
}

std::vector<PageMetric> MetricPages::PageMetrics() const {
    std::vector<PageMetric> metrics;
    const PageState& state = Page(currentPage_);
    if (state.FirstSeries < 1) return metrics;
    for (int32_t s = state.FirstSeries; s < state.FirstSeries + state.SeriesCount; ++s) {
        const int32_t m = MetricOfSeries(s);
        metrics.push_back({m, MetricCaption(m)});
    }
    return metrics;
}

void MetricPages::FillMetricList(ListTarget& list, int32_t metric, bool withNone) const {
    // The qualified name is needed, because inside the class the member of the same name hides the
    // free function.
    codrovan::FillMetricList(list, PageMetrics(), metric, withNone);
}

// ---- grid set-up and sorting

void MetricPages::SetUpGrid() {
    const int32_t page = currentPage_;
    PageState& state = Page(page);
    PageGrid& grid = *views_.grid;
    const int32_t numberWidth = Round(views_.window->TextWidth(u"-0.000000  "));
    // SelectRowDatabase returns at once while Loaded is false, so a cursor move reported during
    // the set-up cannot change the current record through it. Loaded is set again once the grid is
    // sorted.
    state.Loaded = false;
    grid.DisableRefresh();

    if (rotated_) {
        // One row per metric and one column per item, after two caption columns. Without items
        // only two columns are left, and the grid then gets no rows and a single fixed column.
        grid.SetColumns(state.RowCount + 2);
        if (grid.Columns() < 3) {
            grid.SetRows(0);
            grid.SetFixedColumns(1);
        } else {
            grid.SetRows(state.SeriesCount);
            grid.SetFixedColumns(2);
        }
        grid.SetColumnWidth(1, 100);
        grid.SetColumnWidth(2, 240);
        const int32_t columns = grid.Columns();
        for (int32_t c = 3; c <= columns; ++c) {
            // RowHeaders counts from 1, so grid column 3 shows header 1. Headers missing at the
            // end give empty captions.
            const size_t r = static_cast<size_t>(c - 2);
            const std::u16string& caption =
                r < state.RowHeaders.size() ? state.RowHeaders[r] : std::u16string();
            grid.SetColumnCaption(c, caption);
            grid.SetColumnAlignment(c, 1);
            grid.SetColumnWidth(c, ColumnWidthFor(caption, 50));
        }
        grid.SetColumnCaption(1, u"Metric");
        grid.SetColumnAlignment(1, 0);
        if (page <= 2) {
            for (int32_t c = grid.FixedColumns() + 1; currentRecord_ > 0 && c <= columns; ++c)
                if (views_.reader->GridRowToMTXDatabase(c - grid.FixedColumns()) == currentRecord_) {
                    grid.PlaceCursor(grid.GetCurRow(), c);
                    break;
                }
            // The cursor has the last word: if the former record was not found, the analysis under
            // the cursor becomes the current one.
            currentRecord_ = views_.reader->GridRowToMTXDatabase(grid.GetCurColumn() - grid.FixedColumns());
            ShowDatabaseDetails();
        }
    } else {
        grid.SetRows(state.RowCount);
        if (grid.Rows() == 0) {
            grid.SetColumns(1);
            grid.SetFixedColumns(1);
        } else {
            grid.SetColumns(state.SeriesCount + 1);
            grid.SetFixedColumns(page <= 2 ? 2 : 1);
        }
        // The width starts at 240 and is handed on as the minimum for the next header, so it ends
        // up fitting the widest one, within the limit of a third of the grid that ColumnWidthFor
        // sets.
        int32_t w = 240;
        const int32_t rows = grid.Rows();
        for (int32_t r = 1; r <= rows && static_cast<size_t>(r) < state.RowHeaders.size(); ++r)
            w = ColumnWidthFor(state.RowHeaders[static_cast<size_t>(r)], w);
        grid.SetColumnWidth(1, w);
        const int32_t columns = grid.Columns();
        // Columns with display format 9 are measured by this sample date instead of their caption.
        const std::u16string dateText =
            FormatMetric::FormatShortValue(9, DateFunc::DateToSerial({1999, 3, 18}).value_or(0));
        for (int32_t c = 2; c <= columns; ++c) {
            const int32_t s = SeriesOfColumn(page, c);
            const std::u16string caption = MetricCaption(MetricOfSeries(s));
            grid.SetColumnCaption(c, caption);
            grid.SetColumnAlignment(c, 1);
            grid.SetColumnWidth(c,
                                ColumnWidthFor(Info(s).DisplayFormat == 9 ? dateText : caption, numberWidth));
        }
        if (page <= 2) {
            // The analysis shown so far stays current: the cursor goes to its line, which this
            // page's order may put elsewhere than the line the cursor stood on (the first, or
            // another analysis of the folder).
            for (int32_t r = 1; currentRecord_ > 0 && r <= rows; ++r)
                if (views_.reader->GridRowToMTXDatabase(r) == currentRecord_) {
                    grid.PlaceCursor(r, grid.GetCurColumn());
                    break;
                }
            currentRecord_ = views_.reader->GridRowToMTXDatabase(grid.GetCurRow());
            ShowDatabaseDetails();
        }
    }

    // The class name heads the column of metric names or row captions: column 2 when rotated,
    // where column 1 is headed "Metric", and column 1 otherwise.
    const int32_t classColumn = rotated_ ? 2 : 1;
    grid.SetColumnAlignment(classColumn, 0);
    grid.SetColumnCaption(classColumn,
                          MetricDefinitions::GetMetricClassName(page == 2 ? 0 : PageMetricClass(), false));

    // The remembered sort column may lie beyond the grid's present columns: -9 in a grid of 6
    // columns falls back to sorting by column 1.
    if (std::abs(state.SortColumn) > grid.Columns())
        ApplySort(1);
    else
        ApplySort(state.SortColumn);
    state.Loaded = true;

    // The window is told where the cursor stands along the metrics, which are rows when rotated
    // and columns otherwise.
    if (rotated_)
        views_.window->GridRowEntered(grid.GetCurRow());
    else
        views_.window->GridColumnEntered(grid.GetCurColumn());
    views_.window->RefreshSeriesChart(1);
    grid.EnableRefresh();
    grid.Refresh();
}

int32_t MetricPages::ColumnWidthFor(const std::u16string& text, int32_t minimum) const {
    const int32_t w = Round(views_.window->TextWidth(text));
    // Leaves 7 pixels beside the text but never takes more than a third of the grid. With a
    // minimum of 50, a text of 60 gives 67 and a text of 40 gives 50; in a grid 180 wide the 67 is
    // cut to 60.
    int32_t result = w > minimum - 7 ? w + 7 : minimum;
    const double third = views_.grid->Width() / 3.0;
    if (third < result) result = Round(third);
    return result;
}

void MetricPages::MapGridCell(int32_t& row, int32_t& column) const {
    if (!rotated_) return;
    // Gives the unrotated place of a rotated cell: row 4, column 3 becomes row 1, column 5. Both
    // values are copied first, because each result depends on the other argument.
    const int32_t r = row, c = column;
    column = r + 1;
    row = c - 2;
}

void MetricPages::ApplySort(int32_t column) {
    // A rotated grid has items as columns, not series, so it is shown unsorted.
    SortByColumn(rotated_ ? 0 : column);
}

int32_t MetricPages::SortByColumn(int32_t column) {
    // On pages 0 to 2, sorting by the caption column counts as unsorted, in either direction.
    if (currentPage_ <= 2 && (column == 1 || column == -1)) column = 0;
    BusyPointer busy(views_.window);
    PageState& state = Page(currentPage_);
    state.SortColumn = column;
    // Only a series of this page's run is touched: a column past the page's own would name a
    // series of another page.
    auto pageSeries = [&](int32_t gridColumn) -> CStats* {
        const int32_t s = SeriesOfColumn(currentPage_, gridColumn);
        return s >= state.FirstSeries && s < state.FirstSeries + state.SeriesCount ? Series(s) : nullptr;
    };
    // The series that ordered the grid so far gets Sort(0) before another column takes over.
    // Columns 0 and 1 belong to no series, so nothing is sorted for them here; GridRowToItem
    // handles the caption column through RowOrder.
    const int32_t old = views_.grid->SortColumn();
    if (old != 0 && old != 1 && old != -1 && old != column)
        if (CStats* series = pageSeries(std::abs(old))) series->Sort(0);
    if (CStats* series = pageSeries(std::abs(column))) series->Sort(column > 0 ? 1 : -1);
    // GridRowToItem reads the order from the grid, so the grid learns of the new column only after
    // its series is sorted.
    views_.grid->SetSortColumn(column);
    views_.window->RefreshSeriesChart(2);
    return column;
}

int32_t MetricPages::SelectedCellMetric() const {
    int32_t row = views_.grid->GetCurRow(), column = views_.grid->GetCurColumn();
    MapGridCell(row, column);
    return MetricOfSeries(SeriesOfColumn(currentPage_, column));
}

void MetricPages::SelectRowDatabase(int32_t gridRow) {
    // Only on pages 0 to 2 do the rows stand for analyses, and during the set-up the row numbers
    // are not yet settled.
    if (currentPage_ > 2 || !Page(currentPage_).Loaded) return;
    currentRecord_ = views_.reader->GridRowToMTXDatabase(GridRowToItem(gridRow, 1));
    ShowDatabaseDetails();
}

int32_t MetricPages::GridRowToItem(int32_t row, int32_t column) const {
    const PageGrid& grid = *views_.grid;
    const PageState& state = Page(currentPage_);
    const int32_t sort = grid.SortColumn();
    // RowOrder counts from 1. A place outside it gives back the row itself.
    auto order = [&](int64_t at) {
        return at >= 1 && static_cast<size_t>(at) < state.RowOrder.size()
                   ? state.RowOrder[static_cast<size_t>(at)]
                   : row;
    };
    if (sort == 0) return row;
    if (sort == 1) return order(row);
    // Descending order reads the list from its end: in a grid of 10 rows, row 3 takes entry 8. The
    // 64-bit sum cannot overflow.
    if (sort == -1) return order(int64_t{grid.Rows()} - row + 1);
    // The sorting column's own series is already in sorted order, so its cells are read by grid
    // row. Every other column needs the row's original index, taken from the sorting series below.
    if (sort == column || sort == -column || std::abs(sort) > grid.Columns()) return row;
    const CStats* series = Series(SeriesOfColumn(currentPage_, std::abs(sort)));
    return series != nullptr ? series->GetOriginalIndex(row) : row;
}

std::u16string MetricPages::MetricCaption(int32_t metric) const {
    std::u16string caption = definitions_.GetMetricName(metric, 0);
    // These pages can mix metrics of several classes, so the class name is added to tell them
    // apart.
    if (currentPage_ <= 1 || (currentPage_ == 2 && CompareClassPosition() == 0)) {
        const int32_t metricClass = MetricDefinitions::GetMetricClass(metric);
        if (metricClass != 0) caption += u"/" + MetricDefinitions::GetMetricClassName(metricClass, true);
    }
    // Date and days keep their plain names. For the others the marks go around the whole caption,
    // class name included: in style 3 a metric X of class C reads "±X/C/d".
    if (currentPage_ == 2 && metric > kDays) {
        switch (inTimeStyle_) {
            case 1:
                caption = u"\u00B1" + caption;
                break;
            case 2:
                caption = u"%" + caption;
                break;
            case 3:
                caption = u"\u00B1" + caption + u"/d";
                break;
            case 4:
                caption = u"\u00B1" + caption + u"/m";
                break;
            default:
                break;
        }
    }
    return caption;
}

std::u16string MetricPages::SkewText(const CStats& series, const std::u16string& fallback) {
    // Skew divides by the standard deviation and has no value for a constant series, so the
    // fallback is shown. A standard deviation that is not a number also fails the test.
    return series.StdDev() > 0 ? FormatMetric::FormatShortValue(7, series.Skew()) : fallback;
}

std::u16string MetricPages::KurtosisText(const CStats& series, const std::u16string& fallback) {
    return series.StdDev() > 0 ? FormatMetric::FormatShortValue(7, series.Kurtosis()) : fallback;
}

// ---- page rules

int32_t MetricPages::PageDisplayFormat(int32_t metric, int32_t use) const {
    const int32_t f = MetricDefinitions::GetMetricUseFormat(metric, use);
    // Pages from 3 on show a metric in its own class, so its format applies unchanged.
    if (currentPage_ >= 3) return f;
    const bool dateOrDays = metric == kDate || metric == kDays;
    if (currentPage_ == 2) {
        switch (inTimeStyle_) {
            case 1:
                return metric != kDate && f == 9 ? 1 : f;
            case 2:
                return dateOrDays ? f : 4;
            case 3:
            case 4:
                // Formats 3 to 5 become 4 and all others 10, except that date and days keep
                // theirs.
                return dateOrDays ? f : (f >= 3 && f <= 5 ? 4 : 10);
            default:
                break;
        }
    }
    // Metrics of a lower class stand here for their average over the analysis.
    if (MetricDefinitions::GetMetricClass(metric) != 0)
        return MetricDefinitions::GetMetricUseFormat(metric, use == 0 ? 1 : use);
    return f;
}

bool MetricPages::PageShowsAverages() const {
    if (currentPage_ == 0) return false;
    // Style 0 is the only one on page 2 without averages.
    if (currentPage_ == 2) return inTimeStyle_ != 0;
    return true;
}

std::u16string MetricPages::SumText(int32_t series) const {
    const int32_t m = MetricOfSeries(series);
    const int32_t f = Info(series).DisplayFormat;
    // On pages 0 to 2 only metrics of class 0 get a sum.
    if (!(currentPage_ >= 3 || MetricDefinitions::GetMetricClass(m) == 0)) return {};
    if ((f >= 3 && f <= 6) || f == 9) {
        // Besides returning no text, this clears the window's sum label for formats that are not
        // summed.
        views_.window->ClearSumLabel();
        return {};
    }
    const CStats* values = Series(series);
    // A series without data shows a sum of 0.
    return FormatMetric::FormatShortValue(f, values != nullptr ? values->Sum() : 0);
}

}  // namespace codrovan
