/*
 * Builds the dialog for editing metric selections and keeps it in step with the
 * MetricSelectionEditor in logic_. Most user actions follow one path: the handler calls logic_,
 * then Sync() writes the resulting state to all the controls. Since those writes emit the same
 * signals as the user does, syncing_ makes the handlers ignore them. Closing can arrive by button,
 * close box or Escape, and closed_ makes sure that logic_.Close() runs once among them.
 */
#include "tallyscope/ui/MetricSelectionWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "toolkit/widgets/ListBoxFunc.h"
#include "toolkit/widgets/ListViewFunc.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {
namespace {

using QtText::Q;

}  // namespace

MetricSelectionWindow::MetricSelectionWindow(SettingsStore& store, QWidget* parent)
    : QDialog(parent), logic_(store) {
    setObjectName(QStringLiteral("frmMetricSelection"));
    setWindowTitle(Q(MetricSelectionEditor::kCaption));
    selections_ = new QComboBox(this);
    selections_->setObjectName(QStringLiteral("Selections"));
    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        // Keeps Enter from pressing whichever of these buttons has the focus.
        b->setAutoDefault(false);
        return b;
    };
    add_ = button("bAdd", "&Add...");
    delete_ = button("bDelete", "&Delete...");
    rename_ = button("bRename", "&Rename...");
    close_ = button("bClose", "Close");
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    // Adding the first tab makes it current and emits currentChanged. The handler is connected
    // further down, so the logic does not see this as a choice.
    for (std::u16string_view caption : MetricSelectionEditor::kTabCaptions) tabs_->addTab(Q(caption));
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("MetricListview"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setColumnCount(2);
    list_->setHeaderLabels({QStringLiteral("Metric"), QStringLiteral("Description")});
    // Lets eventFilter() take Ctrl+Tab before the tree handles the key.
    list_->installEventFilter(this);
    readOnly_ = new QLabel(Q(MetricSelectionEditor::kReadOnlyText), this);
    readOnly_->setObjectName(QStringLiteral("lblReadOnly"));
    readOnly_->setWordWrap(true);
    description_ = new QLabel(this);
    description_->setObjectName(QStringLiteral("lblDescription"));
    description_->setWordWrap(true);
    // Reserves three lines, so the list above keeps its height when descriptions of up to that
    // length replace each other.
    description_->setMinimumHeight(description_->fontMetrics().lineSpacing() * 3);
    description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* top = new QHBoxLayout;
    top->addWidget(selections_, 1);
    top->addWidget(add_);
    top->addWidget(delete_);
    top->addWidget(rename_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(readOnly_, 1);
    bottom->addWidget(close_, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs_);
    layout->addWidget(list_, 1);
    layout->addWidget(description_);
    layout->addLayout(bottom);
    resize(560, 480);

    VISUALFX::SetDialogFont(*this);
    VISUALFX::ResizeControl(*tabs_, -1, -1);
    VISUALFX::ResizeControl(*list_, -1, -1);

    connect(selections_, &QComboBox::activated, this, [this](int index) {
        if (syncing_) return;
        logic_.ChooseSelection(index);
        Sync();
    });
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) {
        if (syncing_) return;
        logic_.SelectTab(index);
        Sync();
    });
    connect(list_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // itemChanged is emitted for code changes as well as for clicks, and for any column. The
        // check box sits in column 0, so the rest is ignored.
        if (syncing_ || column != 0) return;
        // The position in the tree doubles as the index into logic_.Rows(), which holds because
        // Sync() builds the items in that order and the tree is not sorted.
        logic_.TickRow(size_t(list_->indexOfTopLevelItem(item)), item->checkState(0) == Qt::Checked);
        Sync();
    });
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
        // A click changes nothing but the description, so a full Sync() is not needed.
        logic_.ClickRow(size_t(list_->indexOfTopLevelItem(item)));
        description_->setText(Q(logic_.Description()));
    });
    connect(add_, &QPushButton::clicked, this, [this] { Act(&MetricSelectionEditor::Add); });
    connect(delete_, &QPushButton::clicked, this, [this] { Act(&MetricSelectionEditor::Delete); });
    connect(rename_, &QPushButton::clicked, this, [this] { Act(&MetricSelectionEditor::Rename); });
    connect(close_, &QPushButton::clicked, this, [this] {
        logic_.Close();
        // Set before accept(), so that close handling which follows does not call logic_.Close() a
        // second time.
        closed_ = true;
        accept();
    });
    Sync();
    ListViewFunc::StretchLastColumn(*list_);
}

// exec() returns after one of the closing paths has run logic_.Close(), so the result is read only
// then, while the window still exists on the stack.
bool MetricSelectionWindow::Display(SettingsStore& store, QWidget* parent) {
    MetricSelectionWindow window(store, parent);
    window.exec();
    return window.Logic().Result();
}

// Runs one of the editor's parameterless commands and shows its outcome; Add, Delete and Rename
// share it.
void MetricSelectionWindow::Act(void (MetricSelectionEditor::*action)()) {
    (logic_.*action)();
    Sync();
}

// Writes the logic's state to every control that depends on it. The combo box is refilled each
// time, but the metric rows are rebuilt only if their keys have changed, which keeps the scroll
// position and current row when the user just ticks a metric.
void MetricSelectionWindow::Sync() {
    // Setting the tab and the check states below emits currentChanged and itemChanged; without the
    // flag their handlers would call the logic and re-enter Sync().
    syncing_ = true;
    const ListModel& model = logic_.Selections();
    selections_->clear();
    for (const ListEntry& entry : model.Entries())
        ListBoxFunc::AddItemWithData(*selections_, Q(entry.Text), entry.Data);
    selections_->setCurrentIndex(model.Selected());
    tabs_->setCurrentIndex(logic_.Tab());

    const std::vector<MetricSelectionEditor::Row>& rows = logic_.Rows();
    // Compares count first, then keys by position, stopping at the first difference: shown keys A,
    // B against rows A, C differ at index 1, so the list is rebuilt. Keeping the items for equal
    // keys also matters when a tick leads here, since clear() would delete the item whose signal
    // is still being handled.
    bool same = list_->topLevelItemCount() == static_cast<int>(rows.size());
    for (int i = 0; same && i < list_->topLevelItemCount(); ++i)
        same = list_->topLevelItem(i)->data(0, Qt::UserRole).toString() == Q(rows[size_t(i)].Key);
    if (!same) {
        list_->clear();
        QList<QTreeWidgetItem*> items;
        for (const MetricSelectionEditor::Row& row : rows) {
            // Created without a parent; addTopLevelItems() hands the items to the tree, which then
            // owns them.
            auto* item = new QTreeWidgetItem({Q(row.Abbreviation), Q(row.Name)});
            item->setData(0, Qt::UserRole, Q(row.Key));
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            items.append(item);
        }
        list_->addTopLevelItems(items);
    }
    // Runs for kept and new items alike. A new item shows its check box only once a check state
    // has been set, the checkable flag alone not being enough.
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        list_->topLevelItem(i)->setCheckState(0, rows[size_t(i)].Checked ? Qt::Checked : Qt::Unchecked);
    // Widths are measured just after a rebuild, so a column the user has resized keeps its width
    // when a metric is ticked.
    if (!same) {
        // Measured with the check boxes, which widen the first column.
        list_->resizeColumnToContents(0);
        ListViewFunc::StretchLastColumn(*list_);
    }
    rename_->setEnabled(logic_.RenameEnabled());
    delete_->setEnabled(logic_.DeleteEnabled());
    readOnly_->setVisible(logic_.ReadOnlyLabelVisible());
    description_->setText(Q(logic_.Description()));
    // A return added earlier in the method must clear this too, or the handlers would stay deaf.
    syncing_ = false;
}

bool MetricSelectionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & Qt::ControlModifier) {
            // Shift+Tab normally arrives as Key_Backtab instead of Key_Tab, so both forms are
            // recognised. Ctrl+Tab passes false to StepTab(), Ctrl+Shift+Tab passes true.
            const bool back = key->key() == Qt::Key_Backtab;
            if (back || key->key() == Qt::Key_Tab) {
                logic_.StepTab(back || (key->modifiers() & Qt::ShiftModifier));
                Sync();
                // Consumes the key, so the tree does not also use it to move the focus.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MetricSelectionWindow::closeEvent(QCloseEvent* event) {
    // The close box saves the shown selection as Close does.
    if (!closed_) {
        logic_.Close();
        closed_ = true;
    }
    // For a visible dialog the base method calls reject(), which is overridden below; closed_ is
    // already true by then, so the selection is not saved twice.
    QDialog::closeEvent(event);
}

// Escape comes here directly without a close event, so the selection has to be saved here as well.
void MetricSelectionWindow::reject() {
    if (!closed_) {
        logic_.Close();
        closed_ = true;
    }
    QDialog::reject();
}

}  // namespace codrovan
