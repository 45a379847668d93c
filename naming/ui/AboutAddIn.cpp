#include "naming/ui/AboutAddIn.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace codrovan {

AboutAddIn::AboutAddIn(const QString& title, const QString& description, const QPixmap& picture,
                       QWidget* owner)
    : QDialog(owner) {
    setWindowTitle(title);
    picture_ = new QLabel(this);
    picture_->setPixmap(picture);
    picture_->setAlignment(Qt::AlignTop);
    title_ = new QLabel(title, this);
    QFont bold = title_->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title_->setFont(bold);
    description_ = new QLabel(description, this);
    description_->setWordWrap(true);
    description_->setMinimumWidth(280);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->addWidget(title_);
    text->addWidget(description_);
    text->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture_);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

void AboutAddIn::Display(const QString& title, const QString& description, const QPixmap& picture,
                         QWidget* owner) {
    AboutAddIn box(title, description, picture, owner);
    box.adjustSize();
    if (owner && owner->isVisible()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        box.move(centre - QPoint(box.width() / 2, box.height() / 2));
    }
    box.exec();
}

}  // namespace codrovan
