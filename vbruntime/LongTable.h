#pragma once
// Sort orders of number tables: which position each value had, listed in ascending order of value.
#include <vector>

namespace codrovan::LongTable {

// Replaces the values by their positions (0-based, as doubles) in ascending order of value. A
// median-of-three quicksort that carries the positions: values that compare equal come in the order
// this sort leaves them, the same on every run.
void GetSortOrder(std::vector<double>& values);

}  // namespace codrovan::LongTable
