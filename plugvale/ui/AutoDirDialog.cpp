#include "plugvale/ui/AutoDirDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "toolkit/dialogs/ui/SelectFolder.h"
#include "vbruntime/TempFile.h"

namespace codrovan {

AutoDirDialog::AutoDirDialog(ExporterOptions& options, QWidget* parent)
    : QDialog(parent),
      logic_(options, TempFile::GetTempDirectory()),
      temporary_(new QRadioButton("Create under &temporary directory")),
      specific_(new QRadioButton("Create under &specific directory")),
      text_(new QLineEdit) {
    setWindowTitle("Automatic output directory");
    auto* select = new QPushButton("...");
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* layout = new QGridLayout(this);
    layout->addWidget(temporary_, 0, 0, 1, 2);
    layout->addWidget(new QLabel(QString::fromStdU16String(logic_.TempDirName())), 1, 0, 1, 2);
    layout->addWidget(specific_, 2, 0, 1, 2);
    layout->addWidget(text_, 3, 0);
    layout->addWidget(select, 3, 1);
    layout->addWidget(buttons, 4, 0, 1, 2);
    text_->setText(QString::fromStdU16String(logic_.Text()));
    ShowLogic();
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textEdited, this, [this](const QString& text) {
        logic_.SetText(text.toStdU16String());
        ShowLogic();
    });
    connect(temporary_, &QRadioButton::clicked, this, [this] { logic_.SelectTemporary(); });
    connect(specific_, &QRadioButton::clicked, this, [this] { logic_.SelectSpecific(); });
    connect(select, &QPushButton::clicked, this, [this] {
        logic_.FolderChosen(
            SelectFolder::GetAnyFolder(logic_.Text(), u"Select directory", false, false, this));
        text_->setText(QString::fromStdU16String(logic_.Text()));
        ShowLogic();
    });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        logic_.Ok();
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        logic_.Cancel();
        reject();
    });
}

bool AutoDirDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text_ && event->type() == QEvent::FocusIn) {
        logic_.GotFocus();
        ShowLogic();
    }
    return QDialog::eventFilter(watched, event);
}

void AutoDirDialog::ShowLogic() {
    (logic_.SpecificSelected() ? specific_ : temporary_)->setChecked(true);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::Text, logic_.TextColour() == AutoDirLogic::kRed
                                         ? QColor(255, 0, 0)
                                         : QApplication::palette().color(QPalette::Text));
    text_->setPalette(palette);
}

void AutoDirDialog::Display(ExporterOptions& options, QWidget* parent) {
    AutoDirDialog dialog(options, parent);
    dialog.exec();
}

}  // namespace codrovan
