#pragma once
// The archive window over Archive: the files with their check boxes, "&Add files...",
// "&Create list file...", "&Zip..." and "Cancel". Shown modally by the File menu.
#include <QDialog>

#include "windows/tools/Archive.h"

class QListWidget;

namespace codrovan {

class ArchiveWindow final : public QDialog {
  public:
    explicit ArchiveWindow(QWidget* parent = nullptr);

    Archive& Logic() { return logic_; }
    QListWidget* FileList() const { return list_; }
    // Shows the list the logic holds (after filling or adding).
    void Refresh();
    // A click on "&Create list file..." (0) or "&Zip..." (1).
    void DoIt(int index);

  protected:
    void done(int result) override;

  private:
    Archive logic_;
    QListWidget* list_;
    bool refreshing_ = false;
};

// "Ar&chive...": fills the window from the analysis and shows it modally.
void ShowArchiveWindow(QWidget* owner);

}  // namespace codrovan
