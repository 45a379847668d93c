#pragma once
// The need report's choice of code without a widget: the analysed code on the left, the chosen
// files, modules and procedures on the right, the moves between them, the keys, the drag state,
// the default button and the layout. The right tree is what the need report reads: a node
// without children is a chosen item taken whole, a node with children only carries them.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/logic/KeyedTree.h"

namespace codrovan {

// What the logic asks of the dialog; the default does nothing (tests).
class NeedSelectionView {
  public:
    virtual ~NeedSelectionView() = default;
    virtual void SetHourglass(bool on) {}
    // The node of the right tree was made its selected node and scrolled into view.
    virtual void ShowSelectedNode(KeyedTree::NodeId node) {}
    virtual void ScrollIntoView(bool rightTree, KeyedTree::NodeId node) {}
    virtual void FocusLeftTree() {}
    virtual void HideDialog() {}
};

// The need report as the dialog starts it.
class NeedReport {
  public:
    virtual ~NeedReport() = default;
    // False, after telling the user, when there is nothing to report.
    virtual bool CanStart(const KeyedTree& selected) = 0;
    virtual bool Start(const KeyedTree& selected) = 0;
};

// The real need report (a new one each time, over the current tables).
std::unique_ptr<NeedReport> MakeNeedReport();

class NeedSelectionLogic {
  public:
    using NodeId = KeyedTree::NodeId;
    enum class Side { Left, Right };
    enum class DefaultButton { Add, Remove, Report };
    using ReportFactory = std::unique_ptr<NeedReport> (*)();

    explicit NeedSelectionLogic(ReportFactory factory = &MakeNeedReport);

    void SetView(NeedSelectionView* view) { view_ = view ? view : &noView_; }
    KeyedTree& Tree() { return tree_; }
    KeyedTree& Selected() { return selected_; }
    KeyedTree& Of(Side side) { return side == Side::Left ? tree_ : selected_; }

    // Empties both trees and fills the left one from the tables as they are now.
    void Build();

    // 1 "File", 2 "Modu", 3 "Proc", else 0.
    static int32_t GetNodeKind(std::u16string_view key);
    // The file node's text: the short name, a folder part put after the name.
    static std::u16string FileNodeText(int32_t fileNr);

    // The selected node of each tree as the view reports it (a click, the keyboard, a hit test).
    void SetSelectedNode(Side side, NodeId node);
    NodeId SelectedNode(Side side) const;

    // Moves the item of a node of the other tree into the destination tree.
    void MoveNode(NodeId node, Side destination);
    void AddSelected();
    void RemoveSelected();
    void ClearSelection();
    // "&Report": hides the dialog and starts the report, or keeps it with the focus on the left.
    void Report();

    // Virtual key codes; shift bits 1 Shift, 2 Ctrl, 4 Alt. True when the key goes no further.
    bool KeyDown(Side side, int32_t keyCode, int32_t shift);
    bool KeyPress(Side side, int32_t character);

    // Drag and drop between the two trees.
    bool StartDrag(Side side);
    bool CanDrop(Side target) const;
    void DropNode(Side target);
    bool Dragging() const { return dragSource_.has_value(); }
    // Ends a drag that was dropped elsewhere or cancelled.
    void CancelDrag();

    // The default button follows the focus.
    void FocusIn(Side side);
    void FocusOut(Side side);
    DefaultButton Default() const { return default_; }

    // Places of the controls in twips for the inner size of the form.
    struct Rect {
        double Left = 0, Top = 0, Width = 0, Height = 0;
    };
    struct Placing {
        double Margin = 120;       // the left tree's left edge
        double TreeTop = 360;      // both trees' top
        double ButtonWidth = 855;  // ">", "<", "<<", "&Report", "Cancel"
        double ButtonHeight = 375;
        double AddTop = 1440, RemoveTop = 1920, ClearTop = 2400;
        double LabelHeight = 255;
    };
    struct Layout {
        Rect tree, selected, label2, lblSelected, add, remove, clear, report, cancel;
    };
    static constexpr double kMinWidth = 8370, kMinHeight = 6150;
    static Layout Arrange(double formWidth, double formHeight, const Placing& placing);

  private:
    NodeId AddNode(KeyedTree& tree, std::u16string key, std::u16string text, int32_t image,
                   const std::u16string& parentKey, int64_t tag);
    NodeId AddFileNode(KeyedTree& tree, int32_t fileNr);
    std::u16string AddModuleNode(KeyedTree& tree, int32_t moduleNr, const std::u16string& parentKey);
    NodeId AddProcNode(KeyedTree& tree, int32_t procNr);
    void AddModuleProcs(KeyedTree& tree, int32_t moduleNr);
    void AddModule(KeyedTree& tree, int32_t moduleNr, bool wholeOnly);
    std::u16string EnsureModuleNode(KeyedTree& tree, int32_t moduleNr);
    void AddFileWithContents(KeyedTree& tree, int32_t fileNr, bool wholeOnly);
    void RemoveNodeByKey(KeyedTree& tree, int32_t number, int32_t kind);
    void RemoveEmptyNode(KeyedTree& tree, NodeId node);
    void IndexTables();

    KeyedTree tree_;
    KeyedTree selected_;
    NeedSelectionView noView_;
    NeedSelectionView* view_ = &noView_;
    ReportFactory factory_;
    // Selected nodes by key: a handle may be reused once its node is gone.
    std::u16string selectedKey_[2];
    std::optional<Side> dragSource_;
    std::u16string draggedKey_;
    DefaultButton default_ = DefaultButton::Report;
    // The procedures and child modules of each module, and the top modules of each file, in table
    // order, read afresh on every Build.
    std::vector<std::vector<int32_t>> moduleProcs_, childModules_, fileModules_;
};

}  // namespace codrovan
