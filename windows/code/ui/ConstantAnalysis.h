#pragma once
// The "Constants and Enums" tool window: the style list, five hover buttons, the list of constants
// and enum members and its popup menu. Its logic is ConstantAnalysisController's; the widget only
// shows the rows and passes the user's commands on.
#include <QWidget>
#include <vector>

#include "windows/code/ConstantAnalysisController.h"

class QComboBox;
class QMenu;
class QStandardItemModel;
class QTreeView;
class QAction;

namespace codrovan {

class HoverButton;

class ConstantAnalysis : public QWidget {
    Q_OBJECT
  public:
    // Builds the model from the tables and shows style 0.
    explicit ConstantAnalysis(QWidget* owner = nullptr);

    ConstantAnalysisController& Controller() { return controller_; }
    // After phase 2 of an analysis: the model anew, the list for the current style.
    void Phase2Complete();
    // The font of code in dialog fields for the list.
    void UpdateFonts();

    // The entry indexes of the list's rows in their current order, and the selected one (0 none).
    std::vector<int32_t> RowEntries() const;
    int32_t SelectedEntry() const;
    QTreeView* List() const { return list_; }
    QMenu* Popup() const { return popup_; }

  signals:
    void IdentSelected(int32_t identNr);
    void LocalIdentSelected(int32_t localIdentNr);
    void EnumSelected(int32_t structNr, int32_t entryNr);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowStyle();
    void EnableButtons();
    void ViewDeclaration();
    void ShowItemReferences();
    void CopyList();
    void TabularReport();
    void ListReport();
    void ShowPopup(bool atMouse);
    // Handles the window's own keys; true when the key was used.
    bool HandleKey(QKeyEvent* event);

    ConstantAnalysisController controller_;
    QComboBox* style_ = nullptr;
    HoverButton* hbBrowse_ = nullptr;
    HoverButton* hbXref_ = nullptr;
    HoverButton* hbReport_ = nullptr;
    HoverButton* hbReport2_ = nullptr;
    HoverButton* hbCopy_ = nullptr;
    QTreeView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    QMenu* popup_ = nullptr;
    QAction* mPopupReferences_ = nullptr;
    int sortColumn_ = -1;
    bool sortDescending_ = false;
};

}  // namespace codrovan
