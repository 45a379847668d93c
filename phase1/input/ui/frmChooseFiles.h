#pragma once
// The modal file chooser over a copy of a file selection: the user ticks files and confirms; only
// OK copies the ticks back to the selection.
#include <QDialog>
#include <QString>

#include "phase1/input/ChooseFiles.h"

class QCheckBox;
class QPushButton;

namespace codrovan {

class ChooseFilesList;

class frmChooseFiles : public QDialog {
    Q_OBJECT
  public:
    // Shows the chooser over a copy of passedFiles. Check-box style 1 shows the box "&Save
    // selection for future analyses", style 2 the box "&Show all files" (which lists every
    // analysed file while ticked), preset to checkBoxDefault; OK needs at least minimumSelected
    // ticked files. Returns 0 when cancelled, 1 for OK, 2 for OK with the style-1 box ticked.
    static int Display(ChooseFiles& passedFiles, const QString& title, int checkBoxStyle,
                       bool checkBoxDefault, int minimumSelected, QWidget* parent = nullptr);

  private:
    frmChooseFiles(const ChooseFiles& passedFiles, const QString& title, int checkBoxStyle,
                   bool checkBoxDefault, int minimumSelected, QWidget* parent);
    void UpdateOK();

    ChooseFiles copy_;
    int style_ = 0;
    ChooseFilesList* list_ = nullptr;
    QCheckBox* save_ = nullptr;
    QPushButton* ok_ = nullptr;
    int minimumSelected_ = 0;
    int result_ = 0;
};

}  // namespace codrovan
