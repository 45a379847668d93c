/*
 * Stores named values as a list in writing order and finds them by a linear search that ignores
 * ASCII case. Writing and reading both take the default, because a value equal to it has no entry.
 */
#include "toolkit/logic/PropertyBag.h"

namespace codrovan {
namespace {

// Property names are ASCII; other units compare as they stand.
bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i], y = b[i];
        if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
        if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

void PropertyBag::WriteProperty(std::u16string_view name, const Value& value, const Value& defaultValue) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (!SameName(it->first, name)) continue;
        // Writing the default over an earlier value removes the entry, so reading yields the
        // default again. The erase invalidates the iterator, which is why the method returns right
        // after.
        if (value == defaultValue)
            entries_.erase(it);
        else
            it->second = value;
        return;
    }
    if (value == defaultValue) return;
    entries_.emplace_back(std::u16string(name), value);
}

PropertyBag::Value PropertyBag::ReadProperty(std::u16string_view name, const Value& defaultValue) const {
    const Entry* entry = Find(name);
    // The result therefore always has the type of the default, and std::get in Read cannot throw:
    // a stored bool read with an int32_t default yields that default.
    if (entry == nullptr || entry->second.index() != defaultValue.index()) return defaultValue;
    return entry->second;
}

std::vector<std::u16string> PropertyBag::Names() const {
    std::vector<std::u16string> names;
    names.reserve(entries_.size());
    for (const Entry& entry : entries_) names.push_back(entry.first);
    return names;
}

const PropertyBag::Entry* PropertyBag::Find(std::u16string_view name) const {
    for (const Entry& entry : entries_)
        if (SameName(entry.first, name)) return &entry;
    return nullptr;
}

}  // namespace codrovan
