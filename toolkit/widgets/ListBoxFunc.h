#pragma once
// Item data and texts of list boxes and combo boxes, as the dialogs read and select them.
#include <QString>

class QComboBox;
class QListWidget;

namespace codrovan {

// List and combo box helpers; item data is kept in Qt::UserRole.
namespace ListBoxFunc {
void AddItemWithData(QListWidget& list, const QString& text, int data);
void AddItemWithData(QComboBox& list, const QString& text, int data);
// Index of the first item with that item data; -1 when none.
int FindItemData(const QListWidget& list, int data);
int FindItemData(const QComboBox& list, int data);
// Item data of the selected item; 0 when none is selected.
int GetSelectedItemData(const QListWidget& list);
int GetSelectedItemData(const QComboBox& list);
// Text of the selected item; empty when none.
QString GetSelectedText(const QListWidget& list);
// Index of the item with exactly that text; -1 when absent.
int FindText(const QListWidget& list, const QString& text);
}  // namespace ListBoxFunc

}  // namespace codrovan
