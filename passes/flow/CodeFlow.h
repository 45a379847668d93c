#pragma once
// The control-flow graph of one procedure. Phase 2 builds it one statement at a time through the
// builder operations of CodeFlowGraph; the flow reviews walk it after the analysis. The graph is an
// approximation taken from the statement sequence alone: a condition is known only when phase 2
// could evaluate it to a constant, an error handler may be entered from anywhere after its On Error
// or inside its Try, and a jump whose target is not found ends its path.
//
// The nodes live in the node pool of the analysis context; edges are the nodes' places in that pool
// (CFNodeLink), so the cycles that loops and back jumps make cost nothing to release. A large
// analysis packs each graph it finished into bytes until the review reads it (CodeFlow::PackNodes).
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "phase2/resolution/Phase2Services.h"
#include "tables/language/Variant.h"
#include "tables/rules/ProblemStore.h"
#include "vbruntime/TextArena.h"

namespace codrovan {

// The node kinds (6 and 10 are not used).
enum class CFNodeType : uint8_t {
    Join = 0,  // block end, branch head, the start node, the node after a jump
    LineLabel = 1,
    Statement = 2,  // also a Catch, a Continue and an End Try
    EndProcedure = 3,
    IfTest = 4,  // If or ElseIf test (also each branch of On ... GoTo)
    ElseEntry = 5,
    Select = 7,
    Case = 8,
    Try = 9,
    Finally = 11,
    For = 12,
    Do = 13,
    While = 14,
    Next = 15,
    Loop = 16,
    Wend = 17,
    Exit = 18,
    GoTo = 19,  // also Resume, Throw and jumps with unknown target
    GoSub = 20,
    Return = 21,
    OnError = 22,
};

struct CFNode;

// An edge of a graph: the place of its node in the node pool (see CodeFlow::NodePool) in 32 bits
// instead of a pointer's 64, 0 for none. It reads and assigns as a CFNode*. The place alone finds
// the node in the pool bound last (CodeFlow::BindPool): each analysis context has a pool of its
// own, and every walk of a graph binds the graph's pool first, so graphs of two contexts can be
// walked by turns.
class CFNodeLink {
  public:
    CFNodeLink() = default;
    CFNodeLink(CFNode* node);  // NOLINT(google-explicit-constructor): reads as a pointer
    CFNodeLink& operator=(CFNode* node);
    operator CFNode*() const { return At(slot_); }  // NOLINT(google-explicit-constructor)
    CFNode* operator->() const { return *this; }
    // The node at a place of the pool alive (see CFNode::PoolSlot), null for 0.
    static CFNode* At(uint32_t slot);
    // The place of the node, 0 for none: several edges are tested at once without finding them.
    uint32_t Slot() const { return slot_; }

    // The chunks of the pool bound (the pool keeps it current while it grows), and the nodes a
    // chunk holds.
    static inline CFNode* const* PoolChunks = nullptr;
    static constexpr uint32_t kChunkShift = 10;
    static constexpr uint32_t kChunkNodes = 1u << kChunkShift;

  private:
    uint32_t slot_ = 0;
};

// What few nodes have: the label of a label node, the target of a jump or On Error, the returns
// of a GoSub, the locals a review reported at the node.
struct CFNodeRare {
    std::u16string Target;
    std::u16string LineLabel;
    std::vector<CFNode*> ReturnNodes;
    std::vector<int32_t> ReadBeforeWritten;
};

// The condition texts and rare parts of the nodes of the pool alive, which a node finds by a
// 32-bit place (1 up, 0 for none). Kept beside the nodes rather than one heap block per node: the
// nodes stay trivially destructible, and the pool frees them without touching each one again.
struct CFNodeExtras {
    // A condition phase 2 could not evaluate: its text, and the node that tests it.
    struct ConditionText {
        const char16_t* Data;
        uint32_t Length;
        uint32_t NodeSlot;
    };
    // In the order they were kept; a graph keeps its own in the order of its nodes.
    std::vector<ConditionText> Texts;
    std::deque<CFNodeRare> Rares;
    // Those of the pool bound (see CodeFlow::BindPool).
    static inline CFNodeExtras* Current = nullptr;

    CFNodeExtras() = default;
    CFNodeExtras(const CFNodeExtras&) = delete;
    CFNodeExtras& operator=(const CFNodeExtras&) = delete;
    // A copy of the text for the node; its place in Texts, 1 up.
    uint32_t AddText(std::u16string_view text, uint32_t nodeSlot);

  private:
    // The units of the texts: one heap block per condition was most of what the graphs allocated
    // and freed.
    TextArena textUnits_{8192};
};

// A graph holds one node per statement and every graph lives until the reviews after phase 2, so
// a node holds only what the reviews read, packed: what few nodes have (conditions, the lists of a
// review, and the rest of CFNodeRare) sits beside the nodes in CFNodeExtras, and the links of the
// blocks that only building follows beside the graph while it is built (CodeFlow::BlockLinks).
struct CFNode {
    int32_t ID = 0;
    int32_t LineNr = 0;
    int32_t XRefFirst = 0, XRefLast = 0;
    // Where the pool keeps the node: 1 + chunk * kChunkNodes + place in the chunk.
    uint32_t PoolSlot = 0;
    CFNodeType NodeType = CFNodeType::Join;
    bool Visited = false;
    uint8_t Unreachable = 0;
    bool LineLabelUsed : 1 = false;
    bool IsCatch : 1 = false;
    CFNodeLink NextNode;
    CFNodeLink ThenNode;
    CFNodeLink ElseNode;
    CFNodeLink BackNode;
    CFNodeLink CatchNode;
    // The target of a jump or an On Error; empty when unknown or none.
    std::u16string_view Target() const {
        return rare_ ? std::u16string_view(RareOf().Target) : std::u16string_view();
    }
    void SetTarget(std::u16string_view target) {
        if (!target.empty() || rare_) Rare().Target = target;
    }
    // The label of a LineLabel node, without its colon.
    std::u16string_view LineLabel() const {
        return rare_ ? std::u16string_view(RareOf().LineLabel) : std::u16string_view();
    }
    void SetLineLabel(std::u16string_view label) {
        if (!label.empty() || rare_) Rare().LineLabel = label;
    }
    // The nodes after the GoSubs a Return node returns from.
    std::span<CFNode* const> ReturnNodes() const {
        return rare_ ? std::span<CFNode* const>(RareOf().ReturnNodes) : std::span<CFNode* const>();
    }
    void AddReturnNode(CFNode* node) { Rare().ReturnNodes.push_back(node); }
    // Locals (LocalIdent numbers) already reported as always read before written at this node.
    std::span<const int32_t> ReadBeforeWritten() const {
        return rare_ ? std::span<const int32_t>(RareOf().ReadBeforeWritten) : std::span<const int32_t>();
    }
    void AddReadBeforeWritten(int32_t local) { Rare().ReadBeforeWritten.push_back(local); }
    void ClearReadBeforeWritten() {
        if (rare_) Rare().ReadBeforeWritten = {};
    }

    // The test of an If, ElseIf or loop as the reviews read it: a constant Boolean, the text of a
    // condition phase 2 could not evaluate, or none. A constant of another type (If 1 Then) and an
    // empty text are read as none.
    bool ConditionIsTrue() const { return condition_ == kConditionTrue; }
    bool ConditionIsFalse() const { return condition_ == kConditionFalse; }
    std::u16string_view ConditionText() const {
        if (condition_ < kFirstConditionText) return {};
        const CFNodeExtras::ConditionText& text =
            CFNodeExtras::Current->Texts[condition_ - kFirstConditionText];
        return {text.Data, text.Length};
    }
    // The place of the text in CFNodeExtras::Texts, 1 up; 0 without a text.
    uint32_t ConditionTextNr() const {
        return condition_ >= kFirstConditionText ? condition_ - kFirstConditionText + 1 : 0;
    }
    // Keeps a Boolean or a text as above; answers the place of a kept text as ConditionTextNr.
    uint32_t SetCondition(const Variant& condition);
    void SetCondition(bool value) { condition_ = value ? kConditionTrue : kConditionFalse; }

    void Visit();
    // NextNode, ThenNode, ElseNode, CatchNode, BackNode (those that exist), then the ReturnNodes.
    std::vector<CFNode*> GetFollowers() const;
    bool HasFollowers() const {
        return NextNode || ThenNode || ElseNode || CatchNode || BackNode || !ReturnNodes().empty();
    }
    // Asks test of each follower in the order of GetFollowers, without making the list; true at
    // the first that answers true.
    template <class Test>
    bool AnyFollower(Test test) const {
        for (CFNode* edge : {NextNode, ThenNode, ElseNode, CatchNode, BackNode})
            if (edge != nullptr && test(edge)) return true;
        for (CFNode* node : ReturnNodes())
            if (test(node)) return true;
        return false;
    }
    // This node and the nodes forward of it of the kind, depth first; visited nodes are skipped.
    std::vector<CFNode*> FindForwardNodesOfType(CFNodeType type);

  private:
    // Packing a built graph reads and makes every field (CodeFlow::PackNodes).
    friend class CodeFlow;
    const CFNodeRare& RareOf() const { return CFNodeExtras::Current->Rares[rare_ - 1]; }
    CFNodeRare& Rare() {
        if (!rare_) {
            CFNodeExtras::Current->Rares.emplace_back();
            rare_ = static_cast<uint32_t>(CFNodeExtras::Current->Rares.size());
        }
        return CFNodeExtras::Current->Rares[rare_ - 1];
    }

    // 0 none, then True, False, and from kFirstConditionText the texts of CFNodeExtras::Current.
    static constexpr uint32_t kConditionTrue = 1;
    static constexpr uint32_t kConditionFalse = 2;
    static constexpr uint32_t kFirstConditionText = 3;
    uint32_t condition_ = 0;
    // A place in CFNodeExtras::Current, 1 up; 0 for none.
    uint32_t rare_ = 0;
};

static_assert(sizeof(CFNode) == 52, "a node holds no padding");
static_assert(std::is_trivially_destructible_v<CFNode>, "the pool frees nodes without visiting them");

inline CFNodeLink::CFNodeLink(CFNode* node) : slot_(node ? node->PoolSlot : 0) {}

inline CFNodeLink& CFNodeLink::operator=(CFNode* node) {
    slot_ = node ? node->PoolSlot : 0;
    return *this;
}

inline CFNode* CFNodeLink::At(uint32_t slot) {
    if (slot == 0) return nullptr;
    const uint32_t place = slot - 1;
    return PoolChunks[place >> kChunkShift] + (place & (kChunkNodes - 1));
}

class CodeFlow final : public CodeFlowGraph {
  public:
    // Larger graphs are not reviewed: the loop reviews are quadratic in the node count.
    static constexpr size_t kMaxReviewedNodes = 4000;

    CodeFlow();
    // A graph that could report nothing gives its nodes back to the pool.
    ~CodeFlow() override;
    CodeFlow(const CodeFlow&) = delete;
    CodeFlow& operator=(const CodeFlow&) = delete;

    // Where the nodes of the graphs alive are kept (see Nodes).
    struct NodePool;
    // Makes this graph's pool the one the edges find their nodes in (CFNodeLink::PoolChunks,
    // CFNodeExtras::Current). Making a graph binds its pool, and so does every walk of it (the
    // reviews, finishing): a graph of another analysis context made or walked in between does not
    // turn the edges of this one to its own pool. Building a graph is one run of phase 2 in one
    // context and binds nothing between statements.
    void BindPool() const;

    // Runs every review of the graph once and adds their problems: unreachable code, loops that
    // run once or forever, locals read before written, assigned values never read, conditions
    // constant at run time, dead labels. A broken graph, one of more than kMaxReviewedNodes nodes
    // and one of a procedure that holds a lambda are not reviewed. Needs the procedure's records
    // and references in the analysis tables (with the input states of its parameters) and the
    // evaluator's resolver factory installed.
    void Review(ProblemStore& problems);

    void Init(int32_t procNr) override;
    void SetAllLineNumbersUsed(bool used) override { AllLineNumbersUsed = used; }

    void AddStatement(int32_t lineNr) override;
    void EndStatement(int32_t lineNr) override;
    void LogXRef(int32_t xrefNr) override;
    void AddIfThen(int32_t lineNr, const Variant& condition) override;
    void AddElseIf(int32_t lineNr, const Variant& condition) override;
    void AddElse(int32_t lineNr) override;
    void AddEndIf(int32_t lineNr) override;
    void AddSelect(int32_t lineNr) override;
    void AddCase(int32_t lineNr, bool isCaseElse, const Variant& condition) override;
    void AddEndSelect(int32_t lineNr) override;
    void AddLoopStart(int32_t lineNr, int32_t statement, const Variant& condition) override;
    void AddLoopEnd(int32_t lineNr, int32_t statement, const Variant& condition) override;
    void AddExit(int32_t lineNr, int32_t statement) override;
    void AddContinue(int32_t lineNr, int32_t statement) override;
    void AddExitSub(int32_t lineNr) override;
    void EndProcedure(int32_t lineNr) override;
    void AddGoto(int32_t lineNr, std::u16string_view target, bool isGoSub) override;
    void AddGotoUnknown(int32_t lineNr) override;
    void AddOnGoto(int32_t lineNr, std::u16string_view targets, bool isGoSub) override;
    void AddReturn(int32_t lineNr) override;
    void AddLineLabel(int32_t lineNr, std::u16string_view label) override;
    void AddOnError(int32_t lineNr, std::u16string_view target) override;
    void AddTry(int32_t lineNr) override;
    void AddCatch(int32_t lineNr) override;
    void AddFinally(int32_t lineNr) override;
    void AddEndTry(int32_t lineNr) override;
    void AddBlockEnd(int32_t lineNr) override;
    // False for a graph of plain statements in a row and its end, that names no reference: every
    // node is reached, and no review reports anything on it.
    bool MayHaveFindings() const override;
    // Lets the block links go and, once the pool holds many nodes, packs the nodes (PackNodes).
    void EndBuilding() override;
    // Gives the nodes back and makes the graph again in place, keeping the room of its lists;
    // false for a graph that may have findings, is packed, or whose pool a new graph would not
    // take.
    bool Restart() override;

    // The links of a block that building follows: the enclosing block, the join after the block,
    // and the join after a loop's end (its Exit target). Kept while the graph is built only.
    struct BlockLinks {
        CFNodeLink PrevLevel;
        CFNodeLink EndLevel;
        CFNodeLink EndLoop;
    };
    const BlockLinks& LevelsOf(const CFNode* node) const {
        return levels_[static_cast<size_t>(node->ID - 1)];
    }

    // Queries of the reviews. A graph packed when it was built (see EndBuilding) makes its nodes
    // again at the first query.
    const std::vector<CFNode*>& GetNodes() const {
        UnpackNodes();
        return Nodes;
    }
    CFNode* GetStartNode() const {
        UnpackNodes();
        return StartNode;
    }
    // The nodes ordered by line, then by creation; made on the first call.
    const std::vector<CFNode*>& GetSort();
    void GetXRef(int32_t& first, int32_t& last) const {
        first = XRefFirst;
        last = XRefLast;
    }
    // True when a logged reference of the procedure has the kind.
    bool HasReference(int32_t referenceKind) const;
    // True when references were logged: a node holds references only then.
    bool HasReferences() const { return XRefFirst > 0; }
    // True when a loop was added: without one no loop needs a review.
    bool HasLoops() const { return HasLoop; }
    void UnVisitAll();
    // Resolves the jump targets and ties GoSub returns, once (only for a graph of a procedure).
    void Finish();

    // The nodes, packed or not.
    size_t NodeCount() const { return packed_ ? packedCount_ : Nodes.size(); }
    // Whether the nodes are packed (see EndBuilding).
    bool IsPacked() const { return packed_ != nullptr; }
    // A graph finished once the pool holds this many nodes (those of the graph too) is packed;
    // below it, the nodes stay as they were built: less than a megabyte of nodes.
    static constexpr size_t kPackAboveNodes = size_t{1} << 14;
    int32_t ProcNr() const { return procNr_; }
    bool IsBroken() const { return Broken; }
    bool IsFinished() const { return Finished; }

    bool AllLineNumbersUsed = false;

  private:
    BlockLinks& LevelsAt(const CFNode* node) { return levels_[static_cast<size_t>(node->ID - 1)]; }
    CFNode* NewNode(int32_t lineNr, CFNodeType type);
    // Room for twice the nodes; out of line, as NewNode seldom needs it.
    [[gnu::noinline]] void GrowNodes();
    CFNode* Detached(int32_t lineNr) { return NewNode(lineNr, CFNodeType::Join); }
    // A graph made again by Restart, in the room of the lists of the graph it replaces.
    CodeFlow(std::vector<CFNode*>&& nodes, std::vector<BlockLinks>&& levels,
             std::shared_ptr<NodePool>&& pool);
    // What making a graph does after its lists: its pool, and the start node and its end.
    void Start();
    void PushLevel(CFNode* node);
    void Link(CFNode* node) { CurNode->NextNode = node; }
    // The open block, or none (the graph is then broken).
    CFNode* OpenBlock();
    void AddBlockJump(int32_t lineNr, int32_t statement, bool isContinue);
    void AppendCatch(CFNode* handler);
    // Keeps the condition of a test node of this graph (see CFNode::SetCondition).
    void KeepCondition(CFNode* node, const Variant& condition);
    CFNode* FindLabel(std::u16string_view target) const;
    void ResolveTargets();
    void LinkGosubReturns();
    // Packs the nodes of a built graph into bytes and gives their places back to the pool; false
    // (the nodes stay) for a graph the bytes would not make again as it is.
    bool PackNodes();
    // Makes the packed nodes again, each at a place of the pool, as they were.
    void UnpackNodes() const {
        if (packed_) [[unlikely]]
            const_cast<CodeFlow*>(this)->Unpack();
    }
    [[gnu::noinline]] void Unpack();
    // Reports the conditions of reached nodes that evaluate to a constant Boolean now that every
    // name can be resolved; cuts the branch an If test cannot take. True when an If changed.
    bool EvaluateRunTimeConditions(ProblemStore& problems, const std::vector<uint8_t>& reached);
    void ReportDeadLabels(ProblemStore& problems);

    // The nodes in creation order. They live in a node pool that every graph alive shares: a graph
    // holds a node per statement and all graphs live until the reviews after phase 2, so one heap
    // block per node (or per graph) made the allocator the largest cost of phase 2 and wasted
    // much of the memory. The pool goes when its last graph goes.
    std::vector<CFNode*> Nodes;
    // The block links of the nodes by ID while the graph is built (see EndBuilding), as many as
    // Nodes has room for.
    std::vector<BlockLinks> levels_;
    std::shared_ptr<NodePool> Pool;
    CFNode* StartNode = nullptr;
    CFNode* CurNode = nullptr;
    CFNode* CurLevel = nullptr;
    bool NodeAdded = false;
    int32_t procNr_ = 0;
    bool Finished = false;
    int32_t StmtXRefFirst = 0, StmtXRefLast = 0;
    CFNode* StmtNode = nullptr;
    int32_t XRefFirst = 0, XRefLast = 0;
    bool Broken = false;
    bool HasLoop = false;
    // Whether a jump or On Error names a target, and whether a GoSub was added: without them
    // finishing the graph has nothing to tie.
    bool HasTargets = false;
    bool HasGoSub = false;
    // Whether a line label or number was added: without one no target is found and no label is
    // dead.
    bool HasLabels = false;
    // Whether only plain statements were added, none after the end (see MayHaveFindings).
    bool Plain = true;
    bool Ended = false;
    // The places in CFNodeExtras::Texts (1 up) of the first and last condition text of the graph,
    // 0 for none: only the texts between are read again, not every node.
    uint32_t FirstText = 0, LastText = 0;
    static constexpr size_t kFirstNodes = 16;
    std::vector<CFNode*> Sort;
    // The nodes of a built graph until a query reads them (see PackNodes): every graph stays until
    // the reviews after phase 2, and a node of the pool with its place in Nodes took 60 bytes,
    // most of a large analysis's memory, where its packed form takes about six.
    std::unique_ptr<uint8_t[]> packed_;
    uint32_t packedCount_ = 0;
    // Whether the nodes were made again from the packed form.
    bool unpacked_ = false;
};

}  // namespace codrovan
