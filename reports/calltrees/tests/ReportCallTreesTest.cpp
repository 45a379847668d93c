// The call-tree and file dependency tree reports on tables built by hand, written through the real
// report facade to a recording device; with an HTML file device for the links.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/calltrees/ReportCallTrees.h"
#include "tables/tests/FakeViewServices.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/TestTemp.h"
#include "toolkit/logic/KeyedTree.h"

namespace codrovan {
namespace {

using S = std::vector<std::string>;

// Fixture in which a test builds tables by hand, runs a report and checks the calls that the
// recording device left in calls. Body gives the raw calls for exact comparison, Lines joins them
// into readable lines for searching. The analysis state is global, so it is reset both before and
// after a test to keep one test from affecting the next.
class CallTreesTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
        AnalysisState() = AnalysisStateRecord();
        // The reports run only once the phase has reached 2; with phase 1 the module report shows
        // a message and writes nothing.
        AnalysisState().AnalysisPhase = 2;
        proj = tables.Project(u"App", u"/src/App.vbp");
    }
    void TearDown() override {
        AnalysisState() = AnalysisStateRecord();
        ReportTest::TearDown();
    }
    // The declarations section is created together with the module, before any procedure that P
    // adds to it.
    int32_t Module(const std::u16string& name) {
        const int32_t file = tables.File(u"/src/" + name + u".bas", FileKind::Module, proj);
        const int32_t module = tables.Module(name, file);
        tables.Declarations(module);
        return module;
    }
    int32_t P(int32_t module, const std::u16string& name) {
        return testing::TableBuilder::Proc(module, name,
                                           {.modifiers = u"B", .line = ++line, .lastLine = ++line});
    }
    // Links and anchors as the HTML device gets them.
    void WithLinks() {
        // Replaces the screen device recorded by SetUp, so a test calls this before it runs the
        // report.
        Record(DeviceClass::CHTML);
        StdOutModule::SetStdOutDevice(ReportDevice::File, ReportFileType::HTML,
                                      FromUtf8(testing::TestTempPath("calltree.html")));
    }
    // The report's lines from its title on, without styles.
    S Body() const {
        // The Title call only switches collecting on and is not part of the result. EndDoc or
        // EndFile switches it off again, and a further Title would restart it, so a test that runs
        // two reports clears calls in between.
        S out;
        bool on = false;
        for (const std::string& c : calls) {
            if (c.starts_with("Title(")) {
                on = true;
                continue;
            }
            if (c.starts_with("EndDoc") || c.starts_with("EndFile")) on = false;
            if (on && !c.starts_with("Style(") && !c.starts_with("FontSize")) out.push_back(c);
        }
        return out;
    }
    // The printed lines: pieces joined, a link as "[text]", bold "**", dark red "!", an anchor "#name".
    S Lines() const {
        // Link texts and parts wait in line until a PrintLine completes them. Bold and colour are
        // read at that moment, so the marks describe the state at the end of the line and stand
        // before its indentation.
        S out;
        std::string line;
        bool on = false, bold = false, red = false;
        for (const std::string& c : calls) {
            if (c.starts_with("Title(")) on = true;
            if (!on) continue;
            const size_t open = c.find('(');
            // Cuts the name, the opening and the closing parenthesis: for "PrintLine(abc)" open is
            // 9 and the size 14, so three characters are taken from position 10. A call without
            // arguments, such as "Color", gives an empty string.
            const std::string arg = open == std::string::npos ? "" : c.substr(open + 1, c.size() - open - 2);
            if (c == "Bold(1)") bold = true;
            if (c == "Bold(0)") bold = false;
            if (c == "Color(128)") red = true;
            if (c == "Color") red = false;
            if (c.starts_with("Anchor(")) out.push_back("#" + arg);
            // Drops the one-digit level and its bar, so "3|Sub Again" becomes "Sub Again".
            if (c.starts_with("Heading(")) out.push_back("## " + arg.substr(2));
            // The text follows the first bar. Without a bar, npos + 1 wraps to 0 and the whole
            // argument is used.
            if (c.starts_with("InternalLink(")) line += "[" + arg.substr(arg.find('|') + 1) + "]";
            if (c.starts_with("PrintPart(")) line += arg.substr(0, arg.find('|'));
            if (c.starts_with("PrintLine(")) {
                line += arg;
                out.push_back((bold ? "**" : "") + std::string(red ? "!" : "") + line);
                line.clear();
            }
        }
        return out;
    }
    static bool Has(const S& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    testing::TableBuilder tables;
    testing::FakeViewServices services;
    int32_t proj = 0, line = 1;
};

TEST_F(CallTreesTest, RecursionAndAProcedureWithoutCallees) {
    const int32_t m = Module(u"modA");
    const int32_t self = P(m, u"Again");
    const int32_t alone = P(m, u"Alone");
    tables.BuildLogModules();
    // The shortest possible recursion: the branch must end at the first repetition, with the
    // colour set around that single line only.
    Procs()[self].Callees = {self};
    ReportCallTrees::ReportProcCallTree(self);
    EXPECT_EQ(Body(), (S{"Heading(3|Sub Again)", "Bold(1)", "PrintLine(modA.Again)", "Bold(0)", "Color(128)",
                         "PrintLine(> Again << recursive call)", "Color", "PrintLine()", "PrintLine()"}));
    calls.clear();
    // A procedure that calls nothing still gets its heading, its name in bold and the two closing
    // blank lines.
    ReportCallTrees::ReportProcCallTree(alone);
    EXPECT_EQ(Body(), (S{"Heading(3|Sub Alone)", "Bold(1)", "PrintLine(modA.Alone)", "Bold(0)", "PrintLine()",
                         "PrintLine()"}));
}

// Depth counts from 0 for a direct callee, with two spaces for each level. In the tree of A0, A1
// has depth 0, A5 has depth 4 and eight spaces, and A6 has depth 5 and ten.
TEST_F(CallTreesTest, ProjectReportCutsAtDepthFourWithLinksAndAtFiveWithout) {
    const int32_t m = Module(u"modA");
    std::vector<int32_t> chain1, chain2;
    for (int i = 0; i < 8; ++i) chain1.push_back(P(m, u"A" + U16(std::to_string(i))));
    for (int i = 0; i < 6; ++i) chain2.push_back(P(m, u"B" + U16(std::to_string(i))));
    const int32_t x = P(m, u"X"), y = P(m, u"Y"), z = P(m, u"Z");
    // A declared procedure may not get a tree of its own, which the check for a bold GetTickCount
    // confirms.
    const int32_t declare = testing::TableBuilder::Proc(m, u"GetTickCount", {.isDeclare = true});
    tables.BuildLogModules();
    for (size_t i = 0; i + 1 < chain1.size(); ++i) Procs()[chain1[i]].Callees = {chain1[i + 1]};
    for (size_t i = 0; i + 1 < chain2.size(); ++i) Procs()[chain2[i]].Callees = {chain2[i + 1]};
    // B5 deepens: two callees, one of which has two itself.
    Procs()[chain2.back()].Callees = {x, y};
    Procs()[x].Callees = {y, z};
    // A call of the declarations section prints nothing.
    Procs()[z].Callees = {VBModules()[m].ProcEntryCount > 0 ? Files()[VBModules()[m].File].FirstProcNr : 0};
    WithLinks();
    ReportCallTrees::ReportDazavazCallTree(true);
    const S lines = Lines();
    // Without Deepens, A5 at depth 4 is expanded; A6 at depth 5 is cut without a link.
    EXPECT_TRUE(Has(lines, "        > A5"));
    EXPECT_TRUE(Has(lines, "          > A6 (>> tree deepens)"));
    EXPECT_FALSE(Has(lines, "            > A7"));
    // B5 deepens: cut at depth 4 with a link to its own tree, which carries the anchor.
    EXPECT_TRUE(Has(lines, "        > [B5] >> tree deepens"));
    // Anchors are made of "P" and the procedure number, so the link target can be computed from
    // the table.
    const std::string anchor = "#P" + std::to_string(chain2.back());
    // Must be an ASSERT: the next statement dereferences the position after the anchor.
    ASSERT_TRUE(Has(lines, anchor));
    EXPECT_EQ(*(std::find(lines.begin(), lines.end(), anchor) + 1), "**B5");
    EXPECT_FALSE(Has(lines, "**GetTickCount"));
    // Z calls nothing but the declarations section, yet it keeps its own tree.
    EXPECT_TRUE(Has(lines, "**Z"));
    for (const std::string& l : lines) EXPECT_EQ(l.find("(decl"), std::string::npos) << l;
    // The tip is for outputs without links.
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("Tip:") != l.npos; }));
    (void)declare;
}

// In the tree of S0, S5 has depth 4, so its callees T and V are cut at depth 5. Both have a
// callee, but only V belongs to the reported module and has a tree here to link to; T is shown
// with its module name instead.
TEST_F(CallTreesTest, ModuleReportLinksOnlyCalleesOfItsModuleAtDepthFive) {
    const int32_t ma = Module(u"modA"), mb = Module(u"modB");
    std::vector<int32_t> chain;
    for (int i = 0; i < 6; ++i) chain.push_back(P(ma, u"S" + U16(std::to_string(i))));
    const int32_t v = P(ma, u"V"), w = P(ma, u"W"), t = P(mb, u"T"), u = P(mb, u"U");
    tables.BuildLogModules();
    for (size_t i = 0; i + 1 < chain.size(); ++i) Procs()[chain[i]].Callees = {chain[i + 1]};
    Procs()[chain.back()].Callees = {t, v};
    Procs()[t].Callees = {u};
    Procs()[v].Callees = {w};
    WithLinks();
    ReportCallTrees::ReportModuleCallTree(tables.LogOf(ma));
    const S lines = Lines();
    EXPECT_EQ(lines[0], "## Module modA");
    EXPECT_TRUE(Has(lines, "          > modB.T (>> tree deepens)"));
    EXPECT_TRUE(Has(lines, "          > [V] >> tree deepens"));
    EXPECT_TRUE(Has(lines, "#P" + std::to_string(v)));
    // Before the analysis is complete: the message only.
    calls.clear();
    AnalysisState().AnalysisPhase = 1;
    // The answer is queued before the call because the message appears while the report runs.
    prompts.Answer(MsgBoxResult::vbOK);
    ReportCallTrees::ReportModuleCallTree(tables.LogOf(ma));
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan", u"The analysis has not ended yet... Please be patient!",
                         MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    EXPECT_TRUE(calls.empty());
}

// WithLinks is not called, so the screen device of SetUp stays in use. The tip is printed although
// no tree here is deep enough to be cut.
TEST_F(CallTreesTest, TextOutputEndsWithTheTip) {
    const int32_t m = Module(u"modA");
    P(m, u"Main");
    tables.BuildLogModules();
    ReportCallTrees::ReportDazavazCallTree(true);
    const S lines = Lines();
    EXPECT_TRUE(Has(
        lines,
        "Tip: Getting this report in HTML or PDF format allows one to follow links where >> tree deepens."));
    calls.clear();
    ReportCallTrees::ReportFileDependencyTree(false);
    EXPECT_TRUE(Has(
        Lines(),
        "Tip: Getting this report in HTML or PDF format allows one to follow links where >> tree deepens."));
}

// An expanded node prints "- ", a closed one with children "+ ", and a node without children two
// blanks, after two spaces for each level. Inner at level 2 thus gets four spaces and two blanks.
// Hidden is left out because Shut is closed.
TEST_F(CallTreesTest, TreeViewPrintsExpandedBranchesOnly) {
    KeyedTree tree;
    const auto root = tree.Add(KeyedTree::kNoNode, u"a", u"Main");
    const auto open = tree.Add(root, u"b", u"Open");
    tree.Add(open, u"c", u"Inner");
    const auto shut = tree.Add(root, u"d", u"Shut");
    tree.Add(shut, u"e", u"Hidden");
    tree.Add(KeyedTree::kNoNode, u"f", u"Other");
    tree.SetExpanded(root, true);
    tree.SetExpanded(open, true);
    ReportCallTrees::ReportTreeView(tree, u"Procedure call tree");
    EXPECT_EQ(Body(), (S{"PrintLine(- Main)", "PrintLine(  - Open)", "PrintLine(      Inner)",
                         "PrintLine(  + Shut)", "PrintLine(  Other)", "PrintLine()", "PrintLine()"}));
}

TEST_F(CallTreesTest, FileTreesShowRecursionAndCutLargeBranches) {
    std::vector<int32_t> f;
    for (int i = 0; i < 12; ++i)
        f.push_back(tables.File(u"/src/F" + U16(std::to_string(i)) + u".bas", FileKind::Module, proj));
    // F0 -> F1 -> F2 -> F0: a file depending on itself through others.
    Files()[f[0]].Requires = {f[1]};
    Files()[f[1]].Requires = {f[2]};
    Files()[f[2]].Requires = {f[0]};
    // F3 needs F4 (three dependencies reaching ten entries) and F5 (two dependencies only).
    Files()[f[3]].Requires = {f[4], f[5]};
    Files()[f[4]].Requires = {f[6], f[7], f[8]};
    Files()[f[5]].Requires = {f[9], f[10]};
    // These give F4 and F5 a second level: F4 reaches three files and then three more through
    // each, twelve entries in all.
    for (int i : {6, 7, 8, 9, 10}) Files()[f[static_cast<size_t>(i)]].Requires = {f[11], f[0], f[1]};
    WithLinks();
    ReportCallTrees::ReportFileDependencyTree(true);
    const S lines = Lines();
    const auto f0 = std::find(lines.begin(), lines.end(), "**F0.bas");
    ASSERT_NE(f0, lines.end());
    // The range starts one line early to include the anchor, which must stand directly before the
    // file's own tree.
    EXPECT_EQ(S(f0 - 1, f0 + 4), (S{"#F" + std::to_string(f[0]), "**F0.bas", "> F1.bas", "  > F2.bas",
                                    "!    > F0.bas << recursive"}));
    const auto f3 = std::find(lines.begin(), lines.end(), "**F3.bas");
    ASSERT_NE(f3, lines.end());
    EXPECT_EQ(*(f3 + 1), "> [F4.bas] >> tree deepens");
    EXPECT_EQ(*(f3 + 2), "> F5.bas");
    // The count stops at the limit of 10. Repeated files count each time, since F4 reaches only
    // seven different files: F6, F7, F8, F11, F0, F1 and F2.
    EXPECT_EQ(ReportCallTrees::CountDependencies(f[4], 5, 10), 10);
    EXPECT_EQ(ReportCallTrees::CountDependencies(f[4], 1, 10), 0);
}

}  // namespace
}  // namespace codrovan
