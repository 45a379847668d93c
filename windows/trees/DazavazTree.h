#pragma once
// The project tree at the left of the main window, without a widget: the root of the analysis,
// project nodes (Style 1), file-type or directory folders, the files and, filled lazily, their
// modules and procedures. Clicks, keys and the right button that the pane passes on become events
// to the owner; the owner's code view selects the node of its item without an event. The tree
// reads the analysis tables directly; its nodes are its only data.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "driver/AnalysisDriver.h"
#include "toolkit/logic/KeyedTree.h"

namespace codrovan {

// The six events of the tree, raised synchronously while the tree's handler runs.
class DazavazTreeOwner {
  public:
    virtual ~DazavazTreeOwner() = default;
    virtual void FileSelected(int32_t fileNr) {}
    virtual void ModuleSelected(int32_t vbModuleNr) {}
    virtual void ProcedureSelected(int32_t procNr) {}
    virtual void FileDblClick(int32_t fileNr) {}
    virtual void ProcedureDblClick(int32_t procNr) {}
    // Index: the procedure, file or module of the selected node (0 for other nodes or none);
    // NodeType as GetNodeType (2 without a selection); x and y in twips within the tree.
    virtual void ShowPopupMenu(int32_t index, int32_t nodeType, float x, float y) {}
};

// What the tree asks of the widget that shows it; the default shows nothing (the probe, tests).
class DazavazTreeView {
  public:
    virtual ~DazavazTreeView() = default;
    // The tree's selection changed by code: the view shows it without reporting it back.
    virtual void ShowSelection(KeyedTree::NodeId node) {}
    virtual void ScrollIntoView(KeyedTree::NodeId node) {}
    virtual void SetHourglass(bool on) {}
    // Suspends (True) or resumes drawing.
    virtual void LockDrawing(bool locked) {}
    virtual void SetEnabled(bool enabled) {}
    // The mouse pointer's position relative to the tree, in twips.
    virtual void CursorPosition(float& x, float& y) {}
};

class DazavazTree final : public AnalysisTree, private KeyedTree::Observer {
  public:
    using NodeId = KeyedTree::NodeId;

    DazavazTree();
    ~DazavazTree() override;
    DazavazTree(const DazavazTree&) = delete;
    DazavazTree& operator=(const DazavazTree&) = delete;

    void SetOwner(DazavazTreeOwner* owner) { owner_ = owner ? owner : &noOwner_; }
    void SetView(DazavazTreeView* view) { view_ = view ? view : &noView_; }
    KeyedTree& Tree() { return tree_; }
    const KeyedTree& Tree() const { return tree_; }

    // The public members, in the order of the control.
    void BuildFileBranch(int32_t fileNr, bool forceBuild);
    void Build();
    // 0 previous visible node, 1 next visible node, 2 parent, 3 first child.
    void MoveInTree(int32_t direction);
    NodeId SelectedItem() const;
    // View type 1 file, 2 module, 3 procedure; raises no event.
    void SelectItem(int32_t value, int32_t viewType);
    int32_t Style() const { return style_; }
    // Stores the arrangement only; the host builds afterwards.
    void SetStyle(int32_t style) { style_ = style; }
    void Update_Phase2();
    void Clear();
    void Expand();
    void ExpandAll();
    void CollapseAll();

    // AnalysisTree: what phase 1 calls.
    void UpdateFileImage(int32_t fileNr) override;
    void BuildFileBranch(int32_t fileNr) override { BuildFileBranch(fileNr, false); }
    void AddFile(int32_t fileNr) override;
    void Update_Phase1() override;

    // What the pane passes on of the user. Key codes are the window system's virtual keys, shift
    // bits 1 Shift, 2 Ctrl, 4 Alt; True when the key goes no further.
    void NodeClick(NodeId node);
    void DblClick();
    bool KeyDown(int32_t keyCode, int32_t shift);
    bool KeyPress(int32_t character);
    // The pop-up menu of the node under the pointer (none: of the selected one): a node other
    // than the selected one is selected and reported first, so the menu is about it.
    void RightButtonUp(float xTwips, float yTwips, NodeId at = KeyedTree::kNoNode);

    // The procedure and the file last reported; setting a new value selects its node.
    int32_t ProcNr() const { return procNr_; }
    int32_t FileNr() const { return fileNr_; }
    void SetProcNr(int32_t procNr);
    void SetFileNr(int32_t fileNr);

    // 0 procedure, 1 file, 2 other, 3 module, by the key alone (letter case counts).
    static int32_t GetNodeType(std::u16string_view key);
    std::u16string GetFileNodeText(int32_t fileNr) const;
    std::u16string GetFileTypeFolderKey(int32_t fileNr) const;
    int32_t CountLibraryModules(int32_t fileNr) const;
    bool IsModuleNodeShown(int32_t vbModuleNr) const;
    std::u16string GetModuleParentKey(int32_t vbModuleNr) const;
    // The node and, each before its children, every node below it expanded or collapsed.
    void SetBranchExpanded(NodeId node, bool expanded);
    // Adds a node; none when it cannot be added (the failure is logged, the first one shown).
    NodeId AddNode(std::u16string key, std::u16string text, int32_t icon, std::u16string_view parentKey,
                   KeyedTree::Tag tag = {}, bool sorted = false);
    // Every failure to add a node, in order, as the first one was shown.
    const std::vector<std::u16string>& FailureLog() const { return failures_; }

  private:
    void Expanded(NodeId node) override;
    void Collapsed(NodeId node) override;

    NodeId Find(std::u16string_view key) const;
    void AddRootNode();
    void AddDazavazNodes();
    void AddFileNodes();
    NodeId AddFileNode(int32_t fileNr, bool sortFolder, bool skipBinaryPropertyFile);
    NodeId AddFileTypeFolder(int32_t fileNr, bool sorted);
    int32_t GetFileProjNr(int32_t fileNr) const;
    NodeId FindFolderNode(std::u16string_view path) const;
    NodeId AddFolderNode(const std::u16string& path);
    std::u16string CommonFolderOfFiles() const;
    NodeId AddProcNode(int32_t procNr, std::u16string_view parentKey);
    void AddModuleProcs(int32_t vbModuleNr);
    // The text AddFileNode gives the file's node: a binary property file under its code file
    // starts with a blank.
    std::u16string FileNodeTextUnder(int32_t fileNr, NodeId parent) const;
    void FillFileBranch(int32_t fileNr);
    void FillModuleBranch(int32_t vbModuleNr);
    void ReportNodeSelected(NodeId node);
    void SelectNodeByCode(NodeId node);
    void SelectFileNode(int32_t fileNr);
    void SelectModuleNode(int32_t vbModuleNr);
    void SelectProcNode(int32_t procNr);
    void SelectAndReport(NodeId node);
    void RequestPopupMenu(float x, float y);
    const std::vector<int32_t>& ProcsOfModule(int32_t vbModuleNr);

    KeyedTree tree_;
    DazavazTreeOwner noOwner_;
    DazavazTreeOwner* owner_ = &noOwner_;
    DazavazTreeView noView_;
    DazavazTreeView* view_ = &noView_;
    int32_t style_ = 1;
    // The folder the folder tree starts at (style 2); empty for the other styles.
    std::u16string folderTop_;
    int32_t procNr_ = 0;
    int32_t fileNr_ = 0;
    int32_t autoKey_ = 0;
    bool failureReported_ = false;
    std::vector<std::u16string> failures_;
    // The selected node and its key: a handle may be reused once its node is gone.
    NodeId selected_ = KeyedTree::kNoNode;
    std::u16string selectedKey_;
    // The procedures of each physical module, made from the Proc table when it has grown.
    std::unordered_map<int32_t, std::vector<int32_t>> procsOfModule_;
    int32_t indexedProcs_ = -1;
};

}  // namespace codrovan
