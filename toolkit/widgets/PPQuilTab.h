#pragma once
// The tab strip's property page as a plain dialog on one control: the caption list with Add and
// Remove, the caption and selected-tab boxes and the enabled check over PPQuilTabLogic. OK applies
// the page; an error while applying is told to the user and keeps the dialog open.
#include <QDialog>

#include "toolkit/logic/PPQuilTabLogic.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace codrovan {

class QuilTab;

class PPQuilTab final : public QDialog {
  public:
    explicit PPQuilTab(QuilTab& control, QWidget* parent = nullptr);

    PPQuilTabLogic& Logic() { return logic_; }
    // Writes the page to the control; false when the control refused it (the error is told).
    bool Apply();

  private:
    void ShowList();

    QuilTab& control_;
    PPQuilTabLogic logic_;
    QCheckBox* chkEnabled_;
    QLineEdit* txtTabCaption_;
    QListWidget* tabCaptions_;
    QPushButton* bAdd_;
    QPushButton* bRemove_;
    QLineEdit* txtSelectedTab_;
    bool loading_ = false;
};

}  // namespace codrovan
