/*
 * Mirrors a logic object into one tab strip and one list, and sends the user's tab clicks, header
 * clicks, keys and popup choices back to it. The logic owns the columns, the rows and the current
 * tab. After an action that may change them, Refresh compares the logic's build count with the
 * last one shown and refills the item model when they differ. The popup works from a state taken
 * when it opens, which its items read when they are triggered. The strip and the list are siblings
 * in the panel, so their stacking and geometry are kept by hand in Arrange.
 */
#include "windows/trees/ui/ModuleInfo.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>

#include "reports/DataReports.h"
#include "toolkit/logic/Keyboard.h"
#include "toolkit/widgets/CommandGuard.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QuilTab.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/trees/ui/FileProcInfo.h"

namespace codrovan {
namespace {

constexpr FontSettings::FontRole kCodeInDialogFields = 1;

int Px(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}

// Runs a user action; an error of the analysis tables ends the action, not the panel.
template <class F>
void Guarded(const char* where, F&& f) {
    RunCommand(std::forward<F>(f), where);
}

}  // namespace

ctlModuleInfo::ctlModuleInfo(QWidget* parent) : ModuleInfoPanel(parent) {
    setObjectName(QStringLiteral("ctlModuleInfo"));
    tabs_ = new QuilTab(QuilTabLogic::kLeftColumn, this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->Logic().Flat(true);
    tabs_->Logic().BorderLine(false);
    tabs_->Logic().InsetTabPanel(true);
    tabs_->Logic().ScaleMode(1);
    tabs_->Logic().LeftWidth(1350);
    tabs_->SetCaptions(ModuleInfoLogic::TabCaptions());
    // The strip counts tabs from 1 and the logic from 0. This first selection is made before the
    // handler below is set, so it does not reach the logic.
    tabs_->Logic().SelectedTab(1);
    // Strip tab 3 becomes logic tab 2. The logic changes first, because Refresh reads the current
    // tab and the rows from it.
    tabs_->Logic().TabSelectedEvent = [this](int32_t tab) {
        logic_.SelectTab(tab - 1);
        Refresh();
    };

    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("List"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The panel sees the list's key presses before the list does, so eventFilter can take Enter,
    // Ctrl+X, Ctrl+R and the menu key.
    list_->installEventFilter(this);
    model_ = new QStandardItemModel(list_);
    list_->setModel(model_);
    list_->header()->setSectionsClickable(true);
    // The strip covers the whole panel, so the list has to lie above it to be seen and clicked.
    list_->raise();

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    declaration_ = popup_->addAction(QStringLiteral("&Declaration"));
    declaration_->setObjectName(QStringLiteral("mPopupDeclaration"));
    report_ = popup_->addAction(QStringLiteral("&Report\tCtrl+R"));
    report_->setObjectName(QStringLiteral("mPopupReport"));
    references_ = popup_->addAction(QStringLiteral("R&eferences\tCtrl+X"));
    references_->setObjectName(QStringLiteral("mPopupXRef"));
    copy_ = popup_->addAction(QStringLiteral("&Copy\tCtrl+C"));
    copy_->setObjectName(QStringLiteral("mPopupCopy"));
    ctrlClassSep_ = popup_->addSeparator();
    ctrlClass_ = popup_->addAction(QStringLiteral("C&ontrol class"));
    ctrlClass_->setObjectName(QStringLiteral("mPopupCtrlClass"));
    ctrlEventSep_ = popup_->addSeparator();
    ctrlEvent0_ = popup_->addAction(QStringLiteral("E&vent"));
    ctrlEvent0_->setObjectName(QStringLiteral("mPopupCtrlEvent"));

    // Acts on the tag kept when the popup opened, not on the row that is selected by the time the
    // item is triggered.
    connect(declaration_, &QAction::triggered, this, [this] {
        Guarded("ctlModuleInfo.Declaration", [&] {
            logic_.ChooseItem(popupState_.Tag);
            Refresh();
        });
    });
    connect(report_, &QAction::triggered, this,
            [this] { Guarded("ctlModuleInfo.Report", [&] { logic_.PopupReport(popupState_); }); });
    // Goes by the list's current selection, unlike its neighbours, which read popupState_. The
    // guard is inside ShowReferences, as Ctrl+X takes the same way.
    connect(references_, &QAction::triggered, this, [this] { ShowReferences(); });
    connect(copy_, &QAction::triggered, this, [this] { CopyToClipboard(); });
    connect(ctrlClass_, &QAction::triggered, this,
            [this] { Guarded("ctlModuleInfo.ControlClass", [&] { logic_.PopupCtrlClass(popupState_); }); });
    connect(ctrlEvent0_, &QAction::triggered, this, [this] {
        // The first event has a permanent menu item, so the list of events is checked before its
        // front is read.
        if (!popupState_.Events.empty()) logic_.PopupEvent(popupState_.Events.front().ProcNr);
    });
    connect(popup_, &QMenu::aboutToHide, this, [this] {
        // The triggered item runs after the menu hides; remove the made items once it has.
        QMetaObject::invokeMethod(
            this, [this] { PopupClosed(); }, Qt::QueuedConnection);
    });
    connect(list_, &QTreeView::doubleClicked, this, [this] {
        Guarded("ctlModuleInfo.ChooseItem", [&] {
            logic_.ChooseItem(logic_.TagOf(SelectedRow()));
            Refresh();
        });
    });
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowPopup(list_->viewport()->mapTo(this, at)); });
    // A new sort order has to reach the model even when the build count stays the same, so the
    // shown build is forgotten before Refresh.
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        logic_.ColumnClick(column);
        shownBuild_ = -1;
        Refresh();
    });

    // The host's callback is looked up when the event is raised, not here, so the host can set or
    // replace it after the panel is made. An unset callback drops the event. The three below work
    // the same way.
    logic_.events.ProcSelected = [this](int32_t nr) {
        if (OnShowProc) OnShowProc(nr);
    };
    logic_.events.IdentSelected = [this](int32_t nr) {
        if (OnShowIdent) OnShowIdent(nr);
    };
    logic_.events.LogModuleSelected = [this](int32_t nr) {
        if (OnShowLogModule) OnShowLogModule(nr);
    };
    logic_.events.StructSelected = [this](int32_t nr) {
        if (OnShowStruct) OnShowStruct(nr);
    };
    logic_.ReportStruct = [](int32_t structNr) { Report::ReportStruct(structNr, true); };
    logic_.ShowCurrentTab();
    // Also arranges the panel. It comes before Refresh because the free column's width is worked
    // out from the list's viewport.
    UpdateFonts();
    Refresh();
}

ctlModuleInfo::~ctlModuleInfo() = default;

void ctlModuleInfo::ModuleNr(int32_t moduleNr) {
    logic_.ModuleNr(moduleNr);
    Refresh();
}

void ctlModuleInfo::LogModuleNr(int32_t logModuleNr) {
    logic_.LogModuleNr(logModuleNr);
    Refresh();
}

void ctlModuleInfo::SelectTab(int index) {
    logic_.SelectTab(index);
    // Reads the tab back from the logic instead of using the index, so the strip shows the tab the
    // logic ended on.
    tabs_->Logic().SelectedTab(logic_.CurrentTab() + 1);
    Refresh();
}

// Brings the strip and the list in step with the logic. Callers change the logic first and then
// call this; when no new build was made the model is left alone, which keeps the selection and the
// scroll position.
void ctlModuleInfo::Refresh() {
    // The strip is written only when it disagrees: for logic tab 0 it has to hold 1.
    if (tabs_->Logic().SelectedTab() != logic_.CurrentTab() + 1)
        tabs_->Logic().SelectedTab(logic_.CurrentTab() + 1);
    const int build = logic_.BuildCount();
    // The column test lets a model that is still empty be filled whatever the count says. Setting
    // shownBuild_ to -1 is how other methods force a refill.
    if (build == shownBuild_ && model_->columnCount() > 0) return;
    shownBuild_ = build;
    const auto& columns = logic_.Columns();
    const auto& rows = logic_.Rows();
    // Clearing drops the headers, the columns and the selection too, so the first two are set
    // again here, and a caller that wants a row selected must select it after Refresh.
    model_->clear();
    model_->setColumnCount(static_cast<int>(columns.size()));
    QStringList headers;
    for (const auto& c : columns) headers << QString::fromStdU16String(c.Caption);
    model_->setHorizontalHeaderLabels(headers);
    model_->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const auto& row = rows[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            // A row may hold fewer cells than there are columns: with three columns and two cells,
            // the third item is made with empty text.
            auto* item = new QStandardItem(c < static_cast<int>(row.Cells.size())
                                               ? QString::fromStdU16String(row.Cells[static_cast<size_t>(c)])
                                               : QString());
            if (columns[static_cast<size_t>(c)].Right)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The tag and the icon belong to the row and are kept on its first item. Icons are
            // counted from 1, so Icon 3 takes images_[2]; 0 or a number past the end of the images
            // shows none.
            if (c == 0) {
                item->setData(QString::fromStdU16String(row.Tag), Qt::UserRole);
                if (row.Icon > 0 && row.Icon <= static_cast<int32_t>(images_.size()))
                    item->setIcon(QIcon(images_[static_cast<size_t>(row.Icon - 1)]));
            }
            // The model takes ownership of the item, and the next clear deletes it.
            model_->setItem(r, c, item);
        }
    }
    // Column widths in twips; a free column takes the room right of the others when that room
    // exceeds 1000 twips.
    const double listTwips = list_->viewport()->width() * VISUALFX::TwipsPerPixelX();
    double used = 0;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        const auto& column = columns[static_cast<size_t>(c)];
        double width = column.Twips;
        // Counts just the columns to the left. In a list of 6000 twips with 3500 used, a free
        // column gets 2500; in one of 4000 twips the 500 left are too few, and it keeps its own
        // width.
        if (column.Free && listTwips - used > 1000) width = listTwips - used;
        list_->setColumnWidth(c, Px(width));
        used += width;
    }
    ListViewFunc::StretchLastColumn(*list_);
}

// The view can have a current row that is not selected, so both are tested. The result is -1
// without a selected row, and callers hand that value on to the logic as it is.
int ctlModuleInfo::SelectedRow() const {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid() || !list_->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

// A negative row leaves the selection alone. Otherwise the row must exist in the model, so Refresh
// has to run first.
void ctlModuleInfo::SelectRow(int row, bool repaint) {
    if (row < 0) return;
    const QModelIndex index = model_->index(row, 0);
    list_->setCurrentIndex(index);
    // Selects the whole row, because SelectedRow accepts a row only when all of it is selected.
    list_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (repaint) list_->viewport()->update();
    list_->scrollTo(index);
    if (list_->isEnabled() && list_->isVisible()) list_->setFocus();
}

// Asks for the focus, which CopyToClipboard itself does not, so the popup's Copy item works
// wherever the focus is.
bool ctlModuleInfo::CopyToClipboardEnabled() const {
    return list_->hasFocus() && list_->isEnabled() && model_->rowCount() > 0;
}

void ctlModuleInfo::CopyToClipboard() {
    if (!list_->isEnabled() || model_->rowCount() == 0) return;
    ListViewFunc::CopyToClipboard(*list_);
}

void ctlModuleInfo::InitImages(const PanelImages& images) {
    images_ = images;
    // New images do not change the build count, so the refill that sets the icons has to be
    // forced.
    shownBuild_ = -1;
    Refresh();
}

void ctlModuleInfo::UpdateFonts() {
    FontSettings::Show(kCodeInDialogFields, *list_, 0);
    FontSettings::Show(kCodeInDialogFields, *tabs_, 10);
    // The list is placed again from the client area that the strip reports once its font is set.
    Arrange();
}

void ctlModuleInfo::JumpInfo() {
    SelectTab(ModuleInfoLogic::kInfo);
    if (list_->isEnabled() && list_->isVisible()) list_->setFocus();
}

void ctlModuleInfo::JumpCtrl(int32_t ctrlNr) {
    const int row = logic_.JumpCtrl(ctrlNr);
    // The row number counts in the logic's rows, so the model must hold the same rows before it is
    // used. The other two jumps keep this order too.
    Refresh();
    SelectRow(row, true);
}

void ctlModuleInfo::JumpIdent(int32_t identNr) {
    const int row = logic_.JumpIdent(identNr);
    Refresh();
    SelectRow(row, false);
}

void ctlModuleInfo::JumpStruct(int32_t structNr) {
    const int row = logic_.JumpStruct(structNr);
    Refresh();
    SelectRow(row, false);
}

void ctlModuleInfo::GetPanelCoord(int& x, int& y) const {
    x = list_->x();
    y = list_->y();
}

void ctlModuleInfo::ShowReferences() {
    Guarded("ctlModuleInfo.ShowReferences", [&] { logic_.ShowReferences(SelectedRow()); });
}

// Finds an item by its object name, including the event items made for the open popup, such as
// mPopupCtrlEvent1. Gives null for an unknown name.
QAction* ctlModuleInfo::PopupItem(const char* name) const {
    return popup_->findChild<QAction*>(QString::fromLatin1(name));
}

bool ctlModuleInfo::ShowPopup(QPoint at, bool modal) {
    const int row = SelectedRow();
    ModuleInfoLogic::Popup state = logic_.BuildPopup(row);
    // Nothing has been changed yet, so a refused popup leaves the menu and popupState_ as they
    // were.
    if (!state.Opens) return false;
    // Removes the event items of the previous popup, whose queued removal may not have run yet.
    PopupClosed();
    // Kept before the menu is shown, since the items' handlers read it.
    popupState_ = state;
    declaration_->setVisible(state.Declaration);
    report_->setVisible(state.Report);
    if (state.Report)
        report_->setText(QString::fromStdU16String(state.ReportCaption) + QStringLiteral("\tCtrl+R"));
    references_->setVisible(state.References);
    references_->setEnabled(state.ReferencesEnabled);
    copy_->setEnabled(list_->isEnabled() && model_->rowCount() > 0);
    ctrlClassSep_->setVisible(state.CtrlClass);
    ctrlClass_->setVisible(state.CtrlClass);
    if (state.CtrlClass) ctrlClass_->setText(QString::fromStdU16String(state.CtrlClassCaption));
    ctrlEvent0_->setVisible(false);
    ctrlEventSep_->setVisible(!state.Events.empty());
    // With three events the first reuses the permanent item, and the others get new items named
    // mPopupCtrlEvent1 and mPopupCtrlEvent2.
    for (size_t i = 0; i < state.Events.size(); ++i) {
        const QString caption = QString::fromStdU16String(state.Events[i].Caption);
        if (i == 0) {
            ctrlEvent0_->setText(caption);
            ctrlEvent0_->setVisible(true);
            continue;
        }
        QAction* item = popup_->addAction(caption);
        item->setObjectName(QStringLiteral("mPopupCtrlEvent%1").arg(i));
        // Copied into the handler, which then depends neither on the local state nor on a
        // popupState_ replaced later.
        const int32_t procNr = state.Events[i].ProcNr;
        connect(item, &QAction::triggered, this, [this, procNr] { logic_.PopupEvent(procNr); });
        extraEvents_.push_back(item);
    }
    QAction* defaultItem = nullptr;
    if (state.DefaultItem == ModuleInfoLogic::Popup::Default::Declaration) defaultItem = declaration_;
    if (state.DefaultItem == ModuleInfoLogic::Popup::Default::Report) defaultItem = report_;
    // A null default takes away the one set for an earlier popup.
    popup_->setDefaultAction(defaultItem);
    const QPoint global = mapToGlobal(at);
    if (modal)
        popup_->exec(global);
    else
        popup_->popup(global);
    return true;
}

void ctlModuleInfo::PopupClosed() {
    // A removal queued by an earlier popup can arrive while the next one is open. Its items must
    // stay then; its own hiding queues another removal.
    if (popup_->isVisible()) return;
    // The items made for one popup of "Controls" live only while it is open; the highest goes first.
    while (!extraEvents_.empty()) {
        delete extraEvents_.back();
        extraEvents_.pop_back();
    }
}

bool ctlModuleInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Tests for Ctrl alone, so Ctrl+Shift+X is not taken for Ctrl+X.
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Guarded("ctlModuleInfo.ChooseItem", [&] {
                logic_.EnterKey(SelectedRow());
                Refresh();
            });
            return true;
        }
        if (ctrl && key->key() == Qt::Key_X) {
            ShowReferences();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_R) {
            // Stays false when the logic declines the key or the command ends in an error; the
            // list then gets the key.
            bool swallowed = false;
            Guarded("ctlModuleInfo.Report", [&] { swallowed = logic_.ReportKey(SelectedRow()); });
            return swallowed;
        }
        const int16_t shift = (key->modifiers() & Qt::ShiftModifier) ? 1 : 0;
        // Turns the two Qt keys into Windows key codes, 93 for the menu key and 121 for F10, and
        // leaves the decision about Shift to Keyboard. Zero stands for every other key.
        const int16_t code = key->key() == Qt::Key_Menu ? 93 : key->key() == Qt::Key_F10 ? 121 : 0;
        if (code != 0 && Keyboard::IsContextMenuKey(code, shift)) {
            const int row = SelectedRow();
            if (row >= 0) {
                const QRect rect = list_->visualRect(model_->index(row, 0));
                // The row's rectangle is relative to the viewport, so the viewport's offset below
                // the header is added, and then the list's position in the panel. At 15 twips per
                // pixel the popup opens 20 pixels right of the row's left edge, just below it.
                const QPoint inList(rect.left() + Px(300), list_->viewport()->y() + rect.bottom() + 1);
                ShowPopup(inList + list_->pos());
            }
            return true;
        }
    }
    return ModuleInfoPanel::eventFilter(watched, event);
}

void ctlModuleInfo::resizeEvent(QResizeEvent* event) {
    ModuleInfoPanel::resizeEvent(event);
    Arrange();
}

void ctlModuleInfo::Arrange() {
    tabs_->setGeometry(0, 0, width(), height());
    tabs_->lower();
    const QRect client = tabs_->ClientRect();
    // The client area is in the strip's coordinates and has to be moved into the panel's.
    list_->setGeometry(client.translated(tabs_->pos()));
    ListViewFunc::StretchLastColumn(*list_);
}

// The makers run later, when a panel is wanted, and give widgets without a parent, which the
// caller must place or own. The file and procedure panels need a call-tree maker when they are
// built, so it is installed in the same call.
void InstallInfoPanels() {
    InfoPanelMakers().File = [] { return new ctlFileInfo; };
    InfoPanelMakers().Module = [] { return new ctlModuleInfo; };
    InfoPanelMakers().Proc = [] { return new ctlProcInfo; };
    InstallCallTrees();
}

}  // namespace codrovan
