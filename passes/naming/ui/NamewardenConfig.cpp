/*
 * Lets the user edit a naming standard held in the member standard_, which the controls show and
 * change. Prefix and suffix edits go into standard_ with every change of text, while the Misc page
 * is copied back by StoreMisc just before a test or a save. DisplayAdd and DisplayReg fill
 * standard_ first, then call SetUp to load the controls, then run the dialog modally. The number
 * of a page serves as tab index, array index and record kind at once. The flag suppressChange_
 * keeps text set by the program from being stored as if the user had typed it.
 */
#include "passes/naming/ui/NamewardenConfig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "passes/naming/ui/DialogSupport.h"
#include "passes/naming/ui/NamewardenTry.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/ListSelect.h"
#include "toolkit/widgets/QuilTabPages.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

// Title of the message boxes; the window itself uses kCaption, preceded by the standard's name
// when it has one.
constexpr std::u16string_view kTitle = u"Namewarden";
constexpr const char* kCaption = "Standard configuration";

// The explanations beside the list of each record page.
const std::vector<std::vector<const char*>> kPageLabels = {
    {"Scope prefixes and suffixes for variables, parameters, constants, and procedures.",
     "Enum constant = scope prefix/suffix for constants defined inside Enum...End Enum.",
     "Global = Public in standard modules, thus globally accessible.",
     "Public = Public in Class, Form, Structure, Interface, UserControl and related.",
     "Type field = scope prefix/suffix for fields defined inside Type...End Type. VB.NET Structure fields "
     "are "
     "handled like normal variables."},
    {"Type prefixes and suffixes for variables, parameters, functions, properties and Type fields. No effect "
     "on "
     "constants.",
     "Default (any other type) is useful for rare data types, such as object variables for which no data "
     "type "
     "setting exists."},
    {"Type prefixes and suffixes for controls on forms. Also for variables declared as control type.",
     "Write control names without any library name: CommonDialog, not MSComCtl.Commondialog.",
     "Settings on this page have no effect on VB.NET projects."},
    {"Type prefixes and suffixes for names of modules, forms, classes and the like. Note: Scope is not "
     "checked for "
     "them.",
     "Type prefix/suffix for variables, parameters, functions and type fields declared as a name listed "
     "here. "
     "(VB 3-6)",
     "No effect on physical filenames on disk."},
    {"Control pointer and Array prefix/suffix is appended before/after other type prefixes or suffixes."},
};

// The examples of the Special page, caption and code.
const std::pair<const char*, const char*> kSpecialExamples[] = {
    {"Array prefix example:", "Dim aiAge(1 To 10) As Integer"},
    {"Array suffix example:", "Dim int_arr_Age(1 To 10) As Integer"},
    {"Control pointer prefix example:", "Dim otxtName As TextBox"},
};
const char* const kSpecialNotes[] = {
    "Constant: Type prefix/suffix for Consts.",
    "Enum: Type prefix/suffix for Enum names.",
    "Type: Type prefix/suffix for Type names. (VB 3-6)",
    "Type fields and enum constants: See Scope tab. Structure fields in VB.NET are handled like normal "
    "variables.",
};

// Describes one combo box of the Misc page and the switch it edits. The vectors entries and values
// run in parallel: values[e] is attached as item data to entries[e], so both need the same length.
// The pointer to member lets DisplayMisc and StoreMisc handle all the boxes in one loop.
struct LevelList {
    const char* name;
    std::vector<const char*> entries;
    std::vector<int> values;
    CheckLevel NamingSwitches::*member;
};

// Indexed in step with levels_, whose size drives the loops, so a row added or removed here needs
// the same change there. An entry's position is not its value: "Ignore controls" is the second
// entry, index 1, but carries the value 2, the same as the "Ignore" entries of the three-way
// lists.
const LevelList kLevelLists[] = {
    {"cboVars",
     {"Check variables", "Check private and local variables", "Ignore variables"},
     {0, 1, 2},
     &NamingSwitches::CheckVars},
    {"cboConsts",
     {"Check constants", "Check private and local constants", "Ignore constants"},
     {0, 1, 2},
     &NamingSwitches::CheckConsts},
    {"cboParams",
     {"Check parameters", "Check parameters, ignore Declare params", "Ignore parameters"},
     {0, 1, 2},
     &NamingSwitches::CheckParams},
    {"cboFuncs",
     {"Check functions", "Check only private functions", "Ignore functions"},
     {0, 1, 2},
     &NamingSwitches::CheckFuncs},
    {"cboSubs",
     {"Check subs", "Check only private subs", "Ignore subs"},
     {0, 1, 2},
     &NamingSwitches::CheckSubs},
    {"cboProps",
     {"Check property procedures", "Check only private property procedures", "Ignore property procedures"},
     {0, 1, 2},
     &NamingSwitches::CheckProps},
    {"cboCtrls", {"Check controls (VB 3-6)", "Ignore controls"}, {0, 2}, &NamingSwitches::CheckCtrls},
    {"cboModules", {"Check module names", "Ignore module names"}, {0, 2}, &NamingSwitches::CheckModules},
    {"cboStructs",
     {"Check Types and Enums", "Check only private Types and Enums", "Ignore Types and Enums"},
     {0, 1, 2},
     &NamingSwitches::CheckStructs},
};

// Word wrap lets the long explanations fold into the column beside the list instead of widening
// the dialog. The parent owns the label.
QLabel* Note(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

// Buttons in a QDialog are auto-default unless told otherwise, and would take over the Enter key
// when focused. Switching that off leaves Enter to the one button made default explicitly, Save.
QPushButton* Button(const char* caption, const char* name, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

// The tooltip may be null, in which case none is set; the caption and name must not be.
QCheckBox* Check(const char* caption, const char* name, const char* tooltip, QWidget* parent) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    if (tooltip) box->setToolTip(QString::fromUtf8(tooltip));
    return box;
}

// The help context of a page: the scope, type, special and general topics.
int PageHelpContext(int page) {
    // Takes the tab index. The default branch serves the Ignore page (5) and the Misc page (6),
    // and also an index that matches no page, such as -1.
    switch (page) {
        case 0:
            return 661;
        case 1:
        case 2:
        case 3:
            return 662;
        case 4:
            return 665;
        default:
            return 660;
    }
}

}  // namespace

// Builds the pages and buttons but loads no settings: the controls show nothing of standard_ until
// SetUp has run.
NamewardenConfig::NamewardenConfig(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("NamewardenConfig"));
    setWindowTitle(QString::fromLatin1(kCaption));
    tabs_ = new QuilTabPages(QuilTabLogic::kAtTop, this);
    tabs_->Bar()->ShowAccessKeys(true);
    const char* tabs[] = {"&Scopes", "&Types", "&Controls", "M&odules", "S&pecial"};
    // The record pages have to be added first and in this order, so that tab index, kind and help
    // topic agree. Ignore then becomes page 5 and Misc page 6, the numbers their object names
    // carry.
    for (int kind = 0; kind < kRecordPages; ++kind)
        tabs_->AddPage(QString::fromLatin1(tabs[kind]), RecordPage(kind));
    tabs_->AddPage(QStringLiteral("&Ignore"), IgnorePage());
    tabs_->AddPage(QStringLiteral("&Misc"), MiscPage());
    connect(tabs_, &QuilTabPages::CurrentChanged, this, [this](int index) { SetHelpContext(index); });

    auto* bDefault = Button("Default", "bDefault", this);
    bDefault->setToolTip(QStringLiteral("Restore back to default values"));
    auto* bTest = Button("T&est", "bTest", this);
    bSave_ = Button("Save", "bSave", this);
    bSave_->setDefault(true);
    auto* bCancel = Button("Cancel", "bCancel", this);
    connect(bDefault, &QPushButton::clicked, this, &NamewardenConfig::RestoreDefaults);
    connect(bTest, &QPushButton::clicked, this, &NamewardenConfig::TryStandard);
    connect(bSave_, &QPushButton::clicked, this, &NamewardenConfig::Save);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bDefault);
    buttons->addWidget(bTest);
    buttons->addStretch(1);
    buttons->addWidget(bSave_);
    buttons->addWidget(bCancel);
    // The fixed size constraint ties the window to the size its layout asks for, so the user
    // cannot resize it and it follows when SetUp resizes the tabs.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The font and the event filters come last because findChildren sees just the widgets that
    // exist at this moment. A control created later would not pass its keys through eventFilter.
    VISUALFX::SetDialogFont(*this);
    // The dialog sees the keys first, whichever control has the focus.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// Builds one page with a record list and its prefix and suffix fields. The kind must lie between 0
// and kRecordPages - 1, since it indexes the member arrays and is cast to NamingRecordKind.
QWidget* NamewardenConfig::RecordPage(int kind) {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page%1").arg(kind));
    auto* list = new QListWidget(page);
    list->setObjectName(QStringLiteral("MainList"));
    // Because the list sorts itself, a row says nothing about which record it shows. The record
    // number travels as item data instead, and lookups go through that.
    list->setSortingEnabled(true);
    mainList_[kind] = list;
    auto* notes = new QVBoxLayout;
    for (const char* text : kPageLabels[static_cast<size_t>(kind)]) notes->addWidget(Note(text, page));
    if (kind == 4) {
        auto* examples = new QGridLayout;
        int row = 0;
        for (const auto& [caption, code] : kSpecialExamples) {
            examples->addWidget(new QLabel(QString::fromUtf8(caption), page), row, 0);
            auto* sample = new QLabel(QString::fromUtf8(code), page);
            sample->setObjectName(QStringLiteral("Example"));
            examples->addWidget(sample, row++, 1);
        }
        notes->addLayout(examples);
        for (const char* text : kSpecialNotes) notes->addWidget(Note(text, page));
    }
    notes->addStretch(1);
    // Records can be added and removed on the Types and Controls pages alone. On the other pages
    // no buttons are created, which is why ShowRecord and RemoveSelected test the pointer before
    // using it.
    if (kind == 1 || kind == 2) {
        addRecord_[kind] = Button("&Add...", "AddRecord", page);
        removeRecord_[kind] = Button("&Remove", "RemoveRecord", page);
        removeRecord_[kind]->setEnabled(false);
        auto* row = new QHBoxLayout;
        row->addWidget(addRecord_[kind]);
        row->addWidget(removeRecord_[kind]);
        row->addStretch(1);
        notes->addLayout(row);
        const auto recordKind = static_cast<NamingRecordKind>(kind);
        connect(addRecord_[kind], &QPushButton::clicked, this,
                [this, list, recordKind] { AddNewRecord(*list, recordKind, u"Add new"); });
        // The fields are emptied while the record is still selected, so without suppressChange_
        // each clear would make StoreRecord write to the record about to be removed. They are
        // emptied here because RemoveSelected refills the list silently and ShowRecord does not
        // run to update them.
        connect(removeRecord_[kind], &QPushButton::clicked, this, [this, list, recordKind, kind] {
            suppressChange_ = true;
            prefix_[kind]->clear();
            suffix_[kind]->clear();
            suppressChange_ = false;
            RemoveSelected(*list, recordKind);
        });
    }
    auto* top = new QHBoxLayout;
    top->addWidget(list, 2);
    top->addLayout(notes, 3);

    // Just the modules page gives its labels access keys; there the buddy set below makes Alt+P
    // and Alt+S move the focus to the fields.
    const bool modules = kind == 3;
    prefix_[kind] = new QLineEdit(page);
    prefix_[kind]->setObjectName(QStringLiteral("Prefix"));
    suffix_[kind] = new QLineEdit(page);
    suffix_[kind]->setObjectName(QStringLiteral("Suffix"));
    auto* prefixLabel = new QLabel(
        modules ? QStringLiteral("&Prefixes allowed:") : QStringLiteral("Prefixes allowed:"), page);
    auto* suffixLabel = new QLabel(
        modules ? QStringLiteral("&Suffixes allowed:") : QStringLiteral("Suffixes allowed:"), page);
    prefixLabel->setBuddy(prefix_[kind]);
    suffixLabel->setBuddy(suffix_[kind]);
    auto* affixes = new QGridLayout;
    affixes->addWidget(prefixLabel, 0, 0);
    affixes->addWidget(prefix_[kind], 0, 1);
    affixes->addWidget(suffixLabel, 1, 0);
    affixes->addWidget(suffix_[kind], 1, 1);
    affixes->addWidget(new QLabel(QStringLiteral("Case sensitive, comma delimited."), page), 2, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top, 1);
    layout->addLayout(affixes);
    // Selecting a record fills the fields through ShowRecord, and a change in either field goes
    // back through StoreRecord. ShowRecord's own changes to the text would close this circle, so
    // it raises suppressChange_ while it works.
    connect(list, &QListWidget::itemSelectionChanged, this, [this, kind] { ShowRecord(kind); });
    connect(prefix_[kind], &QLineEdit::textChanged, this, [this, kind] { StoreRecord(kind); });
    connect(suffix_[kind], &QLineEdit::textChanged, this, [this, kind] { StoreRecord(kind); });
    return page;
}

// Names to ignore have no prefix or suffix, so selecting one has nothing to display and merely
// decides whether Remove is enabled.
QWidget* NamewardenConfig::IgnorePage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page5"));
    ignoreList_ = new QListWidget(page);
    ignoreList_->setObjectName(QStringLiteral("IgnoreList"));
    ignoreList_->setSortingEnabled(true);
    auto* addIgnore = Button("&Add...", "AddIgnore", page);
    removeIgnore_ = Button("&Remove", "RemoveIgnore", page);
    connect(addIgnore, &QPushButton::clicked, this,
            [this] { AddNewRecord(*ignoreList_, NamingRecordKind::Ignore, u"Add name to ignore"); });
    connect(removeIgnore_, &QPushButton::clicked, this,
            [this] { RemoveSelected(*ignoreList_, NamingRecordKind::Ignore); });
    connect(ignoreList_, &QListWidget::itemSelectionChanged, this,
            [this] { removeIgnore_->setEnabled(!ignoreList_->selectedItems().isEmpty()); });
    auto* side = new QVBoxLayout;
    side->addWidget(Note("Names to ignore during Namewarden.", page));
    side->addWidget(addIgnore);
    side->addWidget(removeIgnore_);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(ignoreList_, 2);
    layout->addLayout(side, 3);
    return page;
}

// Builds the page of switches. Nothing here writes to standard_; the state stays in the controls
// until StoreMisc reads it.
QWidget* NamewardenConfig::MiscPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("Page6"));
    auto* left = new QGroupBox(page);
    chkScope_ = Check("Check scope", "chkScope", nullptr, left);
    chkType_ = Check("Check type", "chkType", nullptr, left);
    // The two radio buttons exclude each other because they share the parent group box; moving one
    // to another parent would break that.
    optScopeType_[0] = new QRadioButton(QStringLiteral("Scope first, type second"), left);
    optScopeType_[0]->setObjectName(QStringLiteral("optScopeType0"));
    optScopeType_[1] = new QRadioButton(QStringLiteral("Type first, scope second"), left);
    optScopeType_[1]->setObjectName(QStringLiteral("optScopeType1"));
    optScopeType_[0]->setChecked(true);
    lblOrderSample_ = new QLabel(left);
    lblOrderSample_->setObjectName(QStringLiteral("lblOrderSample"));
    QFont sampleFont(QStringLiteral("Liberation Mono"));
    sampleFont.setPointSizeF(8.25);
    lblOrderSample_->setFont(sampleFont);
    // Room for two lines is reserved because the samples have one or two lines, "No check" against
    // "Scope+Name or" and "Name+Scope". The controls below therefore keep their place when the
    // text changes.
    lblOrderSample_->setMinimumHeight(2 * QFontMetrics(sampleFont).lineSpacing());
    chkIgnoreStructScope_ = Check("Ignore scope of Type/Enum", "chkIgnoreStructScope",
                                  "Scope setting not checked for names of user-defined types or Enums", left);
    chkIgnoreConstScope_ = Check("Ignore scope of constants", "chkIgnoreConstScope",
                                 "Scope setting not checked for names of constants", left);
    chkIgnoreArrayType_ =
        Check("Ignore type of arrays", "chkIgnoreArrayType",
              "Type setting not checked for arrays (incl. properties and controls). The array "
              "prefix/suffix set in the Special tab remains.",
              left);
    auto* leftLayout = new QVBoxLayout(left);
    for (QWidget* w : std::initializer_list<QWidget*>{chkScope_, chkType_, optScopeType_[0], optScopeType_[1],
                                                      lblOrderSample_, chkIgnoreStructScope_,
                                                      chkIgnoreConstScope_, chkIgnoreArrayType_})
        leftLayout->addWidget(w);
    leftLayout->addStretch(1);
    // The clicked signal comes from user action and not from setChecked. After DisplayMisc has set
    // the boxes, UpdateOrderSample must therefore be called explicitly, as SetUp and
    // RestoreDefaults do.
    for (QAbstractButton* b :
         std::initializer_list<QAbstractButton*>{chkScope_, chkType_, optScopeType_[0], optScopeType_[1]})
        connect(b, &QAbstractButton::clicked, this, &NamewardenConfig::UpdateOrderSample);

    auto* right = new QGroupBox(page);
    auto* rightLayout = new QVBoxLayout(right);
    for (size_t i = 0; i < levels_.size(); ++i) {
        const LevelList& level = kLevelLists[i];
        levels_[i] = new QComboBox(right);
        levels_[i]->setObjectName(QString::fromLatin1(level.name));
        for (size_t e = 0; e < level.entries.size(); ++e)
            ListBoxFunc::AddItemWithData(*levels_[i], QString::fromUtf8(level.entries[e]), level.values[e]);
        rightLayout->addWidget(levels_[i]);
    }
    rightLayout->addStretch(1);

    chkCONSTCAPS_ =
        Check("Co&nstants in ALL_CAPS (excl. prefixes and suffixes)", "chkCONSTCAPS",
              "To ensure consts in ALL_CAPS, no prefixes/suffixes, check Ignore scope of constants and "
              "make the Constants setting of Special tab empty.",
              page);
    chkProperCase_ = Check("&Require ProperCase (first letter after prefixes in upper case)", "chkProperCase",
                           nullptr, page);
    chkMenuCumu_ =
        Check("C&umulative menu names (mnuFile, mnuFileSave, VB 3-6)", "chkMenuCumu", nullptr, page);
    auto* frames = new QHBoxLayout;
    frames->addWidget(left);
    frames->addWidget(right);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(frames, 1);
    layout->addWidget(chkCONSTCAPS_);
    layout->addWidget(chkProperCase_);
    layout->addWidget(chkMenuCumu_);
    return page;
}

// Creates a new standard from a chosen set of defaults. Cancelling that choice returns an empty
// name without showing the main dialog. Otherwise the result is whatever name standard_ holds when
// the dialog closes; the result of exec is not consulted.
std::u16string NamewardenConfig::DisplayAdd(QWidget* owner) {
    NamewardenConfig dialog(owner);
    const int style = dialog.ChooseDefaults();
    if (style < 0) return {};
    dialog.standard_.Restore(static_cast<StandardStyle>(style), false);
    // The name is cleared after Restore and before SetUp, because SetUp takes an empty name as the
    // sign of a new standard and labels the button "Save...".
    dialog.standard_.Name.clear();
    dialog.SetUp();
    dialog.exec();
    return dialog.standard_.Name;
}

// Edits a stored standard. If loading reports failure, the dialog is not shown and the name
// standard_ then holds is returned.
std::u16string NamewardenConfig::DisplayReg(std::u16string_view name, QWidget* owner) {
    NamewardenConfig dialog(owner);
    if (dialog.standard_.LoadFromRegistry(name, true)) {
        dialog.SetUp();
        dialog.exec();
    }
    return dialog.standard_.Name;
}

// Returns the chosen row, or -1 when the list was not closed with OK. With OK but no current row,
// currentRow is -1 too, so callers need one test for both. They cast the row to StandardStyle, so
// the order of the captions must follow that enum: "VB.NET" is row 2 and becomes style 2.
int NamewardenConfig::ChooseDefaults() {
    ListSelect select(this);
    select.setWindowTitle(QStringLiteral("Select appropriate default settings"));
    const char* entries[] = {"All VB versions", "VB 3-6", "VB.NET", "VBA"};
    for (int i = 0; i < 4; ++i) select.AddItemWithData(QString::fromLatin1(entries[i]), i);
    select.exec();
    if (select.Tag() != QStringLiteral("OK")) return -1;
    return select.List()->currentRow();
}

// Loads the controls from standard_, which must be filled beforehand. UpdateOrderSample has to
// follow FillAllPages, since it reads the check boxes that DisplayMisc sets there.
void NamewardenConfig::SetUp() {
    if (standard_.Name.empty()) {
        setWindowTitle(QString::fromLatin1(kCaption));
        bSave_->setText(QStringLiteral("Save..."));
    } else {
        setWindowTitle(ToQString(standard_.Name) + QStringLiteral(" - ") + QString::fromLatin1(kCaption));
        bSave_->setText(QStringLiteral("Save"));
    }
    FillAllPages();
    UpdateOrderSample();
    VISUALFX::ResizeControl(*tabs_, 6975, 5295);
    tabs_->SetCurrentIndex(0);
}

// Reloads every page from standard_, both at the start and after defaults were restored. FillList
// works silently, so it is the setCurrentRow(0) after it that fires the selection signal and
// brings the first record into the fields.
void NamewardenConfig::FillAllPages() {
    for (int kind : {1, 3, 4, 2, 0}) {
        FillList(*mainList_[kind], static_cast<NamingRecordKind>(kind));
        if (mainList_[kind]->count() > 0) mainList_[kind]->setCurrentRow(0);
    }
    FillList(*ignoreList_, NamingRecordKind::Ignore);
    if (ignoreList_->count() > 0) ignoreList_->setCurrentRow(0);
    removeIgnore_->setEnabled(!ignoreList_->selectedItems().isEmpty());
    SetHelpContext(tabs_->CurrentIndex());
    DisplayMisc();
    for (int kind = 0; kind < kRecordPages; ++kind)
        for (QWidget* control :
             std::initializer_list<QWidget*>{mainList_[kind], prefix_[kind], suffix_[kind]})
            FontSettings::Show(1, *control, 9);
    FontSettings::Show(1, *ignoreList_, 9);
}

// With the list's signals blocked, clearing and refilling does not call ShowRecord on a
// half-filled list. The block ends on return, and no row has been chosen by then: the caller
// selects one or adjusts the buttons itself.
void NamewardenConfig::FillList(QListWidget& list, NamingRecordKind kind) {
    const QSignalBlocker blocker(list);
    list.clear();
    for (const auto& [key, recordNr] : standard_.ListFill(kind))
        ListBoxFunc::AddItemWithData(list, ToQString(key), recordNr);
}

// Copies the selected record into the fields; a number of zero or less means there is none, and
// the texts stay as they are.
void NamewardenConfig::ShowRecord(int kind) {
    QListWidget& list = *mainList_[kind];
    const int recordNr = ListBoxFunc::GetSelectedItemData(list);
    // setText emits textChanged, and the new record is already the selected one. Going from a
    // record with prefix "a" and suffix "x" to one with "b" and "y", setting the prefix would make
    // StoreRecord save "b" and "x" to the new record, and its "y" would be lost before it was
    // read.
    suppressChange_ = true;
    if (recordNr > 0) {
        prefix_[kind]->setText(ToQString(standard_.Record(recordNr).Prefixes));
        suffix_[kind]->setText(ToQString(standard_.Record(recordNr).Suffixes));
    }
    if (removeRecord_[kind]) removeRecord_[kind]->setEnabled(recordNr > 0 && standard_.Removable(recordNr));
    suppressChange_ = false;
}

// Runs on every change in either field and saves both together, so standard_ is current without
// any apply step. Text typed while no record is selected is not stored.
void NamewardenConfig::StoreRecord(int kind) {
    if (suppressChange_) return;
    const int recordNr = ListBoxFunc::GetSelectedItemData(*mainList_[kind]);
    if (recordNr <= 0) return;
    standard_.SaveRecord(FromQString(prefix_[kind]->text()), FromQString(suffix_[kind]->text()), recordNr);
}

// Asks for a name and adds a record with empty prefixes and suffixes. A cancelled input box and an
// empty name both end it quietly, while a result of 0 from Add is reported as an existing name.
void NamewardenConfig::AddNewRecord(QListWidget& list, NamingRecordKind kind, const std::u16string& title) {
    InputBoxRequest request;
    request.prompt = u"Name:";
    request.title = title;
    const std::optional<std::u16string> name = TheHost().Prompts().InputBox(request);
    if (!name || name->empty()) return;
    const int32_t recordNr = standard_.Add(*name, u"", u"", kind);
    if (recordNr == 0) {
        TheHost().Prompts().MsgBox(u"Setting for " + *name + u" already exists.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(kTitle));
        return;
    }
    // Sorting may put the new record anywhere, so its row is looked up by record number. Selecting
    // it fires the selection signal, which on a record page empties the fields through ShowRecord,
    // ready for typing.
    FillList(list, kind);
    list.setCurrentRow(ListBoxFunc::FindItemData(list, recordNr));
}

// Removes the selected record and leaves the list with no selection. As FillList sends no signal,
// the Remove buttons are disabled by hand. The test for Ignore comes first because that kind has
// no place among the record page buttons.
void NamewardenConfig::RemoveSelected(QListWidget& list, NamingRecordKind kind) {
    const int recordNr = ListBoxFunc::GetSelectedItemData(list);
    if (recordNr <= 0) return;
    standard_.Remove(recordNr);
    FillList(list, kind);
    if (&list == ignoreList_) removeIgnore_->setEnabled(false);
    if (kind != NamingRecordKind::Ignore && removeRecord_[static_cast<int>(kind)])
        removeRecord_[static_cast<int>(kind)]->setEnabled(false);
}

// Matches the sample text and the dependent controls to the two main check boxes. The order of
// scope and type matters when both are checked, so the radio buttons are enabled in that case
// alone. Disabled controls keep their state, and StoreMisc still saves it.
void NamewardenConfig::UpdateOrderSample() {
    const bool scope = chkScope_->isChecked();
    const bool type = chkType_->isChecked();
    QString sample;
    if (scope && type)
        sample = optScopeType_[0]->isChecked() ? QStringLiteral("Scope+Type+Name or\r\nName+Scope+Type")
                                               : QStringLiteral("Type+Scope+Name or\r\nName+Type+Scope");
    else if (scope)
        sample = QStringLiteral("Scope+Name or\r\nName+Scope");
    else if (type)
        sample = QStringLiteral("Type+Name or\r\nName+Type");
    else
        sample = QStringLiteral("No check");
    lblOrderSample_->setText(sample);
    optScopeType_[0]->setEnabled(scope && type);
    optScopeType_[1]->setEnabled(scope && type);
    chkIgnoreStructScope_->setEnabled(scope);
    chkIgnoreConstScope_->setEnabled(scope);
    chkIgnoreArrayType_->setEnabled(type);
}

// Remembers the topic for the F1 key, which keyPressEvent reads later.
void NamewardenConfig::SetHelpContext(int page) {
    helpContext_ = PageHelpContext(page);
}

// Copies the switches into the Misc page; StoreMisc is the counterpart and must cover the same
// members.
void NamewardenConfig::DisplayMisc() {
    const NamingSwitches& s = standard_.Switches;
    chkScope_->setChecked(s.CheckScope);
    chkType_->setChecked(s.CheckType);
    // Only the wanted button is checked, as the group then unchecks the other.
    optScopeType_[s.ScopeBeforeType ? 0 : 1]->setChecked(true);
    chkIgnoreStructScope_->setChecked(s.IgnoreStructScope);
    chkIgnoreConstScope_->setChecked(s.IgnoreConstScope);
    chkIgnoreArrayType_->setChecked(s.IgnoreArrayType);
    // Each box is positioned by value and not by index: the value 2 for CheckCtrls selects index
    // 1, "Ignore controls". A negative search result is raised to 0, so the box shows its first
    // entry instead of going blank.
    for (size_t i = 0; i < levels_.size(); ++i)
        levels_[i]->setCurrentIndex(
            std::max(0, ListBoxFunc::FindItemData(*levels_[i], static_cast<int>(s.*kLevelLists[i].member))));
    chkCONSTCAPS_->setChecked(s.ConstALLCAPS);
    chkProperCase_->setChecked(s.ProperCase);
    chkMenuCumu_->setChecked(s.MenuCumu);
}

// Must run before standard_ is tested or saved, as changes on the Misc page reach it by no other
// way.
void NamewardenConfig::StoreMisc() {
    NamingSwitches& s = standard_.Switches;
    s.CheckScope = chkScope_->isChecked();
    s.CheckType = chkType_->isChecked();
    s.ScopeBeforeType = optScopeType_[0]->isChecked();
    s.IgnoreStructScope = chkIgnoreStructScope_->isChecked();
    s.IgnoreConstScope = chkIgnoreConstScope_->isChecked();
    s.IgnoreArrayType = chkIgnoreArrayType_->isChecked();
    // Stores the item data and not the index, so index 1 of the controls box is written as 2.
    for (size_t i = 0; i < levels_.size(); ++i)
        s.*kLevelLists[i].member = static_cast<CheckLevel>(ListBoxFunc::GetSelectedItemData(*levels_[i]));
    s.ConstALLCAPS = chkCONSTCAPS_->isChecked();
    s.ProperCase = chkProperCase_->isChecked();
    s.MenuCumu = chkMenuCumu_->isChecked();
}

// Replaces the records and switches being edited with a chosen set of defaults; cancelling the
// choice leaves them alone. Window title and button text are not renewed, since that is done by
// SetUp. Nothing here calls SaveToRegistry, so Save is still the step that does.
void NamewardenConfig::RestoreDefaults() {
    const int style = ChooseDefaults();
    if (style < 0) return;
    standard_.Restore(static_cast<StandardStyle>(style), true);
    FillAllPages();
    UpdateOrderSample();
    TheHost().Prompts().MsgBox(u"Default settings restored.", MsgBoxButtons::vbOKOnly,
                               MsgBoxIcon::vbInformation, std::u16string(kTitle));
}

// Tests the standard with the current edits, saved or not, and leaves the dialog open.
void NamewardenConfig::TryStandard() {
    StoreMisc();
    NamewardenTry::Instance().Try(standard_);
}

// The dialog closes just when SaveToRegistry returns true; on false it stays open without a
// message from here. VBError is caught inside the slot because Qt does not support exceptions
// passing through its event loop.
void NamewardenConfig::Save() {
    StoreMisc();
    try {
        if (standard_.SaveToRegistry(u"", false)) accept();
    } catch (const VBError& error) {
        // The settings could not be written: the dialog stays open with the edits.
        TheHost().Prompts().MsgBox(FromUtf8(error.Description()), MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbExclamation, std::u16string(kTitle));
    }
}

// Installed on the child widgets by the constructor, this offers each key press to the tabs before
// the focused control can use it. Returning true ends the event there. The cast relies on the type
// test before it.
bool NamewardenConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && tabs_->HandleCtrlTab(*static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Receives the keys that no child has consumed. F1 counts just without modifiers, and the rest
// goes to QDialog, which handles Enter for the default button and Escape for closing.
void NamewardenConfig::keyPressEvent(QKeyEvent* event) {
    if (tabs_->HandleCtrlTab(*event)) return;
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        htmlhelp::ShowHelpContext(helpContext_);
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace codrovan
