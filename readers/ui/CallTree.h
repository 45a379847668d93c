#pragma once
// The call-tree control in its project styles, as a plain tree view: it shows the nodes of a
// CallTreeModel, tells its host when a node is clicked, and reports itself two levels deep.
#include <QIcon>
#include <QList>
#include <QTreeWidget>
#include <functional>

#include "readers/CallTreeModel.h"

namespace codrovan {

class CallTree : public QTreeWidget {
    Q_OBJECT
  public:
    explicit CallTree(QWidget* parent = nullptr);

    CallTreeStyle Style() const { return model_.Style; }
    void Style(CallTreeStyle style) { model_.Style = style; }
    CallTreeDirection Direction() const { return model_.Direction; }
    void Direction(CallTreeDirection direction) { model_.Direction = direction; }

    // The icons the nodes may use (the program's one list) and the slot of a node in it (1-based);
    // without a slot function every node with an icon shows the first.
    using IconSlotOf = std::function<int32_t(const CallTreeNode&)>;
    void InitImageList(const QList<QIcon>& images, IconSlotOf slotOf = {}) {
        images_ = images;
        slotOf_ = std::move(slotOf);
    }
    // Rebuilds the tree from the tables; every top-level node is expanded.
    void Build();
    // Index of the selected node in Model().Nodes(), -1 when none.
    int GetSelectedNode() const;
    // Selects the node at the index (as a click does, without raising NodeClick).
    void SelectNode(int index);
    void Report2LevelTree(ReportSink& out, std::u16string_view prefix) const {
        model_.Report2LevelTree(out, prefix);
    }
    const CallTreeModel& Model() const { return model_; }

  signals:
    void NodeClick();
    // A user change of the tree changed the project references.
    void UserChanged();

  private:
    CallTreeModel model_;
    QList<QIcon> images_;
    IconSlotOf slotOf_;
};

}  // namespace codrovan
