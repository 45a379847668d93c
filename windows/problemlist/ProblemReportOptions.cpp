/*
 * Asks for the files and the order of a problem report and has it written on confirmation. Report
 * runs the dialog modally and reads its members afterwards; the Report button and a double click
 * on an order option both end in Confirm, the one place that sets result_ to true. The file
 * selection lives in files_, which the list widget and the buttons share, and its change callback
 * keeps the buttons in step.
 */
#include "windows/problemlist/ProblemReportOptions.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

#include "devices/formats/ReportMessages.h"
#include "passes/problems/Problems.h"
#include "phase1/input/ui/ChooseFilesList.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/widgets/QtText.h"

namespace codrovan {
namespace {

using QtText::Q;

QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    // Enter would otherwise press whichever button has the focus; with this off it goes to the
    // default button, Report.
    button->setAutoDefault(false);
    return button;
}

// Double-clicking an order option confirms, as the Report button does.
class DoubleClickConfirms final : public QObject {
  public:
    DoubleClickConfirms(QObject* parent, std::function<void()> confirm)
        : QObject(parent), confirm_(std::move(confirm)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The first click of the pair has already checked the option, so the confirmed order is
        // the one double-clicked.
        if (event->type() == QEvent::MouseButtonDblClick) {
            confirm_();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> confirm_;
};

}  // namespace

void ProblemReportOptions::Report(QWidget* owner) {
    Problems& problems = Problems::Current();
    bool byLocation = true;
    bool confirmed = false;
    {
        ProblemReportOptions dialog(owner);
        dialog.setWindowTitle(QStringLiteral("Problem report: ") + Q(problems.GetCurFilterName()));
        dialog.result_ = false;
        dialog.exec();
        confirmed = dialog.result_;
        byLocation = dialog.byLocation_->isChecked();
        // Cancelling or closing the window leaves result_ false, so nothing is written. The call
        // stays inside this block because files_ belongs to the dialog.
        if (confirmed) problems.ReportProblems(byLocation, dialog.files_, u"");
    }
}

ProblemReportOptions::ProblemReportOptions(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ProblemReportOptions"));
    setWindowTitle(QStringLiteral("Problem report"));
    chooseFiles_ = new ChooseFilesList(files_, this);
    chooseFiles_->setObjectName(QStringLiteral("ChooseFiles"));
    auto* frame = new QGroupBox(QStringLiteral("Sort problems by"), this);
    byLocation_ = new QRadioButton(QStringLiteral("&Location"), frame);
    byLocation_->setObjectName(QStringLiteral("optOrderBy(0)"));
    byDescription_ = new QRadioButton(QStringLiteral("&Description"), frame);
    byDescription_->setObjectName(QStringLiteral("optOrderBy(1)"));
    byLocation_->setChecked(true);
    auto* options = new QVBoxLayout(frame);
    options->addWidget(byLocation_);
    options->addWidget(byDescription_);
    bSelectAll_ = Button("bSelectAll", "&All", this);
    bDeselectAll_ = Button("bDeselectAll", "&None", this);
    bReport_ = Button("bReport", "&Report", this);
    bReport_->setDefault(true);
    bCancel_ = Button("bCancel", "Cancel", this);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(chooseFiles_, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(frame);
    side->addWidget(bSelectAll_);
    side->addWidget(bDeselectAll_);
    side->addStretch(1);
    side->addWidget(bReport_);
    side->addWidget(bCancel_);
    layout->addLayout(side);

    auto* confirmOnDoubleClick = new DoubleClickConfirms(this, [this] { Confirm(); });
    byLocation_->installEventFilter(confirmOnDoubleClick);
    byDescription_->installEventFilter(confirmOnDoubleClick);
    connect(bReport_, &QPushButton::clicked, this, [this] { Confirm(); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(bSelectAll_, &QPushButton::clicked, this, [this] { files_.SelectAll(); });
    connect(bDeselectAll_, &QPushButton::clicked, this, [this] { files_.DeselectAll(); });

    // Only files with a problem that the current filter and file selection show are offered.
    const Problems& problems = Problems::Current();
    // Both callbacks are set before Populate and SelectAll, so that they already apply to the
    // first filling.
    files_.OnAddFile = [&problems](int32_t fileNr, bool& cancel) { cancel = !problems.ExistForFile(fileNr); };
    files_.SelectionChanged = [this] { UpdateButtons(); };
    files_.Populate(true);
    files_.SelectAll();
    // Fixed last, when the layout and the file list are in place, since sizeHint() is computed
    // from them.
    setFixedSize(sizeHint());
}

ProblemReportOptions::~ProblemReportOptions() {
    // files_ outlives this body, so the callback, which captures the dialog, is cut off before the
    // members go.
    files_.SelectionChanged = nullptr;
}

void ProblemReportOptions::UpdateButtons() {
    chooseFiles_->Sync();
    // Report and None need at least one selected file; All stays enabled throughout.
    const bool any = files_.SelectedCount() > 0;
    bReport_->setEnabled(any);
    bDeselectAll_->setEnabled(any);
}

void ProblemReportOptions::Confirm() {
    // The disabled Report button does not cover the double click, which comes here directly; with
    // no file selected the message appears and the dialog stays open.
    if (files_.SelectedCount() == 0) {
        TheHost().Prompts().MsgBox(u"No files selected!", MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation,
                                   std::u16string(ReportMessages::kProgramTitle));
        return;
    }
    result_ = true;
    hide();
    accept();
}

}  // namespace codrovan
