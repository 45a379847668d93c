// The graph window's graphs reshaped in place, re-centred, compressed, and its legend, on the real
// analysis of the graph fixtures; the drawing recorded on the graph control's recording surface.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "tables/FileModule.h"
#include "tables/InfoSupport.h"
#include "tables/LogModInfo.h"
#include "tables/Tables.h"
#include "testsupport/TestTemp.h"
#include "toolkit/graph/tests/GraphDoubles.h"
#include "windows/graphs/GraphOptions.h"
#include "windows/graphs/Graphavel.h"

namespace codrovan {
namespace {

using testing_graph::Narrow;
using testing_graph::RecordingSurface;

// Starts from the source root, so the tests find the fixtures whatever the working directory is.
std::u16string Fixture(std::string_view rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/toolkit/graph/tests/fixtures/" + std::string(rel));
}

// Plays the window around the graphs and writes its calls down as short strings in the order they
// come, so a test can compare a whole sequence or look at the last entries.
class RecordingWindow final : public GraphavelHost {
  public:
    explicit RecordingWindow(LinkGraph& graph) : graph(graph) {}
    void SetTruncatedVisible(bool visible) override {
        calls.push_back(visible ? "Truncated" : "NotTruncated");
    }
    void Beep() override { calls.push_back("Beep"); }
    void ShowHourglass() override { calls.push_back("Hourglass"); }
    void RestoreMousePointer() override { calls.push_back("Restore"); }
    void SelectFile(int32_t nr) override { calls.push_back("SelectFile " + std::to_string(nr)); }
    void SelectProc(int32_t nr) override { calls.push_back("SelectProc " + std::to_string(nr)); }
    void SelectLogModule(int32_t nr) override { calls.push_back("SelectLogModule " + std::to_string(nr)); }
    void SetCompressChecked(bool checked) override { calls.push_back(checked ? "Checked" : "Unchecked"); }
    // As the window's: the node font, then the rebuild.
    void UpdateFonts() override {
        graph.SetFontSize(window->Compressed ? Graphavel::kCompressedFontSize : 8.25f);
        // Font sizes are recorded in rounded hundredths, 8.25 as 825 and 7 as 700, so float noise
        // can't upset the comparison. The entry is made before Rebuild, so calls made by the
        // rebuild come after it.
        calls.push_back("UpdateFonts " + std::to_string(int(std::lround(graph.Font().size * 100))));
        window->Rebuild();
    }
    int Count(const std::string& call) const { return int(std::count(calls.begin(), calls.end(), call)); }

    LinkGraph& graph;
    Graphavel* window = nullptr;
    std::vector<std::string> calls;
};

class GraphavelTest : public ::testing::Test {
  protected:
    // The two objects refer to each other: graphavel takes the recording window by reference, and
    // the window gets its pointer back in the body, which runs after all members are built. The
    // options are reset here and again in the destructor because they outlive the fixture.
    GraphavelTest() : window(graph) {
        GraphOptions::Current() = GraphOptions{};
        window.window = &graphavel;
    }
    ~GraphavelTest() override { GraphOptions::Current() = GraphOptions{}; }

    // Returns nothing because ASSERT_EQ needs a void function. A failed assertion leaves this
    // function and not the calling test.
    static void Analyze(const std::u16string& path) {
        InstallAnalysisServices();
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(path, false, host), AnalysisStartResult::Completed);
    }
    // Gives the first procedure of that name, skipping declarations sections, or 0 if there is
    // none. Numbers start at 1, so 0 can't be mistaken for a procedure.
    static int32_t Proc(std::u16string_view name) {
        for (int32_t p = 1; p <= Procs().Count(); ++p)
            if (Procs()[p].Name == name && !Procs()[p].IsDeclarations) return p;
        return 0;
    }
    static int32_t Module(std::u16string_view name) {
        for (int32_t m = 1; m <= LogModules().Count(); ++m)
            if (LogModules()[m].Name == name) return m;
        return 0;
    }
    static int32_t File(std::u16string_view name) {
        return FileModule::FindFile(Fixture("Calls/") + std::u16string(name), true);
    }

    // The nodes whose first line (before any marker) reads name, in collection order.
    std::vector<LinkGraphNodePtr> Named(std::u16string_view name) const {
        std::vector<LinkGraphNodePtr> out;
        for (const auto& entry : graph.Nodes()) {
            std::u16string_view text = entry.item->Text();
            text = text.substr(0, text.find_first_of(u"\r "));
            if (text == name) out.push_back(entry.item);
        }
        return out;
    }
    // Expects exactly one node of that name in column x, where the root is at 0, callers are at
    // negative and callees at positive columns. A miss is recorded but doesn't stop the test, and
    // the result is then null, so callers assert on it before using it.
    LinkGraphNodePtr One(std::u16string_view name, int32_t x) const {
        LinkGraphNodePtr found;
        int n = 0;
        for (const LinkGraphNodePtr& node : Named(name))
            if (node->x() == x) found = node, ++n;
        EXPECT_EQ(n, 1) << Narrow(name) << " at " << x;
        return found;
    }
    // Adds up the outgoing links alone. A link is also among its target's coming links, so
    // counting both sides would give twice the number.
    size_t LinkCount() const {
        size_t n = 0;
        for (const auto& entry : graph.Nodes()) n += entry.item->GetLinks()->Count();
        return n;
    }
    // Rebuilds from the current file, procedure or module, which the caller sets beforehand.
    // Direction 0 follows links back to the left, direction 2 follows them forward to the right.
    void Build(GraphKind kind, int levels, uint8_t direction) {
        GraphOptions::Current().LinkDirection = direction;
        graphavel.CurrentKind = kind;
        graphavel.LevelCount = uint8_t(levels);
        graphavel.Rebuild();
    }

    // The order of these three members matters: window takes a reference to graph, and graphavel
    // takes references to both, so each must exist before the next is built.
    LinkGraph graph;
    RecordingWindow window;
    Graphavel graphavel{graph, window};
};

TEST_F(GraphavelTest, TitlesAndTheDefaultStartModule) {
    Analyze(Fixture("Calls/Calls.vbp"));
    const std::vector<std::string> titles{
        "File dependency tree", "Procedure call tree",   "Inherits and Implements tree",
        "Project dependencies", "Control flow tree",     "Data flow tree",
        "Instantiation tree",   "Data declaration tree", "Form show tree"};
    // The kinds are numbered 0 to 8 in the order of the titles, so this loop also pins the enum's
    // values. Number 9 lies outside them and gives an empty title.
    for (int kind = 0; kind <= 8; ++kind) {
        graphavel.CurrentKind = GraphKind(kind);
        EXPECT_EQ(Narrow(graphavel.KindTitle()), titles[size_t(kind)]);
    }
    graphavel.CurrentKind = GraphKind(9);
    EXPECT_EQ(graphavel.KindTitle(), u"");
    graphavel.CurrentKind = GraphKind::Procedures;
    graphavel.CurrentProc = Proc(u"Q");
    // The argument is put between the kind's title and the name of the current item. Nothing is
    // rebuilt here: the title follows the Current fields alone.
    EXPECT_EQ(Narrow(graphavel.GraphTitle(u"\r\n")), "Procedure call tree\r\nmodCalls.Q");
    graphavel.CurrentKind = GraphKind::FormShow;
    graphavel.CurrentLogModule = Module(u"frmOrders");
    EXPECT_EQ(Narrow(graphavel.GraphTitle(u" - ")), "Form show tree - Form frmOrders");
    graphavel.CurrentKind = GraphKind::Dazavazs;
    // A project graph has no chosen item, so the separator is dropped along with the name.
    EXPECT_EQ(Narrow(graphavel.GraphTitle(u" - ")), "Project dependencies");
    // frmMain and frmOrders each show one form: the first in number order.
    EXPECT_EQ(Narrow(LogModules()[graphavel.FindTopFormShowModule()].Name), "frmMain");
}

TEST_F(GraphavelTest, ExpandDrawsTheOuterSideAndClearsItsCount) {
    Analyze(Fixture("Calls/Calls.vbp"));
    // The root of a forward-only graph: Q's callers Main and S are a count on its left.
    graphavel.CurrentProc = Proc(u"Q");
    // One level forward from Q draws T. Q's callers lie on the side that isn't followed, so they
    // appear as a number on the node: SuppressedComingLinks is 2, for Main and S.
    Build(GraphKind::Procedures, 1, 2);
    const LinkGraphNodePtr root = graphavel.RootNode;
    ASSERT_TRUE(root);
    EXPECT_EQ(root->SuppressedComingLinks(), 2);
    // The pointer is kept to show later that expanding the left side leaves the right side's node
    // in place instead of drawing a new one.
    const LinkGraphNodePtr t = One(u"T", 1);
    graphavel.ExpandNode(root);
    EXPECT_EQ(root->SuppressedComingLinks(), 0);
    EXPECT_TRUE(One(u"Main", -1));
    ASSERT_TRUE(One(u"S", -1));
    EXPECT_EQ(One(u"S", -1)->SuppressedComingLinks(), 1);  // R, a level further
    EXPECT_EQ(One(u"T", 1), t);
    // Q and T were there before; Main and S are new.
    EXPECT_EQ(graph.Nodes().Count(), 4u);
    EXPECT_EQ(window.calls.back(), "Restore");

    // Nothing left to draw: a beep, no change.
    window.calls.clear();
    graphavel.ExpandNode(root);
    graphavel.ExpandNode(nullptr);
    // A node with nothing suppressed and a null node take the same path: hourglass, beep, pointer
    // restored. The hourglass is ended even when there is nothing to do.
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"Hourglass", "Beep", "Restore", "Hourglass", "Beep", "Restore"}));
    EXPECT_EQ(graph.Nodes().Count(), 4u);
}

TEST_F(GraphavelTest, ExpandingAMutualDependencyDrawsTheFileItCameFromAsCircular) {
    Analyze(Fixture("Calls/Calls.vbp"));
    graphavel.CurrentFile = File(u"modOne.bas");
    Build(GraphKind::Files, 1, 2);
    const LinkGraphNodePtr two = One(u"modTwo", 1);
    ASSERT_TRUE(two);
    // The count is 1, yet the expansion draws both modCalls and a second modOne node. It is
    // therefore not the number of nodes that an expansion adds.
    EXPECT_EQ(two->SuppressedLinks(), 1);
    graphavel.ExpandNode(two);
    EXPECT_EQ(two->SuppressedLinks(), 0);
    const LinkGraphNodePtr again = One(u"modOne", 2);
    ASSERT_TRUE(again);
    EXPECT_EQ(Narrow(again->Text()), "modOne <circular>");
    // The mutual dependency ends in the repeated modOne node in column 2, not in the root. Its
    // link is red with direction 2, and the node's text carries the circular marker.
    const LinkGraphLinkPtr link = two->FindLink(again);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->ForeColor(), Graphavel::kRed);
    EXPECT_EQ(link->Direction(), 2);
    EXPECT_TRUE(One(u"modCalls", 2));
    // No merge after an expansion.
    for (const auto& entry : graph.Nodes()) EXPECT_EQ(entry.item->Text().find(u"See"), std::u16string::npos);
}

TEST_F(GraphavelTest, ExpandKeepsTheNodeLimitAndClearsTheCountAllTheSame) {
    const std::string dir = testing::TestTempPath("wide");
    std::filesystem::create_directories(dir);
    std::string code = "Attribute VB_Name = \"modWide\"\r\nPublic Sub Main()\r\n";
    // Main calls 1200 procedures, more than an expansion will draw, and each of them is defined
    // below so that the analysis can resolve the call.
    for (int i = 1; i <= 1200; ++i) code += "    Step" + std::to_string(i) + "\r\n";
    code += "End Sub\r\n";
    for (int i = 1; i <= 1200; ++i) code += "Public Sub Step" + std::to_string(i) + "()\r\nEnd Sub\r\n";
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before Analyze reads it. Binary mode keeps the line ends as written.
    std::ofstream(dir + "/modWide.bas", std::ios::binary) << code;
    std::ofstream(dir + "/Wide.vbp", std::ios::binary)
        << "Type=Exe\r\nModule=modWide; modWide.bas\r\nStartup=\"Sub Main\"\r\nName=\"Wide\"\r\n";
    Analyze(FromUtf8(dir + "/Wide.vbp"));
    graphavel.CurrentProc = Proc(u"Main");
    // Going backward leaves the callees undrawn, so all 1200 become the root's suppressed count
    // and the expansion has to draw them.
    Build(GraphKind::Procedures, 1, 0);
    ASSERT_EQ(graphavel.RootNode->SuppressedLinks(), 1200);
    window.calls.clear();
    graphavel.ExpandNode(graphavel.RootNode);
    // The root and 1000 of the 1200 callees; the other 200 are left out.
    EXPECT_EQ(graph.Nodes().Count(), 1001u);
    EXPECT_TRUE(graphavel.Truncated());
    EXPECT_EQ(window.Count("Beep"), 1);
    EXPECT_EQ(window.Count("Truncated"), 1);
    // The count goes to 0 although 200 callees were not drawn. What tells the user of the cut is
    // the truncated mark and the single beep.
    EXPECT_EQ(graphavel.RootNode->SuppressedLinks(), 0);
}

TEST_F(GraphavelTest, CollapseCountsTheRemovedLinksAndExpandDrawsThemAnew) {
    Analyze(Fixture("Calls/Calls.vbp"));
    graphavel.CurrentProc = Proc(u"T");
    // Two levels back from T: Q in column -1, its callers Main and S in column -2.
    Build(GraphKind::Procedures, 2, 0);
    const LinkGraphNodePtr q = One(u"Q", -1);
    ASSERT_TRUE(q);
    ASSERT_EQ(q->GetComingLinks()->Count(), 2u);  // Main and S
    const size_t before = graph.Nodes().Count();
    // Collapsing removes the side of the node that faces away from the root, here the callers on
    // the left. The two removed links become the suppressed count, which is what ExpandNode needs
    // to draw them again.
    graphavel.CollapseBranch(q);
    EXPECT_EQ(q->SuppressedComingLinks(), 2);
    EXPECT_TRUE(Named(u"Main").empty());
    EXPECT_TRUE(Named(u"S").empty());
    EXPECT_EQ(graph.Nodes().Count(), before - 2);
    graphavel.ExpandNode(q);
    EXPECT_EQ(q->SuppressedComingLinks(), 0);
    EXPECT_TRUE(One(u"Main", -2));
    EXPECT_TRUE(One(u"S", -2));

    // The root, and a graph without a root, stay as they are.
    const size_t nodes = graph.Nodes().Count();
    window.calls.clear();
    graphavel.CollapseBranch(graphavel.RootNode);
    // Without a root there is no telling which side of q is the outer one. The same call on q that
    // removed two nodes above now changes nothing.
    graphavel.RootNode.reset();
    graphavel.CollapseBranch(q);
    EXPECT_EQ(graph.Nodes().Count(), nodes);
    // A refused collapse makes no call at all on the window, unlike ExpandNode, which shows the
    // hourglass and beeps.
    EXPECT_TRUE(window.calls.empty());
}

TEST_F(GraphavelTest, HideBridgesCallersToCalleesInLightGrey) {
    Analyze(Fixture("Calls/Calls.vbp"));
    graphavel.CurrentProc = Proc(u"R");
    Build(GraphKind::Procedures, 2, 2);
    const LinkGraphNodePtr r = graphavel.RootNode, s = One(u"S", 1), q = One(u"Q", 2);
    ASSERT_TRUE(s && q);
    // The chain is R, S, Q in columns 0, 1 and 2. Taking S out links its caller R straight to its
    // callee Q, and Q moves from column 2 to column 1.
    graphavel.HideNode(s);
    EXPECT_TRUE(Named(u"S").empty());
    const LinkGraphLinkPtr bridge = r->FindLink(q);
    ASSERT_TRUE(bridge);
    EXPECT_EQ(bridge->ForeColor(), Graphavel::kLightGrey);
    EXPECT_EQ(q->x(), 1);  // columns checked again

    // The root and none stay; a rebuild brings the hidden node back.
    graphavel.HideNode(r);
    graphavel.HideNode(nullptr);
    EXPECT_EQ(graph.Nodes().Count(), 2u);
    // Hiding isn't remembered: a rebuild draws from the analysis again, so S is back in column 1.
    graphavel.Rebuild();
    EXPECT_TRUE(One(u"S", 1));

    // A node without callers is only removed.
    graphavel.CurrentProc = Proc(u"A");
    Build(GraphKind::Procedures, 2, 1);
    // Main has no callers here, so there is nothing to bridge. Exactly one link, the one from
    // Main, goes with it and none is added.
    const size_t links = LinkCount();
    graphavel.HideNode(One(u"Main", -1));
    EXPECT_TRUE(Named(u"Main").empty());
    EXPECT_EQ(LinkCount(), links - 1);
}

TEST_F(GraphavelTest, HideMakesNoLinkFromATwoWayNeighbourToItself) {
    graph.DisablePaint();
    LinkGraphNodePtr root = graph.AddNode(u"Root"), n = graph.AddNode(u"N"), d = graph.AddNode(u"D");
    root->AddLink(n);
    // N and D link to each other, so N is both caller and callee of D. Bridging every caller to
    // every callee when D goes would link N to itself.
    n->AddLink(d);
    d->AddLink(n);
    graph.EnablePaint();
    // Set by hand because the graph wasn't made by Rebuild.
    graphavel.RootNode = root;
    graphavel.HideNode(d);
    EXPECT_EQ(graph.Nodes().Count(), 2u);
    EXPECT_EQ(n->GetLinks()->Count(), 0u);
    // The link from Root is the one that remains.
    EXPECT_EQ(n->GetComingLinks()->Count(), 1u);
}

TEST_F(GraphavelTest, SameColumnTwinsMergeIntoTheLaterOne) {
    graph.DisablePaint();
    auto node = [&](const char16_t* text, int32_t tag) {
        LinkGraphNodePtr n = graph.AddNode(text);
        n->SetTag(tag);
        return n;
    };
    // Twins share text, tag and column. Nodes keep the order in which they are added, and that
    // order decides which twin is the later one and stays.
    const LinkGraphNodePtr root = node(u"Root", 1), first = node(u"Twin", 5), second = node(u"Twin", 5);
    const LinkGraphNodePtr a = node(u"A", 7), b = node(u"B", 8), right = node(u"Right", 9);
    first->AddLink(root);
    second->AddLink(root);
    a->AddLink(first);
    b->AddLink(second);
    // Only the first twin links to Right, so this link has to move to the second one when they
    // merge. The colour shows whether it was carried over.
    first->AddLink(right)->SetForeColor(Graphavel::kRed);
    graphavel.RootNode = root;
    graphavel.MergeRepeatedNodes();
    graph.EnablePaint();
    std::vector<std::string> texts;
    for (const auto& entry : graph.Nodes()) texts.push_back(Narrow(entry.item->Text()));
    // A goes as well: it called only the removed twin, and coming links are not handed on. Right
    // stays, since outgoing links are.
    EXPECT_EQ(texts, (std::vector<std::string>{"Root", "Twin", "B", "Right"}));
    EXPECT_TRUE(second->FindLink(root));
    // A link moved to the twin keeps its colour; one it had already stays as it was.
    ASSERT_TRUE(second->FindLink(right));
    EXPECT_EQ(second->FindLink(right)->ForeColor(), Graphavel::kRed);
    EXPECT_EQ(second->FindLink(root)->ForeColor(), LinkGraphLink::kControlForeColor);
    // B alone; A's link was not moved over.
    EXPECT_EQ(second->GetComingLinks()->Count(), 1u);
}

TEST_F(GraphavelTest, CompressRebuildsTheShortTextsWithTheSmallFont) {
    Analyze(Fixture("Calls/Calls.vbp"));
    graphavel.CurrentProc = Proc(u"C");
    // C calls D, D calls E and E calls C again, so the third level closes the ring with a repeated
    // C node.
    Build(GraphKind::Procedures, 3, 2);
    graphavel.SetCompressed(true);
    // The entries are counted from the end: the menu mark is set first, then the fonts change, and
    // one call from the rebuild comes last.
    EXPECT_EQ(window.calls[window.calls.size() - 3], "Checked");
    EXPECT_EQ(window.calls[window.calls.size() - 2], "UpdateFonts 700");
    std::vector<std::string> texts;
    for (const auto& entry : graph.Nodes()) texts.push_back(Narrow(entry.item->Text()));
    // Compressed texts lose the module line, and the marker shrinks from "<circular>" to "<circ>".
    EXPECT_EQ(texts, (std::vector<std::string>{"C", "D", "E", "C <circ>"}));
    EXPECT_FALSE(graph.PaintDisabled());

    // Module nodes plain, file nodes unchanged.
    graphavel.CurrentLogModule = Module(u"clsOrder");
    Build(GraphKind::ControlFlow, 1, 1);
    EXPECT_EQ(graphavel.RootNode->Text(), InfoSupport::NewLogModInfo(Module(u"clsOrder")).DisplayName(0));
    graphavel.CurrentFile = File(u"modTwo.bas");
    Build(GraphKind::Files, 1, 1);
    EXPECT_EQ(Narrow(graphavel.RootNode->Text()), "modTwo");

    // The fields are set without Build because SetCompressed ends in a rebuild of its own through
    // UpdateFonts.
    graphavel.CurrentProc = Proc(u"C");
    graphavel.CurrentKind = GraphKind::Procedures;
    graphavel.LevelCount = 3;
    GraphOptions::Current().LinkDirection = 2;
    graphavel.SetCompressed(false);
    EXPECT_EQ(window.calls[window.calls.size() - 3], "Unchecked");
    EXPECT_EQ(window.calls[window.calls.size() - 2], "UpdateFonts 825");
    texts.clear();
    for (const auto& entry : graph.Nodes()) texts.push_back(Narrow(entry.item->Text()));
    EXPECT_EQ(texts, (std::vector<std::string>{"C\r\n(modCalls)", "D\r\n(modRing)", "E\r\n(modRing2)",
                                               "C\r\n(modCalls) <circular>"}));
}

TEST_F(GraphavelTest, CompressShortensProjectAndNameOnlyNodes) {
    Analyze(Fixture("Shapes/Shapes.vbproj"));
    // Sets the field directly, which skips the menu mark and the font change; the Rebuild inside
    // Build reads it.
    graphavel.Compressed = true;
    graphavel.CurrentLogModule = Module(u"Legacy");
    Build(GraphKind::InheritsImplements, 2, 1);
    // Uncompressed, this node reads "Vendor.Widgets.Control", as the next test uses it.
    // Compression leaves the last part of the name.
    ASSERT_EQ(Named(u"Control").size(), 1u);
    EXPECT_EQ(Named(u"Control")[0]->BackColor(), Graphavel::kGrey);
    Build(GraphKind::Dazavazs, 2, 1);
    EXPECT_EQ(Narrow(graphavel.RootNode->Text()), "Shapes");
}

TEST_F(GraphavelTest, CenterSelectsTheItemOfTheSelectedNode) {
    Analyze(Fixture("Shapes/Shapes.vbproj"));
    graphavel.CurrentLogModule = Module(u"Legacy");
    Build(GraphKind::InheritsImplements, 2, 1);
    graph.SetSelectedNode(nullptr);
    window.calls.clear();
    graphavel.CenterOnSelected();  // nothing selected
    // at throws if the node is missing, so the test ends there instead of reading past an empty
    // vector.
    graph.SetSelectedNode(Named(u"Vendor.Widgets.Control").at(0));
    graphavel.CenterOnSelected();  // a name-only node
    // Neither a missing selection nor a node with just a name leads to a call: there is no list
    // entry to select.
    EXPECT_TRUE(window.calls.empty());
    graph.SetSelectedNode(graphavel.RootNode);
    graphavel.CenterOnSelected();
    EXPECT_EQ(window.calls,
              (std::vector<std::string>{"SelectLogModule " + std::to_string(Module(u"Legacy"))}));

    // The node's tag is passed on as the item number, and the kind decides which list gets it. The
    // tag is made up, so the node needs no matching entry in the analysis. A project graph makes
    // no call.
    const std::vector<std::pair<GraphKind, std::string>> cases{{GraphKind::Files, "SelectFile 7"},
                                                               {GraphKind::Procedures, "SelectProc 7"},
                                                               {GraphKind::DataFlow, "SelectLogModule 7"},
                                                               {GraphKind::Dazavazs, ""}};
    for (const auto& [kind, call] : cases) {
        graph.Clear();
        LinkGraphNodePtr node = graph.AddNode(u"Item");
        node->SetTag(int32_t(7));
        graph.SetSelectedNode(node);
        graphavel.CurrentKind = kind;
        window.calls.clear();
        graphavel.CenterOnSelected();
        EXPECT_EQ(window.calls, call.empty() ? std::vector<std::string>{} : std::vector<std::string>{call})
            << int(kind);
    }
}

// ---- Legend ------------------------------------------------------------------------------------

class LegendTest : public GraphavelTest {
  protected:
    // Legend coordinates have 15 units to a pixel, so a width of 1800 is 120 pixels.
    LegendTest() {
        legend.width = 1800;
        graphavel.SetLegend(&legend);
    }
    // The entries: each text with the colour of the arrow line before it.
    std::vector<std::pair<std::string, int32_t>> Entries() const {
        std::vector<std::pair<std::string, int32_t>> out;
        int32_t color = -1;
        for (size_t i = 0; i < legend.ops.size(); ++i) {
            const auto& op = legend.ops[i];
            if (op.kind == "Line" && op.y1 == op.y2) color = op.color;
            if (op.kind == "Text") out.emplace_back(Narrow(op.text), color);
        }
        return out;
    }
    RecordingSurface legend;
};

TEST_F(LegendTest, EachKindShowsItsEntries) {
    using E = std::vector<std::pair<std::string, int32_t>>;
    const int32_t red = Graphavel::kRed, blue = Graphavel::kBlue, black = 0;
    const std::vector<std::pair<GraphKind, E>> cases{
        {GraphKind::Files, {{"Depends", black}, {"Mutual dep.", red}, {"Circular dep.", Graphavel::kPurple}}},
        {GraphKind::Procedures,
         {{"Calls", black}, {"Two-way call", red}, {"Circular call", Graphavel::kPurple}}},
        {GraphKind::Dazavazs, {{"Depends", black}}},
        {GraphKind::ControlFlow, {{"1-way ctrl flow", black}, {"2-way ctrl flow", blue}}},
        {GraphKind::DataFlow, {{"1-way data flow", black}, {"2-way data flow", Graphavel::kGreen}}},
        {GraphKind::Instantiate, {{"1-way instantiate", black}, {"2-way instantiate", red}}},
        {GraphKind::DataDeclarations,
         {{"1-way data def", black}, {"2-way data def", red}, {"Instantiate", blue}}},
        {GraphKind::FormShow, {{"Form.Show", black}, {"2-way show", red}}},
    };
    for (const auto& [kind, entries] : cases) {
        legend.ops.clear();
        graphavel.CurrentKind = kind;
        graphavel.DrawLegend();
        ASSERT_FALSE(legend.ops.empty());
        // Drawing starts with a white clear, so a legend drawn for another kind leaves nothing
        // behind.
        EXPECT_EQ(legend.ops[0].kind, "Clear");
        EXPECT_EQ(legend.ops[0].color, Graphavel::kWhite);
        EXPECT_EQ(Entries(), entries) << int(kind);
    }
    // Either hide option adds the grey sample of the hidden procedures.
    for (auto hide : {&GraphOptions::HidePrivateProcs, &GraphOptions::HidePropertyProcs}) {
        GraphOptions::Current() = GraphOptions{};
        GraphOptions::Current().*hide = true;
        legend.ops.clear();
        graphavel.CurrentKind = GraphKind::Procedures;
        graphavel.DrawLegend();
        ASSERT_EQ(Entries().size(), 4u);
        EXPECT_EQ(Entries()[3], (std::pair<std::string, int32_t>{"Hidden procs", Graphavel::kGrey}));
    }
}

TEST_F(LegendTest, ArrowsRunBetweenTheMarginsAndTextsStandWhereThePenStopped) {
    GraphOptions::Current().HidePrivateProcs = true;
    graphavel.CurrentKind = GraphKind::Procedures;
    graphavel.DrawLegend();
    // Margin, width, length of a head stroke and gap between entries. At 15 degrees a stroke of
    // 150 reaches about 144.89 back along the shaft and 38.82 to the side.
    const double m = 30, w = 1800, h = 150, s = 75;
    const double c = h * std::cos(std::numbers::pi / 12), d = h * std::sin(std::numbers::pi / 12);
    const auto lines = legend.Of("Line");
    const auto texts = legend.Of("Text");
    // One-way entries draw three lines; the two-way entry six, right to left first.
    ASSERT_EQ(lines.size(), 3u + 6u + 3u + 3u);
    ASSERT_EQ(texts.size(), 4u);
    // The positions come from sines and cosines, so they are compared with a small tolerance.
    auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
    // Entry 1 at 5 pixels, head at the right end: strokes back to the left at plus and minus 15 degrees.
    EXPECT_TRUE(near(lines[0].x1, m) && near(lines[0].x2, w - m) && near(lines[0].y1, 75) &&
                near(lines[0].y2, 75));
    EXPECT_TRUE(near(lines[1].x2, w - m - c) && near(lines[1].y2, 75 - d));
    EXPECT_TRUE(near(lines[2].x2, w - m - c) && near(lines[2].y2, 75 + d));
    EXPECT_TRUE(near(texts[0].x1, m) && near(texts[0].y1, 75 + d));
    // Entry 2: below the text line and the gap, drawn right to left, then left to right.
    const double y2 = 75 + d + 13 * 15 + s;
    EXPECT_TRUE(near(lines[3].x1, w - m) && near(lines[3].x2, m) && near(lines[3].y1, y2));
    EXPECT_TRUE(near(lines[4].x2, m + c) && near(lines[4].y2, y2 + d));
    EXPECT_TRUE(near(lines[5].x2, m + c) && near(lines[5].y2, y2 - d));
    EXPECT_TRUE(near(lines[6].x1, m) && near(lines[6].x2, w - m) && near(lines[6].y1, y2));
    EXPECT_TRUE(near(texts[1].x1, m) && near(texts[1].y1, y2 + d));
    for (size_t i = 1; i < texts.size(); ++i) EXPECT_GT(texts[i].y1, texts[i - 1].y1);
}

TEST_F(LegendTest, InheritanceLegendShowsImplementsAboveInherits) {
    graphavel.CurrentKind = GraphKind::InheritsImplements;
    // The inheritance kind is left to DrawInheritanceLegend; DrawLegend doesn't even clear the
    // surface for it.
    graphavel.DrawLegend();  // not this kind's legend
    EXPECT_TRUE(legend.ops.empty());
    graphavel.DrawInheritanceLegend();
    using E = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(Entries(), (E{{"Implements", Graphavel::kRed}, {"Inherits", Graphavel::kBlue}}));
    const auto texts = legend.Of("Text");
    EXPECT_LT(texts[0].y1, texts[1].y1);
}

}  // namespace
}  // namespace codrovan
