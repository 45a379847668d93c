#pragma once
// Class cohesion from the finished analysis: LCOM2, LCOM3 and LCOM4 (lack of cohesion of methods)
// and TCC and LCC (tight and loose class cohesion), each of the last two once with the class's
// own members (TCCl, LCCl) and once with inherited members included (TCCi, LCCi); the results go
// to the logical-module records. Also the cohesion graph of one class and the report of the
// classes that fall apart into unrelated parts.
//
// Methods are related when they use a common class variable; LCOM4 also relates a method to the
// methods it calls. Only classes that take part in metric statistics (module level) are
// measured.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tables/ProcInfos.h"
#include "tables/depgraph/clsDepGraph.h"
#include "vbruntime/SetOfLong.h"

namespace codrovan {

class LCOM {
  public:
    // Style 0 (TCCl, LCCl), then style 1 (TCCi, LCCi), with the uses carried over calls.
    void Calc_TCC_LCC();
    // Reads WMC (MethodCount) and VARS (VariableCount), which the class metrics filled before.
    void CalcLCOM234();
    // The graph of one class from the sets of the last Initialize: its non-empty methods, one
    // node per variable they use (ID procedure count + identifier number, the given style),
    // method-variable and call edges, and each node's component in Cluster.
    clsDepGraph GetCohesionGraph(int32_t logClassNr, int32_t variableStyle);
    // Style 0: the class's own members; 1: inherited members included.
    void Initialize(int32_t cohesionStyle);
    // "Non-cohesive classes" on the current report device.
    void ReportNonCohesiveClasses();

    // The class variables the procedure uses (after Initialize); null when none.
    const SetOfLong* VarsUsed(int32_t procNr) const;
    // The steps the parts of the method graphs took since this object was made, for the tests
    // that guard against work that grows with the square of a class's methods.
    int64_t PartSteps() const { return partSteps_; }

    // The pairs of the sets (each sorted ascending) that share a value; an empty set shares
    // nothing. Equal sets are counted together and only sets that share a value are paired, so
    // many copies of the same methods cost their number, not the square of it. Adds its steps.
    static int64_t CountSharingPairs(const std::vector<const std::vector<int32_t>*>& sets, int64_t& steps);

  private:
    void CollectClassProcs();
    static bool IsMethod(int32_t procNr);
    bool IsClassMember(int32_t procNr, int32_t logClassNr) const;
    bool IsClassVariable(int32_t identNr, int32_t logClassNr) const;
    void ExpandVariableSets();
    void ExpandProcedure(int32_t procNr);
    std::vector<int32_t> Methods(int32_t logClassNr, bool visibleOnly) const;
    clsDepGraph MethodNodes(int32_t logClassNr, bool visibleOnly) const;
    // The method graph of a class (methods related by a shared variable) without its edges: each
    // method's part, numbered from 1 in the order of the part's first method, and the count of
    // the pairs of methods that share a variable.
    struct MethodParts {
        std::vector<int32_t> methods;
        std::vector<int32_t> part;  // index as methods
        int32_t parts = 0;
        int64_t sharingPairs = 0;
    };
    MethodParts Parts(int32_t logClassNr, bool visibleOnly);
    static void AddCallEdges(clsDepGraph& graph);
    void CalcConnectivity(int32_t style);
    void CalcLCOM4();
    bool TakesPart(int32_t logClassNr) const;
    SetOfLong& Uses(int32_t procNr);

    int32_t cohesionStyle_ = 0;
    std::vector<std::optional<ProcInfos>> classProcs_;  // index logical module number
    std::vector<std::unique_ptr<SetOfLong>> varsUsed_;  // index procedure number
    std::vector<char> visited_;
    int64_t partSteps_ = 0;
};

}  // namespace codrovan
