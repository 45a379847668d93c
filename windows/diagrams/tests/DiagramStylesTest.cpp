// The styles built from tables filled as the analysis leaves them: two projects, a project
// without a project file, files that use each other, and procedures that call each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Utf.h"
#include "tables/ProcModule.h"
#include "tables/modLogModule.h"
#include "tables/tests/TableBuilder.h"
#include "windows/diagrams/DiagramStyles.h"

namespace codrovan {
namespace {

using testing::TableBuilder;

// Each callback is flattened into one string, so a test can compare the calls, their arguments and
// their order in one go. A graph of three nodes gives "fill 3", and counts of no nodes and no
// links give "counts 0 0".
struct RecordingLists final : DiagramLists {
    std::vector<std::string> events;
    void ClearItemLists() override { events.push_back("clear"); }
    void FillItemList(const clsDepGraph& graph) override {
        events.push_back("fill " + std::to_string(graph.Nodes.Count()));
    }
    void UpdateCounts(std::int32_t nodes, std::int32_t links) override {
        events.push_back("counts " + std::to_string(nodes) + " " + std::to_string(links));
    }
    void ShowWarning(std::u16string_view text) override { events.push_back("warning " + ToUtf8(text)); }
    void ClearStartList() override { events.push_back("clear start"); }
    void AddStartEntry(std::u16string_view text, std::int32_t itemData) override {
        events.push_back("start " + ToUtf8(text) + " " + std::to_string(itemData));
    }
};

// The tables hold one case of every kind of link. A and B, both in First, use each other, and A
// also uses C in Second. Procedure Run calls itself, Again in its own module and Far in C, so a
// filter on modules or projects has something to keep and something to drop.
class DiagramStylesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        first = tb.Project(u"First", u"/src/First.vbp");
        second = tb.Project(u"Second", u"/src/Second.vbp");
        a = tb.File(u"/src/A.bas", FileKind::Module, first);
        b = tb.File(u"/src/B.bas", FileKind::Module, first);
        c = tb.File(u"/src/C.bas", FileKind::Module, second);
        for (auto [file, name] : {std::pair{a, u"A"}, std::pair{b, u"B"}, std::pair{c, u"C"}}) {
            const std::int32_t vbModule = tb.Module(name, file);
            tb.Declarations(vbModule);
            modules.push_back(vbModule);
        }
        FileModule::AddDependency(a, b);
        FileModule::AddDependency(b, a);
        FileModule::AddDependency(a, c);
        pa = TableBuilder::Proc(modules[0], u"Run");
        pa2 = TableBuilder::Proc(modules[0], u"Again");
        pc = TableBuilder::Proc(modules[2], u"Far");
        modLogModule::BuildLogModules();
        Procs()[pa].Callees = {pa, pa2, pc};
        ProcModule::BuildCallerLists();
    }

    // Builds the graph for a style and returns its DOT text. A fresh build leaves every node out
    // of the diagram, so the flags are set by hand before the text is made. The events recorded in
    // lists therefore still show the empty diagram.
    std::string Dot(std::int32_t style, bool cross = false) {
        diagram.StyleIndex = style;
        diagram.CrossDazavazOnly = cross;
        styles.BuildStyleGraph();
        for (const NodeRef& node : diagram.DiagramGraph.Nodes) node->flag = true;
        return ToUtf8(diagram.MakeDotText(false));
    }
    // Cuts the text behind its last blank line; the 4 skips the two CR LF pairs. What is left are
    // the link lines and the closing brace, which is why the expected strings end in "}".
    std::string Edges(std::int32_t style, bool cross = false) {
        const std::string dot = Dot(style, cross);
        return dot.substr(dot.rfind("\r\n\r\n") + 4);
    }

    TableBuilder tb;
    std::int32_t first = 0, second = 0, a = 0, b = 0, c = 0, pa = 0, pa2 = 0, pc = 0;
    std::vector<std::int32_t> modules;
    TablesDiagramAnalysis analysis;
    EnterpriseDiagram diagram{analysis};
    RecordingLists lists;
    // Declared last because it is built from diagram and lists, as diagram is built from analysis.
    // Members are constructed in this order and destroyed in reverse.
    DiagramStyles styles{diagram, lists};
};

TEST_F(DiagramStylesTest, FileDependenciesGoIntoOneBlockPerProject) {
    const std::string dot = Dot(0);
    EXPECT_NE(dot.find("  subgraph cluster1 {\r\n  label=\"First\";"), std::string::npos);
    EXPECT_NE(dot.find("  subgraph cluster2 {\r\n  label=\"Second\";"), std::string::npos);
    // A and B stand in the same rank of First's block. Their two opposite dependencies come out as
    // a single red line with dir=both, while A to C stays a plain arrow.
    const std::string ids = std::to_string(a) + "; " + std::to_string(b);
    EXPECT_NE(dot.find("    { rank=same; " + ids + "; }\r\n"), std::string::npos);
    EXPECT_EQ(Edges(0), "    " + std::to_string(a) + "->" + std::to_string(b) +
                            " [dir=both,arrowtail=empty,color=red,weight=10];\r\n    " + std::to_string(a) +
                            "->" + std::to_string(c) + ";\r\n}");
    // Cross-project links only: the pair within the first project goes.
    EXPECT_EQ(Edges(0, true), "    " + std::to_string(a) + "->" + std::to_string(c) + ";\r\n}");
    // Nothing is in the diagram when it is built; then every item is.
    EXPECT_EQ(std::vector<std::string>(lists.events.end() - 3, lists.events.end()),
              (std::vector<std::string>{"clear", "fill 3", "counts 0 0"}));
    // The last build was the one with cross-project links, and all three nodes are flagged by now.
    // That gives three nodes and the single link from A to C.
    std::int32_t nodes = 0, links = 0;
    diagram.CountSelection(nodes, links);
    EXPECT_EQ(std::make_pair(nodes, links), std::make_pair(3, 1));
}

// In style 1, A and B form cluster 1 because they use each other, and their captions start with
// that number. C uses nothing in return, so it stays outside and the count is 2. When no group
// turns up, the warning has to be the last event of the build.
TEST_F(DiagramStylesTest, CircularGroupsAreFoundOrReported) {
    Dot(1);
    std::int32_t boxed = 0;
    for (const NodeRef& node : diagram.DiagramGraph.Nodes) {
        if (node->Cluster == 1) {
            ++boxed;
            EXPECT_EQ(ToUtf8(node->Caption).substr(0, 2), "1 ");
        }
    }
    EXPECT_EQ(boxed, 2);
    Dot(2, true);
    EXPECT_EQ(lists.events.back(), "warning No circular groups found");
}

TEST_F(DiagramStylesTest, ProcedureCallStyles) {
    const std::string run = std::to_string(pa), again = std::to_string(pa2), far = std::to_string(pc);
    EXPECT_EQ(Edges(11), "    " + run + "->" + run + ";\r\n    " + run + "->" + again + ";\r\n    " + run +
                             "->" + far + ";\r\n}");
    // Style 11 shows all three calls, the self-call included. Style 13 drops Run to Run and Run to
    // Again, which stay inside module A, and keeps the call into C.
    EXPECT_EQ(Edges(13), "    " + run + "->" + far + ";\r\n}");
    EXPECT_NE(Dot(11).find("    " + run + " [label=\"A\\n.Run\",color=black];"), std::string::npos);
}

TEST_F(DiagramStylesTest, AProjectWithoutProjectFileIsItsOwnNode) {
    // Without a file entry the project has no file number to serve as node ID, so its node gets
    // the negated project number. Project First does have a project file, and its node uses
    // ProjFileNr instead.
    const std::int32_t folder = tb.Project(u"Loose", u"/src/loose", {.withFileEntry = false});
    const std::int32_t d = tb.File(u"/src/loose/D.bas", FileKind::Module, folder);
    const std::string dot = Dot(15);
    EXPECT_NE(dot.find("    -" + std::to_string(folder) + " [label=\"Loose\",color=black];"),
              std::string::npos);
    EXPECT_NE(dot.find("    -" + std::to_string(folder) + "->" + std::to_string(d) + ";\r\n"),
              std::string::npos);
    EXPECT_NE(
        dot.find("    " + std::to_string(Projs()[first].ProjFileNr) + "->" + std::to_string(a) + ";\r\n"),
        std::string::npos);
}

TEST_F(DiagramStylesTest, EmptyStartListsGiveAnEmptyGraph) {
    // The only cycle among the fixture's procedures is Run calling itself, and the call must
    // return false for it. Style 17 then has nothing to start from, yet the counts are still
    // reported.
    EXPECT_FALSE(styles.FillRecursionList());
    diagram.StyleIndex = 17;
    styles.BuildStyleGraph();
    EXPECT_EQ(diagram.DiagramGraph.Nodes.Count(), 0);
    EXPECT_EQ(lists.events.back(), "counts 0 0");
}

}  // namespace
}  // namespace codrovan
