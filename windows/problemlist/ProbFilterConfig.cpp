/*
 * Builds and runs the modal editor for problem filters, a single dialog that is reused for each
 * call. The constructor makes the tab strip and has FilterPageBuilder fill one page per tab; named
 * controls go into the controls_ map, and the rule tables then tie boxes together by those names,
 * so pages have to exist before rules are connected. Display passes the dialog to Problems to show
 * a filter, runs it, and passes it again to store the result once Save has accepted the name. The
 * loading_ flag holds the tick rules back while a filter is being shown.
 */
#include "windows/problemlist/ProbFilterConfig.h"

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
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <exception>
#include <initializer_list>

#include "passes/problems/Problems.h"
#include "platform/FontFormats.h"
#include "platform/Host.h"
#include "platform/InternalError.h"
#include "platform/UserPrompts.h"
#include "tables/rules/RuleNumbers.h"
#include "toolkit/dialogs/HtmlHelp.h"
#include "toolkit/widgets/NumBox.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/QuilTab.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {
namespace {

using QtText::Q;
using QtText::U;

// Twips of the form's design at the screen's DPI.
int Px(int twips) {
    // There may be no primary screen, in which case 96 DPI is assumed. An inch has 1440 twips, so
    // at 96 DPI the tab width of 7875 becomes 7875 * 96 / 1440 = 525 pixels and the height of 6795
    // becomes 453.
    QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return static_cast<int>(std::nearbyint(twips * dpi / 1440.0));
}

// Text sizes in points: ChangeFontSize clamps to the first two, and the constructor starts at the
// third.
constexpr int kMinPoints = 4, kMaxPoints = 18, kStartPoints = 8;
// In twips; FitToContent turns them into the minimum size of the page stack, so larger contents
// can still push the dialog beyond them.
constexpr int kTabWidth = 7875, kTabHeight = 6795;

// One entry of the tab strip, which also carries the help topic that F1 and the Help button open
// while its page is shown.
struct Tab {
    const char16_t* caption;
    int32_t helpTopic;
};
// The position ties three things together: entry i is tab i + 1 of the strip and page i of the
// stack. An entry that is added or moved here needs its block in BuildPages at the same place, or
// captions and help topics belong to the wrong pages. The & marks the access key.
const Tab kTabs[] = {{u"&Dead", 618},          {u"&Optimize", 611}, {u"Style &1", 619},  {u"Style &2", 620},
                     {u"Style &3", 621},       {u"Cl&asses", 614},  {u"&Clearing", 613}, {u"&Logic", 622},
                     {u"&Functionality", 615}, {u"&Metrics", 616},  {u".&NET", 617}};

// Limit boxes shown in red while their number is not above the floor.
const std::pair<const char16_t*, int> kLimitFloors[] = {
    {u"tNoCommentsLimit", 2},          {u"tNoErrorHandlerLimit", 2},
    {u"tDelayedErrorHandlerLimit", 2}, {u"tLOC", 2},
    {u"tCyclomaticComplexity", 0},     {u"tInformationalComplexity", 0},
    {u"tInformationalFanInOut", 0},    {u"tNestedLoops", 0},
    {u"tNestedConditionals", 0},       {u"tFileLOC", 0}};

// A box and the boxes a rule ties to it (the list ends at the first null).
struct BoxRule {
    // Has to match the name under which BuildPages registers the box to the letter, including an
    // index such as the one in "cEmptyBlock(0)", because ConnectRules finds the box by this text
    // alone.
    const char16_t* box;
    // Slots that a rule leaves out are null and are skipped. The rule for cCodeFixSuggestedBefore
    // uses all five, so a sixth name needs a larger array.
    std::array<const char16_t*, 5> others;
};

// Clearing a box clears the boxes that only make sense with it.
const BoxRule kClearRules[] = {{u"cProcDead", {u"cProcCalledByDead", u"cPropertyTotallyDead"}},
                               {u"cEnumDead", {u"cEnumUsersDead", u"cEnumConstDead", u"cEnumConstUsersDead"}},
                               {u"cEnumConstDead", {u"cEnumConstUsersDead"}},
                               {u"cConstDead", {u"cConstUsersDead"}},
                               {u"cVarDead", {u"cVarUsersDead"}},
                               {u"cByRefOutParam", {u"cIgnoreSubsByrefOut"}},
                               {u"cCaseMissing", {u"cIgnoreWhenCaseElse"}},
                               {u"cEmptyBlock(0)", {u"cEmptyBlock(1)"}},
                               {u"cProcNoCode", {u"cIgnoreIfCommented"}}};

// Ticking a box (by the user, not while a filter is shown) ticks the boxes it needs.
const BoxRule kTickRules[] = {
    {u"cCodeFixSuggestedBefore",
     {u"cByValByRef", u"cGenericTypeVar", u"cGenericTypeParam", u"cOptionExplicit", u"cNoType"}},
    {u"cFixBeforeAfter", {u"cGosub"}}};

// The whole number at or below a box's number; text that is no number counts as 0.
double WholeNumberOf(const QString& text) {
    // Rounding down makes "2.9" count as 2, which is not above a floor of 2 and stays red, while
    // "3" passes. This runs inside a textChanged handler, and Qt does not support exceptions
    // leaving a slot, so a failure has to end here.
    try {
        return std::floor(VBBuiltins::Val(U(text)));
    } catch (...) {
        InternalError::PassOver("ProbFilterConfig.WholeNumberOf");
        return 0;
    }
}

// The family that stands for the editor's font: the one named when it is installed, else the
// system's dialog font.
QString EditorFontFamily() {
    // The test is only whether the lookup gives an answer for this family at all; what it answers,
    // TrueType or not, makes no difference.
    static const QString preferred = QStringLiteral("Microsoft Sans Serif");
    if (FontFormats::IsTrueTypeFamily(U(preferred)).has_value()) return preferred;
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

// The pointer turns null by itself when the dialog is destroyed. Form() then makes a new one, and
// the clean-up at the end of the application deletes a null pointer, which does nothing.
QPointer<ProbFilterConfig>& TheForm() {
    static QPointer<ProbFilterConfig> form;
    return form;
}

}  // namespace

// Lays out one page: columns side by side, group boxes inside a column with columns of their
// own, one row per check box (with whatever sits beside it).
class FilterPageBuilder {
  public:
    // The page gets a vertical layout with the row of columns on top and a stretch below, so spare
    // height collects at the bottom. The page itself is the first level of the stack and must be
    // pushed before Column(), which works on the innermost level.
    FilterPageBuilder(ProbFilterConfig& form, QWidget* page) : form_(form) {
        auto* outer = new QVBoxLayout(page);
        outer->setContentsMargins(8, 6, 8, 6);
        outer->setSpacing(4);
        auto* columns = new QHBoxLayout;
        columns->setSpacing(12);
        outer->addLayout(columns);
        outer->addStretch(1);
        bottom_ = outer;
        stack_.push_back({columns, nullptr, page});
        Column();
    }

    // Begins a new column in the innermost open level: on the page, or inside the group when one
    // is open. Later rows go there, and there is no way back to an earlier column.
    void Column() {
        Level& level = stack_.back();
        // Closes the column before with a stretch so that its rows stay at the top when a
        // neighbour is taller. A level that was just opened has no column yet.
        if (level.column) level.column->addStretch(1);
        level.column = new QVBoxLayout;
        level.column->setSpacing(1);
        // Equal stretch factors let the columns of a level share spare width evenly.
        level.columns->addLayout(level.column, 1);
    }
    // The group box goes into the current column and then becomes a level of its own, so that
    // everything added until EndGroup lands inside it, with the group box as parent. Groups can be
    // nested this way.
    void Group(const char16_t* caption) {
        auto* group = new QGroupBox(Q(caption), stack_.back().parent);
        stack_.back().column->addWidget(group);
        auto* columns = new QHBoxLayout(group);
        columns->setContentsMargins(6, 2, 6, 4);
        columns->setSpacing(12);
        stack_.push_back({columns, nullptr, group});
        Column();
    }
    // Has to pair with Group. One call too many would remove the level of the page itself and
    // leave later calls without a column. After it, row_ still refers to the last row inside the
    // closed group, so a new row is needed before Beside, Number or TextBox.
    void EndGroup() {
        stack_.back().column->addStretch(1);
        stack_.pop_back();
    }
    // Starts a new row, which the calls that follow may extend. A rule number other than 0 also
    // enters the box in tagged_; with 0 it can be reached by name only. Each step of indent is 18
    // pixels and affects nothing but the look.
    QCheckBox* Check(const char16_t* caption, const char16_t* name, int32_t rule = 0, int indent = 0) {
        row_ = new QHBoxLayout;
        row_->setContentsMargins(indent * 18, 0, 0, 0);
        row_->setSpacing(6);
        stack_.back().column->addLayout(row_);
        QCheckBox* box = NewCheck(caption, name, rule);
        row_->addWidget(box);
        // This stretch stays the last item of the row; Beside and Put count on it when they insert
        // just before the end.
        row_->addStretch(1);
        return box;
    }
    // A check box on the row of the one before.
    QCheckBox* Beside(const char16_t* caption, const char16_t* name, int32_t rule = 0) {
        QCheckBox* box = NewCheck(caption, name, rule);
        // After Check the row holds the box and the stretch, so count() - 1 is 1 and the new box
        // goes between them; the next one goes to 2. Widgets therefore appear in the order of the
        // calls.
        row_->insertWidget(row_->count() - 1, box);
        return box;
    }
    // A number box (and its unit) on the row of the check box before.
    NumBox* Number(const char16_t* name, int value, int minimum, int maximum, const char16_t* tip,
                   const char16_t* unit = nullptr) {
        // The NumBox itself is registered, not the text box inside it, so Value, SetValue and Text
        // find it by type under this name.
        auto* box = new NumBox(Parent());
        box->SetMin(minimum);
        box->SetMax(maximum);
        box->SetValue(value);
        box->TextBox().setToolTip(Q(tip));
        Put(box, name);
        if (unit) Put(new QLabel(Q(unit), Parent()));
        return box;
    }
    // A text box (and its unit) on the row of the check box before.
    QLineEdit* TextBox(const char16_t* name, int maxLength, const char16_t* tip,
                       const char16_t* unit = nullptr) {
        // NewText has already registered the box; the second registration in Put uses the same
        // name and widget and changes nothing.
        QLineEdit* box = NewText(name, maxLength, tip);
        Put(box, name);
        if (unit) Put(new QLabel(Q(unit), Parent()));
        return box;
    }
    // An indented line "prefix [box] unit" below a check box.
    void Line(const char16_t* prefix) {
        // Ends in a stretch like a row made by Check, so a following Number or TextBox and its
        // unit land after the prefix: "Ignore when max", the box, "lines of code".
        row_ = new QHBoxLayout;
        row_->setContentsMargins(18, 0, 0, 0);
        row_->setSpacing(6);
        stack_.back().column->addLayout(row_);
        row_->addWidget(new QLabel(Q(prefix), Parent()));
        row_->addStretch(1);
    }
    // With atBottom the label goes below all columns of the page, just before the closing stretch
    // of the outer layout, even when a group is open; otherwise it takes the next place in the
    // current column.
    QLabel* Label(const char16_t* text, bool atBottom = false) {
        auto* label = new QLabel(Q(text), Parent());
        label->setWordWrap(true);
        if (atBottom)
            bottom_->insertWidget(bottom_->count() - 1, label);
        else
            stack_.back().column->addWidget(label);
        return label;
    }
    // The number beside each text is stored as item data. Code that selects an entry by number has
    // to go through FindItemData, since the number need not equal the position in the list.
    QComboBox* Combo(const char16_t* name, std::initializer_list<std::pair<const char16_t*, int32_t>> items) {
        auto* combo = new QComboBox(Parent());
        for (const auto& [text, data] : items) combo->addItem(Q(text), data);
        form_.Register(combo, Q(name));
        stack_.back().column->addWidget(combo);
        return combo;
    }
    // The column owns the grid, and the caller fills it. Widgets for it come from NewCheck and
    // NewText, or are made with Parent() as their parent, because the row methods would place them
    // in row_ instead.
    QGridLayout* Grid() {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(2);
        stack_.back().column->addLayout(grid);
        return grid;
    }
    QWidget* Parent() const { return stack_.back().parent; }
    // Makes and registers the box but puts it in no layout; the caller has to place it.
    QCheckBox* NewCheck(const char16_t* caption, const char16_t* name, int32_t rule) {
        auto* box = new QCheckBox(Q(caption), Parent());
        form_.Register(box, Q(name));
        if (rule != 0) form_.tagged_.push_back({name, rule});
        return box;
    }
    QLineEdit* NewText(const char16_t* name, int maxLength, const char16_t* tip) {
        // The width holds one digit more than the maximum length, plus 12 pixels for the frame and
        // margins: a box for 2 characters is three zeros wide plus 12. It is measured with the
        // font in force when the page is built.
        auto* box = new QLineEdit(Parent());
        box->setMaxLength(maxLength);
        box->setFixedWidth(box->fontMetrics().horizontalAdvance(QLatin1Char('0')) * (maxLength + 1) + 12);
        if (tip) box->setToolTip(Q(tip));
        form_.Register(box, Q(name));
        return box;
    }
    // Closes the last column of the page itself, which no further Column() call will do. Every
    // group has its own EndGroup for this.
    void Done() { stack_.front().column->addStretch(1); }

  private:
    // The page or an open group: its row of columns, the column being filled, and the widget that
    // becomes parent of what is added.
    struct Level {
        QHBoxLayout* columns;
        QVBoxLayout* column;
        QWidget* parent;
    };
    // Needs a row from Check or Line. Without a name, as for a unit label, the widget is only
    // placed and cannot be looked up.
    void Put(QWidget* widget, const char16_t* name = nullptr) {
        if (name) form_.Register(widget, Q(name));
        row_->insertWidget(row_->count() - 1, widget);
    }

    ProbFilterConfig& form_;
    // The outer layout of the page, kept so that Label can put text below the columns.
    QVBoxLayout* bottom_;
    std::vector<Level> stack_;
    // The row that Beside, Number and TextBox extend; null until the first Check or Line, so one
    // of these has to come before them.
    QHBoxLayout* row_ = nullptr;
};

// Gives the one editor of the application and makes it on the first call. Because it is shared,
// what a former caller left in its controls stays until Display loads a filter over it, while the
// text size and the selected tab carry on from one use to the next.
ProbFilterConfig& ProbFilterConfig::Form(QWidget* owner) {
    QPointer<ProbFilterConfig>& form = TheForm();
    if (!form) {
        // A window of its own, not a child of its first owner, which may close before it.
        form = new ProbFilterConfig(nullptr);
        // The editor outlives its callers; it goes before the application's windows do.
        qAddPostRoutine([] { delete TheForm().data(); });
    }
    // Set on every call, also for an existing dialog, so that Display centres it over the window
    // that asks now.
    form->owner_ = owner;
    return *form;
}

// The order matters: controls first, then the rules that look them up by name, then the font,
// which has to reach every child, and last the first tab and the key filter.
ProbFilterConfig::ProbFilterConfig(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ProbFilterConfig"));
    setWindowTitle(QStringLiteral("Problem filter configuration"));

    auto* layout = new QVBoxLayout(this);
    // The tab strip draws the row of tabs only; the page stack below it is its client area.
    tabs_ = new QuilTab(QuilTabLogic::kAtTop, this);
    tabs_->setObjectName(QStringLiteral("Tabs"));
    tabs_->Logic().BorderLine(false);
    tabs_->ShowAccessKeys(true);
    std::vector<std::u16string> captions;
    // The strip gets its captions in table order, which is what lets a tab number lead back to a
    // table entry.
    for (const Tab& tab : kTabs) captions.emplace_back(tab.caption);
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
    // This box is not made by a FilterPageBuilder, so it is entered by hand; Text and SetText then
    // reach the filter name like any control on the pages.
    controls_[QStringLiteral("tFilterName")] = tFilterName_;

    // ConnectRules captures pointers to the boxes, so all pages have to be complete before it
    // runs.
    BuildPages();
    ConnectRules();
    // The strip counts tabs from 1 and the page stack from 0.
    tabs_->Logic().TabSelectedEvent = [this](int32_t tab) { ShowTab(tab - 1); };
    connect(bSave_, &QPushButton::clicked, this, [this] { Save(); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { reject(); });
    connect(bHelp_, &QPushButton::clicked, this, [this] { htmlhelp::ShowHelpContext(HelpTopic()); });

    // Family and size have to be set before ApplyFont, which reads both and then fits the dialog
    // to the result.
    fontFamily_ = EditorFontFamily();
    fontPoints_ = kStartPoints;
    ApplyFont();
    tabs_->Logic().SelectedTab(1);
    // Shows the first page directly, so that it does not depend on the strip reporting a selection
    // that may be no change to it.
    ShowTab(0);
    // The form sees every key before its controls do.
    qApp->installEventFilter(this);
}

// Names have to be unique over all pages: a second widget under the same name would take the place
// of the first in the map, and the rules and accessors would no longer find the first.
void ProbFilterConfig::Register(QWidget* widget, const QString& name) {
    widget->setObjectName(name);
    controls_[name] = widget;
}

// Adds the pages in the order of kTabs. Boxes given a Rules number are listed in tagged_ with it;
// the others are known by name alone, so renaming one here means changing every place that asks
// for it.
void ProbFilterConfig::BuildPages() {
    auto page = [this](int index) {
        // The stack takes ownership of the widget when it is added. The index only goes into the
        // object name; the position of the page comes from the order of these blocks, so they must
        // not be rearranged alone.
        auto* widget = new QWidget;
        widget->setObjectName(QStringLiteral("Page(%1)").arg(index));
        pages_->addWidget(widget);
        return FilterPageBuilder(*this, widget);
    };
    {  // Dead
        FilterPageBuilder b = page(0);
        b.Check(u"Dead procedure", u"cProcDead");
        b.Beside(u"Procedure callers all dead", u"cProcCalledByDead");
        // Indented below cProcDead, and also cleared with it through kClearRules; the indent alone
        // would not tie them.
        b.Check(u"Ignore dead Property Get/Set/Let if another lives", u"cPropertyTotallyDead", 0, 1);
        b.Check(u"Event not raised", u"cEventNotRaised");
        b.Check(u"Dead Enum", u"cEnumDead", Rules::DeadEnum);
        b.Beside(u"Enum users all dead", u"cEnumUsersDead", Rules::EnumUsersDead);
        b.Check(u"Dead Enum const", u"cEnumConstDead", Rules::DeadEnumConstant);
        b.Beside(u"Enum const users all dead", u"cEnumConstUsersDead", Rules::EnumConstantUsersDead);
        b.Check(u"Dead constant", u"cConstDead", Rules::DeadConstant);
        b.Beside(u"Constant users all dead", u"cConstUsersDead", Rules::ConstantUsersDead);
        b.Check(u"Dead compiler constant", u"Check3", Rules::DeadCompilerConstant);
        b.Check(u"Dead variable", u"cVarDead");
        b.Beside(u"Variable users all dead (readers, writers all dead)", u"cVarUsersDead");
        b.Check(u"Variable written, not read", u"cVarAssignedOnly");
        b.Check(u"Variable read, not written", u"cVarNotWritten", Rules::VariableReadNotWritten);
        b.Check(u"Dead Structure/Type", u"cStructureDead");
        b.Group(u"Type fields (VB 3-6)");
        b.Check(u"Dead Type field", u"cTypeFieldDead");
        b.Check(u"Type field written, not read", u"cTypeFieldWrittenOnly");
        b.Check(u"Type field read, not written", u"cTypeFieldNotWritten");
        b.Check(u"Type/Field users all dead", u"cTypeFieldUsersDead");
        b.EndGroup();
        // A doubled && shows one ampersand; a single one would make the next character an access
        // key.
        b.Check(u"Dead parameter && ByVal parameter not read", u"cDeadParam");
        b.Check(u"Optional parameter never passed a value", u"cDead", Rules::OptionalNeverPassed);
        QCheckBox* exposed = b.Check(u"Ignore deadness of exposed code", u"cIgnoreExposed");
        // The changed copy is set back as the box's own font, which marks the widget with
        // WA_SetFont. ApplyFont looks for that mark to keep the bold style when the text size
        // changes.
        QFont bold = exposed->font();
        bold.setBold(true);
        exposed->setFont(bold);
        b.Column();
        b.Check(u"Dead class", u"cClassDead");
        b.Check(u"Class not inherited", u"cClassNotInherited");
        b.Check(u"Class not instantiated", u"cClassNotInstantiated");
        b.Check(u"Dead interface", u"cInterfaceDead");
        b.Check(u"Implemented interface not used", u"cImplementedInterfaceNotUsed");
        b.Check(u"Interface not implemented", u"cInterfaceNotImplemented");
        b.Check(u"Dead .NET module", u"cModuleDead");
        b.Check(u"Unused file (VB 3-6, COM)", u"cFileUnused");
        b.Check(u"Dead line label or number", u"Check8", Rules::DeadLineLabelOrNumber);
        b.Group(u"Control visibility (VB 3-6)");
        b.Check(u"Control not visible", u"cControlNotVisible");
        b.Check(u"Control outside visible area", u"cControlOutsideVisibleArea");
        b.Check(u"Control not enabled", u"cControlNotEnabled");
        b.EndGroup();
        b.Check(u"Return value not set", u"cReturnValueNotSet", Rules::ReturnValueNotSet);
        b.Check(u"Dead return value of function", u"cReturnValueDead");
        b.Check(u"Return value discarded", u"cReturnValueDiscarded");
        b.Done();
    }
    {  // Optimize
        FilterPageBuilder b = page(1);
        b.Group(u"String handling");
        b.Check(u"Len/LenB is faster than = \"\" or <> \"\"", u"cEmptyStringCompare");
        b.Check(u"Empty string literal \"\"", u"cEmptyStringLiteral");
        b.Check(u"Text comparison (Option Compare Text, vbTextCompare, CompareMethod.Text)", u"cTextCompare");
        b.Check(u"Dollar would increase performance. (VB 3-6)", u"cMissingDollar");
        b.Check(u"Asc/Chr optimization (VB 4-6)", u"cAscChr");
        b.EndGroup();
        b.Group(u"Misc");
        b.Check(u"Use binary instead of Random file access", u"cRandomAccess");
        b.Check(u"Consider short-circuited logic", u"cShortCircuit");
        b.Check(u"Slow ^ operator found", u"cOpt", Rules::SlowPowerOperator);
        b.Check(u"Base address unoptimal", u"cBaseAddress");
        b.Check(u"Compilation unoptimized", u"cCompileUnoptimized");
        b.EndGroup();
        b.Column();
        b.Group(u"VB.NET optimization");
        b.Check(u"Multi-dimensional array", u"cMultiDim");
        b.Check(u"Seal class/method for less overhead", u"cSeal");
        b.Check(u"WithEvents adds overhead", u"cWithEventsSlow", Rules::WithEventsOverhead);
        b.Check(u"Use compound operators += etc.", u"cCompound");
        b.Check(u"CType is slower than DirectCast", u"cCType");
        b.EndGroup();
        b.Group(u"VB 3-6 optimization");
        b.Check(u"Consider Image instead of PictureBox", u"cPictureBox");
        b.Check(u"Object variable declared As New", u"cAsNew");
        b.Check(u"CVDate found, use CDate (VB 4-6)", u"Check26", Rules::CVDate);
        b.EndGroup();
        b.Done();
    }
    {  // Style 1
        FilterPageBuilder b = page(2);
        b.Group(u"Comment and line style");
        b.Check(u"Uncommented procedure", u"cNoComments");
        b.Line(u"Ignore when max");
        // Takes two digits at most, and kLimitFloors gives it a floor of 2, so the text is red
        // until the number is 3 or more.
        b.TextBox(u"tNoCommentsLimit", 2, u"Maximum acceptable size of procedure with no comments",
                  u"lines of code");
        b.Check(u"Too many uncommented lines:", u"cNoCommentsConsequtive", Rules::TooManyUncommentedLines);
        b.Line(u"Over");
        // A NumBox with its own range, here 5 to 999 starting at 10, and so without an entry in
        // kLimitFloors, whose boxes are plain line edits.
        b.Number(u"tNoCommentsConsequtiveLimit", 10, 5, 999,
                 u"Maximum acceptable number of uncommented lines", u"lines");
        b.Check(u"Trailing comment found", u"cStyle(0)", Rules::TrailingComment);
        b.Check(u"Rem comment found", u"cStyle(23)", Rules::RemComment);
        b.Check(u"Possibly commented-out code", u"cStyle(25)", Rules::CommentedOutCode);
        b.Check(u"Line too long, over", u"cLineTooLong", Rules::LineTooLong);
        b.Number(u"tLineTooLong", 180, 60, 999, u"Maximum acceptable line length", u"characters");
        b.Check(u"Multiple statements on line", u"cStyle(8)", Rules::MultipleStatementsOnLine);
        b.EndGroup();
        b.Check(u"Magic number found", u"cMagicNum", Rules::MagicNumber);
        b.Check(u"Octal number found", u"cStyle(4)", Rules::OctalNumber);
        b.Check(u"Fixed file number found (Open ... As #1)", u"cStyle(1)", Rules::FixedFileNumber);
        b.Group(u"Enum style");
        b.Check(u"Enum has implicit member value(s)", u"cStyle(9)", Rules::EnumImplicitValues);
        b.Check(u"Enum missing zero value", u"cStyle(5)", Rules::EnumZeroMissing);
        b.Check(u"Enum with duplicate value", u"cStyle(6)", Rules::EnumDuplicateValue);
        b.Check(u"Enum constant expected", u"cStyle(7)", Rules::EnumConstantExpected);
        b.EndGroup();
        b.Column();
        b.Group(u"Disallowed statements");
        b.Check(u"GoTo", u"cGoto");
        // Also ticked from the .NET page: the user ticking cFixBeforeAfter there ticks this box
        // through kTickRules.
        b.Check(u"GoSub (VB 3-6)", u"cGosub", Rules::GoSubStatement);
        b.Check(u"Call", u"cStyle(10)", Rules::CallStatement);
        b.Check(u"IIf/Switch/Choose", u"cIifSwitchChoose");
        b.Check(u"Let", u"cStyle(20)", Rules::LetStatement);
        b.Check(u"On Local Error", u"cStyle(21)", Rules::OnLocalErrorStatement);
        b.Check(u"While..Wend/End While", u"cStyle(12)", Rules::WhileLoop);
        b.Check(u"Single-line If..Then", u"cStyle(13)", Rules::SingleLineIf);
        b.Check(u"For..Step 1", u"cStyle(22)", Rules::ForStepOne);
        b.Check(u"Exit For, Do, While etc.", u"cExit(0)", Rules::ExitStatement);
        b.Check(u"Exit Sub, Function, Property", u"cExit(1)", Rules::ExitProcedure);
        b.Check(u"Next i, j ends multiple loops", u"cStyle(24)", Rules::NextEndsMultipleLoops);
        b.EndGroup();
        b.Group(u"VB.NET style");
        b.Check(u"File with several classes or modules", u"cStyle(2)", Rules::SeveralModulesPerFile);
        b.Check(u"Microsoft.VisualBasic.Compatibility imported", u"cMicrosoftVisualBasicLibrary");
        b.Check(u"Return statement found", u"cExit(2)", Rules::ReturnStatement);
        b.Check(u"Multiple Return statements", u"cStyle(3)", Rules::MultipleReturnStatements);
        b.Check(u"On Error style used (not Try..Catch)", u"cOnError");
        b.EndGroup();
        b.Done();
    }
    {  // Style 2
        FilterPageBuilder b = page(3);
        b.Group(u"Data type declarations");
        // This box, cGenericTypeVar, cGenericTypeParam and cOptionExplicit on this page, and
        // cByValByRef on the next, are ticked when the user ticks cCodeFixSuggestedBefore on the
        // .NET page.
        b.Check(u"Variable/function missing type declaration", u"cNoType");
        b.Check(u"Constant missing type declaration", u"cConstNoType");
        b.Check(u"Type character used ($ # % @ ! && ^)", u"cTypeChars");
        b.Check(u"Variable with generic type", u"cGenericTypeVar");
        b.Check(u"Parameter with generic type", u"cGenericTypeParam");
        b.Check(u"Fixed-length string used (VB 3-6)", u"cFixedLengthString");
        b.Check(u"DefType statement found (VB 3-6)", u"Check10", Rules::DefTypeStatement);
        b.EndGroup();
        b.Group(u"Option Infer (VB2008-)");
        b.Check(u"Type inference used", u"Check28", Rules::TypeInferenceUsed);
        b.Check(u"Implicit variable (For i .. Next)", u"Check19", Rules::ImplicitVariable);
        b.EndGroup();
        b.Check(u"Option Explicit Off", u"cOptionExplicit");
        b.Check(u"Option Strict missing (and Off, VB.NET)", u"cOptionStrict");
        b.Check(u"CreateObject found (use As New)", u"cStyle(11)", Rules::CreateObjectFound);
        b.Check(u"Undefined compiler constant", u"Check9", Rules::UndefinedCompilerConstant);
        b.Check(u"For index variable not local", u"Check14", Rules::ForIndexVariableNotLocal);
        b.Column();
        b.Group(u"Declarations");
        b.Check(u"Scope declaration missing", u"cNoScope");
        b.Check(u"Excess scope (VB 3-6)", u"cExcessScope");
        b.Check(u"Global found, use Public (VB 4-6)", u"cGlobal");
        b.Check(u"Global variable found", u"cGlobalVariable");
        b.Check(u"Encapsulate non-private variable", u"cPublicVariable");
        b.Check(u"Variable declared in code", u"cDeclarationInBody", Rules::VariableDeclaredInCode);
        b.Check(u"Constant declared in code", u"Check1", Rules::ConstantDeclaredInCode);
        b.Check(u"ReDim without Dim (VB 3-6)", u"Check13", Rules::ReDimWithoutDim);
        b.Check(u"Initializer missing for variable (VB.NET)", u"Check5", Rules::VariableInitializerMissing);
        b.Check(u"Initializer missing for local var (VB.NET)", u"Check6", Rules::LocalInitializerMissing);
        b.Check(u"ReadOnly variable expected (VB.NET)", u"Check37", Rules::ReadOnlyExpected);
        b.EndGroup();
        b.Group(u"Naming");
        b.Check(u"Enable Namewarden", u"cNamewardenEnabled");
        b.Check(u"Default name (Module1, Text1, VB 3-6)", u"cDefaultNaming");
        b.Check(u"Short name, <=", u"cShortName");
        // One character only, so the limit is a single digit. It starts at 2, which together with
        // the caption reads "Short name, <= 2 characters".
        b.TextBox(u"tShortNameLimit", 1, u"Maximum unacceptable length of a \"short name\"", u"characters")
            ->setText(QStringLiteral("2"));
        b.Check(u"Allow 1-char local For index (i, j, ...)", u"cAllowSingleCharLocalInts", 0, 1);
        b.EndGroup();
        b.Done();
    }
    {  // Style 3
        FilterPageBuilder b = page(4);
        b.Group(u"Class members");
        b.Check(u"Interface members missing. No accessible members in Class, Structure or Interface.",
                u"cInterfaceMissing");
        b.Check(u"Data-only class found", u"Check22", Rules::DataOnlyClass);
        b.Check(u"Dataless class found", u"Check23", Rules::DatalessClass);
        b.Check(u"Interface class instantiated/contains code (VB 5-6)", u"cInterfaceInstantiated");
        b.Check(u"Write-only property found", u"Check15", Rules::WriteOnlyProperty);
        b.EndGroup();
        b.Group(u"Event handlers and procedures that implement an interface");
        b.Check(u"Event handler should be Private", u"cStyle(14)", Rules::EventHandlerShouldBePrivate);
        b.Check(u"Event handler called directly", u"cStyle(16)", Rules::EventHandlerCalledDirectly);
        b.Check(u"Possibly orphaned event handler", u"cStyle(18)", Rules::PossiblyOrphanedEventHandler);
        b.Check(u"Implementation should be Private", u"cStyle(15)", Rules::ImplementationShouldBePrivate);
        b.Check(u"Implementation called directly", u"cStyle(17)", Rules::ImplementationCalledDirectly);
        b.EndGroup();
        b.Group(u"Parameters");
        b.Check(u"Too many parameters, over", u"cParameters");
        b.Number(u"tParametersLimit", 5, 1, 99, u"Maximum acceptable number of parameters");
        b.Check(u"ByVal/ByRef missing (VB 4-6)", u"cByValByRef");
        b.Check(u"ByVal parameter written to", u"Check2", Rules::ByValParameterWritten);
        b.Check(u"ByRef parameter read only, consider ByVal", u"Check4", Rules::ByRefParameterReadOnly);
        b.Check(u"Pass ByRef", u"cPassByRef", Rules::PassByRef);
        b.Check(u"ByRef parameter returns a value", u"cByRefOutParam", Rules::ByRefParameterReturnsValue);
        b.Check(u"Ignore for Subs", u"cIgnoreSubsByrefOut", 0, 1);
        b.Check(u"Rewrite Sub as Function", u"cStyle(19)", Rules::RewriteSubAsFunction);
        // The Parameters group is still open, so this starts a second column inside the group and
        // not on the page.
        b.Column();
        b.Check(u"Optional parameter missing default value (VB 5-6)", u"Check7",
                Rules::OptionalDefaultMissing);
        b.Check(u"Optional parameter in exposed procedure (VB.NET)", u"Check29",
                Rules::OptionalInExposedProcedure);
        b.EndGroup();
        b.Done();
    }
    {  // Classes
        FilterPageBuilder b = page(5);
        b.Group(u"VB.NET constructors (Sub New)");
        b.Check(u"Require constructor for concrete class", u"cConstructorMissing");
        b.Check(u"Protected or no ctor for MustInherit class", u"cConstructorNotProtected");
        b.Check(u"Shared constructor degrades performance", u"cDesign(2)", Rules::SharedConstructor);
        b.EndGroup();
        b.Group(u"VB.NET class members");
        b.Check(u"Shadows keyword found", u"cShadows");
        b.Check(u"Child reuses ancestor member name", u"cChildReusesName");
        b.Check(u"Member scope exceeds container scope", u"cMemberScope");
        b.Check(u"Protected found in NotInheritable class", u"cProtectedInNotInheritable");
        b.Check(u"Shared expected", u"cDesign(1)", Rules::SharedExpected);
        b.Check(u"Non-instantiatable class has instance members", u"cDesign(6)",
                Rules::NonInstantiatableClassHasInstanceMembers);
        b.Check(u"Class/Structure nested inside Interface", u"cDesign(0)", Rules::NestedInsideInterface);
        b.EndGroup();
        b.Group(u"VB.NET MustInherit classes (abstract classes)");
        b.Check(u"MustInherit class missing MustOverride methods", u"Check33",
                Rules::MustInheritMissingMustOverride);
        b.Check(u"MustInherit class inherits concrete class", u"Check32",
                Rules::MustInheritInheritsConcreteClass);
        b.Check(u"MustOverride overrides concrete procedure", u"Check34",
                Rules::MustOverrideOverridesConcrete);
        b.Check(u"[MustInherit] Class looks like Interface", u"cClassLikeInterface");
        b.EndGroup();
        b.Column();
        b.Group(u"VB.NET destructors (Sub Finalize)");
        // Here the item data happens to equal the position, 0 to 3. The lists on the next page
        // show that this cannot be relied on.
        b.Combo(
            u"cboFinalize",
            {{u"Disallow", 0}, {u"Disallow without IDisposable", 1}, {u"Require", 2}, {u"Don't care", 3}});
        b.Check(u"Finalize missing MyBase.Finalize", u"cMyBaseFinalizeMissing");
        b.Check(u"SuppressFinalize missing in Dispose", u"cSuppressFinalizeMissing");
        b.EndGroup();
        b.Group(u"VB.NET interface hierarchy");
        b.Check(u"Interface ambiguous", u"cDesign(3)", Rules::InterfaceAmbiguous);
        b.Check(u"Interface duplicated", u"cDesign(4)", Rules::InterfaceDuplicated);
        b.EndGroup();
        b.Group(u"VB.NET parent classes");
        b.Check(u"Parent class instantiated && Parent class requires MustInherit", u"cParentInstantiated");
        b.Check(u"Inheritance limited", u"cInheritanceLimited");
        b.Check(u"Parent class inherited only once", u"cDesign(5)", Rules::ParentClassInheritedOnce);
        b.EndGroup();
        b.Group(u"VB.NET Shared classes (static classes)");
        b.Check(u"NotInheritable expected", u"Check25", Rules::NotInheritableExpected);
        b.Check(u"Shared-only class instantiated", u"Check24", Rules::SharedOnlyClassInstantiated);
        b.Check(u"Private constructor expected", u"cPrivateConstructor");
        b.Label(u"Classes with only Shared members.");
        b.EndGroup();
        b.Done();
    }
    {  // Clearing
        FilterPageBuilder b = page(6);
        b.Label(u"Style rules for explicit clearing of object variables and dynamic arrays");
        // The numbers in these names are part of the lookup key and do not run on by one; callers
        // have to use them exactly as written.
        b.Check(u"&Require clearing of object variables", u"cClearReq(8)");
        b.Check(u"Require clearing of a&uto-instantiated object variables (As New in VB Classic)",
                u"cClearReq(16)");
        b.Check(u"Require &deallocation of dynamic non-object arrays", u"cClearReq(32)");
        b.Check(u"Require releasing of Win API resource handles", u"cClearReq(64)");
        QGridLayout* grid = b.Grid();
        // Counts columns while the two headings are placed in row 0; it is set to 1 below and then
        // counts the data rows.
        int row = 0;
        for (const char16_t* heading : {u"Declare location", u"Clearing rule"}) {
            auto* label = new QLabel(Q(heading), b.Parent());
            QFont underlined = label->font();
            // Like the bold caption on the first page, the underline survives a change of text
            // size because the label now has a font of its own.
            underlined.setUnderline(true);
            label->setFont(underlined);
            grid->addWidget(label, 0, row++);
        }
        // The arrays behind the initializer lists live as long as the rows array in this block. A
        // ClearRow copied to outlive it would point to entries that no longer exist.
        struct ClearRow {
            const char16_t* label;
            const char16_t* name;
            std::initializer_list<std::pair<const char16_t*, int32_t>> items;
        };
        // Data and position differ in the first list: its numbers are 0, 1, 2 and 4, so "Require
        // clear count >= assignment count" is at position 3 but has data 4. In the second list the
        // same number is at position 4.
        const ClearRow rows[] = {
            {u"S&tandard module",
             u"cboClearReq(0)",
             {{u"No requirements", 0},
              {u"Require clearing", 1},
              {u"Require clearing inside module", 2},
              {u"Require clear count >= assignment count", 4}}},
            {u"C&lass/form/structure",
             u"cboClearReq(1)",
             {{u"No requirements", 0},
              {u"Require clearing", 1},
              {u"Require clearing inside class/form/structure", 2},
              {u"Require clearing at destruction/unload", 3},
              {u"Require clear count >= assignment count", 4}}},
            {u"&Procedure local", u"cboClearReq(2)", {{u"No requirements", 0}, {u"Require clearing", 1}}},
            {u"&Byval parameter", u"cboClearReq(3)", {{u"No requirements", 0}, {u"Require clearing", 1}}}};
        row = 1;
        for (const ClearRow& clear : rows) {
            // Made by hand because label and list share a grid row, which Combo, adding to a
            // column, cannot do. The buddy link is what makes the access key in the label move the
            // focus to the list.
            auto* label = new QLabel(Q(clear.label), b.Parent());
            auto* combo = new QComboBox(b.Parent());
            for (const auto& [text, data] : clear.items) combo->addItem(Q(text), data);
            Register(combo, Q(clear.name));
            label->setBuddy(combo);
            grid->addWidget(label, row, 0);
            grid->addWidget(combo, row, 1);
            ++row;
        }
        b.Label(u"To be checked, an object variable's data type must be known by the analysis.");
        b.Done();
    }
    {  // Logic
        FilterPageBuilder b = page(7);
        b.Check(u"Unreachable code found", u"cLogic(2)", Rules::UnreachableCode);
        b.Check(u"Variable read before written", u"cReadBeforeWritten(0)", Rules::VariableReadBeforeWritten);
        // The strict variant has a rule number of its own, so it is a separate entry in tagged_,
        // not an option of the box above, and no rule table clears it with that box.
        b.Check(u"Strict: along some path", u"cReadBeforeWritten(1)",
                Rules::VariableReadBeforeWrittenOnSomePath, 1);
        b.Check(u"Object read before written", u"cReadBeforeWritten(2)", Rules::ObjectReadBeforeSet);
        b.Check(u"Strict: along some path", u"cReadBeforeWritten(3)", Rules::ObjectReadBeforeSetOnSomePath,
                1);
        b.Check(u"Assigned value not used", u"cLogic(3)", Rules::AssignedValueNotUsed);
        b.Check(u"Assigned object not used", u"cLogic(4)", Rules::AssignedObjectNotUsed);
        b.Check(u"Parameter value not used", u"cLogic(7)", Rules::ParameterValueNotUsed);
        b.Check(u"Passed value not used", u"cLogic(11)", Rules::PassedValueNotUsed);
        b.Check(u"Loop runs forever", u"cLogic(0)", Rules::LoopRunsForever);
        b.Check(u"Loop runs only once", u"cLogic(1)", Rules::LoopRunsOnlyOnce);
        b.Check(u"For conditions illogical", u"cLogic(5)", Rules::ForConditionsIllogical);
        b.Check(u"Cyclic recursion found", u"cLogic(12)", Rules::CyclicRecursion);
        b.Column();
        b.Check(u"Case branch(es) missing for Enum", u"cCaseMissing", Rules::CaseBranchesMissingForEnum);
        // Has no rule number, being an option of the box above; kClearRules clears it when
        // cCaseMissing is cleared.
        b.Check(u"Ignore when Case Else exists", u"cIgnoreWhenCaseElse", 0, 1);
        b.Check(u"Case Else missing", u"cLogic(6)", Rules::CaseElseMissing);
        b.Check(u"Case useless", u"cLogic(10)", Rules::CaseUseless);
        b.Check(u"Case overlap", u"cLogic(8)", Rules::CaseOverlap);
        b.Check(u"Condition always True or False", u"cLogic(9)", Rules::ConditionAlwaysTrueOrFalse);
        b.Check(u"Conditional block excluded (#If, #Else)", u"cLogic(20)", Rules::ConditionalBlockExcluded);
        b.Check(u"Empty block", u"cEmptyBlock(0)", Rules::EmptyBlock);
        b.Check(u"Ignore if commented", u"cEmptyBlock(1)", 0, 1);
        b.Check(u"Empty procedure / module", u"cProcNoCode");
        b.Check(u"Ignore if commented", u"cIgnoreIfCommented", 0, 1);
        b.Done();
    }
    {  // Functionality
        FilterPageBuilder b = page(8);
        b.Check(u"Error handler missing", u"cNoErrorHandler");
        b.Line(u"Ignore when max");
        // No tooltip: NewText skips a null one. The floor of 2 in kLimitFloors applies to this box
        // and to the next limit box below.
        b.TextBox(u"tNoErrorHandlerLimit", 2, nullptr, u"lines of code");
        b.Check(u"Delayed error handling (On Error Resume Next, Try..End Try without Catch)",
                u"cDelayedErrorHandler");
        b.Line(u"Ignore when max");
        b.TextBox(u"tDelayedErrorHandlerLimit", 2, nullptr, u"lines of code");
        b.Check(u"Stop found", u"cFunc(8)", Rules::StopStatement);
        b.Check(u"End found", u"cFunc(9)", Rules::EndStatement);
        b.Check(u"Events not handled for WithEvents", u"cFunc(7)", Rules::EventsNotHandled);
        b.Check(u"RaiseEvent fails via constructor", u"cFunc(2)", Rules::RaiseEventViaConstructor);
        b.Check(u"Hard-coded path", u"cFunc(1)", Rules::HardCodedPath);
        b.Check(u"Assignment to self", u"cFunc(0)", Rules::AssignmentToSelf);
        b.Check(u"Verify accuracy of floating point value", u"cFunc(10)", Rules::VerifyAccuracy);
        b.Group(u"DLL procedures");
        b.Check(u"Procedure not found in library", u"cDLLProcedureNotFound");
        b.Check(u"Declare contains ordinal number", u"Check17", Rules::DeclareContainsOrdinal);
        b.EndGroup();
        b.Column();
        b.Group(u"UI issues (VB 3-6)");
        b.Check(u"Form missing Icon", u"cFormMissingIcon");
        b.Check(u"Form missing HelpContextID", u"cFormMissingHelpContextID");
        b.Check(u"Dialog missing Default button", u"cMissingDefault");
        b.Check(u"Dialog missing Cancel button", u"cMissingCancel");
        b.Check(u"Hotkey conflict", u"cHotkey");
        b.Check(u"Hotkey missing", u"cMissingHotkey");
        b.Check(u"Resizable form missing Form_Resize", u"cFormMissingResize");
        b.Check(u"Error event missing (Data control)", u"cMissingErrorEvent");
        b.Check(u"Click event missing (CommandButton/Menu)", u"cMissingClickEvent");
        b.Check(u"Timer event missing", u"cMissingTimerEvent");
        b.Check(u"Timer interval below 55 ms", u"cTimerInterval");
        b.Check(u"Twisted tab order", u"cTabOrder");
        b.EndGroup();
        b.Done();
    }
    {  // Metrics
        FilterPageBuilder b = page(9);
        b.Label(u"Warn when metric exceeds maximum acceptable value.");
        QGridLayout* grid = b.Grid();
        // The second text is the common stem of two control names: "LOC" gives the check box cLOC
        // and the limit box tLOC. The limit names have to match kLimitFloors, or ConnectRules
        // finds no box for its rule.
        const std::pair<const char16_t*, const char16_t*> rows[] = {
            {u"Informational fan-in x fan-out", u"InformationalFanInOut"},
            {u"Informational complexity", u"InformationalComplexity"},
            {u"Cyclomatic complexity", u"CyclomaticComplexity"},
            {u"Nested loops", u"NestedLoops"},
            {u"Nested conditionals", u"NestedConditionals"},
            {u"Lines of code / procedure", u"LOC"},
            {u"Lines of code / file", u"FileLOC"}};
        int row = 0;
        for (const auto& [caption, metric] : rows) {
            const std::u16string check = u"c" + std::u16string(metric), text = u"t" + std::u16string(metric);
            // The row methods are passed over because box and limit go into the grid. Rule 0 keeps
            // the box out of tagged_, so the name built for this round of the loop is not stored
            // there.
            grid->addWidget(b.NewCheck(caption, check.c_str(), 0), row, 0);
            grid->addWidget(b.NewText(text.c_str(), 5, nullptr), row, 1);
            ++row;
        }
        // The empty third column takes the spare width and keeps each limit close to its caption.
        grid->setColumnStretch(2, 1);
        // The metrics viewer of this program is Tallyscope.
        b.Label(u"A more advanced metrics limit watch is available in Tallyscope, in the Enterprise menu.");
        b.Done();
    }
    {  // .NET
        FilterPageBuilder b = page(10);
        b.Group(u"Major VB.NET compatibility issues");
        b.Check(u"Non-upgradable features", u"cNonUpgradable");
        b.Check(u"Work required before upgrade", u"cWorkReqBefore");
        b.EndGroup();
        b.Group(u"Work suggested before upgrade");
        // Ticking this or cFixBeforeAfter changes boxes on other pages, which the user does not
        // see happen; unticking it leaves them ticked.
        b.Check(u"Code fixes that help the upgrade", u"cCodeFixSuggestedBefore");
        b.Check(u"Form design fixes that help the upgrade", u"cFormFixSuggestedBefore");
        b.Check(u"Issues to fix either before or after upgrade", u"cFixBeforeAfter");
        b.EndGroup();
        b.Group(u"Issues after upgrade");
        b.Check(u"Work required after upgrade", u"cWorkReqAfter");
        b.Check(u"Behavior changes", u"cBehaviorChange");
        b.EndGroup();
        b.Label(
            u"VB.NET compatibility check rules are enabled for VB 3-6 code. They represent problems that "
            u"affect "
            u"the migration of existing code to VB.NET.");
        b.Done();
    }
}

// Looks up each box once and captures the pointers. This relies on every name in the tables being
// registered, and on the boxes living as long as the dialog, which owns them.
void ProbFilterConfig::ConnectRules() {
    for (const auto& [name, dependants] : kClearRules) {
        auto* box = ControlAs<QCheckBox>(name);
        std::vector<QCheckBox*> cleared;
        for (const char16_t* dependant : dependants)
            if (dependant) cleared.push_back(ControlAs<QCheckBox>(dependant));
        // Runs while a filter is being shown too, since loading_ is not asked. Clearing one box
        // can set off the rule of another: cEnumDead clears cEnumConstDead, whose own rule clears
        // cEnumConstUsersDead. This ends by itself, as a box that is already clear sends no
        // stateChanged.
        connect(box, &QCheckBox::stateChanged, this, [cleared](int state) {
            // A grey box does not count as cleared and leaves its dependants alone.
            if (state != Qt::Unchecked) return;
            for (QCheckBox* dependant : cleared) dependant->setCheckState(Qt::Unchecked);
        });
    }
    for (const auto& [name, needed] : kTickRules) {
        auto* box = ControlAs<QCheckBox>(name);
        std::vector<QCheckBox*> ticked;
        for (const char16_t* dependant : needed)
            if (dependant) ticked.push_back(ControlAs<QCheckBox>(dependant));
        connect(box, &QCheckBox::stateChanged, this, [this, ticked](int state) {
            // Only a full tick by the user counts. Without the loading_ test, showing a filter
            // that has the main box set would tick boxes that the filter itself has off.
            if (state != Qt::Checked || loading_) return;
            for (QCheckBox* dependant : ticked) dependant->setCheckState(Qt::Checked);
        });
    }
    for (const auto& [name, floor] : kLimitFloors) {
        auto* box = ControlAs<QLineEdit>(name);
        // A plain copy, because C++17 does not let a lambda capture a name from a structured
        // binding.
        const int limitFloor = floor;
        auto colour = [this, box, limitFloor](const QString& text) {
            QPalette palette = box->palette();
            // The normal colour is taken from the dialog and not from the box, whose own palette
            // may already hold the red of an earlier text.
            palette.setColor(QPalette::Text, WholeNumberOf(text) > limitFloor
                                                 ? this->palette().color(QPalette::Text)
                                                 : QColor(255, 0, 0));
            box->setPalette(palette);
        };
        connect(box, &QLineEdit::textChanged, this, colour);
        // textChanged reports only later changes, so the first colour is set here. An empty box
        // counts as 0, which is above none of the floors, and so starts red.
        colour(box->text());
    }
}

// An unknown name gives null. The accessors below turn that into a neutral result or do nothing,
// so a misspelt name shows no error.
QWidget* ProbFilterConfig::Control(std::u16string_view name) const {
    auto found = controls_.find(Q(name));
    return found == controls_.end() ? nullptr : found->second;
}

template <class T>
T* ProbFilterConfig::ControlAs(std::u16string_view name) const {
    // Null both for an unknown name and for a control of another type, which lets the accessors
    // try one type after the other.
    return qobject_cast<T*>(Control(name));
}

// For check boxes and number boxes only. Any other control and an unknown name give 0, the same as
// an unchecked box.
int32_t ProbFilterConfig::Value(std::u16string_view control) const {
    // The form's numbers: 1 checked, 2 grey.
    if (auto* box = ControlAs<QCheckBox>(control))
        return box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    if (auto* number = ControlAs<NumBox>(control)) return number->Value();
    return 0;
}

// For a check box, any number other than 1 and 2 clears it, -1 included. A real change runs the
// handlers of ConnectRules at once, just as a click does, which is why Display sets loading_
// around the loading of a filter.
void ProbFilterConfig::SetValue(std::u16string_view control, int32_t value) {
    if (auto* box = ControlAs<QCheckBox>(control)) {
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    } else if (auto* number = ControlAs<NumBox>(control)) {
        number->SetValue(value);
    }
}

// Reads line edits and number boxes; for anything else the result is empty, which cannot be told
// from an empty box.
std::u16string ProbFilterConfig::Text(std::u16string_view control) const {
    if (auto* box = ControlAs<QLineEdit>(control)) return U(box->text());
    if (auto* number = ControlAs<NumBox>(control)) return U(number->Text());
    return {};
}

// Reaches line edits only; a NumBox is set with SetValue, although Text reads both. The red
// colouring follows by itself, because setText sends textChanged when the text differs.
void ProbFilterConfig::SetText(std::u16string_view control, std::u16string_view text) {
    if (auto* box = ControlAs<QLineEdit>(control)) box->setText(Q(text));
}

void ProbFilterConfig::SetEnabled(std::u16string_view control, bool enabled) {
    if (QWidget* widget = Control(control)) widget->setEnabled(enabled);
}

// -1 means that nothing is selected or that there is no list of this name.
int32_t ProbFilterConfig::ListIndex(std::u16string_view control) const {
    auto* combo = ControlAs<QComboBox>(control);
    return combo ? combo->currentIndex() : -1;
}

void ProbFilterConfig::SetListIndex(std::u16string_view control, int32_t index) {
    // An index of -1, as FindItemData returns for unknown data, leaves the list with nothing
    // selected.
    if (auto* combo = ControlAs<QComboBox>(control)) combo->setCurrentIndex(index);
}

// Turns item data into a position for SetListIndex: data 4 in "cboClearReq(0)" gives 3, since that
// list has no entry with data 3.
int32_t ProbFilterConfig::FindItemData(std::u16string_view control, int32_t data) const {
    auto* combo = ControlAs<QComboBox>(control);
    return combo ? combo->findData(data) : -1;
}

int32_t ProbFilterConfig::SelectedItemData(std::u16string_view control) const {
    auto* combo = ControlAs<QComboBox>(control);
    // With nothing selected the result is 0, which is also the data of real entries such as "No
    // requirements"; ListIndex tells the two apart.
    return combo && combo->currentIndex() >= 0 ? combo->currentData().toInt() : 0;
}

// A copy, in the order in which the pages were built.
std::vector<FilterEditorForm::TaggedBox> ProbFilterConfig::TaggedBoxes() const {
    return tagged_;
}

int32_t ProbFilterConfig::HelpTopic() const {
    // Tab 3 gives index 2 and so topic 619. The range check covers a strip with no selected tab,
    // where the index is -1 and the topic 0.
    const int index = tabs_->Logic().SelectedTab() - 1;
    return index >= 0 && index < static_cast<int>(std::size(kTabs)) ? kTabs[index].helpTopic : 0;
}

int ProbFilterConfig::FontPointSize() const {
    return fontPoints_;
}

void ProbFilterConfig::ShowTab(int index) {
    // Ignores an index without a page, such as the -1 that a tab number of 0 turns into, and keeps
    // the current page.
    if (index < 0 || index >= pages_->count()) return;
    pages_->setCurrentIndex(index);
}

void ProbFilterConfig::ChangeFontSize(int delta) {
    // At 18 points a step of 1 is clamped back to 18, and the early return then saves a new layout
    // of the whole dialog.
    const int points = std::clamp(fontPoints_ + delta, kMinPoints, kMaxPoints);
    if (points == fontPoints_) return;
    fontPoints_ = points;
    ApplyFont();
}

void ProbFilterConfig::ApplyFont() {
    QFont font(fontFamily_);
    font.setPointSize(fontPoints_);
    // Children without a font of their own take this one over from the dialog; the loop below
    // deals with the rest.
    setFont(font);
    // Bold and underlined captions keep their style at the new size.
    for (QWidget* child : findChildren<QWidget*>()) {
        // WA_SetFont is set on widgets that were given a font with setFont. For these only family
        // and size are replaced, so weight and underline stay as they are.
        if (!child->testAttribute(Qt::WA_SetFont)) continue;
        QFont own = child->font();
        own.setFamily(fontFamily_);
        own.setPointSize(fontPoints_);
        child->setFont(own);
    }
    // Has to come last, since the size hints depend on the new fonts.
    FitToContent();
}

void ProbFilterConfig::FitToContent() {
    // The page area is at least the designed tab strip; a larger text makes the pages grow so
    // that every control stays inside the dialog.
    pages_->setMinimumSize(Px(kTabWidth), Px(kTabHeight));
    tabs_->setFixedHeight(tabs_->Logic().TabRowHeight(3) + 1);
    // Applies the new minimum sizes at once; otherwise the layout would be brought up to date only
    // by a later event, and sizeHint could still give the old size.
    layout()->activate();
    // A fixed size lets the dialog both grow and shrink with the text while the user cannot resize
    // it.
    setFixedSize(sizeHint());
}

// Installed on the application, so events for every object of the program pass through here; all
// but key presses meant for this visible dialog must be let through with false. Returning true
// consumes the press, so Qt does not offer it to the control or its parents.
bool ProbFilterConfig::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !isVisible()) return false;
    // Qt delivers a key press to the native window object before the widget; that object is no
    // QWidget and is skipped here, so one press is handled once. isAncestorOf stops at window
    // borders, so an open drop-down list keeps its keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || (widget != this && !isAncestorOf(widget))) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const bool ctrl = key->modifiers() & Qt::ControlModifier;
    // Shift+Tab usually arrives as Key_Backtab, but Key_Tab with Shift is taken as backwards too.
    // Selecting a tab in the strip raises TabSelectedEvent, which changes the page.
    if (ctrl && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        // The strip ignores a tab beyond either end: no wrapping.
        tabs_->Logic().SelectedTab(tabs_->Logic().SelectedTab() + (back ? -1 : 1));
        return true;
    }
    // On many keyboards + is on the = key, so Ctrl and = enlarges the text without Shift.
    if (ctrl && (key->key() == Qt::Key_Plus || key->key() == Qt::Key_Equal)) {
        ChangeFontSize(1);
        return true;
    }
    if (ctrl && key->key() == Qt::Key_Minus) {
        ChangeFontSize(-1);
        return true;
    }
    // Works like the Help button, whatever modifier keys are held.
    if (key->key() == Qt::Key_F1) {
        htmlhelp::ShowHelpContext(HelpTopic());
        return true;
    }
    return false;
}

// The filter shown is the one with the absolute number. With filter 3 and add, filter 3 is loaded,
// its name cleared and the result saved under -1. With -3 and add, filter 3 is loaded and keeps
// its name, which Save refuses if it has the form "<...>". The result is 0 after a cancel,
// otherwise what FilterSave returns.
int32_t ProbFilterConfig::Display(int32_t filter, bool add) {
    Problems& problems = Problems::Current();
    // The dialog is reused, so a save from an earlier call must not count when this one is
    // cancelled.
    result_ = false;
    // Has to be on before the first box is set and off again before the user can click, or the
    // tick rules would change the loaded filter or never run.
    loading_ = true;
    problems.FilterDisplay(*this, filter < 0 ? -filter : filter);
    loading_ = false;
    saveAsNew_ = filter < 0;
    // A new filter built on another starts without a name; a modified built-in one keeps its
    // name until saving asks for a new one.
    if (add && filter >= 0) tFilterName_->clear();
    tFilterName_->setEnabled(true);
    // Without add, a filter of 0 or below can be looked at but not saved, as -3 shows filter 3
    // with Save disabled. Since only this button leads to Save, result_ then stays false.
    bSave_->setEnabled(add || filter > 0);
    // Without an owner the position is left alone. Otherwise the centres meet: with the owner's
    // centre at (500, 400) and a dialog of 600 x 500, whose centre is (299, 249), the dialog moves
    // to (201, 151).
    if (owner_) move(owner_->window()->frameGeometry().center() - rect().center());
    exec();
    // Cancel, Esc and the close button all end here, because only Save sets result_.
    if (!result_) return 0;
    // Closing has only hidden the dialog, so its controls still hold the user's choices for
    // FilterSave to read.
    return problems.FilterSave(*this, add ? -1 : filter);
}

// Checks the name only; each refusal returns with the dialog still open and the focus in the name
// box. Storing is left to Display.
void ProbFilterConfig::Save() {
    constexpr char16_t kTitle[] = u"Before you save...";
    const QString name = tFilterName_->text();
    if (name.isEmpty()) {
        TheHost().Prompts().MsgBox(u"Give a name to this filter.", MsgBoxButtons::vbOKOnly,
                                   MsgBoxIcon::vbInformation, kTitle);
        tFilterName_->setFocus();
        return;
    }
    // Names in angle brackets are refused only when saveAsNew_ is set: "<Style>" is then turned
    // down, while a filter opened with a positive number passes this check with the same name.
    // "<>" is long enough to count.
    if (saveAsNew_ && name.size() >= 2 && name.startsWith(QLatin1Char('<')) &&
        name.endsWith(QLatin1Char('>'))) {
        TheHost().Prompts().MsgBox(u"You're about to save a new filter. Give a new name to this filter.",
                                   MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbInformation, kTitle);
        // The proposed name is selected, so typing replaces it, while a second Save accepts it as
        // it stands.
        tFilterName_->setText(QStringLiteral("New filter"));
        tFilterName_->setFocus();
        tFilterName_->selectAll();
        return;
    }
    // accept() ends the exec() in Display, which then finds result_ set and stores the filter.
    result_ = true;
    accept();
}

}  // namespace codrovan
