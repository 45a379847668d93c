#pragma once
// Rules about the text of a statement that both readers and phase 2 see: each reader finds them in
// its own dialect's way, and they are raised here only, at the statement's line without a
// reference.
#include <cstdint>

namespace codrovan {
class ProblemStore;
}

namespace codrovan::StatementRules {

// "Text comparison used": Option Compare Text, or the text-compare constant in phase 2.
void TextComparison(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);
// "Use Binary instead of Random file access": an Open ... For Random or a FileOpen in Random mode.
void RandomFileAccess(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);
// "Len/LenB is faster than = "" or <> """: a comparison with the empty string.
void LenFasterThanEmptyString(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);
// "Literal "" found": any other empty string.
void EmptyStringLiteral(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr);

}  // namespace codrovan::StatementRules
