#pragma once
// A checkable list of file names that shows a ChooseFiles: one item per listed file in the
// chooser's order, its check box the selection. Ticking an item, double-clicking it or Ctrl+A
// changes the chooser, which raises its own events.
#include <QListWidget>

#include "analysis/input/ChooseFiles.h"

namespace codrovan {

class ChooseFilesList : public QListWidget {
    Q_OBJECT
  public:
    ChooseFilesList(ChooseFiles& files, QWidget* parent = nullptr);

    // Shows the chooser's items and ticks as they are now.
    void Sync();
    ChooseFiles& Files() { return files_; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    ChooseFiles& files_;
    bool syncing_ = false;
};

}  // namespace codrovan
