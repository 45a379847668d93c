/*
 * Gives list widgets and combo boxes the same item data functions, with the number stored under
 * Qt::UserRole. The combo box versions rely on that being Qt's default role for addItem, findData
 * and currentData.
 */
#include "toolkit/widgets/ListBoxFunc.h"

#include <QComboBox>
#include <QListWidget>

namespace codrovan {

namespace ListBoxFunc {

void AddItemWithData(QListWidget& list, const QString& text, int data) {
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, data);
    list.addItem(item);
}

void AddItemWithData(QComboBox& list, const QString& text, int data) {
    list.addItem(text, data);
}

int FindItemData(const QListWidget& list, int data) {
    // An item without data reads as 0, so a search for 0 also finds such items.
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->data(Qt::UserRole).toInt() == data) return i;
    return -1;
}

int FindItemData(const QComboBox& list, int data) {
    return list.findData(data);
}

int GetSelectedItemData(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
    // The current item can be unselected, so both are checked. A result of 0 may also be a
    // selected item's real data.
    return item && item->isSelected() ? item->data(Qt::UserRole).toInt() : 0;
}

int GetSelectedItemData(const QComboBox& list) {
    return list.currentIndex() < 0 ? 0 : list.currentData().toInt();
}

QString GetSelectedText(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

int FindText(const QListWidget& list, const QString& text) {
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->text() == text) return i;
    return -1;
}

}  // namespace ListBoxFunc

}  // namespace codrovan
