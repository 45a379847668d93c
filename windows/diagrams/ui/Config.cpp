/*
 * Builds the small modal window that shows the user's status and offers the diagram check and an
 * exit. The texts and the check come from ConfigModel; the dialog holds just the widgets and their
 * connections.
 */
#include "windows/diagrams/ui/Config.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "windows/diagrams/WGVSupport_Config.h"

namespace codrovan {

namespace {
using QtText::Q;
}  // namespace

Config::Config(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Config"));
    setWindowTitle(Q(ConfigModel::kCaption));
    setModal(true);

    instruction_ = new QLabel(Q(ConfigModel::kInstruction), this);
    instruction_->setObjectName(QStringLiteral("Instruction"));
    status_ = new QLabel(Q(ConfigModel::StatusText()), this);
    status_->setObjectName(QStringLiteral("Status"));
    diagrams_ = new QPushButton(Q(ConfigModel::kEnterpriseDiagrams), this);
    diagrams_->setObjectName(QStringLiteral("EnterpriseDiagrams"));
    exit_ = new QPushButton(Q(ConfigModel::kExit), this);
    exit_->setObjectName(QStringLiteral("Exit"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(diagrams_);
    buttons->addStretch(1);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(instruction_);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    // Ties the window to the size its contents need, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    VISUALFX::SetDialogFont(*this);

    // The returned result is dropped here because the check tells the user the outcome in a
    // message box.
    connect(diagrams_, &QPushButton::clicked, this, [] { ConfigModel::EnterpriseDiagrams(); });
    // "E&xit" (also Esc) closes the window; the start-up then ends the program.
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    // The size is settled after the font and the contents are set and before centring, which would
    // otherwise work with an outdated size.
    adjustSize();
    VISUALFX::CenterForm(*this);
}

}  // namespace codrovan
