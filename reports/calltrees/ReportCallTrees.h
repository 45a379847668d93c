#pragma once
// The tree-shaped reports: the lines of a tree view as indented text, the "Procedure call tree"
// of all procedures by module, of one module or of one procedure, and the "File dependency tree"
// of every analysed source file. The procedure and file trees are printed to a limited depth; a cut
// line says that the tree deepens and links to the item's own tree where the report prints one,
// and an item already on the path from the root is printed once more as recursive.
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {
class KeyedTree;
}

namespace codrovan::ReportCallTrees {

// The visible lines of the tree: expanded branches only, "+" before a collapsed node with children.
void ReportTreeView(const KeyedTree& tree, std::u16string_view title);
// Every procedure of the analysed source by module; without noConfirm it asks first when the
// analysis has more than 100 files.
void ReportDazavazCallTree(bool noConfirm);
void ReportModuleCallTree(int32_t logModuleNr);
// One procedure's tree with its call-tree metrics.
void ReportProcCallTree(int32_t procNr);
// The flag callers pass has no effect.
void ReportFileDependencyTree(bool flag);

// The texts of cut and recursive lines, made of the display symbols chosen at start.
std::u16string IndentMarker();
std::u16string DeepensText();
std::u16string DeepensTextParenthesized();
std::u16string RecursiveText();

// The bounded size of a file's dependency tree: the dependencies within the levels, counted along
// every path, stopping at the limit.
int32_t CountDependencies(int32_t fileNr, int32_t levels, int32_t limit);

}  // namespace codrovan::ReportCallTrees
