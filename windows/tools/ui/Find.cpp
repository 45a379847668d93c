/*
 * Runs the search window: it passes the text and the chosen kind to logic_ and shows the rows that
 * logic_ collects. The logic calls back through the private FindView overrides, which update the
 * model, buttons, gauge and caption. A search runs inside the click handler of the Find button and
 * lets events through, so clicks, keys and a close can arrive in the middle of it. For that reason
 * closing is put to the logic first, and deletion is deferred. A static pointer holds the one
 * current window and is cleared on unload, after which Instance builds a new one.
 */
#include "windows/tools/ui/Find.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "platform/UserYield.h"
#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

using QtText::Q;

// A QPointer turns null by itself when the window is destroyed, for example along with its owner,
// so no caller gets a dangling pointer.
QPointer<Find>& TheWindow() {
    static QPointer<Find> window;
    return window;
}

}  // namespace

// The result list as a flat model over the logic's rows; hits found while a code search yields
// are inserted at the end, not by a reset, so a long list does not cost a pass per yield.
class Find::Model final : public QAbstractTableModel {
  public:
    // logic_ is held by reference and must outlive the model. shown_ is the row count the view has
    // been told of; the logic may already hold more rows, and those stay hidden until Append or
    // Reset announces them.
    explicit Model(const FindLogic& logic) : logic_(logic) {}
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : shown_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : 2; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || index.row() >= shown_) return {};
        const FindRow& row = logic_.Rows()[static_cast<size_t>(index.row())];
        return Q(index.column() == 0 ? row.Location : row.Result);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return section == 0 ? QStringLiteral("Location") : QStringLiteral("Result");
    }
    // Needed when rows were replaced, removed or reordered, because Append handles growth alone. A
    // reset also drops the view's selection and current row.
    void Reset() {
        beginResetModel();
        shown_ = static_cast<int>(logic_.Rows().size());
        endResetModel();
    }
    void Append() {
        const int count = static_cast<int>(logic_.Rows().size());
        // With 100 rows shown and 130 in the logic, rows 100 to 129 are inserted. A call that
        // brings no new rows does nothing.
        if (count <= shown_) return;
        beginInsertRows({}, shown_, count - 1);
        shown_ = count;
        endInsertRows();
    }

  private:
    const FindLogic& logic_;
    int shown_ = 0;
};

// logic_ comes before model_, which refers to it. Both are built before the widgets exist, so
// neither may touch them while being constructed.
Find::Find(QWidget* owner) : QWidget(owner, Qt::Tool), logic_(this), model_(std::make_unique<Model>(logic_)) {
    setObjectName(QStringLiteral("Find"));
    // Closing must not delete the window, because closeEvent decides between hiding and unloading.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(Q(FindLogic::kCaption));
    // Turns the logic's callback into the Qt signal of the same name, so the logic needs no
    // knowledge of signals.
    logic_.ShowInBrowser = [this](int32_t nr, int32_t viewType, int32_t lineNr, bool highlight) {
        emit ShowInBrowser(nr, viewType, lineNr, highlight);
    };

    auto* label = new QLabel(QStringLiteral("&Find what:"), this);
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("Text"));
    text_->setToolTip(Q(FindLogic::kToolTip));
    label->setBuddy(text_);
    auto* wildcards = new QLabel(QStringLiteral("(wildcards: * ?)"), this);
    wildcards->setObjectName(QStringLiteral("lWildcards"));
    bFind_ = new QPushButton(QStringLiteral("Fin&d"), this);
    bFind_->setObjectName(QStringLiteral("bFind"));
    bFind_->setDefault(true);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(text_, 1);
    top->addWidget(wildcards);
    top->addWidget(bFind_);

    // Two rows of four: 0, 2, 4, 6 above 1, 3, 5, 7.
    auto* kinds = new QGridLayout;
    for (int i = 0; i < 8; ++i) {
        auto* option = new QRadioButton(Q(FindLogic::kKindCaptions[static_cast<size_t>(i)]), this);
        option->setObjectName(QStringLiteral("optFind%1").arg(i));
        kinds->addWidget(option, i % 2, i / 2);
        // The filter gives each kind the Enter key and the default-button handling of the text
        // box.
        option->installEventFilter(this);
        // The position in the array is the kind number that SelectedKind answers and the search
        // receives.
        options_[static_cast<size_t>(i)] = option;
    }
    options_[FindLogic::kDefaultKind]->setChecked(true);

    results_ = new QTreeView(this);
    results_->setObjectName(QStringLiteral("Results"));
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    results_->setSelectionMode(QAbstractItemView::SingleSelection);
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The view does not take ownership; model_ keeps it. The selection model that SelectFromView
    // reads is created by this call.
    results_->setModel(model_.get());
    results_->header()->setSectionsClickable(true);
    results_->header()->setSortIndicatorShown(false);
    results_->installEventFilter(this);
    text_->installEventFilter(this);

    bShow_ = new QPushButton(QStringLiteral("&Show"), this);
    bShow_->setObjectName(QStringLiteral("bShow"));
    bReport_ = new QPushButton(QStringLiteral("&Report"), this);
    bReport_->setObjectName(QStringLiteral("bReport"));
    gauge_ = new QProgressBar(this);
    gauge_->setObjectName(QStringLiteral("Gauge"));
    gauge_->setTextVisible(false);
    // Fore colour &H5EAEFF: red 255, green 174, blue 94.
    gauge_->setStyleSheet(QStringLiteral("QProgressBar::chunk { background-color: #FFAE5E; }"));
    gauge_->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(bShow_);
    bottom->addWidget(bReport_);
    bottom->addWidget(gauge_, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(kinds);
    layout->addWidget(results_, 1);
    layout->addLayout(bottom);

    VISUALFX::SetDialogFont(*this);
    UpdateFonts();
    setMinimumHeight(VISUALFX::TwipsToPixelsY(3000));
    resize(VISUALFX::TwipsToPixelsX(7200), VISUALFX::TwipsToPixelsY(4800));
    if (owner) {
        const QRect frame = owner->geometry();
        // Centres the window on a line one third across the owner. With an owner at 100 that is
        // 1200 wide and a window 480 wide, the left edge is 100 + 400 - 240 = 260.
        VISUALFX::MoveFormOnScreen(*this, frame.left() + frame.width() / 3 - width() / 2,
                                   frame.top() + VISUALFX::TwipsToPixelsY(1000), -1, -1);
    }
    // Runs after the default size and position, which would otherwise overwrite what it restores,
    // and before the column width, which is taken from the resulting window width.
    CoordSave::RestoreWindowPlacement(*this, false, -1);
    results_->setColumnWidth(0, width() * 2 / 5);
    UpdateButtons();

    connect(bFind_, &QPushButton::clicked, this, [this] {
        // The button is both Find and Stop. A click during a search arrives through the yield hook
        // below, while the first click's handler is still running, and just asks that search to
        // stop.
        if (logic_.Searching()) {
            logic_.RequestStop();
            return;
        }
        // A long code search lets window events run at its checks, so that Stop and closing reach it.
        ScopedYieldHook hook([] {
            QApplication::processEvents();
            return false;
        });
        // Returns when the search is over; the hook lasts until the end of this handler. The
        // window is still used afterwards, which is why Unload must not delete it at once.
        logic_.FindClicked(SelectedKind(), text_->text().toStdU16String());
        UpdateButtons();
    });
    connect(bShow_, &QPushButton::clicked, this, [this] {
        // The logic works on its own selected row, so the view's selection is handed over first.
        SelectFromView();
        logic_.ShowSelectedResult();
    });
    connect(bReport_, &QPushButton::clicked, this, [this] { logic_.Report(); });
    connect(results_, &QTreeView::doubleClicked, this, [this] {
        SelectFromView();
        logic_.ShowSelectedResult();
    });
    connect(results_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // The selection is passed on before the sort and read back from the logic by
        // SelectionChanged afterwards, since row numbers change in between. The arrow is set after
        // the sort because SortAscending then answers the new direction.
        SelectFromView();
        logic_.SortByColumn(column);
        results_->header()->setSortIndicatorShown(true);
        results_->header()->setSortIndicator(
            column, logic_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
        SelectionChanged();
    });
}

Find::~Find() {
    // After Unload the static pointer may already hold a newer window, so it is cleared only if it
    // is still this one.
    if (TheWindow() == this) TheWindow() = nullptr;
}

// The owner matters just for the call that creates the window; later calls ignore it.
Find& Find::Instance(QWidget* owner) {
    if (!TheWindow()) TheWindow() = new Find(owner);
    return *TheWindow();
}

// Never creates a window, so the answer may be null.
Find* Find::Loaded() {
    return TheWindow().data();
}

void Find::UnloadWindow() {
    Find* window = Loaded();
    if (!window) return;
    // A refusal leaves the window as it is. Any other answer, Hide included, leads to a full
    // unload here, unlike in closeEvent.
    if (window->logic_.CloseRequest(false) == FindLogic::Close::Refuse) return;
    window->Unload();
}

void Find::UpdateFonts() {
    FontSettings::Show(1, *text_, 0);
    FontSettings::Show(1, *results_, 0);
    // The first column takes two fifths of the list but at least 120 pixels: a width of 500 gives
    // 200, and 250 gives 120 instead of 100. The last column then fills the rest.
    results_->setColumnWidth(0, std::max(results_->viewport()->width() * 2 / 5, 120));
    ListViewFunc::StretchLastColumn(*results_);
}

// Radio buttons with the same parent exclude one another, so at most one is checked. The default
// kind covers the case of none.
int32_t Find::SelectedKind() const {
    for (int i = 0; i < 8; ++i)
        if (options_[static_cast<size_t>(i)]->isChecked()) return i;
    return FindLogic::kDefaultKind;
}

void Find::UpdateButtons() {
    bShow_->setEnabled(logic_.HasHits());
    bReport_->setEnabled(logic_.HasHits());
}

void Find::SelectFromView() {
    const QModelIndex current = results_->currentIndex();
    const QModelIndexList rows = results_->selectionModel()->selectedRows();
    // A selected row comes first, then the current row, which can remain after the selection is
    // cleared, and -1 stands for neither.
    logic_.Select(!rows.isEmpty() ? rows.front().row() : current.isValid() ? current.row() : -1);
}

void Find::Hourglass(bool on) {
    // Repeated calls with the same value are dropped, so showing and restoring the pointer stay
    // paired.
    if (on == hourglass_) return;
    hourglass_ = on;
    if (on)
        VISUALFX::ShowHourglass();
    else
        VISUALFX::RestoreMousePointer();
}

void Find::FindCaption(std::u16string_view caption) {
    bFind_->setText(Q(caption));
}

void Find::GaugeStart(int32_t max) {
    // A maximum of 0 would turn the bar into Qt's moving busy indicator, so it is at least 1.
    gauge_->setMaximum(std::max(max, 1));
    gauge_->setValue(0);
}

void Find::GaugeAdd() {
    // Steps beyond the announced maximum leave the bar full.
    gauge_->setValue(std::min(gauge_->value() + 1, gauge_->maximum()));
}

void Find::GaugeVisible(bool visible) {
    gauge_->setVisible(visible);
}

// Called for a list that changed as a whole. The reset comes first so that the view and the logic
// agree on the rows before anything else is adjusted.
void Find::RowsChanged() {
    model_->Reset();
    results_->setEnabled(logic_.ListEnabled());
    if (!logic_.Sorted()) results_->header()->setSortIndicatorShown(false);
    UpdateButtons();
    ListViewFunc::StretchLastColumn(*results_);
}

// Leaves the selection and the scroll position alone, so the user can work in the list while hits
// come in.
void Find::RowsAppended() {
    model_->Append();
}

void Find::SelectionChanged() {
    const int row = logic_.Selected();
    // A negative row means that nothing is selected; it would not make a valid index.
    if (row < 0) {
        results_->clearSelection();
        return;
    }
    const QModelIndex index = model_->index(row, 0);
    results_->setCurrentIndex(index);
    results_->scrollTo(index);
}

void Find::FocusList() {
    results_->setFocus();
}

void Find::ShowWindow() {
    show();
    raise();
}

void Find::Unload() {
    // The window lives on until the deferred deletion, so a second request in that time must do
    // nothing.
    if (unloading_) return;
    unloading_ = true;
    CoordSave::SaveWindowPlacement(*this);
    hide();
    // Clearing the pointer now lets Instance build a fresh window even while this one awaits
    // deletion.
    if (TheWindow() == this) TheWindow() = nullptr;
    // The search that asked for the unload may still be on the stack.
    deleteLater();
}

bool Find::eventFilter(QObject* watched, QEvent* event) {
    // The focus event is only observed and still reaches the widget.
    if (event->type() == QEvent::FocusIn) {
        // The default button follows the focus: Show in the list, Find in the text and the kinds.
        const bool list = watched == results_;
        bShow_->setDefault(list);
        bFind_->setDefault(!list);
    }
    if (watched != results_ && event->type() == QEvent::KeyPress) {
        // A tool window has no default button of its own: Enter in "Find what" or on a kind is
        // the click on Find that the default button stands for.
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries the keypad modifier, which is masked out. With Shift,
        // Ctrl or Alt the key goes on to the widget.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // During a search this click stops it, just as one with the mouse would.
            bFind_->click();
            return true;
        }
    }
    if (watched == results_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Handled here and consumed, so the tree view's own copy does not run as well.
        if ((key->modifiers() & Qt::ControlModifier) && key->key() == Qt::Key_C) {
            ListViewFunc::CopyToClipboard(*results_);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            SelectFromView();
            logic_.ShowSelectedResult();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Find::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape hides the window without asking the logic, so the results are kept and a running
        // search goes on.
        hide();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        // The search continues from the row chosen in the view, so the logic must learn of it
        // first.
        SelectFromView();
        logic_.FindAgain();
        return;
    }
    QWidget::keyPressEvent(event);
}

void Find::closeEvent(QCloseEvent* event) {
    // Qt must not close the window itself; each outcome is carried out by hand below, and Refuse
    // leaves the window open.
    event->ignore();
    // spontaneous() is true when the window system sent the event, as for the close button, and
    // false when the program called close().
    switch (logic_.CloseRequest(event->spontaneous())) {
        case FindLogic::Close::Hide:
            hide();
            return;
        case FindLogic::Close::Unload:
            Unload();
            return;
        case FindLogic::Close::Refuse:
            return;
    }
}

}  // namespace codrovan
