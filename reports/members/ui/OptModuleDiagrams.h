#pragma once
// "Module members report – Select type": seventeen report types as option buttons in three groups,
// the parameter style, OK and Cancel. OptModuleDiagramsController does the work; this form shows
// its state and forwards the buttons and the double-click of a type.
#include <QDialog>

#include "reports/members/OptModuleDiagramsController.h"

class QComboBox;
class QRadioButton;

namespace codrovan {

class OptModuleDiagrams final : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally, centred over its owner, and runs the report chosen.
    static void Choose(QWidget* owner = nullptr);

    explicit OptModuleDiagrams(QWidget* owner = nullptr, OptModuleDiagramsController::Runner runner = {});

    // OK: hides the dialog, stores the choices, writes the report and closes.
    void RunReport();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    OptModuleDiagramsController controller_;
    QRadioButton* type_[kLastModuleDiagramType + 1] = {};
    QComboBox* cboParamStyle_ = nullptr;
};

}  // namespace codrovan
