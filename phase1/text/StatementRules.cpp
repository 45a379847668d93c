/*
 * Turns findings into calls of ProblemStore::Add, one function for each rule. The first four rules
 * go through AtLine, which gives the line without a reference or text; the last three take a
 * ProblemSite and pass on its reference, reference type and module number. No condition is tested
 * here, so the caller must have decided that the rule is met before it calls.
 */
#include "phase1/text/StatementRules.h"

#include "tables/rules/ProblemStore.h"
#include "tables/rules/RuleNumbers.h"

namespace codrovan::StatementRules {
namespace {

void AtLine(ProblemStore& problems, int32_t rule, int32_t fileNr, int32_t procNr, int32_t lineNr) {
    problems.Add(rule, fileNr, procNr, lineNr, 0, ProblemRefType::None, 0, u"", 0, 0);
}

}  // namespace

void TextComparison(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr) {
    AtLine(problems, Rules::TextComparison, fileNr, procNr, lineNr);
}

void RandomFileAccess(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr) {
    AtLine(problems, Rules::RandomFileAccess, fileNr, procNr, lineNr);
}

void LenFasterThanEmptyString(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr) {
    AtLine(problems, Rules::LenFasterThanEmptyString, fileNr, procNr, lineNr);
}

void EmptyStringLiteral(ProblemStore& problems, int32_t fileNr, int32_t procNr, int32_t lineNr) {
    AtLine(problems, Rules::EmptyStringLiteral, fileNr, procNr, lineNr);
}

// The finder's text is handed on unchanged, so what the problem shows is settled by the caller.
void GoToStatement(ProblemStore& problems, const ProblemSite& at, std::u16string_view text) {
    problems.Add(Rules::GoToStatement, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, 0, text,
                 at.VBModuleNr, 0);
}

void GoSubStatement(ProblemStore& problems, const ProblemSite& at, std::u16string_view text) {
    problems.Add(Rules::GoSubStatement, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, 0, text,
                 at.VBModuleNr, 0);
}

void ArrayBaseNotZero(ProblemStore& problems, const ProblemSite& at) {
    // The text argument is empty here, unlike for the two jump rules.
    problems.Add(Rules::ArrayBaseNotZero, at.FileNr, at.ProcNr, at.LineNr, at.Reference, at.RefType, 0, {},
                 at.VBModuleNr, 0);
}

}  // namespace codrovan::StatementRules
