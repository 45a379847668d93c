#include "mainwindow/TabMessageDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace codrovan {

namespace {

QString Q(const std::u16string& text) {
    return QString::fromStdU16String(text);
}

}  // namespace

TabMessageDialog::TabMessageDialog(const TabMessage& message, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TabMsgBox"));
    setWindowTitle(Q(message.title));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    int row = 0;
    for (const TabMessage::Line& line : message.lines) {
        auto* first = new QLabel(Q(line.first));
        first->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (line.twoColumns) {
            auto* second = new QLabel(Q(line.second));
            second->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(first, row, 0);
            grid->addWidget(second, row, 1);
        } else {
            if (line.first.empty()) first->setFixedHeight(first->fontMetrics().height() / 2);
            grid->addWidget(first, row, 0, 1, 2);
        }
        ++row;
    }
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

}  // namespace codrovan
