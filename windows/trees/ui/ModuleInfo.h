#pragma once
// The module info panel on the problem panel's "Module" tab: the tab strip of seven tabs and the
// one list they share, with its popup. What it shows and does is ModuleInfoLogic's; the widget
// shows the rows and turns keys and clicks into the logic's actions.
#include <QPointer>

#include "windows/problemlist/InfoPanels.h"
#include "windows/trees/ModuleInfoLogic.h"

class QAction;
class QMenu;
class QStandardItemModel;
class QTreeView;

namespace codrovan {

class QuilTab;

class ctlModuleInfo final : public ModuleInfoPanel {
  public:
    explicit ctlModuleInfo(QWidget* parent = nullptr);
    ~ctlModuleInfo() override;

    int32_t ModuleNr() const override { return logic_.ModuleNr(); }
    void ModuleNr(int32_t moduleNr) override;
    int32_t LogModuleNr() const { return logic_.LogModuleNr(); }
    void LogModuleNr(int32_t logModuleNr);
    bool CopyToClipboardEnabled() const override;
    void CopyToClipboard() override;
    void InitImages(const PanelImages& images) override;
    void UpdateFonts() override;
    void JumpInfo() override;
    void JumpCtrl(int32_t ctrlNr) override;
    void JumpIdent(int32_t identNr) override;
    void JumpStruct(int32_t structNr) override;
    void GetPanelCoord(int& x, int& y) const override;
    // Opens the references window of the selected item.
    void ShowReferences();
    // Selects the tab (counted from 0).
    void SelectTab(int index);

    ModuleInfoLogic& Logic() { return logic_; }
    QTreeView* List() const { return list_; }
    QuilTab* Tabs() const { return tabs_; }
    QMenu* Popup() const { return popup_; }
    int SelectedRow() const;
    // Opens the popup of the selected item at the point (panel pixels); false when none opens.
    // With modal false the menu is shown without waiting (tests read it while it is open).
    bool ShowPopup(QPoint at, bool modal = true);
    // The popup's items, for tests and the host.
    QAction* PopupItem(const char* name) const;
    // Closes the popup and removes the event items made for it.
    void PopupClosed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Refresh();
    void SelectRow(int row, bool repaint);
    void Arrange();

    ModuleInfoLogic logic_;
    ModuleInfoLogic::Popup popupState_;
    int shownBuild_ = -1;
    QuilTab* tabs_ = nullptr;
    QTreeView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    PanelImages images_;
    QMenu* popup_ = nullptr;
    QAction *declaration_ = nullptr, *report_ = nullptr, *references_ = nullptr, *copy_ = nullptr;
    QAction *ctrlClassSep_ = nullptr, *ctrlClass_ = nullptr, *ctrlEventSep_ = nullptr, *ctrlEvent0_ = nullptr;
    std::vector<QAction*> extraEvents_;
};

// Makes the problem panel create the real info panels, with the call-tree control as their trees:
// the choice of the program's composition root, made before the panel is created.
void InstallInfoPanels();

}  // namespace codrovan
