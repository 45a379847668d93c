/*
 * Keeps one loaded selection in step with the list of selections, the metric rows of a tab and the
 * stored current selection. Choosing an entry saves the shown selection, loads the chosen one,
 * refills the rows and makes it current. Adding, renaming and deleting end by refilling the list,
 * which runs through that same path. openID_ and changed_ remember the state at opening, so that
 * Result can tell whether it still holds.
 */
#include "tallyscope/MetricSelectionEditor.h"

#include <optional>

#include "platform/Host.h"
#include "platform/UserPrompts.h"
#include "platform/Utf.h"
#include "tallyscope/General.h"

namespace codrovan {
namespace {

// Inclusive upper end of the IDs that FillMetrics tries; a metric with a greater ID would not be
// listed.
constexpr int32_t kLastMetric = 5101;

// The single-line input dialog with the program's title; empty when cancelled.
std::u16string AskName(std::u16string_view prompt, std::u16string_view defaultText) {
    InputBoxRequest request;
    request.prompt = prompt;
    request.title = General::kProgramTitle;
    request.defaultText = defaultText;
    return TheHost().Prompts().InputBox(request).value_or(u"");
}

}  // namespace

MetricSelectionEditor::MetricSelectionEditor(SettingsStore& store) : selection_(store) {
    selection_.Load(selection_.Current());
    FillSelections();
    FillMetrics();
    // Taken after the list is filled, because filling it chooses an entry and can make another
    // selection current. changed_ is cleared last, since that choice also runs SaveShown.
    openID_ = static_cast<int16_t>(selection_.Current());
    changed_ = false;
}

void MetricSelectionEditor::FillSelections() {
    selection_.FillList(selections_);
    if (!selections_.HasSelection() && !selections_.Entries().empty()) selections_.Select(0);
    // Choosing an entry, here as by the user, shows it and makes it current.
    if (selections_.HasSelection()) ChooseSelection(selections_.Selected());
}

void MetricSelectionEditor::ChooseSelection(int32_t index) {
    selections_.Select(index);
    if (!selections_.HasSelection()) return;
    // Must come before Load, which reuses the same object for the chosen entry.
    SaveShown();
    selection_.Load(selections_.GetSelectedItemData());
    FillMetrics();
    selection_.SetCurrent(selection_.GetID());
}

void MetricSelectionEditor::SaveShown() {
    if (selection_.ReadOnly()) return;
    selection_.Save();
    // The save itself sets the flag, not a difference in content: closing with the opening
    // selection shown and writable makes Result true even if no tick changed.
    if (selection_.GetID() == openID_) changed_ = true;
}

void MetricSelectionEditor::FillMetrics() {
    description_.clear();
    rows_.clear();
    for (int32_t id = 1; id <= kLastMetric; ++id) {
        // DATE and DAYS belong to every selection; they are never offered.
        if (id == MetricSelection::kDate || id == MetricSelection::kDays) continue;
        if (!definitions_.MetricSupported(id) || MetricDefinitions::GetMetricClass(id) != tab_) continue;
        // The tick is read from the selection each time, so switching tabs can rebuild the rows
        // freely.
        rows_.push_back({u"mtr" + FromUtf8(std::to_string(id)), id, definitions_.GetMetricName(id, 0),
                         definitions_.GetMetricName(id, 1), selection_.IsSelected(id)});
    }
}

void MetricSelectionEditor::SelectTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    tab_ = tab;
    FillMetrics();
}

bool MetricSelectionEditor::StepTab(bool previous) {
    const int next = previous ? tab_ - 1 : tab_ + 1;
    // There is no wrapping: from tab 4 a forward step gives 5, which equals kTabCount, and the tab
    // stays.
    if (next < 0 || next >= kTabCount) return false;
    SelectTab(next);
    return true;
}

void MetricSelectionEditor::TickRow(size_t row, bool checked) {
    if (row >= rows_.size()) return;
    Row& shown = rows_[row];
    selection_.SetSelected(shown.Metric, checked);
    // On a read-only selection the tick springs back.
    shown.Checked = selection_.IsSelected(shown.Metric);
}

void MetricSelectionEditor::ClickRow(size_t row) {
    if (row >= rows_.size()) return;
    description_ = definitions_.GetMetricName(rows_[row].Metric, 2);
}

void MetricSelectionEditor::Add() {
    const std::u16string name = AskName(u"Add selection:", u"New name");
    if (name.empty()) return;
    SaveShown();
    selection_.Create(name);
    selection_.Save();
    // The new selection is listed, chosen, loaded with DATE and DAYS and made current.
    FillSelections();
    FillMetrics();
}

void MetricSelectionEditor::Delete() {
    if (selection_.ReadOnly()) return;
    if (TheHost().Prompts().MsgBox(u"Delete " + selection_.GetName() + u"?", MsgBoxButtons::vbYesNo,
                                   MsgBoxIcon::vbQuestion,
                                   std::u16string(General::kProgramTitle)) != MsgBoxResult::vbYes)
        return;
    // Compared before the deletion, while GetID still names the selection to be removed.
    if (selection_.GetID() == openID_) {
        changed_ = true;
        openID_ = 0;
    }
    selection_.Delete();
    // Needed before the refill, because FillSelections ends in ChooseSelection, whose SaveShown
    // works on whatever is loaded at that moment.
    selection_.Load(0);
    // No entry matches the empty selection: the first one, "<Simple metrics>", is chosen.
    FillSelections();
}

void MetricSelectionEditor::Rename() {
    if (selection_.ReadOnly()) return;
    const std::u16string name = AskName(u"Rename as:", selection_.GetName());
    if (name.empty()) return;
    if (selection_.GetID() == openID_) changed_ = true;
    selection_.Rename(name);
    SaveShown();
    FillSelections();
}

void MetricSelectionEditor::Close() {
    SaveShown();
}

bool MetricSelectionEditor::Result() const {
    return changed_ || selection_.Current() != openID_;
}

}  // namespace codrovan
