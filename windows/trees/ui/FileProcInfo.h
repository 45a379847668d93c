#pragma once
// The file and procedure info panels on the problem panel's "File" and "Procedure" tabs: a tab
// strip, one list for the property and identifier tabs, and two call trees (users and used, or
// callers and callees) on the last tab. Both are one panel over a row source of InfoPanelRows.
#include <functional>

#include "windows/problemlist/InfoPanels.h"
#include "windows/trees/InfoPanelRows.h"

class QAction;
class QMenu;
class QStandardItemModel;
class QTreeView;

namespace codrovan {

class QuilTab;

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
    void ShowRows(const InfoList& list);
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

// The one info panel: the tabs, list, popup and trees of a row source, shown for one file or
// procedure number. Page is the problem panel's protocol of the page it fills.
template <class Page>
class InfoListPanel : public Page, protected ListInfoPanel {
  public:
    InfoListPanel(InfoRowSource source, QWidget* parent);
    void KeyDownNotify(int keyCode, int shift) override;
    void KeyUpNotify(int keyCode, int shift) override;
    bool CopyToClipboardEnabled() const override { return CopyEnabled(); }
    void CopyToClipboard() override { Copy(); }
    void InitImages(const PanelImages& images) override;
    void UpdateFonts() override;
    void JumpInfo() override;

    int CurrentTab() const { return tab_; }
    void SelectTab(int index);
    int BuildCount() const { return builds_; }
    QTreeView* List() const { return list_; }
    CallTreeSlot* Tree(int direction) const { return direction == 1 ? backward_ : forward_; }
    // The popup at the point in panel pixels; false when it does not open.
    bool ShowPopup(QPoint at, bool modal = true);
    QMenu* Popup() const { return popup_; }
    QPoint LastPopupPoint() const { return lastPopup_; }

  protected:
    // A changed number rebuilds the shown tab.
    void ShowNr(int32_t nr);
    int32_t Nr() const { return nr_; }
    const InfoRowSource& Source() const { return source_; }
    // A tree's node was chosen: the number of its file or procedure.
    virtual void TreeNodeChosen(int32_t nr) = 0;
    // The declaration or the references of the identifier of a row of an identifier tab.
    virtual void IdentChosen(int32_t identNr) {}
    virtual void IdentReferences(int32_t identNr) {}
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void ShowCurrentTab();
    void Choose();
    void References();

    InfoRowSource source_;
    int32_t nr_ = 0;
    int tab_ = 0;
    int builds_ = 0;
    QMenu* popup_ = nullptr;
    QAction *declaration_ = nullptr, *references_ = nullptr, *copy_ = nullptr;
    QPoint lastPopup_;
};

// The file panel: the file's properties and its use trees; its popup only copies.
class ctlFileInfo final : public InfoListPanel<FileInfoPanel> {
  public:
    explicit ctlFileInfo(QWidget* parent = nullptr);
    int16_t FileNr() const override { return static_cast<int16_t>(Nr()); }
    void FileNr(int16_t fileNr) override { ShowNr(fileNr); }
    void JumpUseTrees() override { SelectTab(Source().TreeTab); }

  private:
    void TreeNodeChosen(int32_t nr) override;
};

// The procedure panel: the procedure's properties, its locals and constants (or a declarations
// section's module-level identifiers), and its call trees.
class ctlProcInfo final : public InfoListPanel<ProcInfoPanel> {
  public:
    explicit ctlProcInfo(QWidget* parent = nullptr);
    int32_t ProcNr() const override { return Nr(); }
    void ProcNr(int32_t procNr) override { ShowNr(procNr); }
    void JumpCallTrees() override { SelectTab(Source().TreeTab); }

  private:
    void TreeNodeChosen(int32_t nr) override;
    void IdentChosen(int32_t identNr) override;
    void IdentReferences(int32_t identNr) override;
    bool InDeclarations() const;
};

}  // namespace codrovan
