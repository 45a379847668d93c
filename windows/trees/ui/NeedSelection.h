#pragma once
// The modal dialog "Select code to include in the Need report": the analysed code on the left,
// the chosen code on the right, moved by the buttons, Insert and Delete, or by dragging a node to
// the other tree. The logic is NeedSelectionLogic; this is its window. One instance serves the
// whole program: it is hidden after use and rebuilt by every Display.
#include <QDialog>
#include <QIcon>
#include <QList>

#include "windows/trees/NeedSelectionLogic.h"

class QLabel;
class QPushButton;
class QTreeView;

namespace codrovan {

class NeedTreeView;
class TreeItemModel;

class NeedSelection : public QDialog, private NeedSelectionView {
    Q_OBJECT
  public:
    // The private MIME type of a dragged node: its key.
    static constexpr const char* kMimeType = "application/x-codrovan-need-node";

    explicit NeedSelection(QWidget* owner = nullptr,
                           NeedSelectionLogic::ReportFactory factory = &MakeNeedReport);
    ~NeedSelection() override;

    void Build();
    void UpdateFonts();
    // Gives both trees the icon list, rebuilds them and shows the dialog modally.
    void Display(const QList<QIcon>& images);

    NeedSelectionLogic& Logic() { return logic_; }
    QTreeView* CodeTree() const;
    QTreeView* SelectedTree() const;
    QPushButton* Button(const char* name) const;

    // The drop handler of the trees, and the rule that refuses a drop: plain functions for tests.
    bool AcceptsDrop(const QTreeView* target, const QObject* dragSource) const;
    void DropOn(const QTreeView* target);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    friend class NeedTreeView;
    NeedSelectionLogic::Side SideOf(const QTreeView* tree) const;
    void SyncSelection(NeedSelectionLogic::Side side);
    void ApplyDefaultButton();
    void Arrange();

    // NeedSelectionView
    void SetHourglass(bool on) override;
    void ShowSelectedNode(KeyedTree::NodeId node) override;
    void ScrollIntoView(bool rightTree, KeyedTree::NodeId node) override;
    void FocusLeftTree() override;
    void HideDialog() override;

    NeedSelectionLogic logic_;
    TreeItemModel* treeModel_ = nullptr;
    TreeItemModel* selectedModel_ = nullptr;
    NeedTreeView* tree_ = nullptr;
    NeedTreeView* selected_ = nullptr;
    QLabel* label2_ = nullptr;
    QLabel* lblSelected_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* remove_ = nullptr;
    QPushButton* clear_ = nullptr;
    QPushButton* report_ = nullptr;
    QPushButton* closeMe_ = nullptr;
    bool loaded_ = false;
};

}  // namespace codrovan
