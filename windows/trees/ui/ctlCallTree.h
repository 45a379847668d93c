#pragma once
// The call-tree control: a tree view over the nodes of ctlCallTreeLogic with the program's icon
// list, its popup menu, the link cursor of Shift+click and the drag and drop of project references
// (the project number as text/plain). The file and procedure info panels host two each, the
// project dependency window two in its project styles.
#include <QIcon>
#include <QList>
#include <QTreeView>

#include "windows/trees/ctlCallTreeLogic.h"

class QMenu;

namespace codrovan {

class TreeItemModel;

class ctlCallTree : public QTreeView, private ctlCallTreeView {
    Q_OBJECT
  public:
    using NodeId = KeyedTree::NodeId;

    explicit ctlCallTree(QWidget* parent = nullptr);
    ~ctlCallTree() override;

    ctlCallTreeLogic& Logic() { return logic_; }
    const ctlCallTreeLogic& Logic() const { return logic_; }
    TreeItemModel& Model() const { return *model_; }

    // The public members of the control.
    bool CopyToClipboardEnabled() const { return logic_.CopyToClipboardEnabled(); }
    void CopyToClipboard() const { logic_.CopyToClipboard(); }
    void KeyDownNotify(int32_t keyCode, int32_t shift) { logic_.KeyDownNotify(keyCode, shift); }
    void KeyUpNotify(int32_t keyCode, int32_t shift) { logic_.KeyUpNotify(keyCode, shift); }
    void Report2LevelTree(ReportSink& out, std::u16string_view prefix) const {
        logic_.Report2LevelTree(out, prefix);
    }
    void Report2LevelTree(std::u16string_view prefix) const { logic_.Report2LevelTree(prefix); }
    void UpdateFonts();
    CallTreeStyle Style() const { return logic_.Style(); }
    void Style(CallTreeStyle style) { logic_.SetStyle(style); }
    CallTreeDirection Direction() const { return logic_.Direction(); }
    void Direction(CallTreeDirection direction) { logic_.SetDirection(direction); }
    int32_t Root() const { return logic_.Root(); }
    void Root(int32_t root) { logic_.SetRoot(root); }
    void Build() { logic_.Build(); }
    // The icon list the nodes' slots index (the project tree's list).
    void InitImageList(const QList<QIcon>& images);
    NodeId GetSelectedNode() const { return logic_.GetSelectedNode(); }
    bool AllowUserChanges() const { return logic_.AllowUserChanges(); }
    void AllowUserChanges(bool allow) { logic_.SetAllowUserChanges(allow); }

    // Selects the node as a click does, without raising NodeClick.
    void SelectNode(NodeId node);
    QModelIndex IndexOf(NodeId node) const;
    // The popup menu, last opened (hidden until then).
    QMenu* PopupMenu() const { return popup_; }
    // The drop target under a point of the viewport for the dragged text, and the drop itself.
    NodeId FindDropTarget(const QString& data, const QPoint& point) const;
    bool DropData(const QString& data, const QPoint& point);
    NodeId DropHighlight() const { return dropHighlight_; }

  signals:
    void DblClick(int32_t selectedNr);
    void NodeClick();
    void UserChanged();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

  private:
    // ctlCallTreeView
    void SetHourglass(bool on) override;
    void SetEnabled(bool enabled) override { setEnabled(enabled); }
    void ShowSelection(NodeId node) override;
    void ShowPopup(const CallTreePopup& popup, float xTwips, float yTwips) override;
    void SetPointer(Pointer pointer) override;
    NodeId NodeAt(float xTwips, float yTwips) const override;
    bool IsVisible() const override { return isVisible(); }
    float ScaleWidth() const override;
    float ScaleHeight() const override;
    void CursorPosition(float& x, float& y) const override;
    void SetDragAndDrop(bool on) override;
    void SetDropHighlight(NodeId node) override;
    // The control's events become the widget's signals.
    struct Events final : ctlCallTreeOwner {
        ctlCallTree* self = nullptr;
        void DblClick(int32_t selectedNr) override { emit self->DblClick(selectedNr); }
        void NodeClick() override { emit self->NodeClick(); }
        void UserChanged() override { emit self->UserChanged(); }
    };

    float Twips(int pixels, bool vertical) const;
    NodeId NodeAtPixel(const QPoint& point) const;

    ctlCallTreeLogic logic_;
    Events events_;
    TreeItemModel* model_ = nullptr;
    QMenu* popup_ = nullptr;
    NodeId dropHighlight_ = KeyedTree::kNoNode;
    bool syncing_ = false;
};

}  // namespace codrovan
