/*
 * Lets the user edit the title, project and date in the header of one database and save them
 * through a controller. Prepare has the controller load the file, and Show copies its texts into
 * the widgets. SaveClicked takes the edited texts back before it asks the controller to save, and
 * a refused save keeps the dialog open. Display runs the whole sequence modally and releases the
 * controller before it reports whether the header was saved.
 */
#include "tallyscope/ui/MTXEditDialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>

#include "toolkit/widgets/IconLib.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

QLabel* Help(const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setWordWrap(true);
    return label;
}

}  // namespace

MTXEditDialog::MTXEditDialog(MTXEdit::Services services, QWidget* parent)
    : QDialog(parent), logic_(std::move(services)) {
    setWindowTitle(QStringLiteral("MTX Edit"));
    // The texts given here and to the labels below are placeholders that Show replaces after a
    // successful load.
    title_ = new QLineEdit(QStringLiteral("Text1"), this);
    title_->setObjectName("txtTitle");
    // The limit also cuts text set by the program, so a loaded title longer than this would be
    // shown shortened.
    title_->setMaxLength(static_cast<int>(MTXEdit::kMaxTextLength));
    dazavaz_ = new QLineEdit(QStringLiteral("Text1"), this);
    dazavaz_->setObjectName("txtDazavaz");
    dazavaz_->setMaxLength(static_cast<int>(MTXEdit::kMaxTextLength));
    date_ = new QLineEdit(QStringLiteral("yyyy-mm-dd"), this);
    date_->setObjectName("txtDate");
    saved_ = new QLabel(QStringLiteral("saver app"), this);
    version_ = new QLabel(QStringLiteral("file version"), this);
    fileDate_ = new QLabel(QStringLiteral("file date"), this);
    flags_ = new QLabel(QStringLiteral("file flags"), this);
    save_ = new QPushButton(QStringLiteral("&Save"), this);
    save_->setObjectName("bSave");
    save_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName("bCancel");

    auto* fields = new QGridLayout;
    // The buddy makes the letter marked with & in the caption move the focus to the field.
    // Captions and fields take rows 0, 2 and 4, which leaves the odd rows for the help texts.
    auto caption = [&](const char* text, QLineEdit* buddy, int row) {
        auto* label = new QLabel(QString::fromUtf8(text), this);
        label->setBuddy(buddy);
        fields->addWidget(label, row, 0);
        fields->addWidget(buddy, row, 1);
    };
    caption("&Title:", title_, 0);
    fields->addWidget(
        Help("Descriptive human-readable name for the analyzed data. Example: MyProject v1.2", this), 1, 1);
    caption("&Project:", dazavaz_, 2);
    fields->addWidget(
        Help("Identifies the project. Should be constant accross different versions of the same "
             "program. Example: myproject.vbp",
             this),
        3, 1);
    caption("&DATE:", date_, 4);
    fields->addWidget(Help("Code last modified (yyyy-mm-dd)", this), 5, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    for (QLabel* label : {saved_, version_, fileDate_, flags_}) layout->addWidget(label);
    layout->addLayout(buttons);
    VISUALFX::SetDialogFont(*this);
    IconLib::SetFormIcons(*this, IconLib::Program::Tallyscope, 2, false);

    // textEdited comes only from the user's typing, so the setText in Show does not report a date
    // change.
    connect(date_, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic_.DateChanged(text.toStdU16String());
        QPalette palette = date_->palette();
        // A date the controller marks as invalid turns red while it is typed; otherwise the
        // application's own text colour is put back, so the red goes away once the date is
        // corrected.
        palette.setColor(QPalette::Text, logic_.DateColor == MTXEdit::kInvalidDateColor
                                             ? QColor(255, 0, 0)
                                             : QApplication::palette(date_).color(QPalette::Text));
        date_->setPalette(palette);
    });
    connect(save_, &QPushButton::clicked, this, &MTXEditDialog::SaveClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

// Covers a dialog that was prepared but not run through Display, and a failed load. After Display
// this is the second Release, so Release must bear being repeated.
MTXEditDialog::~MTXEditDialog() {
    logic_.Release();
}

bool MTXEditDialog::Prepare(const std::u16string& path) {
    // On failure the widgets keep their placeholders, and the caller must not show the dialog.
    if (!logic_.Load(path)) return false;
    Show();
    return true;
}

void MTXEditDialog::Show() {
    setWindowTitle(Q(logic_.Caption));
    title_->setText(Q(logic_.Title));
    dazavaz_->setText(Q(logic_.Dazavaz));
    date_->setText(Q(logic_.Date));
    saved_->setText(Q(logic_.SavedLabel));
    version_->setText(Q(logic_.VersionLabel));
    fileDate_->setText(Q(logic_.FileDateLabel));
    flags_->setText(Q(logic_.FlagsLabel));
}

void MTXEditDialog::SaveClicked() {
    // Title and project reach the controller only here, so all three fields must be copied before
    // Save().
    logic_.Title = title_->text().toStdU16String();
    logic_.Dazavaz = dazavaz_->text().toStdU16String();
    logic_.Date = date_->text().toStdU16String();
    if (logic_.Save()) {
        accept();
        return;
    }
    // The controller names the field that stopped the save; with None the focus stays where it is.
    switch (logic_.FocusField) {
        case MTXEdit::Field::Title:
            title_->setFocus();
            break;
        case MTXEdit::Field::Dazavaz:
            dazavaz_->setFocus();
            break;
        case MTXEdit::Field::Date:
            date_->setFocus();
            break;
        case MTXEdit::Field::None:
            break;
    }
}

bool MTXEditDialog::Display(const std::u16string& path, MTXEdit::Services services, QWidget* parent) {
    MTXEditDialog dialog(std::move(services), parent);
    if (!dialog.Prepare(path)) return false;
    dialog.exec();
    // The controller lets go here, ahead of the destructor, and Saved() is read afterwards, so its
    // value has to outlast Release.
    dialog.logic_.Release();
    return dialog.logic_.Saved();
}

}  // namespace codrovan
