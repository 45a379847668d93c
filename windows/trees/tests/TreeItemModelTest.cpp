/*
 * Checks that a keyed tree and a Qt view bound to it through the item model stay in step. Changes
 * start on either side, in the view or in the tree, and are then read back through the model, its
 * signals or the other side.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTreeView>

#include "testsupport/QtTestApp.h"
#include "windows/trees/TreeViewFunc.h"
#include "windows/trees/ui/TreeItemModel.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;

using testing_qt::App;

TEST(TreeItemModelTest, ExpanderAndCodeRaiseTheSameEvent) {
    App();
    KeyedTree tree;
    TreeItemModel model(tree);
    QTreeView view;
    model.Bind(&view);
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    model.SetImages({QIcon(picture)});
    // Image numbers start at 1, so this node gets the only picture in the list. Node b names none
    // and must yield no decoration.
    NodeId a = tree.Add(KeyedTree::kNoNode, u"A", u"a", 1);
    NodeId b = tree.Add(KeyedTree::kNoNode, u"B", u"b");
    tree.Add(a, u"A1", u"a1");
    tree.Add(b, u"B1", u"b1");
    view.show();
    QSignalSpy expanded(&model, &TreeItemModel::NodeExpanded);
    QSignalSpy collapsed(&model, &TreeItemModel::NodeCollapsed);

    view.expand(model.IndexOf(a));  // what the expander does
    tree.SetExpanded(b, true);
    // One signal for each node, whether the view or the tree started it. An echo between the two
    // would raise the count.
    ASSERT_EQ(expanded.count(), 2);
    EXPECT_EQ(expanded[0][0].toInt(), a);
    EXPECT_EQ(expanded[1][0].toInt(), b);
    EXPECT_TRUE(tree.IsExpanded(a));
    EXPECT_TRUE(view.isExpanded(model.IndexOf(b)));
    view.collapse(model.IndexOf(a));
    tree.SetExpanded(b, false);
    EXPECT_EQ(collapsed.count(), 2);
    EXPECT_FALSE(view.isExpanded(model.IndexOf(b)));
    EXPECT_EQ(model.data(model.IndexOf(a), Qt::DisplayRole).toString(), "a");
    EXPECT_FALSE(model.data(model.IndexOf(a), Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(model.data(model.IndexOf(b), Qt::DecorationRole).isValid());
}

TEST(TreeItemModelTest, SortedInsertAndSubtreeRemovalReachTheView) {
    App();
    KeyedTree tree;
    TreeItemModel model(tree);
    QTreeView view;
    model.Bind(&view);
    NodeId p = tree.Add(KeyedTree::kNoNode, u"P", u"p");
    tree.Add(p, u"K2", u"m");
    tree.Add(p, u"K1", u"z");
    tree.SetSorted(p, true);
    // The text n belongs between m and z, so the node lands in row 1 although it was added last.
    NodeId added = tree.Add(p, u"K3", u"n");
    QModelIndex parent = model.IndexOf(p);
    ASSERT_EQ(model.rowCount(parent), 3);
    EXPECT_EQ(model.index(1, 0, parent).data().toString(), "n");
    EXPECT_EQ(model.NodeOf(model.index(1, 0, parent)), added);
    EXPECT_EQ(model.parent(model.index(1, 0, parent)), parent);
    // Gives the node a child, so that its removal has to take a whole subtree along, including the
    // key K4.
    tree.Add(added, u"K4", u"deep");

    tree.Remove(added);
    EXPECT_EQ(model.rowCount(parent), 2);
    EXPECT_FALSE(TreeViewFunc::NodeKeyExists(tree, u"K3"));
    EXPECT_FALSE(TreeViewFunc::NodeKeyExists(tree, u"K4"));
    // z has moved up from row 2 to row 1.
    EXPECT_EQ(model.index(1, 0, parent).data().toString(), "z");
}

}  // namespace
}  // namespace codrovan
