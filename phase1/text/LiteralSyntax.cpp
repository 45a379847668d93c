/*
 * Hands both literal questions to the semantic literal readers, narrowing the length to int and
 * answering false for a position below 1 before it becomes unsigned.
 */
#include "phase1/text/LiteralSyntax.h"

#include "tables/language/ParseNum.h"
#include "tables/language/VBDateLiterals.h"

namespace codrovan::LiteralSyntax {

int GetLeadingNumber(std::u16string_view text, int vbVersion) {
    return static_cast<int>(ParseNum::LeadingNumberLength(text, vbVersion));
}

bool IsInDateLiteral(std::u16string_view text, int pos, int vbVersion) {
    return pos >= 1 && VBDateLiterals::IsInDateLiteral(text, static_cast<size_t>(pos), vbVersion);
}

}  // namespace codrovan::LiteralSyntax
