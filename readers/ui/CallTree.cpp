/*
 * Mirrors the flat node list of a CallTreeModel in a tree widget. Build() refreshes the model and
 * creates one item per node, storing the node's index in the item, and selection is translated
 * through that index in both directions. Style, direction and images take effect at the next
 * Build().
 */
#include "readers/ui/CallTree.h"

#include <vector>

namespace codrovan {

namespace {
QString Q(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
constexpr int kIndexRole = Qt::UserRole + 1;
}  // namespace

CallTree::CallTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit NodeClick(); });
}

void CallTree::Build() {
    clear();
    model_.Build();
    const auto& nodes = model_.Nodes();
    std::vector<QTreeWidgetItem*> items(nodes.size(), nullptr);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const CallTreeNode& node = nodes[i];
        // Parents must come before their children in the node list, since the parent's item is
        // looked up among those already made.
        QTreeWidgetItem* item = node.Parent < 0
                                    ? new QTreeWidgetItem(this)
                                    : new QTreeWidgetItem(items[static_cast<size_t>(node.Parent)]);
        item->setText(0, Q(node.Text));
        item->setData(0, Qt::UserRole, node.Tag);
        item->setData(0, kIndexRole, static_cast<int>(i));
        if (node.HasIcon && !images_.isEmpty()) {
            int32_t slot = slotOf_ ? slotOf_(node) : 1;
            // Slots count from 1, so slot 1 is images_[0]; a slot outside the list leaves the node
            // without an icon.
            if (slot >= 1 && slot <= images_.size()) item->setIcon(0, images_[slot - 1]);
        }
        items[i] = item;
    }
    expandAll();
    setEnabled(model_.Enabled());
}

int CallTree::GetSelectedNode() const {
    QTreeWidgetItem* item = currentItem();
    // The current item may be unselected, which counts as no selection.
    if (!item || !item->isSelected()) return -1;
    return item->data(0, kIndexRole).toInt();
}

// An index that no item carries leaves the selection as it was.
void CallTree::SelectNode(int index) {
    QTreeWidgetItemIterator it(this);
    for (; *it; ++it) {
        if ((*it)->data(0, kIndexRole).toInt() == index) {
            setCurrentItem(*it);
            (*it)->setSelected(true);
            return;
        }
    }
}

}  // namespace codrovan
