#pragma once
// The pages of Tallyscope's main window as data: which page is on screen, the state of each of the
// seven pages, and the one series table that holds the values of every metric column of every
// loaded page. It loads a page from the database reader, sets up the grid for it, sorts it,
// switches pages and answers the small lookups (column to series, series to metric, metric to
// column) that the rest of the window uses. The window's controls are the views below; the window
// implements them, tests record them.
//
// Pages: 0 all analyses, 1 latest analyses, 2 one project in time, 3 files, 4 classes,
// 5 procedures, 6 variables. Series indices are 1-based; index 1 is the empty slot the window
// starts with, so the first page loaded begins at 2. Grid column 1 is the row header column.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tables/metricdata/CStats.h"
#include "tallyscope/ListModel.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/MetricRead.h"

namespace codrovan {

class OwnerGrid;

// The grid as the pages drive it: shape, per-column settings, sort state, cursor and repainting.
class PageGrid {
  public:
    virtual ~PageGrid() = default;
    virtual int32_t Rows() const = 0;
    virtual void SetRows(int32_t rows) = 0;
    virtual int32_t Columns() const = 0;
    virtual void SetColumns(int32_t columns) = 0;
    virtual int32_t FixedColumns() const = 0;
    virtual void SetFixedColumns(int32_t columns) = 0;
    virtual void SetColumnCaption(int32_t column, const std::u16string& caption) = 0;
    // The caption as the grid shows it; empty for a grid that does not keep captions.
    virtual std::u16string ColumnCaption(int32_t) const { return {}; }
    virtual void SetColumnWidth(int32_t column, int32_t pixels) = 0;
    virtual void SetColumnAlignment(int32_t column, int32_t alignment) = 0;  // 0 left, 1 right
    virtual int32_t SortColumn() const = 0;
    virtual void SetSortColumn(int32_t column) = 0;
    virtual int32_t GetCurRow() const = 0;
    virtual int32_t GetCurColumn() const = 0;
    virtual void PlaceCursor(int32_t row, int32_t column) = 0;
    virtual void DisableRefresh() = 0;
    virtual void EnableRefresh() = 0;
    virtual void Refresh() = 0;
    // The client width in pixels.
    virtual int32_t Width() const = 0;
};

// The real grid behind the interface.
class OwnerGridPage final : public PageGrid {
  public:
    explicit OwnerGridPage(OwnerGrid& grid) : grid_(grid) {}
    int32_t Rows() const override;
    void SetRows(int32_t rows) override;
    int32_t Columns() const override;
    void SetColumns(int32_t columns) override;
    int32_t FixedColumns() const override;
    void SetFixedColumns(int32_t columns) override;
    void SetColumnCaption(int32_t column, const std::u16string& caption) override;
    std::u16string ColumnCaption(int32_t column) const override;
    void SetColumnWidth(int32_t column, int32_t pixels) override;
    void SetColumnAlignment(int32_t column, int32_t alignment) override;
    int32_t SortColumn() const override;
    void SetSortColumn(int32_t column) override;
    int32_t GetCurRow() const override;
    int32_t GetCurColumn() const override;
    void PlaceCursor(int32_t row, int32_t column) override;
    void DisableRefresh() override;
    void EnableRefresh() override;
    void Refresh() override;
    int32_t Width() const override;

  private:
    OwnerGrid& grid_;
};

// A drop-down list of the window: a list target that can be shown or hidden and tells its chosen
// position and text.
class PageList : public ListTarget {
  public:
    virtual void SetVisible(bool visible) = 0;
    virtual bool Visible() const = 0;
    virtual int32_t ListCount() const = 0;
    // The chosen position; -1 when none.
    virtual int32_t ListIndex() const = 0;
    virtual std::u16string SelectedText() const = 0;
};

// A list kept as data (ListModel) with its visibility: what tests read and a window mirrors.
class PageListModel final : public PageList {
  public:
    void Clear() override { model_.Clear(); }
    void AddItem(const std::u16string& text) override { model_.AddItem(text); }
    void AddItemWithData(const std::u16string& text, int32_t data) override {
        model_.AddItemWithData(text, data);
    }
    int32_t FindItemData(int32_t data) const override { return model_.FindItemData(data); }
    void Select(int32_t index) override { model_.Select(index); }
    int32_t GetSelectedItemData() const override { return model_.GetSelectedItemData(); }
    void SetTag(const std::u16string& tag) override { model_.SetTag(tag); }
    void SetVisible(bool visible) override { visible_ = visible; }
    bool Visible() const override { return visible_; }
    int32_t ListCount() const override { return static_cast<int32_t>(model_.Entries().size()); }
    int32_t ListIndex() const override { return model_.Selected(); }
    std::u16string SelectedText() const override;
    const ListModel& Model() const { return model_; }

  private:
    ListModel model_;
    bool visible_ = true;
};

// What the pages ask of the database reader (MetricRead; tests count the calls).
class PageReader {
  public:
    virtual ~PageReader() = default;
    virtual void SetDataMode(int32_t mode, int32_t selectedDB, int32_t dataClass) = 0;
    virtual void SetCompareItem(const std::u16string& name) = 0;
    virtual int32_t GetClassSize(int32_t metricClass) = 0;
    virtual bool MetricAvailable(int32_t metricId) = 0;
    virtual CStats GetValues(int32_t metricId) = 0;
    virtual void GetRowHeaders(std::vector<std::u16string>& rowHeaders, int32_t metricClass,
                               std::vector<int32_t>& rowOrder) = 0;
    virtual int32_t GridRowToMTXDatabase(int32_t row) = 0;
    virtual int32_t FillCombo(ListTarget& combo, int32_t fillMode, int32_t selectedDB) = 0;
    virtual void FillComboRecords(ListTarget& combo) = 0;
    virtual bool OpenDatabase2(int32_t databaseNr) = 0;
    virtual std::u16string GetDatabaseDetails(int32_t databaseNr) = 0;
};

class MetricReadPages final : public PageReader {
  public:
    explicit MetricReadPages(MetricRead& read) : read_(read) {}
    void SetDataMode(int32_t mode, int32_t selectedDB, int32_t dataClass) override {
        read_.SetDataMode(mode, selectedDB, dataClass);
    }
    void SetCompareItem(const std::u16string& name) override { read_.SetCompareItem(name); }
    int32_t GetClassSize(int32_t metricClass) override { return read_.GetClassSize(metricClass); }
    bool MetricAvailable(int32_t metricId) override { return read_.MetricAvailable(metricId); }
    CStats GetValues(int32_t metricId) override { return read_.GetValues(metricId); }
    void GetRowHeaders(std::vector<std::u16string>& rowHeaders, int32_t metricClass,
                       std::vector<int32_t>& rowOrder) override {
        read_.GetRowHeaders(rowHeaders, metricClass, rowOrder);
    }
    int32_t GridRowToMTXDatabase(int32_t row) override { return read_.GridRowToMTXDatabase(row); }
    int32_t FillCombo(ListTarget& combo, int32_t fillMode, int32_t selectedDB) override {
        return read_.FillCombo(combo, fillMode, selectedDB);
    }
    void FillComboRecords(ListTarget& combo) override { read_.FillComboRecords(combo); }
    bool OpenDatabase2(int32_t databaseNr) override { return read_.OpenDatabase2(databaseNr); }
    std::u16string GetDatabaseDetails(int32_t databaseNr) override {
        return read_.GetDatabaseDetails(databaseNr);
    }

  private:
    MetricRead& read_;
};

// The rest of the window that the pages move: its layout, pointer, repainting, the database line,
// text measuring, the statistics panel, the chart panes and the grid's current-cell handlers.
class PageWindow {
  public:
    virtual ~PageWindow() = default;
    virtual void Layout() = 0;
    virtual void Repaint() = 0;
    virtual void Hourglass(bool on) = 0;
    virtual void SetDatabaseDetails(const std::u16string& text) = 0;
    // The width of a text in the window's font, in pixels.
    virtual double TextWidth(const std::u16string& text) = 0;
    virtual void ShowSeriesChart(int32_t series) = 0;
    virtual void ShowSeriesStatistics(int32_t series) = 0;
    virtual void ClearValueChart() = 0;
    virtual void RefreshSeriesChart(int32_t reason) = 0;
    virtual void ClearSumLabel() = 0;
    virtual void GridRowEntered(int32_t row) = 0;
    virtual void GridColumnEntered(int32_t column) = 0;
};

struct PageState {
    bool Loaded = false;
    // 32-bit: the series table only grows until ClearPages, and a few hundred reloads of one page
    // pass 32,767.
    int32_t FirstSeries = 0;
    int32_t SeriesCount = 0;
    int32_t RowCount = 0;
    std::vector<std::u16string> RowHeaders;  // 1-based
    std::vector<int32_t> RowOrder;           // 1-based
    int32_t SortColumn = 0;
    int32_t SelectedMetric = 0;
};

struct SeriesInfo {
    int32_t MetricId = 0;
    int32_t DisplayFormat = 0;
};

// A metric column of the current page as the metric lists show it.
struct PageMetric {
    int32_t Id = 0;
    std::u16string Caption;
};

// Fills a list with the metrics in their order, "<None>" (data 0) first when asked, and selects the
// item of that metric, else the first.
void FillMetricList(ListTarget& list, const std::vector<PageMetric>& metrics, int32_t metricToSelect,
                    bool withNone);

class MetricPages {
  public:
    static constexpr int32_t kPages = 7;

    struct Views {
        PageReader* reader = nullptr;
        PageGrid* grid = nullptr;
        PageWindow* window = nullptr;
        PageList* analysis = nullptr;       // cboAnalysis
        PageList* inTimeStyle = nullptr;    // cboDazavazInTimeStyle
        PageList* compareClass = nullptr;   // cboCompareClass
        PageList* compareRecord = nullptr;  // cboCompareRecord
        // Whether the current metric selection admits a metric, made anew for each page loaded;
        // empty: the stored current selection of Tallyscope's settings.
        std::function<std::function<bool(int32_t)>()> selection;
    };

    explicit MetricPages(Views views);

    // Window state.
    int32_t CurrentPage() const { return currentPage_; }
    const PageState& Page(int32_t page) const;
    PageState& Page(int32_t page);
    int32_t SeriesUpperBound() const { return static_cast<int32_t>(pageSeries_.size()) - 1; }
    // Null for an empty or released slot.
    const CStats* Series(int32_t series) const;
    CStats* Series(int32_t series);
    const SeriesInfo& Info(int32_t series) const;
    int32_t CurrentSeries() const { return currentSeries_; }
    void SetCurrentSeries(int32_t series) { currentSeries_ = series; }
    int32_t LastMetric() const { return lastMetric_; }
    void SetLastMetric(int32_t metric) { lastMetric_ = metric; }
    int32_t CurrentRecord() const { return currentRecord_; }
    void SetCurrentRecord(int32_t record) { currentRecord_ = record; }
    int32_t DazavazInTimeStyle() const { return inTimeStyle_; }
    void SetDazavazInTimeStyle(int32_t style) { inTimeStyle_ = style; }
    bool Rotated() const { return rotated_; }
    void SetRotated(bool rotated) { rotated_ = rotated; }
    bool PageChangeBusy() const { return pageChangeBusy_; }
    const MetricDefinitions& Definitions() const { return definitions_; }

    // Pages and series.
    void LoadPage(int32_t page);
    void ClearPages();
    void DiscardCurrentPage();
    void ReloadPage();
    int32_t SeriesOfColumn(int32_t page, int32_t column) const;
    int32_t MetricOfSeries(int32_t series) const;
    std::u16string SeriesCaption(int32_t series) const;

    // Page switching and lookups. SelectPage selects the tab, which runs ChangePage.
    void SelectPage(int32_t page);
    // The tab strip reports a click on tab 1 to 7 (by the user or from code).
    void TabClicked(int32_t tab);
    void ChangePage();
    void FillDazavazLists();
    void FillCompareRecords(int32_t databaseNr);
    void ShowDatabaseDetails();
    int32_t PageMetricClass() const;
    int32_t SeriesOfMetric(int32_t metric) const;
    int32_t PagePositionOfMetric(int32_t metric) const;
    std::vector<PageMetric> PageMetrics() const;
    void FillMetricList(ListTarget& list, int32_t metric, bool withNone) const;

    // Grid set-up and sorting.
    void SetUpGrid();
    int32_t ColumnWidthFor(const std::u16string& text, int32_t minimum) const;
    void MapGridCell(int32_t& row, int32_t& column) const;
    bool IsNormalView() const { return !rotated_; }
    void ApplySort(int32_t column);
    int32_t SortByColumn(int32_t column);
    int32_t SelectedCellMetric() const;
    void SelectRowDatabase(int32_t gridRow);
    // The data row that a grid row shows under the grid's present sort, for a grid column.
    int32_t GridRowToItem(int32_t row, int32_t column) const;
    std::u16string MetricCaption(int32_t metric) const;
    static std::u16string SkewText(const CStats& series, const std::u16string& fallback);
    static std::u16string KurtosisText(const CStats& series, const std::u16string& fallback);

    // Page rules shared by the statistics panel, the grid cells and the page reports.
    int32_t PageDisplayFormat(int32_t metric, int32_t use) const;
    bool PageShowsAverages() const;
    std::u16string SumText(int32_t series) const;

  private:
    int32_t CompareClassPosition() const;
    void SelectFirstCompareRecord();
    void ResetPage(int32_t page);

    Views views_;
    MetricDefinitions definitions_;
    int32_t currentPage_ = 0;
    int32_t selectedTab_ = 1;
    PageState pages_[kPages];
    // 1-based; slot 0 unused. A released or empty slot holds no series.
    std::vector<std::unique_ptr<CStats>> pageSeries_;
    std::vector<SeriesInfo> seriesList_;
    int32_t currentSeries_ = 0;
    int32_t lastMetric_ = 0;
    int32_t currentRecord_ = 0;
    int32_t inTimeStyle_ = 0;
    bool rotated_ = false;
    bool pageChangeBusy_ = false;
};

}  // namespace codrovan
