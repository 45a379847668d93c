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

// The text with every tab turned into one blank, every line trimmed at both ends and empty lines
// dropped; each remaining line ends with CR LF.
std::u16string TrimLines(std::u16string_view text);

}  // namespace codrovan::TextCode
