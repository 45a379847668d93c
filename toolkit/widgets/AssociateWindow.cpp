/*
 * Lets the user tick the file types to associate with the program and saves the choice. The owner
 * adds the types through AddFiletype, which puts an entry into the logic object and a matching row
 * into the list. Row number and entry number are the same, and ticks travel between the two by
 * that number: from a click into the logic, and from All or None back into the rows. While code
 * changes the rows, filling_ keeps the list's change signal from being taken for a user's tick.
 */
#include "toolkit/widgets/AssociateWindow.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"
#include "vbruntime/ProgramInfo.h"

namespace codrovan {

namespace {

using QtText::Q;

}  // namespace

AssociateWindow::AssociateWindow(QWidget* owner)
    : AssociateWindow(owner, AssociateLogic(), ProgramInfo::kTitle) {}

AssociateWindow::AssociateWindow(QWidget* owner, AssociateLogic logic, std::u16string_view programTitle)
    : QDialog(owner), logic_(std::move(logic)) {
    setWindowTitle(QStringLiteral("Associate %1 with these file types").arg(Q(programTitle)));
    // This replaces the whole set of window flags, so the title bar has what is named here and
    // nothing more.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // 7320 x 4605 twips.
    resize(488, 307);
    list_ = new QTreeWidget(this);
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels(
        {QStringLiteral("File type"), QStringLiteral("Verb"), QStringLiteral("Description")});
    all_ = new QPushButton(QStringLiteral("&All"), this);
    none_ = new QPushButton(QStringLiteral("&None"), this);
    autoVerify_ = new QCheckBox(QStringLiteral("A&uto-associate at startup"), this);
    save_ = new QPushButton(QStringLiteral("&Save"), this);
    save_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(all_);
    buttons->addWidget(none_);
    buttons->addWidget(autoVerify_);
    buttons->addStretch(1);
    buttons->addWidget(save_);
    buttons->addWidget(cancel_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    VISUALFX::SetDialogFont(*this);
    autoVerify_->setChecked(logic_.AutoVerifyAtLoad());
    // The box starts disabled; adding a type or changing a tick asks the logic again whether it
    // may be used.
    autoVerify_->setEnabled(false);

    connect(all_, &QPushButton::clicked, this, [this] {
        logic_.TickAll(true);
        SyncTicks();
    });
    connect(none_, &QPushButton::clicked, this, [this] {
        logic_.TickAll(false);
        SyncTicks();
    });
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) {
        // The signal also comes when code changes an item, not just on a click.
        if (filling_) return;
        logic_.SetTicked(static_cast<size_t>(list_->indexOfTopLevelItem(item)),
                         item->checkState(0) == Qt::Checked);
        autoVerify_->setEnabled(logic_.AutoVerifyEnabled());
    });
    connect(save_, &QPushButton::clicked, this, &AssociateWindow::SaveClicked);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void AssociateWindow::AddFiletype(std::u16string_view ext, std::u16string_view className,
                                  std::u16string_view verb, std::u16string_view commandline,
                                  std::u16string_view iconFilename, int16_t iconResourceNr,
                                  std::u16string_view noOpen, std::u16string_view description,
                                  std::u16string_view defaultVerb, std::u16string_view additionalVerb,
                                  std::u16string_view additionalCommandline,
                                  std::u16string_view additionalVerb2,
                                  std::u16string_view additionalCommandline2) {
    const size_t before = logic_.Entries().size();
    logic_.AddFiletype(ext, className, verb, commandline, iconFilename, iconResourceNr, noOpen, description,
                       defaultVerb, additionalVerb, additionalCommandline, additionalVerb2,
                       additionalCommandline2);
    // An unchanged count means the logic took no new entry. Adding a row all the same would shift
    // the rows against the entries.
    if (logic_.Entries().size() == before) return;
    const auto& entry = logic_.Entries().back();
    // Without the guard, setting the data below would raise the change signal before the row has
    // its check state. The handler would read the row as unticked and clear the entry's tick
    // before it is shown.
    filling_ = true;
    auto* item =
        new QTreeWidgetItem(list_, {Q(u"." + entry.Ext), Q(entry.VerbColumn), Q(entry.DescriptionColumn)});
    // For the type "txt" the row shows ".txt" and carries "file.txt" as its data.
    item->setData(0, Qt::UserRole, Q(u"file." + entry.Ext));
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, entry.Ticked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    autoVerify_->setEnabled(logic_.AutoVerifyEnabled());
    ListViewFunc::StretchLastColumn(*list_);
}

void AssociateWindow::SetAutoVerifyVisible(bool visible) {
    // Hiding the box does not change its tick, which Save still passes on.
    autoVerify_->setVisible(visible);
}

void AssociateWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    ListViewFunc::StretchLastColumn(*list_);
}

void AssociateWindow::SyncTicks() {
    filling_ = true;
    // Rows are matched to entries by position, so the list must stay in the order in which the
    // types were added.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(
            0, logic_.Entries()[static_cast<size_t>(i)].Ticked ? Qt::Checked : Qt::Unchecked);
    filling_ = false;
    autoVerify_->setEnabled(logic_.AutoVerifyEnabled());
}

void AssociateWindow::SaveClicked() {
    // AssociationsChanged is optional, and is called when it is set and Save returns true. The
    // dialog closes as accepted either way; Cancel leaves without calling Save.
    if (logic_.Save(autoVerify_->isChecked()) && AssociationsChanged) AssociationsChanged();
    accept();
}

}  // namespace codrovan
