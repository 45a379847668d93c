#pragma once
// Small window helpers of the naming dialogs until the program's own toolkit brings them: the
// font of code in dialog fields, and item data of lists and combo boxes.
#include <QString>
#include <QWidget>
#include <string>
#include <string_view>

class QComboBox;
class QListWidget;

namespace codrovan {

inline QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::u16string FromQString(const QString& text) {
    return text.toStdU16String();
}

namespace FontSettings {
// The font of a role (1: code in dialog fields) applied to a control, not above maxSize points.
void Show(int role, QWidget& control, double maxSize);
}  // namespace FontSettings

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
