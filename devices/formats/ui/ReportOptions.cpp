/*
 * Builds the report settings dialog: one row per report format with its viewer command, then the
 * report folder and the footer with a live example. User edits go to the controller as they
 * happen, so Confirm has nothing to collect. In the other direction ShowRows refreshes the format
 * rows, while the folder box is set by the methods that change the folder. The handlers listen to
 * signals that only user actions raise where the code also sets the control itself, which keeps a
 * refresh from calling back into the controller.
 */
#include "devices/formats/ui/ReportOptions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "toolkit/dialogs/FileDlg.h"
#include "toolkit/dialogs/ui/SelectFolder.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

using QtText::U;

// The numbers are the controller's format kinds and have gaps, so they are not row numbers. A kind
// without a case of its own gets the MHT caption.
const char16_t* RowCaption(int32_t kind) {
    switch (kind) {
        case 0:
            return u"&Text file (TXT):";
        case 1:
            return u"&PDF document:";
        case 2:
            return u"&RTF document:";
        case 4:
            return u"&HTML page:";
        case 6:
            return u"&CSV table:";
        default:
            return u"&MHT web archive:";
    }
}

}  // namespace

// The return value does not tell whether OK was pressed: the result of exec is dropped, and the
// controller is asked about the report format after the dialog has closed, however that happened.
bool ReportOptions::Edit(QWidget* owner, std::function<std::u16string()> defaultFolder,
                         DazavazMainModule::TitleFacts facts) {
    ReportOptions dialog(owner, std::move(defaultFolder), std::move(facts));
    if (owner) VISUALFX::CenterFormOver(*owner, dialog);
    dialog.exec();
    return dialog.controller_.ResetReportFormat();
}

ReportOptions::ReportOptions(QWidget* owner, std::function<std::u16string()> defaultFolder,
                             DazavazMainModule::TitleFacts facts)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      controller_(std::move(defaultFolder), std::move(facts)) {
    setObjectName(QStringLiteral("ReportOptions"));
    setWindowTitle(QStringLiteral("Configure reports"));
    setModal(true);
    VISUALFX::SetDialogFont(*this);
    // Must come before the widgets, because the folder, the footer and its example are read from
    // the controller while they are created.
    controller_.Load();

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Viewer configuration"), this);
    QFont underlined = heading->font();
    // Works on a copy of the label's font, so that only the underline differs.
    underlined.setUnderline(true);
    heading->setFont(underlined);
    layout->addWidget(heading);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const int32_t kind : ReportOptionsController::kKinds) {
        // The widget arrays are indexed by kind, while row only counts grid lines. With the gaps
        // in the kinds the two differ, so they must not be exchanged.
        const auto at = static_cast<size_t>(kind);
        auto* label = new QLabel(Q(RowCaption(kind)), this);
        editor_[at] = new QLineEdit(this);
        editor_[at]->setObjectName(QStringLiteral("EditorFile%1").arg(kind));
        // No arg() follows, so %1 appears in the tip as written: it is the placeholder the user is
        // to type.
        editor_[at]->setToolTip(QStringLiteral("Include filename parameter as program \"%1\""));
        label->setBuddy(editor_[at]);
        default_[at] = new QCheckBox(QStringLiteral("Default"), this);
        default_[at]->setObjectName(QStringLiteral("Default%1").arg(kind));
        browse_[at] = new QPushButton(QStringLiteral("..."), this);
        browse_[at]->setObjectName(QStringLiteral("Browse%1").arg(kind));
        // Keeps Enter in a text box from pressing a browse button instead of OK.
        browse_[at]->setAutoDefault(false);
        grid->addWidget(label, row, 0);
        grid->addWidget(editor_[at], row, 1);
        grid->addWidget(browse_[at], row, 2);
        grid->addWidget(default_[at], row, 3);
        // clicked is raised by the user's click and not by setChecked, so ShowRows can set the box
        // without starting this handler again.
        QObject::connect(default_[at], &QCheckBox::clicked, this, [this, kind](bool ticked) {
            // The typed command is handed over first, because ShowRows puts the controller's text
            // back into the editors. The remaining rows are refreshed too, as a change of default
            // may affect them.
            controller_.SetCommand(kind, U(editor_[size_t(kind)]->text()));
            controller_.SetDefault(kind, ticked);
            ShowRows();
        });
        // textEdited reports typing but not setText, so a refresh from the controller does not
        // come back as an edit.
        QObject::connect(editor_[at], &QLineEdit::textEdited, this,
                         [this, kind](const QString& text) { controller_.SetCommand(kind, U(text)); });
        QObject::connect(browse_[at], &QPushButton::clicked, this, [this, kind] { Browse(kind); });
        ++row;
    }
    layout->addLayout(grid);

    auto* dirLabel = new QLabel(QStringLiteral("Report &directory:"), this);
    outputDir_ = new QLineEdit(Q(controller_.OutputDir()), this);
    outputDir_->setObjectName(QStringLiteral("OutputDir"));
    outputDir_->setToolTip(QStringLiteral("Directory to create reports in"));
    // Fits the width to the loaded path, and is called again whenever code replaces the text.
    FitOutputDir();
    dirLabel->setBuddy(outputDir_);
    auto* select = new QPushButton(QStringLiteral("..."), this);
    select->setObjectName(QStringLiteral("SelectOutputDir"));
    select->setAutoDefault(false);
    auto* reset = new QPushButton(QStringLiteral("R&eset"), this);
    reset->setObjectName(QStringLiteral("OutputDirReset"));
    reset->setAutoDefault(false);
    auto* dirRow = new QHBoxLayout;
    dirRow->addWidget(outputDir_, 1);
    dirRow->addWidget(select);
    dirRow->addWidget(reset);
    layout->addWidget(dirLabel);
    layout->addLayout(dirRow);
    QObject::connect(outputDir_, &QLineEdit::textEdited, this,
                     [this](const QString& text) { controller_.SetOutputDir(U(text)); });
    QObject::connect(select, &QPushButton::clicked, this, [this] { SelectOutputDir(); });
    QObject::connect(reset, &QPushButton::clicked, this, [this] { ResetOutputDir(); });

    auto* footerLabel = new QLabel(QStringLiteral("Report &footer:"), this);
    footer_ = new QLineEdit(Q(controller_.Footer()), this);
    footer_->setObjectName(QStringLiteral("FooterString"));
    footerLabel->setBuddy(footer_);
    auto* syntax = new QLabel(Q(ReportOptionsController::SyntaxText()), this);
    syntax->setObjectName(QStringLiteral("Syntax"));
    example_ = new QLabel(Q(controller_.FooterExample()), this);
    example_->setObjectName(QStringLiteral("FooterExample"));
    layout->addWidget(footerLabel);
    layout->addWidget(footer_);
    layout->addWidget(syntax);
    layout->addWidget(new QLabel(QStringLiteral("Footer example:"), this));
    layout->addWidget(example_);
    // Here textChanged is enough, because nothing in this code sets the footer text afterwards.
    // The footer goes to the controller first, since the example is made from it.
    QObject::connect(footer_, &QLineEdit::textChanged, this, [this](const QString& text) {
        controller_.SetFooter(U(text));
        example_->setText(Q(controller_.FooterExample()));
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] { Confirm(); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Both pickers are kept as replaceable functions, so Browse and SelectOutputDir do not depend
    // on a particular dialog.
    PickProgram = [] {
        int32_t filterIndex = 1;
        uint32_t flags = 0;
        return FileDlg::GetOpenFilename(u"", u"Executables|*|All files|*.*", filterIndex, u"",
                                        u"Select viewer", flags);
    };
    PickFolder = [this](const std::u16string& start) {
        return SelectFolder::GetAnyFolder(start, u"Select report directory", true, false, this);
    };
    // Comes last, when the editors, check boxes and browse buttons of all the rows exist.
    ShowRows();
}

// Overwrites the rows with the controller's state, so a command must have been passed on before
// the call. An editor and its browse button share one flag and are enabled or greyed together.
void ReportOptions::ShowRows() {
    for (const int32_t kind : ReportOptionsController::kKinds) {
        const auto at = static_cast<size_t>(kind);
        const auto& row = controller_.RowOf(kind);
        default_[at]->setChecked(row.Default);
        editor_[at]->setText(Q(row.Command));
        editor_[at]->setEnabled(row.EditorEnabled);
        browse_[at]->setEnabled(row.EditorEnabled);
    }
}

void ReportOptions::Browse(int32_t kind) {
    // Without a picker the controller gets an empty string. What a choice means for the row is
    // decided there, and ShowRows then displays the result.
    controller_.ProgramChosen(kind, PickProgram ? PickProgram() : std::u16string());
    ShowRows();
}

void ReportOptions::SelectOutputDir() {
    const std::u16string folder = PickFolder ? PickFolder(controller_.OutputDir()) : std::u16string();
    // An empty path means that no folder was chosen, and the present one stays.
    if (folder.empty()) return;
    // The controller must be told directly, because the setText below does not raise textEdited.
    controller_.SetOutputDir(folder);
    outputDir_->setText(Q(folder));
    FitOutputDir();
}

// Leaves 24 pixels beyond the text: a path 500 pixels wide asks for 524, and one of 1000 stops at
// 900. The cursor goes to position 0 because setText leaves it at the end, which would scroll a
// long path to its last part.
void ReportOptions::FitOutputDir() {
    // A folder path is read from its start: the field is as wide as the path (up to most of a
    // screen), and shows its beginning.
    outputDir_->setMinimumWidth(
        std::min(outputDir_->fontMetrics().horizontalAdvance(outputDir_->text()) + 24, 900));
    outputDir_->setCursorPosition(0);
}

void ReportOptions::ResetOutputDir() {
    // The controller decides the folder to return to, so the text is read back only after the
    // reset.
    controller_.ResetOutputDir();
    outputDir_->setText(Q(controller_.OutputDir()));
    FitOutputDir();
    outputDir_->setFocus();
}

// Only this path calls the controller's Confirm. Cancel just closes the dialog, and the edits stay
// in a controller that goes away with it.
void ReportOptions::Confirm() {
    controller_.Confirm();
    accept();
}

}  // namespace codrovan
