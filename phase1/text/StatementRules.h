#pragma once
// Rules about the text of a statement that both readers and phase 2 see: each reader finds them in
// its own dialect's way, and they are raised here only, at the statement's line without a
// reference; and the rules that a reader and a later stage both find, raised here only too.
#include <cstdint>
#include <string_view>

#include "tables/rules/ProblemSite.h"

namespace codrovan::StatementRules {

// "Text comparison used": Option Compare Text, or the text-compare constant in phase 2.
void TextComparison(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);
// "Use Binary instead of Random file access": an Open ... For Random or a FileOpen in Random mode.
void RandomFileAccess(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);
// "Len/LenB is faster than = "" or <> """: a comparison with the empty string.
void LenFasterThanEmptyString(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);
// "Literal "" found": any other empty string.
void EmptyStringLiteral(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);

// Rules that a reader and a later stage both find, each at the place and with the text its finder
// gives.
// "GoTo statement found" and "GoSub statement found": the On x GoTo / GoSub a reader sees, the
// jumps of phase 2.
void GoToStatement(ProblemStore& problems, const ProblemSite& at, std::u16string_view text);
void GoSubStatement(ProblemStore& problems, const ProblemSite& at, std::u16string_view text);
// "Array base not zero": Option Base 1, or an array the problem checks find with a lower bound.
void ArrayBaseNotZero(ProblemStore& problems, const ProblemSite& at);

}  // namespace codrovan::StatementRules
