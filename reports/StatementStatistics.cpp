/*
 * Turns the counters of phase 2 into the statement statistics report. GatherStatementCounts copies
 * them with the metrics totals into one StatementCounts, ProjectVersions lists the version of each
 * project, and the longer ReportBranchingStatements prints its tables from these two. Sums made
 * while the first table is written are used again further down: the four section totals form the
 * control statements, which are then set against the executable ones. The versions choose the
 * labels and rows shown, but do not change which counters enter the sums.
 */
#include "reports/StatementStatistics.h"

#include <string>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisState.h"
#include "phase2/resolution/Phase2.h"
#include "phase2/resolution/Phase2Keywords.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramVersions.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {
namespace {

using TextView::Number;

// Fills the first two columns only; in a table of three the Total column stays blank.
void Row(const char16_t* label, int64_t count) {
    StdOutModule::TablePrint(false, {label, Number(count)});
}

// Repeats the sum in the Total column, so that the section totals can be read down that column.
void TotalRow(const char16_t* label, int64_t total) {
    StdOutModule::TablePrint(false, {label, Number(total), Number(total)});
}

void EmptyRow() {
    StdOutModule::TablePrint(false, {u""});
}

// The caller must make sure that whole is not 0. Both values become double before the division, so
// 3 of 4 gives 75% and not 0%.
std::u16string Percent(int64_t part, int64_t whole) {
    return VBBuiltins::Format(static_cast<double>(part) / static_cast<double>(whole), u"0%");
}

// One decimal, with the same precondition: 7 over 2 gives 3.5.
std::u16string Average(int64_t part, int64_t whole) {
    return FormatNum::FormatFixed(static_cast<double>(part) / static_cast<double>(whole), 1);
}

}  // namespace

StatementCounts GatherStatementCounts() {
    const Phase2Counters& p = Phase2StatementCounters();
    // s reads the statements counted for a keyword, u its uses. Words that do not begin a
    // statement, such as Each, When and the operators, are read through u.
    auto s = [&p](int32_t key) { return p.KeywordStatements[static_cast<size_t>(key)]; };
    auto u = [&p](int32_t key) { return p.KeywordUsage[static_cast<size_t>(key)]; };
    StatementCounts c;
    c.If = s(Keyword::If), c.ElseIf = s(Keyword::ElseIf), c.Else = s(Keyword::Else),
    c.EndIf = s(Keyword::EndIf);
    // Phase 2 counts a Case Else apart from the other Case lines.
    c.Select = s(Keyword::Select), c.CaseElse = p.CaseElseBranches,
    c.Case = s(Keyword::Case) + p.CaseElseBranches;
    c.EndSelect = s(Keyword::EndSelect);
    // For holds the For Each loops too, while ForEach comes from the uses of Each. The report
    // subtracts one from the other where it lists them apart.
    c.For = s(Keyword::For), c.ForEach = u(Keyword::Each), c.Do = s(Keyword::Do), c.While = s(Keyword::While);
    c.Next = s(Keyword::Next), c.Loop = s(Keyword::Loop), c.Wend = s(Keyword::Wend),
    c.EndWhile = s(Keyword::EndWhile);
    c.GoTo = s(Keyword::GoTo), c.GoSub = s(Keyword::GoSub), c.OnGoTo = s(Keyword::OnGoTo);
    c.OnGoSub = s(Keyword::OnGoSub), c.Continue = s(Keyword::Continue), c.Exit = s(Keyword::Exit);
    c.Return = s(Keyword::Return), c.Yield = s(Keyword::Yield), c.Stop = s(Keyword::Stop);
    c.End = s(Keyword::EndStatement);
    c.OnError = s(Keyword::OnError), c.Resume = s(Keyword::Resume), c.Try = s(Keyword::Try);
    c.Catch = s(Keyword::Catch), c.Finally = s(Keyword::Finally), c.EndTry = s(Keyword::EndTry);
    c.Throw = s(Keyword::Throw);
    c.DoWhile = p.DoWhileLoops, c.DoUntil = p.DoUntilLoops, c.LoopWhile = p.LoopWhileLoops;
    c.LoopUntil = p.LoopUntilLoops, c.OnTargets = p.OnGotoBranches, c.When = u(Keyword::When);
    c.Not = u(Keyword::Not), c.And = u(Keyword::And), c.AndAlso = u(Keyword::AndAlso), c.Or = u(Keyword::Or);
    c.OrElse = u(Keyword::OrElse), c.Xor = u(Keyword::Xor), c.Eqv = u(Keyword::Eqv), c.Imp = u(Keyword::Imp);
    c.True = u(Keyword::True), c.False = u(Keyword::False);
    // The sums the metrics pass makes over every file when the analysis ends.
    c.StatementCount = Totals().StatementTotals.STMT;
    c.DeclarativeStatementCount = Totals().StatementTotals.STMTd;
    return c;
}

// One entry per project, repeated versions included; the report takes only the highest and the
// lowest from the list.
std::vector<int32_t> ProjectVersions() {
    std::vector<int32_t> versions;
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    return versions;
}

void ReportBranchingStatements() {
    ReportBranchingStatements(GatherStatementCounts(), ProjectVersions());
}

void ReportBranchingStatements(const StatementCounts& c, const std::vector<int32_t>& versions) {
    // Before phase 2 nothing is written, not even a heading.
    if (AnalysisState().AnalysisPhase < 2) return;
    const int32_t maxVersion = DazavazMainModule::GetMaxVBVersion(versions);
    const int32_t minVersion = DazavazMainModule::GetMinVBVersion(versions);
    // The highest version tells whether a project above 7 is present, the lowest whether an older
    // one is there too. Versions 6 and 9 give the combined labels, 9 alone gives End While, 6
    // alone keeps Wend.
    const bool someNet = maxVersion > 7;
    const char16_t* whileLabel = u"While (..Wend)";
    const char16_t* closerLabel = u"Wend";
    if (someNet && minVersion < 8) {
        whileLabel = u"While (..Wend/End While)";
        closerLabel = u"Wend, End While";
    } else if (someNet) {
        whileLabel = u"While (..End While)";
        closerLabel = u"End While";
    }

    // The heading before the table: written inside it, an HTML page would hold a heading in a table
    // before its first row.
    StdOutModule::MainHeading(u"Statements");
    StdOutModule::TableStart({30, 10, 10});
    StdOutModule::SetColumnAlignment({0, 1, 1});

    StdOutModule::TablePrint(true, {u"Branching statements", u"Count", u"Total"});
    Row(u"If", c.If);
    Row(u"ElseIf", c.ElseIf);
    Row(u"Else", c.Else);
    // Case includes Case Else, so it is taken off here: 6 Case lines with 1 Case Else show as 5
    // and 1, and the sum below adds c.Case once.
    Row(u"Case x", c.Case - c.CaseElse);
    Row(u"Case Else", c.CaseElse);
    const int64_t branches = c.If + c.ElseIf + c.Else + c.Case;
    Row(u"Sum: Number of branches", branches);
    EmptyRow();
    Row(u"Select", c.Select);
    Row(u"End Select", c.EndSelect);
    Row(u"End If", c.EndIf);
    // The closing lines are statements of their own. 13 branches with 2 Select, 2 End Select and 3
    // End If make 20 branching statements.
    const int64_t branching = branches + c.Select + c.EndSelect + c.EndIf;
    TotalRow(u"Total: Branching statements", branching);

    EmptyRow();
    StdOutModule::TablePrint(true, {u"Looping statements"});
    Row(u"For", c.For - c.ForEach);
    Row(u"For Each", c.ForEach);
    Row(u"Do", c.Do);
    Row(whileLabel, c.While);
    // For Each is not added, as c.For contains it: 10 For with 4 For Each print as 6 and 4 and
    // enter the sum as 10.
    const int64_t loops = c.Do + c.While + c.For;
    Row(u"Sum: Number of loops", loops);
    EmptyRow();
    const std::u16string closers = std::u16string(u"Next, Loop, ") + closerLabel;
    // Wend and EndWhile are both added whatever the label says, so the row agrees with the total
    // below.
    Row(closers.c_str(), c.Next + c.Loop + c.Wend + c.EndWhile);
    const int64_t looping = loops + c.Next + c.Loop + c.Wend + c.EndWhile;
    TotalRow(u"Total: Looping statements", looping);

    EmptyRow();
    StdOutModule::TablePrint(true, {u"Jump statements"});
    // With only versions above 7, GoTo is the one row shown. Otherwise the four kinds share a
    // single row of 0 when none occurs, and get a row each as soon as one does.
    if (minVersion > 7) {
        Row(u"GoTo", c.GoTo);
    } else if (c.GoSub + c.GoTo + c.OnGoTo + c.OnGoSub < 1) {
        Row(u"GoTo, GoSub, On..GoTo/GoSub", 0);
    } else {
        Row(u"GoTo", c.GoTo);
        Row(u"On..GoTo", c.OnGoTo);
        Row(u"GoSub", c.GoSub);
        Row(u"On..GoSub", c.OnGoSub);
    }
    if (someNet) {
        Row(u"Continue", c.Continue);
        Row(u"Exit", c.Exit);
    }
    Row(u"Return", c.Return);
    if (maxVersion > 13) Row(u"Yield", c.Yield);
    // Exit is printed once in either case: after Continue when a version above 7 is present,
    // otherwise here after Return.
    if (!someNet) Row(u"Exit", c.Exit);
    Row(u"Stop", c.Stop);
    Row(u"End", c.End);
    // Takes all ten counters whether or not their rows were printed, so a new jump statement needs
    // both a row above and a term here.
    const int64_t jumps =
        c.Yield + c.Continue + c.Return + c.Exit + c.End + c.GoTo + c.GoSub + c.OnGoTo + c.OnGoSub + c.Stop;
    TotalRow(u"Total: Jump statements", jumps);

    EmptyRow();
    StdOutModule::TablePrint(true, {u"Error handling statements"});
    Row(u"On Error", c.OnError);
    Row(u"Resume", c.Resume);
    if (someNet) {
        Row(u"Try", c.Try);
        Row(u"Catch", c.Catch);
        Row(u"Finally", c.Finally);
        Row(u"End Try", c.EndTry);
        Row(u"Throw", c.Throw);
    }
    const int64_t errorHandling = c.Catch + c.Try + c.Finally + c.Resume + c.Throw + c.EndTry + c.OnError;
    TotalRow(u"Total: Error handling stmts", errorHandling);

    // The four section sums must not overlap, since a statement counted in two of them would be
    // counted twice here and lower the non-control row below.
    const int64_t control = branching + looping + errorHandling + jumps;
    EmptyRow();
    StdOutModule::TablePrint(false, {u"Sum above: Control statements", u"", Number(control)});
    EmptyRow();
    StdOutModule::TableEnd();

    // Declarative and executable statements together make the whole: 1000 statements with 200
    // declarative leave 800 executable. With 300 control statements the non-control row shows 500,
    // a difference and not a counter of its own.
    const int64_t executable = c.StatementCount - c.DeclarativeStatementCount;
    StdOutModule::TableStart({30, 10, 30});
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TablePrint(true, {u"Total statements"});
    StdOutModule::TablePrint(false, {u"+ Control statements", Number(control), u"STMTc (sum above)"});
    StdOutModule::TablePrint(
        false, {u"+ Non-control statements", Number(executable - control), u"STMTnc (other executable)"});
    StdOutModule::TablePrint(false, {u"= Executable statements", Number(executable), u"STMTx"});
    StdOutModule::TablePrint(false,
                             {u"+ Declarative statements", Number(c.DeclarativeStatementCount), u"STMTd"});
    StdOutModule::TablePrint(false, {u"= Number of statements", Number(c.StatementCount), u"STMT"});
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Branching statistics");
    StdOutModule::TableStart({30, 10});
    StdOutModule::SetColumnAlignment({0, 1});
    // Guards the divisions by c.If; without any If these rows are left out.
    if (c.If > 0) {
        // A single-line If has no End If, so the difference counts them: 10 If with 7 End If give
        // 30% here and 70% in the next row.
        StdOutModule::TablePrint(false, {u"Single-line If", Percent(c.If - c.EndIf, c.If)});
        StdOutModule::TablePrint(false, {u"Multi-line If", Percent(c.EndIf, c.If)});
        // The If itself is one branch: 10 If, 2 ElseIf and 3 Else give 1.5.
        StdOutModule::TablePrint(false, {u"Branches per If", Average(c.If + c.ElseIf + c.Else, c.If)});
        StdOutModule::TablePrint(false, {u"Else in If", Percent(c.Else, c.If)});
    }
    EmptyRow();
    // Guards the divisions by c.Select in the same way.
    if (c.Select > 0) {
        // Every Case line, Case Else included, is one branch of its Select block.
        StdOutModule::TablePrint(false, {u"Branches per Select", Average(c.Case, c.Select)});
        StdOutModule::TablePrint(false, {u"Case Else in Select", Percent(c.CaseElse, c.Select)});
    }
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Decisions");
    StdOutModule::TableStart({30, 10});
    StdOutModule::SetColumnAlignment({0, 1, 1});
    StdOutModule::TablePrint(true, {u"Decision", u"Count"});
    Row(u"If", c.If);
    Row(u"ElseIf", c.ElseIf);
    Row(u"Case x", c.Case - c.CaseElse);
    Row(u"For", c.For - c.ForEach);
    Row(u"For Each", c.ForEach);
    // The four Do rows count loop conditions, not Do statements, so a Do..Loop without a condition
    // adds no decision.
    Row(u"Do While", c.DoWhile);
    Row(u"Do Until", c.DoUntil);
    Row(u"Loop While", c.LoopWhile);
    Row(u"Loop Until", c.LoopUntil);
    Row(whileLabel, c.While);
    // Counts the targets and not the On statements, so one statement with three targets stands for
    // three decisions.
    if (minVersion <= 7) Row(u"On..GoTo/GoSub targets", c.OnTargets);
    if (someNet) Row(u"Catch, When", c.Catch + c.When);
    // Case Else is taken off because it tests nothing: 6 Case lines with 1 Case Else add 5. c.For
    // covers For Each, and c.Do is left out in favour of the four condition counts.
    Row(u"Total decisions", c.While + c.For + c.If + c.ElseIf + c.Case + c.DoWhile + c.DoUntil + c.LoopWhile +
                                c.LoopUntil + c.OnTargets + c.When + c.Catch - c.CaseElse);
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Operators");
    StdOutModule::TableStart({30, 10, 10});
    StdOutModule::SetColumnAlignment({0, 1, 1});
    StdOutModule::TablePrint(true, {u"Operator", u"Count"});
    Row(u"Not", c.Not);
    Row(u"And", c.And);
    // AndAlso and OrElse appear only when a version above 7 is present; the other rows are printed
    // even when 0. This table has no total row to keep in step.
    if (someNet) Row(u"AndAlso", c.AndAlso);
    Row(u"Or", c.Or);
    if (someNet) Row(u"OrElse", c.OrElse);
    Row(u"Xor", c.Xor);
    Row(u"Eqv", c.Eqv);
    Row(u"Imp", c.Imp);
    Row(u"True", c.True);
    Row(u"False", c.False);
    StdOutModule::TableEnd();
}

}  // namespace codrovan::Report
