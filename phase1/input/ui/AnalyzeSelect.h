#pragma once
// The window "Select files to analyze", shown before phase 1: which source files and library
// files are analysed, whether the DLLs named in Declare statements are analysed, and which build
// configuration applies. The logic lives in FileSelection; this window shows its state.
#include <QDialog>
#include <memory>

#include "phase1/input/FileSelection.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace codrovan {

class ChooseFilesList;

class AnalyzeSelect : public QDialog {
    Q_OBJECT
  public:
    AnalyzeSelect(FileSelectionServices& services, SettingsStore& store = SettingsStore::Instance(),
                  QWidget* owner = nullptr);
    ~AnalyzeSelect() override;

    // Fills the window, restores the stored choices, shows it modally and, when the user pressed
    // Analyze, hands the choices to the analysis. True for Analyze, false for Cancel.
    bool Display();

    FileSelection& Selection() { return *selection_; }

    // Twips of the window's layout in pixels of the screen.
    static int Px(int twips);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Refresh();
    void Layout();
    void FitConfigurations();
    void AnalyzeClicked();
    void RestorePlacement();
    void SavePlacement();

    FileSelectionServices& services_;
    SettingsStore& store_;
    std::unique_ptr<FileSelection> selection_;
    bool result_ = false;
    bool refreshing_ = false;

    QLabel* lblSource_ = nullptr;
    QPushButton *bAll_ = nullptr, *bNone_ = nullptr;
    ChooseFilesList* chooseFiles_ = nullptr;
    QGroupBox* frame_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton *bLibAll_ = nullptr, *bLibNone_ = nullptr;
    ChooseFilesList* libFiles_ = nullptr;
    QCheckBox* cAnalyzeDLLs_ = nullptr;
    QPushButton *bAdd_ = nullptr, *bDependencies_ = nullptr;
    QLabel* lConfig_ = nullptr;
    QComboBox* cboConfig_ = nullptr;
    QLabel* lblPartial_ = nullptr;
    QPushButton *bAnalyze_ = nullptr, *bCancel_ = nullptr;
};

}  // namespace codrovan
