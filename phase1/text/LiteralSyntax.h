#pragma once
// The two literal questions the source-text routines ask: how long is the numeric literal at the
// front of a code text, and does a position lie inside a date literal. The literal readers of the
// semantic rules (ParseNum, VBDateLiterals) answer them; the routines split statements at colons
// character by character, so the answer is a direct call.
#include <string_view>

namespace codrovan::LiteralSyntax {

// Length of the numeric literal (with its type suffix) at the start of text; 0 when none.
int GetLeadingNumber(std::u16string_view text, int vbVersion);
// True when the 1-based position lies strictly inside a valid date literal "#...#".
bool IsInDateLiteral(std::u16string_view text, int pos, int vbVersion);

}  // namespace codrovan::LiteralSyntax
