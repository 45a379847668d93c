#pragma once
// The file and procedure info panels on the problem panel's "File" and "Procedure" tabs: a tab
// strip, one list for the property and identifier tabs, and two call trees (users and used, or
// callers and callees) on the last tab. The rows come from InfoPanelRows.
#include <functional>

#include "windows/problemlist/InfoPanels.h"

class QAction;
class QMenu;
class QStandardItemModel;
class QTreeView;

namespace codrovan {

class QuilTab;
struct InfoRow;

// The place of one call tree in a panel: what the installed maker makes (CallTreeMaker; the
// program installs the call-tree control with the info panels, tests may install recording trees).
class CallTreeSlot : public QWidget {
  public:
    explicit CallTreeSlot(QWidget* parent = nullptr) : QWidget(parent) {}
    // Rebuilds the tree from the root (a file or procedure number; 0 an empty, disabled tree).
    virtual void SetRoot(int32_t root) = 0;
    virtual void KeyDownNotify(int keyCode, int shift) {}
    virtual void KeyUpNotify(int keyCode, int shift) {}
    virtual bool CopyToClipboardEnabled() const { return false; }
    virtual void CopyToClipboard() {}
    virtual void InitImageList(const PanelImages& images) {}
    virtual void UpdateFonts() {}
    // Raised with the number of the chosen node's file or procedure.
    std::function<void(int32_t nr)> DblClick;
};
// Makes the tree of a style (0 file dependencies, 1 procedure calls) and direction (0 forward,
// 1 backward). A panel built while none is installed is an internal fault.
std::function<CallTreeSlot*(int style, int direction)>& CallTreeMaker();
// Makes the call-tree control the maker's tree (InstallInfoPanels installs it with the panels).
void InstallCallTrees();

// What both panels share: the tabs, the list with its popup and keys, and the two trees.
class ListInfoPanel {
  protected:
    void Build(QWidget& panel, const std::vector<std::u16string>& captions, int treeStyle);
    void ShowRows(const std::vector<std::u16string>& columns, const std::vector<InfoRow>& rows,
                  const std::vector<int>& widthsTwips, bool sorted, int sortColumn);
    void ShowTrees(int32_t root);
    void ShowList();
    bool CopyEnabled() const;
    void Copy();
    void Arrange(QWidget& panel);
    // The popup position of the context-menu key: 300 twips right (and down without a row).
    QPoint KeyPopupPoint() const;
    int SelectedRow() const;
    QString SelectedTag() const;

    QuilTab* tabs_ = nullptr;
    QTreeView* list_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    CallTreeSlot* backward_ = nullptr;
    CallTreeSlot* forward_ = nullptr;
    PanelImages images_;
};

class ctlFileInfo final : public FileInfoPanel, private ListInfoPanel {
  public:
    explicit ctlFileInfo(QWidget* parent = nullptr);
    int16_t FileNr() const override { return fileNr_; }
    void FileNr(int16_t fileNr) override;
    void KeyDownNotify(int keyCode, int shift) override;
    void KeyUpNotify(int keyCode, int shift) override;
    bool CopyToClipboardEnabled() const override { return CopyEnabled(); }
    void CopyToClipboard() override { Copy(); }
    void InitImages(const PanelImages& images) override;
    void UpdateFonts() override;
    void JumpInfo() override;
    void JumpUseTrees() override;

    int CurrentTab() const { return tab_; }
    int BuildCount() const { return builds_; }
    QTreeView* List() const { return list_; }
    CallTreeSlot* Tree(int direction) const { return direction == 1 ? backward_ : forward_; }
    // The popup (only "&Copy") at the point in panel pixels; false when it does not open.
    bool ShowPopup(QPoint at, bool modal = true);
    QMenu* Popup() const { return popup_; }
    QPoint LastPopupPoint() const { return lastPopup_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SelectTab(int index);
    void ShowCurrentTab();

    int16_t fileNr_ = 0;
    int tab_ = 0;
    int builds_ = 0;
    QMenu* popup_ = nullptr;
    QPoint lastPopup_;
};

class ctlProcInfo final : public ProcInfoPanel, private ListInfoPanel {
  public:
    explicit ctlProcInfo(QWidget* parent = nullptr);
    int32_t ProcNr() const override { return procNr_; }
    void ProcNr(int32_t procNr) override;
    void KeyDownNotify(int keyCode, int shift) override;
    void KeyUpNotify(int keyCode, int shift) override;
    bool CopyToClipboardEnabled() const override { return CopyEnabled(); }
    void CopyToClipboard() override { Copy(); }
    void InitImages(const PanelImages& images) override;
    void UpdateFonts() override;
    void JumpInfo() override;
    void JumpCallTrees() override;

    int CurrentTab() const { return tab_; }
    void SelectTab(int index);
    int BuildCount() const { return builds_; }
    QTreeView* List() const { return list_; }
    CallTreeSlot* Tree(int direction) const { return direction == 1 ? backward_ : forward_; }
    bool ShowPopup(QPoint at, bool modal = true);
    QMenu* Popup() const { return popup_; }
    QPoint LastPopupPoint() const { return lastPopup_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowCurrentTab();
    void Choose();
    void References();

    int32_t procNr_ = 0;
    int tab_ = 0;
    int builds_ = 0;
    QMenu* popup_ = nullptr;
    QAction *declaration_ = nullptr, *references_ = nullptr, *copy_ = nullptr;
    QPoint lastPopup_;
};

}  // namespace codrovan
