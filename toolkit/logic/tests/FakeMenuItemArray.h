#pragma once
// A menu control array in memory, for tests of the lists that fill menus: element `first` exists
// from the start, as in a window's layout.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/logic/MenuItemArray.h"

namespace codrovan::testing {

class FakeMenuItemArray final : public MenuItemArray {
  public:
    struct Element {
        std::u16string caption, tag;
        bool visible = true, enabled = true, checked = false;
    };

    explicit FakeMenuItemArray(int32_t first = 0) : first_(first) { elements[first]; }

    int32_t UBound() const override { return elements.empty() ? first_ - 1 : elements.rbegin()->first; }
    void Load(int32_t index) override {
        if (elements.count(index) == 0) elements[index] = Element{.visible = false};
    }
    void Unload(int32_t index) override {
        if (index != first_) elements.erase(index);
    }
    void SetCaption(int32_t index, std::u16string_view caption) override { At(index).caption = caption; }
    void SetTag(int32_t index, std::u16string_view tag) override { At(index).tag = tag; }
    void SetVisible(int32_t index, bool visible) override { At(index).visible = visible; }
    void SetEnabled(int32_t index, bool enabled) override { At(index).enabled = enabled; }
    void SetChecked(int32_t index, bool checked) override { At(index).checked = checked; }
    std::u16string Caption(int32_t index) const override { return Get(index).caption; }
    std::u16string Tag(int32_t index) const override { return Get(index).tag; }
    bool Visible(int32_t index) const override { return Get(index).visible; }
    bool Enabled(int32_t index) const override { return Get(index).enabled; }
    bool Checked(int32_t index) const override { return Get(index).checked; }

    // The captions of the visible elements from 1 on, in index order.
    std::vector<std::u16string> VisibleCaptions() const {
        std::vector<std::u16string> captions;
        for (const auto& [index, element] : elements)
            if (index > 0 && element.visible) captions.push_back(element.caption);
        return captions;
    }

    std::map<int32_t, Element> elements;

  private:
    // Setting a property of an element that is not loaded is a fault of the list under test.
    Element& At(int32_t index) {
        auto it = elements.find(index);
        if (it == elements.end()) throw std::out_of_range("menu element not loaded");
        return it->second;
    }
    const Element& Get(int32_t index) const {
        auto it = elements.find(index);
        if (it == elements.end()) throw std::out_of_range("menu element not loaded");
        return it->second;
    }

    int32_t first_;
};

}  // namespace codrovan::testing
