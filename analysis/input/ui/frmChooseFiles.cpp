#include "analysis/input/ui/frmChooseFiles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/input/ui/ChooseFilesList.h"

namespace codrovan {

frmChooseFiles::frmChooseFiles(const ChooseFiles& passedFiles, const QString& title, int checkBoxStyle,
                               bool checkBoxDefault, int minimumSelected, QWidget* parent)
    : QDialog(parent), copy_(passedFiles), minimumSelected_(minimumSelected) {
    // The copy must not call the owner of the passed selection while the user ticks.
    copy_.OnAddFile = nullptr;
    copy_.ItemsChanged = nullptr;
    copy_.SelectionChanged = [this] {
        if (list_) list_->Sync();
        UpdateOK();
    };
    setObjectName(QStringLiteral("frmChooseFiles"));
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    list_ = new ChooseFilesList(copy_, this);
    list_->setObjectName(QStringLiteral("lstFiles"));
    layout->addWidget(list_, 1);
    auto* row = new QHBoxLayout;
    auto* all = new QPushButton(QStringLiteral("Select &all"), this);
    all->setObjectName(QStringLiteral("cmdSelectAll"));
    auto* none = new QPushButton(QStringLiteral("Select &none"), this);
    none->setObjectName(QStringLiteral("cmdSelectNone"));
    connect(all, &QPushButton::clicked, this, [this] { copy_.SelectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { copy_.DeselectAll(); });
    row->addWidget(all);
    row->addWidget(none);
    row->addStretch(1);
    layout->addLayout(row);
    if (checkBoxStyle == 1) {
        save_ = new QCheckBox(QStringLiteral("&Save selection for future analyses"), this);
        save_->setObjectName(QStringLiteral("chkSave"));
        save_->setChecked(checkBoxDefault);
        layout->addWidget(save_);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        result_ = save_ && save_->isChecked() ? 2 : 1;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        result_ = 0;
        reject();
    });
    layout->addWidget(buttons);
    list_->Sync();
    UpdateOK();
    resize(420, 360);
}

void frmChooseFiles::UpdateOK() {
    if (ok_) ok_->setEnabled(copy_.SelectedCount() >= minimumSelected_);
}

int frmChooseFiles::Display(ChooseFiles& passedFiles, const QString& title, int checkBoxStyle,
                            bool checkBoxDefault, int minimumSelected, QWidget* parent) {
    frmChooseFiles form(passedFiles, title, checkBoxStyle, checkBoxDefault, minimumSelected, parent);
    form.result_ = 0;
    form.exec();
    if (form.result_ == 0) return 0;
    for (const ChooseFiles::Item& item : form.copy_.Items())
        if (passedFiles.Selected(item.FileNr) != item.Selected)
            passedFiles.Selected(item.FileNr, item.Selected);
    return form.result_;
}

}  // namespace codrovan
