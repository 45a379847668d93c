/*
 * Adapts the catalogue's abstract list targets to Qt combo boxes, list boxes and a tree, so the
 * code that fills lists needs no Qt types. Texts are converted to QString on the way in, and
 * numeric item data goes through ListBoxFunc, which is used for both storing and finding it. Each
 * target holds just a reference, so the control must outlive it.
 */
#include "tallyscope/ui/MetricReadLists.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>
#include <QVariant>

#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/QtText.h"

namespace codrovan {

namespace {
using QtText::Q;
}  // namespace

void ComboTarget::Clear() {
    combo_.clear();
}
void ComboTarget::AddItem(const std::u16string& text) {
    combo_.addItem(Q(text));
}
void ComboTarget::AddItemWithData(const std::u16string& text, int32_t data) {
    ListBoxFunc::AddItemWithData(combo_, Q(text), data);
}
int32_t ComboTarget::FindItemData(int32_t data) const {
    return ListBoxFunc::FindItemData(combo_, data);
}
// An index of -1 clears the selection.
void ComboTarget::Select(int32_t index) {
    combo_.setCurrentIndex(index);
}
int32_t ComboTarget::GetSelectedItemData() const {
    return ListBoxFunc::GetSelectedItemData(combo_);
}
void ComboTarget::SetTag(const std::u16string& tag) {
    // Setting a property that QComboBox does not declare creates a dynamic one, read back with
    // property("Tag").
    combo_.setProperty("Tag", Q(tag));
}

void ListWidgetTarget::Clear() {
    list_.clear();
}
void ListWidgetTarget::AddItem(const std::u16string& text) {
    list_.addItem(Q(text));
}
void ListWidgetTarget::AddItemWithData(const std::u16string& text, int32_t data) {
    ListBoxFunc::AddItemWithData(list_, Q(text), data);
}
int32_t ListWidgetTarget::FindItemData(int32_t data) const {
    return ListBoxFunc::FindItemData(list_, data);
}
void ListWidgetTarget::Select(int32_t index) {
    list_.setCurrentRow(index);
}
int32_t ListWidgetTarget::GetSelectedItemData() const {
    return ListBoxFunc::GetSelectedItemData(list_);
}
void ListWidgetTarget::SetTag(const std::u16string& tag) {
    list_.setProperty("Tag", Q(tag));
}

void TreeViewTarget::Clear() {
    tree_.clear();
}
void TreeViewTarget::AddItem(const std::u16string& text, const std::u16string& subItem1,
                             const std::u16string& subItem2, const std::u16string& tag) {
    // Constructing the item with the tree as parent appends it as a top-level row and gives the
    // tree ownership; Clear() deletes it.
    auto* item = new QTreeWidgetItem(&tree_, QStringList{Q(text), Q(subItem1), Q(subItem2)});
    item->setData(0, Qt::UserRole, Q(tag));
}

}  // namespace codrovan
