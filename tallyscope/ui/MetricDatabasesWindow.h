#pragma once
// The database manager window ("Tallyscope Databases (*.mtx)"): thin over its controller
// (tallyscope/MetricDatabases), which lays out its controls in twips at 96 dpi.
#include <QDialog>

#include "tallyscope/MetricDatabases.h"

class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTreeWidget;

namespace codrovan {

class MetricDatabasesWindow final : public QDialog {
    Q_OBJECT
  public:
    explicit MetricDatabasesWindow(MetricDatabases::Services services, QWidget* parent = nullptr);
    ~MetricDatabasesWindow() override;
    // Shows the window modally until "&Done" or its close box.
    static void Display(MetricDatabases::Services services, QWidget* parent = nullptr);

    MetricDatabases& Logic() { return logic_; }
    QListWidget* PathList() const { return paths_; }
    QTreeWidget* FileList() const { return files_; }
    QLabel* lblFileDetails() const { return details_; }
    QPushButton* bAddPath() const { return addPath_; }
    QPushButton* bRemovePath() const { return removePath_; }
    QPushButton* bEditDatabase() const { return edit_; }
    QPushButton* bDeleteFile() const { return delete_; }
    QPushButton* bClose() const { return close_; }
    QMenu* mPopupFile() const { return popup_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Sync();
    void Act(void (MetricDatabases::*action)());
    void PlaceControls();

    MetricDatabases logic_;
    QLabel *searchPaths_, *found_, *details_;
    QListWidget* paths_;
    QTreeWidget* files_;
    QPushButton *addPath_, *removePath_, *edit_, *delete_, *close_;
    QMenu* popup_;
    bool syncing_ = false;
    bool placementSaved_ = false;
};

}  // namespace codrovan
