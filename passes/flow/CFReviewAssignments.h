#pragma once
// The review of one procedure's graph for values that nobody reads: assignments to locals and
// ByVal parameters whose value no later statement reads, and parameters whose passed value is
// overwritten before any read.
#include <cstdint>
#include <vector>

#include "passes/flow/CodeFlow.h"
#include "tables/rules/ProblemStore.h"

namespace codrovan {

struct XRefRecord;
class CFLocalObjectness;

class CFReviewAssignments {
  public:
    // objectness (may be null) serves the questions of the review and outlives it.
    explicit CFReviewAssignments(ProblemStore& problems, CFLocalObjectness* objectness = nullptr)
        : problems_(problems), objectness_(objectness) {}

    void Init(CodeFlow& flow, int32_t procNr);
    void Review();

  private:
    enum class Access : uint8_t { None, Read, Write, ReadAndWrite };
    static Access ClassifyAccess(int32_t referenceKind);
    bool IsReviewedVariable(int32_t localNr);
    bool InRange(int32_t localNr) const { return localNr >= lo_ && localNr <= hi_; }
    size_t Slot(int32_t localNr) const { return static_cast<size_t>(localNr - lo_); }

    void CheckParameters();
    void CheckAssignmentsInNode(CFNode* node);
    void CheckValueUsed(CFNode* node, int32_t localNr, bool isParam);
    bool IsReadLater(CFNode* node, int32_t localNr, int32_t stamp);

    ProblemStore& problems_;
    CFLocalObjectness* objectness_ = nullptr;
    CodeFlow* CodeFlow_ = nullptr;
    int32_t ProcNr = 0;
    int32_t FileNr = 0;
    std::vector<CFNode*> CatchNodes;
    std::vector<int32_t> LastReportLine;  // per variable, lo_ to hi_; -1 for none
    std::vector<uint8_t> reviewed_;       // per variable: IsReviewedVariable
    int32_t FirstParam = 0, LastParam = 0;
    int32_t lo_ = 0, hi_ = 0;
    int32_t searchCounter_ = 0;
    std::vector<int32_t> stamps_;  // by node ID - 1: the search that last met the node
};

}  // namespace codrovan
