#pragma once
// The statement routines of phase 2 for the flow of control and the checks of a code line: blocks,
// conditions and loops (If, Select Case, Do, For, While, Exit, End, Try, With, Using, SyncLock),
// jumps and error handling (GoTo, GoSub, On, Resume, Erl), and the line and literal checks
// (assignment to self, octal literals, "^", magic numbers, hard-coded paths, character codes).
// They build the procedure's control-flow graph, count decisions, nesting and statements into the
// procedure record, tell the file's block nesting where blocks open and close, and add problems.
#include <cstdint>
#include <string>
#include <string_view>

#include "phase2/resolution/Phase2Services.h"
#include "tables/language/Variant.h"

namespace codrovan {

class Phase2;
struct ProcRecord;

class Phase2Flow {
  public:
    explicit Phase2Flow(Phase2Services& services) : services_(services) {}

    // Runs the routine of a statement kind of this family; false for the kinds it does not take.
    bool Handle(StatementHandler handler, Phase2& walk, int32_t keyword);

  private:
    // Blocks, conditions and loops.
    void IfBlock(Phase2& walk, int32_t keyword);
    void Loop(Phase2& walk, int32_t keyword);
    void SelectCase(Phase2& walk);
    void Case(Phase2& walk);
    void End(Phase2& walk);
    void ExitOrReturn(Phase2& walk, int32_t keyword);
    void TryBlock(Phase2& walk, int32_t keyword);
    void OpenBlock(Phase2& walk, int32_t keyword);
    void CloseBlock(Phase2& walk, int32_t closing);
    void CountKeyword(Phase2& walk, int32_t key);
    // The condition's value, its text when it is no constant; the answer is valid until the next
    // condition is evaluated.
    Variant& EvaluateCondition(Phase2& walk, int32_t keyword, bool requireBoolean);
    Variant Evaluate(Phase2& walk, std::u16string_view text);
    Variant CheckForLoop(Phase2& walk);
    int32_t CountNextVariables(Phase2& walk);
    void CloseLoop(Phase2& walk, int32_t keyword, bool withCondition);
    void EndSelect(Phase2& walk);
    void CaseClause(Phase2& walk, bool isElse);
    void RaiseConditionDepth(Phase2& walk);
    void RaiseLoopDepth(Phase2& walk);
    void LowerDepths(Phase2& walk, bool loop);

    // Jumps and error handling.
    void Jump(Phase2& walk, int32_t keyword);
    bool SingleLineIfJump(Phase2& walk, int32_t keyword);
    void AddOnGotoList(Phase2& walk, bool isGoSub, std::u16string_view list);
    void Shield(Phase2& walk);

    // Line and literal checks.
    void LineChecks(Phase2& walk);
    // From the first "=" of the line.
    void CheckSelfAssignment(Phase2& walk, size_t firstEquals);
    void CheckOctalLiterals(Phase2& walk);
    void CheckPowerOperator(Phase2& walk);
    void CheckMagicNumber(Phase2& walk, std::u16string_view literal);
    void CheckPath(Phase2& walk, bool directory);
    void CharacterCode(Phase2& walk, int32_t keyword);

    // Helpers.
    ProcRecord* Proc(Phase2& walk) const;
    void Add(Phase2& walk, int32_t rule, std::u16string_view text, int32_t vbModuleNr = 0);
    // "Single-line If..Then statement found", by a Then or by the GoTo of "If condition GoTo".
    void AddSingleLineIf(Phase2& walk);
    // A problem that names a language feature: by its number in the feature table, or by its text.
    void AddFeature(Phase2& walk, int32_t rule, std::u16string_view feature, std::u16string_view text = {},
                    int32_t lineNr = 0, int32_t value = 0, int32_t lastLineNr = 0, int32_t vbModuleNr = 0);
    // The next word of the statement, not consumed; and the same, consumed.
    static std::u16string_view PeekNextWord(const Phase2& walk);
    static std::u16string_view TakeNextWord(Phase2& walk);
    // The rest of the statement up to its ":" separator.
    static std::u16string_view StatementRest(std::u16string_view text);

    Phase2Services& services_;
};

}  // namespace codrovan
