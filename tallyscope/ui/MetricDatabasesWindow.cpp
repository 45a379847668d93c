/*
 * Shows the search paths and the database files found on them, and lets the user edit, delete and
 * rename files. The controller holds the paths, rows, selection and sort order. Most commands go
 * through Act, which runs a controller method and then has Sync rebuild both lists from that
 * state. While Sync works, syncing_ mutes the list signals, so the rebuild cannot change the
 * selection it is copying. An event filter on the file list handles the Delete key and the context
 * menu, and the window's placement is kept from one showing to the next.
 */
#include "tallyscope/ui/MetricDatabasesWindow.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>
#include <QTreeWidget>
#include <algorithm>

#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// Twips at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

using QtText::Q;

// Integer division drops the remainder: 1000 twips become 66 pixels.
QRect Pixels(const MetricDatabases::Rect& r) {
    return QRect(r.Left / kTwipsPerPixel, r.Top / kTwipsPerPixel, r.Width / kTwipsPerPixel,
                 r.Height / kTwipsPerPixel);
}

}  // namespace

MetricDatabasesWindow::MetricDatabasesWindow(MetricDatabases::Services services, QWidget* parent)
    : QDialog(parent), logic_(std::move(services)) {
    setObjectName("frmMetricDatabases");
    setWindowTitle(QStringLiteral("Tallyscope Databases (*.mtx)"));
    setSizeGripEnabled(true);
    searchPaths_ = new QLabel(QStringLiteral("Search &paths:"), this);
    paths_ = new QListWidget(this);
    paths_->setObjectName("PathList");
    searchPaths_->setBuddy(paths_);
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(name);
        // Without this, Enter in one of the lists would press a button, as buttons in a QDialog
        // are auto-default.
        b->setAutoDefault(false);
        return b;
    };
    addPath_ = button("bAddPath", "&Add path...");
    removePath_ = button("bRemovePath", "&Remove path");
    found_ = new QLabel(QStringLiteral("&Found *.mtx database files:"), this);
    files_ = new QTreeWidget(this);
    files_->setObjectName("FileList");
    files_->setRootIsDecorated(false);
    files_->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Path"), QStringLiteral("Project")});
    files_->header()->setSectionsClickable(true);
    files_->header()->setStretchLastSection(true);
    files_->setContextMenuPolicy(Qt::DefaultContextMenu);
    // The filter sees the tree's key and context menu events before the tree does; eventFilter
    // below relies on that.
    files_->installEventFilter(this);
    found_->setBuddy(files_);
    details_ = new QLabel(QStringLiteral("File details"), this);
    details_->setObjectName("lblFileDetails");
    edit_ = button("bEditDatabase", "&Edit file");
    delete_ = button("bDeleteFile", "Delete file...");
    close_ = button("bClose", "&Done");
    popup_ = new QMenu(this);
    QAction* editItem = popup_->addAction(QStringLiteral("&Edit"));
    popup_->setDefaultAction(editItem);
    QAction* deleteItem = popup_->addAction(QStringLiteral("&Delete..."));
    QAction* renameItem = popup_->addAction(QStringLiteral("&Rename..."));

    VISUALFX::SetDialogFont(*this);
    IconLib::SetFormIcons(*this, IconLib::Program::Tallyscope, 2, false);
    // The controller's sizes are in twips and Qt wants pixels.
    setMinimumSize(MetricDatabases::kMinWidth / kTwipsPerPixel, MetricDatabases::kMinHeight / kTwipsPerPixel);
    resize(MetricDatabases::kDesignWidth / kTwipsPerPixel, MetricDatabases::kDesignHeight / kTwipsPerPixel);

    connect(paths_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_) logic_.SelectPath(row);
    });
    // A click on the row that is already current comes only through this signal, as the current
    // item does not change then.
    connect(files_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (syncing_) return;
        logic_.ClickRow(files_->indexOfTopLevelItem(item));
        details_->setText(Q(logic_.FileDetails()));
    });
    // Covers moves by keyboard too. The item is null when the tree has no current item, and the
    // controller then gets -1.
    connect(files_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (!syncing_) logic_.ClickRow(item != nullptr ? files_->indexOfTopLevelItem(item) : -1);
    });
    connect(files_, &QTreeWidget::itemDoubleClicked, this, [this] { Act(&MetricDatabases::EditFile); });
    // Sorting is not enabled on the tree itself: the controller orders the rows, and Sync shows
    // them in that order.
    connect(files_->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        logic_.ClickColumn(column);
        Sync();
    });
    connect(addPath_, &QPushButton::clicked, this, [this] { Act(&MetricDatabases::AddPath); });
    connect(removePath_, &QPushButton::clicked, this, [this] { Act(&MetricDatabases::RemovePath); });
    connect(edit_, &QPushButton::clicked, this, [this] { Act(&MetricDatabases::EditFile); });
    connect(delete_, &QPushButton::clicked, this, [this] { Act(&MetricDatabases::DeleteFile); });
    connect(editItem, &QAction::triggered, this, [this] { Act(&MetricDatabases::EditFile); });
    connect(deleteItem, &QAction::triggered, this, [this] { Act(&MetricDatabases::DeleteFile); });
    connect(renameItem, &QAction::triggered, this, [this] { Act(&MetricDatabases::RenameFile); });
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);

    // The controller has to gather its rows before Sync can copy them.
    logic_.Refresh();
    Sync();
    // Centring comes first, since it would otherwise undo a placement that has just been restored.
    VISUALFX::CenterForm(*this);
    CoordSave::RestoreWindowPlacement(*this, true, 0, -1, true);
}

MetricDatabasesWindow::~MetricDatabasesWindow() = default;

void MetricDatabasesWindow::Display(MetricDatabases::Services services, QWidget* parent) {
    MetricDatabasesWindow window(std::move(services), parent);
    window.exec();
}

// Accepting, rejecting and closing the dialog all end here, which makes it the one place to save
// the placement. It is saved before the base class hides the window, and the flag keeps a second
// call from saving again.
void MetricDatabasesWindow::done(int result) {
    if (!placementSaved_) {
        placementSaved_ = true;
        CoordSave::SaveWindowPlacement(*this);
    }
    QDialog::done(result);
}

void MetricDatabasesWindow::Act(void (MetricDatabases::*action)()) {
    (logic_.*action)();
    Sync();
}

void MetricDatabasesWindow::Sync() {
    // Clearing and filling the lists emits row changes, some of them with no row at all. Without
    // the flag these would reach SelectPath and ClickRow and overwrite the selection that is read
    // further down.
    syncing_ = true;
    paths_->clear();
    for (const std::u16string& path : logic_.Paths()) paths_->addItem(Q(path));
    paths_->setCurrentRow(logic_.SelectedPath());
    files_->clear();
    for (const MetricDatabases::FileRow& row : logic_.Rows())
        files_->addTopLevelItem(new QTreeWidgetItem({Q(row.File), Q(row.Path), Q(row.Dazavaz)}));
    // Without a selected row no item is made current, and topLevelItem is not asked for a negative
    // index.
    if (logic_.SelectedRow() >= 0) files_->setCurrentItem(files_->topLevelItem(logic_.SelectedRow()));
    files_->header()->setSortIndicatorShown(true);
    // This only draws the arrow in the header; the rows already came sorted.
    files_->header()->setSortIndicator(logic_.SortColumn(),
                                       logic_.SortAscending() ? Qt::AscendingOrder : Qt::DescendingOrder);
    details_->setText(Q(logic_.FileDetails()));
    syncing_ = false;
}

void MetricDatabasesWindow::PlaceControls() {
    const auto rects = MetricDatabases::Layout(width() * kTwipsPerPixel, height() * kTwipsPerPixel);
    // The order must match that of the rectangles from Layout, because the two are paired by index
    // alone. A control moved in this list would get another one's place.
    QWidget* controls[MetricDatabases::kControlCount] = {
        searchPaths_, paths_, addPath_, removePath_, found_, files_, details_, edit_, delete_, close_};
    for (int i = 0; i < MetricDatabases::kControlCount; ++i) {
        QRect place = Pixels(rects[static_cast<size_t>(i)]);
        // A caption sized for the design's font grows to its text in the dialog font.
        if (qobject_cast<QLabel*>(controls[i]) != nullptr)
            place.setWidth(std::max(place.width(), controls[i]->sizeHint().width()));
        controls[i]->setGeometry(place);
    }
}

void MetricDatabasesWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceControls();
}

bool MetricDatabasesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == files_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers();
        if (key->key() == Qt::Key_Delete) {
            // The controller gets the modifier keys as well and decides what the key does; the
            // lists are rebuilt only when it returns true. The key is consumed either way, so the
            // tree never handles it.
            if (logic_.FileListKey(46, mods & Qt::ShiftModifier, mods & Qt::ControlModifier,
                                   mods & Qt::AltModifier))
                Sync();
            return true;
        }
        if (key->key() == Qt::Key_Menu && logic_.SelectedRow() >= 0) {
            // The row's rectangle is relative to the viewport, so its lower left corner is mapped
            // from there to the screen, and the menu opens just below the row.
            const QRect row = files_->visualItemRect(files_->topLevelItem(logic_.SelectedRow()));
            popup_->popup(files_->viewport()->mapToGlobal(row.bottomLeft()));
            return true;
        }
    }
    if (watched == files_ && event->type() == QEvent::ContextMenu) {
        auto* menu = static_cast<QContextMenuEvent*>(event);
        // Only a request by mouse opens the menu here, at the pointer, since the Menu key is dealt
        // with above and would open it twice. The event is consumed even when no row is selected.
        if (menu->reason() == QContextMenuEvent::Mouse && logic_.SelectedRow() >= 0)
            popup_->popup(menu->globalPos());
        return true;
    }
    // Events not consumed above, a Menu key without a selected row among them, take their normal
    // way.
    return QDialog::eventFilter(watched, event);
}

}  // namespace codrovan
