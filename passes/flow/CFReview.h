#pragma once
// The reviews of one procedure's control-flow graph that need its reachability: unreachable code,
// loops that run once or forever, and locals read before anything was written to them (on every
// path, or on some path). One object serves one review of one graph.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "passes/flow/CodeFlow.h"
#include "tables/rules/ProblemStore.h"

namespace codrovan {

struct XRefRecord;
enum class Objectness : int32_t;

// The room of a list, lent from one review to the next on the same thread: every procedure is
// reviewed in turn, and each review made and freed the same few lists. A borrowed list comes
// with what the last review left in it (or empty): its user assigns it before reading.
template <class T>
class CFSpareList {
  public:
    static std::vector<T> Borrow() { return std::move(Spare()); }
    static void GiveBack(std::vector<T>& list) { Spare() = std::move(list); }

  private:
    static std::vector<T>& Spare() {
        static thread_local std::vector<T> spare;
        return spare;
    }
};

struct CFReviewLists;

// The objectness of the locals and parameters of one procedure, found on the first question:
// both reviews ask it of nearly every local, and finding it reads the declared type by name.
class CFLocalObjectness {
  public:
    CFLocalObjectness() : known_(CFSpareList<int8_t>::Borrow()) {}
    ~CFLocalObjectness() { CFSpareList<int8_t>::GiveBack(known_); }
    CFLocalObjectness(const CFLocalObjectness&) = delete;
    CFLocalObjectness& operator=(const CFLocalObjectness&) = delete;
    // The LocalIdent numbers first to last are kept; others are found on every question.
    void Init(int32_t first, int32_t last);
    Objectness Of(int32_t localNr);

  private:
    int32_t first_ = 0;
    std::vector<int8_t> known_;  // per local: -1 not yet found, else the Objectness value
};

class CFReview {
  public:
    // objectness (may be null) serves the questions of the review and outlives it.
    explicit CFReview(ProblemStore& problems, CFLocalObjectness* objectness = nullptr);
    ~CFReview();
    CFReview(const CFReview&) = delete;
    CFReview& operator=(const CFReview&) = delete;

    // Marks the reached nodes and reports each run of unreached code once; level 1 is the first
    // pass, 2 the pass after the run-time conditions cut branches; each comes once, 1 first.
    void FindUnreachableCode(int32_t level);
    void Init(CodeFlow& flow, int32_t procNr);
    // Loops that run once; with locals, the reads before any write and on some path; then the
    // loops that never end. Needs the marks of FindUnreachableCode(1).
    void Review();

    // The nodes the first unreachable-code pass reached, by node ID - 1 (1 reached).
    const std::vector<uint8_t>& Reached() const { return reached_; }

    // A local whose value is an object reference (Variants do not count).
    static bool IsObjectLocal(int32_t localNr);

  private:
    // The lists come from the room the review before left (see CFSpareList).
    CFReview(ProblemStore& problems, CFLocalObjectness* objectness, CFReviewLists& spare);
    enum class Access : uint8_t { None, Read, Write, WriteThenRead, ReadThenWrite };
    static Access ClassifyAccess(const XRefRecord& xref, bool withReceivingParameter);
    static bool IsReadFirst(Access access) {
        return access == Access::Read || access == Access::ReadThenWrite;
    }
    static bool IsWriteFirst(Access access) {
        return access == Access::Write || access == Access::WriteThenRead;
    }
    bool IsReviewedLocal(int32_t localNr);
    bool InRange(int32_t localNr) const { return localNr >= FirstLocal && localNr <= LastLocal; }
    size_t Slot(int32_t localNr) const { return static_cast<size_t>(localNr - FirstLocal); }

    void MarkReachable();
    void FindLoopsRunningOnce();
    void FindEternalLoops();
    void SearchLoopExit(CFNode* node);

    void FindReadsBeforeAnyWrite();
    template <class OnEdge>
    static void ForEachFollowerOnce(const CFNode* node, OnEdge onEdge);
    void CollectPrecedingNodes();
    std::span<CFNode* const> PrecedingNodes(const CFNode* node) const;
    void CheckReadsInNode(CFNode* node);
    bool IsWrittenBefore(CFNode* node, int32_t localNr, int32_t stamp);
    void FindReadsOnSomePath();
    void WalkUnwritten(CFNode* node);
    void Report(int32_t rule, int32_t lineNr, int32_t localNr);

    ProblemStore& problems_;
    CFLocalObjectness* objectness_ = nullptr;
    CodeFlow* CodeFlow_ = nullptr;
    int32_t ProcNr = 0;
    int32_t FileNr = 0;
    std::vector<uint8_t> reached_;
    std::vector<uint8_t> Written;    // per local, FirstLocal to LastLocal
    std::vector<uint8_t> reviewed_;  // per local: examined by the read reviews
    int32_t FirstLocal = 0, LastLocal = 0;
    int32_t UnwrittenCount = 0;
    bool HasClear = false;
    std::vector<int32_t> LastReportLine;
    // The changes to Written made by the levels of WalkUnwritten open, to undo: slot, old value.
    std::vector<std::pair<uint32_t, uint8_t>> writtenUndo_;
    // The reached nodes before each node (while reads before any write are searched): those of
    // the node with ID n are preceding_[precedingStart_[n - 1]] up to precedingStart_[n].
    std::vector<CFNode*> preceding_;
    std::vector<uint32_t> precedingStart_;
    int32_t searchCounter_ = 0;
    std::vector<int32_t> stamps_;  // by node ID - 1: the search that last met the node
    std::vector<CFNode*> RepeatingLoops;
    std::vector<CFNode*> loops_;     // the loops FindLoopsRunningOnce reviews
    std::vector<int32_t> backLine_;  // by node ID - 1, see FindLoopsRunningOnce
    std::vector<uint8_t> canExit_;   // by node ID - 1: a way out of the loops is known from it
    bool BackEdgeFound = false;
    int32_t BackEdgeLine = 0;
    bool ExitFound = false;
    CFNode* CurrentLoop = nullptr;
};

}  // namespace codrovan
