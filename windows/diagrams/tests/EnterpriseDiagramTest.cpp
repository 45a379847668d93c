/*
 * Builds small graphs by hand and checks what EnterpriseDiagram makes of them: counts, titles,
 * labels, collapsed circles and above all the DOT text. The Diagram helper adds nodes and edges by
 * letter, and its Dot method returns the text for the current StyleIndex, so a test can change the
 * style and ask again. Project and module names come from FakeAnalysis. The paper tests also
 * change process-wide state, the locale paper or the environment, and put it back at the end. One
 * of them compiles locales and lets Graphviz draw in child processes.
 */
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/LocaleNumbers.h"
#include "platform/Utf.h"
#include "platform/graphviz/GraphvizRenderer.h"
#include "testsupport/TestTemp.h"
#include "windows/diagrams/EnterpriseDiagram.h"

// Handed to posix_spawnp so that localedef gets this process's environment.
extern char** environ;

namespace codrovan {
namespace {

// Projects and modules are numbered from 1, so number 1 reads element 0. Number 0 or one past the
// end makes at() throw instead of returning a wrong name.
struct FakeAnalysis final : DiagramAnalysis {
    std::vector<std::u16string> projects;
    std::vector<std::u16string> modules;
    std::int32_t ProjectCount() const override { return static_cast<std::int32_t>(projects.size()); }
    std::u16string ProjectName(std::int32_t project) const override {
        return projects.at(static_cast<size_t>(project - 1));
    }
    std::int32_t LogModuleCount() const override { return static_cast<std::int32_t>(modules.size()); }
    std::u16string LogModuleQualifiedName(std::int32_t logModule) const override {
        return modules.at(static_cast<size_t>(logModule - 1));
    }
};

// Nodes "A", "B", ... with IDs 1, 2, ... in the diagram, named and captioned after their letter.
struct Diagram {
    FakeAnalysis analysis;
    // Built from analysis, which therefore has to be declared above it: members are initialised in
    // the order of their declaration.
    EnterpriseDiagram diagram{analysis};
    std::map<char, NodeRef> node;

    NodeRef Add(char name, std::int32_t cluster = 0, std::int32_t style = 0) {
        NodeRef n = diagram.DiagramGraph.AddNode(u"K" + std::u16string(1, static_cast<char16_t>(name)));
        // The node is already in the graph, so the count gives 1 for the first node, 2 for the
        // second. These are the numbers seen in the expected DOT text.
        n->ID = diagram.DiagramGraph.Nodes.Count();
        n->Name = n->Caption = std::u16string(1, static_cast<char16_t>(name));
        n->Cluster = cluster;
        n->Style = style;
        // A node whose flag is false is left out of the counts and the DOT text, along with its
        // edges.
        n->flag = true;
        node[name] = n;
        return n;
    }
    // "AB BC" adds the edges A to B and B to C.
    void Edges(const std::string& pairs) {
        // Each pair takes three characters, two letters and a space. For "AB BC" i is 0 and then
        // 3; the bound on i + 1 lets the last pair go without a space.
        for (size_t i = 0; i + 1 < pairs.size(); i += 3) {
            // A letter that was never added makes at() throw, so a typing error in a test does not
            // pass unnoticed.
            diagram.DiagramGraph.AddEdge(node.at(pairs[i]), node.at(pairs[i + 1]));
        }
    }
    std::string Dot(bool forPostScript = false) { return ToUtf8(diagram.MakeDotText(forPostScript)); }
};

std::pair<int, int> Counts(const EnterpriseDiagram& diagram) {
    std::int32_t nodes = 0;
    std::int32_t links = 0;
    diagram.CountSelection(nodes, links);
    return {nodes, links};
}

// The header for style 0, whose title ends the comment line. Tests with another style look for
// parts of the text or call DotHeader instead.
const std::string kHeader =
    "digraph EnterpriseDiagram {\r\n"
    "  comment=\"Codrovan v10.3.02 diagram - File dependencies\";\r\n"
    "  remincross=true;\r\n"
    "  node [fontsize=8,fontname=\"Arial\",height=0.1,style=filled,fillcolor=floralwhite,shape=box];\r\n"
    "  edge [fontsize=8,fontname=\"Arial\",arrowsize=0.75,arrowhead=empty];\r\n";

TEST(EnterpriseDiagram, CountSelectionCountsEachPairAndSelfLoopOnce) {
    Diagram d;
    d.Add('A');
    d.Add('B');
    d.Add('C');
    // A and B point at each other and count as one link; with B to C and the loop on C that makes
    // three.
    d.Edges("AB BA BC CC");
    EXPECT_EQ(Counts(d.diagram), std::make_pair(3, 3));
    // Without C both its loop and the link from B drop out, leaving two nodes and one link.
    d.node['C']->flag = false;
    EXPECT_EQ(Counts(d.diagram), std::make_pair(2, 1));
    EnterpriseDiagram empty(d.analysis);
    EXPECT_EQ(Counts(empty), std::make_pair(0, 0));
}

TEST(EnterpriseDiagram, TitleLabelsAndKinds) {
    Diagram d;
    EXPECT_EQ(ToUtf8(d.diagram.DiagramTitle()), "File dependencies");
    // Style 17 is the one whose title takes in StartEntryText.
    d.diagram.StyleIndex = 17;
    d.diagram.StartEntryText = u"Module1.Walk(ByVal n As Long) [3]";
    EXPECT_EQ(ToUtf8(d.diagram.DiagramTitle()), "Recursion Module1.Walk(ByVal n As Long) [3]");
    EXPECT_EQ(EnterpriseDiagram::StyleText(14), u"Project dependencies");
    // The styles end at 17; a number past them gives an empty text.
    EXPECT_EQ(EnterpriseDiagram::StyleText(18), u"");

    NodeRef proc = d.Add('P', 0, 8);
    proc->Caption = u"Module1.Walk";
    proc->Name = u"Walk";
    d.diagram.StyleIndex = 11;
    // Style 11 shows the caption, broken before the dot so that the module stands on a line of its
    // own.
    EXPECT_EQ(ToUtf8(d.diagram.NodeLabelText(*proc, false)), "Module1\r\n.Walk");
    d.diagram.StyleIndex = 12;
    // Style 12 draws a block per module, so the short name is enough there. Passing true asks for
    // the full caption all the same.
    EXPECT_EQ(ToUtf8(d.diagram.NodeLabelText(*proc, false)), "Walk");
    EXPECT_EQ(ToUtf8(d.diagram.NodeLabelText(*proc, true)), "Module1\r\n.Walk");
    // The name of a collapsed group is shown as it stands, even where the full caption was asked
    // for.
    proc->Name = u"Circular group 1\r\na";
    EXPECT_EQ(ToUtf8(d.diagram.NodeLabelText(*proc, true)), "Circular group 1\r\na");

    NodeRef event = d.Add('E', 0, 9);
    NodeRef face = d.Add('I', 0, 6);
    EXPECT_EQ(EnterpriseDiagram::NodeKindName(*event), u"Event");
    EXPECT_EQ(EnterpriseDiagram::NodeKindName(*face), u"Interface");
    proc->Style = 15;
    EXPECT_EQ(EnterpriseDiagram::NodeKindName(*proc), u"");
    // The kind follows from the node the link starts at: an event gives Handles, an interface
    // Implements. Between two interfaces it is a plain Link.
    EXPECT_EQ(d.diagram.LinkKind(*event, *proc), u"Handles");
    EXPECT_EQ(d.diagram.LinkKind(*face, *proc), u"Implements");
    EXPECT_EQ(d.diagram.LinkKind(*face, *face), u"Link");
    // In style 3 an event no longer gives Handles, while an interface still gives Implements.
    d.diagram.StyleIndex = 3;
    EXPECT_EQ(d.diagram.LinkKind(*event, *proc), u"Link");
    EXPECT_EQ(d.diagram.LinkKind(*face, *proc), u"Implements");
}

TEST(EnterpriseDiagram, CollapsedGroupsNameTheirMembers) {
    Diagram d;
    for (char c : std::string("abcVWXYZq")) d.Add(c);
    // a, b, c form one circle, V to Z another; self-loops and q's edges make every member's
    // number of edges distinct: a 4, c 3, b 2; V 8, X 6, Y 4, W 3, Z 2. q stands alone.
    d.Edges("ab bc ca ac qa VW WX XY YZ ZV VV VV VV XX XX YY qW");
    clsDepGraph groups = d.diagram.DiagramGraph.StronglyConnected(false);
    // Each node of groups holds the nodes of one component. The call names those with two or more
    // members and returns how many there were; q is not counted.
    EXPECT_EQ(EnterpriseDiagram::CollapseCircularGroups(groups), 2);
    std::map<std::string, std::string> nameOf;
    for (const NodeRef& group : groups.Nodes) {
        if (group->ContainedNodes.Count() >= 2) {
            EXPECT_EQ(group->Style, 2);
            nameOf[ToUtf8(group->Caption)] = ToUtf8(group->Name);
        } else {
            // A component of one node keeps the caption of that node.
            EXPECT_EQ(group->Caption, group->ContainedNodes.Item(1)->Caption);
        }
        EXPECT_EQ(group->Cluster, 0);
    }
    // Both circles must be present first, because operator[] below would add an empty entry for a
    // missing key.
    ASSERT_EQ(nameOf.size(), 2u);
    // The group order of StronglyConnected decides which circle is number 1.
    const bool abcFirst = nameOf.count("1 a c b") == 1;
    const std::string abc = abcFirst ? "1" : "2";
    const std::string v = abcFirst ? "2" : "1";
    EXPECT_EQ(nameOf[abc + " a c b"], "Circular group " + abc + "\r\na\r\nc\r\nb");
    // The caption stops after four members and adds "...", while the name lists all five, one to a
    // line.
    EXPECT_EQ(nameOf[v + " V X Y W ..."], "Circular group " + v + "\r\nV\r\nX\r\nY\r\nW\r\nZ");
}

TEST(EnterpriseDiagram, OneProjectWritesNoBlocksAndRanksPairsWithTheirEdge) {
    Diagram d;
    d.analysis.projects = {u"Only"};
    d.Add('A', 1);
    d.Add('B', 1);
    d.Add('C', 1, 6);
    d.Add('D', 0, 9);
    d.node['D']->flag = true;
    d.Edges("AB BA AC CA CB DA AA");
    // X is not flagged, so neither the node nor the edge from A to it may appear in the text.
    d.Add('X', 1)->flag = false;
    d.Edges("AX");
    // Edges come out node by node, in the order of their source. AB with BA, and AC with CA, each
    // become one red two-way edge followed by its rank line. C to B is blue because C has style 6,
    // and D to A is orange because D has style 9.
    EXPECT_EQ(d.Dot(), kHeader +
                           "    rankdir=LR;\r\n"
                           "    1 [label=\"A\",color=black];\r\n"
                           "    2 [label=\"B\",color=black];\r\n"
                           "    3 [label=\"C\",color=blue,fillcolor=lavender,shape=ellipse];\r\n"
                           "    4 [label=\"D\",color=orange,shape=hexagon];\r\n"
                           "\r\n"
                           "    1->2 [dir=both,arrowtail=empty,color=red,weight=10];\r\n"
                           "    { rank=same; 1; 2; }\r\n"
                           "    1->3 [dir=both,arrowtail=empty,color=red,weight=10];\r\n"
                           "    { rank=same; 1; 3; }\r\n"
                           "    1->1;\r\n"
                           "    3->2 [color=blue];\r\n"
                           "    4->1 [color=orange];\r\n"
                           "}");
    // Read after Dot, which sets it while writing the text.
    EXPECT_FALSE(d.diagram.UseClusters);
}

TEST(EnterpriseDiagram, TwoProjectsWriteOneBlockEachWithTheirRankLines) {
    Diagram d;
    d.analysis.projects = {u"First", u"Se\"cond"};
    d.Add('A', 1);
    d.Add('B', 1);
    // Cluster 0 belongs to no project, so this node is written ahead of the blocks.
    d.Add('C', 0);
    d.Add('D', 2);
    d.Edges("AB BA CD");
    // With blocks the rank lines move inside them, one after each node of the pair, so the pair 1
    // and 2 appears in both orders. The edges follow after the last block, as an edge may join two
    // of them.
    EXPECT_EQ(d.Dot(), kHeader +
                           "    rankdir=LR;\r\n"
                           "    3 [label=\"C\",color=black];\r\n"
                           "\r\n"
                           "  subgraph cluster1 {\r\n"
                           "  label=\"First\";\r\n"
                           "  fontsize=8;fontname=\"Arial\";\r\n"
                           "  fontcolor=black;\r\n"
                           "  color=blue;\r\n"
                           "    1 [label=\"A\",color=black];\r\n"
                           "    { rank=same; 1; 2; }\r\n"
                           "    2 [label=\"B\",color=black];\r\n"
                           "    { rank=same; 2; 1; }\r\n"
                           "    }\r\n"
                           "\r\n"
                           "\r\n"
                           "  subgraph cluster2 {\r\n"
                           "  label=\"Se\\\"cond\";\r\n"
                           "  fontsize=8;fontname=\"Arial\";\r\n"
                           "  fontcolor=black;\r\n"
                           "  color=blue;\r\n"
                           "    4 [label=\"D\",color=black];\r\n"
                           "    }\r\n"
                           "\r\n"
                           "\r\n"
                           "    1->2 [dir=both,arrowtail=empty,color=red,weight=10];\r\n"
                           "    3->4;\r\n"
                           "}");
    EXPECT_TRUE(d.diagram.UseClusters);

    // Data flow: the pair is one plain two-way edge without a rank line, inside blocks too.
    d.diagram.StyleIndex = 5;
    const std::string dataFlow = d.Dot();
    // There is no space before the bracket in this form, unlike in the other edge lines.
    EXPECT_NE(dataFlow.find("    1->2[dir=both,arrowtail=empty];\r\n"), std::string::npos);
    EXPECT_EQ(dataFlow.find("rank=same"), std::string::npos);
}

TEST(EnterpriseDiagram, InheritanceRunsTopDownWithDashedImplementsEdges) {
    Diagram d;
    d.diagram.StyleIndex = 3;
    d.Add('I', 0, 6);
    d.Add('C', 0, 4);
    d.Edges("IC");
    const std::string dot = d.Dot();
    EXPECT_NE(dot.find("Inherits and Implements\";\r\n"), std::string::npos);
    EXPECT_NE(dot.find("\r\n    rankdir=TB;\r\n"), std::string::npos);
    // The edge starts at an interface, node 1. In style 0 such an edge is blue as well, but solid.
    EXPECT_NE(dot.find("    1->2 [color=blue,style=dashed];\r\n"), std::string::npos);
}

TEST(EnterpriseDiagram, CircularGroupsAreRedBlocksAndCohesionVariablesBrown) {
    Diagram d;
    d.diagram.StyleIndex = 1;
    d.Add('A', 1);
    d.Add('B', 1);
    d.Add('C', 0);
    d.Edges("AB BA");
    // A and B form the only circle and C stands alone. No project names are set, so the label can
    // only come from the circle.
    const std::string boxed = d.Dot();
    EXPECT_NE(boxed.find("  label=\"Circular group 1\";\r\n  fontsize=8;fontname=\"Arial\";\r\n"
                         "  fontcolor=black;\r\n  color=red;\r\n"),
              std::string::npos);
    // One block per node; those above the group count stay empty.
    EXPECT_NE(boxed.find("  subgraph cluster3 {\r\n"), std::string::npos);
    EXPECT_EQ(boxed.find("  subgraph cluster4 {"), std::string::npos);

    d.diagram.StyleIndex = 16;
    d.node['C']->Style = 14;
    d.Edges("AC");
    // Here the node the edge points to decides the look: C has style 14, while A has the plain
    // style 0.
    EXPECT_NE(d.Dot().find("    1->3 [color=brown,arrowhead=none];\r\n"), std::string::npos);
}

TEST(EnterpriseDiagram, ATitleWithAQuoteStaysOneComment) {
    Diagram d;
    d.diagram.StyleIndex = 17;
    // An unescaped quote would end the comment string, and Graphviz would read the rest of the
    // title as DOT statements. With a backslash before each quote the whole title remains one
    // string.
    d.diagram.StartEntryText = u"Module1.Walk(Optional s As String = \"x\";image=\"/etc/passwd\") [2]";
    const std::string dot = d.Dot();
    EXPECT_NE(
        dot.find("  comment=\"Codrovan v10.3.02 diagram - Recursion Module1.Walk(Optional s As String = "
                 "\\\"x\\\";image=\\\"/etc/passwd\\\") [2]\";\r\n"),
        std::string::npos);
}

TEST(EnterpriseDiagram, OnlyThePostScriptVariantHasASizeLine) {
    LocaleNumbers::SetPaper(LocaleNumbers::LocalePaper{210, 297, 1});
    Diagram d;
    d.Add('A');
    // The size line has no line end of its own, so rankdir follows on the same line.
    EXPECT_NE(d.Dot(true).find("\r\n  size=\" 7.27, 10.69\";compress=auto;    rankdir=LR;\r\n"),
              std::string::npos);
    EXPECT_EQ(d.Dot(false).find("  size="), std::string::npos);
    // The paper is shared by the whole process and this test has no fixture to reset it.
    LocaleNumbers::SetPaper(std::nullopt);
}

// Compiles the locale (e.g. "en_GB" in "UTF-8") from the machine's locale sources into folder; false
// when the sources or localedef are missing.
bool CompileLocale(const std::string& folder, const std::string& name, const std::string& charset) {
    if (::access(("/usr/share/i18n/locales/" + name).c_str(), R_OK) != 0) return false;
    ::mkdir(folder.c_str(), 0700);
    // The slash in this path makes localedef write a folder there instead of adding to the
    // system's locale archive.
    const std::string out = folder + "/" + name + "." + charset;
    std::vector<std::string> args = {"localedef", "-i", name, "-f", charset, out};
    std::vector<char*> argv;
    // The pointers refer to the strings in args, so the loop needs a reference, and args must not
    // change until the process has been started.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    // Waiting also clears away the ended child. A signal or a non-zero exit code counts as
    // failure, and the calling test is then skipped.
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The width in points of the page Graphviz draws the PostScript variant of a diagram of 26 boxes in
// a row (far wider than any paper) on; 0 when it cannot.
double PostScriptPageWidth(const std::string& dot) {
    auto renderer = GraphvizRenderer::Create();
    std::vector<std::uint8_t> ps;
    // Rendering is tried only when a renderer could be created, so a machine without Graphviz
    // gives 0 here.
    if (!renderer || !renderer->Render(dot, "ps", ps)) return 0;
    const std::string text(ps.begin(), ps.end());
    const size_t box = text.find("%%PageBoundingBox: ");
    double left = 0, bottom = 0, right = 0, top = 0;
    // The check for npos comes first, as the offset is added to the text pointer right after it.
    // In a scanf format "%%" stands for one percent sign, hence four for the two in the text.
    if (box == std::string::npos || std::sscanf(text.c_str() + box, "%%%%PageBoundingBox: %lf %lf %lf %lf",
                                                &left, &bottom, &right, &top) != 4)
        return 0;
    return right - left;
}

// The paper comes from the user's LC_PAPER through the C library, read once per process: each
// locale runs in a fresh process of its own, with no printer. Graphviz draws the diagram as wide
// as the size line allows: the page less an inch of margins.
TEST(EnterpriseDiagram, ThePostScriptSizeLineFollowsThePaperOfTheUserLocale) {
    // The child process that runs a case runs this body again: it finds the locales of its parent.
    const char* inherited = std::getenv("LOCPATH");
    const std::string folder = inherited != nullptr ? inherited : testing::TestTempPath("locales");
    // Only the parent compiles. A child finds LOCPATH set and goes straight on with the finished
    // folder.
    if (inherited == nullptr &&
        (!CompileLocale(folder, "en_GB", "UTF-8") || !CompileLocale(folder, "en_US", "UTF-8")))
        GTEST_SKIP() << "no locale sources or localedef (Debian's locales package)";
    // In this style the child starts the test program afresh instead of continuing a fork, so the
    // C library has not yet read a paper.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* locale;
        const char* line;
        double points;
    };
    // Graphviz measures in points, 72 to the inch: 7.27 inches are 523.4 points and 7.5 inches are
    // 540.
    const Case cases[] = {
        {"en_GB.UTF-8", "\r\n  size=\" 7.27, 10.69\";compress=auto;    rankdir=LR;\r\n", 7.27 * 72},
        {"en_US.UTF-8", "\r\n  size=\" 7.5, 10\";compress=auto;    rankdir=LR;\r\n", 7.5 * 72},
    };
    ::setenv("LOCPATH", folder.c_str(), 1);
    ::unsetenv("LC_ALL");
    // With LOCPATH set, glibc's newlocale keeps the folder list it splits off that variable (two
    // small blocks no pointer reaches): the child that reads the locale does not look for leaks.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const bool hadAsan = asan != nullptr;
    // Copied into a string, because the pointer from getenv may no longer be valid once setenv has
    // replaced the variable.
    const std::string asanBefore = hadAsan ? asan : "";
    ::setenv("ASAN_OPTIONS", (asanBefore + (asanBefore.empty() ? "" : ":") + "detect_leaks=0").c_str(), 1);
    for (const Case& c : cases) {
        ::setenv("LC_PAPER", c.locale, 1);
        // The statement runs in the child, which reports through its exit code. The row of 26
        // boxes would be wider than the page, so its width shows the limit at work. The allowed
        // range, 2 points below to 1 above, is narrower than the 16.6 points between the two
        // papers, so the wrong paper cannot pass. Comparing find with rfind makes sure there is
        // just one size line.
        EXPECT_EXIT(
            {
                Diagram d;
                for (char name = 'A'; name <= 'Z'; ++name) d.Add(name);
                for (char name = 'A'; name < 'Z'; ++name)
                    d.Edges(std::string{name, static_cast<char>(name + 1)});
                const std::string dot = d.Dot(true);
                const double width = PostScriptPageWidth(dot);
                const bool ok = dot.find(c.line) != std::string::npos &&
                                dot.find("  size=") == dot.rfind("  size=") &&
                                d.Dot(false).find("  size=") == std::string::npos && width > c.points - 2 &&
                                width <= c.points + 1;
                if (!ok) std::fprintf(stderr, "%s\nwidth %g\n", dot.c_str(), width);
                std::exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.locale;
    }
    ::unsetenv("LC_PAPER");
    ::unsetenv("LOCPATH");
    // A variable that was unset is removed again rather than left behind as an empty one.
    if (hadAsan)
        ::setenv("ASAN_OPTIONS", asanBefore.c_str(), 1);
    else
        ::unsetenv("ASAN_OPTIONS");
}

TEST(EnterpriseDiagram, AnEmptyDiagramGivesTheHeaderAndEmptyBlocks) {
    Diagram d;
    // Without nodes the blank line between nodes and edges is still written, followed by the
    // closing brace.
    EXPECT_EQ(d.Dot(), kHeader + "    rankdir=LR;\r\n\r\n}");
    d.diagram.StyleIndex = 12;
    // Style 12 takes its blocks from the modules, and a module gets its block even when it holds
    // no node.
    d.analysis.modules = {u"Module1"};
    // The title in the header changes with the style, so kHeader does not fit here and the header
    // is asked for.
    EXPECT_EQ(d.Dot(),
              ToUtf8(d.diagram.DotHeader(false)) +
                  "\r\n  subgraph cluster1 {\r\n  label=\"Module1\";\r\n  fontsize=8;fontname=\"Arial\";\r\n"
                  "  fontcolor=black;\r\n  color=blue;\r\n    }\r\n\r\n\r\n}");
}

}  // namespace
}  // namespace codrovan
