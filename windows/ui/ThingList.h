#pragma once
// The item lists window: the filter boxes, the pattern with its column, the four command buttons
// and the list. The main window keeps one per style; its logic is ThingListLogic's.
#include <QWidget>
#include <array>
#include <memory>

#include "windows/ThingListLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeView;

namespace codrovan {

class ThingList : public QWidget {
    Q_OBJECT
  public:
    explicit ThingList(QWidget* owner = nullptr);
    ~ThingList() override;

    // Prepares the window for the style, places it on its first showing and fills it.
    void Display(int32_t style);
    void ShowData();

    ThingListLogic& Logic() { return logic_; }
    QCheckBox* BoxOf(ThingListLogic::Box box) const { return boxes_[static_cast<size_t>(box)]; }
    QLineEdit* Criterium() const { return criterium_; }
    QComboBox* FilterType() const { return filterType_; }
    QTreeView* List() const { return list_; }
    QLabel* ListCount() const { return count_; }
    QToolButton* Button(int index) const { return buttons_[static_cast<size_t>(index)]; }

  signals:
    void ShowIdent(int32_t identNr);
    void ShowLocalIdent(int32_t localIdentNr);
    void ShowProc(int32_t procNr);
    void ShowStruct(int32_t structNr);
    void ShowPhysModule(int32_t moduleNr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    class Model;
    void SyncBoxes();
    void UpdateButtons();
    void Copy();

    ThingListLogic logic_;
    std::unique_ptr<Model> model_;
    std::array<QCheckBox*, ThingListLogic::kBoxCount> boxes_{};
    std::array<QToolButton*, 4> buttons_{};
    QComboBox* filterType_ = nullptr;
    QLineEdit* criterium_ = nullptr;
    QPushButton* filter_ = nullptr;
    QLabel* count_ = nullptr;
    QTreeView* list_ = nullptr;
    bool positioned_ = false;
    bool syncing_ = false;
};

}  // namespace codrovan
