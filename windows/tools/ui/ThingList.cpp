/*
 * Shows a filterable, sortable list of definitions, with check boxes for the kinds to include and
 * a pattern applied to one column. The rows, selection, sort order and box states live in logic_;
 * the table model reads them in place. Display and ShowData hand the pattern fields to logic_
 * before asking it for rows, then copy the box states back with SyncBoxes. In the other direction
 * logic_ calls the Show, RowsChanged and FocusPattern functions set in the constructor, which emit
 * signals or refresh the widgets. Clicks, Enter and the popup pass the view's row to logic_ before
 * acting on it.
 */
#include "windows/tools/ui/ThingList.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>
#include <cmath>

#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/HoverButton.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/Resources.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/tools/ui/ProgramMetricsImages.h"

namespace codrovan {
namespace {

using QtText::Q;

struct BoxText {
    const char16_t* caption;
    const char16_t* tip;
};
// The position in this table is cast to ThingListLogic::Box, so the entries must stay in the order
// of that enum. The ampersand marks the Alt key letter of each caption.
constexpr BoxText kBoxes[ThingListLogic::kBoxCount] = {
    {u"&Live", u"Show live variables, constants and parameters"},
    {u"&Dead", u"Show dead variables, constants and parameters"},
    {u"&Global", u"Show global definitions: Public scope in standard modules"},
    {u"&Module-level", u"Show module-level definitions (not globally accessible without qualification)"},
    {u"L&ocal", u"Show procedure local variables and constants"},
    {u"&Internal", u"Show internal definitions (not accessible from other projects)"},
    {u"&Exposed", u"Show exposed definitions (accessible from other projects)"},
    {u"&Binaries", u""},
    {u"&Consts", u"Show constants"},
    {u"V&ariables", u"Show variables"},
    {u"&Params", u"Show procedure parameters"},
};

}  // namespace

// A flat table that holds no copy of the rows: each query reads logic_ directly. Whoever changes
// those rows must therefore call Reset, or the view goes on using its old row count and selection.
class ThingList::Model final : public QAbstractTableModel {
  public:
    explicit Model(const ThingListLogic& logic) : logic_(logic) {}
    // Qt asks for the children of every index; answering 0 below a valid parent keeps the tree
    // view a plain list.
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(logic_.Rows().size());
    }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 5; }
    QVariant data(const QModelIndex& index, int role) const override {
        // A row beyond the current end gives an empty value, which covers a view that still asks
        // for an old row after the list has shrunk.
        if (index.row() >= rowCount({})) return {};
        const ThingRow& row = logic_.Rows()[static_cast<size_t>(index.row())];
        // Only the first column carries an icon; a slot outside the icon list gives an empty one.
        if (role == Qt::DecorationRole && index.column() == 0) return Images::IconOfSlot(row.Image);
        if (role != Qt::DisplayRole) return {};
        return Q(row.Texts[static_cast<size_t>(index.column())]);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section > 4) return {};
        return Q(ThingListLogic::kHeaders[static_cast<size_t>(section)]);
    }
    // The rows have already changed in logic_ by now, so nothing happens between the two calls. A
    // reset also clears the view's current index and selection, which is why RowsChanged sets the
    // current row afterwards.
    void Reset() {
        beginResetModel();
        endResetModel();
    }

  private:
    const ThingListLogic& logic_;
};

ThingList::ThingList(QWidget* owner) : QWidget(owner, Qt::Tool), model_(std::make_unique<Model>(logic_)) {
    setObjectName(QStringLiteral("ThingList"));
    auto* layout = new QVBoxLayout(this);
    auto* row1 = new QHBoxLayout;
    auto* row2 = new QHBoxLayout;
    for (int b = 0; b < ThingListLogic::kBoxCount; ++b) {
        auto* box = new QCheckBox(Q(kBoxes[b].caption), this);
        box->setToolTip(Q(kBoxes[b].tip));
        // Every box but Binaries starts ticked. Display later replaces these ticks with the states
        // held in logic_.
        box->setChecked(b != ThingListLogic::Binaries);
        (b <= ThingListLogic::Local ? row1 : row2)->addWidget(box);
        // clicked is emitted for user clicks, not for setChecked, and syncing_ also blocks the
        // handler while SyncBoxes runs. After SetBox all boxes are read back, so the window shows
        // what logic_ made of the click.
        connect(box, &QCheckBox::clicked, this, [this, b](bool checked) {
            if (syncing_) return;
            logic_.SetBox(static_cast<ThingListLogic::Box>(b), checked);
            SyncBoxes();
        });
        boxes_[static_cast<size_t>(b)] = box;
    }
    row1->addStretch();
    row2->addStretch();
    auto* bar = new QHBoxLayout;
    struct ButtonText {
        const char* name;
        const char16_t* tip;
        const char* picture;
        bool icon;
    };
    // The order matters: the connections below and UpdateButtons address the buttons by index 0 to
    // 3. The last field chooses between the icon and the bitmap loader for the picture.
    static constexpr ButtonText kButtons[] = {{"hbBrowse", u"View declaration (Enter)", "graphBrowse", true},
                                              {"hbXref", u"References (Ctrl+X)", "hbXref", false},
                                              {"hbReport", u"Report (Ctrl+R)", "hbSummaryReport", false},
                                              {"hbCopy", u"Copy (Ctrl+C)", "graphCopy", true}};
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* button = new HoverButton(this);
        button->setObjectName(QString::fromLatin1(kButtons[i].name));
        button->SetToolTipText(Q(kButtons[i].tip));
        const QString picture = QString::fromLatin1(kButtons[i].picture);
        button->SetPicture(kButtons[i].icon ? Resources::ToolbarIcon(picture)
                                            : Resources::ToolbarBitmap(picture));
        button->Size();
        // Pins the size the button has after Size(), so the layout cannot stretch it.
        button->setFixedSize(button->size());
        bar->addWidget(button);
        buttons_[i] = button;
    }
    connect(buttons_[0], &HoverButton::Click, this, [this] { logic_.ViewDeclaration(); });
    connect(buttons_[1], &HoverButton::Click, this, [this] { logic_.ShowReferences(); });
    connect(buttons_[2], &HoverButton::Click, this, [this] { logic_.Report(); });
    connect(buttons_[3], &HoverButton::Click, this, [this] { Copy(); });
    popup_ = new QMenu(this);
    QAction* declaration = popup_->addAction(QStringLiteral("&Declaration"));
    QAction* references = popup_->addAction(QStringLiteral("R&eferences"));
    references->setShortcut(QKeySequence(QStringLiteral("Ctrl+X")));
    popup_->addSeparator();
    QAction* report = popup_->addAction(QStringLiteral("&Report"));
    report->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    QAction* copy = popup_->addAction(QStringLiteral("&Copy"));
    copy->setShortcut(QKeySequence(QStringLiteral("Ctrl+C")));
    // The window handles the keys itself; the menu only shows them.
    for (QAction* action : popup_->actions()) action->setShortcutContext(Qt::WidgetShortcut);
    popup_->setDefaultAction(declaration);
    connect(declaration, &QAction::triggered, this, [this] { logic_.ViewDeclaration(); });
    connect(references, &QAction::triggered, this, [this] { logic_.ShowReferences(); });
    connect(report, &QAction::triggered, this, [this] { logic_.Report(); });
    connect(copy, &QAction::triggered, this, [this] { Copy(); });
    auto* label = new QLabel(QStringLiteral("&Filter by:"), this);
    filterType_ = new QComboBox(this);
    // The entries follow the column headers, so the chosen index is passed to SetPattern as it is.
    for (auto header : ThingListLogic::kHeaders) filterType_->addItem(Q(header));
    criterium_ = new QLineEdit(this);
    criterium_->setToolTip(QStringLiteral("Filter pattern in Like syntax"));
    label->setBuddy(filterType_);
    filter_ = new QPushButton(QStringLiteral("Filter"), this);
    filter_->setToolTip(QStringLiteral("Filter the list"));
    count_ = new QLabel(QStringLiteral("0 listed"), this);
    bar->addWidget(label);
    bar->addWidget(filterType_);
    bar->addWidget(criterium_, 1);
    bar->addWidget(filter_);
    bar->addStretch();
    bar->addWidget(count_);
    connect(filter_, &QPushButton::clicked, this, [this] { ShowData(); });
    // Typing alone only recolours the fields; the list is filtered on Enter or the Filter button.
    connect(criterium_, &QLineEdit::returnPressed, this, [this] { ShowData(); });
    // A light yellow marks a pattern in force.
    connect(criterium_, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString sheet =
            text.isEmpty() ? QString() : QStringLiteral("background-color: rgb(255, 255, 224);");
        criterium_->setStyleSheet(sheet);
        filterType_->setStyleSheet(sheet);
    });
    list_ = new QTreeView(this);
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    // The view does not take ownership of its model; model_ keeps it.
    list_->setModel(model_.get());
    list_->header()->setSectionsClickable(true);
    list_->header()->setSortIndicatorShown(true);
    list_->header()->setStretchLastSection(true);
    // logic_ does the sorting, not the view. The header flips its own arrow on a click, so the
    // arrow is set again from logic_ to match the order really in use.
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        logic_.SortByColumn(section);
        list_->header()->setSortIndicator(logic_.SortColumn(),
                                          logic_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    });
    // View rows and logic_ rows share one numbering, so the index needs no translation. Selecting
    // first makes ViewDeclaration act on the row that was double-clicked.
    connect(list_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        logic_.Select(index.row());
        logic_.ViewDeclaration();
    });
    connect(list_, &QTreeView::clicked, this, [this](const QModelIndex& index) {
        logic_.Select(index.row());
        UpdateButtons();
    });
    list_->setContextMenuPolicy(Qt::NoContextMenu);
    // Mouse events arrive at the viewport and key events at the list itself, so the filter has to
    // sit on both.
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(bar);
    layout->addWidget(list_, 1);
    // Translates logic_'s event number into a signal: 1 to 4 have their own, and any other number
    // ends in ShowPhysModule.
    logic_.Show = [this](int32_t event, int32_t nr) {
        switch (event) {
            case 1:
                emit ShowIdent(nr);
                break;
            case 2:
                emit ShowLocalIdent(nr);
                break;
            case 3:
                emit ShowProc(nr);
                break;
            case 4:
                emit ShowStruct(nr);
                break;
            default:
                emit ShowPhysModule(nr);
                break;
        }
    };
    // The model is reset first, since that drops the current index and the new row can be set only
    // once the view knows the new rows. A negative selection leaves no current row. Setting the
    // index does not emit clicked, so logic_ is not called back.
    logic_.RowsChanged = [this] {
        model_->Reset();
        count_->setText(Q(logic_.CountText()));
        if (logic_.Selected() >= 0) list_->setCurrentIndex(model_->index(logic_.Selected(), 0));
        UpdateButtons();
    };
    logic_.FocusPattern = [this] { criterium_->setFocus(); };
    resize(640, 360);
    UpdateFonts();
}

ThingList::~ThingList() = default;

// The window is placed only on the first call after creation or closing. Switching to another
// style while it is open changes the title and rows but leaves it where the user put it.
void ThingList::Display(int32_t style) {
    if (!positioned_) {
        // The four windows cascade from the main window's lower left corner.
        const int offset = 20 * (style + 1);
        if (QWidget* main = parentWidget()) {
            // For example, with style 1, a frame left of 100 and bottom of 900, a window height of
            // 360 and a decoration of 31, the corner is at x = 100 + 40 = 140 and y = 900 - 40 -
            // 360 - 31 = 469. At 15 twips per pixel that is passed as 2100 and 7035.
            const QRect frame = main->frameGeometry();
            // Not shown yet, this window has no frame to measure: the window manager adds a title
            // bar and borders as large as the main window's, which would take the bottom edge
            // below the main window's and off a screen the main window fills.
            const int decoration = std::max(0, frame.height() - main->geometry().height());
            // Kept inside the work area of its monitor.
            VISUALFX::MoveFormOnScreen(
                *this,
                static_cast<int32_t>(std::lround((frame.left() + offset) * VISUALFX::TwipsPerPixelX())),
                static_cast<int32_t>(std::lround((frame.bottom() - offset - height() - decoration) *
                                                 VISUALFX::TwipsPerPixelY())),
                -1, -1);
        }
        // A stored placement of this style wins over the cascade.
        CoordSave::RestoreWindowPlacement(*this, false, -1, static_cast<int16_t>(style));
        positioned_ = true;
    }
    // The clamp keeps the caption index within 0 to 3; logic_ receives the style unclamped.
    setWindowTitle(Q(ThingListLogic::kCaptions[static_cast<size_t>(std::clamp(style, 0, 3))]));
    // The pattern must be set before logic_.Display, so that the first rows are already filtered
    // by what the fields hold.
    logic_.SetPattern(criterium_->text().toStdU16String(), filterType_->currentIndex());
    logic_.Display(style);
    SyncBoxes();
}

void ThingList::ShowData() {
    // Override cursors are stacked by Qt, so this one needs its matching restore at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    logic_.SetPattern(criterium_->text().toStdU16String(), filterType_->currentIndex());
    logic_.ShowData();
    SyncBoxes();
    QApplication::restoreOverrideCursor();
}

void ThingList::UpdateFonts() {
    FontSettings::Show(1, *list_, 0);
    FontSettings::Show(1, *criterium_, 10);
    FontSettings::Show(1, *filterType_, 10);
}

void ThingList::ShowPopup(bool byKeyboard) {
    // Keyboard movement changes the view's current row without a click, so logic_ is brought up to
    // date before it is asked about the selection. With no row selected no menu opens.
    if (list_->currentIndex().isValid()) logic_.Select(list_->currentIndex().row());
    if (logic_.Selected() < 0) return;
    // Index 1 is the References entry; adding an entry before it in the constructor would shift
    // this.
    popup_->actions()[1]->setEnabled(logic_.XrefEnabled());
    QPoint at = QCursor::pos();
    if (byKeyboard) {
        const QRect row = list_->visualRect(model_->index(logic_.Selected(), 0));
        // The menu opens one pixel below the row, aligned with its left edge: a row ending at y 59
        // puts it at 60 in the viewport.
        at = list_->viewport()->mapToGlobal(QPoint(row.left(), row.bottom() + 1));
    }
    popup_->popup(at);
}

bool ThingList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        // The event position is relative to the viewport, which is what indexAt expects. A right
        // click on empty space leaves the selection alone, so the menu then applies to the row
        // selected before.
        const QModelIndex index = list_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        if (index.isValid()) {
            list_->setCurrentIndex(index);
            logic_.Select(index.row());
            UpdateButtons();
        }
        ShowPopup(false);
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Menu ||
            (key->key() == Qt::Key_F10 && key->modifiers() == Qt::ShiftModifier)) {
            ShowPopup(true);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ThingList::SyncBoxes() {
    // While the flag is set the click handlers return early, so showing a state cannot be taken
    // for a user's choice.
    syncing_ = true;
    for (int b = 0; b < ThingListLogic::kBoxCount; ++b) {
        const auto& state = logic_.State(static_cast<ThingListLogic::Box>(b));
        QCheckBox* box = boxes_[static_cast<size_t>(b)];
        box->setChecked(state.Ticked);
        box->setEnabled(state.Enabled);
        box->setVisible(state.Visible);
    }
    syncing_ = false;
}

// References has its own condition; the other three buttons share one.
void ThingList::UpdateButtons() {
    const bool row = logic_.RowButtonsEnabled();
    buttons_[0]->SetEnabled(row);
    buttons_[1]->SetEnabled(logic_.XrefEnabled());
    buttons_[2]->SetEnabled(row);
    buttons_[3]->SetEnabled(row);
}

void ThingList::Copy() {
    // Clearing first means that an empty copy text leaves an empty clipboard, not the earlier
    // contents.
    QApplication::clipboard()->clear();
    const std::u16string text = logic_.CopyText();
    if (!text.empty()) QApplication::clipboard()->setText(Q(text));
}

void ThingList::keyPressEvent(QKeyEvent* event) {
    // This tests for Ctrl among the modifiers, so Ctrl+Shift+R also starts the report.
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (ctrl && event->key() == Qt::Key_R) {
        logic_.Report();
    } else if (ctrl && (event->key() == Qt::Key_C || event->key() == Qt::Key_Insert)) {
        Copy();
    } else if (ctrl && event->key() == Qt::Key_X && logic_.XrefEnabled()) {
        logic_.ShowReferences();
    } else if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && list_->hasFocus()) {
        if (list_->currentIndex().isValid()) logic_.Select(list_->currentIndex().row());
        logic_.ViewDeclaration();
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// The placement is stored under the style shown at closing, which need not be the one the window
// was opened with. Clearing positioned_ makes the next Display place the window again from the
// stored data.
void ThingList::closeEvent(QCloseEvent* event) {
    CoordSave::SaveWindowPlacement(*this, static_cast<int16_t>(logic_.Style()));
    positioned_ = false;
    QWidget::closeEvent(event);
}

}  // namespace codrovan
