#include "passes/flow/CFReview.h"

#include <algorithm>
#include <iterator>

#include "tables/IdentInfo.h"
#include "tables/IdentMod.h"
#include "tables/LocalIdentMod.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan {

namespace {

constexpr int32_t kLocalTarget = 2;

bool IsLoopToReview(const CFNode& node) {
    return node.NodeType == CFNodeType::For || node.NodeType == CFNodeType::Do;
}

}  // namespace

// The lists of a review that every procedure needs, kept for the next as one room per thread, so
// that one look-up lends them all.
struct CFReviewLists {
    std::vector<uint8_t> reached;
    std::vector<CFNode*> repeatingLoops;
    std::vector<CFNode*> loops;
    std::vector<int32_t> backLine;
    std::vector<uint8_t> canExit;

    static CFReviewLists& Spare() {
        static thread_local CFReviewLists spare;
        return spare;
    }
};

CFReview::CFReview(ProblemStore& problems, CFLocalObjectness* objectness)
    : CFReview(problems, objectness, CFReviewLists::Spare()) {}

CFReview::CFReview(ProblemStore& problems, CFLocalObjectness* objectness, CFReviewLists& spare)
    : problems_(problems),
      objectness_(objectness),
      reached_(std::move(spare.reached)),
      RepeatingLoops(std::move(spare.repeatingLoops)),
      loops_(std::move(spare.loops)),
      backLine_(std::move(spare.backLine)),
      canExit_(std::move(spare.canExit)) {}

CFReview::~CFReview() {
    CFReviewLists& spare = CFReviewLists::Spare();
    spare.reached = std::move(reached_);
    spare.repeatingLoops = std::move(RepeatingLoops);
    spare.loops = std::move(loops_);
    spare.backLine = std::move(backLine_);
    spare.canExit = std::move(canExit_);
}

void CFLocalObjectness::Init(int32_t first, int32_t last) {
    first_ = first;
    known_.assign(first > 0 && last >= first ? static_cast<size_t>(last - first + 1) : 0, -1);
}

Objectness CFLocalObjectness::Of(int32_t localNr) {
    const auto slot = static_cast<size_t>(localNr - first_);
    if (localNr < first_ || slot >= known_.size()) return IdentMod::GetObjectness(LocalIdents()[localNr]);
    if (known_[slot] < 0) known_[slot] = static_cast<int8_t>(IdentMod::GetObjectness(LocalIdents()[localNr]));
    return static_cast<Objectness>(known_[slot]);
}

void CFReview::Init(CodeFlow& flow, int32_t procNr) {
    flow.BindPool();
    CodeFlow_ = &flow;
    ProcNr = procNr;
    FileNr = Procs().IsValid(procNr) ? Procs()[procNr].FileNr : 0;
}

bool CFReview::IsObjectLocal(int32_t localNr) {
    return LocalIdents().IsValid(localNr) &&
           IdentMod::GetObjectness(LocalIdents()[localNr]) == Objectness::ObjectReference;
}

// Leans towards no problem: kinds that are neither plain reads nor plain writes count as writes.
CFReview::Access CFReview::ClassifyAccess(const XRefRecord& xref, bool withReceivingParameter) {
    switch (static_cast<ReferenceKind>(xref.Kind)) {
        case ReferenceKind::Read:
        case ReferenceKind::ReadPass:
        case ReferenceKind::Release:
            return Access::Read;
        case ReferenceKind::ReadNothing:
        case ReferenceKind::Use:
            return Access::None;
        case ReferenceKind::WriteRead:
            return Access::WriteThenRead;
        case ReferenceKind::ReadWrite:
            return Access::ReadThenWrite;
        case ReferenceKind::PassByRefReadOnly:
            // A procedure that never reads its parameter does not read the argument either.
            if (withReceivingParameter && xref.ExtraNr > 0 && LocalIdents().IsValid(xref.ExtraNr) &&
                LocalIdents()[xref.ExtraNr].InputState == 0)
                return Access::None;
            return Access::Read;
        default:
            return Access::Write;
    }
}

// Static locals keep their value between calls, For variables and Catch variables get theirs from
// the statement, As New variables and records are never empty: none of them can be read unwritten.
bool CFReview::IsReviewedLocal(int32_t localNr) {
    if (!LocalIdents().IsValid(localNr)) return false;
    const IdentRecord& rec = LocalIdents()[localNr];
    if (rec.IsConst || rec.Passing != PassingMode::None || rec.IsRemoved) return false;
    if (ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::For) ||
        ModifierLetters::Has(rec.ModifierLetters, ModifierLetters::Catch))
        return false;
    if (IdentInfo(localNr, true).IsAutoInstantiate()) return false;
    const Objectness objectness = objectness_ ? objectness_->Of(localNr) : IdentMod::GetObjectness(rec);
    if (objectness == Objectness::ClassicRecord || objectness == Objectness::NetStructure) return false;
    return !LocalIdentMod::IsStatic(localNr);
}

void CFReview::Report(int32_t rule, int32_t lineNr, int32_t localNr) {
    problems_.Add(rule, FileNr, ProcNr, lineNr, localNr, ProblemRefType::LocalIdent, 0, {}, 0, 0);
}

// ---------------------------------------------------------------------------------------------
// Unreachable code

void CFReview::MarkReachable() {
    CodeFlow_->UnVisitAll();
    CodeFlow_->GetStartNode()->Visit();
}

void CFReview::FindUnreachableCode(int32_t level) {
    MarkReachable();
    const auto& nodes = CodeFlow_->GetNodes();
    if (level == 1) reached_.assign(nodes.size(), 0);
    // The nodes newly found unreached are marked with the level in one pass. Only a statement
    // among them opens a run to report; without one the nodes need not be sorted by line. The
    // pass of level 2 comes once, after that of level 1, so a node of that level is a new one.
    // The lists are read through plain pointers: the stores to the nodes would otherwise make the
    // compiler read their bounds again for every node.
    const auto mark = static_cast<uint8_t>(level);
    bool anyRun = false;
    CFNode* const* const list = nodes.data();
    const size_t count = nodes.size();
    uint8_t* const reached = level == 1 ? reached_.data() : nullptr;
    for (size_t i = 0; i < count; ++i) {
        CFNode* node = list[i];
        if (node->NodeType == CFNodeType::EndProcedure) node->Visited = true;
        if (reached != nullptr) reached[i] = node->Visited ? 1 : 0;
        if (node->Unreachable == 0 && !node->Visited) {
            node->Unreachable = mark;
            if (node->NodeType != CFNodeType::Join && node->NodeType != CFNodeType::LineLabel) anyRun = true;
        }
    }
    if (!anyRun) return;
    const std::u16string_view text = level == 1 ? std::u16string_view() : u"due to run-time conditions";
    int32_t first = 0, last = 0;
    for (CFNode* node : CodeFlow_->GetSort()) {
        if (node->Unreachable == mark && !node->Visited) {
            // Labels and joins neither open nor split a run.
            if (node->NodeType != CFNodeType::Join && node->NodeType != CFNodeType::LineLabel) {
                if (first == 0) first = node->LineNr;
                last = node->LineNr;
            }
        } else if (first > 0) {
            problems_.Add(Rules::UnreachableCode, FileNr, ProcNr, first, 0, ProblemRefType::None, 0, text, 0,
                          last);
            first = 0;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Loops

void CFReview::Review() {
    FindLoopsRunningOnce();
    const ProcRecord& proc = Procs()[ProcNr];
    // The reads and writes are those of the references at the nodes: without any, none is found.
    if (CodeFlow_->HasReferences() && proc.FirstLocalNr > 0 && proc.LastLocalNr >= proc.FirstLocalNr) {
        FirstLocal = proc.FirstLocalNr;
        LastLocal = proc.LastLocalNr;
        reviewed_.assign(static_cast<size_t>(LastLocal - FirstLocal + 1), 0);
        for (int32_t local = FirstLocal; local <= LastLocal; ++local)
            reviewed_[Slot(local)] = IsReviewedLocal(local) ? 1 : 0;
        FindReadsBeforeAnyWrite();
        FindReadsOnSomePath();
    }
    FindEternalLoops();
}

void CFReview::FindLoopsRunningOnce() {
    RepeatingLoops.clear();
    // Loop nodes come only from the loops added: most procedures have none.
    if (!CodeFlow_->HasLoops()) return;
    const auto& nodes = CodeFlow_->GetNodes();
    // Per loop (by node ID - 1), from its back edges in node order in one pass: kRepeats when one
    // is reached, else the line of the last, 0 for none.
    constexpr int32_t kRepeats = -1;
    std::vector<int32_t>& backLine = backLine_;
    bool anyBack = false;
    std::vector<CFNode*>& loops = loops_;
    loops.clear();
    for (const auto& node : nodes) {
        if (reached_[static_cast<size_t>(node->ID - 1)] && IsLoopToReview(*node) &&
            (node->NextNode != nullptr || node->ThenNode != nullptr))
            loops.push_back(node);
        const CFNode* loop = node->BackNode;
        if (loop == nullptr) continue;
        if (!anyBack) {
            backLine.assign(nodes.size(), 0);
            anyBack = true;
        }
        int32_t& state = backLine[static_cast<size_t>(loop->ID - 1)];
        if (reached_[static_cast<size_t>(node->ID - 1)])
            state = kRepeats;
        else if (state != kRepeats)
            state = node->LineNr;
    }
    for (CFNode* loop : loops) {
        const int32_t state = anyBack ? backLine[static_cast<size_t>(loop->ID - 1)] : 0;
        const bool repeats = state == kRepeats;
        const int32_t lastBackLine = repeats ? 0 : state;
        if (repeats)
            RepeatingLoops.push_back(loop);
        else
            problems_.Add(Rules::LoopRunsOnlyOnce, FileNr, ProcNr, loop->LineNr, 0, ProblemRefType::None, 0,
                          {}, 0, lastBackLine);
    }
}

void CFReview::FindEternalLoops() {
    if (RepeatingLoops.empty()) return;
    canExit_.assign(CodeFlow_->GetNodes().size(), 0);
    for (CFNode* loop : RepeatingLoops) {
        // A loop on the way out that an earlier search found has a way out.
        if (canExit_[static_cast<size_t>(loop->ID - 1)]) continue;
        CodeFlow_->UnVisitAll();
        CurrentLoop = loop;
        ExitFound = false;
        BackEdgeFound = false;
        if (!loop->Visited) SearchLoopExit(loop);
        if (!ExitFound && BackEdgeFound)
            problems_.Add(Rules::LoopRunsForever, FileNr, ProcNr, loop->LineNr, 0, ProblemRefType::None, 0,
                          {}, 0, BackEdgeLine);
    }
}

// An error handler does not count as a way out: its edge is not followed. The nodes on the path
// to the way out found are marked in canExit_, so that the searches of the later loops end where
// they meet that path. The node is not yet visited and no way out is found yet: the callers test
// that, so that edges that lead nowhere new cost no call.
void CFReview::SearchLoopExit(CFNode* node) {
    node->Visited = true;
    uint8_t& canExit = canExit_[static_cast<size_t>(node->ID - 1)];
    if (canExit) {
        ExitFound = true;
        return;
    }
    CFNode* const edges[] = {node->NextNode, node->ThenNode, node->ElseNode, node->BackNode};
    if (edges[3] == CurrentLoop) {
        BackEdgeFound = true;
        BackEdgeLine = node->LineNr;
    }
    const std::span<CFNode* const> returns = node->ReturnNodes();
    if (edges[0] == nullptr && edges[1] == nullptr && edges[2] == nullptr && edges[3] == nullptr &&
        node->CatchNode == nullptr && returns.empty()) {
        ExitFound = true;
        canExit = 1;
        return;
    }
    for (CFNode* edge : edges)
        if (edge != nullptr && !edge->Visited) {
            SearchLoopExit(edge);
            if (ExitFound) break;
        }
    if (!ExitFound)
        for (CFNode* ret : returns)
            if (!ret->Visited) {
                SearchLoopExit(ret);
                if (ExitFound) break;
            }
    // Still open when the way out was found: on the path to it.
    if (ExitFound) canExit = 1;
}

// ---------------------------------------------------------------------------------------------
// Reads before any write

void CFReview::FindReadsBeforeAnyWrite() {
    const auto& nodes = CodeFlow_->GetNodes();
    LastReportLine.assign(static_cast<size_t>(LastLocal - FirstLocal + 1), 0);
    // The preceding nodes are collected for the first read that asks for them. Only the reached
    // nodes' reports are read later (the walk of reads on some path goes no further).
    precedingStart_.clear();
    for (size_t i = 0; i < nodes.size(); ++i)
        if (reached_[i]) {
            nodes[i]->ClearReadBeforeWritten();
            CheckReadsInNode(nodes[i]);
        }
    preceding_.clear();
    precedingStart_.clear();
}

template <class OnEdge>
void CFReview::ForEachFollowerOnce(const CFNode* node, OnEdge onEdge) {
    // A node that goes to the same follower by two edges (Then and Else to one join) precedes it
    // once; the nodes after the GoSubs a Return returns from are taken as they are listed.
    const CFNode* edges[] = {node->NextNode, node->ThenNode, node->ElseNode, node->BackNode, node->CatchNode};
    for (size_t k = 0; k < std::size(edges); ++k) {
        if (edges[k] == nullptr || std::find(edges, edges + k, edges[k]) != edges + k) continue;
        onEdge(edges[k]);
    }
    for (const CFNode* ret : node->ReturnNodes()) onEdge(ret);
}

void CFReview::CollectPrecedingNodes() {
    // The edges of the reached nodes reversed, in one flat table by node ID: counted, then placed
    // in the order of the nodes, so that each node lists its predecessors as the graph orders them.
    // Each edge is found once and kept as (follower ID, node) until it is placed.
    const auto& nodes = CodeFlow_->GetNodes();
    precedingStart_.assign(nodes.size() + 1, 0);
    stamps_.assign(nodes.size(), 0);
    std::vector<std::pair<uint32_t, CFNode*>> edges;
    edges.reserve(nodes.size() * 2);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (!reached_[i]) continue;
        CFNode* node = nodes[i];
        ForEachFollowerOnce(node, [&](const CFNode* edge) {
            const auto id = static_cast<uint32_t>(edge->ID);
            ++precedingStart_[id];
            edges.emplace_back(id, node);
        });
        if (node->CatchNode != nullptr) node->CatchNode->IsCatch = true;
    }
    for (size_t i = 1; i < precedingStart_.size(); ++i) precedingStart_[i] += precedingStart_[i - 1];
    preceding_.assign(precedingStart_.back(), nullptr);
    std::vector<uint32_t> next(precedingStart_.begin(), precedingStart_.end() - 1);
    for (const auto& [id, node] : edges) preceding_[next[id - 1]++] = node;
}

std::span<CFNode* const> CFReview::PrecedingNodes(const CFNode* node) const {
    const auto id = static_cast<size_t>(node->ID);
    return {preceding_.data() + precedingStart_[id - 1], precedingStart_[id] - precedingStart_[id - 1]};
}

void CFReview::CheckReadsInNode(CFNode* node) {
    if (node->XRefFirst < 1) return;
    for (int32_t nr = node->XRefFirst; nr <= node->XRefLast; ++nr) {
        const XRefRecord& xref = XRefs()[nr];
        if (xref.TargetKind != kLocalTarget || !IsReadFirst(ClassifyAccess(xref, true))) continue;
        const int32_t local = xref.TargetNr;
        if (!InRange(local) || !reviewed_[Slot(local)]) continue;
        if (LastReportLine[Slot(local)] == node->LineNr) continue;
        if (precedingStart_.empty()) CollectPrecedingNodes();
        const int32_t stamp = ++searchCounter_;
        bool written = false;
        for (CFNode* before : PrecedingNodes(node))
            if (IsWrittenBefore(before, local, stamp)) {
                written = true;
                break;
            }
        if (written) continue;
        Report(IsObjectLocal(local) ? Rules::ObjectReadBeforeSet : Rules::VariableReadBeforeWritten,
               node->LineNr, local);
        node->AddReadBeforeWritten(local);
        LastReportLine[Slot(local)] = node->LineNr;
    }
}

// Whether the local may hold a value when the node ends, looking backwards.
bool CFReview::IsWrittenBefore(CFNode* node, int32_t localNr, int32_t stamp) {
    // A handler may be entered after any statement.
    if (node->IsCatch) return true;
    int32_t& seen = stamps_[static_cast<size_t>(node->ID - 1)];
    if (seen == stamp) return false;
    seen = stamp;
    if (node->XRefFirst > 0) {
        for (int32_t nr = node->XRefFirst; nr <= node->XRefLast; ++nr) {
            const XRefRecord& xref = XRefs()[nr];
            if (xref.TargetKind != kLocalTarget || xref.TargetNr != localNr) continue;
            if (xref.Kind == static_cast<int32_t>(ReferenceKind::Clear)) return false;
            const Access access = ClassifyAccess(xref, false);
            if (IsWriteFirst(access) || access == Access::ReadThenWrite) return true;
        }
    }
    for (CFNode* before : PrecedingNodes(node))
        if (IsWrittenBefore(before, localNr, stamp)) return true;
    if (node == CodeFlow_->GetStartNode())
        return ModifierLetters::Has(LocalIdents()[localNr].ModifierLetters, ModifierLetters::New);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Reads on some path

void CFReview::FindReadsOnSomePath() {
    CodeFlow_->UnVisitAll();
    Written.assign(static_cast<size_t>(LastLocal - FirstLocal + 1), 1);
    UnwrittenCount = 0;
    for (int32_t local = FirstLocal; local <= LastLocal; ++local) {
        if (reviewed_[Slot(local)] &&
            !ModifierLetters::Has(LocalIdents()[local].ModifierLetters, ModifierLetters::New)) {
            Written[Slot(local)] = 0;
            ++UnwrittenCount;
        }
    }
    HasClear = CodeFlow_->HasReference(static_cast<int32_t>(ReferenceKind::Clear));
    writtenUndo_.clear();
    if (UnwrittenCount > 0 || HasClear) WalkUnwritten(CodeFlow_->GetStartNode());
}

// Each node is examined once, on the first path that reaches it; every level restores the state
// of the locals it found.
void CFReview::WalkUnwritten(CFNode* node) {
    if (node == nullptr || node->Visited) return;
    node->Visited = true;
    const int32_t unwrittenBefore = UnwrittenCount;
    const size_t undoMark = writtenUndo_.size();
    auto set = [&](int32_t local, bool value) {
        const size_t slot = Slot(local);
        writtenUndo_.emplace_back(static_cast<uint32_t>(slot), Written[slot]);
        Written[slot] = value ? 1 : 0;
    };
    if (node->XRefFirst > 0) {
        for (int32_t nr = node->XRefFirst; nr <= node->XRefLast; ++nr) {
            const XRefRecord& xref = XRefs()[nr];
            if (xref.TargetKind != kLocalTarget) continue;
            const int32_t local = xref.TargetNr;
            if (!InRange(local) || !reviewed_[Slot(local)]) continue;
            const Access access = ClassifyAccess(xref, true);
            if (IsWriteFirst(access)) {
                const bool cleared = xref.Kind == static_cast<int32_t>(ReferenceKind::Clear);
                if ((Written[Slot(local)] != 0) != !cleared) {
                    set(local, !cleared);
                    UnwrittenCount += cleared ? 1 : -1;
                }
            } else if (IsReadFirst(access) && !Written[Slot(local)]) {
                const auto reported = node->ReadBeforeWritten();
                if (std::find(reported.begin(), reported.end(), local) == reported.end())
                    Report(IsObjectLocal(local) ? Rules::ObjectReadBeforeSetOnSomePath
                                                : Rules::VariableReadBeforeWrittenOnSomePath,
                           node->LineNr, local);
                // One path reports one read.
                set(local, true);
                --UnwrittenCount;
            }
        }
    }
    if (UnwrittenCount > 0 || HasClear) {
        for (CFNode* edge : {node->NextNode, node->ThenNode, node->ElseNode, node->CatchNode})
            WalkUnwritten(edge);
        for (CFNode* ret : node->ReturnNodes()) WalkUnwritten(ret);
    }
    // Undone last change first, so that each local gets back the value it had before the node.
    while (writtenUndo_.size() > undoMark) {
        Written[writtenUndo_.back().first] = writtenUndo_.back().second;
        writtenUndo_.pop_back();
    }
    UnwrittenCount = unwrittenBefore;
}

}  // namespace codrovan
