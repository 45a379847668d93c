/*
 * Writes a report on the work of moving the analysed system to VB.NET. ReportVBNETCompatibility
 * switches the shared Problems object to the upgrade rules, gathers the counts into one Figures
 * value and hands that to the verdict, the evaluation table and the file table. A legend and the
 * detailed problem list follow, the latter read from Problems itself, so the filter has to stay
 * switched until the list is done. Issues are counted by category, and kIssueTypes folds the
 * categories into the five types shown in the tables. RegisterPages offers the report for analysed
 * systems made up of VB6 projects.
 */
#include "reports/enterprise/Enterprise.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/deadcode/DeadCode.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "passes/problems/Problems.h"
#include "reports/ReportPages.h"
#include "tables/FileModule.h"
#include "tables/Tables.h"
#include "tables/metricdata/DeadStats.h"
#include "vbruntime/Symbols.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Enterprise {
namespace {

// The built-in filter that enables exactly the rules with an upgrade category.
constexpr int32_t kCompatibilityFilter = 8;

// The five issue types of the report: categories 3 and 4, and 6 and 7, are one type each.
struct IssueType {
    // Both ends are included, so a type with a single category has first equal to last. They index
    // arrays of eight and must stay within 0 to 7.
    int32_t first = 0, last = 0;
    const char16_t* code = u"";
};
// The ranges cover 1 to 7 without gap or overlap, so no issue in these categories is lost or
// counted twice; category 0 is not reported. The order here is that of the columns in the file
// table and of the rows in the evaluation and the legend.
constexpr std::array<IssueType, 5> kIssueTypes = {{
    {1, 1, u"NoUpg"},
    {2, 2, u"Req"},
    {3, 4, u"Recom"},
    {5, 5, u"B/A"},
    {6, 7, u"After"},
}};

// Adds the categories of one type. For the type {3, 4}, counts of 2 in category 3 and 5 in
// category 4 give 7.
template <class Counts>
int32_t SumOf(const Counts& counts, const IssueType& type) {
    int32_t sum = 0;
    for (int32_t c = type.first; c <= type.last; ++c) sum += counts[static_cast<size_t>(c)];
    return sum;
}

// The figures the report is made of, gathered before it writes anything.
struct Figures {
    std::array<int32_t, 8> issues{};  // per category
    std::array<int32_t, 8> dead{};    // of those, in dead, unexposed code
    // Indexed by category and then by file number. The inner vectors may end before the last file,
    // which FileTable reads as zero.
    std::vector<std::vector<int32_t>> byFile;
    int32_t lloc = 0;
    int32_t deadLLOC = 0;         // in procedures that are dead and not exposed
    int32_t exposedDeadLLOC = 0;  // in procedures that are dead but exposed
    int32_t files = 0;            // whose code was parsed
    int32_t forms = 0;
};

// Reads the problem counts as they stand, so the caller must have switched the filter before. Line
// counts and file totals come from the metrics, the dead code figures and the table totals.
Figures Gather(const Problems& problems) {
    Figures f;
    f.issues = problems.CountVBNETProblemTypes();
    f.dead = problems.CountVBNETProblemTypes_Dead();
    f.byFile = problems.CountVBNETProblemTypesByFile();
    f.lloc = MetricsFunc::TotalLLOC();
    const DeadStats procedures = DeadCode::GetProcedureDeadStats();
    f.deadLLOC = procedures.LLOC(DeadStats::kDeadNotExposed);
    f.exposedDeadLLOC = procedures.LLOC(DeadStats::kDeadExposed);
    f.files = Totals().SourceFileCount;
    f.forms = Totals().FormCount;
    return f;
}

std::u16string Count(int64_t n) {
    return TextView::Number(n);
}

// A count of the file table: a zero shows as "-".
std::u16string Cell(int32_t n) {
    // The three sections of the format are for positive, negative and zero values, and the last
    // one supplies the dash.
    return VBBuiltins::Format(n, u"0;;-");
}

// Goes from the gravest finding down and stops at the first that applies. One issue of category 1
// is enough for the warning, and nothing else is then said. Categories 5 to 7 do not affect the
// text: a system with issues there alone is told that none need attention before loading.
void Verdict(const Figures& f) {
    if (f.issues[1] > 0) {
        StdOutModule::MainHeading(u"Upgrade warning");
        StdOutModule::PrintLine(u"The analyzed system has serious upgrade incompatibilities.");
        StdOutModule::PrintLine(u"You should carefully consider if you wish to upgrade it to VB.NET.");
        return;
    }
    StdOutModule::MainHeading(u"Upgrade readiness");
    StdOutModule::PrintLine(
        u"This project has no known serious upgrade incompatibilities. You may consider the upgrade.");
    // Stays true while there is something to fix before loading, and only then is removing dead
    // code advised. Either a share of 3 percent or 1000 lines is enough: 700 dead lines of 20000
    // pass by share (0.035), and 1000 of 100000 pass by number although they are just 1 percent.
    // The test for zero lines comes first because it protects the division.
    bool fixes = true;
    if (f.issues[2] > 0)
        StdOutModule::PrintLine(u"You will need to fix some issues before loading the project in VB.NET.");
    else if (f.issues[3] + f.issues[4] > 0)
        StdOutModule::PrintLine(
            u"It is recommended that you fix some issues before loading the system in VB.NET.");
    else {
        StdOutModule::PrintLine(
            u"No issues were found to need your attention before loading the system in VB.NET.");
        fixes = false;
    }
    // Dead code is cheaper to remove than to upgrade.
    if (fixes && f.lloc > 0 && (static_cast<double>(f.deadLLOC) / f.lloc >= 0.03 || f.deadLLOC >= 1000))
        StdOutModule::PrintLine(u"It is also recommended that you remove dead code before migration.");
}

// The dagger heads the column of issues in dead code and is explained below the table, so both
// places must print the same symbol.
void EvaluationTable(const Figures& f, const std::u16string& dagger) {
    StdOutModule::MainHeading(u"Evaluation of upgrade work");
    StdOutModule::SetColumnAlignment({0, 1, 1, 1});
    StdOutModule::TableStart({40, 13, 13, 13});
    // Without parsed files there is no average to compute, so the part on issues is left out. The
    // size figures below are printed in any case.
    if (f.files > 0) {
        // The cast keeps the fraction: 7 issues in 2 files give 3.5, where integer division would
        // give 3.
        const auto perFile = [&](int32_t n) {
            return VBBuiltins::Format(static_cast<double>(n) / f.files, u"0.0");
        };
        StdOutModule::TablePrint(true, {u"Type of issue", u"Issues", dagger, u"Issues/file"});
        int32_t total = 0, totalDead = 0;
        for (const IssueType& type : kIssueTypes) {
            const int32_t n = SumOf(f.issues, type);
            const int32_t d = SumOf(f.dead, type);
            total += n;
            totalDead += d;
            if (n > 0)
                StdOutModule::TablePrint(
                    false, {Problems::GetVBNETProblemTypeName(type.first), Count(n), Count(d), perFile(n)});
        }
        StdOutModule::TablePrint(false, {u"Total", Count(total), Count(totalDead), perFile(total)});
    }
    StdOutModule::TablePrint(false, {u""});
    StdOutModule::TablePrint(false, {u"Number of source files", Count(f.files)});
    StdOutModule::TablePrint(false, {u"Number of forms", Count(f.forms)});
    StdOutModule::TablePrint(false, {u"Lines of code (LLOC)", Count(f.lloc)});
    StdOutModule::TablePrint(false, {u"- in dead procs (certain, unexposed)", Count(f.deadLLOC)});
    StdOutModule::TablePrint(false, {u"- in dead procs (uncertain, exposed)", Count(f.exposedDeadLLOC)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(dagger +
                            u": Issues with dead code that could potentially be removed before upgrade.");
    StdOutModule::PrintLine(u"");
}

// Prints a label and five cells and then ends the row, which fills the six columns that FileTable
// sets up.
void Row(std::u16string_view label, const std::array<std::u16string, 5>& cells, bool header) {
    StdOutModule::TableCellPrint(label, header);
    for (const std::u16string& cell : cells) StdOutModule::TableCellPrint(cell, header);
    StdOutModule::TableRowEnd();
}

// Repeats the type codes beside each group title, so the columns can be read without going back to
// the top of the table.
void HeaderRow(std::u16string_view title) {
    std::array<std::u16string, 5> codes;
    for (size_t i = 0; i < kIssueTypes.size(); ++i) codes[i] = kIssueTypes[i].code;
    Row(title, codes, true);
}

// First gives each file one group, then goes through the sorted files once per group. Files thus
// appear by gravity and, within a group, in sorted order.
void FileTable(const Figures& f) {
    StdOutModule::MainHeading(u"Number of upgrade issues by file");
    const int32_t fileCount = Files().Count();
    // A file number past the end of a category's vector counts as no issues instead of reading out
    // of range.
    const auto issuesOf = [&](int32_t category, int32_t fileNr) {
        const auto& perFile = f.byFile[static_cast<size_t>(category)];
        return static_cast<size_t>(fileNr) < perFile.size() ? perFile[static_cast<size_t>(fileNr)] : 0;
    };
    // The first group a file belongs to: 1 cannot be upgraded, 2 work before, 3 work recommended
    // before, 4 work after, 5 parsed without issues; 0 none.
    const auto groupOf = [&](int32_t fileNr) {
        // The tests run from grave to light and the first match wins, so a file is listed once.
        // One with an issue in category 3 and two in category 5 goes to group 3, and its row still
        // shows both types.
        if (issuesOf(1, fileNr) > 0) return 1;
        if (issuesOf(2, fileNr) > 0) return 2;
        if (issuesOf(3, fileNr) + issuesOf(4, fileNr) > 0) return 3;
        if (issuesOf(5, fileNr) + issuesOf(6, fileNr) + issuesOf(7, fileNr) > 0) return 4;
        // A file without issues is listed as such only if its code was parsed, since nothing can
        // be said of the others. Group 0 is skipped by the loop below.
        return Files()[fileNr].CodeParsed ? 5 : 0;
    };
    // One element more than there are files, because file numbers start at 1 and are used directly
    // as the index. Element 0 stays unused.
    std::vector<int32_t> groups(static_cast<size_t>(fileCount) + 1, 0);
    for (int32_t fileNr = 1; fileNr <= fileCount; ++fileNr)
        groups[static_cast<size_t>(fileNr)] = groupOf(fileNr);
    const std::vector<int32_t> sorted = FileModule::GetSortedFileNrs(false);

    // The index is the group number from groupOf, so a new group needs its title at the same place
    // and a higher limit in the loop below.
    static constexpr const char16_t* kGroupTitles[] = {u"",
                                                       u"File cannot be upgraded",
                                                       u"Work on file before upgrade",
                                                       u"Work recommended before upg",
                                                       u"Work on file after upgrade",
                                                       u"Files with no issues detected"};
    StdOutModule::SetColumnAlignment({0, 1, 1, 1, 1, 1});
    StdOutModule::TableStartEx(6, 1, true, {30, 6, 6, 6, 6, 6});
    for (int32_t group = 1; group <= 5; ++group) {
        // The heading waits for the first file of the group, so an empty group leaves no trace in
        // the table.
        bool headed = false;
        for (const int32_t fileNr : sorted) {
            if (groups[static_cast<size_t>(fileNr)] != group) continue;
            if (!headed) HeaderRow(kGroupTitles[group]);
            headed = true;
            std::array<std::u16string, 5> cells;
            for (size_t i = 0; i < kIssueTypes.size(); ++i) {
                int32_t n = 0;
                for (int32_t c = kIssueTypes[i].first; c <= kIssueTypes[i].last; ++c)
                    n += issuesOf(c, fileNr);
                cells[i] = Cell(n);
            }
            Row(FileModule::GetDisplayName(fileNr), cells, false);
        }
    }

    // The totals come from the counts by category, not from adding up the rows above.
    HeaderRow(u"Totals");
    std::array<std::u16string, 5> totals, perFile, perLine;
    for (size_t i = 0; i < kIssueTypes.size(); ++i) {
        const int32_t n = SumOf(f.issues, kIssueTypes[i]);
        totals[i] = Cell(n);
        // Each ratio is filled in under the same condition as its row is printed below, so there
        // is no division by zero and no row of blanks. Lines get two decimals because the values
        // are small: 10 issues in 500 lines give 0.02.
        if (f.files > 0) perFile[i] = VBBuiltins::Format(static_cast<double>(n) / f.files, u"0.0");
        if (f.lloc > 0) perLine[i] = VBBuiltins::Format(static_cast<double>(n) / f.lloc, u"0.00");
    }
    Row(u"Total number of issues", totals, false);
    // Sets the two rows of averages apart from the counts, and is switched off again before the
    // table ends.
    StdOutModule::Italics(true);
    if (f.files > 0) Row(u"Issues/file", perFile, false);
    if (f.lloc > 0) Row(u"Issues/logical code line", perLine, false);
    StdOutModule::Italics(false);
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
}

// Explains the short codes that head the columns of the file table.
void Legend() {
    StdOutModule::SetColumnAlignment({0, 0});
    StdOutModule::TableStart({7, 65});
    StdOutModule::TablePrint(true, {u"Legend"});
    for (const IssueType& type : kIssueTypes)
        StdOutModule::TablePrint(false, {type.code, Problems::GetVBNETProblemTypeName(type.last)});
    StdOutModule::TableEnd();
}

}  // namespace

void ReportVBNETCompatibility() {
    Problems& problems = Problems::Current();
    const int32_t previous = problems.CurFilter();
    // When the filter is already the right one, neither the switch nor the restore does anything.
    const bool switched = previous != kCompatibilityFilter;
    // The report's filter is for the report only: the user's stored choice is not touched, and the
    // one current before is put back whatever happens on the way.
    const auto restore = [&] {
        if (switched) problems.UseFilterForRun(previous);
    };
    if (switched) problems.UseFilterForRun(kCompatibilityFilter);
    try {
        // Must come after the switch, or the counts would follow the user's filter and not match
        // the detailed list below.
        const Figures figures = Gather(problems);
        const std::u16string dagger = Symbols::Current().Dagger;
        StdOutModule::StartReport(0, false);
        StdOutModule::Title(u"VB.NET compatibility report");
        StdOutModule::PrintLine(
            u"Evaluation of the work required to upgrade this system to Visual Basic .NET.");
        Verdict(figures);
        EvaluationTable(figures, dagger);
        FileTable(figures);
        Legend();
        StdOutModule::MainHeading(u"Detailed list of upgrade issues");
        problems.ReportStats(nullptr, true, false, true);
    } catch (...) {
        // Any exception passes on to the caller unchanged, but the filter is put back first.
        restore();
        throw;
    }
    // Restored before the report is ended, so that an exception from EndReport cannot leave the
    // report's filter in place.
    restore();
    StdOutModule::EndReport(false);
}

// The last entry decides whether the page is offered. The analysis must be complete and each
// project must be VB6, so one project of another version in a mixed system is enough to withhold
// it. The empty case is tested separately because the loop would otherwise accept a system without
// projects.
void RegisterPages() {
    ReportPages::Register(
        {59, u"Compatibility", u"VB.NET compatibility report", ReportVBNETCompatibility, [] {
             if (!ReportPages::AnalysisComplete() || Projs().Count() == 0) return false;
             for (const ProjRecord& proj : Projs())
                 if (proj.VBVersion != VBVersionCode::VB6) return false;
             return true;
         }});
}

}  // namespace codrovan::Enterprise
