#pragma once
// A message window whose two-column lines are aligned in columns (the command-line help).
#include <QDialog>

#include "analysis/startup/StartupServices.h"

namespace codrovan {

class TabMessageDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit TabMessageDialog(const TabMessage& message, QWidget* parent = nullptr);
};

}  // namespace codrovan
