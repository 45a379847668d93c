/*
 * Keeps the attributes of an element in entries_, in the order they were added, and writes them
 * back as text. Each entry holds the name as spelled, a lower-case key for lookup and the value in
 * its escaped form. Change escapes on the way in and Value decodes on the way out, while SetValue
 * stores what it is given.
 */
#include "readers/XMLAttributes.h"

#include <algorithm>

#include "common/TextView.h"
#include "platform/VBError.h"
#include "readers/XMLSupport.h"

namespace codrovan {

namespace {

// Attribute names are looked up without regard to case.
std::u16string Key(std::u16string_view name) {
    return TextView::Lower(name);
}

}  // namespace

// Compares exactly, so the key must already have gone through Key.
const XMLAttributes::Entry* XMLAttributes::FindKey(std::u16string_view key) const {
    for (const Entry& entry : entries_)
        if (entry.key == key) return &entry;
    return nullptr;
}

void XMLAttributes::Change(std::u16string_view name, std::u16string_view newValue) {
    Changed = true;
    SetValue(name, XMLSupport::EscapeText(newValue));
}

void XMLAttributes::Delete(std::u16string_view name) {
    const std::u16string key = Key(name);
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; }),
        entries_.end());
    // Set even when no entry had that name.
    Changed = true;
}

std::u16string XMLAttributes::Serialized() const {
    std::u16string out;
    for (const Entry& entry : entries_) {
        // The decoded value is searched so that an apostrophe written as an entity counts too:
        // such a value goes in double quotes, others in single ones.
        char16_t quote =
            XMLSupport::DecodeEntities(entry.value).find(u'\'') != std::u16string::npos ? u'"' : u'\'';
        if (!out.empty()) out += u' ';
        out += entry.name;
        out += u'=';
        out += quote;
        out += entry.value;
        out += quote;
    }
    return out;
}

// A missing attribute and an empty one both give an empty string; Exists tells them apart.
std::u16string XMLAttributes::Value(std::u16string_view name) const {
    const Entry* entry = FindKey(Key(name));
    return entry ? XMLSupport::DecodeEntities(entry->value) : std::u16string();
}

bool XMLAttributes::Exists(std::u16string_view name) const {
    return FindKey(Key(name)) != nullptr;
}

// A name spelled exactly alike is overwritten in place. One differing just in case is refused, so
// with "Id" present, setting "ID" throws 457, although Value finds it under either spelling.
void XMLAttributes::SetValue(std::u16string_view name, std::u16string_view newValue) {
    for (Entry& entry : entries_) {
        if (entry.name == name) {
            entry.value = std::u16string(newValue);
            return;
        }
    }
    std::u16string key = Key(name);
    if (FindKey(key))
        throw VBError(457, "XMLAttributes.Value",
                      "This key is already associated with an element of this collection");
    entries_.push_back({std::u16string(name), std::move(key), std::u16string(newValue)});
}

}  // namespace codrovan
