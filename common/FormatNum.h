#pragma once
// Number texts of the reports that must read the same whatever the user's locale.
#include <cstdint>
#include <string>

namespace codrovan::FormatNum {

// The number with exactly `decimals` decimals (0 to 255) and "." as decimal point; with 0
// decimals the number rounded to a whole number, halves to the even neighbour.
std::u16string FormatFixed(double number, int32_t decimals);

}  // namespace codrovan::FormatNum
