/*
 * Moves files, modules and procedures between a left tree of available entries and a right tree of
 * the chosen ones, then passes the right tree to a report. A node is identified by its key, a
 * four-letter kind plus the table number, and its tag holds that number. Build must run first: it
 * indexes the tables by module and file, and the Add methods work from these lists. Buttons, keys
 * and drag and drop all end in MoveNode, which changes both trees. The left tree lists contents
 * down to procedures, while a file or module moved right as a whole is shown without them.
 */
#include "windows/trees/NeedSelectionLogic.h"

#include <algorithm>

#include "platform/Utf.h"
#include "reports/calltrees/ReportNeeds.h"
#include "tables/FileModule.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "vbruntime/Filename.h"
#include "windows/tools/Images.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {
namespace {

using NodeId = KeyedTree::NodeId;
constexpr NodeId kNone = KeyedTree::kNoNode;

// Node kinds as GetNodeKind returns them; 0 is left for a key with none of the three prefixes.
constexpr int32_t kFile = 1, kModule = 2, kProc = 3;
constexpr int32_t kInsert = 0x2D, kDelete = 0x2E, kReturn = 13;
// Bits of the shift mask, so combinations add up: Ctrl+Shift arrives as 3.
constexpr int32_t kShift = 1, kCtrl = 2, kAlt = 4;

std::u16string Number(int64_t n) {
    return FromUtf8(std::to_string(n));
}

std::u16string FileKey(int32_t fileNr) {
    return u"File" + Number(fileNr);
}

std::u16string ModuleKey(int32_t moduleNr) {
    return u"Modu" + Number(moduleNr);
}

std::u16string ProcKey(int32_t procNr) {
    return u"Proc" + Number(procNr);
}

// Modules of these kinds have no node: the file node stands for them.
bool StandsAsFile(int32_t moduleNr) {
    const ModuleKind kind = VBModules()[moduleNr].Kind;
    return kind == ModuleKind::SourceFile || kind == ModuleKind::Namespace;
}

// A negative number turns into a huge index here, so a single check against size() rejects it as
// well.
size_t At(int32_t nr) {
    return static_cast<size_t>(nr);
}

// Keeps one report object for both calls, so CanStart and Start work on the same instance.
class RealNeedReport final : public NeedReport {
  public:
    bool CanStart(const KeyedTree& selected) override { return report_.CanStart(selected); }
    bool Start(const KeyedTree& selected) override { return report_.Start(selected); }

  private:
    ReportNeeds report_;
};

}  // namespace

std::unique_ptr<NeedReport> MakeNeedReport() {
    return std::make_unique<RealNeedReport>();
}

NeedSelectionLogic::NeedSelectionLogic(ReportFactory factory) : factory_(factory) {}

int32_t NeedSelectionLogic::GetNodeKind(std::u16string_view key) {
    if (key.starts_with(u"File")) return kFile;
    if (key.starts_with(u"Modu")) return kModule;
    if (key.starts_with(u"Proc")) return kProc;
    return 0;
}

// With "src\forms\Main.frm" the last backslash is at 9, so " - src\forms\" follows the name,
// trailing backslash included. A name without a folder is returned unchanged.
std::u16string NeedSelectionLogic::FileNodeText(int32_t fileNr) {
    const std::u16string shortName = FileModule::GetShortName(fileNr);
    const size_t slash = shortName.rfind(u'\\');
    if (slash == std::u16string::npos) return shortName;
    // The name first, so that the files of one list sort by name, not by folder.
    return Filename::GetName(shortName) + u" - " + shortName.substr(0, slash + 1);
}

void NeedSelectionLogic::IndexTables() {
    // Record numbers count from 1, hence the extra element; slot 0 stays empty.
    moduleProcs_.assign(At(VBModules().Count()) + 1, {});
    childModules_.assign(At(VBModules().Count()) + 1, {});
    fileModules_.assign(At(Files().Count()) + 1, {});
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const int32_t m = Procs()[p].VBModuleNr;
        if (m >= 1 && m <= VBModules().Count()) moduleProcs_[At(m)].push_back(p);
    }
    for (int32_t m = 1; m <= VBModules().Count(); ++m) {
        const VBModuleRecord& module = VBModules()[m];
        // A parent must have a smaller number than its child. Walking down childModules_ therefore
        // can't run in a circle. A module enters at most one of the two lists: its parent's, or
        // its file's when it has no parent.
        if (module.Parent >= 1 && module.Parent < m)
            childModules_[At(module.Parent)].push_back(m);
        else if (module.Parent == 0 && module.File >= 1 && module.File <= Files().Count())
            fileModules_[At(module.File)].push_back(m);
    }
}

// Starts over from the tables: both trees and both remembered selections are emptied, so whatever
// was chosen is available on the left again. The index has to be filled before the first file is
// added.
void NeedSelectionLogic::Build() {
    view_->SetHourglass(true);
    selected_.Clear();
    tree_.Clear();
    selectedKey_[0].clear();
    selectedKey_[1].clear();
    IndexTables();
    for (int32_t f = 1; f <= Files().Count(); ++f) {
        const FileRecord& file = Files()[f];
        if (file.CodeParsed && !file.IsBinary) AddFileWithContents(tree_, f, false);
    }
    view_->SetHourglass(false);
}

// An empty parent key makes a root node. A parent key that isn't in the tree adds nothing and
// gives kNone, so callers must create parents first. Sorting is set on the new node and so
// concerns its later children.
NodeId NeedSelectionLogic::AddNode(KeyedTree& tree, std::u16string key, std::u16string text, int32_t image,
                                   const std::u16string& parentKey, int64_t tag) {
    NodeId parent = kNone;
    if (!parentKey.empty()) {
        parent = tree.Find(parentKey);
        if (parent == kNone) return kNone;
    }
    const NodeId node = tree.Add(parent, std::move(key), std::move(text), image, tag);
    if (node != kNone) tree.SetSorted(node, true);
    return node;
}

NodeId NeedSelectionLogic::AddFileNode(KeyedTree& tree, int32_t fileNr) {
    return AddNode(tree, FileKey(fileNr), FileNodeText(fileNr), Images::GetFileImage(fileNr), u"", fileNr);
}

// Returns the key under which the module's contents belong. For a kind without a node that is the
// file's key and nothing is added, so callers can pass the result on as the next parent key.
std::u16string NeedSelectionLogic::AddModuleNode(KeyedTree& tree, int32_t moduleNr,
                                                 const std::u16string& parentKey) {
    if (StandsAsFile(moduleNr)) return FileKey(VBModules()[moduleNr].File);
    AddNode(tree, ModuleKey(moduleNr), PhysModInfo(moduleNr).DisplayName(0), Images::GetModuleImage(moduleNr),
            parentKey, moduleNr);
    return ModuleKey(moduleNr);
}

// The procedure goes under its module's node, or under the file's node when the module has none,
// as with a namespace. Procedures without a body get no node.
NodeId NeedSelectionLogic::AddProcNode(KeyedTree& tree, int32_t procNr) {
    if (!ProcModule::HasBody(procNr)) return kNone;
    const ProcRecord& proc = Procs()[procNr];
    std::u16string parentKey = ModuleKey(proc.VBModuleNr);
    if (tree.Find(parentKey) == kNone) parentKey = FileKey(proc.FileNr);
    return AddNode(tree, ProcKey(procNr), ProcModule::GetDisplayName(procNr, false, false),
                   Images::GetProcImage(procNr), parentKey, procNr);
}

void NeedSelectionLogic::AddModuleProcs(KeyedTree& tree, int32_t moduleNr) {
    if (At(moduleNr) >= moduleProcs_.size()) return;
    for (const int32_t p : moduleProcs_[At(moduleNr)]) AddProcNode(tree, p);
}

// Adds a module and what is nested in it. With wholeOnly the procedures are left out and the
// descent ends at the first module that has a node of its own, as that node stands for everything
// below it.
void NeedSelectionLogic::AddModule(KeyedTree& tree, int32_t moduleNr, bool wholeOnly) {
    // A work list instead of recursion: nesting is as deep as the source makes it.
    struct Step {
        int32_t module;
        bool procsPending;
    };
    std::vector<Step> steps{{moduleNr, false}};
    while (!steps.empty()) {
        // Copied, not referenced, because the pop and the pushes below would leave a reference
        // dangling.
        Step step = steps.back();
        steps.pop_back();
        const int32_t m = step.module;
        if (step.procsPending) {
            AddModuleProcs(tree, m);
            continue;
        }
        // The node may exist already: MoveNode calls EnsureModuleNode before this. Then only the
        // contents are added.
        bool ownNode = tree.Find(ModuleKey(m)) != kNone;
        if (!ownNode) {
            const VBModuleRecord& module = VBModules()[m];
            std::u16string parentKey = FileKey(module.File);
            if (module.Parent > 0 && tree.Find(ModuleKey(module.Parent)) != kNone)
                parentKey = ModuleKey(module.Parent);
            ownNode = AddModuleNode(tree, m, parentKey) == ModuleKey(m);
        }
        // The procedures follow the child modules, as the children are added first.
        if (!wholeOnly) steps.push_back({m, true});
        if (wholeOnly && ownNode) continue;
        const std::vector<int32_t>& children = childModules_[At(m)];
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            steps.push_back({*child, false});
    }
}

// Makes sure a module has its place in the tree and returns the key to hang its contents on. For
// module 9 in 4 in 2, where only 2 has a node, the chain is 9, 4; then 4 is added under "Modu2"
// and 9 under "Modu4".
std::u16string NeedSelectionLogic::EnsureModuleNode(KeyedTree& tree, int32_t moduleNr) {
    // The chain of modules up to the first that has a node or has no parent, then down again.
    std::vector<int32_t> chain;
    int32_t m = moduleNr;
    std::u16string parentKey;
    while (true) {
        if (tree.Find(ModuleKey(m)) != kNone) {
            if (chain.empty()) return ModuleKey(m);
            parentKey = ModuleKey(m);
            break;
        }
        chain.push_back(m);
        const int32_t parent = VBModules()[m].Parent;
        // Accepting only smaller parent numbers makes the climb end. The file node must exist
        // before the way down, since AddNode refuses an unknown parent.
        if (parent < 1 || parent >= m) {
            const int32_t file = VBModules()[m].File;
            if (tree.Find(FileKey(file)) == kNone) AddFileNode(tree, file);
            parentKey = FileKey(file);
            break;
        }
        m = parent;
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) parentKey = AddModuleNode(tree, *it, parentKey);
    return parentKey;
}

void NeedSelectionLogic::AddFileWithContents(KeyedTree& tree, int32_t fileNr, bool wholeOnly) {
    AddFileNode(tree, fileNr);
    if (At(fileNr) >= fileModules_.size()) return;
    for (const int32_t m : fileModules_[At(fileNr)]) AddModule(tree, m, wholeOnly);
}

// Removes the node with all its descendants; a key that isn't in the tree is ignored. Any kind
// other than file or module is taken as a procedure.
void NeedSelectionLogic::RemoveNodeByKey(KeyedTree& tree, int32_t number, int32_t kind) {
    const std::u16string key = kind == kFile     ? FileKey(number)
                               : kind == kModule ? ModuleKey(number)
                                                 : ProcKey(number);
    if (!TreeViewFunc::NodeKeyExists(tree, key)) return;
    const NodeId node = tree.Find(key);
    tree.RemoveChildren(node);
    tree.Remove(node);
}

// Removes a childless node and then each ancestor that becomes childless through it, stopping at
// the first that still has children. The parent is read before the removal, while the node still
// exists.
void NeedSelectionLogic::RemoveEmptyNode(KeyedTree& tree, NodeId node) {
    while (node != kNone && tree.Contains(node) && tree.ChildCount(node) == 0) {
        const NodeId parent = tree.Parent(node);
        tree.Remove(node);
        node = parent;
    }
}

// Remembers the key instead of the node id, so the selection can be looked up again after nodes
// were removed. SelectedNode yields kNone when the key is no longer in the tree.
void NeedSelectionLogic::SetSelectedNode(Side side, NodeId node) {
    KeyedTree& tree = Of(side);
    selectedKey_[side == Side::Left ? 0 : 1] = node != kNone && tree.Contains(node) ? tree.Key(node) : u"";
}

NodeId NeedSelectionLogic::SelectedNode(Side side) const {
    const std::u16string& key = selectedKey_[side == Side::Left ? 0 : 1];
    if (key.empty()) return kNone;
    return (side == Side::Left ? tree_ : selected_).Find(key);
}

// Moves one entry to the other tree. Nodes without a tag or with tag 0 stay where they are, and so
// do numbers that are not valid in their table.
void NeedSelectionLogic::MoveNode(NodeId node, Side destination) {
    KeyedTree& source = destination == Side::Left ? selected_ : tree_;
    if (node == kNone || !source.Contains(node)) return;
    const KeyedTree::Tag& tag = source.TagOf(node);
    if (!tag || *tag == 0) return;
    // The number is copied now because the node the tag belongs to is removed below.
    const int32_t nr = static_cast<int32_t>(*tag);
    const bool toRight = destination == Side::Right;
    switch (GetNodeKind(source.Key(node))) {
        case kFile:
            if (!Files().IsValid(nr)) return;
            if (toRight) {
                // The right tree may already hold single modules or procedures of this file.
                // Removing its node first replaces that partial choice with the whole file.
                RemoveNodeByKey(selected_, nr, kFile);
                AddFileWithContents(selected_, nr, true);
                RemoveNodeByKey(tree_, nr, kFile);
            } else {
                RemoveNodeByKey(tree_, nr, kFile);
                AddFileWithContents(tree_, nr, false);
                RemoveNodeByKey(selected_, nr, kFile);
            }
            break;
        case kModule: {
            if (!VBModules().IsValid(nr)) return;
            const NodeId parent = source.Parent(node);
            // Read before the removals, after which the node can't be asked for its parent. On the
            // way back it serves to prune parents left empty in the right tree.
            const std::u16string parentKey = parent != kNone ? source.Key(parent) : u"";
            RemoveNodeByKey(tree_, nr, kModule);
            RemoveNodeByKey(selected_, nr, kModule);
            if (toRight) {
                // Only the module's node and its missing ancestors are added, without procedures
                // or nested modules.
                EnsureModuleNode(selected_, nr);
                const NodeId added = selected_.Find(ModuleKey(nr));
                if (added != kNone) {
                    selected_.SetExpanded(added, true);
                    SetSelectedNode(Side::Right, added);
                    view_->ShowSelectedNode(added);
                }
            } else {
                if (!parentKey.empty()) RemoveEmptyNode(selected_, selected_.Find(parentKey));
                EnsureModuleNode(tree_, nr);
                // The node exists by now, so this fills in the nested modules and procedures,
                // including those that had been moved right one by one.
                AddModule(tree_, nr, false);
            }
            break;
        }
        case kProc: {
            if (!Procs().IsValid(nr)) return;
            const int32_t module = Procs()[nr].VBModuleNr;
            if (toRight) {
                tree_.Remove(node);
                if (VBModules().IsValid(module)) EnsureModuleNode(selected_, module);
                const NodeId added = AddProcNode(selected_, nr);
                if (added != kNone) view_->ScrollIntoView(true, added);
            } else {
                // A procedure is a childless node, so this removes it together with a module and
                // file that held nothing else. The left tree isn't pruned this way when a
                // procedure goes right.
                RemoveEmptyNode(selected_, node);
                if (VBModules().IsValid(module)) EnsureModuleNode(tree_, module);
                AddProcNode(tree_, nr);
            }
            break;
        }
        default:
            break;
    }
}

void NeedSelectionLogic::AddSelected() {
    const NodeId node = SelectedNode(Side::Left);
    if (node != kNone) MoveNode(node, Side::Right);
}

void NeedSelectionLogic::RemoveSelected() {
    const NodeId node = SelectedNode(Side::Right);
    if (node != kNone) MoveNode(node, Side::Left);
}

void NeedSelectionLogic::ClearSelection() {
    Build();
    view_->FocusLeftTree();
}

// Creates a fresh report for each request. The dialog is hidden only when the report can start;
// otherwise it stays open with the focus in the left tree.
void NeedSelectionLogic::Report() {
    const std::unique_ptr<NeedReport> report = factory_();
    if (report->CanStart(selected_)) {
        view_->HideDialog();
        report->Start(selected_);
    } else {
        view_->FocusLeftTree();
    }
}

// Returns true when the key is used up. Insert works on the left with any modifier.
bool NeedSelectionLogic::KeyDown(Side side, int32_t keyCode, int32_t shift) {
    if (side == Side::Left) {
        if (keyCode != kInsert) return false;
        AddSelected();
        return true;
    }
    if (keyCode != kDelete) return false;
    // Ctrl is tested first, so Ctrl+Shift+Delete clears too. Delete with Shift or Alt alone is
    // used up without effect.
    if (shift & kCtrl) {
        ClearSelection();
        return true;
    }
    if (shift & (kShift | kAlt)) return true;
    RemoveSelected();
    return true;
}

bool NeedSelectionLogic::KeyPress(Side side, int32_t character) {
    // Enter would otherwise press the default button (">") a second time.
    return side == Side::Left && character == kReturn;
}

// Keeps the dragged node's key, not its id; DropNode looks it up again, and MoveNode ignores it if
// it is gone by then.
bool NeedSelectionLogic::StartDrag(Side side) {
    const NodeId node = SelectedNode(side);
    if (node == kNone) return false;
    const KeyedTree::Tag& tag = Of(side).TagOf(node);
    if (!tag || *tag == 0) return false;
    dragSource_ = side;
    draggedKey_ = Of(side).Key(node);
    return true;
}

bool NeedSelectionLogic::CanDrop(Side target) const {
    return dragSource_ && *dragSource_ != target;
}

// The drag ends here even when the drop is refused.
void NeedSelectionLogic::DropNode(Side target) {
    if (CanDrop(target)) {
        const NodeId node = Of(*dragSource_).Find(draggedKey_);
        MoveNode(node, target);
    }
    CancelDrag();
}

void NeedSelectionLogic::CancelDrag() {
    dragSource_.reset();
    draggedKey_.clear();
}

void NeedSelectionLogic::FocusIn(Side side) {
    default_ = side == Side::Left ? DefaultButton::Add : DefaultButton::Remove;
}

// Leaving the left tree changes nothing: Add stays the default until the right tree gets the
// focus.
void NeedSelectionLogic::FocusOut(Side side) {
    if (side == Side::Right) default_ = DefaultButton::Report;
}

// Buttons stand in a centred column with equal trees on both sides. For width 600, button width 80
// and margin 10, the buttons start at 260, the left tree covers 10 to 255 and the right one 345 to
// 590.
NeedSelectionLogic::Layout NeedSelectionLogic::Arrange(double formWidth, double formHeight,
                                                       const Placing& p) {
    Layout l;
    const double m = p.Margin, bw = p.ButtonWidth, bh = p.ButtonHeight;
    const double buttonLeft = (formWidth - bw) / 2;
    l.add = {buttonLeft, p.AddTop, bw, bh};
    l.remove = {buttonLeft, p.RemoveTop, bw, bh};
    l.clear = {buttonLeft, p.ClearTop, bw, bh};
    // Cancel and Report are placed upwards from the bottom edge, so Cancel has to be computed
    // first.
    l.cancel = {buttonLeft, formHeight - m - bh, bw, bh};
    l.report = {buttonLeft, l.cancel.Top - m - bh, bw, bh};
    // One margin outside and half a margin next to the buttons make the 1.5. On a form too narrow
    // or too low the size stops at 0 instead of going negative.
    const double width = std::max(0.0, l.report.Left - 1.5 * m);
    const double height = std::max(0.0, formHeight - m - p.TreeTop);
    l.tree = {m, p.TreeTop, width, height};
    l.selected = {l.report.Left + bw + 0.5 * m, p.TreeTop, width, height};
    const double labelTop = std::max(0.0, p.TreeTop - p.LabelHeight);
    l.label2 = {m, labelTop, width, p.LabelHeight};
    l.lblSelected = {l.selected.Left, labelTop, width, p.LabelHeight};
    return l;
}

}  // namespace codrovan
