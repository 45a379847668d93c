/*
 * Keeps the colours in order in a vector and mirrors values and keys in hash sets, which each
 * change must keep in step.
 */
#include "toolkit/drawing/ColorCollection.h"

#include <string>

namespace codrovan {

int32_t ColorCollection::Item(int32_t index) const {
    return index >= 1 && index <= Count() ? items_[static_cast<size_t>(index - 1)] : 0;
}

void ColorCollection::Add(int32_t value) {
    items_.push_back(value);
    values_.insert(value);
}

bool ColorCollection::Add(int32_t value, const std::u16string& key) {
    // The insert itself tells whether the key is new, so a duplicate leaves items_ and values_
    // untouched.
    if (!keys_.insert(key).second) return false;
    Add(value);
    return true;
}

void ColorCollection::Clear() {
    items_.clear();
    values_.clear();
    keys_.clear();
}

std::u16string ColorKey(int32_t value) {
    std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

}  // namespace codrovan
