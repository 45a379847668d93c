/*
 * Turns the liveness states held in the tables into three reports: statistics by kind of element,
 * a list of dead procedures, and the reads and writes of module-level variables. For the
 * statistics, each identifier's state goes into a DeadStats, StatsRows picks the rows its counts
 * call for, and WriteStatsTable prints them. The variable report first counts the whole
 * cross-reference table into one UseCounts per identifier and then looks the counters up by
 * identifier number. All three write through StdOutModule and pair StartReport with EndReport on
 * every return path.
 */
#include "reports/DeadCodeReports.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/deadcode/DeadCode.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "reports/ReportPages.h"
#include "tables/IdentMod.h"
#include "tables/LogModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/XRefModule.h"
#include "tables/XRefTable.h"
#include "vbruntime/StringList.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {
namespace {

constexpr char16_t kNotComplete[] = u"Analysis not complete, report not available yet.";
// A variable in the plain dead state, and one in any other dead state (red 64, blue 128).
constexpr int32_t kDeadColour = 128;
// Colours hold red in the low byte and blue in the third: 128 * 65536 + 64 = 8388672, while a bare
// 128 is red alone.
constexpr int32_t kOtherDeadColour = 8388672;

using TextView::Number;

DeadCode::AnalysisProgress Progress() {
    return {AnalysisState().AnalysisPhase, AnalysisState().AnalysisRunning};
}

// The share of the count in all items as a whole percentage. The figures of the reports never
// follow the locale: a decimal comma would split a cell of the CSV output.
std::u16string Share(int32_t count, const DeadStats& stats) {
    // The cast keeps the division from being cut to an integer: 3 of 12 items give 0.25 and print
    // as 25%. The divisor is the count of all items, so the caller must rule out an empty
    // DeadStats first, as WriteStatsTable does.
    return VBBuiltins::Format(static_cast<double>(count) / stats.Count(DeadStats::kAllStates), u"0%");
}

// The rows of a statistics table, in order: the dead totals, the live and all items, then the
// dead states one by one. Each gives its label and the slot it reads.
struct StatsRow {
    std::u16string label;
    int32_t slot = 0;
    // Marks a row that prints its label alone; its slot is not read.
    bool subtypeHeader = false;
};

std::vector<StatsRow> StatsRows(const DeadStats& stats, std::u16string_view caption) {
    const std::u16string lower = TextView::Lower(caption);
    std::vector<StatsRow> rows;
    // Without exposed dead items one total is enough. Otherwise the total gives way to its two
    // parts: 3 certain and 2 uncertain items show as two rows, with no row for the 5.
    if (stats.Count(DeadStats::kDeadExposed) < 1) {
        rows.push_back({u"Dead " + lower, DeadStats::kAllDead});
    } else {
        rows.push_back({u"Dead " + lower + u" (certain, not exposed)", DeadStats::kDeadNotExposed});
        rows.push_back({u"Dead " + lower + u" (uncertain, exposed)", DeadStats::kDeadExposed});
    }
    rows.push_back({u"Live " + lower, DeadStats::kLiveSlot});
    rows.push_back({u"All " + lower, DeadStats::kAllStates});
    // The breakdown lists just the states that occur. The live state is skipped because it already
    // has its own row above.
    if (stats.Count(DeadStats::kAllDead) > 0) {
        rows.push_back({u"Dead code by subtype", 0, true});
        for (int32_t state = 0; state <= DeadCode::kMaxLivenessState; ++state)
            if (state != DeadStats::kLiveSlot && stats.Count(state) > 0)
                rows.push_back({u"-" + DeadCode::DeadnessText(state, u"Live", Progress()), state});
    }
    return rows;
}

void WriteStatsTable(const DeadStats& stats, std::u16string_view caption, bool withLines) {
    // An empty DeadStats prints nothing, not even the heading. This return also keeps Share from
    // dividing by zero.
    if (stats.Count(DeadStats::kAllStates) < 1) return;
    StdOutModule::MainHeading(caption);
    if (withLines) {
        StdOutModule::SetColumnAlignment({0, 1, 1, 1, 1});
        StdOutModule::TableStart({40, 10, 10, 10, 10});
        StdOutModule::TablePrint(true, {u"Summary", std::u16string(caption), u"%", u"LINES", u"LLOC"});
    } else {
        StdOutModule::SetColumnAlignment({0, 1, 1});
        StdOutModule::TableStart({40, 10, 10});
        // The count column is 10 wide here, so the caption is cut to fit: "Enum constants" becomes
        // "Enum const". A shorter caption passes whole.
        StdOutModule::TablePrint(true, {u"Summary", std::u16string(caption.substr(0, 10)), u"%"});
    }
    for (const StatsRow& row : StatsRows(stats, caption)) {
        if (row.subtypeHeader) {
            StdOutModule::TablePrint(true, {row.label});
            continue;
        }
        const int32_t count = stats.Count(row.slot);
        std::u16string share = row.slot == DeadStats::kAllStates ? u"100%" : Share(count, stats);
        if (withLines)
            StdOutModule::TablePrint(false, {row.label, Number(count), std::move(share),
                                             Number(stats.Lines(row.slot)), Number(stats.LLOC(row.slot))});
        else
            StdOutModule::TablePrint(false, {row.label, Number(count), std::move(share)});
    }
    StdOutModule::TableEnd();
}

// A file number outside the table counts as having no code, so its identifiers drop out of the
// statistics. The validity test guards the index and has to come first.
bool FileHasCode(int32_t fileNr) {
    return Files().IsValid(fileNr) && Files()[fileNr].HasCode;
}

// Type libraries declare Types and Enums too; only those of source files are counted.
bool FileIsSource(int32_t fileNr) {
    return Files().IsValid(fileNr) && !Files()[fileNr].IsBinary;
}

// The six reference counters of a module-level identifier: reads, then writes, each from live,
// dead and exposed code.
struct UseCounts {
    // The index is the class that StateClassOf returns. The order here, those return values and
    // the cells printed by ReportVariableUse must change together.
    std::array<int32_t, 3> reads{};
    std::array<int32_t, 3> writes{};
};

// 0 live, 1 dead, 2 dead but possibly run from outside; a reference at module level is live.
int32_t StateClassOf(int32_t procNr) {
    if (procNr <= 0 || !Procs().IsValid(procNr)) return 0;
    const int32_t state = Procs()[procNr].Dead;
    // The narrower test runs first: class 2 is what IsDead accepts after IsDeadNotExposed has
    // declined. In the other order, a state that both accept would land in class 2.
    if (DeadCode::IsDeadNotExposed(state, false)) return 1;
    if (DeadCode::IsDead(state, false)) return 2;
    return 0;
}

std::vector<UseCounts> CountVariableUse() {
    // Identifier numbers start at 1; the extra slot lets a number serve as the index without a
    // shift.
    std::vector<UseCounts> counts(static_cast<size_t>(Idents().Count()) + 1);
    const XRefTable& refs = XRefs();
    for (int32_t r = 1; r <= refs.Count(); ++r) {
        const XRefRecord& ref = refs[r];
        // TargetNr is a number in the table named by TargetKind. Without the test on the kind,
        // uses of other elements would be credited to unrelated identifiers.
        if (ref.TargetKind != static_cast<int32_t>(TargetKind::Ident) || !Idents().IsValid(ref.TargetNr))
            continue;
        bool isRead = false, isWrite = false, isRealWrite = false;
        XRefModule::ReferenceKindAccess(ref.Kind, isRead, isWrite, false, isRealWrite);
        // A reference that neither reads nor writes counts nowhere, while one that does both adds
        // to reads and writes alike.
        if (!isRead && !isWrite) continue;
        UseCounts& c = counts[static_cast<size_t>(ref.TargetNr)];
        const auto stateClass = static_cast<size_t>(StateClassOf(ref.ProcNr));
        if (isRead) ++c.reads[stateClass];
        if (isWrite) ++c.writes[stateClass];
    }
    return counts;
}

}  // namespace

void ReportDeadStatsWithLines(const DeadStats& stats, std::u16string_view caption) {
    WriteStatsTable(stats, caption, true);
}

void ReportDeadStats(const DeadStats& stats, std::u16string_view caption) {
    WriteStatsTable(stats, caption, false);
}

void ReportDeadCodeStatistics() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Dead code statistics");
    // The report is opened and closed even before phase 2, so the reader gets a titled page with
    // the notice.
    if (AnalysisState().AnalysisPhase < 2) {
        StdOutModule::PrintLine(kNotComplete);
        StdOutModule::EndReport(false);
        return;
    }
    ReportDeadStatsWithLines(DeadCode::GetProcedureDeadStats(), u"Procedures");
    ReportDeadStatsWithLines(DeadCode::GetModuleDeadStats(), u"Modules");

    // Module-level and local identifiers share the totals for variables and constants; parameters
    // come from the local table alone.
    DeadStats variables, constants, parameters;
    for (const IdentRecord& ident : Idents()) {
        if (!FileHasCode(ident.FileNr)) continue;
        (ident.IsConst ? constants : variables).AddIdent(ident.LivenessState);
    }
    for (const IdentRecord& ident : LocalIdents()) {
        if (ident.IsRemoved || !FileHasCode(ident.FileNr)) continue;
        // IsConst is tested first, so a local constant is never taken for a parameter. Of the
        // rest, those with a passing mode are parameters and the others local variables.
        if (ident.IsConst)
            constants.AddIdent(ident.LivenessState);
        else if (ident.Passing != PassingMode::None)
            parameters.AddIdent(ident.LivenessState);
        else
            variables.AddIdent(ident.LivenessState);
    }
    // Done closes each DeadStats after its last item and before its table reads the counts; a new
    // kind needs the same order.
    variables.Done();
    constants.Done();
    parameters.Done();
    ReportDeadStats(variables, u"Variables");
    ReportDeadStats(constants, u"Constants");
    ReportDeadStats(parameters, u"Parameters");

    struct RecordKind {
        StructKind kind;
        const char16_t* records;
        const char16_t* members;
    };
    for (const RecordKind& kind : {RecordKind{StructKind::Type, u"Types", u"Type fields"},
                                   RecordKind{StructKind::Enum, u"Enums", u"Enum constants"}}) {
        DeadStats records, members;
        for (const StructRecord& rec : Structs()) {
            if (rec.Kind != kind.kind || !FileIsSource(rec.FileNr)) continue;
            records.AddIdent(rec.LivenessState);
            // Members are counted by their own state, not by that of the record, so a live Type
            // can still add dead fields.
            for (const StructEntry& entry : rec.Entries) members.AddIdent(entry.LivenessState);
        }
        records.Done();
        members.Done();
        // Without records there are no members either, so both tables are dropped together.
        if (records.Count(DeadStats::kAllStates) < 1) continue;
        ReportDeadStats(records, kind.records);
        ReportDeadStats(members, kind.members);
    }
    StdOutModule::EndReport(false);
}

void ReportDeadProcedures() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Dead procedures");
    StdOutModule::Italics(true);
    StdOutModule::PrintLine(u"Dead procedures sorted by length. To get other dead code lists,");
    StdOutModule::PrintLine(u"use the Problem report feature.");
    StdOutModule::Italics(false);
    StdOutModule::PrintLine(u"");
    // With no procedures at all the report ends after the introduction. When procedures exist but
    // none is dead, the summary still appears and reports 0.
    if (Procs().Count() == 0) {
        StdOutModule::EndReport(false);
        return;
    }
    struct DeadProc {
        int32_t procNr = 0;
        int32_t lines = 0;
    };
    // Events handled but never raised, unused parameters and empty procedures count as dead here.
    std::vector<DeadProc> dead;
    // Wider than the 32-bit line counts it adds up, so the sum for a large program does not
    // overflow.
    int64_t totalLines = 0;
    for (int32_t p = 1; p <= Procs().Count(); ++p) {
        const ProcRecord& proc = Procs()[p];
        if (!DeadCode::IsDead(proc.Dead, false)) continue;
        dead.push_back({p, proc.LineCount});
        totalLines += proc.LineCount;
    }
    // Longest first; procedures of equal length keep their table order, so that two runs agree.
    std::stable_sort(dead.begin(), dead.end(),
                     [](const DeadProc& a, const DeadProc& b) { return a.lines > b.lines; });
    for (const DeadProc& proc : dead) {
        StdOutModule::Bold(true);
        StdOutModule::PrintLine(ProcModule::GetDisplayName(proc.procNr, false, true));
        StdOutModule::Bold(false);
        const std::u16string state = DeadCode::DeadnessText(Procs()[proc.procNr].Dead, u"", Progress());
        // A procedure of 12 lines shows "12 lines, " and then its deadness; one with a count of 0
        // shows the deadness alone.
        StdOutModule::PrintLine(proc.lines == 0 ? state : Number(proc.lines) + u" lines, " + state);
        StdOutModule::PrintLine(u"");
    }
    StdOutModule::MainHeading(u"Summary");
    StdOutModule::PrintLine(Number(static_cast<int64_t>(dead.size())) + u" procedures reported");
    StdOutModule::PrintLine(u"Total " + Number(totalLines) + u" lines");
    StdOutModule::EndReport(false);
}

void ReportVariableUse() {
    // The references are walked once; the tables below only read the counters.
    const std::vector<UseCounts> counts = CountVariableUse();
    const Symbols::DisplaySymbols& symbols = Symbols::Current();
    const std::u16string& dagger = symbols.Dagger;
    const std::u16string& times = symbols.MultiplicationX;

    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Variable use report");
    StdOutModule::SetColumnAlignment({1, 0});
    StdOutModule::TableStart({4, 53});
    StdOutModule::TablePrint(false, {u"Read", u"Total number of reads"});
    StdOutModule::TablePrint(false, {u"LR", u"Live reads"});
    StdOutModule::TablePrint(false, {u"Wri", u"Total number of writes"});
    StdOutModule::TablePrint(false, {u"LW", u"Live writes"});
    StdOutModule::TablePrint(false, {dagger, u"Dead reads/writes (not executed)"});
    StdOutModule::TablePrint(false, {times, u"Exposed reads/writes (may execute from external call)"});
    StdOutModule::TableEnd();
    StdOutModule::Ruler();
    StdOutModule::PrintLine(u"");

    // The module-level variables of each logical module, gathered in one pass over the table.
    std::vector<std::vector<int32_t>> variablesOf(static_cast<size_t>(LogModules().Count()) + 1);
    for (int32_t n = 1; n <= Idents().Count(); ++n) {
        const IdentRecord& ident = Idents()[n];
        // Constants are left out, and so are identifiers whose module number is not valid. The
        // identifier leads to its VB module and that to the logical module, under which the report
        // groups the variables.
        if (ident.IsConst || !VBModules().IsValid(ident.VBModuleNr)) continue;
        const int32_t logNr = VBModules()[ident.VBModuleNr].LogModule;
        if (LogModules().IsValid(logNr)) variablesOf[static_cast<size_t>(logNr)].push_back(n);
    }
    // Each name carries its module number as data, because after the sort the position no longer
    // tells which module it is. The variables below are sorted the same way.
    StringList<int32_t> modules;
    for (int32_t m = 1; m <= LogModules().Count(); ++m) {
        const LogModInfo module(m);
        // A module known only from a library has no source whose use could be counted.
        if (!variablesOf[static_cast<size_t>(m)].empty() && module.IsBasic())
            modules.Add(module.QualifiedName(), m);
    }
    modules.Sort(StringListSortMode::Text);

    // The format sections stand for positive, negative and zero values, and a counter is never
    // negative. A zero shows as a dash in the total and live columns but as blanks in the dead and
    // exposed ones.
    const auto figure = [](int32_t n, bool dash) { return VBBuiltins::Format(n, dash ? u"#;;-" : u"#;;  "); };
    for (int32_t i = 1; i <= modules.Count(); ++i) {
        StringList<int32_t> variables;
        for (int32_t n : variablesOf[static_cast<size_t>(modules.Data(i))])
            variables.Add(Idents()[n].Name, n);
        variables.Sort(StringListSortMode::Text);
        StdOutModule::SetColumnAlignment({1, 1, 1, 1, 0, 1, 1, 1, 1, 0});
        StdOutModule::TableStart({4, 3, 3, 3, 30, 4, 3, 3, 3, 24});
        StdOutModule::TablePrint(true, {u"Read", u"LR", dagger, times, modules.Item(i), u"Wri", u"LW", dagger,
                                        times, u"Deadness"});
        for (int32_t v = 1; v <= variables.Count(); ++v) {
            const int32_t identNr = variables.Data(v);
            const IdentRecord& ident = Idents()[identNr];
            const UseCounts& c = counts[static_cast<size_t>(identNr)];
            std::u16string name = IdentMod::GetNameWithParens(identNr);
            if (ident.ModifierLetters.find(u'N') != std::u16string::npos) name += u" (As New)";
            const bool dead = DeadCode::IsDead(ident.LivenessState, false);
            // The colour is set before the row is printed and reset right after it; otherwise the
            // following rows would take it over.
            if (dead) StdOutModule::Color(ident.LivenessState == 3 ? kDeadColour : kOtherDeadColour);
            // With 2 live, 1 dead and 0 exposed reads, the first four cells are 3, 2, 1 and blank.
            // The writes follow the name in the same order.
            StdOutModule::TablePrint(
                false, {figure(c.reads[0] + c.reads[1] + c.reads[2], true), figure(c.reads[0], true),
                        figure(c.reads[1], false), figure(c.reads[2], false), std::move(name),
                        figure(c.writes[0] + c.writes[1] + c.writes[2], true), figure(c.writes[0], true),
                        figure(c.writes[1], false), figure(c.writes[2], false),
                        DeadCode::DeadnessText(ident.LivenessState, u"", Progress())});
            if (dead) StdOutModule::Color();
        }
        StdOutModule::TableEnd();
        StdOutModule::PrintLine(u"");
    }
    StdOutModule::EndReport(false);
}

void RegisterDeadCodeReportPages() {
    using ReportPages::Register;
    // Each entry ties a page name and title to the function that writes it, under the condition
    // AnalysisComplete. ReportDeadCodeStatistics also tests the phase itself.
    Register({22, u"VariableUse", u"Variable use report", ReportVariableUse, ReportPages::AnalysisComplete});
    Register(
        {55, u"DeadProcedures", u"Dead procedures", ReportDeadProcedures, ReportPages::AnalysisComplete});
    Register(
        {56, u"DeadStats", u"Dead code statistics", ReportDeadCodeStatistics, ReportPages::AnalysisComplete});
}

}  // namespace codrovan::Report
