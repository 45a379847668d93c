/*
 * Shows the references of one program element as a table with a toolbar and popup menu, leaving
 * sorting, cell texts and reports to logic_. ShowRows copies logic_'s rows into the item model in
 * the same order, so a view row number can be handed straight back to logic_. OpenReferences
 * builds the listing, creates the window and calls Display, which places it before showing it. The
 * window then lives on its own and deletes itself when closed. Its placement and column widths are
 * stored when it opens, loses activation or closes.
 */
#include "windows/tools/ui/Refs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

#include "platform/InternalFault.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/CommandGuard.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/ToolbarSupport.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

constexpr FontSettings::FontRole kCodeInDialogFields = 1;
const QString kSection = QStringLiteral("WindowPlacement");
const QString kListKey = QStringLiteral("Refs.ListView");

// Sizes here are in twips, 1440 to the inch: at 96 dpi a pixel is 15 twips, so a 330 twip button
// becomes 22 pixels.
int Px(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}
int Py(double twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

// The parent owns the new button and deletes it; the caller only keeps a pointer to it.
HoverButton* NewButton(QWidget* parent, const char* name, const QString& tip, QStyle::StandardPixmap icon) {
    auto* button = new HoverButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetPicture(
        parent->style()->standardIcon(icon).pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32));
    button->SetToolTipText(tip);
    button->resize(Px(330), Py(330));
    return button;
}

}  // namespace

Refs::Refs(XRefModule::ReferenceListing listing, XRefModule::XRefBrowser* browser, QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      logic_(std::move(listing)),
      browser_(browser) {
    setObjectName(QStringLiteral("Refs"));
    // close() destroys the object, so a pointer to the window must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    // The title must come from logic_, because listing was already moved from in the initialiser
    // list.
    setWindowTitle(QString::fromStdU16String(logic_.Listing().Caption));
    // Qt holds back the resize event of a hidden widget until it is shown, so Arrange first runs
    // when the buttons and the list exist.
    resize(Px(6000), Py(4200));
    hbBrowse_ = NewButton(this, "hbBrowse", QStringLiteral("View reference"), QStyle::SP_ArrowRight);
    hbReport_ =
        NewButton(this, "hbReport", QStringLiteral("Report (Ctrl+R)"), QStyle::SP_FileDialogDetailedView);
    hbSourceReport_ = NewButton(this, "hbSourceReport", QStringLiteral("Source report"), QStyle::SP_FileIcon);
    hbCopy_ = NewButton(this, "hbCopy", QStringLiteral("Copy (Ctrl+C)"), QStyle::SP_DialogSaveButton);
    // This position is also the margin that Arrange reads back for the list below the buttons.
    hbBrowse_->move(Px(60), Py(60));

    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("ListView"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees key presses before the view does, which lets Enter and the menu keys be
    // taken from it.
    list_->installEventFilter(this);
    model_ = new QStandardItemModel(0, RefsLogic::kColumns, list_);
    QStringList headers;
    for (const auto& h : RefsLogic::ColumnHeaders()) headers << QString::fromStdU16String(h);
    model_->setHorizontalHeaderLabels(headers);
    list_->setModel(model_);
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(false);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    popupView_ = popup_->addAction(QStringLiteral("&View reference"), this, [this] { ViewReference(); });
    popup_->addSeparator();
    // The text after the tab is only drawn as a shortcut; the key itself is handled in
    // keyPressEvent.
    popup_->addAction(QStringLiteral("&Tabular report\tCtrl+R"), this, [this] { TabularReport(); });
    popup_->addAction(QStringLiteral("&Source report"), this, [this] { SourceReport(); });
    popup_->addAction(QStringLiteral("&Copy\tCtrl+C"), this, [this] { CopyList(); });

    connect(hbBrowse_, &HoverButton::Click, this, [this] { ViewReference(); });
    connect(hbReport_, &HoverButton::Click, this, [this] { TabularReport(); });
    connect(hbSourceReport_, &HoverButton::Click, this, [this] { SourceReport(); });
    connect(hbCopy_, &HoverButton::Click, this, [this] { CopyList(); });
    connect(list_, &QTreeView::doubleClicked, this, [this] { ViewReference(); });
    connect(list_, &QWidget::customContextMenuRequested, this, [this] { ShowPopup(true); });
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        logic_.ColumnClick(column);
        ShowRows();
    });
    ShowRows();
    UpdateButtons();
}

Refs::~Refs() = default;

// UpdateButtons walks indices 0 to 3 without a null check, so its loop, this array and the bound
// must change together.
HoverButton* Refs::Button(int index) const {
    HoverButton* const buttons[] = {hbBrowse_, hbReport_, hbSourceReport_, hbCopy_};
    return index >= 0 && index < 4 ? buttons[index] : nullptr;
}

void Refs::Display() {
    UpdateFonts();
    CoordSave::RestoreWindowPlacement(*this, false, -1);
    const QRect screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    const double tx = VISUALFX::TwipsPerPixelX(), ty = VISUALFX::TwipsPerPixelY();
    // The stored placement is the client rectangle; the cascade moves that one.
    const QRect placed = geometry();
    // The cascade works in twips, so pixels are scaled up first and scaled back by Px and Py
    // below: at 15 twips per pixel, x = 100 goes in as 1500.
    double left = placed.x() * tx, top = placed.y() * ty;
    RefsLogic::CascadePosition(left, top, frameGeometry().width() * tx, frameGeometry().height() * ty,
                               screen.width() * tx, screen.height() * ty);
    // Only the position changes; the restored client size is kept.
    setGeometry(QRect(Px(left), Py(top), placed.width(), placed.height()));
    ListViewFunc::LoadColumnWidths(*list_, kSection, kListKey);
    // The cascaded position is stored at once, not just when the window is closed.
    SavePlacement();
    show();
    raise();
}

void Refs::UpdateFonts() {
    FontSettings::Show(kCodeInDialogFields, *list_, 0);
}

void Refs::SavePlacement() {
    ListViewFunc::SaveColumnWidths(*list_, kSection, kListKey);
    CoordSave::SaveWindowPlacement(*this);
}

void Refs::ShowRows() {
    const int selected = SelectedRow();
    const int32_t selectedNr = logic_.ReferenceOf(selected);
    // Removing the rows keeps the header labels, which clear() would drop along with them.
    model_->removeRows(0, model_->rowCount());
    model_->setRowCount(static_cast<int>(logic_.Rows().size()));
    int row = 0, newSelected = -1;
    for (const auto& r : logic_.Rows()) {
        for (int c = 0; c < RefsLogic::kColumns; ++c) {
            // setItem passes ownership to the model, which deletes the items when their rows are
            // removed.
            auto* item = new QStandardItem(QString::fromStdU16String(RefsLogic::Cell(r, c)));
            if (c == 0) item->setData(r.XRefNr, Qt::UserRole);
            model_->setItem(row, c, item);
        }
        if (selectedNr > 0 && r.XRefNr == selectedNr) newSelected = row;
        ++row;
    }
    if (newSelected >= 0) list_->setCurrentIndex(model_->index(newSelected, 0));
    ListViewFunc::StretchLastColumn(*list_);
}

// The current index can stay valid while its row is not selected, so both are checked; -1 stands
// for no selection.
int Refs::SelectedRow() const {
    const QModelIndex current = list_->currentIndex();
    return current.isValid() && list_->selectionModel()->isRowSelected(current.row(), QModelIndex())
               ? current.row()
               : -1;
}

void Refs::UpdateButtons() {
    const bool has = logic_.HasItems();
    for (int i = 0; i < 4; ++i) Button(i)->SetEnabled(has);
}

// Without a browser the call does nothing. A missing selection is passed on as row -1.
void Refs::ViewReference() {
    if (browser_ != nullptr) logic_.ViewReference(SelectedRow(), *browser_);
}

void Refs::TabularReport() {
    RunCommand([this] { logic_.TabularReport(); }, "Refs.TabularReport");
}

void Refs::SourceReport() {
    RunCommand([this] { logic_.SourceReport(); }, "Refs.SourceReport");
}

void Refs::CopyList() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListViewFunc::CopyToClipboard(*list_);
    QApplication::restoreOverrideCursor();
}

// popup() returns at once, so true means that the menu was opened, not that an entry was chosen.
bool Refs::ShowPopup(bool atMouse) {
    if (!logic_.PopupOpens()) return false;
    const int row = SelectedRow();
    const bool view = RefsLogic::PopupViewEnabled(row);
    popupView_->setEnabled(view);
    popup_->setDefaultAction(view ? popupView_ : nullptr);
    QPoint at;
    // With the view entry disabled there is no row to hang the menu under, so a keyboard request
    // also opens at the mouse.
    if (atMouse || !view) {
        at = list_->mapFromGlobal(QCursor::pos());
    } else {
        const QRect rect = list_->visualRect(model_->index(row, 0));
        // A row's rectangle is relative to the viewport, which lies below the header, so the
        // viewport's offset is added. In a 600 wide list with the viewport at y 24, a row at 40
        // with height 20 gives (200, 84).
        at = QPoint(list_->width() / 3, list_->viewport()->y() + rect.top() + rect.height());
    }
    lastPopupPoint_ = at;
    popup_->popup(list_->mapToGlobal(at));
    return true;
}

bool Refs::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ViewReference();
            // Returning true keeps the key from the view.
            return true;
        }
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            ShowPopup(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Refs::keyPressEvent(QKeyEvent* event) {
    // The modifiers must be exactly Ctrl, so Ctrl+Shift+R falls through to the base class. A
    // shortcut whose button is disabled is still swallowed.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert)) {
        if (hbCopy_->Enabled()) CopyList();
        return;
    }
    if (ctrl && event->key() == Qt::Key_R) {
        if (hbReport_->Enabled()) TabularReport();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Refs::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Arrange();
}

void Refs::Arrange() {
    VISUALFX::LimitFormSize(*this, 4000, 0, 3000, 0);
    ToolbarSupport::ArrangeButtons(nullptr, {hbBrowse_, hbReport_, hbSourceReport_, hbCopy_});
    // Before the first layout the list is still at x 0, so the first button's margin is used;
    // later calls keep the list's own x.
    const int left = list_->x() > 0 ? list_->x() : hbBrowse_->x();
    // The button margin is applied above and below the toolbar. With a button at y 4 and 22 high,
    // the list starts at 30; in a window 280 high it gets 280 - 30 - 4 = 246.
    const int top = 2 * hbBrowse_->y() + hbBrowse_->height();
    list_->setGeometry(left, top, std::max(0, width() - 2 * left),
                       std::max(0, height() - top - hbBrowse_->y()));
    ListViewFunc::StretchLastColumn(*list_);
}

// Activation refreshes the button states, and deactivation stores the placement, so a window left
// open has its latest position saved.
void Refs::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            UpdateButtons();
        else
            SavePlacement();
    }
}

void Refs::closeEvent(QCloseEvent* event) {
    SavePlacement();
    QWidget::closeEvent(event);
}

// The browser is checked before the listing is built, so the fault is raised even for a target
// that would open no window. No pointer is kept: the owner is the Qt parent, and closing deletes
// the window earlier.
void ReferencesWindows::OpenReferences(int32_t targetNr, int32_t targetKind) {
    XRefModule::XRefBrowser* browser = browser_();
    if (browser == nullptr)
        throw InternalFault("XRefModule.ShowReferences", "no references window installed");
    XRefModule::ReferenceListing listing = XRefModule::ListReferences(targetNr, targetKind);
    if (!listing.Opens) return;
    auto* window = new Refs(std::move(listing), browser, owner_());
    window->Display();
}

}  // namespace codrovan
