/*
 * Fills one keyed tree with either files and the files they require, or files with their
 * procedures and callees, keeping about one level ahead of what is open. Build clears the tree and
 * adds the top levels; later the tree reports an opened node through Expanded, and ExpandNode then
 * loads the children of its children so that they can be opened in turn. The sign of a node's tag,
 * read through NumberOf, decides which loader applies, and the sort flag or the child count tells
 * a loader that the node is already filled. Expand branch walks down from the selected node with
 * the same loaders until a limit is reached. The selection is a node id that is checked against
 * the tree at each use.
 */
#include "windows/trees/CallTreeLogic.h"

#include "phase1/input/ProjFile.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "reports/calltrees/ReportCallTrees.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "toolkit/logic/Keyboard.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Images.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {

namespace {

using NodeId = KeyedTree::NodeId;
constexpr NodeId kNone = KeyedTree::kNoNode;
// Build gives the root this key, and BuildFileTree and BuildProcedureTree look the root up by it,
// so they must run after the root is added.
constexpr char16_t kProjectKey[] = u"Dazavaz";
constexpr int32_t kProjectIcon = 13;
constexpr int32_t kPlaceholderIcon = 44;

// Key of the file's node directly under the project. Dependencies repeat a file at many places and
// get a running key instead, so a look-up by file number leads to the top node.
std::u16string FileKey(int32_t fileNr) {
    return u"File" + TextView::Number(fileNr);
}

std::u16string ProcKey(int32_t procNr) {
    return u"Proc" + TextView::Number(procNr);
}

}  // namespace

CallTreeLogic::CallTreeLogic() {
    // Without this registration an opened node would not reach Expanded, and the levels below it
    // would stay empty.
    tree_.AddObserver(this);
}

CallTreeLogic::~CallTreeLogic() {
    tree_.RemoveObserver(this);
}

// Key for a node that may occur many times, such as a callee or a dependency. The counter goes on
// across builds, so the first key is KEY1 and none is repeated during the life of the object.
std::u16string CallTreeLogic::NewKey() {
    return u"KEY" + TextView::Number(++counter_);
}

// ---- nodes ----

int32_t CallTreeLogic::NumberOf(NodeId node) const {
    // The project node and the "-" node carry no tag and answer 0, as does a node that is gone. 0
    // therefore means neither file nor procedure in the tests built on this.
    if (!tree_.Contains(node) || !tree_.TagOf(node)) return 0;
    return static_cast<int32_t>(*tree_.TagOf(node));
}

bool CallTreeLogic::IsFileNode(NodeId node) const {
    return NumberOf(node) > 0;
}

bool CallTreeLogic::IsProcNode(NodeId node) const {
    return NumberOf(node) < 0;
}

NodeId CallTreeLogic::AddNode(std::u16string key, std::u16string text, int32_t icon, NodeId parent,
                              KeyedTree::Tag tag) {
    return tree_.Add(parent, std::move(key), std::move(text), icon, tag);
}

// Looks upwards from the parent for the same file and marks a repeat with kCircular, the suffix at
// which LoadDependencies stops. If file 3 requires 5 and 5 requires 3, the inner 3 is marked and
// stays a leaf, so the cycle ends there.
NodeId CallTreeLogic::AddFileNode(int32_t fileNr, NodeId parent, bool keyed) {
    std::u16string text = FileModule::GetLongDisplayName(fileNr);
    NodeId at = parent;
    if (TreeViewFunc::FindAncestorWithTag(tree_, fileNr, at)) text += kCircular;
    const NodeId node = AddNode(keyed ? FileKey(fileNr) : NewKey(), std::move(text),
                                Images::GetFileImage(fileNr), parent, fileNr);
    if (node != kNone) tree_.SetSorted(node, true);
    return node;
}

// Returns kNone for a declarations section, so callers cannot count on a node for each number. The
// name is qualified when the procedure's module differs from parentModule: a callee in its
// caller's module appears without qualifier, one from elsewhere with it.
NodeId CallTreeLogic::AddProcNode(int32_t procNr, NodeId parent, int32_t parentModule, bool keyed) {
    if (Procs()[procNr].IsDeclarations) return kNone;
    const bool qualified = parentModule != Procs()[procNr].VBModuleNr;
    std::u16string text = ProcModule::GetDisplayName(procNr, true, qualified);
    NodeId at = parent;
    if (TreeViewFunc::FindAncestorWithTag(tree_, -static_cast<int64_t>(procNr), at)) text += kCircular;
    return AddNode(keyed ? ProcKey(procNr) : NewKey(), std::move(text), Images::GetProcImage(procNr), parent,
                   -static_cast<int64_t>(procNr));
}

// Applies to the files directly under the project. Dependencies are checked for a valid number
// alone, so a binary or unparsed file can still appear below a file that requires it.
bool CallTreeLogic::IsListedFile(int32_t fileNr) const {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed && !Files()[fileNr].IsBinary;
}

// Whether the index is stale is judged by the table's count alone; Build sets indexedProcs_ to -1
// to force a new pass. The returned reference points into the index and must not be kept across a
// rebuild.
const std::vector<int32_t>& CallTreeLogic::ProcsOfFile(int32_t fileNr) {
    // One pass over the Proc table instead of one per opened file.
    if (indexedProcs_ != Procs().Count()) {
        procsOfFile_.clear();
        for (int32_t p = 1; p <= Procs().Count(); ++p) procsOfFile_[Procs()[p].FileNr].push_back(p);
        indexedProcs_ = Procs().Count();
    }
    // A file without procedures has no entry, and the function returns a reference, so it needs an
    // empty vector that outlives the call.
    static const std::vector<int32_t> none;
    const auto found = procsOfFile_.find(fileNr);
    return found == procsOfFile_.end() ? none : found->second;
}

// ---- building ----

void CallTreeLogic::Build(int32_t buildType, int32_t index) {
    view_->SetHourglass(true);
    view_->LockDrawing(true);
    if (buildType != buildType_) {
        // Stored before the combo is told: should the combo answer with ComboPicked for the same
        // type, that call finds no change and does not build again. The loaders also read
        // buildType_ while the tree is filled.
        buildType_ = buildType;
        view_->ShowBuildType(buildType_ == 0 ? 0 : 1);
    }
    tree_.Clear();
    selected_ = kNone;
    indexedProcs_ = -1;
    std::u16string title, version;
    bool titleUsed = false;
    ProjFile::GetDazavazTitle(title, titleUsed, version);
    // The root is added without a tag, which keeps Browse disabled on it and makes ExpandBranch
    // refuse it.
    const NodeId project = AddNode(kProjectKey, title, kProjectIcon, kNone, {});
    tree_.SetSorted(project, true);
    if (buildType_ != 0) {
        caption_ = u"Procedure call tree";
        view_->SetCaption(caption_);
        BuildProcedureTree();
        tree_.SetExpanded(project, true);
        // The type is nonzero by now, so SelectProcedure does not call Build again. With index 0
        // nothing is selected.
        if (index > 0) SelectProcedure(index);
    } else {
        caption_ = u"File dependency tree";
        view_->SetCaption(caption_);
        BuildFileTree();
        tree_.SetExpanded(project, true);
        if (index > 0) SelectFile(index);
    }
    view_->LockDrawing(false);
    view_->SetHourglass(false);
}

void CallTreeLogic::BuildFileTree() {
    const NodeId project = tree_.Find(kProjectKey);
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        if (!IsListedFile(f)) continue;
        const NodeId node = AddFileNode(f, project, true);
        // The direct dependencies are added at once, so that each top file can be opened before
        // any notification has come.
        if (node != kNone) AddDependencies(f, node);
    }
}

void CallTreeLogic::BuildProcedureTree() {
    const NodeId project = tree_.Find(kProjectKey);
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        if (!IsListedFile(f)) continue;
        const NodeId node = AddFileNode(f, project, true);
        if (node != kNone) FillFileProcedures(f, node, true);
    }
}

void CallTreeLogic::AddDependencies(int32_t fileNr, NodeId node) {
    for (const int32_t dep : Files()[fileNr].Requires)
        if (Files().IsValid(dep)) AddFileNode(dep, node, false);
}

void CallTreeLogic::FillFileProcedures(int32_t fileNr, NodeId node, bool placeholderOnly) {
    // A file node whose sort flag is off has not loaded its procedures yet.
    tree_.SetSorted(node, false);
    const std::vector<int32_t>& procs = ProcsOfFile(fileNr);
    if (placeholderOnly) {
        // The "-" node makes the file expandable without loading its procedures. A file without
        // procedures gets none and so shows as a leaf.
        if (!procs.empty()) AddNode(NewKey(), u"-", kPlaceholderIcon, node, {});
        return;
    }
    for (const int32_t p : procs) AddProcNode(p, node, 0, true);
    // Set last: it marks the file as loaded for LoadFileProcedures and sorts the procedures once,
    // not at each addition.
    tree_.SetSorted(node, true);
}

// Replaces the "-" node by the real procedures. The sort flag makes a second call return at once;
// without that test, opening a file again would throw away its procedures and all that was loaded
// below them.
void CallTreeLogic::LoadFileProcedures(int32_t fileNr) {
    if (fileNr <= 0) return;
    const NodeId node = tree_.Find(FileKey(fileNr));
    if (node == kNone || tree_.Sorted(node)) return;
    tree_.RemoveChildren(node);
    FillFileProcedures(fileNr, node, false);
}

// A caller counts as loaded when it has as many children as callees that can be shown. With
// callees 7, 9 and 12, where 12 is a declarations section, shown is 2, and a node with two
// children is left alone. Counting 12 as well would add 7 and 9 again at each call.
void CallTreeLogic::LoadCallees(NodeId node) {
    const int32_t p = -NumberOf(node);
    if (!Procs().IsValid(p) || tree_.Text(node).ends_with(kCircular)) return;
    // A callee that is a declarations section gets no node, so it does not count.
    int32_t shown = 0;
    for (const int32_t callee : Procs()[p].Callees)
        if (Procs().IsValid(callee) && !Procs()[callee].IsDeclarations) ++shown;
    if (tree_.ChildCount(node) >= shown) return;
    const int32_t module = Procs()[p].VBModuleNr;
    for (const int32_t callee : Procs()[p].Callees)
        if (Procs().IsValid(callee)) AddProcNode(callee, node, module, false);
}

void CallTreeLogic::LoadDependencies(NodeId node) {
    const int32_t f = NumberOf(node);
    if (f < 1 || !Files().IsValid(f) || tree_.Text(node).ends_with(kCircular)) return;
    if (tree_.ChildCount(node) >= static_cast<int32_t>(Files()[f].Requires.size())) return;
    AddDependencies(f, node);
}

void CallTreeLogic::LoadChildrenOf(NodeId node) {
    if (IsFileNode(node)) {
        if (buildType_ == 0)
            LoadDependencies(node);
        else
            LoadFileProcedures(NumberOf(node));
    } else if (IsProcNode(node)) {
        LoadCallees(node);
    }
}

void CallTreeLogic::ExpandNode(NodeId node) {
    if (!tree_.Contains(node)) return;
    view_->SetHourglass(true);
    // The file's own procedures must come first, or the loop would meet nothing but the "-" node.
    // The loop then gives each child its next level, which is what lets the user open it.
    if (IsFileNode(node) && buildType_ != 0) LoadFileProcedures(NumberOf(node));
    for (int32_t row = 0; row < tree_.ChildCount(node); ++row) {
        const NodeId child = tree_.Child(node, row);
        if (IsFileNode(child) && buildType_ == 0)
            LoadDependencies(child);
        else if (IsProcNode(child))
            LoadCallees(child);
    }
    view_->SetHourglass(false);
}

void CallTreeLogic::Expanded(NodeId node) {
    ExpandNode(node);
}

// ---- expanding a branch ----

void CallTreeLogic::ExpandBranch() {
    const NodeId node = SelectedNode();
    if (node == kNone) return;
    view_->SetHourglass(true);
    if (IsFileNode(node) && buildType_ != 0) LoadFileProcedures(NumberOf(node));
    // Number 0 is the project node or a "-" node; from the project the walk would cover the whole
    // tree.
    if (NumberOf(node) == 0) {
        TheHost().Prompts().MsgBox(
            u"Cannot expand the call tree for the whole project. Manually expand those branches you want to "
            u"see.",
            MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"Codrovan");
    } else {
        view_->LockDrawing(true);
        ExpandRecursive(node);
        view_->LockDrawing(false);
        view_->ScrollIntoView(node);
    }
    view_->FocusTree();
    view_->SetHourglass(false);
}

// Returns true when the limit stopped the run. In a frame, row -1 means that the children are not
// loaded yet; otherwise row is the next child to visit. Circular nodes load no children, which
// ends each path that runs in a cycle.
bool CallTreeLogic::ExpandRecursive(NodeId start) {
    // Depth first in the order of the children, each node expanded after its branch, with a work
    // list of its own: a chain thousands of levels deep needs no deep native stack.
    const int32_t startCount = tree_.Count();
    struct Frame {
        NodeId node;
        int32_t row;
    };
    std::vector<Frame> work{{start, -1}};
    while (!work.empty()) {
        Frame& frame = work.back();
        if (frame.row < 0) {
            LoadChildrenOf(frame.node);
            // Tested after each load, so a run can go past the limit by what that load added. A
            // run starting at 500 nodes stops once the count is above 2500; the next run counts
            // from its own start and so gets further.
            if (tree_.Count() - startCount > kExpandLimit) {
                tree_.SetExpanded(frame.node, true);
                TheHost().Prompts().MsgBox(
                    u"The call tree expands nearly endlessly. Press the Expand button again to continue "
                    u"expanding.",
                    MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"Codrovan");
                // Every node on the path stops its loop and is expanded, innermost first.
                work.pop_back();
                while (!work.empty()) {
                    tree_.SetExpanded(work.back().node, true);
                    work.pop_back();
                }
                return true;
            }
            frame.row = 0;
        }
        if (frame.row < tree_.ChildCount(frame.node)) {
            // The row is advanced before push_back, which may move the frames in memory and leave
            // the reference frame dangling. Nothing may use frame after the push.
            const NodeId child = tree_.Child(frame.node, frame.row++);
            work.push_back({child, -1});
            continue;
        }
        const NodeId done = frame.node;
        work.pop_back();
        tree_.SetExpanded(done, true);
    }
    return false;
}

// ---- selecting ----

void CallTreeLogic::EnsureVisible(NodeId node) {
    // The ancestors open from the top, each filling its next level, as the tree view's
    // EnsureVisible does.
    std::vector<NodeId> path;
    for (NodeId p = tree_.Parent(node); p != kNone; p = tree_.Parent(p)) path.push_back(p);
    for (auto it = path.rbegin(); it != path.rend(); ++it) tree_.SetExpanded(*it, true);
    view_->ScrollIntoView(node);
}

void CallTreeLogic::SelectAndShow(NodeId node) {
    tree_.SetExpanded(node, true);
    EnsureVisible(node);
    ExpandNode(node);
    // SetSelectedNode updates the stored selection and the Browse state but not what the view
    // marks, so ShowSelection has to follow.
    SetSelectedNode(node);
    view_->ShowSelection(node);
}

void CallTreeLogic::SelectProcedure(int32_t procNr) {
    if (buildType_ != 0) {
        if (Procs().IsValid(procNr)) {
            // The procedure's node does not exist until its file is loaded, so the look-up by key
            // must come after this.
            LoadFileProcedures(Procs()[procNr].FileNr);
            const NodeId node = tree_.Find(ProcKey(procNr));
            if (node != kNone) SelectAndShow(node);
        }
    } else {
        // Switches from the file tree. Build stores type 1 before it calls back here, so the
        // second entry takes the other branch and the recursion ends.
        Build(1, procNr);
    }
    if (view_->IsVisible()) view_->FocusTree();
}

// Searches the tree as it stands, whichever type it has, and does not rebuild it. A file that
// IsListedFile rejects has no such key, and the selection then stays as it was.
void CallTreeLogic::SelectFile(int32_t fileNr) {
    const std::u16string key = FileKey(fileNr);
    if (TreeViewFunc::NodeKeyExists(tree_, key)) SelectAndShow(tree_.Find(key));
    if (view_->IsVisible()) view_->FocusTree();
}

void CallTreeLogic::ComboPicked(int32_t buildType) {
    if (loading_ || buildType == buildType_) return;
    Build(buildType, 0);
}

NodeId CallTreeLogic::SelectedNode() const {
    // A stored id can outlive its node: loading a file removes its "-" node, which may have been
    // the selected one.
    return tree_.Contains(selected_) ? selected_ : kNone;
}

void CallTreeLogic::SetSelectedNode(NodeId node) {
    selected_ = tree_.Contains(node) ? node : kNone;
    view_->SetBrowseEnabled(BrowseEnabled());
}

void CallTreeLogic::NodeClicked(NodeId node) {
    SetSelectedNode(node);
}

bool CallTreeLogic::BrowseEnabled() const {
    return NumberOf(SelectedNode()) != 0;
}

// ---- browsing, reports, keys ----

void CallTreeLogic::BrowseSelected() {
    // A file opens at its first procedure when it has one, otherwise as a file. A procedure's
    // number is the negated tag: -12 leads to ShowProc(12).
    const int32_t nr = NumberOf(SelectedNode());
    if (nr > 0) {
        const int32_t first = Files().IsValid(nr) ? Files()[nr].FirstProcNr : 0;
        if (first > 0)
            owner_->ShowProc(first);
        else
            owner_->ShowFile(nr);
    } else if (nr < 0) {
        owner_->ShowProc(-nr);
    }
}

void CallTreeLogic::BrowseLeaf() {
    const NodeId node = SelectedNode();
    // A node with children is left to the tree, where the same double click opens or closes it.
    if (node != kNone && tree_.ChildCount(node) == 0) BrowseSelected();
}

void CallTreeLogic::ReportTree() const {
    ReportCallTrees::ReportTreeView(tree_, caption_);
}

void CallTreeLogic::CopyTree() const {
    TreeViewFunc::CopyTreeToClipboard(tree_);
}

void CallTreeLogic::RightButtonUp(float xTwips, float yTwips) {
    if (SelectedNode() == kNone) return;
    view_->ShowPopup(BrowseEnabled(), xTwips, yTwips);
}

bool CallTreeLogic::KeyDown(int32_t keyCode, int32_t shift) {
    if (keyCode == 27) {
        view_->CloseWindow();
        return true;
    }
    // Virtual key 67 is C and 45 is Insert. Only the Ctrl bit is tested, so Ctrl+Shift+C copies
    // too.
    if ((shift & 2) != 0 && (keyCode == 67 || keyCode == 45)) {
        CopyTree();
        return true;
    }
    if (Keyboard::IsContextMenuKey(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift))) {
        float x = 0, y = 0;
        view_->CursorPosition(x, y);
        RightButtonUp(x, y);
        return true;
    }
    return false;
}

bool CallTreeLogic::KeyPress(int32_t character) {
    // Control characters number the letters from 1: 18 is Ctrl+R for the report and 2 is Ctrl+B
    // for browsing.
    switch (character) {
        case 18:
            ReportTree();
            return true;
        case 2:
            BrowseSelected();
            return true;
        default:
            return false;
    }
}

}  // namespace codrovan
