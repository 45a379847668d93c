/*
 * Runs a modal dialog on a private copy of a file selection and carries the outcome back to the
 * caller's chooser. The list, the two buttons and the "show all" box change copy_, whose
 * SelectionChanged redraws the list and re-evaluates the OK button. Display keeps the form on its
 * stack, reads result_ after exec and, unless it is 0, first refills the caller's chooser with the
 * listed files and then sets their ticks.
 */
#include "phase1/input/ui/frmChooseFiles.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "phase1/input/ui/ChooseFilesList.h"

namespace codrovan {

frmChooseFiles::frmChooseFiles(const ChooseFiles& passedFiles, const QString& title, int checkBoxStyle,
                               bool checkBoxDefault, int minimumSelected, QWidget* parent)
    : QDialog(parent), copy_(passedFiles), style_(checkBoxStyle), minimumSelected_(minimumSelected) {
    // The copy must not call the owner of the passed selection while the user ticks.
    copy_.OnAddFile = nullptr;
    copy_.ItemsChanged = nullptr;
    // Replaces the handler copied from the caller's chooser. The pointer tests here and in
    // UpdateOK cover the time before the list and the OK button exist.
    copy_.SelectionChanged = [this] {
        if (list_) list_->Sync();
        UpdateOK();
    };
    setObjectName(QStringLiteral("frmChooseFiles"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Select files") : title);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    list_ = new ChooseFilesList(copy_, this);
    list_->setObjectName(QStringLiteral("lstFiles"));
    row->addWidget(list_, 1);
    auto* side = new QVBoxLayout;
    auto* all = new QPushButton(QStringLiteral("&All"), this);
    all->setObjectName(QStringLiteral("cmdAll"));
    auto* none = new QPushButton(QStringLiteral("&None"), this);
    none->setObjectName(QStringLiteral("cmdNone"));
    connect(all, &QPushButton::clicked, this, [this] { copy_.SelectAll(); });
    connect(none, &QPushButton::clicked, this, [this] { copy_.DeselectAll(); });
    side->addWidget(all);
    side->addWidget(none);
    side->addStretch(1);
    row->addLayout(side);
    layout->addLayout(row, 1);
    // With style 0 no box is made and save_ stays null.
    if (checkBoxStyle != 0) {
        save_ = new QCheckBox(checkBoxStyle == 2 ? QStringLiteral("&Show all files")
                                                 : QStringLiteral("&Save selection for future analyses"),
                              this);
        save_->setObjectName(QStringLiteral("Checkbox"));
        save_->setChecked(checkBoxDefault);
        layout->addWidget(save_);
        if (checkBoxStyle == 2)
            connect(save_, &QCheckBox::toggled, this, [this, &passedFiles](bool showAll) {
                if (showAll) {
                    // Every analysed file; those listed keep their ticks, the others come unticked.
                    copy_.OnAddFile = nullptr;
                    copy_.Populate(false);
                    return;
                }
                // Back to the caller's files, keeping the user's ticks of files in both lists.
                const ChooseFiles snapshot = copy_;
                // Populate asks this filter about each file, and cancel leaves the file out. It
                // refers to the caller's chooser, which outlives the modal form.
                copy_.OnAddFile = [&passedFiles](int32_t fileNr, bool& cancel) {
                    cancel = !passedFiles.Contains(fileNr);
                };
                copy_.Populate(false);
                // A file listed before the switch keeps the tick from the snapshot, any other
                // takes the caller's. If the caller lists files 3 and 5 and the user ticked 3 and
                // 8 among all files, 3 stays ticked and 8 disappears from the list.
                for (const ChooseFiles::Item& item : copy_.Items())
                    copy_.Selected(item.FileNr, snapshot.Contains(item.FileNr)
                                                    ? snapshot.Selected(item.FileNr)
                                                    : passedFiles.Selected(item.FileNr));
            });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ok_ = buttons->button(QDialogButtonBox::Ok);
    ok_->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        // Testing the style first keeps the null save_ of style 0 from being read; a ticked "show
        // all" box still gives 1.
        result_ = style_ == 1 && save_->isChecked() ? 2 : 1;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        result_ = 0;
        reject();
    });
    layout->addWidget(buttons);
    // No change event has fired yet, so the first fill and the first state of OK are set by hand.
    list_->Sync();
    UpdateOK();
    resize(420, 360);
}

void frmChooseFiles::UpdateOK() {
    // With a minimum of 1, unticking the last file disables OK; with 0 it stays enabled.
    if (ok_) ok_->setEnabled(copy_.SelectedCount() >= minimumSelected_);
}

int frmChooseFiles::Display(ChooseFiles& passedFiles, const QString& title, int checkBoxStyle,
                            bool checkBoxDefault, int minimumSelected, QWidget* parent) {
    frmChooseFiles form(passedFiles, title, checkBoxStyle, checkBoxDefault, minimumSelected, parent);
    // Closing the window without either button leaves this 0, which counts as cancelled.
    form.result_ = 0;
    form.exec();
    if (form.result_ == 0) return 0;
    // The caller's chooser takes the files the dialog listed, with the dialog's ticks.
    ChooseFiles& listed = form.copy_;
    // The owner's filter is set aside so that it cannot refuse files the dialog listed, and is put
    // back right after Populate, since the temporary one refers to the form's copy, which ends
    // with this call.
    auto ownerAsks = std::move(passedFiles.OnAddFile);
    passedFiles.OnAddFile = [&listed](int32_t fileNr, bool& cancel) { cancel = !listed.Contains(fileNr); };
    passedFiles.Populate(false);
    passedFiles.OnAddFile = std::move(ownerAsks);
    // Ticks are set after the refill, as files must be listed first, and those that already agree
    // are not written again.
    for (const ChooseFiles::Item& item : listed.Items())
        if (passedFiles.Selected(item.FileNr) != item.Selected)
            passedFiles.Selected(item.FileNr, item.Selected);
    return form.result_;
}

}  // namespace codrovan
