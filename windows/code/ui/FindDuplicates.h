#pragma once
// The "Find duplicate code" tool window: the options page with the gauge and the Find button, and
// the results page with the list of duplicated blocks. Its logic is FindDuplicatesController's.
#include <QWidget>
#include <memory>

#include "windows/code/FindDuplicatesController.h"

class QCheckBox;
class QComboBox;
class QProgressBar;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace codrovan {

class FindDuplicates : public QWidget {
    Q_OBJECT
  public:
    explicit FindDuplicates(QWidget* owner = nullptr);
    ~FindDuplicates() override;

    FindDuplicatesController& Controller() { return controller_; }
    QWidget* PageOptions() const { return pageOptions_; }
    QWidget* PageResults() const { return pageResults_; }
    QTreeView* ResultsView() const { return resultsView_; }

  signals:
    void ShowCode(int32_t fileNr, int32_t startLine, int32_t lineCount);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    class Gauge;
    void FindClick();
    void ShowResults();
    void View(int index);

    FindDuplicatesController controller_;
    std::unique_ptr<Gauge> gauge_;
    QWidget* pageOptions_ = nullptr;
    QWidget* pageResults_ = nullptr;
    QComboBox* minLines_ = nullptr;
    QCheckBox* ignoreComments_ = nullptr;
    QCheckBox* ignoreLinenum_ = nullptr;
    QProgressBar* aGauge_ = nullptr;
    QPushButton* bFind_ = nullptr;
    QTreeView* resultsView_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    bool searching_ = false;
};

}  // namespace codrovan
