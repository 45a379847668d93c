/*
 * Builds two text reports, one row per listed file and one row per listed procedure, and sends
 * them to StdOutModule in print order. Each data row feeds two collectors at once: integer sums
 * for the total and average rows, and one CStats series per column for the spread rows below the
 * table. The series are closed with CalcStats after the last value and before a statistics row
 * reads them. Values, captions, series and decimal flags are matched by position alone, so a
 * column has to change in all of them together. The procedural report also keeps its sums in the
 * analysis context and clears them once they are printed.
 */
#include "passes/metrics/MetricsFuncReports.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "passes/metrics/values/MetricsFunc.h"
#include "platform/Utf.h"
#include "tables/AnalysisContext.h"
#include "tables/FileModule.h"
#include "tables/PhysModInfo.h"
#include "tables/ProcModule.h"
#include "tables/Tables.h"
#include "tables/metricdata/CStats.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/ProgramVersions.h"

namespace codrovan::MetricsFunc {
namespace {

std::u16string Integer(int64_t value) {
    return FromUtf8(std::to_string(value));
}
std::u16string Whole(double value) {
    return FormatNum::FormatFixed(value, 0);
}
std::u16string OneDecimal(double value) {
    return FormatNum::FormatFixed(value, 1);
}

// The running sums of the procedural report: the project's line counts (code, comment, blank,
// total) for its total row, and the current module's advanced values for its average row. Each
// run leaves them cleared for the next; they belong to the analysis context, so a run that an
// error ended leaves nothing for the next analysis's report.
struct ReportAccumulators {
    std::array<int64_t, 4> LineTotals{};
    // Entries follow the column order of the advanced table, not the metric numbers: index 3 holds
    // the sums of metric 5 (IC1), and index 5 those of metric 8 (DCOND).
    std::array<int64_t, 7> ModuleTotals{};
};
ReportAccumulators& Accumulators() {
    return AnalysisContext::Current().Part<ReportAccumulators>();
}

// Gives one series per column, each prepared for up to maxValues values. Callers pass the size of
// the whole file or procedure table, an upper bound because a listed entry adds one value to each
// series.
std::vector<CStats> NewSeries(size_t count, int32_t maxValues) {
    std::vector<CStats> series(count);
    for (CStats& s : series) s.Init(maxValues, false);
    return series;
}

// The statistics rows under a table: the named rows, the value of each series formatted by
// whether its column shows one decimal.
void PrintStatisticsRow(const char16_t* caption, std::vector<CStats>& series, double (*value)(CStats&),
                        const std::vector<bool>& oneDecimal) {
    // The flags are read by series index without a check, so oneDecimal needs at least as many
    // entries as series.
    ColumnText row{caption};
    for (size_t i = 0; i < series.size(); ++i) {
        const double v = value(series[i]);
        row.push_back(oneDecimal[i] ? OneDecimal(v) : Whole(v));
    }
    StdOutModule::TablePrint(false, row);
}

// These small wrappers give each statistic the same plain signature, so that PrintStatisticsRow
// can take the choice as a function pointer.
double MeanOf(CStats& s) {
    return s.Mean();
}
double StdDevOf(CStats& s) {
    return s.StdDev();
}
double MedianOf(CStats& s) {
    return s.Median();
}
double MinOf(CStats& s) {
    return s.Min();
}
double MaxOf(CStats& s) {
    return s.Max();
}
double Q5Of(CStats& s) {
    return s.Q5();
}
double Q95Of(CStats& s) {
    return s.Q95();
}

// The flags apply only to the average, deviation and median. Minimum, maximum and the two
// percentiles are printed whole in every column. The caption is read only when withAverage is
// true, so the file report can pass null.
void PrintSpreadRows(std::vector<CStats>& series, const std::vector<bool>& centreOneDecimal, bool withAverage,
                     const char16_t* averageCaption) {
    if (withAverage) PrintStatisticsRow(averageCaption, series, MeanOf, centreOneDecimal);
    PrintStatisticsRow(u"StdDev", series, StdDevOf, centreOneDecimal);
    PrintStatisticsRow(u"Median", series, MedianOf, centreOneDecimal);
    const std::vector<bool> whole(series.size(), false);
    PrintStatisticsRow(u"Min", series, MinOf, whole);
    PrintStatisticsRow(u"Max", series, MaxOf, whole);
    PrintStatisticsRow(u"5%", series, Q5Of, whole);
    PrintStatisticsRow(u"95%", series, Q95Of, whole);
}

// Prints a complete table of plain rows, used here for the glossaries. An empty alignment list
// leaves the alignment call out. It opens and ends its own table, so the callers end theirs first.
void PrintTable(const std::vector<int32_t>& widths, const std::vector<int32_t>& alignments,
                const std::vector<ColumnText>& rows) {
    StdOutModule::TableStart(widths);
    if (!alignments.empty()) StdOutModule::SetColumnAlignment(alignments);
    for (const ColumnText& row : rows) StdOutModule::TablePrint(false, row);
    StdOutModule::TableEnd();
}

std::u16string ModuleName(int32_t vbModuleNr, int32_t style) {
    return PhysModInfo(vbModuleNr).DisplayName(style);
}

void PrintModuleLineTotals(int32_t vbModuleNr) {
    const VBModuleRecord& module = VBModules()[vbModuleNr];
    StdOutModule::Bold(true);
    StdOutModule::TablePrint(false, {u"Total " + ModuleName(vbModuleNr, 0), Integer(module.LLOCSum),
                                     Integer(module.CommentLinesSum), Integer(module.BlankLinesSum),
                                     Integer(static_cast<int64_t>(module.LastLine) - module.FirstLine + 1)});
    StdOutModule::Bold(false);
    StdOutModule::TablePrint(false, {u""});
}

// Averages the sums now in ModuleTotals over count, the rows printed for the module. It does not
// clear them; the caller does that after this call, before the next module adds its values.
void PrintModuleAverages(const std::u16string& caption, int32_t count) {
    auto& totals = Accumulators().ModuleTotals;
    if (count <= 0) return;
    ColumnText row{caption};
    for (size_t i = 0; i < totals.size(); ++i) {
        // The cast comes before the division to keep the fraction: a sum of 7 over 2 procedures
        // gives 3.5, not 3.
        const double average = static_cast<double>(totals[i]) / count;
        // IC1 (the fourth value) is large enough to be shown whole.
        row.push_back(i == 3 ? Whole(average) : OneDecimal(average));
    }
    StdOutModule::Bold(true);
    StdOutModule::TablePrint(false, row);
    StdOutModule::Bold(false);
    StdOutModule::TablePrint(false, {u""});
}

// Looks at the highest version among all projects, so a single project above 7 is enough for the
// note under the line count glossary.
bool HasVBNetCode() {
    std::vector<int32_t> versions;
    for (const ProjRecord& proj : Projs()) versions.push_back(static_cast<int32_t>(proj.VBVersion));
    return DazavazMainModule::GetMaxVBVersion(versions) > 7;
}

}  // namespace

void ReportFileMetrics() {
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"File metrics report");
    StdOutModule::PrintLine();
    StdOutModule::TableStart({30, 8, 8, 8, 8, 8, 8});
    StdOutModule::SetColumnAlignment({0, 1, 1, 1, 1, 1, 1});
    StdOutModule::TablePrint(true, {u"File", u"LLOC", u"LLOC'", u"LLOW", u"LLINES", u"SFIN", u"SFOUT"});
    std::vector<CStats> series = NewSeries(6, Files().Count());
    std::array<int64_t, 6> sums{};
    int32_t listed = 0;
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) {
        if (!IsMetricItem(static_cast<int32_t>(MetricLevel::File), nr)) continue;
        const FileRecord& file = Files()[nr];
        // The order here is that of the header captions. The fourth value is the sum of the first
        // three, so 100 code, 20 comment and 30 whitespace lines show 150; the last two are
        // metrics 11 and 12.
        const std::array<int64_t, 6> values{
            file.LLOC,
            file.CommentLines,
            file.WhitespaceLines,
            static_cast<int64_t>(file.LLOC) + file.CommentLines + file.WhitespaceLines,
            GetMetricValue(11, nr),
            GetMetricValue(12, nr)};
        ColumnText row{FileModule::GetDisplayName(nr)};
        for (size_t i = 0; i < values.size(); ++i) {
            row.push_back(Integer(values[i]));
            sums[i] += values[i];
            series[i].AddValue(static_cast<double>(values[i]));
        }
        StdOutModule::TablePrint(false, row);
        ++listed;
    }
    // Runs even when no file was listed; the rows that read the results are printed only when
    // there is at least one.
    for (CStats& s : series) s.CalcStats();
    // Without a listed file there is nothing to divide by, so the total, average and spread rows
    // are left out and only the header remains above the glossary.
    if (listed > 0) {
        StdOutModule::Ruler();
        StdOutModule::Bold(true);
        ColumnText total{u"Total project"}, average{u"Average project"};
        for (size_t i = 0; i < sums.size(); ++i) {
            total.push_back(Integer(sums[i]));
            const double mean = static_cast<double>(sums[i]) / listed;
            // The four line counts are averaged to whole lines, the two fan values to one decimal:
            // 7 dependencies over 2 files show 3.5. The flags passed to PrintSpreadRows below
            // repeat this split.
            average.push_back(i < 4 ? Whole(mean) : OneDecimal(mean));
        }
        StdOutModule::TablePrint(false, total);
        StdOutModule::TablePrint(false, average);
        StdOutModule::Bold(false);
        StdOutModule::Ruler();
        PrintSpreadRows(series, {false, false, false, false, true, true}, false, nullptr);
    }
    StdOutModule::TableEnd();
    StdOutModule::PrintLine();
    StdOutModule::MainHeading(u"Glossary");
    PrintTable({6, 40}, {},
               {{u"LLOC", u"Logical lines of code"},
                {u"LLOC'", u"Logical lines of comment"},
                {u"LLOW", u"Logical lines of whitespace"},
                {u"LLINES", u"Total logical lines"},
                {u"SFIN", u"Structural fan-in = depending files"},
                {u"SFOUT", u"Structural fan-out = required files"}});
    StdOutModule::EndReport(false);
}

// Makes two passes over the procedure table, one for line counts and one for the advanced metrics,
// each with its own series. Both detect a new module by comparing with the previous listed
// procedure, so the grouping relies on table order.
void ReportProcedureMetrics() {
    auto& acc = Accumulators();
    const int32_t procCount = Procs().Count();
    std::vector<CStats> lines = NewSeries(4, procCount);
    StdOutModule::StartReport(0, false);
    StdOutModule::Title(u"Procedural metrics report");
    StdOutModule::MainHeading(u"Line counts");
    StdOutModule::TableStart({35, 8, 8, 8, 8});
    StdOutModule::SetColumnAlignment({0, 1, 1, 1, 1});
    // A module gets its header and total rows each time its procedures start again in the table.
    int32_t module = 0, rows = 0;
    for (int32_t nr = 1; nr <= procCount; ++nr) {
        if (!IsListedProc(nr, true)) continue;
        const ProcRecord& proc = Procs()[nr];
        // The test for no rows yet prints a header for the first listed procedure whatever its
        // module number is. The totals of the previous module have to go out before module is
        // overwritten.
        if (proc.VBModuleNr != module || rows == 0) {
            if (module != 0 && rows > 0) PrintModuleLineTotals(module);
            module = proc.VBModuleNr;
            rows = 0;
            StdOutModule::TablePrint(true, {ModuleName(module, 1), u"Code", u"Comment", u"Blank", u"Total"});
        }
        StdOutModule::TablePrint(
            false, {u" " + ProcModule::GetDisplayName(nr, false, false), Integer(proc.LLOC),
                    Integer(proc.CommentLines), Integer(proc.BlankLines), Integer(proc.LineCount)});
        lines[0].AddValue(proc.LLOC);
        lines[1].AddValue(proc.CommentLines);
        lines[2].AddValue(proc.BlankLines);
        // The total series sums the three counts, not the line span shown in the row.
        lines[3].AddValue(static_cast<double>(proc.LLOC) + proc.CommentLines + proc.BlankLines);
        ++rows;
    }
    // The loop closes a module only when the next one begins, so the last module gets its total
    // row here.
    if (module != 0 && rows > 0) PrintModuleLineTotals(module);
    // The project totals are summed from the file records, so lines outside the listed procedures
    // count too. The spread rows below describe the procedures instead, and their averages are
    // therefore not these totals divided by the rows.
    for (int32_t nr = 1; nr <= Files().Count(); ++nr) {
        if (!IsMetricItem(static_cast<int32_t>(MetricLevel::File), nr)) continue;
        const FileRecord& file = Files()[nr];
        acc.LineTotals[0] += file.LLOC;
        acc.LineTotals[1] += file.CommentLines;
        acc.LineTotals[2] += file.WhitespaceLines;
    }
    acc.LineTotals[3] = acc.LineTotals[0] + acc.LineTotals[1] + acc.LineTotals[2];
    for (CStats& s : lines) s.CalcStats();
    StdOutModule::Ruler();
    StdOutModule::Bold(true);
    StdOutModule::TablePrint(false, {u"Total project", Integer(acc.LineTotals[0]), Integer(acc.LineTotals[1]),
                                     Integer(acc.LineTotals[2]), Integer(acc.LineTotals[3])});
    StdOutModule::Bold(false);
    StdOutModule::Ruler();
    PrintSpreadRows(lines, std::vector<bool>(4, true), true, u"Average");
    StdOutModule::TableEnd();
    StdOutModule::MainHeading(u"Advanced metrics");
    // The sums above are built with +=, so they have to be back at zero before the report runs
    // again in the same analysis context.
    acc.LineTotals = {};

    StdOutModule::TableStart({34, 6, 6, 6, 8, 6, 6, 6});
    StdOutModule::SetColumnAlignment({0, 1, 1, 1, 1, 1, 1, 1});
    std::vector<CStats> advanced = NewSeries(7, procCount);
    // DCOND comes before DLOOP in the columns.
    static constexpr std::array<int32_t, 7> kColumns{2, 3, 4, 5, 6, 8, 7};
    module = 0;
    rows = 0;
    for (int32_t nr = 1; nr <= procCount; ++nr) {
        // The second argument differs from the one in the line count pass, so the two tables need
        // not list the same procedures; rows is counted anew for the averages.
        if (!IsListedProc(nr, false)) continue;
        const int32_t procModule = Procs()[nr].VBModuleNr;
        if (procModule != module || rows == 0) {
            // Order matters: the average needs the old module number, its sums and its row count,
            // all three of which are reset just below.
            if (module != 0 && rows > 0) PrintModuleAverages(u"Average " + ModuleName(module, 0), rows);
            acc.ModuleTotals = {};
            module = procModule;
            rows = 0;
            StdOutModule::TablePrint(
                true, {ModuleName(module, 1), u"SFIN", u"SFOUT", u"IFIO", u"IC1", u"CC", u"DCOND", u"DLOOP"});
        }
        ColumnText row{u" " + ProcModule::GetDisplayName(nr, false, false)};
        // The position i selects the metric number, the module sum and the series. At i = 5 metric
        // 8 is read, which lands under the DCOND caption.
        for (size_t i = 0; i < kColumns.size(); ++i) {
            const int32_t value = GetMetricValue(kColumns[i], nr);
            row.push_back(Integer(value));
            acc.ModuleTotals[i] += value;
            advanced[i].AddValue(value);
        }
        StdOutModule::TablePrint(false, row);
        ++rows;
    }
    if (module != 0 && rows > 0) PrintModuleAverages(u"Average " + ModuleName(module, 0), rows);
    acc.ModuleTotals = {};
    for (CStats& s : advanced) s.CalcStats();
    StdOutModule::Ruler();
    // Here all seven columns show one decimal in the average, deviation and median rows, including
    // IC1, which the module averages show whole.
    PrintSpreadRows(advanced, std::vector<bool>(7, true), true, u"Average");
    StdOutModule::TableEnd();

    StdOutModule::MainHeading(u"Glossary");
    StdOutModule::SubHeading(u"Line counts");
    PrintTable({10, 6, 54}, {},
               {{u"Code", u"LLOC", u"Logical lines of code"},
                {u"Comment", u"LLOC'", u"Logical lines of comment"},
                {u"Blank", u"LLOW", u"Logical lines of whitespace"},
                {u"Total", u"LLINES", u"Total logical lines"}});
    if (HasVBNetCode())
        StdOutModule::PrintLine(
            u"Note: Individual procedure line counts don't necessarily sum up to the module line counts.");
    StdOutModule::PrintLine();
    StdOutModule::SubHeading(u"Advanced metrics");
    PrintTable({10, 60}, {},
               {{u"SFIN", GetMetricName(2) + u" = calling procedures"},
                {u"SFOUT", GetMetricName(3) + u" = called procedures"},
                {u"IFIO", GetMetricName(4)},
                {u"IC1", GetMetricName(5)},
                {u"CC", GetMetricName(6) + u" = number of branches + 1"},
                {u"DLOOP", GetMetricName(7)},
                {u"DCOND", GetMetricName(8)}});
    StdOutModule::EndReport(false);
}

}  // namespace codrovan::MetricsFunc
