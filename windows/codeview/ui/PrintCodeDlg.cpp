/*
 * Builds the print options form and ties it to PrintCodeDlgLogic, which holds the state. A user's
 * action goes into the logic, and where it can change other controls the whole state is then
 * copied back by SyncControls; a flag held during that copy keeps the controls' own signals out of
 * the logic. Services the caller left empty are filled in before the logic is created. Display
 * runs Prepare, the modal loop and Finish in that order, and Prepare also arms the setting of the
 * first focus.
 */
#include "windows/codeview/ui/PrintCodeDlg.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "devices/formats/PrinterMod.h"
#include "phase1/input/ui/frmChooseFiles.h"
#include "toolkit/dialogs/ProjectDialogs.h"
#include "toolkit/logic/FontLogic.h"
#include "toolkit/logic/OptionsModule.h"
#include "toolkit/printing/PageSetup.h"
#include "toolkit/printing/PrintDialog.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ScaleConvert.h"

namespace codrovan {

namespace {

// Used both by CodePrintFont and by the Font button; the two must share one value, or the user
// would choose a different font from the one measured here.
constexpr int16_t kCodePrintRole = 4;

QFont CodePrintFont() {
    QFont font;
    FontSettings::Apply(kCodePrintRole, font, 0);
    return font;
}

// Fills only the empty entries, so a caller can replace one service and keep the rest. The owner
// is the dialog still under construction; here its pointer is only stored in a lambda, not used.
PrintCodeDlgLogic::Services ProgramServices(PrintCodeDlgLogic::Services s, QWidget* owner) {
    if (!s.ChooseFilesDialog)
        s.ChooseFilesDialog = [owner](ChooseFiles& files, const std::u16string& title) {
            return frmChooseFiles::Display(files, QString::fromStdU16String(title), 2, false, 1, owner);
        };
    if (!s.AskPdfFilename)
        s.AskPdfFilename = [] {
            int32_t index = 1;
            return DazavazMainModule::AskSaveFilename(u"pdf", u"PDF files|*.pdf", index, u"Export code as",
                                                      0x8806);
        };
    if (!s.FontSize) s.FontSize = [] { return CodePrintFont().pointSizeF(); };
    if (!s.TextWidthCm)
        s.TextWidthCm = [](std::u16string_view text) {
            // Points at 72 to the inch measure the font independently of the screen.
            QFont font = CodePrintFont();
            const QFontMetricsF metrics(font);
            // The advance divided by the dots per inch gives inches, so 192 units at 96 give 2
            // inches or 5.08 cm. The fallback of 96 avoids a division by zero.
            const double dpi = metrics.fontDpi() > 0 ? metrics.fontDpi() : 96;
            return metrics.horizontalAdvance(QString::fromStdU16String(std::u16string(text))) / dpi * 2.54;
        };
    if (!s.PrintableSizeCm)
        s.PrintableSizeCm = [](double& width, double& height) {
            const PrinterContext* dc = PrintDialog::Instance().GetPrinterDC();
            // Without a printer context the paper size stands in for the printable size.
            const PrinterMod::Size size = dc ? PrinterMod::GetPrintableSize(dc, ScaleConvert::kCentimeters)
                                             : PrinterMod::GetPaperSize(ScaleConvert::kCentimeters);
            const PageSetup margins;
            // Margins are in twips, 1440 to the inch: a 21 cm width with 720 twips on each side
            // leaves 21 - 2.54 = 18.46 cm.
            constexpr double kCmPerTwip = 2.54 / 1440;
            width = size.Width - (margins.MarginLeft + margins.MarginRight) * kCmPerTwip;
            height = size.Height - (margins.MarginTop + margins.MarginBottom) * kCmPerTwip;
        };
    return s;
}

}  // namespace

PrintCodeDlg::PrintCodeDlg(QWidget* parent, PrintCodeDlgLogic::Services services)
    : QDialog(parent),
      logic_(std::make_unique<PrintCodeDlgLogic>(ProgramServices(std::move(services), this))) {
    setWindowTitle(QStringLiteral("Print code"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* layout = new QGridLayout(this);
    auto* frame = new QGroupBox(this);
    auto* options = new QGridLayout(frame);
    optFiles = new QRadioButton(frame);
    optFullFile = new QRadioButton(frame);
    optView = new QRadioButton(frame);
    optSelected = new QRadioButton(frame);
    cmdSelectFiles = new QPushButton(QStringLiteral("..."), frame);
    cmdSelectFiles->setFixedWidth(32);
    options->addWidget(optFiles, 0, 0);
    options->addWidget(cmdSelectFiles, 0, 1);
    options->addWidget(optFullFile, 1, 0);
    options->addWidget(optView, 2, 0);
    options->addWidget(optSelected, 3, 0);
    layout->addWidget(frame, 0, 0, 1, 2);
    chkLinenums = new QCheckBox(QStringLiteral("&Line numbering"), this);
    chkHighlightSyntax = new QCheckBox(QStringLiteral("&Highlight syntax"), this);
    chkBrackets = new QCheckBox(QStringLiteral("&Bracket structures"), this);
    chkMonochrome = new QCheckBox(QStringLiteral("&Monochrome"), this);
    layout->addWidget(chkLinenums, 1, 0);
    layout->addWidget(chkHighlightSyntax, 2, 0);
    layout->addWidget(chkBrackets, 3, 0);
    layout->addWidget(chkMonochrome, 4, 0);
    Label1 = new QLabel(QStringLiteral("&Columns:"), this);
    Columns = new QListWidget(this);
    for (const char* n : {"1", "2", "3", "4"}) Columns->addItem(QString::fromLatin1(n));
    // The items must be in the list first, because the height comes from row 0: rows of 17 pixels
    // give 4 * 17 + 4 = 72.
    Columns->setFixedHeight(4 * Columns->sizeHintForRow(0) + 4);
    Label1->setBuddy(Columns);
    Landscape = new QLabel(QStringLiteral("(Landscape mode)"), this);
    SmallFont = new QLabel(QStringLiteral("Tip: Select smaller font"), this);
    SmallFont->hide();
    auto* columnsBox = new QVBoxLayout;
    columnsBox->addWidget(Label1);
    columnsBox->addWidget(Columns);
    columnsBox->addWidget(Landscape);
    layout->addLayout(columnsBox, 1, 1, 4, 1);
    layout->addWidget(SmallFont, 5, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    cmdPrint = new QPushButton(this);
    cmdPrint->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdSetup = new QPushButton(QStringLiteral("&Setup..."), this);
    cmdFont = new QPushButton(QStringLiteral("&Font..."), this);
    for (QPushButton* b : {cmdPrint, cmdCancel, cmdSetup, cmdFont}) buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons, 0, 2, 6, 1);
    VISUALFX::SetDialogFont(*this);

    // Connects one radio button to its option. The option is captured by value because the
    // connection outlives this helper's parameters. The sync after the click shows the option the
    // logic really holds, even if that is not the button clicked.
    auto option = [this](QRadioButton* button, PrintCodeDlgLogic::Option which) {
        connect(button, &QRadioButton::clicked, this, [this, which] {
            if (syncing_) return;
            logic_->ClickOption(which);
            SyncControls();
        });
    };
    option(optFiles, PrintCodeDlgLogic::Files);
    option(optFullFile, PrintCodeDlgLogic::FullFile);
    option(optView, PrintCodeDlgLogic::View);
    option(optSelected, PrintCodeDlgLogic::Selected);
    connect(cmdSelectFiles, &QPushButton::clicked, this, [this] {
        logic_->ClickSelectFiles();
        SyncControls();
        optFiles->setFocus();
    });
    // Unlike clicked, toggled also fires when setChecked changes the box in code, so the syncing_
    // test is essential here. The comma keeps both calls under the if.
    connect(chkLinenums, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) logic_->SetLinenums(on), SyncControls();
    });
    connect(chkBrackets, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) logic_->SetBrackets(on), SyncControls();
    });
    // Sets a plain field that no other control is refreshed for, so no sync follows.
    connect(chkHighlightSyntax, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) logic_->Highlight = on;
    });
    connect(chkMonochrome, &QCheckBox::toggled, this, [this](bool on) {
        if (!syncing_) logic_->Monochrome = on;
    });
    // List rows count from 0 and columns from 1, so row 2 means three columns; SyncControls
    // subtracts the 1 again.
    connect(Columns, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!syncing_) logic_->SetColumns(row + 1), SyncControls();
    });
    // A refused print leaves the form open. Hiding a modal dialog ends its exec loop, so no accept
    // or reject is needed; the outcome stays in the logic until Finish reads it.
    connect(cmdPrint, &QPushButton::clicked, this, [this] {
        if (logic_->ClickPrint()) hide();
        SyncControls();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        logic_->ClickCancel();
        hide();
    });
    // The tip is recomputed before the sync, which copies its visibility into the label; the other
    // way round the label would show the old state.
    connect(cmdFont, &QPushButton::clicked, this, [this] {
        FontSettings::SelectFont(kCodePrintRole, QStringLiteral("Code (print & PDF)"), this);
        logic_->RecomputeTip();
        SyncControls();
    });
    connect(cmdSetup, &QPushButton::clicked, this, [this] {
        PageSetup().Show();
        logic_->RecomputeTip();
        SyncControls();
    });
    // The form's loading: the settings into the controls.
    logic_->Load(OptionsModule::Options().Hypertext.LineNums);
    SyncControls();
}

PrintCodeDlg::~PrintCodeDlg() = default;

void PrintCodeDlg::SyncControls() {
    // Changing a check box or the current row emits its signal at once, inside the call. Without
    // the flag the handler would write back into the logic and start a nested sync, with the
    // controls only half copied.
    syncing_ = true;
    const PrintCodeDlgLogic& l = *logic_;
    // The loop index is cast to Option, so the order here must match the numeric values 0 to 3 of
    // that enum.
    QRadioButton* buttons[] = {optFiles, optFullFile, optView, optSelected};
    for (int i = 0; i < 4; ++i) {
        const auto which = static_cast<PrintCodeDlgLogic::Option>(i);
        buttons[i]->setText(QString::fromStdU16String(l.OptionCaption(which)));
        buttons[i]->setEnabled(l.OptionEnabled(which));
        // Qt ignores unchecking the checked button of an exclusive group. Going from optFiles to
        // optView, the first pass therefore changes nothing, and checking optView then clears
        // optFiles.
        buttons[i]->setChecked(l.Chosen() == which);
    }
    cmdPrint->setText(QString::fromStdU16String(l.PrintCaption()));
    chkLinenums->setChecked(l.Linenums);
    chkHighlightSyntax->setChecked(l.Highlight);
    chkHighlightSyntax->setEnabled(l.HighlightEnabled);
    chkBrackets->setChecked(l.Brackets());
    chkBrackets->setEnabled(l.BracketsEnabled());
    chkMonochrome->setChecked(l.Monochrome);
    Columns->setCurrentRow(l.Columns() - 1);
    Landscape->setVisible(l.LandscapeVisible());
    SmallFont->setVisible(l.TipVisible());
    syncing_ = false;
}

void PrintCodeDlg::Prepare(int32_t device, bool enablePrintFile, bool enablePrintSelected,
                           bool enablePrintView, bool enableBrackets, bool enableHighlighting) {
    logic_->Prepare(device, enablePrintFile, enablePrintSelected, enablePrintView, enableBrackets,
                    enableHighlighting);
    setWindowTitle(QString::fromStdU16String(logic_->WindowCaption(PrintDialog::Instance().PrinterTitle())));
    SyncControls();
    // Armed on each preparation, so the next show places the focus once and later shows leave it
    // alone.
    firstResize_ = true;
}

bool PrintCodeDlg::Finish() {
    return logic_->Finish();
}

bool PrintCodeDlg::Display(int32_t device, bool enablePrintFile, bool enablePrintSelected,
                           bool enablePrintView, bool enableBrackets, bool enableHighlighting) {
    Prepare(device, enablePrintFile, enablePrintSelected, enablePrintView, enableBrackets,
            enableHighlighting);
    // The result of exec is dropped because the buttons only hide the form; the answer comes from
    // the logic.
    exec();
    return Finish();
}

void PrintCodeDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!firstResize_) return;
    firstResize_ = false;
    // optFiles is not in this list, so when it is the checked one the focus stays where Qt put it.
    for (QRadioButton* b : {optView, optFullFile, optSelected})
        if (b->isChecked()) {
            b->setFocus();
            break;
        }
}

}  // namespace codrovan
