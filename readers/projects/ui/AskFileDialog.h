#pragma once
// The modal question about a project file that is missing or cannot be analysed: Skip, Cancel,
// or (when offered) Locate another file. The readers reach it through the host's IAskFileDialog;
// the program's host answers with an AskFileDialogPrompt.
#include <QDialog>
#include <string>

#include "readers/projects/IAskFileDialog.h"

class QLabel;
class QPushButton;

namespace codrovan {

class AskFileDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AskFileDialog(QWidget* owner = nullptr);
    ~AskFileDialog() override;

    // Shows the question modally and answers it; with Located `filename` receives the chosen file.
    AskFileAnswer AskSkipFile(const std::u16string& caption, const std::u16string& message,
                              std::u16string& filename, bool allowLocate);

    // The steps of AskSkipFile, for callers that show the window themselves.
    void Prepare(const std::u16string& caption, const std::u16string& message, const std::u16string& filename,
                 bool allowLocate);
    AskFileAnswer Answer() const { return answer_; }
    const std::u16string& ChosenFile() const { return chosenFile_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

  private:
    void Locate();
    void Skip();
    void LayOut();
    void RestorePointer();

    QLabel* icon_;
    QLabel* message_;
    QLabel* filename_;
    QPushButton* bLocate_;
    QPushButton* bSkip_;
    QPushButton* bCancel_;
    AskFileAnswer answer_ = AskFileAnswer::Cancel;
    std::u16string passedFilename_;
    std::u16string chosenFile_;
    bool pointerOverridden_ = false;
};

// The GUI's answer to IAskFileDialog: one AskFileDialog per question, owned by the active window.
class AskFileDialogPrompt final : public IAskFileDialog {
  public:
    AskFileAnswer AskSkipFile(const std::u16string& caption, const std::u16string& message,
                              std::u16string& filename, bool allowLocate) override;
};

}  // namespace codrovan
