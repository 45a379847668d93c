#include "reports/QualitySections.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "devices/formats/StdOutModule.h"
#include "phase1/AnalysisState.h"
#include "platform/Utf.h"
#include "tables/Tables.h"
#include "tables/metricdata/CStats.h"
#include "vbruntime/FormatNum.h"
#include "vbruntime/TextView.h"
#include "vbruntime/VBBuiltins.h"

namespace codrovan::Report {
namespace {

using TextView::Number;

// The piecewise mapping of a measure onto a fraction: linear up to `knee` (reaching 0.8 there),
// linear from `knee` to `top` (reaching 1 there), 1 beyond `top` and below `low`.
double Piecewise(double value, double low, double knee, double top) {
    if (value >= low && value <= knee) return (value - low) / (knee - low) * 0.8;
    if (value >= knee && value <= top) return (value - knee) / (top - knee) * (1 - 0.8) + 0.8;
    return 1;
}

}  // namespace

double QualityScale(double fraction) {
    if (!(fraction >= 0)) return 0;
    if (fraction > 1) return 10;
    return 10 * fraction;
}

QualityLevels ComputeQualityLevels(double badFix, const CStats& sfin, double commentRatio, double nameLength,
                                   double deadness) {
    // The probability is a four-decimal amount: subtract in ten-thousandths so that 0.05 gives
    // exactly 1.
    const double badFixAbove = static_cast<double>(std::llround(badFix * 10000) - 500) / 10000;
    const double complexity = 1 - badFixAbove / (0.40 - 0.05);

    int32_t reused = 0;
    for (int32_t i = 1; i <= sfin.Count(); ++i) {
        const double v = sfin.ValueAtIndex(i);
        if (v >= 2 && v <= sfin.Max()) ++reused;
    }
    const double reuseShare = sfin.Count() > 0 ? static_cast<double>(reused) / sfin.Count() : 0;
    const double reuse = Piecewise(reuseShare, 0, 0.3, 0.7);
    const double comments = Piecewise(commentRatio, 0, 0.2, 0.5);
    const double names = Piecewise(nameLength, 1, 10, 15);
    const double understandability = (names + comments) / 2;
    const double deadCode = 1 - deadness / 0.4;

    QualityLevels levels;
    levels.Complexity = QualityScale(complexity);
    levels.InternalReuse = QualityScale(reuse);
    levels.Understandability = QualityScale(understandability);
    levels.DeadCode = QualityScale(deadCode);
    const double average =
        (levels.InternalReuse + levels.Complexity + levels.Understandability + levels.DeadCode) / 4;
    levels.Overall = static_cast<int32_t>(std::nearbyint(average));
    return levels;
}

const char16_t* QualityLevelName(int32_t level) {
    if (level >= 9) return u"Excellent";
    if (level >= 7) return u"Good";
    if (level >= 5) return u"Moderate";
    return u"Questionable";
}

int32_t QualityLevelColor(int32_t level) {
    if (level >= 9) return 32768;
    if (level >= 7) return 8388608;
    if (level >= 5) return 0;
    return 255;
}

void ReportQualityLevel(double badFix, const CStats& sfin, double commentRatio, double nameLength,
                        double deadness) {
    const QualityLevels levels = ComputeQualityLevels(badFix, sfin, commentRatio, nameLength, deadness);
    using FormatNum::FormatFixed;
    StdOutModule::SetColumnAlignment({0, 1, 0});
    StdOutModule::TableStart({30, 12, 30});
    StdOutModule::TablePrint(true, {u"Quality (0-10)", u"Level", u"Based on"});
    StdOutModule::TablePrint(false,
                             {u"Complexity", FormatFixed(levels.Complexity, 1), u"Cyclomatic complexity"});
    StdOutModule::TablePrint(false,
                             {u"Internal reuse", FormatFixed(levels.InternalReuse, 1), u"Structural fan-in"});
    StdOutModule::TablePrint(false, {u"Understandability", FormatFixed(levels.Understandability, 1),
                                     u"Comments and name lengths"});
    StdOutModule::TablePrint(false, {u"Dead code", FormatFixed(levels.DeadCode, 1), u"Overall deadness"});
    StdOutModule::Color(QualityLevelColor(levels.Overall));
    StdOutModule::TablePrint(
        false, {u"Overall quality level", FormatFixed(levels.Overall, 1), QualityLevelName(levels.Overall)});
    StdOutModule::Color();
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Quality levels:");
    StdOutModule::PrintLine(u"0..4 = Questionable, 5..6 = Moderate, 7..8 = Good, 9..10 = Excellent");
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"Quality levels are based on:");
    StdOutModule::PrintLine(u"Complexity: Bad fix probability (5% is best, 40% or above is worst)");
    StdOutModule::PrintLine(u"Dead code: Overall deadness (0% is best, 40% or above is worst)");
    StdOutModule::PrintLine(u"Internal reuse: Amount of procedures reused (30% represents level 8)");
    StdOutModule::PrintLine(u"Understandability: MCOMM% (20% represents level 8) and LEN (10.0 is level 8)");
}

void ReportFileSizes() {
    if (Totals().SourceFileCount == 0) {
        StdOutModule::PrintLine(u"No files");
        return;
    }
    // The procedures of each file in one pass over the procedure table (declarations sections are
    // no procedures); the file records keep no count of their own after phase 1.
    std::vector<int32_t> procsOfFile(static_cast<size_t>(Files().Count()) + 1, 0);
    for (const ProcRecord& proc : Procs())
        if (!proc.IsDeclarations && Files().IsValid(proc.FileNr))
            ++procsOfFile[static_cast<size_t>(proc.FileNr)];
    CStats kilobytes, lines, lloc, procedures;
    for (int32_t fileNr = 1; fileNr <= Files().Count(); ++fileNr) {
        const FileRecord& file = Files()[fileNr];
        if (!file.CodeParsed) continue;
        kilobytes.AddValue(static_cast<double>(file.Size) / 1024);
        lines.AddValue(file.LineCount);
        lloc.AddValue(file.LLOC);
        procedures.AddValue(std::max(file.ProcedureCount, procsOfFile[static_cast<size_t>(fileNr)]));
    }
    for (CStats* series : {&kilobytes, &lines, &lloc, &procedures}) series->CalcStatsQuick();

    using FormatNum::FormatFixed;
    auto plain = [](double value) { return Number(static_cast<int64_t>(value)); };
    StdOutModule::TableStart({22, 7, 7, 7});
    StdOutModule::SetColumnAlignment({0, 1, 1, 1});
    StdOutModule::TablePrint(true, {u"Source file size", u"Minimum", u"Maximum", u"Average"});
    StdOutModule::TablePrint(false, {u"Source lines (LINES)", plain(lines.Min()), plain(lines.Max()),
                                     FormatFixed(lines.Mean(), 0)});
    StdOutModule::TablePrint(
        false, {u"Lines of code (LLOC)", plain(lloc.Min()), plain(lloc.Max()), FormatFixed(lloc.Mean(), 0)});
    StdOutModule::TablePrint(false, {u"Procedures", plain(procedures.Min()), plain(procedures.Max()),
                                     FormatFixed(procedures.Mean(), 1)});
    StdOutModule::TablePrint(false, {u"Kilobytes", FormatFixed(kilobytes.Min(), 0),
                                     FormatFixed(kilobytes.Max(), 0), FormatFixed(kilobytes.Mean(), 1)});
    StdOutModule::TableEnd();
    StdOutModule::PrintLine(u"");
    StdOutModule::PrintLine(u"LINES = Total number of physical source lines.");
    StdOutModule::PrintLine(u"LLOC  = Logical lines of code, excluding whitespace and comments.");
}

void ReportLogicalLines(int32_t& lloc, int32_t& commentLines, int32_t& whitespaceLines) {
    lloc = commentLines = whitespaceLines = 0;
    if (AnalysisState().AnalysisPhase < 2) return;
    for (const FileRecord& file : Files()) {
        lloc += file.LLOC;
        commentLines += file.CommentLines;
        whitespaceLines += file.WhitespaceLines;
    }
    const int32_t total = lloc + commentLines + whitespaceLines;
    if (total <= 0) return;
    auto percent = [total](int32_t count) {
        return VBBuiltins::Format(static_cast<double>(count) / total, u"0%");
    };
    StdOutModule::TablePrint(true, {u"Logical lines", u"", u""});
    StdOutModule::TablePrint(false, {u"Lines of code (LLOC)", Number(lloc), percent(lloc)});
    StdOutModule::TablePrint(false,
                             {u"Lines of comment (LLOC')", Number(commentLines), percent(commentLines)});
    StdOutModule::TablePrint(
        false, {u"Lines of whitespace (LLOW)", Number(whitespaceLines), percent(whitespaceLines)});
    StdOutModule::TablePrint(false,
                             {u"Total logical lines (LLINES)", Number(total), VBBuiltins::Format(1, u"0%")});
}

}  // namespace codrovan::Report
