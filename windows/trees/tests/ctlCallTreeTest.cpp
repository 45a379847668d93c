// The call-tree control in its file and procedure styles after real analyses of the fixtures of
// fixtures/calltrees (written by write-fixtures.py) and of the Declare fixture of the libraries:
// root words, circular marks, lazy loading, the message nodes, the popup and the link cursor; and
// in its project styles on the group Shop: the report lines and the drag and drop of references.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "devices/formats/tests/ReportTestSupport.h"
#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "tables/FileModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "testsupport/RecordingReportDevice.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/trees/TreeViewFunc.h"
#include "windows/trees/ctlCallTreeLogic.h"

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

// The shown part of the tree as its copy text, LF line ends.
std::string Text(const ctlCallTreeLogic& tree) {
    std::string out;
    for (char c : ToUtf8(TreeViewFunc::TreeText(tree.Tree())))
        if (c != '\r') out += c;
    return out;
}

NodeId Child(const KeyedTree& tree, NodeId node, int32_t row) {
    return tree.Child(node, row);
}

// The events of the control, one line each.
struct Events final : ctlCallTreeOwner {
    void DblClick(int32_t nr) override { log.push_back("DblClick " + std::to_string(nr)); }
    void NodeClick() override { log.push_back("NodeClick"); }
    void UserChanged() override { log.push_back("UserChanged"); }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
    std::vector<std::string> log;
};

// A view that answers hit tests from a table and records what the control asks of it.
struct FakeView final : ctlCallTreeView {
    void ShowPopup(const CallTreePopup& p, float x, float y) override {
        popups.push_back(p);
        (void)x;
        (void)y;
    }
    void SetPointer(Pointer p) override { pointer = p; }
    NodeId NodeAt(float, float y) const override { return at.empty() ? kNone : at[static_cast<size_t>(y)]; }
    bool IsVisible() const override { return true; }
    float ScaleWidth() const override { return 3000; }
    float ScaleHeight() const override { return 3000; }
    void SetDropHighlight(NodeId node) override { highlight = node; }
    std::vector<CallTreePopup> popups;
    Pointer pointer = Pointer::Default;
    std::vector<NodeId> at;  // the node under each y
    NodeId highlight = kNone;
};

class ctlCallTreeTest : public ReportTest {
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

TEST_F(ctlCallTreeTest, ProcedureStyleRootWordsCircularMarksAndLazyLevels) {
    Analyze(Fixture("Calls/Calls.vbp"));
    ctlCallTreeLogic tree;
    tree.SetStyle(CallTreeStyle::ProcedureCalls);
    tree.SetDirection(CallTreeDirection::Forward);
    // The self-recursive root: its child is unmarked, the grandchild marked, and it has no children.
    // The analysis keeps no call of a procedure to itself in its callee list; the edge is put there
    // by hand, as a table that holds one shows it.
    const int32_t countdown = ProcNr(u"Recur.bas", u"Countdown");
    EXPECT_TRUE(Procs()[countdown].Callees.empty());
    Procs()[countdown].Callees.push_back(countdown);
    tree.SetRoot(countdown);
    EXPECT_TRUE(tree.Enabled());
    const KeyedTree& nodes = tree.Tree();
    const NodeId root = tree.FirstNode();
    EXPECT_EQ(nodes.Text(root), u"Countdown calls");
    ASSERT_EQ(nodes.ChildCount(root), 1);
    const NodeId child = Child(nodes, root, 0);
    EXPECT_EQ(nodes.Text(child), u"Countdown");
    ASSERT_EQ(nodes.ChildCount(child), 1);
    const NodeId grandchild = Child(nodes, child, 0);
    EXPECT_EQ(nodes.Text(grandchild), u"Countdown <circular reference>");
    // Only one level below what is shown exists.
    EXPECT_EQ(nodes.ChildCount(grandchild), 0);
    EXPECT_EQ(nodes.Count(), 3);
    tree.Tree().SetExpanded(child, true);
    EXPECT_EQ(nodes.ChildCount(grandchild), 0);
    // A second expansion adds nothing; collapsing the root expands it again.
    tree.Tree().SetExpanded(child, false);
    tree.Tree().SetExpanded(child, true);
    EXPECT_EQ(nodes.Count(), 3);
    tree.Tree().SetExpanded(root, false);
    EXPECT_TRUE(nodes.IsExpanded(root));

    // A callee in another module is qualified; the cycle through it is marked at its repetition.
    tree.SetRoot(ProcNr(u"Recur.bas", u"PingA"));
    EXPECT_EQ(Text(tree), "- PingA calls\n  + Pong.PongB\n");
    tree.Tree().SetExpanded(Child(nodes, tree.FirstNode(), 0), true);
    EXPECT_EQ(Text(tree), "- PingA calls\n  - Pong.PongB\n    + Recur.PingA\n");
    tree.Tree().SetExpanded(Child(nodes, Child(nodes, tree.FirstNode(), 0), 0), true);
    EXPECT_EQ(Text(tree),
              "- PingA calls\n  - Pong.PongB\n    - Recur.PingA\n        Pong.PongB <circular reference>\n");

    tree.SetDirection(CallTreeDirection::Backward);
    tree.SetRoot(ProcNr(u"Recur.bas", u"PingA"));
    EXPECT_EQ(nodes.Text(tree.FirstNode()), u"PingA called by");

    // The event: handled by forward, raised by backward.
    const int32_t ring = ProcNr(u"Alarm.cls", u"Ring");
    ASSERT_GT(ring, 0);
    tree.SetRoot(ring);
    EXPECT_EQ(Text(tree), "- Ring raised by\n  + Trigger\n");
    tree.SetDirection(CallTreeDirection::Forward);
    tree.SetRoot(ring);
    EXPECT_EQ(Text(tree), "- Ring handled by\n    Watcher.mAlarm_Ring\n");
    // A member of a classic class that another class implements calls its implementation.
    const int32_t draw = ProcNr(u"IShape.cls", u"Draw");
    tree.SetRoot(draw);
    EXPECT_EQ(Text(tree), "- Draw calls\n    Circle.IShape_Draw\n");
    tree.SetDirection(CallTreeDirection::Backward);
    tree.SetRoot(draw);
    EXPECT_EQ(nodes.Text(tree.FirstNode()), u"Draw called by");

    // A declarations section as root gives a single disabled node.
    tree.SetRoot(Files()[FileNr(u"Consts.bas")].FirstProcNr);
    EXPECT_EQ(Text(tree), "  (Declarations)\n");
    EXPECT_FALSE(tree.Enabled());
    // Root 0: one blank disabled node, nothing to copy.
    tree.SetRoot(0);
    EXPECT_EQ(nodes.Count(), 1);
    EXPECT_EQ(nodes.Text(tree.FirstNode()), u"");
    EXPECT_FALSE(tree.Enabled());
    EXPECT_FALSE(tree.CopyToClipboardEnabled());
}

TEST_F(ctlCallTreeTest, HandlesClauseAndDeclares) {
    Analyze(Fixture("Signals/Signals.vbproj"));
    ctlCallTreeLogic tree;
    tree.SetStyle(CallTreeStyle::ProcedureCalls);
    tree.SetRoot(ProcNr(u"Signals.vb", u"Rung"));
    EXPECT_EQ(Text(tree), "- Rung handled by\n    Door.OnRung\n");
    // A member of an interface: implemented by forward, called by backward.
    const int32_t draw = ProcNr(u"Signals.vb", u"Draw");
    ASSERT_EQ(VBModules()[Procs()[draw].VBModuleNr].Kind, ModuleKind::Interface);
    tree.SetRoot(draw);
    EXPECT_EQ(Text(tree), "- Draw implemented by\n    Box.Draw\n");
    tree.SetDirection(CallTreeDirection::Backward);
    tree.SetRoot(draw);
    EXPECT_EQ(Text(tree), "- Draw called by\n    Program.Main\n");

    // A Declare bound to an export of the DLL: implemented by the export, which its Declare declares.
    Analyze(FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/readers/binaries/tests/fixtures/pe/Caller.vbp"));
    const int32_t alpha = ProcNr(u"Caller.bas", u"Alpha");
    ASSERT_GT(alpha, 0);
    tree.SetDirection(CallTreeDirection::Forward);
    tree.SetRoot(alpha);
    const KeyedTree& nodes = tree.Tree();
    EXPECT_EQ(nodes.Text(tree.FirstNode()), u"Alpha implemented by");
    ASSERT_EQ(nodes.ChildCount(tree.FirstNode()), 1);
    const int32_t export_ = tree.NumberOf(Child(nodes, tree.FirstNode(), 0));
    EXPECT_TRUE(Procs()[export_].IsDllExport);
    tree.SetDirection(CallTreeDirection::Backward);
    tree.SetRoot(export_);
    EXPECT_TRUE(nodes.Text(tree.FirstNode()).ends_with(u" declared by"))
        << ToUtf8(nodes.Text(tree.FirstNode()));
    // An unbound Declare calls nothing forward.
    tree.SetDirection(CallTreeDirection::Forward);
    tree.SetRoot(ProcNr(u"Caller.bas", u"CheckLicence"));
    EXPECT_EQ(Text(tree), "  DLL target unknown/not analyzed\n");
}

TEST_F(ctlCallTreeTest, FileStyleAndTheMessageTable) {
    Analyze(Fixture("Calls/Calls.vbp"));
    ctlCallTreeLogic tree;
    tree.SetStyle(CallTreeStyle::FileDependencies);
    tree.SetRoot(FileNr(u"Recur.bas"));
    const std::string forward = Text(tree);
    EXPECT_NE(forward.find("- Recur (Recur.bas) uses files\n"), std::string::npos) << forward;
    EXPECT_NE(forward.find("  + Pong (Pong.bas)\n"), std::string::npos) << forward;
    // The root is never compared: the file comes back unmarked under the file it uses, and the
    // mark shows one level deeper.
    NodeId pong = kNone;
    for (int32_t row = 0; row < tree.Tree().ChildCount(tree.FirstNode()); ++row)
        if (tree.NumberOf(Child(tree.Tree(), tree.FirstNode(), row)) == FileNr(u"Pong.bas"))
            pong = Child(tree.Tree(), tree.FirstNode(), row);
    ASSERT_NE(pong, kNone);
    tree.Tree().SetExpanded(pong, true);
    ASSERT_EQ(tree.Tree().ChildCount(pong), 1);
    tree.Tree().SetExpanded(Child(tree.Tree(), pong, 0), true);
    EXPECT_NE(Text(tree).find("  - Pong (Pong.bas)\n    - Recur (Recur.bas)\n"
                              "      + Circle (Circle.cls)\n        IShape (IShape.cls)\n"
                              "        Pong (Pong.bas) <circular reference>\n"),
              std::string::npos)
        << Text(tree);

    // Files without parsed code.
    const int32_t binary = FileModule::AddFile(u"/none/Picture.frx", FileKind::BinaryPropertyFile);
    tree.SetRoot(binary);
    EXPECT_EQ(Text(tree), "  No dependency info available\n");
    const int32_t library = FileModule::AddFile(u"/none/Kit.dll", FileKind::LibraryDeclared);
    Files()[library].IsDeclaredLibrary = true;
    tree.SetRoot(library);
    EXPECT_EQ(Text(tree), "  No source code available, can't analyze dependencies forward\n");
    tree.SetDirection(CallTreeDirection::Backward);
    tree.SetRoot(library);
    EXPECT_EQ(tree.Tree().Text(tree.FirstNode()), u"Kit.dll used by files");

    // Procedures of files without source.
    ctlCallTreeLogic procs;
    procs.SetStyle(CallTreeStyle::ProcedureCalls);
    const int32_t ring = ProcNr(u"Alarm.cls", u"Ring");
    const int32_t trigger = ProcNr(u"Alarm.cls", u"Trigger");
    Files()[FileNr(u"Alarm.cls")].CodeParsed = false;
    procs.SetDirection(CallTreeDirection::Backward);
    procs.SetRoot(ring);
    EXPECT_EQ(Text(procs), "  No source code available, can't analyze where event is raised\n");
    procs.SetDirection(CallTreeDirection::Forward);
    procs.SetRoot(ring);
    EXPECT_TRUE(procs.Enabled());
    Procs()[trigger].Callees.clear();
    procs.SetRoot(trigger);
    EXPECT_EQ(Text(procs), "  No source code available, can't analyze calls forward\n");

    // Before phase 2 ends.
    AnalysisState().AnalysisPhase = 1;
    procs.SetRoot(ring);
    EXPECT_EQ(Text(procs), "  Analysis not ready yet\n");
}

TEST_F(ctlCallTreeTest, MouseKeysPopupAndLinkCursor) {
    Analyze(Fixture("Calls/Calls.vbp"));
    ctlCallTreeLogic tree;
    Events events;
    FakeView view;
    tree.SetOwner(&events);
    tree.SetView(&view);
    tree.SetRoot(ProcNr(u"Recur.bas", u"Main"));
    const KeyedTree& nodes = tree.Tree();
    const NodeId root = tree.FirstNode();
    NodeId countdown = kNone;
    for (int32_t row = 0; row < nodes.ChildCount(root); ++row)
        if (nodes.Text(Child(nodes, root, row)) == u"PingA") countdown = Child(nodes, root, row);
    ASSERT_NE(countdown, kNone);
    view.at = {root, countdown};
    // A right click selects first; the popup on the root shows no Browse or Expand.
    tree.MouseDown(false, 0, root);
    tree.RightButtonUp(10, 0);
    ASSERT_EQ(view.popups.size(), 1u);
    EXPECT_FALSE(view.popups[0].BrowseVisible);
    EXPECT_FALSE(view.popups[0].ExpandVisible);
    EXPECT_TRUE(view.popups[0].ReportEnabled);
    EXPECT_TRUE(view.popups[0].CopyEnabled);
    tree.MouseDown(false, 0, countdown);
    EXPECT_EQ(tree.GetSelectedNode(), countdown);
    EXPECT_TRUE(tree.KeyDown(121, 1));  // Shift+F10
    ASSERT_EQ(view.popups.size(), 2u);
    EXPECT_TRUE(view.popups[1].BrowseVisible);
    EXPECT_TRUE(view.popups[1].SeparatorVisible);
    EXPECT_TRUE(view.popups[1].ExpandVisible);
    tree.ExpandSelected();
    tree.RightButtonUp(10, 1);
    EXPECT_FALSE(view.popups[2].ExpandVisible);
    // Shift+click browses; the root is never browsed.
    tree.MouseDown(true, 1, countdown);
    tree.MouseDown(true, 1, root);
    EXPECT_EQ(events.Take(),
              (std::vector<std::string>{"DblClick " + std::to_string(tree.NumberOf(countdown))}));
    // The hand shows while Shift is held over a node other than the first.
    tree.UpdateLinkCursor(true, 10, 1);
    EXPECT_EQ(view.pointer, ctlCallTreeView::Pointer::Hand);
    tree.UpdateLinkCursor(true, 10, 0);
    EXPECT_EQ(view.pointer, ctlCallTreeView::Pointer::Default);
    tree.UpdateLinkCursor(true, 10, 1);
    tree.KeyUpNotify(16, 0);
    EXPECT_EQ(view.pointer, ctlCallTreeView::Pointer::Default);
    // Ctrl+R reports the tree under the root's name.
    calls.clear();
    EXPECT_TRUE(tree.KeyPress(18));
    EXPECT_NE(std::find(calls.begin(), calls.end(), "PrintLine(- Main calls)"), calls.end());
}

TEST_F(ctlCallTreeTest, ProjectStylesOnTheGroupReportAndTakeDrops) {
    Analyze(Fixture("Shop/Shop.vbg"));
    ctlCallTreeLogic tree;
    Events events;
    FakeView view;
    tree.SetOwner(&events);
    tree.SetView(&view);
    tree.SetStyle(CallTreeStyle::DazavazReferences);
    tree.SetDirection(CallTreeDirection::Forward);
    tree.Build();
    calls.clear();
    StdOutModule::StartReport(0, false);
    tree.Report2LevelTree(u"->");
    StdOutModule::EndReport(false);
    std::vector<std::string> lines;
    for (const std::string& call : calls)
        if (call.starts_with("PrintLine(")) lines.push_back(call);
    ASSERT_GE(lines.size(), 6u);
    lines.resize(6);
    EXPECT_EQ(lines, (std::vector<std::string>{"PrintLine(Till)", "PrintLine(-> Prices)", "PrintLine()",
                                               "PrintLine(Prices)", "PrintLine()", "PrintLine(Stock)"}));
    // No popup and no Ctrl+R in the project styles.
    tree.MouseDown(false, 0, tree.FirstNode());
    tree.RightButtonUp(0, 0);
    EXPECT_TRUE(view.popups.empty());
    EXPECT_FALSE(tree.KeyPress(18));

    const int32_t till = 1, prices = 2, stock = 3;
    ASSERT_EQ(Projs()[till].Name, u"Till");
    ASSERT_EQ(Projs()[stock].Name, u"Stock");
    tree.SetAllowUserChanges(true);
    const KeyedTree& nodes = tree.Tree();
    auto top = [&](int32_t row) { return nodes.Child(kNone, row); };
    view.at = {top(0), top(1), top(2), Child(nodes, top(0), 0)};
    events.Take();
    // Not a project, a project on itself, a project already referred to: nothing.
    EXPECT_EQ(tree.FindDropTarget(u"7", 0, 2), kNone);
    EXPECT_EQ(tree.FindDropTarget(u"x", 0, 2), kNone);
    EXPECT_FALSE(tree.Drop(u"3", 0, 2));
    EXPECT_FALSE(tree.Drop(u"2", 0, 3));
    EXPECT_TRUE(events.Take().empty());
    // Dragging Prices onto Stock: Stock comes to refer to Prices.
    EXPECT_TRUE(tree.DragOver(u"2", 0, 2));
    EXPECT_EQ(view.highlight, top(2));
    EXPECT_TRUE(tree.Drop(u"2", 0, 2));
    EXPECT_EQ(view.highlight, kNone);
    EXPECT_TRUE(ProjModule::ReferencesDazavaz(stock, prices));
    EXPECT_EQ(events.Take(), (std::vector<std::string>{"UserChanged"}));
    EXPECT_EQ(Text(tree), "- Till\n    Prices\n  Prices\n- Stock\n    Prices\n");
    // The drag's data is the dragged node's project number.
    tree.SetSelectedNode(nodes.Child(kNone, 2));
    ASSERT_TRUE(tree.StartDrag());
    EXPECT_EQ(tree.DragData(), u"3");

    // Backward with libraries: who refers to each project.
    tree.SetStyle(CallTreeStyle::DazavazReferencesAndLibraries);
    tree.SetDirection(CallTreeDirection::Backward);
    tree.Build();
    const std::string backward = Text(tree);
    const std::string projects =
        "- Till\n    Project type allows no references\n- Prices\n    Till\n    Stock\n- Stock\n"
        "    Project type allows no references\n";
    EXPECT_EQ(backward.substr(0, projects.size()), projects) << backward;
}

TEST_F(ctlCallTreeTest, AFailureWhileCreatedIsShownAndCleared) {
    ctlCallTreeLogic tree;
    prompts.Answer(MsgBoxResult::vbOK);
    tree.Initialize(
        [] { throw VBError(5, "ctlCallTree.UserControl_Initialize", "Invalid procedure call or argument"); });
    prompts.ExpectPrompts({Prompt::Message(
        u"Codrovan", u"ctlCallTree failed to initialize. \r\nError #5: Invalid procedure call or argument",
        MsgBoxIcon::vbCritical, MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(tree.Style(), CallTreeStyle::ProcedureCalls);
}

}  // namespace
}  // namespace codrovan
