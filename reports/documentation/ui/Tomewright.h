#pragma once
// The documentation wizard's window: four pages in one place, Back, Continue and Cancel. Its
// steps, checks and options live in TomewrightLogic; the widgets show that state and pass clicks.
#include <QDialog>
#include <array>

#include "reports/documentation/Tomesmith.h"
#include "reports/documentation/TomewrightLogic.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace codrovan {

class ChooseFilesList;
class LinkLabel;

class Tomewright final : public QDialog {
    Q_OBJECT

  public:
    explicit Tomewright(QWidget* parent = nullptr);
    ~Tomewright() override;

    TomewrightLogic& Logic() { return logic_; }
    // Shows the wizard modally over the active window.
    void Display();

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void Sync();
    void Go(bool forward);

    TomewrightLogic logic_;
    bool closing_ = false;
    QStackedWidget* pages_ = nullptr;
    ChooseFilesList* files_ = nullptr;
    std::array<QRadioButton*, 3> kinds_{};
    std::array<QRadioButton*, 8> outputs_{};
    LinkLabel* linkCommentManual_ = nullptr;
    QLabel* targetLabel_ = nullptr;
    QLineEdit* target_ = nullptr;
    QPushButton* selectFile_ = nullptr;
    QCheckBox* automatic_ = nullptr;
    QCheckBox *calledBy_ = nullptr, *calls_ = nullptr, *problems_ = nullptr, *lineNumbers_ = nullptr,
              *reports_ = nullptr, *unescaped_ = nullptr;
    std::array<QRadioButton*, 3> scopes_{};
    QPushButton *back_ = nullptr, *continue_ = nullptr, *cancel_ = nullptr;
};

// The documentation wizard of the program: a new Tomewright over the active window for each
// documentation command.
class TomewrightWizard final : public DocumentationWizard {
  public:
    void Show() override;
};

}  // namespace codrovan
