#pragma once
// Tallyscope's main window without its widgets: loading, the layout of its controls in twips, the
// combo boxes and keys, what the grid shows in each cell and what its events do, the statistics
// panel of the selected column with the current limit set and its lists, and the one command it
// sends to a running analyzer. The pages themselves (page state, series, switching, grid set-up)
// are MetricPages; the window serves them as their PageWindow. The widget (ui/MetricsWindow)
// implements the views below; tests record them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "devices/formats/TwipsRect.h"
#include "tallyscope/MetricLimits.h"
#include "tallyscope/MetricPages.h"
#include "tallyscope/grid/GridDevice.h"

namespace codrovan {

class DrawingSurface;
class MetricRead;
class PageChart;
class PageChartMaker;
class PageCharts;
class SettingsStore;

// The controls the layout moves, with their designed places.
enum class MetricsControl : int {
    Tabs,
    cboAnalysis,
    cboDazavazInTimeStyle,
    cboCompareClass,
    cboCompareRecord,
    OwnerGrid,
    frameStats,
    MetaView1,
    MetaView2,
    lblDescr,
    DatabaseDetails,
};
inline constexpr int kMetricsControls = 11;

// The value labels of the statistics frame, its caption and the description box.
struct StatisticsTexts {
    std::u16string Caption, Description;
    std::u16string Count, Avg, StdDev, Median, Range, Q5Q95, Skew, Kurtosis;
    std::u16string Sum, Limits, Problematic, Outliers, ExtremeOutliers;
    bool operator==(const StatisticsTexts&) const = default;
};

// The window around the controller.
class MetricsWindowView {
  public:
    virtual ~MetricsWindowView() = default;
    virtual void SetCaption(const std::u16string& caption) = 0;
    // Controls in "MS Sans Serif" take the dialog font, the grid that of cboAnalysis.
    virtual void ApplyFonts() {}
    virtual bool Minimized() const { return false; }
    // The client area in twips.
    virtual double ScaleWidth() const = 0;
    virtual double ScaleHeight() const = 0;
    virtual void LimitSize(double minWidth, double minHeight) = 0;
    virtual void Move(MetricsControl control, const TwipsRect& place) = 0;
    // The tab strip's client area in twips, read after the strip was moved.
    virtual TwipsRect TabClientArea() const = 0;
    // TextHeight("W") of the window's font, and one screen pixel, vertically, in twips.
    virtual double TextHeightW() const = 0;
    virtual double PixelTwipsY() const = 0;
    virtual void Repaint() {}
    virtual void Hourglass(bool on) {}
    virtual void SetDatabaseDetails(const std::u16string& text) = 0;
    // Pixels of a text in the grid's font.
    virtual double TextWidth(const std::u16string& text) = 0;
    virtual void ShowStatistics(const StatisticsTexts& texts) = 0;
    // Pane 1 or 2; null clears it. The picture stays alive until the next call for the pane.
    virtual void ShowChart(int pane, DrawingSurface* picture) = 0;
    virtual void SetChartsVisible(bool visible) = 0;
    // Mirrors the selected tab (1 to 7) without raising its click.
    virtual void ShowTab(int32_t tab) = 0;
    virtual void SetGridSortable(bool sortable) {}
    virtual void RestorePlacement() {}
    virtual void SavePlacement() {}
    virtual void ShowWindow() {}
    virtual void ShowAbout() {}
    // 0 normal, 2 maximised.
    virtual void SetWindowState(int state) {}
    virtual void ShowMessage(const std::u16string& text) {}
    // The zoomable picture window on a chart, owned by the window.
    virtual void ShowChartWindow(std::shared_ptr<PageChart> chart) {}
    virtual void FocusInTimeStyle() {}
};

// The chart set-up of the page; the window's own is PageCharts (WindowCharts), tests may give
// another.
class PageChartPanes {
  public:
    virtual ~PageChartPanes() = default;
    virtual void SelectSeriesColumn(int32_t column) = 0;
    // 0 column selected, 1 cursor moved or page set up, 2 sorted again, 3 charts switched.
    virtual void RefreshSeriesChart(int32_t reason) = 0;
    virtual void ClearValueChart() = 0;
    // The chart of the first pane for a series; null when there is none.
    virtual std::unique_ptr<PageChart> GetSeriesChart(int32_t series) = 0;
    // The builders of the Chart menu; null when the set-up has none.
    virtual PageCharts* ChartSet() { return nullptr; }
};

// The conversation with the analyzer's main window ("codrovan", topic "mainwindow"): one execute
// command; false when nobody serves the topic or the command was not taken.
class AnalyzerLink {
  public:
    virtual ~AnalyzerLink() = default;
    virtual bool Execute(std::u16string_view command) = 0;
};

// No analyzer: nothing is sent and nothing is shown.
class NoAnalyzerLink final : public AnalyzerLink {
  public:
    bool Execute(std::u16string_view) override { return false; }
};

// What the window asks of the catalogue beyond the pages.
class WindowDatabase {
  public:
    virtual ~WindowDatabase() = default;
    virtual int32_t LocateAndOpenDatabase(const std::u16string& file, bool storePath) = 0;
    virtual int32_t FindDefaultDatabases() = 0;
    virtual std::u16string GetItemFilename(int32_t metricClass, int32_t item) = 0;
    virtual int32_t FillCombo(ListTarget& list, int32_t fillMode, int32_t selectedDB) = 0;
    // The analyses in the catalogue.
    virtual int32_t RecordCount() const = 0;
    // The file of an analysis; empty for none.
    virtual std::u16string GetDatabaseFilename(int32_t databaseNr) const { return {}; }
};

class MetricReadWindow final : public WindowDatabase {
  public:
    explicit MetricReadWindow(MetricRead& read) : read_(read) {}
    int32_t LocateAndOpenDatabase(const std::u16string& file, bool storePath) override;
    int32_t FindDefaultDatabases() override;
    std::u16string GetItemFilename(int32_t metricClass, int32_t item) override;
    int32_t FillCombo(ListTarget& list, int32_t fillMode, int32_t selectedDB) override;
    int32_t RecordCount() const override;
    std::u16string GetDatabaseFilename(int32_t databaseNr) const override;

  private:
    MetricRead& read_;
};

// The pick-one list of analyses ("Select project").
class AnalysisPicker {
  public:
    virtual ~AnalysisPicker() = default;
    virtual ListTarget& List() = 0;
    // Shown modally with the caption; true when accepted ("OK").
    virtual bool Show(const std::u16string& caption) = 0;
    virtual int32_t SelectedData() const = 0;
};

// A grid cell's raw content: nothing, a header text or a metric value.
using CellValue = std::variant<std::monostate, std::u16string, double>;

class MetricsWindowLogic final : public PageWindow, public GridOwner {
  public:
    struct Views {
        PageReader* reader = nullptr;
        WindowDatabase* database = nullptr;
        PageGrid* grid = nullptr;
        MetricsWindowView* window = nullptr;
        PageList* analysis = nullptr;
        PageList* inTimeStyle = nullptr;
        PageList* compareClass = nullptr;
        PageList* compareRecord = nullptr;
        PageList* metricLimit = nullptr;
        PageList* metricSelection = nullptr;
        SettingsStore* settings = nullptr;     // null: Tallyscope's
        PageChartPanes* charts = nullptr;      // null: the page's charts
        PageChartMaker* chartMaker = nullptr;  // the page's charts' objects; null: the real charts
        AnalyzerLink* link = nullptr;          // null: no analyzer
        std::function<std::function<bool(int32_t)>()> selection;  // as MetricPages takes it
        std::function<void()> copyTable;                          // Ctrl+Insert
    };

    explicit MetricsWindowLogic(Views views);
    ~MetricsWindowLogic() override;

    MetricPages& Pages() { return *pages_; }
    PageGrid& Grid() { return *views_.grid; }
    MetricsWindowView& View() { return *views_.window; }
    WindowDatabase& Database() { return *views_.database; }
    SettingsStore& Settings() const;
    // The "Display charts" option as the menu switches it; the caller shows or hides the panes.
    void SetDisplayCharts(bool on) { displayCharts_ = on; }
    const MetricPages& Pages() const { return *pages_; }
    bool DisplayCharts() const { return displayCharts_; }
    const MetricLimits* Limits() const { return limits_.get(); }
    const StatisticsTexts& Statistics() const { return statistics_; }
    const TwipsRect& Place(MetricsControl control) const { return places_[static_cast<size_t>(control)]; }

    // The window's life: load with the database named on the command line (empty: none) and the
    // DisplayCharts option; the about box follows only when no analysis is found.
    void Load(const std::u16string& databaseFile, bool displayCharts);
    void Resize();
    void Unload();

    void ReloadPage();
    void FillCompareRecords(int32_t databaseNr);
    void ShowDatabaseDetails();
    bool SendAnalyzerCommand(const std::u16string& command);
    int32_t SelectDazavaz(AnalysisPicker& picker);
    void SetSelectionDialogOpen(bool open) { selectionDialogOpen_ = open; }
    bool SelectionDialogOpen() const { return selectionDialogOpen_; }

    // User input: a tab clicked (1 to 7), the combo boxes chosen, a key (virtual-key code, shift
    // bits 1 Shift, 2 Ctrl, 4 Alt: true when the window took it), a click on the description.
    void TabClicked(int32_t tab);
    void AnalysisClicked();
    void CompareClassClicked();
    void CompareRecordClicked();
    void InTimeStyleClicked();
    void MetricLimitClicked();
    void MetricSelectionClicked();
    bool KeyDown(int32_t keyCode, int32_t shift);
    void DescriptionClicked(const std::u16string& text);

    // Grid cells.
    CellValue GetCellValue(int32_t row, int32_t column) const;
    bool GetCellNumber(int32_t row, int32_t column, double& value) const;
    std::u16string GetCellText(int32_t row, int32_t column, int32_t style) const;
    // The grid's events.
    void DataRequest(int32_t row, int32_t column, std::u16string& showText, int32_t& foreColor) override;
    void SortBy(int32_t& newSortColumn) override;
    void EnterColumn(int32_t column) override;
    void EnterRow(int32_t row) override;
    void EnterCell(int32_t row, int32_t column) override;
    void DblClickCell(int32_t row, int32_t column) override;

    // The statistics panel.
    void ShowSeriesStatistics(int32_t series) override;
    void ShowSeriesChart(int32_t series) override;
    void LoadLimitSet();
    void RefreshLimits();
    void FillLimitSetList();
    void FillSelectionList();

    // The rest of the window that the pages move.
    void Layout() override { Resize(); }
    void Repaint() override { views_.window->Repaint(); }
    void Hourglass(bool on) override { views_.window->Hourglass(on); }
    void SetDatabaseDetails(const std::u16string& text) override { views_.window->SetDatabaseDetails(text); }
    double TextWidth(const std::u16string& text) override { return views_.window->TextWidth(text); }
    void ClearValueChart() override { Charts().ClearValueChart(); }
    void RefreshSeriesChart(int32_t reason) override { Charts().RefreshSeriesChart(reason); }
    void ClearSumLabel() override;
    void GridRowEntered(int32_t row) override { EnterRow(row); }
    void GridColumnEntered(int32_t column) override { EnterColumn(column); }

    // What the description panel says first on the project in time when it holds one analysis.
    static constexpr std::u16string_view kOneAnalysisInTime =
        u"This project has one analysis here: changes in time need two, so the changes and charts stay "
        u"empty.";

    // The command text that asks the analyzer to show the item of a grid row; empty when none.
    std::u16string MoveCommand(int32_t row, int32_t column) const;
    // A file name as the analyzer's Move reads it: in double quotes, an inner quote doubled.
    static std::u16string QuotedFile(std::u16string_view file);
    // The frame's caption with "&" doubled, so that it shows as the character, not an accelerator.
    static std::u16string EscapedCaption(std::u16string_view text);

    PageChartPanes& Charts();

  private:
    void MoveControl(MetricsControl control, double left, double top, double width, double height);
    TwipsRect& At(MetricsControl control) { return places_[static_cast<size_t>(control)]; }
    bool ChangeStyleShown() const;

    Views views_;
    std::unique_ptr<PageChartPanes> ownCharts_;
    NoAnalyzerLink noLink_;
    std::unique_ptr<MetricPages> pages_;
    std::unique_ptr<MetricLimits> limits_;
    std::unique_ptr<PageChart> chart1_;
    StatisticsTexts statistics_;
    TwipsRect places_[kMetricsControls];
    bool displayCharts_ = true;
    bool selectionDialogOpen_ = false;
};

}  // namespace codrovan
