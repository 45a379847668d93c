#pragma once
// A list box or combo box as a window's controller keeps it: the entries with their item data and
// the chosen one. The thin window mirrors it into its control, so tests read what the user sees.
#include <cstdint>
#include <string>
#include <vector>

#include "tallyscope/MetricRead.h"

namespace codrovan {

struct ListEntry {
    std::u16string Text;
    int32_t Data = 0;
    bool operator==(const ListEntry&) const = default;
};

class ListModel final : public ListTarget {
  public:
    void Clear() override;
    void AddItem(const std::u16string& text) override { AddItemWithData(text, 0); }
    void AddItemWithData(const std::u16string& text, int32_t data) override;
    int32_t FindItemData(int32_t data) const override;
    // An index outside the entries chooses none.
    void Select(int32_t index) override;
    int32_t GetSelectedItemData() const override;
    void SetTag(const std::u16string& tag) override { tag_ = tag; }

    const std::vector<ListEntry>& Entries() const { return entries_; }
    // The chosen entry; -1 when none.
    int32_t Selected() const { return selected_; }
    bool HasSelection() const { return selected_ >= 0; }
    const std::u16string& Tag() const { return tag_; }

  private:
    std::vector<ListEntry> entries_;
    int32_t selected_ = -1;
    std::u16string tag_;
};

}  // namespace codrovan
