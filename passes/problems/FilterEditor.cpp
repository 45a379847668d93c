/*
 * Keeps the filter editor's controls in a map by name, so filters can be shown and saved without a
 * window. Writes go through At, which makes a missing control, while reads go through Get, which
 * answers with defaults and adds nothing. A separate list of names keeps the tagged boxes in the
 * order they were declared, which the sorted map would lose.
 */
#include "passes/problems/FilterEditor.h"

namespace codrovan {

void FilterEditorModel::AddTaggedBox(std::u16string_view control, int32_t rule) {
    Control& box = At(control);
    // Tag 0 means not listed yet, so declaring a box again with another rule changes the rule
    // without listing the box twice.
    if (box.tag == 0) tagOrder_.emplace_back(control);
    box.tag = rule;
}

void FilterEditorModel::AddCombo(std::u16string_view control, std::vector<int32_t> itemData) {
    At(control).itemData = std::move(itemData);
}

const FilterEditorModel::Control& FilterEditorModel::Get(std::u16string_view control) const {
    static const Control kNone;
    const auto it = controls_.find(control);
    // The empty control is static because a reference to it leaves the function.
    return it == controls_.end() ? kNone : it->second;
}

FilterEditorModel::Control& FilterEditorModel::At(std::u16string_view control) {
    auto it = controls_.find(control);
    if (it == controls_.end()) it = controls_.emplace(std::u16string(control), Control{}).first;
    return it->second;
}

int32_t FilterEditorModel::FindItemData(std::u16string_view control, int32_t data) const {
    const auto& items = Get(control).itemData;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == data) return static_cast<int32_t>(i);
    return -1;
}

int32_t FilterEditorModel::SelectedItemData(std::u16string_view control) const {
    const Control& combo = Get(control);
    // SetListIndex stores any index unchecked, so both ends are tested here; an index past the
    // items reads as 0, like no selection.
    if (combo.listIndex < 0 || combo.listIndex >= static_cast<int32_t>(combo.itemData.size())) return 0;
    return combo.itemData[static_cast<size_t>(combo.listIndex)];
}

std::vector<FilterEditorForm::TaggedBox> FilterEditorModel::TaggedBoxes() const {
    std::vector<TaggedBox> boxes;
    for (const auto& name : tagOrder_) boxes.push_back({name, Get(name).tag});
    return boxes;
}

int32_t FilterListModel::FindItemData(int32_t data) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].data == data) return static_cast<int32_t>(i);
    return -1;
}

}  // namespace codrovan
