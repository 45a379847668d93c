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
    void SetRoot(int32_t root) override {
        tree_->Root(root);
        tree_->Build();
    }
    void KeyDownNotify(int keyCode, int shift) override { tree_->KeyDownNotify(keyCode, shift); }
    void KeyUpNotify(int keyCode, int shift) override { tree_->KeyUpNotify(keyCode, shift); }
    bool CopyToClipboardEnabled() const override { return tree_->CopyToClipboardEnabled(); }
    void CopyToClipboard() override { tree_->CopyToClipboard(); }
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

std::u16string GeneralDate(std::chrono::sys_seconds moment) {
    const QDateTime when = QDateTime::fromSecsSinceEpoch(moment.time_since_epoch().count()).toLocalTime();
    return QLocale().toString(when, QLocale::ShortFormat).toStdU16String();
}

// The code of a key for the context-menu test: 93 the menu key, 121 F10.
int16_t MenuKeyCode(const QKeyEvent& key) {
    return key.key() == Qt::Key_Menu ? 93 : key.key() == Qt::Key_F10 ? 121 : 0;
}

template <class F>
void Guarded(const char* where, F&& f) {
    RunCommand(std::forward<F>(f), where);
}

}  // namespace

std::function<CallTreeSlot*(int style, int direction)>& CallTreeMaker() {
    static std::function<CallTreeSlot*(int, int)> maker;
    return maker;
}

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
    tabs_->Logic().SelectedTab(1);
    list_ = new QTreeView(&panel);
    list_->setObjectName(QStringLiteral("ListView"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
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
    backward_ = make(1);
    forward_ = make(0);
}

void ListInfoPanel::ShowRows(const std::vector<std::u16string>& columns, const std::vector<InfoRow>& rows,
                             const std::vector<int>& widthsTwips, bool sorted, int sortColumn) {
    std::vector<const InfoRow*> order;
    order.reserve(rows.size());
    for (const InfoRow& row : rows) order.push_back(&row);
    if (sorted)
        std::stable_sort(order.begin(), order.end(), [sortColumn](const InfoRow* a, const InfoRow* b) {
            static const std::u16string empty;
            const auto& x = sortColumn < static_cast<int>(a->Cells.size()) ? a->Cells[sortColumn] : empty;
            const auto& y = sortColumn < static_cast<int>(b->Cells.size()) ? b->Cells[sortColumn] : empty;
            return CaseFold::CompareNoCase(x, y) < 0;
        });
    model_->clear();
    QStringList headers;
    for (const auto& c : columns) headers << QString::fromStdU16String(c);
    model_->setColumnCount(static_cast<int>(columns.size()));
    model_->setHorizontalHeaderLabels(headers);
    model_->setRowCount(static_cast<int>(order.size()));
    for (int r = 0; r < static_cast<int>(order.size()); ++r)
        for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
            const InfoRow& row = *order[static_cast<size_t>(r)];
            auto* item = new QStandardItem(c < static_cast<int>(row.Cells.size())
                                               ? QString::fromStdU16String(row.Cells[static_cast<size_t>(c)])
                                               : QString());
            if (c == 0) {
                item->setData(QString::fromStdU16String(row.Tag), Qt::UserRole);
                if (row.Icon > 0 && row.Icon <= static_cast<int32_t>(images_.size()))
                    item->setIcon(QIcon(images_[static_cast<size_t>(row.Icon - 1)]));
            }
            model_->setItem(r, c, item);
        }
    // The last column takes the room right of the others when that exceeds 1000 twips.
    const double listTwips = list_->viewport()->width() * VISUALFX::TwipsPerPixelX();
    double used = 0;
    for (int c = 0; c < static_cast<int>(columns.size()); ++c) {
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
    for (CallTreeSlot* tree : {backward_, forward_}) {
        tree->SetRoot(root);
        tree->show();
        tree->raise();
    }
}

bool ListInfoPanel::CopyEnabled() const {
    if (list_->hasFocus()) return list_->isEnabled() && model_->rowCount() > 0;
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

void ListInfoPanel::Arrange(QWidget& panel) {
    tabs_->setGeometry(0, 0, panel.width(), panel.height());
    tabs_->lower();
    const QRect client = tabs_->ClientRect().translated(tabs_->pos());
    list_->setGeometry(client);
    ListViewFunc::StretchLastColumn(*list_);
    const int half = client.width() / 2;
    backward_->setGeometry(client.left(), client.top(), half, client.height());
    forward_->setGeometry(client.left() + half, client.top(), half, client.height());
}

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

QPoint ListInfoPanel::KeyPopupPoint() const {
    const int row = SelectedRow();
    QPoint inList(Px(300), Py(300));
    if (row >= 0) {
        const QRect rect = list_->visualRect(model_->index(row, 0));
        inList = QPoint(rect.left() + Px(300), list_->viewport()->y() + rect.bottom() + 1);
    }
    return inList + list_->pos();
}

// ---- the file panel

ctlFileInfo::ctlFileInfo(QWidget* parent) : FileInfoPanel(parent) {
    setObjectName(QStringLiteral("ctlFileInfo"));
    Build(*this, {u"File info", u"Use trees"}, 0);
    // The rows keep the order they were added in: the headers sort nothing.
    list_->header()->setSectionsClickable(false);
    list_->installEventFilter(this);
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    QAction* copy = popup_->addAction(QStringLiteral("&Copy\tCtrl+C"));
    copy->setObjectName(QStringLiteral("mPopupCopy"));
    connect(copy, &QAction::triggered, this, [this] { CopyToClipboard(); });
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowPopup(list_->viewport()->mapTo(this, at)); });
    tabs_->Logic().TabSelectedEvent = [this](int32_t tab) {
        tab_ = tab - 1;
        ShowCurrentTab();
    };
    for (CallTreeSlot* tree : {backward_, forward_})
        tree->DblClick = [this](int32_t nr) {
            if (OnShowFile) OnShowFile(nr);
        };
    UpdateFonts();
    ShowCurrentTab();
}

void ctlFileInfo::FileNr(int16_t fileNr) {
    if (fileNr == fileNr_) return;
    fileNr_ = fileNr;
    ShowCurrentTab();
}

void ctlFileInfo::SelectTab(int index) {
    if (index == tab_) return;
    tabs_->Logic().SelectedTab(index + 1);
}

void ctlFileInfo::ShowCurrentTab() {
    ++builds_;
    if (tab_ == 1) {
        ShowTrees(fileNr_);
        return;
    }
    ShowList();
    std::vector<InfoRow> rows;
    Guarded("ctlFileInfo.ShowFileInfo", [&] { rows = FileInfoRows::Rows(fileNr_, &GeneralDate); });
    ShowRows({u"Property", u"Value"}, rows, {2340, 3800}, false, 0);
}

void ctlFileInfo::KeyDownNotify(int keyCode, int shift) {
    backward_->KeyDownNotify(keyCode, shift);
    forward_->KeyDownNotify(keyCode, shift);
}

void ctlFileInfo::KeyUpNotify(int keyCode, int shift) {
    backward_->KeyUpNotify(keyCode, shift);
    forward_->KeyUpNotify(keyCode, shift);
}

void ctlFileInfo::InitImages(const PanelImages& images) {
    backward_->InitImageList(images);
    forward_->InitImageList(images);
}

void ctlFileInfo::UpdateFonts() {
    forward_->UpdateFonts();
    backward_->UpdateFonts();
    FontSettings::Show(kCodeInDialogFields, *list_, 0);
    FontSettings::Show(kCodeInDialogFields, *tabs_, 10);
    Arrange(*this);
}

void ctlFileInfo::JumpInfo() {
    SelectTab(0);
    if (list_->isEnabled()) list_->setFocus();
}

void ctlFileInfo::JumpUseTrees() {
    SelectTab(1);
}

bool ctlFileInfo::ShowPopup(QPoint at, bool modal) {
    if (!(list_->isEnabled() && model_->rowCount() > 0)) return false;
    lastPopup_ = at;
    if (modal)
        popup_->exec(mapToGlobal(at));
    else
        popup_->popup(mapToGlobal(at));
    return true;
}

bool ctlFileInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const int16_t code = MenuKeyCode(*key);
        if (code != 0 && Keyboard::IsContextMenuKey(code, (key->modifiers() & Qt::ShiftModifier) ? 1 : 0)) {
            ShowPopup(KeyPopupPoint());
            return true;
        }
        if (key->modifiers() == Qt::ControlModifier && key->key() == Qt::Key_C) {
            CopyToClipboard();
            return true;
        }
    }
    return FileInfoPanel::eventFilter(watched, event);
}

void ctlFileInfo::resizeEvent(QResizeEvent* event) {
    FileInfoPanel::resizeEvent(event);
    Arrange(*this);
}

// ---- the procedure panel

ctlProcInfo::ctlProcInfo(QWidget* parent) : ProcInfoPanel(parent) {
    setObjectName(QStringLiteral("ctlProcInfo"));
    Build(*this, {u"Proc info", u"Local vars", u"Local consts", u"Call trees"}, 1);
    list_->installEventFilter(this);
    list_->header()->setSectionsClickable(true);
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    declaration_ = popup_->addAction(QStringLiteral("&Declaration"));
    declaration_->setObjectName(QStringLiteral("mPopupDeclaration"));
    references_ = popup_->addAction(QStringLiteral("&References\tCtrl+X"));
    references_->setObjectName(QStringLiteral("mPopupXref"));
    copy_ = popup_->addAction(QStringLiteral("&Copy\tCtrl+C"));
    copy_->setObjectName(QStringLiteral("mPopupCopy"));
    connect(declaration_, &QAction::triggered, this, [this] { Choose(); });
    connect(references_, &QAction::triggered, this, [this] { References(); });
    connect(copy_, &QAction::triggered, this, [this] { CopyToClipboard(); });
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowPopup(list_->viewport()->mapTo(this, at)); });
    connect(list_, &QTreeView::doubleClicked, this, [this] { Choose(); });
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        list_->sortByColumn(column, list_->header()->sortIndicatorSection() == column &&
                                            list_->header()->sortIndicatorOrder() == Qt::AscendingOrder
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder);
    });
    tabs_->Logic().TabSelectedEvent = [this](int32_t tab) {
        tab_ = tab - 1;
        ShowCurrentTab();
    };
    for (CallTreeSlot* tree : {backward_, forward_})
        tree->DblClick = [this](int32_t nr) {
            if (OnShowProc) OnShowProc(nr);
        };
    UpdateFonts();
    ShowCurrentTab();
}

void ctlProcInfo::ProcNr(int32_t procNr) {
    if (procNr == procNr_) return;
    procNr_ = procNr;
    ShowCurrentTab();
}

void ctlProcInfo::SelectTab(int index) {
    if (index == tab_) return;
    tabs_->Logic().SelectedTab(index + 1);
}

void ctlProcInfo::ShowCurrentTab() {
    ++builds_;
    if (tab_ == 3) {
        ShowTrees(procNr_);
        return;
    }
    ShowList();
    Guarded("ctlProcInfo.ShowCurrentTab", [&] {
        if (tab_ == 0) {
            ShowRows({u"Property", u"Value"}, ProcInfoRows::Rows(procNr_), {2440, 2000}, false, 0);
            return;
        }
        const bool consts = tab_ == 2;
        const auto columns = ProcInfoRows::IdentColumns(procNr_, consts);
        std::vector<int> widths{2440, 1200};
        if (columns.size() == 4) widths.push_back(1200);
        widths.push_back(2000);
        const bool declarations = Procs().IsValid(procNr_) && Procs()[procNr_].IsDeclarations;
        ShowRows(columns, ProcInfoRows::IdentRows(procNr_, consts), widths, declarations, 1);
    });
}

void ctlProcInfo::Choose() {
    if (tab_ != 1 && tab_ != 2) return;
    const QString tag = SelectedTag();
    if (tag.isEmpty()) return;
    const int32_t nr = tag.toInt();
    if (Procs().IsValid(procNr_) && Procs()[procNr_].IsDeclarations) {
        if (OnShowIdent) OnShowIdent(nr);
    } else if (OnShowLocalIdent) {
        OnShowLocalIdent(nr);
    }
}

void ctlProcInfo::References() {
    if (tab_ != 1 && tab_ != 2) return;
    const QString tag = SelectedTag();
    if (tag.isEmpty()) return;
    const bool declarations = Procs().IsValid(procNr_) && Procs()[procNr_].IsDeclarations;
    Guarded("ctlProcInfo.References", [&] { XRefModule::ShowReferences(tag.toInt(), declarations ? 1 : 2); });
}

void ctlProcInfo::KeyDownNotify(int keyCode, int shift) {
    backward_->KeyDownNotify(keyCode, shift);
    forward_->KeyDownNotify(keyCode, shift);
}

void ctlProcInfo::KeyUpNotify(int keyCode, int shift) {
    backward_->KeyUpNotify(keyCode, shift);
    forward_->KeyUpNotify(keyCode, shift);
}

void ctlProcInfo::InitImages(const PanelImages& images) {
    images_ = images;
    backward_->InitImageList(images);
    forward_->InitImageList(images);
}

void ctlProcInfo::UpdateFonts() {
    forward_->UpdateFonts();
    backward_->UpdateFonts();
    FontSettings::Show(kCodeInDialogFields, *list_, 0);
    FontSettings::Show(kCodeInDialogFields, *tabs_, 10);
    Arrange(*this);
}

void ctlProcInfo::JumpInfo() {
    SelectTab(0);
    if (list_->isEnabled() && list_->isVisible()) list_->setFocus();
}

void ctlProcInfo::JumpCallTrees() {
    SelectTab(3);
}

bool ctlProcInfo::ShowPopup(QPoint at, bool modal) {
    const bool item = (tab_ == 1 || tab_ == 2) && SelectedRow() >= 0;
    declaration_->setVisible(item);
    references_->setVisible(item);
    references_->setEnabled(AnalysisState().AnalysisPhase >= 2);
    copy_->setEnabled(list_->isEnabled() && model_->rowCount() > 0);
    popup_->setDefaultAction(item ? declaration_ : nullptr);
    lastPopup_ = at;
    if (modal)
        popup_->exec(mapToGlobal(at));
    else
        popup_->popup(mapToGlobal(at));
    return true;
}

bool ctlProcInfo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool ctrl = key->modifiers() == Qt::ControlModifier;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Choose();
            return true;
        }
        if (ctrl && key->key() == Qt::Key_X) {
            References();
            return true;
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
    return ProcInfoPanel::eventFilter(watched, event);
}

void ctlProcInfo::resizeEvent(QResizeEvent* event) {
    ProcInfoPanel::resizeEvent(event);
    Arrange(*this);
}

}  // namespace codrovan
