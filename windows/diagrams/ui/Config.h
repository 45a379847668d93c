#pragma once
// The configuration window of "/CONFIG": whether the user has administrative rights, and a check
// that enterprise diagrams can be drawn. The program ends when the window closes.
#include <QDialog>

class QLabel;
class QPushButton;

namespace codrovan {

class Config final : public QDialog {
    Q_OBJECT
  public:
    explicit Config(QWidget* owner = nullptr);

    QLabel* Instruction() const { return instruction_; }
    QLabel* Status() const { return status_; }
    QPushButton* EnterpriseDiagramsButton() const { return diagrams_; }
    QPushButton* ExitButton() const { return exit_; }

  private:
    QLabel* instruction_ = nullptr;
    QLabel* status_ = nullptr;
    QPushButton* diagrams_ = nullptr;
    QPushButton* exit_ = nullptr;
};

}  // namespace codrovan
