/*
 * Keeps the attributes of a tag as a list in order of appearance. Value, Exists and SetValue look
 * up through Find, which walks the list while it is short and uses a hash index of lower-case keys
 * once it has kIndexFrom entries. The index holds positions in the list, so an addition extends it
 * and a deletion rebuilds it. Values stay raw inside: Change escapes on the way in and Value
 * decodes on the way out.
 */
#include "readers/projects/XMLAttributes.h"

#include <algorithm>

#include "platform/CaseFold.h"
#include "platform/VBError.h"
#include "readers/projects/XMLSupport.h"
#include "vbruntime/TextView.h"

namespace codrovan {

namespace {

// Attribute names are looked up without regard to case.
std::u16string Key(std::u16string_view name) {
    return TextView::Lower(name);
}

}  // namespace

const XMLAttributes::Entry* XMLAttributes::Find(std::u16string_view name) const {
    // An index that is not empty covers the whole list, so a miss in it is final.
    if (!index_.empty()) {
        const auto found = index_.find(Key(name));
        return found == index_.end() ? nullptr : &entries_[found->second];
    }
    for (const Entry& entry : entries_)
        if (CaseFold::EqualsNoCase(entry.name, name)) return &entry;
    return nullptr;
}

void XMLAttributes::Change(std::u16string_view name, std::u16string_view newValue) {
    Changed = true;
    SetValue(name, XMLSupport::EscapeText(newValue));
}

void XMLAttributes::Delete(std::u16string_view name) {
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [&](const Entry& e) { return CaseFold::EqualsNoCase(e.name, name); }),
                   entries_.end());
    // A removal shifts the later entries and so spoils the stored positions. A list that falls
    // from 16 entries to 15 is left without an index and is searched in order again.
    Reindex();
    Changed = true;
}

void XMLAttributes::Clear() {
    std::vector<Entry>().swap(entries_);
    if (!index_.empty()) index_ = {};
    Changed = false;
}

void XMLAttributes::Reindex() {
    index_.clear();
    if (entries_.size() < kIndexFrom) return;
    for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(Key(entries_[i].name), i);
}

std::u16string XMLAttributes::Serialized() const {
    std::u16string out;
    for (const Entry& entry : entries_) {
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

std::u16string XMLAttributes::Value(std::u16string_view name) const {
    const Entry* entry = Find(name);
    return entry ? XMLSupport::DecodeEntities(entry->value) : std::u16string();
}

bool XMLAttributes::Exists(std::u16string_view name) const {
    return Find(name) != nullptr;
}

void XMLAttributes::SetValue(std::u16string_view name, std::u16string_view newValue) {
    // One entry per key: the entry of the key is the one of the same name, if any.
    if (const Entry* found = Find(name)) {
        if (found->name != name)
            throw VBError(457, "XMLAttributes.Value",
                          "This key is already associated with an element of this collection");
        entries_[static_cast<size_t>(found - entries_.data())].value = std::u16string(newValue);
        return;
    }
    entries_.push_back({std::u16string(name), std::u16string(newValue)});
    // The sixteenth entry indexes the whole list at once; from the seventeenth on only the new key
    // is added.
    if (entries_.size() == kIndexFrom)
        Reindex();
    else if (entries_.size() > kIndexFrom)
        index_.emplace(Key(name), entries_.size() - 1);
}

}  // namespace codrovan
