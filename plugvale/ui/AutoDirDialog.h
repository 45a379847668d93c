#pragma once
// The dialog "Automatic output directory": the temporary folder or a folder of the user's as the
// base of automatic output folders. Its logic is AutoDirLogic.
#include <QDialog>

#include "plugvale/Options.h"

class QLineEdit;
class QRadioButton;

namespace codrovan {

class AutoDirDialog final : public QDialog {
    Q_OBJECT
  public:
    AutoDirDialog(ExporterOptions& options, QWidget* parent = nullptr);
    // Shows the dialog modally; OK stores the choice.
    static void Display(ExporterOptions& options, QWidget* parent = nullptr);

    AutoDirLogic& Logic() { return logic_; }
    QRadioButton* TemporaryOption() const { return temporary_; }
    QRadioButton* SpecificOption() const { return specific_; }
    QLineEdit* AutoDirBox() const { return text_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowLogic();

    AutoDirLogic logic_;
    QRadioButton* temporary_;
    QRadioButton* specific_;
    QLineEdit* text_;
};

}  // namespace codrovan
