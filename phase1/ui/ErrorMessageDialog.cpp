/*
 * Builds the modal dialog that shows an analysis error and turns the user's reaction into an
 * AnalysisErrorAction. Both buttons and Esc go through Choose, which stores the answer and ends
 * the modal loop; ShowModal then reads it back. QtAnalysisErrorDialog is the way in for a host
 * that knows only the interface and holds UTF-16 text.
 */
#include "phase1/ui/ErrorMessageDialog.h"

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "vbruntime/ProgramInfo.h"

namespace codrovan {
namespace {

// The dialog's 7230 x 4050 twips at 15 twips a pixel.
constexpr int kWidth = 482;
constexpr int kHeight = 270;

// The length is passed along, so the view needs no terminating zero.
QString FromU16(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

ErrorMessageDialog::ErrorMessageDialog(QWidget* owner)
    : QDialog(owner,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("ErrorMessage"));
    setWindowTitle(QStringLiteral("Codrovan: An error occurred during analysis"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    errorStr_ = new QPlainTextEdit(this);
    errorStr_->setObjectName(QStringLiteral("ErrorStr"));
    errorStr_->setReadOnly(true);
    // Long lines scroll sideways instead of folding, so the message keeps its own line structure.
    errorStr_->setLineWrapMode(QPlainTextEdit::NoWrap);
    errorStr_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    label1_ = new QLabel(this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setWordWrap(true);
    label1_->setText(
        QStringLiteral("Please send this message as text (not as a picture) to %1 so that the error can be "
                       "found and fixed.")
            .arg(FromU16(ProgramInfo::kEmailAddress)));

    ignore_ = new QPushButton(QStringLiteral("&Continue analysis"), this);
    ignore_->setObjectName(QStringLiteral("Ignore"));
    ignore_->setDefault(true);
    ignore_->setAutoDefault(true);
    skip_ = new QPushButton(QStringLiteral("&Skip rest of file"), this);
    skip_->setObjectName(QStringLiteral("Skip"));
    // An auto-default button would take over Enter once it has the focus. Without that, Enter
    // still continues the analysis when Skip is focused.
    skip_->setAutoDefault(false);
    connect(ignore_, &QPushButton::clicked, this, [this] { Choose(AnalysisErrorAction::ContinueAnalysis); });
    connect(skip_, &QPushButton::clicked, this, [this] { Choose(AnalysisErrorAction::SkipRestOfFile); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ignore_);
    buttons->addWidget(skip_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(errorStr_, 1);
    layout->addWidget(label1_);
    layout->addLayout(buttons);

    // Otherwise the text box, created first, would come first in the focus order.
    ignore_->setFocus();
}

void ErrorMessageDialog::SetErrorText(const QString& text) {
    errorStr_->setPlainText(text);
}

// The answer must be stored before done, which ends exec in ShowModal.
void ErrorMessageDialog::Choose(AnalysisErrorAction answer) {
    answer_ = answer;
    done(static_cast<int>(answer));
}

// QDialog calls this on Esc. Its own version would close without touching answer_, which starts as
// ContinueAnalysis, so Esc would continue instead of skip.
void ErrorMessageDialog::reject() {
    Choose(AnalysisErrorAction::SkipRestOfFile);
}

// QDialog's own handler would call reject and so skip the rest of the file.
void ErrorMessageDialog::closeEvent(QCloseEvent* event) {
    // No control box: the window manager's close does nothing.
    event->ignore();
}

AnalysisErrorAction ErrorMessageDialog::ShowModal(QWidget* owner, const QString& text) {
    ErrorMessageDialog dialog(owner);
    dialog.SetErrorText(text);
    if (owner != nullptr) {
        QRect area = owner->frameGeometry();
        // Centres the dialog on the owner: for an owner at 100, 100 of 1000 x 800 the centres are
        // 599, 499 and 240, 134, which puts the dialog at 359, 365. Without an owner the placement
        // is left to Qt.
        dialog.move(area.center() - dialog.rect().center());
    }
    dialog.exec();
    return dialog.Answer();
}

// Blocks until the user has answered. The owner is only borrowed and, if set, must still exist at
// this call.
AnalysisErrorAction QtAnalysisErrorDialog::Show(const std::u16string& errorText) {
    return ErrorMessageDialog::ShowModal(owner_, FromU16(errorText));
}

}  // namespace codrovan
