#pragma once
// The item lists window: the filter boxes, the pattern with its column, the four command buttons
// and the list. The main window keeps one per style; its logic is ThingListLogic's.
#include <QWidget>
#include <array>
#include <memory>

#include "windows/tools/ThingListLogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QMenu;
class QTreeView;

namespace codrovan {

class HoverButton;

class ThingList : public QWidget {
    Q_OBJECT
  public:
    explicit ThingList(QWidget* owner = nullptr);
    ~ThingList() override;

    // Prepares the window for the style, places it on its first showing and fills it.
    void Display(int32_t style);
    void ShowData();
    // The list in the font of font role 1, the pattern box and the column list in it at most at 10
    // points.
    void UpdateFonts();

    ThingListLogic& Logic() { return logic_; }
    QCheckBox* BoxOf(ThingListLogic::Box box) const { return boxes_[static_cast<size_t>(box)]; }
    QLineEdit* Criterium() const { return criterium_; }
    QComboBox* FilterType() const { return filterType_; }
    QTreeView* List() const { return list_; }
    QLabel* ListCount() const { return count_; }
    // hbBrowse, hbXref, hbReport, hbCopy.
    HoverButton* Button(int index) const { return buttons_[static_cast<size_t>(index)]; }
    QMenu* Popup() const { return popup_; }
    // The popup for the selected row, at the mouse or, by keyboard, just below the row; none
    // without a selected row.
    void ShowPopup(bool byKeyboard);

  signals:
    void ShowIdent(int32_t identNr);
    void ShowLocalIdent(int32_t localIdentNr);
    void ShowProc(int32_t procNr);
    void ShowStruct(int32_t structNr);
    void ShowPhysModule(int32_t moduleNr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    class Model;
    void SyncBoxes();
    void UpdateButtons();
    void Copy();

    ThingListLogic logic_;
    std::unique_ptr<Model> model_;
    std::array<QCheckBox*, ThingListLogic::kBoxCount> boxes_{};
    std::array<HoverButton*, 4> buttons_{};
    QMenu* popup_ = nullptr;
    QComboBox* filterType_ = nullptr;
    QLineEdit* criterium_ = nullptr;
    QPushButton* filter_ = nullptr;
    QLabel* count_ = nullptr;
    QTreeView* list_ = nullptr;
    bool positioned_ = false;
    bool syncing_ = false;
};

}  // namespace codrovan
