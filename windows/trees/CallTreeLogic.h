#pragma once
// The call-tree window without a widget: the whole analysed code as one tree, either the file
// dependency tree (every source file with the files it uses, and so on down) or the procedure call
// tree (every source file with its procedures, each with the procedures it calls). The tree fills
// lazily, one level below what is shown; a whole branch expands on request, in bounded runs.
// File nodes carry their file number as tag, procedure nodes minus their procedure number.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/logic/KeyedTree.h"

namespace codrovan {

class CallTreeOwner {
  public:
    virtual ~CallTreeOwner() = default;
    virtual void ShowFile(int32_t fileNr) {}
    virtual void ShowProc(int32_t procNr) {}
};

// What the window logic asks of the window; the default does nothing (tests).
class CallTreeWindowView {
  public:
    virtual ~CallTreeWindowView() = default;
    virtual void SetHourglass(bool on) {}
    virtual void LockDrawing(bool locked) {}
    virtual void SetCaption(std::u16string_view caption) {}
    // The combo shows the entry of the build type.
    virtual void ShowBuildType(int32_t buildType) {}
    virtual void ShowSelection(KeyedTree::NodeId node) {}
    virtual void ScrollIntoView(KeyedTree::NodeId node) {}
    virtual void FocusTree() {}
    virtual bool IsVisible() const { return false; }
    virtual void SetBrowseEnabled(bool enabled) {}
    virtual void ShowPopup(bool browseEnabled, float xTwips, float yTwips) {}
    virtual void CursorPosition(float& x, float& y) const {}
    virtual void CloseWindow() {}
};

class CallTreeLogic final : private KeyedTree::Observer {
  public:
    using NodeId = KeyedTree::NodeId;
    static constexpr char16_t kCaption[] = u"Call Tree";
    static constexpr char16_t kCircular[] = u" <circular reference>";
    // More new nodes than this stop one run of "&Expand branch".
    static constexpr int32_t kExpandLimit = 2000;

    CallTreeLogic();
    ~CallTreeLogic() override;
    CallTreeLogic(const CallTreeLogic&) = delete;
    CallTreeLogic& operator=(const CallTreeLogic&) = delete;

    void SetOwner(CallTreeOwner* owner) { owner_ = owner ? owner : &noOwner_; }
    void SetView(CallTreeWindowView* view) { view_ = view ? view : &noView_; }
    KeyedTree& Tree() { return tree_; }
    const KeyedTree& Tree() const { return tree_; }

    // Build type 0 the file dependency tree, any other the procedure call tree; index (above 0) the
    // file or procedure to select afterwards.
    void Build(int32_t buildType, int32_t index);
    void SelectProcedure(int32_t procNr);
    void SelectFile(int32_t fileNr);
    int32_t BuildType() const { return buildType_; }
    const std::u16string& Caption() const { return caption_; }
    // The combo: a different type is stored and the tree rebuilt, with nothing selected. While the
    // window loads nothing is built.
    void ComboPicked(int32_t buildType);
    void SetLoading(bool loading) { loading_ = loading; }

    NodeId SelectedNode() const;
    // The user moved the selection to the node (a click or a key): Browse follows the node.
    void NodeClicked(NodeId node);
    void SetSelectedNode(NodeId node);
    bool BrowseEnabled() const;
    void BrowseSelected();
    // A double click or Enter: browses a node without children.
    void BrowseLeaf();
    void ExpandBranch();
    void ReportTree() const;
    void CopyTree() const;
    void RightButtonUp(float xTwips, float yTwips);
    // Keys of the window, before its controls: virtual key codes, shift bits 1 Shift, 2 Ctrl,
    // 4 Alt; True when consumed.
    bool KeyDown(int32_t keyCode, int32_t shift);
    bool KeyPress(int32_t character);

    // Node tests.
    bool IsFileNode(NodeId node) const;
    bool IsProcNode(NodeId node) const;
    int32_t NumberOf(NodeId node) const;

  private:
    void Expanded(NodeId node) override;

    NodeId AddNode(std::u16string key, std::u16string text, int32_t icon, NodeId parent, KeyedTree::Tag tag);
    NodeId AddFileNode(int32_t fileNr, NodeId parent, bool keyed);
    NodeId AddProcNode(int32_t procNr, NodeId parent, int32_t parentModule, bool keyed);
    void BuildFileTree();
    void BuildProcedureTree();
    void AddDependencies(int32_t fileNr, NodeId node);
    void FillFileProcedures(int32_t fileNr, NodeId node, bool placeholderOnly);
    void LoadFileProcedures(int32_t fileNr);
    void LoadCallees(NodeId node);
    void LoadDependencies(NodeId node);
    void LoadChildrenOf(NodeId node);
    void ExpandNode(NodeId node);
    bool ExpandRecursive(NodeId node);
    void EnsureVisible(NodeId node);
    void SelectAndShow(NodeId node);
    bool IsListedFile(int32_t fileNr) const;
    const std::vector<int32_t>& ProcsOfFile(int32_t fileNr);
    std::u16string NewKey();

    KeyedTree tree_;
    CallTreeOwner noOwner_;
    CallTreeOwner* owner_ = &noOwner_;
    CallTreeWindowView noView_;
    CallTreeWindowView* view_ = &noView_;
    int32_t buildType_ = 0;
    bool loading_ = false;
    int64_t counter_ = 0;  // never reset
    std::u16string caption_ = kCaption;
    NodeId selected_ = KeyedTree::kNoNode;
    // The procedures of each file, made from the Proc table when it has grown.
    std::unordered_map<int32_t, std::vector<int32_t>> procsOfFile_;
    int32_t indexedProcs_ = -1;
};

}  // namespace codrovan
