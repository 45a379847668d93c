#pragma once
// What the filter dialogs show of problem filters, without any window: the list of filters and the
// controls of the filter editor, named as on the form. The dialogs implement these with real
// widgets; FilterEditorModel and FilterListModel hold the same state in memory.
//
// Control names carry their index in brackets where the form has a control array
// ("cClearReq(8)", "cboClearReq(1)").
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan {

// A list or combo box whose items carry a number each.
class FilterList {
  public:
    virtual ~FilterList() = default;
    virtual void Clear() = 0;
    virtual void AddItemWithData(std::u16string_view text, int32_t data) = 0;
    // Index of the first item with that item data, -1 when none.
    virtual int32_t FindItemData(int32_t data) const = 0;
    // -1 selects nothing.
    virtual void SetListIndex(int32_t index) = 0;
};

class FilterEditorForm {
  public:
    // A check box bound to the Enabled field of one rule by its tag.
    struct TaggedBox {
        std::u16string control;
        int32_t rule = 0;
    };

    virtual ~FilterEditorForm() = default;
    // Loads the form (its controls and lists) before it is first filled.
    virtual void Load() = 0;
    // Check boxes: 0 unchecked, 1 checked, 2 grey; number boxes: their number.
    virtual int32_t Value(std::u16string_view control) const = 0;
    virtual void SetValue(std::u16string_view control, int32_t value) = 0;
    // Text boxes.
    virtual std::u16string Text(std::u16string_view control) const = 0;
    virtual void SetText(std::u16string_view control, std::u16string_view text) = 0;
    virtual void SetEnabled(std::u16string_view control, bool enabled) = 0;
    // Combo boxes: the selected item (-1 none), the item that carries a number, the selected item's
    // number (0 when none is selected).
    virtual int32_t ListIndex(std::u16string_view control) const = 0;
    virtual void SetListIndex(std::u16string_view control, int32_t index) = 0;
    virtual int32_t FindItemData(std::u16string_view control, int32_t data) const = 0;
    virtual int32_t SelectedItemData(std::u16string_view control) const = 0;
    // Every check box whose tag holds a rule number, in the form's control order.
    virtual std::vector<TaggedBox> TaggedBoxes() const = 0;
};

// The editor's controls held in memory; a control that was never set reads as empty, unchecked,
// enabled and without selection.
class FilterEditorModel final : public FilterEditorForm {
  public:
    struct Control {
        int32_t value = 0;
        std::u16string text;
        bool enabled = true;
        int32_t listIndex = -1;
        std::vector<int32_t> itemData;
        int32_t tag = 0;
    };

    // Declares a check box bound by tag, and a combo box with its items' numbers.
    void AddTaggedBox(std::u16string_view control, int32_t rule);
    void AddCombo(std::u16string_view control, std::vector<int32_t> itemData);
    const Control& Get(std::u16string_view control) const;
    int32_t LoadCount() const { return loads_; }

    void Load() override { ++loads_; }
    int32_t Value(std::u16string_view control) const override { return Get(control).value; }
    void SetValue(std::u16string_view control, int32_t value) override { At(control).value = value; }
    std::u16string Text(std::u16string_view control) const override { return Get(control).text; }
    void SetText(std::u16string_view control, std::u16string_view text) override { At(control).text = text; }
    void SetEnabled(std::u16string_view control, bool enabled) override { At(control).enabled = enabled; }
    int32_t ListIndex(std::u16string_view control) const override { return Get(control).listIndex; }
    void SetListIndex(std::u16string_view control, int32_t index) override { At(control).listIndex = index; }
    int32_t FindItemData(std::u16string_view control, int32_t data) const override;
    int32_t SelectedItemData(std::u16string_view control) const override;
    std::vector<TaggedBox> TaggedBoxes() const override;

  private:
    Control& At(std::u16string_view control);

    std::map<std::u16string, Control, std::less<>> controls_;
    std::vector<std::u16string> tagOrder_;
    int32_t loads_ = 0;
};

class FilterListModel final : public FilterList {
  public:
    struct Item {
        std::u16string text;
        int32_t data = 0;
    };
    void Clear() override {
        items.clear();
        listIndex = -1;
    }
    void AddItemWithData(std::u16string_view text, int32_t data) override {
        items.push_back({std::u16string(text), data});
    }
    int32_t FindItemData(int32_t data) const override;
    void SetListIndex(int32_t index) override { listIndex = index; }

    std::vector<Item> items;
    int32_t listIndex = -1;
};

}  // namespace codrovan
