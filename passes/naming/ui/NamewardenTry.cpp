/*
 * Tries out a naming standard on six sample declarations, one per grid row: variable, constant,
 * type, control, function and sub. A change in a row's input calls Evaluate for that row, which
 * turns its lists and boxes into a kind, scope, type and array flag, has the standard check the
 * name, and writes the outcome to the row's label. One dialog is kept and reused, so inputs
 * survive between tests. Try lends it the standard for the length of one modal run; without a
 * standard Evaluate does nothing.
 */
#include "passes/naming/ui/NamewardenTry.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <vector>

#include "passes/naming/Standards.h"
#include "passes/naming/ui/DialogSupport.h"
#include "tables/Tables.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan {
namespace {

// One line of a drop-down list with the scope and kind it stands for. The position in its table is
// also its index in the combo box.
struct Entry {
    const char* text;
    NameScope scope;
    NameKind kind;
};

using S = NameScope;
using K = NameKind;

// Row 0 takes its kind from the type list; the kind here is a placeholder.
const std::vector<Entry> kVariableScopes = {
    {"Dim (local)", S::Local, K::Variable},
    {"Private", S::Private, K::Variable},
    {"Protected", S::Protected, K::Variable},
    {"Friend", S::Friend, K::Variable},
    {"Protected Friend", S::ProtectedFriend, K::Variable},
    {"Public (in class)", S::Public, K::Variable},
    {"Public (in module = global)", S::Global, K::Variable},
    {"Static (local)", S::Static, K::Variable},
    {"ByVal", S::ByVal, K::Variable},
    {"ByRef", S::ByRef, K::Variable},
    {"Type field", S::TypeField, K::Variable},
};
// Public maps to Global here, as there is no separate class-level entry like the one for
// variables. The last entry changes the kind as well as the scope.
const std::vector<Entry> kConstantScopes = {
    {"Const (local)", S::Local, K::Constant},
    {"Private Const", S::Private, K::Constant},
    {"Protected Const", S::Protected, K::Constant},
    {"Friend Const", S::Friend, K::Constant},
    {"Protected Friend Const", S::ProtectedFriend, K::Constant},
    {"Public Const (= global)", S::Global, K::Constant},
    {"Enum member const", S::EnumConstant, K::EnumConstant},
};
// Types and enums share one row of the dialog, so the chosen entry decides the kind too: "Private
// Type" and "Private Enum" have the same scope but differ in kind.
const std::vector<Entry> kStructScopes = {
    {"Private Type", S::Private, K::TypeName},
    {"Public Type (= global)", S::Global, K::TypeName},
    {"Private Enum", S::Private, K::EnumName},
    {"Protected Enum", S::Protected, K::EnumName},
    {"Friend Enum", S::Friend, K::EnumName},
    {"Protected Friend Enum", S::ProtectedFriend, K::EnumName},
    {"Public Enum (= global)", S::Global, K::EnumName},
};
// Functions and properties share this row. Evaluate looks at the kind found here to decide whether
// the array box counts.
const std::vector<Entry> kFunctionScopes = {
    {"Private Function", S::Private, K::Function},
    {"Protected Function", S::Protected, K::Function},
    {"Friend Function", S::Friend, K::Function},
    {"Protected Friend Function", S::ProtectedFriend, K::Function},
    {"Public Function", S::Public, K::Function},
    {"Global Function (in module)", S::Global, K::Function},
    {"Private Property", S::Private, K::Property},
    {"Protected Property", S::Protected, K::Property},
    {"Friend Property", S::Friend, K::Property},
    {"Protected Friend Property", S::ProtectedFriend, K::Property},
    {"Public Property", S::Public, K::Property},
};
const std::vector<Entry> kSubScopes = {
    {"Private Sub", S::Private, K::Sub}, {"Protected Sub", S::Protected, K::Sub},
    {"Friend Sub", S::Friend, K::Sub},   {"Protected Friend Sub", S::ProtectedFriend, K::Sub},
    {"Public Sub", S::Public, K::Sub},   {"Global Sub (in module)", S::Global, K::Sub},
};
// Supplies just the kind for row 0; the scope comes from the row's other list, so the None values
// here are never read.
const std::vector<Entry> kVariableKinds = {
    {"Built-in type", S::None, K::Variable},   {"Object variable", S::None, K::ObjectVariable},
    {"Type record", S::None, K::TypeVariable}, {"Structure record", S::None, K::StructureVariable},
    {"Enum type", S::None, K::EnumVariable},
};

// Row 3, the control on a form, has no scope list and gives null, which callers must test for. The
// tables live as long as the program, so the pointers stay valid.
const std::vector<Entry>* ScopeEntries(int row) {
    switch (row) {
        case 0:
            return &kVariableScopes;
        case 1:
            return &kConstantScopes;
        case 2:
            return &kStructScopes;
        case 4:
            return &kFunctionScopes;
        case 5:
            return &kSubScopes;
        default:
            return nullptr;
    }
}

// Items are added in table order and must stay so, because Evaluate uses the combo box index
// directly as the table index.
QComboBox* EntryList(const std::vector<Entry>& entries, const char* name, QWidget* parent) {
    auto* list = new QComboBox(parent);
    list->setObjectName(QString::fromLatin1(name));
    for (size_t i = 0; i < entries.size(); ++i)
        ListBoxFunc::AddItemWithData(*list, QString::fromUtf8(entries[i].text), static_cast<int>(i));
    return list;
}

// A QPointer turns null by itself when the dialog is deleted, so Instance can tell that it has to
// create a new one.
QPointer<NamewardenTry>& Loaded() {
    static QPointer<NamewardenTry> dialog;
    return dialog;
}

int32_t CurrentVBVersion() {
    std::vector<int32_t> versions;
    // Gathered anew for each check, so a change in the loaded projects counts at the next
    // evaluation. With no projects the list passed on is empty.
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    return DazavazMainModule::GetCurrentVBVersion(versions);
}

}  // namespace

NamewardenTry& NamewardenTry::Instance() {
    if (!Loaded()) {
        // Created without a parent, so no window owns or deletes it.
        Loaded() = new NamewardenTry();
        // Kept for the run, the dialog goes before the application object does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, Loaded().data(), &QObject::deleteLater);
    }
    return *Loaded();
}

void NamewardenTry::Unload() {
    // Deleting null is harmless, so this may be called when no dialog exists. References obtained
    // from Instance earlier are invalid afterwards.
    delete Loaded().data();
}

NamewardenTry::NamewardenTry()
    : QDialog(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("NamewardenTry"));
    setWindowTitle(QStringLiteral("Naming standard test"));
    auto* grid = new QGridLayout;
    const char* headings[] = {"Scope", "Name", "", "Type", "", "Result"};
    const int headingColumns[] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i) {
        // Columns 2 and 4 have no heading: they hold the joining words and the array boxes.
        if (!*headings[i]) continue;
        auto* heading = new QLabel(QString::fromLatin1(headings[i]), this);
        QFont font = heading->font();
        font.setBold(true);
        font.setUnderline(true);
        heading->setFont(font);
        grid->addWidget(heading, 0, headingColumns[i]);
    }
    // This array and the two below are indexed by row and hold six entries each. A further row
    // needs an entry in each of them, and a case in ScopeEntries if it has a scope list.
    const char* names[] = {"MyVariable", "MyConstant", "MyUDT", "MyControl", "MyFunction", "MySub"};
    const char* between[] = {"As", "= 1234", "", "Of", "As", ""};
    const char* arrays[] = {"&Array", "", "", "&Control array", "&Property array", ""};
    for (int row = 0; row < kRows; ++row) {
        const int line = row + 1;
        if (const std::vector<Entry>* entries = ScopeEntries(row)) {
            comboScope_[row] = EntryList(*entries, "comboScope", this);
            // The scope lists share one object name; this property tells them apart.
            comboScope_[row]->setProperty("row", row);
            grid->addWidget(comboScope_[row], line, 0);
            connect(comboScope_[row], &QComboBox::currentIndexChanged, this, [this, row] { Evaluate(row); });
        } else {
            grid->addWidget(new QLabel(QStringLiteral("Control on form (VB 3-6)"), this), line, 0);
        }
        txtName_[row] = new QLineEdit(QString::fromLatin1(names[row]), this);
        txtName_[row]->setObjectName(QStringLiteral("txtName"));
        txtName_[row]->setMinimumWidth(VISUALFX::TwipsToPixelsX(2100));
        grid->addWidget(txtName_[row], line, 1);
        connect(txtName_[row], &QLineEdit::textChanged, this, [this, row] { Evaluate(row); });
        if (*between[row]) grid->addWidget(new QLabel(QString::fromLatin1(between[row]), this), line, 2);
        // Just the variable, control and function rows have a type box. Evaluate reads txtType_
        // for the same three rows, so the two places must change together.
        if (row == 0 || row == 3 || row == 4) {
            txtType_[row] =
                new QLineEdit(row == 3 ? QStringLiteral("TextBox") : QStringLiteral("Integer"), this);
            txtType_[row]->setObjectName(QStringLiteral("txtType"));
            txtType_[row]->setMinimumWidth(VISUALFX::TwipsToPixelsX(1500));
            connect(txtType_[row], &QLineEdit::textChanged, this, [this, row] { Evaluate(row); });
            auto* typeCell = new QHBoxLayout;
            typeCell->addWidget(txtType_[row]);
            if (row == 0) {
                comboType_ = EntryList(kVariableKinds, "comboType", this);
                // The kind list exists for the variable row alone, so a change there checks row 0
                // again.
                connect(comboType_, &QComboBox::currentIndexChanged, this, [this] { Evaluate(0); });
                typeCell->addWidget(comboType_);
            }
            grid->addLayout(typeCell, line, 3);
        }
        if (*arrays[row]) {
            chkArray_[row] = new QCheckBox(QString::fromLatin1(arrays[row]), this);
            chkArray_[row]->setObjectName(QStringLiteral("chkArray"));
            connect(chkArray_[row], &QCheckBox::toggled, this, [this, row] { Evaluate(row); });
            grid->addWidget(chkArray_[row], line, 4);
        }
        result_[row] = new QLabel(this);
        result_[row]->setObjectName(QStringLiteral("Result"));
        result_[row]->setWordWrap(true);
        result_[row]->setMinimumWidth(VISUALFX::TwipsToPixelsX(4200));
        // A label guesses the format by default and could take text with angle brackets for
        // markup; plain text shows it as it is.
        result_[row]->setTextFormat(Qt::PlainText);
        grid->addWidget(result_[row], line, 5);
    }
    grid->setColumnStretch(5, 1);
    bClose_ = new QPushButton(QStringLiteral("Close"), this);
    bClose_->setObjectName(QStringLiteral("bClose"));
    bClose_->setDefault(true);
    // Hiding a modal QDialog also ends its exec, so Try returns while the dialog and its inputs
    // remain for the next test.
    connect(bClose_, &QPushButton::clicked, this, &QDialog::hide);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bClose_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    VISUALFX::SetDialogFont(*this);
    // The first entry of every list is chosen when the dialog loads (before a standard is given,
    // the rows are not checked yet).
    for (QComboBox* list : comboScope_)
        if (list) list->setCurrentIndex(0);
    comboType_->setCurrentIndex(0);
}

// The pointer must be set before the rows are evaluated, as Evaluate returns at once without it.
// All rows are checked again because their kept inputs may give other results under another
// standard. The standard is not copied and has to outlive this call.
void NamewardenTry::Try(const Standards& standard) {
    standard_ = &standard;
    for (int row = 0; row < kRows; ++row) Evaluate(row);
    exec();
    // The standard belongs to the caller and may go once the test is over.
    standard_ = nullptr;
}

void NamewardenTry::UpdateFonts() {
    // The search goes through all descendants, so it also reaches the headings and joining words
    // that no member points to.
    for (QWidget* control : findChildren<QWidget*>()) FontSettings::Show(1, *control, 10);
}

void NamewardenTry::closeEvent(QCloseEvent* event) {
    // The close box cancels; the dialog stays loaded so the rows keep their inputs.
    event->ignore();
    // Ends the modal loop in Try, which then lets go of the standard.
    reject();
}

void NamewardenTry::Evaluate(int row) {
    if (!standard_) return;
    // These starting values are the ones row 3 keeps, since it has no table: a control with no
    // scope.
    NameScope scope = NameScope::None;
    NameKind kind = NameKind::Control;
    bool isArray = false;
    std::u16string typeName;
    if (const std::vector<Entry>* entries = ScopeEntries(row)) {
        const int index = comboScope_[row]->currentIndex();
        // A combo box without a current item reports -1, which would become a huge index after the
        // cast.
        if (index < 0) return;
        const Entry& entry = (*entries)[static_cast<size_t>(index)];
        scope = entry.scope;
        kind = entry.kind;
    }
    switch (row) {
        case 0:
            // The kind from the type list replaces the one in the scope table: "Private" with
            // "Enum type" gives Private and EnumVariable. With no current item, index -1 is raised
            // to 0, the built-in type.
            kind = kVariableKinds[static_cast<size_t>(std::max(0, comboType_->currentIndex()))].kind;
            isArray = chkArray_[0]->isChecked();
            typeName = FromQString(txtType_[0]->text());
            break;
        case 3:
            isArray = chkArray_[3]->isChecked();
            typeName = FromQString(txtType_[3]->text());
            break;
        case 4:
            // The box counts for properties only: a function is never an array of procedures.
            isArray = kind == NameKind::Property && chkArray_[4]->isChecked();
            typeName = FromQString(txtType_[4]->text());
            break;
        // Rows 1, 2 and 5 have neither a type nor an array box, so they are checked with an empty
        // type name and no array.
        default:
            break;
    }
    // Passed to CheckValid to be filled in; its text appears in the row when the name does not
    // pass.
    std::u16string validNames;
    const bool passed =
        standard_->CheckValid(kind, FromQString(txtName_[row]->text()), scope, isArray, typeName,
                              static_cast<VBVersionCode>(CurrentVBVersion()), validNames);
    result_[row]->setText(passed ? QStringLiteral("Passed Namewarden") : ToQString(validNames));
    UpdateFonts();
}

}  // namespace codrovan
