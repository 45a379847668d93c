#pragma once
// The call-tree control without a widget: one tree of relations around one item of the analysis.
// Style 0 shows the files a file uses or is used by, Style 1 the procedures a procedure calls or is
// called by, Styles 2 and 3 the references between the analysed projects (3 with the library
// files). The file and procedure trees fill lazily: only the nodes the user can see and one level
// below them exist, so a huge call graph opens at once. The popup, keys, link cursor, reports and
// the drag and drop of project references are decided here; the widget only shows them.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/logic/KeyedTree.h"

namespace codrovan {

class ReportSink;

enum class CallTreeStyle : int32_t {
    FileDependencies = 0,
    ProcedureCalls = 1,
    DazavazReferences = 2,
    DazavazReferencesAndLibraries = 3,
};

enum class CallTreeDirection : int32_t {
    Forward = 0,   // what the item uses or calls; for projects, what each project refers to
    Backward = 1,  // what uses or calls the item; for projects, what refers to each project
};

// The events of the control, raised synchronously in the order of the user's action.
class ctlCallTreeOwner {
  public:
    virtual ~ctlCallTreeOwner() = default;
    // The user asked to browse a node: its procedure or file number.
    virtual void DblClick(int32_t selectedNr) {}
    virtual void NodeClick() {}
    // A drop added a project reference and the tree was rebuilt.
    virtual void UserChanged() {}
};

// The popup menu as the control opens it: which items show and which are enabled.
struct CallTreePopup {
    bool BrowseVisible = false;
    bool ExpandVisible = false;
    bool SeparatorVisible = false;
    bool ReportEnabled = false;
    bool CopyEnabled = false;
};

// What the control asks of the widget that shows it; the default shows nothing (tests).
class ctlCallTreeView {
  public:
    enum class Pointer { Default, Hand };
    virtual ~ctlCallTreeView() = default;
    virtual void SetHourglass(bool on) {}
    virtual void SetEnabled(bool enabled) {}
    virtual void ShowSelection(KeyedTree::NodeId node) {}
    virtual void ShowPopup(const CallTreePopup& popup, float xTwips, float yTwips) {}
    virtual void SetPointer(Pointer pointer) {}
    // The node under the point (twips within the tree), kNoNode when none.
    virtual KeyedTree::NodeId NodeAt(float xTwips, float yTwips) const { return KeyedTree::kNoNode; }
    virtual bool IsVisible() const { return false; }
    // The inner size of the control in twips.
    virtual float ScaleWidth() const { return 0; }
    virtual float ScaleHeight() const { return 0; }
    // The mouse pointer's position relative to the tree, in twips.
    virtual void CursorPosition(float& x, float& y) const {}
    virtual void SetDragAndDrop(bool on) {}
    virtual void SetDropHighlight(KeyedTree::NodeId node) {}
};

class ctlCallTreeLogic final : private KeyedTree::Observer {
  public:
    using NodeId = KeyedTree::NodeId;
    static constexpr char16_t kCircular[] = u" <circular reference>";

    ctlCallTreeLogic();
    ~ctlCallTreeLogic() override;
    ctlCallTreeLogic(const ctlCallTreeLogic&) = delete;
    ctlCallTreeLogic& operator=(const ctlCallTreeLogic&) = delete;

    void SetOwner(ctlCallTreeOwner* owner) { owner_ = owner ? owner : &noOwner_; }
    void SetView(ctlCallTreeView* view) { view_ = view ? view : &noView_; }
    KeyedTree& Tree() { return tree_; }
    const KeyedTree& Tree() const { return tree_; }

    // What the control runs as it is created: Style 1, then the step (the fonts). An error is
    // shown as a critical message and cleared; the control stays usable.
    void Initialize(const std::function<void()>& step);

    // Properties. Style and Direction only store; writing Root rebuilds.
    CallTreeStyle Style() const { return style_; }
    void SetStyle(CallTreeStyle style) { style_ = style; }
    CallTreeDirection Direction() const { return direction_; }
    void SetDirection(CallTreeDirection direction) { direction_ = direction; }
    int32_t Root() const { return root_; }
    void SetRoot(int32_t root);
    bool AllowUserChanges() const { return allowUserChanges_; }
    void SetAllowUserChanges(bool allow);

    void Build();
    bool Enabled() const { return enabled_; }
    NodeId GetSelectedNode() const;
    // The selection as the widget reports it (a click, the keyboard).
    void SetSelectedNode(NodeId node);
    bool CopyToClipboardEnabled() const { return tree_.Count() > 1; }
    void CopyToClipboard() const;
    // Every node in the order added: a top-level node its text (after an empty line unless it is
    // the first), any other the prefix, a blank and its text.
    void Report2LevelTree(ReportSink& out, std::u16string_view prefix) const;
    void Report2LevelTree(std::u16string_view prefix) const;
    void ReportTree() const;
    // The nodes in the order added.
    const std::vector<NodeId>& AddedOrder() const { return added_; }
    // The number a node stands for (0 for a message or note node).
    int32_t NumberOf(NodeId node) const;
    // The first node of the tree: the root of the file and procedure trees.
    NodeId FirstNode() const { return tree_.Child(KeyedTree::kNoNode, 0); }

    // What the widget passes on of the user. Key codes are virtual keys, shift bits 1 Shift,
    // 2 Ctrl, 4 Alt. True when the key goes no further.
    void MouseDown(bool leftButton, int32_t shift, NodeId nodeUnderMouse);
    void RightButtonUp(float xTwips, float yTwips);
    bool KeyDown(int32_t keyCode, int32_t shift);
    bool KeyPress(int32_t character);
    void NodeClicked(NodeId node);
    // A double click on a node without children browses it; on one with children it only opens
    // or closes.
    void DblClick();
    void BrowseSelected();
    void ExpandSelected();
    // The popup's state for the selected node.
    CallTreePopup PopupFor(NodeId node) const;
    // The host's key events: the Shift key changes the link cursor.
    void KeyDownNotify(int32_t keyCode, int32_t shift);
    void KeyUpNotify(int32_t keyCode, int32_t shift);
    void UpdateLinkCursor(bool shiftDown, float xTwips, float yTwips);

    // Drag and drop of project references: the data of a drag is the dragged node's project
    // number as text.
    bool StartDrag();
    std::u16string DragData() const;
    // The top-level node the data may be dropped on at the point, kNoNode when none is valid.
    NodeId FindDropTarget(std::u16string_view data, float xTwips, float yTwips) const;
    // True (copy) while over a valid target, which is highlighted.
    bool DragOver(std::u16string_view data, float xTwips, float yTwips);
    // True when the drop added a reference (the tree is rebuilt and UserChanged raised).
    bool Drop(std::u16string_view data, float xTwips, float yTwips);

  private:
    void Expanded(NodeId node) override;
    void Collapsed(NodeId node) override;

    NodeId AddNode(std::u16string key, std::u16string text, int32_t icon, NodeId parent, KeyedTree::Tag tag);
    NodeId AddProcNode(int32_t procNr, NodeId parent, int32_t parentModule);
    NodeId AddFileNode(int32_t fileNr, NodeId parent);
    NodeId AddDazavazNode(int32_t projNr, NodeId parent);
    void LoadChildren(NodeId node, int32_t levels);
    void BuildDazavazTree();
    bool IsCircular(NodeId parent, int64_t tag) const;
    bool IsProjectStyle() const {
        return style_ == CallTreeStyle::DazavazReferences ||
               style_ == CallTreeStyle::DazavazReferencesAndLibraries;
    }

    KeyedTree tree_;
    ctlCallTreeOwner noOwner_;
    ctlCallTreeOwner* owner_ = &noOwner_;
    ctlCallTreeView noView_;
    ctlCallTreeView* view_ = &noView_;
    CallTreeStyle style_ = CallTreeStyle::ProcedureCalls;
    CallTreeDirection direction_ = CallTreeDirection::Forward;
    int32_t root_ = 0;
    bool allowUserChanges_ = false;
    bool enabled_ = false;
    int64_t counter_ = 0;  // never reset, so keys stay unique across rebuilds
    std::vector<NodeId> added_;
    NodeId selected_ = KeyedTree::kNoNode;
    std::u16string dragKey_;
};

// Whether the project's kind exposes its public code to other programs.
bool IsExposingDazavaz(int32_t projNr);
// A library file: "Library (Declared)", "Library (Controls)" or "Library (Referenced)".
bool IsLibraryFile(int32_t fileNr);

}  // namespace codrovan
