#pragma once
// The setup prompt shown when Graphviz cannot give a renderer: a warning, what the library lacks,
// and "&Skip" (try again) or "Cancel". "&Install" and its administrator shield stay hidden: on this
// system the library comes with the system's packages and nothing can be registered.
#include <QDialog>

#include "windows/diagrams/WGVSupport_Config.h"

class QLabel;
class QPushButton;

namespace codrovan {

class WGVSetup final : public QDialog, public GraphvizSetupPrompt {
    Q_OBJECT
  public:
    explicit WGVSetup(QWidget* owner = nullptr);

    // Shows the prompt modally (centred) for what the library lacks; true for "&Skip".
    bool Display(const std::vector<std::string>& missing) override;

    QLabel* Label() const { return label_; }
    QPushButton* InstallButton() const { return install_; }
    QPushButton* ContinueButton() const { return continue_; }
    QPushButton* CancelButton() const { return cancel_; }

  private:
    QLabel* label_ = nullptr;
    QLabel* shield_ = nullptr;
    QPushButton* install_ = nullptr;
    QPushButton* continue_ = nullptr;
    QPushButton* cancel_ = nullptr;
    WGVSetupModel model_{{}};
};

}  // namespace codrovan
