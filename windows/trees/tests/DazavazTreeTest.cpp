// The project tree after real analyses of the shared fixtures (Inventory, Ledger, Toolbox) and of
// the Orchard assembly project, checked against the copy texts of the fully expanded tree in
// fixtures/expected (TREES_WRITE_EXPECTED=1 writes them anew); the lazy filling during phase 1;
// the icons and texts after each phase; the events of clicks, keys and the right button; and the
// cases no fixture reaches, on tables built here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "driver/Analysis1.h"
#include "driver/AnalysisSetup.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/tests/TableBuilder.h"
#include "testsupport/ScriptedPrompts.h"
#include "toolkit/logic/OptionsModule.h"
#include "vbruntime/Filename.h"
#include "windows/tools/Images.h"
#include "windows/trees/DazavazTree.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;
constexpr NodeId kNone = KeyedTree::kNoNode;

std::u16string Root(const std::string& rel) {
    return FromUtf8(std::string(CODROVAN_SOURCE_ROOT) + "/" + rel);
}

std::u16string N(int64_t n) {
    return FromUtf8(std::to_string(n));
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

// Every branch of the tree expanded, as its copy text gives it, with LF line ends.
std::string ExpandedText(DazavazTree& tree) {
    for (int32_t row = 0; row < tree.Tree().ChildCount(kNone); ++row)
        tree.SetBranchExpanded(tree.Tree().Child(kNone, row), true);
    std::string text = ToUtf8(TreeViewFunc::TreeText(tree.Tree()));
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    return out;
}

// The text against fixtures/expected/<name>.txt.
void ExpectGolden(const std::string& text, const std::string& name) {
    const std::string path = std::string(CODROVAN_FIXTURES) + "/expected/" + name + ".txt";
    if (const char* write = std::getenv("TREES_WRITE_EXPECTED"); write && *write == '1') {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(text, expected.str()) << name;
}

class DazavazTreeTest : public ::testing::Test {
  protected:
    AnalysisStartResult Analyze(const std::u16string& input, AnalysisHost* custom = nullptr) {
        UnattendedAnalysisHost host;
        return Analysis1::StartAnalysis(input, false, custom ? *custom : host);
    }
    ScriptedPrompts prompts;
    FreshAnalysis analysis;
};

// The events of the tree, one line each.
struct RecordingOwner final : DazavazTreeOwner {
    void FileSelected(int32_t n) override { events.push_back("FileSelected " + std::to_string(n)); }
    void ModuleSelected(int32_t n) override { events.push_back("ModuleSelected " + std::to_string(n)); }
    void ProcedureSelected(int32_t n) override { events.push_back("ProcedureSelected " + std::to_string(n)); }
    void FileDblClick(int32_t n) override { events.push_back("FileDblClick " + std::to_string(n)); }
    void ProcedureDblClick(int32_t n) override { events.push_back("ProcedureDblClick " + std::to_string(n)); }
    void ShowPopupMenu(int32_t index, int32_t type, float x, float y) override {
        events.push_back("ShowPopupMenu " + std::to_string(index) + " " + std::to_string(type) + " " +
                         std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    std::vector<std::string> Take() { return std::exchange(events, {}); }
    std::vector<std::string> events;
};

TEST_F(DazavazTreeTest, InventoryExeGroupAndSolution) {
    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Inventory/Stock/Stock.vbp")),
              AnalysisStartResult::Completed);
    DazavazTree tree;
    tree.SetStyle(0);
    tree.Build();
    ExpectGolden(ExpandedText(tree), "inventory-exe-style0");
    // Style 1 of one project is style 0.
    tree.SetStyle(1);
    tree.Build();
    EXPECT_EQ(tree.Tree().ChildCount(kNone), 1);
    EXPECT_NE(tree.Tree().Find(u"FiTyFo2x0"), kNone);

    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Inventory/Inventory.vbg")), AnalysisStartResult::Completed);
    tree.Build();
    // The projects follow the root, the start-up project first; Expand leaves the root alone.
    const KeyedTree& nodes = tree.Tree();
    ASSERT_EQ(nodes.ChildCount(kNone), 3);
    EXPECT_EQ(nodes.Key(nodes.Child(kNone, 1)), u"Proj" + N(AnalysisState().StartupDazavazNr));
    tree.Expand();
    EXPECT_FALSE(nodes.IsExpanded(nodes.Find(u"Root")));
    // Libraries hang in folders under the root, other files in folders under their projects.
    EXPECT_EQ(nodes.Parent(nodes.Find(u"FiTyFo16x0")), nodes.Find(u"Root"));
    // A workspace file lands in the folder of project files.
    EXPECT_EQ(nodes.Key(nodes.Parent(nodes.Find(u"File" + N(FileNr(u"Stock.vbw"))))),
              u"FiTyFo22x" + N(Files()[FileNr(u"Stock.vbw")].ProjNr));
    // A form's binary property file is the first child of its form, after a blank.
    tree.SelectItem(FileNr(u"frmMain.frm"), 1);
    const NodeId form = nodes.Find(u"File" + N(FileNr(u"frmMain.frm")));
    EXPECT_EQ(nodes.Text(nodes.Child(form, 0)), u" frmMain.frx");
    ExpectGolden(ExpandedText(tree), "inventory-group-style1");

    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Ledger/Ledger.sln")), AnalysisStartResult::Completed);
    tree.Build();
    EXPECT_EQ(nodes.Icon(nodes.Find(u"Root")), 96);
    EXPECT_EQ(nodes.Text(nodes.Find(u"Root")), u"Ledger.sln");
    ExpectGolden(ExpandedText(tree), "ledger-style1");
    EXPECT_TRUE(tree.FailureLog().empty());
}

TEST_F(DazavazTreeTest, UseModuleNameSwapsTheNamesOfAFile) {
    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Inventory/Stock/Stock.vbp")),
              AnalysisStartResult::Completed);
    DazavazTree tree;
    const int32_t codes = FileNr(u"modCodes.bas");
    for (const bool useModuleName : {true, false}) {
        OptionsModule::Options().UseModuleName = useModuleName;
        EXPECT_EQ(tree.GetFileNodeText(codes),
                  useModuleName ? u"modCodes (modCodes.bas)" : u"modCodes.bas (modCodes)");
        tree.Build();
        EXPECT_EQ(tree.Tree().Text(tree.Tree().Find(u"File" + N(codes))), tree.GetFileNodeText(codes));
    }
    OptionsModule::Options().UseModuleName = true;
}

TEST_F(DazavazTreeTest, FolderAnalysisTreeStartsAtTheAnalysedFolder) {
    const std::u16string folder = Root("testsupport/fixtures/Inventory/Stock");
    ASSERT_EQ(Analyze(folder + u"/"), AnalysisStartResult::Completed);
    DazavazTree tree;
    tree.SetStyle(2);
    tree.Build();
    const KeyedTree& nodes = tree.Tree();
    EXPECT_EQ(nodes.Text(nodes.Find(u"Root")), u"Analysis");
    // The tree starts at the deepest folder that holds every file, by its name, and none of its
    // parents is shown: Stock's project takes a module from ../Shared, so that is Inventory.
    const std::u16string inventory = Filename::GetDirectory(folder);
    const NodeId top = nodes.Find(u"\\" + inventory);
    ASSERT_NE(top, kNone);
    EXPECT_EQ(nodes.Parent(top), nodes.Find(u"Root"));
    EXPECT_EQ(nodes.Text(top), u"Inventory");
    EXPECT_EQ(nodes.Find(u"\\/"), kNone);
    EXPECT_EQ(nodes.Find(u"\\" + Filename::GetDirectory(inventory)), kNone);
    const NodeId at = nodes.Find(u"\\" + folder);
    ASSERT_NE(at, kNone);
    EXPECT_EQ(nodes.Parent(at), top);
    EXPECT_EQ(nodes.Text(at), u"Stock");
    ExpandedText(tree);
    // The fixture folder's branch, without the indentation of its depth.
    std::string text = ToUtf8(TreeViewFunc::GetNodeBranchText(nodes, at));
    const size_t indent = text.find_first_not_of(' ');
    std::string out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out += line.substr(std::min(indent, line.size())) + "\n";
    }
    ExpectGolden(out, "stock-folder-style2");
}

TEST_F(DazavazTreeTest, LibrariesNamespacesAndNestedClasses) {
    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Toolbox/Toolbox.vbp")), AnalysisStartResult::Completed);
    DazavazTree tree;
    tree.SetStyle(0);
    tree.Build();
    const KeyedTree& nodes = tree.Tree();
    // A one-library type library lists its members under the file; a DLL with read exports its
    // exports.
    const int32_t tlb = FileNr(u"Gauges.tlb");
    EXPECT_EQ(tree.CountLibraryModules(tlb), 1);
    const NodeId tlbNode = nodes.Find(u"File" + N(tlb));
    ASSERT_GT(nodes.ChildCount(tlbNode), 0);
    EXPECT_EQ(DazavazTree::GetNodeType(nodes.Key(nodes.Child(tlbNode, 0))), 3);
    const int32_t tally = FileNr(u"Tally.dll");
    const NodeId tallyNode = nodes.Find(u"File" + N(tally));
    ASSERT_GT(nodes.ChildCount(tallyNode), 0);
    EXPECT_EQ(DazavazTree::GetNodeType(nodes.Key(nodes.Child(tallyNode, 0))), 0);
    ExpectGolden(ExpandedText(tree), "toolbox-style0");

    // An assembly's dotted namespace is one node with the full name; nested classes sit under
    // their classes; overloads carry their parameter lists.
    ASSERT_EQ(Analyze(Root("readers/binaries/tests/fixtures/assemblies/OrchardApp/OrchardApp.vbproj")),
              AnalysisStartResult::Completed);
    tree.Build();
    const std::string text = ExpandedText(tree);
    EXPECT_NE(text.find("\n      - Orchard.Trees\n"), std::string::npos);
    EXPECT_NE(text.find("\n        - Basket(Of T)\n"), std::string::npos);
    EXPECT_NE(text.find("\n          - Slot\n"), std::string::npos);
    EXPECT_NE(text.find("\n            Grow(Integer, Orchard.Trees.Season)\n"), std::string::npos);
    ExpectGolden(text, "orchard-style0");
}

// The window's part during an analysis: the tree built before phase 1, kept up to date by phase 1
// (itself, or what watches it) and asked to select items before phase 2.
class TreeHost final : public UnattendedAnalysisHost {
  public:
    explicit TreeHost(DazavazTree& tree) : TreeHost(tree, tree) {}
    TreeHost(DazavazTree& tree, AnalysisTree& phase1Tree) : tree_(tree), phase1Tree_(phase1Tree) {}
    AnalysisTree* Tree() override { return &phase1Tree_; }
    bool StartAnalysis2() override {
        tree_.SetStyle(0);
        tree_.Build();
        tree_.Expand();
        return true;
    }
    void Phase1Done() override {
        if (phase1) phase1();
    }
    void Phase2Done() override {
        if (phase2) phase2();
    }
    std::function<void()> phase1, phase2;

  private:
    DazavazTree& tree_;
    AnalysisTree& phase1Tree_;
};

TEST_F(DazavazTreeTest, PhaseOneFillsLazilyAndPhaseTwoMarksTheDead) {
    DazavazTree tree;
    RecordingOwner owner;
    tree.SetOwner(&owner);
    TreeHost host(tree);
    const KeyedTree& nodes = tree.Tree();
    int32_t liveIcon = 0;
    host.phase1 = [&] {
        // A file with procedures waits with a placeholder, one without has none.
        const NodeId codes = nodes.Find(u"File" + N(FileNr(u"modCodes.bas")));
        ASSERT_EQ(nodes.ChildCount(codes), 1);
        EXPECT_EQ(nodes.Text(nodes.Child(codes, 0)), u"- - -");
        EXPECT_EQ(nodes.Icon(nodes.Child(codes, 0)), 44);
        EXPECT_FALSE(nodes.Sorted(codes));
        const NodeId project = nodes.Find(u"File" + N(FileNr(u"Stock.vbp")));
        EXPECT_EQ(nodes.ChildCount(project), 0);
        EXPECT_TRUE(nodes.Sorted(project));
        EXPECT_EQ(nodes.Text(codes), u"modCodes (modCodes.bas)");
        // The DLL a Declare names joined the tree built before phase 1.
        EXPECT_NE(nodes.Find(u"File" + N(FileNr(u"kernel32"))), kNone);
        // Selecting a procedure of an unfilled file fills its branch and selects its node.
        const int32_t describe = ProcNr(u"modCodes.bas", u"Describe");
        tree.SelectItem(describe, 3);
        EXPECT_EQ(tree.SelectedItem(), nodes.Find(u"Proc" + N(describe)));
        EXPECT_TRUE(nodes.Sorted(codes));
        EXPECT_EQ(nodes.Text(nodes.Child(codes, 0)), u"Describe");
        // A declarations section selects its file.
        const int32_t data = FileNr(u"modData.bas");
        tree.SelectItem(Files()[data].FirstProcNr, 3);
        EXPECT_EQ(tree.SelectedItem(), nodes.Find(u"File" + N(data)));
        const int32_t old = ProcNr(u"frmMain.frm", u"OldRefresh");
        tree.SelectItem(old, 3);
        liveIcon = nodes.Icon(nodes.Find(u"Proc" + N(old)));
        EXPECT_TRUE(owner.Take().empty());
    };
    host.phase2 = [&] { tree.Update_Phase2(); };
    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Inventory/Stock/Stock.vbp"), &host),
              AnalysisStartResult::Completed);
    const int32_t old = ProcNr(u"frmMain.frm", u"OldRefresh");
    EXPECT_EQ(nodes.Icon(nodes.Find(u"Proc" + N(old))), Images::GetProcImage(old));
    EXPECT_NE(nodes.Icon(nodes.Find(u"Proc" + N(old))), liveIcon);
    const int32_t form = FileNr(u"frmMain.frm");
    EXPECT_EQ(nodes.Icon(nodes.Find(u"File" + N(form))), Images::GetFileImage(form));
    EXPECT_TRUE(tree.FailureLog().empty());
}

TEST_F(DazavazTreeTest, UpdatePhase1RelabelsOverloadsAndPhaseTwoMarksModules) {
    DazavazTree tree;
    // Fills the assembly's branch once it is read, before the overloads are marked, as a user's
    // click would.
    struct Watching final : AnalysisTree {
        explicit Watching(DazavazTree& t) : tree(t) {}
        void UpdateFileImage(int32_t f) override { tree.UpdateFileImage(f); }
        void BuildFileBranch(int32_t f) override {
            tree.BuildFileBranch(f);
            if (!Files()[f].Path.ends_with(u"Orchard.dll")) return;
            // The first Grow of the class Tree, which has two.
            for (int32_t p = ProcNr(u"Orchard.dll", u"Grow"); p <= Procs().Count() && grow == 0; ++p)
                for (int32_t q = p + 1; q <= Procs().Count() && grow == 0; ++q)
                    if (Procs()[p].Name == u"Grow" && Procs()[q].Name == u"Grow" &&
                        Procs()[p].VBModuleNr == Procs()[q].VBModuleNr)
                        grow = p;
            tree.SelectItem(grow, 3);
            before = Text();
        }
        void AddFile(int32_t f) override { tree.AddFile(f); }
        void Update_Phase1() override {
            tree.Update_Phase1();
            after = Text();
        }
        std::string Text() const { return ToUtf8(tree.Tree().Text(tree.Tree().Find(u"Proc" + N(grow)))); }
        DazavazTree& tree;
        int32_t grow = 0;
        std::string before, after;
    } watching(tree);
    TreeHost host(tree, watching);
    host.phase2 = [&] { tree.Update_Phase2(); };
    ASSERT_EQ(Analyze(Root("readers/binaries/tests/fixtures/assemblies/OrchardApp/OrchardApp.vbproj"), &host),
              AnalysisStartResult::Completed);
    EXPECT_EQ(watching.before, "Grow");
    EXPECT_EQ(watching.after, "Grow(Integer)");
    // After phase 2 every module node shows its module's picture of the finished analysis.
    ExpandedText(tree);
    int modules = 0;
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const NodeId node = tree.Tree().Find(u"Module" + N(m));
        if (node == kNone) continue;
        ++modules;
        EXPECT_EQ(tree.Tree().Icon(node), Images::GetModuleImage(m)) << m;
    }
    EXPECT_GT(modules, 5);
}

TEST_F(DazavazTreeTest, ClicksKeysAndTheRightButtonReport) {
    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Toolbox/Toolbox.vbp")), AnalysisStartResult::Completed);
    DazavazTree tree;
    RecordingOwner owner;
    tree.SetOwner(&owner);
    tree.SetStyle(0);
    tree.Build();
    tree.Expand();
    const KeyedTree& nodes = tree.Tree();
    auto file = [&](std::u16string_view name) { return nodes.Find(u"File" + N(FileNr(name))); };
    using Events = std::vector<std::string>;
    // A classic file: its declarations section; a file without one: the file.
    const int32_t tools = FileNr(u"modTools.bas");
    tree.NodeClick(file(u"modTools.bas"));
    EXPECT_EQ(owner.Take(), Events{"ProcedureSelected " + std::to_string(Files()[tools].FirstProcNr)});
    EXPECT_TRUE(nodes.Sorted(file(u"modTools.bas")));
    tree.NodeClick(file(u"Toolbox.vbp"));
    EXPECT_EQ(owner.Take(), Events{"FileSelected " + std::to_string(FileNr(u"Toolbox.vbp"))});
    // A one-library file: its module.
    const int32_t tlb = FileNr(u"Gauges.tlb");
    tree.NodeClick(file(u"Gauges.tlb"));
    EXPECT_EQ(owner.Take(),
              Events{"ModuleSelected " + std::to_string(VBModules().ModulesOfFile.at(tlb).front())});
    // The right button: on the root (0, 2), on a module its number.
    tree.NodeClick(nodes.Find(u"Root"));
    EXPECT_TRUE(owner.Take().empty());
    tree.RightButtonUp(150, 300);
    EXPECT_EQ(owner.Take(), Events{"ShowPopupMenu 0 2 150 300"});
    tree.SetBranchExpanded(file(u"Gauges.tlb"), true);
    const NodeId module = nodes.Child(file(u"Gauges.tlb"), 0);
    tree.NodeClick(module);
    owner.Take();
    tree.RightButtonUp(15, 30);
    EXPECT_EQ(owner.Take(), Events{"ShowPopupMenu " + std::to_string(*nodes.TagOf(module)) + " 3 15 30"});
    // The right button on another node: that node is selected and the menu is its own.
    tree.NodeClick(nodes.Find(u"Root"));
    owner.Take();
    tree.RightButtonUp(15, 30, module);
    EXPECT_EQ(tree.SelectedItem(), module);
    const Events popup = owner.Take();
    ASSERT_FALSE(popup.empty());
    EXPECT_EQ(popup.back(), "ShowPopupMenu " + std::to_string(*nodes.TagOf(module)) + " 3 15 30");
    // Ctrl and the arrows move and report; Alt and Left is swallowed and does nothing.
    EXPECT_TRUE(tree.KeyDown(39, 2));
    EXPECT_EQ(tree.SelectedItem(), nodes.Child(module, 0));
    const int32_t member = -static_cast<int32_t>(*nodes.TagOf(nodes.Child(module, 0)));
    EXPECT_EQ(owner.Take(), Events{"ProcedureSelected " + std::to_string(member)});
    EXPECT_TRUE(tree.KeyDown(37, 2));
    EXPECT_EQ(tree.SelectedItem(), module);
    EXPECT_EQ(owner.Take(), Events{"ModuleSelected " + std::to_string(*nodes.TagOf(module))});
    EXPECT_TRUE(tree.KeyDown(40, 2));
    EXPECT_EQ(tree.SelectedItem(), nodes.Child(module, 0));
    owner.Take();
    EXPECT_TRUE(tree.KeyDown(38, 2));
    EXPECT_EQ(tree.SelectedItem(), module);
    owner.Take();
    EXPECT_TRUE(tree.KeyDown(37, 4));
    EXPECT_TRUE(tree.KeyDown(8, 0));
    EXPECT_EQ(tree.SelectedItem(), module);
    EXPECT_TRUE(owner.Take().empty());
    // Nothing before the first node and after the last.
    tree.NodeClick(nodes.Find(u"Root"));
    owner.Take();
    tree.MoveInTree(0);
    EXPECT_EQ(tree.SelectedItem(), nodes.Find(u"Root"));
    NodeId last = nodes.Find(u"Root");
    while (nodes.IsExpanded(last) && nodes.ChildCount(last) > 0)
        last = nodes.Child(last, nodes.ChildCount(last) - 1);
    tree.SelectItem(0, 0);
    tree.NodeClick(last);
    owner.Take();
    tree.MoveInTree(1);
    EXPECT_EQ(tree.SelectedItem(), last);
    EXPECT_TRUE(owner.Take().empty());
    // A double click or Enter on a file with children raises nothing, on one without its event.
    tree.NodeClick(file(u"modTools.bas"));
    owner.Take();
    tree.DblClick();
    EXPECT_TRUE(tree.KeyPress(13));
    EXPECT_TRUE(owner.Take().empty());
    tree.NodeClick(file(u"Toolbox.vbp"));
    owner.Take();
    tree.DblClick();
    EXPECT_EQ(owner.Take(), Events{"FileDblClick " + std::to_string(FileNr(u"Toolbox.vbp"))});
    // Code selections raise nothing.
    tree.SelectItem(ProcNr(u"modTally.bas", u"AddAll"), 3);
    tree.SelectItem(tlb, 1);
    tree.SelectItem(VBModules().ModulesOfFile.at(tlb).front(), 2);
    EXPECT_TRUE(owner.Take().empty());
    // ExpandAll on the root fills every branch below it.
    tree.Build();
    tree.NodeClick(nodes.Find(u"Root"));
    owner.Take();
    tree.ExpandAll();
    std::vector<NodeId> pending{nodes.Find(u"Root")};
    while (!pending.empty()) {
        const NodeId at = pending.back();
        pending.pop_back();
        EXPECT_NE(nodes.Text(at), u"- - -");
        if (nodes.ChildCount(at) > 0) {
            EXPECT_TRUE(nodes.IsExpanded(at)) << ToUtf8(nodes.Text(at));
        }
        for (int32_t row = 0; row < nodes.ChildCount(at); ++row) pending.push_back(nodes.Child(at, row));
    }
    // A folder opened shows the open folder; closed again, the closed one.
    const NodeId folder = nodes.Parent(file(u"modTools.bas"));
    EXPECT_EQ(nodes.Icon(folder), 2);
    tree.NodeClick(folder);
    tree.CollapseAll();
    EXPECT_EQ(nodes.Icon(folder), 1);
    EXPECT_TRUE(owner.Take().empty());
}

TEST_F(DazavazTreeTest, AFailedNodeIsLeftOutAndOnlyTheFirstFailureShown) {
    ASSERT_EQ(Analyze(Root("testsupport/fixtures/Toolbox/Toolbox.vbp")), AnalysisStartResult::Completed);
    prompts.ExpectPrompts({}, std::source_location::current());
    DazavazTree tree;
    tree.SetStyle(0);
    tree.Build();
    const int32_t count = tree.Tree().Count();
    prompts.Answer(MsgBoxResult::vbOK).Answer(MsgBoxResult::vbOK);
    EXPECT_EQ(tree.AddNode(u"Root", u"Again", 1, u""), kNone);
    prompts.ExpectPrompts(
        {Prompt::Message(u"Codrovan",
                         u"Error #35602 adding node to project tree.\r\nKey is not unique in collection\r\n"
                         u"Text: Again\r\nKey: Root\r\nParent: ",
                         MsgBoxIcon::vbExclamation, MsgBoxButtons::vbOKOnly),
         Prompt::Message(u"Codrovan", u"Potential reason of error: Key exists.", MsgBoxIcon::vbExclamation,
                         MsgBoxButtons::vbOKOnly)});
    EXPECT_EQ(tree.AddNode(u"Orphan", u"Orphan", 1, u"NoSuchParent"), kNone);
    prompts.ExpectPrompts({});
    EXPECT_EQ(tree.Tree().Count(), count);
    EXPECT_EQ(tree.Tree().Find(u"Orphan"), kNone);
    ASSERT_EQ(tree.FailureLog().size(), 2u);
    EXPECT_NE(tree.FailureLog()[1].find(u"Potential reason of error: Parent doesn't exist."),
              std::u16string::npos);
}

// Tables no fixture reaches: a DLL whose exports and embedded type library were both read, a
// procedure of a library without a module, and folders whose paths differ in letter case only.
TEST_F(DazavazTreeTest, TablesOfSeveralLibrariesAndCaseDifferingFolders) {
    testing::TableBuilder tb;
    const int32_t proj = tb.Project(u"App", u"/src/App.vbp");
    const int32_t upper = tb.File(u"/src/Src/a.bas", FileKind::Module, proj);
    const int32_t lower = tb.File(u"/src/src/b.bas", FileKind::Module, proj);
    tb.Module(u"a", upper);
    tb.Module(u"b", lower);
    const int32_t dll = tb.File(u"/src/Both.dll", FileKind::LibraryReferenced, proj);
    FileRecord& both = Files()[dll];
    both.CodeParsed = false;
    both.IsBinary = true;
    both.ExportsRead = true;
    both.IsTypeLibrary = true;
    both.LibraryReferences.push_back(
        {u"/src/Both.dll", u"{00000000-0000-0000-0000-000000000001}", u"BothLib", u"1.0"});
    const int32_t exports = tb.Module(u"Both", dll, {.kind = ModuleKind::Dll});
    const int32_t lib = tb.Module(u"BothLib", dll, {.kind = ModuleKind::COMTypeLibrary});
    const int32_t cls = tb.Module(u"Thing", dll, {.kind = ModuleKind::Class, .parent = lib});
    const int32_t exported = tb.Proc(exports, u"Export1");
    const int32_t method = tb.Proc(cls, u"Run");
    const int32_t loose = tb.Proc(0, u"Loose");
    Procs()[loose].FileNr = dll;

    // After the analysis every branch is filled at once.
    AnalysisState().AnalysisPhase = 2;
    DazavazTree tree;
    tree.SetStyle(2);
    tree.Build();
    const KeyedTree& nodes = tree.Tree();
    EXPECT_NE(nodes.Find(u"\\/src/Src"), nodes.Find(u"\\/src/src"));
    EXPECT_EQ(nodes.Parent(nodes.Find(u"File" + N(upper))), nodes.Find(u"\\/src/Src"));
    EXPECT_EQ(nodes.Parent(nodes.Find(u"File" + N(lower))), nodes.Find(u"\\/src/src"));
    EXPECT_EQ(nodes.Parent(nodes.Find(u"\\/src/Src")), nodes.Find(u"\\/src"));
    // Every file lies under /src: the tree starts there.
    EXPECT_EQ(nodes.Parent(nodes.Find(u"\\/src")), nodes.Find(u"Root"));
    EXPECT_EQ(nodes.Find(u"\\/"), kNone);
    // One module node per library, members under theirs; a procedure without a module under the root.
    EXPECT_EQ(tree.CountLibraryModules(dll), 2);
    EXPECT_EQ(nodes.Parent(nodes.Find(u"Module" + N(exports))), nodes.Find(u"File" + N(dll)));
    EXPECT_EQ(nodes.Parent(nodes.Find(u"Module" + N(lib))), nodes.Find(u"File" + N(dll)));
    EXPECT_EQ(nodes.Parent(nodes.Find(u"Module" + N(cls))), nodes.Find(u"Module" + N(lib)));
    EXPECT_EQ(nodes.Parent(nodes.Find(u"Proc" + N(loose))), nodes.Find(u"Root"));
    tree.SelectItem(exported, 3);
    EXPECT_EQ(tree.SelectedItem(), nodes.Find(u"Proc" + N(exported)));
    EXPECT_EQ(nodes.Find(u"Proc" + N(method)), kNone);
    tree.SelectItem(method, 3);
    EXPECT_EQ(nodes.Parent(nodes.Find(u"Proc" + N(method))), nodes.Find(u"Module" + N(cls)));
    // Keys of other letter case are no file nodes.
    EXPECT_EQ(DazavazTree::GetNodeType(u"file1"), 2);
    EXPECT_EQ(DazavazTree::GetNodeType(u"Module7"), 3);
    EXPECT_EQ(DazavazTree::GetNodeType(u"- - -7"), 2);
    EXPECT_TRUE(tree.FailureLog().empty());
}

}  // namespace
}  // namespace codrovan
