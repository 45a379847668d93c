#pragma once
// The call-tree control in its project styles, as a plain tree view: it shows the nodes of a
// CallTreeModel, tells its host when a node is clicked, and reports itself two levels deep.
#include <QIcon>
#include <QList>
#include <QTreeWidget>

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

    // The icons the nodes may use (the project tree's list).
    void InitImageList(const QList<QIcon>& images) { images_ = images; }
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
};

}  // namespace codrovan
