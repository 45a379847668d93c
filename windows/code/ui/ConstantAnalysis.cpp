/*
 * Fills a sortable list with the entries the controller picks for the chosen style and turns
 * buttons, menu, mouse and keys into controller calls. Each row carries its entry index in the
 * first column, and the commands find their entry through it, so sorting the rows does no harm.
 * The controller has to build its entries before a style is shown, and every refill ends with the
 * buttons being set anew. Keys arrive by two ways, the list's event filter and the window's own
 * key handler, and both end in HandleKey.
 */
#include "windows/code/ui/ConstantAnalysis.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>

#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/tools/ui/IconList.h"

namespace codrovan {
namespace {

// Data role of the first column's item that holds the controller's entry index. It moves with the
// item when the model is sorted, which a row number would not.
constexpr int kEntryRole = Qt::UserRole + 1;

using QtText::Q;

// The buttons' pictures: small icons of the program's image list.
QImage ButtonPicture(int slot) {
    const QList<QPixmap>& pixmaps = Images::ProgramPixmaps();
    // A slot outside the image list gives an empty picture instead of an access past the end.
    return slot >= 0 && slot < pixmaps.size() ? pixmaps[slot].toImage() : QImage();
}

HoverButton* NewButton(QWidget* parent, const char* name, const QString& tip, int slot) {
    auto* button = new HoverButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->SetPicture(ButtonPicture(slot));
    button->SetToolTipText(tip);
    button->Size();
    return button;
}

}  // namespace

ConstantAnalysis::ConstantAnalysis(QWidget* owner) : QWidget(owner, Qt::Tool) {
    setObjectName(QStringLiteral("ConstantAnalysis"));
    setWindowTitle(Q(std::u16string(ConstantAnalysisController::kCaption)));
    // Closing only hides the window; the object, its list and the chosen style stay for the next
    // time it is shown.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The controller knows no Qt signals, so its callbacks are passed on as signals of the widget.
    // It is a member, so the captured pointer outlives it.
    controller_.IdentSelected = [this](int32_t nr) { emit IdentSelected(nr); };
    controller_.LocalIdentSelected = [this](int32_t nr) { emit LocalIdentSelected(nr); };
    controller_.EnumSelected = [this](int32_t s, int32_t e) { emit EnumSelected(s, e); };

    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("Style"));
    for (const std::u16string& name : ConstantAnalysisController::StyleNames()) style_->addItem(Q(name));
    hbBrowse_ = NewButton(this, "hbBrowse", QStringLiteral("View declaration (Enter)"), 30);
    hbXref_ = NewButton(this, "hbXref", QStringLiteral("References (Ctrl+X)"), 31);
    hbReport_ = NewButton(this, "hbReport", QStringLiteral("Tabular report (Ctrl+R)"), 32);
    hbReport2_ = NewButton(this, "hbReport2", QStringLiteral("List report"), 33);
    hbCopy_ = NewButton(this, "hbCopy", QStringLiteral("Copy (Ctrl+C)"), 34);

    list_ = new QTreeView(this);
    list_->setObjectName(QStringLiteral("List"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this policy the right button reaches the viewport as plain mouse events, and
    // eventFilter opens the menu itself.
    list_->setContextMenuPolicy(Qt::PreventContextMenu);
    model_ = new QStandardItemModel(0, 3, this);
    QStringList headers;
    for (const std::u16string& name : ConstantAnalysisController::ColumnNames()) headers << Q(name);
    model_->setHorizontalHeaderLabels(headers);
    list_->setModel(model_);
    list_->header()->setSectionsClickable(true);
    // Two filters are needed: key events go to the view, mouse events to its viewport.
    list_->installEventFilter(this);
    list_->viewport()->installEventFilter(this);

    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("mPopup"));
    QAction* declaration =
        popup_->addAction(QStringLiteral("&Declaration"), this, [this] { ViewDeclaration(); });
    mPopupReferences_ =
        popup_->addAction(QStringLiteral("&References"), this, [this] { ShowItemReferences(); });
    mPopupReferences_->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    popup_->addSeparator();
    popup_->addAction(QStringLiteral("&Tabular report"), this, [this] { TabularReport(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    popup_->addAction(QStringLiteral("&List report"), this, [this] { ListReport(); });
    popup_->addAction(QStringLiteral("&Copy"), this, [this] { CopyList(); })
        ->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    popup_->setDefaultAction(declaration);
    // With the widget context a shortcut fires only while the menu itself has the focus. The
    // entries thus show their keys, while HandleKey does the work in the window.
    for (QAction* action : popup_->actions()) action->setShortcutContext(Qt::WidgetShortcut);

    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(2);
    toolbar->addWidget(style_, 1);
    for (HoverButton* button : {hbBrowse_, hbXref_, hbReport_, hbReport2_, hbCopy_})
        toolbar->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(3);
    layout->addLayout(toolbar);
    layout->addWidget(list_, 1);
    VISUALFX::SetDialogFont(*this);
    setMinimumSize(VISUALFX::TwipsToPixelsX(5500), VISUALFX::TwipsToPixelsY(3000));
    resize(VISUALFX::TwipsToPixelsX(7380), VISUALFX::TwipsToPixelsY(3705));

    // Connected only now because adding the first style moves the current index from -1 to 0 and
    // emits this signal, at a time when the model did not exist yet.
    connect(style_, &QComboBox::currentIndexChanged, this, [this] { ShowStyle(); });
    connect(hbBrowse_, &HoverButton::Click, this, [this] { ViewDeclaration(); });
    connect(hbXref_, &HoverButton::Click, this, [this] { ShowItemReferences(); });
    connect(hbReport_, &HoverButton::Click, this, [this] { TabularReport(); });
    connect(hbReport2_, &HoverButton::Click, this, [this] { ListReport(); });
    connect(hbCopy_, &HoverButton::Click, this, [this] { CopyList(); });
    connect(list_, &QTreeView::doubleClicked, this, [this] { ViewDeclaration(); });
    // setModel gives the view a new selection model, so this connection must come after it.
    connect(list_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { EnableButtons(); });
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The same column again reverses the order.
        sortDescending_ = column == sortColumn_ ? !sortDescending_ : false;
        sortColumn_ = column;
        // The cells hold strings, so values sort as text: "10" comes before "9".
        model_->sort(column, sortDescending_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    });

    // Position and size come back, the window state is left alone.
    CoordSave::RestoreWindowPlacement(*this, true, -1);
    controller_.BuildEntries();
    style_->setCurrentIndex(0);
    // Called directly because the index is already 0 after the styles were added, and setting the
    // same index emits no signal.
    ShowStyle();
    UpdateFonts();
}

void ConstantAnalysis::Phase2Complete() {
    controller_.BuildEntries();
    // The rows hold indexes into the entries just rebuilt, so they have to be filled again. The
    // style stays, but the user's sort order and selection are lost.
    ShowStyle();
}

void ConstantAnalysis::UpdateFonts() {
    FontSettings::Show(1, *list_, 0);
}

void ConstantAnalysis::ShowStyle() {
    VISUALFX::ShowHourglass();
    // Removes the rows only; clearing the model would take the column headers with it.
    model_->removeRows(0, model_->rowCount());
    // The new rows stand in the controller's order, so the next click on any header sorts
    // ascending.
    sortColumn_ = -1;
    // A combo box without a current item reports -1, which is taken as style 0.
    controller_.SetStyle(std::max(style_->currentIndex(), 0));
    const QList<QIcon>& icons = Images::ProgramIcons();
    for (const int32_t i : controller_.ShownEntries()) {
        const ConstantEntry& entry = controller_.Entry(i);
        auto* name = new QStandardItem(Q(entry.Name));
        name->setData(i, kEntryRole);
        // An image index outside the list leaves the row without an icon.
        if (entry.ImageIndex >= 0 && entry.ImageIndex < icons.size()) name->setIcon(icons[entry.ImageIndex]);
        model_->appendRow(
            {name, new QStandardItem(Q(entry.DisplayValue)), new QStandardItem(Q(entry.Declaration))});
    }
    VISUALFX::RestoreMousePointer();
    EnableButtons();
}

// Reads the rows from top to bottom as they are sorted now, so the tabular report follows the
// order on screen.
std::vector<int32_t> ConstantAnalysis::RowEntries() const {
    std::vector<int32_t> rows;
    for (int r = 0; r < model_->rowCount(); ++r) rows.push_back(model_->item(r, 0)->data(kEntryRole).toInt());
    return rows;
}

int32_t ConstantAnalysis::SelectedEntry() const {
    const QModelIndexList selected = list_->selectionModel()->selectedRows();
    // 0 stands for no selection here and in the callers, so no listed entry may have the index 0.
    if (selected.isEmpty()) return 0;
    return model_->item(selected.front().row(), 0)->data(kEntryRole).toInt();
}

void ConstantAnalysis::EnableButtons() {
    const bool selected = SelectedEntry() != 0;
    hbBrowse_->SetEnabled(selected);
    // References need more than a selected row; the controller has the last word on whether the
    // button is enabled.
    hbXref_->SetEnabled(ConstantAnalysisController::ReferencesEnabled(selected));
}

void ConstantAnalysis::ViewDeclaration() {
    controller_.ViewDeclaration(SelectedEntry());
}

// Ctrl+X acts whether the button is enabled or not: the references of a constant can be had
// before phase 2 too, they are only incomplete.
void ConstantAnalysis::ShowItemReferences() {
    controller_.ShowItemReferences(SelectedEntry());
}

void ConstantAnalysis::CopyList() {
    VISUALFX::ShowHourglass();
    ListViewFunc::CopyToClipboard(*list_);
    VISUALFX::RestoreMousePointer();
}

void ConstantAnalysis::TabularReport() {
    controller_.TabularReport(RowEntries());
}

void ConstantAnalysis::ListReport() {
    controller_.ListReport();
}

void ConstantAnalysis::ShowPopup(bool atMouse) {
    // Without a selected entry there is nothing for the menu to act on, so it stays closed.
    if (SelectedEntry() == 0) return;
    mPopupReferences_->setEnabled(hbXref_->Enabled());
    QPoint at = QCursor::pos();
    if (!atMouse) {
        const QRect item = list_->visualRect(list_->currentIndex());
        // Opened by key, the menu appears at the lower left corner of the current row. visualRect
        // counts from the viewport, hence the mapping from there and not from the list.
        at = list_->viewport()->mapToGlobal(QPoint(item.left(), item.bottom()));
    }
    popup_->popup(at, popup_->defaultAction());
}

// Shared by eventFilter, for keys typed in the list, and keyPressEvent, for keys that reach the
// window from elsewhere. A false result must lead to the normal handling, or the arrow keys would
// stop working in the list.
bool ConstantAnalysis::HandleKey(QKeyEvent* event) {
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        ViewDeclaration();
        return true;
    }
    if ((mods & Qt::ControlModifier) && key == Qt::Key_R) {
        TabularReport();
        return true;
    }
    if ((mods & Qt::ControlModifier) && key == Qt::Key_X) {
        ShowItemReferences();
        return true;
    }
    // C (with any of Shift, Ctrl and Alt) and Insert copy, instead of moving to an item that
    // begins with C.
    if (key == Qt::Key_C || key == Qt::Key_Insert) {
        CopyList();
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (mods & Qt::ShiftModifier))) {
        ShowPopup(false);
        return true;
    }
    return false;
}

bool ConstantAnalysis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        if (HandleKey(static_cast<QKeyEvent*>(event))) return true;
    } else if (watched == list_ && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt deliver the key as a normal key press instead of
        // starting a shortcut, so it comes back to the branch above. The modifiers don't matter
        // here; HandleKey looks at them.
        if (key->key() == Qt::Key_C || key->key() == Qt::Key_X || key->key() == Qt::Key_R) {
            event->accept();
            return true;
        }
    } else if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The menu opens on release, after the press has gone to the list and could select the row
        // under the mouse.
        ShowPopup(true);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ConstantAnalysis::keyPressEvent(QKeyEvent* event) {
    if (HandleKey(event)) return;
    QWidget::keyPressEvent(event);
}

void ConstantAnalysis::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ListViewFunc::StretchLastColumn(*list_);
}

void ConstantAnalysis::closeEvent(QCloseEvent* event) {
    // Escape also closes through here, so the placement is saved on that way too.
    CoordSave::SaveWindowPlacement(*this);
    QWidget::closeEvent(event);
}

}  // namespace codrovan
