#pragma once
// The modal "Problem Auto-fix" dialog: the problem filter, the empty destination folder, what to
// do with fixable and with manual-fix problems, the comment prefixes and the files to rewrite.
// AutoFixOptionsLogic holds the state and the checks; this form shows it and forwards the clicks.
#include <QDialog>
#include <functional>

#include "windows/autofixrun/AutoFix.h"
#include "windows/autofixrun/AutoFixOptionsLogic.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace codrovan {

class ChooseFilesList;

class AutoFixOptions final : public QDialog {
    Q_OBJECT
  public:
    explicit AutoFixOptions(QWidget* owner = nullptr);

    // Shows the dialog modally; on true the settings hold the user's choices and the dialog stays
    // (its chooser serves the run); on false they are unchanged.
    bool Display(AutoFixSettings& settings);

    AutoFixOptionsLogic& Logic() { return logic_; }
    // "Aut&ofix": the checks, then the dialog ends its modal display.
    void AutoFixClicked();

  private:
    void Refresh();
    void ToLogic();

    AutoFixOptionsLogic logic_;
    QLineEdit* filter_ = nullptr;
    QLineEdit* destination_ = nullptr;
    QGroupBox* autoFrame_ = nullptr;
    QGroupBox* manualFrame_ = nullptr;
    QRadioButton* optAuto_[3] = {};
    QRadioButton* optManual_[3] = {};
    QComboBox* autoPrefix_ = nullptr;
    QComboBox* deadPrefix_ = nullptr;
    QComboBox* manualPrefix_ = nullptr;
    ChooseFilesList* files_ = nullptr;
};

// The command's windows: the options dialog and the modal "Please wait..." window.
class AutoFixWindows final : public AutoFixCommandHost {
  public:
    // problemOptions opens the problem options of the main window's problem panel ("&Change...");
    // true when the filter may have changed.
    explicit AutoFixWindows(QWidget* owner = nullptr, std::function<bool()> problemOptions = {})
        : owner_(owner), problemOptions_(std::move(problemOptions)) {}
    ~AutoFixWindows() override;
    // The menu command "&Auto-fix...".
    static void Run(QWidget* owner = nullptr, std::function<bool()> problemOptions = {});

    bool DisplayOptions(AutoFixSettings& settings) override;
    ChooseFiles& Chooser() override;
    void UnloadOptions() override;
    void ShowProgress(int32_t maximum, AutoFixRun& run) override;
    QuilGauge* Gauge() override { return gauge_; }
    void CloseProgress() override;

    AutoFixOptions* Options() { return options_; }

  private:
    QWidget* owner_;
    std::function<bool()> problemOptions_;
    AutoFixOptions* options_ = nullptr;
    QuilGauge* gauge_ = nullptr;
    std::function<void()> close_;
};

}  // namespace codrovan
