#pragma once
// The print code dialog: what the code view prints or exports as PDF, and how. Its decisions are
// PrintCodeDlgLogic's; the form shows them in its controls and hands clicks back.
#include <QDialog>
#include <memory>

#include "windows/codeview/PrintCodeDlgLogic.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace codrovan {

class PrintCodeDlg final : public QDialog {
    Q_OBJECT

  public:
    // Services left empty get the program's: the file chooser, the PDF save dialog, the code
    // printing font and the printer's page.
    explicit PrintCodeDlg(QWidget* parent = nullptr, PrintCodeDlgLogic::Services services = {});
    ~PrintCodeDlg() override;

    // Fills the dialog, shows it modally and returns whether the user confirmed (and, for the PDF
    // file, chose one).
    bool Display(int32_t device, bool enablePrintFile, bool enablePrintSelected, bool enablePrintView,
                 bool enableBrackets, bool enableHighlighting);
    // The preparation of Display without showing the form (tests show it themselves).
    void Prepare(int32_t device, bool enablePrintFile, bool enablePrintSelected, bool enablePrintView,
                 bool enableBrackets, bool enableHighlighting);
    // The close of Display after the form hid.
    bool Finish();

    PrintCodeDlgLogic& Logic() { return *logic_; }
    // The controls, as the caller and the tests read them.
    QRadioButton* optFiles = nullptr;
    QRadioButton* optFullFile = nullptr;
    QRadioButton* optView = nullptr;
    QRadioButton* optSelected = nullptr;
    QPushButton* cmdSelectFiles = nullptr;
    QCheckBox* chkLinenums = nullptr;
    QCheckBox* chkHighlightSyntax = nullptr;
    QCheckBox* chkBrackets = nullptr;
    QCheckBox* chkMonochrome = nullptr;
    QLabel* Label1 = nullptr;
    QListWidget* Columns = nullptr;
    QLabel* Landscape = nullptr;
    QLabel* SmallFont = nullptr;
    QPushButton* cmdFont = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdSetup = nullptr;

    // Copies the logic's state into the controls.
    void SyncControls();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<PrintCodeDlgLogic> logic_;
    bool syncing_ = false, firstResize_ = false;
};

}  // namespace codrovan
