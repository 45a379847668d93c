#pragma once
// The helpers of the Report module that reports of other subsystems share: list markers, range
// labels, number labels, value bars, right-aligned numbers, comment blocks and the section of the
// characters used in a body of text.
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

// "> ", the marker of each item of an outgoing list ("Calls", "Shows:", "Requires files").
std::u16string ListMarker();
// The display dash and a blank, the marker of each item of an incoming list ("Called by", "Shown
// by:"): an en dash where the ANSI code page has one, else a hyphen.
std::u16string InboundListMarker();

// From, the display dash and To, without blanks; From alone when both are equal (compared with
// case); From and the dash when To is empty (an open upper end).
std::u16string FormatRange(std::u16string_view from, std::u16string_view to);

// A fraction as a whole percentage with its sign, as the VB pattern "0%" writes it: 0.125 gives
// "13%" (halves to even), whatever the locale.
std::u16string WholePercent(double fraction);

// A one-character label of a positive number: 1-9 the digit, 10-35 "A"-"Z", 36-61 "a"-"z", from
// 62 on the character of code Number + 130 (62 is U+00C0); empty for 0 and below.
std::u16string ShortNumberLabel(int32_t number);

// The text right-aligned in a field of `width` blanks; a text of `width` characters or more is
// returned whole (a number column is never cut).
std::u16string FormatRightAligned(std::u16string_view text, uint8_t width);
// A whole number in decimal digits, right-aligned.
std::u16string FormatRightAligned(int64_t value, uint8_t width);
// A number formatted with a VB number pattern ("0.0", "#,##0"), right-aligned.
std::u16string FormatRightAligned(double value, uint8_t width, std::u16string_view format);

// A run of "*" for the index-th value (1-based, current order) of a series of counts: the value
// over the series' maximum times the width, plus one half, rounded down, so the largest value
// gets `width` stars. Empty when the maximum rounds to 0 or below.
std::u16string ValueBar(const CStats& stats, int32_t index, int32_t width);

// A run of "*" of length Int(ratio × width + 0.5); empty for a non-positive length.
std::u16string StarBar(double ratio, int32_t width);

// Prints a block of comment lines (CR LF between them) without its common indentation: a tab
// counts as one blank, the first line's indentation is the base, a line indented deeper keeps what
// lies beyond the base, any other line loses all its leading blanks; trailing blanks are removed
// and lines that are then empty are dropped.
void PrintIndentedBlock(ReportSink& out, std::u16string_view text);

// Writes the characters whose flag is set: bold "ASCII" and one line per block of 32 codes
// (0 to 127) that has any, then bold "Non-ASCII" and the codes 128 to 65535 in lines of 64.
void ReportCharacterUse(ReportSink& out, const CharacterFlags& flags);

}  // namespace Report
}  // namespace codrovan
