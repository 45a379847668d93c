#pragma once
// What the main window's project tree holds, without a widget: the analysed files under one root
// (style 0), under their projects (style 1) or under their folders (style 2); a file's modules and
// a module's procedures are added only when the node is first expanded, so a large system builds
// its tree in one pass over the files. The tree pane proper replaces this fill later.
#include <cstdint>
#include <string>

#include "gui/core/KeyedTree.h"

namespace codrovan::DazavazTreeFill {

// What a node stands for; the node's tag carries it with the item's number.
enum class NodeType : int32_t {
    None = 0,
    File = 1,
    Module = 2,
    Procedure = 3,
    Project = 4,
    Folder = 5,
    Root = 6,
    Placeholder = 9
};
struct NodeItem {
    NodeType Type = NodeType::None;
    int32_t Nr = 0;
};
NodeItem ItemOf(const KeyedTree& tree, KeyedTree::NodeId node);
// The node of a file, module or procedure (view types 1, 2, 3) when it is in the tree now.
KeyedTree::NodeId FindItem(const KeyedTree& tree, int32_t value, int32_t viewType);

// Empties the tree and adds the root named rootText with every analysed file in the style; the
// root is expanded.
void Build(KeyedTree& tree, int32_t style, const std::u16string& rootText);
// Fills an expanded file or module node the first time; returns the nodes added.
int32_t FillOnExpand(KeyedTree& tree, KeyedTree::NodeId node);
// After phase 2: the files that the analysis added after the tree was built (libraries it found)
// join it, and the icons show what phase 2 learnt (dead code).
void UpdatePhase2(KeyedTree& tree, int32_t style);

}  // namespace codrovan::DazavazTreeFill
