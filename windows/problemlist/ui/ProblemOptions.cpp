/*
 * Runs the modal list of problem filters on top of the problem store, which fills the list itself
 * through the FilterList adapter. An item's number keeps its sign, negative for a built-in filter;
 * the sign decides what may be done with the filter and is dropped before the store looks up,
 * selects, deletes or exports it. Editing, deleting and importing change the store first and then
 * refill the list from it, so the list holds no state of its own. Selecting makes the filter
 * current and ends the dialog, after which the static entry point tells its caller whether the
 * store was filtered again.
 */
#include "windows/problemlist/ui/ProblemOptions.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstdlib>
#include <memory>

#include "devices/formats/ReportMessages.h"
#include "passes/problems/Problems.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/widgets/Hourglass.h"
#include "toolkit/widgets/QtText.h"
#include "windows/problemlist/ui/ProbFilterConfig.h"

namespace codrovan {
namespace {

using QtText::Q;

// Auto-default is switched off because a dialog's push button would otherwise take over Enter when
// it has the focus; that leaves Enter to the button made default explicitly. A null tip means no
// tooltip.
QPushButton* Button(const char* name, const char* caption, const char* tip, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    if (tip) button->setToolTip(QString::fromUtf8(tip));
    return button;
}

}  // namespace

// The list box as the problem store fills it: sorted by name without regard to case, each item
// carrying its filter number.
class ProblemOptions::FilterListBox final : public FilterList {
  public:
    explicit FilterListBox(QListWidget& list) : list_(list) {}
    void Clear() override { list_.clear(); }
    void AddItemWithData(std::u16string_view text, int32_t data) override {
        const QString name = Q(text);
        int at = 0;
        // Equal names are passed over too, so a duplicate lands after those already there. With
        // "alpha" and "Beta" in the list, "beta" passes both and goes in at row 2.
        while (at < list_.count() && QString::compare(list_.item(at)->text(), name, Qt::CaseInsensitive) <= 0)
            ++at;
        auto* item = new QListWidgetItem(name);
        item->setData(Qt::UserRole, data);
        list_.insertItem(at, item);
    }
    // Compares the signed number, so looking for 3 does not find an item stored as -3. Gives the
    // first matching row, or -1.
    int32_t FindItemData(int32_t data) const override {
        for (int i = 0; i < list_.count(); ++i)
            if (list_.item(i)->data(Qt::UserRole).toInt() == data) return i;
        return -1;
    }
    // Row -1, the "not found" of FindItemData, leaves the list without a current item.
    void SetListIndex(int32_t index) override { list_.setCurrentRow(index); }

  private:
    QListWidget& list_;
};

bool ProblemOptions::Display(FilterEditorMemory& memory, QWidget* owner) {
    Problems& problems = Problems::Current();
    // Read before the dialog runs, since its handlers can change the current filter in the store.
    const int32_t before = problems.CurFilter();
    bool selected = false;
    {
        ProblemOptions dialog(memory, owner);
        dialog.exec();
        selected = dialog.result_;
    }
    // Deleting a filter makes another one current and re-filters the store even when the user
    // then closes the dialog: the caller must hear of it as of a selection.
    return selected || Problems::Current().CurFilter() != before;
}

// The order matters at the end: the list adapter and the buttons must exist before the first
// Refill, which uses both, and the size is fixed last, once the layout can tell how much room its
// widgets need.
ProblemOptions::ProblemOptions(FilterEditorMemory& memory, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      editorMemory_(memory) {
    setObjectName(QStringLiteral("ProblemOptions"));
    setWindowTitle(QStringLiteral("Problem options"));
    label1_ = new QLabel(QStringLiteral("Configure and select a problem filter for code review."), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("List"));
    listModel_ = std::make_unique<FilterListBox>(*list_);
    bNew_ = Button("bNew", "&New...", "Duplicate the selected filter and modify it", this);
    bModify_ = Button("bModify", "&Modify...", "Modify the selected filter", this);
    bRemove_ = Button("bRemove", "&Delete...", "Remove the selected filter", this);
    bExport_ = Button("bExport", "&Export...", "Export the selected filter in a .flt file", this);
    bImport_ = Button("bImport", "&Import...", "Import a .flt file as a new filter", this);
    bSelect_ = Button("bSelect", "&Select", nullptr, this);
    bSelect_->setDefault(true);
    bClose_ = Button("bClose", "&Close", nullptr, this);
    bExport_->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label1_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {bNew_, bModify_, bRemove_, bExport_, bImport_}) buttons->addWidget(button);
    buttons->addStretch(1);
    middle->addLayout(buttons);
    layout->addLayout(middle);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(bSelect_);
    bottom->addWidget(bClose_);
    layout->addLayout(bottom);

    connect(list_, &QListWidget::currentRowChanged, this, [this] { SelectionChanged(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { Select(); });
    connect(bSelect_, &QPushButton::clicked, this, [this] { Select(); });
    connect(bClose_, &QPushButton::clicked, this, [this] { reject(); });
    connect(bNew_, &QPushButton::clicked, this, [this] { New(); });
    connect(bModify_, &QPushButton::clicked, this, [this] { Modify(); });
    connect(bRemove_, &QPushButton::clicked, this, [this] { Delete(); });
    connect(bExport_, &QPushButton::clicked, this, [this] { Export(); });
    connect(bImport_, &QPushButton::clicked, this, [this] { Import(); });

    Refill(0);
    setFixedSize(sizeHint());
}

// Defined here because the unique_ptr member needs the complete FilterListBox to delete it, and
// the header just declares that class.
ProblemOptions::~ProblemOptions() = default;

int32_t ProblemOptions::SelectedData() const {
    const QListWidgetItem* item = list_->currentItem();
    return item ? item->data(Qt::UserRole).toInt() : 0;
}

// Buttons are updated explicitly rather than by the list's signal, which is sent when the row
// number changes and so can stay silent although another filter now stands in that row.
void ProblemOptions::Refill(int32_t selectFilterNr) {
    Problems::Current().ListFilters(*listModel_, selectFilterNr);
    SelectionChanged();
}

// The signed number goes to the store, so it can tell built-in filters from the user's. Action 0
// is modify, 1 export and 2 delete. Without a selection the store is not asked and these four
// buttons are disabled, while New and Import stay as they are.
void ProblemOptions::SelectionChanged() {
    const int32_t data = SelectedData();
    const Problems& problems = Problems::Current();
    const bool any = data != 0;
    bExport_->setEnabled(any && problems.FilterActionEnabled(data, 1));
    bModify_->setEnabled(any && problems.FilterActionEnabled(data, 0));
    bRemove_->setEnabled(any && problems.FilterActionEnabled(data, 2));
    bSelect_->setEnabled(any);
}

// Ends the dialog with the chosen filter current, for the Select button and a double click alike.
// With nothing selected it closes like a cancel. The sign is dropped for the store: item -2 makes
// filter 2 current.
void ProblemOptions::Select() {
    const int32_t data = SelectedData();
    if (data == 0) {
        reject();
        return;
    }
    hide();
    result_ = true;
    // Lets the hidden window vanish from the screen before the store works, as no events are
    // handled during that call.
    QApplication::processEvents();
    {
        Hourglass wait;
        Problems::Current().CurFilter(std::abs(data));
    }
    accept();
}

// The signed number is passed on unchanged. A result of 0 means the user cancelled and the list
// stays as it is; otherwise the saved filter is selected after the refill. Sharing the editor
// memory carries page and text size from one edit to the next.
void ProblemOptions::Edit(int32_t filter, bool add) {
    ProbFilterConfig editor(editorMemory_, this);
    const int32_t saved = editor.Display(filter, add);
    if (saved != 0) Refill(saved);
}

// Both answers that go on pass true for add, so the basis filter itself is not overwritten. Cancel
// does nothing.
void ProblemOptions::New() {
    const int32_t data = SelectedData();
    if (data == 0) return;
    const std::u16string name = Problems::Current().Filter(std::abs(data)).Name;
    switch (TheHost().Prompts().MsgBox(u"Use filter " + name + u" as a basis for the new filter?",
                                       MsgBoxButtons::vbYesNoCancel, MsgBoxIcon::vbQuestion, u"New filter")) {
        case MsgBoxResult::vbYes:
            Edit(data, true);
            break;
        case MsgBoxResult::vbNo:
            // Filter 1 is the built-in "<Hide all problems>"; the new filter starts without a name.
            Edit(1, true);
            break;
        default:
            break;
    }
}

void ProblemOptions::Modify() {
    const int32_t data = SelectedData();
    if (data == 0) return;
    // A built-in filter is never overwritten: its edit is saved as a new filter.
    Edit(data, data <= 0);
}

// Asks first, and any answer but Yes leaves the store alone. The refill is needed because the
// removed filter's item would otherwise still offer its number to the other handlers.
void ProblemOptions::Delete() {
    const int32_t data = SelectedData();
    if (data == 0) return;
    Problems& problems = Problems::Current();
    const std::u16string name = problems.Filter(std::abs(data)).Name;
    if (TheHost().Prompts().MsgBox(u"Delete the selected filter?\r\n" + name, MsgBoxButtons::vbYesNo,
                                   MsgBoxIcon::vbQuestion,
                                   std::u16string(ReportMessages::kProgramTitle)) != MsgBoxResult::vbYes)
        return;
    problems.RemoveFilter(std::abs(data));
    Refill(0);
}

void ProblemOptions::Export() {
    const int32_t data = SelectedData();
    if (data == 0) return;
    Hourglass wait;
    Problems::Current().FilterExport(std::abs(data));
}

// A result of 0 means no filter was added, so the list and its selection are kept. Any other
// result is the new filter's number, which the refill selects.
void ProblemOptions::Import() {
    Hourglass wait;
    const int32_t imported = Problems::Current().FilterImport(u"");
    if (imported != 0) Refill(imported);
}

}  // namespace codrovan
