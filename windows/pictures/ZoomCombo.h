#pragma once
// Where a zoom value belongs in the list of a zoom combo box whose entries are zoom texts such as
// "50%" or "Fit", so that a typed value is inserted in ascending order or an entry selected.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace codrovan::ZoomCombo {

// The number at the start of a text ("75%" is 75, "Fit" and "" are 0), as Val reads it.
double LeadingNumber(std::u16string_view text);
// The first entry whose leading number is not below that of the text; the count when none is.
int16_t FindZoomPosition(const std::vector<std::u16string>& entries, std::u16string_view text);

}  // namespace codrovan::ZoomCombo
