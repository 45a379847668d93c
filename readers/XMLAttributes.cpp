#include "readers/XMLAttributes.h"

#include <algorithm>

#include "platform/VBError.h"
#include "readers/XMLSupport.h"

namespace codrovan {

namespace {

std::u16string Key(std::u16string_view name) {
    std::u16string key(name);
    for (char16_t& c : key) {
        if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
            c = static_cast<char16_t>(c + 32);
    }
    return key;
}

}  // namespace

void XMLAttributes::Change(std::u16string_view name, std::u16string_view newValue) {
    Changed = true;
    SetValue(name, XMLSupport::EscapeText(newValue));
}

void XMLAttributes::Delete(std::u16string_view name) {
    std::u16string key = Key(name);
    if (values_.erase(key) > 0) {
        names_.erase(std::remove_if(names_.begin(), names_.end(),
                                    [&](const std::u16string& n) { return Key(n) == key; }),
                     names_.end());
    }
    Changed = true;
}

std::u16string XMLAttributes::Serialized() const {
    std::u16string out;
    for (const std::u16string& name : names_) {
        const std::u16string& raw = values_.at(Key(name));
        char16_t quote = XMLSupport::DecodeEntities(raw).find(u'\'') != std::u16string::npos ? u'"' : u'\'';
        if (!out.empty()) out += u' ';
        out += name;
        out += u'=';
        out += quote;
        out += raw;
        out += quote;
    }
    return out;
}

std::u16string XMLAttributes::Value(std::u16string_view name) const {
    auto it = values_.find(Key(name));
    return it == values_.end() ? std::u16string() : XMLSupport::DecodeEntities(it->second);
}

bool XMLAttributes::Exists(std::u16string_view name) const {
    return values_.count(Key(name)) > 0;
}

void XMLAttributes::SetValue(std::u16string_view name, std::u16string_view newValue) {
    std::u16string key = Key(name);
    if (std::find(names_.begin(), names_.end(), name) != names_.end()) {
        values_[key] = std::u16string(newValue);
        return;
    }
    if (values_.count(key) > 0)
        throw VBError(457, "XMLAttributes.Value",
                      "This key is already associated with an element of this collection");
    names_.emplace_back(name);
    values_.emplace(std::move(key), std::u16string(newValue));
}

}  // namespace codrovan
