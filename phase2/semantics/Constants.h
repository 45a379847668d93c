#pragma once
// The display text of a constant's value: what the constant views, the reports and the problem
// texts show as "the value" of a Const.
#include <string>

#include "tables/Tables.h"

namespace codrovan::Constants {

// String literals (and VB.NET Char literals) as written; otherwise the value evaluated where the
// constant is declared (its procedure, physical module or file) with the names visible there,
// written as a VB literal: typed ("3#") with withTypeChar, plain ("3") without. An expression
// that cannot be evaluated keeps the text as written.
std::u16string GetValueText(const IdentRecord& constant, bool withTypeChar);

}  // namespace codrovan::Constants

namespace codrovan::StructMod {
// The value of an Enum member, evaluated where the Enum is declared and written as a plain VB
// literal: a written value, or one more than the member before (0 for the first). The value
// expression as written when it cannot be evaluated; empty for no such member.
std::u16string EvalEnumEntryValue(int32_t structNr, int32_t entryIndex);
}  // namespace codrovan::StructMod
