/*
 * Shows facts about one numbered file or procedure as a tabbed list, with one tab that may hold
 * two call trees instead. A shared template panel takes its captions, columns and rows from a row
 * source, and the two classes at the end add what happens when a node or identifier is chosen. The
 * number nr_ and the zero-based tab tab_ decide what is on show: a change to either leads to
 * ShowCurrentTab, which fetches the rows and refills the list, or gives both trees a new root.
 * InstallCallTrees must run before the first panel is constructed, because Build asks the
 * installed maker for its trees.
 */
#include "windows/trees/ui/FileProcInfo.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "phase1/AnalysisState.h"
#include "platform/CaseFold.h"
#include "tables/ReferencesOpener.h"
#include "tables/RequiredHook.h"
#include "tables/Tables.h"
#include "toolkit/logic/Keyboard.h"
#include "toolkit/widgets/CommandGuard.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QuilTab.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/trees/InfoPanelRows.h"
#include "windows/trees/ui/ctlCallTree.h"

namespace codrovan {
namespace {

constexpr FontSettings::FontRole kCodeInDialogFields = 1;

int Px(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}
int Py(double twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

// The panels' call trees: the call-tree control of the panel's style and direction.
class ControlCallTree final : public CallTreeSlot {
  public:
    // The handler is looked up when a double click arrives, not when it is connected, so the panel
    // can assign DblClick after the slot is made. With no handler set, the double click is
    // dropped.
    ControlCallTree(int style, int direction) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        tree_ = new ctlCallTree(this);
        tree_->Style(static_cast<CallTreeStyle>(style));
        tree_->Direction(static_cast<CallTreeDirection>(direction));
        layout->addWidget(tree_);
        QObject::connect(tree_, &ctlCallTree::DblClick, this, [this](int32_t nr) {
            if (DblClick) DblClick(nr);
        });
    }
    // Build follows Root so that the tree is built from the new root.
    void SetRoot(int32_t root) override {
        tree_->Root(root);
        tree_->Build();
    }
    void KeyDownNotify(int keyCode, int shift) override { tree_->KeyDownNotify(keyCode, shift); }
    void KeyUpNotify(int keyCode, int shift) override { tree_->KeyUpNotify(keyCode, shift); }
    bool CopyToClipboardEnabled() const override { return tree_->CopyToClipboardEnabled(); }
    void CopyToClipboard() override { tree_->CopyToClipboard(); }
    // The icons keep the order of the pictures, so a picture's position stays its index in the
    // tree.
    void InitImageList(const PanelImages& images) override {
        QList<QIcon> icons;
        for (const QPixmap& picture : images) icons.push_back(QIcon(picture));
        tree_->InitImageList(icons);
    }
    void UpdateFonts() override { tree_->UpdateFonts(); }
    ctlCallTree& Tree() { return *tree_; }

  private:
    ctlCallTree* tree_;
};

// The moment counts seconds from the epoch in UTC. It is turned into local time first and then
// written in the short format of the default locale, so the text differs between machines.
std::u16string GeneralDate(std::chrono::sys_seconds moment) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(moment.time_since_epoch().count()).toLocalTime();
    return QLocale().toString(when, QLocale::ShortFormat).toStdU16String();
}

// The code of a key for the context-menu test: 93 the menu key, 121 F10.
int16_t MenuKeyCode(const QKeyEvent& key) {
    // Any other key gives 0, which eventFilter takes as no menu key.
    return key.key() == Qt::Key_Menu ? 93 : key.key() == Qt::Key_F10 ? 121 : 0;
}

template <class F>
void Guarded(const char* where, F&& f) {
    RunCommand(std::forward<F>(f), where);
}

}  // namespace

// The function-local static is made on the first call, so the maker can be set or read at any
// point of start-up. It is empty until InstallCallTrees fills it through the returned reference.
std::function<CallTreeSlot*(int style, int direction)>& CallTreeMaker() {
    static std::function<CallTreeSlot*(int, int)> maker;
    return maker;
}

// The slots are created without a parent; Build hands them to the panel, which then owns them.
void InstallCallTrees() {
    CallTreeMaker() = [](int style, int direction) { return new ControlCallTree(style, direction); };
}

void ListInfoPanel::Build(QWidget& panel, const std::vector<std::u16string>& captions, int treeStyle) {
    // The trees are the program's choice; a program that chose none is assembled wrongly, which
    // shows before anything of the panel is made.
    const auto& makeTree =
        RequiredHook(CallTreeMaker(), "ListInfoPanel.Build", "The maker of the call trees");
    tabs_ = new QuilTab(QuilTabLogic::kLeftColumn, &panel);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->Logic().Flat(true);
    tabs_->Logic().BorderLine(false);
    tabs_->Logic().InsetTabPanel(true);
    tabs_->Logic().ScaleMode(1);
    tabs_->Logic().LeftWidth(1350);
    tabs_->SetCaptions(captions);
    // Tab 1 is chosen before the panel sets TabSelectedEvent, so this selection cannot reach
    // ShowCurrentTab while the list and trees do not exist yet.
    tabs_->Logic().SelectedTab(1);
    list_ = new QTreeView(&panel);
    list_->setObjectName(QStringLiteral("ListView"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The model is a child of the list and is destroyed with it.
    model_ = new QStandardItemModel(list_);
    list_->setModel(model_);
    auto make = [&](int direction) -> CallTreeSlot* {
        CallTreeSlot* tree = makeTree(treeStyle, direction);
        tree->setParent(&panel);
        tree->setObjectName(direction == 1 ? QStringLiteral("CallTreeBackward")
                                           : QStringLiteral("CallTreeForward"));
        tree->hide();
        return tree;
    };
    // Direction 1 is the backward tree and 0 the forward one; the object names in the lambda above
    // depend on the same numbers.
    backward_ = make(1);
    forward_ = make(0);
}

// Replaces the whole content of the list: sort, clear, headers, rows, then column widths.
void ListInfoPanel::ShowRows(const InfoList& list) {
    const std::vector<std::u16string>& columns = list.Columns;
    const std::vector<InfoRow>& rows = list.Rows;
    const std::vector<int>& widthsTwips = list.WidthsTwips;
    const int sortColumn = list.SortColumn;
    // Sorting moves pointers and leaves the source's rows in place. They point into list.Rows, so
    // they hold for the length of this call.
    std::vector<const InfoRow*> order;
    order.reserve(rows.size());
    for (const InfoRow& row : rows) order.push_back(&row);
    // The sort is stable and ignores case: rows with equal keys keep the source's order. A row too
    // short to have the sort column is compared as empty text.
    if (list.Sorted)
        std::stable_sort(order.begin(), order.end(), [sortColumn](const InfoRow* a, const InfoRow* b) {
            static const std::u16string empty;
            const auto& x = sortColumn < static_cast<int>(a->Cells.size()) ? a->Cells[sortColumn] : empty;
            const auto& y = sortColumn < static_cast<int>(b->Cells.size()) ? b->Cells[sortColumn] : empty;
            return CaseFold::CompareNoCase(x, y) < 0;
        });
    // Clearing also drops the headers and the column count, so both are set again before the rows
    // go in.
    model_->clear();
    QStringList headers;
    for (const auto& c : columns) headers << QString::fromStdU16String(c);
    model_->setColumnCount(static_cast<int>(columns.size()));
    model_->setHorizontalHeaderLabels(headers);
    model_->setRowCount(static_cast<int>(order.size()));
    for (int r = 0; r < static_cast<int>(order.size()); ++r)
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const InfoRow& row = *order[static_cast<size_t>(r)];
            // A row may have fewer cells than there are columns; the rest get blank items.
            auto* item = new QStandardItem(c < static_cast<int>(row.Cells.size())
                                               ? QString::fromStdU16String(row.Cells[static_cast<size_t>(c)])
                                               : QString());
            if (c == 0) {
                // The tag travels with the item in the first column, so it stays with its row when
                // a header click sorts the model. SelectedTag reads it back from there.
                item->setData(QString::fromStdU16String(row.Tag), Qt::UserRole);
                // Icon numbers start at 1: icon 3 is images_[2]. With 0, or a number beyond the
                // pictures loaded, the row has no icon.
                if (row.Icon > 0 && row.Icon <= static_cast<int32_t>(images_.size()))
                    item->setIcon(QIcon(images_[static_cast<size_t>(row.Icon - 1)]));
            }
            model_->setItem(r, c, item);
        }
    // The last column takes the room right of the others when that exceeds 1000 twips.
    const double listTwips = list_->viewport()->width() * VISUALFX::TwipsPerPixelX();
    double used = 0;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
        // A column without a given width gets 2000 twips. Example with widths 1500, 2000 and 1000:
        // in a list of 6000 twips, 3500 are used before the last column, so it gets the remaining
        // 2500. In a list of 4000 just 500 remain, and it keeps its 1000.
        double width = c < static_cast<int>(widthsTwips.size()) ? widthsTwips[static_cast<size_t>(c)] : 2000;
        if (c + 1 == static_cast<int>(columns.size()) && listTwips - used > 1000) width = listTwips - used;
        list_->setColumnWidth(c, Px(width));
        used += width;
    }
    ListViewFunc::StretchLastColumn(*list_);
}

void ListInfoPanel::ShowList() {
    backward_->hide();
    forward_->hide();
    list_->show();
    list_->raise();
}

void ListInfoPanel::ShowTrees(int32_t root) {
    list_->hide();
    // Both trees start from the same root, one for each direction, and stand side by side as
    // Arrange placed them.
    for (CallTreeSlot* tree : {backward_, forward_}) {
        tree->SetRoot(root);
        tree->show();
        tree->raise();
    }
}

bool ListInfoPanel::CopyEnabled() const {
    // A focused list settles the answer by itself; the trees are not asked.
    if (list_->hasFocus()) return list_->isEnabled() && model_->rowCount() > 0;
    // The focus may sit on a widget inside the slot, so ancestors count as well as the slot
    // itself.
    for (CallTreeSlot* tree : {backward_, forward_})
        if (tree->isAncestorOf(QApplication::focusWidget()) || tree->hasFocus())
            return tree->CopyToClipboardEnabled();
    return false;
}

void ListInfoPanel::Copy() {
    if (!CopyEnabled()) return;
    if (list_->hasFocus()) {
        ListViewFunc::CopyToClipboard(*list_);
        return;
    }
    for (CallTreeSlot* tree : {backward_, forward_})
        if (tree->isAncestorOf(QApplication::focusWidget()) || tree->hasFocus()) tree->CopyToClipboard();
}

// Places everything in the panel's coordinates. The tabs cover the whole panel and go to the
// bottom of the stack, so the list and trees stay visible above them.
void ListInfoPanel::Arrange(QWidget& panel) {
    tabs_->setGeometry(0, 0, panel.width(), panel.height());
    tabs_->lower();
    // ClientRect is relative to the tabs, so it is shifted by their position.
    const QRect client = tabs_->ClientRect().translated(tabs_->pos());
    list_->setGeometry(client);
    ListViewFunc::StretchLastColumn(*list_);
    // The halves are whole pixels: a client width of 401 gives two trees of 200 and leaves one
    // column free at the right.
    const int half = client.width() / 2;
    backward_->setGeometry(client.left(), client.top(), half, client.height());
    forward_->setGeometry(client.left() + half, client.top(), half, client.height());
}

// A current row need not be selected, so both are checked; -1 means no selected row.
int ListInfoPanel::SelectedRow() const {
    const QModelIndex current = list_->currentIndex();
    if (!current.isValid() || !list_->selectionModel()->isRowSelected(current.row(), QModelIndex()))
        return -1;
    return current.row();
}

QString ListInfoPanel::SelectedTag() const {
    const int row = SelectedRow();
    return row >= 0 ? model_->index(row, 0).data(Qt::UserRole).toString() : QString();
}

// The menu opens just under the selected row, 300 twips in from its left edge, which is 20 pixels
// at 15 twips a pixel. The row's rectangle is relative to the viewport, so the viewport's offset
// below the header is added. Without a selected row the point lies 300 twips in from the list's
// corner.
QPoint ListInfoPanel::KeyPopupPoint() const {
    const int row = SelectedRow();
    QPoint inList(Px(300), Py(300));
    if (row >= 0) {
        const QRect rect = list_->visualRect(model_->index(row, 0));
        inList = QPoint(rect.left() + Px(300), list_->viewport()->y() + rect.bottom() + 1);
    }
    return inList + list_->pos();
}

// ---- the one panel over a row source

template <class Page>
InfoListPanel<Page>::InfoListPanel(InfoRowSource source, QWidget* parent)
    : Page(parent), source_(std::move(source)) {
    // From here on source_ must be used, since the parameter has been moved from.
    this->setObjectName(QString::fromLatin1(source_.Name));
    Build(*this, source_.Captions, source_.TreeStyle);
    // The list's keys pass through eventFilter before the tree view acts on them.
    list_->installEventFilter(this);
    // Without sortable columns the rows keep the order they were added in.
    list_->header()->setSectionsClickable(source_.SortableColumns);
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    // A source without identifier tabs gets a menu with Copy alone; ShowPopup tests declaration_
    // before it touches the other two actions. The key names after the tab characters are display
    // text, and eventFilter handles the keys themselves.
    if (!source_.IdentTabs.empty()) {
        declaration_ = popup_->addAction(QStringLiteral("&Declaration"));
        declaration_->setObjectName(QStringLiteral("mPopupDeclaration"));
        references_ = popup_->addAction(QStringLiteral("&References\tCtrl+X"));
        references_->setObjectName(QStringLiteral("mPopupXref"));
        QObject::connect(declaration_, &QAction::triggered, this, [this] { Choose(); });
        QObject::connect(references_, &QAction::triggered, this, [this] { References(); });
    }
    copy_ = popup_->addAction(QStringLiteral("&Copy\tCtrl+C"));
    copy_->setObjectName(QStringLiteral("mPopupCopy"));
    QObject::connect(copy_, &QAction::triggered, this, [this] { CopyToClipboard(); });
    // The requested point is relative to the list's viewport, while ShowPopup expects one relative
    // to the panel.
    QObject::connect(list_, &QWidget::customContextMenuRequested, this,
                     [this](const QPoint& at) { ShowPopup(list_->viewport()->mapTo(this, at)); });
    if (!source_.IdentTabs.empty())
        QObject::connect(list_, &QTreeView::doubleClicked, this, [this] { Choose(); });
    if (source_.SortableColumns)
        QObject::connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
            // A click on the column already sorted ascending turns it to descending; any other
            // click sorts ascending. Clicking column 2 after another column gives ascending, then
            // descending, then ascending again.
            list_->sortByColumn(column, list_->header()->sortIndicatorSection() == column &&
                                                list_->header()->sortIndicatorOrder() == Qt::AscendingOrder
                                            ? Qt::DescendingOrder
                                            : Qt::AscendingOrder);
        });
    // The tab control counts from 1 and tab_ from 0: its tab 3 is tab_ 2.
    tabs_->Logic().TabSelectedEvent = [this](int32_t tab) {
        tab_ = tab - 1;
        ShowCurrentTab();
    };
    for (CallTreeSlot* tree : {backward_, forward_})
        tree->DblClick = [this](int32_t nr) { TreeNodeChosen(nr); };
    UpdateFonts();
    ShowCurrentTab();
}

template <class Page>
void InfoListPanel<Page>::ShowNr(int32_t nr) {
    // The same number again does not fetch the rows anew.
    if (nr == nr_) return;
    nr_ = nr;
    ShowCurrentTab();
}

template <class Page>
void InfoListPanel<Page>::SelectTab(int index) {
    if (index == tab_) return;
    // tab_ is left alone here; the TabSelectedEvent handler sets it and refills the panel.
    tabs_->Logic().SelectedTab(index + 1);
}

template <class Page>
void InfoListPanel<Page>::ShowCurrentTab() {
    ++builds_;
    if (tab_ == source_.TreeTab) {
        ShowTrees(nr_);
        return;
    }
    ShowList();
    InfoList list;
    // The list starts out empty, so if the fetch ends without a result and the guard returns,
    // ShowRows clears the old rows instead of leaving those of another number on show.
    Guarded(source_.ListGuard, [&] { list = source_.List(nr_, tab_); });
    ShowRows(list);
}

template <class Page>
void InfoListPanel<Page>::Choose() {
    // Serves the menu, the double click and Enter alike, so it checks the tab itself. The tag is
    // the identifier's number as text: "42" leads to IdentChosen(42), and no selection or an empty
    // tag does nothing.
    if (!source_.IsIdentTab(tab_)) return;
    const QString tag = SelectedTag();
    if (!tag.isEmpty()) IdentChosen(tag.toInt());
}

template <class Page>
void InfoListPanel<Page>::References() {
    if (!source_.IsIdentTab(tab_)) return;
    const QString tag = SelectedTag();
    if (!tag.isEmpty()) IdentReferences(tag.toInt());
}

template <class Page>
void InfoListPanel<Page>::KeyDownNotify(int keyCode, int shift) {
    // Both trees hear of the key, whichever tab is on show.
    backward_->KeyDownNotify(keyCode, shift);
    forward_->KeyDownNotify(keyCode, shift);
}

template <class Page>
void InfoListPanel<Page>::KeyUpNotify(int keyCode, int shift) {
    backward_->KeyUpNotify(keyCode, shift);
    forward_->KeyUpNotify(keyCode, shift);
}

template <class Page>
void InfoListPanel<Page>::InitImages(const PanelImages& images) {
    // The pictures are kept for ShowRows, which sets icons as it fills; rows already in the list
    // are not redrawn with them here.
    images_ = images;
    backward_->InitImageList(images);
    forward_->InitImageList(images);
}

template <class Page>
void InfoListPanel<Page>::UpdateFonts() {
    forward_->UpdateFonts();
    backward_->UpdateFonts();
    FontSettings::Show(kCodeInDialogFields, *list_, 0);
    FontSettings::Show(kCodeInDialogFields, *tabs_, 10);
    // The layout comes last, so the client area is read after the tabs have their font.
    Arrange(*this);
}

template <class Page>
void InfoListPanel<Page>::JumpInfo() {
    SelectTab(0);
    // A source without FocusShownListOnly has the focus requested even for a list that is hidden.
    if (list_->isEnabled() && (list_->isVisible() || !source_.FocusShownListOnly)) list_->setFocus();
}

// Returns false when no menu was opened: the list is empty or disabled and the source wants no
// menu there. The point is relative to the panel.
template <class Page>
bool InfoListPanel<Page>::ShowPopup(QPoint at, bool modal) {
    const bool rows = list_->isEnabled() && model_->rowCount() > 0;
    if (!rows && !source_.PopupOverEmptyList) return false;
    // Declaration and References need a selected row on an identifier tab, and are hidden
    // otherwise.
    const bool item = source_.IsIdentTab(tab_) && SelectedRow() >= 0;
    if (declaration_) {
        declaration_->setVisible(item);
        references_->setVisible(item);
        // Below analysis phase 2 the entry is still visible on an identifier but greyed.
        references_->setEnabled(AnalysisState().AnalysisPhase >= 2);
    }
    copy_->setEnabled(rows);
    popup_->setDefaultAction(item ? declaration_ : nullptr);
    lastPopup_ = at;
    // exec waits until the menu closes, while popup returns at once.
    if (modal)
        popup_->exec(this->mapToGlobal(at));
    else
        popup_->popup(this->mapToGlobal(at));
    return true;
}

template <class Page>
bool InfoListPanel<Page>::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Control must be the sole modifier, so Ctrl+Shift+C is not taken as Copy.
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        if (!source_.IdentTabs.empty()) {
            // Enter is consumed even when no row is selected, so the tree view never sees it on
            // such a panel.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                Choose();
                return true;
            }
            if (ctrl && key->key() == Qt::Key_X) {
                References();
                return true;
            }
        }
        if (ctrl && key->key() == Qt::Key_C) {
            CopyToClipboard();
            return true;
        }
        const int16_t code = MenuKeyCode(*key);
        if (code != 0 && Keyboard::IsContextMenuKey(code, (key->modifiers() & Qt::ShiftModifier) ? 1 : 0)) {
            ShowPopup(KeyPopupPoint());
            return true;
        }
    }
    return Page::eventFilter(watched, event);
}

template <class Page>
void InfoListPanel<Page>::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    Arrange(*this);
}

// The template's bodies stand in this file, so each page type needs its instantiation here; a
// further one would otherwise fail to link.
template class InfoListPanel<FileInfoPanel>;
template class InfoListPanel<ProcInfoPanel>;

// ---- the two row sources

ctlFileInfo::ctlFileInfo(QWidget* parent) : InfoListPanel(FileInfoRows::Source(&GeneralDate), parent) {}

void ctlFileInfo::TreeNodeChosen(int32_t nr) {
    if (OnShowFile) OnShowFile(nr);
}

ctlProcInfo::ctlProcInfo(QWidget* parent) : InfoListPanel(ProcInfoRows::Source(), parent) {}

bool ctlProcInfo::InDeclarations() const {
    // The number is checked before it is used as an index; an invalid one counts as not being
    // declarations.
    return Procs().IsValid(Nr()) && Procs()[Nr()].IsDeclarations;
}

void ctlProcInfo::TreeNodeChosen(int32_t nr) {
    if (OnShowProc) OnShowProc(nr);
}

void ctlProcInfo::IdentChosen(int32_t identNr) {
    // The kind of procedure alone picks the handler: without OnShowIdent, an identifier in
    // declarations is dropped and not passed to OnShowLocalIdent.
    if (InDeclarations()) {
        if (OnShowIdent) OnShowIdent(identNr);
    } else if (OnShowLocalIdent) {
        OnShowLocalIdent(identNr);
    }
}

void ctlProcInfo::IdentReferences(int32_t identNr) {
    const bool declarations = InDeclarations();
    // The second argument is 1 for an identifier in declarations and 2 for one in any other
    // procedure.
    Guarded("ctlProcInfo.References", [&] { XRefModule::ShowReferences(identNr, declarations ? 1 : 2); });
}

}  // namespace codrovan
