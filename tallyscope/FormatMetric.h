#pragma once
// The texts of metric values by their display-format code (MetricFormat, 0 to 10): a full text
// for tables and reports and a compact one for grid cells, chart labels and the XML export.
#include <cstdint>
#include <string>

namespace codrovan::FormatMetric {

// The full text: counts rounded half to even, percentages, "0.00" and "0.0" patterns (halves
// away from zero) and dates in the locale's decimal separator and short date.
std::u16string FormatValue(int32_t code, double value);
// The compact text: "." as decimal point whatever the locale, large counts in "k" and "M".
std::u16string FormatShortValue(int32_t code, double value);
void FormatShortValueTo(int32_t code, double value, std::u16string& text);
// The floor of log10 |value| (computed as ln |value| / ln 10); 0 for 0.
int16_t DecimalExponent(double value);

}  // namespace codrovan::FormatMetric
