#include "passes/flow/CodeFlow.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <new>
#include <unordered_map>

#include "tables/AnalysisContext.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

bool IsAlwaysTrue(const Variant& condition) {
    return condition.Type() == VariantType::Boolean && condition.BooleanValue();
}

bool IsAlwaysFalse(const Variant& condition) {
    return condition.Type() == VariantType::Boolean && !condition.BooleanValue();
}

// Depth first from one node, in the order of the edges, without recursion: procedures of
// thousands of statements make chains of thousands of nodes. pushChildren puts a node's children
// on the stack last first, so that the first is taken next.
template <class OnNode, class PushChildren>
void Walk(CFNode* start, OnNode onNode, PushChildren pushChildren) {
    std::vector<CFNode*> stack{start};
    while (!stack.empty()) {
        CFNode* node = stack.back();
        stack.pop_back();
        if (node == nullptr || node->Visited) continue;
        node->Visited = true;
        onNode(node);
        pushChildren(node, stack);
    }
}

// Next, Then, Else, Back and Catch edges, pushed in reverse; visited nodes would be skipped.
void PushEdges(const CFNode* node, std::vector<CFNode*>& stack) {
    for (CFNode* edge : {node->CatchNode, node->BackNode, node->ElseNode, node->ThenNode, node->NextNode})
        if (edge != nullptr && !edge->Visited) stack.push_back(edge);
}

}  // namespace

void CFNode::Visit() {
    // Only which nodes are reached counts, not the order: a node is marked when first seen, so
    // that each is put on the stack once.
    if (Visited) return;
    Visited = true;
    // Every review marks the reached nodes first: the stack keeps its room from one walk to the
    // next, and is a local while it is walked.
    static thread_local std::vector<CFNode*> scratch;
    std::vector<CFNode*> stack = std::move(scratch);
    stack.assign(1, this);
    auto see = [&stack](CFNode* node) {
        if (node == nullptr || node->Visited) return;
        node->Visited = true;
        stack.push_back(node);
    };
    while (!stack.empty()) {
        const CFNode* node = stack.back();
        stack.pop_back();
        // Most nodes only go on to the next: a run of them is followed without the stack.
        while ((node->ThenNode.Slot() | node->ElseNode.Slot() | node->BackNode.Slot() |
                node->CatchNode.Slot()) == 0 &&
               node->ReturnNodes().empty()) {
            CFNode* next = node->NextNode;
            if (next == nullptr || next->Visited) break;
            next->Visited = true;
            node = next;
        }
        see(node->NextNode);
        see(node->ThenNode);
        see(node->ElseNode);
        see(node->BackNode);
        see(node->CatchNode);
        for (CFNode* ret : node->ReturnNodes()) see(ret);
    }
    scratch = std::move(stack);
}

uint32_t CFNode::SetCondition(const Variant& condition) {
    condition_ = 0;
    if (condition.Type() == VariantType::Boolean) {
        SetCondition(condition.BooleanValue());
    } else if (condition.Type() == VariantType::String && !condition.StringValue().empty()) {
        const uint32_t nr = CFNodeExtras::Current->AddText(condition.StringValue(), PoolSlot);
        condition_ = nr - 1 + kFirstConditionText;
        return nr;
    }
    return 0;
}

uint32_t CFNodeExtras::AddText(std::u16string_view text, uint32_t nodeSlot) {
    const char16_t* data = textUnits_.Keep(text).data();
    Texts.push_back({data, static_cast<uint32_t>(text.size()), nodeSlot});
    return static_cast<uint32_t>(Texts.size());
}

std::vector<CFNode*> CFNode::GetFollowers() const {
    std::vector<CFNode*> followers;
    for (CFNode* edge : {NextNode, ThenNode, ElseNode, CatchNode, BackNode})
        if (edge != nullptr) followers.push_back(edge);
    followers.insert(followers.end(), ReturnNodes().begin(), ReturnNodes().end());
    return followers;
}

std::vector<CFNode*> CFNode::FindForwardNodesOfType(CFNodeType type) {
    std::vector<CFNode*> found;
    Walk(
        this,
        [&](CFNode* node) {
            if (node->NodeType == type) found.push_back(node);
        },
        PushEdges);
    return found;
}

// ---------------------------------------------------------------------------------------------

struct CodeFlow::NodePool {
    static constexpr size_t kChunk = CFNodeLink::kChunkNodes;
    static constexpr std::align_val_t kAlign{alignof(CFNode)};
    // Each chunk is raw storage for kChunk nodes, a node made in its place when it is handed out:
    // storage no graph uses yet is not written.
    std::vector<CFNode*> Chunks;
    size_t Used = kChunk;
    // The places given back (see GiveBack), taken again first.
    std::vector<uint32_t> Free;
    CFNodeExtras Extras;
    // The bytes of the graph being packed (see CodeFlow::PackNodes), before they are copied at
    // their size.
    std::vector<uint8_t> PackBytes;

    NodePool() { CFNodeExtras::Current = &Extras; }
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() {
        if (CFNodeLink::PoolChunks == Chunks.data()) CFNodeLink::PoolChunks = nullptr;
        if (CFNodeExtras::Current == &Extras) CFNodeExtras::Current = nullptr;
        // Nodes are trivially destructible: their storage goes as it is.
        for (CFNode* chunk : Chunks) ::operator delete(chunk, kAlign);
    }

    [[gnu::noinline]] CFNode* Reuse() {
        const uint32_t slot = Free.back();
        Free.pop_back();
        const uint32_t place = slot - 1;
        CFNode* node = ::new (Chunks[place / kChunk] + place % kChunk) CFNode();
        node->PoolSlot = slot;
        return node;
    }

    // Out of line, so that handing out a node in a chunk (nearly every time) stays a few steps.
    [[gnu::noinline]] void AddChunk() {
        Chunks.reserve(Chunks.size() + 1);
        Chunks.push_back(static_cast<CFNode*>(::operator new(kChunk * sizeof(CFNode), kAlign)));
        CFNodeLink::PoolChunks = Chunks.data();
        Used = 0;
    }

    CFNode* New() {
        if (!Free.empty()) [[unlikely]]
            return Reuse();
        if (Used == kChunk) [[unlikely]]
            AddChunk();
        CFNode* node = ::new (Chunks.back() + Used) CFNode();
        node->PoolSlot = static_cast<uint32_t>((Chunks.size() - 1) * kChunk + Used + 1);
        ++Used;
        return node;
    }

    // The nodes handed out and not given back.
    size_t Alive() const { return Chunks.size() * kChunk - (kChunk - Used) - Free.size(); }

    // count fresh nodes appended to nodes, the places given back taken first. The lists are
    // written through plain pointers at their sizes set once: a graph made again from its packed
    // form takes all its nodes at once.
    void NewNodes(size_t count, std::vector<CFNode*>& nodes) {
        const size_t base = nodes.size();
        nodes.resize(base + count);
        CFNode** out = nodes.data() + base;
        const size_t reused = std::min(count, Free.size());
        const uint32_t* slot = Free.data() + Free.size();
        for (size_t k = 0; k < reused; ++k) {
            const uint32_t place = *--slot - 1;
            CFNode* node = ::new (Chunks[place / kChunk] + place % kChunk) CFNode();
            node->PoolSlot = place + 1;
            *out++ = node;
        }
        Free.resize(Free.size() - reused);
        for (size_t k = reused; k < count; ++k) *out++ = New();
    }

    // Takes back the nodes of a graph that is gone (nothing else points to them): the next nodes
    // handed out take their places.
    void GiveBack(const std::vector<CFNode*>& nodes) {
        const size_t base = Free.size();
        Free.resize(base + nodes.size());
        uint32_t* out = Free.data() + base;
        for (const CFNode* node : nodes) *out++ = node->PoolSlot;
    }
};

namespace {

// The pool of the graphs of this analysis alive; a graph made when none is alive starts a new
// one. It is a part of the analysis context: a graph of an earlier analysis that someone still
// holds keeps its own pool, and the graphs of the next analysis do not grow it.
struct AnalysisPool {
    std::weak_ptr<CodeFlow::NodePool> pool;
};

std::weak_ptr<CodeFlow::NodePool>& CurrentPool() {
    return AnalysisContext::Current().Part<AnalysisPool>().pool;
}

}  // namespace

// Inline: every statement makes a node or more, and the builders are all here.
inline CFNode* CodeFlow::NewNode(int32_t lineNr, CFNodeType type) {
    // A node after the end is not reached from the start.
    if (Ended) Plain = false;
    CFNode* node = Pool->New();
    node->LineNr = lineNr;
    node->NodeType = type;
    node->ID = static_cast<int32_t>(Nodes.size()) + 1;
    if (Nodes.size() == Nodes.capacity()) [[unlikely]]
        GrowNodes();
    // There is room now: the push needs no path of its own that grows the list.
    if (Nodes.size() == Nodes.capacity()) __builtin_unreachable();
    Nodes.push_back(node);
    return node;
}

CodeFlow::CodeFlow() {
    // Most procedures have a few dozen nodes: room for them at once spares the first growths.
    Nodes.reserve(kFirstNodes);
    Start();
}

CodeFlow::CodeFlow(std::vector<CFNode*>&& nodes, std::vector<BlockLinks>&& levels,
                   std::shared_ptr<NodePool>&& pool)
    : Nodes(std::move(nodes)), levels_(std::move(levels)), Pool(std::move(pool)) {
    Nodes.clear();
    Nodes.reserve(kFirstNodes);
    Start();
}

static_assert(std::is_trivially_copyable_v<CodeFlow::BlockLinks>,
              "the links of a graph made again are cleared as bytes");

void CodeFlow::Start() {
    if (!Pool) Pool = CurrentPool().lock();
    if (!Pool) {
        Pool = std::make_shared<NodePool>();
        CurrentPool() = Pool;
    }
    // The nodes find their pool through the process-wide pointers: another analysis's pool (a
    // test's own context) may have taken them since this one was made.
    BindPool();
    // The links of a graph made again are in room of the right size already: they are cleared
    // as bytes (no link is set), not made one by one.
    if (levels_.size() == Nodes.capacity())
        std::memset(static_cast<void*>(levels_.data()), 0, levels_.size() * sizeof(BlockLinks));
    else
        levels_.resize(Nodes.capacity());
    StartNode = NewNode(0, CFNodeType::Join);
    LevelsAt(StartNode).EndLevel = NewNode(0, CFNodeType::Join);
    CurNode = CurLevel = StartNode;
    Init(0);
}

CodeFlow::~CodeFlow() {
    // The few nodes of a graph phase 2 lets go at once, and those of a graph the review made again
    // from its packed form: the next graph takes their places. A graph that was reviewed otherwise
    // goes with the rest of the pool soon after, and keeping its places would only hold more memory.
    if (!Nodes.empty() && (unpacked_ || !MayHaveFindings())) Pool->GiveBack(Nodes);
}

bool CodeFlow::Restart() {
    // The pool a new graph takes is the context's (compared without taking it): the graph made
    // again keeps it.
    const std::weak_ptr<NodePool>& current = CurrentPool();
    if (MayHaveFindings() || packed_ || current.owner_before(Pool) || Pool.owner_before(current) ||
        current.expired())
        return false;
    // The nodes go back as the destructor gives them back; the pool, the only part that is not
    // made again, moves to the new graph (this one may be the last that holds it).
    Pool->GiveBack(Nodes);
    std::vector<CFNode*> nodes = std::move(Nodes);
    std::vector<BlockLinks> levels = std::move(levels_);
    std::shared_ptr<NodePool> pool = std::move(Pool);
    Nodes.clear();
    // Only the room of a small graph's lists is kept: a long body would hold its room for the
    // graphs after it.
    constexpr size_t kKeptRoom = 4 * kFirstNodes;
    if (nodes.capacity() > kKeptRoom) {
        nodes = {};
        levels = {};
    }
    // The same type in the same place: the pointers that held the old graph hold the new one.
    this->~CodeFlow();
    ::new (static_cast<void*>(this)) CodeFlow(std::move(nodes), std::move(levels), std::move(pool));
    return true;
}

void CodeFlow::BindPool() const {
    CFNodeLink::PoolChunks = Pool->Chunks.data();
    CFNodeExtras::Current = &Pool->Extras;
}

bool CodeFlow::MayHaveFindings() const {
    return Broken || !Plain || HasReferences();
}

void CodeFlow::Init(int32_t procNr) {
    NodeAdded = false;
    procNr_ = procNr;
}

void CodeFlow::EndBuilding() {
    // Every graph stays until the reviews after phase 2: the block links would stay with it, and
    // the nodes are packed until the review reads them. A graph that cannot be packed keeps its
    // list without the room it grew into.
    std::vector<BlockLinks>().swap(levels_);
    // A graph no review finds anything on is let go by phase 2 as soon as it is built (most of
    // the graphs of a large generated module), or read once by a review that reports nothing: it
    // is not packed, which cost as much as the packing of the graphs that are kept.
    if (MayHaveFindings() && PackNodes()) return;
    if (Nodes.capacity() > 4 * kFirstNodes && Nodes.capacity() - Nodes.size() > Nodes.size() / 4)
        std::vector<CFNode*>(Nodes).swap(Nodes);
}

namespace {

// The packed nodes: numbers as LEB128 bytes, the differences (to the node before, or from the
// node to the node an edge leads to, taken modulo 2^32) zigzagged, so that the small ones of
// either sign take a byte. Inline: a graph packs and unpacks each of its nodes once.
inline uint8_t* PutNumber(uint8_t* out, uint32_t value) {
    while (value >= 0x80) {
        *out++ = static_cast<uint8_t>(value | 0x80);
        value >>= 7;
    }
    *out++ = static_cast<uint8_t>(value);
    return out;
}

inline uint8_t* PutDifference(uint8_t* out, uint32_t difference) {
    return PutNumber(out, (difference << 1) ^ static_cast<uint32_t>(static_cast<int32_t>(difference) >> 31));
}

inline uint32_t TakeNumber(const uint8_t*& at) {
    uint32_t value = *at++;
    if (value < 0x80) [[likely]]
        return value;
    value &= 0x7F;
    for (int shift = 7;; shift += 7) {
        const uint32_t byte = *at++;
        value |= (byte & 0x7F) << shift;
        if (byte < 0x80) return value;
    }
}

inline uint32_t TakeDifference(const uint8_t*& at) {
    const uint32_t value = TakeNumber(at);
    return (value >> 1) ^ (0u - (value & 1));
}

// The flags of a packed node: its own bits, and which of the parts after them it has.
enum PackedFlag : uint8_t {
    kPackedVisited = 1,
    kPackedLabelUsed = 2,
    kPackedCatch = 4,
    kPackedUnreachable = 8,
    kPackedXRefs = 16,
    kPackedCondition = 32,
    kPackedRare = 64,
    kPackedEdges = 128,
};

// The most bytes a node packs into: its kind, flags, Unreachable and edge mask, and ten numbers of
// at most five bytes each (the line, two reference numbers, five edges, the condition, the rare part).
constexpr size_t kMostPackedBytes = 4 + 10 * 5;

}  // namespace

bool CodeFlow::PackNodes() {
    if (packed_ || Nodes.empty() || StartNode != Nodes.front()) return false;
    // Packing the graphs and making them again costs 2% more instructions for the whole analysis
    // of a 100,000-line project, whose graphs unpacked held 6 MB at the peak of the analysis (the
    // end of phase 2): a small project's few graphs stay as they are.
    if (Pool->Alive() < kPackAboveNodes) return false;
    BindPool();
    const size_t count = Nodes.size();
    std::vector<uint8_t>& bytes = Pool->PackBytes;
    if (bytes.size() < count * kMostPackedBytes) bytes.resize(count * kMostPackedBytes);
    uint8_t* out = bytes.data();
    uint32_t line = 0;
    uint32_t xref = 0;
    // The list read through a plain pointer: the stores of the bytes would otherwise make the
    // compiler read its bounds again for every node.
    CFNode* const* const list = Nodes.data();
    for (size_t i = 0; i < count; ++i) {
        const CFNode* node = list[i];
        const auto id = static_cast<uint32_t>(i + 1);
        // The bytes keep an edge as the number of its node in this graph, and the returns of a
        // GoSub (tied only when the review finishes the graph) not at all.
        if (node->ID != static_cast<int32_t>(id)) [[unlikely]]
            return false;
        if (node->rare_ != 0 && !node->RareOf().ReturnNodes.empty()) [[unlikely]]
            return false;
        uint8_t* head = out;
        out += 2;
        uint32_t flags = (node->Visited ? kPackedVisited : 0) | (node->LineLabelUsed ? kPackedLabelUsed : 0) |
                         (node->IsCatch ? kPackedCatch : 0);
        if (node->Unreachable != 0) {
            flags |= kPackedUnreachable;
            *out++ = node->Unreachable;
        }
        out = PutDifference(out, static_cast<uint32_t>(node->LineNr) - line);
        line = static_cast<uint32_t>(node->LineNr);
        if ((node->XRefFirst | node->XRefLast) != 0) {
            flags |= kPackedXRefs;
            out = PutDifference(out, static_cast<uint32_t>(node->XRefFirst) - xref);
            xref = static_cast<uint32_t>(node->XRefLast);
            out = PutDifference(out, xref - static_cast<uint32_t>(node->XRefFirst));
        }
        const uint32_t slots[] = {node->NextNode.Slot(), node->ThenNode.Slot(), node->ElseNode.Slot(),
                                  node->BackNode.Slot(), node->CatchNode.Slot()};
        // The edges that exist, one bit each: most nodes have their next node only, and a test
        // of each edge in turn cost more than the rest of the node.
        const uint32_t others = slots[1] | slots[2] | slots[3] | slots[4];
        uint32_t mask = slots[0] != 0 ? 1u : 0u;
        if (others != 0)
            for (uint32_t k = 1; k < std::size(slots); ++k) mask |= slots[k] != 0 ? 1u << k : 0u;
        if (mask != 0) {
            flags |= kPackedEdges;
            *out++ = static_cast<uint8_t>(mask);
            for (uint32_t left = mask; left != 0; left &= left - 1) {
                const CFNode* target = CFNodeLink::At(slots[std::countr_zero(left)]);
                const auto targetId = static_cast<uint32_t>(target->ID);
                if (targetId - 1 >= count || list[targetId - 1] != target) [[unlikely]]
                    return false;
                out = PutDifference(out, targetId - id);
            }
        }
        if (node->condition_ != 0) {
            flags |= kPackedCondition;
            out = PutNumber(out, node->condition_);
        }
        if (node->rare_ != 0) {
            flags |= kPackedRare;
            out = PutNumber(out, node->rare_);
        }
        head[0] = static_cast<uint8_t>(node->NodeType);
        head[1] = static_cast<uint8_t>(flags);
    }
    const auto size = static_cast<size_t>(out - bytes.data());
    packed_ = std::make_unique_for_overwrite<uint8_t[]>(size);
    std::copy_n(bytes.data(), size, packed_.get());
    packedCount_ = static_cast<uint32_t>(count);
    Pool->GiveBack(Nodes);
    std::vector<CFNode*>().swap(Nodes);
    StartNode = CurNode = CurLevel = StmtNode = nullptr;
    return true;
}

void CodeFlow::Unpack() {
    BindPool();
    const std::unique_ptr<uint8_t[]> bytes = std::move(packed_);
    const uint32_t count = packedCount_;
    packedCount_ = 0;
    // Every node first, so that an edge finds the node it leads to, before or after its own.
    Pool->NewNodes(count, Nodes);
    const uint8_t* at = bytes.get();
    uint32_t line = 0;
    uint32_t xref = 0;
    CFNode* const* const list = Nodes.data();
    // The links of a node in the order of the bits of its edge mask.
    static constexpr CFNodeLink CFNode::*kEdges[] = {&CFNode::NextNode, &CFNode::ThenNode, &CFNode::ElseNode,
                                                     &CFNode::BackNode, &CFNode::CatchNode};
    for (uint32_t i = 0; i < count; ++i) {
        CFNode* node = list[i];
        const uint32_t id = i + 1;
        node->ID = static_cast<int32_t>(id);
        node->NodeType = static_cast<CFNodeType>(at[0]);
        const uint8_t flags = at[1];
        at += 2;
        // A node made anew holds none of the flags: only those set are written.
        if (flags & kPackedVisited) node->Visited = true;
        if (flags & kPackedLabelUsed) node->LineLabelUsed = true;
        if (flags & kPackedCatch) node->IsCatch = true;
        if (flags & kPackedUnreachable) node->Unreachable = *at++;
        line += TakeDifference(at);
        node->LineNr = static_cast<int32_t>(line);
        if (flags & kPackedXRefs) {
            const uint32_t first = xref + TakeDifference(at);
            xref = first + TakeDifference(at);
            node->XRefFirst = static_cast<int32_t>(first);
            node->XRefLast = static_cast<int32_t>(xref);
        }
        if (flags & kPackedEdges) {
            for (uint32_t mask = *at++; mask != 0; mask &= mask - 1)
                node->*kEdges[std::countr_zero(mask)] = list[id + TakeDifference(at) - 1];
        }
        if (flags & kPackedCondition) {
            node->condition_ = TakeNumber(at);
            // The kept text finds its node at the node's new place.
            if (node->condition_ >= CFNode::kFirstConditionText)
                Pool->Extras.Texts[node->condition_ - CFNode::kFirstConditionText].NodeSlot = node->PoolSlot;
        }
        if (flags & kPackedRare) node->rare_ = TakeNumber(at);
    }
    StartNode = Nodes.front();
    unpacked_ = true;
}

void CodeFlow::GrowNodes() {
    Nodes.reserve(Nodes.capacity() * 2);
    // The block links of every node the list has room for, at the place of its ID. The links may
    // move only here: a link set from a new node, LevelsAt(block).EndLevel = NewNode(...), takes
    // its place after the right side is evaluated.
    levels_.resize(Nodes.capacity());
}

void CodeFlow::KeepCondition(CFNode* node, const Variant& condition) {
    const uint32_t text = node->SetCondition(condition);
    if (text == 0) return;
    if (FirstText == 0) FirstText = text;
    LastText = text;
}

void CodeFlow::PushLevel(CFNode* node) {
    LevelsAt(node).PrevLevel = CurLevel;
    CurLevel = node;
}

CFNode* CodeFlow::OpenBlock() {
    if (CurLevel == nullptr) Broken = true;
    return CurLevel;
}

void CodeFlow::AddStatement(int32_t lineNr) {
    CFNode* node = NewNode(lineNr, CFNodeType::Statement);
    Link(node);
    CurNode = node;
    NodeAdded = true;
}

void CodeFlow::EndStatement(int32_t lineNr) {
    if (!NodeAdded) AddStatement(lineNr);
    if (StmtNode == nullptr) StmtNode = CurNode;
    StmtNode->XRefFirst = StmtXRefFirst;
    StmtNode->XRefLast = StmtXRefLast;
    StmtNode = nullptr;
    StmtXRefFirst = StmtXRefLast = 0;
    NodeAdded = false;
}

void CodeFlow::LogXRef(int32_t xrefNr) {
    if (StmtXRefFirst == 0) StmtXRefFirst = xrefNr;
    if (XRefFirst == 0) XRefFirst = xrefNr;
    StmtXRefLast = XRefLast = xrefNr;
}

// ---------------------------------------------------------------------------------------------
// If blocks

void CodeFlow::AddIfThen(int32_t lineNr, const Variant& condition) {
    Plain = false;
    CFNode* test = NewNode(lineNr, CFNodeType::IfTest);
    Link(test);
    KeepCondition(test, condition);
    CurNode = NewNode(lineNr, CFNodeType::Join);
    if (!IsAlwaysFalse(condition)) test->ThenNode = CurNode;
    PushLevel(test);
    LevelsAt(test).EndLevel = NewNode(0, CFNodeType::Join);
    StmtNode = test;
    NodeAdded = true;
}

void CodeFlow::AddElseIf(int32_t lineNr, const Variant& condition) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    Link(LevelsAt(block).EndLevel);
    CFNode* entry = NewNode(lineNr, CFNodeType::ElseEntry);
    if (!block->ConditionIsTrue()) block->ElseNode = entry;
    CurNode = entry;
    CFNode* test = NewNode(lineNr, CFNodeType::IfTest);
    entry->NextNode = test;
    CurNode = NewNode(lineNr, CFNodeType::Join);
    KeepCondition(test, condition);
    if (!IsAlwaysFalse(condition)) test->ThenNode = CurNode;
    LevelsAt(test).PrevLevel = LevelsAt(block).PrevLevel;
    LevelsAt(test).EndLevel = LevelsAt(block).EndLevel;
    CurLevel = test;
    StmtNode = test;
    NodeAdded = true;
}

void CodeFlow::AddElse(int32_t lineNr) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    Link(LevelsAt(block).EndLevel);
    CFNode* entry = NewNode(lineNr, CFNodeType::ElseEntry);
    if (!block->ConditionIsTrue()) block->ElseNode = entry;
    CurNode = entry;
    NodeAdded = true;
}

void CodeFlow::AddEndIf(int32_t lineNr) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    Link(LevelsAt(block).EndLevel);
    CurNode = LevelsAt(block).EndLevel;
    CFNode* after = NewNode(lineNr, CFNodeType::Join);
    Link(after);
    CurNode = after;
    if (block->ElseNode == nullptr && !block->ConditionIsTrue()) block->ElseNode = after;
    CurLevel = LevelsAt(block).PrevLevel;
    NodeAdded = true;
}

// ---------------------------------------------------------------------------------------------
// Select Case

void CodeFlow::AddSelect(int32_t lineNr) {
    Plain = false;
    CFNode* select = NewNode(lineNr, CFNodeType::Select);
    Link(select);
    PushLevel(select);
    LevelsAt(select).EndLevel = NewNode(0, CFNodeType::Join);
    CurNode = select;
    NodeAdded = true;
}

void CodeFlow::AddCase(int32_t lineNr, bool isCaseElse, const Variant& condition) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    CFNode* caseNode = NewNode(lineNr, CFNodeType::Case);
    if (block->NodeType == CFNodeType::Case) {
        if (LevelsAt(block).PrevLevel != nullptr) Link(LevelsAt(LevelsAt(block).PrevLevel).EndLevel);
        block->ElseNode = caseNode;
        CurNode = caseNode;
        LevelsAt(caseNode).PrevLevel = LevelsAt(block).PrevLevel;
        CurLevel = caseNode;
    } else {
        Link(caseNode);
        CurNode = caseNode;
        PushLevel(caseNode);
    }
    CFNode* select = LevelsAt(caseNode).PrevLevel;
    if (select != nullptr) LevelsAt(caseNode).EndLevel = LevelsAt(select).EndLevel;
    if (IsAlwaysFalse(condition)) CurNode = Detached(lineNr);
    if (isCaseElse && select != nullptr && select->ElseNode == nullptr) select->ElseNode = caseNode;
    NodeAdded = true;
}

void CodeFlow::AddEndSelect(int32_t lineNr) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    CFNode* select = block->NodeType == CFNodeType::Case && LevelsAt(block).PrevLevel != nullptr
                         ? static_cast<CFNode*>(LevelsAt(block).PrevLevel)
                         : block;
    Link(LevelsAt(select).EndLevel);
    select->ElseNode = select->ElseNode == nullptr ? LevelsAt(select).EndLevel : nullptr;
    CurNode = LevelsAt(select).EndLevel;
    CurLevel = LevelsAt(select).PrevLevel;
    NodeAdded = true;
}

// ---------------------------------------------------------------------------------------------
// Loops

void CodeFlow::AddLoopStart(int32_t lineNr, int32_t statement, const Variant& condition) {
    Plain = false;
    CFNode* loop = NewNode(lineNr, static_cast<CFNodeType>(statement));
    HasLoop = true;
    PushLevel(loop);
    LevelsAt(loop).EndLoop = NewNode(0, CFNodeType::Join);
    LevelsAt(loop).EndLevel = NewNode(0, CFNodeType::Join);
    KeepCondition(loop, condition);
    Link(loop);
    if (IsAlwaysTrue(condition)) {
        CurNode = NewNode(0, CFNodeType::Join);
        loop->NextNode = CurNode;
    } else if (IsAlwaysFalse(condition)) {
        CurNode = Detached(0);
        loop->ElseNode = LevelsAt(loop).EndLevel;
        StmtNode = loop;
    } else {
        loop->ElseNode = LevelsAt(loop).EndLevel;
        CurNode = NewNode(0, CFNodeType::Join);
        loop->ThenNode = CurNode;
        StmtNode = loop;
    }
    NodeAdded = true;
}

void CodeFlow::AddLoopEnd(int32_t lineNr, int32_t statement, const Variant& condition) {
    Plain = false;
    CFNode* loop = OpenBlock();
    if (loop == nullptr) return;
    CFNode* end = LevelsAt(loop).EndLoop;
    if (end == nullptr) {
        // Not a loop: the graph is broken, but the block is closed all the same.
        Broken = true;
        StmtNode = nullptr;
    } else {
        Link(end);
        end->LineNr = lineNr;
        end->NodeType = static_cast<CFNodeType>(statement);
        LevelsAt(loop).EndLevel->LineNr = lineNr;
        Variant until = condition;
        // A For loop that surely starts may still stop at its Next.
        if (statement == static_cast<int32_t>(CFNodeType::Next) && loop->ConditionIsTrue()) until = Variant();
        if (IsAlwaysFalse(until)) {
            end->NextNode = LevelsAt(loop).EndLevel;
        } else if (IsAlwaysTrue(until)) {
            end->BackNode = loop;
        } else {
            end->BackNode = loop;
            end->ElseNode = LevelsAt(loop).EndLevel;
        }
        StmtNode = end;
    }
    CurNode = LevelsAt(loop).EndLevel;
    CurLevel = LevelsAt(loop).PrevLevel;
    NodeAdded = true;
}

void CodeFlow::AddBlockJump(int32_t lineNr, int32_t statement, bool isContinue) {
    if (OpenBlock() == nullptr) return;
    CFNode* jump = NewNode(lineNr, isContinue ? CFNodeType::Statement : CFNodeType::Exit);
    Link(jump);
    for (CFNode* block = CurLevel; block != nullptr && block != StartNode;
         block = LevelsAt(block).PrevLevel) {
        if (static_cast<int32_t>(block->NodeType) == statement) {
            jump->NextNode = isContinue ? LevelsAt(block).EndLoop : LevelsAt(block).EndLevel;
            break;
        }
    }
    CurNode = Detached(lineNr);
    NodeAdded = true;
}

void CodeFlow::AddExit(int32_t lineNr, int32_t statement) {
    Plain = false;
    AddBlockJump(lineNr, statement, false);
}

void CodeFlow::AddContinue(int32_t lineNr, int32_t statement) {
    Plain = false;
    AddBlockJump(lineNr, statement, true);
}

void CodeFlow::AddExitSub(int32_t lineNr) {
    Plain = false;
    AddStatement(lineNr);
    StmtNode = CurNode;
    CurNode = Detached(lineNr);
}

void CodeFlow::EndProcedure(int32_t lineNr) {
    AddStatement(lineNr);
    CurNode->NodeType = CFNodeType::EndProcedure;
    CurNode->Visited = true;
    Ended = true;
}

// ---------------------------------------------------------------------------------------------
// Jumps and labels

void CodeFlow::AddGoto(int32_t lineNr, std::u16string_view target, bool isGoSub) {
    Plain = false;
    CFNode* jump = NewNode(lineNr, isGoSub ? CFNodeType::GoSub : CFNodeType::GoTo);
    jump->SetTarget(target);
    if (!target.empty()) HasTargets = true;
    if (isGoSub) HasGoSub = true;
    Link(jump);
    if (isGoSub) {
        CurNode = jump;
        jump->ElseNode = NewNode(lineNr, CFNodeType::Join);
        CurNode = jump->ElseNode;
    } else {
        CurNode = Detached(lineNr);
    }
    NodeAdded = true;
}

void CodeFlow::AddGotoUnknown(int32_t lineNr) {
    Plain = false;
    AddGoto(lineNr, {}, false);
}

void CodeFlow::AddOnGoto(int32_t lineNr, std::u16string_view targets, bool isGoSub) {
    Plain = false;
    bool any = false;
    while (true) {
        const size_t comma = targets.find(u',');
        const std::u16string_view part = TextView::Trim(targets.substr(0, comma));
        if (!part.empty()) {
            if (any)
                AddElseIf(lineNr, Variant());
            else
                AddIfThen(lineNr, Variant());
            AddGoto(lineNr, part, isGoSub);
            any = true;
        }
        if (comma == std::u16string_view::npos) break;
        targets = targets.substr(comma + 1);
    }
    if (any) AddEndIf(lineNr);
    NodeAdded = true;
}

void CodeFlow::AddReturn(int32_t lineNr) {
    Plain = false;
    Link(NewNode(lineNr, CFNodeType::Return));
    CurNode = Detached(lineNr);
    NodeAdded = true;
}

void CodeFlow::AddLineLabel(int32_t lineNr, std::u16string_view label) {
    Plain = false;
    CFNode* node = NewNode(lineNr, CFNodeType::LineLabel);
    Link(node);
    CurNode = node;
    if (!label.empty() && label.back() == u':') label = TextView::Trim(label.substr(0, label.size() - 1));
    node->SetLineLabel(label);
    if (!label.empty()) HasLabels = true;
}

void CodeFlow::AddOnError(int32_t lineNr, std::u16string_view target) {
    Plain = false;
    AddStatement(lineNr);
    CurNode->NodeType = CFNodeType::OnError;
    if (target != u"-1" && target != u"0") CurNode->SetTarget(target);
    if (!CurNode->Target().empty()) HasTargets = true;
}

// ---------------------------------------------------------------------------------------------
// Try blocks

void CodeFlow::AddTry(int32_t lineNr) {
    Plain = false;
    CFNode* tryNode = NewNode(lineNr, CFNodeType::Try);
    Link(tryNode);
    LevelsAt(tryNode).EndLevel = NewNode(0, CFNodeType::Join);
    CurNode = tryNode;
    PushLevel(tryNode);
    NodeAdded = true;
}

void CodeFlow::AppendCatch(CFNode* handler) {
    CFNode* node = OpenBlock();
    if (node == nullptr) return;
    while (node->CatchNode != nullptr) node = node->CatchNode;
    node->CatchNode = handler;
}

void CodeFlow::AddCatch(int32_t lineNr) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    Link(LevelsAt(block).EndLevel);
    CFNode* handler = NewNode(lineNr, CFNodeType::Statement);
    AppendCatch(handler);
    CurNode = handler;
    NodeAdded = true;
}

void CodeFlow::AddFinally(int32_t lineNr) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    CFNode* finallyNode = LevelsAt(block).EndLevel;
    Link(finallyNode);
    AppendCatch(finallyNode);
    finallyNode->NodeType = CFNodeType::Finally;
    finallyNode->LineNr = lineNr;
    CurNode = finallyNode;
    NodeAdded = true;
}

void CodeFlow::AddEndTry(int32_t lineNr) {
    Plain = false;
    CFNode* block = OpenBlock();
    if (block == nullptr) return;
    CFNode* node = nullptr;
    if (LevelsAt(block).EndLevel->NodeType == CFNodeType::Finally) {
        node = NewNode(lineNr, CFNodeType::Statement);
    } else {
        node = LevelsAt(block).EndLevel;
        node->NodeType = CFNodeType::Statement;
    }
    Link(node);
    CurNode = node;
    CurLevel = LevelsAt(block).PrevLevel;
    NodeAdded = true;
}

// A join node: the line is the statement's place, and it is no code of its own that could not
// be reached after a Return inside the block.
void CodeFlow::AddBlockEnd(int32_t lineNr) {
    CFNode* node = NewNode(lineNr, CFNodeType::Join);
    Link(node);
    CurNode = node;
    NodeAdded = true;
}

// ---------------------------------------------------------------------------------------------
// Queries and finishing

const std::vector<CFNode*>& CodeFlow::GetSort() {
    UnpackNodes();
    if (Sort.size() != Nodes.size()) {
        Sort = Nodes;
        std::sort(Sort.begin(), Sort.end(), [](const CFNode* a, const CFNode* b) {
            return a->LineNr != b->LineNr ? a->LineNr < b->LineNr : a->ID < b->ID;
        });
    }
    return Sort;
}

void CodeFlow::UnVisitAll() {
    UnpackNodes();
    for (const auto& node : Nodes) node->Visited = false;
}

void CodeFlow::Finish() {
    if (Finished || procNr_ <= 0) return;
    BindPool();
    UnpackNodes();
    ResolveTargets();
    LinkGosubReturns();
    Finished = true;
}

void CodeFlow::ResolveTargets() {
    if (!HasTargets || !HasLabels) return;
    const auto link = [](CFNode* node, CFNode* label) {
        if (node->NodeType == CFNodeType::GoTo || node->NodeType == CFNodeType::GoSub)
            node->NextNode = label;
        else if (node->NodeType == CFNodeType::OnError)
            node->CatchNode = label;
        label->LineLabelUsed = true;
    };
    // Most procedures have a label or two (an error handler): those are compared in place, the
    // first of a name winning, without a table.
    constexpr size_t kFewLabels = 8;
    CFNode* few[kFewLabels];
    size_t labelCount = 0;
    for (CFNode* node : Nodes) {
        if (node->LineLabel().empty()) continue;
        if (labelCount < kFewLabels) few[labelCount] = node;
        ++labelCount;
    }
    if (labelCount <= kFewLabels) {
        for (CFNode* node : Nodes) {
            const std::u16string_view target = node->Target();
            if (target.empty()) continue;
            for (size_t i = 0; i < labelCount; ++i)
                if (TextView::EqualsNoCase(few[i]->LineLabel(), target)) {
                    link(node, few[i]);
                    break;
                }
        }
        return;
    }
    // Else labels by lower-cased name, the first of a name winning: a procedure that numbers every
    // line has as many labels as lines, and often no jump to any of them.
    std::unordered_map<std::u16string, CFNode*> labels;
    std::u16string key;
    for (const auto& node : Nodes) {
        if (node->LineLabel().empty()) continue;
        TextView::LowerInto(node->LineLabel(), key);
        labels.emplace(key, node);
    }
    for (const auto& node : Nodes) {
        if (node->Target().empty()) continue;
        TextView::LowerInto(node->Target(), key);
        const auto found = labels.find(key);
        if (found == labels.end()) continue;
        link(node, found->second);
    }
}

void CodeFlow::LinkGosubReturns() {
    if (!HasGoSub) return;
    for (const auto& node : Nodes) {
        CFNode* gosub = node;
        if (gosub->NodeType != CFNodeType::GoSub || gosub->NextNode == nullptr) continue;
        UnVisitAll();
        const std::vector<CFNode*> returns = gosub->NextNode->FindForwardNodesOfType(CFNodeType::Return);
        for (CFNode* ret : returns) ret->AddReturnNode(gosub->ElseNode);
        if (!returns.empty()) gosub->ElseNode = nullptr;
    }
}

}  // namespace codrovan
