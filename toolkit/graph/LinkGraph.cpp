/*
 * Holds a graph of linked nodes, derives each node's column from its links, and turns keys, mouse
 * and resizing into selection and scrolling. Changes to nodes lead to RecomputeScrollRanges,
 * changes to columns to ForceXCheck, and both end in a repaint. Three flags hold work back: busy_
 * suspends repaint during an internal update, deferRanges_ skips range computations inside a
 * batch, and paintDisabled_ turns column and range requests into pending marks that EnablePaint
 * works off. Owner, host and surface are plain pointers that may be null, so they are tested
 * before use.
 */
#include "toolkit/graph/LinkGraph.h"

#include <algorithm>
#include <cmath>

#include "platform/VBError.h"
#include "vbruntime/Colors.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// Rounds halves to the even neighbour in the default rounding mode, as VB does: 2.5 gives 2 and
// 3.5 gives 4. The value must fit 32 bits, because the cast is undefined beyond them.
int32_t Nearest(double v) {
    return int32_t(std::nearbyint(v));
}

// A position as VB rounds it; a value no Long holds is out of range (0), not undefined.
int64_t Position(double v) {
    // A NaN fails both comparisons and so also becomes 0, which the collection's At answers with
    // error 9.
    const double r = std::nearbyint(v);
    return (r >= -2147483648.0 && r <= 2147483647.0) ? int64_t(r) : 0;
}

// Home and the four arrows are consecutive codes, which lets KeyDown pick them out with one range
// test.
constexpr int16_t kKeyShift = 16, kKeyHome = 36, kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40;

}  // namespace

// Sets Busy for an internal update and puts back what was there before, also when the update
// fails: a failure never leaves repaint suspended, and an update nested in another (a handler of
// EnterNode deleting a node) does not end the outer one's suspension.
class LinkGraph::BusyScope {
  public:
    explicit BusyScope(LinkGraph& graph) : graph_(graph), old_(graph.busy_) { graph.busy_ = true; }
    ~BusyScope() { graph_.busy_ = old_; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    LinkGraph& graph_;
    bool old_;
};

// All three fonts start as the ambient one. ambientFont_ stays as the default that properties are
// read and written against, font_ is the property itself, and drawingFont_ is what a surface
// receives.
LinkGraph::LinkGraph(PropertyFont ambientFont)
    : anchor_(std::make_shared<LinkGraphAnchor>(LinkGraphAnchor{this})),
      nodes_(kSource),
      ambientFont_(ambientFont),
      font_(ambientFont),
      drawingFont_(ambientFont) {}

LinkGraph::~LinkGraph() {
    // No event reaches an owner that may already be gone, nothing is drawn on a surface that may
    // be gone; Clear breaks the reference cycles, the anchor stops the host's nodes pointing here.
    owner_ = nullptr;
    host_ = nullptr;
    surface_ = nullptr;
    Clear();
    anchor_->graph = nullptr;
}

// A surface attached after the font was set still gets the current font at once; null only
// detaches.
void LinkGraph::SetSurface(LinkGraphSurface* surface) {
    surface_ = surface;
    if (surface_) surface_->SetDrawingFont(drawingFont_);
}

// ---- Node store --------------------------------------------------------------------------------

LinkGraphNodePtr LinkGraph::AddNode(std::u16string text, std::u16string key) {
    // The counter rises on each call, also when a key is given or Add fails, so generated keys do
    // not follow Count: at 4, the next call without a key makes "Node5".
    ++nodeCounter_;
    auto node = std::make_shared<LinkGraphNode>();
    node->SetText(std::move(text));
    node->SetBackColor(nodeBackColor_);
    if (key.empty()) {
        std::string n = std::to_string(nodeCounter_);
        key = u"Node" + std::u16string(n.begin(), n.end());
    }
    node->SetKey(key);
    node->SetParent(anchor_, key);
    // A duplicate key raises 457 here, before the centre node or the ranges are touched.
    nodes_.Add(key, node);
    {
        BusyScope busy(*this);
        // The first node of an empty graph becomes the centre. This holds again after the graph
        // has been emptied, but not when only the centre node was deleted and others remain.
        if (nodes_.Count() == 1) SetCenterNode(node);
    }
    RecomputeScrollRanges();
    return node;
}

// No value means that an argument was not a number; an empty list means that the columns hold no
// node. Both bounds are rounded and inclusive, so 0.5 to 1.5 covers columns 0 to 2. The result
// keeps insertion order, on which KeyDown relies for moving up and down.
std::optional<std::vector<LinkGraphNodePtr>> LinkGraph::Nodes(const GraphArg& x, const GraphArg& x2) const {
    if (x.kind != GraphArg::Kind::Number) return std::nullopt;
    if (x2.kind != GraphArg::Kind::Missing && x2.kind != GraphArg::Kind::Number) return std::nullopt;
    const double lo = std::nearbyint(x.number);
    const double hi = x2.kind == GraphArg::Kind::Number ? std::nearbyint(x2.number) : lo;
    std::vector<LinkGraphNodePtr> out;
    for (const auto& entry : nodes_)
        if (entry.item->x() >= lo && entry.item->x() <= hi) out.push_back(entry.item);
    return out;
}

// An absent key gives null, since Find is used, while a position out of range raises 9. Callers
// that need an error for an absent key go through HeldNode.
LinkGraphNodePtr LinkGraph::Node(const GraphArg& nodeRef) const {
    try {
        switch (nodeRef.kind) {
            case GraphArg::Kind::Text:
                return nodes_.Find(nodeRef.text);
            case GraphArg::Kind::Number:
                return nodes_.At(Position(nodeRef.number));
            default:
                // A node, none or another object is no key nor position.
                throw VBError(13, kSource, VBBuiltins::ErrorDescription(13));
        }
    } catch (const VBError& e) {
        throw VBError(e.Number(), kSource, VBBuiltins::ErrorDescription(e.Number()));
    }
}

// Turns an argument into a node this control holds, or raises. The pointer is compared as well as
// the key, so a node of another control is refused even when its key also exists here. Null comes
// back only for Nothing with allowNone set.
LinkGraphNodePtr LinkGraph::HeldNode(const GraphArg& node, bool allowNone) const {
    if (!node.IsObject()) {
        // Keys and positions as the collection answers them: 5 for an absent key, 9 for a bad
        // position.
        if (node.kind == GraphArg::Kind::Text) return nodes_.Get(node.text);
        if (node.kind == GraphArg::Kind::Number) return nodes_.At(Position(node.number));
        // Only an omitted argument gets this far.
        RaiseCollectionError(5, kSource);
    }
    if (node.kind == GraphArg::Kind::Nothing && allowNone) return nullptr;
    // A node of another control, a deleted node, none or another object is no node of this one.
    if (node.kind != GraphArg::Kind::Node || nodes_.Find(node.node->StoreKey()) != node.node)
        RaiseCollectionError(5, kSource);
    return node.node;
}

void LinkGraph::DeleteNode(const GraphArg& nodeArg) {
    LinkGraphNodePtr node = HeldNode(nodeArg, false);
    {
        BusyScope busy(*this);
        // Deselecting comes first, so the owner's ExitNode runs while the node is still in the
        // store with its links intact.
        if (selected_ && selected_->Key() == node->Key()) SelectNode(nullptr, false);
        // With the centre gone before the links are, range requests set off by DeleteLinks compute
        // nothing in that case.
        if (center_ && center_->Key() == node->Key()) center_.reset();
        nodes_.Remove(node->StoreKey());
        // The local pointer keeps the node alive after its removal from the store.
        node->DeleteLinks();
    }
    // Runs after the scope has ended, so this deletion no longer holds back the repaint inside.
    RecomputeScrollRanges();
}

// Direction 1 follows outgoing links and -1 incoming ones; with any other value there are no
// neighbours, and only the node itself can be deleted. For links A to B, A to C, B to C and C to
// A, starting at A with direction 1, the walk lists C, then B. A goes last, and only with
// deleteSelf.
void LinkGraph::DeleteBranch(const GraphArg& nodeArg, int32_t direction, bool deleteSelf) {
    LinkGraphNodePtr node = HeldNode(nodeArg, false);
    // The walk takes the links as the recursive deletion would (first link first, depth first,
    // each node after its own branch), but a node met before is skipped, so a branch over a
    // cycle ends. The deletions follow the walk; their ranges are computed once at the end.
    auto next = [direction](const LinkGraphNode& n) {
        // The neighbours are copied as owning pointers, so the walk does not depend on the link
        // collections afterwards.
        std::vector<LinkGraphNodePtr> out;
        const LinkCollection* links = direction == -1  ? n.GetComingLinks()
                                      : direction == 1 ? n.GetLinks()
                                                       : nullptr;
        if (links)
            for (const auto& entry : *links)
                if (LinkGraphNodePtr other = direction == -1 ? entry.item->FromNode() : entry.item->ToNode())
                    out.push_back(std::move(other));
        return out;
    };
    struct Frame {
        LinkGraphNodePtr node;
        std::vector<LinkGraphNodePtr> next;
        size_t at = 0;
    };
    // The start node counts as met from the outset, so a cycle leading back to it cannot put it on
    // the list.
    std::unordered_map<const LinkGraphNode*, bool> met{{node.get(), true}};
    std::vector<Frame> frames;
    frames.push_back(Frame{node, next(*node)});
    std::vector<LinkGraphNodePtr> doomed;
    while (!frames.empty()) {
        // Fetched anew in each round, because push_back may move the frames and leave an older
        // reference dangling.
        Frame& top = frames.back();
        if (top.at < top.next.size()) {
            LinkGraphNodePtr child = top.next[top.at++];
            if (met.emplace(child.get(), true).second) frames.push_back(Frame{child, next(*child)});
            continue;
        }
        // A node is listed once its neighbours are used up. The last remaining frame is the start
        // node, which deleteSelf decides on below.
        if (frames.size() > 1) doomed.push_back(std::move(top.node));
        frames.pop_back();
    }
    {
        // The old value is put back even when a deletion throws, and an outer batch stays
        // deferred.
        const bool old = deferRanges_;
        deferRanges_ = true;
        struct Restore {
            bool& flag;
            bool old;
            ~Restore() { flag = old; }
        } restore{deferRanges_, old};
        for (const LinkGraphNodePtr& n : doomed) DeleteNode(n);
    }
    // Either way the ranges are computed now that deferral is over: DeleteNode does it itself.
    if (deleteSelf)
        DeleteNode(node);
    else
        RecomputeScrollRanges();
}

void LinkGraph::Clear() {
    {
        BusyScope busy(*this);
        // Without a centre node the notifications of the deletions below compute no ranges, so
        // clearing stays linear; no event tells the centre node apart.
        center_.reset();
        // Items gives a copy, since Remove changes the collection during the loop.
        for (const LinkGraphNodePtr& node : nodes_.Items()) {
            node->SetDeleting(true);
            node->DeleteLinks();
            nodes_.Remove(node->StoreKey());
        }
        // Here ExitNode reaches the owner when the store is already empty; selected_ has kept the
        // node alive, so its key can still be reported.
        SelectNode(nullptr, false);
    }
    RecomputeScrollRanges();
    // Wipes the surface to the background colour at once, unless an outer update or disabled
    // painting forbids drawing.
    if (surface_ && !busy_ && !paintDisabled_) {
        surface_->BeginPaint();
        surface_->Clear(Colors::SysColorToRGB(backColor_));
        surface_->EndPaint();
    }
}

// ---- Properties --------------------------------------------------------------------------------

void LinkGraph::SetBackColor(int32_t color) {
    backColor_ = color;
    Changed(u"BackColor");
    Repaint();
}

void LinkGraph::SetForeColor(int32_t color) {
    foreColor_ = color;
    Changed(u"ForeColor");
    Repaint();
}

void LinkGraph::SetFont(const PropertyFont& font) {
    font_ = font;
    CopyFontToDrawingFont(font_);
    Changed(u"Font");
    Repaint();
}

// The name of the changed attribute is ignored, and the whole font is copied again.
void LinkGraph::UserFont_FontChanged(std::u16string_view) {
    CopyFontToDrawingFont(font_);
    Changed(u"Font");
    Repaint();
}

void LinkGraph::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Changed(u"Enabled");
}

// Nothing deselects, and so does a key that names no node. A bad position raises 9, an object that
// is not a node raises 13.
void LinkGraph::SetSelectedNode(const GraphArg& node) {
    if (node.kind == GraphArg::Kind::Node || node.kind == GraphArg::Kind::Nothing)
        SelectNode(node.node, true);
    else
        SelectNode(Node(node), true);
}

void LinkGraph::SetCenterNode(LinkGraphNodePtr node) {
    center_ = std::move(node);
    if (center_) {
        // Holds back the repaint inside the range computation, so that the one below serves both.
        // A null centre leaves the ranges as they are.
        BusyScope busy(*this);
        RecomputeScrollRanges();
    }
    Repaint();
    Changed(u"CenterNode");
}

void LinkGraph::SetSelectedForeColor(int32_t color) {
    selectedForeColor_ = color;
    Repaint();
    Changed(u"SelectedForeColor");
}

void LinkGraph::SetSelectedBackColor(int32_t color) {
    selectedBackColor_ = color;
    Repaint();
    Changed(u"SelectedBackColor");
}

void LinkGraph::SetNodeBackColor(int32_t color) {
    nodeBackColor_ = color;
    Changed(u"NodeBackColor");
    Repaint();
}

void LinkGraph::SetLinkStyle(int32_t style) {
    // Refused before anything is stored, so a failed call leaves the old style in force.
    if (style < 0 || style > 2) RaiseControlError(380);
    linkStyle_ = style;
    Repaint();
    Changed(u"LinkStyle");
}

void LinkGraph::SetNodeHeight(int32_t mode) {
    if (mode != 1 && mode != 2) RaiseControlError(380);
    nodeHeight_ = mode;
    Changed(u"NodeHeight");
    Refresh();
}

void LinkGraph::RaiseControlError(int number) const {
    throw VBError(number, kSource, VBBuiltins::ErrorDescription(number));
}

void LinkGraph::InitProperties() {
    SetFont(ambientFont_);
    // Only the name changes; size and style stay ambient. The field is written directly, so the
    // call below is needed to carry the name to the drawing font.
    font_.name = u"Arial";
    UserFont_FontChanged(u"Name");
}

// Everything goes through the setters, so their range checks apply to stored values too: a stored
// LinkStyle of 3 raises an error. The defaults must agree with those in WriteProperties, or a
// value saved as the default would come back as another.
void LinkGraph::ReadProperties(const PropertyBag& bag) {
    SetBackColor(bag.Read<int32_t>(u"BackColor", kDefaultBackColor));
    SetNodeBackColor(bag.Read<int32_t>(u"NodeBackColor", kDefaultNodeBackColor));
    SetForeColor(bag.Read<int32_t>(u"ForeColor", kDefaultForeColor));
    SetFont(bag.Read<PropertyFont>(u"Font", ambientFont_));
    SetEnabled(bag.Read<bool>(u"Enabled", true));
    // The selection is kept by key; a key that names no node selects none.
    const std::u16string selected = bag.Read<std::u16string>(u"SelectedNode", u"");
    if (!selected.empty()) SetSelectedNode(GraphArg(selected));
    SetSelectedForeColor(bag.Read<int32_t>(u"SelectedForeColor", kDefaultSelectedForeColor));
    SetSelectedBackColor(bag.Read<int32_t>(u"SelectedBackColor", kDefaultSelectedBackColor));
    SetLinkStyle(bag.Read<int32_t>(u"LinkStyle", 1));
    SetNodeHeight(bag.Read<int32_t>(u"NodeHeight", 2));
}

void LinkGraph::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(u"BackColor", backColor_, kDefaultBackColor);
    bag.WriteProperty(u"NodeBackColor", nodeBackColor_, kDefaultNodeBackColor);
    bag.WriteProperty(u"ForeColor", foreColor_, kDefaultForeColor);
    bag.WriteProperty(u"Font", font_, ambientFont_);
    bag.WriteProperty(u"Enabled", enabled_, true);
    bag.WriteProperty(u"SelectedNode", selected_ ? selected_->Key() : std::u16string(), std::u16string());
    bag.WriteProperty(u"SelectedForeColor", selectedForeColor_, kDefaultSelectedForeColor);
    bag.WriteProperty(u"SelectedBackColor", selectedBackColor_, kDefaultSelectedBackColor);
    bag.WriteProperty(u"LinkStyle", linkStyle_, int32_t(1));
    bag.WriteProperty(u"NodeHeight", nodeHeight_, int32_t(2));
}

// ---- Columns, scroll ranges, paint switch ------------------------------------------------------

LinkGraph::Bounds LinkGraph::XBounds() const {
    Bounds b;
    bool first = true;
    for (const auto& entry : nodes_) {
        const int32_t x = entry.item->x();
        // The first node sets both bounds, so nodes in columns 3 to 5 give 3 and 5 rather than a
        // range stretched to 0.
        if (first) {
            b.minX = b.maxX = x;
            first = false;
        } else {
            b.minX = std::min(b.minX, x);
            b.maxX = std::max(b.maxX, x);
        }
    }
    return b;
}

// The index is x minus minX: bounds of -2 and 1 give four columns, and a node at x 0 lands in
// index 2. The bounds must cover all nodes, or the index leaves the vector. Columns without nodes
// stay as empty lists.
std::vector<std::vector<LinkGraphNode*>> LinkGraph::Columns(const Bounds& bounds) const {
    std::vector<std::vector<LinkGraphNode*>> columns(size_t(int64_t(bounds.maxX) - bounds.minX + 1));
    for (const auto& entry : nodes_)
        columns[size_t(entry.item->x() - bounds.minX)].push_back(entry.item.get());
    return columns;
}

void LinkGraph::ForceXCheck(LinkGraphNodePtr startNode) {
    if (!startNode) startNode = center_;
    {
        // Each SetX notifies; the ranges are computed once below, so that a range shrinking on
        // the way never moves a scroll value the finished columns would keep.
        const bool old = deferRanges_;
        deferRanges_ = true;
        struct Restore {
            bool& flag;
            bool old;
            ~Restore() { flag = old; }
        } restore{deferRanges_, old};
        // Walks a copy, because SetX notifies the owner, whose handler may change the collection.
        for (const auto& entry : nodes_.Items()) {
            entry->SetXVisited(false);
            entry->SetX(0);
        }
        int32_t s = 0;
        if (startNode) {
            // The reset above has put a start node of this graph at 0, so its connected nodes are
            // numbered around 0. Nodes it does not reach start their own numbering at the same
            // column s.
            AssignX(*startNode, startNode->x());
            s = startNode->x();
        }
        for (const auto& entry : nodes_.Items()) AssignX(*entry, s);
    }
    RecomputeScrollRanges();
    xCheckPending_ = false;
}

// Outgoing neighbours get the next column and incoming ones the previous. Because the walk goes
// deep first, a longer path can win: with links A to B, A to C and B to C from A at 0, B gets 1
// and C gets 2, not 1.
void LinkGraph::AssignX(LinkGraphNode& start, int32_t column) {
    // Depth first, first visit wins, outgoing links before incoming ones; an explicit stack, so
    // that a long chain does not exhaust the call stack.
    struct Frame {
        LinkGraphNode* node;
        int32_t column;
        std::vector<std::pair<LinkGraphNodePtr, int32_t>> next;
        size_t at = 0;
    };
    auto enter = [](LinkGraphNode& node, int32_t col) {
        // Marked before its neighbours are listed, so a cycle or a link to itself ends here.
        node.SetXVisited(true);
        node.SetX(col);
        Frame f{&node, col, {}};
        if (const LinkCollection* links = node.GetLinks())
            for (const auto& e : *links)
                if (e.item->ToNode()) f.next.emplace_back(e.item->ToNode(), col + 1);
        if (const LinkCollection* coming = node.GetComingLinks())
            for (const auto& e : *coming)
                if (e.item->FromNode()) f.next.emplace_back(e.item->FromNode(), col - 1);
        return f;
    };
    if (start.XVisited()) return;
    std::vector<Frame> frames;
    frames.push_back(enter(start, column));
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.at == top.next.size()) {
            frames.pop_back();
            continue;
        }
        auto [node, col] = top.next[top.at++];
        if (!node->XVisited()) frames.push_back(enter(*node, col));
    }
}

// While painting is disabled only the wish is kept, not the start node; EnablePaint later starts
// from the centre node.
void LinkGraph::RequestXCheck(const LinkGraphNodePtr& startNode) {
    if (paintDisabled_)
        xCheckPending_ = true;
    else
        ForceXCheck(startNode);
}

void LinkGraph::SetScrollRange(GraphScrollBar& bar, int32_t min, int32_t max) {
    const int32_t oldValue = bar.Value;
    bar.Min = min;
    bar.Max = max;
    // A bar keeps its value inside its range, as the system's bars do.
    bar.Value = std::clamp(bar.Value, std::min(min, max), std::max(min, max));
    if (bar.Value != oldValue) ScrollChanged();
}

void LinkGraph::RecomputeScrollRanges() {
    // Tested before deferRanges_, so that a request made inside a batch with painting disabled is
    // still remembered.
    if (paintDisabled_) {
        scrollRangesPending_ = true;
        return;
    }
    // Nothing is marked as pending here: whoever sets deferRanges_ must call this method after
    // resetting it.
    if (deferRanges_) return;
    if (center_) {
        const Bounds b = XBounds();
        size_t maxCount = 0;
        for (const auto& column : Columns(b)) maxCount = std::max(maxCount, column.size());
        // One column or row is four scroll units. Columns -2 to 3 give a horizontal range of -8 to
        // 12, and a tallest column of three nodes gives a vertical range of -6 to 6.
        SetScrollRange(hScroll_, 4 * b.minX, 4 * b.maxX);
        SetScrollRange(vScroll_, -2 * int32_t(maxCount), 2 * int32_t(maxCount));
        if (host_) host_->ScrollBarsChanged();
    }
    Repaint();
    scrollRangesPending_ = false;
}

// The owner hears of each change even during a batch; only the range computation is skipped then.
void LinkGraph::NotifyNodeChanged(LinkGraphNode& node) {
    if (owner_) owner_->NodeChanged(node.Key());
    RecomputeScrollRanges();
}

void LinkGraph::EnablePaint() {
    if (!paintDisabled_) return;
    // Must come first, or the two calls below would merely mark themselves as pending again.
    paintDisabled_ = false;
    {
        BusyScope busy(*this);
        // Columns come before ranges, which are derived from them. ForceXCheck normally computes
        // the ranges too and clears their mark, so the next line does not repeat the work.
        if (xCheckPending_) ForceXCheck(center_);
        if (scrollRangesPending_) RecomputeScrollRanges();
    }
    Repaint();
}

void LinkGraph::ScrollChanged() {
    if (host_) host_->ScrollBarsChanged();
    Repaint();
}

void LinkGraph::SetHScrollValue(int32_t value) {
    // A value outside the range is ignored, not clamped, and an unchanged one causes no repaint.
    if (value < hScroll_.Min || value > hScroll_.Max || value == hScroll_.Value) return;
    hScroll_.Value = value;
    ScrollChanged();
}

void LinkGraph::SetVScrollValue(int32_t value) {
    if (value < vScroll_.Min || value > vScroll_.Max || value == vScroll_.Value) return;
    vScroll_.Value = value;
    ScrollChanged();
}

// Takes a value reported for a bar without testing its range and, unlike the setters, does not
// call the host back.
void LinkGraph::ScrollBarMoved(bool horizontal, int32_t value) {
    GraphScrollBar& bar = horizontal ? hScroll_ : vScroll_;
    if (bar.Value == value) return;
    bar.Value = value;
    Repaint();
}

// ---- Showing and selecting ---------------------------------------------------------------------

void LinkGraph::ShowNode(const LinkGraphNodePtr& node) {
    if (!node || !surface_) return;
    const int32_t W = ComputeNodeWidth();
    const int32_t G = ComputeColumnGap();
    const int32_t H = ComputeNodeBoxHeight();
    const int32_t R = ComputeRowGap(H);
    const int32_t columnPitch = W + G, rowPitch = H + R;
    // Both pitches are divisors below.
    if (columnPitch <= 0 || rowPitch <= 0) return;
    const double SW = surface_->ScaleWidth(), SH = surface_->ScaleHeight();

    const int32_t a = Nearest(SW / 2);
    const int32_t d = Nearest(a - W / 2.0);
    const int32_t h = hScroll_.Value;
    // d is the left edge of a centred box, and the pitch divisions drop fractions. With SW 500, W
    // 100, G 50 and h 0, d is 200 and columns -1 to 1 are in view. A node in column 3 then moves h
    // to 8, which shows columns 1 to 3.
    const int32_t first = Nearest(h / 4.0 - d / columnPitch);
    const int32_t last = Nearest(h / 4.0 + (W + d) / columnPitch - 1);
    if (first < last) {
        if (node->x() > last)
            SetHScrollValue(h + (node->x() - last) * 4);
        else if (node->x() < first)
            SetHScrollValue(h + (node->x() - first) * 4);
    } else {
        // Fewer than two columns fit, so the node's own column is centred.
        SetHScrollValue(4 * node->x());
    }

    // n counts the nodes in this column, and k becomes the node's 1-based place among them.
    int32_t k = 0, n = 0;
    for (const auto& entry : nodes_) {
        if (entry.item->x() != node->x()) continue;
        ++n;
        if (k == 0 && entry.item->StoreKey() == node->StoreKey()) k = n;
    }
    const int32_t r = Nearest(SH / 2);
    const int32_t u = Nearest(r - H / 2.0);
    const int32_t v = vScroll_.Value;
    const int32_t above = u / rowPitch;
    const int32_t lo = v - 4 * above;
    const int32_t hi = v + 4 * ((H + u) / rowPitch) - 4;
    // A column is centred around 0: the third of three nodes gives 4, the second of four gives -2.
    const int32_t target = Nearest(4 * (k - (n + 1) / 2.0));
    if (hi < lo || target > hi || target < lo) SetVScrollValue(target);
}

void LinkGraph::SelectNode(const LinkGraphNodePtr& node, bool scroll) {
    if (!node && !selected_) return;
    // Selecting the selected node again raises no events and does not scroll either.
    if (node && selected_ && node->Key() == selected_->Key()) return;
    // Only a node this control holds can be selected; checked before anything is raised.
    LinkGraphNodePtr held;
    if (node) held = HeldNode(node, false);
    // Sent while selected_ still holds the old node. EnterNode follows only after the new
    // selection is set and scrolled to.
    if (selected_ && owner_) owner_->ExitNode(selected_->Key());
    if (!held) {
        selected_.reset();
    } else {
        BusyScope busy(*this);
        selected_ = held;
        if (scroll) ShowNode(held);
        if (owner_) owner_->EnterNode(held->Key());
    }
    Repaint();
    Changed(u"SelectedNode");
}

// Where boxes overlap, the node added first wins.
LinkGraphNodePtr LinkGraph::GetNodeUnderCoordinates(float x, float y) const {
    const int32_t ix = Nearest(x), iy = Nearest(y);
    for (const auto& entry : nodes_)
        if (entry.item->HitTest(ix, iy)) return entry.item;
    return nullptr;
}

// ---- Keys and mouse ----------------------------------------------------------------------------

void LinkGraph::KeyDown(int16_t& keyCode, int16_t& shift) {
    if (owner_) owner_->KeyDown(keyCode, shift);
    // Read after the owner's handler, which may have changed the code or set it to 0 to keep the
    // control from acting.
    const int16_t key = keyCode;
    if (key < kKeyHome || key > kKeyDown) return;
    // Marks the key as used, even if no node is found to move to.
    keyCode = 0;
    const LinkGraphNodePtr current = selected_;
    LinkGraphNodePtr next;
    // With nothing selected, each of the arrows leads to the centre node, as Home does.
    if (!current || key == kKeyHome) {
        next = center_;
    } else if (key == kKeyLeft || key == kKeyRight) {
        const LinkCollection* links = key == kKeyLeft ? current->GetComingLinks() : current->GetLinks();
        if (links && !links->Empty()) {
            // Any modifier picks the last link instead of the first.
            const LinkGraphLinkPtr& link = shift != 0 ? links->Last() : links->First();
            next = key == kKeyLeft ? link->FromNode() : link->ToNode();
        }
    } else {
        // Nodes always returns a value for a numeric argument, so the result can be dereferenced
        // directly.
        std::vector<LinkGraphNodePtr> column = *Nodes(GraphArg(current->x()));
        for (size_t i = 0; i < column.size(); ++i) {
            if (column[i]->Key() != current->Key()) continue;
            const size_t n = column.size();
            // Wraps around at both ends: with three nodes, up from index 0 gives (0 + 3 - 1) % 3 =
            // 2. Adding n first keeps the unsigned index from going below zero.
            next = key == kKeyUp ? column[(i + n - 1) % n] : column[(i + 1) % n];
            break;
        }
    }
    if (next) SelectNode(next, true);
}

void LinkGraph::KeyPress(int16_t& keyAscii) {
    if (owner_) owner_->KeyPress(keyAscii);
}

void LinkGraph::KeyUp(int16_t& keyCode, int16_t& shift) {
    if (owner_) owner_->KeyUp(keyCode, shift);
}

// Lets the pointer change when Shift is pressed without the mouse moving.
void LinkGraph::KeyDownNotify(int16_t& keyCode, int16_t& shift) {
    if (keyCode == kKeyShift) UpdatePointerFromCursor(shift);
}

void LinkGraph::KeyUpNotify(int16_t& keyCode, int16_t& shift) {
    if (keyCode == kKeyShift) UpdatePointerFromCursor(shift);
}

void LinkGraph::MouseDown(int16_t button, int16_t shift, float x, float y) {
    // Any button selects, but only button 1 scrolls the node into view. This precedes the owner's
    // event, whose handler therefore sees the new selection.
    if (LinkGraphNodePtr node = GetNodeUnderCoordinates(x, y)) SelectNode(node, button == 1);
    if (owner_) owner_->MouseDown(button, shift, x, y);
}

void LinkGraph::MouseMove(int16_t button, int16_t shift, float x, float y) {
    if (owner_) owner_->MouseMove(button, shift, x, y);
    UpdatePointer(button, shift, x, y);
}

void LinkGraph::MouseUp(int16_t button, int16_t shift, float x, float y) {
    if (owner_) owner_->MouseUp(button, shift, x, y);
}

void LinkGraph::Click() {
    if (owner_) owner_->Click();
}

void LinkGraph::DblClick() {
    if (owner_) owner_->DblClick();
}

void LinkGraph::UpdatePointer(int16_t, int16_t shift, float x, float y) {
    if (!host_) return;
    // Tests just the Shift bit, so other modifiers held with it do not matter.
    if ((shift & 1) && GetNodeUnderCoordinates(x, y))
        host_->SetHandCursor();
    else
        host_->SetDefaultCursor();
}

// Key events carry no mouse position, so the host is asked for it.
void LinkGraph::UpdatePointerFromCursor(int16_t shift) {
    if (!host_) return;
    float x = 0, y = 0;
    host_->GetCursorPosInWindow(x, y);
    UpdatePointer(0, shift, x, y);
}

void LinkGraph::PopupMenu(const std::any& menu, std::optional<int32_t> flags, std::optional<float> x,
                          std::optional<float> y, const std::any& defaultMenu) {
    if (host_) host_->PopupMenu(menu, flags.value_or(0), x, y, defaultMenu);
}

void LinkGraph::Resize() {
    if (!surface_) return;
    const double SW = surface_->ScaleWidth(), SH = surface_->ScaleHeight();
    // At 100 units or less either way, bars and scroll values stay as they are.
    if (SW <= 100 || SH <= 100) return;
    {
        BusyScope busy(*this);
        if (host_) {
            const double vw = host_->VScrollWidth(), hh = host_->HScrollHeight();
            // With a surface of 400 by 300 and bars 16 thick, the horizontal bar is 384 wide, the
            // vertical one 284 high, and the corner square starts at 384, 284.
            const GraphRect h{0, SH - hh, std::max(0.0, SW - vw), hh};
            // A height that would not be positive is not given: the bar keeps its own (-1).
            const GraphRect v{SW - vw, 0, vw, SH - hh > 0 ? SH - hh : -1};
            const GraphRect corner{SW - vw, SH - hh, vw, hh};
            host_->PlaceScrollBars(h, v, corner);
        }
        // Keeps the selected node in view after the size has changed.
        if (selected_) ShowNode(selected_);
    }
    Repaint();
}

}  // namespace codrovan
