#pragma once
// The exporter's main window over MainFormLogic: the input frame, the output-folder frame, the two
// export buttons, the log and the File, Options and Help menus.
#include <QMainWindow>

#include "plugvale/MainForm.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace codrovan {

// The about box the exporter shares with the viewer, with the exporter's name, version and
// description and the maker's logo.
void ShowExporterAbout(const ExporterAboutRequest& request, QWidget* owner);

class ExporterMainForm : public QMainWindow, private MainFormView {
    Q_OBJECT
  public:
    explicit ExporterMainForm(MainFormLogic& logic, QWidget* parent = nullptr);
    ~ExporterMainForm() override;
    // Shows the controls as the controller holds them now.
    void Refresh();

    QRadioButton* ReadFileOption() const { return readFile_; }
    QRadioButton* ConnectOption() const { return connect_; }
    QLineEdit* FilenameBox() const { return filename_; }
    QPushButton* SelectFileButton() const { return selectFile_; }
    QComboBox* ConnectToBox() const { return connectTo_; }
    QCheckBox* MultiprojectBox() const { return multiproject_; }
    QLineEdit* OutputDirBox() const { return outputDir_; }
    QPushButton* SelectDirButton() const { return selectDir_; }
    QPushButton* ExportButton() const { return export_; }
    QPushButton* ExportAnalyzeButton() const { return exportAnalyze_; }
    QPlainTextEdit* LogBox() const { return log_; }
    QAction* ConstAction(int index) const { return constActions_[index]; }
    // The log's top in the window's client area in twips; the window is at least 2000 twips higher.
    int LogTopTwips() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FocusFilename() override;
    void LogChanged() override;
    void ShowInputColours();
    void ShowOutputDir();
    const std::u16string* TypedOutputDir(std::u16string& text) const;
    void Layout();

    MainFormLogic& logic_;
    QWidget* client_;
    QGroupBox* frame1_;
    QRadioButton* readFile_;
    QLineEdit* filename_;
    QPushButton* selectFile_;
    QRadioButton* connect_;
    QComboBox* connectTo_;
    QCheckBox* multiproject_;
    QGroupBox* frame2_;
    QLineEdit* outputDir_;
    QPushButton* selectDir_;
    QPushButton* export_;
    QPushButton* exportAnalyze_;
    QFrame* line1_;
    QFrame* line2_;
    QPlainTextEdit* log_;
    QAction* constActions_[ExporterOptions::kConstantCount] = {};
    bool refreshing_ = false;
};

}  // namespace codrovan
