#pragma once
// The executed-by analysis: for one procedure of a finished analysis, which actions eventually
// execute it (start-up, events, object construction and destruction, calls from other programs
// through exposed procedures) and, for completeness, which dead callers call it. It walks the
// caller lists backwards from the procedure and writes the call sequences by class of their
// first procedure as a report.
#include <cstdint>
#include <vector>

namespace codrovan {

class ReportSink;

// The class of a procedure reached by the walk.
enum class ExecutedByClass : int32_t {
    LiveWithCallers = 1,
    StartUp = 2,
    Event = 3,
    Constructor = 4,
    Destructor = 5,
    Exposed = 6,
    DeadWithoutCallers = 7,
    DeadWithCallers = 8,
    LiveWithoutCallers = 9,
};

class ExecutedBy {
  public:
    // Walks the callers from the procedure; the marks and paths of an earlier walk are dropped.
    void Analyze(int32_t procNr);
    // Writes the report of the last walk on the current report device.
    void Report() const;
    void Report(ReportSink& out) const;

    static ExecutedByClass Classify(int32_t procNr);

    // The paths along which the walk reached a procedure: each from the target to the procedure
    // that the given one calls (empty for the target itself), one per arrival.
    std::vector<std::vector<int32_t>> Paths(int32_t procNr) const;
    // 0 not reached; else the group of the procedure's class (1, 2 or 3), with 2 added as a bit
    // when it has no callers.
    int32_t Mark(int32_t procNr) const;

  private:
    // Paths share their beginnings: a path is its last procedure and the path before it, so a
    // long caller chain takes room in proportion to its length, not to its square.
    struct PathNode {
        int32_t procNr;
        int32_t parent;  // node of the path before; -1 after the target
    };

    void PrintPath(ReportSink& out, int32_t node) const;

    int32_t targetNr_ = 0;
    std::vector<int32_t> marks_;
    std::vector<PathNode> nodes_;
    std::vector<std::vector<int32_t>> paths_;  // per procedure the last node of each path; -1 empty
};

}  // namespace codrovan
