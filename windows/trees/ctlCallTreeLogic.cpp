/*
 * Builds and drives the call, file dependency and project reference trees, without a widget. Build
 * empties the tree and refills it from the analysis tables according to style, direction and root.
 * Nodes carry their table number as tag, which later loading, browsing and dropping read back
 * through NumberOf. Call and file trees are loaded one level ahead of what is shown, and Expanded
 * continues that loading, while project trees are built complete. User actions go through the
 * stored selection to the owner, and pointer, popup and highlight changes go to the view.
 */
#include "windows/trees/ctlCallTreeLogic.h"

#include <string>

#include "phase1/AnalysisState.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "platform/VBError.h"
#include "reports/calltrees/ReportCallTrees.h"
#include "tables/FileModule.h"
#include "tables/ProcModule.h"
#include "tables/ProjModule.h"
#include "tables/Tables.h"
#include "toolkit/logic/Keyboard.h"
#include "vbruntime/ReportSink.h"
#include "vbruntime/TextView.h"
#include "windows/tools/Images.h"
#include "windows/trees/TreeViewFunc.h"

namespace codrovan {

namespace {

using NodeId = KeyedTree::NodeId;
using TextView::Number;
// As a parent argument this value means the top level; as a result it means no node.
constexpr NodeId kNone = KeyedTree::kNoNode;

// The circular mark exists only as the end of the node's text: AddProcNode and AddFileNode append
// it and LoadChildren looks for it here, so a change to the text of such a node must keep its
// ending.
bool EndsCircular(const std::u16string& text) {
    return text.ends_with(ctlCallTreeLogic::kCircular);
}

// Event-like: an event declaration, a custom event or its RaiseEvent part.
bool IsEventLike(const ProcRecord& p) {
    return p.IsEvent || p.CustomEventPart == CustomEventPart::CustomEvent ||
           p.CustomEventPart == CustomEventPart::RaiseEvent;
}

// A file number that is not in the table counts as not parsed.
bool CodeParsed(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].CodeParsed;
}

}  // namespace

bool IsExposingDazavaz(int32_t projNr) {
    return ProjModule::IsExposingDazavaz(projNr);
}

bool IsLibraryFile(int32_t fileNr) {
    if (!Files().IsValid(fileNr)) return false;
    FileKind kind = Files()[fileNr].Kind;
    return kind == FileKind::LibraryDeclared || kind == FileKind::LibraryControls ||
           kind == FileKind::LibraryReferenced;
}

ctlCallTreeLogic::ctlCallTreeLogic() {
    tree_.AddObserver(this);
}

ctlCallTreeLogic::~ctlCallTreeLogic() {
    // The destructor's body runs before the members are destroyed, so tree_ still exists when the
    // observer is taken off.
    tree_.RemoveObserver(this);
}

void ctlCallTreeLogic::Initialize(const std::function<void()>& step) {
    try {
        style_ = CallTreeStyle::ProcedureCalls;
        // Only a VBError from the step ends in the message box; other exceptions pass on to the
        // caller. The style is already set by then.
        if (step) step();
    } catch (const VBError& error) {
        TheHost().Prompts().MsgBox(u"ctlCallTree failed to initialize. \r\nError #" + Number(error.Number()) +
                                       u": " + FromUtf8(error.Description()),
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbCritical, u"Codrovan");
    }
}

void ctlCallTreeLogic::SetRoot(int32_t root) {
    // Only the form designer could write the property at design time (error 382 there); this
    // program has no designer, so every write is a run-time write.
    root_ = root;
    // Build reads root_, so the new value is stored first. Writing the same root again also
    // rebuilds the tree and drops the selection.
    Build();
}

void ctlCallTreeLogic::SetAllowUserChanges(bool allow) {
    allowUserChanges_ = allow;
    view_->SetDragAndDrop(allow);
}

// ---- nodes ----

NodeId ctlCallTreeLogic::AddNode(std::u16string key, std::u16string text, int32_t icon, NodeId parent,
                                 KeyedTree::Tag tag) {
    // An empty key is replaced by a counted one: with the counter at 6 the node gets "K7". Build
    // does not reset the counter, so a rebuilt tree does not start again with the keys of the one
    // before it.
    if (key.empty()) key = u"K" + Number(++counter_);
    const NodeId node = tree_.Add(parent, std::move(key), std::move(text), icon, tag);
    // Records the order of insertion, which Report2LevelTree follows instead of walking the tree.
    if (node != kNone) added_.push_back(node);
    return node;
}

bool ctlCallTreeLogic::IsCircular(NodeId parent, int64_t tag) const {
    // The search starts at the parent and never compares the top-level node, so the root does not
    // count.
    NodeId at = parent;
    // With A calling B and B calling A, root A shows B, then A, then B again. The second A is not
    // marked because the root is skipped; the second B finds the first B above it and is marked.
    return TreeViewFunc::FindAncestorWithTag(tree_, tag, at).has_value();
}

NodeId ctlCallTreeLogic::AddProcNode(int32_t procNr, NodeId parent, int32_t parentModule) {
    const ProcRecord& proc = Procs()[procNr];
    // The name is qualified only below a parent from another module. Module 0, which Build passes
    // for the root, means there is nothing to compare with.
    const bool qualified = parentModule != 0 && parentModule != proc.VBModuleNr;
    std::u16string text = ProcModule::GetDisplayName(procNr, false, qualified);
    if (parent != kNone) {
        if (IsCircular(parent, procNr)) text += kCircular;
    } else {
        // A root's text ends with the relation to its children, so it depends on the direction.
        // The tests run from special to general: an event in an interface module reads " handled
        // by" forward and " raised by" backward, while an ordinary procedure falls through to "
        // calls" or " called by".
        const bool forward = direction_ == CallTreeDirection::Forward;
        const bool onInterface = VBModules().IsValid(proc.VBModuleNr) &&
                                 VBModules()[proc.VBModuleNr].Kind == ModuleKind::Interface;
        const bool raiseLike = proc.IsEvent || proc.CustomEventPart == CustomEventPart::RaiseEvent;
        if (onInterface) {
            if (forward)
                text += proc.IsEvent || proc.CustomEventPart == CustomEventPart::CustomEvent
                            ? u" handled by"
                            : u" implemented by";
            else
                text += raiseLike ? u" raised by" : u" called by";
        } else if (raiseLike) {
            text += forward ? u" handled by" : u" raised by";
        } else if (proc.IsDllExport) {
            text += forward ? u" calls" : u" declared by";
        } else if (proc.IsDeclare || proc.IsDllImport) {
            text += forward ? u" implemented by" : u" called by";
        } else {
            text += forward ? u" calls" : u" called by";
        }
    }
    return AddNode({}, std::move(text), Images::GetProcImage(procNr), parent, procNr);
}

NodeId ctlCallTreeLogic::AddFileNode(int32_t fileNr, NodeId parent) {
    std::u16string text = FileModule::GetLongDisplayName(fileNr);
    // Only the file dependency style adds a relation or the circular mark; a library file in a
    // project tree keeps its plain name.
    if (style_ == CallTreeStyle::FileDependencies) {
        if (parent != kNone) {
            if (IsCircular(parent, fileNr)) text += kCircular;
        } else {
            text += direction_ == CallTreeDirection::Forward ? u" uses files" : u" used by files";
        }
    }
    const NodeId node = AddNode({}, std::move(text), Images::GetFileImage(fileNr), parent, fileNr);
    // Sorting does not touch added_, so Report2LevelTree still writes the files in the order they
    // were inserted.
    if (node != kNone) tree_.SetSorted(node, true);
    return node;
}

NodeId ctlCallTreeLogic::AddDazavazNode(int32_t projNr, NodeId parent) {
    // The image is left out (0) only for a project below another node in the plain reference
    // style. With libraries in the tree, child projects keep their image.
    const bool icon = !(parent != kNone && style_ == CallTreeStyle::DazavazReferences);
    return AddNode({}, Projs()[projNr].Name, icon ? Images::GetDazavazImage(projNr, false) : 0, parent,
                   projNr);
}

// Nodes without a tag, such as the message node of Build or the "No references" node, give 0, just
// like a handle that is not in the tree.
int32_t ctlCallTreeLogic::NumberOf(NodeId node) const {
    if (!tree_.Contains(node)) return 0;
    const KeyedTree::Tag& tag = tree_.TagOf(node);
    return tag ? static_cast<int32_t>(*tag) : 0;
}

// ---- building ----

void ctlCallTreeLogic::Build() {
    // The insertion list and the selection hold handles into the old tree, so they are reset
    // together with it.
    tree_.Clear();
    added_.clear();
    selected_ = kNone;
    // Project trees cover the whole project table, so neither the root nor the analysis phase is
    // tested for them.
    if (IsProjectStyle()) {
        BuildDazavazTree();
        enabled_ = true;
        view_->SetEnabled(true);
        return;
    }
    // The tests below either set makeRoot or choose a message. If none applies, for example with
    // root 0 or a number not in the table, the message stays empty and a blank node appears in a
    // disabled tree.
    std::u16string message;
    bool makeRoot = false;
    const bool forward = direction_ == CallTreeDirection::Forward;
    if (root_ == 0) {
        // No root: a blank node.
    } else if (AnalysisState().AnalysisPhase < 2) {
        message = u"Analysis not ready yet";
    } else if (style_ == CallTreeStyle::FileDependencies && Files().IsValid(root_)) {
        const FileRecord& f = Files()[root_];
        const bool info =
            (f.CodeParsed && !f.IsBinary) || f.IsDeclaredLibrary || f.IsTypeLibrary || f.ExportsRead;
        if (!info)
            message = u"No dependency info available";
        else if (!forward || f.CodeParsed)
            makeRoot = true;
        else
            message = u"No source code available, can't analyze dependencies forward";
    } else if (style_ == CallTreeStyle::ProcedureCalls && Procs().IsValid(root_)) {
        const ProcRecord& p = Procs()[root_];
        const bool parsed = CodeParsed(p.FileNr);
        // The order of these tests decides the message. An event without parsed code is settled
        // first, so forward it gets a root even with no callees. A Declare without callees gets
        // the "No source code" text if its file is not parsed, and the DLL text only if it is.
        if (IsEventLike(p) && !parsed) {
            if (forward)
                makeRoot = true;
            else
                message = u"No source code available, can't analyze where event is raised";
        } else if (forward && !parsed && p.Callees.empty()) {
            message = u"No source code available, can't analyze calls forward";
        } else if (forward && (p.IsDeclare || p.IsDllImport) && p.Callees.empty()) {
            message = u"DLL target unknown/not analyzed";
        } else if (p.IsDeclarations) {
            message = u"(Declarations)";
        } else {
            makeRoot = true;
        }
    }
    if (makeRoot) {
        const NodeId root = style_ == CallTreeStyle::FileDependencies ? AddFileNode(root_, kNone)
                                                                      : AddProcNode(root_, kNone, 0);
        // Two levels are loaded, the children and their children, so that a child already has
        // nodes below it, and can be expanded, before the user opens it.
        LoadChildren(root, 2);
        tree_.SetExpanded(root, true);
        enabled_ = true;
    } else {
        enabled_ = false;
        // The message node has no tag, so NumberOf gives 0 for it.
        AddNode({}, message, 0, kNone, {});
    }
    view_->SetEnabled(enabled_);
}

// Adds the callees, callers or files of a node below it and goes on for the given number of
// levels. The children's numbers come from the tables through the node's tag, so a node without a
// valid number gets none.
void ctlCallTreeLogic::LoadChildren(NodeId node, int32_t levels) {
    if (!tree_.Contains(node) || IsProjectStyle()) return;
    const int32_t nr = NumberOf(node);
    std::vector<int32_t> callers;
    const std::vector<int32_t>* list = nullptr;
    const bool files = style_ == CallTreeStyle::FileDependencies;
    if (files) {
        if (!Files().IsValid(nr)) return;
        list = direction_ == CallTreeDirection::Forward ? &Files()[nr].Requires : &Files()[nr].RequiredBy;
    } else {
        if (!Procs().IsValid(nr)) return;
        if (direction_ == CallTreeDirection::Forward) {
            list = &Procs()[nr].Callees;
        } else {
            // The callers are collected into a local vector that list then points to; it must live
            // until the loop over the list has ended. The other lists belong to the table records.
            ProcModule::GetCallers(nr, callers);
            list = &callers;
        }
    }
    // A node with at least as many children as the list has entries counts as loaded: three
    // callees and three children end here, and so does an empty list. Stopping at the circular
    // mark keeps recursive calls from unfolding without end.
    if (tree_.ChildCount(node) >= static_cast<int32_t>(list->size()) || EndsCircular(tree_.Text(node)))
        return;
    const int32_t parentModule = files ? 0 : Procs()[nr].VBModuleNr;
    // The new nodes are gathered first and descended into afterwards, so all siblings stand in
    // added_ before the first grandchild.
    std::vector<NodeId> added;
    for (const int32_t item : *list) {
        NodeId child = kNone;
        if (files && Files().IsValid(item))
            child = AddFileNode(item, node);
        else if (!files && Procs().IsValid(item))
            child = AddProcNode(item, node, parentModule);
        if (child != kNone) added.push_back(child);
    }
    if (levels > 1)
        for (const NodeId child : added) LoadChildren(child, levels - 1);
}

// Gives every project a top-level node, even one without references. Forward, its children are the
// referenced projects and, in the style with libraries, its library files; backward, they are the
// projects that refer to it.
void ctlCallTreeLogic::BuildDazavazTree() {
    const ProjTable& projs = Projs();
    const int32_t projCount = projs.Count();
    const bool withLibraries = style_ == CallTreeStyle::DazavazReferencesAndLibraries;
    const bool forward = direction_ == CallTreeDirection::Forward;
    for (int32_t p = 1; p <= projCount; ++p) {
        const NodeId node = AddDazavazNode(p, kNone);
        tree_.SetExpanded(node, true);
        bool referred = false;
        if (forward) {
            for (const int32_t r : projs[p].ReferencedProjNrs)
                if (projs.IsValid(r)) AddDazavazNode(r, node);
            if (withLibraries)
                for (const int32_t f : projs[p].FileNrs)
                    if (IsLibraryFile(f)) AddFileNode(f, node);
        } else {
            for (int32_t q = 1; q <= projCount; ++q) {
                if (!ProjModule::ReferencesDazavaz(q, p)) continue;
                AddDazavazNode(q, node);
                referred = true;
            }
            // A project nobody refers to gets one explaining child, with a key like "Exp3" for
            // project 3 and no tag. The forward direction has no such child.
            if (!referred)
                AddNode(u"Exp" + Number(p),
                        IsExposingDazavaz(p) ? u"No references" : u"Project type allows no references", 0,
                        node, {});
        }
    }
    // Backward, the library files follow the projects as top-level nodes of their own, with the
    // projects that contain them below.
    if (withLibraries && !forward) {
        const FileTable& files = Files();
        for (int32_t f = 1; f <= files.Count(); ++f) {
            if (!IsLibraryFile(f)) continue;
            const NodeId node = AddFileNode(f, kNone);
            tree_.SetExpanded(node, true);
            for (int32_t j = 1; j <= projCount; ++j)
                if (FileModule::IsInDazavaz(f, j)) AddDazavazNode(j, node);
        }
    }
}

// ---- expanding ----

void ctlCallTreeLogic::Expanded(NodeId node) {
    if (!tree_.Contains(node) || IsProjectStyle()) return;
    view_->SetHourglass(true);
    // The children are already there from the previous step; this loads one level below each of
    // them, which keeps the tree one level ahead of the display.
    for (int32_t row = 0; row < tree_.ChildCount(node); ++row) LoadChildren(tree_.Child(node, row), 1);
    view_->SetHourglass(false);
}

void ctlCallTreeLogic::Collapsed(NodeId node) {
    // The root stays open: collapsing it expands it again at once.
    if (node == FirstNode()) tree_.SetExpanded(node, true);
}

// ---- selection, mouse and keys ----

NodeId ctlCallTreeLogic::GetSelectedNode() const {
    // The stored handle is tested on every read, since its node may have left the tree after it
    // was selected.
    return tree_.Contains(selected_) ? selected_ : kNone;
}

void ctlCallTreeLogic::SetSelectedNode(NodeId node) {
    selected_ = tree_.Contains(node) ? node : kNone;
}

void ctlCallTreeLogic::NodeClicked(NodeId node) {
    // The selection is set before the owner is told, so the owner can already ask for the clicked
    // node.
    SetSelectedNode(node);
    owner_->NodeClick();
}

void ctlCallTreeLogic::BrowseSelected() {
    const NodeId node = GetSelectedNode();
    // The first node is the root the tree was built for, so it is not browsed.
    if (node == kNone || node == FirstNode()) return;
    owner_->DblClick(NumberOf(node));
}

void ctlCallTreeLogic::DblClick() {
    const NodeId node = GetSelectedNode();
    // Only a node without children is browsed by a double click.
    if (node != kNone && tree_.ChildCount(node) == 0) BrowseSelected();
}

void ctlCallTreeLogic::ExpandSelected() {
    const NodeId node = GetSelectedNode();
    if (node != kNone) tree_.SetExpanded(node, true);
}

void ctlCallTreeLogic::MouseDown(bool leftButton, int32_t shift, NodeId nodeUnderMouse) {
    // A right click selects first, so that the popup acts on the node under the mouse.
    if (tree_.Contains(nodeUnderMouse)) {
        SetSelectedNode(nodeUnderMouse);
        view_->ShowSelection(nodeUnderMouse);
    }
    // Bit 1 of shift is the Shift key, so 3 (Shift and Ctrl) browses as well. BrowseSelected works
    // on the selection, which is why the node under the mouse is selected first.
    if (leftButton && (shift & 1) != 0) BrowseSelected();
}

CallTreePopup ctlCallTreeLogic::PopupFor(NodeId node) const {
    CallTreePopup popup;
    popup.ReportEnabled = popup.CopyEnabled = CopyToClipboardEnabled();
    // For a handle outside the tree only the report and copy entries are set; the others keep
    // their defaults.
    if (!tree_.Contains(node)) return popup;
    const bool collapsedWithChildren = !tree_.IsExpanded(node) && tree_.ChildCount(node) > 0;
    if (node == FirstNode()) {
        // On the root these entries appear only while it is collapsed and has children; on other
        // nodes browsing is always offered.
        popup.BrowseVisible = popup.ExpandVisible = popup.SeparatorVisible = collapsedWithChildren;
    } else {
        popup.BrowseVisible = popup.SeparatorVisible = true;
        popup.ExpandVisible = collapsedWithChildren;
    }
    return popup;
}

void ctlCallTreeLogic::RightButtonUp(float xTwips, float yTwips) {
    if (IsProjectStyle() || GetSelectedNode() == kNone) return;
    view_->ShowPopup(PopupFor(GetSelectedNode()), xTwips, yTwips);
}

bool ctlCallTreeLogic::KeyDown(int32_t keyCode, int32_t shift) {
    // The context menu key counts as handled even when RightButtonUp shows no popup, as in a
    // project tree or without a selection.
    if (!Keyboard::IsContextMenuKey(static_cast<int16_t>(keyCode), static_cast<int16_t>(shift))) return false;
    float x = 0, y = 0;
    view_->CursorPosition(x, y);
    RightButtonUp(x, y);
    return true;
}

bool ctlCallTreeLogic::KeyPress(int32_t character) {
    // In the project styles the character is not consumed, so the caller may still handle it.
    if (character != 18 || IsProjectStyle()) return false;
    ReportTree();
    return true;
}

void ctlCallTreeLogic::KeyDownNotify(int32_t keyCode, int32_t) {
    // Key code 16 is the Shift key; other keys leave the pointer as it is.
    if (keyCode != 16) return;
    float x = 0, y = 0;
    view_->CursorPosition(x, y);
    UpdateLinkCursor(true, x, y);
}

void ctlCallTreeLogic::KeyUpNotify(int32_t keyCode, int32_t) {
    if (keyCode != 16) return;
    float x = 0, y = 0;
    view_->CursorPosition(x, y);
    UpdateLinkCursor(false, x, y);
}

void ctlCallTreeLogic::UpdateLinkCursor(bool shiftDown, float xTwips, float yTwips) {
    if (IsProjectStyle() || !view_->IsVisible()) return;
    // With the mouse outside the control the pointer is left unchanged, also when Shift is
    // released.
    if (xTwips < 0 || yTwips < 0 || xTwips > view_->ScaleWidth() || yTwips > view_->ScaleHeight()) return;
    if (!shiftDown) {
        view_->SetPointer(ctlCallTreeView::Pointer::Default);
        return;
    }
    // The hand says that a Shift+click browses the node under it.
    const NodeId node = view_->NodeAt(xTwips, yTwips);
    view_->SetPointer(node != kNone && node != FirstNode() ? ctlCallTreeView::Pointer::Hand
                                                           : ctlCallTreeView::Pointer::Default);
}

// ---- reports and copying ----

void ctlCallTreeLogic::CopyToClipboard() const {
    if (CopyToClipboardEnabled()) TreeViewFunc::CopyTreeToClipboard(tree_);
}

// Writes the nodes in insertion order, with an empty line between top-level groups. With the
// prefix "->", project A referring to B gives "A" and then "-> B". Deeper nodes get the same
// prefix, so the levels below the first cannot be told apart.
void ctlCallTreeLogic::Report2LevelTree(ReportSink& out, std::u16string_view prefix) const {
    bool first = true;
    for (const NodeId node : added_) {
        // A handle in the list may belong to a node that has since been removed.
        if (!tree_.Contains(node)) continue;
        if (tree_.Parent(node) == kNone) {
            if (!first) out.PrintLine(u"");
            first = false;
            out.PrintLine(tree_.Text(node));
        } else {
            out.PrintLine(std::u16string(prefix) + u" " + tree_.Text(node));
        }
    }
}

void ctlCallTreeLogic::Report2LevelTree(std::u16string_view prefix) const {
    Report2LevelTree(ReportSink::Current(), prefix);
}

void ctlCallTreeLogic::ReportTree() const {
    // The title stays empty if the root is not a valid number for the current style.
    std::u16string title;
    if (style_ == CallTreeStyle::FileDependencies && Files().IsValid(root_))
        title = FileModule::GetDisplayName(root_);
    else if (style_ == CallTreeStyle::ProcedureCalls && Procs().IsValid(root_))
        title = ProcModule::GetDisplayName(root_, false, true);
    ReportCallTrees::ReportTreeView(tree_, title);
}

// ---- drag and drop ----

bool ctlCallTreeLogic::StartDrag() {
    const NodeId node = GetSelectedNode();
    if (!allowUserChanges_ || node == kNone) return false;
    // The key is kept instead of the handle, and DragData looks it up again; if the node has gone
    // by then, the data is empty.
    dragKey_ = tree_.Key(node);
    return true;
}

std::u16string ctlCallTreeLogic::DragData() const {
    const NodeId node = tree_.Find(dragKey_);
    return node == kNone ? std::u16string() : Number(NumberOf(node));
}

// Returns the top-level node that would take the drop, or none if the drop is not allowed.
// DragOver and Drop both decide through it, so the highlight and the result follow the same rules.
// A drop on a child counts for the project above it.
NodeId ctlCallTreeLogic::FindDropTarget(std::u16string_view data, float xTwips, float yTwips) const {
    NodeId node = view_->NodeAt(xTwips, yTwips);
    if (!tree_.Contains(node)) return kNone;
    while (tree_.Parent(node) != kNone) node = tree_.Parent(node);
    // Only the decimal number of an analysed project is a project.
    const std::u16string_view digits = TextView::Trim(data);
    // At most nine digits are accepted, so the number cannot exceed 999999999 and fits into
    // int32_t. "12" becomes 1 and then 12.
    if (digits.empty() || digits.size() > 9) return kNone;
    int32_t dragged = 0;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9') return kNone;
        dragged = dragged * 10 + (c - u'0');
    }
    if (dragged < 1 || dragged > Projs().Count()) return kNone;
    const int32_t target = NumberOf(node);
    if (!Projs().IsValid(target) || dragged == target) return kNone;
    const bool forward = direction_ == CallTreeDirection::Forward;
    // Forward, the target would come to refer to the dragged project; backward, the dragged one to
    // the target. Drop passes the two numbers in the same order.
    const bool already = forward ? ProjModule::ReferencesDazavaz(target, dragged)
                                 : ProjModule::ReferencesDazavaz(dragged, target);
    return already ? kNone : node;
}

bool ctlCallTreeLogic::DragOver(std::u16string_view data, float xTwips, float yTwips) {
    const NodeId target = FindDropTarget(data, xTwips, yTwips);
    view_->SetDropHighlight(target);
    return target != kNone;
}

bool ctlCallTreeLogic::Drop(std::u16string_view data, float xTwips, float yTwips) {
    view_->SetDropHighlight(kNone);
    const NodeId targetNode = FindDropTarget(data, xTwips, yTwips);
    if (targetNode == kNone) return false;
    const int32_t target = NumberOf(targetNode);
    // std::stol throws on text that is not a number, so this must stay after FindDropTarget, which
    // has let only one to nine digits through.
    const int32_t dragged = static_cast<int32_t>(std::stol(ToUtf8(std::u16string(TextView::Trim(data)))));
    const bool added = direction_ == CallTreeDirection::Forward
                           ? ProjModule::AddDazavazReference(target, dragged)
                           : ProjModule::AddDazavazReference(dragged, target);
    if (!added) return false;
    // The tree is rebuilt before the owner hears of the change, so the owner finds the new
    // reference in it. Node handles taken before this point, targetNode included, no longer count.
    Build();
    owner_->UserChanged();
    return true;
}

}  // namespace codrovan
