#include "passes/metrics/MetricsCallTree.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "passes/metrics/RecursionAnalyzer.h"
#include "platform/Host.h"
#include "platform/UserYield.h"
#include "tables/Tables.h"

namespace codrovan {

namespace {

constexpr int64_t kCheckEvery = 4096;

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int32_t Clamp32(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

bool CodeParsed(const ProcRecord& proc) {
    return Files().IsValid(proc.FileNr) && Files()[proc.FileNr].CodeParsed;
}

// Callee numbers outside the table are skipped rather than trusted.
bool ValidCallee(int32_t q) {
    return Procs().IsValid(q);
}

}  // namespace

MetricsCallTree::MetricsCallTree() : MetricsCallTree(SteadySeconds) {}

MetricsCallTree::MetricsCallTree(Clock clock) : clock_(std::move(clock)) {}

bool MetricsCallTree::SameComponent(int32_t p, int32_t q) const {
    const int32_t component = componentOf_[static_cast<size_t>(p)];
    return component != 0 && component == componentOf_[static_cast<size_t>(q)];
}

bool MetricsCallTree::Expired() {
    if (!stopped_ && (clock_() > deadline_ || TheHost().Yield().ToUser())) stopped_ = true;
    return stopped_;
}

bool MetricsCallTree::Go() {
    ++steps_;
    if (steps_ % kCheckEvery == 0) Expired();
    return !stopped_;
}

bool MetricsCallTree::Calc() {
    const int32_t count = Procs().Count();
    const size_t size = static_cast<size_t>(count) + 1;
    steps_ = 0;
    stopped_ = false;
    RecursionAnalyzer recursion;
    recursion.Init();
    componentOf_.assign(size, 0);
    int32_t largest = 0;
    for (const NodeRef& group : recursion.StronglyConnected().Nodes) {
        largest = std::max(largest, group->ContainedNodes.Count());
        for (const NodeRef& member : group->ContainedNodes)
            componentOf_[static_cast<size_t>(member->ID)] = group->ID;
    }
    recursionCap_ = largest <= 50 ? 1000 : 3;

    // The depth pass follows every simple path inside a cycle, so it shares the deadline of the
    // size pass: without one, a large cycle keeps the analysis busy for hours.
    deadline_ = clock_() + kTimeLimitSeconds;
    depthDone_.assign(size, 0);
    inProgress_.assign(size, 0);
    for (int32_t p = 1; p <= count; ++p) {
        ProcRecord& proc = Procs()[p];
        if (!CodeParsed(proc) || depthDone_[static_cast<size_t>(p)]) continue;
        if (proc.CalleeCount() == 0)
            depthDone_[static_cast<size_t>(p)] = 1;
        else
            CallTreeDepth(p, false, 0);
        if (!Go() || Expired()) return false;
    }

    visitState_.assign(size, 0);
    touched_.clear();
    inDegree_.assign(size, 0);
    outDegree_.assign(size, 0);
    sealed_.assign(size, 0);
    sealedIn_.assign(size, 0);
    sealedOut_.assign(size, 0);
    for (int32_t p = 1; p <= count; ++p)
        for (int32_t q : Procs()[p].Callees)
            if (ValidCallee(q)) {
                ++inDegree_[static_cast<size_t>(q)];
                ++outDegree_[static_cast<size_t>(p)];
            }
    for (int32_t p = 1; p <= count; ++p) {
        ProcRecord& proc = Procs()[p];
        if (!CodeParsed(proc) || proc.LLOCt != 0) continue;
        if (proc.CalleeCount() > 0) {
            // Only what the last search touched goes back to new: clearing the whole table at
            // each start would make many small searches quadratic.
            for (int32_t t : touched_) visitState_[static_cast<size_t>(t)] = 0;
            touched_.clear();
            const SizeResult result = CallTreeSize(p, true);
            if (stopped_) return false;
            proc.SCALLT = result.count;
            proc.LLOCt = Clamp32(result.lines);
            NoteSealed(p, result);
            if (Expired()) return false;
        } else {
            proc.SCALLT = 0;
            proc.LLOCt = proc.LLOC;
        }
    }
    return true;
}

void MetricsCallTree::NoteSealed(int32_t procNr, const SizeResult& result) {
    // Only outside cycles: a tree that holds the callers of its root may hold the procedures on
    // the path of a later search, which that search does not count.
    if (componentOf_[static_cast<size_t>(procNr)] != 0) return;
    // Every callee entry in the tree names a procedure of the tree (the root only by its own
    // call); the tree is sealed when no entry from outside names one below the root.
    const auto& callees = Procs()[procNr].Callees;
    const int64_t selfCalls = std::count(callees.begin(), callees.end(), procNr);
    if (result.inCalls != result.outCalls - selfCalls) return;
    sealed_[static_cast<size_t>(procNr)] = 1;
    sealedIn_[static_cast<size_t>(procNr)] = result.inCalls;
    sealedOut_[static_cast<size_t>(procNr)] = result.outCalls;
}

int32_t MetricsCallTree::CallTreeDepth(int32_t procNr, bool inCycle, int32_t level) {
    // One frame per procedure on the current path, in the order the recursive search would
    // visit them; a finished frame hands its depth + 1 to the one below.
    struct Frame {
        int32_t proc;
        bool inCycle;
        int32_t level;
        size_t next;
        int32_t max;
    };
    std::vector<Frame> stack;
    stack.push_back({procNr, inCycle, level, 0, 0});
    inProgress_[static_cast<size_t>(procNr)] = 1;
    int32_t result = 0;
    while (!stack.empty()) {
        if (!Go()) return 0;
        Frame& frame = stack.back();
        const std::vector<int32_t>& callees = Procs()[frame.proc].Callees;
        if (frame.next < callees.size()) {
            const int32_t q = callees[frame.next++];
            if (!ValidCallee(q) || inProgress_[static_cast<size_t>(q)]) continue;
            if (SameComponent(frame.proc, q)) {
                if (frame.level >= recursionCap_) {
                    frame.max = std::max(frame.max, 1);
                    continue;
                }
                stack.push_back({q, true, frame.level + 1, 0, 0});
            } else if (depthDone_[static_cast<size_t>(q)]) {
                frame.max = std::max(frame.max, Procs()[q].DCALLT + 1);
                continue;
            } else {
                stack.push_back({q, false, 0, 0, 0});
            }
            inProgress_[static_cast<size_t>(q)] = 1;
            continue;
        }
        const Frame done = frame;
        // Depths found inside a cycle depend on the path that entered it and are not kept.
        if (!done.inCycle) {
            Procs()[done.proc].DCALLT = done.max;
            depthDone_[static_cast<size_t>(done.proc)] = 1;
        }
        inProgress_[static_cast<size_t>(done.proc)] = 0;
        stack.pop_back();
        if (stack.empty())
            result = done.max;
        else
            stack.back().max = std::max(stack.back().max, done.max + 1);
    }
    return result;
}

MetricsCallTree::SizeResult MetricsCallTree::CallTreeSize(int32_t procNr, bool inCycle) {
    constexpr char kNew = 0, kFinished = 1, kInProgress = 2;
    struct Frame {
        int32_t proc;
        bool keep;
        size_t next;
        SizeResult result;
    };
    auto enter = [&](int32_t p, bool cycle) {
        visitState_[static_cast<size_t>(p)] = kInProgress;
        touched_.push_back(p);
        return Frame{p, !cycle, 0, {false, 0, Procs()[p].LLOC, 0, outDegree_[static_cast<size_t>(p)]}};
    };
    std::vector<Frame> stack;
    stack.push_back(enter(procNr, inCycle));
    SizeResult result;
    while (!stack.empty()) {
        if (!Go()) return {};
        Frame& frame = stack.back();
        const std::vector<int32_t>& callees = Procs()[frame.proc].Callees;
        if (frame.next < callees.size()) {
            const int32_t q = callees[frame.next++];
            if (!ValidCallee(q)) continue;
            switch (visitState_[static_cast<size_t>(q)]) {
                case kNew: {
                    if (sealed_[static_cast<size_t>(q)]) {
                        // Its tree is final and entered only through it: nothing in it was
                        // reached before, nothing else reaches it, and walking it again would
                        // count what its record holds (without this, a chain in reverse table
                        // order is walked once per procedure).
                        const ProcRecord& callee = Procs()[q];
                        visitState_[static_cast<size_t>(q)] = kFinished;
                        touched_.push_back(q);
                        frame.result.count += callee.SCALLT + 1;
                        frame.result.lines += callee.LLOCt;
                        frame.result.inCalls +=
                            inDegree_[static_cast<size_t>(q)] + sealedIn_[static_cast<size_t>(q)];
                        frame.result.outCalls += sealedOut_[static_cast<size_t>(q)];
                        break;
                    }
                    const bool cycle = SameComponent(frame.proc, q);
                    stack.push_back(enter(q, cycle));
                    break;
                }
                case kFinished:
                    // Already counted in an earlier branch of this search.
                    frame.result.flag = true;
                    frame.keep = false;
                    break;
                default:
                    break;
            }
            continue;
        }
        const Frame done = frame;
        // A procedure whose tree shares a procedure with an earlier branch, or that was entered
        // from its own cycle, gets its values when it starts a search itself.
        if (done.keep) {
            ProcRecord& proc = Procs()[done.proc];
            proc.SCALLT = done.result.count;
            proc.LLOCt = Clamp32(done.result.lines);
            NoteSealed(done.proc, done.result);
        }
        visitState_[static_cast<size_t>(done.proc)] = kFinished;
        stack.pop_back();
        if (stack.empty()) {
            result = done.result;
        } else {
            Frame& parent = stack.back();
            if (done.result.flag) {
                parent.result.flag = true;
                parent.keep = false;
            }
            parent.result.count += done.result.count + 1;
            parent.result.lines += done.result.lines;
            parent.result.inCalls += inDegree_[static_cast<size_t>(done.proc)] + done.result.inCalls;
            parent.result.outCalls += done.result.outCalls;
        }
    }
    return result;
}

}  // namespace codrovan
