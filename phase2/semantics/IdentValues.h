#pragma once
// The part of the identifier module that reads initial values through the name rules: which
// record or Enum a constant's value or a variable's initializer belongs to. The rest of the module
// is in tables/IdentMod.h.
#include <cstdint>
#include <string>

#include "tables/Tables.h"

namespace codrovan::IdentMod {

// True when the initial-value expression of the constant (or initialized variable) resolves to
// the record or Enum type structNr, directly or through the values of the constants it names.
bool IsValueOfStruct(const IdentRecord& rec, int32_t structNr);

// True when the identifier is of an Enum type and its initial value belongs to another Enum
// (Dim c As Color = Shape.Circle); text receives "Expected: " + its Enum + ". Found: " + the other.
bool HasForeignEnumValue(const IdentRecord& rec, std::u16string& text);

}  // namespace codrovan::IdentMod
