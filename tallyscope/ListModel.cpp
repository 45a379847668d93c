/*
 * Keeps selected_ at -1 or at a valid index of entries_, which GetSelectedItemData relies on when
 * it indexes without a further check.
 */
#include "tallyscope/ListModel.h"

namespace codrovan {

void ListModel::Clear() {
    entries_.clear();
    selected_ = -1;
}

void ListModel::AddItemWithData(const std::u16string& text, int32_t data) {
    entries_.push_back({text, data});
}

// With duplicate data the first entry wins.
int32_t ListModel::FindItemData(int32_t data) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Data == data) return static_cast<int32_t>(i);
    return -1;
}

void ListModel::Select(int32_t index) {
    selected_ = index >= 0 && size_t(index) < entries_.size() ? index : -1;
}

int32_t ListModel::GetSelectedItemData() const {
    return selected_ >= 0 ? entries_[size_t(selected_)].Data : 0;
}

}  // namespace codrovan
