#pragma once
// The statement statistics section that closes the summary report: control statements by kind,
// statement totals, branching ratios, decisions and logical operators.
#include <cstdint>
#include <vector>

namespace codrovan::Report {

// The counts the section reads, gathered from the counters phase 2 keeps and the statement totals.
struct StatementCounts {
    int64_t If = 0, ElseIf = 0, Else = 0, EndIf = 0;
    int64_t Select = 0, Case = 0, CaseElse = 0, EndSelect = 0;  // Case: every Case line, Case Else included
    int64_t For = 0, ForEach = 0, Do = 0, While = 0, Next = 0, Loop = 0, Wend = 0,
            EndWhile = 0;  // For: For Each included
    int64_t GoTo = 0, GoSub = 0, OnGoTo = 0, OnGoSub = 0, Continue = 0, Exit = 0, Return = 0, Yield = 0;
    int64_t Stop = 0, End = 0;
    int64_t OnError = 0, Resume = 0, Try = 0, Catch = 0, Finally = 0, EndTry = 0, Throw = 0;
    int64_t DoWhile = 0, DoUntil = 0, LoopWhile = 0, LoopUntil = 0, OnTargets = 0, When = 0;
    int64_t Not = 0, And = 0, AndAlso = 0, Or = 0, OrElse = 0, Xor = 0, Eqv = 0, Imp = 0, True = 0, False = 0;
    int64_t StatementCount = 0, DeclarativeStatementCount = 0;
};

// The counts of the analysis that has run.
StatementCounts GatherStatementCounts();
// The version codes of the analysed projects.
std::vector<int32_t> ProjectVersions();

// Writes the section for the counts and project versions given; nothing before a complete analysis.
void ReportBranchingStatements(const StatementCounts& counts, const std::vector<int32_t>& versions);
// The same for the analysis that has run.
void ReportBranchingStatements();

}  // namespace codrovan::Report
