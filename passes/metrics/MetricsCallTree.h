#pragma once
// The call-tree metrics of every procedure: DCALLT (the longest chain of nested calls, recursive
// calls not counted), SCALLT (the distinct procedures reachable through calls, itself not
// counted) and LLOCt (the logical lines of the procedure and of every procedure in its call tree).
// Calc runs once per analysis on fresh result fields (0); values found outside recursive cycles
// are kept in the procedure records and reused by later searches.
//
// Inside a cycle the depth search follows every simple path, which grows exponentially with the
// cycle: a cap on the depth followed inside large cycles, a deadline 30 seconds after the start
// and the user's stop request bound the work. Both searches use explicit stacks, so a chain of
// calls as long as the procedure table cannot exhaust the thread's stack.
#include <cstdint>
#include <functional>
#include <vector>

namespace codrovan {

class MetricsCallTree {
  public:
    // Seconds on a steady clock; tests replace it.
    using Clock = std::function<double()>;

    MetricsCallTree();
    explicit MetricsCallTree(Clock clock);

    // True when every procedure got its values; false when the deadline or a stop request ended
    // the work (the procedures left keep 0).
    bool Calc();

    // Search steps taken by the last Calc (both passes), for tests that guard against quadratic
    // work.
    int64_t Steps() const { return steps_; }

    static constexpr double kTimeLimitSeconds = 30;

  private:
    int32_t CallTreeDepth(int32_t procNr, bool inCycle, int32_t level);
    struct SizeResult {
        bool flag = false;
        int32_t count = 0;
        int64_t lines = 0;
        // Over the procedures the search reached below the start (inCalls: their callers, counted
        // per callee entry) and all it reached (outCalls: their callee entries).
        int64_t inCalls = 0;
        int64_t outCalls = 0;
    };
    // Notes a call tree whose values are final and that no call enters but through its root.
    void NoteSealed(int32_t procNr, const SizeResult& result);
    SizeResult CallTreeSize(int32_t procNr, bool inCycle);
    bool SameComponent(int32_t p, int32_t q) const;
    // Counts a step; every so often asks the clock and the user whether to go on.
    bool Go();
    bool Expired();

    Clock clock_;
    double deadline_ = 0;
    bool stopped_ = false;
    int64_t steps_ = 0;
    int32_t recursionCap_ = 1000;
    std::vector<int32_t> componentOf_;
    std::vector<char> depthDone_;
    std::vector<char> inProgress_;
    std::vector<char> visitState_;
    std::vector<int32_t> touched_;
    // Per procedure: callee entries that name it, valid callee entries of its own.
    std::vector<int32_t> inDegree_, outDegree_;
    // Per procedure whose call tree is sealed: the sums of that tree, for reuse.
    std::vector<char> sealed_;
    std::vector<int64_t> sealedIn_, sealedOut_;
};

}  // namespace codrovan
