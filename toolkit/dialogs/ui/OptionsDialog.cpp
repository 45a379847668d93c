/*
 * Lets the user edit the general options held in an OptionsDialogLogic, with the widgets as a thin
 * layer over it. The constructor builds the groups, loads them from logic_ and only then connects
 * the signals. While the dialog is open, the directory and reset controls talk to logic_ directly.
 * On OK, Take copies every choice into logic_ and logic_.Ok() decides whether the dialog may
 * close. Cancel closes it without either step.
 */
#include "toolkit/dialogs/ui/OptionsDialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "toolkit/dialogs/CoordSave.h"
#include "toolkit/dialogs/ui/SelectFolder.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

// Only empty hooks are filled, so a caller's own picker or reset function stays in force. The
// owner pointer is merely stored here and used when the picker runs, which matters because the
// constructor passes a dialog still being built.
OptionsDialogLogic::Hooks WithPicker(OptionsDialogLogic::Hooks hooks, QWidget* owner) {
    if (!hooks.selectFolder)
        hooks.selectFolder = [owner](const std::u16string& defaultPath) {
            return SelectFolder::GetAnyFolder(defaultPath, u"Select directory", false, false, owner);
        };
    if (!hooks.resetPlacements) hooks.resetPlacements = [] { CoordSave::ResetWindowPlacements(); };
    return hooks;
}

// Adds the button both to the layout, for its place, and to the group, which lets just one of its
// buttons be checked.
QRadioButton* Radio(const char* name, const QString& caption, QWidget* parent, QVBoxLayout* layout,
                    QButtonGroup* group) {
    auto* button = new QRadioButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    layout->addWidget(button);
    group->addButton(button);
    return button;
}

}  // namespace

// logic_ gets its hooks before any widget exists. The folder picker is owned by this dialog, not
// by its owner, so it opens over the options.
OptionsDialog::OptionsDialog(QWidget* owner, OptionsDialogLogic::Hooks hooks)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      logic_(WithPicker(std::move(hooks), this)) {
    setObjectName(QStringLiteral("OptionsDialog"));
    setWindowTitle(QStringLiteral("General options"));
    auto* layout = new QVBoxLayout(this);

    auto* names = new QGroupBox(QStringLiteral("Refer to VB 3-6 files by"), this);
    auto* namesLayout = new QVBoxLayout(names);
    auto* namesGroup = new QButtonGroup(names);
    // The array index is the flag's value: 0 for the file name, 1 for the module name.
    moduleName_[0] =
        Radio("oModuleName0", QStringLiteral("&File name (Form1.frm)"), names, namesLayout, namesGroup);
    moduleName_[1] =
        Radio("oModuleName1", QStringLiteral("&Module name (Form1)"), names, namesLayout, namesGroup);
    layout->addWidget(names);

    auto* late = new QGroupBox(QStringLiteral("Late-bound object member references"), this);
    auto* lateLayout = new QVBoxLayout(late);
    auto* lateGroup = new QButtonGroup(late);
    // Here the index runs against the flag: ignoreLateBound true stands for button 0, false for
    // button 1.
    lateBinding_[0] =
        Radio("oLateBinding0", QStringLiteral("&Ignore late-bound references"), late, lateLayout, lateGroup);
    lateBinding_[1] = Radio("oLateBinding1", QStringLiteral("&Accept all syntactically possible references"),
                            late, lateLayout, lateGroup);
    layout->addWidget(late);

    auto* directory = new QGroupBox(QStringLiteral("Default directory"), this);
    auto* directoryLayout = new QVBoxLayout(directory);
    auto* directoryGroup = new QButtonGroup(directory);
    optLastDir_ = Radio("optLastDir", QStringLiteral("Last &used directory"), directory, directoryLayout,
                        directoryGroup);
    auto* fixedRow = new QHBoxLayout;
    // This button has no caption, as the path box beside it serves as one. It goes into a row with
    // the box and "..." instead of through Radio, but joins the same group so that it excludes
    // optLastDir_.
    optFixedDir_ = new QRadioButton(directory);
    optFixedDir_->setObjectName(QStringLiteral("optFixedDir"));
    directoryGroup->addButton(optFixedDir_);
    fixedDir_ = new QLineEdit(directory);
    fixedDir_->setObjectName(QStringLiteral("FixedDir"));
    selectDir_ = new QPushButton(QStringLiteral("..."), directory);
    selectDir_->setObjectName(QStringLiteral("SelectDir"));
    fixedRow->addWidget(optFixedDir_);
    fixedRow->addWidget(fixedDir_);
    fixedRow->addWidget(selectDir_);
    directoryLayout->addLayout(fixedRow);
    layout->addWidget(directory);

    auto* windows = new QGroupBox(QStringLiteral("Window positions"), this);
    auto* windowsLayout = new QHBoxLayout(windows);
    reset_ = new QPushButton(QStringLiteral("&Reset"), windows);
    reset_->setObjectName(QStringLiteral("ResetWindowCoordinates"));
    windowsLayout->addWidget(reset_);
    windowsLayout->addStretch();
    layout->addWidget(windows);

    auto* codepage = new QGroupBox(QStringLiteral("Default source &codepage"), this);
    auto* codepageLayout = new QHBoxLayout(codepage);
    encoding_ = new QComboBox(codepage);
    encoding_->setObjectName(QStringLiteral("cboEncoding"));
    // Entries keep the order of Codepages(), since selectedCodepage is used as the combo box index
    // both on loading and in Take.
    for (const CodepageEntry& entry : logic_.Codepages()) encoding_->addItem(Q(entry.text), entry.codePage);
    codepageLayout->addWidget(encoding_);
    layout->addWidget(codepage);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Cancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    VISUALFX::SetDialogFont(*this);
    // The state is loaded before the signals are connected, so no handler runs on a half-filled
    // dialog. That is why UpdateEnabled is called by hand afterwards.
    lateBinding_[logic_.ignoreLateBound ? 0 : 1]->setChecked(true);
    moduleName_[logic_.moduleName ? 1 : 0]->setChecked(true);
    (logic_.fixedDirectory ? optFixedDir_ : optLastDir_)->setChecked(true);
    fixedDir_->setText(Q(logic_.fixedDirText));
    encoding_->setCurrentIndex(logic_.selectedCodepage);
    UpdateEnabled();

    // toggled comes on switching either way. The focus moves to the path box only when it has just
    // become usable and the dialog is on screen.
    connect(optFixedDir_, &QRadioButton::toggled, this, [this] {
        logic_.fixedDirectory = optFixedDir_->isChecked();
        UpdateEnabled();
        if (fixedDir_->isEnabled() && isVisible()) fixedDir_->setFocus();
    });
    // The typed path goes into logic_ first, so SelectDir works from what the box shows, and the
    // result is then read back into the box.
    connect(selectDir_, &QPushButton::clicked, this, [this] {
        logic_.fixedDirText = fixedDir_->text().toStdU16String();
        logic_.SelectDir();
        fixedDir_->setText(Q(logic_.fixedDirText));
    });
    connect(reset_, &QPushButton::clicked, this, [this] {
        logic_.ResetWindowCoordinates();
        // logic_ decides after the reset whether the button can be used again.
        reset_->setEnabled(logic_.ResetEnabled());
    });
    // When Ok() refuses, the dialog stays open with the focus on the path box and the entries as
    // they were typed.
    connect(ok, &QPushButton::clicked, this, [this] {
        Take();
        if (logic_.Ok())
            accept();
        else
            fixedDir_->setFocus();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void OptionsDialog::UpdateEnabled() {
    fixedDir_->setEnabled(optFixedDir_->isChecked());
    selectDir_->setEnabled(optFixedDir_->isChecked());
}

// Must run before logic_.Ok(), which would otherwise judge the older values. A combo box without a
// current entry reports -1, which is stored as index 0.
void OptionsDialog::Take() {
    logic_.ignoreLateBound = lateBinding_[0]->isChecked();
    logic_.moduleName = moduleName_[1]->isChecked();
    logic_.fixedDirectory = optFixedDir_->isChecked();
    logic_.fixedDirText = fixedDir_->text().toStdU16String();
    logic_.selectedCodepage = encoding_->currentIndex() < 0 ? 0 : encoding_->currentIndex();
}

// Nothing is returned: the dialog and its logic_ live only for this call, which blocks until the
// user closes the window.
void OptionsDialog::ShowGeneralOptions(QWidget* owner, OptionsDialogLogic::Hooks hooks) {
    OptionsDialog dialog(owner, std::move(hooks));
    VISUALFX::CenterOnScreen(dialog);
    dialog.exec();
}

}  // namespace codrovan
