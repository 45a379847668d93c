#pragma once
// Tallyscope's main window on screen (frmMetrics): the controller of tallyscope/window/MetricsWindowLogic
// over Qt controls placed in twips as designed: the two lists of the top line, the tab strip of
// the seven pages with the analysis and project lists, the owner-drawn grid, the statistics frame,
// the two chart panes, the description box and the line naming the open database. The window
// sees key strokes before its controls.
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

#include "tallyscope/MetricPages.h"
#include "tallyscope/MetricRead.h"
#include "tallyscope/window/MetricsCommands.h"
#include "tallyscope/window/MetricsWindowLogic.h"

class QAction;
class QComboBox;
class QGroupBox;
class QMenu;
class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace codrovan {

class ComboTarget;
class MetaView;
class OwnerGridPage;
class OwnerGridWidget;
class PageExport;

// A combo box as the pages' list: its items through the toolkit's list helpers, its own
// visibility (the window may not be shown yet), its position and text.
class ComboPageList final : public PageList {
  public:
    explicit ComboPageList(QComboBox& combo);
    ~ComboPageList() override;
    void Clear() override;
    void AddItem(const std::u16string& text) override;
    void AddItemWithData(const std::u16string& text, int32_t data) override;
    int32_t FindItemData(int32_t data) const override;
    void Select(int32_t index) override;
    int32_t GetSelectedItemData() const override;
    void SetTag(const std::u16string& tag) override;
    void SetVisible(bool visible) override;
    bool Visible() const override;
    int32_t ListCount() const override;
    int32_t ListIndex() const override;
    std::u16string SelectedText() const override;

  private:
    QComboBox& combo_;
    std::unique_ptr<ComboTarget> target_;
};

class MetricsWindow final : public QMainWindow, public MetricsWindowView {
    Q_OBJECT
  public:
    struct Options {
        MetricRead::Services catalogue;
        SettingsStore* settings = nullptr;  // null: Tallyscope's
        AnalyzerLink* link = nullptr;       // null: no analyzer
        PageChartPanes* charts = nullptr;   // null: the page's charts
        // The header editor of the database manager ("&Databases..."); true when it saved.
        std::function<bool(const std::u16string& path)> editDatabase;
    };

    MetricsWindow();
    explicit MetricsWindow(Options options, QWidget* parent = nullptr);
    ~MetricsWindow() override;

    // Load: the database named on the command line (empty: none) and the DisplayCharts option.
    void Load(const std::u16string& databaseFile, bool displayCharts);

    MetricsWindowLogic& Logic() { return *logic_; }
    // Export, copy and the page reports (the menus call them).
    PageExport& Exports() { return *exports_; }
    MetricsCommands& Commands() { return *commands_; }
    // A menu item by its name ("mChartTime"); null for none.
    QAction* MenuItem(const QString& name) const;
    QMenu* Menu(const QString& name) const;
    MetricRead& Catalogue() { return *read_; }
    QTabWidget& Tabs() { return *tabs_; }
    OwnerGridWidget& Grid() { return *grid_; }
    QComboBox& List(MetricsControl control);
    QComboBox& MetricSelectionList() { return *cboMetricSelection_; }
    QComboBox& MetricLimitList() { return *cboMetricLimit_; }
    QGroupBox& StatisticsFrame() { return *frameStats_; }
    // The value label beside a caption of the frame ("Count", "Average" ...); null for others.
    QLabel* StatisticsValue(const QString& caption) const;
    QPlainTextEdit& Description() { return *lblDescr_; }
    QLabel& DatabaseDetails() { return *details_; }
    MetaView& ChartPane(int pane) { return pane == 1 ? *meta1_ : *meta2_; }
    QWidget& Control(MetricsControl control);

    // The view.
    void SetCaption(const std::u16string& caption) override;
    void ApplyFonts() override;
    bool Minimized() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    void LimitSize(double minWidth, double minHeight) override;
    void Move(MetricsControl control, const TwipsRect& place) override;
    TwipsRect TabClientArea() const override;
    double TextHeightW() const override;
    double PixelTwipsY() const override;
    void Repaint() override;
    void Hourglass(bool on) override;
    void SetDatabaseDetails(const std::u16string& text) override;
    double TextWidth(const std::u16string& text) override;
    void ShowStatistics(const StatisticsTexts& texts) override;
    void ShowChart(int pane, DrawingSurface* picture) override;
    void SetChartsVisible(bool visible) override;
    void ShowTab(int32_t tab) override;
    void SetGridSortable(bool sortable) override;
    void RestorePlacement() override;
    void SavePlacement() override;
    void ShowWindow() override;
    void ShowAbout() override;
    void SetWindowState(int state) override;
    void ShowMessage(const std::u16string& text) override;
    void ShowChartWindow(std::shared_ptr<PageChart> chart) override;
    void FocusInTimeStyle() override;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    class Dialogs;
    class PageMetricList;

    void BuildControls();
    void BuildMenus();
    void ShowSelections();
    void ShowDatabases();
    void ShowLimitSets();
    // Runs a menu command; a failure of the program inside it is told, not thrown through Qt.
    void Run(const std::function<void()>& command);
    // The table export and copy and the data, statistics and charts reports, built apart.
    static void ConnectTableCommands(MetricsWindow& window, TableCommands& table);
    void SizeGrid();
    QSize ClientSize() const;

    Options options_;
    QWidget* client_ = nullptr;
    QComboBox* cboMetricSelection_ = nullptr;
    QComboBox* cboMetricLimit_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    std::array<QComboBox*, 4> lists_{};  // analysis, style, compare class, compare record
    OwnerGridWidget* grid_ = nullptr;
    QGroupBox* frameStats_ = nullptr;
    std::array<QLabel*, 13> values_{};
    QPlainTextEdit* lblDescr_ = nullptr;
    QLabel* details_ = nullptr;
    MetaView* meta1_ = nullptr;
    MetaView* meta2_ = nullptr;

    std::unique_ptr<MetricRead> read_;
    std::unique_ptr<MetricReadPages> pageReader_;
    std::unique_ptr<MetricReadWindow> database_;
    std::unique_ptr<OwnerGridPage> gridPage_;
    std::array<std::unique_ptr<ComboPageList>, 6> pageLists_;
    std::unique_ptr<MetricsWindowLogic> logic_;
    std::unique_ptr<PageExport> exports_;
    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<PageMetricList> pageMetrics_;
    std::unique_ptr<MetricsCommands> commands_;
    bool mirroring_ = false;
};

}  // namespace codrovan
