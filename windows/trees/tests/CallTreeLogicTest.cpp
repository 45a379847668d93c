// The call-tree window's logic after real analyses of the fixtures of fixtures/calltrees: the file
// dependency tree with its circular marks, the procedure call tree with its lazily loaded files,
// selecting, browsing, the report and the copy, and "&Expand branch" on a chain of 3,000
// procedures that write-fixtures.py writes for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Clipboard.h"
#include "platform/Host.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/tests/CaseContext.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/RunProgram.h"
#include "testsupport/ScriptedPrompts.h"
#include "testsupport/TestTemp.h"
#include "windows/trees/CallTreeLogic.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;
constexpr NodeId kNone = KeyedTree::kNoNode;

std::u16string Fixture(const std::string& rel) {
    return FromUtf8(std::string(CODROVAN_FIXTURES) + "/calltrees/" + rel);
}

int32_t FileNr(std::u16string_view tail) {
    for (int32_t f = 1; f <= Files().Count(); ++f)
        if (Files()[f].Path.ends_with(tail)) return f;
    return 0;
}

int32_t ProcNr(std::u16string_view fileTail, std::u16string_view name) {
    const int32_t file = FileNr(fileTail);
    for (int32_t p = 1; p <= Procs().Count(); ++p)
        if (Procs()[p].FileNr == file && Procs()[p].Name == name) return p;
    return 0;
}

std::u16string N(int64_t n) {
    return FromUtf8(std::to_string(n));
}

std::string Lines(std::u16string text) {
    std::string out;
    for (char c : ToUtf8(text))
        if (c != '\r') out += c;
    return out;
}

struct Events final : CallTreeOwner {
    void ShowFile(int32_t n) override { log.push_back("ShowFile " + std::to_string(n)); }
    void ShowProc(int32_t n) override { log.push_back("ShowProc " + std::to_string(n)); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

struct RecordingView final : CallTreeWindowView {
    void SetCaption(std::u16string_view caption) override { captions.emplace_back(caption); }
    void ShowBuildType(int32_t type) override { comboShows.push_back(type); }
    void CloseWindow() override { ++closes; }
    void SetBrowseEnabled(bool enabled) override { browseEnabled = enabled; }
    void ShowPopup(bool browse, float, float) override { popups.push_back(browse); }
    std::vector<std::u16string> captions;
    std::vector<int32_t> comboShows;
    std::vector<bool> popups;
    bool browseEnabled = false;
    int closes = 0;
};

class CallTreeLogicTest : public ReportTest {
  protected:
    void SetUp() override {
        ReportTest::SetUp();
        Record(DeviceClass::XDisplay);
    }
    void Analyze(const std::u16string& input) {
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(input, false, host), AnalysisStartResult::Completed);
    }
    FreshAnalysis analysis;
};

TEST_F(CallTreeLogicTest, FileDependencyTreeMarksTheCircleAndBrowsesDeclarations) {
    Analyze(Fixture("Calls/Calls.vbp"));
    CallTreeLogic window;
    RecordingView view;
    Events events;
    window.SetView(&view);
    window.SetOwner(&events);
    window.Build(0, 0);
    EXPECT_EQ(window.Caption(), u"File dependency tree");
    const KeyedTree& tree = window.Tree();
    const int32_t recur = FileNr(u"Recur.bas"), pong = FileNr(u"Pong.bas");
    const NodeId a = tree.Find(u"File" + N(recur));
    ASSERT_NE(a, kNone);
    // A / B / A <circular reference>, and the marked node gets no children.
    window.SelectFile(recur);
    EXPECT_EQ(window.SelectedNode(), a);
    NodeId b = kNone;
    for (int32_t row = 0; row < tree.ChildCount(a); ++row)
        if (window.NumberOf(tree.Child(a, row)) == pong) b = tree.Child(a, row);
    ASSERT_NE(b, kNone);
    const_cast<KeyedTree&>(tree).SetExpanded(b, true);
    NodeId again = kNone;
    for (int32_t row = 0; row < tree.ChildCount(b); ++row)
        if (window.NumberOf(tree.Child(b, row)) == recur) again = tree.Child(b, row);
    ASSERT_NE(again, kNone);
    EXPECT_EQ(tree.Text(again), u"Recur (Recur.bas) <circular reference>");
    EXPECT_EQ(tree.ChildCount(again), 0);
    // Browsing a file shows its declarations section.
    EXPECT_TRUE(view.browseEnabled);
    EXPECT_TRUE(window.KeyPress(2));
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"ShowProc " + std::to_string(Files()[recur].FirstProcNr)}));
    // The project node is not browsed and cannot expand as a branch.
    window.NodeClicked(tree.Find(u"Dazavaz"));
    EXPECT_FALSE(view.browseEnabled);
    window.BrowseSelected();
    EXPECT_TRUE(events.Take().empty());
    prompts.Answer(MsgBoxResult::vbOK);
    window.ExpandBranch();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan",
                                           u"Cannot expand the call tree for the whole project. Manually "
                                           u"expand those branches you want to see.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    // The report carries the caption as its title; Ctrl+C copies the expanded part.
    calls.clear();
    EXPECT_TRUE(window.KeyPress(18));
    EXPECT_NE(std::find_if(
                  calls.begin(), calls.end(),
                  [](const std::string& c) { return c.find("File dependency tree") != std::string::npos; }),
              calls.end());
    EXPECT_TRUE(window.KeyDown(67, 2));
    const std::vector<ClipboardItem> items = TheHost().TheClipboard().Items();
    ASSERT_EQ(items.size(), 1u);
    const std::string copied = items[0].data;
    EXPECT_EQ(copied, ToUtf8(TreeViewFunc::TreeText(tree)));
    EXPECT_NE(Lines(FromUtf8(copied)).find("  - Recur (Recur.bas)\n"), std::string::npos) << copied;
    // Esc closes.
    EXPECT_TRUE(window.KeyDown(27, 0));
    EXPECT_EQ(view.closes, 1);
}

TEST_F(CallTreeLogicTest, ProcedureCallTreeLoadsFilesLazilyAndSelects) {
    codrovan::testing::CaseContext caseContext;
    Analyze(Fixture("Calls/Calls.vbp"));
    CallTreeLogic window;
    RecordingView view;
    Events events;
    window.SetView(&view);
    window.SetOwner(&events);
    // The analysis keeps no call of a procedure to itself; the edge is put there by hand, as a
    // table that holds one shows it.
    const int32_t countdown = ProcNr(u"Recur.bas", u"Countdown");
    Procs()[countdown].Callees.push_back(countdown);
    window.Build(0, 0);
    // Selecting a procedure in the file tree switches to the procedure tree and selects it.
    window.SelectProcedure(countdown);
    EXPECT_EQ(window.BuildType(), 1);
    EXPECT_EQ(view.comboShows, (std::vector<int32_t>{1}));
    EXPECT_EQ(window.Caption(), u"Procedure call tree");
    const KeyedTree& tree = window.Tree();
    const NodeId node = tree.Find(u"Proc" + N(countdown));
    ASSERT_NE(node, kNone);
    EXPECT_EQ(window.SelectedNode(), node);
    // Listed under its file with its module; its child is marked at once.
    EXPECT_EQ(tree.Text(node), u"Recur.Countdown");
    ASSERT_EQ(tree.ChildCount(node), 1);
    EXPECT_EQ(tree.Text(tree.Child(node, 0)), u"Countdown <circular reference>");
    // A file not opened yet holds the placeholder; the declarations-only file loses its expand mark.
    const NodeId consts = tree.Find(u"File" + N(FileNr(u"Consts.bas")));
    ASSERT_EQ(tree.ChildCount(consts), 1);
    EXPECT_EQ(tree.Text(tree.Child(consts, 0)), u"-");
    const_cast<KeyedTree&>(tree).SetExpanded(consts, true);
    EXPECT_EQ(tree.ChildCount(consts), 0);
    // Browsing a procedure; a leaf by Enter or a double click.
    window.BrowseLeaf();
    window.NodeClicked(tree.Child(node, 0));
    window.BrowseLeaf();
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"ShowProc " + std::to_string(countdown)}));
    // The popup enables Browse as the button is.
    window.RightButtonUp(0, 0);
    EXPECT_EQ(view.popups, (std::vector<bool>{true}));
    // The combo rebuilds only on a different type, and selects nothing.
    window.ComboPicked(1);
    EXPECT_EQ(window.SelectedNode(), tree.Child(node, 0));
    window.ComboPicked(0);
    EXPECT_EQ(window.SelectedNode(), kNone);
    EXPECT_EQ(window.Caption(), u"File dependency tree");
    // SelectFile does not change the build type.
    window.SelectFile(FileNr(u"Pong.bas"));
    EXPECT_EQ(window.BuildType(), 0);
    EXPECT_EQ(window.NumberOf(window.SelectedNode()), FileNr(u"Pong.bas"));
    // Without any parsed source file the tree has only the project node.
    caseContext.Next();
    window.Build(1, 0);
    EXPECT_EQ(tree.Count(), 1);
}

TEST_F(CallTreeLogicTest, ExpandBranchStopsAfterTwoThousandNodesAndGoesOn) {
    const std::string folder = testing::TestTempPath("chain");
    ASSERT_EQ(testing::RunStatus(
                  {"/usr/bin/python3", CODROVAN_FIXTURES "/calltrees/write-fixtures.py", "--chain", folder}),
              0);
    Analyze(FromUtf8(folder + "/Chain.vbp"));
    CallTreeLogic window;
    window.Build(1, 0);
    const int32_t first = ProcNr(u"Steps.bas", u"Step1");
    window.SelectProcedure(first);
    const NodeId node = window.Tree().Find(u"Proc" + N(first));
    ASSERT_EQ(window.SelectedNode(), node);
    const int32_t before = window.Tree().Count();
    prompts.Answer(MsgBoxResult::vbOK);
    window.ExpandBranch();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan",
                                           u"The call tree expands nearly endlessly. Press the Expand button "
                                           u"again to continue expanding.",
                                           MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly)});
    const int32_t afterFirst = window.Tree().Count();
    EXPECT_GT(afterFirst - before, 2000);
    EXPECT_LT(afterFirst - before, 2010);
    // Again: the rest of the chain, to its end, without the message.
    window.ExpandBranch();
    prompts.ExpectPrompts({});
    NodeId deepest = node;
    int32_t depth = 0;
    while (window.Tree().ChildCount(deepest) > 0) {
        deepest = window.Tree().Child(deepest, 0);
        ++depth;
    }
    EXPECT_EQ(depth, 2999);
    EXPECT_EQ(window.Tree().Text(deepest), u"Step3000");
    EXPECT_TRUE(window.Tree().IsExpanded(node));
}

}  // namespace
}  // namespace codrovan
