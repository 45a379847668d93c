/*
 * Builds small KeyedTree objects by hand and checks what the TreeViewFunc functions read from them
 * or change in them. The tests cover the copied text, the ancestor search, the removal of children
 * and the key lookup. Each test owns its tree, so no nodes pass from one test to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Clipboard.h"
#include "testsupport/ScopedServices.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;
constexpr NodeId kTop = KeyedTree::kNoNode;

TEST(TreeViewFuncTest, CopiesTheShownPartWithMarks) {
    KeyedTree tree;
    MemoryClipboard clipboard;
    ScopedClipboard scoped(clipboard);
    TreeViewFunc::CopyTreeToClipboard(tree);
    // An empty tree puts nothing on the clipboard, so the Puts count stays 0.
    EXPECT_EQ(clipboard.Puts(), 0);

    NodeId a = tree.Add(kTop, u"A", u"A");
    tree.Add(a, u"B", u"B");
    NodeId c = tree.Add(a, u"C", u"C");
    tree.Add(c, u"D", u"D");
    tree.SetExpanded(a, true);
    // Each level indents by two spaces, followed by a two-character mark: "- " for open, "+ " for
    // closed, blanks for a leaf. B at level 1 therefore starts after four spaces, and D is missing
    // because C is closed.
    EXPECT_EQ(TreeViewFunc::TreeText(tree), u"- A\r\n    B\r\n  + C\r\n");
    EXPECT_EQ(TreeViewFunc::GetNodeBranchText(tree, c), u"  + C\r\n");

    // Collapsed top-level nodes give one line each.
    NodeId e = tree.Add(kTop, u"E", u"E");
    tree.Add(e, u"F", u"F");
    tree.Add(kTop, u"G", u"G");
    tree.SetExpanded(a, false);
    EXPECT_EQ(TreeViewFunc::TreeText(tree), u"+ A\r\n+ E\r\n  G\r\n");
    TreeViewFunc::CopyTreeToClipboard(tree);
    EXPECT_EQ(clipboard.Items(),
              (std::vector<ClipboardItem>{{"text/plain;charset=utf-8", "+ A\r\n+ E\r\n  G\r\n"}}));
}

TEST(TreeViewFuncTest, AncestorSearchSkipsTheTopNode) {
    KeyedTree tree;
    NodeId root = tree.Add(kTop, u"R", u"r", 0, 5);
    NodeId mid = tree.Add(root, u"M", u"m", 0, int16_t{7});
    NodeId leaf = tree.Add(mid, u"L", u"l", 0, 9);
    NodeId at = leaf;
    // A 16-bit tag matches the same 32-bit number.
    EXPECT_EQ(TreeViewFunc::FindAncestorWithTag(tree, int32_t{7}, at), u"M");
    EXPECT_EQ(at, mid);
    at = leaf;
    // The tag 5 belongs to the top node, so the search finds no match, yet it still moves the
    // start variable up to that node.
    EXPECT_EQ(TreeViewFunc::FindAncestorWithTag(tree, 5, at), std::nullopt);
    EXPECT_EQ(at, root);
    at = leaf;
    // The start node is tested as well, so its own tag gives a match at once.
    EXPECT_EQ(TreeViewFunc::FindAncestorWithTag(tree, 9, at), u"L");
    EXPECT_EQ(TreeViewFunc::GetNodeLevel(tree, leaf), 2);
    EXPECT_EQ(TreeViewFunc::GetNodeLevel(tree, root), 0);
    EXPECT_TRUE(TreeViewFunc::IsNode(tree, leaf));
    EXPECT_FALSE(TreeViewFunc::IsNode(tree, kTop));

    // Removing the children of a leaf does nothing; of a node, keeps the node.
    TreeViewFunc::RemoveChildren(tree, leaf);
    EXPECT_EQ(tree.Count(), 3);
    TreeViewFunc::RemoveChildren(tree, root);
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_FALSE(TreeViewFunc::IsNode(tree, leaf));
}

TEST(TreeViewFuncTest, KeyTestsAnswerAlikeByScanAndByHash) {
    KeyedTree tree;
    NodeId parent = tree.Add(kTop, u"P", u"p");
    // P counts as the first node, so i runs from 1 to 99. The letter comes from i % 26 and the
    // digit from i / 26, which keeps the keys unique: 1 gives Nb_0 and 26 gives Na_1.
    for (int i = 1; tree.Count() < 100; ++i)
        tree.Add(parent,
                 u"N" + std::u16string(1, u'a' + i % 26) + u"_" +
                     std::u16string(1, static_cast<char16_t>(u'0' + i / 26)),
                 u"n");
    for (int count : {100, 101}) {
        if (tree.Count() < count) tree.Add(kTop, u"Last", u"last");
        ASSERT_EQ(tree.Count(), count);
        EXPECT_TRUE(TreeViewFunc::NodeKeyExists(tree, u"P"));
        EXPECT_TRUE(TreeViewFunc::NodeKeyExists(tree, u"Nb_0"));
        // The lowercase p is the text of the node whose key is P, so a hit would mean that case
        // was ignored or texts were searched.
        EXPECT_FALSE(TreeViewFunc::NodeKeyExists(tree, u"p"));
        EXPECT_FALSE(TreeViewFunc::NodeKeyExists(tree, u"absent"));
    }
}

}  // namespace
}  // namespace codrovan
