/*
 * Shows a list from which one item is picked and confirmed by OK or a double click. The caller
 * adds the items, runs the window, then checks Tag() before reading the chosen item's data, since
 * that data is available after a cancel too.
 */
#include "readers/ui/ListSelect.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace codrovan {

ListSelect::ListSelect(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ListSelect"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Set before accept() so that it is in place when the modal call returns. Cancel does not
        // touch it.
        tag_ = QStringLiteral("OK");
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
        tag_ = QStringLiteral("OK");
        accept();
    });
}

void ListSelect::AddItemWithData(const QString& text, int data) {
    auto* item = new QListWidgetItem(text, list_);
    item->setData(Qt::UserRole, data);
    // The first item added becomes current, so OK works without a choice.
    if (list_->count() == 1) list_->setCurrentItem(item);
}

int ListSelect::GetSelectedItemData() const {
    QListWidgetItem* item = list_->currentItem();
    // An item stored with data 0 gives the same answer as no current item.
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

}  // namespace codrovan
