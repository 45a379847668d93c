#pragma once
// The program's tree in a tree view: an item model over a KeyedTree whose icons come from the
// shared icon list. Bound to a view, the view's expander and the tree's SetExpanded go the same
// way: the tree's state changes and NodeExpanded or NodeCollapsed follows, so a branch fills
// alike whether the user or code opens it.
#include <QAbstractItemModel>
#include <QIcon>
#include <QList>
#include <QPointer>

#include "toolkit/logic/KeyedTree.h"

class QTreeView;

namespace codrovan {

class TreeItemModel : public QAbstractItemModel, private KeyedTree::Observer {
    Q_OBJECT
  public:
    explicit TreeItemModel(KeyedTree& tree, QObject* parent = nullptr);
    ~TreeItemModel() override;

    KeyedTree& Tree() { return tree_; }
    // The icon list; a node's icon slot n (1-based, 0 none) shows images[n - 1].
    void SetImages(const QList<QIcon>& images);
    // Shows the model in the view and keeps the view's expanded state and the tree's in step.
    void Bind(QTreeView* view);

    QModelIndex IndexOf(KeyedTree::NodeId node) const;
    KeyedTree::NodeId NodeOf(const QModelIndex& index) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;

  signals:
    void NodeExpanded(int node);
    void NodeCollapsed(int node);

  private:
    void BeforeAdd(KeyedTree::NodeId parent, int row) override;
    void AfterAdd(KeyedTree::NodeId node) override;
    void BeforeRemove(KeyedTree::NodeId parent, int firstRow, int lastRow) override;
    void AfterRemove() override;
    void Changed(KeyedTree::NodeId node) override;
    void BeforeReorder(KeyedTree::NodeId parent) override;
    void AfterReorder(KeyedTree::NodeId parent) override;
    void Expanded(KeyedTree::NodeId node) override;
    void Collapsed(KeyedTree::NodeId node) override;

    KeyedTree& tree_;
    QList<QIcon> images_;
    QPointer<QTreeView> view_;
    QList<QPair<QModelIndex, KeyedTree::NodeId>> pending_;
};

}  // namespace codrovan
