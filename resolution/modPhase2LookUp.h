#pragma once
// The global name lookup table that phase 2 asks for every word, and the keywords and built-in
// names it holds: a word is a keyword when the table has it in scope 1 at location 0 with the
// keyword result type; the entry's number is the keyword number.
#include <cstdint>
#include <span>
#include <string_view>

#include "resolution/NameLookUp.h"

namespace codrovan {


namespace modPhase2LookUp {

// The result type of keywords and built-in names.
constexpr int16_t kKeywordResultType = 256;

// The global table; nullptr before the first build and after the analysis is emptied.
NameLookUp* GlobalNameLookUp();
// A new, empty table replaces the global one (the replaced table deletes its run files).
NameLookUp& NewGlobalNameLookUp();
void ReleaseGlobalNameLookUp();
// The global table becomes a new, empty and sorted one: what phase 2 may ask after a build that
// was stopped half-way.
void ResetNameLookUp();

// The keyword table in its fixed order, then "activeform", "forms" and, in .NET projects,
// "ctype", "directcast" and "trycast" at every project (scope 3). Adds to the global table.
void AddKeywords();
// AddName(name, 0, 1, 256, number) on the global table.
void AddKeyword(std::u16string_view name, int32_t number);
// AddKeyword for every name, in order.
void AddKeywordGroup(int32_t number, std::span<const std::u16string_view> names);


}  // namespace modPhase2LookUp
}  // namespace codrovan
