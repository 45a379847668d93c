/*
 * Builds the auto-fix options dialog and hosts it, together with the progress window, for the run.
 * Inside the dialog logic_ is the single state: ToLogic copies the radio buttons and prefix boxes
 * into it, Refresh copies captions, texts and enabled states back out, and the file list is
 * redrawn separately through Sync. AutoFixWindows creates the dialog in DisplayOptions and keeps
 * it after a successful display, because Chooser hands out a reference into its logic.
 * ShowProgress lends out pointers to a form on its own stack, so Gauge and CloseProgress have
 * something to act on only while its Init call runs.
 */
#include "windows/autofixrun/ui/AutoFixOptions.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "phase1/input/ui/ChooseFilesList.h"
#include "platform/UserYield.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/dialogs/ui/SelectFolder.h"
#include "toolkit/widgets/ComboBoxFunc.h"
#include "toolkit/widgets/GaugeForm.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

using QtText::U;

QComboBox* PrefixBox(QWidget* parent, const char* name, const std::vector<std::u16string>& list) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setEditable(true);
    // Typed text stays in the edit field only; pressing Enter does not add it to the drop-down
    // list.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const std::u16string& item : list) box->addItem(Q(item));
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and a focused one would
    // then take the Enter key from the Autofix button, which the constructor makes the default.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

AutoFixOptions::AutoFixOptions(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AutoFixOptions"));
    setWindowTitle(QStringLiteral("Problem Auto-fix"));
    setModal(true);

    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("txtProbFilter"));
    filter_->setReadOnly(true);
    destination_ = new QLineEdit(this);
    destination_->setObjectName(QStringLiteral("txtDestination"));
    // Typing a folder is as good as picking one; Autofix checks it.
    connect(destination_, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic_.DestinationTyped(U(text)); });
    QPushButton* bProbFilter = Button(this, "bProbFilter", "&Change...");
    QPushButton* bDestination = Button(this, "bDestination", "Chang&e...");

    autoFrame_ = new QGroupBox(this);
    autoFrame_->setObjectName(QStringLiteral("fraAutoFix"));
    const char* autoCaptions[] = {"&Fix && comment", "Fi&x quietly", "&Treat as manual fix  -->"};
    auto* autoLayout = new QGridLayout(autoFrame_);
    // Radio buttons exclude each other within one parent, so the two group boxes give two
    // independent choices. The array index is also the option number that ToLogic stores.
    for (int i = 0; i < 3; ++i) {
        optAuto_[i] = new QRadioButton(QString::fromUtf8(autoCaptions[i]), autoFrame_);
        optAuto_[i]->setObjectName(QStringLiteral("optAuto(%1)").arg(i));
        autoLayout->addWidget(optAuto_[i], i, 0, 1, 2);
    }
    autoPrefix_ = PrefixBox(autoFrame_, "AutoPrefix", AutoFixOptionsLogic::AutoPrefixList());
    deadPrefix_ = PrefixBox(autoFrame_, "DeadPrefix", AutoFixOptionsLogic::DeadPrefixList());
    autoLayout->addWidget(new QLabel(QStringLiteral("Comment prefix:"), autoFrame_), 3, 0);
    autoLayout->addWidget(autoPrefix_, 3, 1);
    autoLayout->addWidget(new QLabel(QStringLiteral("Dead code:"), autoFrame_), 4, 0);
    autoLayout->addWidget(deadPrefix_, 4, 1);

    manualFrame_ = new QGroupBox(this);
    manualFrame_->setObjectName(QStringLiteral("fraManuFix"));
    const char* manualCaptions[] = {"A&lert         $ problem", "Co&mment", "&Ignore"};
    auto* manualLayout = new QGridLayout(manualFrame_);
    for (int i = 0; i < 3; ++i) {
        optManual_[i] = new QRadioButton(QString::fromUtf8(manualCaptions[i]), manualFrame_);
        optManual_[i]->setObjectName(QStringLiteral("optManual(%1)").arg(i));
        manualLayout->addWidget(optManual_[i], i, 0, 1, 2);
    }
    manualPrefix_ = PrefixBox(manualFrame_, "ManualPrefix", AutoFixOptionsLogic::ManualPrefixList());
    manualLayout->addWidget(new QLabel(QStringLiteral("Comment prefix:"), manualFrame_), 3, 0);
    manualLayout->addWidget(manualPrefix_, 3, 1);
    // The other frame has a fifth row for the dead code prefix; this empty row takes up the height
    // difference and keeps the manual rows together at the top.
    manualLayout->setRowStretch(4, 1);

    files_ = new ChooseFilesList(logic_.Chooser, this);
    files_->setObjectName(QStringLiteral("ChooseFiles"));
    QPushButton* bSelectAll = Button(this, "bSelectAll", "&All");
    QPushButton* bDeselectAll = Button(this, "bDeselectAll", "&None");
    auto* warranty = new QLabel(
        QStringLiteral("No warranty. Keep a backup and verify your program works correctly after Auto-fix."),
        this);
    warranty->setObjectName(QStringLiteral("Label7"));
    warranty->setWordWrap(true);
    QPushButton* autofix = Button(this, "Autofix", "Aut&ofix");
    autofix->setDefault(true);
    QPushButton* cancel = Button(this, "Cancel", "Cancel");
    QPushButton* help = Button(this, "bHelp", "&Help");

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Problem filter:"), this), 0, 0);
    grid->addWidget(filter_, 0, 1);
    grid->addWidget(bProbFilter, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Destination directory:"), this), 1, 0);
    grid->addWidget(destination_, 1, 1);
    grid->addWidget(bDestination, 1, 2);
    auto* frames = new QHBoxLayout;
    frames->addWidget(autoFrame_);
    frames->addWidget(manualFrame_);
    grid->addLayout(frames, 2, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Files to process:"), this), 3, 0, 1, 3);
    grid->addWidget(files_, 4, 0, 1, 2);
    auto* listButtons = new QVBoxLayout;
    listButtons->addWidget(bSelectAll);
    listButtons->addWidget(bDeselectAll);
    listButtons->addStretch();
    grid->addLayout(listButtons, 4, 2);
    grid->addWidget(warranty, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(autofix);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    grid->addLayout(buttons, 6, 0, 1, 3);

    for (int i = 0; i < 3; ++i) {
        // A change of choice toggles two buttons, the one going off and the one coming on, so this
        // runs twice. That does no harm, as both runs copy the current state, and Refresh does not
        // touch the radio buttons.
        connect(optAuto_[i], &QRadioButton::toggled, this, [this] {
            ToLogic();
            Refresh();
        });
        connect(optManual_[i], &QRadioButton::toggled, this, [this] {
            ToLogic();
            Refresh();
        });
    }
    connect(bSelectAll, &QPushButton::clicked, this, [this] {
        logic_.SelectAll();
        files_->Sync();
    });
    connect(bDeselectAll, &QPushButton::clicked, this, [this] {
        logic_.DeselectAll();
        files_->Sync();
    });
    connect(bProbFilter, &QPushButton::clicked, this, [this] {
        Hourglass wait;
        logic_.ChangeFilter();
        files_->Sync();
        Refresh();
    });
    connect(bDestination, &QPushButton::clicked, this, [this] {
        Hourglass wait;
        logic_.ChangeDestination();
    });
    connect(autofix, &QPushButton::clicked, this, &AutoFixOptions::AutoFixClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this,
            [] { htmlhelp::ShowHelpTopic(u"enterprise-autofix-options.html"); });

    // The hooks are set once all widgets exist, since Refresh dereferences nearly all of them, and
    // before LoadSettings and the initial ticks.
    logic_.PickEmptyFolder = [this](const std::u16string& start) {
        return SelectFolder::GetEmptyFolder(start, true, u"Select empty directory", false, this);
    };
    // A tick in the list changes the counts only; the list itself is synced where the logic
    // changes the selection or the items.
    logic_.Changed = [this] { Refresh(); };
    VISUALFX::SetDialogFont(*this);
    logic_.LoadSettings();
    // The boxes first: a button's click handler reads them.
    ComboBoxFunc::SelectOrAddText(*autoPrefix_, Q(logic_.AutoPrefix));
    ComboBoxFunc::SelectOrAddText(*deadPrefix_, Q(logic_.DeadPrefix));
    ComboBoxFunc::SelectOrAddText(*manualPrefix_, Q(logic_.ManualPrefix));
    // Ticking this button already runs ToLogic while no manual button is checked. ToLogic then
    // leaves ManualOption alone, so the next line still finds the loaded value. Both options must
    // lie in 0 to 2, as they index the arrays.
    optAuto_[logic_.AutoOption]->setChecked(true);
    optManual_[logic_.ManualOption]->setChecked(true);
    Refresh();
}

// Copies the user's choices into logic_. An option number is written only for a checked button, so
// a group without a tick keeps its stored number.
void AutoFixOptions::ToLogic() {
    for (int i = 0; i < 3; ++i) {
        if (optAuto_[i]->isChecked()) logic_.AutoOption = i;
        if (optManual_[i]->isChecked()) logic_.ManualOption = i;
    }
    logic_.AutoPrefix = U(autoPrefix_->currentText());
    logic_.DeadPrefix = U(deadPrefix_->currentText());
    logic_.ManualPrefix = U(manualPrefix_->currentText());
}

// Copies one way, from logic_ to the widgets. It leaves out the radio buttons, the prefix texts
// and the file list, so a new piece of state shown there needs its own update.
void AutoFixOptions::Refresh() {
    filter_->setText(Q(logic_.FilterName));
    destination_->setText(Q(logic_.Destination));
    autoFrame_->setTitle(Q(logic_.AutoFrameCaption));
    manualFrame_->setTitle(Q(logic_.ManualFrameCaption));
    autoPrefix_->setEnabled(logic_.AutoPrefixEnabled());
    deadPrefix_->setEnabled(logic_.DeadPrefixEnabled());
    manualPrefix_->setEnabled(logic_.ManualPrefixEnabled());
}

bool AutoFixOptions::Display(AutoFixSettings& settings) {
    {
        // The block ends the hourglass before exec() starts to wait for the user.
        Hourglass wait;
        logic_.Prepare(settings.Destination);
        files_->Sync();
        Refresh();
    }
    exec();
    // The result of exec() is not used: Ok in the logic decides, and settings are written only
    // after it is set.
    if (!logic_.Ok) return false;
    settings = logic_.Result();
    return true;
}

void AutoFixOptions::AutoFixClicked() {
    // Typing in a prefix box triggers no copy of its own, so the texts must be fetched here before
    // Accept checks them. If Accept refuses, the dialog stays open with the input intact.
    ToLogic();
    if (!logic_.Accept()) return;
    hide();
    done(QDialog::Accepted);
}

AutoFixWindows::~AutoFixWindows() {
    UnloadOptions();
}

void AutoFixWindows::Run(QWidget* owner, std::function<bool()> problemOptions) {
    // The host lives on the stack for the whole command, so its destructor deletes a dialog that
    // is still loaded when AutoFix returns.
    AutoFixWindows windows(owner, std::move(problemOptions));
    EnterpriseAutoFix autoFix;
    autoFix.AutoFix(windows);
}

bool AutoFixWindows::DisplayOptions(AutoFixSettings& settings) {
    // A dialog left from an earlier call is deleted first, as options_ can hold just one.
    UnloadOptions();
    options_ = new AutoFixOptions(owner_);
    // Must be set before Display, because the filter button works while the dialog is open.
    options_->Logic().ProblemOptions = problemOptions_;
    if (owner_) VISUALFX::CenterFormOver(*owner_, *options_);
    // The destination starts out empty for every display, and stays cleared if the user cancels.
    settings.Destination.clear();
    if (options_->Display(settings)) return true;
    UnloadOptions();
    return false;
}

// Valid only between a DisplayOptions call that returned true and UnloadOptions; outside that span
// options_ is null.
ChooseFiles& AutoFixWindows::Chooser() {
    return options_->Logic().Chooser;
}

void AutoFixWindows::UnloadOptions() {
    delete options_;
    // Reset so that a repeated call, such as the one from the destructor, deletes null and does
    // nothing.
    options_ = nullptr;
}

void AutoFixWindows::ShowProgress(int32_t maximum, AutoFixRun& run) {
    GaugeForm form(owner_);
    GaugeFormLogic& logic = form.Logic();
    logic.SetAutoFix(&run);
    gauge_ = &logic;
    close_ = [&logic] { logic.Quit(); };
    // The run asks before each file whether the user pressed Cancel.
    ScopedYieldHook stop([&logic] { return logic.StopNow; });
    logic.Init(maximum, GaugeFormLogic::kAutoFixKind, std::u16string(GaugeFormLogic::kTitle));
    // Both refer to the local form and must be cleared before it goes out of scope.
    gauge_ = nullptr;
    close_ = nullptr;
}

void AutoFixWindows::CloseProgress() {
    // Empty unless ShowProgress is active, which makes a call at other times do nothing.
    if (close_) close_();
}

}  // namespace codrovan
