#pragma once
// The metric selection editor ("Select metrics to view") without its window: which selection is
// chosen and current, which user selections are added, renamed and deleted, which metrics of the
// shown selection are ticked, one metric class per tab. Everything it stores goes through one
// MetricSelection; the thin window mirrors the lists, labels and buttons kept here.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tallyscope/ListModel.h"
#include "tallyscope/MetricSelection.h"

namespace codrovan {

class SettingsStore;

class MetricSelectionEditor {
  public:
    static constexpr std::u16string_view kCaption = u"Select metrics to view";
    static constexpr std::u16string_view kReadOnlyText =
        u"This is a default selection. You cannot modify it. Click Add to create a custom selection.";
    static constexpr int kTabCount = 5;
    // Tab n (from 0) lists the metrics of class n.
    static constexpr std::array<std::u16string_view, kTabCount> kTabCaptions = {
        u"Project", u"&File", u"&Class", u"&Procedure", u"&Variable"};

    struct Row {
        std::u16string Key;  // "mtr" and the metric ID
        int32_t Metric = 0;
        std::u16string Abbreviation;
        std::u16string Name;
        bool Checked = false;
        bool operator==(const Row&) const = default;
    };

    // Loads the dialog: the current selection shown and chosen in the list, the first tab's
    // metrics listed; then records the current selection as the one at opening.
    explicit MetricSelectionEditor(SettingsStore& store);

    const ListModel& Selections() const { return selections_; }
    const MetricSelection& Selection() const { return selection_; }
    int Tab() const { return tab_; }
    const std::vector<Row>& Rows() const { return rows_; }
    const std::u16string& Description() const { return description_; }
    bool ReadOnlyLabelVisible() const { return selection_.ReadOnly(); }
    bool RenameEnabled() const { return !selection_.ReadOnly(); }
    bool DeleteEnabled() const { return !selection_.ReadOnly(); }
    int16_t OpenID() const { return openID_; }
    bool Changed() const { return changed_; }

    // The user chose an entry of the selection list: the shown selection is saved, the chosen one
    // loaded, shown and made current.
    void ChooseSelection(int32_t index);
    // A tab was clicked: its metrics are listed.
    void SelectTab(int tab);
    // Ctrl+Tab (previous: with Shift) in the metric list; false at the first or last tab.
    bool StepTab(bool previous);
    // The user ticked or unticked a row; the row then shows what the selection holds.
    void TickRow(size_t row, bool checked);
    // The user clicked a row: its long description is shown.
    void ClickRow(size_t row);

    void Add();
    void Delete();
    void Rename();
    // Close, or the window's close box: the shown selection is saved.
    void Close();

    // What the dialog answers: True when the selection current at opening was saved, renamed or
    // deleted, or when another selection is current now.
    bool Result() const;

  private:
    void FillSelections();
    void SaveShown();
    void FillMetrics();

    MetricSelection selection_;
    MetricDefinitions definitions_;
    ListModel selections_;
    std::vector<Row> rows_;
    std::u16string description_;
    int tab_ = 0;
    int16_t openID_ = 0;
    bool changed_ = false;
};

}  // namespace codrovan
