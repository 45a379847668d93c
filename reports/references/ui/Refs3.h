#pragma once
// The "References" tool window: a reference type, a source file and a target file, Search, and the
// matching entries of the reference table, from which the user views a referencing line, copies
// the list or writes the tabular or the source report. Its logic is Refs3Logic.
#include <QDialog>
#include <functional>

#include "reports/references/Refs3Logic.h"

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace codrovan {

class HoverButton;

class Refs3 final : public QDialog {
  public:
    explicit Refs3(QWidget* owner = nullptr);
    ~Refs3() override;

    // Refills the file lists, selects the source of the file (not 0) and shows the window modeless.
    void Display(QWidget* owner, int32_t srcFileNr);
    // The font of code in dialog fields for the results and the file lists.
    void UpdateFonts();

    // Raised with the XRef entry whose line the host shows.
    std::function<void(int32_t xrefNr)> ShowXRef;

    Refs3Logic& Logic() { return logic_; }
    QComboBox* TypeList() const { return cboXRefType_; }
    QComboBox* SourceList() const { return cboSource_; }
    QComboBox* TargetList() const { return cboTarget_; }
    QTreeWidget* Results() const { return results_; }
    QPushButton* SearchButton() const { return bSearch_; }
    void Search();
    void ViewReference();
    void CopyResults();
    void TabularReport();
    void SourceReport();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FillCombo(QComboBox* box, const Refs3Logic::List& list);
    void ShowRows();
    void ShowPopup(bool atMouse);
    void Arrange();

    Refs3Logic logic_;
    QLabel* label4_;
    QComboBox* cboXRefType_;
    QLabel* lblSource_;
    QComboBox* cboSource_;
    QLabel* arrow_;
    QLabel* lblTarget_;
    QComboBox* cboTarget_;
    QPushButton* bSearch_;
    HoverButton* hbBrowse_;
    HoverButton* hbReport_;
    HoverButton* hbSourceReport_;
    HoverButton* hbCopy_;
    QTreeWidget* results_;
    QMenu* popup_;
    QAction* popupView_;
    bool filling_ = false;
};

}  // namespace codrovan
