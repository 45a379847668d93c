/*
 * Lets the user choose, create or empty a folder, with SelectFolderLogic deciding and the dialog
 * showing its state. Each user action is passed to logic_, and Refresh then redraws list, drive,
 * name and buttons from it; no widget holds state of its own that matters. GetAnyFolder and
 * GetEmptyFolder build a dialog and give it to Run, which returns the chosen path or an empty
 * string.
 */
#include "toolkit/dialogs/ui/SelectFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Filename.h"

namespace codrovan {
namespace {

using QtText::Q;
using QtText::U;

// The folder must be shown before the suggested name is set, and Refresh has to follow because
// calls made through Logic() don't redraw the widgets. A null suggested leaves the name as
// ShowFolder set it.
std::u16string Run(SelectFolderDialog& dialog, const std::u16string& defaultPath,
                   const std::u16string& caption, const std::u16string* suggested) {
    dialog.setWindowTitle(Q(caption));
    dialog.Logic().ShowFolder(defaultPath);
    if (suggested) dialog.Logic().SetNameOnly(*suggested);
    dialog.Refresh();
    VISUALFX::SetDialogFont(dialog);
    // A long caption ("Analyze all source files in directory path") is read whole in the title
    // bar: the dialog is as wide as it, with room for the title bar's buttons.
    const int titleWidth =
        QFontMetrics(QApplication::font()).horizontalAdvance(dialog.windowTitle()) * 6 / 5 + 120;
    // A caption 400 pixels wide asks for 400 * 6 / 5 + 120 = 600 pixels.
    if (dialog.width() < titleWidth) dialog.resize(titleWidth, dialog.height());
    // The minimum keeps the layout from making the dialog narrower again; a larger minimum already
    // set is kept.
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), titleWidth));
    // Centring needs the final width, so it comes after the resizing.
    if (QWidget* owner = dialog.parentWidget()) VISUALFX::CenterFormOver(*owner, dialog);
    dialog.exec();
    // The outcome is read from the logic and not from exec(), so a cancelled dialog gives an empty
    // string even if a name was typed.
    return dialog.Logic().Accepted() ? dialog.Logic().Name() : std::u16string();
}

}  // namespace

SelectFolderDialog::SelectFolderDialog(QWidget* owner, bool requireEmpty, bool requireWritable,
                                       SelectFolderCalls calls)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      logic_(requireEmpty, requireWritable, std::move(calls)) {
    setObjectName(QStringLiteral("SelectFolder"));
    setWindowTitle(QStringLiteral("Select directory"));
    dirList_ = new QListWidget(this);
    dirList_->setObjectName(QStringLiteral("DirList"));
    driveList_ = new QComboBox(this);
    driveList_->setObjectName(QStringLiteral("DriveList"));
    auto* label = new QLabel(QStringLiteral("&Directory:"), this);
    dirName_ = new QLineEdit(this);
    dirName_->setObjectName(QStringLiteral("DirName"));
    label->setBuddy(dirName_);
    view_ = new QPushButton(QStringLiteral("&View"), this);
    view_->setObjectName(QStringLiteral("ViewFolder"));
    view_->setToolTip(QStringLiteral("Explore directory contents"));
    create_ = new QPushButton(QStringLiteral("&Create"), this);
    create_->setObjectName(QStringLiteral("Create"));
    warnNotEmpty_ = new QLabel(QStringLiteral("Directory not empty."), this);
    warnNotEmpty_->setObjectName(QStringLiteral("WarnNotEmpty"));
    warnNotEmpty_->setAlignment(Qt::AlignCenter);
    warnNotEmpty_->setStyleSheet(QStringLiteral("color: red"));
    kill_ = new QPushButton(QStringLiteral("Delete all files"), this);
    kill_->setObjectName(QStringLiteral("bKill"));
    kill_->setToolTip(QStringLiteral("Delete all files in directory"));
    ok_ = new QPushButton(QStringLiteral("&Select"), this);
    ok_->setObjectName(QStringLiteral("OK"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));

    auto* nameFrame = new QFrame(this);
    nameFrame->setFrameShape(QFrame::Box);
    auto* nameLayout = new QGridLayout(nameFrame);
    nameLayout->addWidget(label, 0, 0);
    nameLayout->addWidget(dirName_, 0, 1, 1, 2);
    nameLayout->addWidget(view_, 1, 1);
    nameLayout->addWidget(create_, 1, 2);
    nameLayout->addWidget(warnNotEmpty_, 2, 0, 1, 2);
    nameLayout->addWidget(kill_, 2, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(dirList_);
    layout->addWidget(driveList_);
    layout->addWidget(nameFrame);
    layout->addLayout(buttons);

    // The drives must be in the box before the Refresh at the end, which looks up the current one
    // by its text.
    FillDrives();
    // textEdited reports typing only. With textChanged, the setText in Refresh would come back
    // here as if the user had edited the name.
    connect(dirName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic_.NameEdited(U(text));
        Refresh();
    });
    // A single click only updates the controls; opening an entry is left to itemActivated and the
    // keys.
    connect(dirList_, &QListWidget::itemClicked, this, [this] {
        logic_.UpdateControls();
        Refresh();
    });
    connect(dirList_, &QListWidget::itemActivated, this, &SelectFolderDialog::OpenEntry);
    // activated comes only from the user's choice, so the setCurrentIndex in Refresh doesn't
    // change the drive again.
    connect(driveList_, &QComboBox::activated, this, [this](int index) {
        logic_.DriveChanged(U(driveList_->itemText(index)));
        Refresh();
    });
    connect(view_, &QPushButton::clicked, this, [this] { logic_.View(); });
    connect(create_, &QPushButton::clicked, this, [this] {
        logic_.Create();
        Refresh();
    });
    connect(kill_, &QPushButton::clicked, this, [this] {
        VISUALFX::ShowHourglass();
        logic_.DeleteAllFiles();
        VISUALFX::RestoreMousePointer();
        Refresh();
    });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // When Select() returns false, the dialog stays open for another choice.
        if (logic_.Select()) accept();
    });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The filter serves all three input widgets for the change of default button, but handles keys
    // for the folder list alone.
    dirList_->installEventFilter(this);
    driveList_->installEventFilter(this);
    dirName_->installEventFilter(this);
    Refresh();
}

SelectFolderDialog::~SelectFolderDialog() = default;

void SelectFolderDialog::FillDrives() {
    driveList_->clear();
    for (const std::u16string& drive : logic_.Drives()) driveList_->addItem(Q(drive));
}

// Rebuilds the list from the logic. Old items are destroyed, so no item pointer may be used after
// a call.
void SelectFolderDialog::FillList() {
    dirList_->clear();
    const std::vector<FolderListEntry> entries = logic_.ListEntries();
    int level = 0;
    for (const FolderListEntry& entry : entries) {
        // Each ancestor one step further in, the subfolders one step inside the folder shown.
        auto* item = new QListWidgetItem(QString(2 * level, QLatin1Char(' ')) + Q(entry.text), dirList_);
        // Entries with a negative index are the folder shown and its ancestors, and each moves the
        // following ones in. Indexes -2, -1, 0, 1 get 0, 2, 4 and 4 spaces, since subfolders don't
        // raise the level.
        if (entry.index < 0) ++level;
        // The visible text is indented, so the path and index are stored beside it for OpenEntry
        // and the key handling.
        item->setData(Qt::UserRole, Q(entry.path));
        item->setData(Qt::UserRole + 1, entry.index);
        // Index -1 is the folder shown, which becomes the current entry.
        if (entry.index == -1) dirList_->setCurrentItem(item);
    }
}

void SelectFolderDialog::OpenEntry(QListWidgetItem* item) {
    if (!item) return;
    // The path is copied out first because Refresh destroys the item.
    const std::u16string path = U(item->data(Qt::UserRole).toString());
    if (path.empty()) return;
    logic_.ShowFolder(path);
    Refresh();
}

void SelectFolderDialog::Refresh() {
    // Setting the widgets below could lead back here; the flag makes such a nested call return at
    // once.
    if (refreshing_) return;
    refreshing_ = true;
    FillList();
    const int drive = driveList_->findText(Q(logic_.Drive()));
    // A drive that isn't in the box leaves the selection as it is.
    if (drive >= 0) driveList_->setCurrentIndex(drive);
    // setText moves the cursor to the end, so the name is written only when it differs. Otherwise
    // typing in the middle of a name would throw the cursor out at each key.
    if (U(dirName_->text()) != logic_.Name()) dirName_->setText(Q(logic_.Name()));
    const SelectFolderControls& c = logic_.Controls();
    // The text colour is set on every pass, so the red disappears as soon as the name is no longer
    // marked.
    QPalette palette = dirName_->palette();
    palette.setColor(QPalette::Text, c.nameRed ? QColor(Qt::red) : this->palette().color(QPalette::Text));
    dirName_->setPalette(palette);
    ok_->setEnabled(c.selectEnabled);
    warnNotEmpty_->setVisible(c.warnVisible);
    if (c.warnVisible) warnNotEmpty_->setText(Q(c.warnText));
    kill_->setVisible(c.deleteVisible);
    create_->setEnabled(c.createEnabled);
    view_->setEnabled(c.viewEnabled);
    refreshing_ = false;
}

// Returning true swallows a key, so neither the list nor the dialog acts on it as well.
bool SelectFolderDialog::eventFilter(QObject* watched, QEvent* event) {
    // Enter selects from the name box and opens an entry in the lists.
    if (event->type() == QEvent::FocusIn) ok_->setDefault(watched == dirName_);
    if (watched == dirList_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        QListWidgetItem* current = dirList_->currentItem();
        // With no current entry the path is empty and the index -1, and the keys below then open
        // nothing.
        const std::u16string path = current ? U(current->data(Qt::UserRole).toString()) : std::u16string();
        const int index = current ? current->data(Qt::UserRole + 1).toInt() : -1;
        switch (key->key()) {
            case Qt::Key_Backspace:
            case Qt::Key_Left: {
                if (path.empty()) return true;
                // The step up starts from the selected entry's path, so it depends on the
                // selection and not just on the folder shown.
                logic_.ShowFolder(Filename::GetAbsolutePath(path, u".."));
                Refresh();
                return true;
            }
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                if (!path.empty()) OpenEntry(current);
                return true;
            case Qt::Key_Right:
                // Only subfolders open with the right arrow; on the folder shown or an ancestor
                // the key does nothing.
                if (index >= 0) OpenEntry(current);
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

namespace SelectFolder {

// With suggestNewDirectory, defaultPath serves twice: as the folder to show and as the name put
// into the box.
std::u16string GetAnyFolder(const std::u16string& defaultPath, const std::u16string& caption,
                            bool requireWritable, bool suggestNewDirectory, QWidget* owner) {
    SelectFolderDialog dialog(owner, false, requireWritable);
    return Run(dialog, defaultPath, caption, suggestNewDirectory ? &defaultPath : nullptr);
}

// The dialog is built with requireEmpty set, and no name is suggested beyond what ShowFolder sets.
std::u16string GetEmptyFolder(const std::u16string& defaultPath, bool deleteFiles,
                              const std::u16string& caption, bool requireWritable, QWidget* owner) {
    SelectFolderDialog dialog(owner, true, requireWritable);
    return Run(dialog, defaultPath, caption, nullptr);
}

}  // namespace SelectFolder
}  // namespace codrovan
