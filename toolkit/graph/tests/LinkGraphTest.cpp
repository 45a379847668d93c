// The graph control's model through its own operations: keys, links, columns, events, keys and
// mouse, deletion over cycles, lifetimes and the persisted properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "platform/VBError.h"
#include "toolkit/graph/LinkGraph.h"
#include "toolkit/graph/tests/GraphDoubles.h"

namespace codrovan {
namespace {

using testing_graph::Narrow;
using testing_graph::RecordingHost;
using testing_graph::RecordingOwner;
using testing_graph::RecordingSurface;

// Drives a LinkGraph without a window and compares what comes out: return values, raised errors,
// column numbers and the calls that the recording doubles log. The fixture wires owner, host and
// surface into the graph; they are declared before it, so they are destroyed after it and the
// pointers it holds stay valid through its destructor. Helpers turn errors, nodes and columns into
// plain values that one expectation can compare. The event log also holds what the setup raised,
// so tests clear it before the step they count. Whether links are added with painting on or
// suspended changes the resulting columns, so the order of those calls matters.
struct Fixture {
    RecordingOwner owner;
    RecordingHost host;
    RecordingSurface surface;
    LinkGraph graph;
    Fixture() {
        graph.SetOwner(&owner);
        graph.SetHost(&host);
        graph.SetSurface(&surface);
    }
};

// Runs f and returns the error it raised as "number|source|description".
template <class F>
std::string ErrorOf(F f) {
    // Only VBError is turned into text. Another exception type passes through and fails the test
    // by itself.
    try {
        f();
    } catch (const VBError& e) {
        return std::to_string(e.Number()) + "|" + e.Source() + "|" + e.Description();
    }
    // Reached when f returns normally, so a case that wrongly succeeds shows this text beside the
    // expected error.
    return "no error";
}

// Keeps the order of the list, which lets callers check the order of a query's result too. Each
// pointer is dereferenced, so the list must hold no nullptr.
std::vector<std::string> Keys(const std::vector<LinkGraphNodePtr>& nodes) {
    std::vector<std::string> out;
    for (const auto& n : nodes) out.push_back(Narrow(n->Key()));
    return out;
}

// Gives the column numbers in the order the nodes are passed, not sorted, so an expected list
// reads position by position against the call.
std::vector<int32_t> Columns(const std::vector<LinkGraphNodePtr>& nodes) {
    std::vector<int32_t> out;
    for (const auto& n : nodes) out.push_back(n->x());
    return out;
}

TEST(LinkGraph, NodeAndLinkKeys) {
    Fixture f;
    auto n1 = f.graph.AddNode(u"one");
    auto n2 = f.graph.AddNode(u"two");
    auto n3 = f.graph.AddNode(u"three");
    EXPECT_EQ(Keys({n1, n2, n3}), (std::vector<std::string>{"Node1", "Node2", "Node3"}));
    // Clear removes the nodes but does not restart the key counter: after Node1 to Node3 the next
    // node is Node4, so a generated key is not reused.
    f.graph.Clear();
    EXPECT_EQ(Narrow(f.graph.AddNode(u"four")->Key()), "Node4");

    Fixture g;
    auto a = g.graph.AddNode(u"A");
    auto b = g.graph.AddNode(u"B");
    // Makes Node3 to Node5, so that the later link to "Node5" has a target.
    for (int i = 0; i < 3; ++i) g.graph.AddNode(u"x");
    auto link = a->AddLink(b);
    EXPECT_EQ(Narrow(link->Key()), "Node1Link1ToNode2");
    EXPECT_EQ(link->FromNode(), a);
    EXPECT_EQ(link->ToNode(), b);
    EXPECT_EQ(a->AddLink(GraphArg(u"node2")), link);  // by key, any letter case
    // Asking for an existing link returned it without using up a number, which is why the link to
    // Node5 below is Link2 and not Link3.
    EXPECT_EQ(a->LinkCounter(), 1);
    EXPECT_EQ(Narrow(a->AddLink(u"Node5")->Key()), "Node1Link2ToNode5");
    EXPECT_EQ(a->GetLinks()->Count(), 2u);
    // One link object sits in two collections under the same key: the outgoing links of its
    // from-node and the coming links of its target.
    EXPECT_EQ(b->GetComingLinks()->Get(u"Node1Link1ToNode2"), link);
    // A key that names no node has no target: nothing is made.
    EXPECT_EQ(a->AddLink(u"nowhere"), nullptr);
    EXPECT_EQ(a->FindLink(u"nowhere"), nullptr);
    EXPECT_FALSE(a->DeleteLink(u"nowhere"));
    EXPECT_EQ(a->GetLinks()->Count(), 2u);
}

// The error cases run one after another on the same two-node graph, and the checks after the loop
// show that no failed call left a trace. A new case must therefore leave the graph as it found it.
TEST(LinkGraph, BadInput) {
    Fixture f;
    auto a = f.graph.AddNode(u"Alpha", u"a");
    f.graph.AddNode(u"Beta", u"b");
    struct Case {
        const char* what;
        std::function<void()> call;
        std::string error;
    };
    // The lambdas capture the fixture and node a by reference and run later in the loop, so both
    // must outlive this list. With two nodes, positions 0 and 3 lie just outside the accepted
    // ends. The duplicate key "B" collides with "b" because keys ignore letter case.
    const std::vector<Case> cases = {
        {"self link", [&] { a->AddLink(a); },
         "10000|Nodeweave.LinkGraphNode|LinkGraphNode \"Alpha\" cannot create a link to itself"},
        {"self link by key", [&] { a->AddLink(u"A"); },
         "10000|Nodeweave.LinkGraphNode|LinkGraphNode \"Alpha\" cannot create a link to itself"},
        {"collection", [&] { a->AddLink(GraphArg::Object("Collection")); },
         "13|Nodeweave.LinkGraphNode|Cannot convert type Collection to LinkGraphNode"},
        {"link", [&] { a->FindLink(LinkGraphLinkPtr(std::make_shared<LinkGraphLink>())); },
         "13|Nodeweave.LinkGraphNode|Cannot convert type LinkGraphLink to LinkGraphNode"},
        {"duplicate key", [&] { f.graph.AddNode(u"x", u"B"); },
         "457|Nodeweave.LinkGraph|This key is already associated with an element of this collection"},
        {"position 0", [&] { f.graph.Node(0); }, "9|Nodeweave.LinkGraph|Subscript out of range"},
        {"position 3", [&] { f.graph.Node(3); }, "9|Nodeweave.LinkGraph|Subscript out of range"},
        {"position 1e300", [&] { f.graph.Node(1e300); }, "9|Nodeweave.LinkGraph|Subscript out of range"},
        {"delete absent key", [&] { f.graph.DeleteNode(u"zz"); },
         "5|Nodeweave.LinkGraph|Invalid procedure call or argument"},
        {"delete bad position", [&] { f.graph.DeleteNode(7); },
         "9|Nodeweave.LinkGraph|Subscript out of range"},
        {"delete none", [&] { f.graph.DeleteNode(nullptr); },
         "5|Nodeweave.LinkGraph|Invalid procedure call or argument"},
        {"absent coming link", [&] { a->DeleteComingLink(u"x"); },
         "5|Nodeweave.LinkGraphNode|Invalid procedure call or argument"},
        {"link style 3", [&] { f.graph.SetLinkStyle(3); }, "380|Nodeweave.LinkGraph|Invalid property value"},
        {"link style -1", [&] { f.graph.SetLinkStyle(-1); },
         "380|Nodeweave.LinkGraph|Invalid property value"},
        {"node height 0", [&] { f.graph.SetNodeHeight(0); },
         "380|Nodeweave.LinkGraph|Invalid property value"},
        {"node height 3", [&] { f.graph.SetNodeHeight(3); },
         "380|Nodeweave.LinkGraph|Invalid property value"},
    };
    // The label is printed on failure; without it the failing entry of the table could not be told
    // from the others.
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
    EXPECT_EQ(a->GetLinks()->Count(), 0u);
    // A refused link uses no number, so the first link that succeeds would still be Link1.
    EXPECT_EQ(a->LinkCounter(), 0);
    EXPECT_EQ(f.graph.Nodes().Count(), 2u);
    // Neither property was set successfully here, so these are the starting values: a rejected
    // value must not replace them.
    EXPECT_EQ(f.graph.LinkStyle(), 1);
    EXPECT_EQ(f.graph.NodeHeight(), 2);
    EXPECT_FALSE(f.graph.Busy());
}

TEST(LinkGraph, LookupsAndColumnQueries) {
    Fixture f;
    auto a = f.graph.AddNode(u"A", u"a");
    auto b = f.graph.AddNode(u"B", u"b");
    auto c = f.graph.AddNode(u"C", u"c");
    auto d = f.graph.AddNode(u"D", u"d");
    a->AddLink(b);  // a 0, b 1
    c->AddLink(a);  // c 0, a 1, b 2
    d->AddLink(c);  // d 0, c 1, a 2, b 3
    EXPECT_EQ(f.graph.Node(u"A"), a);
    EXPECT_EQ(f.graph.Node(2), b);
    // An absent key gives nullptr, unlike a position out of range, which raises error 9.
    EXPECT_EQ(f.graph.Node(u"absent"), nullptr);
    // Column numbers are expected here. A string in either place gives an empty optional, even
    // though "a" is the key of a node.
    EXPECT_FALSE(f.graph.Nodes(GraphArg(u"a")).has_value());
    EXPECT_FALSE(f.graph.Nodes(1, GraphArg(u"x")).has_value());
    // Both ends of the range are included. The result does not follow column order: c is in column
    // 1 and a in column 2, yet a comes first.
    EXPECT_EQ(Keys(*f.graph.Nodes(1, 2)), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Keys(*f.graph.Nodes(3)), (std::vector<std::string>{"b"}));
    // Renumbers with a at 0. Before this a was in column 2, so the whole chain shifts by -2: d 0
    // to -2, c 1 to -1, a 2 to 0 and b 3 to 1.
    f.graph.ForceXCheck();  // from the centre node a
    EXPECT_EQ(Columns({a, b, c, d}), (std::vector<int32_t>{0, 1, -1, -2}));
    EXPECT_EQ(Keys(*f.graph.Nodes(-1, 1)), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Keys(*f.graph.Nodes(-2)), (std::vector<std::string>{"d"}));
}

TEST(LinkGraph, Columns) {
    {  // Built with painting on: each link's from-node goes to column 0.
        Fixture f;
        auto a = f.graph.AddNode(u"A"), b = f.graph.AddNode(u"B"), c = f.graph.AddNode(u"C");
        a->AddLink(b);
        // The first link gave a 0 and b 1. This one moves b to 0, so c becomes 1 and a, already
        // linked to b, is pushed to -1.
        b->AddLink(c);
        EXPECT_EQ(Columns({a, b, c}), (std::vector<int32_t>{-1, 0, 1}));
    }
    {  // Between DisablePaint and EnablePaint, A first: from the centre node.
        Fixture f;
        f.graph.DisablePaint();
        auto a = f.graph.AddNode(u"A"), b = f.graph.AddNode(u"B"), c = f.graph.AddNode(u"C");
        a->AddLink(b);
        b->AddLink(c);
        auto lone1 = f.graph.AddNode(u"L1"), lone2 = f.graph.AddNode(u"L2");
        EXPECT_EQ(f.owner.Count("BeforePaint"), 0);
        // The columns are worked out from the centre node a, with unlinked nodes in column 0, and
        // the single BeforePaint shows that the suspended changes share one repaint.
        f.graph.EnablePaint();
        EXPECT_EQ(Columns({a, b, c, lone1, lone2}), (std::vector<int32_t>{0, 1, 2, 0, 0}));
        EXPECT_EQ(f.owner.Count("BeforePaint"), 1);
        EXPECT_EQ(f.graph.HScroll().Min, 0);
        // Four scroll units make one column, so the last column, 2, gives 2 x 4 = 8.
        EXPECT_EQ(f.graph.HScroll().Max, 8);
        // The range grows by 2 units per node of the fullest column. Column 0 holds A, L1 and L2,
        // so it is -6 to 6; the single node below gives -2 to 2.
        EXPECT_EQ(f.graph.VScroll().Max, 6);
        EXPECT_EQ(f.graph.VScroll().Min, -6);
    }
    {  // One node: column 0, ranges 0..0 and -2..2; EnablePaint without DisablePaint does nothing.
        Fixture f;
        auto a = f.graph.AddNode(u"A");
        f.graph.ForceXCheck();
        EXPECT_EQ(a->x(), 0);
        EXPECT_EQ(f.graph.HScroll().Min, 0);
        EXPECT_EQ(f.graph.HScroll().Max, 0);
        EXPECT_EQ(f.graph.VScroll().Min, -2);
        EXPECT_EQ(f.graph.VScroll().Max, 2);
        f.owner.events.clear();
        f.graph.EnablePaint();
        EXPECT_TRUE(f.owner.events.empty());
    }
}

TEST(LinkGraph, SelectionEvents) {
    Fixture f;
    auto a = f.graph.AddNode(u"A", u"a");
    auto b = f.graph.AddNode(u"B", u"b");
    a->AddLink(b);
    f.owner.events.clear();
    f.graph.SetSelectedNode(a);
    f.graph.SetSelectedNode(a);  // the selected node again: nothing
    f.graph.SetSelectedNode(GraphArg(u"b"));
    // The old node's exit comes before the new node's entry, and selecting a twice adds no second
    // pair.
    EXPECT_EQ(f.owner.Selection(), (std::vector<std::string>{"EnterNode a", "ExitNode a", "EnterNode b"}));
    f.owner.events.clear();
    f.graph.DeleteNode(b);
    EXPECT_EQ(f.owner.Selection(), (std::vector<std::string>{"ExitNode b"}));
    EXPECT_EQ(f.graph.SelectedNode(), nullptr);
    // The deleted node keeps its text, key and parent, but no links; a lost its link to it.
    EXPECT_EQ(b->Parent(), &f.graph);
    // A deleted node answers nullptr for its links, while a live node without links answers an
    // empty collection. Callers must tell the two apart.
    EXPECT_EQ(b->GetLinks(), nullptr);
    EXPECT_EQ(a->GetLinks()->Count(), 0u);
    // A key naming no node selects none.
    f.graph.SetSelectedNode(a);
    // Node a is selected first, so the nullptr that follows shows the selection being cleared and
    // not merely absent.
    f.graph.SetSelectedNode(GraphArg(u"nothing"));
    EXPECT_EQ(f.graph.SelectedNode(), nullptr);

    f.owner.events.clear();
    // The link went when b was deleted, so the call returns false, yet it still raises NodeChanged
    // for a.
    EXPECT_FALSE(a->DeleteLink(b));
    EXPECT_EQ(f.owner.Count("NodeChanged a"), 1);

    // Deleting the centre node leaves none until Clear and a new first node.
    auto c = f.graph.AddNode(u"C", u"c");
    f.graph.DeleteNode(a);
    EXPECT_EQ(f.graph.CenterNode(), nullptr);
    f.graph.AddNode(u"D", u"d");
    // D does not become the centre because the graph was not emptied in between. After Clear the
    // first node added, E, does.
    EXPECT_EQ(f.graph.CenterNode(), nullptr);
    f.graph.Clear();
    auto e = f.graph.AddNode(u"E", u"e");
    EXPECT_EQ(f.graph.CenterNode(), e);
    EXPECT_TRUE(c->GetLinks() == nullptr);
}

// b has only coming links, yet both of its collections become nullptr. Its neighbours a and c stay
// live and keep collections that are now empty.
TEST(LinkGraph, DeleteLinksEmptiesBothSides) {
    Fixture f;
    auto a = f.graph.AddNode(u"A"), b = f.graph.AddNode(u"B"), c = f.graph.AddNode(u"C");
    auto ab = a->AddLink(b);
    auto cb = c->AddLink(b);
    b->DeleteLinks();
    EXPECT_EQ(b->GetLinks(), nullptr);
    EXPECT_EQ(b->GetComingLinks(), nullptr);
    EXPECT_EQ(a->GetLinks()->Count(), 0u);
    EXPECT_EQ(c->GetLinks()->Count(), 0u);
    EXPECT_EQ(ab->FromNode(), nullptr);  // emptied links stay readable
    EXPECT_EQ(cb->ToNode(), nullptr);
    EXPECT_EQ(Narrow(ab->Key()), "Node1Link1ToNode2");
}

// A graph of 4 columns: c0 (centre), c1 with two nodes, c2 with three, c3 with one.
struct Navigation : Fixture {
    LinkGraphNodePtr c0, p, q, r, s, t, u;
    Navigation() {
        // Painting is off while linking, so columns come from the centre node at EnablePaint. With
        // painting on, the last link would instead put its from-node r in column 0.
        graph.DisablePaint();
        // Added first, which makes it the centre node and so column 0.
        c0 = graph.AddNode(u"centre", u"c0");
        p = graph.AddNode(u"p", u"p");
        q = graph.AddNode(u"q", u"q");
        r = graph.AddNode(u"r", u"r");
        s = graph.AddNode(u"s", u"s");
        t = graph.AddNode(u"t", u"t");
        u = graph.AddNode(u"u", u"u");
        c0->AddLink(p);
        c0->AddLink(q);
        p->AddLink(r);
        p->AddLink(s);
        q->AddLink(t);
        r->AddLink(u);
        graph.EnablePaint();
    }
};

TEST(LinkGraph, Keys) {
    struct Case {
        const char* start;  // "" no selection
        int16_t key, shift;
        const char* selected;
    };
    // Codes 36 to 40 are the virtual keys Home, Left, Up, Right and Down. Without a selection, the
    // keys tried select the centre. Right from c0 goes to p, but to q with shift state 1, 2 or 4.
    // Up and Down stay in the column and wrap round: Up from r gives t, Down from t gives r. Left
    // from c0 and Right from u have nowhere to go and keep the selection.
    const std::vector<Case> cases = {
        {"", 36, 0, "c0"},  {"", 37, 0, "c0"},  {"", 40, 0, "c0"},  {"s", 36, 0, "c0"}, {"c0", 39, 0, "p"},
        {"c0", 39, 1, "q"}, {"c0", 39, 2, "q"}, {"c0", 39, 4, "q"}, {"r", 37, 0, "p"},  {"c0", 37, 0, "c0"},
        {"r", 38, 0, "t"},  {"t", 40, 0, "r"},  {"r", 40, 0, "s"},  {"u", 39, 0, "u"},  {"p", 38, 0, "q"},
    };
    for (const Case& c : cases) {
        // A fresh graph for each case, since a key press changes the selection that the next case
        // would start from.
        Navigation n;
        // The expected keys hold only for this layout, so a wrong column stops the test here
        // instead of looking like a key fault.
        ASSERT_EQ(Columns({n.c0, n.p, n.q, n.r, n.s, n.t, n.u}), (std::vector<int32_t>{0, 1, 1, 2, 2, 2, 3}));
        if (*c.start) n.graph.SetSelectedNode(GraphArg(std::u16string(c.start, c.start + strlen(c.start))));
        // KeyDown takes both values by reference and may change them, while the case is const, so
        // it gets copies.
        int16_t key = c.key, shift = c.shift;
        n.graph.KeyDown(key, shift);
        // Zero marks the key as used, also where the selection does not move, as with Right from
        // u.
        EXPECT_EQ(key, 0) << c.start << " " << c.key;
        ASSERT_NE(n.graph.SelectedNode(), nullptr);
        EXPECT_EQ(Narrow(n.graph.SelectedNode()->Key()), c.selected)
            << c.start << " " << c.key << " " << c.shift;
    }
    // Other keys pass; a KeyDown handler that zeroes the code stops everything.
    Navigation n;
    int16_t key = 65, shift = 0;
    n.graph.KeyDown(key, shift);
    EXPECT_EQ(key, 65);
    n.owner.swallowKeys = true;
    key = 36;
    n.graph.KeyDown(key, shift);
    EXPECT_EQ(n.graph.SelectedNode(), nullptr);
    // The log shows 36, so the owner recorded the code before setting it to zero, and nothing was
    // raised after that.
    EXPECT_EQ(n.owner.events.back(), "KeyDown 36 0");
    // Without nodes the keys are still used.
    Fixture empty;
    key = 39;
    empty.graph.KeyDown(key, shift);
    EXPECT_EQ(key, 0);
}

TEST(LinkGraph, MouseAndHitTest) {
    Navigation n;
    // Before the first paint nothing is hit.
    LinkGraph unpainted;
    auto lone = unpainted.AddNode(u"x");
    // The node already has coordinates to read, so the miss comes from the missing paint and not
    // from a wrong point.
    EXPECT_EQ(unpainted.GetNodeUnderCoordinates(float(lone->ScreenLeft()), float(lone->ScreenTop())),
              nullptr);

    // A point on a box edge hits.
    const auto& r = *n.r;
    EXPECT_EQ(n.graph.GetNodeUnderCoordinates(float(r.ScreenLeft()), float(r.ScreenTop())), n.r);
    EXPECT_EQ(n.graph.GetNodeUnderCoordinates(float(r.ScreenRight()), float(r.ScreenBottom())), n.r);
    // The edges themselves belong to the box, so one unit past the right edge is the nearest miss.
    EXPECT_EQ(n.graph.GetNodeUnderCoordinates(float(r.ScreenRight() + 1), float(r.ScreenBottom())), nullptr);

    // A right press selects without scrolling.
    n.owner.events.clear();
    n.graph.MouseDown(2, 0, float(n.u->ScreenLeft() + 1), float(n.u->ScreenTop() + 1));
    EXPECT_EQ(n.graph.SelectedNode(), n.u);
    EXPECT_EQ(n.graph.HScroll().Value, 0);
    // MouseDown is the last event, so the owner's handler runs after the selection has changed and
    // can already use the selected node.
    EXPECT_EQ(n.owner.events.back(), "MouseDown 2");
    // A press on empty surface keeps the selection.
    n.graph.MouseDown(1, 0, 1, 1);
    EXPECT_EQ(n.graph.SelectedNode(), n.u);

    // A left press on a half-hidden node scrolls it in as ShowNode computes: the surface is made
    // narrow so that column 3 is cut at the right edge.
    Navigation m;
    m.surface.width = 6000;
    // Repaints so that the boxes take their places for the new width. Otherwise the coordinates
    // read below would belong to the old one.
    m.graph.Refresh();
    const int32_t W = m.graph.ComputeNodeWidth(), G = m.graph.ComputeColumnGap();
    const int32_t pitch = W + G;
    // nearbyint rounds halves to the even number in the default rounding mode, as VB's conversion
    // to Long does. Here a is 6000 / 2 = 3000.
    const int32_t a = int32_t(std::nearbyint(m.surface.width / 2));
    // The left edge of a box centred on the surface. By symmetry W + d is also the room from that
    // edge to the right side of the surface.
    const int32_t d = int32_t(std::nearbyint(a - W / 2.0));
    // How many columns right of the centred one still fit whole. W, d and pitch are integers, so
    // the division cuts off its fraction before nearbyint sees it; making an operand floating
    // would change the result.
    const int32_t last = int32_t(std::nearbyint((W + d) / pitch - 1));
    // With the next check, makes sure the box of u really crosses the right edge; a box wholly in
    // view would not test the scrolling.
    ASSERT_LT(m.u->ScreenLeft(), m.surface.width);
    ASSERT_GT(m.u->ScreenRight(), m.surface.width);
    m.graph.MouseDown(1, 0, float(m.u->ScreenLeft() + 1), float(m.u->ScreenTop() + 1));
    EXPECT_EQ(m.graph.SelectedNode(), m.u);
    const int32_t first = int32_t(std::nearbyint(-double(d / pitch)));
    ASSERT_LT(first, last);
    // Column 3 has to land last columns right of the centred one. The fixed 4 below pins the
    // computed value: last is 2, and (3 - 2) x 4 = 4.
    EXPECT_EQ(m.graph.HScroll().Value, (3 - last) * 4);
    EXPECT_EQ(m.graph.HScroll().Value, 4);
    EXPECT_EQ(m.graph.VScroll().Value, 0);  // its column holds it alone, centred

    // Shift over a node asks for the hand, elsewhere the default pointer; so do Shift's own key
    // notifications from where the pointer rests.
    n.host.calls.clear();
    n.graph.MouseMove(0, 1, float(n.c0->ScreenLeft() + 1), float(n.c0->ScreenTop() + 1));
    n.graph.MouseMove(0, 0, float(n.c0->ScreenLeft() + 1), float(n.c0->ScreenTop() + 1));
    // Key notifications carry no coordinates, so the pointer's place comes from the host, set here
    // to a point inside the box of c0.
    n.host.cursorX = float(n.c0->ScreenLeft() + 1);
    n.host.cursorY = float(n.c0->ScreenTop() + 1);
    int16_t key = 16, shift = 1;
    n.graph.KeyDownNotify(key, shift);
    shift = 0;
    n.graph.KeyUpNotify(key, shift);
    // The first pair comes from the mouse moves with and without Shift, the second from the key
    // notifications.
    EXPECT_EQ(n.host.calls, (std::vector<std::string>{"Hand", "Default", "Hand", "Default"}));
}

TEST(LinkGraph, ShowNodeVertically) {
    Fixture f;
    // A low surface, so the ends of a nine-row column are out of view and have to be scrolled to.
    f.surface.height = 1500;
    f.graph.DisablePaint();
    auto c = f.graph.AddNode(u"c");
    std::vector<LinkGraphNodePtr> column;
    for (int i = 0; i < 9; ++i) column.push_back(f.graph.AddNode(u"n"));
    for (auto& n : column) c->AddLink(n);
    f.graph.EnablePaint();
    // Row k of n rows is centred at 4 x (k - (n + 1) / 2); the last of 9 rows at 16.
    column.back()->EnsureVisible();
    // Row 9 of 9: 4 x (9 - 5) = 16. The first row below mirrors it: 4 x (1 - 5) = -16.
    EXPECT_EQ(f.graph.VScroll().Value, 16);
    column.front()->EnsureVisible();
    EXPECT_EQ(f.graph.VScroll().Value, -16);
}

TEST(LinkGraph, DeleteBranch) {
    Fixture f;
    auto a = f.graph.AddNode(u"A", u"a"), b = f.graph.AddNode(u"B", u"b"), c = f.graph.AddNode(u"C", u"c");
    auto d = f.graph.AddNode(u"D", u"d");
    a->AddLink(b);
    b->AddLink(c);
    c->AddLink(a);  // a cycle back to the start
    c->AddLink(d);
    // Follows links forward through b, c and d. The false keeps the start node, and the link from
    // c back to a neither deletes it nor makes the walk endless.
    f.graph.DeleteBranch(a, 1, false);
    EXPECT_EQ(Keys(f.graph.Nodes().Items()), (std::vector<std::string>{"a"}));
    // Here the start is given by key and included. It has no links left, so only a itself goes.
    f.graph.DeleteBranch(u"a", -1, true);
    EXPECT_EQ(f.graph.Nodes().Count(), 0u);

    // Backwards from the right end of a chain; another direction deletes no branch.
    Fixture g;
    auto x = g.graph.AddNode(u"X", u"x"), y = g.graph.AddNode(u"Y", u"y"), z = g.graph.AddNode(u"Z", u"z");
    x->AddLink(y);
    y->AddLink(z);
    g.graph.DeleteBranch(z, 0, false);
    EXPECT_EQ(g.graph.Nodes().Count(), 3u);
    // Direction -1 follows coming links, from z to y to x, and keeps z.
    g.graph.DeleteBranch(z, -1, false);
    EXPECT_EQ(Keys(g.graph.Nodes().Items()), (std::vector<std::string>{"z"}));

    // A node of another control fails cleanly: nothing suspended, the next repaint runs.
    Fixture other;
    // The foreign node has the same key as the z left in g, so the errors below show that a node
    // object is matched by identity. Matching by key would act on g's own z.
    auto foreign = other.graph.AddNode(u"F", u"z");
    g.owner.events.clear();
    EXPECT_EQ(ErrorOf([&] { g.graph.DeleteBranch(foreign, 1, true); }).substr(0, 2), "5|");
    EXPECT_EQ(ErrorOf([&] { g.graph.DeleteNode(foreign); }).substr(0, 2), "5|");
    EXPECT_EQ(ErrorOf([&] { g.graph.SetSelectedNode(foreign); }).substr(0, 2), "5|");
    EXPECT_EQ(ErrorOf([&] { g.graph.DeleteNode(x); }).substr(0, 2), "5|");  // deleted before
    EXPECT_FALSE(g.graph.Busy());
    EXPECT_TRUE(g.owner.Selection().empty());
    g.graph.Refresh();
    // Exactly one repaint shows that the failed calls left painting neither suspended nor pending.
    EXPECT_EQ(g.owner.Count("BeforePaint"), 1);
    EXPECT_EQ(g.graph.Nodes().Count(), 1u);
}

TEST(LinkGraph, HostReferencesOutliveTheControl) {
    LinkGraphNodePtr kept, deleted;
    LinkGraphLinkPtr link, emptied;
    {
        LinkGraph graph;
        kept = graph.AddNode(u"kept");
        auto other = graph.AddNode(u"other");
        deleted = graph.AddNode(u"deleted");
        link = kept->AddLink(other);
        emptied = other->AddLink(deleted);
        other->AddLink(kept);
        graph.DeleteNode(deleted);
        EXPECT_EQ(emptied->ToNode(), nullptr);
        graph.Clear();
        EXPECT_EQ(link->FromNode(), nullptr);
        // Replaces the handle to the node removed by Clear, so what is checked after the block is
        // a node that was live when the graph was destroyed.
        kept = graph.AddNode(u"again");
        kept->AddLink(graph.AddNode(u"next"));
        link = kept->GetLinks()->First();
        // Destroyed while the host holds a live node with links.
    }
    EXPECT_EQ(kept->Parent(), nullptr);
    EXPECT_EQ(Narrow(kept->Text()), "again");
    EXPECT_EQ(link->ToNode(), nullptr);
    // A deleted node keeps its parent while the control exists, so the destructor must also reach
    // nodes no longer in the collection, or this pointer would dangle.
    EXPECT_EQ(deleted->Parent(), nullptr);
    kept->SetText(u"still usable");  // notifies nobody
    // Without a parent there is nothing to scroll; the call must simply return.
    kept->EnsureVisible();
}

TEST(LinkGraph, Properties) {
    LinkGraph plain;
    PropertyBag empty;
    plain.WriteProperties(empty);
    // Properties still at their defaults are not written, so an untouched control leaves the bag
    // empty.
    EXPECT_TRUE(empty.Entries().empty());

    RecordingHost host;
    LinkGraph graph;
    graph.SetHost(&host);
    graph.AddNode(u"a", u"k1");
    graph.SetNodeHeight(1);
    graph.SetLinkStyle(2);
    graph.SetSelectedNode(GraphArg(u"k1"));
    graph.SetForeColor(0x123456);
    graph.SetFont(PropertyFont{u"Liberation Serif", 12});
    graph.SetEnabled(false);
    PropertyBag bag;
    graph.WriteProperties(bag);
    std::vector<std::string> names;
    for (const auto& n : bag.Names()) names.push_back(Narrow(n));
    // Checks the order of writing as well as the choice. BackColor is missing because it was not
    // changed.
    EXPECT_EQ(names, (std::vector<std::string>{"ForeColor", "Font", "Enabled", "SelectedNode", "LinkStyle",
                                               "NodeHeight"}));

    LinkGraph back;
    // The node must exist before the properties are read, since the selection is stored as a key
    // and looked up then. "k1" finds "K1" because letter case is ignored.
    back.AddNode(u"a", u"K1");
    back.ReadProperties(bag);
    EXPECT_EQ(back.ForeColor(), 0x123456);
    EXPECT_EQ(Narrow(back.Font().name), "Liberation Serif");
    EXPECT_FALSE(back.Enabled());
    EXPECT_EQ(Narrow(back.SelectedNode()->Key()), "K1");
    EXPECT_EQ(back.LinkStyle(), 2);
    EXPECT_EQ(back.NodeHeight(), 1);
    EXPECT_EQ(back.BackColor(), LinkGraph::kDefaultBackColor);

    // A designer's new instance takes the container's font named Arial.
    LinkGraph placed(PropertyFont{u"Liberation Sans", 9});
    placed.InitProperties();
    // Only the name is replaced; the size 9 still comes from the font passed to the constructor.
    EXPECT_EQ(Narrow(placed.Font().name), "Arial");
    EXPECT_EQ(placed.Font().size, 9);
}

TEST(LinkGraph, ResizePlacesTheBars) {
    Fixture f;
    f.surface.width = 100;
    f.surface.height = 3000;
    // A width of exactly 100 is still too small, whatever the height. The next call tries the same
    // limit on the height.
    f.graph.Resize();
    EXPECT_TRUE(f.host.placed.empty());
    f.surface.width = 4710;
    f.surface.height = 100;
    f.graph.Resize();
    EXPECT_TRUE(f.host.placed.empty());
    f.surface.height = 3495;
    f.owner.events.clear();
    f.graph.Resize();
    ASSERT_EQ(f.host.placed.size(), 3u);
    // The bars are 255 thick and leave the corner free: this one starts at 3495 - 255 = 3240 and
    // is 4710 - 255 = 4455 wide. The order is horizontal bar, vertical bar, corner.
    EXPECT_EQ(f.host.placed[0], (GraphRect{0, 3495 - 255, 4710 - 255, 255}));
    EXPECT_EQ(f.host.placed[1], (GraphRect{4710 - 255, 0, 255, 3495 - 255}));
    EXPECT_EQ(f.host.placed[2], (GraphRect{4710 - 255, 3495 - 255, 255, 255}));
    EXPECT_EQ(f.owner.Count("BeforePaint"), 1);
    f.surface.height = 200;  // above 100 twips, below the horizontal bar's height
    f.graph.Resize();
    // 200 - 255 would be -55, but the height passed on is -1. Index 1 now holds this newer
    // placement; the earlier one was 3240 high.
    EXPECT_EQ(f.host.placed[1].height, -1);
}

TEST(LinkGraph, PopupMenuAtTheBottomLeftCorner) {
    Navigation n;
    // The explicit std::string matters: a bare literal would be stored in std::any as const char*,
    // and the any_cast below would throw.
    n.p->ShowPopupMenu(std::string("menu"), std::string("default"));
    ASSERT_EQ(n.host.menus.size(), 1u);
    EXPECT_EQ(n.host.menus[0].flags, 2);
    EXPECT_EQ(*n.host.menus[0].x, float(n.p->ScreenLeft()));
    EXPECT_EQ(*n.host.menus[0].y, float(n.p->ScreenBottom()));
    EXPECT_EQ(std::any_cast<std::string>(n.host.menus[0].defaultItem), "default");
}

}  // namespace
}  // namespace codrovan
