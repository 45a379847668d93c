#pragma once
// What the project dependency window decides without a window: the projects that may be added
// as dependencies of a project, and the report of both dependency trees.
#include <cstdint>
#include <string_view>
#include <vector>

#include "vbruntime/ReportSink.h"
#include "windows/trees/ctlCallTreeLogic.h"

namespace codrovan::ProjDepsLogic {

// The projects, in number order, that the project may come to depend on: every other project
// it does not reference yet whose kind exposes its public code, excluding VB.NET projects when
// the project itself is a classic one.
std::vector<int32_t> AddCandidates(int32_t projNr);

// The project a selected tree node stands for: the node's own project for a top-level node,
// else its parent's. 0 for no node.
int32_t ProjectOfNode(const ctlCallTreeLogic& tree, KeyedTree::NodeId node);

// Writes the report "Dependencies" of the two trees: "Referred by" with the backward tree ("<-"),
// "Refers to" with the forward tree ("->"), an empty line and the closing note.
void WriteReport(ReportSink& out, const ctlCallTreeLogic& backward, const ctlCallTreeLogic& forward,
                 std::u16string_view note);

}  // namespace codrovan::ProjDepsLogic
