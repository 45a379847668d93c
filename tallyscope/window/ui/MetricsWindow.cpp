/*
 * Builds the main window of the metrics viewer by hand and connects it to the objects that do the
 * work. Seven tabs share one set of combo boxes, one grid, one statistics frame and two chart
 * panes, which are drawn over empty tab pages. Choices, clicks and keys go to logic_, which gets
 * this window as its view and the lists, grid and readers through adapters. Menu commands run
 * inside Run, most of them through commands_, which works on logic_ and asks its questions through
 * dialogs_. The constructor's order matters, since later objects hold pointers or references to
 * earlier ones.
 */
#include "tallyscope/window/ui/MetricsWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTabWidget>
#include <algorithm>

#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/charts/ui/CorrelationWindow.h"
#include "tallyscope/charts/ui/MetaView.h"
#include "tallyscope/grid/ui/OwnerGridWidget.h"
#include "tallyscope/ui/LimitWindows.h"
#include "tallyscope/ui/MetricDatabasesWindow.h"
#include "tallyscope/ui/MetricReadLists.h"
#include "tallyscope/ui/MetricSelectionWindow.h"
#include "tallyscope/ui/PageChartScreens.h"
#include "tallyscope/ui/ViewerMenus.h"
#include "tallyscope/window/PageExport.h"
#include "toolkit/dialogs/CoordSave.h"
#include "toolkit/dialogs/ui/ListSelect.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/CommandGuard.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/KeyMap.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/TabStripSupport.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ShellAPI.h"

namespace codrovan {

namespace {

using QtText::Q;

// The captions of the statistics frame in the order of its value labels, with their places in
// twips: caption x, value x, y.
struct StatisticsLabel {
    // Also the object name of the value label and the key that StatisticsValue looks up, so a
    // changed caption changes both.
    const char* caption;
    // captionX is 120 for the left column and 2400 for the right one; BuildControls compares it
    // with 120 to choose the right edge of the value.
    int captionX, valueX, y;
};
// The index of a row is also its index in values_ and in the list of texts in ShowStatistics, so a
// row added, removed or moved here has to change there too, along with the count of 13 in the
// loops.
constexpr StatisticsLabel kStatistics[13] = {
    {"Average", 120, 960, 240},          {"StdDev", 120, 960, 480},        {"Median", 120, 960, 720},
    {"Min..Max", 120, 960, 960},         {"5%..95%", 120, 960, 1200},      {"Skew", 120, 960, 1440},
    {"Kurtosis", 120, 960, 1680},        {"Count", 2400, 3360, 240},       {"Sum", 2400, 3360, 480},
    {"Limit", 2400, 3360, 720},          {"Problematic", 2400, 3360, 960}, {"Outliers", 2400, 3360, 1200},
    {"Extreme outl.", 2400, 3360, 1440},
};

// Each row holds caption and tooltip, in tab order. Row 0 is tab 1 for the logic, so "Project in
// &time" in row 2 is tab 3. The "&" marks the Alt key of the tab.
const char* const kTabs[7][2] = {
    {"&All analyses", "All analyses available"},
    {"&Latest analyses", "Compare the latest status of each project"},
    {"Project in &time", "All analyses of a single project"},
    {"F&iles", "File metrics"},
    {"Classe&s", "Class metrics (object-oriented)"},
    {"&Procedures", "Procedure metrics"},
    {"&Variables", "Variable metrics"},
};

// The size is taken in points, so the font must have been set in points: Qt reports -1 for one
// that was set in pixels.
PropertyFont ToPropertyFont(const QFont& font) {
    return {font.family().toStdU16String(),
            static_cast<float>(font.pointSizeF()),
            font.bold(),
            font.italic(),
            font.underline(),
            font.strikeOut()};
}

// Position and size are in twips. At 96 DPI a pixel is 15 twips, so the tab strip's width of 7875
// comes to 525 pixels. Callers pass -1 for width and height when the control has already sized
// itself to its text.
void Place(QWidget& control, double left, double top, double width, double height) {
    VISUALFX::MoveControl(control, static_cast<float>(left), static_cast<float>(top),
                          static_cast<float>(width), static_cast<float>(height));
}

}  // namespace

// ---- the combo boxes as lists of the pages

ComboPageList::ComboPageList(QComboBox& combo)
    : combo_(combo), target_(std::make_unique<ComboTarget>(combo)) {}
ComboPageList::~ComboPageList() = default;

void ComboPageList::Clear() {
    target_->Clear();
}
// A list box of the toolkit keeps "no choice" when items are added; Qt's would take the first.
void ComboPageList::AddItem(const std::u16string& text) {
    // The choice has to be read before the item goes in, because Qt selects the first item added
    // to an empty box. In an empty list this is -1, Qt moves the index to 0, and the line after
    // the add puts it back to -1. A list with a choice is left as it is.
    const int before = combo_.currentIndex();
    target_->AddItem(text);
    if (before < 0) combo_.setCurrentIndex(-1);
}
void ComboPageList::AddItemWithData(const std::u16string& text, int32_t data) {
    const int before = combo_.currentIndex();
    target_->AddItemWithData(text, data);
    if (before < 0) combo_.setCurrentIndex(-1);
}
int32_t ComboPageList::FindItemData(int32_t data) const {
    return target_->FindItemData(data);
}
void ComboPageList::Select(int32_t index) {
    target_->Select(index);
}
int32_t ComboPageList::GetSelectedItemData() const {
    return target_->GetSelectedItemData();
}
void ComboPageList::SetTag(const std::u16string& tag) {
    target_->SetTag(tag);
}
void ComboPageList::SetVisible(bool visible) {
    combo_.setVisible(visible);
}
bool ComboPageList::Visible() const {
    // isHidden tells whether the box itself was hidden. isVisible would also be false while the
    // window is not shown yet, and the pages would then take a box in use for a hidden one.
    return !combo_.isHidden();
}
int32_t ComboPageList::ListCount() const {
    return combo_.count();
}
int32_t ComboPageList::ListIndex() const {
    return combo_.currentIndex();
}
std::u16string ComboPageList::SelectedText() const {
    return combo_.currentIndex() >= 0 ? combo_.currentText().toStdU16String() : std::u16string();
}

// ---- the dialogs of the menu commands

namespace {

// The pick-one list of analyses, a new dialog for each question.
class ListSelectPicker final : public AnalysisPicker {
  public:
    explicit ListSelectPicker(QWidget* owner) : dialog_(owner), target_(*dialog_.List()) {}
    ListTarget& List() override { return target_; }
    bool Show(const std::u16string& caption) override {
        dialog_.setWindowTitle(Q(caption));
        dialog_.exec();
        // The result is the tag the dialog leaves, not the return value of exec, so leaving the
        // list with any tag other than "OK" counts as no choice.
        return dialog_.Tag() == QStringLiteral("OK");
    }
    int32_t SelectedData() const override { return dialog_.GetSelectedItemData(); }

  private:
    // Must stay declared before target_: members are built in this order, and target_ wraps the
    // list box inside the dialog.
    ListSelect dialog_;
    ListWidgetTarget target_;
};

}  // namespace

// Gives the correlation window the metrics of the current page. It keeps the window and not a
// list, so each call reads the page as it is at that moment.
class MetricsWindow::PageMetricList final : public CorrelationMetricList {
  public:
    explicit PageMetricList(MetricsWindow& window) : window_(window) {}
    std::vector<MetricListEntry> PageMetrics() const override {
        std::vector<MetricListEntry> entries;
        // Only id and caption are copied, so the entries do not depend on the page once they are
        // returned. A page without metrics gives an empty list.
        for (const PageMetric& metric : window_.logic_->Pages().PageMetrics())
            entries.push_back({metric.Id, metric.Caption});
        return entries;
    }

  private:
    MetricsWindow& window_;
};

// Asks the questions of the menu commands with real dialogs that have the metrics window as owner.
// commands_ works with a reference to this object, so the constructor makes it first.
class MetricsWindow::Dialogs final : public MetricsCommandDialogs {
  public:
    explicit Dialogs(MetricsWindow& window) : window_(window) {}
    bool PickMetrics(int32_t, int32_t metric, std::vector<int32_t>& chosen) override {
        // The boxes list the page's metrics, which are those of its class.
        const MetricPages& pages = window_.logic_->Pages();
        return MetricPickerWindow::Display([&pages](ListTarget& box) { pages.FillMetricList(box, 0, true); },
                                           metric, chosen, &window_);
    }
    void ShowCorrelationWindow(int32_t firstMetric, int32_t secondMetric) override {
        PageCharts* charts = window_.logic_->Charts().ChartSet();
        // Without a chart set there is nothing to draw the correlations with, and the command ends
        // without opening a window.
        if (charts == nullptr) return;
        CorrelationWindow::Display(
            *window_.pageMetrics_,
            [charts](int32_t x, int32_t y) { return QuilPageChart::Take(charts->GetCorrelationChart(x, y)); },
            firstMetric, secondMetric, &window_);
    }
    bool PickProjectPair(const std::function<void(ListTarget&)>& fill, int32_t& first,
                         int32_t& second) override {
        ProjectPairWindow dialog(&window_);
        ListWidgetTarget main(*dialog.List(0)), compare(*dialog.List(1));
        // One filler serves both boxes, so the two offer the same projects in the same order.
        fill(main);
        fill(compare);
        dialog.exec();
        // A dialog left without OK returns before first and second are written, so the caller's
        // values stay as they were. The choices are read while the dialog, which owns the boxes,
        // still exists.
        if (dialog.Tag() != u"OK") return false;
        first = main.GetSelectedItemData();
        second = compare.GetSelectedItemData();
        return true;
    }
    AnalysisPicker& ProjectPicker() override {
        // The picker lives until the next call replaces it, so a reference from an earlier call
        // must not be used after asking for another picker.
        picker_ = std::make_unique<ListSelectPicker>(&window_);
        return *picker_;
    }
    void Open(const std::u16string& folderOrAddress) override {
        ShellAPI::ShellExecuteFile(folderOrAddress, true, u"open");
    }

  private:
    MetricsWindow& window_;
    std::unique_ptr<ListSelectPicker> picker_;
};

// ---- the window

MetricsWindow::MetricsWindow() : MetricsWindow(Options{}) {}

// The controls come first because the adapters wrap them. The menus can be built before commands_
// exists, since their handlers look it up only when they run. The window must stay hidden in here
// until logic_ is made: Qt holds back the resize event of a hidden window, and resizeEvent uses
// logic_ without a check.
MetricsWindow::MetricsWindow(Options options, QWidget* parent) : QMainWindow(parent), options_(options) {
    setObjectName(QStringLiteral("frmMetrics"));
    BuildControls();
    BuildMenus();

    // The two readers below keep working on *read_, so it is made before them, and ShowDatabases
    // has to rebuild them when it replaces it.
    read_ = std::make_unique<MetricRead>(options_.catalogue);
    pageReader_ = std::make_unique<MetricReadPages>(*read_);
    database_ = std::make_unique<MetricReadWindow>(*read_);
    gridPage_ = std::make_unique<OwnerGridPage>(grid_->Grid());
    // This order fixes the indexes used below: 0 to 3 are the boxes over the page, 4 is the limit
    // list and 5 the selection list.
    QComboBox* combos[6] = {lists_[0], lists_[1], lists_[2], lists_[3], cboMetricLimit_, cboMetricSelection_};
    for (size_t i = 0; i < 6; ++i) pageLists_[i] = std::make_unique<ComboPageList>(*combos[i]);

    MetricsWindowLogic::Views views;
    views.reader = pageReader_.get();
    views.database = database_.get();
    views.grid = gridPage_.get();
    views.window = this;
    views.analysis = pageLists_[0].get();
    views.inTimeStyle = pageLists_[1].get();
    views.compareClass = pageLists_[2].get();
    views.compareRecord = pageLists_[3].get();
    views.metricLimit = pageLists_[4].get();
    views.metricSelection = pageLists_[5].get();
    views.settings = options_.settings;
    views.charts = options_.charts;
    views.link = options_.link;
    // Ctrl+Insert copies as "&Copy table" does.
    views.copyTable = [this] { Run([this] { commands_->CopyTable(); }); };
    // The logic comes before commands_, which is built on it. The copyTable callback set above
    // needs commands_ in turn, but reads the member only when the copy is asked for, so this
    // circle does no harm.
    logic_ = std::make_unique<MetricsWindowLogic>(std::move(views));
    exports_ = std::make_unique<PageExport>(PageExport::Views{logic_.get(),
                                                              gridPage_.get(),
                                                              nullptr,
                                                              pageLists_[0].get(),
                                                              pageLists_[1].get(),
                                                              pageLists_[2].get(),
                                                              pageLists_[3].get(),
                                                              {}});
    dialogs_ = std::make_unique<Dialogs>(*this);
    pageMetrics_ = std::make_unique<PageMetricList>(*this);
    commands_ = std::make_unique<MetricsCommands>(*logic_, *dialogs_, options_.catalogue, logic_->Settings());
    ConnectTableCommands(*this, commands_->Table());
    grid_->SetOwner(logic_.get());
    grid_->SetPrompts(&TheHost().Prompts(), u"Tallyscope");

    // Only the user's choices are clicks; the lists filled from code raise nothing.
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int index) {
        // Unlike activated, currentChanged also fires when code switches the tab, so ShowTab
        // raises mirroring_ to keep its own change from coming back as a click. Qt counts from 0
        // and the logic from 1: index 2 arrives as tab 3.
        if (!mirroring_) logic_->TabClicked(index + 1);
    });
    // Qt sends activated even when the user picks the entry that was already chosen, so these
    // handlers can run without a change of choice.
    connect(lists_[0], &QComboBox::activated, this, [this] { logic_->AnalysisClicked(); });
    connect(lists_[1], &QComboBox::activated, this, [this] { logic_->InTimeStyleClicked(); });
    connect(lists_[2], &QComboBox::activated, this, [this] { logic_->CompareClassClicked(); });
    connect(lists_[3], &QComboBox::activated, this, [this] { logic_->CompareRecordClicked(); });
    connect(cboMetricLimit_, &QComboBox::activated, this, [this] { logic_->MetricLimitClicked(); });
    connect(cboMetricSelection_, &QComboBox::activated, this, [this] { logic_->MetricSelectionClicked(); });
    // On the application the filter sees the events of other windows as well; eventFilter picks
    // out its own. It is installed last because it uses logic_ and the description box.
    qApp->installEventFilter(this);
}

MetricsWindow::~MetricsWindow() {
    // Taken off before the members are destroyed, because eventFilter works with logic_.
    qApp->removeEventFilter(this);
    // The grid is a child widget that Qt deletes in the base class destructor, after logic_ is
    // gone. Without this it would hold a dangling owner in between.
    grid_->SetOwner(nullptr);
}

// Creates the controls at their designed places, on client_ and not on the tab pages. Move changes
// the places later. Qt's parent and child tree owns them, so the members are plain pointers.
void MetricsWindow::BuildControls() {
    client_ = new QWidget(this);
    setCentralWidget(client_);
    // Designed 7965 x 6795 twips of client area.
    resize(VISUALFX::TwipsToPixelsX(7965), VISUALFX::TwipsToPixelsY(6795));

    tabs_ = new QTabWidget(client_);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    for (int t = 0; t < 7; ++t) {
        // The pages stay empty. Switching the tab swaps no widgets; the logic refills the shared
        // controls.
        tabs_->addTab(new QWidget(tabs_), QString::fromUtf8(kTabs[t][0]));
        tabs_->setTabToolTip(t, QString::fromUtf8(kTabs[t][1]));
    }
    Place(*tabs_, 0, 360, 7875, 3255);

    auto* view = new QLabel(QStringLiteral("View:"), client_);
    Place(*view, 120, 90, 390, 195);
    cboMetricSelection_ = new QComboBox(client_);
    cboMetricSelection_->setObjectName(QStringLiteral("cboMetricSelection"));
    Place(*cboMetricSelection_, 600, 30, 2415, 315);
    auto* limits = new QLabel(QStringLiteral("Limits:"), client_);
    Place(*limits, 3090, 90, 435, 195);
    cboMetricLimit_ = new QComboBox(client_);
    cboMetricLimit_->setObjectName(QStringLiteral("cboMetricLimit"));
    Place(*cboMetricLimit_, 3600, 30, 2175, 315);

    const char* const listNames[4] = {"cboAnalysis", "cboDazavazInTimeStyle", "cboCompareClass",
                                      "cboCompareRecord"};
    for (size_t i = 0; i < 4; ++i) {
        lists_[i] = new QComboBox(client_);
        lists_[i]->setObjectName(QString::fromUtf8(listNames[i]));
    }
    // The indexes are those the constructor and List rely on: 0 analysis, 1 style in time, 2 class
    // to compare, 3 record to compare.
    Place(*lists_[0], 120, 750, 5295, 315);
    Place(*lists_[1], 5520, 750, 1935, 315);
    Place(*lists_[2], 120, 1140, 1935, 315);
    Place(*lists_[3], 2160, 1140, 5295, 315);

    grid_ = new OwnerGridWidget(client_);
    grid_->setObjectName(QStringLiteral("OwnerGrid"));
    Place(*grid_, 120, 1560, 7395, 1815);
    SizeGrid();

    frameStats_ = new QGroupBox(client_);
    frameStats_->setObjectName(QStringLiteral("frameStats"));
    Place(*frameStats_, 60, 3720, 4932, 1995);
    for (size_t i = 0; i < 13; ++i) {
        const StatisticsLabel& label = kStatistics[i];
        auto* caption = new QLabel(QString::fromUtf8(label.caption), frameStats_);
        // The caption needs its real width now, because the place of the value is computed from it
        // just below.
        caption->adjustSize();
        Place(*caption, label.captionX, label.y, -1, -1);
        values_[i] = new QLabel(QStringLiteral("0"), frameStats_);
        values_[i]->setObjectName(QString::fromUtf8(label.caption));
        // A caption wider in this font than in the designed one pushes its value right.
        const double captionRight = (caption->x() + caption->width() + 4) * VISUALFX::TwipsPerPixelX();
        // At 15 twips a pixel, a caption at 2400 starts at pixel 160. If it is 60 pixels wide,
        // (160 + 60 + 4) * 15 gives 3360, just the designed place. At 70 pixels the sum is 3510
        // and the value moves there.
        const double valueX = std::max<double>(label.valueX, captionRight);
        // The right edge of each column is fixed at 2340 or 4872, so a value that is pushed right
        // gets narrower. From 3360 it is 1512 wide, from 3510 only 1362, and it stays inside the
        // frame of 4932.
        Place(*values_[i], valueX, label.y, (label.captionX == 120 ? 2340 : 4872) - valueX, 195);
    }

    meta1_ = new MetaView(client_);
    meta1_->setObjectName(QStringLiteral("MetaView1"));
    Place(*meta1_, 5040, 3840, 1332, 2052);
    meta2_ = new MetaView(client_);
    meta2_->setObjectName(QStringLiteral("MetaView2"));
    Place(*meta2_, 6480, 3840, 1332, 2052);

    lblDescr_ = new QPlainTextEdit(QStringLiteral("Description"), client_);
    lblDescr_->setObjectName(QStringLiteral("lblDescr"));
    lblDescr_->setReadOnly(true);
    lblDescr_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lblDescr_->setBackgroundRole(QPalette::Button);
    QPalette palette = lblDescr_->palette();
    // The text area is painted with the Base colour. Setting it to the button colour makes the
    // read-only box look like a label on the window.
    palette.setColor(QPalette::Base, palette.color(QPalette::Button));
    lblDescr_->setPalette(palette);
    // The mouse events of a scrolling text box go to its viewport, so a filter on the box itself
    // would miss the clicks.
    lblDescr_->viewport()->installEventFilter(this);
    Place(*lblDescr_, 120, 5760, 4335, 840);

    details_ = new QLabel(QStringLiteral("Database details"), client_);
    details_->setObjectName(QStringLiteral("DatabaseDetails"));
    details_->adjustSize();
    Place(*details_, 0, 6600, -1, -1);
    // The strip lies under the controls drawn over its pages.
    tabs_->lower();
}

// The object names are keys: MenuItem and Menu find entries by them, and Load depends on
// "mOptionsCharts".
void MetricsWindow::BuildMenus() {
    auto menu = [this](const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromUtf8(name));
        return m;
    };
    auto item = [this](QMenu* m, const char* name, const char* caption, QKeySequence shortcut,
                       std::function<void()> command) {
        QAction* action = m->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(name));
        action->setShortcut(shortcut);
        // An empty command leaves the action unconnected. The two checkable options pass none and
        // connect their own handlers, which must also set the check mark.
        if (command)
            connect(action, &QAction::triggered, this,
                    [this, command = std::move(command)] { Run(command); });
        return action;
    };
    auto separator = [](QMenu* m, const char* name) {
        m->addSeparator()->setObjectName(QString::fromUtf8(name));
    };
    // commands_ is still null while the menus are built. The handlers copy this small function and
    // so fetch the pointer at the moment of the click.
    auto commands = [this] { return commands_.get(); };
    const QKeySequence none;

    QMenu* file = menu("mFile", "&File");
    item(file, "mFileDatabases", "&Databases...", QKeySequence(Qt::CTRL | Qt::Key_D),
         [this] { ShowDatabases(); });
    item(file, "mFileExport", "&Export table...", QKeySequence(Qt::CTRL | Qt::Key_E),
         [commands] { commands()->ExportTable(); });
    item(file, "mFileXML", "Export X&ML...", QKeySequence(Qt::CTRL | Qt::Key_X),
         [commands] { commands()->ExportXml(); });
    separator(file, "mFileSep");
    item(file, "mFileClose", "E&xit", none, [this] { close(); });

    QMenu* edit = menu("mEdit", "&Edit");
    item(edit, "mEditCopy", "&Copy table", QKeySequence(Qt::CTRL | Qt::Key_C),
         [commands] { commands()->CopyTable(); });
    separator(edit, "mEditSep1");
    item(edit, "mEditFind", "&Find line...", QKeySequence(Qt::CTRL | Qt::Key_F),
         [commands] { commands()->FindLine(false); });
    item(edit, "mEditFindAgain", "Find &again", QKeySequence(Qt::Key_F3),
         [commands] { commands()->FindLine(true); });

    QMenu* chart = menu("mChart", "&Chart");
    item(chart, "mChartBar", "&Bar chart of metric", none, [commands] { commands()->BarChart(); });
    item(chart, "mChartHistogram", "&Histogram of metric", none,
         [commands] { commands()->HistogramChart(); });
    item(chart, "mChartDistribution", "&Distribution of metric", none,
         [commands] { commands()->DistributionChart(); });
    separator(chart, "mChartSep0");
    item(chart, "mChartCompare0", "&Compare metrics...", none, [commands] { commands()->CompareCharts(0); });
    item(chart, "mChartCompare1", "C&ompare histograms...", none,
         [commands] { commands()->CompareCharts(1); });
    QAction* time =
        item(chart, "mChartTime", "&Time chart...", none, [commands] { commands()->TimeChart(); });
    separator(chart, "mChartSep1");
    item(chart, "mChartPieLimits", "&Pie of limits on metric", none,
         [commands] { commands()->PieOfLimits(); });
    item(chart, "mChartKiviat", "&Kiviat of limits on page", none,
         [commands] { commands()->KiviatOfLimits(); });
    separator(chart, "mChartSep2");
    item(chart, "mChartScatter", "&XY chart of 2 metrics...", none, [commands] { commands()->XYChart(); });
    // Whether a time chart is possible depends on the state at that moment, so it is asked each
    // time the menu opens. The item has no shortcut that could start it without opening the menu.
    connect(chart, &QMenu::aboutToShow, this,
            [this, time] { time->setEnabled(commands_->TimeChartEnabled()); });

    QMenu* report = menu("mReport", "&Report");
    item(report, "mReportView0", "&Data on current page", none, [commands] { commands()->DataReport(0); });
    item(report, "mReportView1", "D&ata+Summary on current page", none,
         [commands] { commands()->DataReport(1); });
    item(report, "mReportStats", "&Statistics on current page", none,
         [commands] { commands()->StatisticsReport(); });
    item(report, "mReportCharts", "C&harts on current page", none,
         [commands] { commands()->ChartsReport(); });
    separator(report, "mReportSep1");
    item(report, "mReportCorrelations", "Cor&relation analysis", none,
         [commands] { commands()->CorrelationReport(); });
    separator(report, "mReportSep2");
    item(report, "mReportStatus0", "&Project status", none, [commands] { commands()->StatusReport(); });
    item(report, "mReportStatus1", "&Compare project status", none,
         [commands] { commands()->CompareStatusReport(); });
    item(report, "mReportLimits", "&Limits report", none, [commands] { commands()->LimitsReport(); });
    item(report, "mReportMetricsList", "&Metrics list", none, [commands] { commands()->MetricsList(false); });
    item(report, "mReportMetricsListSorted", "Metrics list, s&orted", none,
         [commands] { commands()->MetricsList(true); });
    separator(report, "mReportSep3");
    item(report, "mReportExplore", "&Explore saved reports", none,
         [commands] { commands()->ExploreReports(); });

    QMenu* options = menu("mOptions", "&Options");
    item(options, "mOptionsSelections", "&Selections...", none, [this] { ShowSelections(); });
    item(options, "mOptionsLimits", "&Limits...", none, [this] { ShowLimitSets(); });
    separator(options, "mOptionsSep1");
    QAction* charts = item(options, "mOptionsCharts", "&Display charts", none, {});
    charts->setCheckable(true);
    charts->setChecked(true);
    connect(charts, &QAction::triggered, this, [this, charts] {
        Run([this] { commands_->ToggleDisplayCharts(); });
        // Qt has already flipped the mark when triggered arrives. Reading the state back keeps the
        // mark right when the command failed and Run caught the error. setChecked does not raise
        // triggered, so the handler does not call itself.
        charts->setChecked(logic_->DisplayCharts());
    });
    QAction* rotated =
        item(options, "mOptionsRotated", "&Rotated view", QKeySequence(Qt::CTRL | Qt::Key_R), {});
    rotated->setCheckable(true);
    connect(rotated, &QAction::triggered, this, [this, rotated] {
        Run([this] { commands_->ToggleRotated(); });
        // The mark follows the pages for the same reason as with the charts option, and Ctrl+R
        // takes this way too.
        rotated->setChecked(logic_->Pages().Rotated());
    });

    QMenu* help = menu("mHelp", "&Help");
    item(help, "mHelpContents", "&Contents", QKeySequence(Qt::Key_F1),
         [commands] { commands()->HelpContents(); });
    separator(help, "mHelpSep1");
    item(help, "mHelpAbout", "&About Tallyscope", none, [this] { ShowAbout(); });
}

// Searches the whole tree of children, so items inside menus are found by name alone. An unknown
// name gives null.
QAction* MetricsWindow::MenuItem(const QString& name) const {
    return findChild<QAction*>(name);
}

QMenu* MetricsWindow::Menu(const QString& name) const {
    return findChild<QMenu*>(name);
}

// Keeps exceptions from passing into Qt's event loop, which cannot carry them. An error with a
// message of its own is shown to the user and the command ends there; what it had done before the
// error is not undone.
void MetricsWindow::Run(const std::function<void()>& command) {
    try {
        command();
    } catch (const VBError& error) {
        TheHost().Prompts().MsgBox(FromUtf8(error.what()), MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical,
                                   u"");
    } catch (...) {
        // Nothing else may leave a window's command either: out of memory shows as error 7, a fault
        // of the program is recorded as an internal error.
        ReportCurrentCommandError("MetricsWindow.Command");
    }
}

// The catalogue lets go of its databases while the manager changes the search folders, and is
// read anew afterwards; the page adapters keep their places, which the controller holds.
void MetricsWindow::ShowDatabases() {
    // The namespace is needed because the member function Hourglass hides the class of that name
    // inside this class.
    codrovan::Hourglass hourglass;
    // Empties the pages while the old reader still exists, before the databases behind them
    // change.
    logic_->Pages().ClearPages();
    MetricDatabases::Services services;
    services.settings = &logic_->Settings();
    services.read = options_.catalogue;
    services.editDatabase = options_.editDatabase;
    services.pickFolder = [](const std::u16string& start, const std::u16string& caption) {
        FolderDialogRequest request;
        request.title = caption;
        request.startFolder = start;
        return TheHost().Prompts().FolderDialog(request);
    };
    services.documentsFolder = [] {
        return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdU16String();
    };
    MetricDatabasesWindow::Display(std::move(services), this);
    // The new reader is complete before anything old is given up, so if making it throws, the old
    // reader and its adapters are still whole.
    auto read = std::make_unique<MetricRead>(options_.catalogue);
    // A new object at the same address keeps the pointers in logic_ valid, which a fresh
    // make_unique would not. The unique_ptr owns the place throughout, so the constructor that
    // follows has to succeed.
    std::destroy_at(pageReader_.get());
    std::construct_at(pageReader_.get(), *read);
    std::destroy_at(database_.get());
    std::construct_at(database_.get(), *read);
    // This destroys the old reader, so it comes only after both adapters have been rebuilt on the
    // new one.
    read_ = std::move(read);
    // Pages count from 0 and tabs from 1, so both lines mean the first page. ShowTab only moves
    // the strip and does not select the page a second time.
    logic_->Pages().SelectPage(0);
    ShowTab(1);
}

void MetricsWindow::ShowLimitSets() {
    codrovan::Hourglass hourglass;
    LimitMaintenanceWindow::Display(logic_->Settings(), this);
    // Done after each visit to the limits window, whether or not something was edited there. The
    // list is refilled before the limits are applied anew.
    logic_->FillLimitSetList();
    logic_->RefreshLimits();
}

// While the editor is open, the selection list's changes are the editor's and load nothing.
void MetricsWindow::ShowSelections() {
    // A store given in the options takes precedence; otherwise the editor works on the
    // application's own settings.
    SettingsStore& store =
        options_.settings != nullptr ? *options_.settings : SettingsStore::ForApplication("tallyscope");
    logic_->SetSelectionDialogOpen(true);
    bool changed = false;
    {
        // The inner block ends the hourglass as soon as the editor closes, before the list and the
        // page are reloaded.
        codrovan::Hourglass hourglass;
        changed = MetricSelectionWindow::Display(store, this);
    }
    // Has to be lowered before the refill below, or the list would still count as the editor's and
    // its changes would load nothing.
    logic_->SetSelectionDialogOpen(false);
    if (changed) {
        logic_->FillSelectionList();
        logic_->ReloadPage();
    }
}

void MetricsWindow::Load(const std::u16string& databaseFile, bool displayCharts) {
    // Sets only the mark: setChecked does not raise triggered, so the toggle command does not run.
    // The logic gets the same value in the next line.
    MenuItem(QStringLiteral("mOptionsCharts"))->setChecked(displayCharts);
    logic_->Load(databaseFile, displayCharts);
}

// Whatever is not one of the three named boxes gives the analysis box, so callers should pass only
// the controls that are lists.
QComboBox& MetricsWindow::List(MetricsControl control) {
    switch (control) {
        case MetricsControl::cboDazavazInTimeStyle:
            return *lists_[1];
        case MetricsControl::cboCompareClass:
            return *lists_[2];
        case MetricsControl::cboCompareRecord:
            return *lists_[3];
        default:
            return *lists_[0];
    }
}

// The caption must match the table exactly, such as "5%..95%" or "Extreme outl."; any other text
// gives null.
QLabel* MetricsWindow::StatisticsValue(const QString& caption) const {
    for (size_t i = 0; i < 13; ++i)
        if (caption == QString::fromUtf8(kStatistics[i].caption)) return values_[i];
    return nullptr;
}

QWidget& MetricsWindow::Control(MetricsControl control) {
    switch (control) {
        case MetricsControl::Tabs:
            return *tabs_;
        case MetricsControl::cboAnalysis:
        case MetricsControl::cboDazavazInTimeStyle:
        case MetricsControl::cboCompareClass:
        case MetricsControl::cboCompareRecord:
            return List(control);
        case MetricsControl::OwnerGrid:
            return *grid_;
        case MetricsControl::frameStats:
            return *frameStats_;
        case MetricsControl::MetaView1:
            return *meta1_;
        case MetricsControl::MetaView2:
            return *meta2_;
        case MetricsControl::lblDescr:
            return *lblDescr_;
        case MetricsControl::DatabaseDetails:
            return *details_;
    }
    // Reached only by a value that the switch does not name; the client area then stands in for
    // the control.
    return *client_;
}

// ---- the view

void MetricsWindow::SetCaption(const std::u16string& caption) {
    setWindowTitle(Q(caption));
}

void MetricsWindow::ApplyFonts() {
    VISUALFX::SetDialogFont(*this);
    // Read after the dialog font has been set, so that the cells and headers of the grid match the
    // boxes above them.
    const PropertyFont font = ToPropertyFont(lists_[0]->font());
    grid_->Grid().SetCellFont(font);
    grid_->Grid().SetHeaderFont(font);
}

bool MetricsWindow::Minimized() const {
    return isMinimized();
}

// A window not shown yet has not laid out its client area under the menu bar.
QSize MetricsWindow::ClientSize() const {
    // Activating the layout sizes client_ at once. Without it the pages would be arranged for the
    // size the widget had before the layout ran.
    if (!isVisible() && layout() != nullptr) layout()->activate();
    return client_->size();
}

double MetricsWindow::ScaleWidth() const {
    return ClientSize().width() * VISUALFX::TwipsPerPixelX();
}

double MetricsWindow::ScaleHeight() const {
    return ClientSize().height() * VISUALFX::TwipsPerPixelY();
}

// Takes twips of client area. With a frame 16 pixels wider than the client and 15 twips a pixel,
// 240 is added, so a minimum width of 7965 becomes 8205 for the whole window.
void MetricsWindow::LimitSize(double minWidth, double minHeight) {
    // The limits are the client's; the frame and the menu bar come on top.
    const double extraWidth = (frameGeometry().width() - client_->width()) * VISUALFX::TwipsPerPixelX();
    const double extraHeight = (frameGeometry().height() - client_->height()) * VISUALFX::TwipsPerPixelY();
    VISUALFX::LimitFormSize(*this, static_cast<float>(minWidth + extraWidth), 0,
                            static_cast<float>(minHeight + extraHeight), 0);
}

void MetricsWindow::Move(MetricsControl control, const TwipsRect& place) {
    QWidget& widget = Control(control);
    // The database line sizes itself to its text.
    if (control == MetricsControl::DatabaseDetails)
        Place(widget, place.Left, place.Top, -1, -1);
    else
        Place(widget, place.Left, place.Top, place.Width, place.Height);
    // Qt sends no resize event to a grid that is not visible, so the columns would keep the fit of
    // the old width.
    if (control == MetricsControl::OwnerGrid) SizeGrid();
}

// The pages fit the columns to the grid's width while the window is still hidden, when Qt holds
// back the grid's resize event: it gets it now.
void MetricsWindow::SizeGrid() {
    // A visible grid gets its resize event from Qt, and a second one would only repeat the work.
    if (grid_->isVisible()) return;
    QResizeEvent resized(grid_->size(), grid_->size());
    // sendEvent delivers at once, so the columns fit when this returns. That also allows the event
    // to live on the stack, which a posted event could not.
    QApplication::sendEvent(grid_, &resized);
}

TwipsRect MetricsWindow::TabClientArea() const {
    const TabStripSupport::ClientArea area = TabStripSupport::GetClientArea(*tabs_);
    return {area.Left, area.Top, area.Width, area.Height};
}

double MetricsWindow::TextHeightW() const {
    return QFontMetricsF(font()).height() * VISUALFX::TwipsPerPixelY();
}

double MetricsWindow::PixelTwipsY() const {
    return VISUALFX::TwipsPerPixelY();
}

void MetricsWindow::Repaint() {
    // Only asks for a repaint. Qt paints when control returns to the event loop and joins several
    // requests into one.
    update();
}

void MetricsWindow::Hourglass(bool on) {
    if (on)
        VISUALFX::ShowHourglass();
    else
        VISUALFX::RestoreMousePointer();
}

void MetricsWindow::SetDatabaseDetails(const std::u16string& text) {
    details_->setText(Q(text));
    details_->adjustSize();
}

// The result is in pixels, while ScaleWidth and TextHeightW give twips, so the two kinds must not
// be mixed without converting. The font measured is that of the combo boxes.
double MetricsWindow::TextWidth(const std::u16string& text) {
    return QFontMetricsF(lists_[0]->font()).horizontalAdvance(Q(text));
}

void MetricsWindow::ShowStatistics(const StatisticsTexts& texts) {
    // The caption arrives with "&" doubled, which the frame shows as one.
    frameStats_->setTitle(Q(texts.Caption));
    lblDescr_->setPlainText(Q(texts.Description));
    // In the order of kStatistics, since the position alone joins a text to its label: index 3,
    // the range, goes to "Min..Max" and index 9, the limits, to "Limit".
    const std::u16string* shown[13] = {
        &texts.Avg,         &texts.StdDev,   &texts.Median,         &texts.Range, &texts.Q5Q95,
        &texts.Skew,        &texts.Kurtosis, &texts.Count,          &texts.Sum,   &texts.Limits,
        &texts.Problematic, &texts.Outliers, &texts.ExtremeOutliers};
    for (size_t i = 0; i < 13; ++i) values_[i]->setText(Q(*shown[i]));
}

void MetricsWindow::ShowChart(int pane, DrawingSurface* picture) {
    ChartPane(pane).Model().Metafile(picture);
}

void MetricsWindow::SetChartsVisible(bool visible) {
    meta1_->setVisible(visible);
    meta2_->setVisible(visible);
}

// Moves the strip to a tab counted from 1 without telling the logic. The signal is raised inside
// setCurrentIndex, so the flag need only be up for that one call.
void MetricsWindow::ShowTab(int32_t tab) {
    mirroring_ = true;
    tabs_->setCurrentIndex(tab - 1);
    mirroring_ = false;
}

void MetricsWindow::SetGridSortable(bool sortable) {
    grid_->Grid().SetSortable(sortable);
}

void MetricsWindow::RestorePlacement() {
    // Set before each use, and the name has to be the same in SavePlacement, or the saved
    // placement would not be found again.
    CoordSave::SetPlacementAppName(u"Metrovan");
    CoordSave::RestoreWindowPlacement(*this, true, 0);
}

void MetricsWindow::SavePlacement() {
    CoordSave::SetPlacementAppName(u"Metrovan");
    CoordSave::SaveWindowPlacement(*this);
}

// The grid puts its cursor on the first cell whenever it is shown; the cell the load chose stays.
// A tab strip lays out its page area only once it is shown, so the layout runs again then, as a
// window's resize does when it is first shown.
void MetricsWindow::ShowWindow() {
    OwnerGrid& grid = grid_->Grid();
    // Must be read before show, which moves the cursor. If the load chose row 5, column 2, that is
    // what the last line puts back.
    const int32_t row = grid.GetCurRow(), column = grid.GetCurColumn();
    show();
    logic_->Resize();
    if (grid.GetCurRow() != row || grid.GetCurColumn() != column) grid.PlaceCursor(row, column);
}

void MetricsWindow::ShowAbout() {
    ViewerMenus::ShowAbout(this);
}

void MetricsWindow::SetWindowState(int state) {
    // 2 stands for maximized; any other value gives the normal window. Both calls also show a
    // window that is still hidden.
    if (state == 2)
        showMaximized();
    else
        showNormal();
}

void MetricsWindow::ShowMessage(const std::u16string& text) {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, u"");
}

void MetricsWindow::ShowChartWindow(std::shared_ptr<PageChart> chart) {
    PageChartScreens::ShowChartWindow(this, std::move(chart));
}

void MetricsWindow::FocusInTimeStyle() {
    lists_[1]->setFocus();
}

// ---- events

void MetricsWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    logic_->Resize();
}

// The Exit command arrives here too, as it calls close. Unload runs first, while the controls
// still exist, and nothing here refuses the close.
void MetricsWindow::closeEvent(QCloseEvent* event) {
    logic_->Unload();
    QMainWindow::closeEvent(event);
}

bool MetricsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // Qt hands a key press first to the native window object, which is no QWidget. The cast
        // gives null for it, and the key is treated only when it reaches a widget.
        auto* widget = qobject_cast<QWidget*>(watched);
        // The window's keys come first, before any of its controls sees them, but not those of a
        // dialog over it.
        if (widget != nullptr && widget->window() == this && QApplication::activeModalWidget() == nullptr) {
            // An open menu or the dropped list of a combo box is a window of its own, so window()
            // differs there and it keeps its keys.
            const auto* key = static_cast<QKeyEvent*>(event);
            // True takes the key away from the control that has the focus. A key the logic does
            // not use goes on to that control as usual.
            if (logic_->KeyDown(KeyMap::VirtualKey(*key), KeyMap::ShiftBits(key->modifiers()))) return true;
        }
    } else if (watched == lblDescr_->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // The logic gets the whole text and not the place of the click. The release of any mouse
        // button counts.
        logic_->DescriptionClicked(lblDescr_->toPlainText().toStdU16String());
        // The application's filter runs before the one on the viewport, and true ends the
        // delivery, so a click is reported once although this object filters both.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace codrovan
