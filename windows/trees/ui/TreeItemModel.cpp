/*
 * Presents a KeyedTree to Qt by storing the node's id in each model index, so that an index and a
 * node convert into each other without a lookup table. The tree announces its changes through the
 * observer calls, in before and after pairs where rows are involved, and these become the
 * notifications that Qt demands around a change. Expansion runs both ways between the view and the
 * tree, and a check of the view's state ends the round trip.
 */
#include "windows/trees/ui/TreeItemModel.h"

#include <QTreeView>

namespace codrovan {

// Holds a reference to the tree and registers with it, so the tree must outlive the model: the
// destructor still calls it to unregister.
TreeItemModel::TreeItemModel(KeyedTree& tree, QObject* parent) : QAbstractItemModel(parent), tree_(tree) {
    tree_.AddObserver(this);
}

TreeItemModel::~TreeItemModel() {
    tree_.RemoveObserver(this);
}

void TreeItemModel::SetImages(const QList<QIcon>& images) {
    beginResetModel();
    images_ = images;
    endResetModel();
}

void TreeItemModel::Bind(QTreeView* view) {
    view_ = view;
    view->setModel(this);
    view->setHeaderHidden(true);
    connect(view, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { tree_.SetExpanded(NodeOf(index), true); });
    connect(view, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { tree_.SetExpanded(NodeOf(index), false); });
}

QModelIndex TreeItemModel::IndexOf(KeyedTree::NodeId node) const {
    // An unknown node gives the invalid index, which is also how Qt names the invisible root above
    // the top-level rows.
    if (!tree_.Contains(node)) return {};
    return createIndex(tree_.Row(node), 0, static_cast<quintptr>(node));
}

KeyedTree::NodeId TreeItemModel::NodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<KeyedTree::NodeId>(index.internalId()) : KeyedTree::kNoNode;
}

QModelIndex TreeItemModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0) return {};
    // An invalid parent becomes kNoNode, under which the tree keeps its top-level nodes.
    KeyedTree::NodeId child = tree_.Child(NodeOf(parent), row);
    return child == KeyedTree::kNoNode ? QModelIndex() : createIndex(row, 0, static_cast<quintptr>(child));
}

QModelIndex TreeItemModel::parent(const QModelIndex& child) const {
    if (!child.isValid()) return {};
    return IndexOf(tree_.Parent(NodeOf(child)));
}

int TreeItemModel::rowCount(const QModelIndex& parent) const {
    if (parent.column() > 0) return 0;
    return tree_.ChildCount(NodeOf(parent));
}

int TreeItemModel::columnCount(const QModelIndex&) const {
    return 1;
}

bool TreeItemModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant TreeItemModel::data(const QModelIndex& index, int role) const {
    KeyedTree::NodeId node = NodeOf(index);
    if (node == KeyedTree::kNoNode) return {};
    if (role == Qt::DisplayRole) return QString::fromStdU16String(tree_.Text(node));
    if (role == Qt::DecorationRole) {
        int32_t slot = tree_.Icon(node);
        // Slots count from 1: with 16 icons slot 16 reads images_[15], while 0 and 17 show no
        // icon.
        if (slot >= 1 && slot <= images_.size()) return images_[slot - 1];
    }
    return {};
}

void TreeItemModel::BeforeAdd(KeyedTree::NodeId parent, int row) {
    // Has to run while the tree still has its old rows; nodes arrive one at a time, so first and
    // last row are equal.
    beginInsertRows(IndexOf(parent), row, row);
}

void TreeItemModel::AfterAdd(KeyedTree::NodeId) {
    endInsertRows();
}

void TreeItemModel::BeforeRemove(KeyedTree::NodeId parent, int firstRow, int lastRow) {
    beginRemoveRows(IndexOf(parent), firstRow, lastRow);
}

void TreeItemModel::AfterRemove() {
    endRemoveRows();
}

void TreeItemModel::Changed(KeyedTree::NodeId node) {
    QModelIndex at = IndexOf(node);
    emit dataChanged(at, at);
}

void TreeItemModel::BeforeReorder(KeyedTree::NodeId parent) {
    QModelIndex at = IndexOf(parent);
    emit layoutAboutToBeChanged({QPersistentModelIndex(at)});
    // Persistent indexes below the parent follow their nodes to the new rows.
    for (const QModelIndex& old : persistentIndexList())
        if (old.parent() == at) pending_.append({old, NodeOf(old)});
}

void TreeItemModel::AfterReorder(KeyedTree::NodeId parent) {
    for (const auto& [old, node] : pending_) changePersistentIndex(old, IndexOf(node));
    pending_.clear();
    emit layoutChanged({QPersistentModelIndex(IndexOf(parent))});
}

void TreeItemModel::Expanded(KeyedTree::NodeId node) {
    if (view_) {
        QModelIndex at = IndexOf(node);
        // If the user opened the branch, the view is already expanded and is left alone; if code
        // did, the view follows here. NodeExpanded is emitted in both cases.
        if (!view_->isExpanded(at)) view_->expand(at);
    }
    emit NodeExpanded(node);
}

void TreeItemModel::Collapsed(KeyedTree::NodeId node) {
    if (view_) {
        QModelIndex at = IndexOf(node);
        if (view_->isExpanded(at)) view_->collapse(at);
    }
    emit NodeCollapsed(node);
}

}  // namespace codrovan
