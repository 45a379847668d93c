#include "database/ViewList.h"

#include "common/Sorter.h"
#include "common/VBBuiltins.h"

namespace codrovan {

int CompareViewText(const std::u16string& a, const std::u16string& b) {
    return VBBuiltins::StrComp(a, b, VBBuiltins::CompareMethod::Text);
}

void SortViewKeys(std::vector<std::u16string>& keys, const std::function<void(int32_t, int32_t)>& swapItems) {
    Sorter sorter([&keys](int32_t a, int32_t b) { return CompareViewText(keys[a - 1], keys[b - 1]); },
                  [&keys, &swapItems](int32_t a, int32_t b) {
                      std::swap(keys[a - 1], keys[b - 1]);
                      swapItems(a, b);
                  });
    sorter.QuickSort(1, static_cast<int32_t>(keys.size()));
}

}  // namespace codrovan
