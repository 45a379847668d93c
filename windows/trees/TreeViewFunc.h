#pragma once
// Helpers over the program's tree: the tree as indented text with "+" and "-" marks, node levels,
// the search of a node's ancestors for a tag, and key tests that scan small trees.
#include <optional>
#include <string>
#include <string_view>

#include "toolkit/logic/KeyedTree.h"

namespace codrovan::TreeViewFunc {

// The shown part of the tree as text (CopyTreeToClipboard's text); "" for an empty tree.
std::u16string TreeText(const KeyedTree& tree);
// Puts TreeText on the clipboard as plain text; an empty tree leaves the clipboard alone.
void CopyTreeToClipboard(const KeyedTree& tree);
// One line per node ending in CR LF: two blanks per level, the mark (" " no children, "-"
// expanded, "+" collapsed), a blank and the text; the children of an expanded node follow.
std::u16string GetNodeBranchText(const KeyedTree& tree, KeyedTree::NodeId node);
// The key of the nearest node at or above node, short of the top level, whose tag equals tag;
// none when there is no such node. node is left where the search stopped.
std::optional<std::u16string> FindAncestorWithTag(const KeyedTree& tree, int64_t tag,
                                                  KeyedTree::NodeId& node);
// The number of the node's ancestors: 0 at the top level.
int16_t GetNodeLevel(const KeyedTree& tree, KeyedTree::NodeId node);
// True when the handle names a node of the tree.
bool IsNode(const KeyedTree& tree, KeyedTree::NodeId node);
// Removes the node's children; the node stays.
void RemoveChildren(KeyedTree& tree, KeyedTree::NodeId node);
// True when a node has the key (exact letter case).
bool NodeKeyExists(const KeyedTree& tree, std::u16string_view key);

}  // namespace codrovan::TreeViewFunc
