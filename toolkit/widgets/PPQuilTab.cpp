/*
 * Builds the dialog by hand and keeps its widgets in step with PPQuilTabLogic, which holds the
 * state they show. A widget's signal goes to the logic first, and most handlers then call ShowList
 * to copy the logic's state back. The loading_ flag keeps that copy from being taken for typing.
 * OK runs Apply and closes the dialog only when it succeeds.
 */
#include "toolkit/widgets/PPQuilTab.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>

#include "platform/VBError.h"
#include "toolkit/widgets/QuilTab.h"

namespace codrovan {
namespace {

// Places in twips at 15 twips a pixel, as the page was laid out.
QRect Twips(int left, int top, int width, int height) {
    // Integer division drops the remainder: 2320 twips become 154 pixels.
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

}  // namespace

PPQuilTab::PPQuilTab(QuilTab& control, QWidget* parent) : QDialog(parent), control_(control) {
    setWindowTitle(QStringLiteral("PPQuilTab"));
    // This makes 395 by 300 pixels: the page takes the upper 260, and the 40 below it hold the OK
    // and Cancel buttons.
    setFixedSize(5925 / 15, 3900 / 15 + 40);
    chkEnabled_ = new QCheckBox(QStringLiteral("&Enabled"), this);
    chkEnabled_->setObjectName(QStringLiteral("chkEnabled"));
    chkEnabled_->setGeometry(Twips(90, 120, 2700, 285));
    txtTabCaption_ = new QLineEdit(QStringLiteral("Tab caption"), this);
    txtTabCaption_->setObjectName(QStringLiteral("txtTabCaption"));
    txtTabCaption_->setGeometry(Twips(3120, 570, 2535, 285));
    tabCaptions_ = new QListWidget(this);
    tabCaptions_->setObjectName(QStringLiteral("TabCaptions"));
    tabCaptions_->setGeometry(Twips(3120, 960, 2535, 1620));
    bAdd_ = new QPushButton(QStringLiteral("&Add"), this);
    bAdd_->setObjectName(QStringLiteral("bAdd"));
    bAdd_->setGeometry(Twips(3120, 2880, 975, 375));
    bRemove_ = new QPushButton(QStringLiteral("&Remove"), this);
    bRemove_->setObjectName(QStringLiteral("bRemove"));
    bRemove_->setGeometry(Twips(4680, 2880, 975, 375));
    auto* label = new QLabel(QStringLiteral("SelectedTab:"), this);
    label->setObjectName(QStringLiteral("lblSelectedTab"));
    label->setGeometry(Twips(90, 2070, 2700, 240));
    txtSelectedTab_ = new QLineEdit(this);
    txtSelectedTab_->setObjectName(QStringLiteral("txtSelectedTab"));
    txtSelectedTab_->setGeometry(Twips(90, 2320, 2700, 330));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setGeometry(0, 3900 / 15, width() - 8, 36);

    // itemClicked comes from the user's clicks and not from setCurrentRow, so ShowList cannot set
    // off this handler and no loading_ check is needed.
    connect(tabCaptions_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { logic_.TabCaptionsClick(tabCaptions_->row(item)), ShowList(); });
    connect(txtTabCaption_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!loading_) logic_.TabCaptionChange(text.toStdU16String()), ShowList();
    });
    connect(txtSelectedTab_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!loading_) logic_.SelectedTabChange(text.toStdU16String());
    });
    // clicked, unlike toggled, is not emitted by the setChecked call in ShowList.
    connect(chkEnabled_, &QCheckBox::clicked, this, [this](bool checked) { logic_.EnabledClick(checked); });
    connect(bAdd_, &QPushButton::clicked, this, [this] { logic_.AddClick(), ShowList(); });
    connect(bRemove_, &QPushButton::clicked, this, [this] { logic_.RemoveClick(), ShowList(); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (Apply()) accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // The logic must have the control before ShowList reads captions and texts from it.
    logic_.SelectionChanged(&control_.Logic());
    logic_.Changed(false);
    ShowList();
}

void PPQuilTab::ShowList() {
    // setText emits textChanged at once, inside this method, so the flag has to be up before the
    // first write and down only after the last.
    loading_ = true;
    // With an equal count the rows are kept and only their texts rewritten; going from 3 to 4
    // captions clears the list and adds all 4 again.
    if (tabCaptions_->count() != static_cast<int>(logic_.Captions().size())) tabCaptions_->clear();
    for (size_t i = 0; i < logic_.Captions().size(); ++i) {
        const QString caption = QString::fromStdU16String(logic_.Captions()[i]);
        if (static_cast<int>(i) < tabCaptions_->count())
            tabCaptions_->item(static_cast<int>(i))->setText(caption);
        else
            tabCaptions_->addItem(caption);
    }
    tabCaptions_->setCurrentRow(logic_.ListIndex());
    // setText would move the cursor to the end. While the user types in the middle of a caption
    // the texts already agree, so the box is left alone.
    if (txtTabCaption_->text().toStdU16String() != logic_.TabCaptionText())
        txtTabCaption_->setText(QString::fromStdU16String(logic_.TabCaptionText()));
    if (txtSelectedTab_->text().toStdU16String() != logic_.SelectedTabText())
        txtSelectedTab_->setText(QString::fromStdU16String(logic_.SelectedTabText()));
    chkEnabled_->setChecked(logic_.EnabledChecked());
    loading_ = false;
}

bool PPQuilTab::Apply() {
    try {
        // When this throws a VBError, Changed(false) is skipped and the false result keeps the
        // dialog open.
        logic_.ApplyChanges();
        logic_.Changed(false);
        return true;
    } catch (const VBError& e) {
        QMessageBox::critical(this, windowTitle(), QString::fromStdString(e.Description()));
        return false;
    }
}

}  // namespace codrovan
