/*
 * Runs a modal editor over a table of directory and URL pairs. The constructor copies the stored
 * rows into a tree widget, and from then on that widget holds the working copy: adding, editing
 * and removing touch only its items. Saving reads the items back through Rows() and hands them to
 * conversion_, while cancelling drops them. Both ways of closing pass through done(), which
 * records the window placement. Widgets are placed by hand in LayOut(), which runs once at
 * construction and again on every resize.
 */
#include "readers/projects/ui/URLConversionConfig.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "toolkit/widgets/QtText.h"

namespace codrovan {
namespace {

// Measures in pixels (15 twips per pixel).
constexpr int kDesignWidth = 448;
constexpr int kDesignHeight = 210;
constexpr int kMinimumWidth = 467;
constexpr int kMinimumHeight = 267;
constexpr int kMargin = 8;
constexpr int kButtonWidth = 84;
constexpr int kButtonHeight = 25;

using QtText::Q;

using QtText::U;

}  // namespace

// The null tests must come first in the initializers because store_ and the two services are
// references. conversion_ is built on store_, so store_ has to stay declared before it in the
// class. Services passed in are not owned and must outlive the window, since the destructor may
// still call coordSave_.
URLConversionConfig::URLConversionConfig(QWidget* owner, SettingsStore* store, ISelectFolder* selectFolder,
                                         ICoordSave* coordSave)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      store_(store ? *store : SettingsStore::Instance()),
      conversion_(store_),
      selectFolder_(selectFolder ? *selectFolder : DefaultSelectFolder()),
      coordSave_(coordSave ? *coordSave : DefaultCoordSave()) {
    setObjectName(QStringLiteral("URLConversionConfig"));
    setWindowTitle(tr("URL conversion for web projects"));
    setModal(true);
    // Set before LayOut() runs, because the font decides how tall the wrapped description becomes.
    setFont(QApplication::font("QMessageBox"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({tr("Local directory"), tr("URL")});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);  // only the directory is edited, by Edit or F2
    list_->header()->setStretchLastSection(true);
    // Key presses go to the focused list, not to the dialog, so F2 has to be caught through
    // eventFilter().
    list_->installEventFilter(this);

    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("Description"));
    description_->setWordWrap(true);
    description_->setText(tr(
        "Codrovan does not support HTTP retrieval for web projects (.vbproj files). You can convert any URL "
        "to a "
        "local directory name here. New conversions are added automatically when opening a .sln file with an "
        "HTTP reference."));

    auto makeButton = [this](const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        // Push buttons in a dialog are auto-default, so the focused one would take over Enter.
        // Turning that off leaves Save as the default button.
        button->setAutoDefault(false);
        return button;
    };
    bAdd_ = makeButton("bAdd", tr("&Add..."));
    bRemove_ = makeButton("bRemove", tr("&Remove"));
    bEdit_ = makeButton("bEdit", tr("&Edit"));
    bSave_ = makeButton("bSave", tr("Save"));
    bCancel_ = makeButton("bCancel", tr("Cancel"));
    bSave_->setDefault(true);
    connect(bAdd_, &QPushButton::clicked, this, &URLConversionConfig::Add);
    connect(bRemove_, &QPushButton::clicked, this, &URLConversionConfig::Remove);
    connect(bEdit_, &QPushButton::clicked, this, &URLConversionConfig::Edit);
    connect(bSave_, &QPushButton::clicked, this, &URLConversionConfig::Save);
    connect(bCancel_, &QPushButton::clicked, this, &QDialog::reject);

    for (const URLConversionRow& row : conversion_.List()) {
        auto* item = new QTreeWidgetItem(list_, {Q(row.localDirectory), Q(row.url)});
        // Tree items are not editable by default, and editItem() in Edit() does nothing without
        // this flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }

    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // The larger of each pair wins: max(448, 467) by max(210, 267) gives a first size of 467 by
    // 267. A stored placement may replace it in the next step, so the restore has to follow.
    resize(std::max(kDesignWidth, kMinimumWidth), std::max(kDesignHeight, kMinimumHeight));
    coordSave_.RestoreWindowPlacement(*this, true, 0);
    // A hidden widget gets its resize event only when it is shown, so the children are placed here
    // once by hand.
    LayOut();
}

URLConversionConfig::~URLConversionConfig() {
    // Covers a window destroyed without done() having run. The flag keeps the placement from being
    // saved twice.
    if (!placementSaved_) coordSave_.SaveWindowPlacement(*this);
}

// accept() and reject() both end here, so this one override saves the placement for Save, Cancel
// and Escape alike. It does so before the base class hides the window.
void URLConversionConfig::done(int result) {
    coordSave_.SaveWindowPlacement(*this);
    placementSaved_ = true;
    QDialog::done(result);
}

// Reads column 0 as the directory and column 1 as the URL, in display order, the same order in
// which the constructor filled them.
std::vector<URLConversionRow> URLConversionConfig::Rows() const {
    std::vector<URLConversionRow> rows;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        rows.push_back({U(item->text(0)), U(item->text(1))});
    }
    return rows;
}

void URLConversionConfig::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    LayOut();
}

// Puts the buttons in a column at the right, the description at the bottom left and the list in
// what remains. At a width of 467 the buttons start at 467 - 84 - 4 = 379, and list and label are
// both 379 - 8 - 4 = 367 wide. The lower bounds of 50 and 30 keep sizes positive in a very small
// window.
void URLConversionConfig::LayOut() {
    const int innerWidth = width();
    const int innerHeight = height();
    const int buttonsLeft = innerWidth - kButtonWidth - 4;
    int top = kMargin;
    for (QPushButton* button : {bAdd_, bRemove_, bEdit_, bSave_, bCancel_}) {
        button->setGeometry(buttonsLeft, top, kButtonWidth, kButtonHeight);
        // A wider gap after Edit sets Save and Cancel apart: the tops are 8, 37, 66, then 66 + 25
        // + 24 = 115, and 144.
        top += kButtonHeight + (button == bEdit_ ? 3 * kMargin : kMargin / 2);
    }
    const int labelWidth = std::max(buttonsLeft - kMargin - 4, 50);
    // The wrapped text needs more height as the label narrows, so the height is asked for the
    // width just computed and the list gives up the space.
    const int labelHeight = description_->heightForWidth(labelWidth);
    const int labelTop = innerHeight - labelHeight - 3;
    description_->setGeometry(kMargin, labelTop, labelWidth, labelHeight);
    list_->setGeometry(kMargin, kMargin, std::max(buttonsLeft - 4 - kMargin, 50),
                       std::max(labelTop - kMargin - 4, 30));
    // The last column reaches the right edge.
    list_->header()->setStretchLastSection(true);
}

bool URLConversionConfig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier |
                                                             Qt::AltModifier)) == Qt::NoModifier) {
            Edit();
            // Consumes the key so that the list does not handle it as well.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void URLConversionConfig::Add() {
    InputBoxRequest request;
    request.prompt = u"URL:";
    request.title = u"Add new URL";
    request.defaultText = u"http://localhost/";
    const std::optional<std::u16string> url = TheHost().Prompts().InputBox(request);
    // No value means the prompt was cancelled; an empty URL is treated the same way.
    if (!url || url->empty()) return;
    const std::u16string start = DazavazMainModule::GetDazavazDirectory();
    const std::u16string folder = selectFolder_.GetAnyFolder(start, u"Select path of " + *url, false, false);
    if (folder.empty()) return;
    auto* item = new QTreeWidgetItem(list_, {Q(folder), Q(*url)});
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    list_->setCurrentItem(item);
    list_->setFocus();
    // Reached only after a folder was chosen, so cancelling either prompt leaves this directory
    // alone. It is set at once and does not wait for Save.
    DazavazMainModule::SetDazavazDirectory(folder, false);
}

// Opens the editor on the directory column of the current row; with no current row only the focus
// moves.
void URLConversionConfig::Edit() {
    list_->setFocus();
    if (QTreeWidgetItem* item = list_->currentItem()) list_->editItem(item, 0);
}

void URLConversionConfig::Remove() {
    // An item can be current without being selected, and then nothing is removed. Deleting a tree
    // item also takes it out of the widget.
    if (QTreeWidgetItem* item = list_->currentItem(); item && item->isSelected()) delete item;
}

void URLConversionConfig::Save() {
    // A store that cannot be written keeps the old table; the user's edits stay in the window.
    if (!conversion_.SaveList(Rows())) {
        TheHost().Prompts().MsgBox(u"The URL conversions could not be saved.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbCritical, u"URL conversion for web projects");
        return;
    }
    // Closes through done(), so the placement is saved only after the table was written.
    accept();
}

}  // namespace codrovan
