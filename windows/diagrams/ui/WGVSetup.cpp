/*
 * Builds a fixed-size modal prompt and turns the way it is closed into a yes or no. The
 * constructor makes the widgets once; Display then loads a new model, fills in the text and blocks
 * until the user answers. The buttons write the answer into the model, and Display returns it from
 * there.
 */
#include "windows/diagrams/ui/WGVSetup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {
using QtText::Q;
}  // namespace

WGVSetup::WGVSetup(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                         Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("WGVSetup"));
    setWindowTitle(Q(WGVSetupModel::kCaption));
    setModal(true);

    auto* warning = new QLabel(this);
    warning->setObjectName(QStringLiteral("Warning"));
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    warning->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(iconSize, iconSize));
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("Label"));
    label_->setTextFormat(Qt::PlainText);
    label_->setWordWrap(true);
    label_->setMinimumWidth(320);

    shield_ = new QLabel(this);
    shield_->setObjectName(QStringLiteral("Shield"));
    shield_->hide();
    install_ = new QPushButton(Q(WGVSetupModel::kInstall), this);
    install_->setObjectName(QStringLiteral("Install"));
    install_->hide();
    continue_ = new QPushButton(Q(WGVSetupModel::kSkip), this);
    continue_->setObjectName(QStringLiteral("Continue"));
    continue_->setDefault(true);
    cancel_ = new QPushButton(Q(WGVSetupModel::kCancel), this);
    cancel_->setObjectName(QStringLiteral("Cancel"));

    auto* top = new QHBoxLayout;
    top->addWidget(warning, 0, Qt::AlignTop);
    top->addWidget(label_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(shield_);
    buttons->addWidget(install_);
    buttons->addWidget(continue_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // Ties the window to its layout's size hint, so it follows the length of the label's text and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    VISUALFX::SetDialogFont(*this);

    connect(continue_, &QPushButton::clicked, this, [this] {
        model_.Skip();
        accept();
    });
    // "Cancel", Esc and the close box give up.
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Listening to rejected rather than to the button lets one handler cover these ways out, since
    // they end in reject().
    connect(this, &QDialog::rejected, this, [this] { model_.Cancel(); });
}

// The new model drops the answer of an earlier showing. The text is set before adjustSize, and the
// size before centring, as each step builds on the one before. The exec result is not needed: the
// handlers have updated the model by the time it returns.
bool WGVSetup::Display(const std::vector<std::string>& missing) {
    model_ = WGVSetupModel(missing);
    label_->setText(Q(model_.LabelText()));
    continue_->setFocus();
    adjustSize();
    VISUALFX::CenterForm(*this);
    exec();
    return model_.Result;
}

}  // namespace codrovan
