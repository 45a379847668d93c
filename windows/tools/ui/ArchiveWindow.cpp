/*
 * Builds a modal dialog in which the files to archive can be ticked, extended, listed and zipped.
 * The Archive object holds the entries and does the work; the list widget is a copy of them that
 * Refresh rebuilds. Ticks travel back by row number, so rows and entries must stay in the same
 * order. Closing stores the window's placement, and the constructor restores it.
 */
#include "windows/tools/ui/ArchiveWindow.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "toolkit/dialogs/ui/WindowPlacement.h"
#include "toolkit/widgets/FontSettings.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

ArchiveWindow::ArchiveWindow(QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      list_(new QListWidget(this)) {
    setObjectName(QStringLiteral("Archive"));
    setWindowTitle(QStringLiteral("Archive"));
    setSizeGripEnabled(true);
    // 15 twips make one pixel, so the minimum is 400 by 467.
    setMinimumSize(6000 / 15, 7005 / 15);  // twips at 96 dots per inch
    auto* add = new QPushButton(QStringLiteral("&Add files..."), this);
    // Short 8.3 names have no meaning on Linux: the box exists but is never shown.
    auto* shortNames = new QCheckBox(QStringLiteral("&Short 8.3 file names"), this);
    shortNames->setObjectName(QStringLiteral("Shortnames"));
    shortNames->hide();
    auto* listButton = new QPushButton(QStringLiteral("&Create list file..."), this);
    auto* zipButton = new QPushButton(QStringLiteral("&Zip..."), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    auto* addRow = new QHBoxLayout;
    addRow->addWidget(add);
    addRow->addStretch();
    addRow->addWidget(shortNames);
    layout->addLayout(addRow);
    layout->addWidget(line);
    auto* actions = new QHBoxLayout;
    actions->addStretch();
    actions->addWidget(zipButton);
    actions->addWidget(listButton);
    actions->addWidget(cancel);
    actions->addStretch();
    layout->addLayout(actions);
    connect(add, &QPushButton::clicked, this, [this] {
        logic_.AddFilesCommand();
        Refresh();
    });
    connect(listButton, &QPushButton::clicked, this, [this] { DoIt(0); });
    connect(zipButton, &QPushButton::clicked, this, [this] { DoIt(1); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // This signal also fires while Refresh fills the list and sets the ticks; the flag keeps those
    // changes from being written back to the logic.
    connect(list_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (!refreshing_) logic_.SetChecked(size_t(list_->row(item)), item->checkState() == Qt::Checked);
    });
    VISUALFX::SetDialogFont(*this);
    FontSettings::Show(1, *list_, 0);
    CoordSave::RestoreWindowPlacement(*this, false, -1);
}

void ArchiveWindow::Refresh() {
    refreshing_ = true;
    // Read before clear(), which resets the current row to -1.
    const int current = list_->currentRow();
    list_->clear();
    for (const Archive::Entry& entry : logic_.Entries()) {
        auto* item = new QListWidgetItem(
            QString::fromUtf16(entry.text.data(), static_cast<qsizetype>(entry.text.size())), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    // Keeps the user's row if there was one; on the first fill the logic's highlighted entry is
    // used.
    list_->setCurrentRow(current >= 0 ? current : logic_.Highlighted());
    refreshing_ = false;
}

void ArchiveWindow::DoIt(int index) {
    // The dialog stays open when the command returns false.
    if (logic_.DoIt(index)) accept();
}

// Both accept and reject end here, so the placement is saved whichever way the dialog closes.
void ArchiveWindow::done(int result) {
    CoordSave::SaveWindowPlacement(*this);
    QDialog::done(result);
}

void ShowArchiveWindow(QWidget* owner) {
    ArchiveWindow window(owner);
    window.Logic().FillList();
    window.Refresh();
    window.exec();
}

}  // namespace codrovan
