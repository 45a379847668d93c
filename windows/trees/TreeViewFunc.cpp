/*
 * Turns a KeyedTree into indented text and answers questions about levels, tags and keys, keeping
 * nothing between calls. TreeText hands the top-level nodes one by one to AppendBranch, which
 * GetNodeBranchText uses for a single branch, and the clipboard gets TreeText encoded as UTF-8.
 */
#include "windows/trees/TreeViewFunc.h"

#include <vector>

#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/Utf.h"

namespace codrovan::TreeViewFunc {

namespace {

using NodeId = KeyedTree::NodeId;

void AppendBranch(const KeyedTree& tree, NodeId node, std::u16string& out) {
    // Iterative: a call tree may be deeper than the stack allows.
    std::vector<NodeId> pending{node};
    // The last entry is taken first, so children are pushed from last to first to come out in tree
    // order, with a child's whole branch before its next sibling.
    while (!pending.empty()) {
        NodeId n = pending.back();
        pending.pop_back();
        // An expanded node "Main" at level 2 gives four blanks and then "- Main".
        out.append(2 * static_cast<size_t>(GetNodeLevel(tree, n)), u' ');
        int32_t children = tree.ChildCount(n);
        out += children == 0 ? u' ' : tree.IsExpanded(n) ? u'-' : u'+';
        out += u' ';
        out += tree.Text(n);
        out += u"\r\n";
        if (children > 0 && tree.IsExpanded(n))
            for (int32_t row = children - 1; row >= 0; --row) pending.push_back(tree.Child(n, row));
    }
}

// Trees of up to this many nodes are searched by a scan.
constexpr int32_t kScanLimit = 100;

bool ScanForKey(const KeyedTree& tree, std::u16string_view key) {
    std::vector<NodeId> pending;
    for (int32_t row = tree.ChildCount(KeyedTree::kNoNode) - 1; row >= 0; --row)
        pending.push_back(tree.Child(KeyedTree::kNoNode, row));
    while (!pending.empty()) {
        NodeId n = pending.back();
        pending.pop_back();
        if (tree.Key(n) == key) return true;
        for (int32_t row = tree.ChildCount(n) - 1; row >= 0; --row) pending.push_back(tree.Child(n, row));
    }
    return false;
}

}  // namespace

std::u16string GetNodeBranchText(const KeyedTree& tree, NodeId node) {
    std::u16string out;
    AppendBranch(tree, node, out);
    return out;
}

std::u16string TreeText(const KeyedTree& tree) {
    std::u16string out;
    for (NodeId n = tree.Child(KeyedTree::kNoNode, 0); n != KeyedTree::kNoNode; n = tree.NextSibling(n))
        AppendBranch(tree, n, out);
    return out;
}

void CopyTreeToClipboard(const KeyedTree& tree) {
    std::u16string text = TreeText(tree);
    if (text.empty()) return;
    TheHost().TheClipboard().SetItems({{"text/plain;charset=utf-8", ToUtf8(text)}});
}

std::optional<std::u16string> FindAncestorWithTag(const KeyedTree& tree, int64_t tag, NodeId& node) {
    while (IsNode(tree, node)) {
        // The parent is tested before the tag, so a top-level node ends the search even if its own
        // tag matches. A handle outside the tree gives no result and stays as it was.
        if (tree.Parent(node) == KeyedTree::kNoNode) break;
        if (tree.TagOf(node) == tag) return tree.Key(node);
        node = tree.Parent(node);
    }
    return std::nullopt;
}

int16_t GetNodeLevel(const KeyedTree& tree, NodeId node) {
    int16_t level = 0;
    for (NodeId p = tree.Parent(node); IsNode(tree, p); p = tree.Parent(p)) ++level;
    return level;
}

bool IsNode(const KeyedTree& tree, NodeId node) {
    return tree.Contains(node);
}

void RemoveChildren(KeyedTree& tree, NodeId node) {
    if (tree.ChildCount(node) > 0) tree.RemoveChildren(node);
}

bool NodeKeyExists(const KeyedTree& tree, std::u16string_view key) {
    // A tree of 100 nodes is still scanned; from 101 on the tree's own Find answers.
    if (tree.Count() <= kScanLimit) return ScanForKey(tree, key);
    return tree.Find(key) != KeyedTree::kNoNode;
}

}  // namespace codrovan::TreeViewFunc
