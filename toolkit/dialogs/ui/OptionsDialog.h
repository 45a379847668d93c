#pragma once
// The General options dialog ("General options"): its logic is OptionsDialogLogic.
#include <QDialog>

#include "toolkit/dialogs/OptionsDialogLogic.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace codrovan {

class OptionsDialog final : public QDialog {
    Q_OBJECT
  public:
    // hooks.selectFolder may be empty: the program's folder picker then serves.
    explicit OptionsDialog(QWidget* owner, OptionsDialogLogic::Hooks hooks);

    OptionsDialogLogic& Logic() { return logic_; }
    // Shows the dialog modally (the main window's "&General options...").
    static void ShowGeneralOptions(QWidget* owner, OptionsDialogLogic::Hooks hooks);

  private:
    void Take();
    void UpdateEnabled();

    OptionsDialogLogic logic_;
    QRadioButton* moduleName_[2];
    QRadioButton* lateBinding_[2];
    QRadioButton* optLastDir_;
    QRadioButton* optFixedDir_;
    QLineEdit* fixedDir_;
    QPushButton* selectDir_;
    QPushButton* reset_;
    QComboBox* encoding_;
};

}  // namespace codrovan
