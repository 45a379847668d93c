// The diagram window without its widgets: the style changes over tables filled as the analysis
// leaves them, and the lists, link searches, joins, counts, find and outputs over graphs made by
// hand, with a recording window and scripted prompts.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/ProcModule.h"
#include "tables/modLogModule.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScopedPrinting.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestHost.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/GaugeFormLogic.h"
#include "toolkit/logic/GaugeForms.h"
#include "windows/diagrams/DiagramsModel.h"
#include "windows/diagrams/PictureViewerModel.h"

namespace codrovan {
namespace {

namespace fs = std::filesystem;
using testing::TableBuilder;

// Stands in for the window. Tests read focus.back() for the list that got the focus last, and
// compare hourglass with restored to see that every wait pointer was taken back.
struct RecordingSite final : DiagramsSite {
    std::vector<DiagramList> focus;
    int hourglass = 0, restored = 0, layouts = 0, dropDowns = 0, finds = 0;
    std::vector<int> states;
    void DropDownStyleBox() override { ++dropDowns; }
    void SetWindowState(int state) override { states.push_back(state); }
    void ShowFindDialog() override { ++finds; }
    std::vector<std::u16string> printed;
    void Changed() override {}
    void SetFocus(DiagramList list) override { focus.push_back(list); }
    void ShowHourglass() override { ++hourglass; }
    void RestoreMousePointer() override { ++restored; }
    void LayOut() override { ++layouts; }
    void PrintPreview(const std::u16string& app, const StdPicture& picture,
                      const std::u16string& title) override {
        // The suffix tells a real picture from an empty one, so a print request without a picture
        // cannot pass for a good one.
        printed.push_back(app + u"|" + title + (picture ? u"|picture" : u"|none"));
    }
};

// A list sink that records what the list told it.
struct RecordingSink final : DiagramListSink {
    std::vector<std::string> events;
    void Reset() override { events.push_back("reset"); }
    void TextChanged(std::int32_t row) override { events.push_back("text " + std::to_string(row)); }
    void SelectionChanged() override { events.push_back("selection"); }
};

// The use member registers this opener with the test host during construction, so declaring one in
// a test is enough. A caption is recorded only if a picture came with it; a view without one
// leaves captions empty and fails the comparison.
struct RecordingOpener final : PictureViewerOpener {
    std::vector<std::u16string> captions;
    TestHost::Use<PictureViewerOpener> use{TestHost::Instance().pictureViewers_, *this};
    void DisplayPicture(const StdPicture& picture, std::u16string_view caption, int, bool) override {
        if (picture) captions.emplace_back(caption);
    }
    void DisplayFilename(std::u16string_view, std::u16string_view, bool, bool, std::u16string_view) override {
    }
};

// Progress windows whose work runs as they open.
struct RunningGauge final : GaugeFormWindow {
    // Set by the factory in RunningGauges before the window is shown. ShowModal uses it without a
    // check.
    GaugeFormLogic* logic = nullptr;
    bool shown = false;
    void ShowModal() override {
        // Must be set before Activated, because the work runs inside that call and may close the
        // window. Set afterwards, it would mark a closed window as shown.
        shown = true;
        logic->Activated();
    }
    void Close() override { shown = false; }
    bool IsShown() const override { return shown; }
    void SetTitle(const std::u16string&) override {}
    std::u16string Title() const override { return {}; }
    void EnableCancel(bool) override {}
    void ClearBar() override {}
    void FillBar(double) override {}
    void Yield() override {}
};
// Every request for a progress window gets a new logic object on the same window. The member order
// matters: installed is destroyed first, while the window and logic its lambda uses still exist,
// and logic goes before the window it points to.
struct RunningGauges {
    RunningGauge window;
    std::shared_ptr<GaugeFormLogic> logic;
    ScopedGaugeForms installed{[this] {
        logic = std::make_shared<GaugeFormLogic>(&window);
        window.logic = logic.get();
        return logic;
    }};
};

// Expected prompts are compared with title, icon and buttons as well as text, so a right text
// under the wrong icon still fails. The two helpers differ in the icon alone.
Prompt Warning(const std::u16string& text) {
    return Prompt::Message(u"Codrovan", text, MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly);
}
Prompt Information(const std::u16string& text) {
    return Prompt::Message(u"Codrovan", text, MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly);
}

// Keeps the order of the rows, so a comparison with the result checks the sorting of the list too.
std::vector<std::string> Texts(const DiagramItemList& list) {
    std::vector<std::string> texts;
    for (const std::u16string& text : list.Texts()) texts.push_back(ToUtf8(text));
    return texts;
}

// Replaces the selection instead of adding to it. Every row whose text matches is selected, and a
// text that is not in the list is passed over silently.
void Select(DiagramItemList& list, std::initializer_list<const char*> texts) {
    list.SelectNone();
    for (std::int32_t row = 0; row < list.Count(); ++row)
        for (const char* text : texts)
            if (ToUtf8(list.At(row).text) == text) list.SetSelected(row, true);
}

// Tables with projects of files that use each other and procedures that call each other.
struct Tables {
    TableBuilder tb;
    explicit Tables(int projects) {
        const std::int32_t first = tb.Project(u"First", u"/src/First.vbp");
        // With one project, second is the same number as first. C then belongs to First, and no
        // file or call link crosses a project border.
        const std::int32_t second = projects > 1 ? tb.Project(u"Second", u"/src/Second.vbp") : first;
        const std::int32_t a = tb.File(u"/src/A.bas", FileKind::Module, first);
        const std::int32_t b = tb.File(u"/src/B.bas", FileKind::Module, first);
        const std::int32_t c = tb.File(u"/src/C.bas", FileKind::Module, second);
        std::vector<std::int32_t> modules;
        for (auto [file, name] : {std::pair{a, u"A"}, std::pair{b, u"B"}, std::pair{c, u"C"}}) {
            const std::int32_t vbModule = tb.Module(name, file);
            tb.Declarations(vbModule);
            modules.push_back(vbModule);
        }
        FileModule::AddDependency(a, b);
        FileModule::AddDependency(b, a);
        FileModule::AddDependency(a, c);
        const std::int32_t pa = TableBuilder::Proc(modules[0], u"Run");
        const std::int32_t pa2 = TableBuilder::Proc(modules[0], u"Again");
        const std::int32_t pc = TableBuilder::Proc(modules[2], u"Far");
        modLogModule::BuildLogModules();
        // Run calls itself, Again in its own module and Far in module C. The callees can be set
        // only once all three procedures have their numbers, and the caller lists are built after
        // that.
        Procs()[pa].Callees = {pa, pa2, pc};
        ProcModule::BuildCallerLists();
    }
};

class DiagramsModelTest : public ::testing::Test {
  protected:
    // A graph of named nodes (ID = position) and edges "A>B".
    void UseGraph(std::initializer_list<const char*> names, std::initializer_list<const char*> edges,
                  std::initializer_list<const char*> inDiagram = {}) {
        clsDepGraph graph;
        std::map<std::string, NodeRef> byName;
        std::int32_t id = 0;
        for (const char* name : names) {
            NodeRef node = graph.AddNode(u"K" + FromUtf8(std::to_string(++id)));
            // IDs count from 1, so the first name gets ID 1 and key K1. Style gets the same number
            // and is therefore never 0, which lets the join test see that joining resets it.
            node->ID = id;
            node->Name = node->Caption = FromUtf8(name);
            node->Style = id;
            byName[name] = node;
        }
        for (const std::string edge : edges) {
            // For "A>B" the sign is at position 1, so the link runs from substr(0, 1), "A", to
            // substr(2), "B". A name missing from names makes at() throw, so a mistyped link
            // cannot go unnoticed.
            const size_t at = edge.find('>');
            graph.AddEdge(byName.at(edge.substr(0, at)), byName.at(edge.substr(at + 1)));
        }
        // The flags have to be set before the graph is handed over, because the model sorts the
        // nodes into its Selected and Available lists at that point.
        for (const char* name : inDiagram) byName.at(name)->flag = true;
        model.UseGraph(std::move(graph));
        // The graph has been moved into the model, but these handles still refer to the same
        // nodes. Tests use them to look at names and styles after an operation.
        nodes = std::move(byName);
    }

    ScriptedPrompts prompts;
    TablesDiagramAnalysis analysis;
    RecordingSite site;
    // Built from site and analysis, so both are declared above it and outlive it.
    DiagramsModel model{site, analysis};
    std::map<std::string, NodeRef> nodes;
};

TEST_F(DiagramsModelTest, CountsGiveTheWarningByLinksAlone) {
    // Before any graph is set the texts read "0 nodes" and "0 links". Once a graph has been given,
    // even one with an empty diagram, they take the "(s)" form.
    EXPECT_EQ(model.NodesText(), u"0 nodes");
    EXPECT_EQ(model.EdgesText(), u"0 links");
    // The cases sit on both sides of each limit: 200, 400 and 1000 links. Each value is the first
    // with its warning or the last before the next one.
    const struct {
        int links;
        const char* warning;
    } cases[] = {{199, ""},
                 {200, "Diagram may be hard to read"},
                 {399, "Diagram may be hard to read"},
                 {400, "Diagram may be too large"},
                 {999, "Diagram may be too large"},
                 {1000, "Diagram too large?"}};
    for (const auto& c : cases) {
        // The second round adds 700 nodes without links. 199 links then come with 899 nodes and
        // must still give no warning, which shows that nodes play no part in the choice.
        for (const int extraNodes : {0, 700}) {
            // Self-links count one link each; nodes without links add nodes only.
            clsDepGraph graph;
            for (int i = 1; i <= c.links + extraNodes; ++i) {
                NodeRef node = graph.AddNode(u"K" + FromUtf8(std::to_string(i)));
                node->Caption = u"N";
                node->flag = true;
                if (i <= c.links) graph.AddEdge(node, node);
            }
            model.UseGraph(std::move(graph));
            EXPECT_EQ(ToUtf8(model.EdgesText()), std::to_string(c.links) + " link(s)");
            EXPECT_EQ(ToUtf8(model.NodesText()), std::to_string(c.links + extraNodes) + " node(s)");
            EXPECT_EQ(model.WarningVisible(), *c.warning != 0) << c.links;
            if (*c.warning) {
                EXPECT_EQ(ToUtf8(model.WarningText()), c.warning);
            }
            EXPECT_TRUE(model.OutputsEnabled());
        }
    }
    // A is in the graph but not in the diagram. The counts and the output buttons go by the
    // diagram, so everything is at zero and switched off although an item is available.
    UseGraph({"A"}, {});
    EXPECT_EQ(model.NodesText(), u"0 node(s)");
    EXPECT_EQ(model.EdgesText(), u"0 link(s)");
    EXPECT_FALSE(model.OutputsEnabled());
    EXPECT_FALSE(model.WarningVisible());
}

TEST_F(DiagramsModelTest, StyleChangesKeepOrRebuildTheDiagram) {
    Tables tables(2);
    model.Load();
    EXPECT_EQ(model.StyleIndex(), 0);
    EXPECT_EQ(model.Selected().Count(), 0);
    EXPECT_GT(model.Available().Count(), 0);
    // A kept change carries all items over, as from 4 to 5, and Available stays empty. A
    // rebuilding change, as from 9 to 10, starts with an empty diagram.
    const struct {
        int from, to;
        bool kept;
    } cases[] = {{4, 5, true}, {11, 13, true}, {9, 10, false}, {5, 9, true}, {13, 4, false}};
    for (const auto& c : cases) {
        model.ChangeStyle(c.from);
        model.AddAllItems();
        const std::int32_t items = model.Selected().Count();
        // Guards the comparison below: with no items to begin with, a lost diagram would look the
        // same as a kept one.
        ASSERT_GT(items, 0) << c.from;
        model.ChangeStyle(c.to);
        EXPECT_EQ(model.Selected().Count(), c.kept ? items : 0) << c.from << " to " << c.to;
        if (c.kept) {
            EXPECT_EQ(model.Available().Count(), 0);
        }
    }
    // Two projects: the cross-project box is usable but in styles 1, 2 and 14-17.
    for (int style = 0; style < 18; ++style) {
        model.ChangeStyle(style);
        EXPECT_TRUE(model.CrossVisible());
        EXPECT_EQ(model.CrossEnabled(), !(style == 1 || style == 2 || style >= 14)) << style;
        EXPECT_EQ(model.StartListVisible(), style >= 16);
    }
    // A click keeps the items and refreshes the counts; after a join it builds anew.
    model.ChangeStyle(11);
    model.AddAllItems();
    // Of the three calls only Run to Far crosses projects. Turning the box on must therefore
    // change the link count while all three procedures remain in the diagram.
    const std::u16string links = model.EdgesText();
    model.CrossProjectClicked(true);
    EXPECT_EQ(model.Selected().Count(), 3);
    EXPECT_NE(model.EdgesText(), links);
    // Joining all three leaves one item that no style build could produce. The model notes this in
    // RebuildOnStyleChange, so the next click on the box throws the joined item away and offers
    // the three procedures again.
    model.Selected().SelectAll();
    model.JoinSelectedItems();
    EXPECT_EQ(model.Selected().Count(), 1);
    EXPECT_TRUE(model.RebuildOnStyleChange());
    model.CrossProjectClicked(false);
    EXPECT_EQ(model.Selected().Count(), 0);
    EXPECT_EQ(model.Available().Count(), 3);
    // After a join even 4 to 5 is a full build.
    model.ChangeStyle(4);
    model.AddAllItems();
    Select(model.Selected(), {"A", "B"});
    model.JoinSelectedItems();
    // The same step from 4 to 5 kept its items in the table of cases above. The full build also
    // clears the rebuild mark, so later changes may keep their items again.
    model.ChangeStyle(5);
    EXPECT_EQ(model.Selected().Count(), 0);
    EXPECT_FALSE(model.RebuildOnStyleChange());
}

TEST_F(DiagramsModelTest, OneProjectHidesTheCrossProjectBox) {
    // All three files fall into First here. The box must be hidden and disabled in every style,
    // including those where two projects would enable it.
    Tables tables(1);
    model.Load();
    for (int style = 0; style < 18; ++style) {
        model.ChangeStyle(style);
        EXPECT_FALSE(model.CrossVisible()) << style;
        EXPECT_FALSE(model.CrossEnabled()) << style;
    }
}

TEST_F(DiagramsModelTest, LinkSearchesListItemsOutsideTheDiagram) {
    // A cycle A > B > C > A, with C > D and E > A; A is in the diagram.
    const struct {
        // Direction 0 walks links backwards to the items that lead to A, 2 walks them forwards,
        // and 1 does both. The levels value is an index: 0 stands for one level, 1 for two and 5
        // for no limit.
        int direction;
        int levels;
        std::vector<std::string> linked;
    } cases[] = {
        {0, 0, {"C", "E"}},       // From, 1 level
        {2, 0, {"B"}},            // To, 1 level
        {1, 0, {"B", "C", "E"}},  // Both, 1 level: C once
        {2, 5, {"B", "C", "D"}},  // To, indefinite, around the cycle
        {0, 5, {"B", "C", "E"}},  // From, indefinite
        {1, 5, {"B", "C", "E"}},  // Both: the To pass does not go on through C
        {2, 1, {"B", "C"}},       // To, 2 levels
    };
    for (const auto& c : cases) {
        // Each case gets a new graph, so that neither marks left on the nodes by a search nor
        // entries in the lists carry over to the next one.
        UseGraph({"A", "B", "C", "D", "E"}, {"A>B", "B>C", "C>A", "C>D", "E>A"}, {"A"});
        model.SetLevelsIndex(c.levels);
        Select(model.Selected(), {"A"});
        // Going forwards without limit, the search passes B, C and D and comes back to A, which is
        // not listed because it is in the diagram. With both directions, the backward pass has
        // already reached C, E and B. The forward pass stops at reached nodes, so D, which lies
        // behind C, is missing from that result.
        model.FindLinks(c.direction);
        EXPECT_EQ(Texts(model.Linked()), c.linked) << c.direction << " " << c.levels;
        EXPECT_EQ(model.LinkedVisible(), true);
        EXPECT_EQ(ToUtf8(model.LinkedText()), std::to_string(c.linked.size()) + " items available");
        EXPECT_EQ(site.focus.back(), DiagramList::Linked);
    }
    // "<<" skips an item that entered the diagram meanwhile and drops its entry.
    UseGraph({"A", "B", "C", "D", "E"}, {"A>B", "B>C", "C>A", "C>D", "E>A"}, {"A"});
    model.SetLevelsIndex(5);
    Select(model.Selected(), {"A"});
    model.FindLinks(2);
    Select(model.Available(), {"B"});
    model.AddSelectedItems();
    // False takes all entries, whether selected or not. B was moved by hand after the search, so
    // just C and D are added. The emptied list is hidden again and the focus goes to the diagram's
    // items.
    model.AddLinkedItems(false);
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(model.Linked().Count(), 0);
    EXPECT_FALSE(model.LinkedVisible());
    EXPECT_EQ(site.focus.back(), DiagramList::Selected);
    EXPECT_EQ(Texts(model.Available()), (std::vector<std::string>{"E"}));
    prompts.ExpectPrompts({});
}

TEST_F(DiagramsModelTest, IndefiniteLevelsEndOnALongCycle) {
    std::vector<NodeRef> chain;
    for (int i = 0; i < 5000; ++i) chain.push_back(clsDepGraphNode::New());
    clsDepGraph graph;
    for (int i = 0; i < 5000; ++i) graph.AddEdge(chain[i], chain[(i + 1) % 5000]);
    // The 0 sets no limit on the levels here, since all 5000 links are followed. The search must
    // end by itself when the ring closes. The start node does not count as reached at the outset,
    // so it appears once, as the last entry.
    const std::vector<NodeRef> reached = DiagramsModel::CollectLinked({chain[0]}, true, 0, 1);
    EXPECT_EQ(reached.size(), 5000u);
    EXPECT_EQ(reached.back(), chain[0]);
    // The mark holds the distance from the start: the last node of the ring is 4999 links away.
    EXPECT_EQ(chain[4999]->TempValue, 4999.0f);
    // Opens the ring by taking the links off every node before the handles go out of scope.
    for (const NodeRef& node : chain) node->RemoveEdges();
}

TEST_F(DiagramsModelTest, JoinCleanAndRemove) {
    UseGraph({"A", "B", "C", "D", "E"}, {"A>D", "C>E", "B>B"}, {"A", "B", "C", "D", "E"});
    Select(model.Selected(), {"A", "B", "C"});
    model.JoinSelectedItems();
    // The first selected item absorbs the others, taken from the end of the list: A, then C, then
    // B. The caption joins the names with spaces, while Name puts each on its own line.
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"A C B", "D", "E"}));
    EXPECT_EQ(nodes["A"]->Name, u"A\r\nC\r\nB");
    EXPECT_EQ(nodes["A"]->Style, 0);
    // Five nodes less the two absorbed ones, B and C. They leave the graph itself, not just the
    // diagram.
    EXPECT_EQ(model.Diagram().DiagramGraph.Nodes.Count(), 3);
    EXPECT_TRUE(model.RebuildOnStyleChange());
    // The joined node took over the links of C and B (its own self-link is not taken over).
    EXPECT_EQ(model.EdgesText(), u"2 link(s)");

    // Clean keeps a node linked only to itself.
    UseGraph({"A", "B", "C", "D", "E"}, {"A>A", "C>D"}, {"A", "B", "C", "D"});
    // B has no link at all, so it goes back to Available beside E, which was never in the diagram.
    // C and D stay, as one link has both of them as its ends.
    model.CleanUnconnected();
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"A", "C", "D"}));
    EXPECT_EQ(Texts(model.Available()), (std::vector<std::string>{"B", "E"}));

    // RemoveItems(False) keeps only the selected entries; RemoveItems(True) takes them out.
    UseGraph({"A", "B", "C", "D", "E"}, {}, {"A", "B", "C", "D", "E"});
    Select(model.Selected(), {"B", "D"});
    model.RemoveItems(false);
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(Texts(model.Available()), (std::vector<std::string>{"A", "C", "E"}));
    Select(model.Selected(), {"B"});
    model.RemoveItems(true);
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"D"}));
    // Join, clean and both kinds of removal have run by now. Equal counts mean that none of them
    // left the wait pointer on.
    EXPECT_EQ(site.hourglass, site.restored);
    model.RemoveAllItems();
    EXPECT_EQ(model.Selected().Count(), 0);
    EXPECT_EQ(model.Available().Count(), 5);
    EXPECT_EQ(site.focus.back(), DiagramList::Available);
    EXPECT_FALSE(model.OutputsEnabled());
    prompts.ExpectPrompts({});
}

TEST_F(DiagramsModelTest, FindStartsAfterTheCurrentEntryAndWraps) {
    UseGraph({"gamma", "alphabet", "Beta", "alpha"}, {});
    RecordingSink sink;
    model.Available().SetSink(&sink);
    // With everything selected first, the count of 1 below shows that a find clears the old
    // selection before it marks its match.
    model.Available().SelectAll();
    // The cases run in sequence on one list, sorted as alpha, alphabet, Beta, gamma, and each
    // starts from the entry the last one found. "alph" gives row 0, then 1, then wraps to 0. The
    // text is a pattern: "[!a]eta" finds Beta because B is not an a, "g?m#" fails because # wants
    // a digit, and the unclosed "[ab" counts as not found instead of raising an error.
    const struct {
        const char* text;
        bool caseSensitive;
        int current;  // -1: no match
    } cases[] = {{"alph", false, 0}, {"alph", false, 1}, {"alph", false, 0},  {"BETA", false, 2},
                 {"BETA", true, -1}, {"[ab", false, -1}, {"g?m#", false, -1}, {"[!a]eta", false, 2}};
    std::vector<Prompt> expected;
    for (const auto& c : cases) {
        // The answer has to be queued before the search, because the message appears while Find is
        // still running.
        if (c.current < 0) prompts.Answer(MsgBoxResult::vbOK);
        model.Find(FromUtf8(c.text), c.caseSensitive);
        if (c.current < 0) {
            expected.push_back(Information(u"Search text not found."));
            continue;
        }
        EXPECT_EQ(model.Available().Current(), c.current) << c.text;
        EXPECT_EQ(model.Available().SelectedCount(), 1);
        EXPECT_TRUE(model.Available().At(c.current).selected);
        EXPECT_EQ(sink.events.back(), "selection");
    }
    EXPECT_EQ(Texts(model.Available()), (std::vector<std::string>{"alpha", "alphabet", "Beta", "gamma"}));
    prompts.ExpectPrompts(expected);
    // The sink is a local and the model lives longer, so it is detached before it goes out of
    // scope. Otherwise the list would keep a pointer to a destroyed object.
    model.Available().SetSink(nullptr);
}

TEST_F(DiagramsModelTest, BadInputGetsItsWarning) {
    UseGraph({"A", "B"}, {"A>B"}, {"A"});
    // One answer for each of the six calls below that must end in a warning.
    // DiagramSelectionChanged gives none.
    for (int i = 0; i < 6; ++i) prompts.Answer(MsgBoxResult::vbOK);
    model.AddSelectedItems();
    model.RemoveItems(true);
    model.FindLinks(1);
    model.AddLinkedItems(true);
    model.AddLinkedItems(false);
    Select(model.Selected(), {"A"});
    // There is no list widget to report the new selection, so the test does it. One selected item
    // is enough to find links but too few to join, which is what the two button states at the end
    // show.
    model.DiagramSelectionChanged();
    model.JoinSelectedItems();
    prompts.ExpectPrompts({Warning(u"Pick one or more items."), Warning(u"Select items to remove."),
                           Warning(u"Pick one or more items in the \"Selected items\" list."),
                           Warning(u"Pick some linked items to add."), Warning(u"Find some links first."),
                           Warning(u"Select 2 or more items to join them.")});
    // Each warning moves the focus to the list where the missing selection has to be made, in the
    // order of the calls above.
    EXPECT_EQ(site.focus,
              (std::vector<DiagramList>{DiagramList::Available, DiagramList::Selected, DiagramList::Selected,
                                        DiagramList::Linked, DiagramList::Linked, DiagramList::Selected}));
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"A"}));
    EXPECT_TRUE(model.FindLinksEnabled());
    EXPECT_FALSE(model.JoinEnabled());
}

TEST_F(DiagramsModelTest, OutputsViewPrintSaveAndVisio) {
    Tables tables(2);
    model.Load();
    model.AddAllItems();
    const std::u16string title = model.Diagram().DiagramTitle();
    RecordingOpener opener;
    model.View();
    EXPECT_EQ(opener.captions, (std::vector<std::u16string>{u"Enterprise Diagrams - " + title}));
    model.Print();
    EXPECT_EQ(site.printed, (std::vector<std::u16string>{u"Codrovan v10.3.02|" + title + u"|picture"}));

    const std::string folder = testing::TestTempPath("diagrams-model");
    // Clears what an earlier run may have left, so the check for the files at the end proves that
    // this run wrote them.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string png = folder + "/diagram.png";
    const std::string vdx = folder + "/diagram.vdx";
    // "diagram.png" typed while the dialog shows its first filter (GIF) is a PNG file.
    prompts.AnswerFile(FromUtf8(png), 1)
        .Answer(MsgBoxResult::vbOK)
        .AnswerFile(FromUtf8(vdx), 7)
        .AnswerFile(u"", 0);
    model.VisioExporter().TemplatePath = FromUtf8(CODROVAN_SOURCE_ROOT "/windows/diagrams/EntDiag1.vtx");
    // Has to be in place before the saves: a progress window opened by one of them then does its
    // work at once, without an event loop.
    RunningGauges gauges;
    // The first save writes the PNG and confirms it with a message, the second writes the Visio
    // file without one, and the third is cancelled by its empty file name. That makes three file
    // dialogs and one message, four requests in all.
    model.Save();
    model.Save();
    model.Save();
    ASSERT_EQ(prompts.Requests().size(), 4u);
    const auto& first = std::get<FileDialogRequest>(prompts.Requests()[0]);
    EXPECT_EQ(first.filterIndex, 1);
    EXPECT_EQ(first.title, u"Save chart as");
    EXPECT_EQ(first.filter, DiagramsModel::kSaveFilter);
    EXPECT_EQ(static_cast<std::uint32_t>(first.flags), 34822u);
    // The type of the last save is offered again. The name ending in .png turned the first filter
    // into type 2, so the second dialog opens with 2. The third opens with 7 from the Visio file,
    // and cancelling it leaves 7 in place.
    EXPECT_EQ(std::get<FileDialogRequest>(prompts.Requests()[2]).filterIndex, 2);
    EXPECT_EQ(std::get<FileDialogRequest>(prompts.Requests()[3]).filterIndex, 7);
    EXPECT_EQ(model.SaveTypeIndex(), 7);
    prompts.ExpectPrompts({Prompt::Save(u"Save chart as", DiagramsModel::kSaveFilter),
                           Information(u"Diagram saved to\r\n" + FromUtf8(png)),
                           Prompt::Save(u"Save chart as", DiagramsModel::kSaveFilter),
                           Prompt::Save(u"Save chart as", DiagramsModel::kSaveFilter)});
    // Checks the content and not just the name: a GIF written under the name diagram.png would
    // fail here. The pngcheck program must be installed for this test.
    EXPECT_EQ(testing::RunStatus({"pngcheck", "-q", png}), 0);
    EXPECT_TRUE(fs::exists(vdx));
    EXPECT_EQ(site.hourglass, site.restored);
}

TEST_F(DiagramsModelTest, KeysRunTheOperationsOfTheButtons) {
    using namespace DiagramKey;
    Tables tables(2);
    model.Load();
    // At the first style there is nothing above, so the style stays at 0, but the key still counts
    // as handled. The same holds for Down at style 17, the last one.
    EXPECT_TRUE(model.KeyDown(DiagramList::Available, Up, CtrlMask | AltMask));
    EXPECT_EQ(model.StyleIndex(), 0);
    model.ChangeStyle(17);
    EXPECT_TRUE(model.KeyDown(DiagramList::Other, Down, CtrlMask | AltMask));
    EXPECT_EQ(model.StyleIndex(), 17);
    model.ChangeStyle(4);
    model.AddAllItems();
    const std::int32_t items = model.Selected().Count();
    // Goes through the same rules as choosing the style in the box: 4 to 5 keeps the items, and Up
    // brings back 4.
    model.KeyDown(DiagramList::Selected, Down, CtrlMask | AltMask);
    EXPECT_EQ(model.StyleIndex(), 5);
    EXPECT_EQ(model.Selected().Count(), items);
    model.KeyDown(DiagramList::Selected, Up, CtrlMask | AltMask);
    EXPECT_EQ(model.StyleIndex(), 4);

    // Ctrl+Delete, Ctrl+Subtract and Ctrl+Minus act as "<<".
    for (const std::int16_t key : {Delete, Subtract, Minus}) {
        UseGraph({"A", "B", "C", "D", "E"}, {"A>A"}, {"A", "B", "C", "D", "E"});
        // The focus is on the Linked list, yet the keys clear the whole diagram, so the focused
        // list makes no difference to them.
        EXPECT_TRUE(model.KeyDown(DiagramList::Linked, key, CtrlMask));
        EXPECT_EQ(model.Available().Count(), 5);
        EXPECT_EQ(model.NodesText(), u"0 node(s)");
        EXPECT_FALSE(model.WarningVisible());
        EXPECT_FALSE(model.OutputsEnabled());
        EXPECT_EQ(site.focus.back(), DiagramList::Available);
    }
    // Shift+Delete keeps the selected two; Delete alone takes them out.
    const struct {
        std::int16_t shift;
        std::vector<std::string> left;
    } deletes[] = {{ShiftMask, {"B", "D"}}, {0, {"A", "C", "E"}}, {AltMask, {"A", "B", "C", "D", "E"}}};
    for (const auto& c : deletes) {
        UseGraph({"A", "B", "C", "D", "E"}, {}, {"A", "B", "C", "D", "E"});
        Select(model.Selected(), {"B", "D"});
        EXPECT_TRUE(model.KeyDown(DiagramList::Selected, Delete, c.shift));
        EXPECT_EQ(Texts(model.Selected()), c.left) << c.shift;
    }
    // Right with nothing selected does nothing; Insert says so; Ctrl+Insert adds all.
    UseGraph({"A", "B", "C"}, {});
    EXPECT_TRUE(model.KeyDown(DiagramList::Available, Right, 0));
    EXPECT_TRUE(model.KeyDown(DiagramList::Available, Left, 0));
    prompts.ExpectPrompts({});
    prompts.Answer(MsgBoxResult::vbOK);
    EXPECT_TRUE(model.KeyDown(DiagramList::Available, Insert, 0));
    prompts.ExpectPrompts({Warning(u"Pick one or more items.")});
    Select(model.Available(), {"B"});
    // Right takes the items selected in Available even when the focus is on a button.
    EXPECT_TRUE(model.KeyDown(DiagramList::FindButton, Right, 0));
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"B"}));
    // Returns false although all items are added: the result tells whether the key was used up,
    // not whether something happened. Ctrl+Plus in the start list behaves alike.
    EXPECT_FALSE(model.KeyDown(DiagramList::Style, Insert, CtrlMask));
    EXPECT_EQ(model.Selected().Count(), 3);
    model.RemoveAllItems();
    EXPECT_FALSE(model.KeyDown(DiagramList::Start, Plus, CtrlMask));
    EXPECT_EQ(model.Selected().Count(), 3);
    // The Linked list: Ctrl+Add adds all linked, Left the selected ones.
    UseGraph({"A", "B", "C"}, {"A>B", "A>C"}, {"A"});
    Select(model.Selected(), {"A"});
    model.FindLinks(2);
    Select(model.Linked(), {"C"});
    // C moves into the diagram and its entry leaves the Linked list, so B is the one entry left
    // for Ctrl+Add.
    EXPECT_TRUE(model.KeyDown(DiagramList::Linked, Left, 0));
    EXPECT_EQ(Texts(model.Linked()), (std::vector<std::string>{"B"}));
    EXPECT_TRUE(model.KeyDown(DiagramList::Linked, Add, CtrlMask));
    EXPECT_EQ(Texts(model.Selected()), (std::vector<std::string>{"A", "B", "C"}));

    // F4: left to the style box there; elsewhere it opens the box's list once.
    EXPECT_FALSE(model.KeyDown(DiagramList::Style, F4, 0));
    EXPECT_EQ(site.dropDowns, 0);
    EXPECT_FALSE(model.KeyDown(DiagramList::Selected, F4, 0));
    EXPECT_EQ(site.dropDowns, 1);
    EXPECT_TRUE(model.KeyDown(DiagramList::Other, F5, AltMask));
    EXPECT_TRUE(model.KeyDown(DiagramList::Other, F10, AltMask));
    EXPECT_EQ(site.states, (std::vector<int>{0, 2}));
    // Ctrl+A selects all of the focused list; Ctrl+F finds.
    model.RemoveAllItems();
    // Control characters carry the place of the letter in the alphabet, so Ctrl+A arrives as 1 and
    // Ctrl+F as 6. The style box has no entries to select and therefore passes Ctrl+A on, while
    // Ctrl+F works from there too.
    EXPECT_TRUE(model.KeyPress(DiagramList::Available, 1));
    EXPECT_EQ(model.Available().SelectedCount(), 3);
    EXPECT_FALSE(model.KeyPress(DiagramList::Style, 1));
    EXPECT_TRUE(model.KeyPress(DiagramList::Style, 6));
    EXPECT_EQ(site.finds, 1);
    prompts.ExpectPrompts({});
}

TEST_F(DiagramsModelTest, DropsActOnTheSourceSelection) {
    // Each source list has exactly one selected item, so the result shows which list a drop acted
    // on: A in Selected, C in Linked and D in Available. Dropping Linked on Selected adds C, and
    // dropping Selected on Available takes A out and leaves B.
    const struct {
        DiagramList source, target;
        bool allowed;
        std::vector<std::string> diagram;
    } cases[] = {
        {DiagramList::Available, DiagramList::Selected, true, {"A", "B", "D"}},
        {DiagramList::Linked, DiagramList::Selected, true, {"A", "B", "C"}},
        {DiagramList::Selected, DiagramList::Available, true, {"B"}},
        {DiagramList::Linked, DiagramList::Available, false, {"A", "B"}},
        {DiagramList::Selected, DiagramList::Selected, false, {"A", "B"}},
        {DiagramList::Available, DiagramList::Available, false, {"A", "B"}},
        {DiagramList::Available, DiagramList::Linked, false, {"A", "B"}},
        {DiagramList::Selected, DiagramList::Linked, false, {"A", "B"}},
    };
    for (const auto& c : cases) {
        UseGraph({"A", "B", "C", "D"}, {"A>C"}, {"A", "B"});
        Select(model.Selected(), {"A"});
        model.FindLinks(2);
        Select(model.Linked(), {"C"});
        Select(model.Available(), {"D"});
        model.StartDrag(c.source);
        EXPECT_EQ(model.DragSourceList(), c.source);
        EXPECT_EQ(model.DropAllowed(c.target), c.allowed);
        // Called for the forbidden targets as well, where it must leave A and B as they are.
        model.Drop(c.target);
        model.EndDrag();
        EXPECT_EQ(model.DragSourceList(), DiagramList::None);
        EXPECT_EQ(Texts(model.Selected()), c.diagram);
    }
    prompts.ExpectPrompts({});
}

TEST(DiagramsLayout, EveryControlInsideAndTheMiddleButtons) {
    const struct { double width, height; } sizes[] = {{8880, 4200}, {11280, 6870}, {19200, 14000}};
    for (const auto& size : sizes) {
        for (const bool startShown : {false, true}) {
            std::map<std::string, DiagramPlace> at;
            for (const DiagramPlace& place : DiagramsModel::Layout(size.width, size.height, startShown, 15))
                at.emplace(place.name, place);
            for (const auto& [name, place] : at) {
                EXPECT_GE(place.left, 0) << name;
                EXPECT_GE(place.top, 0) << name;
                // Places with no width or height set are checked by their corner alone, here and
                // in the test of the height below.
                if (place.width > 0) {
                    EXPECT_LE(place.left + place.width, size.width) << name << " " << size.width;
                }
                if (place.height > 0) {
                    EXPECT_LE(place.top + place.height, size.height) << name << " " << size.height;
                }
            }
            const double listsEnd = at.at("Selected").top + at.at("Selected").height;
            EXPECT_DOUBLE_EQ(at.at("All").top + at.at("All").height, listsEnd);
            EXPECT_DOUBLE_EQ(at.at("Linked").top + at.at("Linked").height, listsEnd);
            // Three equal columns share what six gaps of 60 and two button columns of 375 leave.
            // At a width of 8880 that is 7770 / 3 = 2590, and a quarter of it after five more gaps
            // makes cmdDraw 572.5 wide.
            const double W = (size.width - 6 * 60 - 2 * 375) / 3;
            EXPECT_DOUBLE_EQ(at.at("cmdDraw").width, (W - 5 * 60) / 4);
            const double tops[] = {at.at("cmdAdd").top, at.at("cmdAll").top, at.at("cmdRemove").top,
                                   at.at("cmdClear").top};
            // The lowest button starts at 3780 and is 375 high, so the fixed places fit once the
            // lists reach down to 4155.
            if (!startShown && listsEnd >= 4155) {
                EXPECT_EQ(std::vector<double>(tops, tops + 4), (std::vector<double>{1680, 2160, 3300, 3780}));
            } else if (!startShown) {
                // In a lower window the last button ends level with the lists and the others stack
                // upwards in steps of 480. Lists ending at 4000 would put the tops at 2185, 2665,
                // 3145 and 3625.
                EXPECT_DOUBLE_EQ(tops[3], listsEnd - 375);
                for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(tops[i + 1] - tops[i], 480);
            } else {
                // With the start list shown, the buttons follow the top of the All list and not
                // the fixed places, so cmdAll may begin at most 480 below it.
                EXPECT_LE(tops[1], at.at("All").top + 480);
            }
        }
    }
}

}  // namespace
}  // namespace codrovan
