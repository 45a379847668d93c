#pragma once
// What the installed fonts say about a font family, asked of fontconfig: whether a family
// exists here exactly as named, and whether its outlines are TrueType or OpenType.
#include <optional>
#include <string_view>

namespace codrovan::FontFormats {

// True when a font of exactly that family (letter case ignored) is installed in TrueType or
// OpenType (CFF) form, false when it is installed only in other forms (bitmap, Type 1);
// empty when no font of the family is installed.
std::optional<bool> IsTrueTypeFamily(std::u16string_view family);

}  // namespace codrovan::FontFormats
