/*
 * Builds the limit set dialog and carries data both ways between its Qt controls and the
 * MetricLimitsEditor held in logic_. User input goes from a control's signal straight to one call
 * on logic_, and no handler touches another control. The way back is Changed(), which copies the
 * whole LimitEditorControls state onto the widgets. The rule grid stores no text of its own here:
 * it asks GridRows for each cell, and GridRows asks logic_. The flag mirroring_ marks the time in
 * which Changed() is writing, so that row entries reported then are not taken for the user's.
 */
#include "tallyscope/ui/MetricLimitsWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "tallyscope/grid/ui/OwnerGridWidget.h"
#include "toolkit/widgets/QtText.h"
#include "toolkit/widgets/VISUALFX.h"

namespace codrovan {

namespace {

using QtText::Q;

// Makes the combo box show the model's entries and selection. The items are rebuilt when the
// number of entries or the first text differs; otherwise they stay and just the selection moves.
// Two lists that follow each other in one combo box must therefore differ in count or in first
// text to be told apart: going from 4 entries to 6 refills, while 4 entries with the same first
// text do not.
void Mirror(QComboBox& combo, const ListModel& list) {
    // The second test runs only when both counts are equal, so a combo box with items guarantees
    // that front() has an entry to return.
    if (combo.count() != static_cast<int>(list.Entries().size()) ||
        (combo.count() > 0 && combo.itemText(0) != Q(list.Entries().front().Text))) {
        combo.clear();
        for (const ListEntry& entry : list.Entries()) combo.addItem(Q(entry.Text), entry.Data);
    }
    // An index of -1 leaves the combo box with nothing selected. Setting it from code does not
    // emit activated, the signal the handlers use, so no choice is reported back to the logic.
    combo.setCurrentIndex(list.Selected());
}

// Expects a font sized in points: for one sized in pixels, Qt's pointSizeF() returns -1.
PropertyFont ToPropertyFont(const QFont& font) {
    return {font.family().toStdU16String(),
            static_cast<float>(font.pointSizeF()),
            font.bold(),
            font.italic(),
            font.underline(),
            font.strikeOut()};
}

}  // namespace

// Feeds the grid on demand and passes its row changes to the logic. It keeps a plain reference to
// the window, which owns it, and reads the window's private members as a nested class.
class MetricLimitsWindow::GridRows final : public GridOwner {
  public:
    explicit GridRows(MetricLimitsWindow& window) : window_(window) {}
    void DataRequest(int32_t row, int32_t column, std::u16string& showText, int32_t&) override {
        showText = window_.logic_.CellText(row, column);
    }
    void EnterRow(int32_t row) override {
        // Changed() sets the row count and the cursor itself. Without this test, a row entered
        // through those calls would go back into the logic in the middle of its own update.
        if (!window_.mirroring_) window_.logic_.GridRowEntered(row);
    }

  private:
    MetricLimitsWindow& window_;
};

// The logic receives this window as its view while all the widget pointers are still null. The
// controls are therefore created first, then the grid is set up and the signals are connected, and
// Changed() comes last because it uses nearly every one of them.
MetricLimitsWindow::MetricLimitsWindow(QWidget* parent)
    : QDialog(parent), logic_(*this), gridRows_(std::make_unique<GridRows>(*this)) {
    setObjectName(QStringLiteral("frmMetricLimits"));
    VISUALFX::SetDialogFont(*this);
    auto* layout = new QVBoxLayout(this);

    auto* nameRow = new QHBoxLayout;
    txtName_ = new QLineEdit(this);
    txtName_->setObjectName(QStringLiteral("txtMetricLimitName"));
    nameRow->addWidget(new QLabel(QStringLiteral("Name:"), this));
    nameRow->addWidget(txtName_, 1);
    layout->addLayout(nameRow);

    grid_ = new OwnerGridWidget(this);
    grid_->setObjectName(QStringLiteral("Grid"));
    // A twip is 1/1440 inch, so at 96 dpi these sizes come to 440 by 160 pixels.
    grid_->setMinimumSize(VISUALFX::TwipsToPixelsX(6600), VISUALFX::TwipsToPixelsY(2400));
    layout->addWidget(grid_, 1);
    auto makeButton = [this](const char* name, const char* caption) {
        auto* button = new QPushButton(QString::fromUtf8(caption), this);
        button->setObjectName(QString::fromUtf8(name));
        // A push button in a QDialog is auto-default unless told otherwise and would take over the
        // Enter key when focused, whatever default Changed() has set.
        button->setAutoDefault(false);
        return button;
    };
    auto* listButtons = new QHBoxLayout;
    bEdit_ = makeButton("bEdit", "&Edit rule");
    bDelete_ = makeButton("bDelete", "&Delete rule");
    bAdd_ = makeButton("bAdd", "&Add rule");
    listButtons->addWidget(bEdit_);
    listButtons->addWidget(bDelete_);
    listButtons->addWidget(bAdd_);
    listButtons->addStretch(1);
    layout->addLayout(listButtons);

    frameEdit_ = new QFrame(this);
    frameEdit_->setObjectName(QStringLiteral("frameEdit"));
    frameEdit_->setFrameShape(QFrame::StyledPanel);
    auto* edit = new QGridLayout(frameEdit_);
    cboMetricClass_ = new QComboBox(frameEdit_);
    cboMetricClass_->setObjectName(QStringLiteral("cboMetricClass"));
    cboMetricName_ = new QComboBox(frameEdit_);
    cboMetricName_->setObjectName(QStringLiteral("cboMetricName"));
    cboCondition_ = new QComboBox(frameEdit_);
    cboCondition_->setObjectName(QStringLiteral("cboCondition"));
    for (size_t i = 0; i < 2; ++i) {
        limits_[i] = new QLineEdit(frameEdit_);
        limits_[i]->setObjectName(QStringLiteral("Limit%1").arg(i));
        // The filter sees a key before the line edit does, which lets eventFilter() drop it.
        limits_[i]->installEventFilter(this);
    }
    rangeLine_ = new QLabel(QStringLiteral("\u2013"), frameEdit_);
    rangeLine_->setObjectName(QStringLiteral("RangeLine"));
    lblMetricName_ = new QLabel(frameEdit_);
    lblMetricName_->setObjectName(QStringLiteral("lblMetricName"));
    bSave_ = new QPushButton(QStringLiteral("&Save rule"), frameEdit_);
    bSave_->setObjectName(QStringLiteral("bSave"));
    bDiscard_ = new QPushButton(QStringLiteral("&Discard"), frameEdit_);
    bDiscard_->setObjectName(QStringLiteral("bDiscard"));
    bDiscard_->setAutoDefault(false);
    edit->addWidget(cboMetricClass_, 0, 0);
    edit->addWidget(cboMetricName_, 0, 1);
    edit->addWidget(cboCondition_, 0, 2);
    edit->addWidget(limits_[0], 0, 3);
    edit->addWidget(rangeLine_, 0, 4);
    edit->addWidget(limits_[1], 0, 5);
    edit->addWidget(lblMetricName_, 1, 0, 1, 4);
    edit->addWidget(bSave_, 1, 4, 1, 1);
    edit->addWidget(bDiscard_, 1, 5, 1, 1);
    layout->addWidget(frameEdit_);

    lblReadOnly_ = new QLabel(QStringLiteral("Default limits are not editable"), this);
    lblReadOnly_->setObjectName(QStringLiteral("lblReadOnly"));
    lblReadOnly_->hide();
    layout->addWidget(lblReadOnly_);
    closeRow_ = new QHBoxLayout;
    bCancel_ = makeButton("bCancel", "Cancel");
    bOK_ = makeButton("bOK", "A&ccept");
    // The row holds three items after this: the stretch, Accept and Cancel. Changed() takes a
    // count of 3 as the sign that the second, centring stretch has not been added yet, so another
    // item in this row means changing that test too.
    closeRow_->addStretch(1);
    closeRow_->addWidget(bOK_);
    closeRow_->addWidget(bCancel_);
    layout->addLayout(closeRow_);

    // The grid's cell font follows the buttons', its header font the cells'.
    OwnerGrid& grid = grid_->Grid();
    grid.SetCellFont(ToPropertyFont(bEdit_->font()));
    grid.SetHeaderFont(ToPropertyFont(bEdit_->font()));
    grid.SetColumns(2);
    grid.SetColumnCaption(1, u"Metric");
    grid.SetColumnCaption(2, u"Rule");
    grid.SetColumnAlignment(1, 0);
    grid.SetColumnAlignment(2, 0);
    grid.SetColumnWidth(1, 160);
    grid.SetColumnWidth(2, 250);
    // The grid gets a bare pointer, and gridRows_ keeps the ownership; the destructor has to take
    // the pointer back.
    grid_->SetOwner(gridRows_.get());
    grid_->SetPrompts(&TheHost().Prompts(), u"Tallyscope");

    // textEdited reports typing but not setText(), so Changed() can write the field without
    // calling SetName() again. The limit fields rely on the same rule.
    connect(txtName_, &QLineEdit::textEdited, this,
            [this](const QString& text) { logic_.SetName(text.toStdU16String()); });
    connect(cboMetricClass_, &QComboBox::activated, this,
            [this](int index) { logic_.MetricClassChosen(index); });
    connect(cboMetricName_, &QComboBox::activated, this,
            [this](int index) { logic_.MetricNameChosen(index); });
    connect(cboCondition_, &QComboBox::activated, this, [this](int index) { logic_.ConditionChosen(index); });
    for (int field = 0; field < 2; ++field)
        connect(limits_[static_cast<size_t>(field)], &QLineEdit::textEdited, this,
                [this, field](const QString& text) { logic_.SetLimit(field, text.toStdU16String()); });
    connect(bAdd_, &QPushButton::clicked, this, [this] { logic_.AddClicked(); });
    connect(bEdit_, &QPushButton::clicked, this, [this] { logic_.EditClicked(); });
    connect(bDelete_, &QPushButton::clicked, this, [this] { logic_.DeleteClicked(); });
    connect(bSave_, &QPushButton::clicked, this, [this] { logic_.SaveClicked(); });
    connect(bDiscard_, &QPushButton::clicked, this, [this] { logic_.DiscardClicked(); });
    connect(bOK_, &QPushButton::clicked, this, [this] { logic_.AcceptClicked(); });
    connect(bCancel_, &QPushButton::clicked, this, [this] { logic_.CancelClicked(); });
    // Brings the new widgets in line with the logic's initial state before the window is first
    // shown.
    Changed();
}

// gridRows_ is destroyed right after this body, while the grid, a child widget, lives on until the
// QDialog base is destroyed. Detaching the owner here keeps the grid from holding a dangling
// pointer in between.
MetricLimitsWindow::~MetricLimitsWindow() {
    grid_->SetOwner(nullptr);
}

// The caller owns the window through the returned pointer. When no window of the application is
// active, activeWindow() is null and the editor opens without a parent.
std::unique_ptr<LimitSetEditor> MetricLimitsWindows::NewEditor() {
    return std::make_unique<MetricLimitsWindow>(QApplication::activeWindow());
}

// The name must be one given to a button in the constructor, such as "bEdit" or "bSave":
// findChild() returns null for an unknown name, and the result is dereferenced unchecked.
QPushButton& MetricLimitsWindow::Button(const QString& objectName) {
    return *findChild<QPushButton*>(objectName);
}

// Blocks in a nested event loop until the dialog ends. The result of exec() is dropped, so the
// outcome has to be read from the logic.
void MetricLimitsWindow::RunModal() {
    exec();
}

// The code is Accepted however the logic came to end the dialog, because RunModal() does not look
// at it.
void MetricLimitsWindow::EndModal() {
    done(QDialog::Accepted);
}

// Copies the complete state on each call instead of tracking what changed, so the logic can alter
// several values and report once. The order matters near the end: enabling comes before focus, and
// RequestsDone() after both cursor and focus.
void MetricLimitsWindow::Changed() {
    const LimitEditorControls& c = logic_.Controls();
    mirroring_ = true;
    setWindowTitle(Q(c.Caption));
    // setText() moves the text cursor to the end and clears the undo history. Skipping equal text
    // lets the user type in the middle of a name without the cursor jumping.
    if (txtName_->text() != Q(c.Name)) txtName_->setText(Q(c.Name));
    txtName_->setEnabled(c.NameEnabled);
    // A child of a disabled frame stays disabled whatever its own flag says, so an edit field can
    // be used only when both FrameEnabled and EditFieldsEnabled are true.
    frameEdit_->setEnabled(c.FrameEnabled);
    Mirror(*cboMetricClass_, c.MetricClass);
    Mirror(*cboMetricName_, c.MetricName);
    Mirror(*cboCondition_, c.Condition);
    for (size_t i = 0; i < 2; ++i) {
        const std::u16string& text = i == 0 ? c.Limit0 : c.Limit1;
        if (limits_[i]->text() != Q(text)) limits_[i]->setText(Q(text));
    }
    limits_[0]->setVisible(c.Limit0Visible);
    limits_[1]->setVisible(c.Limit1Visible);
    // The dash belongs to a range, so it comes and goes with the second limit.
    rangeLine_->setVisible(c.Limit1Visible);
    lblMetricName_->setText(Q(c.MetricFullName));
    for (QWidget* field :
         {static_cast<QWidget*>(cboMetricClass_), static_cast<QWidget*>(cboMetricName_),
          static_cast<QWidget*>(cboCondition_), static_cast<QWidget*>(limits_[0]),
          static_cast<QWidget*>(limits_[1]), static_cast<QWidget*>(bSave_), static_cast<QWidget*>(bDiscard_)})
        field->setEnabled(c.EditFieldsEnabled);
    bAdd_->setEnabled(c.AddEnabled);
    bOK_->setEnabled(c.AcceptEnabled);
    bOK_->setVisible(c.AcceptVisible);
    bEdit_->setEnabled(c.EditEnabled);
    bDelete_->setEnabled(c.DeleteEnabled);
    grid_->setEnabled(c.GridEnabled);
    bCancel_->setText(Q(c.CancelCaption));
    // A centred Close: as much room on its right as on its left.
    if (c.CancelCentred && closeRow_->count() == 3) closeRow_->addStretch(1);
    lblReadOnly_->setVisible(c.ReadOnlyLabelVisible);
    // The three tests compare against one value, so at most one of these buttons becomes the
    // default.
    bSave_->setDefault(c.Default == LimitEditorDefault::Save);
    bOK_->setDefault(c.Default == LimitEditorDefault::Accept);
    bCancel_->setDefault(c.Default == LimitEditorDefault::Close);
    OwnerGrid& grid = grid_->Grid();
    if (grid.Rows() != c.GridRows) grid.SetRows(c.GridRows);
    // A cursor row of 0 or less leaves the grid's cursor where it is. Otherwise the current column
    // is kept, or column 1 used when there is none: row 3 with column 2 current gives (3, 2), with
    // column 0 it gives (3, 1).
    if (c.GridCursorRow > 0)
        grid.PlaceCursor(c.GridCursorRow, grid.GetCurColumn() > 0 ? grid.GetCurColumn() : 1);
    // The text of a rule can change while the row count stays the same, so the refresh does not
    // depend on SetRows() having been called.
    grid.Refresh();
    // Comes after the setEnabled() calls because a disabled widget does not take the keyboard
    // focus.
    switch (c.Focus) {
        case LimitEditorFocus::MetricClass:
            cboMetricClass_->setFocus();
            break;
        case LimitEditorFocus::MetricName:
            cboMetricName_->setFocus();
            break;
        case LimitEditorFocus::Condition:
            cboCondition_->setFocus();
            break;
        case LimitEditorFocus::Limit0:
            limits_[0]->setFocus();
            break;
        case LimitEditorFocus::None:
            break;
    }
    // Called once the cursor and focus values have been applied; nothing reads c after it.
    logic_.RequestsDone();
    // Any return added above must also clear the flag, or GridRows would go on ignoring the user's
    // row changes.
    mirroring_ = false;
}

// Only digits, "." and Backspace reach a limit field; keys that type nothing (arrows) pass.
bool MetricLimitsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == limits_[0] || watched == limits_[1])) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Backspace arrives as the control character U+0008, which is not printable, so it passes
        // without AcceptsKey() being asked. Returning true swallows a refused key before the field
        // sees it.
        if (!text.isEmpty() && text.at(0).isPrint() && !MetricLimitsEditor::AcceptsKey(text.at(0).unicode()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace codrovan
