/*
 * Runs GraphvizRenderer against the installed Graphviz and checks the bytes it returns, the
 * messages it keeps and what leaks to standard error. Results are judged by independent readers
 * where there are some: pngcheck for PNG, cgraph and libxdot for xdot. Two helpers work on
 * process-wide state: one starts a program and collects its output, the other points descriptor 2
 * at a file while a callback runs. The remaining tests cover character references, plain node
 * names, warnings, syntax errors, absent plugins and repeated use.
 */
#include <fcntl.h>
#include <graphviz/cgraph.h>
#include <graphviz/xdot.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphviz/GraphvizRenderer.h"
#include "testsupport/TestTemp.h"

// POSIX leaves this declaration to the program. It hands the child the environment of the test.
extern char** environ;

namespace codrovan {
namespace {

// Both references are decimal: 233 is U+00E9, and 119987 is U+1D4B3, which needs a surrogate pair
// in UTF-16 and four bytes in UTF-8.
const char* kDot =
    "digraph EnterpriseDiagram {\r\n"
    "  node [fontsize=8,fontname=\"Arial\",height=0.1,style=filled,fillcolor=floralwhite,shape=box];\r\n"
    "    1 [label=\"modMain\",color=black];\r\n"
    "    2 [label=\"Caf&#233; &#119987;\",color=blue];\r\n"
    "    1->2;\r\n"
    "}";

std::string AsText(const std::vector<std::uint8_t>& data) {
    return std::string(data.begin(), data.end());
}

std::string Cwd() {
    return std::filesystem::current_path().string();
}

// Runs a program and gives its exit code and what it printed on both streams.
std::pair<int, std::string> RunProgram(std::vector<std::string> args) {
    const std::string out = testing::TestTempPath("run-output.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in the order they were added: descriptor 1 is already the file here, so 2
    // joins it and both streams share one write position.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, which is taken by value and stays unchanged
    // until the child has started.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Stays -1 if the program can't be started. On Linux that value doesn't read as a normal exit,
    // so the caller gets exit code -1.
    int status = -1;
    // The name is searched for in PATH. Waiting here also makes sure the output is complete before
    // it is read below.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    std::ifstream in(out, std::ios::binary);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string(std::istreambuf_iterator<char>(in), {})};
}

// What the code under test writes to the standard error stream while `work` runs.
template <typename Work>
std::string StandardErrorOf(Work work) {
    // Text buffered earlier goes to the real stream first, or it would be counted as output of
    // `work`.
    std::fflush(stderr);
    const std::string path = testing::TestTempPath("stderr.txt");
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // A second descriptor keeps the real stream reachable while 2 points at the file. Redirecting
    // the descriptor, not a C++ stream, also catches what C libraries write.
    const int saved = ::dup(2);
    ::dup2(file, 2);
    work();
    // Flushed before descriptor 2 is put back, so buffered text still lands in the file.
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    ::close(file);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(GraphvizRenderer, RendersEveryFormatTheDiagramsUse) {
    auto renderer = GraphvizRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    std::vector<std::uint8_t> data;

    // A character above U+FFFF is drawn, without a word from the text layout on standard error.
    bool ok = false;
    EXPECT_EQ(StandardErrorOf([&] { ok = renderer->Render(kDot, "png", data); }), "");
    ASSERT_TRUE(ok) << renderer->Messages();
    const std::string png = testing::TestTempPath("diagram.png");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // pngcheck opens it.
    std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    const auto [pngExit, pngText] = RunProgram({"pngcheck", png});
    EXPECT_EQ(pngExit, 0) << pngText;
    EXPECT_NE(pngText.find("OK: "), std::string::npos) << pngText;

    ASSERT_TRUE(renderer->Render(kDot, "gif", data));
    EXPECT_EQ(AsText(data).substr(0, 6), "GIF89a");

    ASSERT_TRUE(renderer->Render(kDot, "ps", data));
    // The 15 characters include the line feed, so a longer version or a CR LF line end would fail.
    EXPECT_EQ(AsText(data).substr(0, 15), "%!PS-Adobe-3.0\n");
    EXPECT_NE(AsText(data).find("(modMain) alignedtext"), std::string::npos);

    // The xdot text is DOT whose drawing operations libxdot reads: a box, a text per node.
    ASSERT_TRUE(renderer->Render(kDot, "xdot", data));
    Agraph_t* graph = agmemread(AsText(data).c_str());
    ASSERT_NE(graph, nullptr);
    int nodes = 0;
    std::vector<std::string> texts;
    for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node)) {
        ++nodes;
        // agget takes a non-const name, hence the cast. The node's own shape is in _draw_ and its
        // label in _ldraw_.
        xdot* shape = parseXDot(agget(node, const_cast<char*>("_draw_")));
        xdot* label = parseXDot(agget(node, const_cast<char*>("_ldraw_")));
        ASSERT_NE(shape, nullptr);
        ASSERT_NE(label, nullptr);
        bool text = false;
        for (int i = 0; i < label->cnt; ++i) {
            // The list also holds operations that set font and colour. The union member u.text is
            // valid just for xd_text.
            if (label->ops[i].kind != xd_text) continue;
            text = true;
            texts.push_back(label->ops[i].u.text.text);
        }
        EXPECT_TRUE(text);
        EXPECT_GT(shape->cnt, 0);
        freeXDot(shape);
        freeXDot(label);
    }
    agclose(graph);
    EXPECT_EQ(nodes, 2);
    // Nodes are walked in the order the text introduces them. The references have become UTF-8:
    // two bytes for U+00E9, four for U+1D4B3.
    EXPECT_EQ(texts, (std::vector<std::string>{"modMain", "Caf\xC3\xA9 \xF0\x9D\x92\xB3"}));
    EXPECT_EQ(renderer->Messages(), "");
}

// The label texts Graphviz lays out, as its xdot output gives them.
std::vector<std::string> LabelTexts(GraphvizRenderer& renderer, const std::string& dot) {
    std::vector<std::uint8_t> data;
    std::vector<std::string> texts;
    // A failed rendering or an unreadable result gives an empty list, which the callers'
    // comparisons then report as a mismatch.
    if (!renderer.Render(dot, "xdot", data)) return texts;
    Agraph_t* graph = agmemread(AsText(data).c_str());
    if (graph == nullptr) return texts;
    for (Agnode_t* node = agfstnode(graph); node != nullptr; node = agnxtnode(graph, node)) {
        xdot* label = parseXDot(agget(node, const_cast<char*>("_ldraw_")));
        for (int i = 0; label != nullptr && i < label->cnt; ++i) {
            if (label->ops[i].kind == xd_text) texts.push_back(label->ops[i].u.text.text);
        }
        if (label != nullptr) freeXDot(label);
    }
    agclose(graph);
    return texts;
}

TEST(GraphvizRenderer, ReferencesAboveTheBasicPlaneReachGraphvizAsUtf8) {
    auto renderer = GraphvizRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    // Hexadecimal 1D4B3 and decimal 119987 are the same character, so it appears on both sides of
    // the ampersand that &#38; stands for.
    EXPECT_EQ(LabelTexts(*renderer, "digraph { a [label=\"&#x1D4B3;&#38;&#119987;\"]; }"),
              std::vector<std::string>{"\xF0\x9D\x92\xB3&\xF0\x9D\x92\xB3"});
    // Nine digits are no reference of a character: Graphviz gets them as they stand.
    EXPECT_EQ(LabelTexts(*renderer, "digraph { a [label=\"&#000119987;\"]; }"),
              std::vector<std::string>{"&#000119987;"});
}

// The plain layout, which the drawing export reads its places from, names each node as the text
// does: short names and long ones, read again and again in one process.
TEST(GraphvizRenderer, PlainLayoutNamesTheNodesAsTheTextDoes) {
    std::string dot = "digraph { rankdir=LR;\n";
    std::vector<std::string> names;
    for (int i = 1; i <= 40; ++i) {
        // Even numbers give short bare names, odd ones long names that need quotes. The quotes are
        // part of the stored name, because the plain output is expected to repeat them.
        names.push_back(i % 2 == 0 ? std::to_string(i)
                                   : "\"node named at some length " + std::to_string(i) + "\"");
        // Each node after the first points to its predecessor, the last but one in `names`. For i
        // = 2 the line is: 2 -> "node named at some length 1";
        dot += "  " + names.back() + (i > 1 ? " -> " + names[names.size() - 2] : std::string()) + ";\n";
    }
    dot += "}\n";
    for (int round = 0; round < 20; ++round) {
        auto renderer = GraphvizRenderer::Create();
        ASSERT_NE(renderer, nullptr);
        std::vector<std::uint8_t> data;
        ASSERT_TRUE(renderer->Render(dot, "plain", data)) << renderer->Messages();
        const std::string plain(data.begin(), data.end());
        // The line break before and the space after make the whole name match: looking for node 2
        // doesn't find node 20.
        for (const std::string& name : names)
            ASSERT_NE(plain.find("\nnode " + name + " "), std::string::npos)
                << name << " in round " << round << ":\n"
                << plain;
    }
}

TEST(GraphvizRenderer, WarningsAreKeptAndNeverReachStandardError) {
    auto renderer = GraphvizRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    std::vector<std::uint8_t> data;
    bool ok = false;
    // An unknown shape is a warning, not an error: the picture is still made with a box, and the
    // text ends up in Messages().
    const std::string written =
        StandardErrorOf([&] { ok = renderer->Render("digraph { a [shape=bogus]; a -> b; }", "png", data); });
    EXPECT_TRUE(ok);
    EXPECT_EQ(written, "");
    EXPECT_EQ(renderer->Messages(), "Warning: using box for unknown shape bogus\n");
}

TEST(GraphvizRenderer, ASyntaxErrorGivesNothingAndGraphvizText) {
    auto renderer = GraphvizRenderer::Create();
    ASSERT_NE(renderer, nullptr);
    const std::string folder = Cwd();
    // Starts with one byte, and `ok` below starts as true, so both must be changed by the failed
    // call for the test to pass.
    std::vector<std::uint8_t> data{1};
    bool ok = true;
    const std::string written =
        StandardErrorOf([&] { ok = renderer->Render("digraph {\n a -> ;\n}", "png", data); });
    EXPECT_FALSE(ok);
    EXPECT_TRUE(data.empty());
    EXPECT_EQ(written, "");
    EXPECT_EQ(renderer->Messages(), "Error: syntax error in line 2 near ';'\n");
    EXPECT_EQ(Cwd(), folder);
    // The parser is ready for the next text.
    EXPECT_TRUE(renderer->Render(kDot, "png", data)) << renderer->Messages();
    // Messages belong to the latest rendering: the syntax error from before is gone after a
    // success.
    EXPECT_EQ(renderer->Messages(), "");
    EXPECT_EQ(Cwd(), folder);
    // A format the library does not know fails with the library's word.
    EXPECT_FALSE(renderer->Render(kDot, "nosuch", data));
    EXPECT_NE(renderer->Messages().find("Error: renderer for nosuch is unavailable"), std::string::npos)
        << renderer->Messages();
}

bool NoRendererAndAllNamed() {
    std::vector<std::string> missing;
    const bool none = GraphvizRenderer::Create(&missing) == nullptr;
    // The comparison is exact, so the order counts as well: the layout first, then the four
    // formats.
    return none && missing == std::vector<std::string>{"layout dot", "format png", "format gif", "format ps",
                                                       "format xdot"};
}

// The library reads its plugin folder once per process: the empty folder is tried in a process of
// its own.
TEST(GraphvizRenderer, NoRendererWhenThePluginsAreMissing) {
    const std::string empty = testing::TestTempPath("no-plugins");
    ::mkdir(empty.c_str(), 0700);
    // In this style the child starts the test binary afresh and runs up to the death statement, so
    // it has not loaded plugins yet. A plain fork would inherit whatever earlier tests in this
    // process had loaded.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("GVBINDIR", empty.c_str(), 1);
    // Exit code 0 carries the helper's true back to the parent, and the pattern requires that the
    // child wrote nothing to standard error.
    EXPECT_EXIT(std::exit(NoRendererAndAllNamed() ? 0 : 1), ::testing::ExitedWithCode(0), "^$");
    ::unsetenv("GVBINDIR");
    // The list starts with a dummy entry: a successful Create must empty it, not just add nothing.
    std::vector<std::string> missing{"x"};
    EXPECT_NE(GraphvizRenderer::Create(&missing), nullptr);
    EXPECT_TRUE(missing.empty());
}

// Contexts, graphs, layouts and rendered data are all given back (the leak checker runs at exit).
TEST(GraphvizRenderer, AHundredRenderingsInARow) {
    std::vector<std::uint8_t> data;
    for (int i = 0; i < 100; ++i) {
        auto renderer = GraphvizRenderer::Create();
        ASSERT_NE(renderer, nullptr);
        // Even rounds draw a PNG and odd ones write xdot, so both kinds of output are released
        // fifty times, each with a renderer of its own.
        ASSERT_TRUE(renderer->Render(kDot, i % 2 == 0 ? "png" : "xdot", data)) << renderer->Messages();
    }
    // An exact match: a different Graphviz library fails here, which also warns that message texts
    // and output compared above may have changed.
    EXPECT_EQ(GraphvizRenderer::Version(), "2.43.0");
}

}  // namespace
}  // namespace codrovan
