#pragma once
// The limit set editor window (frmMetricLimits) without its widgets: the window's own list of
// rules, the rule shown in the edit fields, browsing and editing, the read-only display of a
// built-in set, and every control's contents and state as the user sees them. The widget
// (ui/MetricLimitsWindow) mirrors the controls after each call; tests read them here.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tallyscope/ListModel.h"
#include "tallyscope/MetricDefinitions.h"
#include "tallyscope/MetricLimits.h"

namespace codrovan {

enum class LimitEditorFocus { None, MetricClass, MetricName, Condition, Limit0 };
enum class LimitEditorDefault { Accept, Save, Close };

// What the window shows, control by control.
struct LimitEditorControls {
    std::u16string Caption = u"Metric limits - Configuration of rules";
    std::u16string Name = u"My rules";
    bool NameEnabled = true;
    bool FrameEnabled = true;
    ListModel MetricClass, MetricName, Condition;
    std::u16string Limit0, Limit1;
    bool Limit0Visible = true, Limit1Visible = false;  // RangeLine goes with Limit1
    std::u16string MetricFullName;                     // lblMetricName
    bool EditFieldsEnabled = false;                    // the three lists, both limits, Save, Discard
    bool AddEnabled = true, AcceptEnabled = true, AcceptVisible = true;
    bool EditEnabled = false, DeleteEnabled = false;
    bool GridEnabled = true;
    std::u16string CancelCaption = u"Cancel";
    bool CancelCentred = false;
    bool ReadOnlyLabelVisible = false;
    LimitEditorDefault Default = LimitEditorDefault::Accept;
    int32_t GridRows = 0;
    int32_t GridCursorRow = 0;  // 0: left where it is
    LimitEditorFocus Focus = LimitEditorFocus::None;
};

// The window around the controller: its modal display, ended by Accept (hidden) or Cancel.
class MetricLimitsEditorView {
  public:
    virtual ~MetricLimitsEditorView() = default;
    virtual void RunModal() = 0;
    virtual void EndModal() = 0;
    // The controls changed; the widget shows them again.
    virtual void Changed() {}
};

class MetricLimitsEditor final : public LimitSetEditor {
  public:
    explicit MetricLimitsEditor(MetricLimitsEditorView& view);

    const LimitEditorControls& Controls() const { return controls_; }
    int32_t SelectedRule() const { return selected_; }
    int32_t EditMode() const { return editMode_; }
    // The widget has moved the focus or the grid's cursor where asked.
    void RequestsDone() {
        controls_.Focus = LimitEditorFocus::None;
        controls_.GridCursorRow = 0;
    }

    // LimitSetEditor.
    void AddRule(const LimitRule& rule) override;
    bool Display(std::u16string_view name, bool editable) override;
    int32_t GetRules() const override { return static_cast<int32_t>(rules_.size()); }
    LimitRule GetRule(int32_t position) const override;
    std::u16string Name() const override { return controls_.Name; }

    // The rule grid: "Procedure CC" and "<=10", "[ 1, 50 ]", ">=.2", "Outliers"; rows beyond the
    // rules are empty.
    std::u16string CellText(int32_t row, int32_t column) const;

    // The user's input.
    void GridRowEntered(int32_t row) { ShowRule(row, false); }
    void MetricClassChosen(int32_t index);
    void MetricNameChosen(int32_t index);
    void ConditionChosen(int32_t index);
    void SetName(std::u16string text) { controls_.Name = std::move(text); }
    void SetLimit(int field, std::u16string text);
    // The key filter of both limit fields: digits, "." and Backspace pass.
    static bool AcceptsKey(char16_t key);
    void AddClicked();
    void EditClicked();
    void DeleteClicked();
    void SaveClicked();
    void DiscardClicked();
    void AcceptClicked();
    void CancelClicked();

    // The metric list of a class: every supported ID but the project's date and days.
    void FillMetricNames(int32_t metricClass);

  private:
    void ShowRule(int32_t row, bool moveCursor);
    bool StoreRule();
    void DeleteRule(int32_t position);
    void NewRule();
    bool ValidateRule(bool showMessages);
    void SetEditMode(int32_t mode);
    void ShowLimitFields();
    double LimitValue(int field) const;
    void Message(const std::u16string& text) const;
    void Changed() {
        if (ready_) view_.Changed();
    }

    MetricLimitsEditorView& view_;
    std::vector<LimitRule> rules_;
    int32_t selected_ = 0;
    MetricDefinitions definitions_;
    int32_t editMode_ = 0;
    bool editable_ = false;
    bool accepted_ = false;
    bool ready_ = false;  // the view is not built while the controller is
    LimitEditorControls controls_;
};

}  // namespace codrovan
