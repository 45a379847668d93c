/*
 * Builds and runs the modal dialog in which a problem filter is edited. The constructor turns the
 * page tables of FilterPages into Qt widgets and files each named control in a map, through which
 * Problems later reads and writes the form by control name. Display has Problems fill the form,
 * runs the dialog and, if Save accepted the name, has Problems store the result. FilterEditorLogic
 * supplies the rules that link check boxes, the name check and the remembered page and font size,
 * while an event filter on the application handles the dialog's shortcut keys.
 */
#include "windows/problemlist/ui/ProbFilterConfig.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <cmath>

#include "passes/problems/FilterPages.h"
#include "passes/problems/Problems.h"
#include "platform/FontFormats.h"
#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/widgets/NumBox.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/QuilTab.h"

namespace codrovan {
namespace {

using QtText::Q;
using QtText::U;

// Twips of the form's design at the screen's DPI.
int Px(int twips) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the usual 96 DPI is assumed.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    // An inch has 1440 twips, so at 96 DPI a width of 7875 becomes 525 pixels and a height of 6795
    // becomes 453.
    return static_cast<int>(std::nearbyint(twips * dpi / 1440.0));
}

constexpr int kTabWidth = 7875, kTabHeight = 6795;

// The family that stands for the editor's font: the one named when it is installed, else the
// system's dialog font.
QString EditorFontFamily() {
    static const QString preferred = QStringLiteral("Microsoft Sans Serif");
    if (FontFormats::IsTrueTypeFamily(U(preferred)).has_value()) return preferred;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

}  // namespace

// Lays out one page: columns side by side, group boxes inside a column with columns of their
// own, one row per check box (with whatever sits beside it).
class FilterPageBuilder {
  public:
    // Opens the page level, which is the bottom of the stack, and its first column. The stretch
    // after the columns takes up spare height, so the content stays at the top.
    FilterPageBuilder(ProbFilterConfig& form, QWidget* page) : form_(form) {
        auto* outer = new QVBoxLayout(page);
        outer->setContentsMargins(8, 6, 8, 6);
        outer->setSpacing(4);
        auto* columns = new QHBoxLayout;
        columns->setSpacing(12);
        outer->addLayout(columns);
        outer->addStretch(1);
        stack_.push_back({columns, nullptr, page});
        Column();
    }

    // Rows must arrive in table order, because many build on what an earlier one left: Beside,
    // TextBox and Number extend the row opened by the last Check or Line, and the grid items need
    // a Grid before them.
    void Add(const FilterPages::Row& row) {
        using FilterPages::Item;
        switch (row.item) {
            case Item::Column:
                Column();
                break;
            case Item::Group:
                Group(row.caption);
                break;
            case Item::EndGroup:
                // Closes the group's last column and returns to the enclosing level, whose current
                // column takes the following rows. Each EndGroup needs its Group, or the page
                // level itself would be popped.
                stack_.back().column->addStretch(1);
                stack_.pop_back();
                break;
            case Item::Check: {
                // Each indent step is 18 pixels, so an indent of 2 starts the box 36 pixels in.
                NewRow(row.indent * 18);
                QCheckBox* box = NewCheck(row);
                row_->addWidget(box);
                row_->addStretch(1);
                break;
            }
            case Item::Beside:
                // The last item of a row is its stretch, so inserting at count - 1 keeps new
                // widgets to the left of it. A row with one check box has two items, and the new
                // box goes to index 1.
                row_->insertWidget(row_->count() - 1, NewCheck(row));
                break;
            case Item::Line:
                NewRow(18);
                row_->addWidget(new QLabel(Q(row.caption), Parent()));
                row_->addStretch(1);
                break;
            case Item::TextBox:
                Put(NewText(row));
                if (row.unit) Put(new QLabel(Q(row.unit), Parent()));
                break;
            case Item::Number: {
                auto* box = new NumBox(Parent());
                box->SetMin(row.minimum);
                box->SetMax(row.maximum);
                box->SetValue(row.value);
                box->TextBox().setToolTip(Q(row.tip));
                Register(box, row);
                Put(box);
                if (row.unit) Put(new QLabel(Q(row.unit), Parent()));
                break;
            }
            case Item::Label: {
                auto* label = new QLabel(Q(row.caption), Parent());
                label->setWordWrap(true);
                stack_.back().column->addWidget(label);
                break;
            }
            case Item::Combo:
                stack_.back().column->addWidget(NewCombo(row));
                break;
            case Item::Grid:
                grid_ = new QGridLayout;
                grid_->setHorizontalSpacing(12);
                grid_->setVerticalSpacing(2);
                // For a grid, value names the column that takes the spare width; a negative value
                // leaves all columns without stretch.
                if (row.value >= 0) grid_->setColumnStretch(row.value, 1);
                stack_.back().column->addLayout(grid_);
                // Starting at -1 makes the first row of a grid without headings land in row 0. A
                // heading sets the counter to 0, which moves the first row to 1.
                gridRow_ = -1;
                headings_ = 0;
                break;
            case Item::GridHeading: {
                auto* label = new QLabel(Q(row.caption), Parent());
                QFont underlined = label->font();
                underlined.setUnderline(true);
                label->setFont(underlined);
                // Headings fill row 0 from left to right, one column each.
                grid_->addWidget(label, 0, headings_++);
                gridRow_ = 0;
                break;
            }
            case Item::GridCheck:
                // Only GridCheck and GridLabel advance to a new row; GridText and GridCombo then
                // fill column 1 of that same row.
                grid_->addWidget(NewCheck(row), ++gridRow_, 0);
                break;
            case Item::GridLabel:
                gridLabel_ = new QLabel(Q(row.caption), Parent());
                grid_->addWidget(gridLabel_, ++gridRow_, 0);
                break;
            case Item::GridText:
                grid_->addWidget(NewText(row), gridRow_, 1);
                break;
            case Item::GridCombo: {
                QComboBox* combo = NewCombo(row);
                // The buddy link lets the label's access key move the focus to the combo box.
                if (gridLabel_) gridLabel_->setBuddy(combo);
                grid_->addWidget(combo, gridRow_, 1);
                break;
            }
        }
    }
    // Column closes a column only when the next one starts, so the page's last column gets its
    // stretch here.
    void Done() { stack_.front().column->addStretch(1); }

  private:
    // One level of nesting, either the page or an open group box. The column stays null until
    // Column creates the first one, and parent is the widget that new controls belong to.
    struct Level {
        QHBoxLayout* columns;
        QVBoxLayout* column;
        QWidget* parent;
    };

    // Ends the running column with a stretch, so its rows stay at the top, and starts the next.
    // All columns of a level have stretch 1 and share the width evenly.
    void Column() {
        Level& level = stack_.back();
        if (level.column) level.column->addStretch(1);
        level.column = new QVBoxLayout;
        level.column->setSpacing(1);
        level.columns->addLayout(level.column, 1);
    }
    // The box goes into the enclosing column first; only then is its own level pushed, since
    // afterwards the top of the stack means the inside of the group.
    void Group(const char16_t* caption) {
        auto* group = new QGroupBox(Q(caption), stack_.back().parent);
        stack_.back().column->addWidget(group);
        auto* columns = new QHBoxLayout(group);
        columns->setContentsMargins(6, 2, 6, 4);
        columns->setSpacing(12);
        stack_.push_back({columns, nullptr, group});
        Column();
    }
    void NewRow(int indent) {
        row_ = new QHBoxLayout;
        row_->setContentsMargins(indent, 0, 0, 0);
        row_->setSpacing(6);
        stack_.back().column->addLayout(row_);
    }
    QWidget* Parent() const { return stack_.back().parent; }
    void Register(QWidget* widget, const FilterPages::Row& row) { form_.Register(widget, Q(row.control)); }
    QCheckBox* NewCheck(const FilterPages::Row& row) {
        auto* box = new QCheckBox(Q(row.caption), Parent());
        Register(box, row);
        // Tagged boxes are also collected in build order for TaggedBoxes; a tag of 0 means the box
        // has none.
        if (row.tag != 0) form_.tagged_.push_back({row.control, row.tag});
        if (row.bold) {
            QFont bold = box->font();
            bold.setBold(true);
            box->setFont(bold);
        }
        return box;
    }
    QLineEdit* NewText(const FilterPages::Row& row) {
        auto* box = new QLineEdit(Parent());
        box->setMaxLength(row.maxLength);
        // Room for one digit more than the maximum length, plus 12 pixels. With 7 pixel digits and
        // a length of 3 that gives 4 * 7 + 12 = 40.
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (row.maxLength + 1) + 12);
        if (row.tip) box->setToolTip(Q(row.tip));
        Register(box, row);
        if (row.text) box->setText(Q(row.text));
        return box;
    }
    QComboBox* NewCombo(const FilterPages::Row& row) {
        auto* combo = new QComboBox(Parent());
        // The number stored with each entry lets FindItemData and SelectedItemData work
        // independently of the entries' order.
        for (const FilterPages::ComboItem& item : row.items) combo->addItem(Q(item.text), item.data);
        Register(combo, row);
        return combo;
    }
    // A box on the current row, before its closing stretch.
    void Put(QWidget* widget) { row_->insertWidget(row_->count() - 1, widget); }

    ProbFilterConfig& form_;
    // The innermost open level is last, and new controls go there.
    std::vector<Level> stack_;
    QHBoxLayout* row_ = nullptr;
    QGridLayout* grid_ = nullptr;
    QLabel* gridLabel_ = nullptr;
    int gridRow_ = -1;
    int headings_ = 0;
};

// The order matters here: the pages must exist before the rules are connected, because the rules
// look up their controls by name, and the font is applied last so that it reaches all of them.
ProbFilterConfig::ProbFilterConfig(FilterEditorMemory& memory, QWidget* owner)
    // A window of its own, placed over its owner's window when shown.
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint),
      logic_(memory),
      owner_(owner) {
    setObjectName(QStringLiteral("ProbFilterConfig"));
    setWindowTitle(QStringLiteral("Problem filter configuration"));

    auto* layout = new QVBoxLayout(this);
    // The tab strip draws the row of tabs only; the page stack below it is its client area.
    tabs_ = new QuilTab(QuilTabLogic::kAtTop, this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->Logic().BorderLine(false);
    tabs_->ShowAccessKeys(true);
    std::vector<std::u16string> captions;
    for (const FilterPages::Page& page : FilterPages::Pages()) captions.emplace_back(page.caption);
    tabs_->SetCaptions(captions);
    pages_ = new QStackedWidget(this);
    pages_->setFrameShape(QFrame::StyledPanel);
    layout->addWidget(tabs_);
    layout->setSpacing(0);
    layout->addWidget(pages_);

    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 8, 0, 0);
    auto* nameLabel = new QLabel(QStringLiteral("Filter &name:"), this);
    tFilterName_ = new QLineEdit(this);
    tFilterName_->setObjectName(QStringLiteral("tFilterName"));
    nameLabel->setBuddy(tFilterName_);
    bSave_ = new QPushButton(QStringLiteral("&Save"), this);
    bSave_->setObjectName(QStringLiteral("bSave"));
    bSave_->setDefault(true);
    bCancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel_->setObjectName(QStringLiteral("bCancel"));
    bHelp_ = new QPushButton(QStringLiteral("Help"), this);
    bHelp_->setObjectName(QStringLiteral("bHelp"));
    bottom->addWidget(nameLabel);
    bottom->addWidget(tFilterName_, 1);
    bottom->addSpacing(12);
    bottom->addWidget(bSave_);
    bottom->addWidget(bCancel_);
    bottom->addWidget(bHelp_);
    layout->addLayout(bottom);
    // This field is not built from a page table, so it is entered by hand to be reachable by name
    // like the rest.
    controls_[QStringLiteral("tFilterName")] = tFilterName_;

    BuildPages();
    ConnectRules();
    // The strip counts tabs from 1 and the page stack from 0, so tab 1 shows page 0.
    tabs_->Logic().TabSelectedEvent = [this](int32_t tab) { ShowTab(tab - 1); };
    connect(bSave_, &QPushButton::clicked, this, [this] { Save(); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(bHelp_, &QPushButton::clicked, this, [this] { htmlhelp::ShowHelpContext(HelpTopic()); });

    fontFamily_ = EditorFontFamily();
    ApplyFont();
    const int page = logic_.Page();
    tabs_->Logic().SelectedTab(page + 1);
    // Called directly as well, so the remembered page appears whether or not selecting the tab
    // raised the event.
    ShowTab(page);
    // The form sees every key before its controls do.
    qApp->installEventFilter(this);
}

// The map holds plain pointers, while the widgets belong to their Qt parents. Names must be
// unique, since a second control with the same name would replace the first in the map.
void ProbFilterConfig::Register(QWidget* widget, const QString& name) {
    widget->setObjectName(name);
    controls_[name] = widget;
}

void ProbFilterConfig::BuildPages() {
    int index = 0;
    for (const FilterPages::Page& page : FilterPages::Pages()) {
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("Page(%1)").arg(index++));
        // The stack takes ownership of the page. Pages are added in the same order as the tab
        // captions, which is what keeps tab numbers and page indexes in step.
        pages_->addWidget(widget);
        FilterPageBuilder builder(*this, widget);
        for (const FilterPages::Row& row : page.rows) builder.Add(row);
        builder.Done();
    }
}

// Connects the dependencies between check boxes and the colouring of boxes that have a lower
// limit. The rules themselves come from FilterEditorLogic as control names and are resolved to
// widgets once, here.
void ProbFilterConfig::ConnectRules() {
    for (const auto& [name, control] : controls_) {
        auto* box = qobject_cast<QCheckBox*>(control);
        if (!box) continue;
        std::vector<QCheckBox*> cleared, ticked;
        for (const std::u16string_view dependant : FilterEditorLogic::ClearedWith(U(name)))
            cleared.push_back(ControlAs<QCheckBox>(dependant));
        for (const std::u16string_view dependant : FilterEditorLogic::TickedWith(U(name)))
            ticked.push_back(ControlAs<QCheckBox>(dependant));
        if (!cleared.empty())
            connect(box, &QCheckBox::stateChanged, this, [cleared](int state) {
                // Grey does not count as cleared. Clearing a dependant raises its own signal, so
                // rules attached to that box follow in turn.
                if (state != Qt::Unchecked) return;
                for (QCheckBox* dependant : cleared) dependant->setCheckState(Qt::Unchecked);
            });
        if (!ticked.empty())
            connect(box, &QCheckBox::stateChanged, this, [this, ticked](int state) {
                // While Display loads a filter, ticking must not spread, or it would overwrite
                // states that belong to the filter. The clearing rule has no such condition and
                // also applies during loading.
                if (state != Qt::Checked || loading_) return;
                for (QCheckBox* dependant : ticked) dependant->setCheckState(Qt::Checked);
            });
    }
    for (const std::u16string_view name : FilterEditorLogic::FlooredBoxes()) {
        auto* box = ControlAs<QLineEdit>(name);
        // Shows text below the limit in red and other text in the dialog's normal colour; the
        // input itself is left as typed. The name is captured as a view, so the text behind it
        // must outlive the dialog.
        auto colour = [this, box, name](const QString& text) {
            QPalette palette = box->palette();
            palette.setColor(QPalette::Text, FilterEditorLogic::BelowFloor(name, U(text))
                                                 ? QColor(255, 0, 0)
                                                 : this->palette().color(QPalette::Text));
            box->setPalette(palette);
        };
        connect(box, &QLineEdit::textChanged, this, colour);
        // The initial text was set before this connection existed, so the first colouring is done
        // by hand.
        colour(box->text());
    }
}

// An unknown name gives null, which the accessors below treat as a control without a value.
QWidget* ProbFilterConfig::Control(std::u16string_view name) const {
    auto found = controls_.find(Q(name));
    return found == controls_.end() ? nullptr : found->second;
}

// Returns null both for a missing control and for one of another type, so callers can try one type
// after another.
template <class T>
T* ProbFilterConfig::ControlAs(std::u16string_view name) const {
    return qobject_cast<T*>(Control(name));
}

int32_t ProbFilterConfig::Value(std::u16string_view control) const {
    // The form's numbers: 1 checked, 2 grey.
    if (auto* box = ControlAs<QCheckBox>(control))
        return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto* number = ControlAs<NumBox>(control)) return number->Value();
    return 0;
}

// Mirrors Value for check boxes: 1 ticks, 2 makes grey, and any other number, -1 included,
// unticks. Controls of other types are left alone.
void ProbFilterConfig::SetValue(std::u16string_view control, int32_t value) {
    if (auto* box = ControlAs<QCheckBox>(control)) {
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto* number = ControlAs<NumBox>(control)) {
        number->SetValue(value);
    }
}

std::u16string ProbFilterConfig::Text(std::u16string_view control) const {
    if (auto* box = ControlAs<QLineEdit>(control)) return U(box->text());
    if (auto* number = ControlAs<NumBox>(control)) return U(number->Text());
    return {};
}

// Writes to line edits only. Text can read a number box too, but setting one goes through
// SetValue.
void ProbFilterConfig::SetText(std::u16string_view control, std::u16string_view text) {
    if (auto* box = ControlAs<QLineEdit>(control)) box->setText(Q(text));
}

void ProbFilterConfig::SetEnabled(std::u16string_view control, bool enabled) {
    if (QWidget* widget = Control(control)) widget->setEnabled(enabled);
}

// A name that is no combo box gives -1, the same answer as a combo box with nothing selected.
int32_t ProbFilterConfig::ListIndex(std::u16string_view control) const {
    auto* combo = ControlAs<QComboBox>(control);
    return combo ? combo->currentIndex() : -1;
}

void ProbFilterConfig::SetListIndex(std::u16string_view control, int32_t index) {
    if (auto* combo = ControlAs<QComboBox>(control)) combo->setCurrentIndex(index);
}

int32_t ProbFilterConfig::FindItemData(std::u16string_view control, int32_t data) const {
    auto* combo = ControlAs<QComboBox>(control);
    return combo ? combo->findData(data) : -1;
}

// Returns 0 when nothing is selected, which a caller cannot tell from an entry whose data is 0.
int32_t ProbFilterConfig::SelectedItemData(std::u16string_view control) const {
    auto* combo = ControlAs<QComboBox>(control);
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

std::vector<FilterEditorForm::TaggedBox> ProbFilterConfig::TaggedBoxes() const {
    return tagged_;
}

int32_t ProbFilterConfig::HelpTopic() const {
    return logic_.HelpTopic();
}

int ProbFilterConfig::FontPointSize() const {
    return logic_.Points();
}

void ProbFilterConfig::ShowTab(int index) {
    // The range is tested first, so the logic never hears of a page the stack does not have. When
    // the logic declines the page, the visible one stays.
    if (index >= pages_->count() || !logic_.ShowPage(index)) return;
    pages_->setCurrentIndex(index);
}

void ProbFilterConfig::ChangeFontSize(int delta) {
    // The dialog is laid out again only when the logic reports a changed size.
    if (logic_.ChangePoints(delta)) ApplyFont();
}

// Setting the dialog's font passes it on to children that have none of their own. The size of the
// dialog depends on the text, so fitting it comes last.
void ProbFilterConfig::ApplyFont() {
    QFont font(fontFamily_);
    font.setPointSize(logic_.Points());
    setFont(font);
    // Bold and underlined captions keep their style at the new size.
    for (QWidget* child : findChildren<QWidget*>()) {
        // This attribute marks widgets that were given a font explicitly. The others are skipped,
        // because setting one on them would end their inheritance from the dialog.
        if (!child->testAttribute(Qt::WA_SetFont)) continue;
        QFont own = child->font();
        own.setFamily(fontFamily_);
        own.setPointSize(logic_.Points());
        child->setFont(own);
    }
    FitToContent();
}

void ProbFilterConfig::FitToContent() {
    // The page area is at least the designed tab strip; a larger text makes the pages grow so
    // that every control stays inside the dialog.
    pages_->setMinimumSize(Px(kTabWidth), Px(kTabHeight));
    tabs_->setFixedHeight(tabs_->Logic().TabRowHeight(3) + 1);
    // Makes the layout take in the new minimum sizes and fonts before the size hint is read. The
    // fixed size then keeps the user from resizing the window, yet is computed anew after each
    // font change.
    layout()->activate();
    setFixedSize(sizeHint());
}

// Installed on the application, so it is called for events of every object. Returning false passes
// the event on to its receiver, and true swallows the key.
bool ProbFilterConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys meant for other windows, such as a message box opened from Save, are not touched.
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        // Qt usually reports Shift+Tab as Backtab; both forms lead to the previous tab.
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        // The strip ignores a tab beyond either end: no wrapping.
        tabs_->Logic().SelectedTab(tabs_->Logic().SelectedTab() + (back ? -1 : 1));
        return true;
    }
    // Equal is accepted too because on many keyboards plus is the shifted equals key, so Ctrl
    // works without Shift.
    if (ctrl && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal)) {
        ChangeFontSize(1);
        return true;
    }
    if (ctrl && key->key() == Qt::Key_Minus) {
        ChangeFontSize(-1);
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        htmlhelp::ShowHelpContext(HelpTopic());
        return true;
    }
    return false;
}

// The size of filter says which one to load, and a negative sign demands a new name on saving.
// Display(3, false) edits filter 3 in place, Display(3, true) starts a new filter from it with an
// empty name, and Display(-3, true) starts one with the name kept. Returns 0 when the dialog is
// left without saving, else what FilterSave returns.
int32_t ProbFilterConfig::Display(int32_t filter, bool add) {
    Problems& problems = Problems::Current();
    result_ = false;
    // Set only around the filling of the form, so that the ticking rules rest meanwhile and work
    // again once the user takes over.
    loading_ = true;
    problems.FilterDisplay(*this, filter < 0 ? -filter : filter);
    loading_ = false;
    saveAsNew_ = filter < 0;
    // A new filter built on another starts without a name; a modified built-in one keeps its
    // name until saving asks for a new one.
    if (add && filter >= 0) tFilterName_->clear();
    tFilterName_->setEnabled(true);
    bSave_->setEnabled(add || filter > 0);
    // Centres the dialog on the owner's window by subtracting half its own size; without an owner
    // the placement is left to Qt.
    if (owner_) move(owner_->window()->frameGeometry().center() - rect().center());
    exec();
    // The dialog object and its controls outlive exec, so FilterSave can still read the values
    // from the hidden form. An index of -1 is passed for a new filter.
    if (!result_) return 0;
    return problems.FilterSave(*this, add ? -1 : filter);
}

// Each refusal shows a message and returns with the dialog still open, so nothing the user entered
// on the pages is lost.
void ProbFilterConfig::Save() {
    constexpr char16_t kTitle[] = u"Before you save...";
    switch (FilterEditorLogic::CheckName(U(tFilterName_->text()), saveAsNew_)) {
        case FilterEditorLogic::NameCheck::Missing:
            TheHost().Prompts().MsgBox(u"Give a name to this filter.", MsgBoxButtons::vbOKOnly,
                                       MsgBoxIcon::vbInformation, kTitle);
            tFilterName_->setFocus();
            return;
        case FilterEditorLogic::NameCheck::NewNameNeeded:
            TheHost().Prompts().MsgBox(u"You're about to save a new filter. Give a new name to this filter.",
                                       MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, kTitle);
            // The suggested name is fully selected, so typing replaces it at once.
            tFilterName_->setText(QStringLiteral("New filter"));
            tFilterName_->setFocus();
            tFilterName_->selectAll();
            return;
        case FilterEditorLogic::NameCheck::Ok:
            break;
    }
    // Only this path sets the flag. Cancel and the close button leave it false, as Display set it
    // before showing the dialog.
    result_ = true;
    accept();
}

}  // namespace codrovan
