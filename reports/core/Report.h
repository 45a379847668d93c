#pragma once
// The helpers of the Report module that reports of other subsystems share: range labels, value
// bars and the section of the characters used in a body of text.
#include <bitset>
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan {

class CStats;
class ReportSink;

namespace Report {

// One flag per UTF-16 code unit: the character occurs.
using CharacterFlags = std::bitset<65536>;

// From, the display dash and To, without blanks; From alone when both are equal (compared with
// case); From and the dash when To is empty (an open upper end).
std::u16string FormatRange(std::u16string_view from, std::u16string_view to);

// A run of "*" for the index-th value (1-based, current order) of a series of counts: the value
// over the series' maximum times the width, plus one half, rounded down, so the largest value
// gets `width` stars. Empty when the maximum rounds to 0 or below.
std::u16string ValueBar(const CStats& stats, int32_t index, int32_t width);

// A run of "*" of length Int(ratio × width + 0.5); empty for a non-positive length.
std::u16string StarBar(double ratio, int32_t width);

// Writes the characters whose flag is set: bold "ASCII" and one line per block of 32 codes
// (0 to 127) that has any, then bold "Non-ASCII" and the codes 128 to 65535 in lines of 64.
void ReportCharacterUse(ReportSink& out, const CharacterFlags& flags);

}  // namespace Report
}  // namespace codrovan
