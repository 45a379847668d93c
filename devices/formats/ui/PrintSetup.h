#pragma once
// The "Print setup" dialog: the four page margins in the locale's unit, a scaled preview of the
// page with its printable area and the margins, and the system's print setup. The margins are
// stored for every later print and PDF job when the user confirms.
#include <QDialog>
#include <array>

#include "devices/formats/PrintSetupModel.h"
#include "toolkit/printing/PageSetup.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace codrovan {

class PrintSetup final : public QDialog {
    Q_OBJECT

  public:
    explicit PrintSetup(QWidget* parent = nullptr);

    QLineEdit* MarginBox(int margin) const { return boxes_.at(margin); }
    QPushButton* ResetButton() const { return reset_; }
    QPushButton* OkButton() const { return ok_; }
    QPushButton* CancelButton() const { return cancel_; }
    QPushButton* PrinterButton() const { return printer_; }
    const PrintSetupModel& Model() const { return model_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void ShowMargins();
    void CheckBox(int margin);
    void Confirm();
    void ResetMargins();
    void ChoosePrinter();

    PrintSetupModel model_;
    std::array<QLineEdit*, 4> boxes_{};
    std::array<QLabel*, 4> units_{};
    QPushButton* reset_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* printer_ = nullptr;
};

// The form PageSetup.Show opens: a new dialog over the active window, modal.
class PrintSetupForm final : public PageSetupForm {
  public:
    void ShowModal() override;
};

}  // namespace codrovan
