/*
 * Builds and runs a tabbed details panel with a problem list on the first tab and info pages for a
 * file, a module and a procedure on the other three. Populate pulls rows from the shared Problems
 * store into the list model, and the tab captions, sort arrow and limitations button are then
 * worked out from that model. Jumps started in the list or on a page leave through the Events
 * callbacks, while dialogs and analysis state come in through Services. This class counts tabs
 * from 1, the tab widget from 0. The downsized_ flag marks the panel as folded away, and caption
 * updates are skipped until GoUpsized clears it.
 */
#include "windows/problemlist/ProbView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <chrono>

#include "passes/naming/ui/DialogSupport.h"
#include "passes/problems/Problems.h"
#include "phase1/AnalysisState.h"
#include "phase1/input/AnalysisOptions.h"
#include "phase1/input/ChooseFilesHelper.h"
#include "phase1/input/ui/frmChooseFiles.h"
#include "platform/InternalFault.h"
#include "platform/YieldPacer.h"
#include "tables/CtrlMod.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/RequiredHook.h"
#include "tables/Tables.h"
#include "toolkit/widgets/CommandGuard.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QuilTabPages.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Filename.h"
#include "vbruntime/TextView.h"
#include "windows/problemlist/ProblemListModel.h"

namespace codrovan {
namespace {

HoverButton* NewHoverButton(QWidget* parent, const char* name, const QString& tip, const QImage& picture) {
    auto* button = new HoverButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetPicture(picture);
    // The buttons sit on a page of the panel's tab strip, not on a window: the panel, which stands
    // in for their form, attaches the tooltips itself.
    if (!tip.isEmpty()) ToolTip::Create(*button, tip);
    return button;
}

// QIcon::pixmap may return less than 16 by 16 for a smaller icon but does not enlarge it. ARGB32
// keeps the transparency.
QImage IconPicture(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The list as SelectMatches walks it: rows by position, each tagged with its problem number.
class ListItems final : public ProblemListItems {
  public:
    ListItems(ProblemListView& view, ProblemListModel& model) : view_(view), model_(model) {}
    // A disabled model counts as empty here even if it holds a row, so matching does not select a
    // placeholder.
    int32_t ItemCount() const override { return model_.Enabled() ? model_.rowCount() : 0; }
    std::u16string Tag(int32_t index) const override {
        return QString::number(model_.Row(index).ProblemNr).toStdU16String();
    }
    // Adds or removes this one row and leaves the rest of the selection as it was, so several
    // matches can be selected one after another.
    void SetSelected(int32_t index, bool selected) override {
        view_.selectionModel()->select(
            model_.index(index, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                        QItemSelectionModel::Rows);
    }
    void EnsureVisible(int32_t index) override { view_.scrollTo(model_.index(index, 0)); }
    // NoUpdate moves the current row without touching the selection that SetSelected has built up.
    void SetCurrent(int32_t index) override {
        view_.selectionModel()->setCurrentIndex(model_.index(index, 0), QItemSelectionModel::NoUpdate);
    }

  private:
    ProblemListView& view_;
    ProblemListModel& model_;
};

// A null on either side gives false. The equality test is needed because isAncestorOf does not
// count a widget as its own ancestor.
bool IsInside(const QWidget* widget, const QWidget* container) {
    return widget && container && (widget == container || container->isAncestorOf(widget));
}

}  // namespace

ProblemListView::ProblemListView(QWidget* parent) : QTreeView(parent) {
    setRootIsDecorated(false);
    // Lets Qt measure one row and reuse its height, which matters for lists of thousands. It holds
    // as long as no row needs a different height.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    // Several rows can be selected at once, so commands that act on one problem take the topmost
    // through SelectedRow.
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    // Qt's own stretching stays off because the last column is fitted by
    // ListViewFunc::StretchLastColumn, called from OnResized and ArrangeControls.
    header()->setStretchLastSection(false);
}

// The base class runs first, so the handler measures the list at its new size.
void ProblemListView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    if (OnResized) OnResized();
}

// The handler sees the key before the tree does. When it returns true the tree's own navigation
// and type-ahead search do not run for that key.
void ProblemListView::keyPressEvent(QKeyEvent* event) {
    if (OnKey && OnKey(*event)) {
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

// The base class finishes its mouse handling first, so the menu is built from a settled selection.
void ProblemListView::mouseReleaseEvent(QMouseEvent* event) {
    QTreeView::mouseReleaseEvent(event);
    if (event->button() == Qt::RightButton && OnRightRelease) OnRightRelease();
}

ProbView::ProbView(QWidget* parent) : QWidget(parent) {
    // The info pages are the program's choice; a program that chose none is assembled wrongly,
    // which shows before anything of the panel is made.
    const InfoPanelMakerSet& makers = InfoPanelMakers();
    RequiredHook(makers.File, "ProbView.ProbView", "The maker of the file info panel");
    RequiredHook(makers.Module, "ProbView.ProbView", "The maker of the module info panel");
    RequiredHook(makers.Proc, "ProbView.ProbView", "The maker of the procedure info panel");
    setObjectName(QStringLiteral("ProbView"));
    // A starting value for GoUpsized to restore until GoDownsized records the real height.
    normalHeight_ = VISUALFX::TwipsToPixelsY(500);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(3, 4, 3, 2);
    tabs_ = new QuilTabPages(QuilTabLogic::kAtTop, this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->Bar()->Logic().Flat(true);
    tabs_->Bar()->Logic().BorderLine(false);
    tabs_->Bar()->Logic().RightWidth(300);
    QFont tabFont(QStringLiteral("Arial"));
    tabFont.setPointSizeF(8.25);
    tabs_->Bar()->setFont(tabFont);
    outer->addWidget(tabs_);

    auto* problemsPage = new QWidget;
    auto* pageLayout = new QHBoxLayout(problemsPage);
    pageLayout->setContentsMargins(0, 2, 0, 0);
    pageLayout->setSpacing(2);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(4);
    hbOptions_ = NewHoverButton(problemsPage, "hbOptions", QStringLiteral("Problem options"),
                                Resources::ToolbarIcon(QStringLiteral("hbOptions")));
    hbProblemReport_ = NewHoverButton(problemsPage, "hbProblemReport", QStringLiteral("Problem reports"),
                                      Resources::ToolbarIcon(QStringLiteral("hbProblemReport")));
    hbSelectFiles_ = NewHoverButton(problemsPage, "hbSelectFiles", QStringLiteral("Select files"),
                                    Resources::ToolbarIcon(QStringLiteral("imgSelectFiles1")));
    // Shown only while the list holds limitations among other problems: it says what it leaves.
    hbInternal_ =
        NewHoverButton(problemsPage, "hbInternal",
                       QStringLiteral("Show only the analyzer's limitations (filter <Hide all problems>)"),
                       IconPicture(QIcon(Resources::GetProblemImages(15).Images[3])));
    hbInternal_->hide();
    for (HoverButton* button : {hbOptions_, hbProblemReport_, hbSelectFiles_, hbInternal_})
        buttons->addWidget(button);
    buttons->addStretch(1);
    pageLayout->addLayout(buttons);
    auto* listColumn = new QVBoxLayout;
    listColumn->setSpacing(0);
    list_ = new ProblemListView(problemsPage);
    list_->setObjectName(QStringLiteral("ProblemListView"));
    model_ = new ProblemListModel(list_);
    list_->setModel(model_);
    const int widths[] = {50, 300, 170, 90};
    // The first column's 50 pixels are a minimum that FitNrColumn then widens if icon and digits
    // need more.
    for (int column = 0; column < 4; ++column) list_->setColumnWidth(column, widths[column]);
    FitNrColumn();
    progressBar_ = new QProgressBar(problemsPage);
    progressBar_->setObjectName(QStringLiteral("ProgressBar"));
    progressBar_->setTextVisible(false);
    QPalette bar = progressBar_->palette();
    bar.setColor(QPalette::Highlight, QColor(0x00, 0x80, 0x00));
    progressBar_->setPalette(bar);
    progressBar_->hide();
    listColumn->addWidget(progressBar_);
    listColumn->addWidget(list_, 1);
    pageLayout->addLayout(listColumn, 1);

    fileInfo_ = makers.File();
    moduleInfo_ = makers.Module();
    procInfo_ = makers.Proc();
    tabs_->AddPage(QStringLiteral("Problems"), problemsPage);
    tabs_->AddPage(QStringLiteral("File"), fileInfo_);
    tabs_->AddPage(QStringLiteral("Module"), moduleInfo_);
    tabs_->AddPage(QStringLiteral("Procedure"), procInfo_);

    // A child of the panel itself and in no layout, so ArrangeControls has to place it by hand.
    goDown_ = new QToolButton(this);
    goDown_->setObjectName(QStringLiteral("GoDown"));
    goDown_->setAutoRaise(true);
    goDown_->setArrowType(Qt::DownArrow);
    goDown_->setToolTip(QStringLiteral("Hide the details panel"));

    mPopup_ = new QMenu(this);
    mPopup_->setObjectName(QStringLiteral("mPopup"));
    mPopupJump_ = mPopup_->addAction(QStringLiteral("&View"));
    mPopupView_ = mPopup_->addAction(QStringLiteral("&Description"));
    mPopup_->addSeparator();
    mPopupCopy_ = mPopup_->addAction(QStringLiteral("&Copy"));
    // The list answers this key itself in HandleListKey, so a change of shortcut has to be made in
    // both places. The same goes for Ctrl+R below.
    mPopupCopy_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    mPopup_->addSeparator();
    mPopupOptions_ = mPopup_->addAction(QStringLiteral("&Problem options..."));
    mPopupSelect_ = mPopup_->addAction(QStringLiteral("&Select files..."));
    mPopupReport_ = mPopup_->addAction(QStringLiteral("Problem &report..."));
    mPopupReport_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));

    // Each command ends at its own error with a message; the panel goes on.
    connect(mPopupJump_, &QAction::triggered, this,
            [this] { RunCommand([this] { JumpToSelectedProblem(); }); });
    // The row is looked up when the command runs, not when the menu opens, so a selection that has
    // gone in between simply does nothing.
    connect(mPopupView_, &QAction::triggered, this, [this] {
        RunCommand([this] {
            const int row = SelectedRow();
            if (row >= 0 && Problems::Exists())
                Problems::Current().ShowDescriptionWindow(model_->Row(row).ProblemNr);
        });
    });
    connect(mPopupCopy_, &QAction::triggered, this, [this] { RunCommand([this] { CopyToClipboard(); }); });
    connect(mPopupOptions_, &QAction::triggered, this, [this] { RunCommand([this] { Options(); }); });
    connect(mPopupSelect_, &QAction::triggered, this, [this] { RunCommand([this] { SelectFiles(); }); });
    // Shared by the menu entry. A missing service is raised as an InternalFault inside RunCommand,
    // so it ends there with a message.
    auto report = [this] {
        RunCommand([this] {
            if (!Services.ProblemReport)
                throw InternalFault("ProbView.ProblemReport", "the problem report is not connected");
            Services.ProblemReport(0);
        });
    };
    connect(mPopupReport_, &QAction::triggered, this, report);
    connect(hbOptions_, &HoverButton::Click, this, [this] { RunCommand([this] { Options(); }); });
    connect(hbSelectFiles_, &HoverButton::Click, this, [this] { RunCommand([this] { SelectFiles(); }); });
    connect(hbInternal_, &HoverButton::Click, this,
            [this] { RunCommand([this] { SelectHideAllFilter(); }); });
    // Asks for the menu at the button's top right corner, in the panel's coordinates: a button at
    // (3, 30) that is 24 wide passes (27, 30).
    connect(hbProblemReport_, &HoverButton::Click, this, [this] {
        const QPoint topLeft = hbProblemReport_->mapTo(this, QPoint(0, 0));
        if (Events.PopupMenuProblemReports)
            Events.PopupMenuProblemReports(topLeft.x() + hbProblemReport_->width(), topLeft.y());
    });
    connect(goDown_, &QToolButton::clicked, this, [this] { GoDownsized(); });
    // Connected after the pages were added, so no tab change can reach ShowTabPage while the panel
    // is half built. The +1 turns the widget's index into this class's tab number.
    connect(tabs_, &QuilTabPages::CurrentChanged, this, [this](int index) { ShowTabPage(index + 1); });
    connect(list_, &QTreeView::doubleClicked, this, [this] { JumpToSelectedProblem(); });
    connect(list_->header(), &QHeaderView::sectionClicked, this,
            [this](int logical) { SortByColumn(list_->header()->visualIndex(logical) + 1); });
    list_->OnKey = [this](QKeyEvent& event) { return HandleListKey(event); };
    list_->OnRightRelease = [this] { ShowPopupMenu(false); };
    list_->OnResized = [this] { ListViewFunc::StretchLastColumn(*list_); };

    // The Events callbacks are tested at the moment of the call, so they may be filled in after
    // the panel is constructed, and one left empty is simply passed over.
    fileInfo_->OnShowFile = [this](int32_t fileNr) {
        if (Events.ShowFile) Events.ShowFile(fileNr);
    };
    // Opens the procedure without marking anything in it: the selection text is empty, the line is
    // 0 and line selection is off.
    auto showProc = [this](int32_t procNr) {
        if (Events.ShowHypertextLocation) Events.ShowHypertextLocation(3, procNr, u"", 0, false, false, 0);
    };
    auto showIdent = [this](int32_t identNr) {
        if (Events.ShowIdent) Events.ShowIdent(identNr);
    };
    moduleInfo_->OnShowProc = showProc;
    procInfo_->OnShowProc = showProc;
    moduleInfo_->OnShowIdent = showIdent;
    procInfo_->OnShowIdent = showIdent;
    // The page reports a logical module, but the event takes a VB module, so the number is
    // translated through MainVBModule once it has been found valid.
    moduleInfo_->OnShowLogModule = [this](int32_t logModuleNr) {
        if (Events.ShowVBModule && LogModules().IsValid(logModuleNr))
            Events.ShowVBModule(LogModules()[logModuleNr].MainVBModule);
    };
    moduleInfo_->OnShowStruct = [this](int32_t structNr) {
        if (Events.ShowStruct) Events.ShowStruct(structNr);
    };
    procInfo_->OnShowLocalIdent = [this](int32_t localIdentNr) {
        if (Events.ShowLocalIdent) Events.ShowLocalIdent(localIdentNr);
    };

    Services.ChooseFilesDisplay = [this](ChooseFiles& files, const QString& title, int style, bool preset,
                                         int minimum) {
        return frmChooseFiles::Display(files, title, style, preset, minimum, window());
    };
    Services.GetOptionsKey = [] { return AnalysisOptions::GetOptionsKey(); };
    Services.AnalysisPhase = [] { return AnalysisState().AnalysisPhase; };

    // The panel starts with its buttons off; Enable or a completed Populate turns them on. These
    // closing calls touch the list, model, tabs and pages, so they must stay after all of those
    // are made.
    Disable();
    ShowTabPage(1);
    UpdateProblemColumnCaption();
    UpdateListIcons();
}

ProbView::~ProbView() = default;

// With no service connected the phase is 0, which callers treat like an unfinished analysis
// because they ask for a phase above 1.
int32_t ProbView::Phase() const {
    return Services.AnalysisPhase ? Services.AnalysisPhase() : 0;
}

// 1 is the problem list, 2 the file, 3 the module and 4 the procedure page.
int ProbView::SelectedTab() const {
    return tabs_->CurrentIndex() + 1;
}

// Choosing the tab that is already current changes no index, so its page is brought up to date
// directly.
void ProbView::SelectTab(int tab) {
    if (tab == SelectedTab())
        ShowTabPage(tab);
    else
        tabs_->SetCurrentIndex(tab - 1);  // shows the page through CurrentChanged
}

// selectedRows does not promise row order, so the smallest is searched for: rows picked as 7, 2, 5
// give 2. Without a selection the result is -1, which callers must test before using it as a row.
int ProbView::SelectedRow() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    if (rows.isEmpty()) return -1;
    int first = rows.front().row();
    for (const QModelIndex& index : rows) first = std::min(first, index.row());
    return first;
}

// Key state goes to the file and procedure pages; the module page is not told.
void ProbView::KeyDownNotify(int KeyCode, int Shift) {
    fileInfo_->KeyDownNotify(KeyCode, Shift);
    procInfo_->KeyDownNotify(KeyCode, Shift);
}

void ProbView::KeyUpNotify(int KeyCode, int Shift) {
    fileInfo_->KeyUpNotify(KeyCode, Shift);
    procInfo_->KeyUpNotify(KeyCode, Shift);
}

// The branches test the same containers in the same order as CopyToClipboardEnabled, so the part
// that was asked is the part that copies. A new page has to be added to both.
void ProbView::CopyToClipboard() {
    if (!CopyToClipboardEnabled()) return;
    const QWidget* active = focusWidget();
    if (IsInside(active, list_))
        // The rows the user picked; with none picked, the whole list.
        ListViewFunc::CopyToClipboard(*list_, true);
    else if (IsInside(active, fileInfo_))
        fileInfo_->CopyToClipboard();
    else if (IsInside(active, moduleInfo_))
        moduleInfo_->CopyToClipboard();
    else if (IsInside(active, procInfo_))
        procInfo_->CopyToClipboard();
}

bool ProbView::CopyToClipboardEnabled() const {
    // QWidget::focusWidget gives the child of this panel that last took the focus, even when the
    // focus is now elsewhere, so the answer still fits while a menu is open. It is null if no
    // child has had it.
    const QWidget* active = focusWidget();
    if (!active) return false;
    if (IsInside(active, list_)) return list_->isEnabled() && model_->rowCount() > 0;
    if (IsInside(active, fileInfo_)) return fileInfo_->CopyToClipboardEnabled();
    if (IsInside(active, moduleInfo_)) return moduleInfo_->CopyToClipboardEnabled();
    if (IsInside(active, procInfo_)) return procInfo_->CopyToClipboardEnabled();
    return false;
}

// The pages hold the panel's current numbers, so these are read before being set to 0. Passing
// through 0 makes each page see a change although it ends on the number it started with.
void ProbView::ForceRefresh() {
    const int32_t fileNr = fileInfo_->FileNr(), moduleNr = moduleInfo_->ModuleNr(),
                  procNr = procInfo_->ProcNr();
    fileInfo_->FileNr(0);
    moduleInfo_->ModuleNr(0);
    procInfo_->ProcNr(0);
    UpdateCurrentView(fileNr, moduleNr, procNr);
}

// False for no procedure, for a number outside the table, and for a module's declarations section,
// which is stored as a procedure record.
bool ProbView::RealProcedureShown() const {
    const int32_t procNr = procInfo_->ProcNr();
    return procNr >= 1 && Procs().IsValid(procNr) && !Procs()[procNr].IsDeclarations;
}

// Goes to the most specific page that has something to show: the procedure, else the module, else
// the file. With the declarations section of a module current, it opens tab 3. Nothing happens
// without a current file.
void ProbView::GotoInfo() {
    if (fileInfo_->FileNr() < 1) return;
    if (downsized_) GoUpsized();
    if (!RealProcedureShown()) {
        if (moduleInfo_->ModuleNr() < 1) {
            SelectTab(2);
            fileInfo_->JumpInfo();
        } else {
            SelectTab(3);
            moduleInfo_->JumpInfo();
        }
    } else {
        SelectTab(4);
        procInfo_->JumpInfo();
    }
}

// Unlike GotoInfo this has no module step: without a real procedure it falls back to the file's
// use trees.
void ProbView::GotoCallTrees() {
    if (fileInfo_->FileNr() < 1) return;
    if (downsized_) GoUpsized();
    if (!RealProcedureShown()) {
        SelectTab(2);
        fileInfo_->JumpUseTrees();
    } else {
        SelectTab(4);
        procInfo_->JumpCallTrees();
    }
}

void ProbView::PopulateOnFilterChange() {
    Populate();
    if (Events.RequireHypertextRefresh) Events.RequireHypertextRefresh();
}

// Having no store counts as nothing being left out. The >= also makes an empty file list, 0 of 0,
// count as complete.
bool ProbView::AllFilesSelected() const {
    if (!Problems::Exists()) return true;
    const ChooseFiles& files = Problems::Current().SelectedFiles;
    return files.SelectedCount() >= files.ListCount();
}

void ProbView::SelectFiles() {
    if (!Problems::Exists()) return;
    // The preset for saving is worked out once per analysis, on first use: if some files are
    // already left out by then, it starts as true. Later it follows the user's last answer, until
    // Clear(true) forgets it.
    if (!saveSelectionDefaultKnown_) {
        saveSelectionDefault_ = !AllFilesSelected();
        saveSelectionDefaultKnown_ = true;
    }
    Problems& store = Problems::Current();
    const int result = Services.ChooseFilesDisplay(
        store.SelectedFiles, QStringLiteral("List problems for files"), 1, saveSelectionDefault_, 0);
    // 0 leaves everything as it was, 2 applies the choice and also stores it, and other results
    // apply it for now without storing.
    if (result == 0) return;
    UpdateFileButtons();
    // The store has to filter by the new file choice before Populate reads from it, or the list
    // would show the old choice.
    store.ApplyFilter();
    Populate();
    if (result == 2) {
        const std::u16string key = Services.GetOptionsKey ? Services.GetOptionsKey() : std::u16string();
        // Without an options key there is nowhere to store the choice. It still applies, and the
        // preset falls back to false below.
        if (!key.empty()) {
            ChooseFilesHelper::SaveToRegistry(store.SelectedFiles, key + u"\\Problems", u"ExcludeFile",
                                              false);
            saveSelectionDefault_ = true;
            return;
        }
    }
    saveSelectionDefault_ = false;
}

// Populate calls this with false to empty just the list. With true the info pages are emptied too
// and the save preset is forgotten, so that the next analysis works out its own.
void ProbView::Clear(bool ClosingCurrentAnalysis) {
    hbInternal_->hide();
    // Cleared along with hiding the button; otherwise the next ShowTabPage on the first tab would
    // show it again.
    internalShowFlag_ = false;
    if (ClosingCurrentAnalysis) {
        UpdateCurrentView(0, 0, 0);
        saveSelectionDefault_ = false;
        saveSelectionDefaultKnown_ = false;
    }
    // Must come before the captions, because the first tab's count is read from the model.
    model_->Clear();
    UpdateSortIndicator();
    UpdateTabCaptions();
    update();
    UpdateFileButtons();
}

// Rebuilds the list from the store, with the progress bar standing in the list's place meanwhile.
// Sorting, buttons and captions are refreshed last, when the rows are in.
void ProbView::Populate() {
    Hourglass hourglass;
    Clear(false);
    UpdateProblemColumnCaption();
    // Leaves the list cleared when the analysis has not passed phase 1 or there is no store to
    // read.
    if (Phase() <= 1 || !Problems::Exists()) return;
    const Problems& store = Problems::Current();
    progressBar_->setValue(0);
    progressBar_->show();
    list_->hide();
    ProblemListRows rows;
    // Each repaint of the bar flushes the window to the display: it is drawn again when its
    // filled part has grown by three pixels and the window's pace has passed (a few times a
    // second, as the analysis yields), not for every step of a list of thousands of problems,
    // and not for the last step, after which the list takes the bar's place at once.
    int drawnWidth = -3;
    YieldPacer pacer(std::chrono::milliseconds(40));
    store.DisplayProblems(rows, [this, &drawnWidth, &pacer](int32_t done, int32_t total) {
        // The product is formed in 64 bits because width times count can exceed 32, and max keeps
        // an empty total from dividing by zero. A 400 pixel bar at 1500 of 6000 gives 100.
        const int filled = static_cast<int>(int64_t{progressBar_->width()} * done / std::max(total, 1));
        // With drawnWidth starting at -3, a first step of 0 pixels already passes the width test.
        // On a 300 pixel bar with 3000 problems a step fills a tenth of a pixel, so about 30 steps
        // lie between possible repaints.
        if (done >= total || filled < drawnWidth + 3 || !pacer.Due()) return;
        drawnWidth = filled;
        progressBar_->setRange(0, total);
        progressBar_->setValue(done);
        progressBar_->repaint();
    });
    model_->SetRows(std::move(rows));
    const int32_t limitations = store.CountInternal();
    const int32_t listed = model_->Enabled() ? model_->rowCount() : 0;
    // The button is worth showing when it would hide something: 5 limitations among 20 rows set
    // the flag, 5 among 5 or none at all do not.
    internalShowFlag_ = limitations > 0 && limitations < listed;
    hbInternal_->setVisible(internalShowFlag_ && SelectedTab() == 1 && !downsized_);
    list_->setEnabled(model_->Enabled());
    UpdateTabCaptions();
    UpdateSortIndicator();
    // Turns on the file and report buttons too, which agrees with UpdateFileButtons because the
    // phase is known to be above 1 here.
    EnableButtons(true);
    progressBar_->hide();
    list_->show();
    ApplyDownsizedState();
}

// Selects the matching rows first, which works even while the list is hidden, then unfolds the
// panel and brings the list to the front.
void ProbView::GotoLine(int32_t FileNr, int32_t LineNr) {
    if (Problems::Exists()) {
        ListItems items(*list_, *model_);
        Problems::Current().SelectMatches(FileNr, LineNr, items);
    }
    if (downsized_) GoUpsized();
    SelectTab(1);
    // A list without problems is disabled and cannot take the focus.
    if (list_->isEnabled() && list_->isVisible()) list_->setFocus();
}

// Returns false when the dialog reports no change, and the list is then left alone. Throws if no
// dialog is connected, so callers should run it inside RunCommand.
bool ProbView::Options() {
    if (!Services.ProblemOptionsDisplay)
        throw InternalFault("ProbView.Options", "the problem options dialog is not connected");
    if (!Services.ProblemOptionsDisplay()) return false;
    PopulateOnFilterChange();
    return true;
}

void ProbView::GoDownsized() {
    // Recorded before folding, since GoUpsized restores this height. Call this on an unfolded
    // panel: a second call would record the folded height instead.
    normalHeight_ = height();
    downsized_ = true;
    ApplyDownsizedState();
    // The flag and the widgets are already in their new state when listeners hear of the change.
    if (Events.Resized) Events.Resized();
}

void ProbView::GoUpsized() {
    // Cleared first because the calls below skip their work while it is set. They then catch up on
    // captions that went stale while the panel was folded.
    downsized_ = false;
    resize(width(), normalHeight_);
    ApplyDownsizedState();
    ShowTabPage(SelectedTab());
    if (Events.Resized) Events.Resized();
}

void ProbView::Disable() {
    EnableButtons(false);
}

// The order matters: the first call turns on every button, and the second takes the file and
// report buttons back unless the phase is above 1.
void ProbView::Enable() {
    EnableButtons(true);
    UpdateFileButtons();
}

void ProbView::UpdateFonts() {
    FontSettings::Show(1, *list_, 0);
    FontSettings::Show(1, *tabs_, 0);
    fileInfo_->UpdateFonts();
    moduleInfo_->UpdateFonts();
    procInfo_->UpdateFonts();
    tabs_->update();
    // The icon size follows the font height, so a new font may bring another icon list, and the
    // rows are then rebuilt with it.
    if (UpdateListIcons()) Populate();
    // The digits are measured in the new font, so this has to follow the font change.
    FitNrColumn();
    ArrangeControls();
}

void ProbView::SaveSettings(const QString& Key) {
    ListViewFunc::SaveColumnWidths(*list_, QStringLiteral("WindowPlacement"), Key);
}

void ProbView::LoadSettings(const QString& Key) {
    ListViewFunc::LoadColumnWidths(*list_, QStringLiteral("WindowPlacement"), Key);
    // A width stored before the numbers grew to five digits would cut them again.
    FitNrColumn();
}

// Sets which file, module and procedure the info pages show; 0 empties a page. The captions come
// last because they read the numbers back from the pages.
void ProbView::UpdateCurrentView(int32_t FileNr, int32_t ModuleNr, int32_t ProcNr) {
    // The file number is narrowed to 16 bits, so it must not exceed 32767.
    fileInfo_->FileNr(static_cast<int16_t>(FileNr));
    moduleInfo_->ModuleNr(ModuleNr);
    procInfo_->ProcNr(ProcNr);
    UpdateTabCaptions();
}

void ProbView::InitImages(const PanelImages& images) {
    moduleInfo_->InitImages(images);
    procInfo_->InitImages(images);
    fileInfo_->InitImages(images);
}

// Stops at the last tab rather than wrapping round; PrevPage stops at the first in the same way.
void ProbView::NextPage() {
    SelectTab(std::min(SelectedTab() + 1, tabs_->Count()));
}

void ProbView::PrevPage() {
    SelectTab(std::max(SelectedTab() - 1, 1));
}

void ProbView::GotoControl(int32_t CtrlNr) {
    if (downsized_) GoUpsized();
    SelectTab(3);
    // Sent before the jump, so that a listener which switches the module page has done so by the
    // time JumpCtrl looks for the control.
    if (Events.ShowVBModule) Events.ShowVBModule(CtrlMod::GetVBModuleNr(CtrlNr));
    moduleInfo_->JumpCtrl(CtrlNr);
}

void ProbView::GotoIdent(int32_t IdentNr) {
    SelectTab(3);
    // The identifier's record supplies its module, so the event is skipped for a number outside
    // the table.
    if (Events.ShowVBModule && Idents().IsValid(IdentNr)) Events.ShowVBModule(Idents()[IdentNr].VBModuleNr);
    moduleInfo_->JumpIdent(IdentNr);
}

void ProbView::GotoStructEntry(int32_t StructNr, int16_t EntryNr) {
    if (!Structs().IsValid(StructNr)) return;
    const StructRecord& type = Structs()[StructNr];
    // A type that belongs to no VB module has no module page to open, so its file is shown
    // instead.
    if (type.VBModuleNr <= 0) {
        SelectTab(2);
        if (Events.ShowFile) Events.ShowFile(type.FileNr);
    } else {
        SelectTab(3);
        if (Events.ShowVBModule) Events.ShowVBModule(type.VBModuleNr);
        moduleInfo_->JumpStruct(StructNr);
    }
}

void ProbView::ShowPopupMenu(bool fromKeyboard) {
    const int row = SelectedRow();
    mPopupView_->setEnabled(row >= 0);
    mPopupJump_->setEnabled(row >= 0);
    mPopupCopy_->setEnabled(CopyToClipboardEnabled());
    // The default entry is the same jump that Enter and a double click perform. Without a selected
    // row there is none.
    mPopup_->setDefaultAction(row >= 0 ? mPopupJump_ : nullptr);
    QPoint at = QCursor::pos();
    // Opened from the keyboard, the menu goes just below the selected row instead of at the mouse.
    // visualRect is relative to the viewport, so the header height is added: list top 10, header
    // 20, row top 40 and row height 16 give y = 86. Without a selection the mouse position stands.
    if (fromKeyboard && row >= 0) {
        const QRect rowRect = list_->visualRect(model_->index(row, 0));
        const QPoint listTopLeft = list_->mapTo(this, QPoint(0, 0));
        at = mapToGlobal(
            QPoint((listTopLeft.x() + list_->width()) / 3,
                   listTopLeft.y() + list_->header()->height() + rowRect.top() + rowRect.height()));
    }
    mPopup_->popup(at);
}

// Selects the next row whose description begins with the typed letter, and returns false if there
// is none. A lower-case letter matches either case.
bool ProbView::FindFirstLetter(char16_t typed) {
    const int count = model_->rowCount();
    if (!model_->Enabled() || count == 0) return false;
    const int selected = SelectedRow();
    // The search starts below the selection, so typing the same letter again moves on to the next
    // match.
    const int start = selected < 0 || selected == count - 1 ? 0 : selected + 1;
    for (int i = 0; i < count; ++i) {
        // Wraps at the end and reaches the selected row last: with 5 rows and row 3 selected, the
        // order is 4, 0, 1, 2, 3.
        const int row = (start + i) % count;
        const std::u16string& text = model_->Row(row).Description;
        if (text.empty()) continue;
        const char16_t first = text.front();
        if (first == typed || TextView::LowerAscii(first) == typed) {
            // Replaces the whole selection, so a jump afterwards goes to this row and not to an
            // earlier one that was still selected.
            list_->selectionModel()->select(model_->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            list_->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
            list_->scrollTo(model_->index(row, 0));
            return true;
        }
    }
    return false;
}

// Takes the column's place on screen, counted from 1. Place 1 returns to the store's order by
// reading the rows again; the other places sort the rows in the model.
void ProbView::SortByColumn(int position) {
    Hourglass hourglass;
    if (position == 1) {
        // The store's own order: file, line, severity, rule.
        model_->SetSorting(false, 0, false);
        Populate();
        return;
    }
    const int key = position - 1;
    // Clicking the sorted column again reverses it, while another column starts ascending: place 3
    // gives key 2 ascending, a second click descending, and then place 2 gives key 1 ascending.
    const bool flip = model_->Sorted() && model_->SortKey() == key;
    model_->SetSorting(true, key, flip ? !model_->Descending() : false);
    UpdateSortIndicator();
}

void ProbView::UpdateSortIndicator() {
    // The arrow stands on the sorted column; the store's own order shows none.
    QHeaderView& header = *list_->header();
    header.setSortIndicatorShown(model_->Sorted());
    if (model_->Sorted())
        header.setSortIndicator(header.logicalIndex(model_->SortKey()),
                                model_->Descending() ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Widens the number column if needed but does not narrow it, so a larger width set by the user
// survives.
void ProbView::FitNrColumn() {
    const QFontMetrics metrics(list_->font());
    const int icon = list_->iconSize().isValid() ? list_->iconSize().width() : 16;
    // Icon, its gap and the cell margins, then the digits of row 100000.
    const int needed = icon + 4 * list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) +
                       12 + metrics.horizontalAdvance(QStringLiteral("100000"));
    if (list_->columnWidth(0) < needed) list_->setColumnWidth(0, needed);
}

// Returning true keeps the key from the tree's own handling.
bool ProbView::HandleListKey(QKeyEvent& event) {
    const int key = event.key();
    // Keys on the number pad carry an extra modifier. Without removing it, the pad's Enter would
    // not count as unmodified.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        JumpToSelectedProblem();
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        ShowPopupMenu(true);
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_R) {
        // Triggering the action, not the report itself, keeps the command inside its RunCommand.
        mPopupReport_->trigger();
        return true;
    }
    if (mods == Qt::ControlModifier && key == Qt::Key_C) {
        CopyToClipboard();
        return true;
    }
    const QString text = event.text();
    // Shift is allowed so that capitals work; letters with Ctrl or Alt fall through to the tree.
    if (text.size() == 1 && (mods & ~Qt::ShiftModifier) == Qt::NoModifier) {
        const char16_t c = text.at(0).unicode();
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) {
            FindFirstLetter(c);
            // Handled even when no row matches, or the tree would start its own search with the
            // same letter.
            return true;
        }
    }
    return false;
}

// Returns true when another icon list was chosen, which tells UpdateFonts to rebuild the rows.
bool ProbView::UpdateListIcons() {
    // The height a line of text takes in the list's font.
    const int h = QFontMetrics(list_->font()).height();
    // Four pixels less than the line height, so a 19 pixel line asks for 15.
    const ProblemImageList& icons = Resources::GetProblemImages(h - 4);
    // Lists are compared by address, and the pointer is kept here and handed to the model. The
    // list that Resources returns therefore has to outlive this call.
    if (&icons == currentIconList_) return false;
    currentIconList_ = &icons;
    model_->SetIcons(&icons);
    list_->setIconSize(QSize(icons.Size, icons.Size));
    return true;
}

// Deals with enabling alone; whether hbInternal_ is visible is decided in Populate and
// ShowTabPage.
void ProbView::EnableButtons(bool enabled) {
    for (HoverButton* button : {hbOptions_, hbProblemReport_, hbSelectFiles_, hbInternal_})
        button->SetEnabled(enabled);
    goDown_->setEnabled(enabled);
}

void ProbView::UpdateTabCaptions() {
    if (downsized_) return;
    QuilTabPages& bar = *tabs_;
    // Holds back redrawing of the tab bar while several captions change. It must be switched off
    // again at the end, so no return may be added in between.
    bar.Bar()->Logic().RefreshDisabled(true);
    // The first tab counts the listed problems; an empty list ("No problems") counts none.
    const int listed = model_->Enabled() ? model_->rowCount() : 0;
    bar.SetTabText(0, listed > 0 ? QStringLiteral("Problems (%1)").arg(listed) : QStringLiteral("Problems"));
    // With no files loaded the numbers still held by the pages mean nothing, so they are not
    // consulted.
    if (Files().Count() == 0) {
        bar.SetTabText(1, QStringLiteral("File (none)"));
        bar.SetTabText(2, QStringLiteral("Module (none)"));
        bar.SetTabText(3, QStringLiteral("Procedure (none)"));
    } else {
        const int32_t fileNr = fileInfo_->FileNr();
        // The number is checked against the table as well as for 0, since a page may still hold
        // one that the table no longer contains.
        bar.SetTabText(1, fileNr < 1 || !Files().IsValid(fileNr)
                              ? QStringLiteral("File (none)")
                              : QStringLiteral("File ") + ToQString(Filename::GetName(Files()[fileNr].Path)));
        const int32_t moduleNr = moduleInfo_->ModuleNr();
        bar.SetTabText(2, moduleNr <= 0 || !VBModules().IsValid(moduleNr)
                              ? QStringLiteral("Module (none)")
                              : ToQString(PhysModInfo(moduleNr).DisplayName(2)));
        const int32_t procNr = procInfo_->ProcNr();
        QString procedure = QStringLiteral("Procedure (none)");
        if (procNr >= 1 && Procs().IsValid(procNr)) {
            const ProcRecord& proc = Procs()[procNr];
            // A declarations section shows its name alone; other procedures get their kind in
            // front of it.
            procedure = proc.IsDeclarations ? ToQString(proc.Name)
                                            : ToQString(ProcModule::GetKindName(procNr, false)) +
                                                  QLatin1Char(' ') + ToQString(proc.Name);
        }
        bar.SetTabText(3, procedure);
    }
    bar.Bar()->Logic().RefreshDisabled(false);
}

void ProbView::UpdateFileButtons() {
    // All files listed: the ticked pages; some left out: the pages with an empty box.
    hbSelectFiles_->SetPicture(Resources::ToolbarIcon(
        AllFilesSelected() ? QStringLiteral("imgSelectFiles1") : QStringLiteral("imgSelectFiles0")));
    // A file choice or a report makes sense once there are results, and phase 1 or lower means
    // there are none yet.
    const bool complete = Phase() > 1;
    hbSelectFiles_->SetEnabled(complete);
    hbProblemReport_->SetEnabled(complete);
}

// Tries the most exact target first: a control, then an identifier, then a place in the text. A 0
// means the problem has no such target and the next one is tried.
void ProbView::JumpToSelectedProblem() {
    const int row = SelectedRow();
    if (row < 0 || !Problems::Exists() || !model_->Enabled()) return;
    const Problems& store = Problems::Current();
    const int32_t p = model_->Row(row).ProblemNr;
    int32_t c = store.GetCtrl(p);
    // A problem about the form itself is a problem of its code, not of a control on it.
    if (c != 0 && Ctrls().IsValid(c) && Ctrls()[c].Level == 0) c = 0;
    if (c != 0) {
        GotoControl(c);
        return;
    }
    const int32_t i = store.GetIdentNr(p);
    if (i != 0) {
        GotoIdent(i);
        return;
    }
    int32_t line = store.GetLocalLineNr(p);
    ProblemLocationType type = ProblemLocationType::File;
    int32_t nr = 0;
    // Fills type and nr through references; the values set above are starting points.
    store.GetProblemLocation(p, type, nr);
    const int32_t area = store.GetAreaLines(p);
    const std::u16string text = store.GetSelectableText(p);
    int32_t numLines = 1;
    bool selectLine = true;
    std::u16string selectText;
    if (!text.empty()) {
        selectLine = line >= 0;
        if (line < 0) line = 0;
        selectText = text;
    } else if (area != 0) {
        numLines = area;
    } else if (line < 0) {
        // With neither text nor area nor line, the location is opened at its top with nothing
        // marked.
        line = 0;
        selectLine = false;
    }
    if (Events.ShowHypertextLocation)
        Events.ShowHypertextLocation(static_cast<int32_t>(type), nr, selectText, line, selectLine, true,
                                     numLines);
}

// Applies downsized_ to the widgets, so the flag has to be set before the call. The height is left
// to the callers.
void ProbView::ApplyDownsizedState() {
    tabs_->setVisible(!downsized_);
    goDown_->setVisible(!downsized_);
    if (!downsized_) list_->viewport()->update();
    ShowTabPage(SelectedTab());
}

// The tab widget has already switched the page; this brings the surroundings into line. The
// limitations button belongs to the first tab and stays as it is while the panel is folded.
void ProbView::ShowTabPage(int tab) {
    if (!downsized_) {
        const bool onProblems = tab == 1;
        hbInternal_->setVisible(onProblems && internalShowFlag_);
    }
    UpdateTabCaptions();
}

void ProbView::SelectHideAllFilter() {
    if (!Problems::Exists()) return;
    // The name has to match the store's own filter name exactly. A result of 0 leaves list and
    // text view untouched.
    if (Problems::Current().SelectFilter(u"<Hide all problems>") == 0) return;
    Populate();
    if (Events.RequireHypertextRefresh) Events.RequireHypertextRefresh();
}

void ProbView::ArrangeControls() {
    // The layouts place the tab strip, pages and buttons; only the last column follows the width.
    // A hidden list still has the size it had before (or none): it is stretched when it is resized.
    if (list_->isVisible()) ListViewFunc::StretchLastColumn(*list_);
    goDown_->adjustSize();
    // Puts the button 2 pixels from the top and right edges: in a panel 800 wide, a 20 pixel
    // button starts at x = 778.
    goDown_->move(width() - goDown_->width() - 2, 2);
    // It overlaps the tab strip, which would otherwise cover it.
    goDown_->raise();
}

// A filter name that already opens with a bracket is shown as it is, and others are put in round
// brackets: "Mine" becomes "Problem (Mine)", while "<Hide all problems>" becomes "Problem <Hide
// all problems>". Without a store the old caption stays.
void ProbView::UpdateProblemColumnCaption() {
    if (!Problems::Exists()) return;
    const std::u16string name = Problems::Current().GetCurFilterName();
    const bool bracketed =
        !name.empty() && (name.front() == u'(' || name.front() == u'<' || name.front() == u'[');
    const QString shown = bracketed ? ToQString(name) : QLatin1Char('(') + ToQString(name) + QLatin1Char(')');
    model_->SetProblemCaption(QStringLiteral("Problem ") + shown);
}

// Since goDown_ is in no layout, it would stay at its old spot when the panel's width changes.
void ProbView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ArrangeControls();
}

}  // namespace codrovan
