#include "naming/ui/DialogSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QListWidget>
#include <algorithm>
#include <cmath>

namespace codrovan {

namespace FontSettings {

void Show(int role, QWidget& control, double maxSize) {
    // Code shows in a fixed-width font; the stored size of the role is 10 points until font
    // options exist.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setFamilies({QStringLiteral("Liberation Mono"), font.family()});
    const double size = role == 1 ? 10.0 : 9.0;
    font.setPointSizeF(std::min(size, maxSize));
    // Headings keep their emphasis.
    font.setBold(control.font().bold());
    font.setUnderline(control.font().underline());
    control.setFont(font);
}

}  // namespace FontSettings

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
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->data(Qt::UserRole).toInt() == data) return i;
    return -1;
}

int FindItemData(const QComboBox& list, int data) {
    return list.findData(data);
}

int GetSelectedItemData(const QListWidget& list) {
    const QListWidgetItem* item = list.currentItem();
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
