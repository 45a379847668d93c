#pragma once
// Cutting text into display lines for fixed-width output (report tables, printed code).
#include <cstdint>
#include <string>
#include <string_view>

namespace codrovan::TextCode {

// Cuts the first display line of at most `width` characters (a negative width counts as 0) off
// `text` and returns it, leaving the rest in `text`: at a CR LF within width + 1 characters
// (dropped); the whole text when it fits; else before the last blank that leaves at least four
// characters for the rest of a text over eight characters (the blank is dropped; a blank in
// position 1 counts only with noForce); else after one of ! ) , ; ? ] _ } within the width, or
// before other ASCII punctuation (never at a quote); else exactly `width` characters, or with
// noForce an empty line and `text` unchanged.
std::u16string TakeLine(std::u16string& text, int32_t width, bool noForce);

// As TakeLine, but a text that fills at most one and a half lines is split near its middle, at the
// blank (else the punctuation) nearest to it, so that both lines come out about as long.
std::u16string TakeBalancedLine(std::u16string& text, int32_t width, bool noForce);

// The 1-based position after which a line may end at punctuation between fromPos and toPos + 1,
// scanning forward or backward: after one of ) ] } ! ? ; , _ (not beyond toPos), before other ASCII
// punctuation (not before fromPos), quotes and the backtick passed over; a colon is only a
// candidate (one before a "::"), the last one remembered is the answer when nothing else is found.
// 0 when none.
int32_t FindBreak(std::u16string_view text, int32_t fromPos, int32_t toPos, bool backward);

// As TakeBalancedLine, but the rest left in `text` also loses one blank or CR LF that follows the
// cut: the head of a text cut off in front of the part that matters.
std::u16string SplitOffHead(std::u16string& text, int32_t width, bool noForce);

// The text without its leading blanks, and without tabs, CR and LF (each with the blanks after
// it) at its start.
std::u16string TrimLeadingWhitespace(std::u16string_view text);

// The line that starts at the 1-based position `start` (up to the next CR LF or the end);
// nextStart becomes the position after that CR LF, or the length + 1.
std::u16string_view LineAt(std::u16string_view text, int32_t start, int32_t& nextStart);

// The text with every tab turned into one blank, every line trimmed at both ends and empty lines
// dropped; each remaining line ends with CR LF.
std::u16string TrimLines(std::u16string_view text);

}  // namespace codrovan::TextCode
