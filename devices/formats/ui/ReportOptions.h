#pragma once
// "Configure reports": a viewer program per kind of report file, the report folder and the footer
// of printed reports. ReportOptionsController does the work; this form shows its state.
#include <QDialog>
#include <array>
#include <functional>

#include "devices/formats/ReportOptionsController.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace codrovan {

class ReportOptions final : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally; true when "OK" changed the report folder (ResetReportFormat).
    static bool Edit(QWidget* owner, std::function<std::u16string()> defaultFolder,
                     DazavazMainModule::TitleFacts facts);

    ReportOptions(QWidget* owner, std::function<std::u16string()> defaultFolder,
                  DazavazMainModule::TitleFacts facts);

    ReportOptionsController& Controller() { return controller_; }
    // The pickers, replaceable by tests: a program file and a folder (empty when cancelled).
    std::function<std::u16string()> PickProgram;
    std::function<std::u16string(const std::u16string& start)> PickFolder;

    // The buttons' work, callable by tests.
    void Browse(int32_t kind);
    void SelectOutputDir();
    void ResetOutputDir();
    void Confirm();

  private:
    void ShowRows();
    void FitOutputDir();

    ReportOptionsController controller_;
    std::array<QCheckBox*, 8> default_{};
    std::array<QLineEdit*, 8> editor_{};
    std::array<QPushButton*, 8> browse_{};
    QLineEdit* outputDir_ = nullptr;
    QLineEdit* footer_ = nullptr;
    QLabel* example_ = nullptr;
};

}  // namespace codrovan
