#pragma once
// The program's one property bag: what a control keeps of its design settings between sessions.
// Values are written in the order the control writes them, a value equal to its default is left
// out, and names are matched without regard to case when read back.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace codrovan {

// A font as a control stores it.
struct PropertyFont {
    std::u16string name;
    float size = 0;
    bool bold = false, italic = false, underline = false, strikethrough = false;
    bool operator==(const PropertyFont&) const = default;
};

class PropertyBag {
  public:
    using Value = std::variant<bool, int32_t, float, std::u16string, PropertyFont>;
    using Entry = std::pair<std::u16string, Value>;

    // Appends the value unless it equals the default; a name already written is replaced in place.
    void WriteProperty(std::u16string_view name, const Value& value, const Value& defaultValue);
    // The stored value, or the default when the name is missing or holds another type.
    Value ReadProperty(std::u16string_view name, const Value& defaultValue) const;
    template <class T>
    T Read(std::u16string_view name, const T& defaultValue) const {
        return std::get<T>(ReadProperty(name, Value(defaultValue)));
    }
    bool Contains(std::u16string_view name) const { return Find(name) != nullptr; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // The names in their written order.
    std::vector<std::u16string> Names() const;

  private:
    const Entry* Find(std::u16string_view name) const;
    std::vector<Entry> entries_;
};

}  // namespace codrovan
