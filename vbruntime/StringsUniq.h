#pragma once
// A set of distinct strings numbered (from 1) in the order they were first stored. Strings
// compare without regard to case unless CaseSensitive is set; an existing string keeps its
// number and its first stored form.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace codrovan {

class StringsUniq {
  public:
    StringsUniq();

    bool CaseSensitive() const { return caseSensitive_; }
    // Changing the comparison re-indexes the stored strings; when strings that were distinct
    // become equal, the first stored one answers for them.
    void SetCaseSensitive(bool value);

    // The number of the string, storing it when new.
    std::int32_t Store(std::u16string_view text);
    // The number of the string, 0 when absent.
    std::int32_t Find(std::u16string_view text) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // The string with a number (1-based); empty outside the range.
    std::u16string Item(std::int32_t number) const;
    // Stores every string of another set.
    void Join(const StringsUniq& other);
    // All strings in insertion order (element 0 holds number 1).
    const std::vector<std::u16string>& GetUnsortedList() const { return items_; }
    // All strings in sorted order: without regard to case (ties in character-code order), or in
    // character-code order when CaseSensitive.
    std::vector<std::u16string> GetSortedList() const;

  private:
    struct Hash {
        using is_transparent = void;
        bool caseSensitive;
        std::size_t operator()(std::u16string_view s) const;
    };
    struct Equal {
        using is_transparent = void;
        bool caseSensitive;
        bool operator()(std::u16string_view a, std::u16string_view b) const;
    };
    void Reindex();

    bool caseSensitive_ = false;
    std::vector<std::u16string> items_;
    std::unordered_map<std::u16string, std::int32_t, Hash, Equal> index_;
};

}  // namespace codrovan
