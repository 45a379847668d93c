#pragma once
// The desktop's file dialog (QFileDialog) as the backend of FileDlg.
#include <functional>

#include "toolkit/dialogs/FileDlg.h"

class QWidget;

namespace codrovan {

class QtFileDialogBackend final : public FileDialogBackend {
  public:
    explicit QtFileDialogBackend(std::function<QWidget*()> owner = {}) : owner_(std::move(owner)) {}
    FileDialogOutcome Show(const FileDialogCall& call) override;

  private:
    std::function<QWidget*()> owner_;
};

}  // namespace codrovan
