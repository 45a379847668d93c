/*
 * Drives the metrics window without its widgets: it opens the first page, lays out the controls,
 * answers keys, lists and grid events, and fills the statistics and chart panes. Events go to
 * MetricPages, which holds the current page, record and series, and results reach the screen
 * through the interfaces in Views. A change of compare class, record or time style is first set in
 * the reader; then the page is discarded and loaded again. The constructor builds pages and
 * charts, and Load must follow to bring in the limit set and show the window.
 */
#include "tallyscope/window/MetricsWindowLogic.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Utf.h"
#include "tables/mtxfile/MtxSearchFolders.h"
#include "tallyscope/FormatMetric.h"
#include "tallyscope/General.h"
#include "tallyscope/MetricRead.h"
#include "tallyscope/MetricSelection.h"
#include "tallyscope/PageCharts.h"
#include "tallyscope/htmlreports/ReportMetrics.h"
#include "tallyscope/window/WindowCharts.h"
#include "vbruntime/Filename.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// Windows virtual-key codes and shift bits of the keys the window takes first.
constexpr int32_t kTab = 9, kPageUp = 33, kPageDown = 34, kInsert = 45, kF5 = 116, kF10 = 121;
// Bits that are added up and compared as a whole: Ctrl with Shift is 3 and does not match a test
// for Ctrl alone.
constexpr int32_t kShift = 1, kCtrl = 2, kAlt = 4;
// A Windows colour value, which has red in its lowest byte.
constexpr int32_t kRed = 255;

// The designed places, in twips, in the order of MetricsControl.
constexpr TwipsRect kDesign[kMetricsControls] = {
    {0, 360, 7875, 3255},      // Tabs
    {120, 750, 5295, 315},     // cboAnalysis
    {5520, 750, 1935, 315},    // cboDazavazInTimeStyle
    {120, 1140, 1935, 315},    // cboCompareClass
    {2160, 1140, 5295, 315},   // cboCompareRecord
    {120, 1560, 7395, 1815},   // OwnerGrid
    {60, 3720, 4932, 1995},    // frameStats
    {5040, 3840, 1332, 2052},  // MetaView1
    {6480, 3840, 1332, 2052},  // MetaView2
    {120, 5760, 4335, 840},    // lblDescr
    {0, 6600, 0, 195},         // DatabaseDetails (sized to its text)
};

// Shows the hourglass for one scope. The destructor turns it off on each way out, exceptions
// included; copying is barred because a second destructor would turn it off too early.
class BusyPointer {
  public:
    explicit BusyPointer(MetricsWindowView& view) : view_(view) { view_.Hourglass(true); }
    ~BusyPointer() { view_.Hourglass(false); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

  private:
    MetricsWindowView& view_;
};

std::u16string Short(int32_t format, double value) {
    return FormatMetric::FormatShortValue(format, value);
}

}  // namespace

// ---- the catalogue behind the window

int32_t MetricReadWindow::LocateAndOpenDatabase(const std::u16string& file, bool storePath) {
    return read_.LocateAndOpenDatabase(file, storePath);
}
int32_t MetricReadWindow::FindDefaultDatabases() {
    return read_.FindDefaultDatabases();
}
std::u16string MetricReadWindow::GetItemFilename(int32_t metricClass, int32_t item) {
    return read_.GetItemFilename(metricClass, item);
}
int32_t MetricReadWindow::FillCombo(ListTarget& list, int32_t fillMode, int32_t selectedDB) {
    return read_.FillCombo(list, fillMode, selectedDB);
}
int32_t MetricReadWindow::RecordCount() const {
    return read_.RecordCount();
}
std::u16string MetricReadWindow::GetDatabaseFilename(int32_t databaseNr) const {
    return read_.GetDatabaseFilename(databaseNr);
}

// ---- the window

MetricsWindowLogic::MetricsWindowLogic(Views views) : views_(std::move(views)) {
    // noLink_ takes the place of a null link, so SendAnalyzerCommand can call through the pointer
    // without a test.
    if (views_.link == nullptr) views_.link = &noLink_;
    // Layout works on places_, a copy that starts from the design and that MoveControl keeps up to
    // date.
    for (int c = 0; c < kMetricsControls; ++c) places_[c] = kDesign[c];
    MetricPages::Views pageViews;
    pageViews.reader = views_.reader;
    pageViews.grid = views_.grid;
    pageViews.window = this;
    pageViews.analysis = views_.analysis;
    pageViews.inTimeStyle = views_.inTimeStyle;
    pageViews.compareClass = views_.compareClass;
    pageViews.compareRecord = views_.compareRecord;
    pageViews.selection = views_.selection;
    if (!pageViews.selection) {
        SettingsStore* store = &Settings();
        // A factory, not a fixed test: each call loads the selection that is current at that
        // moment. The shared pointer keeps the loaded selection alive inside the returned
        // function, which outlives this call.
        pageViews.selection = [store] {
            auto selection = std::make_shared<MetricSelection>(*store);
            selection->Load(selection->Current());
            return std::function<bool(int32_t)>(
                [selection](int32_t metric) { return selection->IsSelected(metric); });
        };
    }
    // Built before the charts, which take a plain pointer to the pages.
    pages_ = std::make_unique<MetricPages>(std::move(pageViews));
    if (views_.charts == nullptr) {
        WindowCharts::Views chartViews;
        chartViews.pages = pages_.get();
        chartViews.reader = views_.reader;
        chartViews.grid = views_.grid;
        chartViews.window = this;
        chartViews.view = views_.window;
        chartViews.analysis = views_.analysis;
        chartViews.inTimeStyle = views_.inTimeStyle;
        chartViews.compareRecord = views_.compareRecord;
        chartViews.metricLimit = views_.metricLimit;
        chartViews.limitStore = &Settings();
        // Reads the member through this, so the charts see later changes of the flag and not its
        // value at construction.
        chartViews.displayCharts = [this] { return displayCharts_; };
        chartViews.maker = views_.chartMaker;
        ownCharts_ = std::make_unique<WindowCharts>(std::move(chartViews));
    }

    // The fixed items of the two lists of page 2.
    views_.inTimeStyle->Clear();
    // The order is fixed: the position, from 0, is the time style that InTimeStyleClicked stores,
    // and the position plus 1 goes to the reader as its data mode. Relative change is position 2
    // and so mode 3.
    for (const char16_t* item : {u"Metric value", u"Change (+/-)", u"Relative change (%)",
                                 u"Change/day (\u00B1/d)", u"Change/month (\u00B1/m)"})
        views_.inTimeStyle->AddItem(item);
    views_.compareClass->Clear();
    // Position 0 needs no record; from position 1 on, CompareClassClicked shows the second list to
    // choose one.
    for (const char16_t* item : {u"Entire analysis", u"File:", u"Class:", u"Procedure:", u"Variable:"})
        views_.compareClass->AddItem(item);
}

MetricsWindowLogic::~MetricsWindowLogic() = default;

SettingsStore& MetricsWindowLogic::Settings() const {
    // The constructor calls this before the pages exist, so it may rely on nothing but views_.
    return views_.settings != nullptr ? *views_.settings : MtxSearchFolders::DefaultStore();
}

PageChartPanes& MetricsWindowLogic::Charts() {
    // ownCharts_ is made only when no panes were passed in, so exactly one of the two is there to
    // return.
    return views_.charts != nullptr ? *views_.charts : *ownCharts_;
}

void MetricsWindowLogic::Load(const std::u16string& databaseFile, bool displayCharts) {
    MetricsWindowView& view = *views_.window;
    displayCharts_ = displayCharts;
    view.ApplyFonts();
    view.SetCaption(General::MainWindowCaption());
    // Databases are searched for only when class 0 is empty, so data the reader already has is
    // kept.
    if (views_.reader->GetClassSize(0) == 0) views_.database->FindDefaultDatabases();
    views_.compareClass->Select(0);
    views_.inTimeStyle->Select(0);
    // DataRequest leaves cells uncoloured while limits_ is null, so the set is loaded before the
    // first page is shown.
    LoadLimitSet();

    auto selectPage = [&](int32_t page) {
        pages_->SelectPage(page);
        // Pages count from 0 and tabs from 1: page 2 is tab 3.
        view.ShowTab(page + 1);
    };
    if (databaseFile.empty() || !Filename::FileExists(databaseFile)) {
        // A file named but missing is ignored: the window opens on the first page.
        selectPage(0);
    } else {
        // The record is set before page 2 is selected, so that page is chosen with the opened
        // analysis as the current one. A result of 0 or less leads to the first page.
        pages_->SetCurrentRecord(views_.database->LocateAndOpenDatabase(databaseFile, true));
        ShowDatabaseDetails();
        const int32_t record = pages_->CurrentRecord();
        if (record > 0) {
            selectPage(2);
            PageGrid& grid = *views_.grid;
            const int32_t rows = pages_->Page(pages_->CurrentPage()).RowCount;
            // Puts the cursor on the row of the opened analysis. If no row matches, the cursor
            // stays where it was.
            for (int32_t row = 1; row <= rows; ++row)
                if (views_.reader->GridRowToMTXDatabase(row) == record) {
                    grid.PlaceCursor(row, grid.GetCurColumn());
                    break;
                }
        } else {
            selectPage(0);
        }
    }

    FillLimitSetList();
    FillSelectionList();
    view.SetGridSortable(true);
    view.RestorePlacement();
    view.SetChartsVisible(displayCharts_);
    view.ShowWindow();
    // The about box tells how to find databases, so it opens only when none was found.
    if (views_.database->RecordCount() == 0) view.ShowAbout();
}

void MetricsWindowLogic::Unload() {
    views_.window->SavePlacement();
}

// A negative value keeps the present one, as the toolkit's move does.
void MetricsWindowLogic::MoveControl(MetricsControl control, double left, double top, double width,
                                     double height) {
    // The stored rectangle is changed first and then sent whole, so places_ agrees with what the
    // view was last told.
    TwipsRect& place = At(control);
    if (left >= 0) place.Left = left;
    if (top >= 0) place.Top = top;
    if (width >= 0) place.Width = width;
    if (height >= 0) place.Height = height;
    views_.window->Move(control, place);
}

// Lays out from the outside in: the tabs fill the window, the statistics frame goes to the bottom
// of the tab area, the charts take the room to its right, and the grid gets what is left above.
// The order matters, because later steps read places that earlier ones have set.
void MetricsWindowLogic::Resize() {
    MetricsWindowView& view = *views_.window;
    if (view.Minimized()) return;
    using C = MetricsControl;
    const TwipsRect style = Place(C::cboDazavazInTimeStyle);
    // Follows the right edge of the style list: in the designed place, 5520 + 1935 + 300 gives
    // 7755 twips.
    view.LimitSize(style.Left + style.Width + 300, 6500);
    const double scaleWidth = view.ScaleWidth(), scaleHeight = view.ScaleHeight();
    At(C::DatabaseDetails).Height = view.TextHeightW();
    const double detailsHeight = Place(C::DatabaseDetails).Height;

    const TwipsRect tabs = Place(C::Tabs);
    // With a window height of 9000 and details of 195, the tabs get 9000 - 360 - 195 - 75 = 8370.
    // The floor of 30 matters beyond looks: MoveControl would take a negative height as an order
    // to keep the old one.
    MoveControl(C::Tabs, -1, -1, scaleWidth - 2 * tabs.Left,
                std::max(scaleHeight - tabs.Top - detailsHeight - 75, 30.0));
    // Read after the tabs were moved, since the client area depends on their new size.
    TwipsRect r = view.TabClientArea();
    r.Left = 60;
    r.Width = Place(C::Tabs).Width - 120;

    const TwipsRect frame = Place(C::frameStats);
    const double descrHeight = Place(C::lblDescr).Height;
    // Counted up from the bottom of the client area, leaving room for the description that goes
    // below the frame.
    MoveControl(C::frameStats, r.Left, r.Top + r.Height - frame.Height - descrHeight - 30, -1, -1);
    MoveControl(C::DatabaseDetails, r.Left + 15, scaleHeight - detailsHeight - 45, -1, -1);
    const TwipsRect frameNow = Place(C::frameStats);
    MoveControl(C::MetaView1, -1, frameNow.Top + view.TextHeightW() / 2 - view.PixelTwipsY(), -1, -1);

    const TwipsRect tabsNow = Place(C::Tabs);
    double h = tabsNow.Top + tabsNow.Height - Place(C::MetaView1).Top - 60;
    // The two charts share the width to the right of the frame, so each gets half, rounded down.
    double w = std::floor(std::nearbyint(r.Width - frameNow.Left - frameNow.Width - 60) / 2);
    // Fits each chart to 4:3 by shrinking the longer side. With h 2100, the matching width is
    // 2800: a w of 3000 drops to 2800 and h stays, while a w of 1340 stays and h drops to 1005.
    if (h * 4 / 3 < w) w = h * 4 / 3;
    if (h * 4 / 3 > w) h = w / (4.0 / 3);
    // In a very small window the sums above can go below zero, which MoveControl would read as no
    // change.
    w = std::max(w, 30.0);
    h = std::max(h, 30.0);
    MoveControl(C::MetaView1, -1, -1, w, h);
    const TwipsRect chart1 = Place(C::MetaView1);
    MoveControl(C::MetaView2, chart1.Left + chart1.Width + 30, chart1.Top, w, h);

    MoveControl(C::lblDescr, frameNow.Left + 30, frameNow.Top + frameNow.Height + 30, frameNow.Width - 60,
                -1);
    MoveControl(C::cboAnalysis, r.Left, -1, -1, -1);
    MoveControl(C::cboCompareClass, r.Left, -1, -1, -1);
    // Keeps the right edge in line with the time style list.
    MoveControl(C::cboCompareRecord, style.Left + style.Width - Place(C::cboCompareRecord).Width, -1, -1, -1);

    const TwipsRect analysis = Place(C::cboAnalysis), compareClass = Place(C::cboCompareClass);
    // With the designed places the grid starts at 750 when the lists are hidden, at 750 + 315 + 60
    // = 1125 below the analysis list, and at 1140 + 315 + 60 = 1515 below the compare lists.
    double gridTop;
    if (!views_.analysis->Visible())
        gridTop = analysis.Top;  // the grid takes the place of the lists
    else if (views_.compareClass->Visible())
        gridTop = compareClass.Top + compareClass.Height + 60;
    else
        gridTop = analysis.Top + analysis.Height + 60;
    MoveControl(C::OwnerGrid, r.Left, gridTop, r.Width, std::max(frameNow.Top - gridTop - 30, 30.0));
}

void MetricsWindowLogic::ReloadPage() {
    pages_->ReloadPage();
}

void MetricsWindowLogic::FillCompareRecords(int32_t databaseNr) {
    pages_->FillCompareRecords(databaseNr);
}

void MetricsWindowLogic::ShowDatabaseDetails() {
    pages_->ShowDatabaseDetails();
}

bool MetricsWindowLogic::SendAnalyzerCommand(const std::u16string& command) {
    // The greeting tests whether an analyzer answers; if it is not accepted, the command itself is
    // not sent.
    if (!views_.link->Execute(u"Hello")) return false;
    return views_.link->Execute(command);
}

int32_t MetricsWindowLogic::SelectDazavaz(AnalysisPicker& picker) {
    views_.database->FillCombo(picker.List(), 7, pages_->CurrentRecord());
    // 0 stands for a cancelled dialog, so callers test for it before they use the number.
    return picker.Show(u"Select project") ? picker.SelectedData() : 0;
}

// ---- input

void MetricsWindowLogic::TabClicked(int32_t tab) {
    pages_->TabClicked(tab);
}

void MetricsWindowLogic::AnalysisClicked() {
    BusyPointer busy(*views_.window);
    // The compare records belong to the analysis, so they are filled for the new one before the
    // page is loaded again.
    FillCompareRecords(views_.analysis->GetSelectedItemData());
    ReloadPage();
}

void MetricsWindowLogic::CompareClassClicked() {
    BusyPointer busy(*views_.window);
    // A list with nothing selected has a negative index and counts as position 0, the entire
    // analysis.
    const int32_t classPosition = std::max(0, views_.compareClass->ListIndex());
    views_.reader->SetDataMode(pages_->DazavazInTimeStyle() + 1, pages_->CurrentRecord(), classPosition);
    PageList& records = *views_.compareRecord;
    if (classPosition >= 1) {
        // FillComboRecords is given no class, so the data mode has to be set in the reader before
        // this call.
        views_.reader->FillComboRecords(records);
        records.SetVisible(true);
    } else {
        records.SetVisible(false);
    }
    if (records.Visible() && records.ListCount() > 0 && records.ListIndex() < 0) {
        // Choosing the first record is its click, which builds the page.
        records.Select(0);
        CompareRecordClicked();
    } else {
        pages_->DiscardCurrentPage();
        pages_->LoadPage(pages_->CurrentPage());
    }
}

void MetricsWindowLogic::CompareRecordClicked() {
    views_.reader->SetCompareItem(views_.compareRecord->SelectedText());
    // The page still holds the values of the former record, so it is thrown away before loading.
    pages_->DiscardCurrentPage();
    pages_->LoadPage(pages_->CurrentPage());
}

void MetricsWindowLogic::InTimeStyleClicked() {
    // Stored even while the list is hidden, so the style is in place later; the reader and the
    // page are touched only when the list is visible.
    pages_->SetDazavazInTimeStyle(std::max(0, views_.inTimeStyle->ListIndex()));
    if (!views_.inTimeStyle->Visible()) return;
    views_.reader->SetDataMode(pages_->DazavazInTimeStyle() + 1, pages_->CurrentRecord(),
                               std::max(0, views_.compareClass->ListIndex()));
    pages_->DiscardCurrentPage();
    pages_->LoadPage(pages_->CurrentPage());
}

void MetricsWindowLogic::MetricLimitClicked() {
    // The choice goes into the settings and not into limits_. RefreshLimits then reads the current
    // ID back from there, so this must come first.
    MetricLimits(Settings())
        .SetCurrentLimitID(static_cast<int16_t>(views_.metricLimit->GetSelectedItemData()));
    RefreshLimits();
}

void MetricsWindowLogic::MetricSelectionClicked() {
    // A change in the list while the selection dialog is open must not reload the page behind it.
    if (selectionDialogOpen_) return;
    const int32_t id = views_.metricSelection->GetSelectedItemData();
    if (id == 0) return;
    // Stored before the reload, because the default selection factory reads the current ID from
    // the settings.
    MetricSelection(Settings()).SetCurrent(id);
    ReloadPage();
}

// True means that the key is taken. This also holds at the first and last page, where there is no
// wrapping: Ctrl+Shift+Tab on page 0 aims at -1, stays where it is and still returns true.
bool MetricsWindowLogic::KeyDown(int32_t keyCode, int32_t shift) {
    const int32_t page = pages_->CurrentPage();
    auto selectPage = [&](int32_t to) {
        pages_->SelectPage(to);
        views_.window->ShowTab(to + 1);
    };
    if (shift == kCtrl && keyCode == kInsert) {
        if (views_.copyTable) views_.copyTable();
        return true;
    }
    if (shift == kCtrl && (keyCode == kPageUp || keyCode == kPageDown)) {
        const int32_t to = keyCode == kPageUp ? page - 1 : page + 1;
        if (to >= 0 && to < MetricPages::kPages) {
            selectPage(to);
            pages_->ChangePage();
        }
        return true;
    }
    if (keyCode == kTab && (shift == kCtrl || shift == (kCtrl | kShift))) {
        const int32_t to = shift == kCtrl ? page + 1 : page - 1;
        if (to >= 0 && to < MetricPages::kPages) selectPage(to);
        return true;
    }
    if (shift == kAlt && (keyCode == kF5 || keyCode == kF10)) {
        views_.window->SetWindowState(keyCode == kF5 ? 0 : 2);
        return true;
    }
    return false;
}

void MetricsWindowLogic::DescriptionClicked(const std::u16string& text) {
    views_.window->ShowMessage(text);
}

// ---- grid cells

bool MetricsWindowLogic::ChangeStyleShown() const {
    // Style 0 is the metric value itself, so on page 2 the other styles show a change.
    return pages_->CurrentPage() == 2 && pages_->DazavazInTimeStyle() != 0;
}

// Takes grid coordinates of either view. Headers come back as text and metric cells as a number;
// an empty value stands for a page not loaded, a cell out of range or a value not defined.
CellValue MetricsWindowLogic::GetCellValue(int32_t row, int32_t column) const {
    const MetricPages& pages = *pages_;
    const int32_t page = pages.CurrentPage();
    const PageState& state = pages.Page(page);
    if (!state.Loaded || row < 1 || row > views_.grid->Rows()) return {};
    if (pages.Rotated() && (column == 1 || column == 2)) {
        // A rotated row is a series, and grid row 1 is normal column 2, hence the 1 added.
        const int32_t series = pages.SeriesOfColumn(page, row + 1);
        if (column == 1) return pages.SeriesCaption(series);
        return pages.Definitions().GetMetricName(pages.MetricOfSeries(series), 1);
    }
    if (!pages.Rotated() && column == 1) {
        const int32_t d = pages.GridRowToItem(row, 1);
        // Items count from 1 and header d sits at index d, so the list must have more than d
        // entries.
        if (d >= 1 && d <= state.RowCount && static_cast<size_t>(d) < state.RowHeaders.size())
            return state.RowHeaders[static_cast<size_t>(d)];
        return {};
    }
    int32_t r = row, c = column;
    pages.MapGridCell(r, c);
    const int32_t d = pages.GridRowToItem(r, c);
    // Column 2 is the page's first series, so with FirstSeries 40 column 5 is series 43.
    if (d < 1 || d > state.RowCount || c < 2 || c - 2 >= state.SeriesCount) return {};
    const CStats* series = pages.Series(state.FirstSeries + c - 2);
    double value = 0;
    if (series == nullptr || !series->ValueAtIndexDefined(d, value)) return {};
    return value;
}

// Expects normal coordinates, unlike GetCellValue, which maps the cell itself. Callers in the
// rotated view must call MapGridCell first.
bool MetricsWindowLogic::GetCellNumber(int32_t row, int32_t column, double& value) const {
    value = 0;
    const MetricPages& pages = *pages_;
    const PageState& state = pages.Page(pages.CurrentPage());
    if (row > state.RowCount || column < 2 || column - 2 >= state.SeriesCount) return false;
    const int32_t d = pages.GridRowToItem(row, column);
    if (d > state.RowCount) return false;
    const CStats* series = pages.Series(state.FirstSeries + column - 2);
    return series != nullptr && series->ValueAtIndexDefined(d, value);
}

std::u16string MetricsWindowLogic::GetCellText(int32_t row, int32_t column, int32_t style) const {
    const CellValue v = GetCellValue(row, column);
    if (column > views_.grid->Columns()) return {};
    int32_t r = row, c = column;
    pages_->MapGridCell(r, c);
    // Tested after mapping, so that only metric cells get the metric's display format. An
    // undefined metric value gives empty text here, whereas DataRequest shows a dash.
    if (r >= 1 && c >= 2) {
        if (const double* number = std::get_if<double>(&v)) {
            const int32_t metric = pages_->MetricOfSeries(pages_->SeriesOfColumn(pages_->CurrentPage(), c));
            const int32_t format = pages_->PageDisplayFormat(metric, 0);
            // Style 2 asks for the short format; other styles give the full one.
            return style == 2 ? FormatMetric::FormatShortValue(format, *number)
                              : FormatMetric::FormatValue(format, *number);
        }
        if (std::holds_alternative<std::monostate>(v)) return {};
    }
    if (const std::u16string* text = std::get_if<std::u16string>(&v)) return *text;
    if (const double* number = std::get_if<double>(&v)) return VBBuiltins::Format(*number, u"");
    return {};
}

// Gives the grid the text of a cell and, for a value outside its limits, the colour. In the other
// cases foreColor is not written, so the caller's colour stands.
void MetricsWindowLogic::DataRequest(int32_t row, int32_t column, std::u16string& showText,
                                     int32_t& foreColor) {
    const MetricPages& pages = *pages_;
    if (column == 1 || (pages.Rotated() && column == 2)) {
        const CellValue v = GetCellValue(row, column);
        const std::u16string* text = std::get_if<std::u16string>(&v);
        showText = text != nullptr ? *text : std::u16string();
        return;
    }
    int32_t r = row, c = column;
    pages.MapGridCell(r, c);
    double value = 0;
    if (!GetCellNumber(r, c, value)) {
        showText = u"-";
        return;
    }
    const PageState& state = pages.Page(pages.CurrentPage());
    const int32_t series = state.FirstSeries + c - 2;
    const int32_t metric = pages.MetricOfSeries(series);
    FormatMetric::FormatShortValueTo(pages.Info(series).DisplayFormat, value, showText);
    // Changes over time have no limits.
    if (ChangeStyleShown() || limits_ == nullptr) return;
    const CStats* values = pages.Series(series);
    if (values != nullptr && !limits_->IsInsideLimits(metric, value, *values)) foreColor = kRed;
}

void MetricsWindowLogic::SortBy(int32_t& newSortColumn) {
    // The parameter goes both ways: the wanted column comes in, and the column the pages settled
    // on goes out.
    newSortColumn = pages_->SortByColumn(newSortColumn);
}

void MetricsWindowLogic::EnterColumn(int32_t column) {
    // In the normal view a column is a series and selects the chart; in the rotated view it is an
    // item and selects the record. EnterRow is the mirror image.
    if (!pages_->Rotated()) {
        Charts().SelectSeriesColumn(column);
        return;
    }
    // The column is an item.
    int32_t r = views_.grid->GetCurRow(), c = column;
    // Mapping turns the rotated column into the normal row: column 7 is row 5.
    pages_->MapGridCell(r, c);
    pages_->SelectRowDatabase(r);
}

void MetricsWindowLogic::EnterRow(int32_t row) {
    if (!pages_->Rotated()) {
        pages_->SelectRowDatabase(row);
        return;
    }
    // The row is a series.
    int32_t r = row, c = views_.grid->GetCurColumn();
    pages_->MapGridCell(r, c);
    Charts().SelectSeriesColumn(c);
}

void MetricsWindowLogic::EnterCell(int32_t, int32_t) {
    Charts().RefreshSeriesChart(1);
}

// Doubles each ampersand, because a caption takes a single one as the mark of a shortcut letter:
// A&B becomes A&&B.
std::u16string MetricsWindowLogic::EscapedCaption(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        out += c;
        if (c == u'&') out += u'&';
    }
    return out;
}

// Doubles quotes inside the name, so that the closing quote can be told from one that belongs to
// the file.
std::u16string MetricsWindowLogic::QuotedFile(std::u16string_view file) {
    std::u16string out = u"\"";
    for (const char16_t c : file) {
        out += c;
        if (c == u'"') out += u'"';
    }
    return out + u"\"";
}

// The analyzer takes the word after the letter as the file, so the file goes in quotes, which
// its Move takes off: a file name with a blank still names that file.
std::u16string MetricsWindowLogic::MoveCommand(int32_t row, int32_t column) const {
    const MetricPages& pages = *pages_;
    const int32_t page = pages.CurrentPage();
    // Empty text means that there is nothing to move to, and DblClickCell then sends nothing.
    if (page < 3) return {};
    const PageState& state = pages.Page(page);
    std::u16string name;
    int32_t dataRow;
    if (pages.Rotated()) {
        // The rotated view has two header columns, so item 1 stands in column 3.
        dataRow = column - 2;
        if (dataRow >= 1 && static_cast<size_t>(dataRow) < state.RowHeaders.size())
            name = state.RowHeaders[static_cast<size_t>(dataRow)];
    } else {
        const CellValue v = GetCellValue(row, 1);
        if (const std::u16string* text = std::get_if<std::u16string>(&v)) name = *text;
        // The normal view may be sorted, so the item number is looked up and not taken from the
        // row.
        dataRow = pages.GridRowToItem(row, 1);
    }
    if (page == 3) return u"Move F " + QuotedFile(name);
    // On page 5 this asks for the file of an item of class 3, and the command becomes Move P with
    // the quoted file and the name.
    const std::u16string file = views_.database->GetItemFilename(page - 2, dataRow);
    if (file.empty()) return {};
    static constexpr const char16_t* kLetters[] = {u"Move C ", u"Move P ", u"Move V "};
    // The table covers pages 4 to 6, page 3 having returned above; a further page would need its
    // own letter here.
    return kLetters[page - 4] + QuotedFile(file) + u" " + name;
}

void MetricsWindowLogic::DblClickCell(int32_t row, int32_t column) {
    const std::u16string command = MoveCommand(row, column);
    if (!command.empty()) SendAnalyzerCommand(command);
}

// ---- the statistics panel

void MetricsWindowLogic::ClearSumLabel() {
    // Only the sum goes; the other texts are kept in statistics_ and shown again with it.
    statistics_.Sum.clear();
    views_.window->ShowStatistics(statistics_);
}

void MetricsWindowLogic::ShowSeriesStatistics(int32_t series) {
    const MetricPages& pages = *pages_;
    // Starts from fresh texts, so a field that is not set below does not keep the text of the
    // former series. A series below 1 clears the panel this way.
    StatisticsTexts texts;
    const int32_t metric = series >= 1 ? pages.MetricOfSeries(series) : 0;
    if (series >= 1) {
        texts.Caption =
            EscapedCaption(pages.SeriesCaption(series) + u" " + pages.Definitions().GetMetricName(metric, 1));
        texts.Description = pages.Definitions().GetMetricName(metric, 2);
        // A file of one analysis opens here, on a page of one row: its changes and charts stay
        // empty, and the panel says so, or the user takes the empty charts for a fault.
        if (pages.CurrentPage() == 2 && pages.Page(2).RowCount < 2)
            texts.Description = std::u16string(kOneAnalysisInTime) + u" " + texts.Description;
    }
    const CStats* values = series >= 1 ? pages.Series(series) : nullptr;
    if (values != nullptr) {
        // Three formats for one metric: f0 for single values and ranges, f1 for mean and median,
        // f2 for the standard deviation.
        const int32_t f0 = pages.PageDisplayFormat(metric, 0), f1 = pages.PageDisplayFormat(metric, 1),
                      f2 = pages.PageDisplayFormat(metric, 2);
        texts.Count = Short(1, values->Count());
        // Without values there is no range or average to show, and only the count appears.
        if (values->Count() > 0) {
            texts.Range = Short(f0, values->Min()) + u" .. " + Short(f0, values->Max());
            if (pages.PageShowsAverages()) {
                texts.Avg = Short(f1, values->Mean());
                texts.Median = Short(f1, values->Median());
                texts.StdDev = Short(f2, values->StdDev());
                texts.Q5Q95 = Short(f0, values->Q5()) + u" .. " + Short(f0, values->Q95());
                texts.Skew = MetricPages::SkewText(*values, u"");
                texts.Kurtosis = MetricPages::KurtosisText(*values, u"");
                texts.Sum = pages.SumText(series);
                texts.Outliers = ReportMetrics::OutlierRangeText(*values, f0, false, false);
                texts.ExtremeOutliers = ReportMetrics::OutlierRangeText(*values, f0, true, false);
            }
        }
        // A set of its own, read from the settings on each call, apart from the limits_ that
        // colours the cells. The two agree as long as limits_ is loaded again after the current ID
        // changes.
        MetricLimits limits(Settings());
        if (limits.Load(limits.GetCurrentLimitID())) {
            if (!limits.RuleExists(metric)) {
                texts.Limits = u"None";
                texts.Problematic = u"-";
            } else {
                const int32_t outside = limits.CalcOutsideLimits(*values, metric);
                texts.Limits = limits.GetRuleString(metric, false);
                // Keeps the division below from a count of zero. With values present, 3 outside
                // out of 12 reads 3 (25%).
                if (values->Count() < 1)
                    texts.Problematic = u"0";
                else
                    texts.Problematic =
                        FromUtf8(std::to_string(outside)) + u" (" +
                        VBBuiltins::Format(static_cast<double>(outside) / values->Count(), u"0%") + u")";
            }
        }
    }
    statistics_ = texts;
    views_.window->ShowStatistics(statistics_);
}

void MetricsWindowLogic::ShowSeriesChart(int32_t series) {
    std::unique_ptr<PageChart> chart;
    // For series 0, or with charts switched off, the chart stays null and the pane is cleared.
    if (series != 0 && displayCharts_) chart = Charts().GetSeriesChart(series);
    // The pane gets the new picture before chart1_ is replaced. The picture belongs to its chart,
    // so the other order would free one that the pane still shows.
    views_.window->ShowChart(1, chart != nullptr ? chart->GetMetafile() : nullptr);
    chart1_ = std::move(chart);
}

void MetricsWindowLogic::LoadLimitSet() {
    // Made once and then loaded again in place, so a reference to the set outlasts a change of
    // limits.
    if (limits_ == nullptr) limits_ = std::make_unique<MetricLimits>(Settings());
    limits_->Load(limits_->GetCurrentLimitID());
}

void MetricsWindowLogic::RefreshLimits() {
    // Must come before the repaint, in which DataRequest compares the cells with limits_.
    LoadLimitSet();
    ShowSeriesStatistics(pages_->CurrentSeries());
    views_.grid->Refresh();
}

void MetricsWindowLogic::FillLimitSetList() {
    MetricLimits(Settings()).FillList(*views_.metricLimit);
}

void MetricsWindowLogic::FillSelectionList() {
    MetricSelection selection(Settings());
    selection.Load(selection.Current());
    selection.FillList(*views_.metricSelection);
}

}  // namespace codrovan
