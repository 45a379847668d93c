#pragma once
// How much storage the data of each logical module (class, module, form, structure) and of each
// user-defined type takes: the sum of its module-level variables or fields by declared type and
// array bounds. Strings, Variants and objects have no fixed size and make the total a minimum;
// classic strings take two bytes per character in memory and one in the ANSI form, which is kept
// as a second figure.
#include <cstdint>
#include <string>
#include <string_view>

#include "tables/Tables.h"

namespace codrovan::TypeSize {

// Computes every user-defined type and then every logical module not computed yet.
void CalcTypeSizes();
// Compute and store the size of one logical module or one Struct record (nothing when computed).
void CalcModuleDataSize(int32_t logModuleNr);
void CalcStructSize(int32_t structNr);
// The size of one declared item: its element type times the elements of its array suffix.
TypeSizeInfo GetItemSize(std::u16string_view typeText, std::u16string_view typeChar, TypeRefKind refKind,
                         int32_t refNr, std::u16string_view arraySuffix, int32_t vbModuleNr);
// The size of one element of a type in the language of that version.
TypeSizeInfo GetTypeSize(std::u16string_view typeText, std::u16string_view typeChar, TypeRefKind refKind,
                         int32_t refNr, VBVersionCode version, int32_t vbModuleNr);
// Adds an item to a running total (32-bit sums wrap).
void AddTypeSize(TypeSizeInfo& total, const TypeSizeInfo& item);
// "1,024", "40 [Unicode], 20 [Ansi] (minimum)"; empty when the size is unknown. The version does
// not change the text.
std::u16string FormatTypeSize(const TypeSizeInfo& info, VBVersionCode version);
// The "Module data size" report on the current report device: one name-value line per logical
// module in table order, with no title of its own.
void ReportModuleDataSize();

}  // namespace codrovan::TypeSize
