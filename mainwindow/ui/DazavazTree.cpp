#include "mainwindow/ui/DazavazTree.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTreeView>

#include "database/Tables.h"
#include "mainwindow/DazavazTreeFill.h"
#include "trees/ui/TreeItemModel.h"
#include "windows/ui/IconList.h"

namespace codrovan {

using DazavazTreeFill::NodeType;

DazavazTree::DazavazTree(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DazavazTree"));
    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("TreeView"));
    view_->setUniformRowHeights(true);
    model_ = new TreeItemModel(tree_, this);
    model_->SetImages(Images::ProgramIcons());
    model_->Bind(view_);
    QObject::connect(model_, &TreeItemModel::NodeExpanded, this,
                     [this](int node) { filled_ += DazavazTreeFill::FillOnExpand(tree_, node); });
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this,
                     [this](const QModelIndex& current) { Selected(model_->NodeOf(current)); });
    QObject::connect(view_, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        const DazavazTreeFill::NodeItem item = DazavazTreeFill::ItemOf(tree_, model_->NodeOf(index));
        if (item.Type == NodeType::File && FileDblClick) FileDblClick(item.Nr);
    });
}

DazavazTree::~DazavazTree() {
    // The model observes the tree, which as a member goes before the child widgets do.
    delete view_;
    delete model_;
}

void DazavazTree::resizeEvent(QResizeEvent*) {
    view_->setGeometry(rect());
}

void DazavazTree::Build(const std::u16string& rootText) {
    selecting_ = true;
    DazavazTreeFill::Build(tree_, style_, rootText);
    // The model follows the tree's expanded flags; the view is told the same.
    for (int32_t row = 0; row < tree_.ChildCount(KeyedTree::kNoNode); ++row) {
        const KeyedTree::NodeId root = tree_.Child(KeyedTree::kNoNode, row);
        if (tree_.IsExpanded(root)) view_->expand(model_->IndexOf(root));
        for (int32_t inner = 0; inner < tree_.ChildCount(root); ++inner) {
            const KeyedTree::NodeId node = tree_.Child(root, inner);
            if (tree_.IsExpanded(node)) view_->expand(model_->IndexOf(node));
        }
    }
    selecting_ = false;
}

void DazavazTree::Clear() {
    selecting_ = true;
    tree_.Clear();
    selecting_ = false;
}

void DazavazTree::Update_Phase2() {
    DazavazTreeFill::UpdatePhase2(tree_, style_);
}

void DazavazTree::SelectItem(int32_t value, int32_t viewType) {
    KeyedTree::NodeId node = DazavazTreeFill::FindItem(tree_, value, viewType);
    if (node == KeyedTree::kNoNode && viewType >= 2) {
        // The branch of the item's file is filled on demand.
        const int32_t fileNr =
            viewType == 2 ? (value >= 1 && value <= VBModules().Count() ? VBModules()[value].File : 0)
                          : (value >= 1 && value <= Procs().Count() ? Procs()[value].FileNr : 0);
        const KeyedTree::NodeId file = DazavazTreeFill::FindItem(tree_, fileNr, 1);
        if (file != KeyedTree::kNoNode) {
            tree_.SetExpanded(file, true);
            view_->expand(model_->IndexOf(file));
            if (viewType == 3 && Procs()[value].VBModuleNr != 0) {
                const KeyedTree::NodeId module =
                    DazavazTreeFill::FindItem(tree_, Procs()[value].VBModuleNr, 2);
                if (module != KeyedTree::kNoNode) {
                    tree_.SetExpanded(module, true);
                    view_->expand(model_->IndexOf(module));
                }
            }
        }
        node = DazavazTreeFill::FindItem(tree_, value, viewType);
    }
    if (node == KeyedTree::kNoNode) return;
    selecting_ = true;
    view_->setCurrentIndex(model_->IndexOf(node));
    view_->scrollTo(model_->IndexOf(node));
    selecting_ = false;
}

void DazavazTree::UpdateFonts() {
    view_->setFont(font());
}

void DazavazTree::Selected(KeyedTree::NodeId node) {
    if (selecting_) return;
    const DazavazTreeFill::NodeItem item = DazavazTreeFill::ItemOf(tree_, node);
    switch (item.Type) {
        case NodeType::File:
            if (FileSelected) FileSelected(item.Nr);
            break;
        case NodeType::Module:
            if (ModuleSelected) ModuleSelected(item.Nr);
            break;
        case NodeType::Procedure:
            if (ProcedureSelected) ProcedureSelected(item.Nr);
            break;
        default:
            break;
    }
}

}  // namespace codrovan
