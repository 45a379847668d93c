#pragma once
// "HTML report options": the look of HTML and MHT reports, built-in (fonts, size, colour style) or
// a style sheet file of the user's own, embedded or linked. The work is done by
// HTMLOptController; this form shows its state and forwards the buttons.
#include <QDialog>

#include "devices/formats/HTMLOptController.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace codrovan {

class HTMLOpt final : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally, centred over its owner; true when the settings were saved.
    static bool Edit(QWidget* owner = nullptr);

    explicit HTMLOpt(QWidget* owner = nullptr);

    // Confirms as the OK button does (stays open while a custom style sheet is missing).
    void Confirm();

  private:
    // Moves the controls' values into the controller's state, and back.
    void ToState();
    void FromState();
    void Browse(int32_t index);

    HTMLOptController controller_;
    QRadioButton* optCSS_[3] = {};
    QComboBox* fontNormal_ = nullptr;
    QComboBox* fontFixed_ = nullptr;
    QComboBox* fSize_ = nullptr;
    QComboBox* style_ = nullptr;
    QLineEdit* cssFilename_[3] = {};  // 1 and 2 are used
};

}  // namespace codrovan
