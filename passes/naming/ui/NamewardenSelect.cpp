/*
 * Lists the stored naming standards, lets the user manage them and hands back the name of the one
 * chosen. Display runs the whole dialog: Prepare fills the list, exec waits for the user, and
 * Result turns the selected row into a name. Adding, modifying, renaming and importing end in
 * FillList, which reads the names again from the settings and selects the one concerned, while
 * removing takes its row out directly. The flag selected_ tells a choice from a plain close, so it
 * has to be set before the modal loop ends.
 */
#include "passes/naming/ui/NamewardenSelect.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "passes/naming/Namewarden.h"
#include "passes/naming/Standards.h"
#include "passes/naming/ui/DialogSupport.h"
#include "passes/naming/ui/NamewardenAbout.h"
#include "passes/naming/ui/NamewardenConfig.h"
#include "platform/Host.h"
#include "platform/SettingsStore.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/Filename.h"
#include "vbruntime/PROFILE32.h"
#include "vbruntime/ProgramInfo.h"
#include "vbruntime/TextView.h"

namespace codrovan {
namespace {

constexpr std::u16string_view kTitle = u"Namewarden";
constexpr std::u16string_view kOptions = u"Options\\Namewarden";
constexpr std::u16string_view kStandards = u"Options\\Namewarden\\Standards";
// Captions and patterns alternate between the bars, so this gives two filters: "*.std" first, then
// every file. Export and Import share it.
constexpr std::u16string_view kFilter = u"Standards (*.std)|*.std|All files|*.*";

// Set while the list generates the built-in standards, so a store that keeps nothing cannot make
// the list generate them again and again.
bool& Regenerating() {
    // One flag for the whole process, returned by reference so that FillList can both test and set
    // it.
    static bool guard = false;
    return guard;
}

// Writes the three built-in standards, each over a stored one of the same name.
void GenerateBuiltIns() {
    Standards standard;
    const std::pair<std::u16string_view, StandardStyle> builtIns[] = {
        {u"VB 3-6 & NET", StandardStyle::AllVersions},
        {u"VB 3-6", StandardStyle::VB3to6},
        {u"VB.NET", StandardStyle::VBNet},
    };
    for (const auto& [name, style] : builtIns) {
        standard.Name = std::u16string(name);
        standard.Restore(style, false);
        // The try sits inside the loop, so a failure on one built-in standard still lets the
        // remaining ones be written.
        try {
            standard.SaveToRegistry(name, true);
        } catch (const VBError&) {
            // Settings that cannot be written leave the list without that standard.
        }
    }
}

std::vector<std::u16string> StoredNames() {
    std::vector<std::u16string> names;
    // The entry names in this section are the standards' names; the values are not needed here.
    // The order does not matter because the list widget sorts.
    for (const auto& [name, value] : SettingsStore::Instance().ReadSection(kStandards)) names.push_back(name);
    return names;
}

// An ampersand of a standard's name shows as itself, not as an access key.
QString Escaped(std::u16string_view name) {
    QString text = ToQString(name);
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

QPushButton* Button(const char* caption, const char* name, const char* tooltip, bool enabled,
                    QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    if (tooltip) button->setToolTip(QString::fromUtf8(tooltip));
    button->setEnabled(enabled);
    // In a QDialog a push button is auto-default unless told otherwise, and would take over the
    // Enter key when focused. Switching that off leaves Enter to bSelect_.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// CustomizeWindowHint drops the usual window decorations, so just the title and the close button
// named here remain. Buttons that need a selected row start disabled, and OnListClick and FillList
// enable them later.
NamewardenSelect::NamewardenSelect(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("NamewardenSelect"));
    setWindowTitle(ToQString(kTitle));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    list_->setSortingEnabled(true);
    curStdName_ = new QLabel(QStringLiteral("Current standard: "), this);
    curStdName_->setObjectName(QStringLiteral("CurStdName"));
    bAdd_ = Button("&Add...", "bAdd", "Add new standard", true, this);
    bModify_ = Button("&Modify...", "bModify", "Modify the selected standard", false, this);
    bRemove_ = Button("&Remove...", "bRemove", "Remove the selected standard", false, this);
    bRename_ = Button("Re&name...", "bRename", "Rename the selected standard", false, this);
    bExport_ = Button("&Export...", "bExport", "Export the selected standard to a file", false, this);
    bImport_ = Button("&Import...", "bImport", "Import a standard from a file", true, this);
    bSelect_ = Button("&Select standard", "bSelect", nullptr, false, this);
    bSelect_->setDefault(true);
    bClose_ = Button("&Close", "bClose", nullptr, true, this);

    auto* menuBar = new QMenuBar(this);
    QMenu* help = menuBar->addMenu(QStringLiteral("&Help"));
    QAction* helpTopic = help->addAction(QStringLiteral("&Namewarden help"));
    helpTopic->setShortcut(QKeySequence(Qt::Key_F1));
    QAction* about = help->addAction(QStringLiteral("&About..."));
    about->setVisible(true);
    help->addSeparator();
    closeAction_ = help->addAction(QStringLiteral("&Close"));
    connect(about, &QAction::triggered, this, [this] { Namewarden::ShowAbout(this); });
    connect(helpTopic, &QAction::triggered, this, [] {
        // The program's help pages live under www/, with their copy on the web site as fallback.
        htmlhelp::ShowProgramHelp(u"namewarden.html");
    });
    connect(closeAction_, &QAction::triggered, this, &NamewardenSelect::CloseWithoutChoosing);

    auto* column = new QVBoxLayout;
    for (QPushButton* b : {bAdd_, bModify_, bRemove_, bRename_, bExport_, bImport_}) column->addWidget(b);
    column->addStretch(1);
    auto* grid = new QGridLayout;
    grid->addWidget(list_, 0, 0);
    grid->addLayout(column, 0, 1);
    grid->addWidget(curStdName_, 1, 0, 1, 2);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(bSelect_);
    bottom->addWidget(bClose_);
    auto* layout = new QVBoxLayout(this);
    // A QDialog has no menu bar of its own; handing it to the layout reserves room for it above
    // the list.
    layout->setMenuBar(menuBar);
    layout->addLayout(grid, 1);
    layout->addLayout(bottom);

    // This signal also fires when code changes the selection, so the setCurrentRow call in
    // FillList updates the buttons just as a click does.
    connect(list_, &QListWidget::itemSelectionChanged, this, &NamewardenSelect::OnListClick);
    // The signal passes the clicked item, which Choose does not take; Qt drops the extra argument,
    // and Result reads the selection instead.
    connect(list_, &QListWidget::itemDoubleClicked, this, &NamewardenSelect::Choose);
    connect(bSelect_, &QPushButton::clicked, this, &NamewardenSelect::Choose);
    connect(bClose_, &QPushButton::clicked, this, &NamewardenSelect::CloseWithoutChoosing);
    connect(bAdd_, &QPushButton::clicked, this, &NamewardenSelect::AddStandard);
    connect(bModify_, &QPushButton::clicked, this, &NamewardenSelect::ModifyStandard);
    connect(bRemove_, &QPushButton::clicked, this, &NamewardenSelect::RemoveStandard);
    connect(bRename_, &QPushButton::clicked, this, &NamewardenSelect::Rename);
    connect(bExport_, &QPushButton::clicked, this, &NamewardenSelect::Export);
    connect(bImport_, &QPushButton::clicked, this, &NamewardenSelect::Import);

    VISUALFX::SetDialogFont(*this);
    FontSettings::Show(1, *list_, 10);
    FontSettings::Show(1, *curStdName_, 10);
    // The size is given in twips, 1440 to the inch: at 96 dots per inch, 15 twips make a pixel and
    // this comes to 400 by 280 pixels.
    resize(VISUALFX::TwipsToPixelsX(6000), VISUALFX::TwipsToPixelsY(4200));
}

// The dialog lives on the stack and is still alive after exec, so Result can read the selected row
// from its list.
std::u16string NamewardenSelect::Display(std::u16string_view stdName, QWidget* owner) {
    NamewardenSelect dialog(owner);
    dialog.Prepare(stdName);
    dialog.exec();
    return dialog.Result();
}

void NamewardenSelect::Prepare(std::u16string_view stdName) {
    // Cleared for each showing, so a window that is shown again cannot report an earlier choice.
    // Closing from the title bar relies on this too, as it does not pass through
    // CloseWithoutChoosing.
    selected_ = false;
    FillList(stdName);
    ShowCurrent(stdName);
}

std::u16string NamewardenSelect::Result() const {
    const QString name = ListBoxFunc::GetSelectedText(*list_);
    // Both conditions are needed: a row may be highlighted when the user merely closes the window,
    // and that must give an empty name.
    return selected_ && !name.isEmpty() ? FromQString(name) : std::u16string();
}

void NamewardenSelect::ShowCurrent(std::u16string_view name) {
    curStdName_->setText(QStringLiteral("Current standard: ") + Escaped(name));
}

void NamewardenSelect::FillList(std::u16string_view selectName) {
    list_->clear();
    // The built-in standards are written once and the flag is stored after them, so one that the
    // user removes later does not return at the next filling. A missing flag reads as false and
    // starts the generation.
    if (!PROFILE32::ReadSetting(kOptions, u"v2Generated", false)) {
        GenerateBuiltIns();
        PROFILE32::StoreSetting(kOptions, u"v2Generated", true);
    }
    const std::vector<std::u16string> names = StoredNames();
    if (names.empty()) {
        // An empty store gets the built-in standards again, whatever v2Generated says. The inner
        // FillList call finds the guard set, so if the store is still empty it stops there instead
        // of recursing without end.
        if (!Regenerating()) {
            Regenerating() = true;
            GenerateBuiltIns();
            FillList(selectName);
            Regenerating() = false;
        }
    } else {
        {
            // Signals are held back just while rows are added. The blocker must be gone before
            // setCurrentRow below, or OnListClick would not run and Modify, Remove and Select
            // would not be enabled.
            const QSignalBlocker blocker(list_);
            for (const std::u16string& name : names) list_->addItem(ToQString(name));
        }
        // Looked up after the filling, since sorting decides the final row. A negative index means
        // the name is not listed, and then no row is selected here.
        const int index = ListBoxFunc::FindText(*list_, ToQString(selectName));
        if (index >= 0) list_->setCurrentRow(index);
    }
    // When selectName is not found no selection signal follows, so these two buttons are worked
    // out here as well as in OnListClick.
    const bool any = !list_->selectedItems().isEmpty();
    bExport_->setEnabled(any);
    bRename_->setEnabled(any);
}

void NamewardenSelect::OnListClick() {
    const bool any = !list_->selectedItems().isEmpty();
    // Remove needs more than one row, counted when the selection changes: with three standards it
    // is enabled, with a single one it is not.
    bRemove_->setEnabled(list_->count() > 1);
    bModify_->setEnabled(true);
    bSelect_->setEnabled(true);
    bExport_->setEnabled(any);
    bRename_->setEnabled(any);
}

void NamewardenSelect::Choose() {
    // Set before done, because done ends the modal loop and Display then asks Result at once.
    selected_ = true;
    hide();
    done(QDialog::Accepted);
    // Handles the events already waiting, such as repainting what the dialog covered, before the
    // caller goes on with the chosen standard.
    QApplication::processEvents();
}

void NamewardenSelect::CloseWithoutChoosing() {
    selected_ = false;
    done(QDialog::Rejected);
}

void NamewardenSelect::AddStandard() {
    const std::u16string name = NamewardenConfig::DisplayAdd(this);
    // An empty name means that nothing was saved, so the list and its selection stay as they are.
    if (!name.empty()) FillList(name);
}

void NamewardenSelect::ModifyStandard() {
    const QString selected = ListBoxFunc::GetSelectedText(*list_);
    if (selected.isEmpty()) return;
    // The editor may hand back another name than it was given, so the list is filled again and the
    // returned name is selected.
    FillList(NamewardenConfig::DisplayReg(FromQString(selected), this));
}

void NamewardenSelect::RemoveStandard() {
    const QString selected = ListBoxFunc::GetSelectedText(*list_);
    if (selected.isEmpty()) return;
    const std::u16string name = FromQString(selected);
    if (TheHost().Prompts().MsgBox(u"Remove the standard '" + name + u"'?", MsgBoxButtons::vbYesNo,
                                   MsgBoxIcon::vbQuestion, std::u16string(kTitle)) != MsgBoxResult::vbYes)
        return;
    Namewarden::DeleteStandard(name);
    // takeItem removes the row but passes its ownership to the caller, hence the delete.
    delete list_->takeItem(list_->currentRow());
    if (list_->count() > 0) list_->setCurrentRow(0);
    // Removing the standard in use leaves no current one: the label says so and Close is disabled,
    // so that the Select button is the way on.
    if (name == Namewarden::GetSelectedStandard()) {
        bClose_->setEnabled(false);
        curStdName_->setText(QStringLiteral("Current standard: <not selected>"));
    }
}

// Renaming is a load, a save under the new name and then a deletion of the old one. In that order
// a failed save leaves the old standard stored. Turning "VB 3-6" into "vb 3-6" saves and skips the
// deletion, since the two names are equal apart from case.
void NamewardenSelect::Rename() {
    const QString selected = ListBoxFunc::GetSelectedText(*list_);
    if (selected.isEmpty()) {
        TheHost().Prompts().MsgBox(u"Select a standard to rename.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(kTitle));
        return;
    }
    const std::u16string oldName = FromQString(selected);
    Standards standard;
    if (!standard.LoadFromRegistry(oldName, true)) return;
    InputBoxRequest request;
    request.prompt = u"Rename as";
    request.title = u"Rename standard " + oldName;
    request.defaultText = oldName;
    const std::optional<std::u16string> newName = TheHost().Prompts().InputBox(request);
    // No value and an empty text both end the renaming before anything is written.
    if (!newName || newName->empty()) return;
    try {
        if (!standard.SaveToRegistry(*newName, true)) return;
    } catch (const VBError&) {
        return;
    }
    // Stored names ignore letter case: deleting the old name after a rename that only changes the
    // case would delete the standard just saved.
    if (!TextView::EqualsNoCase(*newName, oldName)) Namewarden::DeleteStandard(oldName);
    // If the renamed standard is the one in use, the label and both names kept by Namewarden must
    // follow, or they would go on naming a standard that is no longer stored.
    if (oldName == Namewarden::GetSelectedStandard()) {
        ShowCurrent(*newName);
        Namewarden::SetSelectedStandard(*newName);
        Namewarden::SetSelectedAtStart(*newName);
    }
    FillList(*newName);
}

void NamewardenSelect::Export() {
    const std::u16string name = FromQString(ListBoxFunc::GetSelectedText(*list_));
    if (name.empty()) return;
    FileDialogRequest request;
    request.save = true;
    request.title = u"Export standard " + name + u" as";
    request.filter = std::u16string(kFilter);
    request.defaultExtension = u"std";
    request.flags = FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly |
                    FileDialogFlags::PathMustExist | FileDialogFlags::NoReadOnlyReturn;
    // The file is asked for before the standard is loaded; an empty path means there is no file to
    // write, and the export ends.
    const std::u16string file = TheHost().Prompts().FileDialog(request).path;
    if (file.empty()) return;
    Standards standard;
    if (!standard.LoadFromRegistry(name, true)) return;
    try {
        standard.SaveToFile(file);
    } catch (const VBError& error) {
        TheHost().Prompts().MsgBox(u"Error #" + U16(std::to_string(error.Number())) +
                                       u" while exporting standard: " + FromUtf8(error.Description()),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(kTitle));
        // Leaves here so that the success message below is not shown after a failed write.
        return;
    }
    TheHost().Prompts().MsgBox(u"Standard " + name + u" exported to file " + Filename::GetName(file),
                               MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, std::u16string(kTitle));
}

void NamewardenSelect::Import() {
    FileDialogRequest request;
    request.title = u"Import standard";
    request.filter = std::u16string(kFilter);
    request.defaultExtension = u"std";
    request.flags = FileDialogFlags::FileMustExist | FileDialogFlags::PathMustExist |
                    FileDialogFlags::HideReadOnly | FileDialogFlags::DontAddToRecent;
    const std::u16string file = TheHost().Prompts().FileDialog(request).path;
    if (file.empty()) return;
    Standards standard;
    // The file is read before a name is asked for, so one that cannot be loaded ends the import
    // without touching the settings.
    if (!standard.LoadFromFile(file)) return;
    InputBoxRequest ask;
    ask.prompt = u"Import standard as:";
    ask.title = std::u16string(kTitle);
    // The suggestion comes from the file's name, not from a name inside the file, and the user may
    // change it.
    ask.defaultText = Filename::GetBaseName(file);
    const std::optional<std::u16string> name = TheHost().Prompts().InputBox(ask);
    if (!name || name->empty()) return;
    try {
        if (!standard.SaveToRegistry(*name, true)) return;
    } catch (const VBError&) {
        return;
    }
    // Shows and selects the imported standard in the list; the current standard stays what it was
    // until the user selects another.
    FillList(*name);
}

}  // namespace codrovan
