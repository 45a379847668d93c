#pragma once
// The analysis error dialog: shows the text of an analysis error and lets the user continue the
// analysis (Enter) or skip the rest of the file (Esc). It has a fixed border and no window
// buttons, so its two buttons are the only way out.
#include <QDialog>

#include "phase1/ErrorMessage.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace codrovan {

class ErrorMessageDialog : public QDialog {
    Q_OBJECT
  public:
    explicit ErrorMessageDialog(QWidget* owner = nullptr);

    void SetErrorText(const QString& text);
    // The answer the buttons stored: SkipRestOfFile or ContinueAnalysis.
    AnalysisErrorAction Answer() const { return answer_; }

    // Loads the dialog over the owner, shows it modal and returns the answer.
    static AnalysisErrorAction ShowModal(QWidget* owner, const QString& text);

    void reject() override;  // Esc: skip the rest of the file

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void Choose(AnalysisErrorAction answer);

    QPlainTextEdit* errorStr_ = nullptr;
    QPushButton* ignore_ = nullptr;
    QPushButton* skip_ = nullptr;
    QLabel* label1_ = nullptr;
    AnalysisErrorAction answer_ = AnalysisErrorAction::ContinueAnalysis;
};

// The analysis error dialog of the GUI: the program's host answers with it.
class QtAnalysisErrorDialog final : public AnalysisErrorDialog {
  public:
    explicit QtAnalysisErrorDialog(QWidget* owner = nullptr) : owner_(owner) {}
    AnalysisErrorAction Show(const std::u16string& errorText) override;

  private:
    QWidget* owner_;
};

}  // namespace codrovan
