#pragma once
// The project tree pane of the main window until the tree pane proper exists: the analysed files
// under one root, their projects or their folders (Style 0-2), modules and procedures filled when a
// node is first expanded, and the selection events the window answers.
#include <QWidget>
#include <functional>

#include "gui/core/KeyedTree.h"

class QTreeView;

namespace codrovan {

class TreeItemModel;

class DazavazTree final : public QWidget {
  public:
    explicit DazavazTree(QWidget* parent = nullptr);
    ~DazavazTree() override;

    // Events 1 to 4 of the tree.
    std::function<void(int32_t fileNr)> FileSelected;
    std::function<void(int32_t vbModuleNr)> ModuleSelected;
    std::function<void(int32_t procNr)> ProcedureSelected;
    std::function<void(int32_t fileNr)> FileDblClick;

    int32_t Style() const { return style_; }
    void SetStyle(int32_t style) { style_ = style < 0 || style > 2 ? 0 : style; }
    // Rebuilds the tree from the analysis tables; the root is named rootText.
    void Build(const std::u16string& rootText);
    void Clear();
    void Update_Phase2();
    // Selects the node of a file, module or procedure (view types 1-3) without raising an event,
    // filling the branches above it as needed.
    void SelectItem(int32_t value, int32_t viewType);
    void UpdateFonts();

    KeyedTree& Tree() { return tree_; }
    QTreeView& View() const { return *view_; }
    // Nodes added by expanding, for the tests that count work.
    int64_t FilledOnExpand() const { return filled_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Selected(KeyedTree::NodeId node);

    KeyedTree tree_;
    QTreeView* view_ = nullptr;
    TreeItemModel* model_ = nullptr;
    int32_t style_ = 0;
    bool selecting_ = false;
    int64_t filled_ = 0;
};

}  // namespace codrovan
