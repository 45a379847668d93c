/*
 * Shows the references window and passes the user's choices on to logic_, which holds the lists,
 * runs the search and keeps the resulting rows. Display fills the file lists, Search has the logic
 * build the rows, and ShowRows copies them into the tree. A row's position is the only link back
 * to its reference, so the tree must show the rows in the order in which logic_ holds them. The
 * window's placement is restored in the constructor and stored on closing.
 */
#include "reports/references/ui/Refs3.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/CommandGuard.h"
#include "toolkit/widgets/DesktopClipboard.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

constexpr FontSettings::FontRole kCodeInDialogFields = 1;

// Positions and sizes in this window are written in twips, 1440 to the inch. At 96 dots per inch a
// pixel is 15 twips, so a button of 330 twips is 22 pixels wide.
int Px(double twips) {
    return VISUALFX::TwipsToPixelsX(twips);
}
int Py(double twips) {
    return VISUALFX::TwipsToPixelsY(twips);
}

using QtText::Q;

// The parent owns the button and deletes it. Only its size is set here; Arrange gives it its
// place.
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

Refs3::Refs3(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Refs3"));
    setWindowTitle(QStringLiteral("References"));
    resize(Px(8220), Py(6870));
    label4_ = new QLabel(QStringLiteral("Typ&e:"), this);
    label4_->move(Px(60), Py(120));
    cboXRefType_ = new QComboBox(this);
    cboXRefType_->setObjectName(QStringLiteral("cboXRefType"));
    cboXRefType_->setGeometry(Px(660), Py(60), Px(2535), Py(315));
    // The buddy gets the focus when the letter marked in the label's text is pressed with Alt.
    label4_->setBuddy(cboXRefType_);
    lblSource_ = new QLabel(QStringLiteral("&Source file:"), this);
    lblSource_->setGeometry(Px(60), Py(480), Px(1815), Py(255));
    cboSource_ = new QComboBox(this);
    cboSource_->setObjectName(QStringLiteral("cboSource"));
    cboSource_->setGeometry(Px(60), Py(720), Px(3135), Py(315));
    lblSource_->setBuddy(cboSource_);
    // The arrow between the two file lists; the symbol font's arrow is the same character.
    arrow_ = new QLabel(QString(QChar(0x2192)), this);
    arrow_->move(Px(3210), Py(780));
    lblTarget_ = new QLabel(QStringLiteral("&Target file:"), this);
    lblTarget_->setGeometry(Px(3420), Py(480), Px(1815), Py(255));
    cboTarget_ = new QComboBox(this);
    cboTarget_->setObjectName(QStringLiteral("cboTarget"));
    cboTarget_->setGeometry(Px(3420), Py(720), Px(3135), Py(315));
    lblTarget_->setBuddy(cboTarget_);
    bSearch_ = new QPushButton(QStringLiteral("Search"), this);
    bSearch_->setObjectName(QStringLiteral("bSearch"));
    bSearch_->setGeometry(Px(6720), Py(720), Px(1095), Py(315));
    // Makes Enter start a search from the controls above the list; eventFilter turns this off
    // while the results have the focus.
    bSearch_->setDefault(true);
    hbBrowse_ = NewButton(this, "hbBrowse", QStringLiteral("View reference"), QStyle::SP_ArrowRight);
    hbReport_ =
        NewButton(this, "hbReport", QStringLiteral("Report (Ctrl+R)"), QStyle::SP_FileDialogDetailedView);
    hbSourceReport_ = NewButton(this, "hbSourceReport", QStringLiteral("Source report"), QStyle::SP_FileIcon);
    hbCopy_ = NewButton(this, "hbCopy", QStringLiteral("Copy (Ctrl+C)"), QStyle::SP_DialogSaveButton);
    results_ = new QTreeWidget(this);
    results_->setObjectName(QStringLiteral("Results"));
    results_->setRootIsDecorated(false);
    results_->setHeaderLabels({QStringLiteral("Line"), QStringLiteral("Type"), QStringLiteral("Target")});
    results_->setContextMenuPolicy(Qt::CustomContextMenu);
    results_->installEventFilter(this);
    // The header reports clicks only when its sections are clickable. Sorting by the tree itself
    // stays off, because it would reorder the rows without logic_ knowing.
    results_->header()->setSectionsClickable(true);

    popup_ = new QMenu(this);
    popupView_ = popup_->addAction(QStringLiteral("&View reference"), this, [this] { ViewReference(); });
    popup_->addSeparator();
    // The key named after the tab is only displayed in the menu; keyPressEvent is what acts on it.
    popup_->addAction(QStringLiteral("&Tabular report\tCtrl+R"), this, [this] { TabularReport(); });
    popup_->addAction(QStringLiteral("&Source report"), this, [this] { SourceReport(); });
    popup_->addAction(QStringLiteral("&Copy\tCtrl+C"), this, [this] { CopyResults(); });

    VISUALFX::SetDialogFont(*this);
    FillCombo(cboXRefType_, logic_.Types());
    // Follows SetDialogFont, so that the code font of the results and the file lists is not
    // replaced by the dialog's font.
    UpdateFonts();

    // The activated signal is sent for a choice made by the user and not for setCurrentIndex, so
    // filling a list does not call back into the logic.
    connect(cboXRefType_, &QComboBox::activated, this, [this](int index) { logic_.SelectType(index); });
    connect(cboSource_, &QComboBox::activated, this, [this](int index) {
        logic_.SourceClicked(index);
        // The targets on offer depend on the source, so they are filled again after each choice.
        FillCombo(cboTarget_, logic_.Targets());
    });
    connect(cboTarget_, &QComboBox::activated, this, [this](int index) { logic_.SelectTarget(index); });
    connect(bSearch_, &QPushButton::clicked, this, [this] { Search(); });
    connect(hbBrowse_, &HoverButton::Click, this, [this] { ViewReference(); });
    connect(hbReport_, &HoverButton::Click, this, [this] { TabularReport(); });
    connect(hbSourceReport_, &HoverButton::Click, this, [this] { SourceReport(); });
    connect(hbCopy_, &HoverButton::Click, this, [this] { CopyResults(); });
    connect(results_, &QTreeWidget::itemDoubleClicked, this, [this] { ViewReference(); });
    connect(results_, &QWidget::customContextMenuRequested, this, [this] { ShowPopup(true); });
    connect(results_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The logic sorts its own rows and the tree is rebuilt from them, which keeps both in the
        // same order.
        logic_.ColumnClick(column);
        ShowRows();
    });
    CoordSave::RestoreWindowPlacement(*this, false, -1);
    // Called directly because a hidden window gets its resize event only when it is shown. All
    // controls must exist by now, as Arrange uses them without checking.
    Arrange();
}

Refs3::~Refs3() = default;

// Keeps the order of the list, so that an index in the box is also the index that the logic
// expects. A Selected of -1 leaves the box without a choice.
void Refs3::FillCombo(QComboBox* box, const Refs3Logic::List& list) {
    filling_ = true;
    box->clear();
    for (const auto& item : list.Items) box->addItem(Q(item.Text), QVariant::fromValue<qlonglong>(item.Data));
    box->setCurrentIndex(list.Selected);
    filling_ = false;
}

void Refs3::Display(QWidget* owner, int32_t srcFileNr) {
    // Without the flags, setParent would turn the dialog into a plain child widget of the owner.
    // It also hides the window, which the show() below makes up for.
    if (owner != nullptr && owner != parentWidget()) setParent(owner, windowFlags());
    logic_.Display(srcFileNr);
    FillCombo(cboSource_, logic_.Sources());
    // A source that is not in the list leaves the targets of the first source.
    FillCombo(cboTarget_, logic_.Targets());
    show();
    raise();
}

void Refs3::UpdateFonts() {
    for (QWidget* w : std::initializer_list<QWidget*>{results_, cboSource_, cboTarget_})
        FontSettings::Show(kCodeInDialogFields, *w, 0);
}

void Refs3::Search() {
    // The type is taken from the box once more, while source and target were already passed on
    // when the user chose them.
    logic_.SelectType(cboXRefType_->currentIndex());
    int focus = 0;
    // Qt stacks override cursors, so this one needs a matching restore: before the logic's message
    // box when a choice is missing, and after a successful search otherwise.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool searched = [&] {
        // The message box of a missing choice needs the normal pointer.
        if (logic_.Sources().Current() == nullptr || logic_.Targets().Current() == nullptr)
            QApplication::restoreOverrideCursor();
        const bool ok = logic_.Search(focus);
        if (ok) QApplication::restoreOverrideCursor();
        return ok;
    }();
    if (!searched) {
        (focus == 1 ? cboSource_ : cboTarget_)->setFocus();
        // Leaves the rows of the previous search on display, since ShowRows is not reached.
        return;
    }
    ShowRows();
}

void Refs3::ShowRows() {
    // Also deletes the old items, so after a search or a sort no row is current until the user
    // picks one.
    results_->clear();
    QList<QTreeWidgetItem*> items;
    for (const auto& row : logic_.Rows())
        items.append(new QTreeWidgetItem(QStringList{Q(row.Line), Q(row.Type), Q(row.Target)}));
    results_->addTopLevelItems(items);
    ListViewFunc::StretchLastColumn(*results_);
}

void Refs3::ViewReference() {
    // Without a current item the row is -1. Nothing opens unless the logic returns a number above
    // 0, which the row saying that nothing was found does not have.
    const int row = results_->currentItem() ? results_->indexOfTopLevelItem(results_->currentItem()) : -1;
    const int32_t xref = logic_.ReferenceOf(row);
    if (xref > 0 && ShowXRef) ShowXRef(xref);
}

void Refs3::CopyResults() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ListViewFunc::CopyToClipboard(*results_);
    QApplication::restoreOverrideCursor();
}

void Refs3::TabularReport() {
    RunCommand([this] { logic_.TabularReport(); }, "Refs3.TabularReport");
}

void Refs3::SourceReport() {
    RunCommand([this] { logic_.SourceReport(); }, "Refs3.SourceReport");
}

// Opens the menu at the mouse for a right click, and below the current row for the keyboard. A
// keyboard request without a current row falls back to the mouse position, and an empty list gets
// no menu.
void Refs3::ShowPopup(bool atMouse) {
    if (results_->topLevelItemCount() == 0) return;
    QTreeWidgetItem* current = results_->currentItem();
    popupView_->setEnabled(current != nullptr);
    popup_->setDefaultAction(current != nullptr ? popupView_ : nullptr);
    if (atMouse || current == nullptr) {
        popup_->popup(QCursor::pos());
        return;
    }
    const QRect rect = results_->visualItemRect(current);
    // The row's rectangle is relative to the viewport and not to the tree with its header, so the
    // viewport has to do the conversion to screen coordinates.
    popup_->popup(results_->viewport()->mapToGlobal(QPoint(results_->width() / 3, rect.bottom())));
}

bool Refs3::eventFilter(QObject* watched, QEvent* event) {
    if (watched == results_) {
        // While the list has the focus, Enter views the reference instead of searching.
        if (event->type() == QEvent::FocusIn) bSearch_->setDefault(false);
        if (event->type() == QEvent::FocusOut) bSearch_->setDefault(true);
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                ViewReference();
                // Ends the handling here, so that the key does not go on to the tree or to the
                // dialog.
                return true;
            }
            if (key->key() == Qt::Key_Menu ||
                (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
                ShowPopup(false);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Refs3::keyPressEvent(QKeyEvent* event) {
    // Control has to be the only modifier: Ctrl+Shift+C, for example, goes on to the base class.
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    if (ctrl && (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert)) {
        CopyResults();
        return;
    }
    if (ctrl && event->key() == Qt::Key_R) {
        TabularReport();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        // Closing sends a close event, and that is where the placement is stored.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void Refs3::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Arrange();
}

// Places the controls from left to right, each step using positions set by the one before, so the
// order matters. It is safe to call repeatedly, as nothing is accumulated between calls.
void Refs3::Arrange() {
    setMinimumSize(Px(6000), Py(3000));
    int x = Px(60);
    for (HoverButton* b : {hbBrowse_, hbReport_, hbSourceReport_, hbCopy_}) {
        b->setGeometry(x, Py(1140), Px(330), Py(330));
        // Steps of 360 twips leave a gap of 30 between buttons that are 330 wide.
        x += Px(360);
    }
    const int left = Px(60);
    const int top = hbBrowse_->y() + hbBrowse_->height() + Py(60);
    // The left margin serves on the right and at the bottom too. The lower limit of 0 keeps a very
    // small window from giving a negative size.
    results_->setGeometry(left, top, std::max(0, width() - 2 * left), std::max(0, height() - top - left));
    const int m = cboSource_->x();
    const int arrowWidth = arrow_->sizeHint().width();
    // Shares what is left between the two file lists. At 96 dots per inch, a width of 548 with a
    // button of 73, margins of 4 and an arrow of 11 gives (548 - 73 - 16 - 11 - 4) / 2 = 222 for
    // each. Two of the four margins lie at the edges, and the other two separate the target list
    // from the button.
    const int w = std::max(Px(600), (width() - bSearch_->width() - 4 * m - arrowWidth - Px(60)) / 2);
    cboSource_->resize(w, cboSource_->height());
    arrow_->move(cboSource_->x() + w + Px(30),
                 cboSource_->y() + (cboSource_->height() - arrow_->sizeHint().height()) / 2);
    cboTarget_->move(arrow_->x() + arrowWidth + Px(30), cboTarget_->y());
    cboTarget_->resize(w, cboTarget_->height());
    lblTarget_->move(cboTarget_->x(), lblTarget_->y());
    bSearch_->move(width() - m - bSearch_->width(), bSearch_->y());
}

void Refs3::closeEvent(QCloseEvent* event) {
    // Stored while the window still has its final geometry, for the next window's constructor to
    // restore.
    CoordSave::SaveWindowPlacement(*this);
    QDialog::closeEvent(event);
}

}  // namespace codrovan
