/*
 * Holds the rule list of the limit editor window and decides what its controls show, leaving the
 * display to the view. A caller passes rules in with AddRule, runs Display, and after acceptance
 * reads them back with GetRules and GetRule. While the window runs, edits live in controls_ until
 * SaveClicked has StoreRule copy them into the rule at selected_. selected_ counts from 1 and is 0
 * when no rule is chosen; editMode_ separates choosing a row from editing one.
 */
#include "tallyscope/MetricLimitsEditor.h"

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan {

namespace {

// The first two are kept out of the metric list offered for rules; the third is what a new rule
// starts with.
constexpr int32_t kProjectDate = 1000, kProjectDays = 1001, kProjectLines = 1002;
constexpr int32_t kLastMetricId = 5101;

}  // namespace

MetricLimitsEditor::MetricLimitsEditor(MetricLimitsEditorView& view) : view_(view) {
    const char16_t* const classes[] = {u"Project", u"File", u"Class", u"Procedure", u"Variable"};
    for (int32_t c = 0; c < 5; ++c) controls_.MetricClass.AddItemWithData(classes[c], c);
    // The position is stored as item data and must equal the LimitType value: "range" is item 1,
    // as RangeLimit is 1.
    const char16_t* const conditions[] = {u"<=", u"range", u">=", u"Outliers", u"Extreme outliers"};
    for (int32_t c = 0; c < 5; ++c) controls_.Condition.AddItemWithData(conditions[c], c);
    SetEditMode(0);
    ready_ = true;
}

void MetricLimitsEditor::AddRule(const LimitRule& rule) {
    rules_.push_back(rule);
}

LimitRule MetricLimitsEditor::GetRule(int32_t position) const {
    if (position < 1 || position > GetRules()) return {};
    return rules_[static_cast<size_t>(position - 1)];
}

bool MetricLimitsEditor::Display(std::u16string_view name, bool editable) {
    editable_ = editable;
    if (!editable) {
        controls_.AddEnabled = controls_.EditEnabled = controls_.DeleteEnabled = false;
        controls_.FrameEnabled = false;
        controls_.AcceptVisible = false;
        controls_.CancelCaption = u"Close";
        // SetEditMode leaves this value alone, so Close stays the default button.
        controls_.Default = LimitEditorDefault::Close;
        controls_.CancelCentred = true;
        controls_.ReadOnlyLabelVisible = true;
        controls_.NameEnabled = false;
        controls_.Caption = u"Metric limits - " + std::u16string(name);
    }
    // Cleared before the window runs, so ending it in any way other than AcceptClicked counts as a
    // cancel.
    accepted_ = false;
    controls_.Name = std::u16string(name);
    controls_.GridRows = GetRules();
    Changed();
    view_.RunModal();
    return editable_ && accepted_;
}

std::u16string MetricLimitsEditor::CellText(int32_t row, int32_t column) const {
    if (row < 1 || row > GetRules()) return {};
    const LimitRule& rule = rules_[static_cast<size_t>(row - 1)];
    if (column == 1)
        return MetricDefinitions::GetMetricClassName(MetricDefinitions::GetMetricClass(rule.Metric), false) +
               u" " + definitions_.GetMetricName(rule.Metric, 0);
    switch (static_cast<LimitType>(rule.LimitType)) {
        case LimitType::MaxLimit:
            return u"<=" + MetricLimits::NumberText(rule.LimitMin);
        case LimitType::RangeLimit:
            return u"[ " + MetricLimits::NumberText(rule.LimitMin) + u", " +
                   MetricLimits::NumberText(rule.LimitMax) + u" ]";
        case LimitType::MinLimit:
            return u">=" + MetricLimits::NumberText(rule.LimitMin);
        case LimitType::OutlierLimit:
            return u"Outliers";
        case LimitType::ExtremeOutlierLimit:
            return u"Extreme outliers";
    }
    return {};
}

// ---- the edit fields

void MetricLimitsEditor::ShowRule(int32_t row, bool moveCursor) {
    controls_.MetricFullName.clear();
    if (row >= 1 && row <= GetRules()) {
        const LimitRule& rule = rules_[static_cast<size_t>(row - 1)];
        const int32_t metricClass = MetricDefinitions::GetMetricClass(rule.Metric);
        // The order matters: choosing the class refills the metric list, so the metric can be
        // picked only afterwards. The limits come last because ConditionChosen compares the texts
        // still in the fields and may overwrite the upper one.
        MetricClassChosen(controls_.MetricClass.FindItemData(metricClass));
        if (!controls_.MetricClass.HasSelection()) controls_.MetricName.Clear();
        controls_.MetricName.Select(-1);
        MetricNameChosen(controls_.MetricName.FindItemData(rule.Metric));
        ConditionChosen(controls_.Condition.FindItemData(rule.LimitType));
        controls_.Limit0 = MetricLimits::NumberText(rule.LimitMin);
        controls_.Limit1 = MetricLimits::NumberText(rule.LimitMax);
        selected_ = row;
        controls_.DeleteEnabled = controls_.EditEnabled = editable_;
    } else {
        controls_.MetricClass.Select(-1);
        controls_.MetricName.Clear();
        controls_.Condition.Select(-1);
        ShowLimitFields();
        controls_.Limit0.clear();
        controls_.Limit1.clear();
        selected_ = 0;
        controls_.DeleteEnabled = controls_.EditEnabled = false;
    }
    if (moveCursor) controls_.GridCursorRow = selected_;
    Changed();
}

void MetricLimitsEditor::MetricClassChosen(int32_t index) {
    controls_.MetricClass.Select(index);
    controls_.MetricFullName.clear();
    FillMetricNames(controls_.MetricClass.GetSelectedItemData());
    Changed();
}

void MetricLimitsEditor::FillMetricNames(int32_t metricClass) {
    controls_.MetricName.Clear();
    // GetMetricClass puts everything below 2000 in class 0, so the support test is what keeps 0 to
    // 999 out.
    for (int32_t id = 0; id <= kLastMetricId; ++id) {
        if (id == kProjectDate || id == kProjectDays) continue;
        if (MetricDefinitions::GetMetricClass(id) != metricClass || !definitions_.MetricSupported(id))
            continue;
        controls_.MetricName.AddItemWithData(definitions_.GetMetricName(id, 0), id);
    }
}

void MetricLimitsEditor::MetricNameChosen(int32_t index) {
    controls_.MetricName.Select(index);
    controls_.MetricFullName = controls_.MetricName.HasSelection()
                                   ? definitions_.GetMetricName(controls_.MetricName.GetSelectedItemData(), 1)
                                   : std::u16string();
    Changed();
}

void MetricLimitsEditor::ConditionChosen(int32_t index) {
    controls_.Condition.Select(index);
    ShowLimitFields();
    // Switching "<= 5" with an upper limit of 0 to a range would give 5 to 0, which ValidateRule
    // rejects; raising the upper limit to the lower makes it 5 to 5.
    if (controls_.Condition.HasSelection() &&
        controls_.Condition.GetSelectedItemData() == static_cast<int32_t>(LimitType::RangeLimit) &&
        LimitValue(0) > LimitValue(1))
        controls_.Limit1 = MetricLimits::NumberText(LimitValue(0));
    Changed();
}

void MetricLimitsEditor::ShowLimitFields() {
    const int32_t type = controls_.Condition.HasSelection() ? controls_.Condition.GetSelectedItemData() : 0;
    controls_.Limit0Visible = type != 3 && type != 4;
    controls_.Limit1Visible = type == 1;
}

void MetricLimitsEditor::SetLimit(int field, std::u16string text) {
    (field == 0 ? controls_.Limit0 : controls_.Limit1) = std::move(text);
}

bool MetricLimitsEditor::AcceptsKey(char16_t key) {
    // A minus sign is refused. A second point passes, and LimitValue then reads the text up to it.
    return (key >= u'0' && key <= u'9') || key == u'.' || key == 8;
}

// Val reads up to the first character that does not continue a number: "1.2.3" is 1.2. A number
// too large for a Double ("1e999") reads as none, as text that is no number does: the window's
// slots call the editor directly and catch no error, so Val's Overflow would leave the event loop.
double MetricLimitsEditor::LimitValue(int field) const {
    return VBBuiltins::ValOrNothing(field == 0 ? controls_.Limit0 : controls_.Limit1).value_or(0);
}

// Mode 1 opens the fields and locks the grid, Add, Edit and Accept, so no other row can be picked
// and the list cannot be accepted with a rule half edited. Add and Accept are enabled without
// regard to editable_, so a read-only window must not come here once Display has set it up.
void MetricLimitsEditor::SetEditMode(int32_t mode) {
    editMode_ = mode;
    const bool editing = mode == 1;
    controls_.EditFieldsEnabled = editing;
    controls_.AddEnabled = !editing;
    controls_.AcceptEnabled = !editing;
    controls_.EditEnabled = !editing && selected_ != 0;
    controls_.GridEnabled = !editing;
    if (controls_.Default != LimitEditorDefault::Close)
        controls_.Default = editing ? LimitEditorDefault::Save : LimitEditorDefault::Accept;
    Changed();
}

void MetricLimitsEditor::Message(const std::u16string& text) const {
    TheHost().Prompts().MsgBox(text, MsgBoxButtons::vbOKOnly, MsgBoxIcon::vbExclamation, u"");
}

// ---- the buttons

void MetricLimitsEditor::NewRule() {
    // The new rule is valid as it stands, metric 1002 at least 0, and joins the list at once so
    // that StoreRule has a row to write to.
    rules_.push_back({kProjectLines, static_cast<int32_t>(LimitType::MinLimit), 0, 0});
    // The grid needs the new row before ShowRule puts the cursor on it.
    controls_.GridRows = GetRules();
    ShowRule(GetRules(), true);
}

void MetricLimitsEditor::AddClicked() {
    NewRule();
    SetEditMode(1);
    controls_.Focus = LimitEditorFocus::MetricClass;
    Changed();
}

void MetricLimitsEditor::EditClicked() {
    if (selected_ == 0) {
        Message(u"No rule selected.");
        return;
    }
    SetEditMode(1);
    // Outlier rules show no limit field, so the condition gets the focus there.
    controls_.Focus = controls_.Limit0Visible ? LimitEditorFocus::Limit0 : LimitEditorFocus::Condition;
    Changed();
}

void MetricLimitsEditor::DeleteRule(int32_t position) {
    if (position >= 1 && position <= GetRules()) rules_.erase(rules_.begin() + (position - 1));
}

void MetricLimitsEditor::DeleteClicked() {
    if (selected_ == 0) {
        Message(u"No rule selected.");
        return;
    }
    DeleteRule(selected_);
    // Deleting row 3 of 3 selects row 2, and deleting the only row leaves 0, for which ShowRule
    // empties the fields. Otherwise the next rule has moved up into the same position.
    if (selected_ > GetRules()) selected_ = GetRules();
    // The cursor moves to a remaining row before the grid shrinks.
    ShowRule(selected_, true);
    controls_.GridRows = GetRules();
    SetEditMode(0);
}

bool MetricLimitsEditor::ValidateRule(bool showMessages) {
    if (controls_.MetricName.GetSelectedItemData() <= 0) {
        if (showMessages) {
            Message(u"No metric selected.");
            controls_.Focus = LimitEditorFocus::MetricName;
        }
        return false;
    }
    // Only a range has two limits to compare; equal ones are allowed, so 5 to 5 passes.
    if (controls_.Condition.GetSelectedItemData() != static_cast<int32_t>(LimitType::RangeLimit) ||
        !controls_.Condition.HasSelection())
        return true;
    if (LimitValue(1) < LimitValue(0)) {
        if (showMessages) {
            Message(u"Invalid range. Lower limit must not exceed upper limit.");
            controls_.Focus = LimitEditorFocus::Limit0;
        }
        return false;
    }
    return true;
}

// Both limits are kept whatever the type: a rule switched to "Outliers" keeps the hidden values.
bool MetricLimitsEditor::StoreRule() {
    // Checked again without messages; on failure the rule keeps its old values.
    if (selected_ < 1 || selected_ > GetRules() || !ValidateRule(false)) return false;
    LimitRule& rule = rules_[static_cast<size_t>(selected_ - 1)];
    rule.Metric = controls_.MetricName.GetSelectedItemData();
    rule.LimitType = controls_.Condition.GetSelectedItemData();
    rule.LimitMin = LimitValue(0);
    rule.LimitMax = LimitValue(1);
    return true;
}

void MetricLimitsEditor::SaveClicked() {
    if (!ValidateRule(true)) {
        // Edit mode stays on so that the entry can be corrected, with the focus where ValidateRule
        // put it.
        Changed();
        return;
    }
    StoreRule();
    SetEditMode(0);
}

void MetricLimitsEditor::DiscardClicked() {
    // Unsaved changes exist only in the fields, so showing the stored rule again undoes them.
    ShowRule(selected_, true);
    SetEditMode(0);
}

void MetricLimitsEditor::AcceptClicked() {
    // Display reads this flag when the modal run is over, so it is set before ending it;
    // CancelClicked leaves it false.
    accepted_ = true;
    view_.EndModal();
}

void MetricLimitsEditor::CancelClicked() {
    view_.EndModal();
}

}  // namespace codrovan
