#pragma once
// Cyclic recursion: groups of two or more procedures that call each other in a cycle. The call
// graph holds every procedure with at least one caller and one callee; its strongly connected
// groups of two or more nodes are the cycles, numbered in the order the search completes them.
// A procedure that calls only itself forms no cycle.
//
// Init reads the analysis tables after phase 2 and does not follow later changes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tables/depgraph/clsDepGraph.h"

namespace codrovan {

class RecursionAnalyzer {
  public:
    // The event of Trigger: the central procedure of a cycle and its members' short display
    // names joined by ", ".
    std::function<void(int32_t recursiveProcNr, const std::u16string& procedureList)> Recursion;

    // The member of the cycle with the most call edges inside it; on a tie the one whose caption
    // is shorter, else the earlier one.
    NodeRef GetCentralProc(int32_t strongID) const;
    // Clones of the cycle's members with the call edges among them.
    clsDepGraph GetRecursionGraph(int32_t strongID) const;
    void Init();
    // One group node per cycle; its ContainedNodes are the members (call-graph nodes).
    const clsDepGraph& StronglyConnected() const { return strongly_; }
    // Raises Recursion once per cycle.
    void Trigger();

    // The cycle that holds the procedure, 0 when none.
    int32_t ComponentOf(int32_t procNr) const;

  private:
    const NodeRef& Group(int32_t strongID) const;

    clsDepGraph callGraph_;
    clsDepGraph strongly_;
    std::vector<int32_t> componentOf_;  // index procedure number
};

}  // namespace codrovan
