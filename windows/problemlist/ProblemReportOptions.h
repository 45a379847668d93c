#pragma once
// "Problem report": which analysed files the problem report covers, and whether it is ordered by
// location or by description. Only files with a visible problem are offered.
#include <QDialog>
#include <memory>

#include "phase1/input/ChooseFiles.h"

class QPushButton;
class QRadioButton;

namespace codrovan {

class ChooseFilesList;

class ProblemReportOptions final : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally over `owner` and, when the user confirms, writes the problem report
    // of the chosen files in the chosen order.
    static void Report(QWidget* owner = nullptr);

  private:
    explicit ProblemReportOptions(QWidget* owner);
    ~ProblemReportOptions() override;
    void Confirm();
    void UpdateButtons();

    ChooseFiles files_;
    ChooseFilesList* chooseFiles_ = nullptr;
    QRadioButton* byLocation_ = nullptr;
    QRadioButton* byDescription_ = nullptr;
    QPushButton* bSelectAll_ = nullptr;
    QPushButton* bDeselectAll_ = nullptr;
    QPushButton* bReport_ = nullptr;
    QPushButton* bCancel_ = nullptr;
    bool result_ = false;
};

}  // namespace codrovan
