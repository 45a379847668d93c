// The need report's choice of code after real analyses of the classic Stock project, the Ledger
// solution and a small VB.NET project (classes with and without a namespace, nested modules, an
// interface): both trees as copy texts in fixtures/expected after each step (TREES_WRITE_EXPECTED=1
// writes them anew), the keys, the drag rules, the default button, the report and the layout.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/ScriptedPrompts.h"
#include "windows/trees/NeedSelectionLogic.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;
using Side = NeedSelectionLogic::Side;
// Also serves as the parent of the top-level nodes, so ChildCount(kNone) is the number of roots.
constexpr NodeId kNone = KeyedTree::kNoNode;
constexpr int32_t kInsert = 0x2D, kDelete = 0x2E;

std::u16string Root(const std::string& rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/" + rel);
}

// Every node expanded, as the copy text gives it, with LF line ends.
std::string Text(KeyedTree& tree) {
    // Works through the tree with a list instead of recursion. The order of visits does not
    // matter, since the text is made afterwards; the expansion stays in the caller's tree.
    std::vector<NodeId> pending;
    for (int32_t row = 0; row < tree.ChildCount(kNone); ++row) pending.push_back(tree.Child(kNone, row));
    while (!pending.empty()) {
        const NodeId node = pending.back();
        pending.pop_back();
        tree.SetExpanded(node, true);
        for (int32_t row = 0; row < tree.ChildCount(node); ++row) pending.push_back(tree.Child(node, row));
    }
    std::string out;
    // The copy text has CR LF line ends, and the CR is dropped so that the result matches the
    // expected files byte for byte.
    for (char c : ToUtf8(TreeViewFunc::TreeText(tree)))
        if (c != '\r') out += c;
    return out;
}

// The steps of one case, both trees after each, against fixtures/expected/<name>.txt.
class Transcript {
  public:
    // Keeps a reference to the logic, so a transcript is made inside a test, where the fixture's
    // logic outlives it.
    Transcript(NeedSelectionLogic& logic, std::string name) : logic_(logic), name_(std::move(name)) {}
    // Steps just add to the text, so a case ends in one comparison, where the step titles show
    // which move differs.
    void Step(const std::string& what) {
        text_ += "## " + what + "\n-- left\n" + Text(logic_.Tree()) + "-- right\n" + Text(logic_.Selected());
    }
    // The comparison runs when the test body ends, also after an early return from a failed
    // ASSERT. It uses EXPECT because a fatal assertion cannot be used in a destructor.
    ~Transcript() {
        const std::string path = std::string(CODROVAN_FIXTURES) + "/expected/" + name_ + ".txt";
        // In write mode the file is replaced and nothing is compared, so such a run says nothing
        // about correctness. Binary mode keeps the LF line ends.
        if (const char* write = std::getenv("TREES_WRITE_EXPECTED"); write && *write == '1') {
            std::ofstream(path, std::ios::binary) << text_;
            return;
        }
        // A file that cannot be opened leaves the expected text empty, and the comparison fails
        // for any transcript with a step.
        std::ifstream in(path, std::ios::binary);
        std::stringstream expected;
        expected << in.rdbuf();
        EXPECT_EQ(text_, expected.str()) << name_;
    }

  private:
    NeedSelectionLogic& logic_;
    std::string name_;
    std::string text_;
};

// What the logic asked of the dialog, and what the report was given, in order.
std::vector<std::string> calls;

// Writes to the same list as the report below, so the order between dialog and report calls can be
// checked.
struct RecordingView final : NeedSelectionView {
    void FocusLeftTree() override { calls.push_back("focus left"); }
    void HideDialog() override { calls.push_back("hide"); }
    void SetHourglass(bool on) override { calls.push_back(on ? "hourglass" : "pointer"); }
};

// The factory takes no arguments, so the recording report reaches the logic under test through
// this pointer. SetUp sets it anew for each test.
NeedSelectionLogic* current = nullptr;

struct RecordingReport final : NeedReport {
    bool CanStart(const KeyedTree& selected) override {
        calls.push_back("can start " + std::to_string(selected.Count()));
        // Refuses an empty selection and accepts any other, so both paths of Report can be reached
        // without a prompt.
        return selected.Count() > 0;
    }
    bool Start(const KeyedTree& selected) override {
        // Compares addresses, not contents: the report must be given the logic's own right tree,
        // and a copy would show as "other".
        calls.push_back(std::string("start ") + (&selected == &current->Selected() ? "right tree" : "other"));
        return true;
    }
};

std::unique_ptr<NeedReport> MakeRecordingReport() {
    return std::make_unique<RecordingReport>();
}

class NeedSelectionLogicTest : public ::testing::Test {
  protected:
    // Builds the trees from the new tables and then drops the recorded calls, so a test sees just
    // what its own steps caused.
    void Analyze(const std::string& rel) {
        UnattendedAnalysisHost host;
        ASSERT_EQ(Analysis1::StartAnalysis(Root(rel), false, host), AnalysisStartResult::Completed);
        logic.Build();
        calls.clear();
    }
    // The node of the tree whose text is text (the first, depth first).
    NodeId Node(Side side, const std::u16string& text) {
        // Roots and children are pushed last to first, so the first child is taken next and the
        // search runs in display order. With equal texts the topmost node wins.
        KeyedTree& tree = logic.Of(side);
        std::vector<NodeId> pending;
        for (int32_t row = tree.ChildCount(kNone) - 1; row >= 0; --row)
            pending.push_back(tree.Child(kNone, row));
        while (!pending.empty()) {
            const NodeId node = pending.back();
            pending.pop_back();
            if (tree.Text(node) == text) return node;
            for (int32_t row = tree.ChildCount(node) - 1; row >= 0; --row)
                pending.push_back(tree.Child(node, row));
        }
        // Reports the missing text but does not stop the test; the caller goes on with "no node".
        ADD_FAILURE() << ToUtf8(text);
        return kNone;
    }
    void Select(Side side, const std::u16string& text) { logic.SetSelectedNode(side, Node(side, text)); }
    // Does what a user does, selecting on the left and then moving, so the selection rules are
    // tested along with the move.
    void Add(const std::u16string& text) {
        Select(Side::Left, text);
        logic.AddSelected();
    }
    void Remove(const std::u16string& text) {
        Select(Side::Right, text);
        logic.RemoveSelected();
    }

    ScriptedPrompts prompts;
    FreshAnalysis analysis;
    // Given the recording factory, so Report starts no real report.
    NeedSelectionLogic logic{&MakeRecordingReport};
    RecordingView view;
    void SetUp() override {
        logic.SetView(&view);
        current = &logic;
    }
};

TEST_F(NeedSelectionLogicTest, ClassicFiles) {
    Analyze("testsupport/fixtures/Inventory/Stock/Stock.vbp");
    Transcript t(logic, "need-classic");
    t.Step("built");
    // No module nodes; the Declare of modStock has no body and no node.
    EXPECT_EQ(logic.Tree().Find(u"Modu1"), kNone);
    // Each step builds on the trees the one before left behind, so the moves cannot be reordered
    // without new expected files.
    Add(u"modReorder.bas");
    t.Step("> modReorder.bas");
    // Goes from node to key and back through Find, which also shows that the key leads to the same
    // node. A file moved whole stands on the right without children.
    const NodeId file = logic.Selected().Find(logic.Selected().Key(Node(Side::Right, u"modReorder.bas")));
    EXPECT_EQ(logic.Selected().ChildCount(file), 0);
    Add(u"LoadOrders");
    t.Step("> LoadOrders");
    Add(u"modData.bas");
    t.Step("> modData.bas");
    Add(u"TotalValue");
    t.Step("> TotalValue");
    Remove(u"TotalValue");
    t.Step("< TotalValue");
    Remove(u"modReorder.bas");
    t.Step("< modReorder.bas");
}

TEST_F(NeedSelectionLogicTest, NetFilesModulesAndNesting) {
    Analyze("windows/trees/tests/fixtures/NeedNet/NeedNet.vbproj");
    Transcript t(logic, "need-net");
    t.Step("built");
    Add(u"Shapes.vb");
    t.Step("> Shapes.vb (namespace)");
    Add(u"Plain.vb");
    t.Step("> Plain.vb");
    Add(u"Start");
    // Two moves in one step: the transcript shows their joint result.
    Add(u"Work");
    t.Step("> Start, Work");
    Remove(u"Work");
    t.Step("< Work");
    Add(u"Outer");
    t.Step("> Outer");
    // The moved node is the selected one on the right. Outer came over whole, so its nested
    // modules do not appear beneath it, and the key prefix shows that it is a module node.
    EXPECT_EQ(logic.Selected().ChildCount(logic.SelectedNode(Side::Right)), 0);
    EXPECT_EQ(logic.Selected().Key(logic.SelectedNode(Side::Right)).substr(0, 4), u"Modu");
    Remove(u"Outer");
    t.Step("< Outer");
    Remove(u"Square");
    t.Step("< Square");
    Remove(u"Plain.vb");
    t.Step("< Plain.vb");
}

TEST_F(NeedSelectionLogicTest, SolutionFilesKeepTheirFolder) {
    Analyze("testsupport/fixtures/Ledger/Ledger.sln");
    Transcript t(logic, "need-ledger");
    // Nothing is moved here; the case compares the freshly built tree, where the file texts
    // matter.
    t.Step("built");
}

TEST_F(NeedSelectionLogicTest, KeysMovesWithoutNodeAndDrops) {
    Analyze("testsupport/fixtures/Inventory/Stock/Stock.vbp");
    // Taken before any move, as the state a rebuild has to bring back.
    const std::string built = Text(logic.Tree());
    const int32_t builtCount = logic.Tree().Count();
    // Nothing selected, or a node without a tag: nothing moves.
    logic.AddSelected();
    logic.RemoveSelected();
    logic.MoveNode(kNone, Side::Right);
    // A node added without a tag stands for no code, so the move must leave it where it is. It is
    // removed again to keep the tree as built.
    const NodeId untagged = logic.Tree().Add(kNone, u"File999", u"untagged");
    logic.MoveNode(untagged, Side::Right);
    EXPECT_EQ(logic.Selected().Count(), 0);
    logic.Tree().Remove(untagged);
    // The same with zeros passed explicitly: such a node can be selected, but neither a drag nor
    // the add command takes it.
    logic.Tree().Add(kNone, u"File998", u"zero", 0, 0);
    logic.SetSelectedNode(Side::Left, logic.Tree().Find(u"File998"));
    EXPECT_FALSE(logic.StartDrag(Side::Left));
    logic.AddSelected();
    EXPECT_EQ(logic.Selected().Count(), 0);
    // A rebuild starts from the tables, so the node added by hand disappears.
    logic.Build();
    EXPECT_EQ(Text(logic.Tree()), built);

    // Insert on the left and Delete on the right move; Delete with Shift does nothing.
    Select(Side::Left, u"modReorder.bas");
    // The result tells whether the tree used the key. Insert belongs to the left tree and Delete
    // to the right one, so Delete on the left is refused.
    EXPECT_TRUE(logic.KeyDown(Side::Left, kInsert, 0));
    ASSERT_EQ(logic.Selected().Count(), 1);
    EXPECT_FALSE(logic.KeyDown(Side::Left, kDelete, 0));
    Select(Side::Right, u"modReorder.bas");
    // The last argument is a bit mask: 1 is Shift, 2 is Ctrl, and 3 is both.
    logic.KeyDown(Side::Right, kDelete, 1);
    EXPECT_EQ(logic.Selected().Count(), 1);
    EXPECT_TRUE(logic.KeyDown(Side::Right, kDelete, 0));
    EXPECT_EQ(logic.Selected().Count(), 0);
    // The file returns whole, at the end of the top level (only the nodes sort their children).
    EXPECT_EQ(logic.Tree().Count(), builtCount);
    // Ctrl+Delete, with Shift too, rebuilds both trees and gives the left tree the focus.
    for (const int32_t shift : {2, 3}) {
        Add(u"modReorder.bas");
        Add(u"LoadOrders");
        calls.clear();
        logic.KeyDown(Side::Right, kDelete, shift);
        EXPECT_EQ(logic.Selected().Count(), 0);
        // The text is compared here, not just the count: unlike a single Delete, the rebuild also
        // restores the order of the files.
        EXPECT_EQ(Text(logic.Tree()), built);
        EXPECT_EQ(calls, (std::vector<std::string>{"hourglass", "pointer", "focus left"}));
    }
    // 13 is the Enter key, which the left tree uses and the right tree leaves alone.
    EXPECT_TRUE(logic.KeyPress(Side::Left, 13));
    EXPECT_FALSE(logic.KeyPress(Side::Right, 13));

    // Drops: only from the other tree.
    Select(Side::Left, u"modReorder.bas");
    ASSERT_TRUE(logic.StartDrag(Side::Left));
    EXPECT_FALSE(logic.CanDrop(Side::Left));
    EXPECT_TRUE(logic.CanDrop(Side::Right));
    // A drop on the tree the drag came from moves nothing but still ends the drag, so the next
    // attempt has to start a new one.
    logic.DropNode(Side::Left);
    EXPECT_FALSE(logic.Dragging());
    EXPECT_EQ(logic.Selected().Count(), 0);
    ASSERT_TRUE(logic.StartDrag(Side::Left));
    logic.DropNode(Side::Right);
    EXPECT_EQ(logic.Selected().Count(), 1);
    // The same rules from the other side: back onto the right tree changes nothing, over to the
    // left tree removes the file from the selection.
    Select(Side::Right, u"modReorder.bas");
    ASSERT_TRUE(logic.StartDrag(Side::Right));
    EXPECT_FALSE(logic.CanDrop(Side::Right));
    logic.DropNode(Side::Right);
    EXPECT_EQ(logic.Selected().Count(), 1);
    ASSERT_TRUE(logic.StartDrag(Side::Right));
    logic.DropNode(Side::Left);
    EXPECT_EQ(logic.Selected().Count(), 0);
    // A drop with no drag of this dialog behind it does nothing.
    logic.DropNode(Side::Right);
    EXPECT_EQ(logic.Selected().Count(), 0);
}

TEST_F(NeedSelectionLogicTest, ReportDefaultButtonAndRebuild) {
    Analyze("testsupport/fixtures/Inventory/Stock/Stock.vbp");
    logic.Report();
    // The report is asked first. After a refusal the dialog stays open and the left tree gets the
    // focus.
    EXPECT_EQ(calls, (std::vector<std::string>{"can start 0", "focus left"}));
    Add(u"modReorder.bas");
    calls.clear();
    logic.Report();
    // The dialog is hidden before the report starts, and the report has agreed before either
    // happens.
    EXPECT_EQ(calls, (std::vector<std::string>{"can start 1", "hide", "start right tree"}));
    // The next Display starts empty, from the tables as they are then.
    logic.Build();
    EXPECT_EQ(logic.Selected().Count(), 0);
    // The moved file is back on the left and can be found by its key.
    EXPECT_NE(logic.Tree().Find(logic.Tree().Key(Node(Side::Left, u"modReorder.bas"))), kNone);

    using B = NeedSelectionLogic::DefaultButton;
    logic.FocusIn(Side::Left);
    EXPECT_EQ(logic.Default(), B::Add);
    logic.FocusOut(Side::Left);
    // Leaving the left tree keeps "Add" as the default button, whereas leaving the right tree
    // hands the default to "Report".
    EXPECT_EQ(logic.Default(), B::Add);
    logic.FocusIn(Side::Right);
    EXPECT_EQ(logic.Default(), B::Remove);
    logic.FocusOut(Side::Right);
    EXPECT_EQ(logic.Default(), B::Report);
}

TEST_F(NeedSelectionLogicTest, TheRealReportRefusesAnEmptySelection) {
    Analyze("testsupport/fixtures/Inventory/Stock/Stock.vbp");
    // Built without a factory, so this logic uses the program's own report in place of the
    // recording one.
    NeedSelectionLogic real;
    real.SetView(&view);
    real.Build();
    // The answer is lined up before the call, since the message box is raised inside Report.
    prompts.Answer(MsgBoxResult::vbOK);
    real.Report();
    prompts.ExpectPrompts({Prompt::Message(u"Codrovan", u"First select some code to report the needs for.",
                                           MsgBoxIcon::vbInformation, MsgBoxButtons::vbOKOnly)});
    // Looks at the last call alone, because building this second logic can add entries of its own
    // to the shared list.
    EXPECT_EQ(calls.back(), "focus left");
}

// Needs no analysis: one file record is enough, and its short name is overwritten for each case.
TEST(NeedSelectionFileText, AFolderPartFollowsTheName) {
    testing::TableBuilder tables;
    const int32_t file = tables.File(u"/src/sub/Form1.frm", FileKind::Form, 0);
    const struct {
        std::u16string shortName, text;
    } cases[] = {{u"Form1.frm", u"Form1.frm"},
                 {u"sub\\Form1.frm", u"Form1.frm - sub\\"},
                 {u"a\\b\\Form1.frm", u"Form1.frm - a\\b\\"}};
    for (const auto& c : cases) {
        Files()[file].ShortName = c.shortName;
        EXPECT_EQ(NeedSelectionLogic::FileNodeText(file), c.text) << ToUtf8(c.shortName);
    }
}

TEST(NeedSelectionLayout, WideningWidensBothTreesAlike) {
    const NeedSelectionLogic::Placing placing;
    // The second size is 4000 wider and 2000 higher than the first; the differences at the end are
    // measured against these two numbers.
    const auto small = NeedSelectionLogic::Arrange(8250, 5700, placing);
    const auto wide = NeedSelectionLogic::Arrange(12250, 7700, placing);
    for (const auto* l : {&small, &wide}) {
        EXPECT_EQ(l->tree.Width, l->selected.Width);
        EXPECT_EQ(l->tree.Height, l->selected.Height);
        EXPECT_EQ(l->tree.Left, placing.Margin);
        EXPECT_EQ(l->report.Left, l->cancel.Left);
        // Half the button's width stands on both sides, so what is tested is its left edge: half a
        // margin to the right of the left tree.
        EXPECT_EQ(l->add.Left + l->add.Width / 2,
                  l->tree.Left + l->tree.Width + 0.5 * placing.Margin + l->add.Width / 2);
        EXPECT_EQ(l->lblSelected.Left, l->selected.Left);
        EXPECT_EQ(l->cancel.Top + l->cancel.Height + placing.Margin,
                  l->tree.Top + l->tree.Height + placing.Margin);
    }
    // The extra 4000 is shared equally, 2000 for each tree, so the right edge of the right tree
    // moves by the full 4000.
    EXPECT_EQ(wide.tree.Width - small.tree.Width, 2000);
    EXPECT_EQ(wide.selected.Left + wide.selected.Width - (small.selected.Left + small.selected.Width), 4000);
    // The extra height goes to the trees in full, and the report button moves down by the same
    // 2000, so it keeps its distance from the bottom.
    EXPECT_EQ(wide.tree.Height - small.tree.Height, 2000);
    EXPECT_EQ(wide.report.Top - small.report.Top, 2000);
}

}  // namespace
}  // namespace codrovan
