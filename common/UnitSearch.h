#pragma once
// Searches for single code units. The scanners of code lines seek a few marks (quotes,
// apostrophes, colons, line breaks) that long stretches of a line do not hold: eight units are
// tested at a time where the processor allows it.
#include <cstddef>
#include <string_view>

namespace codrovan::UnitSearch {

// The first index at or after `from` of a unit that is a, b or c (repeat one to seek fewer);
// npos when none.
size_t FindAnyOf3(std::u16string_view text, size_t from, char16_t a, char16_t b, char16_t c);

}  // namespace codrovan::UnitSearch
