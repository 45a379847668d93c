#include "windows/codeview/ui/Deletion.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

}  // namespace

Deletion::Deletion(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Deletion"));
    setWindowTitle(QStringLiteral("Delete"));
    // A fixed dialog without minimise and maximise buttons; as a dialog it is not in the taskbar
    // and opens centred on its owner.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("List"));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->installEventFilter(this);
    delete_ = new QPushButton(QStringLiteral("&Delete"));
    delete_->setObjectName(QStringLiteral("Delete"));
    delete_->setAutoDefault(false);
    save_ = new QPushButton(QStringLiteral("&Save"));
    save_->setObjectName(QStringLiteral("Save"));
    save_->setAutoDefault(false);
    cancel_ = new QPushButton(QStringLiteral("Cancel"));
    cancel_->setObjectName(QStringLiteral("Cancel"));
    cancel_->setAutoDefault(false);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(delete_);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    resize(480, 260);

    connect(delete_, &QPushButton::clicked, this, [this] { DeleteSelected(); });
    connect(save_, &QPushButton::clicked, this, [this] { SaveClicked(); });
    // Cancel deletes nothing, not even the entries already taken out of the list.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    VISUALFX::SetDialogFont(*this);
}

void Deletion::AddItem(std::u16string_view text, int32_t itemData) {
    auto* item = new QListWidgetItem(Q(text), list_);
    item->setData(Qt::UserRole, itemData);
}

void Deletion::Display(std::u16string_view dialogTitle) {
    setWindowTitle(Q(dialogTitle));
    pending_.clear();
    pending_.reserve(static_cast<size_t>(list_->count()));
    exec();
}

bool Deletion::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete, and minus on the keypad or the main keys.
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Minus) {
            DeleteSelected();
            return true;
        }
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            list_->selectAll();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Deletion::DeleteSelected() {
    if (list_->selectedItems().isEmpty()) {
        TheHost().Prompts().MsgBox(u"Nothing selected to delete.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, u"Codrovan");
        return;
    }
    for (int row = list_->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = list_->item(row);
        if (!item->isSelected()) continue;
        pending_.push_back(item->data(Qt::UserRole).toInt());
        delete list_->takeItem(row);
    }
    list_->setFocus();
}

void Deletion::SaveClicked() {
    for (const int32_t id : pending_)
        if (Delete) Delete(id);
    accept();
}

}  // namespace codrovan
