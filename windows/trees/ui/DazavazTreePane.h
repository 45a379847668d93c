#pragma once
// The project tree pane: a tree view over the DazavazTree's nodes in a frame of the button-shadow
// colour, with the program's one icon list. Clicks, keys, double clicks and the right button go to
// the tree, which raises its events to the owner; selections the tree makes by code are shown here
// without coming back as clicks.
#include <QIcon>
#include <QList>
#include <QWidget>

#include "windows/trees/DazavazTree.h"

class QTreeView;

namespace codrovan {

class TreeItemModel;
class DazavazTreeWidget;

class DazavazTreePane final : public QWidget, private DazavazTreeView {
  public:
    explicit DazavazTreePane(QWidget* parent = nullptr);
    ~DazavazTreePane() override;

    DazavazTree& Logic() { return logic_; }
    KeyedTree& Tree() { return logic_.Tree(); }
    QTreeView& View() const;
    TreeItemModel& Model() const { return *model_; }

    // The members the main window calls.
    int32_t Style() const { return logic_.Style(); }
    void SetStyle(int32_t style) { logic_.SetStyle(style); }
    void Build() { logic_.Build(); }
    void Expand() { logic_.Expand(); }
    void Clear() { logic_.Clear(); }
    void Update_Phase2() { logic_.Update_Phase2(); }
    void SelectItem(int32_t value, int32_t viewType) { logic_.SelectItem(value, viewType); }
    void ExpandAll() { logic_.ExpandAll(); }
    void CollapseAll() { logic_.CollapseAll(); }
    // The tree gets the font of role 1 and is drawn again.
    void UpdateFonts();
    const QList<QIcon>& GetImageList() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    // DazavazTreeView
    void ShowSelection(KeyedTree::NodeId node) override;
    void ScrollIntoView(KeyedTree::NodeId node) override;
    void SetHourglass(bool on) override;
    void LockDrawing(bool locked) override;
    void SetEnabled(bool enabled) override;
    void CursorPosition(float& x, float& y) override;

    DazavazTree logic_;
    DazavazTreeWidget* view_ = nullptr;
    TreeItemModel* model_ = nullptr;
};

}  // namespace codrovan
