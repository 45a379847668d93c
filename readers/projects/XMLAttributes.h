#pragma once
// The attributes of one start tag or processing instruction: names in order of first appearance,
// values kept in their raw XML form (entity references not decoded) so that an unchanged tag can
// be written back exactly as read.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codrovan {

class XMLAttributes {
  public:
    // Marks the set changed and stores the value escaped.
    void Change(std::u16string_view name, std::u16string_view newValue);
    // Removes the name and its value (nothing when absent) and marks the set changed.
    void Delete(std::u16string_view name);
    // name='value' pairs separated by one blank, values as stored; the double quote is used when
    // the decoded value contains an apostrophe.
    std::u16string Serialized() const;
    // The stored value with entity references decoded; empty when the name is absent. Names are
    // matched without regard to letter case.
    std::u16string Value(std::u16string_view name) const;
    // Stores the value unchanged (the parser's raw form). A name already present (same letter
    // case) keeps its position; a name that differs from a present one only in letter case is
    // refused with error 457.
    void SetValue(std::u16string_view name, std::u16string_view newValue);

    bool Exists(std::u16string_view name) const;
    // Empties the set as a new one is, and gives its room back.
    void Clear();
    // Room for this many entries, for a set filled at once.
    void Reserve(size_t count) { entries_.reserve(count); }
    long Count() const { return static_cast<long>(entries_.size()); }

    bool Changed = false;

  private:
    // A tag has few attributes: a short list searched in order beats a hash table. A damaged
    // file may give one tag thousands, so past kIndexFrom entries the keys are indexed.
    static constexpr size_t kIndexFrom = 16;
    // The lower-case key of a name is made only for the index: a short list compares the names
    // without regard to case (lowered unit by unit, as the key is), so that a look-up or a set
    // from the parser makes no text of its own.
    struct Entry {
        std::u16string name;
        std::u16string value;
    };
    const Entry* Find(std::u16string_view name) const;
    void Reindex();

    std::vector<Entry> entries_;
    std::unordered_map<std::u16string, size_t> index_;  // key → entry, from kIndexFrom entries on
};

}  // namespace codrovan
